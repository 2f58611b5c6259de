#pragma once
// The three artist-author editions of a period. The rights received (`QLRUserEditionDroits`): a
// row per royalty with the withholdings the payer kept (the split lines of social contribution,
// CSG, CRDS and training that follow a royalty in its operation), by month, payer or activity,
// with gross, withholding and net. The income (`QLRUserEditionRevenus`): a row per income entry
// of account class 7 and per payment of non-deductible CSG (counted back as income); the expenses
// (`QLRUserEditionCharges`): a row per expense entry but the non-deductible CSG; both by month or
// by activity with one amount.

#include "app/business/artist/QLREditionFrame.h"

#include <cstdint>

struct QLRUserEditionDroitsItem : QLREditionRow {
    double brut = 0;
    // The withholding lines, and the part of each kind in it.
    double precompte = 0;
    double cs = 0;
    double csg = 0;
    double crds = 0;
    double formation = 0;
    // Header and total rows: some detail row of the group (of the edition, for the grand total)
    // has a withholding.
    std::uint8_t avecPrecompte = 0;
};

struct QLRUserEditionRevenusItem : QLREditionRow {
    double montant = 0;
};
using QLRUserEditionChargesItem = QLRUserEditionRevenusItem;

// The running totals of the rights received; net = gross + withholding.
struct QLRDroitsTotals {
    double brut = 0;
    double precompte = 0;
    double cs = 0;
    double csg = 0;
    double crds = 0;
    double formation = 0;
};

struct QLRMontantTotals {
    double montant = 0;
};

template <typename Traits>
class QLREdition_T;

struct QLRDroitsEditionTraits {
    using Item = QLRUserEditionDroitsItem;
    using Totals = QLRDroitsTotals;
    using Edition = QLREdition_T<QLRDroitsEditionTraits>;
    static constexpr std::int16_t kTexts = 662;
    static constexpr std::int16_t kTitle = 13;
    static constexpr std::int16_t kFooter = 14;
    // The sorts: by activity (category), by month, by payer (third party).
    static constexpr std::uint8_t kByActivite = 1;
    static constexpr std::uint8_t kByMois = 7;
    static constexpr std::uint8_t kByDiffuseur = 8;

    static void Gather(Edition& edition, QLRCompte& compte, const Operation& operation, std::uint32_t position,
                       CPDate date);
    static int Compare(Edition& edition, std::uint8_t type, const Item& a, const Item& b);
    static bool SameKey(std::uint8_t type, const Item& a, const Item& b);
    static bool HasWithholding(const Item& row);
    static void SetWithholding(Item& row, bool on) { row.avecPrecompte = on ? 1 : 0; }
    static void AddRow(Edition& edition, Totals& totals, const Item& row);
    static void AddTotals(Edition& edition, Totals& into, const Totals& from);
    static void DrawDetail(Edition& edition, CPGraphicEnv& env, const Rect& page, std::int16_t y, std::uint8_t type,
                           const Item& row);
    static void DrawHeader(Edition& edition, CPGraphicEnv& env, const Rect& page, std::int16_t y, std::uint8_t type,
                           const Item& row);
    static void DrawTotal(Edition& edition, CPGraphicEnv& env, const Rect& page, std::int16_t y, std::uint8_t type,
                          const Item& row, const Totals& totals);
    static void DrawGrandTotal(Edition& edition, CPGraphicEnv& env, const Rect& page, std::int16_t y,
                               std::uint8_t type, const Item& row, const Totals& totals);
};

// The income and expenses editions differ by what qualifies, the sign of the non-deductible CSG
// and their texts; `kIncome` chooses.
template <bool kIncome>
struct QLRMontantEditionTraits {
    using Item = QLRUserEditionRevenusItem;
    using Totals = QLRMontantTotals;
    using Edition = QLREdition_T<QLRMontantEditionTraits>;
    static constexpr std::int16_t kTexts = kIncome ? 663 : 664;
    static constexpr std::int16_t kTitle = 12;
    static constexpr std::int16_t kFooter = 13;
    static constexpr std::uint8_t kByActivite = 1;
    static constexpr std::uint8_t kByMois = 2;

    // Income: class 7, or the non-deductible CSG; expenses: any expense but that CSG.
    static bool Qualifies(const Categorie& categorie);
    static void Gather(Edition& edition, QLRCompte& compte, const Operation& operation, std::uint32_t position,
                       CPDate date);
    static int Compare(Edition& edition, std::uint8_t type, const Item& a, const Item& b);
    static bool SameKey(std::uint8_t type, const Item& a, const Item& b);
    static bool HasWithholding(const Item&) { return false; }
    static void SetWithholding(Item&, bool) {}
    static void AddRow(Edition& edition, Totals& totals, const Item& row);
    static void AddTotals(Edition& edition, Totals& into, const Totals& from);
    static void DrawDetail(Edition& edition, CPGraphicEnv& env, const Rect& page, std::int16_t y, std::uint8_t type,
                           const Item& row);
    static void DrawHeader(Edition& edition, CPGraphicEnv& env, const Rect& page, std::int16_t y, std::uint8_t type,
                           const Item& row);
    static void DrawTotal(Edition& edition, CPGraphicEnv& env, const Rect& page, std::int16_t y, std::uint8_t type,
                          const Item& row, const Totals& totals);
    static void DrawGrandTotal(Edition& edition, CPGraphicEnv& env, const Rect& page, std::int16_t y,
                               std::uint8_t type, const Item& row, const Totals& totals);
};

using QLRRevenusEditionTraits = QLRMontantEditionTraits<true>;
using QLRChargesEditionTraits = QLRMontantEditionTraits<false>;

class QLRUserEditionDroits : public QLREdition_T<QLRDroitsEditionTraits> {
public:
    using QLREdition_T::QLREdition_T;
};

class QLRUserEditionRevenus : public QLREdition_T<QLRRevenusEditionTraits> {
public:
    using QLREdition_T::QLREdition_T;
};

class QLRUserEditionCharges : public QLREdition_T<QLRChargesEditionTraits> {
public:
    using QLREdition_T::QLREdition_T;
};

extern template class QLREdition_T<QLRDroitsEditionTraits>;
extern template class QLREdition_T<QLRRevenusEditionTraits>;
extern template class QLREdition_T<QLRChargesEditionTraits>;
