// The XML reader against arbitrary bytes: it may refuse them, never crash; and whatever it
// reads, the writer gives back as a document that reads again.

#include "platform/xml/XmlText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::XmlNode document;
    if (!platform::ParseXml(reinterpret_cast<const char*>(data), size, document))
        return 0;
    const std::string written = platform::SerializeXml(document);
    platform::XmlNode again;
    if (!platform::ParseXml(written.data(), written.size(), again))
        std::abort();
    return 0;
}
