// The internet reconciliation pane in the main window: its stored layout, the card pop-up of a
// card reconciliation, the panes it goes to and its menus; the balances and the operations in
// their places over a small store; with pictures.

#include "tests/app/shell/mainwindow/MainWindowTesting.h"

#include "app/account/displays/QLRMainWindowCompteAnalysisDisplays.h"
#include "app/account/displays/QLRMainWindowCompteInternetDisplay.h"
#include "app/exchange/bankimport/views/QLRInternetOpList.h"
#include "app/exchange/bankimport/views/QLRInternetSoldesView.h"
#include "app/shell/QLRWindow.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPViewToolbarView.h"
#include "platform/system/SystemInfo.h"
#include "platform/views/PlatformWindow.h"
#include "app/shell/QLRGlobalPreferences.h"
#include "tests/testing/CutCells.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/ViewTesting.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

namespace {

using namespace testing_mainwindow;
using testing_pstring::Bytes;
using testing_pstring::P;

class CompteInternetDisplayTest : public MainWindowFixture {
protected:
    // The alert sink and the displays are set up before the group opens, so that the first switch
    // of pane already uses them. The account starts with two operations, which the line counts
    // further down include.
    CompteInternetDisplayTest() {
        platform::SetAlertSoundSink([this] { ++beeps; });
        // Plain panes in place of the list and the bank labels: no list module.
        for (const std::int16_t id : {std::int16_t{2001}, QLRMainWindowCompteInternetDisplay::kBankLabelsDisplay})
            GetDisplayRegistry().Register(id, [this](QLRMainWindow& window, std::int16_t item, std::int16_t display,
                                                     CPContainerView& container, const QLRDisplayDocument&) {
                // These panes have no list of operations, so a request to select one in them ends
                // in a beep that the fixture can count.
                return new RecordingDisplay(window, item, display, container, log, "autre", "Autre");
            });
        GetDisplayRegistry().Register(QLRMainWindowCompteInternetDisplay::kDisplayID,
                                      [](QLRMainWindow& window, std::int16_t item, std::int16_t display,
                                         CPContainerView& container, const QLRDisplayDocument& document) {
                                          return new QLRMainWindowCompteInternetDisplay(&window, item, display,
                                                                                        &container, *document.compte);
                                      });
        OpenGroup({{"Courant", 1, false, 2}});
        Window().SelectItem(CompteItem(1), false, true);
        compte = CurrentCompte();
    }
    // The sink holds a pointer to this fixture and must be gone before the fixture is.
    ~CompteInternetDisplayTest() override { platform::SetAlertSoundSink(nullptr); }

    // Returns the pane now shown, or null if the window shows one of another kind. Tests call it
    // again after each change of pane and do not reuse the earlier pointer.
    QLRMainWindowCompteInternetDisplay* Show() {
        Window().ShowDisplay(QLRMainWindowCompteInternetDisplay::kDisplayID, false);
        return dynamic_cast<QLRMainWindowCompteInternetDisplay*>(Window().GetCurrentDisplay());
    }
    // Writes a layout as if it had been saved earlier, under the module ID that the pane reads. It
    // is to be called while another pane is shown, because leaving the internet pane writes its
    // own layout over this one.
    void StoreLayout(std::uint8_t flag, std::int32_t position) {
        QLRModuleDisplayPrefs prefs;
        prefs.flag = flag;
        prefs.position = position;
        analysis_pane::WriteDisplayPrefs(compte->GetModuleDisplayPrefsSet(), QLRCompteTel::kModuleID, prefs);
    }

    QLRCompte* compte = nullptr;
    // A running total for the whole test, so a later check compares it with the beeps heard so far
    // and not with zero.
    int beeps = 0;
};

TEST_F(CompteInternetDisplayTest, TheStoredLayoutComesBackWithItsLeastDivider) {
    QLRMainWindowCompteInternetDisplay* pane = Show();
    ASSERT_NE(pane, nullptr);
    // No layout has been stored yet, so this is the default: the second part, the operations list,
    // is shown.
    EXPECT_FALSE(pane->GetSplitView()->IsCollapsed(2));
    testing_views::ProcessEvents();
    EXPECT_FALSE(
        testing_views::GrabToPng(Window().GetMainWindow()->GetNSWindow()->GetWidget(), "rapprochement-internet-volet")
            .empty());
    Window().ShowDisplay(2001, false);
    QLRModuleDisplayPrefs saved;
    ASSERT_TRUE(analysis_pane::ReadDisplayPrefs(compte->GetModuleDisplayPrefsSet(), QLRCompteTel::kModuleID, saved))
        << "leaving writes the layout";
    EXPECT_EQ(saved.flag, 1);

    StoreLayout(1, 30);
    pane = Show();
    ASSERT_NE(pane, nullptr);
    // The stored position of 30 is below the least divider and is raised to 50, as in the analysis
    // panes.
    EXPECT_EQ(pane->GetSplitView()->GetDividerPosition(1), 50);
    // The pane is left first and the layout stored afterwards. In the other order, leaving would
    // write the present divider over the one stored.
    Window().ShowDisplay(2001, false);
    StoreLayout(0, 120);
    pane = Show();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->GetSplitView()->IsCollapsed(2)) << "the operations list hidden";
}

TEST_F(CompteInternetDisplayTest, TheCardPopUpLastsFromTheFirstReconciliationToItsEnd) {
    QLRMainWindowCompteInternetDisplay* pane = Show();
    ASSERT_NE(pane, nullptr);
    const std::uint32_t items = pane->GetToolbar()->CountItems();
    EXPECT_EQ(items, 11u);
    EXPECT_EQ(pane->GetCardPopup(), nullptr);
    EXPECT_NE(pane->GetColorPopup(), nullptr);
    pane->BeginCardConsultation();
    ASSERT_NE(pane->GetCardPopup(), nullptr);
    CPPopUpButton* popUp = pane->GetCardPopup();
    // A second beginning while the card mode is on must keep the same pop-up and add no item: the
    // toolbar goes from 11 items to 12 and stays there.
    pane->BeginCardConsultation();
    EXPECT_EQ(pane->GetCardPopup(), popUp) << "kept once";
    EXPECT_EQ(pane->GetToolbar()->CountItems(), items + 1);
    // One end is enough to take the pop-up away after two beginnings, as they are not counted in
    // pairs.
    pane->EndCardMode();
    EXPECT_EQ(pane->GetCardPopup(), nullptr);
    EXPECT_EQ(pane->GetToolbar()->CountItems(), items);
}

TEST_F(CompteInternetDisplayTest, ThePanesItGoesToTakeTheAccountBeforeTheSwitch) {
    QLRMainWindowCompteInternetDisplay* pane = Show();
    ASSERT_NE(pane, nullptr);
    // The window leaves the internet pane during this call, so the pointer is not used again until
    // Show gives a new one.
    pane->RevealOperation(1);
    EXPECT_EQ(Window().GetCurrentDisplayId(), 2001);
    EXPECT_EQ(beeps, 1) << "no list module to select it";

    pane = Show();
    ASSERT_NE(pane, nullptr);
    pane->OpenBankLabelsEditor();
    EXPECT_EQ(Window().GetCurrentDisplayId(), QLRMainWindowCompteInternetDisplay::kBankLabelsDisplay);
    // Still the one beep from before: going to the bank labels selects nothing and adds none.
    EXPECT_EQ(beeps, 1);
}

TEST_F(CompteInternetDisplayTest, TheInternetMenuFollowsCompteWhileThePaneIsShown) {
    QLRMainWindowCompteInternetDisplay* pane = Show();
    ASSERT_NE(pane, nullptr);
    CPMenuBar& bar = *Window().GetMenuBar();
    std::int32_t ref = 0;
    ASSERT_TRUE(bar.GetMenuRef(QLRMainWindowCompteInternetDisplay::kInternetMenu, ref));
    EXPECT_EQ(ref, pane->GetInternetMenuRef());
    std::int32_t compteRef = 0;
    ASSERT_TRUE(bar.GetMenuRef(QLRMainWindowCompteDisplay::kCompteMenu, compteRef));
    std::int32_t after = 0;
    // Stops at Compte and reads the menu after it, so the comparison below checks that the
    // internet menu is its direct neighbour.
    for (std::int32_t index = 1; bar.GetMenuAtIndex(index, after); ++index)
        if (after == compteRef) {
            ASSERT_TRUE(bar.GetMenuAtIndex(index + 1, after));
            break;
        }
    EXPECT_EQ(after, ref);
    Window().ShowDisplay(2001, false);
    EXPECT_FALSE(bar.GetMenuRef(QLRMainWindowCompteInternetDisplay::kInternetMenu, ref));
}

TEST_F(CompteInternetDisplayTest, TheBalancesAndTheOperationsTakeTheirPlacesOverASmallStore) {
    // This operation is read back, given status 2 and stored again, which makes it reconciled. It
    // is there to show that such an operation stays out of the list of candidates.
    const std::uint32_t salaire = AddOperation(*compte, "Salaire de mai", 1850.0);
    Operation operation;
    compte->GetOperation(salaire, operation);
    operation.status = 2;
    compte->ChangeOperation(salaire, operation);
    AddOperation(*compte, "Loyer juin", -650.0);
    AddOperation(*compte, "\xC3\x89lectricit\xC3\xA9", -84.3);
    AddOperation(*compte, "Mutuelle", 23.5);
    Mode card;
    card.type = 2;
    CopyPString(card.noCarte, P("4970 1234 5678 1234").GetPtr(), 20);
    compte->GetModesSet()->Add(compte->GetModesSet()->GetUniqueID(), P("Visa").GetPtr(), &card, sizeof card);

    QWidget* window = Window().GetMainWindow()->GetNSWindow()->GetWidget();
    // Wide enough for the operations' columns.
    window->resize(1180, 640);
    testing_views::ProcessEvents();
    // Opened after the window has its size and the account its operations and card, so the pane
    // lays out and fills itself from the final state.
    QLRMainWindowCompteInternetDisplay* pane = Show();
    ASSERT_NE(pane, nullptr);
    CPFileSpec store;
    // The test's file is written where the pane itself says its store is, and the same path is
    // then loaded.
    pane->GetStoreFileSpec(store);
    // One line per operation, its fields parted by tabs, its amount with a decimal comma, and a
    // carriage return at the end. There are two OPER lines and two ECCB lines; the ECCB ones make
    // up the card's outstanding further down.
    testing_files::WriteFileText(FileSpecToPath(store),
                                 "OPER\t03/06/24\tPRLV LOYER JUIN\t-650,00\t\t\rOPER\t07/06/24\tPRLV EDF\t-84,30\t\t\r"
                                 "ECCB\t05/06/24\tRESTAURANT\t-40,00\t\t\rECCB\t08/06/24\tLIBRAIRIE\t-12,50\t\t\r");
    pane->LoadInternetFile(store);
    // Loading comes first, because the displayed lines are rebuilt from what was loaded.
    pane->RebuildDisplayedLines();
    pane->SetBankBalance(MakeCPDate(14, 6, 2024), 1234.56);

    QLRInternetSoldesView* soldes = pane->GetSoldesPane();
    ASSERT_NE(soldes, nullptr);
    EXPECT_EQ(pane->GetSoldesView(), soldes);
    PaneRect frame;
    soldes->GetFrame(frame);
    PaneRect upper;
    pane->GetUpperPart()->GetContentBounds(upper);
    // The frame is measured inside the upper part, so a top of 0 means that the balances begin at
    // its very edge.
    EXPECT_EQ(frame.top, 0);
    EXPECT_EQ(frame.bottom - frame.top, QLRInternetSoldesView::kHeight);
    EXPECT_EQ(frame.right - frame.left, upper.right - upper.left) << "the whole width";
    EXPECT_EQ(pane->GetBalancesPrintHeight(), QLRInternetSoldesView::kHeight);
    Str255 title{};
    Str255 amount{};
    soldes->GetCellTexts(1, 2, title, amount);
    // The balance set above as 1234.56 comes back as text with a decimal comma.
    EXPECT_EQ(Bytes(amount), "1234,56");

    QLRInternetOpListView* operations = pane->GetOperationsList();
    ASSERT_NE(operations, nullptr);
    EXPECT_EQ(pane->GetOpListView(), operations);
    // The account's two operations and the four added here make six, less the reconciled salary.
    EXPECT_EQ(operations->GetLineCount(), 5) << "the reconciled operation is no candidate";
    ASSERT_NE(pane->GetOperationsCorner(), nullptr);
    testing_views::ProcessEvents();
    // The balances' strip holds both panels side by side; the view shows one.
    const std::string strip = "x" + std::to_string(QLRInternetSoldesView::kHeight) + " in";
    // The list's corner picture sits in its scroller's column, one point wider than the scroller.
    const std::string corner = "16x16 in";
    // Each entry describes a widget that reaches beyond its container. The two expected ones are
    // known by their size, the strip by its height alone since its width follows the window.
    // Anything else is reported by name and the loop goes on, so that one run shows them all.
    for (const std::string& outside : testing_views::WidgetsOutside(window))
        if (outside.find(strip) == std::string::npos && outside.find(corner) == std::string::npos)
            ADD_FAILURE() << outside;
    EXPECT_FALSE(testing_views::GrabToPng(window, "rapprochement-internet-soldes-operations").empty());

    // The corner menu, open over the list.
    std::vector<std::string> shown;
    // The chooser must be in place before the click that opens the menu, as it acts while the menu
    // is open. It notes the items, takes the picture and closes the menu with Escape, so nothing
    // is chosen.
    testing_views::PopupChooser chooser([&](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_NE(menu, nullptr);
        // A separator is noted as a dash and a checked item gets a star in front, so one
        // comparison covers both the name and the mark.
        for (QAction* action : menu->actions())
            shown.push_back(action->isSeparator() ? "-" : (action->isChecked() ? "*" : "") + action->text().toStdString());
        testing_views::GrabToPng(menu, "rapprochement-internet-menu-colonnes");
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    pane->GetOperationsCorner()->Click(nullptr, PanePoint{8, 8}, 1, 1, 0);
    EXPECT_TRUE(chooser.Acted());
    // The last place read below is 27, so at least 28 items are needed before the list is indexed.
    ASSERT_GE(shown.size(), 28u);
    EXPECT_EQ(shown[1], "*Date d'op\xC3\xA9ration");
    EXPECT_EQ(shown[22], "*Montant");
    // No star: the expense column is in the menu but not shown, unlike the amount just above it.
    EXPECT_EQ(shown[23], "D\xC3\xA9pense");
    EXPECT_EQ(shown[26], "Police");
    EXPECT_EQ(shown[27], "Taille");

    // The card's outstanding slides the balances to their second panel.
    ASSERT_TRUE(pane->ProcessCommand(qlr_internet_command::kCardConsultation));
    ASSERT_TRUE(pane->IsCardConsultation());
    EXPECT_EQ(soldes->GetCurrentPanel(), 2);
    soldes->GetCellTexts(2, 1, title, amount);
    // The sum of the two ECCB lines, 40,00 and 12,50, shown without its minus sign.
    EXPECT_EQ(Bytes(amount), "52,50");
    soldes->GetCellTexts(2, 3, title, amount);
    // The text shown in place of a figure when the cell has no amount.
    EXPECT_EQ(Bytes(amount), "-,--");
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(window, "rapprochement-internet-encours").empty());
}

// At the window's first size, the operations' month reads whole in its column, whatever month.
TEST_F(CompteInternetDisplayTest, EveryMonthReadsWholeAtTheFirstSize) {
    // One operation for each month, so that the short and the long month names are all tried. The
    // month is set on the stored operation after it has been added, by reading it, changing the
    // field and writing it back.
    for (std::uint8_t month = 1; month <= 12; ++month) {
        const std::uint32_t added = AddOperation(*compte, "Mois " + std::to_string(month), -1.0);
        Operation operation;
        compte->GetOperation(added, operation);
        operation.mois = month;
        compte->ChangeOperation(added, operation);
    }
    QWidget* window = Window().GetMainWindow()->GetNSWindow()->GetWidget();
    const Rect first = QLRGlobalPreferences::kDefaultMainWindowPosition;
    // The default position is given by its edges, so the size is the difference between them. The
    // resize comes before the pane opens, so the columns are laid out for that width.
    window->resize(first.right - first.left, first.bottom - first.top);
    testing_views::ProcessEvents();
    QLRMainWindowCompteInternetDisplay* pane = Show();
    ASSERT_NE(pane, nullptr);
    testing_views::ProcessEvents();
    QLRInternetOpListView& operations = *pane->GetOperationsList();
    ASSERT_EQ(operations.GetLineCount(), 14) << "the account's two and the twelve months";
    // Lists the cells of the month column whose text does not fit. An empty list is expected, and
    // a failure would print the months that are cut.
    EXPECT_EQ(testing_lists::CutCells(operations, {qlr_internet_op_column::kMois}), std::vector<std::string>{});
    EXPECT_FALSE(testing_views::GrabToPng(window, "rapprochement-internet-mois").empty());
}

}  // namespace
