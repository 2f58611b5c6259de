#pragma once
// A tree of property-list values built and read through the framework's own types: Pascal
// strings (keys and texts, Mac Roman), 16- and 32-bit integers, doubles, booleans and CPDate
// values. Dictionary entries are reached by key, array entries by a 1-based index.
//
// Every operation takes the node it works on, so one object serves any node of any tree; a null
// node is an empty one (nothing is stored, getters answer false, none or 0). Getters never throw:
// an absent key, or a value that does not convert to the kind asked for, gives false and leaves
// the out value as it was.
//
// Dates are kept as noon of their day in the user's time zone and read back as the CPDate of
// that day (noon).

#include "framework/foundation/text/CPTypes.h"
#include "platform/data/PlistValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

template <typename T>
class CPArray_T;
struct CPFileSpec;

// A dictionary or array of a tree. A node keeps its address while the tree changes around it;
// its parent owns it, and removing or replacing its entry frees it.
class CPPlistNode {
public:
    CPPlistNode(const CPPlistNode&) = delete;
    CPPlistNode& operator=(const CPPlistNode&) = delete;
    virtual ~CPPlistNode();

    bool IsDictionary() const { return mDictionary; }
    std::int32_t Count() const { return static_cast<std::int32_t>(mEntries.size()); }
    // The node and all it holds, as one value for a writer.
    platform::PlistValue ToValue() const;

    // One entry: a plain value, or a node of its own (the value then null).
    struct Entry {
        std::string key;  // UTF-8; dictionaries only
        platform::PlistValue value;
        std::unique_ptr<CPPlistNode> node;
    };
    // Null when absent; At takes 1 to the count.
    const Entry* Find(std::string_view key) const;
    const Entry* At(std::int32_t index) const;

protected:
    CPPlistNode(bool dictionary, std::int32_t capacity);

private:
    friend class CPPropertyList;

    // The nodes of a dictionary or array value; null for any other value.
    static std::unique_ptr<CPPlistNode> FromValue(const platform::PlistValue& value);
    // The entry of that key emptied, or appended when absent: a replaced value keeps its place.
    Entry& Put(std::string key);
    Entry& Append();
    void Remove(std::string_view key);
    void RemoveAt(std::int32_t index);

    bool mDictionary;
    std::vector<Entry> mEntries;
};

class CPPlistDictionary final : public CPPlistNode {
public:
    explicit CPPlistDictionary(std::int32_t capacity = 0) : CPPlistNode(true, capacity) {}
};

class CPPlistArray final : public CPPlistNode {
public:
    explicit CPPlistArray(std::int32_t capacity = 0) : CPPlistNode(false, capacity) {}
};

class CPPropertyList {
public:
    // No root until CreateRoot or ReadFile.
    CPPropertyList();
    virtual ~CPPropertyList();
    CPPropertyList(const CPPropertyList&) = delete;
    CPPropertyList& operator=(const CPPropertyList&) = delete;

    // A new empty root, replacing any former one.
    virtual CPPlistDictionary* CreateRoot();
    CPPlistDictionary* GetRoot() const { return mRoot.get(); }
    // Parses a property-list file whose top value is a dictionary and makes it the root. None,
    // with the root as it was and the reason traced, for a file that is missing or does not read.
    virtual CPPlistDictionary* ReadFile(const CPFileSpec& spec);

    // Dictionaries. The Set and Add operations replace any value under the key.
    virtual std::unique_ptr<CPPlistDictionary> NewDictionary(std::int32_t capacity);
    virtual CPPlistDictionary* AddDictionary(CPPlistDictionary* dict, ConstStringPtr key, std::int32_t capacity);
    // Nothing is stored for a null sub-dictionary.
    virtual void SetDictionary(CPPlistDictionary* dict, ConstStringPtr key, std::unique_ptr<CPPlistDictionary> sub);
    virtual CPPlistArray* AddArray(CPPlistDictionary* dict, ConstStringPtr key, std::int32_t capacity);
    // Any value; a dictionary or array becomes nodes that the getters reach. A null stores nothing.
    virtual void SetObject(CPPlistDictionary* dict, ConstStringPtr key, const platform::PlistValue& object);
    virtual void SetString(CPPlistDictionary* dict, ConstStringPtr key, ConstStringPtr value);
    virtual void SetShort(CPPlistDictionary* dict, ConstStringPtr key, std::int16_t value);
    virtual void SetLong(CPPlistDictionary* dict, ConstStringPtr key, std::int32_t value);
    virtual void SetDouble(CPPlistDictionary* dict, ConstStringPtr key, double value);
    virtual void SetBoolean(CPPlistDictionary* dict, ConstStringPtr key, bool value);
    virtual void SetDate(CPPlistDictionary* dict, ConstStringPtr key, CPDate value);
    virtual void RemoveKey(CPPlistDictionary* dict, ConstStringPtr key);
    virtual bool HasKey(const CPPlistDictionary* dict, ConstStringPtr key) const;
    // Empties the array first, then adds the keys in the dictionary's order; a key Mac Roman
    // cannot hold comes out empty.
    virtual void GetKeys(const CPPlistDictionary* dict, CPArray_T<Str255>& keys) const;

    // What converts: texts from texts, and from numbers written in decimal ("1" and "0" for
    // booleans); integers from numbers within the type's range, reals truncated toward zero;
    // doubles from numbers; booleans from booleans, numbers (not 0) and texts starting with
    // "O", "o", "Y", "y" or "1"; dates from dates between 1904 and 2040. A text that Mac Roman
    // cannot hold does not convert.
    virtual bool GetString(const CPPlistDictionary* dict, ConstStringPtr key, StringPtr value) const;
    virtual bool GetShort(const CPPlistDictionary* dict, ConstStringPtr key, std::int16_t& value) const;
    virtual bool GetLong(const CPPlistDictionary* dict, ConstStringPtr key, std::int32_t& value) const;
    virtual bool GetDouble(const CPPlistDictionary* dict, ConstStringPtr key, double& value) const;
    virtual bool GetBoolean(const CPPlistDictionary* dict, ConstStringPtr key, bool& value) const;
    virtual bool GetDate(const CPPlistDictionary* dict, ConstStringPtr key, CPDate& value) const;
    // None when the key holds no node of that kind.
    virtual CPPlistDictionary* GetDictionary(CPPlistDictionary* dict, ConstStringPtr key) const;
    virtual CPPlistArray* GetArray(CPPlistDictionary* dict, ConstStringPtr key) const;

    // Arrays.
    virtual std::unique_ptr<CPPlistArray> NewArray(std::int32_t capacity);
    virtual CPPlistDictionary* AddDictionaryToArray(CPPlistArray* array, std::int32_t capacity);
    virtual void AppendObject(CPPlistArray* array, const platform::PlistValue& object);
    virtual CPPlistArray* AddArrayToArray(CPPlistArray* array, std::int32_t capacity);
    virtual void AppendString(CPPlistArray* array, ConstStringPtr value);
    virtual void AppendShort(CPPlistArray* array, std::int16_t value);
    virtual void AppendLong(CPPlistArray* array, std::int32_t value);
    virtual void AppendDouble(CPPlistArray* array, double value);
    virtual void AppendBoolean(CPPlistArray* array, bool value);
    virtual void AppendDate(CPPlistArray* array, CPDate value);
    virtual void RemoveAt(CPPlistArray* array, std::int32_t index);
    virtual std::int32_t GetCount(const CPPlistArray* array) const;

    // By index, 1 to GetCount; outside it, or on an entry that does not convert (as for the
    // key-based getters), false with the out value as it was.
    virtual bool GetStringAt(const CPPlistArray* array, std::int32_t index, StringPtr value) const;
    virtual bool GetShortAt(const CPPlistArray* array, std::int32_t index, std::int16_t& value) const;
    virtual bool GetLongAt(const CPPlistArray* array, std::int32_t index, std::int64_t& value) const;
    virtual bool GetDoubleAt(const CPPlistArray* array, std::int32_t index, double& value) const;
    // A boolean entry gives its value; a text is true only when it is "Y" or "y".
    virtual bool GetBooleanAt(const CPPlistArray* array, std::int32_t index, bool& value) const;
    virtual bool GetDateAt(const CPPlistArray* array, std::int32_t index, CPDate& value) const;
    virtual CPPlistDictionary* GetDictionaryAt(CPPlistArray* array, std::int32_t index) const;
    virtual CPPlistArray* GetArrayAt(CPPlistArray* array, std::int32_t index) const;

private:
    std::unique_ptr<CPPlistDictionary> mRoot;
};
