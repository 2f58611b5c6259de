#pragma once
// The records of a company group: the group file's information block, links to outside
// address books, VAT rates and VAT returns, third parties with their addresses, business cases,
// articles and fixed assets.

#include "model/records/DataHeaders.h"
#include "model/records/RecordConventions.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CPAddressBook;
class CPResourceSet;

#pragma pack(push, 2)

// The information block of a company group file, followed by the group's display settings laid
// out as QLRStdUserPrefs.
struct QLRProUserPrefs {
    UserDataHeader header;
    std::uint8_t fileVersion;
    std::uint8_t creatorAppVersion;
    std::uint8_t modificationAppVersion;
    std::uint8_t reserved1;
    std::uint32_t autoIncrement;
    std::uint32_t nbOfFactures;
    CPDate historiqueDate;
    std::uint32_t historiqueOffset;
    std::uint8_t reload;
    std::uint8_t reserved2;
    CPDate lastReloadDate;
    CPDate oldHackingDate;
    // 1: `passWord` is scrambled.
    std::uint8_t crypt;
    std::uint8_t reserved3;
    unsigned char passWord[256];
    std::uint16_t decimales;
    std::uint8_t milliers;
    std::uint8_t showToolBar;
    Point toolBarPos;
    UserColorItem colors[QLRStdUserPrefs::kColorCount];
    std::uint8_t columnsSep;
    std::uint8_t linesSep;
    std::uint16_t titresQtyDecimals;
    std::uint16_t resultDecimals;
    std::uint8_t linesListing;
    std::uint8_t reserved4;

    // Where the display settings begin.
    static constexpr std::size_t kStdPrefsOffset = 306;
    // The most decimal places the group's settings take: for amounts and analysis amounts, and for
    // the quantities of securities.
    static constexpr std::uint16_t kMaxDecimales = 4;
    static constexpr std::uint16_t kMaxTitresQtyDecimals = 5;

    // An information block (`type` 1) written by version 9, with the group's default display.
    QLRProUserPrefs();

    static void ConvertToStorage(QLRProUserPrefs& prefs, const CPDataEncoding& encoding);
    static void ConvertFromStorage(QLRProUserPrefs& prefs, const CPDataEncoding& encoding);
    static void Convert(QLRProUserPrefs& prefs, const CPDataEncoding& encoding, RecordDirection direction);
};

// 'EXTL': an outside address book.
struct QLRExternLink {
    // 1 the system's address book; 2 and 3 remote ones.
    std::uint8_t type;
    std::uint8_t reserved;
    std::uint32_t options;
    std::uint32_t linkOptions;
    // For the remote kinds, param1 holds the server's host and param2 the login.
    unsigned char param1[256];
    unsigned char param2[256];
    unsigned char param3[256];
    unsigned char param4[256];
    unsigned char param5[256];
    // 1: `password` is scrambled.
    std::uint8_t crypt;
    std::uint8_t reserved2;
    unsigned char password[256];

    QLRExternLink();

    // The connector of the link's type, from the application's address-book maker: 1 the
    // system's, 2 and 3 a remote one at the host `param1`. False, and none, for any other type
    // or without a maker.
    bool MakeAddressBook(std::unique_ptr<CPAddressBook>& book) const;
    // Types 2 and 3: `param2` and the unscrambled password. False, both empty, otherwise.
    bool GetLogin(StringPtr user, StringPtr plainPassword) const;
    // Makes, reaches and opens the link's address book; a failure is shown in a warning alert
    // naming `name`. True with the open connector handed to the caller.
    static bool OpenAddressBook(const QLRExternLink& link, ConstStringPtr name, std::unique_ptr<CPAddressBook>& book);

    static void ConvertToStorage(QLRExternLink& link, const CPDataEncoding& encoding);
    static void ConvertFromStorage(QLRExternLink& link, const CPDataEncoding& encoding);
    static void Convert(QLRExternLink& link, const CPDataEncoding& encoding, RecordDirection direction);
};

// 'EXID': the identifier of a person or company in an outside address book.
struct QLRExternID {
    unsigned char id[256];

    QLRExternID() { ClearRecord(*this); }

    static void ConvertToStorage(QLRExternID& record, const CPDataEncoding& encoding);
    static void ConvertFromStorage(QLRExternID& record, const CPDataEncoding& encoding);
    static void Convert(QLRExternID& record, const CPDataEncoding& encoding, RecordDirection direction);
};

// Codes of the kinds of rate (`TauxTVA::GetKindCode`) that the program picks by itself.
namespace tva_kind {
constexpr std::uint8_t kSalesNormal = 1;    // sales of goods, normal rate
constexpr std::uint8_t kSalesReduced = 2;   // sales of goods, reduced rate
constexpr std::uint8_t kPurchases = 9;      // purchases of goods
constexpr std::uint8_t kFixedAssets = 10;   // purchases of goods kept as fixed assets
constexpr std::uint8_t kServices = 11;      // purchases of services
}  // namespace tva_kind

// 'TVA ': a VAT rate.
struct TauxTVA {
    // In per cent.
    double taux;
    // Kept in the writing host's byte order.
    std::uint16_t oldCategorie;
    // The four kind bytes that stand for one of the 20 kinds of rate.
    std::uint8_t affectation;
    std::uint8_t typeOfTaux;
    std::uint8_t typeOfTVA;
    std::uint8_t immobilisation;
    unsigned char noCompte[16];

    TauxTVA();

    // The rate, or 0 for the kinds that bear no VAT (deliveries and acquisitions within the EU,
    // exports, imports, VAT payments).
    double GetApplicableTaux() const;
    bool HasApplicableTaux() const;
    // The kind of rate as a code 1-20 (menu 32); SetKindCode ignores any other code.
    std::uint8_t GetKindCode() const;
    void SetKindCode(std::uint8_t code);

    static void ConvertToStorage(TauxTVA& rate, const CPDataEncoding& encoding);
    static void ConvertFromStorage(TauxTVA& rate, const CPDataEncoding& encoding);
    static void Convert(TauxTVA& rate, const CPDataEncoding& encoding, RecordDirection direction);
};

// 'DTVA': a VAT return with its boxes.
struct DeclarationTVA {
    std::uint16_t annee;
    std::uint16_t periode;
    double ventes;
    double acquisitionCEE;
    double livraisonCEE;
    double exportHorsCEE;
    double baseN;
    double tvaN;
    double baseR;
    double tvaR;
    double tvaAcquisitionCEE;
    double tvaDedImmo;
    double tvaDed;
    double tvaCredit;
    double tvaDemandeRemboursement;
    double tvaDue;
    double tvaCreditAReporter;
    double tvaAReverser;
    double tvaReversee;
    double tvaRemboursee;
    double baseN_dom;
    double tvaN_dom;
    double baseR_dom;
    double tvaR_dom;
    // 1: do not carry the difference over.
    std::uint8_t doNotReportEcart;
    std::uint8_t reserved;
    double acquisitionPrestationCEE;
    double tvaAchatPrestationCEE;
    double autreOpNonImposable;

    // The current year and month.
    DeclarationTVA();

    // Fills the VAT due, the credit to carry over and the VAT to pay; `round` first rounds the
    // bases and the VAT amounts to whole units.
    void Compute(bool round);

    static void ConvertToStorage(DeclarationTVA& declaration, const CPDataEncoding& encoding);
    static void ConvertFromStorage(DeclarationTVA& declaration, const CPDataEncoding& encoding);
    static void SwapBytes(DeclarationTVA& declaration);
};

// A billing or delivery address.
struct FactureAddress {
    unsigned char societe[32];
    unsigned char nom[32];
    unsigned char prenom[32];
    unsigned char adresse1[72];
    unsigned char adresse2[72];
    unsigned char cp[10];
    unsigned char ville[32];
    unsigned char pays[32];

    FactureAddress() { ClearRecord(*this); }

    bool IsEmpty() const;
    // All eight texts equal, exactly.
    bool Equals(const FactureAddress& other) const;
    bool Differs(const FactureAddress& other) const { return !Equals(other); }
    // The n-th (from 1) non-empty line of the printed address: company; first name and name;
    // the two address lines; postcode and town; country. Empty past the last; always true.
    bool GetLine(int n, StringPtr line) const;

    static void ConvertToStorage(FactureAddress& address, const CPDataEncoding& encoding);
    static void ConvertFromStorage(FactureAddress& address, const CPDataEncoding& encoding);
    static void Convert(FactureAddress& address, const CPDataEncoding& encoding, RecordDirection direction);
};

// 'CLFO': a third party.
struct UserTiers {
    // 1 customer, 2 supplier, 3 employee, 4 other, 5 partner.
    std::uint8_t type;
    std::uint8_t reserved1;
    unsigned char noCompte[16];
    double objectif;
    std::uint16_t colorID;
    std::uint16_t remise;
    // Intra-community VAT number.
    unsigned char nii[32];
    FactureAddress facturation;
    // 1: `livraison` is a separate delivery address.
    std::uint8_t hasLivraison;
    std::uint8_t reserved2;
    FactureAddress livraison;
    // 1: taken into the fees report.
    std::uint8_t honoraires;
    std::uint8_t reserved3;
    unsigned char siren[10];
    unsigned char etablissement[6];
    // Links to the outside address book (QLRExternLink) and to the ids of the linked person and
    // company (QLRExternID).
    std::uint16_t externLinkID;
    std::uint16_t personExternID;
    std::uint16_t companyExternID;
    unsigned char code[12];
    // Payment terms.
    unsigned char conditions[256];
    unsigned char genre[16];
    unsigned char nom[32];
    unsigned char prenom[32];
    unsigned char telephone[32];
    unsigned char portable[32];
    unsigned char fax[32];
    unsigned char email[102];
    unsigned char web[102];
    unsigned char banqueName[52];
    unsigned char banqueBIC[12];
    unsigned char banquePrefixIBAN[6];
    unsigned char banqueEtablissement[6];
    unsigned char banqueGuichet[6];
    unsigned char banqueNoCompte[12];
    unsigned char banqueCleRIB[3];
    std::uint8_t generique;
    std::uint16_t directoryID;
    // The mandate is kept as the writing host left it: text not re-encoded, date neither moved
    // to another origin nor swapped.
    unsigned char numeroMandat[128];
    CPDate dateMandat;

    // A customer; the mandate dated now.
    UserTiers();

    // The order of kinds in a sorted list: employees, clients, suppliers, associates, others,
    // none; any other kind first.
    static int KindRank(std::uint8_t kind);
    // The KindRank of a third party stored in the set, from its kind's stored byte alone: no
    // conversion changes that byte. A record too short to hold it has `kind`. Its stored name comes
    // with it, from the same look-up.
    static int StoredKindRank(CPResourceSet& set, std::int16_t id, std::uint8_t kind, StringPtr name);
    // Two third parties of a sorted list: by kind, then by name.
    static int CompareInList(ConstStringPtr name1, const UserTiers& a, ConstStringPtr name2, const UserTiers& b);

    // The text of the linked record of the external-id set; false when unlinked or missing.
    bool GetPersonExternID(CPResourceSet& externIDs, StringPtr text) const;
    bool GetCompanyExternID(CPResourceSet& externIDs, StringPtr text) const;
    // Rewrites the linked record, or removes it (and the link) for an empty text; without a
    // record, adds one under a new id for a non-empty text. False only for an empty text
    // without a record.
    bool SetPersonExternID(CPResourceSet& externIDs, ConstStringPtr text);
    bool SetCompanyExternID(CPResourceSet& externIDs, ConstStringPtr text);
    // SIREN and establishment; bank code, branch, account number and key; the IBAN by fours.
    void GetSiret(StringPtr text) const;
    void GetRIB(StringPtr text) const;
    void GetIBAN(StringPtr text) const;
    // The two social bodies of artist-authors.
    bool IsAgessa() const;
    void MakeAgessa();
    bool IsMDA() const;
    void MakeMDA();

    static void ConvertToStorage(UserTiers& tiers, const CPDataEncoding& encoding);
    static void ConvertFromStorage(UserTiers& tiers, const CPDataEncoding& encoding);
    static void Convert(UserTiers& tiers, const CPDataEncoding& encoding, RecordDirection direction);
};

// 'AFFA': a business case.
struct UserAffaire {
    double objectif;
    std::uint16_t colorID;

    UserAffaire() { ClearRecord(*this); }

    static void ConvertToStorage(UserAffaire& affaire, const CPDataEncoding& encoding);
    static void ConvertFromStorage(UserAffaire& affaire, const CPDataEncoding& encoding);
    static void SwapBytes(UserAffaire& affaire);
};

// 'ARTI': an article for sale.
struct Article {
    unsigned char reference[14];
    // Unit price.
    double pu;
    std::uint16_t tva;
    std::uint16_t categorie;
    // 1: shown in the catalogue.
    std::uint8_t catalogue;
    std::uint8_t reserved;
    std::uint16_t colorID;
    unsigned char codeBarre[32];
    double prixAchat;
    double ecoParticipation;
    // Decimals shown for quantities, -1 by default; kept in the writing host's byte order.
    std::int16_t decimalesQte;

    Article();

    static void ConvertToStorage(Article& article, const CPDataEncoding& encoding);
    static void ConvertFromStorage(Article& article, const CPDataEncoding& encoding);
    static void Convert(Article& article, const CPDataEncoding& encoding, RecordDirection direction);
};

// 'IMMO': a fixed asset.
struct Immobilisation {
    CPDate dateAchat;
    double montantAchat;
    // Depreciation: 1 straight-line, 2 declining balance.
    std::uint8_t type;
    std::uint8_t reserved1;
    // In months.
    std::int32_t duree;
    // Professional share in per cent.
    double pourcentagePro;
    // 1: disposed of.
    std::uint8_t sortie;
    std::uint8_t reserved2;
    CPDate dateSortie;
    double montantCession;
    std::uint16_t colorID;
    // 1: the first year in 30-day months of a 360-day year.
    std::uint8_t calcul360;
    std::uint8_t reserved3;

    // Bought now, over 60 months, wholly professional.
    Immobilisation();

    // Depreciation. The purchase price and the disposal price, each for the professional share.
    double GetBase() const;
    double GetCessionBase() const;
    // Per cent a year: 100 over the years of `duree`, times the declining coefficient for type 2.
    double GetAnnualRate() const;
    double GetDecliningCoefficient() const;
    // Noon of the purchase date (type 1) or of the first of its month (type 2); 0 for another type.
    CPDate GetDepreciationStart() const;
    // First and last day of the depreciation; `fiscalYearEnd` gives by its day and month the
    // last day of the group's fiscal years. Another type leaves both as they were.
    void GetDepreciationSpan(CPDate fiscalYearEnd, CPDate& start, CPDate& end) const;
    // The depreciation of the fiscal year holding `periodEnd`, of the years before it, and the
    // book value after it, rounded to the current group's decimals. False when the asset has
    // nothing to show for that period.
    bool ComputeYear(CPDate periodEnd, CPDate fiscalYearEnd, double& annuity, double& earlier,
                     double& remaining) const;

    static void ConvertToStorage(Immobilisation& asset, const CPDataEncoding& encoding);
    static void ConvertFromStorage(Immobilisation& asset, const CPDataEncoding& encoding);
    static void Convert(Immobilisation& asset, const CPDataEncoding& encoding, RecordDirection direction);
};

#pragma pack(pop)

QLR_CHECK_RECORD(QLRProUserPrefs, 1218);
QLR_CHECK_FIELD(QLRProUserPrefs, header, 18, 0);
QLR_CHECK_FIELD(QLRProUserPrefs, fileVersion, 1, 18);
QLR_CHECK_FIELD(QLRProUserPrefs, creatorAppVersion, 1, 19);
QLR_CHECK_FIELD(QLRProUserPrefs, modificationAppVersion, 1, 20);
QLR_CHECK_FIELD(QLRProUserPrefs, autoIncrement, 4, 22);
QLR_CHECK_FIELD(QLRProUserPrefs, nbOfFactures, 4, 26);
QLR_CHECK_FIELD(QLRProUserPrefs, historiqueDate, 4, 30);
QLR_CHECK_FIELD(QLRProUserPrefs, historiqueOffset, 4, 34);
QLR_CHECK_FIELD(QLRProUserPrefs, reload, 1, 38);
QLR_CHECK_FIELD(QLRProUserPrefs, lastReloadDate, 4, 40);
QLR_CHECK_FIELD(QLRProUserPrefs, oldHackingDate, 4, 44);
QLR_CHECK_FIELD(QLRProUserPrefs, crypt, 1, 48);
QLR_CHECK_FIELD(QLRProUserPrefs, passWord, 256, 50);
QLR_CHECK_FIELD(QLRProUserPrefs, decimales, 2, 306);
QLR_CHECK_FIELD(QLRProUserPrefs, milliers, 1, 308);
QLR_CHECK_FIELD(QLRProUserPrefs, showToolBar, 1, 309);
QLR_CHECK_FIELD(QLRProUserPrefs, toolBarPos, 4, 310);
QLR_CHECK_FIELD(QLRProUserPrefs, colors, 896, 314);
QLR_CHECK_FIELD(QLRProUserPrefs, columnsSep, 1, 1210);
QLR_CHECK_FIELD(QLRProUserPrefs, linesSep, 1, 1211);
QLR_CHECK_FIELD(QLRProUserPrefs, titresQtyDecimals, 2, 1212);
QLR_CHECK_FIELD(QLRProUserPrefs, resultDecimals, 2, 1214);
QLR_CHECK_FIELD(QLRProUserPrefs, linesListing, 1, 1216);

// The display settings are a QLRStdUserPrefs byte for byte: it gives them their defaults and
// their conversion.
#define QLR_CHECK_STD_PREFS_FIELD(field)                                                       \
    static_assert(offsetof(QLRProUserPrefs, field) - QLRProUserPrefs::kStdPrefsOffset ==       \
                      offsetof(QLRStdUserPrefs, field),                                        \
                  "QLRProUserPrefs." #field ": where QLRStdUserPrefs has it")
QLR_CHECK_STD_PREFS_FIELD(decimales);
QLR_CHECK_STD_PREFS_FIELD(milliers);
QLR_CHECK_STD_PREFS_FIELD(showToolBar);
QLR_CHECK_STD_PREFS_FIELD(toolBarPos);
QLR_CHECK_STD_PREFS_FIELD(colors);
QLR_CHECK_STD_PREFS_FIELD(columnsSep);
QLR_CHECK_STD_PREFS_FIELD(linesSep);
QLR_CHECK_STD_PREFS_FIELD(titresQtyDecimals);
QLR_CHECK_STD_PREFS_FIELD(resultDecimals);
QLR_CHECK_STD_PREFS_FIELD(linesListing);
#undef QLR_CHECK_STD_PREFS_FIELD
static_assert(sizeof(QLRProUserPrefs) - QLRProUserPrefs::kStdPrefsOffset == sizeof(QLRStdUserPrefs));

QLR_CHECK_RECORD(QLRExternLink, 1548);
QLR_CHECK_FIELD(QLRExternLink, type, 1, 0);
QLR_CHECK_FIELD(QLRExternLink, options, 4, 2);
QLR_CHECK_FIELD(QLRExternLink, linkOptions, 4, 6);
QLR_CHECK_FIELD(QLRExternLink, param1, 256, 10);
QLR_CHECK_FIELD(QLRExternLink, param2, 256, 266);
QLR_CHECK_FIELD(QLRExternLink, param3, 256, 522);
QLR_CHECK_FIELD(QLRExternLink, param4, 256, 778);
QLR_CHECK_FIELD(QLRExternLink, param5, 256, 1034);
QLR_CHECK_FIELD(QLRExternLink, crypt, 1, 1290);
QLR_CHECK_FIELD(QLRExternLink, password, 256, 1292);

QLR_CHECK_RECORD(QLRExternID, 256);
QLR_CHECK_FIELD(QLRExternID, id, 256, 0);

QLR_CHECK_RECORD(TauxTVA, 30);
QLR_CHECK_FIELD(TauxTVA, taux, 8, 0);
QLR_CHECK_FIELD(TauxTVA, oldCategorie, 2, 8);
QLR_CHECK_FIELD(TauxTVA, affectation, 1, 10);
QLR_CHECK_FIELD(TauxTVA, typeOfTaux, 1, 11);
QLR_CHECK_FIELD(TauxTVA, typeOfTVA, 1, 12);
QLR_CHECK_FIELD(TauxTVA, immobilisation, 1, 13);
QLR_CHECK_FIELD(TauxTVA, noCompte, 16, 14);

QLR_CHECK_RECORD(DeclarationTVA, 206);
QLR_CHECK_FIELD(DeclarationTVA, annee, 2, 0);
QLR_CHECK_FIELD(DeclarationTVA, periode, 2, 2);
QLR_CHECK_FIELD(DeclarationTVA, ventes, 8, 4);
QLR_CHECK_FIELD(DeclarationTVA, acquisitionCEE, 8, 12);
QLR_CHECK_FIELD(DeclarationTVA, livraisonCEE, 8, 20);
QLR_CHECK_FIELD(DeclarationTVA, exportHorsCEE, 8, 28);
QLR_CHECK_FIELD(DeclarationTVA, baseN, 8, 36);
QLR_CHECK_FIELD(DeclarationTVA, tvaN, 8, 44);
QLR_CHECK_FIELD(DeclarationTVA, baseR, 8, 52);
QLR_CHECK_FIELD(DeclarationTVA, tvaR, 8, 60);
QLR_CHECK_FIELD(DeclarationTVA, tvaAcquisitionCEE, 8, 68);
QLR_CHECK_FIELD(DeclarationTVA, tvaDedImmo, 8, 76);
QLR_CHECK_FIELD(DeclarationTVA, tvaDed, 8, 84);
QLR_CHECK_FIELD(DeclarationTVA, tvaCredit, 8, 92);
QLR_CHECK_FIELD(DeclarationTVA, tvaDemandeRemboursement, 8, 100);
QLR_CHECK_FIELD(DeclarationTVA, tvaDue, 8, 108);
QLR_CHECK_FIELD(DeclarationTVA, tvaCreditAReporter, 8, 116);
QLR_CHECK_FIELD(DeclarationTVA, tvaAReverser, 8, 124);
QLR_CHECK_FIELD(DeclarationTVA, tvaReversee, 8, 132);
QLR_CHECK_FIELD(DeclarationTVA, tvaRemboursee, 8, 140);
QLR_CHECK_FIELD(DeclarationTVA, baseN_dom, 8, 148);
QLR_CHECK_FIELD(DeclarationTVA, tvaN_dom, 8, 156);
QLR_CHECK_FIELD(DeclarationTVA, baseR_dom, 8, 164);
QLR_CHECK_FIELD(DeclarationTVA, tvaR_dom, 8, 172);
QLR_CHECK_FIELD(DeclarationTVA, doNotReportEcart, 1, 180);
QLR_CHECK_FIELD(DeclarationTVA, reserved, 1, 181);
QLR_CHECK_FIELD(DeclarationTVA, acquisitionPrestationCEE, 8, 182);
QLR_CHECK_FIELD(DeclarationTVA, tvaAchatPrestationCEE, 8, 190);
QLR_CHECK_FIELD(DeclarationTVA, autreOpNonImposable, 8, 198);

QLR_CHECK_RECORD(FactureAddress, 314);
QLR_CHECK_FIELD(FactureAddress, societe, 32, 0);
QLR_CHECK_FIELD(FactureAddress, nom, 32, 32);
QLR_CHECK_FIELD(FactureAddress, prenom, 32, 64);
QLR_CHECK_FIELD(FactureAddress, adresse1, 72, 96);
QLR_CHECK_FIELD(FactureAddress, adresse2, 72, 168);
QLR_CHECK_FIELD(FactureAddress, cp, 10, 240);
QLR_CHECK_FIELD(FactureAddress, ville, 32, 250);
QLR_CHECK_FIELD(FactureAddress, pays, 32, 282);

QLR_CHECK_RECORD(UserTiers, 1596);
QLR_CHECK_FIELD(UserTiers, type, 1, 0);
QLR_CHECK_FIELD(UserTiers, noCompte, 16, 2);
QLR_CHECK_FIELD(UserTiers, objectif, 8, 18);
QLR_CHECK_FIELD(UserTiers, colorID, 2, 26);
QLR_CHECK_FIELD(UserTiers, remise, 2, 28);
QLR_CHECK_FIELD(UserTiers, nii, 32, 30);
QLR_CHECK_FIELD(UserTiers, facturation, 314, 62);
QLR_CHECK_FIELD(UserTiers, hasLivraison, 1, 376);
QLR_CHECK_FIELD(UserTiers, livraison, 314, 378);
QLR_CHECK_FIELD(UserTiers, honoraires, 1, 692);
QLR_CHECK_FIELD(UserTiers, siren, 10, 694);
QLR_CHECK_FIELD(UserTiers, etablissement, 6, 704);
QLR_CHECK_FIELD(UserTiers, externLinkID, 2, 710);
QLR_CHECK_FIELD(UserTiers, personExternID, 2, 712);
QLR_CHECK_FIELD(UserTiers, companyExternID, 2, 714);
QLR_CHECK_FIELD(UserTiers, code, 12, 716);
QLR_CHECK_FIELD(UserTiers, conditions, 256, 728);
QLR_CHECK_FIELD(UserTiers, genre, 16, 984);
QLR_CHECK_FIELD(UserTiers, nom, 32, 1000);
QLR_CHECK_FIELD(UserTiers, prenom, 32, 1032);
QLR_CHECK_FIELD(UserTiers, telephone, 32, 1064);
QLR_CHECK_FIELD(UserTiers, portable, 32, 1096);
QLR_CHECK_FIELD(UserTiers, fax, 32, 1128);
QLR_CHECK_FIELD(UserTiers, email, 102, 1160);
QLR_CHECK_FIELD(UserTiers, web, 102, 1262);
QLR_CHECK_FIELD(UserTiers, banqueName, 52, 1364);
QLR_CHECK_FIELD(UserTiers, banqueBIC, 12, 1416);
QLR_CHECK_FIELD(UserTiers, banquePrefixIBAN, 6, 1428);
QLR_CHECK_FIELD(UserTiers, banqueEtablissement, 6, 1434);
QLR_CHECK_FIELD(UserTiers, banqueGuichet, 6, 1440);
QLR_CHECK_FIELD(UserTiers, banqueNoCompte, 12, 1446);
QLR_CHECK_FIELD(UserTiers, banqueCleRIB, 3, 1458);
QLR_CHECK_FIELD(UserTiers, generique, 1, 1461);
QLR_CHECK_FIELD(UserTiers, directoryID, 2, 1462);
QLR_CHECK_FIELD(UserTiers, numeroMandat, 128, 1464);
QLR_CHECK_FIELD(UserTiers, dateMandat, 4, 1592);

QLR_CHECK_RECORD(UserAffaire, 10);
QLR_CHECK_FIELD(UserAffaire, objectif, 8, 0);
QLR_CHECK_FIELD(UserAffaire, colorID, 2, 8);

QLR_CHECK_RECORD(Article, 80);
QLR_CHECK_FIELD(Article, reference, 14, 0);
QLR_CHECK_FIELD(Article, pu, 8, 14);
QLR_CHECK_FIELD(Article, tva, 2, 22);
QLR_CHECK_FIELD(Article, categorie, 2, 24);
QLR_CHECK_FIELD(Article, catalogue, 1, 26);
QLR_CHECK_FIELD(Article, colorID, 2, 28);
QLR_CHECK_FIELD(Article, codeBarre, 32, 30);
QLR_CHECK_FIELD(Article, prixAchat, 8, 62);
QLR_CHECK_FIELD(Article, ecoParticipation, 8, 70);
QLR_CHECK_FIELD(Article, decimalesQte, 2, 78);

QLR_CHECK_RECORD(Immobilisation, 44);
QLR_CHECK_FIELD(Immobilisation, dateAchat, 4, 0);
QLR_CHECK_FIELD(Immobilisation, montantAchat, 8, 4);
QLR_CHECK_FIELD(Immobilisation, type, 1, 12);
QLR_CHECK_FIELD(Immobilisation, duree, 4, 14);
QLR_CHECK_FIELD(Immobilisation, pourcentagePro, 8, 18);
QLR_CHECK_FIELD(Immobilisation, sortie, 1, 26);
QLR_CHECK_FIELD(Immobilisation, dateSortie, 4, 28);
QLR_CHECK_FIELD(Immobilisation, montantCession, 8, 32);
QLR_CHECK_FIELD(Immobilisation, colorID, 2, 40);
QLR_CHECK_FIELD(Immobilisation, calcul360, 1, 42);
