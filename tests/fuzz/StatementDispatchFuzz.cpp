// Arbitrary bytes as a statement file handed to the dispatcher of a small real account: the first
// byte sets the account's month-first dates and a card mode, the second picks the file's ending
// (".csv", ".txt", ".qif", ".ofx" or none), the rest is the file. The detectors run in their order
// and the first one's routine (or the QIF fallback) imports into the account's store, which is then
// read back. Nothing may crash or loop for ever.

#include "app/exchange/bankimport/QLRBankImport.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "tests/fuzz/FuzzStatement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    QLR3Compte* compte = fuzz_statement::StatementAccount();
    static const char* const kEndings[] = {".csv", ".txt", ".qif", ".ofx", ""};
    CPFileSpec statement;
    if (compte == nullptr || !fuzz_statement::WriteStatement(kEndings[data[1] % 5], data + 2, size - 2, statement))
        return 0;
    fuzz_statement::FuzzTel module(*compte, (data[0] & 2) != 0);
    CPFileSpec store;
    module.GetStoreFileSpec(store);
    // Each input starts from an empty store.
    DeleteFileSpec(store);
    ImportBankFile(module, store, statement, (data[0] & 1) != 0, false);
    DeleteFileSpec(statement);
    return 0;
}
