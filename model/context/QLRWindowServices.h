#pragma once
// The windows and assistants the application container and the documents open for their
// commands. They come with the framework's dialogs and assistants and the modules that own them;
// until then each does nothing. Tests install services of their own.

#include "framework/foundation/text/CPTypes.h"
#include "platform/memory/Handles.h"

#include <cstdint>

class QLRCompte;
class QLRUserPreferences;
struct QLRExportComptableInfos;
struct QLRSelectionMask;

// What an account's detail window lists.
namespace qlr_detail_kind {
// The operations a stored selection (in the account's storage encoding) keeps, under a title.
constexpr std::int16_t kSelection = 1;
// The operations of one statement, named by its number.
constexpr std::int16_t kReleve = 2;
}  // namespace qlr_detail_kind

// The group-level detail windows, each by the filter that makes its list.
enum class QLRGroupDetailKind : std::int16_t {
    kEncoursClients,
    kEncoursFournisseurs,
    kCompteClient,
    kCompteFournisseur,
    kCompteCourant,
    kAffaire,
    kAffectation,
    kEncoursRecettes,
    kEncoursDepenses,
    kEncoursEpargne,
    kCategorie,
    // The operations of a selection: the global detail, and the search.
    kDetail,
    kFind,
};

// What a group detail window is opened on.
struct QLRGroupDetailRequest {
    QLRGroupDetailKind kind = QLRGroupDetailKind::kDetail;
    // The option of the accounts the filter takes (0: none).
    std::int16_t option = 0;
    // The record chosen (0: none).
    std::int16_t id = 0;
    // Whether the option key was held when the command started.
    bool optionKey = false;
    // The running-balance column shown.
    bool showBalance = false;
    // The selection built from the mask (not owned), the mask and its name, for kDetail and kFind.
    Handle selection = nullptr;
    const QLRSelectionMask* mask = nullptr;
    ConstStringPtr name = nullptr;
};

class QLRWindowServices {
public:
    virtual ~QLRWindowServices() = default;

    // The new-account assistant on the open group: it creates, types and shows the account itself.
    virtual void OpenNewCompteAssistant(QLRUserPreferences* group);
    // The account's set-up, history and currency-conversion assistants.
    virtual void RunCompteSetupAssistant(QLRCompte* compte);
    virtual void RunCompteHistoriqueAssistant(QLRCompte* compte);
    virtual void RunCompteConvertDeviseAssistant(QLRCompte* compte);
    // The account's preferences dialog on that tab (0: the first), with what the dialog is asked
    // to show there (0: nothing in particular).
    virtual void OpenComptePrefsDialog(QLRCompte* compte, std::int16_t tab, std::int16_t argument);
    // An account-level detail window: `selection` (not owned; null for a statement) and `text`
    // (the title, or the statement number) as the kind says.
    virtual void ShowCompteDetail(QLRCompte* compte, std::int16_t kind, Handle selection, ConstStringPtr text);

    // The group's commands: the new-group assistant on the open group, its preferences dialog on
    // a page, the currency-conversion assistant, the currency updater, the accounting-export
    // assistant with the settings read, and a group detail window.
    virtual void RunGroupAssistant(QLRUserPreferences* group);
    virtual void OpenGroupPrefsDialog(QLRUserPreferences* group, std::int16_t page);
    virtual void RunGroupConvertDeviseAssistant(QLRUserPreferences* group);
    virtual void RunDevisesUpdater(QLRUserPreferences* group);
    virtual void RunExportComptableAssistant(QLRUserPreferences* group, const QLRExportComptableInfos& infos);
    // The accounting-export assistant of one account (its operation list's command).
    virtual void RunCompteExportComptableAssistant(QLRCompte* compte);
    virtual void ShowGroupDetail(QLRUserPreferences* group, const QLRGroupDetailRequest& request);
};

// The services in use: the installed ones, else those that open nothing.
QLRWindowServices& GetWindowServices();
// Null puts the ones that open nothing back.
void SetWindowServices(QLRWindowServices* services);
