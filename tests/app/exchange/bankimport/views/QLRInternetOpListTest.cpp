// The operations list of the downloaded operations: its columns fresh and stored (id 10002),
// "Montant" against "Dépense" and "Recette", the corner menu, and the list's rows, help, cell
// double-clicks and context menu over the module.

#include "app/exchange/bankimport/views/QLRInternetOpList.h"

#include "app/exchange/bankimport/views/QLRInternetViewParts.h"
#include "documents/group/QLRUserSets.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/views/CPView.h"
#include "tests/testing/RecordingContext.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPMenu.h"
#include "platform/system/SystemInfo.h"
#include "platform/time/Timer.h"
#include "tests/app/exchange/bankimport/BankImportTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testing_bankimport;
namespace opcol = qlr_internet_op_column;
namespace cmd = qlr_internet_command;

// Fixture for the tests that work on the columns alone, with small readers that turn a header or a
// menu into text. The account outlives the module in these tests, so a layout written by one
// header can be read by another.
class InternetOpListTest : public BankImportTest {
protected:
    InternetOpListTest() { platform::EnsureApplication(); }

    // The columns in order: their ids, "-" after a hidden one.
    static std::string Columns(CPListHeader& header) {
        std::string text;
        for (std::int16_t index = 1; index <= header.CountColumns(); ++index) {
            const std::int16_t id = header.GetColumnID(index);
            // Columns without a positive id are left out, so the text lists just the columns that
            // can be named. "1- 3- 2" reads as columns 1 and 3 hidden and column 2 shown.
            if (id <= 0)
                continue;
            text += (text.empty() ? "" : " ") + std::to_string(id) + (header.IsColumnVisible(index) ? "" : "-");
        }
        return text;
    }
    static std::uint16_t Width(CPListHeader& header, std::int16_t columnId) {
        std::int16_t id = 0;
        bool visible = false;
        std::uint16_t width = 0;
        std::uint16_t style = 0;
        header.GetColumnWidthInfo(header.FindColumnByID(columnId), id, visible, width, style);
        return width;
    }
    static std::string Title(CPListHeader& header, std::int16_t columnId) {
        Str255 title{};
        header.GetColumnFullTitle(header.FindColumnByID(columnId), title);
        return Bytes(title);
    }
    // The header as the account keeps it.
    std::string StoredColumns() {
        // A second header built on the same account starts from the layout stored there. The
        // header under test must be destroyed first, since its columns are written when it goes.
        QLRInternetOpHeader probe(*compte, *module);
        return Columns(probe);
    }
    // The items of a menu, "-" for a separator.
    static std::vector<std::string> Items(CPMenu& menu) {
        std::vector<std::string> items;
        for (std::int16_t item = 1; item <= menu.CountItems(); ++item) {
            Str255 text{};
            menu.GetItemText(item, text);
            // A separator is an item whose Pascal string has length 0, and the length is the
            // string's first byte.
            items.push_back(text[0] == 0 ? "-" : Bytes(text));
        }
        return items;
    }

    // The ids in their first display order, which isn't the numeric one. At the end 20 is Montant,
    // shown, and 21 and 22 are Dépense and Recette, hidden, as the two forms of the amount exclude
    // each other.
    static constexpr char kFreshOrder[] =
        "1- 3- 2 4 5- 31- 7 8 24 9 6- 10 11 12 13 29- 14- 15- 16- 17- 26- 18- 19- 20 21- 22- 23";
};

TEST_F(InternetOpListTest, AFreshLayoutFollowsTheTableAndGoesBackToTheAccount) {
    OpenModule();
    QLRInternetOpHeader& header = module->GetOpHeader();
    EXPECT_EQ(Columns(header), kFreshOrder);
    EXPECT_FALSE(header.IsColumnVisible(header.FindColumnByID(opcol::kMark))) << "never shown in this list";
    Str255 devise{};
    module->GetDeviseName(devise);
    ASSERT_GT(devise[0], 0);
    EXPECT_EQ(Title(header, opcol::kMontantDevise), "Montant devise [" + Bytes(devise) + "]");
    // A column drawn as a picture carries the image's name in square brackets after its title.
    EXPECT_EQ(Title(header, opcol::kNote), "Note [header_note.tiff]");
    EXPECT_EQ(Title(header, opcol::kPieceJointe), "Pi\x8F" "ce jointe [header_pj.tiff]");
    Str255 help{};
    // The first argument is the place in the header and the second the column's id: in the fresh
    // order "1- 3- 2" the date, id 2, stands third.
    ASSERT_TRUE(header.GetColumnToolTip(3, opcol::kDate, help));
    EXPECT_EQ(Bytes(help).rfind("Date d'engagement des op\x8Erations.", 0), 0u);

    // Dépense and Recette share one width, so setting the first to 120 gives 120 to the second as
    // well. The label's width, set next, must not touch them.
    header.SetColumnWidth(header.FindColumnByID(opcol::kDepense), 120);
    EXPECT_EQ(Width(header, opcol::kRecette), 120);
    header.SetColumnWidth(header.FindColumnByID(opcol::kLibelle), 300);
    EXPECT_EQ(Width(header, opcol::kDepense), 120) << "other columns leave the pair alone";
    header.MoveColumn(header.FindColumnByID(opcol::kCategorie), header.FindColumnByID(opcol::kDate));
    const std::string written = Columns(header);

    // Destroying the module writes the columns into the account's preferences. The account stays
    // alive, so the record can be looked up there, and a new module then takes the old one's
    // place.
    module.reset();
    CPResourceSet* prefs = compte->GetPreferencesSet();
    ASSERT_TRUE(prefs->Exists(QLRInternetOpHeader::kRecordID));
    Str255 name{};
    prefs->GetName(QLRInternetOpHeader::kRecordID, name);
    EXPECT_EQ(Bytes(name), "Op\x8Erations internet (colonnes)");
    module = std::make_unique<TestTel>(*compte);
    QLRInternetOpHeader again(*compte, *module);
    EXPECT_EQ(Columns(again), written);
    EXPECT_EQ(Width(again, opcol::kLibelle), 300);
    EXPECT_EQ(Width(again, opcol::kRecette), 120);
}

TEST_F(InternetOpListTest, AStoredLayoutWithoutNoteGetsItBeforeTheLabel) {
    {
        QLRInternetOpHeader header(*compte, *module);
        CPListHeaderItems& items = header.GetItems();
        // Walking from the last item to the first keeps the remaining indexes valid when an item
        // is removed. Items count from 1, so the unsigned index stops at 0 and never wraps.
        for (std::uint32_t index = items.GetCount(); index >= 1; --index) {
            CPListHeaderItem item;
            items.GetItem(index, item);
            if (item.columnId == opcol::kNote || item.columnId == opcol::kNoCheque)
                items.RemoveItemAt(index);
        }
        // The stored layout shows the pair: "Montant" comes back hidden.
        header.SetColumnVisible(header.FindColumnByID(opcol::kMontant), false);
    }
    // Note, id 4, stood right after 2 in the fresh order; added again to a stored layout it comes
    // after 31 and before the label, 7. The second removed column returns too, and 6 now precedes
    // 9. Hiding Montant (20) has brought out 21 and 22.
    EXPECT_EQ(StoredColumns(), "1- 3- 2 5- 31- 4 7 8 24 6- 9 10 11 12 13 29- 14- 15- 16- 17- 26- 18- 19- 20- 21 22 23");
}

TEST_F(InternetOpListTest, TheCornerMenuTogglesOneAmountFormAtATime) {
    QLRInternetOpHeader& header = module->GetOpHeader();
    QLRInternetOpDisplayView corner(*compte, *module, nullptr, 2);
    CPMenu menu;
    corner.BuildMenu(menu);
    const std::vector<std::string> items = Items(menu);
    // One item per titled column, then the fonts, the sizes and the presentations.
    ASSERT_GE(items.size(), 29u);
    EXPECT_EQ(items[0], "Date de pointage");
    EXPECT_EQ(items[1], "Date d'op\x8Eration");
    EXPECT_EQ(items[2], "Note");
    EXPECT_EQ(items[22], "Montant");
    EXPECT_EQ(items[23], "D\x8Epense");
    EXPECT_EQ(items[25], "-");
    EXPECT_EQ(items[26], "Police");
    EXPECT_EQ(items[27], "Taille");
    EXPECT_NE(std::find(items.begin(), items.end(), "Pr\x8Esentation d'origine"), items.end());

    const auto visible = [&](std::int16_t id) { return header.IsColumnVisible(header.FindColumnByID(id)); };
    struct Case {
        std::int16_t item;
        bool montant;
        bool pair;
    };
    // "Dépense" shows the pair and hides "Montant"; "Recette" and "Montant" toggle back and forth.
    for (const Case& c : {Case{24, false, true}, Case{25, true, false}, Case{23, false, true}, Case{23, true, false}}) {
        SCOPED_TRACE(c.item);
        corner.ChooseMenuItem(c.item, 0, 0);
        EXPECT_EQ(visible(opcol::kMontant), c.montant);
        EXPECT_EQ(visible(opcol::kDepense), c.pair);
        EXPECT_EQ(visible(opcol::kRecette), c.pair);
    }
    corner.ChooseMenuItem(1, 0, 0);
    EXPECT_TRUE(visible(opcol::kDatePointage)) << "any other column toggles alone";
    EXPECT_TRUE(visible(opcol::kDate));

    // "Taille" (the sizes menu, 251): the list's size, kept with the columns.
    CPTextSizesMenu sizes;
    const std::int16_t size = sizes.GetItemSize(6);
    // If the chosen size were the default one, the last check would pass even when the choice had
    // no effect.
    ASSERT_NE(size, QLRInternetOpHeader::kDefaultFontSize);
    corner.ChooseMenuItem(28, 251, 6);
    EXPECT_EQ(header.GetListFontSize(QLRInternetOpHeader::kDefaultFontSize), size);
}

// The presentations stored in the group and in the account follow "Présentation d'origine" in the
// corner menu, each set under its own title; choosing one lays its columns on the list.
TEST_F(InternetOpListTest, TheCornerMenuOffersTheGroupsAndTheAccountsPresentations) {
    // The set is local and the group just gets its address, so the group's pointer is cleared at
    // the end of the test, before the set goes out of scope.
    QLRUserListColumnsSet groupPresentations(&group, group.GetStorage());
    group.listColumns = &groupPresentations;
    QLRInternetOpHeader& header = module->GetOpHeader();
    CPResourceSet* groupSet = module->GetPresentations(0);
    CPResourceSet* accountSet = module->GetPresentations(1);
    ASSERT_NE(groupSet, nullptr);
    ASSERT_NE(accountSet, nullptr);
    ASSERT_NE(groupSet, accountSet);
    EXPECT_EQ(groupSet, &groupPresentations);
    EXPECT_EQ(accountSet, compte->GetListColumnsSet());

    const std::string fresh = Columns(header);
    // Adds an empty record under a free id, then fills it with the header's columns as they are at
    // that moment. The title becomes the menu's text for the presentation.
    const auto store = [&](CPResourceSet* set, const char* name) {
        CPPString title = CPPString::FromCString(name);
        const std::int16_t id = set->GetUniqueID();
        set->Add(id, title.GetPtr(), nullptr, 0);
        ASSERT_TRUE(set->PutArray(id, title.GetPtr(), header.GetItems()));
    };
    header.SetColumnVisible(header.FindColumnByID(opcol::kDate), false);
    store(groupSet, "Pointage");
    const std::string pointage = Columns(header);
    // This second change isn't part of Pointage, so the header now differs from what that
    // presentation stored, and choosing it later has something to restore.
    header.SetColumnVisible(header.FindColumnByID(opcol::kDatePointage), true);
    store(accountSet, "Courant");
    ASSERT_NE(pointage, fresh);

    QLRInternetOpDisplayView corner(*compte, *module, nullptr, 2);
    CPMenu menu;
    corner.BuildMenu(menu);
    const std::vector<std::string> items = Items(menu);
    const auto original = std::find(items.begin(), items.end(), "Pr\x8Esentation d'origine");
    ASSERT_NE(original, items.end());
    Str255 groupTitle{};
    Str255 accountTitle{};
    groupSet->GetTypeName(groupTitle);
    accountSet->GetTypeName(accountTitle);
    // From the original presentation on, each set is introduced by a separator and its own title,
    // ended with a Mac Roman ellipsis, \xC9, before its presentations. The group's set comes
    // before the account's.
    const std::vector<std::string> tail(original, items.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Pr\x8Esentation d'origine", "-", Bytes(groupTitle) + "\xC9", "Pointage",
                                              "-", Bytes(accountTitle) + "\xC9", "Courant"}));
    // The menu as a person sees it, with the two stored presentations.
    testing_views::PopupChooser chooser([&](QWidget* popup) {
        EXPECT_FALSE(testing_views::GrabToPng(popup, "internet_oplist_corner_presentations").empty());
        QTest::keyClick(popup, Qt::Key_Escape);
    });
    corner.Click(nullptr, PanePoint{8, 8}, 1, 1, 0);
    EXPECT_TRUE(chooser.Acted());

    // "Pointage" is the fourth item from "Présentation d'origine".
    const auto pointageItem = static_cast<std::int16_t>(original - items.begin() + 4);
    corner.ChooseMenuItem(pointageItem, 0, 0);
    EXPECT_EQ(Columns(header), pointage);
    corner.ChooseMenuItem(static_cast<std::int16_t>(original - items.begin() + 1), 0, 0);
    EXPECT_EQ(Columns(header), fresh) << "the original presentation comes back";
    group.listColumns = nullptr;
}

// The list over the module's candidates, in a host.
class InternetOpListViewTest : public InternetOpListTest {
protected:
    // Three operations can be pointed. Ancien is already reconciled and dated between the first
    // two, so if it were let in it would show up as the second row. The operation read from the
    // account is a copy, hence the write back after its note is set.
    InternetOpListViewTest() {
        AddOp({"Loyer", -650.0, 1, Day(1, 6)});
        note = AddOp({"Assurance", -42.10, 1, Day(3, 6)});
        AddOp({"Salaire", 2100.0, 1, Day(5, 6)});
        AddOp({"Ancien", -5.0, 2, Day(2, 6)});
        Operation operation;
        compte->GetOperation(note, operation);
        operation.note = 3;
        compte->ChangeOperation(note, operation);
        OpenModule();
        list = std::make_unique<QLRInternetOpListView>(*compte, *module, nullptr, &host, 1, 0, 0, 600, 300, 0);
    }

    // Joins five cells of one row, counted from 1. An expense fills Montant with its sign and
    // Dépense without it, so Loyer reads "-650,00|650,00|" with nothing after the last bar.
    std::string Row(std::int32_t line) {
        std::string text;
        for (const std::int16_t id : {opcol::kDate, opcol::kLibelle, opcol::kMontant, opcol::kDepense, opcol::kRecette}) {
            Str255 cell{};
            list->GetCellText(line, id, cell);
            text += (text.empty() ? "" : "|") + Bytes(cell);
        }
        return text;
    }

    std::uint32_t note = 0;
    testing_views::PaneHost host{600, 300};
    // Declared after the host, so it is destroyed before it, and both go before the module, which
    // belongs to the base fixture.
    std::unique_ptr<QLRInternetOpListView> list;
};

TEST_F(InternetOpListViewTest, RowsAreTheModulesCandidatesAndFollowItsSelection) {
    EXPECT_EQ(module->GetOpListView(), list.get());
    ASSERT_EQ(list->GetLineCount(), 3) << "the reconciled operation is no candidate";
    EXPECT_EQ(Row(1), "01/06/24|Loyer|-650,00|650,00|");
    EXPECT_EQ(Row(3), "05/06/24|Salaire|2100,00||2100,00");

    module->SelectLineAndRows(0, {2});
    EXPECT_TRUE(list->IsLineSelected(2));
    list->SelectOneLine(0);
    EXPECT_EQ(module->GetSelectedRows(), std::vector<std::uint32_t>{0});

    AddOp({"Nouvelle", -1.0, 1, Day(6, 6)});
    EXPECT_EQ(list->GetLineCount(), 4) << "an operation added shows at once";
    list.reset();
    EXPECT_EQ(module->GetOpListView(), nullptr);
}

TEST_F(InternetOpListViewTest, TheMonthAndCreationColumnsReadAsInTheAccountsList) {
    Operation operation;
    compte->GetOperation(note, operation);
    ASSERT_GE(operation.mois, 1);
    Str255 month{};
    GetMonthName(operation.mois, month);
    Str255 created{};
    DateToPString(operation.header.creation, created);
    const std::int32_t line = 2;  // "Assurance", the second candidate by date
    Str255 cell{};
    list->GetCellText(line, opcol::kLibelle, cell);
    // Confirms that the row is the right one before its other cells are compared with the values
    // of that operation.
    ASSERT_EQ(Bytes(cell), "Assurance");
    list->GetCellText(line, opcol::kMois, cell);
    EXPECT_EQ(Bytes(cell), Bytes(month));
    // Two empty texts would pass the comparison above, so the cell must also hold something.
    EXPECT_FALSE(Bytes(cell).empty());
    list->GetCellText(line, opcol::kCreation, cell);
    EXPECT_EQ(Bytes(cell), Bytes(created));
}

TEST_F(InternetOpListViewTest, HelpCellDoubleClicksAndTheContextMenu) {
    RecordingActions actions;
    CPPString help;
    PaneRect area{};
    ASSERT_TRUE(list->GetHelpText(PanePoint{5, 300}, help, area));
    EXPECT_EQ(Bytes(help.GetPtr()), "Liste des op\x8Erations du compte \x88 pointer.");

    list->SelectOneLine(1);
    struct Case {
        std::int16_t column;
        std::uint16_t modifiers;
        QLRInternetActionFactory::Kind kind;
    };
    for (const Case& c : {Case{opcol::kNote, 0, QLRInternetActionFactory::Kind::kShowNote},
                          Case{opcol::kPieceJointe, 0, QLRInternetActionFactory::Kind::kOpenEnclosure},
                          Case{opcol::kPieceJointe, 0x0800, QLRInternetActionFactory::Kind::kShowEnclosure}}) {
        actions.made.clear();
        // False means that the double-click was used up by an action and no edit follows. With
        // modifier 0x0800 the same attachment cell makes the show action instead of the open one.
        EXPECT_FALSE(list->AcceptsCellEdit(1, c.column, Point{5, 5}, true, c.modifiers));
        ASSERT_EQ(actions.made.size(), 1u);
        EXPECT_EQ(actions.made.front().first, c.kind);
    }
    actions.made.clear();
    EXPECT_TRUE(list->AcceptsCellEdit(1, opcol::kLibelle, Point{5, 5}, false, 0)) << "a single click goes on";
    EXPECT_TRUE(actions.made.empty());

    CPMenu menu;
    CPArray_T<std::int32_t> commands(8);
    // Fills the menu and a list of commands in step with each other, so the entry at index 5 is
    // kEdit in one and its title in the other; the separator between the two groups is a 0.
    list->BuildContextMenu(menu, commands);
    std::vector<std::int32_t> listed;
    for (std::uint32_t index = 1; index <= commands.GetCount(); ++index) {
        std::int32_t command = 0;
        commands.GetItem(index, command);
        listed.push_back(command);
    }
    EXPECT_EQ(listed, (std::vector<std::int32_t>{cmd::kPointer, cmd::kPointerWithFrais, cmd::kPointerWithAcompte,
                                                 cmd::kPointerWithErreur, 0, cmd::kEdit, cmd::kReveal}));
    const std::vector<std::string> items = Items(menu);
    EXPECT_EQ(items[1], "Pointer avec frais\xC9");
    // The literal is split because the d of the word would be read as a further digit of the hex
    // escape.
    EXPECT_EQ(items[5], "\x83" "diter\xC9");
    // Without a selected line, pointing is not enabled: the choice does nothing.
    list->ChooseContextCommand(cmd::kPointer);
    EXPECT_TRUE(actions.made.empty());
}

TEST_F(InternetOpListTest, TheHeaderViewDrawsTheNoteAndAttachmentPictures) {
    testing_views::PaneHost host(600, 40);
    QLRInternetOpHeaderView view(*compte, *module, nullptr, &host, 3, PaneRect{0, 0, 20, 600}, 0);
    EXPECT_EQ(module->GetOpHeaderView(), &view);
    struct Case {
        std::int16_t column;
        const char* image;
        double left;
    };
    for (const Case& c : {Case{opcol::kNote, "header_note.tiff", 104}, Case{opcol::kPieceJointe, "header_pj.tiff", 105}}) {
        SCOPED_TRACE(c.image);
        testing_views::RecordingContext context;
        CPQuartzGraphicEnv env(&context, Rect{0, 0, 20, 600}, true);
        // Both cases pass the same title, so the picture must follow the column's id and not the
        // text. The cell starts at 100, which puts the pictures 4 and 5 points inside it.
        view.DrawColumnHeader(&env, 4, c.column, P("Note [N]").GetPtr(), 2, false, false, Rect{0, 100, 20, 118});
        const auto images = context.Named("DrawImage");
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].text, c.image);
        EXPECT_EQ(images[0].numbers[0], c.left);
        EXPECT_EQ(images[0].numbers[2], 16);
        EXPECT_TRUE(context.Named("ShowText").empty()) << "the picture stands for the title";
    }
}

TEST_F(InternetOpListTest, TheDividerNamesItsTwoListsAndKeepsFiftyPointsForEach) {
    testing_views::PaneHost host(600, 400);
    {
        QLRInternetViewDivider divider(*module, nullptr, &host, 4, 0, 0, 600, 400, 0);
        EXPECT_EQ(module->GetDivider(), &divider);
        EXPECT_EQ(divider.GetFirstPane(), nullptr);
        // The two lists are found by their pane ids, 1 and 2, once they are built with the divider
        // as their container; until then the divider has no first pane.
        CPView lines(nullptr, &divider, 1, 0, 0, 600, 200, 0);
        CPView operations(nullptr, &divider, 2, 0, 0, 600, 200, 0);
        EXPECT_EQ(divider.GetFirstPane(), &lines);
        EXPECT_EQ(divider.GetSecondPane(), &operations);
        EXPECT_EQ(divider.GetPaneMinimumSize(1), 50);
        EXPECT_EQ(divider.GetPaneMinimumSize(2), 50);
        // The lists are taken out while the divider is still alive, as they are destroyed before
        // it at the end of the block. The divider then clears its own pointer in the module.
        divider.RemovePane(&lines);
        divider.RemovePane(&operations);
    }
    EXPECT_EQ(module->GetDivider(), nullptr);
}

}  // namespace
