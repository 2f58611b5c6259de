// The downloaded-lines store against arbitrary bytes: read, every kept line flagged, rewritten and
// read again. Nothing crashes, and the second reading gives back the lines the first kept, with
// their kinds, dates and marks.

#include "app/exchange/bankimport/QLRInternetData.h"
#include "framework/foundation/io/CPMemoryStream.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<QLRInternetDataItem> ReadAll(const std::vector<std::uint8_t>& bytes) {
    std::vector<QLRInternetDataItem> items;
    CPPtrStream stream(static_cast<const void*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
    QLRInternetStoreReading reading;
    // A fixed day, the same for both readings, so their results can differ only through the bytes.
    reading.today = 0xE2900000;
    reading.line = [&](const QLRInternetDataItem& item) { items.push_back(item); };
    ReadInternetStore(stream, reading);
    return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::vector<QLRInternetDataItem> first = ReadAll(bytes);
    // Items are changed in place, because the rewrite below looks them up in this same vector.
    for (QLRInternetDataItem& item : first) {
        item.noReconcile = 1;
        if (item.IsCardLine()) {
            item.markedAdded = 1;
            item.dated = 1;
        }
    }
    std::vector<std::uint8_t> copy;
    CPPtrStream store(static_cast<const void*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
    // Finds the line read at a given position of the old store, or null when none was kept from
    // there. The pointers stay valid because the vector no longer grows.
    const auto held = [&](std::uint32_t position) -> const QLRInternetDataItem* {
        for (const QLRInternetDataItem& item : first)
            if (item.filePosition == position)
                return &item;
        return nullptr;
    };
    if (!RewriteInternetStore(store, held, 2, copy))
        return 0;
    // Lines already done are left out of the comparison; the others keep their order, since they
    // are matched by index.
    std::vector<QLRInternetDataItem> kept;
    for (const QLRInternetDataItem& item : first)
        if (!item.done)
            kept.push_back(item);
    const std::vector<QLRInternetDataItem> second = ReadAll(copy);
    // Extra lines are accepted, but only after the kept ones: with 3 lines read and 1 done, the
    // second reading must begin with the other 2.
    if (second.size() < kept.size())
        std::abort();
    for (std::size_t index = 0; index < kept.size(); ++index) {
        const QLRInternetDataItem& was = kept[index];
        const QLRInternetDataItem& now = second[index];
        if (std::memcmp(was.kind, now.kind, 4) != 0 || was.date != now.date)
            std::abort();
        // Marks and labels are whole only while the label leaves room for them.
        if (was.libelle[0] < 120 && (now.noReconcile != 1 || std::memcmp(was.libelle, now.libelle, was.libelle[0] + 1u) != 0))
            std::abort();
        // Only card lines were given this mark above, so only they are checked for it.
        if (was.libelle[0] < 120 && was.IsCardLine() && now.markedAdded != 1)
            std::abort();
        // Amounts may shift by rounding: 12.344 may come back as 12.34, but 12.35 may not.
        // Infinite, NaN and very large amounts aren't compared.
        if (std::isfinite(was.amount) && std::fabs(was.amount) < 1e12 && std::fabs(was.amount - now.amount) > 0.006)
            std::abort();
    }
    return 0;
}
