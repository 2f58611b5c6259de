// The format file the import, export and print-layout dialogs share: its lines read byte by
// byte, a damaged text refused before the layout changes, and the "Charger" and "Enregistrer"
// buttons' files.

#include "framework/dialogs/CPImExDialog.h"

#include "framework/foundation/core/CPException.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/StreamTesting.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// Its own namespace: the test program compiles its files together, and their local names meet.
namespace im_ex_dialog_test {

using testing_prompts::ScriptedPrompts;
using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

// The defaulted comparison lets whole vectors of columns be checked in one expectation, name and
// flag together.
struct Column {
    std::string name;
    bool flag = false;
    bool operator==(const Column&) const = default;
};

// Keeps its columns in a vector; refuses a column named "Refus".
class RecordingDialog : public CPImExDialog {
public:
    // The base class is given the export dialog's definition, so the fixture has to queue a script
    // for 960.
    RecordingDialog() : CPImExDialog(960) {}

    std::int16_t CountColumns() override { return static_cast<std::int16_t>(columns.size()); }
    // The number is noted before the name is looked at, so a refused column leaves its number in
    // the list but no entry in columns.
    bool AddColumn(std::int16_t n, ConstStringPtr name, bool flag) override {
        numbers.push_back(n);
        if (Bytes(name) == "Refus")
            return false;
        columns.push_back({Bytes(name), flag});
        return true;
    }
    // Columns are numbered from 1 and the vector from 0, hence the subtraction here and in
    // GetColumn. Nothing checks the range, so n must be between 1 and CountColumns().
    void RemoveColumn(std::int16_t n) override { columns.erase(columns.begin() + (n - 1)); }
    void GetColumn(std::int16_t n, StringPtr name, bool& flag) override {
        P(columns[static_cast<std::size_t>(n) - 1].name).CopyTo(name);
        flag = columns[static_cast<std::size_t>(n) - 1].flag;
    }
    bool FindColumn(ConstStringPtr, std::int16_t&, bool&) override { return false; }

    // The length goes along with the bytes, so the text needs no terminator and may be empty.
    bool Read(const std::string& text) { return ReadFormat(text.data(), static_cast<std::uint32_t>(text.size())); }

    std::vector<Column> columns;
    // Numbers passed to AddColumn, in call order. They pile up over several readings until a test
    // clears them.
    std::vector<std::int16_t> numbers;
};

class FormatTest : public ::testing::Test {
protected:
    std::string Title() const {
        Str255 title;
        dialog.GetTitle(title);
        return Bytes(title);
    }
    // Takes the message of the last prompt shown, whatever its kind, so a test has to call it
    // right after the prompt it expects.
    std::string LastAlert() const { return prompts.Shown().empty() ? "" : prompts.Shown().back().message; }

    ScriptedPrompts prompts;
    // Members are initialised in the order they are declared, so this reference is there to queue
    // the script between the making of prompts and that of dialog. Moving it below dialog would
    // build the dialog first.
    ScriptedPrompts& expecting = prompts.ExpectDialog(960);
    RecordingDialog dialog;
};

TEST_F(FormatTest, LinesAreReadKeyNameAndFlag) {
    struct Case {
        const char* name;
        std::string text;
        bool taken;
        bool namesInFirstLine;
        std::vector<Column> columns;
    };
    // 255 is the longest string a Str255 can hold, as its length is a single byte.
    const std::string longName(255, 'x');
    // In these texts a tab separates key, name and flag, and a CR ends the line. A missing name
    // reads as empty and a missing flag as false, a blank line adds no column, and the last line
    // counts even without its CR. When a column is refused, those before it stay and those after
    // it are not read.
    const Case cases[] = {
        {"every kind of line", "Column names in first line\rColumn\tDate\tY\rColumn\rColumn\tMontant\tN\r", true, true,
         {{"Date", true}, {"", false}, {"Montant", false}}},
        {"a CR ends a line early", "Column\tDate\rColumn\r\rColumn\tNote\tY", true, false,
         {{"Date", false}, {"", false}, {"Note", true}}},
        {"a flag is false when it begins with n or N", "Column\tA\tno\rColumn\tB\tNon\rColumn\tC\tyes\rColumn\tD\tx\r",
         true, false, {{"A", false}, {"B", false}, {"C", true}, {"D", true}}},
        {"keys are compared exactly, others ignored",
         "column\tA\tY\rColumn names in First line\rColonne\tB\tY\rLargeur\t12\rColumn\tC\tY\r", true, false,
         {{"C", true}}},
        {"a field may hold 255 characters", "Column\t" + longName + "\tY\r", true, false, {{longName, true}}},
        {"fields past the flag read as a line of their own", "Column\tA\tY\tColumn\tB\r", true, false, {{"A", true}}},
        {"a refused column stops the reading", "Column\tA\tY\rColumn\tRefus\tY\rColumn\tB\tY\r", false, false,
         {{"A", true}}},
        {"an empty text", "", true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an old column and the flag on, so the expected result also shows
        // that reading replaces both. The empty text, for one, must leave no column and the flag
        // off.
        dialog.columns = {{"Avant", true}};
        dialog.SetNamesInFirstLine(true);
        EXPECT_EQ(dialog.Read(c.text), c.taken);
        EXPECT_EQ(dialog.HasNamesInFirstLine(), c.namesInFirstLine);
        EXPECT_EQ(dialog.columns, c.columns);
    }
    // The cases above left their numbers behind. In the text that follows, the ignored "Largeur"
    // line uses up no number, so B is column 2.
    dialog.numbers.clear();
    dialog.Read("Column\rLargeur\rColumn\tB\tY\r");
    EXPECT_EQ(dialog.numbers, (std::vector<std::int16_t>{1, 2})) << "columns are numbered in file order";
}

TEST_F(FormatTest, ADamagedTextIsRefusedBeforeTheLayoutChanges) {
    // One character more than a Str255 can hold. It is tried as a name, as a key and as a flag.
    const std::string longField(256, 'x');
    std::string manyColumns;
    // Column numbers are std::int16_t, whose largest value is 32767, so this text has one column
    // too many.
    for (int i = 0; i < 32768; ++i)
        manyColumns += "Column\r";
    for (const std::string& damaged :
         {"Column\t" + longField + "\tY\r", longField, "Column\tA\t" + longField + "\r", manyColumns}) {
        dialog.columns = {{"Avant", true}};
        dialog.SetNamesInFirstLine(true);
        // The exception is caught by hand because its code and message are checked too. The
        // failure inside the try is reached if the reading returns normally.
        try {
            dialog.Read(damaged);
            ADD_FAILURE() << "taken";
        } catch (const CPException& failure) {
            EXPECT_EQ(failure.GetCode(), 1);
            EXPECT_EQ(Bytes(failure.GetMessage()), "Impossible de charger le format !");
        }
        // The old column and flag are still there, so the text is checked through before the first
        // column is removed.
        EXPECT_EQ(dialog.columns, (std::vector<Column>{{"Avant", true}}));
        EXPECT_TRUE(dialog.HasNamesInFirstLine());
    }
}

TEST_F(FormatTest, TheWrittenFormatIsReadBackTheSame) {
    // The column with no name loses its flag on the way: it is written as a bare "Column", which
    // reads back as false.
    dialog.columns = {{"Date", true}, {"", true}, {"Montant", false}};
    Handle block = dialog.WriteFormat();
    const std::string bytes = testing_stream::Content(block);
    EXPECT_EQ(bytes, "Column names in first line\rColumn\tDate\tY\rColumn\rColumn\tMontant\tN\r");
    dialog.columns.clear();
    EXPECT_TRUE(dialog.ReadFormatHandle(block));
    EXPECT_EQ(dialog.columns, (std::vector<Column>{{"Date", true}, {"", false}, {"Montant", false}}));
    // The block from WriteFormat belongs to the caller, and ReadFormatHandle leaves it to be
    // disposed of here.
    DisposeHandle(block);

    // With no column and the flag off the format has no lines. The result is still a block that
    // has to be disposed of.
    dialog.SetNamesInFirstLine(false);
    dialog.columns.clear();
    block = dialog.WriteFormat();
    EXPECT_EQ(testing_stream::Content(block), "") << "nothing to say";
    DisposeHandle(block);
}

TEST_F(FormatTest, LoadingTakesTheChosenFileAndItsName) {
    testing_files::TempFolder folder;
    const std::string path = folder / "taux.txt";
    testing_files::WriteFileText(path, "Column\tNom\tY\rColumn\tRefus\tY\r");
    dialog.columns = {{"Avant", true}};

    // Cancelling returns true, like a completed load, and leaves both columns and title alone.
    // LoadFormat returns false here when a column is refused.
    prompts.ExpectOpenFile(std::nullopt);
    EXPECT_TRUE(dialog.LoadFormat()) << "cancelled";
    EXPECT_EQ(dialog.columns, (std::vector<Column>{{"Avant", true}}));
    EXPECT_EQ(Title(), "Export");

    prompts.ExpectOpenFile(path);
    EXPECT_FALSE(dialog.LoadFormat()) << "a refused column";
    // Nom was taken before the refusal and stays, and the title has already changed to the file's
    // name: a refused column does not bring the old layout back.
    EXPECT_EQ(dialog.columns, (std::vector<Column>{{"Nom", true}}));
    EXPECT_EQ(Title(), "taux.txt");
    ASSERT_FALSE(prompts.Shown().empty());
    // The filter is read from this same prompt, so its kind is checked first.
    ASSERT_EQ(prompts.Shown().back().kind, testing_prompts::PromptKind::OpenFile);

    // The chooser offers text files, by their extension or for having none.
    const platform::FileFilter filter = prompts.Shown().back().filter;
    ASSERT_TRUE(filter);
    for (const char* name : {"sans", "liste.csv", "document.pdf"})
        testing_files::WriteFileText(folder / name, "x");
    EXPECT_TRUE(filter(path));
    EXPECT_TRUE(filter(folder / "sans"));
    EXPECT_TRUE(filter(folder / "liste.csv"));
    EXPECT_FALSE(filter(folder / "document.pdf"));
}

TEST_F(FormatTest, AFileThatCannotBeLoadedIsReportedAndChangesNothing) {
    testing_files::TempFolder folder;
    const std::string damaged = folder / "abîmé";
    // 300 bytes without a tab or CR make a single field longer than 255, which the reading
    // refuses.
    testing_files::WriteFileText(damaged, std::string(300, '\x01'));
    const std::string missing = folder / "absent.txt";
    struct Case {
        std::string path;
        bool coded;
    };
    for (const Case& c : {Case{damaged, false}, Case{missing, true}}) {
        SCOPED_TRACE(c.path);
        dialog.columns = {{"Avant", true}};
        prompts.ExpectOpenFile(c.path).ExpectAlert(std::nullopt);
        // A load that fails with an alert returns true as well, so callers cannot tell it from a
        // success by the result.
        EXPECT_TRUE(dialog.LoadFormat());
        const std::string message = LastAlert();
        EXPECT_NE(message.find("Impossible de charger le format"), std::string::npos) << message;
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // the prefix. The missing file's message has it and the damaged text's does not.
        EXPECT_EQ(message.rfind("Erreur : ", 0) == 0, c.coded) << message;
        EXPECT_EQ(dialog.columns, (std::vector<Column>{{"Avant", true}}));
        EXPECT_EQ(Title(), "Export");
    }
}

TEST_F(FormatTest, SavingReplacesAnExistingFile) {
    testing_files::TempFolder folder;
    const std::string path = folder / "format.txt";
    // The old content is 39 characters and the new format 14. Writing over it without cutting the
    // file short would leave a tail that the exact comparison below would show.
    testing_files::WriteFileText(path, "ancien contenu plus long que le nouveau");
    dialog.columns = {{"Date", true}};
    dialog.SetNamesInFirstLine(false);

    prompts.ExpectSaveFile(std::nullopt);
    dialog.SaveFormat();
    EXPECT_EQ(testing_files::ReadFileText(path), "ancien contenu plus long que le nouveau") << "cancelled";

    prompts.ExpectSaveFile(path);
    dialog.SaveFormat();
    EXPECT_EQ(testing_files::ReadFileText(path), "Column\tDate\tY\r");
    EXPECT_EQ(Title(), "format.txt");
    EXPECT_EQ(prompts.Shown().back().message, "Format d'import/export");

    // The folder "absent" does not exist, so the file cannot be created and the failure has to
    // come out as an alert.
    prompts.ExpectSaveFile(folder / "absent/format.txt").ExpectAlert(std::nullopt);
    dialog.SaveFormat();
    EXPECT_NE(LastAlert().find("Impossible d'enregistrer le format"), std::string::npos) << LastAlert();
}

}  // namespace

}  // namespace im_ex_dialog_test
