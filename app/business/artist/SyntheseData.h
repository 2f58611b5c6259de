#pragma once
// The yearly artist-author synthesis: month by month, for the year of a reference date and the
// year before, the royalties by field of activity, the other income, the contributions withheld
// by payers or paid to the social body (or their estimates from the income of the two previous
// years), the other expenses, and the quarter due next with its due date and figures. Rebuilt
// from the group's professional accounts each time; nothing is stored.

#include "framework/foundation/text/CPTypes.h"

#include <array>
#include <cstdint>

class CPListener;
class QLRUserPreferences;
struct QLRUserAuteurBaremePrefs;

// One month, or one year when used as a total. Expenses hold positive values for money paid out.
struct SyntheseMois {
    // Writing, illustration, audiovisual, music, photography, graphic arts.
    std::array<double, 6> droits{};
    double autresRevenus = 0;
    double brutAvecPrecompte = 0;
    double brutSansPrecompte = 0;
    double precompteCS = 0;
    double precompteCSG = 0;
    double precompteCRDS = 0;
    double precompteFormation = 0;
    double cotisCS = 0;
    double cotisCSG = 0;
    double cotisCRDS = 0;
    double cotisFormation = 0;
    double cotisVieillesse = 0;
    double autresDepenses = 0;
    std::uint8_t hasRevenus = 0;
    std::uint8_t hasAvecPrecompte = 0;
    std::uint8_t hasSansPrecompte = 0;
    // While the accounts are read: a payment to the social body is attributed to the month;
    // afterwards: the month is covered by the payments made.
    std::uint8_t isPaye = 0;
    std::uint8_t isEcheance = 0;

    double GetDroits() const;
    double GetAutresRevenus() const { return autresRevenus; }
    double GetRevenus() const { return GetDroits() + autresRevenus; }
    double GetPrecompte() const { return precompteCS + precompteCSG + precompteCRDS + precompteFormation; }
    // Every amount of the other month added to this one's; the flags stay.
    void Add(const SyntheseMois& other);
};

struct SyntheseData {
    std::uint16_t annee = 0;
    std::array<SyntheseMois, 12> moisN{};
    std::array<SyntheseMois, 12> moisN_1{};
    SyntheseMois totalN;
    SyntheseMois totalN_1;
    // Last month (3, 6, 9, 12) and year of the last quarter paid; 0 when none.
    std::uint16_t moisPaye = 0;
    std::uint16_t anneePaye = 0;
    // Last month (3, 6, 9, 12, or 1 of the year after a covered December) and year of the
    // quarter due, and its due date: the 15th of the month after it.
    std::uint16_t moisEcheance = 0;
    std::uint16_t anneeEcheance = 0;
    CPDate dateEcheance = 0;
    std::array<double, 6> droitsEcheance{};
    // Social contributions, CSG, CRDS, continuing training, old-age insurance.
    std::array<double, 5> cotisEcheance{};

    bool HasAutresRevenus(bool anneeN) const;
    bool HasAvecPrecompte(bool anneeN) const;
    bool HasSansPrecompte(bool anneeN) const;
    // The royalties of the first n months of the year.
    double SumDroitsN(int n) const;
    double SumDroitsN_1(int n) const;
};

// Everything 0, `annee` the current year.
SyntheseData& InitSyntheseData(SyntheseData& data);

// The five monthly contribution estimates of one half-year: cotisCS, cotisCSG, cotisCRDS,
// cotisFormation, cotisVieillesse, from the income base, the old-age base, the ceiling of the
// income's year and the scale of the social body (1 URSSAF, 2 Maison des Artistes; any other
// gives 0).
std::array<double, 5> EstimateSyntheseMonth(double base, double baseVieillesse, double plafond,
                                            const QLRUserAuteurBaremePrefs& baremes, std::uint32_t organisme);

// Reads the group's professional accounts (opened when they are not) as of the reference date.
// The listener, when given, is attached once to every account read and to its categories. With
// `estimateEveryMonth`, the estimates replace the contributions of every month, covered or not.
// `avecEngage` tells whether a committed, not yet reconciled operation was read.
void ComputeSynthese(QLRUserPreferences& group, CPListener* listener, CPDate reference, bool estimateEveryMonth,
                     SyntheseData& data, bool& avecEngage);
