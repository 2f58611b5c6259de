// The property-list reader against arbitrary bytes: it may refuse them, never crash; and whatever
// it reads, the writer writes, and what is written reads back to the same text.

#include "platform/data/PlistXml.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::PlistValue value;
    if (!platform::ParsePlistXml(reinterpret_cast<const char*>(data), size, value))
        return 0;
    std::string written;
    if (!platform::SerializePlistXml(value, written))
        std::abort();
    // Texts rather than values: a NaN equals nothing.
    platform::PlistValue again;
    std::string rewritten;
    if (!platform::ParsePlistXml(written.data(), written.size(), again) ||
        !platform::SerializePlistXml(again, rewritten) || rewritten != written)
        std::abort();
    return 0;
}
