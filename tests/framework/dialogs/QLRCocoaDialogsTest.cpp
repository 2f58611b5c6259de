/*
 * Checks the dialog definitions that GetDialogDefinition finds by id. Some tests look closely at
 * single dialogs; others walk the ids from 0 to 1999 and compare totals, so adding, removing or
 * retyping an item in the table means bringing those numbers up to date. An item's index is its
 * number within the dialog, starting at 1, and need not be covered by the dialog's count. The
 * layout tests compare items with one another instead of fixing coordinates. The one test that
 * registers a definition of its own takes it out again at the end.
 */
#include "framework/dialogs/QLRCocoaDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

TEST(QLRCocoaDialogs, TheAlertHasItsButtonTextAndIcon) {
    const DialogDefinition* alert = GetDialogDefinition(900);
    // Stops the test here, since the lines below use the pointer.
    ASSERT_NE(alert, nullptr);
    EXPECT_STREQ(alert->title, "Alerte");
    EXPECT_EQ(alert->count, 3);
    ASSERT_EQ(alert->items.size(), 3u);
    const DialogItemDefinition& ok = alert->items[0];
    EXPECT_EQ(ok.index, 1);
    EXPECT_EQ(ok.type, kItemTypeDefaultButton);
    EXPECT_STREQ(ok.title, "OK");
    EXPECT_EQ(ok.left, 287);
    EXPECT_EQ(ok.top, 82);
    EXPECT_EQ(ok.width, 100);
    EXPECT_EQ(ok.height, 20);
    EXPECT_EQ(alert->items[1].type, kItemTypeStaticText);
    // The message item holds the placeholder ^0 instead of a text of its own, as do the message
    // items of dialogs 902 to 905.
    EXPECT_STREQ(alert->items[1].title, "^0");
    EXPECT_EQ(alert->items[2].type, kItemTypeIcon);
}

// 899 and 911 lie just outside the held run's ends at 900 and 910, and zero and a negative id must
// also give null.
TEST(QLRCocoaDialogs, IdsOutsideTheCatalogueHaveNone) {
    for (const std::int32_t id : {1506, 899, 911, 1214, 0, -900})
        EXPECT_EQ(GetDialogDefinition(id), nullptr) << id;
}

TEST(QLRCocoaDialogs, TheCatalogueHoldsFiftyThreeDefinitionsScaledAlike) {
    int found = 0;
    int converting = 0;
    // The limit keeps ids such as 4999, which another test registers for a while, out of the
    // totals.
    for (std::int32_t id = 0; id < 2000; ++id) {
        const DialogDefinition* definition = GetDialogDefinition(id);
        if (definition == nullptr) continue;
        ++found;
        converting += definition->convert ? 1 : 0;
        EXPECT_FLOAT_EQ(definition->hScale, 1.1f) << id;
        EXPECT_FLOAT_EQ(definition->vScale, 1.2f) << id;
        // The printing note's icon stands beyond its count.
        for (const DialogItemDefinition& item : definition->items) {
            // Dialog 1041 has a count of 1 and an icon with index 2, so the rule that indices stay
            // within the count cannot be asked of it.
            if (id != 1041) {
                EXPECT_LE(item.index, definition->count) << id;
            }
        }
    }
    EXPECT_EQ(found, 53);
    // 46 of 53 are marked for conversion, which leaves 7 that are not. MakesCombo below depends on
    // the same mark.
    EXPECT_EQ(converting, 46);
    EXPECT_STREQ(GetDialogDefinition(1504)->title, "Général:Facture");
    EXPECT_EQ(GetDialogDefinition(1502)->count, 103);
}

// The eight definitions whose items the table once left to their callers: each has its items,
// one per index up to its count, and the message of a standard dialog is its "^0" text.
TEST(QLRCocoaDialogs, TheStandardAndSmallDialogsHaveTheirItems) {
    // Each case gives the expected item kinds in index order, whatever order the table stores them
    // in.
    const struct {
        std::int32_t id;
        std::size_t entries;
        std::vector<std::int16_t> kinds;  // by index
    } cases[] = {
        {902, 4, {kItemTypeDefaultButton, kItemTypeButton, kItemTypeStaticText, kItemTypeIcon}},
        {903, 2, {kItemTypeDefaultButton, kItemTypeStaticText}},
        {904, 3, {kItemTypeDefaultButton, kItemTypeStaticText, kItemTypeIcon}},
        {905, 5, {kItemTypeDefaultButton, kItemTypeButton, kItemTypeStaticText, kItemTypePasswordText, kItemTypeIcon}},
        {909, 2, {kItemTypePicture, kItemTypeStaticText}},
        {910, 3, {kItemTypeDefaultButton, kItemTypeCancelButton, kItemTypePicture}},
        {1041, 2, {kItemTypeStaticText, kItemTypeIcon}},
        {1208, 8, {kItemTypeDefaultButton, kItemTypeButton, kItemTypeStaticText, kItemTypeEditText,
                   kItemTypeStaticText, kItemTypeEditText, kItemTypeStaticText, kItemTypeEditText}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const DialogDefinition* definition = GetDialogDefinition(c.id);
        ASSERT_NE(definition, nullptr);
        ASSERT_EQ(definition->items.size(), c.entries);
        // Zero marks an index not met yet. A second item with the same index finds its slot
        // filled, and an index without an item keeps the zero and fails the comparison after the
        // loop.
        std::vector<std::int16_t> kinds(c.kinds.size());
        for (const DialogItemDefinition& item : definition->items) {
            // Both bounds are asserted because the index is used as a subscript just below.
            ASSERT_GE(item.index, 1);
            // Measured against the expected kinds and not the definition's count, which is too
            // small for the icon of 1041.
            ASSERT_LE(item.index, static_cast<int>(kinds.size()));
            EXPECT_EQ(kinds[item.index - 1], 0) << "item " << item.index << " twice";
            kinds[item.index - 1] = item.type;
            EXPECT_GT(item.width, 0) << item.index;
            EXPECT_GT(item.height, 0) << item.index;
            // Each item must lie within its own dialog: left plus width may reach the right edge
            // but not pass it, and likewise downwards.
            EXPECT_LE(item.left + item.width, definition->width) << item.index;
            EXPECT_LE(item.top + item.height, definition->height) << item.index;
            // Limited to ids below 906 because the later dialogs in the list have fixed texts in
            // their static items. A null title is let through.
            if (item.type == kItemTypeStaticText && c.id < 906 && item.title != nullptr) {
                EXPECT_STREQ(item.title, "^0");
            }
        }
        EXPECT_EQ(kinds, c.kinds);
    }
    // Tells a missing item, given as a question mark, from an item without a title, given as an
    // empty string. The id must be one the table holds, as the definition is used unchecked.
    const auto title = [](std::int32_t id, int index) {
        for (const DialogItemDefinition& item : GetDialogDefinition(id)->items)
            if (item.index == index)
                return std::string(item.title != nullptr ? item.title : "");
        return std::string("?");
    };
    EXPECT_EQ(title(909, 1), "\u00F3\u0005");
    EXPECT_EQ(title(910, 1), "Oui");
    EXPECT_EQ(title(910, 2), "Non");
    EXPECT_EQ(title(905, 2), "Annuler");
    EXPECT_EQ(title(1208, 7), "Téléphone");
    EXPECT_EQ(GetDialogDefinition(1041)->count, 1) << "the icon stands beyond the count";
}

// What the catalogue says of the whole table: how many items of some kinds it holds, the default
// button as item 1 in 50 definitions and "Annuler" as item 2 in 45.
TEST(QLRCocoaDialogs, TheTableHoldsTheKindsTheCatalogueCounts) {
    std::map<std::int16_t, int> kinds;
    int defaultFirst = 0;
    int annulerSecond = 0;
    for (std::int32_t id = 0; id < 2000; ++id) {
        const DialogDefinition* definition = GetDialogDefinition(id);
        if (definition == nullptr)
            continue;
        for (const DialogItemDefinition& item : definition->items) {
            ++kinds[item.type];
            // The conditional applies to the whole test before it: 1 is added when both the index
            // and the type match, otherwise 0.
            defaultFirst += item.index == 1 && item.type == kItemTypeDefaultButton ? 1 : 0;
            // The null check comes first because building a std::string from a null pointer is
            // undefined.
            annulerSecond += item.index == 2 && item.title != nullptr && std::string(item.title) == "Annuler" ? 1 : 0;
        }
    }
    // Lists the kinds whose totals are fixed. Others, such as static texts and plain buttons, may
    // change in number without failing here.
    const std::pair<std::int16_t, int> counts[] = {
        {kItemTypeDefaultButton, 50}, {kItemTypeCancelButton, 1}, {kItemTypePicture, 2},   {kItemTypeIcon, 6},
        {kItemTypeProgressBar, 1},    {kItemTypePasswordText, 1}, {kItemTypeColorWell, 1}, {kItemTypeTabView, 6},
    };
    // Looking up a kind that never occurred inserts it with 0, so a missing kind is reported as a
    // wrong count.
    for (const auto& [kind, count] : counts)
        EXPECT_EQ(kinds[kind], count) << "kind " << kind;
    // The table holds 50 default buttons in total and 50 of them are item 1, so no dialog has its
    // default button under another index.
    EXPECT_EQ(defaultFirst, 50);
    EXPECT_EQ(annulerSecond, 45);
}

TEST(QLRCocoaDialogs, TheExportDialogHasItsFifteenItems) {
    const DialogDefinition* exporter = GetDialogDefinition(960);
    ASSERT_NE(exporter, nullptr);
    ASSERT_EQ(exporter->items.size(), 15u);
    const std::pair<int, std::string> titles[] = {
        {1, "Exporter"},
        {3, "Rubriques non exportées :"},
        {9, "Rubriques exportées :"},
        {13, "Format"},
        {15, "Exporter le nom des rubriques dans la première ligne"},
    };
    // Uses index - 1 as the position, which holds only while the items are stored in index order.
    // The next loop checks that order.
    for (const auto& [index, title] : titles) EXPECT_EQ(exporter->items[index - 1].title, title) << index;
    for (std::size_t i = 0; i < exporter->items.size(); ++i) EXPECT_EQ(exporter->items[i].index, int(i) + 1);
    // Position 13 is item 14, since positions start at 0 and indices at 1.
    EXPECT_EQ(exporter->items[13].type, kItemTypePopUpItem);
}

// Positions 3 and 9 are the two lists and 4 to 7 the four buttons. The buttons must fit in the gap
// between the lists and within the height of the left one.
TEST(QLRCocoaDialogs, ThePrintLayoutMoveButtonsStandBetweenItsLists) {
    const DialogDefinition* print = GetDialogDefinition(962);
    ASSERT_NE(print, nullptr);
    const DialogItemDefinition& left = print->items[3];
    const DialogItemDefinition& right = print->items[9];
    for (int i = 4; i < 8; ++i) {
        const DialogItemDefinition& button = print->items[i];
        EXPECT_EQ(button.type, kItemTypeButton);
        EXPECT_GT(button.left, left.left + left.width);
        EXPECT_LT(button.left + button.width, right.left);
        EXPECT_GE(button.top, left.top);
        EXPECT_LE(button.top + button.height, left.top + left.height);
        // Each button starts at or below the bottom of the one before it. The first is left out
        // because the item before it is a list.
        if (i > 4) {
            EXPECT_GE(button.top, print->items[i - 1].top + print->items[i - 1].height);
        }
    }
}

TEST(QLRCocoaDialogs, ExtraDefinitionsNeverReplaceBuiltInOnes) {
    // Static because the table hands back this very address later on, so the definition has to
    // outlive its registration.
    static const DialogDefinition extra{"Essai", 1, 0, 0, 100, 50, 1.1f, 1.2f, false};
    // An id already built in is refused, and the lookup goes on giving the built-in dialog.
    EXPECT_FALSE(SetExtraDialogDefinition(900, &extra));
    EXPECT_STREQ(GetDialogDefinition(900)->title, "Alerte");
    EXPECT_TRUE(SetExtraDialogDefinition(4999, &extra));
    EXPECT_EQ(GetDialogDefinition(4999), &extra);
    // Registering null takes the extra definition away, which also leaves the table as the other
    // tests expect it.
    EXPECT_TRUE(SetExtraDialogDefinition(4999, nullptr));
    EXPECT_EQ(GetDialogDefinition(4999), nullptr);
}

}  // namespace

namespace {

// Gives the first item with the index, passing over entries that open a tab page, or null when
// there is none. The callers use the result without a check, so they may ask only for indices the
// dialog has.
const DialogItemDefinition* Find(const DialogDefinition& definition, int index) {
    for (const DialogItemDefinition& item : definition.items)
        if (item.index == index && item.type != kItemTypeTabItemBegin)
            return &item;
    return nullptr;
}

// Whether the loader makes one combo box of an edit field and the user item after it.
bool MakesCombo(const DialogDefinition& definition, int field) {
    // Written as i + 1 < size so that an empty list does not wrap below zero and the last item is
    // never paired with one past the end.
    for (std::size_t i = 0; i + 1 < definition.items.size(); ++i) {
        const DialogItemDefinition& edit = definition.items[i];
        const DialogItemDefinition& arrow = definition.items[i + 1];
        if (edit.index != field)
            continue;
        // Decides at the first entry with the field's index and looks no further. The tops and the
        // bottoms may differ by 4 each, and the arrow may start up to 9 from the field's right
        // edge: a field at left 100 with width 80 ends at 180, so the arrow's left may lie from
        // 171 to 189.
        return definition.convert && edit.type == kItemTypeEditText && arrow.type == kItemTypeUserItem &&
               std::abs(arrow.top - edit.top) <= 4 &&
               std::abs((arrow.top + arrow.height) - (edit.top + edit.height)) <= 4 &&
               std::abs(arrow.left - (edit.left + edit.width)) <= 9;
    }
    return false;
}

// The combo lists name edit fields by index. Moving such a field or its arrow beyond the
// tolerances, or putting an entry between them, would leave two separate items.
TEST(QLRCocoaDialogs, TheOperationDialogsHaveEveryItemOnce) {
    const struct {
        std::int32_t id;
        std::size_t entries;
        std::vector<int> combos;
    } cases[] = {
        {1200, 6, {}},
        {1201, 64, {13, 21, 28, 35, 38, 41, 44, 47, 50}},
        {1202, 36, {8, 14, 22, 25, 28, 31, 34}},
        {1204, 78, {39, 45, 48, 51, 54, 57, 63, 66, 69}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const DialogDefinition* definition = GetDialogDefinition(c.id);
        ASSERT_NE(definition, nullptr);
        EXPECT_EQ(definition->items.size(), c.entries);
        // Counts entries of any kind for each index, so an index given twice fails just like one
        // left out. Entries beyond the count are covered by the total alone.
        for (int index = 1; index <= definition->count; ++index) {
            int found = 0;
            for (const DialogItemDefinition& item : definition->items)
                found += item.index == index ? 1 : 0;
            EXPECT_EQ(found, 1) << "item " << index;
        }
        for (int field : c.combos)
            EXPECT_TRUE(MakesCombo(*definition, field)) << "combo " << field;
    }
}

// The relations matter more than the numbers here: rows may be moved as long as the pairs stay
// side by side and the right-hand column stays clear of the main part.
TEST(QLRCocoaDialogs, TheOperationDialogsRowsStandWhereItsCodeMovesThem) {
    const DialogDefinition& operation = *GetDialogDefinition(1201);
    // Beside means the same top, with the second item starting strictly to the right of the first
    // one's edge.
    const auto beside = [&](int left, int right) {
        const DialogItemDefinition* a = Find(operation, left);
        const DialogItemDefinition* b = Find(operation, right);
        return a->top == b->top && b->left > a->left + a->width;
    };
    EXPECT_TRUE(beside(40, 43)) << "Affectation beside Mois";
    EXPECT_TRUE(beside(46, 49)) << "Affaire beside Tiers";
    EXPECT_LT(Find(operation, 20)->top, Find(operation, 27)->top) << "the VAT row above the mode's";
    // The right edge of the widest reaching item numbered below 59. Items 59 to 64 must start
    // there or further right.
    int mainRight = 0;
    for (const DialogItemDefinition& item : operation.items)
        if (item.index < 59)
            mainRight = std::max(mainRight, item.left + item.width);
    for (int index = 59; index <= 64; ++index)
        EXPECT_GE(Find(operation, index)->left, mainRight) << "the right-hand column, item " << index;

    const DialogDefinition& automatic = *GetDialogDefinition(1204);
    EXPECT_EQ(Find(automatic, 5)->type, kItemTypeTabView);
    std::vector<std::string> pages;
    for (const DialogItemDefinition& item : automatic.items) {
        if (item.type != kItemTypeTabItemBegin)
            continue;
        // Each page entry names the tab view it belongs to by index; item 5 was checked to be that
        // view just above.
        EXPECT_EQ(item.tab, 5);
        pages.emplace_back(item.title);
        if (pages.back() == "Pro") {
            EXPECT_EQ(item.hOffset, -469);
            EXPECT_EQ(item.vOffset, -60);
        }
    }
    // The pages are compared in stored order, so swapping two of them fails even when none is
    // missing.
    EXPECT_EQ(pages, (std::vector<std::string>{"Génération", "Opération", "Pro", "Sous-opérations"}));
}

}  // namespace
