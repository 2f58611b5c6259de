#include "app/account/analyses/QLRCompteAffairesListes.h"

#include "app/account/detail/QLRCompteAnalysisDetailFilters.h"
#include "app/group/QLRListColumns.h"
#include "documents/account/QLRCompte.h"

namespace {

// Where each list keeps its manual order, its display settings and its column header.
constexpr std::int16_t kAffairesOrder = 1067;
constexpr std::int16_t kAffairesSettings = 1079;
constexpr std::int16_t kAffairesHeader = 10033;
constexpr std::int16_t kTiersOrder = 1069;
constexpr std::int16_t kTiersSettings = 1081;
constexpr std::int16_t kTiersHeader = 10034;
constexpr std::int16_t kTauxTVAOrder = 1068;
constexpr std::int16_t kTauxTVASettings = 1080;
constexpr std::int16_t kTauxTVAHeader = 10035;

// The manual order exists but starts hidden.
void HideFamilyOrderColumn(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew) {
    if (column == CPDataViewerDataProvider::kSortColumnID)
        show = visibleIfNew = 0;
}

}  // namespace

QLRCompteAffairesListe::QLRCompteAffairesListe(QLRCompte* compte)
    : QLRUserListeParts_T(compte->GetAffairesSet()),
      QLRCompteRecordListe(compte, false, kAffairesOrder, kAffairesSettings, kAffairesHeader) {}

void QLRCompteAffairesListe::SetData() {
    BindParts(&mListStructure, &mListProvider);
}

bool QLRCompteAffairesListe::GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                                                  std::uint16_t& width, std::uint16_t& minimum,
                                                  std::uint16_t& maximum, StringPtr title, std::uint16_t& style,
                                                  std::int16_t& beforeColumn) {
    if (!QLRDataViewer::GetColumnDescription(column, show, visibleIfNew, width, minimum, maximum, title, style,
                                             beforeColumn))
        return false;
    using namespace qlr_align;
    ApplyListColumns({{1, 250}, {2, 120}, {kColorField, 80, kLeft}}, column, show, visibleIfNew, width, minimum,
                     maximum, style);
    HideFamilyOrderColumn(column, show, visibleIfNew);
    return true;
}

QLRDetailFilter* QLRCompteAffairesListe::NewDetailFilter(std::int32_t row) {
    const std::int16_t id = RowRecordID(row);
    return id == 0 ? nullptr : new QLRCompteAffaireDetailFilter(*GetCompte(), id);
}

QLRCompteTiersListe::QLRCompteTiersListe(QLRCompte* compte)
    : QLRUserListeParts_T(compte->GetTiersSet()),
      QLRCompteRecordListe(compte, false, kTiersOrder, kTiersSettings, kTiersHeader) {}

void QLRCompteTiersListe::SetData() {
    BindParts(&mListStructure, &mListProvider);
}

bool QLRCompteTiersListe::GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                                               std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum,
                                               StringPtr title, std::uint16_t& style, std::int16_t& beforeColumn) {
    if (!QLRDataViewer::GetColumnDescription(column, show, visibleIfNew, width, minimum, maximum, title, style,
                                             beforeColumn))
        return false;
    using namespace qlr_align;
    ApplyListColumns({{1, 250}, {43, 120}, {kColorField, 80, kLeft}}, column, show, visibleIfNew, width, minimum,
                     maximum, style);
    HideFamilyOrderColumn(column, show, visibleIfNew);
    return true;
}

QLRDetailFilter* QLRCompteTiersListe::NewDetailFilter(std::int32_t row) {
    const std::int16_t id = RowRecordID(row);
    return id == 0 ? nullptr : new QLRCompteTiersDetailFilter(*GetCompte(), id);
}

QLRCompteTauxTVAListe::QLRCompteTauxTVAListe(QLRCompte* compte)
    : QLRUserListeParts_T(compte->GetTauxTVASet()),
      QLRCompteRecordListe(compte, false, kTauxTVAOrder, kTauxTVASettings, kTauxTVAHeader) {}

void QLRCompteTauxTVAListe::SetData() {
    BindParts(&mListStructure, &mListProvider);
}

bool QLRCompteTauxTVAListe::GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                                                 std::uint16_t& width, std::uint16_t& minimum,
                                                 std::uint16_t& maximum, StringPtr title, std::uint16_t& style,
                                                 std::int16_t& beforeColumn) {
    if (!QLRDataViewer::GetColumnDescription(column, show, visibleIfNew, width, minimum, maximum, title, style,
                                             beforeColumn))
        return false;
    ApplyListColumns({{1, 250}}, column, show, visibleIfNew, width, minimum, maximum, style);
    HideFamilyOrderColumn(column, show, visibleIfNew);
    return true;
}

QLRDetailFilter* QLRCompteTauxTVAListe::NewDetailFilter(std::int32_t row) {
    const std::int16_t id = RowRecordID(row);
    return id == 0 ? nullptr : new QLRCompteTauxTVADetailFilter(*GetCompte(), id);
}
