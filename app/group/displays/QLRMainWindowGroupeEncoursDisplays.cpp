/*
 * Defines four displays of outstanding amounts by joining a filter to the shared search display,
 * and registers them. A single template does the joining; the displays differ only in their filter
 * class and in the QLRGroupeSearchKind constant given at registration. The filter decides which
 * lines count, and the search display reads through it to fill its list.
 */
#include "app/group/displays/QLRMainWindowGroupeEncoursDisplays.h"

#include "app/business/thirdparties/QLRUserTiersDetailFilters.h"
#include "app/group/analyses/QLRUserAnalysisDetailFilters.h"
#include "app/group/displays/QLRGroupDisplays.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"

namespace qlr_groupe_encours {

// Display id, split lines tested one by one, no criteria, the accounts opened.
const QLRGroupeSearchKind kRecettes{3086, true, nullptr, kProComptes};
const QLRGroupeSearchKind kDepenses{3096, true, nullptr, kProComptes};
// Unlike the two kinds above, clients and suppliers do not have their split lines tested one by
// one.
const QLRGroupeSearchKind kClients{3033, false, nullptr, kProComptes};
const QLRGroupeSearchKind kFournisseurs{3043, false, nullptr, kProComptes};

}  // namespace qlr_groupe_encours

// The filter first, so that it stands before the detail reads it, and goes after it.
template <typename Filter>
class QLRMainWindowGroupeEncoursDisplay_T : public Filter, public QLRMainWindowGroupeSearchDisplay {
public:
    // Bases are built in the order of the class declaration, not of this list, so swapping them
    // there would hand the search display a filter not yet built. The filter is given kProComptes,
    // the same value the four kinds carry, so both sides agree on the accounts.
    QLRMainWindowGroupeEncoursDisplay_T(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                        CPContainerView* container, QLRUserPreferences& group,
                                        const QLRGroupeSearchKind& kind)
        : Filter(group, qlr_groupe_encours::kProComptes),
          QLRMainWindowGroupeSearchDisplay(kind, owner, itemId, displayId, container, group, GetFilterPart(), false) {}

private:
    QLRDetailFilter* GetFilterPart() { return static_cast<Filter*>(this); }
};

using QLRMainWindowGroupeEncoursRecettesDisplay = QLRMainWindowGroupeEncoursDisplay_T<QLRUserEncoursRecettesDetailFilter>;
using QLRMainWindowGroupeEncoursDepensesDisplay = QLRMainWindowGroupeEncoursDisplay_T<QLRUserEncoursDepensesDetailFilter>;
using QLRMainWindowGroupeEncoursClientsDisplay = QLRMainWindowGroupeEncoursDisplay_T<QLRUserEncoursClientsDetailFilter>;
using QLRMainWindowGroupeEncoursFournisseursDisplay =
    QLRMainWindowGroupeEncoursDisplay_T<QLRUserEncoursFournisseursDetailFilter>;

void RegisterGroupeEncoursDisplays(QLRDisplayRegistry& registry) {
    using namespace qlr_groupe_encours;
    // Each id is written here and again as the first field of the kind, 3086 for kRecettes; change
    // both together.
    RegisterGroupMember<QLRMainWindowGroupeEncoursRecettesDisplay>(registry, 3086, 3086, kRecettes);
    RegisterGroupMember<QLRMainWindowGroupeEncoursDepensesDisplay>(registry, 3096, 3096, kDepenses);
    RegisterGroupMember<QLRMainWindowGroupeEncoursClientsDisplay>(registry, 3033, 3033, kClients);
    RegisterGroupMember<QLRMainWindowGroupeEncoursFournisseursDisplay>(registry, 3043, 3043, kFournisseurs);
}
