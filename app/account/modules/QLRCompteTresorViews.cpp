/*
 * Builds, updates and takes down the panes of the forecast: a header on top, and below it a
 * divider whose first pane holds the rule, the scrolled curve and a filler, and whose second waits
 * collapsed for the simulation list. The views register themselves with the module in their
 * constructors and clear that pointer in their destructors, so the module must outlive them, and
 * DeleteTresorViews() finds them through it. Messages from the module make the header read its
 * figures again; drawing then works from the stored figures.
 */
#include "app/account/modules/QLRCompteTresorViews.h"

#include "app/account/modules/QLRCompteTresor.h"
#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteTotaux.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/views/CPWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

namespace resize = pane_resize;

// Ids repeat because they only tell apart panes with the same parent: 1 is the header in the host,
// the curve area in the divider, the rule in the curve area and the curve in the scroller.
constexpr std::uint32_t kHeaderID = 1;
constexpr std::uint32_t kDividerID = 2;
constexpr std::uint32_t kCurveAreaID = 1;
constexpr std::uint32_t kSimuAreaID = 2;
constexpr std::uint32_t kRuleID = 1;
constexpr std::uint32_t kScrollID = 2;
constexpr std::uint32_t kFillerID = 3;
constexpr std::uint32_t kCurveID = 1;
constexpr std::int16_t kScrollBarSize = 15;
constexpr std::int16_t kHeaderTexts = 364;
constexpr std::int16_t kSuffixTexts = 438;

}  // namespace

// ---- Shared helpers ----

void BuildTresorViews(QLRCompteTresor& module, CPPaneContainer& host) {
    // Parents are created before their children, since each constructor takes its parent. Most
    // results are dropped because the views register themselves with the module.
    QLRCompte& compte = module.GetCompte();
    PaneRect bounds;
    host.GetContentBounds(bounds);
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    new QLRCompteTresorHeaderView(compte, module, &host, kHeaderID, 0, 0, width);
    const std::int32_t areaHeight = height - QLRCompteTresorHeaderView::kHeight;
    auto* divider =
        new QLRCompteTresorViewDivider(module, &host, kDividerID, QLRCompteTresorHeaderView::kHeight, width, areaHeight);
    // The curve area starts with the full height and the simulation area with none, at the bottom
    // edge, which matches the collapsed state set below.
    auto* curveArea = new CPContainerView(nullptr, divider, kCurveAreaID, 0, 0, width, areaHeight, 0);
    auto* simuArea = new CPContainerView(nullptr, divider, kSimuAreaID, 0, areaHeight, width, 0, 0);
    // These two are plain containers that do not register themselves, so the module is handed them
    // explicitly; DeleteTresorViews() gets them back from it.
    module.AdoptPane(simuArea);
    module.AdoptPane(curveArea);
    // BuildSimulationList() later puts its list and strip in this pane, and does nothing while no
    // host is set.
    module.SetSimuHost(simuArea);
    divider->CollapsePane(2, false);
    const std::int32_t rule = QLRCompteTresorRuleView::kWidth;
    // The rule stops 15 short of the bottom and the filler takes up that corner, beside the
    // scroller, which runs the full height. With an area of 300, the rule covers 0 to 285 and the
    // filler 285 to 300.
    new QLRCompteTresorRuleView(compte, module, curveArea, kRuleID, 0, 0, areaHeight - kScrollBarSize);
    new QLRCompteTresorFillerView(module, curveArea, kFillerID, 0, areaHeight - kScrollBarSize, rule, kScrollBarSize);
    auto* scroller =
        new QLRCompteTresorScrollView(compte, module, curveArea, kScrollID, rule, 0, width - rule, areaHeight);
    // The curve is a child of the scroller, not of the area, and starts out at the scroller's
    // size.
    new QLRCompteTresorView(compte, module, scroller, kCurveID, width - rule, areaHeight);
}

void DeleteTresorViews(QLRCompteTresor& module) {
    const auto remove = [](CPPane* pane) {
        if (pane == nullptr)
            return;
        if (CPPaneContainer* parent = pane->GetParent())
            parent->RemovePane(pane);
        delete pane;
    };
    // Children go before their parents: the curve before its scroller, the contents of the areas
    // before the areas, and the areas before the divider. Getters may return null for views never
    // built, which the helper accepts.
    remove(module.GetView());
    remove(module.GetScrollView());
    remove(module.GetRuleView());
    remove(module.GetFillerView());
    remove(module.GetHeaderView());
    // Cleared before the area itself is deleted just below, so the module is not left with a
    // pointer to a dead host.
    module.SetSimuHost(nullptr);
    for (CPPane* pane : module.TakeAdoptedPanes())
        remove(pane);
    remove(module.GetDivider());
}

void TresorScaleChanged(QLRCompteTresor& module) {
    // The header is updated by a direct call, and may be absent; the other panes are then rescaled
    // together.
    if (QLRCompteTresorHeaderView* header = module.GetHeaderView())
        header->Update();
    TresorPanesRescaled(module);
}

void DrawTresorPage(QLRCompteTresor& module, CPGraphicEnv& env, const Rect& area, std::int16_t across,
                    std::int16_t down) {
    DrawTresorPanesPage(module, env, area, across, down);
}

// ---- Header ----

QLRCompteTresorHeaderView::QLRCompteTresorHeaderView(QLRCompte& compte, QLRCompteTresor& module,
                                                     CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                                                     std::int32_t top, std::int32_t width)
    : CPWindowHeaderView(nullptr, parent, id, left, top, width, kHeight, resize::kWidth),
      mCompte(compte),
      mModule(module) {
    mModule.SetHeaderView(this);
    // Period, cursor and devise changes arrive through this subscription and lead to Update().
    mModule.AddListener(this);
}

QLRCompteTresorHeaderView::~QLRCompteTresorHeaderView() {
    mModule.SetHeaderView(nullptr);
}

double QLRCompteTresorHeaderView::Converted(double amount) {
    const OSType own = mModule.GetDevise();
    // A module devise of 0 counts as the account's own, so the amount is returned unchanged, as it
    // is when both are the same.
    if (own == 0 || own == mCompte.GetDevise())
        return amount;
    return mModule.ConvertAmount(mCompte.GetDevise(), 0, amount, 0.0);
}

void QLRCompteTresorHeaderView::AmountText(double amount, StringPtr text) {
    // Amounts are converted before they are formatted. Both the standard figures and the simulated
    // balance pass through here, so they appear in the same devise.
    GroupAmountText(mCompte.GetGroupe(), Converted(amount), text);
}

void QLRCompteTresorHeaderView::Update() {
    CPDate cursor = 0;
    CPDate end = 0;
    // False means a single date and not a range; an end of 0 is then passed on to say so.
    const bool range = mModule.GetSelectedDates(cursor, end);
    // Without totals the earlier figures stay as they were, and the header is still redrawn.
    if (QLRCompteTotaux* totaux = mCompte.GetTotaux()) {
        mFigures = ReadTresorFigures(*totaux, cursor, range ? end : 0);
        // The simulated balance belongs to one date, so a range leaves the old value in place.
        // GetPieces() shows it only when the figures have no end date and the simulation is on.
        if (!range && mModule.GetShowSimulation())
            mSimulated = mModule.GetSimulatedCumul().GetBalanceAt(cursor);
    }
    Invalidate();
}

std::vector<QLRCompteTresorHeaderView::Piece> QLRCompteTresorHeaderView::GetPieces() {
    std::vector<Piece> pieces =
        TresorHeaderPieces(mFigures, [this](double amount, StringPtr text) { AmountText(amount, text); });
    // With no figures there is nothing to qualify, so neither the simulated balance nor the devise
    // is added.
    if (pieces.empty())
        return pieces;
    if (mFigures.end == 0 && mModule.GetShowSimulation()) {
        CPPString text = CPPString::FromStringList(kHeaderTexts, 5);
        Str255 value;
        AmountText(mSimulated, value);
        ReplaceParam(text, 1, value);
        pieces.push_back(Piece{text, 6});
    }
    const OSType own = mModule.GetDevise();
    // The same test as in Converted(), so the devise is named exactly when the amounts have been
    // converted to it.
    if (own != 0 && own != mCompte.GetDevise()) {
        CPPString suffix = CPPString::FromStringList(kSuffixTexts, 1);
        // Starts as an empty Pascal string, so that without a group the suffix is just its two
        // fixed texts joined.
        Str255 symbol = {0};
        if (QLRUserPreferences* group = mCompte.GetGroupe())
            group->GetDeviseSymbol(own, symbol);
        suffix.Append(symbol);
        suffix.Append(CPPString::FromStringList(kSuffixTexts, 2).GetPtr());
        pieces.push_back(Piece{suffix, 0});
    }
    return pieces;
}

void QLRCompteTresorHeaderView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) {
    // The base class draws first, so the text lands on top of its background.
    CPWindowHeaderView::Draw(env, area, update);
    if (env == nullptr)
        return;
    // The text starts 14 from the left and 23 from the top of the area. Pieces are put together at
    // each drawing, so amounts are converted and formatted then, from figures stored by Update().
    DrawTresorPieces(*env, mCompte.GetGroupe(), GetPieces(), static_cast<std::int16_t>(area.left + 14),
                     static_cast<std::int16_t>(area.top + 23), CanDrawRelief(env));
}

void QLRCompteTresorHeaderView::ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) {
    // A number has meaning only within its kind, so the two are tested together; other messages
    // cause no new reading of the totals.
    if ((kind == qlr_tresor_message::kKind &&
         (number == qlr_tresor_message::kPeriodChanged || number == qlr_tresor_message::kCursorMoved)) ||
        (kind == qlr_module_message::kKind && number == qlr_module_message::kDeviseChanged))
        Update();
}

// ---- Rule ----

QLRCompteTresorRuleView::QLRCompteTresorRuleView(QLRCompte&, QLRCompteTresor& module, CPPaneContainer* parent,
                                                 std::uint32_t id, std::int32_t left, std::int32_t top,
                                                 std::int32_t height)
    : QLRTresorRuleView(module, module, parent, id, left, top, height), mModule(module) {
    // The module is passed twice to the base class, filling both of its first two parameters; the
    // account parameter is not used.
    mModule.SetRuleView(this);
}

QLRCompteTresorRuleView::~QLRCompteTresorRuleView() {
    mModule.SetRuleView(nullptr);
}

// ---- Curve ----

QLRCompteTresorView::QLRCompteTresorView(QLRCompte&, QLRCompteTresor& module, CPPaneContainer* parent,
                                         std::uint32_t id, std::int32_t width, std::int32_t height)
    : QLRTresorCurveView(module, module, parent, id, width, height), mModule(module) {
    mModule.SetView(this);
}

QLRCompteTresorView::~QLRCompteTresorView() {
    mModule.SetView(nullptr);
}

// ---- Scroller, filler, divider ----

QLRCompteTresorScrollView::QLRCompteTresorScrollView(QLRCompte&, QLRCompteTresor& module, CPPaneContainer* parent,
                                                     std::uint32_t id, std::int32_t left, std::int32_t top,
                                                     std::int32_t width, std::int32_t height)
    : QLRTresorScrollView(module, parent, id, left, top, width, height), mModule(module) {
    mModule.SetScrollView(this);
}

QLRCompteTresorScrollView::~QLRCompteTresorScrollView() {
    mModule.SetScrollView(nullptr);
}

QLRCompteTresorFillerView::QLRCompteTresorFillerView(QLRCompteTresor& module, CPPaneContainer* parent,
                                                     std::uint32_t id, std::int32_t left, std::int32_t top,
                                                     std::int32_t width, std::int32_t height)
    : CPPlacardView(nullptr, parent, id, left, top, width, height, resize::kTopMargin), mModule(module) {
    // Only the top margin gives when the area is resized, so the filler keeps its size and stays
    // at the bottom: if the area grows from 300 to 400, it moves from 285 to 385.
    mModule.SetFillerView(this);
}

QLRCompteTresorFillerView::~QLRCompteTresorFillerView() {
    mModule.SetFillerView(nullptr);
}

QLRCompteTresorViewDivider::QLRCompteTresorViewDivider(QLRCompteTresor& module, CPPaneContainer* parent,
                                                       std::uint32_t id, std::int32_t top, std::int32_t width,
                                                       std::int32_t height)
    : CPOldSplitView(nullptr, parent, id, 0, top, width, height, resize::kWidth | resize::kHeight, 1),
      mModule(module) {
    // Registered as soon as it is built; BuildSimulationList() and RemoveSimulationList() open and
    // collapse the second pane through this pointer and check it for null.
    mModule.SetDivider(this);
}

QLRCompteTresorViewDivider::~QLRCompteTresorViewDivider() {
    mModule.SetDivider(nullptr);
}

std::int32_t QLRCompteTresorViewDivider::GetPaneMinimumSize(std::int16_t) {
    // Both panes share one minimum, whatever pane number is asked for. BuildSimulationList()
    // applies the same limit when it places the divider.
    return kLeastSize;
}
