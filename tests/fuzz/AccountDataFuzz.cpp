// The account's opening against arbitrary bytes as its data part, beside an empty resource part:
// a damaged part is refused with its error, and every operation and split line of a part that
// opens can be walked to and read. Every question is answered by its first button, and the
// password asked for is one that fits no account.

#include "documents/account/QLR3Compte.h"
#include "framework/foundation/core/CPException.h"
#include "tests/fuzz/FuzzAccount.h"

#include <cstdint>

namespace {

void WalkEverything(QLR3Compte& compte) {
    Operation operation;
    std::uint32_t position = 0;
    for (bool more = compte.FirstOperation(operation, position); more; more = compte.NextOperation(operation, position)) {
        Operation again;
        compte.GetOperation(position, again);
        SousOperation split;
        std::uint32_t splitPosition = 0;
        for (bool found = compte.FirstSousOperation(operation, split, splitPosition); found;
             found = compte.NextSousOperation(operation, split, splitPosition)) {
            SousOperation line;
            compte.GetSousOperation(splitPosition, line);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_account::AnswerEveryQuestion();
    static fuzz_account::ScratchAccount scratch;
    if (!scratch.Fill(data, size))
        return 0;
    CPFileSpec spec;
    if (!PathToFileSpec(scratch.File(), spec))
        return 0;
    try {
        // Without a container or a group; the VAT amounts are fixed and counted.
        QLR3Compte compte(nullptr, nullptr, spec, true, false, false, 0, true, false);
        compte.Open(false, true, true);
        WalkEverything(compte);
    } catch (const CPException&) {
    } catch (std::int16_t) {
    }
    return 0;
}
