/*
 * Holds the list of a parent set's records that a filter accepts, and restates the parent's change
 * messages in terms of that list. Look-ups build the list from the parent on first need. While it
 * is not built, a copy of the parent's records is kept instead, if they could be read. PassOn
 * turns that copy into the list as it stood before the message, provided the parent still matches
 * it, then updates the list and tells the sub-set's listeners.
 */
#include "framework/storage/sets/CPSubResourceSet.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/text/CPPString.h"

#include <cstring>
#include <unordered_set>

namespace {

constexpr std::int16_t kSubSetAbsent = 1;

// Points to a 16-bit value: a record id for kAdded, kWritten, kRenamed and kRemoving, the former
// parent position for kRemoved.
std::int16_t IDParameter(void* parameter) {
    return *static_cast<const std::int16_t*>(parameter);
}

}  // namespace

CPSubResourceSetArray::CPSubResourceSetArray(CPResourceSet* parent, CPSubResourceSetFilter* filter)
    : CPArray_T<CPSubResourceItem>(5), mParent(parent), mFilter(filter) {
    // Reads the parent only. The filter passed in may be the sub-set still under construction,
    // whose Filter cannot be called yet.
    Keep();
}

void CPSubResourceSetArray::ReadParentRecord(ParentRecord& record) {
    record.size = mParent->ReadRecord(record.id, record.data);
    mParent->GetName(record.id, record.name);
}

bool CPSubResourceSetArray::ParentRecord::operator==(const ParentRecord& other) const {
    return id == other.id && size == other.size && data == other.data &&
           std::memcmp(name, other.name, name[0] + 1u) == 0;
}

// One record buffer serves the whole pass and is overwritten at each step: a callback that wants
// to hold on to a record must copy it, as Keep does.
template <typename Each>
void CPSubResourceSetArray::ForEachParentRecord(Each each) {
    const std::int32_t count = mParent->CountResources();
    ParentRecord record;
    for (std::int32_t i = 1; i <= count; ++i) {
        record.id = mParent->GetIDAt(i, true);
        ReadParentRecord(record);
        each(i, record);
    }
}

bool CPSubResourceSetArray::Accepts(const ParentRecord& record) {
    return mFilter->Accept(record.name, record.data.data(), record.size);
}

void CPSubResourceSetArray::Build() {
    RemoveAll();
    // Cleared before the filter runs: if it throws, the partial list stays marked as not built and
    // the next look-up starts over.
    mBuilt = false;
    ForEachParentRecord([this](std::int32_t position, const ParentRecord& record) {
        if (Accepts(record))
            AddItem(CPSubResourceItem{record.id, static_cast<std::int16_t>(position)});
    });
    mBuilt = true;
    mKept.reset();
}

void CPSubResourceSetArray::CheckBuilt() {
    if (!mBuilt)
        Build();
}

void CPSubResourceSetArray::Invalidate() {
    mBuilt = false;
    Keep();
}

// The old copy goes first and the new one is put in place only when complete, so mKept holds
// either all of the parent's records or nothing.
void CPSubResourceSetArray::Keep() noexcept {
    mKept.reset();
    try {
        std::vector<ParentRecord> records;
        ForEachParentRecord([&records](std::int32_t, const ParentRecord& record) { records.push_back(record); });
        mKept = std::move(records);
    } catch (...) {
        // Nothing kept: the next message judges against the list built after it.
    }
}

// Walks the parent and the kept records side by side. With 4, 7, 9 kept and position 2 removed,
// the parent's 4, 9 still match; with 4, 9 kept and 7 added, skipping id 7 makes them match too. A
// position of 0 skips nothing, as kept positions start at 1.
bool CPSubResourceSetArray::KeptStillStands(std::int16_t skipID, std::int32_t skipPosition) {
    const std::vector<ParentRecord>& kept = *mKept;
    std::size_t k = 0;
    const auto passSkipped = [&] {
        while (k < kept.size() && (kept[k].id == skipID || static_cast<std::int32_t>(k) + 1 == skipPosition))
            ++k;
    };
    const std::int32_t count = mParent->CountResources();
    ParentRecord record;
    for (std::int32_t i = 1; i <= count; ++i) {
        record.id = mParent->GetIDAt(i, true);
        if (record.id == skipID)
            continue;
        passSkipped();
        if (k == kept.size() || kept[k].id != record.id)
            return false;
        ReadParentRecord(record);
        if (record != kept[k])
            return false;
        ++k;
    }
    passSkipped();
    return k == kept.size();
}

void CPSubResourceSetArray::BuildFromKept(std::int16_t skipID, std::int32_t skipPosition) noexcept {
    if (!mKept)
        return;
    // The parent may have changed without a message (its broadcasts off): then the kept records
    // are not what the list held, and the list is built from the parent when next asked.
    bool stands = false;
    try {
        stands = KeptStillStands(skipID, skipPosition);
    } catch (...) {
        stands = false;
    }
    if (!stands) {
        mKept.reset();
        return;
    }
    // Moved out before the filter runs, so mKept is empty whichever way this ends. The reset is
    // needed because an optional stays engaged after its value is moved from.
    const std::vector<ParentRecord> kept = std::move(*mKept);
    mKept.reset();
    RemoveAll();
    try {
        // Positions come from the kept order, before the message: a record removed from parent
        // position 3 is still listed with 3, which is what kRemoved looks up.
        for (std::size_t i = 0; i < kept.size(); ++i)
            if (Accepts(kept[i]))
                AddItem(CPSubResourceItem{kept[i].id, static_cast<std::int16_t>(i + 1)});
        mBuilt = true;
    } catch (...) {
        RemoveAll();
    }
}

// `found` is overwritten with each item examined, so it means something only when the result is
// not 0.
std::int32_t CPSubResourceSetArray::FindPosition(bool byParentPosition, std::int32_t value, CPSubResourceItem& found) {
    CheckBuilt();
    const auto count = static_cast<std::int32_t>(GetCount());
    for (std::int32_t i = 1; i <= count; ++i) {
        GetItem(static_cast<std::uint32_t>(i), found);
        if ((byParentPosition ? found.parentPosition : found.id) == value)
            return i;
    }
    return 0;
}

bool CPSubResourceSetArray::FindID(std::int16_t id, std::int32_t* position, std::int32_t* parentPosition) {
    CPSubResourceItem item{};
    const std::int32_t at = FindPosition(false, id, item);
    if (at == 0)
        return false;
    if (position != nullptr)
        *position = at;
    if (parentPosition != nullptr)
        *parentPosition = item.parentPosition;
    return true;
}

bool CPSubResourceSetArray::FindSecondValue(std::int32_t parentPosition, std::int32_t* position) {
    CPSubResourceItem item{};
    const std::int32_t at = FindPosition(true, parentPosition, item);
    if (at != 0 && position != nullptr)
        *position = at;
    return at != 0;
}

bool CPSubResourceSetArray::ContainsName(ConstStringPtr name) {
    CheckBuilt();
    const auto count = static_cast<std::int32_t>(GetCount());
    for (std::int32_t i = 1; i <= count; ++i) {
        Str255 listed;
        if (EqualPStrings(name, GetNameAt(i, listed), false))
            return true;
    }
    return false;
}

std::int16_t CPSubResourceSetArray::GetIDByName(ConstStringPtr name) {
    CheckBuilt();
    const auto count = static_cast<std::int32_t>(GetCount());
    for (std::int32_t i = 1; i <= count; ++i) {
        Str255 listed;
        if (EqualPStrings(name, GetNameAt(i, listed), false))
            return GetIDAt(i);
    }
    ThrowBareCode(kSubSetAbsent);
}

std::int16_t CPSubResourceSetArray::GetIDAt(std::int32_t position) {
    CheckBuilt();
    if (position < 1 || position > static_cast<std::int32_t>(GetCount()))
        ThrowBareCode(kSubSetAbsent);
    CPSubResourceItem item{};
    GetItem(static_cast<std::uint32_t>(position), item);
    return item.id;
}

StringPtr CPSubResourceSetArray::GetNameAt(std::int32_t position, StringPtr name) {
    // By id, since a position in this list is not a position in the parent.
    return mParent->GetName(GetIDAt(position), name);
}

std::int32_t CPSubResourceSetArray::IndexOfID(std::int16_t id) {
    std::int32_t position = 0;
    if (!FindID(id, &position, nullptr))
        ThrowBareCode(kSubSetAbsent);
    return position;
}

bool CPSubResourceSetArray::Accepts(std::int16_t id) {
    ParentRecord record;
    record.id = id;
    ReadParentRecord(record);
    return Accepts(record);
}

// Collects the held ids, then walks the parent and rebuilds the items with their current
// positions. Held 7 at 2 and 9 at 4, with the parent now in the order 9, 4, 7, become 9 at 1 and 7
// at 3. An id the parent no longer lists drops out.
void CPSubResourceSetArray::Renumber() {
    std::unordered_set<std::int16_t> held;
    const auto count = static_cast<std::uint32_t>(GetCount());
    for (std::uint32_t i = 1; i <= count; ++i) {
        CPSubResourceItem item{};
        GetItem(i, item);
        held.insert(item.id);
    }
    try {
        std::vector<CPSubResourceItem> items;
        const std::int32_t parentCount = mParent->CountResources();
        for (std::int32_t i = 1; i <= parentCount && !held.empty(); ++i) {
            const std::int16_t id = mParent->GetIDAt(i, true);
            if (held.erase(id) != 0)
                items.push_back(CPSubResourceItem{id, static_cast<std::int16_t>(i)});
        }
        RemoveAll();
        AppendItems(static_cast<std::uint32_t>(items.size()), items.data());
    } catch (...) {
        // The parent could not tell its order: build again when next asked.
        Invalidate();
    }
}

void CPSubResourceSetArray::InsertByParentPosition(std::int16_t id) {
    try {
        const auto parentPosition = static_cast<std::int16_t>(mParent->IndexOf(id));
        // The held items stand in the parent's order: the first one after the record's place.
        std::uint32_t low = 1;
        std::uint32_t high = GetCount() + 1;
        // With held positions 2, 5, 9 and a new 6, low and high start at 1 and 4; 5 is lower, so
        // low becomes 3, then 9 brings high to 3, and the item goes in third.
        while (low < high) {
            const std::uint32_t middle = low + (high - low) / 2;
            CPSubResourceItem item{};
            GetItem(middle, item);
            if (item.parentPosition < parentPosition)
                low = middle + 1;
            else
                high = middle;
        }
        InsertItemAt(low, CPSubResourceItem{id, parentPosition});
    } catch (...) {
        // The parent could not place the record: build again when next asked.
        Invalidate();
    }
}

// A failed rebuild is absorbed here, so PassOn still sends its message.
void CPSubResourceSetArray::Refresh() {
    if (!mBuilt)
        return;
    try {
        Build();
    } catch (...) {
        Invalidate();
    }
}

void CPSubResourceSetArray::PassOn(CPBroadcaster& to, std::int32_t number, void* parameter,
                                   const std::function<bool(std::int16_t)>& accept, bool passRemoving) {
    using namespace cp_rsrc_message;
    const auto send = [&to](std::int32_t message, void* value) {
        if (to.IsBroadcasting())
            to.BroadcastMessage(kKind, message, value);
    };
    if (!mBuilt) {
        // The record the message is about may differ from its kept form; the others may not.
        const bool byPosition = number == kRemoved;
        const bool byID = number == kAdded || number == kWritten || number == kRenamed || number == kRemoving;
        BuildFromKept(byID ? IDParameter(parameter) : 0, byPosition ? IDParameter(parameter) : 0);
    }
    // A list this message leaves not built keeps the records as the message leaves them.
    struct KeepAfter {
        // Run from a destructor so that it also happens when `accept` or a listener throws; Keep
        // itself cannot throw.
        CPSubResourceSetArray& list;
        ~KeepAfter() {
            if (!list.mBuilt && !list.mKept)
                list.Keep();
        }
    } keepAfter{*this};
    switch (number) {
    case kAllChanged:
    case kEndChanges:
        Refresh();
        send(number, nullptr);
        break;
    case kBeginChanges:
        send(number, nullptr);
        break;
    case kAdded: {
        // The new record shifts the parent positions after it, held or not.
        const bool accepted = accept(IDParameter(parameter));
        if (mBuilt) {
            // Position 0 is a placeholder that Renumber replaces, moving the item to its place in
            // the parent's order.
            if (accepted)
                AddItem(CPSubResourceItem{IDParameter(parameter), 0});
            Renumber();
        }
        if (accepted)
            send(kAdded, parameter);
        break;
    }
    case kWritten:
    case kRenamed: {
        std::int16_t id = IDParameter(parameter);
        std::int32_t position = 0;
        const bool held = FindID(id, &position, nullptr);
        const bool accepted = accept(id);
        // Held and accepted, the message passes as it is; held but now refused, it becomes
        // kRemoved; accepted but not held, kAdded; neither, nothing is sent.
        if (held && accepted) {
            send(number, &id);
        } else if (held) {
            // What listeners get is the former position in this list, not the parent's.
            RemoveItemAt(static_cast<std::uint32_t>(position));
            auto former = static_cast<std::int16_t>(position);
            send(kRemoved, &former);
        } else if (accepted) {
            InsertByParentPosition(id);
            send(kAdded, &id);
        }
        break;
    }
    case kRemoving:
        // Message 8 gives only the former parent position: the list must know the record now.
        CheckBuilt();
        if (passRemoving && accept(IDParameter(parameter)))
            send(kRemoving, parameter);
        break;
    case kRemoved: {
        std::int32_t position = 0;
        // Looked up before Renumber, which may give the removed record's position to another. With
        // 7 at 2 and 9 at 4, removing parent position 2 takes out the first item, moves 9 to 3 and
        // sends 1.
        const bool held = FindSecondValue(IDParameter(parameter), &position);
        if (held)
            RemoveItemAt(static_cast<std::uint32_t>(position));
        // The parent positions after the record moved up, held or not.
        Renumber();
        if (held) {
            auto former = static_cast<std::int16_t>(position);
            send(kRemoved, &former);
        }
        break;
    }
    case kMoved:
    case kSorted:
        if (mBuilt)
            Renumber();
        send(kSorted, nullptr);
        break;
    default:
        break;
    }
}

// Takes storage, type and record size from the parent, which must therefore be fully built. `true`
// lets kRemoving through to this set's listeners.
CPSubResourceSet::CPSubResourceSet(CPResourceSet* parent)
    : CPSubResourceSetCore(parent, true, parent->GetStorage(), parent->GetResourceType(), parent->GetDataSize()) {}
