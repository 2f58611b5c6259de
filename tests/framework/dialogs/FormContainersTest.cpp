/*
 * Tests how boxes, tabs, containers, sub-forms and text lists behave in a form: their nesting and
 * placement, what goes when a container is deleted, when the form hears of a change, and how
 * loading, saving and validation reach inner forms. Items are created with new and attach
 * themselves to the container passed to their constructor. RecordingForm notes the actions it is
 * sent; selection changes add none before Open, so tests open the form and clear the record before
 * they judge one. Small listeners and a shared log capture the order of other calls.
 */
#include "framework/dialogs/CPFormViewContainers.h"
#include "framework/dialogs/CPFormViewFields.h"
#include "framework/dialogs/CPFormViewLists.h"
#include "framework/foundation/core/CPException.h"
#include "platform/views/CocoaBoxViewController.h"

#include "tests/framework/dialogs/FormTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/PaneHost.h"

#include <gtest/gtest.h>

#include <QTest>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using testing_forms::Action;
using testing_forms::RecordingForm;
using testing_forms::StatusCounter;
using testing_pstring::Bytes;
using testing_pstring::P;
using testing_views::PaneHost;

using Log = std::vector<std::string>;

// A check box that tells when it goes.
class TrackedBox : public CPFormViewCheckBox {
public:
    // The flag has to outlive the box, which writes to it from its destructor.
    TrackedBox(CPFormView* form, CPFormViewItemsArranger* container, bool* gone)
        : CPFormViewCheckBox(form, container, P("Suivi"), 0, 99, 5, 5, 60, 20, 0), mGone(gone) {}
    ~TrackedBox() override { *mGone = true; }

private:
    bool* mGone;
};

// A sub-form over no inner form: only its own items.
class PlainSubForm : public CPFormViewSubForm {
public:
    using CPFormViewSubForm::CPFormViewSubForm;
    CPFormView* GetFormView() override { return nullptr; }
};

class FormContainersTest : public ::testing::Test {
protected:
    PaneHost host{600, 500};
    RecordingForm form{&host};
};

TEST_F(FormContainersTest, BoxesAlternatePrimaryAndSecondaryByTheirNesting) {
    auto* first = new CPFormViewBox(&form, &form, P("Un"), 1, -10, -10, 500, 400, 0);
    auto* second = new CPFormViewBox(&form, first, P("Deux"), 2, -10, -10, 400, 300, 0);
    auto* third = new CPFormViewBox(&form, second, P("Trois"), 3, -10, -10, 300, 200, 0);
    auto* fourth = new CPFormViewBox(&form, third, nullptr, 4, -10, -10, 200, 100, 0);
    auto* field = new CPFormViewTextField(&form, fourth, P("dedans"), 5, -10, -10, 100, -10, 0);

    // The look does not simply flip at each depth: from the outside in, the boxes are not flat,
    // not flat, flat, not flat. The level is not the depth either, being 0 at the third box and 1
    // at the fourth.
    EXPECT_FALSE(first->GetBoxController()->IsFlat());
    EXPECT_FALSE(second->GetBoxController()->IsFlat());
    EXPECT_TRUE(third->GetBoxController()->IsFlat()) << "the third level is a secondary box";
    EXPECT_FALSE(fourth->GetBoxController()->IsFlat());
    EXPECT_FALSE(fourth->GetBoxController()->ShowsTitle());
    EXPECT_EQ(form.GetBoxLevel(), 0);
    EXPECT_EQ(third->GetBoxLevel(), 0);
    EXPECT_EQ(fourth->GetBoxLevel(), 1);
    EXPECT_EQ(field->GetBoxLevel(), 1) << "an item that is no box passes its container's level on";
    EXPECT_EQ(first->GetKind(), 11);
    // Placed inside the box's content with the margins.
    EXPECT_EQ(field->GetLeft(), 15);
    // Only direct children are counted: five items are nested here, yet the form has one, the
    // outer box, and the fourth box has one, the field.
    EXPECT_EQ(form.CountItems(), 1u);
    EXPECT_EQ(fourth->CountItems(), 1u);
}

TEST_F(FormContainersTest, ItemsMadeInAContainerGoWithIt) {
    // Each entry is a function and not an object, so a container exists only during its own round
    // and all four can use id 1 on the same form.
    const std::vector<std::pair<const char*, std::function<CPFormViewItem*()>>> containers = {
        {"box", [&] { return new CPFormViewBox(&form, &form, P("Bo\x8Ete"), 1, 10, 10, 300, 200, 0); }},
        {"tab", [&] { return new CPFormViewTab(&form, &form, 1, 10, 10, 300, 200, 0); }},
        {"container", [&] { return new CPFormViewContainerItem(&form, &form, 1, 10, 10, 300, 200, 0); }},
        {"sub-form", [&] { return new PlainSubForm(&form, &form, 1, 10, 10, 300, 200, 0); }},
    };
    for (const auto& [name, make] : containers) {
        CPFormViewItem* container = make();
        CPFormViewItem* holder = container;
        if (container->GetKind() == 12)  // a tab's page
            holder = new CPFormViewContainerItem(&form, container, 7, 0, 0, -1, -1, 0);
        bool gone = false;
        new TrackedBox(&form, holder, &gone);
        // Deleting the container directly must also take it off the form, which would otherwise
        // keep a pointer to a deleted item; the two counts of 0 check that.
        delete container;
        EXPECT_TRUE(gone) << name;
        EXPECT_EQ(form.CountItems(), 0u) << name;
        EXPECT_EQ(form.CountSubForms(), 0u) << name;
    }
}

TEST_F(FormContainersTest, ARadioButtonInABoxUnchecksItsGroupElsewhereInTheForm) {
    auto* outside = new CPFormViewRadioButton(&form, &form, 3, P("Dehors"), 1, 1, -10, -10, -10, -10, 0);
    auto* box = new CPFormViewBox(&form, &form, P("Choix"), 2, -10, -12, 300, 120, 0);
    auto* inside = new CPFormViewRadioButton(&form, box, 3, P("Dedans"), 0, 3, -10, -10, -10, -10, 0);
    auto* other = new CPFormViewRadioButton(&form, box, 4, P("Autre"), 1, 4, -10, -14, -10, -10, 0);
    // The group reaches across the whole form, not just the box: group 3 has one button on each
    // side, and setting either to 1 clears the other.
    inside->SetValue(1);
    EXPECT_EQ(outside->GetValue(), 0);
    EXPECT_EQ(other->GetValue(), 1) << "another group";
    outside->SetValue(1);
    EXPECT_EQ(inside->GetValue(), 0);
}

TEST_F(FormContainersTest, ATabReportsASelectedTabOnlyOnceTheFormIsOpen) {
    auto* tab = new CPFormViewTab(&form, &form, 10, -10, -10, 400, 250, 0);
    new CPFormViewContainerItem(&form, tab, 1, 0, 0, -1, -1, 0);
    new CPFormViewContainerItem(&form, tab, 2, 0, 0, -1, -1, 0);
    tab->SetTabTitle(1, P("G\x8En\x8Eral"));
    tab->SetTabTitle(2, P("Options"));
    EXPECT_EQ(tab->CountTabs(), 2);
    // Tab 2 is selected before Open so that choosing tab 1 later is a real change; the clear in
    // between removes whatever opening itself recorded.
    tab->SelectTab(2);
    EXPECT_TRUE(form.actions.empty());
    form.Open();
    form.actions.clear();
    tab->SelectTab(1);
    EXPECT_EQ(form.actions, (std::vector<Action>{{10, 4}}));
}

// An inner form with two checked counts, told to its owner's log.
struct Owner {
    Log* log;
    std::string name;
};

class CountsForm : public CPFormView {
public:
    // Copies the Owner, so the name is the form's own, but the log pointer still leads to the
    // test's Log. The fields are made here because the sub-form takes its size from the space they
    // need.
    CountsForm(Owner* owner, CPWindow* window, CPPaneContainer* parent, std::uint32_t paneID, std::int32_t left,
               std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
               CPFormView* parentForm)
        : CPFormView(window, parent, paneID, left, top, width, height, resizeFlags, parentForm), mOwner(*owner) {
        notNull = new CPFormViewNotNullLongField(this, this, 1, 1, -10, -10, 120, -10, 0);
        positive = new CPFormViewPosLongField(this, this, 1, 2, -10, -12, 120, -10, 0);
    }
    void LoadRecord() override { Tell("load"); }
    void SaveRecord() override { Tell("save"); }
    void SetDefaults() override { Tell("defaults"); }

    CPFormViewLongField* notNull;
    CPFormViewLongField* positive;

private:
    // The fixture's form outlives the Log local to the test, so nothing that runs on destruction
    // may call this.
    void Tell(const char* what) { mOwner.log->push_back(mOwner.name + " " + what); }
    Owner mOwner;
};

using CountsSubForm = CPFormViewSubForm_T<Owner, CountsForm>;

TEST_F(FormContainersTest, SubFormsTakeTheirInnerFormsSizeAndFollowTheOwnerForm) {
    Log log;
    Owner a{&log, "a"};
    Owner b{&log, "b"};
    auto* first = new CountsSubForm(&a, &form, &form, 1, -10, -10, 10, 10, 0);
    auto* second = new CountsSubForm(&b, &form, &form, 2, -10, -12, 10, 10, 0);
    CountsForm* inner = first->GetInnerForm();

    // The inner form fitted to its fields with the margins; the sub-form of its size.
    EXPECT_EQ(inner->GetWidth(), inner->positive->GetRight() + 15);
    EXPECT_EQ(inner->GetHeight(), inner->positive->GetBottom() + 15);
    EXPECT_EQ(first->GetWidth(), inner->GetWidth());
    EXPECT_EQ(first->GetHeight(), inner->GetHeight());
    EXPECT_EQ(second->GetTop(), first->GetBottom()) << "no gap before a sub-form";
    EXPECT_EQ(form.GetLastKind(), 13);
    EXPECT_EQ(form.GetCurrentLine(), second->GetBottom());
    EXPECT_EQ(form.CountSubForms(), 2u);

    form.LoadRecord();
    form.ClearModified();
    EXPECT_FALSE(form.IsModified());
    second->GetInnerForm()->positive->SetValue(5);
    EXPECT_TRUE(second->IsModified());
    EXPECT_TRUE(form.IsModified());
    // Only b was changed since the flags were cleared, so only b saves, while the defaults go to
    // both: hence one save line and two defaults lines in the log.
    form.SaveRecord();
    form.SetDefaults();
    EXPECT_EQ(log, (Log{"a load", "b load", "b save", "a defaults", "b defaults"}));

    // Validation stops at the inner form's first failing item, with its message.
    inner->notNull->SetValue(0);
    inner->positive->SetValue(0);
    Str255 message;
    message[0] = 0;
    EXPECT_FALSE(form.ValidateItems(message));
    EXPECT_EQ(Bytes(message), Bytes(CPPString::FromStringList(260, 7)));
    EXPECT_FALSE(first->CanSave());
    EXPECT_TRUE(second->CanSave());
    first->ResetModified();
    EXPECT_FALSE(inner->IsModified());

    delete second;
    EXPECT_EQ(form.CountSubForms(), 1u);
}

TEST_F(FormContainersTest, FittingASubFormMovesOnlyItsRightOrBottomEdgeAndAddsNoMargin) {
    auto* sub = new PlainSubForm(&form, &form, 1, 30, 40, 300, 200, 0);
    new CPFormViewCheckBox(&form, sub, P("Case"), 0, 2, 10, 12, 100, 20, 0);
    // RectText gives top, left, bottom, right. The check box ends at 10 + 100 = 110 inside the
    // sub-form, which starts at 30, so the right edge comes to 140; the bottom stays at 40 + 200 =
    // 240.
    sub->FitWidth(true);
    PaneRect frame;
    sub->GetFrame(frame);
    EXPECT_EQ(testing_forms::RectText(frame), "40 30 240 140");
    // Downwards the check box ends at 12 + 20 = 32, so the bottom becomes 40 + 32 = 72, and the
    // form's current line moves there with it.
    sub->FitHeight(true);
    sub->GetFrame(frame);
    EXPECT_EQ(testing_forms::RectText(frame), "40 30 72 140");
    EXPECT_EQ(form.GetCurrentLine(), 72);
    EXPECT_EQ(form.GetLastKind(), 0);
}

class FormListsTest : public FormContainersTest {
protected:
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        Str255 text;
        // Cell lines and columns count from 1, while GetText, SetText and InsertText count from 0.
        for (std::int32_t line = 1; line <= list->CountLines(); ++line) {
            list->GetCellText(line, 1, text);
            texts.push_back(Bytes(text));
        }
        return texts;
    }

    // Attaches to the base fixture's form, which is built before it. Its id, 6, is the first
    // number in the actions the form records for it.
    CPFormViewSimpleTextList* list = new CPFormViewSimpleTextList(&form, &form, P("Comptes"), 6, -10, -10, 300, 150, 0);
};

// Notes how many actions the form had heard at each 'CMDN' 1 of the list.
class StatusWatcher : public CPListener {
public:
    StatusWatcher(CPBroadcaster& list, RecordingForm& form) : mForm(form) { list.AddListener(this); }
    // Storing how many actions the form has heard so far turns order into a value: 0 means the
    // message came before the form was told, 1 or more that it came after.
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
        if (kind == cp_command_message::kKind && number == cp_command_message::kStatusChanged)
            actionsHeard.push_back(mForm.actions.size());
    }
    std::vector<std::size_t> actionsHeard;

private:
    RecordingForm& mForm;
};

TEST_F(FormListsTest, ASelectionChangeReachesTheFormOnlyOnceOpenAfterTheListsStatusMessage) {
    EXPECT_EQ(list->GetKind(), 8);
    EXPECT_EQ(list->CountColumns(), 1);
    EXPECT_EQ(list->GetListView(), static_cast<CPListView*>(list));
    list->AddText(P("un"), false);
    list->AddText(P("deux"), false);
    list->AddText(P("trois"), false);
    StatusWatcher watcher(static_cast<CPListView&>(*list), form);
    list->SelectOneLine(1);
    EXPECT_TRUE(form.actions.empty());
    form.Open();
    form.actions.clear();
    watcher.actionsHeard.clear();
    list->SelectOneLine(2);
    ASSERT_FALSE(form.actions.empty());
    EXPECT_EQ(form.actions.front(), (Action{6, 4}));
    ASSERT_FALSE(watcher.actionsHeard.empty());
    EXPECT_EQ(watcher.actionsHeard.front(), 0u) << "'CMDN' 1 first, then event 4";
}

TEST_F(FormListsTest, TheSelectionIsWalkedInOrder) {
    for (const char* text : {"a", "b", "c", "d"})
        list->AddText(P(text), false);
    // Mode 2 allows several selected lines; mode 1, set further down, allows a single one.
    list->SetSelectionMode(2);
    list->SelectLine(0, true);
    list->SelectLine(2, true);
    std::vector<std::int32_t> walked;
    std::int32_t line = -1;
    // line goes in and out: GetNextSelectedLine looks beyond the line it holds and overwrites it
    // with the next one. The walk gives 0, then 2, and skips the unselected 1.
    for (bool more = list->GetFirstSelectedLine(line); more; more = list->GetNextSelectedLine(line))
        walked.push_back(line);
    EXPECT_EQ(walked, (std::vector<std::int32_t>{0, 2}));
    list->SelectAllLines();
    EXPECT_TRUE(list->IsLineSelected(3));
    list->DeselectAllLines();
    EXPECT_FALSE(list->GetFirstSelectedLine(line));
    list->SetSelectionMode(1);
    list->SelectLine(0, true);
    list->SelectLine(1, true);
    EXPECT_FALSE(list->IsLineSelected(0)) << "one line at most";
}

TEST_F(FormListsTest, TextsAreKeptSortedFoundAndShown) {
    // The result is the new text's position counted from 1: a goes in front of b and so gets 1 as
    // well, and c comes third.
    EXPECT_EQ(list->AddText(P("b"), true), 1u);
    EXPECT_EQ(list->AddText(P("a"), true), 1u);
    EXPECT_EQ(list->AddText(P("c"), true), 3u);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list->CountLines(), 3);

    struct Case {
        const char* text;
        bool exact;
        bool found;
        std::uint32_t index;
    } cases[] = {
        {"bb", false, true, 2}, {"bb", true, false, 0}, {"b", true, true, 1}, {"A", false, true, 0},
        {"d", false, false, 0},
    };
    // Without exact, the search gives the first entry that does not sort before the text: bb lands
    // on c, index 2 counted from 0, and d, which sorts after the last entry, is not found. The
    // index is checked only for a text that is found.
    for (const Case& c : cases) {
        std::uint32_t index = 99;
        EXPECT_EQ(list->FindText(P(c.text), index, c.exact), c.found) << c.text << " exact " << c.exact;
        if (c.found) {
            EXPECT_EQ(index, c.index) << c.text;
        }
    }

    Str255 text;
    // A line past the end gives an empty text when a cell is asked for, whereas GetText with index
    // 4 throws below.
    list->GetCellText(4, 1, text);
    EXPECT_EQ(Bytes(text), "") << "past the entries";
    // Inserting and setting by index do no sorting: z goes in front, which moves b to index 2,
    // where B then replaces it.
    list->InsertText(0, P("z"));
    list->SetText(2, P("B"));
    list->GetText(0, text);
    EXPECT_EQ(Bytes(text), "z");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"z", "a", "B", "c"}));
    EXPECT_THROW(list->GetText(4, text), CPException);
}

// Notes the texts the list answers for the cells the table draws.
class WatchedTextList : public CPFormViewSimpleTextList {
public:
    using CPFormViewSimpleTextList::CPFormViewSimpleTextList;
    void GetCellText(std::int32_t line, std::int16_t column, StringPtr text) override {
        CPFormViewSimpleTextList::GetCellText(line, column, text);
        drawn[line] = Bytes(text);
    }
    std::map<std::int32_t, std::string> drawn;
};

TEST_F(FormContainersTest, TheTableDrawsATextListsRowsWithTheirTexts) {
    auto* list = new WatchedTextList(&form, &form, P("Journaux"), 6, -10, -10, 300, 150, 0);
    EXPECT_EQ(list->GetHeader(), static_cast<CPListHeader*>(list));
    for (const char* text : {"Ventes", "Achats", "Banque"})
        list->AddText(P(text), false);
    host.Widget()->show();
    // The texts are noted while the table draws, so the window has to be exposed and its events
    // handled before the map is read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.Widget()));
    testing_views::ProcessEvents();
    EXPECT_EQ(list->drawn, (std::map<std::int32_t, std::string>{{1, "Ventes"}, {2, "Achats"}, {3, "Banque"}}));
    testing_views::GrabToPng(host.Widget(), "form-text-list");
}

TEST_F(FormListsTest, RemovingAllTextsEmptiesTheArrayAndTheListOnce) {
    list->AddText(P("a"), false);
    list->AddText(P("b"), false);
    int removals = 0;
    class Counter : public CPListener {
    public:
        explicit Counter(int& n) : mN(n) {}
        void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
            if (kind == cp_array_message::kKind && number == cp_array_message::kRemovedAll)
                ++mN;
        }

    private:
        int& mN;
    } counter(removals);
    list->GetTextArray().AddListener(&counter);
    list->RemoveAllTexts();
    // The array sends one message for the whole removal, though two texts went.
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(list->GetTextArray().GetCount(), 0u);
    EXPECT_EQ(list->CountLines(), 0);
    list->AddText(P("c"), false);
    list->Clear();
    EXPECT_EQ(removals, 2) << "clearing the list empties its array";
    EXPECT_EQ(list->CountLines(), 0);
}

}  // namespace
