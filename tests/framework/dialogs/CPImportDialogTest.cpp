// The import dialog on definition 961, filled from a small tab-separated file as its callers fill
// it: the automatic linking, the balanced lists, the browsing of the records, the link marks,
// the lists moving together and a format loaded back.

#include "framework/dialogs/CPImportDialog.h"

#include "framework/foundation/io/CPFormattedStream.h"
#include "platform/system/SystemInfo.h"
#include "platform/views/DialogPort.h"
#include "tests/framework/dialogs/DialogTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/StreamTesting.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Its own namespace: the test program compiles its files together, and their local names meet.
namespace import_dialog_test {

using dialog_testing::Rows;
using testing_prompts::ScriptedPrompts;
using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

// The definition and the items the tests act on. The three lists stand side by side: one row is a
// value of the file, the field it goes to and the mark that links them.
constexpr int kImport = 961;
constexpr std::int16_t kDataList = 4;
constexpr std::int16_t kFieldList = 6;
constexpr std::int16_t kCheckBox = 9;
constexpr std::int16_t kLinkList = 10;

// Names on the first line, an empty value in record 2.
const std::string kFile =
    "Date\tLibell\x8E\tMontant\r"
    "01/02/24\tLoyer\t-500\r"
    "03/02/24\t\t20\r";

// Records which of "<<", "<", ">", ">>" were enabled at each wait.
class BrowsingDialog : public CPImportDialog {
public:
    // Works like a snapshot at each wait: entry 0 is the dialog as it opens and entry n the dialog
    // after n actions. Both vectors grow together, so an index means the same moment in each.
    std::int16_t WaitForAction() override {
        std::string enabled;
        // Items 11 to 14 are read in order, so each string goes "<<", "<", ">", ">>" from left to
        // right.
        for (std::int16_t item = 11; item <= 14; ++item)
            enabled += GetPlatformItem(item)->IsEnabled() ? '1' : '0';
        buttons.push_back(enabled);
        data.push_back(Rows(*GetDataList()));
        return CPImportDialog::WaitForAction();
    }
    std::vector<std::string> buttons;
    std::vector<std::vector<std::string>> data;
};

class ImportDialogTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetAlertSoundSink([this] { ++beeps; }); }
    // The sink holds a pointer to this fixture and would outlive it, so it is taken out after each
    // test.
    void TearDown() override { platform::SetAlertSoundSink(nullptr); }

    // The callers' sequence: record 1, a row per field, the fields found among its values
    // linked, the others listed, the lists balanced.
    void Fill(CPImportDialog& dialog, const std::vector<std::string>& fields, std::int16_t count = 0) {
        // The record comes first because LinkField looks for the field names among the values now
        // in the data list.
        dialog.ImportRecord(1, text);
        // A count of 0 means one row per field; the cases pass another to ask for more or fewer
        // rows.
        dialog.SetColumnCount(count > 0 ? count : static_cast<std::int16_t>(fields.size()));
        // Two passes are needed. The first places the fields whose names are in the record; the
        // second puts the rest in the rows still empty. With Date, Montant and Note, the first
        // pass fills rows 1 and 3 and the second puts Note in row 2.
        for (const std::string& field : fields)
            dialog.LinkField(P(field), true);
        for (const std::string& field : fields)
            dialog.LinkField(P(field), false);
        // Evens out the two sides: the shorter list is padded with empty rows, and rows empty on
        // both sides are dropped.
        dialog.BalanceLists();
    }

    int beeps = 0;
    ScriptedPrompts prompts;
    // The text stream is built over this one, so it must be declared first: members are made in
    // declaration order and destroyed in reverse.
    CPHandleStream bytes = testing_stream::Over(kFile);
    CPTabCrStream text{bytes, true};
};

TEST_F(ImportDialogTest, NamesOnTheFirstLineAreLinkedAndTheOtherFieldsListed) {
    struct Case {
        const char* name;
        std::vector<std::string> fields;
        std::int16_t count;
        std::vector<std::string> data, names, links;
    };
    // The record has three values. Four fields therefore add a fourth row with an empty value, one
    // field leaves two rows without a name, and six rows asked for shrink back to three.
    const Case cases[] = {
        {"an absent field takes the first empty row", {"Date", "Montant", "Note"}, 3,
         {"Date", "Libell\x8E", "Montant"}, {"Date", "Note", "Montant"}, {"0", "", "0"}},
        {"else it is appended", {"Date", "Libell\x8E", "Montant", "Note"}, 3,
         {"Date", "Libell\x8E", "Montant", ""}, {"Date", "Libell\x8E", "Montant", "Note"}, {"0", "0", "0", ""}},
        {"more file columns than fields pad the fields", {"Date"}, 1,
         {"Date", "Libell\x8E", "Montant"}, {"Date", "", ""}, {"0", "", ""}},
        {"rows empty on both sides go", {"Montant"}, 6,
         {"Date", "Libell\x8E", "Montant"}, {"", "", "Montant"}, {"", "", "0"}},
        {"a name beyond the rows asked for still finds its column", {"Montant"}, 1,
         {"Date", "Libell\x8E", "Montant"}, {"", "", "Montant"}, {"", "", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.ExpectDialog(kImport);
        CPImportDialog dialog;
        // The flag is turned off first, so finding it on afterwards can only be the work of the
        // linking.
        dialog.SetNamesInFirstLine(false);
        Fill(dialog, c.fields, c.count);
        EXPECT_EQ(Rows(*dialog.GetDataList()), c.data);
        EXPECT_EQ(Rows(*dialog.GetFieldList()), c.names);
        EXPECT_EQ(Rows(*dialog.GetLinkList()), c.links);
        EXPECT_TRUE(dialog.HasNamesInFirstLine()) << "a linked name says the first line holds the names";
    }

    prompts.ExpectDialog(kImport);
    CPImportDialog dialog;
    dialog.SetNamesInFirstLine(false);
    // Solde matches none of the three names. It takes the first row unlinked, and balancing adds
    // two empty rows beneath it.
    Fill(dialog, {"Solde"});
    EXPECT_FALSE(dialog.HasNamesInFirstLine()) << "no value names a field";
    EXPECT_EQ(Rows(*dialog.GetFieldList()), (std::vector<std::string>{"Solde", "", ""}));
}

TEST_F(ImportDialogTest, AnEmptyValueShowsAsAnEmptyColumn) {
    prompts.ExpectDialog(kImport);
    CPImportDialog dialog;
    // The line of names counts as record 1, so record 3 is the last line of kFile, the one with
    // nothing between its two tabs.
    dialog.ImportRecord(3, text);
    EXPECT_EQ(Rows(*dialog.GetDataList()), (std::vector<std::string>{"03/02/24", "(colonne vide)", "20"}));
    Str255 value;
    // GetDataRow counts from 1, so 2 is the middle value. It returns the text shown in the row,
    // not an empty string.
    dialog.GetDataRow(2, value);
    EXPECT_EQ(Bytes(value), "(colonne vide)");
    EXPECT_EQ(dialog.CountDataRows(), 3);
    dialog.RemoveAllData();
    EXPECT_EQ(dialog.CountDataRows(), 0);
}

TEST_F(ImportDialogTest, TheButtonsBrowseTheRecordsWithinTheFile) {
    // From record 1, ">" goes to 2, ">>" to 3, "<" back to 2 and "<<" to 1; item 2 then cancels.
    // The buttons towards an end go off when it is reached: "0011" on the first record, "1100" on
    // the last.
    prompts.ExpectDialog(kImport).Click(13).Click(14).Click(12).Click(11).Click(2);
    BrowsingDialog dialog;
    Fill(dialog, {"Date", "Montant"});
    EXPECT_FALSE(dialog.ImportRecords(3, text));
    EXPECT_EQ(dialog.buttons, (std::vector<std::string>{"0011", "1111", "1100", "1111", "0011"}));
    ASSERT_EQ(dialog.data.size(), 5u);
    EXPECT_EQ(dialog.data[1], (std::vector<std::string>{"01/02/24", "Loyer", "-500"}));
    EXPECT_EQ(dialog.data[2], (std::vector<std::string>{"03/02/24", "(colonne vide)", "20"}));
    // The last snapshot shows the line of names again, so the browsing really returned to record
    // 1.
    EXPECT_EQ(dialog.data[4][0], "Date");

    // With a single record there is nowhere to go, and all four buttons are off from the start.
    prompts.ExpectDialog(kImport).Click(1);
    BrowsingDialog single;
    Fill(single, {"Date"});
    EXPECT_TRUE(single.ImportRecords(1, text));
    EXPECT_EQ(single.buttons, (std::vector<std::string>{"0000"}));
}

TEST_F(ImportDialogTest, ADoubleClickOnALinkCellLinksUnlinksOrBeeps) {
    // Row 0: "Date" linked; row 1: value without field; row 2: "Montant" unlinked.
    prompts.ExpectDialog(kImport)
        .DoubleClickRow(kLinkList, 2)
        .DoubleClickRow(kLinkList, 0)
        .DoubleClickRow(kLinkList, 1)
        .Click(1);
    CPImportDialog dialog;
    dialog.ImportRecord(1, text);
    dialog.SetColumnCount(3);
    dialog.LinkField(P("Date"), true);
    // Montant is listed unlinked and so takes the first empty row, row 1. The two SetRowText calls
    // below, which count from 0, move it to row 2 and leave the value in row 1 without a field.
    dialog.LinkField(P("Montant"), false);
    dialog.LinkField(P("Date"), false);
    dialog.GetFieldList()->SetRowText(1, P(""));
    dialog.GetFieldList()->SetRowText(2, P("Montant"));
    // The script links row 2, unlinks row 0 and then tries row 1, which has no field to link and
    // gets a beep.
    EXPECT_TRUE(dialog.ImportRecords(3, text));
    EXPECT_EQ(Rows(*dialog.GetLinkList()), (std::vector<std::string>{"", "", "O"}));
    EXPECT_EQ(beeps, 1) << "the row without field";
}

TEST_F(ImportDialogTest, TheThreeListsFollowEachOthersSelectionAndScrolling) {
    // Thirty columns, more than the lists show at once.
    std::string wide;
    // The thirty names are joined by tabs, and the last one ends with the CR that closes the
    // record.
    for (int column = 1; column <= 30; ++column)
        wide += "C" + std::to_string(column) + (column < 30 ? "\t" : "\r");
    // This stream must stay alive as long as wideText, which reads through it.
    CPHandleStream wideBytes = testing_stream::Over(wide);
    CPTabCrStream wideText(wideBytes, true);

    prompts.ExpectDialog(kImport).SelectRow(kFieldList, 1).PressKey(kDataList, 4, 0).Click(1);
    CPImportDialog dialog;
    std::vector<std::string> fields;
    // The F names differ from the C values, and the fields are added unlinked, so each takes the
    // next empty row and the order is kept.
    for (int n = 1; n <= 30; ++n)
        fields.push_back("F" + std::to_string(n));
    dialog.ImportRecord(1, wideText);
    dialog.SetColumnCount(30);
    for (const std::string& field : fields)
        dialog.LinkField(P(field), false);

    EXPECT_TRUE(dialog.ImportRecords(1, wideText));
    // The key was pressed in the data list alone; the other two have to follow it from row 1,
    // chosen in the field list, to row 29, the last of thirty.
    for (CPImportList* list :
         std::vector<CPImportList*>{dialog.GetDataList(), dialog.GetFieldList(), dialog.GetLinkList()}) {
        std::int32_t row = -1;
        EXPECT_TRUE(list->GetSelectedRow(row));
        EXPECT_EQ(row, 29) << "End in the data list selects the last row of the three";
    }
    const std::int32_t top = dialog.GetPlatformItem(kDataList)->FirstVisibleRow();
    // Without this check the two comparisons below would also hold if no list had scrolled at all.
    EXPECT_GT(top, 0);
    EXPECT_EQ(dialog.GetPlatformItem(kFieldList)->FirstVisibleRow(), top);
    EXPECT_EQ(dialog.GetPlatformItem(kLinkList)->FirstVisibleRow(), top);
}

TEST_F(ImportDialogTest, TheColumnsAreTheFieldRowsAndTheirLinks) {
    prompts.ExpectDialog(kImport);
    CPImportDialog dialog;
    Fill(dialog, {"Date", "Montant", "Note"});
    CPImExDlgStructure columns(&dialog);
    EXPECT_TRUE(columns.HasNamesInFirstLine());
    ASSERT_EQ(columns.CountFields(), 3);
    struct Expected {
        const char* name;
        bool inUse;
    };
    // Note stands between the two others because it was not among the names and took the row they
    // left empty.
    const Expected expected[] = {{"Date", true}, {"Note", false}, {"Montant", true}};
    for (std::int16_t n = 1; n <= 3; ++n) {
        Str255 name;
        // The flag starts as the opposite of what is expected, so the check fails if GetFieldName
        // leaves it untouched.
        bool inUse = !expected[n - 1].inUse;
        EXPECT_TRUE(columns.GetFieldName(n, name, inUse));
        EXPECT_EQ(Bytes(name), expected[n - 1].name);
        EXPECT_EQ(inUse, expected[n - 1].inUse);
    }
    std::int16_t column = 0;
    bool inUse = false;
    // Unlike in the export dialog, a field can be found by name here. The column comes back
    // counted from 1, with its link state.
    ASSERT_TRUE(columns.FindField(P("Montant"), column, inUse));
    EXPECT_EQ(column, 3);
    EXPECT_TRUE(inUse);
    EXPECT_FALSE(columns.FindField(P("montant"), column, inUse)) << "names are compared exactly";

    // Clearing removes the links but keeps the fields listed, so a format read afterwards still
    // has rows to put in place.
    dialog.ClearColumns();
    EXPECT_EQ(Rows(*dialog.GetLinkList()), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(dialog.CountColumns(), 3) << "the rows stay";
}

TEST_F(ImportDialogTest, AFormatWritesItsBytesAndPutsTheFieldsBackAtTheirColumns) {
    prompts.ExpectDialog(kImport);
    CPImportDialog dialog;
    dialog.ImportRecord(1, text);
    dialog.SetColumnCount(3);
    dialog.LinkField(P("Date"), true);
    dialog.LinkField(P("Montant"), true);
    // Row 2 has a value of the file but no field, so it is written as a bare "Column". That line
    // keeps Montant at column 3 when the format is read back.
    Handle block = dialog.WriteFormat();
    EXPECT_EQ(testing_stream::Content(block),
              std::string("Column names in first line\r") + "Column\tDate\tY\r" + "Column\r" + "Column\tMontant\tY\r");
    DisposeHandle(block);

    // A fresh dialog whose fields stand elsewhere, unlinked.
    prompts.ExpectDialog(kImport);
    CPImportDialog fresh;
    // The flag is turned off so that the reading has to set it.
    fresh.SetNamesInFirstLine(false);
    // Record 2 holds values, not names, so the fields can only be placed from the format, not from
    // the data list.
    fresh.ImportRecord(2, text);
    fresh.SetColumnCount(3);
    for (const char* field : {"Montant", "Note", "Date"})
        fresh.LinkField(P(field), false);
    // The fields stand as Montant, Note, Date. The format moves Date to row 1 and Montant to row
    // 3; Note is placed too, but its N leaves it unlinked.
    const std::string format = "Column names in first line\rColumn\tDate\tY\rColumn\tNote\tN\rColumn\tMontant\tY\r";
    EXPECT_TRUE(fresh.ReadFormat(format.data(), static_cast<std::uint32_t>(format.size())));
    EXPECT_EQ(Rows(*fresh.GetFieldList()), (std::vector<std::string>{"Date", "Note", "Montant"}));
    EXPECT_EQ(Rows(*fresh.GetLinkList()), (std::vector<std::string>{"0", "", "0"}));
    EXPECT_TRUE(fresh.HasNamesInFirstLine());

    // A name the dialog does not list changes nothing; the reading goes on.
    const std::string unknown = "Column\tSolde\tY\rColumn\tNote\tY\r";
    // Reading first drops all links, so Date and Montant lose theirs while their rows stay. The
    // unknown Solde still counts as column 1, which makes Note column 2, where it already is. The
    // result is true, whereas the export dialog stops at a field it does not offer.
    EXPECT_TRUE(fresh.ReadFormat(unknown.data(), static_cast<std::uint32_t>(unknown.size())));
    EXPECT_EQ(Rows(*fresh.GetFieldList()), (std::vector<std::string>{"Date", "Note", "Montant"}));
    EXPECT_EQ(Rows(*fresh.GetLinkList()), (std::vector<std::string>{"", "0", ""}));
}

TEST_F(ImportDialogTest, AFormatLoadedDuringTheRunRelinksTheColumns) {
    testing_files::TempFolder folder;
    const std::string path = folder / "relevé.format";
    testing_files::WriteFileText(path, "Column\tMontant\tY\rColumn\tDate\tN\r");
    // Item 7 opens the file chooser while the dialog is running, so the chooser's answer is queued
    // between the two clicks.
    prompts.ExpectDialog(kImport).Click(7).ExpectOpenFile(path).Click(1);
    CPImportDialog dialog;
    Fill(dialog, {"Date", "Montant"});
    EXPECT_TRUE(dialog.ImportRecords(3, text));
    // Filling gave Date, an empty row and Montant. The file asks for Montant first and Date
    // second, so the empty row ends up last.
    EXPECT_EQ(Rows(*dialog.GetFieldList()), (std::vector<std::string>{"Montant", "Date", ""}));
    EXPECT_EQ(Rows(*dialog.GetLinkList()), (std::vector<std::string>{"0", "", ""}));
    // Linking by name had turned the flag on while filling. The loaded file has no line for it, so
    // it goes off.
    EXPECT_FALSE(dialog.HasNamesInFirstLine());
    Str255 title;
    dialog.GetTitle(title);
    // The title is in the dialog's one-byte text, where the "é" of the file name is the byte 8E,
    // the same as in kFile.
    EXPECT_EQ(Bytes(title), "relev\x8E.format");
}

TEST_F(ImportDialogTest, AFixedFlagShowsInADisabledCheckBox) {
    prompts.ExpectDialog(kImport).Click(1);
    CPImportDialog dialog(P("Importer des taux"));
    Fill(dialog, {"Date"});
    // The flag is fixed after filling because linking Date turns it on. The value set here has to
    // win and still be off when the run ends.
    dialog.SetNamesInFirstLineFixed(false);
    EXPECT_TRUE(dialog.ImportRecords(3, text));
    EXPECT_FALSE(dialog.HasNamesInFirstLine());
    EXPECT_EQ(dialog.GetPlatformItem(kCheckBox)->GetValue(), 0);
    EXPECT_FALSE(dialog.GetPlatformItem(kCheckBox)->IsEnabled());
    Str255 title;
    dialog.GetTitle(title);
    EXPECT_EQ(Bytes(title), "Importer des taux");
}

TEST_F(ImportDialogTest, TheDialogFilledFromAFileIsGrabbed) {
    prompts.ExpectDialog(kImport);
    CPImportDialog dialog;
    Fill(dialog, {"Date", "Montant", "Note"});
    dialog.Show();
    QWidget* panel = dialog.GetController()->DialogPanel()->GetWidget();
    // Comparing with an empty list makes a failure name the widgets that stick out of the panel.
    EXPECT_EQ(testing_views::WidgetsOutside(panel), std::vector<std::string>{});
    EXPECT_FALSE(testing_views::GrabToPng(panel, "dialog-import").empty());
}

}  // namespace

}  // namespace import_dialog_test
