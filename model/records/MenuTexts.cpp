/*
 * Gives the French text of an item in a numbered menu, and converts between stored codes and the
 * item numbers that stand for them. A text lookup goes from the menu number to a constant table
 * and from there, by a 1-based item number, into the caller's Pascal string. The code conversions
 * use small arrays, and a value outside them gives a fixed fallback instead of an error. Apart
 * from these, a month period is stepped backward or forward, in a way that depends on the modifier
 * keys held at the moment of the call. Nothing here keeps state between calls.
 */
#include "model/records/MenuTexts.h"

#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/core/CPPeriod.h"
#include "model/records/OperationRecords.h"
#include "platform/input/KeyModifiers.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string_view>

namespace {

// Mac Roman bytes. Menus that share their items share one array.
constexpr std::string_view kMenu13[] = {"Non d\x8E" "finie"};
// A hex escape takes in every hex digit after it, so a literal is split wherever the letter after
// an accent is one of a to f: unsplit, the escape in the last month would swallow the "c" and no
// longer fit a char. "F\x8Evrier" needs no split, since "v" is no hex digit. The order is the
// calendar's, so item 1 is January and item 12 December.
constexpr std::string_view kMenu14[] = {
    "Janvier", "F\x8Evrier", "Mars", "Avril", "Mai", "Juin", "Juillet", "Ao\x9Et", "Septembre", "Octobre",
    "Novembre", "D\x8E" "cembre",
};
constexpr std::string_view kMenu15[] = {"Non d\x8E" "fini"};
constexpr std::string_view kMenu17[] = {"D\x8Epense", "Recette"};
constexpr std::string_view kMenu18[] = {"Pr\x8Evu", "Engag\x8E", "poinT\x8E"};
constexpr std::string_view kMenu19[] = {"Jour(s)", "Semaines(s)", "Mois", "Trimestre(s)", "Ann\x8E" "e(s)"};
// The first two entries stand as in menu 18, so items 1 and 2 read the same in both; only menu 18
// has a third.
constexpr std::string_view kMenu20[] = {"Pr\x8Evu", "Engag\x8E"};
// These are texts, not positions: item 3 reads "11", so a caller that wants the number has to
// convert the text, not use the item.
constexpr std::string_view kMenu23[] = {"9", "10", "11", "12", "14", "16", "18"};
constexpr std::string_view kMenu25[] = {
    "Date engag\x8E", "Date point\x8E", "Num\x8Ero", "Libell\x8E", "Cat\x8Egorie", "Mode", "Mois", "Montant",
    "Etat",
};
constexpr std::string_view kMenu28[] = {"G\x8En\x8Eration", "Op\x8Eration", "Sous-op\x8Erations"};
// Menu 28 without its first entry, so the numbers shift by one: "Opération" is item 2 there and
// item 1 here.
constexpr std::string_view kMenu29[] = {"Op\x8Eration", "Sous-op\x8Erations"};
constexpr std::string_view kMenu30[] = {"Imm\x8E" "diat", "Relatif", "Diff\x8Er\x8E"};
constexpr std::string_view kMenu31[] = {
    "Autres", "Ch\x8Fque", "Carte de cr\x8E" "dit", "Carte magasin", "Virement", "Remise",
};
constexpr std::string_view kMenu32[] = {
    "Ventes de biens taux normal", "Ventes de biens taux r\x8E" "duit", "Ventes prestations taux normal",
    "Ventes prestations taux r\x8E" "duit", "Ventes de biens taux normal (DOM)",
    "Ventes de biens taux r\x8E" "duit (DOM)", "Ventes prestations taux normal (DOM)",
    "Ventes prestations taux r\x8E" "duit (DOM)", "Achats", "Achats immobilis\x8Es", "Achats prestations",
    "Achats prestations immobilis\x8E" "es", "Livraisons CE", "Acquisitions CE taux normal",
    "Acquisitions CE taux normal immobilis\xE9" "e", "Acquisitions CE taux r\x8E" "duit",
    "Acquisitions CE taux r\x8E" "duit immobilis\xE9" "e", "Exports hors CE", "Imports hors CE",
    "Versements de TVA",
};
// This table and the two after it keep one order of comparisons, worded to agree with different
// nouns. Items 1 to 5 mean the same in all three; 6 and 7 are the bounds here and for menu 34, but
// the start and the end of a text for menu 35. Reordering one table alone would break that
// correspondence.
constexpr std::string_view kMenu33[] = {
    "tout(e)", "\x8Egal(e) \x88", "diff\x8Erent(e) de", "compris(e) entre", "pas compris(e) entre",
    "sup\x8Erieur(e) ou \x8Egal(e) \x88", "inf\x8Erieur(e) ou \x8Egal(e) \x88",
};
constexpr std::string_view kMenu34[] = {
    "toute", "\x8Egale \x88", "diff\x8Erente de", "comprise entre", "pas comprise entre", "\x88 partir de",
    "jusqu'au",
};
constexpr std::string_view kMenu35[] = {
    "tout", "\x8Egal \x88", "diff\x8Erent de", "comprise entre", "pas comprise entre", "commence par",
    "finit par",
};
constexpr std::string_view kMenu38[] = {"Montant", "D\x8Epense", "Recette"};
constexpr std::string_view kMenu39[] = {"et", "ou"};
constexpr std::string_view kMenu40[] = {
    "dans le compte", "dans la liste", "ajouter \x88 la liste", "retirer de la liste",
};
// The last byte is the single Mac Roman ellipsis character, where other tables spell out three
// full stops; a comparison of texts has to allow for both.
constexpr std::string_view kMenu42[] = {"Tout", "Personnalis\x8E" "e", "Supprimer\xC9"};
constexpr std::string_view kMenu43[] = {
    "Unie", "Selon d\x8Epense/recette", "Selon pr\x8Evu/engag\x8E/point\x8E", "Selon la cat\x8Egorie",
    "Selon l'affaire", "Selon l'affectation", "Selon le mode",
};
constexpr std::string_view kMenu44[] = {"Mensuelle", "Trimestrielle", "Annuelle"};
constexpr std::string_view kMenu49[] = {"Tout montrer", "Montrer...", "D\x8Etail..."};
constexpr std::string_view kMenu50[] = {"Non affect\x8E"};
constexpr std::string_view kMenu52[] = {
    "Placement simple", "Placement mensuel", "Placement \x88 revenus mensuels", "Emprunt",
};
constexpr std::string_view kMenu53[] = {
    "Unie", "Selon d\x8Epense/recette", "Selon devis/BL/facture", "Selon le client", "Selon l'affaire",
    "Selon l'affectation",
};
constexpr std::string_view kMenu54[] = {"choisi lors de la saisie"};
constexpr std::string_view kMenu57[] = {"D\x8Epense", "Recette", "Epargne"};
constexpr std::string_view kMenu60[] = {"Client", "Fournisseur", "Employ\x8E", "Autres tiers", "Associ\x8E"};
constexpr std::string_view kMenu61[] = {
    "Devis en cours", "Devis accept\x8E", "Devis refus\x8E", "BL (\x88 livrer)", "BL (livr\x8E)", "Facture",
};
constexpr std::string_view kMenu64[] = {
    "En date du", "A r\x8E" "ception de facture", "A 30 jours", "A 30 jours fin de mois", "A 30 jours le 10",
    "A 45 jours", "A 60 jours", "A 60 jours fin de mois", "A 60 jours le 10", "A 90 jours",
    "A 90 jours fin de mois", "A 90 jours le 10", "Solde \x88 la livraison", "Solde \x88 l'installation",
    "Sold\x8E" "e",
};
constexpr std::string_view kMenu66[] = {"Lin\x8E" "aire", "D\x8Egressif"};
constexpr std::string_view kMenu67[] = {
    "AddressBook", "Outlook", "Rellmo II/Stavik", "Base 4D (2003 ou plus)",
};
constexpr std::string_view kMenu68[] = {"R\x8Epertoires"};
constexpr std::string_view kMenu69[] = {"Soci\x8Et\x8E", "Nom", "Pr\x8Enom", "Code postal", "Ville"};
// The order differs from that of the stored account types, and kAccountTypeItems translates
// between them. Moving an entry here calls for the same change there, or accounts would show
// another type's text.
constexpr std::string_view kMenu71[] = {
    "Ch\x8Fque", "Caisse", "Epargne", "Cr\x8E" "dit", "Placement", "Patrimoine",
    "Op\x8Erations non bancaires",
};
constexpr std::string_view kMenu73[] = {"Non affect\x8E" "e"};
constexpr std::string_view kMenu74[] = {
    "Classement personnel", "Classement par type de compte", "Classement par devise",
    "Classement par titulaire", "Classement par banque",
};
constexpr std::string_view kMenu75[] = {"Informations...", "Voir o\x9D se trouve le fichier"};
constexpr std::string_view kMenu76[] = {"Ajuster les dates de pointage", "Ajuster les dates pr\x8Evues"};
constexpr std::string_view kMenu78[] = {
    "Ajouter un filtre", "Modifier un filtre", "Renommer un filtre", "Supprimer un filtre",
};
constexpr std::string_view kMenu136[] = {"Nouvelle op\x8Eration..."};
constexpr std::string_view kMenu137[] = {"Nouvelle sous-op\x8Eration..."};
constexpr std::string_view kMenu141[] = {"Afficher la note", "Supprimer la note"};
constexpr std::string_view kMenu142[] = {
    "Associer une pi\x8F" "ce jointe...", "Afficher la pi\x8F" "ce jointe", "Ouvrir la pi\x8F" "ce jointe",
    "Supprimer la pi\x8F" "ce jointe",
};
constexpr std::string_view kMenu144[] = {
    "Nouvelle feuille de filtres...", "Supprimer la feuille de filtres...",
    "Renommer la feuille de filtres...",
};
constexpr std::string_view kMenu147[] = {"Nouvelle note...", "Supprimer la note...", "Renommer la note..."};
constexpr std::string_view kMenu148[] = {
    "Charger un relev\x8E PDF...", "Afficher le relev\x8E PDF", "Ouvrir le relev\x8E PDF",
    "Supprimer le relev\x8E PDF",
};
// Every entry takes up a number, the separating ones included: "Devis" is item 4, "Bons de
// livraison" 9 and "Factures" 11. Dropping one would renumber all that follow.
constexpr std::string_view kMenu149[] = {
    "Tout montrer", "Montrer...", "", "Devis", "Devis en cours", "Devis accept\x8Es", "Devis refus\x8Es", "",
    "Bons de livraison", "", "Factures",
};
constexpr std::string_view kMenu150[] = {"Tous clients"};

// Menu numbers with the same texts fall through to one array, so an edit to that array changes all
// of them; to give one menu its own texts, take its number out of the shared case first. The span
// stays valid after the return because the arrays have static storage.
std::span<const std::string_view> MenuItems(std::int16_t menu) {
    switch (menu) {
    case 13: case 16: case 26: case 59: case 70:
        return kMenu13;
    case 14:
        return kMenu14;
    case 15: case 55: case 58: case 62: case 63: case 72:
        return kMenu15;
    case 17:
        return kMenu17;
    case 18:
        return kMenu18;
    case 19:
        return kMenu19;
    // The widest sharing: a change to kMenu20 shows in all 27 menus listed here.
    case 20: case 21: case 22: case 24: case 27: case 41: case 45: case 46: case 47: case 48:
    case 51: case 65: case 79: case 80: case 81: case 82: case 83: case 84: case 85: case 86:
    case 87: case 88: case 89: case 90: case 91: case 92: case 93:
        return kMenu20;
    case 23: case 251:
        return kMenu23;
    case 25:
        return kMenu25;
    case 28:
        return kMenu28;
    case 29:
        return kMenu29;
    case 30:
        return kMenu30;
    case 31:
        return kMenu31;
    case 32:
        return kMenu32;
    case 33:
        return kMenu33;
    case 34: case 36:
        return kMenu34;
    case 35: case 37:
        return kMenu35;
    case 38:
        return kMenu38;
    case 39:
        return kMenu39;
    case 40:
        return kMenu40;
    case 42:
        return kMenu42;
    case 43:
        return kMenu43;
    case 44:
        return kMenu44;
    case 49:
        return kMenu49;
    case 50:
        return kMenu50;
    case 52:
        return kMenu52;
    case 53:
        return kMenu53;
    case 54: case 56:
        return kMenu54;
    case 57:
        return kMenu57;
    case 60:
        return kMenu60;
    case 61:
        return kMenu61;
    case 64:
        return kMenu64;
    case 66:
        return kMenu66;
    case 67:
        return kMenu67;
    case 68:
        return kMenu68;
    case 69:
        return kMenu69;
    case 71:
        return kMenu71;
    case 73:
        return kMenu73;
    case 74:
        return kMenu74;
    case 75:
        return kMenu75;
    case 76: case 77:
        return kMenu76;
    case 78:
        return kMenu78;
    case 136:
        return kMenu136;
    case 137:
        return kMenu137;
    case 141:
        return kMenu141;
    case 142:
        return kMenu142;
    case 144:
        return kMenu144;
    case 147:
        return kMenu147;
    case 148:
        return kMenu148;
    case 149:
        return kMenu149;
    case 150:
        return kMenu150;
    // An unknown menu yields an empty span, which makes GetEnumerationText refuse every item
    // without a separate test.
    default:
        return {};
    }
}

// The item of menu 71 of each stored account type 1-7.
constexpr std::array<std::int16_t, 7> kAccountTypeItems = {1, 3, 5, 6, 2, 4, 7};

// Item of each colour mode 0-8, and mode of each item from 1.
constexpr std::array<std::int16_t, 9> kListColorModeItems = {1, 2, 3, 4, 7, 2, 2, 5, 6};
// Undoes the table above for the seven items: item 5 gives mode 7, which maps back to item 5.
// Modes 5 and 6 do not survive the round trip, since both show as item 2, which reads back as mode
// 1.
constexpr std::array<std::uint8_t, 7> kListItemColorModes = {0, 1, 2, 3, 7, 8, 4};
// Modes 2, 3 and 4 have no item of their own here and show as item 1, which reads back as mode 0.
// From mode 5 on, the item is the mode less 2.
constexpr std::array<std::int16_t, 9> kInvoiceColorModeItems = {1, 2, 1, 1, 1, 3, 4, 5, 6};
constexpr std::array<std::uint8_t, 6> kInvoiceItemColorModes = {0, 1, 5, 6, 7, 8};

// T is deduced from both the array and the fallback, so the two must have exactly the same type;
// that is why callers write std::int16_t{1} and not a plain 1.
template <class T, std::size_t N>
T MapOr(const std::array<T, N>& map, std::int32_t index, T otherwise) {
    // The index is signed so that a 1-based value of 0, less one, arrives as -1 and takes the
    // fallback.
    return index >= 0 && static_cast<std::size_t>(index) < N ? map[static_cast<std::size_t>(index)] : otherwise;
}

// dir -1 backward, +1 forward. Option is tested first: with both keys the period slides.
void StepPeriod(CPMonthPeriod& period, std::int32_t dir) {
    // The length is read before anything changes and set again after the start moves, so it holds
    // whatever moving the start does to it. From January to March, a step forward gives April to
    // June with no key, February to April with Option, and January to April with Shift.
    const std::int32_t months = period.CountMonths();
    const std::uint16_t modifiers = GetCurrentKeyModifiers();
    if (modifiers & platform::key_modifier::kOption) {
        period.SetStartDate(AddPeriodToDate(period.GetStartDate(), dir, period_unit::kMonths));
        period.SetMonthCount(months);
    } else if (modifiers & platform::key_modifier::kShift) {
        // Only the length changes and the start stays. A one-month period stepped backward would
        // reach 0 months, so it is held at 1.
        period.SetMonthCount(std::max(months + dir, 1));
    } else {
        // Moves by the period's own length, so successive steps neither overlap nor leave a gap.
        period.SetStartDate(AddPeriodToDate(period.GetStartDate(), dir * months, period_unit::kMonths));
        period.SetMonthCount(months);
    }
}

}  // namespace

// Writes a Pascal string, a length byte and then the characters, with no terminating zero. The
// longest entry has 39 characters, so the buffer needs at least 40 bytes, and a longer entry would
// raise that for every caller. When the answer is false the buffer is left untouched.
bool GetEnumerationText(std::int16_t menu, std::int16_t item, StringPtr text) {
    const std::span<const std::string_view> items = MenuItems(menu);
    // Item 0 has to be refused here: it would pass the size test and then index before the first
    // entry.
    if (item < 1 || static_cast<std::size_t>(item) > items.size())
        return false;
    const std::string_view entry = items[static_cast<std::size_t>(item) - 1];
    text[0] = static_cast<unsigned char>(entry.size());
    std::memcpy(text + 1, entry.data(), entry.size());
    return true;
}

// Kinds 0 to 3 are kept; anything from 4 up becomes 0.
std::uint8_t NormalizeCategoryKind(std::uint8_t kind) {
    return kind < 4 ? kind : 0;
}

// Type 5 gives item 2, "Caisse". Type 0 and types above 7 give item 1, the same as type 1.
std::int16_t AccountTypeToMenuItem(std::uint8_t type) {
    return MapOr(kAccountTypeItems, std::int32_t{type} - 1, std::int16_t{1});
}

// Searches the same table backward, so no second one has to be kept in step. Each item from 1 to 7
// occurs once in it, which makes the answer unique: item 2 is found at index 4 and gives type 5.
// Any other item gives type 1.
std::uint8_t MenuItemToAccountType(std::int16_t item) {
    const auto found = std::find(kAccountTypeItems.begin(), kAccountTypeItems.end(), item);
    return found == kAccountTypeItems.end() ? 1 : static_cast<std::uint8_t>(found - kAccountTypeItems.begin() + 1);
}

// Modes above 8 show as item 2, as modes 1, 5 and 6 do.
std::int16_t ListColorModeToMenuItem(std::uint8_t mode) {
    return MapOr(kListColorModeItems, mode, std::int16_t{2});
}

// An item outside 1 to 7 gives mode 1, which is also the mode of item 2, so both directions fall
// back to the same choice.
std::uint8_t MenuItemToListColorMode(std::int16_t item) {
    return MapOr(kListItemColorModes, std::int32_t{item} - 1, std::uint8_t{1});
}

std::int16_t InvoiceColorModeToMenuItem(std::uint8_t mode) {
    return MapOr(kInvoiceColorModeItems, mode, std::int16_t{1});
}

// An item outside 1 to 6 gives mode 5, the mode of item 3, whereas an unknown mode in the other
// direction shows as item 1.
std::uint8_t MenuItemToInvoiceColorMode(std::int16_t item) {
    return MapOr(kInvoiceItemColorModes, std::int32_t{item} - 1, std::uint8_t{5});
}

// With Shift held this removes the last month and leaves the start where it is.
void StepPeriodBackward(CPMonthPeriod& period) {
    StepPeriod(period, -1);
}

// With Shift held this adds a month at the end, with no upper limit set here.
void StepPeriodForward(CPMonthPeriod& period) {
    StepPeriod(period, +1);
}
