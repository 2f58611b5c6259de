#pragma once
// Cached totals of an account: one month of a category or a budget item, and the figures of a
// security over a period and since its beginning.

#include "model/records/AmountRecords.h"

#include <cstdint>

#pragma pack(push, 2)

struct CatTotalItem {
    std::uint16_t month;
    std::uint16_t year;
    // 0: no category.
    std::int16_t categorie;
    ExtMontantSet montant;

    CatTotalItem() { ClearRecord(*this); }
};

struct PosteTotalItem {
    std::uint16_t month;
    std::uint16_t year;
    std::int16_t poste;
    ExtMontantSet montant;

    PosteTotalItem() { ClearRecord(*this); }
};

struct TitreTotalValues {
    MontantSet quantiteInitiale;
    MontantSet soldeInitial;
    MontantSet quantiteAchetee;
    MontantSet totalAchats;
    MontantSet quantiteVendue;
    MontantSet totalVentes;
    MontantSet quantite;
    MontantSet solde;
    MontantSet plusValue;

    TitreTotalValues() { ClearRecord(*this); }
};

struct TitreTotalItem {
    std::uint16_t titre;
    // The chosen period, and everything since the beginning.
    TitreTotalValues period;
    TitreTotalValues total;

    TitreTotalItem() { ClearRecord(*this); }
};

#pragma pack(pop)

QLR_CHECK_RECORD(CatTotalItem, 54);
QLR_CHECK_FIELD(CatTotalItem, month, 2, 0);
QLR_CHECK_FIELD(CatTotalItem, year, 2, 2);
QLR_CHECK_FIELD(CatTotalItem, categorie, 2, 4);
QLR_CHECK_FIELD(CatTotalItem, montant, 48, 6);

QLR_CHECK_RECORD(PosteTotalItem, 54);
QLR_CHECK_FIELD(PosteTotalItem, month, 2, 0);
QLR_CHECK_FIELD(PosteTotalItem, year, 2, 2);
QLR_CHECK_FIELD(PosteTotalItem, poste, 2, 4);
QLR_CHECK_FIELD(PosteTotalItem, montant, 48, 6);

QLR_CHECK_RECORD(TitreTotalValues, 216);
QLR_CHECK_FIELD(TitreTotalValues, quantiteInitiale, 24, 0);
QLR_CHECK_FIELD(TitreTotalValues, soldeInitial, 24, 24);
QLR_CHECK_FIELD(TitreTotalValues, quantiteAchetee, 24, 48);
QLR_CHECK_FIELD(TitreTotalValues, totalAchats, 24, 72);
QLR_CHECK_FIELD(TitreTotalValues, quantiteVendue, 24, 96);
QLR_CHECK_FIELD(TitreTotalValues, totalVentes, 24, 120);
QLR_CHECK_FIELD(TitreTotalValues, quantite, 24, 144);
QLR_CHECK_FIELD(TitreTotalValues, solde, 24, 168);
QLR_CHECK_FIELD(TitreTotalValues, plusValue, 24, 192);

QLR_CHECK_RECORD(TitreTotalItem, 434);
QLR_CHECK_FIELD(TitreTotalItem, titre, 2, 0);
QLR_CHECK_FIELD(TitreTotalItem, period, 216, 2);
QLR_CHECK_FIELD(TitreTotalItem, total, 216, 218);
