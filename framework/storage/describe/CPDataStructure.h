#pragma once
// Data structures: the description of the fields of one kind of record, through which lists,
// viewers, filters, the interchange writers and scripting reach any field by number, display
// name or four-character key, as raw data or as text, without knowing the record type.
//
// Declaring a structure. A record type's fields are a constant table built with the CP_FIELD
// family below, which takes every offset and width from the record type itself and refuses, at
// compile time, a width that does not fit the field type or a field that leaves the record:
//
//   constexpr CPFieldEntry kCategorieFields[] = {
//       CP_NAME_FIELD(),                                        // field 1 of a set's records
//       CP_FIELD(Categorie, noCompte, "ncpt", cp_field_type::kPString),
//       CP_FIELD(Categorie, colorID, "colr", cp_field_type::kShort),
//   };
//   CPResourceStructure_T<Categorie> structure(&set, {kCategorieFields, 624});
//
// A field shown in another form than it is stored (a linked id shown as the linked record's
// name, a month number as its name) is declared with CP_FIELD_AS: the base operations never read
// or write its bytes as the shown type, so the structure that declares it overrides
// GetFieldData and SetFieldData for it.

#include "framework/foundation/text/CPTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class CPResourceSet;
class CPStream;
class CPTextStream;
struct CPDataEncoding;
template <typename T>
class CPResourceSet_T;

namespace cp_field_type {
constexpr OSType kPString = FourCC("pstr");
constexpr OSType kShort = FourCC("shrt");
constexpr OSType kLong = FourCC("long");
constexpr OSType kNumber = FourCC("num ");
constexpr OSType kBoolean = FourCC("bool");
constexpr OSType kChar = FourCC("char");
constexpr OSType kDate = FourCC("date");
constexpr OSType kEnum = FourCC("enum");
constexpr OSType kLink = FourCC("link");
constexpr OSType kResourceID = FourCC("rsid");
constexpr OSType kCode = FourCC("code");
constexpr OSType kColor = FourCC("colr");
constexpr OSType kFileSpec = FourCC("fspc");
// Key and type of a field that a structure does not describe.
constexpr OSType kUndescribed = FourCC("????");

constexpr std::int32_t kFileSpecSize = 260;
// The widest string: a length byte and 255 characters.
constexpr std::int32_t kPStringMaxSize = 256;

// The width a field of the type has in a record; 0 for a string (1 to 256 bytes) and for types
// that are not listed.
constexpr std::int32_t WidthOf(OSType type) {
    switch (type) {
    case kBoolean:
    case kChar:
    case kEnum:
        return 1;
    case kShort:
    case kLink:
    case kResourceID:
        return 2;
    case kLong:
    case kDate:
    case kCode:
        return 4;
    case kColor:
        return 6;
    case kNumber:
        return 8;
    case kFileSpec:
        return kFileSpecSize;
    default:
        return 0;
    }
}

// Whether a field of the type and size holds a value the base operations can handle.
constexpr bool FitsType(OSType type, std::int32_t size) {
    if (type == kPString)
        return size >= 1 && size <= kPStringMaxSize;
    return WidthOf(type) != 0 && size == WidthOf(type);
}
}  // namespace cp_field_type

// One row of a field table. `stored` is the width the record really holds at `offset`: equal to
// `size` for a plain field, something else for a field shown in another form, 0 for a field that
// is not in the record (offset -1).
struct CPFieldEntry {
    OSType key = cp_field_type::kUndescribed;
    OSType type = cp_field_type::kUndescribed;
    std::int32_t offset = 0;
    std::int32_t size = 0;
    std::int32_t stored = 0;
};

// A structure's constant field table, and the string list of its display names by field number
// (0: the structure's own names).
struct CPFieldTable {
    std::span<const CPFieldEntry> fields;
    std::int16_t nameList = 0;
};

namespace cp_field_table {
// Calling one of these in a constant expression stops the compilation with its name.
inline void field_width_does_not_fit_its_type() {}
inline void field_lies_outside_its_record() {}
inline void shown_size_does_not_fit_its_type() {}

consteval CPFieldEntry RecordField(const char (&key)[5], OSType type, std::size_t offset, std::size_t width,
                                   std::size_t recordSize) {
    if (!cp_field_type::FitsType(type, static_cast<std::int32_t>(width)))
        field_width_does_not_fit_its_type();
    if (offset + width > recordSize)
        field_lies_outside_its_record();
    return {FourCC(key), type, static_cast<std::int32_t>(offset), static_cast<std::int32_t>(width),
            static_cast<std::int32_t>(width)};
}

inline void field_size_passes_its_width() {}

// A field that uses only the first `size` bytes of a wider place in the record (a string given
// room for fewer characters than its array holds).
consteval CPFieldEntry SizedField(const char (&key)[5], OSType type, std::int32_t size, std::size_t offset,
                                  std::size_t width, std::size_t recordSize) {
    if (size < 0 || static_cast<std::size_t>(size) > width)
        field_size_passes_its_width();
    return RecordField(key, type, offset, static_cast<std::size_t>(size), recordSize);
}

consteval CPFieldEntry ShownField(const char (&key)[5], OSType type, std::int32_t size, std::size_t offset,
                                  std::size_t width, std::size_t recordSize) {
    if (!cp_field_type::FitsType(type, size))
        shown_size_does_not_fit_its_type();
    if (offset + width > recordSize)
        field_lies_outside_its_record();
    return {FourCC(key), type, static_cast<std::int32_t>(offset), size, static_cast<std::int32_t>(width)};
}

consteval CPFieldEntry ComputedField(const char (&key)[5], OSType type, std::int32_t size) {
    if (!cp_field_type::FitsType(type, size))
        shown_size_does_not_fit_its_type();
    return {FourCC(key), type, -1, size, 0};
}

constexpr CPFieldEntry kNameField{FourCC("name"), cp_field_type::kPString, -1, cp_field_type::kPStringMaxSize, 0};
constexpr CPFieldEntry kNoField{};
}  // namespace cp_field_table

#define CP_FIELD_WIDTH(Record, path) sizeof(std::declval<Record&>().path)
// A field stored as its type says, at `path` in the record.
#define CP_FIELD(Record, path, key, type)                                                         \
    ::cp_field_table::RecordField(key, type, offsetof(Record, path), CP_FIELD_WIDTH(Record, path), \
                                  sizeof(Record))
// A field of `size` bytes at `path`, which may be wider: the base reads and writes those bytes only.
#define CP_FIELD_SIZED(Record, path, key, type, size)                                                      \
    ::cp_field_table::SizedField(key, type, size, offsetof(Record, path), CP_FIELD_WIDTH(Record, path), \
                                 sizeof(Record))
// A field stored at `path` but shown as `type` of `size` bytes; the structure reads and writes it.
#define CP_FIELD_AS(Record, path, key, type, size)                                                      \
    ::cp_field_table::ShownField(key, type, size, offsetof(Record, path), CP_FIELD_WIDTH(Record, path), \
                                 sizeof(Record))
// A value the structure computes; it is in no record bytes (offset -1).
#define CP_COMPUTED_FIELD(key, type, size) ::cp_field_table::ComputedField(key, type, size)
// Field 1 of a resource structure: the record's name, kept by the set.
#define CP_NAME_FIELD() ::cp_field_table::kNameField
// A numbered place with no field: no key, no value.
#define CP_NO_FIELD() ::cp_field_table::kNoField

// Takes the texts of one record's fields, in field order; a text lasts until the next call.
class CPFieldTextSink {
public:
    virtual void PutFieldText(std::int16_t n, std::string_view text) = 0;
    // Fields `first` to `first + count - 1` have empty texts: most fields of most records are
    // empty, and a sink may lay out a run of them at once.
    virtual void PutEmptyFieldTexts(std::int16_t first, std::int16_t count) {
        for (std::int16_t n = first; n < first + count; ++n)
            PutFieldText(n, {});
    }

protected:
    ~CPFieldTextSink() = default;
};

class CPDataStructure {
public:
    // Fields that only overrides describe.
    explicit CPDataStructure(std::int16_t fieldCount);
    // Fields from a constant table, which must outlive the structure; its length is the count.
    explicit CPDataStructure(CPFieldTable table);
    virtual ~CPDataStructure() = default;

    virtual std::int16_t GetFieldCount();
    // From the table's string list; empty without one.
    virtual void GetFieldName(std::int16_t n, StringPtr name);
    // From the table; '????', '????', 0, 0 for a field it does not describe.
    virtual void GetFieldInfo(std::int16_t n, OSType& key, OSType& type, std::int32_t& offset, std::int32_t& size);
    // Copies field n out of the record; the buffer holds the field's size. A string gives its
    // length (clamped to size - 1) and its characters. A link gives its id with `raw`; without it,
    // the linked record's name, which the base cannot know: an empty text. Nothing for a field
    // the base cannot read (not described, not in the record, shown in another form).
    virtual void GetFieldData(const void* record, std::int16_t n, void* data, bool raw);
    virtual void GetFieldText(const void* record, std::int16_t n, StringPtr text, bool raw);
    // The texts of fields 1 to `count` of one record, each as GetFieldText gives it. A structure
    // that can read them from a held record without a call per field overrides this.
    virtual void GetFieldTexts(const void* record, std::int16_t count, bool raw, CPFieldTextSink& sink);
    // A writer about to read many fields of one record says so, and says when it is done: a
    // structure that would fetch the stored record for each field may fetch it once between the
    // two. Nothing by default; `CPHeldRecord` pairs the calls.
    virtual void HoldRecord(const void* /*record*/) {}
    virtual void ReleaseRecord() {}
    // A reader about to set many fields of one record says so, and says when it is done: a
    // structure that would read and write the stored record for each field may read it once and
    // write it once, at the end (also when a field threw). Nothing by default.
    virtual void BeginRecordChanges(const void* /*record*/) {}
    virtual void EndRecordChanges() {}
    // A writer about to go through the fields of many records says so, and says when it is done:
    // between the two, each field's description is worked out once, not for each record and field.
    // The calls nest; `CPHeldFieldInfo` pairs them.
    void HoldFieldInfo();
    void ReleaseFieldInfo();
    // Empty when the set has no record of that id.
    virtual void GetLinkedName(CPResourceSet* set, std::int16_t id, StringPtr text);
    virtual void SetFieldData(void* record, std::int16_t n, const void* data);
    // Reads the text by the field's type and stores it through SetFieldData. A number or date that
    // does not parse throws the bare code 9 before anything changes. A date text holds its
    // substituted letters afterwards; the text of a field that cannot be set is emptied.
    virtual void SetFieldText(void* record, std::int16_t n, StringPtr text);
    // The id of the record of that name, 0 for an empty name; a new name adds the default record
    // under a unique name when `create` is set and a default is given. Returns the name.
    virtual StringPtr FindOrCreateByName(CPResourceSet* set, StringPtr name, std::int16_t& id, bool create,
                                         const void* defaultRecord);
    // First field whose display name is the text exactly (case and accents count).
    virtual bool FindFieldByName(ConstStringPtr text, std::int16_t& n);
    virtual bool FindFieldByKey(OSType key, std::int16_t& n);

    // The record field by field: the count, then key, type and value of each field.
    virtual void WriteRecord(const void* record, CPStream& stream, const CPDataEncoding& encoding);
    // Reads it all before storing anything: a count or length the stream cannot hold throws
    // CPException 258/1 and leaves the record as it was. A value goes to the field of its key and
    // its type (two fields may share a key); fields the structure lacks, or holds with another
    // type, are dropped.
    virtual void ReadRecord(CPStream& stream, void* record, const CPDataEncoding& encoding);

    // In place, on a record in memory (also for a resource structure).
    virtual void SwapFields(void* record);
    virtual void SwapRecord(void* record);
    virtual void ConvertToWindows(void* record);
    virtual void ConvertFromWindows(void* record);

    virtual void GetSQLFieldType(std::int16_t n, StringPtr text);
    // Key kind: 0 none, 1 an index, 2 a unique index.
    virtual void GetSQLColumnInfo(std::int16_t n, StringPtr name, bool& notNull, StringPtr defaultText,
                                  std::int16_t& keyKind);
    virtual void GetSQLFieldText(const void* record, std::int16_t n, StringPtr text);
    virtual void WriteSQLTable(ConstStringPtr tableName, CPTextStream& stream, bool dropFirst, bool withID,
                               std::int32_t autoIncrement);

protected:
    const CPFieldTable& GetFieldTable() const { return mTable; }
    // The info of field n with the width the record holds for it; '????' outside 1 to the count.
    CPFieldEntry FieldAt(std::int16_t n) {
        if (mFieldInfoHolds > 0)
            return n >= 1 && static_cast<std::size_t>(n) <= mHeldFields.size()
                       ? mHeldFields[static_cast<std::size_t>(n - 1)]
                       : CPFieldEntry{};
        return DescribeField(n);
    }
    // The first field with that key and that type whose value the base can hold.
    bool FindFieldByKeyAndType(OSType key, OSType type, std::int16_t& n);
    // The base copies, bounded by the bytes the record holds (`recordSize`).
    bool CopyFieldOut(const void* record, std::size_t recordSize, std::int16_t n, void* data, bool raw);
    // The same for a field whose info the caller has from FieldAt already.
    bool CopyFieldOut(const void* record, std::size_t recordSize, const CPFieldEntry& field, void* data, bool raw);
    bool CopyFieldIn(void* record, std::size_t recordSize, std::int16_t n, const void* data);

    // The field when the base can reach its bytes in a record: in the record, stored as shown.
    bool PlainField(std::int16_t n, CPFieldEntry& field);
    // In the record, stored as shown, of a width its type can hold.
    static bool IsPlainField(const CPFieldEntry& field) {
        return field.offset >= 0 && field.stored == field.size && cp_field_type::FitsType(field.type, field.size);
    }
    // The characters of a plain string field where the record holds them, cut as its text is.
    static bool PlainStringView(const void* record, std::size_t recordSize, const CPFieldEntry& field,
                                std::string_view& text) {
        if (field.type != cp_field_type::kPString || !IsPlainField(field) ||
            static_cast<std::size_t>(field.offset) + static_cast<std::size_t>(field.size) > recordSize)
            return false;
        const auto* from = static_cast<const unsigned char*>(record) + field.offset;
        text = std::string_view(reinterpret_cast<const char*>(from + 1),
                                from[0] < field.size ? from[0] : static_cast<std::size_t>(field.size - 1));
        return true;
    }
    // Whether a field of the type has a text, and that text made from the value's bytes as
    // GetFieldData gives them (`decimals` for numbers, `rawIDs` for links).
    static bool HasValueText(OSType type) {
        namespace t = cp_field_type;
        return type == t::kPString || type == t::kShort || type == t::kResourceID || type == t::kLink ||
               type == t::kLong || type == t::kEnum || type == t::kNumber || type == t::kBoolean ||
               type == t::kChar || type == t::kDate;
    }
    static void ValueText(const CPFieldEntry& field, const unsigned char* bytes, StringPtr text,
                          std::int16_t decimals, bool rawIDs);

private:
    // What FieldAt gives, worked out from the field's info and the table.
    CPFieldEntry DescribeField(std::int16_t n);
    // The field's text; `decimals` for numbers, the raw flags for ids and for strings.
    void FieldText(const void* record, std::int16_t n, StringPtr text, std::int16_t decimals, bool rawIDs,
                   bool rawStrings);
    void ConvertStrings(void* record, void (*convert)(StringPtr));

    std::int16_t mFieldCount;
    CPFieldTable mTable;
    std::vector<CPFieldEntry> mHeldFields;  // fields 1 to the count, while held
    // While held, once asked: each field name's bytes (up to a NUL) and the first field of that name.
    // Looked up by a view of the asked name: no string is made for each lookup.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, std::int16_t, NameHash, std::equal_to<>> mHeldNames;
    // Field by field, the names the map holds (empty for a field an earlier one of the same name
    // hides), and the field found last: a reader asks for the fields in their order, and the one
    // after the last found is tried before the map.
    std::vector<std::string> mHeldNameOrder;
    std::int16_t mLastFoundName = 0;
    int mFieldInfoHolds = 0;
};

// One record held by a structure while its fields are read.
class CPHeldRecord {
public:
    CPHeldRecord(CPDataStructure& structure, const void* record) : mStructure(structure) {
        mStructure.HoldRecord(record);
    }
    ~CPHeldRecord() { mStructure.ReleaseRecord(); }
    CPHeldRecord(const CPHeldRecord&) = delete;
    CPHeldRecord& operator=(const CPHeldRecord&) = delete;

private:
    CPDataStructure& mStructure;
};

// The field descriptions of a structure held while a writer goes through many records.
class CPHeldFieldInfo {
public:
    explicit CPHeldFieldInfo(CPDataStructure& structure) : mStructure(structure) { mStructure.HoldFieldInfo(); }
    ~CPHeldFieldInfo() { mStructure.ReleaseFieldInfo(); }
    CPHeldFieldInfo(const CPHeldFieldInfo&) = delete;
    CPHeldFieldInfo& operator=(const CPHeldFieldInfo&) = delete;

private:
    CPDataStructure& mStructure;
};

// The records of a resource set: field 1 is the record's name, and the record argument of the
// get and set operations points to the record's 16-bit id. Each get reads the whole record from
// the set; each set writes it back.
class CPResourceStructure : public CPDataStructure {
public:
    static constexpr std::int16_t kNameList = 274;

    CPResourceStructure(CPResourceSet* set, std::int16_t fieldCount);
    CPResourceStructure(CPResourceSet* set, CPFieldTable table);

    // The table's list, else list 274.
    void GetFieldName(std::int16_t n, StringPtr name) override;
    void GetFieldInfo(std::int16_t n, OSType& key, OSType& type, std::int32_t& offset, std::int32_t& size) override;
    // A missing record throws the bare code 1.
    void GetFieldData(const void* record, std::int16_t n, void* data, bool raw) override;
    void SetFieldData(void* record, std::int16_t n, const void* data) override;

    CPResourceSet* GetResourceSet() const { return mSet; }

private:
    CPResourceSet* mSet;  // not owned
};

// The typed form over a set of T records, read and written through the typed set. Its typed
// operations name a record of the set by its id, where the untyped ones take a pointer to it (a
// pointer to a T there would be read as an id); the conversions take the record in memory as a T.
template <typename T>
class CPResourceStructure_T : public CPResourceStructure {
public:
    CPResourceStructure_T(CPResourceSet_T<T>* set, std::int16_t fieldCount)
        : CPResourceStructure(set, fieldCount), mTypedSet(set) {}
    CPResourceStructure_T(CPResourceSet_T<T>* set, CPFieldTable table)
        : CPResourceStructure(set, table), mTypedSet(set) {}

    CPResourceSet_T<T>* GetTypedSet() const { return mTypedSet; }

    using CPResourceStructure::ConvertFromWindows;
    using CPResourceStructure::ConvertToWindows;
    using CPResourceStructure::GetFieldData;
    using CPResourceStructure::GetFieldText;
    using CPResourceStructure::ReadRecord;
    using CPResourceStructure::SetFieldData;
    using CPResourceStructure::SetFieldText;
    using CPResourceStructure::SwapFields;
    using CPResourceStructure::SwapRecord;
    using CPResourceStructure::WriteRecord;

    void GetFieldData(std::int16_t id, std::int16_t n, void* data, bool raw) { GetFieldData(&id, n, data, raw); }
    void GetFieldText(std::int16_t id, std::int16_t n, StringPtr text, bool raw) { GetFieldText(&id, n, text, raw); }
    void SetFieldData(std::int16_t id, std::int16_t n, const void* data) { SetFieldData(&id, n, data); }
    void SetFieldText(std::int16_t id, std::int16_t n, StringPtr text) { SetFieldText(&id, n, text); }
    void WriteRecord(std::int16_t id, CPStream& stream, const CPDataEncoding& encoding) {
        WriteRecord(&id, stream, encoding);
    }
    void ReadRecord(CPStream& stream, std::int16_t id, const CPDataEncoding& encoding) {
        ReadRecord(stream, &id, encoding);
    }
    void SwapFields(T& record) { SwapFields(static_cast<void*>(&record)); }
    void SwapRecord(T& record) { SwapRecord(static_cast<void*>(&record)); }
    void ConvertToWindows(T& record) { ConvertToWindows(static_cast<void*>(&record)); }
    void ConvertFromWindows(T& record) { ConvertFromWindows(static_cast<void*>(&record)); }

private:
    CPResourceSet_T<T>* mTypedSet;  // not owned
};

// An object in memory with a value kept beside it.
class CPObjectStructure : public CPDataStructure {
public:
    CPObjectStructure(void* object, std::int32_t value, std::int16_t fieldCount)
        : CPDataStructure(fieldCount), mObject(object), mValue(value) {}
    CPObjectStructure(void* object, std::int32_t value, CPFieldTable table)
        : CPDataStructure(table), mObject(object), mValue(value) {}

    void* GetObject() const { return mObject; }
    std::int32_t GetValue() const { return mValue; }

private:
    void* mObject;  // not owned
    std::int32_t mValue;
};

// One field of one structure.
class CPDataPropertyAccessor {
public:
    CPDataPropertyAccessor(CPDataStructure* structure, std::int16_t n) : mStructure(structure), mField(n) {}
    virtual ~CPDataPropertyAccessor() = default;

    virtual OSType GetType();
    virtual std::int32_t GetSize();
    virtual void GetData(const void* record, void* data);
    virtual void SetData(void* record, const void* data);
    virtual void GetText(const void* record, StringPtr text);
    virtual void SetText(void* record, StringPtr text);

private:
    CPDataStructure* mStructure;  // not owned
    std::int16_t mField;
};
