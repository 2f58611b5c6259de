#pragma once
// A detail filter decides which parts (amount, VAT) of which operations and split lines belong to
// a figure, and feeds them to its detail as lines: all at once when the detail fills, then one
// operation or split line at a time as the accounts change.

#include "app/account/detail/QLRDetailLines.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/text/CPPString.h"
#include "model/records/OperationRecords.h"

#include <cstdint>

class QLRCompte;
class QLRCompteModule;
class QLRDetailFilterAddOn;

// Texts of a filter and of its criteria: Pascal strings of at most 255 characters.
namespace qlr_detail_text {
// The word after a bare comma when the text is not empty and has room.
void AppendWord(CPPString& text, ConstStringPtr word);
// ", " first when the text is not empty.
void AppendPart(CPPString& text, ConstStringPtr part);
void AppendMonthYearText(CPPString& text, std::uint16_t month, std::uint16_t year);
void AppendMonthRangeText(CPPString& text, std::uint16_t firstMonth, std::uint16_t firstYear,
                          std::uint16_t lastMonth, std::uint16_t lastYear);
// List 350's balance name of a status mask (4, 6, 7); empty for the others.
CPPString BalanceName(std::uint16_t mask);
// Whether a part attributed to `mois` of an operation of that date lies in the range of months,
// years compared first, both ends included.
bool InAttributionMonths(std::uint16_t mois, CPDate date, std::uint16_t firstMonth, std::uint16_t firstYear,
                         std::uint16_t lastMonth, std::uint16_t lastYear);
// " {Détail : ^1}" with the description, or nothing for an empty one.
CPPString DetailSuffix(ConstStringPtr description);
}  // namespace qlr_detail_text

class QLRDetailFilter : public CPListener {
public:
    QLRDetailFilter(bool vatApart, bool splitLines, std::uint16_t statusMask, std::uint8_t side, std::uint8_t basis);
    ~QLRDetailFilter() override;
    QLRDetailFilter(const QLRDetailFilter&) = delete;
    QLRDetailFilter& operator=(const QLRDetailFilter&) = delete;

    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    // Keeps the detail and listens to it; called once by the detail.
    virtual void SetDetail(QLRDetailLines* detail);
    // The detail goes; the caller returns at once.
    virtual void CloseDetail();
    virtual void SetAddOn(QLRDetailFilterAddOn* addOn) { mAddOn = addOn; }
    // Leaves the detail it fed without touching it: its detail now takes another filter.
    void DetachDetail();
    QLRDetailLines* GetDetail() const { return mDetail; }

    virtual void GetName(StringPtr text);
    virtual void GetKindTitle(StringPtr text);
    virtual void GetDescription(StringPtr text);
    virtual void GetTitle(StringPtr text);

    DetailItems& GetItems();
    virtual void Fill() {}
    virtual void FillFromAccount(QLRCompte& compte);
    virtual void FillFromOperationList(QLRCompteModule& list);
    virtual OSType GetAccountDevise(QLRCompte* compte);

    virtual bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation);
    virtual bool AcceptOperationVAT(QLRCompte& compte, std::uint32_t id, const Operation& operation);
    virtual bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                 std::uint32_t splitId, const SousOperation& split);
    virtual bool AcceptSplitLineVAT(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                    std::uint32_t splitId, const SousOperation& split);

    virtual void AddOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation, bool quiet);
    virtual void ChangeOperation(QLRCompte& compte, std::uint32_t id, const Operation& former,
                                 const Operation& current);
    virtual void RemoveOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation);
    virtual void AddSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                              const SousOperation& split, bool quiet);
    virtual void ChangeSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                 std::uint32_t splitId, const SousOperation& former, const SousOperation& current);
    virtual void RemoveSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                 std::uint32_t splitId, const SousOperation& split);

    virtual bool AcceptStatus(std::int8_t status);
    virtual bool AcceptSide(double amount);
    virtual bool IsNonZero(double amount);

    // Column options, read by the detail's header when its views are built.
    void SetShowBalance(bool flag) { mShowBalance = flag; }
    void SetShowAccount(bool flag) { mShowAccount = flag; }
    void SetShownColumn(std::int16_t column) { mShownColumn = column; }
    void SetHiddenColumn(std::int16_t column) { mHiddenColumn = column; }
    void SetSortColumn(std::int16_t column) { mSortColumn = column; }
    bool GetShowBalance() const { return mShowBalance; }
    bool GetShowAccount() const { return mShowAccount; }
    std::int16_t GetShownColumn() const { return mShownColumn; }
    std::int16_t GetHiddenColumn() const { return mHiddenColumn; }
    std::int16_t GetSortColumn() const { return mSortColumn; }

    std::int16_t GetKind() const { return mKind; }
    bool IsVatApart() const { return mVatApart; }
    bool HasSplitLines() const { return mSplitLines; }
    std::uint16_t GetStatusMask() const { return mStatusMask; }
    std::uint8_t GetSide() const { return mSide; }
    std::uint8_t GetBasis() const { return mBasis; }
    QLRDetailFilterAddOn* GetAddOn() const { return mAddOn; }

    // The amount and VAT parts of an operation and of a split line under the two options.
    void GetOperationParts(const Operation& operation, double& amount, double& vat) const;
    void GetSplitLineParts(const SousOperation& split, double& amount, double& vat) const;

    // The 'CPTE' 6 to 11 of an account as line changes; false for any other message.
    bool FollowCompteMessage(QLRCompte& compte, std::int32_t number, void* parameter);

protected:
    void SetKind(std::int16_t kind) { mKind = kind; }
    void SetSplitLines(bool flag) { mSplitLines = flag; }
    // The balance lines of the mask's statuses, reconciled first, from a triple: kinds `first` to
    // `first` + 2 with statuses 2, 1, 0; each amount through `convert` when given.
    void AddBalanceLines(QLRCompte& compte, std::uint8_t first, const struct MontantSet& amounts,
                         double (*convert)(void*, double) = nullptr, void* context = nullptr);
    void ReplaceBalanceLines(QLRCompte& compte, std::uint8_t first, const struct MontantSet& former,
                             const struct MontantSet& current, double (*convert)(void*, double) = nullptr,
                             void* context = nullptr);

private:
    void OperationParts(QLRCompte& compte, std::uint32_t id, const Operation& operation, bool add, bool quiet,
                        bool exactZero);
    void SplitLineParts(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                        const SousOperation& split, bool add, bool quiet);

    QLRDetailLines* mDetail = nullptr;
    std::int16_t mKind = 0;
    QLRDetailFilterAddOn* mAddOn = nullptr;
    bool mVatApart;
    bool mSplitLines;
    bool mShowAccount = false;
    bool mShowBalance = false;
    std::int16_t mShownColumn = 0;
    std::int16_t mHiddenColumn = 0;
    std::int16_t mSortColumn = 0;
    std::uint16_t mStatusMask;
    std::uint8_t mSide;
    std::uint8_t mBasis;
};
