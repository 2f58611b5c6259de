// The detail filters on real accounts, each feeding a recorder that stands for its detail: the
// parts of operations and split lines, the thresholds of a fill and of a change, the texts, and
// the account-level and cash-flow filters' cases.

#include "app/account/QLRCompteList.h"
#include "app/account/QLRCompteModule.h"
#include "app/account/detail/QLRCompteDetailFilters.h"
#include "app/account/detail/QLRTresorDetailFilters.h"
#include "app/account/detail/QLRUserDetailFilters.h"
#include "documents/account/QLRCompteMessages.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/GroupListRecords.h"
#include "model/records/SelectionMask.h"
#include "model/sets/QLRSelectionMaskSet.h"
#include "tests/app/account/detail/DetailTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <string>
#include <vector>

namespace {

using namespace testing_account;
using testing_detail::RecordingLines;
using DetailFilterTest = testing_detail::DetailTest;

// The result is the text's own bytes in the Mac encoding, where \x8E is an e with an acute accent;
// the expected strings below spell it that way.
std::string Title(QLRDetailFilter& filter) {
    Str255 text;
    filter.GetTitle(text);
    return testing_pstring::Bytes(text);
}

std::string Description(QLRDetailFilter& filter) {
    Str255 text;
    filter.GetDescription(text);
    return testing_pstring::Bytes(text);
}

// The type matters only to the tests that filter by type of category; the others leave it at
// expense.
std::int16_t AddCategorie(CPResourceSet& set, const std::string& label, std::uint8_t type = Categorie::kExpense) {
    Categorie categorie(type);
    CPPString name = testing_pstring::P(label);
    const std::int16_t id = set.GetUniqueID();
    set.Add(id, name.GetPtr(), &categorie, sizeof categorie);
    return id;
}

// The order is planned, committed, reconciled. It is the reverse of the order in which the total
// cell lists them, so Amounts(10, 20, 30) comes out as 30, 20, 10.
MontantSet Amounts(double prevu, double engage, double pointe) {
    MontantSet amounts;
    amounts.Set(prevu, engage, pointe);
    return amounts;
}

// Twelve hours in seconds put the date at noon, well away from both ends of the day.
CPDate Day(int year, int month, int day) {
    return MakeCPDate(static_cast<std::uint32_t>(day), static_cast<std::uint32_t>(month),
                      static_cast<std::uint32_t>(year)) + 12 * 3600;
}

TEST_F(DetailFilterTest, AnOperationWithVatAndASplitLineGivesFourParts) {
    auto compte = New("Courant.cpt");
    const std::uint32_t position = AddWithSplit(*compte, "Achat", 100.0, 16.67, 40.0, 6.67);

    // The arguments are VAT apart, split lines, status mask, side and basis. Side 2 takes income
    // and expenses alike, and basis 2 is the amount with VAT.
    QLRCompteDetailFilter both(*compte, true, true, 7, 2, 2);
    RecordingLines lines(&both);
    lines.Fill();
    // The operation keeps what the split leaves it: 100 - 40 = 60 with a VAT of 16.67 - 6.67 = 10,
    // hence 50 net and 10 of VAT. The split of 40 gives 40 - 6.67 = 33.33 net and 6.67 of VAT.
    EXPECT_EQ(lines.Calls(), "3:50.00 4:10.00 5:33.33 6:6.67");
    for (bool quiet : lines.quietFlags)
        EXPECT_TRUE(quiet) << "a fill adds quietly";

    // Basis 1 without the VAT apart has nothing to list; basis 0 with it no VAT line.
    QLRCompteDetailFilter vatOnly(*compte, false, true, 7, 2, 1);
    RecordingLines none(&vatOnly);
    none.Fill();
    EXPECT_EQ(none.Calls(), "");
    QLRCompteDetailFilter withoutVat(*compte, true, true, 7, 2, 0);
    RecordingLines ht(&withoutVat);
    ht.Fill();
    EXPECT_EQ(ht.Calls(), "3:50.00 5:33.33");

    // Reconciling the operation moves all four lines, split lines included, to the new status.
    lines.calls.clear();
    // The fill left a status here for each of its four lines, so this list is emptied along with
    // calls.
    lines.statuses.clear();
    Operation operation;
    compte->GetOperation(position, operation);
    operation.status = 2;
    compte->ChangeOperation(position, operation);
    // The order counts: the operation's two lines are removed and given again before those of its
    // split line. Both pairs keep their amounts, as only the status has changed.
    EXPECT_EQ(lines.Calls(), "-3:50.00 -4:10.00 3:50.00 4:10.00 -5:33.33 -6:6.67 5:33.33 6:6.67");
    // Statuses are noted for added lines only, so there are four entries for eight calls, all with
    // the new status.
    EXPECT_EQ(lines.statuses, (std::vector<std::int8_t>{2, 2, 2, 2}));
}

TEST_F(DetailFilterTest, TinyOperationAmountsWaitForAChangeSplitLinesDoNot) {
    auto compte = New("Courant.cpt");
    // The amount is not zero but lies under what a fill lists, and the true zero added next is
    // left out as well.
    const std::uint32_t tiny = Add(*compte, "Arrondi", 0.00005);
    Add(*compte, "Zero", 0.0);
    QLRCompteDetailFilter filter(*compte, false, false, 7, 2, 2);
    RecordingLines lines(&filter);
    lines.Fill();
    EXPECT_EQ(lines.Calls(), "");

    Operation operation;
    compte->GetOperation(tiny, operation);
    // Only the label changes. The change still arrives as a removal and an addition, without the
    // threshold of a fill, and both amounts print as 0.00.
    preference_testing::SetText(operation.libelle, "Arrondi corrige");
    compte->ChangeOperation(tiny, operation);
    EXPECT_EQ(lines.Calls(), "-3:0.00 3:0.00");

    // Added, the same amount is dropped again.
    lines.calls.clear();
    Add(*compte, "Arrondi bis", 0.00005);
    EXPECT_EQ(lines.Calls(), "");

    // A split line is dropped only at exactly zero.
    QLRCompteDetailFilter splits(*compte, false, true, 7, 2, 2);
    // This recorder is never filled, so its log holds nothing but what the changes below send.
    RecordingLines splitLines(&splits);
    AddWithSplit(*compte, "Courses", 10.0, 0.0, 0.00005, 0.0);
    // The operation's part is given again with what the line leaves it.
    EXPECT_EQ(splitLines.Calls(), "3:10.00 -3:10.00 3:10.00 5:0.00");
}

TEST_F(DetailFilterTest, SidesStatusesAndChangesInAndOutOfTheMask) {
    auto compte = New("Courant.cpt");
    Add(*compte, "Salaire", 1200.0, 2);
    const std::uint32_t loyer = Add(*compte, "Loyer", -500.0, 0);
    // Mask 3 is 1 + 2, the bits of statuses 0 and 1, and side 0 takes expenses. The salary is out
    // on both counts: it is an income and its status is 2.
    QLRCompteDetailFilter expenses(*compte, false, false, 3, 0, 2);
    RecordingLines lines(&expenses);
    lines.Fill();
    EXPECT_EQ(lines.Calls(), "3:-500.00");

    // Reconciled, the rent leaves a detail of planned and committed lines, and comes back.
    Operation operation;
    compte->GetOperation(loyer, operation);
    operation.status = 2;
    compte->ChangeOperation(loyer, operation);
    // The log is not emptied in this test, so each expectation repeats the earlier lines. Going to
    // status 2 gives a removal without an addition, because the new state is outside the mask;
    // coming back gives the addition alone.
    EXPECT_EQ(lines.Calls(), "3:-500.00 -3:-500.00");
    operation.status = 1;
    compte->ChangeOperation(loyer, operation);
    EXPECT_EQ(lines.Calls(), "3:-500.00 -3:-500.00 3:-500.00");
}

TEST_F(DetailFilterTest, TitlesAndDescriptions) {
    auto compte = New("Courant.cpt");
    const std::int16_t loyer = AddCategorie(*compte->GetCategoriesSet(), "Loyer");
    QLRCompteList& list = *new QLRCompteList(*compte);

    QLRCompteDetailFilter plain(*compte, false, false, 7, 2, 2);
    EXPECT_EQ(Title(plain), "Courant (Compte) {D\x8Etail : TTC}");

    QLRCompteDetailFilter categorie(*compte, false, false, 6, 1, 0);
    // The criterion adds its own words after those of the filter. Mask 6 names statuses 1 and 2,
    // side 1 gives Recette, basis 0 gives HT, and the category's name closes the text.
    QLRCompteCategorieFilterAddOn criterion(*compte, loyer);
    categorie.SetAddOn(&criterion);
    EXPECT_EQ(Description(categorie), "Engag\x8E,Point\x8E,Recette,HT, Loyer");

    QLRCompteBilanMonthDetailFilter bilan(list, false, 7, 2, 5, 2024, 2);
    // Only the first 11 characters are compared: the account's name, the empty brackets and the
    // spaces. What follows is left open here.
    EXPECT_EQ(Title(bilan).substr(0, 11), "Courant () ");

    // Statuses 1 and 2 together, mask 6, have one word of their own, while mask 5 gives no text at
    // all.
    QLRCompteSoldeDetailFilter reel(*compte, false, false, 6, 2);
    // The literal is in two pieces because the e after \x8E is a hexadecimal digit and would be
    // read as part of the escape.
    EXPECT_EQ(Description(reel), "R\x8E" "el");
    QLRCompteSoldeDetailFilter none(*compte, false, false, 5, 2);
    EXPECT_EQ(Description(none), "");

    QLRUserModuleDetailFilter epargne(group, 5, false, false, 7, 2, 2);
    QLRUserTypeOfCategorieFilterAddOn savings(group, Categorie::kSavings);
    epargne.SetAddOn(&savings);
    EXPECT_EQ(Description(epargne), "Epargne, TTC");

    QLRCompteTresorDetailFilter tresor(*compte, false, false, 3, 2, kNow, false);
    // The expected text is made by the same conversion as a short date, so the test does not tie
    // itself to one date format.
    Str255 date;
    DateToShortPString(kNow, date);
    EXPECT_EQ(Description(tresor), testing_pstring::Bytes(date));
}

TEST_F(DetailFilterTest, TextsStopAt255Characters) {
    auto compte = New("Courant.cpt");
    // A Str255 has a single length byte, so 255 is the most it can hold. A name of 250 leaves 5
    // characters for everything else, too few for either text, and both must be cut at the limit
    // instead of letting the length wrap.
    const std::string longName(250, 'x');
    CPPString name = testing_pstring::P(longName);
    QLRCompteSelectionDetailFilter search(*compte, false, 7, 2, nullptr, CPDataEncoding::Native(), name.GetPtr());
    EXPECT_EQ(Description(search).size(), 255u);
    EXPECT_EQ(Title(search).size(), 255u);
}

// ---- The account's filters, case by case ----

struct AcceptCase {
    // shape changes an operation that the test has already prepared, so a case states only how it
    // differs from the prepared one.
    const char* name;
    std::function<void(Operation&)> shape;
    bool accepted;
};

TEST_F(DetailFilterTest, ChequeBookFilterReadsPrefixAndRange) {
    auto compte = New("Courant.cpt");
    Chequier book;
    preference_testing::SetText(book.prefix, "AB");
    // Fifty cheques from 1000 on run to 1000 + 50 - 1 = 1049. That makes AB1000 and ab1049 the two
    // ends of the book and AB1050 the first number beyond it.
    book.first = 1000;
    book.number = 50;
    CPPString bookName = testing_pstring::P("Carnet");
    compte->GetChequiersSet()->Add(7, bookName.GetPtr(), &book, sizeof book);
    QLRCompteChequierDetailFilter filter(*compte, 7);
    const struct {
        // Besides the range, the cases cover the prefix, which matches whatever its case, a number
        // shorter than the prefix, and an empty one.
        const char* number;
        bool accepted;
    } cases[] = {{"ab1049", true}, {"AB1000", true}, {"AB1050", false}, {"XY1049", false}, {"A", false}, {"", false}};
    for (const auto& c : cases) {
        Operation operation = MakeOperation("Cheque", -10.0);
        preference_testing::SetText(operation.noCheque, c.number);
        // The operation is passed straight to the filter and never stored in the account, so the
        // position 1 names nothing here.
        EXPECT_EQ(filter.AcceptOperation(*compte, 1, operation), c.accepted) << c.number;
    }
    EXPECT_EQ(Description(filter), "Carnet");
}

TEST_F(DetailFilterTest, MonthFiltersGoByTheAttributionYear) {
    auto compte = New("Courant.cpt");
    QLRCompteMonthDetailFilter december(*compte, false, false, 7, 2, 2, 12, 2024);
    // The range is given as month and year, twice, and crosses a year's end: November 2024 to
    // February 2025, both included.
    QLRCompteMonthsDetailFilter winter(*compte, false, false, 7, 2, 2, 11, 2024, 2, 2025);
    const struct {
        // mois is the month an operation is attributed to, and the year has to be worked out from
        // it and the date. 3 January 2025 with month 12 belongs to December 2024, whereas 15
        // December 2023 with the same month belongs to 2023 and is out.
        int year, month, day, mois;
        bool inDecember, inWinter;
    } cases[] = {
        {2025, 1, 3, 12, true, true},    // December attributed, dated in January
        {2024, 12, 15, 12, true, true},
        {2024, 11, 2, 11, false, true},
        {2025, 2, 27, 2, false, true},
        {2025, 1, 10, 1, false, true},
        {2025, 3, 1, 3, false, false},
        {2023, 12, 15, 12, false, false},
    };
    for (const auto& c : cases) {
        Operation operation = MakeOperation("Op", -1.0, 1, Day(c.year, c.month, c.day));
        operation.mois = static_cast<std::uint16_t>(c.mois);
        EXPECT_EQ(december.AcceptOperation(*compte, 1, operation), c.inDecember) << c.year << "-" << c.month;
        EXPECT_EQ(winter.AcceptOperation(*compte, 1, operation), c.inWinter) << c.year << "-" << c.month;
    }
}

TEST_F(DetailFilterTest, TotalCellListsItsBalanceLinesFirstAndReplacesThem) {
    auto compte = New("Courant.cpt");
    compte->SetReport(Amounts(10.0, 20.0, 30.0));
    Add(*compte, "Salaire", 1200.0, 2);
    // Unlike a plain account filter, this one also lists the account's opening balances, so they
    // have to be set before the fill.
    QLRCompteTotalDetailFilter total(*compte, false, false, 7, 2);
    RecordingLines lines(&total);
    lines.Fill();
    // The balances come as kinds 0, 1 and 2, reconciled first, each followed by its line of kind
    // 7, 8 or 9. Those are listed even at 0, and the operations come last.
    EXPECT_EQ(lines.Calls(), "0:30.00 7:0.00 1:20.00 8:0.00 2:10.00 9:0.00 3:1200.00");

    lines.calls.clear();
    compte->SetReport(Amounts(1.0, 2.0, 3.0));
    // New balances are replaced one by one, each removal followed at once by its addition. The
    // lines of kinds 7 to 9 and the salary are not sent again.
    EXPECT_EQ(lines.Calls(), "-0:30.00 0:3.00 -1:20.00 1:2.00 -2:10.00 2:1.00");
}

TEST_F(DetailFilterTest, StatementFilterListsRealReconciledOperationsOfItsNumber) {
    auto compte = New("Courant.cpt");
    CPPString number = testing_pstring::P("R12");
    // An operation needs status 2, no fictive mark and this very number. Unlike a cheque's prefix,
    // the number is compared with its case, so r12 is another statement.
    QLRCompteReleveDetailFilter filter(*compte, number.GetPtr());
    const AcceptCase cases[] = {
        {"reconciled", [](Operation& op) { op.status = 2; }, true},
        {"committed", [](Operation& op) { op.status = 1; }, false},
        {"fictive", [](Operation& op) { op.status = 2; op.fictive = 1; }, false},
        {"other statement", [](Operation& op) { op.status = 2; preference_testing::SetText(op.releve, "R13"); }, false},
        {"case differs", [](Operation& op) { op.status = 2; preference_testing::SetText(op.releve, "r12"); }, false},
    };
    for (const AcceptCase& c : cases) {
        Operation operation = MakeOperation("Op", -10.0);
        // The number is set before shape runs, so that a case can put another one in its place.
        preference_testing::SetText(operation.releve, "R12");
        c.shape(operation);
        EXPECT_EQ(filter.AcceptOperation(*compte, 1, operation), c.accepted) << c.name;
    }
}

TEST_F(DetailFilterTest, SecurityFilterListsAZeroSaleOfShares) {
    auto compte = New("Titres.cpt");
    Operation sale = MakeOperation("Vente", 0.0, 1);
    sale.isATitre = 1;
    sale.titre = 3;
    // Shares leave the account although no money moves. A plain detail drops an amount of zero;
    // this one must keep it, since the quantity has changed.
    sale.quantity = -5.0;
    std::uint32_t position = 0;
    compte->AddOperation(sale, position, false);
    // This operation names no security, so it stays out even though its amount is not zero.
    Add(*compte, "Frais", -2.0);
    QLRCompteTitresDetailFilter filter(*compte, false, false, 7, 1, 3);
    RecordingLines lines(&filter);
    lines.Fill();
    EXPECT_EQ(lines.Calls(), "3:0.00");
}

TEST_F(DetailFilterTest, OperationListFilterFollowsTheListsRowsAndOrder) {
    auto compte = New("Courant.cpt");
    Add(*compte, "Premier", -10.0, 1, kNow - 2 * kDay);
    Add(*compte, "Zero", 0.0, 1, kNow - kDay);
    Add(*compte, "Dernier", 20.0, 1, kNow);
    QLRCompteList& list = *new QLRCompteList(*compte);
    list.Open(nullptr);
    QLRCompteListDetailFilter filter(list, false, false, 7, 2, 2);
    RecordingLines lines(&filter);
    lines.Fill();
    // The list's order, never the zero operation.
    std::vector<std::string> labels;
    // Items are numbered from 1, so the count itself is the last index. The labels are read back
    // from the account through each item's operation, as the recorder's texts hold only kinds and
    // amounts.
    for (std::uint32_t index = 1; index <= lines.items.GetCount(); ++index) {
        DetailItem item;
        lines.items.GetItem(index, item);
        Operation operation;
        compte->GetOperation(item.operation, operation);
        labels.push_back(testing_pstring::Bytes(operation.libelle));
    }
    // The expected order is taken from the rows the list itself shows, so the test does not depend
    // on how the list happens to be sorted.
    const std::string shown = testing_modules::Rows(list);
    std::string listed;
    for (const std::string& label : labels)
        listed += (listed.empty() ? "" : "|") + label;
    std::string expected;
    // Cuts the rows at each bar. After the last bar find gives npos, which min turns into the end
    // of the text, so the last row is taken too; start then lies beyond the size and the loop
    // ends. With a|b, start goes 0, 2, 4 against a size of 3.
    for (std::size_t start = 0; start <= shown.size();) {
        const std::size_t bar = std::min(shown.find('|', start), shown.size());
        const std::string row = shown.substr(start, bar - start);
        // The zero operation is a row of the list but never a line of the detail, and a # row is
        // none of the operations added above.
        if (row != "Zero" && row != "#")
            expected += (expected.empty() ? "" : "|") + row;
        start = bar + 1;
    }
    EXPECT_EQ(listed, expected);

    // The list's own changes reach the detail through the module.
    lines.calls.clear();
    // Nothing is filled again: the single line shows that an addition arrives on its own and not
    // as a new fill.
    Add(*compte, "Nouveau", -3.0);
    EXPECT_EQ(lines.Calls(), "3:-3.00");
}

TEST_F(DetailFilterTest, GroupCategoryGoesByNameInEachAccount) {
    auto courant = New("Courant.cpt");
    auto epargne = New("Epargne.cpt");
    // The group and each account have sets of their own, so an id from one means nothing in
    // another and the match goes by name. LOYER and the accented spelling both count as Loyer:
    // case and accents are ignored.
    const std::int16_t groupLoyer = AddCategorie(*group.GetCategoriesSet(), "Loyer");
    const std::int16_t upper = AddCategorie(*courant->GetCategoriesSet(), "LOYER");
    const std::int16_t accented = AddCategorie(*epargne->GetCategoriesSet(), "Loy\x8Er");
    const std::int16_t other = AddCategorie(*epargne->GetCategoriesSet(), "Salaire");
    QLRUserCategorieFilterAddOn loyer(group, groupLoyer);
    // Id 0 takes the operations without a category. One whose category has no match in the group,
    // such as Salaire, is not among them.
    QLRUserCategorieFilterAddOn uncategorised(group, 0);
    const struct {
        const char* name;
        // A category id can be looked up only in the account that owns it, so each case brings its
        // account along.
        QLRCompte* compte;
        std::int16_t categorie;
        bool loyer;
        bool none;
    } cases[] = {
        {"upper case", courant.get(), upper, true, false},
        {"accented", epargne.get(), accented, true, false},
        {"other", epargne.get(), other, false, false},
        {"no category", courant.get(), 0, false, true},
    };
    for (const auto& c : cases) {
        Operation operation = MakeOperation("Op", -1.0);
        operation.categorie = static_cast<std::uint16_t>(c.categorie);
        EXPECT_EQ(loyer.AcceptOperation(*c.compte, 1, operation), c.loyer) << c.name;
        EXPECT_EQ(uncategorised.AcceptOperation(*c.compte, 1, operation), c.none) << c.name;
    }
}

TEST_F(DetailFilterTest, CashFlowDetailListsOpeningBalancesOnlyFromTheBeginning) {
    auto compte = New("Courant.cpt");
    compte->SetReport(Amounts(0.0, 0.0, 100.0));
    Add(*compte, "Avant", -10.0, 1, kNow - kDay);
    Add(*compte, "Jour", -20.0, 1, kNow);
    Add(*compte, "Apres", -40.0, 1, kNow + kDay);

    // The last argument chooses between everything up to the day, with false, and that day alone,
    // with true.
    QLRCompteTresorDetailFilter cumulative(*compte, false, false, 7, 2, kNow, false);
    RecordingLines total(&cumulative);
    total.Fill();
    // The day itself is included: -10 and -20 are listed, and the -40 of the next day is not. The
    // reconciled balance of 100 comes first as kind 0, and the two balances of zero are listed as
    // well.
    EXPECT_EQ(total.Calls(), "0:100.00 1:0.00 2:0.00 3:-10.00 3:-20.00");

    QLRCompteTresorDetailFilter single(*compte, false, false, 7, 2, kNow, true);
    RecordingLines day(&single);
    day.Fill();
    EXPECT_EQ(day.Calls(), "3:-20.00");

    // New opening balances replace the three lines of the cumulative detail only.
    total.calls.clear();
    day.calls.clear();
    compte->SetReport(Amounts(0.0, 0.0, 50.0));
    // The reconciled balance alone differs, yet all three lines are replaced, with the zeros
    // removed and added again.
    EXPECT_EQ(total.Calls(), "-0:100.00 0:50.00 -1:0.00 1:0.00 -2:0.00 2:0.00");
    // This recorder is attached to the same account and hears of the same change, but a single day
    // starts from no opening balance, so there is nothing to replace.
    EXPECT_EQ(day.Calls(), "");
}

// The module a filter-sheet detail is opened from.
class SheetModule : public QLRCompteModule {
public:
    explicit SheetModule(QLRCompte& compte) : QLRCompteModule(compte, 1009) {}
    OSType GetModuleKind() override { return FourCC("eFil"); }
};

// A filter of the account searching labels, and its split lines when asked.
void AddLabelFilter(QLRCompte& compte, std::int16_t id, const std::string& name, const std::string& word,
                    bool splitLines) {
    // The typed set is needed to store a whole mask. ASSERT_NE leaves this helper only: if the
    // cast failed, the test would go on without the filter, though marked as failed.
    auto* filters = dynamic_cast<CPResourceSet_T<QLRSelectionMask>*>(compte.GetFiltersSet());
    ASSERT_NE(filters, nullptr);
    QLRSelectionMask mask;
    // Declared after the mask, the owner is destroyed before it, and only once Add has been given
    // the mask.
    qlr_mask_set::Owner owner(mask);
    preference_testing::SetText(mask.libelle, word);
    // This flag decides whether the search looks at split lines; the details' HasSplitLines is
    // expected to follow it.
    mask.sousOps = splitLines ? 1 : 0;
    CPPString text = testing_pstring::P(name);
    filters->Add(id, text.GetPtr(), mask);
}

TEST_F(DetailFilterTest, FilterSheetDetailsListWhatTheirFilterKeeps) {
    auto compte = New("Courant.cpt");
    AddLabelFilter(*compte, 3, "Loyers", "Loyer", false);
    AddLabelFilter(*compte, 4, "Parts", "Loyer", true);
    const auto add = [&](const std::string& label, double montant, int month) {
        Operation operation = MakeOperation(label, montant, 1, Day(2025, month, 5));
        // The attributed month is set to the month of the date, so that the month details below
        // find each operation where its date puts it.
        operation.mois = static_cast<std::uint16_t>(month);
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
        return position;
    };
    add("Loyer janvier", -500.0, 1);
    add("Loyer mars", -510.0, 3);
    // Its own label lacks the searched word, which appears only in the split line added next. That
    // split takes -10 of the -30 and leaves -20.
    const std::uint32_t courses = add("Courses", -30.0, 1);
    SousOperation garage = MakeSplit("Loyer garage", -10.0);
    std::uint32_t at = 0;
    compte->AddSousOperation(courses, garage, at);
    SheetModule module(*compte);

    QLRCompteFiltresFiltreDetailFilter whole(module, false, 7, 2, 3, 2);
    QLRCompteFiltresFiltreMonthDetailFilter january(module, false, 7, 2, 3, 1, 2025, 2);
    // January to February 2025 takes the rent of January and leaves out the one of March.
    QLRCompteFiltresFiltreMonthsDetailFilter winter(module, false, 7, 2, 3, 1, 2025, 2, 2025, 2);
    // With split lines searched, a match in a split line brings in its operation as well: Courses
    // shows both the -20 left to it and the -10 of the garage, though only the garage's label has
    // the word.
    QLRCompteFiltresFiltreDetailFilter parts(module, false, 7, 2, 4, 2);
    // No filter has the id 99. The detail must then keep nothing, instead of every operation, and
    // its description ends where the name would stand.
    QLRCompteFiltresFiltreDetailFilter gone(module, false, 7, 2, 99, 2);
    const struct {
        const char* name;
        QLRDetailFilter& filter;
        bool splitLines;
        const char* lines;
        const char* description;
    } cases[] = {
        {"whole", whole, false, "3:-500.00 3:-510.00", "TTC, Loyers"},
        {"one month", january, false, "3:-500.00", "TTC, Loyers, Janvier 25"},
        {"months", winter, false, "3:-500.00", "TTC, Loyers, Janvier 25..F\x8Evrier 25"},
        {"split lines searched", parts, true, "3:-500.00 3:-510.00 3:-20.00 5:-10.00", "TTC, Parts"},
        {"filter gone", gone, false, "", "TTC, "},
    };
    for (const auto& c : cases) {
        RecordingLines lines(&c.filter);
        lines.Fill();
        EXPECT_EQ(c.filter.GetKind(), 11) << c.name;
        EXPECT_EQ(c.filter.HasSplitLines(), c.splitLines) << c.name;
        EXPECT_EQ(lines.Calls(), c.lines) << c.name;
        EXPECT_EQ(Description(c.filter), c.description) << c.name;
    }
}

TEST_F(DetailFilterTest, AccountCategoryTypeNeverTakesAnOperationWithoutCategory) {
    auto compte = New("Courant.cpt");
    const std::int16_t loyer = AddCategorie(*compte->GetCategoriesSet(), "Loyer", Categorie::kExpense);
    const std::int16_t salaire = AddCategorie(*compte->GetCategoriesSet(), "Salaire", Categorie::kIncome);
    // Type 0 takes any category, so an id other than 0 is enough, even 77, which has no record. A
    // given type needs the record to compare with, so the same 77 is refused there.
    QLRCompteTypeOfCategorieFilterAddOn any(*compte, 0);
    QLRCompteTypeOfCategorieFilterAddOn expenses(*compte, Categorie::kExpense);
    const struct {
        const char* name;
        std::int16_t categorie;
        bool any;
        bool expense;
    } cases[] = {
        {"expense", loyer, true, true},
        {"income", salaire, true, false},
        {"no category", 0, false, false},
        {"category gone", 77, true, false},
    };
    for (const auto& c : cases) {
        Operation operation = MakeOperation("Op", -1.0);
        operation.categorie = static_cast<std::uint16_t>(c.categorie);
        SousOperation split = MakeSplit("Part", -1.0);
        split.categorie = static_cast<std::uint16_t>(c.categorie);
        EXPECT_EQ(any.AcceptOperation(*compte, 1, operation), c.any) << c.name;
        EXPECT_EQ(expenses.AcceptOperation(*compte, 1, operation), c.expense) << c.name;
        // The operation and its split line carry the same category in each case, so both calls
        // have to give the same answer.
        EXPECT_EQ(expenses.AcceptSplitLine(*compte, 1, operation, 1, split), c.expense) << c.name;
    }
    std::string text = "TTC";
    CPPString words = testing_pstring::P(text);
    // The text starts as TTC, so that a separator added without a word would show up too.
    any.AppendDescription(words);
    EXPECT_EQ(testing_pstring::Bytes(words.GetPtr()), "TTC") << "a category type adds no word";
}

TEST_F(DetailFilterTest, ClosingTheAccountClosesTheDetail) {
    auto compte = New("Courant.cpt");
    QLRCompteDetailFilter filter(*compte, false, false, 7, 2, 2);
    RecordingLines lines(&filter);
    // The flag is set in CloseLines and nowhere else, so it proves that closing the account
    // reached the detail through its filter.
    compte->Close();
    EXPECT_TRUE(lines.closed);
}

}  // namespace
