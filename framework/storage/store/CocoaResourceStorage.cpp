/*
 * Keeps resources as a property-list tree: a root dictionary holds one dictionary per type, and
 * each of these holds one dictionary per record under its decimal id. Lookups go through a
 * per-type cache of positions, which is rebuilt when its entry count no longer matches and must be
 * dropped whenever records move. Changes to records edit the tree in place and end in SetChanged,
 * which writes the file at once if the storage was told to. Loading replaces the tree and clears
 * the cache. A file that exists but could not be read as a dictionary blocks Save, so that its
 * contents are not overwritten by an empty tree.
 */
#include "framework/storage/store/CocoaResourceStorage.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "platform/data/PlistXml.h"
#include "platform/files/FileSystem.h"
#include "platform/system/Trace.h"
#include "platform/text/TextServices.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

using platform::PlistValue;

namespace {

// These strings are the field names inside saved files; changing one makes that field go missing
// from every record already written.
constexpr const char* kID = "id";
constexpr const char* kName = "name";
constexpr const char* kData = "data";
constexpr const char* kSize = "size";
constexpr const char* kEncoding = "encoding";
constexpr const char* kIntegerOrder = "int";
constexpr const char* kCharset = "str";
constexpr const char* kDateOrigin = "date";

// Worked out once per type and thread: every record looked up needs its type's key.
const std::string& TypeKey(TypeRef type) {
    thread_local std::unordered_map<OSType, std::string> keys;
    const auto code = static_cast<OSType>(type);
    const auto known = keys.find(code);
    if (known != keys.end())
        return known->second;
    // References to elements of an unordered_map survive rehashing, so a returned key stays valid
    // while later types are added on the same thread.
    return keys.emplace(code, platform::PStringToUtf8(CPPString::FromFourCharCode(code))).first->second;
}

std::string RecordKey(std::int16_t id) {
    return std::to_string(id);
}

// Keeps the rule that the root is a dictionary, which the lookups and writers rely on.
PlistValue OrEmptyDictionary(PlistValue value) {
    return value.AsDictionary() != nullptr ? std::move(value) : PlistValue::MakeDictionary();
}

// Lookups are read-only; what they find sits inside the root this storage owns, so the writers
// may change it in place.
PlistValue* FindForWriting(PlistValue& dictionary, std::string_view key) {
    return const_cast<PlistValue*>(std::as_const(dictionary).Find(key));
}

// The field's integer when it holds one within the limits, else 0.
std::int64_t IntegerField(const PlistValue& record, std::string_view key, std::int64_t low, std::int64_t high) {
    // A missing field, an inexact conversion and a value outside the limits all look like a stored
    // 0 to the caller. With the limits of SizeField, -1 and 4294967296 both give 0.
    const PlistValue* field = record.Find(key);
    std::int64_t value = 0;
    if (field == nullptr || field->ToInteger(value) != platform::NumberConversion::Exact || value < low ||
        value > high)
        return 0;
    return value;
}

std::uint32_t SizeField(const PlistValue& record) {
    return static_cast<std::uint32_t>(IntegerField(record, kSize, 0, std::numeric_limits<std::uint32_t>::max()));
}

std::int16_t IDField(const PlistValue& record) {
    return static_cast<std::int16_t>(IntegerField(record, kID, std::numeric_limits<std::int16_t>::min(),
                                                  std::numeric_limits<std::int16_t>::max()));
}

// Leaves the output as it was when the field is missing or does not fit a byte (256, say), so the
// caller's default stands.
void SetEncodingByte(const PlistValue& encoding, std::string_view key, std::uint8_t& out) {
    const PlistValue* field = encoding.Find(key);
    std::int64_t value = 0;
    if (field != nullptr && field->ToInteger(value) == platform::NumberConversion::Exact && value >= 0 &&
        value <= 255)
        out = static_cast<std::uint8_t>(value);
}

PlistValue EncodingValue(const CPDataEncoding& encoding) {
    PlistValue value = PlistValue::MakeDictionary();
    value.Set(kIntegerOrder, PlistValue::Integer(encoding.integerOrder));
    value.Set(kCharset, PlistValue::Integer(encoding.charset));
    value.Set(kDateOrigin, PlistValue::Integer(encoding.dateOrigin));
    return value;
}

PlistValue DataValue(const void* data, std::uint32_t size) {
    // Sized before the pointer is looked at: with null data the block still has the length that
    // goes into the size field.
    PlistValue::Bytes bytes(size);
    if (data != nullptr && size > 0)
        std::memcpy(bytes.data(), data, size);
    return PlistValue::Data(std::move(bytes));
}

// The three fields change together. ReadResource compares the size field with the length of the
// data and decodes by the encoding, so none may be set alone.
void SetData(PlistValue& record, const CPDataEncoding& encoding, const void* data, std::uint32_t size) {
    record.Set(kData, DataValue(data, size));
    record.Set(kSize, PlistValue::Integer(size));
    record.Set(kEncoding, EncodingValue(encoding));
}

// The first record met whose name is exactly this one.
const PlistValue* FindNamed(const PlistValue* typeDictionary, ConstStringPtr name) {
    if (typeDictionary == nullptr || name == nullptr)
        return nullptr;
    // The comparison is of UTF-8 text, byte for byte, so case and accents count. The scan is
    // linear, in the order of the dictionary.
    const std::string text = platform::PStringToUtf8(name);
    for (const auto& entry : *typeDictionary->AsDictionary()) {
        const PlistValue* field = entry.second.Find(kName);
        if (field != nullptr && field->AsText() != nullptr && *field->AsText() == text)
            return &entry.second;
    }
    return nullptr;
}

void LogToSystem(const std::string& message) {
    platform::WriteTrace(message);
}

}  // namespace

CocoaResourceStorage::CocoaResourceStorage(bool saveAtOnce)
    : mRoot(PlistValue::MakeDictionary()), mSaveAtOnce(saveAtOnce) {}

// No path is set here, so Save writes nothing and just clears the change flag until SetURL gives
// one.
CocoaResourceStorage CocoaResourceStorage::FromDictionary(PlistValue dictionary, bool saveAtOnce) {
    CocoaResourceStorage storage(saveAtOnce);
    storage.mRoot = OrEmptyDictionary(std::move(dictionary));
    return storage;
}

CocoaResourceStorage CocoaResourceStorage::FromURL(std::string path, bool saveAtOnce) {
    CocoaResourceStorage storage(saveAtOnce);
    storage.SetURL(std::move(path));
    return storage;
}

// Creates the type's dictionary if needed and hands back the type itself as the reference. The
// change flag is not touched, so registering alone triggers no save.
TypeRef CocoaResourceStorage::RegisterType(OSType type) {
    TypeDictionaryForWriting(type);
    return type;
}

void CocoaResourceStorage::UnregisterType(TypeRef) {}

void CocoaResourceStorage::GetEncoding(CPDataEncoding& encoding) {
    encoding = CPDataEncoding::Native();
}

// Searches upward from the last id given out for the type, or from 0 if there was none, so the
// first candidate is 1. The id found is remembered even if no record is ever added under it, so
// two calls in a row give different ids.
std::int16_t CocoaResourceStorage::GetUniqueID(TypeRef type) {
    std::int16_t id = GetLastID(type);
    // 65535 tries visit each nonzero 16-bit id once.
    for (int tries = 0; tries < 0xFFFF; ++tries) {
        // Counting unsigned lets the id wrap without signed overflow: 32767 is followed by -32768,
        // and -1 by 0, which is skipped in favour of 1.
        id = static_cast<std::int16_t>(static_cast<std::uint16_t>(id) + 1);
        if (id == 0)
            id = 1;
        if (!Exists(type, id)) {
            SetLastID(type, id);
            return id;
        }
    }
    // Every id is taken.
    throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kResource);
}

bool CocoaResourceStorage::Exists(TypeRef type, std::int16_t id) {
    // An entry that is not a dictionary still counts as existing, though FindRecord refuses it;
    // its key is taken, so GetUniqueID must not offer that id.
    return FindEntry(type, id) != nullptr;
}

bool CocoaResourceStorage::ExistsNamed(TypeRef type, ConstStringPtr name) {
    return FindNamed(GetTypeDictionary(type), name) != nullptr;
}

void CocoaResourceStorage::AddResource(TypeRef type, std::int16_t id, const CPDataEncoding& encoding,
                                       ConstStringPtr name, const void* data, std::uint32_t size,
                                       std::int32_t* count) {
    // The record is complete before the type's dictionary is touched, so a failure while building
    // it leaves the tree as it was.
    PlistValue record = PlistValue::MakeDictionary();
    record.Set(kID, PlistValue::Integer(id));
    record.Set(kName, PlistValue::Text(name != nullptr ? platform::PStringToUtf8(name) : std::string()));
    SetData(record, encoding, data, size);
    PlistValue& typeDictionary = TypeDictionaryForWriting(type);
    // An id already present is not refused: its whole record is replaced, name and encoding
    // included.
    typeDictionary.Set(RecordKey(id), std::move(record));
    // A new key goes last; a known one keeps its place.
    const std::size_t entries = typeDictionary.AsDictionary()->size();
    if (const auto known = mPositions.find(static_cast<OSType>(type)); known != mPositions.end()) {
        Positions& positions = known->second;
        // One entry more than the cache knows means the record was appended: with 3 cached entries
        // and 4 now, the new id sits at index 3. Equal counts mean a replacement in place, where
        // the cached positions still hold. Anything else means the cache was already out of date,
        // and it is dropped to be rebuilt at the next lookup.
        if (positions.entries + 1 == entries) {
            positions.byID.emplace(id, entries - 1);
            positions.entries = entries;
        } else if (positions.entries != entries) {
            mPositions.erase(known);
        }
    }
    if (count != nullptr)
        *count = static_cast<std::int32_t>(typeDictionary.AsDictionary()->size());
    SetChanged();
}

void CocoaResourceStorage::RemoveResource(TypeRef type, std::int16_t id) {
    PlistValue* typeDictionary = const_cast<PlistValue*>(GetTypeDictionary(type));
    if (typeDictionary != nullptr && typeDictionary->Remove(RecordKey(id))) {
        // The records after it moved up.
        mPositions.erase(static_cast<OSType>(type));
        // Reached only if a record was really removed, so asking for an absent id causes no save.
        SetChanged();
    }
}

std::int32_t CocoaResourceStorage::CountResources(TypeRef type) {
    const PlistValue* typeDictionary = GetTypeDictionary(type);
    return typeDictionary != nullptr ? static_cast<std::int32_t>(typeDictionary->AsDictionary()->size()) : 0;
}

std::uint32_t CocoaResourceStorage::GetResourceSize(TypeRef type, std::int16_t id) {
    const PlistValue* record = FindRecord(type, id);
    return record != nullptr ? SizeField(*record) : 0;
}

std::uint32_t CocoaResourceStorage::ReadResource(TypeRef type, std::int16_t id, CPDataEncoding& encoding,
                                                 void* buffer, std::uint32_t maximum) {
    // Set first, so the caller gets a usable encoding when there is no record or when the stored
    // encoding lacks a field.
    encoding = CPDataEncoding::Native();
    const PlistValue* record = FindRecord(type, id);
    if (record == nullptr)
        return 0;
    const std::uint32_t size = SizeField(*record);
    const PlistValue* dataField = record->Find(kData);
    const PlistValue::Bytes* data = dataField != nullptr ? dataField->AsData() : nullptr;
    const std::size_t length = data != nullptr ? data->size() : 0;
    // A mismatch is only logged; the read goes on with the bytes there are.
    if (length != size)
        LogToSystem("Erreur de taille de resource");
    // Never more than the bytes present, whatever "size" claims.
    const std::size_t copied = std::min<std::size_t>(length, maximum);
    if (buffer != nullptr && copied > 0)
        std::memcpy(buffer, data->data(), copied);
    if (const PlistValue* stored = record->Find(kEncoding)) {
        SetEncodingByte(*stored, kIntegerOrder, encoding.integerOrder);
        SetEncodingByte(*stored, kCharset, encoding.charset);
        SetEncodingByte(*stored, kDateOrigin, encoding.dateOrigin);
    }
    // The recorded size, not the number of bytes copied. With 10 bytes stored and a maximum of 4,
    // 4 are copied and 10 is returned, so a caller can ask for the size with a null buffer.
    return size;
}

StringPtr CocoaResourceStorage::GetName(TypeRef type, std::int16_t id, StringPtr name) {
    // Makes the result an empty Pascal string before any lookup, which is what the caller gets
    // when the record or its name is missing. The buffer itself must not be null.
    name[0] = 0;
    const PlistValue* record = FindRecord(type, id);
    const PlistValue* field = record != nullptr ? record->Find(kName) : nullptr;
    if (field != nullptr && field->AsText() != nullptr)
        platform::Utf8ToPString(field->AsText()->data(), field->AsText()->size(), name);
    return name;
}

std::int16_t CocoaResourceStorage::GetIDByName(TypeRef type, ConstStringPtr name) {
    const PlistValue* record = FindNamed(GetTypeDictionary(type), name);
    // 0 stands for no match, but also for a matching record whose id field is missing or out of
    // range.
    return record != nullptr ? IDField(*record) : 0;
}

std::int16_t CocoaResourceStorage::GetIDAt(TypeRef type, std::int32_t position) {
    const PlistValue* typeDictionary = GetTypeDictionary(type);
    const auto* entries = typeDictionary != nullptr ? typeDictionary->AsDictionary() : nullptr;
    if (entries == nullptr || position < 1 || static_cast<std::size_t>(position) > entries->size())
        throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kResource);
    // Positions count from 1 in dictionary order, not by ascending id. The id comes from the
    // record's own field rather than from its key, which is why PositionOf has to know whether the
    // two agree.
    return IDField((*entries)[static_cast<std::size_t>(position) - 1].second);
}

std::int32_t CocoaResourceStorage::PositionOf(TypeRef type, std::int16_t id) {
    const Positions* positions = PositionsOf(type);
    if (positions == nullptr)
        return 0;
    // The cache is built from keys, while GetIDAt reports id fields. Once one key in the type
    // disagrees with its record, cached positions could contradict GetIDAt, so the base class does
    // the search.
    if (!positions->keysNameIDs)
        return CPResourceStorage::PositionOf(type, id);
    const auto found = positions->byID.find(id);
    return found != positions->byID.end() ? static_cast<std::int32_t>(found->second + 1) : 0;
}

void CocoaResourceStorage::WriteResource(TypeRef type, std::int16_t id, const CPDataEncoding& encoding,
                                         const void* data, std::uint32_t size) {
    // Unlike AddResource, this changes only an existing record and keeps its name; an unknown id
    // is ignored without an error.
    PlistValue* record = FindRecordForWriting(type, id);
    if (record == nullptr)
        return;
    SetData(*record, encoding, data, size);
    SetChanged();
}

void CocoaResourceStorage::SetName(TypeRef type, std::int16_t id, ConstStringPtr name) {
    PlistValue* record = FindRecordForWriting(type, id);
    if (record == nullptr)
        return;
    record->Set(kName, PlistValue::Text(name != nullptr ? platform::PStringToUtf8(name) : std::string()));
    SetChanged();
}

std::int16_t CocoaResourceStorage::GetLastID(TypeRef type) const {
    const auto found = mLastIDs.find(static_cast<OSType>(type));
    return found != mLastIDs.end() ? found->second : 0;
}

void CocoaResourceStorage::SetLastID(TypeRef type, std::int16_t id) {
    mLastIDs[static_cast<OSType>(type)] = id;
}

void CocoaResourceStorage::SetChanged() {
    // The flag is set before saving and cleared only by a save that succeeds, so after a failed
    // write the change still counts as pending.
    mChanged = true;
    if (mSaveAtOnce)
        Save();
}

void CocoaResourceStorage::SetDictionary(PlistValue dictionary) {
    mRoot = OrEmptyDictionary(std::move(dictionary));
    mPositions.clear();
}

bool CocoaResourceStorage::SetAutoSave(bool saveAtOnce) {
    const bool former = mSaveAtOnce;
    mSaveAtOnce = saveAtOnce;
    // Switching from off to on writes what piled up meanwhile; otherwise it would wait for the
    // next change.
    if (saveAtOnce && !former && mChanged)
        Save();
    return former;
}

void CocoaResourceStorage::SetURL(std::string path) {
    mPath = std::move(path);
    LoadFile();
}

void CocoaResourceStorage::SetFileSpec(const CPFileSpec& spec) {
    SetURL(FileSpecToPath(spec));
}

void CocoaResourceStorage::LoadFile() {
    mFileUnreadable = false;
    // Emptied before the file is looked at, so each early exit leaves a valid, empty dictionary. A
    // file that does not exist is not an unreadable one: Save may create it.
    mRoot = PlistValue::MakeDictionary();
    mPositions.clear();
    if (mPath.empty() || !platform::ItemExists(mPath))
        return;
    PlistValue read;
    // Preset for the case where the file reads well but its root is something else; the reader
    // gets the same string for reasons of its own.
    std::string reason = "sa valeur n'est pas un dictionnaire";
    if (platform::ReadPlistFile(mPath, read, &reason) && read.AsDictionary() != nullptr) {
        mRoot = std::move(read);
        return;
    }
    mFileUnreadable = true;
    LogToSystem("CocoaResourceStorage / read error: " + mPath + " : " + reason);
}

bool CocoaResourceStorage::Save() {
    // A storage without a path lives in memory only, and saving it counts as done.
    if (mPath.empty()) {
        mChanged = false;
        return true;
    }
    std::string reason = "le fichier illisible au chargement n'est pas remplacé";
    // The flag is tested first, so an unreadable file is never opened for writing and the preset
    // reason is the one logged.
    if (mFileUnreadable || !platform::WritePlistFile(mPath, mRoot, &reason)) {
        LogToSystem("CocoaResourceStorage / save error: " + mPath + " : " + reason);
        return false;
    }
    mChanged = false;
    return true;
}

bool CocoaResourceStorage::SaveTo(const CPFileSpec& spec) {
    // The unreadable flag is not consulted here: saving explicitly to the storage's own path does
    // replace such a file, and lets Save work again afterwards.
    const std::string path = FileSpecToPath(spec);
    if (!platform::WritePlistFile(path, mRoot))
        return false;
    // The storage's own file now holds what it read.
    if (path == mPath)
        mFileUnreadable = false;
    mChanged = false;
    return true;
}

const PlistValue* CocoaResourceStorage::GetTypeDictionary(TypeRef type) const {
    const PlistValue* typeDictionary = mRoot.Find(TypeKey(type));
    // A value of another kind under the type's key is treated as no type at all, so callers can
    // use AsDictionary on the result without testing it again.
    return typeDictionary != nullptr && typeDictionary->AsDictionary() != nullptr ? typeDictionary : nullptr;
}

PlistValue& CocoaResourceStorage::TypeDictionaryForWriting(TypeRef type) {
    const std::string key = TypeKey(type);
    if (mRoot.Find(key) == nullptr)
        mRoot.Set(key, PlistValue::MakeDictionary());
    // Looked up again after the insertion, since the caller must change the value held in the root
    // and not a temporary.
    PlistValue* typeDictionary = FindForWriting(mRoot, key);
    // Something else under the type's key is not ours to replace.
    if (typeDictionary->AsDictionary() == nullptr)
        throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kGeneral);
    return *typeDictionary;
}

// Returns the cached map from id to index for the type, rebuilding it if needed, or null when the
// type has no dictionary.
CocoaResourceStorage::Positions* CocoaResourceStorage::PositionsOf(TypeRef type) const {
    const PlistValue* typeDictionary = GetTypeDictionary(type);
    if (typeDictionary == nullptr)
        return nullptr;
    const PlistValue::Entries& entries = *typeDictionary->AsDictionary();
    Positions& positions = mPositions[static_cast<OSType>(type)];
    // The entry count is the only sign of staleness. Removing one record and adding another gives
    // the same count with shifted indexes, so code that moves or replaces entries must drop the
    // cache itself, as RemoveResource, SetDictionary and LoadFile do.
    if (positions.entries != entries.size()) {
        positions.byID.clear();
        positions.hasLast = false;
        positions.keysNameIDs = true;
        positions.entries = entries.size();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // Only a key written as RecordKey writes it names a record.
            const std::string& key = entries[i].first;
            int value = 0;
            const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
            // The range test comes before the narrowing, or the key 70000 would pass as id 4464.
            // Writing the number back and comparing rejects forms such as 007, so no two keys can
            // claim the same id.
            if (error == std::errc() && end == key.data() + key.size() &&
                value >= std::numeric_limits<std::int16_t>::min() &&
                value <= std::numeric_limits<std::int16_t>::max() &&
                RecordKey(static_cast<std::int16_t>(value)) == key) {
                positions.byID.emplace(static_cast<std::int16_t>(value), i);
                // A key 7 holding a record whose id field says 9 is still found as 7, but
                // positions can no longer be answered from the keys.
                if (IDField(entries[i].second) != value)
                    positions.keysNameIDs = false;
            } else {
                positions.keysNameIDs = false;
            }
        }
    }
    return &positions;
}

const PlistValue* CocoaResourceStorage::FindEntry(TypeRef type, std::int16_t id) const {
    Positions* positions = PositionsOf(type);
    if (positions == nullptr)
        return nullptr;
    const PlistValue::Entries& entries = *GetTypeDictionary(type)->AsDictionary();
    // Remembers the last hit, so a run of calls on one record, such as its size and then its data,
    // skips the map. The index stays right when records are appended or replaced in place; it goes
    // away with the cache when records move.
    if (positions->hasLast && positions->lastID == id)
        return &entries[positions->lastAt].second;
    const auto found = positions->byID.find(id);
    if (found == positions->byID.end())
        return nullptr;
    positions->lastID = id;
    positions->lastAt = found->second;
    positions->hasLast = true;
    return &entries[found->second].second;
}

const PlistValue* CocoaResourceStorage::FindRecord(TypeRef type, std::int16_t id) const {
    const PlistValue* record = FindEntry(type, id);
    // Filters out entries that are not dictionaries, so readers and writers of fields get either a
    // real record or null.
    return record != nullptr && record->AsDictionary() != nullptr ? record : nullptr;
}

PlistValue* CocoaResourceStorage::FindRecordForWriting(TypeRef type, std::int16_t id) {
    // The cast only undoes the const added for the lookup: the object is not const here, and the
    // record lies in its own tree. The pointer should be used before the tree changes again, since
    // it points into the type's entries.
    return const_cast<PlistValue*>(std::as_const(*this).FindRecord(type, id));
}
