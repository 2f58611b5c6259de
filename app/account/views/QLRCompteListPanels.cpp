/*
 * Draws the two sliding panels and the bottom bar around an operation list, and turns clicks on
 * them into menu choices. Amounts are read from the account or the list when drawing, converted to
 * the list's currency where needed and formatted by the list; the views keep none of them. The
 * current panel and the click mode are held by the list, so a choice is written there and read
 * back at the next draw. Each view registers with the list in its constructor and unregisters in
 * its destructor. Once ListGone has cleared mList, methods fall back to a default or do nothing,
 * so new code must test the pointer before using it.
 */
#include "app/account/views/QLRCompteListPanels.h"

#include "app/account/QLRCompteList.h"
#include "documents/account/QLRCompte.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/lists/CPClipboard.h"
#include "framework/views/CPMenu.h"
#include "model/records/AmountRecords.h"

#include <algorithm>

namespace {

// String list 375: the cells' labels; 403: the help texts.
constexpr std::int16_t kLabels = 375;
// Five panels of three cells take labels 14 to 28 in a row, which end just before kPanelPrevuLabel
// at 29.
constexpr std::int16_t kFirstSoldesLabel = 14;
constexpr std::int16_t kPanelPrevuLabel = 29;
constexpr std::int16_t kTotalLabel = 32;
constexpr std::int16_t kDepenseLabel = 8;
constexpr std::int16_t kRecetteLabel = 9;
constexpr std::int16_t kPanelHelp = 403;
constexpr std::int16_t kFirstSoldesHelp = 1;
constexpr std::int16_t kTotauxHelp = 32;
constexpr std::int16_t kClickMenuHelp = 36;
constexpr std::int16_t kAddedHelp = 37;
constexpr std::int16_t kSettledHelp = 38;
constexpr std::int16_t kSelectedHelp = 39;
constexpr std::int16_t kCountHelp = 40;
// Framework list 285: the count of lines.
constexpr std::int16_t kCountTexts = 285;

constexpr std::int16_t kPanelExpenseColor = 1;
constexpr std::int16_t kPanelIncomeColor = 2;
// First of three consecutive group colours, 3 to 5, for the planned, committed and reconciled
// cells; both panels add cell - 1 to it.
constexpr std::int16_t kPanelPrevuColor = 3;
constexpr std::int16_t kSlideSpeed = 30;

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kLabelGrey{0x4444, 0x4444, 0x4444};
constexpr RGBColor kBarFill{0xEEEE, 0xEEEE, 0xEEEE};
constexpr RGBColor kBarLine{0xB0B0, 0xB0B0, 0xB0B0};

// Coordinates are computed as int and brought to 16 bits here: 40000 becomes 32767 where a bare
// cast would wrap to a negative position.
std::int16_t Short(int value) {
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

// Colour by sign: income above zero, else expense.
std::int16_t SignColor(double amount) {
    // An amount of exactly zero takes the expense colour.
    return amount > 0 ? kPanelIncomeColor : kPanelExpenseColor;
}

// The text colour of a cell: the group's colour when the view draws in colour.
void UseColor(CPGraphicEnv* env, QLRCompteList* list, std::int16_t index) {
    RGBColor color = kBlack;
    if (env->IsColor() && list != nullptr)
        list->GetGroupColor(index, color);
    env->SetRGBColor(color);
}

// Pops the menu up over the pane with the item checked; the item chosen, 0 for none.
std::int16_t PopUpMenu(std::int16_t menuID, std::int16_t checked, CPPane* pane) {
    // A checked value below 1 leaves every item unmarked, which is how a panel without a menu item
    // is shown.
    CPMenu menu(menuID, 0);
    if (checked >= 1)
        menu.CheckItem(checked);
    std::int32_t tag = 0;
    std::int16_t subIndex = 0;
    return menu.DisplayPopUp(PanePoint{}, pane, nullptr, tag, subIndex);
}

}  // namespace

// ---- Both panels ----------------------------------------------------------------------------------

QLRCompteListPanelView::QLRCompteListPanelView(QLRCompte& compte, QLRCompteList& list, std::int16_t menuID,
                                               CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                                               std::int32_t left, std::int32_t top, std::int32_t width,
                                               std::int32_t height, std::uint32_t resizeFlags)
    : QLRSlidingPanels(window, parent, id, left, top, width, height, resizeFlags),
      mCompte(compte),
      mList(&list),
      mMenuID(menuID) {}

// The subclass supplies both ends: GetPanelItem gives the item to check and ChooseMenuItem acts on
// the one picked. A dismissed menu passes 0 on, so ChooseMenuItem must accept it.
bool QLRCompteListPanelView::ClickPanel(CPGraphicEnv*, std::int16_t panel, PanePoint, std::int16_t button,
                                        std::int16_t, std::uint16_t) {
    if (mList == nullptr || button < 1)
        return false;
    ChooseMenuItem(PopUpMenu(mMenuID, GetPanelItem(panel), this));
    return true;
}

// ---- Balances -----------------------------------------------------------------------------------

QLRCompteListSoldesView::QLRCompteListSoldesView(QLRCompte& compte, QLRCompteList& list, CPPaneContainer* window,
                                                 CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                                                 std::int32_t top, std::int32_t width, std::int32_t height,
                                                 std::uint32_t resizeFlags)
    : QLRCompteListPanelView(compte, list, kMenu, window, parent, id, left, top, width, height, resizeFlags) {
    list.SetSoldesView(this);
}

// The slot is cleared only if it still holds this view, so one that has since registered in its
// place stays. After ListGone there is no list left to ask.
QLRCompteListSoldesView::~QLRCompteListSoldesView() {
    if (mList != nullptr && mList->GetSoldesView() == this)
        mList->SetSoldesView(nullptr);
}

std::int16_t QLRCompteListSoldesView::GetCurrentPanel() {
    return mList != nullptr ? mList->GetSoldesPanel() : 1;
}

// The range test guards the table index. The preferences are copied, changed in one field and
// written back only when the mode differs, so settling on the panel already current does not call
// SetListPrefs.
void QLRCompteListSoldesView::SetCurrentPanel(std::int16_t panel) {
    if (mList == nullptr || panel < 1 || panel > GetPanelCount())
        return;
    QLRCompteListPrefs prefs = mList->GetListPrefs();
    prefs.soldesMode = QLRCompteList::kSoldesPanelItems[panel - 1];
    if (prefs.soldesMode != mList->GetListPrefs().soldesMode)
        mList->SetListPrefs(prefs);
}

// The account fills the amounts in its own currency, and the three fields the cells show are then
// converted one by one. Without a list they stay unconverted, which is why DrawPanel tests mList
// before calling. A panel outside 1 to 5 returns false with the amounts untouched.
bool QLRCompteListSoldesView::GetPanelAmounts(std::int16_t panel, MontantSet& amounts) {
    switch (panel) {
    case 1:
        mCompte.GetReport(amounts);
        break;
    case 2:
        mCompte.GetTotal(amounts);
        break;
    case 3:
        mCompte.GetTitresSoldes(amounts);
        break;
    case 4:
        mCompte.GetSoldes(amounts);
        break;
    case 5:
        mCompte.GetSoldesCumules(amounts);
        break;
    default:
        return false;
    }
    if (mList != nullptr) {
        amounts.prevu = mList->ConvertFromAccount(mCompte, amounts.prevu);
        amounts.engage = mList->ConvertFromAccount(mCompte, amounts.engage);
        amounts.pointe = mList->ConvertFromAccount(mCompte, amounts.pointe);
    }
    return true;
}

void QLRCompteListSoldesView::DrawPanel(CPGraphicEnv* env, std::int16_t panel, const Rect& rect) {
    MontantSet amounts;
    if (mList == nullptr || !GetPanelAmounts(panel, amounts))
        return;
    // The order must match both the labels and the colours, since the cell number indexes all
    // three.
    const double values[] = {amounts.prevu, amounts.engage, amounts.pointe};
    for (std::int16_t cell = 1; cell <= 3; ++cell) {
        const Rect frame = GetPanelRow(rect, cell);
        DrawCellFrame(env, frame);
        env->SetTextAttributes(0, 10, 0, 1);
        env->SetRGBColor(kLabelGrey);
        Str255 label;
        // Panel 4, cell 2 reads label 14 + 9 + 1 = 24.
        CPPString::FromStringList(kLabels, static_cast<std::int16_t>(kFirstSoldesLabel + (panel - 1) * 3 + cell - 1))
            .CopyTo(label);
        // The 16 points are the margins of 8 on either side of the cell.
        env->TruncateTextEllipsis(label, Short(frame.right - frame.left - 16), 0, true);
        env->DrawText(Short(frame.left + 8), Short(frame.top + 14), label);
        Str255 amount;
        mList->FormatAmount(values[cell - 1], amount);
        env->SetTextAttributes(0, 13, 1, 1);
        UseColor(env, mList, static_cast<std::int16_t>(kPanelPrevuColor + cell - 1));
        env->DrawTextRight(Short(frame.right - 8), Short(frame.bottom - 6), amount);
    }
}

// Returns 0 outside the panels, so the pop-up opens with nothing checked.
std::int16_t QLRCompteListSoldesView::GetPanelItem(std::int16_t panel) {
    return panel >= 1 && panel <= GetPanelCount() ? QLRCompteList::kSoldesPanelItems[panel - 1] : 0;
}

// The hide item is tested first, then the item is looked up in the same table GetPanelItem reads,
// so the two stay inverse of each other. An item found in neither place changes nothing. The
// preference is not written here but in SetCurrentPanel.
void QLRCompteListSoldesView::ChooseMenuItem(std::int16_t item) {
    if (mList == nullptr)
        return;
    if (item == QLRCompteList::kHideSoldesItem) {
        mList->ToggleSoldes();
        return;
    }
    for (std::int16_t panel = 1; panel <= GetPanelCount(); ++panel) {
        if (QLRCompteList::kSoldesPanelItems[panel - 1] == item)
            SlideToPanel(panel, kSlideSpeed);
    }
}

// Panels 1 to 5 read help texts 1 to 5; an empty text returns false so that no tip is claimed.
bool QLRCompteListSoldesView::GetPanelToolTip(std::int16_t panel, PanePoint, CPPString& text) {
    text = CPPString::FromStringList(kPanelHelp, static_cast<std::int16_t>(kFirstSoldesHelp + panel - 1));
    return text.Length() > 0;
}

// ---- Totals -------------------------------------------------------------------------------------

QLRCompteListTotauxView::QLRCompteListTotauxView(QLRCompte& compte, QLRCompteList& list, CPPaneContainer* window,
                                                 CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                                                 std::int32_t top, std::int32_t width, std::int32_t height,
                                                 std::uint32_t resizeFlags)
    : QLRCompteListPanelView(compte, list, kMenu, window, parent, id, left, top, width, height, resizeFlags) {
    list.SetTotauxView(this);
}

QLRCompteListTotauxView::~QLRCompteListTotauxView() {
    if (mList != nullptr && mList->GetTotauxView() == this)
        mList->SetTotauxView(nullptr);
}

// Any item other than 2, as well as a missing list, gives panel 1.
std::int16_t QLRCompteListTotauxView::GetCurrentPanel() {
    return mList != nullptr && mList->GetTotauxItem() == 2 ? 2 : 1;
}

void QLRCompteListTotauxView::SetCurrentPanel(std::int16_t panel) {
    if (mList == nullptr || panel < 1 || panel > GetPanelCount())
        return;
    QLRCompteListPrefs prefs = mList->GetListPrefs();
    // The panel number is stored as it is, because items 1 and 2 of the menu are the panel numbers
    // themselves; no table is needed as for the balances.
    prefs.showTotaux = static_cast<std::uint8_t>(panel);
    if (prefs.showTotaux != mList->GetListPrefs().showTotaux)
        mList->SetListPrefs(prefs);
}

// The cell is checked against CountCells before it indexes the arrays, whose sizes must therefore
// match it: four values for panel 1, three otherwise. Any panel but 1 is treated as the one by
// side. On false neither amount nor label is written.
bool QLRCompteListTotauxView::GetCellInfo(std::int16_t panel, std::int16_t cell, double& amount, StringPtr label) {
    if (mList == nullptr || cell < 1 || cell > CountCells(panel))
        return false;
    const ExtMontantSet& totals = mList->GetTotalCell();
    // The last cell of either panel keeps this label. On panel 1, cells 1 to 3 replace it with 29
    // to 31; on panel 2, cells 1 and 2 take 8 and 9.
    std::int16_t labelIndex = kTotalLabel;
    if (panel == 1) {
        const double values[] = {totals.TotalPrevu(), totals.TotalEngage(), totals.TotalPointe(), totals.GetTotal()};
        amount = values[cell - 1];
        if (cell < 4)
            labelIndex = static_cast<std::int16_t>(kPanelPrevuLabel + cell - 1);
    } else {
        const double values[] = {totals.depense.GetTotal(), totals.recette.GetTotal(), totals.GetTotal()};
        amount = values[cell - 1];
        if (cell < 3)
            labelIndex = cell == 1 ? kDepenseLabel : kRecetteLabel;
    }
    amount = mList->ConvertFromAccount(mCompte, amount);
    CPPString::FromStringList(kLabels, labelIndex).CopyTo(label);
    return true;
}

void QLRCompteListTotauxView::DrawPanel(CPGraphicEnv* env, std::int16_t panel, const Rect& rect) {
    const std::int16_t count = CountCells(panel);
    for (std::int16_t cell = 1; cell <= count; ++cell) {
        double amount = 0;
        Str255 label;
        // This also covers a missing list: GetCellInfo then fails for each cell, so mList is not
        // reached below.
        if (!GetCellInfo(panel, cell, amount, label))
            continue;
        const Rect frame = GetPanelRow(rect, cell, count);
        DrawCellFrame(env, frame);
        const bool total = cell == count;
        // Only the total is coloured by its sign. The other cells have a fixed colour by position:
        // 3 to 5 on panel 1, expense then income on panel 2.
        std::int16_t color = SignColor(amount);
        if (!total)
            color = panel == 1 ? static_cast<std::int16_t>(kPanelPrevuColor + cell - 1)
                               : (cell == 1 ? kPanelExpenseColor : kPanelIncomeColor);
        Str255 text;
        mList->FormatAmount(amount, text);
        env->SetTextAttributes(0, 12, total ? 1 : 0, 1);
        UseColor(env, mList, color);
        const auto baseline = Short(frame.top + 17);
        env->DrawTextRight(Short(frame.right - 8), baseline, text);
        // The amount is drawn whole and the label gets what remains. The 24 points are two margins
        // of 8 and a gap of 8, so a cell 150 wide with an amount of 60 leaves 66. The width must
        // be measured before the font changes to the label's smaller size.
        const int room = frame.right - frame.left - 24 - env->TextWidth(text);
        env->SetTextAttributes(0, 11, 0, 1);
        env->SetRGBColor(kLabelGrey);
        env->TruncateTextEllipsis(label, Short(std::max(0, room)), 0, true);
        env->DrawText(Short(frame.left + 8), baseline, label);
    }
}

// The 0 of a dismissed menu matches no branch, so nothing happens.
void QLRCompteListTotauxView::ChooseMenuItem(std::int16_t item) {
    if (mList == nullptr)
        return;
    if (item == kHideItem)
        mList->ToggleTotaux();
    else if (item == 1 || item == 2)
        SlideToPanel(item, kSlideSpeed);
}

bool QLRCompteListTotauxView::GetPanelToolTip(std::int16_t, PanePoint, CPPString& text) {
    text = CPPString::FromStringList(kPanelHelp, kTotauxHelp);
    return true;
}

// ---- The bottom bar -----------------------------------------------------------------------------

QLRCompteListBottomView::QLRCompteListBottomView(QLRCompte& compte, QLRCompteList& list, CPPaneContainer* window,
                                                 CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                                                 std::int32_t top, std::int32_t width, std::int32_t height,
                                                 std::uint32_t resizeFlags)
    : CPView(window, parent, id, left, top, width, height, resizeFlags), mCompte(compte), mList(&list) {
    list.SetBottomView(this);
}

QLRCompteListBottomView::~QLRCompteListBottomView() {
    if (mList != nullptr && mList->GetBottomView() == this)
        mList->SetBottomView(nullptr);
}

// Fills the framework's template with the number of operations and the number of selected lines.
// With three rows selected, one of them a group row, the second number is 2. The text is emptied
// first, so a caller gets a valid Pascal string even without a list.
void QLRCompteListBottomView::GetCountText(StringPtr text) {
    text[0] = 0;
    if (mList == nullptr)
        return;
    const std::int32_t count = mList->GetOperationCount();
    // A group row heads lines without being one.
    std::int32_t selected = 0;
    for (std::uint32_t row : mList->GetSelectedRows()) {
        ListDataItem item;
        mList->GetRows().GetItem(row, item);
        if (item.type != list_row_kind::kGroup)
            ++selected;
    }
    // Text 1 serves counts of 0 and 1, text 2 the others.
    CPPString::FromStringList(kCountTexts, count < 2 ? 1 : 2).CopyTo(text);
    Str255 number;
    NumToPString(count, number);
    // The first number must be inserted before the buffer is reused for the second.
    ReplaceParam(text, 1, number);
    NumToPString(selected, number);
    ReplaceParam(text, 2, number);
}

// The click mode decides the source. In kClickComptage the selected rows are summed afresh at each
// call, and rows for which GetRowAmount fails are skipped; those amounts are added without
// conversion, so they must already be in the list's currency. In the other modes the list's
// running total is converted from the account's.
double QLRCompteListBottomView::GetShownTotal() {
    if (mList == nullptr)
        return 0;
    if (mList->GetClickItem() != QLRCompteList::kClickComptage)
        return mList->ConvertFromAccount(mCompte, mList->GetReglementTotal().GetSolde());
    double total = 0;
    for (std::uint32_t row : mList->GetSelectedRows()) {
        double amount = 0;
        if (mList->GetRowAmount(row, amount))
            total += amount;
    }
    return total;
}

void QLRCompteListBottomView::GetTotalText(StringPtr text) {
    text[0] = 0;
    if (mList != nullptr)
        mList->FormatAmount(GetShownTotal(), text);
}

// Measured from the right edge, which keeps 110 points for the total: a bar 600 wide puts the
// pop-up from 350 to 490. At 200 wide the left edge stops at 0 and the right is 90. Draw, Click
// and GetHelpText share this rectangle, so its edges must be changed here alone.
Rect QLRCompteListBottomView::GetPopUpRect() {
    const std::int16_t width = GetWidth();
    return Rect{0, Short(std::max(0, width - 250)), GetHeight(), Short(width - 110)};
}

// The background and top line are painted even without a list, so the bar does not keep stale
// pixels.
void QLRCompteListBottomView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) {
    env->SetRGBColor(kBarFill);
    env->FillRect(area);
    env->SetRGBColor(kBarLine);
    env->MoveTo(area.left, area.top);
    env->LineTo(area.right, area.top);
    if (mList == nullptr)
        return;
    env->SetTextAttributes(0, 10, 0, 1);
    env->SetRGBColor(kBlack);
    const Rect popUp = GetPopUpRect();
    Str255 text;
    GetCountText(text);
    // Text starting at 6 with this width ends 6 points before the pop-up.
    env->TruncateTextEllipsis(text, Short(popUp.left - 12), 0, true);
    env->DrawText(6, 12, text);

    Str255 title = {0};
    CPMenu menu(kMenu, 0);
    // The title is read from the menu itself, so the ClickItem values must stay equal to the item
    // numbers of menu 48.
    menu.GetItemText(mList->GetClickItem(), title);
    env->DrawText(Short(popUp.left + 4), 12, title);
    env->DrawPopupArrow(Short(popUp.right - 12), 5, 8, 0);
    GetTotalText(text);
    env->SetTextAttributes(0, 10, 1, 1);
    env->DrawTextRight(Short(area.right - 8), 12, text);
}

// Only the horizontal position is tested: the left edge belongs to the pop-up, the right edge to
// the total. A click on the count or the total returns false.
bool QLRCompteListBottomView::Click(CPGraphicEnv*, PanePoint point, std::int16_t button, std::int16_t,
                                    std::uint16_t) {
    const Rect popUp = GetPopUpRect();
    if (mList == nullptr || button < 1 || point.h < popUp.left || point.h >= popUp.right)
        return false;
    ChooseMenuItem(PopUpMenu(kMenu, mList->GetClickItem(), this));
    return true;
}

void QLRCompteListBottomView::ChooseMenuItem(std::int16_t item) {
    if (mList == nullptr)
        return;
    // The modes are tested as a range, so their values must stay contiguous and clear of the reset
    // and copy items, 7 and 8.
    if (item >= QLRCompteList::kClickEdition && item <= QLRCompteList::kClickComptage) {
        mList->SetClickItem(static_cast<QLRCompteList::ClickItem>(item));
    } else if (item == kResetItem) {
        mList->ResetReglementTotal();
    } else if (item == kCopyItem) {
        Str255 text;
        GetTotalText(text);
        // The first byte of the Pascal string is its length, so the characters start at text + 1.
        CopyTextToClipboard(FourCC("TEXT"), text + 1, text[0]);
    }
    // Reached for any item, since a new mode or a reset changes the title or the total drawn.
    Invalidate();
}

// The bar has three zones, tested from the right. At 600 wide, 500 is over the total, whose help
// depends on the click mode, 400 is over the pop-up and 100 over the count. The area returned is
// the whole bar in each case.
bool QLRCompteListBottomView::GetHelpText(PanePoint point, CPPString& text, PaneRect& area) {
    if (mList == nullptr)
        return false;
    GetBounds(area);
    const Rect popUp = GetPopUpRect();
    std::int16_t help = kCountHelp;
    if (point.h >= popUp.right) {
        switch (mList->GetClickItem()) {
        case QLRCompteList::kClickComptage:
            help = kSelectedHelp;
            break;
        case QLRCompteList::kClickReglement:
        case QLRCompteList::kClickPointage:
            help = kSettledHelp;
            break;
        default:
            help = kAddedHelp;
            break;
        }
    } else if (point.h >= popUp.left) {
        help = kClickMenuHelp;
    }
    text = CPPString::FromStringList(kPanelHelp, help);
    return true;
}
