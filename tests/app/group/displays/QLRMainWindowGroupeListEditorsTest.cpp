// The group's settings lists in the main window, on a copy of the sample joinery: the preferences
// form keeping its tab, the toolbars, menus and counters of each list, the lower pane that lists
// the selected record's operations, the split kept in the group, the list commands' questions and
// keys, and the pictures a person looks at.

#include "tests/app/group/displays/GroupSettingsTesting.h"

#include "app/account/detail/QLRDetail.h"
#include "app/account/detail/QLRDetailFilter.h"
#include "app/displays/QLRSplitPrefs.h"
#include "app/group/displays/QLRMainWindowGroupeListEditors.h"
#include "app/group/displays/QLRMainWindowGroupePrefsDisplay.h"
#include "documents/group/prefs/QLRUserPrefsTabs.h"
#include "framework/dialogs/CPFormViewContainers.h"
#include "framework/lists/CPListView.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPControl.h"
#include "model/records/GroupListRecords.h"
#include "framework/views/CPScrollerView.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "documents/group/QLRUserPreferences.h"
#include "platform/views/CocoaListViewController.h"
#include "platform/views/qt/ListTableViews.h"
#include "tests/testing/ViewTesting.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

#include <optional>
#include <vector>

namespace {

using namespace testing_group_settings;

class GroupeListEditorsTest : public GroupSettingsFixture {
protected:
    QLRMainWindowGroupeListEditor& ShowList(std::int16_t id) {
        Window().ShowDisplay(id, false);
        auto* display = dynamic_cast<QLRMainWindowGroupeListEditor*>(Window().GetCurrentDisplay());
        EXPECT_NE(display, nullptr) << id;
        return *display;
    }
    // The line (from 0) of the record in the display's list; the line count when it has none.
    static std::int32_t LineOf(QLRMainWindowGroupeListEditor& display, std::int16_t id) {
        const auto count = static_cast<std::int32_t>(display.GetListView()->GetLineCount());
        std::int32_t line = 0;
        while (line < count && RecordOn(display, line) != id)
            ++line;
        return line;
    }
    // The shown flag of a stored split; -1 for none.
    int StoredShown(std::int16_t record) {
        QLRModuleDisplayPrefs prefs;
        if (!analysis_pane::ReadDisplayPrefs(Window().GetUserPreferences()->GetModuleDisplayPrefsSet(), record, prefs))
            return -1;
        return prefs.flag;
    }
};

// ---- Preferences ----

TEST_F(GroupeListEditorsTest, ThePreferencesComeBackOnTheirTabInANewFormWithOnlyTheGroupMenu) {
    OpenJoinery();
    Leave();
    const Strings elsewhere = Bar();
    auto& prefs = Show<QLRMainWindowGroupePrefsDisplay>(1901);
    Strings expected = elsewhere;
    expected.insert(expected.begin() + 2, "Groupe");
    EXPECT_EQ(Bar(), expected) << "no menu but \"Groupe\"";
    ASSERT_NE(prefs.GetForm(), nullptr);
    EXPECT_EQ(PaneId(prefs.GetContainer(), prefs.GetScroller()), 2u);
    Grab("mainwindow-group-prefs");

    // "TVA", the eighth tab, has no page code of its own.
    const std::int32_t kTVA = 8;
    prefs.GetForm()->GetTab()->SelectTab(kTVA);
    Leave();
    auto& again = Show<QLRMainWindowGroupePrefsDisplay>(1901);
    EXPECT_EQ(again.GetForm()->GetTab()->GetSelectedTabID(), kTVA);

    // A tab with a code comes back by it.
    again.GetForm()->SelectPage(12);
    Leave();
    EXPECT_EQ(Show<QLRMainWindowGroupePrefsDisplay>(1901).GetForm()->GetPageCode(), 12);
}

// The form's widgets of a kind shown on the tab in front, in their order.
template <typename Widget>
std::vector<Widget*> ShownOnTab(QLRMainWindowGroupePrefsDisplay& prefs) {
    std::vector<Widget*> shown;
    QWidget* form = prefs.GetForm()->GetNSView()->GetWidget();
    for (Widget* widget : form->findChildren<Widget*>())
        if (widget->isVisibleTo(form) && widget->isEnabled())
            shown.push_back(widget);
    return shown;
}

QPushButton* SaveButton(QLRMainWindowGroupePrefsDisplay& prefs) {
    return qobject_cast<QPushButton*>(prefs.GetForm()->GetSaveButton()->GetNSView()->GetWidget());
}

TEST_F(GroupeListEditorsTest, AChangeInThePreferencesEnablesSavingAndLeavingWithItAsks) {
    QLRUserPreferences& group = OpenJoinery();
    // The sample's first year of activity, within the years the test's clock allows.
    QLRUserAuteurActivitePrefs activite;
    group.GetAuteurActivitePrefs(activite);
    activite.debutActivite = MakeCPDate(1, 1, 2020);
    // An artist-author's membership number: the page then wants an activity.
    const CPPString numero = CPPString::FromCString("A-123456");
    CopyPString(activite.numero, numero.GetPtr(), 255);
    group.SetAuteurActivitePrefs(activite, false);
    constexpr const char* kQuestion = "Enregistrer les modifications des préférences du groupe ?";

    // A radio button of "Activité", the tab in front: the group has no activity, which saving tells.
    auto* prefs = &Show<QLRMainWindowGroupePrefsDisplay>(1901);
    EXPECT_FALSE(SaveButton(*prefs)->isEnabled()) << "nothing changed yet";
    std::vector<QRadioButton*> radios = ShownOnTab<QRadioButton>(*prefs);
    auto off = std::find_if(radios.begin(), radios.end(), [](QRadioButton* radio) { return !radio->isChecked(); });
    ASSERT_NE(off, radios.end());
    testing_views::Click(*off, QPoint(6, (*off)->height() / 2));
    ASSERT_TRUE((*off)->isChecked());
    EXPECT_TRUE(SaveButton(*prefs)->isEnabled()) << "a radio button changed";
    prompts.ExpectAlert("Cochez au moins une activité.");
    testing_views::Click(SaveButton(*prefs), SaveButton(*prefs)->rect().center());
    EXPECT_TRUE(prefs->GetForm()->IsModified()) << "nothing saved";
    prompts.ExpectAlert(kQuestion, 2);
    Leave();

    // A field of "Identité" typed in: left with "Oui", saved; with "Non", dropped.
    for (const int answer : {1, 2}) {
        SCOPED_TRACE(answer);
        prefs = &Show<QLRMainWindowGroupePrefsDisplay>(1901);
        EXPECT_FALSE(SaveButton(*prefs)->isEnabled()) << "a new form, unchanged";
        prefs->GetForm()->GetTab()->SelectTab(3);
        QLineEdit* field = ShownOnTab<QLineEdit>(*prefs).front();
        const QString before = field->text();
        field->setFocus();
        field->end(false);
        QTest::keyClicks(field, answer == 1 ? "A" : "B");
        EXPECT_TRUE(SaveButton(*prefs)->isEnabled()) << "a field typed in";
        prompts.ExpectAlert(kQuestion, answer);
        Leave();
        prefs = &Show<QLRMainWindowGroupePrefsDisplay>(1901);
        prefs->GetForm()->GetTab()->SelectTab(3);
        EXPECT_EQ(ShownOnTab<QLineEdit>(*prefs).front()->text(), answer == 1 ? before + "A" : before);
        Leave();
    }
}

// The field to the right of a label of the tab in front, on the label's line.
QLineEdit* FieldBesideLabel(QLRMainWindowGroupePrefsDisplay& prefs, const QString& label) {
    QWidget* form = prefs.GetForm()->GetNSView()->GetWidget();
    QLabel* named = nullptr;
    for (QLabel* candidate : form->findChildren<QLabel*>())
        if (candidate->isVisibleTo(form) && candidate->text() == label)
            named = candidate;
    if (named == nullptr)
        return nullptr;
    const QRect at(named->mapTo(form, QPoint(0, 0)), named->size());
    for (QLineEdit* field : ShownOnTab<QLineEdit>(prefs)) {
        const QRect place(field->mapTo(form, QPoint(0, 0)), field->size());
        if (place.left() >= at.right() && std::abs(place.center().y() - at.center().y()) <= 10)
            return field;
    }
    return nullptr;
}

// A membership number typed on "Activité" of a group with no activity, then another entry of
// the sidebar clicked: the question comes while the preferences are whole and nothing else is
// made; "Oui", which the form refuses, keeps the person on the preferences with the number, the
// sidebar on "Préférences"; "Non" leaves them, the number dropped.
TEST_F(GroupeListEditorsTest, ARefusedSaveOnLeavingKeepsThePreferencesWithTheChange) {
    QLRUserPreferences& group = OpenJoinery();
    // The sample's first year of activity, within the years the test's clock allows.
    QLRUserAuteurActivitePrefs activite;
    group.GetAuteurActivitePrefs(activite);
    activite.debutActivite = MakeCPDate(1, 1, 2020);
    group.SetAuteurActivitePrefs(activite, false);
    constexpr const char* kQuestion = "Enregistrer les modifications des préférences du groupe ?";
    auto& prefs = Show<QLRMainWindowGroupePrefsDisplay>(1901);
    testing_views::ProcessEvents();
    log.clear();
    QLineEdit* numero = FieldBesideLabel(prefs, QStringLiteral("Numéro d'adhérent :"));
    ASSERT_NE(numero, nullptr);
    const QString stored = numero->text();
    testing_views::Click(numero, numero->rect().center());
    numero->end(false);
    QTest::keyClicks(numero, "A-42");
    ASSERT_TRUE(SaveButton(prefs)->isEnabled());

    CPContainerView* area = prefs.GetContainer();
    prompts.ExpectAlertWhile(
        kQuestion,
        [&] {
            EXPECT_EQ(Window().GetCurrentDisplay(), static_cast<QLRMainWindowDisplay*>(&prefs));
            EXPECT_EQ(area->GetParent()->CountPanes(), 1u) << "nothing made beside the preferences";
            EXPECT_TRUE(log.empty()) << "the next display is not built yet";
        },
        1);
    prompts.ExpectAlert("Cochez au moins une activité.");
    ASSERT_TRUE(ClickSidebarRow(*Window().GetDisplayView(), "Liste des comptes"));
    ASSERT_EQ(Window().GetCurrentDisplay(), static_cast<QLRMainWindowDisplay*>(&prefs)) << "the person stays";
    EXPECT_EQ(numero->text(), stored + "A-42");
    EXPECT_TRUE(SaveButton(prefs)->isEnabled()) << "the change still to save";
    EXPECT_EQ(SelectedSidebarRows(*Window().GetDisplayView()), (Strings{"Préférences"}));
    EXPECT_TRUE(log.empty());
    group.GetAuteurActivitePrefs(activite);
    EXPECT_EQ(Utf8(activite.numero), stored.toStdString()) << "nothing saved";

    prompts.ExpectAlert(kQuestion, 2);
    ASSERT_TRUE(ClickSidebarRow(*Window().GetDisplayView(), "Liste des comptes"));
    EXPECT_EQ(Window().GetCurrentDisplayId(), kElsewhere);
    auto& again = Show<QLRMainWindowGroupePrefsDisplay>(1901);
    EXPECT_EQ(FieldBesideLabel(again, QStringLiteral("Numéro d'adhérent :"))->text(), stored) << "dropped";
}

// ---- Toolbars, menus and counters ----

TEST_F(GroupeListEditorsTest, EachListHasItsToolbarMenusAndLayout) {
    OpenJoinery();
    struct Case {
        std::int16_t display;
        Strings buttons;
        std::uint32_t toolbarId;
        std::uint32_t listId;
        const char* setMenu;  // "" for none
        bool associatedCategories;
        bool split;
        const char* picture;
    };
    const Case cases[] = {
        {1902, {"1:950", "2:952", "3:951", "4:955", "5:2021", "6:600"}, 1, 2, "Devises", false, false,
         "mainwindow-group-devises"},
        {1907, {"1:950", "2:952", "3:951", "4:955", "5:600"}, 21, 22, "Modes", false, false, nullptr},
        {1908, {"4:600"}, 1, 2, "", false, false, "mainwindow-group-colors"},
        {1903, {"1:950", "2:952", "3:951", "4:955", "5:600"}, 21, 22, "Catégories", false, true, nullptr},
        {1905, {"1:950", "2:952", "3:951", "5:600"}, 1, 2, "Postes", true, true, "mainwindow-group-postes"},
        {3071, {"1:950", "2:952", "3:951", "4:955", "5:600"}, 21, 22, "Affectations", false, true, nullptr},
        {3081, {"1:950", "2:952", "3:951", "4:955", "5:600"}, 21, 22, "Recettes", false, true, nullptr},
        {3091, {"1:950", "2:952", "3:951", "4:955", "5:600"}, 21, 22, "Dépenses", false, true, nullptr},
        {3001, {"1:950", "2:952", "3:951", "4:955", "5:600"}, 21, 22, "Taux de TVA", false, true, nullptr},
        {1906, {"1:950", "2:952", "3:951", "5:600"}, 21, 22, "Familles", true, true, nullptr},
        {1910, {"1:950", "2:952", "3:951", "4:955", "5:600"}, 1, 2, "Répertoires", false, false,
         "mainwindow-group-repertoires"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        QLRMainWindowGroupeListEditor& display = ShowList(c.display);
        EXPECT_EQ(Buttons(display), c.buttons);
        CPPaneContainer* upper = display.GetToolbar()->GetParent();
        EXPECT_EQ(PaneId(upper, display.GetToolbar()), c.toolbarId);
        EXPECT_EQ(PaneId(upper, display.GetListView()), c.listId);
        const Strings titles = Bar();
        ASSERT_GE(titles.size(), 3u);
        EXPECT_EQ(titles[2], "Groupe");
        if (*c.setMenu != 0) {
            EXPECT_EQ(titles[3], c.setMenu) << "right after \"Groupe\"";
        }
        EXPECT_EQ(display.GetSetMenuRef() != 0, *c.setMenu != 0);
        const Strings edit = MenuItems(2);
        EXPECT_TRUE(Has(edit, "Modifier…"));
        EXPECT_EQ(Has(edit, "Catégories associées"), c.associatedCategories);
        EXPECT_EQ(Has(edit, "Mettre à jour les comptes…"), !c.associatedCategories);
        EXPECT_EQ(display.GetSplitView() != nullptr, c.split);
        // A single list counts its lines in the window's bottom bar.
        EXPECT_EQ(display.GetBottomView() != nullptr, !c.split);
        if (display.GetBottomView() != nullptr) {
            EXPECT_EQ(PaneId(Window().GetRightBottomView(), display.GetBottomView()), 6u);
        }
        if (c.picture != nullptr)
            Grab(c.picture);
        Leave();
        EXPECT_FALSE(InBar("Groupe"));
        if (*c.setMenu != 0) {
            EXPECT_FALSE(InBar(c.setMenu));
        }
        EXPECT_FALSE(Has(MenuItems(2), "Modifier…")) << "the plain \"Édition\" again";
    }
    // The single lists keep no layout in the group.
    for (const std::int16_t none : {0, 1902, 1907, 1908})
        EXPECT_EQ(StoredShown(none), -1) << none;
}

TEST_F(GroupeListEditorsTest, TheCurrenciesToolbarGoesToTheRateUpdateAndTheGroupMenuComesBack) {
    OpenJoinery();
    QLRMainWindowGroupeListEditor& devises = ShowList(1902);
    EXPECT_EQ(devises.GetListView()->GetLineCount(),
              static_cast<std::uint32_t>(Window().GetUserPreferences()->GetDevisesSet()->CountResources()));
    // The toolbar's button goes to the display first: the rate update replaces it.
    EXPECT_TRUE(devises.ProcessCommand(2021));
    EXPECT_EQ(Window().GetCurrentDisplayId(), 1909);
    // "Devises" of the "Groupe" menu, from another list.
    ShowList(1907);
    EXPECT_TRUE(Window().ObeyCommand(3025));
    EXPECT_EQ(Window().GetCurrentDisplayId(), 1902);
    EXPECT_NE(dynamic_cast<QLRMainWindowGroupeDevisesDisplay*>(Window().GetCurrentDisplay()), nullptr);
}

// ---- The lower pane ----

TEST_F(GroupeListEditorsTest, TheCategoriesLowerPaneFollowsTheFirstSelectedRow) {
    QLRUserPreferences& group = OpenJoinery();
    QLRMainWindowGroupeListEditor& display = ShowList(1903);
    EXPECT_EQ(LowerText(display), "Cliquez sur une ligne pour voir les opérations associées.");
    // The sales: the business account's receipts.
    Select(display, {0});
    const std::int16_t first = RecordOn(display, 0);
    ASSERT_NE(first, 0);
    EXPECT_EQ(display.GetShownRecord(), first);
    ASSERT_NE(LowerDetail(display), nullptr);
    QLRUserDetail* detail = LowerDetail(display)->GetUserDetail();
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->GetFilter()->GetShowBalance()) << "the \"Solde\" column";
    EXPECT_GT(detail->CountItems(), 0u);
    Grab("mainwindow-group-categories");

    // Another row replaces it; a refresh on the same row makes nothing again.
    Select(display, {1});
    EXPECT_EQ(display.GetShownRecord(), RecordOn(display, 1));
    const std::int32_t rebuilds = display.CountRebuilds();
    display.GetListView()->CommandStatusChanged();
    EXPECT_EQ(display.CountRebuilds(), rebuilds);

    // Two rows: the first one's.
    Select(display, {0, 2});
    EXPECT_EQ(display.GetShownRecord(), first);
    // None: the help, made once.
    Select(display, {});
    EXPECT_EQ(display.GetShownRecord(), 0);
    EXPECT_EQ(LowerText(display), "Cliquez sur une ligne pour voir les opérations associées.");
    const std::int32_t helped = display.CountRebuilds();
    display.GetListView()->CommandStatusChanged();
    EXPECT_EQ(display.CountRebuilds(), helped);
    EXPECT_GE(group.CountComptes(), 1);
}

TEST_F(GroupeListEditorsTest, TheReceiptsPaneFollowsExactlyOneRowAndForgetsWhatTheHelpReplaced) {
    QLRUserPreferences& group = OpenJoinery();
    // A second kind of sales, with no operation yet.
    CPResourceSet& categories = *group.GetCategoriesSet();
    Categorie mobilier(Categorie::kIncome);
    categories.Add(categories.GetUniqueID(), Mac("Ventes de mobilier").GetPtr(), &mobilier, sizeof mobilier);
    QLRMainWindowGroupeListEditor& display = ShowList(3081);
    ASSERT_EQ(display.GetListView()->GetLineCount(), 2u) << "the income categories only";
    Select(display, {0});
    const std::int16_t sales = RecordOn(display, 0);
    EXPECT_EQ(display.GetShownRecord(), sales);
    ASSERT_NE(LowerDetail(display), nullptr);
    Select(display, {0, 1});
    EXPECT_EQ(display.GetShownRecord(), 0);
    EXPECT_EQ(LowerText(display), "Cliquez sur une ligne pour voir les opérations associées.");
    // The same category again shows its operations, not the help under it.
    Select(display, {0});
    EXPECT_EQ(display.GetShownRecord(), sales);
    EXPECT_NE(LowerDetail(display), nullptr);
    Grab("mainwindow-group-recettes");
}

TEST_F(GroupeListEditorsTest, TheRatesAndFamiliesSplitByThirdsAndListOperationsWithoutBalance) {
    QLRUserPreferences& group = OpenJoinery();
    TauxTVA rate;
    rate.taux = 20.0;
    CPResourceSet& rates = *group.GetTauxTVASet();
    rates.Add(rates.GetUniqueID(), Mac("Taux normal").GetPtr(), &rate, sizeof rate);
    EXPECT_TRUE(group.SetCategorieFamille(Mac("Achats de bois").GetPtr(), Mac("Achats").GetPtr(), true));
    struct Case {
        std::int16_t display;
        int thirds;
        const char* picture;
    };
    for (const Case& c : {Case{3001, 2, "mainwindow-group-taux-tva"}, Case{1906, 1, nullptr}}) {
        SCOPED_TRACE(c.display);
        QLRMainWindowGroupeListEditor& display = ShowList(c.display);
        PaneRect whole;
        display.GetContainer()->GetContentBounds(whole);
        EXPECT_EQ(display.GetSplitView()->GetDividerPosition(1), c.thirds * (whole.bottom - whole.top) / 3);
        // The families keep their sort in the menu, without a button for it.
        EXPECT_TRUE(Has(MenuItems(9200), "Trier alphabétiquement"));
        ASSERT_GT(display.GetSet()->CountResources(), 0);
        Select(display, {0});
        ASSERT_NE(LowerDetail(display), nullptr);
        EXPECT_FALSE(LowerDetail(display)->GetUserDetail()->GetFilter()->GetShowBalance()) << "no \"Solde\"";
        if (c.picture != nullptr)
            Grab(c.picture);
        Leave();
    }
}

TEST_F(GroupeListEditorsTest, TheBudgetItemsHelpHasThreeLines) {
    OpenJoinery();
    QLRMainWindowGroupeListEditor& display = ShowList(1905);
    EXPECT_EQ(LowerText(display),
              "Cliquez sur une ligne pour voir les opérations associées.\rDouble cliquez dans la colonne Catégories "
              "pour modifier\rla liste des catégories associées à un poste.");
    EXPECT_EQ(display.GetListView()->GetLineCount(), 3u);
    Select(display, {0});
    ASSERT_NE(LowerDetail(display), nullptr);
    EXPECT_TRUE(LowerDetail(display)->GetUserDetail()->GetFilter()->GetShowBalance());
}

// A double click in the shown line's "Catégories" column, as the window system sends it: the
// lower pane lists the operations of the categories chosen at once, as it does once another line
// and this one are chosen again; a cancelled choice leaves it as it was.
TEST_F(GroupeListEditorsTest, TheBudgetLinesPaneFollowsTheCategoriesChosenForTheShownLine) {
    QLRUserPreferences& group = OpenJoinery();
    QLRMainWindowGroupeListEditor& display = ShowList(1905);
    CPResourceSet& postes = *display.GetSet();
    const std::int16_t matieres = postes.GetIDByName(Mac("Matières").GetPtr());
    const std::int32_t line = LineOf(display, matieres);
    ASSERT_LT(line, 3);
    const auto categorie = [&](const char* name) {
        return static_cast<int>(group.GetCategoriesSet()->GetIDByName(Mac(name).GetPtr()));
    };
    const auto listed = [&] {
        QLRMainWindowDetailSubDisplay* detail = LowerDetail(display);
        return detail != nullptr ? static_cast<int>(detail->GetUserDetail()->CountItems()) : -1;
    };
    Select(display, {line});
    const int wood = listed();
    ASSERT_GT(wood, 0) << "the joinery buys wood";

    platform::CocoaNSTableView* table = display.GetListView()->GetListController()->GetTableView();
    table->LayOutNow();
    testing_views::ProcessEvents();
    const QAbstractItemModel& model = *table->model();
    int column = 0;
    while (column < model.columnCount() && model.headerData(column, Qt::Horizontal).toString() != QString::fromUtf8("Catégories"))
        ++column;
    ASSERT_LT(column, model.columnCount());
    const QPoint cell = table->visualRect(model.index(line, column)).center();

    const struct {
        const char* what;
        std::optional<std::vector<int>> chosen;
        bool more;  // more operations than the wood alone
    } cases[] = {
        {"the rent with the wood", std::vector<int>{categorie("Achats de bois"), categorie("Loyer et charges")}, true},
        {"cancelled", std::nullopt, true},
        {"the wood alone again", std::vector<int>{categorie("Achats de bois")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = listed();
        const std::int32_t rebuilds = display.CountRebuilds();
        prompts.ExpectRecordChoices("Matières", c.chosen);
        testing_views::Click(table->viewport(), cell);
        testing_views::DoubleClick(table->viewport(), cell);
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
        const int shown = listed();
        EXPECT_EQ(display.GetShownRecord(), matieres);
        EXPECT_EQ(shown > wood, c.more) << shown;
        EXPECT_EQ(display.CountRebuilds() != rebuilds, shown != before) << "made again only for a change";
        // What another line, then this one, would show.
        Select(display, {line == 0 ? 1 : 0});
        Select(display, {line});
        EXPECT_EQ(listed(), shown);
    }
}

// ---- The split kept in the group ----

TEST_F(GroupeListEditorsTest, TheSplitIsKeptUnderEachDisplaysRecord) {
    QLRUserPreferences& group = OpenJoinery();
    CPResourceSet* prefs = group.GetModuleDisplayPrefsSet();
    // No record: a third of the height, the pane open.
    QLRMainWindowGroupeListEditor& categories = ShowList(1903);
    PaneRect whole;
    categories.GetContainer()->GetContentBounds(whole);
    EXPECT_EQ(categories.GetSplitView()->GetDividerPosition(1), (whole.bottom - whole.top) / 3);
    EXPECT_FALSE(categories.GetSplitView()->IsCollapsed(2));
    Leave();

    struct Case {
        std::int32_t stored;
        std::int16_t shown;
    };
    for (const Case& c : {Case{30, 50}, Case{-1, 50}, Case{51, 51}}) {
        QLRModuleDisplayPrefs record;
        record.position = c.stored;
        analysis_pane::WriteDisplayPrefs(prefs, 1036, record);
        EXPECT_EQ(ShowList(1903).GetSplitView()->GetDividerPosition(1), c.shown) << c.stored;
        Leave();
    }

    // Collapsed, left, shown again: collapsed again; the expenses keep theirs.
    ShowList(3081).GetSplitView()->CollapseSubView(2, false);
    Leave();
    EXPECT_EQ(StoredShown(1046), 0);
    EXPECT_EQ(StoredShown(1047), -1) << "the expenses wrote nothing yet";
    EXPECT_FALSE(ShowList(3091).GetSplitView()->IsCollapsed(2));
    EXPECT_TRUE(ShowList(3081).GetSplitView()->IsCollapsed(2));

    // A display shown for the first time, with no state kept, takes its stored split too.
    QLRModuleDisplayPrefs collapsed;
    collapsed.flag = 0;
    collapsed.position = 300;
    analysis_pane::WriteDisplayPrefs(prefs, 1055, collapsed);
    QLRMainWindowGroupeListEditor& postes = ShowList(1905);
    EXPECT_TRUE(postes.GetSplitView()->IsCollapsed(2));
    EXPECT_EQ(postes.GetSplitView()->GetDividerPosition(1), 300);
}

TEST_F(GroupeListEditorsTest, ClosingTheGroupTakesTheShownListAway) {
    OpenJoinery();
    for (const std::int16_t id : {1902, 1903}) {
        if (Window().GetUserPreferences() == nullptr)
            OpenJoineryAgain();
        QLRMainWindowGroupeListEditor& display = ShowList(id);
        Select(display, {0});
        app->CloseGroup();
        EXPECT_EQ(Window().GetCurrentDisplay(), nullptr) << id;
        EXPECT_FALSE(InBar("Groupe")) << id;
    }
}

// ---- Commands ----

TEST_F(GroupeListEditorsTest, DeletingAndSortingAskFirstAndTheKeysEditAndDelete) {
    QLRUserPreferences& group = OpenJoinery();
    // A mode no account uses, which may go.
    CPResourceSet& modes = *group.GetModesSet();
    Mode unused{};
    const std::int16_t id = modes.GetUniqueID();
    modes.Add(id, Mac("Inutilisé").GetPtr(), &unused, sizeof unused);
    QLRMainWindowGroupeListEditor& display = ShowList(1907);
    const std::uint32_t count = display.GetListView()->GetLineCount();
    const std::int32_t line = LineOf(display, id);
    ASSERT_LT(line, static_cast<std::int32_t>(count));
    Select(display, {line});
    prompts.ExpectAlert("Etes-vous sûr de vouloir supprimer les éléments sélectionnés\u00a0?", 2);
    EXPECT_TRUE(display.ProcessCommand(952));
    prompts.ExpectAlert("Vous ne pourrez pas revenir au tri précédent, continuer ?", 2);
    EXPECT_TRUE(display.ProcessCommand(955));
    EXPECT_EQ(display.GetListView()->GetLineCount(), count) << "both refused";
    // Return edits the selection: its name asked, here refused.
    prompts.ExpectText("Modes", std::nullopt);
    EXPECT_TRUE(display.HandleKey(13, 0));
    // Backspace deletes it, after the same question and the group's own about the record.
    prompts.ExpectAlert("Etes-vous sûr de vouloir supprimer les éléments sélectionnés\u00a0?", 1);
    prompts.ExpectAlert(std::nullopt, 1);
    EXPECT_TRUE(display.HandleKey(8, 0));
    EXPECT_EQ(display.GetListView()->GetLineCount(), count - 1);
    EXPECT_FALSE(modes.Exists(id));
}

TEST_F(GroupeListEditorsTest, TheDeleteKeysOfTheListItselfDeleteAfterTheToolbarsQuestion) {
    struct Case {
        std::int16_t display;
        Qt::Key key;
    };
    QLRUserPreferences& group = OpenJoinery();
    for (const Case& c : {Case{3081, Qt::Key_Backspace}, Case{3091, Qt::Key_Delete}, Case{1907, Qt::Key_Backspace}}) {
        SCOPED_TRACE(c.display);
        // A record nothing uses, which may go.
        CPResourceSet& set = *(c.display == 1907 ? group.GetModesSet() : group.GetCategoriesSet());
        const std::int16_t id = set.GetUniqueID();
        if (c.display == 1907) {
            Mode unused{};
            set.Add(id, Mac("Inutilisé").GetPtr(), &unused, sizeof unused);
        } else {
            Categorie unused(c.display == 3081 ? Categorie::kIncome : Categorie::kExpense);
            set.Add(id, Mac("Inutilisée").GetPtr(), &unused, sizeof unused);
        }
        QLRMainWindowGroupeListEditor& display = ShowList(c.display);
        const std::uint32_t count = display.GetListView()->GetLineCount();
        const std::int32_t line = LineOf(display, id);
        ASSERT_LT(line, static_cast<std::int32_t>(count));
        Select(display, {line});
        QWidget* list = display.GetListView()->GetNSView()->GetWidget();
        list->setFocus();
        prompts.ExpectAlert("Etes-vous sûr de vouloir supprimer les éléments sélectionnés\u00a0?", 1);
        prompts.ExpectAlert(std::nullopt, 1);
        testing_views::PressKey(list, c.key);
        EXPECT_EQ(display.GetListView()->GetLineCount(), count - 1);
        EXPECT_FALSE(set.Exists(id));
    }
    // Return goes on from the list to the display, which edits the selection: its name asked.
    QLRMainWindowGroupeListEditor& modes = ShowList(1907);
    Select(modes, {0});
    QWidget* list = modes.GetListView()->GetNSView()->GetWidget();
    list->setFocus();
    prompts.ExpectText("Modes", std::nullopt);
    testing_views::PressKey(list, Qt::Key_Return);
}

}  // namespace
