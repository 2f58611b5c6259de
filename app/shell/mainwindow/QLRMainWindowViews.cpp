/*
 * Puts together the views around the main window's display: two sidebar trees, a strip of tabs and
 * a message bar. The trees and the strip do not switch displays themselves; they turn a click into
 * an id and pass it to the owning QLRMainWindow. In the strip, a click goes from the segmented
 * control to SegmentClicked, which finds the display id by position in mTabIds, while
 * SelectSegment goes the other way, from id to position. Labels and ids must therefore be added
 * together, through AddSegment. The message bar paints itself, and its button sends the command to
 * the handler given at construction.
 */
#include "app/shell/mainwindow/QLRMainWindowViews.h"

#include "app/shell/QLRTexts.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRMainWindowDisplay.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPView.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace {

// An icon list is read by position: entry n is the icon numbered n (unused numbers stay empty).
template <std::size_t Count>
std::array<CPHierarchicIconRecord, Count> IconList(std::initializer_list<std::pair<std::int32_t, const char*>> icons) {
    // The braces zero each record, so a number without an icon has an empty name and the copied
    // names end in a zero byte.
    std::array<CPHierarchicIconRecord, Count> list{};
    for (std::size_t i = 0; i < Count; ++i)
        list[i].number = static_cast<std::int32_t>(i + 1);
    // The number is used as an index without a check, so it must lie between 1 and Count. At most
    // size - 1 bytes are copied, which leaves the last zero in place and cuts a longer name.
    for (const auto& [number, name] : icons)
        std::strncpy(list[static_cast<std::size_t>(number - 1)].name, name, sizeof list[0].name - 1);
    return list;
}

// The numbers here must agree with the kIcon constants of QLRMainWindowDisplayView: kIconWeb is 3,
// so its file belongs to entry 3. Entries 19 and 27 share one file. A number above 28 needs a
// larger Count as well.
const auto kDisplayIcons = IconList<28>({
    {3, "displayView_web.png"},
    {4, "docView_groupe.png"},
    {6, "displayView_liste_op.png"},
    {7, "displayView_tresorerie.png"},
    {8, "displayView_releveInternet.png"},
    {9, "displayView_releves.png"},
    {16, "displayView_filtres.png"},
    {18, "displayView_notes.png"},
    {19, "displayView_detail.png"},
    {20, "displayView_portefeuille.png"},
    {21, "displayView_echeancier.png"},
    {22, "displayView_impression.png"},
    {25, "displayView_resources.png"},
    {27, "displayView_detail.png"},
    {28, "displayView_quobi.png"},
});

// Numbered as the kIcon constants of QLRMainWindowDocumentsView, with no gaps.
const auto kDocumentIcons = IconList<3>({
    {1, "docView_accueil.png"},
    {2, "docView_groupe.png"},
    {3, "docView_compte.png"},
});

// The small system font, as the lists draw.
constexpr std::int16_t kTreeFontSize = 11;
constexpr std::int16_t kTreeLineHeight = 18;
// Two less than the line height, so icons on neighbouring lines do not touch.
constexpr std::int16_t kTreeIconHeight = 16;
constexpr RGBColor kSidebarColor{0xEDED, 0xF0F0, 0xF4F4};

// Shared by both sidebar trees, so that a change of colour or size here reaches the two of them
// alike. It is called from their constructors, once the CPHierarchicView part exists.
void StyleSidebarTree(CPHierarchicView& tree, const char* title) {
    tree.SetBackgroundColor(kSidebarColor);
    tree.SetFontSize(kTreeFontSize);
    tree.SetLineHeight(kTreeLineHeight);
    tree.SetIconHeight(kTreeIconHeight);
    tree.SetTitle(MacRomanText(title).GetPtr(), 1);
}

// The id of the entry the reference names, when it can be chosen.
bool ChosenId(CPHierarchicView& tree, std::int64_t ref, std::int64_t& id) {
    // An unknown reference and an entry with id 0 both give false, and id is then left as the
    // caller set it.
    CPHierarchicViewItem item;
    if (!tree.GetItem(ref, item) || item.id == 0)
        return false;
    id = item.id;
    return true;
}

}  // namespace

// ---- QLRMainWindowDisplayView -------------------------------------------------------------------

QLRMainWindowDisplayView::QLRMainWindowDisplayView(QLRMainWindow* owner, CPPaneContainer* parent, std::uint32_t id,
                                                   std::int32_t left, std::int32_t top, std::int32_t width,
                                                   std::int32_t height, std::uint32_t resizeFlags)
    : CPHierarchicView(nullptr, parent, id, left, top, width, height, resizeFlags), mOwner(owner) {
    StyleSidebarTree(*this, "Affichages");
    SetIconList(kDisplayIcons.data(), static_cast<std::uint32_t>(kDisplayIcons.size()));
}

// The double-click flag and the modifiers are ignored, so each click on a selectable entry asks
// for its display.
void QLRMainWindowDisplayView::ItemClicked(std::int64_t ref, bool, std::uint16_t) {
    // Group entries only open and close.
    platform::HierarchicItem entry;
    // The entry is read through the controller because the selectable flag is needed as well as
    // the id. A missing controller, an unknown reference, an entry that is not selectable or an id
    // of 0 ends the click here.
    auto* controller = GetHierarchicController();
    if (controller == nullptr || !controller->GetItemForRef(ref, entry) || !entry.selectable || entry.id == 0)
        return;
    if (mOwner != nullptr)
        mOwner->ShowDisplay(static_cast<std::int16_t>(entry.id), false);
}

// ---- QLRMainWindowDocumentsView -----------------------------------------------------------------

QLRMainWindowDocumentsView::QLRMainWindowDocumentsView(QLRMainWindow* owner, CPPaneContainer* parent,
                                                       std::uint32_t id, std::int32_t left, std::int32_t top,
                                                       std::int32_t width, std::int32_t height,
                                                       std::uint32_t resizeFlags)
    : CPHierarchicView(nullptr, parent, id, left, top, width, height, resizeFlags), mOwner(owner) {
    StyleSidebarTree(*this, "Groupes & Comptes");
    SetIconList(kDocumentIcons.data(), static_cast<std::uint32_t>(kDocumentIcons.size()));
}

// Unlike the display tree, this one does not test a selectable flag: an id of 0 is what marks an
// entry that cannot be chosen.
void QLRMainWindowDocumentsView::ItemClicked(std::int64_t ref, bool, std::uint16_t) {
    std::int64_t id = 0;
    if (ChosenId(*this, ref, id) && mOwner != nullptr)
        mOwner->DocumentChosen(static_cast<std::int16_t>(id));
}

// ---- QLRMainWindowSegmentTopView ----------------------------------------------------------------

void QLRMainWindowSegmentTopViewBackGround::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) {
    // Only the size of the area is used; the images are placed from 0, 0. PaneRect takes its sides
    // in the order top, left, bottom, right.
    const std::int16_t height = static_cast<std::int16_t>(area.bottom - area.top);
    const std::int16_t width = static_cast<std::int16_t>(area.right - area.left);
    env->DrawImageFile(MacRomanText("topOfViewSegmentedControl_back.png").GetPtr(), PaneRect{0, 0, height, width});
    // The same image serves both ends and is drawn after the background so that it lies on top. At
    // a width of 800 the right one covers 798 to 800.
    const CPPString edge = MacRomanText("topOfViewSegmentedControl_left.png");
    env->DrawImageFile(edge.GetPtr(), PaneRect{0, 0, height, 2});
    env->DrawImageFile(edge.GetPtr(), PaneRect{0, static_cast<std::int16_t>(width - 2), height, width});
}

QLRMainWindowTopOfViewSegmentedControl::QLRMainWindowTopOfViewSegmentedControl(QLRMainWindowSegmentTopView* strip,
                                                                               CPPaneContainer* parent,
                                                                               std::uint32_t id, std::int32_t left,
                                                                               std::int32_t top, std::int32_t width,
                                                                               std::int32_t height)
    : CPSegmentedControl(nullptr, nullptr, nullptr, parent, id, left, top, width, height, 0, 1, 1), mStrip(strip) {}

// The base method is not called, so what a click does is decided by the strip alone.
void QLRMainWindowTopOfViewSegmentedControl::Clicked(std::int16_t segment) {
    if (mStrip != nullptr)
        mStrip->SegmentClicked(segment);
}

// Stores selectedId without selecting a tab, since there are none yet: the caller adds them with
// AddSegment and then calls SelectSegment. The content view is only remembered; the destructor
// does not delete it.
QLRMainWindowSegmentTopView::QLRMainWindowSegmentTopView(QLRMainWindow* owner, std::int16_t familyId,
                                                         std::int16_t selectedId, CPPaneContainer* parent,
                                                         std::uint32_t id, std::int32_t left, std::int32_t top,
                                                         std::int32_t width, std::uint32_t resizeFlags,
                                                         CPContainerView* content)
    : CPContainerView(nullptr, parent, id, left, top, width, kHeight, resizeFlags),
      mOwner(owner),
      mFamilyId(familyId),
      mSelectedId(selectedId),
      mContent(content) {
    mBackground = new QLRMainWindowSegmentTopViewBackGround(nullptr, this, 1, 0, 0, width, kHeight, pane_resize::kWidth);
    // The control is a child of the background, not of the strip, so it appears over the images.
    // Its starting width of 500 gives a left of 150 in a strip 800 wide; AddSegment centres it
    // again as the labels change that width.
    mControl = new QLRMainWindowTopOfViewSegmentedControl(this, mBackground, 2, (width - kControlWidth) / 2, 0,
                                                          kControlWidth, kHeight);
}

QLRMainWindowSegmentTopView::~QLRMainWindowSegmentTopView() {
    // The control goes first because the background is its parent.
    DeletePane(mControl);
    DeletePane(mBackground);
}

void QLRMainWindowSegmentTopView::AddSegment(ConstStringPtr label, std::int16_t displayId) {
    CPPString text = MacRomanText(" ");
    text.Append(label);
    text.Append(MacRomanText("  ").GetPtr());
    // The tabs take the width of their labels, whole, at the strip's height.
    mControl->AddLabelSegment(text.GetPtr(), 0, true);
    // Only the height is forced back to the strip's; the width passed is the one the control has
    // after the new label.
    mControl->ResizeTo(mControl->GetWidth(), kHeight, false);
    // Keeps segment n paired with mTabIds[n - 1]. SelectSegment and SegmentClicked both depend on
    // this, so a segment must not be added to the control by another route.
    mTabIds.push_back(displayId);
    CentreControl();
}

void QLRMainWindowSegmentTopView::SelectSegment(std::int16_t displayId) {
    // A display of the family without a tab keeps the tab selected before.
    const auto found = std::find(mTabIds.begin(), mTabIds.end(), displayId);
    if (found != mTabIds.end()) {
        mSelectedId = displayId;
        // Segments count from 1 and the vector from 0: with ids 5, 8 and 12, display 8 is found at
        // offset 1 and selects segment 2.
        mControl->SelectSegment(static_cast<std::int16_t>(found - mTabIds.begin() + 1));
    }
    CentreControl();
}

void QLRMainWindowSegmentTopView::SegmentClicked(std::int16_t index) {
    // Index 0, a negative index or one past the last tab is ignored, which keeps the lookup below
    // inside the vector.
    if (index < 1 || index > static_cast<std::int16_t>(mTabIds.size()) || mOwner == nullptr)
        return;
    // mSelectedId is not touched here; it changes when SelectSegment is called with the display's
    // id.
    mOwner->ShowDisplay(mTabIds[static_cast<std::size_t>(index - 1)], false);
}

// Moves the control sideways only: its top is read and given back unchanged, and the left that was
// read is dropped. A strip 800 wide with a control of 300 puts it at 250.
void QLRMainWindowSegmentTopView::CentreControl() {
    const std::int32_t width = GetWidth();
    std::int16_t top = 0;
    std::int16_t left = 0;
    mControl->GetPosition(left, top);
    mControl->MoveTo((width - mControl->GetWidth()) / 2, top, true);
}

void QLRMainWindowSegmentTopView::FrameChanged(std::int32_t width, std::int32_t height) {
    CPContainerView::FrameChanged(width, height);
    // mControl is null until the constructor has created it, so a frame change before then has
    // nothing to centre.
    if (mControl != nullptr)
        CentreControl();
}

// ---- QLRMainWindowMessageBar --------------------------------------------------------------------

namespace {

// Each component has 16 bits, so 0xFFFF is full intensity: a pale yellow fill, a darker line and
// nearly black text.
constexpr RGBColor kMessageBarColor{0xFFFF, 0xF5F5, 0xC8C8};
constexpr RGBColor kMessageBarLine{0xD0D0, 0xC0C0, 0x8080};
constexpr RGBColor kMessageTextColor{0x2020, 0x2020, 0x2020};
constexpr std::int32_t kBarButtonWidth = 110;
constexpr std::int32_t kBarMargin = 8;

}  // namespace

// A null text becomes an empty string, so Draw can use mText without a test.
QLRMainWindowMessageBar::QLRMainWindowMessageBar(CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                                                 std::int32_t top, std::int32_t width, std::int32_t height,
                                                 std::uint32_t resizeFlags, std::int16_t kind, ConstStringPtr text,
                                                 ConstStringPtr buttonTitle, CPCommandHandler* handler,
                                                 std::int32_t command)
    : CPView(nullptr, parent, id, left, top, width, height, resizeFlags),
      mKind(kind),
      mText(text != nullptr ? CPPString::FromPString(text) : CPPString()) {
    // The first byte of a Pascal string is its length, so a null or empty title means a bar
    // without a button, and mButton stays null. Otherwise, in a bar 600 wide, the button runs from
    // 482 to 592, inset by 1 at top and bottom.
    if (buttonTitle != nullptr && buttonTitle[0] != 0)
        mButton = new CPButton(handler, nullptr, command, nullptr, this, 1, width - kBarButtonWidth - kBarMargin, 1,
                               kBarButtonWidth, height - 2, pane_resize::kLeftMargin, 0, buttonTitle);
}

QLRMainWindowMessageBar::~QLRMainWindowMessageBar() {
    DeletePane(mButton);
}

// Paints from back to front: the fill, a line one point high along the bottom edge, then the text.
// Another order would let the fill cover the rest.
void QLRMainWindowMessageBar::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) {
    env->SetRGBColor(kMessageBarColor);
    env->FillRect(area);
    env->SetRGBColor(kMessageBarLine);
    env->FillRect(PaneRect{static_cast<std::int16_t>(area.bottom - 1), area.left, area.bottom, area.right});
    env->SetRGBColor(kMessageTextColor);
    env->SetTextAttributes(0, 12, 0, 0);
    // Where the text must end. For an area from 0 to 600 that is 474 with a button, 8 short of its
    // left edge, and 592 without one.
    const std::int16_t right =
        static_cast<std::int16_t>(area.right - (mButton != nullptr ? kBarButtonWidth + 2 * kBarMargin : kBarMargin));
    // The ellipsis is put into a copy, so mText stays whole for GetText and for a later draw at a
    // greater width.
    CPPString shown = mText;
    env->TruncateTextEllipsis(shown.GetPtr(), static_cast<std::int16_t>(right - area.left - kBarMargin), 0, true);
    env->DrawTextInRect(1, static_cast<std::int16_t>(area.left + kBarMargin), right, 3, area.top, area.bottom,
                        shown.GetPtr());
    env->PenNormal();
}
