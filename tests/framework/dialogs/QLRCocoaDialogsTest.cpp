#include "framework/dialogs/QLRCocoaDialogs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QLRCocoaDialogs, TheAlertHasItsButtonTextAndIcon) {
    const DialogDefinition* alert = GetDialogDefinition(900);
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
    EXPECT_STREQ(alert->items[1].title, "^0");
    EXPECT_EQ(alert->items[2].type, kItemTypeIcon);
}

TEST(QLRCocoaDialogs, IdsOutsideTheCatalogueHaveNone) {
    for (const std::int32_t id : {1506, 899, 911, 1214, 0, -900})
        EXPECT_EQ(GetDialogDefinition(id), nullptr) << id;
}

TEST(QLRCocoaDialogs, TheCatalogueHoldsFiftyThreeDefinitionsScaledAlike) {
    int found = 0;
    int converting = 0;
    for (std::int32_t id = 0; id < 2000; ++id) {
        const DialogDefinition* definition = GetDialogDefinition(id);
        if (definition == nullptr) continue;
        ++found;
        converting += definition->convert ? 1 : 0;
        EXPECT_FLOAT_EQ(definition->hScale, 1.1f) << id;
        EXPECT_FLOAT_EQ(definition->vScale, 1.2f) << id;
        for (const DialogItemDefinition& item : definition->items)
            EXPECT_LE(item.index, definition->count) << id;
    }
    EXPECT_EQ(found, 53);
    EXPECT_EQ(converting, 46);
    EXPECT_STREQ(GetDialogDefinition(1504)->title, "Général:Facture");
    EXPECT_EQ(GetDialogDefinition(1502)->count, 103);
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
    for (const auto& [index, title] : titles) EXPECT_EQ(exporter->items[index - 1].title, title) << index;
    for (std::size_t i = 0; i < exporter->items.size(); ++i) EXPECT_EQ(exporter->items[i].index, int(i) + 1);
    EXPECT_EQ(exporter->items[13].type, kItemTypePopUpItem);
}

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
        if (i > 4) {
            EXPECT_GE(button.top, print->items[i - 1].top + print->items[i - 1].height);
        }
    }
}

TEST(QLRCocoaDialogs, ExtraDefinitionsNeverReplaceBuiltInOnes) {
    static const DialogDefinition extra{"Essai", 1, 0, 0, 100, 50, 1.1f, 1.2f, false};
    EXPECT_FALSE(SetExtraDialogDefinition(900, &extra));
    EXPECT_STREQ(GetDialogDefinition(900)->title, "Alerte");
    EXPECT_TRUE(SetExtraDialogDefinition(4999, &extra));
    EXPECT_EQ(GetDialogDefinition(4999), &extra);
    EXPECT_TRUE(SetExtraDialogDefinition(4999, nullptr));
    EXPECT_EQ(GetDialogDefinition(4999), nullptr);
}

}  // namespace
