// The group's assistants, driven step by step: the new group's folder in Documents or elsewhere,
// the import from QIF or transfer files, and the first settings of the open group.

#include "documents/group/QLRUserAssistants.h"

#include "tests/app/shell/ShellTesting.h"
#include "tests/documents/group/GroupComptesTesting.h"
#include "tests/testing/ViewTesting.h"

#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPAssistantFormPanel.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "model/context/QLRWindowServices.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "model/records/CompanyRecords.h"
#include "platform/time/Timer.h"
#include "platform/views/PlatformWindow.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using testing_pstring::P;

// Turns a Pascal string, whose first byte is its length, into a std::string without changing the
// bytes; accents stay in Mac Roman.
std::string MacText(ConstStringPtr text) {
    return {reinterpret_cast<const char*>(text) + 1, text[0]};
}

std::string PathOf(const CPFileSpec& spec) {
    return FileSpecToPath(spec);
}

// The application, which notes the groups the assistants ask for and the commands sent to it, and
// lists the VAT-rate files of a folder of the test's.
class MakerApplication : public testing_group::TestApplication {
public:
    // The group-making overrides note their arguments and report success without creating
    // anything, so a folder found on disk afterwards was made by the assistant.
    bool NewGroupInFolder(const CPFileSpec& folder, std::int16_t kind) override {
        made.push_back("dossier " + PathOf(folder) + " " + std::to_string(kind));
        return true;
    }
    bool NewGroupFromXmd(const CPFileSpec& folder, const CPFileSpec& file) override {
        // Here the new group's folder comes first and the source file second, while the QIF entry
        // below has the source folder first. Expected strings must follow each order.
        made.push_back("xmd " + PathOf(folder) + " " + PathOf(file));
        return true;
    }
    bool NewGroupFromQifFolder(const CPFileSpec& qifFolder, const CPFileSpec& groupFolder) override {
        made.push_back("qif " + PathOf(qifFolder) + " " + PathOf(groupFolder));
        return true;
    }
    bool ProcessCommand(std::int32_t command) override {
        commands.push_back(command);
        return true;
    }
    void GetDataFiles(std::int16_t kind, CPArray_T<CPFileSpec>& files) override {
        // While no folder is set, nothing is listed; GroupSettingsTest sets one.
        if (kind == 15 && tauxFolder.path[0] != 0)
            ListFolderItems(tauxFolder, files, true, true);
    }

    std::vector<std::string> made;
    std::vector<std::int32_t> commands;
    CPFileSpec tauxFolder{};
};

// Stands in for the window services as long as it lives, by registering itself on construction and
// clearing the registration at the end.
class PrefsWindows : public QLRWindowServices {
public:
    PrefsWindows() { SetWindowServices(this); }
    ~PrefsWindows() override { SetWindowServices(nullptr); }
    void OpenGroupPrefsDialog(QLRUserPreferences* group, std::int16_t page) override {
        // Both the page passed in and the one stored in the group are noted, because the assistant
        // passes 0 and leaves the real choice, 23, in the group.
        opened.push_back("prefs " + std::to_string(page) + " page " + std::to_string(group->GetPreferencesPage()));
    }
    std::vector<std::string> opened;
};

// Looks in the current panel alone, so one id means different items at different steps: 50 and 51
// are the kind at step 1 and the place at the folder step. Items count from 1. The result is null
// if the id is absent or the item is of another type.
template <typename T>
T* Item(CPAssistantForm* assistant, std::int32_t id) {
    CPAssistantFormPanel* panel = assistant->GetCurrentPanel();
    for (std::uint32_t i = 1; panel != nullptr && i <= panel->CountItems(); ++i)
        if (panel->GetItemAt(i)->GetItemID() == id)
            return dynamic_cast<T*>(panel->GetItemAt(i));
    return nullptr;
}

std::string Heading(CPAssistantForm* assistant) {
    Str255 text;
    return MacText(assistant->GetCurrentPanel()->GetHeading()->GetTitle(text));
}

// Accepts null, as Item may return it: the cast then gives null and the title is empty.
std::string TitleOf(CPFormViewItem* item) {
    Str255 text;
    auto* control = dynamic_cast<CPControl*>(item);
    return control != nullptr ? MacText(control->GetTitle(text)) : std::string();
}

// Item 31 is the name field of the folder step; the assistant must be on that step, as the result
// of the lookup is used directly.
std::string FieldText(CPAssistantForm* assistant) {
    Str255 text;
    return MacText(Item<CPFormViewTextField>(assistant, 31)->GetText(text, 255));
}

// Sets the text and then reports the change as typing would, so that the assistant can react, for
// instance by turning off the Next button for an empty name. The assertion leaves this helper, not
// the test.
void Type(CPAssistantForm* assistant, const std::string& text) {
    auto* field = Item<CPFormViewTextField>(assistant, 31);
    ASSERT_NE(field, nullptr);
    field->SetText(P(text), 255, false);
    field->TextChanged(P(text));
}

// Selects the button before sending its click. On the folder step a click on 51 opens the save
// panel at once, so the panel's answer has to be queued before this is called.
void Radio(CPAssistantForm* assistant, std::int32_t id) {
    auto* radio = Item<CPFormViewRadioButton>(assistant, id);
    ASSERT_NE(radio, nullptr);
    radio->SetValue(1);
    radio->Clicked();
}

// A missing item gives -1, which cannot be mistaken for an unselected button's 0.
std::int32_t ValueOf(CPAssistantForm* assistant, std::int32_t id) {
    auto* control = Item<CPControl>(assistant, id);
    return control != nullptr ? control->GetValue() : -1;
}

// On the last step this ends the assistant, after which the tests no longer use the pointer.
void Next(CPAssistantForm* assistant) {
    assistant->GetNextButton()->Clicked();
}

void Grab(CPAssistantForm* assistant, const std::string& name) {
    QWidget* window = assistant->GetWindow()->GetNSWindow()->GetWidget();
    // No events processed: the modal run would start and wait for the user.
    EXPECT_FALSE(testing_views::GrabToPng(window, name).empty());
}

// Runs the assistants against a home folder inside the test's temporary one, so that Documents is
// not the user's. The application and the window services record what is asked of them.
class GroupAssistantsTest : public testing_group_comptes::GroupComptesTest<MakerApplication> {
protected:
    GroupAssistantsTest() {
        platform::EnsureApplication();
        std::filesystem::create_directories(temp.Path() / "home" / "Documents");
        // Has to come before an assistant is made, because the default place is worked out from
        // the home folder.
        environment.Set("HOME", temp / "home");
        // No user-dirs file of the user's to move Documents elsewhere.
        environment.Set("XDG_CONFIG_HOME", temp / "config");
        // The remembered choices are shared by the whole process. They are reset here and again in
        // the destructor so that one test's last kind or place does not become the next one's
        // default.
        GetGroupAssistantChoices() = QLRGroupAssistantChoices();
    }
    ~GroupAssistantsTest() override { GetGroupAssistantChoices() = QLRGroupAssistantChoices(); }

    // Only builds the path; creates nothing.
    std::string Documents(const std::string& rest) const { return temp / ("home/Documents/" + rest); }

    testing_shell::ScopedEnvironment environment;
    PrefsWindows windows;
};

// ---- The new group of accounts ----------------------------------------------------------------

TEST_F(GroupAssistantsTest, PersonnelProposesMesComptesInComptesPersonnelsAndIsRemembered) {
    // The tests do not delete the assistants they make; each is brought to its end by its last
    // step or by the Quit button.
    auto* assistant = new QLRUserNewComptesAssistantForm(&app);
    EXPECT_EQ(Heading(assistant), "Assistant de cr\x8E" "ation du groupe de comptes");
    EXPECT_EQ(ValueOf(assistant, 50), 1) << "a professional group at first";
    Grab(assistant, "group-new-step-1");
    Radio(assistant, 51);
    Next(assistant);
    EXPECT_EQ(Heading(assistant), "Cr\x8E" "ation du groupe de comptes");
    EXPECT_EQ(TitleOf(Item<CPFormViewItem>(assistant, 50)), "Dans le dossier Comptes personnels de Documents");
    EXPECT_EQ(ValueOf(assistant, 50), 1);
    EXPECT_EQ(FieldText(assistant), "Mes comptes");
    Grab(assistant, "group-new-step-2");
    Next(assistant);
    // The trailing number is the kind: 1 for a personal group, 0 for a professional one.
    EXPECT_EQ(app.made, std::vector<std::string>{"dossier " + Documents("Comptes personnels/Mes comptes") + " 1"});
    // The assistant makes the parent folder and leaves the group's own folder to whoever makes the
    // group.
    EXPECT_TRUE(std::filesystem::is_directory(Documents("Comptes personnels")));
    EXPECT_FALSE(std::filesystem::exists(Documents("Comptes personnels/Mes comptes"))) << "the container makes it";
    EXPECT_EQ(CPWindow::GetCurrentModalWindow(), nullptr);

    assistant = new QLRUserNewComptesAssistantForm(&app);
    EXPECT_EQ(ValueOf(assistant, 51), 1) << "the last kind chosen";
    // Changing the kind changes both the parent folder and the proposed name on the next step.
    Radio(assistant, 50);
    Next(assistant);
    EXPECT_EQ(TitleOf(Item<CPFormViewItem>(assistant, 50)), "Dans le dossier Comptes professionnels de Documents");
    EXPECT_EQ(FieldText(assistant), "Comptes Artiste-Auteur");
    assistant->GetQuitButton()->Clicked();
    // Still the one entry of the first assistant: quitting asks for no group.
    EXPECT_EQ(app.made.size(), 1u);
}

TEST_F(GroupAssistantsTest, AFolderOfThatNameKeepsTheStep) {
    std::filesystem::create_directories(Documents("Comptes professionnels/Atelier"));
    auto* assistant = new QLRUserNewComptesAssistantForm(&app);
    Next(assistant);
    Type(assistant, "Atelier");
    // Alert texts are compared in UTF-8, so é is C3 A9 here where a title has 8E. The alert is
    // queued before the click because it comes up during it.
    prompts.ExpectAlert("Un dossier portant le nom Atelier existe d\xC3\xA9j\xC3\xA0 !");
    Next(assistant);
    EXPECT_EQ(assistant->GetCurrentStep(), 2);
    // Return goes through the same check.
    prompts.ExpectAlert("Un dossier portant le nom Atelier existe d\xC3\xA9j\xC3\xA0 !");
    EXPECT_TRUE(assistant->GetCurrentPanel()->ProcessCommand(assistant_form::kNextButton));
    EXPECT_EQ(assistant->GetCurrentStep(), 2);
    EXPECT_TRUE(app.made.empty());
    assistant->GetQuitButton()->Clicked();
    EXPECT_TRUE(app.made.empty());
}

TEST_F(GroupAssistantsTest, ANameThatLeavesTheFolderStaysInIt) {
    auto* assistant = new QLRUserNewComptesAssistantForm(&app);
    Next(assistant);
    Type(assistant, "../Ailleurs");
    Next(assistant);
    // The slash becomes a hyphen, which makes the name a single folder name: "../Ailleurs" cannot
    // climb out of Comptes professionnels.
    EXPECT_EQ(app.made, std::vector<std::string>{"dossier " + Documents("Comptes professionnels/..-Ailleurs") + " 0"});
}

TEST_F(GroupAssistantsTest, TheOtherPlaceComesFromTheSavePanelAndCancellingSelectsDocuments) {
    auto* assistant = new QLRUserNewComptesAssistantForm(&app);
    Next(assistant);
    // No value means the user cancels the panel. The choice must then fall back to Documents,
    // since there is no other place to use.
    prompts.ExpectSaveFile(std::nullopt);
    Radio(assistant, 51);
    EXPECT_EQ(prompts.Shown().back().message, "Nom du dossier :");
    // The panel starts from the name in the field.
    EXPECT_EQ(prompts.Shown().back().text, "Comptes Artiste-Auteur");
    EXPECT_EQ(ValueOf(assistant, 50), 1);
    EXPECT_EQ(ValueOf(assistant, 51), 0);

    // "Suite": a name in Documents, anything elsewhere.
    Type(assistant, "");
    EXPECT_FALSE(assistant->GetNextButton()->IsEnabled());
    prompts.ExpectSaveFile(temp / "Ailleurs");
    Radio(assistant, 51);
    // The field is still empty, but the name now comes from the save panel, so the step can go on.
    EXPECT_TRUE(assistant->GetNextButton()->IsEnabled());
    Next(assistant);
    EXPECT_EQ(app.made, std::vector<std::string>{"dossier " + (temp / "Ailleurs") + " 0"});
    EXPECT_FALSE(std::filesystem::exists(Documents("Comptes professionnels"))) << "Documents untouched";
}

// ---- The import of accounts -------------------------------------------------------------------

TEST_F(GroupAssistantsTest, QifFilesMustEndInQifAndTheirFolderIsImported) {
    std::filesystem::create_directories(temp.Path() / "qif");
    auto* assistant = new QLRUserImportComptesAssistantForm(&app);
    EXPECT_EQ(Heading(assistant), "Bienvenue dans l'assistant d'importation de comptes");
    EXPECT_EQ(ValueOf(assistant, 50), 1);
    Grab(assistant, "group-import-step-1");
    // The kind chosen at step 1 decides the branch: QIF files go to step 2, a transfer file to
    // step 3, and both lead to step 4 for the folder.
    Next(assistant);
    EXPECT_EQ(assistant->GetCurrentStep(), 2);
    Grab(assistant, "group-import-step-2");

    prompts.ExpectOpenFile(std::nullopt);
    Next(assistant);
    EXPECT_EQ(assistant->GetCurrentStep(), 2) << "cancelled: still here";
    prompts.ExpectOpenFile(temp / "qif/banque.txt");
    prompts.ExpectAlert("D\xC3\xA9sol\xC3\xA9, le nom du fichier doit se terminer par .qif.");
    Next(assistant);
    EXPECT_EQ(assistant->GetCurrentStep(), 2);
    // The ending is compared without regard to case. The files named in these answers are not
    // created, so the step judges the name alone.
    prompts.ExpectOpenFile(temp / "qif/Courant.QIF");
    Next(assistant);
    EXPECT_EQ(assistant->GetCurrentStep(), 4);
    EXPECT_EQ(TitleOf(Item<CPFormViewItem>(assistant, 50)), "Dans le dossier Comptes professionnels de Documents");
    EXPECT_EQ(FieldText(assistant), "Comptes Artiste-Auteur");
    Grab(assistant, "group-import-step-4");
    assistant->GetBackButton()->Clicked();
    // Back from step 4 returns to the step of the chosen kind, 2 here, not to the step numbered
    // before it.
    EXPECT_EQ(assistant->GetCurrentStep(), 2);
    prompts.ExpectOpenFile(temp / "qif/Courant.qif");
    Next(assistant);
    Type(assistant, "Import");
    Next(assistant);
    // The folder that holds the chosen file is passed on, not the file itself.
    EXPECT_EQ(app.made, std::vector<std::string>{"qif " + (temp / "qif") + " " +
                                                 Documents("Comptes professionnels/Import")});
}

TEST_F(GroupAssistantsTest, ATransferFileGoesToItsStepAndTheFolderChoiceIsKept) {
    auto* assistant = new QLRUserImportComptesAssistantForm(&app);
    Radio(assistant, 51);
    Next(assistant);
    EXPECT_EQ(assistant->GetCurrentStep(), 3);
    Grab(assistant, "group-import-step-3");
    // The ending accepted by the other branch is refused here, and the step stays.
    prompts.ExpectOpenFile(temp / "transfert.qif");
    prompts.ExpectAlert(std::nullopt);
    Next(assistant);
    EXPECT_EQ(assistant->GetCurrentStep(), 3);
    prompts.ExpectOpenFile(temp / "transfert.xmd");
    Next(assistant);
    // Choosing the other place before going back sets up the check below: the place must survive
    // the trip through step 3 and a second choice of file.
    prompts.ExpectSaveFile(temp / "Transfert");
    Radio(assistant, 51);
    assistant->GetBackButton()->Clicked();
    EXPECT_EQ(assistant->GetCurrentStep(), 3) << "back by the kind";
    prompts.ExpectOpenFile(temp / "transfert.xmd");
    Next(assistant);
    EXPECT_EQ(ValueOf(assistant, 51), 1) << "the other place stays chosen";
    Next(assistant);
    EXPECT_EQ(app.made,
              std::vector<std::string>{"xmd " + (temp / "Transfert") + " " + (temp / "transfert.xmd")});

    assistant = new QLRUserImportComptesAssistantForm(&app);
    EXPECT_EQ(ValueOf(assistant, 51), 1) << "the last kind chosen";
    assistant->GetQuitButton()->Clicked();
}

// ---- The first settings of the open group -----------------------------------------------------

class GroupSettingsTest : public GroupAssistantsTest {
protected:
    // Lays out a folder of VAT-rate lists with two files to be offered and three entries to be
    // passed over: a subfolder, a file that is not text and a hidden one.
    GroupSettingsTest() : group(NewGroup()) {
        std::filesystem::create_directories(temp.Path() / "tva" / "dossier");
        // The list we ship.
        const std::filesystem::path france = std::filesystem::path(__FILE__).parent_path() /
                                             "../../../app/data/Mod\xC3\xA8les/Taux de TVA/Taux de TVA France.txt";
        std::filesystem::copy_file(france, temp.Path() / "tva" / "Taux de TVA France.txt");
        // One rate per line: name, tab, rate with a decimal comma, then a carriage return. The
        // contents are Mac Roman while the file names are UTF-8.
        testing_files::WriteFileText(temp / "tva/Anciens taux.txt", "Ancien 19,6 %\t19,6\r");
        testing_files::WriteFileText(temp / "tva/Lisez-moi.rtf", "pas une liste");
        testing_files::WriteFileText(temp / "tva/.cach\xC3\xA9.txt", "Cach\x8E\t1\r");
        app.tauxFolder = testing_files::Spec(temp / "tva");
    }

    // Reads the settings, changes them and writes them back, so successive calls add up: an income
    // set by one call is still there when the next sets the activity.
    void SetActivite(const std::function<void(QLRUserAuteurActivitePrefs&)>& change) {
        QLRUserAuteurActivitePrefs prefs{};
        group.GetAuteurActivitePrefs(prefs);
        change(prefs);
        group.SetAuteurActivitePrefs(prefs, false);
    }

    // Gives the names in the order of the set, on which the check of the import order depends.
    std::vector<std::string> TauxNames() {
        std::vector<std::string> names;
        CPResourceSet* set = group.GetTauxTVASet();
        for (std::int32_t i = 1; i <= set->CountResources(); ++i) {
            Str255 name;
            set->GetNameAt(i, name);
            names.push_back(MacText(name));
        }
        return names;
    }

    QLRUserPreferences& group;
};

TEST_F(GroupSettingsTest, SuiteNeedsAnActiviteThenTheChosenListsAreImportedInListOrder) {
    auto* assistant = new QLRNewGroupAssistantForm(&group);
    EXPECT_EQ(Heading(assistant), "Bienvenue dans l'assistant du groupe de comptes");
    Grab(assistant, "group-settings-step-1");
    Next(assistant);
    EXPECT_EQ(Heading(assistant), "Pr\x8E" "f\x8E" "rences du groupe...");
    Grab(assistant, "group-settings-step-2");
    // Item 43 opens the preferences on this step, and on step 4 it is the import button.
    Item<CPFormViewButton>(assistant, 43)->Clicked();
    EXPECT_EQ(windows.opened, std::vector<std::string>{"prefs 0 page 23"});

    // An artist-author's income without an activity.
    SetActivite([](QLRUserAuteurActivitePrefs& p) { p.photographie_N_1 = 1200.0; });
    prompts.ExpectAlert("Vous devez imp\xC3\xA9rativement d\xC3\xA9" "finir une activit\xC3\xA9 dans l'onglet "
                        "Activit\xC3\xA9 des pr\xC3\xA9" "f\xC3\xA9rences du groupe.");
    Next(assistant);
    EXPECT_EQ(assistant->GetCurrentStep(), 2);
    SetActivite([](QLRUserAuteurActivitePrefs& p) { p.photographie = 1; });
    Next(assistant);
    // Step 2 leads straight to 4, and Back from 4 returns to 2.
    EXPECT_EQ(assistant->GetCurrentStep(), 4);
    EXPECT_EQ(Heading(assistant), "C'est fini !");

    auto* list = Item<CPAssistantFormList>(assistant, 80);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->CountLines(), 2) << "text files only, no folder, nothing hidden";
    Str255 name;
    // Lines count from 0, unlike items and resources, and show the file name without its
    // extension.
    list->GetText(0, name);
    EXPECT_EQ(MacText(name), "Anciens taux");
    list->GetText(1, name);
    EXPECT_EQ(MacText(name), "Taux de TVA France");
    auto* import = Item<CPFormViewButton>(assistant, 43);
    EXPECT_FALSE(import->IsEnabled());
    Grab(assistant, "group-settings-step-4");

    const std::size_t before = TauxNames().size();
    list->SelectAllLines(true);
    // The status change is sent by hand after the selection, as a user's selection would send it;
    // the import button is turned on by then.
    list->CommandStatusChanged();
    EXPECT_TRUE(import->IsEnabled());
    prompts.ExpectAlert("");
    import->Clicked();
    const std::vector<std::string> names = TauxNames();
    const std::vector<std::string> wanted = {"Ancien 19,6 %",
                                             "Taux normal 20 %",
                                             "Taux interm\x8E" "diaire 10 %",
                                             "Taux r\x8E" "duit 5,5 %",
                                             "Taux particulier 2,1 %",
                                             "Achats 20 %",
                                             "Achats 10 %",
                                             "Achats 5,5 %",
                                             "Achats 2,1 %",
                                             "Achats prestations 20 %",
                                             "Achats prestations 10 %",
                                             "Achats prestations 5,5 %",
                                             "Achats prestations 2,1 %",
                                             "Achats immobilis\x8Es 20 %",
                                             "Achats prest. immo. 20 %"};
    ASSERT_EQ(names.size(), before + wanted.size());
    // The group had rates before the import, so only the tail is compared. The single rate of
    // "Anciens taux" comes first because its file is listed first, then the fourteen of the
    // shipped list in file order.
    EXPECT_EQ(std::vector<std::string>(names.end() - static_cast<std::ptrdiff_t>(wanted.size()), names.end()), wanted);
    CPResourceSet* set = group.GetTauxTVASet();
    TauxTVA reduit;
    std::int16_t id = 0;
    ASSERT_TRUE(set->GetByName(P("Taux r\x8E" "duit 5,5 %"), &id, &reduit, sizeof reduit));
    // The comma of "5,5" was read as a decimal separator.
    EXPECT_DOUBLE_EQ(reduit.taux, 5.5);

    assistant->GetBackButton()->Clicked();
    EXPECT_EQ(assistant->GetCurrentStep(), 2);
    Next(assistant);
    Next(assistant);
    EXPECT_TRUE(app.commands.empty()) << "a group with accounts is asked nothing";
    EXPECT_EQ(CPWindow::GetCurrentModalWindow(), nullptr);
}

TEST_F(GroupSettingsTest, ASelfEmployedPersonWhoIsNoArtistAuthorGoesOnWithoutAnActivity) {
    // The VAT regime chosen, nothing of an artist-author's.
    SetActivite([](QLRUserAuteurActivitePrefs& p) { p.regimeTva = 1; });
    auto* assistant = new QLRNewGroupAssistantForm(&group);
    Next(assistant);
    Next(assistant);
    EXPECT_EQ(assistant->GetCurrentStep(), 4);
    assistant->GetQuitButton()->Clicked();
}

TEST_F(GroupSettingsTest, AGroupWithoutAccountsIsOfferedItsFirstOne) {
    ASSERT_TRUE(app.OpenGroup(Spec("Vide.soc"), true));
    QLRUserPreferences* empty = app.GetUserPreferences()->GetGroupDocument();
    // The question is answered with button 2, then with button 1, each time on a new assistant for
    // the same empty group.
    for (int yes : {2, 1}) {
        auto* assistant = new QLRNewGroupAssistantForm(empty);
        prompts.ExpectAlert("Souhaitez-vous cr\xC3\xA9" "er un premier compte maintenant ?", yes);
        assistant->GetQuitButton()->Clicked();
    }
    // The list is not cleared between the two rounds, so a single entry shows that one answer
    // sends the command and the other sends nothing.
    EXPECT_EQ(app.commands, std::vector<std::int32_t>{2});
}

}  // namespace
