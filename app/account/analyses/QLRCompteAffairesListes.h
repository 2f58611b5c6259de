#pragma once
// The account's lists of business cases, third parties and VAT rates: record lists of the
// account's family, each over its own set with its own stored layout and shown columns; a row's
// detail lists the operations and split lines that carry its record.

#include "app/account/analyses/QLRCompteRecordListes.h"
#include "model/descriptors/GroupDescriptors.h"

#include <cstdint>

class QLRCompteAffairesListe : public QLRCompteRecordListe_T<QLRAffaireDataStructure> {
public:
    static constexpr std::int16_t kColorField = 3;
    explicit QLRCompteAffairesListe(QLRCompte* compte);
};

class QLRCompteTiersListe : public QLRCompteRecordListe_T<QLRTiersDataStructure> {
public:
    static constexpr std::int16_t kColorField = 44;
    explicit QLRCompteTiersListe(QLRCompte* compte);
};

// The rate's name alone, and no colour column.
class QLRCompteTauxTVAListe : public QLRCompteRecordListe_T<QLRTauxTVADataStructure> {
public:
    static constexpr std::int16_t kColorField = 0;
    explicit QLRCompteTauxTVAListe(QLRCompte* compte);
};

using QLRCompteAffairesListView = QLRCompteRecordListView_T<QLRCompteAffairesListe>;
using QLRCompteTiersListView = QLRCompteRecordListView_T<QLRCompteTiersListe>;
using QLRCompteTauxTVAListView = QLRCompteRecordListView_T<QLRCompteTauxTVAListe>;
