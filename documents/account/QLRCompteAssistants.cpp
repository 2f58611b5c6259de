/*
 * Runs the step-by-step assistants that create an account, set it up, set its history date and
 * convert its currency. A form makes one panel per step number. The panels of the creation,
 * history and conversion assistants write the answers into their form, and its End copies them,
 * closes the assistant and only then acts on the account. The set-up panels instead change the
 * account at once, as their buttons are pressed. Creation leads into set-up, because
 * CreateNewCompte finishes by starting the set-up assistant. The functions at the end open the
 * assistants and the preferences dialogs for callers elsewhere.
 */
#include "documents/account/QLRCompteAssistants.h"

#include "documents/group/prefs/QLRComptePrefsTabs.h"
#include "documents/group/prefs/QLRUserPrefsTabs.h"

#include "documents/account/QLRAssistantSteps.h"

#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteFileNames.h"
#include "documents/group/QLRUserAssistants.h"
#include "documents/group/QLRUserPreferences.h"

#include "framework/dialogs/CPAssistantFormPanel.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRContainerServices.h"

#include <string>

namespace {

// "Compte Chèque", "Compte épargne", "Caisse", "Compte Titres"
constexpr std::int16_t kCompteNames = 423;
// "Nouveau compte" (the save panel's message)
constexpr std::int16_t kFileMessages = 407;
constexpr std::int16_t kNewCompteMessage = 3;
// "Nouveau compte" (the proposed name)
constexpr std::int16_t kProposedNames = 359;
constexpr std::int16_t kNewCompteName = 27;
// The history and conversion assistants' texts.
constexpr std::int16_t kHistoryTexts = 433;
// The new-account and set-up assistants' texts.
constexpr std::int16_t kSetupTexts = 435;
constexpr std::int16_t kFinishedTexts = 436;
// "Montant incorrect !"
constexpr std::int16_t kBadAmount = 11;

constexpr OSType kCompteFileType = FourCC("CPT3");
// Both set-up steps that open the preferences choose this tab first; only the typed-balance button
// also names a field.
constexpr std::int16_t kPrefsReportTab = 2;
constexpr std::int16_t kPrefsReportField = 3;

// The account's type by the kind of account asked for.
constexpr std::uint8_t kTypeCheque = 1;
constexpr std::uint8_t kTypeEpargne = 2;
constexpr std::uint8_t kTypePlacement = 3;
constexpr std::uint8_t kTypeCaisse = 5;

CPPString Res(std::int16_t list, std::int16_t index) {
    return CPPString::FromStringList(list, index);
}

// Takes Mac Roman bytes, which is why accented letters in the literals below are written as hex
// escapes.
CPPString Text(const char* macRoman) {
    return CPPString::FromCString(macRoman);
}

// "Étape ^1 sur ^2 : ..." with the step and the count.
CPPString StepTitle(std::int16_t list, std::int16_t index, int step, int count) {
    CPPString title = Res(list, index);
    ReplaceParam(title, 1, Text(std::to_string(step).c_str()));
    ReplaceParam(title, 2, Text(std::to_string(count).c_str()));
    return title;
}

// A missing control reads as off, so callers need no null test of their own.
bool IsOn(CPControl* control) {
    return control != nullptr && control->GetValue() != 0;
}

using StepPanel = QLRAssistantStepPanel;

// Steps 1 to `last` in order, then the end with success.
bool StepAfter(std::uint16_t& step, std::uint16_t last) {
    // With `last` 3, step 1 becomes 2, 2 becomes 3, and 3 becomes kNoStep, each with true. Step 0
    // or 4 gives false and leaves `step` as it was.
    if (step < 1 || step > last)
        return false;
    step = step == last ? assistant_form::kNoStep : static_cast<std::uint16_t>(step + 1);
    return true;
}

// Back from steps 2 to `last`.
bool StepBefore(std::uint16_t& step, std::uint16_t last) {
    // Step 1 has nothing before it, so it is refused and left unchanged. With `last` 3, step 3
    // becomes 2 and step 2 becomes 1.
    if (step < 2 || step > last)
        return false;
    --step;
    return true;
}

// The new account's file is only a name until its place is chosen.
void SetNameOfFile(CPFileSpec& file, ConstStringPtr name) {
    // The path is a Pascal string, so a zero first byte means it is empty. When it is empty, or
    // when the rename fails, the bare name replaces the whole path, any folder included; otherwise
    // the folder stays and only the name changes.
    if (file.path[0] == 0 || !SetFileSpecName(file, name))
        CopyPString(file.path, name, 255);
}

}  // namespace

// ---- Creating an account ----------------------------------------------------------------------

bool CreateNewCompte(QLRContainerServices* container, QLRUserPreferences* group, std::int16_t kind,
                     const CPFileSpec& file, bool addToGroup, QLRCompte*& compte) {
    // Cleared first, so that `compte` is null whenever the result is false.
    compte = nullptr;
    // The test relies on kCheque being the lowest kind and kTitres the highest; a kind added
    // outside these bounds would be refused here.
    if (kind < qlr_new_compte_kind::kCheque || kind > qlr_new_compte_kind::kTitres || container == nullptr)
        return false;
    QLRContainerCompte* made = nullptr;
    if (container->NewCompte(file, made, 0) && made != nullptr)
        compte = made->GetCompteDocument();
    if (compte == nullptr)
        return false;
    // The kind asked for and the type the account keeps are separate numberings, so each kind is
    // translated by name: kCaisse, for example, gives type 5. The kind itself must not be passed
    // to SetType.
    switch (kind) {
    case qlr_new_compte_kind::kCheque:
        compte->SetType(kTypeCheque);
        break;
    case qlr_new_compte_kind::kEpargne:
        compte->SetType(kTypeEpargne);
        break;
    case qlr_new_compte_kind::kCaisse:
        compte->SetType(kTypeCaisse);
        break;
    // Takes kTitres. A new kind placed between the two bounds without its own case would also land
    // here and become a securities account.
    default:
        compte->SetType(kTypePlacement);
        compte->SetTitres(true, true);
        break;
    }
    // A file the group cannot list stays an open account outside the group.
    if (addToGroup && group != nullptr)
        group->AddCompte(file, 0);
    // Started last, when the account already has its type and has been offered to the group.
    compte->RunSetupAssistant();
    return true;
}

// ---- The new-account assistant ----------------------------------------------------------------

namespace {

// Text only: there is no answer to read, so Act is not overridden.
class NewCompteWelcomePanel : public StepPanel {
public:
    explicit NewCompteWelcomePanel(CPAssistantForm* assistant) : StepPanel(assistant) {
        SetHeading(Res(kSetupTexts, 2));
        AddText(Res(kSetupTexts, 3), 3);
    }
};

// The kinds in the order of their radio buttons, with the name each gives the file.
struct KindChoice {
    const char* title;  // Mac Roman
    std::int16_t kind;
    // Index in the kCompteNames list. The file's name comes from there, not from the button's
    // title.
    std::int16_t nameIndex;
};
// The panel pairs its radio buttons with these entries by index and sizes its array from this
// table, so a new entry gets its button without further changes.
constexpr KindChoice kKindChoices[] = {
    {"Compte ch\x8Fque", qlr_new_compte_kind::kCheque, 2},
    {"Compte \x8Epargne", qlr_new_compte_kind::kEpargne, 4},
    {"Compte titres", qlr_new_compte_kind::kTitres, 8},
    {"Caisse", qlr_new_compte_kind::kCaisse, 6},
};

// Stores the kind and, with it, a matching file name. Act does not look at its second argument, so
// the choice is kept whichever way the user leaves the step.
class NewCompteKindPanel : public StepPanel {
public:
    explicit NewCompteKindPanel(QLRNewCompteAssistantForm* form) : StepPanel(form), mForm(form) {
        SetHeading(Res(kSetupTexts, 4));
        AddText(Res(kSetupTexts, 5), 1);
        // The first button stands 10 below the text, the following ones 4 below each other.
        std::int16_t gap = 10;
        for (std::size_t i = 0; i < std::size(kKindChoices); ++i) {
            mRadios[i] = new CPAssistantFormRadioBtn(this, 8, 20, 300, 10, gap, 20, Text(kKindChoices[i].title), 1,
                                                     kKindChoices[i].kind == form->GetKind() ? 1 : 0);
            gap = 4;
        }
    }

protected:
    bool Act(CPFormViewItem*, bool) override {
        // Only the first button found on counts. If none is on, the form keeps its kind and file
        // and the step is still accepted.
        for (std::size_t i = 0; i < std::size(kKindChoices); ++i) {
            if (!IsOn(mRadios[i]))
                continue;
            mForm->SetKind(kKindChoices[i].kind);
            // The name set here is the one proposed in the place step, whose constructor fills its
            // name field from the form's file. Each pass through this step therefore puts the
            // kind's standard name back.
            CPFileSpec file = mForm->GetFile();
            SetNameOfFile(file, Res(kCompteNames, kKindChoices[i].nameIndex));
            mForm->SetFile(file);
            break;
        }
        return true;
    }

private:
    QLRNewCompteAssistantForm* mForm;
    CPAssistantFormRadioBtn* mRadios[std::size(kKindChoices)] = {};
};

// Settles where the account file goes: in the group's folder under the typed name, or wherever the
// save panel says. The form's file is replaced only once a usable place is known.
class NewComptePlacePanel : public StepPanel {
public:
    explicit NewComptePlacePanel(QLRNewCompteAssistantForm* form) : StepPanel(form), mForm(form) {
        SetHeading(Res(kSetupTexts, 10));
        // The literal is split after \x8E because a hex escape takes in every hex digit that
        // follows, and the "e" of "er" is one.
        AddText(Text("Veuillez indiquer \x88 quel endroit et sous quel nom cr\x8E" "er le compte :"), 1);
        mInFolder = new CPAssistantFormRadioBtn(this, 8, 20, 380, 10, 10, 20,
                                                Text("Dans le m\x90me dossier que le groupe de comptes"), 1,
                                                form->GetInGroupFolder() ? 1 : 0);
        new CPAssistantFormStaticText(this, 8, 40, 110, 10, 6, 20, Text("Nom du compte :"));
        mName = new CPAssistantFormEditText(this, 14, 5, 220, 19, 0, 22,
                                            GetFileSpecName(form->GetFile(), false), true);
        mElsewhere = new CPAssistantFormRadioBtn(this, 8, 20, 380, 10, 10, 20, Text("\xCB un autre endroit"), 1,
                                                 form->GetInGroupFolder() ? 0 : 1);
        AddText(Text("Attention : notez bien l'endroit o\x9D vous aurez choisi de cr\x8E" "er le compte."), 2, 10);
        mAddToGroup = new CPAssistantFormCheckBox(this, 8, 0, 380, 10, 8, 20, Res(kSetupTexts, 12),
                                                  form->GetAddToGroup() ? 1 : 0);
        AddText(Res(kSetupTexts, 11), 1, 10);
        // Must come after the controls are made, since UpdateNext uses mName without testing it.
        UpdateNext();
    }

protected:
    bool Act(CPFormViewItem*, bool next) override {
        // Both answers go into the form before TakePlace, which reads the folder choice back from
        // the form and not from the buttons. They stay stored even when the place is then refused.
        mForm->SetAddToGroup(IsOn(mAddToGroup));
        mForm->SetInGroupFolder(IsOn(mInFolder));
        if (next && !TakePlace())
            return false;
        return true;
    }

    void UpdateNext() override {
        // The first byte is the name's length. An empty name blocks Next only for the group's
        // folder; for another place the save panel supplies the name.
        Str255 name;
        mName->GetText(name, 255);
        SetButtonState(assistant_form::kNextButton, IsOn(mElsewhere) || name[0] != 0 ? 1 : 0);
    }

private:
    // The file the account goes into, chosen by the user or named in the group's folder; false
    // keeps the user on this step.
    bool TakePlace() {
        // Here the save panel decides both folder and name, and the name field of this step is not
        // used. Leaving the panel without a file keeps the form's file as it was.
        if (!mForm->GetInGroupFolder()) {
            CPFileSpec chosen;
            bool replace = false;
            if (!ChooseSaveFile(Res(kFileMessages, kNewCompteMessage),
                                WithCptExtension(Res(kProposedNames, kNewCompteName)), nullptr, kCompteFileType,
                                chosen, replace, 0))
                return false;
            // The user may have changed the proposed name in the panel, so the extension is dealt
            // with again before the file is stored.
            EnsureCptExtension(chosen);
            mForm->SetFile(chosen);
            return true;
        }
        CPFileSpec groupFile;
        CPFileSpec folder;
        QLRUserPreferences* group = mForm->GetGroup();
        // groupFile is filled only when there is a group. The test that follows checks the group
        // first, so the unfilled spec is never read.
        if (group != nullptr)
            group->GetFileSpec(groupFile);
        // Without the group's folder there is no place to make the file in.
        if (group == nullptr || !GetParentFolderSpec(groupFile, folder))
            return false;
        Str255 typed;
        mName->GetText(typed, 255);
        const CPPString name = WithCptExtension(typed);
        // Zeroed so that a path still empty after the call shows that no spec could be made.
        CPFileSpec file{};
        // True means that a file of this name is already there. It is not replaced: the user is
        // warned and stays on the step to type another name.
        if (MakeFileSpecInFolder(folder, name, file)) {
            CPPString warning = Text("Un fichier portant le nom ^1 existe d\x8Ej\x88 !");
            ReplaceParam(warning, 1, name);
            ShowWarningAlert(warning);
            return false;
        }
        if (file.path[0] == 0)
            return false;
        mForm->SetFile(file);
        return true;
    }

    QLRNewCompteAssistantForm* mForm;
    CPAssistantFormRadioBtn* mInFolder = nullptr;
    CPAssistantFormEditText* mName = nullptr;
    CPAssistantFormRadioBtn* mElsewhere = nullptr;
    CPAssistantFormCheckBox* mAddToGroup = nullptr;
};

}  // namespace

QLRNewCompteAssistantForm::QLRNewCompteAssistantForm(QLRUserPreferences* group)
    : CPAssistantForm(nullptr, Res(kSetupTexts, 1)), mGroup(group) {
    SetNameOfFile(mFile, Text("Compte ch\x8Fque"));
    // The last panel ends with "Cliquez sur Suite pour créer le nouveau compte".
    mSuiteOnLastStep = true;
    // Called last, when the members that the panels read are set. It belongs in this constructor
    // and not in the base one: CreatePanel and the step methods are virtual, and during the base
    // constructor this class's versions are not yet in force.
    Run(true);
}

// The step numbers here must agree with the limit 3 given to StepAfter and StepBefore below.
// Adding a panel means changing all three methods.
CPAssistantFormPanel* QLRNewCompteAssistantForm::CreatePanel(std::uint16_t step) {
    switch (step) {
    case 1:
        return new NewCompteWelcomePanel(this);
    case 2:
        return new NewCompteKindPanel(this);
    case 3:
        return new NewComptePlacePanel(this);
    default:
        return nullptr;
    }
}

bool QLRNewCompteAssistantForm::GetNextStep(std::uint16_t& step) {
    return StepAfter(step, 3);
}

bool QLRNewCompteAssistantForm::GetPreviousStep(std::uint16_t& step) {
    return StepBefore(step, 3);
}

void QLRNewCompteAssistantForm::End(bool success) {
    // The assistant goes first: only these copies remain.
    const std::int16_t kind = mKind;
    const CPFileSpec file = mFile;
    const bool addToGroup = mAddToGroup;
    QLRUserPreferences* group = mGroup;
    CPAssistantForm::End(success);
    // Nothing has been created up to this point, so a cancelled assistant leaves no account
    // behind.
    if (!success)
        return;
    QLRCompte* compte = nullptr;
    // The container is reached only through the group. Without a group it is null, CreateNewCompte
    // returns false and no account is made.
    QLRContainerServices* container = group != nullptr ? group->GetApplication() : nullptr;
    if (CreateNewCompte(container, group, kind, file, addToGroup, compte))
        compte->Show();
}

// ---- The set-up assistant ---------------------------------------------------------------------

namespace {

// Counts the numbered titles, not the welcome panel, so a title runs one behind the form's step:
// form step 2 is titled 1 of 3, and form step 4 is titled 3 of 3.
constexpr int kSetupSteps = 3;

class SetupWelcomePanel : public StepPanel {
public:
    explicit SetupWelcomePanel(CPAssistantForm* assistant) : StepPanel(assistant) {
        SetHeading(Res(kSetupTexts, 20));
        AddText(Res(kSetupTexts, 21), 3);
    }
};

// Its button works directly on the account; no answer is kept in the form for later.
class SetupPreferencesPanel : public StepPanel {
public:
    SetupPreferencesPanel(CPAssistantForm* assistant, QLRCompte* compte) : StepPanel(assistant), mCompte(compte) {
        SetHeading(StepTitle(kSetupTexts, 22, 1, kSetupSteps));
        AddText(Res(kSetupTexts, 23), 2);
        mPreferences = new CPAssistantFormButton(this, 7, 0, 160, 10, 12, 24, Res(kSetupTexts, 24));
        AddText(Res(kSetupTexts, 25), 2, 12);
    }

protected:
    bool Act(CPFormViewItem* item, bool) override {
        if (item == mPreferences) {
            // The tab is set on the account beforehand because OpenPrefsDialog is given only a
            // field.
            mCompte->SetPrefsTab(kPrefsReportTab);
            mCompte->OpenPrefsDialog(0);
        }
        return true;
    }

private:
    QLRCompte* mCompte;
    CPAssistantFormButton* mPreferences = nullptr;
};

// The initial balances become nothing.
void ClearReport(QLRCompte& compte) {
    MontantSet report;
    report.Set(0.0, 0.0, 0.0);
    compte.SetReport(report);
    ShowInfoAlertRes(kSetupTexts, 44);
}

// The reconciled initial balance that makes the reconciled balance the one the user reads on
// the last statement; the other initial balances stay.
void DefineReportFromReleve(QLRCompte& compte) {
    Str255 typed = {0};
    if (!AskTextRes(kSetupTexts, 43, typed))
        return;
    double balance = 0.0;
    // Text that is not a number ends here with a warning, before the account is touched.
    // Cancelling the question, above, ends without one.
    if (!PStringToDouble(typed, balance)) {
        ShowWarningAlertRes(cp_error_text::kList, kBadAmount);
        return;
    }
    MontantSet report;
    // The present balances are read first because SetReport takes the whole set; starting from an
    // empty one would lose the other initial balances.
    compte.GetReport(report);
    MontantSet soldes;
    compte.GetSoldesCumules(soldes);
    // Only the gap between the statement and the present reconciled balance is added. With a
    // reconciled initial balance of 100, a reconciled balance of 250 and 300 typed, the gap is 50
    // and the initial balance becomes 150.
    report.pointe += balance - soldes.pointe;
    compte.SetReport(report);
}

// Offers three ways to fix the initial balances: clear them, type them in the preferences, or work
// them out from a statement. Each button takes effect at once, so pressing a second one starts
// from what the first left.
class SetupReportPanel : public StepPanel {
public:
    SetupReportPanel(CPAssistantForm* assistant, QLRCompte* compte) : StepPanel(assistant), mCompte(compte) {
        SetHeading(StepTitle(kSetupTexts, 35, 2, kSetupSteps));
        AddText(Res(kSetupTexts, 36), 2);
        mZero = AddLine(40, 37);
        mTyped = AddLine(41, 38);
        mReleve = AddLine(42, 39);
    }

protected:
    bool Act(CPFormViewItem* item, bool) override {
        if (item == mZero) {
            ClearReport(*mCompte);
        } else if (item == mTyped) {
            mCompte->SetPrefsTab(kPrefsReportTab);
            mCompte->OpenPrefsDialog(kPrefsReportField);
        } else if (item == mReleve) {
            DefineReportFromReleve(*mCompte);
        }
        return true;
    }

private:
    // A line of text with its button beneath, on the right.
    CPAssistantFormButton* AddLine(std::int16_t textIndex, std::int16_t buttonIndex) {
        AddText(Res(kSetupTexts, textIndex), 2, 12);
        return new CPAssistantFormButton(this, 9, 0, 130, 10, 2, 24, Res(kSetupTexts, buttonIndex));
    }

    QLRCompte* mCompte;
    CPAssistantFormButton* mZero = nullptr;
    CPAssistantFormButton* mTyped = nullptr;
    CPAssistantFormButton* mReleve = nullptr;
};

class SetupFinishedPanel : public StepPanel {
public:
    explicit SetupFinishedPanel(CPAssistantForm* assistant) : StepPanel(assistant) {
        // The last numbered step, hence the same number for step and count. Its texts come from
        // their own list.
        SetHeading(StepTitle(kFinishedTexts, 1, kSetupSteps, kSetupSteps));
        AddText(Res(kFinishedTexts, 2), 2);
        AddText(Res(kFinishedTexts, 3), 1);
        for (std::int16_t index = 4; index <= 7; ++index)
            AddText(Res(kFinishedTexts, index), 1);
    }
};

}  // namespace

QLRCompteSetupAssistantForm::QLRCompteSetupAssistantForm(QLRCompte* compte)
    : CPAssistantForm(nullptr, Res(kSetupTexts, 19)), mCompte(compte) {
    Run(true);
}

CPAssistantFormPanel* QLRCompteSetupAssistantForm::CreatePanel(std::uint16_t step) {
    // The panels of steps 2 and 3 use the account without testing it, so no panel may be made
    // without one.
    if (mCompte == nullptr)
        return nullptr;
    switch (step) {
    case 1:
        return new SetupWelcomePanel(this);
    case 2:
        return new SetupPreferencesPanel(this, mCompte);
    case 3:
        return new SetupReportPanel(this, mCompte);
    case 4:
        return new SetupFinishedPanel(this);
    default:
        return nullptr;
    }
}

bool QLRCompteSetupAssistantForm::GetNextStep(std::uint16_t& step) {
    return StepAfter(step, 4);
}

bool QLRCompteSetupAssistantForm::GetPreviousStep(std::uint16_t& step) {
    return StepBefore(step, 4);
}

// ---- The history-date assistant ---------------------------------------------------------------

namespace {

class HistoriqueWelcomePanel : public StepPanel {
public:
    explicit HistoriqueWelcomePanel(CPAssistantForm* assistant) : StepPanel(assistant) {
        SetHeading(Res(kHistoryTexts, 2));
        AddText(Res(kHistoryTexts, 3), 2);
        AddText(Res(kHistoryTexts, 4), 3);
        AddText(Res(kHistoryTexts, 5), 3);
    }
};

// A date of 0 stands for "no date", both in the form and in the field. The radio buttons start
// from that: a form date of 0 turns on mNoDate.
class HistoriqueDatePanel : public StepPanel {
public:
    explicit HistoriqueDatePanel(QLRCompteHistoriqueAssistantForm* form) : StepPanel(form), mForm(form) {
        SetHeading(Res(kHistoryTexts, 6));
        AddText(Res(kHistoryTexts, 7), 2);
        const bool hasDate = form->GetDate() != 0;
        mWithDate = new CPAssistantFormRadioBtn(this, 8, 20, 160, 10, 12, 20, Res(kHistoryTexts, 9), 1,
                                                hasDate ? 1 : 0);
        mDate = new CPAssistantFormDateEditText(this, 14, 5, 120, 19, 0, 22, form->GetDate(), 0, 0);
        mNoDate = new CPAssistantFormRadioBtn(this, 8, 20, 360, 10, 12, 20, Res(kHistoryTexts, 8), 1,
                                              hasDate ? 0 : 1);
        UpdateNext();
    }

protected:
    bool Act(CPFormViewItem*, bool next) override {
        // The date reaches the form only on Next. The field may still hold a date when mNoDate is
        // on, so 0 is passed explicitly in that case.
        if (next)
            mForm->SetDate(IsOn(mNoDate) ? 0 : mDate->GetDate());
        return true;
    }

    void UpdateNext() override {
        // Asking for a date while the field reads 0 keeps Next off; let through, that 0 would be
        // taken as the choice of no date.
        SetButtonState(assistant_form::kNextButton, IsOn(mNoDate) || mDate->GetDate() != 0 ? 1 : 0);
    }

private:
    QLRCompteHistoriqueAssistantForm* mForm;
    CPAssistantFormRadioBtn* mWithDate = nullptr;
    CPAssistantFormDateEditText* mDate = nullptr;
    CPAssistantFormRadioBtn* mNoDate = nullptr;
};

}  // namespace

// The form starts from the account's current history date, so the date step opens showing it;
// without an account it starts from 0.
QLRCompteHistoriqueAssistantForm::QLRCompteHistoriqueAssistantForm(QLRCompte* compte)
    : CPAssistantForm(nullptr, Res(kHistoryTexts, 1)),
      mCompte(compte),
      mDate(compte != nullptr ? compte->GetHistoriqueDate() : 0) {
    Run(true);
}

CPAssistantFormPanel* QLRCompteHistoriqueAssistantForm::CreatePanel(std::uint16_t step) {
    if (mCompte == nullptr)
        return nullptr;
    switch (step) {
    case 1:
        return new HistoriqueWelcomePanel(this);
    case 2:
        return new HistoriqueDatePanel(this);
    default:
        return nullptr;
    }
}

bool QLRCompteHistoriqueAssistantForm::GetNextStep(std::uint16_t& step) {
    return StepAfter(step, 2);
}

bool QLRCompteHistoriqueAssistantForm::GetPreviousStep(std::uint16_t& step) {
    return StepBefore(step, 2);
}

void QLRCompteHistoriqueAssistantForm::End(bool success) {
    QLRCompte* compte = mCompte;
    // A date of 0 is a real answer here and is passed on to the account, unlike the currency code
    // 0 in the conversion assistant.
    const CPDate date = mDate;
    CPAssistantForm::End(success);
    // The rewrite may close and replace the account: nothing of it is used afterwards.
    if (success && compte != nullptr)
        compte->SetHistoryDate(date);
}

// ---- The currency-conversion assistant --------------------------------------------------------

namespace {

// The conversion's single step: a currency from the group's list and whether to use the converted
// one. Both reach the form only on Next.
class ConvertDevisePanel : public StepPanel {
public:
    explicit ConvertDevisePanel(QLRCompteConvertDeviseAssistantForm* form) : StepPanel(form), mForm(form) {
        SetHeading(Res(kHistoryTexts, 11));
        AddText(Res(kHistoryTexts, 12), 2);
        mDevises = new CPAssistantFormPopUp(this, 8, 20, 200, 10, 8, 22);
        FillDevises();
        AddText(Res(kHistoryTexts, 14), 2, 12);
        mUseConverted = new CPAssistantFormCheckBox(this, 8, 20, 360, 10, 6, 20, Res(kHistoryTexts, 13), 0);
        AddText(Res(kHistoryTexts, 15), 1, 12);
        UpdateNext();
    }

protected:
    bool Act(CPFormViewItem*, bool next) override {
        if (!next)
            return true;
        QLRUserPreferences* group = Group();
        CPResourceSet* devises = group != nullptr ? group->GetDevisesSet() : nullptr;
        // With no currency selected or no currency set to look it up in, the step is refused and
        // the form keeps its earlier values.
        if (mDevises->GetValue() == 0 || devises == nullptr)
            return false;
        Str255 name;
        // The currency is looked up by name because menu and set positions differ: the account's
        // own currency is left out of the menu. If it is first in the set, menu item 1 is the
        // set's second entry.
        mDevises->GetSelectedText(name);
        mForm->SetDevise(group->GetDeviseCode(devises->GetIDByName(name)));
        mForm->SetUseConverted(IsOn(mUseConverted));
        return true;
    }

    void UpdateNext() override { SetButtonState(assistant_form::kNextButton, mDevises->GetValue() != 0 ? 1 : 0); }

private:
    // The account is taken for granted, as CreatePanel makes no panel without one. The group can
    // be null, and both callers test it.
    QLRUserPreferences* Group() { return mForm->GetCompte()->GetGroupe(); }

    // The group's currencies in their order, but the account's own.
    void FillDevises() {
        QLRUserPreferences* group = Group();
        CPResourceSet* devises = group != nullptr ? group->GetDevisesSet() : nullptr;
        if (devises == nullptr)
            return;
        // The account holds a currency code while the set is searched by ID, so the code is turned
        // into an ID before comparing.
        const std::int16_t own = group->GetDeviseId(mForm->GetCompte()->GetDevise());
        const std::int32_t count = devises->CountResources();
        for (std::int32_t position = 1; position <= count; ++position) {
            if (devises->GetIDAt(position, true) == own)
                continue;
            Str255 name;
            devises->GetNameAt(position, name);
            mDevises->GetMenu()->AppendItem(name, true, false, false);
        }
        // Selecting the first item lets UpdateNext turn Next on straight away. When the account's
        // own currency is the only one, the menu stays empty and there is nothing to select.
        if (mDevises->GetMenu()->CountItems() > 0)
            mDevises->SetValue(1);
    }

    QLRCompteConvertDeviseAssistantForm* mForm;
    CPAssistantFormPopUp* mDevises = nullptr;
    CPAssistantFormCheckBox* mUseConverted = nullptr;
};

}  // namespace

QLRCompteConvertDeviseAssistantForm::QLRCompteConvertDeviseAssistantForm(QLRCompte* compte)
    : CPAssistantForm(nullptr, Res(kHistoryTexts, 10)), mCompte(compte) {
    Run(true);
}

CPAssistantFormPanel* QLRCompteConvertDeviseAssistantForm::CreatePanel(std::uint16_t step) {
    // The panel reaches the group through the account without testing the account, so this check
    // protects it.
    if (step != 1 || mCompte == nullptr)
        return nullptr;
    return new ConvertDevisePanel(this);
}

bool QLRCompteConvertDeviseAssistantForm::GetNextStep(std::uint16_t& step) {
    // The only step is also the last, so Next from step 1 ends the assistant with success.
    return StepAfter(step, 1);
}

void QLRCompteConvertDeviseAssistantForm::End(bool success) {
    // Copied before the base End for the same reason as in the new-account assistant: the form's
    // members are not to be read after it.
    QLRCompte* compte = mCompte;
    const OSType devise = mDevise;
    const bool useConverted = mUseConverted;
    const bool reopen = mReopen;
    CPAssistantForm::End(success);
    // A currency code of 0 means there is nothing to convert to, so even a successful end then
    // leaves the account alone.
    if (success && compte != nullptr && devise != 0)
        compte->ConvertToCurrency(devise, useConverted, reopen);
}

// ---- Opening them -----------------------------------------------------------------------------

void OpenNewCompteAssistant(QLRUserPreferences* group) {
    // The pointer is not kept: the form runs from its own constructor and is gone once it has
    // ended.
    new QLRNewCompteAssistantForm(group);
}

QLRCompteSetupAssistantForm* RunCompteSetupAssistant(QLRCompte* compte) {
    // The caller gets the form, but should not count on it after the assistant has ended.
    return new QLRCompteSetupAssistantForm(compte);
}

void OpenCompteHistoriqueAssistant(QLRCompte* compte) {
    new QLRCompteHistoriqueAssistantForm(compte);
}

void OpenCompteConvertDeviseAssistant(QLRCompte* compte) {
    new QLRCompteConvertDeviseAssistantForm(compte);
}

// This and the next methods hand over to the free functions above. Where both share a name, the
// leading :: is essential: without it the method would find itself and call itself without end.
void QLRCompteAssistantServices::OpenNewCompteAssistant(QLRUserPreferences* group) {
    ::OpenNewCompteAssistant(group);
}

void QLRCompteAssistantServices::RunCompteSetupAssistant(QLRCompte* compte) {
    ::RunCompteSetupAssistant(compte);
}

void QLRCompteAssistantServices::RunCompteHistoriqueAssistant(QLRCompte* compte) {
    ::OpenCompteHistoriqueAssistant(compte);
}

void QLRCompteAssistantServices::RunCompteConvertDeviseAssistant(QLRCompte* compte) {
    ::OpenCompteConvertDeviseAssistant(compte);
}

void QLRCompteAssistantServices::RunGroupAssistant(QLRUserPreferences* group) {
    RunGroupSettingsAssistant(group);
}

void QLRCompteAssistantServices::OpenGroupPrefsDialog(QLRUserPreferences* group, std::int16_t page) {
    if (group == nullptr)
        return;
    // Page 0 leaves the group's preferences page as it is. Another page has to be set before the
    // dialog opens, since OpenUserPrefsDialog is given only the group.
    if (page != 0)
        group->SetPreferencesPage(static_cast<std::uint16_t>(page));
    OpenUserPrefsDialog(group);
}

void QLRCompteAssistantServices::OpenComptePrefsDialog(QLRCompte* compte, std::int16_t tab, std::int16_t field) {
    if (compte == nullptr)
        return;
    // As with the group's page, tab 0 keeps the tab already set on the account, while the field is
    // passed on in every case.
    if (tab != 0)
        compte->SetPrefsTab(tab);
    OpenComptePrefsTabDialog(compte, field);
}
