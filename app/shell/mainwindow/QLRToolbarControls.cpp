/*
 * Supplies toolbar controls for choosing a period length, showing a period's dates, picking a
 * currency and choosing the lines of a balance. The two segmented controls fill themselves from
 * constant tables, whose order fixes the segment numbers. The period text is rebuilt from its
 * stored dates whenever they are set. The currency menu mirrors the set of the group its source
 * names: it listens to both the group and the set, refills when the set changes, and lets go when
 * the group closes.
 */
#include "app/shell/mainwindow/QLRToolbarControls.h"

#include "app/shell/QLRTexts.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"

namespace {

constexpr std::uint8_t kOneSelected = 1;
constexpr std::uint8_t kPlainStyle = 0;

// When image is true, text is the name of an image file; otherwise it is the label itself.
struct Segment {
    const char* text;
    bool image;
    std::int32_t command;
};

// The order matters: SetMonths and Clicked use fixed numbers, with 1 for previous, 2 to 6 for the
// lengths, 7 for "..." and 8 for next. Inserting or moving an entry means changing those methods
// and kMonthsBySegment.
constexpr Segment kPeriodSegments[] = {
    {"vtb_nav_previous.png", true, QLRPeriodSegmentedControl::kPrevious},
    {"3", false, 9110},
    {"6", false, 9111},
    {"9", false, 9112},
    {"12", false, 9113},
    {"24", false, 9114},
    {"...", false, QLRPeriodSegmentedControl::kOther},
    {"vtb_nav_next.png", true, QLRPeriodSegmentedControl::kNext},
};

// Entry i belongs to segment i + 2, because the previous arrow takes segment 1 and segments count
// from 1.
constexpr std::int32_t kMonthsBySegment[] = {3, 6, 9, 12, 24};

// "?/•/√" in Mac Roman: the bullet and the square root.
constexpr const char* kBilanLines[] = {"N", "+/-", "?/\xA5/\xC3", "N/N-1", "N/N-2"};

}  // namespace

// ---- QLRPeriodSegmentedControl ------------------------------------------------------------------

QLRPeriodSegmentedControl::QLRPeriodSegmentedControl(CPCommandHandler* owner, CPBroadcaster* broadcaster,
                                                     CPPaneContainer* window, CPPaneContainer* parent,
                                                     std::uint32_t id, std::int32_t left, std::int32_t top,
                                                     std::int32_t width, std::int32_t height,
                                                     std::uint32_t resizeFlags)
    : CPSegmentedControl(owner, broadcaster, window, parent, id, left, top, width, height, resizeFlags, kOneSelected,
                         kPlainStyle) {
    for (const Segment& segment : kPeriodSegments) {
        const CPPString text = CPPString::FromCString(segment.text);
        if (segment.image)
            AddImageSegment(text.GetPtr(), segment.command, false);
        else
            AddLabelSegment(text.GetPtr(), segment.command, false);
    }
}

// A length without a segment of its own falls to 7, the "..." segment. So 9 months, at index 2,
// selects segment 4, and 18 months selects 7.
void QLRPeriodSegmentedControl::SetMonths(std::int32_t months) {
    std::int16_t segment = 7;
    for (std::int16_t i = 0; i < 5; ++i)
        if (kMonthsBySegment[i] == months)
            segment = static_cast<std::int16_t>(i + 2);
    // Kept so that Clicked can return to this segment after an arrow is pressed.
    mRemembered = segment;
    SelectSegment(segment);
}

void QLRPeriodSegmentedControl::Clicked(std::int16_t segment) {
    // The base handles the click before the selection is put back, since the arrow still has to
    // act as a segment. An mRemembered of 0 means that no length has been recorded, as SetMonths
    // stores 2 to 7.
    CPSegmentedControl::Clicked(segment);
    // Previous and next move the period; its length stays the one chosen.
    if ((segment == 1 || segment == 8) && mRemembered != 0)
        SelectSegment(mRemembered);
}

// ---- CPMainWindowPeriodStaticText ---------------------------------------------------------------

CPMainWindowPeriodStaticText::CPMainWindowPeriodStaticText(const CPPeriod& period, CPCommandHandler* owner,
                                                           CPPaneContainer* window, CPPaneContainer* parent,
                                                           std::uint32_t id, std::int32_t left, std::int32_t top,
                                                           std::int32_t width, std::int32_t height,
                                                           std::uint32_t resizeFlags, ConstStringPtr prefix)
    : CPStaticText(owner, nullptr, 0, window, parent, id, left, top, width, height, resizeFlags, nullptr),
      mPeriod(period.GetStartDate(), period.GetEndDate()),
      mPrefix(prefix != nullptr ? CPPString::FromPString(prefix) : CPPString()) {
    // The base was given no text, so this puts up the first one; it needs mPeriod and mPrefix,
    // which are already initialised here.
    UpdateText();
}

// Both dates are replaced before the text is rebuilt, so a mix of old and new dates is not shown.
void CPMainWindowPeriodStaticText::SetPeriod(const CPPeriod& period) {
    mPeriod.SetStartDate(period.GetStartDate());
    mPeriod.SetEndDate(period.GetEndDate());
    UpdateText();
}

void CPMainWindowPeriodStaticText::UpdateText() {
    CPPString text = MacRomanText("Période du ^1 au ^2");
    Str255 first;
    Str255 last;
    DateToPString(mPeriod.GetStartDate(), first);
    DateToPString(mPeriod.GetEndDate(), last);
    // ReplaceParam works directly in the buffer of text: ^1 stands for the start date and ^2 for
    // the end date.
    ReplaceParam(text.GetPtr(), 2, last);
    ReplaceParam(text.GetPtr(), 1, first);
    // The prefix comes first and the whole is held to 255, the most that the length byte of a
    // Pascal string can count.
    const CPPString shown = CPPString::ConcatTruncated(mPrefix.GetPtr(), text.GetPtr(), 255);
    SetText(shown.GetPtr(), false);
}

// ---- QLRDevisesPopUpButton ----------------------------------------------------------------------

QLRDevisesPopUpButton::QLRDevisesPopUpButton(QLRDevisesSource* source, CPCommandHandler* owner,
                                             CPBroadcaster* broadcaster, std::int32_t command,
                                             CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                                             std::int32_t left, std::int32_t top, std::int32_t width,
                                             std::int32_t height, std::uint32_t resizeFlags)
    : CPPopUpButton(owner, broadcaster, command, window, parent, id, left, top, width, height, resizeFlags),
      mSource(source) {
    // Also starts the listening, because FillDevises calls Follow with the source's group.
    FillDevises();
}

QLRDevisesPopUpButton::~QLRDevisesPopUpButton() {
    // Takes this button off both listener lists, which would otherwise keep a pointer to a deleted
    // object.
    Follow(nullptr);
}

// Moves the listening from one group and its currency set to another; null just stops it. Asking
// for the group already followed changes nothing, so repeated fills do not register the button
// twice.
void QLRDevisesPopUpButton::Follow(QLRUserPreferences* group) {
    if (group == mGroup)
        return;
    // The old set and group are still used here, so Follow has to be called while they exist. Both
    // are left before the members are overwritten, as their pointers are lost after that.
    if (mDevises != nullptr)
        mDevises->RemoveListener(this);
    if (mGroup != nullptr)
        mGroup->RemoveListener(this);
    mGroup = group;
    mDevises = group != nullptr ? group->GetDevisesSet() : nullptr;
    if (mGroup != nullptr)
        mGroup->AddListener(this);
    if (mDevises != nullptr)
        mDevises->AddListener(this);
}

// Can be called again at any time: it asks the source for its current group, clears the earlier
// entries so they are not doubled, and fills the menu anew. Without a source or a group the menu
// is left without currencies.
void QLRDevisesPopUpButton::FillDevises() {
    Follow(mSource != nullptr ? mSource->GetDevisesGroup() : nullptr);
    RemoveVariableItems();
    // Past this test mSource is not null either, because a null source gives a null group; the
    // call to GetDevise below relies on it.
    if (mGroup == nullptr)
        return;
    const std::int32_t count = mGroup->GetDevisesSet()->CountResources();
    // Positions start at 1 and items are appended in that order, so GetSelectedDevise can use the
    // menu's value as a position in the set.
    for (std::int32_t position = 1; position <= count; ++position) {
        const OSType code = mGroup->GetDeviseCodeAt(position);
        Str255 name;
        Str255 codeText;
        mGroup->GetDeviseMonnaieAt(position, name);
        QLRUserPreferences::GetDeviseCodeText(code, codeText);
        // Name first, then the code in brackets: "Euro" with the code text "EUR" reads "Euro
        // (EUR)".
        CPPString item = CPPString::FromPString(name);
        item.Append(MacRomanText(" (").GetPtr());
        item.Append(codeText);
        item.Append(MacRomanText(")").GetPtr());
        AppendItem(item.GetPtr(), true, false, false);
    }
    // An index of 0 or less selects nothing, so a currency absent from the group does not force a
    // choice.
    const std::int32_t current = mGroup->GetDeviseIndex(mSource->GetDevise());
    if (current > 0)
        SetValue(current);
}

// Gives 0 when no group is followed or no item is chosen, so callers must treat 0 as no currency.
OSType QLRDevisesPopUpButton::GetSelectedDevise() {
    const std::int32_t position = GetValue();
    return mGroup != nullptr && position > 0 ? mGroup->GetDeviseCodeAt(position) : 0;
}

void QLRDevisesPopUpButton::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                            void* parameter) {
    // Any message of this kind from the set causes a full refill, whatever its number, so adding,
    // removing and renaming need no separate handling.
    if (mDevises != nullptr && &broadcaster == mDevises && kind == cp_rsrc_message::kKind) {
        FillDevises();
        return;
    }
    // The cast compares the group through its CPBroadcaster base, the type in which the sender
    // arrives.
    if (mGroup != nullptr && &broadcaster == static_cast<CPBroadcaster*>(mGroup) &&
        kind == qlr_user_message::kKind && number == qlr_user_message::kClosing) {
        // Its sets go with it.
        Follow(nullptr);
        // The items name currencies of the group that is closing, so they go too. The menu stays
        // empty until FillDevises is called again.
        RemoveVariableItems();
        return;
    }
    CPPopUpButton::ListenToMessage(broadcaster, kind, number, parameter);
}

// ---- QLRBilanLinesSegmentedControl --------------------------------------------------------------

QLRBilanLinesSegmentedControl::QLRBilanLinesSegmentedControl(CPCommandHandler* owner, CPPaneContainer* window,
                                                             CPPaneContainer* parent, std::uint32_t id,
                                                             std::int32_t left, std::int32_t top, std::int32_t width,
                                                             std::int32_t height, std::uint32_t resizeFlags,
                                                             std::int16_t fontSize, std::uint8_t style)
    : CPSegmentedControl(owner, nullptr, window, parent, id, left, top, width, height, resizeFlags, kOneSelected,
                         style) {
    // Commands follow the order of the labels from kFirstCommand, so "N/N-1", the fourth, sends
    // kFirstCommand + 3. Reordering kBilanLines changes what each command means.
    for (std::int32_t i = 0; i < 5; ++i)
        AddLabelSegment(CPPString::FromCString(kBilanLines[i]).GetPtr(), kFirstCommand + i, false);
    // A size of 0 or less keeps the font the base class set up.
    if (fontSize > 0)
        SetFont(0, static_cast<std::uint32_t>(fontSize), false);
}
