// The account's assistants, driven step by step: the new account made, typed, added to the group
// and set up; the set-up's preferences and initial balances; the history date and the currency
// conversion they hand to the account.

#include "documents/account/QLRCompteAssistants.h"

#include "tests/documents/account/AccountTesting.h"
#include "tests/documents/group/GroupComptesTesting.h"
#include "tests/testing/AssistantTesting.h"

#include "documents/account/QLRCompteMessages.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPAssistantFormPanel.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/views/CPWindow.h"
#include "model/context/QLRWindowServices.h"
#include "platform/time/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testing_account;
using testing_pstring::P;

// The windows the assistants and the account ask for.
class AssistantWindows : public QLRWindowServices {
public:
    // The services are installed globally for the fixture's lifetime. The destructor sets them to
    // null instead of restoring a predecessor, so a test that swaps in other services has to put
    // this object back itself.
    AssistantWindows() { SetWindowServices(this); }
    ~AssistantWindows() override { SetWindowServices(nullptr); }

    // Nothing is shown. The request is noted as "setup " plus the file name with its extension,
    // for example "setup Caisse.cpt", so a test can check both that set-up was asked for and for
    // which account.
    void RunCompteSetupAssistant(QLRCompte* compte) override {
        CPFileSpec file;
        compte->GetFileSpec(file);
        opened.push_back("setup " + Text(GetFileSpecName(file, true)));
    }
    // The account is ignored; tab and argument become text, so tab 2 with argument 3 reads "prefs
    // 2 3".
    void OpenComptePrefsDialog(QLRCompte*, std::int16_t tab, std::int16_t argument) override {
        opened.push_back("prefs " + std::to_string(tab) + " " + std::to_string(argument));
    }

    // Requests in the order they came in. Tests that loop clear it between cases, otherwise
    // earlier entries would spoil the comparison with a one-element list.
    std::vector<std::string> opened;
};

// The item of that id in the step shown.
template <typename T>
T* Item(CPAssistantForm* assistant, std::int32_t id) {
    // The lookup covers the current panel alone, and ids are reused from step to step: 50 is the
    // cheque account on the type step and the group's folder on the place step. Call it again
    // after each change of step instead of keeping the pointer.
    CPAssistantFormPanel* panel = assistant->GetCurrentPanel();
    // Items count from 1, hence the inclusive bound. An id that is found but belongs to an item of
    // another class also gives null, through the dynamic_cast.
    for (std::uint32_t i = 1; panel != nullptr && i <= panel->CountItems(); ++i)
        if (panel->GetItemAt(i)->GetItemID() == id)
            return dynamic_cast<T*>(panel->GetItemAt(i));
    return nullptr;
}

// Mac Roman.
std::string HeadingOf(CPAssistantForm* assistant) {
    Str255 text;
    return Text(assistant->GetCurrentPanel()->GetHeading()->GetTitle(text));
}

// Mac Roman.
std::string WindowTitle(CPAssistantForm* assistant) {
    Str255 title;
    return Text(assistant->GetWindow()->GetTitle(title));
}

// Goes through the button itself, so the checks behind it run and may keep the assistant where it
// is. On the last step this click ends the assistant, and the pointer must not be used after that.
void Next(CPAssistantForm* assistant) {
    assistant->GetNextButton()->Clicked();
}

// The steps, up to the given one, whose panel asks to click forward ("Suite" or "Fin") with a word
// the forward button does not read, as "<step>: <asked> / <button>"; the assistant is then left
// with "Quitter".
std::vector<std::string> StepsAskingAnotherButton(CPAssistantForm* assistant, std::uint16_t steps) {
    std::vector<std::string> wrong;
    // Steps count from 1. The loop has no condition of its own because the last step has to be
    // compared but not clicked forward: going on from there would finish the assistant and carry
    // out its work.
    for (std::uint16_t step = 1;; ++step) {
        const std::string asked = testing_assistants::AskedWord(*assistant);
        const std::string button = testing_assistants::ForwardTitle(*assistant);
        // A panel whose text asks for some other word, or for none, is left out of the comparison.
        if ((asked == "Suite" || asked == "Fin") && asked != button)
            wrong.push_back(std::to_string(step) + ": " + asked + " / " + button);
        if (step == steps)
            break;
        Next(assistant);
    }
    // Leaves by the button that makes nothing, so callers can also check that walking through the
    // steps had no effect.
    assistant->GetQuitButton()->Clicked();
    return wrong;
}

// Imitates the mouse: the control takes its new value first and Clicked follows, so whatever
// Clicked sets off finds the new state. The ASSERT macros need a void function and leave this
// helper alone, not the test that called it.
void Click(CPFormViewItem* item) {
    ASSERT_NE(item, nullptr);
    auto* control = dynamic_cast<CPControl*>(item);
    ASSERT_NE(control, nullptr);
    // A radio button is set, not toggled, so clicking a chosen one leaves it chosen. A check box
    // below flips: 1 becomes 0, and 0 becomes 1.
    if (dynamic_cast<CPFormViewRadioButton*>(item) != nullptr)
        control->SetValue(1);
    if (auto* box = dynamic_cast<CPFormViewCheckBox*>(item))
        box->SetValue(box->GetValue() != 0 ? 0 : 1);
    // An item that is a control but none of these three classes gets no click, and no failure is
    // reported.
    if (auto* button = dynamic_cast<CPFormViewButton*>(item))
        button->Clicked();
    else if (auto* radio = dynamic_cast<CPFormViewRadioButton*>(item))
        radio->Clicked();
    else if (auto* box = dynamic_cast<CPFormViewCheckBox*>(item))
        box->Clicked();
}

// Sets the text, then calls TextChanged by hand as typing would. The tests rely on this to see the
// forward button enabled or disabled at once.
void Type(CPFormViewTextField* field, const std::string& text) {
    ASSERT_NE(field, nullptr);
    field->SetText(P(text), 255, false);
    field->TextChanged(P(text));
}

std::string FieldText(CPFormViewTextField* field) {
    Str255 text;
    return Text(field->GetText(text, 255));
}

// Every 'CPTE' 18 and 19 of the accounts the container opens, and the accounts it shows.
class NewCompteListener : public CPListener {
public:
    // One listener hears the container, the group and the accounts, so each branch checks the
    // message kind as well as its number.
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) override {
        // The type messages come from the account itself, so the listener attaches as soon as the
        // container announces the opening. It hears them because a new account is opened before
        // its type is set.
        if (kind == qlr_cont_message::kKind && number == qlr_cont_message::kCompteOpened)
            static_cast<QLRCompte*>(parameter)->AddListener(this);
        if (kind == qlr_cont_message::kKind && number == qlr_cont_message::kShowCompte) {
            CPFileSpec file;
            static_cast<QLRCompte*>(parameter)->GetFileSpec(file);
            shown.push_back(Text(GetFileSpecName(file, true)));
        }
        if (kind == qlr_compte_message::kKind &&
            (number == qlr_compte_message::kTypeSet || number == qlr_compte_message::kTitresSet))
            typed.push_back(number);
        // Counts additions to the group without noting which account was added; Listed answers
        // that.
        if (kind == qlr_user_message::kKind && number == qlr_user_message::kCompteEntryAdded)
            ++groupEntries;
    }

    // Message numbers in order of arrival: a securities account gives 18 and then 19, the other
    // kinds give 18 alone.
    std::vector<std::int32_t> typed;
    std::vector<std::string> shown;
    int groupEntries = 0;
};

// The company group of the container's, in its folder with "Courant.cpt" and "Livret.cpt".
class NewCompteTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    // The reference is bound after heard and windows are built, as they are declared before it, so
    // the listener is ready when the body registers it with the container and the group.
    NewCompteTest() : group(NewGroup()) {
        platform::EnsureApplication();
        app.GetContainerBroadcaster().AddListener(&heard);
        group.AddListener(&heard);
    }
    // Deletes the accounts still open while the listener and the window services exist. Counting
    // down keeps the remaining indexes valid as accounts leave the container's list.
    ~NewCompteTest() override {
        for (std::int32_t i = app.CountOpenComptes(); i >= 1; --i)
            delete app.GetOpenCompte(i);
    }

    // Null when the container has no open account for that file, so tests assert on the result
    // before using it.
    QLRCompte* Opened(const std::string& name) {
        QLRContainerCompte* open = app.FindOpenCompte(Spec(name));
        return open != nullptr ? open->GetCompteDocument() : nullptr;
    }

    std::string Where(const std::string& name) const { return temp / name; }

    // The position is required by the call but not used; the answer is whether the group has an
    // entry for the file.
    bool Listed(const std::string& name) {
        std::int32_t position = 0;
        return group.GetCompteIndexOfFileSpec(Spec(name), position);
    }

    // The assistant on its last step, the kind chosen by its radio button (1 to 4 in the order
    // shown).
    QLRNewCompteAssistantForm* OnPlaceStep(int radio = 0) {
        // The test has to end the assistant itself, by its last step or by "Quitter".
        auto* assistant = new QLRNewCompteAssistantForm(&group);
        Next(assistant);
        // Ids 50 to 53 are the four kinds, so radio 3 clicks item 52. The order shown differs from
        // the kind numbers of CreateNewCompte: item 52 gives the securities account, which is kind
        // 4, and item 53 gives "Caisse", which is kind 3. Zero keeps the first choice, a cheque
        // account.
        if (radio != 0)
            Click(Item<CPFormViewItem>(assistant, 49 + radio));
        Next(assistant);
        // EXPECT and not ASSERT, since an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_EQ(assistant->GetCurrentStep(), 3);
        return assistant;
    }

    NewCompteListener heard;
    AssistantWindows windows;
    QLRUserPreferences& group;
};

TEST_F(NewCompteTest, EachKindGivesItsTypeAndTheSecuritiesFlag) {
    struct Case {
        std::int16_t kind;
        std::uint8_t type;
        bool titres;
        std::vector<std::int32_t> messages;
    };
    // Kind and stored type are different numberings: kind 3 is stored as type 5 and kind 4 as type
    // 3. Kind 4 alone sets the securities flag, which adds the second message.
    const Case cases[] = {
        {1, 1, false, {18}},
        {2, 2, false, {18}},
        {3, 5, false, {18}},
        {4, 3, true, {18, 19}},
    };
    for (const Case& c : cases) {
        // The listener and the windows serve the whole loop, so their notes are emptied for each
        // case. The group entry count is left to add up and is checked once at the end, one for
        // each of the four kinds.
        heard.typed.clear();
        windows.opened.clear();
        const std::string name = "Compte " + std::to_string(c.kind) + ".cpt";
        QLRCompte* compte = nullptr;
        ASSERT_TRUE(CreateNewCompte(&app, &group, c.kind, Spec(name), true, compte)) << c.kind;
        ASSERT_NE(compte, nullptr);
        EXPECT_EQ(compte, Opened(name)) << "the container keeps it";
        EXPECT_EQ(compte->GetType(), c.type) << c.kind;
        EXPECT_EQ(compte->HasTitres(), c.titres) << c.kind;
        EXPECT_EQ(heard.typed, c.messages) << c.kind;
        EXPECT_TRUE(Listed(name)) << c.kind;
        EXPECT_EQ(windows.opened, std::vector<std::string>{"setup " + name}) << c.kind;
    }
    EXPECT_EQ(heard.groupEntries, 4);
}

TEST_F(NewCompteTest, AKindOutsideTheFourMakesNothing) {
    for (std::int16_t kind : {0, 5, -1}) {
        // Starts as a non-null pointer, so the check below shows that a refused kind resets the
        // output to null. The value is compared and not dereferenced here.
        QLRCompte* compte = reinterpret_cast<QLRCompte*>(&group);
        EXPECT_FALSE(CreateNewCompte(&app, &group, kind, Spec("Rien.cpt"), true, compte)) << kind;
        EXPECT_EQ(compte, nullptr) << kind;
    }
    // The refusal comes before any side effect: no file, no alert, no set-up request and no type
    // message.
    EXPECT_FALSE(FileSpecIsFile(Spec("Rien.cpt")));
    EXPECT_TRUE(prompts.Shown().empty());
    EXPECT_TRUE(windows.opened.empty());
    EXPECT_TRUE(heard.typed.empty());
}

TEST_F(NewCompteTest, UntickedTheAccountIsMadeAndSetUpOutsideTheGroup) {
    QLRCompte* compte = nullptr;
    // The false argument keeps the account out of the group, but set-up is still asked for: the
    // two are independent.
    ASSERT_TRUE(CreateNewCompte(&app, &group, 3, Spec("Caisse.cpt"), false, compte));
    EXPECT_EQ(compte->GetType(), 5);
    EXPECT_FALSE(Listed("Caisse.cpt"));
    EXPECT_EQ(heard.groupEntries, 0);
    EXPECT_EQ(windows.opened, std::vector<std::string>{"setup Caisse.cpt"});
}

TEST_F(NewCompteTest, AFileAlreadyThereIsReplaced) {
    // CreateNewCompte replaces an existing file without asking. The refusal of a name already
    // taken belongs to the assistant, which checks before it gets this far.
    testing_files::WriteFileText(Where("Ancien.cpt"), "pas un compte");
    QLRCompte* compte = nullptr;
    ASSERT_TRUE(CreateNewCompte(&app, &group, 1, Spec("Ancien.cpt"), false, compte));
    EXPECT_EQ(compte->CountOperations(), 0u);
    EXPECT_NE(testing_files::ReadFileText(Where("Ancien.cpt")), "pas un compte");
}

TEST_F(NewCompteTest, WithoutAGroupTheContainerSaysSoAndNothingFollows) {
    app.CloseGroup();
    // Alerts are compared in UTF-8, window titles and headings in Mac Roman. The literal is split
    // after \xA9 because a hex escape takes in as many hex digits as follow, and the "e" of "er"
    // would be read as one.
    prompts.ExpectAlert("Vous devez ouvrir ou cr\xC3\xA9" "er un groupe de comptes avant d'ouvrir ou de cr\xC3\xA9"
                        "er un compte !");
    QLRCompte* compte = nullptr;
    EXPECT_FALSE(CreateNewCompte(&app, nullptr, 1, Spec("Seul.cpt"), true, compte));
    EXPECT_EQ(compte, nullptr);
    EXPECT_FALSE(FileSpecIsFile(Spec("Seul.cpt")));
    EXPECT_TRUE(windows.opened.empty());
}

TEST_F(NewCompteTest, TheAssistantMakesTheAccountInTheGroupsFolderAndShowsIt) {
    auto* assistant = new QLRNewCompteAssistantForm(&group);
    EXPECT_EQ(WindowTitle(assistant), "Assistant de cr\x8E" "ation de Compte");
    EXPECT_TRUE(assistant->GetWindow()->IsModal());
    EXPECT_EQ(HeadingOf(assistant), "Bienvenue dans l'assistant de cr\x8E" "ation de compte");
    Next(assistant);
    EXPECT_EQ(HeadingOf(assistant), "\x83tape 1 : Choix du type de compte...");
    EXPECT_EQ(Item<CPControl>(assistant, 50)->GetValue(), 1) << "a cheque account at first";

    // "Caisse", back to the welcome and on again: the choice and its name stay.
    Click(Item<CPFormViewItem>(assistant, 53));
    assistant->GetBackButton()->Clicked();
    EXPECT_EQ(assistant->GetCurrentStep(), 1);
    Next(assistant);
    // The step shows the kept choice on its return: item 53 is still on, and the first default,
    // item 50, is still off.
    EXPECT_EQ(Item<CPControl>(assistant, 53)->GetValue(), 1);
    EXPECT_EQ(Item<CPControl>(assistant, 50)->GetValue(), 0);
    Next(assistant);
    EXPECT_EQ(HeadingOf(assistant), "\x83tape 2 : Cr\x8E" "ation du compte");
    // The proposed name follows the kind chosen on the step before.
    EXPECT_EQ(FieldText(Item<CPFormViewTextField>(assistant, 31)), "Caisse");
    // On this step 50 and 51 choose the place, the group's folder or elsewhere; they are no longer
    // kinds of account.
    EXPECT_EQ(Item<CPControl>(assistant, 50)->GetValue(), 1) << "in the group's folder";
    Str255 elsewhere;
    EXPECT_EQ(Text(Item<CPControl>(assistant, 51)->GetTitle(elsewhere)), "\xCB un autre endroit");
    EXPECT_EQ(Item<CPControl>(assistant, 65)->GetValue(), 1) << "added to the group";
    EXPECT_TRUE(windows.opened.empty()) << "nothing made before the end";

    // The name is typed without an extension; the file made from it is "Caisse du magasin.cpt".
    Type(Item<CPFormViewTextField>(assistant, 31), "Caisse du magasin");
    Next(assistant);
    QLRCompte* compte = Opened("Caisse du magasin.cpt");
    ASSERT_NE(compte, nullptr);
    EXPECT_EQ(compte->GetType(), 5);
    EXPECT_TRUE(Listed("Caisse du magasin.cpt"));
    EXPECT_EQ(windows.opened, std::vector<std::string>{"setup Caisse du magasin.cpt"});
    // The container is asked to show the account as well as the set-up being requested.
    // CreateNewCompte called directly covers the set-up; showing is checked here, through the
    // assistant.
    EXPECT_EQ(heard.shown, std::vector<std::string>{"Caisse du magasin.cpt"});
    EXPECT_EQ(CPWindow::GetCurrentModalWindow(), nullptr);
}

TEST_F(NewCompteTest, SuiteNeedsANameInTheGroupsFolderOnly) {
    auto* assistant = OnPlaceStep();
    // An empty name blocks the forward button while the group's folder is chosen. Item 51 lifts
    // the block, since the save panel will name the file, and going back to item 50 applies it
    // again to the same empty field.
    Type(Item<CPFormViewTextField>(assistant, 31), "");
    EXPECT_FALSE(assistant->GetNextButton()->IsEnabled());
    Click(Item<CPFormViewItem>(assistant, 51));
    EXPECT_TRUE(assistant->GetNextButton()->IsEnabled()) << "another place, whatever the field holds";
    Click(Item<CPFormViewItem>(assistant, 50));
    EXPECT_FALSE(assistant->GetNextButton()->IsEnabled());
    Type(Item<CPFormViewTextField>(assistant, 31), "Joint");
    EXPECT_TRUE(assistant->GetNextButton()->IsEnabled());
    assistant->GetQuitButton()->Clicked();
    EXPECT_TRUE(windows.opened.empty());
    EXPECT_FALSE(FileSpecIsFile(Spec("Joint.cpt")));
}

TEST_F(NewCompteTest, ANameTakenInTheGroupsFolderKeepsTheUserOnTheStep) {
    auto* assistant = OnPlaceStep();
    // "Courant" becomes "Courant.cpt", which the fixture has already put in the folder. The file's
    // text is kept so the test can show it was not overwritten.
    Type(Item<CPFormViewTextField>(assistant, 31), "Courant");
    const std::string before = testing_files::ReadFileText(Where("Courant.cpt"));
    prompts.ExpectAlert("Un fichier portant le nom Courant.cpt existe d\xC3\xA9j\xC3\xA0 !");
    Next(assistant);
    EXPECT_EQ(assistant->GetCurrentStep(), 3);
    EXPECT_EQ(testing_files::ReadFileText(Where("Courant.cpt")), before);
    // Return goes through the same check.
    prompts.ExpectAlert("Un fichier portant le nom Courant.cpt existe d\xC3\xA9j\xC3\xA0 !");
    // The command returns true although the step stays the same: it was handled, and the check
    // refused to move on. The alert is expected a second time because this attempt raises its own.
    EXPECT_TRUE(assistant->GetCurrentPanel()->ProcessCommand(assistant_form::kNextButton));
    EXPECT_EQ(assistant->GetCurrentStep(), 3);
    EXPECT_TRUE(windows.opened.empty());
    assistant->GetQuitButton()->Clicked();
}

TEST_F(NewCompteTest, ElsewhereTheSavePanelNamesTheFile) {
    // The third radio button is item 52, the securities account, hence type 3 and messages 18 and
    // 19 further down.
    auto* assistant = OnPlaceStep(3);
    Click(Item<CPFormViewItem>(assistant, 51));
    Click(Item<CPFormViewItem>(assistant, 65));
    EXPECT_EQ(Item<CPControl>(assistant, 65)->GetValue(), 0);
    // No file stands for a cancelled save panel. The assistant has to stay usable afterwards, as
    // the second attempt goes on from the same step.
    prompts.ExpectSaveFile(std::nullopt);
    Next(assistant);
    EXPECT_EQ(assistant->GetCurrentStep(), 3) << "cancelled: still here, silently";
    EXPECT_EQ(prompts.Shown().back().message, "Nouveau compte");
    EXPECT_EQ(prompts.Shown().back().text, "Nouveau compte.cpt");

    // The panel answers without an extension and the account is still opened as "Titres.cpt".
    prompts.ExpectSaveFile(Where("Titres"));
    Next(assistant);
    QLRCompte* compte = Opened("Titres.cpt");
    ASSERT_NE(compte, nullptr);
    EXPECT_EQ(compte->GetType(), 3);
    EXPECT_TRUE(compte->HasTitres());
    EXPECT_EQ(heard.typed, (std::vector<std::int32_t>{18, 19}));
    EXPECT_FALSE(Listed("Titres.cpt")) << "the box was unticked";
    EXPECT_EQ(heard.shown, std::vector<std::string>{"Titres.cpt"});
}

TEST_F(NewCompteTest, EachStepsButtonReadsTheWordItsPanelAsksFor) {
    // The walk stops on step 3 and quits there, so no account may be open afterwards.
    EXPECT_EQ(StepsAskingAnotherButton(new QLRNewCompteAssistantForm(&group), 3), std::vector<std::string>{});
    EXPECT_EQ(app.CountOpenComptes(), 0);
}

TEST_F(NewCompteTest, QuitterOnAnyStepMakesNothing) {
    for (int step = 1; step <= 3; ++step) {
        auto* assistant = new QLRNewCompteAssistantForm(&group);
        // Goes forward to the step under test, so "Quitter" is tried on each of the three,
        // including the last, where all the choices are already filled in.
        while (assistant->GetCurrentStep() < step)
            Next(assistant);
        assistant->GetQuitButton()->Clicked();
    }
    EXPECT_EQ(app.CountOpenComptes(), 0);
    EXPECT_TRUE(windows.opened.empty());
    EXPECT_FALSE(FileSpecIsFile(Spec("Compte Ch\xC3\xA8que.cpt")));
}

// ---- The assistants on one account ------------------------------------------------------------

// An account that notes the rewrite and the conversion it is asked for.
class AskedCompte : public QLR3Compte {
public:
    using QLR3Compte::QLR3Compte;

    // Lets a test decide which history date the account claims to have. Zero means none.
    CPDate GetHistoriqueDate() override { return historique; }
    void SetHistoryDate(CPDate date) override { asked.push_back("historique " + std::to_string(date)); }
    // Notes the request without calling the base class, so nothing is converted. The flags become
    // words: USD with both set reads "devise USD remplace ouvre", and a flag that is off leaves
    // its word out.
    void ConvertToCurrency(OSType code, bool replaceInGroup, bool reopen) override {
        Str255 text;
        QLRUserPreferences::GetDeviseCodeText(code, text);
        asked.push_back("devise " + Text(text) + (replaceInGroup ? " remplace" : "") + (reopen ? " ouvre" : ""));
    }

    CPDate historique = 0;
    std::vector<std::string> asked;
};

class CompteAssistantsTest : public AccountTest {
protected:
    CompteAssistantsTest() { platform::EnsureApplication(); }

    void SetUp() override {
        // The account is declared after windows and so is destroyed first, while the window
        // services are still installed.
        compte = std::make_unique<AskedCompte>(&app, &group, Spec("Courant.cpt"));
        compte->Open(true, false, false);
    }

    // The reconciled part of the cumulated balances, which takes in the initial balance as well as
    // the reconciled operations.
    double Pointe() {
        MontantSet soldes;
        compte->GetSoldesCumules(soldes);
        return soldes.pointe;
    }

    AssistantWindows windows;
    std::unique_ptr<AskedCompte> compte;
};

TEST_F(CompteAssistantsTest, TheSetUpStepsOpenThePreferencesAndSetTheInitialBalance) {
    const std::uint8_t type = compte->GetType();
    auto* assistant = RunCompteSetupAssistant(compte.get());
    EXPECT_EQ(WindowTitle(assistant), "Assistant de param\x8Etrage du compte");
    EXPECT_EQ(HeadingOf(assistant), "Bienvenue dans l'assistant de param\x8Etrage du compte");
    Next(assistant);
    EXPECT_EQ(HeadingOf(assistant), "\x83tape 1 sur 3 : Pr\x8E" "f\x8Erences du compte...");
    // Item 43 opens the preferences on this step, while on the next one the same id sets the
    // balance to zero. Clicking it does not move the assistant forward.
    Click(Item<CPFormViewItem>(assistant, 43));
    EXPECT_EQ(windows.opened, std::vector<std::string>{"prefs 2 0"});
    Next(assistant);
    EXPECT_EQ(HeadingOf(assistant), "\x83tape 2 sur 3 : Montant du report...");

    // "Saisir...": the preferences on their second page, asked to show the initial balances.
    Click(Item<CPFormViewItem>(assistant, 44));
    EXPECT_EQ(windows.opened.back(), "prefs 2 3");
    EXPECT_EQ(compte->GetPrefsTab(), 0);

    // "Mettre à zéro".
    MontantSet report;
    // The three amounts are all non-zero, so IsZero below proves that each one was cleared and not
    // just the reconciled one.
    report.Set(10.0, 20.0, 30.0);
    compte->SetReport(report);
    prompts.ExpectAlert("Le report du compte sera nul (nouveau compte bancaire).");
    Click(Item<CPFormViewItem>(assistant, 43));
    compte->GetReport(report);
    EXPECT_TRUE(report.IsZero());
    EXPECT_EQ(prompts.Shown().back().style, platform::AlertStyle::Informational);

    Next(assistant);
    // The headings count three steps after the welcome, so the assistant has four panels in all
    // and "1 sur 3" is its second.
    EXPECT_EQ(HeadingOf(assistant), "\x83tape 3 sur 3 : C'est fini !");
    Next(assistant);
    EXPECT_EQ(CPWindow::GetCurrentModalWindow(), nullptr);
    EXPECT_EQ(compte->GetType(), type) << "the account keeps its type";
}

TEST_F(CompteAssistantsTest, EachSetUpStepsButtonReadsTheWordItsPanelAsksFor) {
    EXPECT_EQ(StepsAskingAnotherButton(RunCompteSetupAssistant(compte.get()), 4), std::vector<std::string>{});
}

TEST_F(CompteAssistantsTest, DefinirMakesTheReconciledBalanceTheStatementsOne) {
    std::uint32_t position = 0;
    // The last argument separates the two operations: 2 is reconciled, 0 is not. The 800 therefore
    // counts towards the reconciled balance and the -300 must not.
    Operation pointee = MakeOperation("Salaire", 800.0, 2);
    compte->AddOperation(pointee, position, false);
    Operation prevue = MakeOperation("Loyer", -300.0, 0);
    compte->AddOperation(prevue, position, false);

    struct Case {
        double report;  // reconciled initial balance
        const char* typed;
        double expected;
    };
    // The new initial balance is the typed balance less the reconciled operations: 1000.50 - 800 =
    // 200.50, and -50 - 800 = -850. The previous initial balance drops out, which is why the first
    // two cases agree. Both the comma with a grouping space and the point are accepted.
    const Case cases[] = {
        {0.0, "1 000,50", 200.5},  // reconciled 800
        {100.0, "1000.50", 200.5},  // reconciled 900
        {250.0, "-50", -850.0},     // reconciled 1050
    };
    for (const Case& c : cases) {
        MontantSet report;
        // Set takes the planned, committed and reconciled amounts in that order. The 4 and 5 are
        // there to show that the first two are left as they were.
        report.Set(4.0, 5.0, c.report);
        compte->SetReport(report);
        auto* assistant = RunCompteSetupAssistant(compte.get());
        Next(assistant);
        Next(assistant);
        prompts.ExpectText("Solde du compte au dernier relev\xC3\xA9 bancaire point\xC3\xA9 ?", c.typed);
        Click(Item<CPFormViewItem>(assistant, 45));
        EXPECT_EQ(prompts.Shown().back().text, "") << "the prompt starts empty";
        compte->GetReport(report);
        EXPECT_DOUBLE_EQ(report.pointe, c.expected) << c.typed;
        EXPECT_DOUBLE_EQ(report.prevu, 4.0);
        EXPECT_DOUBLE_EQ(report.engage, 5.0);
        double typed = 0.0;
        // Parses the typed text with PStringToDouble to get the figure the cumulated reconciled
        // balance must now reach.
        ASSERT_TRUE(PStringToDouble(P(c.typed), typed));
        EXPECT_DOUBLE_EQ(Pointe(), typed) << c.typed;
        assistant->GetQuitButton()->Clicked();
    }

    // Letters, or a cancelled prompt, change nothing.
    MontantSet report;
    // Starting from zero makes a wrongly accepted amount visible, since the reconciled 800 is
    // still in the account.
    report.Set(0.0, 0.0, 0.0);
    compte->SetReport(report);
    auto* assistant = RunCompteSetupAssistant(compte.get());
    Next(assistant);
    Next(assistant);
    prompts.ExpectText(std::nullopt, "mille").ExpectAlert("Montant incorrect !");
    Click(Item<CPFormViewItem>(assistant, 45));
    // The cancellation must win over the "1 000" supplied with it. Taken as an answer, that amount
    // would have made the initial balance 1000 - 800 = 200.
    prompts.ExpectText(std::nullopt, std::nullopt, "1 000");
    Click(Item<CPFormViewItem>(assistant, 45));
    compte->GetReport(report);
    EXPECT_TRUE(report.IsZero());
    EXPECT_EQ(assistant->GetCurrentStep(), 3);
    assistant->GetQuitButton()->Clicked();
}

TEST_F(CompteAssistantsTest, TheHistoryAssistantHandsTheChosenDateToTheAccount) {
    const CPDate first = kNow - 30 * kDay;
    const CPDate chosen = kNow - 10 * kDay;
    compte->historique = first;
    // The form opens its own modal window, and the test finds it again as that window's owner
    // instead of keeping the pointer from new.
    new QLRCompteHistoriqueAssistantForm(compte.get());
    auto* assistant = dynamic_cast<CPAssistantForm*>(CPWindow::GetCurrentModalWindow()->GetOwner());
    ASSERT_NE(assistant, nullptr);
    EXPECT_EQ(WindowTitle(assistant), "Assistant de changement de la date d'historique de travail");
    EXPECT_EQ(HeadingOf(assistant), "Introduction");
    EXPECT_FALSE(assistant->GetBackButton()->IsEnabled());
    Next(assistant);
    EXPECT_EQ(HeadingOf(assistant), "Saisie de la date d'historique de travail du compte");
    auto* field = Item<CPFormViewDateField>(assistant, 31);
    ASSERT_NE(field, nullptr);
    // The field starts with the account's present history date, and having one selects the first
    // button. Two different dates are used so that handing back the old one would fail.
    EXPECT_EQ(field->GetDate(), first);
    EXPECT_EQ(Item<CPControl>(assistant, 50)->GetValue(), 1);
    EXPECT_EQ(Item<CPControl>(assistant, 51)->GetValue(), 0);

    // With the first button, no date stops "Suite".
    Type(field, "");
    EXPECT_FALSE(assistant->GetNextButton()->IsEnabled());
    Click(Item<CPFormViewItem>(assistant, 51));
    EXPECT_TRUE(assistant->GetNextButton()->IsEnabled());
    Click(Item<CPFormViewItem>(assistant, 50));
    field->SetDate(chosen);
    // The text passed is empty and yet "Suite" becomes available, so the state of the button
    // follows the date in the field, not this argument.
    field->TextChanged(P(""));
    EXPECT_TRUE(assistant->GetNextButton()->IsEnabled());
    EXPECT_TRUE(compte->asked.empty()) << "nothing before the end";
    Next(assistant);
    EXPECT_EQ(compte->asked, std::vector<std::string>{"historique " + std::to_string(chosen)});

    // "Pas de date d'historique de travail" ends with none; "Quitter" asks for nothing.
    compte->asked.clear();
    new QLRCompteHistoriqueAssistantForm(compte.get());
    assistant = dynamic_cast<CPAssistantForm*>(CPWindow::GetCurrentModalWindow()->GetOwner());
    Next(assistant);
    // The field still holds the account's date here; choosing item 51 overrides it, and the
    // account receives 0.
    Click(Item<CPFormViewItem>(assistant, 51));
    Next(assistant);
    EXPECT_EQ(compte->asked, std::vector<std::string>{"historique 0"});
    compte->asked.clear();
    // With no date in the account the form starts on the second button, the opposite of the first
    // run.
    compte->historique = 0;
    new QLRCompteHistoriqueAssistantForm(compte.get());
    assistant = dynamic_cast<CPAssistantForm*>(CPWindow::GetCurrentModalWindow()->GetOwner());
    Next(assistant);
    EXPECT_EQ(Item<CPControl>(assistant, 51)->GetValue(), 1) << "no date yet";
    assistant->GetQuitButton()->Clicked();
    EXPECT_TRUE(compte->asked.empty());
}

TEST_F(CompteAssistantsTest, TheConversionListsTheOtherCurrenciesAndConverts) {
    // Two currencies are added beside the account's euro, giving the menu exactly two entries, in
    // the order they were added.
    group.AddDevise(2, "USD", 0.8, 1.0, "Dollar US", "$");
    group.AddDevise(3, "FRF", 6.55957, 1.0, "Franc", "F");
    struct Case {
        int entry;  // 0: the one selected at first
        bool use;
        const char* expected;
    };
    // An entry of 0 leaves the menu on its first item, USD. Ticking item 65 adds "remplace";
    // "ouvre" is there in both cases, as the assistant asks for the account to be reopened whether
    // or not the box is ticked.
    const Case cases[] = {
        {0, true, "devise USD remplace ouvre"},
        {2, false, "devise FRF ouvre"},
    };
    for (const Case& c : cases) {
        compte->asked.clear();
        auto* assistant = new QLRCompteConvertDeviseAssistantForm(compte.get());
        EXPECT_EQ(WindowTitle(assistant), "Assistant de conversion en devise...");
        EXPECT_EQ(HeadingOf(assistant), "Assistant de conversion du compte en devise");
        auto* devises = Item<CPFormViewPopUpButton>(assistant, 85);
        ASSERT_NE(devises, nullptr);
        ASSERT_EQ(devises->GetMenu()->CountItems(), 2) << "the account's own euro is not offered";
        Str255 text;
        EXPECT_EQ(Text(devises->GetMenu()->GetItemText(1, text)), "USD");
        EXPECT_EQ(Text(devises->GetMenu()->GetItemText(2, text)), "FRF");
        EXPECT_EQ(devises->GetValue(), 1);
        EXPECT_EQ(Item<CPControl>(assistant, 65)->GetValue(), 0);
        if (c.entry != 0)
            devises->SetValue(c.entry);
        if (c.use)
            Click(Item<CPFormViewItem>(assistant, 65));
        EXPECT_TRUE(compte->asked.empty());
        // This assistant has a single step, so one click forward ends it and sends the request.
        Next(assistant);
        EXPECT_EQ(compte->asked, std::vector<std::string>{c.expected});
    }

    compte->asked.clear();
    auto* assistant = new QLRCompteConvertDeviseAssistantForm(compte.get());
    assistant->GetQuitButton()->Clicked();
    EXPECT_TRUE(compte->asked.empty()) << "Quitter converts nothing";
}

TEST_F(CompteAssistantsTest, WithOnlyItsOwnCurrencyThereIsNothingToConvertInto) {
    auto* assistant = new QLRCompteConvertDeviseAssistantForm(compte.get());
    auto* devises = Item<CPFormViewPopUpButton>(assistant, 85);
    ASSERT_NE(devises, nullptr);
    EXPECT_EQ(devises->GetMenu()->CountItems(), 0);
    EXPECT_FALSE(assistant->GetNextButton()->IsEnabled());
    // True means the command was handled, not that it did something. The keyboard path has to
    // respect the same block as the disabled button, which the unchanged step confirms.
    EXPECT_TRUE(assistant->GetCurrentPanel()->ProcessCommand(assistant_form::kNextButton));
    EXPECT_EQ(assistant->GetCurrentStep(), 1) << "Return does nothing either";
    EXPECT_TRUE(compte->asked.empty());
    assistant->GetQuitButton()->Clicked();
    EXPECT_TRUE(compte->asked.empty());
}

TEST_F(CompteAssistantsTest, TheAccountsCommandsOpenTheAssistantsThroughTheServices) {
    // Replaces the recording services with the real ones, so a command goes from the account
    // through the services to an actual assistant window.
    QLRCompteAssistantServices services;
    SetWindowServices(&services);
    // A type set beforehand gives the check at the end something to compare with after the set-up
    // assistant has been opened and quit.
    compte->SetType(2);
    struct Case {
        std::int32_t command;
        const char* title;
    };
    const Case cases[] = {
        {1112, "Assistant de param\x8Etrage du compte"},
        {1034, "Assistant de changement de la date d'historique de travail"},
        {1027, "Assistant de conversion en devise..."},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(compte->ProcessCommand(c.command)) << c.command;
        CPWindow* window = CPWindow::GetCurrentModalWindow();
        ASSERT_NE(window, nullptr) << c.command;
        auto* assistant = dynamic_cast<CPAssistantForm*>(window->GetOwner());
        ASSERT_NE(assistant, nullptr) << c.command;
        EXPECT_EQ(WindowTitle(assistant), c.title);
        // Each assistant is modal and has to be closed before the next command, or the following
        // case could find the wrong window.
        assistant->GetQuitButton()->Clicked();
        EXPECT_EQ(CPWindow::GetCurrentModalWindow(), nullptr) << c.command;
    }
    EXPECT_EQ(compte->GetType(), 2) << "set-up leaves the type as it was";
    EXPECT_TRUE(compte->asked.empty());
    // The local services object is about to go out of scope, so the fixture's own is installed
    // again; its destructor then clears the global pointer.
    SetWindowServices(&windows);
}

}  // namespace
