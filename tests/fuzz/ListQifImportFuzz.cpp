// Arbitrary bytes as a QIF file imported by an operation list into a small real account, as a
// main file (its opening balance taken); the import is undone so that the account stays small.
// A damaged or cut file throws before anything is added. Nothing may crash.

#include "app/exchange/bankimport/DamagedStatement.h"
#include "app/exchange/statementimport/QLRStatementImport.h"
#include "documents/account/QLR3Compte.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "platform/time/Clock.h"
#include "tests/fuzz/FuzzOpenAccount.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The account, opened once for the run: no operation, its lists empty.
QLR3Compte* QifImportAccount() {
    static fuzz_account::ScratchAccount scratch;
    static std::unique_ptr<QLR3Compte> compte = fuzz_account::OpenScratchAccount(scratch, fuzz_account::InfoBlock());
    return compte.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_account::AnswerEveryQuestion();
    platform::SetClockOverride(fuzz_account::kNow1970);
    QLR3Compte* compte = QifImportAccount();
    if (compte == nullptr)
        return 0;
    CPHandleStream bytes(true, true);
    bytes.WriteData(data, static_cast<std::uint32_t>(size));
    bytes.SetPosition(0, CPStream::kFromStart);
    CPTabCrStream qif(bytes, true);
    QLRStatementImportAction import(*compte, CPFileSpec(), 1);
    try {
        import.ImportQif(qif);
    } catch (const QLRDamagedStatement&) {
    } catch (const CPException&) {
    } catch (std::int16_t) {
    }
    import.Undo();
    return 0;
}
