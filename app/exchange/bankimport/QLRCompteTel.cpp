/*
 * Holds an account's downloaded statement lines and the account operations they may be matched
 * with. Open reads the store file into the held lines, imports waiting files, and restores the
 * sort and the card from the preferences; Close writes lines and preferences back. The displayed
 * lines are copies chosen from the held ones by ShowsLine, and a line is recognised in both lists
 * by its position in the store file. The card mode and the current card decide which lines and
 * which candidate operations appear, so a change of either calls for a rebuild. Commands are
 * checked by ValidateCommand and carried out by ProcessCommand, largely through actions made by a
 * registered factory.
 */
#include "app/exchange/bankimport/QLRCompteTel.h"

#include "app/account/actions/QLRCompteEditActions.h"
#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/views/QLRInternetDataHeader.h"
#include "app/exchange/bankimport/views/QLRInternetDataViews.h"
#include "app/exchange/bankimport/views/QLRReleveInternetAssistant.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/views/CPPopUpButton.h"
#include "model/context/QLRUserServices.h"
#include "platform/files/FileSystem.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

namespace {

// Null until SetInternetActionFactory is called; PostInternetAction then posts nothing and returns
// false.
QLRInternetActionFactory* gInternetActions = nullptr;

// MoveFilterDateBack takes a day off only above this value, so the date cannot fall to 0, which
// stands for no filter date.
constexpr std::uint32_t kFilterDateStep = 86400;
constexpr OSType kModesMessage = FourCC("RSRC");
// The colour pop-up's items 1 to 7 and the modes they stand for.
constexpr std::uint8_t kColorModeOfItem[] = {0, 1, 2, 3, 7, 8, 4};
// The inverse of the table above, indexed by mode: mode 7 gives item 5, and item 5 gives mode 7
// again. Modes 5 and 6 have no item of their own and show item 2. Both tables must change
// together.
constexpr std::int32_t kColorItemOfMode[] = {1, 2, 3, 4, 7, 2, 2, 5, 6};
// The starting title, used while no menu supplies one. UpdateFilterDateItem cuts it at the opening
// parenthesis and puts the date in.
constexpr char kFilterDateItem[] = "R\x8Einitialiser la date de filtrage ()";
// Held with command 3410: no assistant.
constexpr std::uint16_t kAssistantBypassKey = 0x0800;
constexpr std::int16_t kInternetWindowTitle = 4;  // "^1 (Internet)"

// The sort passes its keys as the untyped context, so callers must hand over a
// QLRInternetSortKeys, here the address of mLineSort.
int CompareHeldLines(const QLRInternetDataItem& key, const QLRInternetDataItem& element, std::uint32_t, void* context) {
    return CompareInternetItems(key, element, static_cast<const QLRInternetSortKeys*>(context));
}

}  // namespace

void SetInternetActionFactory(QLRInternetActionFactory* factory) {
    gInternetActions = factory;
}

QLRInternetActionFactory* GetInternetActionFactory() {
    return gInternetActions;
}

// The two card sets are filtered views of the account's modes, so the account must outlive the
// module. The constructor also enters the module in the account's slot and starts listening; the
// lines are not loaded until Open.
QLRCompteTel::QLRCompteTel(QLRCompte& compte)
    : QLRCompteModule(compte, kModuleID),
      mCards(std::make_unique<QLRCartesResourceSet>(compte.GetModesSet())),
      mSeparateCards(std::make_unique<QLRCartesSepareesResourceSet>(compte.GetModesSet())),
      mFilterDateText(CPPString::FromCString(kFilterDateItem)),
      mClock([] {
          // A steady clock in milliseconds: it gives intervals that a change of the system time
          // cannot disturb, not a time of day.
          return std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now().time_since_epoch())
              .count();
      }) {
    compte.SetModuleSlot(QLRCompte::ModuleSlot::kTelematique, this);
    compte.AddListener(&mMatchKeysWatch, true);
}

// Close does nothing when the module was never opened or is closed already. Its exceptions are
// caught because one leaving a destructor would end the program.
QLRCompteTel::~QLRCompteTel() {
    try {
        Close();
    } catch (...) {
        // Going away: what could not be written stays as it was.
    }
    if (mListeningToModes && GetCompte().GetModesSet() != nullptr)
        GetCompte().GetModesSet()->RemoveListener(this);
    // The slot is emptied only if it still points to this module, so that another one registered
    // since is left in place.
    if (GetCompte().GetModuleSlot(QLRCompte::ModuleSlot::kTelematique) == this)
        GetCompte().SetModuleSlot(QLRCompte::ModuleSlot::kTelematique, nullptr);
    // Its columns go back into the account while the module is still whole.
    mLinesHeader.reset();
}

// ---- Life ----

void QLRCompteTel::Open(CPWindow* window) {
    QLRCompteInternetPrefs prefs;
    GetPrefs(prefs);
    const bool own = AttachOwnWindow(window);
    if (own) {
        SetWindowTitle(*window, kInternetWindowTitle);
        window->Show();
    }
    mOpen = true;
    // The candidates are built before the store is read; the lines come next, then the waiting
    // files are imported into them.
    Rebuild();
    CPFileSpec store;
    GetStoreFileSpec(store);
    LoadInternetFile(store);
    RebuildDisplayedLines();
    ImportFiles();

    // The held lines are sorted again under the opening keys, because RebuildDisplayedLines copies
    // them in the order they have and does not sort.
    mLineSort = QLRInternetSortKeys{1, 1, 0, 1};
    mHeldLines.Sort(&mLineSort, &CompareHeldLines);
    RebuildDisplayedLines();
    // Read again: loading and importing may have written the preferences, for instance through
    // SetBankBalance, and the first copy would be out of date.
    GetPrefs(prefs);
    SetOperationsSort(prefs.classement1, prefs.ascendant1, prefs.classement2, prefs.ascendant2);

    // The card of the preferences is taken if it is still among the account's cards, otherwise the
    // first card, otherwise 0 for none. With cards 12 and 15 and a stored 9, card 12 becomes
    // current.
    std::uint16_t card = 0;
    if (prefs.encoursMode != 0 && mCards->Exists(static_cast<std::int16_t>(prefs.encoursMode)))
        card = prefs.encoursMode;
    else if (mCards->CountResources() > 0)
        card = static_cast<std::uint16_t>(mCards->GetIDAt(1, true));
    UpdateCardPopup();
    // False, because ImportFiles has already run: the card is stored and announced without
    // importing its files.
    SetCurrentCard(card, false);

    // The flag keeps a second Open from registering the listener twice, and tells the destructor
    // whether there is one to remove.
    if (!mListeningToModes && GetCompte().GetModesSet() != nullptr) {
        GetCompte().GetModesSet()->AddListener(this);
        mListeningToModes = true;
    }
    SelectFirstLineWithMatch(false);
    UpdateColorPopup();
    if (own)
        window->Show();
}

void QLRCompteTel::Close() {
    // Makes a second call harmless, such as the destructor's after an explicit Close.
    if (!mOpen)
        return;
    // Pointing on a card is ended before the store is written, so that what ending it changes in
    // the held lines is saved too.
    if (IsCardPointing())
        EndCardMode();
    CPFileSpec store;
    GetStoreFileSpec(store);
    SaveInternetFile(store);
    // The sort of the operations goes into the preferences, from which the next Open restores it.
    // The preferences are read first so that the other fields keep their values.
    QLRCompteInternetPrefs prefs;
    GetPrefs(prefs);
    std::int16_t key1 = 0;
    std::int16_t key2 = 0;
    std::uint8_t ascending1 = 1;
    std::uint8_t ascending2 = 1;
    GetOperationsSort(key1, ascending1, key2, ascending2);
    prefs.classement1 = static_cast<std::uint8_t>(key1);
    prefs.ascendant1 = ascending1;
    prefs.classement2 = static_cast<std::uint8_t>(key2);
    prefs.ascendant2 = ascending2;
    SetPrefs(prefs);
    mOpen = false;
}

// ---- Preferences ----

void QLRCompteTel::GetPrefs(QLRCompteInternetPrefs& prefs) {
    GetCompte().GetInternetStatementPrefs(prefs);
}

void QLRCompteTel::SetPrefs(const QLRCompteInternetPrefs& prefs) {
    GetCompte().SetInternetStatementPrefs(prefs);
}

CPResourceSet* QLRCompteTel::GetPresentations(int which) {
    // 1 asks for the account's own column sets and 0 for the group's; any other number gives null.
    // The group is the module's if it has one, else the account's, and null is returned when
    // neither exists.
    if (which == 1)
        return GetCompte().GetListColumnsSet();
    if (which != 0)
        return nullptr;
    QLRUserPreferences* group = GetGroup() != nullptr ? GetGroup() : GetCompte().GetGroupe();
    return group != nullptr ? group->GetListColumnsSet() : nullptr;
}

std::uint8_t QLRCompteTel::GetColorMode() {
    QLRCompteInternetPrefs prefs;
    GetPrefs(prefs);
    return prefs.colorMode;
}

void QLRCompteTel::SetColorMode(std::uint8_t mode) {
    // The preferences are one record, so a setter reads it whole, changes its fields and writes it
    // back. Choosing a colour also sets defaultActionPointer to 1 and clears deleteAfterDater.
    QLRCompteInternetPrefs prefs;
    GetPrefs(prefs);
    prefs.defaultActionPointer = 1;
    prefs.deleteAfterDater = 0;
    prefs.colorMode = mode;
    SetPrefs(prefs);
    UpdateColorPopup();
    BroadcastInte(qlr_inte_message::kColorMode, &prefs);
}

void QLRCompteTel::UpdateColorPopup() {
    CPPopUpButton* popup = GetColorPopup();
    if (popup == nullptr)
        return;
    const std::uint8_t mode = GetColorMode();
    // A mode beyond the table shows item 2, so a strange stored value cannot index past its end.
    popup->SetValue(mode < std::size(kColorItemOfMode) ? kColorItemOfMode[mode] : 2);
}

void QLRCompteTel::SetBankBalance(CPDate date, double amount) {
    // While a hold is on, the balance is only remembered, and a later one replaces it. If an
    // import reports 100 and then 120, only 120 is written and broadcast when the last hold is
    // released.
    if (mBalanceHolds > 0) {
        mBalancePending = true;
        mPendingBalanceDate = date;
        mPendingBalance = amount;
        return;
    }
    QLRCompteInternetPrefs prefs;
    GetPrefs(prefs);
    prefs.solde = amount;
    prefs.date = date;
    SetPrefs(prefs);
    BroadcastInte(qlr_inte_message::kBalance, &amount);
}

void QLRCompteTel::ReleaseBankBalance() {
    // Holds nest, and only the release that brings the count to 0 writes. The count is already 0
    // when SetBankBalance is called, so the balance goes through instead of being held again.
    if (mBalanceHolds > 0 && --mBalanceHolds == 0 && mBalancePending) {
        mBalancePending = false;
        SetBankBalance(mPendingBalanceDate, mPendingBalance);
    }
}

void QLRCompteTel::DropBankBalance() {
    // The counterpart of ReleaseBankBalance for a failed import: the last hold goes and the
    // balance is forgotten without being written.
    if (mBalanceHolds > 0 && --mBalanceHolds == 0)
        mBalancePending = false;
}

void QLRCompteTel::ResetFilterDate() {
    QLRCompteInternetPrefs prefs;
    GetPrefs(prefs);
    // 0 means that no date has been reached yet; the two filter date commands are then disabled.
    prefs.importDate = 0;
    SetPrefs(prefs);
}

void QLRCompteTel::MoveFilterDateBack() {
    QLRCompteInternetPrefs prefs;
    GetPrefs(prefs);
    // A date of one day or less stays as it is, since going further back would reach 0 or wrap
    // below it.
    if (prefs.importDate > kFilterDateStep)
        prefs.importDate = AddDaysToCPDate(prefs.importDate, -1);
    SetPrefs(prefs);
}

void QLRCompteTel::SetFont(std::uint16_t id) {
    mFontID = id;
    BroadcastInte(qlr_inte_message::kFont, nullptr);
}

void QLRCompteTel::SetFontSize(std::uint16_t size) {
    mFontSize = size;
    BroadcastInte(qlr_inte_message::kFont, nullptr);
}

// ---- The store ----

void QLRCompteTel::GetStoreFileSpec(CPFileSpec& file) {
    GetCompte().GetTelFileSpec(file);
}

bool QLRCompteTel::ExtractChequeNumber(ConstStringPtr label, StringPtr numero) {
    return ExtractChequeNumberFromLabel(label, numero);
}

// The place is found by mLineSort, so the held lines must already be in that order. The index
// returned counts from 1.
std::uint32_t QLRCompteTel::InsertHeldLine(const QLRInternetDataItem& item) {
    std::uint32_t index = 0;
    mHeldLines.InsertSorted(item, &mLineSort, &CompareHeldLines, &index);
    return index;
}

// The file position is a line's identity, whatever its place in the list. Returns an index from 1,
// or 0 when no line has that position.
std::uint32_t QLRCompteTel::FindHeldLine(std::uint32_t filePosition) {
    for (std::uint32_t index = 1; index <= mHeldLines.GetCount(); ++index) {
        QLRInternetDataItem item;
        mHeldLines.GetItem(index, item);
        if (item.filePosition == filePosition)
            return index;
    }
    return 0;
}

// Replaces the held lines by those of the stream. Callbacks collect the lines and pass on
// balances; the lines are then sorted and added, and those waiting to be settled are marked done.
void QLRCompteTel::ReadInternetData(CPStream& stream) {
    mHeldLines.RemoveAll();
    std::vector<QLRInternetDataItem> lines;
    QLRInternetStoreReading reading;
    reading.today = GetCurrentCPDate();
    // A balance found in the store follows the same path as an imported one, so it is written to
    // the preferences at once unless a hold is on.
    reading.balance = [this](CPDate date, double amount) { SetBankBalance(date, amount); };
    reading.line = [&lines](const QLRInternetDataItem& item) { lines.push_back(item); };
    reading.chequeNumber = [this](ConstStringPtr label, StringPtr numero) { return ExtractChequeNumber(label, numero); };
    ReadInternetStore(stream, reading);
    // Sorted once and added in one step: a store of many lines is not inserted line by line.
    std::stable_sort(lines.begin(), lines.end(), [this](const QLRInternetDataItem& a, const QLRInternetDataItem& b) {
        // The sort is stable, so lines with equal keys stay in the order in which the store gave
        // them.
        return CompareInternetItems(a, b, &mLineSort) < 0;
    });
    if (!lines.empty())
        mHeldLines.AppendItems(static_cast<std::uint32_t>(lines.size()), lines.data());
    // These are file positions, not indexes, noted before the lines themselves were held. One that
    // matches no line is passed over, and the list is emptied afterwards so that the marks are
    // applied once.
    for (std::uint32_t n = 1; n <= mPositionsToSettle.GetCount(); ++n) {
        std::int32_t position = 0;
        mPositionsToSettle.GetItem(n, position);
        const std::uint32_t index = FindHeldLine(static_cast<std::uint32_t>(position));
        if (index == 0)
            continue;
        QLRInternetDataItem item;
        mHeldLines.GetItem(index, item);
        item.done = 1;
        mHeldLines.SetItem(index, item);
    }
    mPositionsToSettle.RemoveAll();
}

namespace {

// Reads from the start whatever the stream's position, and shortens the result if fewer bytes come
// than the size promised. An empty store gives an empty vector without a read.
std::vector<std::uint8_t> ReadWholeStore(CPStream& stream) {
    std::vector<std::uint8_t> bytes(stream.GetSize());
    stream.SetPosition(0, CPStream::kFromStart);
    if (!bytes.empty())
        bytes.resize(stream.ReadData(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    return bytes;
}

// The held lines by file position, for one rewrite.
std::function<const QLRInternetDataItem*(std::uint32_t)> HeldByPosition(
    CPBroadcastArray_T<QLRInternetDataItem>& held, std::vector<QLRInternetDataItem>& copies) {
    // The function returned points into the caller's vector, which must outlive it and must not be
    // resized meanwhile. The map is shared so that copying the function does not copy it. Should
    // two lines have the same position, the later one is found.
    copies.resize(held.GetCount());
    auto index = std::make_shared<std::unordered_map<std::uint32_t, std::size_t>>();
    for (std::uint32_t n = 1; n <= held.GetCount(); ++n) {
        held.GetItem(n, copies[n - 1]);
        (*index)[copies[n - 1].filePosition] = n - 1;
    }
    return [index, &copies](std::uint32_t position) -> const QLRInternetDataItem* {
        const auto found = index->find(position);
        return found == index->end() ? nullptr : &copies[found->second];
    };
}

}  // namespace

void QLRCompteTel::LoadInternetFile(const CPFileSpec& file) {
    // A missing store is created empty, so a new account opens with no lines. A failure here is
    // not reported to the caller.
    try {
        CPFileStream stream = CPFileStream::FromFileSpec(file);
        if (!stream.Exists())
            stream.Create(FourCC("ttxt"), FourCC("TEXT"), false, false);
        stream.Open(CPFileStream::kRead);
        // Read from memory: the file's positions are the same, without a system call per field.
        const std::vector<std::uint8_t> bytes = ReadWholeStore(stream);
        stream.Close();
        CPPtrStream memory(static_cast<const void*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
        ReadInternetData(memory);
    } catch (...) {
        // The module goes on with the lines it has.
    }
}

void QLRCompteTel::SaveInternetFile(const CPFileSpec& file) {
    try {
        // The new contents are built completely in memory first, from the file's bytes and the
        // held lines. A missing store, or a rewrite that returns false, ends the method with the
        // file untouched.
        std::vector<std::uint8_t> copy;
        {
            // The inner block ends the stream's life before the file it reads is replaced below.
            CPFileStream stream = CPFileStream::FromFileSpec(file);
            if (!stream.Exists())
                return;
            stream.Open(CPFileStream::kRead);
            const std::vector<std::uint8_t> bytes = ReadWholeStore(stream);
            CPPtrStream memory(static_cast<const void*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
            std::vector<QLRInternetDataItem> copies;
            if (!RewriteInternetStore(memory, HeldByPosition(mHeldLines, copies), InternetStoreDecimals(), copy))
                return;
        }
        // The new copy goes beside the store and then over it: a crash leaves the old or the new.
        const std::string path = FileSpecToPath(file);
        // Looks for a free name beside the store: ".new", then ".new2", up to ".new100". A name
        // already taken moves on to the next; any other error gives up and leaves the store alone.
        for (int n = 1; n <= 100; ++n) {
            const std::string temporary = path + ".new" + (n == 1 ? std::string() : std::to_string(n));
            const std::int16_t error = platform::WriteNewFile(temporary, copy.data(), copy.size());
            if (error == platform::file_error::kDuplicateName)
                continue;
            if (error != platform::file_error::kNone)
                return;
            // If the replacement fails, the temporary file is removed so that it does not stay
            // beside the old store.
            if (platform::ReplaceFile(path, temporary) != platform::file_error::kNone)
                platform::DeleteItem(temporary);
            return;
        }
    } catch (...) {
        // The store stays as it was.
    }
}

void QLRCompteTel::WriteInternetData(CPStream& stream) {
    // The stream is both source and target, so the copy must be complete before SetSize(0)
    // discards the old bytes. If the rewrite returns false, the stream's contents are not
    // replaced.
    std::vector<std::uint8_t> copy;
    std::vector<QLRInternetDataItem> copies;
    if (!RewriteInternetStore(stream, HeldByPosition(mHeldLines, copies), InternetStoreDecimals(), copy))
        return;
    stream.SetSize(0);
    stream.SetPosition(0, CPStream::kFromStart);
    if (!copy.empty())
        stream.WriteData(copy.data(), static_cast<std::uint32_t>(copy.size()));
}

// ---- Lines ----

void QLRCompteTel::RebuildDisplayedLines() {
    CPStackArrayLoad load(mDisplayedLines);
    mDisplayedLines.RemoveAll();
    // The card count and the current card are read once for the whole pass. Without a current card
    // the mode stays unfilled, and ShowsLine then does not look at its number.
    const std::int32_t cardCount = mCards->CountResources();
    std::uint16_t card = 0;
    const bool haveCard = GetCurrentCardId(card);
    Mode mode;
    if (haveCard)
        mCards->Get(static_cast<std::int16_t>(card), mode);
    std::vector<QLRInternetDataItem> shown;
    for (std::uint32_t index = 1; index <= mHeldLines.GetCount(); ++index) {
        QLRInternetDataItem item;
        mHeldLines.GetItem(index, item);
        if (ShowsLine(item, cardCount, haveCard, mode.noCarte))
            shown.push_back(item);
    }
    // The held lines are in order already.
    if (!shown.empty())
        mDisplayedLines.AppendItems(static_cast<std::uint32_t>(shown.size()), shown.data());
}

void QLRCompteTel::SortDisplayedLines() {
    // Only the displayed copies are sorted. The next RebuildDisplayedLines takes the order of the
    // held lines again.
    CPStackArrayLoad load(mDisplayedLines);
    mDisplayedLines.Sort(&mLineSort, &CompareHeldLines);
}

// Decides whether a held line appears. A done line is hidden in both views. Outside the card modes
// only operation lines show; in them, only card lines not yet dated.
bool QLRCompteTel::ShowsLine(const QLRInternetDataItem& item, std::int32_t cardCount, bool haveCard,
                             ConstStringPtr cardNumber) {
    if (item.done)
        return false;
    if (!mCardMode)
        return item.IsOperationLine();
    if (!item.IsCardLine() || item.dated)
        return false;
    // A card line is shown when nothing can tell it apart: the account has one card, the line has
    // no number, or no card is current. Otherwise the numbers must match. With two cards, a line
    // without a number therefore appears under both.
    return cardCount == 1 || item.numero[0] == 0 || !haveCard || CardNumbersMatch(cardNumber, item.numero);
}

std::uint32_t QLRCompteTel::InsertDisplayedLine(const QLRInternetDataItem& item) {
    std::uint32_t index = 0;
    mDisplayedLines.InsertSorted(item, &mLineSort, &CompareHeldLines, &index);
    return index;
}

std::uint32_t QLRCompteTel::FindDisplayedLine(std::uint32_t filePosition) {
    for (std::uint32_t index = 1; index <= mDisplayedLines.GetCount(); ++index) {
        QLRInternetDataItem item;
        mDisplayedLines.GetItem(index, item);
        if (item.filePosition == filePosition)
            return index;
    }
    return 0;
}

bool QLRCompteTel::GetDisplayedLine(std::uint32_t index, QLRInternetDataItem& item) {
    // Indexes count from 1, so 0, the value for no line, is refused as well. On false the item is
    // left as the caller passed it.
    if (index < 1 || index > mDisplayedLines.GetCount())
        return false;
    mDisplayedLines.GetItem(index, item);
    return true;
}

void QLRCompteTel::SettleDisplayedLine(std::uint32_t index) {
    QLRInternetDataItem item;
    if (GetDisplayedLine(index, item))
        SettleLine(item);
}

// Takes the line off the display and marks the held one. The two lists have different indexes,
// hence two searches by file position. Returns the held index, which UnsettleLine takes to undo
// this, or 0 when the line is not held.
std::uint32_t QLRCompteTel::SettleLine(const QLRInternetDataItem& item) {
    const std::uint32_t shown = FindDisplayedLine(item.filePosition);
    if (shown != 0)
        mDisplayedLines.RemoveItemAt(shown);
    const std::uint32_t index = FindHeldLine(item.filePosition);
    if (index == 0)
        return 0;
    QLRInternetDataItem held;
    mHeldLines.GetItem(index, held);
    // The flag must be the one ShowsLine tests in the current mode, or the line would come back at
    // the next rebuild.
    if (mCardMode)
        held.dated = 1;
    else
        held.done = 1;
    mHeldLines.SetItem(index, held);
    return index;
}

std::uint32_t QLRCompteTel::UnsettleLine(std::uint32_t heldIndex) {
    if (heldIndex < 1 || heldIndex > mHeldLines.GetCount())
        return 0;
    QLRInternetDataItem held;
    mHeldLines.GetItem(heldIndex, held);
    // Picks the same flag as SettleLine, so undoing must happen in the mode in which the line was
    // settled. The reference is into a local copy; SetItem below stores the change.
    std::uint8_t& flag = mCardMode ? held.dated : held.done;
    // A line that is not settled is still on display, and inserting it again would show it twice.
    if (!flag)
        return 0;
    flag = 0;
    mHeldLines.SetItem(heldIndex, held);
    return InsertDisplayedLine(held);
}

void QLRCompteTel::SetNoReconcileAt(std::uint32_t heldIndex, bool flag) {
    if (heldIndex < 1 || heldIndex > mHeldLines.GetCount())
        return;
    QLRInternetDataItem item;
    mHeldLines.GetItem(heldIndex, item);
    SetNoReconcile(item, flag);
}

// The displayed line is a copy of the held one, so both must be changed: the first for the screen,
// the second for the next rebuild and the saved store. Returns the held index, or 0.
std::uint32_t QLRCompteTel::SetNoReconcile(const QLRInternetDataItem& item, bool flag) {
    const std::uint32_t shown = FindDisplayedLine(item.filePosition);
    if (shown != 0) {
        QLRInternetDataItem line;
        mDisplayedLines.GetItem(shown, line);
        line.noReconcile = flag ? 1 : 0;
        mDisplayedLines.SetItem(shown, line);
    }
    const std::uint32_t index = FindHeldLine(item.filePosition);
    if (index != 0) {
        QLRInternetDataItem line;
        mHeldLines.GetItem(index, line);
        line.noReconcile = flag ? 1 : 0;
        mHeldLines.SetItem(index, line);
    }
    return index;
}

void QLRCompteTel::SetMarkedAddedAt(std::uint32_t heldIndex, bool flag) {
    if (heldIndex < 1 || heldIndex > mHeldLines.GetCount())
        return;
    QLRInternetDataItem item;
    mHeldLines.GetItem(heldIndex, item);
    SetMarkedAdded(item, flag);
}

// Changes the displayed copy and the held line for the same reason as SetNoReconcile. A line not
// on display is still changed among the held ones.
std::uint32_t QLRCompteTel::SetMarkedAdded(const QLRInternetDataItem& item, bool flag) {
    const std::uint32_t shown = FindDisplayedLine(item.filePosition);
    if (shown != 0) {
        QLRInternetDataItem line;
        mDisplayedLines.GetItem(shown, line);
        line.markedAdded = flag ? 1 : 0;
        mDisplayedLines.SetItem(shown, line);
    }
    const std::uint32_t index = FindHeldLine(item.filePosition);
    if (index != 0) {
        QLRInternetDataItem line;
        mHeldLines.GetItem(index, line);
        line.markedAdded = flag ? 1 : 0;
        mHeldLines.SetItem(index, line);
    }
    return index;
}

// ---- Candidates ----

bool QLRCompteTel::IsCandidate(const Operation& operation) {
    QLRCompteInternetPrefs prefs;
    GetPrefs(prefs);
    if (!(operation.status == 1 || (operation.status == 0 && prefs.showPrevu)))
        return false;
    // In a card mode only the current card's operations qualify. Otherwise those of cards with a
    // separate statement are left out, as they do not appear on the account's own statement; an
    // operation without a mode stays in.
    if (mCardMode)
        return operation.mode == prefs.encoursMode;
    return operation.mode == 0 || !mSeparateCards->Exists(static_cast<std::int16_t>(operation.mode));
}

void QLRCompteTel::AddCandidate(std::uint32_t id, const Operation& operation) {
    if (!IsCandidate(operation))
        return;
    // The match keys are dropped whenever the rows or their order change, here and in the methods
    // below that do so.
    DropMatchKeys();
    QLRStdListData row;
    row.kind = QLRStdListData::kOperation;
    row.compte = &GetCompte();
    row.operationID = id;
    std::vector<QLRStdListData>& rows = GetRows();
    if (mRebuilding) {
        // Sorted once when the rebuild ends.
        rows.push_back(row);
        return;
    }
    // A binary search, which relies on the rows being sorted already; a row equal to others goes
    // after them.
    const auto place = std::upper_bound(rows.begin(), rows.end(), row, [this](const QLRStdListData& a, const QLRStdListData& b) {
        return Compare(a, b) < 0;
    });
    rows.insert(place, row);
}

void QLRCompteTel::ChangeCandidate(std::uint32_t id, const Operation& operation) {
    // Removing and adding again covers all the cases at once: the operation may move in the sort
    // order, cease to be a candidate or become one.
    RemoveCandidate(id);
    AddCandidate(id, operation);
}

void QLRCompteTel::RemoveCandidate(std::uint32_t id) {
    // An operation that has no row is no error: nothing is erased.
    DropMatchKeys();
    std::vector<QLRStdListData>& rows = GetRows();
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [id](const QLRStdListData& row) {
                                  return row.kind == QLRStdListData::kOperation && row.operationID == id;
                              }),
               rows.end());
}

void QLRCompteTel::OperationAdded(std::uint32_t position, const Operation& operation) {
    QLRCompteModule::OperationAdded(position, operation);
    AddCandidate(position, operation);
}

void QLRCompteTel::OperationChanged(std::uint32_t position, const Operation& former, const Operation& current) {
    QLRCompteModule::OperationChanged(position, former, current);
    ChangeCandidate(position, current);
}

void QLRCompteTel::OperationDeleted(std::uint32_t position, const Operation& operation) {
    QLRCompteModule::OperationDeleted(position, operation);
    RemoveCandidate(position);
}

void QLRCompteTel::Rebuild() {
    DropMatchKeys();
    // While this is set, AddCandidate appends without searching for a place, so the rows are out
    // of order until SortRows.
    mRebuilding = true;
    try {
        QLRCompteModule::Rebuild();
    } catch (...) {
        // After a failure too, the flag must be cleared and the rows sorted, or later insertions
        // would append blindly or search an unsorted list.
        mRebuilding = false;
        SortRows();
        throw;
    }
    mRebuilding = false;
    SortRows();
    // The list shows the rows again in their order.
    QLRStdListOwner::BroadcastMessage(kMessageKind, kSortChanged, nullptr);
}

void QLRCompteTel::Reset() {
    DropMatchKeys();
    GetRows().clear();
    QLRCompteModule::Reset();
}

bool QLRCompteTel::GetCandidateOperation(std::uint32_t row, Operation& operation) {
    // Rows count from 0, unlike the lines, which count from 1. The test also catches a selection
    // left from a longer list.
    if (row >= GetRows().size())
        return false;
    GetCompte().GetOperation(GetRows()[row].operationID, operation);
    return true;
}

void QLRCompteTel::SetOperationsSort(std::int16_t key1, std::uint8_t ascending1, std::int16_t key2,
                                     std::uint8_t ascending2) {
    DropMatchKeys();
    QLRStdListOwner::SetOperationsSort(key1, ascending1, key2, ascending2);
}

// ---- Cards ----

bool QLRCompteTel::GetCurrentCardId(std::uint16_t& id) {
    // The stored card counts only while it is still one of the account's cards; a deleted or
    // changed mode gives false and leaves id alone.
    QLRCompteInternetPrefs prefs;
    GetPrefs(prefs);
    if (prefs.encoursMode == 0 || !mCards->Exists(static_cast<std::int16_t>(prefs.encoursMode)))
        return false;
    id = prefs.encoursMode;
    return true;
}

void QLRCompteTel::SetCurrentCard(std::uint16_t id, bool import) {
    // The card is stored before anything else, because the pop-up, the displayed lines and the
    // card import work from the preferences. The broadcast comes last, when listeners can read the
    // new state.
    QLRCompteInternetPrefs prefs;
    GetPrefs(prefs);
    prefs.defaultActionPointer = 1;
    prefs.encoursMode = id;
    SetPrefs(prefs);
    UpdateCardPopup();
    if (import)
        ImportCardFiles();
    BroadcastInte(qlr_inte_message::kCurrentCard, &id);
}

void QLRCompteTel::UpdateCardPopup() {
    CPPopUpButton* popup = GetCardPopup();
    if (popup != nullptr) {
        // Removing item 1 until none is left empties the menu, since the others move up.
        while (popup->CountItems() > 0)
            popup->RemoveItem(1);
        const std::int32_t count = mCards->CountResources();
        for (std::int32_t index = 1; index <= count; ++index) {
            Str255 name;
            mCards->GetName(mCards->GetIDAt(index, true), name);
            popup->AppendItem(name, true, false, false);
        }
        QLRCompteInternetPrefs prefs;
        GetPrefs(prefs);
        // Items stand in the order of mCards, on which the card pop-up command relies to turn an
        // item back into a card. A current card that is gone shows the first item without changing
        // the preference.
        std::int32_t place = 1;
        if (prefs.encoursMode != 0 && mCards->Exists(static_cast<std::int16_t>(prefs.encoursMode)))
            place = mCards->IndexOf(static_cast<std::int16_t>(prefs.encoursMode));
        if (count > 0)
            popup->SetValue(place);
    }
    // Outside the test on purpose: the cards decide which lines show even when there is no pop-up.
    RebuildDisplayedLines();
}

// ---- Selection ----

void QLRCompteTel::SelectLineAndRows(std::uint32_t line, const std::vector<std::uint32_t>& rows) {
    mSelectedLines.clear();
    if (line != 0)
        mSelectedLines.push_back(line);
    mSelectedRows = rows;
    if (mLinesListView != nullptr)
        mLinesListView->ShowModuleSelection();
    NotifySelectionChanged();
}

void QLRCompteTel::SelectLines(const std::vector<std::uint32_t>& lines) {
    mSelectedLines = lines;
    if (mLinesListView != nullptr)
        mLinesListView->ShowModuleSelection();
    NotifySelectionChanged();
}

void QLRCompteTel::TakeListSelection(const std::vector<std::uint32_t>& lines) {
    // The selection comes from the list itself, so unlike SelectLines this does not tell the list
    // to show it.
    mSelectedLines = lines;
    NotifySelectionChanged();
}

void QLRCompteTel::NotifySelectionChanged() {
    if (mBottomView != nullptr)
        mBottomView->Invalidate();
    BroadcastCommandStatus();
}

QLRInternetDataHeader& QLRCompteTel::GetLinesHeader() {
    // Made at first use. The destructor resets it early, as it gives its columns back to the
    // account.
    if (mLinesHeader == nullptr)
        mLinesHeader = std::make_unique<QLRInternetDataHeader>(GetCompte(), *this);
    return *mLinesHeader;
}

bool QLRCompteTel::HandleListKey(unsigned char key) {
    // Return and Enter point, Backspace and Delete remove. These keys count as handled even when
    // their command is disabled, so they go no further.
    switch (key) {
        case 13:
        case 3:
            ProcessCommandIfEnabled(qlr_internet_command::kPointer);
            return true;
        case 8:
        case 0x7F:
            ProcessCommandIfEnabled(qlr_internet_command::kDelete);
            return true;
        default:
            return false;
    }
}

// ---- Listening ----

void QLRCompteTel::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) {
    static constexpr std::int32_t kModeChanges[] = {1, 3, 4, 5, 6, 8, 10, 11, 12};
    // Only messages from this account's own modes set refresh the pop-up, and through it the
    // displayed lines. The base class receives each message in any case.
    if (kind == kModesMessage && &broadcaster == static_cast<CPBroadcaster*>(GetCompte().GetModesSet()) &&
        std::find(std::begin(kModeChanges), std::end(kModeChanges), number) != std::end(kModeChanges))
        UpdateCardPopup();
    QLRCompteModule::ListenToMessage(broadcaster, kind, number, parameter);
}

// ---- Commands ----

bool QLRCompteTel::PostInternetAction(QLRInternetActionFactory::Kind kind, std::int16_t parameter) {
    // Returns false when there is no factory or it makes no action for this kind. ProcessCommand
    // ignores the result and still counts the command as handled.
    QLRInternetActionFactory* factory = GetInternetActionFactory();
    CPAction* action = factory != nullptr ? factory->MakeAction(kind, *this, parameter) : nullptr;
    if (action == nullptr)
        return false;
    QLRModule::PostAction(action);
    return true;
}

void QLRCompteTel::EditCandidate() {
    // A copy, since SelectLineAndRows replaces the selection. Only the first selected operation is
    // edited, and the selection is narrowed to it and to the first selected line.
    const std::vector<std::uint32_t> rows = GetSelectedRows();
    if (rows.empty() || rows.front() >= GetRows().size())
        return;
    const std::uint32_t id = GetRows()[rows.front()].operationID;
    SelectLineAndRows(GetSelectedLines().empty() ? 0 : GetSelectedLines().front(), {rows.front()});
    QLRModule::PostAction(new QLRCompteEditOperationAction(GetCompte(), id, 0));
}

void QLRCompteTel::RevealOperation(std::uint32_t id) {
    GetCompte().SelectOperation(id, 0);
}

bool QLRCompteTel::UpdateFilterDateItem(bool& enabled) {
    QLRCompteInternetPrefs prefs;
    GetPrefs(prefs);
    enabled = !mCardMode && prefs.importDate != 0;
    Str255 title;
    CPMenuCommandTexts* menu = GetMenuCommandTexts();
    if (menu == nullptr || !menu->GetCommandTitle(qlr_internet_command::kResetFilterDate, title))
        CopyPString(title, mFilterDateText, 255);
    static const unsigned char kOpen[] = "\x02 (";
    // Cuts off an earlier date so that dates do not pile up in the title. In "Filtre (3)" the " ("
    // stands at position 7, so the length byte becomes 6 and "Filtre" remains.
    const int cut = FindPString(title, kOpen, true);
    if (cut > 0)
        title[0] = static_cast<unsigned char>(cut - 1);
    // Without a filter date the title stays bare, with no parentheses.
    if (prefs.importDate != 0) {
        Str255 date;
        DateToPString(prefs.importDate, date);
        CPPString text = CPPString::Concat(title, kOpen);
        text = CPPString::Concat(text, date);
        text = CPPString::Concat(text, CPPString::FromCString(")"));
        CopyPString(title, text, 255);
    }
    // Kept as the base for the next call in case the menu cannot give the title.
    mFilterDateText = CPPString::FromPString(title);
    if (menu != nullptr)
        menu->SetCommandTitle(qlr_internet_command::kResetFilterDate, title);
    return true;
}

bool QLRCompteTel::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    namespace cmd = qlr_internet_command;
    const bool lineSelected = !GetSelectedLines().empty();
    const std::vector<std::uint32_t> rows = GetSelectedRows();
    const bool opSelected = !rows.empty();
    // Pointing needs a line and an operation, and is barred while a card is only being consulted:
    // in a card mode, mCardPointing must be on.
    const bool pointing = lineSelected && opSelected && (!mCardMode || mCardPointing);
    const bool hasCards = mCards->CountResources() > 0;
    QLRInternetDataItem line;
    if (lineSelected)
        GetDisplayedLine(GetSelectedLines().front(), line);
    // Cleared once here, so that only the commands with a check mark need to set it.
    marked = false;
    switch (command) {
        case cmd::kDelete:
        case cmd::kAdd:
        case cmd::kMemorize:
        case cmd::kNext:
        case cmd::kAddDirectly:
            enabled = lineSelected;
            return true;
        case cmd::kInternet:
        case cmd::kFind:
        case cmd::kAssistant:
        case cmd::kBankLabels:
        case cmd::kOtherList:
        case cmd::kReadStatement:
        case cmd::kColor:
        case cmd::kSwapSigns:
        case cmd::kCardPopup:
            enabled = true;
            return true;
        case cmd::kDater:
            enabled = lineSelected && opSelected && !mCardMode;
            return true;
        case cmd::kPointer:
        case cmd::kPointerWithFrais:
        case cmd::kPointerWithErreur:
            enabled = pointing;
            return true;
        case cmd::kPointerWithAcompte:
            // Unlike the other pointing commands, this one takes exactly one operation.
            enabled = pointing && rows.size() == 1;
            return true;
        case cmd::kEdit:
        case cmd::kShowEnclosure:
        case cmd::kOpenEnclosure:
        case cmd::kShowNote:
        case cmd::kReveal:
            enabled = opSelected;
            return true;
        case cmd::kCardConsultation:
            enabled = hasCards && !mCardPointing;
            marked = IsCardConsultation();
            return true;
        case cmd::kCardPointing:
            // Starting needs a selected line and no card mode. Once pointing is on, the command
            // stays enabled without a selection, so that it can always be ended.
            enabled = hasCards && ((lineSelected && !mCardMode) || mCardPointing);
            marked = IsCardPointing();
            return true;
        case cmd::kResetFilterDate:
            return UpdateFilterDateItem(enabled);
        case cmd::kFilterDateBack: {
            QLRCompteInternetPrefs prefs;
            GetPrefs(prefs);
            enabled = !mCardMode && prefs.importDate != 0;
            return true;
        }
        case cmd::kNoReconcile:
            enabled = lineSelected;
            marked = lineSelected && line.noReconcile != 0;
            return true;
        case cmd::kMarkedAdded:
            // Available while consulting a card, not while pointing on one.
            enabled = mCardMode && !mCardPointing && lineSelected;
            marked = lineSelected && line.markedAdded != 0;
            return true;
        default:
            return QLRCompteModule::ValidateCommand(command, enabled, marked);
    }
}

bool QLRCompteTel::ProcessCommand(std::int32_t command) {
    namespace cmd = qlr_internet_command;
    using Kind = QLRInternetActionFactory::Kind;
    switch (command) {
        case cmd::kDelete:
            PostInternetAction(Kind::kDelete, 0);
            return true;
        case cmd::kInternet:
            return true;
        case cmd::kAdd:
            PostInternetAction(Kind::kAdd, 0);
            return true;
        case cmd::kDater:
            // ValidateCommand already disables this in a card mode; a call that arrives anyway
            // during consultation gets an alert instead of an action.
            if (IsCardConsultation())
                ShowWarningAlertRes(353, 22);
            else
                PostInternetAction(Kind::kDater, 0);
            return true;
        case cmd::kPointer:
            PostInternetAction(Kind::kPointer, 1);
            return true;
        case cmd::kMemorize:
            if (!GetSelectedLines().empty())
                MemorizeLineLabel(GetSelectedLines().front());
            return true;
        case cmd::kFind:
            SelectFirstLineWithMatch(true);
            return true;
        case cmd::kNext:
            SelectNextMatch(true);
            return true;
        case cmd::kEdit:
            EditCandidate();
            return true;
        case cmd::kAddDirectly:
            // The same kind of action as kAdd; the parameter, 1 instead of 0, is what tells the
            // two apart.
            PostInternetAction(Kind::kAdd, 1);
            return true;
        case cmd::kAssistant:
            // With the option key the file is asked for at once, as for command 3418.
            if ((GetCurrentKeyModifiers() & kAssistantBypassKey) != 0)
                OpenStatementFile(*this);
            else
                new QLRReleveInternetAssistantForm(GetCompte(), *this);
            return true;
        case cmd::kReadStatement:
            OpenStatementFile(*this);
            return true;
        case cmd::kCardConsultation:
            ToggleCardConsultation();
            return true;
        case cmd::kCardPointing:
            ToggleCardPointing();
            return true;
        case cmd::kBankLabels:
            OpenBankLabelsEditor();
            return true;
        case cmd::kOtherList:
            OpenOtherListEditor();
            return true;
        case cmd::kShowEnclosure:
            PostInternetAction(Kind::kShowEnclosure, 0);
            return true;
        case cmd::kOpenEnclosure:
            PostInternetAction(Kind::kOpenEnclosure, 0);
            return true;
        case cmd::kShowNote:
            PostInternetAction(Kind::kShowNote, 0);
            return true;
        case cmd::kColor: {
            // Items count from 1 and the table from 0: item 5 reads entry 4 and gives mode 7. An
            // item past the seventh gives mode 1, and no item changes nothing.
            CPPopUpButton* popup = GetColorPopup();
            const std::int32_t item = popup != nullptr ? popup->GetValue() : 0;
            if (item >= 1)
                SetColorMode(item <= 7 ? kColorModeOfItem[item - 1] : 1);
            return true;
        }
        case cmd::kReveal: {
            const std::vector<std::uint32_t> rows = GetSelectedRows();
            // The row is checked against the current rows, as the selection may be older than they
            // are.
            if (!rows.empty() && rows.front() < GetRows().size())
                RevealOperation(GetRows()[rows.front()].operationID);
            return true;
        }
        case cmd::kResetFilterDate:
            ResetFilterDate();
            return true;
        case cmd::kNoReconcile:
            ToggleNoReconcile();
            return true;
        case cmd::kFilterDateBack:
            MoveFilterDateBack();
            return true;
        case cmd::kSwapSigns:
            SwapSigns();
            return true;
        case cmd::kMarkedAdded:
            ToggleMarkedAdded();
            return true;
        case cmd::kPointerWithFrais:
            PostInternetAction(Kind::kPointerWithFrais, 2);
            return true;
        case cmd::kPointerWithAcompte:
            PostInternetAction(Kind::kPointerWithAcompte, 3);
            return true;
        case cmd::kPointerWithErreur:
            PostInternetAction(Kind::kPointerWithErreur, 4);
            return true;
        case cmd::kCardPopup: {
            CPPopUpButton* popup = GetCardPopup();
            const std::int32_t item = popup != nullptr ? popup->GetValue() : 0;
            // The item's place in the menu is its place in mCards. Passing true also imports the
            // files of the card chosen.
            if (item >= 1 && item <= mCards->CountResources())
                SetCurrentCard(static_cast<std::uint16_t>(mCards->GetIDAt(item, true)), true);
            // In a card mode the candidates depend on the current card, so they are emptied and
            // built again after it has been stored, and only then is a match looked for.
            Reset();
            Rebuild();
            SelectFirstLineWithMatch(false);
            return true;
        }
        default:
            return QLRCompteModule::ProcessCommand(command);
    }
}
