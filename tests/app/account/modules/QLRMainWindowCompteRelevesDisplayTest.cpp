// The statements' pane in the main window: a statement line lists its operations below, a figure
// its own, the "PDF" cell the statement's copy or the way to attach one; its preferences.

#include "tests/app/shell/mainwindow/MainWindowTesting.h"

#include "app/account/analyses/QLRTableView.h"
#include "app/account/detail/QLRCompteDetail.h"
#include "app/displays/QLRMainWindowCellViewer.h"
#include "app/account/displays/QLRMainWindowCompteListDisplay.h"
#include "app/account/modules/QLRMainWindowCompteRelevesDisplay.h"
#include "app/shell/mainwindow/QLRMainWindowSubDisplays.h"
#include "app/shell/web/QLRMainWindowWebDisplay.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/internet/web/CPWebView.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPDrawnViews.h"
#include "framework/views/CPMenuBar.h"
#include "platform/views/PlatformWindow.h"
#include "tests/model/records/PreferenceRecordTesting.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/ViewTesting.h"

#include <QMainWindow>

#include <filesystem>
#include <memory>

namespace {

using namespace testing_mainwindow;

// The detail windows the table opens, kept rather than shown.
class RelevesKeptDetails : public QLRCellDetailOpener {
public:
    // Installs itself as the opener while it lives, so a test declares it before sending the
    // command whose window it wants to catch.
    RelevesKeptDetails() { SetCellDetailOpener(this); }
    ~RelevesKeptDetails() override { SetCellDetailOpener(nullptr); }
    // The filter arrives as a raw pointer and the list takes ownership of it, so it is freed with
    // this object. The size of the list is the number of windows asked for.
    void OpenCellDetail(QLRCompte&, QLRDetailFilter* filter) override { filters.emplace_back(filter); }
    std::vector<std::unique_ptr<QLRDetailFilter>> filters;
};

// A stand-in for the payment modes pane.
class RelevesModesStandIn : public QLRMainWindowCompteDisplay {
public:
    using QLRMainWindowCompteDisplay::QLRMainWindowCompteDisplay;
};

// The fixture fills an account with reconciled operations, lets the pane group them into
// statements, and selects lines or cells in the main table. The helpers then read the lower part
// by its type: a list of operations, a message or a web view. A test must open the account before
// showing the pane.
class RelevesDisplayTest : public MainWindowFixture {
protected:
    RelevesDisplayTest() {
        RegisterCompteDisplays(GetDisplayRegistry());
        RegisterCompteRelevesDisplay(GetDisplayRegistry());
        GetDisplayRegistry().Register(QLRMainWindowCompteRelevesDisplay::kModesPane,
                                      [](QLRMainWindow& window, std::int16_t item, std::int16_t display,
                                         CPContainerView& container, const QLRDisplayDocument& document) {
                                          return new RelevesModesStandIn(&window, item, display, &container,
                                                                         *document.compte);
                                      });
    }

    // The statement number in releve is what ties operations together: two calls with "12" make
    // one statement line. The operation's date also serves as its reconciliation date.
    static void AddReconciled(QLRCompte& compte, const std::string& numero, double amount, CPDate date) {
        Operation operation = testing_account::MakeOperation("op " + numero, amount, 2, date);
        operation.datePointe = date;
        preference_testing::SetText(operation.releve, numero);
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
    }
    // Two statements, "12" with an expense and an income, "13" with one expense; "12" has a PDF.
    QLRCompte& OpenAccount() {
        OpenGroup({{"Courant", 1, false, 0}});
        Widget()->resize(1300, 760);
        testing_views::ProcessEvents();
        Window().SelectItem(CompteItem(1), false, true);
        QLRCompte& compte = *CurrentCompte();
        // Statement "12" becomes row 1 with -100 and 50, and "13" row 2 with -30. The tests rely
        // on these rows and amounts.
        AddReconciled(compte, "12", -100.0, MakeCPDate(3, 1, 2024));
        AddReconciled(compte, "12", 50.0, MakeCPDate(5, 1, 2024));
        AddReconciled(compte, "13", -30.0, MakeCPDate(3, 2, 2024));
        CPFileSpec folder;
        std::string path;
        // The order matters: the path is asked for only once the folder has been obtained, and the
        // file below is written under that path.
        EXPECT_TRUE(compte.GetPdfStatementsFolder(folder, true) && GetFileSpecPath(folder, path));
        pdfPath = path + "/12.pdf";
        // The file is named after the statement's number. There is none for "13", which gives the
        // tests a statement without a copy.
        testing_files::WriteFileText(pdfPath, "%PDF");
        return compte;
    }
    QLRMainWindowCompteRelevesDisplay& Show() {
        Window().ShowDisplay(QLRMainWindowCompteRelevesDisplay::kDisplayID, false);
        auto* pane = dynamic_cast<QLRMainWindowCompteRelevesDisplay*>(Window().GetCurrentDisplay());
        EXPECT_NE(pane, nullptr);
        return *pane;
    }
    static CPTableSelection& Selection(QLRMainWindowCompteRelevesDisplay& pane) {
        return *pane.GetMainTableView()->GetSelection();
    }
    // The amounts the lower part's detail lists, in its order.
    static std::vector<double> Amounts(QLRMainWindowCompteRelevesDisplay& pane) {
        // Stays empty when the lower part is not a detail or has none yet, so a wrong kind of
        // lower part fails the comparison instead of being dereferenced.
        std::vector<double> amounts;
        auto* detail = dynamic_cast<QLRMainWindowDetailSubDisplay*>(pane.GetSubDisplay());
        if (detail == nullptr || detail->GetDetail() == nullptr)
            return amounts;
        // Items count from 1, hence the inclusive end.
        for (std::uint32_t i = 1; i <= detail->GetDetail()->CountItems(); ++i) {
            const DetailItem item = detail->GetDetail()->GetItem(i);
            Operation operation;
            // Entries without an account or an operation number have no amount to read and are
            // passed over.
            if (item.compte == nullptr || item.operation == 0)
                continue;
            item.compte->GetOperation(item.operation, operation);
            amounts.push_back(operation.montant);
        }
        // Sorting frees the comparison from the order of the list: 50 then -100 is returned as
        // -100, 50.
        std::sort(amounts.begin(), amounts.end());
        return amounts;
    }
    static std::string LowerText(QLRMainWindowCompteRelevesDisplay& pane) {
        auto* message = dynamic_cast<QLRMainWindowMessageSubDisplay*>(pane.GetSubDisplay());
        return message != nullptr ? Utf8(message->GetMessageView()->GetMessage().GetPtr()) : "(no message)";
    }
    // Tells whether the menu bar holds the menu at this moment; the tests call it before and after
    // a change to see menus come and go.
    bool HasMenu(std::int32_t id) {
        std::int32_t ref = 0;
        return Window().GetMenuBar()->GetMenuRef(id, ref);
    }
    // Set by OpenAccount() and compared later with the location in the web view.
    std::string pdfPath;
    QMainWindow* Widget() { return static_cast<QMainWindow*>(Window().GetMainWindow()->GetNSWindow()->GetWidget()); }
};

const std::string kRelevesHelp =
    "Cliquez sur une ligne pour afficher\rle détail du relevé et dans la colonne PDF\rpour afficher le relevé "
    "dématérialisé.";

TEST_F(RelevesDisplayTest, TheSelectionChoosesWhatTheLowerPartShows) {
    OpenAccount();
    QLRMainWindowCompteRelevesDisplay& pane = Show();
    EXPECT_TRUE(HasMenu(QLRMainWindowCompteRelevesDisplay::kRelevesMenu));
    EXPECT_EQ(LowerText(pane), kRelevesHelp);

    // Selecting the line's left entry takes the whole statement, so both the expense and the
    // income of "12" are listed.
    Selection(pane).SelectLeftEntry(1, 0);
    EXPECT_EQ(Amounts(pane), (std::vector<double>{-100.0, 50.0})) << "the whole statement";
    // This menu is there while the detail is shown, and is checked again as gone once the
    // selection is cleared.
    EXPECT_TRUE(HasMenu(9000));

    // The same row through its debit cell narrows the list: of -100 and 50 only -100 remains.
    Selection(pane).SelectCell(qlr_releves_column::kDebit, 1, 0);
    EXPECT_EQ(Amounts(pane), (std::vector<double>{-100.0})) << "its expenses only";

    // A cell of this column has no operations of its own to list, so the help returns in place of
    // the previous detail.
    Selection(pane).SelectCell(qlr_releves_column::kDebut, 1, 0);
    EXPECT_EQ(LowerText(pane), kRelevesHelp);

    // Row 1 is statement "12", whose file exists, so the lower part becomes a web view on that
    // path.
    Selection(pane).SelectCell(qlr_releves_column::kPdf, 1, 0);
    auto* copy = dynamic_cast<QLRMainWindowWebDisplay*>(pane.GetSubDisplay());
    ASSERT_NE(copy, nullptr) << "the statement's copy";
    Str255 location;
    copy->GetWebView()->GetLocation(location);
    EXPECT_EQ(Utf8(location), pdfPath);

    // Row 2 is statement "13", which has no file: the lower part is a message with a button
    // instead of a web view.
    Selection(pane).SelectCell(qlr_releves_column::kPdf, 2, 0);
    auto* missing = dynamic_cast<QLRMainWindowMessageWithButtonSubDisplay*>(pane.GetSubDisplay());
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(Utf8(missing->GetMessageView()->GetMessage().GetPtr()),
              "Aucun relevé PDF n'est disponible pour ce relevé.");
    testing_views::ProcessEvents();
    testing_views::GrabToPng(Widget(), "releves-volet-pdf");

    // With nothing selected the pane is back to its first state, the help, and the detail's menu
    // leaves with the detail.
    Selection(pane).Clear();
    EXPECT_EQ(LowerText(pane), kRelevesHelp);
    EXPECT_FALSE(HasMenu(9000));
    // The pane's own menu outlives the selection and goes only when another display is shown.
    Window().ShowDisplay(2001, false);
    EXPECT_FALSE(HasMenu(QLRMainWindowCompteRelevesDisplay::kRelevesMenu));
}

TEST_F(RelevesDisplayTest, ALineChartIsTheStatementsDetailWindowAndModesLeadToTheirPane) {
    OpenAccount();
    QLRMainWindowCompteRelevesDisplay& pane = Show();
    // Must exist before the commands below, as it catches the windows they would open.
    RelevesKeptDetails kept;
    Selection(pane).SelectLeftEntry(2, 0);
    // With a whole line selected, this command goes to the detail opener, which is why one filter
    // is kept.
    EXPECT_TRUE(Window().ObeyCommand(903));
    ASSERT_EQ(kept.filters.size(), 1u) << "the statement's detail window, not a chart";

    Selection(pane).SelectCell(qlr_releves_column::kDebit, 1, 0);
    // The result of the command is not looked at; the count staying at 1 is the proof that no
    // second window was asked for.
    Window().ObeyCommand(903);
    EXPECT_EQ(kept.filters.size(), 1u) << "a cell's line chart opens nothing";

    // The current display's id, checked next, shows that the command changed the pane.
    Window().ObeyCommand(3802);
    EXPECT_EQ(Window().GetCurrentDisplayId(), QLRMainWindowCompteRelevesDisplay::kModesPane);
}

TEST_F(RelevesDisplayTest, StoredPreferencesRestoreTheDividerAndTheLowerPart) {
    QLRCompte& compte = OpenAccount();
    struct Case {
        std::uint16_t flag;
        std::int32_t position;
        std::int16_t divider;
        bool shown;
    };
    // The first case stores 30 and expects 50, the least position the divider takes here. The
    // second stores flag 0 and expects no lower part, whatever the position.
    for (const Case& c : {Case{1, 30, 50, true}, Case{0, 200, 200, false}}) {
        // Another display is shown first, so the pane is entered again after the record is written
        // and has to take its state from it.
        Window().ShowDisplay(2001, false);
        QLRModuleDisplayPrefs prefs;
        prefs.flag = c.flag;
        prefs.position = c.position;
        analysis_pane::WriteDisplayPrefs(compte.GetModuleDisplayPrefsSet(), QLRCompteReleves::kModuleID, prefs);
        QLRMainWindowCompteRelevesDisplay& pane = Show();
        EXPECT_EQ(pane.IsSubViewShown(), c.shown) << c.position;
        // A divider position is compared only when there is a lower part to divide off.
        if (c.shown) {
            EXPECT_EQ(pane.GetSplitView()->GetDividerPosition(1), c.divider) << c.position;
        }
    }
}

}  // namespace
