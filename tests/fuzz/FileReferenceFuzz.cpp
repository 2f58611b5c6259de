// The readers of stored file references and dictionary archives against arbitrary bytes: they
// may refuse them, never crash; what they accept is written back the same.

#include "platform/files/FileReference.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    platform::FileReferenceData reference;
    if (platform::DecodeFileReference(bytes, reference) &&
        platform::EncodeFileReference(reference) != platform::ReferenceBytes(data, data + size))
        std::abort();
    const platform::PlistValue dictionary = platform::UnarchiveTextDictionary(bytes);
    if (!dictionary.IsNull() &&
        !(platform::UnarchiveTextDictionary(platform::ArchiveTextDictionary(dictionary)) == dictionary))
        std::abort();
    return 0;
}
