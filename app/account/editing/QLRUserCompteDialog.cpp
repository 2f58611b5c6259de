/*
 * Edits a group's entry for an account: the file it links to and its module flags. The file is
 * settled first, and the dialog opens only if one was found or chosen. The working file and the
 * check boxes hold the changes until OK; the flags, the link and the name are then written in that
 * order.
 */
#include "app/account/editing/QLRUserCompteDialog.h"

#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPDialog.h"
#include "framework/dialogs/CPDialogItem.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "model/records/AccountRecords.h"

#include <array>
#include <memory>

namespace {

constexpr std::int32_t kUserCompteDialogID = 1100;
enum : std::int16_t {
    kUserCompteOk = 1,
    kUserCompteFile = 3,
};
constexpr OSType kUserCompteFileType = FourCC("CPT3");
// "Indiquez où se trouve “^1”".
constexpr std::int16_t kLocatePromptList = 270;
constexpr std::int16_t kLocatePromptEntry = 15;

// Each module flag of the entry and its check box.
struct UserCompteFlag {
    std::int16_t item;
    std::uint8_t UserCompte::*flag;
};
// Creating the boxes and writing them back both walk this table, so a flag's item and field are
// paired in one place.
constexpr std::array<UserCompteFlag, 8> kUserCompteFlags = {{
    {5, &UserCompte::solde},
    {6, &UserCompte::tresor},
    {7, &UserCompte::bilan},
    {8, &UserCompte::filters},
    {9, &UserCompte::titres},
    {10, &UserCompte::budget},
    {11, &UserCompte::echeancier},
    {12, &UserCompte::save},
}};

// Where the dialog opens: kept while the application runs, never stored.
std::uint32_t gUserCompteDialogPosition = 0xFFFFFFFFu;

// The entry's file through its link, the user asked to locate a moved one (the question naming
// the entry, whatever the link's kind); else a file chosen.
bool LocateUserCompteFile(QLRUserPreferences& groupe, ConstStringPtr name, const CPFileSpec& groupFile,
                          std::int16_t alias, CPFileSpec& file) {
    // Link 0 means none yet. A link the group no longer knows is treated the same way.
    if (alias == 0 || !groupe.FileReferenceExists(alias))
        return groupe.ChooseCompteFile(file);
    if (groupe.ResolveFileReference(alias, false, name, &kUserCompteFileType, 1, &groupFile, file,
                                    CPReferenceReach::BaseFolder))
        return true;
    CPPString prompt = CPPString::FromStringList(kLocatePromptList, kLocatePromptEntry);
    // The entry's name takes the place of ^1 in the question.
    ReplaceParam(prompt, 1, name);
    return ChooseFileToOpen(prompt, nullptr, &kUserCompteFileType, 1, file);
}

}  // namespace

bool EditUserCompteDialog(QLRUserPreferences& groupe, StringPtr name, const CPFileSpec& groupFile,
                          UserCompte& record) {
    // Read once, as the same link decides both how the file is found and how it is saved.
    const auto alias = static_cast<std::int16_t>(record.alias);
    CPFileSpec file;
    if (!LocateUserCompteFile(groupe, name, groupFile, alias, file))
        return false;
    CPDialog dialog(kUserCompteDialogID, nullptr, kUserCompteOk, 2);
    if (dialog.GetController() == nullptr)
        return false;
    // Declared after the dialog, so it is destroyed before it and its pointer stays valid.
    CPStackDialogPos keepPosition(&dialog, &gUserCompteDialogPosition);
    std::array<std::unique_ptr<CPDialogCheckBox>, kUserCompteFlags.size()> boxes;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = std::make_unique<CPDialogCheckBox>(&dialog, kUserCompteFlags[i].item,
                                                      record.*kUserCompteFlags[i].flag != 0);
    dialog.SetTitle(GetFileSpecName(file, true));
    dialog.Show();
    for (;;) {
        const std::int16_t item = dialog.WaitForAction();
        if (item == -1)
            continue;
        if (item == kUserCompteFile) {
            // A separate variable, so a cancelled choice leaves the current file and title alone.
            CPFileSpec chosen;
            if (groupe.ChooseCompteFile(chosen)) {
                file = chosen;
                dialog.SetTitle(GetFileSpecName(file, true));
            }
            continue;
        }
        if (item == kUserCompteOk) {
            if (!dialog.ValidateAllItems())
                continue;
            break;
        }
        // Leaving here drops a newly chosen file too: neither the record nor the link has changed.
        if (dialog.HandleAction(item))
            return false;
    }
    // Flags are stored as exactly 1 or 0, whatever nonzero value ticked the box.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        record.*kUserCompteFlags[i].flag = boxes[i]->GetValue() ? 1 : 0;
    // An existing link is redirected to the file and keeps its number; otherwise a new one is
    // added and its number stored.
    if (alias != 0 && groupe.FileReferenceExists(alias)) {
        groupe.UpdateFileReference(&groupFile, file, alias);
    } else {
        std::int16_t id = 0;
        // The flags stay confirmed even when the link cannot be kept.
        if (!groupe.AddFileReference(&groupFile, file, id))
            return true;
        record.alias = static_cast<std::uint16_t>(id);
    }
    // The entry takes the name of its file. When adding the link fails, this is not reached and
    // the old name stays.
    GetFileSpecName(file, true).CopyTo(name);
    return true;
}
