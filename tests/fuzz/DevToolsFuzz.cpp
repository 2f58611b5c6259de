// The developer tools' readers of outside bytes: the bytes as a 'DITL' record, with its 'DLOG'
// and its controls cut from the same bytes, written as a dialog case into memory; and the same
// bytes as a source whose literals move into a string list. Nothing crashes or reads past them.

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "tools/devtools/CommandLinePrompts.h"
#include "tools/devtools/ConvertDialogResources.h"
#include "tools/devtools/ConvertStringListResource.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The unknown kinds' alerts and the traces go nowhere.
    static std::FILE* sink = std::fopen("/dev/null", "w");
    static CommandLinePrompts prompts({}, sink);

    const std::span<const std::uint8_t> bytes(data, size);
    const std::vector<std::uint8_t> dlog(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(size, 8)));
    const ControlLookup controls = [bytes](std::int16_t number) -> std::optional<std::vector<std::uint8_t>> {
        const std::size_t from = static_cast<std::uint16_t>(number) % (bytes.size() + 1);
        if (from == bytes.size())
            return std::nullopt;
        return std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end());
    };
    const unsigned char name[] = {6, 'D', 'i', 'a', 'l', 'o', 'g'};
    CPHandleStream out(true, true);
    try {
        WriteDialogCase(1, name, bytes, size % 2 == 0 ? &dlog : nullptr, controls, out);
    } catch (const CPException&) {
    }
    const StringListFiles files = ExtractStringList(bytes, "Fuzz");
    if (files.resourceDescription.empty() || files.header.empty())
        __builtin_trap();
    return 0;
}
