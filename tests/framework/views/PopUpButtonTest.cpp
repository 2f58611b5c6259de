/*
 * Drives pop-up and pull-down buttons through their real Qt menus and checks what they show, which
 * value they report and which commands reach their owner. The fixture installs a source of menu
 * texts, the buttons fill themselves from it by menu id, and a RecordingHandler notes each
 * command. Tests choose items by triggering menu actions. A plain button's value is an item
 * position starting at 1, while the resource-set pop-up's value is a record id, with 0 for no
 * choice in both. Framework strings hold é as the single byte \x8E; Qt's side gives it in UTF-8.
 */
#include "framework/views/CPPopUpButton.h"

#include "framework/foundation/core/CPException.h"
#include "framework/storage/sets/CPResourceIndex.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/store/CocoaResourceStorage.h"
#include "platform/system/SystemInfo.h"
#include "platform/text/StringBridge.h"
#include "platform/views/CocoaPopUpButtonController.h"
#include "platform/views/CocoaMenuController.h"
#include "platform/views/PlatformView.h"

#include "tests/framework/views/ControlRecorders.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ResourceSetDoubles.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <QStyle>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_controls::RecordingHandler;
using testing_pstring::Bytes;
using testing_pstring::P;
using testing_views::PaneHost;

// The command number given to the buttons under test. A command list holding one kChoice therefore
// means that one choice was sent to the owner.
constexpr std::int32_t kChoice = 120;

// The texts of a few built-in menus, as the application gives them.
const std::map<std::int16_t, std::vector<std::string>> kMenuTexts = {
    {14, {"Janvier", "F\x8Evrier", "Mars"}},
    {16, {"Non d\x8E" "finie"}},
    {49, {"Tout montrer", "", "Devis"}},
};

// Installs the text source for as long as the object lives and removes it afterwards. The source
// is global, so one left in place would also serve menus built by later tests.
class MenuTexts {
public:
    MenuTexts() {
        // Returning false says there is no such item, which is how a list ends: menu 14 answers
        // for 1 to 3 and refuses 4. An empty text still returns true, so the blank second entry of
        // menu 49 is an item and not the end. The check for index < 1 must come before the
        // subtraction below, where 0 would turn into a huge unsigned position.
        SetMenuListStringSource([](std::int16_t menu, std::int16_t index, StringPtr text) {
            const auto found = kMenuTexts.find(menu);
            if (found == kMenuTexts.end() || index < 1 || index > static_cast<int>(found->second.size()))
                return false;
            P(found->second[static_cast<std::size_t>(index - 1)]).CopyTo(text);
            return true;
        });
    }
    ~MenuTexts() { SetMenuListStringSource(nullptr); }
};

QMenu* MenuOf(CPPopUpButton& button) {
    return platform::PopUpButtonMenu(button.GetNSControl())->GetMenu();
}

// Every item of the button's menu as it shows: "-" for a separator, "(x)" for a disabled one.
std::vector<std::string> Items(CPPopUpButton& button) {
    std::vector<std::string> items;
    for (QAction* item : MenuOf(button)->actions()) {
        // Skips the title item that a pull-down keeps hidden at the head of its menu, so positions
        // in the result can be one lower than those Choose() takes.
        if (!item->isVisible())
            continue;
        const std::string title = item->text().toStdString();
        // The separator test comes first, so a separator reads "-" whether or not it is enabled.
        // An item with an empty text stays "", which keeps the two apart.
        items.push_back(item->isSeparator() ? "-" : item->isEnabled() ? title : "(" + title + ")");
    }
    return items;
}

// Chooses the item at the position (every item counted), as the user would in the open menu.
void Choose(CPPopUpButton& button, int position) {
    // Hidden items count here. In a pull-down the title is position 1, so position 4 is the item
    // whose value is 3. at() needs a position from 1 to the number of actions.
    MenuOf(button)->actions().at(position - 1)->trigger();
}

// The group's categories: their own name for a new record.
class Categories : public testing_sets::EditableSet {
public:
    // The name shows up twice: with "..." added as the title of the item that creates a record,
    // and as the name the editor is first given for that record.
    explicit Categories(CPResourceStorage* storage) : EditableSet(storage) { defaultName = "Nouvelle cat\x8Egorie"; }
};

using testing_sets::OrderSet;

// Members are built in this order and destroyed in reverse, so the host and the menu texts are
// ready before a test makes its buttons and outlast them. GoogleTest makes a new fixture for each
// test, so the owner's command list starts empty.
class PopUpTest : public ::testing::Test {
protected:
    PaneHost host{400, 300};
    MenuTexts texts;
    RecordingHandler owner;
};

TEST_F(PopUpTest, APopUpOfAMenuIdShowsItsTextsAndReadsTheChosenPosition) {
    CPPopUpButton popUp(14, &owner, nullptr, kChoice, &host, nullptr, 1, 10, 10, 150, 26, 0);
    EXPECT_EQ(popUp.CountItems(), 3);
    EXPECT_EQ(Items(popUp), (std::vector<std::string>{"Janvier", "Février", "Mars"}));
    EXPECT_EQ(popUp.GetValue(), 0);
    // Through the menu the button opens.
    testing_views::PopupChooser chooser([](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_NE(menu, nullptr);
        menu->setActiveAction(menu->actions().at(1));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    testing_views::Click(popUp.GetNSControl()->GetWidget(), QPoint(20, 12));
    EXPECT_TRUE(chooser.Acted());
    EXPECT_EQ(popUp.GetValue(), 2);
    EXPECT_EQ(owner.commands, std::vector<std::int32_t>{kChoice});
    Str255 text;
    EXPECT_EQ(Bytes(popUp.GetSelectedText(text)), "F\x8Evrier");
    EXPECT_EQ(static_cast<QPushButton*>(popUp.GetNSControl()->GetWidget())->text(), QStringLiteral("Février"));
    // Values outside 1 to 3 are ignored and the choice stays. That includes 0: unlike a pull-down,
    // a plain pop-up does not go back to showing nothing.
    for (std::int32_t outside : {0, 4, -1}) {
        popUp.SetValue(outside);
        EXPECT_EQ(popUp.GetValue(), 2) << outside;
    }
    // Only the added items are fixed.
    popUp.AppendItem(P("Avril"), true, false, false);
    popUp.RemoveVariableItems();
    EXPECT_EQ(popUp.CountItems(), 3);
}

bool DrewComboBox(const std::vector<testing_views::StyleRecorder::Drawn>& drawn, const QString& text) {
    // All four conditions must hold for a single drawing call; a combo box drawn with another text
    // or without its arrow does not count.
    return std::any_of(drawn.begin(), drawn.end(), [&](const testing_views::StyleRecorder::Drawn& d) {
        return d.complex && d.element == QStyle::CC_ComboBox && d.text == text && d.arrow;
    });
}

bool DrewPushButton(const std::vector<testing_views::StyleRecorder::Drawn>& drawn) {
    return std::any_of(drawn.begin(), drawn.end(), [](const testing_views::StyleRecorder::Drawn& d) {
        // The element field holds numbers from two Qt enumerations, simple and complex controls,
        // whose values overlap. Without the test on complex, some complex control could pass for a
        // push button.
        return !d.complex && d.element == QStyle::CE_PushButton;
    });
}

// A pop-up wears the desktop's pop-up face (a closed combo box: the chosen title, the arrow at
// the right); a pull-down stays a push button.
TEST_F(PopUpTest, APopUpIsDrawnAsTheDesktopsPopUpAndAPullDownAsAButton) {
    CPPopUpButton popUp(14, &owner, nullptr, kChoice, &host, nullptr, 1, 10, 10, 150, 26, 0);
    // Chosen so that the face has a known title to draw: the third text of menu 14, "Mars".
    popUp.SetValue(3);
    CPPullDownButton pullDown(49, &owner, nullptr, kChoice, &host, nullptr, 2, 10, 50, 150, 26, 0);
    testing_views::StyleRecorder style;
    const auto popUpDrawn = style.DrawnBy(popUp.GetNSControl()->GetWidget());
    EXPECT_TRUE(DrewComboBox(popUpDrawn, QStringLiteral("Mars")));
    EXPECT_FALSE(DrewPushButton(popUpDrawn));
    const auto pullDownDrawn = style.DrawnBy(pullDown.GetNSControl()->GetWidget());
    EXPECT_TRUE(DrewPushButton(pullDownDrawn));
    EXPECT_FALSE(DrewComboBox(pullDownDrawn, QStringLiteral("Tout montrer")));
}

TEST_F(PopUpTest, APullDownMakesAnEmptyTextASeparatorWhereAPopUpKeepsAnEmptyItem) {
    CPPullDownButton pullDown(49, &owner, nullptr, kChoice, &host, nullptr, 1, 10, 10, 150, 26, 0);
    CPPopUpButton popUp(49, &owner, nullptr, kChoice, &host, nullptr, 2, 10, 50, 150, 26, 0);
    EXPECT_EQ(Items(pullDown), (std::vector<std::string>{"Tout montrer", "-", "Devis"}));
    EXPECT_EQ(Items(popUp), (std::vector<std::string>{"Tout montrer", "", "Devis"}));
    // The title item leads, hidden: the items count after it.
    EXPECT_EQ(pullDown.CountItems(), 3);
    EXPECT_FALSE(MenuOf(pullDown)->actions().at(0)->isVisible());
    EXPECT_EQ(pullDown.GetValue(), 0);
    // The actions are the hidden title, "Tout montrer", the separator and "Devis". Position 4 is
    // thus "Devis", and its value is 3 because the title is not counted but the separator is.
    Choose(pullDown, 4);
    EXPECT_EQ(pullDown.GetValue(), 3);
    pullDown.SetValue(1);
    EXPECT_EQ(pullDown.GetValue(), 1);
    // One past the last item, so it is ignored and the value stays 1.
    pullDown.SetValue(4);
    EXPECT_EQ(pullDown.GetValue(), 1);
    // 0 puts it back on its title, as its owner does once it has read the choice.
    pullDown.SetValue(0);
    EXPECT_EQ(pullDown.GetValue(), 0);
    // Just the item chosen from the menu sent a command; the four SetValue calls sent none, so an
    // owner may reset the button while handling its command.
    EXPECT_EQ(owner.commands, std::vector<std::int32_t>{kChoice});
    // The first string names the picture on the button's face, and the second becomes its tool
    // tip.
    CPImagePullDownButton image(P("list_disclosure_open.png"), P("Actions"), &owner, nullptr, kChoice, &host, nullptr,
                                3, 200, 10, 30, 26, 0);
    auto* face = static_cast<QPushButton*>(image.GetNSControl()->GetWidget());
    EXPECT_FALSE(face->icon().isNull());
    EXPECT_EQ(face->toolTip(), QStringLiteral("Actions"));
}

TEST_F(PopUpTest, AChosenItemsCommandThatThrowsGoesNoFurther) {
    CPPopUpButton popUp(14, &owner, nullptr, kChoice, &host, nullptr, 1, 10, 10, 150, 26, 0);
    // Makes the owner throw on this command. The exception must be stopped before it gets back
    // into Qt, which does not support exceptions passing through its signal delivery. The value is
    // set and the command recorded all the same.
    owner.throwing = kChoice;
    Choose(popUp, 3);
    EXPECT_EQ(popUp.GetValue(), 3);
    EXPECT_EQ(owner.commands.size(), 1u);
}

// The resource-set pop-up.

class ResourcePopUpTest : public PopUpTest {
protected:
    // The records are deliberately not in alphabetical order, so sorting visibly moves
    // "Alimentation" ahead of "Loyer". The ids are kept because the pop-up's value is an id. This
    // body runs after the members' own initializers, so the zeros below do not overwrite them.
    ResourcePopUpTest() {
        loyer = set.AddNamed("Loyer");
        alimentation = set.AddNamed("Alimentation");
        sante = set.AddNamed("Sant\x8E");
    }
    // Options select the extra items above the records, and a menu id of 0 means no fixed items.
    // The initial choice is a record id, where 0 chooses none. The result refers to the fixture's
    // set, owner and host, so it must not outlive the test.
    std::unique_ptr<CPResourceSetPopUpButton> Make(std::int16_t menuID, std::uint16_t options,
                                                   std::int16_t initial = 0) {
        return std::make_unique<CPResourceSetPopUpButton>(&set, menuID, options, &owner, nullptr, kChoice, &host,
                                                          nullptr, 1, 10, 10, 200, 26, 0, initial);
    }

    // Declared before the set, which is given its address and so has to be destroyed first.
    CocoaResourceStorage storage{false};
    Categories set{&storage};
    std::int16_t loyer = 0;
    std::int16_t alimentation = 0;
    std::int16_t sante = 0;
};

TEST_F(ResourcePopUpTest, TheNewAndEditItemsComeAboveTheRecordsAndTheEditItemNamesTheChoice) {
    auto popUp = Make(0, resource_popup_option::kNew | resource_popup_option::kEdit);
    EXPECT_EQ(Items(*popUp), (std::vector<std::string>{"Nouvelle catégorie...", "(Modifier...)", "-", "Loyer",
                                                        "Alimentation", "Santé"}));
    // The header is the new item, the edit item and the separator. The first record is therefore
    // at position 4, and position 5 chosen below is the second record, "Alimentation".
    EXPECT_EQ(popUp->CountHeaderItems(), 3);
    EXPECT_EQ(popUp->CountAllItems(), 6);
    Choose(*popUp, 5);
    EXPECT_EQ(popUp->GetValue(), alimentation);
    EXPECT_EQ(Items(*popUp)[1], "Modifier Alimentation...");
    EXPECT_EQ(owner.commands, std::vector<std::int32_t>{kChoice});
    // Without a record there is nothing to edit, so the edit item loses the name and is disabled,
    // as the parentheses show.
    popUp->SetValue(0);
    EXPECT_EQ(popUp->GetValue(), 0);
    EXPECT_EQ(Items(*popUp)[1], "(Modifier...)");
    popUp->SetValue(sante);
    EXPECT_EQ(Items(*popUp)[1], "Modifier Santé...");
    // An id the set lacks is no choice.
    popUp->SetValue(999);
    EXPECT_EQ(popUp->GetValue(), 0);
    EXPECT_EQ(popUp->GetCurrentID(), 0);
}

// A pop-up whose value is not its position (a record's id) still names the item chosen.
TEST_F(ResourcePopUpTest, TheSelectedTextIsTheChosenItemsWhateverTheValueMeans) {
    auto popUp = Make(0, resource_popup_option::kNew | resource_popup_option::kEdit);
    Choose(*popUp, 6);
    ASSERT_EQ(popUp->GetValue(), sante);
    Str255 text;
    EXPECT_EQ(Bytes(popUp->GetSelectedText(text)), "Sant\x8E");
}

TEST_F(ResourcePopUpTest, WithoutOptionsTheRecordsFollowTheFixedItemsOnly) {
    auto bare = Make(0, 0, loyer);
    EXPECT_EQ(Items(*bare), (std::vector<std::string>{"Loyer", "Alimentation", "Santé"}));
    EXPECT_EQ(bare->GetRecordOffset(), 0);
    // The qualified call goes past the override to the base class and gives the position in the
    // menu; the plain call gives the record's id.
    EXPECT_EQ(bare->CPPopUpButton::GetValue(), 1);
    EXPECT_EQ(bare->GetValue(), loyer);
    // No item above the records: no choice shows none.
    bare->SetValue(0);
    EXPECT_EQ(bare->CPPopUpButton::GetValue(), 0);
    // Menu 16 supplies one fixed item. "Santé" is the third record, so it sits at position 1 + 3 =
    // 4. With no record chosen the pop-up falls back to position 1, the fixed item.
    auto undefined = Make(16, 0, sante);
    EXPECT_EQ(Items(*undefined), (std::vector<std::string>{"Non définie", "Loyer", "Alimentation", "Santé"}));
    EXPECT_EQ(undefined->CPPopUpButton::GetValue(), 4);
    undefined->SetValue(0);
    EXPECT_EQ(undefined->CPPopUpButton::GetValue(), 1);
}

TEST_F(ResourcePopUpTest, EveryRecordIsListedOnceBelowTheFixedItemAcrossChanges) {
    std::vector<std::int16_t> ids{loyer, alimentation, sante};
    for (int i = 4; i <= 10; ++i)
        ids.push_back(set.AddNamed("Cat\x8Egorie " + std::to_string(i)));
    auto popUp = Make(16, resource_popup_option::kNew, ids[4]);
    // Reads the set again at each call, so the same check serves before and after the changes.
    auto expected = [&] {
        std::vector<std::string> items{"Nouvelle catégorie...", "-", "Non définie"};
        for (std::int32_t position = 1; position <= set.CountResources(); ++position) {
            Str255 name;
            set.GetNameAt(position, name);
            items.push_back(platform::StringWithPString(name).toStdString());
        }
        return items;
    };
    // Ten records below three other items: the new item, the separator and the fixed item. One
    // record is then added and one removed, so the total is 13 again later.
    EXPECT_EQ(Items(*popUp).size(), 13u);
    EXPECT_EQ(Items(*popUp), expected());
    const std::int16_t added = set.AddNamed("Essence");
    CPPString renamed = P("Courses");
    set.SetName(alimentation, renamed);
    set.Remove(ids[2]);
    EXPECT_EQ(Items(*popUp).size(), 13u);
    EXPECT_EQ(Items(*popUp), expected());
    // IndexOf counts from 1 and the list from 0, hence 3 + 10 - 1 = 12 for a tenth record.
    EXPECT_EQ(Items(*popUp)[3 + set.IndexOf(added) - 1], "Essence");
    // The choice made survives the changes.
    EXPECT_EQ(popUp->GetValue(), ids[4]);
}

TEST_F(ResourcePopUpTest, ARenameRebuildsTheMenuAWriteDoesNot) {
    auto popUp = Make(0, 0, loyer);
    // Keeps the action pointers to tell whether the menu was rebuilt. After the rename they may
    // point to deleted actions, so they are compared and never followed.
    const QList<QAction*> before = MenuOf(*popUp)->actions();
    const std::uint32_t data = 7;
    // Writes the record's data and leaves its name alone. Nothing shown in the menu changes, so
    // the same actions must still be there.
    set.Set(loyer, &data, 4);
    EXPECT_EQ(MenuOf(*popUp)->actions(), before);
    CPPString renamed = P("Loyer et charges");
    set.SetName(loyer, renamed);
    EXPECT_NE(MenuOf(*popUp)->actions(), before);
    EXPECT_EQ(Items(*popUp)[0], "Loyer et charges");
}

TEST_F(ResourcePopUpTest, TheSortItemAsksFirstAndAlwaysSendsTheCommand) {
    OrderSet order(&storage);
    CPSortableResourceIndex index(&set, &order, 1001);
    auto popUp = Make(0, resource_popup_option::kSort, sante);
    EXPECT_EQ(Items(*popUp), (std::vector<std::string>{"Trier...", "-", "Loyer", "Alimentation", "Santé"}));
    // The literal is split because a hex escape takes in all hex digits that follow: \xA9 directly
    // before "c" or "d" would swallow that letter.
    const std::string question = "Vous ne pourrez pas revenir au tri pr\xC3\xA9" "c\xC3\xA9" "dent, continuer ?";
    {
        testing_prompts::ScriptedPrompts prompts;
        // Answer 2 declines and answer 1 accepts. Either way the owner gets its command and the
        // value returns to "Santé", so the sort item itself never remains as the choice.
        prompts.ExpectAlert(question, 2);
        Choose(*popUp, 1);
    }
    EXPECT_EQ(Items(*popUp), (std::vector<std::string>{"Trier...", "-", "Loyer", "Alimentation", "Santé"}));
    EXPECT_EQ(popUp->GetValue(), sante);
    {
        testing_prompts::ScriptedPrompts prompts;
        prompts.ExpectAlert(question, 1);
        Choose(*popUp, 1);
    }
    EXPECT_EQ(Items(*popUp), (std::vector<std::string>{"Trier...", "-", "Alimentation", "Loyer", "Santé"}));
    EXPECT_EQ(popUp->GetValue(), sante);
    EXPECT_EQ(owner.commands, (std::vector<std::int32_t>{kChoice, kChoice}));
}

TEST_F(ResourcePopUpTest, ANewRecordTheEditorAcceptsIsChosenAndSortedWhenTheSetWasInOrder) {
    OrderSet order(&storage);
    CPSortableResourceIndex index(&set, &order, 1001);
    // Whether a new record is sorted in depends on the set being in order at that moment. Here it
    // is, so "Essence" lands between "Alimentation" and "Loyer".
    set.SortIndex();
    auto popUp = Make(0, resource_popup_option::kNew, loyer);
    set.newName = "Essence";
    Choose(*popUp, 1);
    EXPECT_EQ(set.edited, std::vector<std::string>{"Nouvelle cat\x8Egorie"});
    const std::int16_t essence = set.GetIDByName(P("Essence"));
    ASSERT_NE(essence, 0);
    EXPECT_EQ(popUp->GetValue(), essence);
    EXPECT_EQ(Items(*popUp), (std::vector<std::string>{"Nouvelle catégorie...", "-", "Alimentation", "Essence",
                                                        "Loyer", "Santé"}));
    // Out of order, the new record stays last.
    CPPString first = P("Zzz");
    // Renaming the first record to "Zzz" breaks the order on purpose.
    set.SetName(alimentation, first);
    set.newName = "Banque";
    Choose(*popUp, 1);
    EXPECT_EQ(Items(*popUp).back(), "Banque");
    // Declined: the former choice again.
    set.accepts = false;
    Choose(*popUp, 1);
    EXPECT_EQ(popUp->GetValue(), set.GetIDByName(P("Banque")));
    // One command for each of the three choices, the declined one included, so an owner cannot
    // take a command as proof that the record changed.
    EXPECT_EQ(owner.commands.size(), 3u);
}

TEST_F(ResourcePopUpTest, AFailureWhileCreatingChoosesTheFormerRecordAgainAndBeeps) {
    auto popUp = Make(0, resource_popup_option::kNew | resource_popup_option::kEdit, alimentation);
    set.fails = true;
    int beeps = 0;
    // The sink captures a local by reference and must be removed before the test ends.
    platform::SetAlertSoundSink([&] { ++beeps; });
    Choose(*popUp, 1);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(popUp->GetValue(), alimentation);
    EXPECT_EQ(set.CountResources(), 3);
    EXPECT_EQ(owner.commands, std::vector<std::int32_t>{kChoice});
    // With no record chosen the edit item is disabled; were it chosen, it would only beep.
    popUp->SetValue(0);
    EXPECT_EQ(Items(*popUp)[1], "(Modifier...)");
    // Moves the base button onto the edit item by position, past the override that takes ids, and
    // then reports the selection by hand. This reaches the no-record branch although the item is
    // disabled.
    popUp->CPPopUpButton::SetValue(2);
    popUp->ItemSelected(2);
    EXPECT_EQ(beeps, 2);
    platform::SetAlertSoundSink(nullptr);
    // The one entry comes from the failed creation; the edit attempt beeped before it opened an
    // editor.
    EXPECT_EQ(set.edited.size(), 1u);
}

TEST_F(ResourcePopUpTest, TheEditAndListItemsWorkOnTheChosenRecord) {
    auto popUp = Make(0, resource_popup_option::kEdit | resource_popup_option::kList, loyer);
    EXPECT_EQ(Items(*popUp), (std::vector<std::string>{"Modifier Loyer...", "Catégories...", "-", "Loyer",
                                                        "Alimentation", "Santé"}));
    // The name the editor will give the record. The id does not change, so the choice holds while
    // the edit item's title follows the new name.
    set.newName = "Loyer d'hiver";
    Choose(*popUp, 1);
    EXPECT_EQ(set.edited, std::vector<std::string>{"Loyer"});
    EXPECT_EQ(Items(*popUp)[0], "Modifier Loyer d'hiver...");
    EXPECT_EQ(popUp->GetValue(), loyer);
    // The list editor the dialogs give, else the plain choice of a record.
    std::vector<std::string> titles;
    // Stands in for the dialogs' editor: it notes the title, reports "Santé" as the picked record
    // and returns true, which makes the pop-up adopt that id. It captures a local by reference and
    // is removed after its single use, so the next choice goes to the plain prompt.
    SetResourceSetListEditor([&](CPResourceSet&, ConstStringPtr title, std::int16_t& id, bool) {
        titles.push_back(Bytes(title));
        id = sante;
        return true;
    });
    Choose(*popUp, 2);
    SetResourceSetListEditor(nullptr);
    EXPECT_EQ(titles, std::vector<std::string>{"Cat\x8Egories"});
    EXPECT_EQ(popUp->GetValue(), sante);
    {
        testing_prompts::ScriptedPrompts prompts;
        // No record is picked here. The pop-up keeps "Santé", yet the owner still gets the third
        // command.
        prompts.ExpectRecordChoice("Cat\xC3\xA9gories", std::nullopt);
        Choose(*popUp, 2);
    }
    EXPECT_EQ(popUp->GetValue(), sante);
    EXPECT_EQ(owner.commands.size(), 3u);
}

TEST_F(PopUpTest, AWrapperReachesAButtonMadeElsewhere) {
    CPPullDownButton pullDown(49, &owner, nullptr, kChoice, &host, nullptr, 1, 10, 10, 150, 26, 0);
    CPPopUpButton popUp(14, &owner, nullptr, kChoice, &host, nullptr, 2, 10, 50, 150, 26, 0);
    {
        // Built from the control alone, with no access to the button object. It is gone at the end
        // of the block while the button keeps working with its new value. Its positions skip the
        // hidden title, so 3 is "Devis", as in GetValue().
        CPMenuControlController wrapper(pullDown.GetNSControl());
        EXPECT_EQ(wrapper.GetMenu()->CountItems(), 3);
        wrapper.SelectItem(3);
        EXPECT_EQ(wrapper.GetSelectedItem(), 3);
    }
    EXPECT_EQ(pullDown.GetValue(), 3);
    CPMenuControlController wrapper(popUp.GetNSControl());
    // Nothing has been chosen yet, so selecting 0 leaves the pop-up without a choice.
    wrapper.SelectItem(0);
    EXPECT_EQ(wrapper.GetSelectedItem(), 0);
    wrapper.SelectItem(2);
    EXPECT_EQ(popUp.GetValue(), 2);
    EXPECT_EQ(wrapper.GetSelectedItem(), 2);
    Str255 text;
    EXPECT_EQ(Bytes(wrapper.GetMenu()->GetItemText(2, text)), "F\x8Evrier");
}

}  // namespace
