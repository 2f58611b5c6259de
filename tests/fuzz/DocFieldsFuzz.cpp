// Field filling against arbitrary bytes: binary documents (both delimiter pairs, with and without
// Windows text), Word and Excel XML text and package text; every field has a value, questions
// are answered.

#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/docmaker/CPDocTemplate.h"
#include "tests/fuzz/FuzzAccount.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

bool Answer(ConstStringPtr name, StringPtr value, void*, int) {
    // A value longer than most fields, with the characters that need escaping.
    CopyPString(value, CPPString::FromCString("<&\"> \x8E\xDB valeur"), 255);
    return name[0] % 2 == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_account::AnswerEveryQuestion();
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::vector<std::uint8_t> block = bytes;
    ReplaceDelimitedVariables(block, true, Answer, nullptr, 0xAB, 0xBB);
    if (block.size() != bytes.size())
        std::abort();
    block = bytes;
    ReplaceDelimitedVariables(block, false, Answer, nullptr, 0xC7, 0xC8);
    if (block.size() != bytes.size())
        std::abort();
    FillXmlFields(bytes, Answer, nullptr);
    FillPackageFields(bytes, Answer, nullptr);
    return 0;
}
