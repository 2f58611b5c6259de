// The group's detail and search displays: the criteria asked on an empty mask the first time, the
// search and the list's lines kept apart for each display, the line count in the window's bottom
// bar, and an operation shown in its account's list.

#include "tests/app/group/displays/GroupDisplayTesting.h"

#include "app/account/QLRCompteList.h"
#include "app/account/detail/QLRDetailViews.h"
#include "app/account/displays/QLRMainWindowCompteDetailDisplay.h"
#include "app/account/displays/QLRMainWindowCompteDisplay.h"
#include "app/account/displays/QLRMainWindowCompteListDisplay.h"
#include "app/group/displays/QLRMainWindowGroupeDetailDisplay.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPPopUpButton.h"
#include "model/context/QLREditorServices.h"

namespace {

using namespace testing_mainwindow;
using namespace testing_group_displays;

// The criteria dialog: a label word, or cancelled; it keeps the title and mask it was shown.
class LabelWordEditor : public QLREditorServices {
public:
    // Records the call before looking at word, so a cancelled dialog is counted too, and shownWord
    // holds what the caller passed in rather than what the dialog writes back.
    bool EditUserSelectionMask(QLRUserPreferences*, StringPtr name, QLRSelectionMask& mask, std::uint8_t, bool, bool,
                               bool) override {
        ++calls;
        title = Utf8(name);
        shownWord = Utf8(mask.libelle);
        // An empty word plays the cancel: false is returned and the caller's mask is left
        // untouched.
        if (word.empty())
            return false;
        CopyPString(mask.libelle, Mac(word).GetPtr(), 255);
        return true;
    }
    // Cancels every time. The counter is what matters: it shows whether a path through an account
    // opened that account's own criteria.
    bool EditCompteSelectionMask(QLRCompte*, StringPtr, QLRSelectionMask&, std::uint8_t, bool, bool, bool) override {
        ++compteCalls;
        return false;
    }
    std::string word;
    std::string title;
    std::string shownWord;
    int calls = 0;
    int compteCalls = 0;
};

// Two open accounts share the word "Loyer", so a search over the group has to gather lines from
// both, while "Salaire" occurs in the first alone.
class GroupeDetailDisplayTest : public MainWindowFixture {
protected:
    GroupeDetailDisplayTest() {
        RegisterGroupDisplays(GetDisplayRegistry());
        RegisterCompteDisplays(GetDisplayRegistry());
        RegisterCompteDetailDisplay(GetDisplayRegistry());
        // The services are held by pointer and editor is a member of this class, so the destructor
        // below has to unset them: the base fixture is torn down after editor is gone.
        SetEditorServices(&editor);
        OpenGroup({{"Courant"}, {"Livret", 2}});
        QLRUserPreferences& group = *Window().GetUserPreferences();
        courant = group.TakeCompte(1);
        QLRCompte* livret = group.TakeCompte(2);
        // The number returned here is kept to recognise this operation later, both among the
        // group's lines and in the account's own list.
        loyer = AddOperation(*courant, "Loyer juin", -620.0);
        AddOperation(*courant, "Salaire", 1850.0);
        AddOperation(*livret, "Loyer garage", -80.0);
    }
    ~GroupeDetailDisplayTest() override { SetEditorServices(nullptr); }

    // Null when the area is empty or shows a display of another type, which lets one check cover
    // both cases.
    QLRMainWindowGroupeSearchDisplay* Shown() {
        return dynamic_cast<QLRMainWindowGroupeSearchDisplay*>(Window().GetCurrentDisplay());
    }
    // Serves 1500 and 1501 alike, since the tests need nothing beyond the search display's type
    // for either. With an empty mask still in place, this call also opens the criteria dialog, so
    // editor.word must be set beforehand.
    QLRMainWindowGroupeSearchDisplay& Show(std::int16_t id) {
        Window().ShowDisplay(id, false);
        EXPECT_NE(Shown(), nullptr) << id;
        return *Shown();
    }
    std::string Status(std::int32_t command) { return testing_group_displays::CommandStatus(Window(), command); }
    // Looks in two steps, from menu id to reference and then for the command in it; a menu that is
    // not in the bar gives false just as a missing command does.
    bool MenuHas(std::int32_t menuId, std::int32_t command) {
        CPMenuBar* bar = Window().GetMenuBar();
        std::int32_t ref = 0;
        std::int16_t position = 0;
        return bar->GetMenuRef(menuId, ref) && bar->FindCommandInMenu(ref, command, position);
    }

    LabelWordEditor editor;
    QLRCompte* courant = nullptr;
    std::uint32_t loyer = 0;
};

TEST_F(GroupeDetailDisplayTest, TheFirstShowingAsksOnAnEmptyMaskAndACancelLeavesAnEmptyList) {
    for (std::int16_t id : {1500, 1501}) {
        SCOPED_TRACE(id);
        // The editor lives through both passes, so the count is compared with its value before the
        // showing: 0 then 1 for 1500, 1 then 2 for 1501.
        const int before = editor.calls;
        QLRMainWindowGroupeSearchDisplay& display = Show(id);
        EXPECT_EQ(display.GetKind().displayId, id);
        EXPECT_EQ(editor.calls, before + 1);
        EXPECT_EQ(editor.title, "Recherche d'opérations");
        EXPECT_EQ(editor.shownWord, "") << "an empty mask";
        EXPECT_FALSE(display.HasSearch());
        EXPECT_EQ(display.CountItems(), 0u);
        // After a cancel both search commands must stay available, as they are the way out of the
        // empty list.
        EXPECT_EQ(Status(4400), "on");
        EXPECT_EQ(Status(4401), "on");
        // With no line there is no selection, and these two pull-downs depend on one.
        EXPECT_FALSE(display.GetNotesControl()->IsEnabled());
        EXPECT_FALSE(display.GetEnclosuresControl()->IsEnabled());
        const std::vector<std::string> bar = BarTitles(Window());
        // Compares the first four titles, so menus further along the bar do not affect the test.
        EXPECT_EQ(std::vector<std::string>(bar.begin(), bar.begin() + 4),
                  (std::vector<std::string>{"Fichier", "Édition", "Groupe", "Détail"}));
        EXPECT_TRUE(MenuHas(2, 9001)) << "\"Voir dans la Liste\"";
        ASSERT_NE(display.GetBottomView(), nullptr);
        EXPECT_EQ(display.GetBottomView()->GetParent(), Window().GetRightBottomView()) << "the line count";
    }
}

TEST_F(GroupeDetailDisplayTest, EachDisplayKeepsItsOwnSearchAndLines) {
    // "Loyer" matches "Loyer juin" in the first account and "Loyer garage" in the second, but not
    // "Salaire", hence two lines.
    editor.word = "Loyer";
    QLRMainWindowGroupeSearchDisplay& detail = Show(1500);
    ASSERT_TRUE(detail.HasSearch());
    EXPECT_EQ(detail.CountItems(), 2u) << "the rents of both accounts";
    // Rows count from 0, so this is the second line; a restored selection can then be told from a
    // default on the first.
    detail.SelectRows({1});
    EXPECT_TRUE(detail.GetNotesControl()->IsEnabled()) << "a line selected";
    Window().ShowDisplay(1001, false);

    // From here a dialog would be cancelled. If 1501 borrowed the search of 1500, it would show
    // two lines and the count of calls would stay at 1.
    editor.word.clear();
    QLRMainWindowGroupeSearchDisplay& find = Show(1501);
    EXPECT_EQ(editor.calls, 2) << "the search display asks for its own";
    EXPECT_EQ(find.CountItems(), 0u);

    // Taken afresh from the window, because the display was left in between and the earlier
    // reference may no longer be good.
    QLRMainWindowGroupeSearchDisplay& back = Show(1500);
    EXPECT_EQ(editor.calls, 2) << "not asked again";
    EXPECT_TRUE(back.HasSearch());
    EXPECT_EQ(back.CountItems(), 2u);
    EXPECT_EQ(back.GetSelectedRows(), std::vector<std::int32_t>{1});
    EXPECT_GT(back.GetHeader().CountColumns(), 0);

    // A new search starts from the one applied.
    editor.word = "Salaire";
    // The dialog notes "Loyer" as the word it was given before replacing it with "Salaire", which
    // one operation carries.
    ASSERT_TRUE(Window().ObeyCommand(4400));
    EXPECT_EQ(editor.shownWord, "Loyer");
    EXPECT_EQ(back.CountItems(), 1u);
}

TEST_F(GroupeDetailDisplayTest, AnOperationIsShownSelectedInItsAccountsListWithoutAnyQuestion) {
    editor.word = "Loyer";
    for (std::int16_t id : {1500, 1501}) {
        SCOPED_TRACE(id);
        // The first pass ends in the account's list, so the second has to go back to the group
        // before 1501 can be shown.
        Window().SelectItem(qlr_item::kGroupe, false, false);
        QLRMainWindowGroupeSearchDisplay& display = Show(id);
        std::int32_t row = -1;
        // Items count from 1 and rows from 0, hence i - 1. The account is compared as well as the
        // number, since each account numbers its own operations.
        for (std::uint32_t i = 1; i <= display.CountItems(); ++i)
            if (display.GetItem(i).compte == courant && display.GetItem(i).operation == loyer)
                row = static_cast<std::int32_t>(i - 1);
        ASSERT_GE(row, 0);
        display.SelectRows({row});
        // Read after Show, whose first showing asks for criteria itself; from here on the command
        // must add no call.
        const int asked = editor.calls;
        ASSERT_TRUE(Window().ObeyCommand(qlr_detail_command::kShowInList));
        EXPECT_EQ(editor.compteCalls, 0) << "the account's own criteria are not asked on the way";
        EXPECT_EQ(editor.calls, asked);
        EXPECT_EQ(Window().GetCurrentItemId(), CompteItem(1));
        EXPECT_EQ(Window().GetCurrentDisplayId(), QLRMainWindowCompteListDisplay::kDisplayID);
        auto* list = dynamic_cast<QLRCompteList*>(courant->GetCompteList());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetSelectedOperations(), std::vector<std::uint32_t>{loyer});
    }
}

// The group opened anew: none of its accounts is open yet.
class GroupeSearchOverClosedAccountsTest : public MainWindowFixture {
protected:
    // The group is not opened here but in the test, which sets the accounts up with operations and
    // checks that they are still closed.
    GroupeSearchOverClosedAccountsTest() {
        RegisterGroupDisplays(GetDisplayRegistry());
        SetEditorServices(&editor);
    }
    ~GroupeSearchOverClosedAccountsTest() override { SetEditorServices(nullptr); }
    LabelWordEditor editor;
};

TEST_F(GroupeSearchOverClosedAccountsTest, ASearchLooksThroughAccountsNotOpenYet) {
    OpenGroup({{"Courant", 1, false, 2}, {"Livret", 2, false, 1}});
    QLRUserPreferences& group = *Window().GetUserPreferences();
    // Without this the test could pass on accounts that were already open and prove nothing about
    // the search opening them.
    ASSERT_FALSE(group.AreModuleComptesOpen(10));
    editor.word = "Opération";
    for (std::int16_t id : {1500, 1501}) {
        SCOPED_TRACE(id);
        Window().ShowDisplay(id, false);
        auto* display = dynamic_cast<QLRMainWindowGroupeSearchDisplay*>(Window().GetCurrentDisplay());
        ASSERT_NE(display, nullptr);
        // Two operations in the first account and one in the second make three.
        EXPECT_EQ(display->CountItems(), 3u) << "the operations of both accounts";
    }
    // The search opens the accounts it reads and leaves them open.
    EXPECT_TRUE(group.AreModuleComptesOpen(10));
}

}  // namespace
