/*
 * Runs a dialog that shows one pane at a time and lets the user move between panes through a list.
 * Panes register from their constructors through AddPane, so the dialog must exist before them.
 * Run sorts them if asked, then calls ShowPane until no other pane is chosen. ShowPane opens a
 * pane, leaves the waiting to it, and learns from the item that ended it whether OK or a list row
 * was hit. ApplyChanges reaches the modified panes only after OK. List row r stands for pane
 * position r + 1.
 */
#include "framework/dialogs/CPPrefsDialog.h"

#include "framework/dialogs/CPDialogGroupItem.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPGraphicEnv.h"

#include "platform/views/DialogPort.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::int16_t kTitleItem = 5;
constexpr std::int16_t kListItem = 6;
constexpr std::int16_t kSeparatorItem = 7;
constexpr std::int16_t kOKItem = 1;
constexpr std::size_t kListNameLength = 31;

// The length byte goes along with the characters, so the target needs room for up to 256 bytes.
void CopyPString(ConstStringPtr from, StringPtr to) { std::memcpy(to, from, 1u + from[0]); }

}  // namespace

CPPrefsPane::CPPrefsPane(CPPrefsDialog* owner, std::int16_t number, ConstStringPtr listName, std::int16_t kind,
                         std::int16_t extra, ConstStringPtr title)
    : mOwner(owner), mNumber(number), mKind(kind), mExtra(extra) {
    SetListName(listName);
    CopyPString(title, mTitle);
    // Registered last, because AddPane reads the list name and kind back. A derived pane is not
    // yet constructed at this point, so an AddPane override must not count on its virtual methods.
    mOwner->AddPane(mNumber, this);
}

CPPrefsPane::CPPrefsPane(CPPrefsDialog* owner, std::int16_t list, std::int16_t index, std::int16_t kind,
                         std::int16_t extra, std::int16_t titleList, std::int16_t titleIndex)
    : mOwner(owner), mNumber(index), mKind(kind), mExtra(extra) {
    SetListName(CPPString::FromStringList(list, index));
    CPPString::FromStringList(titleList, titleIndex).CopyTo(mTitle);
    mOwner->AddPane(mNumber, this);
}

void CPPrefsPane::SetListName(ConstStringPtr name) {
    CopyPString(name, mListName);
    // Only the length byte is lowered: a name of 40 characters then reads as its first 31.
    mListName[0] = static_cast<unsigned char>(std::min<std::size_t>(mListName[0], kListNameLength));
}

// The owner's HandleAction decides when the pane is done. For the list that is only when another
// pane was chosen, so the list item comes back as a request to switch.
std::int16_t CPPrefsPane::Run(std::int16_t, bool) {
    std::int16_t item;
    do {
        item = mOwner->WaitForAction();
    } while (!mOwner->HandleAction(item));
    return item;
}

void CPPrefsPane::GetTitle(StringPtr title) const { CopyPString(mTitle, title); }

void CPPrefsPane::GetTitle(const CPPrefsPane* pane, StringPtr title) { CopyPString(pane->mListName, title); }

CPPrefsListItem::CPPrefsListItem(CPPrefsDialog* dialog) : CPDialogTextListItem(dialog, kListItem), mOwner(dialog) {
    SetAcceptsFocus(false);
    RefreshList();
}

void CPPrefsListItem::GetRowText(std::int32_t row, StringPtr text) {
    text[0] = 0;
    if (const CPPrefsPane* pane = mOwner->GetPane(row + 1)) CPPrefsPane::GetTitle(pane, text);
}

// Paints the background and the text itself, then calls CPDialogListItem::DrawRow, past the direct
// base class, with the highlight still to be dealt with.
void CPPrefsListItem::DrawRow(CPGraphicEnv& env, std::int32_t row, const Rect& rect, bool highlighted) {
    env.SetRGBColor(env.GetWhiteColor());
    env.FillRect(rect);
    env.SetRGBColor(RGBColor{0, 0, 0});
    env.SetTextAttributes(3, 10, 0, 1);
    Str255 text;
    GetRowText(row, text);
    env.DrawText(static_cast<std::int16_t>(rect.left + 3), static_cast<std::int16_t>(rect.top + 10), text);
    CPDialogListItem::DrawRow(env, row, rect, highlighted);
}

bool CPPrefsListItem::HandleListHit() {
    // Read before the mouse handling, as a zero-based row; the dialog counts panes from 1.
    const std::int32_t current = mOwner->GetCurrentPaneIndex() - 1;
    HandleMouseDown();
    std::int32_t selected = -1;
    if (!GetSelectedRow(selected)) {
        SelectRow(current);
        Beep();
        // Makes the comparison below give false, so a hit on no row leaves the pane running.
        selected = current;
    }
    return selected != current;
}

void CPPrefsListItem::Reload() {
    for (std::int32_t row = 0; row < CountRows(); ++row) {
        Str255 text;
        GetRowText(row, text);
        SetRowText(row, text);
    }
}

CPPrefsDialog::CPPrefsDialog(std::int32_t dialogID, ConstStringPtr title, std::int32_t, bool sorted)
    : CPDialog(dialogID, title, kOKItem, 2), mSorted(sorted), mItemCount(GetItemCount()) {
    // The list must be there before the first pane registers, since AddPane appends a row to it.
    mList = std::make_unique<CPPrefsListItem>(this);
    mTitle = std::make_unique<CPDialogStaticTextItem>(this, kTitleItem, true);
    mSeparator = std::make_unique<CPDialogLineItem>(this, kSeparatorItem, true);
}

CPPrefsDialog::~CPPrefsDialog() {
    mSeparator.reset();
    mTitle.reset();
    mList.reset();
}

std::int16_t CPPrefsDialog::WaitForAction() {
    // Done before every wait, so item 4 follows the pane's modified state after each action.
    // Between panes mCurrent is -1, GetPane gives null and the buttons are left alone.
    if (CPPrefsPane* pane = GetPane(mCurrent)) {
        EnableItem(3, pane->IsItem3Enabled());
        EnableItem(4, pane->IsItem4Enabled() && pane->IsModified());
    }
    return CPDialog::WaitForAction();
}

bool CPPrefsDialog::HandleAction(std::int16_t item) {
    if (item == kListItem) return mList->HandleListHit();
    return CPDialog::HandleAction(item);
}

void CPPrefsDialog::SetPaneTitle(ConstStringPtr text) { mTitle->SetText(text); }

void CPPrefsDialog::AddPane(std::int16_t number, CPPrefsPane* pane) {
    // The pane and its row are both appended, which keeps row and position in step until a sort.
    mPanes.AddItem(CPPrefsItem(number, pane));
    Str255 name;
    CPPrefsPane::GetTitle(pane, name);
    mList->AddRowText(name, false);
    PaneAdded(pane->GetKind());
}

CPPrefsPane* CPPrefsDialog::GetPane(std::int32_t position) const {
    if (position < 1 || static_cast<std::uint32_t>(position) > mPanes.GetCount()) return nullptr;
    CPPrefsItem item;
    mPanes.GetItem(static_cast<std::uint32_t>(position), item);
    return item.pane;
}

void CPPrefsDialog::Run(std::int16_t& number, bool flag) {
    // Sorting must precede the lookup below, as it changes positions. With "Zoom" as number 1 and
    // "Display" as number 2, added in that order, number 1 moves from position 1 to 2. The rows
    // hold copies of the names, hence the reload.
    if (mSorted) {
        mPanes.SortByTitle();
        mList->Reload();
    }
    std::int32_t position = static_cast<std::int32_t>(mPanes.FindItemNumber(number));
    SetItemRange(3, 9);
    Show();
    static const unsigned char kNoTitle[1] = {0};
    SetPaneTitle(kNoTitle);
    bool ok = false;
    if (mPanes.GetCount() >= 1) {
        try {
            // The caller's flag reaches only the first pane shown; later ones get false.
            bool first = true;
            while (ShowPane(position, first && flag, ok)) first = false;
            number = mPanes.GetItemNumber(position);
        } catch (...) {
            // The pane's failure ends the dialog; the number stays the caller's.
            Beep();
        }
    }
    if (!ok) return;
    for (std::uint32_t i = 1; i <= mPanes.GetCount(); ++i) {
        CPPrefsItem item;
        mPanes.GetItem(i, item);
        // Each pane has its own try, so one that fails costs a beep and the others are still
        // applied.
        try {
            if (item.pane->IsModified()) item.pane->ApplyChanges();
        } catch (...) {
            Beep();
        }
    }
}

bool CPPrefsDialog::ShowPane(std::int32_t& position, bool flag, bool& ok) {
    std::int32_t shown = position;
    // A position outside the list, such as the 0 of a number not found, shows the first pane.
    if (shown < 1 || static_cast<std::uint32_t>(shown) > mPanes.GetCount()) shown = 1;
    mList->SelectRow(shown - 1);
    CPPrefsPane* pane = GetPane(shown);
    // A pane that may not open ends the whole run, because false also means that no other pane was
    // chosen.
    if (pane == nullptr || !OpenPane(pane)) return false;
    // Set before the pane runs: WaitForAction and the list's hit handling both ask which pane is
    // current.
    mCurrent = static_cast<std::int16_t>(shown);
    Str255 title;
    pane->GetTitle(title);
    SetPaneTitle(title);
    std::int16_t item;
    try {
        item = pane->Run(mItemCount, flag);
    } catch (...) {
        mCurrent = -1;
        throw;
    }
    ok = item == kOKItem;
    std::int32_t row = -1;
    // With pane 2 showing, a click on the third row ends the pane with the list item and row 2;
    // position becomes 3 and true makes Run open that pane.
    const bool another = item == kListItem && mList->GetSelectedRow(row);
    if (another) position = row + 1;
    ClosePane(pane);
    mCurrent = -1;
    return another;
}
