// The built-in popup texts, the maps between stored codes and menu items, and the arrows that
// step an analysis period.

#include "model/records/MenuTexts.h"

#include "framework/foundation/core/CPPeriod.h"
#include "framework/foundation/text/DateText.h"
#include "platform/input/KeyModifiers.h"
#include "platform/text/TextServices.h"
#include "tests/testing/LocaleTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>

// Apart from the names of the tests compiled with it in one batch.
namespace menu_texts_test {

namespace {

namespace key = platform::key_modifier;

// The item's text as UTF-8, or "<none>" when the table has no such item.
std::string Item(std::int16_t menu, std::int16_t item) {
    Str255 text;
    // The fill gives the length byte a known value, so a lookup that refuses the item but still
    // writes to the text is caught by the check below.
    std::memset(text, 0xA5, sizeof text);
    if (!GetEnumerationText(menu, item, text)) {
        EXPECT_EQ(text[0], 0xA5) << "a refused item leaves the text untouched";
        return "<none>";
    }
    return platform::PStringToUtf8(text);
}

// Items are numbered from 1, so 0 and -1 are refused, as is the number after the last item: menu
// 14 ends at 12 and refuses 13. A menu number without a table, such as 12 or 94, refuses even item
// 1. Texts must match letter for letter, accents and case included.
TEST(EnumerationTextTest, GivesTheItemsOfTheTableAndNothingElse) {
    struct Case {
        std::int16_t menu;
        std::int16_t item;
        const char* text;
    };
    const Case cases[] = {
        {14, 1, "Janvier"},
        {14, 12, "Décembre"},
        {14, 13, "<none>"},
        {14, 0, "<none>"},
        {14, -1, "<none>"},
        {251, 7, "18"},
        {23, 1, "9"},
        {149, 3, ""},
        {149, 11, "Factures"},
        {12, 1, "<none>"},
        {94, 1, "<none>"},
        {0, 1, "<none>"},
        {13, 1, "Non définie"},
        {72, 1, "Non défini"},
        {18, 3, "poinTé"},
        {19, 2, "Semaines(s)"},
        {79, 2, "Engagé"},
        {93, 1, "Prévu"},
        {42, 3, "Supprimer…"},
        {34, 7, "jusqu'au"},
        {32, 1, "Ventes de biens taux normal"},
        {32, 15, "Acquisitions CE taux normal immobilisÈe"},
        {32, 20, "Versements de TVA"},
        {32, 21, "<none>"},
        {64, 15, "Soldée"},
        {71, 7, "Opérations non bancaires"},
        {150, 1, "Tous clients"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Item(c.menu, c.item), c.text) << c.menu << "/" << c.item;
}

TEST(EnumerationTextTest, EachMenuHasItsNumberOfItems) {
    struct Case {
        std::int16_t menu;
        std::int16_t count;
    };
    const Case cases[] = {
        {13, 1}, {14, 12}, {15, 1},  {16, 1},  {17, 2},  {18, 3},  {19, 5},  {20, 2},  {23, 7},  {25, 9},
        {26, 1}, {28, 3},  {29, 2},  {30, 3},  {31, 6},  {32, 20}, {33, 7},  {34, 7},  {35, 7},  {36, 7},
        {37, 7}, {38, 3},  {39, 2},  {40, 4},  {41, 2},  {42, 3},  {43, 7},  {44, 3},  {49, 3},  {50, 1},
        {51, 2}, {52, 4},  {53, 6},  {54, 1},  {55, 1},  {56, 1},  {57, 3},  {58, 1},  {59, 1},  {60, 5},
        {61, 6}, {62, 1},  {63, 1},  {64, 15}, {65, 2},  {66, 2},  {67, 4},  {68, 1},  {69, 5},  {70, 1},
        {71, 7}, {72, 1},  {73, 1},  {74, 5},  {75, 2},  {76, 2},  {77, 2},  {78, 4},  {79, 2},  {86, 2},
        {93, 2}, {136, 1}, {137, 1}, {141, 2}, {142, 4}, {144, 3}, {147, 3}, {148, 4}, {149, 11}, {150, 1},
        {251, 7},
    };
    // Probing the last item and the one after it pins the length of a table: menu 14 must answer
    // for 12 and refuse 13. A menu that gains or loses an item needs its count changed here.
    for (const Case& c : cases) {
        EXPECT_NE(Item(c.menu, c.count), "<none>") << c.menu;
        EXPECT_EQ(Item(c.menu, static_cast<std::int16_t>(c.count + 1)), "<none>") << c.menu;
    }
    // These numbers lie beside or between the tables, for example 250 and 252 around 251, so a
    // table filed under a neighbouring number shows up.
    for (std::int16_t menu : {0, 1, 11, 12, 94, 135, 138, 143, 145, 146, 151, 250, 252})
        EXPECT_EQ(Item(menu, 1), "<none>") << menu;
}

TEST(EnumerationTextTest, CopiesTheMacRomanBytesWithTheirLength) {
    Str255 text;
    ASSERT_TRUE(GetEnumerationText(42, 3, text));
    // Compares the raw bytes, without conversion: nine letters and the one-byte ellipsis 0xC9 make
    // a length of 10, so 11 bytes are taken from the buffer.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text), text[0] + 1u), "\x0A" "Supprimer\xC9");
}

TEST(EnumerationTextTest, TheComparisonMenuHasSevenDistinctTexts) {
    std::set<std::string> texts;
    for (std::int16_t item = 1; item <= 7; ++item)
        texts.insert(Item(33, item));
    EXPECT_EQ(texts.size(), 7u);
    EXPECT_EQ(Item(33, 6), "supérieur(e) ou égal(e) à");
    EXPECT_EQ(Item(33, 7), "inférieur(e) ou égal(e) à");
}

TEST(CategoryKindTest, KindsAbove3CountAs0) {
    // Pairs of stored kind and expected kind: 3 is the last one kept, 4 the first that turns into
    // 0, and 255 the largest the byte can hold.
    const std::uint8_t cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {255, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeCategoryKind(c[0]), c[1]) << int{c[0]};
}

TEST(AccountTypeMapTest, EachTypeHasItsItemOfMenu71AndComesBack) {
    const char* const texts[] = {"Chèque",  "Epargne", "Placement", "Patrimoine",
                                 "Caisse",  "Crédit",  "Opérations non bancaires"};
    // The item number is not spelled out: its text in menu 71 shows that the type maps to the
    // right entry, and the way back must give the same type.
    for (std::uint8_t type = 1; type <= 7; ++type) {
        const std::int16_t item = AccountTypeToMenuItem(type);
        EXPECT_EQ(Item(71, item), texts[type - 1]) << int{type};
        EXPECT_EQ(MenuItemToAccountType(item), type);
    }
}

// The fallback agrees both ways: a type outside 1 to 7 shows the first entry, and an item outside
// the menu is stored as that entry's type, 1.
TEST(AccountTypeMapTest, UnknownValuesFallBackToCheque) {
    for (std::uint8_t type : {0, 8, 255})
        EXPECT_EQ(Item(71, AccountTypeToMenuItem(type)), "Chèque") << int{type};
    for (std::int16_t item : {0, 8, -1})
        EXPECT_EQ(MenuItemToAccountType(item), 1) << item;
}

TEST(ColorModeMapTest, OperationListModesAndMenu43) {
    // Indexed by stored mode. Modes and items follow different orders: mode 4 is item 7, while
    // modes 7 and 8 are items 5 and 6. Modes 5, 6, 9 and 10 fall back to item 2.
    const std::int16_t items[] = {1, 2, 3, 4, 7, 2, 2, 5, 6, 2, 2};
    for (std::uint8_t mode = 0; mode <= 10; ++mode)
        EXPECT_EQ(ListColorModeToMenuItem(mode), items[mode]) << int{mode};
    EXPECT_EQ(ListColorModeToMenuItem(255), 2);

    // Indexed by menu item: item 7 gives mode 4 again. Items 0, 8 and 9 are outside the seven of
    // menu 43 and give mode 1, the mode behind item 2.
    const std::uint8_t modes[] = {1, 0, 1, 2, 3, 7, 8, 4, 1, 1};
    for (std::int16_t item = 0; item <= 9; ++item)
        EXPECT_EQ(MenuItemToListColorMode(item), modes[item]) << item;

    // A document-kind or customer mode, which menu 43 lacks, shows as by expense/income and is
    // written back as such.
    for (std::uint8_t mode : {5, 6}) {
        EXPECT_EQ(Item(43, ListColorModeToMenuItem(mode)), "Selon dépense/recette");
        EXPECT_EQ(MenuItemToListColorMode(ListColorModeToMenuItem(mode)), 1);
    }
    for (std::uint8_t mode : {0, 1, 2, 3, 4, 7, 8})
        EXPECT_EQ(MenuItemToListColorMode(ListColorModeToMenuItem(mode)), mode);
}

TEST(ColorModeMapTest, InvoiceListModesAndMenu53) {
    // Modes 2, 3 and 4 and the unknown 9 share item 1 with mode 0, so a round trip through the
    // menu turns mode 3 into 0.
    const std::int16_t items[] = {1, 2, 1, 1, 1, 3, 4, 5, 6, 1};
    for (std::uint8_t mode = 0; mode <= 9; ++mode)
        EXPECT_EQ(InvoiceColorModeToMenuItem(mode), items[mode]) << int{mode};

    // The fallback differs from the other direction: items 0 and 7, outside the menu, give mode 5,
    // whose own item is 3, whereas an unknown mode shows item 1.
    const std::uint8_t modes[] = {5, 0, 1, 5, 6, 7, 8, 5};
    for (std::int16_t item = 0; item <= 7; ++item)
        EXPECT_EQ(MenuItemToInvoiceColorMode(item), modes[item]) << item;

    for (std::uint8_t mode : {2, 3, 4})
        EXPECT_EQ(Item(53, InvoiceColorModeToMenuItem(mode)), "Unie");
    for (std::uint8_t mode : {0, 1, 5, 6, 7, 8})
        EXPECT_EQ(MenuItemToInvoiceColorMode(InvoiceColorModeToMenuItem(mode)), mode);
}

class StepPeriodTest : public testing_locale::ParisTest {
protected:
    void TearDown() override {
        // The key source is not part of the test object, so it is cleared here; otherwise the last
        // keys held would act on later tests.
        platform::SetKeyModifierSource(nullptr);
        ParisTest::TearDown();
    }
    static void HoldKeys(std::uint16_t modifiers) {
        // The lambda keeps its own copy of the modifiers, because it is called after this function
        // has returned.
        platform::SetKeyModifierSource([modifiers] { return modifiers; });
    }
};

TEST_F(StepPeriodTest, MovesOrResizesByTheKeysHeld) {
    struct Case {
        const char* what;
        std::uint16_t modifiers;
        bool forward;
        std::uint16_t from[4];  // start month, year, end month, year
        std::uint16_t to[4];
    };
    // Without keys the period jumps by its own length: November 2023 to February 2024 is four
    // months, so the next one is March to June. Option moves both ends by one month and wins over
    // shift. Shift moves the end alone and stops at a single month.
    const Case cases[] = {
        {"next period of the same length", 0, true, {1, 2024, 3, 2024}, {4, 2024, 6, 2024}},
        {"previous period of the same length", 0, false, {1, 2024, 3, 2024}, {10, 2023, 12, 2023}},
        {"across the year", 0, true, {11, 2023, 2, 2024}, {3, 2024, 6, 2024}},
        {"a whole year", 0, false, {1, 2024, 12, 2024}, {1, 2023, 12, 2023}},
        {"option slides by a month", key::kOption, true, {1, 2024, 3, 2024}, {2, 2024, 4, 2024}},
        {"option slides back", key::kOption, false, {1, 2024, 3, 2024}, {12, 2023, 2, 2024}},
        {"option before shift", key::kOption | key::kShift, true, {1, 2024, 3, 2024}, {2, 2024, 4, 2024}},
        {"shift adds a month", key::kShift, true, {1, 2024, 3, 2024}, {1, 2024, 4, 2024}},
        {"shift drops a month", key::kShift, false, {1, 2024, 3, 2024}, {1, 2024, 2, 2024}},
        {"never below a month", key::kShift, false, {5, 2024, 5, 2024}, {5, 2024, 5, 2024}},
        {"other keys count for nothing", key::kCommand | key::kControl, true, {1, 2024, 1, 2024},
         {2, 2024, 2, 2024}},
    };
    for (const Case& c : cases) {
        HoldKeys(c.modifiers);
        CPMonthPeriod period(c.from[0], c.from[1], c.from[2], c.from[3]);
        if (c.forward)
            StepPeriodForward(period);
        else
            StepPeriodBackward(period);
        std::uint16_t startMonth = 0, startYear = 0, endMonth = 0, endYear = 0;
        period.GetStartMonth(startMonth, startYear);
        period.GetEndMonth(endMonth, endYear);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(startMonth, c.to[0]);
        EXPECT_EQ(startYear, c.to[1]);
        EXPECT_EQ(endMonth, c.to[2]);
        EXPECT_EQ(endYear, c.to[3]);
        EXPECT_EQ(GetCPDateDay(period.GetStartDate()), 1);
        // The month pairs alone would not show a wrong day: a period ends on the last day of its
        // month, the 29th where a case ends in February 2024.
        EXPECT_EQ(period.GetEndDate(), GetLastDayOfMonth(MakeCPDate(1, c.to[2], c.to[3])));
    }
}

}  // namespace
}  // namespace menu_texts_test
