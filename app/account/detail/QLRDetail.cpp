/*
 * Keeps the lines that a filter picks from one or more accounts, with running totals, and shows
 * them in a totals view, a list view and a bottom view. A line holds ids, a kind, a date and a
 * status; amounts are read back from the account when needed. While the filter's Fill runs,
 * AddItem only gathers lines, and Refresh then sorts them once; later changes go through AddItem
 * and RemoveItem one at a time. Listeners learn of changes by broadcast. Editing, deleting,
 * copying and exporting go through a replaceable services object.
 */
#include "app/account/detail/QLRDetail.h"

#include "app/account/detail/QLRDetailActions.h"
#include "app/account/detail/QLRDetailViews.h"
#include "app/account/detail/QLRListWithHeaderActions.h"
#include "app/account/detail/QLRSubDetailFilter.h"
#include "app/account/actions/QLRCompteDeleteActions.h"
#include "app/account/actions/QLRCompteEditActions.h"
#include "app/shell/QLRContainer.h"
#include "app/shell/QLRWindow.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPPopUpButton.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserMasks.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLREditorServices.h"
#include "model/context/QLRWindowServices.h"
#include "model/records/ListKeys.h"
#include "model/records/MaskSelections.h"
#include "platform/memory/Handles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

namespace {

// Puts values made of a rank above and a position below in ascending order: a stable sort on
// the rank's digits alone keeps equal ranks in their positions' order, given in that order,
// which is the order of the whole values. Digits that every rank shares are passed over.
void SortRankedPositions(std::vector<std::uint64_t>& ranked) {
    // Eleven bits make 2048 counters per pass, and the passes at shifts 32, 43 and 54 cover the 32
    // bits of the rank. The last pass finds only ten bits left.
    constexpr unsigned kDigitBits = 11;
    constexpr std::uint64_t kDigitMask = (std::uint64_t{1} << kDigitBits) - 1;
    std::vector<std::uint64_t> other(ranked.size());
    for (unsigned shift = 32; shift < 64; shift += kDigitBits) {
        std::array<std::uint32_t, kDigitMask + 1> starts{};
        for (const std::uint64_t value : ranked)
            ++starts[(value >> shift) & kDigitMask];
        // If the first value's digit was counted as often as there are values, they all share it
        // and the pass would move nothing. This reads front(), so the vector must not be empty;
        // OrderByDate calls only with an unsorted one.
        if (starts[(ranked.front() >> shift) & kDigitMask] == ranked.size())
            continue;
        // Turns counts into starting places: counts 2, 0, 3 become 0, 2, 2. The exchange hands
        // back the old count while it stores the running sum.
        std::uint32_t start = 0;
        for (std::uint32_t& count : starts)
            start += std::exchange(count, start);
        // Going forward through the values and advancing each start keeps values with the same
        // digit in their present order, which the following passes rely on.
        for (const std::uint64_t value : ranked)
            other[starts[(value >> shift) & kDigitMask]++] = value;
        // After the swap ranked holds the latest order again, so a pass that is skipped can leave
        // it as it is.
        ranked.swap(other);
    }
}

constexpr std::int16_t kBusyCursor = 4;
constexpr std::uint16_t kOptionModifier = 0x0800;
// This entry of the string list is the name under which LoadDefaultColumns looks for, or saves,
// the detail's columns.
constexpr std::int16_t kPresentationNames = 363;
constexpr std::int16_t kDetailPresentation = 2;
constexpr std::int16_t kFrameworkTexts = 271;
constexpr std::int16_t kFindTitle = 14;
constexpr std::int32_t kEditMenu = 2;
constexpr std::int32_t kBeforeMenu = 3;
// Deactivate puts this definition back into the Edit menu after Activate has loaded the detail's
// own one.
constexpr std::int32_t kEditDefinition = 130;
constexpr std::int32_t kDetailEditDefinition = 9001;
constexpr std::int32_t kDetailMenuDefinition = 9000;
// Lines by the thousand: a fill of many lines copies the array at each growth.
constexpr std::uint32_t kLineGrowth = 1024;

QLRDetailServices gDefaultDetailServices;
// Not owned. While it is null, GetDetailServices answers with the default object above.
QLRDetailServices* gDetailServices = nullptr;

// Amounts in a total order: a NaN from a damaged record after every number.
int CompareDetailAmounts(double a, double b) {
    // A plain < would make a NaN equal to every number, so that 1 and 2 would both equal it and
    // still differ from each other. Sorting needs a consistent order, so two NaNs are equal and
    // one alone goes last.
    const bool aNaN = std::isnan(a);
    const bool bNaN = std::isnan(b);
    if (aNaN || bNaN)
        return aNaN == bNaN ? 0 : (aNaN ? 1 : -1);
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Restores the cursor also when the fill throws.
class BusyCursor {
public:
    BusyCursor() { PushCursorKind(kBusyCursor); }
    ~BusyCursor() { PopCursor(); }
    // A copy would pop the cursor a second time for a single push.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

// ---- Services ----

// The list's own copy and export, posted on the detail: they only produce output, so the handler
// keeps neither for undo.
void QLRDetailServices::PostCopy(QLRDetail& detail) {
    if (QLRDetailListView* list = detail.GetListView())
        detail.PostAction(new QLRListWithHeaderCopyAction(*list));
}

void QLRDetailServices::PostExport(QLRDetail& detail, ConstStringPtr title) {
    if (QLRDetailListView* list = detail.GetListView())
        detail.PostAction(new QLRListWithHeaderExportAction(*list, title));
}
// The module's own preview of its printed pages, in place of the detail's command.
void QLRDetailServices::CreatePrintPreview(QLRDetail& detail, ConstStringPtr) {
    detail.DoPrintPreview();
}

// Edits and deletions are the operation list's actions, posted on the detail so that "Annuler"
// takes them back.
void QLRDetailServices::EditOperation(QLRDetail& detail, QLRCompte& compte, std::uint32_t operation) {
    detail.PostAction(new QLRCompteEditOperationAction(compte, operation, 0));
}

void QLRDetailServices::EditSplitLine(QLRDetail& detail, QLRCompte& compte, std::uint32_t operation,
                                      std::uint32_t splitLine) {
    detail.PostAction(new QLRCompteEditSsOperationAction(compte, operation, splitLine));
}

// One action per account, in the order the accounts first come.
void QLRDetailServices::DeleteLines(QLRDetail& detail, const std::vector<DetailItem>& lines) {
    // The outer list keeps each account once. A line without an account is left out, and every
    // action receives only lines of its own account, in the order they were given.
    std::vector<QLRCompte*> comptes;
    for (const DetailItem& line : lines)
        if (line.compte != nullptr && std::find(comptes.begin(), comptes.end(), line.compte) == comptes.end())
            comptes.push_back(line.compte);
    for (QLRCompte* compte : comptes) {
        std::vector<QLRDeletedDetailLine> deleted;
        for (const DetailItem& line : lines)
            if (line.compte == compte)
                deleted.push_back(QLRDeletedDetailLine{line.kind, line.compte, line.operation, line.splitLine});
        detail.PostAction(new QLRCompteDeleteDetailItemsAction(*compte, deleted));
    }
}

// Only the opening balances have a dialog to edit them; latent gains just beep.
void QLRDetailServices::EditBalances(QLRCompte& compte, bool latentGains) {
    if (latentGains)
        Beep();
    else
        GetWindowServices().OpenComptePrefsDialog(&compte, 2, 0);
}

QLRDetailServices& GetDetailServices() {
    return gDetailServices != nullptr ? *gDetailServices : gDefaultDetailServices;
}

// Null brings the default services back. The object passed must outlive its use, since only its
// address is kept.
void SetDetailServices(QLRDetailServices* services) {
    gDetailServices = services;
}

// ---- Sort keys ----

// What a line sorts by in one column, read once.
struct QLRDetail::SortContext {
    std::uint8_t kind = 0;
    CPDate date = 0;
    std::int8_t status = 0;
    double amount = 0.0;
    ListSortKey key;
};

namespace {

// Calendar days: two instants two days apart or more lie on different days whatever the time
// zone, and the same instant on the same day; only the others need the calendar.
int CompareDetailDays(CPDate a, CPDate b) {
    // Instants 30 hours apart may fall on neighbouring days or skip one, so their order as days is
    // left to the calendar; from 48 hours on the answer is known without it. Comparing before
    // subtracting keeps the difference positive, so that it cannot wrap.
    constexpr CPDate kTwoDays = 2 * 86400;
    if (a == b)
        return 0;
    if (a > b && a - b >= kTwoDays)
        return 1;
    if (b > a && b - a >= kTwoDays)
        return -1;
    return CompareCPDates(a, b, false);
}

// Balance lines are placed by kind alone, whatever the column: opening balances before the
// operations, latent gains after them. Two operation lines compare by the column's value and then
// by kind, so that an operation comes before its VAT line when the values are equal.
int CompareSortContexts(const QLRDetail::SortContext& a, const QLRDetail::SortContext& b, std::uint8_t column) {
    const bool aOperation = qlr_detail_line::IsOperationKind(a.kind);
    const bool bOperation = qlr_detail_line::IsOperationKind(b.kind);
    if (!aOperation || !bOperation)
        return a.kind - b.kind;
    int result = 0;
    switch (column) {
    case list_column::kDate:
        result = CompareDetailDays(a.date, b.date);
        break;
    case list_column::kMontant:
    case list_column::kMontantTva:
    case list_column::kMontantHorsTva:
        result = CompareDetailAmounts(a.amount, b.amount);
        break;
    case list_column::kStatus:
        result = a.status - b.status;
        break;
    default:
        result = CompareListSortKeys(a.key, b.key);
        break;
    }
    return result != 0 ? result : a.kind - b.kind;
}

}  // namespace

// ---- Construction ----

QLRDetail::QLRDetail(CPCommandHandler* next, CPModelObject* modelOwner, QLRDetailFilter* filter,
                     OSType defaultDevise, OSType displayDevise, std::uint8_t totalsMode,
                     CPResourceSet* windowPositions, CPResourceSet* displayPrefs, bool ownsFilter)
    : QLRModule(next, modelOwner, kModuleID, windowPositions, displayPrefs),
      mFilter(filter),
      mOwnsFilter(ownsFilter),
      mItems(kLineGrowth),
      mDefaultDevise(defaultDevise),
      mTotalsMode(totalsMode) {
    // Each refresh empties the lines and fills them again, about as many.
    mItems.SetKeepsStorageWhenEmptied(true);
    // Last come the steps that need a built object: the base SetDevise is called directly, so no
    // currency control is touched before the views exist, and the filter receives the detail only
    // once the header is there.
    StartListening();
    QLRModule::SetDevise(displayDevise);
    mHeader = std::make_unique<QLRDetailListHeader>(*this);
    if (mFilter != nullptr)
        mFilter->SetDetail(this);
}

QLRDetail::~QLRDetail() {
    // From here CloseLines does nothing, so that a close request arriving during the teardown
    // cannot delete the detail a second time.
    mClosing = true;
    Deactivate();
    // Sub-details read this detail's lines: they go first.
    while (!mSubDetails.empty()) {
        // The sub-detail leaves the list before it is deleted. The loop therefore ends even though
        // its destructor may also look for itself among its parent's sub-details.
        QLRDetail* sub = mSubDetails.back();
        mSubDetails.pop_back();
        sub->ParentGone();
        delete sub;
    }
    // A sub-detail that closes before its parent takes itself out of the parent's list, which
    // would otherwise delete it again.
    if (mParent != nullptr) {
        auto& siblings = mParent->mSubDetails;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    DeleteViews();
    // An owned filter goes with the detail. One that belongs to somebody else is only detached,
    // since it lives on and must not keep a pointer to this detail.
    if (mFilter != nullptr) {
        if (mOwnsFilter)
            delete mFilter;
        else
            mFilter->DetachDetail();
    }
    mFilter = nullptr;
    mHeader.reset();
    QLRSelectionMask::Dispose(mSearchMask);
    QLRSelectionMask::Dispose(mFindMask);
}

void QLRDetail::DeleteViews() {
    CPWindow* window = GetWindow();
    // The pane leaves its container before it is deleted, so that the container keeps no pointer
    // to it.
    const auto remove = [&](CPPane* pane) {
        if (pane == nullptr)
            return;
        if (CPPaneContainer* parent = pane->GetParent())
            parent->RemovePane(pane);
        delete pane;
    };
    // Each member is cleared before its view is deleted, so code that runs during the deletion
    // finds null, which the other methods test for. The display view goes first because it was
    // built on the list view.
    QLRDetailDisplayView* display = mDisplayView;
    mDisplayView = nullptr;
    delete display;
    QLRDetailListView* list = mListView;
    mListView = nullptr;
    remove(list);
    QLRDetailTotauxView* totaux = mTotauxView;
    mTotauxView = nullptr;
    remove(totaux);
    QLRDetailBottomView* bottom = mBottomView;
    mBottomView = nullptr;
    remove(bottom);
    (void)window;
}

QLRDetail* QLRDetail::New(CPCommandHandler* next, CPModelObject* modelOwner, QLRDetailFilter* filter,
                          OSType defaultDevise, OSType displayDevise, std::uint8_t totalsMode,
                          CPResourceSet* windowPositions, CPResourceSet* displayPrefs, bool ownsFilter) {
    auto* detail = new QLRDetail(next, modelOwner, filter, defaultDevise, displayDevise, totalsMode,
                                 windowPositions, displayPrefs, ownsFilter);
    // If building the views fails, the detail is deleted, along with the filter when it is owned,
    // and the caller gets the exception instead of a half-built detail.
    try {
        detail->CreateViews(nullptr, nullptr, nullptr);
    } catch (...) {
        delete detail;
        throw;
    }
    return detail;
}

QLRDetail* QLRDetail::NewForModule(QLRModule& module, QLRDetailFilter* filter, OSType defaultDevise,
                                   OSType displayDevise, std::uint8_t totalsMode, CPResourceSet* windowPositions,
                                   CPResourceSet* displayPrefs, bool ownsFilter) {
    return New(&module, &module, filter, defaultDevise, displayDevise, totalsMode, windowPositions, displayPrefs,
               ownsFilter);
}

void QLRDetail::Release(QLRDetail* detail) {
    delete detail;
}

// This deletes the object itself: a caller must not touch the detail, nor a filter it owns, once
// this returns.
void QLRDetail::CloseLines() {
    if (!mClosing)
        Release(this);
}

void QLRDetail::CreateViews(CPWindow* window, CPPaneContainer* host, CPPaneContainer* bottomBar) {
    namespace resize = pane_resize;
    // Without a window the detail makes its own and closes it with itself. With one, it builds its
    // views in the given host, or in the window's content if there is no host.
    if (window == nullptr) {
        Str255 title;
        GetTitle(title);
        const PaneRect frame{100, 100, static_cast<std::int16_t>(100 + kWindowHeight),
                             static_cast<std::int16_t>(100 + kWindowWidth)};
        window = new QLRWindow(kModuleID, cp_window::kDocument, this, title,
                               cp_window::kResizable | cp_window::kClosable | cp_window::kMiniaturizable, &frame);
        mOwnsWindow = true;
        SetClosesWindow(true);
    }
    SetWindow(window);
    if (host == nullptr)
        host = window;
    PaneRect bounds;
    host->GetContentBounds(bounds);
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    // The totals take the top, the list the middle and the bottom view the rest. The list alone
    // grows in height.
    mTotauxView = new QLRDetailTotauxView(*this, nullptr, host, 1, 0, 0, width, kTotalsHeight, resize::kWidth);
    std::int32_t listHeight = height - kTotalsHeight;
    // When a separate bar takes the bottom view, the list keeps that height for itself.
    if (bottomBar == nullptr)
        listHeight -= kBottomHeight;
    mListView = new QLRDetailListView(*this, nullptr, host, 2, 0, kTotalsHeight, width, listHeight,
                                      resize::kWidth | resize::kHeight);
    mDisplayView = new QLRDetailDisplayView(*this, mListView, 3);
    if (bottomBar != nullptr)
        mBottomView = new QLRDetailBottomView(*this, nullptr, bottomBar, 4, 0, 0, width, kBottomHeight,
                                              resize::kWidth);
    else
        mBottomView = new QLRDetailBottomView(*this, nullptr, host, 4, 0, kTotalsHeight + listHeight, width,
                                              kBottomHeight, resize::kWidth | resize::kTopMargin);
    // The columns must be loaded before the list receives its lines, and the lines and totals
    // start from nothing before the first fill, because AddItem only adds to them.
    mHeader->RemoveAllColumns();
    mHeader->Refresh();
    LoadDefaultColumns();
    mListView->SetArray(&mItems);
    if (mOwnsWindow) {
        Str255 title;
        GetTitle(title);
        window->SetTitle(title);
        window->Show();
    }
    ClearItems();
    Refresh();
}

void QLRDetail::LoadDefaultColumns() {
    const CPPString name = CPPString::FromStringList(kPresentationNames, kDetailPresentation);
    // A saved presentation of that name replaces the header's columns. If there is none, the
    // header's present columns are saved under the name, so that the next detail finds them;
    // without a set they are simply used.
    CPResourceSet* set = GetColumnsSet();
    if (set != nullptr && set->ExistsNamed(name.GetPtr())) {
        set->GetArray(set->GetIDByName(name.GetPtr()), mHeader->GetItems());
        mHeader->Refresh();
        mHeader->ResetColumns();
        return;
    }
    mHeader->Refresh();
    if (set != nullptr && set->CanAdd())
        set->PutArray(set->GetUniqueID(), name.GetPtr(), mHeader->GetItems());
}

// ---- Lines ----

DetailItem QLRDetail::GetItem(std::uint32_t index) const {
    DetailItem item;
    mItems.GetItem(index, item);
    return item;
}

// The sign of the amount picks the income or expense side, and the separate sign argument says
// whether the line comes or goes. Removing an expense of -40 thus adds +40 on the expense side,
// where it was counted. Zero goes with the expenses.
void QLRDetail::AddToTotals(std::int8_t status, bool vat, double amount, int sign) {
    AddToMontantCell(mTotals, status, amount > 0.0, sign * amount);
    if (vat)
        mVatTotals.tva += sign * amount;
    else
        mVatTotals.ht += sign * amount;
}

std::uint32_t QLRDetail::InsertionIndex(const DetailItem& item) {
    // After the last line that sorts before or with it. A fill mostly comes in the order of the
    // sort: the end is tried first.
    const std::uint32_t count = mItems.GetCount();
    if (count == 0 || CompareLines(GetItem(count), item) <= 0)
        return count + 1;
    // The last line is known to sort after the new one, so the answer lies between 1 and count.
    // The search narrows down to the first line that sorts after the item, and equal lines stay in
    // the order they came.
    std::uint32_t low = 1;
    std::uint32_t high = count;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (CompareLines(GetItem(middle), item) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void QLRDetail::AddItem(std::uint8_t kind, QLRCompte* compte, std::uint32_t operation, std::uint32_t splitLine,
                        CPDate date, std::int8_t status, bool vat, bool quiet, double amount) {
    // The line stores no amount: the one given goes only into the totals and the message. A later
    // RemoveItem must therefore be given the same amount, status and VAT flag for the totals to
    // come back to where they were.
    DetailItem item;
    item.kind = kind;
    item.compte = compte;
    item.operation = operation;
    item.splitLine = splitLine;
    item.date = date;
    item.status = status;
    AddToTotals(status, vat, amount, 1);
    // During a fill the line waits in mFilled until Refresh appends and sorts the whole batch.
    // Otherwise it goes straight to its sorted place.
    if (mFilling)
        mFilled.push_back(item);
    else
        mItems.InsertItemAt(InsertionIndex(item), &item);
    if (!quiet) {
        // The change is a local variable, so a listener may read it during the message but must
        // not keep its address.
        QLRDetailChange change{item, status, amount};
        BroadcastMessage(qlr_detail_message::kKind, qlr_detail_message::kLineAdded, &change);
    }
}

void QLRDetail::RemoveItem(std::uint8_t kind, QLRCompte* compte, std::uint32_t operation, std::uint32_t splitLine,
                           CPDate date, std::int8_t status, bool vat, double amount) {
    const std::uint32_t count = mItems.GetCount();
    for (std::uint32_t index = 1; index <= count; ++index) {
        const DetailItem line = GetItem(index);
        // Kind, account, operation and split line identify a line. Date and status are not
        // compared, because the caller may be reporting values that differ from the stored ones.
        if (line.operation != operation || line.splitLine != splitLine || line.kind != kind || line.compte != compte)
            continue;
        mItems.RemoveItemAt(index);
        // The totals change only once the line is found, so removing a line that was never listed
        // leaves them alone. The message carries the caller's date and status, not the stored
        // ones.
        AddToTotals(status, vat, amount, -1);
        DetailItem item = line;
        item.date = date;
        item.status = status;
        QLRDetailChange change{item, status, amount};
        BroadcastMessage(qlr_detail_message::kKind, qlr_detail_message::kLineRemoved, &change);
        return;
    }
}

void QLRDetail::ClearItems() {
    // Lines waiting in mFilled go as well; otherwise a clearing in the middle of a fill would
    // leave lines in the list that the totals no longer count.
    mFilled.clear();
    mItems.RemoveAll();
    mTotals = ExtMontantSet{};
    mVatTotals = TvaMontant{};
}

void QLRDetail::Refresh() {
    {
        BusyCursor busy;
        // A fill appends and sorts once at the end: the lines of several accounts interleave, and
        // inserting each in place would move the array's tail every time. The stable sort keeps
        // equal lines in the order they came, as insertion after equal lines does. The lines
        // reach the array, and the list, in one go: one by one, the list would grow a line at a time.
        const bool outer = !mFilling;
        mFilling = true;
        // The flag drops first, so that a line added from here on is inserted in place.
        // shrink_to_fit gives up the batch's memory, which would otherwise stay for the detail's
        // life.
        const auto finish = [this] {
            mFilling = false;
            if (!mFilled.empty())
                mItems.AppendItems(static_cast<std::uint32_t>(mFilled.size()), mFilled.data());
            mFilled.clear();
            mFilled.shrink_to_fit();
            SortLines();
        };
        try {
            if (mFilter != nullptr)
                mFilter->Fill();
        } catch (...) {
            // A fill that fails halfway still delivers and sorts what it had, so the lines agree
            // with the totals already added. The exception then passes on and no refill message is
            // sent.
            if (outer)
                finish();
            throw;
        }
        if (outer)
            finish();
    }
    // Sent outside the block, when the ordinary cursor is back and, for the outermost call, the
    // lines are in place and sorted.
    BroadcastMessage(qlr_detail_message::kKind, qlr_detail_message::kRefilled, nullptr);
}

// Returns the amount converted from the account's currency, and gives the unconverted one in
// stored. It follows the filter's settings, so the parts of one operation add up to the whole
// without counting anything twice.
double QLRDetail::GetItemAmount(const DetailItem& item, double& stored, bool& income, bool& vat) {
    stored = 0.0;
    income = true;
    vat = item.kind == qlr_detail_line::kOperationTva || item.kind == qlr_detail_line::kSplitLineTva;
    if (item.compte == nullptr)
        return 0.0;
    QLRCompte& compte = *item.compte;
    const bool vatApart = mFilter != nullptr && mFilter->IsVatApart();
    const bool splitLines = mFilter != nullptr && mFilter->HasSplitLines();
    if (qlr_detail_line::IsOperationKind(item.kind)) {
        Operation operation;
        compte.GetOperation(item.operation, operation);
        switch (item.kind) {
        case qlr_detail_line::kOperation:
            if (vatApart)
                stored = operation.montant - operation.montantTva -
                         (splitLines ? operation.montantSousOp - operation.montantTvaSousOp : 0.0);
            else
                stored = operation.montant - (splitLines ? operation.montantSousOp : 0.0);
            break;
        case qlr_detail_line::kOperationTva:
            stored = operation.montantTva - (splitLines ? operation.montantTvaSousOp : 0.0);
            break;
        default: {
            SousOperation split;
            compte.GetSousOperation(item.splitLine, split);
            stored = item.kind == qlr_detail_line::kSplitLineTva
                         ? split.montantTva
                         : split.montant - (vatApart ? split.montantTva : 0.0);
            break;
        }
        }
        // A part that comes to zero, such as an operation wholly covered by its split lines, takes
        // its side from the sign of the whole operation.
        income = stored > 0.0 || (stored == 0.0 && operation.montant >= 0.0);
    } else {
        MontantSet amounts{};
        if (item.kind <= qlr_detail_line::kReportPrevu)
            compte.GetReport(amounts);
        else
            compte.GetTitresSoldes(amounts);
        // Brings both families of balance kinds to 0, 1 and 2: an opening balance's kind already
        // is that number, and a latent gain of kind 8 becomes 1, the engage amount.
        const std::uint8_t offset =
            item.kind <= qlr_detail_line::kReportPrevu ? item.kind : static_cast<std::uint8_t>(item.kind - 7);
        stored = offset == 0 ? amounts.pointe : (offset == 1 ? amounts.engage : amounts.prevu);
        income = stored >= 0.0;
    }
    return ConvertFromAccount(compte, stored);
}

OSType QLRDetail::GetAccountDevise(QLRCompte* compte) {
    return mFilter != nullptr ? mFilter->GetAccountDevise(compte) : 0;
}

void QLRDetail::GetFilterName(StringPtr text) {
    // A zero length byte is an empty Pascal string: the caller gets usable text even without a
    // filter.
    text[0] = 0;
    if (mFilter != nullptr)
        mFilter->GetName(text);
}

void QLRDetail::GetFilterKindTitle(StringPtr text) {
    text[0] = 0;
    if (mFilter != nullptr)
        mFilter->GetKindTitle(text);
}

void QLRDetail::GetFilterDescription(StringPtr text) {
    text[0] = 0;
    if (mFilter != nullptr)
        mFilter->GetDescription(text);
}

void QLRDetail::GetTitle(StringPtr text) {
    text[0] = 0;
    if (mFilter != nullptr)
        mFilter->GetTitle(text);
}

// ---- Options ----

void QLRDetail::SetDevise(OSType code) {
    QLRModule::SetDevise(code);
    ShowDeviseInControl(code);
}

// Falls back on the detail's present currency when there is no control or group, or when the
// chosen place gives no code, so the currency is never set to 0 from here.
OSType QLRDetail::GetChosenDevise() {
    CPPopUpButton* control = GetDeviseControl();
    QLRUserPreferences* group = GetGroup();
    if (control == nullptr || group == nullptr)
        return GetDevise();
    const OSType code = group->GetDeviseCodeAt(control->GetValue());
    return code != 0 ? code : GetDevise();
}

void QLRDetail::ShowDeviseInControl(OSType code) {
    CPPopUpButton* control = GetDeviseControl();
    QLRUserPreferences* group = GetGroup();
    // Without a control or a group there is nothing to show the currency in; the module has
    // already taken it.
    if (control == nullptr || group == nullptr)
        return;
    Str255 name;
    group->GetDeviseName(code, name);
    control->SetTitle(name);
    control->SetValue(group->GetDeviseIndex(code));
}

namespace {

std::int32_t TakePullDownChoice(CPPopUpButton* control) {
    if (control == nullptr)
        return 0;
    // Reading the choice also resets the control, so that the same item can be chosen again. 0
    // means that nothing was chosen.
    const std::int32_t choice = control->GetValue();
    control->SetValue(0);
    return choice;
}

}  // namespace

std::int32_t QLRDetail::TakeNotesChoice() {
    return TakePullDownChoice(GetNotesControl());
}

std::int32_t QLRDetail::TakeEnclosuresChoice() {
    return TakePullDownChoice(GetEnclosuresControl());
}

void QLRDetail::GetSortOrder(std::uint8_t& column, bool& ascending) const {
    column = mSortColumn;
    ascending = mAscending;
}

QLRDetail::SortContext QLRDetail::MakeSortContext(const DetailItem& item, std::uint8_t column) {
    SortContext sort;
    sort.kind = item.kind;
    sort.date = item.date;
    sort.status = item.status;
    // Balance lines sort by kind alone, so nothing is read from the account for them.
    if (!qlr_detail_line::IsOperationKind(item.kind) || item.compte == nullptr)
        return sort;
    // Of the two amounts, the stored one is kept as the key, in the account's own currency; the
    // converted result is not used. The three amount columns share it.
    if (column == list_column::kMontant || column == list_column::kMontantTva ||
        column == list_column::kMontantHorsTva) {
        bool income = false;
        bool vat = false;
        GetItemAmount(item, sort.amount, income, vat);
    } else if (column != list_column::kDate && column != list_column::kStatus) {
        Operation operation;
        item.compte->GetOperation(item.operation, operation);
        if (item.kind >= qlr_detail_line::kSplitLine) {
            SousOperation split;
            item.compte->GetSousOperation(item.splitLine, split);
            sort.key = MakeSplitLineSortKey(*item.compte, operation, split, column);
        } else {
            sort.key = MakeOperationSortKey(*item.compte, operation, column);
        }
    }
    return sort;
}

int QLRDetail::CompareLines(const DetailItem& a, const DetailItem& b) {
    // Descending order turns the whole result round, so the balance lines change ends too: latent
    // gains come first and opening balances last.
    const int result =
        CompareSortContexts(MakeSortContext(a, mSortColumn), MakeSortContext(b, mSortColumn), mSortColumn);
    return mAscending ? result : -result;
}

void QLRDetail::SetSortOrder(std::uint8_t column, bool ascending) {
    mSortColumn = column;
    mAscending = ascending;
    {
        BusyCursor busy;
        SortLines();
    }
    // The listeners get the address of this local copy, which is valid only during the broadcast.
    std::uint8_t parameter = column;
    BroadcastMessage(qlr_detail_message::kKind, qlr_detail_message::kSortOrder, &parameter);
}

void QLRDetail::SortLines() {
    // The order lists the present positions, from 0, as they should follow one another. Sorting by
    // date has a path of its own that avoids comparing lines one pair at a time.
    const std::vector<std::uint32_t> order = mSortColumn == list_column::kDate ? OrderByDate() : OrderByKeys();
    // Already in order (a fill of one account mostly is): nothing to move.
    if (!std::is_sorted(order.begin(), order.end()))
        mItems.Reorder(order);
}

std::vector<std::uint32_t> QLRDetail::OrderByDate() const {
    // The date column's order as one number per line, its position below (CompareSortContexts's
    // order, day keys known): balance lines by kind, their kinds lying below and above the
    // operations' ones; operation lines by calendar day, then kind. The day key of a 32-bit
    // instant takes 25 bits, a kind 4.
    const std::uint32_t count = mItems.GetCount();
    // Remembers day keys, as many lines share a date.
    CPDayKeyMemo days;
    std::vector<std::uint64_t> ranked;
    ranked.reserve(count);
    for (std::uint32_t index = 1; index <= count; ++index) {
        const DetailItem line = GetItem(index);
        std::uint32_t rank = std::uint32_t{line.kind} << 28;
        // The operation kinds all take kOperation as their top four bits, so that operations and
        // split lines mingle by day. The day starts at bit 3, and the three bits below hold the
        // distance from kOperation, which puts an operation ahead of its VAT line on the same day.
        if (qlr_detail_line::IsOperationKind(line.kind))
            rank = std::uint32_t{qlr_detail_line::kOperation} << 28 |
                   static_cast<std::uint32_t>(days.Of(line.date)) << 3 | (line.kind - qlr_detail_line::kOperation);
        // Descending order inverts the rank but not the position, so equal lines still keep their
        // order. Two lines of equal rank at positions 4 and 9 stay 4 then 9 in both directions.
        ranked.push_back(std::uint64_t{mAscending ? rank : ~rank} << 32 | (index - 1));
    }
    // With their positions, no two lines rank equal: the order is the stable one.
    if (!std::is_sorted(ranked.begin(), ranked.end()))
        SortRankedPositions(ranked);
    std::vector<std::uint32_t> order;
    order.reserve(count);
    // The cast drops the rank in the upper half and leaves the position.
    for (const std::uint64_t r : ranked)
        order.push_back(static_cast<std::uint32_t>(r));
    return order;
}

std::vector<std::uint32_t> QLRDetail::OrderByKeys() {
    const std::uint8_t column = mSortColumn;
    const bool ascending = mAscending;
    const std::uint32_t count = mItems.GetCount();
    // Each line's key once; then a stable sort, so that equal lines keep their order.
    std::vector<SortContext> keys;
    keys.reserve(count);
    // Making a key can mean reading a record from the account, so it is done once per line here
    // and not at each comparison.
    for (std::uint32_t index = 1; index <= count; ++index)
        keys.push_back(MakeSortContext(GetItem(index), column));
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
        // Descending tests for greater than instead of negating the ascending answer: equal lines
        // must give false both ways, or the comparison would not be a valid order.
        const int result = CompareSortContexts(keys[x], keys[y], column);
        return ascending ? result < 0 : result > 0;
    });
    return order;
}

void QLRDetail::SetTotalsMode(std::uint8_t mode) {
    mTotalsMode = mode;
    BroadcastMessage(qlr_detail_message::kKind, qlr_detail_message::kTotalsMode, &mode);
}

void QLRDetail::SetShowTotals(bool show) {
    // The list moves by a step relative to where it stands, so a repeated call with the same value
    // must do nothing.
    if (show == mShowTotals)
        return;
    mShowTotals = show;
    if (mTotauxView == nullptr)
        return;
    // The list moves and resizes by opposite steps, so its lower edge stays where it is. Hiding
    // the totals moves it up by kTotalsHeight - 1 and makes it that much taller.
    const auto step = static_cast<std::int16_t>(show ? kTotalsHeight - 1 : -(kTotalsHeight - 1));
    mTotauxView->SetVisible(show);
    if (mListView != nullptr) {
        mListView->MoveBy(0, step, true);
        mListView->ResizeBy(0, static_cast<std::int16_t>(-step), true);
    }
}

void QLRDetail::SetListFont(std::int16_t font) {
    mFont = font;
    BroadcastMessage(qlr_detail_message::kKind, qlr_detail_message::kListFont, nullptr);
}

void QLRDetail::SetListFontByName(ConstStringPtr name) {
    // The header takes the font first, so that listeners told by SetListFont already find the new
    // one there.
    mHeader->SetListFont(name, mHeader->GetListFontSize(11));
    SetListFont(mHeader->GetListFont(0));
}

void QLRDetail::SetListFontSize(std::int16_t size) {
    mFontSize = size;
    // The header takes name and size together, so the current name is read back to change the size
    // alone. An empty name falls back on a fixed font.
    Str255 name;
    GetFontName(mHeader->GetListFont(0), name);
    if (name[0] == 0)
        CopyPString(name, CPPString::FromCString("Lucida Grande").GetPtr(), 255);
    mHeader->SetListFont(name, size);
    if (mListView != nullptr)
        mListView->SetLineHeight(static_cast<std::int16_t>(size + 5));
    BroadcastMessage(qlr_detail_message::kKind, qlr_detail_message::kListFont, nullptr);
}

CPResourceSet* QLRDetail::GetColumnsSet() {
    QLRUserPreferences* group = GetGroup();
    return group != nullptr ? group->GetListColumnsSet() : nullptr;
}

// ---- Selection ----

std::vector<std::int32_t> QLRDetail::GetSelectedRows() {
    std::vector<std::int32_t> rows;
    if (mListView == nullptr)
        return rows;
    CPLineArray lines(8);
    mListView->GetSelectedLines(lines);
    for (std::uint32_t i = 1; i <= lines.GetCount(); ++i) {
        long line = 0;
        lines.GetItem(i, line);
        rows.push_back(static_cast<std::int32_t>(line));
    }
    // In ascending order the first row is the topmost selected line, the one that editing, showing
    // and finding again work from.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void QLRDetail::SelectRows(const std::vector<std::int32_t>& rows) {
    if (mListView == nullptr)
        return;
    CPLineArray lines(8);
    for (std::int32_t row : rows) {
        const long line = row;
        lines.AddItem(line);
    }
    mListView->SetSelectedLines(lines);
}

std::vector<DetailItem> QLRDetail::SelectedLines() {
    std::vector<DetailItem> lines;
    // Rows beyond the lines are dropped, since the view's selection may be older than the present
    // lines.
    for (std::int32_t row : GetSelectedRows())
        if (row >= 0 && static_cast<std::uint32_t>(row) < mItems.GetCount())
            lines.push_back(GetItem(static_cast<std::uint32_t>(row) + 1));
    return lines;
}

void QLRDetail::CollectSelectedOperations(std::vector<Reference>& references, bool operationsOnly) {
    // VAT lines and balances give no reference. Type 1 stands for an operation and 2 for a split
    // line, which is left out when only operations are wanted.
    for (const DetailItem& line : SelectedLines()) {
        if (line.kind == qlr_detail_line::kOperation)
            references.push_back({line.compte, 1, line.operation, 0});
        else if (line.kind == qlr_detail_line::kSplitLine && !operationsOnly)
            references.push_back({line.compte, 2, line.operation, line.splitLine});
    }
}

// ---- Commands ----

bool QLRDetail::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    namespace c = qlr_detail_command;
    // Looks at the topmost selected line alone, the one that EditLine and ShowInList act on.
    const auto firstIsOperation = [this] {
        const std::vector<DetailItem> lines = SelectedLines();
        return !lines.empty() && qlr_detail_line::IsOperationKind(lines.front().kind);
    };
    marked = false;
    switch (command) {
    // These commands are answered here as disabled, and ProcessCommand swallows the same numbers,
    // so neither reaches the module's own handling.
    case 5:
    case 6:
    case 12:
    case 14:
    case 18:
    case 500:
        enabled = false;
        return true;
    case c::kCopy:
    case c::kExport:
    case c::kShowEnclosure:
    case c::kOpenEnclosure:
    case c::kShowNote:
    case c::kRemoveNote:
    case c::kSetEnclosure:
    case c::kRemoveEnclosure:
    case c::kEnclosuresMenu:
    case c::kNotesMenu:
        enabled = !GetSelectedRows().empty();
        return true;
    case c::kSelectAll:
    case c::kFind:
    case c::kDevise:
        enabled = true;
        return true;
    case c::kNewSearch:
    case c::kNewWindow:
        enabled = mHasSearch;
        return true;
    case c::kEdit:
    case c::kShowInList:
    case c::kDelete:
        enabled = firstIsOperation();
        return true;
    case c::kFindAgain:
        // Needs both a mask from an earlier search and a selected line to go on from.
        enabled = mHasFindMask && !GetSelectedRows().empty();
        return true;
    case c::kShowTotals:
        enabled = true;
        marked = mShowTotals;
        return true;
    default:
        return QLRModule::ValidateCommand(command, enabled, marked);
    }
}

bool QLRDetail::ProcessCommand(std::int32_t command) {
    namespace c = qlr_detail_command;
    switch (command) {
    case 5:
    case 6:
    case 12:
    case 14:
    case 18:
    case 500:
        return true;
    case c::kCopy:
        CopyLines();
        return true;
    case c::kExport:
        ExportLines();
        return true;
    case c::kSelectAll:
        if (mListView != nullptr)
            mListView->SelectAllLines(true);
        return true;
    case c::kNewSearch:
        NewSearch();
        return true;
    case c::kNewWindow:
        NewSearchWindow();
        return true;
    case c::kEdit:
        EditLine();
        return true;
    case c::kShowInList:
        ShowInList();
        return true;
    case c::kFind:
        Find();
        return true;
    case c::kFindAgain:
        FindAgain();
        return true;
    case c::kShowTotals:
        ToggleTotals();
        return true;
    case c::kShowEnclosure:
        PostAction(new QLRDetailShowEnclosureAction(*this));
        return true;
    case c::kOpenEnclosure:
        PostAction(new QLRDetailOpenEnclosureAction(*this));
        return true;
    case c::kShowNote:
        PostAction(new QLRDetailShowNoteAction(*this));
        return true;
    case c::kRemoveNote:
        PostAction(new QLRDetailRemoveNoteAction(*this));
        return true;
    case c::kSetEnclosure:
        PostAction(new QLRDetailSetEnclosureAction(*this));
        return true;
    case c::kRemoveEnclosure:
        PostAction(new QLRDetailRemoveEnclosureAction(*this));
        return true;
    case c::kEnclosuresMenu: {
        // The pull-down's items, in order: attach, show, open, remove.
        static constexpr std::int32_t kEnclosureCommands[] = {c::kSetEnclosure, c::kShowEnclosure,
                                                              c::kOpenEnclosure, c::kRemoveEnclosure};
        // Taking the choice resets the pull-down. Choices 1 to 4 match places 0 to 3 of the table,
        // and the command is then run by a second pass through this method.
        const std::int32_t choice = TakeEnclosuresChoice();
        if (choice >= 1 && choice <= 4)
            ProcessCommand(kEnclosureCommands[choice - 1]);
        return true;
    }
    case c::kNotesMenu: {
        const std::int32_t choice = TakeNotesChoice();
        if (choice == 1 || choice == 2)
            ProcessCommand(choice == 1 ? c::kShowNote : c::kRemoveNote);
        return true;
    }
    case c::kDelete:
        DeleteLines();
        return true;
    case c::kDevise:
        SetDevise(GetChosenDevise());
        return true;
    default:
        return QLRModule::ProcessCommand(command);
    }
}

bool QLRDetail::HandleKey(std::uint16_t character, std::uint16_t modifiers) {
    namespace c = qlr_detail_command;
    // Return and Enter edit the line, or show it in the list with Option held. Both keys go
    // through the enabled test first, so they do nothing on a balance line.
    if (character == 13 || character == 3)
        return ProcessCommandIfEnabled((modifiers & kOptionModifier) != 0 ? c::kShowInList : c::kEdit);
    if (character == 8)
        return ProcessCommandIfEnabled(c::kClear);
    return mListView != nullptr && mListView->CPListView::HandleKey(static_cast<unsigned char>(character), modifiers);
}

void QLRDetail::CopyLines() {
    GetDetailServices().PostCopy(*this);
}

void QLRDetail::ExportLines() {
    Str255 title;
    GetTitle(title);
    GetDetailServices().PostExport(*this, title);
}

void QLRDetail::CreatePrintPreview() {
    Str255 title;
    if (CPWindow* window = GetWindow(); window != nullptr && mOwnsWindow)
        GetTitle(title);
    else
        GetTitle(title);
    GetDetailServices().CreatePrintPreview(*this, title);
}

namespace {

// The application's menu bar, through the open group's container.
CPMenuBar* DetailMenuBar(QLRUserPreferences* group) {
    // No group, or an application that is not a QLRContainer, gives null, and the menus are then
    // left alone.
    auto* container = group != nullptr ? dynamic_cast<QLRContainer*>(group->GetApplication()) : nullptr;
    return container != nullptr ? container->GetMenuBar() : nullptr;
}

}  // namespace

void QLRDetail::Activate() {
    CPMenuBar* bar = DetailMenuBar(GetGroup());
    // A menu number other than 0 means that the detail's menus are already in place; a second
    // activation would insert the menu twice.
    if (bar == nullptr || mDetailMenu != 0)
        return;
    bar->ReloadMenuFromDefinition(kEditMenu, kDetailEditDefinition);
    mDetailMenu = bar->InsertMenuFromDefinition(kDetailMenuDefinition, kDetailMenuDefinition, kBeforeMenu);
}

void QLRDetail::Deactivate() {
    CPMenuBar* bar = DetailMenuBar(GetGroup());
    if (bar == nullptr || mDetailMenu == 0)
        return;
    // Undoes what Activate did, and clearing the number lets a later activation put the menus
    // back. The destructor also calls this, in case the detail goes while active.
    bar->ReloadMenuFromDefinition(kEditMenu, kEditDefinition);
    bar->RemoveMenu(mDetailMenu);
    mDetailMenu = 0;
}

void QLRDetail::GetPrintLayout(const Rect& page, Rect& header, Rect& totals, Rect& list, Rect& footer) {
    header = GetPrintHeaderRect(page);
    footer = GetPrintFooterRect(page);
    // The totals lie right under the header, and the list takes the rest down to the footer. Both
    // the page count and the drawing use this layout, so they agree on the lines per page.
    totals = Rect{header.bottom, page.left, static_cast<std::int16_t>(header.bottom + kTotalsHeight), page.right};
    list = Rect{totals.bottom, page.left, static_cast<std::int16_t>(footer.top - 1), page.right};
}

std::int32_t QLRDetail::CountPrintPages(const Rect& page) {
    Rect header;
    Rect totals;
    Rect list;
    Rect footer;
    GetPrintLayout(page, header, totals, list, footer);
    const std::int32_t perPage = mListView != nullptr ? std::max<std::int32_t>(1, mListView->LinesPerPage(list)) : 1;
    const auto count = static_cast<std::int32_t>(mItems.GetCount());
    // Rounds up: 101 lines at 50 a page give (101 + 49) / 50 = 3 pages. An empty list still prints
    // one page, and perPage is at least 1, so the division is always possible.
    return std::max<std::int32_t>(1, (count + perPage - 1) / perPage);
}

void QLRDetail::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) {
    across = 1;
    // Pages run in a single column, and their number is clamped before it is narrowed to 16 bits.
    down = static_cast<std::uint16_t>(std::clamp<std::int32_t>(CountPrintPages(pageRect), 1, 32767));
    acrossFirst = false;
}

void QLRDetail::PrintPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    if (env != nullptr)
        PrintPage(*env, pageRect, page != nullptr ? page->GetPageNumber() : 1);
}

void QLRDetail::PrintPage(CPGraphicEnv& env, const Rect& page, std::int32_t number) {
    Rect header;
    Rect totals;
    Rect list;
    Rect footer;
    GetPrintLayout(page, header, totals, list, footer);
    Str255 title;
    GetTitle(title);
    DrawPrintHeader(env, header, title);
    DrawPrintFooter(env, footer, number, CountPrintPages(page));
    if (number == 1 && mTotauxView != nullptr && mShowTotals) {
        mTotauxView->DrawPanel(&env, mTotauxView->GetCurrentPanel(), totals);
    } else {
        // The totals only on the first page: the list takes their room on the others, as many lines.
        list.top = static_cast<std::int16_t>(list.top - kTotalsHeight);
        list.bottom = static_cast<std::int16_t>(list.bottom - kTotalsHeight);
    }
    if (mListView != nullptr) {
        // A print already under way belongs to the caller. Only a print begun here is ended here.
        const bool printing = mListView->IsPrinting();
        if (!printing)
            mListView->BeginPrint(nullptr, &env);
        mListView->PrintPage(&env, list, number);
        if (!printing)
            mListView->EndPrint();
    }
}

void QLRDetail::ShowOperation(QLRCompte& compte, std::uint32_t operation) {
    if (mShower) {
        // This detail may go with the display the shower leaves.
        const std::function<void(QLRCompte&, std::uint32_t)> shower = mShower;
        shower(compte, operation);
        // Nothing of the detail may be used after the shower has run, as the detail may be gone by
        // then.
        return;
    }
    compte.SelectOperation(operation, 0);
}

void QLRDetail::ShowInList() {
    const std::vector<DetailItem> lines = SelectedLines();
    if (lines.empty() || !qlr_detail_line::IsOperationKind(lines.front().kind) || lines.front().compte == nullptr) {
        Beep();
        return;
    }
    ShowOperation(*lines.front().compte, lines.front().operation);
}

void QLRDetail::EditLine() {
    // Option turns a request to edit into one to show the operation in its list, whichever way the
    // edit was asked for.
    if ((GetCurrentKeyModifiers() & kOptionModifier) != 0) {
        ShowInList();
        return;
    }
    const std::vector<DetailItem> lines = SelectedLines();
    if (lines.empty() || lines.front().compte == nullptr)
        return;
    const DetailItem& line = lines.front();
    switch (line.kind) {
    case qlr_detail_line::kReportPointe:
    case qlr_detail_line::kReportEngage:
    case qlr_detail_line::kReportPrevu:
        EditBalanceLine(line);
        break;
    // A VAT line has no record of its own: it opens the operation, or the split line, that it is
    // part of. Latent gains fall to the default and beep.
    case qlr_detail_line::kOperation:
    case qlr_detail_line::kOperationTva:
        GetDetailServices().EditOperation(*this, *line.compte, line.operation);
        break;
    case qlr_detail_line::kSplitLine:
    case qlr_detail_line::kSplitLineTva:
        GetDetailServices().EditSplitLine(*this, *line.compte, line.operation, line.splitLine);
        break;
    default:
        Beep();
        break;
    }
}

void QLRDetail::EditBalanceLine(const DetailItem& line) {
    if (line.compte == nullptr || qlr_detail_line::IsOperationKind(line.kind))
        return;
    // Kinds from kGainPointe up are the latent gains, which the service treats apart from the
    // opening balances.
    GetDetailServices().EditBalances(*line.compte, line.kind >= qlr_detail_line::kGainPointe);
}

void QLRDetail::DeleteLines() {
    // Each operation once, and no split line of an operation that goes.
    std::vector<DetailItem> operations;
    std::vector<DetailItem> splits;
    const auto has = [](const std::vector<DetailItem>& list, const DetailItem& line, bool bySplit) {
        return std::any_of(list.begin(), list.end(), [&](const DetailItem& other) {
            return other.compte == line.compte && other.operation == line.operation &&
                   (!bySplit || other.splitLine == line.splitLine);
        });
    };
    // The VAT line stands for its operation or split line. With an operation, its VAT line and one
    // of its split lines selected, a single deletion of the operation is sent.
    for (const DetailItem& line : SelectedLines()) {
        if (line.kind == qlr_detail_line::kOperation || line.kind == qlr_detail_line::kOperationTva) {
            if (!has(operations, line, false)) {
                DetailItem operation = line;
                operation.kind = qlr_detail_line::kOperation;
                operations.push_back(operation);
            }
        } else if (line.kind == qlr_detail_line::kSplitLine || line.kind == qlr_detail_line::kSplitLineTva) {
            if (!has(splits, line, true)) {
                DetailItem split = line;
                split.kind = qlr_detail_line::kSplitLine;
                splits.push_back(split);
            }
        }
    }
    std::vector<DetailItem> collected = operations;
    // Split lines are checked only after all the lines have been gone through, because an
    // operation may be listed below its own split line.
    for (const DetailItem& split : splits)
        if (!has(operations, split, false))
            collected.push_back(split);
    if (collected.empty()) {
        Beep();
        return;
    }
    GetDetailServices().DeleteLines(*this, collected);
}

void QLRDetail::SetFindMask(const QLRSelectionMask& mask) {
    // The old mask is disposed of before the copy, so the caller must pass a mask other than
    // mFindMask itself; Find passes a copy of its own.
    QLRSelectionMask::Dispose(mFindMask);
    QLRSelectionMask::Copy(mFindMask, mask);
    mHasFindMask = true;
    FindNext(0, true);
}

void QLRDetail::Find() {
    QLRUserPreferences* group = GetGroup();
    QLRSelectionMask mask;
    // The dialog works on a copy, so cancelling leaves the former search as it was. The copy is
    // disposed of either way, since SetFindMask makes its own.
    QLRSelectionMask::Copy(mask, mFindMask);
    CPPString title = CPPString::FromStringList(kFrameworkTexts, kFindTitle);
    const bool confirmed =
        group != nullptr && GetEditorServices().EditUserSelectionMask(group, title.GetPtr(), mask, 0, false, false, false);
    if (confirmed)
        SetFindMask(mask);
    QLRSelectionMask::Dispose(mask);
}

void QLRDetail::FindAgain() {
    const std::vector<std::int32_t> rows = GetSelectedRows();
    // Without a selection, -1 makes the search begin at the first line.
    FindNext(rows.empty() ? -1 : rows.front(), false);
}

void QLRDetail::FindNext(std::int32_t row, bool fromStart) {
    QLRUserPreferences* group = GetGroup();
    Handle selection = nullptr;
    const CPDataEncoding encoding = CPDataEncoding::Native();
    // The selection handle belongs to this method, and every way out disposes of it.
    if (group == nullptr || !BuildSelectionFromMask(mFindMask, selection, encoding, *group) || selection == nullptr) {
        DisposeHandle(selection);
        Beep();
        return;
    }
    const std::uint32_t count = mItems.GetCount();
    // Rows count from 0 and items from 1, so the line after row 4, which is item 5, is item 4 + 2
    // = 6. The search stops at the last line and does not start over.
    std::uint32_t first = fromStart ? 1 : static_cast<std::uint32_t>(row + 2);
    for (std::uint32_t index = std::max<std::uint32_t>(first, 1); index <= count; ++index) {
        const DetailItem line = GetItem(index);
        if (!qlr_detail_line::IsOperationKind(line.kind) || line.compte == nullptr)
            continue;
        Operation operation;
        line.compte->GetOperation(line.operation, operation);
        bool match = false;
        // A split line is tested together with its operation, and balance lines are passed over,
        // as they have no operation to test.
        if (line.kind >= qlr_detail_line::kSplitLine) {
            SousOperation split;
            line.compte->GetSousOperation(line.splitLine, split);
            match = EvaluateSelectionOnSplitLine(*line.compte, operation, split, selection, encoding);
        } else {
            match = EvaluateSelection(*line.compte, operation, selection, encoding);
        }
        if (match) {
            DisposeHandle(selection);
            SelectRows({static_cast<std::int32_t>(index - 1)});
            if (mListView != nullptr)
                mListView->ScrollTo(static_cast<std::int32_t>(index - 1));
            return;
        }
    }
    DisposeHandle(selection);
    Beep();
}

QLRDetail* QLRDetail::OpenSubDetail(std::int16_t cell) {
    // The starting values narrow nothing; the totals mode decides which one of the three the
    // clicked cell replaces.
    std::uint16_t statuses = 7;
    std::uint8_t side = 2;
    std::uint8_t basis = 2;
    switch (mTotalsMode) {
    case 0:
        if (cell < 1 || cell > 3) {
            Beep();
            return nullptr;
        }
        // In this mode cells 1, 2 and 3 become the status masks 4, 2 and 1, so cell 2 lists only
        // the lines of status bit 2, on both sides. The other modes pick a side or a VAT part
        // instead.
        statuses = static_cast<std::uint16_t>(cell == 1 ? 4 : (cell == 2 ? 2 : 1));
        break;
    case 1:
        if (cell < 1 || cell > 2) {
            Beep();
            return nullptr;
        }
        side = cell == 1 ? 0 : 1;
        break;
    default:
        if (cell < 1 || cell > 2) {
            Beep();
            return nullptr;
        }
        basis = cell == 1 ? 0 : 1;
        break;
    }
    // Made only after the cell has been checked, so a wrong cell leaves nothing to dispose of. The
    // sub-detail is told to own the filter and deletes it with itself.
    auto* filter = new QLRSubDetailFilter(*this, statuses, side, basis);
    QLRDetail* sub = nullptr;
    try {
        sub = NewForModule(*this, filter, mDefaultDevise, GetDevise(), mTotalsMode, GetWindowPositions(),
                           GetDisplayPrefsSet(), true);
    } catch (...) {
        throw;
    }
    // The link goes both ways: the parent deletes its remaining sub-details when it closes, and a
    // sub-detail closed earlier takes itself off the list.
    sub->mParent = this;
    mSubDetails.push_back(sub);
    return sub;
}

void QLRDetail::ReplaceFilter(QLRDetailFilter* filter) {
    // An owned filter is deleted before the new one is stored, so the filter passed in must be a
    // different one. The detail owns the new filter from here on, whatever it did with the former.
    if (mFilter != nullptr) {
        if (mOwnsFilter)
            delete mFilter;
        else
            mFilter->DetachDetail();
    }
    mFilter = filter;
    mOwnsFilter = true;
    if (mFilter != nullptr)
        mFilter->SetDetail(this);
    // The former filter's lines and totals go before the new filter fills the detail.
    ClearItems();
    Refresh();
}

void QLRDetail::MarkSearch(const QLRSelectionMask& mask) {
    // Keeps a copy of its own, which the destructor disposes of. The flag is what enables the new
    // search and new window commands.
    QLRSelectionMask::Dispose(mSearchMask);
    QLRSelectionMask::Copy(mSearchMask, mask);
    mHasSearch = true;
}
