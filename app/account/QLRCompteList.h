#pragma once
// The operation list of an account: its rows (operations, and a heading row before each group of
// operations that share a group value), sorted on the list's two sort columns, with the totals
// of the operations listed; the reconciliation settings the list keeps, the list's mode and its
// keys. The rows name operations by their positions in the account.
//
// QLR3CompteList, the list of a version-3 account, keeps its rows across closings: it hands
// them to the account's totals when it goes and takes them back at its next rebuild.

#include "app/account/QLRCompteModule.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>

// 'LIST' messages of an operation list.
namespace qlr_list_message {
constexpr OSType kKind = FourCC("LIST");
constexpr std::int32_t kPointageInfosChanged = 8;  // the list's QLRCompteListPrefs
}  // namespace qlr_list_message

// A selected row of the operation list: an operation (1) or a split line (2), by positions.
struct QLRCompteListSelection {
    std::int32_t kind = 1;
    std::uint32_t operationID = 0;
    std::uint32_t sousOperationID = 0;
};

class QLRCompteList : public QLRCompteModule {
public:
    static constexpr std::int16_t kModuleID = 1000;
    static constexpr OSType kModuleKind = FourCC("eLst");

    // What Return does without the command key.
    enum class Mode : std::uint8_t { kEdition, kPointage, kReglement };

    // The commands the list's keys give.
    static constexpr std::int32_t kEditCommand = 3000;
    static constexpr std::int32_t kPointerCommand = 3015;
    static constexpr std::int32_t kReglerCommand = 3016;
    static constexpr std::int32_t kNewOperationsCommand = 3100;
    static constexpr std::int32_t kNewSousOperationsCommand = 3101;
    static constexpr std::int32_t kNewTitresCommand = 3102;
    static constexpr std::int32_t kClearCommand = 15;

    // The account's list, with the account's list preferences, set as the account's list; no
    // rows until the first rebuild.
    explicit QLRCompteList(QLRCompte& compte);
    ~QLRCompteList() override;

    OSType GetModuleKind() override { return kModuleKind; }

    CPBroadcastArray_T<ListDataItem>& GetRows() { return mRows; }
    std::uint32_t CountRows() const { return mRows.GetCount(); }

    // Every live operation, sorted, with the group rows; the totals from them; 'CMOD' 2.
    void Rebuild() override;
    // Empties the rows as well.
    void Reset() override;

    const QLRCompteListPrefs& GetListPrefs() const { return mPrefs; }
    // Replaces the list's preferences (rebuilding the rows when the sort or the groups change)
    // and hands them to the account.
    virtual void SetListPrefs(const QLRCompteListPrefs& prefs);
    // The four reconciliation fields, then 'LIST' 8 with the preferences. The statement number
    // keeps at most 5 characters.
    virtual void SetPointageInfos(bool removeOp, bool keepDate, CPDate date, ConstStringPtr releve);
    virtual void SetPointageDate(bool keepDate, CPDate date);

    Mode GetMode() const { return mMode; }
    void SetMode(Mode mode) { mMode = mode; }

    // The row of the operation at that position (1-based); false when it has none.
    bool FindRow(std::uint32_t position, std::uint32_t* row = nullptr) const;
    // The first operation row, or the first after `row`, with its operation; false when none.
    bool GetFirstOperation(Operation& operation, std::uint32_t& position, std::uint32_t& row);
    bool GetNextOperation(Operation& operation, std::uint32_t& position, std::uint32_t& row);
    // Takes the operation's row out of the list and its amounts out of the totals; the operation
    // stays in the account.
    virtual void HideOperation(std::uint32_t position);
    // A settled amount into the running total of settled income and expense.
    void AddReglementTotal(double amount) { mReglementTotal.Add(amount); }
    const ExtMontant& GetReglementTotal() const { return mReglementTotal; }

    // The operation's row becomes the selection; nothing when it has no row.
    void SelectOperation(std::uint32_t position, std::int32_t argument) override;
    const CPArray_T<QLRCompteListSelection>& GetSelection() const { return mSelection; }

    // A copy of the rows into the account's one-shot row cache.
    void SaveRows();
    // The rows from the cache, which is emptied: rows that name no live operation of the account
    // are dropped; the totals come from the operation rows; then 'CMOD' 2. False, nothing
    // changed, when the cache holds none.
    bool RestoreRows();

    // Return or Enter: with the command key 3100, with Shift too 3102, with Option too 3101 (any
    // other command combination is not taken); without it, by the mode, 3000 or with Option
    // 3015 (edition), 3015 or 3000 (pointage), 3016 or 3000 (reglement). Backspace: 15. The
    // command is carried out; true when the key gave one.
    virtual bool HandleKey(std::uint16_t character, std::uint16_t modifiers);

protected:
    // Each keeps the rows and the totals in step with the account; an operation changed or
    // deleted that has no row (hidden) changes nothing.
    void OperationAdded(std::uint32_t position, const Operation& operation) override;
    void OperationChanged(std::uint32_t position, const Operation& former, const Operation& current) override;
    void OperationDeleted(std::uint32_t position, const Operation& operation) override;

private:
    struct Listed;

    // Negative, 0 or positive as a sorts before, with or after b: the two sort columns in their
    // directions, then the positions.
    int CompareListed(const Listed& a, const Listed& b);
    // Whether the preferences ask for group rows of a kind that carries a value.
    bool HasGroups() const;
    QLRCompteListGroupPref GroupOf(const Operation& operation) const;
    // The operation read at the position when it is a live one.
    bool ReadLive(std::uint32_t position, Operation& operation);
    // A row's place for the operation, and the group rows that go with it.
    void InsertRow(std::uint32_t position, const Operation& operation);
    // The operation's row goes, with its group row when the group is left empty.
    void RemoveRow(std::uint32_t row, std::uint32_t position);
    // The group row there goes when the groups before and after it have become one.
    void MergeGroupsAt(std::uint32_t heading);

    CPBroadcastArray_T<ListDataItem> mRows;
    QLRCompteListPrefs mPrefs;
    Mode mMode = Mode::kEdition;
    ExtMontant mReglementTotal;
    CPArray_T<QLRCompteListSelection> mSelection{5};
};

class QLR3CompteList : public QLRCompteList {
public:
    explicit QLR3CompteList(QLRCompte& compte) : QLRCompteList(compte) {}
    // The rows go to the account's totals first.
    ~QLR3CompteList() override;

    // The rows the list left at its last closing when the account still has them; otherwise
    // the list's own rebuild.
    void Rebuild() override;
};
