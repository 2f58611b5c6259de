// The application's level of the container: its start-up, its main windows, the "Fichier" menu's
// documents and the files the system hands it.

#include "app/shell/QLRContainer.h"

#include "app/shell/QLRDataFolders.h"
#include "app/shell/QLRGlobalPreferences.h"
#include "app/shell/QLRTexts.h"
#include "app/shell/QLRUpdateCheck.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "documents/group/QLR3UserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/views/CPMenuBar.h"
#include "model/context/QLREditorServices.h"
#include "model/context/QLRWindowServices.h"
#include "platform/dialogs/PromptService.h"
#include "platform/files/StandardFolders.h"
#include "platform/settings/PreferenceStore.h"
#include "platform/system/ApplicationLoop.h"
#include "platform/system/SystemInfo.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace command = qlr_main_window_command;

// Both are passed to the menu bar as menu references: MakeMenuBar refills these two menus, and
// FillRecentGroupsMenu then appends to the first.
constexpr std::int32_t kFileMenu = 1;
constexpr std::int32_t kEditMenu = 2;
constexpr std::int32_t kFileDefinition = 129;
constexpr std::int32_t kEditDefinition = 130;

constexpr std::int16_t kOpenDocumentErrors = 351;
constexpr std::int16_t kCannotOpenGroup = 3;

// OpenGroupAsked and OpenDocumentFile test a file's type against these, and the file choosers of
// ProcessCommand filter on the same values, so a new type must reach both.
constexpr OSType kOpenedCompanyGroupType = FourCC("SOC3");
constexpr OSType kOpenedPersonalGroupType = FourCC("USR3");
constexpr OSType kOpenedCompteType = FourCC("CPT3");

// The calculator's kinds of commands 1031 and 1032: "Placement simple" and "Emprunt".
constexpr std::uint8_t kNewPlacementKind = 0;
constexpr std::uint8_t kNewEmpruntKind = 3;

// A new calculation record of the kind, in the calculator without "Annuler".
void OpenNewPlacementEmprunt(std::uint8_t kind) {
    // The record lives only for this call, so its inputs are lost when the dialog returns, unlike
    // mCalculation, which command 1026 hands over again each time.
    PlacementEmprunt record;
    record.type = kind;
    GetEditorServices().EditPlacementEmpruntDialog(record, false);
}

// The lengths of these two arrays are passed by hand to ChooseFileOfTypesToOpen (2 and 1); a type
// added here needs its count changed there.
constexpr OSType kGroupTypes[] = {kOpenedCompanyGroupType, kOpenedPersonalGroupType};
constexpr OSType kCompteTypes[] = {kOpenedCompteType};

// A message of ours naming a file.
void TellAboutFile(const char* text, const CPFileSpec& file) {
    // The message is a local copy in which ^1 is replaced in place by the file's name, so a text
    // given to this function must hold ^1 to name the file.
    CPPString message = MacRomanText(text);
    ReplaceParam(message.GetPtr(), 1, GetFileSpecName(file, true).GetPtr());
    ShowWarningAlert(message.GetPtr());
}

bool IsRecentGroupCommand(std::int32_t value) {
    return value >= command::kFirstRecentGroup && value <= command::kLastRecentGroup;
}

// The folder of the group file, or the user's documents.
bool StartFolderOf(QLRContainerGroup* group, CPFileSpec& folder) {
    // A null group, or a group file whose parent folder cannot be found, falls through to the
    // documents folder. When that is missing too the answer is false, and the callers give the
    // chooser no start folder.
    if (group != nullptr) {
        CPFileSpec file;
        group->GetGroupDocument()->GetFileSpec(file);
        if (GetParentFolderSpec(file, folder))
            return true;
    }
    return PathToFileSpec(platform::StandardFolderPath(platform::StandardFolder::Documents), folder) &&
           FolderSpecExists(folder);
}

// The program's name, version and licence, where it keeps its settings and its data, and where a
// person starts; all the help the "Aide" menu has.
std::string AboutText() {
    // Stays empty when the folder is not found; the text then shows the label with nothing after
    // it.
    std::string data;
    if (CPFileSpec own; GetApplicationSupportFolderSpec(own, false))
        data = FileSpecToPath(own);
    return "Quillora\n\nVersion " + platform::ApplicationVersionText() +
           "\n\nComptes bancaires, budgets, factures et d\u00E9clarations de TVA pour les m\u00E9nages, les "
           "ind\u00E9pendants, les artistes-auteurs et les petites entreprises.\n\nLicence\u00A0: aucune licence "
           "n'accompagne cette version.\n\nR\u00E9glages\u00A0: " +
           platform::PreferenceStore().FilePath() + "\nDonn\u00E9es et groupes d'exemple\u00A0: " + data +
           "\n\nPour commencer\u00A0: la page \u00AB\u00A0Accueil\u00A0\u00BB de la barre lat\u00E9rale. Laissez la "
           "souris sur un titre de colonne pour lire son aide.";
}

void ShowAboutBox() {
    platform::GetPromptService().ShowAlert(platform::AlertStyle::Informational, AboutText(), {"OK"});
}

}  // namespace

// ---- QLRContainer -------------------------------------------------------------------------------

void QLRContainer::MakeMenuBar() {
    // The wrapper is made once; a later call only refills the two menus. The recent groups are no
    // part of the definitions, so FillRecentGroupsMenu has to run after this.
    if (mMenuBar == nullptr)
        mMenuBar = std::make_unique<CPMenuBar>();
    mMenuBar->ReloadMenuFromDefinition(kFileMenu, kFileDefinition);
    mMenuBar->ReloadMenuFromDefinition(kEditMenu, kEditDefinition);
}

// Rebuilds the tail of the menu: strips from the end whatever an earlier call added, then appends
// a separator and one item for each recent group. It can therefore be called after every change of
// the list without doubling items.
void QLRContainer::FillRecentGroupsMenu() {
    if (mMenuBar == nullptr)
        return;
    std::int32_t ref = 0;
    if (!mMenuBar->GetMenuRef(kFileMenu, ref))
        return;
    // What was put there before: the recent groups at the end, and the separator before them.
    for (std::int16_t last = static_cast<std::int16_t>(mMenuBar->CountMenuItems(ref)); last > 0; --last) {
        // Set to 0 for each item, so a line for which no command is given counts as having none.
        std::int32_t item = 0;
        Str255 title;
        mMenuBar->GetMenuItemCommand(ref, last, &item, nullptr, nullptr);
        // A separator is a line with no command and an empty title, the same form as the one added
        // below.
        const bool separator = item == 0 && mMenuBar->GetMenuItemName(ref, last, title) && title[0] == 0;
        // The first ordinary item ends the stripping. With a menu ending in Quit, separator, 9401,
        // 9402, the loop removes 9402, 9401 and the separator, then stops at Quit.
        if (!IsRecentGroupCommand(item) && !separator)
            break;
        // Working from the last item down keeps the numbers of the items still to be looked at
        // unchanged.
        mMenuBar->RemoveMenuItem(ref, last);
    }
    // The old items are already gone here, so an empty list leaves the menu without a dangling
    // separator.
    if (mGlobalPreferences == nullptr)
        return;
    const std::vector<CPFileSpec> groups = mGlobalPreferences->GetRecentGroups();
    if (groups.empty())
        return;
    mMenuBar->AddMenuItem(ref, CPPString().GetPtr(), 0, 0, 0);
    const std::vector<CPPString> titles = RecentGroupTitles(groups);
    // The command carries the position in the list: the third group gets 9403, and ProcessCommand
    // subtracts 9401 to find index 2. The menu must thus be refilled whenever the list changes, or
    // an item would open another group.
    for (std::size_t i = 0; i < groups.size(); ++i)
        mMenuBar->AddMenuItem(ref, titles[i].GetPtr(), command::kFirstRecentGroup + static_cast<std::int32_t>(i), 0, 0);
}

// This level neither checks the file nor uses the flag; QLR6Container puts the checks and messages
// in front.
bool QLRContainer::OpenGroupForUser(const CPFileSpec& file, bool) {
    return OpenGroup(file, false);
}

bool QLRContainer::OpenDocumentFile(const CPFileSpec& file) {
    return OpenGroupForUser(file, false);
}

void QLRContainer::MainWindowGoing(QLRMainWindow*) {}

bool QLRContainer::RunUserOpening(const std::function<bool()>& opening) {
    // This test must come before the guard is built: a refused nested request would otherwise
    // clear the flag of the one still running.
    if (mUserOpening)
        return false;
    // The destructor clears the flag on every way out, including an exception thrown by the
    // opening; a flag left set would block all later openings.
    struct Running {
        bool& flag;
        explicit Running(bool& running) : flag(running) { flag = true; }
        ~Running() { flag = false; }
    } running(mUserOpening);
    return opening();
}

// ---- QLRCocoaContainer --------------------------------------------------------------------------

QLRCocoaContainer::~QLRCocoaContainer() {
    // Deleting the last window can call MainWindowGoing, which would start Quit in the middle of
    // destruction if this were still set.
    mQuitsWithLastWindow = false;
    CloseMainWindows();
}

QLRMainWindow* QLRCocoaContainer::NewMainWindow() {
    auto* window = new QLRMainWindow(this, this, GetGlobalPreferences());
    // The container owns the window through this list: CloseMainWindows deletes what it finds
    // there, while a window that goes by itself is only taken out by MainWindowGoing.
    mMainWindows.push_back(window);
    // Home is the fallback for a window that has not selected an item by itself during
    // construction.
    if (window->GetCurrentItem() == nullptr)
        window->SelectItem(qlr_item::kHome, true, true);
    if (CPWindow* frame = window->GetWindow())
        frame->Show();
    return window;
}

QLRMainWindow* QLRCocoaContainer::GetMainWindow(std::int32_t index) const {
    if (index < 1 || index > CountMainWindows())
        return nullptr;
    return mMainWindows[static_cast<std::size_t>(index - 1)];
}

void QLRCocoaContainer::MainWindowGoing(QLRMainWindow* window) {
    std::erase(mMainWindows, window);
    // While Quit is closing the windows mQuitting is already set, so the last of them does not
    // start a second Quit.
    if (mMainWindows.empty() && mQuitsWithLastWindow && !mQuitting)
        Quit();
}

void QLRCocoaContainer::CloseMainWindows() {
    // The list is read anew at each turn instead of iterated, because deleting a window can come
    // back through MainWindowGoing and change it.
    while (!mMainWindows.empty()) {
        QLRMainWindow* window = mMainWindows.back();
        // Taken out before the delete, so the list never holds a window that is being destroyed.
        mMainWindows.pop_back();
        delete window;
    }
}

void QLRCocoaContainer::ShowDisplay(std::int16_t display) {
    // Loops over a copy, so that a window opened or closed during the refresh does not invalidate
    // the iteration.
    for (QLRMainWindow* window : std::vector<QLRMainWindow*>(mMainWindows)) {
        window->RefreshDocuments();
        window->SelectItem(display, true, true);
    }
}

// The flag comes first because closing the windows calls back into the container, and the windows
// go before the documents they show. CloseGroup does nothing without a group, so the accounts are
// closed separately as well. Nobody is asked here; that is done in ProcessCommand.
void QLRCocoaContainer::Quit() {
    mQuitting = true;
    CloseMainWindows();
    CloseGroup();
    CloseAllComptes();
    platform::QuitApplication();
}

// The return value says whether the command is known at this level, and enabled whether it can be
// used now; other commands go down to the parent class.
bool QLRCocoaContainer::ValidateCommand(std::int32_t value, bool& enabled, bool& marked) {
    if (value == kNewMainWindowCommand || value == command::kQuit || value == command::kAbout) {
        enabled = true;
        return true;
    }
    return QLRMacContainer::ValidateCommand(value, enabled, marked);
}

bool QLRCocoaContainer::ProcessCommand(std::int32_t value) {
    if (value == kNewMainWindowCommand) {
        NewMainWindow();
        return true;
    }
    // Every window is asked before any is closed, so a refusal by the second leaves the first open
    // too. The command still counts as handled.
    if (value == command::kQuit) {
        // A display keeping what the person has not kept yet keeps the program too.
        for (QLRMainWindow* window : std::vector<QLRMainWindow*>(mMainWindows))
            if (!window->MayLeaveShownDisplay())
                return true;
        Quit();
        return true;
    }
    if (value == command::kAbout) {
        ShowAboutBox();
        return true;
    }
    return QLRMacContainer::ProcessCommand(value);
}

// ---- QLR6Container: the "Fichier" menu's documents ----------------------------------------------

bool QLR6Container::ValidateCommand(std::int32_t value, bool& enabled, bool& marked) {
    switch (value) {
    case kNewCompteCommand:
    case command::kOpenCompte:
    case command::kCalculator:
    case command::kNewPlacement:
    case command::kNewEmprunt:
        enabled = GetUserPreferences() != nullptr;
        return true;
    case command::kNewGroup:
    case command::kOpenGroup:
        enabled = true;
        return true;
    case command::kImport:
        // With a group open the import is the windows' own.
        if (GetUserPreferences() != nullptr)
            break;
        enabled = true;
        return true;
    case command::kCloseComptes:
        enabled = CountOpenComptes() > 0;
        return true;
    default:
        break;
    }
    if (IsRecentGroupCommand(value)) {
        const QLRGlobalPreferences* preferences = GetGlobalPreferences();
        // With three recent groups 9403 is enabled (2 < 3) and 9404 is not. Before Init there are
        // no preferences: the command is known but disabled.
        enabled = preferences != nullptr &&
                  static_cast<std::size_t>(value - command::kFirstRecentGroup) < preferences->GetRecentGroups().size();
        return true;
    }
    return QLRCocoaContainer::ValidateCommand(value, enabled, marked);
}

// True means the command was handled, not that something opened: a cancelled chooser, a failed
// opening or a request ignored by RunUserOpening also gives true.
bool QLR6Container::ProcessCommand(std::int32_t value) {
    switch (value) {
    case kNewCompteCommand:
        // The cast is needed because the container keeps the group as a QLRContainerGroup; with no
        // group, or one of another class, the assistant does not run.
        RunUserOpening([this] {
            if (auto* group = dynamic_cast<QLRUserPreferences*>(GetUserPreferences()))
                GetWindowServices().OpenNewCompteAssistant(group);
            return true;
        });
        return true;
    case command::kOpenCompte:
        RunUserOpening([this] {
            CPFileSpec folder;
            CPFileSpec file;
            const bool hasFolder = StartFolderOf(GetUserPreferences(), folder);
            QLRContainerCompte* compte = nullptr;
            // A cancelled chooser gives false and the && then skips OpenCompte, so an unset file
            // is never opened.
            return ChooseFileOfTypesToOpen(CPPString().GetPtr(), hasFolder ? &folder : nullptr, kCompteTypes, 1,
                                           file) &&
                   OpenCompte(file, compte, true);
        });
        return true;
    case command::kNewGroup:
        RunUserOpening([this] {
            RunNewGroupAssistant(this);
            return true;
        });
        return true;
    case command::kImport:
        if (GetUserPreferences() != nullptr)
            break;
        RunUserOpening([this] {
            RunImportGroupAssistant(this);
            return true;
        });
        return true;
    case command::kOpenGroup:
        // Calls OpenGroupAsked, not OpenGroupForUser: the latter would enter RunUserOpening again,
        // find the flag set and answer false without opening anything.
        RunUserOpening([this] {
            CPFileSpec folder;
            CPFileSpec file;
            // The null group makes the chooser start in the documents folder even while a group is
            // open.
            const bool hasFolder = StartFolderOf(nullptr, folder);
            return ChooseFileOfTypesToOpen(CPPString().GetPtr(), hasFolder ? &folder : nullptr, kGroupTypes, 2,
                                           file) &&
                   OpenGroupAsked(file, false);
        });
        return true;
    case command::kCloseComptes:
        CloseAllComptes();
        return true;
    case command::kCalculator:
        GetEditorServices().EditPlacementEmpruntDialog(mCalculation, false);
        return true;
    case command::kNewPlacement:
        OpenNewPlacementEmprunt(kNewPlacementKind);
        return true;
    case command::kNewEmprunt:
        OpenNewPlacementEmprunt(kNewEmpruntKind);
        return true;
    default:
        break;
    }
    if (IsRecentGroupCommand(value)) {
        const QLRGlobalPreferences* preferences = GetGlobalPreferences();
        // A copy of its own: the file passed on below is a reference into it, and must stay valid
        // while the opening changes or shortens the stored list.
        const std::vector<CPFileSpec> groups =
            preferences != nullptr ? preferences->GetRecentGroups() : std::vector<CPFileSpec>{};
        const auto index = static_cast<std::size_t>(value - command::kFirstRecentGroup);
        // No request is under way at this point, so OpenGroupForUser, which sets the guard itself,
        // is the right entry. An index past the list, such as 9405 with three groups, does
        // nothing.
        if (index < groups.size())
            OpenGroupForUser(groups[index], true);
        return true;
    }
    return QLRCocoaContainer::ProcessCommand(value);
}

bool QLR6Container::OpenGroupForUser(const CPFileSpec& file, bool fromRecentGroups) {
    return RunUserOpening([&] { return OpenGroupAsked(file, fromRecentGroups); });
}

// Expects the caller to hold the RunUserOpening guard. The checks on existence and type come
// before OpenGroup, which closes the current group, so a refused file leaves that group open.
bool QLR6Container::OpenGroupAsked(const CPFileSpec& file, bool fromRecentGroups) {
    if (!FileSpecIsFile(file)) {
        if (fromRecentGroups) {
            TellAboutFile("Le groupe de comptes « ^1 » est introuvable\u00A0: il est retiré des groupes récents.",
                          file);
            if (QLRGlobalPreferences* preferences = GetGlobalPreferences())
                preferences->RemoveRecentGroup(file);
            FillRecentGroupsMenu();
        } else {
            TellAboutFile("Le fichier « ^1 » est introuvable\u00A0!", file);
        }
        return false;
    }
    const OSType type = GetGroupFileType(file);
    if (type != kOpenedCompanyGroupType && type != kOpenedPersonalGroupType) {
        ShowWarningAlertRes(kOpenDocumentErrors, kCannotOpenGroup);
        return false;
    }
    const bool opened = OpenGroup(file, false);
    // Refilled whether or not the group opened, so that the items match the stored list again.
    FillRecentGroupsMenu();
    return opened;
}

bool QLR6Container::OpenDocumentFile(const CPFileSpec& file) {
    return RunUserOpening([&] {
        if (!FileSpecIsFile(file)) {
            TellAboutFile("Le fichier « ^1 » est introuvable\u00A0!", file);
            return false;
        }
        // Any group type enters here, even one that OpenGroupAsked refuses; the user then gets its
        // alert from list 351 instead of the message below.
        if (GetGroupFileType(file) != 0)
            return OpenGroupAsked(file, false);
        if (GetFileSpecType(file) == kOpenedCompteType) {
            QLRContainerCompte* compte = nullptr;
            return OpenCompte(file, compte, true);
        }
        TellAboutFile("Le fichier « ^1 » n'est ni un groupe de comptes ni un compte\u00A0!", file);
        return false;
    });
}

// ---- QLRCocoaApplication ------------------------------------------------------------------------

QLRCocoaApplication::QLRCocoaApplication() {
    // Comes before the search below, so that the folder can already be found on a first start.
    CopySampleGroupsOnFirstStart();
    // Where a person finds them: beside the desktop's places in every file chooser.
    CPFileSpec samples;
    platform::SetChooserPlaces(FindSampleGroupsFolder(samples) ? std::vector<std::string>{FileSpecToPath(samples)}
                                                               : std::vector<std::string>{});
}

// The order matters: FillRecentGroupsMenu returns early without the menu bar and adds nothing
// without the preferences made by Init. The welcome sound and the first window use those
// preferences too.
void QLRCocoaApplication::Start() {
    MakeMenuBar();
    Init();
    FillRecentGroupsMenu();
    PlayWelcomeSound();
    CheckForUpdate();
    MakeFirstMainWindow();
}

void QLRCocoaApplication::PlayWelcomeSound() {
    QLRGlobalPreferences* preferences = GetGlobalPreferences();
    bool wanted = false;
    // Silent unless the setting can be read and is true; without preferences, before Init, nothing
    // is played either.
    if (preferences == nullptr || !preferences->GetBoolean(MacRomanText("QLRWelcomeSound").GetPtr(), false, wanted) ||
        !wanted)
        return;
    CPFileSpec sound;
    if (FindApplicationDataItem("Sons/Bienvenue.wav", sound))
        PlaySound(sound);
}

void QLRCocoaApplication::PlaySound(const CPFileSpec& sound) {
    platform::PlaySoundFile(FileSpecToPath(sound));
}

void QLRCocoaApplication::CheckForUpdate() {
    if (mUpdateChecked)
        return;
    // Set before the check runs, so a check that fails or leads back here is not started again.
    mUpdateChecked = true;
    GetUpdateCheck().CheckForUpdate();
}

void QLRCocoaApplication::MakeFirstMainWindow() {
    // A window already made during the start is kept as the first one, and no second is added.
    if (CountMainWindows() == 0)
        NewMainWindow();
}
