#pragma once
// The account's cached totals: built with the account, attached when it opens (they then take
// the account's sets and listen to the account and to its lists), stored at the end of the
// account file's data part at its closing and read back at the next opening, with the operation
// list's rows as the list left them.

#include "documents/account/QLRTotaux.h"
#include "model/context/QLRTotauxServices.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>

class QLRCompteTotaux : public QLRTotaux, public CPPersistent, public QLRTotauxServices {
public:
    static constexpr std::uint32_t kVersion = 3;

    // Keeps the category, filter, cash-flow and security totals current from the start.
    explicit QLRCompteTotaux(QLRCompte& compte);

    // Takes the account's sets, then listens to the account and to its categories, allocations,
    // securities, filters, third parties and business cases.
    virtual void Attach();
    QLRCompte& GetCompte() const { return mCompte; }

    // The account's operation and split-line messages ('CPTE' 6 to 11) of this account become
    // updates; everything else is the base's.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    // An empty account filled line by line (a copy) leaves its operation and split-line messages
    // unheard while held; letting go adds each of its lines once, in the account's order, as
    // their messages would have. Each split line added otherwise changes its operation, which
    // takes the operation and all its split lines out of every total and puts them back. An
    // account that already has operations is never held.
    void HoldFollowing();
    void FollowAgain();

    // The saved rows go too.
    void RecomputeAll() override;
    // The walk of the account's operations between the preparation and the end.
    void ComputeKinds(const TotauxKinds& kinds) override;
    // Under a progress window, the account's operations walked once for the filter items still
    // to be computed; then none is.
    void ComputeNewFilters() override;
    // The securities over a new period, recomputed from the account's operations.
    void SetTitrePeriod(const CPPeriod& period) override;
    using QLRTotaux::GetTitreTotals;
    // The securities' values of the account over the period.
    bool GetTitreTotals(const CPPeriod& period, std::int16_t titreID, TitreTotalValues& values);
    // The realised gain of the security over the period, its percentage, the average prices at the
    // start and the end, for the statuses asked.
    void GetTitreGains(const CPPeriod& period, std::int16_t titreID, double& gain, float& percent,
                       double& startPrice, double& endPrice, bool prevu, bool engage, bool pointe);
    // The securities again, over the period they have.
    void ComputeTitreTotals();
    // The account's initial balances as the cash-flow starting balances ('TOTO' 7).
    virtual void ResetTresorStart();
    void ComputeTresorStartBalances() override { ResetTresorStart(); }

    CPResourceSet* GetCategoriesSet() override { return mCategories; }
    CPResourceSet* GetAffectationsSet() override { return mAffectations; }
    CPResourceSet* GetModesSet() override { return mModes; }
    CPResourceSet* GetPostesSet() override { return nullptr; }
    CPResourceSet* GetFiltersSet() override { return mFilterSet; }
    CPResourceSet* GetFiltersSetsSet() override { return mFilterSheetSet; }
    CPResourceSet* GetTitresSet() override { return mTitres; }
    CPResourceSet* GetTiersSet() override { return mTiers; }
    CPResourceSet* GetAffairesSet() override { return mAffaires; }
    CPResourceSet* GetTauxTVASet() override { return mTauxTVA; }

    // Hands out the rows the operation list left, once: false when there are none.
    bool TakeSavedRows(CPArray_T<ListDataItem>& rows);
    void SetSavedRows(const CPArray_T<ListDataItem>& rows);
    bool HasSavedRows() const { return mHasSavedRows; }

    // The stored form (version 3): the categories' grand total, the saved rows, the category
    // totals, the filters' totals, the three cash-flow series, the securities (overall, period,
    // each), each part followed by its marker. Another version throws the bare code 5, a marker
    // out of place string list 351 entry 8, leaving what was read so far. After a whole read the
    // cash-flow starting balances come from the account, and the totals of deleted filters, of
    // deleted categories and those that are zero are dropped.
    void Read(CPStream& stream, const CPDataEncoding& encoding) override;
    void Write(CPStream& stream, const CPDataEncoding& encoding) override;

    // What the model objects read; no budget is kept by an account.
    void GetCategoryMonthTotal(std::int16_t categorieID, std::uint16_t month, std::uint16_t year,
                               ExtMontantSet& total) override;
    void GetBudgetMonthTotal(std::int16_t posteID, std::uint16_t month, std::uint16_t year,
                             ExtMontantSet& total) override;
    void GetFilterMonthTotal(std::int16_t filtreID, std::uint16_t month, std::uint16_t year,
                             ExtMontantSet& total) override;
    double GetBudgetAmount(std::int16_t posteID, std::uint16_t month, std::uint16_t year) override;
    void SetBudgetAmount(std::int16_t posteID, std::uint16_t month, std::uint16_t year, double amount) override;

private:
    QLRCompte& mCompte;
    CPResourceSet* mModes = nullptr;
    CPResourceSet* mCategories = nullptr;
    CPResourceSet* mAffectations = nullptr;
    CPResourceSet* mFilterSet = nullptr;
    CPResourceSet* mFilterSheetSet = nullptr;
    CPResourceSet* mTitres = nullptr;
    CPResourceSet* mTiers = nullptr;
    CPResourceSet* mAffaires = nullptr;
    CPResourceSet* mTauxTVA = nullptr;
    CPEncodableArray_T<ListDataItem> mSavedRows{5};
    bool mHasSavedRows = false;
    bool mFollowingHeld = false;
};
