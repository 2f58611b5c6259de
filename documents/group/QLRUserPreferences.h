#pragma once
// The group of accounts as a document: the account files of the user with the lists they share
// (currencies, categories, allocations, payment modes, third parties and the rest), the group's
// settings kept as fixed records, its invoices and its module windows. Only one group is open at
// a time; it registers with the application container when it is built and asks the container
// to forget it when it goes.
//
// Its chain: QLRUserPreferences (fields, construction, most operations), QLRMacUserPreferences
// (the group file), then a platform leaf, QLRCocoaUserPreferences (in memory) or
// QLRCarbonUserSociete (resource files), and last the concrete group that builds the record sets
// on the group file. The operations that need the record sets or the group file stay pure until
// that last class.

#include "model/context/QLRContainerServices.h"
#include "model/context/QLROpenDetails.h"
#include "model/context/QLREditorServices.h"
#include "model/context/QLRSmallNoteHandler.h"
#include "model/context/QLRUserModuleLink.h"
#include "documents/group/QLRUserStatements.h"
#include "documents/group/QLRUserTitresSet.h"
#include "documents/group/QLRUserTotaux.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/core/CPLifeControler.h"
#include "framework/foundation/io/CMacFileStream.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/storage/describe/CPFormulaProviders.h"
#include "framework/storage/describe/CPModelObject.h"
#include "framework/storage/describe/CPVariablesProvider.h"
#include "framework/storage/sets/CPFileReferenceSet.h"
#include "framework/storage/sets/CPSubResourceSet.h"
#include "framework/storage/store/CocoaResourceStorage.h"
#include "framework/storage/store/MacResourceStorage.h"
#include "framework/views/CPPlateformWindowOwner.h"
#include "model/context/QLRUserServices.h"
#include "model/records/AccountRecords.h"
#include "model/records/AccountingRecords.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "model/records/CompanyRecords.h"
#include "model/records/Facture.h"
#include "model/records/GroupListRecords.h"
#include "model/records/GroupPreferenceRecords.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CPDataStructure;
class CPDataViewer;
class CPFormattedStream;
class CPImExStructure;
class CPDialDialog;
class CPStream;
class CPPrintFormat;
class CPXMLWriterNode;
struct QLRSelectionMask;
class CPResourceSet;
class CPResourceStorage;
class CPWindow;
class QLRCompte;
class QLRDocumentObject;

// 'USER' messages of the group, and what their parameter points to.
namespace qlr_user_message {
constexpr OSType kKind = FourCC("USER");
constexpr std::int32_t kClosing = 1;              // the group
constexpr std::int32_t kRefreshed = 2;            // the group
// Around a batch of changes (no parameter), so that listeners may wait for its end.
constexpr std::int32_t kChangesBegin = 3;
constexpr std::int32_t kChangesEnd = 4;
constexpr std::int32_t kCompteEntryAdded = 5;     // the account file's location
constexpr std::int32_t kCompteEntryRemoved = 6;   // the account's id
constexpr std::int32_t kCompteAttached = 7;       // the account
constexpr std::int32_t kCompteDetached = 8;       // the account
constexpr std::int32_t kModuleFlagChanged = 9;    // position, module kind, value
constexpr std::int32_t kDecimalesChanged = 10;    // the group's QLRProUserPrefs
constexpr std::int32_t kMilliersChanged = 11;     // the group's QLRProUserPrefs
constexpr std::int32_t kColumnsSepChanged = 12;   // a byte holding the new value
constexpr std::int32_t kLinesSepChanged = 13;     // a byte holding the new value
constexpr std::int32_t kLinesListingChanged = 14; // a byte holding the new value
constexpr std::int32_t kAchatsChanged = 15;       // the caller's QLRUserAchatsPrefs
constexpr std::int32_t kFacturesChanged = 16;     // the caller's QLRUserFacturesPrefs
// An invoice added (QLRFactureMessage), changed (QLRFactureChangeMessage), deleted
// (QLRFactureMessage, sent while it is still stored).
constexpr std::int32_t kDocumentAdded = 17;
constexpr std::int32_t kDocumentStored = 18;
constexpr std::int32_t kDocumentDeleting = 19;
// The caller's QLRUserImmosPrefs or QLRUserAuteurActivitePrefs.
constexpr std::int32_t kSettingsChanged = 22;
constexpr std::int32_t kBaremesChanged = 23;      // the caller's QLRUserAuteurBaremePrefs
// Around the rewrite of an account file: before (no parameter) and after (none).
constexpr std::int32_t kCompteRewriting = 20;
constexpr std::int32_t kCompteRewritten = 21;
// Around a history-date rewrite: the account before its copy, and the former account (its
// address only: it is gone) once the file is open again.
constexpr std::int32_t kHistoryRewriting = 24;
constexpr std::int32_t kHistoryRewritten = 25;
}  // namespace qlr_user_message

// 'USER' 17 and 19: an invoice and its position in the group's invoice store.
struct QLRFactureMessage {
    std::uint32_t position;
    const Facture* facture;
};

// 'USER' 18: the invoice at the position, before and after.
struct QLRFactureChangeMessage {
    std::uint32_t position;
    const Facture* former;
    const Facture* current;
};

// 'USER' 9: an entry's module flag changed.
struct QLRUserModuleFlagMessage {
    std::uint16_t position;
    std::uint8_t kind;
    std::uint8_t value;
};

// Where an account file of the group was last found: {account record id, file}.
struct QLRUserComptesFileSpec {
    std::uint16_t compteID = 0;
    CPFileSpec fileSpec;
};
static_assert(sizeof(QLRUserComptesFileSpec) == 264);

// 'PREF' 1024 "Plan comptable" of the group: one byte that nothing reads.
struct QLRUserPlanComptablePrefs {
    std::uint8_t reserved = 0;
};

// The budget extras: a PosteExtra per budget line followed by its months, ordered by year then month.
using QLRPostesExtraSet = CPResourceSetArray_T<PosteExtra, PosteExtraItem>;

// The decimal rounding of a converted amount: `value`'s exact decimal expansion kept down to the
// place of 10^-decimals (toward zero), then one unit of that place added away from zero when the
// first digit dropped is 5 or more and `decimals` is 0 to 4. A result without digits is 0.0.
double RoundConvertedAmount(double value, std::int16_t decimals);

// The id of the group's record named as the account's record `compteID` of `compteSet`: the group
// and its accounts share their lists by name. 0 for id 0, a record the account lacks, or a name the
// group lacks.
std::int16_t GroupRecordNamedAs(CPResourceSet* groupSet, CPResourceSet* compteSet, std::int16_t compteID);

// While one lives, GroupRecordNamedAs looks each (group set, account set, id) up once and answers
// it again from memory: a walk over an account's operations holds one, since nothing renames,
// adds or removes a record during it. Scopes nest; each answers only what was looked up in it.
class QLRGroupRecordNamesHeld {
public:
    QLRGroupRecordNamesHeld();
    ~QLRGroupRecordNamesHeld();
    QLRGroupRecordNamesHeld(const QLRGroupRecordNamesHeld&) = delete;
    QLRGroupRecordNamesHeld& operator=(const QLRGroupRecordNamesHeld&) = delete;

    // The held answer, or the look-up made and kept.
    std::int16_t Named(CPResourceSet* groupSet, CPResourceSet* compteSet, std::int16_t compteID);
    static QLRGroupRecordNamesHeld* Current();

private:
    struct Pair {
        CPResourceSet* groupSet;
        CPResourceSet* compteSet;
        // By account id: the group's id plus one, 0 while not looked up.
        std::vector<std::int32_t> ids;
    };
    std::vector<Pair> mPairs;
    QLRGroupRecordNamesHeld* mOuter;
};

// Adds to the set the records of "<name>.txt" (tab-separated, through the data structure), the
// application's data file of that kind; false when there is no such file, or no application.
bool ImportDefaultListFile(QLRContainerServices* application, std::int16_t kind, ConstStringPtr name,
                           CPResourceSet& set, CPDataStructure& descriptor);
// Adds to the set the records of the tab-separated text file, through the data structure.
void ImportTabTextFile(const CPFileSpec& file, CPResourceSet& set, CPDataStructure& descriptor);

// The password check of the documents: true when `password` is empty, equals `accepted`, or the
// user types it in the prompt naming the file (one more try after a wrong answer, then "Mot de
// passe incorrect !"); capitals and accents do not count. A password typed right becomes
// `accepted`.
bool CheckDocumentPassword(ConstStringPtr password, ConstStringPtr name, StringPtr accepted);

class QLRUserPreferences : public CPPlateformWindowOwner,
                           public QLRSmallNoteHandler,
                           public CPLifeControler,
                           public CPCommandHandler,
                           public CPDefinedModelObject,
                           public CPListener,
                           public CPBroadcaster,
                           public CPFunctionsProvider,
                           public CPVariablesProvider,
                           public QLRContainerGroup,
                           public QLRUserServices {
public:
    static constexpr std::size_t kModuleWindowCount = 54;
    static constexpr std::size_t kDocumentFolderCount = 5;
    // Module windows by kind: the balance windows take four entries, the third parties' six.
    static constexpr std::size_t kComptesWindow = 0;
    static constexpr std::size_t kSoldesWindow = 1;
    static constexpr std::size_t kBilanWindows = 2;
    static constexpr std::size_t kAffectationsWindow = 6;
    static constexpr std::size_t kBilanCroiseWindow = 7;
    static constexpr std::size_t kFiltresWindow = 8;
    static constexpr std::size_t kTresorWindow = 9;
    static constexpr std::size_t kTitresWindow = 10;
    static constexpr std::size_t kBudgetWindow = 11;
    static constexpr std::size_t kTiersWindows = 12;

    // The group's formula functions and variables chain to those of the application's providing
    // object; its own variables are listed by string list 369, items 34 to 46 (their values, and
    // the group's functions, come with its other operations: until then the names go on down the
    // chain). Registers the group with the container's broadcaster (once); a null container is
    // allowed (nothing to register with).
    QLRUserPreferences(CPFunctionsProvider* nextFunctions, CPVariablesProvider* nextVariables,
                       QLRContainerServices* application);
    // Has the container forget the group, closes it and leaves the current-group slot when it
    // holds this group.
    ~QLRUserPreferences() override;

    // Small notes of invoices ("fact": key the invoice's position) and budget cells ("budg": key
    // the budget line, subkey month + 128 x year). The owner keeps the note's id; an empty text
    // removes the note. Another kind has no note.
    void SetNote(OSType kind, std::uint32_t key, std::uint32_t subkey, const CPText& note,
                 const QLRSmallNoteInfos& window) override;
    bool GetNote(OSType kind, std::uint32_t key, std::uint32_t subkey, CPText& note,
                 QLRSmallNoteInfos& window) override;
    void DeleteNote(OSType kind, std::uint32_t key, std::uint32_t subkey) override;

    // Sets the group up once its file and sets are ready: `isNew` for a new file, `isCopy` for a
    // group opened only to receive a copy (no default records), `checkCurrencies` to repair the
    // currencies around the euro, `addToRecent` to keep it as the last group opened; the fifth
    // changes nothing stored. In order: the currencies, the unnamed records of the six shared
    // lists dropped, the open accounts' lists merged in, the group totals attached, the default
    // address book, the payment modes sorted by name and the training-expense category, then the
    // automatic backup and the scale update.
    virtual void Open(bool isNew, bool isCopy, bool checkCurrencies, bool addToRecent, bool fifth);
    // The default lists of a new group of its kind, from the application's data: a personal
    // group's categories; a professional group's categories, its sales among them, and the VAT
    // rates of France. Records of a name already there are left as they are. A personal group
    // also keeps, while it is open, that its first account is none of the professional ones.
    void AddDefaultLists(bool personal);
    // Run last by the opening. When a backup is due and switched on, the group and its accounts
    // marked for backups are copied into "<date> <group file>" under "Sauvegardes" in the home
    // folder, and the next date moves on by the delay. Every outcome is told by an alert; no home
    // or backups folder still moves the date, a day folder that cannot be made, already holds
    // the day's copy, or is (or holds) the group's own folder leaves it, and so does a failure. The group's copy carries the backup
    // switched off; the group's own record is switched on again whatever happens to the copy.
    virtual void RunAutomaticBackup();
    // The artist-author's contribution scales: with automatic update on and the maker's host
    // reached, its message shown and its scale file applied when newer than the last one; then
    // the scales rolled to the year and the reminders. `quiet` (a new group) shows neither the
    // confirmation nor the reminders; the maker's message is always shown.
    virtual void UpdateAuteurBaremes(bool quiet);
    // The first call deletes the objects registered with the group's life controller, broadcasts
    // 'USER' 1 and marks the group closed; later calls do nothing.
    virtual void Close();
    bool IsClosed() const { return mClosed != 0; }
    virtual void GetFileName(StringPtr name) = 0;
    virtual void GetFileSpec(CPFileSpec& spec) = 0;
    virtual void NoOp();
    // 'USER' 2 with the group.
    virtual void Refresh();
    virtual CPResourceStorage* GetStorage() = 0;

    // The record sets, which the concrete group builds on its storage and owns.
    virtual CPResourceSet* GetResIndexesSet() = 0;
    virtual CPResourceSet* GetPreferencesSet() = 0;
    virtual CPResourceSet* GetColorsSet() = 0;
    // Colour `index` (0 to 31) of the standard preferences, with its name when asked (null: not).
    virtual bool GetColor(std::int16_t index, RGBColor& color, StringPtr name);
    virtual CPResourceSet* GetComptesSet() = 0;
    virtual CPResourceSet* GetComptesEventsSet() = 0;
    // 'DEVI': record 1 is the main currency; each record is named by its code.
    virtual CPResourceSet* GetDevisesSet() = 0;
    virtual CPResourceSet* GetCategoriesSet() = 0;
    virtual CPResourceSet* GetAffectationsSet() = 0;
    virtual CPResourceSet* GetModesSet() = 0;
    virtual CPResourceSet* GetPostesSet() = 0;
    virtual QLRPostesExtraSet* GetPostesExtraSet() = 0;
    virtual CPResourceSet* GetFiltersSet() = 0;
    virtual CPResourceSet* GetFiltersSetsSet() = 0;
    virtual QLRUserTitresSet* GetTitresSet();
    virtual CPResourceSet* GetDicoSet() = 0;
    virtual CPResourceSet* GetOpSelectionsSet() = 0;
    virtual CPResourceSet* GetColumnsSet() = 0;
    virtual CPResourceSet* GetListColumnsSet() = 0;
    virtual CPResourceSet* GetModuleDisplayPrefsSet() = 0;
    virtual CPResourceSet* GetTablePrefsSet() = 0;
    virtual CPResourceSet* GetWindowPosSet() = 0;
    // 'DPOS': the dialog positions.
    virtual CPResourceSet* GetDialogPosSet() = 0;
    virtual CPResourceSet* GetPageSetupSet() = 0;
    virtual CPResourceSet* GetSmallNotesTextSet() = 0;
    virtual CPResourceSet* GetSmallNotesStyleSet() = 0;
    virtual CPResourceSet* GetSmallNotesInfosSet() = 0;
    virtual CPResourceSet* GetTauxTVASet() = 0;
    virtual CPResourceSet* GetDeclarationsTVASet() = 0;
    virtual CPResourceSet* GetTiersSet() = 0;
    virtual CPResourceSet* GetAffairesSet() = 0;
    virtual CPResourceSet* GetArticlesSet() = 0;
    virtual CPResourceSet* GetImmobilisationsSet() = 0;
    virtual CPResourceSet* GetFamiliesSet() = 0;
    virtual CPResourceSet* GetFacturesSelSet() = 0;
    virtual CPResourceSet* GetFacturesColumnsSet() = 0;
    virtual CPResourceSet* GetExternLinksSet() = 0;
    virtual CPResourceSet* GetExternIDSet() = 0;

    // References to files outside the group (one per account file), kept in the storage and the
    // form that the leaf gives. `base` is the file the reference is relative to (null: none).
    virtual bool AddFileReference(const CPFileSpec* base, const CPFileSpec& file, std::int16_t& id);
    virtual bool StoreFileReference(const CPFileSpec* base, const CPFileSpec& file, std::int16_t id);
    virtual bool FileReferenceExists(std::int16_t id);
    // Rewrites the reference (following a moved file), or stores it anew when it is missing.
    virtual bool UpdateFileReference(const CPFileSpec* base, const CPFileSpec& file, std::int16_t id);
    virtual bool RemoveFileReference(std::int16_t id);
    // When the file cannot be reached and `ask` is set, the user is asked to locate it; `reach` as
    // the file-reference functions take it.
    virtual bool ResolveFileReference(std::int16_t id, bool ask, ConstStringPtr prompt, const OSType* types,
                                      std::int16_t typeCount, const CPFileSpec* base, CPFileSpec& file,
                                      CPReferenceReach reach = CPReferenceReach::Anywhere);
    // Adds to the set the records of "<name>.txt" (tab-separated, through the data structure),
    // the application's data file of that kind; false when there is no such file.
    virtual bool ImportDefaultList(std::int16_t kind, ConstStringPtr name, CPResourceSet& set,
                                   CPDataStructure& descriptor);
    virtual QLRUserTotaux* GetUserTotaux();
    // 1: an alias record ('FILR'); 2: an archived URL ('FSPC').
    virtual std::uint32_t GetFileReferenceKind() = 0;
    virtual CPResourceStorage* GetFileReferenceStorage() = 0;
    virtual void GetReferenceBaseSpec(CPFileSpec& spec) = 0;

    // The fixed records between their fields and the preferences set, with the four dialog
    // positions and the dialog-position set. Reading keeps a field whose record is missing or
    // unreadable; writing passes on what the set throws.
    virtual void ReadFixedRecords();
    virtual void WriteFixedRecords();

    // The group's password in clear; false when it has none.
    virtual bool GetPassword(StringPtr password) = 0;
    // Stores the password (none when not enabled).
    virtual void SetPassword(bool enabled, ConstStringPtr password) = 0;
    // True when the group may be opened: it has no password, the password was already accepted
    // in this run, or the user gives it (a second try after a wrong one; "Mot de passe
    // incorrect !" after two). Capitals and accents do not count; the password given is then
    // the accepted one.
    virtual bool CheckPassword();
    void GetAcceptedPassword(StringPtr password) const;
    void SetAcceptedPassword(ConstStringPtr password);
    void SetPreferencesPage(std::uint16_t page) { mPrefsPage = page; }
    std::uint16_t GetPreferencesPage() const { return mPrefsPage; }
    virtual bool HasPreferencesDialog();

    // Process-wide positions of four dialogs, which read and update them in place.
    virtual Point* GetEnumDialogPosition();
    virtual Point* GetPrefsDialogPosition();
    virtual Point* GetOperationDialogPosition();
    virtual Point* GetSousOperationDialogPosition();
    virtual void GetUserAddress(QLRUserAddress& address);
    virtual void SetUserAddress(const QLRUserAddress& address);

    virtual void GetBackupPrefs(QLRUserBackupPrefs& prefs);
    virtual void SetBackupPrefs(const QLRUserBackupPrefs& prefs);
    virtual void GetEuroConverterPrefs(QLREuroConverterPrefs& prefs);
    virtual void SetEuroConverterPrefs(const QLREuroConverterPrefs& prefs);
    virtual void GetSendSoldesPrefs(QLRUserSendSoldesPrefs& prefs);
    virtual void SetSendSoldesPrefs(const QLRUserSendSoldesPrefs& prefs);
    virtual void GetGraphViewPrefs(QLRGraphViewPrefs& prefs);
    virtual void SetGraphViewPrefs(const QLRGraphViewPrefs& prefs);
    // The concrete group answers the date its copy maker sets; this class answers 0.
    virtual CPDate GetHistoriqueDate();

    virtual void GetComptesPrefs(QLRUserComptesPrefs& prefs);
    virtual void SetComptesPrefs(const QLRUserComptesPrefs& prefs);
    virtual void GetSoldesPrefs(QLRUserSoldesPrefs& prefs);
    virtual void SetSoldesPrefs(const QLRUserSoldesPrefs& prefs);
    // The second argument is not used.
    virtual void GetBilanPrefs(QLRCompteBilanPrefs& prefs, std::int16_t unused);
    virtual void SetBilanPrefs(const QLRCompteBilanPrefs& prefs, std::int16_t unused);
    virtual void GetAffectationsPrefs(QLRCompteAffectationsPrefs& prefs);
    virtual void SetAffectationsPrefs(const QLRCompteAffectationsPrefs& prefs);
    virtual void GetBilanCroisePrefs(QLRCompteBilanCroisePrefs& prefs);
    virtual void SetBilanCroisePrefs(const QLRCompteBilanCroisePrefs& prefs);
    virtual void GetFiltresPrefs(QLRCompteFiltresPrefs& prefs);
    virtual void SetFiltresPrefs(const QLRCompteFiltresPrefs& prefs);
    virtual void GetTresorPrefs(QLRCompteTresorPrefs& prefs);
    virtual void SetTresorPrefs(const QLRCompteTresorPrefs& prefs);
    virtual void GetTitresPrefs(QLRCompteTitresPrefs& prefs);
    virtual void SetTitresPrefs(const QLRCompteTitresPrefs& prefs);
    virtual void GetBudgetPrefs(QLRUserBudgetPrefs& prefs);
    virtual void SetBudgetPrefs(const QLRUserBudgetPrefs& prefs);
    // The budget-extra item of a budget line for a month; false when the line has no extras or
    // no item for that month.
    virtual bool GetPosteExtraItem(std::int16_t posteID, std::uint16_t month, std::uint16_t year,
                                   PosteExtraItem& item);
    // Replaces or inserts the item at its place (it takes that month and year), creating the
    // line's extras record under the line's name when it has none.
    virtual void SetPosteExtraItem(std::int16_t posteID, std::uint16_t month, std::uint16_t year,
                                   const PosteExtraItem& item);

    virtual void GetEcheancierPrefs(QLRUserEcheancierPrefs& prefs);
    virtual void SetEcheancierPrefs(const QLRUserEcheancierPrefs& prefs);
    virtual void GetTiersPrefs(QLRUserTiersPrefs& prefs);
    virtual void SetTiersPrefs(const QLRUserTiersPrefs& prefs);
    virtual void GetAffairesPrefs(QLRUserAffairesPrefs& prefs);
    virtual void SetAffairesPrefs(const QLRUserAffairesPrefs& prefs);
    virtual void GetImmosPrefs(QLRUserImmosPrefs& prefs);
    // 'USER' 22 with the caller's record.
    virtual void SetImmosPrefs(const QLRUserImmosPrefs& prefs);
    virtual std::int32_t PassValue(std::int32_t value);
    virtual void NoOpHook();
    // Copies of the VAT computation record (1021).
    virtual void GetCalculTVAPrefs(QLRUserCalculTVAPrefs& prefs);
    virtual void SetCalculTVAPrefs(const QLRUserCalculTVAPrefs& prefs);

    // Records 902 and 903 of the preferences set, read and written on demand; a missing record
    // (or set) reads false.
    virtual bool GetExportComptableInfos(QLRExportComptableInfos& infos);
    virtual bool PutExportComptableInfos(const QLRExportComptableInfos& infos);
    virtual bool GetImportComptableInfos(QLRImportComptableInfos& infos);
    virtual bool PutImportComptableInfos(const QLRImportComptableInfos& infos);
    virtual void GetDossierComptableInfos(QLRDossierComptableInfos& infos);
    virtual void SetDossierComptableInfos(const QLRDossierComptableInfos& infos);
    virtual void GetCategoriesReportInfos(QLRCategoriesReportInfos& infos);
    virtual void SetCategoriesReportInfos(const QLRCategoriesReportInfos& infos);
    virtual void GetTiersReportInfos(QLRTiersReportInfos& infos);
    virtual void SetTiersReportInfos(const QLRTiersReportInfos& infos);
    virtual void GetTVAReportInfos(QLRTVAReportInfos& infos);
    virtual void SetTVAReportInfos(const QLRTVAReportInfos& infos);
    virtual void GetHonorairesReportInfos(QLRHonorairesReportInfos& infos);
    virtual void SetHonorairesReportInfos(const QLRHonorairesReportInfos& infos);
    virtual void GetTdBPrefs(QLRUserTdBPrefs& prefs);
    virtual void SetTdBPrefs(const QLRUserTdBPrefs& prefs);
    virtual void GetAchatsPrefs(QLRUserAchatsPrefs& prefs);
    // 'USER' 15 with the caller's record.
    virtual void SetAchatsPrefs(const QLRUserAchatsPrefs& prefs);
    virtual void GetSiteMarchandPrefs(QLRUserSiteMarchandPrefs& prefs);
    virtual void SetSiteMarchandPrefs(const QLRUserSiteMarchandPrefs& prefs);
    // A reference year below 2000 first becomes the current year in the group's record.
    virtual void GetAuteurActivitePrefs(QLRUserAuteurActivitePrefs& prefs);
    // 'USER' 22 with the caller's record; then, with `adaptLists`, the income categories, their
    // articles, the VAT-on-costs category and the social body's third party follow the settings
    // in the group and every account (the user is asked first when the group has accounts).
    virtual void SetAuteurActivitePrefs(const QLRUserAuteurActivitePrefs& prefs, bool adaptLists);
    // The group's scales are first rolled to the current year.
    virtual void GetAuteurBaremePrefs(QLRUserAuteurBaremePrefs& prefs);
    // 'USER' 23 with the caller's record.
    virtual void SetAuteurBaremePrefs(const QLRUserAuteurBaremePrefs& prefs);
    virtual void GetLivreComptesInfos(QLRLivreComptesInfos& infos);
    virtual void SetLivreComptesInfos(const QLRLivreComptesInfos& infos);
    // Both copy the fields up to the last flag (263 bytes); the setter sends 'USER' 16 with the
    // caller's record.
    virtual void GetFacturesPrefs(QLRUserFacturesPrefs& prefs);
    virtual void SetFacturesPrefs(const QLRUserFacturesPrefs& prefs);
    virtual void GetVentesParArticlesPrefs(QLRUserVentesParArticlesPrefs& prefs);
    virtual void SetVentesParArticlesPrefs(const QLRUserVentesParArticlesPrefs& prefs);
    virtual void GetVentesParClientsPrefs(QLRUserVentesParClientsPrefs& prefs);
    virtual void SetVentesParClientsPrefs(const QLRUserVentesParClientsPrefs& prefs);

    // The standard preferences, inside `proPrefs`. The setters change the field and broadcast;
    // the file gets it when the group file's header is written.
    std::int16_t GetDecimales() override;
    // 'USER' 10 with the group's QLRProUserPrefs, as do the two other decimal counts.
    void SetDecimales(std::int16_t decimales);
    bool GetMilliers() const;
    // The group's decimals and thousands separator, as the editors of amounts show them.
    QLRNumberFormat GetNumberFormat();
    // 'USER' 11 with the group's QLRProUserPrefs.
    void SetMilliers(bool milliers);
    bool GetColumnsSep() const;
    // 'USER' 12 with a byte holding the new value.
    void SetColumnsSep(bool separate);
    bool GetLinesSep() const;
    // 'USER' 13 with a byte holding the new value.
    void SetLinesSep(bool separate);
    std::int16_t GetTitresQtyDecimals() const;
    void SetTitresQtyDecimals(std::int16_t decimals);
    std::int16_t GetResultDecimals() const;
    void SetResultDecimals(std::int16_t decimals);
    bool GetLinesListing() const;
    // 'USER' 14 with a byte holding the new value.
    void SetLinesListing(bool listing);
    // Article quantities and unit prices always take 4 decimals.
    std::int16_t GetArticleDecimals() override;
    void SetArticleDecimals(std::int16_t decimals);
    const QLRProUserPrefs& GetProPrefs() const { return mProPrefs; }

    // Currencies. A code is the currency's four characters, blank-padded, packed as
    // PStringToOSType packs them; 0 is none (the main currency where an operation says so). The
    // main currency is record 1 of the currency set.
    OSType GetMainDevise();
    // 0 for id 0 or a missing record.
    OSType GetDeviseCode(std::int16_t id);
    // 0 for code 0 or an unknown code.
    std::int16_t GetDeviseId(OSType code);
    // 1-based position in the set (code 0 stands for record 1); 0 when absent.
    std::int32_t GetDeviseIndex(OSType code);
    // 0 outside 1 to the count.
    OSType GetDeviseCodeAt(std::int32_t position);
    // The four characters without trailing blanks.
    static void GetDeviseCodeText(OSType code, StringPtr text);
    // The first four characters, blank-padded.
    static OSType DeviseCodeFromText(ConstStringPtr text);
    // The currency's name (`monnaie`); empty for 0 or an unknown code.
    void GetDeviseName(OSType code, StringPtr name) override;
    // Id 0 gives the main currency's; a missing record an empty text.
    void GetDeviseMonnaie(std::int16_t id, StringPtr name);
    void GetDeviseMonnaieAt(std::int32_t position, StringPtr name);
    // Empty for code 0 or an unknown code.
    void GetDeviseSymbol(OSType code, StringPtr symbol);
    // Empty for id 0 or a missing record.
    void GetDeviseSymbolById(std::int16_t id, StringPtr symbol);
    // The first record, in set order, whose symbol is exactly the text.
    bool FindDeviseBySymbol(ConstStringPtr symbol, std::int16_t& id);
    bool FindDeviseCodeBySymbol(ConstStringPtr symbol, OSType& code);
    // A typed amount in another currency: the text, blanks around it apart, is a number (digits,
    // ".", ",", the locale's separators) followed by the symbol of one of the group's currencies.
    // False when either part is missing or no currency has that symbol.
    bool ParseForeignAmount(ConstStringPtr text, double& amount, OSType& code);
    // The amount with `decimals`, then a blank and the currency's symbol; false for a currency the
    // group lacks or one without a symbol, which could not be read back.
    bool FormatForeignAmount(OSType code, StringPtr text, std::int16_t decimals, bool milliers, double amount);
    // Main-currency units per unit of the currency: 1.0 for 0, the main currency and unknown
    // codes; the fixed rates between the euro and the currencies it replaced.
    double GetDeviseRate(OSType code);
    // Rounded to the group's decimals (RoundConvertedAmount); an amount below 0.0001 gives 0.0,
    // a rate of 0.0 or exactly 1.0 the amount itself.
    double ConvertToMainDevise(OSType code, double amount);
    double ConvertFromMainDevise(OSType code, double amount);
    // The same at a rate already read (GetDeviseRate).
    double ConvertAtRate(double rate, double amount, bool toMain);
    // "12,50 $": a number, then the symbol of one of the group's currencies.
    bool ParseDeviseAmount(ConstStringPtr text, double& amount, OSType& code);
    // The amount with its currency's symbol right after it; false, the text untouched, for a code
    // the group does not know.
    bool FormatDeviseAmount(OSType code, StringPtr text, std::int16_t decimals, bool grouping, double amount);
    // ---- The accounts of the group: one entry per account file in the accounts set, named by
    // the file's name, known by its 1-based position in the set's order and by its record id.
    // A file that cannot be found is never an error here: the answer is false or none.
    std::int32_t CountComptes();
    // False, the out value 0, outside 1 to the count.
    virtual bool GetCompteIdAt(std::int32_t index, std::int16_t& id);
    bool GetCompteIndex(std::int16_t id, std::int32_t& index);
    // The entry's file, found once per opening of the group (then cached): through its reference
    // quietly, else by the entry's name in the group's folder, else through its reference asking
    // the user when `ask`. A file found under another name renames the entry unless an entry has
    // that name already. (GetCompteFileSpec, with the ask flag as its last argument, is below
    // among what the data model asks.)
    // Every entry's file that is found, in list order.
    void GetComptesFileSpecs(CPArray_T<CPFileSpec>& files, bool ask);
    // The container's first open account (closed ones skipped) on the entry's file.
    bool FindOpenCompte(std::int32_t position, QLRCompte*& compte, bool ask);
    bool FindOpenCompteByFileSpec(const CPFileSpec& file, QLRCompte*& compte);
    bool GetOpenCompteById(std::int16_t id, QLRCompte*& compte, bool ask);
    // Every open account of the group, in list order (not owned).
    void GetOpenComptes(CPObjectArray_T<QLRCompte>& comptes);
    // The first position whose file (never asking) is the account's.
    virtual bool GetCompteIndexOf(QLRCompte* compte, std::int32_t& index);
    bool GetCompteIdOf(QLRCompte* compte, std::int16_t& id);
    // The first position whose file found is exactly that one.
    virtual bool GetCompteIndexOfFileSpec(const CPFileSpec& file, std::int32_t& index);
    // False, nothing read or written, outside 1 to the count.
    bool GetUserCompteAt(std::int32_t position, UserCompte& record);
    bool PutUserCompteAt(std::int32_t position, const UserCompte& record);
    // Whether an account added now takes part in the professional modules (`pro`): as one of
    // the group's accounts does; in a group without any, unless it was made personal.
    bool NewComptesArePro();
    // The application container the group's accounts are opened and made by.
    QLRContainerServices* GetApplication() const { return mApplication; }
    // The detail windows open on the group.
    QLROpenDetails& GetOpenDetails() { return mOpenDetails; }
    // The container opens the file (its messages tell what fails); null when it did not.
    // `repair` is the user's "Réparer": the container's opening already checks the account and
    // offers to repair what is damaged, so it opens the same way.
    virtual QLRCompte* OpenCompteFile(const CPFileSpec& file, bool show, bool repair = false);
    // The open account of the entry is shown; else its file is found (asking) and opened. The
    // entry's reference then follows the account's file.
    virtual QLRCompte* OpenCompte(std::int32_t position, bool show);
    // Whether an account opening now keeps its files' writes in memory until it closes
    // (QLROpenedComptesHold).
    bool HoldsOpenedComptesWrites() const { return mOpenedComptesHolds > 0; }
    // A new entry for the file under `wantedID` (0: a free id), with its reference; 'USER' 5
    // with the file. 0 when the reference cannot be made. The account open already (one just
    // made) gives the entry its figures, its kind among them, before anyone hears of it.
    virtual std::int16_t AddCompte(const CPFileSpec& file, std::int16_t wantedID);
    // The entry, its cached file and its reference go ('USER' 6 with the id); the file stays.
    // `clearFactures` unlinks the invoices of that account from it and from its operation.
    virtual void RemoveCompte(std::int32_t position, bool clearFactures);
    // The entry's reference follows the file (made when it has none).
    virtual void SetCompteFileSpec(std::int32_t position, const CPFileSpec& file);
    // A list of the entries' file names; false when cancelled.
    virtual bool ChooseCompte(ConstStringPtr title, std::int16_t& id);
    virtual bool ChooseCompteFile(CPFileSpec& file);

    // ---- Statement files beside each account file: the folder "<account file's name cut to
    // 21> (Relevés)" holds "Relevés Internet" (downloaded statements and the balance file) and
    // "Relevés PDF". File-system errors of creating and writing files pass out as exceptions.
    // The choosers list the entries' files that are found without asking (and, with the cards,
    // after an open account's file, each payment mode with a statement of its own as
    // "file (mode)"), the current account file's rows preselected, at the enumeration position.
    bool ChooseStatementTarget(const CPFileSpec& current, bool withCards, QLRReleveInternetCompte& target);
    // The list receives the chosen targets in row order.
    bool ChooseStatementTargets(const CPFileSpec& current, bool withCards, CPArray_T<QLRReleveInternetCompte>& targets);
    bool ChoosePdfStatementCompte(const CPFileSpec& current, CPFileSpec& compteFile);
    // False when the account file's folder cannot be had, a folder is missing and `create` is
    // not set, or making it fails.
    bool GetInternetStatementsFolder(const CPFileSpec& compteFile, CPFileSpec& folder, bool create);
    bool GetPdfStatementsFolder(const CPFileSpec& compteFile, CPFileSpec& folder, bool create);
    // The downloaded file's name becomes "Relevé principal <N><extension>" with the first N not
    // in the folder (made when missing), and `file` its place; the extension is the name's from
    // its last "." (none for a "." first only, or one holding a "/"). False when the folder
    // cannot be had.
    bool NewMainStatementFileSpec(const CPFileSpec& compteFile, StringPtr fileName, CPFileSpec& file);
    // "Relevé carte <card name cut to 12><N><extension>"; false for an empty card name or when
    // the folder does not exist (it is not made here).
    bool NewCardStatementFileSpec(const CPFileSpec& compteFile, ConstStringPtr carteName, StringPtr fileName,
                                  CPFileSpec& file);
    // The folder's items named so (capitals and accents aside), by creation day. False when the
    // folder does not exist.
    bool ListMainStatements(const CPFileSpec& compteFile, CPArray_T<CPFileSpec>& files);
    void ListCardStatements(const CPFileSpec& compteFile, ConstStringPtr carteName, CPArray_T<CPFileSpec>& files);
    void DeleteStatementFiles(const CPArray_T<CPFileSpec>& files);
    // "Solde.txt": the date in the short date format, then the amount with the group's decimals
    // and thousands separator. False when the folder cannot be had.
    bool WriteInternetBalance(const CPFileSpec& compteFile, CPDate date, double amount);
    // False when the folder or the file is missing, or when a line does not read: the file then
    // stays. Deleted after reading when asked.
    bool ReadInternetBalance(const CPFileSpec& compteFile, CPDate& date, double& amount, bool deleteAfter);
    // "<name>.pdf" (cut at 255) in the PDF statements folder, made when missing, each "/" of the
    // name a ":" and the name made a file name of the folder (FileNameFromOutsideName); false for
    // an empty name or when the folder cannot be had.
    bool GetPdfStatementFileSpec(const CPFileSpec& compteFile, ConstStringPtr name, CPFileSpec& file);
    // The creation days: -1, 0 or 1.
    static std::int32_t CompareStatementDates(const CPFileSpec& a, const CPFileSpec& b);

    // ---- Documents beside the group file: "Documents" holds "Modèles" (a folder per template
    // kind; invoices' by VAT regime), "Devis", "Bons de livraison", "Factures", "Relances" and
    // "A Nouveaux", each made when missing. False when the group file's folder cannot be had or
    // making a folder fails.
    bool GetDocumentsFolder(CPFileSpec& folder);
    bool GetModelesFolder(CPFileSpec& folder);
    // A kind's folder made now takes the visible files of the application's data folder of that
    // kind; one already there is given as it is. False for a kind without a folder.
    bool GetModelesKindFolder(std::int16_t kind, CPFileSpec& folder);
    // The kind's templates (visible files not named "_..."; folders named "*.pages"), sorted by
    // name, in the list "Sélectionnez un modèle..."; the only one without asking when
    // `takeOnlyOne`. The third argument changes nothing.
    bool ChooseModele(std::int16_t kind, CPFileSpec& modele, bool unused, bool takeOnlyOne);
    // Cached for the group's life once found.
    bool GetDevisFolder(CPFileSpec& folder);
    bool GetBonsLivraisonFolder(CPFileSpec& folder);
    bool GetFacturesFolder(CPFileSpec& folder);
    bool GetRelancesFolder(CPFileSpec& folder);
    bool GetANouveauxFolder(CPFileSpec& folder);
    // "AN YYYY-MM-DD.txt" in "A Nouveaux"; false when the folder cannot be had.
    bool GetANouveauxFileSpec(CPDate date, CPFileSpec& file);
    // The document of a number in the folder: "<base>", "<base>.doc", ".xls", ".pdf", then a walk
    // of the folder for another extension or a visible file (or document folder) whose name
    // begins with the base. `type` (when given) receives 'W8BN', 'XLS8' or 'PDF ' for those
    // three extensions, else 0. The base is the number as a file name of the folder
    // (FileNameFromOutsideName: "/" gives "-"; "." and ".." find nothing).
    static bool FindDocumentFile(const CPFileSpec& folder, ConstStringPtr base, CPFileSpec& file,
                                 OSType* type = nullptr);
    // False when the old base has no document or the new one has, or the file cannot be renamed;
    // the file keeps what followed the old base.
    static bool RenameDocumentFile(const CPFileSpec& folder, ConstStringPtr oldBase, ConstStringPtr newBase,
                                   CPFileSpec& file);
    // False when there is no document; a document folder goes whole.
    static bool DeleteDocumentFile(const CPFileSpec& folder, ConstStringPtr base);
    bool FindDevisDocument(ConstStringPtr number, CPFileSpec& file);
    bool FindBonLivraisonDocument(ConstStringPtr number, CPFileSpec& file);
    bool FindFactureDocument(ConstStringPtr number, CPFileSpec& file);
    // The number's document opened with its application: with the option key held and the
    // user's agreement, the former one goes first; a missing one is made when `create` is set,
    // from a template chosen (a text template through the document maker, as a PDF, after the
    // page-layout panel on `pageSettings`; others through `document`). The second argument
    // changes nothing.
    bool OpenDevisDocument(ConstStringPtr number, std::int32_t unused, bool create, CPPrintFormat* pageSettings,
                           QLRDocumentObject& document);
    bool OpenBonLivraisonDocument(ConstStringPtr number, std::int32_t unused, bool create,
                                  CPPrintFormat* pageSettings, QLRDocumentObject& document);
    bool OpenFactureDocument(ConstStringPtr number, std::int32_t unused, bool create, CPPrintFormat* pageSettings,
                             QLRDocumentObject& document);

    // Which group module kinds take an entry: by one of its flags (kind 0: all seven of solde
    // to pro). Setting a kind without a flag of its own answers false; setting a flag to its
    // value too; a change is written and sent ('USER' 9 with QLRUserModuleFlagMessage).
    bool IsCompteInModule(std::int32_t position, std::int16_t kind);
    bool IsCompteObjInModule(QLRCompte* compte, std::int16_t kind);
    bool SetCompteInModule(std::int32_t position, std::int16_t kind, bool value);
    bool SetCompteObjInModule(QLRCompte* compte, std::int16_t kind, bool value);
    // The entry at `position`, once edited from `former`, takes effect on its open account: each
    // module flag the edit changed is sent as a toggle is, so that the modules and the totals
    // take the account in or leave it, then the entry takes the account's figures again (its
    // schedule follows its flag). A closed account is left alone.
    void ApplyUserCompte(std::int32_t position, const UserCompte& former);
    std::int32_t CountModuleComptes(std::int16_t kind);
    bool GetModuleCompteIndex(std::int32_t n, std::int16_t kind, std::int32_t& position);
    // Never asking for files.
    bool AreModuleComptesOpen(std::int16_t kind);
    void OpenModuleComptes(std::int16_t kind, bool show);

    // The account's currency in its entry: an id of the group's currencies (0: none).
    std::int16_t GetCompteDeviseIdAt(std::int32_t position);
    OSType GetCompteDeviseAt(std::int32_t position);
    bool HasCompteDevise(QLRCompte* compte);
    OSType GetCompteDevise(QLRCompte* compte);
    void SetCompteDeviseId(QLRCompte* compte, std::int16_t id);
    // Code 0 records the main currency; a code the group lacks is added first (rate 1).
    virtual void SetCompteDevise(QLRCompte* compte, OSType code);
    void SyncCompteDevise(QLRCompte* compte);

    // An open account of the group: its lists merged into the group's, 'USER' 7, then the
    // group follows its messages. Others are left alone.
    virtual void AttachCompte(QLRCompte* compte);
    // The entry takes the account's figures, the group stops following it, then 'USER' 8.
    virtual void DetachCompte(QLRCompte* compte);
    // The entry takes the account's figures and settings while the account is open; a failure
    // leaves the entry with what was written before.
    virtual void UpdateCompteEntry(QLRCompte* compte, std::int32_t position);
    // Each entry whose account is not open takes again, where they differ, the figures its file's
    // information block holds (initial balances and totals, history and lock dates, type,
    // currency), so that the group shows them from its opening on without opening the account: a
    // kill between the account's writes and its entry's, or a file an older version changed.
    // An entry that agrees is not written; one whose file is not found without asking, or does
    // not read, is left alone.
    void RefreshCompteEntries();
    // The named records of the account's six shared lists that the group lacks (by name) join
    // the group's lists; the account's unnamed records go.
    virtual void MergeCompteLists(QLRCompte* compte);
    void MergeAllCompteLists();
    static void RemoveUnnamedRecords(CPResourceSet* set);
    // ---- The lists the group shares with its accounts, matched with the accounts' items by name.
    // An id the group lacks, or a record without a name, answers false or does nothing. Use
    // tests, additions and removals look into every account of the group, opening hidden those
    // that are closed (those that cannot be opened are skipped); renames and deletions change
    // only the open accounts: the others merge into the group when they next open.
    // True when a record of the group, then an account, uses the item; `documentName` gets the
    // name of the group file (categories, allocations and modes) or of the account using it.
    bool IsCategorieUsedInGroup(std::int16_t id, StringPtr documentName);
    bool IsAffectationUsedInGroup(std::int16_t id, StringPtr documentName);
    bool IsModeUsedInGroup(std::int16_t id, StringPtr documentName);
    bool IsTauxTVAUsedInGroup(std::int16_t id, StringPtr documentName);
    bool IsTiersUsedInGroup(std::int16_t id, StringPtr documentName);
    bool IsAffaireUsedInGroup(std::int16_t id, StringPtr documentName);
    bool IsArticleUsedInFactures(std::int16_t id);
    bool IsExternLinkUsed(std::int16_t id);
    // True when no invoice names the account.
    bool CanRemoveCompte(std::int16_t id);
    // The group's own records that name the item now name `newID` (0 clears); an invoice is saved
    // only when it changed.
    void ReplaceCategorieInArticles(std::int16_t oldID, std::int16_t newID);
    void ReplaceAffectationInGroup(std::int16_t oldID, std::int16_t newID);
    void ReplaceModeInFactures(std::int16_t oldID, std::int16_t newID);
    // The invoices' lines, then the articles.
    void ReplaceTauxTVAInGroup(std::int16_t oldID, std::int16_t newID);
    void ReplaceTiersInFactures(std::int16_t oldID, std::int16_t newID);
    void ReplaceAffaireInFactures(std::int16_t oldID, std::int16_t newID);
    void ReplaceArticleInFactures(std::int16_t oldID, std::int16_t newID);
    void ClearArticle(std::int16_t id) { ReplaceArticleInFactures(id, 0); }
    // Third parties linked to the outside address book lose the link and their outside ids.
    void ClearExternLink(std::int16_t id);
    // Renames the item, or merges it into the item already bearing the name; the open accounts
    // rename (or merge) their item of the old name the same way.
    void RenameGroupCategorie(std::int16_t id, ConstStringPtr newName);
    void RenameGroupAffectation(std::int16_t id, ConstStringPtr newName);
    void RenameGroupMode(std::int16_t id, ConstStringPtr newName);
    void RenameGroupTauxTVA(std::int16_t id, ConstStringPtr newName);
    void RenameGroupTiers(std::int16_t id, ConstStringPtr newName);
    void RenameGroupAffaire(std::int16_t id, ConstStringPtr newName);
    void RenameArticle(std::int16_t id, ConstStringPtr newName);
    // Before the group item goes: the group's records forget it, and each open account removes
    // its item of that name unless it uses it.
    void DeleteCategorieInComptes(std::int16_t id);
    void DeleteAffectationInComptes(std::int16_t id);
    void DeleteModeInComptes(std::int16_t id);
    void DeleteTauxTVAInComptes(std::int16_t id);
    void DeleteTiersInComptes(std::int16_t id);
    void DeleteAffaireInComptes(std::int16_t id);
    // The record under the group item's name in every account lacking that name; false at the
    // first failure.
    bool AddCategorieToComptes(std::int16_t id, const Categorie& record);
    bool AddTiersToComptes(std::int16_t id, const UserTiers& record);
    // The item of that name out of every account that lets it go; false at the first failure.
    bool RemoveCategorieFromComptes(std::int16_t id);
    bool RemoveTiersFromComptes(std::int16_t id);
    // A category's budget line and family; the moves make it the last child of the parent named
    // (the root for an empty name, or for an unknown one without `create`).
    bool GetCategorieFamily(ConstStringPtr categorie, std::int16_t& familyID);
    bool MoveCategorieToPoste(ConstStringPtr categorie, ConstStringPtr poste, bool create);
    bool MoveCategorieToFamily(ConstStringPtr categorie, ConstStringPtr family, bool create);
    bool IsAuteurTvaRegime1();
    std::uint32_t GetAuteurTvaRegime();
    // Whether the group is an artist-author's: its activity settings hold an income of either
    // year or a membership number. Withholding, or its exemption, concerns no one else.
    bool DeclaresAuteurIncome() const { return mAuteurActivitePrefs.DeclaresAuteurIncome(); }
    // The account at the position, open or opened hidden; null when it cannot be.
    QLRCompte* TakeCompte(std::int32_t position);
    // What the passes of one shared list work with.
    struct GroupList;

    // The counterpart in currency B of an amount of currency A with the most trailing zeros among
    // those that convert back to exactly that amount; false, `amountB` untouched, when none has any.
    bool FindRoundDeviseAmount(double amountA, OSType codeB, OSType codeA, double& amountB);

    // Modules register here while they exist: false when null or already there.
    bool AddModule(QLRUserModuleLink* module);
    // False when it was not registered. It is no longer the main module of any kind.
    bool RemoveModule(QLRUserModuleLink* module);
    // 1-based position.
    bool FindModule(QLRUserModuleLink* module, std::uint32_t& index) const;
    // The group's main module of each kind, which that module sets while it lives; the balance
    // takes one per mode (all, expenses, income, savings).
    enum class ModuleKind {
        kComptes,
        kSoldes,
        kBilan,
        kBilanDepenses,
        kBilanRecettes,
        kBilanEpargne,
        kFiltres,
        kTresor,
        kTitres,
        kBudget,
        kEcheancier,
        kTdB,
        kFactures,
        kAffectations,
        kTva,
        kPlan,
        kImmos,
        kCount
    };
    QLRUserModuleLink* GetKindModule(ModuleKind kind) const;
    void SetKindModule(ModuleKind kind, QLRUserModuleLink* module);
    // The group's open list of allocations, which sets itself while it lives; none when none is.
    CPDataViewer* GetAffectationsListe() const { return mAffectationsListe; }
    void SetAffectationsListe(CPDataViewer* liste) { mAffectationsListe = liste; }

    // Module windows; null when none is open. Balance kinds 0 to 3 (all, expenses, income,
    // savings), third-party kinds 0 to 5; another kind gives null.
    CPWindow* GetComptesModuleWindow() const;
    CPWindow* GetSoldesModuleWindow() const;
    CPWindow* GetBilanModuleWindow(std::int16_t kind) const;
    CPWindow* GetAffectationsModuleWindow() const;
    CPWindow* GetBilanCroiseModuleWindow() const;
    CPWindow* GetFiltresModuleWindow() const;
    CPWindow* GetTresorModuleWindow() const;
    CPWindow* GetTitresModuleWindow() const;
    CPWindow* GetBudgetModuleWindow() const;
    CPWindow* GetTiersModuleWindow(std::int16_t kind) const;

    // The account files found so far.
    CPArray_T<QLRUserComptesFileSpec>& GetFileSpecCache() { return mFileSpecCache; }
    // What the group takes from the container and from its open accounts: accounts opened and
    // closed, lists added to and settings changed.

    // ---- Commands. Each answers for the commands it knows and passes on (false) for the others.
    // Command 1027's text becomes "Changer de devise de référence..."; 1033 is enabled while the
    // main currency is not the euro; the artist-author commands while the VAT regime is 1.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    // A window that needs the accounts of an option: true when they are open, else the question
    // (string list 353) and, on "Oui", the accounts opened.
    bool OpenOptionComptes(std::int16_t option, std::int16_t question);
    // The VAT returns need every professional account: "OK" opens them; whether they are open.
    bool OpenProComptesForTVA();
    // A choice command's record chosen, the professional accounts offered, then the detail window.
    void OpenChoiceDetail(std::int32_t command);
    // The global detail (1) or the search (0): a saved selection chosen with the option key held,
    // else a new mask edited.
    void RunSelectionDetail(std::int16_t detail, const QLRSelectionMask* start = nullptr);
    // The detail window on the selection the mask builds; nothing when it builds none.
    virtual void OpenSelectionDetail(const QLRSelectionMask& mask, ConstStringPtr name, std::int16_t detail);
    virtual void OpenSavedSelectionDetail(std::int16_t id, std::int16_t detail);
    // The page-layout panel for the printable of that kind.
    void RunPageSetupFor(std::int16_t kind);
    // A new group file that is a copy of this one (converted into `devise`, 0: none; invoices
    // before `historiqueDate` archived, 0: none). Nothing here: the concrete group copies.
    virtual void SaveCopyTo(const CPFileSpec& file, CPDialDialog* progress, OSType devise, CPDate historiqueDate);
    // Command 18: a dated folder chosen by the user, every account closed, then the group and
    // the accounts marked for backups copied into it ('USER' 20 before, 21 after). A failure is
    // told (string list 351 entry 30) and ends it; a marked account whose file is missing is
    // named (entry 32) and the others go on. A folder chosen that is (or holds) the group's own,
    // or a file an open document holds, is refused and told before anything is done; a folder
    // chosen that exists is kept with what it holds.
    virtual void Backup();
    // "YYYY-MM-DD name", at most 31 characters.
    static void MakeBackupFolderName(ConstStringPtr fileName, StringPtr folderName);
    // The group file's name with the currency code in brackets ("Pro [USD].soc"); a bracketed
    // four-character code is replaced, not added to. `variant` is the entry of string list 425
    // before the code.
    static void MakeConvertedName(ConstStringPtr fileName, OSType code, std::int16_t variant, StringPtr converted);
    // Command 1033: a copy in euros where the user says, then opened by the container, which
    // closes and deletes this group: its last step.
    virtual void ConvertToEuro();
    // The end of the currency-conversion assistant: a copy in that currency beside the group,
    // opened when asked (this group then goes).
    virtual void ConvertToDevise(OSType code, bool open);

    // One formula function per currency, "Dev" and its code: its argument times the currency's
    // rate; another number of arguments is taken but gives nothing.
    std::int16_t GetFunctionCount() override;
    void GetFunctionName(std::int16_t n, CPFunctionInfo& info) override;
    bool CallFunction(ConstStringPtr name, const CPFormulaArguments& arguments, double& result,
                      bool& accepted) override;
    // The identity variables ("Société" to "CodeAPE") from the group's address.
    bool GetVariable(ConstStringPtr name, bool mayAsk, StringPtr value) override;
    // The group as an XML document ("qlr": version, GROUPE, COMPTES) at a place the user chooses;
    // false when cancelled. Accounts opened for it stay open.
    virtual bool ExportXml();
    virtual void WriteXmlContent(CPXMLWriterNode& document);
    // The group as a transfer file (".xmd", "GROUPE" version 2) at a place the user chooses: its
    // settings, lists, budget, invoices and, when asked, every account with its own content. The
    // older form leaves out the identity codes and the phone keys. False when cancelled.
    virtual bool ExportXmd(bool withComptes, bool older);
    // The "GROUPE" block; `flag` goes on to the invoices' texts.
    virtual void WriteXmdContent(CPStream& stream, std::int16_t& level, std::int16_t charset, bool withComptes,
                                 bool older, bool flag);
    virtual void WriteXmdFactureAt(CPStream& stream, std::int16_t& level, std::int16_t charset,
                                   std::uint32_t position, bool flag);
    virtual void WriteXmdFacture(CPStream& stream, std::int16_t& level, std::int16_t charset,
                                 std::uint32_t position, const Facture& facture, bool flag);
    // Reads a transfer file into this group: lists merged by id, budget lines, invoices and
    // accounts added, then the settings stored. A file of another kind or version is refused
    // with a warning; any other failure answers false quietly, what was read before it staying.
    // An account whose file is already in the group's folder, or whose id the group lists, is
    // refused with a warning. New records and notes under id 0 or a negative id, the accounts' too,
    // are left out and their number told at the end.
    virtual bool ImportXmd(const CPFileSpec& file);
    // A field text the descriptors refuse throws string list 425 entry 71, the import's own
    // error.
    virtual bool ReadXmdContent(CPStream& stream, std::int16_t charset);
    // One "FACTURE" block into `facture`; `note` gets its note, `hasNote` whether it had lines.
    virtual bool ReadXmdFacture(CPStream& stream, std::int16_t charset, Facture& facture, std::string& note,
                                bool& hasNote);
    // 1 while a transfer file is read.
    bool IsImporting() const { return mImporting != 0; }

    // Accounts from statement files: each becomes an account file of its own beside the group
    // file (CompteFileNameOf the statement's name), listed by the group, shown, and filled by its
    // operation list's import (QLRStatementImportServices).
    // One account per main QIF file of the list, with its cash file when the list holds it: a
    // file whose name, without extension, holds " (caisse)" or " (liquidités)" (tried in that
    // order, case and accents ignored) belongs to the main file named by the text before it,
    // ".qif" after. True when every account was made; false at the first failure, the later
    // files left alone.
    virtual bool CreateComptesFromQifFiles(const CPArray_T<CPFileSpec>& files);
    // The account of the QIF file, which it imports with the flag 1, then the cash file (null:
    // none) with the flag 0. A file that the import refuses whole (cut short or damaged) makes
    // no account: false, the refusal told once, no file written.
    virtual bool CreateCompteFromQif(const CPFileSpec& qif, const CPFileSpec* cash);
    // Asks first; the account is named after the text file, its last four characters dropped
    // when its name holds ".txt" (case ignored), and imports it with the flag 0. A text that the
    // import refuses as cut short makes no account, as above.
    virtual bool CreateCompteFromText(const CPFileSpec& text);
    // The name with ".cpt" added unless it ends so already (case ignored).
    static CPPString CompteFileNameOf(ConstStringPtr name);
    // Tells the user that no account can be made under that file name: a file has it already.
    static void WarnCompteFileExists(ConstStringPtr fileName);
    // A copy is never made onto a file that an open document holds (the copy would take it away
    // under the document): the user is told, and CPException code 0 thrown.
    static void RefuseCopyOntoOpenFile(const CPFileSpec& file);
    // A copy of a document made as `file`: refused as above; else `make` fills a new document at
    // a hidden place beside the file, which then takes the file's place whole. A failure of `make`
    // leaves nothing made; a place that cannot take the copy keeps its former file, or the copy
    // under its hidden name once the former one went. Throws what fails.
    static void MakeCopyInPlace(const CPFileSpec& file, const std::function<void(const CPFileSpec& made)>& make);
    // The same told without throwing: whether the file is in use.
    static bool WarnIfFileInUse(const CPFileSpec& file);
    // Whether a backup folder is the group's own folder or holds it, the user then told: the
    // backup's copies there would replace the group's files.
    bool WarnIfBackupFolderHoldsGroup(const CPFileSpec& folder);
    // The location of a new account file of that name (CompteFileNameOf) beside the group file;
    // false, the user told, when a file is there already.
    bool GetNewCompteFileSpec(ConstStringPtr name, CPFileSpec& file);

    // The group for scripts and templates. Elements: 'Cate', 'Mode' and 'FFil' count one more
    // than their sets (the none entry), 'CptA', 'Devi' and 'Post' their records, 'Modu' the open
    // modules. Each is a new object on a record (by a 1-based index, by name, by id, or a new
    // record); 'Modu' gives the open module's own interface by index only, and a new 'Modu' an
    // object for making one. A class whose set the group lacks, or another class, answers false.
    bool CountElements(OSType elementClass, std::int32_t& count) override;
    bool GetElement(OSType elementClass, std::int32_t index, CPModelObject*& element) override;
    bool GetElementNamed(OSType elementClass, ConstStringPtr name, CPModelObject*& element) override;
    bool GetElementById(OSType elementClass, std::int16_t id, CPModelObject*& element);
    bool CreateElement(OSType elementClass, CPModelObject*& element) override;
    CPModelObject* GetObject() override { return this; }
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
    QLRUserServices* GetUserServices() override { return this; }
    QLRUserPreferences* GetGroupDocument() override { return this; }

    // The invoices, quotes and delivery notes, each known by its position in the group's store.
    // This class keeps none: it counts 0, finds none and reads none (the bare code 1, as a
    // missing record). Its AddFacture, ChangeFacture and DeleteFacture only tell the listeners:
    // the concrete group stores, then calls them.
    virtual std::uint32_t CountFactures();
    // 'USER' 3 and 4 around a batch of changes; QLRUserChangesBatch pairs them.
    void BeginChanges();
    void EndChanges();
    // The group's file writes held in memory until WriteHeld puts each file on the disk once;
    // false (and nothing held) when they are held already or the group has no files.
    // QLRUserWritesHold pairs them.
    virtual bool HoldWritesIfFree() { return false; }
    virtual void WriteHeld() {}
    // 'USER' 17 with the position and the invoice; `keepId` stores the invoice under its own id.
    virtual void AddFacture(Facture& facture, std::uint32_t& position, bool keepId);
    // 'USER' 18.
    virtual void ChangeFacture(std::uint32_t position, const Facture& former, const Facture& facture);
    // Reads the whole invoice and sends 'USER' 19 with it (QLRUserServices's deletion too).
    void DeleteFacture(std::uint32_t position) override;
    virtual void ReadFactureHeader(std::uint32_t position, FactureHeader& header);
    virtual void ReadFacture(std::uint32_t position, Facture& facture);
    // The walk in the store's order, by invoice headers.
    virtual bool FirstFacture(FactureHeader& header, std::uint32_t& position);
    virtual bool NextFacture(FactureHeader& header, std::uint32_t& position);
    // The last invoice before the position.
    virtual bool FindPreviousFacture(FactureHeader& header, std::uint32_t& position);
    // 1-based, in the store's order.
    virtual bool GetFactureAt(std::uint32_t index, FactureHeader& header, std::uint32_t& position);
    // The first invoice with that data id.
    bool FindFactureById(std::uint32_t id, FactureHeader& header, std::uint32_t& position);

    // ---- Numbers of purchase documents: three series ('PREF' 1059), each a counter and a
    // format; a series with an empty format does not exist. Formats take the variables of
    // QLRNoFactureVarProvider between « and ».
    // The format of the first series beginning with `code` (ignoring case and accents), expanded
    // for its counter and the date, cut to 12 characters; false for an empty code or no series.
    bool ProposeAchatNumber(ConstStringPtr code, CPDate date, StringPtr number);
    // The first series whose format begins with the number's first character moves its counter
    // on ('USER' 15) when its whole expansion for the date is the number, ignoring case and
    // accents; false otherwise, nothing changed.
    bool ConsumeAchatNumber(ConstStringPtr number, CPDate date);

    // ---- Numbers of quotes, delivery notes and invoices: the kind's counter, and its format
    // expanded for that counter and the date, cut to 12 characters. `advance` stores the next
    // counter ('USER' 16); the number given is the one before.
    void GetNextNoDevis(std::uint32_t& counter, CPDate date, StringPtr number, bool advance);
    void GetNextNoBL(std::uint32_t& counter, CPDate date, StringPtr number, bool advance);
    void GetNextNoFacture(std::uint32_t& counter, CPDate date, StringPtr number, bool advance);

    // One record of field texts for the columns of `fields`, in order: the text of the field of
    // that name, empty when the document (or line) has none. The invoice's answer tells whether
    // its line count was among them (its lines' records follow).
    bool ExportFactureFields(const Facture& facture, CPImExStructure& fields, CPFormattedStream& writer);
    void ExportLigneFactureFields(const LigneFacture& ligne, CPImExStructure& fields, CPFormattedStream& writer);

    // The small note of an invoice (kind "fact", keyed by its position).
    bool HasFactureNote(std::uint32_t position);
    static bool HasNote(const Facture& facture) { return facture.header.note != 0; }
    // The note's window, titled by the invoice's label; the alert sound when it cannot open.
    void ShowFactureNote(std::uint32_t position);
    void DeleteFactureNote(std::uint32_t position);

    // The document attached to an invoice: a file reference of the group, relative to the group
    // file, whose id the invoice keeps (`pj`).
    // Follows the file with the invoice's reference, or makes one and saves the invoice with it;
    // false when no reference could be made.
    bool SetFactureAttachment(std::uint32_t position, const CPFileSpec& file);
    // The file, the user asked to find it when it moved; false without a reference or when the
    // user gives up.
    bool GetFactureAttachment(std::uint32_t position, CPFileSpec& file);
    bool HasFactureAttachment(std::uint32_t position);
    static bool HasAttachment(const Facture& facture) { return facture.header.pj != 0; }
    // The reference goes, and the invoice is saved without one (even when it had none).
    void RemoveFactureAttachment(std::uint32_t position);

    // The payment of the document as an operation of the open account, split by category and
    // VAT rate of its lines: in full (what is still due), or `amount` when `partPayment`. The
    // account's items follow the document's client, allocation, business case and, with
    // `takeMode`, payment mode. `operationID` gets the new operation's data id. False when the
    // document's totals cannot be computed: nothing is added then.
    bool CreateFactureOperation(const Facture& facture, QLRCompte& compte, std::uint32_t& operationID,
                                std::uint8_t status, bool takeMode, bool partPayment, double amount);
    // The same in the open account of that file; false when it is not open.
    bool CreateFactureOperationInFile(const Facture& facture, const CPFileSpec& file, std::uint32_t& operationID,
                                      std::uint8_t status, bool takeMode, bool partPayment, double amount);
    // Events in the linked address book of the document's client, once the user agrees: the
    // document itself (`addDocument`) and its payment of `amount` (`payment`; `settled` when
    // nothing is left due). False for a client without a link, when the user declines, or when
    // an event cannot be added.
    bool RecordFactureInClientHistory(const Facture& facture, bool addDocument, bool payment, bool settled,
                                      double amount);

    // What the data model asks (QLRUserServices). The filing of categories comes with its own
    // operations: until then no category can be filed. Invoices are read whole, over the header
    // walk.
    void ChangeFacture(std::uint32_t position, const Facture& facture) override;
    bool FirstFacture(Facture& facture, std::int32_t& position) override;
    bool NextFacture(Facture& facture, std::int32_t& position) override;
    void GetFacture(std::uint32_t position, Facture& facture) override;
    double GetFactureTotalEcoParticipation(const Facture& facture) override;
    bool FindOpenCompte(std::int32_t position, QLRCompteServices*& compte, std::int16_t flag) override;
    bool GetCompteFileSpec(std::int32_t position, CPFileSpec& file, std::int16_t flag) override;
    // The artist-author settings' VAT regime.
    std::uint32_t GetRegimeTva() override;
    // Whether the contributions are withheld: no exemption this year.
    bool HasPrecompte() override;
    bool GetCategoriePoste(ConstStringPtr categorie, std::int16_t& posteID) override;
    bool GetCategorieFamille(ConstStringPtr categorie, std::int16_t& familleID) override;
    bool SetCategoriePoste(ConstStringPtr categorie, ConstStringPtr poste, bool create) override;
    bool SetCategorieFamille(ConstStringPtr categorie, ConstStringPtr famille, bool create) override;
    CPResourceSet* GetAffaires() override { return GetAffairesSet(); }
    CPResourceSet* GetAffectations() override { return GetAffectationsSet(); }
    CPResourceSet* GetArticles() override { return GetArticlesSet(); }
    CPResourceSet* GetCatFamilies() override { return GetFamiliesSet(); }
    CPResourceSet* GetComptes() override { return GetComptesSet(); }
    CPResourceSet* GetExternIDs() override { return GetExternIDSet(); }
    CPResourceSet* GetExternLinks() override { return GetExternLinksSet(); }
    CPResourceSet* GetModes() override { return GetModesSet(); }
    CPResourceSet* GetPostes() override { return GetPostesSet(); }
    CPResourceSet* GetTauxTVA() override { return GetTauxTVASet(); }
    CPResourceSet* GetTiers() override { return GetTiersSet(); }

protected:
    // A record of an account's list on its way into the group's list of that type; kept as it
    // is here.
    virtual void AdaptCompteRecord(OSType type, void* record, std::uint32_t size);
    // The group file's header with the standard preferences, which the platform part reads and
    // writes.
    QLRProUserPrefs& ProPrefs() { return mProPrefs; }

private:
    // 'USER' 9 for the entry at `position`.
    void BroadcastModuleFlag(std::int32_t position, std::int16_t kind, std::uint8_t value);
    // An attached account changed what its entry keeps inside a step: the entry takes it when the
    // step commits, with the account's changes (outside a step, at the account's closing).
    void OweCompteEntry(QLRCompte* compte);
    void UpdateOwedCompteEntries();
    // The "GROUPE" block itself, faults as they come.
    bool ReadXmdGroupe(CPStream& stream, std::int16_t charset);
    bool ChooseDetailRecord(OSType from, std::int16_t titleList, std::int16_t titleIndex, std::int16_t& id);
    void BackupComptes(const CPFileSpec& folder, std::int32_t marked, CPDialDialog& progress);
    // The marked accounts copied into the folder, the gauge moving by N + 1 equal shares: an open
    // account writes a copy of itself, the container copies a closed one's file, and one whose
    // file cannot be found is named (string list 351 entry 32) and passed over. With `ownNames`
    // a closed account's copy keeps its file's name and an open one's is its name with ".cpt";
    // otherwise each is its file's name with ".cpt" added when missing.
    void CopyMarkedComptes(const CPFileSpec& folder, std::int32_t marked, CPDialDialog& progress, bool ownNames);
    // The automatic backup's folders and copies; false when it stopped before copying anything,
    // the next date then left as it is.
    bool RunBackupCopies();
    // The account file's name for a backup, with ".cpt".
    static CPPString CompteFileName(const CPFileSpec& file);
    // A new account file of the name made by the container, listed by the group and shown; null
    // (the user told) when it cannot be made, when the import refuses the statement or its cash
    // file (null: none), nothing then made, or when it has no operation list to import into.
    QLRCompte* NewStatementCompte(ConstStringPtr name, const CPFileSpec& statement, const CPFileSpec* cash);
    // The group's entry of an account made by an import, updated with its totals within the import.
    void ShowTotalsOf(QLRCompte* compte);
    void DeviseFunctionName(std::int16_t deviseID, StringPtr name);
    struct NoteOwner;
    // The note's text, styles and window records, each when present.
    void RemoveNoteRecords(std::uint16_t noteID);
    struct AuteurLists;
    void AdaptAuteurLists(const QLRUserAuteurActivitePrefs& prefs);
    bool IsUsedInGroup(const GroupList& list, std::int16_t id, StringPtr documentName);
    void RenameGroupItem(const GroupList& list, std::int16_t id, ConstStringPtr newName);
    void DeleteInComptes(const GroupList& list, std::int16_t id);
    // The enumeration dialog's kept position, packed as the choosers take it (horizontal high).
    std::uint32_t TakeEnumDialogPosition();
    void KeepEnumDialogPosition(std::uint32_t position);
    bool ChooseOneStatementTarget(ConstStringPtr title, const CPFileSpec& current, bool withCards,
                                  QLRReleveInternetCompte& target);
    // The statement chooser's rows and targets.
    void CollectStatementTargets(const CPFileSpec& current, bool withCards, CPArray_T<QLRReleveInternetCompte>& targets,
                                 CPArray_T<std::int16_t>& preselected);
    bool GetStatementsSubFolder(const CPFileSpec& compteFile, std::int16_t subFolder, CPFileSpec& folder, bool create);
    // The cached document folder of string list 602's entry.
    bool GetDocumentFolder(std::size_t slot, CPFileSpec& folder);
    bool FindNumberDocument(std::size_t slot, ConstStringPtr number, CPFileSpec& file);
    bool OpenNumberDocument(std::size_t slot, ConstStringPtr number, bool create, CPPrintFormat* pageSettings,
                            QLRDocumentObject& document);
    // Each invoice, changed by `change`, saved when it answers true.
    template <typename Change>
    void ChangeEachFacture(Change change);
    // The whole invoice of a walk's header, with its position as the data model keeps it.
    bool ReadWalkedFacture(bool found, std::uint32_t at, Facture& facture, std::int32_t& position);

    struct DocumentFolderCache {
        std::uint8_t cached = 0;
        CPFileSpec folder;
    };

    // Calls visit(id, Mac Roman name, field) for each fixed record, in the order they are read
    // and written.
    template <typename Visit>
    void ForEachFixedRecord(Visit&& visit);
    // Broadcasts a one-byte parameter.
    void BroadcastFlag(std::int32_t number, bool value);
    // The steps of the opening: the euro made the main currency (or added beside a former one),
    // the system's address book when there is no outside address book, the payment modes sorted
    // by name, and an expense category for training costs ("628200") when there is none.
    void CheckEuroDevises();
    void AddDefaultAddressBook();
    void SortModesByName();
    void AddFormationContinue();
    // The currency record of the code; false when there is none.
    bool GetDevise(OSType code, Devise& devise, std::int16_t* id = nullptr);
    bool GetDeviseById(std::int16_t id, Devise& devise);
    double ConvertAmount(OSType code, double amount, bool toMain);
    // Trailing zeros of the amount as the group writes it.
    std::int32_t CountTrailingZeros(double amount);

    QLRProUserPrefs mProPrefs;
    QLRUserTitresSet mTitresSet;
    QLRUserTotaux mUserTotaux;
    CPArray_T<QLRUserComptesFileSpec> mFileSpecCache{5};
    // The open accounts the group follows.
    std::vector<QLRCompte*> mAttachedComptes;
    // Those whose entry the commit of this thread's step owes their figures.
    std::vector<QLRCompte*> mOwedCompteEntries;
    std::uint32_t mOpenedComptesHolds = 0;
    friend class QLROpenedComptesHold;
    Str255 mAcceptedPassword = {0};
    QLRUserAddress mAddress;
    QLRUserComptesPrefs mComptesPrefs;
    QLRUserSoldesPrefs mSoldesPrefs;
    QLRCompteBilanPrefs mBilanPrefs;
    QLRCompteAffectationsPrefs mAffectationsPrefs;
    QLRCompteBilanCroisePrefs mBilanCroisePrefs;
    QLRCompteFiltresPrefs mFiltresPrefs;
    QLRCompteTresorPrefs mTresorPrefs;
    QLRCompteTitresPrefs mTitresPrefs;
    QLRUserBudgetPrefs mBudgetPrefs;
    QLREuroConverterPrefs mEuroConverterPrefs;
    QLRUserSendSoldesPrefs mSendSoldesPrefs;
    QLRUserBackupPrefs mBackupPrefs;
    QLRUserEcheancierPrefs mEcheancierPrefs;
    QLRGraphViewPrefs mGraphViewPrefs;
    QLRUserCalculTVAPrefs mCalculTVAPrefs;
    QLRUserTiersPrefs mTiersPrefs;
    QLRUserAffairesPrefs mAffairesPrefs;
    QLRUserPlanComptablePrefs mPlanComptablePrefs;
    QLRUserTdBPrefs mTdBPrefs;
    QLRUserAchatsPrefs mAchatsPrefs;
    QLRUserFacturesPrefs mFacturesPrefs;
    QLRUserVentesParArticlesPrefs mVentesParArticlesPrefs;
    QLRUserVentesParClientsPrefs mVentesParClientsPrefs;
    QLRDossierComptableInfos mDossierComptableInfos;
    QLRCategoriesReportInfos mCategoriesReportInfos;
    QLRTiersReportInfos mTiersReportInfos;
    QLRTVAReportInfos mTVAReportInfos;
    QLRHonorairesReportInfos mHonorairesReportInfos;
    QLRUserImmosPrefs mImmosPrefs;
    QLRUserSynchronisationPrefs mSynchronisationPrefs;
    QLRUserSiteMarchandPrefs mSiteMarchandPrefs;
    QLRUserAuteurActivitePrefs mAuteurActivitePrefs;
    QLRUserAuteurBaremePrefs mAuteurBaremePrefs;
    QLRLivreComptesInfos mLivreComptesInfos;
    std::uint8_t mClosed = 0;
    std::uint8_t mImporting = 0;
    // Made as a personal group in this run (its kind is stored nowhere).
    bool mMadePersonal = false;
    // The records and notes the last transfer file held under id 0 or a negative id.
    std::int32_t mXmdSkipped = 0;
    // The invoices' fields and tags, made once while a transfer file writes every invoice.
    struct XmdFactureFields;
    XmdFactureFields* mXmdFactureFields = nullptr;
    std::uint16_t mPrefsPage = 0;
    DocumentFolderCache mDocumentFolderCache[kDocumentFolderCount];
    QLRContainerServices* mApplication;
    QLROpenDetails mOpenDetails;
    CPWindow* mModuleWindows[kModuleWindowCount] = {};
    CPObjectArray_T<QLRUserModuleLink> mModules{5};
    QLRUserModuleLink* mKindModules[static_cast<std::size_t>(ModuleKind::kCount)] = {};
    CPDataViewer* mAffectationsListe = nullptr;
};

// The group file: its location and, once open, its stream.
class QLRMacUserPreferences : public QLRUserPreferences {
public:
    QLRMacUserPreferences(CPFunctionsProvider* nextFunctions, CPVariablesProvider* nextVariables,
                          QLRContainerServices* application, const CPFileSpec& file);

    // With `rememberAsLast`, the application keeps the group as the last group opened (before
    // anything else, so that a copy opened with it unset is never kept); then the base opening.
    void Open(bool create, bool bare, bool withDefaults, bool rememberAsLast, bool fifth) override;
    // The file's name with its extension.
    void GetFileName(StringPtr name) override;
    void GetFileSpec(CPFileSpec& spec) override;
    void CopyFileSpec(CPFileSpec& spec) { spec = mFileSpec; }
    // References are kept relative to the group file.
    void GetReferenceBaseSpec(CPFileSpec& spec) override;
    // Null until the group file is open.
    CMacFileStream* GetFileStream() const { return mFileStream.get(); }

protected:
    // The stream of the group file's data part, which the concrete group opens and closes.
    std::unique_ptr<CMacFileStream>& FileStream() { return mFileStream; }
    const CPFileSpec& FileSpec() const { return mFileSpec; }

private:
    CPFileSpec mFileSpec;
    std::unique_ptr<CMacFileStream> mFileStream;
};

// A group whose records live in memory, in one storage built empty; its file references are
// archived URLs.
class QLRCocoaUserPreferences : public QLRMacUserPreferences {
public:
    QLRCocoaUserPreferences(CPFunctionsProvider* nextFunctions, CPVariablesProvider* nextVariables,
                            QLRContainerServices* application, const CPFileSpec& file);

    CPResourceStorage* GetStorage() override { return &mStorage; }
    CPResourceStorage* GetFileReferenceStorage() override { return &mStorage; }
    std::uint32_t GetFileReferenceKind() override;

private:
    CocoaResourceStorage mStorage{false};
};

// A group kept in resource files: the group file's, and the side files "Tiers.rsrc" and
// "Articles.rsrc", each built with no file open. Everything but the third parties and the
// articles lives in the group file's; its file references are aliases.
class QLRCarbonUserSociete : public QLRMacUserPreferences {
public:
    QLRCarbonUserSociete(CPFunctionsProvider* nextFunctions, CPVariablesProvider* nextVariables,
                         QLRContainerServices* application, const CPFileSpec& file);

    CPResourceStorage* GetStorage() override { return &mStorage; }
    CPResourceStorage* GetFileReferenceStorage() override { return &mStorage; }
    std::uint32_t GetFileReferenceKind() override;

protected:
    MacResourceStorage& GetGroupStorage() { return mStorage; }
    MacResourceStorage& GetTiersStorage() { return mTiersStorage; }
    MacResourceStorage& GetArticlesStorage() { return mArticlesStorage; }

private:
    // Destroyed in reverse: the articles', the third parties', then the group file's.
    MacResourceStorage mStorage;
    MacResourceStorage mTiersStorage;
    MacResourceStorage mArticlesStorage;
};

// The process-wide current group as a group document: null when no group is open, or when the
// current group is another implementation of QLRUserServices (a test double). Whoever needs more
// of the group than QLRUserServices offers takes it from here.
QLRUserPreferences* GetCurrentGroup();

// An amount with the group's decimals and thousands separator; without a group, 2 decimals with
// the separator.
void GroupAmountText(QLRUserPreferences* group, double amount, StringPtr text);

// A batch of changes of the group: 'USER' 3 when made, 'USER' 4 on End, or when the guard goes
// without it (an exception passing: a listener's failure then is dropped, the first one counts).
// The group's writes held through a change of many documents (an import, its undo): each of its
// files reaches the disk once, at the end, rather than once per document; a crash before then
// leaves the files as they were. A hold inside another leaves the writing to the outer one.
class QLRUserWritesHold {
public:
    explicit QLRUserWritesHold(QLRUserPreferences& groupe) : mGroupe(groupe), mHolding(groupe.HoldWritesIfFree()) {}
    ~QLRUserWritesHold();
    QLRUserWritesHold(const QLRUserWritesHold&) = delete;
    QLRUserWritesHold& operator=(const QLRUserWritesHold&) = delete;

    // What is held written now; throws what fails.
    void Write();

private:
    QLRUserPreferences& mGroupe;
    bool mHolding;
};

// Each account the group opens while it stands keeps its files' writes in memory until it
// closes, which puts each file on the disk once: for an account opened only to be read and closed
// right after, as an export of every account does. An account open already is left as it is.
class QLROpenedComptesHold {
public:
    explicit QLROpenedComptesHold(QLRUserPreferences& groupe) : mGroupe(groupe) { ++mGroupe.mOpenedComptesHolds; }
    ~QLROpenedComptesHold() { --mGroupe.mOpenedComptesHolds; }
    QLROpenedComptesHold(const QLROpenedComptesHold&) = delete;
    QLROpenedComptesHold& operator=(const QLROpenedComptesHold&) = delete;

private:
    QLRUserPreferences& mGroupe;
};

class QLRUserChangesBatch {
public:
    explicit QLRUserChangesBatch(QLRUserPreferences& groupe) : mGroupe(groupe) { mGroupe.BeginChanges(); }
    ~QLRUserChangesBatch();
    QLRUserChangesBatch(const QLRUserChangesBatch&) = delete;
    QLRUserChangesBatch& operator=(const QLRUserChangesBatch&) = delete;

    void End();

private:
    QLRUserPreferences& mGroupe;
    bool mEnded = false;
};
