#pragma once
// Positioned byte streams: six primitives, and the typed reads and writes built on them.

#include "framework/foundation/text/CPTypes.h"
#include "platform/memory/Handles.h"

#include <cstdint>
#include <string_view>

struct CPDataEncoding;
class CPPersistent;
class CPPString;
class CPStackHandle;

class CPStream {
public:
    // SetPosition modes.
    static constexpr std::int16_t kFromStart = 1;
    static constexpr std::int16_t kFromEnd = 2;
    static constexpr std::int16_t kFromMark = 3;

    // ReadDelimitedField modes.
    static constexpr std::int16_t kTabSeparated = 1;
    static constexpr std::int16_t kCommaSeparated = 2;

    virtual ~CPStream() = default;

    virtual void SetPosition(std::int32_t offset, std::int16_t mode) = 0;
    virtual std::uint32_t GetPosition() = 0;
    virtual void SetSize(std::uint32_t size) = 0;
    virtual std::uint32_t GetSize() = 0;
    // Write and read at the position and advance it; the length becomes the count moved.
    virtual void Write(const void* buffer, std::uint32_t& length) = 0;
    virtual void Read(void* buffer, std::uint32_t& length) = 0;

    // The bytes between the position and the end.
    std::uint32_t GetRemaining();
    // The bytes from the position on that the stream already holds in memory, for a reader that
    // looks at them in place and then moves the position past what it took; empty when the
    // stream holds none (it must then be read).
    virtual std::string_view HeldAhead() { return {}; }

    void WriteData(const void* buffer, std::uint32_t length);
    // Returns the count read (fewer at the end of the stream).
    std::uint32_t ReadData(void* buffer, std::uint32_t length);
    void PeekData(void* buffer, std::uint32_t length);

    void WriteByte(std::uint8_t value);
    void WriteChar(char value);
    std::uint8_t ReadByte();
    char ReadChar();
    bool ReadBoolean();

    // Raw: in the machine's order.
    void WriteShortRaw(std::int16_t value);
    std::int16_t ReadShortRaw();
    void WriteLongRaw(std::int32_t value);
    void WriteFourBytes(std::uint32_t value);
    std::int32_t ReadLongRaw();
    std::uint32_t ReadFourBytes();
    void WriteDouble(double value);
    double ReadDouble();

    // Swapped when the encoding says so.
    void WriteLong(std::int32_t value, const CPDataEncoding& encoding);
    std::int32_t ReadLong(const CPDataEncoding& encoding);

    // Length byte, then the characters. Reading a length beyond the stream's end throws.
    void WritePString(ConstStringPtr s);
    void ReadPString(StringPtr s);
    // UTF-8 text, written as a Pascal string (Mac Roman, at most 254 characters).
    void WritePlatformString(std::string_view utf8);

    void WriteHandleContent(Handle handle);
    void WriteHandle(const CPStackHandle& owner);
    // u32 length (swapped as the encoding says) then the bytes; null is written as length 0.
    void WriteSizedHandle(Handle handle, const CPDataEncoding& encoding);
    // Resizes the handle (or allocates one when null) to the stored length and fills it. A length
    // beyond the bytes that remain throws before anything is allocated.
    void ReadSizedHandle(Handle& handle, const CPDataEncoding& encoding);
    // A new cleared handle of the stream's size, filled from the position.
    Handle ReadToHandle();

    void WriteObject(CPPersistent& object, const CPDataEncoding& encoding);
    void ReadObject(CPPersistent& object, const CPDataEncoding& encoding);

    // One text field of at most 255 characters (see the formatted streams).
    void ReadDelimitedField(StringPtr field, std::uint8_t& delimiter, bool& atEnd, std::int16_t mode,
                            std::uint8_t separator);
    void ReadDelimitedFieldInto(CPPString& field, std::uint8_t& delimiter, bool& atEnd, std::int16_t mode,
                                std::uint8_t separator);
};
