/*
 * Runs the module that shows an account's securities in a table over a period of months, refreshes
 * their prices and prints them. The constructor copies the account's preferences, the setters
 * change that copy, and the main module hands it back when destroyed. Commands go through
 * ValidateCommand and ProcessCommand, which try the module's own cases, then the table view, then
 * the base class. A changed period goes through PeriodDone, which refreshes headers before
 * figures. Prices come from the account's online update or from a text document, whose link is
 * kept as a reference id in the preferences.
 */
#include "app/account/modules/QLRCompteTitres.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/account/editing/QLRTitreDialog.h"
#include "app/account/modules/QLRModuleTables.h"
#include "app/account/modules/QLRTitresUpdateAssistant.h"
#include "documents/account/QLRCompteTotaux.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/internet/net/CPReachability.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRWebPageReceiver.h"
#include "platform/text/TextServices.h"

#include <string>

namespace {

constexpr std::int16_t kTitresWindowTitle = 13;
constexpr std::int16_t kTitresAssistantTexts = 439;
constexpr std::int16_t kOneError = 16;
constexpr std::int16_t kOneErrorNoText = 17;
constexpr std::int16_t kDocumentErrors = 351;
constexpr std::int16_t kNoPriceLink = 14;
constexpr std::int16_t kBadDocument = 15;
constexpr std::int16_t kTitresPrompts = 353;
constexpr std::int16_t kLocateDocument = 61;
constexpr std::int16_t kTitresNames = 365;
constexpr std::int16_t kDocumentName = 17;
constexpr OSType kTextFileType = FourCC("TEXT");
// Indexed by a command's distance from kThreeMonths, so the order here must follow the command
// numbers.
constexpr std::int32_t kTitresMonthCounts[] = {3, 6, 9, 12, 24};

CPPString TitreText(const std::string& utf8) {
    Str255 text{};
    platform::Utf8ToPString(utf8.data(), utf8.size(), text);
    return CPPString::FromPString(text);
}

// The quotation page goes to the user's browser.
class BrowserPageReceiver : public QLRWebPageReceiver {
public:
    void OpenPage(const std::string& address) override { OpenURLInBrowser(TitreText(address).GetPtr()); }
};

// "Une erreur est intervenue (^1)", or its form without a text.
void ShowTitreError(const std::string& error) {
    // The message with a parameter is used only when there is a text to put in it.
    if (error.empty()) {
        ShowWarningAlertRes(kTitresAssistantTexts, kOneErrorNoText);
        return;
    }
    CPPString message = CPPString::FromStringList(kTitresAssistantTexts, kOneError);
    ReplaceParam(message, 1, TitreText(error));
    ShowWarningAlert(message.GetPtr());
}

// Either code is enough; a first byte of zero marks a code as empty.
bool HasPriceCode(const Titre& titre) {
    return titre.codeISIN[0] != 0 || titre.codeSICOVAM[0] != 0;
}

}  // namespace

// The rows header takes the securities set by reference, so the account must already have one, and
// mTitres must be declared before mRows in the class, since members are initialised in declaration
// order.
QLRCompteTitres::QLRCompteTitres(QLRCompte& compte, bool main)
    : QLRCompteModule(compte, kModuleID),
      mTitres(compte.GetTitresSet()),
      mMain(main),
      mTable(*this),
      mCorner(mTable),
      mColumns(mTable, *this),
      mRows(mTable, *mTitres) {
    compte.GetTitresPrefs(mPrefs);
    mPeriod = CPMonthPeriod(mPrefs.period.begin, mPrefs.period.end);
    // Stored dates that span less than one month, as in preferences never filled in, give way to
    // twelve months.
    if (mPeriod.CountMonths() < 1)
        mPeriod.SetMonthCount(12);
    if (mMain)
        compte.SetModuleSlot(QLRCompte::ModuleSlot::kPortefeuille, this);
    mTable.RecomputeAndBroadcast();
    PeriodChanged();
}

// Listening stops first, so neither the view nor the totals keeps a pointer to a destroyed module.
// Only the main module writes back; changes made in another module's copy end with it.
QLRCompteTitres::~QLRCompteTitres() {
    if (mTableView != nullptr)
        mTableView->RemoveListener(this);
    if (QLRCompteTotaux* totaux = GetCompte().GetTotaux())
        totaux->RemoveListener(this);
    if (mMain) {
        // The period lives in mPeriod while the module is open, so its two dates must be copied
        // into the preferences before these are handed over.
        mPrefs.period.begin = mPeriod.GetStartDate();
        mPrefs.period.end = mPeriod.GetEndDate();
        GetCompte().SetTitresPrefs(mPrefs);
        // The slot is emptied only while it still points here; a module that has since taken it
        // keeps it.
        if (GetCompte().GetModuleSlot(QLRCompte::ModuleSlot::kPortefeuille) == this)
            GetCompte().SetModuleSlot(QLRCompte::ModuleSlot::kPortefeuille, nullptr);
    }
}

void QLRCompteTitres::Open(CPWindow* window) {
    qlr_module_table::AttachToWindow(*this, window, kTitresWindowTitle);
    if (QLRCompteTotaux* totaux = GetCompte().GetTotaux())
        totaux->AddListener(this);
}

// The former view is left before the new one is joined, so setting the same view twice still
// registers once. A null view just detaches.
void QLRCompteTitres::SetTableView(QLRTableView* view) {
    if (mTableView != nullptr)
        mTableView->RemoveListener(this);
    mTableView = view;
    if (view != nullptr)
        view->AddListener(this);
}

OSType QLRCompteTitres::GetChosenDevise() {
    return qlr_analysis::SelectedDevise(GetGroup(), GetDevisesPopUp());
}

void QLRCompteTitres::UpdateDevisesPopUp() {
    qlr_analysis::UpdateDevisePopup(GetGroup(), GetDevisesPopUp(), GetDevise());
}

void QLRCompteTitres::SetShowStatus(bool prevu, bool engage, bool pointe) {
    mPrefs.showPrevu = prevu ? 1 : 0;
    mPrefs.showEngage = engage ? 1 : 0;
    mPrefs.showPointe = pointe ? 1 : 0;
    QLRModule::SetShowStatus(prevu, engage, pointe);
}

void QLRCompteTitres::SetDevise(OSType code) {
    // Stored before the two calls below because UpdateDevisesPopUp reads the currency back through
    // GetDevise. A code of 0 means no choice of its own: the module then follows the account's
    // currency.
    mPrefs.devise = code;
    QLRModule::SetDevise(code);
    UpdateDevisesPopUp();
}

OSType QLRCompteTitres::GetDevise() {
    return mPrefs.devise != 0 ? mPrefs.devise : GetCompte().GetDevise();
}

void QLRCompteTitres::EditTitres() {
    GetCompte().SetPrefsTab(8);
    GetCompte().OpenPrefsDialog(0);
}

bool QLRCompteTitres::GetSelectedTitre(std::int16_t& id) {
    std::int16_t row = 0;
    // A row past the last security is refused: with 4 securities, row 5 returns false and leaves
    // the id as it was.
    if (!qlr_module_table::SelectedTableRow(mTableView, row) || row > mTitres->CountResources())
        return false;
    id = mTitres->GetIDAt(row, true);
    return true;
}

// The dialog works on local copies of the record and the name. Cancelling it, or a record that
// cannot be read, leaves the set unchanged.
void QLRCompteTitres::EditTitre(std::int16_t id) {
    Titre record;
    if (!mTitres->SafeGet(id, &record, sizeof record))
        return;
    Str255 name{};
    mTitres->GetName(id, name);
    if (!EditTitreDialog(name, record, false))
        return;
    mTitres->Set(id, &record, sizeof record);
    mTitres->SetName(id, name);
}

void QLRCompteTitres::EditSelectedTitre() {
    std::int16_t id = 0;
    if (GetSelectedTitre(id))
        EditTitre(id);
}

void QLRCompteTitres::UpdateSelectedTitreCours() {
    std::int16_t id = 0;
    Titre record;
    // The record is read just for the code test below, which decides whether a failure is shown.
    if (!GetSelectedTitre(id) || !mTitres->SafeGet(id, &record, sizeof record))
        return;
    std::string error;
    // A security without a code is not asked for and tells nothing.
    if (!GetCompte().FetchTitreCours(id, error) && HasPriceCode(record))
        ShowTitreError(error);
}

void ShowTitreCotation(QLRCompte& compte, std::int16_t id) {
    Titre record;
    CPResourceSet* titres = compte.GetTitresSet();
    // Here the code is tested before anything is requested, so a security without one opens no
    // page and shows no message.
    if (titres == nullptr || !titres->SafeGet(id, &record, sizeof record) || !HasPriceCode(record))
        return;
    // The receiver lives on the stack, so the account must be done with its address when
    // UpdateTitreCours returns.
    BrowserPageReceiver browser;
    std::string error;
    if (!compte.UpdateTitreCours(id, &browser, &error))
        ShowTitreError(error);
}

void QLRCompteTitres::ShowSelectedCotation() {
    std::int16_t id = 0;
    if (GetSelectedTitre(id))
        ShowTitreCotation(GetCompte(), id);
}

// Headers are declared changed before the table recomputes, so that the figures are worked out for
// the new months. Of the callers here, only a step to the previous or next period renews the rows
// as well.
void QLRCompteTitres::PeriodDone(bool rowsToo) {
    mTable.HeaderChanged(&mColumns);
    if (rowsToo)
        mTable.HeaderChanged(&mRows);
    mTable.RecomputeAndBroadcast();
    PeriodChanged();
}

void QLRCompteTitres::AskPeriodStart() {
    if (qlr_analysis::AskPeriodStart(mPeriod))
        PeriodDone(false);
}

void QLRCompteTitres::AskMonthCount() {
    if (qlr_analysis::AskMonthCount(mPeriod))
        PeriodDone(false);
}

void QLRCompteTitres::SetMonthCount(std::int32_t count) {
    mPeriod.SetMonthCount(count);
    PeriodDone(false);
}

// ---- The price document ----

void QLRCompteTitres::RunUpdateAssistant() {
    new QLRTitresUpdateAssistantForm(*this);
}

// The linked variants do the same work as the plain ones and then record the chosen document for
// later updates. An unknown action does nothing.
void QLRCompteTitres::DoUpdateAction(std::int16_t action) {
    using namespace qlr_titres_update;
    switch (action) {
    case kCreate:
    case kCreateLinked:
        CreateUpdateFile(action == kCreateLinked);
        break;
    case kRead:
    case kReadLinked:
        ReadUpdateFile(action == kReadLinked);
        break;
    case kUpdate:
        GetCompte().UpdateTitresFromLinkedDocument(mPrefs);
        break;
    case kStop:
        StopUpdateLink();
        break;
    case kOpen:
        OpenUpdateFile();
        break;
    default:
        break;
    }
}

void QLRCompteTitres::CreateUpdateFile(bool link) {
    CPFileSpec chosen;
    bool replace = true;
    if (!ChooseSaveFile(nullptr, CPPString::FromStringList(kTitresNames, kDocumentName).GetPtr(), nullptr,
                        kTextFileType, chosen, replace, 0))
        return;
    // Written before it is linked, so that the reference is made to a document already on disk.
    GetCompte().WriteTitresPriceDocument(chosen);
    if (link)
        LinkUpdateFile(chosen);
}

void QLRCompteTitres::ReadUpdateFile(bool link) {
    CPFileSpec chosen;
    const OSType types[] = {kTextFileType};
    if (!ChooseFileToOpen(nullptr, nullptr, types, 1, chosen))
        return;
    // A document that cannot be read returns before the link step, so a link already in place
    // stays as it was.
    if (!GetCompte().ReadTitresPriceDocument(chosen)) {
        ShowWarningAlertRes(kDocumentErrors, kBadDocument);
        return;
    }
    if (link)
        LinkUpdateFile(chosen);
}

void QLRCompteTitres::LinkUpdateFile(const CPFileSpec& document) {
    QLRCompte& compte = GetCompte();
    CPFileSpec base;
    compte.GetFileSpec(base);
    auto id = static_cast<std::int16_t>(mPrefs.autoFileRefID);
    bool linked = false;
    // A live link keeps its id. With id 5 in the preferences, an existing reference 5 is pointed
    // at the new document, and a missing one is stored again under 5. With no link,
    // AddFileReference supplies the id.
    if (mPrefs.autoUpdate != 0 && id != 0) {
        linked = compte.FileReferenceExists(id) ? compte.UpdateFileReference(&base, document, id)
                                                : compte.StoreFileReference(&base, document, id);
    } else {
        linked = compte.AddFileReference(&base, document, id);
        mPrefs.autoFileRefID = linked ? static_cast<std::uint16_t>(id) : 0;
    }
    mPrefs.autoUpdate = linked ? 1 : 0;
    if (!linked)
        ShowWarningAlertRes(kDocumentErrors, kNoPriceLink);
}

void QLRCompteTitres::StopUpdateLink() {
    const auto id = static_cast<std::int16_t>(mPrefs.autoFileRefID);
    // The reference is removed while its id is still known. The two fields are cleared in any
    // case, so calling this without a link is allowed.
    if (mPrefs.autoUpdate != 0 && id != 0 && GetCompte().FileReferenceExists(id))
        GetCompte().RemoveFileReference(id);
    mPrefs.autoUpdate = 0;
    mPrefs.autoFileRefID = 0;
}

void QLRCompteTitres::OpenUpdateFile() {
    const auto id = static_cast<std::int16_t>(mPrefs.autoFileRefID);
    if (mPrefs.autoUpdate == 0 || id == 0 || !GetCompte().FileReferenceExists(id))
        return;
    CPFileSpec base;
    GetCompte().GetFileSpec(base);
    const OSType types[] = {kTextFileType};
    CPFileSpec document;
    // The prompt and the file type go along for the case where the document has to be located;
    // nothing opens unless the reference resolves.
    if (GetCompte().ResolveFileReference(id, true, CPPString::FromStringList(kTitresPrompts, kLocateDocument).GetPtr(),
                                         types, 1, &base, document))
        OpenFileSpec(document);
}

// ---- Printing and commands ----

void QLRCompteTitres::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down,
                                   bool& acrossFirst) {
    qlr_analysis::CountPrintPages(mTableView, pageRect, across, down, acrossFirst);
}

void QLRCompteTitres::PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    Str255 name{};
    // The cast makes name lookup start in QLRCompteServices, whatever other GetName the account
    // class declares or inherits.
    static_cast<QLRCompteServices&>(GetCompte()).GetName(name);
    qlr_analysis::PrintTablePage(*this, mTableView, document, page, env, pageRect, name);
}

// Returning true means the command is known here, not that it is available: that is told by
// enabled. Period commands are tried first, and the table view comes before the base class.
bool QLRCompteTitres::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    using namespace qlr_titres_command;
    if (qlr_analysis::ValidatePeriodCommand(mPeriod, command, enabled, marked))
        return true;
    std::int16_t selected = 0;
    switch (command) {
    case kUpdateByFile:
    case kUpdateAllByInternet:
        // ProcessCommand repeats this test on mMain, so both places must change together.
        enabled = mMain;
        return true;
    case kCotation:
    case kUpdateByInternet:
    case kEditTitre:
        enabled = GetSelectedTitre(selected);
        return true;
    case kAddTitre:
        // Nothing answers it.
        enabled = false;
        return true;
    case kEditTitres:
    case kDevise:
        enabled = true;
        return true;
    case kPortefeuille:
        enabled = true;
        marked = false;
        return true;
    default:
        break;
    }
    if (mTableView != nullptr && mTableView->ValidateCommand(command, enabled, marked))
        return true;
    return QLRCompteModule::ValidateCommand(command, enabled, marked);
}

bool QLRCompteTitres::ProcessCommand(std::int32_t command) {
    using namespace qlr_titres_command;
    // The 4 is the last index of kTitresMonthCounts: kThreeMonths + 3 picks 12 months and
    // kThreeMonths + 4 picks 24. A longer table needs a higher bound here.
    if (command >= kThreeMonths && command <= kThreeMonths + 4) {
        SetMonthCount(kTitresMonthCounts[command - kThreeMonths]);
        return true;
    }
    switch (command) {
    case kUpdateByFile:
        // The assistant's work changes the link fields of mPrefs, which only the main module gives
        // back to the account.
        if (mMain)
            RunUpdateAssistant();
        return true;
    case kEditTitres:
        EditTitres();
        return true;
    case kUpdateAllByInternet:
        if (mMain)
            GetCompte().UpdateAllTitresCours();
        return true;
    case kCotation:
        ShowSelectedCotation();
        return true;
    case kUpdateByInternet:
        UpdateSelectedTitreCours();
        return true;
    case kEditTitre:
        EditSelectedTitre();
        return true;
    case kAddTitre:
        // Reported as handled, so the command goes no further to the view or the base class.
        return true;
    case kPeriodStart:
        AskPeriodStart();
        return true;
    case kMonthCount:
        AskMonthCount();
        return true;
    case kPrevious:
    case kNext:
        // The key modifiers held at this moment are passed on with the direction, 1 for next and
        // -1 for previous.
        qlr_analysis::StepPeriod(mPeriod, command == kNext ? 1 : -1, GetCurrentKeyModifiers());
        PeriodDone(true);
        return true;
    case kDevise:
        SetDevise(GetChosenDevise());
        return true;
    case kPortefeuille:
        // Enabled by ValidateCommand but left unhandled here, so the caller can pass it on.
        return false;
    default:
        break;
    }
    if (mTableView != nullptr && mTableView->ProcessCommand(command))
        return true;
    return QLRCompteModule::ProcessCommand(command);
}

void QLRCompteTitres::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) {
    if (kind == cp_table_view_message::kKind && number == cp_table_view_message::kSelectionChanged &&
        mTableView != nullptr && &broadcaster == static_cast<CPBroadcaster*>(mTableView)) {
        TableSelectionChanged();
        return;
    }
    QLRCompteModule::ListenToMessage(broadcaster, kind, number, parameter);
}
