// The price document's assistant: its two panels, the document created, read, linked, changed and
// unlinked, and the readings that fail or stop part-way.

#include "app/account/modules/QLRCompteTitres.h"
#include "app/account/modules/QLRTitresUpdateAssistant.h"

#include "framework/dialogs/CPAssistantFormPanel.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPWindow.h"
#include "platform/views/PlatformWindow.h"
#include "tests/app/account/ModuleTesting.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/ViewTesting.h"

#include <QWidget>
#include "platform/time/Timer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_account::kNow;
using testing_pstring::Bytes;
using testing_pstring::P;

// The radio buttons' and the check box's ids in the panel.
constexpr std::int32_t kFirstChoice = 50;
constexpr std::int32_t kLinkBox = 65;

// Fixture with an account holding two securities, one with a code and one without, and an open
// module over them. Tests drive the assistant through its form items, queue the answers to file
// choosers and alerts, then compare prices and preferences.
class TitresUpdateTest : public testing_modules::ModuleTest {
protected:
    TitresUpdateTest() {
        // The application object must exist before any window is made, since Qt widgets can't be
        // created without one.
        platform::EnsureApplication();
        compte = New("Bourse");
        titres = compte->GetTitresSet();
        AddTitre("Action A", "FR0000000001", 10.0);
        AddTitre("Action B", "", 20.0);
        // The module is opened once both securities are in the set, so each test starts from
        // prices of 10 and 20 with no update date.
        module = std::make_unique<QLRCompteTitres>(*compte, true);
        module->Open(nullptr);
    }

    void AddTitre(const std::string& name, const std::string& isin, double cours) {
        Titre titre;
        // One price serves for both buying and selling, so a later difference between the two can
        // only come from a document.
        titre.coursAchat = titre.coursVente = cours;
        preference_testing::SetText(titre.codeISIN, isin);
        titres->Add(titres->GetUniqueID(), P(name).GetPtr(), &titre, sizeof titre);
    }

    // Gives one "buying/selling" pair for each security in set order, followed by "now" once it
    // has an update date. The starting state reads "10.00/10.00 20.00/20.00".
    std::string Prices() {
        std::string text;
        for (std::int32_t position = 1; position <= titres->CountResources(); ++position) {
            Titre titre;
            titres->Get(titres->GetIDAt(position, true), &titre, sizeof titre);
            char line[80];
            std::snprintf(line, sizeof line, "%.2f/%.2f%s", titre.coursAchat, titre.coursVente,
                          titre.dateMAJ != 0 ? " now" : "");
            text += (text.empty() ? "" : " ") + std::string(line);
        }
        return text;
    }

    // The assistant is still open when the command returns, so it is found as the owner of the
    // current modal window. The result is null if no modal window is up or its owner is something
    // else.
    CPAssistantForm* Run() {
        module->ProcessCommand(qlr_titres_command::kUpdateByFile);
        CPWindow* window = CPWindow::GetCurrentModalWindow();
        return window != nullptr ? dynamic_cast<CPAssistantForm*>(window->GetOwner()) : nullptr;
    }

    template <typename T>
    static T* Item(CPAssistantForm* assistant, std::int32_t id) {
        // Looks only in the panel now shown. Null means no panel, no item with this id, or an item
        // of another type.
        CPAssistantFormPanel* panel = assistant->GetCurrentPanel();
        for (std::uint32_t i = 1; panel != nullptr && i <= panel->CountItems(); ++i)
            if (panel->GetItemAt(i)->GetItemID() == id)
                return dynamic_cast<T*>(panel->GetItemAt(i));
        return nullptr;
    }

    // The choices offered: "*" after the one selected.
    static std::string Choices(CPAssistantForm* assistant) {
        std::string text;
        // Ids are tried one after another from the first until one is missing, so the radio
        // buttons must be numbered without gaps.
        for (std::int32_t id = kFirstChoice; auto* radio = Item<CPFormViewRadioButton>(assistant, id); ++id) {
            Str255 title{};
            radio->GetTitle(title);
            text += (text.empty() ? "" : "|") + Bytes(title) + (radio->GetValue() != 0 ? "*" : "");
        }
        // A panel without the box adds no brackets, which is how the linked panel's text differs
        // from the unlinked one.
        if (auto* box = Item<CPFormViewCheckBox>(assistant, kLinkBox)) {
            Str255 title{};
            box->GetTitle(title);
            text += " [" + Bytes(title) + (box->GetValue() != 0 ? "*" : "") + "]";
        }
        return text;
    }

    // Sets the value and then sends the click, as a user's press would do both. A failed assertion
    // leaves only this helper; the calling test goes on.
    static void Choose(CPAssistantForm* assistant, std::int32_t id) {
        auto* radio = Item<CPFormViewRadioButton>(assistant, id);
        ASSERT_NE(radio, nullptr);
        radio->SetValue(1);
        radio->Clicked();
    }

    static void Check(CPAssistantForm* assistant) {
        auto* box = Item<CPFormViewCheckBox>(assistant, kLinkBox);
        ASSERT_NE(box, nullptr);
        box->SetValue(1);
        box->Clicked();
    }

    static void Finish(CPAssistantForm* assistant) { assistant->GetNextButton()->Clicked(); }

    // Reads the module's live preferences. The account's own copy is a different matter: the tests
    // look at it only after the module is gone.
    QLRCompteTitresPrefs Prefs() {
        QLRCompteTitresPrefs prefs;
        module->GetPrefs(prefs);
        return prefs;
    }

    // Reads `path` with a link kept.
    void ReadLinked(const std::string& path) {
        CPAssistantForm* assistant = Run();
        ASSERT_NE(assistant, nullptr);
        Choose(assistant, kFirstChoice + 1);
        Check(assistant);
        prompts.ExpectOpenFile(path);
        // The chooser's answer is queued before this, because the document is asked for and read
        // while the button is handled.
        Finish(assistant);
    }

    // Members are destroyed in reverse order, so the module goes first, while the account it
    // refers to still exists.
    std::unique_ptr<QLR3Compte> compte;
    CPResourceSet* titres = nullptr;
    std::unique_ptr<QLRCompteTitres> module;
};

// Titles are in Mac Roman, where 8E is é and 88 is à. The literal is split after 8E because the
// next letter, e, is a hexadecimal digit and would be taken into the escape.
const std::string kUnlinked = "Cr\x8E" "er un document de mise \x88 jour des titres*|Lire un document de mise \x88 "
                              "jour des titres [Conserver un lien dynamique]";
// The order gives the ids the tests choose by: 50 updates, 51 opens, 52 changes the document and
// 53 stops the updates.
const std::string kLinked = "Mettre \x88 jour le cours des titres*|Ouvrir le document de mise \x88 jour|Changer de "
                            "document de mise \x88 jour|Arr\x90ter la mise \x88 jour des titres \x88 l'ouverture du "
                            "compte";

TEST_F(TitresUpdateTest, ReadingWithALinkThenChangingThenStopping) {
    // A record is name, code, buying price and selling price, separated by tabs and ended by a
    // carriage return. The second security has no code, so its field is left empty and its name
    // has to identify it.
    testing_files::WriteFileText(temp / "Cours.txt", "Action A\tFR0000000001\t11\t12\rAction B\t\t21\t22\r");
    testing_files::WriteFileText(temp / "Autres.txt", "Action A\t\t31\t32\r");
    CPAssistantForm* assistant = Run();
    ASSERT_NE(assistant, nullptr);
    Str255 title{};
    assistant->GetWindow()->GetTitle(title);
    EXPECT_EQ(Bytes(title), "Assistant de mise \x88 jour des titres");
    assistant->GetCurrentPanel()->GetHeading()->GetTitle(title);
    EXPECT_EQ(Bytes(title), "Mise \x88 jour du cours des titres");
    EXPECT_EQ(Choices(assistant), kUnlinked);
    EXPECT_FALSE(testing_views::GrabToPng(assistant->GetWindow()->GetNSWindow()->GetWidget(), "titres-assistant").empty());
    // Quits without choosing, so this first assistant serves only to check the titles and choices
    // before any link exists.
    assistant->GetQuitButton()->Clicked();

    ReadLinked(temp / "Cours.txt");
    EXPECT_EQ(Prices(), "11.00/12.00 now 21.00/22.00 now");
    ASSERT_EQ(Prefs().autoUpdate, 1);
    // Kept so that later steps can check that changing documents reuses this reference and that
    // stopping deletes it.
    const std::uint16_t link = Prefs().autoFileRefID;
    EXPECT_TRUE(compte->FileReferenceExists(static_cast<std::int16_t>(link)));

    assistant = Run();
    ASSERT_NE(assistant, nullptr);
    EXPECT_EQ(Choices(assistant), kLinked);
    EXPECT_FALSE(testing_views::GrabToPng(assistant->GetWindow()->GetNSWindow()->GetWidget(), "titres-assistant-lie").empty());
    // "Changer de document de mise à jour" reads the new one and moves the link to it.
    Choose(assistant, kFirstChoice + 2);
    prompts.ExpectOpenFile(temp / "Autres.txt");
    Finish(assistant);
    // The new document lists only the first security, so the second keeps the prices read from the
    // earlier one.
    EXPECT_EQ(Prices(), "31.00/32.00 now 21.00/22.00 now");
    EXPECT_EQ(Prefs().autoFileRefID, link);
    CPFileSpec linked;
    // The id alone can't show that the link moved, so the reference is resolved to the file it now
    // leads to.
    ASSERT_TRUE(compte->ResolveFileReference(static_cast<std::int16_t>(link), false, nullptr, nullptr, 0, nullptr,
                                             linked));
    EXPECT_EQ(FileSpecToPath(linked), temp / "Autres.txt");

    // "Mettre à jour le cours des titres" reads the linked document again.
    testing_files::WriteFileText(temp / "Autres.txt", "Action A\t\t41\t42\r");
    assistant = Run();
    // Nothing is chosen first because updating is already selected, and no chooser answer is
    // queued since the link supplies the document.
    Finish(assistant);
    EXPECT_EQ(Prices(), "41.00/42.00 now 21.00/22.00 now");

    // Stopping removes the link: the two first choices come back.
    assistant = Run();
    Choose(assistant, kFirstChoice + 3);
    Finish(assistant);
    EXPECT_EQ(Prefs().autoUpdate, 0);
    EXPECT_EQ(Prefs().autoFileRefID, 0);
    // The reference must leave the account too, not just the preferences that pointed to it.
    EXPECT_FALSE(compte->FileReferenceExists(static_cast<std::int16_t>(link)));
    assistant = Run();
    EXPECT_EQ(Choices(assistant), kUnlinked);
    assistant->GetQuitButton()->Clicked();

    // The link reaches the account with the module.
    ReadLinked(temp / "Cours.txt");
    // Destroying the module hands its preferences to the account. The module pointer is null
    // afterwards, so the check reads the account directly.
    module.reset();
    QLRCompteTitresPrefs stored;
    compte->GetTitresPrefs(stored);
    EXPECT_EQ(stored.autoUpdate, 1);
}

TEST_F(TitresUpdateTest, AMovedDocumentIsAskedForAndCancellingDoesNothing) {
    testing_files::WriteFileText(temp / "Cours.txt", "Action A\t\t11\t12\r");
    ReadLinked(temp / "Cours.txt");
    std::filesystem::create_directories(temp / "Ailleurs");
    // The file keeps its name but changes folder, so nothing is left at the path that was linked.
    std::filesystem::rename(temp / "Cours.txt", temp / "Ailleurs/Cours.txt");
    const std::string before = Prices();
    CPAssistantForm* assistant = Run();
    // Alert texts are compared in UTF-8, unlike the Mac Roman panel titles. Answer 2 cancels,
    // after which both the prices and the link must be as before.
    prompts.ExpectAlert("Fichier de mise \xC3\xA0 jour des cours", 2);
    Finish(assistant);
    EXPECT_EQ(Prices(), before);
    EXPECT_EQ(Prefs().autoUpdate, 1);
}

TEST_F(TitresUpdateTest, BadDocumentsAreToldOrStopPartWay) {
    struct Case {
        const char* name;
        const char* content;
        bool warned;
        const char* prices;
    };
    // A record short of a field is refused with an alert. Letters in a price stop the reading
    // silently: the first record stays applied and the third, with 5, is never reached. A code
    // that doesn't match leaves the security alone even though its name does.
    const Case cases[] = {
        {"three fields", "Action A\t\t11\r", true, "10.00/10.00 20.00/20.00"},
        {"letters in the second record", "Action A\t\t11\t12\rAction B\t\tonze\t12\rAction A\t\t5\t5\r", false,
         "11.00/12.00 now 20.00/20.00"},
        {"another security's code", "Action A\tFR0000000009\t11\t12\r", false, "10.00/10.00 20.00/20.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back the starting prices, 10 for position 1 and 20 for position 2, and clears the
        // dates, so no case sees what the one before it changed.
        for (std::int32_t position = 1; position <= titres->CountResources(); ++position) {
            const std::int16_t id = titres->GetIDAt(position, true);
            Titre titre;
            titres->Get(id, &titre, sizeof titre);
            titre.coursAchat = titre.coursVente = position * 10.0;
            titre.dateMAJ = 0;
            titres->Set(id, &titre, sizeof titre);
        }
        testing_files::WriteFileText(temp / "Cours.txt", c.content);
        CPAssistantForm* assistant = Run();
        ASSERT_NE(assistant, nullptr);
        Choose(assistant, kFirstChoice + 1);
        Check(assistant);
        prompts.ExpectOpenFile(temp / "Cours.txt");
        if (c.warned)
            prompts.ExpectAlert("Erreur de format de fichier de mise \xC3\xA0 jour des cours !");
        Finish(assistant);
        EXPECT_EQ(Prices(), c.prices);
        if (c.warned) {
            EXPECT_EQ(Prefs().autoUpdate, 0) << "no link after a failed reading";
        }
        // Cases without an alert may leave a link behind. It is dropped because a linked panel
        // gives the second button another meaning, and the next case needs that button to read a
        // document.
        module->StopUpdateLink();
    }
}

TEST_F(TitresUpdateTest, ACreatedDocumentReadsBackUnchanged) {
    CPAssistantForm* assistant = Run();
    // Creating is the choice already selected, so only the link box needs a click.
    Check(assistant);
    prompts.ExpectSaveFile(temp / "Mise a jour.txt");
    Finish(assistant);
    EXPECT_EQ(prompts.Shown().back().text, "Mise \xC3\xA0 jour des titres");
    EXPECT_EQ(Prefs().autoUpdate, 1);
    EXPECT_TRUE(std::filesystem::exists(temp / "Mise a jour.txt"));
    // Writing the document leaves the securities undated; only a reading dates them.
    EXPECT_EQ(Prices(), "10.00/10.00 20.00/20.00");

    // Read back through the link: the same prices, dated now.
    assistant = Run();
    // The created file is the linked one, so the default choice reads it straight back. Equal
    // prices with a date show that what was written can be parsed.
    Finish(assistant);
    EXPECT_EQ(Prices(), "10.00/10.00 now 20.00/20.00 now");

    // Cancelled choosers change nothing.
    assistant = Run();
    Choose(assistant, kFirstChoice + 2);
    // No path stands for a cancelled chooser, and the existing link has to survive it.
    prompts.ExpectOpenFile(std::nullopt);
    Finish(assistant);
    EXPECT_EQ(Prefs().autoUpdate, 1);
}

}  // namespace
