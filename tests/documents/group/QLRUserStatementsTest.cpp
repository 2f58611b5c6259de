// The statement files of the group's accounts: their folders, new statement names, the lists,
// the balance file and the choice of the account or card a statement belongs to.

#include "documents/group/QLRStatementBalance.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/GroupListRecords.h"
#include "tests/documents/group/ChooserTesting.h"
#include "tests/documents/group/GroupComptesTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

// Its own namespace: the test program compiles its files together, and their local names meet.
namespace user_statements_test {

namespace {

using testing_group_comptes::AddNamed;
using testing_pstring::Bytes;
using testing_pstring::P;

// The item number of the list in dialog 907, handed to SelectRow.
constexpr std::int16_t kList = 3;

// The UTF-8 names of the folders and files (Mac Roman in the code).
const std::string kReleves = " (Relev\xC3\xA9s)";
const std::string kInternet = "Relev\xC3\xA9s Internet";
const std::string kPdf = "Relev\xC3\xA9s PDF";
// Ends with a space, so that the number follows directly: "Relevé principal " and 3 give "Relevé
// principal 3".
const std::string kMain = "Relev\xC3\xA9 principal ";
// Followed by the card's name and then the number, with no space between those two: "Relevé carte
// Visa Premier1.csv".
const std::string kCard = "Relev\xC3\xA9 carte ";

// The group under test holds two accounts: Courant.cpt, which OpenCompte knows as 1, and
// Livret.cpt, which is 2. Neither has a statements folder at the start, so a test that needs one
// makes it or has the group make it.
class StatementsTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    // A reference can only be bound here, in the initialiser list. The base fixture is already
    // built at this point, so NewGroup can use it.
    StatementsTest() : group(NewGroup()) {}

    // The internet statements folder of Courant.cpt, made.
    std::string InternetFolder() {
        // "/" binds tighter than "+": temp is joined to the account's statements folder first, and
        // the rest is appended as text. The inner parentheses keep "Courant.cpt (Relevés)" one
        // folder name.
        const std::string folder = temp / ("Courant.cpt" + kReleves) + "/" + kInternet;
        std::filesystem::create_directories(folder);
        return folder;
    }

    // Gives the last part of each path, in the order of the list. Callers that don't rely on the
    // folder's order sort the result before comparing.
    static std::vector<std::string> Names(const CPArray_T<CPFileSpec>& files) {
        std::vector<std::string> names;
        // Items count from 1, so the last index is GetCount() itself, and an empty list makes no
        // turn.
        for (std::uint32_t i = 1; i <= files.GetCount(); ++i) {
            CPFileSpec file;
            files.GetItem(i, file);
            // Were there no "/", rfind would give npos, and npos + 1 wraps to 0: the whole path
            // would be kept.
            names.push_back(FileSpecToPath(file).substr(FileSpecToPath(file).rfind('/') + 1));
        }
        return names;
    }

    // Courant.cpt open, with two payment modes that have statements of their own.
    void OpenCourantWithCards() {
        QLRCompte* compte = group.OpenCompte(1, false);
        ASSERT_NE(compte, nullptr);
        CPResourceSet* modes = compte->GetModesSet();
        ASSERT_NE(modes, nullptr);
        Mode card{};
        // This field alone gives a mode its own row in the choice of accounts. "plain" leaves it
        // at zero and gets no row.
        card.releveSepare = 1;
        Mode plain{};
        AddNamed(modes, "Visa", card);
        // Placed between the two cards, so that a list which merely took the first modes of the
        // set would show the wrong rows.
        AddNamed(modes, "Ch\x8Fque", plain);
        AddNamed(modes, "Amex", card);
    }

    QLRUserPreferences& group;
};

// The cut applies to the account's file name, extension included: "Compte courant profes" is what
// remains of the 39 characters, and " (Relevés)" is added after it. "Courant.cpt", with 11
// characters, keeps its whole name in the other tests.
TEST_F(StatementsTest, TheFoldersLieBesideTheAccountFileUnderItsNameCutTo21) {
    const std::string longName = "Compte courant professionnel 2024 X.cpt";
    ASSERT_EQ(longName.size(), 39u);
    testing_files::WriteFileText(temp / longName, "account");
    const CPFileSpec compteFile = Spec(longName);
    const std::string statements = temp / (longName.substr(0, 21) + kReleves);

    CPFileSpec folder;
    EXPECT_FALSE(group.GetInternetStatementsFolder(compteFile, folder, false)) << "missing, not made";
    EXPECT_FALSE(std::filesystem::exists(statements));
    // One call makes both levels, the statements folder and the internet folder inside it. The PDF
    // folder is only made when it is asked for itself.
    ASSERT_TRUE(group.GetInternetStatementsFolder(compteFile, folder, true));
    EXPECT_EQ(FileSpecToPath(folder), statements + "/" + kInternet);
    EXPECT_FALSE(group.GetPdfStatementsFolder(compteFile, folder, false)) << "its sibling is still missing";
    ASSERT_TRUE(group.GetPdfStatementsFolder(compteFile, folder, true));
    EXPECT_EQ(FileSpecToPath(folder), statements + "/" + kPdf);

    CPFileSpec nowhere;
    // Asking for the folders to be made is not enough when the folder that should hold them does
    // not exist: the call fails.
    EXPECT_FALSE(group.GetInternetStatementsFolder(Spec("/nonexistent-qlr/Courant.cpt"), nowhere, true));
}

TEST_F(StatementsTest, TheAccountHandsItsPdfStatementsOnToTheGroup) {
    QLRCompte* compte = group.OpenCompte(2, false);
    ASSERT_NE(compte, nullptr);
    CPFileSpec file;
    // The account passes no file of its own here, so the path below shows that the group was given
    // Livret.cpt. The name goes in as Mac Roman (8E for é) and reaches the disk as UTF-8.
    ASSERT_TRUE(compte->GetPdfStatementFileSpec(P("Relev\x8E mars"), file));
    EXPECT_EQ(FileSpecToPath(file), temp / ("Livret.cpt" + kReleves) + "/" + kPdf + "/Relev\xC3\xA9 mars.pdf");
    CPFileSpec folder;
    ASSERT_TRUE(compte->GetPdfStatementsFolder(folder, false)) << "made by the call before";
    EXPECT_TRUE(FolderSpecExists(folder));
}

TEST_F(StatementsTest, ANewMainStatementTakesTheNextFreeNumberAndTheDownloadsExtension) {
    const std::string folder = InternetFolder();
    testing_files::WriteFileText(folder + "/" + kMain + "1.ofx", "1");
    testing_files::WriteFileText(folder + "/" + kMain + "2.ofx", "2");
    struct Case {
        const char* downloaded;
        const char* expected;
    };
    // The extension runs from the last dot, its capitals kept: "archive.tar.gz" gives ".gz". A
    // name whose only dot comes first, as ".ofx", has no extension, just like "releve".
    const Case cases[] = {
        {"telechargement.ofx", "Relev\x8E principal 3.ofx"},
        {"releve", "Relev\x8E principal 3"},
        {".ofx", "Relev\x8E principal 3"},
        {"archive.tar.gz", "Relev\x8E principal 3.gz"},
        {"a.b.OFX", "Relev\x8E principal 3.OFX"},
    };
    // A number is taken whatever the extension of its statement; 30 does not take 3.
    testing_files::WriteFileText(folder + "/" + kMain + "30.ofx", "30");
    // The name goes in as the download's and comes out as the statement's, so it is filled again
    // on each turn. Every turn expects 3: the call picks a free name but makes no file, or the
    // second case would get 4.
    for (const Case& c : cases) {
        Str255 name;
        P(c.downloaded).CopyTo(name);
        CPFileSpec file;
        ASSERT_TRUE(group.NewMainStatementFileSpec(Spec("Courant.cpt"), name, file)) << c.downloaded;
        EXPECT_EQ(Bytes(name), c.expected) << c.downloaded;
        EXPECT_EQ(Bytes(GetFileSpecName(file, true)), c.expected);
    }
    // A folder of that name counts as taken too.
    std::filesystem::create_directories(folder + "/" + kMain + "3.ofx");
    Str255 name;
    P("x.ofx").CopyTo(name);
    CPFileSpec file;
    ASSERT_TRUE(group.NewMainStatementFileSpec(Spec("Courant.cpt"), name, file));
    EXPECT_EQ(Bytes(name), "Relev\x8E principal 4.ofx");
}

TEST_F(StatementsTest, NamesFromOutsideNeverLeadOutOfTheStatementsFolders) {
    const std::string internet = InternetFolder();
    const std::string pdf = temp / ("Courant.cpt" + kReleves) + "/" + kPdf;
    CPFileSpec file;
    ASSERT_TRUE(group.GetPdfStatementFileSpec(Spec("Courant.cpt"), P("../../../escaped"), file));
    // Each "/" has become ":", so what follows the PDF folder is a single file name and the ".."
    // parts move nowhere.
    EXPECT_EQ(FileSpecToPath(file), pdf + "/..:..:..:escaped.pdf");
    // A statement number keeps its "/" as ":"; an empty number names no file.
    ASSERT_TRUE(group.GetPdfStatementFileSpec(Spec("Courant.cpt"), P("12/03"), file));
    EXPECT_EQ(FileSpecToPath(file), pdf + "/12:03.pdf");
    EXPECT_FALSE(group.GetPdfStatementFileSpec(Spec("Courant.cpt"), P(""), file));

    // An extension holding "/" is none.
    Str255 name;
    // The last dot is the second one of "..", and what follows it is "/evil". That piece holds a
    // "/", so the whole extension is dropped, not just the part after the "/".
    P("x.ofx/../evil").CopyTo(name);
    ASSERT_TRUE(group.NewMainStatementFileSpec(Spec("Courant.cpt"), name, file));
    EXPECT_EQ(Bytes(name), "Relev\x8E principal 1");
    EXPECT_EQ(FileSpecToPath(file), internet + "/" + kMain + "1");

    // A card's name is the user's: its "/" names no folder.
    P("carte.csv").CopyTo(name);
    // In a card's name "/" becomes "-", where a PDF statement's number gets ":". "Visa-..-x" has 9
    // characters, so the cut to 12 leaves it whole.
    ASSERT_TRUE(group.NewCardStatementFileSpec(Spec("Courant.cpt"), P("Visa/../x"), name, file));
    EXPECT_EQ(Bytes(name), "Relev\x8E carte Visa-..-x1.csv");
    EXPECT_EQ(FileSpecToPath(file), internet + "/" + kCard + "Visa-..-x1.csv");
}

TEST_F(StatementsTest, CardStatementsUseTheCardNameCutTo12AndNeedTheFolder) {
    const std::string cardName = "Visa Premier Entreprise";
    ASSERT_EQ(cardName.size(), 23u);
    Str255 name;
    // Filled once for three calls: the two that fail must leave ".csv" in place for the third to
    // find.
    P("carte.csv").CopyTo(name);
    CPFileSpec file;
    // Asked before InternetFolder() runs, so the missing folder is what refuses it. Once the
    // folder exists, only the empty card name can refuse the next call.
    EXPECT_FALSE(group.NewCardStatementFileSpec(Spec("Courant.cpt"), P(cardName), name, file)) << "no folder";
    const std::string folder = InternetFolder();
    EXPECT_FALSE(group.NewCardStatementFileSpec(Spec("Courant.cpt"), P(""), name, file)) << "no card";
    ASSERT_TRUE(group.NewCardStatementFileSpec(Spec("Courant.cpt"), P(cardName), name, file));
    EXPECT_EQ(Bytes(name), "Relev\x8E carte Visa Premier1.csv");

    // The lists: the prefix compared without capitals or accents, the card's cut name included.
    const std::vector<std::string> made = {kCard + "Visa Premier1.csv", "RELEVE CARTE visa premier2.csv",
                                           kCard + "Visa Classic1.csv", kMain + "1.ofx",
                                           "relev\xC3\xA9 PRINCIPAL 2.ofx", "Solde.txt"};
    // Inside the loop this name hides the Str255 above.
    for (const std::string& name : made)
        testing_files::WriteFileText(folder + "/" + name, "x");
    CPArray_T<CPFileSpec> files;
    // Takes the full card name and cuts it as the naming does: "Visa Premier Entreprise" finds
    // "Visa Premier1.csv", but not "Visa Classic1.csv".
    group.ListCardStatements(Spec("Courant.cpt"), P(cardName), files);
    std::vector<std::string> cards = Names(files);
    // The sort compares bytes, so "RELEVE" comes before "Relev": "E" is lower than "e".
    std::sort(cards.begin(), cards.end());
    EXPECT_EQ(cards, (std::vector<std::string>{"RELEVE CARTE visa premier2.csv", kCard + "Visa Premier1.csv"}));
    ASSERT_TRUE(group.ListMainStatements(Spec("Courant.cpt"), files));
    std::vector<std::string> mains = Names(files);
    std::sort(mains.begin(), mains.end());
    EXPECT_EQ(mains, (std::vector<std::string>{kMain + "1.ofx", "relev\xC3\xA9 PRINCIPAL 2.ofx"}));

    // The array now holds the two main statements, since each listing replaces the one before.
    // Only those files go.
    group.DeleteStatementFiles(files);
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + kMain + "1.ofx"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/Solde.txt"));
    group.ListCardStatements(Spec("Courant.cpt"), P(""), files);
    EXPECT_EQ(files.GetCount(), 0u) << "no card, no list";
    EXPECT_FALSE(group.ListMainStatements(Spec("Livret.cpt"), files)) << "no folder";
    EXPECT_EQ(files.GetCount(), 0u);
}

TEST_F(StatementsTest, TheBalanceFileIsTheShortDateAndTheAmountEachEndedByACR) {
    // Puts the space between the thousands in the "-1 234,50" expected below.
    group.SetMilliers(true);
    // Day, month, year. Both 3 and 4 could be a month, so a swap of the two would show in the
    // checks after reading.
    const CPDate date = MakeCPDate(3, 4, 2024);
    // No test folder was made beforehand: writing the balance makes the folders it needs.
    ASSERT_TRUE(group.WriteInternetBalance(Spec("Courant.cpt"), date, -1234.5));
    const std::string path = temp / ("Courant.cpt" + kReleves) + "/" + kInternet + "/Solde.txt";
    Str255 shortDate;
    DateToShortPString(date, shortDate);
    EXPECT_EQ(Bytes(shortDate), "03/04/2024");
    const std::string written = testing_files::ReadFileText(path);
    EXPECT_EQ(written, "03/04/2024\r-1 234,50\r");

    CPDate read = 0;
    double amount = 0.0;
    ASSERT_TRUE(group.ReadInternetBalance(Spec("Courant.cpt"), read, amount, false));
    EXPECT_EQ(GetCPDateDay(read), 3);
    EXPECT_EQ(GetCPDateMonth(read), 4);
    EXPECT_EQ(GetCPDateYear(read), 2024);
    EXPECT_DOUBLE_EQ(amount, -1234.5);
    EXPECT_TRUE(std::filesystem::exists(path)) << "kept when not asked to delete";
    // The last argument asks for the file to be deleted, which happens only after a successful
    // read.
    ASSERT_TRUE(group.ReadInternetBalance(Spec("Courant.cpt"), read, amount, true));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(group.ReadInternetBalance(Spec("Courant.cpt"), read, amount, true)) << "gone";
    EXPECT_FALSE(group.ReadInternetBalance(Spec("Livret.cpt"), read, amount, true)) << "no folder";

    // An amount that is not a number: false, and the file stays for a later look.
    testing_files::WriteFileText(path, "03/04/2024\rmille euros\r");
    // Values the file does not hold, to show that a failed read changes neither result.
    read = 7;
    amount = 7.0;
    EXPECT_FALSE(group.ReadInternetBalance(Spec("Courant.cpt"), read, amount, true));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(read, 7u);
    EXPECT_EQ(amount, 7.0);
}

TEST(StatementBalanceText, ReadsDayMonthYearAndEitherDecimalSeparator) {
    testing_group::ParisPin pin;
    struct Case {
        std::string text;
        bool reads;
        int day, month, year;
        double amount;
    };
    // Two-digit years go to either century: 24 is 2024, 99 is 1999. The last CR may be missing,
    // but the amount may not be empty or blank. A date needs exactly three parts and a day that
    // exists, so 29/02 passes in 2024 and fails in 2023.
    const Case cases[] = {
        {"03/04/2024\r1 234,50\r", true, 3, 4, 2024, 1234.5},
        {"3.4.24\r-12.5", true, 3, 4, 2024, -12.5},
        {"31/12/99\r0,00\r", true, 31, 12, 1999, 0.0},
        {"29/02/2024\r1\r", true, 29, 2, 2024, 1.0},
        {"29/02/2023\r1\r", false, 0, 0, 0, 0},
        {"31/04/2024\r1\r", false, 0, 0, 0, 0},
        {"03/04/2024\r\r", false, 0, 0, 0, 0},
        {"03/04/2024\r   \r", false, 0, 0, 0, 0},
        {"03/04/2024", false, 0, 0, 0, 0},
        {"03/04\r12\r", false, 0, 0, 0, 0},
        {"03/04/2024/5\r12\r", false, 0, 0, 0, 0},
        {"13/13/2024\r12\r", false, 0, 0, 0, 0},
        {"03/04/99999\r12\r", false, 0, 0, 0, 0},
        {"03/04/2024\rabc\r", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CPDate date = 1;
        double amount = -1.0;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.text.data());
        ASSERT_EQ(ReadInternetBalanceText(bytes, c.text.size(), date, amount), c.reads) << c.text;
        if (!c.reads) {
            EXPECT_EQ(date, 1u) << "untouched: " << c.text;
            continue;
        }
        EXPECT_EQ(GetCPDateDay(date), c.day) << c.text;
        EXPECT_EQ(GetCPDateMonth(date), c.month) << c.text;
        EXPECT_EQ(GetCPDateYear(date), c.year) << c.text;
        EXPECT_DOUBLE_EQ(amount, c.amount) << c.text;
    }
}

TEST(StatementBalanceText, GarbageNeverReadsPastItsBytes) {
    testing_group::ParisPin pin;
    // A fixed seed: mt19937 gives the same sequence on every run, so a failing round can be
    // repeated.
    std::mt19937 random(36);
    for (int round = 0; round < 2000; ++round) {
        // Exactly sized buffers, so that a read past the end shows under the sanitizers.
        std::vector<std::uint8_t> bytes(random() % 600);
        // One round in three draws from the 16 characters a balance is written with, which gets
        // further into the reading than raw bytes would. Sizes run from 0 to 599, empty input
        // included.
        for (std::uint8_t& byte : bytes)
            byte = static_cast<std::uint8_t>(round % 3 == 0 ? "0123456789/\r ,.-"[random() % 16] : random());
        CPDate date = 0;
        double amount = 0.0;
        // The result is ignored on purpose: random bytes have no expected answer, and only the
        // memory accesses matter here.
        ReadInternetBalanceText(bytes.data(), bytes.size(), date, amount);
    }
    CPDate date = 0;
    double amount = 0.0;
    EXPECT_FALSE(ReadInternetBalanceText(nullptr, 0, date, amount));
    // 300 digits are more than the 255 a Str255 can hold. The second line is a valid amount, so
    // the refusal comes from the first.
    const std::string longLine = std::string(300, '1') + "\r12\r";
    EXPECT_FALSE(ReadInternetBalanceText(reinterpret_cast<const std::uint8_t*>(longLine.data()), longLine.size(),
                                         date, amount));
}

TEST_F(StatementsTest, TheChoiceListsTheAccountsAndTheOpenAccountsSeparateCards) {
    OpenCourantWithCards();
    testing_chooser::Shown shown;
    // The dialog opens inside the call below, so its script is queued first. Rows count from 0:
    // row 2 is "Courant.cpt (Amex)". The look comes before the selection, which is why "*", the
    // mark of a chosen row, is still on "Courant.cpt".
    prompts.ExpectDialog(907).Look(testing_chooser::LookAt(shown)).SelectRow(kList, 2).Click(1);
    QLRReleveInternetCompte target;
    ASSERT_TRUE(group.ChooseStatementTarget(Spec("Courant.cpt"), true, target));
    EXPECT_EQ(shown.title, "Indiquez le compte");
    EXPECT_EQ(shown.rows, (std::vector<std::string>{"Courant.cpt*", "Courant.cpt (Visa)", "Courant.cpt (Amex)",
                                                    "Livret.cpt"}));
    EXPECT_TRUE(EqualFileSpecs(target.compteFile, Spec("Courant.cpt")));
    EXPECT_EQ(target.carte, 1);
    EXPECT_EQ(Bytes(target.carteName), "Amex");

    // Without the cards, and for a PDF statement: the accounts only, the current one chosen.
    prompts.ExpectDialog(907).Look(testing_chooser::LookAt(shown)).Click(1);
    ASSERT_TRUE(group.ChooseStatementTarget(Spec("Livret.cpt"), false, target));
    EXPECT_EQ(shown.rows, (std::vector<std::string>{"Courant.cpt", "Livret.cpt*"}));
    EXPECT_TRUE(EqualFileSpecs(target.compteFile, Spec("Livret.cpt")));
    EXPECT_EQ(target.carte, 0);

    prompts.ExpectDialog(907).Look(testing_chooser::LookAt(shown)).Click(1);
    CPFileSpec compteFile;
    ASSERT_TRUE(group.ChoosePdfStatementCompte(Spec("Courant.cpt"), compteFile));
    EXPECT_EQ(shown.title, "Indiquez le compte pour ce relev\x8E PDF");
    EXPECT_EQ(shown.rows, (std::vector<std::string>{"Courant.cpt*", "Livret.cpt"}));
    EXPECT_TRUE(EqualFileSpecs(compteFile, Spec("Courant.cpt")));

    prompts.ExpectDialog(907).PressEscape();
    EXPECT_FALSE(group.ChooseStatementTarget(Spec("Courant.cpt"), true, target)) << "cancelled";
}

TEST_F(StatementsTest, TheMultipleChoicePreselectsEveryRowOfTheCurrentAccount) {
    OpenCourantWithCards();
    testing_chooser::Shown shown;
    prompts.ExpectDialog(907).Look(testing_chooser::LookAt(shown)).Click(1);
    CPArray_T<QLRReleveInternetCompte> targets;
    // An item left from before: without the clearing, the count below would be 4.
    targets.AddItem(QLRReleveInternetCompte{});
    ASSERT_TRUE(group.ChooseStatementTargets(Spec("Courant.cpt"), true, targets));
    EXPECT_EQ(shown.title, "Indiquez le(s) compte(s)");
    EXPECT_EQ(shown.rows, (std::vector<std::string>{"Courant.cpt*", "Courant.cpt (Visa)*", "Courant.cpt (Amex)*",
                                                    "Livret.cpt"}));
    ASSERT_EQ(targets.GetCount(), 3u) << "the list is cleared first";
    std::vector<std::string> chosen;
    for (std::uint32_t i = 1; i <= targets.GetCount(); ++i) {
        QLRReleveInternetCompte target;
        targets.GetItem(i, target);
        // An account's own row has an empty card name, hence "Courant.cpt/" with nothing after the
        // slash.
        chosen.push_back(Bytes(GetFileSpecName(target.compteFile, true)) + "/" + Bytes(target.carteName));
    }
    EXPECT_EQ(chosen, (std::vector<std::string>{"Courant.cpt/", "Courant.cpt/Visa", "Courant.cpt/Amex"}));

    prompts.ExpectDialog(907).PressEscape();
    EXPECT_FALSE(group.ChooseStatementTargets(Spec("Courant.cpt"), true, targets));
    EXPECT_EQ(targets.GetCount(), 3u) << "untouched when cancelled";
}

}  // namespace

}  // namespace user_statements_test
