#pragma once
// Arrays of fixed-size elements with 1-based indexes, kept in one relocatable block that grows
// and shrinks by a fixed step; the pointer array; and the typed templates over both.

#include "framework/foundation/core/CPPadding.h"
#include "framework/foundation/core/CPPersistent.h"
#include "platform/memory/Handles.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

struct CPDataEncoding;
class CPStream;

class CPCollection : public CPPersistent {
public:
    // The count as 4 bytes, swapped when the encoding says so.
    void Read(CPStream& stream, const CPDataEncoding& encoding) override;
    void Write(CPStream& stream, const CPDataEncoding& encoding) override;
    virtual std::uint32_t GetCount() const { return mCount; }

protected:
    std::uint32_t mCount = 0;
};

class CPArray : public CPCollection {
public:
    // Callbacks get a context or data pointer of the caller's own.
    using ItemPredicate = bool (*)(void* context, const void* element, std::uint32_t index, void* data);
    using ItemFunction = void (*)(void* element, std::uint32_t index, void* data, bool& stop);
    // <0, 0 or >0 as the key sorts before, with or after the element.
    using ItemComparator = int (*)(const void* key, const void* element, std::uint32_t index, void* context);

    // Flattened count widths (GetFlattenedSize, ToHandle).
    static constexpr std::int16_t kFourByteCount = 0;
    static constexpr std::int16_t kTwoByteCount = 1;

    CPArray(std::uint32_t elementSize, std::uint32_t growBy);
    CPArray(const CPArray& other);
    CPArray& operator=(const CPArray&) = delete;
    ~CPArray() override;

    void AssignFrom(const CPArray& other);

    // The stream form: count u32, element size u32, then the elements.
    void Read(CPStream& stream, const CPDataEncoding& encoding) final { ReadFromStream(stream, encoding); }
    void Write(CPStream& stream, const CPDataEncoding& encoding) final { WriteToStream(stream, encoding); }
    virtual void ReadFromStream(CPStream& stream, const CPDataEncoding& encoding);
    virtual void WriteToStream(CPStream& stream, const CPDataEncoding& encoding);

    virtual void RemoveAll();
    // An array emptied only to be filled again (a list refilled on each refresh) keeps its storage
    // through RemoveAll instead of giving it back and growing it anew, element by element.
    void SetKeepsStorageWhenEmptied(bool keep) { mKeepsStorage = keep; }
    // Room for that many elements at once, for a fill about to add them one by one: growing step
    // by step would copy the elements again at each step. Never shrinks; the count stays.
    void Reserve(std::uint32_t count);
    // Returns the old count; new elements' bytes are undefined.
    virtual std::uint32_t SetCount(std::uint32_t count);
    virtual void AppendItems(std::uint32_t count, const void* buffer);
    virtual void AppendItemsDecoded(std::uint32_t count, const void* buffer, const CPDataEncoding& encoding);
    virtual bool AppendArray(const CPArray& other);

    // The flattened form: a count of 2 or 4 bytes (told by the buffer's size), then the elements.
    // Loading appends to the elements already present.
    virtual void LoadFlattened(const void* buffer, std::uint32_t size);
    // Whether a flattened buffer holds exactly the elements its count gives, counted in the
    // encoding's byte order: no byte short and none over. An empty buffer is whole.
    static bool IsWholeFlattened(const void* buffer, std::uint32_t size, std::uint32_t elementSize,
                                 const CPDataEncoding& encoding);
    virtual void LoadFlattenedDecoded(const void* buffer, std::uint32_t size, const CPDataEncoding& encoding);
    virtual void SetFromHandle(Handle handle);
    virtual void SetFromHandleDecoded(Handle handle, const CPDataEncoding& encoding);
    virtual void CopyItemsTo(void* buffer) const;
    // Zeroes the padding of `count` elements laid end to end, before they are written: nothing
    // here, where the elements' layout is unknown; a typed array knows it.
    virtual void ClearItemsPadding(void* elements, std::uint32_t count) const;
    virtual bool ItemsHavePadding() const { return false; }
    // The flattened and stream forms carry the elements with their padding zeroed.
    virtual void Flatten(void* buffer, std::uint32_t size) const;
    virtual void FlattenEncoded(void* buffer, std::uint32_t size, const CPDataEncoding& encoding) const;
    // Sizes the handle (allocating it when null) to GetFlattenedSize(width) and flattens into it.
    virtual void ToHandle(Handle& handle, std::int16_t width) const;
    virtual void ToHandleEncoded(Handle& handle, std::int16_t width, const CPDataEncoding& encoding) const;

    virtual void SetItem(std::uint32_t index, const void* element);
    virtual void GetItem(std::uint32_t index, void* element) const;
    virtual void AddItem(const void* element, std::uint32_t* index = nullptr);
    virtual void InsertItemAt(std::uint32_t index, const void* element);
    virtual void RemoveItemAt(std::uint32_t index);
    // Convert one element to or from its stored form; nothing here.
    virtual void EncodeItem(void* element, const CPDataEncoding& encoding) const;
    virtual void DecodeItem(void* element, const CPDataEncoding& encoding) const;
    virtual void MoveItem(std::uint32_t from, std::uint32_t to);
    virtual void SwapItems(std::uint32_t a, std::uint32_t b);
    // Puts the elements in a new order where they lie: the i-th element becomes the one that was at
    // 0-based position order[i]. An order that is not one of the positions each once throws the
    // index error and leaves the array as it was.
    virtual void Reorder(const std::vector<std::uint32_t>& order);

    // The storage stays locked while these walk it, so the element a callback holds keeps its
    // address; a callback's change to the array that would move the storage throws the memory
    // error and leaves the array as it was.
    virtual bool FindItem(void* context, void* data, ItemPredicate predicate, std::uint32_t* index = nullptr) const;
    // False when the function set the stop flag.
    virtual bool ForEachItem(void* data, ItemFunction function);
    virtual bool ForEachItemInRange(void* data, std::uint32_t first, std::uint32_t last, ItemFunction function);
    // False for an empty array and when the comparator threw (the exception is dropped).
    virtual bool Sort(void* context, ItemComparator comparator);
    virtual void InsertSorted(const void* element, void* context, ItemComparator comparator,
                              std::uint32_t* index = nullptr);
    // False (outputs unset) when empty or when the key sorts after the last element.
    virtual bool BinarySearch(const void* key, void* context, ItemComparator comparator, std::uint32_t& index,
                              bool& found) const;

    std::uint32_t GetStreamSize() const;
    std::uint32_t GetFlattenedSize(std::int16_t width) const;
    std::uint32_t GetElementSize() const { return mElementSize; }
    std::uint32_t GetGrowBy() const { return mGrowBy; }
    std::uint32_t GetCapacity() const { return mCapacity; }

protected:
    // No check; valid while the storage does not move.
    std::uint8_t* ItemPtr(std::uint32_t index) const;
    void CheckIndex(std::uint32_t index) const;
    // Throws the index error unless the order holds each 0-based position once.
    void CheckOrder(const std::vector<std::uint32_t>& order) const;

private:
    void EnsureStorage();
    void SetCapacity(std::uint32_t capacity);
    void GrowForOneMore();
    void ShrinkTo(std::uint32_t capacity);
    void AppendRaw(std::uint32_t count, const void* buffer);
    void InsertRaw(std::uint32_t index, const void* element);
    void LoadFlattenedWith(const void* buffer, std::uint32_t size, const CPDataEncoding* encoding);
    void FlattenWith(void* buffer, std::uint32_t size, const CPDataEncoding* encoding) const;
    void ToHandleWith(Handle& handle, std::int16_t width, const CPDataEncoding* encoding) const;

    std::uint32_t mElementSize;
    std::uint32_t mGrowBy;
    std::uint32_t mCapacity = 0;
    Handle mStorage = nullptr;
    bool mKeepsStorage = false;
};

// Pointers (null allowed), never owned: the objects' owners remove and delete them.
class CPObjectArray : public CPArray {
public:
    using ObjectPredicate = bool (*)(void* context, void* object, std::uint32_t index, void* data);
    using ObjectFunction = void (*)(void* object, std::uint32_t index, void* data, bool& stop);

    explicit CPObjectArray(std::uint32_t growBy);

    // New entries are null.
    std::uint32_t SetCount(std::uint32_t count) override;

    void* GetObjectAt(std::uint32_t index) const;
    void SetObjectAt(std::uint32_t index, void* object);
    // Null is ignored.
    void AddObject(void* object);
    bool AddObjectOnce(void* object);
    bool FindObject(const void* object, std::uint32_t* index = nullptr) const;
    // The first occurrence; null gives false.
    bool RemoveObject(const void* object);
    void* FindObjectBy(void* context, void* data, ObjectPredicate predicate, std::uint32_t* index = nullptr) const;
    bool ForEachObject(void* data, ObjectFunction function);
};

namespace cp_array_detail {

// A typed callback and the caller's own pointer, passed through the untyped callback's pointer.
template <typename Fn>
struct Bound {
    Fn function;
    void* pointer;
};

// Elements may sit at any offset of a flattened buffer: work on an aligned copy.
template <typename T, typename Work>
void OnAlignedCopy(void* element, Work work) {
    alignas(T) unsigned char copy[sizeof(T)];
    std::memcpy(copy, element, sizeof(T));
    work(*std::launder(reinterpret_cast<T*>(copy)));
    std::memcpy(element, copy, sizeof(T));
}

template <typename T>
const T& Element(const void* element) {
    return *static_cast<const T*>(element);
}

}  // namespace cp_array_detail

// Typed forwarders over an array base (CPArray or the broadcasting array); the stored forms stay
// those of the base.
template <typename T, typename Base>
class CPTypedArray : public Base {
    static_assert(std::is_trivially_copyable_v<T>, "array elements are copied byte by byte");

public:
    using Predicate = bool (*)(void* context, const T& element, std::uint32_t index, void* data);
    using Function = void (*)(T& element, std::uint32_t index, void* data, bool& stop);
    using Comparator = int (*)(const T& key, const T& element, std::uint32_t index, void* context);

    template <typename... Args>
    explicit CPTypedArray(Args... args) : Base(sizeof(T), args...) {}

    // The element's bytes where they lie, valid while the storage does not move: a change to a
    // few parts of a large element copies only those (cp_array_detail::OnAlignedCopy at each
    // part's offset), not the whole element out and back.
    std::uint8_t* BytesAt(std::uint32_t index) {
        this->CheckIndex(index);
        return this->ItemPtr(index);
    }

    using Base::AddItem;
    using Base::BinarySearch;
    using Base::FindItem;
    using Base::ForEachItem;
    using Base::ForEachItemInRange;
    using Base::GetItem;
    using Base::InsertItemAt;
    using Base::InsertSorted;
    using Base::SetItem;
    using Base::Sort;

    void ClearItemsPadding(void* elements, std::uint32_t count) const override {
        if (!cp_padding::Has<T>())
            return;
        auto* at = static_cast<std::uint8_t*>(elements);
        for (std::uint32_t i = 0; i < count; ++i, at += sizeof(T))
            cp_padding::ClearAt<T>(at);
    }
    bool ItemsHavePadding() const override { return cp_padding::Has<T>(); }

    void SetItem(std::uint32_t index, const T& element) { this->SetItem(index, static_cast<const void*>(&element)); }
    void GetItem(std::uint32_t index, T& element) const { this->GetItem(index, static_cast<void*>(&element)); }
    void AddItem(const T& element, std::uint32_t* index = nullptr) {
        this->AddItem(static_cast<const void*>(&element), index);
    }
    void InsertItemAt(std::uint32_t index, const T& element) {
        this->InsertItemAt(index, static_cast<const void*>(&element));
    }
    bool FindItem(void* context, void* data, Predicate predicate, std::uint32_t* index = nullptr) const {
        cp_array_detail::Bound<Predicate> bound{predicate, context};
        return this->FindItem(&bound, data, &PredicateThunk, index);
    }
    bool Sort(void* context, Comparator comparator) {
        cp_array_detail::Bound<Comparator> bound{comparator, context};
        return this->Sort(&bound, &ComparatorThunk);
    }
    void InsertSorted(const T& element, void* context, Comparator comparator, std::uint32_t* index = nullptr) {
        cp_array_detail::Bound<Comparator> bound{comparator, context};
        this->InsertSorted(static_cast<const void*>(&element), &bound, &ComparatorThunk, index);
    }
    bool BinarySearch(const T& key, void* context, Comparator comparator, std::uint32_t& index, bool& found) const {
        cp_array_detail::Bound<Comparator> bound{comparator, context};
        return this->BinarySearch(static_cast<const void*>(&key), &bound, &ComparatorThunk, index, found);
    }
    bool ForEachItem(void* data, Function function) {
        cp_array_detail::Bound<Function> bound{function, data};
        return this->ForEachItem(&bound, &FunctionThunk);
    }
    bool ForEachItemInRange(void* data, std::uint32_t first, std::uint32_t last, Function function) {
        cp_array_detail::Bound<Function> bound{function, data};
        return this->ForEachItemInRange(&bound, first, last, &FunctionThunk);
    }
    // The index of the first element from `first` to `last` (both included) for which `match`
    // holds; 0 when none. No call and no copy through the base per element: for long arrays
    // searched at every change. `match` only reads.
    template <typename Match>
    std::uint32_t FindIndexIn(std::uint32_t first, std::uint32_t last, Match match) const {
        const std::uint32_t count = this->GetCount();
        if (first == 0)
            first = 1;
        if (last > count)
            last = count;
        if (first > last)
            return 0;
        const std::uint8_t* at = this->ItemPtr(first);
        for (std::uint32_t index = first; index <= last; ++index, at += sizeof(T)) {
            alignas(T) unsigned char copy[sizeof(T)];
            std::memcpy(copy, at, sizeof(T));
            if (match(*std::launder(reinterpret_cast<const T*>(copy))))
                return index;
        }
        return 0;
    }
    // Binary search over elements sorted by `order` (the key's order against an element: negative,
    // zero or positive): true with the element's index, else false with the 1-based index where the
    // key would go. Each probe copies the element's bytes alone, with no call through the base:
    // for sorted totals searched at every line of an account.
    template <typename Order>
    bool FindSortedIndex(Order order, std::uint32_t& index) const {
        std::uint32_t low = 1;
        std::uint32_t high = this->GetCount();
        while (low <= high) {
            const std::uint32_t middle = low + (high - low) / 2;
            alignas(T) unsigned char copy[sizeof(T)];
            std::memcpy(copy, this->ItemPtr(middle), sizeof(T));
            const int found = order(*std::launder(reinterpret_cast<const T*>(copy)));
            if (found == 0) {
                index = middle;
                return true;
            }
            if (found < 0)
                high = middle - 1;
            else
                low = middle + 1;
        }
        index = low;
        return false;
    }

private:
    static bool PredicateThunk(void* bound, const void* element, std::uint32_t index, void* data) {
        auto* b = static_cast<cp_array_detail::Bound<Predicate>*>(bound);
        return b->function(b->pointer, cp_array_detail::Element<T>(element), index, data);
    }
    static int ComparatorThunk(const void* key, const void* element, std::uint32_t index, void* bound) {
        auto* b = static_cast<cp_array_detail::Bound<Comparator>*>(bound);
        return b->function(cp_array_detail::Element<T>(key), cp_array_detail::Element<T>(element), index, b->pointer);
    }
    static void FunctionThunk(void* element, std::uint32_t index, void* bound, bool& stop) {
        auto* b = static_cast<cp_array_detail::Bound<Function>*>(bound);
        b->function(*static_cast<T*>(element), index, b->pointer, stop);
    }
};

template <typename T>
class CPArray_T : public CPTypedArray<T, CPArray> {
public:
    explicit CPArray_T(std::uint32_t growBy = 5) : CPTypedArray<T, CPArray>(growBy) {}

    using CPArray::DecodeItem;
    using CPArray::EncodeItem;

    void EncodeItem(void* element, const CPDataEncoding& encoding) const override {
        cp_array_detail::OnAlignedCopy<T>(element, [&](T& item) { EncodeItem(item, encoding); });
    }
    void DecodeItem(void* element, const CPDataEncoding& encoding) const override {
        cp_array_detail::OnAlignedCopy<T>(element, [&](T& item) { DecodeItem(item, encoding); });
    }
    // Plain elements have no stored form of their own.
    virtual void EncodeItem(T&, const CPDataEncoding&) const {}
    virtual void DecodeItem(T&, const CPDataEncoding&) const {}
};

// The element type converts itself: `void Encode(const CPDataEncoding&)` and
// `void Decode(const CPDataEncoding&)`.
template <typename T>
class CPEncodableArray_T : public CPArray_T<T> {
public:
    explicit CPEncodableArray_T(std::uint32_t growBy = 5) : CPArray_T<T>(growBy) {}

    using CPArray_T<T>::DecodeItem;
    using CPArray_T<T>::EncodeItem;

    void EncodeItem(T& element, const CPDataEncoding& encoding) const override { element.Encode(encoding); }
    void DecodeItem(T& element, const CPDataEncoding& encoding) const override { element.Decode(encoding); }
};

template <typename T>
class CPObjectArray_T : public CPObjectArray {
public:
    using Predicate = bool (*)(void* context, T* object, std::uint32_t index, void* data);

    explicit CPObjectArray_T(std::uint32_t growBy = 5) : CPObjectArray(growBy) {}

    void SetObjectAt(std::uint32_t index, T* object) { CPObjectArray::SetObjectAt(index, object); }
    T* GetObjectAt(std::uint32_t index) const { return static_cast<T*>(CPObjectArray::GetObjectAt(index)); }
    void AddObject(T* object) { CPObjectArray::AddObject(object); }
    bool AddObjectOnce(T* object) { return CPObjectArray::AddObjectOnce(object); }
    bool RemoveObject(const T* object) { return CPObjectArray::RemoveObject(object); }
    bool FindObject(const T* object, std::uint32_t* index = nullptr) const {
        return CPObjectArray::FindObject(object, index);
    }
    T* FindObjectBy(void* context, void* data, Predicate predicate, std::uint32_t* index = nullptr) const {
        cp_array_detail::Bound<Predicate> bound{predicate, context};
        return static_cast<T*>(CPObjectArray::FindObjectBy(&bound, data, &PredicateThunk, index));
    }

private:
    static bool PredicateThunk(void* bound, void* object, std::uint32_t index, void* data) {
        auto* b = static_cast<cp_array_detail::Bound<Predicate>*>(bound);
        return b->function(b->pointer, static_cast<T*>(object), index, data);
    }
};
