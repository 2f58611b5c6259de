#pragma once
// The application container: the one object that keeps the open group and the open accounts, tells
// the windows about them with its 'CONT' broadcasts, keeps the open small notes, ends every
// command chain and gives the documents the application's folders and file services.
//
// Its chain, each level adding its part: QLRContainer (documents, notes, commands),
// QLRMacContainer (files and folders), QLRCocoaContainer (the windows' level), QLR6Container
// (opening documents) and QLRCocoaApplication, the application object, last of the chain.

#include "documents/group/QLRUserAssistants.h"
#include "model/context/QLRContainerServices.h"
#include "model/context/QLRSmallNoteHandler.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPTypes.h"
#include "model/records/OperationRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CPMenuBar;
class CPText;
class QLRGlobalPreferences;
class QLRMainWindow;
class QLRUserPreferences;
class QLRUserServices;

class QLRContainer : public CPCommandHandler, public CPBroadcaster, public QLRContainerServices {
public:
    QLRContainer();
    QLRContainer(const QLRContainer&) = delete;
    QLRContainer& operator=(const QLRContainer&) = delete;
    // Closes the group and every account, and leaves the global slot when it holds this one.
    ~QLRContainer() override;

    // Start-up: registers as the global container, makes the global preferences (which read the
    // last group) and marks itself initialised. A second call does nothing.
    virtual void Init();
    bool IsInitialized() const { return mInitialized; }
    // Null before Init.
    QLRGlobalPreferences* GetGlobalPreferences() const { return mGlobalPreferences.get(); }
    // The application's menu bar; null until the application made it (MakeMenuBar).
    CPMenuBar* GetMenuBar() const { return mMenuBar.get(); }
    // The recent groups at the end of "Fichier" (commands 9401 to 9410), after a separator; the
    // ones put there before go first. Nothing without a menu bar.
    void FillRecentGroupsMenu();
    // True once the application has begun to quit.
    bool IsQuitting() const override { return mQuitting; }

    // The open group, null when none. Only one group is open at a time.
    QLRContainerGroup* GetUserPreferences() const { return mGroup; }
    // 'CONT' 2, every account closed, the group deleted, 'CONT' 3. Nothing without a group.
    virtual void CloseGroup();
    // Called by a group document as it goes: forgets every entry that refers to it (the open
    // group, the process-wide current group, its open small notes) without deleting it.
    void UserPreferencesDeleted(QLRContainerGroup* group) override;
    CPBroadcaster& GetContainerBroadcaster() override { return *this; }
    // Through the global preferences; nothing before Init.
    void SetLastGroup(const CPFileSpec& file) override;

    // The open accounts, in the order they were registered. A registered account is the
    // container's: closing them all deletes them, and so does the container's end. The 'CONT'
    // messages carry the account document (GetCompteDocument).
    void RegisterCompte(QLRContainerCompte* compte) override;
    // Removes the account from the open accounts and forgets its small notes, then 'CONT' 7; an
    // account that is not registered changes nothing. The account is not deleted.
    void CloseCompteNotify(QLRContainerCompte* compte) override;
    std::int32_t CountOpenComptes() const override;
    // 1-based; a bad index throws CPException code 7.
    QLRContainerCompte* GetOpenCompte(std::int32_t index) const override;
    // Null when no open account has that file.
    QLRContainerCompte* FindOpenCompte(const CPFileSpec& file) const override;
    // Each account, the last first: 'CONT' 7 while it is still whole, then deleted.
    void CloseAllComptes() override;
    void ShowCompteInWindows(QLRContainerCompte* compte) override;

    // The application's data folder of a kind (the kinds of GetModelesKindFolderName); false when
    // the kind has none or the folder is missing.
    bool GetDataFolder(std::int16_t kind, CPFileSpec& folder) override = 0;
    bool GetDataFile(std::int16_t kind, ConstStringPtr name, CPFileSpec& file) override = 0;
    void GetDataFiles(std::int16_t kind, CPArray_T<CPFileSpec>& files) override = 0;
    bool ChooseModeleFile(std::int16_t kind, CPFileSpec& file) override = 0;
    bool ReplaceFile(const CPFileSpec& target, const CPFileSpec& source) override = 0;
    bool DeleteFileIfExists(const CPFileSpec& file) override = 0;
    // Copies the file as folder/name; false on any failure, never an exception.
    bool CopyFileToFolder(const CPFileSpec& file, const CPFileSpec& folder, ConstStringPtr name) override = 0;

    // The note window of (handler, kind, key, subkey): brought to the front when it is open,
    // else opened; false when it cannot be opened.
    bool OpenSmallNote(QLRSmallNoteHandler* handler, OSType kind, std::uint32_t key, std::uint32_t subkey,
                       std::int16_t noteID, ConstStringPtr title, const CPText& text,
                       const QLRSmallNoteInfos& window) override;
    // Removes that note from the open notes, then closes its window: the holder is not given the
    // text (its records are going).
    void CloseSmallNote(QLRSmallNoteHandler* handler, OSType kind, std::uint32_t key, std::uint32_t subkey) override;
    // Closes every note window of the holder and kind; each hands its text back as it closes.
    virtual void CloseSmallNotes(QLRSmallNoteHandler* handler, OSType kind);
    // A note window saved: when the note is among the open notes it leaves them and its holder
    // gets the text and the window record at the frame; otherwise nothing happens.
    virtual void SmallNoteClosed(QLRSmallNoteWindow* note, const CPText& text, const Rect& frame);
    std::int32_t CountOpenSmallNotes() const { return static_cast<std::int32_t>(mNotes.size()); }

    // The end of every command chain: it knows no command yet.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;

    // A group the user asked for: a missing file is told (and, from the recent groups, leaves
    // them; it is never made anew), a file that is no group is told; otherwise OpenGroup.
    virtual bool OpenGroupForUser(const CPFileSpec& file, bool fromRecentGroups);
    // A file the system hands the application (the command line): a group, or an account of the
    // open group, shown; a missing file or a file of another kind is told. False when nothing
    // opened.
    virtual bool OpenDocumentFile(const CPFileSpec& file);
    // A main window tells the container as it goes.
    virtual void MainWindowGoing(QLRMainWindow* window);

    // A person's request to open a group or an account (a menu command, a home page button, a
    // selection in the sidebar) runs once: one that arrives while another runs, from the event
    // loop of its alert, progress window or dialog, is ignored (false). Otherwise what the
    // opening answers.
    bool RunUserOpening(const std::function<bool()>& opening);
    bool IsUserOpeningUnderWay() const { return mUserOpening; }

protected:
    // The menu bar wrapper made, "Fichier" and "Édition" refilled from definitions 129 and 130.
    virtual void MakeMenuBar();
    bool mQuitting = false;
    // Keeps a group being opened as the open group and the process-wide current group.
    void AdoptUserPreferences(QLRContainerGroup* group);
    // A new note window, or null when it cannot be made (the base has none).
    virtual QLRSmallNoteWindow* MakeSmallNote(ConstStringPtr title, const CPText& text,
                                              const QLRSmallNoteInfos& window);

private:
    struct OpenNote {
        QLRSmallNoteHandler* handler;
        OSType kind;
        std::uint32_t key;
        std::uint32_t subkey;
        std::int16_t noteID;
        QLRSmallNoteInfos window;
        QLRSmallNoteWindow* note;
    };

    // Removes the holder's notes from the open notes, then closes their windows.
    void ForgetSmallNotes(QLRSmallNoteHandler* handler);
    void ForgetSmallNotesWhere(const std::function<bool(const OpenNote&)>& forget);
    std::vector<OpenNote>::iterator FindNote(QLRSmallNoteHandler* handler, OSType kind, std::uint32_t key,
                                             std::uint32_t subkey);

    bool mInitialized = false;
    bool mUserOpening = false;
    std::unique_ptr<CPMenuBar> mMenuBar;
    std::unique_ptr<QLRGlobalPreferences> mGlobalPreferences;
    QLRContainerGroup* mGroup = nullptr;
    CPObjectArray_T<QLRContainerCompte> mComptes;
    std::vector<OpenNote> mNotes;
};

// The platform's files and folders: shipped data is installed data, the user's own lies in the
// user's data folder and comes first, file by file.
class QLRMacContainer : public QLRContainer {
public:
    bool GetDataFolder(std::int16_t kind, CPFileSpec& folder) override;
    bool GetDataFile(std::int16_t kind, ConstStringPtr name, CPFileSpec& file) override;
    void GetDataFiles(std::int16_t kind, CPArray_T<CPFileSpec>& files) override;
    bool ChooseModeleFile(std::int16_t kind, CPFileSpec& file) override;
    bool ReplaceFile(const CPFileSpec& target, const CPFileSpec& source) override;
    bool DeleteFileIfExists(const CPFileSpec& file) override;
    bool CopyFileToFolder(const CPFileSpec& file, const CPFileSpec& folder, ConstStringPtr name) override;
};

// The windows' level of the chain: the main windows and the note windows.
class QLRCocoaContainer : public QLRMacContainer {
public:
    // Command 9391 makes another main window.
    static constexpr std::int32_t kNewMainWindowCommand = 9391;

    // The main windows go before the documents.
    ~QLRCocoaContainer() override;

    // A new main window, shown, showing the open group or else the welcome item.
    QLRMainWindow* NewMainWindow();
    std::int32_t CountMainWindows() const { return static_cast<std::int32_t>(mMainWindows.size()); }
    // 1-based; null outside.
    QLRMainWindow* GetMainWindow(std::int32_t index) const;
    void MainWindowGoing(QLRMainWindow* window) override;
    // The sidebar item of that id shown in every main window (1 the welcome item, 6 the group).
    void ShowDisplay(std::int16_t display) override;
    // Once the last main window has closed, the application quits (the program's choice).
    void SetQuitsWithLastWindow(bool quits) { mQuitsWithLastWindow = quits; }
    // Every main window closed, the group and every account closed, then the event loop ends.
    virtual void Quit();

    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;

protected:
    // A note window (QLRSmallNote) showing the text, at the stored frame or in the middle of the screen.
    QLRSmallNoteWindow* MakeSmallNote(ConstStringPtr title, const CPText& text,
                                      const QLRSmallNoteInfos& window) override;
    // The main windows, each deleted (each saves what it keeps).
    void CloseMainWindows();

private:
    std::vector<QLRMainWindow*> mMainWindows;
    bool mQuitsWithLastWindow = false;
};

// Opening the documents. Each operation tells the user what failed (string lists 351, 603 and
// 258) and answers false; building and opening a document is left to the slots below, which the
// account and group documents give their bodies.
class QLR6Container : public QLRCocoaContainer, public QLRGroupMaker {
public:
    // Command 2, a new account: enabled while a group is open; runs the new-account assistant on
    // the group (QLRWindowServices).
    static constexpr std::int32_t kNewCompteCommand = 2;
    // The "Fichier" menu's documents: 3 an account file of the open group (from its folder), 10
    // quit, 1024 a new group (its assistant), 1025 a group file (".soc" or ".grp"), 500 with no
    // group open a group imported from other files (its assistant), 1035 every account closed,
    // 9401 to 9410 the recent groups.
    // While a group is open, the calculator: 1026 on the container's own record, which keeps the
    // last inputs for the run; 1031 on a new investment, 1032 on a new loan.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    bool OpenGroupForUser(const CPFileSpec& file, bool fromRecentGroups) override;
    bool OpenDocumentFile(const CPFileSpec& file) override;

    // Opens an account file of the open group: an account already open is shown and given; a file
    // another application holds is refused; an account file ('CPT3') is opened as an account,
    // shown when asked, unless it cannot be written (locked). The out account is null after any
    // failure.
    bool OpenCompte(const CPFileSpec& file, QLRContainerCompte*& compte, bool show) override;
    // A new account file at the place, replacing any file there (an account open on it is
    // closed first); the out account is left as it was on failure.
    bool NewCompte(CPFileSpec file, QLRContainerCompte*& compte, std::uint32_t option) override;
    // With create, as NewCompte without asking for an open group; without, opens the existing
    // file. The out account is null after any failure.
    virtual bool OpenCompteFile(const CPFileSpec& file, QLRContainerCompte*& compte, bool create);
    // Opens a company group ('SOC3'), a personal one ('USR3', converted once the user accepts) or,
    // with create, a new one at a missing place; the group open before is closed first, so the
    // open group can be opened again. A file another application holds, or one that cannot be
    // written (locked), is refused; any other file opens nothing.
    bool OpenGroup(const CPFileSpec& file, bool create) override;
    // A new group from a folder of QIF files: the folder `groupFolder` (made when missing) holds
    // a new group file named after it with ".soc" (a file there replaced), opened; then each item
    // of `qifFolder` whose name ends in ".qif" (folders left out), in name order, becomes an
    // account of it with its cash file. False when the group could not be made (the user told) or
    // an account failed (the accounts made before it stay).
    bool NewGroupFromQifFolder(const CPFileSpec& qifFolder, const CPFileSpec& groupFolder) override;
    // A new group from a transfer file: the group made in the folder (see OpenNewGroupInFolder),
    // then the file read into it. False when the group cannot be made or the file is not read
    // whole (the new group then stays open with what was read).
    bool NewGroupFromXmd(const CPFileSpec& folder, const CPFileSpec& transferFile) override;
    // The end of the new-group assistant: the group made in the folder (see OpenNewGroupInFolder)
    // with the default lists of its kind (1 personal, else professional), then its settings
    // assistant.
    bool NewGroupInFolder(const CPFileSpec& folder, std::int16_t kind) override;

protected:
    // OpenGroupForUser's work, for a request already under way.
    bool OpenGroupAsked(const CPFileSpec& file, bool fromRecentGroups);
    // A new group at the place: the folder made (a file of its name there replaced), holding a
    // group file of the folder's name with ".soc" (a file there replaced), created and opened.
    // Null when it cannot be.
    QLRUserPreferences* OpenNewGroupInFolder(const CPFileSpec& folder);
    // The account open on the file, when there is one, is told to the windows as closed and
    // deleted.
    void CloseCompteOnFile(const CPFileSpec& file);
    // Builds the account document on the file and opens it (it registers itself); throws what
    // fails, having deleted what it built. Existing accounts get the option 'FRF ', the currency
    // of origin of the repair pass, and may use their saved totals.
    virtual QLRContainerCompte* OpenCompteDocument(const CPFileSpec& file, bool isNew, std::uint32_t option);
    // Builds the group document on the file, not yet open: the application gives it no
    // functions or variables of its own, so the group's chains end with the group's names.
    virtual QLRContainerGroup* NewGroupDocument(const CPFileSpec& file);
    // Opens it (create, 0, 1, 1, 1); throws what fails.
    virtual void OpenGroupDocument(QLRContainerGroup& group, bool create);

private:
    PlacementEmprunt mCalculation;
};

// The application object, the last of the chain. When the user's data folder lacks the sample
// groups, its construction copies them there from the installed data.
class QLRCocoaApplication : public QLR6Container {
public:
    QLRCocoaApplication();
    // Leaves the global slot when it holds this one.
    ~QLRCocoaApplication() override;

    // The application's start, in this order: the menu bar wrapper with "Fichier" and "Édition"
    // refilled; Init (the global container, the global preferences reading the last group, marked
    // initialised); the welcome sound when "QLRWelcomeSound" is set; the update check, once per
    // start; the first main window when there is none. No group opens by itself.
    virtual void Start();

protected:
    // When "QLRWelcomeSound" is set: the data's "Sons/Bienvenue.wav" played.
    virtual void PlayWelcomeSound();
    virtual void PlaySound(const CPFileSpec& sound);
    // At most once per start, through the installed update check.
    virtual void CheckForUpdate();
    virtual void MakeFirstMainWindow();

private:
    bool mUpdateChecked = false;
};

// The global container: set by Init, null before and after its container.
QLRContainer* GetGlobalContainer();
// The one application object, kept by whoever made it (the main menu's controller).
QLRCocoaApplication* GetGlobalApplication();
void SetGlobalApplication(QLRCocoaApplication* application);
