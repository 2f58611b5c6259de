/*
 * Pins down the fixed table of menu definitions, read in two ways: GetMenuDefinitions gives the
 * whole table with its count, and GetMenuDefinition gives one entry by id or null. The first tests
 * hold the ids, their order and the titles, and the ids that must give null. The next ones look
 * closely at chosen menus and items, and the last walks the whole table for the rules that tie
 * entries together. Titles are stored in Mac Roman, so expected text is either converted by
 * MacRoman or written with byte escapes. The tests share no state and can run in any order.
 */
#include "framework/views/CPMenuDefinitions.h"

#include "framework/foundation/text/CPPString.h"
#include "platform/text/TextServices.h"

#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using testing_pstring::Bytes;

// The title's Mac Roman bytes, from its UTF-8 text.
std::string MacRoman(const std::string& utf8) {
    // A Str255 is a length byte followed by up to 255 characters, which leaves ample room for the
    // titles below.
    Str255 text;
    platform::Utf8ToPString(utf8.data(), utf8.size(), text);
    return Bytes(text);
}

// Building a std::string from a null pointer is undefined, so null becomes "". The price is that a
// missing title and an empty one compare equal here; a test that must tell them apart has to look
// at the pointer itself.
std::string Title(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

TEST(MenuDefinitionsTest, EveryIdHasItsTitle) {
    struct Case {
        std::int32_t id;
        const char* title;
    };
    // Kept in the order of the table, by ascending id, because the loop below pairs cases[i] with
    // all[i]. A new menu goes in at its place by id, and both counts of 152 go up with it. An
    // empty title also matches a null one, since Title folds the two together.
    const Case cases[] = {
        {12, "Format d'export"},
        {13, "Affectation de TVA"},
        {14, "Mois"},
        {15, "Modes"},
        {16, "Catégories"},
        {17, "Type"},
        {18, "Statut"},
        {19, "Unités temps"},
        {20, "Prédéfinies"},
        {21, "Statut"},
        {22, "Fonts"},
        {23, "Sizes"},
        {25, "Classement"},
        {26, "Devises"},
        {27, "SousPrédéfinies"},
        {28, "Automatique panels"},
        {29, "Predefinie panels"},
        {30, "Type de mode"},
        {31, ""},
        {32, "Affectations de TVA"},
        {33, "Sélection montant"},
        {34, "Sélection date"},
        {35, "Sélection numéro"},
        {36, "Sélection date √"},
        {37, "Séléction relevé"},
        {38, "Sélection type de montant"},
        {39, "Séléction libellé"},
        {40, "Sélection mode de sélection"},
        {41, "Couleurs"},
        {42, "Sélection prédéfinies"},
        {44, ""},
        {45, "Tri colonnes liste"},
        {46, "Affichage Soldes"},
        {47, "Affichage Totaux"},
        {48, "List click mode"},
        {50, "Postes"},
        {52, "Prêts & Placements"},
        {53, ""},
        {54, "Comptes de virement"},
        {55, "Comptes de virement"},
        {56, "Chéquiers"},
        {57, "Types de catégories"},
        {58, ""},
        {59, "Affaires"},
        {60, ""},
        {61, "Etat facture"},
        {62, "Clients"},
        {63, "Articles"},
        {64, ""},
        {65, "Comptes"},
        {66, ""},
        {67, ""},
        {68, ""},
        {69, ""},
        {70, "Affectations"},
        {71, "Affectations"},
        {72, ""},
        {73, "Famille"},
        {128, "\x14"},
        {129, "Fichier"},
        {130, "Édition"},
        {131, "Fenêtres"},
        {132, "Graphiques"},
        {133, "Graphique"},
        {139, "Importer"},
        {140, "Exporter"},
        {149, ""},
        {150, ""},
        {200, "Clients"},
        {201, "Fournisseurs"},
        {202, "Tiers"},
        {203, "Recettes"},
        {204, "Dépenses"},
        {205, "Epargne"},
        {206, "Résultat"},
        {207, "Affaires"},
        {208, "Affectations"},
        {209, "Articles"},
        {210, "Activité"},
        {211, "Trésorerie"},
        {212, "Suivis"},
        {213, "Trésorerie"},
        {214, "Paramètres du groupe"},
        {251, "Taille"},
        {252, "Style"},
        {253, "Couleur"},
        {1000, "Groupe"},
        {1100, "Comptes"},
        {1101, "Édition"},
        {1102, "Extras"},
        {2000, "Compte"},
        {2100, "Liste"},
        {2110, "Liste"},
        {2150, "Édition"},
        {2200, "Portefeuille"},
        {2201, "Portefeuille"},
        {2202, "Édition"},
        {2300, "Trésorerie"},
        {2301, "Édition"},
        {2400, "Internet"},
        {2401, "Édition"},
        {2500, "Suivi"},
        {2501, "Édition"},
        {2600, "Filtres"},
        {2601, "Édition"},
        {2700, "Notes"},
        {2800, "Relevés"},
        {2801, "Édition"},
        {2900, "Suivi"},
        {2901, "Édition"},
        {3000, "Suivi"},
        {3001, "Édition"},
        {3100, "Site web"},
        {5000, "Solde global"},
        {5100, "Suivi"},
        {5101, "Édition"},
        {5200, "Filtres globaux"},
        {5201, "Édition"},
        {5300, "Trésorerie globale"},
        {5400, "Portefeuille global"},
        {5401, "Édition"},
        {5500, "Budget"},
        {5501, "Édition"},
        {5600, "TVA"},
        {5601, "Édition"},
        {5700, "Suivi"},
        {5701, "Édition"},
        {5800, "Suivi"},
        {5801, "Édition"},
        {5900, "Plan comptable"},
        {5901, "Édition"},
        {6000, "Tableau de bord"},
        {6100, "Factures"},
        {6101, "Édition"},
        {6300, "Ventes"},
        {6400, "Immobilisations"},
        {6401, "Édition"},
        {6500, "Suivi"},
        {6501, "Édition"},
        {6600, "Suivi"},
        {6601, "Édition"},
        {6700, "Echéancier"},
        {6800, "Déclaration"},
        {9000, "Détail"},
        {9001, "Édition"},
        {9100, "Aperçu"},
        {9101, "Fichier"},
        {9200, "Paramètres"},
        {9201, "Édition"},
        {9202, "Édition"},
        {9203, "Édition"},
        {9204, "Édition"},
    };
    std::int32_t count = 0;
    const CPMenuDefinition* all = GetMenuDefinitions(count);
    // Both sizes are asserted, not merely expected: the loop runs to the table's count and indexes
    // cases with it, so a longer table would read past the end of the array.
    ASSERT_EQ(count, 152);
    ASSERT_EQ(std::size(cases), 152u);
    for (std::int32_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(all[i].id, c.id);
        const CPMenuDefinition* definition = GetMenuDefinition(c.id);
        // Stops the test here, since the next lines read through the pointer.
        ASSERT_NE(definition, nullptr) << c.id;
        EXPECT_EQ(definition->id, c.id);
        // The two sides start in different encodings: é is two bytes in the UTF-8 literal and the
        // single byte 0x8E in the table, so the literal is converted before the comparison.
        EXPECT_EQ(Title(definition->title), MacRoman(c.title)) << c.id;
    }
    // The ellipsis is one character.
    EXPECT_EQ(Title(GetMenuDefinition(129)->items[3].title), "Nouveau compte\xC9");
}

TEST(MenuDefinitionsTest, IdsOutsideTheTableGiveNone) {
    // The ids lie just outside the ends (11 before 12, 9205 after 9204), in the gaps of one (24,
    // 43, 49, 51) and beside or within the wider ones, such as 74 and 127 between 73 and 128. Zero
    // and a negative id must give null as well.
    for (std::int32_t id : {0, 11, 24, 43, 49, 51, 74, 100, 127, 250, 254, 999, 9205, -1})
        EXPECT_EQ(GetMenuDefinition(id), nullptr) << id;
}

TEST(MenuDefinitionsTest, TheSizesAreEightWithoutCommand) {
    const CPMenuDefinition* sizes = GetMenuDefinition(251);
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(Title(sizes->title), "Taille");
    // Asserted because the loop reads eight items whatever the count says.
    ASSERT_EQ(sizes->count, 8);
    const char* const expected[] = {"6", "9", "10", "11", "12", "14", "18", "24"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Title(sizes->items[i].title), expected[i]);
        EXPECT_EQ(sizes->items[i].type, CPMenuItemType::kLine);
        // Lines without a command carry -1, not 0: TheTableHoldsTogether refuses 0 for the lines
        // of a menu outside the pop-up lists, and 251 is one of those.
        EXPECT_EQ(sizes->items[i].command, -1);
        // An item's index counts from 1 while the array counts from 0, so items[0] has index 1.
        EXPECT_EQ(sizes->items[i].index, i + 1);
    }
}

TEST(MenuDefinitionsTest, SomePopUpListsHaveNoItems) {
    for (std::int32_t id : {20, 22, 27, 65}) {
        const CPMenuDefinition* definition = GetMenuDefinition(id);
        ASSERT_NE(definition, nullptr) << id;
        EXPECT_EQ(definition->count, 0) << id;
        // An empty list has a null item pointer rather than a pointer to an empty array, so code
        // that walks a definition must go by its count before it reads items.
        EXPECT_EQ(definition->items, nullptr) << id;
    }
}

// Savings, business cases, allocations and activity follow "Résultat", and the group's settings
// lists close the menu: their displays have no other way in.
TEST(MenuDefinitionsTest, TheGroupMenuHoldsTheAnalysesSubMenus) {
    const CPMenuDefinition* group = GetMenuDefinition(1000);
    ASSERT_NE(group, nullptr);
    // Counts items of all types, so the 13 sub-menus collected below are part of these 30.
    EXPECT_EQ(group->count, 30);
    std::vector<std::int32_t> subMenus;
    for (std::int32_t i = 0; i < group->count; ++i)
        if (group->items[i].type == CPMenuItemType::kSub)
            subMenus.push_back(group->items[i].menu);
    // The order is that of the menu, not of the ids: 209 comes first and 206 stands before 205.
    // For a sub-menu item, the menu field holds the id of the definition it opens.
    EXPECT_EQ(subMenus, (std::vector<std::int32_t>{209, 200, 201, 202, 203, 204, 206, 205, 207, 208, 210, 211, 214}));
    const CPMenuDefinition* settings = GetMenuDefinition(214);
    ASSERT_NE(settings, nullptr);
    std::vector<std::int32_t> commands;
    for (std::int32_t i = 0; i < settings->count; ++i)
        commands.push_back(settings->items[i].command);
    // The commands are gathered without looking at the item type, so an added separator or a
    // changed order in menu 214 fails here just as a changed command does.
    EXPECT_EQ(commands, (std::vector<std::int32_t>{3025, 3026, 3027, 3028, 3030, 2164}));
    // Each item leads to a group display: none runs a command of another place.
    const struct {
        std::int32_t menu;
        // Counted from 1 like an item's index, hence the minus one below: {210, 22, 2022} reads
        // items[21].
        int item;
        std::int32_t command;
    } cases[] = {{205, 1, 2019}, {205, 3, 2150}, {210, 7, 2139}, {210, 22, 2022}, {210, 24, 2016}};
    for (const auto& c : cases)
        EXPECT_EQ(GetMenuDefinition(c.menu)->items[c.item - 1].command, c.command) << c.menu << " " << c.item;
}

TEST(MenuDefinitionsTest, ItemsCarryTheirCommandShortcutAndModifiers) {
    struct Case {
        std::int32_t id;
        // Counted from 1. A 0 stands for the menu's own title instead of an item, and the other
        // fields of that case are then ignored.
        int item;
        CPMenuItemType type;
        // Already in Mac Roman and compared without conversion, unlike the titles of the first
        // test.
        std::string title;
        std::int32_t command;
        char shortcut;
        // Tells apart items that share a shortcut: in menu 2100 both first items use 'N', one with
        // 256 and the other with 2304.
        std::int32_t modifier;
    };
    // One command may sit in several menus under different titles, as 3100 does in 2100 and 2110.
    // When adding a title, mind that a hex escape takes in all hex digits that follow it: \x8E
    // before an "r" ends where it should, but before an "e" the literal must be split in two.
    const Case cases[] = {
        {128, 1, CPMenuItemType::kLine, "\xCB propos de Quillora\xC9", 1, 0, 0},
        {129, 5, CPMenuItemType::kLine, "Ouvrir un compte\xC9", 3, 'O', 256},
        {129, 3, CPMenuItemType::kSep, "", 0, 0, 0},
        {129, 25, CPMenuItemType::kLine, "Imprimer\xC9", 9, 'P', 256},
        {2100, 1, CPMenuItemType::kLine, "Nouvelles op\x8Erations\xC9", 3100, 'N', 256},
        {2100, 2, CPMenuItemType::kLine, "Nouvelles sous-op\x8Erations\xC9", 3101, 'N', 2304},
        {2110, 1, CPMenuItemType::kLine, "Achat-vente de titres\xC9", 3102, 'N', 256},
        {2110, 3, CPMenuItemType::kLine, "Op\x8Erations sur liquidit\x8Es\xC9", 3100, 'N', 768},
        {2150, 28, CPMenuItemType::kLine, "Masquer le reste", 3021, '-', 768},
        {210, 22, CPMenuItemType::kLine, "Tableau de bord", 2022, '/', 256},
        {9101, 14, CPMenuItemType::kLine, "Quitter", 10, 'Q', 256},
        {139, 1, CPMenuItemType::kSub, "Import texte\xC9", 0, 0, 0},
        {6700, 1, CPMenuItemType::kLine, "Synchroniser avec iCal\xAA", 4310, 0, 0},
        {36, 0, CPMenuItemType::kNone, "", 0, 0, 0},
        {42, 4, CPMenuItemType::kNone, "-", 0, 0, 0},
        {61, 4, CPMenuItemType::kSep, "", 0, 0, 0},
        {149, 3, CPMenuItemType::kNone, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const CPMenuDefinition* definition = GetMenuDefinition(c.id);
        ASSERT_NE(definition, nullptr) << c.id;
        // The expected title is written out here and not taken from the case, so item 0 serves
        // menu 36 alone.
        if (c.item == 0) {
            EXPECT_EQ(Title(definition->title), "S\x8Election date \xC3") << c.id;
            continue;
        }
        // Keeps the index below within the menu's items. Going on with a shorter menu would read
        // past its array.
        ASSERT_LE(c.item, definition->count) << c.id;
        const CPMenuItemDefinition& item = definition->items[c.item - 1];
        EXPECT_EQ(item.index, c.item) << c.id;
        EXPECT_EQ(item.type, c.type) << c.id << "/" << c.item;
        EXPECT_EQ(Title(item.title), c.title) << c.id << "/" << c.item;
        EXPECT_EQ(item.command, c.command) << c.id << "/" << c.item;
        EXPECT_EQ(item.shortcut, c.shortcut) << c.id << "/" << c.item;
        EXPECT_EQ(item.modifier, c.modifier) << c.id << "/" << c.item;
    }
    // Pop-up separators have no title; menu-bar ones neither; an entry titled "" keeps its title.
    EXPECT_EQ(GetMenuDefinition(61)->items[3].title, nullptr);
    EXPECT_EQ(GetMenuDefinition(129)->items[2].title, nullptr);
    ASSERT_NE(GetMenuDefinition(149)->items[2].title, nullptr);
}

TEST(MenuDefinitionsTest, TheTableHoldsTogether) {
    std::int32_t count = 0;
    const CPMenuDefinition* all = GetMenuDefinitions(count);
    // Filled completely in the first pass, so that the check of the sub-menus at the end also
    // accepts one that names a definition further down the table.
    std::set<std::int32_t> ids;
    for (std::int32_t i = 0; i < count; ++i) {
        const CPMenuDefinition& definition = all[i];
        if (i > 0) {
            // Strictly less, so this proves both the ascending order and that no id appears twice.
            EXPECT_LT(all[i - 1].id, definition.id);
        }
        ids.insert(definition.id);
        // Holds in both directions: no items means a null pointer, and a null pointer means a
        // count of 0.
        EXPECT_EQ(definition.items == nullptr, definition.count == 0) << definition.id;
        // The pop-up lists are the ids below 128 plus 149 and 150. A new list with an id elsewhere
        // must be named here, or its items of type kNone fail the checks for the other menus.
        const bool popUpList = definition.id < 128 || definition.id == 149 || definition.id == 150;
        for (std::int32_t n = 0; n < definition.count; ++n) {
            const CPMenuItemDefinition& item = definition.items[n];
            // Separators are numbered too, so the index is the item's place in the menu and not
            // its rank among the titled ones.
            EXPECT_EQ(item.index, n + 1) << definition.id;
            if (popUpList) {
                EXPECT_TRUE(item.type == CPMenuItemType::kNone || item.type == CPMenuItemType::kSep) << definition.id;
                // The rules on commands and shortcuts below are for the other menus, so list items
                // stop here.
                continue;
            }
            EXPECT_NE(item.type, CPMenuItemType::kNone) << definition.id << "/" << n + 1;
            if (item.type == CPMenuItemType::kLine) {
                // The -1 of the text sizes passes this: it says "no command", while 0 is what
                // separators and sub-menus carry in the cases above.
                EXPECT_NE(item.command, 0) << definition.id << "/" << n + 1;
                // A modifier goes with a shortcut, and the other way round.
                EXPECT_EQ(item.shortcut != 0, item.modifier != 0) << definition.id << "/" << n + 1;
            }
        }
    }
    // Every sub-menu names a definition of the table.
    for (std::int32_t i = 0; i < count; ++i)
        for (std::int32_t n = 0; n < all[i].count; ++n)
            if (all[i].items[n].type == CPMenuItemType::kSub) {
                EXPECT_TRUE(ids.count(all[i].items[n].menu)) << all[i].id;
            }
}

}  // namespace
