/*
 * Keeps the open group, the open accounts and the small note windows, and opens, creates and
 * closes the documents behind them. Windows learn of changes through broadcast messages, sent
 * while the document concerned still exists or, once a group is gone, with a null document.
 * Closing follows one order: leave the container's lists and pointers first, then be deleted.
 * Opening a group first closes the present one with its accounts. The open and create routines
 * catch failures, report them to the user and return false.
 */
#include "app/shell/QLRContainer.h"


#include "app/shell/QLRDataFolders.h"
#include "app/shell/QLRGlobalPreferences.h"
#include "app/shell/QLRSmallNote.h"
#include "documents/account/QLR3Compte.h"
#include "documents/group/QLR3UserPreferences.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPExceptionReport.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CPText.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPPopUpButton.h"
#include "model/context/QLRUserServices.h"
#include "model/context/QLRWindowServices.h"
#include "model/records/MenuTexts.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace {

// Set by Init and cleared when that container is destroyed, so GetGlobalContainer gives null
// outside that span.
QLRContainer* gContainer = nullptr;
QLRCocoaApplication* gApplication = nullptr;

// Document errors (string list 351) and the company group's questions (list 603).
constexpr std::int16_t kDocumentErrors = 351;
constexpr std::int16_t kNoGroupOpen = 6;
constexpr std::int16_t kFileLocked = 10;
constexpr std::int16_t kGroupInUse = 19;
constexpr std::int16_t kCompteInUse = 20;
constexpr std::int16_t kCompanyMessages = 603;
constexpr std::int16_t kConvertToCompany = 7;

constexpr OSType kCompanyGroupType = FourCC("SOC3");
constexpr OSType kPersonalGroupType = FourCC("USR3");
constexpr OSType kCompteType = FourCC("CPT3");
constexpr std::uint32_t kExistingCompteOption = TextCode("FRF");

// The catch sites of the documents: a failure's own message, or "Une erreur est intervenue !"
// with its code; code 0 is silent; anything else the general message alone.
void ReportDocumentFailure() {
    // Throws the exception being handled again to sort it by type, so this must be called from
    // inside a catch block; with no exception in flight, the bare throw would end the program.
    try {
        throw;
    } catch (const CPException&) {
        ReportCurrentException(cp_error_text::kList, cp_error_text::kGeneral);
    } catch (std::int16_t) {
        ReportCurrentException(cp_error_text::kList, cp_error_text::kGeneral);
    } catch (...) {
        ShowWarningAlertRes(cp_error_text::kList, cp_error_text::kGeneral);
    }
}

// Held for writing by another application; a file this process holds (the group being reopened)
// is not.
bool FileIsBusy(const CPFileSpec& file) {
    CPFileStream stream = CPFileStream::FromFileSpec(file);
    return stream.IsBusy();
}

}  // namespace

QLRContainer* GetGlobalContainer() {
    return gContainer;
}

QLRCocoaApplication* GetGlobalApplication() {
    return gApplication;
}

void SetGlobalApplication(QLRCocoaApplication* application) {
    gApplication = application;
}

// ---- QLRContainer -------------------------------------------------------------------------------

QLRContainer::QLRContainer() = default;

QLRContainer::~QLRContainer() {
    // An exception leaving a destructor would end the program, so failures while closing are
    // swallowed.
    try {
        CloseGroup();
        // CloseGroup closes the accounts too, but returns at once when there is no group. This
        // call covers accounts opened through OpenCompteFile, which needs none.
        CloseAllComptes();
    } catch (...) {
        // Going away: nobody is left to tell.
    }
    // The holders may be gone: the windows close without handing anything back.
    ForgetSmallNotesWhere([](const OpenNote&) { return true; });
    // Another container may have been initialised since and taken the pointer; it is then left
    // alone.
    if (gContainer == this)
        gContainer = nullptr;
}

void QLRContainer::Init() {
    if (mInitialized)
        return;
    gContainer = this;
    // The pop-up buttons of the menus with built-in texts read them from the data model.
    SetMenuListStringSource(GetEnumerationText);
    mGlobalPreferences = std::make_unique<QLR5GlobalPreferences>();
    // Set last, so an Init that throws while building the preferences can be run again.
    mInitialized = true;
}

// Changes the container's group and the process-wide current preferences together; null clears
// both.
void QLRContainer::AdoptUserPreferences(QLRContainerGroup* group) {
    mGroup = group;
    SetCurrentUserPreferences(group != nullptr ? group->GetUserServices() : nullptr);
}

void QLRContainer::CloseGroup() {
    // Kept in a local, because UserPreferencesDeleted resets mGroup before the group is deleted.
    QLRContainerGroup* group = mGroup;
    if (group == nullptr)
        return;
    // Sent while the group and its accounts are still whole, so listeners can use the document
    // they receive.
    BroadcastMessage(qlr_cont_message::kKind, qlr_cont_message::kGroupClosing, group->GetGroupDocument());
    // Accounts are built with a pointer to the group's preferences, so they go before it.
    CloseAllComptes();
    UserPreferencesDeleted(group);
    delete group;
    // The document no longer exists at this point, hence the null.
    BroadcastMessage(qlr_cont_message::kKind, qlr_cont_message::kGroupClosed, nullptr);
}

void QLRContainer::SetLastGroup(const CPFileSpec& file) {
    // Before Init the pointer is null and the cast gives null, so the call then does nothing.
    if (auto* preferences = dynamic_cast<QLR5GlobalPreferences*>(mGlobalPreferences.get()))
        preferences->SetLastGroup(file);
}

// Detaches a group without deleting it; the caller does that next. Each pointer is cleared only if
// it still refers to this group, so a call for an old group does not disturb a newer one.
void QLRContainer::UserPreferencesDeleted(QLRContainerGroup* group) {
    if (group == nullptr)
        return;
    if (mGroup == group)
        mGroup = nullptr;
    QLRUserServices* services = group->GetUserServices();
    if (services != nullptr && GetCurrentUserPreferences() == services)
        SetCurrentUserPreferences(nullptr);
    // A group that is not a note handler gives null here, which ForgetSmallNotes ignores.
    ForgetSmallNotes(dynamic_cast<QLRSmallNoteHandler*>(group));
}

void QLRContainer::RegisterCompte(QLRContainerCompte* compte) {
    // The message goes out only when the account was really added, so registering it twice
    // announces it once.
    if (compte != nullptr && mComptes.AddObjectOnce(compte))
        BroadcastMessage(qlr_cont_message::kKind, qlr_cont_message::kCompteOpened, compte->GetCompteDocument());
}

// Takes the account off the list and tells the windows, but does not delete it. It must run before
// the deletion, as it still uses the account; a second call finds nothing to remove and returns.
void QLRContainer::CloseCompteNotify(QLRContainerCompte* compte) {
    if (!mComptes.RemoveObject(compte))
        return;
    ForgetSmallNotes(dynamic_cast<QLRSmallNoteHandler*>(compte));
    BroadcastMessage(qlr_cont_message::kKind, qlr_cont_message::kCompteClosed, compte->GetCompteDocument());
}

std::int32_t QLRContainer::CountOpenComptes() const {
    return static_cast<std::int32_t>(mComptes.GetCount());
}

QLRContainerCompte* QLRContainer::GetOpenCompte(std::int32_t index) const {
    // Indexes start at 1. The test precedes the conversion to unsigned, where -1 would become
    // 4294967295.
    if (index < 1)
        throw CPException::FromCode(cp_error::kBadIndex);
    return mComptes.GetObjectAt(static_cast<std::uint32_t>(index));
}

QLRContainerCompte* QLRContainer::FindOpenCompte(const CPFileSpec& file) const {
    for (std::uint32_t i = 1; i <= mComptes.GetCount(); ++i) {
        QLRContainerCompte* compte = mComptes.GetObjectAt(i);
        if (compte->IsFile(file))
            return compte;
    }
    return nullptr;
}

void QLRContainer::CloseAllComptes() {
    // The loop ends because each pass takes one account off the list. It works from the end: with
    // three open, they close as 3, 2, 1.
    while (mComptes.GetCount() > 0) {
        QLRContainerCompte* compte = mComptes.GetObjectAt(mComptes.GetCount());
        CloseCompteNotify(compte);
        delete compte;
    }
}

void QLRContainer::ShowCompteInWindows(QLRContainerCompte* compte) {
    BroadcastMessage(qlr_cont_message::kKind, qlr_cont_message::kShowCompte,
                     compte != nullptr ? compte->GetCompteDocument() : nullptr);
}

std::vector<QLRContainer::OpenNote>::iterator QLRContainer::FindNote(QLRSmallNoteHandler* handler, OSType kind,
                                                                     std::uint32_t key, std::uint32_t subkey) {
    // A note is identified by these four values together; noteID plays no part.
    return std::find_if(mNotes.begin(), mNotes.end(), [&](const OpenNote& open) {
        return open.handler == handler && open.kind == kind && open.key == key && open.subkey == subkey;
    });
}

bool QLRContainer::OpenSmallNote(QLRSmallNoteHandler* handler, OSType kind, std::uint32_t key, std::uint32_t subkey,
                                 std::int16_t noteID, ConstStringPtr title, const CPText& text,
                                 const QLRSmallNoteInfos& window) {
    const auto found = FindNote(handler, kind, key, subkey);
    // An open note is only brought forward: the title, text and window settings given this time
    // are not applied to it.
    if (found != mNotes.end()) {
        found->note->BringToFront();
        return true;
    }
    QLRSmallNoteWindow* note = MakeSmallNote(title, text, window);
    // Nothing is listed when no window could be made.
    if (note == nullptr)
        return false;
    // The window settings are kept so that SmallNoteClosed can hand them back with only the
    // position changed.
    mNotes.push_back({handler, kind, key, subkey, noteID, window, note});
    return true;
}

void QLRContainer::CloseSmallNote(QLRSmallNoteHandler* handler, OSType kind, std::uint32_t key,
                                  std::uint32_t subkey) {
    const auto found = FindNote(handler, kind, key, subkey);
    if (found == mNotes.end())
        return;
    // The pointer is saved because erase invalidates the iterator. With the entry gone before the
    // window closes, SmallNoteClosed no longer finds it and the text is not passed to the handler.
    QLRSmallNoteWindow* note = found->note;
    mNotes.erase(found);
    note->CloseAndSave();
}

void QLRContainer::CloseSmallNotes(QLRSmallNoteHandler* handler, OSType kind) {
    // Gathered first, since each closing window erases its own entry and would upset a loop
    // running over mNotes.
    std::vector<QLRSmallNoteWindow*> closing;
    for (const OpenNote& open : mNotes)
        if (open.handler == handler && open.kind == kind)
            closing.push_back(open.note);
    // Each window hands its text back through SmallNoteClosed, which takes it off the list.
    for (QLRSmallNoteWindow* note : closing)
        note->CloseAndSave();
}

void QLRContainer::SmallNoteClosed(QLRSmallNoteWindow* note, const CPText& text, const Rect& frame) {
    const auto found =
        std::find_if(mNotes.begin(), mNotes.end(), [note](const OpenNote& open) { return open.note == note; });
    // A window already taken off the list closes without its text reaching any handler.
    if (found == mNotes.end())
        return;
    // Copied before the erase, which destroys the entry. The list is thus up to date before
    // SetNote runs, should the handler come back to the container.
    const OpenNote closed = *found;
    mNotes.erase(found);
    QLRSmallNoteInfos window = closed.window;
    window.position = frame;
    closed.handler->SetNote(closed.kind, closed.key, closed.subkey, text, window);
}

// For a holder that is going away: its windows close, but SetNote is not called on it.
void QLRContainer::ForgetSmallNotes(QLRSmallNoteHandler* handler) {
    if (handler != nullptr)
        ForgetSmallNotesWhere([handler](const OpenNote& open) { return open.handler == handler; });
}

void QLRContainer::ForgetSmallNotesWhere(const std::function<bool(const OpenNote&)>& forget) {
    std::vector<QLRSmallNoteWindow*> closing;
    // The list is emptied of the chosen notes in one pass, erase giving the next position, and the
    // windows close only after it, so a call back into the container cannot disturb the loop.
    for (auto it = mNotes.begin(); it != mNotes.end();) {
        if (forget(*it)) {
            closing.push_back(it->note);
            it = mNotes.erase(it);
        } else {
            ++it;
        }
    }
    // Off the list first, so that no window hands its text back as it closes.
    for (QLRSmallNoteWindow* note : closing)
        note->CloseAndSave();
}

// The base container has no note windows; null makes OpenSmallNote return false.
QLRSmallNoteWindow* QLRContainer::MakeSmallNote(ConstStringPtr, const CPText&, const QLRSmallNoteInfos&) {
    return nullptr;
}

bool QLRContainer::ValidateCommand(std::int32_t, bool&, bool&) {
    return false;
}

bool QLRContainer::ProcessCommand(std::int32_t) {
    return false;
}

// ---- QLRCocoaContainer ---------------------------------------------------------------------------

QLRSmallNoteWindow* QLRCocoaContainer::MakeSmallNote(ConstStringPtr title, const CPText& text,
                                                     const QLRSmallNoteInfos& window) {
    Handle bytes = text.GetTextHandle();
    // Starts null, so that if Create sets no window the caller gets null and lists nothing.
    QLRSmallNote* note = nullptr;
    QLRSmallNote::Create(this, title, platform::HandleData(bytes), CPGetHandleSize(bytes), window.position, note);
    return note;
}

// ---- QLRMacContainer ----------------------------------------------------------------------------

bool QLRMacContainer::GetDataFolder(std::int16_t kind, CPFileSpec& folder) {
    return FindDataKindFolder(kind, folder);
}

bool QLRMacContainer::GetDataFile(std::int16_t kind, ConstStringPtr name, CPFileSpec& file) {
    return FindDataKindFile(kind, name, file);
}

void QLRMacContainer::GetDataFiles(std::int16_t kind, CPArray_T<CPFileSpec>& files) {
    ListDataKindFiles(kind, files);
}

bool QLRMacContainer::ChooseModeleFile(std::int16_t kind, CPFileSpec& file) {
    CPFileSpec folder;
    if (!GetDataFolder(kind, folder))
        return false;
    return ChooseFileToOpen(CPPString(), &folder, nullptr, 0, file);
}

bool QLRMacContainer::ReplaceFile(const CPFileSpec& target, const CPFileSpec& source) {
    return ReplaceFileWithFile(target, source);
}

bool QLRMacContainer::DeleteFileIfExists(const CPFileSpec& file) {
    // When the path is not a file, the answer is true if nothing stands there and false if a
    // folder does, which is left in place.
    if (!FileSpecIsFile(file))
        return !FolderSpecExists(file);
    return DeleteFileSpec(file);
}

bool QLRMacContainer::CopyFileToFolder(const CPFileSpec& file, const CPFileSpec& folder, ConstStringPtr name) {
    // Whatever goes wrong in the copy becomes false, so the caller learns that it failed but not
    // why.
    try {
        return CopyFileSpecToFolder(file, folder, name);
    } catch (...) {
        return false;
    }
}

// ---- QLR6Container ------------------------------------------------------------------------------

bool QLR6Container::OpenCompte(const CPFileSpec& file, QLRContainerCompte*& compte, bool show) {
    // Cleared first, so that a caller gets null whenever the opening fails.
    compte = nullptr;
    if (GetUserPreferences() == nullptr) {
        ShowWarningAlertRes(kDocumentErrors, kNoGroupOpen);
        return false;
    }
    // An account already open is reused rather than opened a second time on the same file. It is
    // brought to the windows even when `show` is false.
    if (QLRContainerCompte* open = FindOpenCompte(file)) {
        ShowCompteInWindows(open);
        compte = open;
        return true;
    }
    try {
        if (FileIsBusy(file)) {
            ShowWarningAlertRes(kDocumentErrors, kCompteInUse);
            return false;
        }
        // A file of another type is refused without a message, unlike one that is in use or
        // locked.
        if (GetFileSpecType(file) != kCompteType)
            return false;
        if (FileSpecIsLocked(file)) {
            ShowWarningAlertRes(kDocumentErrors, kFileLocked);
            return false;
        }
        QLRContainerCompte* opened = OpenCompteDocument(file, false, kExistingCompteOption);
        if (show)
            ShowCompteInWindows(opened);
        compte = opened;
        return true;
    } catch (...) {
        ReportDocumentFailure();
        return false;
    }
}

// The file is taken by value, so it stays valid even if the caller's copy belonged to the account
// that CloseCompteOnFile deletes.
bool QLR6Container::NewCompte(CPFileSpec file, QLRContainerCompte*& compte, std::uint32_t option) {
    if (GetUserPreferences() == nullptr) {
        ShowWarningAlertRes(kDocumentErrors, kNoGroupOpen);
        return false;
    }
    try {
        // The order matters: an account open on this file must be gone before the file is deleted
        // and a new one created in its place.
        CloseCompteOnFile(file);
        DeleteFileIfExists(file);
        compte = OpenCompteDocument(file, true, option);
        return true;
    } catch (...) {
        ReportDocumentFailure();
        return false;
    }
}

// Unlike OpenCompte and NewCompte, this does not require an open group; with none, the account is
// built with null preferences. A new account gets option 0.
bool QLR6Container::OpenCompteFile(const CPFileSpec& file, QLRContainerCompte*& compte, bool create) {
    compte = nullptr;
    try {
        if (create) {
            CloseCompteOnFile(file);
            DeleteFileIfExists(file);
        }
        compte = OpenCompteDocument(file, create, create ? 0 : kExistingCompteOption);
        return true;
    } catch (...) {
        ReportDocumentFailure();
        return false;
    }
}

bool QLR6Container::OpenGroup(const CPFileSpec& file, bool create) {
    QLRContainerGroup* group = nullptr;
    try {
        // The checks and the question all come before CloseGroup, so a refusal here leaves the
        // present group open.
        if (FileSpecIsFile(file)) {
            if (FileIsBusy(file)) {
                ShowWarningAlertRes(kDocumentErrors, kGroupInUse);
                return false;
            }
            // A personal group converted already tells it by its header.
            const OSType type = GetGroupFileType(file);
            if (type != kPersonalGroupType && type != kCompanyGroupType)
                return false;
            // The group is written as it changes: a file that cannot be written cannot be opened.
            if (FileSpecIsLocked(file)) {
                ShowWarningAlertRes(kDocumentErrors, kFileLocked);
                return false;
            }
            if (type == kPersonalGroupType) {
                CPPString question = CPPString::FromStringList(kCompanyMessages, kConvertToCompany);
                ReplaceParam(question, 1, GetFileSpecName(file, true));
                // Answering no gives up the opening without a further message.
                if (!AskYesNo(question))
                    return false;
            }
        } else if (!create) {
            // A missing file is accepted only when creating.
            return false;
        }

        // From here the former group is gone; if the new one then fails, no group is open.
        CloseGroup();
        group = NewGroupDocument(file);
        // Adopted before it is opened, so code that runs during the opening already finds it as
        // the current group. The catch below undoes this.
        AdoptUserPreferences(group);
        OpenGroupDocument(*group, create);
    } catch (...) {
        // Still null if the failure came from closing the former group or building the new one.
        // Otherwise the container lets go of the group before it is deleted, so no pointer to it
        // remains there.
        if (group != nullptr) {
            UserPreferencesDeleted(group);
            delete group;
        }
        ReportDocumentFailure();
        return false;
    }
    // Sent only after the opening has succeeded, so listeners receive a document that is ready to
    // use.
    BroadcastMessage(qlr_cont_message::kKind, qlr_cont_message::kGroupOpened, group->GetGroupDocument());
    return true;
}

void QLR6Container::CloseCompteOnFile(const CPFileSpec& file) {
    if (QLRContainerCompte* open = FindOpenCompte(file)) {
        CloseCompteNotify(open);
        delete open;
    }
}

QLRContainerCompte* QLR6Container::OpenCompteDocument(const CPFileSpec& file, bool isNew, std::uint32_t option) {
    // The account registers itself as it opens; one that fails goes, leaving the container.
    auto compte = std::make_unique<QLR3Compte>(this, dynamic_cast<QLRUserPreferences*>(GetUserPreferences()), file,
                                               false, false, false, option, false, false);
    // The unique_ptr still owns the account here, so an exception from Open deletes it before
    // reaching the caller.
    compte->Open(isNew, false, !isNew);
    // Ownership passes out as a plain pointer; CloseAllComptes or CloseCompteOnFile deletes the
    // account later.
    return compte.release();
}

QLRContainerGroup* QLR6Container::NewGroupDocument(const CPFileSpec& file) {
    // Only builds the object. The opening is left to OpenGroupDocument, which gives OpenGroup room
    // to adopt the group in between.
    return new QLR3UserPreferences(nullptr, nullptr, this, file);
}

void QLR6Container::OpenGroupDocument(QLRContainerGroup& group, bool create) {
    group.GetGroupDocument()->Open(create, false, true, true, true);
}

// ---- QLRCocoaApplication ------------------------------------------------------------------------

QLRCocoaApplication::~QLRCocoaApplication() {
    // Cleared only if this application is still the registered one, as with the container.
    if (gApplication == this)
        gApplication = nullptr;
}
