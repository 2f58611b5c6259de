/*
 * Lays out dialogs as constant tables, one entry per item: its number, its kind, left, top, width
 * and height, then a title where one is given. The number identifies an item, not its place in the
 * array, so entries may stand out of numeric order, as 27 does before 21 in kImmobilisation. In
 * each table 1 is the OK button and 2 is "Annuler", listed last and 20 points apart. The right
 * edge of OK lines up with the right edge of the widest row (315 + 80 = 95 + 300 in kTauxTVA), so
 * widening a dialog means moving both buttons.
 */
#pragma once
// The items of the group's business record dialogs, in the classic layout's coordinates: VAT
// rates, VAT returns, business cases, articles, fixed assets, directories, category families, the
// contact chooser and the multiple VAT split. Labels stand 4 points below the fields beside them.

#include "framework/dialogs/QLRCocoaDialogs.h"

namespace qlr_business_items {

using Item = DialogItemDefinition;

// A VAT rate; the zero text 8 stands where the rate field 7 is when the kind bears no rate.
inline constexpr Item kTauxTVA[] = {
    {3, kItemTypeStaticText, 10, 14, 80, 16, "Nom"},
    {4, kItemTypeEditText, 95, 10, 300, 16},
    {5, kItemTypePopUpItem, 10, 36, 385, 20, "Affectation", 0, 0, 0, 85},
    {6, kItemTypeStaticText, 10, 70, 80, 16, "Taux"},
    {7, kItemTypeEditText, 95, 66, 80, 16},
    {8, kItemTypeStaticText, 95, 70, 80, 16},
    {9, kItemTypeStaticText, 180, 70, 20, 16, "%"},
    {10, kItemTypeStaticText, 10, 98, 80, 16, "No compte"},
    {11, kItemTypeEditText, 95, 94, 130, 16},
    {2, kItemTypeButton, 215, 130, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 315, 130, 80, 20, "OK"},
};

// A category family.
inline constexpr Item kFamille[] = {
    {3, kItemTypeStaticText, 10, 14, 80, 16, "Nom"},
    {4, kItemTypeEditText, 95, 10, 300, 16},
    {7, kItemTypeStaticText, 10, 40, 80, 16, "No compte"},
    {8, kItemTypeEditText, 95, 36, 130, 16},
    {5, kItemTypeCheckBox, 10, 64, 80, 16, "Couleur :"},
    {6, kItemTypeStaticText, 95, 64, 200, 16},
    {2, kItemTypeButton, 215, 96, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 315, 96, 80, 20, "OK"},
};

// A business case.
inline constexpr Item kAffaire[] = {
    {3, kItemTypeStaticText, 10, 14, 115, 16, "Nom"},
    {4, kItemTypeEditText, 130, 10, 265, 16},
    {5, kItemTypeStaticText, 10, 40, 115, 16, "Objectif mensuel"},
    {6, kItemTypeEditText, 130, 36, 100, 16},
    {7, kItemTypeCheckBox, 10, 64, 115, 16, "Couleur :"},
    {8, kItemTypeStaticText, 130, 64, 200, 16},
    {2, kItemTypeButton, 215, 96, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 315, 96, 80, 20, "OK"},
};

// An article. The hidden pairs (bar code, purchase price, eco-participation) free one row, which
// the items below them close up; each combo box ends with its arrow (13, 18).
inline constexpr Item kArticle[] = {
    {3, kItemTypeStaticText, 10, 14, 80, 16, "Désignation"},
    {4, kItemTypeEditText, 95, 10, 350, 16},
    {5, kItemTypeStaticText, 10, 46, 80, 16, "Référence"},
    {6, kItemTypeEditText, 95, 42, 110, 16},
    {7, kItemTypeStaticText, 220, 46, 70, 16, "Code barre"},
    {8, kItemTypeEditText, 295, 42, 150, 16},
    {9, kItemTypeStaticText, 10, 78, 80, 16, "P.U. HT"},
    {10, kItemTypeEditText, 95, 74, 110, 16},
    {11, kItemTypeStaticText, 220, 78, 70, 16, "TVA"},
    {12, kItemTypeEditText, 295, 74, 132, 16},
    {13, kItemTypeUserItem, 427, 74, 18, 16},
    {14, kItemTypeStaticText, 10, 110, 80, 16, "P.A. HT"},
    {15, kItemTypeEditText, 95, 106, 110, 16},
    {16, kItemTypeStaticText, 220, 110, 70, 16, "Catégorie"},
    {17, kItemTypeEditText, 295, 106, 132, 16},
    {18, kItemTypeUserItem, 427, 106, 18, 16},
    {19, kItemTypeStaticText, 220, 142, 70, 16, "Eco-part."},
    {20, kItemTypeEditText, 295, 138, 110, 16},
    {21, kItemTypeStaticText, 10, 142, 175, 16, "Nb décimales pour quantité"},
    {22, kItemTypeEditText, 185, 138, 40, 16},
    {23, kItemTypeCheckBox, 10, 172, 80, 16, "Couleur :"},
    {24, kItemTypeStaticText, 95, 172, 200, 16},
    {25, kItemTypeCheckBox, 10, 204, 150, 16, "Au catalogue"},
    {2, kItemTypeButton, 265, 202, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 365, 202, 80, 20, "OK"},
};

// A fixed asset: its duration in years (12) and months (14).
inline constexpr Item kImmobilisation[] = {
    {3, kItemTypeStaticText, 10, 14, 110, 16, "Désignation"},
    {4, kItemTypeEditText, 125, 10, 330, 16},
    {5, kItemTypeStaticText, 10, 40, 110, 16, "Date"},
    {6, kItemTypeEditText, 125, 36, 90, 16},
    {7, kItemTypeStaticText, 235, 40, 115, 16, "Prix d'acquisition"},
    {8, kItemTypeEditText, 355, 36, 100, 16},
    {9, kItemTypeStaticText, 10, 66, 110, 16, "Amortissement"},
    {10, kItemTypePopUpItem, 125, 62, 105, 20},
    {11, kItemTypeStaticText, 255, 66, 25, 16, "Sur"},
    {12, kItemTypeEditText, 285, 62, 30, 16},
    {13, kItemTypeStaticText, 320, 66, 25, 16, "ans"},
    {14, kItemTypeEditText, 350, 62, 30, 16},
    {15, kItemTypeStaticText, 385, 66, 40, 16, "mois"},
    {16, kItemTypeStaticText, 10, 94, 110, 16, "% Professionnel"},
    {17, kItemTypeEditText, 125, 90, 60, 16},
    {18, kItemTypeStaticText, 235, 94, 80, 16, "Calcul sur :"},
    {19, kItemTypeRadioButton, 320, 92, 60, 18, "360 j."},
    {20, kItemTypeRadioButton, 385, 92, 70, 18, "365 j."},
    {27, kItemTypeUserItem, 10, 122, 445, 1},
    {21, kItemTypeCheckBox, 10, 134, 110, 16, "Sortie le"},
    {22, kItemTypeEditText, 125, 132, 90, 16},
    {23, kItemTypeStaticText, 235, 136, 115, 16, "Prix de cession"},
    {24, kItemTypeEditText, 355, 132, 100, 16},
    {25, kItemTypeCheckBox, 10, 160, 110, 16, "Couleur :"},
    {26, kItemTypeStaticText, 125, 160, 200, 16},
    {2, kItemTypeButton, 275, 192, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 375, 192, 80, 20, "OK"},
};

// A directory: four parameter rows at one pitch, labelled by the type.
inline constexpr Item kRepertoire[] = {
    {3, kItemTypeStaticText, 10, 14, 90, 16, "Nom"},
    {4, kItemTypeEditText, 105, 10, 320, 16},
    {5, kItemTypeStaticText, 10, 40, 90, 16, "Type"},
    {6, kItemTypePopUpItem, 105, 36, 220, 20},
    {7, kItemTypeStaticText, 10, 70, 90, 16, "Paramètre 1"},
    {8, kItemTypeEditText, 105, 66, 320, 16},
    {9, kItemTypeStaticText, 10, 96, 90, 16, "Paramètre 2"},
    {10, kItemTypeEditText, 105, 92, 320, 16},
    {11, kItemTypeStaticText, 10, 122, 90, 16, "Paramètre 3"},
    {12, kItemTypeEditText, 105, 118, 320, 16},
    {13, kItemTypeStaticText, 10, 148, 90, 16, "Paramètre 4"},
    {14, kItemTypeEditText, 105, 144, 320, 16},
    {2, kItemTypeButton, 245, 176, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 345, 176, 80, 20, "OK"},
};

// A VAT return: the period, the operations, the bases with the rates they imply, the overseas
// block (30 to 39), the deductions and the result.
inline constexpr Item kDeclarationTVA[] = {
    {3, kItemTypeStaticText, 10, 14, 70, 16, "Période :"},
    {4, kItemTypeStaticText, 85, 14, 70, 16},
    {5, kItemTypeEditText, 160, 10, 40, 16},
    {6, kItemTypeStaticText, 210, 14, 70, 16, "de l'année"},
    {7, kItemTypeEditText, 285, 10, 50, 16},
    {8, kItemTypeUserItem, 10, 38, 495, 1},
    {9, kItemTypeStaticText, 10, 52, 120, 16, "Ventes"},
    {10, kItemTypeEditText, 135, 48, 110, 16},
    {11, kItemTypeStaticText, 270, 52, 120, 16, "Export hors CEE"},
    {12, kItemTypeEditText, 395, 48, 110, 16},
    {13, kItemTypeStaticText, 10, 78, 120, 16, "Acquisitions CEE"},
    {14, kItemTypeEditText, 135, 74, 110, 16},
    {15, kItemTypeStaticText, 270, 78, 120, 16, "Livraison CEE"},
    {16, kItemTypeEditText, 395, 74, 110, 16},
    {17, kItemTypeStaticText, 10, 104, 120, 16, "Achat prest. CEE"},
    {18, kItemTypeEditText, 135, 100, 110, 16},
    {19, kItemTypeStaticText, 270, 104, 120, 16, "Non imposable"},
    {20, kItemTypeEditText, 395, 100, 110, 16},
    {21, kItemTypeUserItem, 10, 128, 495, 1},
    {22, kItemTypeStaticText, 10, 142, 120, 16, "Base taux normal"},
    {23, kItemTypeEditText, 135, 138, 110, 16},
    {24, kItemTypeStaticText, 255, 142, 135, 16},
    {25, kItemTypeEditText, 395, 138, 110, 16},
    {26, kItemTypeStaticText, 10, 168, 120, 16, "Base taux réduit"},
    {27, kItemTypeEditText, 135, 164, 110, 16},
    {28, kItemTypeStaticText, 255, 168, 135, 16},
    {29, kItemTypeEditText, 395, 164, 110, 16},
    {30, kItemTypeUserItem, 10, 192, 495, 1},
    {31, kItemTypeStaticText, 10, 206, 120, 16, "Taux normal DOM"},
    {32, kItemTypeEditText, 135, 202, 110, 16},
    {33, kItemTypeStaticText, 255, 206, 135, 16},
    {34, kItemTypeEditText, 395, 202, 110, 16},
    {35, kItemTypeStaticText, 10, 232, 120, 16, "Taux réduit DOM"},
    {36, kItemTypeEditText, 135, 228, 110, 16},
    {37, kItemTypeStaticText, 255, 232, 135, 16},
    {38, kItemTypeEditText, 395, 228, 110, 16},
    {39, kItemTypeUserItem, 10, 256, 495, 1},
    {40, kItemTypeStaticText, 10, 270, 120, 16, "TVA déductible"},
    {41, kItemTypeEditText, 135, 266, 110, 16},
    {42, kItemTypeStaticText, 270, 270, 120, 16, "TVA déd./immo"},
    {43, kItemTypeEditText, 395, 266, 110, 16},
    {44, kItemTypeUserItem, 10, 294, 495, 1},
    {45, kItemTypeStaticText, 10, 308, 120, 16, "Crédit de TVA"},
    {46, kItemTypeEditText, 135, 304, 110, 16},
    {47, kItemTypeStaticText, 270, 308, 120, 16, "Remboursement"},
    {48, kItemTypeEditText, 395, 304, 110, 16},
    {49, kItemTypeStaticText, 10, 338, 300, 16},
    {2, kItemTypeButton, 325, 366, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 425, 366, 80, 20, "OK"},
};

// The contact chooser: the contacts found, one row each.
inline constexpr Item kChoixContact[] = {
    {3, kItemTypeStaticText, 10, 14, 80, 16, "Rechercher"},
    {4, kItemTypeEditText, 95, 10, 300, 16},
    {5, kItemTypeButton, 405, 8, 110, 20, "Chercher"},
    {6, kItemTypeList, 10, 38, 505, 190},
    {2, kItemTypeButton, 335, 240, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 435, 240, 80, 20, "OK"},
};

// The split of an operation over VAT rates: ten rows 30 points apart (rate, excluding VAT, VAT,
// including VAT), the remainder texts (46-48), the totals (49-52) and "Ajuster".
#define QLR_TVA_ROW(r)                                                            \
    {static_cast<std::int16_t>(4 * (r) + 2), kItemTypePopUpItem, 10, 28 + 30 * ((r)-1), 175, 20}, \
    {static_cast<std::int16_t>(4 * (r) + 3), kItemTypeEditText, 195, 30 + 30 * ((r)-1), 100, 16}, \
    {static_cast<std::int16_t>(4 * (r) + 4), kItemTypeEditText, 305, 30 + 30 * ((r)-1), 100, 16}, \
    {static_cast<std::int16_t>(4 * (r) + 5), kItemTypeEditText, 415, 30 + 30 * ((r)-1), 100, 16}
// Row r takes the numbers 4r + 2 to 4r + 5: row 1 has 6 to 9, row 10 has 42 to 45. Back from a
// number n in that span, the row is (n - 2) / 4 and the column (n - 2) % 4, so 15 is row 3, column
// 1, its "Montant HT" field. An eleventh row would take 46 to 49, which are already used below.
// The fields of row 10 stand at 30 + 30 * 9 = 300, the same place as texts 46 to 48, so the two
// would overlap if shown together.
inline constexpr Item kTVAMultiple[] = {
    {3, kItemTypeStaticText, 195, 10, 100, 16, "Montant HT"},
    {4, kItemTypeStaticText, 305, 10, 100, 16, "Montant TVA"},
    {5, kItemTypeStaticText, 415, 10, 100, 16, "Montant TTC"},
    QLR_TVA_ROW(1), QLR_TVA_ROW(2), QLR_TVA_ROW(3), QLR_TVA_ROW(4), QLR_TVA_ROW(5),
    QLR_TVA_ROW(6), QLR_TVA_ROW(7), QLR_TVA_ROW(8), QLR_TVA_ROW(9), QLR_TVA_ROW(10),
    {46, kItemTypeStaticText, 195, 300, 100, 16},
    {47, kItemTypeStaticText, 305, 300, 100, 16},
    {48, kItemTypeStaticText, 415, 300, 100, 16},
    {49, kItemTypeStaticText, 130, 334, 60, 16, "Total"},
    {50, kItemTypeStaticText, 195, 334, 100, 16},
    {51, kItemTypeStaticText, 305, 334, 100, 16},
    {52, kItemTypeStaticText, 415, 334, 100, 16},
    {53, kItemTypeButton, 10, 364, 90, 20, "Ajuster"},
    {2, kItemTypeButton, 335, 364, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 435, 364, 80, 20, "OK"},
};
#undef QLR_TVA_ROW

}  // namespace qlr_business_items
