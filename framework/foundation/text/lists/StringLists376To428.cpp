// Built-in texts of lists 376 to 428.
// Mac Roman bytes; 0xCA is the non-breaking space of French typography. An absent entry is {}.

#include "framework/foundation/text/StringListTables.h"

namespace string_lists {

namespace {

// detail window labels (carry-overs, capital gains, totals, names of source panes)
constexpr std::string_view kList376[] = {
    {},
    /* 1 */ "--/--/--",
    /* 2 */ "Report point\x8E (^1)",
    /* 3 */ "Report engag\x8E (^1)",
    /* 4 */ "Report pr\x8Evu (^1)",
    /* 5 */ "Plus-value point\x8E" "e (^1)",
    /* 6 */ "Plus-value engag\x8E" "e (^1)",
    /* 7 */ "Plus-value pr\x8Evue (^1)",
    /* 8 */ "/HT",
    /* 9 */ "/TVA",
    /* 10 */ "^1 (^2)",
    /* 11 */ "Totaux des montants des op\x8Erations et sous-op\x8Erations pr\x8Esentes dans le d\x8Etail.",
    /* 12 */ "Nombre de lignes de d\x8Etail et \x8Eventuellement informations sur la ligne s\x8Electionn\x8E" "e.",
    /* 13 */ "^1 ligne, ^2 s\x8Electionn\x8E" "e pour un total de ^3 (-^4 ; +^5)",
    /* 14 */ "^1 lignes, ^2 s\x8Electionn\x8E" "e(s) pour un total de ^3 (-^4 ; +^5)",
    /* 15 */ "personnalis\x8E",
    /* 16 */ "D\x8Etail de la ligne ^1",
    /* 17 */ " ()",
    /* 18 */ " (",
    /* 19 */ ")",
    /* 20 */ "/",
    /* 21 */ "D\x8Etail",
    /* 22 */ "Compte",
    /* 23 */ "Sommes Compte",
    /* 24 */ "Totaux Compte",
    /* 25 */ "Soldes Compte",
    /* 26 */ "Compte",
    /* 27 */ "Compte",
    /* 28 */ "Tr\x8Esorerie",
    /* 29 */ "Portefeuille",
    /* 30 */ "Liste",
    /* 31 */ {},
    /* 32 */ "Filtres",
    /* 33 */ "Compte",
    /* 34 */ "Compte",
    /* 35 */ "Relev\x8E",
    /* 36 */ "Affectations",
    /* 37 */ "Cat\x8Egories",
    /* 38 */ "Groupe",
    /* 39 */ "Sommes Groupe",
    /* 40 */ "Totaux Groupe",
    /* 41 */ "Soldes Groupe",
    /* 42 */ "Groupe",
    /* 43 */ "Groupe",
    /* 44 */ "Groupe",
    /* 45 */ "D\x8Etail global",
    /* 46 */ "Recherche globale",
    /* 47 */ "Suivi",
    /* 48 */ "Filtres globaux",
    /* 49 */ "Budget",
    /* 50 */ "TVA",
    /* 51 */ "Tiers",
    /* 52 */ "Compte courant",
    /* 53 */ "Encours clients",
    /* 54 */ "Compte client",
    /* 55 */ "Encours fournisseurs",
    /* 56 */ "Compte fournisseur",
    /* 57 */ "Affaires",
    /* 58 */ "Affectations",
    /* 59 */ "Cat\x8Egories",
    /* 60 */ "Sous-d\x8Etail",
};

// colour palette entries (chart series)
constexpr std::string_view kList377[] = {
    {},
    /* 1 */ "Uni",
    /* 2 */ "D\x8Epense",
    /* 3 */ "Recette",
    /* 4 */ "Pr\x8Evu",
    /* 5 */ "Engag\x8E",
    /* 6 */ "Point\x8E",
    /* 7 */ "Budg\x8Et\x8E",
    /* 8 */ "R\x8E" "alis\x8E",
    /* 9 */ "P\x8Eriode N",
    /* 10 */ "P\x8Eriode N-1",
    /* 11 */ "P\x8Eriode N-2",
    /* 12 */ "Couleur ^1",
};

// account password prompts and messages
constexpr std::string_view kList378[] = {
    {},
    /* 1 */ "Mot de passe pour ^1\xCA:",
    /* 2 */ "Mauvais mot de passe, deuxi\x8Fme essai\xCA:",
    /* 3 */ "Mot de passe incorrect !",
    /* 4 */ "Veuillez entrer le mot de passe actuel\xCA:",
    /* 5 */ "Veuillez entrer le nouveau mot de passe\xCA:",
    /* 6 */ "Veuillez confirmer le mot de passe\xCA:",
    /* 7 */ "Les mots de passe sont diff\x8Erents. Le nouveau mot de passe ne sera pas pris en compte.",
    /* 8 */ "Apr\x8Fs enregistrement des pr\x8E" "f\x8Erences, le compte sera prot\x8Eg\x8E par mot de passe. Il vous sera demand\x8E \x88 chaque ouverture.",
    /* 9 */ "Apr\x8Fs enregistrement des pr\x8E" "f\x8Erences, votre compte ne sera pas ou plus prot\x8Eg\x8E par mot de passe.",
};

// field names of the selection (filter) record
constexpr std::string_view kList379[] = {
    {},
    /* 1 */ "Nom",
    /* 2 */ "Mode libell\x8E",
    /* 3 */ "Op\x8Erateur libell\x8E",
    /* 4 */ "Libell\x8E",
    /* 5 */ "Mode montant",
    /* 6 */ "Type montant",
    /* 7 */ "Montant mini",
    /* 8 */ "Montant maxi",
    /* 9 */ "Mode date",
    /* 10 */ "Date mini",
    /* 11 */ "Date maxi",
    /* 12 */ "Pr\x8Evu",
    /* 13 */ "Engag\x8E",
    /* 14 */ "Point\x8E",
    /* 15 */ "Modes",
    /* 16 */ "Mode no ch\x8Fque",
    /* 17 */ "No ch\x8Fque mini",
    /* 18 */ "No ch\x8Fque maxi",
    /* 19 */ "Cat\x8Egories",
    /* 20 */ "Affectations",
    /* 21 */ "Mois",
    /* 22 */ "Mode date point\x8E",
    /* 23 */ "Date point\x8E mini",
    /* 24 */ "Date point\x8E maxi",
    /* 25 */ "Mode relev\x8E",
    /* 26 */ "Relev\x8E mini",
    /* 27 */ "Relev\x8E maxi",
    /* 28 */ "Mode de s\x8Election",
    /* 29 */ "Chercher dans sous-ops",
    /* 30 */ "Mode no pi\x8F" "ce",
    /* 31 */ "No pi\x8F" "ce mini",
    /* 32 */ "No pi\x8F" "ce maxi",
    /* 33 */ "Taux de TVA",
    /* 34 */ "Mode montant de TVA",
    /* 35 */ "Type montant de TVA",
    /* 36 */ "Montant de TVA mini",
    /* 37 */ "Montant de TVA maxi",
    /* 38 */ "Tiers",
    /* 39 */ "Affaires",
};

// field names of the colour record
constexpr std::string_view kList380[] = {
    {},
    /* 1 */ "Nom",
    /* 2 */ "Rouge",
    /* 3 */ "Vert",
    /* 4 */ "Bleu",
};

// field names of the currency record
constexpr std::string_view kList381[] = {
    {},
    /* 1 */ "Nom",
    /* 2 */ "Taux",
    /* 3 */ "Base",
    /* 4 */ "Monnaie",
    /* 5 */ "Symbol",
};

// field names of the group's account entry
constexpr std::string_view kList382[] = {
    {},
    /* 1 */ "Nom",
    /* 2 */ "Fichier",
    /* 3 */ "Ouvert",
    /* 4 */ "Compte",
    /* 5 */ "Soldes",
    /* 6 */ "Tresorerie",
    /* 7 */ "Suivis",
    /* 8 */ "Filtres",
    /* 9 */ "Portefeuille",
    /* 10 */ "Budget",
    /* 11 */ "Ech\x8E" "ancier",
    /* 12 */ "Pro",
};

// field names of the budget item record
constexpr std::string_view kList383[] = {
    {},
    /* 1 */ "Nom",
    /* 2 */ "Couleur",
    /* 3 */ "Budget ^1",
};

// field names of the category record
constexpr std::string_view kList384[] = {
    {},
    /* 1 */ "Nom",
    /* 2 */ "Type",
    /* 3 */ "Poste",
    /* 4 */ "Objectif",
    /* 5 */ "Couleur",
    /* 6 */ "Ic\x99ne",
    /* 7 */ "No de compte",
    /* 8 */ "Famille",
    /* 9 */ "Ne pas exporter",
    /* 10 */ "Ne pas exporter le tiers",
};

// field names of the allocation record
constexpr std::string_view kList385[] = {
    {},
    /* 1 */ "Nom",
    /* 2 */ "Objectif",
    /* 3 */ "Couleur",
};

// field names of the payment-mode record
constexpr std::string_view kList386[] = {
    {},
    /* 1 */ "Nom",
    /* 2 */ "Type",
    /* 3 */ "Ch\x8Equier",
    /* 4 */ "Virement",
    /* 5 */ "D\x8E" "bit",
    /* 6 */ "D\x8E" "bit/Date1",
    /* 7 */ "D\x8E" "bit/Date2",
    /* 8 */ "Cr\x8E" "dit",
    /* 9 */ "Cr\x8E" "dit/Date1",
    /* 10 */ "Cr\x8E" "dit/Date2",
    /* 11 */ "No carte",
    /* 12 */ "Date d'expiration",
    /* 13 */ "Titulaire carte",
    /* 14 */ "No d'appel carte",
    /* 15 */ "Relev\x8E s\x8Epar\x8E",
    /* 16 */ "Couleur",
};

// field name of the dictionary record
constexpr std::string_view kList387[] = {
    {},
    /* 1 */ "Nom",
};

// field name of the transfer destination record
constexpr std::string_view kList388[] = {
    {},
    /* 1 */ "Nom",
};

// field name of the filter set record
constexpr std::string_view kList389[] = {
    {},
    /* 1 */ "Nom",
};

// field name of the filter-sheet record
constexpr std::string_view kList390[] = {
    {},
    /* 1 */ "Feuille de filtres",
};

// field names of the security record
constexpr std::string_view kList391[] = {
    {},
    /* 1 */ "Nom",
    /* 2 */ "Code ISIN",
    /* 3 */ "Code SICOVAM",
    /* 4 */ "Quantit\x8E initiale",
    /* 5 */ "Solde initial",
    /* 6 */ "PAMP initial",
    /* 7 */ "Cours d'achat",
    /* 8 */ "Cours de vente",
    /* 9 */ "Date de mise \x88 jour",
    /* 10 */ "Splits",
};

// field names of the cheque-book record
constexpr std::string_view kList392[] = {
    {},
    /* 1 */ "Nom",
    /* 2 */ "Pr\x8E" "fixe",
    /* 3 */ "N\xA1 du premier",
    /* 4 */ "N\xA1 du suivant",
    /* 5 */ "Nombre de ch\x8Fques",
};

// operation field names (short set)
constexpr std::string_view kList393[] = {
    {},
    /* 1 */ "Date",
    /* 2 */ "Date point\x8E",
    /* 3 */ "Libell\x8E",
    /* 4 */ "Cat\x8Egorie",
    /* 5 */ "Affectation",
    /* 6 */ "Mois",
    /* 7 */ "Mode",
    /* 8 */ "No ch\x8Fque",
    /* 9 */ "Statut",
    /* 10 */ "Montant",
    /* 11 */ "Montant d'origine",
    /* 12 */ "Devise d'origine",
    /* 13 */ "Fictive",
    /* 14 */ "No relev\x8E",
    /* 15 */ "Titre ?",
    /* 16 */ "Titre",
    /* 17 */ "Quantit\x8E",
    /* 18 */ "Nbr de sous-op\x8Erations",
};

// field names of the automatic operation record
constexpr std::string_view kList394[] = {
    {},
    /* 1 */ "Nom",
    /* 2 */ "Prochaine date",
    /* 3 */ "Jour du mois",
    /* 4 */ "Dur\x8E" "e p\x8Eriode",
    /* 5 */ "Unit\x8E de p\x8Eriode",
    /* 6 */ "Filtres mois",
    /* 7 */ "Limit\x8E dans le temps",
    /* 8 */ "Date limite",
    /* 9 */ "Limit\x8E en nombre",
    /* 10 */ "Nombre limite",
    /* 11 */ "Cr\x8E" "er l'op\x8Eration pr\x8Evue",
    /* 12 */ "Dur\x8E" "e de pr\x8Evision",
    /* 13 */ "Unit\x8E de dur\x8E" "e de pr\x8Evision",
    /* 14 */ "Ne pas convertir en engag\x8E",
    /* 15 */ "Demande de confirmation",
    /* 16 */ "Nombre g\x8En\x8Er\x8E" "es",
    /* 17 */ "Libell\x8E",
    /* 18 */ "Type",
    /* 19 */ "Montant",
    /* 20 */ "Fictive",
    /* 21 */ "Mode",
    /* 22 */ "Virement",
    /* 23 */ "Cat\x8Egorie",
    /* 24 */ "Affectation",
    /* 25 */ "Mois",
    /* 26 */ "Sous-op\x8Erations pr\x8E" "d\x8E" "finies",
    /* 27 */ "Taux de TVA",
    /* 28 */ "Tiers",
    /* 29 */ "Affaire",
};

// field names of the predefined operation record
constexpr std::string_view kList395[] = {
    {},
    /* 1 */ "Nom",
    /* 2 */ "Libell\x8E",
    /* 3 */ "Type",
    /* 4 */ "Montant non d\x8E" "fini",
    /* 5 */ "Montant",
    /* 6 */ "Fictive",
    /* 7 */ "Date non d\x8E" "finie",
    /* 8 */ "Date",
    /* 9 */ "Statut",
    /* 10 */ "Mode",
    /* 11 */ "Virement",
    /* 12 */ "Cat\x8Egorie",
    /* 13 */ "Affectation",
    /* 14 */ "Mois",
    /* 15 */ "Sous-op\x8Erations",
    /* 16 */ "Taux de TVA",
    /* 17 */ "Tiers",
    /* 18 */ "Affaire",
};

// field names of the predefined split-line record
constexpr std::string_view kList396[] = {
    {},
    /* 1 */ "Nom",
    /* 2 */ "Libell\x8E",
    /* 3 */ "Type",
    /* 4 */ "Montant non d\x8E" "fini",
    /* 5 */ "Montant",
    /* 6 */ "Cat\x8Egorie d\x8E" "finie",
    /* 7 */ "Cat\x8Egorie",
    /* 8 */ "Affectation",
    /* 9 */ "Mois",
    /* 10 */ "Taux de TVA",
    /* 11 */ "Tiers de l'op\x8Eration",
    /* 12 */ "Tiers",
    /* 13 */ "Affaire de l'op\x8Eration",
    /* 14 */ "Affaire",
};

// field names of the simulation record
constexpr std::string_view kList397[] = {
    {},
    /* 1 */ "Nom",
    /* 2 */ "Type de simulation",
    /* 3 */ "Activ\x8E",
    /* 4 */ "Entit\x8E rattach\x8E" "e",
    /* 5 */ "Prochaine date",
    /* 6 */ "Jour du mois",
    /* 7 */ "Dur\x8E" "e p\x8Eriode",
    /* 8 */ "Unit\x8E de p\x8Eriode",
    /* 9 */ "Filtres mois",
    /* 10 */ "Limit\x8E dans le temps",
    /* 11 */ "Date limite",
    /* 12 */ "Limit\x8E en nombre",
    /* 13 */ "Nombre limite",
    /* 14 */ "Nombre g\x8En\x8Er\x8E" "es",
    /* 15 */ "Libell\x8E",
    /* 16 */ "Type",
    /* 17 */ "Montant",
};

// field names of the bank label record
constexpr std::string_view kList398[] = {
    {},
    /* 1 */ "Nom",
    /* 2 */ "Libell\x8E",
    /* 3 */ "Mode",
    /* 4 */ "Mois",
    /* 5 */ "Cat\x8Egorie",
    /* 6 */ "Affectation",
    /* 7 */ "Point\x8E",
    /* 8 */ "Taux de TVA",
    /* 9 */ "Tiers",
    /* 10 */ "Affaire",
};

// operation field names offered for sorting and choice lists
constexpr std::string_view kList399[] = {
    {},
    /* 1 */ "Date",
    /* 2 */ "Date de pointage",
    /* 3 */ "No",
    /* 4 */ "Libell\x8E",
    /* 5 */ "Cat\x8Egorie",
    /* 6 */ "Mode",
    /* 7 */ "Mois",
    /* 8 */ "Montant",
    /* 9 */ "Etat",
    /* 10 */ "Relev\x8E",
    /* 11 */ "Taux de TVA",
    /* 12 */ "Montant de TVA",
    /* 13 */ "Montant HT",
    /* 14 */ "Virement",
    /* 15 */ "Devise",
    /* 16 */ "Date de cr\x8E" "ation",
    /* 17 */ "Date de modification",
    /* 18 */ "Quantit\x8E de titres",
    /* 19 */ "Pr\x8Esence Note",
    /* 20 */ "Pr\x8Esence Pi\x8F" "ce",
    /* 21 */ "Tiers",
    /* 22 */ "Affaire",
    /* 23 */ "Affectation",
    /* 24 */ "Compte",
    /* 25 */ "Titre",
};

// keywords of bank and account fields in documents
constexpr std::string_view kList400[] = {
    {},
    /* 1 */ "BANQUE",
    /* 2 */ "BIC",
    /* 3 */ "RIB",
    /* 4 */ "ETABL",
    /* 5 */ "GUICH",
    /* 6 */ "NOCOMPTE",
    /* 7 */ "CL",
    /* 8 */ "IBAN",
    /* 9 */ "BQADRESSE",
    /* 10 */ "BQCP",
    /* 11 */ "BQVILLE",
    /* 12 */ "BQCONTACT",
    /* 13 */ "BQFONCTION",
    /* 14 */ "BQTEL",
    /* 15 */ "SOCIETE",
    /* 16 */ "PRENOM",
    /* 17 */ "NOM",
    /* 18 */ "ADRESSE1",
    /* 19 */ "ADRESSE2",
    /* 20 */ "ADRESSE3",
    /* 21 */ "ADRESSE4",
    /* 22 */ "VILLE",
    /* 23 */ "TEL",
    /* 24 */ "FAX",
    /* 25 */ "EMAIL",
    /* 26 */ "DATE",
    /* 27 */ "OP DATE",
    /* 28 */ "OP LIB",
    /* 29 */ "OP MONTANT",
    /* 30 */ "OP MOD",
    /* 31 */ "OP CHQ",
    /* 32 */ "OP CAT",
    /* 33 */ "OP AFF",
    /* 34 */ "OP MOIS",
    /* 35 */ "OP DATEP",
    /* 36 */ "OP REL",
    /* 37 */ "OP AFFA",
    /* 38 */ "OP TIERS",
    /* 39 */ "OP PIECE",
    /* 40 */ "OP TVA",
};

// keywords of the cheque remittance list
constexpr std::string_view kList401[] = {
    {},
    /* 1 */ "DATE",
    /* 2 */ "NOREMISE",
    /* 3 */ "N",
    /* 4 */ "NOCHEQUE",
    /* 5 */ "LIBELLE",
    /* 6 */ "MONTANT",
    /* 7 */ "T",
    /* 8 */ "TOTAL",
};

// help texts of the group's account list columns
constexpr std::string_view kList402[] = {
    {},
    /* 1 */ "Noms des comptes du groupe de comptes.",
    /* 2 */ "Devises affect\x8E" "es \x88 chacun des compte.",
    /* 3 */ "Date d'historique de travail : date \x88 partir de laquelle les donn\x8E" "es sont charg\x8E" "es en m\x8Emoire.",
    /* 4 */ "Solde en banque du compte, dans la devise du compte.",
    /* 5 */ "Solde r\x8E" "el du compte, dans la devise du compte.",
    /* 6 */ "Solde final du compte, dans la devise du compte.",
    /* 7 */ "Les comptes coch\x8Es sont pris en compte dans le Solde global. Pour cocher ou d\x8E" "cocher un compte, double-cliquez dans cette colonne.",
    /* 8 */ "Les comptes coch\x8Es sont pris en compte dans la Tr\x8Esorerie globale. Pour cocher ou d\x8E" "cocher un compte, double-cliquez dans cette colonne.",
    /* 9 */ {},
    /* 10 */ "Les comptes coch\x8Es sont pris en compte dans les Filtres globaux. Pour cocher ou d\x8E" "cocher un compte, double-cliquez dans cette colonne.",
    /* 11 */ "Les comptes coch\x8Es sont pris en compte dans le Portefeuille global. Pour cocher ou d\x8E" "cocher un compte, double-cliquez dans cette colonne.",
    /* 12 */ "Les comptes coch\x8Es sont pris en compte dans le Budget. Pour cocher ou d\x8E" "cocher un compte, double-cliquez dans cette colonne.",
    /* 13 */ "Les comptes coch\x8Es sont sauvegard\x8Es par la commande \xD2Sauvegarder\xD3. Pour cocher ou d\x8E" "cocher un compte, double-cliquez dans cette colonne.",
    /* 14 */ "Les comptes coch\x8Es sont pris en compte dans les modules \x88 caract\x8Fre purement professionnels (TVA, honoraires vers\x8Es). Pour cocher ou d\x8E" "cocher un compte, double-cliquez dans cette colonne.",
    /* 15 */ "Liste des comptes du groupe de comptes actif. Ce sont les r\x8E" "f\x8Erences aux comptes (alias) et non les comptes eux-m\x90mes.",
    /* 16 */ "Menu local affichant la liste des colonnes du groupe de comptes et permettant de les afficher ou non.",
    /* 17 */ "Le menu local Pr\x8E" "f\x8Erences permet d'acc\x8E" "der directement au dialogue de pr\x8E" "f\x8Erences du groupe de comptes actif.",
};

// help texts of the operation list columns and totals
constexpr std::string_view kList403[] = {
    {},
    /* 1 */ "Reports du compte = totaux des op\x8Erations du compte de l'ann\x8E" "e pr\x8E" "c\x8E" "dente.",
    /* 2 */ "Sommes des montants des op\x8Erations du compte.",
    /* 3 */ "Plus-values latentes des op\x8Erations sur titre.",
    /* 4 */ "Total des Reports, des Sommes et des Plus-values.",
    /* 5 */ "Soldes du compte calcul\x8Es \x88 partir des Totaux.",
    /* 6 */ "Les op\x8Erations avec sous-op\x8Erations ont un triangle qui permet, en cliquant dessus, d'afficher ou de masquer les sous-op\x8Erations.",
    /* 7 */ "Date d'engagement des op\x8Erations.\nPour trier la liste selon ce crit\x8Fre, maintenez le bouton de la souris appuy\x8E" "e, sans bouger.",
    /* 8 */ "Date de pointage des op\x8Erations.\nPour trier la liste selon ce crit\x8Fre, maintenez le bouton de la souris appuy\x8E" "e, sans bouger.",
    /* 9 */ "Note\nIndique, par une ic\x99ne, si une note est associ\x8E" "e \x88 l'op\x8Eration. Pour ouvrir la note, double-cliquez sur l'ic\x99ne.",
    /* 10 */ "Pi\x8F" "ce jointe\nIndique, par une ic\x99ne, si une pi\x8F" "ce jointe est associ\x8E" "e \x88 l'op\x8Eration. Pour ouvrir la pi\x8F" "ce jointe, double-cliquez sur l'ic\x99ne.",
    /* 11 */ "N\xA1 de pi\x8F" "ce (ex: n\xA1 de ch\x8Fque).\nPour trier la liste selon ce crit\x8Fre, maintenez le bouton de la souris appuy\x8E" "e, sans bouger.",
    /* 12 */ "Libell\x8E des op\x8Erations.\nPour trier la liste selon ce crit\x8Fre, maintenez le bouton de la souris appuy\x8E" "e, sans bouger.",
    /* 13 */ "Cat\x8Egorie (ex: alimentaire, loyer).\nPour trier la liste selon ce crit\x8Fre, maintenez le bouton de la souris appuy\x8E" "e, sans bouger.",
    /* 14 */ "Mode (ex: ch\x8Fque, CB).\nPour trier la liste selon ce crit\x8Fre, maintenez le bouton de la souris appuy\x8E" "e, sans bouger.",
    /* 15 */ "Mois de l'op\x8Eration (ex: Janvier, F\x8Evrier...).\nPour trier la liste selon ce crit\x8Fre, maintenez le bouton de la souris appuy\x8E" "e, sans bouger.",
    /* 16 */ "Taux de TVA de l'op\x8Eration.\nPour trier la liste selon ce crit\x8Fre, maintenez le bouton de la souris appuy\x8E" "e, sans bouger.",
    /* 17 */ "Montant de la TVA.\nPour trier la liste selon ce crit\x8Fre, maintenez le bouton de la souris appuy\x8E" "e, sans bouger.",
    /* 18 */ "Montant HT.\nPour trier la liste selon ce crit\x8Fre, maintenez le bouton de la souris appuy\x8E" "e, sans bouger.",
    /* 19 */ "N\xA1 de relev\x8E des op\x8Erations point\x8E" "es.\nPour trier la liste selon ce crit\x8Fre, maintenez le bouton de la souris appuy\x8E" "e, sans bouger.",
    /* 20 */ "Compte de destination\nAffiche le nom du compte de destination dans le cas des op\x8Erations de virement.",
    /* 21 */ "Date de cr\x8E" "ation\nAffiche la date de cr\x8E" "ation de l'op\x8Eration ou de la sous-op\x8Eration.",
    /* 22 */ "Date de modification\nAffiche la date de modification de l'op\x8Eration ou de la sous-op\x8Eration.",
    /* 23 */ "Quantit\x8E\nAffiche la quantit\x8E de titres achet\x8Es ou vendus dans le cas des op\x8Erations sur titre.",
    /* 24 */ "Montant en devise\nAffiche le montant de l'op\x8Eration dans la devise d'affichage de la Liste.",
    /* 25 */ "Montant sign\x8E des op\x8Erations.\nPour trier la liste selon ce crit\x8Fre, maintenez le bouton de la souris appuy\x8E" "e, sans bouger.",
    /* 26 */ "Montant des op\x8Erations au d\x8E" "bit.\nPour trier la liste selon ce crit\x8Fre, maintenez le bouton de la souris appuy\x8E" "e, sans bouger.",
    /* 27 */ "Montant des op\x8Erations au cr\x8E" "dit.\nPour trier la liste selon ce crit\x8Fre, maintenez le bouton de la souris appuy\x8E" "e, sans bouger.",
    /* 28 */ "Statut des op\x8Eration (pr\x8Evu = ?, engag\x8E = \xA5 et point\x8E = \xC3).\nPour trier la liste selon ce crit\x8Fre, maintenez le bouton de la souris appuy\x8E" "e, sans bouger.",
    /* 29 */ "Tiers (client, fournisseur, associ\x8E).\nPour trier la liste selon ce crit\x8Fre, maintenez le bouton de la souris appuy\x8E" "e, sans bouger.",
    /* 30 */ "Affaire (affectation personnelle).\nPour trier la liste selon ce crit\x8Fre, maintenez le bouton de la souris appuy\x8E" "e, sans bouger.",
    /* 31 */ "Liste des op\x8Erations du compte.\nDouble-cliquez sur une ligne pour la modifier. Tapez Commande-Entr\x8E" "e pour ajouter une op\x8Eration et Commande-Option-Entr\x8E" "e pour ajouter une sous-op\x8Eration \x88 l'op\x8Eration s\x8Electionn\x8E" "e.",
    /* 32 */ "Total des montants des op\x8Erations pr\x8Esentes dans la liste uniquement.",
    /* 33 */ "Menu local permettant d'appeler directement un panneau de pr\x8E" "f\x8Erences.",
    /* 34 */ "Menu local permettant de choisir le mode d'affectation des couleurs aux op\x8Erations.",
    /* 35 */ "Menu local permettant de modifier la s\x8Election des op\x8Erations pr\x8Esentes dans la liste.",
    /* 36 */ "Menu local permettant de choisir le mode de calcul du total affich\x8E \x88 droite.",
    /* 37 */ "Total des montants ajout\x8Es au compte depuis la derni\x8Fre remise \x88 z\x8Ero.",
    /* 38 */ "Total des montants point\x8Es depuis la derni\x8Fre remise \x88 z\x8Ero.",
    /* 39 */ "Total des montants s\x8Electionn\x8E" "es \x88 l'aide de la souris.",
    /* 40 */ "Nombre de lignes s\x8Electionn\x8E" "es \x88 la souris et nombre d'op\x8Erations affich\x8E" "es et nombre d'op\x8Erations dans le compte.",
    /* 41 */ "Liste des colonnes que vous pouvez rendre visibles ou non. Vous pouvez aussi m\x8Emoriser vos diff\x8Erentes pr\x8Esentations, soit dans le compte, soit dans le groupe de comptes actif.",
};

// help texts of the reconciliation lists
constexpr std::string_view kList404[] = {
    {},
    /* 1 */ "Liste des op\x8Erations du compte \x88 pointer.",
    /* 2 */ "Liste des \x8E" "critures bancaires \x88 pointer issues du relev\x8E t\x8El\x8E" "charg\x8E sur Internet.",
    /* 3 */ "Date de pointage de l'\x8E" "criture bancaire.",
    /* 4 */ "Num\x8Ero de pi\x8F" "ce de l'\x8E" "criture. Cette information peut \x90tre issue du libell\x8E.",
    /* 5 */ "Libell\x8E de l'\x8E" "criture bancaire.",
    /* 6 */ "Montant de l'\x8E" "criture bancaire.",
    /* 7 */ "Montant de l'\x8E" "criture bancaire si d\x8E" "bitrice.",
    /* 8 */ "Montant de l'\x8E" "criture bancaire si cr\x8E" "ditrice.",
    /* 9 */ "Colonne vide.",
};

// help text of the detail list
constexpr std::string_view kList405[] = {
    {},
    /* 1 */ "Liste des op\x8Erations et sous op\x8Erations constituant le d\x8Etail.",
};

// undo and redo texts of list and note edits
constexpr std::string_view kList406[] = {
    {},
    /* 1 */ "\x83" "diter...",
    /* 2 */ "Refaire Effacer",
    /* 3 */ "Annuler Effacer",
    /* 4 */ "Refaire Coller",
    /* 5 */ "Annuler Coller",
    /* 6 */ "Refaire Importer",
    /* 7 */ "Annuler Importer",
    /* 8 */ "Refaire Dupliquer",
    /* 9 */ "Annuler Dupliquer",
    /* 10 */ "Refaire D\x8Eposer",
    /* 11 */ "Annuler D\x8Eposer",
    /* 12 */ "Refaire D\x8Eplacer",
    /* 13 */ "Annuler D\x8Eplacer",
};

// titles of file dialogs for groups and accounts, and window names
constexpr std::string_view kList407[] = {
    {},
    /* 1 */ "Dossier du nouveau groupe de comptes",
    /* 2 */ "Ouvrir un groupe de comptes",
    /* 3 */ "Nouveau compte",
    /* 4 */ "Ouvrir un compte",
    /* 5 */ "Nouveau compte de notes de frais",
    /* 6 */ "Ouvrir un compte de notes de frais",
    /* 7 */ "D\x8Etail global",
    /* 8 */ "Recherche d'op\x8Erations",
    /* 9 */ "Changer de devise de r\x8E" "f\x8Erence...",
};

// undo and redo texts of operation edits
constexpr std::string_view kList408[] = {
    {},
    /* 1 */ "Refaire Nouvelles op\x8Erations",
    /* 2 */ "Annuler Nouvelles op\x8Erations",
    /* 3 */ "Refaire Nouvelles sous-op\x8Erations",
    /* 4 */ "Annuler Nouvelles sous-op\x8Erations",
    /* 5 */ "Refaire \x8E" "diter l'op\x8Eration",
    /* 6 */ "Annuler \x8E" "diter l'op\x8Eration",
    /* 7 */ "Refaire \x8E" "diter la sous-op\x8Eration",
    /* 8 */ "Annuler \x8E" "diter la sous-op\x8Eration",
    /* 9 */ "Reporter les dates de pointage des op\x8Erations pr\x8Evues apr\x8Fs ce jour et celles des op\x8Erations engag\x8E" "es apr\x8Fs la date du dernier relev\x8E ?",
    /* 10 */ "Refaire Ajuster les dates de pointage",
    /* 11 */ "Annuler Ajuster les dates de pointage",
    /* 12 */ "D\x8Etail",
    /* 13 */ "Convertir en devise...",
    /* 14 */ "Reporter les dates des op\x8Erations pr\x8Evues apr\x8Fs ce jour ?",
    /* 15 */ "Refaire Ajuster les dates pr\x8Evues",
    /* 16 */ "Annuler Ajuster les dates pr\x8Evues",
    /* 17 */ "Voir dans la Liste",
};

// undo and redo texts of account actions
constexpr std::string_view kList409[] = {
    {},
    /* 1 */ "Appliquer \x88...",
    /* 2 */ "Refaire Appliquer \x88",
    /* 3 */ "Annuler Appliquer \x88",
    /* 4 */ "Refaire Virement",
    /* 5 */ "Annuler Virement",
    /* 6 */ "Refaire Remiser",
    /* 7 */ "Annuler Remiser",
    /* 8 */ "Refaire Masquer la s\x8Election",
    /* 9 */ "Annuler Masquer la s\x8Election",
    /* 10 */ "Refaire Masquer le reste",
    /* 11 */ "Annuler Masquer le reste",
    /* 12 */ "D\x8Eployer \x88 nouveau",
    /* 13 */ "Annuler D\x8Eployer",
    /* 14 */ "Refaire Tout d\x8Eployer",
    /* 15 */ "Annuler Tout d\x8Eployer",
    /* 16 */ "Refaire Contracter",
    /* 17 */ "Annuler Contracter",
    /* 18 */ "Refaire Tout contracter",
    /* 19 */ "Annuler Tout contracter",
    /* 20 */ "Refaire Grouper",
    /* 21 */ "Annuler Grouper",
    /* 22 */ "Refaire Tout grouper",
    /* 23 */ "Annuler Tout grouper",
    /* 24 */ "Refaire D\x8Egrouper",
    /* 25 */ "Annuler D\x8Egrouper",
    /* 26 */ "Refaire Tout d\x8Egrouper",
    /* 27 */ "Annuler Tout d\x8Egrouper",
    /* 28 */ "Pointer...",
    /* 29 */ "Refaire Pointer",
    /* 30 */ "Annuler Pointer",
    /* 31 */ "R\x8Egler...",
    /* 32 */ "Refaire R\x8Egler",
    /* 33 */ "Annuler R\x8Egler",
    /* 34 */ "Refaire Pr\x8E" "d\x8E" "finir",
    /* 35 */ "Annuler Pr\x8E" "d\x8E" "finir",
    /* 36 */ "Refaire Automatiser",
    /* 37 */ "Annuler Automatiser",
    /* 38 */ "Refaire Grouper en sous-op\x8Erations",
    /* 39 */ "Annuler Grouper en sous-op\x8Erations",
    /* 40 */ "Refaire Additionner les sous-op\x8Erations",
    /* 41 */ "Annuler Additionner les sous-op\x8Erations",
    /* 42 */ "Refaire Ch\x8Fque annul\x8E",
    /* 43 */ "Annuler Ch\x8Fque annul\x8E",
    /* 44 */ "Refaire Rechercher les montants d'origine",
    /* 45 */ "Annuler Rechercher les montants d'origine",
    /* 46 */ "Refaire S\x8Eparer en acompte et solde",
    /* 47 */ "Annuler S\x8Eparer en acompte et solde",
    /* 48 */ "Refaire Paiement \x8E" "chelonn\x8E",
    /* 49 */ "Annuler Paiement \x8E" "chelonn\x8E",
};

// undo and redo texts of record list editors
constexpr std::string_view kList410[] = {
    {},
    /* 1 */ "Refaire Ajouter",
    /* 2 */ "Annuler Ajouter",
    /* 3 */ "Refaire Effacer",
    /* 4 */ "Annuler Effacer",
    /* 5 */ "Refaire Pointer",
    /* 6 */ "Annuler Pointer",
    /* 7 */ "Refaire Dater",
    /* 8 */ "Annuler Dater",
};

// undo and redo texts of renaming
constexpr std::string_view kList411[] = {
    {},
    /* 1 */ "Refaire Renommer",
    /* 2 */ "Annuler Renommer",
};

// undo and redo texts of applying a formula and copying
constexpr std::string_view kList412[] = {
    {},
    /* 1 */ "Refaire Appliquer une formule",
    /* 2 */ "Annuler Appliquer une formule",
    /* 3 */ "Refaire Copier",
    /* 4 */ "Annuler Copier",
};

// Palm synchronisation messages
constexpr std::string_view kList413[] = {
    {},
    /* 1 */ "Synchronisation Palm : l'utilisateur ^1 n'existe pas !",
    /* 2 */ "Synchronisation Palm : impossible de trouver la cat\x8Egorie n\xA1^1 !",
    /* 3 */ "Synchronisation Palm : la cat\x8Egorie n\xA1^1 a \x8Et\x8E supprim\x8E" "e !",
};

// Palm expense type names
constexpr std::string_view kList414[] = {
    {},
    /* 1 */ "Billet d'avion",
    /* 2 */ "Petit d\x8Ejeuner",
    /* 3 */ "Bus",
    /* 4 */ "Repas d'affaires",
    /* 5 */ "Location voiture",
    /* 6 */ "D\x94ner",
    /* 7 */ "Divertissement",
    /* 8 */ "Fax",
    /* 9 */ "Essence",
    /* 10 */ "Cadeaux",
    /* 11 */ "H\x99tel",
    /* 12 */ "Faux-frais",
    /* 13 */ "Blanchisserie",
    /* 14 */ "Limousine",
    /* 15 */ "H\x8E" "bergement",
    /* 16 */ "D\x8Ejeuner",
    /* 17 */ "Kilom\x8Etrage",
    /* 18 */ "Autres",
    /* 19 */ "Parking",
    /* 20 */ "Affranchissement",
    /* 21 */ "En-cas",
    /* 22 */ "Metro",
    /* 23 */ "Fournitures",
    /* 24 */ "Taxi",
    /* 25 */ "T\x8El\x8Ephone",
    /* 26 */ "Pourboires",
    /* 27 */ "P\x8E" "age",
    /* 28 */ "Train",
};

// Palm payment type names
constexpr std::string_view kList415[] = {
    {},
    /* 1 */ "American Express",
    /* 2 */ "Esp\x8F" "ces",
    /* 3 */ "Ch\x8Fque",
    /* 4 */ "Carte de cr\x8E" "dit",
    /* 5 */ "Mastercard",
    /* 6 */ "Pr\x8Epay\x8E",
    /* 7 */ "Visa",
    /* 8 */ "Autre",
};

// country names for the Palm currency mapping
constexpr std::string_view kList416[] = {
    {},
    /* 1 */ "Australie",
    /* 2 */ "Autriche",
    /* 3 */ "Belgique",
    /* 4 */ "Br\x8Esil",
    /* 5 */ "Canada",
    /* 6 */ "Danemark",
    /* 7 */ "Finlande",
    /* 8 */ "France",
    /* 9 */ "Allemagne",
    /* 10 */ "HongKong",
    /* 11 */ "Islande",
    /* 12 */ "Irlande",
    /* 13 */ "Italie",
    /* 14 */ "Japon",
    /* 15 */ "Luxembourg",
    /* 16 */ "Mexique",
    /* 17 */ "Hollande",
    /* 18 */ "Nouvelle-Z\x8Elande",
    /* 19 */ "Norv\x8Fge",
    /* 20 */ "Espagne",
    /* 21 */ "Su\x8F" "de",
    /* 22 */ "Suisse",
    /* 23 */ "Royaume-Uni",
    /* 24 */ "Etats-Unis",
};

// currency symbols of the countries of list 416
constexpr std::string_view kList417[] = {
    {},
    /* 1 */ "AU$",
    /* 2 */ "S",
    /* 3 */ "BF",
    /* 4 */ "R$",
    /* 5 */ "$CN",
    /* 6 */ "DKK",
    /* 7 */ "Mk",
    /* 8 */ "F",
    /* 9 */ "DM",
    /* 10 */ "HK$",
    /* 11 */ "ISK",
    /* 12 */ "IR\xA3",
    /* 13 */ "L.",
    /* 14 */ "Y",
    /* 15 */ "Flux",
    /* 16 */ "MXP",
    /* 17 */ "NOK",
    /* 18 */ "$NZ",
    /* 19 */ "NLG",
    /* 20 */ "Pts",
    /* 21 */ "SEK",
    /* 22 */ "CHF",
    /* 23 */ "\xA3",
    /* 24 */ "$US",
};

// Palm conduit installation and synchronisation assistant texts
constexpr std::string_view kList418[] = {
    {},
    /* 1 */ "Users",
    /* 2 */ "Conduits",
    /* 3 */ "y",
    /* 4 */ "n",
    /* 5 */ "damp",
    /* 6 */ "EUR",
    /* 7 */ "E",
    /* 8 */ "\xDB",
    /* 9 */ "$",
    /* 10 */ "Synchronisation Palm...",
    /* 11 */ "Installation de Palm Desktop",
    /* 12 */ "Pour pouvoir r\x8E" "cup\x8Erer les op\x8Erations saisies sur votre assistant personnel compatible Palm, vous devez installer l'application Palm Desktop.",
    /* 13 */ "Cette application est fournie avec le kit de synchronisation des donn\x8E" "es entre votre assistant personnel (PDA) et votre ordinateur.",
    /* 14 */ "Conduit de synchronisation Palm",
    /* 15 */ "Pour pouvoir r\x8E" "cup\x8Erer les donn\x8E" "es saisies dans l'application D\x8Epenses de votre assistant Palm, vous devez installer le conduit QLR.",
    /* 16 */ "Pour cela, cliquez sur le bouton ci-dessous, puis, une fois le conduit install\x8E, cliquez sur Suite.",
    /* 17 */ "Installer le conduit",
    /* 18 */ "Impossible de trouver le conduit \x88 installer. Veuillez installer \x88 nouveau l'application Quillora.",
    /* 19 */ "Impossible d'installer le conduit !",
    /* 20 */ "Assistant de synchronisation Palm",
    /* 21 */ "La synchronisation permet de r\x8E" "cup\x8Erer les op\x8Erations saisies dans l'application D\x8Epenses de votre Palm.",
    /* 22 */ "Activer la synchronisation entre le compte et votre Palm",
    /* 23 */ "Veuillez indiquer votre nom d'utilisateur :",
    /* 24 */ "Cliquez sur Suite pour continuer...",
    /* 25 */ "Premi\x8Fre synchronisation Palm",
    /* 26 */ "Vous devez maintenant proc\x8E" "der \x88 une premi\x8Fre synchronisation entre l'application D\x8Epenses et Quillora...",
    /* 27 */ "V\x8Erifiez que votre Palm est bien connect\x8E et que la liaison entre celui-ci et votre ordinateur est correctement param\x8Etr\x8E" "e.",
    /* 28 */ "Synchroniser",
    /* 29 */ "Cliquez sur le bouton Synchroniser ci-dessus, puis sur le bouton de synchronisation du Palm. Une fois la synchronisation termin\x8E" "e, cliquez sur Suite...",
    /* 30 */ "Choix de la cat\x8Egorie Palm...",
    /* 31 */ "Chacun de vos comptes doit \x90tre associ\x8E \x88 une cat\x8Egorie (au sens Palm et non QLR) de l'application D\x8Epenses du Palm.",
    /* 32 */ "Veuillez choisir la cat\x8Egorie Palm pour ce compte :",
    /* 33 */ "Ajouter",
    /* 34 */ "Renommer",
    /* 35 */ "Supprimer",
    /* 36 */ "Cliquez sur Suite pour continuer...",
    /* 37 */ "Attention, le Palm et Quillora n'ont pas \x8Et\x8E correctement synchronis\x8Es !",
    /* 38 */ "D\x8Esol\x8E, vous avez atteint le nombre maximum de cat\x8Egories !",
    /* 39 */ "Nouvelle cat\x8Egorie (15 caract\x8Fres maxi) :",
    /* 40 */ "D\x8Esol\x8E, une cat\x8Egorie avec le m\x90me nom existe d\x8Ej\x88 !",
    /* 41 */ "Nouveau nom (15 caract\x8Fres maxi) :",
    /* 42 */ "Confirmez-vous la suppression de cette cat\x8Egorie et des op\x8Erations associ\x8E" "es ?",
    /* 43 */ "Vous devez \x8Egalement supprimer cette cat\x8Egorie directement sur votre Palm.",
    /* 44 */ "Options de synchronisation...",
    /* 45 */ "Par d\x8E" "faut, une op\x8Eration Palm est une d\x8Epense. Pour les recettes, il suffit de saisir un \xD2+\xD3 en d\x8E" "but de rubrique Fournisseur ou Ville (d\x8Etail).",
    /* 46 */ "Les op\x8Erations saisies seront import\x8E" "es dans votre compte au moment de la synchronisation, puis automatiquement supprim\x8E" "es \x88 la suivante.",
    /* 47 */ "Indiquez les soldes \x88 exporter vers votre Palm (ils appara\x94tront sous forme d'op\x8Erations \xD2" "Autres\xD3, le montant suivi de la lettre B, R ou F) :",
    /* 48 */ "Solde en banque (B)",
    /* 49 */ "Solde r\x8E" "el (R)",
    /* 50 */ "Solde final (F)",
    /* 51 */ "Cliquez sur Suite pour continuer...",
    /* 52 */ "R\x8E" "cup\x8Eration des op\x8Erations saisies sur Palm",
    /* 53 */ "Si vous avez d\x8Ej\x88 saisi des op\x8Erations sur votre Palm, vous pouvez les importer maintenant, sinon cliquez sur Suite pour terminer...",
    /* 54 */ "\xCB chaque ouverture du compte, Quillora importera les nouvelles d\x8Epenses saisies sur le Palm par le biais des \x8Ev\x8Enements.",
    /* 55 */ "Vous pouvez provoquer le traitement des \x8Ev\x8Enements en cliquant sur le bouton ci-dessous :",
    /* 56 */ "Traiter les \x8Ev\x8Enements",
};

// default accounting codes and labels, and the web address prefix
constexpr std::string_view kList420[] = {
    {},
    /* 1 */ "5120000",
    /* 2 */ "Banque",
    /* 3 */ "AN",
    /* 4 */ "AC",
    /* 5 */ "VE",
    /* 6 */ "BQ",
    /* 7 */ "OD",
    /* 8 */ "4110000",
    /* 9 */ "Clients",
    /* 10 */ "4010000",
    /* 11 */ "Fournisseurs",
    /* 12 */ "5120000",
    /* 13 */ "Banque",
    /* 14 */ "6000000",
    /* 15 */ "Charges \x88 affecter",
    /* 16 */ "7000000",
    /* 17 */ "Produits \x88 affecter",
    /* 18 */ "4456600",
    /* 19 */ "TVA d\x8E" "ductible",
    /* 20 */ "4457100",
    /* 21 */ "TVA r\x8E" "cup\x8Er\x8E" "e",
    /* 22 */ "http://",
};

// names of the graphic environment folder
constexpr std::string_view kList421[] = {
    {},
    /* 1 */ "Environnement graphique",
    /* 2 */ "Th\x8Fme graphique",
};

// names of the default lists and their folders
constexpr std::string_view kList422[] = {
    {},
    /* 1 */ "Groupe de comptes",
    /* 2 */ "Cat\x8Egories par d\x8E" "faut",
    /* 3 */ "Cat\x8Egories personnelles",
    /* 4 */ "Affectations par d\x8E" "faut",
    /* 5 */ "Modes par d\x8E" "faut",
    /* 6 */ "Modes standard",
    /* 7 */ "Modes ch\x8Fque",
    /* 8 */ "Modes \x8Epargne",
    /* 9 */ "Modes titres",
    /* 10 */ "Modes caisse",
    /* 11 */ "Op. pr\x8E" "d\x8E" "f. par d\x8E" "faut",
    /* 12 */ "Op. pr\x8E" "d\x8E" "f. personnelles",
    /* 13 */ "Op. auto par d\x8E" "faut",
    /* 14 */ "Articles par d\x8E" "faut",
    /* 15 */ "Taux de TVA par d\x8E" "faut",
    /* 16 */ "Tiers par d\x8E" "faut",
    /* 17 */ "Familles par d\x8E" "faut",
};

// new group assistant
constexpr std::string_view kList423[] = {
    {},
    /* 1 */ "Nouveau groupe de comptes",
    /* 2 */ "Compte Ch\x8Fque",
    /* 3 */ "Indiquez ci-dessous les informations concernant le compte Ch\x8Fque...",
    /* 4 */ "Compte \x8Epargne",
    /* 5 */ "Indiquez ci-dessous les informations concernant le compte \x8Epargne...",
    /* 6 */ "Caisse",
    /* 7 */ "Indiquez ci-dessous les informations concernant la Caisse...",
    /* 8 */ "Compte Titres",
    /* 9 */ "Indiquez ci-dessous les informations concernant le compte Titres...",
    /* 10 */ "Assistant de cr\x8E" "ation du groupe de comptes",
    /* 11 */ "Cet assistant va vous permettre de cr\x8E" "er rapidement votre groupe de comptes.",
    /* 12 */ "Un groupe de comptes contient la liste de vos comptes.",
    /* 13 */ "Si vous souhaitez g\x8Erer vos comptes professionnels et personnels, cr\x8E" "ez 2 groupes.",
    /* 14 */ "Nature du groupe de comptes \x88 cr\x8E" "er :",
    /* 15 */ "Professionnel",
    /* 16 */ "Personnel",
    /* 17 */ "",
    /* 18 */ "Cliquez sur Suite pour continuer...",
    /* 19 */ "Nom du compte",
    /* 20 */ "Solde du compte au dernier relev\x8E",
    /* 21 */ "Liquidit\x8Es au dernier relev\x8E",
    /* 22 */ "Cr\x8E" "ation du groupe de comptes",
    /* 23 */ "Quillora va maintenant proc\x8E" "der \x88 la cr\x8E" "ation du groupe de comptes.",
    /* 24 */ "Cliquez sur Suite et indiquez \x88 quel endroit, sur votre disque dur, cr\x8E" "er le dossier avec vos comptes et votre groupe de comptes.",
    /* 25 */ "Remarque : Il est conseill\x8E de les placer dans le dossier Documents et non \x88 c\x99t\x8E de l'application.",
    /* 26 */ "D'autre part, vous pourrez continuer \x88 param\x8Etrer le groupe de comptes et les comptes \x88 l'aide des assistants.",
    /* 27 */ "Nom du dossier :",
    /* 28 */ "Comptes Artiste-Auteur",
    /* 29 */ "Nom du groupe de comptes :",
    /* 30 */ "Groupe de comptes",
    /* 31 */ "Assistant du Groupe de comptes",
    /* 32 */ "Bienvenue dans l'assistant du groupe de comptes",
    /* 33 */ "Cet assistant va vous permettre de param\x8Etrer facilement et rapidement votre groupe de comptes. Pour continuer, cliquez sur Suite...",
    /* 34 */ "Pr\x8E" "f\x8Erences...",
    /* 35 */ "Pr\x8E" "f\x8Erences du groupe...",
    /* 36 */ "Cliquez sur le bouton ci-dessous pour d\x8E" "finir les pr\x8E" "f\x8Erences du groupe : onglets Activit\x8E, Identit\x8E, Factures, Sauvegarde automatique, etc...",
    /* 37 */ "\x83tape ^1 sur ^2 : Devises",
    /* 38 */ "S\x8Electionnez la liste des devises que vous souhaitez ajouter et cliquez sur le bouton \xD2" "Ajouter les devises\xD3.",
    /* 39 */ "Ajouter les devises",
    /* 40 */ "Note : maintenez les touches Majuscule ou Pomme enfonc\x8E" "es pour s\x8Electionner plusieurs devises.",
    /* 41 */ "Note : maintenez les touches Majusule ou Ctrl enfonc\x8E" "es pour s\x8Electionner plusieurs devises.",
    /* 42 */ "Les devises s\x8Electionn\x8E" "es ont \x8Et\x8E ajout\x8E" "es.",
    /* 43 */ "\x83tape ^1 sur ^2 : Cat\x8Egories",
    /* 44 */ "Les cat\x8Egories (Charges, Produits...) vous permettront d'analyser votre activit\x8E. S\x8Electionnez un jeu et cliquez sur \xD2" "Ajouter les cat\x8Egories\xD3.",
    /* 45 */ "Ajouter les cat\x8Egories",
    /* 46 */ "Les cat\x8Egories s\x8Electionn\x8E" "es ont \x8Et\x8E ajout\x8E" "es.",
    /* 47 */ "\x83tape ^1 sur ^2 : Affectations",
    /* 48 */ "Les affectations (Commerciaux, Services...) vous permettront d'analyser votre activit\x8E. S\x8Electionnez un jeu et cliquez sur \xD2" "Ajouter les cat\x8Egories\xD3.",
    /* 49 */ "Ajouter les affectations.",
    /* 50 */ "Les affectations s\x8Electionn\x8E" "es ont \x8Et\x8E ajout\x8E" "es.",
    /* 51 */ "C'est fini !",
    /* 52 */ "Votre groupe est maintenant param\x8Etr\x8E. Vous pouvez cr\x8E" "er vos comptes \x88 l'aide de la commande \xD2Nouveau compte...\xD3 du menu \xD2" "Fichier\xD3.",
    /* 53 */ "Cliquez sur Quitter pour quitter l'assistant de param\x8Etrage.",
    /* 54 */ "",
};

// account import assistant
constexpr std::string_view kList424[] = {
    {},
    /* 1 */ "Assistant d'importation de comptes",
    /* 2 */ "Bienvenue dans l'assistant d'importation de comptes",
    /* 3 */ "Cet assistant va vous permettre d'importer rapidement des comptes de Money\xAA, iBank\xAA, au format QIF, ou de QLR PC.",
    /* 4 */ "Choisissez le type de fichier \x88 importer :",
    /* 5 */ "Import de fichiers QIF (Money\xAA, iBank\xAA, etc)",
    /* 6 */ "Import d'un fichier XMD (transfert QLR PC -> Mac)",
    /* 7 */ "Cliquez sur Suite pour continuer\xC9",
    /* 8 */ "Importation de fichiers QIF (Money\xAA, iBank\xAA, etc)",
    /* 9 */ "Placez les fichiers QIF \x88 importer dans un dossier. Cliquez sur Suite et choisissez le premier fichier \x88 importer.",
    /* 10 */ "D\x8Esol\x8E, le nom du fichier doit se terminer par .qif.",
    /* 11 */ "Importation d'un fichier XMD de QLR PC",
    /* 12 */ "Le fichier doit avoir \x8Et\x8E g\x8En\x8Er\x8E avec QLR PC en exportant le groupe de comptes (touche MAJ enfonc\x8E" "e + menu Fichier / Exporter). Cliquez sur Suite et indiquez le fichier XMD.",
    /* 13 */ "D\x8Esol\x8E, le nom du fichier doit se terminer par .xmd.",
};

// group identity fields, currency update assistant and other group texts
constexpr std::string_view kList425[] = {
    {},
    /* 1 */ "Soci\x8Et\x8E",
    /* 2 */ "Pr\x8Enom",
    /* 3 */ "Nom",
    /* 4 */ "Addresse 1",
    /* 5 */ "Adresse 2",
    /* 6 */ "Code postal",
    /* 7 */ "Ville",
    /* 8 */ "Pays",
    /* 9 */ "T\x8El\x8Ephone",
    /* 10 */ "Fax",
    /* 11 */ " [",
    /* 12 */ " [",
    /* 13 */ "Compte",
    /* 14 */ "Devise",
    /* 15 */ "Historique (date)",
    /* 16 */ "En banque (solde)",
    /* 17 */ "R\x8E" "el (solde)",
    /* 18 */ "Final (solde)",
    /* 19 */ "Soldes (globaux)",
    /* 20 */ "Tr\x8Esor (Tr\x8Esorerie globale)",
    /* 21 */ "Sauv (Sauvegarder)",
    /* 22 */ "Compte",
    /* 23 */ "Devise",
    /* 24 */ "Date d'historique [Historique]",
    /* 25 */ "Solde en banque [En banque]",
    /* 26 */ "Solde r\x8E" "el [R\x8E" "el]",
    /* 27 */ "Solde final [Final]",
    /* 28 */ "Encours cartes [Encours]",
    /* 29 */ "Soldes globaux [Soldes]",
    /* 30 */ "Tr\x8Esorerie globale [Tr\x8Esor]",
    /* 31 */ "Suivis globaux [Suivis]",
    /* 32 */ "Filtres globaux [Filtres]",
    /* 33 */ "Portefeuille global [Titres]",
    /* 34 */ "Budget",
    /* 35 */ "Sauvegarder [Sauv]",
    /* 36 */ "Ech\x8E" "ancier [Ech]",
    /* 37 */ "Chemin",
    /* 38 */ "\xC3",
    /* 39 */ "Temp",
    /* 40 */ " (",
    /* 41 */ ")",
    /* 42 */ " [Zone Euro]",
    /* 43 */ " [R\x8E" "f\x8Erence]",
    /* 44 */ "Assistant de mise \x88 jour des devises",
    /* 45 */ "Mise \x88 jour des devises",
    /* 46 */ "Le cours de vos devises change. Cet assistant vous propose de les mettre automatiquement \x88 jour \x88 partir d'Internet.",
    /* 47 */ "Vous pouvez choisir de compl\x8Eter votre liste de devises :",
    /* 48 */ "Importer toutes les devises",
    /* 49 */ "En cas de probl\x8Fme, vous pouvez g\x8En\x8Erer un journal de connexion \x88 transmettre au support technique d'Orvane.",
    /* 50 */ "G\x8En\x8Erer un journal de connexion",
    /* 51 */ "Cliquez sur Suite pour continuer...",
    /* 52 */ "Fichier de suivi de connexion :",
    /* 53 */ "Devises.log",
    /* 54 */ "Informations l\x8Egales",
    /* 55 */ "Avant de mettre \x88 jour le cours de vos devises, vous devez accepter les conditions suivantes :",
    /* 56 */ "Les informations que vous allez r\x8E" "cup\x8Erer sont \x88 usage strictement personnel et ne peuvent \x90tre diffus\x8E" "es ni commercialis\x8E" "es.",
    /* 57 */ "Pendant la r\x8E" "cup\x8Eration des donn\x8E" "es, votre ordinateur affichera la page d'accueil du site.",
    /* 58 */ "Lisez et conformez-vous aux conditions d\x8E" "finies par le fournisseur d'informations.",
    /* 59 */ "Si vous acceptez ces conditions, cliquez sur Suite pour vous connecter...",
    /* 60 */ "devises.txt",
    /* 61 */ "Mise \x88 jour des devises",
    /* 62 */ "Mise \x88 jour termin\x8E" "e...",
    /* 63 */ "Pour voir la liste des devises, cliquez sur le bouton Suite sinon sur le bouton Quitter.",
    /* 64 */ "Mise \x88 jour des devises",
    /* 65 */ {},
    /* 66 */ "Un probl\x8Fme est intervenu lors de la mise \x88 jour de vos devises :",
    /* 67 */ "Exporter aussi les comptes du groupe ?",
    /* 68 */ "Export du groupe de comptes termin\x8E.",
    /* 69 */ "Le contenu ou la version de ce fichier ne correspondent pas \x88 ce qui est attendu.",
    /* 70 */ "Import du groupe de comptes termin\x8E.",
    /* 71 */ "Probl\x8Fme rencontr\x8E lors de l'import du groupe de comptes.",
    /* 72 */ "Sauvegardes",
    /* 73 */ "Sauvegarde automatique : Impossible d'obtenir le dossier Utilisateur !",
    /* 74 */ "Sauvegarde automatique : Impossible d'obtenir le dossier Sauvegardes !",
    /* 75 */ "Sauvegarde automatique : Impossible de cr\x8E" "er le dossier de sauvegarde du jour !",
    /* 76 */ "Sauvegarde automatique : Une sauvegarde pour ce jour existe d\x8Ej\x88 !",
    /* 77 */ "Une erreur est intervenue lors de la sauvegarde automatique.",
    /* 78 */ "Soldes au ^1 :",
    /* 79 */ "B=",
    /* 80 */ "R=",
    /* 81 */ "F=",
    /* 82 */ "E=",
    /* 83 */ "Voulez-vous mettre \x88 jour des comptes du groupe ?",
    /* 84 */ "Voulez-vous mettre \x88 jour tous les comptes du groupe ?",
    /* 85 */ "Tous les comptes du groupe vont \x90tre ouverts, continuer ?",
    /* 86 */ " (Relev\x8Es)",
    /* 87 */ "Relev\x8Es Internet",
    /* 88 */ "Relev\x8Es PDF",
    /* 89 */ "Relev\x8E principal ",
    /* 90 */ "Relev\x8E carte ",
    /* 91 */ "Solde",
    /* 92 */ "Solde internet [Internet]",
    /* 93 */ " (Tickets)",
};

// reference currency change assistant
constexpr std::string_view kList426[] = {
    {},
    /* 1 */ "Assistant de changement de devise de r\x8E" "f\x8Erence",
    /* 2 */ "Changement de devise de r\x8E" "f\x8Erence",
    /* 3 */ "Cet assistant va vous permettre de changer la devise de r\x8E" "f\x8Erence du groupe de comptes. S\x8Electionnez la nouvelle devise dans la liste ci-dessous.",
    /* 4 */ "Rq : Si vous \x90tes dans la zone Euro, vous devez imp\x8Erativement choisir l'Euro (EUR).",
    /* 5 */ "Utiliser le groupe de comptes converti",
    /* 6 */ "Pour convertir les comptes, vous devrez les ouvrir les uns apr\x8Fs les autres et utiliser la commande \xD2" "Convertir en devise\xD3.",
};

// headings of the group's account list
constexpr std::string_view kList427[] = {
    {},
    /* 1 */ "Comptes ",
    /* 2 */ "Comptes de ",
    /* 3 */ "Comptes sans nom de titulaire",
    /* 4 */ "Comptes ",
    /* 5 */ "Comptes sans nom de banque",
    /* 6 */ "Comptes ch\x8Fque",
    /* 7 */ "Comptes d'\x8Epargne",
    /* 8 */ "Comptes de placement",
    /* 9 */ "Comptes de patrimoine",
    /* 10 */ "Caisses",
    /* 11 */ "Comptes de cr\x8E" "dit",
    /* 12 */ "Op\x8Erations non bancaires",
};

// group work-history date assistant
constexpr std::string_view kList428[] = {
    {},
    /* 1 */ "Assistant d'historique de travail",
    /* 2 */ "Date d'historique de travail du groupe de comptes",
    /* 3 */ "Cet assistant va vous permettre de modifier la date d'historique de travail du groupe de comptes.",
    /* 4 */ "Cette date d\x8E" "finit \x88 partir de quand les factures sont charg\x8E" "es en m\x8Emoire. Cela a pour int\x8Er\x90t de diminuer la m\x8Emoire n\x8E" "cessaire et les temps de traitement.",
    /* 5 */ "Cette op\x8Eration est r\x8Eversible et proc\x8F" "de \x88 une r\x8Eorganisation du fichier. Faites une sauvegarde du groupe de comptes au pr\x8E" "alable.",
    /* 6 */ "Dans le dialogue qui suit, saisir une date vide revient \x88 supprimer la date d'historique.",
};

}  // namespace

// Chooses a table by list number and passes it to Entry together with index, which is forwarded as
// received, without a check here. Each table starts with an unused {} in slot 0, so the first text
// is at index 1: list 392 with index 2 selects the slot holding "Pr\x8E" "fixe". The tables are
// constexpr arrays of views on string literals, so the characters they refer to exist for the
// whole run of the program. Texts are stored as raw Mac Roman bytes with their ^1, ^2 marks still
// in place; this function neither converts nor fills them in.
std::string_view StringListText376To428(std::int32_t list, std::uint32_t index) {
    // The tables have different lengths, so each is an array of a different type and needs its own
    // call to Entry with its own name. The order of the cases has no effect, and a number used
    // twice would not compile. list is signed, so a negative number is simply unmatched and
    // reaches the default. index is unsigned, so a caller that passes -1 really asks for slot
    // 4294967295.
    switch (list) {
    // Position is the only key in these tables; the numbers in the inline comments are not checked
    // by the compiler. That is why slot 31 is held open with {}: dropping it would move "Filtres"
    // from 32 to 31 and shift the 28 texts after it. For the same reason the repeated "Compte" at
    // 22, 26, 27, 33 and 34 cannot be merged. Slots 2 to 4 and 5 to 7 use the same order,
    // point\x8E, engag\x8E, pr\x8Evu, so a carry-over label and its capital gain label are 3
    // apart. Slots 13 and 14 are the one-line and several-line wordings.
    case 376: return Entry(kList376, index);
    // Slots 1 to 11 are fixed names, while slot 12 is a pattern that serves any number of further
    // colours: with 5 in place of ^1 it reads "Couleur 5". A new fixed name put before it would
    // move the pattern to another index.
    case 377: return Entry(kList377, index);
    // The byte \xCA before a colon keeps the colon on the same line as the word in front of it, so
    // it should survive edits. The literals are cut where a hex digit follows an escape, because
    // \x takes every hex digit it can find: "pr\x8E" "f" needs the cut since f is a hex digit,
    // while "prot\x8Eg" does not since g is not one. Adjacent literals are joined only after their
    // escapes have been read, so the cut adds no byte to the text.
    case 378: return Entry(kList378, index);
    // Range criteria are laid out as a mode followed by its lower and upper bound: date at 9 to
    // 11, cheque number at 16 to 18, pointing date at 22 to 24, statement at 25 to 27 and piece
    // number at 30 to 32. The two amount criteria have a type between the mode and the bounds, so
    // they take four slots, 5 to 8 and 34 to 37. Code that steps from a mode to its minimum must
    // therefore add 1 for the first group and 2 for amounts.
    case 379: return Entry(kList379, index);
    // The components come in red, green, blue order after the name, so component k counted from 0
    // is at index k + 2: green is k = 1, which gives slot 3, "Vert".
    case 380: return Entry(kList380, index);
    // These five texts are plain ASCII, so their bytes are the same in Mac Roman and in UTF-8.
    // That does not hold for most of the neighbouring lists, so it is no ground for skipping the
    // conversion in general.
    case 381: return Entry(kList381, index);
    // In slot 11 the literal is cut before "ancier" because a is a hex digit. Written in one
    // piece, \x8Ea would be read as the single value 0x8EA, or 2282, which does not fit in a
    // one-byte character.
    case 382: return Entry(kList382, index);
    // There is one slot for all the numbered budget fields: with 2 in place of ^1, slot 3 reads
    // "Budget 2". A field number above 3 therefore has no slot of its own and has to be mapped to
    // slot 3 plus a number before the call.
    case 383: return Entry(kList383, index);
    // Labels 9 and 10 are worded in the negative, so a yes shown beside them reads as left out of
    // the export. Rewording them positively would reverse the meaning of the value next to them.
    // In slot 6 the byte \x99 is the Mac Roman o with circumflex; the n after it is not a hex
    // digit, so the literal needs no cut.
    case 384: return Entry(kList384, index);
    // All three names also occur in list 384, but at other positions: the target is at 4 there and
    // at 2 here, the colour at 5 there and at 3 here. A field index for a category cannot be
    // reused for an allocation.
    case 385: return Entry(kList385, index);
    // Debit fills slots 5 to 7 and credit slots 8 to 10 in the same order, the plain field and
    // then its two dates, so a credit label is its debit label plus 3: "D\x8E" "bit/Date2" at 7
    // pairs with "Cr\x8E" "dit/Date2" at 10. The card fields follow at 11 to 14. A field added to
    // one side only would break that offset.
    case 386: return Entry(kList386, index);
    // A list with a single text still has two slots, the empty slot 0 and the text at 1, so
    // callers use the same numbering as for the longer lists.
    case 387: return Entry(kList387, index);
    // Holds the same word as lists 387 and 389 but in a table of its own, so rewording the field
    // for one record leaves the other two unchanged.
    case 388: return Entry(kList388, index);
    // Index 1 is the only slot with a text. A second field for this record would go at 2, which
    // leaves the existing index valid.
    case 389: return Entry(kList389, index);
    // Slot 1 is not "Nom" here. Among the record lists 379 to 398 that is true only of this one
    // and of 393, which starts with "Date", so code that takes slot 1 as the name column needs an
    // exception for both.
    case 390: return Entry(kList390, index);
    // Slots 4 to 6 describe the starting position (quantity, balance, PAMP) and 7 to 9 the two
    // prices and the date they were updated. In slot 9 the byte \x88 is the Mac Roman a with grave
    // accent. It is followed by a space, which is not a hex digit, so no cut is needed there.
    case 391: return Entry(kList391, index);
    // The byte \xA1 in slots 3 and 4 is the degree sign in Mac Roman. Read as Latin-1 the same
    // byte is an inverted exclamation mark, so a wrong decoding shows up clearly in these two
    // labels.
    case 392: return Entry(kList392, index);
    // This numbering differs from that of list 399 although many names are shared: the label is at
    // 3 here and at 4 there, the mode at 7 and 6, the amount at 10 and 8. An index is only
    // meaningful together with its list number. Slots 15 and 16 differ by the question mark: the
    // first asks whether there is a security, the second names it.
    case 393: return Entry(kList393, index);
    // Slots 2 to 16 describe the schedule and 17 to 29 the operation it produces. In the schedule
    // a switch comes directly before its value, 7 before 8 for the end date and 9 before 10 for
    // the maximum count, and a length comes directly before its unit, at 4 and 5 and again at 12
    // and 13. Slot 10 is the limit on the count, while slot 16 is the number already generated;
    // the two are easy to confuse when adding fields.
    case 394: return Entry(kList394, index);
    // Slots 4 and 7 name switches that say a value is left open, and each stands just before the
    // value it concerns, the amount at 5 and the date at 8. A yes in slot 4 thus means that slot 5
    // has no fixed amount.
    case 395: return Entry(kList395, index);
    // The switches do not all point the same way. Slot 4 says the amount is not set, while slot 6
    // says the category is set, so a yes means no value in the first case and a value in the
    // second. Slots 11 and 13 say that the third party or the business is taken from the
    // operation, and each is followed by the line's own field, at 12 and 14.
    case 396: return Entry(kList396, index);
    // The schedule names of list 394 return here at shifted positions. Its slots 2 to 10 are at 5
    // to 13, a shift of +3, so "Date limite" moves from 8 to 11. Its slots 16 to 19 are at 14 to
    // 17, a shift of -2, so "Montant" moves from 19 to 17. The shift changes because slots 11 to
    // 15 of list 394 have no counterpart here.
    case 397: return Entry(kList397, index);
    // The month stands before the category here, at 4, with the category at 5 and the allocation
    // at 6. Lists 394, 395 and 396 put the month after those two, so a column order copied from
    // one of them would mislabel three fields.
    case 398: return Entry(kList398, index);
    // Three amounts have to be kept apart: 8 is the amount, 12 its VAT and 13 the amount before
    // tax. Slots 19 and 20 name the presence of a note or an attachment, so they stand for a yes
    // or no and not for its content. Related names are not always neighbours, for example the
    // category at 5 and the allocation at 23, so this order is a numbering and not a layout.
    case 399: return Entry(kList399, index);
    // Some keywords contain others, so they have to be compared whole. "OP DATE" at 27 begins "OP
    // DATEP" at 35, "OP AFF" at 33 begins "OP AFFA" at 37, and "NOM" at 17 ends "PRENOM" at 16. A
    // search that stopped at the first partial match would take "OP DATEP" for the date of slot 27
    // with a stray P behind it. The operation keywords, 27 to 40, have one ordinary space after
    // OP, which is part of the keyword, and "DATE" at 26 is a different keyword from "OP DATE".
    case 400: return Entry(kList400, index);
    // The one-letter keywords are the start of longer ones: "N" begins "NOREMISE" and "NOCHEQUE",
    // and "T" begins "TOTAL". Testing only the first letter cannot separate them. "DATE" also
    // appears in list 400, at 26, so the word alone does not tell which list it belongs to.
    case 401: return Entry(kList401, index);
    // Slot 9 is kept open with {} so that the columns after it keep their numbers; "Filtres
    // globaux" stays at 10. Seven texts, 7, 8 and 10 to 14, end with the same sentence on
    // double-clicking to tick an account, written out in full each time, so a change of that
    // gesture has to be made in all seven. The bytes \xD2 and \xD3 in slot 13 are the opening and
    // closing curly quotes of Mac Roman.
    case 402: return Entry(kList402, index);
    // Slots 1 to 5 explain a sum: with carry-overs of 100, amounts of 50 and unrealised gains of
    // 10, the total of slot 4 is 160, and the balances of slot 5 are worked out from the totals.
    // In the column texts \n ends the heading line. The sentence on sorting by holding the mouse
    // button is repeated in 17 texts, so it has to be edited in each. In slot 28 \xA5 and \xC3 are
    // the Mac Roman bullet and root sign, the latter used as a tick; they explain status marks, so
    // they must match the marks displayed.
    case 403: return Entry(kList403, index);
    // Slots 6 to 8 cover two ways of showing an amount: 6 describes a single column, while 7 and 8
    // describe separate debit and credit columns, each filled only for entries of its own kind.
    // Slot 9 is a real text for a blank column, unlike the {} that marks an absent help text in
    // list 402.
    case 404: return Entry(kList404, index);
    // One help text covers the whole detail list, so there is no slot per column as in lists 402
    // to 404.
    case 405: return Entry(kList405, index);
    // Slot 1 is a lone title, which pushes the pairs to redo at 2k and undo at 2k + 1 for k from 1
    // to 6: pasting is k = 2, so 4 is redo and 5 is undo. Lists 410 to 412 have no such title and
    // put redo on odd numbers, so the same arithmetic cannot be used for both. Slot 1 is also cut
    // after \x83, the capital E with acute accent, because d is a hex digit.
    case 406: return Entry(kList406, index);
    // Slots 1 to 6 alternate between creating and opening, for a group, an account and an expense
    // account, so the opening title is the creating title plus 1. Slot 7 has the same wording as
    // slot 45 of list 376, but the two are separate texts and a rewording has to be made in both
    // places.
    case 407: return Entry(kList407, index);
    // Redo stands just before undo in each pair, but titles and questions between the pairs change
    // the parity. Redo is odd for 1 to 8, even for the pair 10 and 11 after the question at 9, and
    // odd again for 15 and 16 after the question at 14. An undo index should therefore be found as
    // redo + 1 and never from its being odd or even. Slots 12, 13 and 17 are single texts without
    // a partner.
    case 408: return Entry(kList408, index);
    // Here too three titles shift the pairs. After slot 1 redo is even, from 2 to 26; the title at
    // 28 makes the next pair odd, 29 and 30; the title at 31 turns it back to even, from 32 to 48.
    // Undo is redo + 1 throughout. Slot 12 is a redo text although it does not begin with
    // "Refaire", so the kind of a text cannot be recognised by its first word.
    case 409: return Entry(kList409, index);
    // With no title in the list, action k counted from 1 has its redo text at 2k - 1 and its undo
    // text at 2k: pointing is k = 3, which gives 5 and 6. Deleting has the same wording as in list
    // 406 but is at 3 and 4 here and at 2 and 3 there.
    case 410: return Entry(kList410, index);
    // A single pair, redo at 1 and undo at 2. Exchanging the two would make the menu offer the
    // opposite of what it does, since nothing but the position tells them apart.
    case 411: return Entry(kList411, index);
    // Two pairs numbered as in list 410, so copying, the second action, has redo at 3 and undo at
    // 4.
    case 412: return Entry(kList412, index);
    // The mark ^1 does not always stand for the same kind of value: in slot 1 it is a user name,
    // in 2 and 3 a category number. The number follows the degree sign without a space, so with 5
    // in place of ^1 the end of slot 2 is "n\xA1" "5 !". In the stored text the escape is followed
    // by ^, which is not a hex digit, so the literal needs no cut; with a digit written directly
    // after it, a cut would be required.
    case 413: return Entry(kList413, index);
    // The order is not alphabetical in French, and the general entry "Autres" is at 18, in the
    // middle. The position identifies the expense type, so sorting this table for display would
    // give most types the wrong name; a sorted menu has to keep the original index beside each
    // text.
    case 414: return Entry(kList414, index);
    // The general entry "Autre" is last here, at 8, whereas the expense types have theirs at 18 of
    // 28, so a fallback for an unknown value needs its own constant for each list. Slot 2 is cut
    // after \x8F because c is a hex digit.
    case 415: return Entry(kList415, index);
    // The names are not sorted in French: "Allemagne" is at 9, after "France" at 8. As with the
    // expense types the position is the key, so a menu in alphabetical order must carry the index
    // along with the name. Slot 21 is cut after \x8F because d is a hex digit.
    case 416: return Entry(kList416, index);
    // Has 24 texts, as many as list 416, so a country added to one list needs a text in the other.
    // The notation is mixed: "DKK" at 6 is a three-letter code while "Mk" at 7 and "F" at 8 are
    // local symbols. These texts therefore suit display but cannot be looked up as currency codes.
    // The byte \xA3 at 12 and 23 is the pound sign.
    case 417: return Entry(kList417, index);
    // Slots 1 to 9 are short values and the assistant's own texts start at 10. \xDB in slot 8 is
    // the euro sign in current Mac Roman; the earliest form of the set had the general currency
    // sign there. Slots 39 and 41 both quote a limit of 15 characters, so they must change
    // together with it; the limit is not applied here. The letters B, R and F promised in slot 47
    // are repeated in 48 to 50. The same "Suite" prompt is stored at 24, 36 and 51.
    case 418: return Entry(kList418, index);
    // Number 419 has no case, so a request for it goes to the default. In this list most texts
    // form pairs of an account code and its label: 1 and 2, then 8 and 9 up to 20 and 21, so the
    // label is the code's index plus 1. Slots 3 to 7 are codes without a label, which is why the
    // first pair starts on an odd number and the later ones on an even number. The codes are
    // seven-digit texts, not numbers. The bank account is stored twice, at 1 and 12, and both
    // copies have to agree if one is changed.
    case 420: return Entry(kList420, index);
    // Slot 2 contains \x8F, the e with grave accent, so it has to be converted before it is
    // compared with or used as a UTF-8 file name. Slot 1 is plain ASCII and would hide the lack of
    // a conversion.
    case 421: return Entry(kList421, index);
    // The abbreviation in slots 11 and 12 needs two cuts, "pr\x8E" "d\x8E" "f.", because both d
    // and f are hex digits. A view's size counts stored bytes: this abbreviation takes 7 bytes
    // here but 9 in UTF-8, as each accented letter grows to two, so a buffer for the converted
    // name must not be sized from the original length.
    case 422: return Entry(kList422, index);
    // Serves two assistants: 1 to 30 belong to creating a group, 31 to 54 to setting one up. Slots
    // 2 to 9 are pairs of an account title and its instruction. The step titles at 37, 43 and 47
    // take the step as ^1 and the number of steps as ^2, so with 2 and 3 slot 43 reads "\x83tape 2
    // sur 3 : Cat\x8Egories". Slots 40 and 41 are alternatives that name different modifier keys,
    // so only one of them fits a given keyboard.
    case 423: return Entry(kList423, index);
    // Slot 7 ends with \xC9, the one-byte Mac Roman ellipsis, while the same prompt in slot 18 of
    // list 423 ends with three full stops. The two look alike on screen but are two bytes apart in
    // length and do not compare equal. \xAA is the trademark sign. The extensions quoted in slots
    // 10 and 13 are only wording, so a change in the accepted file names has to be carried over to
    // these messages by hand.
    case 424: return Entry(kList424, index);
    // Column names exist in two sets: 13 to 21 put the short heading first, while 22 to 36 put the
    // full name first and the short one in brackets, as in "Solde final [Final]" at 27 against
    // "Final (solde)" at 18. The two sets differ in length and order, so no fixed offset links
    // them. Slot 65 is held open with {} to keep 66 and later in place. The currency update title
    // is stored three times, at 45, 61 and 64. The letters of slots 79 to 81 are those announced
    // in slot 47 of list 418. The leading spaces in 11, 12, 40, 42 and 43 separate them from the
    // text before.
    case 425: return Entry(kList425, index);
    // Slot 6 quotes a command whose menu text is slot 13 of list 408, so renaming the command
    // means changing both. The literal is cut after \xD2 because the capital C of "Convertir" is a
    // hex digit as well; the rule covers A to F in either case.
    case 426: return Entry(kList426, index);
    // Slots 1, 2 and 4 end with a space because a name follows them: "Comptes de " plus a holder's
    // name gives a complete heading, and trimming the text would run the two words together. Slots
    // 3 and 5 are the complete headings for when the holder or the bank has no name, so nothing is
    // to be added to them. Slots 1 and 4 have the same wording but belong to these two different
    // groupings. Slots 6 to 12 are complete as they stand.
    case 427: return Entry(kList427, index);
    // Slots 4 to 6 make promises about behaviour: which invoices are loaded, that the operation
    // can be reversed, and that an empty date removes the history date. A change to how the
    // work-history date is handled has to be reflected in these texts. Since an empty date has a
    // meaning of its own, it is not to be taken as a cancelled entry.
    case 428: return Entry(kList428, index);
    // Any number without a case ends here, for example 375, 419, 429 or -1. The result is a
    // default view with size 0 and a null data pointer, the same value that a {} slot holds, so an
    // empty answer does not show whether the list is unknown or the text is absent. Callers should
    // test empty() before passing data() to a function that expects a C string.
    default: return {};
    }
}

}  // namespace string_lists
