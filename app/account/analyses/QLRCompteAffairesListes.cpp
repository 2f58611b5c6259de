/*
 * Three constant specs drive three record lists: each constructor only passes the account and its
 * spec to the shared list template. What sets one list apart from the others is therefore changed
 * in its table of columns or its spec, not in a method.
 */
#include "app/account/analyses/QLRCompteAffairesListes.h"

#include "app/account/detail/QLRCompteAnalysisDetailFilters.h"
#include "documents/account/QLRCompte.h"

namespace {

constexpr std::int16_t kLeftFamilyColumn = qlr_align::kLeft;
// The last column takes its field number from the class's kColorField, so the constant and the
// column change together.
constexpr QLRListColumn kAffairesColumns[] = {
    {1, 250}, {2, 120}, {QLRCompteAffairesListe::kColorField, 80, kLeftFamilyColumn}};
constexpr QLRListColumn kTiersColumns[] = {
    {1, 250}, {43, 120}, {QLRCompteTiersListe::kColorField, 80, kLeftFamilyColumn}};
// One column only, matching this list's kColorField of 0.
constexpr QLRListColumn kTauxTVAColumns[] = {{1, 250}};

// Each list's set, the records of its manual order, display settings and column header.
const QLRCompteListeSpec kAffairesListe{
    &QLRCompte::GetAffairesSet, 1067, 1079, 10033, kAffairesColumns,
    &NewRecordDetail<QLRCompteAffaireDetailFilter>};
const QLRCompteListeSpec kTiersListe{
    &QLRCompte::GetTiersSet, 1069, 1081, 10034, kTiersColumns,
    &NewRecordDetail<QLRCompteTiersDetailFilter>};
const QLRCompteListeSpec kTauxTVAListe{
    &QLRCompte::GetTauxTVASet, 1068, 1080, 10035, kTauxTVAColumns,
    &NewRecordDetail<QLRCompteTauxTVADetailFilter>};

}  // namespace

QLRCompteAffairesListe::QLRCompteAffairesListe(QLRCompte* compte) : QLRCompteRecordListe_T(compte, kAffairesListe) {}

QLRCompteTiersListe::QLRCompteTiersListe(QLRCompte* compte) : QLRCompteRecordListe_T(compte, kTiersListe) {}

QLRCompteTauxTVAListe::QLRCompteTauxTVAListe(QLRCompte* compte) : QLRCompteRecordListe_T(compte, kTauxTVAListe) {}
