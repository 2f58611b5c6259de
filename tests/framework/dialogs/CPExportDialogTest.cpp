// The export dialog on definition 960 and the print-layout dialog on 962: the fields moved
// between the two lists by the buttons and double clicks, the empty column, the format pop-up,
// the fixed first-line flag and a format read into them.

#include "framework/dialogs/CPExportDialog.h"

#include "platform/views/DialogPort.h"
#include "tests/framework/dialogs/DialogTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Its own namespace: the test program compiles its files together, and their local names meet.
namespace export_dialog_test {

using dialog_testing::Rows;
using testing_prompts::ScriptedPrompts;
using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

// 960 and 962 are the dialog definitions the scripts name. Each test queues its script with
// ExpectDialog before it builds the dialog that the script answers.
constexpr int kExport = 960;
constexpr int kPrint = 962;
// Item numbers within the definitions. The export and print-layout dialogs share the numbers of
// the two lists and the four move buttons, so one set of constants scripts both.
constexpr std::int16_t kUnused = 4;
// The four move buttons have to keep consecutive numbers in the order "<", "<<", ">", ">>",
// because Watched loops from kRemoveOne to kUseAll and the tests read its strings by position.
constexpr std::int16_t kRemoveOne = 5;
constexpr std::int16_t kRemoveAll = 6;
constexpr std::int16_t kUseOne = 7;
constexpr std::int16_t kUseAll = 8;
constexpr std::int16_t kUsed = 10;
constexpr std::int16_t kExportPopUp = 14;
constexpr std::int16_t kExportCheckBox = 15;

const char* const kEmpty = "(colonne vide)";

// Rows count from 0, so -1 cannot be mistaken for a selected row.
std::int32_t Selected(CPDialogListItem& list) {
    std::int32_t row = -1;
    return list.GetSelectedRow(row) ? row : -1;
}

// Rows go in after those already there. The export dialog's unused list starts with the empty
// column at row 0, so the first field offered to it lands at row 1.
void Offer(CPDialogTextListItem& list, const std::vector<std::string>& fields) {
    for (const std::string& field : fields)
        list.AddRowText(P(field), false);
}

// Records which of "<", "<<", ">", ">>" were enabled at each wait.
template <typename Dialog>
class Watched : public Dialog {
public:
    using Dialog::Dialog;
    // The state is noted before the base class takes the next scripted action: buttons[0] is the
    // state at opening and buttons[n] the state after n actions. Selecting a row counts as an
    // action just as a click does.
    std::int16_t WaitForAction() override {
        std::string enabled;
        // The base class depends on the template parameter, so its members are reached through
        // this->; a bare GetPlatformItem would not be looked up there.
        for (std::int16_t item = kRemoveOne; item <= kUseAll; ++item)
            enabled += this->GetPlatformItem(item)->IsEnabled() ? '1' : '0';
        buttons.push_back(enabled);
        return Dialog::WaitForAction();
    }
    std::vector<std::string> buttons;
};

class ExportDialogTest : public ::testing::Test {
protected:
    ScriptedPrompts prompts;
};

TEST_F(ExportDialogTest, TheButtonsMoveFieldsAndTheEmptyColumnStaysOffered) {
    // The unused list opens as empty column, Date, Montant, Note. Using row 0 twice puts two empty
    // columns in the used list and leaves the unused list as it was, so Montant is still at row 2
    // for the third move. Giving back row 0 of the used list then leaves one empty column before
    // Montant.
    prompts.ExpectDialog(kExport)
        .SelectRow(kUnused, 0)
        .Click(kUseOne)  // an empty column
        .SelectRow(kUnused, 0)
        .Click(kUseOne)  // another one
        .SelectRow(kUnused, 2)
        .Click(kUseOne)  // "Montant"
        .SelectRow(kUsed, 0)
        .Click(kRemoveOne)  // an empty column given back
        .Click(1);
    Watched<CPExportDialog> dialog(P("Exporter les taux"));
    Offer(*dialog.GetUnusedList(), {"Date", "Montant", "Note"});
    EXPECT_TRUE(dialog.Run());
    // The empty column given back adds no second row here: the list still has the single one it
    // opened with.
    EXPECT_EQ(Rows(*dialog.GetUnusedList()), (std::vector<std::string>{kEmpty, "Date", "Note"}));
    EXPECT_EQ(Rows(*dialog.GetUsedList()), (std::vector<std::string>{kEmpty, "Montant"}));
    // ">" waits for a selection in the unused list, "<" for one in the used list.
    EXPECT_EQ(dialog.buttons[0], "0001");
    // Selecting a row turns on ">" beside ">>". The used list is still empty, so both buttons on
    // its side stay off.
    EXPECT_EQ(dialog.buttons[1], "0011");
    EXPECT_EQ(dialog.buttons[2], "1111") << "the new column is selected";
    Str255 title;
    dialog.GetTitle(title);
    EXPECT_EQ(Bytes(title), "Exporter les taux");
}

TEST_F(ExportDialogTest, AllAndNoneMoveEveryFieldButTheEmptyColumn) {
    prompts.ExpectDialog(kExport).Click(kUseAll).Click(1);
    CPExportDialog dialog(P("Export"));
    Offer(*dialog.GetUnusedList(), {"Date", "Montant", "Note"});
    EXPECT_TRUE(dialog.Run());
    EXPECT_EQ(Rows(*dialog.GetUnusedList()), (std::vector<std::string>{kEmpty}));
    EXPECT_EQ(Rows(*dialog.GetUsedList()), (std::vector<std::string>{"Date", "Montant", "Note"}));

    // The double click on row 0 comes after ">>", when the empty column is the one row left in the
    // unused list. "<<" therefore has an empty column to clear out of the used list as well as two
    // fields to give back.
    prompts.ExpectDialog(kExport).Click(kUseAll).DoubleClickRow(kUnused, 0).Click(kRemoveAll).Click(2);
    CPExportDialog back(P("Export"));
    Offer(*back.GetUnusedList(), {"Date", "Montant"});
    EXPECT_FALSE(back.Run()) << "Annuler";
    EXPECT_EQ(Rows(*back.GetUnusedList()), (std::vector<std::string>{kEmpty, "Date", "Montant"}));
    EXPECT_TRUE(Rows(*back.GetUsedList()).empty());
}

TEST_F(ExportDialogTest, ADoubleClickedChoiceGoesBackToTheEndOfTheUnusedListSelected) {
    // The second double click hits row 1 again because Date has left and Montant has moved up into
    // its place. Row 0 of the used list is then Date, which returns behind Note instead of to its
    // old position.
    prompts.ExpectDialog(kExport).DoubleClickRow(kUnused, 1).DoubleClickRow(kUnused, 1).DoubleClickRow(kUsed, 0).Click(1);
    CPExportDialog dialog(P("Export"));
    Offer(*dialog.GetUnusedList(), {"Date", "Montant", "Note"});
    EXPECT_TRUE(dialog.Run());
    EXPECT_EQ(Rows(*dialog.GetUsedList()), (std::vector<std::string>{"Montant"}));
    EXPECT_EQ(Rows(*dialog.GetUnusedList()), (std::vector<std::string>{kEmpty, "Note", "Date"}));
    EXPECT_EQ(Selected(*dialog.GetUnusedList()), 2);
}

TEST_F(ExportDialogTest, TheFormatPopUpAndAFixedFirstLineFlag) {
    // The flag starts out true, so one click on the check box turns it off.
    prompts.ExpectDialog(kExport).Click(kExportCheckBox).Click(1);
    CPExportDialog dialog(P("Export"));
    EXPECT_EQ(dialog.GetFormat(), 1) << "Text / Tabulation";
    EXPECT_TRUE(dialog.HasNamesInFirstLine());
    EXPECT_TRUE(dialog.Run());
    EXPECT_FALSE(dialog.HasNamesInFirstLine()) << "the check box turned off";

    prompts.ExpectDialog(kExport).ChooseEntry(kExportPopUp, 2).Click(1);
    CPExportDialog csv(P("Export"));
    // Fixing the flag sets its value and also takes the choice from the user: the box shows the
    // value and is disabled.
    csv.SetNamesInFirstLineFixed(false);
    EXPECT_TRUE(csv.Run());
    EXPECT_EQ(csv.GetFormat(), 2) << "CSV";
    EXPECT_FALSE(csv.HasNamesInFirstLine());
    EXPECT_EQ(csv.GetPlatformItem(kExportCheckBox)->GetValue(), 0);
    EXPECT_FALSE(csv.GetPlatformItem(kExportCheckBox)->IsEnabled());
}

TEST_F(ExportDialogTest, TheChosenColumnsAreReadThroughTheStructure) {
    prompts.ExpectDialog(kExport);
    CPExportDialog dialog(P("Export"));
    Offer(*dialog.GetUnusedList(), {"Date", "Montant"});
    // UseField counts rows of the unused list from 1, the empty column being row 1, and the rows
    // close up after each move. So 2 takes Date, 1 takes the empty column, and 2 now takes
    // Montant.
    dialog.UseField(2);
    dialog.UseField(1);
    dialog.UseField(2);
    CPImExDlgStructure columns(&dialog);
    ASSERT_EQ(columns.CountFields(), 3);
    // Read through the structure, an empty column has an empty name, not the "(colonne vide)" text
    // its row shows in the list.
    const char* const names[] = {"Date", "", "Montant"};
    for (std::int16_t n = 1; n <= 3; ++n) {
        Str255 name;
        bool inUse = false;
        EXPECT_TRUE(columns.GetFieldName(n, name, inUse));
        EXPECT_EQ(Bytes(name), names[n - 1]);
        EXPECT_TRUE(inUse) << n;
    }
    std::int16_t column = 0;
    bool inUse = false;
    // The lookup by name fails even for Date, which was just read back as column 1. Code using the
    // structure over this dialog has to go by column number.
    EXPECT_FALSE(columns.FindField(P("Date"), column, inUse));
}

TEST_F(ExportDialogTest, AFormatRebuildsTheChoiceAndStopsAtAFieldNotOffered) {
    prompts.ExpectDialog(kExport);
    CPExportDialog dialog(P("Export"));
    Offer(*dialog.GetUnusedList(), {"Date", "Montant", "Note"});
    // Row 3 is Montant, after the empty column and Date, so the first format finds an earlier
    // choice to replace.
    dialog.UseField(3);
    struct Case {
        const char* name;
        std::string format;
        bool taken;
        std::vector<std::string> used;
        std::vector<std::string> unused;
    };
    // A name flagged N gives an empty column and leaves its field on offer, which is why the first
    // format can still take Date on its last line.
    const Case cases[] = {
        {"named and flagged fields move, the others are empty columns",
         "Column\tNote\tY\rColumn\rColumn\tDate\tN\rColumn\tDate\tY\r", true,
         {"Note", kEmpty, kEmpty, "Date"}, {kEmpty, "Montant"}},
        {"the empty column named stays offered", "Column\t(colonne vide)\tY\rColumn\tDate\tY\r", true,
         {kEmpty, "Date"}, {kEmpty, "Montant", "Note"}},
        {"a field not offered stops the reading", "Column\tMontant\tY\rColumn\tSolde\tY\rColumn\tNote\tY\r", false,
         {"Montant"}, {kEmpty, "Note", "Date"}},
    };
    // The cases run on one dialog, so their order matters. Each reading first gives the previous
    // choice back to the end of the unused list: the third case starts from empty column, Montant,
    // Note, Date, and ends with Note and Date still there once Montant is taken.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dialog.ReadFormat(c.format.data(), static_cast<std::uint32_t>(c.format.size())), c.taken);
        EXPECT_EQ(Rows(*dialog.GetUsedList()), c.used);
        EXPECT_EQ(Rows(*dialog.GetUnusedList()), c.unused);
        // The flag was true when the dialog was built. None of these texts has the line that sets
        // it, so the first reading turned it off, even though the others follow on the same
        // dialog.
        EXPECT_FALSE(dialog.HasNamesInFirstLine());
    }
}

TEST_F(ExportDialogTest, ThePrintLayoutMovesEveryFieldAndHasNoEmptyColumnOfItsOwn) {
    int handler = 0;
    // Here the fields start in the used list. "<<" and ">>" carry all three over and back in the
    // same order, so row 1 is Montant again when it is selected and removed.
    prompts.ExpectDialog(kPrint).Click(kRemoveAll).Click(kUseAll).SelectRow(kUsed, 1).Click(kRemoveOne).Click(1);
    Watched<CPImExPrintDialog> dialog(&handler);
    EXPECT_EQ(dialog.GetCreator(), &handler);
    Offer(*dialog.GetUsedList(), {"Date", "Montant", "Note"});
    EXPECT_TRUE(dialog.Run());
    EXPECT_EQ(Rows(*dialog.GetUsedList()), (std::vector<std::string>{"Date", "Note"}));
    EXPECT_EQ(Rows(*dialog.GetUnusedList()), (std::vector<std::string>{"Montant"}));
    // Four scripted moves and the closing click make five waits. The count is asserted first
    // because the strings are then read by index.
    ASSERT_EQ(dialog.buttons.size(), 5u);
    EXPECT_EQ(dialog.buttons[0], "0100") << "every field printed at first";
    EXPECT_EQ(dialog.buttons[1], "0011") << "none printed";
    EXPECT_EQ(dialog.buttons[2], "1100") << ">> emptied the not-printed list";
    Str255 title;
    dialog.GetTitle(title);
    EXPECT_EQ(Bytes(title), "Impression");

    // Date goes out and comes back at the end of the used list, which leaves Montant before it.
    prompts.ExpectDialog(kPrint).DoubleClickRow(kUsed, 0).DoubleClickRow(kUnused, 0).Click(2);
    CPImExPrintDialog again(nullptr);
    Offer(*again.GetUsedList(), {"Date", "Montant"});
    EXPECT_FALSE(again.Run());
    EXPECT_EQ(Rows(*again.GetUsedList()), (std::vector<std::string>{"Montant", "Date"}));
    // A bare "Column" line adds an empty column to the layout, although this dialog's unused list
    // offers none to choose.
    const std::string format = "Column\tDate\tY\rColumn\r";
    EXPECT_TRUE(again.ReadFormat(format.data(), static_cast<std::uint32_t>(format.size())));
    EXPECT_EQ(Rows(*again.GetUsedList()), (std::vector<std::string>{"Date", kEmpty}));
    EXPECT_EQ(Rows(*again.GetUnusedList()), (std::vector<std::string>{"Montant"}));
}

TEST_F(ExportDialogTest, TheExportDialogIsGrabbed) {
    prompts.ExpectDialog(kExport);
    CPExportDialog dialog(P("Exporter les taux de TVA"));
    Offer(*dialog.GetUnusedList(), {"Nom", "Taux", "No de compte", "Affectation"});
    // Two moves put rows in both lists for the picture: 2 is Nom, and once it has left, 3 is "No
    // de compte".
    dialog.UseField(2);
    dialog.UseField(3);
    dialog.Show();
    QWidget* panel = dialog.GetController()->DialogPanel()->GetWidget();
    // The list of widgets lying outside the panel is compared whole, so a failure prints which
    // ones they are.
    EXPECT_EQ(testing_views::WidgetsOutside(panel), std::vector<std::string>{});
    EXPECT_FALSE(testing_views::GrabToPng(panel, "dialog-export").empty());
}

}  // namespace

}  // namespace export_dialog_test
