/*
 * Creates, links and takes down the panes that show the group's cash flow. Each pane makes itself
 * known to the module in its constructor and puts null back in its destructor, so the module's
 * getters show which panes exist, and the deletion works from them. The information panel keeps
 * its own copy of the figures: messages from the module or a change of scale read them again, and
 * drawing works from that copy. The panes are built from the outside in and deleted from the
 * inside out.
 */
#include "app/group/analyses/views/QLRUserTresorViews.h"

#include "app/group/analyses/QLRUserTresor.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/views/CPView.h"


namespace {

// Ids number the panes inside one parent, so 1 comes back at each level: in the host, the divider,
// the curve's area and the scroller.
constexpr std::uint32_t kUserHeaderID = 1;
constexpr std::uint32_t kUserDividerID = 2;
constexpr std::uint32_t kUserCurveAreaID = 1;
constexpr std::uint32_t kUserLowerAreaID = 2;
constexpr std::uint32_t kUserRuleID = 1;
constexpr std::uint32_t kUserScrollID = 2;
constexpr std::uint32_t kUserCurveID = 1;

const unsigned char kPanelBack[] = "\x14slidingPanel_back.png";
const unsigned char kPanelFrame[] = "\x10slidingPanel.png";
const unsigned char kRuleBack[] = "\x1Apicture_treso_rule_bkg.png";

}  // namespace

// ---- Panel ----

QLRUserTresorHeaderView::QLRUserTresorHeaderView(QLRUserPreferences& group, QLRUserTresor& module,
                                                 CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                                                 std::int32_t top, std::int32_t width)
    : CPWindowHeaderView(nullptr, parent, id, left, top, width, kHeight, pane_resize::kWidth),
      mGroup(group),
      mModule(module) {
    mModule.SetHeaderView(this);
    mModule.AddListener(this);
}

QLRUserTresorHeaderView::~QLRUserTresorHeaderView() {
    mModule.SetHeaderView(nullptr);
}

void QLRUserTresorHeaderView::Update() {
    // The first date is used either way, as the cursor's day or as the start of a range. The
    // second goes on only for a range; otherwise 0 is passed in its place.
    CPDate from = 0;
    CPDate to = 0;
    const bool range = mModule.GetSelectedDates(from, to);
    // Without totals the figures read before stay in place, and the panel is still redrawn.
    if (QLRTotaux* totaux = mModule.TresorTotaux())
        mFigures = ReadTresorFigures(*totaux, from, range ? to : 0);
    Invalidate();
}

std::vector<TresorHeaderPiece> QLRUserTresorHeaderView::GetPieces() {
    // Amounts are converted as their text is made, not when the figures are read, so mFigures
    // holds them as the totals gave them.
    return TresorHeaderPieces(mFigures, [this](double amount, StringPtr text) {
        GroupAmountText(&mGroup, mModule.ConvertedAmount(amount), text);
    });
}

void QLRUserTresorHeaderView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) {
    if (env == nullptr)
        return;
    const Rect bounds{static_cast<std::int16_t>(area.top), static_cast<std::int16_t>(area.left),
                      static_cast<std::int16_t>(area.bottom), static_cast<std::int16_t>(area.right)};
    env->DrawImageFile(kPanelBack, bounds);
    // With an area 40 high starting at 0, the frame runs from 5 to 35 and the text is placed at
    // 25, 20 below the frame's top.
    const Rect inset{static_cast<std::int16_t>(bounds.top + 5), static_cast<std::int16_t>(bounds.left + 6),
                     static_cast<std::int16_t>(bounds.bottom - 5), static_cast<std::int16_t>(bounds.right - 6)};
    DrawNinePartImage(*env, kPanelFrame, inset, 8, 8);
    // A cursor of 0 means there is no day to describe: the back and the frame are drawn without
    // text.
    if (mFigures.cursor == 0)
        return;
    DrawTresorPieces(*env, &mGroup, GetPieces(), static_cast<std::int16_t>(inset.left + 8),
                     static_cast<std::int16_t>(inset.top + 20), CanDrawRelief(env));
}

void QLRUserTresorHeaderView::ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) {
    // A number has a meaning only together with its kind, so both are tested. Other messages cost
    // neither a reading nor a redraw.
    if ((kind == qlr_tresor_message::kKind &&
         (number == qlr_tresor_message::kPeriodChanged || number == qlr_tresor_message::kCursorMoved)) ||
        (kind == qlr_module_message::kKind && number == qlr_module_message::kDeviseChanged))
        Update();
}

// ---- Rule, scroller, curve, divider ----

QLRUserTresorRuleView::QLRUserTresorRuleView(QLRUserPreferences&, QLRUserTresor& module, CPPaneContainer* parent,
                                             std::uint32_t id, std::int32_t left, std::int32_t top,
                                             std::int32_t height, std::int16_t width)
    : QLRTresorRuleView(module, module, parent, id, left, top, height, width), mModule(module) {
    SetBackgroundImage(kRuleBack);
    mModule.SetRuleView(this);
}

QLRUserTresorRuleView::~QLRUserTresorRuleView() {
    mModule.SetRuleView(nullptr);
}

QLRUserTresorScrollView::QLRUserTresorScrollView(QLRUserTresor& module, CPPaneContainer* parent, std::uint32_t id,
                                                 std::int32_t left, std::int32_t top, std::int32_t width,
                                                 std::int32_t height)
    : QLRTresorScrollView(module, parent, id, left, top, width, height), mModule(module) {
    mModule.SetScrollView(this);
}

QLRUserTresorScrollView::~QLRUserTresorScrollView() {
    mModule.SetScrollView(nullptr);
}

QLRUserTresorView::QLRUserTresorView(QLRUserPreferences&, QLRUserTresor& module, CPPaneContainer* parent,
                                     std::uint32_t id, std::int32_t width, std::int32_t height)
    : QLRTresorCurveView(module, module, parent, id, width, height), mModule(module) {
    mModule.SetView(this);
}

QLRUserTresorView::~QLRUserTresorView() {
    mModule.SetView(nullptr);
}

QLRUserTresorViewDivider::QLRUserTresorViewDivider(QLRUserTresor& module, CPPaneContainer* parent,
                                                   std::uint32_t id, std::int32_t top, std::int32_t width,
                                                   std::int32_t height)
    : CPOldSplitView(nullptr, parent, id, 0, top, width, height, pane_resize::kWidth | pane_resize::kHeight, 1),
      mModule(module) {
    mModule.SetDivider(this);
}

QLRUserTresorViewDivider::~QLRUserTresorViewDivider() {
    mModule.SetDivider(nullptr);
}

// The pane number is ignored because both panes have the same least size.
std::int32_t QLRUserTresorViewDivider::GetPaneMinimumSize(std::int16_t) {
    return kLeastSize;
}

// ---- Layout ----

CPContainerView* BuildUserTresorViews(QLRUserTresor& module, CPPaneContainer& host) {
    QLRUserPreferences& group = module.GetUserPreferences();
    PaneRect bounds;
    host.GetContentBounds(bounds);
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    new QLRUserTresorHeaderView(group, module, &host, kUserHeaderID, 0, 0, width);
    // In a host of 600 by 400 the panel takes 40, which leaves 360 for the divider. The curve's
    // area gets all 360, and the lower one starts at 360 with no height.
    const std::int32_t areaHeight = height - QLRUserTresorHeaderView::kHeight;
    auto* divider =
        new QLRUserTresorViewDivider(module, &host, kUserDividerID, QLRUserTresorHeaderView::kHeight, width, areaHeight);
    auto* curveArea = new CPContainerView(nullptr, divider, kUserCurveAreaID, 0, 0, width, areaHeight, 0);
    auto* lowerArea = new CPContainerView(nullptr, divider, kUserLowerAreaID, 0, areaHeight, width, 0, 0);
    // The two containers have no setter of their own in the module as the other panes do. Adopting
    // them is what lets DeleteUserTresorViews find them again.
    module.AdoptPane(lowerArea);
    module.AdoptPane(curveArea);
    // Pane 2 is the lower area; it stays closed until the host has something to show there.
    divider->CollapsePane(2, false);
    // The scroller starts where the rule ends and loses that width. The rule itself is made with
    // its default width, the same kWidth, so the two must change together.
    const std::int32_t rule = QLRTresorRuleView::kWidth;
    new QLRUserTresorRuleView(group, module, curveArea, kUserRuleID, 0, 0, areaHeight);
    auto* scroller = new QLRUserTresorScrollView(module, curveArea, kUserScrollID, rule, 0, width - rule, areaHeight);
    new QLRUserTresorView(group, module, scroller, kUserCurveID, width - rule, areaHeight);
    // The host fills this pane but does not delete it: it is among the adopted ones.
    return lowerArea;
}

void DeleteUserTresorViews(QLRUserTresor& module) {
    // A pane leaves its parent before it is deleted, so the parent keeps no pointer to it. A null
    // pane, one never built or already gone, is passed over.
    const auto remove = [](CPPane* pane) {
        if (pane == nullptr)
            return;
        if (CPPaneContainer* parent = pane->GetParent())
            parent->RemovePane(pane);
        delete pane;
    };
    // Contents go before what contains them: the curve before its scroller, the scroller and the
    // rule before the curve's area, and both areas before the divider. Deleting a container first
    // could leave the later steps with panes already gone.
    remove(module.GetView());
    remove(module.GetScrollView());
    remove(module.GetRuleView());
    remove(module.GetHeaderView());
    for (CPPane* pane : module.TakeAdoptedPanes())
        remove(pane);
    remove(module.GetDivider());
}

void UserTresorScaleChanged(QLRUserTresor& module) {
    // The panel's listener does not react to a change of scale, so it is updated directly here.
    // There may be no panel.
    if (QLRUserTresorHeaderView* header = module.GetHeaderView())
        header->Update();
    TresorPanesRescaled(module);
}
