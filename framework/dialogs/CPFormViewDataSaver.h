#pragma once
// Named values of a form (texts, numbers, flags) kept between uses. The base answers its getters
// from the preferences store when it has one; the array saver keeps the values in memory as keyed,
// typed items, writes them to the store or re-reads them on request, and keeps named snapshots of
// all its items (archives), which it can store as a count under "<key>_Count" and one binary value
// per snapshot under "<key>_<n>".
//
// Keys and archive names name the same thing whatever their letter case and accents. Nothing here
// throws but a bad archive index (CPException 7).

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstddef>
#include <cstdint>

class CPPreferences;

class CPFormViewDataSaver {
public:
    // The store may be none; it is not owned.
    explicit CPFormViewDataSaver(CPPreferences* preferences);
    virtual ~CPFormViewDataSaver();
    CPFormViewDataSaver(const CPFormViewDataSaver&) = delete;
    CPFormViewDataSaver& operator=(const CPFormViewDataSaver&) = delete;

    // The store's value when there is a store holding the key; else the default. The string is
    // written into out, which comes back.
    virtual StringPtr GetString(ConstStringPtr key, StringPtr out, ConstStringPtr defaultValue);
    virtual void SetString(ConstStringPtr key, ConstStringPtr value) = 0;
    virtual std::int32_t GetLong(ConstStringPtr key, std::int32_t defaultValue);
    virtual void SetLong(ConstStringPtr key, std::int32_t value) = 0;
    virtual double GetDouble(ConstStringPtr key, double defaultValue);
    virtual void SetDouble(ConstStringPtr key, double value) = 0;
    virtual bool GetBool(ConstStringPtr key, bool defaultValue);
    virtual void SetBool(ConstStringPtr key, bool value) = 0;
    virtual void Reload() = 0;
    virtual void Commit() = 0;
    virtual std::uint32_t CountArchives() = 0;
    // Archive indexes count from 1.
    virtual void GetArchiveName(std::uint32_t index, StringPtr name) = 0;
    virtual void RemoveArchive(std::uint32_t index) = 0;
    virtual std::uint32_t SaveArchive(ConstStringPtr name) = 0;
    virtual void UpdateArchive(std::uint32_t index) = 0;
    virtual void RestoreArchive(std::uint32_t index) = 0;
    virtual void ReadArchives(ConstStringPtr key) = 0;
    virtual void WriteArchives(ConstStringPtr key) = 0;

    CPPreferences* GetPreferences() const { return mPreferences; }

protected:
    CPPreferences* mPreferences;
};

// One value of the array saver, and the element of its stored snapshots: this layout is stored.
struct CPFormViewArrayDataItem {
    enum : std::uint32_t { kString = 1, kDouble = 2, kLong = 3, kBoolean = 4 };

    unsigned char key[256];
    // Which of the values below is the item's.
    std::uint32_t type;
    unsigned char stringValue[256];
    std::uint8_t padding1[4];
    double doubleValue;
    std::int32_t longValue;
    std::uint8_t boolValue;
    std::uint8_t padding2[3];
};
static_assert(sizeof(CPFormViewArrayDataItem) == 536);
static_assert(offsetof(CPFormViewArrayDataItem, type) == 256);
static_assert(offsetof(CPFormViewArrayDataItem, stringValue) == 260);
static_assert(offsetof(CPFormViewArrayDataItem, doubleValue) == 520);
static_assert(offsetof(CPFormViewArrayDataItem, longValue) == 528);
static_assert(offsetof(CPFormViewArrayDataItem, boolValue) == 532);

using CPFormViewArrayDataItems = CPArray_T<CPFormViewArrayDataItem>;

// A named snapshot of the saver's items; the saver owns the snapshot.
struct CPFormViewArrayDataArchive {
    unsigned char name[256];
    CPFormViewArrayDataItems* snapshot;
};
static_assert(sizeof(CPFormViewArrayDataArchive) == 264);

class CPFormViewArrayDataSaver : public CPFormViewDataSaver, public CPFormViewArrayDataItems {
public:
    explicit CPFormViewArrayDataSaver(CPPreferences* preferences);
    // Deletes every snapshot.
    ~CPFormViewArrayDataSaver() override;

    // An item of the key answers its field of that type, whatever the item's type; else the base.
    StringPtr GetString(ConstStringPtr key, StringPtr out, ConstStringPtr defaultValue) override;
    std::int32_t GetLong(ConstStringPtr key, std::int32_t defaultValue) override;
    double GetDouble(ConstStringPtr key, double defaultValue) override;
    bool GetBool(ConstStringPtr key, bool defaultValue) override;
    // The item of the key takes the value and its type (its other fields stay); a new item is
    // appended otherwise. The store sees nothing.
    void SetString(ConstStringPtr key, ConstStringPtr value) override;
    void SetLong(ConstStringPtr key, std::int32_t value) override;
    void SetDouble(ConstStringPtr key, double value) override;
    void SetBool(ConstStringPtr key, bool value) override;
    // Each item's value of its own type from the store, the current value as default.
    void Reload() override;
    // Each item's value of its own type to the store.
    void Commit() override;
    std::uint32_t CountArchives() override;
    void GetArchiveName(std::uint32_t index, StringPtr name) override;
    void RemoveArchive(std::uint32_t index) override;
    // An archive of that name gets the current items; else a new one is appended. Its index.
    std::uint32_t SaveArchive(ConstStringPtr name) override;
    void UpdateArchive(std::uint32_t index) override;
    void RestoreArchive(std::uint32_t index) override;
    // The stored archives replace the ones in memory; a value missing from the store adds none, a
    // damaged one or one of another element size comes back with an empty snapshot.
    void ReadArchives(ConstStringPtr key) override;
    // The count, then each archive that has a snapshot under its number; values stored beyond the
    // count by an earlier run stay.
    void WriteArchives(ConstStringPtr key) override;

    // 0 when no item has the key.
    std::uint32_t FindKey(ConstStringPtr key) const;

protected:
    CPFormViewArrayDataArchive GetArchive(std::uint32_t index) const;

    CPArray_T<CPFormViewArrayDataArchive> mArchives{5};

private:
    // False when no item has the key.
    bool ReadItem(ConstStringPtr key, CPFormViewArrayDataItem& item) const;
    void DeleteArchives();
    // Reads the item of the key (or makes a new one) for a setter, which writes it back.
    template <typename Change>
    void SetValue(ConstStringPtr key, std::uint32_t type, Change change);
};
