/*
 * Builds exceptions from a code and a message, the message being given directly or looked up in a
 * string list. The factories narrow wide codes through Code16 and end in the one private
 * constructor, which copies the text into the object.
 */
#include "framework/foundation/core/CPException.h"

#include "framework/foundation/text/StringLists.h"

#include <cstring>

namespace {

// Keeps the low 16 bits and reads them as signed: 131070 is 0x1FFFE, which leaves 0xFFFE, or -2.
std::int16_t Code16(std::int32_t code) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(code & 0xFFFF));
}

}  // namespace

// Byte 0 of a Pascal string is its length, so a three-character message copies four bytes. A null
// message leaves an empty one.
CPException::CPException(std::int16_t code, ConstStringPtr message) : mCode(code), mMessage{0} {
    if (message != nullptr)
        std::memcpy(mMessage, message, static_cast<std::size_t>(message[0]) + 1);
}

CPException CPException::FromCode(std::int32_t code) {
    return FromCodeAndStringList(code, cp_error_text::kList, cp_error_text::kGeneral);
}

CPException CPException::FromCodeAndStringList(std::int32_t code, std::int16_t list, std::int16_t index) {
    Str255 text;
    // Going through the unsigned 16-bit type prevents sign extension: -1 becomes 65535, not
    // 4294967295.
    GetListString(list, static_cast<std::uint32_t>(static_cast<std::uint16_t>(index)), text);
    return CPException(Code16(code), text);
}

CPException CPException::FromStringList(std::int16_t list, std::int16_t index) {
    return FromCodeAndStringList(cp_error::kMessageSaysAll, list, index);
}

CPException CPException::FromMessage(ConstStringPtr message) {
    return CPException(cp_error::kMessageSaysAll, message);
}

CPException CPException::FromCodeAndMessage(std::int32_t code, ConstStringPtr message) {
    return CPException(Code16(code), message);
}
