// The group's sales by article and by client and its articles in the main window, on a copy of
// the sample joinery with two articles and four invoices: the mode controls after the stored mode
// and after a command, the layout and menus of each display, the currency pop-up refilled, a
// cell's invoices asked of the invoices display, and the articles' "Édition" and inert "Détail".

#include "tests/app/group/displays/GroupSettingsTesting.h"

#include "app/business/sales/QLRUserFacturesHeader.h"
#include "app/business/sales/QLRUserFacturesView.h"
#include "app/group/displays/QLRMainWindowGroupeArticlesDisplay.h"
#include "app/group/displays/QLRMainWindowGroupeFacturesDisplay.h"
#include "platform/input/KeyModifiers.h"
#include "app/group/displays/QLRMainWindowGroupeVentesDisplays.h"
#include "app/shell/mainwindow/QLRMainWindowViews.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/views/CPPopUpButton.h"
#include "model/records/CompanyRecords.h"
#include "tests/documents/group/GroupComptesTesting.h"
#include "tests/testing/ViewTesting.h"

#include <QMenu>
#include <QTest>
#include <QWidget>

#include <vector>

namespace {

using namespace testing_group_settings;
using Ventes = QLRMainWindowGroupeVentesDisplay;
using Articles = QLRMainWindowGroupeArticlesDisplay;

// Replaces the joinery's sales with a small set whose figures are known, then shows the sales,
// articles and invoices displays over it. OpenSales must come first: it fills the record ids kept
// in the fixture and stores the year and the mode that the sales displays open with. The row
// counts and months expected by the tests follow from its four invoices. A command on a sales cell
// leaves a request in the window, which one test takes out and another runs through to the
// invoices display. The invoices fixture further down builds on the same data and adds the shop's
// settings and the option key.
class GroupeVentesDisplaysTest : public GroupSettingsFixture {
protected:
    // The joinery with the articles "Fenêtre" and "Porte" and an invoice a month from January 2025
    // for its first client, the period that year in the given mode.
    QLRUserPreferences& OpenSales(std::uint16_t mode = 1) {
        // Everything below changes this copy of the document before a display is shown on it.
        QLRUserPreferences& group = OpenJoinery();
        // The joinery's own documents and articles set aside: the group sells what follows alone.
        std::vector<std::uint32_t> documents;
        FactureHeader header;
        std::uint32_t at = 0;
        // The positions are only collected here; deleting inside the walk would change the
        // documents that NextFacture is stepping through.
        for (bool more = group.FirstFacture(header, at); more; more = group.NextFacture(header, at))
            documents.push_back(at);
        // Goes from the last document to the first, so that a deletion cannot shift the positions
        // still to be deleted.
        for (auto it = documents.rbegin(); it != documents.rend(); ++it)
            group.DeleteFacture(*it);
        CPResourceSet& catalogue = *group.GetArticlesSet();
        // The count is read again on each pass and the first article is the one removed, so the
        // loop ends when the set is empty, and at once if it was empty already.
        while (catalogue.CountResources() > 0)
            catalogue.Remove(catalogue.GetIDAt(1, false));
        // The articles come before the invoices because each invoice line refers to its article by
        // the id returned here.
        fenetre = testing_group_comptes::AddNamed<Article>(group.GetArticlesSet(), "Fenetre");
        porte = testing_group_comptes::AddNamed<Article>(group.GetArticlesSet(), "Porte");
        client = group.GetTiersSet()->GetIDAt(1, true);
        // Odd months sell the window and even months the door: January 1 and March 3 windows,
        // February 2 and April 4 doors. At 100 apiece the lines come to 100, 300, 200 and 400, all
        // different, and each article has two invoices.
        for (std::uint16_t month = 1; month <= 4; ++month) {
            Facture facture;
            facture.header.etat = FactureHeader::kFacture;
            facture.header.mois = month;
            facture.header.date = MakeCPDate(10, month, 2025);
            facture.header.client = static_cast<std::uint16_t>(client);
            LigneFacture ligne;
            // Ids are signed in the resource sets and unsigned in the sales records, hence the
            // cast here and for the client.
            ligne.article = static_cast<std::uint16_t>(month % 2 == 0 ? porte : fenetre);
            ligne.quantity = month;
            ligne.pu = 100;
            facture.AddLigne(ligne);
            std::uint32_t position = 0;
            group.AddFacture(facture, position, false);
        }
        // Read, changed and written back, so the preferences that StoreYear does not touch keep
        // their values. The clients' ones get the same year and mode below.
        QLRUserVentesParArticlesPrefs articles;
        group.GetVentesParArticlesPrefs(articles);
        StoreYear(articles, mode);
        group.SetVentesParArticlesPrefs(articles);
        QLRUserVentesParClientsPrefs clients;
        group.GetVentesParClientsPrefs(clients);
        StoreYear(clients, mode);
        group.SetVentesParClientsPrefs(clients);
        return group;
    }
    // A template because the two kinds of preferences are separate types; it needs only their
    // period and displayMode. It changes the copy it is given, and the caller has to store that.
    template <typename Prefs>
    static void StoreYear(Prefs& prefs, std::uint16_t mode) {
        prefs.period.begin = MakeCPDate(1, 1, 2025);
        prefs.period.end = MakeCPDate(31, 12, 2025);
        prefs.displayMode = mode;
    }
    // The selected segments as figures first and periods second, the order used by the expected
    // pairs in the tests.
    static std::pair<int, int> Segments(Ventes& display) {
        return {display.GetFiguresControl()->GetSelectedSegment(), display.GetPeriodsControl()->GetSelectedSegment()};
    }

    // Ids of the records made or picked by OpenSales; 0 until it has run.
    std::int16_t fenetre = 0;
    std::int16_t porte = 0;
    std::int16_t client = 0;
};

TEST_F(GroupeVentesDisplaysTest, TheControlsShowTheStoredModeAndFollowItsChanges) {
    // Indexed by mode - 1. The figures change fastest, and the third figure goes only with the
    // first period, which makes seven modes instead of nine: mode 3 is {3, 1}, mode 4 is {1, 2}
    // and mode 5 is {2, 2}.
    const std::pair<int, int> segments[] = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}};
    for (std::uint16_t mode = 1; mode <= 7; ++mode) {
        SCOPED_TRACE(mode);
        // The document is built once. Later passes only store another mode, at a moment when the
        // display has been left.
        if (mode == 1)
            OpenSales(mode);
        else {
            QLRUserVentesParArticlesPrefs prefs;
            Window().GetUserPreferences()->GetVentesParArticlesPrefs(prefs);
            prefs.displayMode = mode;
            Window().GetUserPreferences()->SetVentesParArticlesPrefs(prefs);
        }
        Ventes& display = Show<Ventes>(3021);
        EXPECT_EQ(Segments(display), segments[mode - 1]);
        // Leaving makes the next Show start from the mode stored by then.
        Leave();
    }
    Ventes& display = Show<Ventes>(3021);
    // Mode 7 ("Q", "N/N-2"); the amounts from the menu keep the periods.
    ASSERT_TRUE(Window().ObeyCommand(qlr_ventes_command::kMontants));
    // {1, 3} is mode 6 in the table above: only the figures moved.
    EXPECT_EQ(Segments(display), (std::pair<int, int>{1, 3}));
    // The other way round: a click on the periods keeps the amounts, which gives mode 1.
    display.GetPeriodsControl()->Clicked(1);
    EXPECT_EQ(Segments(display), (std::pair<int, int>{1, 1}));
    // 0 and 8 lie just outside the modes 1 to 7. The control must then have no segment selected,
    // which reads as 0, instead of keeping the previous one.
    for (const std::uint16_t outside : {0, 8}) {
        display.GetFiguresControl()->SelectForMode(outside);
        EXPECT_EQ(display.GetFiguresControl()->GetSelectedSegment(), 0) << outside;
    }
}

TEST_F(GroupeVentesDisplaysTest, EachDisplayHasItsLayoutTableSettingsAndMenu) {
    // Mode 3 is the only one with the third figure, so {3, 1} below cannot come from a display
    // opened in OpenSales's default mode 1.
    OpenSales(3);
    // With ownContainer the toolbar and the table sit in a host pane of their own; settings is the
    // module id expected of the table.
    struct Case {
        std::int16_t id;
        bool ownContainer;
        std::int16_t settings;
    };
    const Case cases[] = {{3020, false, 1027}, {3021, false, 1027}, {3022, true, 1074}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Ventes& display = Show<Ventes>(c.id);
        EXPECT_EQ(Window().GetSegmentTopView()->GetFamilyId(), 3020);
        EXPECT_EQ(display.GetHost() != nullptr, c.ownContainer);
        // The cast gives both branches of the conditional one type. In the host the toolbar and
        // table are panes 21 and 22, the host itself being pane 2 of the container; without it
        // they are panes 1 and 2 directly.
        CPPaneContainer* host = c.ownContainer ? static_cast<CPPaneContainer*>(display.GetHost()) : display.GetContainer();
        EXPECT_EQ(PaneId(host, display.GetToolbar()), c.ownContainer ? 21u : 1u);
        EXPECT_EQ(PaneId(host, display.GetTableView()), c.ownContainer ? 22u : 2u);
        if (c.ownContainer) {
            EXPECT_EQ(PaneId(display.GetContainer(), display.GetHost()), 2u);
        }
        EXPECT_EQ(display.GetTableView()->GetModuleId(), c.settings);
        EXPECT_EQ(Segments(display), (std::pair<int, int>{3, 1})) << "\"M/Q\" and \"N\"";
        const Strings bar = Bar();
        ASSERT_GE(bar.size(), 4u);
        EXPECT_EQ(bar[3], "Ventes") << "right after \"Groupe\"";
        EXPECT_TRUE(Has(MenuItems(6300), "Détail de la cellule"));
        EXPECT_FALSE(Has(MenuItems(2), "Regrouper…")) << "\"Édition\" stays";
        if (c.id == 3021)
            Grab("mainwindow-group-ventes-articles");
        // Each display is left before the next one, so that "Ventes" is seen to go and come back
        // with each of them.
        Leave();
        EXPECT_FALSE(InBar("Ventes"));
    }
}

TEST_F(GroupeVentesDisplaysTest, TheCurrenciesAreListedAgainBeforeTheModuleShowsItsOwn) {
    QLRUserPreferences& group = OpenSales();
    Ventes& display = Show<Ventes>(3021);
    CPResourceSet& devises = *group.GetDevisesSet();
    Devise franc;
    franc.taux = 1.05;
    franc.base = 1.0;
    // Added after Show, so the pop-up was first filled without this currency. The set gets the
    // record as bytes with their size and the name as a separate Pascal string, whose temporary
    // lives until the end of the statement.
    devises.Add(devises.GetUniqueID(), Mac("CHF").GetPtr(), &franc, sizeof franc);
    dynamic_cast<QLRModule&>(display.GetTableModule()).RefreshDevise();
    QLRDevisesPopUpButton& popUp = *display.GetDevisesPopUp();
    Strings items;
    Str255 text{};
    // Pop-up items count from 1, so the last one is included.
    for (std::int16_t item = 1; item <= popUp.CountItems(); ++item)
        items.push_back(Utf8(popUp.GetItemText(item, text)));
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const std::string& item) {
        return item.find("CHF") != std::string::npos;
    }));
    // Filling the pop-up again could lose its selection, so the selected text is checked as well
    // as the new item.
    EXPECT_NE(Utf8(popUp.GetSelectedText(text)).find("EUR"), std::string::npos) << "the module's currency shown again";
}

TEST_F(GroupeVentesDisplaysTest, ACellsInvoicesAreAskedOfTheInvoicesDisplayOnTheNextTick) {
    OpenSales();
    Ventes& display = Show<Ventes>(3021);
    // The row is looked up from the article's place in the set, so the test does not rely on the
    // order in which the two articles were added.
    const auto row = static_cast<std::int16_t>(Window().GetUserPreferences()->GetArticlesSet()->IndexOf(porte));
    // Columns count from 1 for January, so column 2 of the door's row is February, where its
    // invoice of 2 doors is.
    display.GetTableView()->GetSelection()->SelectCell(2, row, 0);
    ASSERT_TRUE(Window().ObeyCommand(900));
    EXPECT_EQ(Window().GetCurrentDisplayId(), 3021) << "not under its own command";
    ASSERT_TRUE(Window().HasDisplayLater());
    QLRFacturesRequest request;
    // Taking the request instead of running it lets the test look at its fields. period holds the
    // year first and the month second.
    ASSERT_TRUE(Window().TakePendingFacturesRequest(request));
    EXPECT_EQ(request.articleId, porte);
    EXPECT_EQ(request.period[0], 2025);
    EXPECT_EQ(request.period[1], 2) << "February, the cell's month";
    EXPECT_FALSE(Window().TakePendingFacturesRequest(request)) << "taken once";
}

// ---- Articles ----

TEST_F(GroupeVentesDisplaysTest, TheArticlesEditionEndsWithDeleteAndDetailStaysInert) {
    OpenSales();
    struct Case {
        std::int16_t id;
        std::int16_t family;
    };
    for (const Case& c : {Case{3013, 3011}, Case{3200, 0}}) {
        SCOPED_TRACE(c.id);
        Articles& display = Show<Articles>(c.id);
        // There may be no strip at all, which counts as family 0, the value expected of the
        // display with no family.
        QLRMainWindowSegmentTopView* strip = Window().GetSegmentTopView();
        EXPECT_EQ(strip != nullptr ? strip->GetFamilyId() : 0, c.family);
        EXPECT_EQ(Buttons(display), (Strings{"1:950", "2:952", "3:951", "4:955", "5:600"}));
        QLRMainWindowGroupeListEditor& editor = display;
        EXPECT_EQ(editor.GetBottomView(), nullptr) << "no line count";
        // The windows and the doors alone, since OpenSales emptied the catalogue first.
        EXPECT_EQ(editor.GetListView()->GetLineCount(), 2u);
        const Strings bar = Bar();
        ASSERT_GE(bar.size(), 4u);
        EXPECT_EQ(bar[3], "Articles");
        const Strings edit = MenuItems(2);
        // Guards back(), which must not be called on an empty vector.
        ASSERT_FALSE(edit.empty());
        EXPECT_EQ(edit.back(), "Supprimer");
        EXPECT_FALSE(Has(edit, "Détail"));
        EXPECT_FALSE(Has(edit, "Mettre à jour les comptes…"));

        // A row is selected so that the command cannot be off merely for want of one.
        Select(display, {0});
        // Starts as true, so that reading false below shows the call has set it.
        bool enabled = true;
        bool marked = false;
        EXPECT_TRUE(display.FindCommandStatus(9050, enabled, marked));
        EXPECT_FALSE(enabled) << "the record viewer's own status";
        EXPECT_EQ(testing_group_displays::CommandStatus(Window(), 9050), "off");
        // The command is reported as obeyed both by the display and through the window, yet
        // nothing follows from it: no switch is pending and the same display stays current.
        EXPECT_TRUE(display.ObeyCommand(9050));
        EXPECT_TRUE(Window().ObeyCommand(9050));
        EXPECT_FALSE(Window().HasDisplayLater());
        EXPECT_EQ(Window().GetCurrentDisplayId(), c.id);
        if (c.id == 3013)
            Grab("mainwindow-group-articles");
        Leave();
        EXPECT_FALSE(InBar("Articles"));
    }
}

// ---- Invoices ----

class GroupeFacturesDisplayTest : public GroupeVentesDisplaysTest {
protected:
    // The modifier source is set through a free function and would outlast the fixture. Clearing
    // it here covers a test stopped halfway by an assertion too, so the next one does not run with
    // the option key held.
    ~GroupeFacturesDisplayTest() override { platform::SetKeyModifierSource(nullptr); }

    // The toolbar's commands as "pane id:command", from the left; the right-hand ones last.
    static Strings Commands(QLRMainWindowGroupeFacturesDisplay& display) {
        Strings commands;
        CPViewToolbarView& toolbar = *display.GetToolbar();
        // Walks by position but reports the pane's own id, and the two can differ: without the
        // shop button the pane at position 10 has id 11.
        for (std::uint32_t i = 1; i <= toolbar.CountPanes(); ++i) {
            CPPane* pane = nullptr;
            std::uint32_t id = 0;
            toolbar.GetPaneAt(i, pane);
            toolbar.GetIDAt(i, id);
            if (auto* control = dynamic_cast<CPControl*>(pane))
                commands.push_back(std::to_string(id) + ":" + std::to_string(control->GetCommand()));
        }
        return commands;
    }
    // A command without a pane gives a rectangle of zeros.
    static PaneRect FrameOf(QLRMainWindowGroupeFacturesDisplay& display, std::int32_t command) {
        PaneRect frame{};
        if (CPPane* pane = display.GetToolbarControl(command))
            pane->GetFrame(frame);
        return frame;
    }
    // False means either disabled or not there, so only a true result tells that the button
    // exists.
    static bool Enabled(QLRMainWindowGroupeFacturesDisplay& display, std::int32_t command) {
        auto* control = dynamic_cast<CPControl*>(display.GetToolbarControl(command));
        return control != nullptr && control->IsEnabled();
    }
    // Changes the two flags alone and keeps the rest of the shop's settings. Call it before Show,
    // so that the toolbar is laid out with them.
    void SetQuobi(bool quobi, bool factures) {
        QLRUserSiteMarchandPrefs shop;
        Window().GetUserPreferences()->GetSiteMarchandPrefs(shop);
        shop.quobi = quobi ? 1 : 0;
        shop.quobiFactures = factures ? 1 : 0;
        Window().GetUserPreferences()->SetSiteMarchandPrefs(shop);
    }
};

TEST_F(GroupeFacturesDisplayTest, TheToolbarKeepsItsPlacesWithOrWithoutTheShopButton) {
    OpenSales();
    const Strings left = {"1:6100", "2:6158", "3:6160", "4:6159", "5:6105", "6:6109", "7:6155", "8:6150", "9:6126"};
    struct Case {
        bool quobi;
        bool factures;
    };
    // A right edge of 0 marks that no frame has been noted yet; the first case fills it and the
    // later ones are compared with it.
    PaneRect firstDevises{};
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(std::to_string(c.quobi) + std::to_string(c.factures));
        SetQuobi(c.quobi, c.factures);
        auto& display = Show<QLRMainWindowGroupeFacturesDisplay>(3012);
        Strings expected = left;
        // The shop button needs both flags. When it is missing, the ids 11 and 12 stay as they are
        // instead of moving up to fill the gap.
        if (c.quobi && c.factures)
            expected.push_back("10:6134");
        expected.push_back("11:9200");
        expected.push_back("12:600");
        EXPECT_EQ(Commands(display), expected);
        const PaneRect devises = FrameOf(display, 9200);
        const PaneRect columns = FrameOf(display, 600);
        // The + 1 lets the two touch: with the pop-up starting at 300, a right edge of 300 passes
        // and 301 does not.
        EXPECT_LT(columns.right, devises.left + 1) << "the default columns left of the pop-up";
        if (firstDevises.right == 0)
            firstDevises = devises;
        // The same left edge in every case means that the shop button pushes nothing along.
        EXPECT_EQ(devises.left, firstDevises.left) << "from the right edge";
        Leave();
    }
}

TEST_F(GroupeFacturesDisplayTest, WithoutASelectionTheDocumentButtonsFollowTheModule) {
    OpenSales();
    auto& display = Show<QLRMainWindowGroupeFacturesDisplay>(3012);
    EXPECT_EQ(display.GetListView()->GetLineCount(), 4u);
    // Cleared explicitly; what the three document commands allow without a row is then asked of
    // the window and not written down here, so the buttons are held to the same answer.
    display.GetListView()->SetSelectedRows({});
    for (const std::int32_t command : {6105, 6109, 6126}) {
        bool enabled = true;
        bool marked = false;
        ASSERT_TRUE(Window().FindCommandStatus(command, enabled, marked)) << command;
        EXPECT_EQ(Enabled(display, command), enabled) << command;
    }
    // These four need no document selected.
    for (const std::int32_t command : {6100, 6158, 6160, 6159})
        EXPECT_TRUE(Enabled(display, command)) << command;
    display.GetListView()->SetSelectedRows({1});
    EXPECT_TRUE(Enabled(display, 6105)) << "a document selected";
    const Strings bar = Bar();
    ASSERT_GE(bar.size(), 4u);
    EXPECT_EQ(bar[3], "Factures");
    EXPECT_TRUE(Has(MenuItems(2), "Dupliquer…"));
    ASSERT_NE(display.GetTotalsView(), nullptr);
    // The totals sit in the window's own bottom view and not among the display's panes.
    EXPECT_EQ(display.GetTotalsView()->GetParent(), Window().GetRightBottomView());
    Grab("mainwindow-group-factures");
    Leave();
    EXPECT_FALSE(InBar("Factures"));
}

TEST_F(GroupeFacturesDisplayTest, TheCurrencyPopUpListsTheGroupsCurrenciesAndAClickChoosesOne) {
    QLRUserPreferences& group = OpenSales();
    CPResourceSet& devises = *group.GetDevisesSet();
    Devise franc;
    franc.taux = 1.05;
    franc.base = 1.0;
    // Added before Show this time, so the very first filling of the pop-up has to list it.
    devises.Add(devises.GetUniqueID(), Mac("CHF").GetPtr(), &franc, sizeof franc);
    auto& display = Show<QLRMainWindowGroupeFacturesDisplay>(3012);
    CPPane* popUp = display.GetToolbarControl(9200);
    ASSERT_NE(popUp, nullptr);
    // The Qt widget behind the pane, so that the choice goes through a real click and a real menu.
    QWidget* button = popUp->GetNSView()->GetWidget();
    Strings items;
    // Set up before the click because it has to act while the menu is open. The assertion inside
    // leaves only this function, not the test, which is why Acted and the number of items are
    // checked afterwards.
    testing_views::PopupChooser chooser([&](QWidget* shown) {
        auto* menu = qobject_cast<QMenu*>(shown);
        ASSERT_NE(menu, nullptr);
        QAction* chf = nullptr;
        for (QAction* action : menu->actions()) {
            items.push_back(action->text().toStdString());
            if (action->text().contains("CHF"))
                chf = action;
        }
        // Closes the menu when the currency is missing, so that the test goes on to its failing
        // checks without a menu left open.
        if (chf == nullptr) {
            menu->close();
            return;
        }
        // Return triggers the active action, so the currency's item has to be made active first.
        menu->setActiveAction(chf);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    testing_views::Click(button, button->rect().center());
    testing_views::ProcessEvents();
    EXPECT_TRUE(chooser.Acted());
    EXPECT_EQ(items.size(), static_cast<std::size_t>(devises.CountResources())) << "one item a currency";
    // The currency added last is expected at the last position, and positions count from 1, so the
    // count itself is its index.
    EXPECT_EQ(display.GetDevise(), group.GetDeviseCodeAt(group.GetDevisesSet()->CountResources()))
        << "the click chose the currency";
}

TEST_F(GroupeFacturesDisplayTest, ARequestReplacesTheSavedListingOnceAndTheOptionKeyShowsEverything) {
    OpenSales();
    // A listing of the invoices of February, saved as the display is left.
    {
        auto& display = Show<QLRMainWindowGroupeFacturesDisplay>(3012);
        QLRFacturesQuickFilter february;
        // Kind 3 with a year and a month lists that month alone: one invoice of the four.
        february.kind = 3;
        february.yearFrom = 2025;
        february.monthFrom = 2;
        display.SetQuickFilter(february);
        EXPECT_EQ(display.CountRows(), 1u);
        Leave();
    }
    // One row instead of four shows that the listing was restored and not started afresh.
    EXPECT_EQ(Show<QLRMainWindowGroupeFacturesDisplay>(3012).CountRows(), 1u) << "the saved listing";
    Leave();

    // The sales ask for the doors' invoices: listed once.
    Ventes& ventes = Show<Ventes>(3021);
    const auto row = static_cast<std::int16_t>(Window().GetUserPreferences()->GetArticlesSet()->IndexOf(porte));
    // Column 13 comes after the twelve months and stands for the door's whole year, so the request
    // covers both of its invoices.
    ventes.GetTableView()->GetSelection()->SelectCell(13, row, 0);
    ASSERT_TRUE(Window().ObeyCommand(900));
    ASSERT_TRUE(Window().HasDisplayLater());
    // Runs the switch this time, so the request reaches the invoices display as it would in use.
    Window().RunDisplayLater();
    ASSERT_EQ(Window().GetCurrentDisplayId(), 3012);
    auto& requested = *dynamic_cast<QLRMainWindowGroupeFacturesDisplay*>(Window().GetCurrentDisplay());
    // Two rows against the one of the saved February listing: the request wins over what was
    // saved.
    EXPECT_EQ(requested.CountRows(), 2u) << "the doors of February and April";
    Leave();
    // No request is pending any more, so these two rows come from the listing as it stood on
    // leaving, which has replaced February's.
    EXPECT_EQ(Show<QLRMainWindowGroupeFacturesDisplay>(3012).CountRows(), 2u) << "the listing saved on leaving";
    Leave();

    // 3011 shown for the first time, without a state kept: with the option key held, every
    // document although a listing was saved.
    platform::SetKeyModifierSource([] { return std::uint16_t{0x0800}; });
    // All four invoices, where the last saved listing had two. The key stays held until the
    // fixture's destructor.
    EXPECT_EQ(Show<QLRMainWindowGroupeFacturesDisplay>(3011).CountRows(), 4u);
}

}  // namespace
