/*
 * Runs the search for a contact in an open address book: the criterion and the text typed become a
 * query, the entries found are copied into plain records, and the user picks one from a list that
 * shows it in full. The dialog's loop, its list item and its display item work on the same
 * contacts and the same shown contact, so a search has to refresh the items after it changes them.
 * The search and its message need no dialog; they are tied by the kind the search answers, which
 * selects the message's wording.
 */
#include "app/business/sales/QLRContactSearch.h"

#include "app/shell/QLRTexts.h"
#include "framework/dialogs/CPDialog.h"
#include "framework/dialogs/QLRCocoaDialogs.h"
#include "framework/dialogs/CPDialogPopUpItem.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "framework/foundation/text/CPPString.h"

#include <cstring>
#include <iterator>
#include <memory>

namespace {

constexpr std::int32_t kChooserDialogID = 1509;
constexpr std::int16_t kCriterionMenu = 69;
constexpr std::int16_t kFoundTexts = 615;
// Serves both as the limit given to a search and as the count from which the message changes its
// wording.
constexpr std::int64_t kContactSearchLimit = 50;

enum : std::int16_t { kChooserOK = 1, kCriterionItem = 3, kTextItem = 4, kSearchItem = 5, kListItem = 6, kShownItem = 7 };

struct SearchCriterion {
    OSType kind;
    OSType field;
};
// The order is that of the menu, whose values start at 1: value 3 reads the third row, first names
// among persons. Rows of kind kAll get no message.
constexpr SearchCriterion kCriteria[] = {
    {ab_code::kPersonOrCompanyFilter, ab_code::kCompanyName},
    {ab_code::kPerson, ab_code::kLastName},
    {ab_code::kPerson, ab_code::kFirstName},
    {ab_code::kAll, ab_code::kZip},
    {ab_code::kAll, ab_code::kCity},
    {ab_code::kCompany, ab_code::kSiren},
};

// A field that cannot be read gives an empty text, not a failure of the whole contact.
void ReadContactText(CPAddressBookEntry& entry, OSType field, unsigned char* to, int length) {
    Str255 text{};
    if (!entry.GetField(field, text))
        text[0] = 0;
    CopyPString(to, text, length);
}

void ReadContactAddressText(CPAddressBookAddress& address, OSType field, unsigned char* to, int length) {
    Str255 text{};
    if (!address.GetField(field, text))
        text[0] = 0;
    CopyPString(to, text, length);
}

// `index` counts from 1. On failure `contact` is left as it was; otherwise it is reset first, so
// nothing of an earlier contact stays in it.
bool ReadFoundContact(CPAddressBookSelection& found, std::int64_t index, QLRContactInfos& contact) {
    CPAddressBookRef ref = 0;
    std::unique_ptr<CPAddressBookEntry> entry;
    if (!found.GetAt(index, ref, &entry) || entry == nullptr)
        return false;
    contact = QLRContactInfos();
    FactureAddress& address = contact.address;
    ReadContactText(*entry, ab_code::kCompanyName, address.societe, 31);
    ReadContactText(*entry, ab_code::kFirstName, address.prenom, 31);
    ReadContactText(*entry, ab_code::kLastName, address.nom, 31);
    ReadContactText(*entry, ab_code::kSiren, contact.siren, 9);
    std::unique_ptr<CPAddressBookAddress> first;
    // Only the first address is taken. An entry without one is still a valid contact, with its
    // address fields empty.
    if (entry->CountAddresses() > 0 && entry->GetAddressAt(1, first) && first != nullptr) {
        ReadContactAddressText(*first, ab_code::kStreet, address.adresse1, 70);
        ReadContactAddressText(*first, ab_code::kStreet2, address.adresse2, 70);
        ReadContactAddressText(*first, ab_code::kAddressZip, address.cp, 8);
        ReadContactAddressText(*first, ab_code::kAddressCity, address.ville, 30);
        ReadContactAddressText(*first, ab_code::kCountry, address.pays, 30);
    }
    contact.kind = entry->GetKind() == ab_code::kCompany ? 2 : 1;
    contact.entry = static_cast<std::uint64_t>(ref);
    return true;
}

class ContactChooser : public CPDialog {
public:
    ContactChooser(ConstStringPtr title, CPAddressBook& book)
        : CPDialog(kChooserDialogID, title != nullptr && title[0] != 0 ? title : nullptr, kChooserOK, 2),
          mBook(book),
          mCriterion(this, kCriterionItem, kCriterionMenu, 1),
          mText(this, kTextItem, CPPString(), true),
          mList(this, kListItem, mContacts),
          mShownItem(this, kShownItem, &mShown, &mChosen) {
        if (title == nullptr || title[0] == 0) {
            // Without a title of the caller's, the definition's name without its group.
            const char* name = GetDialogDefinition(kChooserDialogID)->title;
            // The last colon counts: "A:B:C" gives "C", and a name without a colon is used whole.
            const char* colon = std::strrchr(name, ':');
            SetTitle(MacRomanText(colon != nullptr ? colon + 1 : name));
        }
    }

    // Loops until the user confirms a contact or another item ends the dialog; `entry` is written
    // only when the answer is true.
    bool Run(std::uint64_t& entry) {
        if (GetController() == nullptr)
            return false;
        Show();
        std::int32_t shownRow = -1;
        for (;;) {
            // While the list is empty the choice is not read again: the last search's result stays.
            if (!mContacts.empty()) {
                std::int32_t row = -1;
                const bool chosen = mList.GetSelectedRow(row) && row >= 0 &&
                                    static_cast<std::size_t>(row) < mContacts.size();
                // The display is redrawn only when a choice appears, disappears or moves to
                // another row, not at each pass of the loop.
                if (chosen != mChosen || (chosen && row != shownRow)) {
                    mChosen = chosen;
                    shownRow = chosen ? row : -1;
                    if (chosen)
                        mShown = mContacts[static_cast<std::size_t>(row)];
                    mShownItem.Refresh();
                }
            }
            EnableItem(kChooserOK, mChosen);
            const std::int16_t item = WaitForAction();
            switch (item) {
            case -1: break;
            case kChooserOK: {
                std::int32_t row = -1;
                // The row is read again and checked before it indexes the contacts; the sign is
                // tested before the cast, since -1 would become a huge unsigned value.
                if (mChosen && mList.GetSelectedRow(row) && row >= 0 &&
                    static_cast<std::size_t>(row) < mContacts.size() && ValidateAllItems()) {
                    entry = mContacts[static_cast<std::size_t>(row)].entry;
                    return true;
                }
                break;
            }
            case kTextItem: {
                Str255 text{};
                mText.GetText(text);
                EnableItem(kSearchItem, text[0] != 0);
                break;
            }
            case kSearchItem:
                Search();
                if (mContacts.empty()) {
                    // Nothing listed: no contact stays chosen.
                    mChosen = false;
                    shownRow = -1;
                    mShown = QLRContactInfos();
                    mShownItem.Refresh();
                }
                break;
            // The result is ignored so that a click in the list cannot end the dialog; the next
            // pass reads the selection.
            case kListItem: HandleAction(item); break;
            default:
                if (HandleAction(item))
                    return false;
                break;
            }
        }
    }

private:
    void Search() {
        Str255 text{};
        mText.GetText(text);
        const std::int16_t criterion = mCriterion.GetValue();
        mContacts.clear();
        const OSType kind = SearchAddressBookContacts(mBook, text, criterion, mContacts);
        // The list works on mContacts itself, so it is refreshed once the search has replaced the
        // contents.
        mList.RefreshContacts();
        mList.SetCriterion(criterion);
        mShownItem.SetCriterion(criterion);
        Str255 message{};
        MakeContactSearchMessage(kind, mContacts.size(), message);
        mShownItem.SetMessage(message);
        mText.SelectText();
    }

    // The contacts, the shown contact and the choice flag are declared before the items that
    // receive them, so they are built first and destroyed last.
    CPAddressBook& mBook;
    std::vector<QLRContactInfos> mContacts;
    QLRContactInfos mShown;
    bool mChosen = false;
    CPDialogPopUpItem mCriterion;
    CPDialogTextItem mText;
    QLRFindAddressListItem mList;
    QLRFindAddressDisplayItem mShownItem;
};

}  // namespace

OSType SearchAddressBookContacts(CPAddressBook& book, ConstStringPtr text, std::int16_t criterion,
                                 std::vector<QLRContactInfos>& contacts) {
    contacts.clear();
    std::unique_ptr<CPAddressBookSelection> found;
    OSType kind = ab_code::kAll;
    // An empty text ignores the criterion and passes 0 instead of the search limit.
    if (text[0] == 0) {
        if (!book.SelectEntries(ab_code::kAll, found, 0))
            found.reset();
    } else {
        if (criterion < 1 || criterion > static_cast<std::int16_t>(std::size(kCriteria)))
            return 0;
        const SearchCriterion& chosen = kCriteria[criterion - 1];
        kind = chosen.kind;
        if (!book.SearchEntries(chosen.kind, chosen.field, ab_code::kBeginsWith, text, found, kContactSearchLimit))
            found.reset();
    }
    // A search that fails leaves the list empty but still answers its kind, so the message reads
    // as for no contact found.
    if (found == nullptr)
        return kind;
    const std::int64_t count = found->Count();
    for (std::int64_t index = 1; index <= count; ++index) {
        QLRContactInfos contact;
        if (ReadFoundContact(*found, index, contact))
            contacts.push_back(contact);
    }
    return kind;
}

void MakeContactSearchMessage(OSType kind, std::size_t count, StringPtr message) {
    message[0] = 0;
    std::int16_t base = 0;
    if (kind == ab_code::kPerson)
        base = 1;
    else if (kind == ab_code::kCompany)
        base = 2;
    else if (kind == ab_code::kPersonOrCompanyFilter)
        base = 3;
    if (base == 0)
        return;
    // The texts run in rows of three, one text per kind: row 0 for a single contact, row 1 for
    // other counts, zero included, row 2 once the limit is reached. Seven companies give 2 + 3 *
    // 1, entry 5; fifty persons give 1 + 3 * 2, entry 7.
    const std::int16_t row = count == 1 ? 0 : count >= static_cast<std::size_t>(kContactSearchLimit) ? 2 : 1;
    CPPString text = CPPString::FromStringList(kFoundTexts, static_cast<std::int16_t>(base + 3 * row));
    Str255 number{};
    NumToPString(static_cast<std::int32_t>(count), number);
    ReplaceParam(text, 1, number);
    text.CopyTo(message);
}

bool ChooseAddressBookContact(ConstStringPtr title, CPAddressBook& book, std::uint64_t& entry) {
    ContactChooser chooser(title, book);
    return chooser.Run(entry);
}
