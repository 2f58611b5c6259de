// The tab and CSV import of a set against arbitrary text: the first byte chooses the layout and
// the import's options, the rest is the text. Lines may be refused (the headless prompts answer),
// never crash the import nor reach outside a buffer; the set exports afterwards.

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/storage/describe/CPImExStructure.h"
#include "tests/fuzz/FuzzRecords.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_records::PinFrenchUserInParis();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t options = data[0];
    const bool titleLine = (options & 0x08) != 0;
    const bool replace = (options & 0x10) != 0;
    const bool ask = (options & 0x20) != 0;
    const bool byPosition = (options & 0x40) != 0;

    fuzz_records::Fiches fiches(byPosition);
    CPImExStructure columns(&fiches.structure, titleLine);
    CPPtrStream bytes(static_cast<const void*>(data + 1), static_cast<std::uint32_t>(size - 1));
    std::unique_ptr<CPFormattedStream> text;
    switch (options & 0x03) {
    case 0:
    case 1:
        text = std::make_unique<CPTabCrStream>(bytes, (options & 0x03) == 0);
        break;
    default:
        text = std::make_unique<CPCSVStream>(bytes, (options & 0x03) == 2 ? ',' : ';', (options & 0x04) != 0);
        break;
    }
    try {
        fiches.set.ImportFromStream(*text, fiches.structure, columns, replace, ask);
    } catch (std::int16_t) {
    } catch (const CPException&) {
    }

    CPHandleStream out(true, true);
    CPTabCrStream written(out, false);
    fiches.set.ExportAll(written, fiches.structure, columns);
    return 0;
}
