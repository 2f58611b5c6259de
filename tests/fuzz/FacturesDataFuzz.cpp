// The invoice list's rows in the group totals' stream form, against arbitrary bytes: the first
// byte chooses the encoding, the rest is the stream. A refused stream throws and leaves the rows
// it was given; one that reads is written again and reads back the same rows.

#include "documents/group/QLRUserTotaux.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPMemoryStream.h"

#include <cstdint>
#include <cstring>

namespace {

QLRFacturesDataArray NewRows() {
    return QLRFacturesDataArray(&FacturesDataItem::ConvertToStorage, &FacturesDataItem::ConvertFromStorage);
}

bool SameRows(const QLRFacturesDataArray& a, const QLRFacturesDataArray& b) {
    if (a.GetCount() != b.GetCount())
        return false;
    for (std::uint32_t n = 1; n <= a.GetCount(); ++n) {
        FacturesDataItem x;
        FacturesDataItem y;
        a.GetItem(n, x);
        b.GetItem(n, y);
        if (std::memcmp(&x, &y, sizeof x) != 0)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const CPDataEncoding encodings[] = {CPDataEncoding::Native(), CPDataEncoding::BigEndian()};
    const CPDataEncoding encoding = encodings[data[0] % 2];

    QLRFacturesDataArray rows = NewRows();
    FacturesDataItem kept;
    kept.type = FacturesDataItem::kDocument;
    kept.id = 7;
    rows.AddItem(kept);
    CPPtrStream bytes(static_cast<const void*>(data + 1), static_cast<std::uint32_t>(size - 1));
    try {
        ReadFacturesDataStream(bytes, encoding, rows);
    } catch (std::int16_t) {
        if (rows.GetCount() != 1)
            __builtin_trap();
        return 0;
    } catch (const CPException&) {
        if (rows.GetCount() != 1)
            __builtin_trap();
        return 0;
    }

    CPHandleStream written(true, true);
    WriteFacturesDataStream(written, encoding, rows);
    written.SetPosition(0, CPStream::kFromStart);
    QLRFacturesDataArray again = NewRows();
    ReadFacturesDataStream(written, encoding, again);
    if (!SameRows(rows, again))
        __builtin_trap();
    return 0;
}
