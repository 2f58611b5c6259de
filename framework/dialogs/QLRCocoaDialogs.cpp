#include "framework/dialogs/QLRCocoaDialogs.h"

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

constexpr Item kAsk[] = {
    {1, kItemTypeDefaultButton, 287, 80, 100, 20, "OK"},
    {2, kItemTypeButton, 174, 80, 100, 20, "Annuler"},
    {3, kItemTypeStaticText, 78, 13, 312, 15, "^0"},
    {4, kItemTypeEditText, 83, 41, 294, 16},
    {5, kItemTypeIcon, 23, 13, 32, 32},
};

constexpr Item kProgress[] = {
    {1, kItemTypeStaticText, 10, 10, 288, 31, "^0"},
    {2, kItemTypeProgressBar, 10, 45, 290, 14},
};

constexpr Item kEnumeration[] = {
    {1, kItemTypeDefaultButton, 135, 280, 90, 20, "OK"},
    {2, kItemTypeButton, 30, 280, 90, 20, "Annuler"},
    {3, kItemTypeList, 14, 14, 220, 257},
};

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

struct Entry {
    std::int32_t id;
    DialogDefinition definition;
};

constexpr float kH = 1.1f;
constexpr float kV = 1.2f;

// The catalogue, by id. The application's dialogs get their items with the code that runs them.
const Entry kDefinitions[] = {
    {900, {"Alerte", 3, 41, 45, 400, 113, kH, kV, true, kAlert}},
    {901, {"Demander", 5, 43, 47, 435, 157, kH, kV, true, kAsk}},
    {902, {"Confirmer", 4, 30, 110, 400, 106, kH, kV, true}},
    {903, {"Information", 2, 48, 54, 400, 90, kH, kV, true}},
    {904, {"Message", 3, 41, 45, 399, 113, kH, kV, true}},
    {905, {"Mot de passe", 5, 43, 47, 435, 157, kH, kV, true}},
    {906, {"Progression", 2, 114, 98, 309, 71, kH, kV, true, kProgress}},
    {907, {"Enumération", 3, 134, 71, 273, 397, kH, kV, true, kEnumeration}},
    {908, {"Enumération/Edition", 8, 90, 93, 385, 270, kH, kV, true, kEnumerationEdit}},
    {909, {"Picture", 2, 50, 67, 327, 124, kH, kV, true}},
    {910, {"Picture Yes Or Not", 3, 30, 110, 382, 140, kH, kV, true}},
    {960, {"Export", 15, 16, 51, 551, 392, kH, kV, true, kExport}},
    {961, {"Import", 15, 115, 89, 547, 414, kH, kV, true, kImport}},
    {962, {"Impression", 14, 60, 89, 505, 254, kH, kV, true, kPrint}},
    {1000, {"Placement et emprunt", 47, 11, 52, 474, 280, kH, kV, false}},
    {1001, {"Sélection", 40, 41, 64, 650, 465, kH, kV, true}},
    {1002, {"Catégorie", 18, 189, 135, 440, 280, kH, kV, true}},
    {1003, {"Affectation", 8, 66, 130, 421, 150, kH, kV, true}},
    {1041, {"Groupe:Factures:Print", 1, 76, 33, 470, 156, kH, kV, true}},
    {1100, {"Groupe:Compte", 12, 688, 51, 359, 185, kH, kV, false}},
    {1101, {"Devise", 14, 494, 49, 337, 188, kH, kV, false}},
    {1102, {"Poste budgétaire", 6, 106, 86, 291, 157, kH, kV, false}},
    {1103, {"Groupe:Famille", 8, 76, 119, 418, 157, kH, kV, true}},
    {1104, {"Appliquer budget", 7, 41, 85, 451, 76, kH, kV, false}},
    {1105, {"Couleur", 6, 106, 86, 302, 162, kH, kV, false}},
    {1200, {"Evénements", 6, 57, 73, 677, 360, kH, kV, false}},
    {1201, {"Opération", 64, 104, 107, 883, 405, kH, kV, true}},
    {1202, {"Sous-opération", 36, 64, 89, 476, 305, kH, kV, true}},
    {1203, {"Pointage", 12, 72, 91, 340, 186, kH, kV, true}},
    {1204, {"Opération automatique", 74, 73, 71, 567, 380, kH, kV, true}},
    {1205, {"Compte:Simulation", 32, 85, 74, 507, 265, kH, kV, true}},
    {1206, {"Opération prédéfinie", 51, 89, 106, 543, 395, kH, kV, true}},
    {1207, {"Compte:SousPrédéfinie", 41, 17, 70, 538, 342, kH, kV, true}},
    {1208, {"Contact bancaire", 8, 78, 74, 362, 135, kH, kV, true}},
    {1209, {"Titre", 69, 129, 60, 433, 700, kH, kV, true}},
    {1210, {"Chéquier", 12, 132, 79, 261, 265, kH, kV, true}},
    {1211, {"Mode de paiement", 39, 56, 63, 483, 364, kH, kV, true}},
    {1212, {"Libellé bancaire", 30, 46, 70, 436, 239, kH, kV, true}},
    {1213, {"Virement", 4, 58, 93, 415, 143, kH, kV, true}},
    {1300, {"Règlement", 18, 104, 107, 364, 294, kH, kV, true}},
    {1304, {"Appliquer à", 40, 112, 97, 532, 340, kH, kV, true}},
    {1305, {"Grouper des opérations", 9, 503, 49, 369, 160, kH, kV, true}},
    {1307, {"Remise", 17, 150, 99, 382, 300, kH, kV, true}},
    {1500, {"Général:Affectation TVA", 11, 74, 103, 357, 188, kH, kV, true}},
    {1501, {"Groupe:DéclarationTVA", 49, 129, 60, 526, 505, kH, kV, true}},
    {1502, {"Général:Tiers", 103, 206, 98, 539, 393, kH, kV, true}},
    {1503, {"Général:Affaire", 8, 189, 135, 419, 152, kH, kV, true}},
    {1504, {"Général:Facture", 88, 656, 503, 656, 562, kH, kV, true}},
    {1505, {"Article", 25, 189, 135, 466, 282, kH, kV, true}},
    {1507, {"Immobilisation", 27, 47, 97, 467, 280, kH, kV, true}},
    {1508, {"Groupe:Répertoire", 14, 74, 103, 443, 156, kH, kV, true}},
    {1509, {"Général:Choix contact", 6, 57, 73, 536, 273, kH, kV, true}},
    {1510, {"Général:TVAMultiple", 52, 57, 73, 521, 403, kH, kV, true}},
};

const DialogDefinition* BuiltIn(std::int32_t dialogID) {
    const auto* found = std::find_if(std::begin(kDefinitions), std::end(kDefinitions),
                                     [dialogID](const Entry& entry) { return entry.id == dialogID; });
    return found == std::end(kDefinitions) ? nullptr : &found->definition;
}

std::map<std::int32_t, const DialogDefinition*>& Extras() {
    static std::map<std::int32_t, const DialogDefinition*> extras;
    return extras;
}

}  // namespace

const DialogDefinition* GetDialogDefinition(std::int32_t dialogID) {
    if (const DialogDefinition* definition = BuiltIn(dialogID)) return definition;
    const auto found = Extras().find(dialogID);
    return found == Extras().end() ? nullptr : found->second;
}

bool SetExtraDialogDefinition(std::int32_t dialogID, const DialogDefinition* definition) {
    if (BuiltIn(dialogID) != nullptr) return false;
    if (definition == nullptr)
        Extras().erase(dialogID);
    else
        Extras()[dialogID] = definition;
    return true;
}
