#pragma once
// What is still outstanding in the group's business accounts: the receipts to come in (3086),
// the expenses to pay (3096), what the clients still owe (3033) and what is owed to the suppliers
// (3043). Each is its filter, the group's detail over it and the display at once: the detail
// fills the display under the notes and attachments pull-downs, the currency pop-up and the
// default columns, its totals in the window's bottom bar; its columns, lines and search come
// back with the display.

#include "app/business/thirdparties/QLRUserTiersDetailFilters.h"
#include "app/group/analyses/QLRUserAnalysisDetailFilters.h"
#include "app/group/displays/QLRMainWindowGroupeDetailDisplay.h"

#include <cstdint>

class QLRDisplayRegistry;

namespace qlr_groupe_encours {
// The accounts walked: those marked as professional.
constexpr std::uint8_t kProComptes = 12;
extern const QLRGroupeSearchKind kRecettes;
extern const QLRGroupeSearchKind kDepenses;
extern const QLRGroupeSearchKind kClients;
extern const QLRGroupeSearchKind kFournisseurs;
}  // namespace qlr_groupe_encours

// The filter first, so that it stands before the detail reads it, and goes after it.
template <typename Filter>
class QLRMainWindowGroupeEncoursDisplay_T : public Filter, public QLRMainWindowGroupeSearchDisplay {
public:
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

// 3086, 3096, 3033 and 3043 under their families' strips.
void RegisterGroupeEncoursDisplays(QLRDisplayRegistry& registry);
