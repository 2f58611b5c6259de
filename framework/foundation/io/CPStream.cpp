/*
 * Builds typed reads and writes and a delimited-field parser on the virtual primitives of a
 * stream. Fixed-size values go through WriteValue and ReadValue in memory order, and WriteLong and
 * ReadLong swap them when the encoding asks. Pascal strings and sized handles carry their length
 * first, and their readers check it against GetRemaining before taking the bytes.
 * ReadDelimitedField takes one field and moves past the delimiter it finds, so repeated calls walk
 * through a record.
 */
#include "framework/foundation/io/CPStream.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/core/CPPersistent.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/text/CPPString.h"
#include "platform/text/TextServices.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kLF = 10;
constexpr std::uint8_t kCR = 13;
constexpr std::uint8_t kQuote = '"';
constexpr std::uint32_t kMaxField = 255;

// A count or length read from the stream that the remaining bytes cannot hold.
[[noreturn]] void ThrowBadLength() {
    throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kGeneral);
}

template <typename T>
void WriteValue(CPStream& stream, T value) {
    stream.WriteData(&value, sizeof value);
}

template <typename T>
T ReadValue(CPStream& stream) {
    // Zeroed first, so that a read cut short by the end of a memory stream leaves the missing
    // bytes 0 instead of undefined.
    T value{};
    stream.ReadData(&value, sizeof value);
    return value;
}

}  // namespace

std::uint32_t CPStream::GetRemaining() {
    const std::uint32_t size = GetSize();
    const std::uint32_t position = GetPosition();
    // A position beyond the end gives 0; a wrapped difference would let bad lengths through the
    // checks below.
    return position < size ? size - position : 0;
}

void CPStream::WriteData(const void* buffer, std::uint32_t length) {
    // The length is a local copy, so the count moved does not reach the caller; Write itself gives
    // it.
    Write(buffer, length);
}

std::uint32_t CPStream::ReadData(void* buffer, std::uint32_t length) {
    Read(buffer, length);
    return length;
}

void CPStream::PeekData(void* buffer, std::uint32_t length) {
    const std::uint32_t position = GetPosition();
    Read(buffer, length);
    // Returning to the saved position also undoes a read that was cut short.
    SetPosition(static_cast<std::int32_t>(position), kFromStart);
}

void CPStream::WriteByte(std::uint8_t value) {
    WriteValue(*this, value);
}

void CPStream::WriteChar(char value) {
    WriteValue(*this, value);
}

std::uint8_t CPStream::ReadByte() {
    return ReadValue<std::uint8_t>(*this);
}

char CPStream::ReadChar() {
    return ReadValue<char>(*this);
}

bool CPStream::ReadBoolean() {
    return ReadByte() != 0;
}

void CPStream::WriteShortRaw(std::int16_t value) {
    WriteValue(*this, value);
}

std::int16_t CPStream::ReadShortRaw() {
    return ReadValue<std::int16_t>(*this);
}

void CPStream::WriteLongRaw(std::int32_t value) {
    WriteValue(*this, value);
}

void CPStream::WriteFourBytes(std::uint32_t value) {
    WriteValue(*this, value);
}

std::int32_t CPStream::ReadLongRaw() {
    return ReadValue<std::int32_t>(*this);
}

std::uint32_t CPStream::ReadFourBytes() {
    return ReadValue<std::uint32_t>(*this);
}

void CPStream::WriteDouble(double value) {
    WriteValue(*this, value);
}

double CPStream::ReadDouble() {
    return ReadValue<double>(*this);
}

void CPStream::WriteLong(std::int32_t value, const CPDataEncoding& encoding) {
    // Swapped as unsigned bits: 1 is written as 0x01000000 when the encoding swaps.
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    if (CPDataEncoding::SwapsIntegers(encoding))
        bits = SwapInt32(bits);
    WriteValue(*this, bits);
}

std::int32_t CPStream::ReadLong(const CPDataEncoding& encoding) {
    std::uint32_t bits = ReadValue<std::uint32_t>(*this);
    if (CPDataEncoding::SwapsIntegers(encoding))
        bits = SwapInt32(bits);
    return static_cast<std::int32_t>(bits);
}

void CPStream::WritePString(ConstStringPtr s) {
    // The length byte is counted too, so a string of 3 characters takes 4 bytes.
    WriteData(s, static_cast<std::uint32_t>(s[0]) + 1);
}

void CPStream::ReadPString(StringPtr s) {
    const std::uint8_t length = ReadByte();
    // Emptied before the check, so that a throw leaves a valid string. The caller must provide 256
    // bytes, since the length can be 255.
    s[0] = 0;
    if (length > GetRemaining())
        ThrowBadLength();
    s[0] = static_cast<unsigned char>(ReadData(s + 1, length));
}

void CPStream::WritePlatformString(std::string_view utf8) {
    Str255 s;
    platform::Utf8ToPString(utf8.data(), utf8.size(), s);
    WritePString(s);
}

void CPStream::WriteHandleContent(Handle handle) {
    if (handle != nullptr && handle->size > 0)
        WriteData(platform::HandleData(handle), handle->size);
}

void CPStream::WriteHandle(const CPStackHandle& owner) {
    WriteHandleContent(owner.GetHandle());
}

void CPStream::WriteSizedHandle(Handle handle, const CPDataEncoding& encoding) {
    WriteLong(static_cast<std::int32_t>(CPGetHandleSize(handle)), encoding);
    WriteHandleContent(handle);
}

void CPStream::ReadSizedHandle(Handle& handle, const CPDataEncoding& encoding) {
    // Read as unsigned, so a stored -1 becomes 4294967295 and fails the check below instead of
    // passing as a small number.
    const auto length = static_cast<std::uint32_t>(ReadLong(encoding));
    if (length > GetRemaining())
        ThrowBadLength();
    if (handle == nullptr)
        handle = NewHandleChecked(length);
    else
        SetHandleSizeChecked(handle, length);
    ReadData(platform::HandleData(handle), length);
}

Handle CPStream::ReadToHandle() {
    // The size is that of the whole stream, whatever the position: from position 4 of 10, 6 bytes
    // are filled and the last 4 stay cleared.
    const std::uint32_t size = GetSize();
    CPStackHandle owner = CPStackHandle::FromSize(size);
    ReadData(platform::HandleData(owner.GetHandle()), size);
    return owner.Release();
}

void CPStream::WriteObject(CPPersistent& object, const CPDataEncoding& encoding) {
    object.Write(*this, encoding);
}

void CPStream::ReadObject(CPPersistent& object, const CPDataEncoding& encoding) {
    object.Read(*this, encoding);
}

void CPStream::ReadDelimitedField(StringPtr field, std::uint8_t& delimiter, bool& atEnd, std::int16_t mode,
                                  std::uint8_t separator) {
    field[0] = 0;
    delimiter = 0;
    atEnd = false;
    const std::uint32_t start = GetPosition();
    const std::uint32_t size = GetSize();
    if (start >= size) {
        atEnd = true;
        return;
    }
    std::uint8_t chunk[kMaxField];
    // One chunk is read ahead, as long as the longest field; the position is put right once the
    // delimiter is known.
    std::uint32_t chunkLength = std::min(kMaxField, size - start);
    Read(chunk, chunkLength);
    if (mode != kTabSeparated && mode != kCommaSeparated)
        return;
    // Separator 0 asks for the default of the mode: tab or semicolon.
    if (separator == 0)
        separator = mode == kTabSeparated ? kTab : static_cast<std::uint8_t>(';');

    int length = 0;
    const auto append = [&](std::uint8_t c) {
        if (length < static_cast<int>(kMaxField))
            field[++length] = c;
    };
    const auto isDelimiter = [&](std::uint8_t c) { return c == separator || c == kCR || c == kLF; };

    std::uint32_t i = 0;
    // Only a quote as the very first byte opens a quoted field, and only in comma mode; in tab
    // mode quotes are plain text.
    bool quoted = mode == kCommaSeparated && chunkLength > 0 && chunk[0] == kQuote;
    if (quoted)
        i = 1;
    bool found = false;
    for (; i < chunkLength; ++i) {
        const std::uint8_t c = chunk[i];
        if (quoted) {
            // Between quotes, separators and line ends are text, and a doubled quote gives one:
            // "a""b" reads as a"b. The i++ steps over the first of the pair and the loop over the
            // second.
            if (c != kQuote)
                append(c);
            else if (i + 1 < chunkLength && chunk[i + 1] == kQuote)
                append(chunk[i++]);
            else
                quoted = false;
            continue;
        }
        if (isDelimiter(c)) {
            found = true;
            break;
        }
        // A quote outside a quoted part is dropped, so ab"c reads as abc.
        if (mode == kCommaSeparated && c == kQuote)
            continue;
        append(c);
    }
    field[0] = static_cast<unsigned char>(length);

    if (found) {
        delimiter = chunk[i];
        // Bytes read beyond the delimiter are given back: from start 10 with the delimiter at i =
        // 3, the next field begins at 14.
        SetPosition(static_cast<std::int32_t>(start + i + 1), kFromStart);
        atEnd = start + i + 1 >= size;
    } else if (chunkLength == kMaxField) {
        // An over-long field: skip the rest up to the next delimiter, quoting no longer counts.
        for (;;) {
            // This test ends the loop when no delimiter follows: at the end of a memory stream
            // ReadByte gives 0, which is never a delimiter, as the separator is not 0 by now.
            if (GetPosition() >= size) {
                atEnd = true;
                break;
            }
            const std::uint8_t c = ReadByte();
            if (isDelimiter(c)) {
                delimiter = c;
                atEnd = GetPosition() >= size;
                break;
            }
        }
    }

    // CR LF counts as one line end; left in place, the LF would read as an extra empty field. For
    // ab CR LF, atEnd is false after the CR and becomes true after the LF. Any other byte is put
    // back.
    if (delimiter == kCR && GetPosition() < size) {
        if (ReadByte() == kLF)
            atEnd = GetPosition() >= size;
        else
            SetPosition(-1, kFromMark);
    }
}

void CPStream::ReadDelimitedFieldInto(CPPString& field, std::uint8_t& delimiter, bool& atEnd, std::int16_t mode,
                                      std::uint8_t separator) {
    // Parsed into a local Str255, which holds the longest field, then assigned in one step.
    Str255 text;
    ReadDelimitedField(text, delimiter, atEnd, mode, separator);
    field.Assign(text);
}
