/*
 * Gathers the operations and balance crossings of a group's accounts into one sorted list, which
 * is titled, printed and written to a calendar. AddCompteItems brings in one account's items, from
 * the open account or from the copy stored in the group, and InsertItems merges them into mItems,
 * which stays in CompareItems order. mInfos remembers which accounts were loaded and which have
 * changed since. Messages from an account only mark it stale, and its rows stay as they were until
 * RefreshStaleComptes replaces them. The calendar is rewritten from mItems on command, and when
 * the module is destroyed if the group's preference asks for it.
 */
#include "app/group/analyses/QLRUserEcheancier.h"

#include "app/group/analyses/views/QLRUserEcheancierView.h"
#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteMessages.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPCalendar.h"
#include "framework/views/CPWindow.h"
#include "model/context/QLRCalendarMaker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr std::int16_t kEcheancierTitles = 360;
constexpr std::int16_t kEcheancierTitle = 16;
constexpr char kCalendarTag[] = "X-QLRID";
// The one layout ReadStoredEcheancier accepts; a resource with another version counts as
// unreadable.
constexpr std::uint32_t kStoredVersion = 1;
constexpr unsigned char kReturn = 13;

// The text is a Pascal string, length byte first, so the C string is converted before joining. The
// joined copy is built apart and then written back over the caller's buffer.
void AppendText(StringPtr text, const char* part) {
    CPPString joined = CPPString::Concat(text, CPPString::FromCString(part).GetPtr());
    joined.CopyTo(text);
}

void AppendPText(StringPtr text, ConstStringPtr part) {
    CPPString joined = CPPString::Concat(text, part);
    joined.CopyTo(text);
}

void AppendReturn(StringPtr text) {
    // A Pascal string by hand: length 1, then the return character.
    const unsigned char line[2] = {1, kReturn};
    AppendPText(text, line);
}

// Status 0 is an operation still planned, while GetItemText words status 1 as a committed one.
// Crossings are excluded because their status means something else.
bool IsPlanned(const QLRUserEcheancierItem& item) {
    return item.type == qlr_echeancier::kOperation && item.status == 0;
}

bool IsPastPlanned(const QLRUserEcheancierItem& item, CPDate today) {
    // Strictly before today: a planned operation dated today is not yet past.
    return IsPlanned(item) && CompareCPDates(item.date, today, false) < 0;
}

}  // namespace

// The group's name is taken from its file's name.
void GetUserGroupName(QLRUserPreferences& group, StringPtr name) {
    CPFileSpec file;
    group.GetFileSpec(file);
    GetFileSpecName(file, false).CopyTo(name);
}

// Reads one account's items from a resource holding a header, a count and then the items. True
// means the stored copy can be relied on, even when it yields no items; false leaves the list
// empty, so that AddCompteItems can turn to the account itself.
bool ReadStoredEcheancier(CPResourceSet& set, std::int16_t compteID, CPArray_T<QLRUserEcheancierItem>& items) {
    items.RemoveAll();
    try {
        if (compteID == 0 || !set.Exists(compteID))
            return false;
        const std::uint32_t size = set.GetResourceSize(compteID);
        if (size < sizeof(QLRUserEcheancierHeader))
            return false;
        std::vector<std::uint8_t> bytes(size);
        CPDataEncoding encoding;
        const std::uint32_t read = set.ReadResource(compteID, encoding, bytes.data(), size);
        // The read may give fewer bytes than the size announced, so the header is checked again,
        // and everything after it is measured from what was read.
        if (read < sizeof(QLRUserEcheancierHeader))
            return false;
        QLRUserEcheancierHeader header;
        // Copied out rather than read in place, since the byte buffer promises no alignment for
        // the structure.
        std::memcpy(static_cast<void*>(&header), bytes.data(), sizeof header);
        QLRUserEcheancierHeader::ConvertFromStorage(header, encoding);
        // Tested only after the conversion, as the stored number may be in the other byte order.
        if (header.version != kStoredVersion)
            return false;
        const std::uint32_t length = read - static_cast<std::uint32_t>(sizeof header);
        const std::uint8_t* rest = bytes.data() + sizeof header;
        // The remainder of the length by this size tells the count's width. Three items after a
        // 4-byte count leave a remainder of 4; after a 2-byte count they leave 2.
        constexpr std::uint32_t kItemSize = sizeof(QLRUserEcheancierItem);
        // The count's width as the sets read it: 4 bytes when the length says so, else 2.
        const std::uint32_t width = length % kItemSize == 4 ? 4 : 2;
        // A valid header with no room for a count is an account with nothing scheduled: true, so
        // its file is not opened for nothing.
        if (length < width)
            return true;
        std::uint32_t count = 0;
        if (width == 2) {
            std::uint16_t word = 0;
            std::memcpy(&word, rest, 2);
            // Swapped, 0x0300 becomes 3. The cast drops the high bits that the shift leaves in the
            // promoted integer.
            count = CPDataEncoding::SwapsIntegers(encoding) ? static_cast<std::uint16_t>((word >> 8) | (word << 8)) : word;
        } else {
            std::memcpy(&count, rest, 4);
            if (CPDataEncoding::SwapsIntegers(encoding))
                count = ((count & 0xFF) << 24) | ((count & 0xFF00) << 8) | ((count >> 8) & 0xFF00) | (count >> 24);
        }
        // A damaged count: only the whole items the bytes hold.
        count = std::min(count, (length - width) / kItemSize);
        for (std::uint32_t i = 0; i < count; ++i) {
            QLRUserEcheancierItem item;
            std::memcpy(static_cast<void*>(&item), rest + width + i * kItemSize, kItemSize);
            QLRUserEcheancierItem::ConvertFromStorage(item, encoding);
            items.AddItem(item);
        }
        return true;
    } catch (...) {
        // Items already added before the failure are dropped, so the caller never mixes half a
        // stored list with the account's own.
        items.RemoveAll();
        return false;
    }
}

QLRUserEcheancier::QLRUserEcheancier(QLRUserPreferences& group, bool main)
    : QLRUserModule(group, kModuleNumber, kModuleID), mMain(main) {
    // Only the main module registers itself as the group's schedule; others can exist beside it
    // without replacing it.
    if (main)
        group.SetKindModule(QLRUserPreferences::ModuleKind::kEcheancier, this);
}

QLRUserEcheancier::~QLRUserEcheancier() {
    // Done first, while the items and the group can still be used. An exception leaving a
    // destructor would end the program, so it is caught here.
    try {
        if (IsSynchronized())
            SynchronizeCalendar();
    } catch (...) {
        // The calendar stays as it was.
    }
    if (mView != nullptr)
        mView->DetachModule();
    QLRUserPreferences& group = GetUserPreferences();
    // Cleared only if the group still points here; a module registered since then keeps its place.
    if (mMain && group.GetKindModule(QLRUserPreferences::ModuleKind::kEcheancier) == this)
        group.SetKindModule(QLRUserPreferences::ModuleKind::kEcheancier, nullptr);
}

// Without a window from the caller the module has one of its own, which it titles and shows. In a
// host's window both are left to the host.
void QLRUserEcheancier::OpenModule(CPWindow* window) {
    Open(window);
    if (window != nullptr)
        return;
    // Set before UpdateTitle, which returns at once while this is false.
    mOwnWindow = true;
    UpdateTitle();
    if (CPWindow* own = GetWindow())
        own->Show();
}

// The title is the list's string with the group's name as its first parameter, then a dash, the
// month and the year. It depends on the view's date, so it has to be called again when the shown
// month changes.
void QLRUserEcheancier::UpdateTitle() {
    // A host's window keeps the title its host gives it.
    CPWindow* window = GetWindow();
    if (window == nullptr || !mOwnWindow)
        return;
    CPPString title = CPPString::FromStringList(kEcheancierTitles, kEcheancierTitle);
    Str255 name;
    GetUserGroupName(GetUserPreferences(), name);
    ReplaceParam(title.GetPtr(), 1, name);
    // The month on view, or the current one when there is no view yet.
    const CPDate shown = mView != nullptr ? mView->GetDate() : GetCurrentCPDate();
    title.Append(CPPString::FromCString(" - ").GetPtr());
    Str255 month;
    GetMonthName(GetCPDateMonth(shown), month);
    title.Append(month);
    title.Append(CPPString::FromCString(" ").GetPtr());
    Str255 year;
    NumToPString(GetCPDateYear(shown), year);
    title.Append(year);
    window->SetTitle(title.GetPtr());
}

// The schedule fits on one page whatever the paper, which is why PrintPage numbers its footer 1 of
// 1.
void QLRUserEcheancier::GetPageRange(const Rect&, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) {
    across = 1;
    down = 1;
    acrossFirst = false;
}

void QLRUserEcheancier::PrintPage(CPPrintDoc*, CPPrintPage*, CPGraphicEnv* env, const Rect& pageRect) {
    if (env == nullptr)
        return;
    Str255 title = {0};
    GetUserGroupName(GetUserPreferences(), title);
    // The module's own window title replaces the group's name, as it also tells the month printed.
    if (CPWindow* window = GetWindow(); window != nullptr && mOwnWindow)
        window->GetTitle(title);
    const Rect header = GetPrintHeaderRect(pageRect);
    const Rect footer = GetPrintFooterRect(pageRect);
    DrawPrintHeader(*env, header, title);
    if (mView != nullptr) {
        // The space left between the header and footer bands, across the page's full width; the
        // view draws itself there as it would on screen.
        const PaneRect body{header.bottom, pageRect.left, footer.top, pageRect.right};
        mView->Draw(env, body, body);
    }
    DrawPrintFooter(*env, footer, 1, 1);
}

// Items and account notes are emptied together, since a note without its rows would claim an
// account is loaded.
void QLRUserEcheancier::BeginRebuild() {
    QLRUserModule::BeginRebuild();
    mItems.RemoveAll();
    mInfos.clear();
    Redraw();
}

// Starts from empty lists whether or not BeginRebuild ran, so a second call cannot double the
// rows. Listeners are told once, after the last account is in.
void QLRUserEcheancier::Rebuild() {
    mItems.RemoveAll();
    mInfos.clear();
    QLRUserPreferences& group = GetUserPreferences();
    const std::int32_t count = group.CountComptes();
    for (std::int32_t position = 1; position <= count; ++position) {
        std::int16_t id = 0;
        // Positions count from 1. Only accounts flagged for this module are taken, and this is the
        // one caller that lets AddCompteItems open an account.
        if (group.IsCompteInModule(position, kModuleNumber) && group.GetCompteIdAt(position, id))
            AddCompteItems(static_cast<std::uint16_t>(id), true);
    }
    Broadcast(qlr_umod_message::kRebuilt);
    Redraw();
}

void QLRUserEcheancier::CompteOpened(QLRCompte& compte) {
    QLRUserModule::CompteOpened(compte);
    // The rows may have come from the stored copy; the mark has them read again from the account
    // now open.
    MarkCompteStale(compte);
}

void QLRUserEcheancier::CompteClosing(QLRCompte& compte) {
    // The account stops reporting here, but its rows stay in the list.
    compte.RemoveListener(this);
    QLRUserModule::CompteClosing(compte);
}

// The pointer leads into mInfos and holds only until an entry is added or removed. Null when the
// account has no entry.
QLREcheancierCompteInfos* QLRUserEcheancier::FindInfos(std::uint16_t compteID) {
    for (QLREcheancierCompteInfos& infos : mInfos)
        if (infos.compteID == compteID)
            return &infos;
    return nullptr;
}

// The items already listed must be in order, as the merge relies on it; every addition therefore
// has to come through here.
void QLRUserEcheancier::InsertItems(std::vector<QLRUserEcheancierItem> added) {
    // Each after the items that come before it or tie with it, the order of equals kept: the new
    // ones sorted, then merged with those listed in one pass (one at a time, each insertion would
    // move every item after it). Each item's day is worked out once, not at each comparison.
    struct Keyed {
        std::int64_t day;
        QLRUserEcheancierItem item;
    };
    CPDayKeyMemo days;
    const auto keyed = [&days](const QLRUserEcheancierItem& item) { return Keyed{days.Of(item.date), item}; };
    const auto before = [](const Keyed& a, const Keyed& b) { return CompareItemsOnDays(a.item, a.day, b.item, b.day) < 0; };
    std::vector<Keyed> sorted;
    sorted.reserve(added.size());
    for (const QLRUserEcheancierItem& item : added)
        sorted.push_back(keyed(item));
    std::stable_sort(sorted.begin(), sorted.end(), before);
    std::vector<Keyed> listed;
    listed.reserve(mItems.GetCount());
    for (std::uint32_t i = 1; i <= mItems.GetCount(); ++i) {
        QLRUserEcheancierItem item;
        mItems.GetItem(i, item);
        listed.push_back(keyed(item));
    }
    std::vector<Keyed> merged;
    merged.reserve(listed.size() + sorted.size());
    // On a tie the merge takes from its first range, so the listed items must be passed first to
    // stay ahead of the new ones.
    std::merge(listed.begin(), listed.end(), sorted.begin(), sorted.end(), std::back_inserter(merged), before);
    std::vector<QLRUserEcheancierItem> items;
    items.reserve(merged.size());
    for (const Keyed& entry : merged)
        items.push_back(entry.item);
    mItems.RemoveAll();
    if (!items.empty())
        mItems.AppendItems(static_cast<std::uint32_t>(items.size()), items.data());
}

// Tries the account if it is open, then the stored copy, and only then opens the account, if
// `open` allows it. Rows the account already has are not removed: Rebuild starts from an empty
// list and RefreshStaleComptes takes them out first.
void QLRUserEcheancier::AddCompteItems(std::uint16_t compteID, bool open) {
    QLRUserPreferences& group = GetUserPreferences();
    std::int32_t position = 0;
    if (!group.GetCompteIndex(static_cast<std::int16_t>(compteID), position))
        return;
    CPArray_T<QLRUserEcheancierItem> items{5};
    QLRCompte* compte = nullptr;
    bool found = false;
    if (group.FindOpenCompte(position, compte, false) && compte != nullptr && !compte->IsClosed()) {
        found = true;
    } else if (CPResourceSet* stored = group.GetComptesEventsSet();
               stored != nullptr && ReadStoredEcheancier(*stored, static_cast<std::int16_t>(compteID), items)) {
        // The search may have left a closed account here; cleared, so that the items just read are
        // not filled again from it.
        compte = nullptr;
        found = true;
    } else if (open) {
        compte = group.OpenCompte(position, false);
        found = compte != nullptr && !compte->IsClosed();
    }
    if (!found)
        return;
    if (compte != nullptr) {
        // Only a live account is asked for its items and listened to; one read from the stored
        // copy has no document to report changes.
        compte->FillEcheancierAlerts(0, items);
        compte->AddListener(this, true);
    }
    std::vector<QLRUserEcheancierItem> added(items.GetCount());
    for (std::uint32_t i = 0; i < added.size(); ++i) {
        items.GetItem(i + 1, added[i]);
        // Every item carries the account's id in this group, whatever the source put there,
        // because RemoveCompteItems finds the rows by it.
        added[i].compteID = compteID;
    }
    InsertItems(std::move(added));
    // The entry is reused if there is one, so an account has a single entry however often it is
    // loaded.
    if (QLREcheancierCompteInfos* infos = FindInfos(compteID))
        infos->stale = 0;
    else
        mInfos.push_back({compteID, 0});
    Redraw();
}

// Leaves the account's entry in mInfos, which a refresh needs again.
void QLRUserEcheancier::RemoveCompteItems(std::uint16_t compteID) {
    // Backwards, so that removing a row does not shift those still to be looked at. The index
    // stops at 0, which also covers an empty list.
    for (std::uint32_t i = mItems.GetCount(); i >= 1; --i) {
        QLRUserEcheancierItem item;
        mItems.GetItem(i, item);
        if (item.compteID == compteID)
            mItems.RemoveItemAt(i);
    }
}

// Takes the account out altogether: its reports, its rows and its entry. Without the first, its
// next change would mark it stale and a refresh would bring its rows back.
void QLRUserEcheancier::RemoveCompte(std::uint16_t compteID) {
    QLRCompte* compte = nullptr;
    if (GetUserPreferences().GetOpenCompteById(static_cast<std::int16_t>(compteID), compte, false) &&
        compte != nullptr)
        compte->RemoveListener(this);
    RemoveCompteItems(compteID);
    mInfos.erase(std::remove_if(mInfos.begin(), mInfos.end(),
                                [compteID](const QLREcheancierCompteInfos& infos) { return infos.compteID == compteID; }),
                 mInfos.end());
    Redraw();
}

// Only notes that the rows are out of date, so a run of changes to one account costs a single
// reload. An account the group does not know is ignored.
void QLRUserEcheancier::MarkCompteStale(QLRCompte& compte) {
    std::int16_t id = 0;
    if (!GetUserPreferences().GetCompteIdOf(&compte, id))
        return;
    if (QLREcheancierCompteInfos* infos = FindInfos(static_cast<std::uint16_t>(id)))
        infos->stale = 1;
    else
        mInfos.push_back({static_cast<std::uint16_t>(id), 1});
}

void QLRUserEcheancier::RefreshStaleComptes() {
    // The ids are collected first because AddCompteItems may add to mInfos, which must not happen
    // while it is being walked.
    std::vector<std::uint16_t> stale;
    for (QLREcheancierCompteInfos& infos : mInfos)
        if (infos.stale != 0) {
            infos.stale = 0;
            stale.push_back(infos.compteID);
        }
    for (const std::uint16_t id : stale) {
        RemoveCompteItems(id);
        // A refresh never opens an account's file; it uses the open account or the stored copy.
        AddCompteItems(id, false);
    }
}

// Works out both day keys for a single comparison; InsertItems calls CompareItemsOnDays with keys
// it already has.
int QLRUserEcheancier::CompareItems(const QLRUserEcheancierItem& a, const QLRUserEcheancierItem& b) {
    return CompareItemsOnDays(a, CPDateSortKey(a.date, false), b, CPDateSortKey(b.date, false));
}

// Orders by type, day, size of amount, account and then data id. The last two give items that look
// alike a fixed order, and 0 is left for those equal in all of them.
int QLRUserEcheancier::CompareItemsOnDays(const QLRUserEcheancierItem& a, std::int64_t dayA, const QLRUserEcheancierItem& b,
                                          std::int64_t dayB) {
    if (a.type != b.type) {
        // Crossings before operations.
        if (a.type == qlr_echeancier::kCrossing)
            return -1;
        if (b.type == qlr_echeancier::kCrossing)
            return 1;
        return a.type < b.type ? -1 : 1;
    }
    if (dayA != dayB)
        return dayA < dayB ? -1 : 1;
    // Larger amounts first whatever their sign: on the same day -500 comes before 200.
    const double magnitudeA = std::fabs(a.montant);
    const double magnitudeB = std::fabs(b.montant);
    if (magnitudeA != magnitudeB)
        return magnitudeA > magnitudeB ? -1 : 1;
    if (a.compteID != b.compteID)
        return a.compteID < b.compteID ? -1 : 1;
    if (a.dataID != b.dataID)
        return a.dataID < b.dataID ? -1 : 1;
    return 0;
}

// The accented letters are written as Mac Roman bytes. A literal is broken after \x8E when an e
// follows, since e is a hexadecimal digit and would be taken into the escape.
void QLRUserEcheancier::GetItemText(const QLRUserEcheancierItem& item, CPDate today, StringPtr text) {
    // Stays empty when no case fits, such as a crossing whose extra is 0; GetItemNotes then leaves
    // the sentence out.
    const char* said = "";
    // Read as signed because the sign tells which threshold was crossed, positive or negative.
    const auto extra = static_cast<std::int32_t>(item.extra);
    if (item.type == qlr_echeancier::kOperation && item.status == 1)
        said = item.montant >= 0 ? "Recette engag\x8E" "e" : "D\x8Epense engag\x8E" "e";
    else if (item.type == qlr_echeancier::kOperation && item.status == 0 && IsPastPlanned(item, today))
        said = "Op\x8Eration pr\x8Evue avec date de r\x8Eglement pass\x8E" "e";
    else if (item.type == qlr_echeancier::kOperation && item.status == 0)
        said = item.montant >= 0 ? "Recette pr\x8Evue" : "D\x8Epense pr\x8Evue";
    else if (item.type == qlr_echeancier::kCrossing && extra > 0)
        said = item.status == 1 ? "Le solde r\x8E" "el a d\x8Epass\x8E le seuil positif"
                                : "Le solde final a d\x8Epass\x8E le seuil positif";
    else if (item.type == qlr_echeancier::kCrossing && extra < 0)
        said = item.status == 1 ? "Le solde r\x8E" "el a d\x8Epass\x8E le seuil n\x8Egatif"
                                : "Le solde final a d\x8Epass\x8E le seuil n\x8Egatif";
    CPPString::FromCString(said).CopyTo(text);
}

CPDate QLRUserEcheancier::GetShownDate(const QLRUserEcheancierItem& item, CPDate today) {
    // A planned operation whose date has gone by is shown today, as it is still to come; a
    // committed one keeps its date.
    return IsPastPlanned(item, today) ? today : item.date;
}

// The rule of GetShownDate on day keys, and the two must agree. With today at 103, a planned item
// of day 100 is shown on 103 and one of day 105 on 105; a committed item of day 100 stays there.
std::int64_t QLRUserEcheancier::GetShownDay(const QLRUserEcheancierItem& item, std::int64_t itemDay,
                                            std::int64_t today) {
    return IsPlanned(item) && itemDay < today ? today : itemDay;
}

void QLRUserEcheancier::GetCompteName(std::uint16_t compteID, StringPtr name) {
    // Emptied first, so an account missing from the set gives an empty name and not what the
    // buffer held.
    name[0] = 0;
    CPResourceSet* comptes = GetComptesSet();
    if (comptes != nullptr && comptes->Exists(static_cast<std::int16_t>(compteID)))
        comptes->GetName(static_cast<std::int16_t>(compteID), name);
}

// Builds the text one line at a time, each ended by a return. The account's line is left out when
// the group's set lacks it, and the label's line for a crossing.
void QLRUserEcheancier::GetItemNotes(const QLRUserEcheancierItem& item, CPDate today, StringPtr notes) {
    notes[0] = 0;
    CPResourceSet* comptes = GetComptesSet();
    if (comptes != nullptr && comptes->Exists(static_cast<std::int16_t>(item.compteID))) {
        Str255 name;
        GetCompteName(item.compteID, name);
        AppendText(notes, "Compte : ");
        AppendPText(notes, name);
        AppendReturn(notes);
    }
    if (item.type == qlr_echeancier::kOperation) {
        AppendText(notes, "Libell\x8E : ");
        AppendPText(notes, item.libelle);
        AppendReturn(notes);
    }
    // For a crossing the amount field holds the balance, hence the other caption.
    AppendText(notes, item.type == qlr_echeancier::kCrossing ? "Solde : " : "Montant : ");
    Str255 amount;
    GroupAmountText(&GetUserPreferences(), item.montant, amount);
    AppendPText(notes, amount);
    AppendReturn(notes);
    AppendReturn(notes);
    Str255 said;
    GetItemText(item, today, said);
    if (said[0] != 0) {
        AppendPText(notes, said);
        AppendText(notes, ".");
        AppendReturn(notes);
    }
}

// Empties the group's calendar and writes it again from mItems, so repeating it does not pile up
// copies of events. The list is taken as it stands: stale accounts are not reloaded first.
void QLRUserEcheancier::SynchronizeCalendar() {
    QLRCalendarMaker* maker = GetCalendarMaker();
    if (maker == nullptr)
        return;
    Str255 name;
    GetUserGroupName(GetUserPreferences(), name);
    std::unique_ptr<CPCalendar> calendar =
        maker->MakeCalendar(name, CPPString::FromCString(kCalendarTag).GetPtr());
    // Nothing has been erased yet, so giving up here leaves the calendar's events alone.
    if (calendar == nullptr || !calendar->Open())
        return;
    calendar->RemoveAllEvents();
    const CPDate today = GetCurrentCPDate();
    for (std::uint32_t i = 1; i <= mItems.GetCount(); ++i) {
        QLRUserEcheancierItem item;
        mItems.GetItem(i, item);
        std::unique_ptr<CPCalendarEvent> event;
        // One event refused does not stop the rest.
        if (!calendar->AddEvent(event) || event == nullptr)
            continue;
        // A whole-day event: its end is its day too.
        const CPDate date = GetShownDate(item, today);
        event->SetDates(date, date);
        event->SetTitle(item.libelle);
        Str255 notes;
        GetItemNotes(item, today, notes);
        event->SetNotes(notes);
        event->Save();
    }
    calendar->Close();
}

// Read from the group each time, so every schedule of the group sees the same setting.
bool QLRUserEcheancier::IsSynchronized() {
    QLRUserEcheancierPrefs prefs;
    GetUserPreferences().GetEcheancierPrefs(prefs);
    return prefs.synchronize != 0;
}

// The preferences are read whole and written back whole, so the other fields keep their values.
// Turning the setting on writes no calendar by itself; that waits for the command or the module's
// end.
void QLRUserEcheancier::ToggleSynchronize() {
    QLRUserEcheancierPrefs prefs;
    GetUserPreferences().GetEcheancierPrefs(prefs);
    prefs.synchronize = prefs.synchronize != 0 ? 0 : 1;
    GetUserPreferences().SetEcheancierPrefs(prefs);
    BroadcastMessage(FourCC("CMDN"), 1, nullptr);
}

void QLRUserEcheancier::Redraw() {
    if (mView != nullptr)
        mView->Invalidate();
}

// The module's two commands come first, then the view's, then the base class's. ProcessCommand
// follows the same order, so the one that enables a command is the one that carries it out.
bool QLRUserEcheancier::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    if (command == qlr_echeancier::kSynchronizeCommand) {
        enabled = true;
        return true;
    }
    if (command == qlr_echeancier::kAutoSynchronizeCommand) {
        enabled = true;
        marked = IsSynchronized();
        return true;
    }
    if (mView != nullptr && mView->ValidateCommand(command, enabled, marked))
        return true;
    return QLRUserModule::ValidateCommand(command, enabled, marked);
}

bool QLRUserEcheancier::ProcessCommand(std::int32_t command) {
    if (command == qlr_echeancier::kSynchronizeCommand) {
        SynchronizeCalendar();
        return true;
    }
    if (command == qlr_echeancier::kAutoSynchronizeCommand) {
        ToggleSynchronize();
        return true;
    }
    if (mView != nullptr && mView->ProcessCommand(command))
        return true;
    return QLRUserModule::ProcessCommand(command);
}

// Changes in an account only mark it, while a change of this module's flag on an account adds or
// removes its rows at once. The base class gets every message afterwards, handled here or not.
void QLRUserEcheancier::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                        void* parameter) {
    QLRUserPreferences& group = GetUserPreferences();
    if (kind == qlr_compte_message::kKind) {
        // Null when the sender is not an account, in which case the message is passed over.
        auto* compte = dynamic_cast<QLRCompte*>(&broadcaster);
        if (compte != nullptr && (number == qlr_compte_message::kOperationAdded ||
                                  number == qlr_compte_message::kOperationChanged ||
                                  number == qlr_compte_message::kOperationDeleted)) {
            MarkCompteStale(*compte);
            Redraw();
        } else if (compte != nullptr && number == qlr_compte_message::kEcheancierPrefsSet) {
            MarkCompteStale(*compte);
        }
    } else if (kind == qlr_user_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(&group)) {
        if (number == qlr_user_message::kCompteDetached) {
            Redraw();
        } else if (number == qlr_user_message::kModuleFlagChanged && parameter != nullptr) {
            const auto& message = *static_cast<const QLRUserModuleFlagMessage*>(parameter);
            std::int16_t id = 0;
            // The flags of other modules use the same message, so the module number is compared
            // before the position is turned into an id.
            if (message.kind == kModuleNumber && group.GetCompteIdAt(message.position, id)) {
                if (message.value != 0)
                    AddCompteItems(static_cast<std::uint16_t>(id), false);
                else
                    RemoveCompte(static_cast<std::uint16_t>(id));
            }
        }
    }
    QLRUserModule::ListenToMessage(broadcaster, kind, number, parameter);
}
