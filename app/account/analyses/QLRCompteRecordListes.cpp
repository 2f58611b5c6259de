#include "app/account/analyses/QLRCompteRecordListes.h"

#include "app/account/analyses/QLRTableView.h"
#include "app/account/detail/QLRCompteListDetailFilters.h"
#include "app/group/QLRListColumns.h"
#include "documents/account/QLRCompte.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"

namespace {

// Where each list keeps its user order, its sort and its column header in the account.
constexpr std::int16_t kCategoriesOrder = 1057;
constexpr std::int16_t kCategoriesSort = 1067;
constexpr std::int16_t kCategoriesHeader = 10023;
constexpr std::int16_t kAffectationsOrder = 1058;
constexpr std::int16_t kAffectationsSort = 1068;
constexpr std::int16_t kAffectationsHeader = 10024;

constexpr std::uint16_t kEveryStatus = 7;
constexpr std::uint8_t kBothSides = 2;
constexpr std::uint8_t kWithVAT = 2;

// The user's order exists but starts hidden.
void HideUserOrder(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew) {
    if (column == CPDataViewerDataProvider::kSortColumnID)
        show = visibleIfNew = 0;
}

}  // namespace

// ---- Shared steps ----

void QLRCompteRecordListe::BindParts(CPDataStructure* structure, CPDataViewerResourceProvider* provider) {
    SetDataStructure(structure, false);
    QLRDataViewer::SetData(provider, false);
    // Reordering by hand whatever the sort: these lists are the order the account's pop-ups use.
    if (GetListView() != nullptr)
        GetListView()->SetCanDrag(true);
}

std::int16_t QLRCompteRecordListe::RowRecordID(std::int32_t row) {
    auto* provider = dynamic_cast<CPDataViewerResourceProvider*>(GetDataProvider());
    if (provider == nullptr || row < 1 || static_cast<std::uint32_t>(row) > GetRowsArray().GetCount())
        return 0;
    const unsigned int index = GetRecordIDAt(static_cast<std::uint32_t>(row));
    return index == 0 ? std::int16_t{0} : provider->GetResourceSet()->GetIDAt(static_cast<std::int32_t>(index), true);
}

bool QLRCompteRecordListe::OpenRowDetail(std::int32_t row) {
    QLRDetailFilter* filter = NewDetailFilter(row);
    if (filter == nullptr)
        return false;
    filter->SetShowBalance(true);
    GetCellDetailOpener().OpenCellDetail(*GetCompte(), filter);
    return true;
}

// ---- Categories ----

bool QLRCompteCategoriesProvider::GetTypeText(const Categorie& record, StringPtr text) {
    struct Coded {
        bool (Categorie::*test)() const;
        std::int16_t item;
    };
    static constexpr Coded kExpenses[] = {{&Categorie::Is619100, 10}, {&Categorie::Is629000, 12},
                                          {&Categorie::Is108CSG, 13}, {&Categorie::Is108CRD, 14},
                                          {&Categorie::Is628200, 15}, {&Categorie::Is619000, 16}};
    static constexpr Coded kIncomes[] = {{&Categorie::Is751ECR, 1}, {&Categorie::Is751ILL, 2},
                                         {&Categorie::Is751AVI, 3}, {&Categorie::Is751MUS, 4},
                                         {&Categorie::Is751PHO, 5}, {&Categorie::Is751GRA, 6}};
    constexpr std::int16_t kCodeTexts = 665;
    const auto firstCode = [&](const auto& table, std::int16_t list, std::int16_t otherwise) {
        for (const Coded& coded : table)
            if ((record.*coded.test)()) {
                CopyPString(text, CPPString::FromStringList(kCodeTexts, coded.item).GetPtr(), 255);
                return;
            }
        CopyPString(text, CPPString::FromStringList(list, otherwise).GetPtr(), 255);
    };
    switch (record.type) {
    case Categorie::kExpense:
        firstCode(kExpenses, 661, 13);
        return true;
    case Categorie::kIncome:
        firstCode(kIncomes, 350, 7);
        return true;
    case Categorie::kSavings:
        CopyPString(text, CPPString::FromStringList(350, 70).GetPtr(), 255);
        return true;
    default:
        return false;
    }
}

StringPtr QLRCompteCategoriesProvider::GetCellText(std::int32_t index, std::int16_t column, StringPtr text) {
    CPDataViewerResourceProvider::GetCellText(index, column, text);
    if (column != kTypeField)
        return text;
    const std::int16_t id = GetResourceSet()->GetIDAt(index, true);
    Categorie record(Categorie::kExpense);
    if (id != 0 && GetResourceSet()->SafeGet(id, &record, sizeof record))
        GetTypeText(record, text);
    return text;
}

QLRCompteCategoriesListe::QLRCompteCategoriesListe(QLRCompte* compte)
    : QLRUserListeParts_T(compte->GetCategoriesSet()),
      QLRCompteRecordListe(compte, false, kCategoriesOrder, kCategoriesSort, kCategoriesHeader) {}

void QLRCompteCategoriesListe::SetData() {
    BindParts(&mListStructure, &mListProvider);
}

bool QLRCompteCategoriesListe::GetColumnDescription(std::int16_t column, std::uint8_t& show,
                                                    std::uint8_t& visibleIfNew, std::uint16_t& width,
                                                    std::uint16_t& minimum, std::uint16_t& maximum, StringPtr title,
                                                    std::uint16_t& style, std::int16_t& beforeColumn) {
    if (!QLRDataViewer::GetColumnDescription(column, show, visibleIfNew, width, minimum, maximum, title, style,
                                             beforeColumn))
        return false;
    using namespace qlr_align;
    ApplyListColumns({{1, 250}, {2, 100, kLeft}, {4, 120}, {kColorField, 80, kLeft}, {8, 0, kLeft}}, column, show,
                     visibleIfNew, width, minimum, maximum, style);
    HideUserOrder(column, show, visibleIfNew);
    return true;
}

QLRDetailFilter* QLRCompteCategoriesListe::NewDetailFilter(std::int32_t row) {
    const std::int16_t id = RowRecordID(row);
    return id == 0 ? nullptr : new QLRCompteCategorieDetailFilter(*GetCompte(), id);
}

// ---- Allocations ----

QLRCompteAffectationsListe::QLRCompteAffectationsListe(QLRCompte* compte)
    : QLRUserListeParts_T(compte->GetAffectationsSet()),
      QLRCompteRecordListe(compte, false, kAffectationsOrder, kAffectationsSort, kAffectationsHeader) {}

void QLRCompteAffectationsListe::SetData() {
    BindParts(&mListStructure, &mListProvider);
}

bool QLRCompteAffectationsListe::GetColumnDescription(std::int16_t column, std::uint8_t& show,
                                                      std::uint8_t& visibleIfNew, std::uint16_t& width,
                                                      std::uint16_t& minimum, std::uint16_t& maximum,
                                                      StringPtr title, std::uint16_t& style,
                                                      std::int16_t& beforeColumn) {
    if (!QLRDataViewer::GetColumnDescription(column, show, visibleIfNew, width, minimum, maximum, title, style,
                                             beforeColumn))
        return false;
    using namespace qlr_align;
    ApplyListColumns({{1, 250}, {2, 120}, {kColorField, 80, kLeft}}, column, show, visibleIfNew, width, minimum,
                     maximum, style);
    HideUserOrder(column, show, visibleIfNew);
    return true;
}

QLRDetailFilter* QLRCompteAffectationsListe::NewDetailFilter(std::int32_t row) {
    const std::int16_t id = RowRecordID(row);
    return id == 0 ? nullptr
                   : new QLRCompteAffectationDetailFilter(*GetCompte(), false, kEveryStatus, kBothSides, kWithVAT, id);
}
