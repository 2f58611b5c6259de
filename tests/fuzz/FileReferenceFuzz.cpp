// The readers of stored file references and dictionary archives against arbitrary bytes: they
// may refuse them, never crash; what they accept is written back the same (an older reference in
// today's form, which reads back to what was read).

#include "platform/files/FileReference.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    platform::FileReferenceData reference;
    if (platform::DecodeFileReference(bytes, reference)) {
        const platform::ReferenceBytes written = platform::EncodeFileReference(reference);
        platform::FileReferenceData reread;
        if (!platform::DecodeFileReference(written, reread) || !(reread == reference))
            std::abort();
        // Today's form is written back byte for byte.
        if (size > 9 && data[9] == 2 && written != platform::ReferenceBytes(data, data + size))
            std::abort();
    }
    const platform::PlistValue dictionary = platform::UnarchiveTextDictionary(bytes);
    if (!dictionary.IsNull() &&
        !(platform::UnarchiveTextDictionary(platform::ArchiveTextDictionary(dictionary)) == dictionary))
        std::abort();
    return 0;
}
