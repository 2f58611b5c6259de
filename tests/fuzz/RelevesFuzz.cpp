// Arbitrary bytes as the statements module's preferences and as reconciled operations of a small
// real account: each operation is added, the statements are built and the table filled and read,
// then the operations go again, one changed first. Nothing may crash and every walk must end.

#include "app/account/detail/QLRDetailFilter.h"
#include "app/account/modules/QLRCompteReleves.h"
#include "documents/account/QLR3Compte.h"
#include "framework/foundation/core/CPException.h"
#include "platform/time/Clock.h"
#include "tests/fuzz/FuzzOpenAccount.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Bytes an operation takes: status, fictive, mode (2), reconciliation date (4), amount (8), number (6).
constexpr std::size_t kOperationBytes = 22;
// At most 4 + 64 * 22 = 1412 bytes of an input are used, which bounds the work of one run however
// long the input is.
constexpr std::size_t kMaxOperations = 64;

// Opened on the first call and kept by the statics, so later runs share one account. The scratch
// is declared before the account and is therefore destroyed after it.
QLR3Compte* RelevesAccount() {
    static fuzz_account::ScratchAccount scratch;
    static std::unique_ptr<QLR3Compte> compte = fuzz_account::OpenScratchAccount(scratch, fuzz_account::InfoBlock());
    return compte.get();
}

// The caller must have checked that 22 bytes can be read from the pointer. The mode is put
// together high byte first, so 01 02 gives 258, while the date and amount are copied in the
// machine's own byte order; memcpy also spares them any need of alignment.
Operation OperationFrom(const std::uint8_t* bytes) {
    Operation operation;
    // The remainder keeps the status from 0 to 3: a byte of 7 gives 3.
    operation.status = static_cast<std::uint8_t>(bytes[0] % 4);
    operation.fictive = bytes[1] & 1;
    operation.mode = static_cast<std::uint16_t>(bytes[2] << 8 | bytes[3]);
    std::uint32_t date = 0;
    std::memcpy(&date, bytes + 4, sizeof date);
    operation.datePointe = date;
    operation.date = date;
    std::memcpy(&operation.montant, bytes + 8, sizeof operation.montant);
    std::memcpy(operation.releve, bytes + 16, sizeof operation.releve);
    // A length past the field is cut to it.
    if (operation.releve[0] > 5)
        operation.releve[0] = 5;
    return operation;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_account::AnswerEveryQuestion();
    platform::SetClockOverride(fuzz_account::kNow1970);
    QLR3Compte* compte = RelevesAccount();
    // The first four bytes are set aside for the preferences and the operations start at offset 4,
    // so a shorter input leaves before the copy below.
    if (compte == nullptr || size < 4)
        return 0;
    QLRCompteRelevesPrefs prefs;
    std::memcpy(&prefs.devise, data, sizeof prefs.devise);
    compte->SetRelevesPrefs(prefs);
    std::vector<std::uint32_t> added;
    try {
        // Built over the account before anything is added, so the module is rebuilt once without
        // the input's operations and again with them.
        QLRCompteReleves releves(*compte, true);
        releves.Attach(nullptr);
        releves.Rebuild();
        // Only whole operations are taken: 50 bytes give two, at offsets 4 and 26, and the last
        // two bytes are left over.
        for (std::size_t at = 4; at + kOperationBytes <= size && added.size() < kMaxOperations;
             at += kOperationBytes) {
            Operation operation = OperationFrom(data + at);
            std::uint32_t position = 0;
            compte->AddOperation(operation, position, false);
            added.push_back(position);
        }
        releves.Rebuild();
        QLRCompteRelevesTable& table = releves.GetTable();
        table.RecomputeAndBroadcast();
        const std::int16_t rows = releves.CountReleves();
        const std::int16_t columns = releves.GetColumns().CountEntries();
        for (std::int16_t row = 1; row <= rows; ++row) {
            Str255 text{};
            RGBColor color{};
            std::uint8_t style = 0;
            std::uint8_t justification = 0;
            releves.GetRows().GetEntryName(row, text, style, color);
            for (std::int16_t column = 1; column <= columns; ++column) {
                table.GetCellText(row, column, 1, text, color, style, justification);
                // The cell's object belongs to the caller, which deletes it here; deleting null
                // does nothing.
                delete static_cast<QLRDetailFilter*>(table.GetCellObject(row, column, 1, false));
            }
        }
        if (!added.empty()) {
            // The first operation is read back from the account and stored again at its position
            // with the opposite sign, while the module is still attached.
            Operation operation;
            compte->GetOperation(added.front(), operation);
            operation.montant = -operation.montant;
            compte->ChangeOperation(added.front(), operation);
        }
        // The account outlives the run, so the operations go by the positions that adding them
        // returned.
        for (const std::uint32_t position : added)
            compte->DeleteOperation(position);
        // Counted once more now that the operations behind the statements are gone.
        releves.CountReleves();
    } catch (const CPException&) {
    } catch (std::int16_t) {
    }
    return 0;
}
