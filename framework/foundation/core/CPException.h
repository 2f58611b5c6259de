#pragma once
// The one exception class: a 16-bit code and a message. Code 0: already reported, stay silent;
// code 1: the message says it all; other codes: a framework or platform error code.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class CPException {
public:
    // A code is kept as a signed 16-bit value: codes given wider (platform results) keep their low
    // 16 bits, so 65535 reads back as -1.
    // Message: string list 258 entry 1.
    static CPException FromCode(std::int32_t code);
    static CPException FromCodeAndStringList(std::int32_t code, std::int16_t list, std::int16_t index);
    // Code 1.
    static CPException FromStringList(std::int16_t list, std::int16_t index);
    static CPException FromMessage(ConstStringPtr message);
    static CPException FromCodeAndMessage(std::int32_t code, ConstStringPtr message);

    std::int16_t GetCode() const { return mCode; }
    ConstStringPtr GetMessage() const { return mMessage; }

private:
    CPException(std::int16_t code, ConstStringPtr message);

    std::int16_t mCode;
    Str255 mMessage;
};

// A bare code: thrown as a plain signed 16-bit value (0 already reported, 1 the failing
// operation's own message). Catch sites catch `std::int16_t`.
[[noreturn]] inline void ThrowBareCode(std::int16_t code) {
    throw code;
}

// Codes the framework raises itself.
namespace cp_error {
constexpr std::int16_t kAlreadyReported = 0;
constexpr std::int16_t kMessageSaysAll = 1;
constexpr std::int16_t kBadIndex = 7;
constexpr std::int16_t kBadFlattenedSize = 8;
constexpr std::int16_t kUnresolvedFile = 11;
constexpr std::int16_t kNoParentFolder = 12;
}  // namespace cp_error

// The framework's error texts (string list 258).
namespace cp_error_text {
constexpr std::int16_t kList = 258;
constexpr std::int16_t kGeneral = 1;
constexpr std::int16_t kMemory = 2;
constexpr std::int16_t kFile = 3;
constexpr std::int16_t kResource = 4;
}  // namespace cp_error_text
