// Arbitrary bytes as the rows a small real account keeps for its operation list (ten bytes a row):
// the version-3 list takes them at its rebuild, dropping the rows that name nothing live, then
// walks them, follows a change and a hidden operation, and leaves them to the account again.
// Nothing may crash.

#include "app/account/QLRCompteList.h"
#include "documents/account/QLR3Compte.h"
#include "documents/account/QLRCompteTotaux.h"
#include "framework/foundation/core/CPException.h"
#include "model/records/Version3Records.h"
#include "platform/time/Clock.h"
#include "tests/fuzz/FuzzOpenAccount.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t kSlot = 256;
constexpr std::size_t kBlock = 512;
constexpr std::int64_t kNow1970 = 1715774400;
constexpr std::uint32_t kNow1904 = static_cast<std::uint32_t>(kNow1970 + CPDataEncoding::kSeconds1904To1970);
constexpr std::uint32_t kOperations = 6;

template <typename Stored>
void PutSlot(std::vector<std::uint8_t>& bytes, const Stored& stored) {
    const std::size_t at = bytes.size();
    bytes.resize(at + kSlot, 0);
    std::memcpy(bytes.data() + at, &stored, sizeof stored);
}

// Six operations a day apart, the third deleted, the second with a split line.
std::vector<std::uint8_t> DataPart() {
    const CPDataEncoding encoding = CPDataEncoding::BigEndian();
    QLR3CompteInfos infos;
    infos.autoIncrement = kOperations;
    std::vector<std::uint8_t> bytes(kBlock, 0);
    for (std::uint32_t id = 1; id <= kOperations; ++id) {
        Operation operation;
        operation.header = CompteDataHeader(RecordDataHeader::kEntryKind);
        operation.header.dataID = id;
        operation.header.deleted = id == 3 ? 1 : 0;
        operation.date = kNow1904 - id * 86400;
        operation.montant = id % 2 == 0 ? -10.0 * id : 5.0 * id;
        operation.status = static_cast<std::uint8_t>(id % 3);
        operation.mois = 5;
        if (id == 2) {
            operation.sousOpsNbr = 1;
            operation.montantSousOp = -5.0;
        }
        if (id != 3) {
            infos.nbOfOperations += 1;
            MontantSet& total = infos.total;
            total.AddByStatus(operation.status, operation.montant);
        }
        QLR3Operation stored;
        QLR3Operation::FromModel(stored, operation);
        QLR3Operation::ConvertToStorage(stored, encoding);
        PutSlot(bytes, stored);
        if (id == 2) {
            SousOperation split;
            split.header = CompteDataHeader(RecordDataHeader::kSplitLineKind);
            split.header.dataID = 1;
            split.operation = static_cast<std::uint16_t>(id);
            split.montant = -5.0;
            QLR3SousOperation storedSplit;
            QLR3SousOperation::FromModel(storedSplit, split);
            QLR3SousOperation::ConvertToStorage(storedSplit, encoding);
            PutSlot(bytes, storedSplit);
        }
    }
    QLR3CompteInfos::ConvertToStorage(infos, encoding);
    std::memcpy(bytes.data(), &infos, sizeof infos);
    return bytes;
}

// The account, opened once for the run.
QLR3Compte* Account() {
    static fuzz_account::ScratchAccount scratch;
    static std::unique_ptr<QLR3Compte> compte = fuzz_account::OpenScratchAccount(scratch, DataPart());
    return compte.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_account::AnswerEveryQuestion();
    platform::SetClockOverride(kNow1970);
    QLR3Compte* compte = Account();
    if (compte == nullptr)
        return 0;
    // The first byte arranges the list: sort column and whether it shows groups.
    const std::uint8_t arrangement = size > 0 ? data[0] : 0;
    CPArray_T<ListDataItem> rows;
    for (std::size_t at = 1; at + sizeof(ListDataItem) <= size; at += sizeof(ListDataItem)) {
        ListDataItem row;
        std::memcpy(&row, data + at, sizeof row);
        rows.AddItem(row);
    }
    try {
        compte->GetTotaux()->SetSavedRows(rows);
        // The account's list slot names it while it lives; its going hands the rows back.
        std::unique_ptr<QLR3CompteList> list(new QLR3CompteList(*compte));
        list->Attach(nullptr);
        QLRCompteListPrefs prefs = list->GetListPrefs();
        prefs.classement1 = static_cast<std::uint8_t>(arrangement % 28);
        prefs.displayGroups = (arrangement & 0x80) != 0;
        list->SetListPrefs(prefs);
        compte->GetTotaux()->SetSavedRows(rows);
        list->Rebuild();

        Operation operation;
        std::uint32_t position = 0;
        std::uint32_t row = 0;
        std::uint32_t first = 0;
        for (bool found = list->GetFirstOperation(operation, position, row); found;
             found = list->GetNextOperation(operation, position, row))
            first = first == 0 ? position : first;
        if (first != 0) {
            compte->GetOperation(first, operation);
            operation.date += 86400;
            compte->ChangeOperation(first, operation);
            operation.date -= 86400;
            compte->ChangeOperation(first, operation);
            list->HideOperation(first);
        }
        list->SelectOperation(position, 1);
    } catch (const CPException&) {
    } catch (std::int16_t) {
    }
    return 0;
}
