// Built-in texts of lists 429 to 615.
// Mac Roman bytes; 0xCA is the non-breaking space of French typography. An absent entry is {}.

#include "framework/foundation/text/StringListTables.h"

namespace string_lists {

namespace {

// balance sending assistant (e-mail, address book, calendar, phone)
constexpr std::string_view kList429[] = {
    {},
    /* 1 */ "Envoyer les soldes",
    /* 2 */ "O\x9D que vous soyez, gardez un oeil sur vos soldes !",
    /* 3 */ "Cette fonction vous permet d'envoyer les soldes de vos comptes sur votre t\x8El\x8Ephone mobile ou votre organiseur personnel.",
    /* 4 */ "Quel moyen souhaitez-vous utiliser :",
    /* 5 */ "Envoi par email",
    /* 6 */ "Envoi par une fiche du Carnet d'adresses (AddressBook)",
    /* 7 */ "Envoi par une t\x89" "che du calendrier (iCal)",
    /* 8 */ "Envoi vers votre iPhone ou iPod touch (via \"Soldes QLR\")",
    /* 9 */ "Cliquez sur Suite pour continuer...",
    /* 10 */ "Le r\x8Epertoire a \x8Et\x8E mis \x88 jour avec succ\x8Fs.",
    /* 11 */ "Un contact a \x8Et\x8E cr\x8E\x8E ou mis \x88 jour, vous pouvez synchroniser votre t\x8El\x8Ephone ou PDA.",
    /* 12 */ "Vous pouvez automatiquement mettre \x88 jour le r\x8Epertoire \x88 la fermeture des comptes :",
    /* 13 */ "Mise \x88 jour automatique du r\x8Epertoire",
    /* 14 */ "Erreur lors de la mise \x88 jour du r\x8Epertoire !",
    /* 15 */ "Un contact portant le nom du groupe de comptes n'a pu \x90tre cr\x8E\x8E ou mis \x88 jour.",
    /* 16 */ "Le calendrier a \x8Et\x8E mis \x88 jour avec succ\x8Fs.",
    /* 17 */ "Une t\x89" "che a \x8Et\x8E cr\x8E\x8E" "e ou mise \x88 jour dans votre calendrier, vous pouvez synchroniser votre t\x8El\x8Ephone ou PDA.",
    /* 18 */ "Vous pouvez automatiquement mettre \x88 jour le calendrier \x88 la fermeture des comptes :",
    /* 19 */ "Mise \x88 jour automatique du calendrier",
    /* 20 */ "Erreur lors de la mise \x88 jour du calendrier !",
    /* 21 */ "Impossible de mettre \x88 jour un calendrier portant le nom du groupe de comptes.",
    /* 22 */ "Envoi des soldes par email",
    /* 23 */ "Veuillez indiquer les informations suivantes :",
    /* 24 */ "Adresse email :",
    /* 25 */ "Serveur SMTP :",
    /* 26 */ "Cliquez sur Suite pour envoyer l'email...",
    /* 27 */ "L'email a \x8Et\x8E envoy\x8E avec succ\x8Fs.",
    /* 28 */ "Vous pouvez envoyer vos soldes automatiquement \x88 intervalle r\x8Egulier.",
    /* 29 */ "Envoyer les soldes automatiquement :",
    /* 30 */ "Prochaine date le",
    /* 31 */ "puis tous les",
    /* 32 */ "jours.",
    /* 33 */ "Une erreur est intervenue lors de l'envoi de l'email !",
    /* 34 */ "Les prochaines fois, appelez cette commande en maintenant la touche Option enfonc\x8E" "e, vous enverrez vos soldes sans passer par cet assistant.",
    /* 35 */ "Les prochaines fois, appelez cette commande en maintenant la touche Majuscule enfonc\x8E" "e, vous enverrez vos soldes sans passer par cet assistant.",
    /* 36 */ "Envoi des soldes vers votre iPhone ou iPod touch",
    /* 37 */ "Vous devez installer l'application \"Soldes QLR\" que vous trouverez sur l'AppStore ou en cliquant ici :",
    /* 38 */ "Installer \"Soldes QLR\"",
    /* 39 */ "Vos soldes seront transmis \x88 votre iPhone ou iPod touch par Internet de fa\x8Don anonyme et seront identifi\x8Es par une cl\x8E secr\x8Fte.",
    /* 40 */ "D\x8Esol\x8E, impossible d'obtenir la cl\x8E, veuillez r\x8E" "essayer plus tard.",
    /* 41 */ "Pour envoyer vos soldes et obtenir la cl\x8E, cliquez sur Suite.",
    /* 42 */ "R\x8E" "ception de vos soldes sur votre iPhone ou iPod touch",
    /* 43 */ "Une fois l'application \"Soldes QLR\" install\x8E" "e sur l'iPhone (ou iPod touch), lancez-la, appuyez sur le i en bas \x88 droite et saisissez le code suivant :",
    /* 44 */ "Validez le code, un petit personnage souriant doit appara\x94tre \x88 droite de la zone de saisie et appuyez sur Termin\x8E en haut \x88 droite.",
    /* 45 */ "Vous pouvez automatiquement envoyer vos soldes \x88 votre iPhone ou iPod touch \x88 la fermeture des comptes :",
    /* 46 */ "Envoi automatique des soldes \x88 l'iPhone",
};

// account variable descriptions
constexpr std::string_view kList430[] = {
    {},
    /* 1 */ "Nombre total d'op\x8Erations",
    /* 2 */ "Solde en banque",
    /* 3 */ "Solde r\x8E" "el",
    /* 4 */ "Solde final",
    /* 5 */ "Nom de la banque",
    /* 6 */ "Nom du compte",
    /* 7 */ "No du compte",
    /* 8 */ "Montant de l'op\x8Eration",
    /* 9 */ "Total des sous-op.",
    /* 10 */ "Compl\x8Ement de l'op\x8Eration",
    /* 11 */ "Nbre de sous-op. de l'op.",
    /* 12 */ "D\x8Epense ou Recette",
    /* 13 */ "Mois op\x8Eration",
    /* 14 */ "Intitul\x8E titre",
    /* 15 */ "Achat ou Vente de titre",
    /* 16 */ "Quantit\x8E de titres",
    /* 17 */ "D\x8Epense ou Recette",
    /* 18 */ "Mois sous-op\x8Eration",
    /* 19 */ "Ni\x8Fme op. g\x8En\x8Er\x8E" "e",
    /* 20 */ "Date (10/09/91)",
    /* 21 */ "Date (Mer 10 Sep 1994)",
    /* 22 */ "Ann\x8E" "e (94)",
    /* 23 */ "Ann\x8E" "e (1994)",
    /* 24 */ "Ni\x8Fme trimestre",
    /* 25 */ "Ni\x8Fme mois (1 \x88 12)",
    /* 26 */ "Mois (Ao\x9Et)",
    /* 27 */ "Mois pr\x8E" "c\x8E" "dent",
    /* 28 */ "Mois suivant",
    /* 29 */ "Ni\x8Fme jour (1 \x88 31)",
    /* 30 */ "Jour (Lundi)",
    /* 31 */ "Ni\x8Fme op. g\x8En\x8Er\x8E" "e",
    /* 32 */ "Export comptable",
    /* 33 */ "Import comptable",
    /* 34 */ "Internet",
    /* 35 */ "PalmOS",
    /* 36 */ ", ",
    /* 37 */ ", ",
    /* 38 */ ", ",
    /* 39 */ "r",
    /* 40 */ "???????",
    /* 41 */ " [Temp]",
    /* 42 */ "1",
    /* 43 */ "2",
    /* 44 */ "3",
    /* 45 */ ")/",
    /* 46 */ ")/",
    /* 47 */ ")/",
    /* 48 */ "Export du compte termin\x8E.",
    /* 49 */ "Le contenu ou la version de ce fichier ne correspondent pas \x88 ce qui est attendu.",
    /* 50 */ "Import du compte termin\x8E.",
    /* 51 */ "Probl\x8Fme rencontr\x8E lors de l'import du compte.",
};

// names of the account settings dictionaries
constexpr std::string_view kList431[] = {
    {},
    /* 1 */ "UserAddress",
    /* 2 */ "Banque",
    /* 3 */ "DefaultValues",
    /* 4 */ "Liste",
    /* 5 */ {},
    /* 6 */ "Filtres",
    /* 7 */ "Tr\x8Esorerie",
    /* 8 */ "Portefeuille",
    /* 9 */ "Internet",
    /* 10 */ "Notes",
};

// account conversion messages
constexpr std::string_view kList432[] = {
    {},
    /* 1 */ "Nombre d'op\x8Erations/sous-op\x8Erations corrig\x8E" "es : ^1.",
    /* 2 */ {},
    /* 3 */ {},
    /* 4 */ "TVA",
    /* 5 */ "Attention, ce compte a \x8Et\x8E converti et n'est peut-\x90tre plus \x88 jour ! Souhaitez-vous voir appara\x94tre ce message \x88 la prochaine ouverture ?",
};

// account work-history date assistant
constexpr std::string_view kList433[] = {
    {},
    /* 1 */ "Assistant de changement de la date d'historique de travail",
    /* 2 */ "Introduction",
    /* 3 */ "Cet assistant va vous permettre de modifier la date d'historique de travail du compte.",
    /* 4 */ "Cette date d\x8E" "finit \x88 partir de quand les op\x8Erations sont charg\x8E" "es en m\x8Emoire. Cela a pour int\x8Er\x90t de diminuer la m\x8Emoire n\x8E" "cessaire et les temps de traitement.",
    /* 5 */ "Cette op\x8Eration est r\x8Eversible et proc\x8F" "de \x88 une r\x8Eorganisation du fichier. Faites une sauvegarde de votre compte au pr\x8E" "alable.",
    /* 6 */ "Saisie de la date d'historique de travail du compte",
    /* 7 */ "Indiquez la nouvelle date d'historique de travail. Cliquez ensuite sur Suite.",
    /* 8 */ "Pas de date d'historique de travail",
    /* 9 */ "Date d'historique :",
    /* 10 */ "Assistant de conversion en devise...",
    /* 11 */ "Assistant de conversion du compte en devise",
    /* 12 */ "Cet assistant va vous permettre de convertir votre compte dans une autre devise. S\x8Electionnez la nouvelle devise :",
    /* 13 */ "Utiliser le compte converti",
    /* 14 */ "Indiquez si vous souhaitez utiliser le compte converti \x88 la place du pr\x8E" "c\x8E" "dent dans le groupe de comptes :",
    /* 15 */ "Cliquez sur Suite pour proc\x8E" "der \x88 la conversion en devise...",
};

// bank statement download assistant
constexpr std::string_view kList434[] = {
    {},
    /* 1 */ "Assistant de chargement de relev\x8E sur Internet",
    /* 2 */ "T\x8El\x8E" "chargement du relev\x8E sur le site de votre banque",
    /* 3 */ "Entrez l'adresse du site web de votre banque et votre identifiant (pour m\x8Emoire). Cliquez sur \"Aller sur le site\" et t\x8El\x8E" "chargez le relev\x8E bancaire.",
    /* 4 */ "Si la banque vous propose plusieurs formats, choisissez de pr\x8E" "f\x8Erence Quillora, Money (QIF/OFX) ou Quicken (QIF).",
    /* 5 */ "Site web de la banque :",
    /* 6 */ "Votre identifiant personnel :",
    /* 7 */ "Aller sur le site",
    /* 8 */ "Une fois le fichier t\x8El\x8E" "charg\x8E sur le bureau, cliquez sur Suite...",
    /* 9 */ "Lecture du fichier t\x8El\x8E" "charg\x8E",
    /* 10 */ "Veuillez indiquer le format du relev\x8E t\x8El\x8E" "charg\x8E sur le site web de votre banque :",
    /* 11 */ "Format QIF, OFX, CFONB, CCP, CMI, SG Pro ou CA/PAC",
    /* 12 */ "Format QIF avec dates am\x8Ericaines : MM/JJ/AA(AA)",
    /* 13 */ "Remarque : Les formats associ\x8Es aux logiciels Money ou Quicken sont g\x8En\x8Eralement le format QIF.",
    /* 14 */ "Cliquez sur Suite et s\x8Electionnez le fichier t\x8El\x8E" "charg\x8E...",
};

// new account assistant
constexpr std::string_view kList435[] = {
    {},
    /* 1 */ "Assistant de cr\x8E" "ation de Compte",
    /* 2 */ "Bienvenue dans l'assistant de cr\x8E" "ation de compte",
    /* 3 */ "Cet assistant va vous permettre de cr\x8E" "er, puis de param\x8Etrer facilement et rapidement votre compte. Pour continuer, cliquez sur Suite...",
    /* 4 */ "\x83tape 1 : Choix du type de compte...",
    /* 5 */ "Indiquez le type de compte que vous souhaitez cr\x8E" "er :",
    /* 6 */ "Compte vide",
    /* 7 */ "Compte vide avec assistance de param\x8Etrage",
    /* 8 */ "Compte bas\x8E sur le mod\x8Fle suivant :",
    /* 9 */ "Compte bas\x8E sur le compte suivant :",
    /* 10 */ "\x83tape 2 : Cr\x8E" "ation du compte",
    /* 11 */ "Cliquez sur Suite pour cr\x8E" "er le nouveau compte.",
    /* 12 */ "Ajouter le nouveau compte au groupe de comptes",
    /* 13 */ "\x83tape 2 : Cr\x8E" "ation du compte",
    /* 14 */ "Cliquez sur Suite pour cr\x8E" "er et param\x8Etrer le nouveau compte \x88 l'aide de l'assistant.",
    /* 15 */ "Ajouter le nouveau compte au groupe actif",
    /* 16 */ "\x83tape 2 : Cr\x8E" "ation du compte",
    /* 17 */ "Cliquez sur Suite pour cr\x8E" "er le nouveau compte \x88 partir du mod\x8Fle.",
    /* 18 */ "Ajouter le nouveau compte au groupe actif",
    /* 19 */ "Assistant de param\x8Etrage du compte",
    /* 20 */ "Bienvenue dans l'assistant de param\x8Etrage du compte",
    /* 21 */ "Cet assistant va vous permettre de param\x8Etrer facilement et rapidement votre compte. Pour continuer, cliquez sur Suite...",
    /* 22 */ "\x83tape ^1 sur ^2 : Pr\x8E" "f\x8Erences du compte...",
    /* 23 */ "Cliquez sur le bouton ci-dessous pour d\x8E" "finir les pr\x8E" "f\x8Erences du compte (RIB, mot de passe, site web...).",
    /* 24 */ "Pr\x8E" "f\x8Erences...",
    /* 25 */ "Note : ne modifiez pas le report point\x8E (solde initial du compte), il sera renseign\x8E \x88 l'\x8Etape suivante.",
    /* 26 */ "\x83tape ^1 sur ^2 : Param\x8Ftres du compte...",
    /* 27 */ "Ces informations d\x8E" "finissent la nature du compte...",
    /* 28 */ "Param\x8Ftres du compte...",
    /* 29 */ "Cliquez sur le bouton ci-dessous et renseignez les informations suivantes dans la partie sup\x8Erieure de l'onglet Compte des pr\x8E" "f\x8Erences :",
    /* 30 */ "\xA5 Type de compte : ch\x8Fque, \x8Epargne, patrimoine...",
    /* 31 */ "\xA5 Devise : devise du compte",
    /* 32 */ "\xA5 Mot de passe : prot\x8Fge votre compte par mot de passe",
    /* 33 */ "\xA5 Compte titres : s'il s'agit ou non d'un compte titres",
    /* 34 */ "Note : ne modifiez pas les reports, ils seront saisis \x88 l'\x8Etape suivante.",
    /* 35 */ "\x83tape ^1 sur ^2 : Montant du report...",
    /* 36 */ "Le report est le solde du compte au moment o\x9D vous commencez \x88 le g\x8Erer avec Quillora.",
    /* 37 */ "Mettre \x88 z\x8Ero",
    /* 38 */ "Saisir...",
    /* 39 */ "D\x8E" "finir...",
    /* 40 */ "\xA5 Le report est nul (nouveau compte bancaire) :",
    /* 41 */ "\xA5 Vous connaissez la valeur du report (saisissez le report point\x8E) :",
    /* 42 */ "\xA5 Vous connaissez le solde de votre dernier relev\x8E bancaire :",
    /* 43 */ "Solde du compte au dernier relev\x8E bancaire point\x8E ?",
    /* 44 */ "Le report du compte sera nul (nouveau compte bancaire).",
    /* 45 */ "\x83tape ^1 sur ^2 : Cat\x8Egories",
    /* 46 */ "Les cat\x8Egories (charges, produits...) vous permettront d'analyser vos d\x8Epenses. S\x8Electionnez un jeu et cliquez sur \xD2" "Ajouter les cat\x8Egories\xD3.",
    /* 47 */ "Importer un jeu de cat\x8Egories de la liste ci-dessous :",
    /* 48 */ "Reprendre les cat\x8Egories du groupe",
    /* 49 */ "Voir...",
    /* 50 */ "Ajouter les cat\x8Egories",
    /* 51 */ "Les cat\x8Egories du groupe ont \x8Et\x8E ajout\x8E" "es.",
    /* 52 */ "Les cat\x8Egories s\x8Electionn\x8E" "es ont \x8Et\x8E import\x8E" "es.",
    /* 53 */ "\x83tape ^1 sur ^2 : Affectations",
    /* 54 */ "Les affectations sont, par exemple, les commerciaux ou les services. S\x8Electionnez un jeu et cliquez sur \xD2" "Ajouter les affectations\xD3.",
    /* 55 */ "Importer un jeu d'affectations de la liste ci-dessous :",
    /* 56 */ "Reprendre les affectations du groupe",
    /* 57 */ "Voir...",
    /* 58 */ "Ajouter les affectations",
    /* 59 */ "Les affectations du groupe ont \x8Et\x8E ajout\x8E" "es.",
    /* 60 */ "Les affectations s\x8Electionn\x8E" "es ont \x8Et\x8E import\x8E" "es.",
    /* 61 */ "\x83tape ^1 sur ^2 : Ch\x8Equiers",
    /* 62 */ "Gr\x89" "ce aux ch\x8Equiers, le num\x8Ero de pi\x8F" "ce de vos d\x8Epenses par ch\x8Fque sera automatiquement saisi et incr\x8Ement\x8E.",
    /* 63 */ "Ajouter un ch\x8Equier...",
    /* 64 */ "Cliquez sur le bouton ci-dessous pour cr\x8E" "er un ch\x8Equier et renseigner les informations suivantes :",
    /* 65 */ "\xA5 N\xA1 du premier ch\x8Fque (ex: 1000000)",
    /* 66 */ "\xA5 Nombre de ch\x8Fques (ex: 25, 50, etc)",
    /* 67 */ "\xA5 N\xA1 du prochain ch\x8Fque disponible (ex: 1000012)",
    /* 68 */ "Notes : pour un nouveau ch\x8Equier, N\xA1 du prochain ch\x8Fque = N\xA1 du premier. Le pr\x8E" "fixe (optionnel) sert \x88 identifier votre ch\x8Equier (ex : 98A, 98B).",
    /* 69 */ "Ch\x8Equier",
    /* 70 */ "\x83tape ^1 sur ^2 : Modes de paiement",
    /* 71 */ "Exemples de modes : ch\x8Fque, remise de ch\x8Fques, carte bancaire, RIB, etc. S\x8Electionnez un jeu et cliquez sur \xD2" "Ajouter les modes\xD3.",
    /* 72 */ "Importer un jeu de modes de la liste ci-dessous :",
    /* 73 */ "Reprendre les modes du groupe",
    /* 74 */ "Voir...",
    /* 75 */ "Ajouter les modes",
    /* 76 */ "Les modes de paiement du groupe ont \x8Et\x8E ajout\x8Es.",
    /* 77 */ "Les modes de paiement s\x8Electionn\x8Es ont \x8Et\x8E import\x8Es.",
    /* 78 */ "\x83tape ^1 sur ^2 : Liaison ch\x8Equiers/mode Ch\x8Fque",
    /* 79 */ "Vous allez lier le mode Ch\x8Fque \x88 un ch\x8Equier...",
    /* 80 */ "Lier",
    /* 81 */ "Lier \x88 la saisie",
    /* 82 */ "Ch\x8Equiers :",
    /* 83 */ "Ch\x8Equier",
    /* 84 */ "Modes de paiement :",
    /* 85 */ "Ch\x8Fque",
    /* 86 */ "S\x8Electionnez le mode Ch\x8Fque et un ch\x8Equier et cliquez sur \xD2Lier\xD2.",
    /* 87 */ "Ou s\x8Electionnez le mode Ch\x8Fque et cliquez sur \xD2Lier \x88 la saisie\xD3, le ch\x8Equier sera choisi lors de la saisie.",
    /* 88 */ "Le lien entre le mode ^1 et le ch\x8Equier ^2 est \x8Etabli.",
    /* 89 */ "Le ch\x8Equier \x88 utiliser pour le mode ^1 sera demand\x8E lors de la saisie.",
    /* 90 */ "\x83tape ^1 sur ^2 : Op\x8Erations pr\x8E" "d\x8E" "finies",
    /* 91 */ "Les op\x8Erations pr\x8E" "d\x8E" "finies sont des mod\x8Fles d'op\x8Erations qui permettent une saisie tr\x8Fs rapide des d\x8Epenses courantes...",
    /* 92 */ "Ajouter les op. pr\x8E" "d\x8E" "finies",
    /* 93 */ "S\x8Electionnez les op\x8Erations pr\x8E" "d\x8E" "finies que vous souhaitez utiliser et cliquez sur le bouton ci-dessous.",
    /* 94 */ "Les op\x8Eration pr\x8E" "d\x8E" "finies s\x8Electionn\x8E" "es ont \x8Et\x8E ajout\x8E" "es.",
    /* 95 */ "\x83tape ^1 sur ^2 : Op\x8Erations automatiques",
    /* 96 */ "Les op\x8Erations automatiques g\x8En\x8Frent, \x88 votre place, les op\x8Erations r\x8Eguli\x8Fres comme le loyer, le salaire, etc.",
    /* 97 */ "Ajouter les op. automatiques",
    /* 98 */ "S\x8Electionnez les op\x8Erations automatiques que vous souhaitez utiliser et cliquez sur le bouton ci-dessous.",
    /* 99 */ "Les op\x8Erations automatiques s\x8Electionn\x8E" "es ont \x8Et\x8E ajout\x8E" "es.",
};

// last step of the account setup assistant
constexpr std::string_view kList436[] = {
    {},
    /* 1 */ "\x83tape ^1 sur ^2 : C'est fini !",
    /* 2 */ "Votre compte est maintenant param\x8Etr\x8E. Vous pouvez saisir vos op\x8Erations.",
    /* 3 */ "Cliquez sur Quitter pour quitter l'assistant de param\x8Etrage.",
    /* 4 */ "",
    /* 5 */ "",
    /* 6 */ "",
    /* 7 */ "",
};

// remittance, payment and selection texts of the operation list
constexpr std::string_view kList437[] = {
    {},
    /* 1 */ "Choisissez une remise",
    /* 2 */ " ",
    /* 3 */ " (",
    /* 4 */ "Compl\x8Ement",
    /* 5 */ " ()",
    /* 6 */ " (",
    /* 7 */ ")",
    /* 8 */ "Nouvele cat\x8Egorie",
    /* 9 */ " (liquidit\x8Es)",
    /* 10 */ "[",
    /* 11 */ "] ",
    /* 12 */ "/",
    /* 13 */ "/",
    /* 14 */ "Aucun mode de paiement n'est affect\x8E \x88 un ch\x8Equier !",
    /* 15 */ "S\x8Electionnez le mode",
    /* 16 */ "Montant de l'acompte ?",
    /* 17 */ "Cette commande ne peut s'appliquer \x88 ce type d'op\x8Eration !",
    /* 18 */ " (acompte)",
    /* 19 */ " (solde)",
    /* 20 */ "\x83" "dition",
    /* 21 */ "Total saisi : ^1",
    /* 22 */ "R\x8Eglement",
    /* 23 */ "Total r\x8Egl\x8E : ^1",
    /* 24 */ "Pointage",
    /* 25 */ "Total point\x8E : ^1",
    /* 26 */ "Addition",
    /* 27 */ "Total s\x8Electionn\x8E : ^1",
    /* 28 */ "Comptage",
    /* 29 */ "Op\x8Erations : ^1 s\x8Electionn\x8E" "es et ^2 montr\x8E" "es sur ^3",
    /* 30 */ " (-^2 \xA5 +^3)",
    /* 31 */ "Impossible de trouver l'op\x8Eration cr\x8E\x8E" "e lors du virement !",
    /* 32 */ "Impossible d'ouvrir le compte de destination !",
    /* 33 */ "Vous devez s\x8Electionner une op\x8Eration ayant fait l'objet d'un virement avec lien dynamique.",
    /* 34 */ "Le compte de caisse ^1 ne devrait pas \x90tre n\x8Egatif !",
    /* 35 */ "Le compte d'op\x8Erations non bancaires ^1 devrait avoir un solde nul !",
};

// simulation editor labels and period units
constexpr std::string_view kList438[] = {
    {},
    /* 1 */ " (",
    /* 2 */ ")",
    /* 3 */ "Simulation activ\x8E" "e [S]",
    /* 4 */ "Libell\x8E",
    /* 5 */ "Type",
    /* 6 */ "\xCB partir du",
    /* 7 */ "Jusqu'au",
    /* 8 */ "Tous les",
    /* 9 */ "Montant",
    /* 10 */ "S",
    /* 11 */ "Simulation",
    /* 12 */ "Automatique",
    /* 13 */ "Cat\x8Egorie",
    /* 14 */ "aujourd'hui",
    /* 15 */ "jours",
    /* 16 */ "semaines",
    /* 17 */ "mois",
    /* 18 */ "trimestres",
    /* 19 */ "ans",
    /* 20 */ "Confirmez-vous la suppression des \x8El\x8Ements de simulation s\x8Electionn\x8Es ?",
};

// securities quote update assistant
constexpr std::string_view kList439[] = {
    {},
    /* 1 */ "Assistant de mise \x88 jour des titres",
    /* 2 */ "Mise \x88 jour du cours des titres",
    /* 3 */ "Le cours de vos titres change tous les jours. Vous pouvez les r\x8E" "cup\x8Erer sur Internet ou simplement sur le journal.",
    /* 4 */ "Quillora vous permet de centraliser ces informations dans un seul fichier texte et mettre \x88 jour, d'un seul coup, tous vos titres.",
    /* 5 */ "La premi\x8Fre fois, il est conseill\x8E de g\x8En\x8Erer ce fichier afin que son contenu soit conforme \x88 ce qu'attend le logiciel.",
    /* 6 */ "Cr\x8E" "er un document de mise \x88 jour des titres",
    /* 7 */ "Lire un document de mise \x88 jour des titres",
    /* 8 */ "Pour conserver un lien dynamique avec le document et mettre \x88 jour automatiquement vos titres \x88 l'ouverture du compte, cochez :",
    /* 9 */ "Conserver un lien dynamique",
    /* 10 */ "Votre compte est actuellement dynamiquement li\x8E \x88 un document de mise \x88 jour des cours. Que souhaitez-vous faire ?",
    /* 11 */ "Mettre \x88 jour le cours des titres",
    /* 12 */ "Ouvrir le document de mise \x88 jour",
    /* 13 */ "Changer de document de mise \x88 jour",
    /* 14 */ "Arr\x90ter la mise \x88 jour des titres \x88 l'ouverture du compte",
    /* 15 */ "R\x8E" "cup\x8Eration des cours sur Internet",
    /* 16 */ "Une erreur est intervenue (^1)",
    /* 17 */ "Une erreur est intervenue !",
    /* 18 */ "Plusieurs erreurs sont intervenues dont : ^1",
    /* 19 */ "Plusieurs erreurs sont intervenues !",
};

// bank statement module labels
constexpr std::string_view kList440[] = {
    {},
    /* 1 */ "?",
    /* 2 */ "D\x8E" "but",
    /* 3 */ "Fin",
    /* 4 */ "Solde initial",
    /* 5 */ "D\x8E" "bit",
    /* 6 */ "Cr\x8E" "dit",
    /* 7 */ "Total",
    /* 8 */ "Solde final",
    /* 9 */ "PDF",
};

// downloaded-operations reconciliation texts
constexpr std::string_view kList441[] = {
    {},
    /* 1 */ "La devise du compte ne correspond pas \x88 celle indiqu\x8E" "e dans le fichier CMI !",
    /* 2 */ " \xA5 ",
    /* 3 */ "-,--",
    /* 4 */ "Date de pointage [Date \xC3]",
    /* 5 */ "No de pi\x8F" "ce [No]",
    /* 6 */ "Libell\x8E",
    /* 7 */ "Montant",
    /* 8 */ "D\x8Epense",
    /* 9 */ "Recette",
    /* 10 */ "\xA5",
    /* 11 */ "Ecritures s\x8Electionn\x8E" "es : ^1 - Op\x8Erations s\x8Electionn\x8E" "es : ^2 - Diff\x8Erence : ^3",
};

// complement entry of the operation list
constexpr std::string_view kList442[] = {
    {},
    /* 1 */ "Compl\x8Ement",
};

// operation dialog titles
constexpr std::string_view kList443[] = {
    {},
    /* 1 */ "Nouvelle op\x8Eration",
    /* 2 */ "Duplication d'op\x8Eration",
    /* 3 */ "Modification d'op\x8Eration",
    /* 4 */ " [Virement sur ^1]",
    /* 5 */ "Nouvelle sous-op\x8Eration",
    /* 6 */ "Duplication de sous-op\x8Eration",
    /* 7 */ "Modification de sous-op\x8Eration",
    /* 8 */ "Erreur dans formule !",
    /* 9 */ "Erreur dans formule !",
    /* 10 */ "Texte 1",
    /* 11 */ "Texte 2",
    /* 12 */ " ^1 /",
    /* 13 */ "()",
    /* 14 */ "()",
    /* 15 */ " (au ",
    /* 16 */ ")",
    /* 17 */ " (",
    /* 18 */ "Attention, ce num\x8Ero de ch\x8Fque est d\x8Ej\x88 utilis\x8E, voulez-vous continuer ?",
    /* 19 */ "Attention, ce num\x8Ero de ch\x8Fque est d\x8Ej\x88 utilis\x8E !",
};

// joiners of month lists
constexpr std::string_view kList444[] = {
    {},
    /* 1 */ "Mois",
    /* 2 */ ", ",
    /* 3 */ ", ",
    /* 4 */ "et",
};

// account repair assistant and euro conversion completion
constexpr std::string_view kList445[] = {
    {},
    /* 1 */ "Assistant de r\x8Eparation de compte",
    /* 2 */ "Bienvenue dans l'assistant de r\x8Eparation de compte",
    /* 3 */ "Cet assistant va vous permettre de r\x8Eparer un compte...",
    /* 4 */ "Ouvrir le compte et recalculer les totaux",
    /* 5 */ "R\x8Eparer le contenu du compte endommag\x8E",
    /* 6 */ "R\x8Eparer les op\x8Erations g\x8En\x8Er\x8E" "es automatiquement",
    /* 7 */ "Quel type d'intervention souhaitez-vous effectuer ?",
    /* 8 */ "Analyse du compte...",
    /* 9 */ "R\x8Eparer les ressources",
    /* 10 */ "Analyse des ressources (cat\x8Egories, modes, etc) :",
    /* 11 */ "Aucun probl\x8Fme apparent !",
    /* 12 */ "R\x8Eparer les donn\x8E" "es",
    /* 13 */ "Analyse des donn\x8E" "es (op\x8Erations et sous-op\x8Erations) :",
    /* 14 */ "Aucun probl\x8Fme apparent !",
    /* 15 */ " [REP]",
    /* 16 */ "R\x8Eparation compl\x8Fte des ressources !",
    /* 17 */ "Copie compl\x8Fte des ressources.",
    /* 18 */ "R\x8Eparation compl\x8Fte des donn\x8E" "es !",
    /* 19 */ "Copie compl\x8Fte des donn\x8E" "es.",
    /* 20 */ "R\x8Esultat de la r\x8Eparation...",
    /* 21 */ "Le fichier r\x8Epar\x8E porte le nom du compte suivi de [REP] !",
    /* 22 */ "Partie ressources (cat\x8Egories, modes, etc) :",
    /* 23 */ "Partie donn\x8E" "es (op\x8Erations et sous-op\x8Erations) :",
    /* 24 */ "Impossible d'ouvrir le fichier endommag\x8E !",
    /* 25 */ "Impossible d'obtenir la taille du fichier endommag\x8E !",
    /* 26 */ "Impossible de lire le fichier endommag\x8E !",
    /* 27 */ "Impossible d'ouvrir le fichier r\x8Epar\x8E !",
    /* 28 */ "Impossible de copier vers le fichier r\x8Epar\x8E !",
    /* 29 */ "Impossible de fermer le fichier r\x8Epar\x8E !",
    /* 30 */ "Impossible de fermer le fichier endommag\x8E !",
    /* 31 */ "Impossible d'ouvrir le ResFork endommag\x8E !",
    /* 32 */ "Impossible d'ouvrir le ResFork r\x8Epar\x8E !",
    /* 33 */ "Impossible d'obtenir la taille du ResFork !",
    /* 34 */ "Impossible de positionner la marque \x88 0 !",
    /* 35 */ "Impossible de lire l'en-t\x90te du ResFork !",
    /* 36 */ "Erreur d'offset des donn\x8E" "es !",
    /* 37 */ "Erreur d'offset de la map !",
    /* 38 */ "La taille du fichier est incorrecte ou l'en-t\x90te est faux !",
    /* 39 */ "Impossible de positionner la marque sur l'en-t\x90te de la map !",
    /* 40 */ "Impossible de lire l'en-t\x90te de la map !",
    /* 41 */ "Offset de la liste de types diff\x8Erente de taille en-t\x90te Map !",
    /* 42 */ "Impossible de positionner la marque sur la liste des types !",
    /* 43 */ "Impossible de lire le nombre de types !",
    /* 44 */ "Ressource inconnue irr\x8E" "cup\x8Erable",
    /* 45 */ "Donn\x8E" "e irr\x8E" "cup\x8Erable !",
    /* 46 */ "Donn\x8E" "es ressource irr\x8E" "cup\x8Erables !",
    /* 47 */ "Taille ressource modifi\x8E" "e !",
    /* 48 */ "non r\x8E" "cup\x8Er\x8E",
    /* 49 */ "Nom ressource irr\x8E" "cup\x8Erable !",
    /* 50 */ "Nom ressource irr\x8E" "cup\x8Erable !",
    /* 51 */ "Nom de ressource trop long !",
    /* 52 */ "non r\x8E" "cup\x8Er\x8E",
    /* 53 */ "Nom de ressource irr\x8E" "cup\x8Erable !",
    /* 54 */ "Procedure interrompue, m\x8Emoire satur\x8E" "e !",
    /* 55 */ "Impossible d'ouvrir le fichier endommag\x8E !",
    /* 56 */ "Impossible d'obtenir la taille du fichier endommag\x8E !",
    /* 57 */ "Impossible de lire le fichier endommag\x8E !",
    /* 58 */ "Impossible d'ouvrir le fichier r\x8Epar\x8E !",
    /* 59 */ "Impossible de copier vers le fichier r\x8Epar\x8E !",
    /* 60 */ "Impossible de fermer le fichier r\x8Epar\x8E !",
    /* 61 */ "Impossible de fermer le fichier endommag\x8E !",
    /* 62 */ "Impossible d'ouvrir la partie donn\x8E" "es du fichier endommag\x8E !",
    /* 63 */ "Impossible d'ouvrir la partie donn\x8E" "es du fichier destination !",
    /* 64 */ "Impossible d'obtenir la taille du fichier endommag\x8E !",
    /* 65 */ "Impossible de lire le contenu du fichier endommag\x8E !",
    /* 66 */ "Fichier endommag\x8E trop petit !",
    /* 67 */ "Mauvais num\x8Ero de version du compte !",
    /* 68 */ "Impossible d'\x8E" "crire l'en-t\x90te du compte !",
    /* 69 */ "Mauvais marker dans un bloc de donn\x8E" "es!",
    /* 70 */ "Impossible d'\x8E" "crire une op\x8Eration !",
    /* 71 */ "Impossible d'\x8E" "crire une sous-op\x8Eration !",
    /* 72 */ "Type de donn\x8E" "es inconnu !",
    /* 73 */ "Compl\x8Eter la conversion Euro effectu\x8E" "e avec QLR35.",
    /* 74 */ "Compl\x8Ement de conversion Euro.",
    /* 75 */ "Cet outil vous permet de compl\x8Eter la conversion d'un compte en Euro effectu\x8E" "e avec QLR35 (objectifs du bilan et simulations de tr\x8Esorerie).",
    /* 76 */ "De plus, QLR36 conserve les montants d'origine. Ainsi, un achat de 100F dans un compte en Euro s'affiche bien 100F et non 99,97F.",
    /* 77 */ "Cet outil retrouve donc, et au mieux, ces montants d'origine.",
    /* 78 */ "D'autre part, vous pouvez compl\x8Eter la conversion en Euro du groupe de comptes r\x8E" "alis\x8E" "e avec QLR35 (objectifs du bilan global et budget) en cochant la case ci-dessous :",
    /* 79 */ "Attention, vous ne devez compl\x8Eter la conversion du groupe de comptes qu'une seule fois.",
    /* 80 */ "Compl\x8Eter la conversion du groupe de comptes.",
    /* 81 */ "Veuillez indiquer la devise d'origine et cliquer sur le bouton Fin...",
    /* 82 */ "Purger les montants d'origine.",
};

// file-format conversion assistant
constexpr std::string_view kList446[] = {
    {},
    /* 1 */ "Assistant de conversion au format QLR3 et QLR4",
    /* 2 */ "Bienvenue dans l'assistant de conversion du groupe",
    /* 3 */ "Cet assistant va vous permettre de mettre \x88 jour votre groupe de comptes...",
    /* 4 */ "Ne pas convertir au format QLR3/QLR4",
    /* 5 */ "Apr\x8Fs conversion, votre ancien groupe de comptes sera conserv\x8E, et le nouveau sera plac\x8E \x88 c\x99t\x8E avec l'extension [QLR4] \x88 la suite de son nom.",
    /* 6 */ "Si vous souhaitez ouvrir le groupe de comptes sans le convertir, cochez la case\xCAsuivante :",
    /* 7 */ "Pour continuer, cliquez sur le bouton Suite...",
    /* 8 */ " [QLR2]",
    /* 9 */ " [QLR4]",
    /* 10 */ "Assistant de conversion au format QLR3/QLR4",
    /* 11 */ "Bienvenue dans l'assistant de conversion de compte",
    /* 12 */ "Cet assistant va vous permettre de mettre \x88 jour votre compte au format QLR3/QLR4...",
    /* 13 */ "Ne pas convertir au format QLR3/QLR4",
    /* 14 */ "Apr\x8Fs conversion, votre ancien compte sera conserv\x8E, et le nouveau sera plac\x8E \x88 c\x99t\x8E avec l'extension [QLR4] \x88 la suite de son nom.",
    /* 15 */ "Important : dans vos autres comptes, vous devrez modifier les destinations de virement pour indiquer le compte converti [QLR4] et non l'ancien [QLR2].",
    /* 16 */ "Si vous souhaitez ouvrir le compte au format QLR2, cochez la case\xCA:",
    /* 17 */ "Pour continuer, cliquez sur le bouton Suite...",
    /* 18 */ " [QLR2]",
    /* 19 */ " [QLR4]",
    /* 20 */ "Assistant de mise \x88 jour des comptes QLR4",
    /* 21 */ "\x83tape 1 sur 2 : Mise \x88 jour de la devise...",
    /* 22 */ "Dans QLR3/QLR4, la devise du compte est m\x8Emoris\x8E" "e dans le compte lui-m\x90me, raison pour laquelle vous devez la pr\x8E" "ciser \x88 nouveau, si n\x8E" "cessaire.",
    /* 23 */ "Devise du compte...",
    /* 24 */ "Cliquez sur le bouton ci-dessous pour pr\x8E" "ciser la devise du compte\xCA:",
    /* 25 */ "\x83tape 2 sur 2 : Mise \x88 jour de l'historique...",
    /* 26 */ "\x83tape 1 sur 1 : Mise \x88 jour de l'historique...",
    /* 27 */ "QLR4 permet de comparer plusieurs ann\x8E" "es cons\x8E" "cutives. Pour cela, vous devez int\x8Egrer les comptes des autres ann\x8E" "es...",
    /* 28 */ "Ann\x8E" "e ant\x8Erieure (suppression du lien dynamique de report)",
    /* 29 */ "Ann\x8E" "e ant\x8Erieure",
    /* 30 */ "Ann\x8E" "e post\x8Erieure (obligatoire pour les comptes Titres)",
    /* 31 */ "Importer un compte...",
    /* 32 */ "Indiquez si le compte que vous allez importer est d'une ann\x8E" "e ant\x8Erieure ou post\x8Erieure :",
    /* 33 */ "Le compte a \x8Et\x8E import\x8E avec succ\x8Fs. Vous pouvez en importer d'autres.",
    /* 34 */ "Une erreur est intervenue lors de l'import du compte !",
};

// keychain question and bank identity labels
constexpr std::string_view kList447[] = {
    {},
    /* 1 */ "Souhaitez-vous ajouter ce mot de passe \x88 votre trousseau de cl\x8Es ?",
    /* 2 */ "r",
    /* 3 */ "RIB : ",
    /* 4 */ "IBAN : ",
    /* 5 */ "BIC : ",
};

// account book report assistant and printout
constexpr std::string_view kList500[] = {
    {},
    /* 1 */ "^1 (Livre de comptes)",
    /* 2 */ "Livre de comptes",
    /* 3 */ "\x83" "dition du livre de comptes",
    /* 4 */ "Le livre de comptes liste toutes les op\x8Erations sur une p\x8Eriode, class\x8E" "es selon votre choix.",
    /* 5 */ "Veuillez indiquer sur quelle p\x8Eriode :",
    /* 6 */ "\xCB partir du :",
    /* 7 */ "jusqu'au :",
    /* 8 */ "Extraire les op\x8Erations de quels comptes :",
    /* 9 */ "Tous les comptes du groupe",
    /* 10 */ "Les comptes du groupe avec l'option Bilan",
    /* 11 */ "Cliquez sur Suite pour passer \x88 l'\x8Etape suivante.",
    /* 12 */ "Classement des op\x8Erations",
    /* 13 */ "Veuillez choisir sur quel crit\x8Fre trier les op\x8Erations :",
    /* 14 */ "Par cat\x8Egorie, puis par mois",
    /* 15 */ "Par mois, puis par cat\x8Egorie",
    /* 16 */ "Par affectation, puis par mois",
    /* 17 */ "Par mois, puis par affectation",
    /* 18 */ "Par affectation, puis par cat\x8Egorie",
    /* 19 */ "Par cat\x8Egorie, puis par affectation",
    /* 20 */ "Cliquez sur Suite pour g\x8En\x8Erer un aper\x8Du du Livre de comptes.",
    /* 21 */ "Livre de comptes du ^1 au ^2",
    /* 22 */ "- ^1 -",
    /* 23 */ "Montant",
    /* 24 */ "HT",
    /* 25 */ "Taux",
    /* 26 */ "TVA",
    /* 27 */ "TTC",
    /* 28 */ "Total ^1",
    /* 29 */ "Total",
    /* 30 */ "Total ^1",
    /* 31 */ "Total g\x8En\x8Eral",
};

// processor requirement message
constexpr std::string_view kList502[] = {
    {},
    /* 1 */ "Cette version de Quillora n\x8E" "cessite un ordinateur \x8Equip\x8E d'un processeur PowerPC !",
};

// conversion of old export libraries
constexpr std::string_view kList503[] = {
    {},
    /* 1 */ "Importer les cat\x8Egories\xCA?",
    /* 2 */ "Convertir au nouveau format d'export les cat\x8Egories de la biblioth\x8Fque\xCA?",
    /* 3 */ "Cat\x8Egories",
    /* 4 */ " (cat\x8Egories)",
    /* 5 */ "Importer les modes de paiement\xCA?",
    /* 6 */ "Convertir au nouveau format d'export les modes de paiement de la biblioth\x8Fque\xCA?",
    /* 7 */ "Modes",
    /* 8 */ " (modes)",
    /* 9 */ "Importer le dictionnaire\xCA?",
    /* 10 */ "Convertir au nouveau format d'export le dictionnaire de la biblioth\x8Fque\xCA?",
    /* 11 */ "Dictionnaire",
    /* 12 */ " (dico)",
    /* 13 */ "Importer les titres\xCA?",
    /* 14 */ "Convertir au nouveau format d'export les titres de la biblioth\x8Fque\xCA?",
    /* 15 */ "Titres",
    /* 16 */ " (titres)",
};

// conversion of another program's export file into text files
constexpr std::string_view kList504[] = {
    {},
    /* 1 */ "Vous allez convertir le fichier export\x8E de Gestcomptes\xAA 2 en plusieurs fichiers Texte (un par compte) \x88 importer dans QLR...",
    /* 2 */ "Le fichier d'export Gestcomptes 2 ne semble pas correct !",
    /* 3 */ "Conversion Gestcomptes 2 en cours...",
    /* 4 */ " (",
    /* 5 */ ")",
    /* 6 */ "Conversion du compte ",
    /* 7 */ "Date",
    /* 8 */ "Date point\x8E",
    /* 9 */ "Libell\x8E",
    /* 10 */ "No pi\x8F" "ce",
    /* 11 */ "Cat\x8Egorie",
    /* 12 */ "Mois",
    /* 13 */ "Mode",
    /* 14 */ "Statut",
    /* 15 */ "Montant",
    /* 16 */ "Point\x8E",
    /* 17 */ "Engag\x8E",
    /* 18 */ "Les fichiers Texte associ\x8Es aux comptes ont \x8Et\x8E g\x8En\x8Er\x8Es \x88 c\x99t\x8E du fichier d'export Gestcomptes 2. Vous pouvez les importer dans des comptes vierges QLR (ne pas oublier d'ajuster les reports de soldes).",
};

// names and states of quotes, delivery notes, invoices and credit notes
constexpr std::string_view kList600[] = {
    {},
    /* 1 */ "Devis",
    /* 2 */ "devis",
    /* 3 */ "Devis en cours",
    /* 4 */ "devis en cours",
    /* 5 */ "Devis accept\x8E",
    /* 6 */ "devis accept\x8E",
    /* 7 */ "Devis refus\x8E",
    /* 8 */ "devis refus\x8E",
    /* 9 */ "Bon de livraison",
    /* 10 */ "bon de livraison",
    /* 11 */ "Facture",
    /* 12 */ "facture",
    /* 13 */ "Avoir",
    /* 14 */ "avoir",
    /* 15 */ "Avoir marchandise",
    /* 16 */ "avoir marchandise",
    /* 17 */ "Avoir financier",
    /* 18 */ "avoir financier",
    /* 19 */ "Client",
    /* 20 */ "client",
    /* 21 */ "Clients",
    /* 22 */ "clients",
    /* 23 */ "Fournisseur",
    /* 24 */ "fournisseur",
    /* 25 */ "Fournisseurs",
    /* 26 */ "fournisseurs",
    /* 27 */ "Associ\x8E",
    /* 28 */ "associ\x8E",
    /* 29 */ "Associ\x8Es",
    /* 30 */ "associ\x8Es",
    /* 31 */ "Employ\x8E",
    /* 32 */ "employ\x8E",
    /* 33 */ "Employ\x8Es",
    /* 34 */ "employ\x8Es",
    /* 35 */ "Autre tiers",
    /* 36 */ "autre tiers",
    /* 37 */ "Autres tiers",
    /* 38 */ "autres tiers",
    /* 39 */ "lin\x8E" "aire",
    /* 40 */ "Lin\x8E" "aire",
    /* 41 */ "d\x8Egressif",
    /* 42 */ "D\x8Egressif",
};

// group list column names for professional accounts and the lock date
constexpr std::string_view kList601[] = {
    {},
    /* 1 */ "Compte professionnel [Pro]",
    /* 2 */ "Date de verrouillage [Verrou]",
};

// names of the company's record sets
constexpr std::string_view kList602[] = {
    {},
    /* 1 */ "Familles",
    /* 2 */ "Tiers",
    /* 3 */ "Taux de TVA",
    /* 4 */ "Articles",
    /* 5 */ "Devis",
    /* 6 */ "Bons de livraison",
    /* 7 */ "Factures",
    /* 8 */ "TVA non applicable",
    /* 9 */ "TVA retenue \x88 la source",
    /* 10 */ "TVA",
    /* 11 */ "Pr\x8E" "compte - TVA non app",
    /* 12 */ "Pr\x8E" "compte - TVA retenue",
    /* 13 */ "Pr\x8E" "compte - TVA",
    /* 14 */ "Relances",
    /* 15 */ "Emails de r\x8Fglement",
    /* 16 */ "Emails d'envoi de documents",
    /* 17 */ "Emails tiers",
    /* 18 */ "Documents",
    /* 19 */ "Mod\x8Fles",
    /* 20 */ "Devis",
    /* 21 */ "Bons de livraison",
    /* 22 */ "Factures",
    /* 23 */ "Relances",
    /* 24 */ "A Nouveaux",
};

// company group messages
constexpr std::string_view kList603[] = {
    {},
    /* 1 */ "Impossible d'ouvrir cette version de fichier !",
    /* 2 */ "Ouverture du groupe de comptes...",
    /* 3 */ "Probl\x8Fme de lecture du groupe de comptes Pro !",
    /* 4 */ "Le groupe de comptes Pro est endommag\x8E, le r\x8Eparer ?",
    /* 5 */ {},
    /* 6 */ {},
    /* 7 */ "Convertir \xD2^1\xD3 en groupe de comptes Pro ?",
    /* 8 */ "Les liens entre les factures et ce compte vont \x90tre supprim\x8Es, continuer ?",
    /* 9 */ "Le groupe de comptes sera prot\x8Eg\x8E par mot de passe. Il vous sera demand\x8E \x88 chaque ouverture.",
    /* 10 */ "Attention, votre groupe de comptes ne sera pas ou plus prot\x8Eg\x8E par mot de passe.",
    /* 11 */ "Souhaitez-vous ouvrir tous les comptes Pro ?",
};

// company preference tab names
constexpr std::string_view kList604[] = {
    {},
    /* 1 */ "Identit\x8E",
    /* 2 */ "Groupe",
    /* 3 */ "Couleurs",
    /* 4 */ "Devises",
    /* 5 */ "Modes",
    /* 6 */ "Cat\x8Egories",
    /* 7 */ "Affectations",
    /* 8 */ "Filtres",
    /* 9 */ "Postes",
    /* 10 */ "S\x8Elections",
    /* 11 */ "Sauvegarde",
    /* 12 */ "Listes",
    /* 13 */ "TVA",
    /* 14 */ "D\x8E" "clarations",
    /* 15 */ "Taux TVA",
    /* 16 */ "Tiers",
    /* 17 */ "Affaires",
    /* 18 */ "Articles",
    /* 19 */ "Achats",
    /* 20 */ "Factures",
    /* 21 */ "Familles",
    /* 22 */ "R\x8Epertoires",
    /* 23 */ "Activit\x8E",
    /* 24 */ "Bar\x8Fmes",
    /* 25 */ "Synchro",
    /* 26 */ "Site marchand",
    /* 27 */ "QLR Online",
};

// company preference tab descriptions
constexpr std::string_view kList605[] = {
    {},
    /* 1 */ "Vos coordonn\x8E" "es...",
    /* 2 */ "Vos pr\x8E" "f\x8Erences du groupe de comptes...",
    /* 3 */ "Votre palette de couleurs (Option + Modifier pour renommer)...",
    /* 4 */ "Vos devises...",
    /* 5 */ "Vos modes de paiement globaux...",
    /* 6 */ "Vos cat\x8Egories globales...",
    /* 7 */ "Vos affectations globales...",
    /* 8 */ "Vos feuilles de filtres et leurs filtres associ\x8Es...",
    /* 9 */ "Vos postes budg\x8Etaires (groupements de cat\x8Egories)...",
    /* 10 */ "Vos s\x8Elections globales pr\x8E" "d\x8E" "finies...",
    /* 11 */ "Sauvegardez vos comptes automatiquement...",
    /* 12 */ "Vos param\x8Ftres de calcul de la TVA \x88 reverser...",
    /* 13 */ "Vos d\x8E" "clarations de TVA...",
    /* 14 */ "Vos taux de TVA et leur affectation...",
    /* 15 */ "Vos clients, fournisseurs...",
    /* 16 */ "Vos diff\x8Erentes affaires...",
    /* 17 */ "Vos diff\x8Erents articles...",
    /* 18 */ "Vos pr\x8E" "f\x8Erences d'achats...",
    /* 19 */ "Vos pr\x8E" "f\x8Erences de facturation...",
    /* 20 */ "Vos familles comptables",
    /* 21 */ "R\x8Epertoires externes...",
};

// invoicing defaults (number formats, labels, states) and invoice messages
constexpr std::string_view kList606[] = {
    {},
    /* 1 */ "D\xC7" "AA\xC8\xC7MM\xC8\xC7NNNN\xC8",
    /* 2 */ "BL\xC7" "AA\xC8\xC7MM\xC8\xC7NNNN\xC8",
    /* 3 */ "F\xC7" "AA\xC8\xC7MM\xC8\xC7NNNN\xC8",
    /* 4 */ "Libell\x8E 1",
    /* 5 */ "Libell\x8E 2",
    /* 6 */ "Libell\x8E 3",
    /* 7 */ "Libell\x8E 4",
    /* 8 */ "D",
    /* 9 */ "DA",
    /* 10 */ "DR",
    /* 11 */ "BL",
    /* 12 */ "F",
    /* 13 */ "En cours",
    /* 14 */ "Accept\x8E",
    /* 15 */ "Refus\x8E",
    /* 16 */ "Impossible de trouver le compte sur lequel est comptabilis\x8E" "e la facture !",
    /* 17 */ "Impossible d'ouvrir le compte o\x9D doit \x90tre cr\x8E\x8E" "e l'op\x8Eration !",
    /* 18 */ "Impossible de trouver l'op\x8Eration sur laquelle est comptabilis\x8E" "e la facture !",
    /* 19 */ "Impossible de modifier ou de supprimer l'op\x8Eration, elle est point\x8E" "e !",
    /* 20 */ "Au moins un document n'a pu etre ouvert ou imprim\x8E !",
    /* 21 */ "Supprimer le document du devis ?",
    /* 22 */ "Supprimer le document du bon de livraison ?",
    /* 23 */ "Supprimer le document de la facture ?",
    /* 24 */ "Supprimer les documents (fichiers) associ\x8Es ?",
    /* 25 */ "Supprimer les factures, BL ou devis s\x8Electionn\x8Es ?",
    /* 26 */ "Certains \x8El\x8Ements ne sont pas des factures ou sont des factures sold\x8E" "es !",
    /* 27 */ "G\x8En\x8Erer ^1 lettre(s) de relance ?",
    /* 28 */ "^1 - Relance ^2",
    /* 29 */ " (acompte)",
    /* 30 */ " (solde)",
    /* 31 */ "Remplacer le document de devis pr\x8E" "c\x8E" "dent ?",
    /* 32 */ "Remplacer le document de bon de livraison pr\x8E" "c\x8E" "dent ?",
    /* 33 */ "Remplacer le document de facture pr\x8E" "c\x8E" "dent ?",
    /* 34 */ "Voulez-vous mettre \x88 jour l'historique de ^1 dans ^2 ?",
    /* 35 */ "Impossible d'acc\x8E" "der \x88 ^1 !",
    /* 36 */ "Historique de ^1 dans ^2 mis \x88 jour.",
    /* 37 */ "Facture no ^1 d'un montant de ^2\xDB, \x8E" "ch\x8E" "ance au ^3.",
    /* 38 */ "Facture no ^1 d'un montant de ^2\xDB, \x8E" "ch\x8E" "ance au ^3, r\x8Egl\x8E" "e.",
    /* 39 */ "Facture no ^1 d'un montant de ^2\xDB, \x8E" "ch\x8E" "ance au ^3, acompte de ^4\xDB, solde de ^5\xDB.",
    /* 40 */ "Bon de livraison no ^1.",
    /* 41 */ "Devis no ^1 d'un montant de ^2\xDB.",
    /* 42 */ "R\x8Eglement de ^4\xDB de la facture no ^1, solde : ^5\xDB.",
    /* 43 */ "R\x8Eglement du solde de la facture no ^1 de ^4\xDB.",
    /* 44 */ "Mettre \x88 jour le solde de la facture ^1 ?",
};

// purchase number formats
constexpr std::string_view kList607[] = {
    {},
    /* 1 */ "A\xC7" "AA\xC8\xC7MM\xC8\xC7NNNN\xC8",
    /* 2 */ "",
    /* 3 */ "",
};

// payment terms
constexpr std::string_view kList608[] = {
    {},
    /* 1 */ "Ech\x8E" "ance au ^1",
    /* 2 */ "\xCB r\x8E" "ception de facture",
    /* 3 */ "\xCB 30 jours",
    /* 4 */ "\xCB 30 jours fin de mois",
    /* 5 */ "\xCB 30 jours le 10",
    /* 6 */ "\xCB 60 jours",
    /* 7 */ "\xCB 60 jours fin de mois",
    /* 8 */ "\xCB 60 jours le 10",
    /* 9 */ "\xCB 90 jours",
    /* 10 */ "\xCB 90 jours fin de mois",
    /* 11 */ "\xCB 90 jours le 10",
    /* 12 */ "Solde \x88 la livraison",
    /* 13 */ "Solde \x88 l'installation",
    /* 14 */ "Sold\x8E" "e",
    /* 15 */ "\xCB 45 jours",
};

// business case list editor prompts
constexpr std::string_view kList609[] = {
    {},
    /* 1 */ "Nouveau nom pour l'affaire ?",
    /* 2 */ "Attention, cette affaire existe d\x8Ej\x88, regrouper les deux affaires ensemble ?",
    /* 3 */ "Impossible de supprimer cette affaire, elle est utilis\x8E" "e dans ^1 !",
    /* 4 */ "Confirmez-vous la suppression de l'affaire ^1 ?",
    /* 5 */ "Regrouper avec quelle affaire ?",
    /* 6 */ "S\x8Electionnez une affaire :",
};

// article list editor prompts
constexpr std::string_view kList610[] = {
    {},
    /* 1 */ "Nouveau nom pour l'article ?",
    /* 2 */ "Attention, cet article existe d\x8Ej\x88, regrouper les deux articles ensemble ?",
    /* 3 */ "Impossible de supprimer cet article, il est utilis\x8E dans ^1 !",
    /* 4 */ "Confirmez-vous la suppression de l'article ^1 ?",
    /* 5 */ "Regrouper avec quel article ?",
};

// third party list editor prompts
constexpr std::string_view kList611[] = {
    {},
    /* 1 */ "Nouveau nom pour le tiers ?",
    /* 2 */ "Attention, ce tiers existe d\x8Ej\x88, regrouper les deux tiers ensemble ?",
    /* 3 */ "Impossible de supprimer ce tiers, il est utilis\x8E dans ^1 !",
    /* 4 */ "Confirmez-vous la suppression du tiers ^1 ?",
    /* 5 */ "Regrouper avec quelle tiers ?",
};

// address-book link menu texts
constexpr std::string_view kList612[] = {
    {},
    /* 1 */ "Recherche dans ^1...",
    /* 2 */ "Ajouter \x88 ^1",
    /* 3 */ "Modifier dans ^1",
    /* 4 */ "Mettre \x88 jour \x88 partir de ^1",
    /* 5 */ "Rompre le lien avec ^1",
};

// remote address-book connection fields
constexpr std::string_view kList613[] = {
    {},
    /* 1 */ "Veuillez entrer le mot de passe :",
    /* 2 */ "Adresse URL",
    /* 3 */ "127.0.0.1:8080",
    /* 4 */ "Vos initiales",
    /* 5 */ "",
    /* 6 */ "Votre identifiant",
    /* 7 */ "Nom",
};

// third party address-book synchronisation messages
constexpr std::string_view kList614[] = {
    {},
    /* 1 */ "Voulez-vous cr\x8E" "er le tiers dans ^1 ?",
    /* 2 */ "Voulez-vous mettre \x88 jour le tiers dans ^1 ?",
    /* 3 */ "Impossible d'acc\x8E" "der \x88 ^1 !",
    /* 4 */ "Impossible d'ouvrir ^1 !",
    /* 5 */ "Le tiers a \x8Et\x8E ajout\x8E dans ^1.",
    /* 6 */ "Le tiers n'a pu \x90tre ajout\x8E dans ^1.",
    /* 7 */ "Le tiers a \x8Et\x8E modifi\x8E dans ^1.",
    /* 8 */ "Le tiers n'a pu \x90tre modifi\x8E dans ^1.",
    /* 9 */ "Voulez-vous mettre \x88 jour le tiers \x88 partir de ^1 ?",
    /* 10 */ "Le tiers n'a pu \x90tre mis \x88 jour !",
    /* 11 */ "Ev\x8Enement ajout\x8E au tiers dans ^1.",
    /* 12 */ "L'\x8Ev\x8Enement n'a pu \x90tre ajout\x8E au tiers dans ^1.",
    /* 13 */ "Veuillez choisir un r\x8Epertoire",
    /* 14 */ "Veuillez choisir un client dans ^1",
};

// address-book search results
constexpr std::string_view kList615[] = {
    {},
    /* 1 */ "Une personne trouv\x8E" "e.",
    /* 2 */ "Une soci\x8Et\x8E trouv\x8E" "e.",
    /* 3 */ "Une personne ou soci\x8Et\x8E trouv\x8E" "e.",
    /* 4 */ "^1 personnes trouv\x8E" "es.",
    /* 5 */ "^1 soci\x8Et\x8Es trouv\x8E" "es.",
    /* 6 */ "^1 personnes ou soci\x8Et\x8Es trouv\x8E" "es.",
    /* 7 */ "^1 premi\x8Fres personnes trouv\x8E" "es.",
    /* 8 */ "^1 premi\x8Fres soci\x8Et\x8Es trouv\x8E" "es.",
    /* 9 */ "^1 premi\x8Fres personnes ou soci\x8Et\x8Es trouv\x8E" "es.",
};

}  // namespace

// Returns one built-in French text by list number and position. Positions count from 1, because
// slot 0 of each table is an empty view: list 444 with index 4 leads to "et", the fourth text and
// fifth array element. No replacement values are passed in, so markers such as ^1 are still to be
// filled by the caller. The bytes are Mac Roman and not UTF-8: an e acute is the single byte 0x8E,
// so the text must be converted before it reaches an API that expects Unicode.
std::string_view StringListText429To615(std::int32_t list, std::uint32_t index) {
    // The tables differ in length, so their array types differ too, and each case therefore names
    // its own table. Inside a table the position is fixed only by the order of the initializers;
    // the numbers in the inline comments are not checked by the compiler. Inserting or removing an
    // entry in the middle shifts the later ones and makes existing indexes pick other texts. A new
    // text belongs at the end, and a dropped one should leave {} in its slot.
    switch (list) {
    // Entries 10 to 15 report the address book update and 16 to 21 repeat the same sequence for
    // the calendar: success, explanation, automatic option, its label, error, reason. The mail
    // texts follow, then the phone ones. Entries 30 to 32 are pieces of one sentence with input
    // fields between them: "Prochaine date le", a date, "puis tous les", a number, "jours."
    // Entries 34 and 35 differ only in the key they name, Option or Majuscule.
    case 429: return Entry(kList429, index);
    // This list mixes several uses. The early entries describe variables, some with a sample of
    // the output, as in "Date (10/09/91)" at 20. From 36 on come short fragments, such as
    // separators and the digits 1 to 3 as text, and 48 to 51 report an export or import. Equal
    // texts occur more than once, for instance 12 and 17 or 19 and 31, so an index cannot be
    // recovered by searching for its text.
    case 430: return Entry(kList430, index);
    // These are names of dictionaries and not sentences for the user, and they mix English and
    // French spellings. Slot 5 is {} and holds its position so that "Filtres" stays at 6.
    // "Tr\x8Esorerie" contains a Mac Roman byte, so comparing it with a UTF-8 or Unicode name
    // needs a conversion first; the other names are plain ASCII.
    case 431: return Entry(kList431, index);
    // Slots 2 and 3 are {}, which keeps "TVA" at 4 and the conversion warning at 5. Entry 1 has
    // one ^1 marker for a single total covering operations and sub-operations together. Entry 5
    // ends in a question about showing the message again, so it needs a yes or no answer and not
    // just an acknowledgement.
    case 432: return Entry(kList432, index);
    // Two assistants share this list. Entries 1 to 9 belong to the change of the work-history
    // date, and 10 to 15 to the conversion of an account into another currency. Entry 5 asks for a
    // backup first because the operation reorganises the account file, so that advice should stay
    // ahead of the date input whose texts start at 6.
    case 433: return Entry(kList433, index);
    // Entries 1 to 8 guide the download and 9 to 14 the reading of the downloaded file. The choice
    // between 11 and 12 matters for the data: 12 is for QIF files with the month first, where
    // 03/04 means 4 March, while a day-first reading would give 3 April. Both readings are valid
    // dates, so a wrong choice need not cause an error.
    case 434: return Entry(kList434, index);
    // Creation texts come first, with fixed step numbers, and 10, 13 and 16 hold the same step
    // title for three ways to create the account. The set-up assistant starts at 19, and its step
    // titles carry ^1 for the current step and ^2 for the number of steps, so with 3 and 10 entry
    // 35 begins "\xC9tape 3 sur 10" in Latin-1 terms. In Mac Roman, byte 0xA5 is a bullet, 0xA1
    // the degree sign in "N°", and 0xD2 and 0xD3 are curly quotes.
    case 435: return Entry(kList435, index);
    // Entry 1 continues the step titles of list 435 and uses the same two markers, ^1 for the step
    // and ^2 for the total. The caller has to fill it with the same count as the earlier titles,
    // or the numbering will jump on the last page. Entry 3 names the button "Quitter" in its
    // sentence, so the text and the button's label have to change together.
    case 436: return Entry(kList436, index);
    // Many entries are fragments whose spaces count: " (acompte)" starts with a space so that it
    // can follow a label directly. Entry 29 uses ^1, ^2 and ^3, while 30 uses only ^2 and ^3.
    // Markers are therefore to be replaced by their number and not by the order in which they
    // appear; filling 30 from left to right with the first two values would show the wrong
    // figures.
    case 437: return Entry(kList437, index);
    // Entries 15 to 19 are period units from days to years, in plural form, and follow "Tous les"
    // at 8, as in "Tous les 2 mois". Entry 14, "aujourd'hui", sits directly before them but is no
    // unit, so a loop over the units has to start at 15. In entry 6 the byte 0xCB is a capital A
    // with grave accent, giving "À partir du".
    case 438: return Entry(kList438, index);
    // Entries 2 to 9 serve an account that has no linked quote document yet, and 10 to 14 one that
    // already has a link. The four error texts form a small grid: 16 and 17 are for a single
    // error, 18 and 19 for several. The even one of each pair has a ^1 for details and the odd one
    // has none. With no detail to show, the odd one avoids an empty pair of brackets or a dangling
    // colon.
    case 439: return Entry(kList439, index);
    // Short labels for a statement. "D\x8E" "but", "D\x8E" "bit" and "Cr\x8E" "dit" are cut after
    // the escape because a hexadecimal escape in C++ takes every hex digit that follows. Written
    // in one piece, \x8Eb would be read as one number, 0x8EB, which does not fit in a char.
    // Adjacent literals are joined only after the escapes are read, so the cut leaves no trace in
    // the text.
    case 440: return Entry(kList440, index);
    // Entries 4 and 5 hold a long name followed by a short form in square brackets, "No de pièce
    // [No]" for instance; the byte 0xC3 in entry 4 is a square root sign used as a tick. Entry 3,
    // "-,--", shows an amount that has no value, with the French decimal comma. Entry 11 takes
    // three values, the selected entries, the selected operations and their difference, in that
    // order.
    case 441: return Entry(kList441, index);
    // The table has two elements, the empty slot 0 and one text, so 1 is the only index with
    // something to show. The same word is also entry 4 of list 437; the two are separate copies,
    // and a change of wording has to be made in both places.
    case 442: return Entry(kList442, index);
    // Titles 1 to 3 are for an operation and 5 to 7 for a sub-operation, each in the order new,
    // duplicate, modify, so the sub-operation title lies 4 further on: 2 is the duplicate of an
    // operation and 2 + 4 = 6 that of a sub-operation. Entry 4 lies between them and is an ending
    // to add to a title. Entry 18 asks whether to continue with a cheque number already in use,
    // while 19 only states it.
    case 443: return Entry(kList443, index);
    // The separators at 2 and 3 contain their own trailing space, but "et" at 4 has none on either
    // side. Joining three months as "janvier, mars et mai" thus needs ", " as it stands and spaces
    // added around "et"; without them the result would read "marsetmai".
    case 444: return Entry(kList444, index);
    // Repair texts fill most of this list, and from 73 on it turns to completing a euro
    // conversion. The file errors 55 to 61 repeat 24 to 30 word for word, 31 places later, so a
    // wording change has to be made twice. The amounts in entry 76 come from rounding: at 6.55957
    // francs per euro, 100 F is 15.2449, stored as 15.24 euros, and 15.24 × 6.55957 gives 99.97 F.
    // Keeping the original amount avoids that loss.
    case 445: return Entry(kList445, index);
    // Entries 1 to 9 address a whole group and 10 to 19 a single account, partly with the same
    // words. The bracketed tags at 8, 9, 18 and 19 start with a space, so they can be appended to
    // a file name as they are. Step titles here have their numbers written out: 21 and 25 are
    // steps 1 and 2 of 2, and 26 replaces 25 when the history step is the only one.
    case 446: return Entry(kList446, index);
    // Entries 3 to 5 are prefixes that end in a colon and a space, so the bank identifier can
    // follow directly; trimming them would glue the value to the colon. Entry 1 is a question
    // about saving a password in the keychain and has no marker, so it does not tell the user
    // which account or group the password belongs to.
    case 447: return Entry(kList447, index);
    // List numbers jump from 447 to 500. Entries 14 to 19 are the six ordered pairs that three
    // criteria, category, month and allocation, allow (3 × 2), with each pair followed by its
    // reverse: 14 sorts by category then month, 15 by month then category. Entries 24 to 27 are
    // the tax columns: 100,00 HT at a rate of 20 % gives 20,00 TVA and 120,00 TTC. Entries 28 and
    // 30 have the same text but separate positions.
    case 500: return Entry(kList500, index);
    // There is no case for 501, so that number ends in the default branch. This table has one
    // message, at index 1, about the processor the program needs. In "n\x8E" "cessite" the literal
    // is cut because c is a hex digit, while "\x8Equip\x8E" needs no cut, since q ends the escape.
    case 502: return Entry(kList502, index);
    // Four kinds of data take four entries each, in the order import question, conversion
    // question, name, ending for a file or title: categories from 1, payment modes from 5,
    // dictionary from 9, securities from 13. With the kind counted from 0, the ending is at 4 ×
    // kind + 4, so the dictionary, kind 2, has " (dico)" at 12. The questions have a non-breaking
    // space before the question mark, which a search for an ordinary space will not match.
    case 503: return Entry(kList503, index);
    // Entries 7 to 17 are eleven column names for the text files, and their order here is that of
    // the indexes, so moving one would change which heading a caller gets. Entry 6 ends in a space
    // so that an account name can be appended. The byte 0xAA in entry 1 is the trade mark sign in
    // Mac Roman; read as Latin-1 it would show as a raised a.
    case 504: return Entry(kList504, index);
    // Up to 38 a capitalised form is followed by its lower-case form, but 39 to 42 go the other
    // way round, with "linéaire" at 39 before "Linéaire" at 40. Parties from 19 on take four
    // entries each: singular and plural, both in two cases. With the party counted from 0, the
    // lower-case plural is at 19 + 4 × party + 3, so partners, party 2, have "associés" at 30. A
    // rule of adding one for lower case therefore fails for the last four.
    case 600: return Entry(kList600, index);
    // Both entries follow the pattern of list 441, a full column name and then a short form in
    // square brackets, as in "Date de verrouillage [Verrou]". A translation or rewording has to
    // keep the brackets and the order, so that the two parts can still be told apart.
    case 601: return Entry(kList601, index);
    // Names recur in this list: "Devis" is at 5 and 20, "Bons de livraison" at 6 and 21,
    // "Factures" at 7 and 22, "Relances" at 14 and 23. A set has to be identified by its index and
    // not by its name. The tax names 8 to 10 come back at 11 to 13 with the prefix "Précompte - "
    // in the same order, so the matching entry is 3 further on: 9, tax withheld, pairs with 12.
    case 602: return Entry(kList602, index);
    // Slots 5 and 6 are {} and keep the later messages in place. Entries 9 and 10 are opposites,
    // one telling that a password will be asked for at each opening and the other that the group
    // is no longer or not protected, so swapping them would misinform the user about the
    // protection. Entry 8 warns that links between invoices and the account will be removed, and
    // so must be shown before the removal.
    case 603: return Entry(kList603, index);
    // Tab names, whose numbering matches the descriptions in list 605 only up to 11. "Listes" at
    // 12 has no description there, so from "TVA" at 13 to "Répertoires" at 22 the description is
    // one position lower: "Tiers" is 16 here and its description is 15. Entries 23 to 27 have no
    // description in that list.
    case 604: return Entry(kList604, index);
    // Descriptions for the tabs of list 604, which is longer. A tab's name index can be used
    // unchanged from 1 to 11 and has to be lowered by one from 13 to 22; using 16 for "Tiers"
    // directly would show the text about business cases. A tab added in the middle of either list
    // changes this relation and must be followed in the other.
    case 605: return Entry(kList605, index);
    case 606: return Entry(kList606, index);
    // Entry 1 has the same field syntax as the patterns at the start of list 606. Its first letter
    // A stands outside the guillemets and is a fixed prefix, while the AA after it is a field;
    // replacing letters without looking at the guillemets would mix the two up. The literal is cut
    // after \xC7 because A is a hex digit and would otherwise be taken into the escape.
    case 607: return Entry(kList607, index);
    // Entries 3 to 11 form a grid: 30, 60 and 90 days, each as plain days, end of month, and the
    // 10th. With the duration counted from 0 and the variant likewise, the index is 3 + 3 ×
    // duration + variant, so 60 days end of month is 3 + 3 + 1 = 7. The 45-day term is outside the
    // grid at 15, so indexes do not rise with the length of the term. Entry 1 takes a date in ^1.
    case 608: return Entry(kList608, index);
    // The first five prompts have the same order as in lists 610 and 611: rename, merge on a
    // duplicate name, refuse deletion, confirm deletion, choose a merge target. Entry 6 has no
    // counterpart there. The marker changes its meaning: in 3 ^1 is the place where the item is
    // still used, in 4 it is the item to delete. Swapping the values gives a grammatical but false
    // message.
    case 609: return Entry(kList609, index);
    // The same five prompts as list 609, worded for articles. They are written out in full and not
    // built from one pattern, because French agreement changes several words at once: "cette
    // affaire ... utilisée" there becomes "cet article ... utilisé" here. Putting only the noun
    // into a shared sentence would give wrong forms.
    case 610: return Entry(kList610, index);
    // The third variant of the editor prompts, for third parties. The index has the same role as
    // in lists 609 and 610 from 1 to 5, so code that handles the three editors can choose the list
    // and keep the index, as long as it does not ask for 6. Entry 2 warns that the name exists and
    // offers to merge, so its answer decides whether two records become one.
    case 611: return Entry(kList611, index);
    // The five texts each contain ^1, filled with the name of the address book, so none of them
    // can be shown as it stands. Entries 2 and 4 work in opposite directions: 2 adds to the
    // address book, 4 updates from it. Confusing them would label an action that overwrites local
    // data as one that writes outside.
    case 612: return Entry(kList612, index);
    // Labels and values are mixed here. Entry 3 is no label but a sample value for the URL field
    // named in 2: the loopback host with a port, which reaches a server on the same machine only.
    // Entry 1 is a password prompt. Code that walks the list to create field names would have to
    // leave such entries out.
    case 613: return Entry(kList613, index);
    // Results come in pairs with the failure right after the success: 5 and 6 for adding, 7 and 8
    // for changing, 11 and 12 for an event. Updating from the address book breaks the pattern,
    // with its question at 9 and its failure at 10, and no success text. Entries 10 and 13 have no
    // ^1. Entry 3 is the same sentence as entry 35 of list 606, kept as a separate copy.
    case 614: return Entry(kList614, index);
    // Nine results in three rows of three: one match, several, and the first ones of a longer
    // list; within a row the order is person, company, either. With the row counted from 0 and the
    // kind from 1, the index is 3 × row + kind: 12 companies are row 1, kind 2, so entry 5 gives
    // "12 sociétés trouvées." Entries 1 to 3 spell out the number and have no marker. A search
    // without a match has no text here.
    case 615: return Entry(kList615, index);
    // Reached by numbers outside 429 to 615 and by the gaps inside that range: 448 to 499, 501 and
    // 505 to 599. The result is a default string_view, with size 0 and a null data pointer, so
    // callers should test empty() and must not hand data() to a function that expects a C string.
    // An absent entry {} in a known table is the same kind of view, so emptiness alone does not
    // show whether the list or just the entry is absent. A new table needs its own case above.
    default: return {};
    }
}

}  // namespace string_lists
