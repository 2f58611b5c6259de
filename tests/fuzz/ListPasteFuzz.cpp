// Arbitrary bytes as the clipboard's text pasted into a small real account, the question answered
// "OK": each line is added as an operation or refused with its message, and the paste is undone
// so that the account stays small. Nothing may crash.

#include "app/account/actions/QLRCompteClipboardActions.h"
#include "documents/account/QLR3Compte.h"
#include "framework/foundation/core/CPException.h"
#include "platform/time/Clock.h"
#include "tests/fuzz/FuzzOpenAccount.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The account, opened once for the run: no operation, its lists empty.
QLR3Compte* PasteAccount() {
    static fuzz_account::ScratchAccount scratch;
    static std::unique_ptr<QLR3Compte> compte = fuzz_account::OpenScratchAccount(scratch, fuzz_account::InfoBlock());
    return compte.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_account::AnswerEveryQuestion();
    platform::SetClockOverride(fuzz_account::kNow1970);
    QLR3Compte* compte = PasteAccount();
    if (compte == nullptr)
        return 0;
    QLRCompteListPasteAction paste(*compte, std::string(reinterpret_cast<const char*>(data), size));
    try {
        if (paste.Do())
            paste.Undo();
    } catch (const CPException&) {
        paste.Undo();
    } catch (std::int16_t) {
        paste.Undo();
    }
    return 0;
}
