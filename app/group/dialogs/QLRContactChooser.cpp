/*
 * Draws the contacts of the chooser in two ways: as rows of a list and as one contact in full. In
 * both, the last search decides the order of the texts and which one is bold. The texts are put
 * together from the address by small helpers and cut to their column when drawn. Neither item owns
 * the contacts: the list refers to the dialog's vector and the display to its record and flag, so
 * after a change there the items have to be refreshed.
 */
#include "app/group/dialogs/QLRContactChooser.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "model/records/RecordConventions.h"

namespace {

constexpr std::int16_t kChooserFont = 3;
constexpr std::int16_t kChooserSize = 10;
constexpr std::int16_t kChooserBold = 1;
constexpr std::int16_t kLineStep = 13;

// A blank only between two texts, so that a missing one leaves no blank at an end.
CPPString Joined(ConstStringPtr first, const char* between, ConstStringPtr second) {
    // The first byte of a Pascal string is its length, so 0 there means an empty text. "75001" and
    // "Paris" give "75001 Paris"; an empty first text gives just "Paris".
    CPPString text = CPPString::FromPString(first);
    if (first[0] != 0 && second[0] != 0)
        text.Append(CPPString::FromCString(between));
    text.Append(second);
    return text;
}

// The first name then the last name, and the other way round.
CPPString FirstThenLast(const FactureAddress& address) {
    return Joined(address.prenom, " ", address.nom);
}
CPPString LastThenFirst(const FactureAddress& address) {
    return Joined(address.nom, " ", address.prenom);
}

// "Town (postcode)", and "postcode town".
CPPString TownThenPostcode(const FactureAddress& address) {
    CPPString text = CPPString::FromPString(address.ville);
    // The blank belongs to the town: "Paris (75001)", but "(75001)" when there is no town.
    text.Append(CPPString::FromCString(address.ville[0] != 0 ? " (" : "("));
    text.Append(address.cp);
    text.Append(CPPString::FromCString(")"));
    return text;
}
CPPString PostcodeThenTown(const FactureAddress& address) {
    return Joined(address.cp, " ", address.ville);
}

void DrawCut(CPGraphicEnv& env, ConstStringPtr text, std::int16_t x, std::int16_t y, std::int16_t width, bool bold) {
    // The cut is made in a copy, since it changes the text in place and the caller's text is part
    // of a record.
    Str255 cut{};
    CopyPString(cut, text, 255);
    // The style is set before the cut because bold letters are wider; measured in another style,
    // the text could run past its column.
    env.SetTextStyle(bold ? kChooserBold : 0);
    env.TruncateTextEllipsis(cut, width, 0, true);
    env.DrawText(x, y, cut);
}

}  // namespace

QLRContactInfos::QLRContactInfos() {
    ClearRecord(*this);
}

// ---- The contacts found ---------------------------------------------------------------------------

QLRFindAddressListItem::QLRFindAddressListItem(CPDialog* owner, std::int16_t index,
                                               const std::vector<QLRContactInfos>& contacts)
    : CPDialogListItem(owner, index), mContacts(contacts) {
    RefreshContacts();
}

void QLRFindAddressListItem::RefreshContacts() {
    // A row's number is the contact's index in the vector, so the rows are made again from nothing
    // to match its size.
    DeleteAllRows();
    if (!mContacts.empty())
        AddRows(static_cast<std::int32_t>(mContacts.size()));
    RefreshList();
}

// Only the layout of the rows changes, not their number, so a redraw is enough.
void QLRFindAddressListItem::SetCriterion(std::int16_t criterion) {
    mCriterion = criterion;
    Refresh();
}

void QLRFindAddressListItem::DrawRow(CPGraphicEnv& env, std::int32_t row, const Rect& rect, bool highlighted) {
    // The vector belongs to the dialog and may have become shorter since the rows were made; a row
    // without a contact is left undrawn.
    if (row < 0 || static_cast<std::size_t>(row) >= mContacts.size())
        return;
    const FactureAddress& address = mContacts[static_cast<std::size_t>(row)].address;
    env.PenNormal();
    env.SetRGBColor(graphic_colors::kWhite);
    env.FillRect(rect);
    env.SetRGBColor(graphic_colors::kBlack);
    env.SetTextFont(kChooserFont);
    env.SetTextSize(kChooserSize);
    struct Column {
        CPPString text;
        bool bold;
    };
    const CPPString company = CPPString::FromPString(address.societe);
    const CPPString town = CPPString::FromPString(address.ville);
    Column columns[3];
    // The columns start 5, 185 and 365 points from the row's left. The last one is 150 wide, so it
    // ends at 515; after a search by name it holds only the town and 125 is enough.
    std::int16_t lastWidth = 150;
    switch (static_cast<QLRContactCriterion>(mCriterion)) {
    case QLRContactCriterion::kLastName:
        columns[0] = {LastThenFirst(address), true};
        columns[1] = {company, false};
        columns[2] = {town, false};
        lastWidth = 125;
        break;
    case QLRContactCriterion::kFirstName:
        columns[0] = {FirstThenLast(address), true};
        columns[1] = {company, false};
        columns[2] = {town, false};
        lastWidth = 125;
        break;
    // The searched part comes first in its column: "75001 Paris" for a postcode, "Paris (75001)"
    // for a town.
    case QLRContactCriterion::kPostcode:
        columns[0] = {company, false};
        columns[1] = {FirstThenLast(address), false};
        columns[2] = {PostcodeThenTown(address), true};
        break;
    case QLRContactCriterion::kTown:
        columns[0] = {company, false};
        columns[1] = {FirstThenLast(address), false};
        columns[2] = {TownThenPostcode(address), true};
        break;
    // The company search comes here, and so does the SIREN, which has no column of its own, and
    // any other value.
    default:
        columns[0] = {company, true};
        columns[1] = {FirstThenLast(address), false};
        columns[2] = {TownThenPostcode(address), false};
        break;
    }
    const auto y = static_cast<std::int16_t>(rect.top + 10);
    const std::int16_t widths[3] = {180, 180, lastWidth};
    for (int n = 0; n < 3; ++n)
        DrawCut(env, columns[n].text, static_cast<std::int16_t>(rect.left + 5 + 180 * n), y, widths[n],
                columns[n].bold);
    // The text style stays set in the environment, so it is put back to plain for whatever is
    // drawn next.
    env.SetTextStyle(0);
    // The highlight goes over the finished row; done earlier, the white fill would cover it.
    if (highlighted)
        HighlightRow(env, rect);
    env.PenNormal();
}

// ---- The chosen contact ---------------------------------------------------------------------------

QLRFindAddressDisplayItem::QLRFindAddressDisplayItem(CPDialog* owner, std::int16_t index,
                                                     const QLRContactInfos* shown, const bool* chosen)
    : CPDialogCustomItem(owner, index), mShown(shown), mChosen(chosen) {}

void QLRFindAddressDisplayItem::SetMessage(ConstStringPtr text) {
    // The message is copied, so the caller's text need not last.
    CopyPString(mMessage, text, 255);
    Refresh();
}

void QLRFindAddressDisplayItem::SetCriterion(std::int16_t criterion) {
    mCriterion = criterion;
    Refresh();
}

void QLRFindAddressDisplayItem::Draw(CPGraphicEnv* env, const Rect&) {
    Rect local;
    GetLocalRect(local);
    // The frame's right and bottom lines inside the item.
    Rect frame = local;
    frame.right = static_cast<std::int16_t>(frame.right - 1);
    frame.bottom = static_cast<std::int16_t>(frame.bottom - 1);
    env->DrawSunkenFrame(frame, true);
    env->SetRGBColor(graphic_colors::kBlack);
    env->SetTextFont(kChooserFont);
    env->SetTextSize(kChooserSize);
    const auto left = static_cast<std::int16_t>(local.left + 5);
    const auto first = static_cast<std::int16_t>(local.top + 14);
    // The flag is read at each drawing and must never be null, whereas the record may be. The
    // message has a margin of 5 points on both sides.
    if (!*mChosen || mShown == nullptr) {
        DrawCut(*env, mMessage, left, first, static_cast<std::int16_t>(local.right - local.left - 10), true);
        env->SetTextStyle(0);
        return;
    }
    const QLRContactInfos& contact = *mShown;
    const FactureAddress& address = contact.address;
    const auto criterion = static_cast<QLRContactCriterion>(mCriterion);
    // After a search by name, the person comes first, then the company and the SIREN. After the
    // others the company leads, the name follows and the SIREN is not shown.
    if (criterion == QLRContactCriterion::kLastName || criterion == QLRContactCriterion::kFirstName) {
        const CPPString name =
            criterion == QLRContactCriterion::kLastName ? LastThenFirst(address) : FirstThenLast(address);
        std::int16_t y = first;
        // Without a name the company moves up to the first line. With the item's top at 0 the
        // lines are at 14, 27 and 40; without a name, the company is at 14 and the SIREN at 27.
        if (name.Length() != 0) {
            DrawCut(*env, name, left, y, 180, true);
            y = static_cast<std::int16_t>(y + kLineStep);
        }
        DrawCut(*env, address.societe, left, y, 180, false);
        if (contact.siren[0] != 0)
            DrawCut(*env, contact.siren, left, static_cast<std::int16_t>(y + kLineStep), 180, false);
    } else {
        // The company keeps the first line even when it is empty, so the name stays on the second.
        DrawCut(*env, address.societe, left, first, 180, true);
        const CPPString name = LastThenFirst(address);
        if (name.Length() != 0)
            DrawCut(*env, name, left, static_cast<std::int16_t>(first + kLineStep), 180, false);
    }
    // Postcode, town and country on one line, with a blank only between parts that exist: without
    // a town, "75001 France".
    CPPString place;
    for (ConstStringPtr part : {static_cast<ConstStringPtr>(address.cp), static_cast<ConstStringPtr>(address.ville),
                                static_cast<ConstStringPtr>(address.pays)}) {
        if (part[0] == 0)
            continue;
        if (place.Length() != 0)
            place.Append(CPPString::FromCString(" "));
        place.Append(part);
    }
    // The address column begins where the left one ends, 5 points of margin plus 180 of text, and
    // takes the rest of the item's width.
    const auto right = static_cast<std::int16_t>(local.left + 185);
    const auto width = static_cast<std::int16_t>(local.right - local.left - 185);
    std::int16_t y = first;
    for (ConstStringPtr line : {static_cast<ConstStringPtr>(address.adresse1),
                                static_cast<ConstStringPtr>(address.adresse2), static_cast<ConstStringPtr>(place)}) {
        // An empty line takes no room: without a second address line, the town follows right under
        // the first.
        if (line[0] == 0)
            continue;
        DrawCut(*env, line, right, y, width, false);
        y = static_cast<std::int16_t>(y + kLineStep);
    }
    env->SetTextStyle(0);
}
