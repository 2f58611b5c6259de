/*
 * Exercises the pop-up and combo items of a dialog, both plain ones and ones that follow a
 * resource set, on a small definition made for the purpose. The fixture queues and builds the
 * dialog, fills a set with three records and counts beeps; a test then constructs an item on one
 * of the definition's numbers. User choices go through Choose, which scripts the pick, waits for
 * the item and hands it to the dialog. Results are read from the entries, the value, the dirty
 * flag and the edits the set recorded. Entry positions start at 1, while the value of an item on a
 * set is a record id, 0 for none.
 */
#include "framework/dialogs/CPDialogPopUpItem.h"

#include "framework/dialogs/CPDialogComboItem.h"
#include "framework/storage/sets/CPResourceIndex.h"
#include "framework/storage/store/CocoaResourceStorage.h"
#include "tests/framework/dialogs/DialogTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ResourceSetDoubles.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/TraceCapture.h"
#include "tests/testing/ViewTesting.h"

#include "platform/system/SystemInfo.h"
#include "platform/text/StringBridge.h"
#include "platform/views/PlatformView.h"

#include <gtest/gtest.h>

#include <QStyle>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace dialog_testing;
using testing_prompts::ScriptedPrompts;
using testing_pstring::P;

namespace {

// These numbers must match the pop-up and combo rows of PopUpAndComboItems, since an item is
// attached by its number.
constexpr std::int16_t kPopUp = 3;
constexpr std::int16_t kCombo = 5;
constexpr std::int16_t kExportFormats = 12;  // "Text / Tabulation", "CSV"
constexpr std::int16_t kNoneMenu = 13;       // "Non définie"
constexpr std::int16_t kMonths = 14;

// Items 3 and 4 are pop-ups, 5 and 6 combos, so that a test can use two of a kind at once. The
// text fields 7 and 8 are there for the focus to land on when Tab ends a chooser.
std::vector<DialogItemDefinition> PopUpAndComboItems() {
    return {{1, kItemTypeDefaultButton, 300, 200, 80, 20, "OK"},
            {2, kItemTypeCancelButton, 200, 200, 80, 20, "Annuler"},
            {3, kItemTypePopUpItem, 20, 20, 220, 20},
            {4, kItemTypePopUpItem, 20, 50, 220, 20},
            {5, kItemTypeComboItem, 20, 80, 220, 20},
            {6, kItemTypeComboItem, 20, 110, 220, 20},
            {7, kItemTypeEditText, 20, 140, 120, 16, "un"},
            {8, kItemTypeEditText, 20, 170, 120, 16, "deux"}};
}

// Converts from the platform's Pascal string to UTF-8, so expected titles can be written with
// their accents in this source.
std::string Utf8(ConstStringPtr text) { return platform::StringWithPString(text).toStdString(); }

// The entries as the user reads them, separators as "-".
template <typename Item>
std::vector<std::string> Entries(const Item& item) {
    std::vector<std::string> entries;
    for (std::int16_t entry = 1; entry <= item.CountItems(); ++entry) {
        Str255 title;
        item.GetItemText(entry, title);
        // An empty title is what a separator reads as, in a pop-up and in a combo alike.
        entries.push_back(title[0] == 0 ? "-" : Utf8(title));
    }
    return entries;
}

class SetItemTest : public ::testing::Test {
protected:
    SetItemTest() {
        // The dialog has to be announced before it is constructed on the next line. The definition
        // is a member and so is already registered when this body runs.
        prompts.ExpectDialog(kTestDialog);
        dialog = std::make_unique<CPDialog>(kTestDialog, nullptr, 1, 2);
        loyer = set.AddNamed("Loyer");
        alimentation = set.AddNamed("Alimentation");
        sante = set.AddNamed("Sant\x8E");
        // The sink captures this fixture and is held by the platform, so the destructor must
        // remove it before the counter goes away.
        platform::SetAlertSoundSink([this] { ++beeps; });
    }
    ~SetItemTest() override { platform::SetAlertSoundSink(nullptr); }

    // The user picks an entry (and answers the question it asks with that button): the panel's
    // pending value, then the dialog's handling.
    void Choose(std::int16_t index, std::int16_t entry, std::optional<int> answer = std::nullopt) {
        // Both the choice and the answer are queued before anything runs, because the question
        // appears inside HandleAction. That call returns false as the dialog goes on after a
        // choice.
        prompts.ChooseEntry(index, entry);
        if (answer) prompts.ExpectAlert(std::nullopt, *answer);
        EXPECT_EQ(dialog->WaitForAction(), index);
        EXPECT_FALSE(dialog->HandleAction(index));
    }
    // The alert queued in Choose carries no expected text, so tests compare the wording here. At
    // least one prompt must have been shown before the call.
    std::string LastQuestion() const { return prompts.Shown().back().message; }

    ScriptedPrompts prompts;
    TestDefinition definition{PopUpAndComboItems(), false};
    CocoaResourceStorage storage{false};
    testing_sets::EditableSet set{&storage};
    testing_sets::OrderSet order{&storage};
    // Declared after the prompts, the definition, the storage and the sets, so it is destroyed
    // before them. Items are locals of the tests and go before the dialog.
    std::unique_ptr<CPDialog> dialog;
    std::int16_t loyer = 0;
    std::int16_t alimentation = 0;
    std::int16_t sante = 0;
    int beeps = 0;
};

TEST_F(SetItemTest, APopUpListsItsCommandsTheDefinitionsEntriesThenTheRecords) {
    // The tests that turn on the sort entry create this index over the set and its order first.
    CPSortableResourceIndex index(&set, &order, 1001);
    // Among the flags after the chosen id, the first adds "Sans-nom...", the second "Modifier...",
    // the fourth "Trier..."; the last says that the menu's entry is the none entry. Commands come
    // first, then a separator.
    CPResourceSetPopUpItem popUp(dialog.get(), kPopUp, &set, kExportFormats, alimentation, true, false, false, true,
                                 false);
    EXPECT_EQ(Entries(popUp), (std::vector<std::string>{"Sans-nom...", "Trier...", "-", "Text / Tabulation", "CSV",
                                                         "Loyer", "Alimentation", "Santé"}));
    EXPECT_EQ(popUp.GetValue(), alimentation);
    Str255 selected;
    popUp.GetSelectedText(selected);
    EXPECT_EQ(Utf8(selected), "Alimentation");
    EXPECT_FALSE(popUp.IsDirty());
    // Clearing takes away the commands and the records but keeps the entries that came from the
    // definition's menu.
    popUp.ClearItems();
    EXPECT_EQ(Entries(popUp), (std::vector<std::string>{"Text / Tabulation", "CSV"}));
}

// The panel's pop-up wears the desktop's pop-up face: a closed combo box showing the chosen
// entry, the arrow at its right.
TEST_F(SetItemTest, ThePanelsPopUpIsDrawnAsTheDesktopsPopUp) {
    CPResourceSetPopUpItem popUp(dialog.get(), kPopUp, &set, kExportFormats, alimentation, false, false, false, false,
                                 false);
    testing_views::StyleRecorder style;
    const auto drawn = style.DrawnBy(dialog->GetItemView(kPopUp)->GetWidget());
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const testing_views::StyleRecorder::Drawn& d) {
        return d.complex && d.element == QStyle::CC_ComboBox && d.text == QStringLiteral("Alimentation") && d.arrow;
    }));
    // The check above would also pass if a push button were drawn as well as the combo box, so
    // that is excluded separately.
    EXPECT_TRUE(std::none_of(drawn.begin(), drawn.end(), [](const testing_views::StyleRecorder::Drawn& d) {
        return !d.complex && d.element == QStyle::CE_PushButton;
    }));
}

TEST_F(SetItemTest, APopUpOverAnEmptySetWithOnlyItsNoneEntry) {
    // Shares the storage with the filled set but has its own type, so the three records there do
    // not appear in it.
    testing_sets::EditableSet empty{&storage, FourCC("VIDE")};
    empty.typeName = "Vide";
    CPResourceSetPopUpItem popUp(dialog.get(), kPopUp, &empty, kNoneMenu, 0, false, false, false, false, true);
    EXPECT_EQ(Entries(popUp), (std::vector<std::string>{"Non définie"}));
    EXPECT_EQ(popUp.GetValue(), 0);
    // With no commands there is no separator either, and the none entry is entry 1. Choosing it
    // gives the id 0, not its position.
    Choose(kPopUp, 1);
    EXPECT_EQ(popUp.GetValue(), 0);
}

TEST_F(SetItemTest, AnUnknownIdSelectsTheNoneEntryOrTheFirst) {
    // Entries: "Sans-nom...", a separator, then "Non définie" (the none entry) or the export formats.
    for (const bool none : {true, false}) {
        CPResourceSetPopUpItem popUp(dialog.get(), kPopUp, &set, none ? kNoneMenu : kExportFormats, sante, true,
                                     false, false, false, none);
        popUp.SetValue(999);
        // The qualified call goes past the override and gives the entry position. With a none
        // entry that is 3, after the command and the separator; without one the choice falls on
        // entry 1, the command itself. Neither is a record, so the id below is 0 in both cases.
        EXPECT_EQ(popUp.CPDialogPopUpItem::GetValue(), none ? 3 : 1) << none;
        EXPECT_EQ(popUp.GetValue(), 0);
    }
}

TEST_F(SetItemTest, SortingAnsweredCancelKeepsTheOrderAndTheChoice) {
    CPSortableResourceIndex index(&set, &order, 1001);
    CPResourceSetPopUpItem popUp(dialog.get(), kPopUp, &set, 0, sante, false, false, false, true, false);
    // Entry 1 is "Trier..." and button 2 declines the question, so order and choice must stay as
    // they were.
    Choose(kPopUp, 1, 2);
    EXPECT_EQ(Entries(popUp), (std::vector<std::string>{"Trier...", "-", "Loyer", "Alimentation", "Santé"}));
    EXPECT_EQ(popUp.GetValue(), sante);
    EXPECT_EQ(LastQuestion(), "Attention, le tri précédent sera perdu, continuer ?");
    // Button 1 accepts, and the records come back in alphabetical order with the same one chosen.
    Choose(kPopUp, 1, 1);
    EXPECT_EQ(Entries(popUp), (std::vector<std::string>{"Trier...", "-", "Alimentation", "Loyer", "Santé"}));
    EXPECT_EQ(popUp.GetValue(), sante);
}

TEST_F(SetItemTest, ANewRecordDeclinedOrFailingReselectsThePreviousEntry) {
    CPResourceSetPopUpItem popUp(dialog.get(), kPopUp, &set, 0, loyer, true, false, false, false, false);
    // The set's double refuses the edit, as a user cancelling the new record would. The previous
    // choice returns and neither the override nor the base item reports a change.
    set.accepts = false;
    Choose(kPopUp, 1);
    EXPECT_EQ(popUp.GetValue(), loyer);
    EXPECT_FALSE(popUp.IsDirty());
    EXPECT_FALSE(popUp.CPDialogItem::IsDirty());
    EXPECT_EQ(set.edited, (std::vector<std::string>{"Sans-nom"}));
    EXPECT_EQ(beeps, 0);

    // A failure differs from a refusal by its beep; the choice comes back in the same way.
    set.fails = true;
    Choose(kPopUp, 1);
    EXPECT_EQ(popUp.GetValue(), loyer);
    EXPECT_EQ(beeps, 1);

    set.fails = false;
    set.accepts = true;
    set.newName = "Essence";
    Choose(kPopUp, 1);
    // Four is the three initial records plus this one, so the declined and failed attempts left
    // nothing behind in the set.
    EXPECT_EQ(set.CountResources(), 4);
    Str255 selected;
    popUp.GetSelectedText(selected);
    EXPECT_EQ(Utf8(selected), "Essence");
    EXPECT_EQ(Entries(popUp).back(), "Essence");
}

TEST_F(SetItemTest, ARecordRenamedElsewhereShowsItsNewNameAndOtherEntriesMarkTheChoice) {
    CPResourceSetPopUpItem popUp(dialog.get(), kPopUp, &set, 0, alimentation, false, true, false, false, false);
    CPPString renamed = P("Courses");
    // The name is changed in the set alone. The pop-up has to pick it up, for its entry and for
    // the selected text.
    set.SetName(alimentation, renamed);
    EXPECT_EQ(Entries(popUp), (std::vector<std::string>{"Modifier...", "-", "Loyer", "Courses", "Santé"}));
    Str255 selected;
    popUp.GetSelectedText(selected);
    EXPECT_EQ(Utf8(selected), "Courses");

    // Entry 5 is "Santé": the modify command, a separator, then "Loyer" and "Courses" come before
    // it.
    Choose(kPopUp, 5);
    EXPECT_EQ(popUp.GetValue(), sante);
    EXPECT_TRUE(popUp.IsDirty());
    // The modify entry names the record chosen before the hit.
    EXPECT_EQ(Entries(popUp)[0], "Modifier Courses...");
}

TEST_F(SetItemTest, ModifyWithoutAChosenRecordBeeps) {
    CPResourceSetPopUpItem popUp(dialog.get(), kPopUp, &set, kNoneMenu, 0, false, true, false, false, true);
    ASSERT_EQ(Entries(popUp), (std::vector<std::string>{"Modifier...", "-", "Non définie", "Loyer", "Alimentation",
                                                        "Santé"}));
    // The none entry is chosen, so the modify command has no record to open: it beeps and no edit
    // is recorded.
    Choose(kPopUp, 1);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(set.edited.empty());
    EXPECT_EQ(popUp.GetValue(), 0);
    // Entry 4 is "Loyer". Modifying now opens that record, the beep count stays at 1, and the
    // value remains the record instead of moving to the command.
    Choose(kPopUp, 4);
    Choose(kPopUp, 1);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(set.edited, (std::vector<std::string>{"Loyer"}));
    EXPECT_EQ(popUp.GetValue(), loyer);
}

TEST_F(SetItemTest, APlainPopUpWithoutMenuHoldsOnlyWhatCodeAppends) {
    CPDialogPopUpItem popUp(dialog.get(), kPopUp, 0, 0);
    EXPECT_EQ(popUp.CountItems(), 0);
    popUp.AppendItem(P("Un"));
    // A null title appends a separator.
    popUp.AppendItem(nullptr);
    // Inserting at 1 puts the entry before "Un". Position 9 in the next two calls does not exist,
    // and both leave the entries alone.
    popUp.InsertItem(1, P("Z\x8Ero"));
    popUp.SetItemText(9, P("rien"));
    popUp.RemoveItem(9);
    EXPECT_EQ(Entries(popUp), (std::vector<std::string>{"Zéro", "Un", "-"}));
    popUp.SetValue(2);
    EXPECT_EQ(popUp.GetValue(), 2);
    popUp.ClearItems();
    EXPECT_EQ(popUp.CountItems(), 0);

    // Unlike the pop-up above, this one has a menu, so clearing removes the appended "XML" and
    // leaves the two entries of the definition.
    CPDialogPopUpItem formats(dialog.get(), 4, kExportFormats, 2);
    EXPECT_EQ(formats.GetValue(), 2);
    formats.AppendItem(P("XML"));
    formats.ClearItems();
    EXPECT_EQ(Entries(formats), (std::vector<std::string>{"Text / Tabulation", "CSV"}));
}

TEST_F(SetItemTest, ASizesPopUpReadsTheChosenSize) {
    CPDialogSizesPopUpItem sizes(dialog.get(), 4, 251, 12);
    EXPECT_EQ(sizes.CountItems(), 8);
    EXPECT_EQ(sizes.SetSize(12), 0);
    // SetValue takes an entry position and GetSize reads the size at that entry: 5 gives 12 and 7
    // gives 18.
    sizes.SetValue(5);
    EXPECT_EQ(sizes.GetSize(), 12);
    sizes.SetValue(7);
    EXPECT_EQ(sizes.GetSize(), 18);
}

TEST_F(SetItemTest, ComboArrowsStopAtTheEndsAndBackspaceGoesToTheDefault) {
    CPDialogComboItem months(dialog.get(), kCombo, 0, kMonths, 12, nullptr);
    struct Case {
        std::int16_t from;
        unsigned char key;
        std::int16_t to;
    };
    // Key 31 moves down, 30 up and 8 is backspace. The first two cases start at an end and stay
    // there; backspace from 5 goes to entry 1. None of these moves sets the dirty flag.
    for (const Case c : {Case{12, 31, 12}, Case{1, 30, 1}, Case{5, 31, 6}, Case{5, 30, 4}, Case{5, 8, 1}}) {
        months.SetValue(c.from);
        EXPECT_FALSE(months.KeyPressed(0, c.key));
        EXPECT_EQ(months.GetValue(), c.to) << c.from << " key " << int{c.key};
        EXPECT_FALSE(months.IsDirty());
    }
    CPResourceSetComboItem records(dialog.get(), 6, 0, kNoneMenu, &set, alimentation, false, false, false, false,
                                   nullptr);
    EXPECT_EQ(records.GetValue(), alimentation);
    // With a none entry, backspace goes there and the value becomes 0. It is entry 1 as no command
    // is turned on.
    records.KeyPressed(0, 8);
    EXPECT_EQ(records.GetValue(), 0);
    EXPECT_EQ(records.GetEntries().nonePosition, 1);
}

TEST_F(SetItemTest, AMonthsComboTakesTheDigitsTwoToNine) {
    CPMonthsComboItem months(dialog.get(), kCombo, 0, kMonths, 3, nullptr);
    months.KeyPressed(0, '7');
    EXPECT_EQ(months.GetValue(), 7);
    // '1' lies outside the digits this combo takes and must leave entry 7 chosen.
    months.KeyPressed(0, '1');
    EXPECT_EQ(months.GetValue(), 7);
}

TEST_F(SetItemTest, RenamingAComboEntryKeepsItsChoiceQuietly) {
    CPDialogComboItem months(dialog.get(), kCombo, 0, kMonths, 3, nullptr);
    // Renames the very entry that is chosen, the case in which replacing the text could disturb
    // the choice or mark the item as changed.
    months.SetItemText(3, P("MARS"));
    EXPECT_EQ(months.GetValue(), 3);
    EXPECT_FALSE(months.IsDirty());
    Str255 title;
    months.GetItemText(3, title);
    EXPECT_EQ(Utf8(title), "MARS");
    // The platform item counts from 0, so entry 3 is 2 there.
    EXPECT_EQ(dialog->GetPlatformItem(kCombo)->GetValue(), 2);
}

TEST_F(SetItemTest, AChooserOpenedByAKeyAndEndedWithTabChoosesTheRecordAndMovesTheFocus) {
    // This value means that no position is stored yet. Any other value after the chooser has run
    // shows that it wrote its own back.
    std::uint32_t position = 0xFFFFFFFFu;
    CPResourceSetComboItem records(dialog.get(), kCombo, 0, 0, &set, 0, false, false, false, false, &position);
    struct Case {
        std::uint16_t modifiers;
        std::int16_t focus;
    };
    // Starting at combo 5, Tab goes forward to field 7. With modifier 0x200 it goes backward and
    // wraps round to the last field, 8.
    for (const Case c : {Case{0, 7}, Case{0x200, 8}}) {
        // The typed "a" selects "Alimentation" in the chooser, Tab ends it.
        prompts.ExpectDialog(907).PressKey(3, 9, c.modifiers);
        EXPECT_FALSE(records.KeyPressed(0, 'a'));
        EXPECT_EQ(records.GetValue(), alimentation);
        EXPECT_EQ(dialog->GetStopItem(), c.focus);
        // Puts the value back to no record, so the second pass has to choose again and cannot pass
        // on the first one's result.
        records.SetValue(0);
    }
    EXPECT_NE(position, 0xFFFFFFFFu) << "the chooser's window position is kept";

    // The 's' would lead to "Santé", but Escape ends the chooser, so the record set just before
    // has to remain.
    prompts.ExpectDialog(907).PressEscape();
    records.SetValue(loyer);
    EXPECT_FALSE(records.KeyPressed(0, 's'));
    EXPECT_EQ(records.GetValue(), loyer) << "a cancelled chooser changes nothing";
}

TEST_F(SetItemTest, TheCombosFourTracesCarryTheirNumbers) {
    // Capturing starts before the combo is built, as the first expected line comes from its
    // constructor.
    testing_trace::TraceCapture captured;
    {
        CPDialogComboItem months(dialog.get(), kCombo, 0, kMonths, 3, nullptr);
        prompts.ChooseEntry(kCombo, 5);
        EXPECT_EQ(dialog->WaitForAction(), kCombo);
        EXPECT_FALSE(dialog->HandleAction(kCombo));
        EXPECT_TRUE(months.IsDirty());
        // Called for its trace: the number printed there is the chosen entry, 5, not the flag
        // passed.
        months.SetDirty(false);
    }
    const std::string traces = captured.Text();
    for (const char* line : {"CPDialogComboItem::CPDialogComboItem() : 0\n", "CPDialogComboItem::SetValue() : 3\n",
                             "CPDialogComboItem::HandleMouseDown() : 5\n", "CPDialogComboItem::SetDirty() : 5\n"})
        EXPECT_NE(traces.find(line), std::string::npos) << line;
}

TEST_F(SetItemTest, AResourceSetComboFollowsTheSetAndItsCommands) {
    CPSortableResourceIndex index(&set, &order, 1001);
    CPResourceSetComboItem records(dialog.get(), kCombo, 0, kNoneMenu, &set, loyer, true, false, false, true, nullptr);
    // The separator of a combo box is an empty entry.
    EXPECT_EQ(Entries(records), (std::vector<std::string>{"Sans-nom...", "Trier...", "-", "Non définie", "Loyer",
                                                          "Alimentation", "Santé"}));
    // Two commands and a separator come before the none entry. The value entries run from there to
    // the last record, 4 to 7, which keeps the commands and the separator out.
    EXPECT_EQ(records.GetEntries().nonePosition, 4);
    EXPECT_EQ(records.GetFirstValueEntry(), 4);
    EXPECT_EQ(records.GetLastValueEntry(), 7);
    Choose(kCombo, 2, 1);
    EXPECT_EQ(LastQuestion(), "Vous ne pourrez pas revenir au tri précédent, continuer ?");
    EXPECT_EQ(Entries(records), (std::vector<std::string>{"Sans-nom...", "Trier...", "-", "Non définie",
                                                          "Alimentation", "Loyer", "Santé"}));
    // "Loyer" moved from entry 5 to entry 6, yet the value is unchanged because it is the record's
    // id.
    EXPECT_EQ(records.GetValue(), loyer);
    set.fails = true;
    Choose(kCombo, 1);
    EXPECT_EQ(records.GetValue(), loyer);
    EXPECT_FALSE(records.IsDirty());
    EXPECT_EQ(beeps, 1);
}

}  // namespace
