// Arbitrary bytes imported into a small real account by one layout's import routine: the first byte
// picks the position (and, past the 37 positions, a card mode), the rest is the statement, read
// whether that layout's detector would take it or not, into a store in memory. Nothing may crash
// or loop for ever; a damaged statement ends with the layout's own message, a cut one refused.

#include "app/exchange/bankimport/QLRBankImport.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "tests/fuzz/FuzzStatement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    QLR3Compte* compte = fuzz_statement::StatementAccount();
    CPFileSpec statement;
    if (compte == nullptr || !fuzz_statement::WriteStatement(".csv", data + 1, size - 1, statement))
        return 0;
    const auto position = static_cast<std::uint8_t>(data[0] % 37 + 1);
    const QLRStatementRoutine routine = GetStatementRoutine(position);
    if (!routine)
        return 0;
    fuzz_statement::FuzzTel module(*compte, (data[0] / 37) % 2 == 1);
    CPHandleStream store(true, true);
    try {
        CPFileStream input = CPFileStream::FromFileSpec(statement);
        input.Open(CPFileStream::kRead);
        CPTabCrStream tab(input, true);
        CPCSVStream separated(input, ';', true);
        // Not interactive: the balance question would wait for a number.
        QLRStatementSource source{input, tab, separated, statement, false};
        routine(module, store, source);
    } catch (const QLRDamagedStatement&) {
    } catch (const CPException&) {
    } catch (std::int16_t) {
    }
    return 0;
}
