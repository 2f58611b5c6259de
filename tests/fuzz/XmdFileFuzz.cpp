// The tagged-text reader against arbitrary bytes: it may refuse a file, and a field may refuse a
// text (its bare code), but it never crashes nor reads or writes past a buffer; whatever it
// stored, the writer writes.

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/storage/interchange/CPXMDFile.h"
#include "tests/fuzz/FuzzRecords.h"

#include <cstdint>
#include <cstring>

namespace {

void ReadFile(CPStream& stream, fuzz_records::Fiches& fiches) {
    Str255 creator, contentType = {0}, contentVersion = {0};
    std::int16_t charset = 0;
    CPDate date = 0;
    bool atEnd = false;
    if (!ReadXmdHeader(stream, creator, contentType, contentVersion, charset, date)) {
        // A data block alone, into a record in memory.
        stream.SetPosition(0, CPStream::kFromStart);
        testing_describe::Fiche record = testing_describe::FilledFiche();
        testing_describe::FicheStructure plain;
        ReadXmdData(stream, &record, plain, kXmdMac, atEnd);
        return;
    }
    while (!atEnd) {
        Str255 tag, value;
        bool tagOnly = false;
        bool closing = false;
        if (ReadXmdLine(stream, charset, tag, tagOnly, closing, value, atEnd) && tagOnly && !closing &&
            tag[0] == 4 && std::memcmp(tag + 1, "FICH", 4) == 0)
            ReadXmdResourceSet(stream, fiches.structure, charset, atEnd);
    }
    ReadXmdEnd(stream, charset);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_records::PinFrenchUserInParis();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_records::Fiches fiches;
    CPPtrStream stream(static_cast<const void*>(data), static_cast<std::uint32_t>(size));
    try {
        ReadFile(stream, fiches);
    } catch (std::int16_t) {
        // A field refused its text.
    } catch (const CPException&) {
    }
    CPHandleStream out(true, true);
    std::int16_t level = 1;
    WriteXmdResourceSet(out, level, fuzz_records::kFicheType, fiches.structure, kXmdWindows, false);
    return 0;
}
