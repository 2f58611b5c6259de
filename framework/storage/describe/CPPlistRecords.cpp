/*
 * Moves described fields between a record, a text and a property list, one at a time, choosing the
 * conversion by the field's type code. There are two routes. SetFieldFromRecord and
 * GetFieldIntoRecord work on the bytes at an offset. SetChangedRecordFields and GetRecordFields
 * instead exchange field texts with a data structure and pass them through SetFieldFromText and
 * GetFieldAsText. Whole sets take the text route, from SetRecordSet down through SetRecordArray
 * and SetRecordFields. Nothing is remembered between calls, but writers and readers share
 * conventions, such as the empty text for no date, so they have to change together.
 */
#include "framework/storage/describe/CPPlistRecords.h"

#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/settings/CPPropertyList.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/storage/describe/CPDataStructure.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "platform/text/TextServices.h"

#include <string_view>

using namespace cp_field_type;

namespace {

// GetRecordFields replaces the "Y" or "N" of GetFieldAsText with entry 1 or 2 of this list. The
// two answers are positions, so they must follow the order of the list's entries.
constexpr std::int16_t kYesNoList = 257;
constexpr std::int16_t kYesAnswer = 1;
constexpr std::int16_t kNoAnswer = 2;
// Numbers as field texts write them.
constexpr std::int16_t kFieldDecimals = -1;

// The boolean of a text: true when it starts with "O", "o", "Y", "y" or "1".
bool IsYes(std::string_view text) {
    // Only the first character counts: "yes" and "10" are true, "true" is false. The empty test
    // has to come first, because front() on an empty view is undefined.
    return !text.empty() && std::string_view("OoYy1").find(text.front()) != std::string_view::npos;
}

// A field without a date is an empty text: noon of 1 January 1904 would read back as a date, and
// no entry at all would leave the reader's former date in place.
void StoreFieldDate(CPPropertyList& list, CPPlistDictionary* dict, ConstStringPtr key, CPDate date) {
    if (date != 0)
        list.SetDate(dict, key, date);
    else
        list.SetString(dict, key, CPPString());
}

bool IsNoDate(const CPPlistDictionary* dict, ConstStringPtr key) {
    // A failed GetDate does not tell an empty text from a missing key or a value of another kind,
    // so the entry itself is examined. Only a plain value that is an empty text passes; a null
    // dictionary or a missing key gives false, and the record's date then stays.
    const CPPlistNode::Entry* entry = dict != nullptr ? dict->Find(platform::PStringToUtf8(key)) : nullptr;
    return entry != nullptr && entry->node == nullptr && entry->value.AsText() != nullptr &&
           entry->value.AsText()->empty();
}

// A field at a place in the record, of a width its type can have.
bool FitsField(OSType type, std::int32_t offset, std::int32_t size) {
    // Only the sign of the offset and the width for the type are tested. The record's length is
    // unknown here, so the caller must pass a field that lies inside it.
    return offset >= 0 && FitsType(type, size);
}

}  // namespace

void SetFieldFromText(CPPropertyList& list, CPPlistDictionary* dict, OSType fieldKey, OSType type, ConstStringPtr text) {
    const CPPString key = CPPString::FromFourCharCode(fieldKey);
    switch (type) {
    // The Pascal string becomes a view of text[0] characters starting after the length byte, so no
    // terminator is needed.
    case kBoolean:
        list.SetBoolean(dict, key, IsYes(std::string_view(reinterpret_cast<const char*>(text + 1), text[0])));
        break;
    case kChar:
    case kCode:
    case kPString:
        list.SetString(dict, key, text);
        break;
    case kDate: {
        // Starts as no date, so a text that leaves it untouched is stored as an empty text.
        CPDate date = 0;
        TextToCPDate(text, date, false);
        StoreFieldDate(list, dict, key, date);
        break;
    }
    case kEnum:
    case kLink:
    case kResourceID:
    case kShort:
        list.SetShort(dict, key, static_cast<std::int16_t>(PStringToNum(text)));
        break;
    case kLong:
        list.SetLong(dict, key, PStringToNum(text));
        break;
    case kNumber: {
        double value = 0;
        PStringToDouble(text, value);
        list.SetDouble(dict, key, value);
        break;
    }
    default:
        break;
    }
}

void SetFieldFromRecord(CPPropertyList& list, CPPlistDictionary* dict, OSType fieldKey, OSType type, const void* record,
                                        std::int32_t offset, std::int32_t size) {
    if (record == nullptr || !FitsField(type, offset, size))
        return;
    // Formed only once the record and the offset have passed the check. A field may lie at any
    // byte offset, so the wider types below go through LoadUnaligned; dereferencing a misaligned
    // pointer is undefined.
    const auto* bytes = static_cast<const unsigned char*>(record) + offset;
    const CPPString key = CPPString::FromFourCharCode(fieldKey);
    switch (type) {
    case kBoolean:
        list.SetString(dict, key, CPPString::FromCString(bytes[0] != 0 ? "Y" : "N"));
        break;
    case kChar:
        list.SetString(dict, key, CPPString::FromChar(bytes[0]));
        break;
    case kCode:
        list.SetString(dict, key, CPPString::FromFourCharCode(LoadUnaligned<OSType>(bytes)));
        break;
    case kPString: {
        Str255 text;
        // One byte of the field is its length, so a 32-byte field yields at most 31 characters,
        // even if its length byte says 200.
        CopyPString(text, bytes, size - 1);
        list.SetString(dict, key, text);
        break;
    }
    case kDate:
        StoreFieldDate(list, dict, key, LoadUnaligned<CPDate>(bytes));
        break;
    case kEnum:
        // The byte is read unsigned, so 200 goes out as 200 and not -56, which matches the 0 to
        // 255 that GetFieldIntoRecord accepts.
        list.SetShort(dict, key, bytes[0]);
        break;
    case kLink:
    case kResourceID:
    case kShort:
        list.SetShort(dict, key, LoadUnaligned<std::int16_t>(bytes));
        break;
    case kLong:
        list.SetLong(dict, key, LoadUnaligned<std::int32_t>(bytes));
        break;
    case kNumber:
        list.SetDouble(dict, key, LoadUnaligned<double>(bytes));
        break;
    default:
        break;
    }
}

void GetFieldIntoRecord(CPPropertyList& list, const CPPlistDictionary* dict, OSType fieldKey, OSType type, void* record,
                                        std::int32_t offset, std::int32_t size) {
    if (record == nullptr || !FitsField(type, offset, size))
        return;
    auto* bytes = static_cast<unsigned char*>(record) + offset;
    const CPPString key = CPPString::FromFourCharCode(fieldKey);
    Str255 text;
    switch (type) {
    case kBoolean:
        if (list.GetString(dict, key, text)) {
            // The whole text must match, not just its start: "y" stores 1, while "Yes" stores 0.
            const bool yes = EqualPStrings(text, CPPString::FromCString("Y"), false) ||
                             EqualPStrings(text, CPPString::FromCString("O"), false) ||
                             EqualPStrings(text, CPPString::FromCString("1"), false);
            bytes[0] = yes ? 1 : 0;
        }
        break;
    case kChar:
        // An empty text sets the byte to 0; only a failed read leaves it alone.
        if (list.GetString(dict, key, text))
            bytes[0] = text[0] > 0 ? text[1] : 0;
        break;
    case kCode:
        if (list.GetString(dict, key, text)) {
            OSType code = 0;
            // The first character lands in the highest byte and a short text is padded with
            // spaces: "ID" gives 0x49442020, the code 'ID  '. An empty text gives four spaces, and
            // characters after the fourth are dropped.
            for (int i = 0; i < 4; ++i)
                code = code << 8 | (i < text[0] ? text[1 + i] : ' ');
            StoreUnaligned(bytes, code);
        }
        break;
    case kPString:
        if (list.GetString(dict, key, text))
            CopyPString(bytes, text, size - 1);
        break;
    case kDate: {
        CPDate date = 0;
        // For an empty text the date is still the 0 set above, and storing it clears the field.
        if (list.GetDate(dict, key, date) || IsNoDate(dict, key))
            StoreUnaligned(bytes, date);
        break;
    }
    case kEnum: {
        std::int16_t value = 0;
        // The field is one byte wide, so 256 would be cut to 0. A value out of range leaves the
        // field unchanged instead.
        if (list.GetShort(dict, key, value) && value >= 0 && value <= 255)
            bytes[0] = static_cast<unsigned char>(value);
        break;
    }
    case kLink:
    case kResourceID:
    case kShort: {
        std::int16_t value = 0;
        if (list.GetShort(dict, key, value))
            StoreUnaligned(bytes, value);
        break;
    }
    case kLong: {
        std::int32_t value = 0;
        if (list.GetLong(dict, key, value))
            StoreUnaligned(bytes, value);
        break;
    }
    case kNumber: {
        double value = 0;
        if (list.GetDouble(dict, key, value))
            StoreUnaligned(bytes, value);
        break;
    }
    default:
        break;
    }
}

// The getters' answers are not checked: each number, date or boolean starts at 0 or false, and
// that start is what gets written when nothing converts. The text types have no such start, so the
// caller prepares `text` beforehand.
void GetFieldAsText(CPPropertyList& list, const CPPlistDictionary* dict, OSType fieldKey, OSType type, StringPtr text) {
    const CPPString key = CPPString::FromFourCharCode(fieldKey);
    switch (type) {
    case kBoolean: {
        bool value = false;
        list.GetBoolean(dict, key, value);
        CPPString::FromCString(value ? "Y" : "N").CopyTo(text);
        break;
    }
    case kChar:
    case kCode:
    case kPString:
        list.GetString(dict, key, text);
        break;
    case kDate: {
        CPDate date = 0;
        list.GetDate(dict, key, date);
        DateToPString(date, text);
        break;
    }
    case kEnum:
    case kLink:
    case kResourceID:
    case kShort: {
        std::int16_t value = 0;
        list.GetShort(dict, key, value);
        NumToPString(value, text);
        break;
    }
    case kLong: {
        std::int32_t value = 0;
        list.GetLong(dict, key, value);
        NumToPString(value, text);
        break;
    }
    case kNumber: {
        double value = 0;
        list.GetDouble(dict, key, value);
        DoubleToPString(text, kFieldDecimals, false, value);
        break;
    }
    default:
        break;
    }
}

namespace {

// What SetFieldText takes back: a link as its id, every other field as the structure writes it.
void FieldText(CPDataStructure& structure, const void* record, std::int16_t n, OSType type, StringPtr text) {
    structure.GetFieldText(record, n, text, type == kLink);
}

// Must list the same types as the switches of SetFieldFromText and GetFieldAsText. A type accepted
// here but unknown to GetFieldAsText would reach the structure as an empty text in
// GetRecordFields.
bool MovesAsText(OSType type) {
    switch (type) {
    case kBoolean:
    case kChar:
    case kCode:
    case kPString:
    case kDate:
    case kEnum:
    case kLink:
    case kResourceID:
    case kShort:
    case kLong:
    case kNumber:
        return true;
    default:
        return false;
    }
}

}  // namespace

void SetRecordFields(CPPropertyList& list, CPPlistDictionary* dict, const void* record, CPDataStructure& structure) {
    // Without a reference there is nothing to compare with, so every field that moves as text is
    // written.
    SetChangedRecordFields(list, dict, record, nullptr, structure);
}

void SetChangedRecordFields(CPPropertyList& list, CPPlistDictionary* dict, const void* record, const void* reference,
                                            CPDataStructure& structure) {
    const std::int16_t count = structure.GetFieldCount();
    // Fields are numbered from 1. The offset and size are fetched only because GetFieldInfo
    // returns them; the values travel through the structure's texts.
    for (std::int16_t n = 1; n <= count; ++n) {
        OSType key = 0;
        OSType type = 0;
        std::int32_t offset = 0;
        std::int32_t size = 0;
        structure.GetFieldInfo(n, key, type, offset, size);
        if (!MovesAsText(type))
            continue;
        Str255 text;
        FieldText(structure, record, n, type, text);
        if (reference != nullptr) {
            Str255 former;
            FieldText(structure, reference, n, type, former);
            // Texts are compared, not stored bytes, so two values that are written alike count as
            // unchanged, and a link is compared by its id. "abc" against "ABC" is skipped too.
            if (EqualPStrings(text, former, false))
                continue;
        }
        SetFieldFromText(list, dict, key, type, text);
    }
}

void SetRecordArray(CPPropertyList& list, CPPlistArray* array, CPResourceStructure& structure) {
    if (array == nullptr)
        return;
    CPResourceSet* set = structure.GetResourceSet();
    const std::int32_t count = set->CountResources();
    for (std::int32_t position = 1; position <= count; ++position) {
        std::int16_t id = set->GetIDAt(position, true);
        // One more than the field count, for the "id" entry added next.
        CPPlistDictionary* dict = list.AddDictionaryToArray(array, structure.GetFieldCount() + 1);
        list.SetShort(dict, CPPString::FromCString("id"), id);
        // A resource structure takes a pointer to the 16-bit id as its record, so `id` must keep
        // exactly that type.
        SetRecordFields(list, dict, &id, structure);
    }
}

void SetRecordSet(CPPropertyList& list, CPPlistDictionary* dict, CPResourceStructure& structure, ConstStringPtr key) {
    CPResourceSet* set = structure.GetResourceSet();
    // Declared outside the condition because `key` may point into it until the array has been
    // added.
    Str255 name;
    if (key == nullptr)
        key = set->GetTypeName(name);
    SetRecordArray(list, list.AddArray(dict, key, set->CountResources()), structure);
}

void GetRecordFields(CPPropertyList& list, const CPPlistDictionary* dict, void* record, CPDataStructure& structure) {
    const std::int16_t count = structure.GetFieldCount();
    for (std::int16_t n = 1; n <= count; ++n) {
        OSType key = 0;
        OSType type = 0;
        std::int32_t offset = 0;
        std::int32_t size = 0;
        structure.GetFieldInfo(n, key, type, offset, size);
        // Without the key test, an absent field would come out of GetFieldAsText as "0" or "N" and
        // overwrite the record's value.
        if (!MovesAsText(type) || !list.HasKey(dict, CPPString::FromFourCharCode(key)))
            continue;
        Str255 text;
        // GetFieldAsText leaves the buffer alone when a text cannot be read, so it must already
        // hold a valid empty string.
        text[0] = 0;
        GetFieldAsText(list, dict, key, type, text);
        // The structure reads its own words for booleans.
        if (type == kBoolean)
            GetListString(kYesNoList, text[1] == 'Y' ? kYesAnswer : kNoAnswer, text);
        structure.SetFieldText(record, n, text);
    }
}
