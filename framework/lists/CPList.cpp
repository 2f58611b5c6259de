/*
 * Translates the broadcasts of a list's source into line operations that a subclass carries out.
 * ListenToMessage passes a message on only when it comes from the current array or resource set;
 * FollowArray and FollowResourceSet then turn it into insertions, removals, redraws or the start
 * and end of a batch. Setting one kind of source clears the other, so at most one is followed at a
 * time.
 */
#include "framework/lists/CPList.h"

#include "framework/storage/sets/CPResourceSet.h"

#include <cstring>

namespace {

template <typename T>
T Parameter(void* parameter) {
    // A null parameter reads as zero. T must be a type that can be copied byte by byte.
    T value{};
    if (parameter != nullptr)
        std::memcpy(&value, parameter, sizeof value);
    return value;
}

}  // namespace

CPList::CPList() = default;

CPList::~CPList() = default;

void CPList::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) {
    if (kind == cp_array_message::kKind && mArray != nullptr && &broadcaster == static_cast<CPBroadcaster*>(mArray))
        FollowArray(number, parameter);
    else if (kind == cp_rsrc_message::kKind && mResourceSet != nullptr &&
             &broadcaster == static_cast<CPBroadcaster*>(mResourceSet))
        FollowResourceSet(number, parameter);
}

void CPList::FollowArray(std::int32_t number, void* parameter) {
    switch (number) {
    case cp_array_message::kRemovedAll:
        Clear();
        break;
    case cp_array_message::kBeginLoad:
        BeginUpdate();
        break;
    case cp_array_message::kEndLoad:
        EndUpdate();
        break;
    case cp_array_message::kItemSet:
        LineChanged(static_cast<std::int32_t>(Parameter<std::uint32_t>(parameter)));
        break;
    case cp_array_message::kItemAdded:
    case cp_array_message::kItemInserted:
        InsertLines(1, static_cast<std::int32_t>(Parameter<std::uint32_t>(parameter)) - 1);
        break;
    case cp_array_message::kItemRemoved:
        RemoveLines(1, static_cast<std::int32_t>(Parameter<std::uint32_t>(parameter)) - 1);
        break;
    case cp_array_message::kItemMoved:
    case cp_array_message::kItemsSwapped:
        RefreshAllLines();
        break;
    default:
        break;
    }
}

void CPList::FollowResourceSet(std::int32_t number, void* parameter) {
    switch (number) {
    case cp_rsrc_message::kBeginChanges:
        BeginUpdate();
        break;
    case cp_rsrc_message::kEndChanges:
        EndUpdate();
        break;
    case cp_rsrc_message::kAdded:
        // The value sent with an addition has to be looked up to find its index, whereas the one
        // sent with a removal is already the index.
        InsertLines(1, mResourceSet->IndexOf(Parameter<std::int16_t>(parameter)) - 1);
        break;
    case cp_rsrc_message::kWritten:
    case cp_rsrc_message::kRenamed:
    case cp_rsrc_message::kMoved:
    case cp_rsrc_message::kSorted:
        RefreshAllLines();
        break;
    case cp_rsrc_message::kRemoved:
        RemoveLines(1, Parameter<std::int16_t>(parameter) - 1);
        break;
    case cp_rsrc_message::kBeginIndexChanges:
        BeginIndexChange();
        break;
    case cp_rsrc_message::kEndIndexChanges:
        EndIndexChange();
        break;
    default:
        // 7 announces a removal that 8 carries out.
        break;
    }
}

void CPList::SetArray(CPBroadcastArray* array) {
    if (array != nullptr) {
        array->AddListener(this, true);
        SetLineCount(static_cast<std::int32_t>(array->GetCount()));
    }
    // Set last, so messages the new array sends during the steps above are ignored rather than
    // counted twice. A null array drops both sources but leaves the lines as they are.
    mArray = array;
    mResourceSet = nullptr;
}

bool CPList::GetArray(CPBroadcastArray*& array) {
    array = mArray;
    return array != nullptr;
}

void CPList::SetResourceSet(CPResourceSet* set) {
    if (set != nullptr) {
        set->AddListener(this, true);
        SetLineCount(set->CountResources());
    }
    mResourceSet = set;
    mArray = nullptr;
}

bool CPList::GetResourceSet(CPResourceSet*& set) {
    set = mResourceSet;
    return set != nullptr;
}

std::int32_t CPList::SetLineCount(std::int32_t count) {
    const std::int32_t lines = GetLineCount();
    // From 5 lines, a count of 8 inserts 3 at position 5, and a count of 2 removes 3 from position
    // 2.
    if (count > lines)
        InsertLines(count - lines, lines);
    else if (count < lines)
        RemoveLines(lines - count, count);
    return GetLineCount();
}

void CPList::Clear() {
    SetLineCount(0);
}

// Batches do not nest: there is one flag, so the first EndUpdate ends the batch however many times
// it was begun.
bool CPList::BeginUpdate() {
    const bool already = mUpdating;
    mUpdating = true;
    return already;
}

bool CPList::EndUpdate() {
    if (!mUpdating)
        return false;
    // Whatever came in between, the lines end as many as the array's elements.
    if (mArray != nullptr)
        SetLineCount(static_cast<std::int32_t>(mArray->GetCount()));
    // Cleared only after the count is adjusted, so the insertions or removals this causes still
    // see IsUpdating as true.
    mUpdating = false;
    return true;
}

bool CPList::AcceptsOwnDrops() {
    return mAcceptsOwnDrops;
}

void CPList::SetAcceptsOwnDrops(bool accepts) {
    mAcceptsOwnDrops = accepts;
    RefreshAllLines();
}

void CPList::BeginIndexChange() {}

void CPList::EndIndexChange() {}

void CPList::MoveLine(std::int32_t from, std::int32_t to) {
    if (mArray != nullptr)
        mArray->MoveItem(static_cast<std::uint32_t>(from + 1), static_cast<std::uint32_t>(to + 1));
    else if (mResourceSet != nullptr)
        mResourceSet->MoveInIndex(static_cast<std::int16_t>(from + 1), static_cast<std::int16_t>(to + 1));
}

bool CPList::GetMarkFlag() {
    return mMarkFlag;
}

// Unlike SetAcceptsOwnDrops, this and SetExtraFlag only store the flag and redraw nothing.
void CPList::SetMarkFlag(bool flag) {
    mMarkFlag = flag;
}

bool CPList::GetExtraFlag() {
    return mExtraFlag;
}

void CPList::SetExtraFlag(bool flag) {
    mExtraFlag = flag;
}
