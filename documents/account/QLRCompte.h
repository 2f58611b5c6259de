#pragma once
// One account (bank, savings, securities or cash) as a document: its settings, its operations
// and split lines, and the modules that show it. Nearly every other part of the application reads
// an account through this class.
//
// Its chain: QLRCompte (state, settings, the bookkeeping and messages of the operation store),
// QLRMacCompte (the account file), QLRCarbonCompte (the two resource storages) and QLR3Compte
// (the version-3 file form: opening and creating the file, the information block and the stored
// operations and split lines), the only one ever built.
//
// Operations and split lines are named by their positions: the byte offsets of their 256-byte
// slots in the data part of the account file. Positions stay valid while the account is open.

#include "documents/account/QLRCompteMessages.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/core/CPLifeControler.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPWriteStep.h"
#include "framework/storage/sets/CPAliasRef.h"
#include "framework/storage/sets/CPFileReferenceSet.h"
#include "framework/storage/describe/CPFormulaProviders.h"
#include "framework/storage/describe/CPModelObject.h"
#include "framework/storage/describe/CPVariablesProvider.h"
#include "framework/views/CPPlateformWindowOwner.h"
#include "model/context/QLRCompteServices.h"
#include "model/context/QLRContainerServices.h"
#include "model/context/QLROpenDetails.h"
#include "model/context/QLRSmallNoteHandler.h"
#include "model/context/QLREditorServices.h"
#include "model/records/AccountRecords.h"
#include "model/records/AccountingRecords.h"
#include "model/records/AmountRecords.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "model/records/GroupListRecords.h"
#include "model/records/GroupPreferenceRecords.h"
#include "model/records/OperationRecords.h"
#include "model/records/Version3Records.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CPDataStructure;
class CPDialDialog;
class CPXMLWriterNode;
struct QLRSelectionMask;
class CPFormattedStream;
class CPImExStructure;
class CPStream;
struct QLROpenEvent;
class CPResourceSet;
class CPResourceStorage;
class QLRCompteModuleLink;
class QLRWebPageReceiver;
class QLRCompteTotaux;
class QLRCompteEntryLists;
class QLRUserPreferences;

#pragma pack(push, 2)
// One separator of the operation list ('PREF' 1083, an array of them); kept as it is.
struct QLRCompteSeparateur {
    std::uint8_t data[10];
};
#pragma pack(pop)
static_assert(sizeof(QLRCompteSeparateur) == 10);

// The account's currency codes are packed as the group packs them (first letter lowest).
namespace qlr_devise {
constexpr OSType kEuro = TextCode("EUR");
constexpr OSType kEcu = TextCode("XEU");
}  // namespace qlr_devise

// The VAT of one split line of an operation with several rates; kept in memory only.
struct QLRTVAMultipleItem {
    std::int32_t tva = 0;
    double montantHT = 0.0;
    double montantTVA = 0.0;
};

// What an import of lists from another account copies: the other account's file, then one flag
// per list (0: not copied), in this order.
struct QLRCompteImportListesInfos {
    CPFileSpec file;
    std::uint8_t categories = 0;
    std::uint8_t affectations = 0;
    std::uint8_t modes = 0;
    std::uint8_t chequiers = 0;
    std::uint8_t opAutos = 0;
    std::uint8_t opPreds = 0;
    std::uint8_t sousOps = 0;
    std::uint8_t libelles = 0;
    std::uint8_t selections = 0;
    // With the filter sheets.
    std::uint8_t filters = 0;
    std::uint8_t banque = 0;
    std::uint8_t reports = 0;
};

class QLRCompte : public CPLifeControler,
                  public CPCommandHandler,
                  public CPBroadcaster,
                  public CPDefinedModelObject,
                  public CPFunctionsProvider,
                  public CPVariablesProvider,
                  public QLRSmallNoteHandler,
                  public CPPlateformWindowOwner,
                  public QLRContainerCompte,
                  public QLRCompteServices {
public:
    // The modules an account points to; each module sets and clears its own slot.
    enum class ModuleSlot : std::uint8_t {
        kList,
        kBilan,  // four kinds, 0 to 3
        kAffectations = kBilan + 4,
        kBilanCroise,
        kTresor,
        kFiltres,
        kPortefeuille,
        kTelematique,
        kNotes,
        kReleves,
        kCount
    };

    // A batch of changes: 'CPTE' 20 when built, 21 when it goes, also when an exception passes.
    class ChangesGuard {
    public:
        explicit ChangesGuard(QLRCompte& compte) : mCompte(compte) { mCompte.BeginChanges(); }
        ~ChangesGuard() { mCompte.EndChanges(); }
        ChangesGuard(const ChangesGuard&) = delete;
        ChangesGuard& operator=(const ChangesGuard&) = delete;

    private:
        QLRCompte& mCompte;
    };

    // A long run of additions (a transfer file's operations) as one step whose new records wait
    // in memory: the data file takes them in one write at its end and the information block once,
    // not a write and a block for each operation. A run inside another leaves the writing to the
    // outer one.
    class NewRecordsGathered {
    public:
        explicit NewRecordsGathered(QLRCompte& compte) : mCompte(compte) { mCompte.GatherNewRecords(); }
        // Writes what waits, also when an exception passes (its failure is then let go).
        ~NewRecordsGathered();
        NewRecordsGathered(const NewRecordsGathered&) = delete;
        NewRecordsGathered& operator=(const NewRecordsGathered&) = delete;

        // Writes what waits and ends the step; throws what fails.
        void Write();

    private:
        QLRCompte& mCompte;
        CPWriteStep mStep;
        bool mGathering = true;
    };

    // The group the account belongs to, never changed (null: none, so no main currency, no
    // accepted password and no lists to share). The account's cached totals are made with it. The
    // account's formula functions (string list 368, entries 2 to 5, and the currencies) and
    // variables (list 369, entries 1 to 3) chain to the group's.
    explicit QLRCompte(QLRUserPreferences* groupe);
    // Deletes the modules still referenced, then the totals; the concrete account has closed it
    // first.
    ~QLRCompte() override;

    // ---- Lifecycle ----
    // The base part of opening, once the file, the sets and the data are ready: the totals attach
    // to the account, the container registers it ('CONT' 6), and unless `noGroupLink` it is
    // linked to its group.
    virtual void Open(bool isNew, bool noGroupLink, bool checkReload);
    // Nothing for an account the group does not list, unless new. Else the group's VAT rates,
    // categories and third parties whose names the account lacks join its own; a new account
    // also gets the default payment modes of its type (with a cheque book "ChÃ©quier" for a
    // cheque account, given to its first cheque mode); the four lists are sorted, and the
    // group's postal address becomes the account's ('CPTE' 3). In a group that charges VAT a new
    // account enters its debits at a purchase rate and its credits at a sale rate (TakeDefaultTauxTVA).
    virtual void AttachToGroup(bool isNew);
    // Where the group's VAT applies, the account's defaults for new operations take the purchase
    // rate and the sale rate of goods with the highest percentage of its list ('CPTE' 4); nothing
    // when the list has neither.
    void TakeDefaultTauxTVA();
    // The first call deletes the dependants, marks the account closed and has the container
    // forget it ('CONT' 7); later calls do nothing.
    virtual void Close();
    virtual bool IsOpen() const { return mIsOpen != 0; }
    virtual bool IsClosed() const { return mIsClosed != 0; }
    // 'CONT' 8 from the container with the account.
    virtual void Show();
    virtual void GetFileSpec(CPFileSpec& spec) = 0;
    virtual CPResourceStorage* GetStorage() = 0;
    QLRUserPreferences* GetGroupe() const { return mGroupe; }
    // The container, null when the account has none.
    virtual QLRContainerServices* GetContainer() const = 0;
    QLRCompte* GetCompteDocument() override { return this; }
    // The detail windows open on the account.
    QLROpenDetails& GetOpenDetails() { return mOpenDetails; }

    // ---- File references: kept in the storage GetAliasStorage gives, as aliases (mode 1). `base`
    // is the file a reference is relative to (null: none).
    virtual CPResourceStorage* GetAliasStorage() = 0;
    virtual std::uint32_t GetFileReferenceMode() { return 1; }
    virtual bool AddFileReference(const CPFileSpec* base, const CPFileSpec& file, std::int16_t& id);
    virtual bool StoreFileReference(const CPFileSpec* base, const CPFileSpec& file, std::int16_t id);
    virtual bool FileReferenceExists(std::int16_t id);
    virtual bool UpdateFileReference(const CPFileSpec* base, const CPFileSpec& file, std::int16_t id);
    virtual bool RemoveFileReference(std::int16_t id);
    // When the file cannot be reached and `ask` is set, the user is asked to locate it; `reach` as
    // the file-reference functions take it.
    virtual bool ResolveFileReference(std::int16_t id, bool ask, ConstStringPtr prompt, const OSType* types,
                                      std::int16_t typeCount, const CPFileSpec* base, CPFileSpec& file,
                                      CPReferenceReach reach = CPReferenceReach::Anywhere);
    // Adds to the set the records of "<name>.txt" from the application's data folder of that kind
    // (5: the payment modes); false, the set unchanged, when there is no such file.
    virtual bool ImportDefaultList(std::int16_t kind, ConstStringPtr name, CPResourceSet& set,
                                   CPDataStructure& descriptor);

    // ---- Record sets: the concrete account's, while it is open; null before.
    virtual CPResourceSet* GetResIndexesSet() { return nullptr; }
    virtual CPResourceSet* GetPreferencesSet() { return nullptr; }
    virtual CPResourceSet* GetAffairesSet() { return nullptr; }
    virtual CPResourceSet* GetAffectationsSet() { return nullptr; }
    virtual CPResourceSet* GetCategoriesSet() { return nullptr; }
    virtual CPResourceSet* GetChequiersSet() { return nullptr; }
    virtual CPResourceSet* GetTargetsSet() { return nullptr; }
    virtual CPResourceSet* GetDicoSet() { return nullptr; }
    virtual CPResourceSet* GetModesSet() { return nullptr; }
    virtual CPResourceSet* GetOpAutosSet() { return nullptr; }
    virtual CPResourceSet* GetOpGeneratesSet() { return nullptr; }
    virtual CPResourceSet* GetAutosSsOpsSet() { return nullptr; }
    virtual CPResourceSet* GetOpPredsSet() { return nullptr; }
    virtual CPResourceSet* GetPredSsOpsSet() { return nullptr; }
    virtual CPResourceSet* GetSsOpPredsSet() { return nullptr; }
    virtual CPResourceSet* GetTauxTVASet() { return nullptr; }
    virtual CPResourceSet* GetTiersSet() { return nullptr; }
    virtual CPResourceSet* GetTitresSet() { return nullptr; }
    virtual CPResourceSet* GetLibellesSet() { return nullptr; }
    virtual CPResourceSet* GetFiltersSet() { return nullptr; }
    virtual CPResourceSet* GetFiltersSetsSet() { return nullptr; }
    virtual CPResourceSet* GetSelectionsSet() { return nullptr; }
    virtual CPResourceSet* GetEventsSet() { return nullptr; }
    virtual CPResourceSet* GetSimulationsSet() { return nullptr; }
    virtual CPResourceSet* GetPlacementEmpruntSet() { return nullptr; }
    virtual CPResourceSet* GetListColumnsSet() { return nullptr; }
    virtual CPResourceSet* GetModuleDisplayPrefsSet() { return nullptr; }
    virtual CPResourceSet* GetTablePrefsSet() { return nullptr; }
    virtual CPResourceSet* GetPageSetupSet() { return nullptr; }
    virtual CPResourceSet* GetWindowPosSet() { return nullptr; }
    virtual CPResourceSet* GetNotesTextSet() { return nullptr; }
    virtual CPResourceSet* GetNotesStyleSet() { return nullptr; }
    virtual CPResourceSet* GetSmallNotesTextSet() { return nullptr; }
    virtual CPResourceSet* GetSmallNotesStyleSet() { return nullptr; }
    virtual CPResourceSet* GetSmallNotesInfosSet() { return nullptr; }

    // 'CPTE' 15, 16, 17, 22, 23 or 24 with the account: a record added to one of its lists. Not
    // while the account takes the group's records (AttachToGroup) when the record is named: the
    // group holds it under that name already, and would walk its lists once per record for
    // nothing. An unnamed one is told, for the group to drop it.
    void NotifyListItemAdded(std::int32_t number, ConstStringPtr name);
    // The group's decimals and thousands separator, for the editors of amounts.
    QLRNumberFormat GetNumberFormat();

    // ---- List items. The operations, split lines and templates name the items of the lists by
    // their record ids (0: none). A use test writes the account's name into `compteName` first
    // (when given). A replacement rewrites every reference to the first id as the second, writing
    // back only what changed ('CPTE' 7 and 10 for operations and split lines); it does nothing
    // when the first id is not in the list. A clear is the replacement by 0. Renaming into a name
    // another item bears merges the item into that one and removes it.
    // Where the items of one list are named.
    struct ListPlaces;
    bool IsCategorieUsed(std::int16_t id, StringPtr compteName);
    bool IsAffectationUsed(std::int16_t id, StringPtr compteName);
    // Operations only.
    bool IsModeUsed(std::int16_t id, StringPtr compteName);
    // Securities operations only.
    bool IsTitreUsed(std::int16_t id, StringPtr compteName);
    // Payment modes with a fixed cheque book only.
    bool IsChequierUsed(std::int16_t id, StringPtr compteName);
    // Payment modes with a fixed destination, automatic and predefined operations, operations.
    bool IsTargetUsed(std::int16_t id, StringPtr compteName);
    bool IsTauxTVAUsed(std::int16_t id, StringPtr compteName);
    bool IsTiersUsed(std::int16_t id, StringPtr compteName);
    bool IsAffaireUsed(std::int16_t id, StringPtr compteName);
    virtual void ReplaceCategorie(std::int16_t oldID, std::int16_t newID);
    virtual void ReplaceAffectation(std::int16_t oldID, std::int16_t newID);
    virtual void ReplaceMode(std::int16_t oldID, std::int16_t newID);
    virtual void ReplaceTitre(std::int16_t oldID, std::int16_t newID);
    // Every payment mode's cheque book, whether it asks for one each time or not.
    virtual void ReplaceChequier(std::int16_t oldID, std::int16_t newID);
    // The mirror of an automatic operation whose destination changes is forgotten.
    virtual void ReplaceTarget(std::int16_t oldID, std::int16_t newID);
    // The default values' two rates are tested and written one after the other.
    virtual void ReplaceTauxTVA(std::int16_t oldID, std::int16_t newID);
    virtual void ReplaceTiers(std::int16_t oldID, std::int16_t newID);
    virtual void ReplaceAffaire(std::int16_t oldID, std::int16_t newID);
    virtual void RenameCategorie(std::int16_t id, ConstStringPtr newName);
    virtual void RenameAffectation(std::int16_t id, ConstStringPtr newName);
    virtual void RenameMode(std::int16_t id, ConstStringPtr newName);
    virtual void RenameTitre(std::int16_t id, ConstStringPtr newName);
    virtual void RenameChequier(std::int16_t id, ConstStringPtr newName);
    virtual void RenameTarget(std::int16_t id, ConstStringPtr newName);
    virtual void RenameTauxTVA(std::int16_t id, ConstStringPtr newName);
    virtual void RenameTiers(std::int16_t id, ConstStringPtr newName);
    virtual void RenameAffaire(std::int16_t id, ConstStringPtr newName);
    virtual void ClearCategorie(std::int16_t id);
    virtual void ClearAffectation(std::int16_t id);
    virtual void ClearMode(std::int16_t id);
    virtual void ClearTitre(std::int16_t id);
    virtual void ClearChequier(std::int16_t id);
    virtual void ClearTarget(std::int16_t id);
    virtual void ClearTauxTVA(std::int16_t id);
    virtual void ClearTiers(std::int16_t id);
    virtual void ClearAffaire(std::int16_t id);
    // Copies into another account, matched by name: the other account's item of this item's
    // name, else with `create` a new item there holding this one's record (a payment mode without
    // its cheque book, destination and card), else 0. 0 for an id the list lacks.
    std::int16_t CopyCategorieToCompte(std::int16_t id, QLRCompte& other, bool create);
    std::int16_t CopyAffectationToCompte(std::int16_t id, QLRCompte& other, bool create);
    std::int16_t CopyModeToCompte(std::int16_t id, QLRCompte& other, bool create);
    std::int16_t CopyTauxTVAToCompte(std::int16_t id, QLRCompte& other, bool create);
    std::int16_t CopyTiersToCompte(std::int16_t id, QLRCompte& other, bool create);
    std::int16_t CopyAffaireToCompte(std::int16_t id, QLRCompte& other, bool create);
    // From the group, matched by name: the account's item named `targetName` (when given) takes
    // the group item's name, else the account's item of that name is found, else with `create`
    // the group's record is added; `update` overwrites the account's record with the group's
    // (payment modes are never overwritten). 0 for an id the group lacks or nothing found.
    std::int16_t ImportCategorieFromGroup(QLRUserPreferences& group, std::int16_t groupID, ConstStringPtr targetName,
                                          bool create, bool update);
    std::int16_t ImportAffectationFromGroup(QLRUserPreferences& group, std::int16_t groupID,
                                            ConstStringPtr targetName, bool create, bool update);
    std::int16_t ImportModeFromGroup(QLRUserPreferences& group, std::int16_t groupID, ConstStringPtr targetName,
                                     bool create);
    std::int16_t ImportTauxTVAFromGroup(QLRUserPreferences& group, std::int16_t groupID, ConstStringPtr targetName,
                                        bool create, bool update);
    std::int16_t ImportTiersFromGroup(QLRUserPreferences& group, std::int16_t groupID, ConstStringPtr targetName,
                                      bool create, bool update);
    std::int16_t ImportAffaireFromGroup(QLRUserPreferences& group, std::int16_t groupID, ConstStringPtr targetName,
                                        bool create, bool update);
    // Into the group, as the copies into another account, `update` overwriting the group's record.
    std::int16_t ExportCategorieToGroup(QLRUserPreferences& group, std::int16_t id, bool create, bool update);
    std::int16_t ExportAffectationToGroup(QLRUserPreferences& group, std::int16_t id, bool create, bool update);
    std::int16_t ExportModeToGroup(QLRUserPreferences& group, std::int16_t id, bool create);
    std::int16_t ExportTauxTVAToGroup(QLRUserPreferences& group, std::int16_t id, bool create, bool update);
    std::int16_t ExportTiersToGroup(QLRUserPreferences& group, std::int16_t id, bool create, bool update);
    std::int16_t ExportAffaireToGroup(QLRUserPreferences& group, std::int16_t id, bool create, bool update);
    // Destinations on the same account file become the first of them, asking for files that
    // moved; a later one still named somewhere is kept.
    void MergeDuplicateTargets();
    // Copies the other account's securities flag, then the lists and settings that the options
    // name. A record comes under its own id and name, and only when this account has no record
    // of that id; what names a list that is not copied is cleared (the masks drop their lists).
    // The split lines of templates and the filter sheets come whole.
    virtual void ImportListsFromCompte(QLRCompte& other, const QLRCompteImportListesInfos& options);
    // From the open account of the options' file, else from that file opened for the import and
    // closed after it; false, nothing imported, when it cannot be opened.
    bool ImportListsFromCompteFile(const QLRCompteImportListesInfos& options);

    // ---- Settings ----
    // 1 cheque, 2 savings, 3 securities, 4 other, 5 cash: the block's type, 1 when it is 0.
    virtual std::uint8_t GetType();
    // Writes the block; 'CPTE' 18 with the type byte.
    virtual void SetType(std::uint8_t type);
    // The block's currency, or the group's main currency when it is 0.
    virtual OSType GetDevise();
    // The type and the currency an information block gives, as GetType and GetDevise say: the
    // open account's block, or a file's read without opening it.
    static std::uint8_t TypeOfInfos(const QLR3CompteInfos& infos);
    static OSType DeviseOfInfos(const QLR3CompteInfos& infos, QLRUserPreferences* group);
    // Writes the block and has the group record the currency; 'CPTE' 1.
    virtual void SetDevise(OSType code);
    // Whether the currency is the euro or the ecu.
    virtual bool IsEuroCompte();
    virtual void GetAddress(QLRUserAddress& address);
    // 'CPTE' 3.
    virtual void SetAddress(const QLRUserAddress& address);
    virtual void GetBanqueInfos(QLRCompteBanqueInfos& infos);
    // 'CPTE' 2.
    virtual void SetBanqueInfos(const QLRCompteBanqueInfos& infos);
    // The user picks one of the bank's three contacts; false, the choice kept, on a cancel.
    virtual bool ChooseContact();
    // The contact last chosen, 1 to 3 (0: none).
    virtual std::int16_t GetContact() { return mContactChoisi; }
    virtual void GetRemiseInfos(RemiseInfos& infos);
    // Into the list preferences; 'CPTE' 13 with the caller's record.
    virtual void SetRemiseInfos(const RemiseInfos& infos);
    // Whether the group's artist-author activity is subject to VAT (regime 1).
    virtual bool HasTVA();
    virtual void SetTVA(bool flag);
    virtual bool HasNoPiece();
    virtual void SetNoPiece(bool flag);
    virtual bool HasTitres();
    // Writes the block; 'CPTE' 19 with the flag byte only when `notify`.
    virtual void SetTitres(bool flag, bool notify);
    // Whether a live operation is not a securities operation.
    virtual bool HasNonTitreOperation();
    void GetDefaultValues(QLRCompteDefaultValues& values) override;
    // 'CPTE' 4.
    virtual void SetDefaultValues(const QLRCompteDefaultValues& values);
    virtual bool GetGenererAuto();
    virtual void SetGenererAuto(bool flag);
    virtual void SetPrefsTab(std::int16_t tab) { mPrefsTab = tab; }
    std::int16_t GetPrefsTab() const { return mPrefsTab; }
    virtual CPDate GetHistoriqueDate();
    virtual CPDate GetDateVerrouillage();
    // Writes the block; 'CPTE' 26 with the date.
    virtual void SetDateVerrouillage(CPDate date);

    // The password, kept scrambled in the information block; false when there is none.
    virtual bool GetPassword(StringPtr password) = 0;
    // The text, or none when `flag` is false; writes the block.
    virtual void SetPassword(bool flag, ConstStringPtr password) = 0;
    // Whether the account may be opened: asks for the password when it has one.
    virtual bool CheckPassword() = 0;

    void GetListPrefs(QLRCompteListPrefs& prefs) const { prefs = mListPrefs; }
    // 'CPTE' 5.
    virtual void SetListPrefs(const QLRCompteListPrefs& prefs);
    void GetSeparateurs(CPArray_T<QLRCompteSeparateur>& separateurs) const { separateurs.AssignFrom(mSeparateurs); }
    void SetSeparateurs(const CPArray_T<QLRCompteSeparateur>& separateurs) { mSeparateurs.AssignFrom(separateurs); }
    void GetBilanPrefs(QLRCompteBilanPrefs& prefs) const { prefs = mBilanPrefs; }
    void SetBilanPrefs(const QLRCompteBilanPrefs& prefs) { mBilanPrefs = prefs; }
    void GetAffectationsPrefs(QLRCompteAffectationsPrefs& prefs) const { prefs = mAffectationsPrefs; }
    void SetAffectationsPrefs(const QLRCompteAffectationsPrefs& prefs) { mAffectationsPrefs = prefs; }
    void GetBilanCroisePrefs(QLRCompteBilanCroisePrefs& prefs) const { prefs = mBilanCroisePrefs; }
    void SetBilanCroisePrefs(const QLRCompteBilanCroisePrefs& prefs) { mBilanCroisePrefs = prefs; }
    void GetFiltresPrefs(QLRCompteFiltresPrefs& prefs) const { prefs = mFiltresPrefs; }
    void SetFiltresPrefs(const QLRCompteFiltresPrefs& prefs) { mFiltresPrefs = prefs; }
    void GetTresorPrefs(QLRCompteTresorPrefs& prefs) const { prefs = mTresorPrefs; }
    void SetTresorPrefs(const QLRCompteTresorPrefs& prefs) { mTresorPrefs = prefs; }
    void GetTitresPrefs(QLRCompteTitresPrefs& prefs) const { prefs = mTitresPrefs; }
    void SetTitresPrefs(const QLRCompteTitresPrefs& prefs) { mTitresPrefs = prefs; }
    // The internet-statement and notes view settings; setting them broadcasts nothing.
    virtual void GetInternetStatementPrefs(QLRCompteInternetPrefs& prefs) { prefs = mInternetPrefs; }
    virtual void SetInternetStatementPrefs(const QLRCompteInternetPrefs& prefs) { mInternetPrefs = prefs; }
    virtual void GetNotesPrefs(QLRCompteNotesPrefs& prefs) { prefs = mNotesPrefs; }
    virtual void SetNotesPrefs(const QLRCompteNotesPrefs& prefs) { mNotesPrefs = prefs; }
    // The file of the operations downloaded from the bank, beside the account file and named
    // after its whole name, " (Tel)". A store under an older name cut from the account's (the
    // first 25 characters, " (Tel)"; or 21, " (Minitel)") is renamed to it when no other account
    // file of the folder gives that name. An empty location when no name fits the path.
    virtual void GetTelFileSpec(CPFileSpec& file);
    // The account's note texts, text and styles under one id. Getting answers whether the styles
    // were read (false without a text); a note without text or styles removes that record; the
    // answer of putting is the styles' step.
    virtual bool GetNoteText(std::int16_t id, StringPtr name, CPText& note);
    virtual bool PutNoteText(std::int16_t id, ConstStringPtr name, const CPText& note);
    virtual bool RemoveNoteText(std::int16_t id);
    // Whether the list was shown once already; `set` marks it so.
    bool CheckListShownOnce(bool set) {
        const bool shown = mListShownOnce;
        mListShownOnce = mListShownOnce || set;
        return shown;
    }
    void GetRelevesPrefs(QLRCompteRelevesPrefs& prefs) const { prefs = mRelevesPrefs; }
    void SetRelevesPrefs(const QLRCompteRelevesPrefs& prefs) { mRelevesPrefs = prefs; }
    // The group's PDF statements folder of this account's file, and "<name>.pdf" in it; false
    // without a group.
    bool GetPdfStatementsFolder(CPFileSpec& folder, bool create);
    bool GetPdfStatementFileSpec(ConstStringPtr name, CPFileSpec& file);

    // Fixed records read and written when asked, not kept: a missing record leaves the caller's
    // record as it was (and answers false); a setter answers whether the record was stored. The
    // accounting export settings carry the account's name in their bank account field.
    virtual bool GetExportComptableInfos(QLRExportComptableInfos& infos);
    virtual bool SetExportComptableInfos(const QLRExportComptableInfos& infos);
    virtual bool GetImportComptableInfos(QLRImportComptableInfos& infos);
    virtual bool SetImportComptableInfos(const QLRImportComptableInfos& infos);
    virtual bool GetInternetPrefs(QLRComptePointagePrefs& prefs);
    virtual bool SetInternetPrefs(const QLRComptePointagePrefs& prefs);
    virtual bool GetPalmPrefs(QLRComptePalmPrefs& prefs);
    virtual bool SetPalmPrefs(const QLRComptePalmPrefs& prefs);

    // ---- Amounts ----
    // The initial balances, planned, committed and reconciled.
    virtual void GetReport(MontantSet& report);
    // Writes the block, then ReportsChanged.
    virtual void SetReport(const MontantSet& report);
    // The new balances start the totals' cash-flow series; then 'CPTE' 12 with the former
    // balances and the new ones.
    virtual void ReportsChanged(const MontantSet& former, const MontantSet& current);
    // The sums of the live operations by status.
    virtual void GetTotal(MontantSet& total);
    virtual void SetTotal(const MontantSet& total);
    // The securities amounts by status, which the account's totals keep.
    virtual void GetTitresSoldes(MontantSet& soldes);
    QLRCompteTotaux* GetTotaux() const { return mTotaux; }
    // 'CPTE' 14 with the securities amounts and the value.
    virtual void BroadcastTitresSoldes(double value);
    // Initial balances, totals and securities amounts, by status.
    virtual void GetSoldes(MontantSet& soldes);
    // Initial balances and totals only, by status.
    void GetReportPlusTotal(MontantSet& soldes);
    // From the balances p, c, r by status: p + c + r, c + r and r.
    virtual void GetSoldesCumules(MontantSet& soldes);
    void GetExtMontantTous(ExtMontant& montant) const { montant = mExtMontantTous; }
    void ResetExtMontantTous() { mExtMontantTous.Clear(); }
    void GetExtMontantPointes(ExtMontant& montant) const { montant = mExtMontantPointes; }
    void ResetExtMontantPointes() { mExtMontantPointes.Clear(); }
    // The amount in euros, and back; unchanged for an account in euros.
    double ToEuro(double amount);
    double FromEuro(double amount);
    // Bank code, branch, account number and key, one blank apart.
    void GetRIBText(StringPtr text);
    // The IBAN prefix and the bank details run together, in groups of four characters.
    void GetIBANText(StringPtr text);

    // ---- Accounting entry lines (QLRCompteEcritures.cpp) ----
    // Held for the length of an export: its lines read the currency and each category, rate and
    // third party once (QLRCompteEntryLists), not from the files at every line.
    class EntryListsHold {
    public:
        explicit EntryListsHold(QLRCompte& compte);
        ~EntryListsHold();
        EntryListsHold(const EntryListsHold&) = delete;
        EntryListsHold& operator=(const EntryListsHold&) = delete;

    private:
        QLRCompte& mCompte;
        std::shared_ptr<QLRCompteEntryLists> mOuter;
    };
    // The held lists during an export, else ones read afresh.
    std::shared_ptr<QLRCompteEntryLists> EntryLists();
    // Each fills one record from an operation or one of its split lines and answers whether it
    // made one: an amount within 0.0001 of zero makes none. `bankMode` dates by the reconciliation
    // date; `mixed` leaves out what the split lines carry. The journal keeps 4 characters. The
    // line is filled in place, so the texts and accounts given are never the line's own.
    bool MakeEcritureCategorie(CPComptaEcriture& line, const Operation& operation, bool bankMode,
                               ConstStringPtr journal, const CPComptaCompte& defaultAccount,
                               const CPComptaCompte* section, bool mixed);
    bool MakeEcritureCategorieSousOp(CPComptaEcriture& line, const Operation& operation, const SousOperation& split,
                                     ConstStringPtr journal, const CPComptaCompte& defaultAccount,
                                     const CPComptaCompte* section);
    bool MakeEcritureTVA(CPComptaEcriture& line, const Operation& operation, bool bankMode, ConstStringPtr journal,
                         const CPComptaCompte& defaultVAT, bool mixed);
    bool MakeEcritureTVASousOp(CPComptaEcriture& line, const Operation& operation, const SousOperation& split,
                               ConstStringPtr journal, const CPComptaCompte& defaultVAT);
    // The VAT a rate with an account number computes on the amount.
    bool MakeEcritureTVACalculee(CPComptaEcriture& line, const Operation& operation, bool bankMode,
                                 ConstStringPtr journal, bool mixed);
    bool MakeEcritureTVACalculeeSousOp(CPComptaEcriture& line, const Operation& operation, const SousOperation& split,
                                       ConstStringPtr journal);
    bool MakeEcritureTiers(CPComptaEcriture& line, const Operation& operation, bool bankMode, ConstStringPtr journal,
                           const CPComptaCompte& defaultTiers, bool mixed);
    bool MakeEcritureTiersSousOp(CPComptaEcriture& line, const Operation& operation, const SousOperation& split,
                                 bool bankMode, ConstStringPtr journal, const CPComptaCompte& defaultTiers);
    bool MakeEcritureBanque(CPComptaEcriture& line, const Operation& operation, ConstStringPtr journal,
                            const CPComptaCompte& bank);
    bool MakeDepenseRecette(CPComptaDepenseRecette& record, const Operation& operation, ConstStringPtr journal,
                            const CPComptaCompte& defaultAccount, const CPComptaCompte& defaultTiers,
                            const CPComptaCompte& bank, bool mixed);
    bool MakeDepenseRecetteSousOp(CPComptaDepenseRecette& record, const Operation& operation,
                                  const SousOperation& split, ConstStringPtr journal,
                                  const CPComptaCompte& defaultAccount, const CPComptaCompte& defaultTiers,
                                  const CPComptaCompte& bank);

    // ---- Operation store ----
    // Lock-date tests: a date of 0 counts as after any lock date; days are compared.
    virtual bool CanAddOperation(const Operation& operation);
    virtual bool CanChangeOperation(const Operation& former, const Operation& current);
    virtual bool CanDeleteOperation(const Operation& operation);
    virtual std::uint16_t CountOperations();
    // Stores a new operation (numbered unless `keepID`); refused before the lock date with
    // string list 351 entry 35. 'CPTE' 6.
    virtual void AddOperation(Operation& operation, std::uint32_t& position, bool keepID) = 0;
    // Told before `count` operations and split lines are added in a row (a copy), so that the
    // storage grows once.
    virtual void ExpectNewRecords(std::size_t) {}
    // NewRecordsGathered's work: an account whose store can keep new records in memory keeps them
    // until the matching WriteGatheredRecords.
    virtual void GatherNewRecords() {}
    virtual void WriteGatheredRecords() {}
    // The walks of the live operations, in file order; true while one was read.
    virtual bool FirstOperation(Operation& operation, std::uint32_t& position) = 0;
    virtual bool NextOperation(Operation& operation, std::uint32_t& position) = 0;
    // The n-th live operation (n of 1 or less: the first).
    virtual bool GetOperationByIndex(std::int32_t n, Operation& operation, std::uint32_t& position);
    virtual bool FindOperationById(std::uint32_t id, Operation& operation, std::uint32_t& position);
    // The operation list selects it, when the list is open.
    virtual void SelectOperation(std::uint32_t position, std::int32_t argument);
    // The live split lines of the operation of that data id, in file order.
    virtual bool FirstSousOperationOf(std::uint32_t operationID, SousOperation& split, std::uint32_t& position) = 0;
    virtual bool NextSousOperationOf(std::uint32_t operationID, SousOperation& split, std::uint32_t& position) = 0;
    virtual bool FirstSousOperation(const Operation& operation, SousOperation& split, std::uint32_t& position);
    virtual bool NextSousOperation(const Operation& operation, SousOperation& split, std::uint32_t& position);
    virtual bool FindSousOperationById(std::uint32_t operationPosition, std::uint32_t id, SousOperation& split,
                                       std::uint32_t& position);
    // The base parts of the store's changes: each reads what it reports and broadcasts it.
    void DeleteOperation(std::uint32_t position) override;
    void AddSousOperation(std::uint32_t operationPosition, SousOperation& split, std::uint32_t& position) override;
    void ChangeSousOperation(std::uint32_t operationPosition, const SousOperation& split,
                             std::uint32_t position) override;
    void DeleteSousOperation(std::uint32_t operationPosition, std::uint32_t position) override;
    // The bookkeeping of a change and of a deletion: totals, running pairs, deferred-card total,
    // then 'CPTE' 7 or 8.
    virtual void OperationChanged(std::uint32_t position, const Operation& former, const Operation& current);
    virtual void OperationDeleted(std::uint32_t position, const Operation& operation);
    // Committed, of a payment mode of the account whose debits are deferred to a day of the month.
    bool IsEncoursOperation(const Operation& operation);
    // The small notes (with an open note window) and the attached file of an operation or a
    // split line go with it.
    virtual void RemoveNoteRecords(std::uint16_t noteID, OSType kind, std::uint32_t operationPosition,
                                   std::uint32_t splitPosition);
    virtual void RemoveFileLink(std::uint16_t linkID, std::uint32_t position);
    // The note of an operation or of a split line; its window is opened by the container, a
    // refusal beeps.
    bool HasOperationNote(std::uint32_t operationPosition) { return HasNote(operationPosition, 0); }
    bool HasSousOperationNote(std::uint32_t operationPosition, std::uint32_t splitPosition) {
        return HasNote(operationPosition, splitPosition);
    }
    bool EditOperationNote(std::uint32_t operationPosition) { return EditNote(operationPosition, 0); }
    bool EditSousOperationNote(std::uint32_t operationPosition, std::uint32_t splitPosition) {
        return EditNote(operationPosition, splitPosition);
    }
    // The file attached to an operation or a split line, as a reference relative to the account
    // file: attaching where one is attached moves that reference in place.
    bool AttachFileToOperation(std::uint32_t operationPosition, const CPFileSpec& file) {
        return AttachFile(operationPosition, 0, file);
    }
    bool AttachFileToSousOperation(std::uint32_t operationPosition, std::uint32_t splitPosition,
                                   const CPFileSpec& file) {
        return AttachFile(operationPosition, splitPosition, file);
    }
    bool ResolveOperationFile(std::uint32_t operationPosition, CPFileSpec& file, bool ask, ConstStringPtr prompt,
                              OSType fileType) {
        return ResolveAttachedFile(operationPosition, 0, file, ask, prompt, fileType);
    }
    bool ResolveSousOperationFile(std::uint32_t operationPosition, std::uint32_t splitPosition, CPFileSpec& file,
                                  bool ask, ConstStringPtr prompt, OSType fileType) {
        return ResolveAttachedFile(operationPosition, splitPosition, file, ask, prompt, fileType);
    }
    bool HasOperationFile(std::uint32_t operationPosition) { return HasAttachedFile(operationPosition, 0); }
    bool HasSousOperationFile(std::uint32_t operationPosition, std::uint32_t splitPosition) {
        return HasAttachedFile(operationPosition, splitPosition);
    }
    void DetachOperationFile(std::uint32_t operationPosition) { DetachFile(operationPosition, 0); }
    void DetachSousOperationFile(std::uint32_t operationPosition, std::uint32_t splitPosition) {
        DetachFile(operationPosition, splitPosition);
    }
    void BeginChanges();
    void EndChanges();

    // ---- VAT and templates ----
    // The VAT part of the amount at the account's rate `tvaID`, rounded to the group's decimals;
    // `withoutVat`: the amount excludes VAT, else includes it. 0.0 for no rate or a missing one.
    virtual double ComputeTVA(std::int16_t tvaID, bool withoutVat, double amount);
    // The operation the automatic operation `id` makes on its next date: its lists, its month
    // under the month rule, its destination (none when a mirror carries the transfer, else the
    // payment mode's, asked when `context` allows), its amount, VAT and label with its variables
    // expanded, and the bank date its payment mode gives.
    // The amount is the amount text's value through the automatic operation's, the account's and
    // the group's functions, negated for a debit, 0.0 for a fictive one. A formula that fails is
    // shown (string list 258 entry 10), the amount is 0.0 and the answer false.
    virtual bool MakeOperationFromAuto(const OperationAuto& automatic, std::int16_t id, Operation& operation,
                                       std::uint8_t status, std::int32_t context);
    // The split line the predefined split line `predID` makes for the operation; `split` comes in
    // with the amount its "ComplÃ©ment" adds back. False, `split` unchanged, for a missing record,
    // a cancelled amount question or a formula that fails (shown).
    virtual bool MakeSousOperationFromPred(std::int16_t predID, const Operation& operation, SousOperation& split);
    // Adds to the operation at `position` the split lines those predefined split lines make, in
    // the array's order; true when at least one was added.
    virtual bool AddSousOperationsFromPreds(std::uint32_t position, const CPArray_T<std::int16_t>& predIDs);
    // Where a caller wants the made split lines to go instead of the operation.
    class SousOperationReceiver {
    public:
        virtual ~SousOperationReceiver() = default;
        virtual void AddSousOperation(std::uint32_t operationPosition, SousOperation& split,
                                      std::uint32_t& splitPosition, std::int32_t argument) = 0;
    };
    virtual bool AddSousOperationsFromPredsTo(SousOperationReceiver& receiver, std::uint32_t position,
                                              const CPArray_T<std::int16_t>& predIDs, std::int32_t argument);
    // The predefined split lines of an automatic ('AUSO') or predefined ('PDSO') operation, under
    // the operation's id and name. A missing list reads as empty (false).
    bool GetAutoSplits(std::int16_t id, CPArray_T<std::int16_t>& splits);
    void PutAutoSplits(std::int16_t id, ConstStringPtr name, const CPArray_T<std::int16_t>& splits);
    bool GetPredSplits(std::int16_t id, CPArray_T<std::int16_t>& splits);
    void PutPredSplits(std::int16_t id, ConstStringPtr name, const CPArray_T<std::int16_t>& splits);
    // Numbers of the operations (list 368 entries 2 to 5), then the group's currencies by code
    // (or by symbol with one argument): the argument in that currency, in the account's.
    bool CallFunction(ConstStringPtr name, const CPFormulaArguments& arguments, double& result,
                      bool& accepted) override;
    // The bank's name, the account's name and number (list 369 entries 1 to 3).
    bool GetVariable(ConstStringPtr name, bool mayAsk, StringPtr value) override;

    // The VAT of each split line of an operation without a rate of its own whose split lines bear
    // rates: false, `items` as it was, for an operation with a rate, without VAT, without split
    // lines or whose split lines bear none.
    virtual bool GetTVAMultipleItems(std::uint32_t position, CPArray_T<QLRTVAMultipleItem>& items);
    // The group's colour for an operation by the list's rule (0 the first colour, 1 by sign, 2 by
    // status, 3 the category's, 4 the mode's; 3 and 4 without category or mode follow
    // `fallbackRule`); `color` untouched when no colour applies.
    virtual void GetOperationColor(std::int16_t rule, std::uint8_t status, std::int16_t categorieID,
                                   std::int16_t modeID, std::int16_t fallbackRule, RGBColor& color, double amount);

    // ---- Cheques ----
    // A cheque number has 7 characters: the book's first number plus the position less one,
    // padded with zeros on the left, its first characters replaced by the book's prefix. False for
    // a book (or mode) the account lacks.
    virtual bool GetNextChequeNumber(std::int16_t chequierID, StringPtr text);
    // The mode's fixed book, else the book the user chooses when the mode asks for one.
    virtual bool GetNextChequeForMode(std::int16_t modeID, std::int16_t& chequierID, StringPtr text);
    // The characters after the prefix's are digits and a cheque of the book: its position from 1.
    virtual bool ParseChequeNumber(std::int16_t chequierID, ConstStringPtr text, std::int32_t* position);
    bool IsChequeOfChequier(std::int16_t chequierID, ConstStringPtr text);
    // The book's next cheque is the one after it, or the cheque itself when `keep` (given back).
    // A book used up offers a new book in its editor; it is written in every case.
    virtual bool UseChequeNumber(std::int16_t chequierID, ConstStringPtr text, bool keep);
    // The book restarts at the text's number, that cheque used, as the book's editor confirms.
    virtual bool NewChequierFromNumber(std::int16_t chequierID, ConstStringPtr text);
    // The first operation, in store order, with that cheque number, the one at
    // `excludedPosition` apart (0: none).
    virtual bool FindOperationByCheque(ConstStringPtr text, std::uint32_t* position, std::uint32_t excludedPosition);

    // ---- Payment-mode dates ----
    // The date an operation of that date and mode reaches the bank (the credit rule for
    // `isCredit` 1, the debit rule for 0, no change otherwise); false, the date as given, for mode
    // 0 or a missing mode.
    virtual bool GetModeDate(CPDate date, std::int16_t modeID, std::uint8_t isCredit, CPDate& modeDate);
    static CPDate ApplyModeTypeInfo(CPDate date, const ModeTypeInfo& info);

    // ---- Reconciliation order, deferred-card total and schedule alerts ----
    // The reconciliation's days from one walk: the latest reconciliation date of the reconciled
    // operations, and the earliest day (by its key) of an operation left unreconciled.
    struct PointageDays {
        bool anyReconciled = false;
        CPDate latest = 0;
        bool anyLeft = false;
        std::int64_t earliestLeftKey = 0;
        std::int64_t latestKey = 0;

        // One operation's reconciliation date (its date when it has none), with that day's key.
        void Add(CPDate pointage, std::int64_t key, bool reconciled);

        // No operation is left unreconciled on or before `limit`, by day.
        bool NoneLeftBefore(CPDate limit) const;
        // The latest reconciliation date is on or after `date`, or else none is left before it.
        bool UpToDate(CPDate date) const;
    };
    PointageDays GetPointageDays();
    // The latest reconciliation date of the reconciled operations, by day; false, `date` as it
    // was, when none is reconciled.
    virtual bool GetLastPointageDate(CPDate& date);
    // No operation left unreconciled on or before the latest reconciliation date.
    virtual bool CheckPointageOrder();
    // No operation is left unreconciled on or before `date`.
    virtual bool CheckPointageOrderUntil(CPDate date);
    // Reconciled up to `date`: the latest reconciliation date is on or after it, or else no
    // operation is left unreconciled on or before it.
    virtual bool IsPointageUpToDate(CPDate date);
    // What the deferred-debit cards owe, positive (0 when their sum is not negative); summed at
    // the first call, kept current by the store after it.
    virtual double GetEncours();
    void GetEcheancierPrefs(QLRCompteEcheancierPrefs& prefs) const { prefs = mEcheancierPrefs; }
    // 'CPTE' 25.
    virtual void SetEcheancierPrefs(const QLRCompteEcheancierPrefs& prefs);
    // The account's alerts for the group's schedule, in place of what `items` held: unreconciled
    // operations beyond the thresholds (type 1), then the real and final balances crossing a
    // threshold (type 2), a crossing of the final series not repeated from the real one.
    virtual void FillEcheancierAlerts(std::int32_t tag, CPArray_T<QLRUserEcheancierItem>& items);
    static bool SameEcheancierAlert(const QLRUserEcheancierItem& a, const QLRUserEcheancierItem& b);

    // One record of field texts: for each column of `fields`, the text of the field of that name,
    // or the column's name itself when no field bears it. True when the split-line count was
    // among them (the split lines' records follow).
    bool ExportOperationFields(const Operation& operation, CPImExStructure& fields, CPFormattedStream& writer);
    void ExportSousOperationFields(const SousOperation& split, CPImExStructure& fields, CPFormattedStream& writer);
    // The part of the operation its split lines leave.
    void ExportOpCompFields(const Operation& operation, CPImExStructure& fields, CPFormattedStream& writer);

    // ---- Transfers ----
    // A transfer names a destination of the account ('DEST': a reference to another account
    // file); the destination account keeps a mirror of it, found by the source's key. The
    // questions (string list 353 entries 31 to 38) are taken as confirmed when `ask` is off.
    //
    // The destination's account file; with `ask`, the user may locate a file that moved.
    virtual bool ResolveTarget(const CompteTarget& target, ConstStringPtr targetName, CPFileSpec& file, bool ask);
    // A new destination on that account file, under a new id.
    virtual bool AddTarget(const CPFileSpec& file, ConstStringPtr name, std::int16_t& id, CompteTarget& target);
    // The destination chooser (a new destination when it names none); false when not allowed or
    // cancelled.
    virtual bool ChooseTarget(std::int16_t& id, Point* position, bool allow);
    // A payment mode's fixed destination, else the chooser for a mode that asks (or whose fixed
    // destination is gone); false for mode 0, an unknown mode or one without destination.
    virtual bool GetTargetForMode(std::int16_t modeID, std::int16_t& targetID, Point* position, bool allow);
    // The first destination whose file is that of the group's account `compteID`.
    virtual bool FindTargetForCompte(std::int16_t compteID, std::int16_t& targetID, bool ask);
    // Creates, updates or commits the mirror of the operation in the destination account, opened
    // when `open` allows; a closed destination gets a message instead. Whenever the answer is
    // false the operation's key is as it came; true means the operation got a key and mirror
    // (the caller writes it).
    virtual bool SyncVirementMirror(std::int32_t eventArg, Operation& operation, bool negate, bool commit, bool ask,
                                    bool open);
    // A reconciled mirror is never deleted.
    virtual bool DeleteVirementMirror(std::int32_t eventArg, const Operation& operation, bool ask, bool open);
    // Without asking where the destination is: the open destination's mirror goes whatever its
    // status (OK / Annuler), a closed one gets a message.
    virtual void DeleteVirementMirrorIfOpen(const Operation& operation, bool ask);
    // Run on the destination, the source account given: the mirror in this account's currency
    // and lists (created by name when missing), negated when asked.
    virtual bool MakeVirementMirror(QLRCompte& source, const Operation& sourceOperation, Operation& mirror, bool negate);
    // The same over the existing mirror, which stays reconciled, and keeps its own status when
    // the source is reconciled.
    virtual bool UpdateVirementMirror(QLRCompte& source, const Operation& sourceOperation, Operation& mirror,
                                      bool negate);
    virtual bool MakeVirementMirrorSousOperation(QLRCompte& source, const SousOperation& sourceSplit,
                                                 SousOperation& mirror, bool negate);
    // The fields a copy carries into this account, amounts converted from `sourceDevise`.
    virtual void CopyOperationForCompte(const Operation& source, Operation& copy, OSType sourceDevise);
    virtual void CopySousOperationForCompte(const SousOperation& source, SousOperation& copy, OSType sourceDevise);
    // The operation as a split line of another operation.
    virtual void MakeSousOperationFromOperation(const Operation& source, SousOperation& split, OSType sourceDevise);
    // The first operation, in store order, that mirrors the key; false for key 0.
    virtual bool FindOperationByVirementKey(std::uint32_t key, std::uint32_t& position, Operation& operation);
    // A key pairing an operation with its mirror: the clock's ticks times 100 plus a counter of
    // the process; never 0.
    static std::uint32_t NewVirementKey();
    // The messages left in a closed destination's file (its 'VRMT' set), one per key: false, the
    // user told, when another application holds the file.
    virtual bool PostCreationEvent(const CPFileSpec& destination, std::int32_t eventArg, const Operation& operation,
                                   bool negate);
    virtual bool PostModificationEvent(const CPFileSpec& destination, std::int32_t eventArg,
                                       const Operation& operation, bool negate);
    virtual bool PostCommitEvent(const CPFileSpec& destination, const Operation& operation, bool negate);
    virtual bool PostDeletionEvent(const CPFileSpec& destination, const Operation& operation);
    virtual bool PostDeletionEventIfClosed(const CPFileSpec& destination, const Operation& operation);
    // The operation as tab-separated text in the main currency: one record, then one per split
    // line. The operation gets a new `virementTargetKey`.
    virtual bool WriteVirementEvent(std::int32_t tag, Operation& operation, bool negate, CPStream& stream);
    // The first record's fields over the account's defaults, then into `operation` as a copy from
    // the main currency; a text a field refuses is skipped. False for a text without record.
    virtual bool ReadVirementEvent(CPStream& stream, Operation& operation);

    // ---- Transfers of automatic operations ----
    // The mirror automatic operation in the destination account: created when `current` has
    // none (its id then in `virementDestID`), else updated from `former`, with the operations it
    // generated from the next date on.
    virtual bool UpdateTransferMirror(ConstStringPtr name, const OperationAuto* former, OperationAuto& current,
                                      bool ask, bool open);
    virtual bool RemoveTransferMirror(ConstStringPtr name, std::int16_t targetID, std::int16_t mirrorID, bool ask,
                                      bool open);
    // Run on the destination, the source account given.
    virtual void BuildTransferMirror(QLRCompte& source, const OperationAuto& sourceAuto, OperationAuto& mirror);
    virtual void RefreshTransferMirror(QLRCompte& source, const OperationAuto& former, const OperationAuto& current,
                                       OperationAuto& mirror);

    // ---- Pending events ----
    // Runs the pending events up to `limit`: collected, reviewed by the user, then carried out.
    // With `check`, nothing when the account does not generate its automatic operations.
    virtual void RunOpenEvents(bool check, CPDate limit);
    // In place of what `events` held, sorted: the occurrences of automatic operations due by
    // `limit` (or to be created ahead by then), the planned operations they made that fall due,
    // the transfer messages left for the account, and the securities' price update when asked.
    virtual void CollectOpenEvents(CPDate limit, CPArray_T<QLROpenEvent>& events);
    // The user's review; false: nothing is carried out.
    virtual bool ReviewOpenEvents(CPArray_T<QLROpenEvent>& events);
    // Carries out the events kept, in one batch of changes. An occurrence postponed postpones
    // the later ones of its automatic operation.
    virtual void ProcessOpenEvents(const CPArray_T<QLROpenEvent>& events);
    // ---- Prices of the securities ----
    // The price document: one record per security in the set's order (name, code: the ISIN one
    // when there is one, else the SICOVAM one, buy price, sell price), fields separated by TAB and
    // records ended by CR, prices with the group's decimals and thousands separator. An existing
    // file is replaced; false when a step fails (no message).
    virtual bool WriteTitresPriceDocument(const CPFileSpec& file);
    // Reads the prices back into the securities of that name (a code given must be one of the
    // security's), each dated now. False, nothing read, when the first record has fewer than four
    // fields; a price that is not a number ends the reading, the records before it kept. A
    // record with fewer than four fields, or naming no security, is passed over. No message.
    virtual bool ReadTitresPriceDocument(const CPFileSpec& file);
    // The same over the document's bytes, from the stream's start.
    bool ReadTitresPrices(CPStream& stream);
    // The reference of that id in the account's link storage.
    CPAliasRef GetLinkedFileRef(std::int16_t id);
    // With `autoUpdate` set, the prices from the document the preferences link to (the user
    // locates it when it moved): false, after the format warning, when it cannot be read. True
    // when there is nothing to do or no file.
    virtual bool UpdateTitresFromLinkedDocument(const QLRCompteTitresPrefs& prefs);
    // The first security (by position) with that SICOVAM or ISIN code gets both prices and the
    // date; false when none has it.
    virtual bool SetTitrePricesByCode(ConstStringPtr code, CPDate date, double achat, double vente);
    // The web price of the security (by record id) as its sell price, dated now. Its date is
    // cleared first, so a failed or impossible lookup leaves none. False without a code (nothing
    // asked) or when the lookup fails, its error text then in `error`.
    virtual bool FetchTitreCours(std::int16_t id, std::string& error);
    // Every security's web price, under a progress window; the failures of securities with a
    // code are told at the end.
    virtual void UpdateAllTitresCours();
    // The lookup alone (the security is not changed): its page goes to the receiver, or the error
    // text to `error`, each when given. False without a code.
    virtual bool UpdateTitreCours(std::int16_t id, QLRWebPageReceiver* receiver, std::string* error);

    // ---- Transfer messages left for this account ----
    // One event of kind 1 per message of the 'VRMT' set, in the list's order.
    void CollectVirementEvents(CPArray_T<QLROpenEvent>& events);
    // Carries out one message (unless postponed) and takes it out of the set.
    void ProcessVirementEvent(const QLROpenEvent& event);

    // ---- Modules ----
    QLRCompteModuleLink* GetModuleSlot(ModuleSlot slot) const;
    void SetModuleSlot(ModuleSlot slot, QLRCompteModuleLink* module);
    QLRCompteModuleLink* GetCompteList() const { return GetModuleSlot(ModuleSlot::kList); }
    // Kinds 0 to 3; another kind gives null.
    QLRCompteModuleLink* GetBilanModule(std::int16_t kind) const;
    QLRCompteModuleLink* GetAffectationsModule() const { return GetModuleSlot(ModuleSlot::kAffectations); }
    QLRCompteModuleLink* GetBilanCroiseModule() const { return GetModuleSlot(ModuleSlot::kBilanCroise); }
    QLRCompteModuleLink* GetFiltresModule() const { return GetModuleSlot(ModuleSlot::kFiltres); }
    QLRCompteModuleLink* GetTresorModule() const { return GetModuleSlot(ModuleSlot::kTresor); }
    QLRCompteModuleLink* GetRelevesModule() const { return GetModuleSlot(ModuleSlot::kReleves); }
    QLRCompteModuleLink* GetPortefeuilleModule() const { return GetModuleSlot(ModuleSlot::kPortefeuille); }
    // Every module attached to the account, in the order they came.
    void AddModule(QLRCompteModuleLink* module);
    void RemoveModule(QLRCompteModuleLink* module);
    bool FindModule(QLRCompteModuleLink* module, std::uint32_t& index) const;

    // ---- Commands: those about the account as a whole, when its window takes them not ----
    // 5 and 6 are known (enabled) and carried out elsewhere; 1027 renames its menu item; 1033
    // only outside the euro, 1034 only for an account that is not a securities account, 1107
    // only for one, 1111 only for an account the group does not list; 1104, 1115 to 1119 are
    // known and disabled; 1101 to 1121 otherwise do nothing here, 1120 is not known.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    // A copy under a name the user gives, "<name> - Copie" proposed (31 characters at most before
    // ".cpt"), with the account's history date; the user is told what fails.
    virtual void SaveBackupCopy();
    // A copy converted into the euro under a name the user gives; the group's entry follows the
    // new file, which the group opens; this account stays open.
    virtual void ConvertToEuro();
    // The same into `code`, beside the account file and named after it, without asking; the
    // entry follows only with `replaceInGroup`, the new file opens only with `reopen`.
    virtual void ConvertToCurrency(OSType code, bool replaceInGroup, bool reopen);
    // Rewrites the account file through a copy with that history date (0: none). Closes and
    // deletes this account, which the container owns; the group opens the file again. Nothing
    // for the current date. When the copy or the replacement fails, the file stays as it was
    // (opened again when it had been closed) and the user is told.
    virtual void SetHistoryDate(CPDate date);
    // The group lists the account's file.
    virtual void AddToGroup();
    // A letter or bank-details document from a template the user picks, filled with
    // GetDocumentVariable and opened.
    virtual void MakeCourrier();
    virtual void MakeRIB();
    // The template variables of list 400: the bank, the holder (the group's address when the
    // holder's is empty) and today's date; false for another name.
    bool GetDocumentVariable(ConstStringPtr name, StringPtr text);
    // With the option key held, the detail of a saved selection the user picks; else the mask
    // editor on `mask`, then its detail.
    virtual void NewSelection(QLRSelectionMask& mask);
    virtual void NewEmptySelection();
    // The detail of the statement whose number the user gives.
    virtual void AskStatementNumber();
    // Row n (from 1) of the operation list, when the account has one.
    virtual void SelectListRow(std::int32_t n);
    virtual void RunConvertDeviseAssistant();
    virtual void RunHistoriqueAssistant();
    virtual void RunSetupAssistant();
    virtual void ShowComptePreferences();
    // The preferences dialog on the tab the account keeps (then back to the first), with what the
    // dialog is asked to show there.
    virtual void OpenPrefsDialog(std::int16_t argument);
    // Detail windows: of the operations a mask keeps (nothing when it makes no selection), of a
    // saved selection (nothing for an id the set lacks), of a statement.
    virtual void ShowDetailForMask(const QLRSelectionMask& mask, ConstStringPtr title);
    virtual void ShowDetailForSelection(std::int16_t id);
    virtual void ShowDetail(ConstStringPtr releve);
    // The names the commands propose, on names without ".cpt": the backup name, and the name
    // with the currency code in brackets (a three-letter code in brackets replaced; with
    // `blankToBracket` a blank left at the end gives its place to the bracket).
    static void MakeBackupName(ConstStringPtr name, StringPtr backup);
    static void MakeDeviseName(ConstStringPtr name, OSType code, bool blankToBracket, StringPtr converted);
    // A new account file made from this one: opened apart from the group under a hidden name
    // beside the place, filled by CopyIntoAccountWithHistory, written once and closed, then put in
    // place of any file there (QLRUserPreferences::MakeCopyInPlace); a place an open document
    // holds is refused.
    virtual void CopyToFile(const CPFileSpec& file, CPDialDialog* progress, OSType devise, CPDate historyDate);
    // Fills the open, empty target with this account, its amounts in `devise` (0: unchanged), the
    // operations before `historyDate` kept as history. Only a version-3 account copies itself:
    // here string list 258 entry 1 is thrown.
    virtual void CopyIntoAccountWithHistory(QLRCompte& target, CPDialDialog* progress, OSType devise,
                                            CPDate historyDate);
    // The same without history and without the raw records of the file (note styles, file
    // references); the target's broadcasts go on.
    virtual void CopyIntoAccount(QLRCompte& target, CPDialDialog* progress, OSType devise, CPDate historyDate);
    // The balances (initial balances plus totals, by status) of the account of that file when the
    // group has it open; false in every case: the file itself is not read here.
    virtual bool GetCompteFileSoldes(const CPFileSpec& file, MontantSet& soldes);
    // What a copy sets beside the accessors: the history date, where the current records start in
    // the data after the information block, their count and totals; the full recomputation at the
    // next opening; the mark of an account that was converted. Each writes the block.
    void SetHistorique(CPDate date, std::uint32_t offset, std::uint16_t count, const MontantSet& total);
    void SetReloadFlag();
    void SetConvertedFlag();
    // The block's VAT-account flag as stored (HasTVA asks the group).
    bool GetTVAFlag() { return Infos().compteTVA != 0; }

    // ---- Exports ----
    // Every operation (with its split lines) as tab-separated text, every field of the operation
    // in order, into a new text file; an existing file is replaced.
    virtual void ExportOperationsToFile(const CPFileSpec& file);
    // A title line of the columns' field names when the columns ask for one; then each
    // operation's line, followed by its split lines' when a column carries their count.
    virtual void ExportOperationsToStream(CPImExStructure& columns, CPFormattedStream& text);

    // ---- The interchange file (".xmd"): settings, lists, notes, operations ----
    // Asks where to write the file ("<name>.xmd" proposed) and writes it; the compatibility flag
    // writes content version "2" and the operations' older field names. False when cancelled.
    virtual bool ExportXmd(bool compatible);
    // The "COMPTE" block at `level` in the character set. An operation whose stored split-line
    // count differs from its split lines is warned about once and written all the same.
    virtual bool WriteXmdContent(CPStream& stream, std::int16_t& level, std::int16_t charset, bool compatible);
    // Reads a file written by ExportXmd into this account: lists and notes merged by id,
    // operations added anew, settings replaced. True when read to its end; a header of another
    // kind or version is told and answers false; what was read before a fault stays, but never
    // part of an operation. New records and notes under id 0 or a negative id are left out and their
    // number told at the end.
    virtual bool ImportXmd(const CPFileSpec& file);
    // The "COMPTE" block; both versions read alike. A field text the descriptors refuse (an
    // amount or a date that does not read) throws string list 430 entry 51, the import's own
    // error.
    virtual bool ReadXmdContent(CPStream& stream, std::int16_t charset, bool version2);
    // How many records and notes the last ReadXmdContent left out for their id (0 or negative).
    std::int32_t GetXmdSkippedCount() const { return mXmdSkipped; }
    // Tells how many records an import left out for their id; nothing for none.
    static void ReportXmdSkipped(std::int32_t count);
    // The account and its operations under the node the group's XML export opened for it:
    // "OPERATIONS" first, then the account's six values.
    virtual void WriteXml(CPXMLWriterNode& parent);
    // The SQL definitions of the account's eighteen lists, into a text file the user names; false
    // when cancelled. The flags are not used.
    virtual bool ExportSQLTables(bool unused);
    virtual bool WriteSQLTables(CPStream& stream, bool unused);

    // ---- The other bases ----
    CPModelObject* GetObject() override { return this; }
    // The account for scripts and templates. Elements: 'Cate', 'Affe', 'Mode' and 'FFil' count
    // their records and one more; 'Chq ', 'Titr', 'Ttva', 'SOpP', 'OpeA' and 'OpeP' their records;
    // 'Oper' the live operations and 'Modu' the open modules. Each is a new object on a record (by
    // a 1-based index, by name, or a new record); 'Affe' gives none, 'Oper' and 'Modu' none past
    // their count nor by name. Another class answers false.
    bool CountElements(OSType elementClass, std::int32_t& count) override;
    bool GetElement(OSType elementClass, std::int32_t index, CPModelObject*& element) override;
    bool GetElementNamed(OSType elementClass, ConstStringPtr name, CPModelObject*& element) override;
    bool CreateElement(OSType elementClass, CPModelObject*& element) override;
    // 'cRep' (the initial balances, written back when changed), 'cSom' (the stored total), 'cPlu'
    // (the securities amounts of the totals), 'cTot' (the three summed) and 'cSol' (cumulated).
    bool HasProperty(OSType code) override;
    bool GetPropertyObject(OSType code, CPModelObject*& object) override;
    // Small notes of operations (key: the operation's position, subkey 0) and split lines (the
    // split line's position as subkey), kept in the three small-note sets under one id named
    // after the label. An empty text removes the note; the record is written only when its
    // note id changes.
    void SetNote(OSType kind, std::uint32_t key, std::uint32_t subkey, const CPText& note,
                 const QLRSmallNoteInfos& window) override;
    bool GetNote(OSType kind, std::uint32_t key, std::uint32_t subkey, CPText& note,
                 QLRSmallNoteInfos& window) override;
    void DeleteNote(OSType kind, std::uint32_t key, std::uint32_t subkey) override;

    // ---- What the data model asks (QLRCompteServices): operation and split-line ids are
    // positions, and a split line's id is its position too.
    bool FirstOperation(Operation& operation, std::int32_t& position) override;
    bool NextOperation(Operation& operation, std::int32_t& position) override;
    bool FirstSousOperation(const Operation& operation, std::uint32_t& splitID, std::int32_t& position) override;
    bool NextSousOperation(const Operation& operation, std::uint32_t& splitID, std::int32_t& position) override;
    bool ReadFirstSousOperation(const Operation& operation, SousOperation& split, std::uint32_t& splitID,
                                std::int32_t& position) override;
    bool ReadNextSousOperation(const Operation& operation, SousOperation& split, std::uint32_t& splitID,
                               std::int32_t& position) override;
    CPResourceSet* GetAffaires() override { return GetAffairesSet(); }
    CPResourceSet* GetAffectations() override { return GetAffectationsSet(); }
    CPResourceSet* GetCategories() override { return GetCategoriesSet(); }
    CPResourceSet* GetChequiers() override { return GetChequiersSet(); }
    CPResourceSet* GetDestinations() override { return GetTargetsSet(); }
    CPResourceSet* GetDico() override { return GetDicoSet(); }
    CPResourceSet* GetModes() override { return GetModesSet(); }
    CPResourceSet* GetOpsAuto() override { return GetOpAutosSet(); }
    CPResourceSet* GetOpsAutoSousOps() override { return GetAutosSsOpsSet(); }
    CPResourceSet* GetOpsPred() override { return GetOpPredsSet(); }
    CPResourceSet* GetOpsPredSousOps() override { return GetPredSsOpsSet(); }
    CPResourceSet* GetSousOpsPred() override { return GetSsOpPredsSet(); }
    CPResourceSet* GetTauxTVA() override { return GetTauxTVASet(); }
    CPResourceSet* GetTiers() override { return GetTiersSet(); }
    CPResourceSet* GetTitres() override { return GetTitresSet(); }
    CPModelObject* GetModelObject() override { return this; }
    // Its group's, 2 without a group.
    std::int16_t GetDecimales() override { return GetNumberFormat().decimales; }

protected:
    // The columns of the transfers' text form: every field of the operation's structure.
    virtual std::unique_ptr<CPImExStructure> MakeVirementColumns(CPDataStructure& descriptor);
    // Calls visit(id, Mac Roman name, field, size) for each fixed record the account keeps, in
    // the order they are read and written (the separators apart).
    template <typename Visit>
    void ForEachFixedRecord(Visit&& visit);
    CPArray_T<QLRCompteSeparateur>& Separateurs() { return mSeparateurs; }
    QLRCompteDefaultValues& DefaultValues() { return mDefaultValues; }
    // The information block of the account file, which the concrete account reads and writes.
    virtual QLR3CompteInfos& Infos() = 0;
    // Rewrites the information block in the file.
    virtual void WriteInfos() = 0;
    // The bookkeeping of a new operation at its position: totals, running pairs, deferred-card
    // total, then 'CPTE' 6.
    void AddOperation(const Operation& operation, std::uint32_t position);
    void SetOpen() { mIsOpen = 1; }
    // Deletes the modules still referenced: the list first, then the others.
    void DeleteModules();

private:
    // The "COMPTE" block itself, faults as they come.
    bool ReadXmdCompte(CPStream& stream, std::int16_t charset);
    // One occurrence of an automatic operation, and the commitment of a planned operation it made.
    void MakeAutomaticOccurrence(const QLROpenEvent& event);
    void CommitGeneratedOperation(const QLROpenEvent& event);
    // The note and the attached file of an operation (split position 0) or of a split line.
    struct NoteHolder;
    bool HasNote(std::uint32_t operationPosition, std::uint32_t splitPosition);
    bool EditNote(std::uint32_t operationPosition, std::uint32_t splitPosition);
    bool AttachFile(std::uint32_t operationPosition, std::uint32_t splitPosition, const CPFileSpec& file);
    bool ResolveAttachedFile(std::uint32_t operationPosition, std::uint32_t splitPosition, CPFileSpec& file, bool ask,
                             ConstStringPtr prompt, OSType fileType);
    bool HasAttachedFile(std::uint32_t operationPosition, std::uint32_t splitPosition);
    void DetachFile(std::uint32_t operationPosition, std::uint32_t splitPosition);
    // The passes over one list, by the places its items are named.
    bool IsUsed(const ListPlaces& places, std::int16_t id, StringPtr compteName);
    void Replace(const ListPlaces& places, std::int16_t oldID, std::int16_t newID);
    void Rename(const ListPlaces& places, std::int16_t id, ConstStringPtr newName);
    template <typename Record>
    void ReplaceInTemplates(CPResourceSet* set, std::uint16_t Record::*field, std::uint16_t oldID,
                            std::uint16_t newID, std::uint16_t Record::*alsoCleared = nullptr);
    void Notify(std::int32_t number, void* parameter);
    // The masks of one of the other account's mask sets into this account's.
    // The selections and the filters with their sheets.
    void ImportMaskLists(QLRCompte& other, const QLRCompteImportListesInfos& options);
    void ImportMasks(CPResourceSet* from, CPResourceSet* to, const QLRCompteImportListesInfos& options);

    QLRUserPreferences* mGroupe;
    QLRCompteTotaux* mTotaux;
    ExtMontant mExtMontantTous;
    ExtMontant mExtMontantPointes;
    std::uint8_t mIsOpen = 0;
    std::uint8_t mIsClosed = 0;
    bool mTakingGroupRecords = false;
    QLRUserAddress mUserAddress;
    QLRCompteBanqueInfos mBanqueInfos;
    QLRCompteDefaultValues mDefaultValues;
    std::int16_t mPrefsTab = 0;
    std::int16_t mContactChoisi = 0;
    // The deferred-card total, summed once at the first request, then kept current by every
    // change.
    double mEncours = 0.0;
    bool mEncoursComputed = false;
    QLRCompteModuleLink* mModuleSlots[static_cast<std::size_t>(ModuleSlot::kCount)] = {};
    CPObjectArray_T<QLRCompteModuleLink> mModules{5};
    QLRCompteListPrefs mListPrefs;
    CPArray_T<QLRCompteSeparateur> mSeparateurs{5};
    QLRCompteBilanPrefs mBilanPrefs;
    QLRCompteAffectationsPrefs mAffectationsPrefs;
    QLRCompteBilanCroisePrefs mBilanCroisePrefs;
    QLRCompteFiltresPrefs mFiltresPrefs;
    QLRCompteTresorPrefs mTresorPrefs;
    QLRCompteTitresPrefs mTitresPrefs;
    QLRCompteInternetPrefs mInternetPrefs;
    QLRCompteNotesPrefs mNotesPrefs;
    QLROpenDetails mOpenDetails;
    bool mListShownOnce = false;
    std::int32_t mXmdSkipped = 0;
    QLRCompteRelevesPrefs mRelevesPrefs;
    QLRCompteEcheancierPrefs mEcheancierPrefs;
    std::shared_ptr<QLRCompteEntryLists> mEntryLists;
};

template <typename Visit>
void QLRCompte::ForEachFixedRecord(Visit&& visit) {
    visit(900, "Banque", &mBanqueInfos, sizeof mBanqueInfos);
    visit(901, "Default Values", &mDefaultValues, sizeof mDefaultValues);
    visit(1014, "User Address", &mUserAddress, sizeof mUserAddress);
    visit(1000, "Liste", &mListPrefs, sizeof mListPrefs);
    visit(1001, "Suivi", &mBilanPrefs, sizeof mBilanPrefs);
    visit(1038, "Affectations", &mAffectationsPrefs, sizeof mAffectationsPrefs);
    visit(1039, "Suivi crois\x8E", &mBilanCroisePrefs, sizeof mBilanCroisePrefs);
    visit(1009, "Filtres", &mFiltresPrefs, sizeof mFiltresPrefs);
    visit(1005, "Tr\x8Esorerie", &mTresorPrefs, sizeof mTresorPrefs);
    visit(1011, "Portefeuille", &mTitresPrefs, sizeof mTitresPrefs);
    visit(1006, "Internet", &mInternetPrefs, sizeof mInternetPrefs);
    visit(1002, "Notes", &mNotesPrefs, sizeof mNotesPrefs);
    visit(1044, "Ech\x8E" "ancier", &mEcheancierPrefs, sizeof mEcheancierPrefs);
}
