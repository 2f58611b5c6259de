// Pictures of the main window for a person to look at: empty, with a group open, with an account
// chosen. The tests check what the pictures should show; the pictures show how.

#include "tests/app/shell/mainwindow/MainWindowTesting.h"

#include "platform/views/PlatformView.h"
#include "platform/views/PlatformWindow.h"
#include "tests/testing/ViewTesting.h"

#include <QWidget>

namespace {

using namespace testing_mainwindow;

class QLRMainWindowScreensTest : public MainWindowFixture {
protected:
    void Grab(const std::string& name) {
        Window().GetWindow()->SetFrameRect(PaneRect{20, 20, 660, 1020});
        testing_views::ProcessEvents();
        QWidget* window = Window().GetWindow()->GetNSWindow()->GetWidget();
        EXPECT_FALSE(testing_views::GrabToPng(window, name).empty());
    }
};

TEST_F(QLRMainWindowScreensTest, TheEmptyMainWindow) {
    Start();
    EXPECT_EQ(TreeTitles(*Window().GetDocumentsView()), std::vector<std::string>{"Accueil"});
    Grab("mainwindow-empty");
}

TEST_F(QLRMainWindowScreensTest, TheMainWindowWithAGroupOpen) {
    OpenGroup({{"Compte courant", 1, false, 4}, {"Livret A", 2}, {"Portefeuille", 3, true}, {"Espèces", 5}});
    EXPECT_EQ(Window().GetCurrentItemId(), qlr_item::kGroupe);
    Grab("mainwindow-group");
}

TEST_F(QLRMainWindowScreensTest, TheMainWindowWithAnAccountChosen) {
    OpenGroup({{"Compte courant", 1, false, 4}, {"Livret A", 2}, {"Portefeuille", 3, true}, {"Espèces", 5}});
    Window().SelectItem(CompteItem(3), false, true);
    EXPECT_EQ(TreeTitles(*Window().GetDisplayView(), RootGroup(*Window().GetDisplayView(), 2000)).size(), 7u);
    Grab("mainwindow-account");
}

}  // namespace
