// The artist-author editions in the main window: the assistant run as the display is made, what
// its answer changes, the preview bar and the pictures of a year of royalties.

#include "app/business/artist/displays/QLRMainWindowEditionDisplays.h"

#include "app/group/displays/QLRGroupDisplays.h"
#include "documents/account/QLRCompte.h"
#include "framework/dialogs/CPAssistantFormPanel.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPWindow.h"
#include "model/records/OperationRecords.h"
#include "platform/views/PlatformView.h"
#include "platform/views/PlatformWindow.h"
#include "tests/app/shell/mainwindow/MainWindowTesting.h"
#include "tests/documents/group/GroupComptesTesting.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

using namespace testing_mainwindow;

// ShowDisplay takes these ids. A caller that also names a display class must pair it with the
// matching id, since a mismatch only shows up as a null cast.
constexpr std::int16_t kDroits = 3910;
constexpr std::int16_t kRevenus = 3911;
constexpr std::int16_t kCharges = 3912;

// Each test stores settings in the group with StoreLast, shows an edition, then drives the modal
// assistant that Assistant finds. What changed is read back from the display's report, the group's
// stored settings and the accounts that are open.
class EditionDisplaysTest : public MainWindowFixture {
protected:
    // The displays are registered before a test body runs, so the edition ids can already be
    // resolved at the first ShowDisplay.
    EditionDisplaysTest() {
        RegisterGroupDisplays(GetDisplayRegistry());
        RegisterArtistDisplays(GetDisplayRegistry());
    }

    // "Pro" with the professional option, "Perso" without; neither open.
    QLRUserPreferences& OpenComptes() {
        OpenGroup({{"Pro"}, {"Perso"}});
        QLRUserPreferences& group = *Window().GetUserPreferences();
        // Positions count from 1 in the order given to OpenGroup, so 1 is "Pro" and 2 is "Perso".
        group.SetCompteInModule(1, 12, true);
        group.SetCompteInModule(2, 12, false);
        return group;
    }
    static bool IsOpen(QLRUserPreferences& group, std::int32_t position) {
        QLRCompte* compte = nullptr;
        return group.FindOpenCompte(position, compte, false) && compte != nullptr;
    }
    // Null covers both the absence of a modal window and a modal window owned by something else,
    // so the same call can check that the assistant is up or gone.
    static CPAssistantForm* Assistant() {
        CPWindow* modal = CPWindow::GetCurrentModalWindow();
        return modal != nullptr ? dynamic_cast<CPAssistantForm*>(modal->GetOwner()) : nullptr;
    }
    template <typename Display>
    Display* Show(std::int16_t id) {
        // The call returns with the assistant still up, which lets a test click its buttons
        // afterwards. The cast gives null when another class of display is current.
        Window().ShowDisplay(id, false);
        return dynamic_cast<Display*>(Window().GetCurrentDisplay());
    }
    // Must run before the display is shown, because the assistant starts from the group's stored
    // settings. The period is the whole of 2024, and fields not set here keep their defaults.
    static void StoreLast(QLRUserPreferences& group, std::uint8_t which, std::uint8_t type) {
        QLRLivreComptesInfos infos;
        infos.debut = MakeCPDate(1, 1, 2024);
        infos.fin = MakeCPDate(31, 12, 2024);
        infos.whichComptes = which;
        infos.type = type;
        group.SetLivreComptesInfos(infos);
    }
};

TEST_F(EditionDisplaysTest, AQuittedAssistantLeavesTheEditionAsItStarted) {
    QLRUserPreferences& group = OpenComptes();
    // Type 8 differs from the starting type 0, so the report's own settings and the group's stored
    // ones can be told apart below.
    StoreLast(group, 2, 8);
    auto* display = Show<QLRMainWindowGroupeDroitsDisplay>(kDroits);
    ASSERT_NE(display, nullptr);
    CPAssistantForm* assistant = Assistant();
    ASSERT_NE(assistant, nullptr) << "the assistant runs as the display is made";
    assistant->GetQuitButton()->Clicked();
    EXPECT_EQ(Assistant(), nullptr);
    // A default-constructed record supplies the expected start date, so the test holds whatever
    // that default is.
    const QLRLivreComptesInfos started;
    EXPECT_EQ(display->GetReport().GetInfos().debut, started.debut);
    EXPECT_EQ(display->GetReport().GetInfos().type, 0);
    EXPECT_GE(display->GetPreview().CountPages(), 1) << "the starting edition is shown";
    QLRLivreComptesInfos stored;
    group.GetLivreComptesInfos(stored);
    EXPECT_EQ(stored.type, 8) << "the group's last settings are kept";
    // Setting 2 opens both accounts once accepted, so finding them closed shows that quitting
    // opens none.
    EXPECT_FALSE(IsOpen(group, 1));
    EXPECT_FALSE(IsOpen(group, 2));
}

TEST_F(EditionDisplaysTest, AcceptedSettingsOpenTheAccountsTheyNameAndAreKept) {
    QLRUserPreferences& group = OpenComptes();
    struct Case {
        std::int16_t display;
        std::uint8_t which;
        bool proOpen;
        bool persoOpen;
    };
    // The professional accounts first, then every account.
    for (const Case& c : {Case{kRevenus, 1, true, false}, Case{kCharges, 2, true, true}}) {
        SCOPED_TRACE(c.display);
        // The order of the cases matters because accounts stay open between passes. The first pass
        // opens "Pro" alone and the second adds "Perso"; the other way round, "Perso" would
        // already be open when the first case expects it closed.
        StoreLast(group, c.which, 1);
        Window().ShowDisplay(c.display, false);
        CPAssistantForm* assistant = Assistant();
        ASSERT_NE(assistant, nullptr);
        // Nothing is edited before the click, so the settings accepted are those StoreLast has
        // just put in the group.
        assistant->GetNextButton()->Clicked();
        EXPECT_EQ(IsOpen(group, 1), c.proOpen);
        EXPECT_EQ(IsOpen(group, 2), c.persoOpen);
        QLRLivreComptesInfos stored;
        group.GetLivreComptesInfos(stored);
        EXPECT_EQ(stored.whichComptes, c.which);
        EXPECT_EQ(stored.type, 1);
    }
    // The last case leaves the charges edition current. Its report must carry the accepted type
    // and start date, where a quit assistant leaves the defaults.
    auto* charges = dynamic_cast<QLRMainWindowGroupeChargesDisplay*>(Window().GetCurrentDisplay());
    ASSERT_NE(charges, nullptr);
    EXPECT_EQ(charges->GetReport().GetInfos().type, 1);
    EXPECT_EQ(charges->GetReport().GetInfos().debut, MakeCPDate(1, 1, 2024));
}

TEST_F(EditionDisplaysTest, TheBarsPreviousPageButtonSaysTheFirstPagesText) {
    OpenComptes();
    auto* display = Show<QLRMainWindowGroupeDroitsDisplay>(kDroits);
    ASSERT_NE(display, nullptr);
    // The bar is tested apart from any settings, so the assistant is simply dismissed if it is up.
    if (CPAssistantForm* assistant = Assistant())
        assistant->GetQuitButton()->Clicked();
    const auto& buttons = display->GetButtons();
    ASSERT_NE(buttons[3], nullptr);
    ASSERT_NE(buttons[4], nullptr);
    const QString first = buttons[3]->GetNSView()->GetWidget()->toolTip();
    EXPECT_EQ(first, QStringLiteral("Aller à la première page"));
    EXPECT_EQ(buttons[4]->GetNSView()->GetWidget()->toolTip(), first);
    EXPECT_EQ(buttons[4]->GetCommand(), 933);
}

// A year of royalties in the professional account, each edition's preview as a person sees it.
TEST_F(EditionDisplaysTest, EachEditionShowsAYearOfRoyalties) {
    QLRUserPreferences& group = OpenComptes();
    // The account is opened by the test itself, since entries have to be in it before any
    // assistant runs.
    QLRCompte* pro = group.OpenCompte(1, false);
    ASSERT_NE(pro, nullptr);
    Categorie royalty;
    royalty.SetCode(CategorieCode::k751ECR);
    Categorie cs;
    cs.SetCode(CategorieCode::k619100);
    Categorie papier(Categorie::kExpense);
    // AddNamed's result is the new category's id, narrowed to the unsigned 16-bit type that
    // operations and splits hold.
    const auto ecr = static_cast<std::uint16_t>(
        testing_group_comptes::AddNamed<Categorie>(pro->GetCategoriesSet(), "Droits d'auteur", royalty));
    const auto social = static_cast<std::uint16_t>(
        testing_group_comptes::AddNamed<Categorie>(pro->GetCategoriesSet(), "Cotisations", cs));
    const auto fournitures = static_cast<std::uint16_t>(
        testing_group_comptes::AddNamed<Categorie>(pro->GetCategoriesSet(), "Fournitures", papier));
    // Over the twelve months the royalties come to 12,078 (12 x 1000 + 78), the contributions to
    // 960 and the supplies to 426.
    for (std::uint16_t month = 1; month <= 12; ++month) {
        // The amount equals the sum of the two splits below: in January 1001 - 80 = 921, which is
        // 920 + 1. Change one side and the other must follow.
        Operation operation = testing_account::MakeOperation("Droits " + std::to_string(month), 920.0 + month, 1,
                                                             MakeCPDate(10, month, 2024));
        // Receives the position of the royalty operation, which the splits need. The purchase
        // further down overwrites it, so the splits have to be added first.
        std::uint32_t at = 0;
        pro->AddOperation(operation, at, false);
        // The categories sit on the splits, so one payment feeds both royalties and contributions.
        for (const auto& [amount, categorie] : {std::pair{1000.0 + month, ecr}, std::pair{-80.0, social}}) {
            SousOperation split = testing_account::MakeSplit("Contrat", amount);
            split.categorie = categorie;
            std::uint32_t position = 0;
            pro->AddSousOperation(at, split, position);
        }
        Operation achat = testing_account::MakeOperation("Papier", -35.5, 1, MakeCPDate(20, month, 2024));
        // The purchase has no splits, so its category goes on the operation itself.
        achat.categorie = fournitures;
        pro->AddOperation(achat, at, false);
    }
    struct Case {
        std::int16_t display;
        std::uint8_t type;
        const char* picture;
    };
    for (const Case& c : {Case{kDroits, 7, "artist-edition-droits"}, Case{kRevenus, 2, "artist-edition-revenus"},
                          Case{kCharges, 2, "artist-edition-charges"}}) {
        SCOPED_TRACE(c.display);
        // Only the professional accounts are asked for, as all the entries are in "Pro".
        StoreLast(group, 1, c.type);
        Window().ShowDisplay(c.display, false);
        CPAssistantForm* assistant = Assistant();
        ASSERT_NE(assistant, nullptr);
        assistant->GetNextButton()->Clicked();
        // The cast goes to the class the three editions share, so one loop body serves them all.
        auto* display = dynamic_cast<QLRMainWindowGroupePrintPreviewDisplay*>(Window().GetCurrentDisplay());
        ASSERT_NE(display, nullptr);
        EXPECT_GE(display->GetPreview().CountPages(), 1);
        // An empty result means no picture was made. Each case has its own name, so one picture
        // does not replace another.
        EXPECT_FALSE(testing_views::GrabToPng(Window().GetWindow()->GetNSWindow()->GetWidget(), c.picture).empty());
    }
}

}  // namespace
