// The list header's stored form against arbitrary bytes: the first byte chooses the storage's
// encoding, the rest is the stored header. A refused header throws and keeps the columns it had;
// one that reads is written again and reads back the same columns.

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/lists/CPListHeader.h"

#include <cstdint>
#include <cstring>

namespace {

class Header : public CPListHeader {
public:
    CPListView* GetListView() override { return nullptr; }
};

// Titles are compared only when no character set is crossed: not every character has its
// counterpart in the other set, so a title may come back changed.
bool SameColumns(Header& a, Header& b, bool titles) {
    if (a.CountColumns() != b.CountColumns())
        return false;
    for (std::int16_t i = 1; i <= a.CountColumns(); ++i) {
        CPListHeaderItem x;
        CPListHeaderItem y;
        a.GetColumn(i, x);
        b.GetColumn(i, y);
        if (!titles) {
            std::memset(x.title, 0, sizeof x.title);
            std::memset(y.title, 0, sizeof y.title);
        }
        if (std::memcmp(&x, &y, sizeof x) != 0)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const CPDataEncoding encodings[] = {CPDataEncoding::Native(), CPDataEncoding::BigEndian(),
                                        CPDataEncoding::Windows()};
    const CPDataEncoding encoding = encodings[data[0] % 3];

    Header header;
    header.AddColumn(1, true, 80, 20, 200, reinterpret_cast<ConstStringPtr>("\x04" "Date"), 0);
    CPPtrStream bytes(static_cast<const void*>(data + 1), static_cast<std::uint32_t>(size - 1));
    try {
        header.Read(bytes, encoding);
    } catch (std::int16_t) {
        if (header.CountColumns() != 1)
            __builtin_trap();
        return 0;
    } catch (const CPException&) {
        if (header.CountColumns() != 1)
            __builtin_trap();
        return 0;
    }

    CPHandleStream written(true, true);
    header.Write(written, encoding);
    written.SetPosition(0, CPStream::kFromStart);
    Header again;
    again.Read(written, encoding);
    if (!SameColumns(header, again, encoding.charset == CPDataEncoding::Native().charset))
        __builtin_trap();
    return 0;
}
