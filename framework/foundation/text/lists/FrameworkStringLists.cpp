// Built-in texts of lists 257 to 285, the framework's own.
// Mac Roman bytes; 0xCA is the non-breaking space of French typography. An absent entry is {}.

#include "framework/foundation/text/StringListTables.h"

namespace string_lists {

namespace {

// standard answer and button words, and the label of a file path
constexpr std::string_view kList257[] = {
    {},
    /* 1 */ "Oui",
    /* 2 */ "Non",
    /* 3 */ "OK",
    /* 4 */ "Annuler",
    /* 5 */ "Chemin d'acc\x8Fs",
};

// framework error messages (memory, file, resource, import, printing, formula)
constexpr std::string_view kList258[] = {
    {},
    /* 1 */ "Une erreur est intervenue\xCA!",
    /* 2 */ "Une erreur de m\x8Emoire est intervenue\xCA!",
    /* 3 */ "Une erreur de fichier est intervenue\xCA!",
    /* 4 */ "Une erreur de ressource est intervenue\xCA!",
    /* 5 */ "Impossible de cr\x8E" "er un objet\xCA!",
    /* 6 */ "Impossible de supprimer ^1\xCA!",
    /* 7 */ "Impossible d'importer ^1 dans ^2\xCA!",
    /* 8 */ "Vous devez obligatoirement importer la rubrique ^1\xCA!",
    /* 9 */ "Date incorrecte !",
    /* 10 */ "Impossible d'\x8Evaluer la formule : ^1\xCA!",
    /* 11 */ "Montant incorrect !",
    /* 12 */ "Ce fichier est d\x8Ej\x88 ouvert par une autre application !",
    /* 13 */ "Erreur durant l'impression d'une resource\xCA!",
    /* 14 */ "Erreur durant l'impression\xCA!",
    /* 15 */ "Pas assez de place pour imprimer les donn\x8E" "es\xCA!",
    /* 16 */ "Nombre de colonnes du fichiers de donn\x8E" "es non constant\xCA!",
    /* 17 */ "Aucune colonne de donn\x8E" "es dans le fichier \x88 importer\xCA!",
    /* 18 */ "Probl\x8Fme d'importation\xCA!",
    /* 19 */ "Librairie ^1 non charg\x8E" "e ou non install\x8E" "e\xCA!",
    /* 20 */ "Impossible d'importer ce fichier\xCA!",
    /* 21 */ "Impossible de supprimer le fichier existant\xCA!",
    /* 22 */ "Impossible de supprimer le dossier existant\xCA!",
    /* 23 */ "Impossible de supprimer le dossier existant\xCA!",
};

// export and copy format texts of lists and tables
constexpr std::string_view kList259[] = {
    {},
    /* 1 */ "Format d'exportation",
    /* 2 */ "Exporter",
    /* 3 */ "Format de copie",
    /* 4 */ "Copier",
};

// validation messages of dialog fields (mandatory text, dates, values, bounds)
constexpr std::string_view kList260[] = {
    {},
    /* 1 */ "Cette zone de texte est obligatoire.",
    /* 2 */ "La date doit \x90tre saisie.",
    /* 3 */ "La date est incorrecte.",
    /* 4 */ "La date ne peut \x90tre nulle.",
    /* 5 */ "La date doit \x90tre sup\x8Erieure ou \x8Egale au ",
    /* 6 */ "La date doit \x90tre inf\x8Erieure ou \x8Egale au ",
    /* 7 */ "Cette valeur ne peut \x90tre nulle.",
    /* 8 */ "Cette valeur doit \x90tre comprise entre ",
    /* 9 */ " et ",
    /* 10 */ ".",
    /* 11 */ "Cette valeur doit \x90tre strictement positive.",
    /* 12 */ "Cette valeur doit \x90tre positive ou nulle.",
    /* 13 */ "Cette valeur doit \x90tre sup\x8Erieure \x88 ",
    /* 14 */ "Cette valeur doit \x90tre comprise entre ",
    /* 15 */ " et ",
    /* 16 */ ".",
    /* 17 */ "\xA5",
};

// messages of stored import and export formats, and the format flags
constexpr std::string_view kList261[] = {
    {},
    /* 1 */ "Impossible de charger le format !",
    /* 2 */ "Format d'import/export",
    /* 3 */ "Impossible d'enregistrer le format !",
    /* 4 */ "Impossible d'enregistrer le format !",
    /* 5 */ "O",
    /* 6 */ "0",
    /* 7 */ "0",
};

// fragments used to build alert texts (separators, "Erreur : ", answers, brackets)
constexpr std::string_view kList262[] = {
    {},
    /* 1 */ " :",
    /* 2 */ " :",
    /* 3 */ "Erreur : ",
    /* 4 */ ", ",
    /* 5 */ "Oui",
    /* 6 */ "Non",
    /* 7 */ " : ",
    /* 8 */ "(",
    /* 9 */ ") : ",
    /* 10 */ "(",
    /* 11 */ ")",
};

// captions of the assistants' step buttons
constexpr std::string_view kList263[] = {
    {},
    /* 1 */ "Suite",
    /* 2 */ "Fin",
};

// standard formula functions: name, arguments and description separated by vertical bars
constexpr std::string_view kList264[] = {
    {},
    /* 1 */ "ABS|val|Valeur absolue",
    /* 2 */ "MIN|val1;val2..valn|Valeur mini",
    /* 3 */ "MAX|val1;val2..valn|Valeur maxi",
    /* 4 */ "ENT|val|Partie enti\x8Fre",
    /* 5 */ "ANNEE||Ann\x8E" "e courante",
    /* 6 */ "MOIS||Mois courant/ann\x8E" "e",
    /* 7 */ "JOUR||Jour courant/mois",
    /* 8 */ "TVA|ttc;taux%|Partie TVA de ttc",
    /* 9 */ "HT|ttc;taux%|Partie HT de ttc",
    /* 10 */ "Jour|[date]|Jour (courant) : j",
    /* 11 */ "Mois|[date]|Mois (courant) : m",
    /* 12 */ "An|[date]|Ann\x8E" "e (courante) : a",
    /* 13 */ "Date|[j;[m;[a]]]|Date (courante) : date",
    /* 14 */ "DebM|[m;[a]]|Prem. jr/mois : date",
    /* 15 */ "FinM|[m;[a]]|Dern. jr/mois : date",
    /* 16 */ "DebA|[a]|Prem. jr/ann\x8E" "e : date",
    /* 17 */ "FinA|[a]|Dern. jr/ann\x8E" "e : date",
};

// standard formula variables: name and description separated by a vertical bar
constexpr std::string_view kList265[] = {
    {},
    /* 1 */ "Date|Date courante",
    /* 2 */ "Mois|Mois courant",
    /* 3 */ "Ann\x8E" "e|Ann\x8E" "e courante",
    /* 4 */ "\xC0Question?|Question ?",
};

// formula evaluator error messages
constexpr std::string_view kList266[] = {
    {},
    /* 1 */ "Pas assez de m\x8Emoire !",
    /* 2 */ "Pile satur\x8E" "e !",
    /* 3 */ "Caract\x8Fre incorrect\xCA!",
    /* 4 */ "Erreur de calcul\xCA!",
    /* 5 */ "Erreur de parenth\x8Fses\xCA!",
    /* 6 */ "Fonction inconnue\xCA!",
    /* 7 */ "Erreur d'appel de fonction\xCA!",
    /* 8 */ "Trop de param\x8Ftres\xCA!",
    /* 9 */ "Erreur de param\x8Ftres\xCA!",
    /* 10 */ "Mauvais param\x8Ftres\xCA!",
};

// day names, Monday first
constexpr std::string_view kList267[] = {
    {},
    /* 1 */ "Lundi",
    /* 2 */ "Mardi",
    /* 3 */ "Mercredi",
    /* 4 */ "Jeudi",
    /* 5 */ "Vendredi",
    /* 6 */ "Samedi",
    /* 7 */ "Dimanche",
};

// month names, January first
constexpr std::string_view kList268[] = {
    {},
    /* 1 */ "Janvier",
    /* 2 */ "F\x8Evrier",
    /* 3 */ "Mars",
    /* 4 */ "Avril",
    /* 5 */ "Mai",
    /* 6 */ "Juin",
    /* 7 */ "Juillet",
    /* 8 */ "Ao\x9Et",
    /* 9 */ "Septembre",
    /* 10 */ "Octobre",
    /* 11 */ "Novembre",
    /* 12 */ "D\x8E" "cembre",
};

// time unit names, singular then plural
constexpr std::string_view kList269[] = {
    {},
    /* 1 */ "Seconde",
    /* 2 */ "Secondes",
    /* 3 */ "Seconde",
    /* 4 */ "Secondes",
    /* 5 */ "Heure",
    /* 6 */ "Heures",
    /* 7 */ "Jour",
    /* 8 */ "Jours",
    /* 9 */ "Semaine",
    /* 10 */ "Semaines",
    /* 11 */ "Mois",
    /* 12 */ "Mois",
    /* 13 */ "Trimestre",
    /* 14 */ "Trimestres",
    /* 15 */ "An",
    /* 16 */ "Ans",
};

// progress and confirmation texts of import, export, print and delete
constexpr std::string_view kList270[] = {
    {},
    /* 1 */ "Exportation en cours des ^1...",
    /* 2 */ "Importation en cours de ^1...",
    /* 3 */ "Impression en cours des ^1...",
    /* 4 */ "Des donn\x8E" "es identiques existent d\x8Ej\x88, les remplacer\xCA?",
    /* 5 */ "Fichier de ^1 \x88 importer\xCA:",
    /* 6 */ "Veuillez indiquer le nom\xCA:",
    /* 7 */ "Etes-vous s\x9Er de vouloir supprimer les \x8El\x8Ements s\x8Electionn\x8Es\xCA?",
    /* 8 */ "Etes-vous s\x9Er de vouloir supprimer \xD2^1\xD3\xCA?",
    /* 9 */ "Etes-vous s\x9Er de vouloir modifier \xD2^1\xD3\xCA?",
    /* 10 */ "Renommer \xD2^1\xD3 sous quel nom\xCA?",
    /* 11 */ "Traitement en cours...",
    /* 12 */ "S\x8Electionnez une fonction",
    /* 13 */ "S\x8Electionnez une variable",
    /* 14 */ "S\x8Electionnez un fichier",
    /* 15 */ "Indiquez o\x9D se trouve \xD2^1\xD3",
    /* 16 */ "Souhaitez-vous effacer la ou les lignes s\x8Electionn\x8E" "es ?",
    /* 17 */ "Fichier d'exportation ?",
};

// undo and redo menu texts
constexpr std::string_view kList271[] = {
    {},
    /* 1 */ "Annuler",
    /* 2 */ "Impossible d'annuler",
    /* 3 */ "Annuler ^1",
    /* 4 */ "Impossible d'annuler ^1",
    /* 5 */ "Refaire",
    /* 6 */ "Impossible de refaire",
    /* 7 */ "Refaire ^1",
    /* 8 */ "Impossible de refaire ^1",
    /* 9 */ "Supprimer",
    /* 10 */ "Effacer",
    /* 11 */ "Modifier...",
    /* 12 */ "Renommer...",
    /* 13 */ "M\x8Emoriser...",
    /* 14 */ "Atteindre...",
    /* 15 */ "Suivant",
    /* 16 */ "Montrer...",
    /* 17 */ "Ouvrir...",
    /* 18 */ "Fermer",
    /* 19 */ "Montrer le fichier",
    /* 20 */ "R\x8Eparer",
    /* 21 */ "Purger",
    /* 22 */ "Retirer",
    /* 23 */ "Retirer de la liste",
    /* 24 */ "Tous s\x8Electionner",
    /* 25 */ "Tous d\x8Es\x8Electionner",
};

// default names of unnamed things
constexpr std::string_view kList272[] = {
    {},
    /* 1 */ "Sans-nom",
    /* 2 */ "Non d\x8E" "fini",
    /* 3 */ "Ressources",
};

// menu item texts with an ellipsis, and the sort warning
constexpr std::string_view kList273[] = {
    {},
    /* 1 */ "^1...",
    /* 2 */ "Modifier...",
    /* 3 */ "Modifier ^1...",
    /* 4 */ "^1...",
    /* 5 */ "Trier...",
    /* 6 */ "Vous ne pourrez pas revenir au tri pr\x8E" "c\x8E" "dent, continuer ?",
};

// name of a record's name field
constexpr std::string_view kList274[] = {
    {},
    /* 1 */ "Nom",
};

// credit-card and bank-identity (RIB) number check messages
constexpr std::string_view kList275[] = {
    {},
    /* 1 */ "Le n\xA1 de carte de cr\x8E" "dit ne doit contenir que des chiffres\xCA!",
    /* 2 */ "Nombre de chiffres du n\xA1 de carte de cr\x8E" "dit incorrect\xCA!",
    /* 3 */ "N\xA1 de carte de cr\x8E" "dit incorrect\xCA!",
    /* 4 */ "Le n\xA1 de RIB ne doit contenir que des chiffres et des lettres entre A et Z\xCA!",
    /* 5 */ "Nombre de caract\x8Fres du n\xA1 de RIB incorrect\xCA!",
    /* 6 */ "Nombre de caract\x8Fres de la cl\x8E RIB incorrect\xCA!",
    /* 7 */ "RIB incorrect\xCA!",
};

// table views' context menu
constexpr std::string_view kList276[] = {
    {},
    /* 1 */ "Total",
    /* 2 */ "Cumul",
    /* 3 */ "Tout s\x8Electionner",
    /* 4 */ "Police",
    /* 5 */ "Taille",
    /* 6 */ "Largeurs et hauteurs par d\x8E" "faut",
    /* 7 */ "Ajuster rang\x8E" "es et colonnes",
    /* 8 */ "Ajuster les colonnes",
    /* 9 */ "Ajuster les rang\x8E" "es",
    /* 10 */ "Afficher les s\x8Eparateurs",
    /* 11 */ "Afficher les symboles des lignes",
    /* 12 */ "Permuter rang\x8E" "es et colonnes",
    /* 13 */ "G\x8En\x8Erer un graphique",
    /* 14 */ "Copier la ligne ^1",
    /* 15 */ "Exporter la ligne ^1",
};

// country names
constexpr std::string_view kList277[] = {
    {},
    /* 1 */ "France",
    /* 2 */ "Belgique",
    /* 3 */ "Suisse",
    /* 4 */ "Canada",
    /* 5 */ "Etats-Unis",
};

// currency codes of the countries of list 277
constexpr std::string_view kList278[] = {
    {},
    /* 1 */ "EUR",
    /* 2 */ "FRF",
    /* 3 */ "BEF",
    /* 4 */ "CHF",
    /* 5 */ "CAD",
    /* 6 */ "USD",
};

// currency names of the countries of list 277
constexpr std::string_view kList279[] = {
    {},
    /* 1 */ "Euro",
    /* 2 */ "Franc",
    /* 3 */ "Franc belge",
    /* 4 */ "Franc suisse",
    /* 5 */ "Dollar canadien",
    /* 6 */ "Dollar US",
};

// currency symbols of the countries of list 277
constexpr std::string_view kList280[] = {
    {},
    /* 1 */ "\xDB",
    /* 2 */ "F",
    /* 3 */ "FB",
    /* 4 */ "FS",
    /* 5 */ "$",
    /* 6 */ "$",
};

// column names of the accounting-entries export
constexpr std::string_view kList281[] = {
    {},
    /* 1 */ "Date",
    /* 2 */ "Journal",
    /* 3 */ "Compte",
    /* 4 */ "Intitul\x8E",
    /* 5 */ "Libell\x8E",
    /* 6 */ "D\x8E" "bit",
    /* 7 */ "Cr\x8E" "dit",
    /* 8 */ "Devise",
    /* 9 */ "Montant en Euros",
    /* 10 */ "No pi\x8F" "ce",
    /* 11 */ "Mouvement",
    /* 12 */ "Centralisateur",
    /* 13 */ "Auxiliaire",
};

// column names of the chart-of-accounts export
constexpr std::string_view kList282[] = {
    {},
    /* 1 */ "No",
    /* 2 */ "Intitul\x8E",
};

// file-pack prompt and picture import errors
constexpr std::string_view kList283[] = {
    {},
    /* 1 */ "S\x8Electionnez un fichier du dossier :",
    /* 2 */ "Fichier pack :",
    /* 3 */ "Erreur sur GetGraphicsImporterForFile !",
    /* 4 */ "Erreur sur GraphicsImporterGetAsPicture !",
    /* 5 */ "Erreur de lecture d'image !",
    /* 6 */ "Erreur sur GraphicsImportGetDataReference !",
    /* 7 */ "Erreur sur GraphicsImportGetDataHandle !",
    /* 8 */ "Type de fichier inconnu !",
};

// first entry of the record choice menus
constexpr std::string_view kList284[] = {
    {},
    /* 1 */ "Pr\x8Esentation d'origine",
};

// row and selection count of a list
constexpr std::string_view kList285[] = {
    {},
    /* 1 */ "^1 ligne, ^2 s\x8Electionn\x8E" "e",
    /* 2 */ "^1 lignes, ^2 s\x8Electionn\x8E" "e(s)",
};

}  // namespace

// Picks the table by list number and leaves the index check to Entry, which knows each table's
// size from its array type. For list 267 the table has 8 slots, so index 7 gives "Dimanche" and
// index 8 gives the empty text; index 0 lands on the unused {} slot and is empty too. The returned
// view points at a string literal, so it stays valid for the whole run and nobody frees it.
std::string_view StringListText257To285(std::int32_t list, std::uint32_t index) {
    // The tables differ in length and so in type, which keeps them out of one common array. Naming
    // each table in its own case lets Entry deduce the right bound; a new list needs both its
    // table and its case here.
    switch (list) {
    // "Oui" and "Non" are also held in list 262, slots 5 and 6, so a change of wording here does
    // not reach those.
    case 257: return Entry(kList257, index);
    // The markers ^1 and ^2 come out as they stand, since nothing on this path replaces them.
    // Entry 5 is split as "cr\x8E" "er" because a hex escape takes in every hex digit that
    // follows: joined, the "e" would become part of the number. "m\x8Emoire" needs no split, as
    // "m" is not a hex digit. The same rule explains the split literals in the other tables.
    case 258: return Entry(kList258, index);
    // Slots go in pairs, a format title and then its verb: 1 and 2 for export, 3 and 4 for copy.
    case 259: return Entry(kList259, index);
    // Several slots are pieces of a sentence, and their spaces count. Slots 8, 9 and 10 frame two
    // bounds, as in "... comprise entre " 1 " et " 10 "."; slots 14 to 16 hold the same three
    // pieces again. Slots 5 and 6 end in a blank so that a date can follow directly.
    case 260: return Entry(kList260, index);
    // Slot 5 is the capital letter O while slots 6 and 7 are the digit zero; they look alike but
    // do not compare equal.
    case 261: return Entry(kList261, index);
    // The brackets differ in their closing half: slot 9 closes with ") : " so that text can
    // follow, slot 11 with ")" alone. Slot 7 has a blank on both sides of its colon, slots 1 and 2
    // only before it.
    case 262: return Entry(kList262, index);
    case 263: return Entry(kList263, index);
    // The argument field stays even when empty, as in "ANNEE||...", so the description is the
    // third field in every entry. Square brackets mark arguments that may be left out. Case
    // matters in the names: "JOUR" in slot 7 takes no argument, while "Jour" in slot 10 accepts a
    // date.
    case 264: return Entry(kList264, index);
    // These entries have two fields, not the three of list 264, so the description comes right
    // after the first bar. In slot 4 the leading byte 0xC0 belongs to the name.
    case 265: return Entry(kList265, index);
    // Slots 1 and 2 have an ordinary space before the "!", the later ones the byte 0xCA, so a
    // search for " !" finds only the first two.
    case 266: return Entry(kList266, index);
    // Days count from 1 to 7. With the C library's tm_wday, Monday to Saturday match as they are,
    // but Sunday is 0 there and would give the empty text instead of slot 7.
    case 267: return Entry(kList267, index);
    // The index is the calendar month, 1 to 12. A zero-based month such as tm_mon needs one added
    // first: 1 means February there but gives "Janvier" here.
    case 268: return Entry(kList268, index);
    // The singular of the n-th unit sits at 2n - 1 and its plural at 2n: days are the fourth unit,
    // at 7 and 8. "Mois" fills both 11 and 12, although its forms are the same, to keep this
    // arithmetic true for the units after it.
    case 269: return Entry(kList269, index);
    // Slots 8, 9, 10 and 15 already carry the quotation marks, bytes 0xD2 and 0xD3, around ^1, so
    // the name put in must come without its own.
    case 270: return Entry(kList270, index);
    // Undo in slots 1 to 4 and redo in 5 to 8 follow the same order: possible, impossible, then
    // both again with ^1 naming the action. Adding 4 turns an undo text into its redo text, 3
    // "Annuler ^1" into 7 "Refaire ^1". The slots from 9 on are separate commands outside this
    // pattern.
    case 271: return Entry(kList271, index);
    case 272: return Entry(kList272, index);
    // Slots 1 and 4 hold the same "^1...", so a caption alone does not tell which slot it came
    // from. Slot 6 is a question to the user, not a caption.
    case 273: return Entry(kList273, index);
    case 274: return Entry(kList274, index);
    // Both groups go from form to content: allowed characters, then length, then the number as a
    // whole. Cards use slots 1 to 3; the RIB uses 4 to 7, with one more length message for its key
    // in slot 6.
    case 275: return Entry(kList275, index);
    // Only slots 14 and 15 contain ^1; the other captions can be shown as they are.
    case 276: return Entry(kList276, index);
    // These indexes do not match the currency lists 278 to 280, which begin with the euro: a
    // country's national currency is one slot further. Belgium is 2 here and its "BEF" is slot 3
    // of list 278.
    case 277: return Entry(kList277, index);
    // Lists 278, 279 and 280 share one index per currency, so an entry added or moved in one must
    // be added or moved in all three: slot 4 gives "CHF", "Franc suisse" and "FS".
    case 278: return Entry(kList278, index);
    case 279: return Entry(kList279, index);
    // A symbol does not lead back to one currency: slots 5 and 6 are both "$", for the Canadian
    // and the US dollar. The code of list 278 tells them apart.
    case 280: return Entry(kList280, index);
    // Each heading is tied to its slot number, so inserting one in the middle shifts all those
    // after it; "Auxiliaire" is the last, at 13.
    case 281: return Entry(kList281, index);
    case 282: return Entry(kList282, index);
    // Slots 1 and 2 are prompts and the rest are errors. Slots 3, 4, 6 and 7 name a function
    // inside the message, which is not a word to translate.
    case 283: return Entry(kList283, index);
    case 284: return Entry(kList284, index);
    // The number of rows, ^1, decides the slot, not the number selected. With one row at most one
    // can be selected, so slot 1 keeps the singular; slot 2 writes "(e(s))" style endings because
    // ^2 may be one or several there.
    case 285: return Entry(kList285, index);
    // GetFrameworkListString lets through only 257 to 285, each of which has a case above, so this
    // serves other callers. The empty view it returns looks the same as a missing entry.
    default: return {};
    }
}

}  // namespace string_lists
