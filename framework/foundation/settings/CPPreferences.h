#pragma once
// The application's typed preferences, each under a text key in the application's preference
// domain. Every write is on disk when the call returns, and the call tells whether it got there.
// Getters first give the out value the caller's default; no operation throws.

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CPTypes.h"
#include "platform/data/PlistValue.h"
#include "platform/memory/Handles.h"

#include <cstdint>

class CPPreferences {
public:
    // The name is kept; every object works on the application's one domain whatever its name.
    explicit CPPreferences(ConstStringPtr name);
    virtual ~CPPreferences();

    virtual bool HasKey(ConstStringPtr key) const;
    virtual bool RemoveKey(ConstStringPtr key);

    virtual bool SetBoolean(ConstStringPtr key, bool value);
    // The value is read as a 32-bit integer: out is whether it is above 0.
    virtual bool GetBoolean(ConstStringPtr key, bool defaultValue, bool& value) const;
    virtual bool SetLong(ConstStringPtr key, std::int32_t value);
    // The numeric getters return false on a number that does not convert exactly, and then leave
    // the converted number in out: a real truncated toward zero, saturated to the type's range.
    virtual bool GetLong(ConstStringPtr key, std::int32_t defaultValue, std::int32_t& value) const;
    virtual bool SetShort(ConstStringPtr key, std::int16_t value);
    virtual bool GetShort(ConstStringPtr key, std::int16_t defaultValue, std::int16_t& value) const;
    // Kept with single precision: 1.1 reads back as 1.100000023841858.
    virtual bool SetFloat(ConstStringPtr key, double value);
    virtual bool GetFloat(ConstStringPtr key, double& value, double defaultValue) const;
    // Kept with double precision: what GetFloat reads back is the value given.
    virtual bool SetDouble(ConstStringPtr key, double value);

    virtual bool SetString(ConstStringPtr key, ConstStringPtr value);
    // At most 254 characters; a text with a character Mac Roman lacks fails.
    virtual bool GetString(ConstStringPtr key, ConstStringPtr defaultValue, StringPtr value) const;

    // Kept as midnight GMT of the date's day; read back as noon (local) of that day.
    virtual bool SetDate(ConstStringPtr key, CPDate date);
    virtual bool GetDate(ConstStringPtr key, CPDate defaultValue, CPDate& value) const;

    // Kept as a file URL. The getter sets location whenever a location is stored, and is true only
    // when an existing file (not a folder) lies there.
    virtual bool SetFileSpec(ConstStringPtr key, const CPFileSpec& spec);
    virtual bool GetFileSpec(ConstStringPtr key, CPFileSpec& spec) const;

    // Copies at most `capacity` bytes and sets length (when given) to their count.
    virtual bool SetData(ConstStringPtr key, const void* bytes, std::uint32_t length);
    virtual bool GetData(ConstStringPtr key, void* buffer, std::uint32_t capacity, std::uint32_t* length) const;
    // A null handle stores nothing. The getter's new handle is the caller's; null when there is
    // no data value (or no memory for it).
    virtual bool SetHandle(ConstStringPtr key, Handle handle);
    virtual Handle GetHandle(ConstStringPtr key) const;

    // A null object removes the key; the getter gives null when there is none.
    virtual bool SetObject(ConstStringPtr key, const platform::PlistValue& object);
    virtual platform::PlistValue GetObject(ConstStringPtr key) const;

    // The bytes the store takes on the disk: no stored value, nor any number of them, is larger.
    virtual std::uint64_t GetStoredSize() const;

protected:
    CPPString mName;
};
