/*
 * Carries the parts of a group that don't depend on how it is stored: its lifetime, file
 * references, password check, modules and windows, and the messages sent about invoices. Invoices
 * have no storage at this level: reads throw, walks find nothing, and adding, changing or deleting
 * only broadcasts. The search by id and the whole-invoice walks are built on those basic calls.
 * mClosed lets the closing work run once, whether Close is called directly or by the destructor.
 * The Mac class adds the file, and its two leaves differ in the kind of file reference they name.
 */
#include "documents/group/QLRUserPreferences.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/describe/CPImExStructure.h"
#include "framework/storage/sets/CPFileReferenceSet.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/Facture.h"
#include "platform/files/WriteSteps.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The group's own variables: the identity fields, string list 369.
constexpr std::int16_t kVariablesList = 369;
constexpr std::int16_t kFirstGroupVariable = 34;
constexpr std::int16_t kLastGroupVariable = 46;

// Password prompts (string list 378).
constexpr std::int16_t kPasswordList = 378;
constexpr std::int16_t kPasswordPrompt = 1;
constexpr std::int16_t kPasswordSecondTry = 2;
constexpr std::int16_t kPasswordWrong = 3;

// Upper bounds for the kind given to GetBilanModuleWindow and GetTiersModuleWindow; the windows of
// one family take consecutive slots of mModuleWindows.
constexpr std::size_t kBilanKinds = 4;
constexpr std::size_t kTiersKinds = 6;

}  // namespace

// ---- QLRUserPreferences -------------------------------------------------------------------------

QLRUserPreferences::QLRUserPreferences(CPFunctionsProvider* nextFunctions, CPVariablesProvider* nextVariables,
                                       QLRContainerServices* application)
    : CPFunctionsProvider(nextFunctions, 0),
      CPVariablesProvider(nextVariables, kVariablesList, kFirstGroupVariable, kLastGroupVariable),
      mTitresSet(*this),
      mUserTotaux(*this),
      mApplication(application) {
    // A group can exist without an application; it then has no broadcaster to listen to, and
    // ImportDefaultListFile returns false for it.
    if (mApplication != nullptr)
        mApplication->GetContainerBroadcaster().AddListener(this, true);
}

QLRUserPreferences::~QLRUserPreferences() {
    // An exception that left a destructor would end the program, so the application's and the
    // closing's failures both stop here.
    try {
        if (mApplication != nullptr)
            mApplication->UserPreferencesDeleted(this);
        Close();
    } catch (...) {
        // Going away: nobody is left to tell.
    }
    // Dropped again because Close returns early for a group already closed, and may throw before
    // it reaches its own call; no step work may outlive the object it was queued for.
    platform::DropStepWork(this);
    // The cast brings both sides to the same base, as the current group is held as a
    // QLRUserServices. Clearing it keeps GetCurrentGroup from returning a destroyed object.
    if (GetCurrentUserPreferences() == static_cast<QLRUserServices*>(this))
        SetCurrentUserPreferences(nullptr);
}

// Null when no group is current, or when the current one is not a QLRUserPreferences.
QLRUserPreferences* GetCurrentGroup() {
    return dynamic_cast<QLRUserPreferences*>(GetCurrentUserPreferences());
}

// Without a group the amount is written with 2 decimals and the milliers flag on.
void GroupAmountText(QLRUserPreferences* group, double amount, StringPtr text) {
    DoubleToPString(text, group != nullptr ? group->GetDecimales() : 2, group == nullptr || group->GetMilliers(),
                    amount);
}

// Only the first call does anything. If the owed entries can't be written and an exception leaves,
// mClosed is still 0, so a later call tries the whole closing again.
void QLRUserPreferences::Close() {
    if (mClosed != 0)
        return;
    // The entries the step owes go now, while the group's sets are there to take them.
    UpdateOwedCompteEntries();
    platform::DropStepWork(this);
    // Marked first, so that a listener that closes the group again changes nothing.
    mClosed = 1;
    // The modules and other listeners hear of the closing only after DeleteAll has run, so a
    // listener must not count on what it removed.
    DeleteAll();
    BroadcastMessage(qlr_user_message::kKind, qlr_user_message::kClosing, this);
}

void QLRUserPreferences::NoOp() {}

void QLRUserPreferences::Refresh() {
    BroadcastMessage(qlr_user_message::kKind, qlr_user_message::kRefreshed, this);
}

QLRUserTitresSet* QLRUserPreferences::GetTitresSet() {
    return &mTitresSet;
}

QLRUserTotaux* QLRUserPreferences::GetUserTotaux() {
    return &mUserTotaux;
}

// ---- File references ------------------------------------------------------------------------------

bool QLRUserPreferences::AddFileReference(const CPFileSpec* base, const CPFileSpec& file, std::int16_t& id) {
    return ::AddFileReference(base, file, GetFileReferenceStorage(), id, GetFileReferenceKind());
}

bool QLRUserPreferences::StoreFileReference(const CPFileSpec* base, const CPFileSpec& file, std::int16_t id) {
    return ::StoreFileReference(base, file, GetFileReferenceStorage(), id, GetFileReferenceKind());
}

bool QLRUserPreferences::FileReferenceExists(std::int16_t id) {
    return ::FileReferenceExists(GetFileReferenceStorage(), id, GetFileReferenceKind());
}

// A reference that doesn't exist, or that can't be updated, is stored afresh under the same id, so
// whatever holds the id stays valid.
bool QLRUserPreferences::UpdateFileReference(const CPFileSpec* base, const CPFileSpec& file, std::int16_t id) {
    if (FileReferenceExists(id) &&
        ::UpdateFileReference(GetFileReferenceStorage(), id, base, file, GetFileReferenceKind()))
        return true;
    return StoreFileReference(base, file, id);
}

bool QLRUserPreferences::RemoveFileReference(std::int16_t id) {
    return ::RemoveFileReference(GetFileReferenceStorage(), id, GetFileReferenceKind());
}

bool QLRUserPreferences::ResolveFileReference(std::int16_t id, bool ask, ConstStringPtr prompt, const OSType* types,
                                              std::int16_t typeCount, const CPFileSpec* base, CPFileSpec& file,
                                              CPReferenceReach reach) {
    return ::ResolveFileReference(GetFileReferenceStorage(), id, ask, prompt, types, typeCount, base, file,
                                  GetFileReferenceKind(), reach);
}

bool QLRUserPreferences::ImportDefaultList(std::int16_t kind, ConstStringPtr name, CPResourceSet& set,
                                           CPDataStructure& descriptor) {
    return ImportDefaultListFile(mApplication, kind, name, set, descriptor);
}

// False means that there is no application or that it has no such file; the set is then untouched.
// Once the file is found the result is true, whatever number of records it brought.
bool ImportDefaultListFile(QLRContainerServices* application, std::int16_t kind, ConstStringPtr name,
                           CPResourceSet& set, CPDataStructure& descriptor) {
    const CPPString fileName = CPPString::Concat(name, CPPString::FromCString(".txt"));
    CPFileSpec file;
    if (application == nullptr || !application->GetDataFile(kind, fileName, file))
        return false;
    ImportTabTextFile(file, set, descriptor);
    return true;
}

// The descriptor tells the import which fields the records of this set have, so it must be the one
// that belongs to the set.
void ImportTabTextFile(const CPFileSpec& file, CPResourceSet& set, CPDataStructure& descriptor) {
    CPFileStream stream = CPFileStream::FromFileSpec(file);
    stream.Open(CPFileStream::kRead);
    CPTabCrStream records(stream, false);
    CPImExStructure columns(&descriptor, false);
    set.ImportFromStream(records, descriptor, columns, false, false);
}

// ---- Small settings ---------------------------------------------------------------------------------

void QLRUserPreferences::GetAcceptedPassword(StringPtr password) const {
    // Copies the length byte and the characters it counts, 4 bytes for a password of 3; the
    // caller's buffer must have room for that.
    std::memcpy(password, mAcceptedPassword, static_cast<std::size_t>(mAcceptedPassword[0]) + 1);
}

void QLRUserPreferences::SetAcceptedPassword(ConstStringPtr password) {
    std::memcpy(mAcceptedPassword, password, static_cast<std::size_t>(password[0]) + 1);
}

bool QLRUserPreferences::CheckPassword() {
    Str255 password;
    GetPassword(password);
    Str255 name;
    GetFileName(name);
    // The last argument is the group's own buffer, so a password entered once is remembered there
    // and the next check passes without a prompt.
    return CheckDocumentPassword(password, name, mAcceptedPassword);
}

// Passes at once if the document has no password or the accepted one still matches it. Otherwise
// there are two tries: cancelling either one returns false without a warning, and only a second
// wrong entry shows the alert.
bool CheckDocumentPassword(ConstStringPtr password, ConstStringPtr name, StringPtr accepted) {
    if (password[0] == 0 || EqualPStrings(password, accepted, false))
        return true;
    CPPString prompt = CPPString::FromStringList(kPasswordList, kPasswordPrompt);
    ReplaceParam(prompt, 1, name);
    Str255 entry = {0};
    if (!AskPassword(prompt, entry))
        return false;
    if (!EqualPStrings(entry, password, false)) {
        // Emptied so that the second prompt doesn't start with the wrong entry.
        entry[0] = 0;
        if (!AskPasswordRes(kPasswordList, kPasswordSecondTry, entry))
            return false;
        if (!EqualPStrings(entry, password, false)) {
            ShowWarningAlertRes(kPasswordList, kPasswordWrong);
            return false;
        }
    }
    // Reached only with a matching entry, so a failed or cancelled check leaves the accepted
    // password as it was. The buffer must have room for the length byte and the characters.
    std::memcpy(accepted, entry, static_cast<std::size_t>(entry[0]) + 1);
    return true;
}

bool QLRUserPreferences::HasPreferencesDialog() {
    return true;
}

CPDate QLRUserPreferences::GetHistoriqueDate() {
    return 0;
}

std::int32_t QLRUserPreferences::PassValue(std::int32_t value) {
    return value;
}

void QLRUserPreferences::NoOpHook() {}

// ---- Modules and their windows ----------------------------------------------------------------

bool QLRUserPreferences::AddModule(QLRUserModuleLink* module) {
    return module != nullptr && mModules.AddObjectOnce(module);
}

// The kind slots are emptied before the module leaves the list, whether or not it was in it;
// otherwise GetKindModule could go on returning a module that the group no longer holds.
bool QLRUserPreferences::RemoveModule(QLRUserModuleLink* module) {
    if (module == nullptr)
        return false;
    for (QLRUserModuleLink*& slot : mKindModules)
        if (slot == module)
            slot = nullptr;
    return mModules.RemoveObject(module);
}

bool QLRUserPreferences::FindModule(QLRUserModuleLink* module, std::uint32_t& index) const {
    return module != nullptr && mModules.FindObject(module, &index);
}

QLRUserModuleLink* QLRUserPreferences::GetKindModule(ModuleKind kind) const {
    return kind < ModuleKind::kCount ? mKindModules[static_cast<std::size_t>(kind)] : nullptr;
}

// Fills the slot only: the module is not added to mModules, which takes a separate AddModule. Null
// empties the slot, and a kind from kCount up is ignored.
void QLRUserPreferences::SetKindModule(ModuleKind kind, QLRUserModuleLink* module) {
    if (kind < ModuleKind::kCount)
        mKindModules[static_cast<std::size_t>(kind)] = module;
}

CPWindow* QLRUserPreferences::GetComptesModuleWindow() const {
    return mModuleWindows[kComptesWindow];
}

CPWindow* QLRUserPreferences::GetSoldesModuleWindow() const {
    return mModuleWindows[kSoldesWindow];
}

// Kinds 0 to 3 map to the four slots from kBilanWindows on, so kind 2 reads kBilanWindows + 2. Any
// other kind gives null instead of reaching a neighbouring window's slot.
CPWindow* QLRUserPreferences::GetBilanModuleWindow(std::int16_t kind) const {
    if (kind < 0 || static_cast<std::size_t>(kind) >= kBilanKinds)
        return nullptr;
    return mModuleWindows[kBilanWindows + static_cast<std::size_t>(kind)];
}

CPWindow* QLRUserPreferences::GetAffectationsModuleWindow() const {
    return mModuleWindows[kAffectationsWindow];
}

CPWindow* QLRUserPreferences::GetBilanCroiseModuleWindow() const {
    return mModuleWindows[kBilanCroiseWindow];
}

CPWindow* QLRUserPreferences::GetFiltresModuleWindow() const {
    return mModuleWindows[kFiltresWindow];
}

CPWindow* QLRUserPreferences::GetTresorModuleWindow() const {
    return mModuleWindows[kTresorWindow];
}

CPWindow* QLRUserPreferences::GetTitresModuleWindow() const {
    return mModuleWindows[kTitresWindow];
}

CPWindow* QLRUserPreferences::GetBudgetModuleWindow() const {
    return mModuleWindows[kBudgetWindow];
}

// Same scheme with six slots: kinds 0 to 5 are valid, and 6 or -1 gives null.
CPWindow* QLRUserPreferences::GetTiersModuleWindow(std::int16_t kind) const {
    if (kind < 0 || static_cast<std::size_t>(kind) >= kTiersKinds)
        return nullptr;
    return mModuleWindows[kTiersWindows + static_cast<std::size_t>(kind)];
}

// ---- The other bases ----------------------------------------------------------------------------

// ---- Invoices -----------------------------------------------------------------------------------

std::uint32_t QLRUserPreferences::CountFactures() {
    return 0;
}

// Opens a run of changes for the listeners; it must be matched by EndChanges, which
// QLRUserChangesBatch sends even when an exception cuts the run short.
void QLRUserPreferences::BeginChanges() {
    BroadcastMessage(qlr_user_message::kKind, qlr_user_message::kChangesBegin, nullptr);
}

void QLRUserPreferences::EndChanges() {
    BroadcastMessage(qlr_user_message::kKind, qlr_user_message::kChangesEnd, nullptr);
}

// Covers the paths that leave without calling End. A failure is swallowed here because the
// destructor may be running during another exception.
QLRUserChangesBatch::~QLRUserChangesBatch() {
    if (mEnded)
        return;
    try {
        mGroupe.EndChanges();
    } catch (...) {
    }
}

void QLRUserChangesBatch::End() {
    // Set before the broadcast, so that if a listener throws, the destructor doesn't send the end
    // a second time.
    mEnded = true;
    mGroupe.EndChanges();
}

// Whoever needs to know that the held writes failed must call Write directly, since an exception
// is lost here.
QLRUserWritesHold::~QLRUserWritesHold() {
    try {
        Write();
    } catch (...) {
    }
}

void QLRUserWritesHold::Write() {
    // The flag is cleared before the writing, so a second call, or the destructor after a Write
    // that threw, does nothing.
    if (std::exchange(mHolding, false))
        mGroupe.WriteHeld();
}

// The message and the invoice it points to belong to the caller's stack, so a listener must copy
// what it wants to keep.
void QLRUserPreferences::AddFacture(Facture& facture, std::uint32_t& position, bool) {
    QLRFactureMessage message{position, &facture};
    BroadcastMessage(qlr_user_message::kKind, qlr_user_message::kDocumentAdded, &message);
}

void QLRUserPreferences::ChangeFacture(std::uint32_t position, const Facture& former, const Facture& facture) {
    QLRFactureChangeMessage message{position, &former, &facture};
    BroadcastMessage(qlr_user_message::kKind, qlr_user_message::kDocumentStored, &message);
}

// The invoice is read first because listeners are given its contents while it is being deleted. If
// the read throws, nothing is announced.
void QLRUserPreferences::DeleteFacture(std::uint32_t position) {
    Facture facture;
    ReadFacture(position, facture);
    QLRFactureMessage message{position, &facture};
    BroadcastMessage(qlr_user_message::kKind, qlr_user_message::kDocumentDeleting, &message);
}

void QLRUserPreferences::ReadFactureHeader(std::uint32_t, FactureHeader&) {
    // As a missing record reads.
    ThrowBareCode(1);
}

void QLRUserPreferences::ReadFacture(std::uint32_t, Facture&) {
    ThrowBareCode(1);
}

bool QLRUserPreferences::FirstFacture(FactureHeader&, std::uint32_t&) {
    return false;
}

bool QLRUserPreferences::NextFacture(FactureHeader&, std::uint32_t&) {
    return false;
}

bool QLRUserPreferences::FindPreviousFacture(FactureHeader&, std::uint32_t&) {
    return false;
}

bool QLRUserPreferences::GetFactureAt(std::uint32_t, FactureHeader&, std::uint32_t&) {
    return false;
}

// Walks the headers from the first until one has the id, so the cost grows with the number of
// invoices. On success header and position are those of the match; on failure they may hold what
// the walk last left there.
bool QLRUserPreferences::FindFactureById(std::uint32_t id, FactureHeader& header, std::uint32_t& position) {
    for (bool found = FirstFacture(header, position); found; found = NextFacture(header, position)) {
        if (header.header.dataID == id)
            return true;
    }
    return false;
}

// ---- What the data model asks -------------------------------------------------------------------

void QLRUserPreferences::ChangeFacture(std::uint32_t position, const Facture& facture) {
    Facture former;
    ReadFacture(position, former);
    ChangeFacture(position, former, facture);
}

// Shared end of the two walks below. When nothing was found, facture and position keep the
// caller's values.
bool QLRUserPreferences::ReadWalkedFacture(bool found, std::uint32_t at, Facture& facture, std::int32_t& position) {
    if (!found)
        return false;
    ReadFacture(at, facture);
    position = static_cast<std::int32_t>(at);
    return true;
}

// The walk goes by headers and reads the whole invoice only for the position it stops at.
bool QLRUserPreferences::FirstFacture(Facture& facture, std::int32_t& position) {
    FactureHeader header;
    std::uint32_t at = 0;
    const bool found = FirstFacture(header, at);
    return ReadWalkedFacture(found, at, facture, position);
}

bool QLRUserPreferences::NextFacture(Facture& facture, std::int32_t& position) {
    FactureHeader header;
    // position carries the walk from one call to the next, so the caller must pass back what
    // FirstFacture or the previous call gave.
    std::uint32_t at = static_cast<std::uint32_t>(position);
    const bool found = NextFacture(header, at);
    return ReadWalkedFacture(found, at, facture, position);
}

void QLRUserPreferences::GetFacture(std::uint32_t position, Facture& facture) {
    ReadFacture(position, facture);
}


// With 2 decimals, two lines of 3 units at 0.111 each give 0.333, rounded to 0.33, so the total is
// 0.66; rounding only the sum 0.666 would give 0.67.
double QLRUserPreferences::GetFactureTotalEcoParticipation(const Facture& facture) {
    // As the document's totals count it: the lines of an article the group still has, each
    // rounded to the group's decimals.
    CPResourceSet* articles = GetArticlesSet();
    const std::int16_t decimales = GetDecimales();
    double total = 0.0;
    for (std::uint32_t n = 1; n <= facture.CountLignes(); ++n) {
        const LigneFacture ligne = facture.GetLigne(n);
        // Article 0 means a line without an article. If the group has no article set, every line
        // is skipped and the total is 0.
        if (ligne.article == 0 || articles == nullptr || !articles->Exists(static_cast<std::int16_t>(ligne.article)))
            continue;
        if (const double ep = ligne.quantity * ligne.ecoParticipation; ep != 0.0)
            total += RoundDouble(decimales, ep);
    }
    return total;
}

std::uint32_t QLRUserPreferences::GetRegimeTva() {
    return mAuteurActivitePrefs.regimeTva;
}

// Both conditions are needed: dispensePrecompte_N at 0 and income declared as an artist-author.
bool QLRUserPreferences::HasPrecompte() {
    // Nothing is withheld from one who declares no artist-author's income: a self-employed
    // person's invoices carry no withholding.
    return mAuteurActivitePrefs.dispensePrecompte_N == 0 && DeclaresAuteurIncome();
}

// ---- QLRMacUserPreferences ---------------------------------------------------------------------

QLRMacUserPreferences::QLRMacUserPreferences(CPFunctionsProvider* nextFunctions, CPVariablesProvider* nextVariables,
                                             QLRContainerServices* application, const CPFileSpec& file)
    : QLRUserPreferences(nextFunctions, nextVariables, application), mFileSpec(file) {}

// The base takes the second flag as its isCopy and the third as its checkCurrencies, and ignores
// the last two. The file is recorded as the last group before the opening, so it stays recorded
// even if the opening throws.
void QLRMacUserPreferences::Open(bool create, bool bare, bool withDefaults, bool rememberAsLast, bool fifth) {
    if (rememberAsLast && GetApplication() != nullptr)
        GetApplication()->SetLastGroup(mFileSpec);
    QLRUserPreferences::Open(create, bare, withDefaults, rememberAsLast, fifth);
}

// This is the name that CheckPassword puts in its prompt.
void QLRMacUserPreferences::GetFileName(StringPtr name) {
    GetFileSpecName(mFileSpec, true).CopyTo(name);
}

void QLRMacUserPreferences::GetFileSpec(CPFileSpec& spec) {
    spec = mFileSpec;
}

// The group's own file serves as the base for its file references.
void QLRMacUserPreferences::GetReferenceBaseSpec(CPFileSpec& spec) {
    spec = mFileSpec;
}

// ---- The platform leaves ----------------------------------------------------------------------

QLRCocoaUserPreferences::QLRCocoaUserPreferences(CPFunctionsProvider* nextFunctions,
                                                 CPVariablesProvider* nextVariables, QLRContainerServices* application,
                                                 const CPFileSpec& file)
    : QLRMacUserPreferences(nextFunctions, nextVariables, application, file) {}

// All the file reference methods of QLRUserPreferences pass this kind on, so storing, finding and
// resolving agree on it.
std::uint32_t QLRCocoaUserPreferences::GetFileReferenceKind() {
    return file_reference::kURLKind;
}

QLRCarbonUserSociete::QLRCarbonUserSociete(CPFunctionsProvider* nextFunctions, CPVariablesProvider* nextVariables,
                                           QLRContainerServices* application, const CPFileSpec& file)
    : QLRMacUserPreferences(nextFunctions, nextVariables, application, file) {}

std::uint32_t QLRCarbonUserSociete::GetFileReferenceKind() {
    return file_reference::kAliasKind;
}
