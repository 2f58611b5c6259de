/*
 * Shows an account's categories and allocations as lists whose differences sit in constant specs.
 * The base class turns a row into a record id and then, through the spec's function, into a new
 * detail filter, which OpenRowDetail hands to the detail window. The categories provider also
 * replaces the type cell with a text chosen from the record's type and its code tests. Each list
 * keeps a reference to its spec, so the specs are constants of the file and not temporaries.
 */
#include "app/account/analyses/QLRCompteRecordListes.h"

#include "app/account/analyses/QLRTableView.h"
#include "app/account/detail/QLRCompteListDetailFilters.h"
#include "documents/account/QLRCompte.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"

// ---- Shared steps ----

QLRCompteRecordListe::QLRCompteRecordListe(QLRCompte* compte, const QLRCompteListeSpec& spec)
    : QLRCompteDataViewer(compte, false, spec.pageSetupID, spec.sortID, spec.columnHeaderID), mSpec(spec) {}

void QLRCompteRecordListe::BindParts(CPDataStructure* structure, CPDataViewerResourceProvider* provider) {
    BindListParts(*this, structure, provider);
}

bool QLRCompteRecordListe::GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                                                std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum,
                                                StringPtr title, std::uint16_t& style, std::int16_t& beforeColumn) {
    return DescribeListColumn(*this, mSpec.columns, column, show, visibleIfNew, width, minimum, maximum, title, style,
                              beforeColumn);
}

std::int16_t QLRCompteRecordListe::RowRecordID(std::int32_t row) {
    auto* provider = dynamic_cast<CPDataViewerResourceProvider*>(GetDataProvider());
    // Rows count from 1, so 0 and negative numbers are refused before the cast to unsigned. With
    // 12 rows, both 0 and 13 give id 0.
    if (provider == nullptr || row < 1 || static_cast<std::uint32_t>(row) > GetRowsArray().GetCount())
        return 0;
    // The row on screen gives the record's index in the set, and the set turns that index into the
    // id; index 0 stands for no record.
    const unsigned int index = GetRecordIDAt(static_cast<std::uint32_t>(row));
    return index == 0 ? std::int16_t{0} : provider->GetResourceSet()->GetIDAt(static_cast<std::int32_t>(index), true);
}

QLRDetailFilter* QLRCompteRecordListe::NewDetailFilter(std::int32_t row) {
    const std::int16_t id = RowRecordID(row);
    // The spec's function is not called with id 0, so it can count on a record id.
    return id == 0 ? nullptr : mSpec.detail(*GetCompte(), id);
}

bool QLRCompteRecordListe::OpenRowDetail(std::int32_t row) {
    QLRDetailFilter* filter = NewDetailFilter(row);
    if (filter == nullptr)
        return false;
    // The balance is set before the filter is handed over; after OpenCellDetail this method no
    // longer touches the pointer.
    filter->SetShowBalance(true);
    GetCellDetailOpener().OpenCellDetail(*GetCompte(), filter);
    return true;
}

// ---- Categories ----

bool QLRCompteCategoriesProvider::GetTypeText(const Categorie& record, StringPtr text, bool groupTexts) {
    // Pairs a test on the record with the item of the code texts to show when the test holds.
    struct Coded {
        bool (Categorie::*test)() const;
        std::int16_t item;
        // The owner's drawings and contributions are named in the group's lists only.
        bool groupOnly = false;
    };
    // The order matters, because the first test that holds decides the text.
    static constexpr Coded kExpenses[] = {{&Categorie::Is619100, 10}, {&Categorie::Is629000, 12},
                                          {&Categorie::Is108CSG, 13}, {&Categorie::Is108CRD, 14},
                                          {&Categorie::Is628200, 15}, {&Categorie::Is619000, 16},
                                          {&Categorie::Is108000, 20, true}};
    static constexpr Coded kIncomes[] = {{&Categorie::Is751ECR, 1}, {&Categorie::Is751ILL, 2},
                                         {&Categorie::Is751AVI, 3}, {&Categorie::Is751MUS, 4},
                                         {&Categorie::Is751PHO, 5}, {&Categorie::Is751GRA, 6},
                                         {&Categorie::Is109000, 19, true}};
    constexpr std::int16_t kCodeTexts = 665;
    // Writes the text of the first matching code, else the fallback. An expense for which only
    // Is108000 holds gets item 20 of list 665 with the group's texts; in an account's list that
    // entry is skipped and the text is item 13 of list 661.
    const auto firstCode = [&](const auto& table, std::int16_t list, std::int16_t otherwise) {
        for (const Coded& coded : table)
            if ((groupTexts || !coded.groupOnly) && (record.*coded.test)()) {
                CopyPString(text, CPPString::FromStringList(kCodeTexts, coded.item).GetPtr(), 255);
                return;
            }
        CopyPString(text, CPPString::FromStringList(list, otherwise).GetPtr(), 255);
    };
    switch (record.type) {
    case Categorie::kExpense:
        // "Autres dépenses" in the group's lists, "Dépense" in an account's.
        firstCode(kExpenses, groupTexts ? kCodeTexts : std::int16_t{661}, groupTexts ? 18 : 13);
        return true;
    case Categorie::kIncome:
        firstCode(kIncomes, groupTexts ? kCodeTexts : std::int16_t{350}, groupTexts ? 9 : 7);
        return true;
    // Savings have no code table, so both kinds of list show the same text.
    case Categorie::kSavings:
        CopyPString(text, CPPString::FromStringList(350, 70).GetPtr(), 255);
        return true;
    default:
        // The text has not been written at this point, so the caller keeps what it had.
        return false;
    }
}

void QLRCompteCategoriesProvider::TypeCellText(CPResourceSet* set, std::int32_t index, StringPtr text,
                                               bool groupTexts) {
    const std::int16_t id = set->GetIDAt(index, true);
    // The type given here is only a starting value that SafeGet replaces. When the id is 0 or the
    // read fails, the cell's text stays as it was.
    Categorie record(Categorie::kExpense);
    if (id != 0 && set->SafeGet(id, &record, sizeof record))
        GetTypeText(record, text, groupTexts);
}

StringPtr QLRCompteCategoriesProvider::GetCellText(std::int32_t index, std::int16_t column, StringPtr text) {
    // The base class fills the cell first, so a type without a text of its own still shows the
    // descriptor's.
    CPDataViewerResourceProvider::GetCellText(index, column, text);
    if (column == kTypeField)
        TypeCellText(GetResourceSet(), index, text, false);
    return text;
}

namespace {

constexpr std::int16_t kLeftColumn = qlr_align::kLeft;
// The colour column is named by the list's own constant, which the list view also uses, so a new
// field number is changed in one place.
constexpr QLRListColumn kCategoriesColumns[] = {{1, 250},
                                                {2, 170, kLeftColumn},
                                                {4, 120},
                                                {QLRCompteCategoriesListe::kColorField, 80, kLeftColumn},
                                                {8, 0, kLeftColumn}};
constexpr QLRListColumn kAffectationsColumns[] = {
    {1, 250}, {2, 120}, {QLRCompteAffectationsListe::kColorField, 80, kLeftColumn}};

// NewRecordDetail serves here because this filter is built from the account and the id alone; the
// allocations' filter takes four more arguments and so has its own function.
const QLRCompteListeSpec kCategoriesListe{
    &QLRCompte::GetCategoriesSet, 1057, 1067, 10023, kCategoriesColumns,
    &NewRecordDetail<QLRCompteCategorieDetailFilter>};
// An allocation's detail: every status (7), both sides (2), amounts with VAT (2).
const QLRCompteListeSpec kAffectationsListe{
    &QLRCompte::GetAffectationsSet, 1058, 1068, 10024, kAffectationsColumns,
    [](QLRCompte& compte, std::int16_t id) -> QLRDetailFilter* {
        return new QLRCompteAffectationDetailFilter(compte, false, 7, 2, 2, id);
    }};

}  // namespace

QLRCompteCategoriesListe::QLRCompteCategoriesListe(QLRCompte* compte)
    : QLRCompteRecordListe_T(compte, kCategoriesListe) {}

QLRCompteAffectationsListe::QLRCompteAffectationsListe(QLRCompte* compte)
    : QLRCompteRecordListe_T(compte, kAffectationsListe) {}
