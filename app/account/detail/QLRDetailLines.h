#pragma once
// One line of a detail, and what a detail filter needs of the detail it feeds: the lines it adds
// and removes, the batch it fills in, and the texts a sub-detail reads of its parent. The detail
// module is its real body; the filters' tests use a recorder.

#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class QLRCompte;

// The kinds of line: carried-forward balances (0 reconciled, 1 committed, 2 planned), the parts of
// operations and split lines (3 to 6), unrealised gains (7 to 9).
namespace qlr_detail_line {
constexpr std::uint8_t kReportPointe = 0;
constexpr std::uint8_t kReportEngage = 1;
constexpr std::uint8_t kReportPrevu = 2;
constexpr std::uint8_t kOperation = 3;
constexpr std::uint8_t kOperationTva = 4;
constexpr std::uint8_t kSplitLine = 5;
constexpr std::uint8_t kSplitLineTva = 6;
constexpr std::uint8_t kGainPointe = 7;
constexpr std::uint8_t kGainEngage = 8;
constexpr std::uint8_t kGainPrevu = 9;
inline bool IsOperationKind(std::uint8_t kind) { return kind >= kOperation && kind <= kSplitLineTva; }
inline bool IsBalanceKind(std::uint8_t kind) { return !IsOperationKind(kind); }
}  // namespace qlr_detail_line

struct DetailItem {
    std::uint8_t kind = 0;
    QLRCompte* compte = nullptr;  // not owned
    std::uint32_t operation = 0;  // the operation's position; 0 for the balance kinds
    std::uint32_t splitLine = 0;  // the split line's position, kinds 5 and 6
    CPDate date = 0;
    std::int8_t status = 0;  // 0 planned, 1 committed, 2 reconciled

    // Kind, account, operation, split line, date and status: a saved selection finds its rows so.
    bool SameLine(const DetailItem& other) const {
        return kind == other.kind && compte == other.compte && operation == other.operation &&
               splitLine == other.splitLine && date == other.date && status == other.status;
    }
};

using DetailItems = CPBroadcastArray_T<DetailItem>;

class QLRDetailLines {
public:
    virtual ~QLRDetailLines() = default;

    virtual void AddItem(std::uint8_t kind, QLRCompte* compte, std::uint32_t operation, std::uint32_t splitLine,
                         CPDate date, std::int8_t status, bool vat, bool quiet, double amount) = 0;
    // The first line of that kind, account, operation and split line; nothing when there is none.
    virtual void RemoveItem(std::uint8_t kind, QLRCompte* compte, std::uint32_t operation, std::uint32_t splitLine,
                            CPDate date, std::int8_t status, bool vat, double amount) = 0;
    virtual void ClearItems() = 0;
    // Has the filter fill the detail again (after ClearItems).
    virtual void Refresh() = 0;
    // The lines: a fill is one batch on them.
    virtual DetailItems& GetItems() = 0;
    // The detail's broadcaster, which its filter listens to.
    virtual CPBroadcaster& GetLinesBroadcaster() = 0;
    // The detail goes, and with it the filter it owns: the caller returns at once.
    virtual void CloseLines() = 0;

    // What a sub-detail reads of its parent: a line's amount as stored, its side and whether it is a
    // VAT line; the currency of an account's lines; the parent's texts.
    virtual double GetItemAmount(const DetailItem& item, double& stored, bool& income, bool& vat) = 0;
    virtual OSType GetAccountDevise(QLRCompte* compte) = 0;
    virtual void GetFilterName(StringPtr text) = 0;
    virtual void GetFilterKindTitle(StringPtr text) = 0;
    virtual void GetTitle(StringPtr text) = 0;
    virtual class QLRDetailFilter* GetFilter() = 0;
};
