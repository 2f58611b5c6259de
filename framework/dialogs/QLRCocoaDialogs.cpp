/*
 * Holds the layouts of the program's dialogs as constant item tables and hands out a dialog's
 * definition by its number. Each kDefinitions row ties a number to a title, an item count, a frame
 * and one item table, some of them taken from qlr_business_items. GetDialogDefinition searches
 * that fixed catalogue first, then a map of definitions registered at run time.
 * SetExtraDialogDefinition fills that map and refuses numbers the catalogue already has. An extra
 * must be registered before its number is looked up, and because the map keeps only pointers, the
 * definition must live as long as it stays registered.
 */
#include "framework/dialogs/QLRCocoaDialogs.h"

#include "framework/dialogs/QLRBusinessDialogItems.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

using Item = DialogItemDefinition;

// The framework's standard dialogs.
constexpr Item kAlert[] = {
    {1, kItemTypeDefaultButton, 287, 82, 100, 20, "OK"},
    {2, kItemTypeStaticText, 78, 13, 312, 60, "^0"},
    {3, kItemTypeIcon, 23, 13, 32, 32},
};

// An item row reads number, type, left, top, width, height, then the text when there is one. The
// edit field thus spans 83 to 83 + 294 = 377 across and 41 to 57 down, below the prompt (13 to 28)
// and above the buttons at 80. The prompt is 15 high against 60 in kAlert, so it has room for much
// less text. kPassword repeats these rows number for number and differs only in the type of item
// 4, so a layout change here has to be made there too if the two are to stay alike.
constexpr Item kAsk[] = {
    {1, kItemTypeDefaultButton, 287, 80, 100, 20, "OK"},
    {2, kItemTypeButton, 174, 80, 100, 20, "Annuler"},
    {3, kItemTypeStaticText, 78, 13, 312, 15, "^0"},
    {4, kItemTypeEditText, 83, 41, 294, 16},
    {5, kItemTypeIcon, 23, 13, 32, 32},
};

// "Confirmer": the question and its two buttons.
constexpr Item kConfirm[] = {
    {1, kItemTypeDefaultButton, 287, 75, 100, 20, "OK"},
    {2, kItemTypeButton, 174, 75, 100, 20, "Annuler"},
    {3, kItemTypeStaticText, 78, 13, 312, 54, "^0"},
    {4, kItemTypeIcon, 23, 13, 32, 32},
};

// "Information": the message and its button, without an icon.
constexpr Item kInformation[] = {
    {1, kItemTypeDefaultButton, 287, 59, 100, 20, "OK"},
    {2, kItemTypeStaticText, 23, 13, 364, 38, "^0"},
};

// The text is one point narrower than in kAlert and entry 904 is one point narrower than entry
// 900, which keeps the right margin equal: 400 - (78 + 312) = 10 there, 399 - (78 + 311) = 10
// here. Changing either width needs the matching change in the entry. The "^0" is a marker for
// text supplied at run time, just as " ^1 /" in kDevise stands for the main currency's symbol, so
// it must survive any rewording. Items 1, 2 and 3 have the same roles as in kAlert.
constexpr Item kMessage[] = {
    {1, kItemTypeDefaultButton, 287, 82, 100, 20, "OK"},
    {2, kItemTypeStaticText, 78, 13, 311, 60, "^0"},
    {3, kItemTypeIcon, 23, 13, 32, 32},
};

// "Demander" with its typed characters hidden.
constexpr Item kPassword[] = {
    {1, kItemTypeDefaultButton, 287, 80, 100, 20, "OK"},
    {2, kItemTypeButton, 174, 80, 100, 20, "Annuler"},
    {3, kItemTypeStaticText, 78, 13, 312, 15, "^0"},
    {4, kItemTypePasswordText, 83, 41, 294, 16},
    {5, kItemTypeIcon, 23, 13, 32, 32},
};

// The picture dialogs: the picture's title is a resource number carried over as two characters.
constexpr Item kPicture[] = {
    {1, kItemTypePicture, 10, 10, 307, 82, "\xC3\xB3\x05"},
    {2, kItemTypeStaticText, 10, 98, 307, 16},
};

// "Non" has the cancel button type, where the "Annuler" buttons of this file's tables are plain
// buttons; the number 2 is the same in both cases. The picture has no text here, while kPicture's
// carries a resource number in its title, so this table by itself names no picture. The layout
// leaves 10 points on all sides of the 382 by 140 dialog: the picture ends at 10 + 362 = 372, and
// so does "Oui" at 272 + 100, while the buttons end at 110 + 20 = 130.
constexpr Item kPictureYesOrNot[] = {
    {1, kItemTypeDefaultButton, 272, 110, 100, 20, "Oui"},
    {2, kItemTypeCancelButton, 162, 110, 100, 20, "Non"},
    {3, kItemTypePicture, 10, 10, 362, 90},
};

// Item 1 is the message here, not a button, and the table has no button at all. Code that takes
// item 1 for the default button must therefore leave this dialog out, along with kPicture and
// kFacturesPrint, whose item 1 is a picture and a text. The message ends at 10 + 31 = 41 and the
// bar starts at 45, so a message that needs more height has 4 points to grow before it reaches the
// bar; beyond that the bar and the height of 71 in entry 906 must move with it.
constexpr Item kProgress[] = {
    {1, kItemTypeStaticText, 10, 10, 288, 31, "^0"},
    {2, kItemTypeProgressBar, 10, 45, 290, 14},
};

// The list is item 3 with "OK" as 1 and "Annuler" as 2, the same three numbers as in
// kEnumerationEdit, so code that only fills the list and reads the closing button can treat both
// tables alike. Keep these numbers in step when either table changes. The list ends at 14 + 257 =
// 271 and the buttons start at 280, which leaves 9 points; making the list taller means moving
// both buttons down by the same amount.
constexpr Item kEnumeration[] = {
    {1, kItemTypeDefaultButton, 135, 280, 90, 20, "OK"},
    {2, kItemTypeButton, 30, 280, 90, 20, "Annuler"},
    {3, kItemTypeList, 14, 14, 220, 257},
};

// The buttons stand in a column at 252, beside a list that ends at 14 + 225 = 239. The four
// editing buttons follow at a pitch of 30: 11, 41, 71 and 101. Item 8, one point high at 131,
// parts them from "Annuler" at 142 and "OK" at 173, whose lower edge, 193, comes level with the
// end of the list at 14 + 180 = 194. Another editing button would need the next place, 131, so
// item 8 and the closing buttons would have to move down 30 and the list grow with them.
constexpr Item kEnumerationEdit[] = {
    {1, kItemTypeDefaultButton, 252, 173, 90, 20, "OK"},
    {2, kItemTypeButton, 252, 142, 90, 20, "Annuler"},
    {3, kItemTypeList, 14, 14, 225, 180},
    {4, kItemTypeButton, 252, 11, 90, 20, "Ajouter"},
    {5, kItemTypeButton, 252, 41, 90, 20, "Modifier"},
    {6, kItemTypeButton, 252, 71, 90, 20, "Dupliquer"},
    {7, kItemTypeButton, 252, 101, 90, 20, "Supprimer"},
    {8, kItemTypeUserItem, 259, 131, 77, 1},
};

// Export, import and print layout.
constexpr Item kExport[] = {
    {1, kItemTypeDefaultButton, 400, 275, 90, 20, "Exporter"},
    {2, kItemTypeButton, 310, 275, 90, 20, "Annuler"},
    {3, kItemTypeStaticText, 16, 10, 200, 17, "Rubriques non exportées :"},
    {4, kItemTypeList, 16, 30, 210, 180},
    {5, kItemTypeButton, 230, 80, 40, 16, "<"},
    {6, kItemTypeButton, 230, 105, 40, 16, "<<"},
    {7, kItemTypeButton, 230, 130, 40, 16, ">"},
    {8, kItemTypeButton, 230, 155, 40, 16, ">>"},
    {9, kItemTypeStaticText, 270, 10, 200, 17, "Rubriques exportées :"},
    {10, kItemTypeList, 275, 30, 210, 180},
    {11, kItemTypeButton, 16, 275, 90, 20, "Charger"},
    {12, kItemTypeButton, 106, 275, 90, 20, "Enregistrer"},
    {13, kItemTypeStaticText, 16, 222, 50, 19, "Format"},
    {14, kItemTypePopUpItem, 80, 222, 200, 22},
    {15, kItemTypeCheckBox, 16, 248, 390, 18, "Exporter le nom des rubriques dans la première ligne"},
};

// The columns of the data file are listed on the left (item 4) and the fields on the right (item
// 6), both from 30 to 250 down. The narrow list 10 fills the gap between them: the left list ends
// at 22 + 220 = 242 and the right one starts at 260. The move buttons are not numbered as in
// kExport and kPrint: here 11 is "<<" and 12 is "<", while there 5 is "<" and 6 is "<<". Code
// shared between these dialogs has to map the numbers one dialog at a time.
constexpr Item kImport[] = {
    {1, kItemTypeDefaultButton, 390, 293, 90, 20, "Importer"},
    {2, kItemTypeButton, 290, 293, 90, 20, "Annuler"},
    {3, kItemTypeStaticText, 21, 10, 150, 17, "Fichier de données :"},
    {4, kItemTypeList, 22, 30, 220, 220},
    {5, kItemTypeStaticText, 258, 10, 86, 17, "Rubriques :"},
    {6, kItemTypeList, 260, 30, 220, 220},
    {7, kItemTypeButton, 22, 293, 90, 20, "Charger"},
    {8, kItemTypeButton, 122, 293, 90, 20, "Enregistrer"},
    {9, kItemTypeCheckBox, 150, 264, 261, 18, "Nom des colonnes dans la 1ère ligne"},
    {10, kItemTypeList, 241, 37, 20, 220},
    {11, kItemTypeButton, 16, 260, 40, 20, "<<"},
    {12, kItemTypeButton, 46, 260, 40, 20, "<"},
    {13, kItemTypeButton, 76, 260, 40, 20, ">"},
    {14, kItemTypeButton, 106, 260, 40, 20, ">>"},
};

// The move buttons stand in the gap between the two lists, one under the other, centred on them.
constexpr Item kPrint[] = {
    {1, kItemTypeDefaultButton, 410, 221, 80, 20, "Imprimer"},
    {2, kItemTypeButton, 318, 221, 80, 20, "Annuler"},
    {3, kItemTypeStaticText, 275, 10, 178, 17, "Rubriques imprimées :"},
    {4, kItemTypeList, 10, 25, 210, 168},
    {5, kItemTypeButton, 222, 64, 22, 16, "<"},
    {6, kItemTypeButton, 222, 89, 22, 16, "<<"},
    {7, kItemTypeButton, 222, 114, 22, 16, ">"},
    {8, kItemTypeButton, 222, 139, 22, 16, ">>"},
    {9, kItemTypeStaticText, 12, 10, 182, 17, "Rubriques non imprimées :"},
    {10, kItemTypeList, 247, 25, 210, 168},
    {11, kItemTypeButton, 17, 221, 80, 20, "Charger"},
    {12, kItemTypeButton, 107, 221, 95, 20, "Enregistrer"},
    {13, 0},
    {14, 0},
};

// The invoices' printing note: its message, and an icon the dialog never addresses (beyond its
// count).
constexpr Item kFacturesPrint[] = {
    {1, kItemTypeStaticText, 78, 13, 382, 60, "^0"},
    {2, kItemTypeIcon, 23, 13, 32, 32},
};

// One of the bank's contacts.
constexpr Item kContactBancaire[] = {
    {3, kItemTypeStaticText, 10, 14, 80, 16, "Nom"},
    {4, kItemTypeEditText, 95, 10, 255, 16},
    {5, kItemTypeStaticText, 10, 40, 80, 16, "Fonction"},
    {6, kItemTypeEditText, 95, 36, 255, 16},
    {7, kItemTypeStaticText, 10, 66, 80, 16, "Téléphone"},
    {8, kItemTypeEditText, 95, 62, 150, 16},
    {2, kItemTypeButton, 170, 105, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 270, 105, 80, 20, "OK"},
};

// The events of an account, one row each, with the buttons that set their state.
constexpr Item kEvents[] = {
    {1, kItemTypeDefaultButton, 512, 250, 88, 20, "OK"},
    {2, kItemTypeButton, 416, 250, 90, 20, "Plus-tard"},
    {3, kItemTypeList, 10, 10, 590, 230},
    {4, kItemTypeButton, 10, 250, 90, 20, "Reporter"},
    {5, kItemTypeButton, 106, 250, 90, 20, "Supprimer"},
    {6, kItemTypeButton, 202, 250, 90, 20, "Activer"},
};

// Static texts stand 4 points below the fields beside them, whose text they then line up with.
// The operation: its rows from the document number down to the buttons, then the right-hand
// column (59 to 64), which the dialog cuts off by the widths of 59 and 60. "Affectation" stands beside "Mois", "Affaire"
// beside "Tiers"; every field before a user item at its right end becomes one combo box.
constexpr Item kOperation[] = {
    {6, kItemTypeStaticText, 10, 16, 46, 16, "Pièce"},
    {7, kItemTypeEditText, 58, 12, 74, 16},
    {8, kItemTypeStaticText, 140, 16, 46, 16, "Libellé"},
    {9, kItemTypeEditText, 188, 12, 238, 16},
    {10, kItemTypeButton, 432, 10, 48, 20, "Dico"},
    {19, kItemTypeButton, 432, 10, 48, 20, "Qté"},
    {11, kItemTypeStaticText, 10, 44, 46, 16, "Date"},
    {12, kItemTypeEditText, 58, 40, 74, 16},
    {13, kItemTypeEditText, 140, 40, 74, 16},
    {14, kItemTypeUserItem, 214, 40, 18, 16},
    {15, kItemTypeStaticText, 238, 44, 18, 16, "de"},
    {16, kItemTypeEditText, 258, 40, 110, 16},
    {17, kItemTypeStaticText, 258, 44, 110, 16},
    {18, kItemTypeCheckBox, 378, 40, 102, 16, "Op. nulle"},
    {20, kItemTypeStaticText, 10, 72, 46, 16, "TVA"},
    {21, kItemTypeEditText, 58, 68, 156, 16},
    {22, kItemTypeUserItem, 214, 68, 18, 16},
    {23, kItemTypeStaticText, 238, 72, 18, 16, "de"},
    {24, kItemTypeEditText, 258, 68, 110, 16},
    {25, kItemTypeStaticText, 258, 72, 110, 16},
    {26, kItemTypeCheckBox, 378, 68, 102, 16, "Saisie HT"},
    {27, kItemTypeStaticText, 10, 100, 46, 16, "Mode"},
    {28, kItemTypeEditText, 58, 96, 156, 16},
    {29, kItemTypeUserItem, 214, 96, 18, 16},
    {30, kItemTypeStaticText, 238, 100, 50, 16, "Numéro"},
    {31, kItemTypeEditText, 290, 96, 78, 16},
    {32, kItemTypeCheckBox, 378, 96, 102, 16, "Virement"},
    {33, kItemTypeUserItem, 10, 122, 470, 1},
    {34, kItemTypeStaticText, 10, 136, 62, 16, "Statut"},
    {35, kItemTypeEditText, 74, 132, 140, 16},
    {36, kItemTypeUserItem, 214, 132, 18, 16},
    {37, kItemTypeStaticText, 10, 164, 62, 16, "Catégorie"},
    {38, kItemTypeEditText, 74, 160, 388, 16},
    {39, kItemTypeUserItem, 462, 160, 18, 16},
    {40, kItemTypeStaticText, 10, 192, 62, 16, "Mois"},
    {41, kItemTypeEditText, 74, 188, 140, 16},
    {42, kItemTypeUserItem, 214, 188, 18, 16},
    {43, kItemTypeStaticText, 244, 192, 70, 16, "Affectation"},
    {44, kItemTypeEditText, 316, 188, 146, 16},
    {45, kItemTypeUserItem, 462, 188, 18, 16},
    {46, kItemTypeStaticText, 10, 220, 62, 16, "Tiers"},
    {47, kItemTypeEditText, 74, 216, 140, 16},
    {48, kItemTypeUserItem, 214, 216, 18, 16},
    {49, kItemTypeStaticText, 244, 220, 70, 16, "Affaire"},
    {50, kItemTypeEditText, 316, 216, 146, 16},
    {51, kItemTypeUserItem, 462, 216, 18, 16},
    {52, kItemTypeUserItem, 10, 242, 470, 1},
    {53, kItemTypeStaticText, 10, 256, 156, 16, "Date de pointage banque"},
    {54, kItemTypeStaticText, 10, 256, 156, 16, "Date de pointage estimée"},
    {55, kItemTypeEditText, 168, 252, 74, 16},
    {56, kItemTypeStaticText, 252, 256, 136, 16, "No de relevé bancaire"},
    {57, kItemTypeEditText, 390, 252, 90, 16},
    {58, kItemTypePopUpItem, 10, 282, 110, 20},
    {4, kItemTypeButton, 128, 282, 26, 20, "<"},
    {5, kItemTypeButton, 158, 282, 26, 20, ">"},
    {3, kItemTypeButton, 192, 282, 110, 20, "Sous-opération"},
    {2, kItemTypeButton, 310, 282, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 400, 282, 80, 20, "OK"},
    {59, kItemTypeUserItem, 640, 12, 150, 120},
    {60, kItemTypeUserItem, 640, 136, 150, 120},
    {61, kItemTypeUserItem, 640, 260, 150, 10},
    {62, kItemTypeUserItem, 640, 272, 150, 10},
    {63, kItemTypeUserItem, 640, 284, 150, 10},
    {64, kItemTypeUserItem, 640, 296, 150, 10},
};

// The split line: label, type and amount, VAT, then the lists ("Affectation" beside "Mois",
// "Affaire" beside "Tiers").
constexpr Item kSousOperation[] = {
    {4, kItemTypeStaticText, 10, 16, 58, 16, "Libellé"},
    {5, kItemTypeEditText, 70, 12, 310, 16},
    {6, kItemTypeButton, 388, 10, 52, 20, "Dico"},
    {7, kItemTypeStaticText, 10, 44, 58, 16, "Type"},
    {8, kItemTypeEditText, 70, 40, 150, 16},
    {9, kItemTypeUserItem, 220, 40, 18, 16},
    {10, kItemTypeStaticText, 244, 44, 18, 16, "de"},
    {11, kItemTypeEditText, 264, 40, 88, 16},
    {12, kItemTypeButton, 360, 38, 80, 20, "Compl."},
    {13, kItemTypeStaticText, 10, 72, 58, 16, "TVA"},
    {14, kItemTypeEditText, 70, 68, 150, 16},
    {15, kItemTypeUserItem, 220, 68, 18, 16},
    {16, kItemTypeStaticText, 244, 72, 18, 16, "de"},
    {17, kItemTypeEditText, 264, 68, 88, 16},
    {18, kItemTypeStaticText, 264, 72, 88, 16},
    {19, kItemTypeCheckBox, 360, 68, 80, 16, "Saisie HT"},
    {20, kItemTypeUserItem, 10, 94, 430, 1},
    {21, kItemTypeStaticText, 10, 108, 58, 16, "Catégorie"},
    {22, kItemTypeEditText, 70, 104, 352, 16},
    {23, kItemTypeUserItem, 422, 104, 18, 16},
    {24, kItemTypeStaticText, 10, 136, 58, 16, "Mois"},
    {25, kItemTypeEditText, 70, 132, 150, 16},
    {26, kItemTypeUserItem, 220, 132, 18, 16},
    {27, kItemTypeStaticText, 244, 136, 70, 16, "Affectation"},
    {28, kItemTypeEditText, 316, 132, 106, 16},
    {29, kItemTypeUserItem, 422, 132, 18, 16},
    {30, kItemTypeStaticText, 10, 164, 58, 16, "Tiers"},
    {31, kItemTypeEditText, 70, 160, 150, 16},
    {32, kItemTypeUserItem, 220, 160, 18, 16},
    {33, kItemTypeStaticText, 244, 164, 70, 16, "Affaire"},
    {34, kItemTypeEditText, 316, 160, 106, 16},
    {35, kItemTypeUserItem, 422, 160, 18, 16},
    {36, kItemTypePopUpItem, 10, 192, 176, 20},
    {3, kItemTypeButton, 192, 192, 88, 20, "Prédéfinies"},
    {2, kItemTypeButton, 288, 192, 72, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 368, 192, 72, 20, "OK"},
};

// The automatic operation: its name above a tab view of four pages. The label "Tiers" (65) is
// laid out on the "Opération" page, where the dialog puts it in front of the third parties.
// Items 61 and 74 stand below the tab view.
constexpr Item kOperationAuto[] = {
    {3, kItemTypeStaticText, 10, 14, 34, 16, "Nom"},
    {4, kItemTypeEditText, 46, 10, 454, 16},
    {5, kItemTypeTabView, 10, 34, 490, 222},
    {0, kItemTypeTabItemBegin, 0, 0, 0, 0, "Génération", 5},
    {6, kItemTypeStaticText, 8, 14, 104, 16, "Prochaine date le"},
    {7, kItemTypeEditText, 114, 10, 76, 16},
    {8, kItemTypeStaticText, 198, 14, 78, 16, "puis tous les"},
    {9, kItemTypeEditText, 278, 10, 44, 16},
    {10, kItemTypePopUpItem, 328, 8, 120, 20},
    {11, kItemTypeStaticText, 8, 42, 70, 16, "Filtre/mois"},
    {12, kItemTypeCheckBox, 80, 38, 30, 16, "J"},
    {13, kItemTypeCheckBox, 112, 38, 30, 16, "F"},
    {14, kItemTypeCheckBox, 144, 38, 30, 16, "M"},
    {15, kItemTypeCheckBox, 176, 38, 30, 16, "A"},
    {16, kItemTypeCheckBox, 208, 38, 30, 16, "M"},
    {17, kItemTypeCheckBox, 240, 38, 30, 16, "J"},
    {18, kItemTypeCheckBox, 272, 38, 30, 16, "J"},
    {19, kItemTypeCheckBox, 304, 38, 30, 16, "A"},
    {20, kItemTypeCheckBox, 336, 38, 30, 16, "S"},
    {21, kItemTypeCheckBox, 368, 38, 30, 16, "O"},
    {22, kItemTypeCheckBox, 400, 38, 30, 16, "N"},
    {23, kItemTypeCheckBox, 432, 38, 30, 16, "D"},
    {24, kItemTypeCheckBox, 8, 64, 214, 16, "Créer l'opération prévue associée "},
    {25, kItemTypeEditText, 224, 64, 40, 16},
    {26, kItemTypePopUpItem, 270, 62, 120, 20},
    {27, kItemTypeStaticText, 396, 68, 50, 16, "avant"},
    {28, kItemTypeCheckBox, 26, 90, 380, 16, "Convertir automatiquement l'opération prévue en engagée"},
    {29, kItemTypeCheckBox, 8, 116, 312, 16, "Générer les opérations automatiquement jusqu'au"},
    {30, kItemTypeEditText, 322, 116, 76, 16},
    {31, kItemTypeCheckBox, 8, 142, 214, 16, "Nbre maxi d'opérations à générer"},
    {32, kItemTypeEditText, 224, 142, 50, 16},
    {33, kItemTypeStaticText, 290, 146, 90, 16, "Nbre générées"},
    {34, kItemTypeEditText, 382, 142, 50, 16},
    {35, kItemTypeTabItemEnd, 0, 0, 0, 0, nullptr, 5},
    {0, kItemTypeTabItemBegin, 0, 0, 0, 0, "Opération", 5},
    {36, kItemTypeStaticText, 8, 14, 60, 16, "Libellé"},
    {37, kItemTypeEditText, 70, 10, 330, 16},
    {38, kItemTypeButton, 408, 8, 60, 20, "Dico"},
    {39, kItemTypeEditText, 70, 38, 72, 16},
    {40, kItemTypeUserItem, 142, 38, 18, 16},
    {41, kItemTypeStaticText, 166, 42, 20, 16, "de"},
    {42, kItemTypeEditText, 188, 38, 212, 16},
    {43, kItemTypeButton, 408, 36, 60, 20, "f(x)"},
    {44, kItemTypeStaticText, 8, 70, 60, 16, "Mode"},
    {45, kItemTypeEditText, 70, 66, 146, 16},
    {46, kItemTypeUserItem, 216, 66, 18, 16},
    {47, kItemTypeStaticText, 244, 70, 60, 16, "Virement"},
    {48, kItemTypeEditText, 306, 66, 144, 16},
    {49, kItemTypeUserItem, 450, 66, 18, 16},
    {50, kItemTypeStaticText, 8, 98, 60, 16, "Catégorie"},
    {51, kItemTypeEditText, 70, 94, 146, 16},
    {52, kItemTypeUserItem, 216, 94, 18, 16},
    {53, kItemTypeStaticText, 244, 98, 60, 16, "Mois"},
    {54, kItemTypeEditText, 306, 94, 144, 16},
    {55, kItemTypeUserItem, 450, 94, 18, 16},
    {56, kItemTypeStaticText, 8, 126, 60, 16, "Affectation"},
    {57, kItemTypeEditText, 70, 122, 146, 16},
    {58, kItemTypeUserItem, 216, 122, 18, 16},
    {59, kItemTypeCheckBox, 244, 122, 150, 16, "Opération nulle"},
    {65, kItemTypeStaticText, 8, 154, 60, 16, "Tiers"},
    {60, kItemTypeTabItemEnd, 0, 0, 0, 0, nullptr, 5},
    {0, kItemTypeTabItemBegin, 0, 0, 0, 0, "Pro", 5, -469, -60},
    {62, kItemTypeStaticText, 477, 74, 60, 16, "TVA"},
    {63, kItemTypeEditText, 539, 70, 146, 16},
    {64, kItemTypeUserItem, 685, 70, 18, 16},
    {66, kItemTypeEditText, 539, 98, 146, 16},
    {67, kItemTypeUserItem, 685, 98, 18, 16},
    {68, kItemTypeStaticText, 477, 130, 60, 16, "Affaire"},
    {69, kItemTypeEditText, 539, 126, 146, 16},
    {70, kItemTypeUserItem, 685, 126, 18, 16},
    {71, kItemTypeTabItemEnd, 0, 0, 0, 0, nullptr, 5},
    {0, kItemTypeTabItemBegin, 0, 0, 0, 0, "Sous-opérations", 5},
    {72, kItemTypeList, 8, 8, 460, 176, "\x03", 0, 0, 0, 0, true},
    {73, kItemTypeTabItemEnd, 0, 0, 0, 0, nullptr, 5},
    {61, kItemTypeButton, 10, 264, 160, 20, "Placement ou emprunt…"},
    {74, kItemTypeButton, 180, 264, 80, 20, "Ajouter"},
    {2, kItemTypeButton, 330, 264, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 420, 264, 80, 20, "OK"},
};

// The investment and loan calculator: the kind's pop-up over frame 4, in whose place the three
// panels (5 investment, 21 loan, 44 amortisation) take turns; their items overlap.
constexpr Item kPlacementEmprunt[] = {
    {3, kItemTypePopUpItem, 10, 6, 220, 20},
    {4, kItemTypeUserItem, 10, 32, 410, 166},
    {5, kItemTypeUserItem, 10, 32, 410, 166},
    {6, kItemTypeRadioButton, 16, 38, 18, 16},
    {7, kItemTypeRadioButton, 16, 74, 18, 16},
    {8, kItemTypeStaticText, 36, 38, 378, 32, "Texte 1"},
    {9, kItemTypeStaticText, 36, 74, 378, 32, "Texte 2"},
    {10, kItemTypeStaticText, 16, 114, 114, 16, "Montant"},
    {11, kItemTypeEditText, 132, 110, 100, 16},
    {12, kItemTypeStaticText, 16, 136, 114, 16, "Taux d'intérêt en %"},
    {13, kItemTypeEditText, 132, 132, 60, 16},
    {14, kItemTypeRadioButton, 202, 132, 72, 16, "annuel"},
    {15, kItemTypeRadioButton, 278, 132, 80, 16, "mensuel"},
    {16, kItemTypeStaticText, 16, 158, 114, 16, "Durée du placement"},
    {17, kItemTypeEditText, 132, 154, 60, 16},
    {18, kItemTypeRadioButton, 202, 154, 72, 16, "années"},
    {19, kItemTypeRadioButton, 278, 154, 80, 16, "mois"},
    {20, kItemTypeStaticText, 16, 178, 398, 16},
    {21, kItemTypeUserItem, 10, 32, 410, 166},
    {22, kItemTypeStaticText, 16, 40, 114, 16, "Montant emprunté"},
    {23, kItemTypeEditText, 132, 36, 100, 16},
    {24, kItemTypeStaticText, 16, 62, 114, 16, "Taux d'intérêt en %"},
    {25, kItemTypeEditText, 132, 58, 60, 16},
    {26, kItemTypeRadioButton, 202, 58, 72, 16, "annuel"},
    {27, kItemTypeRadioButton, 278, 58, 80, 16, "mensuel"},
    {28, kItemTypeStaticText, 16, 84, 114, 16, "Durée de l'emprunt"},
    {29, kItemTypeEditText, 132, 80, 60, 16},
    {30, kItemTypeRadioButton, 202, 80, 72, 16, "années"},
    {31, kItemTypeRadioButton, 278, 80, 80, 16, "mois"},
    {32, kItemTypeStaticText, 16, 106, 114, 16, "Frais de dossier"},
    {33, kItemTypeEditText, 132, 102, 100, 16},
    {34, kItemTypeStaticText, 16, 128, 114, 16, "Assurance"},
    {35, kItemTypeEditText, 132, 124, 60, 16},
    {36, kItemTypeRadioButton, 202, 124, 72, 16, "%"},
    {37, kItemTypeRadioButton, 278, 124, 80, 16, "par mois"},
    {38, kItemTypeStaticText, 16, 146, 398, 16},
    {39, kItemTypeStaticText, 16, 162, 398, 16},
    {40, kItemTypeStaticText, 16, 178, 398, 16},
    {41, kItemTypeButton, 10, 204, 90, 20, "Calculer"},
    {42, kItemTypeButton, 106, 204, 110, 20, "Amortissement"},
    {43, kItemTypeButton, 10, 204, 90, 20, "Copier"},
    {44, kItemTypeUserItem, 10, 32, 410, 166},
    {45, kItemTypeStaticText, 16, 38, 398, 16},
    {46, kItemTypeUserItem, 16, 58, 398, 16},
    {47, kItemTypeList, 16, 74, 398, 120},
    {2, kItemTypeButton, 250, 204, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 340, 204, 80, 20, "OK"},
};

// The predefined operation: "Tiers" (42) takes the place of "Affectation" (34) on the first tab;
// the frames 11 and 20 stand where the date and the amount go while those are asked.
constexpr Item kOpPredefinie[] = {
    {3, kItemTypeStaticText, 10, 14, 34, 16, "Nom"},
    {4, kItemTypeEditText, 46, 10, 434, 16},
    {5, kItemTypeTabView, 10, 34, 470, 250},
    {0, kItemTypeTabItemBegin, 0, 0, 0, 0, "Opération", 5},
    {6, kItemTypeStaticText, 8, 14, 60, 16, "Libellé"},
    {7, kItemTypeEditText, 78, 10, 300, 16},
    {8, kItemTypeButton, 386, 8, 60, 20, "Dico"},
    {9, kItemTypeCheckBox, 8, 40, 68, 16, "Date"},
    {10, kItemTypeEditText, 78, 40, 76, 16},
    {11, kItemTypeUserItem, 78, 40, 76, 16},
    {12, kItemTypeEditText, 166, 40, 80, 16},
    {13, kItemTypeUserItem, 246, 40, 18, 16},
    {14, kItemTypeStaticText, 276, 44, 44, 16, "Statut"},
    {15, kItemTypeEditText, 322, 40, 80, 16},
    {16, kItemTypeUserItem, 402, 40, 18, 16},
    {17, kItemTypeCheckBox, 8, 68, 68, 16, "Montant"},
    {18, kItemTypeEditText, 78, 68, 300, 16},
    {19, kItemTypeStaticText, 80, 70, 298, 16, "0,00"},
    {20, kItemTypeUserItem, 78, 68, 300, 16},
    {21, kItemTypeButton, 386, 66, 60, 20, "f(x)"},
    {22, kItemTypeStaticText, 8, 100, 68, 16, "Mode"},
    {23, kItemTypeEditText, 78, 96, 138, 16},
    {24, kItemTypeUserItem, 216, 96, 18, 16},
    {25, kItemTypeStaticText, 244, 100, 60, 16, "Virement"},
    {26, kItemTypeEditText, 306, 96, 140, 16},
    {27, kItemTypeUserItem, 446, 96, 18, 16},
    {28, kItemTypeStaticText, 8, 128, 68, 16, "Catégorie"},
    {29, kItemTypeEditText, 78, 124, 138, 16},
    {30, kItemTypeUserItem, 216, 124, 18, 16},
    {31, kItemTypeStaticText, 244, 128, 60, 16, "Mois"},
    {32, kItemTypeEditText, 306, 124, 140, 16},
    {33, kItemTypeUserItem, 446, 124, 18, 16},
    {34, kItemTypeStaticText, 8, 156, 68, 16, "Affectation"},
    {35, kItemTypeEditText, 78, 152, 138, 16},
    {36, kItemTypeUserItem, 216, 152, 18, 16},
    {37, kItemTypeCheckBox, 244, 152, 200, 16, "Opération nulle"},
    {42, kItemTypeStaticText, 8, 184, 68, 16, "Tiers"},
    {38, kItemTypeTabItemEnd, 0, 0, 0, 0, nullptr, 5},
    {0, kItemTypeTabItemBegin, 0, 0, 0, 0, "Pro", 5},
    {39, kItemTypeStaticText, 8, 14, 60, 16, "TVA"},
    {40, kItemTypeEditText, 78, 10, 138, 16},
    {41, kItemTypeUserItem, 216, 10, 18, 16},
    {43, kItemTypeEditText, 78, 38, 138, 16},
    {44, kItemTypeUserItem, 216, 38, 18, 16},
    {45, kItemTypeStaticText, 8, 70, 60, 16, "Affaire"},
    {46, kItemTypeEditText, 78, 66, 138, 16},
    {47, kItemTypeUserItem, 216, 66, 18, 16},
    {48, kItemTypeTabItemEnd, 0, 0, 0, 0, nullptr, 5},
    {0, kItemTypeTabItemBegin, 0, 0, 0, 0, "Sous-opérations", 5},
    {49, kItemTypeList, 8, 8, 450, 200, "\x03", 0, 0, 0, 0, true},
    {50, kItemTypeTabItemEnd, 0, 0, 0, 0, nullptr, 5},
    {51, kItemTypeButton, 180, 292, 80, 20, "Ajouter"},
    {2, kItemTypeButton, 310, 292, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 400, 292, 80, 20, "OK"},
};

// The predefined split line: each "≠ de celle de l'opération" stands where its combo box goes
// while the value is the operation's.
constexpr Item kSousOpPredefinie[] = {
    {3, kItemTypeStaticText, 10, 14, 34, 16, "Nom"},
    {4, kItemTypeEditText, 46, 10, 434, 16},
    {5, kItemTypeTabView, 10, 34, 470, 196},
    {0, kItemTypeTabItemBegin, 0, 0, 0, 0, "Opération", 5},
    {6, kItemTypeStaticText, 8, 14, 60, 16, "Libellé"},
    {7, kItemTypeEditText, 100, 10, 278, 16},
    {8, kItemTypeButton, 386, 8, 60, 20, "Dico"},
    {9, kItemTypeCheckBox, 8, 40, 90, 16, "Type"},
    {10, kItemTypeEditText, 100, 40, 80, 16},
    {11, kItemTypeUserItem, 180, 40, 18, 16},
    {12, kItemTypeUserItem, 100, 40, 98, 16},
    {13, kItemTypeStaticText, 216, 44, 40, 16, "Mois"},
    {14, kItemTypeEditText, 258, 40, 120, 16},
    {15, kItemTypeUserItem, 378, 40, 18, 16},
    {16, kItemTypeCheckBox, 8, 68, 90, 16, "Montant"},
    {17, kItemTypeEditText, 100, 68, 278, 16},
    {18, kItemTypeUserItem, 100, 68, 278, 16},
    {19, kItemTypeButton, 386, 66, 60, 20, "f(x)"},
    {20, kItemTypeCheckBox, 8, 96, 90, 16, "Catégorie"},
    {21, kItemTypeStaticText, 102, 98, 240, 16, "≠ de celle de l'opération"},
    {22, kItemTypeEditText, 100, 96, 160, 16},
    {23, kItemTypeUserItem, 260, 96, 18, 16},
    {24, kItemTypeCheckBox, 8, 124, 90, 16, "Affectation"},
    {25, kItemTypeStaticText, 102, 126, 240, 16, "≠ de celle de l'opération"},
    {26, kItemTypeEditText, 100, 124, 160, 16},
    {27, kItemTypeUserItem, 260, 124, 18, 16},
    {28, kItemTypeTabItemEnd, 0, 0, 0, 0, nullptr, 5},
    {0, kItemTypeTabItemBegin, 0, 0, 0, 0, "Pro", 5},
    {29, kItemTypeCheckBox, 8, 14, 90, 16, "TVA"},
    {30, kItemTypeStaticText, 102, 16, 240, 16, "≠ de celle de l'opération"},
    {31, kItemTypeEditText, 100, 14, 160, 16},
    {32, kItemTypeUserItem, 260, 14, 18, 16},
    {33, kItemTypeCheckBox, 8, 42, 90, 16, "Tiers"},
    {34, kItemTypeStaticText, 102, 44, 240, 16, "≠ de celle de l'opération"},
    {35, kItemTypeEditText, 100, 42, 160, 16},
    {36, kItemTypeUserItem, 260, 42, 18, 16},
    {37, kItemTypeCheckBox, 8, 70, 90, 16, "Affaire"},
    {38, kItemTypeStaticText, 102, 72, 240, 16, "≠ de celle de l'opération"},
    {39, kItemTypeEditText, 100, 70, 160, 16},
    {40, kItemTypeUserItem, 260, 70, 18, 16},
    {41, kItemTypeTabItemEnd, 0, 0, 0, 0, nullptr, 5},
    {2, kItemTypeButton, 310, 238, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 400, 238, 80, 20, "OK"},
};

// A simulation of the cash-flow forecast: the rules of its occurrences, then its amount.
constexpr Item kSimulation[] = {
    {3, kItemTypeStaticText, 10, 14, 96, 16, "Libellé"},
    {4, kItemTypeEditText, 110, 10, 340, 16},
    {5, kItemTypeStaticText, 10, 40, 98, 16, "Prochaine date le"},
    {6, kItemTypeEditText, 110, 36, 76, 16},
    {7, kItemTypeStaticText, 194, 40, 78, 16, "puis tous les"},
    {8, kItemTypeEditText, 274, 36, 44, 16},
    {9, kItemTypePopUpItem, 324, 34, 126, 20},
    {10, kItemTypeStaticText, 10, 66, 70, 16, "Filtre/mois"},
    {11, kItemTypeCheckBox, 82, 62, 28, 16, "J"},
    {12, kItemTypeCheckBox, 112, 62, 28, 16, "F"},
    {13, kItemTypeCheckBox, 142, 62, 28, 16, "M"},
    {14, kItemTypeCheckBox, 172, 62, 28, 16, "A"},
    {15, kItemTypeCheckBox, 202, 62, 28, 16, "M"},
    {16, kItemTypeCheckBox, 232, 62, 28, 16, "J"},
    {17, kItemTypeCheckBox, 262, 62, 28, 16, "J"},
    {18, kItemTypeCheckBox, 292, 62, 28, 16, "A"},
    {19, kItemTypeCheckBox, 322, 62, 28, 16, "S"},
    {20, kItemTypeCheckBox, 352, 62, 28, 16, "O"},
    {21, kItemTypeCheckBox, 382, 62, 28, 16, "N"},
    {22, kItemTypeCheckBox, 412, 62, 28, 16, "D"},
    {23, kItemTypeCheckBox, 10, 90, 150, 16, "Simuler jusqu'au"},
    {24, kItemTypeEditText, 162, 90, 76, 16},
    {25, kItemTypeCheckBox, 10, 114, 150, 16, "Nbre d'échéances maxi"},
    {26, kItemTypeEditText, 162, 114, 50, 16},
    {27, kItemTypeEditText, 10, 142, 80, 16},
    {28, kItemTypeUserItem, 90, 142, 18, 16},
    {29, kItemTypeStaticText, 116, 146, 18, 16, "de"},
    {30, kItemTypeEditText, 136, 142, 246, 16},
    {31, kItemTypeButton, 390, 140, 60, 20, "f(x)"},
    {32, kItemTypeButton, 10, 172, 170, 20, "Placement ou emprunt…"},
    {2, kItemTypeButton, 280, 196, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 370, 196, 80, 20, "OK"},
};

// A bank-label rule: "Tiers" (22) takes the place of "Affectation" (19); the third party and
// business fields of the definition (23 to 27) edit nothing.
constexpr Item kLibelleTelematique[] = {
    {3, kItemTypeStaticText, 10, 14, 170, 16, "Début du libellé bancaire"},
    {4, kItemTypeEditText, 184, 10, 196, 16},
    {5, kItemTypeStaticText, 10, 38, 170, 16, "Mot constant dans le libellé"},
    {6, kItemTypeEditText, 184, 34, 196, 16},
    {7, kItemTypeUserItem, 10, 60, 370, 3},
    {8, kItemTypeStaticText, 10, 76, 66, 16, "Libellé"},
    {9, kItemTypeEditText, 80, 72, 300, 16},
    {10, kItemTypeStaticText, 10, 102, 66, 16, "Mode"},
    {11, kItemTypeEditText, 80, 98, 112, 16},
    {12, kItemTypeUserItem, 192, 98, 18, 16},
    {13, kItemTypeStaticText, 220, 102, 40, 16, "Mois"},
    {14, kItemTypeEditText, 262, 98, 100, 16},
    {15, kItemTypeUserItem, 362, 98, 18, 16},
    {16, kItemTypeStaticText, 10, 128, 66, 16, "Catégorie"},
    {17, kItemTypeEditText, 80, 124, 112, 16},
    {18, kItemTypeUserItem, 192, 124, 18, 16},
    {19, kItemTypeStaticText, 10, 154, 66, 16, "Affectation"},
    {20, kItemTypeEditText, 80, 150, 112, 16},
    {21, kItemTypeUserItem, 192, 150, 18, 16},
    {22, kItemTypeStaticText, 220, 154, 40, 16, "Tiers"},
    {23, kItemTypeEditText, 262, 150, 100, 16},
    {24, kItemTypeUserItem, 362, 150, 18, 16},
    {25, kItemTypeStaticText, 10, 180, 66, 16, "Affaire"},
    {26, kItemTypeEditText, 80, 176, 112, 16},
    {27, kItemTypeUserItem, 192, 176, 18, 16},
    {28, kItemTypeStaticText, 220, 128, 40, 16, "TVA"},
    {29, kItemTypeEditText, 262, 124, 100, 16},
    {30, kItemTypeUserItem, 362, 124, 18, 16},
    {2, kItemTypeButton, 210, 176, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 300, 176, 80, 20, "OK"},
};

// The options of a transfer of operations to another account.
constexpr Item kVirementOptions[] = {
    {3, kItemTypeCheckBox, 14, 14, 350, 18, "Transférer les écritures sans changer le montant"},
    {4, kItemTypeCheckBox, 14, 40, 350, 18, "Conserver un lien avec l'opération d'origine"},
    {2, kItemTypeButton, 190, 76, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 280, 76, 80, 20, "OK"},
};

// A category. The dialog hides the "Poste" row and the two export boxes, moves "Famille" and
// "No compte" up into that row and the colour one row down into the left column, and raises the
// buttons by 40.
constexpr Item kCategorie[] = {
    {3, kItemTypeStaticText, 10, 14, 100, 16, "Nom"},
    {4, kItemTypeEditText, 112, 10, 280, 16},
    {5, kItemTypeStaticText, 10, 40, 100, 16, "Type"},
    {6, kItemTypePopUpItem, 112, 36, 220, 20},
    {7, kItemTypeStaticText, 10, 66, 100, 16, "Objectif mensuel"},
    {8, kItemTypeEditText, 112, 62, 100, 16},
    {9, kItemTypeStaticText, 10, 92, 60, 16, "Poste"},
    {10, kItemTypePopUpItem, 72, 88, 150, 20},
    {11, kItemTypeCheckBox, 232, 90, 80, 16, "Couleur :"},
    {12, kItemTypeStaticText, 314, 90, 86, 16},
    {13, kItemTypeStaticText, 10, 120, 60, 16, "Famille"},
    {14, kItemTypePopUpItem, 72, 116, 150, 20},
    {15, kItemTypeStaticText, 232, 120, 70, 16, "No compte"},
    {16, kItemTypeEditText, 304, 116, 88, 16},
    {17, kItemTypeCheckBox, 10, 146, 380, 16, "Pas d'export comptable des écritures du tiers"},
    {18, kItemTypeCheckBox, 10, 168, 380, 16, "Pas d'export comptable dans journal d'achat/vente"},
    {2, kItemTypeButton, 222, 196, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 312, 196, 80, 20, "OK"},
};

// The rows resemble kCategorie but the numbers do not carry over: the monthly target is items 5
// and 6 here and 7 and 8 there, where the type row comes in between. The colour is a pair, a box
// (7) and a text item without a string (8) beside it; kCategorie, kPoste and kMode use the same
// pairing under other numbers. The closing buttons are written last although they are numbered 2
// and 1, so a row's place in the table says nothing about its number. "OK" ends at 292 + 80 = 372,
// level with the name field at 112 + 260.
constexpr Item kAffectation[] = {
    {3, kItemTypeStaticText, 10, 14, 100, 16, "Nom"},
    {4, kItemTypeEditText, 112, 10, 260, 16},
    {5, kItemTypeStaticText, 10, 40, 100, 16, "Objectif mensuel"},
    {6, kItemTypeEditText, 112, 36, 100, 16},
    {7, kItemTypeCheckBox, 10, 62, 96, 16, "Couleur :"},
    {8, kItemTypeStaticText, 112, 62, 160, 16},
    {2, kItemTypeButton, 202, 90, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 292, 90, 80, 20, "OK"},
};

// A currency: the rate line reads "Taux", the rate, the main currency's symbol and "/", the base
// and this currency's symbol.
constexpr Item kDevise[] = {
    {3, kItemTypeStaticText, 10, 14, 60, 16, "Nom"},
    {4, kItemTypeEditText, 72, 10, 40, 16},
    {5, kItemTypeStaticText, 118, 14, 60, 16, "(3 car.)"},
    {6, kItemTypeStaticText, 10, 38, 60, 16, "Symbole"},
    {7, kItemTypeEditText, 72, 34, 40, 16},
    {8, kItemTypeStaticText, 10, 62, 60, 16, "Monnaie"},
    {9, kItemTypeEditText, 72, 58, 200, 16},
    {10, kItemTypeStaticText, 10, 86, 60, 16, "Taux"},
    {11, kItemTypeEditText, 72, 82, 80, 16},
    {12, kItemTypeStaticText, 154, 86, 40, 16, " ^1 /"},
    {13, kItemTypeEditText, 196, 82, 40, 16},
    {14, kItemTypeStaticText, 240, 86, 40, 16},
    {2, kItemTypeButton, 100, 112, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 192, 112, 80, 20, "OK"},
};

// The colour is optional here: box 5 goes with text item 6, whereas kUserColor has a label as 5
// and a colour well as 6. The two tables have the same numbers with different types, so code
// written for one does not fit the other from item 5 on. The name field, the colour text and "OK"
// all end at 252 (62 + 190, 92 + 160 and 172 + 80); widening the dialog means moving the three
// together to keep that edge.
constexpr Item kPoste[] = {
    {3, kItemTypeStaticText, 10, 14, 50, 16, "Nom"},
    {4, kItemTypeEditText, 62, 10, 190, 16},
    {5, kItemTypeCheckBox, 10, 40, 80, 16, "Couleur :"},
    {6, kItemTypeStaticText, 92, 40, 160, 16},
    {2, kItemTypeButton, 80, 72, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 172, 72, 80, 20, "OK"},
};

// The three insertion buttons and the two closing buttons share one row at 34, so the widths
// depend on one another. They run 10 to 70, 76 to 156, 162 to 242, 248 to 318 and 322 to 392, and
// the last edge meets the end of the formula field at 62 + 330 = 392. A caption that needs 10 more
// points, in "Réalisé()" for example, pushes items 7, 2 and 1 right by 10 and takes "OK" to 402,
// so the field, and the width of 451 in entry 1104, should be looked at as well.
constexpr Item kBudgetFormula[] = {
    {3, kItemTypeStaticText, 10, 12, 50, 16, "Formule"},
    {4, kItemTypeEditText, 62, 8, 330, 16},
    {5, kItemTypeButton, 10, 34, 60, 20, "F(x)"},
    {6, kItemTypeButton, 76, 34, 80, 20, "Réalisé()"},
    {7, kItemTypeButton, 162, 34, 80, 20, "Budgété()"},
    {2, kItemTypeButton, 248, 34, 70, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 322, 34, 70, 20, "OK"},
};

// There is no box to switch the colour off, unlike kPoste: the well is part of the record being
// edited. It is 24 high where the text rows are 16, so it starts at 38, above its label at 44,
// which puts their middles at 50 and 52. Its lower edge is 38 + 24 = 62, 16 points above the
// buttons at 78; a taller well needs the buttons lowered, and with them the height of 162 in entry
// 1105.
constexpr Item kUserColor[] = {
    {3, kItemTypeStaticText, 10, 14, 50, 16, "Nom"},
    {4, kItemTypeEditText, 62, 10, 190, 16},
    {5, kItemTypeStaticText, 10, 44, 50, 16, "Couleur"},
    {6, kItemTypeColorWell, 62, 38, 60, 24},
    {2, kItemTypeButton, 80, 78, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 172, 78, 80, 20, "OK"},
};

// A chequebook: its numbers shown with seven digits.
constexpr Item kChequier[] = {
    {3, kItemTypeStaticText, 10, 14, 40, 16, "Nom"},
    {4, kItemTypeEditText, 54, 10, 166, 16},
    {5, kItemTypeStaticText, 10, 42, 120, 16, "N° premier chèque"},
    {6, kItemTypeEditText, 134, 38, 86, 16},
    {7, kItemTypeStaticText, 10, 68, 120, 16, "Nbre de chèques"},
    {8, kItemTypeEditText, 134, 64, 86, 16},
    {9, kItemTypeStaticText, 10, 94, 120, 16, "N° prochain chèque"},
    {10, kItemTypeEditText, 134, 90, 86, 16},
    {11, kItemTypeStaticText, 10, 120, 120, 16, "Préfixe n° chèques"},
    {12, kItemTypeEditText, 134, 116, 86, 16},
    {2, kItemTypeButton, 50, 150, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 140, 150, 80, 20, "OK"},
};

// A group's account entry: the modules that take the account, and "Fichier…" to point the entry
// at another account file.
constexpr Item kUserCompte[] = {
    {4, kItemTypeStaticText, 10, 10, 300, 16, "Inclure ce compte dans :"},
    {5, kItemTypeCheckBox, 20, 32, 140, 16, "Soldes"},
    {6, kItemTypeCheckBox, 170, 32, 140, 16, "Trésorerie"},
    {7, kItemTypeCheckBox, 20, 54, 140, 16, "Bilan"},
    {8, kItemTypeCheckBox, 170, 54, 140, 16, "Filtres"},
    {9, kItemTypeCheckBox, 20, 76, 140, 16, "Portefeuille"},
    {10, kItemTypeCheckBox, 170, 76, 140, 16, "Budget"},
    {11, kItemTypeCheckBox, 20, 98, 140, 16, "Echéancier"},
    {12, kItemTypeCheckBox, 170, 98, 140, 16, "Sauvegarde"},
    {3, kItemTypeButton, 10, 126, 80, 20, "Fichier…"},
    {2, kItemTypeButton, 150, 126, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 240, 126, 80, 20, "OK"},
};

// A payment mode. Each side's labels "Jours" and "Débit le" (or "Crédit le") share one place
// before the day field; the last-working-day rule moves the stop-day pair onto that place.
constexpr Item kMode[] = {
    {3, kItemTypeStaticText, 10, 14, 40, 16, "Nom"},
    {4, kItemTypeEditText, 54, 10, 376, 16},
    {5, kItemTypeTabView, 10, 34, 425, 236},
    {0, kItemTypeTabItemBegin, 0, 0, 0, 0, "Général", 5},
    {6, kItemTypePopUpItem, 8, 8, 250, 20, "Type", 0, 0, 0, 72},
    {7, kItemTypeCheckBox, 8, 42, 70, 16, "Débit"},
    {8, kItemTypePopUpItem, 80, 40, 300, 20},
    {9, kItemTypeStaticText, 80, 68, 66, 16, "Jours"},
    {10, kItemTypeStaticText, 80, 68, 66, 16, "Débit le"},
    {11, kItemTypeEditText, 150, 66, 40, 16},
    {12, kItemTypeStaticText, 204, 68, 56, 16, "arrêt le"},
    {13, kItemTypeEditText, 264, 66, 40, 16},
    {14, kItemTypeCheckBox, 8, 98, 70, 16, "Crédit"},
    {15, kItemTypePopUpItem, 80, 96, 300, 20},
    {16, kItemTypeStaticText, 80, 124, 66, 16, "Jours"},
    {17, kItemTypeStaticText, 80, 124, 66, 16, "Crédit le"},
    {18, kItemTypeEditText, 150, 122, 40, 16},
    {19, kItemTypeStaticText, 204, 124, 56, 16, "arrêt le"},
    {20, kItemTypeEditText, 264, 122, 40, 16},
    {21, kItemTypeCheckBox, 8, 156, 180, 16, "Associé au chéquier"},
    {22, kItemTypeEditText, 190, 156, 170, 16},
    {23, kItemTypeUserItem, 360, 156, 18, 16},
    {24, kItemTypeCheckBox, 8, 182, 180, 16, "Virement vers le compte"},
    {25, kItemTypeEditText, 190, 182, 170, 16},
    {26, kItemTypeUserItem, 360, 182, 18, 16},
    {27, kItemTypeTabItemEnd, 0, 0, 0, 0, nullptr, 5},
    {0, kItemTypeTabItemBegin, 0, 0, 0, 0, "Carte", 5},
    {28, kItemTypeStaticText, 8, 14, 180, 16, "Titulaire"},
    {29, kItemTypeEditText, 190, 10, 210, 16},
    {30, kItemTypeStaticText, 8, 40, 180, 16, "No de carte"},
    {31, kItemTypeEditText, 190, 36, 160, 16},
    {32, kItemTypeStaticText, 8, 66, 180, 16, "Expire le"},
    {33, kItemTypeEditText, 190, 62, 80, 16},
    {34, kItemTypeCheckBox, 8, 90, 250, 16, "Relevé bancaire séparé"},
    {35, kItemTypeStaticText, 8, 118, 180, 16, "No d'appel en cas de perte"},
    {36, kItemTypeEditText, 190, 114, 130, 16},
    {37, kItemTypeTabItemEnd, 0, 0, 0, 0, nullptr, 5},
    {38, kItemTypeCheckBox, 10, 280, 80, 16, "Couleur :"},
    {39, kItemTypeStaticText, 92, 280, 150, 16},
    {2, kItemTypeButton, 260, 278, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 350, 278, 80, 20, "OK"},
};

// A security: its codes, its starting position, its quotes and eight split rows at one pitch, of
// which the dialog shows the filled ones and one blank row, the buttons below them.
constexpr Item kTitre[] = {
    {3, kItemTypeStaticText, 10, 14, 110, 16, "Nom"},
    {4, kItemTypeEditText, 124, 10, 270, 16},
    {5, kItemTypeStaticText, 10, 38, 110, 16, "Code ISIN"},
    {6, kItemTypeEditText, 124, 34, 100, 16},
    {7, kItemTypeStaticText, 236, 38, 56, 16, "SICOVAM"},
    {8, kItemTypeEditText, 294, 34, 100, 16},
    {9, kItemTypeStaticText, 10, 62, 200, 16, "Situation initiale"},
    {10, kItemTypeStaticText, 10, 84, 110, 16, "Quantité"},
    {11, kItemTypeEditText, 124, 80, 100, 16},
    {12, kItemTypeStaticText, 10, 108, 110, 16, "Prix d'achat (PAMP)"},
    {13, kItemTypeEditText, 124, 104, 100, 16},
    {14, kItemTypeStaticText, 10, 132, 240, 16, "Solde initial (par défaut : Qté x PAMP)"},
    {15, kItemTypeEditText, 254, 128, 100, 16},
    {16, kItemTypeStaticText, 10, 158, 200, 16, "Derniers cours connus"},
    {17, kItemTypeStaticText, 10, 182, 110, 16, "Achat"},
    {18, kItemTypeEditText, 124, 178, 100, 16},
    {19, kItemTypeStaticText, 236, 182, 56, 16, "Vente"},
    {20, kItemTypeEditText, 294, 178, 100, 16},
    {21, kItemTypeStaticText, 10, 206, 200, 16, "Divisions"},
    {22, kItemTypeStaticText, 10, 232, 20, 16, "Le"},
    {23, kItemTypeEditText, 32, 228, 76, 16},
    {24, kItemTypeEditText, 114, 228, 50, 16},
    {25, kItemTypeStaticText, 170, 232, 96, 16, "anciennes pour"},
    {26, kItemTypeEditText, 268, 228, 50, 16},
    {27, kItemTypeStaticText, 324, 232, 70, 16, "nouvelles"},
    {28, kItemTypeStaticText, 10, 258, 20, 16, "Le"},
    {29, kItemTypeEditText, 32, 254, 76, 16},
    {30, kItemTypeEditText, 114, 254, 50, 16},
    {31, kItemTypeStaticText, 170, 258, 96, 16, "anciennes pour"},
    {32, kItemTypeEditText, 268, 254, 50, 16},
    {33, kItemTypeStaticText, 324, 258, 70, 16, "nouvelles"},
    {34, kItemTypeStaticText, 10, 284, 20, 16, "Le"},
    {35, kItemTypeEditText, 32, 280, 76, 16},
    {36, kItemTypeEditText, 114, 280, 50, 16},
    {37, kItemTypeStaticText, 170, 284, 96, 16, "anciennes pour"},
    {38, kItemTypeEditText, 268, 280, 50, 16},
    {39, kItemTypeStaticText, 324, 284, 70, 16, "nouvelles"},
    {40, kItemTypeStaticText, 10, 310, 20, 16, "Le"},
    {41, kItemTypeEditText, 32, 306, 76, 16},
    {42, kItemTypeEditText, 114, 306, 50, 16},
    {43, kItemTypeStaticText, 170, 310, 96, 16, "anciennes pour"},
    {44, kItemTypeEditText, 268, 306, 50, 16},
    {45, kItemTypeStaticText, 324, 310, 70, 16, "nouvelles"},
    {46, kItemTypeStaticText, 10, 336, 20, 16, "Le"},
    {47, kItemTypeEditText, 32, 332, 76, 16},
    {48, kItemTypeEditText, 114, 332, 50, 16},
    {49, kItemTypeStaticText, 170, 336, 96, 16, "anciennes pour"},
    {50, kItemTypeEditText, 268, 332, 50, 16},
    {51, kItemTypeStaticText, 324, 336, 70, 16, "nouvelles"},
    {52, kItemTypeStaticText, 10, 362, 20, 16, "Le"},
    {53, kItemTypeEditText, 32, 358, 76, 16},
    {54, kItemTypeEditText, 114, 358, 50, 16},
    {55, kItemTypeStaticText, 170, 362, 96, 16, "anciennes pour"},
    {56, kItemTypeEditText, 268, 358, 50, 16},
    {57, kItemTypeStaticText, 324, 362, 70, 16, "nouvelles"},
    {58, kItemTypeStaticText, 10, 388, 20, 16, "Le"},
    {59, kItemTypeEditText, 32, 384, 76, 16},
    {60, kItemTypeEditText, 114, 384, 50, 16},
    {61, kItemTypeStaticText, 170, 388, 96, 16, "anciennes pour"},
    {62, kItemTypeEditText, 268, 384, 50, 16},
    {63, kItemTypeStaticText, 324, 388, 70, 16, "nouvelles"},
    {64, kItemTypeStaticText, 10, 414, 20, 16, "Le"},
    {65, kItemTypeEditText, 32, 410, 76, 16},
    {66, kItemTypeEditText, 114, 410, 50, 16},
    {67, kItemTypeStaticText, 170, 414, 96, 16, "anciennes pour"},
    {68, kItemTypeEditText, 268, 410, 50, 16},
    {69, kItemTypeStaticText, 324, 414, 70, 16, "nouvelles"},
    {2, kItemTypeButton, 224, 440, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 314, 440, 80, 20, "OK"},
};

// Reconciliation: the debit and credit labels share one place, and so do the amount field and
// the total shown as text.
constexpr Item kPointage[] = {
    {3, kItemTypeStaticText, 10, 14, 120, 16, "Date de pointage"},
    {4, kItemTypeEditText, 134, 10, 80, 16},
    {5, kItemTypeStaticText, 10, 40, 120, 16, "Relevé"},
    {6, kItemTypeEditText, 134, 36, 60, 16},
    {7, kItemTypeStaticText, 10, 66, 160, 16, "Montant pointé au débit"},
    {8, kItemTypeStaticText, 10, 66, 160, 16, "Montant pointé au crédit"},
    {9, kItemTypeEditText, 174, 62, 100, 16},
    {10, kItemTypeStaticText, 174, 66, 100, 16},
    {11, kItemTypeCheckBox, 10, 90, 260, 18, "Mémoriser la date"},
    {12, kItemTypeCheckBox, 10, 112, 260, 18, "Masquer l'opération"},
    {2, kItemTypeButton, 104, 136, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 194, 136, 80, 20, "OK"},
};

// Grouping operations into one.
constexpr Item kGrouper[] = {
    {3, kItemTypeStaticText, 10, 14, 50, 16, "Libellé"},
    {4, kItemTypeEditText, 64, 10, 260, 16},
    {5, kItemTypeStaticText, 10, 40, 50, 16, "Date"},
    {6, kItemTypeEditText, 64, 36, 80, 16},
    {7, kItemTypeStaticText, 10, 66, 50, 16, "Mode"},
    {8, kItemTypeEditText, 64, 62, 156, 16},
    {9, kItemTypeUserItem, 220, 62, 18, 16},
    {2, kItemTypeButton, 154, 96, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 244, 96, 80, 20, "OK"},
};

// A remittance; the gathering rows (7 to 14) are hidden and the rows below move up into their place.
constexpr Item kRemise[] = {
    {3, kItemTypeStaticText, 10, 14, 60, 16, "Numéro"},
    {4, kItemTypeEditText, 74, 10, 80, 16},
    {5, kItemTypeStaticText, 170, 14, 50, 16, "Total :"},
    {6, kItemTypeStaticText, 224, 14, 110, 16},
    {7, kItemTypeCheckBox, 10, 40, 330, 18, "Regrouper les opérations en une seule :"},
    {8, kItemTypeStaticText, 30, 66, 50, 16, "Libellé"},
    {9, kItemTypeEditText, 84, 62, 250, 16},
    {10, kItemTypeStaticText, 30, 92, 50, 16, "Date"},
    {11, kItemTypeEditText, 84, 88, 80, 16},
    {12, kItemTypeStaticText, 30, 118, 50, 16, "Mode"},
    {13, kItemTypeEditText, 84, 114, 156, 16},
    {14, kItemTypeUserItem, 240, 114, 18, 16},
    {15, kItemTypeCheckBox, 10, 144, 330, 18, "Placer le n° de remise dans le n° de chèque"},
    {16, kItemTypeCheckBox, 10, 168, 330, 18, "Placer le n° de chèque au début du libellé"},
    {17, kItemTypeCheckBox, 10, 192, 330, 18, "Générer un document de remise"},
    {2, kItemTypeButton, 164, 222, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 254, 222, 80, 20, "OK"},
};

// Settlement: the amount field and the total shown as text share one place; item 8 is the mode
// combo's button.
constexpr Item kReglement[] = {
    {3, kItemTypeStaticText, 10, 14, 120, 16, "Date de règlement"},
    {4, kItemTypeEditText, 134, 10, 80, 16},
    {5, kItemTypeCheckBox, 224, 9, 100, 18, "Mémoriser"},
    {6, kItemTypeStaticText, 10, 40, 120, 16, "Mode"},
    {7, kItemTypeEditText, 134, 36, 150, 16},
    {8, kItemTypeUserItem, 284, 36, 18, 16},
    {9, kItemTypeStaticText, 10, 66, 120, 16, "No"},
    {10, kItemTypeEditText, 134, 62, 80, 16},
    {11, kItemTypeRadioButton, 10, 88, 118, 18, "Solde"},
    {12, kItemTypeRadioButton, 10, 110, 118, 18, "Acompte de"},
    {13, kItemTypeEditText, 134, 110, 100, 16},
    {14, kItemTypeStaticText, 134, 112, 100, 16},
    {15, kItemTypeStaticText, 10, 140, 230, 16, "La date de pointage estimée sera :"},
    {16, kItemTypeEditText, 240, 136, 80, 16},
    {17, kItemTypeCheckBox, 10, 164, 310, 18, "Générer un fichier de Télétransmission"},
    {18, kItemTypeCheckBox, 10, 186, 310, 18, "Envoyer un email d'avis de règlement"},
    {2, kItemTypeButton, 150, 214, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 240, 214, 80, 20, "OK"},
};

// Applying fields to the selected rows: two columns of rows, each a box, its field and for the
// pop-ups their button. The allocation, VAT and business-case rows are hidden by the dialog.
// The selection editor: the criterion list, the box under it where one editor group shows at a
// time (all laid at the label group's place), the saved selections' pop-up.
constexpr Item kSelectionMask[] = {
    {6, kItemTypePopUpItem, 10, 10, 260, 20},
    {5, kItemTypeList, 10, 40, 630, 265},
    {7, kItemTypeUserItem, 10, 315, 630, 100},
    {8, kItemTypeStaticText, 20, 332, 90, 17, "Libellé"},
    {9, kItemTypeEditText, 115, 330, 330, 20},
    {10, kItemTypePopUpItem, 455, 330, 60, 20},
    {11, kItemTypeButton, 525, 330, 50, 20, "ou"},
    {12, kItemTypeButton, 585, 330, 50, 20, "Dico"},
    {13, kItemTypeStaticText, 20, 332, 90, 17},
    {14, kItemTypeEditText, 115, 330, 170, 20},
    {15, kItemTypeUserItem, 285, 330, 18, 20},
    {16, kItemTypeEditText, 315, 330, 130, 20},
    {17, kItemTypeUserItem, 315, 330, 130, 20},
    {18, kItemTypeStaticText, 452, 332, 25, 17, "et"},
    {19, kItemTypeEditText, 480, 330, 130, 20},
    {20, kItemTypeUserItem, 480, 330, 130, 20},
    {21, kItemTypeStaticText, 20, 332, 90, 17},
    {22, kItemTypeEditText, 115, 330, 400, 20},
    {23, kItemTypeButton, 525, 330, 105, 20, "Plusieurs…"},
    {24, kItemTypeEditText, 20, 330, 100, 20},
    {25, kItemTypeUserItem, 120, 330, 18, 20},
    {26, kItemTypeEditText, 148, 330, 170, 20},
    {27, kItemTypeUserItem, 318, 330, 18, 20},
    {28, kItemTypeEditText, 346, 330, 120, 20},
    {29, kItemTypeUserItem, 346, 330, 120, 20},
    {30, kItemTypeStaticText, 472, 332, 22, 17, "et"},
    {31, kItemTypeEditText, 497, 330, 120, 20},
    {32, kItemTypeUserItem, 497, 330, 120, 20},
    {33, kItemTypeStaticText, 20, 332, 90, 17},
    {34, kItemTypeEditText, 115, 330, 180, 20},
    {35, kItemTypeUserItem, 295, 330, 18, 20},
    {36, kItemTypeCheckBox, 115, 362, 300, 18, "Chercher dans les sous-opérations"},
    {37, kItemTypeCheckBox, 115, 332, 150, 18},
    {38, kItemTypeCheckBox, 275, 332, 150, 18},
    {39, kItemTypeCheckBox, 435, 332, 150, 18},
    {40, kItemTypeButton, 10, 430, 120, 20, "Remise à zéro"},
    {3, kItemTypeButton, 140, 430, 110, 20, "Mémoriser…"},
    {4, kItemTypeButton, 140, 430, 110, 20, "Renommer…"},
    {2, kItemTypeButton, 450, 430, 90, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 550, 430, 90, 20, "OK"},
};

// The numbers follow a pattern. Boxes 3, 5, 7 and 9 each take two numbers, the box and its field.
// From 11 on each row takes three: box 11 + 3k, field 12 + 3k, pop-up button 13 + 3k, for k from 0
// to 9. With k = 3 that gives "Virement" at 20, its field at 21 and its button at 22. A new row in
// the middle would break this for all rows after it. Rows stand 26 apart; "Affectation" and "TVA"
// share theirs with "Mois" and "Tiers", so only the "Affaire" row at 192 falls empty when those
// three are hidden.
constexpr Item kApplyTo[] = {
    {3, kItemTypeCheckBox, 10, 10, 100, 18, "Libellé"},
    {4, kItemTypeEditText, 114, 10, 388, 16},
    {5, kItemTypeCheckBox, 10, 36, 100, 18, "Date"},
    {6, kItemTypeEditText, 114, 36, 80, 16},
    {7, kItemTypeCheckBox, 270, 36, 100, 18, "Pointée le"},
    {8, kItemTypeEditText, 374, 36, 80, 16},
    {9, kItemTypeCheckBox, 10, 62, 100, 18, "Relevé"},
    {10, kItemTypeEditText, 114, 62, 60, 16},
    {11, kItemTypeCheckBox, 270, 62, 100, 18, "Type"},
    {12, kItemTypeEditText, 374, 62, 110, 16},
    {13, kItemTypeUserItem, 484, 62, 18, 16},
    {14, kItemTypeCheckBox, 10, 88, 100, 18, "Catégorie"},
    {15, kItemTypeEditText, 114, 88, 130, 16},
    {16, kItemTypeUserItem, 244, 88, 18, 16},
    {17, kItemTypeCheckBox, 270, 88, 100, 18, "Mode"},
    {18, kItemTypeEditText, 374, 88, 110, 16},
    {19, kItemTypeUserItem, 484, 88, 18, 16},
    {20, kItemTypeCheckBox, 10, 114, 100, 18, "Virement"},
    {21, kItemTypeEditText, 114, 114, 130, 16},
    {22, kItemTypeUserItem, 244, 114, 18, 16},
    {23, kItemTypeCheckBox, 270, 114, 100, 18, "Statut"},
    {24, kItemTypeEditText, 374, 114, 110, 16},
    {25, kItemTypeUserItem, 484, 114, 18, 16},
    {26, kItemTypeCheckBox, 10, 140, 100, 18, "Affectation"},
    {27, kItemTypeEditText, 114, 140, 130, 16},
    {28, kItemTypeUserItem, 244, 140, 18, 16},
    {29, kItemTypeCheckBox, 270, 140, 100, 18, "Mois"},
    {30, kItemTypeEditText, 374, 140, 110, 16},
    {31, kItemTypeUserItem, 484, 140, 18, 16},
    {32, kItemTypeCheckBox, 10, 166, 100, 18, "Tiers"},
    {33, kItemTypeEditText, 114, 166, 130, 16},
    {34, kItemTypeUserItem, 244, 166, 18, 16},
    {35, kItemTypeCheckBox, 270, 166, 100, 18, "TVA"},
    {36, kItemTypeEditText, 374, 166, 110, 16},
    {37, kItemTypeUserItem, 484, 166, 18, 16},
    {38, kItemTypeCheckBox, 10, 192, 100, 18, "Affaire"},
    {39, kItemTypeEditText, 114, 192, 130, 16},
    {40, kItemTypeUserItem, 244, 192, 18, 16},
    {2, kItemTypeButton, 332, 226, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 422, 226, 80, 20, "OK"},
};

// One row of the catalogue, filled by position: the number first, then the braces of the
// definition. The definition is held by value inside the array, so the address that BuiltIn
// returns points into kDefinitions itself and stays valid for the whole run of the program.
// Callers can keep that pointer without owning or freeing anything. Holding a pointer here instead
// would give each definition a lifetime of its own to look after.
struct Entry {
    // The key that callers pass to the two public functions. It has to be unique in the table,
    // because the search stops at the first match: a second row with 902 would never be reached,
    // and nothing reports it. The numbers have gaps, and any number not in the table is open to
    // SetExtraDialogDefinition; 1506, between "Article" (1505) and "Immobilisation" (1507), is
    // one. Adding a row for such a number makes later registrations under it fail.
    std::int32_t id;
    // The second value is the item count, kept by hand beside the table. It follows the item
    // numbers, not the rows: kOperationAuto has 78 rows, but four of them open tab pages under
    // number 0, so its count is 74, the highest number. kMode likewise has 41 rows, two of them
    // numbered 0, and a count of 39. The count can also be set lower to leave items out, as entry
    // 1041 does with 1 for a table of two rows. Anyone who adds or removes a numbered item has to
    // update it here.
    DialogDefinition definition;
};

// Each row of the catalogue takes its horizontal factor from here, so changing this value affects
// all the built-in dialogs at once. To give a single dialog another factor, write the number in
// its own row instead. Definitions registered through SetExtraDialogDefinition do not go through
// this constant and bring their own value.
constexpr float kH = 1.1f;
// The vertical counterpart of kH, always placed right after it in the catalogue rows. Both are
// plain floats, so a row with the two swapped still compiles and gives no warning; keep the order
// kH, kV when adding one. The values differ, 1.1 across and 1.2 down, so one constant cannot stand
// in for the other.
constexpr float kV = 1.2f;

// The catalogue, by id.
const Entry kDefinitions[] = {
    {900, {"Alerte", 3, 41, 45, 400, 113, kH, kV, true, kAlert}},
    {901, {"Demander", 5, 43, 47, 435, 157, kH, kV, true, kAsk}},
    {902, {"Confirmer", 4, 30, 110, 400, 106, kH, kV, true, kConfirm}},
    {903, {"Information", 2, 48, 54, 400, 90, kH, kV, true, kInformation}},
    {904, {"Message", 3, 41, 45, 399, 113, kH, kV, true, kMessage}},
    {905, {"Mot de passe", 5, 43, 47, 435, 157, kH, kV, true, kPassword}},
    {906, {"Progression", 2, 114, 98, 309, 71, kH, kV, true, kProgress}},
    {907, {"Enumération", 3, 134, 71, 273, 397, kH, kV, true, kEnumeration}},
    {908, {"Enumération/Edition", 8, 90, 93, 385, 270, kH, kV, true, kEnumerationEdit}},
    {909, {"Picture", 2, 50, 67, 327, 124, kH, kV, true, kPicture}},
    {910, {"Picture Yes Or Not", 3, 30, 110, 382, 140, kH, kV, true, kPictureYesOrNot}},
    {960, {"Export", 15, 16, 51, 551, 392, kH, kV, true, kExport}},
    {961, {"Import", 15, 115, 89, 547, 414, kH, kV, true, kImport}},
    {962, {"Impression", 14, 60, 89, 505, 254, kH, kV, true, kPrint}},
    {1000, {"Placement et emprunt", 47, 11, 52, 474, 280, kH, kV, false, kPlacementEmprunt}},
    {1001, {"Sélection", 40, 41, 64, 650, 465, kH, kV, true, kSelectionMask}},
    {1002, {"Catégorie", 18, 189, 135, 440, 280, kH, kV, true, kCategorie}},
    {1003, {"Affectation", 8, 66, 130, 421, 150, kH, kV, true, kAffectation}},
    {1041, {"Groupe:Factures:Print", 1, 76, 33, 470, 156, kH, kV, true, kFacturesPrint}},
    {1100, {"Groupe:Compte", 12, 688, 51, 359, 185, kH, kV, false, kUserCompte}},
    {1101, {"Devise", 14, 494, 49, 337, 188, kH, kV, false, kDevise}},
    {1102, {"Poste budgétaire", 6, 106, 86, 291, 157, kH, kV, false, kPoste}},
    {1103, {"Groupe:Famille", 8, 76, 119, 418, 157, kH, kV, true, qlr_business_items::kFamille}},
    {1104, {"Appliquer budget", 7, 41, 85, 451, 76, kH, kV, false, kBudgetFormula}},
    {1105, {"Couleur", 6, 106, 86, 302, 162, kH, kV, false, kUserColor}},
    {1200, {"Evénements", 6, 57, 73, 677, 360, kH, kV, false, kEvents}},
    {1201, {"Opération", 64, 104, 107, 883, 405, kH, kV, true, kOperation}},
    {1202, {"Sous-opération", 36, 64, 89, 476, 305, kH, kV, true, kSousOperation}},
    {1203, {"Pointage", 12, 72, 91, 340, 186, kH, kV, true, kPointage}},
    {1204, {"Opération automatique", 74, 73, 71, 567, 380, kH, kV, true, kOperationAuto}},
    {1205, {"Compte:Simulation", 32, 85, 74, 507, 265, kH, kV, true, kSimulation}},
    {1206, {"Opération prédéfinie", 51, 89, 106, 543, 395, kH, kV, true, kOpPredefinie}},
    {1207, {"Compte:SousPrédéfinie", 41, 17, 70, 538, 342, kH, kV, true, kSousOpPredefinie}},
    {1208, {"Contact bancaire", 8, 78, 74, 362, 135, kH, kV, true, kContactBancaire}},
    {1209, {"Titre", 69, 129, 60, 433, 700, kH, kV, true, kTitre}},
    {1210, {"Chéquier", 12, 132, 79, 261, 265, kH, kV, true, kChequier}},
    {1211, {"Mode de paiement", 39, 56, 63, 483, 364, kH, kV, true, kMode}},
    {1212, {"Libellé bancaire", 30, 46, 70, 436, 239, kH, kV, true, kLibelleTelematique}},
    {1213, {"Virement", 4, 58, 93, 415, 143, kH, kV, true, kVirementOptions}},
    {1300, {"Règlement", 18, 104, 107, 364, 294, kH, kV, true, kReglement}},
    {1304, {"Appliquer à", 40, 112, 97, 532, 340, kH, kV, true, kApplyTo}},
    {1305, {"Grouper des opérations", 9, 503, 49, 369, 160, kH, kV, true, kGrouper}},
    {1307, {"Remise", 17, 150, 99, 382, 300, kH, kV, true, kRemise}},
    {1500, {"Général:Affectation TVA", 11, 74, 103, 357, 188, kH, kV, true, qlr_business_items::kTauxTVA}},
    {1501, {"Groupe:DéclarationTVA", 49, 129, 60, 526, 505, kH, kV, true, qlr_business_items::kDeclarationTVA}},
    {1502, {"Général:Tiers", 103, 206, 98, 539, 393, kH, kV, true, qlr_business_items::kTiers}},
    {1503, {"Général:Affaire", 8, 189, 135, 419, 152, kH, kV, true, qlr_business_items::kAffaire}},
    {1504, {"Général:Facture", 88, 60, 40, 595, 450, kH, kV, true, qlr_business_items::kFacture}},
    {1505, {"Article", 25, 189, 135, 466, 282, kH, kV, true, qlr_business_items::kArticle}},
    {1507, {"Immobilisation", 27, 47, 97, 467, 280, kH, kV, true, qlr_business_items::kImmobilisation}},
    {1508, {"Groupe:Répertoire", 14, 74, 103, 443, 156, kH, kV, true, qlr_business_items::kRepertoire}},
    {1509, {"Général:Choix contact", 7, 57, 73, 536, 310, kH, kV, true, qlr_business_items::kChoixContact}},
    {1510, {"Général:TVAMultiple", 53, 57, 73, 521, 403, kH, kV, true, qlr_business_items::kTVAMultiple}},
};

// Answers whether a number belongs to the fixed catalogue and, if so, with which definition. Both
// public functions rely on it: the lookup to give the catalogue precedence, the registration to
// refuse a number that is taken. They must keep using the same test, or an extra could be accepted
// that the lookup would never return. It looks at kDefinitions alone and never at the extras, so
// null means "not built in", not "unknown": a registered 1506 still gives null here.
const DialogDefinition* BuiltIn(std::int32_t dialogID) {
    // The search goes row by row from the top, so the result does not depend on the rows being
    // sorted. They do happen to stand in ascending order, but nothing checks it; a binary search
    // put in its place would turn that order into a rule. Number 910 is found at the eleventh of
    // the 53 rows, while a number that is absent, such as 1506, is compared with all 53 before the
    // search gives up. With a table this short that costs little.
    const auto* found = std::find_if(std::begin(kDefinitions), std::end(kDefinitions),
                                     [dialogID](const Entry& entry) { return entry.id == dialogID; });
    // When nothing matches, find_if returns the position one past the last row, which must not be
    // dereferenced, so the comparison has to come before the member access. On a match the result
    // is the address of the definition inside the row, not a copy. For 900 that is the "Alerte"
    // definition in the first row, and two calls with 900 give the same pointer.
    return found == std::end(kDefinitions) ? nullptr : &found->definition;
}

// The one place where registered definitions are kept, shared by the lookup and the registration.
// Being a function in the unnamed namespace, it keeps the map out of reach of other source files,
// so the rules enforced in SetExtraDialogDefinition hold for whatever is in it: no built-in number
// and no null pointer. The map does not own what it points to; erasing an entry frees nothing. No
// lock is taken, so callers on several threads have to keep a registration from running at the
// same time as another call.
std::map<std::int32_t, const DialogDefinition*>& Extras() {
    // A static inside the function is built on the first call, so the map exists even when another
    // source file registers a dialog while its own globals are being initialised. As a map at
    // namespace scope it might not have been built yet at that moment. Later calls skip the
    // construction and see the same contents. The map is destroyed at program exit, so destructors
    // that run after that must not call the public functions.
    static std::map<std::int32_t, const DialogDefinition*> extras;
    // The return has to be by reference. With a copy, the assignment in SetExtraDialogDefinition
    // would change a temporary and be lost, and the lookup would compare an iterator from one map
    // with the end of another, which is undefined.
    return extras;
}

}  // namespace

// Gives the definition for a dialog number, built in or registered, or null when there is neither,
// so callers must check the result before using it. With 900 it returns the catalogue's "Alerte".
// With 1506 it returns null until someone registers that number, then the registered pointer, and
// null again after it is removed. A built-in result stays valid for good; a registered one is the
// very pointer that was handed in, valid only as long as its owner keeps the object alive.
const DialogDefinition* GetDialogDefinition(std::int32_t dialogID) {
    // The catalogue is asked first, so a built-in dialog can never be replaced by an extra.
    // Because SetExtraDialogDefinition refuses built-in numbers, the two sources never share a
    // key, and the order matters only as long as that refusal stays in place.
    if (const DialogDefinition* definition = BuiltIn(dialogID)) return definition;
    // find leaves the map as it is when the number is missing. Indexing with square brackets would
    // insert a null entry for each unknown number asked for, so a mere query would grow the map
    // and change shared state.
    const auto found = Extras().find(dialogID);
    // Extras() is called again for the end position; that is fine because it returns the same map
    // each time. The stored pointer cannot be null, since a null registration removes the entry
    // instead of storing it. A null result from here therefore means that the number is in neither
    // place, and never that it was registered without a definition.
    return found == Extras().end() ? nullptr : found->second;
}

// Registers, replaces or removes a definition for a number outside the catalogue. The pointer is
// stored as it is, neither copied nor owned, so the object must stay alive until it is replaced or
// removed; remove it with a null definition before destroying it. Registering 1506 twice keeps the
// second pointer and drops the first without notice. The same call with 1505 returns false,
// because that number is "Article", and leaves both the catalogue and the map untouched.
bool SetExtraDialogDefinition(std::int32_t dialogID, const DialogDefinition* definition) {
    // This test comes before the null check on purpose of order: a request to remove a built-in
    // number is refused as well, rather than reported as done. Without the test the map would take
    // an entry that GetDialogDefinition never reaches, and the caller would get true for a dialog
    // that still shows the built-in layout.
    if (BuiltIn(dialogID) != nullptr) return false;
    // Null stands for removal. Erasing a number that was never registered does nothing, so a
    // caller can remove without asking first and can do it twice. Storing the null instead would
    // give the same answer from the lookup but leave dead entries behind. In the other branch the
    // square brackets insert a new entry or overwrite the one already there, which is why the
    // latest registration wins.
    if (definition == nullptr)
        Extras().erase(dialogID);
    else
        Extras()[dialogID] = definition;
    // True means that the number is open to extras, not that something changed: removing an entry
    // that does not exist ends here too. A caller that needs to know whether a definition was
    // present has to ask GetDialogDefinition before the call.
    return true;
}
