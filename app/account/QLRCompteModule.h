#pragma once
// The base of an account's modules (its operation list, its analyses): a module over one account,
// registered with it while it exists, that follows the account's operations and split lines
// through six hooks and keeps the totals of the operations it was given.

#include "app/shell/QLRModule.h"
#include "documents/account/QLRCompte.h"
#include "framework/foundation/text/CPPString.h"
#include "model/context/QLRCompteModuleLink.h"
#include "model/records/AmountRecords.h"

#include <cstdint>

// 'CMOD' messages of an account module; no parameter.
namespace qlr_cmod_message {
constexpr OSType kKind = FourCC("CMOD");
constexpr std::int32_t kReset = 1;
constexpr std::int32_t kRebuilt = 2;
// The account's 'CPTE' 6 to 11 (same parameters) for the operations the module takes.
constexpr std::int32_t kOperationAdded = 5;
constexpr std::int32_t kSousOperationDeleted = 10;
}  // namespace qlr_cmod_message

class QLRCompteModule : public QLRModule, public QLRCompteModuleLink {
public:
    // On the account's window positions and module layouts; joins the account's modules.
    QLRCompteModule(QLRCompte& compte, std::int16_t moduleID);
    // Leaves the account's modules and every slot of the account that names it.
    ~QLRCompteModule() override;

    QLRCompte& GetCompte() const { return mCompte; }
    // Keeps the window (none: none for now), then listens to the account's container, the open
    // group and its currencies, and the account.
    virtual void Attach(CPWindow* window);
    // Attach; without a window, to a window of the module's own whose frame is kept under the
    // position id (0: the module id). True when the window is the module's own.
    bool AttachOwnWindow(CPWindow*& window, std::int16_t positionId = 0);
    // String list 360's item with ^1 the account's name, and the window titled with it.
    CPPString GetWindowTitle(std::int16_t titleItem);
    void SetWindowTitle(CPWindow& window, std::int16_t titleItem);

    // The operations this module was given: their amounts by side and status, amounts without
    // and with VAT, and their count.
    const ExtMontantSet& GetTotalCell() const { return mTotalCell; }
    const TvaMontant& GetTvaTotals() const { return mTvaTotals; }
    std::int32_t GetOperationCount() const { return mOperationCount; }

    // Every live operation of the account, each followed by its split lines, to the hooks; then
    // 'CMOD' 2.
    virtual void Rebuild();
    // Clears the totals; 'CMOD' 1.
    virtual void Reset();

    // The statuses shown are kept here: every one at the start.
    void SetShowStatus(bool prevu, bool engage, bool pointe) override;
    bool GetShowPrevu() override { return mShowPrevu; }
    bool GetShowEngage() override { return mShowEngage; }
    bool GetShowPointe() override { return mShowPointe; }

    // 1900 to 1902 are enabled and marked while their status is shown, and switch it; 1903,
    // enabled unless every status is shown, shows them all. Then the module base's commands.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;

    // The account's 'CPTE' 6 to 11 go to the hooks; everything else to the module base.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    CPModelObject* GetModelObject() override { return this; }

protected:
    // Whether the module shows the operation at that position: its changes then go on as 'CMOD'
    // 5 to 10. Every operation here.
    virtual bool TakesOperation(std::uint32_t) { return true; }

    // Operations and split lines by their positions. The operation hooks keep the totals; the
    // split-line hooks do nothing here.
    virtual void OperationAdded(std::uint32_t position, const Operation& operation);
    virtual void OperationChanged(std::uint32_t position, const Operation& former, const Operation& current);
    virtual void OperationDeleted(std::uint32_t position, const Operation& operation);
    virtual void SousOperationAdded(std::uint32_t operationPosition, const Operation& operation,
                                    std::uint32_t position, const SousOperation& sousOperation);
    virtual void SousOperationChanged(std::uint32_t operationPosition, const Operation& operation,
                                      std::uint32_t position, const SousOperation& former,
                                      const SousOperation& current);
    virtual void SousOperationDeleted(std::uint32_t operationPosition, const Operation& operation,
                                      std::uint32_t position, const SousOperation& sousOperation);

    // One operation into the totals, or out of them (`sign` -1).
    void CountOperation(const Operation& operation, int sign);
    void SetTotals(const ExtMontantSet& cell, const TvaMontant& tva, std::int32_t count);

private:
    QLRCompte& mCompte;
    ExtMontantSet mTotalCell;
    TvaMontant mTvaTotals;
    std::int32_t mOperationCount = 0;
    bool mShowPrevu = true;
    bool mShowEngage = true;
    bool mShowPointe = true;
};
