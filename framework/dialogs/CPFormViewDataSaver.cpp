/*
 * Keeps named form values in memory in front of a preferences store, with named snapshots of the
 * whole set. A lookup tries the array first, then the store, then the caller's default. Setters
 * change only the array; Commit writes it to the store, and Reload refreshes the keys it already
 * holds. Archives are copies of the array owned by the saver, and RestoreArchive puts one back.
 * They reach the store through WriteArchives, not through Commit. Item and archive indexes start
 * at 1, and FindKey returns 0 for no match.
 */
#include "framework/dialogs/CPFormViewDataSaver.h"

#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/settings/CPPreferences.h"
#include "framework/foundation/text/CPPString.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// A Pascal string starts with its length byte, so a text of 3 characters copies 4 bytes and an
// empty one copies 1. The destination needs room for the source's length plus one, at most 256.
// With memmove both may be the same buffer.
void CopyText(StringPtr destination, ConstStringPtr source) {
    std::memmove(destination, source, static_cast<std::size_t>(source[0]) + 1);
}

CPPString CountKey(ConstStringPtr key) {
    return CPPString::Concat(key, CPPString::FromCString("_Count"));
}

// The number is put into the suffix before joining, so a ^1 inside the key itself is left alone.
// Key Forms with n 3 gives Forms_3.
CPPString ArchiveKey(ConstStringPtr key, std::uint32_t n) {
    CPPString suffix = CPPString::FromCString("_^1");
    Str255 number;
    NumToPString(static_cast<std::int32_t>(n), number);
    ReplaceParam(suffix, 1, number);
    return CPPString::Concat(key, suffix);
}

}  // namespace

// The base: the store, else the default.

CPFormViewDataSaver::CPFormViewDataSaver(CPPreferences* preferences) : mPreferences(preferences) {}

CPFormViewDataSaver::~CPFormViewDataSaver() = default;

StringPtr CPFormViewDataSaver::GetString(ConstStringPtr key, StringPtr out, ConstStringPtr defaultValue) {
    // The result is built in a local buffer and copied out last, so out may be the same buffer as
    // key or defaultValue.
    Str255 value;
    CopyText(value, defaultValue);
    if (mPreferences != nullptr && mPreferences->HasKey(key))
        mPreferences->GetString(key, defaultValue, value);
    CopyText(out, value);
    return out;
}

std::int32_t CPFormViewDataSaver::GetLong(ConstStringPtr key, std::int32_t defaultValue) {
    std::int32_t value = defaultValue;
    if (mPreferences != nullptr)
        mPreferences->GetLong(key, defaultValue, value);
    return value;
}

double CPFormViewDataSaver::GetDouble(ConstStringPtr key, double defaultValue) {
    double value = defaultValue;
    // GetFloat takes the result before the default, the reverse of GetLong and GetBoolean.
    if (mPreferences != nullptr)
        mPreferences->GetFloat(key, value, defaultValue);
    return value;
}

bool CPFormViewDataSaver::GetBool(ConstStringPtr key, bool defaultValue) {
    bool value = defaultValue;
    if (mPreferences != nullptr)
        mPreferences->GetBoolean(key, defaultValue, value);
    return value;
}

// The array saver.

CPFormViewArrayDataSaver::CPFormViewArrayDataSaver(CPPreferences* preferences) : CPFormViewDataSaver(preferences) {}

// Only memory is freed here: values not yet committed and archives not yet written are lost.
CPFormViewArrayDataSaver::~CPFormViewArrayDataSaver() {
    DeleteArchives();
}

std::uint32_t CPFormViewArrayDataSaver::FindKey(ConstStringPtr key) const {
    CPFormViewArrayDataItem item;
    for (std::uint32_t i = 1; i <= GetCount(); ++i) {
        GetItem(i, item);
        if (EqualPStrings(item.key, key, false))
            return i;
    }
    return 0;
}

bool CPFormViewArrayDataSaver::ReadItem(ConstStringPtr key, CPFormViewArrayDataItem& item) const {
    const std::uint32_t index = FindKey(key);
    if (index != 0)
        GetItem(index, item);
    return index != 0;
}

// An array entry wins over the store whatever its type. A key created by SetLong answers here with
// an empty string, because SetValue zeroes the fields it does not set.
StringPtr CPFormViewArrayDataSaver::GetString(ConstStringPtr key, StringPtr out, ConstStringPtr defaultValue) {
    CPFormViewArrayDataItem item;
    if (!ReadItem(key, item))
        return CPFormViewDataSaver::GetString(key, out, defaultValue);
    CopyText(out, item.stringValue);
    return out;
}

std::int32_t CPFormViewArrayDataSaver::GetLong(ConstStringPtr key, std::int32_t defaultValue) {
    CPFormViewArrayDataItem item;
    return ReadItem(key, item) ? item.longValue : CPFormViewDataSaver::GetLong(key, defaultValue);
}

double CPFormViewArrayDataSaver::GetDouble(ConstStringPtr key, double defaultValue) {
    CPFormViewArrayDataItem item;
    return ReadItem(key, item) ? item.doubleValue : CPFormViewDataSaver::GetDouble(key, defaultValue);
}

bool CPFormViewArrayDataSaver::GetBool(ConstStringPtr key, bool defaultValue) {
    CPFormViewArrayDataItem item;
    return ReadItem(key, item) ? item.boolValue != 0 : CPFormViewDataSaver::GetBool(key, defaultValue);
}

// Updates the key's entry or adds one. Zeroed memory gives a new entry defined values in the
// fields its type does not use. An existing entry keeps them: SetLong with 80, then SetDouble with
// 1.5 on the same key, leaves longValue at 80 but the type at kDouble, so Commit writes just the
// double.
template <typename Change>
void CPFormViewArrayDataSaver::SetValue(ConstStringPtr key, std::uint32_t type, Change change) {
    CPFormViewArrayDataItem item;
    std::memset(&item, 0, sizeof item);
    const std::uint32_t index = FindKey(key);
    if (index != 0)
        GetItem(index, item);
    else
        CopyText(item.key, key);
    change(item);
    item.type = type;
    if (index != 0)
        SetItem(index, item);
    else
        AddItem(item);
}

void CPFormViewArrayDataSaver::SetString(ConstStringPtr key, ConstStringPtr value) {
    SetValue(key, CPFormViewArrayDataItem::kString,
             [&](CPFormViewArrayDataItem& item) { CopyText(item.stringValue, value); });
}

void CPFormViewArrayDataSaver::SetLong(ConstStringPtr key, std::int32_t value) {
    SetValue(key, CPFormViewArrayDataItem::kLong, [&](CPFormViewArrayDataItem& item) { item.longValue = value; });
}

void CPFormViewArrayDataSaver::SetDouble(ConstStringPtr key, double value) {
    SetValue(key, CPFormViewArrayDataItem::kDouble,
             [&](CPFormViewArrayDataItem& item) { item.doubleValue = value; });
}

void CPFormViewArrayDataSaver::SetBool(ConstStringPtr key, bool value) {
    SetValue(key, CPFormViewArrayDataItem::kBoolean,
             [&](CPFormViewArrayDataItem& item) { item.boolValue = value ? 1 : 0; });
}

void CPFormViewArrayDataSaver::Reload() {
    if (mPreferences == nullptr)
        return;
    CPFormViewArrayDataItem item;
    // The held value is passed as the default, so a key missing from the store keeps what it has.
    // Keys found only in the store are not added.
    for (std::uint32_t i = 1; i <= GetCount(); ++i) {
        GetItem(i, item);
        switch (item.type) {
        case CPFormViewArrayDataItem::kString:
            mPreferences->GetString(item.key, item.stringValue, item.stringValue);
            break;
        case CPFormViewArrayDataItem::kDouble:
            mPreferences->GetFloat(item.key, item.doubleValue, item.doubleValue);
            break;
        case CPFormViewArrayDataItem::kLong:
            mPreferences->GetLong(item.key, item.longValue, item.longValue);
            break;
        case CPFormViewArrayDataItem::kBoolean: {
            bool value = false;
            mPreferences->GetBoolean(item.key, item.boolValue != 0, value);
            item.boolValue = value ? 1 : 0;
            break;
        }
        default:
            break;
        }
        SetItem(i, item);
    }
}

void CPFormViewArrayDataSaver::Commit() {
    if (mPreferences == nullptr)
        return;
    CPFormViewArrayDataItem item;
    // The type decides which one field is written; an entry of an unknown type is passed over.
    for (std::uint32_t i = 1; i <= GetCount(); ++i) {
        GetItem(i, item);
        switch (item.type) {
        case CPFormViewArrayDataItem::kString:
            mPreferences->SetString(item.key, item.stringValue);
            break;
        case CPFormViewArrayDataItem::kDouble:
            mPreferences->SetDouble(item.key, item.doubleValue);
            break;
        case CPFormViewArrayDataItem::kLong:
            mPreferences->SetLong(item.key, item.longValue);
            break;
        case CPFormViewArrayDataItem::kBoolean:
            mPreferences->SetBoolean(item.key, item.boolValue != 0);
            break;
        default:
            break;
        }
    }
}

// Archives.

CPFormViewArrayDataArchive CPFormViewArrayDataSaver::GetArchive(std::uint32_t index) const {
    // The entry is a copy, but its snapshot pointer still refers to the object the list owns. The
    // index must be from 1 to CountArchives().
    CPFormViewArrayDataArchive archive;
    mArchives.GetItem(index, archive);
    return archive;
}

// The list entries hold raw pointers, so the snapshots must be deleted before the entries that
// lead to them are dropped.
void CPFormViewArrayDataSaver::DeleteArchives() {
    for (std::uint32_t i = 1; i <= mArchives.GetCount(); ++i)
        delete GetArchive(i).snapshot;
    mArchives.RemoveAll();
}

std::uint32_t CPFormViewArrayDataSaver::CountArchives() {
    return mArchives.GetCount();
}

void CPFormViewArrayDataSaver::GetArchiveName(std::uint32_t index, StringPtr name) {
    CopyText(name, GetArchive(index).name);
}

void CPFormViewArrayDataSaver::RemoveArchive(std::uint32_t index) {
    // The pointer is saved and the entry removed before the delete, so the list does not hold a
    // pointer to freed memory.
    const CPFormViewArrayDataArchive archive = GetArchive(index);
    mArchives.RemoveItemAt(index);
    delete archive.snapshot;
}

std::uint32_t CPFormViewArrayDataSaver::SaveArchive(ConstStringPtr name) {
    CPFormViewArrayDataArchive archive;
    // Saving under an existing name replaces that archive's contents and keeps its index.
    for (std::uint32_t i = 1; i <= mArchives.GetCount(); ++i) {
        archive = GetArchive(i);
        if (EqualPStrings(archive.name, name, false)) {
            if (archive.snapshot == nullptr) {
                archive.snapshot = new CPFormViewArrayDataItems(5);
                mArchives.SetItem(i, archive);
            }
            archive.snapshot->RemoveAll();
            archive.snapshot->AppendArray(*this);
            return i;
        }
    }
    // Until AddItem returns, the unique_ptr owns the snapshot and frees it if adding throws. It is
    // released afterwards because the list then holds the pointer.
    auto snapshot = std::make_unique<CPFormViewArrayDataItems>(5);
    snapshot->AppendArray(*this);
    // After the loop, archive may still hold the last entry compared, so it is cleared before
    // reuse.
    std::memset(&archive, 0, sizeof archive);
    CopyText(archive.name, name);
    archive.snapshot = snapshot.get();
    std::uint32_t index = 0;
    mArchives.AddItem(archive, &index);
    snapshot.release();
    return index;
}

void CPFormViewArrayDataSaver::UpdateArchive(std::uint32_t index) {
    CPFormViewArrayDataArchive archive = GetArchive(index);
    if (archive.snapshot == nullptr) {
        archive.snapshot = new CPFormViewArrayDataItems(5);
        mArchives.SetItem(index, archive);
    }
    archive.snapshot->RemoveAll();
    archive.snapshot->AppendArray(*this);
}

void CPFormViewArrayDataSaver::RestoreArchive(std::uint32_t index) {
    const CPFormViewArrayDataArchive archive = GetArchive(index);
    // Tested before RemoveAll, so an archive without a snapshot leaves the present values in
    // place.
    if (archive.snapshot == nullptr)
        return;
    RemoveAll();
    AppendArray(*archive.snapshot);
}

void CPFormViewArrayDataSaver::ReadArchives(ConstStringPtr key) {
    // Comes before the store check, so the old archives go even when there is no store.
    DeleteArchives();
    if (mPreferences == nullptr)
        return;
    std::int32_t count = 0;
    mPreferences->GetLong(CountKey(key), 0, count);
    // A damaged count is no reason to read the store for ever: every archive takes at least its
    // name's length byte and its array's two words in the store.
    constexpr std::uint64_t kLeastArchiveBytes = 9;
    // Negative counts become 0 before the unsigned comparison, where they would otherwise turn
    // huge. With 900 bytes stored, a count of 5000 is cut to 100 and a count of 3 stays 3.
    count = static_cast<std::int32_t>(
        std::min<std::uint64_t>(std::max<std::int32_t>(count, 0), mPreferences->GetStoredSize() / kLeastArchiveBytes));
    const CPDataEncoding native = CPDataEncoding::Native();
    for (std::int32_t n = 1; n <= count; ++n) {
        Handle data = mPreferences->GetHandle(ArchiveKey(key, static_cast<std::uint32_t>(n)));
        // A missing number is skipped without leaving a gap: values stored for 1 and 3 become
        // archives 1 and 2.
        if (data == nullptr)
            continue;
        CPHandleStream stream = CPHandleStream::FromHandle(data, true);
        CPFormViewArrayDataArchive archive;
        std::memset(&archive, 0, sizeof archive);
        auto snapshot = std::make_unique<CPFormViewArrayDataItems>(5);
        try {
            stream.ReadPString(archive.name);
            snapshot->ReadFromStream(stream, native);
        } catch (...) {
            // A damaged value: the name as far as it could be read, no items.
            snapshot->RemoveAll();
        }
        archive.snapshot = snapshot.get();
        mArchives.AddItem(archive);
        snapshot.release();
    }
}

void CPFormViewArrayDataSaver::WriteArchives(ConstStringPtr key) {
    const std::uint32_t count = CountArchives();
    if (mPreferences == nullptr)
        return;
    // The count limits what ReadArchives looks at. Numbered values above it, left by a longer
    // list, are not removed here but are no longer read.
    mPreferences->SetLong(CountKey(key), static_cast<std::int32_t>(count));
    const CPDataEncoding native = CPDataEncoding::Native();
    for (std::uint32_t n = 1; n <= count; ++n) {
        const CPFormViewArrayDataArchive archive = GetArchive(n);
        if (archive.snapshot == nullptr)
            continue;
        CPHandleStream stream(true, true);
        // Name first, then items, in native encoding: ReadArchives expects the same order and
        // encoding, so the two must change together.
        stream.WritePString(archive.name);
        archive.snapshot->WriteToStream(stream, native);
        mPreferences->SetHandle(ArchiveKey(key, n), stream.GetHandle());
    }
}
