#pragma once
// Broadcasts: a four-character kind, a number and one parameter, delivered at once to every
// listener in registration order. Broadcasters and listeners keep mirrored lists of each other so
// that whichever goes first detaches itself from the other side.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class CPListener;

class CPBroadcaster {
public:
    CPBroadcaster();
    CPBroadcaster(const CPBroadcaster&) = delete;
    CPBroadcaster& operator=(const CPBroadcaster&) = delete;
    virtual ~CPBroadcaster();

    // Without `once`, a listener registered twice gets every message twice.
    void AddListener(CPListener* listener, bool once = false);
    // During a delivery the entry becomes null until the outermost delivery ends.
    void RemoveListener(CPListener* listener);
    bool HasListener(const CPListener* listener) const;
    // Exceptions thrown by listeners are dropped; the broadcasting flag is the sender's to test.
    void BroadcastMessage(OSType kind, std::int32_t number, void* parameter);
    bool SetBroadcasting(bool broadcasting);
    bool IsBroadcasting() const { return mBroadcasting != 0; }
    void PurgeRemovedListeners();

private:
    friend class CPListener;
    friend class CPBroadcasterCleaner;

    // One per running delivery, innermost first: tells each of them that this broadcaster died.
    struct Delivery {
        Delivery* outer;
        bool destroyed;
    };

    CPObjectArray_T<CPListener> mListeners{5};
    std::uint8_t mBroadcasting = 1;
    std::uint8_t mInBroadcast = 0;
    std::uint8_t mNeedsPurge = 0;
    Delivery* mDeliveries = nullptr;
};

class CPListener {
public:
    CPListener();
    CPListener(const CPListener&) = delete;
    CPListener& operator=(const CPListener&) = delete;
    // Detaches from every broadcaster.
    virtual ~CPListener();

    // May add and remove listeners, broadcast again and throw.
    virtual void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) = 0;
    void StopListening();

private:
    friend class CPBroadcaster;

    CPObjectArray_T<CPBroadcaster> mBroadcasters{5};
};

// Marks a broadcaster as delivering for a scope, so that listeners removed meanwhile are only
// nulled, and purges them at the end of the outermost scope.
class CPBroadcasterCleaner {
public:
    explicit CPBroadcasterCleaner(CPBroadcaster& broadcaster);
    CPBroadcasterCleaner(const CPBroadcasterCleaner&) = delete;
    CPBroadcasterCleaner& operator=(const CPBroadcasterCleaner&) = delete;
    virtual ~CPBroadcasterCleaner();

private:
    CPBroadcaster& mBroadcaster;
    std::uint8_t mSaved;
};

// 'ARAY' messages of a broadcasting array, and what their parameter points to.
namespace cp_array_message {
constexpr OSType kKind = FourCC("ARAY");
constexpr std::int32_t kRemovingAll = 1;  // null
constexpr std::int32_t kRemovedAll = 2;   // null
constexpr std::int32_t kBeginLoad = 3;    // null
constexpr std::int32_t kEndLoad = 4;      // null
constexpr std::int32_t kItemSet = 5;      // u32 index
constexpr std::int32_t kItemAdded = 6;    // u32 new index
constexpr std::int32_t kItemInserted = 7; // u32 index
constexpr std::int32_t kItemRemoved = 8;  // u32 former index
constexpr std::int32_t kItemMoved = 9;    // two i16: from, to
constexpr std::int32_t kItemsSwapped = 10; // two i16: a, b
}  // namespace cp_array_message

// An array that broadcasts each change after making it; a failing change sends nothing. It sends
// whatever its broadcasting flag says.
class CPBroadcastArray : public CPArray, public CPBroadcaster {
public:
    // A long array that fills item by item grows by a large step: each growth copies it whole.
    explicit CPBroadcastArray(std::uint32_t elementSize, std::uint32_t growBy = 5);

    void RemoveAll() override;
    void SetItem(std::uint32_t index, const void* element) override;
    void AddItem(const void* element, std::uint32_t* index = nullptr) override;
    void InsertItemAt(std::uint32_t index, const void* element) override;
    void RemoveItemAt(std::uint32_t index) override;
    void MoveItem(std::uint32_t from, std::uint32_t to) override;
    void SwapItems(std::uint32_t a, std::uint32_t b) override;
    // Told as the array emptied and loaded again in its new order, inside a batch change.
    void Reorder(const std::vector<std::uint32_t>& order) override;
    // Inside a batch change of their own unless one is under way.
    void AppendItems(std::uint32_t count, const void* buffer) override;
    void ReadFromStream(CPStream& stream, const CPDataEncoding& encoding) override;

    // True (and nothing done) when a batch change is already under way.
    bool BeginLoad();
    // False when no batch change is under way.
    bool EndLoad();

private:
    void BroadcastIndex(std::int32_t number, std::uint32_t index);
    void BroadcastPair(std::int32_t number, std::uint32_t a, std::uint32_t b);

    std::uint8_t mLoading = 0;
};

// A scoped batch change: nested guards give one 'ARAY' 3 and one 4, also when an exception passes.
class CPStackArrayLoad {
public:
    explicit CPStackArrayLoad(CPBroadcastArray& array);
    CPStackArrayLoad(const CPStackArrayLoad&) = delete;
    CPStackArrayLoad& operator=(const CPStackArrayLoad&) = delete;
    virtual ~CPStackArrayLoad();

private:
    CPBroadcastArray& mArray;
    bool mWasLoading;
};

template <typename T>
class CPBroadcastArray_T : public CPTypedArray<T, CPBroadcastArray> {
public:
    CPBroadcastArray_T() = default;
    explicit CPBroadcastArray_T(std::uint32_t growBy) : CPTypedArray<T, CPBroadcastArray>(growBy) {}
};
