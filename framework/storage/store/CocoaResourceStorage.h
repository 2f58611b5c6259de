#pragma once
// A storage of nested dictionaries, in the native encoding, so that record sets can live without
// a resource file. The root maps the type's four-character text to a type dictionary, which maps
// the id's decimal text to a record dictionary: "id", "name", "data", "size" and "encoding"
// {"int", "str", "date"}. Absent records are no errors here: reads give empty results, and
// writes, renames and removals of them do nothing.
//
// The root may live in a property-list file, loaded when the storage gets the file and written
// back, whole and in one step, by Save.

#include "framework/storage/store/CPResourceStorage.h"
#include "platform/data/PlistValue.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

struct CPFileSpec;

class CocoaResourceStorage : public CPResourceStorage {
public:
    // In memory, over an empty root.
    explicit CocoaResourceStorage(bool saveAtOnce);
    // Over a given root; anything but a dictionary gives an empty one.
    static CocoaResourceStorage FromDictionary(platform::PlistValue dictionary, bool saveAtOnce);
    // Over a property-list file (its UTF-8 path), loaded at once. A missing file gives an empty
    // root. So does a file that does not read, with the reason logged; that file is then never
    // written over by Save, so that what it holds is not lost.
    static CocoaResourceStorage FromURL(std::string path, bool saveAtOnce);

    // The TypeRef is the type's four-character code. The type dictionary is a value inside the
    // root, so no reference to it can be handed out: every operation looks it up again by code,
    // which also keeps a TypeRef valid across SetDictionary.
    // Puts an empty type dictionary in the root when the type has none yet.
    TypeRef RegisterType(OSType type) override;
    void UnregisterType(TypeRef type) override;
    void GetEncoding(CPDataEncoding& encoding) override;
    // Counts up from the last id given for the type to the first id the type does not hold.
    std::int16_t GetUniqueID(TypeRef type) override;
    bool Exists(TypeRef type, std::int16_t id) override;
    // The name must match exactly.
    bool ExistsNamed(TypeRef type, ConstStringPtr name) override;
    // Replaces any record of that id; the encoding is kept with the record.
    void AddResource(TypeRef type, std::int16_t id, const CPDataEncoding& encoding, ConstStringPtr name,
                     const void* data, std::uint32_t size, std::int32_t* count) override;
    void RemoveResource(TypeRef type, std::int16_t id) override;
    std::int32_t CountResources(TypeRef type) override;
    std::uint32_t GetResourceSize(TypeRef type, std::int16_t id) override;
    // Copies at most `maximum` bytes but returns the stored size.
    std::uint32_t ReadResource(TypeRef type, std::int16_t id, CPDataEncoding& encoding, void* buffer,
                               std::uint32_t maximum) override;
    StringPtr GetName(TypeRef type, std::int16_t id, StringPtr name) override;
    std::int16_t GetIDByName(TypeRef type, ConstStringPtr name) override;
    // In the type dictionary's key order; outside 1 to the count throws CPException code 1.
    std::int16_t GetIDAt(TypeRef type, std::int32_t position) override;
    // Found by the key, unless some entry's key does not name its record's id.
    std::int32_t PositionOf(TypeRef type, std::int16_t id) override;
    void WriteResource(TypeRef type, std::int16_t id, const CPDataEncoding& encoding, const void* data,
                       std::uint32_t size) override;
    void SetName(TypeRef type, std::int16_t id, ConstStringPtr name) override;

    std::int16_t GetLastID(TypeRef type) const;
    void SetLastID(TypeRef type, std::int16_t id);
    // Marks the storage changed and saves at once when asked to.
    void SetChanged();

    const platform::PlistValue& GetDictionary() const { return mRoot; }
    // Anything but a dictionary gives an empty one.
    void SetDictionary(platform::PlistValue dictionary);
    bool IsChanged() const { return mChanged; }
    // No saving.
    void SetChangedFlag(bool changed) { mChanged = changed; }
    // Returns the former flag; switching it on with changes pending saves.
    bool SetAutoSave(bool saveAtOnce);
    // The file from now on; the root is reloaded from it, as FromURL loads it.
    void SetURL(std::string path);
    void SetFileSpec(const CPFileSpec& spec);
    // Writes the root to the file, replacing it in one step, and clears the changed flag; a
    // failure is logged and leaves the flag set, so that a later save tries again. Without a
    // file there is nothing to write: only the flag clears.
    bool Save();
    // The same to another file, without logging; the storage keeps its own file.
    bool SaveTo(const CPFileSpec& spec);

private:
    // The type dictionary, or null when the root has none for the type.
    const platform::PlistValue* GetTypeDictionary(TypeRef type) const;
    // The same, made when absent.
    platform::PlistValue& TypeDictionaryForWriting(TypeRef type);
    // The value under the id's key in the type dictionary, whatever it holds.
    struct Positions;
    // The positions of the type's records, made anew when the count of entries changed; null
    // without a type dictionary.
    Positions* PositionsOf(TypeRef type) const;
    const platform::PlistValue* FindEntry(TypeRef type, std::int16_t id) const;
    const platform::PlistValue* FindRecord(TypeRef type, std::int16_t id) const;
    platform::PlistValue* FindRecordForWriting(TypeRef type, std::int16_t id);

    // The root from the file, or an empty one.
    void LoadFile();

    platform::PlistValue mRoot;
    // Empty for a storage in memory only.
    std::string mPath;
    // The file was there but did not read: Save leaves it alone.
    bool mFileUnreadable = false;
    // Keyed by the type's code: candidates are checked against the dictionary anyway.
    std::map<OSType, std::int16_t> mLastIDs;
    // Where each id's record stands in its type dictionary, so that a record is found without a
    // walk over the others. Made on the first look-up, kept by additions, dropped by removals.
    struct Positions {
        std::size_t entries = 0;
        std::unordered_map<std::int16_t, std::size_t> byID;
        // Every entry is keyed by its record's own id, so that the key finds the first of that id.
        bool keysNameIDs = true;
        // The last record found: reading one record looks it up several times in a row.
        std::int16_t lastID = 0;
        std::size_t lastAt = 0;
        bool hasLast = false;
    };
    mutable std::map<OSType, Positions> mPositions;
    bool mSaveAtOnce;
    bool mChanged = false;
};
