/*
 * Keeps fixed-size elements as raw bytes in one resizable handle and builds an array of object
 * pointers on top. Indexes run from 1, and the count never exceeds the capacity, which the growing
 * methods raise before they write. Adding passes through AppendRaw or InsertRaw, which first
 * secure a source lying in the array's own block, since growth can move it. Callback walks lock
 * the block so that element addresses hold. Contents leave and return in two forms: a flattened
 * buffer, whose count width is worked out from its size, and a stream form headed by count and
 * element size.
 */
#include "framework/foundation/core/CPArray.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/core/CPRangeSort.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/io/CPStream.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

[[noreturn]] void ThrowBadIndex() {
    throw CPException::FromCode(cp_error::kBadIndex);
}

[[noreturn]] void ThrowMemoryFull() {
    throw CPException::FromCodeAndStringList(platform::kMemFullErr, cp_error_text::kList, cp_error_text::kMemory);
}

// A count read from outside bytes that the bytes cannot hold.
[[noreturn]] void ThrowBadCount() {
    throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kGeneral);
}

// The product is formed in 64 bits, so it can't wrap before the test. For example, 1,000,000,000
// elements of 8 bytes make 8,000,000,000, over the 4,294,967,295 limit, and throw instead of
// giving a small block.
std::uint32_t CheckedBytes(std::uint64_t count, std::uint32_t elementSize) {
    const std::uint64_t bytes = count * elementSize;
    if (bytes > UINT32_MAX)
        ThrowMemoryFull();
    return static_cast<std::uint32_t>(bytes);
}

// The count word's width told by a flattened buffer's size: the remainder of the size by the
// element size (the element size itself for none); only 2 and 4 are counts, 0 for any other.
std::uint32_t FlattenedCountWidth(std::uint32_t size, std::uint32_t elementSize) {
    // With 8-byte elements, 28 bytes leave remainder 4: a 4-byte count and 3 elements. With 4-byte
    // elements, 12 bytes leave 0, so the width becomes 4, with 2 elements after it. Elements of 1
    // byte always give width 1 and so answer 0. The element size must not be 0 here.
    std::uint32_t width = size % elementSize;
    if (width == 0)
        width = elementSize;
    return width == 2 || width == 4 ? width : 0;
}

// The throwing form for loading and flattening. Both return early for size 0, which would
// otherwise pass as a whole element's width. The width is never larger than the size, so callers
// can subtract it without wrapping.
std::uint32_t CountWidth(std::uint32_t size, std::uint32_t elementSize) {
    const std::uint32_t width = FlattenedCountWidth(size, elementSize);
    if (width == 0)
        ThrowBareCode(cp_error::kBadFlattenedSize);
    return width;
}

// A source that lies inside the array's own storage would move when the storage grows: copy it.
class StableSource {
public:
    // Must be built before the storage is resized or its elements shifted, because the test
    // compares the source with the block's present address. A source outside the block isn't
    // copied and has to stay valid while this object is used.
    StableSource(const void* source, std::uint32_t size, Handle storage) : mSource(source) {
        const std::uint8_t* begin = platform::HandleData(storage);
        const auto* p = static_cast<const std::uint8_t*>(source);
        if (begin != nullptr && size > 0 && p >= begin && p < begin + CPGetHandleSize(storage)) {
            mCopy.assign(p, p + size);
            mSource = mCopy.data();
        }
    }
    const void* Get() const { return mSource; }

private:
    const void* mSource;
    std::vector<std::uint8_t> mCopy;
};

}  // namespace

void CPCollection::Read(CPStream& stream, const CPDataEncoding& encoding) {
    mCount = static_cast<std::uint32_t>(stream.ReadLong(encoding));
}

void CPCollection::Write(CPStream& stream, const CPDataEncoding& encoding) {
    stream.WriteLong(static_cast<std::int32_t>(mCount), encoding);
}

CPArray::CPArray(std::uint32_t elementSize, std::uint32_t growBy) : mElementSize(elementSize), mGrowBy(growBy) {}

CPArray::CPArray(const CPArray& other)
    : CPCollection(other),
      mElementSize(other.mElementSize),
      mGrowBy(other.mGrowBy),
      mCapacity(other.mCapacity),
      mStorage(other.mStorage != nullptr ? DuplicateHandle(other.mStorage) : nullptr),
      mKeepsStorage(other.mKeepsStorage) {}

// Frees only the block. Objects that stored pointers refer to are not touched.
CPArray::~CPArray() {
    if (mStorage != nullptr)
        DisposeHandleAndClear(mStorage);
}

void CPArray::AssignFrom(const CPArray& other) {
    if (&other == this)
        return;
    if (platform::IsHandleLocked(mStorage)) {
        // A walk over this array holds its block: copy into it, which fails rather than move it.
        const std::uint32_t bytes = CPGetHandleSize(other.mStorage);
        SetHandleSizeChecked(mStorage, bytes);
        if (bytes > 0)
            std::memcpy(platform::HandleData(mStorage), platform::HandleData(other.mStorage), bytes);
    } else {
        // The duplicate is made before the old block goes, so a throw while duplicating leaves
        // this array with its contents.
        Handle storage = other.mStorage != nullptr ? DuplicateHandle(other.mStorage) : nullptr;
        if (mStorage != nullptr)
            DisposeHandleAndClear(mStorage);
        mStorage = storage;
    }
    // The fields change only once the storage is in place. The keeps-storage setting is not taken
    // over here, unlike in the copy constructor.
    mCount = other.mCount;
    mElementSize = other.mElementSize;
    mGrowBy = other.mGrowBy;
    mCapacity = other.mCapacity;
}

// Index 1 is offset 0; with 12-byte elements index 3 is offset 24. Nothing is checked, which lets
// callers address the slot after the last item or slots not yet counted. The pointer is good only
// until the block moves, so take it after any resize.
std::uint8_t* CPArray::ItemPtr(std::uint32_t index) const {
    return platform::HandleData(mStorage) + static_cast<std::size_t>(index - 1) * mElementSize;
}

void CPArray::CheckIndex(std::uint32_t index) const {
    if (index == 0 || index > mCount)
        ThrowBadIndex();
}

// The first block is put off until something needs it and then holds the grow-by number of
// elements, which may be 0.
void CPArray::EnsureStorage() {
    if (mStorage == nullptr) {
        mStorage = NewHandleChecked(CheckedBytes(mGrowBy, mElementSize));
        mCapacity = mGrowBy;
    }
}

// Changes the room only, not the count; callers must not go below the count. The capacity is
// recorded after the resize, so a throw leaves the old value standing.
void CPArray::SetCapacity(std::uint32_t capacity) {
    const std::uint32_t bytes = CheckedBytes(capacity, mElementSize);
    if (mStorage == nullptr)
        mStorage = NewHandleChecked(bytes);
    else
        SetHandleSizeChecked(mStorage, bytes);
    mCapacity = capacity;
}

void CPArray::GrowForOneMore() {
    EnsureStorage();
    // With capacity 10 and grow-by 4 a full array goes to 14; with 0 and 0 it goes to 1. The sum
    // is taken in 64 bits and held at the 32-bit maximum, where no room is gained and the next
    // test throws.
    if (mCount == mCapacity)
        // A grow-by of 0 would never make room.
        SetCapacity(static_cast<std::uint32_t>(
            std::min<std::uint64_t>(std::uint64_t{mCapacity} + std::max<std::uint32_t>(mGrowBy, 1), UINT32_MAX)));
    if (mCount == mCapacity)
        ThrowMemoryFull();
}

void CPArray::ShrinkTo(std::uint32_t capacity) {
    // Giving memory back never fails the caller: on refusal the block simply stays larger.
    const std::uint64_t bytes = std::uint64_t{capacity} * mElementSize;
    if (mStorage == nullptr || bytes > UINT32_MAX)
        return;
    if (platform::SetHandleSize(mStorage, static_cast<std::uint32_t>(bytes)) == platform::kNoErr)
        mCapacity = capacity;
}

// The count drops first, so the array is empty even if the block can't be resized. Unless the
// storage is to be kept, the block is then set to the grow-by size.
void CPArray::RemoveAll() {
    mCount = 0;
    if (mStorage != nullptr && !mKeepsStorage)
        ShrinkTo(mGrowBy);
}

void CPArray::Reserve(std::uint32_t count) {
    EnsureStorage();
    if (mCapacity < count)
        SetCapacity(count);
}

// Returns the previous count. Items gained by raising it hold whatever bytes the block has, so the
// caller must fill them; lowering it leaves the block's size alone.
std::uint32_t CPArray::SetCount(std::uint32_t count) {
    EnsureStorage();
    if (mCapacity < count)
        SetCapacity(count);
    return std::exchange(mCount, count);
}

void CPArray::AppendRaw(std::uint32_t count, const void* buffer) {
    if (count == 0)
        return;
    // Copied aside before any resize, so that an array can be appended to itself. The size check
    // also rejects a count whose bytes exceed 32 bits before anything is read.
    StableSource source(buffer, CheckedBytes(count, mElementSize), mStorage);
    EnsureStorage();
    const std::uint64_t needed = std::uint64_t{mCount} + count;
    if (needed > UINT32_MAX)
        ThrowMemoryFull();
    // Grows to exactly the needed number, without grow-by slack: 10 items plus 3 in a block of 12
    // give a capacity of 13.
    if (needed > mCapacity)
        SetCapacity(static_cast<std::uint32_t>(needed));
    std::memcpy(ItemPtr(mCount + 1), source.Get(), std::size_t{count} * mElementSize);
    mCount = static_cast<std::uint32_t>(needed);
}

void CPArray::AppendItems(std::uint32_t count, const void* buffer) {
    AppendRaw(count, buffer);
}

// The items are decoded in place after the copy, so the caller's buffer stays as it was. Only the
// new ones are touched, from the old count plus 1 onwards.
void CPArray::AppendItemsDecoded(std::uint32_t count, const void* buffer, const CPDataEncoding& encoding) {
    const std::uint32_t first = mCount + 1;
    AppendRaw(count, buffer);
    for (std::uint32_t i = first; i <= mCount; ++i)
        DecodeItem(ItemPtr(i), encoding);
}

// Arrays match by element size alone. False means nothing was added, which includes an empty
// source.
bool CPArray::AppendArray(const CPArray& other) {
    if (other.mElementSize != mElementSize || other.mCount == 0 || other.mStorage == nullptr)
        return false;
    AppendItems(other.mCount, platform::HandleData(other.mStorage));
    return true;
}

namespace {

// The count word of a flattened buffer, `width` bytes wide, in the encoding's byte order (the
// host's without one).
std::uint32_t FlattenedCount(const std::uint8_t* bytes, std::uint32_t width, const CPDataEncoding* encoding) {
    const bool swaps = encoding != nullptr && CPDataEncoding::SwapsIntegers(*encoding);
    if (width == 2) {
        std::uint16_t word = 0;
        // Copied bytewise because the buffer need not be aligned for a 16-bit or 32-bit read.
        std::memcpy(&word, bytes, 2);
        return swaps ? SwapInt16(word) : word;
    }
    std::uint32_t count = 0;
    std::memcpy(&count, bytes, 4);
    return swaps ? SwapInt32(count) : count;
}

}  // namespace

// Tells without throwing whether the count accounts for the buffer exactly. Stricter than loading:
// with 8-byte elements, 28 bytes and a count of 2 fail here, since 16 is not 24, yet loading takes
// the 2 items and ignores the rest. An empty buffer counts as whole.
bool CPArray::IsWholeFlattened(const void* buffer, std::uint32_t size, std::uint32_t elementSize,
                               const CPDataEncoding& encoding) {
    if (size == 0)
        return true;
    if (buffer == nullptr || elementSize == 0)
        return false;
    const std::uint32_t width = FlattenedCountWidth(size, elementSize);
    if (width == 0)
        return false;
    const std::uint32_t count = FlattenedCount(static_cast<const std::uint8_t*>(buffer), width, &encoding);
    return std::uint64_t{count} * elementSize == size - width;
}

// Adds to the items already present; a caller wanting a replacement must empty the array first. A
// null or empty buffer changes nothing.
void CPArray::LoadFlattenedWith(const void* buffer, std::uint32_t size, const CPDataEncoding* encoding) {
    if (buffer == nullptr || size == 0)
        return;
    const std::uint32_t width = CountWidth(size, mElementSize);
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    const std::uint32_t count = FlattenedCount(bytes, width, encoding);
    // The count comes from the buffer, so it is held against the bytes that follow it before
    // anything is copied. The 64-bit product keeps a huge count from wrapping to a small one.
    if (std::uint64_t{count} * mElementSize > size - width)
        ThrowBadCount();
    if (encoding != nullptr)
        AppendItemsDecoded(count, bytes + width, *encoding);
    else
        AppendItems(count, bytes + width);
}

void CPArray::LoadFlattened(const void* buffer, std::uint32_t size) {
    LoadFlattenedWith(buffer, size, nullptr);
}

void CPArray::LoadFlattenedDecoded(const void* buffer, std::uint32_t size, const CPDataEncoding& encoding) {
    LoadFlattenedWith(buffer, size, &encoding);
}

// Locked so that the pointer into the handle holds while the array's own storage grows. As with
// loading from a buffer, the items are appended.
void CPArray::SetFromHandle(Handle handle) {
    CPStackHandleLock lock(handle);
    LoadFlattened(lock.GetPtr(), CPGetHandleSize(handle));
}

void CPArray::SetFromHandleDecoded(Handle handle, const CPDataEncoding& encoding) {
    CPStackHandleLock lock(handle);
    LoadFlattenedDecoded(lock.GetPtr(), CPGetHandleSize(handle), encoding);
}

void CPArray::CopyItemsTo(void* buffer) const {
    if (mCount > 0)
        std::memcpy(buffer, platform::HandleData(mStorage), std::size_t{mCount} * mElementSize);
}

void CPArray::ClearItemsPadding(void*, std::uint32_t) const {}

void CPArray::FlattenWith(void* buffer, std::uint32_t size, const CPDataEncoding* encoding) const {
    if (size == 0)
        return;
    // The caller chooses the count's width through the size: with 8-byte elements, 26 bytes mean a
    // 2-byte count and 28 a 4-byte one, each with room for 3 items.
    const std::uint32_t width = CountWidth(size, mElementSize);
    // Never write past the caller's buffer.
    if (width + std::uint64_t{mCount} * mElementSize > size)
        ThrowBareCode(cp_error::kBadFlattenedSize);
    const bool swaps = encoding != nullptr && CPDataEncoding::SwapsIntegers(*encoding);
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    if (width == 2) {
        auto word = static_cast<std::uint16_t>(mCount);
        if (swaps)
            word = SwapInt16(word);
        std::memcpy(bytes, &word, 2);
    } else {
        const std::uint32_t word = swaps ? SwapInt32(mCount) : mCount;
        std::memcpy(bytes, &word, 4);
    }
    // The order matters: copy, clear padding, then encode. Padding is cleared while the items
    // still have the host's layout, and encoding works on the output, so the array's own items
    // don't change.
    CopyItemsTo(bytes + width);
    ClearItemsPadding(bytes + width, mCount);
    if (encoding != nullptr)
        for (std::uint32_t i = 0; i < mCount; ++i)
            EncodeItem(bytes + width + std::size_t{i} * mElementSize, *encoding);
}

void CPArray::Flatten(void* buffer, std::uint32_t size) const {
    FlattenWith(buffer, size, nullptr);
}

void CPArray::FlattenEncoded(void* buffer, std::uint32_t size, const CPDataEncoding& encoding) const {
    FlattenWith(buffer, size, &encoding);
}

void CPArray::ToHandleWith(Handle& handle, std::int16_t width, const CPDataEncoding* encoding) const {
    // The size computed from the width leads FlattenWith back to the count width. A width that is
    // neither of the two known kinds gives 0, which leaves an empty handle and writes nothing.
    const std::uint32_t size = GetFlattenedSize(width);
    if (handle == nullptr)
        handle = NewHandleChecked(size);
    else
        SetHandleSizeChecked(handle, size);
    CPStackHandleLock lock(handle);
    FlattenWith(lock.GetPtr(), size, encoding);
}

void CPArray::ToHandle(Handle& handle, std::int16_t width) const {
    ToHandleWith(handle, width, nullptr);
}

void CPArray::ToHandleEncoded(Handle& handle, std::int16_t width, const CPDataEncoding& encoding) const {
    ToHandleWith(handle, width, &encoding);
}

void CPArray::SetItem(std::uint32_t index, const void* element) {
    CheckIndex(index);
    // A move rather than a copy, since the element passed in may lie in this array's storage and
    // overlap the target.
    std::memmove(ItemPtr(index), element, mElementSize);
}

void CPArray::GetItem(std::uint32_t index, void* element) const {
    CheckIndex(index);
    std::memmove(element, ItemPtr(index), mElementSize);
}

// The index must lie between 1 and the count plus 1; both callers see to that. The source is
// secured first because either growth or the shift below could change the bytes it points to.
void CPArray::InsertRaw(std::uint32_t index, const void* element) {
    StableSource source(element, mElementSize, mStorage);
    GrowForOneMore();
    // Inserting at 2 among 5 items moves the 4 items from 2 to 5 up one place. The ranges overlap,
    // hence memmove.
    if (index <= mCount)
        std::memmove(ItemPtr(index + 1), ItemPtr(index), std::size_t{mCount - index + 1} * mElementSize);
    std::memcpy(ItemPtr(index), source.Get(), mElementSize);
    ++mCount;
}

void CPArray::AddItem(const void* element, std::uint32_t* index) {
    InsertRaw(mCount + 1, element);
    if (index != nullptr)
        *index = mCount;
}

// An index past the end is not an error: it is brought back to the count plus 1 and the element is
// appended. Only 0 throws.
void CPArray::InsertItemAt(std::uint32_t index, const void* element) {
    if (index == 0)
        ThrowBadIndex();
    InsertRaw(std::min(index, mCount + 1), element);
}

void CPArray::RemoveItemAt(std::uint32_t index) {
    CheckIndex(index);
    if (index < mCount)
        std::memmove(ItemPtr(index), ItemPtr(index + 1), std::size_t{mCount - index} * mElementSize);
    --mCount;
    // Keeps at most grow-by spare elements. With capacity 20 and grow-by 8, a count of 12 changes
    // nothing, but at 11 the block shrinks to 19. The first test keeps the unsigned subtraction
    // from wrapping.
    if (mCapacity > mGrowBy && mCount < mCapacity - mGrowBy)
        ShrinkTo(mCount + mGrowBy);
}

void CPArray::EncodeItem(void*, const CPDataEncoding&) const {}

void CPArray::DecodeItem(void*, const CPDataEncoding&) const {}

void CPArray::MoveItem(std::uint32_t from, std::uint32_t to) {
    CheckIndex(from);
    CheckIndex(to);
    if (from == to)
        return;
    // The spare element after the last one holds the moving element meanwhile.
    if (mCount == mCapacity)
        SetCapacity(mCapacity + 1);
    // Taken after the possible resize, which may have moved the block. The spare slot is never
    // counted as an item.
    std::uint8_t* spare = ItemPtr(mCount + 1);
    std::memcpy(spare, ItemPtr(from), mElementSize);
    // Moving 2 to 5 slides items 3 to 5 down one place; moving 5 to 2 slides items 2 to 4 up one.
    // Either way the gap ends at the target.
    if (from < to)
        std::memmove(ItemPtr(from), ItemPtr(from + 1), std::size_t{to - from} * mElementSize);
    else
        std::memmove(ItemPtr(to + 1), ItemPtr(to), std::size_t{from - to} * mElementSize);
    std::memcpy(ItemPtr(to), spare, mElementSize);
}

void CPArray::SwapItems(std::uint32_t a, std::uint32_t b) {
    CheckIndex(a);
    CheckIndex(b);
    // Equal indexes must stop here, because swap_ranges requires ranges that don't overlap.
    if (a == b)
        return;
    std::swap_ranges(ItemPtr(a), ItemPtr(a) + mElementSize, ItemPtr(b));
}

// An order must name each position from 0 to the count minus 1 exactly once. A wrong length, a
// position out of range or a repeat throws before Reorder has moved anything.
void CPArray::CheckOrder(const std::vector<std::uint32_t>& order) const {
    if (order.size() != mCount)
        ThrowBadIndex();
    std::vector<bool> seen(mCount);
    for (const std::uint32_t from : order) {
        if (from >= mCount || seen[from])
            ThrowBadIndex();
        seen[from] = true;
    }
}

// Entry n of the order is the old 0-based position of the item that ends up at n. With items A B C
// and order 2, 0, 1, A is held, C goes to the first place, B to the third and A to the second,
// giving C A B.
void CPArray::Reorder(const std::vector<std::uint32_t>& order) {
    CheckOrder(order);
    // Each cycle of the order moved round once, its first element held aside meanwhile.
    std::vector<bool> placed(mCount);
    std::vector<std::uint8_t> held(mElementSize);
    for (std::uint32_t start = 0; start < mCount; ++start) {
        // Skips items that already stand right and those moved as part of an earlier cycle, which
        // a second pass would turn again.
        if (placed[start] || order[start] == start)
            continue;
        std::memcpy(held.data(), ItemPtr(start + 1), mElementSize);
        std::uint32_t to = start;
        while (order[to] != start) {
            std::memcpy(ItemPtr(to + 1), ItemPtr(order[to] + 1), mElementSize);
            placed[to] = true;
            to = order[to];
        }
        std::memcpy(ItemPtr(to + 1), held.data(), mElementSize);
        placed[to] = true;
    }
}

bool CPArray::FindItem(void* context, void* data, ItemPredicate predicate, std::uint32_t* index) const {
    // Locked, the storage keeps its address while a callback holds an element: a change that
    // would move it throws the memory error instead. The count is read again at every step.
    CPStackHandleLock lock(mStorage);
    for (std::uint32_t i = 1; i <= mCount; ++i) {
        if (predicate(context, ItemPtr(i), i, data)) {
            if (index != nullptr)
                *index = i;
            return true;
        }
    }
    return false;
}

// The last index is fixed at the start, so items appended by the function are not visited in this
// walk.
bool CPArray::ForEachItem(void* data, ItemFunction function) {
    return ForEachItemInRange(data, 1, mCount, function);
}

bool CPArray::ForEachItemInRange(void* data, std::uint32_t first, std::uint32_t last, ItemFunction function) {
    if (first == 0)
        ThrowBadIndex();
    // As in FindItem: the element stays in place while the function runs.
    CPStackHandleLock lock(mStorage);
    bool stop = false;
    // The end is worked out again at each step because the function may remove items. A range past
    // the end is cut short, and an empty one returns true; false means the function asked to stop.
    for (std::uint32_t i = first; i <= std::min(last, mCount); ++i) {
        function(ItemPtr(i), i, data, stop);
        if (stop)
            return false;
    }
    return true;
}

// Returns false for an empty array and for any exception, the comparator's included. Items move
// only by swapping, so a failure can leave them partly reordered but loses none.
bool CPArray::Sort(void* context, ItemComparator comparator) {
    if (mCount == 0)
        return false;
    try {
        CPStackPtr pivot(mElementSize);
        // The element compared against is a copy, because swaps during the sort may move the
        // original.
        SortRanges(
            mCount, [&](std::uint32_t at) { std::memcpy(pivot.GetPtr(), ItemPtr(at), mElementSize); },
            [&](std::uint32_t i) { return comparator(pivot.GetPtr(), ItemPtr(i), i, context); },
            [&](std::uint32_t i, std::uint32_t j) { SwapItems(i, j); });
        return true;
    } catch (...) {
        return false;
    }
}

// Needs items already in the comparator's order. False means the array is empty or the key belongs
// after the last item, and then neither result is written. True gives the match, or the first
// greater item when there is none. Among several equal items it may give any of them.
bool CPArray::BinarySearch(const void* key, void* context, ItemComparator comparator, std::uint32_t& index,
                           bool& found) const {
    if (mCount == 0)
        return false;
    const auto compare = [&](std::uint32_t i) { return comparator(key, ItemPtr(i), i, context); };
    const int withLast = compare(mCount);
    if (withLast > 0)
        return false;
    if (withLast == 0) {
        index = mCount;
        found = true;
        return true;
    }
    const int withFirst = compare(1);
    if (withFirst <= 0) {
        index = 1;
        found = withFirst == 0;
        return true;
    }
    std::uint32_t lo = 1;
    std::uint32_t hi = mCount;
    // The key stays above item lo and below item hi until they are neighbours. For key 25 in 10 20
    // 30 40, the middle 2 raises lo to 2 and the middle 3 lowers hi to 3, so the index is 3 and
    // nothing is found.
    while (hi > lo + 1) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        const int result = compare(mid);
        if (result == 0) {
            index = mid;
            found = true;
            return true;
        }
        if (result > 0)
            lo = mid;
        else
            hi = mid;
    }
    index = hi;
    found = compare(hi) == 0;
    return true;
}

void CPArray::InsertSorted(const void* element, void* context, ItemComparator comparator, std::uint32_t* index) {
    std::uint32_t place = 0;
    bool found = false;
    if (BinarySearch(element, context, comparator, place, found)) {
        // A new element goes directly after the equal one the search hit. If that was the last
        // item, the place is the count plus 1, which InsertItemAt accepts.
        if (found)
            ++place;
        InsertItemAt(place, element);
        if (index != nullptr)
            *index = place;
    } else {
        AddItem(element, index);
    }
}

void CPArray::ReadFromStream(CPStream& stream, const CPDataEncoding& encoding) {
    RemoveAll();
    const auto count = static_cast<std::uint32_t>(stream.ReadLong(encoding));
    const auto elementSize = static_cast<std::uint32_t>(stream.ReadLong(encoding));
    // A different element size means the items can't be taken, so the array stays empty and the
    // stream stands just after the header.
    if (elementSize != mElementSize)
        return;
    // The count is checked against what the stream still holds before a block of that size is
    // requested.
    if (std::uint64_t{count} * mElementSize > stream.GetRemaining())
        ThrowBadCount();
    if (count > 0 || mStorage != nullptr)
        SetCapacity(count);
    if (count > 0)
        stream.ReadData(platform::HandleData(mStorage), count * mElementSize);
    if (CPDataEncoding::NeedsConversion(encoding))
        for (std::uint32_t i = 1; i <= count; ++i)
            DecodeItem(ItemPtr(i), encoding);
    // Set last, so a throw while reading or decoding leaves an empty array instead of half-read
    // items.
    mCount = count;
}

void CPArray::WriteToStream(CPStream& stream, const CPDataEncoding& encoding) {
    stream.WriteLong(static_cast<std::int32_t>(mCount), encoding);
    stream.WriteLong(static_cast<std::int32_t>(mElementSize), encoding);
    if (mCount == 0)
        return;
    const std::uint32_t bytes = mCount * mElementSize;
    const bool converts = CPDataEncoding::NeedsConversion(encoding);
    // Items that need no change go straight from the locked block. Otherwise a copy is cleaned of
    // padding and encoded, which keeps the array's items in host form.
    if (!converts && !ItemsHavePadding()) {
        CPStackHandleLock lock(mStorage);
        stream.WriteData(lock.GetPtr(), bytes);
        return;
    }
    CPStackPtr copy = CPStackPtr::FromBlock(platform::HandleData(mStorage), bytes);
    ClearItemsPadding(copy.GetPtr(), mCount);
    if (converts)
        for (std::uint32_t i = 0; i < mCount; ++i)
            EncodeItem(copy.GetPtr() + std::size_t{i} * mElementSize, encoding);
    stream.WriteData(copy.GetPtr(), bytes);
}

// An upper bound: the stream form's header takes 8 bytes, not 16.
std::uint32_t CPArray::GetStreamSize() const {
    return 16 + mCount * mElementSize;
}

std::uint32_t CPArray::GetFlattenedSize(std::int16_t width) const {
    switch (width) {
    case kFourByteCount:
        return 4 + mCount * mElementSize;
    case kTwoByteCount:
        return 2 + mCount * mElementSize;
    default:
        return 0;
    }
}

CPObjectArray::CPObjectArray(std::uint32_t growBy) : CPArray(sizeof(void*), growBy) {}

// Slots gained by raising the count become null here, where the base method leaves their bytes as
// they were, so GetObjectAt never returns a stray pointer for them.
std::uint32_t CPObjectArray::SetCount(std::uint32_t count) {
    const std::uint32_t old = CPArray::SetCount(count);
    if (count > old)
        std::memset(ItemPtr(old + 1), 0, std::size_t{count - old} * sizeof(void*));
    return old;
}

void* CPObjectArray::GetObjectAt(std::uint32_t index) const {
    void* object = nullptr;
    GetItem(index, &object);
    return object;
}

void CPObjectArray::SetObjectAt(std::uint32_t index, void* object) {
    SetItem(index, &object);
}

// Null is silently ignored, though SetObjectAt and a raised count can still put null in a slot.
void CPObjectArray::AddObject(void* object) {
    if (object != nullptr)
        AddItem(&object);
}

bool CPObjectArray::AddObjectOnce(void* object) {
    if (object == nullptr || FindObject(object))
        return false;
    AddItem(&object);
    return true;
}

// Compares addresses only, one by one from the front, and gives the first match. The index is
// written only on success.
bool CPObjectArray::FindObject(const void* object, std::uint32_t* index) const {
    for (std::uint32_t i = 1; i <= GetCount(); ++i) {
        if (GetObjectAt(i) == object) {
            if (index != nullptr)
                *index = i;
            return true;
        }
    }
    return false;
}

// Takes out the first matching pointer only and does not delete the object.
bool CPObjectArray::RemoveObject(const void* object) {
    std::uint32_t index = 0;
    if (object == nullptr || !FindObject(object, &index))
        return false;
    RemoveItemAt(index);
    return true;
}

namespace {

void* StoredPointer(const void* element) {
    void* object = nullptr;
    std::memcpy(&object, element, sizeof object);
    return object;
}

// Adapts a typed predicate to the raw element form: the bound pair travels in the context argument
// and carries the caller's own context with it. ObjectFunctionThunk does the same through the data
// argument.
bool ObjectPredicateThunk(void* bound, const void* element, std::uint32_t index, void* data) {
    auto* b = static_cast<cp_array_detail::Bound<CPObjectArray::ObjectPredicate>*>(bound);
    return b->function(b->pointer, StoredPointer(element), index, data);
}

void ObjectFunctionThunk(void* element, std::uint32_t index, void* bound, bool& stop) {
    auto* b = static_cast<cp_array_detail::Bound<CPObjectArray::ObjectFunction>*>(bound);
    b->function(StoredPointer(element), index, b->pointer, stop);
}

}  // namespace

// The bound pair lives on this stack frame, which is enough because the search finishes before
// returning. Null means no match, but a predicate that accepts a null slot also gives null; the
// index is written only in that second case.
void* CPObjectArray::FindObjectBy(void* context, void* data, ObjectPredicate predicate, std::uint32_t* index) const {
    cp_array_detail::Bound<ObjectPredicate> bound{predicate, context};
    std::uint32_t found = 0;
    if (!FindItem(&bound, data, &ObjectPredicateThunk, &found))
        return nullptr;
    if (index != nullptr)
        *index = found;
    return GetObjectAt(found);
}

bool CPObjectArray::ForEachObject(void* data, ObjectFunction function) {
    cp_array_detail::Bound<ObjectFunction> bound{function, data};
    return ForEachItem(&bound, &ObjectFunctionThunk);
}
