/*
 * Drives a tree of groups, items and spaces from both sides: through the pane's own calls and
 * through mouse, keys and painting on the Qt outline underneath. The fixture builds one small
 * tree, and a recording subclass notes the clicks and keys that reach the owner's side. Tests
 * speak of entries by reference, by id or by line; a line counts only entries whose groups are
 * open, so expansion decides much of what is found. Reference 0 stands for the top level, and
 * positions and lines start at 1.
 */
#include "framework/views/CPHierarchicView.h"

#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/text/CPPString.h"
#include "platform/time/Timer.h"
#include "platform/views/CocoaHierarchicViewController.h"
#include "platform/views/qt/HierarchicViews.h"

#include "tests/framework/views/ViewRecorders.h"
#include "tests/testing/ListTableDoubles.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>

#include <cstring>
#include <string>
#include <vector>

namespace {

using testing_views::PaneHost;
using Strings = std::vector<std::string>;

// Makes one log line from a name and its numbers: "clicked" with 3, 0, 0 gives "clicked 3 0 0".
// Tests build their expected lines with it too, so both sides always share one format.
std::string Joined(const std::string& name, std::initializer_list<std::int64_t> numbers) {
    std::string text = name;
    for (std::int64_t number : numbers)
        text += " " + std::to_string(number);
    return text;
}

// The title bytes are Mac Roman. Entries can be selected and have icon 0 unless the caller says
// otherwise.
CPHierarchicViewItem Item(std::int64_t id, const char* title, bool selectable = true, std::uint32_t icon = 0) {
    CPHierarchicViewItem item;
    const CPPString text = CPPString::FromCString(title);
    item.FromData(id, text, icon, selectable);
    return item;
}

// The title is a Pascal string: its first byte is the length and the characters follow.
std::string Title(const CPHierarchicViewItem& item) {
    return std::string(reinterpret_cast<const char*>(item.title + 1), item.title[0]);
}

// Notes what the tree tells its owner.
class RecordingTree : public CPHierarchicView {
public:
    RecordingTree(CPPaneContainer* parent, std::int32_t width, std::int32_t height)
        : CPHierarchicView(nullptr, parent, 1, 0, 0, width, height, 0) {}

    // The flag is noted as 0 or 1, so a single and a double click give different lines.
    void ItemClicked(std::int64_t ref, bool doubleClick, std::uint16_t modifiers) override {
        log.push_back(Joined("clicked", {ref, doubleClick, modifiers}));
    }
    // Leaves the second argument out of the line, so it goes unchecked.
    void ItemContextClicked(std::int64_t ref, std::int32_t, std::uint16_t modifiers) override {
        log.push_back(Joined("context", {ref, modifiers}));
    }
    // Has a text for one entry only, the one named by tipRef; for others it returns false and
    // leaves the text as it was.
    bool GetItemToolTip(std::int64_t ref, CPPString& text) override {
        if (ref != tipRef)
            return false;
        text = CPPString::FromCString("Compte de d\x8Ep\x99t");
        return true;
    }
    // Notes the key but returns false, so it does not claim to have handled it.
    bool HandleKey(unsigned char key, std::uint16_t modifiers) override {
        log.push_back(Joined("key", {key, modifiers}));
        return false;
    }

    Strings log;
    std::int64_t tipRef = 0;
};

// A tree of 220 × 300: the group "Comptes" (id 1, not selectable) holding "Compte courant" (id 11)
// and "Livret A" (id 12), then the group "Archives" (id 2) holding the group "2023" (id 21) with
// "Ancien" (id 211).
class HierarchicViewTest : public ::testing::Test {
protected:
    // References are given in the order of these calls, and several tests count on ancien being
    // the last one given. A further insertion here would shift the ancien + 1 they expect.
    HierarchicViewTest() : host(300, 400), tree(&host, 220, 300) {
        EXPECT_TRUE(tree.InsertGroup(0, Item(1, "Comptes", false), comptes));
        EXPECT_TRUE(tree.InsertItem(comptes, Item(11, "Compte courant"), courant));
        EXPECT_TRUE(tree.InsertItem(comptes, Item(12, "Livret A"), livret));
        EXPECT_TRUE(tree.InsertGroup(0, Item(2, "Archives"), archives));
        EXPECT_TRUE(tree.InsertGroup(archives, Item(21, "2023"), year));
        EXPECT_TRUE(tree.InsertItem(year, Item(211, "Ancien"), ancien));
        outline = tree.GetHierarchicController()->GetOutlineView();
        testing_views::ProcessEvents();
    }

    // Lists the visible entries from top to bottom, two spaces per level: "Compte courant" at
    // level 1 comes out as "  Compte courant".
    Strings Lines() {
        Strings lines;
        for (std::int32_t line = 1; line <= tree.CountItems(); ++line) {
            CPHierarchicViewItem item;
            std::int32_t level = 0;
            bool expanded = false;
            std::int64_t ref = 0;
            EXPECT_TRUE(tree.GetNthItem(line, item, level, expanded, ref));
            lines.push_back(std::string(static_cast<std::size_t>(level) * 2, ' ') + Title(item));
        }
        return lines;
    }
    // A point on the entry's title, well right of its disclosure triangle.
    QPoint On(std::int64_t ref) {
        std::int32_t line = 0;
        EXPECT_TRUE(tree.FindByRef(ref, line));
        EXPECT_GT(line, 0);
        const QModelIndex index = outline->indexAt(QPoint(100, 1));
        QModelIndex at = index;
        for (std::int32_t i = 1; i < line; ++i)
            at = outline->indexBelow(at);
        return outline->visualRect(at).center() + QPoint(30, 0);
    }
    // Qt delivers a double click as press, release, double-click event, release: the third event
    // takes the place of a second press. It is built by hand here to follow that order.
    void DoubleClick(QPoint at) {
        QWidget* viewport = outline->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(at), viewport->mapToGlobal(QPointF(at)),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &second);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
    }

    PaneHost host;
    RecordingTree tree;
    // References filled in by the constructor, to be used where a test needs to name an entry.
    std::int64_t comptes = 0, courant = 0, livret = 0, archives = 0, year = 0, ancien = 0;
    // Belongs to the tree's controller; the test only borrows it.
    platform::CocoaHierarchicOutlineView* outline = nullptr;
};

TEST_F(HierarchicViewTest, EntriesShowInOrderAndGroupTitlesInUpperCase) {
    EXPECT_EQ(Lines(), (Strings{"Comptes", "Archives"}));
    // With reference 0 it opens every group, nested ones included: the list grows from two lines
    // to six.
    tree.SetAllExpanded(0, true);
    EXPECT_EQ(Lines(), (Strings{"Comptes", "  Compte courant", "  Livret A", "Archives", "  2023", "    Ancien"}));
    const QModelIndex first = outline->model()->index(0, 0);
    // Upper case exists only in what the model shows. The entry keeps "Comptes", as Lines() has
    // just read it back.
    EXPECT_EQ(outline->model()->data(first).toString(), QStringLiteral("COMPTES"));
    EXPECT_EQ(outline->model()->data(outline->model()->index(0, 0, first)).toString(), QStringLiteral("Compte courant"));
    EXPECT_EQ(tree.CountChildItems(comptes), 2);
    EXPECT_EQ(tree.CountChildItems(0), 2);
    EXPECT_EQ(tree.CountChildItems(courant), 0);

    std::int32_t position = 0;
    CPHierarchicViewItem item;
    std::int64_t ref = 0;
    // Gives the place inside the group, not the line: "Livret A" is second in "Comptes". The
    // results passed as null are not wanted.
    EXPECT_TRUE(tree.GetChildByID(comptes, 12, position, &item, nullptr, &ref));
    EXPECT_EQ(position, 2);
    EXPECT_EQ(ref, livret);
    EXPECT_EQ(Title(item), "Livret A");
    EXPECT_TRUE(tree.GetChildByRef(0, archives, position, nullptr, nullptr));
    EXPECT_EQ(position, 2);
    // The entry exists, but under "Archives", so "Comptes" does not find it.
    EXPECT_FALSE(tree.GetChildByRef(comptes, ancien, position, nullptr, nullptr));
}

TEST_F(HierarchicViewTest, InsertingIntoALeafOrAnAbsentGroupChangesNothing) {
    // A value no insertion gives, so finding it unchanged shows that the failed calls did not
    // write to it.
    std::int64_t ref = -5;
    EXPECT_FALSE(tree.InsertItem(courant, Item(99, "Dans une feuille"), ref));
    EXPECT_FALSE(tree.InsertGroup(999, Item(99, "Nulle part"), ref));
    EXPECT_FALSE(tree.InsertSpace(courant, 10, ref));
    // "Comptes" holds two entries, so position 4 would leave a hole.
    EXPECT_FALSE(tree.InsertItemAt(comptes, 4, Item(99, "Trop loin"), ref));
    EXPECT_EQ(ref, -5);
    tree.SetAllExpanded(0, true);
    EXPECT_EQ(tree.CountItems(), 6);
    // No reference was spent.
    EXPECT_TRUE(tree.InsertItem(0, Item(3, "Suivant"), ref));
    // The next number after the fixture's last one: the four failed insertions used up none.
    EXPECT_EQ(ref, ancien + 1);
}

TEST_F(HierarchicViewTest, ReferencesFollowEachOtherAndAreNeverGivenAgain) {
    EXPECT_EQ(courant, comptes + 1);
    EXPECT_EQ(livret, courant + 1);
    std::int64_t first = 0;
    std::int64_t second = 0;
    ASSERT_TRUE(tree.InsertItemAt(comptes, 1, Item(13, "PEL"), first));
    // Removing and inserting the same entry again gives a new reference, so one kept from before
    // cannot come to mean another entry.
    ASSERT_TRUE(tree.RemoveItem(first));
    ASSERT_TRUE(tree.InsertItemAt(comptes, 1, Item(13, "PEL"), second));
    EXPECT_EQ(first, ancien + 1);
    EXPECT_EQ(second, first + 1);
    std::int32_t position = 0;
    EXPECT_TRUE(tree.GetChildByRef(comptes, second, position, nullptr, nullptr));
    EXPECT_EQ(position, 1);
    // A removed group takes its entries with it.
    EXPECT_TRUE(tree.RemoveItem(archives));
    std::int32_t line = 0;
    // ancien lay two levels below the removed group, so removal reaches nested groups as well. A
    // second removal of the same reference fails.
    EXPECT_FALSE(tree.FindByRef(ancien, line));
    EXPECT_FALSE(tree.RemoveItem(archives));
}

TEST_F(HierarchicViewTest, FindingAnEntryInsideACollapsedGroupGivesLineZero) {
    std::int32_t line = -1;
    EXPECT_TRUE(tree.FindByRef(ancien, line));
    EXPECT_EQ(line, 0);
    std::int64_t ref = 0;
    EXPECT_TRUE(tree.FindByID(211, ref, line));
    EXPECT_EQ(ref, ancien);
    EXPECT_EQ(line, 0);
    tree.SetAllExpanded(archives, true);
    EXPECT_TRUE(tree.FindByRef(ancien, line));
    EXPECT_EQ(line, 4);
    const CPPString name = CPPString::FromCString("Livret A");
    EXPECT_TRUE(tree.FindByName(name, ref, line));
    EXPECT_EQ(ref, livret);
    EXPECT_EQ(line, 0);
    // Ids are kept by their low 32 bits.
    EXPECT_TRUE(tree.FindByID(211 + (std::int64_t{7} << 32), ref, line));
    EXPECT_EQ(ref, ancien);
}

TEST_F(HierarchicViewTest, AClickOnAGroupThatCannotBeSelectedOpensAndClosesIt) {
    // The point is right of the triangle, so the title itself opens the group. Nothing is selected
    // and the owner hears nothing.
    testing_views::Click(outline->viewport(), On(comptes));
    EXPECT_TRUE(tree.IsItemExpanded(comptes));
    testing_views::Click(outline->viewport(), On(comptes));
    EXPECT_FALSE(tree.IsItemExpanded(comptes));
    std::int64_t ref = 0;
    EXPECT_FALSE(tree.GetSelectedRef(ref));
    EXPECT_EQ(tree.log, Strings{});
}

TEST_F(HierarchicViewTest, ADoubleClickOnAnEntryReportsIt) {
    tree.SetItemExpanded(comptes, true);
    DoubleClick(On(livret));
    // The owner hears the first click as a single one and then the double one, so code that acts
    // on single clicks has already run when the double click arrives.
    EXPECT_EQ(tree.log, (Strings{Joined("clicked", {livret, 0, 0}), Joined("clicked", {livret, 1, 0})}));
    std::int64_t ref = 0;
    std::int32_t line = 0;
    EXPECT_TRUE(tree.GetSelectedRef(ref, &line));
    EXPECT_EQ(ref, livret);
    EXPECT_EQ(line, 3);
    std::int64_t id = 0;
    EXPECT_TRUE(tree.GetSelectedID(id));
    EXPECT_EQ(id, 12);
}

TEST_F(HierarchicViewTest, ControlAndRightClicksAreContextClicks) {
    tree.SetItemExpanded(comptes, true);
    // On macOS Qt gives the Control key as MetaModifier. It reaches the owner as 0x1000, while the
    // plain right click reports 0.
    testing_views::Click(outline->viewport(), On(courant), Qt::LeftButton, Qt::MetaModifier);
    testing_views::Click(outline->viewport(), On(livret), Qt::RightButton);
    EXPECT_EQ(tree.log, (Strings{Joined("context", {courant, 0x1000}), Joined("context", {livret, 0})}));
    std::int64_t ref = 0;
    EXPECT_FALSE(tree.GetSelectedRef(ref)) << "context clicks select nothing";
}

TEST_F(HierarchicViewTest, SelectingByIdOrLineAndClearing) {
    tree.SetItemExpanded(comptes, true);
    EXPECT_TRUE(tree.SelectByID(11));
    std::int64_t ref = 0;
    EXPECT_TRUE(tree.GetSelectedRef(ref));
    EXPECT_EQ(ref, courant);
    EXPECT_TRUE(tree.SelectLine(3));
    EXPECT_TRUE(tree.GetSelectedRef(ref));
    EXPECT_EQ(ref, livret);
    EXPECT_FALSE(tree.SelectByID(999));
    tree.ClearSelection();
    EXPECT_FALSE(tree.GetSelectedRef(ref));
    // Selecting from the program is reported just like a single click without modifiers. The
    // failed selection and the clearing leave no line.
    EXPECT_EQ(tree.log, (Strings{Joined("clicked", {courant, 0, 0}), Joined("clicked", {livret, 0, 0})}));
}

TEST_F(HierarchicViewTest, SavingExpansionSkipsGroupsOfIdZeroAndWhatTheyHold) {
    std::int64_t unnamed = 0;
    std::int64_t inside = 0;
    ASSERT_TRUE(tree.InsertGroup(0, Item(0, "Sans id"), unnamed));
    // This group has an id of its own and is open, yet it must be missing from the saved list
    // because the group around it has id 0.
    ASSERT_TRUE(tree.InsertGroup(unnamed, Item(31, "Dedans"), inside));
    std::int64_t leaf = 0;
    ASSERT_TRUE(tree.InsertItem(inside, Item(311, "Feuille"), leaf));
    tree.SetAllExpanded(0, true);
    // Closed again, to show that a closed group leaves no record: 21 is absent from the expected
    // list.
    tree.SetItemExpanded(year, false);

    CPHierViewItemStates states;
    tree.SaveExpansionStates(states);
    std::vector<std::pair<std::int64_t, std::int16_t>> saved;
    // The array counts from 1, so the last item is the one at GetCount().
    for (std::uint32_t i = 1; i <= states.GetCount(); ++i) {
        CPHierViewItemState state;
        states.GetItem(i, state);
        saved.emplace_back(state.id, state.expanded);
    }
    EXPECT_EQ(saved, (std::vector<std::pair<std::int64_t, std::int16_t>>{{1, 1}, {2, 1}}));

    // Saving again starts from an empty array.
    tree.SaveExpansionStates(states);
    // Still 2 and not 4: the earlier records were dropped first.
    EXPECT_EQ(states.GetCount(), 2u);
}

TEST_F(HierarchicViewTest, RestoringExpansionCollapsesEverythingFirst) {
    tree.SetAllExpanded(0, true);
    CPHierViewItemStates states;
    CPHierViewItemState state;
    state.id = 21;
    state.expanded = 1;
    states.AddItem(state);
    // An id that no entry has. It keeps expanded = 1 from above and must be passed over without
    // stopping the restore.
    state.id = 999;
    states.AddItem(state);
    tree.RestoreExpansionStates(states);
    EXPECT_FALSE(tree.IsItemExpanded(comptes));
    EXPECT_FALSE(tree.IsItemExpanded(archives));
    // Open although its parent is closed, so it does not show yet. Opening "Archives" afterwards
    // brings "Ancien" into view at once.
    EXPECT_TRUE(tree.IsItemExpanded(year));
    EXPECT_EQ(Lines(), (Strings{"Comptes", "Archives"}));
    tree.SetItemExpanded(archives, true);
    EXPECT_EQ(Lines(), (Strings{"Comptes", "Archives", "  2023", "    Ancien"}));
}

TEST_F(HierarchicViewTest, ExpansionStatesSwapTheirIdBetweenByteOrders) {
    struct Case {
        std::int64_t id;
        std::int64_t stored;
    };
    // Id before, id after encoding. The bytes are reversed in 32 bits: 0x80 becomes 0x80000000, a
    // negative number once read as signed. In the last case the 5 in the upper half is lost.
    const Case cases[] = {
        {0x12345678, 0x78563412},
        {0x80, static_cast<std::int32_t>(0x80000000u)},
        {(std::int64_t{5} << 32) | 0x01020304, 0x04030201},
    };
    for (const Case& c : cases) {
        CPHierViewItemState state;
        state.id = c.id;
        state.expanded = 1;
        state.Encode(CPDataEncoding::BigEndian());
        EXPECT_EQ(state.id, c.stored) << c.id;
        // Only the id is swapped; a swapped 16-bit 1 would read 256.
        EXPECT_EQ(state.expanded, 1);
        state.Decode(CPDataEncoding::BigEndian());
        // Decoding gives back the low 32 bits, so an id that needs more does not survive the round
        // trip.
        EXPECT_EQ(state.id, static_cast<std::int32_t>(static_cast<std::uint32_t>(c.id))) << c.id;
        // Native order swaps nothing, so the id stays as it was decoded.
        state.Encode(CPDataEncoding::Native());
        EXPECT_EQ(state.id, static_cast<std::int32_t>(static_cast<std::uint32_t>(c.id))) << c.id;
    }
}

TEST_F(HierarchicViewTest, AnIconTallerThanTheIconHeightIsScaledInProportion) {
    CPHierarchicIconRecord icons[2];
    icons[0].number = 1;
    std::strcpy(icons[0].name, "docView_groupe.png");
    icons[1].number = 2;
    std::strcpy(icons[1].name, "docView_compte.png");
    tree.SetIconList(icons, 2);
    tree.SetLineHeight(24);
    tree.SetIconHeight(16);
    std::int64_t ref = 0;
    // Number 2 is in the icon list, while the 7 of the next entry is not. That entry draws no
    // image, which is why exactly one is expected.
    ASSERT_TRUE(tree.InsertItemAt(0, 1, Item(40, "\x83pargne", true, 2), ref));
    ASSERT_TRUE(tree.InsertItemAt(0, 2, Item(41, "Sans ic\x99ne", true, 7), ref));
    testing_views::PaintRecorder recorder(outline);
    (void)outline->grab();
    const auto images = recorder.context.Named("DrawImage");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].text, "docView_compte.png");
    const QRect row = outline->visualRect(outline->model()->index(0, 0));
    // 32 × 32 drawn 16 high and 16 wide, 4 from the cell's left, its bottom at the middle + 8 - 1.
    EXPECT_EQ(images[0].numbers, (std::vector<double>{row.left() + 4.0, row.top() + 12.0 + 8 - 1 - 16, 16, 16}));

    tree.SetIconHeight(0);
    // Emptied before the second grab, so that index 0 is the image drawn with the new setting.
    recorder.context.Clear();
    (void)outline->grab();
    EXPECT_EQ(recorder.context.Named("DrawImage")[0].numbers[3], 24) << "no icon height: the row's height";
}

TEST_F(HierarchicViewTest, TheTitleChangesWithoutLosingItsAlignmentForAnUnknownOne) {
    const CPPString first = CPPString::FromCString("Groupes");
    const CPPString second = CPPString::FromCString("Documents");
    tree.SetTitle(first, 3);
    // Alignment 3 is right. The unknown 7 changes the text but leaves that alignment in place.
    tree.SetTitle(second, 7);
    QAbstractItemModel* model = outline->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Documents"));
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
              static_cast<int>(Qt::AlignRight | Qt::AlignVCenter));
}

TEST_F(HierarchicViewTest, RenamedEntriesSpacesAndTheirHeights) {
    const CPPString name = CPPString::FromCString("Comptes bancaires");
    EXPECT_TRUE(tree.SetItemName(comptes, name));
    CPHierarchicViewItem item = Item(77, "ancien titre");
    // Set beforehand so that the test can tell whether GetItem touches it: the id 77 and the old
    // title are overwritten, the 9 is not.
    item.extraValue = 9;
    EXPECT_TRUE(tree.GetItem(comptes, item));
    EXPECT_EQ(item.id, 1);
    EXPECT_EQ(Title(item), "Comptes bancaires");
    EXPECT_EQ(item.extraValue, 9) << "only the id and the title are read back";

    std::int64_t space = 0;
    ASSERT_TRUE(tree.InsertSpaceAt(0, 2, 30, space));
    CPHierarchicViewItem spaceItem;
    std::int32_t level = 0;
    // Starts as true so that the false read below must have been written by GetNthItem.
    bool expanded = true;
    std::int64_t ref = 0;
    ASSERT_TRUE(tree.GetNthItem(2, spaceItem, level, expanded, ref));
    EXPECT_EQ(ref, space);
    EXPECT_EQ(spaceItem.id, 0);
    EXPECT_EQ(spaceItem.title[0], 0);
    EXPECT_EQ(spaceItem.selectable, 0);
    EXPECT_FALSE(expanded);
    const QModelIndex index = outline->model()->index(1, 0);
    EXPECT_EQ(outline->visualRect(index).height(), 30);
    EXPECT_FALSE(outline->model()->flags(index) & Qt::ItemIsSelectable);
}

TEST_F(HierarchicViewTest, KeysAndToolTipsReachThePane) {
    tree.SetItemExpanded(comptes, true);
    struct Case {
        Qt::Key key;
        int code;
    };
    // Special keys arrive as character codes, such as 31 for the down arrow, and a letter as
    // itself. The log is emptied for each key, so exactly one line is expected.
    for (const Case c : {Case{Qt::Key_Down, 31}, Case{Qt::Key_Home, 1}, Case{Qt::Key_Backspace, 8}, Case{Qt::Key_B, 'b'}}) {
        tree.log.clear();
        testing_views::PressKey(outline, c.key);
        EXPECT_EQ(tree.log, Strings{Joined("key", {c.code, 0})}) << c.key;
    }
    tree.tipRef = livret;
    testing_views::RequestToolTip(outline->viewport(), On(livret));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Compte de dépôt"));
    // The tip is shared by the whole application, so it is closed here and does not stay for the
    // next test.
    QToolTip::hideText();
}

TEST(SourceViewTest, AnOutlineOfOneColumnWithNothingInIt) {
    // There is no PaneHost here to rely on, and Qt needs its application object before a widget
    // can be made.
    platform::EnsureApplication();
    testing_views::PaneDouble pane;
    platform::CocoaSourceViewController source(&pane, platform::ViewRect{0, 0, 150, 200});
    // The cast gives null if the widget is not a tree view, and the ASSERT then stops the test
    // before it is used.
    auto* outline = dynamic_cast<QTreeView*>(source.GetView()->GetWidget());
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->objectName(), QStringLiteral("SourceView"));
    EXPECT_EQ(outline->model()->columnCount(), 1);
    EXPECT_EQ(outline->model()->rowCount(), 0);
    EXPECT_EQ(outline->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

}  // namespace
