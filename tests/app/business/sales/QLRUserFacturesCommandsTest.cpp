// The invoice list's commands: when each is enabled, the keys of the list, the masks of the top
// bar and its pop-ups, the documents opened or printed, the commands other work carries out
// reached through their hooks, the export of every field into the shared folder, the selected
// documents handed over one by one, and the group's preferences.

#include "model/context/QLRWindowServices.h"
#include "tests/app/business/sales/SalesListTesting.h"
#include "tests/testing/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace cmd = qlr_factures_command;

class FacturesCommandsTest : public testing_sales_list::SalesListTest {};

// Checks the commands with no, one and two rows selected, then the two that depend on the list's
// find and on what it shows.
TEST_F(FacturesCommandsTest, CommandsAreEnabledBySelectionFindAndWhatIsShown) {
    AddDozen();
    auto module = OpenList();
    // The three flags are the expected state for no, one and two selected rows. Divide is the one
    // that wants exactly one document; cut stays disabled throughout.
    const struct {
        std::int32_t command;
        bool none, one, two;
    } cases[] = {
        {cmd::kCut, false, false, false},         {cmd::kCopy, false, true, true},
        {cmd::kClear, false, true, true},         {cmd::kSelectAll, true, true, true},
        {cmd::kImport, true, true, true},         {cmd::kExport, true, true, true},
        {cmd::kNew, true, true, true},            {cmd::kEdit, false, true, true},
        {cmd::kDuplicate, false, true, true},     {cmd::kGoTo, true, true, true},
        {6107, false, true, true},                {6112, false, true, true},
        {cmd::kShowMask, true, true, true},       {cmd::kHide, false, true, true},
        {6118, true, true, true},                 {cmd::kReminders, false, true, true},
        {cmd::kSendByEmail, false, true, true},   {cmd::kShowQuotes, true, true, true},
        {cmd::kDivide, false, true, false},       {cmd::kShopOrders, true, true, true},
        {cmd::kGenerateOperation, false, true, true}, {cmd::kEnclosurePopup, false, true, true},
        {cmd::kRemoveEnclosure, false, true, true}, {cmd::kNotePopup, false, true, true},
        {cmd::kShowNote, false, true, true},      {cmd::kClientPopup, true, true, true},
        {cmd::kDevisePopup, true, true, true},    {cmd::kSearch, true, true, true},
    };
    for (int selected = 0; selected <= 2; ++selected) {
        // The selection is written straight into the view as rows 1 to n, since rows count from 1
        // and which documents they hold does not matter here.
        view.selected.clear();
        for (int n = 1; n <= selected; ++n)
            view.selected.push_back(static_cast<std::uint32_t>(n));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.command);
            EXPECT_EQ(Enabled(*module, c.command), selected == 0 ? c.none : selected == 1 ? c.one : c.two);
        }
    }
    bool enabled = false;
    bool marked = false;
    // Passes whether the list leaves the command unanswered or answers that it is disabled.
    EXPECT_FALSE(module->ValidateCommand(2023, enabled, marked) && enabled)
        << "the display's own command is not the list's";

    // "Suivant" needs a find; "Tout montrer" a list that does not hold every document.
    EXPECT_FALSE(Enabled(*module, cmd::kFindNext));
    // A mask without any criteria is enough: what counts is that a find has been set.
    QLRFacturesSelMask mask;
    module->SetFindMask(mask);
    EXPECT_TRUE(Enabled(*module, cmd::kFindNext));
    EXPECT_FALSE(Enabled(*module, cmd::kShowAll));
    // Four of the twelve documents are quotes, so the list no longer holds them all and showing
    // all becomes possible.
    ASSERT_TRUE(module->ProcessCommand(cmd::kShowQuotes));
    EXPECT_EQ(module->CountRows(), 4u);
    EXPECT_TRUE(Enabled(*module, cmd::kShowAll));
    ASSERT_TRUE(module->ProcessCommand(cmd::kShowAll));
    EXPECT_EQ(module->CountRows(), 12u);
}

TEST_F(FacturesCommandsTest, ReturnEditsCommandReturnMakesADocumentAndDeleteAsks) {
    AddDozen();
    auto module = OpenList();
    Select(*module, {positions[7]});
    // The editor cancels each time, so the new document is not stored and the count at the end is
    // still 12.
    editor.edit = [](Facture&, FactureSummary&, bool, double) { return std::int16_t{0}; };
    // 13 is the Return key, 3 the keypad's Enter and 8 the backspace. With the command key, Enter
    // makes a new document instead of editing the selected one.
    EXPECT_TRUE(module->HandleListEvent(13, 0));
    EXPECT_TRUE(module->HandleListEvent(3, platform::key_modifier::kCommand));
    ASSERT_EQ(editor.runs.size(), 2u);
    EXPECT_EQ(editor.runs[0].libelle, "Facture cuisine");
    EXPECT_FALSE(editor.runs[0].isNew);
    EXPECT_TRUE(editor.runs[1].isNew);
    // Button 2 declines the deletion, so the key is handled and the twelve documents remain.
    prompts.ExpectAlert("Supprimer les factures, BL ou devis s\xC3\xA9lectionn\xC3\xA9s ?", 2);
    EXPECT_TRUE(module->HandleListEvent(8, 0));
    // A key the list has no use for is handed back as not handled.
    EXPECT_FALSE(module->HandleListEvent('a', 0));
    EXPECT_EQ(group.CountFactures(), 12u);
}

// The cases run one after another on the same list, so a mask must replace the one before it.
// Delivery notes sought among the quotes already shown would give an empty list.
TEST_F(FacturesCommandsTest, TheTopBarsMasksShowKindsStatesAndOverdueInvoices) {
    AddDozen();
    auto module = OpenList();
    auto& commands = Commands(*module);
    // The labels are the rows from top to bottom, parted by bars. An empty text expects an empty
    // list, and a null one expects the list to be showing everything.
    const struct {
        const char* name;
        std::function<void()> show;
        const char* labels;
    } cases[] = {
        {"quotes", [&] { module->ProcessCommand(cmd::kShowQuotes); }, "Devis garage|Devis salle de bain|Devis cuisine|Devis terrasse"},
        {"delivery notes", [&] { module->ProcessCommand(cmd::kShowDeliveryNotes); },
         "Livraison outils|Livraison carrelage|Livraison bois"},
        {"unsettled", [&] { module->ProcessCommand(cmd::kUnsettled); }, "Facture terrasse|Facture avoir|Facture cuisine"},
        // Due yesterday at the latest: the invoice due today is not yet overdue.
        {"overdue", [&] { module->ProcessCommand(cmd::kOverdue); }, "Facture terrasse|Facture avoir"},
        {"overdue without reminder", [&] { module->ProcessCommand(cmd::kOverdueNotReminded); },
         "Facture terrasse|Facture avoir"},
        {"overdue with reminder", [&] { module->ProcessCommand(cmd::kOverdueReminded); }, ""},
        {"the client's", [&] { commands.HandleClientPopup(3); },
         "Facture terrasse|Facture salle de bain|Facture avoir|Facture cuisine|Facture garage"},
        {"all again", [&] { commands.HandleClientPopup(1); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        if (c.labels != nullptr)
            EXPECT_EQ(Labels(*module), c.labels);
        else
            EXPECT_TRUE(module->IsShowingAll());
    }
}

TEST_F(FacturesCommandsTest, TheColouringPopupChoosesTheModesInItsOrder) {
    auto module = OpenList();
    // Indexed by the item less one. Items 3 and 7 both choose mode 5.
    const std::uint8_t modes[] = {0, 1, 5, 6, 7, 8, 5};
    for (std::int16_t item = 1; item <= 7; ++item) {
        SCOPED_TRACE(item);
        Commands(*module).HandleColorModePopup(item);
        EXPECT_EQ(module->GetFacturesPrefs().colorMode, modes[item - 1]);
        // The way back is checked for the first six items: mode 5 is shown as item 3, so item 7
        // would not find itself again.
        if (item <= 6) {
            EXPECT_EQ(QLRUserFacturesCommands::ColorModeItem(modes[item - 1]), item);
        }
    }
    EXPECT_EQ(QLRUserFacturesCommands::ColorModeItem(3), 1) << "a mode the pop-up lacks shows its first item";
}

TEST_F(FacturesCommandsTest, PrintingAQuoteOfAnInvoiceWithoutOneDoesNothingAndAMissingFileIsToldOnce) {
    AddDozen();
    auto module = OpenList();
    // Two invoices are selected, so a message given per document would appear twice.
    Select(*module, {positions[7], positions[8]});
    ASSERT_TRUE(module->ProcessCommand(6110));
    // An invoice without a quote is passed over silently; it does not count as a file that could
    // not be opened.
    EXPECT_TRUE(prompts.Shown().empty());
    prompts.ExpectAlert("Au moins un document n'a pu etre ouvert ou imprim\xC3\xA9 !", 1);
    ASSERT_TRUE(module->ProcessCommand(6105));
    // Nothing had been shown before, so this one alert stands for both missing files.
    EXPECT_EQ(prompts.Shown().size(), 1u);
}

// The hooks note a word when they are called, which shows that each command reached its own hook
// and in what order.
TEST_F(FacturesCommandsTest, RemindersEmailAndShopOrdersGoThroughTheirHooks) {
    AddDozen();
    auto module = OpenList();
    Select(*module, {positions[7]});
    ASSERT_TRUE(module->ProcessCommand(cmd::kReminders));
    ASSERT_TRUE(module->ProcessCommand(cmd::kSendByEmail));
    ASSERT_TRUE(module->ProcessCommand(cmd::kShopOrders));
    EXPECT_EQ(heard, (std::vector<std::string>{"relances", "email", "boutique"}));
    QLRUserSiteMarchandPrefs prefs;
    // Read from the group itself, so the index moved by the shop's hook must have been stored
    // there.
    group.GetSiteMarchandPrefs(prefs);
    EXPECT_EQ(prefs.quobiIndex, 77u) << "the moved start index is written back";

    // Empty hooks take the place of the recording ones. The command is still handled, and the
    // count stays at three.
    SetFacturesCommandHooks({});
    EXPECT_TRUE(module->ProcessCommand(cmd::kReminders)) << "without hooks nothing happens";
    EXPECT_EQ(heard.size(), 3u);
}

}  // namespace

namespace {

namespace fs = std::filesystem;
using testing_pstring::Bytes;

// Read in binary so that the carriage returns ending the rows reach the comparison unchanged. A
// file that cannot be opened gives an empty text.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The listed documents with every field go to "Factures.txt" in the shared folder, replacing the
// former export; without the folder the user is told and nothing is written. Never undoable.
TEST_F(FacturesCommandsTest, TheSharedFolderExportWritesEveryFieldOfTheListedDocuments) {
    AddForty();
    auto module = OpenList();
    testing_environment::ScopedEnvironment environment;
    fs::create_directory(temp.Path() / "home");
    // The export looks for its folder under HOME, so pointing it at the temporary folder keeps the
    // test out of the user's own files.
    environment.Set("HOME", (temp.Path() / "home").string());
    const fs::path exported = temp.Path() / "home/DropBox/Factures.txt";

    // "home" exists without "DropBox" in it, so the first export must fail with a message and
    // create nothing.
    prompts.ExpectAlert(std::nullopt, 1);
    Commands(*module).PostExportDropBoxAction();
    ASSERT_EQ(prompts.Shown().size(), 1u);
    EXPECT_EQ(prompts.Shown()[0].message, "Erreur : 12, Exporter vers DropBox");
    EXPECT_FALSE(fs::exists(exported));

    fs::create_directory(temp.Path() / "home/DropBox");
    // Old content that must vanish: if the export appended or left a remainder, the comparison
    // with the expected text would fail.
    std::ofstream(exported) << "ancien export plus long que le nouveau, qui ne doit rien en garder";
    ASSERT_TRUE(module->ProcessCommand(cmd::kShowDeliveryNotes));
    Commands(*module).PostExportDropBoxAction();
    // The same writer, run into memory, gives the text the file must hold. That alone would accept
    // a mistake made in both, so the row count and the first column are checked separately.
    CPHandleStream memory(true, true);
    CPTabCrStream text(memory, true);
    Commands(*module).WriteAllFields(text);
    const std::string expected(reinterpret_cast<const char*>(platform::HandleData(memory.GetHandle())),
                               memory.GetSize());
    EXPECT_EQ(FileText(exported), expected);
    // One row of names, six documents and 1 + 2 + 3 + 1 + 2 + 3 = 12 article lines make 19
    // carriage returns. The other documents are not listed and must not appear.
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '\r'), 1 + 6 + (1 + 2 + 3 + 1 + 2 + 3))
        << "the names, the six delivery notes and their lines";
    EXPECT_EQ(expected.substr(0, 5), "Date\t");
    EXPECT_FALSE(CanUndo(*module));
}

// Each selected document row, in row order, as the list's model object of the document.
TEST_F(FacturesCommandsTest, EachSelectedDocumentIsHandedOverWithItsPosition) {
    AddForty();
    auto module = OpenList();
    // Deliberately picked out of order, so that a handover in the order of selection would show.
    Select(*module, {forty[30], forty[2], forty[17]});
    std::vector<std::pair<std::uint32_t, std::uint32_t>> byRow;
    for (const std::uint32_t position : {forty[30], forty[2], forty[17]}) {
        std::uint32_t row = 0;
        ASSERT_TRUE(module->FindDocumentRow(position, row));
        byRow.emplace_back(row, position);
    }
    // Pairs sort by their first member, the row, which gives the order in which the documents must
    // arrive.
    std::sort(byRow.begin(), byRow.end());
    std::vector<std::string> expected;
    for (const auto& [row, position] : byRow)
        expected.push_back(Bytes(Read(position).header.libelle) + " " + std::to_string(position));

    std::vector<std::string> seen;
    Commands(*module).ForEachSelectedDocument([&](CPModelObject& document, std::uint32_t position) {
        Str255 name;
        std::int32_t id = 0;
        document.GetName(name);
        // The model object's identifier is the document's position in the group.
        EXPECT_TRUE(document.GetID(id));
        EXPECT_EQ(static_cast<std::uint32_t>(id), position);
        seen.push_back(Bytes(name) + " " + std::to_string(position));
    });
    EXPECT_EQ(seen, expected);

    // With nothing selected the callback must not run at all, so calling it is itself the failure.
    view.selected.clear();
    Commands(*module).ForEachSelectedDocument([&](CPModelObject&, std::uint32_t) { ADD_FAILURE() << "none selected"; });
}

// Notes the requests to open the preferences window instead of showing it. It registers itself for
// as long as it lives, so it must outlast the code that calls the services.
class RecordedPrefsWindow : public QLRWindowServices {
public:
    RecordedPrefsWindow() { SetWindowServices(this); }
    ~RecordedPrefsWindow() override { SetWindowServices(nullptr); }
    void OpenGroupPrefsDialog(QLRUserPreferences* group, std::int16_t page) override { opened.emplace_back(group, page); }
    // The group pointers are kept for comparison and not owned.
    std::vector<std::pair<QLRUserPreferences*, std::int16_t>> opened;
};

TEST_F(FacturesCommandsTest, TheGroupsPreferencesOpenOnTheGroup) {
    // Declared before the list, so it is destroyed after it and the services stay available as
    // long as the list exists.
    RecordedPrefsWindow windows;
    auto module = OpenList();
    Commands(*module).OpenGroupPreferences();
    ASSERT_EQ(windows.opened.size(), 1u);
    // Compares addresses: the window must be given this very group, not a copy of its preferences.
    // The page asked for is left unchecked.
    EXPECT_EQ(windows.opened[0].first, &group);
}

}  // namespace
