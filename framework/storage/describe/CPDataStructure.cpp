/*
 * Describes the fields of a record by number, key, type, offset and size, and moves their values
 * between memory, text, a byte stream and SQL table definitions. The text and stream paths first
 * look up a field's description, then reach the value through GetFieldData and SetFieldData.
 * CPDataStructure does this on a flat block of memory, while CPResourceStructure takes the record
 * as an id and fetches or stores the real block in a CPResourceSet. A hold, taken with
 * HoldFieldInfo and given back with ReleaseFieldInfo, keeps descriptions and names at hand for
 * repeated lookups. CPDataPropertyAccessor ties one structure to one field number and forwards to
 * it.
 */
#include "framework/storage/describe/CPDataStructure.h"

#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// Fields are copied as raw bytes by their declared size, so a file location whose size in memory
// differs from the constant must stop the build.
static_assert(sizeof(CPFileSpec) == cp_field_type::kFileSpecSize);

namespace {

using namespace cp_field_type;

constexpr std::int16_t kNotADate = 9;  // also a number text that does not parse
constexpr std::int16_t kAnswerList = 257;
constexpr std::int16_t kYes = 1;
constexpr std::int16_t kNo = 2;
// Stands in where the caller gives no record size: no ordinary offset plus size exceeds it, so the
// bounds checks in CopyFieldOut and CopyFieldIn let the field through. The caller then answers for
// the record being long enough.
constexpr std::size_t kUnknownRecordSize = std::numeric_limits<std::size_t>::max();

// Room for any value the base reads through GetFieldData: a string of 256 bytes at most.
struct FieldBuffer {
    // The zero fill matters: GetFieldData may leave the buffer alone, and the bytes then read as
    // an empty string, a zero number or false.
    alignas(8) unsigned char bytes[kPStringMaxSize + 8] = {};
};

void SetCString(StringPtr text, const char* value) {
    CPPString::FromCString(value).CopyTo(text);
}

void Reverse(unsigned char* bytes, std::size_t count) {
    std::reverse(bytes, bytes + count);
}

// A count or length that the stream cannot hold.
[[noreturn]] void ThrowDamaged() {
    throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kGeneral);
}

// The number's digits at `at`, as many as fit within 255 characters.
void InsertNumber(std::string& text, std::size_t at, unsigned value) {
    std::string digits = std::to_string(value);
    // The text must not be longer than 255 characters here, or the unsigned subtraction wraps. The
    // leading digits are the ones kept: with 253 characters already there, 2024 goes in as "20".
    digits.resize(std::min<std::size_t>(digits.size(), 255 - text.size()));
    text.insert(at, digits);
}

// The first `letter` becomes the number; false when there is none.
bool ReplaceFirstLetter(std::string& text, char letter, unsigned value) {
    const std::size_t at = text.find(letter);
    if (at == std::string::npos)
        return false;
    text.erase(at, 1);
    InsertNumber(text, at, value);
    return true;
}

// The date reader takes a day the month lacks as one of the next month (31/02 is 2 March), so
// the text names the day only when the date read keeps it.
bool NamesDay(const std::string& text, unsigned day) {
    const CPPString s = CPPString::FromCStringTruncated(text.c_str(), 255);
    CPDate date = 0;
    return TextToCPDate(s, date, false) && GetCPDateDay(date) == day;
}

// A date text whose letters stand for parts of today: M the month, A (else Y) the year, F (else E)
// the 31st, J (else D) today's day; a day the month lacks is lowered until the text is that date.
// The text holds the substituted form afterwards.
bool ReadDateText(StringPtr text, CPDate& date) {
    // Month and year go in before the day, because the day is tested against the otherwise
    // finished text. On 5 March 2024 "J/M/A" becomes "J/3/A", then "J/3/2024", then "5/3/2024".
    // Only capitals are replaced, and the digits put in cannot be mistaken for a later letter.
    std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
    ReplaceFirstLetter(s, 'M', GetCurrentMonth());
    if (!ReplaceFirstLetter(s, 'A', GetCurrentYear()))
        ReplaceFirstLetter(s, 'Y', GetCurrentYear());
    std::size_t at = s.find('F');
    if (at == std::string::npos)
        at = s.find('E');
    unsigned day = 31;
    if (at == std::string::npos) {
        at = s.find('J');
        if (at == std::string::npos)
            at = s.find('D');
        // Today's day is only a starting point and is lowered like the 31st: on the 31st, "J/4"
        // ends as "30/4".
        day = GetCurrentDay();
    }
    if (at != std::string::npos) {
        s.erase(at, 1);
        // Each try starts again from the text without a day, since the number may shrink from two
        // digits to one.
        const std::string withoutDay = s;
        for (;;) {
            s = withoutDay;
            InsertNumber(s, at, day);
            // Day 1 ends the search even when the text is no date at all; the final TextToCPDate
            // then reports the failure. "F/4" tries 31, which reads as 1 May and is refused, then
            // stops at 30.
            if (day < 2 || NamesDay(s, day))
                break;
            --day;
        }
    }
    // The length fits in one byte because InsertNumber stops at 255 characters. The text can grow,
    // so the caller's buffer needs room for a full 256-byte string, not just for what was typed.
    text[0] = static_cast<unsigned char>(s.size());
    std::memcpy(text + 1, s.data(), s.size());
    return TextToCPDate(text, date, false);
}

// The bytes a stored value of the type takes on a stream; a string's are read from its length,
// and codes, colours and file locations do not travel.
std::uint32_t StreamWidth(OSType type) {
    if (type == kPString || type == kCode || type == kColor || type == kFileSpec)
        return 0;
    return static_cast<std::uint32_t>(WidthOf(type));
}

// A zero StreamWidth has two meanings: a string, which carries its own length, or a type that has
// no value on the stream. This tells them apart, and writer and reader must agree on it to stay in
// step.
bool HasStreamValue(OSType type) {
    return type == kPString || StreamWidth(type) != 0;
}

void SwapBytesAt(unsigned char* at, std::size_t width, bool swaps) {
    if (swaps)
        Reverse(at, width);
}

// A value of the stream form, decoded to memory form.
struct StreamValue {
    OSType key = 0;
    OSType type = 0;
    FieldBuffer value;
};

// Reads exactly `length` bytes within what is left of the stream.
void ReadExactly(CPStream& stream, std::uint32_t& remaining, void* to, std::uint32_t length) {
    // The length is checked against the bytes left before anything is read, so a length taken from
    // the stream itself cannot run past the end. A short read is treated as damage too.
    if (length > remaining || stream.ReadData(to, length) != length)
        ThrowDamaged();
    remaining -= length;
}

StreamValue ReadStreamValue(CPStream& stream, std::uint32_t& remaining, const CPDataEncoding& encoding) {
    StreamValue v;
    // Key and type are taken byte for byte and are not swapped, whatever the encoding; only the
    // value that follows is.
    ReadExactly(stream, remaining, &v.key, 4);
    ReadExactly(stream, remaining, &v.type, 4);
    unsigned char* bytes = v.value.bytes;
    const bool swaps = CPDataEncoding::SwapsIntegers(encoding);
    if (v.type == kPString) {
        ReadExactly(stream, remaining, bytes, 1);
        // The length byte is at most 255, so length and characters together stay within the 256
        // bytes the buffer has for a string.
        ReadExactly(stream, remaining, bytes + 1, bytes[0]);
        CPDataEncoding::DecodeString(bytes, encoding);
        return v;
    }
    const std::uint32_t width = StreamWidth(v.type);
    ReadExactly(stream, remaining, bytes, width);
    switch (v.type) {
    case kBoolean:
        // Any non-zero byte counts as true and is brought to 1, so the record holds just 0 or 1.
        bytes[0] = bytes[0] != 0 ? 1 : 0;
        break;
    case kChar:
        bytes[0] = CPDataEncoding::DecodeChar(bytes[0], encoding);
        break;
    case kDate:
        // The bytes must be in memory order before DecodeDate can take them as a number. This
        // undoes WriteRecord, which encodes first and swaps last.
        SwapBytesAt(bytes, width, swaps);
        StoreUnaligned(bytes, CPDataEncoding::DecodeDate(LoadUnaligned<CPDate>(bytes), encoding));
        break;
    default:
        if (width > 1)
            SwapBytesAt(bytes, width, swaps);
        break;
    }
    return v;
}

// The column name of a display name: punctuation dropped, blanks and quotes as "_", accented
// capitals and the usual small accented letters as plain letters.
unsigned char ColumnChar(unsigned char c) {
    switch (c) {
    case '!': case '"': case '$': case '%': case '(': case ')': case '?': case 0xDB:
        // Zero tells GetSQLColumnInfo to leave the character out of the column name.
        return 0;
    case ' ': case '&': case '\'': case 0xA4:
        return '_';
    case 0x80: case 0xCB: case 0xE5:
        return 'A';
    case 0x83: case 0xE6: case 0xE8: case 0xE9:
        return 'E';
    case 0xEB: case 0xEC:
        return 'I';
    case 0x85: case 0xEF:
        return 'O';
    case 0x86: case 0xF3:
        return 'U';
    case 0x88: case 0x89: case 0x8A:
        return 'a';
    case 0x8E: case 0x8F: case 0x90: case 0x91:
        return 'e';
    case 0x94: case 0x95:
        return 'i';
    case 0x99: case 0x9A: case 0xA1:
        return 'o';
    case 0x9D: case 0x9F:
        return 'u';
    default:
        return c;
    }
}

}  // namespace

// ---- CPDataStructure -------------------------------------------------------------------------

CPDataStructure::CPDataStructure(std::int16_t fieldCount) : mFieldCount(fieldCount) {}

// Field numbers are 16-bit, so a table of more than 32767 entries is cut to that count rather than
// letting the cast turn it negative.
CPDataStructure::CPDataStructure(CPFieldTable table)
    : mFieldCount(static_cast<std::int16_t>(
          std::min<std::size_t>(table.fields.size(), std::numeric_limits<std::int16_t>::max()))),
      mTable(table) {}

std::int16_t CPDataStructure::GetFieldCount() {
    return mFieldCount;
}

void CPDataStructure::GetFieldName(std::int16_t n, StringPtr name) {
    name[0] = 0;
    if (mTable.nameList != 0 && n >= 1 && n <= mFieldCount)
        GetListString(mTable.nameList, static_cast<std::uint32_t>(n), name);
}

// Fields count from 1, so field 1 is the table's entry 0. A number outside the table gives a
// default entry instead of an error, and that goes for each field of a structure built from a bare
// count, whose table is left as it was default-made.
void CPDataStructure::GetFieldInfo(std::int16_t n, OSType& key, OSType& type, std::int32_t& offset,
                                   std::int32_t& size) {
    CPFieldEntry entry;
    if (n >= 1 && static_cast<std::size_t>(n) <= mTable.fields.size())
        entry = mTable.fields[static_cast<std::size_t>(n - 1)];
    key = entry.key;
    type = entry.type;
    offset = entry.offset;
    size = entry.size;
}

// Holds nest: the descriptions are gathered on the first one, and later ones just raise the count.
// The count goes up last, so if describing a field throws, no hold is left behind. Each call needs
// its own ReleaseFieldInfo.
void CPDataStructure::HoldFieldInfo() {
    if (mFieldInfoHolds == 0) {
        const std::int16_t count = GetFieldCount();
        std::vector<CPFieldEntry> fields;
        fields.reserve(static_cast<std::size_t>(std::max<std::int16_t>(count, 0)));
        for (std::int16_t n = 1; n <= count; ++n)
            fields.push_back(DescribeField(n));
        mHeldFields = std::move(fields);
    }
    ++mFieldInfoHolds;
}

// Only the release that matches the first hold drops the descriptions, the names and the search
// position; a release without a hold does nothing. The names are built later, by FindFieldByName,
// but live no longer than the hold.
void CPDataStructure::ReleaseFieldInfo() {
    if (mFieldInfoHolds > 0 && --mFieldInfoHolds == 0) {
        mHeldFields.clear();
        mHeldNames.clear();
        mHeldNameOrder.clear();
        mLastFoundName = 0;
    }
}

CPFieldEntry CPDataStructure::DescribeField(std::int16_t n) {
    CPFieldEntry field;
    if (n < 1 || n > GetFieldCount())
        return field;
    GetFieldInfo(n, field.key, field.type, field.offset, field.size);
    // A negative offset marks a field that takes no room in the record itself, so its stored size
    // starts as 0.
    field.stored = field.offset >= 0 ? field.size : 0;
    // The table knows when a field is shown in another form than it is stored.
    if (static_cast<std::size_t>(n) <= mTable.fields.size()) {
        const CPFieldEntry& entry = mTable.fields[static_cast<std::size_t>(n - 1)];
        // GetFieldInfo may answer differently from the table, as CPResourceStructure does for
        // field 1. The table's stored size is taken only when type, offset and size all agree,
        // since otherwise it belongs to some other layout.
        if (entry.type == field.type && entry.offset == field.offset && entry.size == field.size)
            field.stored = entry.stored;
    }
    return field;
}

bool CPDataStructure::PlainField(std::int16_t n, CPFieldEntry& field) {
    field = FieldAt(n);
    return IsPlainField(field);
}

bool CPDataStructure::CopyFieldOut(const void* record, std::size_t recordSize, std::int16_t n, void* data,
                                   bool raw) {
    return CopyFieldOut(record, recordSize, FieldAt(n), data, raw);
}

// Returns false and leaves the destination untouched when the field is not plain or would end past
// the record: at offset 10 with size 4 the record must have at least 14 bytes. A string field's
// size includes its length byte, so a 32-byte field passes 31 as the character limit.
bool CPDataStructure::CopyFieldOut(const void* record, std::size_t recordSize, const CPFieldEntry& field, void* data,
                                   bool raw) {
    if (!IsPlainField(field) || static_cast<std::size_t>(field.offset) + field.size > recordSize)
        return false;
    const auto* from = static_cast<const unsigned char*>(record) + field.offset;
    auto* to = static_cast<unsigned char*>(data);
    if (field.type == kPString)
        CopyPString(to, from, field.size - 1);
    else if (field.type == kLink && !raw)
        to[0] = 0;  // the linked record's name: no set to ask here
    else
        std::memcpy(to, from, static_cast<std::size_t>(field.size));
    return true;
}

// The mirror of CopyFieldOut, with the same refusals, except that a link is taken in its stored
// form, the id, and never as a name. The limit of size - 1 characters keeps a long string from
// spilling into the next field.
bool CPDataStructure::CopyFieldIn(void* record, std::size_t recordSize, std::int16_t n, const void* data) {
    CPFieldEntry field;
    if (!PlainField(n, field) || static_cast<std::size_t>(field.offset) + field.size > recordSize)
        return false;
    auto* to = static_cast<unsigned char*>(record) + field.offset;
    const auto* from = static_cast<const unsigned char*>(data);
    if (field.type == kPString)
        CopyPString(to, from, field.size - 1);
    else
        std::memcpy(to, from, static_cast<std::size_t>(field.size));
    return true;
}

// A refused field is not reported: the data stays as the caller left it. That is why FieldText and
// WriteRecord clear their buffers beforehand.
void CPDataStructure::GetFieldData(const void* record, std::int16_t n, void* data, bool raw) {
    CopyFieldOut(record, kUnknownRecordSize, n, data, raw);
}

void CPDataStructure::SetFieldData(void* record, std::int16_t n, const void* data) {
    CopyFieldIn(record, kUnknownRecordSize, n, data);
}

// The bytes must be in the form that GetFieldData gave for the same raw setting: for a link,
// rawIDs means a 16-bit id and otherwise a string with the name. A mismatch would read a name as a
// number. Types without a case leave the text empty.
void CPDataStructure::ValueText(const CPFieldEntry& field, const unsigned char* bytes, StringPtr text,
                                std::int16_t decimals, bool rawIDs) {
    text[0] = 0;
    const auto decimal = [&](std::int32_t value) { NumToPString(value, text); };
    switch (field.type) {
    case kPString:
        CopyPString(text, bytes, field.size - 1);
        break;
    case kShort:
    case kResourceID:
        decimal(LoadUnaligned<std::int16_t>(bytes));
        break;
    case kLink:
        if (rawIDs)
            decimal(LoadUnaligned<std::int16_t>(bytes));
        else
            CopyPString(text, bytes, 255);
        break;
    case kLong:
        decimal(LoadUnaligned<std::int32_t>(bytes));
        break;
    case kEnum:
        decimal(bytes[0]);
        break;
    case kNumber:
        DoubleToPString(text, decimals, false, LoadUnaligned<double>(bytes));
        break;
    case kBoolean:
        GetListString(kAnswerList, bytes[0] != 0 ? kYes : kNo, text);
        break;
    case kChar:
        text[0] = 1;
        text[1] = bytes[0];
        break;
    case kDate:
        DateToPString(LoadUnaligned<CPDate>(bytes), text);
        break;
    default:
        break;
    }
}

void CPDataStructure::FieldText(const void* record, std::int16_t n, StringPtr text, std::int16_t decimals,
                                bool rawIDs, bool rawStrings) {
    text[0] = 0;
    const CPFieldEntry field = FieldAt(n);
    if (!FitsType(field.type, field.size) || !HasValueText(field.type))
        return;
    // Only the bytes read when the structure gives no value start at zero: a string's length and
    // any number. Clearing the whole buffer for each field cost more than the rest of its text.
    alignas(8) unsigned char bytes[kPStringMaxSize + 8];
    std::memset(bytes, 0, 16);
    // The one raw flag of GetFieldData serves two purposes, so it is chosen by type: rawStrings
    // for a string, rawIDs for the rest. GetSQLFieldText relies on this to ask for raw ids but not
    // raw strings.
    GetFieldData(record, n, bytes, field.type == kPString ? rawStrings : rawIDs);
    ValueText(field, bytes, text, decimals, rawIDs);
}

void CPDataStructure::GetFieldText(const void* record, std::int16_t n, StringPtr text, bool raw) {
    FieldText(record, n, text, -1, raw, raw);
}

void CPDataStructure::GetFieldTexts(const void* record, std::int16_t count, bool raw, CPFieldTextSink& sink) {
    for (std::int16_t n = 1; n <= count; ++n) {
        Str255 text;
        GetFieldText(record, n, text, raw);
        // The view points into a local buffer that is gone after this round, so a sink that wants
        // to keep the text must copy it during the call.
        sink.PutFieldText(n, std::string_view(reinterpret_cast<const char*>(text + 1), text[0]));
    }
}

void CPDataStructure::GetLinkedName(CPResourceSet* set, std::int16_t id, StringPtr text) {
    text[0] = 0;
    if (set != nullptr && set->Exists(id))
        set->GetName(id, text);
}

// Parses the text by the field's type into a zeroed buffer, then hands the bytes to SetFieldData.
// A number or date that does not parse throws before that, so the record is unchanged. The text is
// working space as well: a date's letters are replaced in it, and it is emptied for a type that
// has no text form.
void CPDataStructure::SetFieldText(void* record, std::int16_t n, StringPtr text) {
    const CPFieldEntry field = FieldAt(n);
    if (!FitsType(field.type, field.size)) {
        text[0] = 0;
        return;
    }
    FieldBuffer buffer;
    unsigned char* bytes = buffer.bytes;
    switch (field.type) {
    case kPString:
        SetFieldData(record, n, text);
        return;
    case kShort:
    case kLink:
    case kResourceID:
        // A link's text is read as an id number here, not as a name; FindOrCreateByName is what
        // turns a name into an id.
        StoreUnaligned(bytes, static_cast<std::int16_t>(PStringToNum(text)));
        break;
    case kLong:
        StoreUnaligned(bytes, PStringToNum(text));
        break;
    case kEnum:
        bytes[0] = static_cast<unsigned char>(PStringToNum(text));
        break;
    case kNumber: {
        double value = 0;
        if (!PStringToDouble(text, value))
            ThrowBareCode(kNotADate);
        StoreUnaligned(bytes, value);
        break;
    }
    case kBoolean: {
        Str255 no;
        GetListString(kAnswerList, kNo, no);
        // An empty text or the list's own word for no gives 0, and anything else counts as yes.
        bytes[0] = text[0] == 0 || EqualPStrings(text, no, true) ? 0 : 1;
        break;
    }
    case kChar:
        bytes[0] = text[0] > 0 ? text[1] : 0;
        break;
    case kDate: {
        CPDate date = 0;
        if (!ReadDateText(text, date))
            ThrowBareCode(kNotADate);
        StoreUnaligned(bytes, date);
        break;
    }
    default:
        text[0] = 0;
        return;
    }
    SetFieldData(record, n, bytes);
}

// An id of 0 on return means no record was found or made. The name buffer may be rewritten by
// MakeUniqueName, so the caller should go on with the returned text. The id is filled in only
// after Add has returned, so an exception there leaves it at 0.
StringPtr CPDataStructure::FindOrCreateByName(CPResourceSet* set, StringPtr name, std::int16_t& id, bool create,
                                              const void* defaultRecord) {
    id = 0;
    if (set == nullptr || name[0] == 0)
        return name;
    if (set->ExistsNamed(name)) {
        id = set->GetIDByName(name);
    } else if (create && defaultRecord != nullptr) {
        const std::int16_t newID = set->GetUniqueID();
        set->MakeUniqueName(name);
        set->Add(newID, name, defaultRecord, CPResourceSet::kRecordSize);
        id = newID;
    }
    return name;
}

// During a hold the names go into a map on the first search; without one, each search asks for the
// names one by one until a match. Either way the lowest-numbered of equal names wins, and n is
// left alone when nothing matches.
bool CPDataStructure::FindFieldByName(ConstStringPtr text, std::int16_t& n) {
    // Held, the names are worked out once: the exact comparison is of the bytes up to a NUL.
    const auto bytes = [](ConstStringPtr name) {
        const auto* start = reinterpret_cast<const char*>(name + 1);
        const void* nul = std::memchr(start, 0, name[0]);
        return std::string_view(start, nul != nullptr ? static_cast<const char*>(nul) - start : name[0]);
    };
    if (mFieldInfoHolds > 0) {
        if (mHeldNames.empty()) {
            const std::int16_t count = GetFieldCount();
            mHeldNameOrder.assign(static_cast<std::size_t>(std::max<std::int16_t>(count, 0)), std::string());
            // Going from last to first lets the lowest number overwrite the others: if fields 2
            // and 5 are both "Code", the map ends with 2, the same answer as the search without a
            // hold.
            for (std::int16_t i = count; i >= 1; --i) {
                Str255 name;
                GetFieldName(i, name);
                mHeldNames[std::string(bytes(name))] = i;
            }
            // Only the winning field of each name gets a slot. In the "Code" case the slot of
            // field 5 stays empty, which is why the quick test below refuses an empty name: it
            // would match such a slot.
            for (const auto& [name, i] : mHeldNames)
                mHeldNameOrder[static_cast<std::size_t>(i - 1)] = name;
            mLastFoundName = 0;
        }
        const std::string_view asked = bytes(text);
        // The last field found, counted from 1, is also the index from 0 of the field after it:
        // after field 3, index 3 is field 4. Callers that ask for names in field order are thus
        // answered without a map lookup.
        const auto next = static_cast<std::size_t>(mLastFoundName);
        if (next < mHeldNameOrder.size() && !asked.empty() && mHeldNameOrder[next] == asked) {
            n = ++mLastFoundName;
            return true;
        }
        const auto found = mHeldNames.find(asked);
        if (found == mHeldNames.end())
            return false;
        n = found->second;
        mLastFoundName = n;
        return true;
    }
    const std::int16_t count = GetFieldCount();
    for (std::int16_t i = 1; i <= count; ++i) {
        Str255 name;
        GetFieldName(i, name);
        if (EqualPStrings(name, text, true)) {
            n = i;
            return true;
        }
    }
    return false;
}

// Takes the first field with the key, whatever its type or size; ReadRecord needs the stricter
// FindFieldByKeyAndType.
bool CPDataStructure::FindFieldByKey(OSType key, std::int16_t& n) {
    const std::int16_t count = GetFieldCount();
    for (std::int16_t i = 1; i <= count; ++i) {
        if (FieldAt(i).key == key) {
            n = i;
            return true;
        }
    }
    return false;
}

// Writes the field count, then for each field its key, its type and its value if the type has one.
// A string field holding "Abc" takes 4 + 4 + 1 + 3 = 12 bytes. ReadStreamValue depends on this
// exact order and on the same widths.
void CPDataStructure::WriteRecord(const void* record, CPStream& stream, const CPDataEncoding& encoding) {
    const std::int16_t count = std::max<std::int16_t>(GetFieldCount(), 0);
    const bool swaps = CPDataEncoding::SwapsIntegers(encoding);
    stream.WriteLong(count, encoding);
    for (std::int16_t n = 1; n <= count; ++n) {
        const CPFieldEntry field = FieldAt(n);
        stream.WriteFourBytes(field.key);
        stream.WriteFourBytes(field.type);
        if (!HasStreamValue(field.type))
            continue;
        // A field the structure cannot give still writes a value, so that readers keep in step.
        FieldBuffer buffer;
        unsigned char* bytes = buffer.bytes;
        // Raw values are asked for, so a link is written as its id and not as a name.
        if (FitsType(field.type, field.size))
            GetFieldData(record, n, bytes, true);
        switch (field.type) {
        case kPString: {
            Str255 text;
            CopyPString(text, bytes, FitsType(field.type, field.size) ? field.size - 1 : 0);
            CPDataEncoding::EncodeString(text, encoding);
            stream.WritePString(text);
            // A string has written itself with its length, so it must skip the fixed-width write
            // after the switch.
            continue;
        }
        case kBoolean:
            bytes[0] = bytes[0] != 0 ? 1 : 0;
            break;
        case kChar:
            bytes[0] = CPDataEncoding::EncodeChar(bytes[0], encoding);
            break;
        case kDate:
            // The date is encoded while still a number in memory order, and only then are its
            // bytes swapped.
            StoreUnaligned(bytes, CPDataEncoding::EncodeDate(LoadUnaligned<CPDate>(bytes), encoding));
            SwapBytesAt(bytes, 4, swaps);
            break;
        default:
            SwapBytesAt(bytes, StreamWidth(field.type), swaps);
            break;
        }
        stream.WriteData(bytes, StreamWidth(field.type));
    }
}

void CPDataStructure::ReadRecord(CPStream& stream, void* record, const CPDataEncoding& encoding) {
    std::uint32_t remaining = stream.GetRemaining();
    std::uint32_t count = 0;
    ReadExactly(stream, remaining, &count, 4);
    if (CPDataEncoding::SwapsIntegers(encoding))
        count = SwapInt32(count);
    // Every field takes at least its key and type.
    if (count > remaining / 8)
        ThrowDamaged();
    // The whole stream is read and checked before any field is set, so damage found halfway throws
    // with the record still untouched. The count check also bounds the memory reserved: 100 bytes
    // left admit at most 12 fields.
    std::vector<StreamValue> values;
    values.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        values.push_back(ReadStreamValue(stream, remaining, encoding));

    // Values find their fields by key and type, not by position, so the stream may come from a
    // structure with another field order. Values without a matching field are dropped, and fields
    // the stream lacks keep what the record had. If a key and type come twice, the later value
    // stays.
    for (const StreamValue& v : values) {
        std::int16_t n = 0;
        if (HasStreamValue(v.type) && FindFieldByKeyAndType(v.key, v.type, n))
            SetFieldData(record, n, v.value.bytes);
    }
}

bool CPDataStructure::FindFieldByKeyAndType(OSType key, OSType type, std::int16_t& n) {
    const std::int16_t count = GetFieldCount();
    for (std::int16_t i = 1; i <= count; ++i) {
        const CPFieldEntry field = FieldAt(i);
        if (field.key == key && field.type == type && FitsType(field.type, field.size)) {
            n = i;
            return true;
        }
    }
    return false;
}

// Reverses the byte order of the multi-byte numbers in place. Doing it twice restores the record,
// so the same call serves both directions; nothing marks a record as swapped, and the caller must
// keep track.
void CPDataStructure::SwapFields(void* record) {
    const std::int16_t count = GetFieldCount();
    for (std::int16_t n = 1; n <= count; ++n) {
        CPFieldEntry field;
        if (!PlainField(n, field))
            continue;
        unsigned char* at = static_cast<unsigned char*>(record) + field.offset;
        switch (field.type) {
        case kShort:
        case kLink:
        case kResourceID:
        case kLong:
        case kDate:
        case kNumber:  // one 8-byte value
            Reverse(at, static_cast<std::size_t>(field.size));
            break;
        case kColor:  // red, green and blue, each 16 bits
            // Reversing all six bytes at once would also exchange red and blue, so each component
            // is turned on its own.
            for (int component = 0; component < 3; ++component)
                Reverse(at + 2 * component, 2);
            break;
        default:
            break;
        }
    }
}

void CPDataStructure::SwapRecord(void* record) {
    SwapFields(record);
}

void CPDataStructure::ConvertStrings(void* record, void (*convert)(StringPtr)) {
    const std::int16_t count = GetFieldCount();
    for (std::int16_t n = 1; n <= count; ++n) {
        CPFieldEntry field;
        if (!PlainField(n, field) || field.type != kPString)
            continue;
        unsigned char* at = static_cast<unsigned char*>(record) + field.offset;
        // The conversion works on a full-size copy, so it has room for 255 characters whatever the
        // field's size. Copying back applies the field's own limit again.
        Str255 text;
        CopyPString(text, at, field.size - 1);
        convert(text);
        CopyPString(at, text, field.size - 1);
    }
}

// Byte swapping is its own inverse, so this and ConvertFromWindows differ only in the character
// conversion. Strings hold single bytes and are not touched by the swap.
void CPDataStructure::ConvertToWindows(void* record) {
    SwapRecord(record);
    ConvertStrings(record, MacToWindowsPString);
}

void CPDataStructure::ConvertFromWindows(void* record) {
    SwapRecord(record);
    ConvertStrings(record, WindowsToMacPString);
}

// A string's width is the field's full size, length byte included, so a 32-byte field becomes
// "varchar(32)". A type found in neither place leaves the text empty.
void CPDataStructure::GetSQLFieldType(std::int16_t n, StringPtr text) {
    struct SQLType {
        OSType type;
        const char* text;
    };
    static constexpr SQLType kSQLTypes[] = {
        {kShort, "int(11)"},       {kLong, "int(11)"},       {kEnum, "int(11)"},       {kLink, "int(11)"},
        {kResourceID, "int(11)"},  {kNumber, "float"},       {kBoolean, "tinyint(1)"}, {kChar, "varchar(1)"},
        {kDate, "datetime"},       {kCode, "varchar(4)"},    {kColor, "varchar(30)"},  {kFileSpec, "varchar(256)"},
    };
    const CPFieldEntry field = FieldAt(n);
    text[0] = 0;
    if (field.type == kPString) {
        SetCString(text, ("varchar(" + std::to_string(field.size) + ")").c_str());
        return;
    }
    for (const SQLType& t : kSQLTypes) {
        if (t.type == field.type)
            SetCString(text, t.text);
    }
}

// Builds the column name from the display name: "Unit price (%)" becomes "Unit_price_". The
// remaining answers are the plain defaults: nulls allowed, no default value, no key. WriteSQLTable
// takes a keyKind of 1 as an ordinary key and 2 as a unique one.
void CPDataStructure::GetSQLColumnInfo(std::int16_t n, StringPtr name, bool& notNull, StringPtr defaultText,
                                       std::int16_t& keyKind) {
    Str255 display;
    GetFieldName(n, display);
    int length = 0;
    for (int i = 1; i <= display[0]; ++i) {
        const unsigned char c = ColumnChar(display[i]);
        if (c != 0)
            name[++length] = c;
    }
    name[0] = static_cast<unsigned char>(length);
    notNull = false;
    defaultText[0] = 0;
    keyKind = 0;
}

// Numbers get two decimals and links appear as ids, so the text matches the integer column that
// GetSQLFieldType declares for a link.
void CPDataStructure::GetSQLFieldText(const void* record, std::int16_t n, StringPtr text) {
    FieldText(record, n, text, 2, true, false);
}

void CPDataStructure::WriteSQLTable(ConstStringPtr tableName, CPTextStream& stream, bool dropFirst, bool withID,
                                    std::int32_t autoIncrement) {
    const auto write = [&](const char* text) { stream.WriteText(CPPString::FromCString(text)); };
    const auto quoted = [&](ConstStringPtr name) {
        write("`");
        stream.WriteText(name);
        write("`");
    };
    bool hasComma = false;
    std::uint32_t lastComma = 0;
    // Each line is ended as if another followed, and the comma's position is noted before it is
    // written. Which line is last depends on the keys found later, so the comma is taken back
    // afterwards.
    const auto endWithComma = [&] {
        lastComma = stream.GetPosition();
        hasComma = true;
        write(",");
        stream.WriteNewLine();
    };

    if (dropFirst) {
        write("DROP TABLE IF EXISTS ");
        quoted(tableName);
        write(";");
        stream.WriteNewLine();
    }
    write("CREATE TABLE ");
    quoted(tableName);
    write(" (");
    stream.WriteNewLine();
    if (withID) {
        write("  `id` int(11) NOT NULL auto_increment");
        endWithComma();
    }
    const std::int16_t count = GetFieldCount();
    for (std::int16_t n = 1; n <= count; ++n) {
        Str255 column, type, defaultText;
        bool notNull = false;
        std::int16_t keyKind = 0;
        GetSQLColumnInfo(n, column, notNull, defaultText, keyKind);
        GetSQLFieldType(n, type);
        write("  ");
        quoted(column);
        write(" ");
        stream.WriteText(type);
        if (notNull)
            write(" NOT NULL");
        if (defaultText[0] > 0) {
            write(" default ");
            stream.WriteText(defaultText);
        }
        endWithComma();
    }
    if (withID) {
        write("  UNIQUE KEY `id` (`id`)");
        endWithComma();
    }
    // A second pass over the fields, because the key clauses come after all the column lines.
    for (std::int16_t n = 1; n <= count; ++n) {
        Str255 column, defaultText;
        bool notNull = false;
        std::int16_t keyKind = 0;
        GetSQLColumnInfo(n, column, notNull, defaultText, keyKind);
        if (keyKind != 1 && keyKind != 2)
            continue;
        write(keyKind == 2 ? "  UNIQUE KEY " : "  KEY ");
        quoted(column);
        write(" (");
        quoted(column);
        write(")");
        endWithComma();
    }
    // The last line loses its comma: the line end and what follows write over it.
    if (hasComma)
        stream.SetPosition(static_cast<std::int32_t>(lastComma), CPStream::kFromStart);
    // After the step back, this line end and the ")" and ";" that follow replace the old comma and
    // line end. What is written is longer than what it covers, so nothing of the old ending is
    // left over.
    stream.WriteNewLine();
    write(")");
    if (withID && autoIncrement > 0) {
        write(" AUTO_INCREMENT=");
        stream.WriteNumber(autoIncrement);
    }
    write(";");
    stream.WriteNewLine();
}

// ---- CPResourceStructure ---------------------------------------------------------------------

namespace {

// For a CPResourceStructure the record passed in is not the field data: it only has to begin with
// the 16-bit id of a record in the set.
std::int16_t RecordID(const void* record) {
    return LoadUnaligned<std::int16_t>(record);
}

// The whole record of that id, the type's defaults past a short stored record.
std::vector<std::uint8_t> ReadWholeRecord(CPResourceSet& set, std::int16_t id) {
    // A missing id throws instead of yielding an empty block, so setting a field cannot pass
    // unnoticed on a record that is not there.
    if (!set.Exists(id))
        ThrowBareCode(1);
    std::vector<std::uint8_t> block;
    set.ReadRecord(id, block);
    return block;
}

}  // namespace

CPResourceStructure::CPResourceStructure(CPResourceSet* set, std::int16_t fieldCount)
    : CPDataStructure(fieldCount), mSet(set) {}

CPResourceStructure::CPResourceStructure(CPResourceSet* set, CPFieldTable table)
    : CPDataStructure(table), mSet(set) {}

// The table's own name list comes first; only without one are the names taken from kNameList, by
// the same field number.
void CPResourceStructure::GetFieldName(std::int16_t n, StringPtr name) {
    if (GetFieldTable().nameList != 0) {
        CPDataStructure::GetFieldName(n, name);
        return;
    }
    name[0] = 0;
    if (n >= 1 && n <= GetFieldCount())
        GetListString(kNameList, static_cast<std::uint32_t>(n), name);
}

// Field 1 is the resource's name whatever the table says in its first entry; the other numbers go
// to the table as usual.
void CPResourceStructure::GetFieldInfo(std::int16_t n, OSType& key, OSType& type, std::int32_t& offset,
                                       std::int32_t& size) {
    if (n != 1) {
        CPDataStructure::GetFieldInfo(n, key, type, offset, size);
        return;
    }
    const CPFieldEntry& name = cp_field_table::kNameField;
    key = name.key;
    type = name.type;
    offset = name.offset;
    size = name.size;
}

void CPResourceStructure::GetFieldData(const void* record, std::int16_t n, void* data, bool raw) {
    if (mSet == nullptr || n < 1 || n > GetFieldCount())
        return;
    const std::int16_t id = RecordID(record);
    // The name is kept by the set and not in the record's block, so it is fetched separately. The
    // caller's buffer must have room for a whole Pascal string.
    if (n == 1) {
        mSet->GetName(id, static_cast<StringPtr>(data));
        return;
    }
    CPFieldEntry field;
    if (!PlainField(n, field))
        return;
    // The whole block is read for each single field. Its true size is known here, so CopyFieldOut
    // can refuse a field that lies beyond the end.
    const std::vector<std::uint8_t> block = ReadWholeRecord(*mSet, id);
    CopyFieldOut(block.data(), block.size(), n, data, raw);
}

void CPResourceStructure::SetFieldData(void* record, std::int16_t n, const void* data) {
    if (mSet == nullptr || n < 1 || n > GetFieldCount())
        return;
    const std::int16_t id = RecordID(record);
    if (n == 1) {
        Str255 name;
        CopyPString(name, static_cast<ConstStringPtr>(data), 255);
        // The name it has already: nothing to rename, nothing to write.
        Str255 current;
        // The comparison covers the length byte and the characters, 4 bytes for "Abc", so names of
        // different length differ at the first byte. Exists is asked first, so that the current
        // buffer is only compared once it has been filled.
        if (mSet->Exists(id) && (mSet->GetName(id, current), std::memcmp(current, name, name[0] + 1u) == 0))
            return;
        mSet->SetName(id, name);
        return;
    }
    CPFieldEntry field;
    if (!PlainField(n, field))
        return;
    // Changing one field means reading the whole block, patching it and storing it again, which
    // keeps the other fields as they were. Nothing is stored when CopyFieldIn refuses the field.
    std::vector<std::uint8_t> block = ReadWholeRecord(*mSet, id);
    if (CopyFieldIn(block.data(), block.size(), n, data))
        mSet->Set(id, block.data(), static_cast<std::uint32_t>(block.size()));
}

// ---- CPDataPropertyAccessor ------------------------------------------------------------------

OSType CPDataPropertyAccessor::GetType() {
    OSType key, type;
    std::int32_t offset, size;
    mStructure->GetFieldInfo(mField, key, type, offset, size);
    return type;
}

std::int32_t CPDataPropertyAccessor::GetSize() {
    OSType key, type;
    std::int32_t offset, size;
    mStructure->GetFieldInfo(mField, key, type, offset, size);
    return size;
}

// Asks for the shown form rather than the raw one, as GetText does, so the buffer must suit a
// string even for a link field.
void CPDataPropertyAccessor::GetData(const void* record, void* data) {
    mStructure->GetFieldData(record, mField, data, false);
}

void CPDataPropertyAccessor::SetData(void* record, const void* data) {
    mStructure->SetFieldData(record, mField, data);
}

void CPDataPropertyAccessor::GetText(const void* record, StringPtr text) {
    mStructure->GetFieldText(record, mField, text, false);
}

// The text may come back altered, and a number or date that does not parse throws, just as in
// SetFieldText.
void CPDataPropertyAccessor::SetText(void* record, StringPtr text) {
    mStructure->SetFieldText(record, mField, text);
}
