#include "framework/views/CPWindow.h"
#include "platform/settings/PreferenceStore.h"
#include "platform/time/Timer.h"

#include "tests/framework/views/WindowRecorders.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <string>
#include <vector>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;
using testing_windows::Log;
using testing_windows::RecordingOwner;
using testing_windows::RecordingWindow;

// Notes the search string each time the search command runs.
class SearchingOwner : public RecordingOwner {
public:
    using RecordingOwner::RecordingOwner;
    bool ObeyCommand(std::int32_t command) override {
        if (command == 9201 && GetWindow() != nullptr) {
            Str255 text;
            searches.push_back(Bytes(GetWindow()->GetSearchString(text)));
        }
        return RecordingOwner::ObeyCommand(command);
    }
    std::vector<std::string> searches;
};

// A document window with a toolbar: two buttons, the search field, a pop-up, a segmented control
// and a space; the button of command 3101 and the pop-up's entries are left out of the default set.
class ToolbarTest : public ::testing::Test {
protected:
    ToolbarTest() {
        platform::EnsureApplication();
        platform::SetPreferencesFileOverride(temp / "prefs.ini");
        owner = new SearchingOwner(&log);
        owner->states = {{3100, {true, false}}, {3103, {true, false}}, {9201, {true, false}}, {777, {true, false}}};
        window = MakeWindow(owner);
        window->Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window->Widget()));
        log.clear();
    }
    ~ToolbarTest() override {
        window->SetOwner(nullptr);
        delete owner;
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::SetPreferencesFileOverride("");
    }

    std::unique_ptr<RecordingWindow> MakeWindow(RecordingOwner* windowOwner) {
        auto made = std::make_unique<RecordingWindow>(&log, windowOwner, cp_window::kDocument, 6);
        made->PrepareToolbar(P("Comptes"));
        made->AddToolbarButton(1, P("Nouvelle"), P("Nouvelle op\x8Eration"), P("list_disclosure_open.png"), 3100, true);
        made->AddToolbarButton(2, P("Cach\x8E"), P(""), P(""), 3101, false);
        made->AddToolbarButton(3, P("Tout"), P("Tout montrer"), P("list_disclosure_closed"), 3103, true);
        made->AddToolbarSearch(4, P("Rechercher"), nullptr, 9201, true);
        made->AddToolbarPopUp(5, P("Affichage"), nullptr, 777, true);
        made->AddToolbarPopUpItem(5, P("Mois"));
        made->AddToolbarPopUpItem(5, P("Ann\x8E" "e"));
        made->AddToolbarSegmentedControl(6, P("Vue"), nullptr, 2, 1, 80, true);
        made->AddSegmentLabel(6, P("Liste"), 801);
        made->AddSegmentLabel(6, P("Graphe"), 802);
        made->AddToolbarSpace(true);
        made->InstallToolbar();
        return made;
    }

    QToolBar* Toolbar() { return window->Widget()->findChild<QToolBar*>(); }
    QLineEdit* SearchField() { return Toolbar()->findChild<QLineEdit*>(); }
    QAbstractButton* Button(const char* label) {
        for (QAction* action : Toolbar()->actions())
            if (action->text() == QString::fromUtf8(label))
                return qobject_cast<QAbstractButton*>(Toolbar()->widgetForAction(action));
        return nullptr;
    }
    std::vector<std::string> Labels() {
        std::vector<std::string> labels;
        for (QAction* action : Toolbar()->actions())
            if (!action->text().isEmpty())
                labels.push_back(action->text().toStdString());
        return labels;
    }

    testing_files::TempFolder temp;
    Log log;
    SearchingOwner* owner = nullptr;
    std::unique_ptr<RecordingWindow> window;
};

TEST_F(ToolbarTest, ButtonsPopUpsAndSegmentsRunTheirCommands) {
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Nouvelle", "Tout"}));
    ASSERT_NE(Button("Nouvelle"), nullptr);
    QTest::mouseClick(Button("Nouvelle"), Qt::LeftButton);
    EXPECT_EQ(log, Log{"process 3100"});

    log.clear();
    auto* popUp = Toolbar()->findChild<QComboBox*>();
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(window->GetToolbarPopUpSelection(5), 1);
    QTest::keyClick(popUp, Qt::Key_Down);
    EXPECT_EQ(log, Log{"process 777"});
    EXPECT_EQ(window->GetToolbarPopUpSelection(5), 2);
    window->ClearToolbarPopUp(5);
    EXPECT_EQ(popUp->count(), 0);
    EXPECT_EQ(window->GetToolbarPopUpSelection(5), 0);

    log.clear();
    QWidget* segments = window->GetToolbarSegmentedControl(6)->GetWidget();
    const QList<QAbstractButton*> buttons = segments->findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), 2);
    QTest::mouseClick(buttons.at(1), Qt::LeftButton);
    EXPECT_EQ(log, Log{"process 802"});
    EXPECT_TRUE(buttons.at(1)->isChecked());
    window->SelectSegment(6, 1);
    EXPECT_TRUE(buttons.at(0)->isChecked());
    EXPECT_FALSE(buttons.at(1)->isChecked());
    window->EnableSegment(6, 2, false);
    EXPECT_FALSE(buttons.at(1)->isEnabled());
    window->EnableSegmentedControl(6, false);
    EXPECT_FALSE(segments->isEnabled());
}

TEST_F(ToolbarTest, EachSearchActionRunsTheSearchCommandWithItsText) {
    QLineEdit* field = SearchField();
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, QStringLiteral("loyer"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(owner->searches, std::vector<std::string>{"loyer"});
    // Shown text and search string are apart until the next search.
    window->SetSearchString(P("EDF"));
    EXPECT_EQ(field->text(), QStringLiteral("EDF"));
    Str255 text;
    EXPECT_EQ(Bytes(window->GetSearchString(text)), "loyer");
    QTest::keyClick(field, Qt::Key_Return);
    // The clear button empties the search.
    QToolButton* clear = nullptr;
    for (QToolButton* button : field->findChildren<QToolButton*>())
        if (button->defaultAction() != nullptr &&
            button->defaultAction()->objectName() == QLatin1String("_q_qlineeditclearaction"))
            clear = button;
    ASSERT_NE(clear, nullptr);
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(owner->searches, (std::vector<std::string>{"loyer", "EDF", ""}));

    // The menu: "Tout montrer", then the recent searches.
    window->EnableSearchMenu();
    QMenu* menu = field->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    QAction* magnifier = field->findChild<QAction*>(QStringLiteral("qlrSearchMenu"));
    ASSERT_NE(magnifier, nullptr);
    magnifier->trigger();
    std::vector<std::string> shown;
    for (QAction* item : menu->actions())
        shown.push_back(item->isSeparator() ? "-" : item->text().toStdString());
    EXPECT_EQ(shown, (std::vector<std::string>{"Tout montrer", "-", "Recherches récentes", "EDF", "loyer", "-",
                                               "Effacer les recherches récentes"}));
    menu->actions().at(4)->trigger();
    EXPECT_EQ(field->text(), QStringLiteral("loyer"));
    menu->actions().at(0)->trigger();
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(owner->searches, (std::vector<std::string>{"loyer", "EDF", "", "loyer", ""}));
    menu->close();
    menu->actions().back()->trigger();
    magnifier->trigger();
    EXPECT_EQ(menu->actions().size(), 1);
    menu->close();
}

TEST_F(ToolbarTest, ItemsTakeTheirStateFromTheOwner) {
    window->GetController()->ValidateToolbarItems();
    EXPECT_TRUE(Button("Nouvelle")->isEnabled());
    EXPECT_TRUE(SearchField()->isEnabled());
    owner->states[3100] = {false, false};
    owner->states.erase(777);
    window->GetController()->ValidateToolbarItems();
    EXPECT_FALSE(Button("Nouvelle")->isEnabled());
    EXPECT_TRUE(Button("Tout")->isEnabled());
    EXPECT_FALSE(Toolbar()->findChild<QComboBox*>()->isEnabled());
    // After a click the window checks again.
    owner->states[3100] = {true, false};
    QTest::mouseClick(Button("Tout"), Qt::LeftButton);
    testing_views::ProcessEvents();
    EXPECT_TRUE(Button("Nouvelle")->isEnabled());
}

TEST_F(ToolbarTest, TheShownStateIsKeptUnderTheToolbarsIdentifier) {
    EXPECT_TRUE(window->GetController()->IsToolbarVisible());
    window->ShowToolbar(false);
    EXPECT_FALSE(window->GetController()->IsToolbarVisible());
    EXPECT_EQ(platform::PreferenceStore().GetBoolean("QLRToolbar:Comptes:Visible"), false);
    std::unique_ptr<RecordingWindow> other = MakeWindow(nullptr);
    EXPECT_FALSE(other->GetController()->IsToolbarVisible());
    other->ShowToolbar(true);
    other.reset();
    EXPECT_EQ(platform::PreferenceStore().GetBoolean("QLRToolbar:Comptes:Visible"), true);
    // Customising does nothing.
    window->CustomizeToolbar();
    EXPECT_FALSE(window->GetController()->IsToolbarVisible());
}

}  // namespace
