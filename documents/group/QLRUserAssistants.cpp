/*
 * Runs three step-by-step dialogs: creating a group of accounts, importing one from a file, and
 * making the first settings of an open group. Each form turns a step number into a panel in
 * CreatePanel and orders the steps in GetNextStep and GetPreviousStep, where kNoStep stands for
 * the end. The creation and import panels write the user's answers into one shared
 * QLRGroupAssistantChoices, which the form's End reads to call the group maker. The settings
 * panels work directly on the group they were given.
 */
#include "documents/group/QLRUserAssistants.h"

#include "documents/account/QLRAssistantSteps.h"
#include "documents/group/QLRUserPreferences.h"

#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/graphics/GraphicFunctions.h"
#include "model/context/QLRWindowServices.h"
#include "model/descriptors/GroupDescriptors.h"
#include "model/records/BusinessPreferenceRecords.h"

#include <vector>

namespace {

// The group assistants' texts.
constexpr std::int16_t kGroupTexts = 423;
constexpr std::int16_t kImportTexts = 424;
constexpr std::int16_t kPrefsPageActivite = 23;
constexpr std::int16_t kTauxTVADataKind = 15;
// The container's "Nouveau compte".
constexpr std::int32_t kNewCompteCommand = 2;
constexpr OSType kGroupFileType = FourCC("SOC3");
// Handed to the file chooser; the name's extension is checked separately, once a file is chosen.
constexpr OSType kImportFileTypes[] = {FourCC("TEXT"), FourCC("XMDF")};

CPPString GroupRes(std::int16_t list, std::int16_t index) {
    return CPPString::FromStringList(list, index);
}

// Takes Mac Roman bytes written as hex escapes. A literal is split after an escape when the next
// letter is also a hex digit, as in "cr\x8E" "er": unsplit, the escape would swallow the "e".
CPPString GroupText(const char* macRoman) {
    return CPPString::FromCString(macRoman);
}

// A button not made yet, still null, counts as off.
bool IsRadioOn(CPControl* control) {
    return control != nullptr && control->GetValue() != 0;
}

// ---- The folder step, shared by the creation and the import ----------------------------------

// Where a folder step reads and writes its choices.
struct FolderChoice {
    // These refer to the shared choices, so what the panel writes is what the form's End reads.
    // They must outlive the panel.
    CPPString& documentsFolderName;
    CPPString& folderName;
    CPFileSpec& folder;
    // Null: the Documents button is selected whenever the step opens.
    std::int32_t* inDocuments;
};

// Offers a named folder inside Documents or a place picked in a save dialog. Both end up in
// mChoice.folder, but at different times: the picked place is stored as soon as its button is
// clicked, the Documents folder only on "Suite", after its checks.
class GroupFolderPanel : public QLRAssistantStepPanel {
public:
    GroupFolderPanel(CPAssistantForm* assistant, FolderChoice choice)
        : QLRAssistantStepPanel(assistant), mChoice(choice) {
        SetHeading(GroupRes(kGroupTexts, 22));
        AddText(GroupRes(kGroupTexts, 23), 2);
        AddText(GroupText("Veuillez indiquer \x88 quel endroit et sous quel nom cr\x8E" "er le dossier des comptes :"),
                2, 12);
        CPPString inDocuments = GroupText("Dans le dossier ^1 de Documents");
        // Gives for example "Dans le dossier Comptes professionnels de Documents".
        ReplaceParam(inDocuments, 1, mChoice.documentsFolderName);
        const bool documents = mChoice.inDocuments == nullptr || *mChoice.inDocuments != 0;
        mInDocuments = new CPAssistantFormRadioBtn(this, 8, 20, 400, 10, 8, 20, inDocuments, 1, documents ? 1 : 0);
        new CPAssistantFormStaticText(this, 8, 40, 120, 10, 6, 20, GroupText("Nom du dossier"));
        mName = new CPAssistantFormEditText(this, 14, 5, 230, 19, 0, 22, mChoice.folderName, true);
        mElsewhere = new CPAssistantFormRadioBtn(this, 8, 20, 400, 10, 10, 20, GroupText("\xCB un autre endroit\xC9"),
                                                 1, documents ? 0 : 1);
        AddText(GroupText("Attention : notez bien l'endroit o\x9D vous avez choisi de cr\x8E" "er vos comptes."), 2,
                12);
        // Comes last because it reads mName and mElsewhere, which must exist by then.
        UpdateNext();
    }

protected:
    bool Act(CPFormViewItem* item, bool next) override {
        // The save dialog opens on the click itself. Cancelling it selects Documents again, so the
        // buttons are recorded only after this.
        if (item == mElsewhere && IsRadioOn(mElsewhere))
            ChooseElsewhere();
        if (mChoice.inDocuments != nullptr)
            *mChoice.inDocuments = IsRadioOn(mInDocuments) ? 1 : 0;
        if (!next)
            return true;
        Str255 typed;
        mName->GetText(typed, 255);
        mChoice.folderName = CPPString::FromPString(typed);
        // With the other place selected, the folder is already stored and nothing is left to
        // check. Otherwise a refused Documents folder returns false and the user stays on the
        // step.
        return !IsRadioOn(mInDocuments) || TakeDocumentsFolder(typed);
    }

    void UpdateNext() override {
        Str255 name;
        mName->GetText(name, 255);
        // Only the Documents choice needs a typed name; the other place gets its name in the save
        // dialog.
        SetButtonState(assistant_form::kNextButton, IsRadioOn(mElsewhere) || name[0] != 0 ? 1 : 0);
    }

private:
    void SelectDocuments() {
        mInDocuments->SetValue(1);
        mElsewhere->SetValue(0);
    }

    void ChooseElsewhere() {
        CPFileSpec chosen;
        bool replace = false;
        if (ChooseSaveFile(GroupRes(kGroupTexts, 27), GroupRes(kGroupTexts, 28), nullptr, kGroupFileType, chosen,
                           replace, 0))
            mChoice.folder = chosen;
        else
            SelectDocuments();
    }

    // The folder named in Documents' sub-folder, which is made when missing; false keeps the user
    // on the step. The typed name stays one item of that folder.
    bool TakeDocumentsFolder(ConstStringPtr typed) {
        CPFileSpec documents;
        CPFileSpec parent;
        CPFileSpec folder;
        // Each call needs the result of the one before: Documents, then the sub-folder in it, then
        // the typed name under that. The first to fail ends the chain and leads to the warning.
        if (!GetDocumentsFolderSpec(documents) ||
            !CreateFolderInFolder(documents, mChoice.documentsFolderName, parent) ||
            !MakeSpecFromOutsideName(parent, typed, folder)) {
            CPPString warning = GroupText("Le dossier ^1 ne peut pas \x90tre cr\x8E\x8E.");
            ReplaceParam(warning, 1, typed);
            ShowWarningAlert(warning);
            return false;
        }
        // A plain file of that name stands in the way as much as a folder does. On refusal
        // mChoice.folder keeps its former value.
        if (FolderSpecExists(folder) || FileSpecIsFile(folder)) {
            CPPString warning = GroupText("Un dossier portant le nom ^1 existe d\x8Ej\x88 !");
            ReplaceParam(warning, 1, typed);
            ShowWarningAlert(warning);
            return false;
        }
        mChoice.folder = folder;
        return true;
    }

    FolderChoice mChoice;
    CPAssistantFormRadioBtn* mInDocuments = nullptr;
    CPAssistantFormEditText* mName = nullptr;
    CPAssistantFormRadioBtn* mElsewhere = nullptr;
};

// ---- The new group of accounts ----------------------------------------------------------------

class NewComptesWelcomePanel : public QLRAssistantStepPanel {
public:
    // Preselects the button for the kind in the shared choices, 0 for mPro and 1 for mPerso, so
    // coming back to this step shows the earlier answer.
    explicit NewComptesWelcomePanel(CPAssistantForm* assistant) : QLRAssistantStepPanel(assistant) {
        QLRGroupAssistantChoices& choices = GetGroupAssistantChoices();
        SetHeading(GroupRes(kGroupTexts, 10));
        AddText(GroupRes(kGroupTexts, 11), 2);
        AddText(GroupRes(kGroupTexts, 12), 1, 12);
        AddText(GroupRes(kGroupTexts, 13), 2);
        AddText(GroupRes(kGroupTexts, 14), 1, 12);
        mPro = new CPAssistantFormRadioBtn(this, 8, 20, 300, 10, 6, 20, GroupRes(kGroupTexts, 15), 1,
                                           choices.groupKind == 0 ? 1 : 0);
        mPerso = new CPAssistantFormRadioBtn(this, 8, 20, 300, 10, 4, 20, GroupRes(kGroupTexts, 16), 1,
                                             choices.groupKind == 1 ? 1 : 0);
        AddText(GroupRes(kGroupTexts, 18), 1, 16);
    }

protected:
    bool Act(CPFormViewItem*, bool next) override {
        // Stored only on "Suite". MakeNewComptesFolderPanel reads it to choose the folder names of
        // the next step.
        if (next)
            GetGroupAssistantChoices().groupKind = IsRadioOn(mPerso) ? 1 : 0;
        return true;
    }

private:
    CPAssistantFormRadioBtn* mPro = nullptr;
    CPAssistantFormRadioBtn* mPerso = nullptr;
};

// Derives both names from the kind picked in step 1: kind 1 gives "Mes comptes" inside "Comptes
// personnels". They are set before the panel is made, as its constructor shows them, and set anew
// each time the step opens, so a name typed earlier gives way to the proposal.
GroupFolderPanel* MakeNewComptesFolderPanel(CPAssistantForm* assistant) {
    QLRGroupAssistantChoices& choices = GetGroupAssistantChoices();
    if (choices.groupKind == 1) {
        choices.documentsFolderName = GroupText("Comptes personnels");
        choices.newFolderName = GroupText("Mes comptes");
    } else {
        choices.documentsFolderName = GroupText("Comptes professionnels");
        choices.newFolderName = GroupRes(kGroupTexts, 28);
    }
    return new GroupFolderPanel(
        assistant, {choices.documentsFolderName, choices.newFolderName, choices.newGroupFolder, nullptr});
}

// ---- The import of accounts -------------------------------------------------------------------

class ImportWelcomePanel : public QLRAssistantStepPanel {
public:
    // A kind other than 1 or 2 leaves both buttons off, and "Suite" then waits for a choice.
    explicit ImportWelcomePanel(CPAssistantForm* assistant) : QLRAssistantStepPanel(assistant) {
        const std::int32_t kind = GetGroupAssistantChoices().importKind;
        SetHeading(GroupRes(kImportTexts, 2));
        AddText(GroupRes(kImportTexts, 3), 3);
        AddText(GroupRes(kImportTexts, 4), 1, 12);
        mQif = new CPAssistantFormRadioBtn(this, 8, 20, 400, 10, 6, 20, GroupRes(kImportTexts, 5), 1,
                                           kind == 1 ? 1 : 0);
        mXmd = new CPAssistantFormRadioBtn(this, 8, 20, 400, 10, 4, 20, GroupRes(kImportTexts, 6), 1,
                                           kind == 2 ? 1 : 0);
        AddText(GroupRes(kImportTexts, 7), 1, 16);
        UpdateNext();
    }

protected:
    bool Act(CPFormViewItem*, bool next) override {
        // GetNextStep reads this kind to pick the file step, and End to pick the way of importing.
        // With neither button on, the former kind stays.
        if (next && (IsRadioOn(mQif) || IsRadioOn(mXmd)))
            GetGroupAssistantChoices().importKind = IsRadioOn(mXmd) ? 2 : 1;
        return true;
    }

    void UpdateNext() override {
        SetButtonState(assistant_form::kNextButton, IsRadioOn(mQif) || IsRadioOn(mXmd) ? 1 : 0);
    }

private:
    CPAssistantFormRadioBtn* mQif = nullptr;
    CPAssistantFormRadioBtn* mXmd = nullptr;
};

// The QIF or transfer-file step: "Suite" asks for the file, which must end in the extension.
class ImportFilePanel : public QLRAssistantStepPanel {
public:
    // `firstText` is the first of three texts in a row: the heading, used again as the chooser's
    // prompt, then the explanation, then the warning for a wrong extension. The QIF step passes 8
    // and so uses 8, 9 and 10; the transfer step passes 11 and uses 11 to 13.
    ImportFilePanel(CPAssistantForm* assistant, std::int16_t firstText, const char* extension)
        : QLRAssistantStepPanel(assistant), mFirstText(firstText), mExtension(extension) {
        SetHeading(GroupRes(kImportTexts, firstText));
        AddText(GroupRes(kImportTexts, static_cast<std::int16_t>(firstText + 1)), 3);
    }

protected:
    bool Act(CPFormViewItem*, bool next) override {
        if (!next)
            return true;
        CPFileSpec chosen;
        // Cancelling the chooser keeps the user on the step, with no warning.
        if (!ChooseFileToOpen(GroupRes(kImportTexts, mFirstText), nullptr, kImportFileTypes,
                              static_cast<std::int16_t>(std::size(kImportFileTypes)), chosen))
            return false;
        // The extension is tested before the file is stored, so a refused file leaves the earlier
        // choice in place.
        if (!FileSpecNameEndsWith(chosen, GroupText(mExtension), false)) {
            ShowWarningAlertRes(kImportTexts, static_cast<std::int16_t>(mFirstText + 2));
            return false;
        }
        GetGroupAssistantChoices().importFile = chosen;
        return true;
    }

private:
    std::int16_t mFirstText;
    // The pointer alone is kept, so the text must outlive the panel; the import form passes string
    // literals.
    const char* mExtension;
};

// Proposes the standard name only when none is stored, so a name typed before going back is found
// again. The form's constructor empties it, which makes each import start from the proposal. The
// Documents button is remembered too, through the pointer passed here.
GroupFolderPanel* MakeImportFolderPanel(CPAssistantForm* assistant) {
    QLRGroupAssistantChoices& choices = GetGroupAssistantChoices();
    choices.documentsFolderName = GroupText("Comptes professionnels");
    if (choices.importFolderName.Length() == 0)
        choices.importFolderName = GroupRes(kGroupTexts, 28);
    return new GroupFolderPanel(assistant, {choices.documentsFolderName, choices.importFolderName,
                                            choices.importFolder, &choices.importInDocuments});
}

// ---- The first settings of the open group -----------------------------------------------------

class SettingsWelcomePanel : public QLRAssistantStepPanel {
public:
    explicit SettingsWelcomePanel(CPAssistantForm* assistant) : QLRAssistantStepPanel(assistant) {
        SetHeading(GroupRes(kGroupTexts, 32));
        AddText(GroupRes(kGroupTexts, 33), 3);
    }
};

bool HasActivite(QLRUserPreferences* group) {
    // Zeroed first, so that no field is undefined whatever the call fills in.
    QLRUserAuteurActivitePrefs prefs{};
    group->GetAuteurActivitePrefs(prefs);
    return prefs.DeclaresActivity();
}

// Holds the user here until the group declares an activity. It is read from the group again on
// each "Suite", so the preferences dialog has nothing to hand back to this panel.
class SettingsPrefsPanel : public QLRAssistantStepPanel {
public:
    explicit SettingsPrefsPanel(QLRNewGroupAssistantForm* form) : QLRAssistantStepPanel(form), mForm(form) {
        SetHeading(GroupRes(kGroupTexts, 35));
        AddText(GroupRes(kGroupTexts, 36), 3);
        mPrefs = new CPAssistantFormButton(this, 7, 0, 160, 10, 16, 22, GroupRes(kGroupTexts, 34));
    }

protected:
    bool Act(CPFormViewItem* item, bool next) override {
        QLRUserPreferences* group = mForm->GetGroup();
        if (item == mPrefs && group != nullptr) {
            // The page is set before the dialog opens, so that it is already in place at that
            // moment.
            group->SetPreferencesPage(kPrefsPageActivite);
            GetWindowServices().OpenGroupPrefsDialog(group, 0);
        }
        // Without a group there is nothing to check, and the step can be left.
        if (next && group != nullptr && !HasActivite(group)) {
            ShowWarningAlert(GroupText("Vous devez imp\x8E" "rativement d\x8E" "finir une activit\x8E dans l'onglet "
                                       "Activit\x8E des pr\x8E" "f\x8E" "rences du groupe."));
            return false;
        }
        return true;
    }

private:
    QLRNewGroupAssistantForm* mForm;
    CPAssistantFormButton* mPrefs = nullptr;
};

// The text files of the application's VAT-rate lists, in the container's order.
void ListTauxTVAFiles(QLRUserPreferences* group, CPArray_T<CPFileSpec>& files) {
    // Without a group or its application `files` is left as it is, and the panel shows an empty
    // list.
    QLRContainerServices* container = group != nullptr ? group->GetApplication() : nullptr;
    if (container == nullptr)
        return;
    CPArray_T<CPFileSpec> found;
    container->GetDataFiles(kTauxTVADataKind, found);
    // These arrays count from 1, so the last item is at GetCount() itself.
    for (std::uint32_t i = 1; i <= found.GetCount(); ++i) {
        CPFileSpec file;
        found.GetItem(i, file);
        // Filtered here and not in the panel, so that the panel's file array and its visible list
        // get the same entries.
        if (FileSpecIsFile(file) && IsVisibleFileSpec(file) &&
            FileSpecNameEndsWith(file, GroupText(".txt"), false))
            files.AddItem(file);
    }
}

// Imports the VAT-rate files selected in a list. mFiles and mList are filled together, one line
// for each file in the same order; a selected line finds its file by that order alone, so neither
// may be sorted or filtered by itself.
class SettingsTauxTVAPanel : public QLRAssistantStepPanel {
public:
    explicit SettingsTauxTVAPanel(QLRNewGroupAssistantForm* form) : QLRAssistantStepPanel(form), mForm(form) {
        SetHeading(GroupRes(kGroupTexts, 51));
        AddText(GroupRes(kGroupTexts, 52), 3);
        mList = new CPAssistantFormList(this, 2, 0, 0, 10, 8, 150, GroupText("Taux de TVA"));
        mList->SetSelectionMode(2);
        ListTauxTVAFiles(form->GetGroup(), mFiles);
        for (std::uint32_t i = 1; i <= mFiles.GetCount(); ++i) {
            CPFileSpec file;
            mFiles.GetItem(i, file);
            mList->AddText(GetFileSpecName(file, false), false);
        }
        mImport = new CPAssistantFormButton(this, 2, 0, 0, 10, 10, 22, GroupRes(kGroupTexts, 53));
        // Must follow the making of both the list and the button: UpdateNext uses them without a
        // null test.
        UpdateNext();
    }

protected:
    bool Act(CPFormViewItem* item, bool) override {
        // Importing is optional: the step can be left with nothing imported.
        if (item == mImport)
            ImportSelected();
        return true;
    }

    // The button needs a selection; "Suite" stays as the step table says.
    void UpdateNext() override { mImport->SetEnabled(mList->HasSelection()); }

private:
    void ImportSelected() {
        QLRUserPreferences* group = mForm->GetGroup();
        CPResourceSet* set = group != nullptr ? group->GetTauxTVASet() : nullptr;
        // A missing group or rate set ends the import before the cursor is changed, so there is
        // nothing to restore.
        if (set == nullptr)
            return;
        QLRTauxTVADataStructure descriptor(set);
        PushCursorKind(2);
        // The pushed cursor must be popped exactly once, whether the imports finish or throw. The
        // exception then goes on to the caller, and the closing message is not shown.
        try {
            for (std::uint32_t i = 1; i <= mFiles.GetCount(); ++i) {
                CPFileSpec file;
                mFiles.GetItem(i, file);
                if (mList->IsLineSelected(static_cast<std::int32_t>(i - 1)))
                    ImportTabTextFile(file, *set, descriptor);
            }
        } catch (...) {
            PopCursor();
            throw;
        }
        // Popped before the alert, so the message does not appear under the import's cursor.
        PopCursor();
        ShowInfoAlertRes(kGroupTexts, 54);
    }

    QLRNewGroupAssistantForm* mForm;
    CPArray_T<CPFileSpec> mFiles;
    CPAssistantFormList* mList = nullptr;
    CPAssistantFormButton* mImport = nullptr;
};

}  // namespace

// ---- The shared choices -----------------------------------------------------------------------

QLRGroupAssistantChoices::QLRGroupAssistantChoices()
    : documentsFolderName(GroupText("Comptes professionnels")), newFolderName(GroupRes(kGroupTexts, 28)) {}

QLRGroupAssistantChoices& GetGroupAssistantChoices() {
    // A local static is built at the first call, not at program start, so its constructor reads
    // the string lists only when an assistant needs them. It lives until the program ends, which
    // keeps the panels' references to it valid.
    static QLRGroupAssistantChoices choices;
    return choices;
}

// ---- QLRUserNewComptesAssistantForm -----------------------------------------------------------

QLRUserNewComptesAssistantForm::QLRUserNewComptesAssistantForm(QLRGroupMaker* maker)
    : CPAssistantForm(nullptr, GroupRes(kGroupTexts, 1)), mMaker(maker) {
    // The names go back to their defaults before Run, as the panels read them. The kind is left
    // from the last run, and the welcome panel preselects it.
    QLRGroupAssistantChoices& choices = GetGroupAssistantChoices();
    choices.documentsFolderName = GroupText("Comptes professionnels");
    choices.newFolderName = GroupRes(kGroupTexts, 28);
    Run(true);
}

CPAssistantFormPanel* QLRUserNewComptesAssistantForm::CreatePanel(std::uint16_t step) {
    switch (step) {
    case 1:
        return new NewComptesWelcomePanel(this);
    case 2:
        return MakeNewComptesFolderPanel(this);
    default:
        return nullptr;
    }
}

bool QLRUserNewComptesAssistantForm::GetNextStep(std::uint16_t& step) {
    // Steps other than 1 and 2 have no successor, and `step` is then left as it was. Step 2 is the
    // last and leads to kNoStep.
    if (step != 1 && step != 2)
        return false;
    step = step == 1 ? 2 : assistant_form::kNoStep;
    return true;
}

bool QLRUserNewComptesAssistantForm::GetPreviousStep(std::uint16_t& step) {
    if (step != 2)
        return false;
    step = 1;
    return true;
}

void QLRUserNewComptesAssistantForm::End(bool success) {
    // Taken before the base class ends the form: from then on no member is read, as the form may
    // be gone. The choices can still be used because they live outside it. Keep this order when
    // adding to End.
    QLRGroupMaker* maker = mMaker;
    CPAssistantForm::End(success);
    const QLRGroupAssistantChoices& choices = GetGroupAssistantChoices();
    if (success && maker != nullptr)
        maker->NewGroupInFolder(choices.newGroupFolder, choices.groupKind);
}

// ---- QLRUserImportComptesAssistantForm --------------------------------------------------------

QLRUserImportComptesAssistantForm::QLRUserImportComptesAssistantForm(QLRGroupMaker* maker)
    : CPAssistantForm(nullptr, GroupRes(kGroupTexts, 1)), mMaker(maker) {
    // An empty name makes the folder step propose the standard one. The import kind, the file and
    // the Documents button keep their values from the last run.
    GetGroupAssistantChoices().importFolderName = CPPString();
    Run(true);
}

CPAssistantFormPanel* QLRUserImportComptesAssistantForm::CreatePanel(std::uint16_t step) {
    switch (step) {
    case 1:
        return new ImportWelcomePanel(this);
    case 2:
        return new ImportFilePanel(this, 8, ".qif");
    case 3:
        return new ImportFilePanel(this, 11, ".xmd");
    case 4:
        return MakeImportFolderPanel(this);
    default:
        return nullptr;
    }
}

bool QLRUserImportComptesAssistantForm::GetNextStep(std::uint16_t& step) {
    switch (step) {
    case 1:
        // Steps 2 and 3 are alternatives, one for each format, and both lead to step 4. Kind 2
        // goes 1, 3, 4; any other kind goes 1, 2, 4.
        step = GetGroupAssistantChoices().importKind == 2 ? 3 : 2;
        return true;
    case 2:
    case 3:
        step = 4;
        return true;
    case 4:
        step = assistant_form::kNoStep;
        return true;
    default:
        return false;
    }
}

bool QLRUserImportComptesAssistantForm::GetPreviousStep(std::uint16_t& step) {
    switch (step) {
    case 2:
    case 3:
        step = 1;
        return true;
    case 4:
    case assistant_form::kNoStep:
        // From step 4 the way back depends on the kind, so that the user returns to the file step
        // actually seen: kind 2 goes back 4, 3, 1. From kNoStep, past the last step, it is step 4
        // again.
        step = step == 4 ? (GetGroupAssistantChoices().importKind == 2 ? 3 : 2) : 4;
        return true;
    default:
        return false;
    }
}

void QLRUserImportComptesAssistantForm::End(bool success) {
    // Saved before the base End for the same reason as in the creation form.
    QLRGroupMaker* maker = mMaker;
    CPAssistantForm::End(success);
    const QLRGroupAssistantChoices& choices = GetGroupAssistantChoices();
    if (!success || maker == nullptr)
        return;
    if (choices.importKind == 2) {
        maker->NewGroupFromXmd(choices.importFolder, choices.importFile);
        return;
    }
    // For QIF the chosen file only points to its folder, and that folder is what gets imported; a
    // transfer file is passed by itself. If the parent folder cannot be found, no group is made.
    CPFileSpec qifFolder;
    if (GetParentFolderSpec(choices.importFile, qifFolder))
        maker->NewGroupFromQifFolder(qifFolder, choices.importFolder);
}

// ---- QLRNewGroupAssistantForm -----------------------------------------------------------------

QLRNewGroupAssistantForm::QLRNewGroupAssistantForm(QLRUserPreferences* group)
    : CPAssistantForm(nullptr, GroupRes(kGroupTexts, 31)), mGroup(group) {
    Run(true);
}

CPAssistantFormPanel* QLRNewGroupAssistantForm::CreatePanel(std::uint16_t step) {
    switch (step) {
    case 1:
        return new SettingsWelcomePanel(this);
    case 2:
        return new SettingsPrefsPanel(this);
    case 4:
        return new SettingsTauxTVAPanel(this);
    default:
        return nullptr;
    }
}

// Step 3 has no panel: the preferences lead to the VAT rates.
bool QLRNewGroupAssistantForm::GetNextStep(std::uint16_t& step) {
    switch (step) {
    case 1:
        step = 2;
        return true;
    case 2:
        step = 4;
        return true;
    case 4:
        step = assistant_form::kNoStep;
        return true;
    default:
        return false;
    }
}

bool QLRNewGroupAssistantForm::GetPreviousStep(std::uint16_t& step) {
    switch (step) {
    case 2:
        step = 1;
        return true;
    // Skips step 3 as GetNextStep does; the two must stay mirrored, or going back would ask for a
    // step with no panel.
    case 4:
        step = 2;
        return true;
    default:
        return false;
    }
}

void QLRNewGroupAssistantForm::End(bool success) {
    QLRUserPreferences* group = mGroup;
    CPAssistantForm::End(success);
    // `success` is not tested here, so the question also comes when the assistant was left early.
    // It is put only for a group that has no account yet.
    if (group == nullptr || group->CountComptes() != 0)
        return;
    if (!AskYesNo(GroupText("Souhaitez-vous cr\x8E" "er un premier compte maintenant ?")))
        return;
    // The application is known here by its services interface, while commands go through its
    // command-handler side, hence the cast at run time. If it has no such side, the answer "yes"
    // does nothing.
    if (auto* container = dynamic_cast<CPCommandHandler*>(group->GetApplication()))
        container->ProcessCommand(kNewCompteCommand);
}

void RunNewGroupAssistant(QLRGroupMaker* maker) {
    // The pointer is not kept: the constructor itself starts the dialog through Run, and the work
    // that follows is done in the form's End. The two functions below rely on the same.
    new QLRUserNewComptesAssistantForm(maker);
}

void RunImportGroupAssistant(QLRGroupMaker* maker) {
    new QLRUserImportComptesAssistantForm(maker);
}

// A null group is accepted: the panels and End test for it before using it.
void RunGroupSettingsAssistant(QLRUserPreferences* group) {
    new QLRNewGroupAssistantForm(group);
}
