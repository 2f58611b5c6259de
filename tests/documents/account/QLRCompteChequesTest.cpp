// Cheque numbers of the account's cheque books, the VAT items of an operation whose split lines
// bear the rates, and the colour a list shows an operation in.

#include "tests/documents/account/AccountTesting.h"

#include "model/context/QLREditorServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace testing_account;
using testing_pstring::P;

// Stands in for the cheque book dialogs. It registers itself as the editor services while it
// lives, so there should be one at a time.
class ChequeEditors : public QLREditorServices {
public:
    ChequeEditors() { SetEditorServices(this); }
    ~ChequeEditors() override { SetEditorServices(nullptr); }

    bool EditChequierDialog(StringPtr name, Chequier& record) override {
        ++edits;
        // With no edit function set, the dialog acts as cancelled; the count goes up in both
        // cases.
        return edit ? edit(name, record) : false;
    }
    bool ChooseChequierDialog(QLRCompte*, ConstStringPtr prompt, std::int16_t& id) override {
        // Noted before the cancel test, so a cancelled choice leaves its prompt in the list too.
        prompts.push_back(testing_pstring::Bytes(prompt));
        if (chosen == 0)
            return false;
        id = chosen;
        return true;
    }

    // What the user does in the dialog: it writes to the name buffer and the record, and returns
    // whether the dialog was confirmed.
    std::function<bool(StringPtr, Chequier&)> edit;
    int edits = 0;
    // The id of the book the user picks; 0 acts as a cancel and leaves the caller's id alone.
    std::int16_t chosen = 0;
    std::vector<std::string> prompts;
};

class ChequesTest : public AccountTest {
protected:
    void SetUp() override { compte = New("Courant.cpt"); }

    // first is the number printed on the first cheque, while next is a position in the book
    // counted from 1. The number of the next cheque is therefore first + next - 1.
    std::int16_t AddBook(const std::string& prefix, std::uint32_t first, std::uint16_t next,
                         const std::string& name = "Carnet") {
        Chequier book;
        P(prefix).CopyTo(book.prefix);
        book.first = first;
        // Fifty cheques: positions 1 to 50 exist, and a next of 51 marks a finished book.
        book.number = 50;
        book.next = next;
        const std::int16_t id = compte->GetChequiersSet()->GetUniqueID();
        // The id is added to keep the names apart, so the stored name is "Carnet 1" or the like
        // and not the bare argument.
        CPPString text = P(name + " " + std::to_string(id));
        compte->GetChequiersSet()->Add(id, text, &book, sizeof book);
        return id;
    }

    // Reads the stored record again, so the tests see what the account wrote and not what they
    // passed in.
    Chequier Book(std::int16_t id) {
        Chequier book;
        compte->GetChequiersSet()->Get(id, &book, sizeof book);
        return book;
    }

    std::string Next(std::int16_t id) {
        Str255 text;
        // An empty Pascal string to start from, so a call that writes nothing compares as "".
        text[0] = 0;
        EXPECT_TRUE(compte->GetNextChequeNumber(id, text));
        return testing_pstring::Bytes(text);
    }

    // Declared before compte and so destroyed after it: the account goes while the editor services
    // are still set.
    ChequeEditors editors;
    std::unique_ptr<QLR3Compte> compte;
};

TEST_F(ChequesTest, TheNextChequeNumber) {
    // Prefix and digits make seven characters together. Prefix A, first 1 and next 50 give 50,
    // padded to "A000050"; the two letters of AB leave five digits. Past the end of the book the
    // digits become question marks, and a number that is too long loses its last digits: 123456789
    // gives "1234567".
    const struct {
        std::string prefix;
        std::uint32_t first;
        std::uint16_t next;
        std::string number;
    } cases[] = {
        {"A", 1, 50, "A000050"}, {"A", 1, 51, "A??????"},         {"", 1000000, 1, "1000000"},
        {"", 5, 1, "0000005"},   {"", 123456789, 1, "1234567"}, {"AB", 1, 3, "AB00003"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Next(AddBook(c.prefix, c.first, c.next)), c.number) << c.prefix << c.first;
    Str255 text;
    // Neither 0 nor an id without a book gives a number.
    EXPECT_FALSE(compte->GetNextChequeNumber(0, text));
    EXPECT_FALSE(compte->GetNextChequeNumber(99, text));
}

TEST_F(ChequesTest, ReadingAChequeNumber) {
    const std::int16_t book = AddBook("A", 1, 1);
    const std::int16_t big = AddBook("A", 1000000, 1);
    // The position is number - first + 1 and must lie in 1 to 50: with first 1, A000050 gives 50,
    // while A000051 and A000000 fall outside. In the big book 50 lies below the first number. The
    // prefix letter is not compared, as B000050 shows, but a letter among the digits is refused.
    const struct {
        std::int16_t book;
        std::string text;
        bool cheque;
        std::int32_t position;
    } cases[] = {
        {book, "A000050", true, 50}, {book, "B000050", true, 50}, {book, "A000001", true, 1},
        {book, "A000051", false, 0}, {book, "A00005X", false, 0}, {book, "A000000", false, 0},
        {big, "A000050", false, 0},  {99, "A000050", false, 0},  {0, "A000050", false, 0},
    };
    for (const auto& c : cases) {
        // Starts at 0, which the refused cases must leave as it is.
        std::int32_t position = 0;
        EXPECT_EQ(compte->ParseChequeNumber(c.book, P(c.text), &position), c.cheque) << c.text;
        EXPECT_EQ(position, c.position) << c.text;
        // Must agree with ParseChequeNumber on every row, so a change to the range has to reach
        // both.
        EXPECT_EQ(compte->IsChequeOfChequier(c.book, P(c.text)), c.cheque) << c.text;
    }
}

TEST_F(ChequesTest, UsingAChequeAdvancesTheBookAndOffersANewOneAtItsEnd) {
    const std::int16_t book = AddBook("A", 1, 20, "Carnet");
    // With true the cheque is given back: next becomes its own position, 10. With false it is
    // used, and next becomes the one after it, 11.
    ASSERT_TRUE(compte->UseChequeNumber(book, P("A000010"), true));
    EXPECT_EQ(Book(book).next, 10) << "given back: the next one";
    ASSERT_TRUE(compte->UseChequeNumber(book, P("A000010"), false));
    EXPECT_EQ(Book(book).next, 11);
    // Position 99 is beyond the 50 cheques, so the call fails and the book does not move.
    EXPECT_FALSE(compte->UseChequeNumber(book, P("A000099"), false));
    EXPECT_EQ(Book(book).next, 11);

    // Built with the id because AddBook puts it into the name.
    const std::string question = "Le ch\xC3\xA9quier Carnet " + std::to_string(book) +
                                 " est termin\xC3\xA9, souhaitez-vous saisir un nouveau ch\xC3\xA9quier ?";
    // The cheque at position 50 is the book's last, and using it brings up the question. The
    // refusal still leaves next at 51 and opens no editor.
    prompts.ExpectAlert(question, 2);  // Non
    ASSERT_TRUE(compte->UseChequeNumber(book, P("A000050"), false));
    EXPECT_EQ(Book(book).next, 51) << "written all the same";
    EXPECT_EQ(editors.edits, 0);

    // Set after the refusal was checked: up to here no editor was expected to open.
    editors.edit = [](StringPtr name, Chequier& record) {
        P("Carnet 2").CopyTo(name);
        record.first = 51;
        record.next = 1;
        return true;
    };
    prompts.ExpectAlert(question, 1);  // Oui
    // The same last cheque is accepted again although next is already 51. The confirmed editor
    // then replaces the record and name under the same id, and next stays at the 1 it gave, with
    // no advance for the cheque just used.
    ASSERT_TRUE(compte->UseChequeNumber(book, P("A000050"), false));
    EXPECT_EQ(Book(book).first, 51u);
    EXPECT_EQ(Book(book).next, 1);
    Str255 name;
    EXPECT_EQ(testing_pstring::Bytes(compte->GetChequiersSet()->GetName(book, name)), "Carnet 2");
}

TEST_F(ChequesTest, ABookRestartedFromANumber) {
    const std::int16_t book = AddBook("A", 1, 5, "Carnet");
    // No edit function is set yet, so the dialog cancels and the book keeps its first number.
    EXPECT_FALSE(compte->NewChequierFromNumber(book, P("A000300"))) << "the editor cancels";
    EXPECT_EQ(Book(book).first, 1u);
    editors.edit = [](StringPtr name, Chequier& record) {
        // The editor opens on a book that starts at the given number with next at 2, since cheque
        // 300 itself is taken. The number need not belong to the old book, which ran from 1 to 50.
        EXPECT_EQ(record.first, 300u);
        EXPECT_EQ(record.next, 2);
        P("Nouveau carnet").CopyTo(name);
        return true;
    };
    ASSERT_TRUE(compte->NewChequierFromNumber(book, P("A000300")));
    EXPECT_EQ(Book(book).first, 300u);
    EXPECT_EQ(Book(book).next, 2);
    Str255 name;
    EXPECT_EQ(testing_pstring::Bytes(compte->GetChequiersSet()->GetName(book, name)), "Nouveau carnet");
    EXPECT_FALSE(compte->NewChequierFromNumber(0, P("A000300")));
}

TEST_F(ChequesTest, AModesChequeFromItsFixedBookOrTheChosenOne) {
    const std::int16_t fixed = AddBook("F", 1, 3);
    const std::int16_t chosen = AddBook("C", 1, 7);
    Mode withBook;
    withBook.chequierID = static_cast<std::uint16_t>(fixed);
    // Set together with a fixed book to show which of the two wins.
    withBook.askForChequier = 1;
    Mode asking;
    asking.askForChequier = 1;
    Mode none;
    CPPString a = P("Fixe");
    CPPString b = P("Demande");
    CPPString c = P("Aucun");
    compte->GetModesSet()->Add(1, a, &withBook, sizeof withBook);
    compte->GetModesSet()->Add(2, b, &asking, sizeof asking);
    compte->GetModesSet()->Add(3, c, &none, sizeof none);
    std::int16_t book = 0;
    Str255 text;
    ASSERT_TRUE(compte->GetNextChequeForMode(1, book, text));
    EXPECT_EQ(book, fixed);
    EXPECT_EQ(testing_pstring::Bytes(text), "F000003");
    EXPECT_TRUE(editors.prompts.empty()) << "a fixed book wins over asking";

    // editors.chosen is still 0, so the dialog cancels and the mode gives no number.
    EXPECT_FALSE(compte->GetNextChequeForMode(2, book, text)) << "cancelled";
    editors.chosen = chosen;
    ASSERT_TRUE(compte->GetNextChequeForMode(2, book, text));
    EXPECT_EQ(book, chosen);
    EXPECT_EQ(testing_pstring::Bytes(text), "C000007");
    // Mac Roman bytes: 8E is e with acute accent and CA the no-break space before the colon.
    EXPECT_EQ(editors.prompts.back(), "Choisissez un ch\x8Equier\xCA:");
    // A mode with neither book nor question gives no cheque, and neither does id 0, which is no
    // mode.
    EXPECT_FALSE(compte->GetNextChequeForMode(3, book, text));
    EXPECT_FALSE(compte->GetNextChequeForMode(0, book, text));
}

TEST_F(ChequesTest, TheOperationOfAChequeNumber) {
    std::vector<std::uint32_t> positions;
    // Two operations share a number, so the search must be able to go past one of them.
    for (const std::string cheque : {"A000009", "A000010", "A000010"}) {
        Operation operation = MakeOperation("Ch\x8Eque", -10.0);
        P(cheque).CopyTo(operation.noCheque);
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
        positions.push_back(position);
    }
    std::uint32_t found = 0;
    // The last argument is the position of an operation to leave out, so that an operation can
    // look for others with its own number; here 0 leaves out none, and the first match is found.
    ASSERT_TRUE(compte->FindOperationByCheque(P("A000010"), &found, 0));
    EXPECT_EQ(found, positions[1]);
    ASSERT_TRUE(compte->FindOperationByCheque(P("A000010"), &found, positions[1]));
    EXPECT_EQ(found, positions[2]) << "never the excluded one";
    // The one match is the operation left out, so the result is false. The output pointer may be
    // null when just the answer matters.
    EXPECT_FALSE(compte->FindOperationByCheque(P("A000009"), nullptr, positions[0]));
    EXPECT_FALSE(compte->FindOperationByCheque(P("a000010"), nullptr, 0)) << "exact";
}

TEST_F(ChequesTest, VatItemsOfAnOperationWhoseSplitLinesBearTheRates) {
    // Adds an operation with its own rate and VAT, then its split lines, each given as rate,
    // amount with VAT and VAT. Returns the operation's position, which GetTVAMultipleItems takes.
    const auto add = [&](std::uint16_t tva, double montantTva, std::vector<std::pair<std::uint16_t, std::pair<double, double>>> splits) {
        Operation operation = MakeOperation("Achat", 10.0);
        operation.tva = tva;
        operation.montantTva = montantTva;
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
        for (const auto& [rate, amounts] : splits) {
            SousOperation split = MakeSplit("Ligne", amounts.first, amounts.second);
            split.tva = rate;
            std::uint32_t at = 0;
            compte->AddSousOperation(position, split, at);
        }
        return position;
    };
    CPArray_T<QLRTVAMultipleItem> items;
    // One item for each rate, rate 0 included. 60 with 10 of VAT gives 50 and 10; -50 with -2
    // gives 48 and 2, so the signs are dropped. Items are counted from 1.
    ASSERT_TRUE(compte->GetTVAMultipleItems(add(0, 3.0, {{1, {60.0, 10.0}}, {0, {-50.0, -2.0}}}), items));
    ASSERT_EQ(items.GetCount(), 2u);
    QLRTVAMultipleItem item;
    items.GetItem(1, item);
    EXPECT_EQ(item.tva, 1);
    EXPECT_DOUBLE_EQ(item.montantHT, 50.0);
    EXPECT_DOUBLE_EQ(item.montantTVA, 10.0);
    items.GetItem(2, item);
    EXPECT_EQ(item.tva, 0);
    EXPECT_DOUBLE_EQ(item.montantHT, 48.0);
    EXPECT_DOUBLE_EQ(item.montantTVA, 2.0);

    const struct {
        std::uint16_t tva;
        double montantTva;
        std::vector<std::pair<std::uint16_t, std::pair<double, double>>> splits;
    } refused[] = {
        {2, 3.0, {{1, {60.0, 10.0}}}},  // its own rate
        {0, 0.0, {{1, {60.0, 10.0}}}},  // no VAT
        {0, 3.0, {}},                   // no split lines
        {0, 3.0, {{0, {60.0, 10.0}}}},  // no rate on its lines
    };
    // The two items of the successful call stay in the list, so a refusal that cleared or filled
    // it would show.
    for (const auto& r : refused) {
        EXPECT_FALSE(compte->GetTVAMultipleItems(add(r.tva, r.montantTva, r.splits), items));
        EXPECT_EQ(items.GetCount(), 2u) << "left as it was";
    }
}

TEST_F(ChequesTest, TheColourOfAnOperationByTheListsRule) {
    Categorie categorie;
    categorie.colorID = 7;
    CPPString categorieName = P("Loyer");
    compte->GetCategoriesSet()->Add(4, categorieName, &categorie, sizeof categorie);
    Mode mode;
    mode.colorID = 9;
    CPPString modeName = P("CB");
    compte->GetModesSet()->Add(6, modeName, &mode, sizeof mode);
    // Reads the expected colour from the group by id, so the test does not depend on the colour
    // values themselves.
    const auto colorOf = [&](std::int16_t id) {
        RGBColor color{};
        group.GetColor(id, color, nullptr);
        return color;
    };
    const RGBColor untouched{1, 2, 3};
    // Rule 0 gives colour 0. Rule 1 gives 1 for a negative amount and 2 otherwise, zero included.
    // Rule 2 gives 3, 4 or 5 for status 0, 1 or 2. Rules 3 and 4 take the colour of the category
    // or mode; with id 0 the fallback rule decides, so rule 3 with fallback 1 and -5 gives 1. An
    // unknown status, id or rule leaves the colour as it was.
    const struct {
        std::int16_t rule;
        std::uint8_t status;
        std::int16_t categorie;
        std::int16_t mode;
        std::int16_t fallback;
        double amount;
        std::int16_t colorID;  // -1: untouched
    } cases[] = {
        {0, 1, 0, 0, 0, 5.0, 0},   {1, 1, 0, 0, 0, -5.0, 1}, {1, 1, 0, 0, 0, 0.0, 2},  {2, 0, 0, 0, 0, 5.0, 3},
        {2, 1, 0, 0, 0, 5.0, 4},   {2, 2, 0, 0, 0, 5.0, 5},  {2, 3, 0, 0, 0, 5.0, -1}, {3, 1, 4, 0, 0, 5.0, 7},
        {3, 1, 0, 0, 1, -5.0, 1},  {3, 1, 8, 0, 1, -5.0, -1}, {4, 1, 0, 6, 0, 5.0, 9}, {4, 1, 0, 0, 2, 5.0, 4},
        {9, 1, 4, 6, 0, 5.0, -1},
    };
    for (const auto& c : cases) {
        RGBColor color = untouched;
        compte->GetOperationColor(c.rule, c.status, c.categorie, c.mode, c.fallback, color, c.amount);
        const RGBColor expected = c.colorID < 0 ? untouched : colorOf(c.colorID);
        EXPECT_TRUE(color.red == expected.red && color.green == expected.green && color.blue == expected.blue)
            << "rule " << c.rule << " status " << int(c.status) << " categorie " << c.categorie;
    }
}

}  // namespace
