/*
 * Delivers messages synchronously to registered listeners, and builds on that an array that
 * announces its own changes. Each registration is held twice, in the broadcaster's list and in the
 * listener's, and adding, removing and destroying update both sides. While mInBroadcast is set, a
 * removal leaves a null slot instead of shifting entries, and the outermost delivery or scope
 * compacts the list afterwards. The array's overrides call the CPArray version and report through
 * BroadcastMessage, with a load guard bracketing bulk changes.
 */
#include "framework/foundation/core/CPBroadcaster.h"

#include <algorithm>

CPBroadcaster::CPBroadcaster() = default;

CPBroadcaster::~CPBroadcaster() {
    // A listener may delete its sender: the deliveries still running must stop touching it.
    for (Delivery* delivery = mDeliveries; delivery != nullptr; delivery = delivery->outer)
        delivery->destroyed = true;
    for (std::uint32_t i = 1; i <= mListeners.GetCount(); ++i) {
        try {
            if (CPListener* listener = mListeners.GetObjectAt(i))
                listener->mBroadcasters.RemoveObject(this);
        } catch (...) {
        }
    }
}

void CPBroadcaster::AddListener(CPListener* listener, bool once) {
    if (listener == nullptr || (once && HasListener(listener)))
        return;
    mListeners.AddObject(listener);
    try {
        listener->mBroadcasters.AddObject(this);
    } catch (...) {
        // Keep the two lists mirrored.
        mListeners.RemoveItemAt(mListeners.GetCount());
        throw;
    }
}

// Drops one entry of mListeners per call, so a listener registered twice needs two calls.
void CPBroadcaster::RemoveListener(CPListener* listener) {
    if (listener == nullptr)
        return;
    std::uint32_t index = 0;
    if (mListeners.FindObject(listener, &index)) {
        if (mInBroadcast != 0) {
            // Shifting entries here would make a running loop skip a listener: with A, B, C and B
            // removing itself at 2, C would move to 2 while the loop goes on to 3.
            mListeners.SetObjectAt(index, nullptr);
            mNeedsPurge = 1;
        } else {
            mListeners.RemoveItemAt(index);
        }
    }
    listener->mBroadcasters.RemoveObject(this);
}

bool CPBroadcaster::HasListener(const CPListener* listener) const {
    return listener != nullptr && mListeners.FindObject(listener);
}

void CPBroadcaster::BroadcastMessage(OSType kind, std::int32_t number, void* parameter) {
    // A nested broadcast finds 1 here and puts 1 back, so only the call that found 0 purges; an
    // inner purge would shift entries under the outer loop.
    const std::uint8_t saved = mInBroadcast;
    mInBroadcast = 1;
    // Lives on this call's stack and is linked in front of the outer deliveries, which is how the
    // destructor reaches it.
    Delivery delivery{mDeliveries, false};
    mDeliveries = &delivery;
    // The count is read again at every step: listeners come and go during the delivery.
    for (std::uint32_t i = 1; i <= mListeners.GetCount(); ++i) {
        CPListener* listener = mListeners.GetObjectAt(i);
        if (listener == nullptr)
            continue;
        try {
            listener->ListenToMessage(*this, kind, number, parameter);
        } catch (...) {
        }
        // After destruction no member may be touched, not even to unlink the delivery or restore
        // the flag. The outer deliveries were marked too and return the same way.
        if (delivery.destroyed)
            return;
    }
    mDeliveries = delivery.outer;
    mInBroadcast = saved;
    if (saved == 0 && mNeedsPurge != 0)
        PurgeRemovedListeners();
}

// Returns the former setting so that a caller can put it back. BroadcastMessage does not look at
// this flag.
bool CPBroadcaster::SetBroadcasting(bool broadcasting) {
    const bool old = mBroadcasting != 0;
    mBroadcasting = broadcasting ? 1 : 0;
    return old;
}

void CPBroadcaster::PurgeRemovedListeners() {
    // Runs from the end so that a removal shifts only entries already checked.
    for (std::uint32_t i = mListeners.GetCount(); i >= 1; --i)
        if (mListeners.GetObjectAt(i) == nullptr)
            mListeners.RemoveItemAt(i);
    mNeedsPurge = 0;
}

CPListener::CPListener() = default;

CPListener::~CPListener() {
    try {
        StopListening();
    } catch (...) {
    }
}

void CPListener::StopListening() {
    // RemoveListener also takes the broadcaster out of mBroadcasters, so entry 1 is a new one at
    // each turn and the loop ends when the list is empty.
    while (mBroadcasters.GetCount() > 0) {
        if (CPBroadcaster* broadcaster = mBroadcasters.GetObjectAt(1))
            broadcaster->RemoveListener(this);
        else
            mBroadcasters.RemoveItemAt(1);
    }
}

// Saves and raises the same flag as BroadcastMessage, so the two nest in either order. It
// registers no Delivery, so the broadcaster must outlive this object.
CPBroadcasterCleaner::CPBroadcasterCleaner(CPBroadcaster& broadcaster)
    : mBroadcaster(broadcaster), mSaved(broadcaster.mInBroadcast) {
    mBroadcaster.mInBroadcast = 1;
}

CPBroadcasterCleaner::~CPBroadcasterCleaner() {
    mBroadcaster.mInBroadcast = mSaved;
    if (mSaved == 0 && mBroadcaster.mNeedsPurge != 0)
        mBroadcaster.PurgeRemovedListeners();
}

CPBroadcastArray::CPBroadcastArray(std::uint32_t elementSize, std::uint32_t growBy) : CPArray(elementSize, growBy) {}

// The parameter points to this call's own copy of the index, so a listener that needs it later
// must copy the value during the delivery.
void CPBroadcastArray::BroadcastIndex(std::int32_t number, std::uint32_t index) {
    BroadcastMessage(cp_array_message::kKind, number, &index);
}

void CPBroadcastArray::BroadcastPair(std::int32_t number, std::uint32_t a, std::uint32_t b) {
    std::int16_t pair[2] = {static_cast<std::int16_t>(a), static_cast<std::int16_t>(b)};
    BroadcastMessage(cp_array_message::kKind, number, pair);
}

void CPBroadcastArray::RemoveAll() {
    BroadcastMessage(cp_array_message::kKind, cp_array_message::kRemovingAll, nullptr);
    CPArray::RemoveAll();
    BroadcastMessage(cp_array_message::kKind, cp_array_message::kRemovedAll, nullptr);
}

void CPBroadcastArray::SetItem(std::uint32_t index, const void* element) {
    CPArray::SetItem(index, element);
    BroadcastIndex(cp_array_message::kItemSet, index);
}

void CPBroadcastArray::AddItem(const void* element, std::uint32_t* index) {
    // A local receives the index because the message needs it even when the caller passes null.
    std::uint32_t added = 0;
    CPArray::AddItem(element, &added);
    if (index != nullptr)
        *index = added;
    BroadcastIndex(cp_array_message::kItemAdded, added);
}

// Inserting at 9 into three elements appends: the count is then 4, and min(9, 4) reports 4.
void CPBroadcastArray::InsertItemAt(std::uint32_t index, const void* element) {
    CPArray::InsertItemAt(index, element);
    // An index past the end appended: tell where the element really is.
    BroadcastIndex(cp_array_message::kItemInserted, std::min(index, GetCount()));
}

void CPBroadcastArray::RemoveItemAt(std::uint32_t index) {
    CPArray::RemoveItemAt(index);
    BroadcastIndex(cp_array_message::kItemRemoved, index);
}

void CPBroadcastArray::MoveItem(std::uint32_t from, std::uint32_t to) {
    CPArray::MoveItem(from, to);
    BroadcastPair(cp_array_message::kItemMoved, from, to);
}

void CPBroadcastArray::SwapItems(std::uint32_t a, std::uint32_t b) {
    CPArray::SwapItems(a, b);
    BroadcastPair(cp_array_message::kItemsSwapped, a, b);
}

void CPBroadcastArray::Reorder(const std::vector<std::uint32_t>& order) {
    // Checked before the guard and the first message, so that an order refused by an exception
    // reaches no listener.
    CheckOrder(order);
    CPStackArrayLoad load(*this);
    BroadcastMessage(cp_array_message::kKind, cp_array_message::kRemovingAll, nullptr);
    CPArray::Reorder(order);
    BroadcastMessage(cp_array_message::kKind, cp_array_message::kRemovedAll, nullptr);
}

void CPBroadcastArray::AppendItems(std::uint32_t count, const void* buffer) {
    CPStackArrayLoad load(*this);
    CPArray::AppendItems(count, buffer);
}

void CPBroadcastArray::ReadFromStream(CPStream& stream, const CPDataEncoding& encoding) {
    CPStackArrayLoad load(*this);
    CPArray::ReadFromStream(stream, encoding);
}

bool CPBroadcastArray::BeginLoad() {
    if (mLoading != 0)
        return true;
    // Set before the message, so a listener that calls BeginLoad in reply finds the batch already
    // under way.
    mLoading = 1;
    BroadcastMessage(cp_array_message::kKind, cp_array_message::kBeginLoad, nullptr);
    return false;
}

bool CPBroadcastArray::EndLoad() {
    if (mLoading == 0)
        return false;
    // Cleared before the message, so a listener may open a new batch in reply.
    mLoading = 0;
    BroadcastMessage(cp_array_message::kKind, cp_array_message::kEndLoad, nullptr);
    return true;
}

// Keeps BeginLoad's answer: only the guard that opened the batch ends it.
CPStackArrayLoad::CPStackArrayLoad(CPBroadcastArray& array) : mArray(array), mWasLoading(array.BeginLoad()) {}

CPStackArrayLoad::~CPStackArrayLoad() {
    if (!mWasLoading)
        mArray.EndLoad();
}
