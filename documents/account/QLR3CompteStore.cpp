// The operation store of the version-3 account: operations and split lines in 256-byte slots of
// the data part, mirrored in memory. Records are never moved; deleting only marks them.

#include "documents/account/QLR3Compte.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/io/CPWriteStep.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/RecordText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace {

constexpr std::int16_t kStoreDocumentErrors = 351;
constexpr std::int16_t kStoreDamaged = 12;
constexpr std::int16_t kAddLocked = 35;
constexpr std::int16_t kChangeLocked = 36;
constexpr std::int16_t kDeleteLocked = 37;

// Operation ids and a split line's link to its parent are 16 bits.
constexpr std::uint32_t kLastID = 0xFFFF;
// Positions travel as signed 32-bit values.
constexpr std::uint64_t kLastPosition = 0x7FFFFFFF;

// These tell RemoveNoteRecords whose note goes: an operation passes its position and 0, a split
// line its parent's position and its own.
constexpr OSType kStoredOperationNote = FourCC("repo");
constexpr OSType kStoredSplitLineNote = FourCC("poss");

// Where the split line's parent id lies in its stored record (big-endian).
constexpr std::uint32_t kParentOffset = 18;

[[noreturn]] void ThrowStoreDamaged() {
    throw CPException::FromStringList(kStoreDocumentErrors, kStoreDamaged);
}

// The lock-date refusal of string list 351 with the operation's label.
[[noreturn]] void ThrowLocked(std::int16_t index, const Operation& operation) {
    CPPString text = CPPString::FromStringList(kStoreDocumentErrors, index);
    ReplaceParam(text, 1, RecordText(operation.libelle));
    throw CPException::FromMessage(text);
}

// An undeleted record with data id 0 does not count either. NextOperation applies the same test,
// so nbOfOperations follows what the walk gives.
bool IsLive(const Operation& operation) {
    return operation.header.deleted == 0 && operation.header.dataID != 0;
}

// For a record being rewritten: the creation date, the data id and the deleted mark stay as they
// were.
void Stamp(RecordDataHeader& header, std::uint8_t kind) {
    header.marker = RecordDataHeader::kMarker;
    header.type = kind;
    header.modification = GetCurrentCPDate();
}

// A stored record taken as its bytes: building one first would stamp it with the clock, only to
// be overwritten, and the walks read one or more per operation.
template <typename Record>
Record StoredRecordAt(const std::uint8_t* bytes) {
    // std::bit_cast accepts only trivially copyable types. Going through the array also frees the
    // slot's address from any alignment the record type needs.
    static_assert(std::is_trivially_copyable_v<Record>);
    std::array<std::uint8_t, sizeof(Record)> raw;
    std::memcpy(raw.data(), bytes, sizeof(Record));
    return std::bit_cast<Record>(raw);
}

}  // namespace

// ---- The data in memory and in the file --------------------------------------------------------

RecordDataHeader QLR3Compte::HeaderAt(std::uint32_t offset) const {
    // The address is asked of mData at each use and not kept, since AppendSlot and CutData replace
    // the handle when they resize it.
    RecordDataHeader header = StoredRecordAt<RecordDataHeader>(platform::HandleData(mData) + offset);
    RecordDataHeader::ConvertFromStorage(header, mEncoding);
    return header;
}

// Cheaper than HeaderAt for walks that skip many slots. Nothing needs converting: two fields are
// single bytes, and a data id is zero or not whatever its byte order.
QLR3Compte::SlotKind QLR3Compte::KindAt(std::uint32_t offset) const {
    const std::uint8_t* at = platform::HandleData(mData) + offset;
    std::uint32_t dataID = 0;
    std::memcpy(&dataID, at + offsetof(RecordDataHeader, dataID), sizeof dataID);
    return SlotKind{at[offsetof(RecordDataHeader, type)], at[offsetof(RecordDataHeader, deleted)], dataID != 0};
}

// Means something only for a split line's slot. The bytes are taken as stored, so 0x12 and 0x34
// give 0x1234 without converting the record.
std::uint16_t QLR3Compte::ParentAt(std::uint32_t offset) const {
    const std::uint8_t* at = platform::HandleData(mData) + offset + kParentOffset;
    return static_cast<std::uint16_t>((at[0] << 8) | at[1]);
}

// Turns a position in the file into an offset in mData, and is the check that the public methods
// taking a position go through. With mBase 512, position 1024 gives offset 512 and needs at least
// 768 bytes of data. A deleted slot passes; callers that care test the mark themselves.
std::uint32_t QLR3Compte::SlotOffset(std::uint32_t position, std::uint8_t kind) const {
    // Must come before the subtraction, which would wrap for a position below the base.
    if (position < mBase)
        ThrowStoreDamaged();
    const std::uint32_t offset = position - mBase;
    if (offset % kSlotSize != 0 || static_cast<std::uint64_t>(offset) + kSlotSize > DataSize())
        ThrowStoreDamaged();
    const RecordDataHeader header = HeaderAt(offset);
    // The kind is compared as well, so a split line's position given where an operation's is
    // expected is refused, not read as the wrong record.
    if (header.marker != RecordDataHeader::kMarker || header.type != kind)
        ThrowStoreDamaged();
    return offset;
}

namespace {

// The stored record sets the header and the date, all a new record takes from the clock: the
// records read start from these.
const Operation& BlankOperation() {
    static const Operation kBlank;
    return kBlank;
}

const SousOperation& BlankSousOperation() {
    static const SousOperation kBlank;
    return kBlank;
}

}  // namespace

Operation QLR3Compte::ReadOperation(std::uint32_t offset) const {
    Operation operation = BlankOperation();
    ReadOperation(offset, operation);
    return operation;
}

void QLR3Compte::ReadOperation(std::uint32_t offset, Operation& operation) const {
    QLR3Operation stored = StoredRecordAt<QLR3Operation>(platform::HandleData(mData) + offset);
    QLR3Operation::ConvertFromStorage(stored, mEncoding);
    // The walks hand in the same object again and again; starting from the blank keeps a former
    // record's values out of any field ToModel leaves alone.
    operation = BlankOperation();
    QLR3Operation::ToModel(stored, operation);
}

SousOperation QLR3Compte::ReadSousOperation(std::uint32_t offset) const {
    SousOperation split = BlankSousOperation();
    ReadSousOperation(offset, split);
    return split;
}

void QLR3Compte::ReadSousOperation(std::uint32_t offset, SousOperation& split) const {
    QLR3SousOperation stored = StoredRecordAt<QLR3SousOperation>(platform::HandleData(mData) + offset);
    QLR3SousOperation::ConvertFromStorage(stored, mEncoding);
    split = BlankSousOperation();
    QLR3SousOperation::ToModel(stored, split);
}

// Converts a local record, so the caller's operation stays in memory form. Only the record's own
// size is written; whatever the slot holds beyond it is kept.
void QLR3Compte::WriteOperation(std::uint32_t offset, const Operation& operation) {
    QLR3Operation stored;
    QLR3Operation::FromModel(stored, operation);
    QLR3Operation::ConvertToStorage(stored, mEncoding);
    WriteSlotBytes(offset, &stored, sizeof stored);
}

void QLR3Compte::WriteSousOperation(std::uint32_t offset, const SousOperation& split) {
    // Read before the slot is overwritten, as the former link is lost afterwards. A line going
    // from parent 5 to 9 must leave the list of 5 in mSplitIndex, or the walk over 9 would never
    // meet it.
    const std::uint16_t formerParent = ParentAt(offset);
    QLR3SousOperation stored;
    QLR3SousOperation::FromModel(stored, split);
    QLR3SousOperation::ConvertToStorage(stored, mEncoding);
    WriteSlotBytes(offset, &stored, sizeof stored);
    if (split.operation != formerParent)
        ReindexSplitLine(offset, formerParent, split.operation);
}

void QLR3Compte::WriteSlotBytes(std::uint32_t offset, const void* bytes, std::uint32_t length) {
    // Only slots from mHeldFrom on wait; older ones go straight to the file. With mHeldFrom at
    // 2560, a change at 2816 is owed and one at 512 is written now. mDataOwedFrom keeps the lowest
    // owed offset, from which WriteOwedData writes to the end.
    if (DataWritesWait() && offset >= mHeldFrom) {
        mDataOwedFrom = std::min(mDataOwedFrom, offset);
        std::memcpy(platform::HandleData(mData) + offset, bytes, length);
        return;
    }
    // The file first: when it refuses, memory still agrees with it.
    CutSavedTotalsLeft();
    CMacFileStream& stream = *DataStream();
    stream.SetPosition(static_cast<std::int32_t>(mBase + offset), CPStream::kFromStart);
    stream.WriteData(bytes, length);
    std::memcpy(platform::HandleData(mData) + offset, bytes, length);
}

// Adds the slot at the end of memory and of the file and returns its position in the file. Callers
// touch the counters and the split-line index only after it returns, so a throw leaves those as
// they were.
std::uint32_t QLR3Compte::AppendSlot(const std::uint8_t (&slot)[kSlotSize]) {
    const std::uint32_t offset = DataSize();
    // Tests the new slot's end, not its start, in 64 bits so that the sum cannot wrap before the
    // comparison.
    if (static_cast<std::uint64_t>(mBase) + offset + kSlotSize > kLastPosition)
        throw CPException::FromCode(cp_error::kMessageSaysAll);
    mData = SetHandleSizeChecked(mData, offset + kSlotSize);
    std::memcpy(platform::HandleData(mData) + offset, slot, kSlotSize);
    // The slot lives in memory alone for now, yet its position is already final: the owed bytes
    // are later written at that same place.
    if (DataWritesWait()) {
        mDataOwedFrom = std::min(mDataOwedFrom, offset);
        return mBase + offset;
    }
    try {
        CutSavedTotalsLeft();
        CMacFileStream& stream = *DataStream();
        stream.SetPosition(static_cast<std::int32_t>(mBase + offset), CPStream::kFromStart);
        stream.WriteData(slot, kSlotSize);
    } catch (...) {
        // A slot the file did not take is no slot; a part written stays past the records, where
        // the next opening finds a piece too short for a slot.
        mData = SetHandleSizeChecked(mData, offset);
        throw;
    }
    return mBase + offset;
}

// Calls nest: only the outermost sets mHeldFrom, to the end of the data at that moment, so records
// that were there before are still written at once. The depth is counted under a hold too, to
// match WriteGatheredRecords.
void QLR3Compte::GatherNewRecords() {
    // Under a hold, the slots it keeps from its own start stay the ones that wait.
    if (mGathering++ == 0 && mHeldWrites == nullptr)
        mHeldFrom = DataSize();
}

void QLR3Compte::WriteGatheredRecords() {
    // A call without a matching GatherNewRecords does nothing, and an inner one only lowers the
    // depth. Under a hold the depth falls as well, but the owed writes are left in place.
    if (mGathering == 0 || --mGathering > 0 || mHeldWrites != nullptr)
        return;
    // The slots go before the information block, so that its counters do not reach the file ahead
    // of the records they count.
    WriteOwedData();
    if (std::exchange(mInfosOwed, false))
        WriteInfos();
}

void QLR3Compte::ExpectNewRecords(std::size_t count) {
    // Summed in 64 bits so that a total beyond 32 bits is seen by the test below. A count of 1000
    // asks for 256,000 bytes past the present data.
    const std::uint64_t room = std::uint64_t{DataSize()} + std::uint64_t{count} * kSlotSize;
    // Only speed is at stake: a room the memory cannot give is not made.
    if (mData != nullptr && room <= UINT32_MAX)
        platform::ReserveHandleRoom(mData, static_cast<std::uint32_t>(room));
}

bool QLR3Compte::LoadAllData(QLR3CompteData& data) {
    if (DataStream() == nullptr)
        return false;
    // With the base at 512 memory mirrors every slot. The view borrows the handle's bytes, so the
    // walk over data must be over before a slot is added or the data cut.
    if (mBase == QLR3CompteData::kStart && mData != nullptr) {
        // The same bytes as the file's, without reading them again.
        data.View(platform::HandleData(mData), DataSize());
        return true;
    }
    // The history lies only in the file.
    data.Load(*DataStream());
    return true;
}

void QLR3Compte::WriteOwedData() {
    // UINT32_MAX stands for nothing owed and fails the size test below, so no slot is then
    // written.
    const std::uint32_t from = std::exchange(mDataOwedFrom, UINT32_MAX);
    if (DataStream() == nullptr)
        return;
    CMacFileStream& stream = *DataStream();
    if (from < DataSize()) {
        CutSavedTotalsLeft();
        stream.SetPosition(static_cast<std::int32_t>(mBase + from), CPStream::kFromStart);
        // One write covers everything from the lowest owed slot to the end, including slots in
        // between that did not change: with 2048 bytes of data, owed from 1024, four slots go out.
        stream.WriteData(platform::HandleData(mData) + from, DataSize() - from);
    }
    // Comes after the write, and sets the file's end to that of the data in memory; CutData leaves
    // this to be done when it runs under waiting writes.
    if (std::exchange(mCutOwed, false))
        stream.SetSize(mBase + DataSize());
}

void QLR3Compte::CutSavedTotalsLeft() {
    // Within the change's own step: a crash leaves both the records and the totals as they were,
    // or neither, and totals older than the records are never read.
    const std::uint32_t at = std::exchange(mSavedTotalsAt, UINT32_MAX);
    // The mark was cleared as it was taken, so the cut happens once. Made again later, it would
    // remove the records since appended from that same offset.
    if (at != UINT32_MAX && DataStream() != nullptr)
        DataStream()->SetSize(mBase + at);
}

// The offset counts from mBase: cutting at 1024 with a base of 512 leaves a file of 1536 bytes.
// Memory is cut at once, the file either here or, through mCutOwed, in WriteOwedData.
void QLR3Compte::CutData(std::uint32_t offset) {
    WriteOwedData();
    mData = SetHandleSizeChecked(mData, offset);
    // Held, the file keeps what it had until the held writes go.
    if (DataWritesWait()) {
        mCutOwed = true;
        return;
    }
    CMacFileStream& stream = *DataStream();
    stream.SetSize(mBase + offset);
    stream.FlushData();
}

// Deleted lines are indexed too and the walk skips them, so marking a line deleted or live again
// needs no change here. Scanning upwards leaves each list in ascending order, which the binary
// searches rely on.
void QLR3Compte::IndexSplitLines() {
    mSplitIndex.Clear();
    const std::uint32_t size = DataSize();
    for (std::uint32_t offset = 0; offset + kSlotSize <= size; offset += kSlotSize) {
        if (HeaderAt(offset).type == RecordDataHeader::kSplitLineKind)
            mSplitIndex[ParentAt(offset)].push_back(offset);
    }
}

// Keeps both lists in ascending order. An offset missing from the former list is no error: the
// erase then removes nothing.
void QLR3Compte::ReindexSplitLine(std::uint32_t offset, std::uint16_t from, std::uint16_t to) {
    std::vector<std::uint32_t>& formerList = mSplitIndex[from];
    formerList.erase(std::remove(formerList.begin(), formerList.end(), offset), formerList.end());
    std::vector<std::uint32_t>& list = mSplitIndex[to];
    // Inserted at its sorted place and not at the end: 768 put into 256 and 1024 goes between
    // them.
    list.insert(std::upper_bound(list.begin(), list.end(), offset), offset);
}

// ---- Operations ---------------------------------------------------------------------------------

void QLR3Compte::AddOperation(Operation& operation, std::uint32_t& position, bool keepID) {
    RunAsWriteStep([&] {
        // Asked before anything is stored, so a refusal leaves the data, the counters and the
        // caller's operation untouched by StoreNewOperation.
        if (!CanAddOperation(operation))
            ThrowLocked(kAddLocked, operation);
        QLRStoreOperationRequest request{this, &operation, &position, keepID};
        try {
            StoreNewOperation(request);
        } catch (const CPException&) {
            // Passed on as it is; without this clause the last one would replace its message with
            // the general text.
            throw;
        } catch (std::int16_t code) {
            // A bare 16-bit code is turned into a CPException with the general text, except the
            // one for an error already reported, which ends the step quietly.
            if (code == cp_error::kAlreadyReported)
                return;
            throw CPException::FromCodeAndStringList(code, cp_error_text::kList, cp_error_text::kGeneral);
        } catch (...) {
            throw CPException::FromCodeAndStringList(-1, cp_error_text::kList, cp_error_text::kGeneral);
        }
    });
}

void QLR3Compte::StoreNewOperation(QLRStoreOperationRequest& request) {
    Operation& operation = *request.operation;
    const std::uint32_t id = request.keepID ? operation.header.dataID : mInfos.autoIncrement + 1u;
    // A counter of 41 gives id 42 and becomes 43. A kept id of 100 raises it to 101, while a kept
    // id of 10 moves it only to 42. A counter of 65533 is the last that can give a new id, since
    // nextID must fit as well.
    const std::uint32_t nextID = request.keepID ? std::max<std::uint32_t>(mInfos.autoIncrement, id) + 1u : id + 1u;
    // The counter would wrap and hand out ids already taken.
    if (id > kLastID || nextID > kLastID)
        throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kGeneral);

    const CPDate now = GetCurrentCPDate();
    operation.header.marker = RecordDataHeader::kMarker;
    operation.header.type = RecordDataHeader::kEntryKind;
    operation.header.deleted = 0;
    operation.header.creation = now;
    operation.header.modification = now;
    operation.header.dataID = id;
    // The split lines' count and totals start from zero because AddSousOperation adds each line to
    // them; totals carried over from a copied operation would be counted twice.
    operation.sousOpsNbr = 0;
    operation.montantSousOp = 0.0;
    operation.montantTvaSousOp = 0.0;

    // Zeroed so that slot bytes beyond the record reach the file as zeros and not as whatever the
    // stack held.
    std::uint8_t slot[kSlotSize] = {};
    QLR3Operation stored;
    QLR3Operation::FromModel(stored, operation);
    QLR3Operation::ConvertToStorage(stored, mEncoding);
    std::memcpy(slot, &stored, sizeof stored);
    // Comes before the counters change: when the slot cannot be stored, no id is used up and no
    // operation counted.
    const std::uint32_t position = AppendSlot(slot);

    mInfos.autoIncrement = static_cast<std::uint16_t>(nextID);
    if (IsLive(operation))
        ++mInfos.nbOfOperations;
    *request.position = position;
    // The information block goes to the file, flushed, once: with the new total, which the
    // account's adding writes at once.
    QLRCompte::AddOperation(operation, position);
}

void QLR3Compte::ChangeOperation(std::uint32_t position, const Operation& operation) {
    RunAsWriteStep([&] {
        const std::uint32_t offset = SlotOffset(position, RecordDataHeader::kEntryKind);
        // Kept from before the write: the lock test, the live count and the listeners all need the
        // former values.
        const Operation former = ReadOperation(offset);
        if (!CanChangeOperation(former, operation))
            ThrowLocked(kChangeLocked, operation);
        Operation current = operation;
        Stamp(current.header, RecordDataHeader::kEntryKind);
        WriteOperation(offset, current);
        // Taking the former away and adding the current covers all cases: live to live leaves the
        // count alone, deleted to live adds one, live to deleted takes one off.
        if (IsLive(former))
            --mInfos.nbOfOperations;
        if (IsLive(current))
            ++mInfos.nbOfOperations;
        WriteInfos();
        OperationChanged(position, former, current);
    });
}

void QLR3Compte::DeleteOperation(std::uint32_t position) {
    RunAsWriteStep([&] {
        std::uint32_t offset = SlotOffset(position, RecordDataHeader::kEntryKind);
        Operation operation = ReadOperation(offset);
        if (!CanDeleteOperation(operation))
            ThrowLocked(kDeleteLocked, operation);
        // A second deletion ends here, before the notes, the links or the count are touched.
        if (operation.header.deleted != 0)
            return;
        if (operation.note != 0)
            RemoveNoteRecords(operation.note, kStoredOperationNote, position, 0);
        if (operation.pj != 0)
            RemoveFileLink(operation.pj, position);

        // Listeners may add split lines while the others go: only those there now are deleted.
        std::vector<std::uint32_t> splits;
        // The positions are gathered first and deleted afterwards, so the walk is not disturbed by
        // the deletions or by what they set off.
        SousOperation split;
        std::uint32_t splitPosition = 0;
        for (bool found = FirstSousOperation(operation, split, splitPosition); found;
             found = NextSousOperation(operation, split, splitPosition))
            splits.push_back(splitPosition);
        // Each call also rewrites this operation's slot with a lower count and totals, which makes
        // the copy read above out of date.
        for (const std::uint32_t at : splits)
            DeleteSousOperation(position, at);

        QLRCompte::DeleteOperation(position);
        // Read again: the listeners may have changed it, or deleted it already.
        offset = SlotOffset(position, RecordDataHeader::kEntryKind);
        // Writing back the first copy would restore the split-line count and totals that the
        // deletions have just taken off.
        operation = ReadOperation(offset);
        if (operation.header.deleted != 0)
            return;
        // Asked before the mark is set, since IsLive is false from then on.
        const bool wasLive = IsLive(operation);
        operation.header.deleted = 1;
        operation.header.modification = GetCurrentCPDate();
        WriteOperation(offset, operation);
        if (wasLive)
            --mInfos.nbOfOperations;
        WriteInfos();
    });
}

void QLR3Compte::GetOperation(std::uint32_t position, Operation& operation) {
    // A deleted operation is still given; a position that is not an operation's slot throws the
    // damaged-account error.
    operation = ReadOperation(SlotOffset(position, RecordDataHeader::kEntryKind));
}

// With the base at 512 the walk starts from 256. When nothing is found, position is left at that
// value.
bool QLR3Compte::FirstOperation(Operation& operation, std::uint32_t& position) {
    // One slot before the first.
    position = mBase - kSlotSize;
    return NextOperation(operation, position);
}

bool QLR3Compte::NextOperation(Operation& operation, std::uint32_t& position) {
    // The slot after the one at the position; before the records, the first.
    std::uint64_t offset = 0;
    // A position inside a slot counts as that slot, since the division rounds down: with base 512,
    // both 512 and 600 go on to offset 256.
    if (position >= mBase)
        offset = (static_cast<std::uint64_t>(position - mBase) / kSlotSize + 1) * kSlotSize;
    const std::uint32_t size = DataSize();
    for (; offset + kSlotSize <= size; offset += kSlotSize) {
        const std::uint32_t at = static_cast<std::uint32_t>(offset);
        const SlotKind header = KindAt(at);
        // Nothing from the saved totals on is a record, so the walk ends here, with position
        // unchanged.
        if (header.type == QLR3CompteDataHeader::kSavedTotalsKind)
            return false;
        // The whole record is converted only for a slot that passes, so deleted slots and split
        // lines cost just the look at their header.
        if (header.type == RecordDataHeader::kEntryKind && header.deleted == 0 && header.numbered) {
            ReadOperation(at, operation);
            position = mBase + at;
            return true;
        }
    }
    return false;
}

// ---- Split lines --------------------------------------------------------------------------------

void QLR3Compte::AddSousOperation(std::uint32_t operationPosition, SousOperation& split, std::uint32_t& position) {
    RunAsWriteStep([&] {
        // Checked before the new line is stored, so a bad parent position leaves no line behind.
        const std::uint32_t parentOffset = SlotOffset(operationPosition, RecordDataHeader::kEntryKind);
        Operation parent = ReadOperation(parentOffset);
        // The link to the parent would not hold its id.
        if (parent.header.dataID > kLastID)
            throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kGeneral);

        const CPDate now = GetCurrentCPDate();
        split.header.marker = RecordDataHeader::kMarker;
        split.header.type = RecordDataHeader::kSplitLineKind;
        split.header.deleted = 0;
        // A parent with two lines gives 3. The count falls again when a line is deleted, so lines
        // are told apart by position, not by this id.
        split.header.dataID = parent.sousOpsNbr + 1u;
        split.header.creation = now;
        split.header.modification = now;
        split.operation = static_cast<std::uint16_t>(parent.header.dataID);

        std::uint8_t slot[kSlotSize] = {};
        QLR3SousOperation stored;
        QLR3SousOperation::FromModel(stored, split);
        QLR3SousOperation::ConvertToStorage(stored, mEncoding);
        std::memcpy(slot, &stored, sizeof stored);
        position = AppendSlot(slot);
        // A new slot has the highest offset of all, so adding it at the end keeps the list sorted.
        mSplitIndex[split.operation].push_back(position - mBase);

        // Copied before the totals move: WriteSplitParent compares the two to decide whether the
        // change is announced.
        const Operation former = parent;
        Stamp(parent.header, RecordDataHeader::kEntryKind);
        ++parent.sousOpsNbr;
        parent.montantSousOp += split.montant;
        parent.montantTvaSousOp += split.montantTva;
        WriteSplitParent(operationPosition, parentOffset, former, parent);
        QLRCompte::AddSousOperation(operationPosition, split, position);
    });
}

void QLR3Compte::ChangeSousOperation(std::uint32_t operationPosition, const SousOperation& split,
                                     std::uint32_t position) {
    RunAsWriteStep([&] {
        const std::uint32_t parentOffset = SlotOffset(operationPosition, RecordDataHeader::kEntryKind);
        const std::uint32_t offset = SlotOffset(position, RecordDataHeader::kSplitLineKind);
        // The listeners hear of it while the former line is still stored.
        QLRCompte::ChangeSousOperation(operationPosition, split, position);

        // Read after the listeners have run, like the former line below, so that what they stored
        // is built upon and not overwritten.
        Operation parent = ReadOperation(parentOffset);
        const Operation formerParent = parent;
        const SousOperation former = ReadSousOperation(offset);
        SousOperation current = split;
        Stamp(current.header, RecordDataHeader::kSplitLineKind);
        // Also moves the line in mSplitIndex when its parent id differs from the stored one.
        WriteSousOperation(offset, current);

        Stamp(parent.header, RecordDataHeader::kEntryKind);
        // The former amounts go out and the new ones come in, each only if that version is live:
        // 40 changed to 55 raises the total by 15 and leaves the count, while a line brought back
        // from deleted adds its 55 and one to the count.
        if (former.header.deleted == 0) {
            --parent.sousOpsNbr;
            parent.montantSousOp -= former.montant;
            parent.montantTvaSousOp -= former.montantTva;
        }
        if (current.header.deleted == 0) {
            ++parent.sousOpsNbr;
            parent.montantSousOp += current.montant;
            parent.montantTvaSousOp += current.montantTva;
        }
        WriteSplitParent(operationPosition, parentOffset, formerParent, parent);
    });
}

void QLR3Compte::DeleteSousOperation(std::uint32_t operationPosition, std::uint32_t position) {
    RunAsWriteStep([&] {
        const std::uint32_t parentOffset = SlotOffset(operationPosition, RecordDataHeader::kEntryKind);
        const std::uint32_t offset = SlotOffset(position, RecordDataHeader::kSplitLineKind);
        SousOperation split = ReadSousOperation(offset);
        // Without this a second deletion would take the line's amounts off the parent's totals
        // again.
        if (split.header.deleted != 0)
            return;
        if (split.note != 0)
            RemoveNoteRecords(split.note, kStoredSplitLineNote, operationPosition, position);
        if (split.pj != 0)
            RemoveFileLink(split.pj, position);

        split.header.deleted = 1;
        split.header.modification = GetCurrentCPDate();
        // The line keeps its slot and its place in mSplitIndex; the deleted mark alone hides it
        // from the walk.
        WriteSousOperation(offset, split);

        Operation parent = ReadOperation(parentOffset);
        const Operation former = parent;
        Stamp(parent.header, RecordDataHeader::kEntryKind);
        --parent.sousOpsNbr;
        parent.montantSousOp -= split.montant;
        parent.montantTvaSousOp -= split.montantTva;
        WriteSplitParent(operationPosition, parentOffset, former, parent);
        // Told once the line and the parent are both stored, unlike ChangeSousOperation, where the
        // listeners hear first.
        QLRCompte::DeleteSousOperation(operationPosition, position);
    });
}

void QLR3Compte::WriteSplitParent(std::uint32_t position, std::uint32_t offset, const Operation& former,
                                  const Operation& current) {
    WriteOperation(offset, current);
    // Neither AppendSlot nor WriteSousOperation flushes, so this one flush covers the split line
    // and its parent. The information block is not written: nbOfOperations does not count split
    // lines.
    DataStream()->FlushData();
    // The split lines' totals are the parent's own: whatever counts the parent's remainder (the VAT
    // statement, the reports, the detail) hears of a new total as of any change of the operation.
    if (current.sousOpsNbr != former.sousOpsNbr || current.montantSousOp != former.montantSousOp ||
        current.montantTvaSousOp != former.montantTvaSousOp)
        OperationChanged(position, former, current);
}

// As with GetOperation, a deleted line is still given.
void QLR3Compte::GetSousOperation(std::uint32_t position, SousOperation& split) {
    split = ReadSousOperation(SlotOffset(position, RecordDataHeader::kSplitLineKind));
}

bool QLR3Compte::FirstSousOperationOf(std::uint32_t operationID, SousOperation& split, std::uint32_t& position) {
    position = mBase - kSlotSize;
    return NextSousOperationOf(operationID, split, position);
}

bool QLR3Compte::NextSousOperationOf(std::uint32_t operationID, SousOperation& split, std::uint32_t& position) {
    // The index is keyed by 16 bits: without this test, 65537 would find the lines of operation 1.
    if (operationID > kLastID)
        return false;
    // Find reports a parent without lines as null, whereas the index operator used by
    // IndexSplitLines makes an entry for it.
    const std::vector<std::uint32_t>* found = mSplitIndex.Find(static_cast<std::uint16_t>(operationID));
    if (found == nullptr)
        return false;
    const std::vector<std::uint32_t>& offsets = *found;
    auto next = offsets.begin();
    // Passes the line at the position itself. With base 512 and lines at 256 and 1024, position
    // 768 leads to offset 1024, returned as 1536; a position below the base starts at the first
    // line.
    if (position >= mBase)
        next = std::upper_bound(offsets.begin(), offsets.end(), position - mBase);
    for (; next != offsets.end(); ++next) {
        const SlotKind header = KindAt(*next);
        // The index alone does not settle it, since it holds deleted lines too; the slot's own
        // bytes decide.
        if (header.type == RecordDataHeader::kSplitLineKind && header.deleted == 0 && ParentAt(*next) == operationID) {
            ReadSousOperation(*next, split);
            position = mBase + *next;
            return true;
        }
    }
    return false;
}
