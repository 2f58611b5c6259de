// The account reader against arbitrary bytes as a closed account file's data part, beside an
// empty resource part: every operation and split line it finds is read with its names, and a
// part it cannot read is refused with its error.

#include "documents/account/QLRCompteReader.h"
#include "framework/foundation/core/CPException.h"
#include "tests/fuzz/FuzzAccount.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_account::AnswerEveryQuestion();
    static fuzz_account::ScratchAccount scratch;
    if (!scratch.Fill(data, size))
        return 0;
    CPFileSpec spec;
    if (!PathToFileSpec(scratch.File(), spec))
        return 0;
    try {
        QLR3CompteReader reader(spec);
        Operation operation;
        SousOperation split;
        Str255 names[6];
        std::uint32_t key = 0;
        for (bool more = reader.FirstOperationNamed(operation, names[0], names[1], names[2], names[3], names[4],
                                                    names[5], key);
             more;
             more = reader.NextOperationNamed(operation, names[0], names[1], names[2], names[3], names[4], names[5],
                                              key)) {
            std::uint32_t splitKey = 0;
            for (bool found = reader.FirstSousOperationOfNamed(operation, split, names[0], names[1], names[2],
                                                               splitKey);
                 found;
                 found = reader.NextSousOperationOfNamed(operation, split, names[0], names[1], names[2], splitKey)) {
            }
        }
        MontantSet amounts;
        reader.GetReport(amounts);
        reader.GetTotal(amounts);
        reader.GetDevise();
    } catch (const CPException&) {
    } catch (std::int16_t) {
    }
    return 0;
}
