/*
 * Connects the group's analysis lists and detail requests to the windows that show them. One
 * function registers the builder of the allocation list under its display number; the other turns
 * a request into the matching filter and hands it to the cell detail opener.
 */
#include "app/group/analyses/QLRUserAnalysisDisplays.h"

#include "app/account/analyses/QLRTableView.h"
#include "app/group/QLRRecordListDisplays.h"
#include "app/group/analyses/QLRUserAnalysisDetailFilters.h"
#include "app/group/analyses/QLRUserRecordListes.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"

namespace {

// The group's list of that kind, in a record list display through its own list view.
template <typename List, typename ListView>
void RegisterAnalysisList(QLRDisplayRegistry& registry, std::int16_t displayId) {
    // The lambda captures nothing: the list and view types come from the template arguments, and
    // the rest arrives with each call.
    registry.Register(displayId, [](QLRMainWindow& window, std::int16_t itemId, std::int16_t shownId,
                                    CPContainerView& container, const QLRDisplayDocument& document) {
        using namespace qlr_record_list_display;
        return BuildUserList<List>(window, itemId, shownId, container, document, MakeUserListView<ListView>);
    });
}

}  // namespace

void RegisterGroupAnalysisListDisplays(QLRDisplayRegistry& registry) {
    RegisterAnalysisList<QLRUserAffectationsListe, QLRUserAffectationsListView>(registry,
                                                                                qlr_group_display::kAffectations);
}

bool ShowUserAnalysisDetail(QLRUserPreferences& group, const QLRGroupDetailRequest& request) {
    // Only the three outstanding kinds use this account set. The cast keeps the low 8 bits, so an
    // option must stay within 0 to 255.
    const auto accounts = static_cast<std::uint8_t>(request.option);
    QLRDetailFilter* filter = nullptr;
    switch (request.kind) {
    // The factory turns the running balance on itself, so request.showBalance has no effect for
    // this kind.
    case QLRGroupDetailKind::kAffectation:
        filter = NewUserAffectationDetail(group, request.id);
        break;
    case QLRGroupDetailKind::kEncoursRecettes:
        filter = new QLRUserEncoursRecettesDetailFilter(group, accounts);
        break;
    case QLRGroupDetailKind::kEncoursDepenses:
        filter = new QLRUserEncoursDepensesDetailFilter(group, accounts);
        break;
    case QLRGroupDetailKind::kEncoursEpargne:
        filter = new QLRUserEncoursEpargneDetailFilter(group, accounts);
        break;
    case QLRGroupDetailKind::kCategorie:
        filter = new QLRUserCategorieDetailFilter(group, request.id);
        filter->SetShowBalance(request.showBalance);
        break;
    // Leaves before anything is created or opened, so the caller can offer the request elsewhere.
    default:
        return false;
    }
    // The filter is handed over here and not touched again.
    GetCellDetailOpener().OpenGroupCellDetail(group, filter);
    return true;
}
