#pragma once
// The group's step-by-step assistants: a new group of accounts in a new folder, a new group from
// QIF files or a transfer file, and the first settings of the open group (its preferences and
// VAT rates). Each runs itself modally when made and deletes itself when it ends; what the user
// chose is carried out once it has gone.

#include "framework/dialogs/CPAssistantForm.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"

#include <cstdint>

class QLRUserPreferences;

// What the two creation assistants chose, kept for the whole run so that an assistant opened
// again shows the last choices.
struct QLRGroupAssistantChoices {
    QLRGroupAssistantChoices();

    // 0 professional, 1 personal.
    std::int16_t groupKind = 0;
    CPPString documentsFolderName;
    CPPString newFolderName;
    CPFileSpec newGroupFolder;
    // 1 QIF, 2 transfer file.
    std::int32_t importKind = 1;
    std::int32_t importInDocuments = 1;
    CPPString importFolderName;
    CPFileSpec importFile;
    CPFileSpec importFolder;
};

// The run's choices.
QLRGroupAssistantChoices& GetGroupAssistantChoices();

// The container's side of the creation assistants: it makes and opens the new group and tells the
// user what fails.
class QLRGroupMaker {
public:
    virtual ~QLRGroupMaker() = default;
    // A new group in a new folder at the place, with the default lists of a personal group
    // (kind 1) or of a professional one (0).
    virtual bool NewGroupInFolder(const CPFileSpec& folder, std::int16_t kind) = 0;
    virtual bool NewGroupFromXmd(const CPFileSpec& folder, const CPFileSpec& transferFile) = 0;
    virtual bool NewGroupFromQifFolder(const CPFileSpec& qifFolder, const CPFileSpec& groupFolder) = 0;
};

class QLRUserNewComptesAssistantForm : public CPAssistantForm {
public:
    explicit QLRUserNewComptesAssistantForm(QLRGroupMaker* maker);

    CPAssistantFormPanel* CreatePanel(std::uint16_t step) override;
    bool GetNextStep(std::uint16_t& step) override;
    bool GetPreviousStep(std::uint16_t& step) override;
    // On success the container makes the group, once the assistant has gone.
    void End(bool success) override;

private:
    QLRGroupMaker* mMaker;
};

class QLRUserImportComptesAssistantForm : public CPAssistantForm {
public:
    explicit QLRUserImportComptesAssistantForm(QLRGroupMaker* maker);

    CPAssistantFormPanel* CreatePanel(std::uint16_t step) override;
    bool GetNextStep(std::uint16_t& step) override;
    bool GetPreviousStep(std::uint16_t& step) override;
    void End(bool success) override;

private:
    QLRGroupMaker* mMaker;
};

class QLRNewGroupAssistantForm : public CPAssistantForm {
public:
    explicit QLRNewGroupAssistantForm(QLRUserPreferences* group);

    CPAssistantFormPanel* CreatePanel(std::uint16_t step) override;
    // 1 -> 2 -> 4 (the VAT rates) -> end; back 4 -> 2 -> 1.
    bool GetNextStep(std::uint16_t& step) override;
    bool GetPreviousStep(std::uint16_t& step) override;
    // With or without success: a group without accounts is offered its first one.
    void End(bool success) override;

    QLRUserPreferences* GetGroup() const { return mGroup; }

private:
    QLRUserPreferences* mGroup;
};

// The assistants as the container and the group start them; each deletes itself.
void RunNewGroupAssistant(QLRGroupMaker* maker);
void RunImportGroupAssistant(QLRGroupMaker* maker);
void RunGroupSettingsAssistant(QLRUserPreferences* group);
