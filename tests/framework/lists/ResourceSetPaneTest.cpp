/*
 * Tests a preferences pane that shows the records of one resource set, with the records of a child
 * set as rows beneath their parents. A fixture builds the sets, the dialog and the pane, and the
 * tests then either call the pane and its list directly or run the whole dialog. Prompts, alerts,
 * file choosers and print panels are scripted before the call that shows them, so the order of the
 * script is the order in which the pane must ask. Results are read back from the sets, the list
 * rows, the written files or the recorded drawing calls. Printing is checked in numbers by drawing
 * each page on a recording context of a size the test picks.
 */
#include "framework/lists/CPResourceSetPane.h"

#include "framework/dialogs/CPDialogGroupItem.h"
#include "framework/foundation/core/CPException.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/storage/describe/CPDataStructure.h"
#include "framework/storage/sets/CPResourceIndex.h"
#include "framework/storage/store/CocoaResourceStorage.h"
#include "platform/system/SystemInfo.h"
#include "platform/views/DialogPort.h"
#include "platform/views/PlatformWindow.h"
#include "tests/framework/dialogs/DialogTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ResourceSetDoubles.h"
#include "tests/testing/ScriptedPrintPanels.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/StreamTesting.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using dialog_testing::kTestDialog;
using testing_prompts::PromptKind;
using testing_prompts::ScriptedPrompts;
using testing_prompts::ShownPrompt;
using testing_pstring::Bytes;
using testing_pstring::P;
using testing_views::RecordedCall;
using testing_views::RecordingContext;

// The preferences dialog's own items, then the pane's ten (base 7).
constexpr std::int16_t kBase = 7;
constexpr std::int16_t kList = kBase + 1;
constexpr std::int16_t kNew = kBase + 2;
constexpr std::int16_t kModify = kBase + 3;
constexpr std::int16_t kDuplicate = kBase + 4;
constexpr std::int16_t kDelete = kBase + 5;
// Offset 6 is skipped because item 13 is the thin user item that separates the two groups of
// buttons.
constexpr std::int16_t kImport = kBase + 7;
constexpr std::int16_t kExport = kBase + 8;
constexpr std::int16_t kPrint = kBase + 9;
constexpr std::int16_t kSort = kBase + 10;

constexpr int kImportDialog = 961;
constexpr int kExportDialog = 960;
constexpr int kPrintDialog = 962;
// These two are item numbers inside the export dialog: the list of columns to be written, where a
// double click on a row drops it, and the pop-up that picks the file format.
constexpr std::int16_t kUsedList = 10;
constexpr std::int16_t kFormatPopUp = 14;

const std::string kNbsp = "\xC2\xA0";
// The literal is cut after \xA9 because a hex escape takes in as many hex digits as follow, so the
// "e" of "es" would otherwise become part of the escape.
const std::string kDeleteQuestion = "Souhaitez-vous effacer la ou les lignes s\xC3\xA9lectionn\xC3\xA9" "es ?";

// Laid out within the test definition's 400 by 300 points, once scaled.
std::vector<DialogItemDefinition> PaneDialogItems() {
    // The numbers here must agree with kBase and its offsets: items 1 to 7 belong to the dialog,
    // and the pane's list is item 8, which is kBase + 1.
    return {{1, kItemTypeDefaultButton, 290, 225, 70, 20, "OK"},
            {2, kItemTypeCancelButton, 210, 225, 70, 20, "Annuler"},
            {3, kItemTypeButton, 105, 225, 80, 20, "Importer"},
            {4, kItemTypeButton, 5, 225, 80, 20, "Appliquer"},
            {5, kItemTypeStaticText, 105, 5, 250, 14, ""},
            {6, kItemTypeList, 5, 5, 90, 210},
            {7, kItemTypeUserItem, 105, 22, 255, 1},
            {8, kItemTypeList, 105, 28, 160, 187},
            {9, kItemTypeButton, 272, 28, 88, 18, "Nouveau"},
            {10, kItemTypeButton, 272, 50, 88, 18, "Modifier"},
            {11, kItemTypeButton, 272, 72, 88, 18, "Dupliquer"},
            {12, kItemTypeButton, 272, 94, 88, 18, "Supprimer"},
            {13, kItemTypeUserItem, 272, 117, 88, 1},
            {14, kItemTypeButton, 272, 123, 88, 18, "Importer"},
            {15, kItemTypeButton, 272, 145, 88, 18, "Exporter"},
            {16, kItemTypeButton, 272, 167, 88, 18, "Imprimer"},
            {17, kItemTypeButton, 272, 189, 88, 18, "Trier"}};
}

class TestPrefsDialog : public CPPrefsDialog {
public:
    TestPrefsDialog() : CPPrefsDialog(kTestDialog, nullptr, 0, false) {}
    // Answers true whatever the pane, without going through the base class.
    bool OpenPane(CPPrefsPane*) override { return true; }
};

// Families of categories: "Verrou" may not be removed and shows in red; removals past
// `removalsAllowed` (when not negative) fail.
class FamilySet : public testing_sets::EditableSet {
public:
    // The names "Familles" and "Verrou" come back in what the tests expect: the first in the
    // import message, the second as the record drawn in red.
    explicit FamilySet(CPResourceStorage* storage) : EditableSet(storage, FourCC("FCAT")) {
        typeName = "Familles";
        redName = "Verrou";
    }
    // The test is on the current name rather than on an id, so a record renamed away from "Verrou"
    // becomes removable.
    bool CanRemoveRecord(std::int16_t id) override {
        Str255 name;
        return Bytes(GetName(id, name)) != "Verrou";
    }
    bool CanModify() override { return modifiable; }
    // The throw comes before the base call, so the record whose removal fails stays in the set.
    // With removalsAllowed at 1, the first removal passes and brings it to 0, and the second
    // throws; from the default of -1 the count goes down to -2, -3 and so on without meeting 0.
    void RemoveResource(std::int16_t id, std::int32_t position) override {
        if (removalsAllowed == 0)
            throw std::runtime_error("panne");
        --removalsAllowed;
        EditableSet::RemoveResource(id, position);
    }

    // Lets a test send the set's listeners a message with no change in the set behind it, which is
    // how a bad message can be tried.
    void Broadcast(std::int32_t number, void* parameter = nullptr) { SendMessage(number, parameter); }

    bool modifiable = true;
    int removalsAllowed = -1;
};

// The offsets 0 and 2 must match the two shorts that AddRecord stores: the code in the first two
// bytes, the quantity in the next two.
constexpr CPFieldEntry kFamilyFields[] = {
    CP_NAME_FIELD(),
    {FourCC("code"), cp_field_type::kShort, 0, 2, 2},
    {FourCC("qty "), cp_field_type::kShort, 2, 2, 2},
};

// The family's name, code and quantity; a record whose id is `failing` cannot be read.
class FamilyStructure : public CPResourceStructure {
public:
    explicit FamilyStructure(CPResourceSet* set) : CPResourceStructure(set, CPFieldTable{kFamilyFields, 0}) {}

    // Fields count from 1, the name being the first. The length byte is cleared first, so a number
    // outside 1 to 3 gives an empty Pascal string instead of whatever the buffer held. The \x8E is
    // "é" in Mac Roman.
    void GetFieldName(std::int16_t n, StringPtr name) override {
        static const char* const names[] = {"Nom", "Code", "Quantit\x8E"};
        name[0] = 0;
        if (n >= 1 && n <= 3)
            P(names[n - 1]).CopyTo(name);
    }
    // The record handed in begins with its id as a short, which is what `failing` is compared
    // with; 0 means that no record fails. The check precedes the base call, so a failing record
    // gives no text for any field.
    void GetFieldText(const void* record, std::int16_t n, StringPtr text, bool raw) override {
        if (failing != 0 && *static_cast<const std::int16_t*>(record) == failing)
            failure();
        CPResourceStructure::GetFieldText(record, n, text, raw);
    }

    std::int16_t failing = 0;
    // Replaceable, so that a test can choose the kind of exception thrown and check the alert that
    // results.
    std::function<void()> failure = [] { throw std::runtime_error("illisible"); };
};

// The pane whose printing is drawn on recording contexts over a page of its own size, in colour
// when asked.
class TestPane : public CPResourceSetPane {
public:
    using CPResourceSetPane::CPResourceSetPane;

    // Pages must be counted on the same rectangle they are later drawn on, or the breaks would not
    // match; while recording, both steps therefore use printRect and ignore the real paper. The
    // last page number is kept in `counted` for the tests to compare.
    void GetPrintPageRange(const Rect& pageRect, std::uint16_t& first, std::uint16_t& last, bool& flag) override {
        CPResourceSetPane::GetPrintPageRange(recording ? printRect : pageRect, first, last, flag);
        counted = last;
    }
    void DrawPrintPage(CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override {
        if (!recording)
            return CPResourceSetPane::DrawPrintPage(page, env, pageRect);
        // The replacement page keeps the real page number, so that the footer is right, but takes
        // its colour flag from the test rather than from the printer.
        CPPrintPage own(page->GetPageNumber(), colour);
        // Each call adds a context, so `pages` is in drawing order, and printing twice appends to
        // it; a test that prints in a loop clears it first.
        pages.push_back(std::make_unique<RecordingContext>());
        CPQuartzPrintGraphicEnv recorder(pages.back().get(), printRect);
        CPResourceSetPane::DrawPrintPage(&own, &recorder, printRect);
    }

    // When false, pages are counted and drawn by the base class on the real page, and `pages`
    // stays empty.
    bool recording = true;
    // The order is top, left, bottom, right: a page 300 high and 400 wide. Tests change the bottom
    // to make records fit or not.
    Rect printRect{0, 0, 300, 400};
    bool colour = false;
    std::uint16_t counted = 0;
    std::vector<std::unique_ptr<RecordingContext>> pages;
};

// A list that counts its fill brackets and redraws.
class CountingList : public CPResourceSetPaneList {
public:
    using CPResourceSetPaneList::CPResourceSetPaneList;
    // Neither bracket reaches the base class. One counts up and the other down, so `fills` is 0
    // again once every BeginFill has had its EndFill, also when an exception came in between.
    void BeginFill() override { ++fills; }
    void EndFill() override { --fills; }
    void Refresh() override {
        ++refreshes;
        CPResourceSetPaneList::Refresh();
    }
    int fills = 0;
    int refreshes = 0;
};

// The returned id is what tests use to name the record later, since its row changes as other
// records are added, moved or deleted.
std::int16_t AddRecord(testing_sets::EditableSet& set, const std::string& name, std::int16_t code,
                       std::int16_t quantity) {
    const std::int16_t id = set.GetUniqueID();
    const std::int16_t data[2] = {code, quantity};
    CPPString text = P(name);
    // Going through the base reference makes name lookup find CPResourceSet's Add, which takes the
    // id, the name and the raw bytes. The 4 is the size of the two shorts in `data`.
    static_cast<CPResourceSet&>(set).Add(id, text, data, 4);
    return id;
}

// The selected rows, in order.
std::vector<std::int32_t> Selection(const CPDialogListItem& list) {
    std::vector<std::int32_t> rows;
    // GetSelectedRow fills in the first selected row, and GetNextSelectedRow takes that row and
    // replaces it with the next one, until either returns false. With nothing selected the result
    // is empty.
    std::int32_t row = -1;
    for (bool more = list.GetSelectedRow(row); more; more = list.GetNextSelectedRow(row))
        rows.push_back(row);
    return rows;
}

// Rows: 0 Alimentation, 1 Courses, 2 Cantine, 3 Verrou, 4 Loyer, 5 Charges.
class ResourceSetPaneTest : public ::testing::Test {
protected:
    // The ids are kept because the rows mix two sets: categories are placed beneath a family with
    // MoveSubItem, so Courses is row 1 although it is no record of `families`. Verrou gets no
    // child, which gives the tests a parent that stands alone.
    ResourceSetPaneTest() {
        platform::SetAlertSoundSink([this] { ++beeps; });
        alimentation = AddRecord(families, "Alimentation", 1, 10);
        verrou = AddRecord(families, "Verrou", 2, 20);
        loyer = AddRecord(families, "Loyer", 3, 30);
        courses = categories.AddNamed("Courses");
        cantine = categories.AddNamed("Cantine");
        charges = categories.AddNamed("Charges");
        // The child set is attached before any category is placed under a family.
        families.SetSubItemSet(&categories);
        families.MoveSubItem(courses, alimentation);
        families.MoveSubItem(cantine, alimentation);
        families.MoveSubItem(charges, loyer);
    }
    // The sink captures `this`, so it must be taken away before the fixture and its counter are
    // gone.
    ~ResourceSetPaneTest() override { platform::SetAlertSoundSink(nullptr); }

    // The pane's items as its run makes them, for the tests that call the pane directly.
    std::unique_ptr<CountingList> MakeList() {
        // Raises the count to 17, the dialog's 7 items and the pane's 10, so that kList is a valid
        // item even though the dialog is not running.
        dialog->SetItemCount(kBase + 10);
        return std::make_unique<CountingList>(dialog.get(), kList, &pane, &families);
    }
    static void Select(CPDialogListItem& list, const std::vector<std::int32_t>& rows) {
        // Clearing first makes the selection exactly `rows`; an empty vector leaves nothing
        // selected.
        list.ClearSelection();
        for (const std::int32_t row : rows)
            list.SetRowSelected(row, true);
    }
    // Positions in a set run from 1 to its count, unlike list rows, which start at 0. Children are
    // left out: for `families` as built this gives Alimentation, Verrou and Loyer.
    std::vector<std::string> Names(CPResourceSet& set) {
        std::vector<std::string> names;
        for (std::int32_t position = 1; position <= set.CountResources(); ++position) {
            Str255 name;
            names.push_back(Bytes(set.GetName(set.GetIDAt(position, false), name)));
        }
        return names;
    }
    // Shows the pane once, handing it the request, with the actions scripted before.
    void RunDialog(const CPResourceSetPaneRequest* request = nullptr) {
        // The request is set even when it is null, so a run without one does not work on the
        // request of an earlier run.
        pane.SetRequest(request);
        std::int16_t number = 1;
        dialog->Run(number, request != nullptr);
    }
    // Usable while the dialog runs, from inside a Look step. After the run the item count is back
    // to kBase, and the pane's list is no longer among the items.
    CPDialogListItem& RunningList() { return *static_cast<CPDialogListItem*>(dialog->GetItemObject(kList)); }

    // Members are built in this order and destroyed in reverse, and the order matters: the
    // dialog's initialiser uses `prompts`, the sets need `storage`, and the pane holds on to the
    // dialog, the structure and the set.
    ScriptedPrompts prompts;
    dialog_testing::TestDefinition definition{PaneDialogItems(), false, 7};
    CocoaResourceStorage storage{false};
    testing_sets::OrderSet order{&storage};
    FamilySet families{&storage};
    testing_sets::EditableSet categories{&storage, FourCC("CATE")};
    // This index gives the families their user order. A list over a set without one reports false
    // from GetUserFlag, and its rows cannot be dragged.
    CPHierarchicResourceIndex index{&families, &order, 1021};
    FamilyStructure structure{&families};
    // The dialog must be announced to the script before it is constructed, hence a lambda that
    // does both in turn.
    std::unique_ptr<TestPrefsDialog> dialog = [this] {
        prompts.ExpectDialog(kTestDialog);
        return std::make_unique<TestPrefsDialog>();
    }();
    // Building the pane is enough to enter it in the dialog's list, so it is the first pane there
    // before a test begins.
    TestPane pane{dialog.get(), &structure, 1, P("Familles"), 0, P("R\x8Eglages des familles"), &families};
    std::int16_t alimentation = 0, verrou = 0, loyer = 0, courses = 0, cantine = 0, charges = 0;
    int beeps = 0;
};

// The fixture's own pane comes first, so the two built here are the second and third. The long
// title shows the cut, 40 letters becoming 31 in the row.
TEST_F(ResourceSetPaneTest, APaneIsListedUnderItsTitleCutTo31AsSoonAsItIsBuilt) {
    const std::string title(40, 'x');
    TestPane longTitle(dialog.get(), nullptr, 2, P(title), 7, P("Aide"), &families);
    // 270/5 is "Fichier de ^1 à importer :", its number 5.
    TestPane fromLists(dialog.get(), nullptr, 270, 5, 0, 270, 17, &families);
    ASSERT_EQ(dialog->GetPanes().GetCount(), 3u);
    EXPECT_EQ(dialog_testing::Rows(*dialog->GetList()),
              (std::vector<std::string>{"Familles", std::string(31, 'x'), "Fichier de ^1 \x88 importer\xCA:"}));
    EXPECT_EQ(dialog->GetPane(2), &longTitle);
    EXPECT_EQ(longTitle.GetKind(), 951);
    EXPECT_EQ(longTitle.GetExtra(), 7);
    EXPECT_EQ(fromLists.GetNumber(), 5);
    Str255 text;
    fromLists.GetTitle(text);
    EXPECT_EQ(Bytes(text), "Fichier d'exportation ?");
}

// UpdateButtons is called directly with what the list would report: whether a row is selected, the
// first such row, and whether there are several. Its decisions are then read through GetButton,
// with no dialog running.
TEST_F(ResourceSetPaneTest, ButtonsFollowTheSelectionAndTheSet) {
    auto list = MakeList();
    using B = CPResourceSetPane;
    struct Case {
        const char* what;
        std::vector<std::int32_t> rows;
        bool withStructure;
        std::vector<bool> flags;  // new, modify, duplicate, delete, import, export, print, sort
    };
    // Modify takes a single row of either kind, duplicate a single parent, and delete, export and
    // print one or more parents. Import, export and print need a structure as well. Sort is off
    // throughout because this set has a tree.
    const Case cases[] = {
        {"nothing selected", {}, true, {true, false, false, false, true, false, false, false}},
        {"one parent", {0}, true, {true, true, true, true, true, true, true, false}},
        {"two parents", {0, 3}, true, {true, false, false, true, true, true, true, false}},
        {"one child", {1}, true, {true, true, false, false, true, false, false, false}},
        {"two children", {1, 2}, true, {true, false, false, false, true, false, false, false}},
        {"a child, then a parent", {2, 3}, true, {true, false, false, false, true, false, false, false}},
        {"one parent, no structure", {0}, false, {true, true, true, true, false, false, false, false}},
    };
    TestPane withoutStructure(dialog.get(), nullptr, 9, P("Essai"), 0, P(""), &families);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPResourceSetPane& subject = c.withStructure ? static_cast<CPResourceSetPane&>(pane) : withoutStructure;
        Select(*list, c.rows);
        std::int32_t row = -1;
        const bool has = list->GetSelectedRow(row);
        // The first selected row decides the kind. For rows 2 and 3 that is Cantine, a child, so
        // delete, export and print stay off although Verrou, a parent, is selected too.
        subject.UpdateButtons(*list, has, row, c.rows.size() > 1);
        std::vector<bool> flags;
        for (int b = B::kNew; b < B::kButtonCount; ++b)
            flags.push_back(subject.GetButton(static_cast<B::Button>(b)));
        EXPECT_EQ(flags, c.flags);
    }
    // A set without a tree sorts; one that may not be modified offers no modify.
    CocoaResourceStorage other{false};
    testing_sets::OrderSet otherOrder{&other};
    FamilySet sorted{&other};
    CPSortableResourceIndex userOrder(&sorted, &otherOrder, 1001);
    sorted.modifiable = false;
    AddRecord(sorted, "Loyer", 1, 1);
    TestPane plain(dialog.get(), &structure, 9, P("Essai"), 0, P(""), &sorted);
    // The list still shows `families`, whose row 0 is a parent, so the call stands for one
    // selected parent while the pane itself asks `sorted` what it allows.
    plain.UpdateButtons(*list, true, 0, false);
    EXPECT_TRUE(plain.GetButton(B::kSort));
    EXPECT_FALSE(plain.GetButton(B::kModify));
}

// Here the real buttons are looked at while the dialog runs, which shows that the flags of
// UpdateButtons reach the items and follow a new selection.
TEST_F(ResourceSetPaneTest, TheRunEnablesTheButtonsAndOpensAChildRowInTheChildSet) {
    const auto lookAtButtons = [](std::vector<bool> expected) {
        // The expected flags are captured by value because the script runs later, inside
        // RunDialog, when the parameter no longer exists.
        return [expected](platform::DialogPort& panel) {
            std::vector<bool> enabled;
            for (const std::int16_t item : {kNew, kModify, kDuplicate, kDelete, kImport, kExport, kPrint, kSort})
                enabled.push_back(panel.GetDialogItemAtIndex(item)->IsEnabled());
            EXPECT_EQ(enabled, expected);
        };
    };
    prompts.Look(lookAtButtons({true, false, false, false, true, false, false, false}))
        .SelectRow(kList, 2)
        .Look(lookAtButtons({true, true, false, false, true, false, false, false}))
        .Click(kModify)
        .PressEscape();
    RunDialog();
    // Row 2 is Cantine, a category, so its editor must open in `categories`. Opening the row's
    // record in `families` would edit a wrong record or none.
    EXPECT_EQ(categories.edited, std::vector<std::string>{"Cantine"});
    EXPECT_TRUE(families.edited.empty());
    // Modifying adds nothing, and once the dialog has closed, the pane's items are gone again.
    EXPECT_EQ(categories.CountResources(), 3);
    EXPECT_EQ(dialog->GetItemCount(), kBase);
}

// Kind 1 opens the record with the given id, kind 0 creates one from the request's name and bytes,
// and another kind does nothing. An id that no record has is passed over without an alert.
TEST_F(ResourceSetPaneTest, ARequestOpensOrCreatesARecordAtOnce) {
    struct Case {
        const char* what;
        std::uint8_t kind;
        std::int16_t id;
        bool accepts;
        std::vector<std::string> edited;
        std::vector<std::int32_t> selected;
        std::vector<std::string> names;
    };
    const std::vector<std::string> before{"Alimentation", "Verrou", "Loyer"};
    // The case that really creates a record stands last, because it leaves a fourth family behind
    // and the others expect `before`. The name "Loyer" is offered in the editor, but it is taken,
    // so the record is stored as "Loyer 1" and selected at row 6, after the six existing rows.
    const Case cases[] = {
        {"open an unknown id", 1, 999, true, {}, {}, before},
        {"open a record", 1, 0, true, {"Loyer"}, {4}, before},
        {"create, cancelled", 0, 0, false, {"Loyer"}, {}, before},
        {"another kind", 2, 0, true, {}, {}, before},
        {"create", 0, 0, true, {"Loyer"}, {6}, {"Alimentation", "Verrou", "Loyer", "Loyer 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        families.edited.clear();
        families.accepts = c.accepts;
        CPResourceSetPaneRequest request;
        request.kind = c.kind;
        // An id of 0 in a case stands for Loyer's, which the fixture got when it added the record.
        request.id = c.id != 0 ? c.id : loyer;
        P("Loyer").CopyTo(request.name);
        const std::int16_t data[2] = {9, 90};
        // The request only points to these bytes, so they must live until RunDialog has returned.
        request.data = data;
        std::vector<std::int32_t> selected;
        // The selection has to be read while the dialog is open, since the list does not outlast
        // the run. Escape then ends the dialog.
        prompts.Look([&](platform::DialogPort&) { selected = Selection(RunningList()); }).PressEscape();
        RunDialog(&request);
        EXPECT_EQ(families.edited, c.edited);
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(Names(families), c.names);
    }
    // The created record holds the request's bytes.
    std::int16_t data[2] = {};
    families.Get(families.GetIDByName(P("Loyer 1")), data, 4);
    EXPECT_EQ(data[0], 9);
    EXPECT_EQ(data[1], 90);
}

// The Escape scripted after the double click is what closes each run, so it would find no dialog
// if the double click had ended it. Row 3 is Verrou: it may not be removed, yet it may be opened.
TEST_F(ResourceSetPaneTest, ADoubleClickOpensTheRowOnlyWhenTheSetMayBeModifiedAndNeverEndsTheDialog) {
    for (const bool modifiable : {true, false}) {
        SCOPED_TRACE(modifiable);
        families.modifiable = modifiable;
        families.edited.clear();
        prompts.DoubleClickRow(kList, 3).PressEscape();
        RunDialog();
        EXPECT_EQ(families.edited, modifiable ? std::vector<std::string>{"Verrou"} : std::vector<std::string>{});
    }
}

// `edited` holds the name with which the editor opened, and newName is the name given there. New
// opens on "Famille" and stores "Transports"; the duplicate of row 0 opens on "Alimentation 1" and
// is given "Transports" too, which is taken by then and becomes "Transports 1".
TEST_F(ResourceSetPaneTest, NewDuplicateAndSortGoThroughTheSet) {
    families.defaultName = "Famille";
    families.newName = "Transports";
    prompts.Click(kNew).SelectRow(kList, 0).Click(kDuplicate).PressReturn();
    RunDialog();
    EXPECT_EQ(families.edited, (std::vector<std::string>{"Famille", "Alimentation 1"}));
    EXPECT_EQ(Names(families), (std::vector<std::string>{"Alimentation", "Verrou", "Loyer", "Transports",
                                                         "Transports 1"}));
    EXPECT_EQ(beeps, 0);
}

TEST_F(ResourceSetPaneTest, DeletingSkipsTheRecordTheSetKeepsAndTheListFollows) {
    auto list = MakeList();
    // The three parents are selected, with Verrou in the middle, so Loyer's removal shows that a
    // refusal does not stop the rest. The question is asked once for the whole selection, and the
    // refusal is reported by name.
    Select(*list, {0, 3, 4});
    prompts.ExpectAlert(kDeleteQuestion, 1).ExpectAlert("Impossible de supprimer Verrou" + kNbsp + "!");
    // Button 5 is delete, the same offset as in kDelete.
    EXPECT_FALSE(pane.HandleButton(5, *list, true, 0, true));
    EXPECT_EQ(Names(families), std::vector<std::string>{"Verrou"});
    EXPECT_EQ(list->CountRows(), families.CountItems(true));
    EXPECT_EQ(list->fills, 0);

    // Cancelled, nothing goes.
    Select(*list, {0});
    // Answering with button 2 declines the question, so even a removable record stays.
    prompts.ExpectAlert(kDeleteQuestion, 2);
    pane.HandleButton(5, *list, true, 0, false);
    EXPECT_EQ(families.CountResources(), 1);
}

TEST_F(ResourceSetPaneTest, AFailureDuringADeleteEndsItQuietlyAndClosesTheFill) {
    auto list = MakeList();
    // One removal is allowed: Alimentation goes, then Loyer's throws. What was deleted before the
    // failure stays deleted.
    families.removalsAllowed = 1;
    Select(*list, {0, 4});
    prompts.ExpectAlert(kDeleteQuestion, 1);
    const int refreshes = list->refreshes;
    pane.HandleButton(5, *list, true, 0, true);
    EXPECT_EQ(Names(families), (std::vector<std::string>{"Verrou", "Loyer"}));
    // The bracket must be closed on the failure path as well, and the list redrawn, or it would go
    // on showing the row already removed.
    EXPECT_EQ(list->fills, 0);
    EXPECT_GT(list->refreshes, refreshes);
    EXPECT_EQ(beeps, 0);
    // Outside the delete, a failing command beeps.
    families.fails = true;
    pane.HandleButton(2, *list, false, -1, false);
    EXPECT_EQ(beeps, 1);
}

TEST_F(ResourceSetPaneTest, AParentMovesWithItsChildrenAndADragMovesOneRow) {
    auto list = MakeList();
    const auto rows = [&] {
        std::vector<std::string> names;
        for (std::int32_t row = 0; row < 6; ++row) {
            Str255 text;
            list->GetRowText(row, text);
            names.push_back(Bytes(text));
        }
        return names;
    };
    Select(*list, {0});
    // The target 6 lies just past the last row. Alimentation is the one row selected, but its
    // children come along: rows 0 to 2 end up as rows 3 to 5 in the same order.
    list->MoveSelectedRows(6);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Verrou", "Loyer", "Charges", "Alimentation", "Courses", "Cantine"}));
    EXPECT_EQ(list->CountRows(), 6);

    // The platform list moves the one row dragged, through the dialog.
    platform::DialogClient& client = *dialog->GetController()->GetCPDialog();
    EXPECT_TRUE(client.GetUserFlag(kList));
    // A drag moves row 1, now Loyer, to the top by itself. Charges stays at row 2, in contrast to
    // the move above, where the children followed.
    client.MoveRow(kList, 1, 0);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Loyer", "Verrou", "Charges", "Alimentation", "Courses", "Cantine"}));

    // Without a user order, rows stay where they are.
    CocoaResourceStorage other{false};
    FamilySet unordered{&other};
    AddRecord(unordered, "Loyer", 1, 1);
    // The second list is put on item 13, the separator, so that it does not share a number with
    // the list already on kList. Its set has no index and therefore no user order.
    CPResourceSetPaneList fixed(dialog.get(), kBase + 6, &pane, &unordered);
    EXPECT_FALSE(fixed.GetUserFlag());
}

TEST_F(ResourceSetPaneTest, TheListRedrawsAfterTheSetsChangesAndSelectsANewRecord) {
    auto list = MakeList();
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // Each change is made on the set alone; the list must hear of it through the set's messages,
    // since nothing here calls the list.
    const Case cases[] = {
        {"a rename", [&] { families.SetName(verrou, P("Cadenas")); }},
        {"a sort", [&] { families.Broadcast(cp_rsrc_message::kSorted); }},
        {"a record written", [&] {
             const std::int16_t data[2] = {5, 5};
             static_cast<CPResourceSet&>(families).Set(loyer, data, 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each case, so that a redraw caused by an earlier change cannot count for
        // this one.
        const int before = list->refreshes;
        c.change();
        EXPECT_GT(list->refreshes, before);
    }
    Str255 text;
    list->GetRowText(3, text);
    EXPECT_EQ(Bytes(text), "Cadenas");

    // The new family comes after the six existing rows and is selected at row 6. The same place is
    // index 7 for the set, which counts from 1.
    const std::int16_t added = AddRecord(families, "Transports", 4, 40);
    EXPECT_EQ(list->CountRows(), 7);
    EXPECT_EQ(Selection(*list), std::vector<std::int32_t>{6});
    list->GetRowText(6, text);
    EXPECT_EQ(Bytes(text), "Transports");
    EXPECT_EQ(families.IndexOfItem(added, true), 7);

    // A message the list cannot follow beeps and leaves it as it was.
    std::int16_t unknown = 999;
    families.Broadcast(cp_rsrc_message::kAdded, &unknown);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(list->CountRows(), 7);
}

TEST_F(ResourceSetPaneTest, EveryRowIsARecordOrAChildAndADeletedParentTakesItsChildRows) {
    auto list = MakeList();
    const auto rows = [&] {
        std::vector<std::string> names;
        for (std::int32_t row = 0; row < list->CountRows(); ++row) {
            Str255 text;
            list->GetRowText(row, text);
            names.push_back(Bytes(text));
        }
        return names;
    };
    EXPECT_EQ(rows(), (std::vector<std::string>{"Alimentation", "Courses", "Cantine", "Verrou", "Loyer", "Charges"}));

    Select(*list, {0});
    // Deleting Alimentation takes rows 0 to 2 away, but Courses and Cantine remain as records of
    // `categories`, now found under parent 0 and shown in no row.
    prompts.ExpectAlert(kDeleteQuestion, 1);
    pane.HandleButton(5, *list, true, 0, false);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Verrou", "Loyer", "Charges"}));
    EXPECT_EQ(list->CountRows(), families.CountItems(true));
    EXPECT_EQ(families.CountSubItems(0), 2) << "Courses and Cantine are placed under no family";
    // Starts as true, so that the false checked below must have been written by RowRecord.
    bool child = true;
    EXPECT_EQ(list->RowRecord(0, child), verrou);
    EXPECT_FALSE(child);
}

TEST_F(ResourceSetPaneTest, RowsAreDrawnIndentedBoldAndInTheirColour) {
    auto list = MakeList();
    RecordingContext context;
    CPQuartzGraphicEnv env(&context, Rect{0, 0, 200, 280}, true);
    struct Case {
        std::int32_t row;
        bool highlighted;
        double left;
        std::uint16_t face;
        double red;
    };
    // Parents have their text 3 points from the left in bold, children 13 points in and plain,
    // which is an indent of 10. Red belongs to row 3, Verrou.
    const Case cases[] = {
        {0, false, 3, 1, 0}, {1, true, 13, 0, 0}, {3, false, 3, 1, 1}, {5, false, 13, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        context.Clear();
        list->DrawRow(env, c.row, Rect{20, 0, 36, 280}, c.highlighted);
        const auto texts = context.Named("ShowText");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].numbers[0], c.left);
        // Just the lowest bit of the face, the bold one, is compared; other style bits may be set.
        EXPECT_EQ(texts[0].face & 1u, c.face);
        ASSERT_FALSE(texts[0].color.empty());
        EXPECT_NEAR(texts[0].color[0], c.red, 0.001);
    }
    // The highlighted child row: its text's rectangle, then the strip at its left.
    context.Clear();
    list->DrawRow(env, 1, Rect{20, 0, 36, 280}, true);
    std::vector<double> lefts;
    for (const RecordedCall& call : context.Named("FillRect"))
        lefts.push_back(call.numbers[0]);
    // The last two fills are the ones that matter, and their order too: first the text's
    // rectangle, which starts at the indent of 10, then the strip from 0 up to it. Earlier fills
    // are left unchecked.
    ASSERT_GE(lefts.size(), 3u);
    EXPECT_EQ(lefts[lefts.size() - 2], 10);
    EXPECT_EQ(lefts.back(), 0);

    // The platform list shows the child's name like any other row.
    platform::DialogClient& client = *dialog->GetController()->GetCPDialog();
    Str255 text;
    // The platform asks for the plain name, without spaces or marks for the indent, since the
    // indent belongs to the drawing.
    client.GetRowText(kList, 1, text);
    EXPECT_EQ(Bytes(text), "Courses");
}

// ---- Import and export ----------------------------------------------------------------------

TEST_F(ResourceSetPaneTest, ImportReadsTheChosenTextFile) {
    testing_files::TempFolder folder;
    const std::string path = folder / "familles.txt";
    // Binary mode keeps the bytes as written: fields end with a tab, lines with a carriage return,
    // and \x8E is a Mac Roman "é". The first line repeats the field names and must not become a
    // record.
    std::ofstream(path, std::ios::binary) << "Nom\tCode\tQuantit\x8E\rTransports\t4\t40\rSant\x8E\t5\t50\r";
    prompts.ExpectOpenFile(path).ExpectDialog(kImportDialog).Click(1);
    pane.Import();
    EXPECT_EQ(Names(families),
              (std::vector<std::string>{"Alimentation", "Verrou", "Loyer", "Transports", "Sant\x8E"}));
    std::int16_t data[2] = {};
    families.Get(families.GetIDByName(P("Sant\x8E")), data, 4);
    EXPECT_EQ(data[0], 5);
    EXPECT_EQ(data[1], 50);
    const auto open = std::find_if(prompts.Shown().begin(), prompts.Shown().end(),
                                   [](const ShownPrompt& shown) { return shown.kind == PromptKind::OpenFile; });
    ASSERT_NE(open, prompts.Shown().end());
    EXPECT_TRUE(open->filter);
    // The ^1 in the string has been replaced by the set's type name, and the Mac Roman text turned
    // into UTF-8, where the space before the colon is the two bytes C2 A0.
    EXPECT_EQ(open->message, "Fichier de Familles \xC3\xA0 importer\xC2\xA0:") << "the chooser shows its message";

    // A cancelled chooser ends the import there: no import dialog is scripted, and the count stays
    // at the 5 reached above.
    prompts.ExpectOpenFile(std::nullopt);
    pane.Import();
    EXPECT_EQ(families.CountResources(), 5);
}

TEST_F(ResourceSetPaneTest, AFileWithoutConstantColumnsOrWithoutRecordsImportsNothing) {
    testing_files::TempFolder folder;
    struct Case {
        const char* what;
        std::string text;
        std::string alert;
    };
    // The first file has two columns in its first line and three in its second; the other is empty
    // and so has none. Both are refused after the import dialog has come up, before any record is
    // added.
    const Case cases[] = {
        {"unequal columns", "Transports\t4\rSant\x8E\t5\t50\r",
         "Nombre de colonnes du fichiers de donn\xC3\xA9" "es non constant" + kNbsp + "!"},
        {"empty", "", "Aucune colonne de donn\xC3\xA9" "es dans le fichier \xC3\xA0 importer" + kNbsp + "!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder / "familles.txt";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        prompts.ExpectOpenFile(path).ExpectDialog(kImportDialog).ExpectAlert(c.alert);
        pane.Import();
        EXPECT_EQ(families.CountResources(), 3);
    }
}

TEST_F(ResourceSetPaneTest, ExportWritesTheSelectedParentsInTheChosenColumns) {
    testing_files::TempFolder folder;
    const std::string path = folder / "familles.txt";
    // The old content is 45 bytes and the export 32, so leftovers would show at the end if the
    // file were overwritten without being cut.
    std::ofstream(path, std::ios::binary) << "ancien contenu bien plus long que le nouveau\r";
    auto list = MakeList();
    // Rows 1 and 5 are children and are left out of the file, though row 1 is the first one
    // selected; Verrou and Loyer remain.
    Select(*list, {1, 3, 4, 5});
    std::string title;
    // The column list holds Nom, Code and Quantité, so the double click on row 1 drops Code. The
    // save chooser comes after the format dialog, which is why it is the last prompt shown.
    prompts.ExpectDialog(kExportDialog)
        .Look([&](platform::DialogPort& panel) {
            Str255 text;
            panel.DialogPanel()->GetTitle(text);
            title = Bytes(text);
        })
        .DoubleClickRow(kUsedList, 1)
        .Click(1)
        .ExpectSaveFile(path);
    pane.Export(*list, 1);
    EXPECT_EQ(title, "Format d'exportation");
    const ShownPrompt& save = prompts.Shown().back();
    EXPECT_EQ(save.message, "Fichier d'exportation ?");
    EXPECT_EQ(save.text, "Familles");
    std::ifstream in(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, "Nom\tQuantit\x8E\rVerrou\t20\rLoyer\t30\r");
}

TEST_F(ResourceSetPaneTest, ExportWritesTheFormatChosenInTheDialog) {
    testing_files::TempFolder folder;
    // A name with both a tab and quotes forces quoting in either format. It is added before the
    // list is made and becomes row 6.
    AddRecord(families, "Bail\t\"2024\"", 4, 40);
    struct Case {
        const char* what;
        int format;
        std::string written;
    };
    // Tab-separated text puts quotes just around a value that needs them, while CSV quotes every
    // value, parts them with semicolons and ends lines with CR and LF. In both, a quote inside a
    // value is doubled, so "2024" with its quotes becomes ""2024"" within the outer pair.
    const Case cases[] = {
        {"tab-separated", 1,
         "Nom\tCode\tQuantit\x8E\rVerrou\t2\t20\r\"Bail\t\"\"2024\"\"\"\t4\t40\r"},
        {"CSV", 2,
         "\"Nom\";\"Code\";\"Quantit\x8E\"\r\n\"Verrou\";\"2\";\"20\"\r\n"
         "\"Bail\t\"\"2024\"\"\";\"4\";\"40\"\r\n"},
    };
    auto list = MakeList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder / (std::string(c.what) + ".txt");
        Select(*list, {3, 6});
        prompts.ExpectDialog(kExportDialog).ChooseEntry(kFormatPopUp, c.format).Click(1).ExpectSaveFile(path);
        pane.Export(*list, 3);
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), c.written);
    }
}

// ---- Printing --------------------------------------------------------------------------------

class PrintTest : public ResourceSetPaneTest {
protected:
    // Prints the rows through the print-layout dialog and the print panel.
    void Print(const std::vector<std::int32_t>& rows, std::optional<std::string> alert = std::nullopt) {
        Select(*list, rows);
        // Stays at -1 when no row is selected, which is what the pane takes to mean that there is
        // nothing to print.
        std::int32_t first = -1;
        list->GetSelectedRow(first);
        prompts.ExpectDialog(kPrintDialog).Click(1);
        // The alert is scripted after the layout dialog, because the records are read once that
        // dialog has been accepted.
        if (alert)
            prompts.ExpectAlert(*alert);
        panels.ExpectPrint(folder / "familles.pdf");
        pane.Print(*list, first);
    }
    // The texts drawn on a page, with their baseline measured from the page's top.
    struct Text {
        std::string text;
        double x;
        double baseline;
        std::uint16_t face;
        double red;
    };
    std::vector<Text> Texts(std::size_t page) {
        std::vector<Text> texts;
        // Quartz measures upwards from the bottom of the page, so the height is turned round: on a
        // page 300 high, a text drawn at 285 has its baseline at 15. Asking for a page that was
        // not drawn throws from at() instead of reading past the vector.
        for (const RecordedCall& call : pane.pages.at(page)->Named("ShowText"))
            texts.push_back({call.text, call.numbers[0], pane.printRect.bottom - call.numbers[1], call.face,
                             call.color.empty() ? 0.0 : call.color[0]});
        return texts;
    }
    std::vector<std::string> Strings(std::size_t page) {
        std::vector<std::string> strings;
        for (const Text& text : Texts(page))
            strings.push_back(text.text);
        return strings;
    }

    testing_files::TempFolder folder;
    testing_print::ScriptedPrintPanels panels;
    // Declared last in the class, so the list is built when the pane and the sets are ready and is
    // destroyed before them.
    std::unique_ptr<CountingList> list = MakeList();
};

// The layout dialog and the print panel are both accepted, so it is the missing row, and no
// cancelling, that leaves the count at 0 pages.
TEST_F(PrintTest, NoSelectedRowPrintsNothing) {
    prompts.ExpectDialog(kPrintDialog).Click(1);
    panels.ExpectPrint(folder / "familles.pdf");
    pane.Print(*list, -1);
    EXPECT_EQ(pane.counted, 0);
    EXPECT_TRUE(pane.pages.empty());
}

TEST_F(PrintTest, RecordsPrintInSelectionOrderWithTheirChildrenAndBreakBeforeTheLimit) {
    // Row 1 is Courses, a child: it is printed once, under Alimentation, and not again as a record
    // of its own.
    Print({0, 1, 3, 4});
    ASSERT_EQ(pane.counted, 2);
    ASSERT_EQ(pane.pages.size(), 2u);
    const std::vector<Text> first = Texts(0);
    ASSERT_GE(first.size(), 2u);
    EXPECT_EQ(first[0].text, "Familles");
    // The recording context makes each character 6 points wide, so "Familles" takes 48 and,
    // centred on 400, starts at 176.
    EXPECT_EQ(first[0].x, (400 - 8 * 6) / 2);
    EXPECT_EQ(first[0].baseline, 15);
    EXPECT_EQ(first[0].face, 5);
    EXPECT_EQ(first[1].x + 6 * first[1].text.size(), 400) << "the date ends at the right edge";
    // The date depends on the day of the run, so the text found is put back into the expected
    // list; its place is checked above by its right edge.
    EXPECT_EQ(Strings(0), (std::vector<std::string>{"Familles", first[1].text, "Alimentation", "Code", " : ", "1",
                                                    "Quantit\xC3\xA9", " : ", "10", "Cat\xC3\xA9gories", " : ",
                                                    "Courses", "Cantine", "Verrou", "Code", " : ", "2",
                                                    "Quantit\xC3\xA9", " : ", "20", "1"}));
    struct Place {
        std::size_t at;
        double x;
        double baseline;
        std::uint16_t face;
    };
    // Each index points into the list of strings above. Fields follow one another by 18 points,
    // children are indented by 30, and a new record starts 29 below the last line of the one
    // before, as Cantine at 141 and Verrou at 170 show.
    for (const Place p : {Place{2, 0, 50, 1}, Place{3, 0, 69, 0}, Place{6, 0, 87, 0}, Place{9, 0, 105, 0},
                          Place{11, 30, 123, 0}, Place{12, 30, 141, 0}, Place{13, 0, 170, 1}, Place{20, 200, 272, 0}}) {
        SCOPED_TRACE(first[p.at].text);
        EXPECT_EQ(first[p.at].x, p.x);
        EXPECT_EQ(first[p.at].baseline, p.baseline);
        EXPECT_EQ(first[p.at].face & 1u, p.face);
    }
    // Verrou ends at 207, so Loyer would start at 236 and its child Charges would fall at 309,
    // below a page 300 high. The record therefore moves whole to the next page, where it starts at
    // 50 like the first one there.
    const std::vector<std::string> second = Strings(1);
    ASSERT_GE(second.size(), 4u);
    EXPECT_EQ(second[2], "Loyer");
    EXPECT_EQ(Texts(1)[2].baseline, 50);
    EXPECT_EQ(second.back(), "2");
}

// No language chosen (the C locale of a fresh machine): the page's date is French, as the
// program's texts are, where it read "14 Dec 26".
TEST_F(PrintTest, WithoutALanguageChosenThePagesDateIsFrench) {
    // The clock, time zone and locale are shared by the whole process. Putting them back in a
    // destructor restores them even when an ASSERT leaves the test early.
    struct FreshMachine {
        FreshMachine() {
            testing_locale::UseLocale("C");
            platform::SetTimeZoneOverride("Europe/Paris");
            platform::SetClockOverride(1797246000);  // 14 December 2026, noon in Paris
        }
        ~FreshMachine() {
            platform::ResetClockOverride();
            platform::SetTimeZoneOverride("");
            testing_locale::UseLocale("");
        }
    } fresh;
    Print({3, 4});
    ASSERT_FALSE(pane.pages.empty());
    const std::vector<std::string> texts = Strings(0);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[1], "14/12/26");
}

TEST_F(PrintTest, ARecordsColourShowsOnlyOnAColourPage) {
    for (const bool colour : {true, false}) {
        SCOPED_TRACE(colour);
        // Pages from the pass before would otherwise stay in front, and Texts(0) would read the
        // wrong one.
        pane.pages.clear();
        pane.colour = colour;
        pane.printRect.bottom = 500;
        Print({3, 4});
        ASSERT_EQ(pane.pages.size(), 1u);
        // Header, Verrou's seven texts, Loyer's ten, the page number.
        const std::vector<Text> texts = Texts(0);
        // Title and date make 2, then 7 for Verrou, 10 for Loyer with its category, and 1 for the
        // page number: 20 in all, which puts Verrou at indexes 2 to 8.
        ASSERT_EQ(texts.size(), 20u);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const bool verrou = i >= 2 && i < 9;
            EXPECT_NEAR(texts[i].red, colour && verrou ? 1.0 : 0.0, 0.001) << i << " " << texts[i].text;
        }
    }
}

TEST_F(PrintTest, AnUnprintableRecordIsReportedAndPrintingGoesOn) {
    struct Case {
        const char* what;
        std::function<void()> failure;
        std::string alert;
    };
    // An exception with a code has it placed before the message, as in "Erreur : -39"; one without
    // a code gives the plain message.
    const Case cases[] = {
        {"anything", [] { throw std::runtime_error("illisible"); },
         "Erreur durant l'impression d'une resource" + kNbsp + "!"},
        {"a coded failure", [] { throw CPException::FromCode(-39); },
         "Erreur : -39, Erreur durant l'impression d'une resource" + kNbsp + "!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pane.pages.clear();
        structure.failing = verrou;
        structure.failure = c.failure;
        // The taller page holds the whole selection, so the records before and after the failing
        // one are found on the same page.
        pane.printRect.bottom = 500;
        Print({0, 3, 4}, c.alert);
        ASSERT_EQ(pane.pages.size(), 1u);
        const std::vector<std::string> texts = Strings(0);
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Alimentation"), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Loyer"), texts.end());
        // "20" is Verrou's quantity, a text found in no other selected record, so its absence
        // shows that the failing record's fields were not drawn.
        EXPECT_EQ(std::find(texts.begin(), texts.end(), "20"), texts.end());
    }
}

TEST_F(PrintTest, ARecordTallerThanAPageIsReportedOnceAndPrintingEnds) {
    // Verrou's three lines end at 87, but Loyer needs five, which would reach 123 even from the
    // top of a page. A new page would not help, so printing stops after the first instead of
    // trying for ever.
    pane.printRect.bottom = 150;
    Print({3, 4}, "Pas assez de place pour imprimer les donn\xC3\xA9" "es" + kNbsp + "!");
    EXPECT_EQ(pane.counted, 1);
    ASSERT_EQ(pane.pages.size(), 1u);
    const std::vector<std::string> texts = Strings(0);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Verrou"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Loyer"), texts.end());
}

TEST_F(PrintTest, ThePrintedPagesAreRenderedForAPersonToLookAt) {
    // With recording off the pages go through the print panel into a real PDF, which must have as
    // many pages as were counted.
    pane.recording = false;
    Print({0, 3, 4});
    const std::string path = folder / "familles.pdf";
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(testing_views::RenderPdfToPngs(path, "resource-set-pane-print").size(), pane.counted);
}

// The Qt panels, offscreen, for a person to look at.
TEST_F(ResourceSetPaneTest, APreferencesDialogWithAPaneOverASetAndItsChildSetIsPaintedOffscreen) {
    std::string path;
    // Filled beforehand, so that the check for an empty list fails if the Look step did not run.
    std::vector<std::string> outside{"not looked at"};
    prompts.SelectRow(kList, 1)
        .Look([&](platform::DialogPort& panel) {
            // Pending events are handled first, so that layout and painting are done before the
            // widgets are measured and the picture is taken.
            testing_views::ProcessEvents();
            outside = testing_views::WidgetsOutside(panel.DialogPanel()->GetWidget());
            path = testing_views::GrabToPng(panel.DialogPanel()->GetWidget(), "dialog-resource-set-pane");
        })
        .PressEscape();
    RunDialog();
    EXPECT_EQ(outside, std::vector<std::string>{});
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

}  // namespace
