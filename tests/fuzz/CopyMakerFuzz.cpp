// The copy maker against arbitrary bytes as an account's data part: an account that opens is
// written into a new file, with a history date taken from the bytes, and every operation and split
// line it holds goes through the copy's walk. Every question is answered by its first button.

#include "documents/account/QLR3Compte.h"
#include "framework/foundation/core/CPException.h"
#include "platform/time/Clock.h"
#include "tests/fuzz/FuzzAccount.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_account::AnswerEveryQuestion();
    platform::SetClockOverride(fuzz_account::kNow1970);
    static fuzz_account::ScratchAccount scratch;
    if (!scratch.Fill(data, size))
        return 0;
    CPFileSpec spec;
    CPFileSpec copy;
    if (!PathToFileSpec(scratch.File(), spec) || !PathToFileSpec(scratch.File() + " copie.cpt", copy))
        return 0;
    // The block's reserved date bytes choose the history date.
    CPDate historyDate = 0;
    for (std::size_t i = 370; i < 374 && i < size; ++i)
        historyDate = (historyDate << 8) | data[i];
    try {
        QLR3Compte compte(nullptr, nullptr, spec);
        compte.Open(false, true, true);
        compte.CopyToFile(copy, nullptr, 0, historyDate);
    } catch (const CPException&) {
    } catch (std::int16_t) {
    }
    DeleteFileSpec(copy);
    return 0;
}
