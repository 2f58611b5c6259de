// The menu and pop-up definition table. Mac Roman bytes; separators of the menu-bar menus have
// no title, those of pop-up lists are entries of type "sep".

#include "framework/views/CPMenuDefinitions.h"

#include <algorithm>
#include <iterator>

namespace {

// Entries of type kNone carry no command, so a choice is known only by its place: 1 for tabulated
// text, 2 for CSV. They are meant for pop-ups built through CPMenu; FillMenuFromDefinition skips
// this type and would add nothing to a menu-bar menu.
constexpr CPMenuItemDefinition kItems12[] = {
    {1, CPMenuItemType::kNone, "Text / Tabulation", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "CSV", 0, 0, 0, 0},
};

// The literal is split after \x8E because a hexadecimal escape takes in every hex digit that
// follows. Unsplit, the "f" of "finie" would join the escape and give a value too large for a
// char. Keep the split wherever the next letter is a to f or a digit.
constexpr CPMenuItemDefinition kItems13[] = {
    {1, CPMenuItemType::kNone, "Non d\x8E" "finie", 0, 0, 0, 0},
};

// The place of an entry is the number of its month, so "Avril" is 4 and "Décembre" is 12. Nothing
// may be inserted or reordered without breaking that match. "Décembre" needs its literal split
// because "c" is a hex digit, while "Février" does not because "v" is not one.
constexpr CPMenuItemDefinition kItems14[] = {
    {1, CPMenuItemType::kNone, "Janvier", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "F\x8Evrier", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "Mars", 0, 0, 0, 0},
    {4, CPMenuItemType::kNone, "Avril", 0, 0, 0, 0},
    {5, CPMenuItemType::kNone, "Mai", 0, 0, 0, 0},
    {6, CPMenuItemType::kNone, "Juin", 0, 0, 0, 0},
    {7, CPMenuItemType::kNone, "Juillet", 0, 0, 0, 0},
    {8, CPMenuItemType::kNone, "Ao\x9Et", 0, 0, 0, 0},
    {9, CPMenuItemType::kNone, "Septembre", 0, 0, 0, 0},
    {10, CPMenuItemType::kNone, "Octobre", 0, 0, 0, 0},
    {11, CPMenuItemType::kNone, "Novembre", 0, 0, 0, 0},
    {12, CPMenuItemType::kNone, "D\x8E" "cembre", 0, 0, 0, 0},
};

// One fixed first entry, in the masculine to agree with the list's title "Modes". Definitions 16
// and 13 hold the feminine form, so the arrays can't be merged without changing what is displayed.
constexpr CPMenuItemDefinition kItems15[] = {
    {1, CPMenuItemType::kNone, "Non d\x8E" "fini", 0, 0, 0, 0},
};

// A pop-up built from this starts with one entry. It counts as fixed, so RemoveVariableItems keeps
// it while names appended later as variable items are cleared.
constexpr CPMenuItemDefinition kItems16[] = {
    {1, CPMenuItemType::kNone, "Non d\x8E" "finie", 0, 0, 0, 0},
};

// Place 1 is the expense and 2 the income. Definition 57 keeps these two places and adds a third,
// but definition 38 puts "Montant" first, which shifts both by one; an index from one list can't
// be used in the other.
constexpr CPMenuItemDefinition kItems17[] = {
    {1, CPMenuItemType::kNone, "D\x8Epense", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "Recette", 0, 0, 0, 0},
};

// The three states of an operation in order. Definition 21 repeats the first two at the same
// places, so indexes 1 and 2 mean the same in both lists and 3 exists only here.
constexpr CPMenuItemDefinition kItems18[] = {
    {1, CPMenuItemType::kNone, "Pr\x8Evu", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "Engag\x8E", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "poinT\x8E", 0, 0, 0, 0},
};

// Units from the shortest to the longest: 1 day, 2 week, 3 month, 4 quarter, 5 year. The places
// are not lengths, so a quarter is entry 4, not three times the month's entry.
constexpr CPMenuItemDefinition kItems19[] = {
    {1, CPMenuItemType::kNone, "Jour(s)", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "Semaine(s)", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "Mois", 0, 0, 0, 0},
    {4, CPMenuItemType::kNone, "Trimestre(s)", 0, 0, 0, 0},
    {5, CPMenuItemType::kNone, "Ann\x8E" "e(s)", 0, 0, 0, 0},
};

// The list of definition 18 without its third state. The first two entries must stay in the same
// order as there if an index is to be carried from one list to the other.
constexpr CPMenuItemDefinition kItems21[] = {
    {1, CPMenuItemType::kNone, "Pr\x8Evu", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "Engag\x8E", 0, 0, 0, 0},
};

// The titles are the sizes themselves, and the place is not: entry 3 reads "12" and entry 5 reads
// "18". Definition 251 is the other size list; it starts at 6, so the same size has another place
// there, 12 being its fifth entry.
constexpr CPMenuItemDefinition kItems23[] = {
    {1, CPMenuItemType::kNone, "9", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "10", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "12", 0, 0, 0, 0},
    {4, CPMenuItemType::kNone, "14", 0, 0, 0, 0},
    {5, CPMenuItemType::kNone, "18", 0, 0, 0, 0},
};

// Nine sort criteria told apart by place alone, the commands all being 0. The two dates come
// first, so the number is 3, the label 4 and the amount 8. A new criterion goes at the end if the
// existing places are to hold.
constexpr CPMenuItemDefinition kItems25[] = {
    {1, CPMenuItemType::kNone, "Date engag\x8E", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "Date point\x8E", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "Num\x8Ero", 0, 0, 0, 0},
    {4, CPMenuItemType::kNone, "Libell\x8E", 0, 0, 0, 0},
    {5, CPMenuItemType::kNone, "Cat\x8Egorie", 0, 0, 0, 0},
    {6, CPMenuItemType::kNone, "Mode", 0, 0, 0, 0},
    {7, CPMenuItemType::kNone, "Mois", 0, 0, 0, 0},
    {8, CPMenuItemType::kNone, "Montant", 0, 0, 0, 0},
    {9, CPMenuItemType::kNone, "Etat", 0, 0, 0, 0},
};

// The feminine form agrees with "Devises", the title of this definition. Currency names added
// after it take the places from 2 on when the menu has no leading items.
constexpr CPMenuItemDefinition kItems26[] = {
    {1, CPMenuItemType::kNone, "Non d\x8E" "finie", 0, 0, 0, 0},
};

// Three panel names; definition 29 holds only the last two. The operation is therefore entry 2
// here and entry 1 there, and the sub-operations 3 here and 2 there.
constexpr CPMenuItemDefinition kItems28[] = {
    {1, CPMenuItemType::kNone, "G\x8En\x8Eration", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "Op\x8Eration", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "Sous-op\x8Erations", 0, 0, 0, 0},
};

// Has no generation entry, unlike definition 28. To convert a place from that list, subtract 1:
// its 3, the sub-operations, becomes 2 here, and its 1 has no counterpart.
constexpr CPMenuItemDefinition kItems29[] = {
    {1, CPMenuItemType::kNone, "Op\x8Eration", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "Sous-op\x8Erations", 0, 0, 0, 0},
};

// Three timings of a payment mode: immediate, relative and deferred. "Immédiat" is split before
// its "d", which is a hex digit, whereas "Différé" needs no split because "r" is not.
constexpr CPMenuItemDefinition kItems30[] = {
    {1, CPMenuItemType::kNone, "Imm\x8E" "diat", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "Relatif", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "Diff\x8Er\x8E", 0, 0, 0, 0},
};

// The catch-all "Autres" is entry 1, not the last one, so a new kind of payment can be added at
// the end without moving it.
constexpr CPMenuItemDefinition kItems31[] = {
    {1, CPMenuItemType::kNone, "Autres", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "Ch\x8Fque", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "Carte de cr\x8E" "dit", 0, 0, 0, 0},
    {4, CPMenuItemType::kNone, "Carte magasin", 0, 0, 0, 0},
    {5, CPMenuItemType::kNone, "Virement", 0, 0, 0, 0},
    {6, CPMenuItemType::kNone, "Remise", 0, 0, 0, 0},
};

// Entries 1 to 4 are sales at normal and reduced rate, goods then services, and 5 to 8 repeat them
// in the same order for the DOM. Adding 4 therefore goes from one to the other: reduced-rate
// services are 4, and 8 for the DOM. Purchases start at 9. An insertion among the first eight
// would break the pairing.
constexpr CPMenuItemDefinition kItems32[] = {
    {1, CPMenuItemType::kNone, "Ventes de biens taux normal", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "Ventes de biens taux r\x8E" "duit", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "Ventes prestations taux normal", 0, 0, 0, 0},
    {4, CPMenuItemType::kNone, "Ventes prestations taux r\x8E" "duit", 0, 0, 0, 0},
    {5, CPMenuItemType::kNone, "Ventes de biens taux normal (DOM)", 0, 0, 0, 0},
    {6, CPMenuItemType::kNone, "Ventes de biens taux r\x8E" "duit (DOM)", 0, 0, 0, 0},
    {7, CPMenuItemType::kNone, "Ventes prestations taux normal (DOM)", 0, 0, 0, 0},
    {8, CPMenuItemType::kNone, "Ventes prestations taux r\x8E" "duit (DOM)", 0, 0, 0, 0},
    {9, CPMenuItemType::kNone, "Achats", 0, 0, 0, 0},
    {10, CPMenuItemType::kNone, "Achats immobilis\x8Es", 0, 0, 0, 0},
    {11, CPMenuItemType::kNone, "Achats prestations", 0, 0, 0, 0},
    {12, CPMenuItemType::kNone, "Achats prestations immobilis\x8E" "es", 0, 0, 0, 0},
    {13, CPMenuItemType::kNone, "Livraisons CE", 0, 0, 0, 0},
    {14, CPMenuItemType::kNone, "Acquisitions CE taux normal", 0, 0, 0, 0},
    {15, CPMenuItemType::kNone, "Acquisitions CE taux normal immobilis\x8E" "e", 0, 0, 0, 0},
    {16, CPMenuItemType::kNone, "Acquisitions CE taux r\x8E" "duit", 0, 0, 0, 0},
    {17, CPMenuItemType::kNone, "Acquisitions CE taux r\x8E" "duit immobilis\x8E" "e", 0, 0, 0, 0},
    {18, CPMenuItemType::kNone, "Exports hors CE", 0, 0, 0, 0},
    {19, CPMenuItemType::kNone, "Imports hors CE", 0, 0, 0, 0},
    {20, CPMenuItemType::kNone, "Versements de TVA", 0, 0, 0, 0},
};

// Seven comparisons in an order that definitions 33 to 37 share: 1 everything, 2 equal, 3
// different, 4 between, 5 not between. The last two depend on the kind of value; for amounts they
// are "at least" (6) and "at most" (7).
constexpr CPMenuItemDefinition kItems33[] = {
    {1, CPMenuItemType::kNone, "tout(e)", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "\x8Egal(e) \x88", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "diff\x8Erent(e) de", 0, 0, 0, 0},
    {4, CPMenuItemType::kNone, "compris(e) entre", 0, 0, 0, 0},
    {5, CPMenuItemType::kNone, "pas compris(e) entre", 0, 0, 0, 0},
    {6, CPMenuItemType::kNone, "sup\x8Erieur(e) ou \x8Egal(e) \x88", 0, 0, 0, 0},
    {7, CPMenuItemType::kNone, "inf\x8Erieur(e) ou \x8Egal(e) \x88", 0, 0, 0, 0},
};

// The date form of the seven comparisons. Places 1 to 5 mean what they do for amounts, and 6 and 7
// read "from" and "until", which are still a lower and an upper bound.
constexpr CPMenuItemDefinition kItems34[] = {
    {1, CPMenuItemType::kNone, "toute", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "\x8Egale \x88", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "diff\x8Erente de", 0, 0, 0, 0},
    {4, CPMenuItemType::kNone, "comprise entre", 0, 0, 0, 0},
    {5, CPMenuItemType::kNone, "pas comprise entre", 0, 0, 0, 0},
    {6, CPMenuItemType::kNone, "\x88 partir de", 0, 0, 0, 0},
    {7, CPMenuItemType::kNone, "jusqu'au", 0, 0, 0, 0},
};

// The comparisons for a number treated as text. Places 1 to 5 agree with definitions 33 and 34,
// but 6 and 7 are "begins with" and "ends with", not bounds. Code that handles all these lists
// alike has to treat the last two places apart.
constexpr CPMenuItemDefinition kItems35[] = {
    {1, CPMenuItemType::kNone, "tout", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "\x8Egal \x88", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "diff\x8Erent de", 0, 0, 0, 0},
    {4, CPMenuItemType::kNone, "compris entre", 0, 0, 0, 0},
    {5, CPMenuItemType::kNone, "pas compris entre", 0, 0, 0, 0},
    {6, CPMenuItemType::kNone, "commence par", 0, 0, 0, 0},
    {7, CPMenuItemType::kNone, "finit par", 0, 0, 0, 0},
};

// The same seven entries as definition 34, under another id and title. A change of wording or
// order in one list has to be made in the other for the two to stay alike.
constexpr CPMenuItemDefinition kItems36[] = {
    {1, CPMenuItemType::kNone, "toute", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "\x8Egale \x88", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "diff\x8Erente de", 0, 0, 0, 0},
    {4, CPMenuItemType::kNone, "comprise entre", 0, 0, 0, 0},
    {5, CPMenuItemType::kNone, "pas comprise entre", 0, 0, 0, 0},
    {6, CPMenuItemType::kNone, "\x88 partir de", 0, 0, 0, 0},
    {7, CPMenuItemType::kNone, "jusqu'au", 0, 0, 0, 0},
};

// The same seven entries as definition 35. Both are masculine forms with "begins with" at 6 and
// "ends with" at 7, so they have to be edited together to stay alike.
constexpr CPMenuItemDefinition kItems37[] = {
    {1, CPMenuItemType::kNone, "tout", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "\x8Egal \x88", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "diff\x8Erent de", 0, 0, 0, 0},
    {4, CPMenuItemType::kNone, "compris entre", 0, 0, 0, 0},
    {5, CPMenuItemType::kNone, "pas compris entre", 0, 0, 0, 0},
    {6, CPMenuItemType::kNone, "commence par", 0, 0, 0, 0},
    {7, CPMenuItemType::kNone, "finit par", 0, 0, 0, 0},
};

// The unsigned amount comes first, which puts the expense at 2 and the income at 3. In definitions
// 17 and 57 they are 1 and 2, so subtract 1 to pass from this list to those.
constexpr CPMenuItemDefinition kItems38[] = {
    {1, CPMenuItemType::kNone, "Montant", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "D\x8Epense", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "Recette", 0, 0, 0, 0},
};

// Two connectives: 1 requires both conditions, 2 either one. The lower-case titles are meant to
// read as part of a sentence, as are the comparisons of definitions 33 to 37.
constexpr CPMenuItemDefinition kItems39[] = {
    {1, CPMenuItemType::kNone, "et", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "ou", 0, 0, 0, 0},
};

// Entries 1 and 2 name where to search, the account or the current list; 3 and 4 name what to do
// with the result, adding to the list or taking from it. All four form one choice, so only one of
// them holds at a time.
constexpr CPMenuItemDefinition kItems40[] = {
    {1, CPMenuItemType::kNone, "dans le compte", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "dans la liste", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "ajouter \x88 la liste", 0, 0, 0, 0},
    {4, CPMenuItemType::kNone, "retirer de la liste", 0, 0, 0, 0},
};

// The single entry for having no colour. It counts as fixed in a CPMenu, so it survives
// RemoveVariableItems and stays at the head of whatever is appended.
constexpr CPMenuItemDefinition kItems41[] = {
    {1, CPMenuItemType::kNone, "Sans", 0, 0, 0, 0},
};

// The dash of the last entry becomes a separator when CPMenu reads the definition. Placed at the
// end, it divides these three choices from the items appended afterwards. It takes place 4 itself,
// so the first appended item is the fifth.
constexpr CPMenuItemDefinition kItems42[] = {
    {1, CPMenuItemType::kNone, "Tout", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "Personnalis\x8E" "e", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "Supprimer\xC9", 0, 0, 0, 0},
    {4, CPMenuItemType::kNone, "-", 0, 0, 0, 0},
};

// Frequencies from the shortest to the longest: monthly 1, quarterly 2, yearly 3. The feminine
// forms agree with a noun outside the list.
constexpr CPMenuItemDefinition kItems44[] = {
    {1, CPMenuItemType::kNone, "Mensuelle", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "Trimestrielle", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "Annuelle", 0, 0, 0, 0},
};

// Sort commands in pairs: odd places ascending, even places descending, 1 and 2 for the primary
// criterion, 3 and 4 for the secondary. The dash counts as an entry, so hiding the column is 6,
// not 5.
constexpr CPMenuItemDefinition kItems45[] = {
    {1, CPMenuItemType::kNone, "Crit\x8Fre de tri primaire croissant", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "Crit\x8Fre de tri primaire d\x8E" "croissant", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "Crit\x8Fre de tri secondaire croissant", 0, 0, 0, 0},
    {4, CPMenuItemType::kNone, "Crit\x8Fre de tri secondaire d\x8E" "croissant", 0, 0, 0, 0},
    {5, CPMenuItemType::kNone, "-", 0, 0, 0, 0},
    {6, CPMenuItemType::kNone, "Masque la colonne", 0, 0, 0, 0},
};

// Dashes at 4 and 7 split the list into three groups and take a place each. "Totaux" is therefore
// 5 and hiding the balances is 8, although only six of the entries can be chosen.
constexpr CPMenuItemDefinition kItems46[] = {
    {1, CPMenuItemType::kNone, "Reports", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "Sommes", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "Plus-values", 0, 0, 0, 0},
    {4, CPMenuItemType::kNone, "-", 0, 0, 0, 0},
    {5, CPMenuItemType::kNone, "Totaux", 0, 0, 0, 0},
    {6, CPMenuItemType::kNone, "Soldes", 0, 0, 0, 0},
    {7, CPMenuItemType::kNone, "-", 0, 0, 0, 0},
    {8, CPMenuItemType::kNone, "Masquer les soldes", 0, 0, 0, 0},
};

// Two ways of breaking the totals down, then a dash, then hiding them. The separator makes the
// hide entry 4, where its counterpart in definition 46 is 8.
constexpr CPMenuItemDefinition kItems47[] = {
    {1, CPMenuItemType::kNone, "Total pr\x8Evu/engag\x8E/point\x8E", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "Total d\x8Epenses/recettes", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "-", 0, 0, 0, 0},
    {4, CPMenuItemType::kNone, "Masquer les totaux", 0, 0, 0, 0},
};

// Five click modes, a dash at 6, then two actions, the reset at 7 and the copy at 8. "Édition" is
// split after \x83 because its "d" would be taken into the escape, while "Règlement" can run on
// since "g" is no hex digit.
constexpr CPMenuItemDefinition kItems48[] = {
    {1, CPMenuItemType::kNone, "\x83" "dition", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "R\x8Fglement", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "Pointage", 0, 0, 0, 0},
    {4, CPMenuItemType::kNone, "Addition", 0, 0, 0, 0},
    {5, CPMenuItemType::kNone, "Comptage", 0, 0, 0, 0},
    {6, CPMenuItemType::kNone, "-", 0, 0, 0, 0},
    {7, CPMenuItemType::kNone, "Remise \x88 z\x8Ero", 0, 0, 0, 0},
    {8, CPMenuItemType::kNone, "Copie", 0, 0, 0, 0},
};

// The entry for something not yet assigned. As the first of the list it stays at place 1 when
// names are appended behind it, and RemoveVariableItems does not take it away.
constexpr CPMenuItemDefinition kItems50[] = {
    {1, CPMenuItemType::kNone, "Non affect\x8E", 0, 0, 0, 0},
};

// Three investments followed by the loan at place 4. No command distinguishes them, so an added
// kind of investment belongs after 4 if the loan is to keep its index.
constexpr CPMenuItemDefinition kItems52[] = {
    {1, CPMenuItemType::kNone, "Placement simple", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "Placement mensuel", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "Placement \x88 revenus mensuels", 0, 0, 0, 0},
    {4, CPMenuItemType::kNone, "Emprunt", 0, 0, 0, 0},
};

// Ways of choosing a colour: 1 is a plain one, 2 to 6 derive it from a property of the operation.
// The place alone identifies the rule, so the order has to be kept.
constexpr CPMenuItemDefinition kItems53[] = {
    {1, CPMenuItemType::kNone, "Unie", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "Selon d\x8Epense/recette", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "Selon devis/BL/facture", 0, 0, 0, 0},
    {4, CPMenuItemType::kNone, "Selon le client", 0, 0, 0, 0},
    {5, CPMenuItemType::kNone, "Selon l'affaire", 0, 0, 0, 0},
    {6, CPMenuItemType::kNone, "Selon l'affectation", 0, 0, 0, 0},
};

// Says that the account is chosen at data entry. The same wording stands in definition 56, while
// definition 55, which shares this one's title, starts with "Non défini" instead.
constexpr CPMenuItemDefinition kItems54[] = {
    {1, CPMenuItemType::kNone, "choisi lors de la saisie", 0, 0, 0, 0},
};

// Shares the title "Comptes de virement" with definition 54, so the two can be told apart only by
// id. This one opens with an undefined account, the other with one chosen at entry.
constexpr CPMenuItemDefinition kItems55[] = {
    {1, CPMenuItemType::kNone, "Non d\x8E" "fini", 0, 0, 0, 0},
};

// The chequebook list opens with the same text as definition 54. They are separate arrays, so
// rewording one doesn't change the other.
constexpr CPMenuItemDefinition kItems56[] = {
    {1, CPMenuItemType::kNone, "choisi lors de la saisie", 0, 0, 0, 0},
};

// The first two places agree with definition 17; savings are added as 3. An index from 17 can be
// used here unchanged, but a 3 from here has no entry there.
constexpr CPMenuItemDefinition kItems57[] = {
    {1, CPMenuItemType::kNone, "D\x8Epense", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "Recette", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "\x83pargne", 0, 0, 0, 0},
};

// A masculine first entry on its own. It is a CPMenu's fixed item, so the menu is never quite
// empty after its variable items are removed.
constexpr CPMenuItemDefinition kItems58[] = {
    {1, CPMenuItemType::kNone, "Non d\x8E" "fini", 0, 0, 0, 0},
};

// In the feminine for "Affaires". Keep one entry here: the count of 1 in the table below is
// written by hand and decides how much of the array is read.
constexpr CPMenuItemDefinition kItems59[] = {
    {1, CPMenuItemType::kNone, "Non d\x8E" "finie", 0, 0, 0, 0},
};

// Kinds of third party by place: customer 1, supplier 2, employee 3, others 4, partner 5. "Autres
// tiers" is not the last entry, so a test for the catch-all has to use 4 rather than the end of
// the list.
constexpr CPMenuItemDefinition kItems60[] = {
    {1, CPMenuItemType::kNone, "Client", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "Fournisseur", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "Employ\x8E", 0, 0, 0, 0},
    {4, CPMenuItemType::kNone, "Autres tiers", 0, 0, 0, 0},
    {5, CPMenuItemType::kNone, "Associ\x8E", 0, 0, 0, 0},
};

// The separators here are entries of type kSep with a null title, not dashes, and count as entries
// all the same. Three states of a quote are 1 to 3, the delivery note is 5 and the invoice 7. Code
// reading titles must expect the null at 4 and 6.
constexpr CPMenuItemDefinition kItems61[] = {
    {1, CPMenuItemType::kNone, "Devis en cours", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "Devis accept\x8E", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "Devis refus\x8E", 0, 0, 0, 0},
    {4, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {5, CPMenuItemType::kNone, "BL", 0, 0, 0, 0},
    {6, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {7, CPMenuItemType::kNone, "Facture", 0, 0, 0, 0},
};

// The undefined customer, ahead of the names. Definitions 55, 58, 63 and 72 hold the same text in
// arrays of their own, so one list can change without the others.
constexpr CPMenuItemDefinition kItems62[] = {
    {1, CPMenuItemType::kNone, "Non d\x8E" "fini", 0, 0, 0, 0},
};

// The masculine form goes with "Articles". The list has the same content as definition 62 but its
// own id, by which GetMenuDefinition finds it.
constexpr CPMenuItemDefinition kItems63[] = {
    {1, CPMenuItemType::kNone, "Non d\x8E" "fini", 0, 0, 0, 0},
};

// Payment terms. For 30, 60 and 90 days three entries follow each other: plain, end of month, and
// the 10th; they start at 3, 7 and 10. The 45-day term has a single entry at 6, which breaks the
// step, so a place can't be computed from the number of days and has to be looked up.
constexpr CPMenuItemDefinition kItems64[] = {
    {1, CPMenuItemType::kNone, "En date du", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "A r\x8E" "ception de facture", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "A 30 jours", 0, 0, 0, 0},
    {4, CPMenuItemType::kNone, "A 30 jours fin de mois", 0, 0, 0, 0},
    {5, CPMenuItemType::kNone, "A 30 jours le 10", 0, 0, 0, 0},
    {6, CPMenuItemType::kNone, "A 45 jours", 0, 0, 0, 0},
    {7, CPMenuItemType::kNone, "A 60 jours", 0, 0, 0, 0},
    {8, CPMenuItemType::kNone, "A 60 jours fin de mois", 0, 0, 0, 0},
    {9, CPMenuItemType::kNone, "A 60 jours le 10", 0, 0, 0, 0},
    {10, CPMenuItemType::kNone, "A 90 jours", 0, 0, 0, 0},
    {11, CPMenuItemType::kNone, "A 90 jours fin de mois", 0, 0, 0, 0},
    {12, CPMenuItemType::kNone, "A 90 jours le 10", 0, 0, 0, 0},
    {13, CPMenuItemType::kNone, "Solde \x88 la livraison", 0, 0, 0, 0},
    {14, CPMenuItemType::kNone, "Solde \x88 l'installation", 0, 0, 0, 0},
    {15, CPMenuItemType::kNone, "Sold\x8E" "e", 0, 0, 0, 0},
};

// Two depreciation methods, straight-line at 1 and declining at 2. "Linéaire" is split because its
// "a" is a hex digit; "Dégressif" is not, as "g" isn't one.
constexpr CPMenuItemDefinition kItems66[] = {
    {1, CPMenuItemType::kNone, "Lin\x8E" "aire", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "D\x8Egressif", 0, 0, 0, 0},
};

// Four sources to import contacts from, known by their places. A further source goes at the end,
// so that the present four keep their numbers.
constexpr CPMenuItemDefinition kItems67[] = {
    {1, CPMenuItemType::kNone, "AddressBook", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "Outlook", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "Rellmo II/Stavik", 0, 0, 0, 0},
    {4, CPMenuItemType::kNone, "Base 4D (2003 ou plus)", 0, 0, 0, 0},
};

// One plural entry standing for the address books as a whole. It comes before whatever a CPMenu
// appends and is kept when the variable items are removed.
constexpr CPMenuItemDefinition kItems68[] = {
    {1, CPMenuItemType::kNone, "R\x8Epertoires", 0, 0, 0, 0},
};

// Fields of an address in display order, the company at 1 and the town at 5. The place identifies
// the field, so swapping last name and first name would swap their meaning for the code that reads
// the index.
constexpr CPMenuItemDefinition kItems69[] = {
    {1, CPMenuItemType::kNone, "Soci\x8Et\x8E", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "Nom", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "Pr\x8Enom", 0, 0, 0, 0},
    {4, CPMenuItemType::kNone, "Code postal", 0, 0, 0, 0},
    {5, CPMenuItemType::kNone, "Ville", 0, 0, 0, 0},
};

// The undefined entry for "Affectations". Definition 71 has the same title but a full list of
// account kinds, so the title is no guide to the content; use the id.
constexpr CPMenuItemDefinition kItems70[] = {
    {1, CPMenuItemType::kNone, "Non d\x8E" "finie", 0, 0, 0, 0},
};

// Seven kinds of account, the current account first and non-bank operations last. Savings are 3
// here as in definition 57, but the lists are unrelated otherwise: credit is 4 here and has no
// entry there.
constexpr CPMenuItemDefinition kItems71[] = {
    {1, CPMenuItemType::kNone, "Ch\x8Fque", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "Caisse", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "\x83pargne", 0, 0, 0, 0},
    {4, CPMenuItemType::kNone, "Cr\x8E" "dit", 0, 0, 0, 0},
    {5, CPMenuItemType::kNone, "Placement", 0, 0, 0, 0},
    {6, CPMenuItemType::kNone, "Patrimoine", 0, 0, 0, 0},
    {7, CPMenuItemType::kNone, "Op\x8Erations non bancaires", 0, 0, 0, 0},
};

// Holds the masculine undefined entry alone. Its count is 1, so entries added to the array stay
// invisible until the count in the table is raised.
constexpr CPMenuItemDefinition kItems72[] = {
    {1, CPMenuItemType::kNone, "Non d\x8E" "fini", 0, 0, 0, 0},
};

// The feminine undefined entry, for "Famille". A CPMenu made from id 73 counts it as fixed, so
// GetFixedCount includes it.
constexpr CPMenuItemDefinition kItems73[] = {
    {1, CPMenuItemType::kNone, "Non d\x8E" "finie", 0, 0, 0, 0},
};

// The about item. The CPMenuBar constructor reads only entry 0, passing its title and its command
// 1 to the platform's about item; an entry added after it would not be seen there. The title must
// not be null, as it is turned into a string unchecked.
constexpr CPMenuItemDefinition kItems128[] = {
    {1, CPMenuItemType::kLine, "\xCB propos de Quillora\xC9", 1, 0, 0, 0},
};

// The File menu. After the title come the command, the shortcut character, the modifier bits and
// the sub-menu id. Modifier 256 is 0x0100, the command key, so "Fermer" answers command-W. Entries
// with a shortcut of 0 have a modifier of 0 too. Separators are entries, so positions count them:
// saving is 11.
constexpr CPMenuItemDefinition kItems129[] = {
    {1, CPMenuItemType::kLine, "Nouveau groupe de comptes\xC9", 1024, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Ouvrir un groupe de comptes\xC9", 1025, 0, 0, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Nouveau compte\xC9", 2, 0, 0, 0},
    {5, CPMenuItemType::kLine, "Ouvrir un compte\xC9", 3, 'O', 256, 0},
    {6, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Nouvelle fen\x90tre principale", 9391, 0, 0, 0},
    {8, CPMenuItemType::kLine, "Fermer", 4, 'W', 256, 0},
    {9, CPMenuItemType::kLine, "Fermer les comptes", 1035, 0, 0, 0},
    {10, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Enregistrer", 5, 'S', 256, 0},
    {12, CPMenuItemType::kLine, "Sauvegarder\xC9", 18, 0, 0, 0},
    {13, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {14, CPMenuItemType::kLine, "Convertir en devise\xC9", 1027, 0, 0, 0},
    {15, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {16, CPMenuItemType::kLine, "Date d'historique de travail\xC9", 1034, 0, 0, 0},
    {17, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {18, CPMenuItemType::kLine, "Placements & emprunts\xC9", 1026, 0, 0, 0},
    {19, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {20, CPMenuItemType::kLine, "Importer\xC9", 500, 0, 0, 0},
    {21, CPMenuItemType::kLine, "Exporter\xC9", 501, 0, 0, 0},
    {22, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {23, CPMenuItemType::kLine, "Format d'impression\xC9", 8, 0, 0, 0},
    {24, CPMenuItemType::kLine, "Aper\x8Du avant impression\xC9", 930, 0, 0, 0},
    {25, CPMenuItemType::kLine, "Imprimer\xC9", 9, 'P', 256, 0},
};

// The standard edit commands 11 to 16, which the other "Édition" definitions start with, some
// leaving out 15 or 16. Keeping the numbers the same everywhere lets one handler serve them
// whichever edit menu is in the bar.
constexpr CPMenuItemDefinition kItems130[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Tout s\x8Electionner", 16, 'A', 256, 0},
};

// The constructor gives these to menu 3 when that menu exists and is empty. The lines carry no
// shortcuts, and the separator gives the accounts group position 4.
constexpr CPMenuItemDefinition kItems131[] = {
    {1, CPMenuItemType::kLine, "Environnement graphique", 9502, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Convertisseur Euro", 9301, 0, 0, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Groupe de comptes", 9310, 0, 0, 0},
};

// Chart types as commands 910 to 915 without shortcuts. Definition 133 uses the same six commands
// with command-1 to command-6, so a handler for these numbers serves both menus.
constexpr CPMenuItemDefinition kItems132[] = {
    {1, CPMenuItemType::kLine, "Courbes", 910, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Aires", 911, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Points li\x8Es", 912, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Points", 913, 0, 0, 0},
    {5, CPMenuItemType::kLine, "Histogrammes", 914, 0, 0, 0},
    {6, CPMenuItemType::kLine, "Secteurs", 915, 0, 0, 0},
};

// Commands 910 to 915 answer command-1 to command-6, in step with their positions. The switches
// 921, 922, 924 and 925 use letters instead and stand behind separators, so their positions, 8, 9,
// 11 and 12, don't match any digit.
constexpr CPMenuItemDefinition kItems133[] = {
    {1, CPMenuItemType::kLine, "Courbes", 910, '1', 256, 0},
    {2, CPMenuItemType::kLine, "Aires", 911, '2', 256, 0},
    {3, CPMenuItemType::kLine, "Points", 912, '3', 256, 0},
    {4, CPMenuItemType::kLine, "Points li\x8Es", 913, '4', 256, 0},
    {5, CPMenuItemType::kLine, "Histogrammes", 914, '5', 256, 0},
    {6, CPMenuItemType::kLine, "Secteurs", 915, '6', 256, 0},
    {7, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {8, CPMenuItemType::kLine, "L\x8Egende", 921, 'L', 256, 0},
    {9, CPMenuItemType::kLine, "Tableau des valeurs", 922, 'T', 256, 0},
    {10, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Afficher les montants", 924, 'M', 256, 0},
    {12, CPMenuItemType::kLine, "Montants en pourcentage", 925, 'B', 256, 0},
};

// The first entry opens a sub-menu filled from definition 139, which is this one. While 139 is
// being filled it is on the list of open definitions, so the nested fill returns at once and the
// sub-menu gets no items. Without that check the fill would never end.
constexpr CPMenuItemDefinition kItems139[] = {
    {1, CPMenuItemType::kSub, "Import texte\xC9", 0, 0, 0, 139},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Import compte\xC9", 1028, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Import QIF", 1027, 0, 0, 0},
};

// The text export uses command 501, the same as "Exporter…" in definition 129, so both reach one
// handler. The QIF export is 1029, which definitions 2100 and 2110 show as "Export comptable…";
// the title depends on the menu, the number on the action.
constexpr CPMenuItemDefinition kItems140[] = {
    {1, CPMenuItemType::kLine, "Export texte\xC9", 501, 0, 0, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Export QIF\xC9", 1029, 0, 0, 0},
};

// A pop-up filter on documents: 1 shows everything, 2 asks, 4 stands for quotes in general and 5
// to 7 for their states, 9 for delivery notes and 11 for invoices. The entries have no commands,
// so these places are all that tells them apart.
constexpr CPMenuItemDefinition kItems149[] = {
    {1, CPMenuItemType::kNone, "Tout montrer", 0, 0, 0, 0},
    {2, CPMenuItemType::kNone, "Montrer...", 0, 0, 0, 0},
    {3, CPMenuItemType::kNone, "", 0, 0, 0, 0},
    {4, CPMenuItemType::kNone, "Devis", 0, 0, 0, 0},
    {5, CPMenuItemType::kNone, "Devis en cours", 0, 0, 0, 0},
    {6, CPMenuItemType::kNone, "Devis accept\x8Es", 0, 0, 0, 0},
    {7, CPMenuItemType::kNone, "Devis refus\x8Es", 0, 0, 0, 0},
    {8, CPMenuItemType::kNone, "", 0, 0, 0, 0},
    {9, CPMenuItemType::kNone, "Bons de livraison", 0, 0, 0, 0},
    {10, CPMenuItemType::kNone, "", 0, 0, 0, 0},
    {11, CPMenuItemType::kNone, "Factures", 0, 0, 0, 0},
};

// "All customers" as the only fixed entry. Customer names appended behind it begin at 2, so
// subtracting 1 from the chosen index gives the place of the name, as long as the menu has no
// leading items.
constexpr CPMenuItemDefinition kItems150[] = {
    {1, CPMenuItemType::kNone, "Tous clients", 0, 0, 0, 0},
};

// Hangs under "Clients" in definition 1000. FindCommand looks only at the items of top-level
// menus, so commands 2117, 2101 and 2118 are not found through that sub-menu, and neither
// GetCommandTitle nor SetCommandTitle reaches them there.
constexpr CPMenuItemDefinition kItems200[] = {
    {1, CPMenuItemType::kLine, "Liste des clients", 2117, 0, 0, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Suivi des clients par mois", 2101, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Encours clients", 2118, 0, 0, 0},
};

// The supplier counterpart of definition 200, with the list, a separator, the follow-up by month
// and the outstanding amounts in the same positions. Only the commands differ: 2120, 2102 and 2121
// in place of 2117, 2101 and 2118.
constexpr CPMenuItemDefinition kItems201[] = {
    {1, CPMenuItemType::kLine, "Liste des fournisseurs", 2120, 0, 0, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Suivi des fournisseurs par mois", 2102, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Encours fournisseurs", 2121, 0, 0, 0},
};

// Here position 3 is another list, 2162, where the customer and supplier sub-menus have the
// monthly follow-up. That follow-up is at 4 with command 2104, so positions can't be carried over
// from definitions 200 and 201.
constexpr CPMenuItemDefinition kItems202[] = {
    {1, CPMenuItemType::kLine, "Liste des tiers", 2123, 0, 0, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Liste des autres tiers", 2162, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Suivi des autres tiers par mois", 2104, 0, 0, 0},
};

// Reached through "Recettes" in definition 1000. Commands 2018, 2138 and 2139 also stand in
// definition 210, so an action renumbered here has to be renumbered there as well.
constexpr CPMenuItemDefinition kItems203[] = {
    {1, CPMenuItemType::kLine, "Liste des cat\x8Egories de recettes", 2135, 0, 0, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Suivi des recettes par mois", 2018, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Suivi des recettes par clients", 2138, 0, 0, 0},
    {5, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {6, CPMenuItemType::kLine, "Encours des recettes", 2139, 0, 0, 0},
};

// Built like definition 203, position for position, for expenses. Commands 2017, 2144 and 2145
// appear again in definition 210, and have to change in both places together.
constexpr CPMenuItemDefinition kItems204[] = {
    {1, CPMenuItemType::kLine, "Liste des cat\x8Egories de d\x8Epenses", 2141, 0, 0, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Suivi des d\x8Epenses par mois", 2017, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Suivi des d\x8Epenses par fournisseurs", 2144, 0, 0, 0},
    {5, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {6, CPMenuItemType::kLine, "Encours des d\x8Epenses", 2145, 0, 0, 0},
};

// The savings sub-menu, with two lines around a separator. Like the other sub-menus of definition
// 1000 it is filled when the menu above it is filled, so a change shows only after that menu is
// filled again.
constexpr CPMenuItemDefinition kItems205[] = {
    {1, CPMenuItemType::kLine, "Suivi de l'\x8Epargne", 2019, 0, 0, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    // The savings' outstanding detail: 2031 is the accounts list's import of the shop's orders.
    {3, CPMenuItemType::kLine, "Encours de l'\x8Epargne", 2150, 0, 0, 0},
};

// Command 2147 lists the categories and 2012 follows the result by month. Both are also lines of
// definition 210, where 2012 is titled "Résultat par mois": the same action under a shorter name.
constexpr CPMenuItemDefinition kItems206[] = {
    {1, CPMenuItemType::kLine, "Liste des cat\x8Egories", 2147, 0, 0, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Suivi du r\x8Esultat par mois", 2012, 0, 0, 0},
};

// Besides the list and the monthly view, three break-downs with commands 2125 to 2127, in the
// order category, assignment, third party. Definition 208 has the mirrored set, with projects in
// place of assignments.
constexpr CPMenuItemDefinition kItems207[] = {
    {1, CPMenuItemType::kLine, "Liste des affaires", 2124, 0, 0, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Suivi des affaires par mois", 2105, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Suivi des affaires par cat\x8Egories", 2125, 0, 0, 0},
    {5, CPMenuItemType::kLine, "Suivi des affaires par affectations", 2126, 0, 0, 0},
    {6, CPMenuItemType::kLine, "Suivi des affaires par tiers", 2127, 0, 0, 0},
};

// The counterpart of definition 207 with commands 2129 to 2133, unbroken. The cross view of the
// two subjects exists twice: 2126 shows projects by assignment and 2132 here shows assignments by
// project.
constexpr CPMenuItemDefinition kItems208[] = {
    {1, CPMenuItemType::kLine, "Liste des affectations", 2129, 0, 0, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Suivi des affectations par mois", 2130, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Suivi des affectations par cat\x8Egories", 2131, 0, 0, 0},
    {5, CPMenuItemType::kLine, "Suivi des affectations par affaires", 2132, 0, 0, 0},
    {6, CPMenuItemType::kLine, "Suivi des affectations par tiers", 2133, 0, 0, 0},
};

// Hangs under "Articles", the first sub-menu of definition 1000. The list is 2152, while the sales
// lines use 2024 for articles and 2030 for customers; the numbers don't follow each other, so they
// can't be tested as a range.
constexpr CPMenuItemDefinition kItems209[] = {
    {1, CPMenuItemType::kLine, "Liste des articles", 2152, 0, 0, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Ventes par articles", 2024, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Ventes par clients", 2030, 0, 0, 0},
};

// The widest of the activity sub-menus, in groups for income, expenses and result. It repeats
// lines of definitions 203, 204 and 206 under the same commands, for example 2018 for income by
// month, so one handler answers both. The dashboard, 2022, has the one shortcut here,
// command-slash.
constexpr CPMenuItemDefinition kItems210[] = {
    {1, CPMenuItemType::kLine, "Liste des cat\x8Egories", 2147, 0, 0, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Suivi des recettes par mois", 2018, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Suivi des recettes par affectations", 2136, 0, 0, 0},
    {5, CPMenuItemType::kLine, "Suivi des recettes par affaires", 2137, 0, 0, 0},
    {6, CPMenuItemType::kLine, "Suivi des recettes par clients", 2138, 0, 0, 0},
    // As in "Recettes": nothing answers 2029.
    {7, CPMenuItemType::kLine, "Encours des recettes", 2139, 0, 0, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Suivi des d\x8Epenses", 2017, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Suivi des d\x8Epenses par affectations", 2142, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Suivi des d\x8Epenses par affaires", 2143, 0, 0, 0},
    {12, CPMenuItemType::kLine, "Suivi des d\x8Epenses par fournisseurs", 2144, 0, 0, 0},
    {13, CPMenuItemType::kLine, "Encours des d\x8Epenses", 2145, 0, 0, 0},
    {14, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {15, CPMenuItemType::kLine, "R\x8Esultat par mois", 2012, 0, 0, 0},
    {16, CPMenuItemType::kLine, "R\x8Esultat par affectations", 2148, 0, 0, 0},
    {17, CPMenuItemType::kLine, "R\x8Esultat par affaires", 2149, 0, 0, 0},
    {18, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {19, CPMenuItemType::kLine, "D\x8Etail d'une cat\x8Egorie\xC9", 2151, 0, 0, 0},
    {20, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {21, CPMenuItemType::kLine, "Filtres globaux", 2013, 0, 0, 0},
    {22, CPMenuItemType::kLine, "Tableau de bord", 2022, '/', 256, 0},
    {23, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {24, CPMenuItemType::kLine, "Budget", 2016, 0, 0, 0},
};

// The global cash views: 2011, 2015 and, after a separator, the schedule 2009. "Echéancier" is
// split before its "a", which would otherwise be read as part of the escape.
constexpr CPMenuItemDefinition kItems211[] = {
    {1, CPMenuItemType::kLine, "Tr\x8Esorerie globale", 2011, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Portefeuille global", 2015, 0, 0, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Ech\x8E" "ancier", 2009, 0, 0, 0},
};

constexpr CPMenuItemDefinition kItems212[] = {
    {1, CPMenuItemType::kLine, "Suivi des recettes", 1117, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Suivi des d\x8Epenses", 1116, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Suivi de l'\x8Epargne", 1118, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Suivi g\x8En\x8Eral", 1104, 'B', 256, 0},
    {5, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {6, CPMenuItemType::kLine, "Suivi par affectations", 1119, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Suivi crois\x8E", 1120, 0, 0, 0},
};

// Commands 2300 to 2302 also stand directly in definition 1000, with the same titles, as entries
// 19 to 21. Number 2300 is a definition id as well; ids and commands are separate sets of numbers
// and never meet in a lookup.
constexpr CPMenuItemDefinition kItems213[] = {
    {1, CPMenuItemType::kLine, "Droits per\x8Dus", 2300, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Revenus", 2301, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Charges", 2302, 0, 0, 0},
};

// The settings lists, commands 3025 to 3028 and 3030, with 3029 left out, then 2164 for the
// address books. A range test from 3025 to 3030 would therefore take in a number that has no line
// here.
constexpr CPMenuItemDefinition kItems214[] = {
    {1, CPMenuItemType::kLine, "Devises", 3025, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Modes de paiement", 3026, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Cat\x8Egories", 3027, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Affectations", 3028, 0, 0, 0},
    {5, CPMenuItemType::kLine, "Postes budg\x8Etaires", 3030, 0, 0, 0},
    {6, CPMenuItemType::kLine, "R\x8Epertoires", 2164, 0, 0, 0},
};

// CPTextSizesMenu takes its items from here and reads the size from the title, so each title must
// be a plain number. All the commands are -1 and tell nothing apart. Each size stands once, which
// CheckSize relies on when it marks the first item showing a size: 12 is entry 5.
constexpr CPMenuItemDefinition kItems251[] = {
    {1, CPMenuItemType::kLine, "6", -1, 0, 0, 0},
    {2, CPMenuItemType::kLine, "9", -1, 0, 0, 0},
    {3, CPMenuItemType::kLine, "10", -1, 0, 0, 0},
    {4, CPMenuItemType::kLine, "11", -1, 0, 0, 0},
    {5, CPMenuItemType::kLine, "12", -1, 0, 0, 0},
    {6, CPMenuItemType::kLine, "14", -1, 0, 0, 0},
    {7, CPMenuItemType::kLine, "18", -1, 0, 0, 0},
    {8, CPMenuItemType::kLine, "24", -1, 0, 0, 0},
};

// Commands 401 to 408 in order, with separators at 2 and 8. A position is therefore not the
// command less 400: bold is command 402 at position 3, and the extended style 408 at position 10.
constexpr CPMenuItemDefinition kItems252[] = {
    {1, CPMenuItemType::kLine, "Normal", 401, 0, 0, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Gras", 402, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Italique", 403, 0, 0, 0},
    {5, CPMenuItemType::kLine, "Soulign\x8E", 404, 0, 0, 0},
    {6, CPMenuItemType::kLine, "Relief", 405, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Ombr\x8E", 406, 0, 0, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Condens\x8E", 407, 0, 0, 0},
    {10, CPMenuItemType::kLine, "\x83tendu", 408, 0, 0, 0},
};

// Without separators, position and command keep in step: position n has command 700 + n, so red is
// 2 and 702. An insertion in the middle would end that match.
constexpr CPMenuItemDefinition kItems253[] = {
    {1, CPMenuItemType::kLine, "Noir", 701, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Rouge", 702, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Vert", 703, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Bleu", 704, 0, 0, 0},
    {5, CPMenuItemType::kLine, "Cyan", 705, 0, 0, 0},
    {6, CPMenuItemType::kLine, "Magenta", 706, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Jaune", 707, 0, 0, 0},
};

// The group's main menu, mixing lines, separators and sub-menus. A sub-menu entry has no command;
// its last number is the definition to fill it from, so "Articles" gets the four entries of 209.
// Lines here are found by FindCommand, those inside the sub-menus are not. UpdateMenus likewise
// visits only this level, asking the handler about each entry of the menu itself.
constexpr CPMenuItemDefinition kItems1000[] = {
    {1, CPMenuItemType::kLine, "Liste des comptes", 2028, 'K', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Factures", 2023, 'R', 256, 0},
    {4, CPMenuItemType::kSub, "Articles", 0, 0, 0, 209},
    {5, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {6, CPMenuItemType::kSub, "Clients", 0, 0, 0, 200},
    {7, CPMenuItemType::kSub, "Fournisseurs", 0, 0, 0, 201},
    {8, CPMenuItemType::kSub, "Tiers", 0, 0, 0, 202},
    {9, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {10, CPMenuItemType::kSub, "Recettes", 0, 0, 0, 203},
    {11, CPMenuItemType::kSub, "D\x8Epenses", 0, 0, 0, 204},
    {12, CPMenuItemType::kSub, "R\x8Esultat", 0, 0, 0, 206},
    // The group's other analyses, which only their go-to commands show.
    {13, CPMenuItemType::kSub, "Epargne", 0, 0, 0, 205},
    {14, CPMenuItemType::kSub, "Affaires", 0, 0, 0, 207},
    {15, CPMenuItemType::kSub, "Affectations", 0, 0, 0, 208},
    {16, CPMenuItemType::kSub, "Activit\x8E", 0, 0, 0, 210},
    {17, CPMenuItemType::kSub, "Tr\x8Esorerie", 0, 0, 0, 211},
    {18, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {19, CPMenuItemType::kLine, "Droits per\x8Dus", 2300, 0, 0, 0},
    {20, CPMenuItemType::kLine, "Revenus", 2301, 0, 0, 0},
    {21, CPMenuItemType::kLine, "Charges", 2302, 0, 0, 0},
    {22, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {23, CPMenuItemType::kLine, "D\x8E" "claration", 2303, 0, 0, 0},
    {24, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {25, CPMenuItemType::kLine, "D\x8Etail global\xC9", 2014, 0, 0, 0},
    {26, CPMenuItemType::kLine, "Recherche d'op\x8Erations\xC9", 2020, 0, 0, 0},
    {27, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {28, CPMenuItemType::kLine, "Assistant\xC9", 2004, 0, 0, 0},
    {29, CPMenuItemType::kLine, "Pr\x8E" "f\x8Erences du groupe\xC9", 2002, 0, 0, 0},
    // The group's settings lists that the sidebar does not hold, with those it does.
    {30, CPMenuItemType::kSub, "Param\x8Ftres du groupe", 0, 0, 0, 214},
};

// The five orders of the accounts list are commands 2200 to 2204 at positions 3 to 7, so position
// is command less 2197: by bank, 2204, is 7. Numbers 2200 to 2202 are definition ids too, which
// has no bearing on the commands.
constexpr CPMenuItemDefinition kItems1100[] = {
    {1, CPMenuItemType::kLine, "Ajouter un compte existant \x88 la liste\xC9", 2000, 0, 0, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Classement par d\x8E" "faut", 2200, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Classement par type de compte", 2201, 0, 0, 0},
    {5, CPMenuItemType::kLine, "Classement par devise", 2202, 0, 0, 0},
    {6, CPMenuItemType::kLine, "Classement par titulaire", 2203, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Classement par banque", 2204, 0, 0, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Mise \x88 jour des devises\xC9", 2021, 0, 0, 0},
    {10, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Envoyer les soldes vers iPhone, par mail\xC9", 2025, 0, 0, 0},
};

// An edit menu without the clear command 15, and with "select all" moved to the end at position
// 11, behind the account commands. Code that expects 16 at position 7, as in definition 130, finds
// 2001 there, so search by command rather than by position.
constexpr CPMenuItemDefinition kItems1101[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Informations\xC9", 2001, 'I', 256, 0},
    {8, CPMenuItemType::kLine, "Retirer du groupe", 2007, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Montrer le fichier", 2003, 'E', 256, 0},
    {10, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Tout s\x8Electionner", 16, 'A', 256, 0},
};

// VAT declarations and evidence, then totals, then accounting, split by separators at 3 and 6. The
// titles of lines that ask for more end in \xC9, the Mac Roman ellipsis, one byte rather than
// three dots.
constexpr CPMenuItemDefinition kItems1102[] = {
    {1, CPMenuItemType::kLine, "D\x8E" "clarations de TVA", 2106, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Justification de TVA\xC9", 2115, 0, 0, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Totaux par cat\x8Egories\xC9", 2113, 0, 0, 0},
    {5, CPMenuItemType::kLine, "Totaux par tiers\xC9", 2114, 0, 0, 0},
    {6, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Plan comptable", 2109, 0, 0, 0},
    {8, CPMenuItemType::kLine, "Export comptable\xC9", 2154, 0, 0, 0},
};

constexpr CPMenuItemDefinition kItems2000[] = {
    {1, CPMenuItemType::kLine, "Liste des op\x8Erations", 1100, 'L', 256, 0},
    {2, CPMenuItemType::kLine, "Courbe de tr\x8Esorerie", 1101, 'T', 256, 0},
    {3, CPMenuItemType::kLine, "Site web de la banque", 1121, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Rapprochement Internet", 1102, 'I', 256, 0},
    {5, CPMenuItemType::kLine, "Relev\x8Es bancaires", 1103, 0, 0, 0},
    {6, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {7, CPMenuItemType::kLine, "D\x8Etail\xC9", 1106, 0, 0, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Portefeuille", 1107, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Notes", 1108, 'J', 256, 0},
    {11, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {12, CPMenuItemType::kLine, "Courrier\xC9", 1109, 0, 0, 0},
    {13, CPMenuItemType::kLine, "Relev\x8E d'identit\x8E\xC9", 1110, 0, 0, 0},
    {14, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {15, CPMenuItemType::kLine, "Ajouter au groupe de comptes", 1111, 0, 0, 0},
    {16, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {17, CPMenuItemType::kLine, "Assistant\xC9", 1112, 0, 0, 0},
    {18, CPMenuItemType::kLine, "Pr\x8E" "f\x8Erences du compte\xC9", 1113, 0, 0, 0},
};

// Modifier bits add up: 2304 is 2048 + 256, option and command, and 768 is 512 + 256, shift and
// command. So command-N makes a new operation and option-command-N new sub-operations, and the
// equals sign serves totals and balances the same way. The pair of character and modifier has to
// be unique, not the character.
constexpr CPMenuItemDefinition kItems2100[] = {
    {1, CPMenuItemType::kLine, "Nouvelles op\x8Erations\xC9", 3100, 'N', 256, 0},
    {2, CPMenuItemType::kLine, "Nouvelles sous-op\x8Erations\xC9", 3101, 'N', 2304, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Paiement cotisations trimestrielles\xC9", 3127, 0, 0, 0},
    {5, CPMenuItemType::kLine, "Nouveau ch\x8Fque annul\x8E", 3120, 0, 0, 0},
    {6, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Tout montrer", 3103, '+', 256, 0},
    {8, CPMenuItemType::kLine, "Montrer\xC9", 3104, 'M', 768, 0},
    {9, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Afficher les soldes", 3105, '=', 2304, 0},
    {11, CPMenuItemType::kLine, "Afficher les totaux", 3106, '=', 256, 0},
    {12, CPMenuItemType::kLine, "Afficher les s\x8Eparateurs", 3123, 0, 0, 0},
    {13, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {14, CPMenuItemType::kLine, "Mode R\x8Fglement", 3122, 0, 0, 0},
    {15, CPMenuItemType::kLine, "Mode Pointage", 3107, 'Y', 256, 0},
    {16, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {17, CPMenuItemType::kLine, "Ajuster les dates de pointage", 3109, 0, 0, 0},
    {18, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {19, CPMenuItemType::kLine, "Traiter les \x8Ev\x8Enements\xC9", 3108, 0, 0, 0},
    {20, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {21, CPMenuItemType::kLine, "Export comptable\xC9", 1029, 0, 0, 0},
};

// The list menu for securities. Command-N belongs to the trade 3102 here, and 3100, which has it
// in definition 2100, moves to shift-command-N (768). N thus appears three times, with 256, 2304
// and 768. "Montrer…" is command-M here but shift-command-M there, and 3105 has no shortcut.
constexpr CPMenuItemDefinition kItems2110[] = {
    {1, CPMenuItemType::kLine, "Achat-vente de titres\xC9", 3102, 'N', 256, 0},
    {2, CPMenuItemType::kLine, "Nouvelles sous-op\x8Erations\xC9", 3101, 'N', 2304, 0},
    {3, CPMenuItemType::kLine, "Op\x8Erations sur liquidit\x8Es\xC9", 3100, 'N', 768, 0},
    {4, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {5, CPMenuItemType::kLine, "Tout montrer", 3103, '+', 256, 0},
    {6, CPMenuItemType::kLine, "Montrer\xC9", 3104, 'M', 256, 0},
    {7, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {8, CPMenuItemType::kLine, "Afficher les soldes", 3105, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Afficher les totaux", 3106, '=', 256, 0},
    {10, CPMenuItemType::kLine, "Afficher les groupes", 3123, 0, 0, 0},
    {11, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {12, CPMenuItemType::kLine, "Mode R\x8Fglement", 3122, 0, 0, 0},
    {13, CPMenuItemType::kLine, "Mode Pointage", 3107, 'Y', 256, 0},
    {14, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {15, CPMenuItemType::kLine, "Ajuster les dates de pointage", 3109, 0, 0, 0},
    {16, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {17, CPMenuItemType::kLine, "Traiter les \x8Ev\x8Enements\xC9", 3108, 0, 0, 0},
    {18, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {19, CPMenuItemType::kLine, "Import comptable\xC9", 1028, 0, 0, 0},
    {20, CPMenuItemType::kLine, "Export comptable\xC9", 1029, 0, 0, 0},
};

// Starts with the seven entries of definition 130 and continues with commands on operations.
// Hiding the selection is command-minus and hiding the rest shift-command-minus, 768 against 256.
// The separators take ten of the positions, so "Suivant", the last line, is at 37. The command
// numbers are not in order, 3016 coming before 3015.
constexpr CPMenuItemDefinition kItems2150[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Tout s\x8Electionner", 16, 'A', 256, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "\x83" "diter\xC9", 3000, 'E', 256, 0},
    {10, CPMenuItemType::kLine, "Dupliquer\xC9", 3001, 'D', 256, 0},
    {11, CPMenuItemType::kLine, "R\x8Egler\xC9", 3016, 0, 0, 0},
    {12, CPMenuItemType::kLine, "Pointer\xC9", 3015, 0, 0, 0},
    {13, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {14, CPMenuItemType::kLine, "S\x8Eparer en acompte et solde", 3014, 0, 0, 0},
    {15, CPMenuItemType::kLine, "Additionner les sous-op\x8Erations", 3002, 0, 0, 0},
    {16, CPMenuItemType::kLine, "Grouper en sous-op\x8Erations", 3003, 0, 0, 0},
    {17, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {18, CPMenuItemType::kLine, "Pr\x8E" "d\x8E" "finir\xC9", 3004, 0, 0, 0},
    {19, CPMenuItemType::kLine, "Automatiser\xC9", 3005, 0, 0, 0},
    {20, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {21, CPMenuItemType::kLine, "Virement\xC9", 3006, 0, 0, 0},
    {22, CPMenuItemType::kLine, "Montrer le virement", 3017, 0, 0, 0},
    {23, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {24, CPMenuItemType::kLine, "G\x8En\x8Erer une remise\xC9", 3007, 0, 0, 0},
    {25, CPMenuItemType::kLine, "G\x8En\x8Erer un document\xC9", 3018, 0, 0, 0},
    {26, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {27, CPMenuItemType::kLine, "Masquer la s\x8Election", 3008, '-', 256, 0},
    {28, CPMenuItemType::kLine, "Masquer le reste", 3021, '-', 768, 0},
    {29, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {30, CPMenuItemType::kLine, "D\x8Eployer", 3009, 0, 0, 0},
    {31, CPMenuItemType::kLine, "Contracter", 3010, 0, 0, 0},
    {32, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {33, CPMenuItemType::kLine, "Grouper", 3020, 0, 0, 0},
    {34, CPMenuItemType::kLine, "D\x8Egrouper", 3019, 0, 0, 0},
    {35, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {36, CPMenuItemType::kLine, "Atteindre\xC9", 3011, 'F', 256, 0},
    {37, CPMenuItemType::kLine, "Suivant", 3012, 'G', 256, 0},
};

// The portfolio menu. Command-M updates the prices over the Internet, 3203, and the file update
// 3201 has no shortcut. The states use commands 1900 to 1903 with the digits 1, 2, 3 and 0, a set
// that several view menus repeat unchanged.
constexpr CPMenuItemDefinition kItems2200[] = {
    {1, CPMenuItemType::kLine, "Ajouter un titre\xC9", 3250, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Titres\xC9", 3202, 0, 0, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "D\x8E" "but de p\x8Eriode\xC9", 9105, 0, 0, 0},
    {5, CPMenuItemType::kLine, "Nombre de mois\xC9", 9106, 0, 0, 0},
    {6, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Actualiser les cours par Internet\xC9", 3203, 'M', 256, 0},
    {8, CPMenuItemType::kLine, "Actualiser les cours par fichier\xC9", 3201, 0, 0, 0},
    {9, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Pr\x8Evu", 1900, '1', 256, 0},
    {11, CPMenuItemType::kLine, "Engag\x8E", 1901, '2', 256, 0},
    {12, CPMenuItemType::kLine, "Point\x8E", 1902, '3', 256, 0},
    {13, CPMenuItemType::kLine, "Tout", 1903, '0', 256, 0},
};

// The longer portfolio menu, under the same title as definition 2200; only the id tells them
// apart. Command-M is given to 3201 here, where 2200 gives it to 3203. Cell detail 900 and chart
// 903 are the shared commands of the view menus, followed by the handling of the list of
// securities.
constexpr CPMenuItemDefinition kItems2201[] = {
    {1, CPMenuItemType::kLine, "Ajouter un titre\xC9", 3250, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Titres\xC9", 3202, 0, 0, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "D\x8E" "but de p\x8Eriode\xC9", 9105, 0, 0, 0},
    {5, CPMenuItemType::kLine, "Nombre de mois\xC9", 9106, 0, 0, 0},
    {6, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Prix moyen et gain", 3200, 0, 0, 0},
    {8, CPMenuItemType::kLine, "Mise \x88 jour des cours\xC9", 3201, 'M', 256, 0},
    {9, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Pr\x8Evu", 1900, '1', 256, 0},
    {11, CPMenuItemType::kLine, "Engag\x8E", 1901, '2', 256, 0},
    {12, CPMenuItemType::kLine, "Point\x8E", 1902, '3', 256, 0},
    {13, CPMenuItemType::kLine, "Tout", 1903, '0', 256, 0},
    {14, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {15, CPMenuItemType::kLine, "D\x8Etail de la cellule", 900, 'D', 256, 0},
    {16, CPMenuItemType::kLine, "G\x8En\x8Erer un graphique", 903, 0, 0, 0},
    {17, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {18, CPMenuItemType::kLine, "Liste des valeurs\xC9", 3255, 0, 0, 0},
    {19, CPMenuItemType::kLine, "Mettre \x88 jour la liste des valeurs\xC9", 3253, 0, 0, 0},
    {20, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {21, CPMenuItemType::kLine, "T\x8El\x8E" "charger les derniers cours\xC9", 3254, 0, 0, 0},
};

// The seven standard edit entries, then editing a security and its price. Definition 5401 has the
// same twelve entries and commands, except that 3204 has command-U only here.
constexpr CPMenuItemDefinition kItems2202[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Tout s\x8Electionner", 16, 'A', 256, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Editer\xC9", 3206, 0, 0, 0},
    {10, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Cotation sur Internet", 3204, 'U', 256, 0},
    {12, CPMenuItemType::kLine, "Actualiser le cours par Internet", 3205, 0, 0, 0},
};

// The cash curve. Commands 1900 to 1902 are shown as final, actual and in the bank, where other
// menus say planned, committed and cleared. The shortcuts 1, 2, 3 and 0 are the same, so a handler
// need not know which menu sent them.
constexpr CPMenuItemDefinition kItems2300[] = {
    {1, CPMenuItemType::kLine, "D\x8E" "but de p\x8Eriode\xC9", 9105, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Nombre de mois\xC9", 9106, 0, 0, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Elargir", 3303, 0, 0, 0},
    {5, CPMenuItemType::kLine, "R\x8Etr\x8E" "cir", 3304, 0, 0, 0},
    {6, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Agrandir", 3305, '+', 256, 0},
    {8, CPMenuItemType::kLine, "R\x8E" "duire", 3306, '-', 256, 0},
    {9, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Grille", 3300, 'G', 256, 0},
    {11, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {12, CPMenuItemType::kLine, "Final", 1900, '1', 256, 0},
    {13, CPMenuItemType::kLine, "R\x8E" "el", 1901, '2', 256, 0},
    {14, CPMenuItemType::kLine, "En banque", 1902, '3', 256, 0},
    {15, CPMenuItemType::kLine, "Tout", 1903, '0', 256, 0},
    {16, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {17, CPMenuItemType::kLine, "Ajuster les dates de pointage", 3109, 0, 0, 0},
    {18, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {19, CPMenuItemType::kLine, "Afficher les simulations", 3307, 0, 0, 0},
    {20, CPMenuItemType::kLine, "Nouvelle simulation\xC9", 3308, 0, 0, 0},
};

// Leaves out "select all", so the separator is at 7 instead of 8 and the general delete command 21
// follows at 8. That is a different command from "Effacer", 15, which stands with cut, copy and
// paste.
constexpr CPMenuItemDefinition kItems2301[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {8, CPMenuItemType::kLine, "Supprimer\xC9", 21, 0, 0, 0},
};

// Bank statements over the Internet. Reading one is shift-command-M, 768, while the outstanding
// card amounts use command-U. Commands 3421 and 3423, which set the filter date back, are repeated
// in definition 3100.
constexpr CPMenuItemDefinition kItems2400[] = {
    {1, CPMenuItemType::kLine, "Chargement du relev\x8E Internet\xC9", 3410, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Lecture du relev\x8E Internet\xC9", 3418, 'M', 768, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Consultation de l'encours carte", 3411, 'U', 256, 0},
    {5, CPMenuItemType::kLine, "Pointage de l'encours carte", 3412, 0, 0, 0},
    {6, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Permuter d\x8Epenses et recettes", 3424, 0, 0, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Libell\x8Es bancaires\xC9", 3413, 0, 0, 0},
    {10, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {11, CPMenuItemType::kLine, "R\x8Einitialiser la date de filtrage ()", 3421, 0, 0, 0},
    {12, CPMenuItemType::kLine, "Reculer la date de filtrage de 1 jour", 3423, 0, 0, 0},
};

// Commands on the lines of a statement. Command-N adds with a dialog and option-command-N, 2304,
// adds directly. The commands follow no order: 3402 clears a line, while its variants with fees, a
// deposit or an error are 3426 to 3428. A test for clearing has to name all four.
constexpr CPMenuItemDefinition kItems2401[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Tout s\x8Electionner\xC9", 16, 'A', 256, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Ajouter\xC9", 3400, 'N', 256, 0},
    {10, CPMenuItemType::kLine, "Ajouter directement", 3407, 'N', 2304, 0},
    {11, CPMenuItemType::kLine, "M\x8Emoriser le libell\x8E\xC9", 3403, 'R', 256, 0},
    {12, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {13, CPMenuItemType::kLine, "Ne pas rapprocher", 3422, 0, 0, 0},
    {14, CPMenuItemType::kLine, "Marqu\x8E comme ajout\x8E", 3425, 0, 0, 0},
    {15, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {16, CPMenuItemType::kLine, "\x83" "diter\xC9", 3406, 'E', 256, 0},
    {17, CPMenuItemType::kLine, "Voir dans la Liste", 3420, 0, 0, 0},
    {18, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {19, CPMenuItemType::kLine, "Pointer", 3402, 'Y', 256, 0},
    {20, CPMenuItemType::kLine, "Pointer avec frais\xC9", 3426, 0, 0, 0},
    {21, CPMenuItemType::kLine, "Pointer avec acompte", 3427, 0, 0, 0},
    {22, CPMenuItemType::kLine, "Pointer avec erreur", 3428, 0, 0, 0},
    {23, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {24, CPMenuItemType::kLine, "Chercher", 3404, 'F', 256, 0},
    {25, CPMenuItemType::kLine, "Suivant", 3405, 'G', 256, 0},
};

// The category follow-up. Digits 5 to 9 choose the columns, 9100 to 9104, and 1, 2, 3 and 0 the
// state, 1900 to 1903, so the two sets never compete for a shortcut. Sorting is command 4102 here;
// definition 5100, otherwise the same entry for entry, uses 4111.
constexpr CPMenuItemDefinition kItems2500[] = {
    {1, CPMenuItemType::kLine, "D\x8E" "but de p\x8Eriode\xC9", 9105, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Nombre de mois\xC9", 9106, 0, 0, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Montants", 9100, '5', 256, 0},
    {5, CPMenuItemType::kLine, "Recettes, D\x8Epenses", 9101, '6', 256, 0},
    {6, CPMenuItemType::kLine, "Pr\x8Evu, Engag\x8E, Point\x8E", 9102, '7', 256, 0},
    {7, CPMenuItemType::kLine, "P\x8Eriodes N, N-1", 9103, '8', 256, 0},
    {8, CPMenuItemType::kLine, "P\x8Eriodes N, N-1, N-2", 9104, '9', 256, 0},
    {9, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Cat\x8Egories\xC9", 4110, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Trier les cat\x8Egories", 4102, 0, 0, 0},
    {12, CPMenuItemType::kLine, "Afficher les objectifs", 9107, 0, 0, 0},
    {13, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {14, CPMenuItemType::kLine, "Pr\x8Evu", 1900, '1', 256, 0},
    {15, CPMenuItemType::kLine, "Engag\x8E", 1901, '2', 256, 0},
    {16, CPMenuItemType::kLine, "Point\x8E", 1902, '3', 256, 0},
    {17, CPMenuItemType::kLine, "Tout", 1903, '0', 256, 0},
    {18, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {19, CPMenuItemType::kLine, "D\x8Etail de la cellule", 900, 'D', 256, 0},
    {20, CPMenuItemType::kLine, "G\x8En\x8Erer un graphique", 903, 0, 0, 0},
};

// After the standard entries, 4100 renames and 4101 deletes a category. In definitions 2901, 5701,
// 5801 and 6501 the same two numbers edit and rename, so what 4100 and 4101 do depends on the view
// that handles them. Don't route them by number alone.
constexpr CPMenuItemDefinition kItems2501[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Tout s\x8Electionner", 16, 'A', 256, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Renommer la cat\x8Egorie\xC9", 4100, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Supprimer la categorie", 4101, 0, 0, 0},
};

// Filter sheets: three ways to make a new one, then command-N to add a filter to the current one.
// The period and column commands are those of the follow-up menus, but 9107 is shown as the
// average here and as the objectives there. Definition 5200 has the same 21 entries.
constexpr CPMenuItemDefinition kItems2600[] = {
    {1, CPMenuItemType::kLine, "Nouvelle feuille de filtres vierge...", 3608, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Nouvelle feuille pour le suivi d'une affectation\xC9", 3611, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Nouvelle feuille pour le suivi d'une cat\x8Egorie\xC9", 3615, 0, 0, 0},
    {4, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {5, CPMenuItemType::kLine, "Ajouter un filtre \x88 la feuille courante\xC9", 3601, 'N', 256, 0},
    {6, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {7, CPMenuItemType::kLine, "D\x8E" "but de p\x8Eriode\xC9", 9105, 0, 0, 0},
    {8, CPMenuItemType::kLine, "Nombre de mois\xC9", 9106, 0, 0, 0},
    {9, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Montants", 9100, '5', 256, 0},
    {11, CPMenuItemType::kLine, "D\x8Epenses, Recettes", 9101, '6', 256, 0},
    {12, CPMenuItemType::kLine, "Pr\x8Evu, Engag\x8E, Point\x8E", 9102, '7', 256, 0},
    {13, CPMenuItemType::kLine, "P\x8Eriodes N, N-1", 9103, '8', 256, 0},
    {14, CPMenuItemType::kLine, "P\x8Eriodes N, N-1, N-2", 9104, '9', 256, 0},
    {15, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {16, CPMenuItemType::kLine, "Afficher la moyenne", 9107, 0, 0, 0},
    {17, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {18, CPMenuItemType::kLine, "Pr\x8Evu", 1900, '1', 256, 0},
    {19, CPMenuItemType::kLine, "Engag\x8E", 1901, '2', 256, 0},
    {20, CPMenuItemType::kLine, "Point\x8E", 1902, '3', 256, 0},
    {21, CPMenuItemType::kLine, "Tout", 1903, '0', 256, 0},
};

// No "select all" here, so the second separator is at 7. Sheets come first, 3609 and 3610, then
// the filter with command-E to change it. Definition 5201 has the same commands in the same
// positions and shorter titles for the last two.
constexpr CPMenuItemDefinition kItems2601[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {8, CPMenuItemType::kLine, "Renommer la feuille\xC9", 3609, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Supprimer la feuille\xC9", 3610, 0, 0, 0},
    {10, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Modifier le filtre\xC9", 3602, 'E', 256, 0},
    {12, CPMenuItemType::kLine, "Renommer le filtre\xC9", 3604, 0, 0, 0},
    {13, CPMenuItemType::kLine, "Dupliquer le filtre\xC9", 3603, 0, 0, 0},
    {14, CPMenuItemType::kLine, "Supprimer le filtre", 3612, 0, 0, 0},
    {15, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {16, CPMenuItemType::kLine, "D\x8Eplacer le filtre vers une feuille\xC9", 3606, 0, 0, 0},
    {17, CPMenuItemType::kLine, "Dupliquer le filtre vers une feuille\xC9", 3605, 0, 0, 0},
};

// Creating, deleting and renaming a note have consecutive commands, 3508 to 3510, with no
// separator, so position n has command 3507 + n. No line has a shortcut.
constexpr CPMenuItemDefinition kItems2700[] = {
    {1, CPMenuItemType::kLine, "Nouvelle note\xC9", 3508, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Supprimer la note\xC9", 3509, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Renommer la note\xC9", 3510, 0, 0, 0},
};

// One command of its own, the payment modes 3802, and the two shared by the table views: the
// cell's detail 900 on command-D and the chart 903.
constexpr CPMenuItemDefinition kItems2800[] = {
    {1, CPMenuItemType::kLine, "Modes\xC9", 3802, 0, 0, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "D\x8Etail de la cellule", 900, 'D', 256, 0},
    {4, CPMenuItemType::kLine, "G\x8En\x8Erer un graphique", 903, 0, 0, 0},
};

// A short edit menu without "select all": the separator is at 7 and renaming, 3801, at 8. In
// definitions 130 and 2150 position 7 is command 16, so positions from there don't hold here.
constexpr CPMenuItemDefinition kItems2801[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {8, CPMenuItemType::kLine, "Renommer\xC9", 3801, 0, 0, 0},
};

// The follow-up with tax handling: 2107 shows amounts without tax and 2108 with it. The two lines
// and their separator push the states down to 17 to 20, against 14 to 17 in definition 2500.
// Definition 6500 holds the same entries.
constexpr CPMenuItemDefinition kItems2900[] = {
    {1, CPMenuItemType::kLine, "D\x8E" "but de p\x8Eriode\xC9", 9105, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Nombre de mois\xC9", 9106, 0, 0, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Montants", 9100, '5', 256, 0},
    {5, CPMenuItemType::kLine, "Revenus, D\x8Epenses", 9101, '6', 256, 0},
    {6, CPMenuItemType::kLine, "Pr\x8Evu, Engag\x8E, Point\x8E", 9102, '7', 256, 0},
    {7, CPMenuItemType::kLine, "P\x8Eriodes N, N-1", 9103, '8', 256, 0},
    {8, CPMenuItemType::kLine, "P\x8Eriodes N, N-1, N-2", 9104, '9', 256, 0},
    {9, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Affectations\xC9", 4110, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Trier les affectations", 4111, 0, 0, 0},
    {12, CPMenuItemType::kLine, "Afficher les objectifs", 9107, 0, 0, 0},
    {13, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {14, CPMenuItemType::kLine, "HT", 2107, 0, 0, 0},
    {15, CPMenuItemType::kLine, "TTC", 2108, 0, 0, 0},
    {16, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {17, CPMenuItemType::kLine, "Pr\x8Evu", 1900, '1', 256, 0},
    {18, CPMenuItemType::kLine, "Engag\x8E", 1901, '2', 256, 0},
    {19, CPMenuItemType::kLine, "Point\x8E", 1902, '3', 256, 0},
    {20, CPMenuItemType::kLine, "Tout", 1903, '0', 256, 0},
    {21, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {22, CPMenuItemType::kLine, "D\x8Etail de la cellule", 900, 'D', 256, 0},
    {23, CPMenuItemType::kLine, "G\x8En\x8Erer un graphique", 903, 0, 0, 0},
};

// Here 4100 edits, 4101 renames and 4102 regroups, whereas definition 5101 shows 4100 as renaming
// and 4101 as deleting. A handler written for one of these menus would act wrongly under the
// other, so each view has to answer for itself.
constexpr CPMenuItemDefinition kItems2901[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Tout s\x8Electionner", 16, 'A', 256, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Editer\xC9", 4100, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Renommer\xC9", 4101, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Regrouper\xC9", 4102, 0, 0, 0},
};

// A follow-up over two resources: 4610 and 4611 choose and sort the first, 4612 and 4613 the
// second. There is no objectives line, 9107, so the states start at 16. Definition 6600 has the
// same commands and differs only in the title of entry 4.
constexpr CPMenuItemDefinition kItems3000[] = {
    {1, CPMenuItemType::kLine, "D\x8E" "but de p\x8Eriode\xC9", 9105, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Nombre de mois\xC9", 9106, 0, 0, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Montants alg\x8E" "briques", 9100, '5', 256, 0},
    {5, CPMenuItemType::kLine, "Revenus, D\x8Epenses", 9101, '6', 256, 0},
    {6, CPMenuItemType::kLine, "Pr\x8Evu, Engag\x8E, Point\x8E", 9102, '7', 256, 0},
    {7, CPMenuItemType::kLine, "P\x8Eriodes N, N-1", 9103, '8', 256, 0},
    {8, CPMenuItemType::kLine, "P\x8Eriodes N, N-1, N-2", 9104, '9', 256, 0},
    {9, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Resources 1\xC9", 4610, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Trier les resources 1", 4611, 0, 0, 0},
    {12, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {13, CPMenuItemType::kLine, "Resources 2\xC9", 4612, 0, 0, 0},
    {14, CPMenuItemType::kLine, "Trier les resources 2", 4613, 0, 0, 0},
    {15, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {16, CPMenuItemType::kLine, "Pr\x8Evu", 1900, '1', 256, 0},
    {17, CPMenuItemType::kLine, "Engag\x8E", 1901, '2', 256, 0},
    {18, CPMenuItemType::kLine, "Point\x8E", 1902, '3', 256, 0},
    {19, CPMenuItemType::kLine, "Tout", 1903, '0', 256, 0},
    {20, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {21, CPMenuItemType::kLine, "D\x8Etail de la cellule", 900, 'D', 256, 0},
    {22, CPMenuItemType::kLine, "G\x8En\x8Erer un graphique", 903, 0, 0, 0},
};

// The resource version of the edit menu: 4600 to 4602 take the place of 4100 to 4102 in definition
// 2901, with the same titles and positions. Definition 6601 is the same list again.
constexpr CPMenuItemDefinition kItems3001[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Tout s\x8Electionner", 16, 'A', 256, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Editer\xC9", 4600, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Renommer\xC9", 4601, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Regrouper\xC9", 4602, 0, 0, 0},
};

// Commands of the bank's web page: 991 back, 992 forward, 993 reload, 994 stop, 990 home.
// Definition 6800 uses the same numbers for another page with longer titles. 3421 and 3423 come
// from definition 2400, so a view showing this menu has to answer those as well.
constexpr CPMenuItemDefinition kItems3100[] = {
    {1, CPMenuItemType::kLine, "Pr\x8E" "c\x8E" "dent", 991, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Suivant", 992, 0, 0, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Recharger", 993, 0, 0, 0},
    {5, CPMenuItemType::kLine, "Arr\x8Eter", 994, 0, 0, 0},
    {6, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Aller sur le site de la banque", 990, 0, 0, 0},
    {8, CPMenuItemType::kLine, "M\x8Emoriser comme site de la banque", 996, 0, 0, 0},
    {9, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Afficher dans navigateur par d\x8E" "faut", 997, 0, 0, 0},
    {11, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {12, CPMenuItemType::kLine, "R\x8Einitialiser la date de filtrage ()", 3421, 0, 0, 0},
    {13, CPMenuItemType::kLine, "Reculer la date de filtrage de 1 jour", 3423, 0, 0, 0},
};

// A single line whose command, 5000, happens to equal the id of the definition. One number is
// looked up in the table and the other is sent to a handler, so either could change without the
// other.
constexpr CPMenuItemDefinition kItems5000[] = {
    {1, CPMenuItemType::kLine, "Pr\x8Evu/Engag\x8E/Point\x8E", 5000, 0, 0, 0},
};

// Entry for entry the same as definition 2500, except that sorting the categories is 4111 and not
// 4102. That matters because 4102 regroups in definition 5101, so the two numbers can't be
// exchanged here.
constexpr CPMenuItemDefinition kItems5100[] = {
    {1, CPMenuItemType::kLine, "D\x8E" "but de p\x8Eriode\xC9", 9105, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Nombre de mois\xC9", 9106, 0, 0, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Montants", 9100, '5', 256, 0},
    {5, CPMenuItemType::kLine, "Recettes, D\x8Epenses", 9101, '6', 256, 0},
    {6, CPMenuItemType::kLine, "Pr\x8Evu, Engag\x8E, Point\x8E", 9102, '7', 256, 0},
    {7, CPMenuItemType::kLine, "P\x8Eriodes N, N-1", 9103, '8', 256, 0},
    {8, CPMenuItemType::kLine, "P\x8Eriodes N, N-1, N-2", 9104, '9', 256, 0},
    {9, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Cat\x8Egories\xC9", 4110, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Trier les cat\x8Egories", 4111, 0, 0, 0},
    {12, CPMenuItemType::kLine, "Afficher les objectifs", 9107, 0, 0, 0},
    {13, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {14, CPMenuItemType::kLine, "Pr\x8Evu", 1900, '1', 256, 0},
    {15, CPMenuItemType::kLine, "Engag\x8E", 1901, '2', 256, 0},
    {16, CPMenuItemType::kLine, "Point\x8E", 1902, '3', 256, 0},
    {17, CPMenuItemType::kLine, "Tout", 1903, '0', 256, 0},
    {18, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {19, CPMenuItemType::kLine, "D\x8Etail de la cellule", 900, 'D', 256, 0},
    {20, CPMenuItemType::kLine, "G\x8En\x8Erer un graphique", 903, 0, 0, 0},
};

// Commands 4100 and 4101 rename and delete as in definition 2501, and 4102 regroups at position
// 11, which 2501 doesn't offer. The three end in step with their positions 9 to 11.
constexpr CPMenuItemDefinition kItems5101[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Tout s\x8Electionner", 16, 'A', 256, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Renommer\xC9", 4100, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Supprimer", 4101, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Regrouper\xC9", 4102, 0, 0, 0},
};

// Global filters, with the same entries and commands as definition 2600. They are separate arrays,
// so a command added to one menu doesn't appear in the other until both the array and its count in
// the table are changed there too.
constexpr CPMenuItemDefinition kItems5200[] = {
    {1, CPMenuItemType::kLine, "Nouvelle feuille de filtres vierge...", 3608, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Nouvelle feuille pour le suivi d'une affectation\xC9", 3611, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Nouvelle feuille pour le suivi d'une cat\x8Egorie\xC9", 3615, 0, 0, 0},
    {4, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {5, CPMenuItemType::kLine, "Ajouter un filtre \x88 la feuille courante\xC9", 3601, 'N', 256, 0},
    {6, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {7, CPMenuItemType::kLine, "D\x8E" "but de p\x8Eriode\xC9", 9105, 0, 0, 0},
    {8, CPMenuItemType::kLine, "Nombre de mois\xC9", 9106, 0, 0, 0},
    {9, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Montants", 9100, '5', 256, 0},
    {11, CPMenuItemType::kLine, "D\x8Epenses, Recettes", 9101, '6', 256, 0},
    {12, CPMenuItemType::kLine, "Pr\x8Evu, Engag\x8E, Point\x8E", 9102, '7', 256, 0},
    {13, CPMenuItemType::kLine, "P\x8Eriodes N, N-1", 9103, '8', 256, 0},
    {14, CPMenuItemType::kLine, "P\x8Eriodes N, N-1, N-2", 9104, '9', 256, 0},
    {15, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {16, CPMenuItemType::kLine, "Afficher la moyenne", 9107, 0, 0, 0},
    {17, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {18, CPMenuItemType::kLine, "Pr\x8Evu", 1900, '1', 256, 0},
    {19, CPMenuItemType::kLine, "Engag\x8E", 1901, '2', 256, 0},
    {20, CPMenuItemType::kLine, "Point\x8E", 1902, '3', 256, 0},
    {21, CPMenuItemType::kLine, "Tout", 1903, '0', 256, 0},
};

// The filter commands of definition 2601, position for position. Moving and copying a filter to
// another sheet, 3606 and 3605, have shorter titles; since handlers see only the number, the
// wording can differ freely.
constexpr CPMenuItemDefinition kItems5201[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {8, CPMenuItemType::kLine, "Renommer la feuille\xC9", 3609, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Supprimer la feuille\xC9", 3610, 0, 0, 0},
    {10, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Modifier le filtre\xC9", 3602, 'E', 256, 0},
    {12, CPMenuItemType::kLine, "Renommer le filtre\xC9", 3604, 0, 0, 0},
    {13, CPMenuItemType::kLine, "Dupliquer le filtre\xC9", 3603, 0, 0, 0},
    {14, CPMenuItemType::kLine, "Supprimer le filtre", 3612, 0, 0, 0},
    {15, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {16, CPMenuItemType::kLine, "D\x8Eplacer vers\xC9", 3606, 0, 0, 0},
    {17, CPMenuItemType::kLine, "Dupliquer vers\xC9", 3605, 0, 0, 0},
};

// The first fifteen entries of definition 2300, with the same commands and shortcuts. The clearing
// dates and the simulations, entries 17 to 20 there, are left out, so 3109, 3307 and 3308 are not
// offered by this menu.
constexpr CPMenuItemDefinition kItems5300[] = {
    {1, CPMenuItemType::kLine, "D\x8E" "but de p\x8Eriode\xC9", 9105, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Nombre de mois\xC9", 9106, 0, 0, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Elargir", 3303, 0, 0, 0},
    {5, CPMenuItemType::kLine, "R\x8Etr\x8E" "cir", 3304, 0, 0, 0},
    {6, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Agrandir", 3305, '+', 256, 0},
    {8, CPMenuItemType::kLine, "R\x8E" "duire", 3306, '-', 256, 0},
    {9, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Grille", 3300, 'G', 256, 0},
    {11, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {12, CPMenuItemType::kLine, "Final", 1900, '1', 256, 0},
    {13, CPMenuItemType::kLine, "R\x8E" "el", 1901, '2', 256, 0},
    {14, CPMenuItemType::kLine, "En banque", 1902, '3', 256, 0},
    {15, CPMenuItemType::kLine, "Tout", 1903, '0', 256, 0},
};

// A shorter portfolio menu. Updating over the Internet, 3203, keeps command-M as in definition
// 2200, and the states keep 1, 2, 3 and 0. Adding a security, 3250, and the list 3202 are absent.
constexpr CPMenuItemDefinition kItems5400[] = {
    {1, CPMenuItemType::kLine, "D\x8E" "but de p\x8Eriode\xC9", 9105, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Nombre de mois\xC9", 9106, 0, 0, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Actualiser les cours par Internet\xC9", 3203, 'M', 256, 0},
    {5, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {6, CPMenuItemType::kLine, "Pr\x8Evu", 1900, '1', 256, 0},
    {7, CPMenuItemType::kLine, "Engag\x8E", 1901, '2', 256, 0},
    {8, CPMenuItemType::kLine, "Point\x8E", 1902, '3', 256, 0},
    {9, CPMenuItemType::kLine, "Tout", 1903, '0', 256, 0},
};

// The same entries as definition 2202, but opening the quotation, 3204, has no shortcut here. With
// shortcut 0 the modifier is 0 as well; both fields have to be filled to give a line a key.
constexpr CPMenuItemDefinition kItems5401[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Tout s\x8Electionner", 16, 'A', 256, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Editer\xC9", 3206, 0, 0, 0},
    {10, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Cotation sur Internet", 3204, 0, 0, 0},
    {12, CPMenuItemType::kLine, "Actualiser le cours par Internet", 3205, 0, 0, 0},
};

// The budget view puts its own column choice, the budgeted amounts 3703, on command-4, just below
// the shared 5 to 9. Command 9107 is shown as the averages here. Entry 1 opens the budget items,
// 3709.
constexpr CPMenuItemDefinition kItems5500[] = {
    {1, CPMenuItemType::kLine, "Postes budg\x8Etaires\xC9", 3709, 0, 0, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "D\x8E" "but de p\x8Eriode\xC9", 9105, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Nombre de mois\xC9", 9106, 0, 0, 0},
    {5, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {6, CPMenuItemType::kLine, "Budg\x8Et\x8E", 3703, '4', 256, 0},
    {7, CPMenuItemType::kLine, "Montants", 9100, '5', 256, 0},
    {8, CPMenuItemType::kLine, "D\x8Epenses, Recettes", 9101, '6', 256, 0},
    {9, CPMenuItemType::kLine, "Pr\x8Evu, Engag\x8E, Point\x8E", 9102, '7', 256, 0},
    {10, CPMenuItemType::kLine, "P\x8Eriodes N, N-1", 9103, '8', 256, 0},
    {11, CPMenuItemType::kLine, "P\x8Eriodes N, N-1, N-2", 9104, '9', 256, 0},
    {12, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {13, CPMenuItemType::kLine, "Afficher les moyennes", 9107, 0, 0, 0},
    {14, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {15, CPMenuItemType::kLine, "Pr\x8Evu", 1900, '1', 256, 0},
    {16, CPMenuItemType::kLine, "Engag\x8E", 1901, '2', 256, 0},
    {17, CPMenuItemType::kLine, "Point\x8E", 1902, '3', 256, 0},
    {18, CPMenuItemType::kLine, "Tout", 1903, '0', 256, 0},
};

// One command beyond the standard seven, applying a formula, 3704, at position 9 behind the
// separator.
constexpr CPMenuItemDefinition kItems5501[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Tout s\x8Electionner", 16, 'A', 256, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Appliquer une formule\xC9", 3704, 0, 0, 0},
};

// VAT display switches first, 3900, 3901 and 3904, then declarations, then provisional VAT. The
// third switch has a later number than the declaration commands 3902 and 3903 that follow it, so
// the group can't be tested as a range.
constexpr CPMenuItemDefinition kItems5600[] = {
    {1, CPMenuItemType::kLine, "Afficher la TVA d\x8E" "clar\x8E" "e", 3900, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Afficher l'encours de TVA", 3901, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Afficher les taux de TVA", 3904, 0, 0, 0},
    {4, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {5, CPMenuItemType::kLine, "D\x8E" "clarations\xC9", 3902, 0, 0, 0},
    {6, CPMenuItemType::kLine, "Nouvelle d\x8E" "claration\xC9", 3903, 0, 0, 0},
    {7, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {8, CPMenuItemType::kLine, "TVA pr\x8Evisionnelle", 3951, 0, 0, 0},
    {9, CPMenuItemType::kLine, "G\x8En\x8Erer les op\x8Erations de TVA pr\x8Evisionnelle\xC9", 3952, 0, 0, 0},
};

// Without "select all", the declaration command 3950 comes at 8 and its evidence 3953 at 9.
// Commands 3951 and 3952 between them belong to definition 5600. "écarts" is split because its "c"
// is a hex digit.
constexpr CPMenuItemDefinition kItems5601[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {8, CPMenuItemType::kLine, "D\x8E" "claration\xC9", 3950, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Justification\xC9", 3953, 0, 0, 0},
    {10, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Ne pas reporter les \x8E" "carts", 3954, 0, 0, 0},
};

// The third-party follow-up. Its commands and positions are those of definition 2900, and only
// titles change, such as "Tiers…" for 4110. A change of position in one of 2900, 5700, 5800 and
// 6500 has to be repeated in the others to keep them alike.
constexpr CPMenuItemDefinition kItems5700[] = {
    {1, CPMenuItemType::kLine, "D\x8E" "but de p\x8Eriode\xC9", 9105, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Nombre de mois\xC9", 9106, 0, 0, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Montants alg\x8E" "briques", 9100, '5', 256, 0},
    {5, CPMenuItemType::kLine, "D\x8Epenses, Recettes", 9101, '6', 256, 0},
    {6, CPMenuItemType::kLine, "Pr\x8Evu, Engag\x8E, Point\x8E", 9102, '7', 256, 0},
    {7, CPMenuItemType::kLine, "P\x8Eriodes N, N-1", 9103, '8', 256, 0},
    {8, CPMenuItemType::kLine, "P\x8Eriodes N, N-1, N-2", 9104, '9', 256, 0},
    {9, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Tiers\xC9", 4110, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Trier les tiers", 4111, 0, 0, 0},
    {12, CPMenuItemType::kLine, "Afficher les objectifs", 9107, 0, 0, 0},
    {13, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {14, CPMenuItemType::kLine, "HT", 2107, 0, 0, 0},
    {15, CPMenuItemType::kLine, "TTC", 2108, 0, 0, 0},
    {16, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {17, CPMenuItemType::kLine, "Pr\x8Evu", 1900, '1', 256, 0},
    {18, CPMenuItemType::kLine, "Engag\x8E", 1901, '2', 256, 0},
    {19, CPMenuItemType::kLine, "Point\x8E", 1902, '3', 256, 0},
    {20, CPMenuItemType::kLine, "Tout", 1903, '0', 256, 0},
    {21, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {22, CPMenuItemType::kLine, "D\x8Etail de la cellule", 900, 'D', 256, 0},
    {23, CPMenuItemType::kLine, "G\x8En\x8Erer un graphique", 903, 0, 0, 0},
};

// The same eleven entries as definition 2901: edit 4100, rename 4101, regroup 4102. In definition
// 5101 the first two mean rename and delete, so this array can't be replaced by that one.
constexpr CPMenuItemDefinition kItems5701[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Tout s\x8Electionner", 16, 'A', 256, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Editer\xC9", 4100, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Renommer\xC9", 4101, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Regrouper\xC9", 4102, 0, 0, 0},
};

// The project follow-up, differing from definition 5700 only in the titles of 4110 and 4111.
// Choosing and sorting use the same commands for every subject, so the view in front decides what
// is listed.
constexpr CPMenuItemDefinition kItems5800[] = {
    {1, CPMenuItemType::kLine, "D\x8E" "but de p\x8Eriode\xC9", 9105, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Nombre de mois\xC9", 9106, 0, 0, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Montants alg\x8E" "briques", 9100, '5', 256, 0},
    {5, CPMenuItemType::kLine, "D\x8Epenses, Recettes", 9101, '6', 256, 0},
    {6, CPMenuItemType::kLine, "Pr\x8Evu, Engag\x8E, Point\x8E", 9102, '7', 256, 0},
    {7, CPMenuItemType::kLine, "P\x8Eriodes N, N-1", 9103, '8', 256, 0},
    {8, CPMenuItemType::kLine, "P\x8Eriodes N, N-1, N-2", 9104, '9', 256, 0},
    {9, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Affaires\xC9", 4110, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Trier les affaires", 4111, 0, 0, 0},
    {12, CPMenuItemType::kLine, "Afficher les objectifs", 9107, 0, 0, 0},
    {13, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {14, CPMenuItemType::kLine, "HT", 2107, 0, 0, 0},
    {15, CPMenuItemType::kLine, "TTC", 2108, 0, 0, 0},
    {16, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {17, CPMenuItemType::kLine, "Pr\x8Evu", 1900, '1', 256, 0},
    {18, CPMenuItemType::kLine, "Engag\x8E", 1901, '2', 256, 0},
    {19, CPMenuItemType::kLine, "Point\x8E", 1902, '3', 256, 0},
    {20, CPMenuItemType::kLine, "Tout", 1903, '0', 256, 0},
    {21, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {22, CPMenuItemType::kLine, "D\x8Etail de la cellule", 900, 'D', 256, 0},
    {23, CPMenuItemType::kLine, "G\x8En\x8Erer un graphique", 903, 0, 0, 0},
};

// Edit commands for projects, identical to those of definitions 2901, 5701 and 6501. All four
// share the numbers 4100 to 4102, so the handler that answers decides what gets edited.
constexpr CPMenuItemDefinition kItems5801[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Tout s\x8Electionner", 16, 'A', 256, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Editer\xC9", 4100, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Renommer\xC9", 4101, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Regrouper\xC9", 4102, 0, 0, 0},
};

// Account numbers in pairs, where the line for all of them stands above the line for one: 4001
// before 4000, and 4003 before 4002. The even number is the single one in both pairs. Import and
// export of the chart are 4004 and 4005.
constexpr CPMenuItemDefinition kItems5900[] = {
    {1, CPMenuItemType::kLine, "Diffuser tous les num\x8Eros de compte", 4001, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Diffuser le num\x8Ero de compte", 4000, 0, 0, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Dupliquer tous les num\x8Eros de compte", 4003, 0, 0, 0},
    {5, CPMenuItemType::kLine, "Dupliquer le num\x8Ero de compte", 4002, 0, 0, 0},
    {6, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Import du plan comptable\xC9", 4004, 0, 0, 0},
    {8, CPMenuItemType::kLine, "Export du plan comptable\xC9", 4005, 0, 0, 0},
};

// Renaming and deleting continue the numbers of definition 5900 with 4006 and 4007, so one block
// from 4000 to 4007 covers the chart of accounts.
constexpr CPMenuItemDefinition kItems5901[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Tout s\x8Electionner", 16, 'A', 256, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Renommer\xC9", 4006, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Supprimer", 4007, 0, 0, 0},
};

// The dashboard gives command-6 to amounts with quantities, 9115, where other views have income
// and expenses, 9101. There is no line for command-7, and 8 and 9 still choose the periods. A view
// that handles both menus has to go by the command, not by the key.
constexpr CPMenuItemDefinition kItems6000[] = {
    {1, CPMenuItemType::kLine, "D\x8E" "but de p\x8Eriode\xC9", 9105, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Nombre de mois\xC9", 9106, 0, 0, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Montants alg\x8E" "briques", 9100, '5', 256, 0},
    {5, CPMenuItemType::kLine, "Montants et quantit\x8Es", 9115, '6', 256, 0},
    {6, CPMenuItemType::kLine, "P\x8Eriodes N, N-1", 9103, '8', 256, 0},
    {7, CPMenuItemType::kLine, "P\x8Eriodes N, N-1, N-2", 9104, '9', 256, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Afficher les moyennes", 9107, 0, 0, 0},
    {10, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Pr\x8Evu", 1900, '1', 256, 0},
    {12, CPMenuItemType::kLine, "Engag\x8E", 1901, '2', 256, 0},
    {13, CPMenuItemType::kLine, "Point\x8E", 1902, '3', 256, 0},
    {14, CPMenuItemType::kLine, "Tout", 1903, '0', 256, 0},
    {15, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {16, CPMenuItemType::kLine, "D\x8Etail de la cellule", 900, 'D', 256, 0},
    {17, CPMenuItemType::kLine, "G\x8En\x8Erer un graphique", 903, 0, 0, 0},
};

constexpr CPMenuItemDefinition kItems6100[] = {
    {1, CPMenuItemType::kLine, "Nouvelle facture\xC9", 6100, 'N', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Tout montrer", 6113, '+', 256, 0},
    {4, CPMenuItemType::kLine, "Montrer\xC9", 6114, 'M', 256, 0},
    {5, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {6, CPMenuItemType::kLine, "Factures non r\x8Egl\x8E" "es", 6121, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Factures non r\x8Egl\x8E" "es \x8E" "chues", 6122, 0, 0, 0},
    {8, CPMenuItemType::kLine, "Factures non r\x8Egl\x8E" "es \x8E" "chues sans relance", 6124, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Factures non r\x8Egl\x8E" "es \x8E" "chues avec relance", 6123, 0, 0, 0},
    {10, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Dossier des documents", 6116, 0, 0, 0},
    {12, CPMenuItemType::kLine, "Dossier des devis", 6117, 0, 0, 0},
    {13, CPMenuItemType::kLine, "Dossier des BL", 6118, 0, 0, 0},
    {14, CPMenuItemType::kLine, "Dossier des factures", 6119, 0, 0, 0},
    {15, CPMenuItemType::kLine, "Dossier des relances", 6120, 0, 0, 0},
};

// Opening and printing go in parallel: the document, quote, delivery note and invoice are 6105 to
// 6108 to open and 6109 to 6112 to print, so adding 4 turns one into the other, 6107 into 6111 for
// the delivery note. Keep both groups in the same order.
constexpr CPMenuItemDefinition kItems6101[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Tout s\x8Electionner", 16, 'A', 256, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "\x83" "diter\xC9", 6101, 'E', 256, 0},
    {10, CPMenuItemType::kLine, "Dupliquer\xC9", 6102, 'D', 256, 0},
    {11, CPMenuItemType::kLine, "Masquer", 6115, 0, 0, 0},
    {12, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {13, CPMenuItemType::kLine, "Ouvrir le document", 6105, 0, 0, 0},
    {14, CPMenuItemType::kLine, "Ouvrir le devis", 6106, 0, 0, 0},
    {15, CPMenuItemType::kLine, "Ouvrir le BL", 6107, 0, 0, 0},
    {16, CPMenuItemType::kLine, "Ouvrir la facture", 6108, 0, 0, 0},
    {17, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {18, CPMenuItemType::kLine, "Imprimer le document", 6109, 0, 0, 0},
    {19, CPMenuItemType::kLine, "Imprimer le devis", 6110, 0, 0, 0},
    {20, CPMenuItemType::kLine, "Imprimer le BL", 6111, 0, 0, 0},
    {21, CPMenuItemType::kLine, "Imprimer la facture", 6112, 0, 0, 0},
    {22, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {23, CPMenuItemType::kLine, "Envoyer par email\xC9", 6126, 0, 0, 0},
    {24, CPMenuItemType::kLine, "G\x8En\x8Erer les relances\xC9", 6125, 0, 0, 0},
    {25, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {26, CPMenuItemType::kLine, "Atteindre\xC9", 6103, 'F', 256, 0},
    {27, CPMenuItemType::kLine, "Suivant", 6104, 'G', 256, 0},
};

// Sales add a choice of amounts, quantities or both, 7000 to 7002, on command-4 to command-6. The
// periods follow on 7 to 9, so 9100 is on command-7 here, while elsewhere it is on command-5. The
// same key thus gives a different command depending on the menu in place.
constexpr CPMenuItemDefinition kItems6300[] = {
    {1, CPMenuItemType::kLine, "D\x8E" "but de p\x8Eriode\xC9", 9105, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Nombre de mois\xC9", 9106, 0, 0, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Montants", 7000, '4', 256, 0},
    {5, CPMenuItemType::kLine, "Quantit\x8Es", 7001, '5', 256, 0},
    {6, CPMenuItemType::kLine, "Montants et quantit\x8Es", 7002, '6', 256, 0},
    {7, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {8, CPMenuItemType::kLine, "P\x8Eriode N", 9100, '7', 256, 0},
    {9, CPMenuItemType::kLine, "P\x8Eriodes N, N-1", 9103, '8', 256, 0},
    {10, CPMenuItemType::kLine, "P\x8Eriodes N, N-1, N-2", 9104, '9', 256, 0},
    {11, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {12, CPMenuItemType::kLine, "Afficher les moyennes", 9107, 0, 0, 0},
    {13, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {14, CPMenuItemType::kLine, "D\x8Etail de la cellule", 900, 'D', 256, 0},
    {15, CPMenuItemType::kLine, "G\x8En\x8Erer un graphique", 903, 0, 0, 0},
};

// A single line, a new fixed asset with command 8000 on command-N. Its neighbours 8002 and 8004
// are in the edit menu, definition 6401.
constexpr CPMenuItemDefinition kItems6400[] = {
    {1, CPMenuItemType::kLine, "Nouvelle immobilisation\xC9", 8000, 'N', 256, 0},
};

// Editing an asset, 8002, is on command-E, and deleting it, 8004, has no key. That command is
// separate from "Effacer", 15, which belongs to the standard group at the top.
constexpr CPMenuItemDefinition kItems6401[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Tout s\x8Electionner", 16, 'A', 256, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "\x83" "diter\xC9", 8002, 'E', 256, 0},
    {10, CPMenuItemType::kLine, "Supprimer\xC9", 8004, 0, 0, 0},
};

// The same 23 entries as definition 2900, commands and titles alike, under an id of its own. The
// amounts without and with tax are at 14 and 15, and the states at 17 to 20.
constexpr CPMenuItemDefinition kItems6500[] = {
    {1, CPMenuItemType::kLine, "D\x8E" "but de p\x8Eriode\xC9", 9105, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Nombre de mois\xC9", 9106, 0, 0, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Montants", 9100, '5', 256, 0},
    {5, CPMenuItemType::kLine, "Revenus, D\x8Epenses", 9101, '6', 256, 0},
    {6, CPMenuItemType::kLine, "Pr\x8Evu, Engag\x8E, Point\x8E", 9102, '7', 256, 0},
    {7, CPMenuItemType::kLine, "P\x8Eriodes N, N-1", 9103, '8', 256, 0},
    {8, CPMenuItemType::kLine, "P\x8Eriodes N, N-1, N-2", 9104, '9', 256, 0},
    {9, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Affectations\xC9", 4110, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Trier les affectations", 4111, 0, 0, 0},
    {12, CPMenuItemType::kLine, "Afficher les objectifs", 9107, 0, 0, 0},
    {13, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {14, CPMenuItemType::kLine, "HT", 2107, 0, 0, 0},
    {15, CPMenuItemType::kLine, "TTC", 2108, 0, 0, 0},
    {16, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {17, CPMenuItemType::kLine, "Pr\x8Evu", 1900, '1', 256, 0},
    {18, CPMenuItemType::kLine, "Engag\x8E", 1901, '2', 256, 0},
    {19, CPMenuItemType::kLine, "Point\x8E", 1902, '3', 256, 0},
    {20, CPMenuItemType::kLine, "Tout", 1903, '0', 256, 0},
    {21, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {22, CPMenuItemType::kLine, "D\x8Etail de la cellule", 900, 'D', 256, 0},
    {23, CPMenuItemType::kLine, "G\x8En\x8Erer un graphique", 903, 0, 0, 0},
};

// Repeats definition 2901 entry by entry. The numbers 4100 to 4102 mean edit, rename and regroup,
// as in the other menus that go with a tax-aware follow-up.
constexpr CPMenuItemDefinition kItems6501[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Tout s\x8Electionner", 16, 'A', 256, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Editer\xC9", 4100, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Renommer\xC9", 4101, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Regrouper\xC9", 4102, 0, 0, 0},
};

// Commands and positions as in definition 3000; entry 4 reads "Montants" instead of "Montants
// algébriques". Resources use 4610 to 4613, not the 4110 and 4111 of the single-subject views,
// because two lists have to be chosen and sorted independently.
constexpr CPMenuItemDefinition kItems6600[] = {
    {1, CPMenuItemType::kLine, "D\x8E" "but de p\x8Eriode\xC9", 9105, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Nombre de mois\xC9", 9106, 0, 0, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Montants", 9100, '5', 256, 0},
    {5, CPMenuItemType::kLine, "Revenus, D\x8Epenses", 9101, '6', 256, 0},
    {6, CPMenuItemType::kLine, "Pr\x8Evu, Engag\x8E, Point\x8E", 9102, '7', 256, 0},
    {7, CPMenuItemType::kLine, "P\x8Eriodes N, N-1", 9103, '8', 256, 0},
    {8, CPMenuItemType::kLine, "P\x8Eriodes N, N-1, N-2", 9104, '9', 256, 0},
    {9, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Resources 1\xC9", 4610, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Trier les resources 1", 4611, 0, 0, 0},
    {12, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {13, CPMenuItemType::kLine, "Resources 2\xC9", 4612, 0, 0, 0},
    {14, CPMenuItemType::kLine, "Trier les resources 2", 4613, 0, 0, 0},
    {15, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {16, CPMenuItemType::kLine, "Pr\x8Evu", 1900, '1', 256, 0},
    {17, CPMenuItemType::kLine, "Engag\x8E", 1901, '2', 256, 0},
    {18, CPMenuItemType::kLine, "Point\x8E", 1902, '3', 256, 0},
    {19, CPMenuItemType::kLine, "Tout", 1903, '0', 256, 0},
    {20, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {21, CPMenuItemType::kLine, "D\x8Etail de la cellule", 900, 'D', 256, 0},
    {22, CPMenuItemType::kLine, "G\x8En\x8Erer un graphique", 903, 0, 0, 0},
};

// The same list as definition 3001, with 4600 to 4602 for edit, rename and regroup. The numbers
// differ from 4100 to 4102, so a resource view can't be mistaken for a follow-up by its commands.
constexpr CPMenuItemDefinition kItems6601[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Tout s\x8Electionner", 16, 'A', 256, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Editer\xC9", 4600, 0, 0, 0},
    {10, CPMenuItemType::kLine, "Renommer\xC9", 4601, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Regrouper\xC9", 4602, 0, 0, 0},
};

// Two calendar lines: 4310 synchronises now and 4311 stands for the automatic synchronisation. The
// title ends in \xAA, a complete escape followed by the closing quote, so no split is needed.
constexpr CPMenuItemDefinition kItems6700[] = {
    {1, CPMenuItemType::kLine, "Synchroniser avec iCal\xAA", 4310, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Synchronisation automatique", 4311, 0, 0, 0},
};

// The declaration page's web commands, titled as its toolbar's tooltips.
constexpr CPMenuItemDefinition kItems6800[] = {
    {1, CPMenuItemType::kLine, "Pr\x8E" "c\x8E" "dent", 991, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Suivant", 992, 0, 0, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Retourner \x88 la page de d\x8E" "part", 990, 0, 0, 0},
    {5, CPMenuItemType::kLine, "Recharger la page courante", 993, 0, 0, 0},
    {6, CPMenuItemType::kLine, "Arr\x90ter le chargement de la page courante", 994, 0, 0, 0},
    {7, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {8, CPMenuItemType::kLine, "Augmenter la taille des caract\x8F" "res", 998, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Diminuer la taille des caract\x8F" "res", 999, 0, 0, 0},
    {10, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Afficher la page courante dans le navigateur par d\x8E" "faut", 997, 0, 0, 0},
};

// A new search and a new window, then the totals on command-equals. The totals have command 9004
// here and 3106 in definitions 2100 and 2110, with the same key, so each list answers its own
// number.
constexpr CPMenuItemDefinition kItems9000[] = {
    {1, CPMenuItemType::kLine, "Nouvelle recherche", 4400, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Nouvelle fen\x90tre", 4401, 0, 0, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Afficher les totaux", 9004, '=', 256, 0},
};

// Commands 9000 to 9003 for the detail list; 9000 and 9001 are also ids in the table, in a
// separate set of numbers. Command-M shows the operation in the main list, and F and G find and
// find again as in definition 2150, though under other commands.
constexpr CPMenuItemDefinition kItems9001[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Tout s\x8Electionner", 16, 'A', 256, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "\x83" "diter\xC9", 9000, 'E', 256, 0},
    {10, CPMenuItemType::kLine, "Voir dans la Liste", 9001, 'M', 256, 0},
    {11, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {12, CPMenuItemType::kLine, "Atteindre\xC9", 9002, 'F', 256, 0},
    {13, CPMenuItemType::kLine, "Suivant", 9003, 'G', 256, 0},
};

// The print preview. Pages and zoom are commands 931 to 936, and the fixed scales 937 to 940 run
// from the largest to the smallest. Their keys are the first digit of a scale for 200, 100 and 50,
// but 25 % uses 4, since 2 is already taken by 200 %.
constexpr CPMenuItemDefinition kItems9100[] = {
    {1, CPMenuItemType::kLine, "Premi\x8Fre page", 931, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Derni\x8Fre page", 932, 0, 0, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Page pr\x8E" "c\x8E" "dente", 933, 0, 0, 0},
    {5, CPMenuItemType::kLine, "Page suivante", 934, 0, 0, 0},
    {6, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Zoom avant", 935, '+', 256, 0},
    {8, CPMenuItemType::kLine, "Zoom arri\x8Fre", 936, '-', 256, 0},
    {9, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {10, CPMenuItemType::kLine, "200 %", 937, '2', 256, 0},
    {11, CPMenuItemType::kLine, "100 %", 938, '1', 256, 0},
    {12, CPMenuItemType::kLine, "50 %", 939, '5', 256, 0},
    {13, CPMenuItemType::kLine, "25 %", 940, '4', 256, 0},
};

// A second File menu, shorter than definition 129, under the same title. It shares commands 2 to
// 5, 8, 9 and 500 with that one, and adds "save as", 6, and quitting, 10, on command-Q.
constexpr CPMenuItemDefinition kItems9101[] = {
    {1, CPMenuItemType::kLine, "Nouveau compte\xC9", 2, 0, 0, 0},
    {2, CPMenuItemType::kLine, "Ouvrir un compte\xC9", 3, 'O', 256, 0},
    {3, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {4, CPMenuItemType::kLine, "Fermer", 4, 'W', 256, 0},
    {5, CPMenuItemType::kLine, "Enregistrer", 5, 'S', 256, 0},
    {6, CPMenuItemType::kLine, "Enregistrer sous\xC9", 6, 0, 0, 0},
    {7, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {8, CPMenuItemType::kLine, "Importer\xC9", 500, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Exporter\xC9", 1028, 0, 0, 0},
    {10, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Format d'impression\xC9", 8, 0, 0, 0},
    {12, CPMenuItemType::kLine, "Imprimer\xC9", 9, 'P', 256, 0},
    {13, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {14, CPMenuItemType::kLine, "Quitter", 10, 'Q', 256, 0},
};

// The settings lists: 950 creates, 958 shows everything and 955 sorts. The editing commands 951 to
// 954 are in the edit menus, definitions 9201 to 9204, so the numbers of one subject are spread
// over two menus.
constexpr CPMenuItemDefinition kItems9200[] = {
    {1, CPMenuItemType::kLine, "Nouveau\xC9", 950, 'N', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Tout montrer", 958, '+', 256, 0},
    {4, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {5, CPMenuItemType::kLine, "Trier alphab\x8Etiquement", 955, 0, 0, 0},
};

// Definitions 9201 to 9204 share their first thirteen entries: the standard edit commands and 951
// to 954 for the selected record, listed as change, rename, copy, delete. They part at position
// 14, which updates the accounts here, 9051.
constexpr CPMenuItemDefinition kItems9201[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Tout s\x8Electionner", 16, 'A', 256, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Modifier\xC9", 951, 'E', 256, 0},
    {10, CPMenuItemType::kLine, "Renommer\xC9", 954, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Dupliquer\xC9", 953, 'D', 256, 0},
    {12, CPMenuItemType::kLine, "Supprimer", 952, 0, 0, 0},
    {13, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {14, CPMenuItemType::kLine, "Mettre \x88 jour les comptes\xC9", 9051, 0, 0, 0},
    {15, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {16, CPMenuItemType::kLine, "D\x8Etail", 9050, 0, 0, 0},
};

// Position 14 gives the associated categories, 9052, where definition 9201 has the update of the
// accounts, 9051. The detail, 9050, is at 16 in both, so that position holds for either menu.
constexpr CPMenuItemDefinition kItems9202[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Tout s\x8Electionner", 16, 'A', 256, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Modifier\xC9", 951, 'E', 256, 0},
    {10, CPMenuItemType::kLine, "Renommer\xC9", 954, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Dupliquer\xC9", 953, 'D', 256, 0},
    {12, CPMenuItemType::kLine, "Supprimer", 952, 0, 0, 0},
    {13, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {14, CPMenuItemType::kLine, "Cat\x8Egories associ\x8E" "es", 9052, 0, 0, 0},
    {15, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {16, CPMenuItemType::kLine, "D\x8Etail", 9050, 0, 0, 0},
};

// The same sixteen entries as definition 9202, kept under its own id. To add a command to one list
// alone, change this array and the count of 9203 in the table and leave the other untouched.
constexpr CPMenuItemDefinition kItems9203[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Tout s\x8Electionner", 16, 'A', 256, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Modifier\xC9", 951, 'E', 256, 0},
    {10, CPMenuItemType::kLine, "Renommer\xC9", 954, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Dupliquer\xC9", 953, 'D', 256, 0},
    {12, CPMenuItemType::kLine, "Supprimer", 952, 0, 0, 0},
    {13, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {14, CPMenuItemType::kLine, "Cat\x8Egories associ\x8E" "es", 9052, 0, 0, 0},
    {15, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {16, CPMenuItemType::kLine, "D\x8Etail", 9050, 0, 0, 0},
};

// The version for contacts adds mail, web and phone commands, 603 to 607, at positions 14 to 19.
// The update 9051 moves to 21 and the detail 9050 to 23, from 14 and 16 in definition 9201. Search
// for the command instead of relying on its position.
constexpr CPMenuItemDefinition kItems9204[] = {
    {1, CPMenuItemType::kLine, "Annuler", 11, 'Z', 256, 0},
    {2, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {3, CPMenuItemType::kLine, "Couper", 12, 'X', 256, 0},
    {4, CPMenuItemType::kLine, "Copier", 13, 'C', 256, 0},
    {5, CPMenuItemType::kLine, "Coller", 14, 'V', 256, 0},
    {6, CPMenuItemType::kLine, "Effacer", 15, 0, 0, 0},
    {7, CPMenuItemType::kLine, "Tout s\x8Electionner", 16, 'A', 256, 0},
    {8, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {9, CPMenuItemType::kLine, "Modifier\xC9", 951, 'E', 256, 0},
    {10, CPMenuItemType::kLine, "Renommer\xC9", 954, 0, 0, 0},
    {11, CPMenuItemType::kLine, "Dupliquer\xC9", 953, 'D', 256, 0},
    {12, CPMenuItemType::kLine, "Supprimer", 952, 0, 0, 0},
    {13, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {14, CPMenuItemType::kLine, "Envoyer un email\xC9", 603, 0, 0, 0},
    {15, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {16, CPMenuItemType::kLine, "Nouvel email", 604, 0, 0, 0},
    {17, CPMenuItemType::kLine, "Site web", 605, 0, 0, 0},
    {18, CPMenuItemType::kLine, "Appeler fixe", 606, 0, 0, 0},
    {19, CPMenuItemType::kLine, "Appeler portable", 607, 0, 0, 0},
    {20, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {21, CPMenuItemType::kLine, "Mettre \x88 jour les comptes\xC9", 9051, 0, 0, 0},
    {22, CPMenuItemType::kSep, nullptr, 0, 0, 0, 0},
    {23, CPMenuItemType::kLine, "D\x8Etail", 9050, 0, 0, 0},
};

// Each row gives the title, the id, the number of entries and the entries. Rows must stay in
// ascending order of id with no id twice, because GetMenuDefinition searches by halves. The count
// is written by hand: too small hides the last entries, too large reads past the array. A row
// without entries has count 0 and a null pointer, as id 20 has, so the count must be looked at
// first. Titles may repeat; many rows are called "Édition".
constexpr CPMenuDefinition kDefinitions[] = {
    {"Format d'export", 12, 2, kItems12},
    {"Affectation de TVA", 13, 1, kItems13},
    {"Mois", 14, 12, kItems14},
    {"Modes", 15, 1, kItems15},
    {"Cat\x8Egories", 16, 1, kItems16},
    {"Type", 17, 2, kItems17},
    {"Statut", 18, 3, kItems18},
    {"Unit\x8Es temps", 19, 5, kItems19},
    {"Pr\x8E" "d\x8E" "finies", 20, 0, nullptr},
    {"Statut", 21, 2, kItems21},
    {"Fonts", 22, 0, nullptr},
    {"Sizes", 23, 5, kItems23},
    {"Classement", 25, 9, kItems25},
    {"Devises", 26, 1, kItems26},
    {"SousPr\x8E" "d\x8E" "finies", 27, 0, nullptr},
    {"Automatique panels", 28, 3, kItems28},
    {"Predefinie panels", 29, 2, kItems29},
    {"Type de mode", 30, 3, kItems30},
    {"", 31, 6, kItems31},
    {"Affectations de TVA", 32, 20, kItems32},
    {"S\x8Election montant", 33, 7, kItems33},
    {"S\x8Election date", 34, 7, kItems34},
    {"S\x8Election num\x8Ero", 35, 7, kItems35},
    {"S\x8Election date \xC3", 36, 7, kItems36},
    {"S\x8El\x8E" "ction relev\x8E", 37, 7, kItems37},
    {"S\x8Election type de montant", 38, 3, kItems38},
    {"S\x8El\x8E" "ction libell\x8E", 39, 2, kItems39},
    {"S\x8Election mode de s\x8Election", 40, 4, kItems40},
    {"Couleurs", 41, 1, kItems41},
    {"S\x8Election pr\x8E" "d\x8E" "finies", 42, 4, kItems42},
    {"", 44, 3, kItems44},
    {"Tri colonnes liste", 45, 6, kItems45},
    {"Affichage Soldes", 46, 8, kItems46},
    {"Affichage Totaux", 47, 4, kItems47},
    {"List click mode", 48, 8, kItems48},
    {"Postes", 50, 1, kItems50},
    {"Pr\x90ts & Placements", 52, 4, kItems52},
    {"", 53, 6, kItems53},
    {"Comptes de virement", 54, 1, kItems54},
    {"Comptes de virement", 55, 1, kItems55},
    {"Ch\x8Equiers", 56, 1, kItems56},
    {"Types de cat\x8Egories", 57, 3, kItems57},
    {"", 58, 1, kItems58},
    {"Affaires", 59, 1, kItems59},
    {"", 60, 5, kItems60},
    {"Etat facture", 61, 7, kItems61},
    {"Clients", 62, 1, kItems62},
    {"Articles", 63, 1, kItems63},
    {"", 64, 15, kItems64},
    {"Comptes", 65, 0, nullptr},
    {"", 66, 2, kItems66},
    {"", 67, 4, kItems67},
    {"", 68, 1, kItems68},
    {"", 69, 5, kItems69},
    {"Affectations", 70, 1, kItems70},
    {"Affectations", 71, 7, kItems71},
    {"", 72, 1, kItems72},
    {"Famille", 73, 1, kItems73},
    {"\x14", 128, 1, kItems128},
    {"Fichier", 129, 25, kItems129},
    {"\x83" "dition", 130, 7, kItems130},
    {"Fen\x90tres", 131, 4, kItems131},
    {"Graphiques", 132, 6, kItems132},
    {"Graphique", 133, 12, kItems133},
    {"Importer", 139, 4, kItems139},
    {"Exporter", 140, 3, kItems140},
    {"", 149, 11, kItems149},
    {"", 150, 1, kItems150},
    {"Clients", 200, 4, kItems200},
    {"Fournisseurs", 201, 4, kItems201},
    {"Tiers", 202, 4, kItems202},
    {"Recettes", 203, 6, kItems203},
    {"D\x8Epenses", 204, 6, kItems204},
    {"Epargne", 205, 3, kItems205},
    {"R\x8Esultat", 206, 3, kItems206},
    {"Affaires", 207, 6, kItems207},
    {"Affectations", 208, 6, kItems208},
    {"Articles", 209, 4, kItems209},
    {"Activit\x8E", 210, 24, kItems210},
    {"Tr\x8Esorerie", 211, 4, kItems211},
    {"Suivis", 212, 7, kItems212},
    {"Tr\x8Esorerie", 213, 3, kItems213},
    {"Param\x8Ftres du groupe", 214, 6, kItems214},
    {"Taille", 251, 8, kItems251},
    {"Style", 252, 10, kItems252},
    {"Couleur", 253, 7, kItems253},
    {"Groupe", 1000, 30, kItems1000},
    {"Comptes", 1100, 11, kItems1100},
    {"\x83" "dition", 1101, 11, kItems1101},
    {"Extras", 1102, 8, kItems1102},
    {"Compte", 2000, 18, kItems2000},
    {"Liste", 2100, 21, kItems2100},
    {"Liste", 2110, 20, kItems2110},
    {"\x83" "dition", 2150, 37, kItems2150},
    {"Portefeuille", 2200, 13, kItems2200},
    {"Portefeuille", 2201, 21, kItems2201},
    {"\x83" "dition", 2202, 12, kItems2202},
    {"Tr\x8Esorerie", 2300, 20, kItems2300},
    {"\x83" "dition", 2301, 8, kItems2301},
    {"Internet", 2400, 12, kItems2400},
    {"\x83" "dition", 2401, 25, kItems2401},
    {"Suivi", 2500, 20, kItems2500},
    {"\x83" "dition", 2501, 10, kItems2501},
    {"Filtres", 2600, 21, kItems2600},
    {"\x83" "dition", 2601, 17, kItems2601},
    {"Notes", 2700, 3, kItems2700},
    {"Relev\x8Es", 2800, 4, kItems2800},
    {"\x83" "dition", 2801, 8, kItems2801},
    {"Suivi", 2900, 23, kItems2900},
    {"\x83" "dition", 2901, 11, kItems2901},
    {"Suivi", 3000, 22, kItems3000},
    {"\x83" "dition", 3001, 11, kItems3001},
    {"Site web", 3100, 13, kItems3100},
    {"Solde global", 5000, 1, kItems5000},
    {"Suivi", 5100, 20, kItems5100},
    {"\x83" "dition", 5101, 11, kItems5101},
    {"Filtres globaux", 5200, 21, kItems5200},
    {"\x83" "dition", 5201, 17, kItems5201},
    {"Tr\x8Esorerie globale", 5300, 15, kItems5300},
    {"Portefeuille global", 5400, 9, kItems5400},
    {"\x83" "dition", 5401, 12, kItems5401},
    {"Budget", 5500, 18, kItems5500},
    {"\x83" "dition", 5501, 9, kItems5501},
    {"TVA", 5600, 9, kItems5600},
    {"\x83" "dition", 5601, 11, kItems5601},
    {"Suivi", 5700, 23, kItems5700},
    {"\x83" "dition", 5701, 11, kItems5701},
    {"Suivi", 5800, 23, kItems5800},
    {"\x83" "dition", 5801, 11, kItems5801},
    {"Plan comptable", 5900, 8, kItems5900},
    {"\x83" "dition", 5901, 10, kItems5901},
    {"Tableau de bord", 6000, 17, kItems6000},
    {"Factures", 6100, 15, kItems6100},
    {"\x83" "dition", 6101, 27, kItems6101},
    {"Ventes", 6300, 15, kItems6300},
    {"Immobilisations", 6400, 1, kItems6400},
    {"\x83" "dition", 6401, 10, kItems6401},
    {"Suivi", 6500, 23, kItems6500},
    {"\x83" "dition", 6501, 11, kItems6501},
    {"Suivi", 6600, 22, kItems6600},
    {"\x83" "dition", 6601, 11, kItems6601},
    {"Ech\x8E" "ancier", 6700, 2, kItems6700},
    {"D\x8E" "claration", 6800, 11, kItems6800},
    {"D\x8Etail", 9000, 4, kItems9000},
    {"\x83" "dition", 9001, 13, kItems9001},
    {"Aper\x8Du", 9100, 13, kItems9100},
    {"Fichier", 9101, 14, kItems9101},
    {"Param\x8Ftres", 9200, 5, kItems9200},
    {"\x83" "dition", 9201, 16, kItems9201},
    {"\x83" "dition", 9202, 16, kItems9202},
    {"\x83" "dition", 9203, 16, kItems9203},
    {"\x83" "dition", 9204, 23, kItems9204},
};


}  // namespace

const CPMenuDefinition* GetMenuDefinition(std::int32_t id) {
    // Compares a row with a bare id, in the argument order lower_bound calls it: element first,
    // key second. Only ids are compared, so titles and entries play no part in the order.
    const auto before = [](const CPMenuDefinition& definition, std::int32_t key) { return definition.id < key; };
    // Finds the first row whose id is not below the one asked for, which is the match only if the
    // id exists. For 131 it stops on the "Fenêtres" row; for 24, which has no row, it stops on 25.
    const auto found = std::lower_bound(std::begin(kDefinitions), std::end(kDefinitions), id, before);
    // The end is tested before the row is read, since an id above 9204 gives the end of the table.
    // The id test then rejects a neighbour, such as 25 found for 24. The pointer leads into a
    // constant table, so it stays valid for the whole run and must not be freed; null means no
    // such id.
    return found != std::end(kDefinitions) && found->id == id ? &*found : nullptr;
}

// Gives the whole table for a caller that wants to walk it, in ascending order of id. Rows without
// entries are included, so check a row's own count before reading its items.
const CPMenuDefinition* GetMenuDefinitions(std::int32_t& count) {
    // The number of rows comes from the array itself, so a row added above is counted without
    // further change, unlike the entry counts inside the rows.
    count = static_cast<std::int32_t>(std::size(kDefinitions));
    return kDefinitions;
}
