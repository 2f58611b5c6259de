/*
 * Builds, edits and reads a property list as a tree. An entry of a CPPlistNode holds either a
 * child node, for a dictionary or an array, or a plain value, and a non-null node decides which.
 * CreateRoot or ReadFile makes the tree that the list owns, and the Add and Get methods hand out
 * raw pointers into it, good until that entry is replaced or removed or the root changes. Typed
 * setters wrap their value and go through SetObject or AppendObject; typed getters find the plain
 * value with ValueOf or ValueAt and convert it. FromValue and ToValue translate between this tree
 * and a PlistValue.
 */
#include "framework/foundation/settings/CPPropertyList.h"

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "platform/data/PlistXml.h"
#include "platform/locale/Calendar.h"
#include "platform/system/Trace.h"
#include "platform/text/TextServices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <type_traits>
#include <utility>

using platform::PlistValue;

namespace {

// Room asked for beyond this is left to grow as entries come.
constexpr std::int32_t kMostReserved = 4096;
// Dates a CPDate can hold.
constexpr int kFirstYear = 1904;
// These years are a first, coarse test; ToDate then checks that the day itself survived the
// conversion.
constexpr int kLastYear = 2040;
// Numbers as the record field texts write them.
constexpr std::int16_t kFieldDecimals = -1;

// A null key is taken as the empty key, so it addresses the entry stored under an empty text.
std::string KeyText(ConstStringPtr key) {
    return key != nullptr ? platform::PStringToUtf8(key) : std::string();
}

// A null text becomes an empty text value, not a null one, so SetObject and AppendObject still
// store it.
PlistValue TextValue(ConstStringPtr text) {
    return PlistValue::Text(KeyText(text));
}

// Noon of the date's day, wherever the user is.
PlistValue DateValue(CPDate date) {
    // Rebuilding the date from its day, month and year drops any other time it carried. Noon
    // leaves room for a change of time zone: noon in Paris is 6:00 in New York, the same day,
    // while midnight would be 18:00 of the day before.
    const CPDate noon = MakeCPDate(GetCPDateDay(date), GetCPDateMonth(date), GetCPDateYear(date));
    return PlistValue::Date(DateWithCPDate(noon));
}

// The boolean of a text: true when it starts with "O", "o", "Y", "y" or "1".
bool IsYes(std::string_view text) {
    return !text.empty() && std::string_view("OoYy1").find(text.front()) != std::string_view::npos;
}

// ---- Conversions of a stored value (null: absent, or a node) ----------------------------------

bool ToPString(const PlistValue* value, StringPtr out) {
    if (value == nullptr)
        return false;
    // Built in a local text, so out keeps its content when the conversion fails.
    Str255 text;
    if (const std::string* utf8 = value->AsText()) {
        platform::Utf8ToPString(utf8->data(), utf8->size(), text);
        // The bridge empties a text Mac Roman cannot hold.
        if (text[0] == 0 && !utf8->empty())
            return false;
    } else if (const bool* b = value->AsBoolean()) {
        NumToPString(*b ? 1 : 0, text);
    } else if (const std::int64_t* i = value->AsInteger()) {
        // Covers the whole 64-bit range; the longest, -9223372036854775808, has 20 characters and
        // fits easily.
        const std::string digits = std::to_string(*i);
        CPPString::FromCString(digits.c_str()).CopyTo(text);
    } else if (const double* r = value->AsReal()) {
        DoubleToPString(text, kFieldDecimals, false, *r);
    } else {
        // The remaining kinds, such as a date, have no text form here.
        return false;
    }
    CopyPString(out, text, 255);
    return true;
}

// A number within T's range; a real is truncated toward zero.
template <typename T>
bool ToWhole(const PlistValue* value, T& out) {
    if (value == nullptr)
        return false;
    std::int64_t whole = 0;
    if (const double* r = value->AsReal()) {
        // The bound is 2 to the power 63, beyond which the cast to 64 bits is undefined. The test
        // is written as a negation so that NaN, for which every comparison is false, is refused
        // too.
        if (!(std::fabs(*r) < 9223372036854775808.0))
            return false;
        // Drops the fraction: 2.7 gives 2 and -2.7 gives -2. Values that are not reals must
        // convert exactly instead.
        whole = static_cast<std::int64_t>(*r);
    } else if (value->ToInteger(whole) != platform::NumberConversion::Exact) {
        return false;
    }
    // Out of range fails and leaves out alone: 70000 asked for as a 16-bit number gives false,
    // where CPPreferences would give 32767.
    if (whole < std::numeric_limits<T>::min() || whole > std::numeric_limits<T>::max())
        return false;
    out = static_cast<T>(whole);
    return true;
}

bool ToDouble(const PlistValue* value, double& out) {
    // An inexact conversion counts as success, unlike in ToWhole; false means there is no number
    // at all.
    return value != nullptr && value->ToReal(out) != platform::NumberConversion::NotANumber;
}

bool ToBoolean(const PlistValue* value, bool& out) {
    if (value == nullptr)
        return false;
    // Text is judged by its first letter before any numeric reading, so the text "2" is false
    // while the number 2 is true. Any text counts as an answer, even an empty one, which is false.
    if (const std::string* text = value->AsText()) {
        out = IsYes(*text);
        return true;
    }
    double number = 0;
    if (value->ToReal(number) == platform::NumberConversion::NotANumber)
        return false;
    // Negative numbers are true as well, whereas CPPreferences::GetBoolean takes -1 as false.
    out = number != 0;
    return true;
}

// The CPDate of the stored day, when a CPDate can hold it.
bool ToDate(const PlistValue* value, CPDate& out) {
    const std::int64_t* seconds = value != nullptr ? value->AsDate() : nullptr;
    if (seconds == nullptr)
        return false;
    const platform::DateComponents day = platform::ComponentsOfInstant(*seconds, platform::DateZone::Local);
    // Must come before the casts to unsigned below, which would turn a negative year into a huge
    // one.
    if (day.year < kFirstYear || day.year > kLastYear)
        return false;
    const CPDate date = MakeCPDate(static_cast<std::uint32_t>(day.day), static_cast<std::uint32_t>(day.month),
                                   static_cast<std::uint32_t>(day.year));
    // The ends of the range are cut short.
    if (GetCPDateYear(date) != day.year || GetCPDateMonth(date) != day.month || GetCPDateDay(date) != day.day)
        return false;
    out = date;
    return true;
}

// An entry that holds a child node has no plain value, so the typed getters fail on a dictionary
// or an array. The pointer leads into the entry and is good only while the entry stays where it
// is.
const PlistValue* ValueOf(const CPPlistNode::Entry* entry) {
    return entry != nullptr && entry->node == nullptr ? &entry->value : nullptr;
}

const PlistValue* ValueOf(const CPPlistDictionary* dict, ConstStringPtr key) {
    return dict != nullptr ? ValueOf(dict->Find(KeyText(key))) : nullptr;
}

const PlistValue* ValueAt(const CPPlistArray* array, std::int32_t index) {
    return array != nullptr ? ValueOf(array->At(index)) : nullptr;
}

// Gives the entry's child when it is of the kind asked for. The kind is checked before the
// static_cast, so asking for an array where a dictionary lies gives null; Node must be one of
// those two types.
template <typename Node>
Node* NodeOf(const CPPlistNode::Entry* entry) {
    constexpr bool kDictionary = std::is_same_v<Node, CPPlistDictionary>;
    if (entry == nullptr || entry->node == nullptr || entry->node->IsDictionary() != kDictionary)
        return nullptr;
    return static_cast<Node*>(entry->node.get());
}

}  // namespace

// ---- CPPlistNode -------------------------------------------------------------------------------

CPPlistNode::CPPlistNode(bool dictionary, std::int32_t capacity) : mDictionary(dictionary) {
    // The capacity is a hint and no limit: 0 or less reserves nothing, 1000000 reserves 4096, and
    // the entries can outgrow either.
    if (capacity > 0)
        mEntries.reserve(static_cast<std::size_t>(std::min(capacity, kMostReserved)));
}

// Entries own their children, so destroying a node frees the whole subtree and ends every pointer
// handed out into it.
CPPlistNode::~CPPlistNode() = default;

// Copies the subtree, children first, into a value that no longer depends on the nodes.
PlistValue CPPlistNode::ToValue() const {
    if (!mDictionary) {
        PlistValue::Array items;
        items.reserve(mEntries.size());
        for (const Entry& entry : mEntries)
            items.push_back(entry.node != nullptr ? entry.node->ToValue() : entry.value);
        return PlistValue::MakeArray(std::move(items));
    }
    PlistValue dictionary = PlistValue::MakeDictionary();
    for (const Entry& entry : mEntries)
        dictionary.Set(entry.key, entry.node != nullptr ? entry.node->ToValue() : entry.value);
    return dictionary;
}

// Returns null for anything but an array or a dictionary; callers take that null as the sign to
// store the value itself in the entry.
std::unique_ptr<CPPlistNode> CPPlistNode::FromValue(const PlistValue& value) {
    std::unique_ptr<CPPlistNode> node;
    // Leaves the entry with a node or a value, not both. The recursion builds a separate node, so
    // the entry reference stays good meanwhile.
    const auto fill = [&node](Entry& entry, const PlistValue& item) {
        entry.node = FromValue(item);
        if (entry.node == nullptr)
            entry.value = item;
    };
    if (const PlistValue::Array* items = value.AsArray()) {
        node = std::make_unique<CPPlistArray>(static_cast<std::int32_t>(items->size()));
        for (const PlistValue& item : *items)
            fill(node->Append(), item);
    } else if (const PlistValue::Entries* entries = value.AsDictionary()) {
        node = std::make_unique<CPPlistDictionary>(static_cast<std::int32_t>(entries->size()));
        for (const auto& [key, item] : *entries)
            fill(node->Put(key), item);
    }
    return node;
}

// Gives null on an array, whose entries have no keys.
const CPPlistNode::Entry* CPPlistNode::Find(std::string_view key) const {
    if (!mDictionary)
        return nullptr;
    // A linear search, which Put also makes for each new key: filling a dictionary with 1000
    // different keys takes about 500000 comparisons.
    const auto found = std::find_if(mEntries.begin(), mEntries.end(), [key](const Entry& e) { return e.key == key; });
    return found != mEntries.end() ? &*found : nullptr;
}

const CPPlistNode::Entry* CPPlistNode::At(std::int32_t index) const {
    // Indexes start at 1: with three entries, 1 to 3 are good, and 0 and 4 give null. A dictionary
    // has no entries by index.
    if (mDictionary || index < 1 || index > Count())
        return nullptr;
    return &mEntries[static_cast<std::size_t>(index - 1)];
}

CPPlistNode::Entry& CPPlistNode::Put(std::string key) {
    // An existing entry is reused, so it keeps its place in the order. Its old value and child are
    // both cleared, because a leftover node would hide a newly set value; pointers into the old
    // child end here.
    if (Entry* entry = const_cast<Entry*>(Find(key))) {
        entry->value = PlistValue();
        entry->node.reset();
        return *entry;
    }
    Entry& entry = mEntries.emplace_back();
    entry.key = std::move(key);
    return entry;
}

// The reference is good only until the next entry is added, since growth can move the entries;
// fill it at once.
CPPlistNode::Entry& CPPlistNode::Append() {
    return mEntries.emplace_back();
}

void CPPlistNode::Remove(std::string_view key) {
    std::erase_if(mEntries, [key](const Entry& e) { return e.key == key; });
}

void CPPlistNode::RemoveAt(std::int32_t index) {
    // An index out of range is ignored. Later entries move down by one: after removing 2 of 3, the
    // old third is the second, so a loop that removes entries should run from the end.
    if (index >= 1 && index <= Count())
        mEntries.erase(mEntries.begin() + (index - 1));
}

// ---- CPPropertyList: the tree ------------------------------------------------------------------

CPPropertyList::CPPropertyList() = default;

CPPropertyList::~CPPropertyList() = default;

// Replaces any earlier tree, so pointers handed out from that one must not be used afterwards.
CPPlistDictionary* CPPropertyList::CreateRoot() {
    mRoot = std::make_unique<CPPlistDictionary>(100);
    return mRoot.get();
}

// Reads into a local value first: on either failure the tree already held stays in place and null
// is returned.
CPPlistDictionary* CPPropertyList::ReadFile(const CPFileSpec& spec) {
    PlistValue value;
    std::string reason;
    if (!platform::ReadPlistFile(FileSpecToPath(spec), value, &reason)) {
        platform::WriteTrace("Liste de propriétés illisible : " + reason);
        return nullptr;
    }
    if (value.AsDictionary() == nullptr) {
        platform::WriteTrace("Liste de propriétés illisible : sa valeur n'est pas un dictionnaire");
        return nullptr;
    }
    // The downcast rests on the dictionary test above; for an array, FromValue would have built a
    // CPPlistArray.
    mRoot.reset(static_cast<CPPlistDictionary*>(CPPlistNode::FromValue(value).release()));
    return mRoot.get();
}

// ---- Dictionaries ------------------------------------------------------------------------------

std::unique_ptr<CPPlistDictionary> CPPropertyList::NewDictionary(std::int32_t capacity) {
    return std::make_unique<CPPlistDictionary>(capacity);
}

CPPlistDictionary* CPPropertyList::AddDictionary(CPPlistDictionary* dict, ConstStringPtr key, std::int32_t capacity) {
    auto sub = NewDictionary(capacity);
    CPPlistDictionary* added = sub.get();
    // Ownership passes on here, whether or not dict is null; added keeps the address, since moving
    // a unique_ptr does not move its object.
    SetDictionary(dict, key, std::move(sub));
    // With a null dict the new dictionary has already been freed inside SetDictionary, so its
    // address must not be returned.
    return dict != nullptr ? added : nullptr;
}

void CPPropertyList::SetDictionary(CPPlistDictionary* dict, ConstStringPtr key, std::unique_ptr<CPPlistDictionary> sub) {
    // A null sub changes nothing and does not remove the key. Otherwise whatever was under the key
    // is replaced and freed.
    if (dict != nullptr && sub != nullptr)
        dict->Put(KeyText(key)).node = std::move(sub);
}

CPPlistArray* CPPropertyList::AddArray(CPPlistDictionary* dict, ConstStringPtr key, std::int32_t capacity) {
    if (dict == nullptr)
        return nullptr;
    auto array = NewArray(capacity);
    CPPlistArray* added = array.get();
    // Replaces any value already under the key, even though the new array is still empty.
    dict->Put(KeyText(key)).node = std::move(array);
    return added;
}

void CPPropertyList::SetObject(CPPlistDictionary* dict, ConstStringPtr key, const PlistValue& object) {
    // A null object leaves an existing entry as it is; unlike CPPreferences::SetObject, it does
    // not remove the key.
    if (dict == nullptr || object.IsNull())
        return;
    CPPlistNode::Entry& entry = dict->Put(KeyText(key));
    // Arrays and dictionaries are expanded into nodes, so that GetArray and GetDictionary can find
    // them and they can be edited in place.
    entry.node = CPPlistNode::FromValue(object);
    if (entry.node == nullptr)
        entry.value = object;
}

void CPPropertyList::SetString(CPPlistDictionary* dict, ConstStringPtr key, ConstStringPtr value) {
    SetObject(dict, key, TextValue(value));
}

void CPPropertyList::SetShort(CPPlistDictionary* dict, ConstStringPtr key, std::int16_t value) {
    SetObject(dict, key, PlistValue::Integer(value));
}

void CPPropertyList::SetLong(CPPlistDictionary* dict, ConstStringPtr key, std::int32_t value) {
    SetObject(dict, key, PlistValue::Integer(value));
}

void CPPropertyList::SetDouble(CPPlistDictionary* dict, ConstStringPtr key, double value) {
    SetObject(dict, key, PlistValue::Real(value));
}

void CPPropertyList::SetBoolean(CPPlistDictionary* dict, ConstStringPtr key, bool value) {
    SetObject(dict, key, PlistValue::Boolean(value));
}

void CPPropertyList::SetDate(CPPlistDictionary* dict, ConstStringPtr key, CPDate value) {
    SetObject(dict, key, DateValue(value));
}

void CPPropertyList::RemoveKey(CPPlistDictionary* dict, ConstStringPtr key) {
    if (dict != nullptr)
        dict->Remove(KeyText(key));
}

bool CPPropertyList::HasKey(const CPPlistDictionary* dict, ConstStringPtr key) const {
    // True for a child dictionary or array too, where a typed getter such as GetString still
    // returns false.
    return dict != nullptr && dict->Find(KeyText(key)) != nullptr;
}

void CPPropertyList::GetKeys(const CPPlistDictionary* dict, CPArray_T<Str255>& keys) const {
    // Emptied before dict is looked at, so a null dict gives an empty list and not the previous
    // keys.
    keys.RemoveAll();
    for (std::int32_t i = 0; dict != nullptr && i < dict->Count(); ++i) {
        const std::string& key = dict->mEntries[static_cast<std::size_t>(i)].key;
        Str255 text;
        // A key that Mac Roman cannot hold comes out empty, so the list still has one item per
        // entry, in the tree's order.
        platform::Utf8ToPString(key.data(), key.size(), text);
        keys.AddItem(text);
    }
}

bool CPPropertyList::GetString(const CPPlistDictionary* dict, ConstStringPtr key, StringPtr value) const {
    return ToPString(ValueOf(dict, key), value);
}

// On false the value stays as the caller set it, so a default can be put there before the call.
bool CPPropertyList::GetShort(const CPPlistDictionary* dict, ConstStringPtr key, std::int16_t& value) const {
    return ToWhole(ValueOf(dict, key), value);
}

bool CPPropertyList::GetLong(const CPPlistDictionary* dict, ConstStringPtr key, std::int32_t& value) const {
    return ToWhole(ValueOf(dict, key), value);
}

bool CPPropertyList::GetDouble(const CPPlistDictionary* dict, ConstStringPtr key, double& value) const {
    return ToDouble(ValueOf(dict, key), value);
}

bool CPPropertyList::GetBoolean(const CPPlistDictionary* dict, ConstStringPtr key, bool& value) const {
    return ToBoolean(ValueOf(dict, key), value);
}

bool CPPropertyList::GetDate(const CPPlistDictionary* dict, ConstStringPtr key, CPDate& value) const {
    return ToDate(ValueOf(dict, key), value);
}

// The result still belongs to the tree. Null stands for a null dict, a missing key, a plain value
// or an array under that key.
CPPlistDictionary* CPPropertyList::GetDictionary(CPPlistDictionary* dict, ConstStringPtr key) const {
    return dict != nullptr ? NodeOf<CPPlistDictionary>(dict->Find(KeyText(key))) : nullptr;
}

CPPlistArray* CPPropertyList::GetArray(CPPlistDictionary* dict, ConstStringPtr key) const {
    return dict != nullptr ? NodeOf<CPPlistArray>(dict->Find(KeyText(key))) : nullptr;
}

// ---- Arrays ------------------------------------------------------------------------------------

std::unique_ptr<CPPlistArray> CPPropertyList::NewArray(std::int32_t capacity) {
    return std::make_unique<CPPlistArray>(capacity);
}

CPPlistDictionary* CPPropertyList::AddDictionaryToArray(CPPlistArray* array, std::int32_t capacity) {
    if (array == nullptr)
        return nullptr;
    auto dict = NewDictionary(capacity);
    CPPlistDictionary* added = dict.get();
    // The array owns the dictionary from here on. The returned pointer survives later growth of
    // the array, because entries hold their children through a unique_ptr.
    array->Append().node = std::move(dict);
    return added;
}

void CPPropertyList::AppendObject(CPPlistArray* array, const PlistValue& object) {
    // A null object adds no entry, so the count and the indexes of what follows do not allow for
    // it.
    if (array == nullptr || object.IsNull())
        return;
    CPPlistNode::Entry& entry = array->Append();
    entry.node = CPPlistNode::FromValue(object);
    if (entry.node == nullptr)
        entry.value = object;
}

CPPlistArray* CPPropertyList::AddArrayToArray(CPPlistArray* array, std::int32_t capacity) {
    if (array == nullptr)
        return nullptr;
    auto sub = NewArray(capacity);
    CPPlistArray* added = sub.get();
    array->Append().node = std::move(sub);
    return added;
}

void CPPropertyList::AppendString(CPPlistArray* array, ConstStringPtr value) {
    AppendObject(array, TextValue(value));
}

void CPPropertyList::AppendShort(CPPlistArray* array, std::int16_t value) {
    AppendObject(array, PlistValue::Integer(value));
}

void CPPropertyList::AppendLong(CPPlistArray* array, std::int32_t value) {
    AppendObject(array, PlistValue::Integer(value));
}

void CPPropertyList::AppendDouble(CPPlistArray* array, double value) {
    AppendObject(array, PlistValue::Real(value));
}

void CPPropertyList::AppendBoolean(CPPlistArray* array, bool value) {
    AppendObject(array, PlistValue::Boolean(value));
}

void CPPropertyList::AppendDate(CPPlistArray* array, CPDate value) {
    AppendObject(array, DateValue(value));
}

void CPPropertyList::RemoveAt(CPPlistArray* array, std::int32_t index) {
    if (array != nullptr)
        array->RemoveAt(index);
}

// A null array counts as empty, so a loop from 1 to the count does nothing.
std::int32_t CPPropertyList::GetCount(const CPPlistArray* array) const {
    return array != nullptr ? array->Count() : 0;
}

bool CPPropertyList::GetStringAt(const CPPlistArray* array, std::int32_t index, StringPtr value) const {
    return ToPString(ValueAt(array, index), value);
}

bool CPPropertyList::GetShortAt(const CPPlistArray* array, std::int32_t index, std::int16_t& value) const {
    return ToWhole(ValueAt(array, index), value);
}

// Reads 64 bits, where GetLong reads 32: a stored 3000000000 is returned here and fails there.
bool CPPropertyList::GetLongAt(const CPPlistArray* array, std::int32_t index, std::int64_t& value) const {
    return ToWhole(ValueAt(array, index), value);
}

bool CPPropertyList::GetDoubleAt(const CPPlistArray* array, std::int32_t index, double& value) const {
    return ToDouble(ValueAt(array, index), value);
}

bool CPPropertyList::GetBooleanAt(const CPPlistArray* array, std::int32_t index, bool& value) const {
    const PlistValue* entry = ValueAt(array, index);
    if (entry == nullptr)
        return false;
    // Narrower than GetBoolean: apart from a real boolean, only the text "Y" or "y" is true.
    // "Yes", "Oui" and the number 1 all give false, and the call still returns true because an
    // entry was there.
    if (const bool* b = entry->AsBoolean())
        value = *b;
    else
        value = entry->AsText() != nullptr && (*entry->AsText() == "Y" || *entry->AsText() == "y");
    return true;
}

bool CPPropertyList::GetDateAt(const CPPlistArray* array, std::int32_t index, CPDate& value) const {
    return ToDate(ValueAt(array, index), value);
}

// Takes the same index from 1 as the other array getters; out of range or another kind of entry
// gives null.
CPPlistDictionary* CPPropertyList::GetDictionaryAt(CPPlistArray* array, std::int32_t index) const {
    return array != nullptr ? NodeOf<CPPlistDictionary>(array->At(index)) : nullptr;
}

CPPlistArray* CPPropertyList::GetArrayAt(CPPlistArray* array, std::int32_t index) const {
    return array != nullptr ? NodeOf<CPPlistArray>(array->At(index)) : nullptr;
}
