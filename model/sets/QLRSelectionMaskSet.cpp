/*
 * Moves selection masks between a resource set's storage, memory and a stream in their
 * variable-length stored form. Reading from storage yields raw bytes plus their encoding; storing
 * builds those bytes from a mask first. The stream functions carry the stored bytes directly,
 * converting only their encoding, so no mask is built on that path. Wherever the set's storage is
 * read or written, its data size is switched to variable for the scope.
 */
#include "model/sets/QLRSelectionMaskSet.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPStream.h"
#include "model/sets/QLRShellSets.h"

namespace qlr_mask_set {

namespace {

void WriteWord(CPStream& stream, std::uint16_t value, const CPDataEncoding& encoding) {
    // The swap is done on a copy: 0x0102 goes out as 0x0201 when the encoding swaps integers,
    // unchanged otherwise.
    const std::uint16_t stored = CPDataEncoding::SwapsIntegers(encoding) ? SwapInt16(value) : value;
    stream.WriteData(&stored, sizeof stored);
}

}  // namespace

CPStackHandle ReadStored(CPResourceSet& set, std::int16_t id, CPDataEncoding& encoding) {
    // The set answers the size of a mask in memory: the stored size is the storage's.
    QLRStackResourceSize variable(set);
    // The qualified call bypasses the typed set's override, which answers the fixed size of a mask
    // in memory and would give a buffer of the wrong length.
    const std::uint32_t size = set.CPResourceSet::GetResourceSize(id);
    CPStackHandle stored = CPStackHandle::FromSize(size);
    encoding = CPDataEncoding::Native();
    set.GetStorage()->ReadResource(set.GetTypeRef(), id, encoding, platform::HandleData(stored.GetHandle()), size);
    return stored;
}

bool Store(CPResourceSet& set, const QLRMaskListSets& lists, std::int16_t id, StringPtr name,
           const QLRSelectionMask& mask, std::int32_t* position, bool adding) {
    CPDataEncoding encoding;
    set.GetEncoding(encoding);
    Handle built = nullptr;
    const bool made = MakeSelection(mask, built, encoding, lists);
    // The handle is wrapped before the result is tested, so whatever a failed build left in it has
    // an owner on the early return too.
    CPStackHandle selection = CPStackHandle::FromHandle(built);
    if (!made)
        return false;
    const std::uint8_t* bytes = platform::HandleData(selection.GetHandle());
    const std::uint32_t size = platform::GetHandleSize(selection.GetHandle());
    QLRStackResourceSize variable(set);
    // Both calls name the base class because the bytes are already in stored form. The name and
    // position matter only when adding; an overwrite ignores them.
    if (adding)
        set.CPResourceSet::AddResource(id, encoding, name, bytes, size, position);
    else
        set.CPResourceSet::WriteResource(id, encoding, bytes, size);
    return true;
}

bool WriteAll(CPResourceSet& set, CPStream& stream, const CPDataEncoding& encoding) {
    // Becomes true only after the last record, so an exception midway answers false with part of
    // the data possibly already in the stream.
    bool whole = false;
    try {
        stream.WriteLong(static_cast<std::int32_t>(CPResourceSet::kStreamVersion), encoding);
        const std::int32_t count = set.CountResources();
        WriteWord(stream, static_cast<std::uint16_t>(count), encoding);
        // No fixed size: each record says its own.
        stream.WriteLong(0, encoding);
        for (std::int32_t position = 1; position <= count; ++position) {
            const std::int16_t id = set.GetIDAt(position, true);
            if (id == 0)
                continue;
            CPDataEncoding stored;
            CPStackHandle selection = ReadStored(set, id, stored);
            ConvertSelectionEncoding(selection.GetHandle(), stored, encoding);
            // Measured after the conversion, so the length written ahead of the record matches the
            // bytes that follow it.
            const std::uint32_t size = platform::GetHandleSize(selection.GetHandle());
            stream.WriteLong(static_cast<std::int32_t>(size), encoding);
            WriteWord(stream, static_cast<std::uint16_t>(id), encoding);
            Str255 name;
            set.GetName(id, name);
            CPDataEncoding::EncodeString(name, encoding);
            stream.WritePString(name);
            stream.WriteData(platform::HandleData(selection.GetHandle()), size);
        }
        whole = true;
    } catch (...) {
        // The writing stops quietly, as every set's does.
    }
    set.SetChanged(true);
    return whole;
}

void ReadRecord(CPResourceSet& set, CPStream& stream, std::int16_t id, StringPtr name, std::uint32_t size,
                const CPDataEncoding& encoding) {
    if (size > stream.GetRemaining())
        throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kGeneral);
    CPStackHandle selection = CPStackHandle::FromSize(size);
    stream.ReadData(platform::HandleData(selection.GetHandle()), size);
    // An id of 0 drops the record, but only after its bytes are consumed, which leaves the stream
    // at the next record.
    if (id == 0)
        return;
    CPDataEncoding storage;
    set.GetEncoding(storage);
    // A damaged selection is kept as it came.
    ConvertSelectionEncoding(selection.GetHandle(), encoding, storage);
    const std::uint8_t* bytes = platform::HandleData(selection.GetHandle());
    QLRStackResourceSize variable(set);
    // An id already in the set is renamed and overwritten in place rather than added a second
    // time.
    if (set.Exists(id)) {
        set.SetName(id, name);
        set.CPResourceSet::WriteResource(id, storage, bytes, size);
    } else {
        set.CPResourceSet::AddResource(id, storage, name, bytes, size, nullptr);
    }
}

}  // namespace qlr_mask_set
