// Arbitrary bytes as a display tree's record 10039, in both byte orders: the reader takes what the
// record holds, never reading past it, and what it took is written again and read back the same.

#include "app/shell/mainwindow/QLRMainWindowDocumentItem.h"
#include "framework/foundation/io/CPDataEncoding.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Run(const std::uint8_t* data, std::size_t size, const CPDataEncoding& encoding) {
    // A copy of exactly the record's length, so that a read past it shows.
    const std::vector<std::uint8_t> bytes(data, data + size);
    CPHierViewItemStates states;
    if (!QLRMainWindowDocumentItem::DecodeTreeStates(bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                                                     encoding, states))
        return;
    std::vector<std::uint8_t> again(2 + 16 * std::size_t{states.GetCount()}, 0);
    const bool big = CPDataEncoding::SwapsIntegers(encoding);
    const auto put = [big](std::uint8_t* at, std::uint32_t value, int length) {
        for (int i = 0; i < length; ++i)
            at[big ? i : length - 1 - i] = static_cast<std::uint8_t>(value >> (8 * (length - 1 - i)));
    };
    put(again.data(), states.GetCount(), 2);
    for (std::uint32_t i = 1; i <= states.GetCount(); ++i) {
        CPHierViewItemState state;
        states.GetItem(i, state);
        std::uint8_t* element = again.data() + 2 + 16 * (i - 1);
        put(element, static_cast<std::uint32_t>(state.id), 4);
        element[8] = static_cast<std::uint8_t>(state.expanded);
    }
    CPHierViewItemStates read;
    if (!QLRMainWindowDocumentItem::DecodeTreeStates(again.data(), static_cast<std::uint32_t>(again.size()), encoding,
                                                     read) ||
        read.GetCount() != states.GetCount())
        std::abort();
    for (std::uint32_t i = 1; i <= states.GetCount(); ++i) {
        CPHierViewItemState a;
        CPHierViewItemState b;
        states.GetItem(i, a);
        read.GetItem(i, b);
        if (a.id != b.id || a.expanded != b.expanded)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16)
        return 0;
    Run(data, size, CPDataEncoding::BigEndian());
    Run(data, size, CPDataEncoding::Native());
    return 0;
}
