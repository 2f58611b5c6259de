#pragma once
// The windows and assistants the application container and the documents open for their
// commands. They come with the framework's dialogs and assistants and the modules that own them;
// until then each does nothing. Tests install services of their own.

#include "framework/foundation/text/CPTypes.h"
#include "platform/memory/Handles.h"

#include <cstdint>

class QLRCompte;
class QLRUserPreferences;

// What an account's detail window lists.
namespace qlr_detail_kind {
// The operations a stored selection (in the account's storage encoding) keeps, under a title.
constexpr std::int16_t kSelection = 1;
// The operations of one statement, named by its number.
constexpr std::int16_t kReleve = 2;
}  // namespace qlr_detail_kind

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
};

// The services in use: the installed ones, else those that open nothing.
QLRWindowServices& GetWindowServices();
// Null puts the ones that open nothing back.
void SetWindowServices(QLRWindowServices* services);
