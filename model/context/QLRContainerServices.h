#pragma once
// What the documents ask of the application container, and how the container sees them. The
// container (the application shell) implements the services; the group and account documents
// implement their sides.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPTypes.h"
#include "model/context/QLRSmallNoteHandler.h"

#include <cstdint>

class CPBroadcaster;
class CPText;
class QLRCompte;
class QLRUserPreferences;
class QLRUserServices;

// 'CONT' messages, and what their parameter points to.
namespace qlr_cont_message {
constexpr OSType kKind = FourCC("CONT");
// The group document itself (QLRContainerGroup::GetGroupDocument), so that a listener's
// static_cast<QLRUserPreferences*>(parameter) is the group.
constexpr std::int32_t kGroupOpened = 1;
constexpr std::int32_t kGroupClosing = 2;   // still whole
constexpr std::int32_t kGroupClosed = 3;    // null: the group is gone
// The account document itself (QLRContainerCompte::GetCompteDocument), so that a listener's
// static_cast<QLRCompte*>(parameter) is the account.
constexpr std::int32_t kCompteOpened = 6;
constexpr std::int32_t kCompteClosed = 7;   // still whole
constexpr std::int32_t kShowCompte = 8;
}  // namespace qlr_cont_message

// An open account as the container keeps it; the account document implements it. An account
// that closes calls CloseCompteNotify while it is still whole, so that its notes are found.
class QLRContainerCompte {
public:
    virtual ~QLRContainerCompte() = default;
    // Whether the account's file is this one.
    virtual bool IsFile(const CPFileSpec& file) const = 0;
    // The account document this part belongs to: what the 'CONT' messages carry, and the
    // container's way to the account's windows.
    virtual QLRCompte* GetCompteDocument() = 0;
};

// The open group as the container keeps it; the group document implements it and calls
// UserPreferencesDeleted from its destructor, while it is still whole.
class QLRContainerGroup {
public:
    virtual ~QLRContainerGroup() = default;
    // What the data model reads of the group: it becomes the process-wide current group.
    virtual QLRUserServices* GetUserServices() = 0;
    // The group document this part belongs to: what the 'CONT' messages carry.
    virtual QLRUserPreferences* GetGroupDocument() = 0;
};

// The container's services to the documents.
class QLRContainerServices {
public:
    virtual ~QLRContainerServices() = default;

    // The container's broadcasts ('CONT'), for the documents that listen to them.
    virtual CPBroadcaster& GetContainerBroadcaster() = 0;
    // Once the application has begun to quit: the documents then spare their recomputations.
    virtual bool IsQuitting() const { return false; }
    // The group opened for the user: kept by the application as the last group.
    virtual void SetLastGroup(const CPFileSpec& file) = 0;
    // The group going: the container forgets it and its notes.
    virtual void UserPreferencesDeleted(QLRContainerGroup* group) = 0;
    // The application's folder of data files of a kind (templates, default lists).
    virtual bool GetDataFolder(std::int16_t kind, CPFileSpec& folder) = 0;
    // The data file of a kind by its name: the user's own when there is one, else the installed one.
    virtual bool GetDataFile(std::int16_t kind, ConstStringPtr name, CPFileSpec& file) = 0;
    // Every data file of a kind, each name once, the user's own winning over an installed one.
    virtual void GetDataFiles(std::int16_t kind, CPArray_T<CPFileSpec>& files) = 0;
    // A template of the kind chosen by the user, starting in the kind's data folder; false when
    // there is no folder or the user cancels.
    virtual bool ChooseModeleFile(std::int16_t kind, CPFileSpec& file) = 0;
    // The target becomes the source, in one step.
    virtual bool ReplaceFile(const CPFileSpec& target, const CPFileSpec& source) = 0;
    // With its side file; true when no file is left there (a folder there stays: false).
    virtual bool DeleteFileIfExists(const CPFileSpec& file) = 0;

    // An account that opened ('CONT' 6), one that closes ('CONT' 7; an account not registered
    // changes nothing), and one to show in the windows ('CONT' 8).
    virtual void RegisterCompte(QLRContainerCompte* compte) = 0;
    virtual void CloseCompteNotify(QLRContainerCompte* compte) = 0;
    virtual void ShowCompteInWindows(QLRContainerCompte* compte) = 0;
    // The open accounts, in the order they were registered; 1-based. This base keeps none.
    virtual std::int32_t CountOpenComptes() const;
    virtual QLRContainerCompte* GetOpenCompte(std::int32_t index) const;
    // The open account on that file; null when there is none.
    virtual QLRContainerCompte* FindOpenCompte(const CPFileSpec& file) const;
    // Opens an account file as an account, shown when asked; an account already open is given.
    // The user is told what fails, and the out account is null after any failure.
    virtual bool OpenCompte(const CPFileSpec& file, QLRContainerCompte*& compte, bool show);
    // A new account file at the place; the out account is left as it was on failure.
    virtual bool NewCompte(CPFileSpec file, QLRContainerCompte*& compte, std::uint32_t option);
    // The note window of (holder, kind, key, subkey): brought to the front or opened; false when
    // it cannot be opened. Closing one hands nothing back (its records are going).
    virtual bool OpenSmallNote(QLRSmallNoteHandler* handler, OSType kind, std::uint32_t key, std::uint32_t subkey,
                               std::int16_t noteID, ConstStringPtr title, const CPText& text,
                               const QLRSmallNoteInfos& window);
    virtual void CloseSmallNote(QLRSmallNoteHandler* handler, OSType kind, std::uint32_t key, std::uint32_t subkey);

    // Copies the file as folder/name; false on any failure. This base copies nothing.
    virtual bool CopyFileToFolder(const CPFileSpec& file, const CPFileSpec& folder, ConstStringPtr name);
    // Closes every open account. Failures come out as exceptions.
    virtual void CloseAllComptes();
    // Opens the group file for the user, the open group closed and deleted first: a group that
    // calls it touches nothing of itself afterwards. This base opens nothing.
    virtual bool OpenGroup(const CPFileSpec& file, bool create);
    // Shows one of the main window's displays; nothing until the main windows exist.
    virtual void ShowDisplay(std::int16_t display);
};

// The folder name of a template kind, the same in the application's data and in a group's
// templates: 1 "Devises", 2 "Catégories", 3 "Familles", 5 "Modes", 6 "Opérations automatiques",
// 7 "Opérations prédéfinies", 8 "Remises", 9 "Comptes", 12 "Courriers", 13 "Documents",
// 14 "RIBs", 15 "Taux de TVA", 16 "Tiers", 17 "Articles", 18 "Devis", 19 "Bons de livraison",
// 20 "Factures", 21 "Relances", 22 "Emails de règlement", 23 "Emails d'envoi de documents",
// 24 "Emails tiers". False (and an empty name) for any other.
bool GetModelesKindFolderName(std::int16_t kind, StringPtr name);
