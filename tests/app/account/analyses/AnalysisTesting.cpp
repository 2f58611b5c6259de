/*
 * Builds small accounts for the tests of four analyses: the category balance, the allocations, the
 * filters and the cross table. The base fixture creates the account and adds categories,
 * allocations, sheets, filters and operations to it, and the four derived fixtures store an
 * analysis's settings before opening it. For the detail tests, a fixture fills a table of cells
 * with the filter expected from each, and DetailCriterion then judges the filter found. For the
 * random tests, OpenFollowed must run first, because it fills the id lists from which AddRandomOp
 * and ChangeRandomly draw. Fresh then builds a second analysis on the same account, set up like
 * the live one, to compare with it.
 */
#include "tests/app/account/analyses/AnalysisTesting.h"

#include "app/account/detail/QLRCompteAnalysisDetailFilters.h"
#include "app/account/detail/QLRCompteDetailFilters.h"
#include "app/account/detail/QLRCompteListDetailFilters.h"

#include <cstring>

namespace testing_analyses {

namespace {

// The detail filter as the case's criterion names it; a failure naming the case otherwise.
template <typename Filter>
Filter* CaseFilter(QLRDetailFilter* filter) {
    // The cast gives null both for a filter of another class and for no filter at all, so the
    // callers' single null test covers the two cases.
    return dynamic_cast<Filter*>(filter);
}

testing::AssertionResult SameCriterion(const char* what, std::int32_t found, std::int32_t expected) {
    if (found == expected)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << what << " " << found << ", not " << expected;
}

// The case's type is a C string, so its text is compared and not its address. The empty type of a
// cell without detail matches none of the names used here.
bool Is(const DetailCase& c, const char* type) {
    return std::strcmp(c.type, type) == 0;
}

}  // namespace

// ---- The account ----

AnalysisTest::AnalysisTest() {
    platform::EnsureApplication();
    compte = New("Courant");
    categories = compte->GetCategoriesSet();
    affectations = compte->GetAffectationsSet();
    // AddFilter passes a selection mask to Add, so the set is held as a QLRSortedMaskSet rather
    // than as the plain set the other members use.
    filters = dynamic_cast<QLRSortedMaskSet*>(compte->GetFiltersSet());
    sheets = compte->GetFiltersSetsSet();
}

// The key modifier source belongs to the platform and not to the fixture, so one installed by a
// test would otherwise still answer in the next.
AnalysisTest::~AnalysisTest() {
    platform::SetKeyModifierSource(nullptr);
}

// The set is a parameter, so that a category can go to a set other than this account's own. The id
// is reserved first, the record is stored under it, and the same id is returned for use in
// operations and filters.
std::int16_t AnalysisTest::AddCategorieTo(CPResourceSet& set, const std::string& label, std::uint8_t type,
                                          double objectif) {
    Categorie record(type);
    record.objectif = objectif;
    const std::int16_t id = set.GetUniqueID();
    set.Add(id, CPPString::FromCString(label.c_str()).GetPtr(), &record, sizeof record);
    return id;
}

std::int16_t AnalysisTest::AddAffectation(const std::string& label, double objectif) {
    Affectation record;
    record.objectif = objectif;
    const std::int16_t id = affectations->GetUniqueID();
    affectations->Add(id, CPPString::FromCString(label.c_str()).GetPtr(), &record, sizeof record);
    return id;
}

// A sheet is only a label and an id: it has no record, hence the null data and the size of 0.
// Filters are placed in it afterwards by AddFilter.
std::int16_t AnalysisTest::AddSheet(const std::string& label) {
    const std::int16_t id = sheets->GetUniqueID();
    sheets->Add(id, CPPString::FromCString(label.c_str()).GetPtr(), nullptr, 0, nullptr);
    return id;
}

// Makes a filter whose mask lists a single category. The id array is written into the mask before
// the mask is handed to Add; written later, it would be missing from what Add receives.
std::int16_t AnalysisTest::AddFilter(const std::string& label, std::int16_t categorie, std::int16_t sheet) {
    QLRSelectionMask mask;
    qlr_mask_set::Owner owner(mask);
    CPArray_T<std::int16_t> ids(5);
    ids.AddItem(categorie);
    ids.ToHandle(mask.categories, CPArray::kTwoByteCount);
    const std::int16_t id = filters->GetUniqueID();
    filters->Add(id, CPPString::FromCString(label.c_str()).GetPtr(), mask, nullptr);
    // The filter must be in the set before it can be moved into a sheet. Sheet 0 means no sheet,
    // and the filter then stays where Add put it.
    if (sheet != 0)
        sheets->MoveSubItem(id, sheet);
    return id;
}

// Adds one operation, dated the 10th of the given month, and its split if the spec has one. It
// returns the position that AddOperation reports, which is also how the split finds its parent.
std::uint32_t AnalysisTest::AddOperationTo(QLRCompte& account, const TestOperation& spec) {
    Operation operation =
        testing_account::MakeOperation("op", spec.montant, spec.status, MakeCPDate(10, spec.month, spec.year));
    operation.categorie = static_cast<std::uint16_t>(spec.categorie);
    operation.affectation = static_cast<std::uint16_t>(spec.affectation);
    operation.montantTva = spec.tva;
    // The month is stored apart from the date, and an analysis may read either, so both are taken
    // from the same spec.month. The split below gets the same month as its operation.
    operation.mois = spec.month;
    std::uint32_t position = 0;
    account.AddOperation(operation, position, false);
    // A split amount of 0.0 stands for no split, and the split's allocation is then ignored. The
    // comparison is exact because the value is a marker given by the caller, not the result of a
    // calculation.
    if (spec.splitAmount != 0.0) {
        SousOperation split = testing_account::MakeSplit("part", spec.splitAmount);
        split.affectation = static_cast<std::uint16_t>(spec.splitAffectation);
        split.mois = spec.month;
        std::uint32_t at = 0;
        account.AddSousOperation(position, split, at);
    }
    return position;
}

// ---- The category balance ----

std::uint32_t BilanAnalysisTest::AddOp(std::int16_t categorie, double montant, std::uint16_t month,
                                       std::uint16_t year, std::uint8_t status) {
    // The spec is filled by position: category, allocation, amount, month, year, status, VAT,
    // split allocation, split amount. The last three zeros mean no VAT and no split, and a change
    // in the order of TestOperation's fields has to be followed here.
    return AddOperation({categorie, 0, montant, month, year, status, 0.0, 0, 0.0});
}

void BilanAnalysisTest::SetPeriod(std::uint16_t m0, std::uint16_t y0, std::uint16_t m1, std::uint16_t y1,
                                  std::uint16_t mode, bool objectifs) {
    // StoreSettings is given the getter and setter of this analysis's own preferences. The lambda
    // sets what the other analyses do not share, here the objectives, whose bool becomes 1 or 0.
    StoreSettings(&QLRCompte::GetBilanPrefs, &QLRCompte::SetBilanPrefs, m0, y0, m1, y1, mode,
                  [objectifs](QLRCompteBilanPrefs& prefs) { prefs.showObjectifs = objectifs ? 1 : 0; });
}

std::unique_ptr<QLRCompteBilan> BilanAnalysisTest::Open(std::uint8_t kind) {
    return Show(std::make_unique<QLRCompteBilan>(*compte, kind, *categories, true));
}

// Opens November 2024 to February 2025, a period that crosses a new year, and lists the filter
// expected from chosen cells. Dates are written as month times 10000 plus year: column 2 is
// December 2024, so 122024, and the whole period runs from 112024 to 22025. The Cumul row in
// column 3 goes from the first month to January, so 112024 to 12025. An empty type marks a cell
// with no detail, such as those of Ecart.
std::unique_ptr<QLRCompteBilan> BilanAnalysisTest::OpenForDetails(std::vector<DetailCase>& cases) {
    const std::int16_t loyer = AddCategorie("Loyer", Categorie::kExpense);
    AddCategorie("Salaire", Categorie::kIncome);
    SetPeriod(11, 2024, 2, 2025, 1, true);
    auto bilan = Open(1);
    bilan->SetShowStatus(true, false, true);
    // Rows: Loyer, Salaire, Total, Cumul; columns: four months, Total, Moyenne, Objectif, Ecart.
    cases = {
        {1, 2, 0, 1, false, "CatMonth", 122024, 122024, loyer, 0, 5, 2, 0, true},
        {1, 5, 0, 1, false, "CatMonths", 112024, 22025, loyer, 0, 5, 2, 0, true},
        {1, 6, 0, 1, false, "CatMonths", 112024, 22025, loyer, 0, 5, 2, 0, true},
        {1, 8, 0, 1, false, "", 0, 0, 0, 0, 0, 0, 0, false},
        {3, 4, 0, 1, false, "CatsMonth", 22025, 22025, 1, 0, 5, 2, 0, true},
        {3, 5, 0, 1, false, "CatsMonths", 112024, 22025, 1, 0, 5, 2, 0, true},
        {3, 7, 0, 1, false, "", 0, 0, 0, 0, 0, 0, 0, false},
        {4, 3, 0, 1, false, "CatsMonths", 112024, 12025, 1, 0, 5, 2, 0, true},
        {4, 5, 0, 1, false, "", 0, 0, 0, 0, 0, 0, 0, false},
    };
    return bilan;
}

// A branch is taken only if the case's type and the filter's class agree, so a filter of the wrong
// class, or none, falls through to the failure at the end. The "Cat" types compare a category's
// id, while the "Cats" types, used for the Total and Cumul rows, compare a category type.
testing::AssertionResult BilanAnalysisTest::DetailCriterion(QLRDetailFilter* filter, const DetailCase& c) {
    if (Is(c, "CatMonth") && CaseFilter<QLRCompteBilanCatMonthDetailFilter>(filter) != nullptr)
        return SameCriterion("category", CaseFilter<QLRCompteBilanCatMonthDetailFilter>(filter)->GetCategorie(),
                             c.criterion);
    if (Is(c, "CatMonths") && CaseFilter<QLRCompteBilanCatMonthsDetailFilter>(filter) != nullptr)
        return SameCriterion("category", CaseFilter<QLRCompteBilanCatMonthsDetailFilter>(filter)->GetCategorie(),
                             c.criterion);
    if (Is(c, "CatsMonth") && CaseFilter<QLRCompteBilanCatsMonthDetailFilter>(filter) != nullptr)
        return SameCriterion("type", CaseFilter<QLRCompteBilanCatsMonthDetailFilter>(filter)->GetCategoryType(),
                             c.criterion);
    if (Is(c, "CatsMonths") && CaseFilter<QLRCompteBilanCatsMonthsDetailFilter>(filter) != nullptr)
        return SameCriterion("type", CaseFilter<QLRCompteBilanCatsMonthsDetailFilter>(filter)->GetCategoryType(),
                             c.criterion);
    return testing::AssertionFailure() << "not a " << c.type << " filter";
}

// The ids are stored before any random operation is made, because AddRandomOp and ChangeRandomly
// index this list of three. The period, January to June 2024, is the range AddRandomOp draws from,
// so each new operation falls inside it.
std::unique_ptr<QLRCompteBilan> BilanAnalysisTest::OpenFollowed() {
    mFollowedIds = {AddCategorie("Loyer", Categorie::kExpense), AddCategorie("Salaire", Categorie::kIncome),
                    AddCategorie("Livret", Categorie::kSavings)};
    SetPeriod(1, 2024, 6, 2024, 3, true);
    return Open();
}

std::uint32_t BilanAnalysisTest::AddRandomOp(std::mt19937& random) {
    const std::vector<std::int16_t>& ids = mFollowedIds;
    // The amount runs from -1000 to 999. The draw is unsigned, so it is converted to double before
    // the subtraction; otherwise a draw of 200 would wrap round instead of giving -800.
    return AddOp(ids[random() % 3], static_cast<double>(random() % 2000) - 1000.0,
                 static_cast<std::uint16_t>(1 + random() % 6), 2024, static_cast<std::uint8_t>(random() % 3));
}

// Only the amount, from -250 to 249, and the category change. The month and status stay, so the
// operation may move to another row but not to another month.
void BilanAnalysisTest::ChangeRandomly(std::mt19937& random, Operation& operation) {
    operation.montant = static_cast<double>(random() % 500) - 250.0;
    operation.categorie = static_cast<std::uint16_t>(mFollowedIds[random() % 3]);
}

// The new analysis reads the same account and category set as the live one, and takes over its
// display mode. Without that, the two could differ in layout even with equal sums.
std::unique_ptr<QLRCompteBilan> BilanAnalysisTest::Fresh(QLRCompteBilan& live) {
    auto fresh = std::make_unique<QLRCompteBilan>(*compte, 0, *categories, false);
    fresh->SetDisplayMode(live.GetDisplayMode());
    return fresh;
}

// ---- The allocations ----

std::uint32_t AffectationsAnalysisTest::AddOp(std::int16_t affectation, double montant, std::uint16_t month,
                                              std::uint16_t year, double tva, std::int16_t splitAffectation,
                                              double splitAmount, std::uint8_t status) {
    // The category is 0 because this analysis sorts by allocation. Here the VAT and the split do
    // count, since a split can carry an allocation other than its operation's.
    return AddOperation({0, affectation, montant, month, year, status, tva, splitAffectation, splitAmount});
}

void AffectationsAnalysisTest::SetPrefs(std::uint16_t m0, std::uint16_t y0, std::uint16_t m1, std::uint16_t y1,
                                        std::uint16_t mode, bool ttc, bool objectifs) {
    StoreSettings(&QLRCompte::GetAffectationsPrefs, &QLRCompte::SetAffectationsPrefs, m0, y0, m1, y1, mode,
                  [ttc, objectifs](QLRCompteAffectationsPrefs& prefs) {
                      prefs.display_ttc = ttc ? 1 : 0;
                      prefs.showObjectifs = objectifs ? 1 : 0;
                  });
}

std::unique_ptr<QLRCompteAffectations> AffectationsAnalysisTest::Open() {
    return Show(std::make_unique<QLRCompteAffectations>(*compte, true));
}

// Lists the expected filters twice, without and with VAT included, over the same four months as
// the category balance. The "Non défini" row expects allocation 0, the value of an operation that
// has none. The Total and Cumul rows expect the types "Month" and "Months", which cover all
// allocations.
std::unique_ptr<QLRCompteAffectations> AffectationsAnalysisTest::OpenForDetails(std::vector<DetailCase>& cases) {
    const std::int16_t maison = AddAffectation("Maison");
    const std::int16_t voiture = AddAffectation("Voiture");
    SetPrefs(11, 2024, 2, 2025, 1, false, true);
    auto module = Open();
    module->SetShowStatus(true, false, true);
    // Rows: Maison, Voiture, Non défini, Total, Cumul; columns: four months, Total, Moyenne,
    // Objectif, Ecart. The "Total" row's whole period keeps the VAT apart even with it.
    cases.clear();
    for (bool ttc : {false, true}) {
        // The basis expected in the filter is 2 with VAT included and 0 without. The closing flag
        // of most cases is !ttc, and the Total row's whole period keeps true in both passes.
        const std::uint8_t basis = ttc ? 2 : 0;
        const DetailCase pass[] = {
            {1, 2, 0, 1, ttc, "AffMonth", 122024, 122024, maison, 0, 5, 2, basis, !ttc},
            {2, 5, 0, 1, ttc, "AffMonths", 112024, 22025, voiture, 0, 5, 2, basis, !ttc},
            {3, 1, 0, 1, ttc, "AffMonth", 112024, 112024, 0, 0, 5, 2, basis, !ttc},
            {3, 6, 0, 1, ttc, "AffMonths", 112024, 22025, 0, 0, 5, 2, basis, !ttc},
            {3, 7, 0, 1, ttc, "", 0, 0, 0, 0, 0, 0, 0, false},
            {1, 8, 0, 1, ttc, "", 0, 0, 0, 0, 0, 0, 0, false},
            {4, 4, 0, 1, ttc, "Month", 22025, 22025, 0, 0, 5, 2, basis, !ttc},
            {4, 5, 0, 1, ttc, "Months", 112024, 22025, 0, 0, 5, 2, basis, true},
            {4, 7, 0, 1, ttc, "", 0, 0, 0, 0, 0, 0, 0, false},
            {5, 3, 0, 1, ttc, "Months", 112024, 12025, 0, 0, 5, 2, basis, !ttc},
            {5, 5, 0, 1, ttc, "", 0, 0, 0, 0, 0, 0, 0, false},
        };
        // The pass is a local array rebuilt with the current ttc, so its eleven cases are copied
        // into the list before the next turn, which makes 22 in all.
        cases.insert(cases.end(), std::begin(pass), std::end(pass));
    }
    return module;
}

// The allocation is read through an add-on class, reached by a cast across from the detail filter,
// so one check serves the four types. Whether the filter covers every allocation is settled first,
// because id 0 alone could also mean the "Non défini" row.
testing::AssertionResult AffectationsAnalysisTest::DetailCriterion(QLRDetailFilter* filter, const DetailCase& c) {
    auto* criterion = CaseFilter<QLRCompteAffectationFilterAddOn>(filter);
    if (criterion == nullptr)
        return testing::AssertionFailure() << "not an allocation's filter";
    const bool every = Is(c, "Month") || Is(c, "Months");
    // The message names what was found, not what was expected: when every allocation was wanted,
    // the filter held just one.
    if (criterion->IsEveryAffectation() != every)
        return testing::AssertionFailure() << (every ? "one allocation" : "every allocation");
    return SameCriterion("allocation", criterion->GetAffectation(), c.criterion);
}

std::unique_ptr<QLRCompteAffectations> AffectationsAnalysisTest::OpenFollowed() {
    const std::int16_t maison = AddAffectation("Maison");
    const std::int16_t voiture = AddAffectation("Voiture");
    // The 0 lets random operations and splits have no allocation, so that the "Non défini" row is
    // followed along with the two named ones.
    mFollowedIds = {0, maison, voiture};
    SetPrefs(1, 2024, 6, 2024, 3, true, true);
    return Open();
}

std::uint32_t AffectationsAnalysisTest::AddRandomOp(std::mt19937& random) {
    const std::vector<std::int16_t>& ids = mFollowedIds;
    // About one operation in three gets a split, from -150 to 149. The others pass 0.0, which
    // AddOperationTo takes as no split, and a draw of 150 also comes to 0.0 and adds none.
    const bool split = random() % 3 == 0;
    return AddOp(ids[random() % 3], static_cast<double>(random() % 2000) - 1000.0,
                 static_cast<std::uint16_t>(1 + random() % 6), 2024, static_cast<double>(random() % 50),
                 ids[random() % 3], split ? static_cast<double>(random() % 300) - 150.0 : 0.0,
                 static_cast<std::uint8_t>(random() % 3));
}

// The status changes here as well, so an operation can enter or leave the sums when some statuses
// are hidden, in addition to moving between allocations.
void AffectationsAnalysisTest::ChangeRandomly(std::mt19937& random, Operation& operation) {
    operation.montant = static_cast<double>(random() % 500) - 250.0;
    operation.affectation = static_cast<std::uint16_t>(mFollowedIds[random() % 3]);
    operation.status = static_cast<std::uint8_t>(random() % 3);
}

// The display mode is the one setting copied from the live analysis; the account supplies the rest
// when the new one is built.
std::unique_ptr<QLRCompteAffectations> AffectationsAnalysisTest::Fresh(QLRCompteAffectations& live) {
    auto fresh = std::make_unique<QLRCompteAffectations>(*compte, false);
    fresh->SetDisplayMode(live.GetDisplayMode());
    return fresh;
}

// ---- The filters ----

std::uint32_t FiltresAnalysisTest::AddOp(std::int16_t categorie, double montant, std::uint16_t month,
                                         std::uint16_t year, std::int16_t affectation, std::uint8_t status) {
    return AddOperation({categorie, affectation, montant, month, year, status, 0.0, 0, 0.0});
}

void FiltresAnalysisTest::SetPrefs(std::uint16_t m0, std::uint16_t y0, std::uint16_t m1, std::uint16_t y1,
                                   std::uint16_t mode, bool average, std::int16_t sheet) {
    StoreSettings(&QLRCompte::GetFiltresPrefs, &QLRCompte::SetFiltresPrefs, m0, y0, m1, y1, mode,
                  [average, sheet](QLRCompteFiltresPrefs& prefs) {
                      prefs.showAverage = average ? 1 : 0;
                      // The sheet's id goes into the preferences, so it has to be chosen before
                      // Open, which builds the analysis from the account.
                      prefs.setID = sheet;
                  });
}

std::unique_ptr<QLRCompteFiltres> FiltresAnalysisTest::Open() {
    return Show(std::make_unique<QLRCompteFiltres>(*compte, true));
}

// ValidateCommand answers through two flags and only the first matters here. Both start as false,
// so a command the analysis leaves untouched counts as disabled.
bool FiltresAnalysisTest::Enabled(QLRCompteFiltres& filtres, std::int32_t command) {
    bool enabled = false;
    bool marked = false;
    filtres.ValidateCommand(command, enabled, marked);
    return enabled;
}

std::unique_ptr<QLRCompteFiltres> FiltresAnalysisTest::OpenForDetails(std::vector<DetailCase>& cases) {
    const std::int16_t loyer = AddCategorie("Loyer");
    const std::int16_t filtre = AddFilter("Loyer", loyer);
    SetPrefs(11, 2024, 2, 2025, 1, true);
    auto filtres = Open();
    filtres->SetShowStatus(true, true, false);
    // Columns: four months, Total, Moyenne. The Total and Cumul rows are sums of filters: no
    // detail, and a word why.
    const char* sums = "Impossible d'obtenir le d\xC3\xA9tail de sommes de filtres, d\xC3\xA9sol\xC3\xA9 !";
    // In the cases whose fourth number is 5, the third one picks the year: 2 is one year back and
    // 3 is two. Column 4 is February 2025, so {1, 4, 2, 4} expects 22024, and the whole period in
    // {1, 5, 3, 5} expects 112022 to 22023. The two rows of sums expect no filter but the message.
    cases = {
        {1, 2, 0, 1, false, "FiltreMonth", 122024, 122024, filtre, 0, 3, 2, 0, true},
        {1, 5, 0, 1, false, "FiltreMonths", 112024, 22025, filtre, 0, 3, 2, 0, true},
        {1, 6, 0, 1, false, "FiltreMonths", 112024, 22025, filtre, 0, 3, 2, 0, true},
        {1, 3, 2, 2, false, "FiltreMonth", 12025, 12025, filtre, 0, 3, 1, 0, true},
        {1, 3, 2, 3, false, "FiltreMonth", 12025, 12025, filtre, 0, 2, 2, 0, true},
        {1, 3, 3, 3, false, "FiltreMonth", 12025, 12025, filtre, 0, 0, 2, 0, true},
        {1, 4, 2, 4, false, "FiltreMonth", 22024, 22024, filtre, 0, 3, 2, 0, true},
        {1, 5, 3, 5, false, "FiltreMonths", 112022, 22023, filtre, 0, 3, 2, 0, true},
        {2, 1, 0, 1, false, "", 0, 0, 0, 0, 0, 0, 0, false, sums},
        {3, 1, 0, 1, false, "", 0, 0, 0, 0, 0, 0, 0, false, sums},
    };
    return filtres;
}

// Two things must hold: the class, which separates one month from several, and the add-on that
// carries the filter's id. A type other than "FiltreMonth" is checked as "FiltreMonths".
testing::AssertionResult FiltresAnalysisTest::DetailCriterion(QLRDetailFilter* filter, const DetailCase& c) {
    const bool classFound = Is(c, "FiltreMonth")
                                ? CaseFilter<QLRCompteFiltresFiltreMonthDetailFilter>(filter) != nullptr
                                : CaseFilter<QLRCompteFiltresFiltreMonthsDetailFilter>(filter) != nullptr;
    auto* criterion = CaseFilter<QLRCompteFiltreFilterAddOn>(filter);
    if (!classFound || criterion == nullptr)
        return testing::AssertionFailure() << "not a " << c.type << " filter";
    return SameCriterion("filter", criterion->GetFiltre(), c.criterion);
}

std::unique_ptr<QLRCompteFiltres> FiltresAnalysisTest::OpenFollowed() {
    mFollowedIds = {AddCategorie("Loyer"), AddCategorie("Salaire"), AddCategorie("Eau")};
    // The sheet is made before the filters that are moved into it, and its id is then stored in
    // the settings so that the analysis opens on it. A filter's label does not decide what it
    // selects: each of the three holds one category, in the order of the id list.
    const std::int16_t sheet = AddSheet("Maison");
    AddFilter("Loyer", mFollowedIds[0], sheet);
    AddFilter("Tout sauf eau", mFollowedIds[1], sheet);
    AddFilter("Eau", mFollowedIds[2], sheet);
    SetPrefs(1, 2025, 6, 2025, 5, true, sheet);
    return Open();
}

std::uint32_t FiltresAnalysisTest::AddRandomOp(std::mt19937& random) {
    const std::vector<std::int16_t>& cats = mFollowedIds;
    // Years run from 2023 to 2025 although the period is in 2025, because the analysis is opened
    // in mode 5, where the detail cases reach up to two years back.
    return AddOp(cats[random() % 3], static_cast<double>(random() % 2000) - 1000.0,
                 static_cast<std::uint16_t>(1 + random() % 6), static_cast<std::uint16_t>(2023 + random() % 3), 0,
                 static_cast<std::uint8_t>(random() % 3));
}

void FiltresAnalysisTest::ChangeRandomly(std::mt19937& random, Operation& operation) {
    operation.montant = static_cast<double>(random() % 500) - 250.0;
    operation.categorie = static_cast<std::uint16_t>(mFollowedIds[random() % 3]);
}

// The current sheet is copied along with the display mode, since it decides which filters have
// rows. On another sheet, the rows would not match the live ones.
std::unique_ptr<QLRCompteFiltres> FiltresAnalysisTest::Fresh(QLRCompteFiltres& live) {
    auto fresh = std::make_unique<QLRCompteFiltres>(*compte, false);
    fresh->SelectSheet(live.GetCurrentSheet());
    fresh->SetDisplayMode(live.GetDisplayMode());
    return fresh;
}

// ---- The cross table ----

std::uint32_t CroiseAnalysisTest::AddOp(std::int16_t categorie, std::int16_t affectation, double montant,
                                        std::uint16_t month, std::uint16_t year, double tva, std::uint8_t status) {
    return AddOperation({categorie, affectation, montant, month, year, status, tva, 0, 0.0});
}

void CroiseAnalysisTest::SetPeriod(std::uint16_t m0, std::uint16_t y0, std::uint16_t m1, std::uint16_t y1,
                                   std::uint16_t mode, bool ttc) {
    StoreSettings(&QLRCompte::GetBilanCroisePrefs, &QLRCompte::SetBilanCroisePrefs, m0, y0, m1, y1, mode,
                  [ttc](QLRCompteBilanCroisePrefs& prefs) { prefs.display_ttc = ttc ? 1 : 0; });
}

std::unique_ptr<QLRCompteBilanCroise> CroiseAnalysisTest::Open() {
    return Show(std::make_unique<QLRCompteBilanCroise>(*compte, true));
}

// Covers the crossings of one category and one allocation with their "Non défini" and Total lines.
// A named row with an unnamed column gives "Categorie", the reverse gives "Affectation", and
// neither gives "Total". Each case carries both ids, but DetailCriterion reads only those its type
// uses. As in the filters' cases, a fourth number of 5 moves the dates back: {1, 1, 2, 5} expects
// 112023 to 22024.
std::unique_ptr<QLRCompteBilanCroise> CroiseAnalysisTest::OpenForDetails(std::vector<DetailCase>& cases) {
    const std::int16_t loyer = AddCategorie("Loyer");
    const std::int16_t chantier = AddAffectation("Chantier");
    SetPeriod(11, 2024, 2, 2025);
    auto croise = Open();
    croise->SetShowStatus(true, false, true);
    // Rows: Loyer, Non défini, Total; columns: Chantier, Non défini, Total.
    cases = {
        {1, 1, 0, 1, false, "Both", 112024, 22025, loyer, chantier, 5, 2, 0, true},
        {1, 2, 0, 1, false, "Categorie", 112024, 22025, loyer, chantier, 5, 2, 0, true},
        {1, 3, 0, 1, false, "Categorie", 112024, 22025, loyer, chantier, 5, 2, 0, true},
        {2, 1, 0, 1, false, "Affectation", 112024, 22025, loyer, chantier, 5, 2, 0, true},
        {3, 1, 0, 1, false, "Affectation", 112024, 22025, loyer, chantier, 5, 2, 0, true},
        {2, 2, 0, 1, false, "Total", 112024, 22025, loyer, chantier, 5, 2, 0, true},
        {3, 3, 0, 1, false, "Total", 112024, 22025, loyer, chantier, 5, 2, 0, true},
        {1, 1, 1, 2, false, "Both", 112024, 22025, loyer, chantier, 5, 0, 0, true},
        {1, 1, 2, 2, false, "Both", 112024, 22025, loyer, chantier, 5, 1, 0, true},
        {1, 1, 1, 3, false, "Both", 112024, 22025, loyer, chantier, 1, 2, 0, true},
        {1, 1, 2, 3, false, "Both", 112024, 22025, loyer, chantier, 0, 2, 0, true},
        {1, 1, 3, 3, false, "Both", 112024, 22025, loyer, chantier, 4, 2, 0, true},
        {1, 1, 2, 5, false, "Both", 112023, 22024, loyer, chantier, 5, 2, 0, true},
        {2, 2, 3, 5, false, "Total", 112022, 22023, loyer, chantier, 5, 2, 0, true},
    };
    return croise;
}

testing::AssertionResult CroiseAnalysisTest::DetailCriterion(QLRDetailFilter* filter, const DetailCase& c) {
    if (Is(c, "Both") && CaseFilter<QLRCompteBilanCroiseDetailFilter>(filter) != nullptr) {
        auto* both = CaseFilter<QLRCompteBilanCroiseDetailFilter>(filter);
        const testing::AssertionResult categorie = SameCriterion("category", both->GetCategorie(), c.criterion);
        // The category's failure is returned first; the allocation is compared only once the
        // category is right.
        return !categorie ? categorie : SameCriterion("allocation", both->GetAffectation(), c.second);
    }
    if (Is(c, "Categorie") && CaseFilter<QLRCompteBilanCroiseCategorieDetailFilter>(filter) != nullptr)
        return SameCriterion(
            "category", CaseFilter<QLRCompteBilanCroiseCategorieDetailFilter>(filter)->GetCategorie(), c.criterion);
    if (Is(c, "Affectation") && CaseFilter<QLRCompteBilanCroiseAffectationDetailFilter>(filter) != nullptr)
        return SameCriterion(
            "allocation", CaseFilter<QLRCompteBilanCroiseAffectationDetailFilter>(filter)->GetAffectation(), c.second);
    // This filter is restricted to neither a category nor an allocation, so its class is all there
    // is to check.
    if (Is(c, "Total") && CaseFilter<QLRCompteBilanCroiseTotalDetailFilter>(filter) != nullptr)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "not a " << c.type << " filter";
}

std::unique_ptr<QLRCompteBilanCroise> CroiseAnalysisTest::OpenFollowed() {
    // Both lists end with 0, so that random operations also reach the "Non défini" row and column,
    // alone or together. Their length must stay at three, the modulus used in the draws.
    mCategoryIds = {AddCategorie("Loyer"), AddCategorie("Salaire"), 0};
    mAffectationIds = {AddAffectation("Chantier"), AddAffectation("Atelier"), 0};
    SetPeriod(1, 2025, 6, 2025, 5, true);
    return Open();
}

std::uint32_t CroiseAnalysisTest::AddRandomOp(std::mt19937& random) {
    const std::vector<std::int16_t>& cats = mCategoryIds;
    const std::vector<std::int16_t>& affs = mAffectationIds;
    // The amount is drawn once and kept, because the VAT is worked out from it: 600 gives 100. Two
    // separate draws would break that ratio.
    const double montant = static_cast<double>(random() % 2000) - 1000.0;
    return AddOp(cats[random() % 3], affs[random() % 3], montant, static_cast<std::uint16_t>(1 + random() % 6),
                 static_cast<std::uint16_t>(2023 + random() % 3), montant / 6.0,
                 static_cast<std::uint8_t>(random() % 3));
}

void CroiseAnalysisTest::ChangeRandomly(std::mt19937& random, Operation& operation) {
    operation.montant = static_cast<double>(random() % 500) - 250.0;
    // The VAT follows the new amount, so 120 gives 20. Left as it was, it would belong to the old
    // amount and distort the sums without VAT.
    operation.montantTva = operation.montant / 6.0;
    operation.affectation = static_cast<std::uint16_t>(mAffectationIds[random() % 3]);
}

std::unique_ptr<QLRCompteBilanCroise> CroiseAnalysisTest::Fresh(QLRCompteBilanCroise& live) {
    auto fresh = std::make_unique<QLRCompteBilanCroise>(*compte, false);
    // The VAT display is copied as well as the mode, since amounts with and without VAT would
    // differ even for the same operations.
    fresh->SetDisplayTTC(live.GetDisplayTTC());
    fresh->SetDisplayMode(live.GetDisplayMode());
    return fresh;
}

}  // namespace testing_analyses
