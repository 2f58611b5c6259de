#pragma once
// The group's cached totals: the account totals' kinds gathered from every open account of the
// group that the kind admits (its entry's flag), each amount in the group's main currency and each
// record under the group's record of the same name; and three of the group's own, computed from
// its sales documents and its accounts only once first asked for: the sales by article and by
// client, and the dashboard's figures, month by month. They also keep the invoice list's rows
// between two openings of the group, written and read in a stream form of their own.

#include "documents/account/QLRTotaux.h"
#include "documents/group/QLRMainDeviseConverter.h"
#include "framework/foundation/core/CPPersistent.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceIndex.h"
#include "framework/storage/sets/CPSubResourceSet.h"
#include "model/records/GroupListRecords.h"
#include "model/records/InvoiceRecords.h"
#include "model/records/TotalRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

class Facture;
class QLRUserPreferences;
class QLRUserTitresSet;
struct UserCompte;

// The group's own 'TOTO' messages, with a QLRTotoKey: a sales item (month, year, the article's or
// client's id) and a dashboard month (month, year, id 0).
namespace qlr_toto_message {
constexpr std::int32_t kVentesChanged = 11;
constexpr std::int32_t kTdBChanged = 12;
}  // namespace qlr_toto_message

using QLRFacturesDataArray = CPConvertingArray_T<FacturesDataItem>;

// The invoice list's rows in their stream form: version 2, a start marker, the rows as an array
// (count, element size, rows), an end marker; numbers in the encoding's order. Another version
// throws the bare code 5, a marker out of place string list 351 entry 8; `rows` changes only
// once the whole form was read.
void ReadFacturesDataStream(CPStream& stream, const CPDataEncoding& encoding, QLRFacturesDataArray& rows);
void WriteFacturesDataStream(CPStream& stream, const CPDataEncoding& encoding, QLRFacturesDataArray& rows);

// The group's budget lines as the totals read them: the budget lines set's tree places each
// category under its line (or at the root, 0), and each line's record carries its months.
class QLRUserBudgetLines : public QLRBudgetLines {
public:
    // Its months are read and written through the set's typed form (fixed part, then items).
    void SetPostes(CPResourceSet* postes);
    std::int16_t GetCategoryPoste(std::int16_t categorie) override;
    bool PosteExists(std::int16_t poste) override;
    bool ReadBudgetItems(std::int16_t poste, CPArray_T<BudgetItem>& items) override;
    // A line that no longer exists is not written.
    void WriteBudgetItems(std::int16_t poste, const CPArray_T<BudgetItem>& items) override;

private:
    CPResourceSet* mPostes = nullptr;
    CPHierResourceSetArray_T<Poste, BudgetItem>* mTyped = nullptr;
};

class QLRUserTotaux : public QLRTotaux, public CPPersistent {
public:
    // Nothing kept current until asked for; no set yet.
    explicit QLRUserTotaux(QLRUserPreferences& group);
    ~QLRUserTotaux() override;

    // Called by the group's opening once its record sets exist: takes them, brings the securities'
    // entries up to date, and listens to the application, the group and its currencies,
    // categories, allocations, budget lines, securities, filters, third parties, business cases
    // and articles.
    virtual void Attach();
    QLRUserPreferences& GetGroup() const { return mGroup; }

    CPResourceSet* GetCategoriesSet() override { return mCategories; }
    CPResourceSet* GetAffectationsSet() override { return mAffectations; }
    CPResourceSet* GetModesSet() override { return mModes; }
    CPResourceSet* GetPostesSet() override { return mPostes; }
    CPResourceSet* GetFiltersSet() override { return mFilters; }
    CPResourceSet* GetFiltersSetsSet() override { return mFilterSheets; }
    CPResourceSet* GetTitresSet() override { return mTitres; }
    CPResourceSet* GetTiersSet() override { return mTiers; }
    CPResourceSet* GetAffairesSet() override { return mAffaires; }
    CPResourceSet* GetTauxTVASet() override { return mTauxTVA; }
    CPResourceSet* GetArticlesSet() { return mArticles; }
    QLRBudgetLines* GetBudgetLines() override { return &mBudgetLines; }
    // The carried-forward amounts of the open accounts the cash flow admits, in the main currency.
    void ComputeTresorStartBalances() override;

    // Empties the group's kinds asked too.
    void ResetKinds(const TotauxKinds& kinds) override;
    // Nothing while the application quits or the group closes. Otherwise, under a progress window,
    // every open account of the group for the kinds its entry admits, then the sales documents for
    // the group's kinds, between the preparation and the end.
    void ComputeKinds(const TotauxKinds& kinds) override;
    // The account's currency noted first.
    void AddAccountKinds(QLRCompte& compte, const TotauxKinds& kinds, bool quiet, bool onlyNewFilters) override;
    // Each kind made current is computed at once from the accounts.
    void ComputeCategoryTotals() override;
    void ComputeBudgetTotals() override;
    void ComputeFilterTotals() override;
    void ComputeTresorCumuls() override;
    void ComputeTiersTotals() override;
    void ComputeAffaireTotals() override;
    void ComputeNewFilters() override;
    void SetTitrePeriod(const CPPeriod& period) override;

    // Converted copies, then the account totals' update; the dashboard follows when kept.
    void AddOperation(QLRCompte& compte, const Operation& operation, const TotauxKinds& kinds, bool quiet,
                      bool onlyNewFilters) override;
    void ChangeOperation(QLRCompte& compte, const Operation& former, const Operation& current,
                         const TotauxKinds& kinds) override;
    void RemoveOperation(QLRCompte& compte, const Operation& operation, const TotauxKinds& kinds) override;
    void AddSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split,
                      const TotauxKinds& kinds, bool quiet, bool onlyNewFilters) override;
    void ChangeSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& former,
                         const SousOperation& current, const TotauxKinds& kinds) override;
    void RemoveSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split,
                         const TotauxKinds& kinds) override;
    // Under the group's record named as the account's (0 when the group has none). A budget
    // line, a third party or a business case of id 0 is not filed.
    void AddCategoryAmount(double amount, QLRCompte& compte, std::int16_t status, std::int16_t categorie,
                           CPDate date, std::uint16_t month, bool isIncome, bool quiet) override;
    void AddBudgetAmount(double amount, QLRCompte& compte, std::int16_t status, std::int16_t categorie,
                         CPDate date, std::uint16_t month, bool isIncome, bool quiet) override;
    void AddTiersAmount(double amount, QLRCompte& compte, std::int16_t status, std::int16_t tiers, CPDate date,
                        std::uint16_t month, bool isIncome, bool quiet) override;
    void AddAffaireAmount(double amount, QLRCompte& compte, std::int16_t status, std::int16_t affaire,
                          CPDate date, std::uint16_t month, bool isIncome, bool quiet) override;
    // The securities are the group's entries (an account and its security): their figures are
    // converted from the holding account's currency.
    bool InitTitreTotal(std::int16_t titreID, const Titre& titre, TitreTotalItem& item) override;
    void AddTitreOperation(double quantity, double amount, QLRCompte& compte, std::int16_t titreID, CPDate day,
                           std::int16_t status, bool isIncome, bool quiet) override;
    void AddTitreMovement(QLRCompte& compte, std::int16_t titreID, const Titre& titre, CPDate day,
                          std::int16_t status, bool isIncome, bool quiet, double quantity, double amount) override;

    // The securities of the group's entry at a 1-based position: false, or currency 0, beyond the
    // entries.
    bool GetTitreTotalValues(std::int32_t position, const CPPeriod& period, TitreTotalValues& values);
    bool GetTitreGains(std::int32_t position, const CPPeriod& period, double& gain, float& percent,
                       double& startPrice, double& endPrice, bool prevu, bool engage, bool pointe);
    OSType GetTitreDevise(std::int32_t position);

    // ---- Sales by article and client, and the dashboard: kept once first asked for.
    bool IsSalesEnabled() const { return mSalesEnabled != 0; }
    bool IsDashboardEnabled() const { return mDashboardEnabled != 0; }
    void EnableSales();
    void EnableDashboard();
    // The month's item, or 0 and 0.
    void GetVentesParArticle(std::uint32_t article, std::uint16_t month, std::uint16_t year, double& amount,
                             double& quantity);
    void GetVentesParClient(std::uint32_t client, std::uint16_t month, std::uint16_t year, double& amount,
                            double& quantity);
    // One item per month from the first to the last, both included (December goes on to January
    // of the next year), a zero item where there is none; the sums of the items found.
    void GetVentesParArticleRange(std::uint32_t article, std::uint16_t firstMonth, std::uint16_t firstYear,
                                  std::uint16_t lastMonth, std::uint16_t lastYear, CPArray_T<VentesTotalItem>& items,
                                  double& amount, double& quantity);
    void GetVentesParClientRange(std::uint32_t client, std::uint16_t firstMonth, std::uint16_t firstYear,
                                 std::uint16_t lastMonth, std::uint16_t lastYear, CPArray_T<VentesTotalItem>& items,
                                 double& amount, double& quantity);
    void GetTdBTotal(std::uint16_t month, std::uint16_t year, TdBTotalItem& item);
    // The sum is keyed by the first month.
    void GetTdBTotals(std::uint16_t firstMonth, std::uint16_t firstYear, std::uint16_t lastMonth,
                      std::uint16_t lastYear, CPArray_T<TdBTotalItem>& items, TdBTotalItem& sum);
    const CPArray_T<VentesTotalItem>& GetVentesArticles() const { return mVentesArticles; }
    const CPArray_T<VentesTotalItem>& GetVentesClients() const { return mVentesClients; }
    const CPArray_T<TdBTotalItem>& GetTdB() const { return mTdB; }

    // A sales document added, changed or removed: its invoice lines into the sales, the document
    // into the dashboard, each kind when kept. A change takes the former document off first.
    void AddFacture(const Facture& facture);
    void ChangeFacture(const Facture& former, const Facture& current);
    void RemoveFacture(const Facture& facture);
    // Sales items of nothing, and those of articles or clients the group no longer has, go.
    void PurgeSales();

    // The invoice list's rows: handed out once after each reading (false, nothing given, else)
    // and left empty; appended to by the list.
    bool TakeFacturesData(CPArray_T<FacturesDataItem>& rows);
    void AddFacturesData(const CPArray_T<FacturesDataItem>& rows);
    // Empties the saved rows, before the list stores its rows anew.
    void ClearFacturesData();
    void ReadFromStream(CPStream& stream, const CPDataEncoding& encoding);
    void WriteToStream(CPStream& stream, const CPDataEncoding& encoding);
    void Read(CPStream& stream, const CPDataEncoding& encoding) override { ReadFromStream(stream, encoding); }
    void Write(CPStream& stream, const CPDataEncoding& encoding) override { WriteToStream(stream, encoding); }

    // An account of the group opened: filed for the kinds kept that its entry admits, then
    // followed.
    void CompteOpened(QLRCompte& compte);
    // An account closing: no longer followed, and the kinds it counted in computed again without it.
    void CompteClosing(QLRCompte& compte);
    // An entry's flag of a module number changed: the totals' kind of that number computed again
    // (the account followed when set); other numbers change nothing.
    void CompteFlagChanged(std::int32_t position, std::int16_t number, bool value);

    // The accounts' operations ('CPTE' 6 to 11) and currency (1) and carried-forward amounts (12);
    // the currencies written, renamed or removed; articles and third parties removed; the group's
    // accounts and invoices ('USER' 7, 8, 9, 17, 18, 19); the rest to the account totals.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    // The kinds that an entry lets its account count in: the sales come from documents only.
    static TotauxKinds EntryKinds(const UserCompte& entry);
    // The totals' kind (1 to 9) that a group module number reads, 0 for none.
    static std::int16_t KindOfModule(std::int16_t number);

protected:
    // With the group's records named as the account's, and their types, looked up once each.
    void AddAccountLines(QLRCompte& compte, const TotauxKinds& kinds, bool quiet, bool onlyNewFilters) override;

private:
    // While the application quits or the group closes, nothing is computed.
    bool Spared() const;
    // The type of the group's category or third party, 0 when it has none; during a walk over an
    // account, each id's read once.
    std::uint8_t CategorieType(std::int16_t id);
    std::uint8_t TiersType(std::int16_t id);
    // The kinds asked that are kept: the account kinds kept current, the dashboard when enabled.
    TotauxKinds Kept(const TotauxKinds& kinds) const;
    QLRUserTitresSet* Titres() const;
    // `sign` -1 takes the document off again; quiet, nothing is broadcast.
    void FileSales(const Facture& facture, double sign, bool quiet);
    void FileVente(CPArray_T<VentesTotalItem>& items, std::uint16_t month, std::uint16_t year, std::uint32_t id,
                   double quantity, double amount, bool quiet);
    void FileTdBFacture(const Facture& facture, double sign, bool quiet);
    bool FilesTdB(const TotauxKinds& kinds) const;
    // An operation's figure (its amount without VAT, converted) under its category's and third
    // party's blocks; a split line's share moved from its operation's blocks to its own.
    void FileTdBOperation(QLRCompte& compte, const Operation& operation, double sign, bool quiet);
    void FileTdBSplit(QLRCompte& compte, const Operation& operation, const SousOperation& split, double sign,
                      bool quiet);
    void FileTdBLine(QLRCompte& compte, std::int16_t status, std::int16_t categorie, std::int16_t tiers,
                     std::uint16_t month, CPDate date, double figure, bool income, bool quiet);
    // Whether the month filed last is that one.
    bool FiledLastTdB(std::uint16_t month, std::uint16_t year);
    // `change` is given the month's parts where they lie, the month inserted when new.
    template <typename Change>
    void ChangeTdB(std::uint16_t month, std::uint16_t year, bool quiet, Change change);
    void VentesRange(const CPArray_T<VentesTotalItem>& stored, std::uint32_t id, std::uint16_t firstMonth,
                     std::uint16_t firstYear, std::uint16_t lastMonth, std::uint16_t lastYear,
                     CPArray_T<VentesTotalItem>& items, double& amount, double& quantity);
    bool FindCompteEntry(QLRCompte& compte, UserCompte& entry);
    void Recompute(const TotauxKinds& kinds);
    void Follow(QLRCompte& compte);
    void Leave(QLRCompte& compte);

    QLRUserPreferences& mGroup;
    CPResourceSet* mComptes = nullptr;
    CPResourceSet* mDevises = nullptr;
    CPResourceSet* mCategories = nullptr;
    CPResourceSet* mAffectations = nullptr;
    CPResourceSet* mModes = nullptr;
    CPResourceSet* mFilters = nullptr;
    CPResourceSet* mFilterSheets = nullptr;
    CPResourceSet* mTitres = nullptr;
    CPResourceSet* mPostes = nullptr;
    CPResourceSet* mTiers = nullptr;
    CPResourceSet* mAffaires = nullptr;
    CPResourceSet* mArticles = nullptr;
    CPResourceSet* mTauxTVA = nullptr;
    QLRUserBudgetLines mBudgetLines;
    std::uint8_t mSalesEnabled = 0;
    std::uint8_t mDashboardEnabled = 0;
    CPArray_T<VentesTotalItem> mVentesArticles{5};
    CPArray_T<VentesTotalItem> mVentesClients{5};
    CPArray_T<TdBTotalItem> mTdB{5};
    // Where the month filed last was: a walk files its lines mostly month after month. Checked
    // against the month and year found there before it is used.
    std::uint32_t mLastTdB = 0;
    QLRFacturesDataArray mFacturesData;
    std::uint8_t mFacturesDataValid = 0;
    // The currency of the account being filed.
    QLRMainDeviseConverter mConverter;
    std::uint8_t mGroupClosing = 0;
    // The account on its way out while the kinds it counted in are computed again.
    QLRCompte* mLeaving = nullptr;
    // The types read during a walk over an account, by id: the type plus one, 0 not read yet; and
    // the days of the lines' dates, which the dashboard files its lines by.
    struct HeldTypes {
        std::vector<std::uint8_t> categories;
        std::vector<std::uint8_t> tiers;
        CPDayKeyMemo days;
    };
    std::unique_ptr<HeldTypes> mHeldTypes;
};
