#pragma once
// The account's step-by-step assistants: the new account (its kind, then where and under which
// name to make its file), the set-up of an account (its preferences and its initial balance), the
// change of its history date and its conversion into another of the group's currencies. Each one
// runs itself modally when made and deletes itself when it ends, so callers keep no pointer; what
// the user decided is carried out once the assistant has gone.

#include "framework/dialogs/CPAssistantForm.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "model/context/QLRWindowServices.h"

#include <cstdint>

class QLRCompte;
class QLRContainerServices;
class QLRUserPreferences;

// The kinds of account the new-account assistant offers.
namespace qlr_new_compte_kind {
constexpr std::int16_t kCheque = 1;
constexpr std::int16_t kEpargne = 2;
constexpr std::int16_t kCaisse = 3;
constexpr std::int16_t kTitres = 4;
}  // namespace qlr_new_compte_kind

// The account file at `file` made and opened by the container, typed by the kind (1 cheque,
// 2 savings, 3 cash, 4 securities, which is also flagged as such), added to the group when asked
// and handed to the set-up assistant. False, with `compte` null, for a kind outside 1 to 4 or
// when the container made no account (it has told the user why). A failure to add the file to
// the group leaves the account made and open.
bool CreateNewCompte(QLRContainerServices* container, QLRUserPreferences* group, std::int16_t kind,
                     const CPFileSpec& file, bool addToGroup, QLRCompte*& compte);

class QLRNewCompteAssistantForm : public CPAssistantForm {
public:
    // Runs from the welcome step.
    explicit QLRNewCompteAssistantForm(QLRUserPreferences* group);

    CPAssistantFormPanel* CreatePanel(std::uint16_t step) override;
    bool GetNextStep(std::uint16_t& step) override;
    bool GetPreviousStep(std::uint16_t& step) override;
    // On success the account is made, once the assistant has gone, and shown.
    void End(bool success) override;

    QLRUserPreferences* GetGroup() const { return mGroup; }
    std::int16_t GetKind() const { return mKind; }
    void SetKind(std::int16_t kind) { mKind = kind; }
    const CPFileSpec& GetFile() const { return mFile; }
    void SetFile(const CPFileSpec& file) { mFile = file; }
    bool GetAddToGroup() const { return mAddToGroup; }
    void SetAddToGroup(bool add) { mAddToGroup = add; }
    bool GetInGroupFolder() const { return mInGroupFolder; }
    void SetInGroupFolder(bool inFolder) { mInGroupFolder = inFolder; }

private:
    QLRUserPreferences* mGroup;
    std::int16_t mKind = qlr_new_compte_kind::kCheque;
    CPFileSpec mFile;
    bool mAddToGroup = true;
    bool mInGroupFolder = true;
};

class QLRCompteSetupAssistantForm : public CPAssistantForm {
public:
    explicit QLRCompteSetupAssistantForm(QLRCompte* compte);

    CPAssistantFormPanel* CreatePanel(std::uint16_t step) override;
    bool GetNextStep(std::uint16_t& step) override;
    bool GetPreviousStep(std::uint16_t& step) override;

    QLRCompte* GetCompte() const { return mCompte; }

private:
    QLRCompte* mCompte;
};

class QLRCompteHistoriqueAssistantForm : public CPAssistantForm {
public:
    // Starts from the account's present history date.
    explicit QLRCompteHistoriqueAssistantForm(QLRCompte* compte);

    CPAssistantFormPanel* CreatePanel(std::uint16_t step) override;
    bool GetNextStep(std::uint16_t& step) override;
    bool GetPreviousStep(std::uint16_t& step) override;
    // On success the account is rewritten with the chosen date (0: none).
    void End(bool success) override;

    QLRCompte* GetCompte() const { return mCompte; }
    CPDate GetDate() const { return mDate; }
    void SetDate(CPDate date) { mDate = date; }

private:
    QLRCompte* mCompte;
    CPDate mDate;
};

class QLRCompteConvertDeviseAssistantForm : public CPAssistantForm {
public:
    explicit QLRCompteConvertDeviseAssistantForm(QLRCompte* compte);

    CPAssistantFormPanel* CreatePanel(std::uint16_t step) override;
    bool GetNextStep(std::uint16_t& step) override;
    // On success the converted copy is written, opened, and put in the account's place in the
    // group when asked.
    void End(bool success) override;

    QLRCompte* GetCompte() const { return mCompte; }
    void SetDevise(OSType code) { mDevise = code; }
    void SetUseConverted(bool use) { mUseConverted = use; }

private:
    QLRCompte* mCompte;
    OSType mDevise = 0;
    bool mUseConverted = false;
    bool mReopen = true;
};

// The assistants as made by the functions the documents and the container call. The assistant
// runs from the run loop; the form is returned for callers that look at it, and deletes itself.
void OpenNewCompteAssistant(QLRUserPreferences* group);
QLRCompteSetupAssistantForm* RunCompteSetupAssistant(QLRCompte* compte);
void OpenCompteHistoriqueAssistant(QLRCompte* compte);
void OpenCompteConvertDeviseAssistant(QLRCompte* compte);

// The window services that open these assistants and the group's, and the preference dialogs of
// the group and of an account; the detail windows still open nothing.
class QLRCompteAssistantServices : public QLRWindowServices {
public:
    void RunGroupAssistant(QLRUserPreferences* group) override;
    // A page other than 0 is remembered first, then the dialog opens on the remembered page.
    void OpenGroupPrefsDialog(QLRUserPreferences* group, std::int16_t page) override;
    void OpenComptePrefsDialog(QLRCompte* compte, std::int16_t tab, std::int16_t argument) override;
    void OpenNewCompteAssistant(QLRUserPreferences* group) override;
    void RunCompteSetupAssistant(QLRCompte* compte) override;
    void RunCompteHistoriqueAssistant(QLRCompte* compte) override;
    void RunCompteConvertDeviseAssistant(QLRCompte* compte) override;
};
