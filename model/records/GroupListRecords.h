#pragma once
// The lists of a group that its accounts share or keep as well: categories, allocations, payment
// modes with their cheque books and transfer targets; and the group's own budget items,
// currencies and schedule. A record's name is its resource name in its set, never a field.

#include "model/records/RecordConventions.h"

#include <cstdint>

#pragma pack(push, 2)

// How a payment mode dates the debits or the credits it takes. Lives only inside Mode, whose
// converter swaps the day numbers that ModeType uses and no others.
struct ModeTypeInfo {
    static constexpr std::uint8_t kDelta = 1;
    static constexpr std::uint8_t kDiffered = 2;

    std::uint8_t Enabled;
    std::uint8_t ModeType;
    union {
        // kDelta: days added to the entry date.
        struct {
            std::uint16_t DeltaDay;
        } Delta;
        // kDiffered: the day of the month of the deferred debit, and the last day it covers.
        struct {
            std::uint16_t MonthDay;
            std::uint16_t StopDay;
        } Differed;
    } Types;

    ModeTypeInfo() { ClearRecord(*this); }
};

// The accounting codes of categories that the artist-author and accounting features recognise.
enum class CategorieCode : std::uint8_t {
    k751ECR,
    k751ILL,
    k751AVI,
    k751MUS,
    k751PHO,
    k751GRA,
    k4367FR,
    k619100,
    k629000,
    k108CSG,
    k108CRD,
    k628200,
    k619000,
    k600000,
    k109000,
    k108000,
};

// 'CATE'
struct Categorie {
    static constexpr std::uint8_t kExpense = 1;
    static constexpr std::uint8_t kIncome = 2;
    static constexpr std::uint8_t kSavings = 3;

    std::uint8_t type;
    std::uint8_t filler1[9];
    double objectif;
    std::uint16_t colorID;
    unsigned char noCompte[15];
    std::uint8_t dontExportTiers;
    std::uint8_t dontExportAchatVente;
    std::uint8_t filler2;
    // Stored in the writing host's order, as older files hold it.
    std::uint16_t icone;

    Categorie() : Categorie(kExpense) {}
    explicit Categorie(std::uint8_t kind);

    // Whether the category has the code's type and `noCompte` is the code, ignoring case and
    // diacritics; SetCode writes both.
    bool HasCode(CategorieCode code) const;
    void SetCode(CategorieCode code);
    bool Is751ECR() const { return HasCode(CategorieCode::k751ECR); }
    bool Is751ILL() const { return HasCode(CategorieCode::k751ILL); }
    bool Is751AVI() const { return HasCode(CategorieCode::k751AVI); }
    bool Is751MUS() const { return HasCode(CategorieCode::k751MUS); }
    bool Is751PHO() const { return HasCode(CategorieCode::k751PHO); }
    bool Is751GRA() const { return HasCode(CategorieCode::k751GRA); }
    bool Is4367FR() const { return HasCode(CategorieCode::k4367FR); }
    bool Is619100() const { return HasCode(CategorieCode::k619100); }
    bool Is629000() const { return HasCode(CategorieCode::k629000); }
    bool Is108CSG() const { return HasCode(CategorieCode::k108CSG); }
    bool Is108CRD() const { return HasCode(CategorieCode::k108CRD); }
    bool Is628200() const { return HasCode(CategorieCode::k628200); }
    bool Is619000() const { return HasCode(CategorieCode::k619000); }
    bool Is600000() const { return HasCode(CategorieCode::k600000); }
    bool Is109000() const { return HasCode(CategorieCode::k109000); }
    bool Is108000() const { return HasCode(CategorieCode::k108000); }

    // Any of the six author's-rights codes (751...), or the first five of them.
    bool IsArtistIncome() const;
    bool IsArtistIncomeExceptGRA() const;
    bool Is629000Or108CSG() const;
    // The social contributions: 619100, 629000, 108CSG, 628200 and 619000.
    bool IsAnyExpenseCode() const;
    // An income whose code begins with 7.
    bool IsIncomeAccount() const;
    bool IsOtherIncomeAccount() const;
    bool IsExpense() const { return type == kExpense; }
    // The type, and 700000 (600000) unless the code already begins with 7 (6).
    void MakeIncome();
    void MakeExpense();
    // The order of types in a sorted list: income, expense, savings, untyped; any other type first.
    static int TypeRank(std::uint8_t type);
    // Two categories of a sorted list: by type, then by name.
    static int CompareInList(ConstStringPtr name1, const Categorie& a, ConstStringPtr name2, const Categorie& b);

    static void ConvertToStorage(Categorie& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(Categorie& r, const CPDataEncoding& encoding);
    static void Convert(Categorie& r, const CPDataEncoding& encoding, RecordDirection direction);
    static void SwapBytes(Categorie& r);
};

// 'AFFE'
struct Affectation {
    double objectif;
    std::uint16_t colorID;

    Affectation() { ClearRecord(*this); }

    static void ConvertToStorage(Affectation& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(Affectation& r, const CPDataEncoding& encoding);
    static void SwapBytes(Affectation& r);
};

// 'MODE': a payment mode.
struct Mode {
    std::uint8_t askForChequier;
    std::uint8_t filler1;
    std::uint16_t chequierID;
    std::uint8_t askForVirement;
    std::uint8_t filler2;
    std::uint16_t virementID;
    std::uint16_t colorID;
    ModeTypeInfo debitModeType;
    ModeTypeInfo creditModeType;
    // 0 other, 1 cheque, 2 credit card, 3 store card, 4 transfer, 5 deposit.
    std::uint8_t type;
    std::uint8_t releveSepare;
    unsigned char noCarte[22];
    CPDate expirationCarte;
    unsigned char titulaireCarte[32];
    unsigned char noAppelCarte[16];

    Mode() { ClearRecord(*this); }

    // For a mode whose `type` is still 0: cheque with a cheque book, else transfer with a
    // destination, else credit card when debits are deferred, else deposit when credits are
    // enabled. True when it set the type.
    bool DeriveType();

    static void ConvertToStorage(Mode& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(Mode& r, const CPDataEncoding& encoding);
    static void Convert(Mode& r, const CPDataEncoding& encoding, RecordDirection direction);
    static void SwapBytes(Mode& r);
};

// 'CHQS': a cheque book of an account.
struct Chequier {
    unsigned char prefix[8];
    std::uint32_t first;
    std::uint16_t number;
    std::uint16_t next;

    Chequier();

    static void ConvertToStorage(Chequier& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(Chequier& r, const CPDataEncoding& encoding);
    static void Convert(Chequier& r, const CPDataEncoding& encoding, RecordDirection direction);
    static void SwapBytes(Chequier& r);
};

// 'DEST': the other account of transfers, by its file reference in the document.
struct CompteTarget {
    std::uint16_t aliasID;

    CompteTarget() { ClearRecord(*this); }

    static void ConvertToStorage(CompteTarget& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(CompteTarget& r, const CPDataEncoding& encoding);
    static void SwapBytes(CompteTarget& r);
};

// 'PBDG': a budget item.
struct Poste {
    std::uint16_t colorID;
    std::uint32_t reserved1;
    std::uint32_t reserved2;
    std::uint32_t reserved3;
    std::uint32_t reserved4;
    std::uint32_t reserved5;

    Poste() { ClearRecord(*this); }

    static void ConvertToStorage(Poste& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(Poste& r, const CPDataEncoding& encoding);
    static void SwapBytes(Poste& r);
};

// One month's amount of a budget item.
struct BudgetItem {
    std::uint16_t month;
    std::uint16_t year;
    double montant;

    BudgetItem() { ClearRecord(*this); }
    BudgetItem(std::uint16_t forMonth, std::uint16_t forYear);

    static void ConvertToStorage(BudgetItem& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(BudgetItem& r, const CPDataEncoding& encoding);
    static void SwapBytes(BudgetItem& r);
};

// 'PBDX'
struct PosteExtra {
    std::uint32_t reserved1;
    std::uint32_t reserved2;
    std::uint32_t reserved3;
    std::uint32_t reserved4;
    std::uint32_t reserved5;

    PosteExtra() { ClearRecord(*this); }

    static void ConvertToStorage(PosteExtra& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(PosteExtra& r, const CPDataEncoding& encoding);
    static void SwapBytes(PosteExtra& r);
};

// One month's note and formula of a budget item.
struct PosteExtraItem {
    std::uint16_t month;
    std::uint16_t year;
    std::uint16_t note;
    std::uint16_t reserved1;
    std::uint32_t reserved2;
    std::uint32_t reserved3;
    std::uint32_t reserved4;
    unsigned char formula[64];

    PosteExtraItem() { ClearRecord(*this); }
    PosteExtraItem(std::uint16_t forMonth, std::uint16_t forYear);

    static void ConvertToStorage(PosteExtraItem& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(PosteExtraItem& r, const CPDataEncoding& encoding);
    static void Convert(PosteExtraItem& r, const CPDataEncoding& encoding, RecordDirection direction);
    static void SwapBytes(PosteExtraItem& r);
};

// 'DEVI': a currency of the group.
struct Devise {
    double taux;
    double base;
    // Stored in the writing host's character set: only the symbol is re-encoded.
    unsigned char monnaie[32];
    unsigned char symbol[6];

    Devise();

    static void ConvertToStorage(Devise& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(Devise& r, const CPDataEncoding& encoding);
    static void Convert(Devise& r, const CPDataEncoding& encoding, RecordDirection direction);
    static void SwapBytes(Devise& r);
};

// 'CEVT': the head of the group's schedule.
struct QLRUserEcheancierHeader {
    std::uint32_t version;
    CPDate date;
    std::uint32_t reserved1;
    std::uint32_t reserved2;
    std::uint32_t reserved3;
    std::uint32_t reserved4;
    std::uint32_t reserved5;
    std::uint32_t reserved6;
    std::uint32_t reserved7;
    std::uint32_t reserved8;

    QLRUserEcheancierHeader();

    static void ConvertToStorage(QLRUserEcheancierHeader& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(QLRUserEcheancierHeader& r, const CPDataEncoding& encoding);
    static void Convert(QLRUserEcheancierHeader& r, const CPDataEncoding& encoding, RecordDirection direction);
    static void SwapBytes(QLRUserEcheancierHeader& r);
};

// One entry of the group's schedule: an entry `dataID` of the account `compteID`.
struct QLRUserEcheancierItem {
    std::uint8_t type;
    std::uint8_t filler1;
    std::uint16_t compteID;
    std::uint32_t dataID;
    CPDate date;
    unsigned char libelle[34];
    double montant;
    std::uint8_t status;
    std::uint8_t filler2;
    std::uint16_t position;
    std::uint32_t extra;
    std::uint32_t reserved;

    QLRUserEcheancierItem() { ClearRecord(*this); }

    static void ConvertToStorage(QLRUserEcheancierItem& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(QLRUserEcheancierItem& r, const CPDataEncoding& encoding);
    static void Convert(QLRUserEcheancierItem& r, const CPDataEncoding& encoding, RecordDirection direction);
    static void SwapBytes(QLRUserEcheancierItem& r);
};

#pragma pack(pop)

QLR_CHECK_RECORD(ModeTypeInfo, 6);
QLR_CHECK_FIELD(ModeTypeInfo, Enabled, 1, 0);
QLR_CHECK_FIELD(ModeTypeInfo, ModeType, 1, 1);
QLR_CHECK_FIELD(ModeTypeInfo, Types.Delta.DeltaDay, 2, 2);
QLR_CHECK_FIELD(ModeTypeInfo, Types.Differed.MonthDay, 2, 2);
QLR_CHECK_FIELD(ModeTypeInfo, Types.Differed.StopDay, 2, 4);

QLR_CHECK_RECORD(Categorie, 40);
QLR_CHECK_FIELD(Categorie, type, 1, 0);
QLR_CHECK_FIELD(Categorie, filler1, 9, 1);
QLR_CHECK_FIELD(Categorie, objectif, 8, 10);
QLR_CHECK_FIELD(Categorie, colorID, 2, 18);
QLR_CHECK_FIELD(Categorie, noCompte, 15, 20);
QLR_CHECK_FIELD(Categorie, dontExportTiers, 1, 35);
QLR_CHECK_FIELD(Categorie, dontExportAchatVente, 1, 36);
QLR_CHECK_FIELD(Categorie, filler2, 1, 37);
QLR_CHECK_FIELD(Categorie, icone, 2, 38);

QLR_CHECK_RECORD(Affectation, 10);
QLR_CHECK_FIELD(Affectation, objectif, 8, 0);
QLR_CHECK_FIELD(Affectation, colorID, 2, 8);

QLR_CHECK_RECORD(Mode, 98);
QLR_CHECK_FIELD(Mode, askForChequier, 1, 0);
QLR_CHECK_FIELD(Mode, filler1, 1, 1);
QLR_CHECK_FIELD(Mode, chequierID, 2, 2);
QLR_CHECK_FIELD(Mode, askForVirement, 1, 4);
QLR_CHECK_FIELD(Mode, filler2, 1, 5);
QLR_CHECK_FIELD(Mode, virementID, 2, 6);
QLR_CHECK_FIELD(Mode, colorID, 2, 8);
QLR_CHECK_FIELD(Mode, debitModeType, 6, 10);
QLR_CHECK_FIELD(Mode, creditModeType, 6, 16);
QLR_CHECK_FIELD(Mode, type, 1, 22);
QLR_CHECK_FIELD(Mode, releveSepare, 1, 23);
QLR_CHECK_FIELD(Mode, noCarte, 22, 24);
QLR_CHECK_FIELD(Mode, expirationCarte, 4, 46);
QLR_CHECK_FIELD(Mode, titulaireCarte, 32, 50);
QLR_CHECK_FIELD(Mode, noAppelCarte, 16, 82);

QLR_CHECK_RECORD(Chequier, 16);
QLR_CHECK_FIELD(Chequier, prefix, 8, 0);
QLR_CHECK_FIELD(Chequier, first, 4, 8);
QLR_CHECK_FIELD(Chequier, number, 2, 12);
QLR_CHECK_FIELD(Chequier, next, 2, 14);

QLR_CHECK_RECORD(CompteTarget, 2);
QLR_CHECK_FIELD(CompteTarget, aliasID, 2, 0);

QLR_CHECK_RECORD(Poste, 22);
QLR_CHECK_FIELD(Poste, colorID, 2, 0);
QLR_CHECK_FIELD(Poste, reserved1, 4, 2);
QLR_CHECK_FIELD(Poste, reserved2, 4, 6);
QLR_CHECK_FIELD(Poste, reserved3, 4, 10);
QLR_CHECK_FIELD(Poste, reserved4, 4, 14);
QLR_CHECK_FIELD(Poste, reserved5, 4, 18);

QLR_CHECK_RECORD(BudgetItem, 12);
QLR_CHECK_FIELD(BudgetItem, month, 2, 0);
QLR_CHECK_FIELD(BudgetItem, year, 2, 2);
QLR_CHECK_FIELD(BudgetItem, montant, 8, 4);

QLR_CHECK_RECORD(PosteExtra, 20);
QLR_CHECK_FIELD(PosteExtra, reserved1, 4, 0);
QLR_CHECK_FIELD(PosteExtra, reserved2, 4, 4);
QLR_CHECK_FIELD(PosteExtra, reserved3, 4, 8);
QLR_CHECK_FIELD(PosteExtra, reserved4, 4, 12);
QLR_CHECK_FIELD(PosteExtra, reserved5, 4, 16);

QLR_CHECK_RECORD(PosteExtraItem, 84);
QLR_CHECK_FIELD(PosteExtraItem, month, 2, 0);
QLR_CHECK_FIELD(PosteExtraItem, year, 2, 2);
QLR_CHECK_FIELD(PosteExtraItem, note, 2, 4);
QLR_CHECK_FIELD(PosteExtraItem, reserved1, 2, 6);
QLR_CHECK_FIELD(PosteExtraItem, reserved2, 4, 8);
QLR_CHECK_FIELD(PosteExtraItem, reserved3, 4, 12);
QLR_CHECK_FIELD(PosteExtraItem, reserved4, 4, 16);
QLR_CHECK_FIELD(PosteExtraItem, formula, 64, 20);

QLR_CHECK_RECORD(Devise, 54);
QLR_CHECK_FIELD(Devise, taux, 8, 0);
QLR_CHECK_FIELD(Devise, base, 8, 8);
QLR_CHECK_FIELD(Devise, monnaie, 32, 16);
QLR_CHECK_FIELD(Devise, symbol, 6, 48);

QLR_CHECK_RECORD(QLRUserEcheancierHeader, 40);
QLR_CHECK_FIELD(QLRUserEcheancierHeader, version, 4, 0);
QLR_CHECK_FIELD(QLRUserEcheancierHeader, date, 4, 4);
QLR_CHECK_FIELD(QLRUserEcheancierHeader, reserved1, 4, 8);
QLR_CHECK_FIELD(QLRUserEcheancierHeader, reserved2, 4, 12);
QLR_CHECK_FIELD(QLRUserEcheancierHeader, reserved3, 4, 16);
QLR_CHECK_FIELD(QLRUserEcheancierHeader, reserved4, 4, 20);
QLR_CHECK_FIELD(QLRUserEcheancierHeader, reserved5, 4, 24);
QLR_CHECK_FIELD(QLRUserEcheancierHeader, reserved6, 4, 28);
QLR_CHECK_FIELD(QLRUserEcheancierHeader, reserved7, 4, 32);
QLR_CHECK_FIELD(QLRUserEcheancierHeader, reserved8, 4, 36);

QLR_CHECK_RECORD(QLRUserEcheancierItem, 66);
QLR_CHECK_FIELD(QLRUserEcheancierItem, type, 1, 0);
QLR_CHECK_FIELD(QLRUserEcheancierItem, filler1, 1, 1);
QLR_CHECK_FIELD(QLRUserEcheancierItem, compteID, 2, 2);
QLR_CHECK_FIELD(QLRUserEcheancierItem, dataID, 4, 4);
QLR_CHECK_FIELD(QLRUserEcheancierItem, date, 4, 8);
QLR_CHECK_FIELD(QLRUserEcheancierItem, libelle, 34, 12);
QLR_CHECK_FIELD(QLRUserEcheancierItem, montant, 8, 46);
QLR_CHECK_FIELD(QLRUserEcheancierItem, status, 1, 54);
QLR_CHECK_FIELD(QLRUserEcheancierItem, filler2, 1, 55);
QLR_CHECK_FIELD(QLRUserEcheancierItem, position, 2, 56);
QLR_CHECK_FIELD(QLRUserEcheancierItem, extra, 4, 58);
QLR_CHECK_FIELD(QLRUserEcheancierItem, reserved, 4, 62);
