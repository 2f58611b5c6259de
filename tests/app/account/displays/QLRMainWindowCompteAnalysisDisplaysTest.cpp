// The account's analysis and filters panes: the lower part following the table selection with its
// menu, the window commands, the divider and lower-part flag kept by module id, the list editing
// of the cross table and the filter sheets with their sidebar entries and messages.

#include "tests/app/shell/mainwindow/MainWindowTesting.h"

#include "app/account/analyses/QLRGraph.h"
#include "app/account/detail/QLRCompteDetail.h"
#include "app/account/displays/QLRMainWindowCompteAnalysisDisplays.h"
#include "app/account/displays/QLRMainWindowCompteListDisplay.h"
#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRMainWindowSubDisplays.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPDrawnViews.h"
#include "model/sets/QLRSelectionMaskSet.h"
#include "platform/views/PlatformWindow.h"
#include "platform/views/qt/MenuItems.h"
#include "tests/app/account/ModuleTesting.h"
#include "platform/views/CocoaPopUpButtonController.h"
#include "tests/testing/ViewTesting.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testing_mainwindow;
using Strings = std::vector<std::string>;

// The filters the window command hands over, kept instead of shown.
class KeptCellDetails : public QLRCellDetailOpener {
public:
    // The object is the opener for just as long as it lives: the constructor installs it and the
    // destructor sets the opener back to null. A test must therefore create it before sending the
    // command and keep it in scope until the filters have been checked.
    KeptCellDetails() { SetCellDetailOpener(this); }
    ~KeptCellDetails() override { SetCellDetailOpener(nullptr); }
    // The raw pointer goes straight into a unique_ptr, so each filter handed over is freed with
    // this object. The size of the list tells how many detail windows were asked for.
    void OpenCellDetail(QLRCompte&, QLRDetailFilter* filter) override { filters.emplace_back(filter); }
    std::vector<std::unique_ptr<QLRDetailFilter>> filters;
};

// A stand-in for the list panes the list editing leads to.
class ListPaneStandIn : public QLRMainWindowCompteDisplay {
public:
    using QLRMainWindowCompteDisplay::QLRMainWindowCompteDisplay;
};

// The order counts: OpenAccount pushes the new IDs in this order, so ids[0] is Alimentation and
// ids[1] is Loisirs, and the position also sets the amounts. The last label is in Mac Roman, where
// 0x8E is the e with an acute accent.
const char* const kCategories[] = {"Alimentation", "Loisirs", "Transport", "Logement", "Sant\x8E"};

class AnalysisDisplaysTest : public MainWindowFixture {
protected:
    // The two list panes are registered here because the cross table's commands switch the window
    // to displays 2902 and 2903. A bare pane is enough for them, since the tests read back the
    // display and item IDs and nothing inside the pane.
    AnalysisDisplaysTest() {
        RegisterCompteDisplays(GetDisplayRegistry());
        for (std::int16_t id : {std::int16_t{2902}, std::int16_t{2903}})
            GetDisplayRegistry().Register(id, [](QLRMainWindow& window, std::int16_t item, std::int16_t display,
                                                 CPContainerView& container, const QLRDisplayDocument& document) {
                return new ListPaneStandIn(&window, item, display, &container, *document.compte);
            });
    }

    // One account, a year of operations over five categories, two filter sheets.
    QLRCompte& OpenAccount() {
        OpenGroup({{"Courant", 1, false, 0}});
        // The account has to be selected before the next line, which dereferences the current
        // account at once.
        Window().SelectItem(CompteItem(1), false, true);
        QLRCompte& compte = *CurrentCompte();
        CPResourceSet* categories = compte.GetCategoriesSet();
        for (const char* label : kCategories) {
            Categorie record(Categorie::kExpense);
            const std::int16_t id = categories->GetUniqueID();
            categories->Add(id, CPPString::FromCString(label).GetPtr(), &record, sizeof record);
            // Kept for the operations and filters below, which name their category by this ID and
            // not by its label.
            ids.push_back(id);
        }
        // One operation per category and month, sixty in all, so a cell of the cross table stands
        // for exactly one operation. The amount is minus ten times the category's place, less the
        // month: Alimentation in June is -(10 x 1 + 6) = -16, Loisirs in March -(10 x 2 + 3) =
        // -23.
        for (std::uint16_t month = 1; month <= 12; ++month)
            for (std::size_t c = 0; c < ids.size(); ++c)
                AddOp(compte, ids[c], -(10.0 * (c + 1) + month), month, 2024);
        // The preferences are read first and then changed in part, so the fields not set here keep
        // the account's values. The period must span the whole of 2024, as the tests look up month
        // columns such as Juin and Mars by name.
        QLRCompteBilanPrefs prefs;
        compte.GetBilanPrefs(prefs);
        prefs.period.begin = MakeCPDate(1, 1, 2024);
        prefs.period.end = MakeCPDate(31, 12, 2024);
        prefs.displayMode = 1;
        compte.SetBilanPrefs(prefs);
        CPResourceSet* sheets = compte.GetFiltersSetsSet();
        for (const char* label : {"Courses", "Sorties"}) {
            const std::int16_t id = sheets->GetUniqueID();
            sheets->Add(id, CPPString::FromCString(label).GetPtr(), nullptr, 0, nullptr);
            sheetIds.push_back(id);
        }
        // Both filters go on the second sheet, Sorties. The first sheet stays without filters, so
        // the tests of filter rows open display 2203, the second sheet's entry.
        AddFilter(compte, "Alimentation seule", ids[0], sheetIds[1]);
        AddFilter(compte, "Loisirs seuls", ids[1], sheetIds[1]);
        return compte;
    }

    static void AddOp(QLRCompte& compte, std::int16_t categorie, double montant, std::uint16_t month,
                      std::uint16_t year) {
        Operation operation = testing_account::MakeOperation("op", montant, 1, MakeCPDate(10, month, year));
        operation.categorie = static_cast<std::uint16_t>(categorie);
        // The operation's month is a field of its own besides the date, and both are set to the
        // same month so that they agree whichever one a pane groups by.
        operation.mois = month;
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
    }

    static void AddFilter(QLRCompte& compte, const std::string& label, std::int16_t categorie, std::int16_t sheet) {
        // The cast reaches the Add that takes a selection mask, which the loop over the sheets
        // above has no need of.
        auto* filters = dynamic_cast<QLRSortedMaskSet*>(compte.GetFiltersSet());
        QLRSelectionMask mask;
        qlr_mask_set::Owner owner(mask);
        // The filter's criterion is a list of one category ID, written into the mask's handle with
        // its count in front as two bytes.
        CPArray_T<std::int16_t> list(5);
        list.AddItem(categorie);
        list.ToHandle(mask.categories, CPArray::kTwoByteCount);
        const std::int16_t id = filters->GetUniqueID();
        filters->Add(id, CPPString::FromCString(label.c_str()).GetPtr(), mask, nullptr);
        // The filter is added to the filters' set first and then placed under its sheet by the
        // same ID, so the ID must be settled before this call.
        compte.GetFiltersSetsSet()->MoveSubItem(id, sheet);
    }

    // Null when the window shows a display of another kind, such as the list pane 2001. The
    // helpers below dereference the result, so they need an analysis pane on show.
    QLRMainWindowCompteAnalysisDisplay* Pane() {
        return dynamic_cast<QLRMainWindowCompteAnalysisDisplay*>(Window().GetCurrentDisplay());
    }
    // Switches the window and returns the pane now shown. Callers take a new reference after each
    // switch and do not go on using the one from before.
    QLRMainWindowCompteAnalysisDisplay& Show(std::int16_t displayId) {
        Window().ShowDisplay(displayId, false);
        EXPECT_EQ(Window().GetCurrentDisplayId(), displayId);
        return *Pane();
    }
    CPTableSelection& Selection() { return *Pane()->GetMainTableView()->GetSelection(); }

    // The visual index of the entry of that strip whose name starts with the text; 0 when none.
    std::int16_t Entry(std::int16_t orientation, const std::string& start) {
        CPTableView& view = *Pane()->GetMainTableView();
        CPTableHeader* header = view.GetStripHeader(orientation);
        for (std::int16_t i = 1; i <= header->CountEntries(); ++i) {
            Str255 name{};
            std::uint8_t style = 0;
            RGBColor color{};
            header->GetEntryName(i, name, style, color);
            // A test for a prefix, as rfind may match at position 0 alone. The first match wins
            // and the text after it is ignored. Entries count from 1, which leaves 0 free to mean
            // not found.
            if (Utf8(name).rfind(start, 0) == 0)
                return i;
        }
        return 0;
    }
    // Takes the row first, while the selection's own call takes the top entry, that is the column,
    // first. A failed ASSERT returns from this helper and not from the test, which then goes on
    // with its former selection.
    void SelectCell(const std::string& row, const std::string& column) {
        const std::int16_t top = Entry(CPTableView::kTop, column);
        const std::int16_t left = Entry(CPTableView::kLeft, row);
        ASSERT_GT(top, 0) << column;
        ASSERT_GT(left, 0) << row;
        Selection().SelectCell(top, left, 0);
    }

    QMainWindow* Widget() {
        return static_cast<QMainWindow*>(Window().GetMainWindow()->GetNSWindow()->GetWidget());
    }
    Strings BarTitles() {
        Strings titles;
        for (const QAction* menu : Widget()->menuBar()->actions())
            titles.push_back(platform::TitleOfMenuText(menu->text()).toStdString());
        return titles;
    }
    bool InBar(const std::string& title) {
        const Strings titles = BarTitles();
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    }
    // The names of the menu's items in order, or an empty list when the bar holds no menu of that
    // ID. Items count from 1.
    Strings MenuItems(std::int32_t menuId) {
        CPMenuBar& bar = *Window().GetMenuBar();
        std::int32_t ref = 0;
        Strings items;
        if (!bar.GetMenuRef(menuId, ref))
            return items;
        Str255 name;
        for (std::int16_t i = 1; i <= bar.CountMenuItems(ref); ++i) {
            // The length byte is cleared on each pass, so an item whose name is not filled in
            // reads as empty and not as the name of the item before.
            name[0] = 0;
            bar.GetMenuItemName(ref, i, name);
            items.push_back(Utf8(name));
        }
        return items;
    }
    // The fallback text keeps a failed comparison readable when the lower part holds a chart, a
    // detail or nothing.
    std::string LowerText() {
        auto* message = dynamic_cast<QLRMainWindowMessageSubDisplay*>(Pane()->GetSubDisplay());
        if (message == nullptr)
            return "(no message)";
        return Utf8(message->GetMessageView()->GetMessage().GetPtr());
    }
    // Null when the lower part is a chart, a message or absent, since a dynamic_cast of null gives
    // null. The tests use that both ways: to find a detail and to show that there is none.
    QLRCompteDetail* LowerDetail() {
        auto* detail = dynamic_cast<QLRMainWindowDetailSubDisplay*>(Pane()->GetSubDisplay());
        return detail != nullptr ? detail->GetDetail() : nullptr;
    }
    // Wide enough for the toolbar's items side by side.
    void Grab(const std::string& name) {
        Widget()->resize(1500, 760);
        testing_views::GrabToPng(Widget(), name);
    }
    // The record's bytes as the account's file holds them.
    static std::vector<std::uint8_t> StoredModd(QLRCompte& compte, std::int16_t moduleId) {
        // Goes past the set to its storage to get the raw bytes, with no conversion to numbers on
        // the way. The buffer takes the size the storage reports, so the read without limit fits
        // in it. The encoding starts as the machine's own and is replaced by the file's during the
        // read, which the check below relies on.
        CPResourceSet* set = compte.GetModuleDisplayPrefsSet();
        CPResourceStorage* storage = set->GetStorage();
        std::vector<std::uint8_t> bytes(storage->GetResourceSize(set->GetTypeRef(), moduleId));
        CPDataEncoding encoding = CPDataEncoding::Native();
        storage->ReadResource(set->GetTypeRef(), moduleId, encoding, bytes.data(), CPResourceStorage::kNoLimit);
        EXPECT_EQ(encoding.integerOrder, 2) << "the file's order";
        return bytes;
    }

    // Both lists are filled by OpenAccount, so a test must call it before it reads them. They
    // follow the order of the labels: sheetIds[0] is Courses and sheetIds[1] is Sorties.
    std::vector<std::int16_t> ids;
    std::vector<std::int16_t> sheetIds;
};

// The text shown below while nothing is selected. Its lines are parted by carriage returns, which
// the comparison must match too.
const std::string kHelp =
    "Cliquez sur une cellule pour afficher\rle détail et sur un en-tête de ligne ou de colonne\rpour afficher un "
    "graphique.";

// ---- The lower part ----

TEST_F(AnalysisDisplaysTest, TheLowerPartFollowsTheSelectionWithItsMenu) {
    OpenAccount();
    QLRMainWindowCompteAnalysisDisplay& pane = Show(2101);
    EXPECT_EQ(LowerText(), kHelp);
    // Suivi comes with the pane itself, while Détail and Graphique come and go with what the lower
    // part shows.
    EXPECT_TRUE(InBar("Suivi"));
    EXPECT_FALSE(InBar("Détail"));

    SelectCell("Alimentation", "Juin");
    QLRCompteDetail* detail = LowerDetail();
    ASSERT_NE(detail, nullptr) << "a cell shows its operations below";
    ASSERT_EQ(detail->CountItems(), 1u) << "June's one operation of the category";
    EXPECT_EQ(detail->GetItem(1).date, MakeCPDate(10, 6, 2024));
    EXPECT_TRUE(InBar("Détail"));
    EXPECT_FALSE(InBar("Graphique"));
    Grab("analysis_balance_detail");

    // Selecting a row's header and not one of its cells changes the kind of lower part, so the
    // detail's menu must leave the bar as the chart's comes in.
    Selection().SelectLeftEntry(Entry(CPTableView::kLeft, "Loisirs"), 0);
    EXPECT_NE(dynamic_cast<QLRMainWindowGraphSubDisplay*>(pane.GetSubDisplay()), nullptr) << "the row's chart";
    EXPECT_TRUE(InBar("Graphique"));
    EXPECT_FALSE(InBar("Détail"));
    Grab("analysis_balance_chart");

    Selection().Clear();
    EXPECT_EQ(LowerText(), kHelp);
    EXPECT_FALSE(InBar("Graphique"));
    EXPECT_FALSE(InBar("Détail"));
}

// A command that opens a window for the selected cell must not rebuild the part below. The pointer
// taken before the command is compared afterwards, which tells the same object from a new one with
// the same content.
TEST_F(AnalysisDisplaysTest, WindowCommandsLeaveTheLowerPartAlone) {
    OpenAccount();
    Show(2101);
    SelectCell("Alimentation", "Juin");
    QLRMainWindowDisplay* lower = Pane()->GetSubDisplay();
    KeptCellDetails kept;
    EXPECT_TRUE(Window().ObeyCommand(900));
    EXPECT_EQ(kept.filters.size(), 1u) << "a detail window of the cell";
    EXPECT_EQ(Pane()->GetSubDisplay(), lower);
    EXPECT_TRUE(InBar("Détail"));
}

TEST_F(AnalysisDisplaysTest, HidingTheLowerPartRemovesItsMenuAndSelectionsInstallNone) {
    OpenAccount();
    QLRMainWindowCompteAnalysisDisplay& pane = Show(2101);
    SelectCell("Alimentation", "Juin");
    ASSERT_TRUE(InBar("Détail"));
    pane.ShowSubView(false);
    EXPECT_FALSE(pane.IsSubViewShown());
    EXPECT_FALSE(InBar("Détail"));
    // The pane is still hidden here, so the new cell must bring neither detail nor menu. The
    // selection itself is kept: the detail comes back further down with no cell selected again.
    SelectCell("Loisirs", "Mars");
    EXPECT_FALSE(InBar("Détail"));
    EXPECT_EQ(LowerDetail(), nullptr);

    // Shown again: the selection's detail comes back at once.
    pane.ShowSubView(true);
    ASSERT_NE(LowerDetail(), nullptr);
    EXPECT_TRUE(InBar("Détail"));
}

TEST_F(AnalysisDisplaysTest, LeavingAPaneRemovesItsMenus) {
    OpenAccount();
    Show(2101);
    SelectCell("Alimentation", "Juin");
    ASSERT_TRUE(InBar("Détail"));
    // Leaving for the list must take away both the pane's own menu and the one its lower part had
    // put in the bar.
    Window().ShowDisplay(2001, false);
    EXPECT_FALSE(InBar("Suivi"));
    EXPECT_FALSE(InBar("Détail"));
}

// ---- List editing ----

TEST_F(AnalysisDisplaysTest, TheCrossTablesListsLeadToTheirPanes) {
    OpenAccount();
    Show(2106);
    // As the menu opens: the lists' items named after the lists, never after the menu's places.
    Window().GetMenuBar()->UpdateMenus(&Window());
    const Strings suivi = MenuItems(2500);
    for (const char* item : {"Catégories…", "Trier les catégories", "Affectations…", "Trier les affectations"})
        EXPECT_NE(std::find(suivi.begin(), suivi.end(), item), suivi.end()) << item;
    // The first letter is left out of the text searched for, so that Resources and resources are
    // both caught.
    for (const std::string& item : suivi)
        EXPECT_EQ(item.find("esources"), std::string::npos) << item;
    Grab("analysis_cross");
    struct Case {
        std::int32_t command;
        std::int16_t pane;
    };
    for (const Case& c : {Case{4610, 2902}, Case{4612, 2903}}) {
        // Shown again on each pass, because the command of the pass before has left the cross
        // table for a list pane.
        Show(2106);
        EXPECT_TRUE(Window().ObeyCommand(c.command));
        EXPECT_EQ(Window().GetCurrentDisplayId(), c.pane) << c.command;
        EXPECT_EQ(Window().GetCurrentItemId(), CompteItem(1));
    }
}

// ---- Display preferences ----

TEST_F(AnalysisDisplaysTest, StoredPreferencesRestoreTheDividerAndTheLowerPart) {
    QLRCompte& compte = OpenAccount();
    CPResourceSet* set = compte.GetModuleDisplayPrefsSet();
    struct Case {
        std::uint16_t flag;
        std::int32_t position;
        std::int16_t divider;
        bool shown;
    };
    // A position of 30 is raised to the least divider, 50, and so is -1, the value that stands for
    // no position. 220 is taken as it is. With the flag at 0 the lower part stays hidden, and the
    // divider is then not checked.
    for (const Case& c : {Case{1, 30, 50, true}, Case{1, -1, 50, true}, Case{1, 220, 220, true},
                          Case{0, 200, 200, false}}) {
        // The pane is left before the record is written. Leaving writes the pane's own record, so
        // the other order would replace the case's values before they were read.
        Window().ShowDisplay(2001, false);
        QLRModuleDisplayPrefs prefs;
        prefs.flag = c.flag;
        prefs.position = c.position;
        analysis_pane::WriteDisplayPrefs(set, 1032, prefs);
        QLRMainWindowCompteAnalysisDisplay& pane = Show(2105);
        EXPECT_EQ(pane.IsSubViewShown(), c.shown) << c.position;
        if (c.shown) {
            EXPECT_EQ(pane.GetSplitView()->GetDividerPosition(1), c.divider) << c.position;
        }
    }
}

TEST_F(AnalysisDisplaysTest, TheBalancesShareTheirLowerPartFlag) {
    OpenAccount();
    QLRMainWindowCompteAnalysisDisplay& income = Show(2102);
    ASSERT_TRUE(income.IsSubViewShown());
    income.ShowSubView(false);
    // Show leaves the income pane first, so its hidden state is in place when the balance opens.
    // The allocations stay shown because their record has another module ID, 1032 in the test
    // above against 1001 for the balance.
    EXPECT_FALSE(Show(2101).IsSubViewShown()) << "hidden in the income pane, hidden in the balance";
    EXPECT_TRUE(Show(2105).IsSubViewShown()) << "the allocations keep their own";
}

TEST_F(AnalysisDisplaysTest, TheRecordWrittenOnLeavingHasItsStoredBytes) {
    QLRCompte& compte = OpenAccount();
    QLRMainWindowCompteAnalysisDisplay& pane = Show(2101);
    // 0x0123 is 291, above the least divider of 50, and its two low bytes differ, so the stored
    // bytes also show their order.
    pane.GetSplitView()->SetDividerPosition(1, 0x0123);
    pane.ShowSubView(false);
    Window().ShowDisplay(2001, false);
    // Six bytes: a flag of two, here 0 for hidden, then a position of four with the high byte
    // first. The divider keeps its 291 though the lower part is hidden.
    EXPECT_EQ(StoredModd(compte, 1001), (std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0x00, 0x01, 0x23}));
    Show(2101).ShowSubView(true);
    Window().ShowDisplay(2001, false);
    // Only the flag has changed to 1. The position has gone through a hidden opening and come back
    // the same.
    EXPECT_EQ(StoredModd(compte, 1001), (std::vector<std::uint8_t>{0x00, 0x01, 0x00, 0x00, 0x01, 0x23}));
}

TEST_F(AnalysisDisplaysTest, AShortRecordReadsAsNone) {
    QLRCompte& compte = OpenAccount();
    CPResourceSet* set = compte.GetModuleDisplayPrefsSet();
    // A damaged file: three bytes of a record of six, the flag saying hidden.
    const std::uint8_t shortRecord[3] = {0x00, 0x00, 0x00};
    CPResourceStorage* storage = set->GetStorage();
    CPDataEncoding encoding = CPDataEncoding::Native();
    storage->GetEncoding(encoding);
    Str255 none{};
    // Written straight to the storage, in the encoding it reports, because WriteDisplayPrefs takes
    // a whole record and could not make one of three bytes.
    storage->AddResource(set->GetTypeRef(), 1033, encoding, none, shortRecord, sizeof shortRecord, nullptr);
    ASSERT_EQ(set->GetResourceSize(1033), 3u);
    QLRModuleDisplayPrefs prefs;
    // The short record must be refused as a whole. Taking over the bytes that are there would give
    // a flag of 0 and hide the lower part, so the defaults are checked next: flag 1 and position
    // -1.
    EXPECT_FALSE(analysis_pane::ReadDisplayPrefs(set, 1033, prefs));
    EXPECT_EQ(prefs.flag, 1);
    EXPECT_EQ(prefs.position, -1);
    EXPECT_TRUE(Show(2106).IsSubViewShown()) << "the defaults: shown";
}

// ---- Filters ----

TEST_F(AnalysisDisplaysTest, FilterSheetsFollowTheirSidebarEntries) {
    QLRCompte& compte = OpenAccount();
    // 0 stands for the base sheet. 2203 gives the second sheet, and 2204 would need a third, which
    // this account does not have, so it falls back to 0.
    EXPECT_EQ(FilterSheetForDisplay(compte, 2201), 0);
    EXPECT_EQ(FilterSheetForDisplay(compte, 2203), sheetIds[1]);
    EXPECT_EQ(FilterSheetForDisplay(compte, 2204), 0);

    Window().ShowDisplay(2203, false);
    auto* filtres = dynamic_cast<QLRMainWindowCompteFiltresDisplay*>(Pane());
    ASSERT_NE(filtres, nullptr);
    EXPECT_EQ(filtres->GetCurrentSheet(), sheetIds[1]);
    EXPECT_TRUE(InBar("Filtres"));
    // The pull-down's face names the sheet shown.
    const auto face = [&] {
        Str255 title{};
        filtres->GetSheetPopup()->GetPopUpController()->GetStringValue(title);
        return Utf8(title);
    };
    EXPECT_EQ(face(), "Sorties");

    // "Feuille de base" in the pull-down.
    filtres->GetSheetPopup()->SetValue(5);
    // The test sends the pop-up's command itself after setting the value; the pane then reads the
    // value and changes sheet.
    EXPECT_TRUE(filtres->ProcessCommand(3600));
    EXPECT_EQ(filtres->GetCurrentSheet(), 0);
    EXPECT_EQ(face(), "Feuille de base");
}

TEST_F(AnalysisDisplaysTest, TheFiltersMessageShowsBelowThenAFiltersOperations) {
    OpenAccount();
    Window().ShowDisplay(2203, false);
    auto* filtres = dynamic_cast<QLRMainWindowCompteFiltresDisplay*>(Pane());
    ASSERT_NE(filtres, nullptr);
    // The strip's entries count from 1, so their number is also the index of the last row, the one
    // that holds the filters' sums.
    const std::int16_t rows = Pane()->GetMainTableView()->GetStripHeader(CPTableView::kLeft)->CountEntries();
    const std::int16_t june = Entry(CPTableView::kTop, "Juin");
    ASSERT_GT(june, 0);
    // The column comes first, then the row. A sum over filters has no operations of its own to
    // list, so a message takes the detail's place.
    Selection().SelectCell(june, rows, 0);
    EXPECT_EQ(LowerText(), "Impossible d'obtenir le détail de sommes de filtres, désolé !");
    Grab("analysis_filters_message");

    SelectCell("Alimentation seule", "Juin");
    ASSERT_NE(LowerDetail(), nullptr);
    // The filter keeps Alimentation alone, which has one operation in June.
    EXPECT_EQ(LowerDetail()->CountItems(), 1u);
}

TEST_F(AnalysisDisplaysTest, SelectingAFilterEnablesItsButtonsAtOnce) {
    OpenAccount();
    Window().ShowDisplay(2203, false);
    ASSERT_NE(Pane(), nullptr);
    // Starts as true so that the first check fails if the call leaves the value untouched.
    bool enabled = true;
    bool marked = false;
    Window().FindCommandStatus(3612, enabled, marked);
    EXPECT_FALSE(enabled);
    Selection().SelectLeftEntry(Entry(CPTableView::kLeft, "Alimentation seule"), 0);
    // Asked straight after the selection, with no events processed between, so the status must
    // follow the selection itself and not a later refresh.
    Window().FindCommandStatus(3612, enabled, marked);
    EXPECT_TRUE(enabled) << "Supprimer le filtre sélectionné";
}

}  // namespace
