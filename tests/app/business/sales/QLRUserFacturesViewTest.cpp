// The invoice list on screen (offscreen), mostly over forty documents of every kind: the cells'
// texts and pictures, the colours by kind, the contextual menu and double clicks, documents
// dragged out and text and files dropped in, the look of the group that opens, the columns with
// their defaults and sort, the display menu and the totals strip; pictures of the list and its
// menus in build/screens.

#include "app/business/sales/QLRUserFacturesHeader.h"
#include "app/business/sales/QLRUserFacturesView.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/views/CPMenu.h"
#include "framework/views/CPWindow.h"
#include "model/records/GroupListRecords.h"
#include "platform/text/StringBridge.h"
#include "platform/views/CocoaListViewController.h"
#include "platform/views/PlatformWindow.h"
#include "platform/views/qt/ListTableViews.h"
#include "tests/app/business/sales/SalesListTesting.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QTest>

namespace {

namespace cmd = qlr_factures_command;
namespace fcol = qlr_factures_column;
using testing_pstring::Bytes;

// Shared base of the invoice list tests. Documents go into the group first, the window is then
// opened on them, and the helpers look a document up by the position it has in the group, since
// its row depends on the sort.
class FacturesViewTest : public testing_sales_list::SalesListWindowTest {
protected:
    // Goes from the document's position to its present row, then asks the list for the text it
    // shows there. A document without a row fails the expectation but does not stop the test; the
    // row asked for is then 0, while the list's rows count from 1.
    std::string Cell(std::uint32_t position, std::int16_t column) {
        std::uint32_t row = 0;
        EXPECT_TRUE(module->FindDocumentRow(position, row));
        Str255 text;
        panes.list->GetCellText(static_cast<std::int32_t>(row), column, text);
        return Bytes(text);
    }

    // Adds a document straight to the group, not through the module. The default label is set
    // before the caller's function runs, so that function may replace it. The position returned is
    // the one AddFacture wrote, and it is the key the other helpers take.
    std::uint32_t Store(const std::function<void(FactureHeader&)>& fill) {
        Facture facture;
        SetText(facture.header.libelle, "Document");
        fill(facture.header);
        std::uint32_t position = 0;
        group.AddFacture(facture, position, false);
        return position;
    }

    // Fills a menu that is never put on screen and returns the command of each entry in order. A 0
    // is an entry without a command, as between two groups of commands.
    std::vector<std::int32_t> MenuCommands() {
        CPMenu menu;
        std::vector<std::int32_t> commands;
        panes.list->BuildContextMenu(menu, commands);
        return commands;
    }
};

TEST_F(FacturesViewTest, CellsShowTheSettledStateKindAccountAndConvertedAmounts) {
    // A balance of 0.00005 is not exactly zero but must still read as settled, "O": amounts are
    // compared with a tolerance.
    const std::uint32_t settled = Store([](FactureHeader& h) {
        h.etat = FactureHeader::kFacture;
        h.total_ttc = 120.0;
        h.solde = 0.00005;
    });
    // The same tolerance at the other end: a balance of 120.00005 on a total of 120 counts as
    // wholly unpaid, "N", not as partly paid.
    const std::uint32_t unpaid = Store([](FactureHeader& h) {
        h.etat = FactureHeader::kFacture;
        h.total_ttc = 120.0;
        h.solde = 120.00005;
    });
    // With 20 left of 120 the invoice is partly paid, "P". It has an account but no operation, and
    // column 21 is expected to stay empty for it.
    const std::uint32_t partly = Store([](FactureHeader& h) {
        h.etat = FactureHeader::kFacture;
        h.total_ttc = 120.0;
        h.solde = 20.0;
        h.compte = 1;
    });
    // A delivery note has no settled state, so that cell has neither text nor picture, though its
    // total is 50 and its balance is left unset.
    const std::uint32_t note = Store([](FactureHeader& h) {
        h.etat = FactureHeader::kBonLivraison;
        h.total_ttc = 50.0;
        SetText(h.no_bl, "BL-9");
    });
    // The quote's own state picks the text of the kind cell: 2 gives "DA", 3 gives "DR", and a
    // state left unset gives plain "D".
    const std::uint32_t accepted = Store([](FactureHeader& h) {
        h.etat = FactureHeader::kDevis;
        h.etatDevis = 2;
    });
    const std::uint32_t plain = Store([](FactureHeader& h) { h.etat = FactureHeader::kDevis; });
    const std::uint32_t refused = Store([](FactureHeader& h) {
        h.etat = FactureHeader::kDevis;
        h.etatDevis = 3;
    });
    std::int16_t courant = 0;
    // The account's id is asked of the group, as an index in its list need not equal the id a
    // document stores. Without an account the booked case would mean nothing, so the test stops
    // here.
    ASSERT_TRUE(group.GetCompteIdAt(1, courant));
    // With both an account and an operation set, column 21 shows the account's name, "Courant".
    const std::uint32_t booked = Store([&](FactureHeader& h) {
        h.etat = FactureHeader::kFacture;
        h.compte = static_cast<std::uint16_t>(courant);
        h.operation = 5;
    });
    OpenWindow();
    const struct {
        std::uint32_t position;
        std::int16_t column;
        const char* text;
        const char* picture;
    } cases[] = {
        {settled, fcol::kSoldee, "O", "smallpicture_solde.tiff"},
        {unpaid, fcol::kSoldee, "N", "smallpicture_passolde.tiff"},
        {partly, fcol::kSoldee, "P", "smallpicture_acompte.tiff"},
        {note, fcol::kSoldee, "", nullptr},
        {note, fcol::kEtat, "BL", nullptr},
        {note, fcol::kDocument, "", "smallpicture_doc.tiff"},
        {settled, fcol::kEtat, "F", nullptr},
        {accepted, fcol::kEtat, "DA", nullptr},
        {plain, fcol::kEtat, "D", nullptr},
        {refused, fcol::kEtat, "DR", nullptr},
        {plain, fcol::kDocument, "", nullptr},
        {partly, 21, "", nullptr},
        {booked, 21, "Courant", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + " column " + std::to_string(c.column));
        EXPECT_EQ(Cell(c.position, c.column), c.text);
        // The picture is worked out from the column and the document's header alone, without the
        // list. A null means no picture, and both sides are turned into empty strings first
        // because a std::string cannot be built from a null pointer.
        const char* picture = QLRUserFacturesView::CellPicture(c.column, Read(c.position).header);
        EXPECT_EQ(picture == nullptr ? std::string() : std::string(picture),
                  c.picture == nullptr ? std::string() : std::string(c.picture));
    }

    // Another currency than the group's main one: every amount converted.
    Devise dollar;
    // Amounts are divided by the currency's rate: at 1.25 the total of 120 must show as 96, and
    // the balance of 20 as 16.
    dollar.taux = 1.25;
    testing_invoices::AddNamed(group.GetDevisesSet(), "USD", dollar);
    const OSType code = QLRUserPreferences::DeviseCodeFromText(CPPString::FromCString("USD"));
    module->SetDevise(code);
    Str255 expected;
    // The expected text is built with the group's own decimals and thousands settings, so the
    // comparison rests on the converted value and not on a fixed number format.
    DoubleToPString(expected, group.GetDecimales(), group.GetMilliers(), 96.0);
    EXPECT_EQ(Cell(settled, fcol::kTotalTTC), Bytes(expected));
    DoubleToPString(expected, group.GetDecimales(), group.GetMilliers(), 16.0);
    EXPECT_EQ(Cell(partly, fcol::kSolde), Bytes(expected));
}

// Guards against a row drawn from a copy of the document kept from an earlier paint. The label is
// drawn once, the document is changed in the group, and the same line is drawn again both with and
// without BeginDrawLine.
TEST_F(FacturesViewTest, ARowIsDrawnFromItsDocumentAsItIsAtThatPaint) {
    const std::uint32_t position = Store([](FactureHeader& h) {
        h.etat = FactureHeader::kDevis;
        SetText(h.libelle, "Avant");
    });
    OpenWindow();
    module->SetColorMode(5);
    std::uint32_t row = 0;
    ASSERT_TRUE(module->FindDocumentRow(position, row));
    const auto line = static_cast<std::int32_t>(row);
    // The label drawn, with its colour in eight bits a channel.
    const auto drawn = [&](bool newLine) {
        // A new recording for each drawing, so that text left from an earlier one can't be taken
        // for the present one.
        testing_views::RecordingContext context;
        CPQuartzGraphicEnv env(&context, Rect{0, 0, 20, 300}, true);
        if (newLine)
            panes.list->BeginDrawLine(line);
        panes.list->PrepareLineDrawing(&env, line);
        panes.list->DrawCell(&env, line, fcol::kLibelle, Rect{0, 0, 20, 300}, 0, false);
        // The last text shown is the one compared. With no text, or a colour of fewer than three
        // channels, the result is "-", which matches none of the expected strings.
        const auto shown = context.Named("ShowText");
        if (shown.empty() || shown.back().color.size() < 3)
            return std::string("-");
        std::string text = shown.back().text;
        // Channels run from 0 to 1 here; adding 0.5 before the cast rounds to the nearest whole
        // number, so 0.5 gives 127.5 and then 128, and 1.0 gives 255.
        for (int channel = 0; channel < 3; ++channel)
            text += " " + std::to_string(static_cast<int>(shown.back().color[channel] * 255.0 + 0.5));
        return text;
    };
    // The group's colours have sixteen bits a channel; the shift keeps the upper eight, so 65535
    // becomes 255 and can be compared with the colour drawn.
    const auto colour = [&](std::int16_t index) {
        RGBColor color{0, 0, 0};
        group.GetColor(index, color, nullptr);
        return " " + std::to_string(color.red >> 8) + " " + std::to_string(color.green >> 8) + " " +
               std::to_string(color.blue >> 8);
    };
    // In this colour mode a quote is drawn in the group's colour 3 and an invoice in colour 5, so
    // the change of kind below shows in the colour as well as in the label.
    ASSERT_EQ(drawn(true), "Avant" + colour(3));

    // Changed while its row is the one prepared: the next drawing of the same line, with or
    // without a new line begun, shows the document as it is now.
    Facture former = Read(position);
    // The change starts from a full copy, and ChangeFacture is given both the former and the new
    // document.
    Facture changed = former;
    changed.header.etat = FactureHeader::kFacture;
    SetText(changed.header.libelle, "Apres");
    group.ChangeFacture(position, former, changed);
    ASSERT_TRUE(module->FindDocumentRow(position, row));
    // The line number was fixed before the change. If the document had moved, the drawings below
    // would show another row and prove nothing.
    ASSERT_EQ(static_cast<std::int32_t>(row), line);
    EXPECT_EQ(drawn(false), "Apres" + colour(5));
    EXPECT_EQ(drawn(true), "Apres" + colour(5));
}

TEST_F(FacturesViewTest, DoubleClicksAndTheContextMenuSendTheModulesCommands) {
    // The modifier value 2048 matters on the enclosure column, where it turns opening into
    // showing; on the label column the double click still edits.
    const struct {
        std::int16_t column;
        std::uint16_t modifiers;
        std::int32_t command;
    } clicks[] = {{fcol::kNote, 0, cmd::kShowNote},         {fcol::kDocument, 0, cmd::kOpenDocument},
                  {fcol::kPieceJointe, 0, cmd::kOpenEnclosure}, {fcol::kPieceJointe, 2048, cmd::kShowEnclosure},
                  {fcol::kLibelle, 2048, cmd::kEdit},        {fcol::kTotalTTC, 0, cmd::kEdit}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(QLRUserFacturesView::DoubleClickCommand(c.column, c.modifiers), c.command);
    }

    AddForty();
    OpenWindow();
    // Without a selection only the notes' and enclosures' entries, after the empty groups.
    EXPECT_EQ(MenuCommands(), (std::vector<std::int32_t>{0, 0, 0, cmd::kExport, 0, 0, 0, cmd::kShowNote,
                                                         cmd::kRemoveNote, 0, cmd::kSetEnclosure, cmd::kShowEnclosure,
                                                         cmd::kOpenEnclosure, cmd::kRemoveEnclosure}));
    // The menu lists the note's command even without a selection, so the refusal has to come when
    // the command is processed.
    EXPECT_FALSE(module->ProcessCommandIfEnabled(cmd::kShowNote)) << "refused without a selection";
    Select(*module, {forty[5]});
    // With a document selected the first groups are filled. Only the first five entries are
    // compared, as the rest is not the point here.
    const std::vector<std::int32_t> selected = MenuCommands();
    EXPECT_EQ(std::vector<std::int32_t>(selected.begin(), selected.begin() + 5),
              (std::vector<std::int32_t>{cmd::kEdit, cmd::kDuplicate, cmd::kHide, 0, cmd::kGenerateOperation}));
}

// The drag and the drop answer differently for an account file: the drag lets it pass over the
// list, the drop returns false and adds no document.
TEST_F(FacturesViewTest, AnAccountFileIsAcceptedByTheDragAndRefusedByTheDrop) {
    OpenWindow();
    const CPDragRecord drag{{FileSpecToPath(Spec("Courant.cpt"))}};
    EXPECT_TRUE(panes.list->AcceptsDrag(&drag, 1));
    EXPECT_FALSE(panes.list->AcceptsDrop(&drag, 1));
    EXPECT_EQ(group.CountFactures(), 0u);
    // The lock is tried on the very file the drag has just accepted, so the refusal can only come
    // from the lock.
    panes.list->SetDropLock(true);
    EXPECT_FALSE(panes.list->AcceptsDrag(&drag, 1));
}

// Opens the list at two screen widths without stored settings to see the defaults, then once more
// with the settings left by the last closing.
TEST_F(FacturesViewTest, TheColumnsDefaultsFollowTheScreenAndTheStoredDeviseStaysHidden) {
    for (const std::int16_t width : {1024, 1280}) {
        SCOPED_TRACE(width);
        QLRUserFacturesHeader::SetScreenWidthForTesting(width);
        // The closing of the previous pass may have stored its columns. They are removed so that
        // each width starts from the defaults.
        if (group.GetPreferencesSet()->Exists(QLRUserFacturesHeader::kRecordID))
            group.GetPreferencesSet()->Remove(QLRUserFacturesHeader::kRecordID);
        OpenWindow();
        QLRUserFacturesHeader& header = Commands(*module).GetHeader();
        // The reference column is shown by default only on a screen wider than 1024: hidden in the
        // first pass, shown at 1280.
        EXPECT_EQ(header.IsColumnVisible(header.FindColumnByID(fcol::kReference)), width > 1024);
        // FindColumnByID answers 0 for a column the list does not have.
        EXPECT_EQ(header.FindColumnByID(fcol::kAffaire), 0);
        EXPECT_TRUE(header.IsColumnVisible(header.FindColumnByID(fcol::kDocument)));
        EXPECT_FALSE(header.IsColumnVisible(header.FindColumnByID(fcol::kDevise)));
        // Shown just before the closing, so that the stored settings hold it as visible for the
        // opening after the loop.
        header.SetColumnVisible(header.FindColumnByID(fcol::kDevise), true);
        CloseList();
    }
    // Stored shown, it comes back hidden.
    OpenWindow();
    // Taken again after the new opening, because the header used in the loop belonged to a list
    // that has been closed.
    QLRUserFacturesHeader& header = Commands(*module).GetHeader();
    EXPECT_FALSE(header.IsColumnVisible(header.FindColumnByID(fcol::kDevise)));
    EXPECT_EQ(module->GetListFontSize(), 11u);
    // The display menu's first entry is the date column: shown, then hidden.
    ASSERT_TRUE(header.IsColumnVisible(header.FindColumnByID(fcol::kDate)));
    panes.display->ChooseMenuItem(1, 0, 0);
    EXPECT_FALSE(header.IsColumnVisible(header.FindColumnByID(fcol::kDate)));
}

// Follows one list through a series of sorts. Each step starts from the sort the one before it
// left, so the order of the calls matters.
TEST_F(FacturesViewTest, TheTitleMenuSortsAndASecondaryThatIsNoKeyIsTheDueDate) {
    AddDozen();
    OpenWindow();
    QLRUserFacturesHeader& header = Commands(*module).GetHeader();
    // Writes the sort as one string, primary then secondary, with + for ascending and - for
    // descending: "3-1+" is column 3 descending, then column 1 ascending.
    const auto sort = [&] {
        std::int16_t primary = 0;
        std::int16_t secondary = 0;
        bool ascending = false;
        bool secondaryAscending = false;
        header.GetSort(primary, ascending, secondary, secondaryAscending);
        return std::to_string(primary) + (ascending ? "+" : "-") + std::to_string(secondary) +
               (secondaryAscending ? "+" : "-");
    };
    // Selected before the first sort, so that the check further down can tell whether the
    // selection moved with the document or stayed on its row number.
    Select(*module, {positions[7]});
    EXPECT_TRUE(header.ChooseColumnMenuItem(fcol::kLibelle, 2));
    EXPECT_EQ(sort(), "3-1+") << "the former primary becomes the secondary";
    EXPECT_EQ(Labels(*module).substr(0, 13), "Livraison out");
    std::uint32_t row = 0;
    ASSERT_TRUE(module->FindDocumentRow(positions[7], row));
    EXPECT_EQ(panes.list->GetSelectedRows(), std::vector<std::uint32_t>{row}) << "the selection follows its document";
    // Item 4 changes the secondary only: the primary stays column 3 descending, and the secondary
    // goes from 1 ascending to 3 descending.
    EXPECT_TRUE(header.ChooseColumnMenuItem(fcol::kLibelle, 4));
    EXPECT_EQ(sort(), "3-3-") << "the primary column as secondary too";
    EXPECT_TRUE(header.SetSort(fcol::kDate, true, fcol::kDocument, true));
    EXPECT_EQ(sort(), "1+15+");
    // The document column is taken as a secondary but refused as a primary, and a refused sort
    // leaves the former one whole, not half applied.
    EXPECT_FALSE(header.SetSort(fcol::kDocument, true, fcol::kDate, true));
    EXPECT_EQ(sort(), "1+15+");

    // Item 6 hides the column and still returns false, so that result does not mean that nothing
    // was done.
    EXPECT_FALSE(header.ChooseColumnMenuItem(fcol::kClient, 6));
    EXPECT_FALSE(header.IsColumnVisible(header.FindColumnByID(fcol::kClient)));
}

TEST_F(FacturesViewTest, TheStripShowsTheShownDocumentsAndTheSelection) {
    OpenWindow();
    std::string shown;
    std::string selected;
    // Sets a selection while the list has no rows, to show that the strip looks at the shown
    // documents first.
    view.selected = {1};
    panes.bottom->GetTexts(shown, selected);
    EXPECT_EQ(shown, "") << "no document shown: nothing, even with a selection";
    CloseList();

    Store([](FactureHeader& h) {
        h.etat = FactureHeader::kFacture;
        h.total_ht = 100.0;
        h.total_ttc = 120.0;
        h.solde = 120.0;
    });
    OpenWindow();
    // Starts from an empty selection, so the strip's second text must be empty until a row is
    // selected below.
    panes.list->SetSelectedRows({});
    panes.bottom->GetTexts(shown, selected);
    Str255 ht;
    Str255 ttc;
    GroupAmountText(&group, 100.0, ht);
    GroupAmountText(&group, 120.0, ttc);
    // The texts are Mac Roman bytes, \x8F for è and \x8E for é. The literals are cut after an
    // escape when the next letter is c or e, which the compiler would otherwise read as more
    // hexadecimal digits.
    EXPECT_EQ(shown, "1 pi\x8F" "ce affich\x8E" "e (" + Bytes(ht) + " HT / " + Bytes(ttc) + " TTC), 1 non sold\x8E" "e (" +
                         Bytes(ttc) + ")");
    EXPECT_EQ(selected, "");
    // Counted just before the selection changes, since opening the window may already have
    // invalidated the strip.
    const int before = panes.bottom->CountInvalidations();
    panes.list->SetSelectedRows({1});
    EXPECT_GT(panes.bottom->CountInvalidations(), before) << "the selection redraws the strip";
    panes.bottom->GetTexts(shown, selected);
    EXPECT_EQ(selected, ", 1 s\x8Electionn\x8E" "e (" + Bytes(ht) + " HT / " + Bytes(ttc) + " TTC)");
}

TEST_F(FacturesViewTest, PicturesOfTheListItsContextMenuAndItsDisplayMenu) {
    // The module's own window is narrow: the reference column stays hidden, as on a small screen.
    QLRUserFacturesHeader::SetScreenWidthForTesting(1024);
    AddForty();
    OpenWindow();
    module->SetColorMode(5);
    QLRUserFacturesHeader& header = Commands(*module).GetHeader();
    header.SetColumnVisible(header.FindColumnByID(fcol::kPieceJointe), true);
    Select(*module, {forty[4], forty[5]});
    // Lets pending events run before the window is grabbed, so that the picture shows the colours,
    // column and selection just set.
    testing_views::ProcessEvents();
    QWidget* widget = module->GetWindow()->GetNSWindow()->GetWidget();
    EXPECT_FALSE(testing_views::GrabToPng(widget, "invoice-list").empty());

    std::vector<std::string> items;
    // Set up before the click, because it acts on the menu while that is open: it notes the
    // entries, takes the picture and closes the menu with Escape. A failed assertion in it leaves
    // only the function, so the list of entries is checked again afterwards.
    testing_views::PopupChooser context([&](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            items.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        testing_views::GrabToPng(menu, "invoice-list-context-menu");
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    panes.list->HandleCellContextClick(1, fcol::kLibelle, Point{20, 40});
    EXPECT_TRUE(context.Acted());
    ASSERT_FALSE(items.empty());
    // Entries read from Qt come out as UTF-8, unlike the Mac Roman bytes of the cells, so É is the
    // two bytes C3 89 here.
    EXPECT_EQ(items.front(), "\xC3\x89" "diter\xE2\x80\xA6");
    EXPECT_EQ(items.back(), "Retirer la pi\xC3\xA8" "ce jointe");

    // Both choosers write to the same list; without this the first entry checked below would be
    // the context menu's.
    items.clear();
    testing_views::PopupChooser display([&](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            items.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        testing_views::GrabToPng(menu, "invoice-list-display-menu");
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    panes.display->Click(nullptr, PanePoint{2, 2}, 1, 1, 0);
    EXPECT_TRUE(display.Acted());
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front(), "Date");
    EXPECT_NE(std::find(items.begin(), items.end(), "Police"), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), "Taille"), items.end());
}

}  // namespace

namespace {

// Takes away the installed maker of the command part and checks that opening the window still
// gives the module its commands, tied to the list pane on screen and able to enable editing.
TEST_F(FacturesViewTest, AListMadeBeforeTheInstallationGetsItsCommandsWithItsPanes) {
    SetFacturesCommandPartMaker(nullptr);
    AddForty();
    OpenWindow();
    // Stops the test here if there are none, as the lines below work through them.
    ASSERT_NE(GetFacturesCommands(*module), nullptr);
    EXPECT_EQ(Commands(*module).GetView(), panes.list);
    EXPECT_EQ(module->CountRows(), 40u);
    Select(*module, {forty[0]});
    EXPECT_TRUE(Enabled(*module, cmd::kEdit));
}

}  // namespace

namespace {

TEST_F(FacturesViewTest, TheClientCellOfADocumentWithANoteShowsTheNote) {
    const std::uint32_t position = Store([](FactureHeader& h) { h.etat = FactureHeader::kFacture; });
    // The note is kept in the group, not in the document handed to Store, so it can only be set
    // once the document has its position.
    group.SetNote(FourCC("fact"), position, 0, CPText::FromPString(CPPString::FromCString("Rappeler").GetPtr()),
                  QLRSmallNoteInfos());
    OpenWindow();
    CPPString text;
    EXPECT_TRUE(panes.list->GetNoteHelp(1, fcol::kClient, text));
    EXPECT_EQ(Bytes(text.GetPtr()), "Rappeler");
    // The note is offered on the client column and not on the label, and row 2, past the only
    // document, gives none.
    EXPECT_FALSE(panes.list->GetNoteHelp(1, fcol::kLibelle, text));
    EXPECT_FALSE(panes.list->GetNoteHelp(2, fcol::kClient, text));
}

}  // namespace

namespace {

// Forty documents of every kind: each row's state, kind, note and enclosure cells and pictures.
TEST_F(FacturesViewTest, EveryKindOfTheFortyShowsItsStateNoteAndEnclosure) {
    AddForty();
    OpenWindow();
    ASSERT_EQ(module->CountRows(), 40u);
    // KindOf, HasNote and HasEnclosure tell from the index alone what was made for each document,
    // and the cells are checked against them.
    for (std::size_t n = 0; n < forty.size(); ++n) {
        SCOPED_TRACE(n);
        const std::uint32_t position = forty[n];
        const FactureHeader header = Read(position).header;
        const struct {
            const char* etat;
            const char* soldee;
            const char* picture;
        } expected[] = {{"D", "", nullptr},
                        {"DA", "", nullptr},
                        {"DR", "", nullptr},
                        {"BL", "", nullptr},
                        {"F", "O", "smallpicture_solde.tiff"},
                        {"F", "P", "smallpicture_acompte.tiff"},
                        {"F", "N", "smallpicture_passolde.tiff"}};
        // The kind's value is the index in the table above, so the rows there must keep the order
        // of the kinds: three sorts of quote, the delivery note, then the settled, partly paid and
        // unpaid invoice.
        const auto& e = expected[static_cast<int>(KindOf(n))];
        EXPECT_EQ(Cell(position, fcol::kEtat), e.etat);
        EXPECT_EQ(Cell(position, fcol::kSoldee), e.soldee);
        const char* picture = QLRUserFacturesView::CellPicture(fcol::kSoldee, header);
        EXPECT_EQ(picture == nullptr ? "" : std::string(picture), e.picture == nullptr ? "" : std::string(e.picture));
        EXPECT_EQ(Cell(position, fcol::kNote), HasNote(n) ? "N" : "");
        EXPECT_EQ(Cell(position, fcol::kPieceJointe), HasEnclosure(n) ? "P" : "");
        // The pictures must agree with the letters: a note or an enclosure shows in both or in
        // neither.
        EXPECT_EQ(QLRUserFacturesView::CellPicture(fcol::kNote, header) != nullptr, HasNote(n));
        EXPECT_EQ(QLRUserFacturesView::CellPicture(fcol::kPieceJointe, header) != nullptr, HasEnclosure(n));
        std::uint32_t row = 0;
        ASSERT_TRUE(module->FindDocumentRow(position, row));
        CPPString note;
        EXPECT_EQ(panes.list->GetNoteHelp(static_cast<std::int32_t>(row), fcol::kClient, note), HasNote(n));
    }
}

// Rows dragged out carry each document's record and its lines, as a copy writes them; that text
// dropped back on the list makes the same documents again (but for the numbers the originals
// carry), in one undoable step.
TEST_F(FacturesViewTest, DraggedDocumentsCarryTheirLinesAndComeBackTheSameWhenDropped) {
    AddForty();
    OpenWindow();
    // A half-paid invoice of three lines and a quote with a note and an enclosed file.
    const std::uint32_t invoice = forty[5];
    const std::uint32_t quote = forty[0];
    ASSERT_EQ(Read(invoice).CountLignes(), 3u);
    std::uint32_t invoiceRow = 0;
    std::uint32_t quoteRow = 0;
    ASSERT_TRUE(module->FindDocumentRow(invoice, invoiceRow));
    ASSERT_TRUE(module->FindDocumentRow(quote, quoteRow));
    // The table's drag of the two rows (from 0) carries their text in row order, as the desktop's
    // text.
    ASSERT_TRUE(HasNote(0) && HasEnclosure(0) && KindOf(0) == Kind::kQuote);
    // The sort decides which of the two comes first, so the order is worked out from their rows.
    // The table is always given the quote first, and its text must still follow the rows.
    const std::uint32_t first = quoteRow < invoiceRow ? quote : invoice;
    const std::uint32_t second = first == quote ? invoice : quote;
    platform::CocoaNSTableView* table = panes.list->GetListController()->GetTableView();
    // The table counts rows from 0 and the module from 1, hence the subtraction.
    std::unique_ptr<QMimeData> data(
        table->MimeDataForRows({static_cast<int>(quoteRow - 1), static_cast<int>(invoiceRow - 1)}));
    ASSERT_NE(data, nullptr);
    const std::string dragged = Fields(Read(first)) + Fields(Read(second));
    // The records are Mac Roman bytes while Qt holds Unicode text, so the expected bytes are
    // converted before they are compared.
    EXPECT_EQ(data->text(), platform::StringFromMacRoman(dragged.data(), dragged.size()));
    const std::string order = Labels(*module);
    table->DropData(data.get(), QPoint(5, 2));
    EXPECT_EQ(Labels(*module), order) << "dropped on their own list, the rows keep the sort";

    // The state and the last id are noted before the drop: the id tells the new documents from the
    // old ones, and the snapshot is what a single undo has to restore.
    const std::vector<std::string> before = Snapshot();
    const std::uint32_t last = LastID();
    // No files, only text: the record takes the path of dropped text, not that of dropped files.
    const CPDragRecord drag{{}, dragged};
    EXPECT_TRUE(panes.list->AcceptsDrag(&drag, 1));
    ASSERT_TRUE(panes.list->AcceptsDrop(&drag, 1));
    const std::vector<Facture> dropped = AddedAfter(last);
    ASSERT_EQ(dropped.size(), 2u);
    // The originals are passed through AsCopied first, since a copy does not keep the numbers they
    // carry and a plain comparison would fail on them.
    EXPECT_EQ(Fields(dropped[0]), Fields(AsCopied(Read(first))));
    EXPECT_EQ(Fields(dropped[1]), Fields(AsCopied(Read(second))));
    EXPECT_EQ(module->CountRows(), 42u);
    // One undo must take away both documents, bringing the 42 rows back to the 40 of the snapshot.
    ASSERT_TRUE(module->GetActionHandler().Undo());
    EXPECT_EQ(Snapshot(), before);

    // Locked, the list takes nothing; text that holds no record adds nothing.
    panes.list->SetDropLock(true);
    EXPECT_FALSE(panes.list->AcceptsDrag(&drag, 1));
    // Unlocked before the empty text is tried, or the lock would explain the refusal.
    panes.list->SetDropLock(false);
    const CPDragRecord empty{{}, ""};
    EXPECT_FALSE(panes.list->AcceptsDrag(&empty, 1));
    EXPECT_FALSE(panes.list->AcceptsDrop(&empty, 1));
    EXPECT_EQ(Snapshot(), before);
}

// A text file dropped on the list is imported through the columns dialog; a file of another type
// is refused by the drag and by the drop.
TEST_F(FacturesViewTest, ADroppedTextFileIsImportedAndAnotherFileRefused) {
    AddForty();
    OpenWindow();
    const CPFileSpec file = Spec("Factures.txt");
    // Only delivery notes are shown while the file is written, so the import must bring back that
    // many documents, each of that kind.
    Commands(*module).ShowKind(FactureHeader::kBonLivraison);
    const std::size_t notes = module->CountRows();
    ASSERT_TRUE(Commands(*module).ExportAllToFile(file));
    module->ShowAll();

    const std::uint32_t last = LastID();
    const CPDragRecord drag{{FileSpecToPath(file)}};
    EXPECT_TRUE(panes.list->AcceptsDrag(&drag, 1));
    // The answer to the columns dialog is prepared before the drop, because the dialog opens while
    // AcceptsDrop is running.
    prompts.ExpectDialog(961).Click(1);
    ASSERT_TRUE(panes.list->AcceptsDrop(&drag, 1));
    const std::vector<Facture> read = AddedAfter(last);
    ASSERT_EQ(read.size(), notes);
    for (const Facture& facture : read)
        EXPECT_EQ(facture.header.etat, FactureHeader::kBonLivraison);
    ASSERT_TRUE(module->GetActionHandler().Undo());
    EXPECT_EQ(group.CountFactures(), 40u);

    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before its path is dragged.
    std::ofstream(temp / "photo.png") << "PNG";
    const CPDragRecord picture{{FileSpecToPath(Spec("photo.png"))}};
    EXPECT_FALSE(panes.list->AcceptsDrag(&picture, 1));
    EXPECT_FALSE(panes.list->AcceptsDrop(&picture, 1));
    EXPECT_EQ(group.CountFactures(), 40u);
}

// The list takes the look of the group the application opens, and then follows that group's
// changes of look, no longer its former one's.
TEST_F(FacturesViewTest, TheListFollowsTheLookOfTheGroupThatOpens) {
    // Both separators are off before the window opens, so any that appear later must come from the
    // group opened below.
    group.SetColumnsSep(false);
    group.SetLinesSep(false);
    OpenWindow();
    ASSERT_FALSE(panes.list->HasColumnSeparator());
    testing_group::TestGroup opened;
    opened.SetColumnsSep(true);
    opened.SetLinesSep(true);
    // Announces the opening as a message with the new group as its parameter; the test calls
    // nothing on the list itself.
    app.GetContainerBroadcaster().BroadcastMessage(qlr_cont_message::kKind, qlr_cont_message::kGroupOpened, &opened);
    EXPECT_TRUE(panes.list->HasColumnSeparator());
    EXPECT_TRUE(panes.list->HasLineSeparator());
    // Shows that the list follows later changes of the new group, and leaves the separator off, so
    // that the former group's change just after would be seen if the list still followed it.
    opened.SetColumnsSep(false);
    EXPECT_FALSE(panes.list->HasColumnSeparator());
    group.SetColumnsSep(true);
    EXPECT_FALSE(panes.list->HasColumnSeparator()) << "the former group's look is no longer followed";
}

}  // namespace
