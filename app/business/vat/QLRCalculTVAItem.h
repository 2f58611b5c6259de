#pragma once
// One period of the VAT statement: the return computed from the operations, the returns the user
// stored (or the forecast), and the differences carried from period to period. The affectation of
// a VAT rate decides which boxes an amount feeds: that law lives in AddAmounts alone.

#include "model/records/CompanyRecords.h"

#include <cstdint>

// Amounts below this, in absolute value, count as zero in the statement.
namespace qlr_tva {
constexpr double kZero = 0.0001;
inline bool IsZero(double amount) { return amount > -kZero && amount < kZero; }
}  // namespace qlr_tva

// Rate kinds and return frequencies.
namespace qlr_tva_affectation {
constexpr std::uint8_t kVentes = 1;
constexpr std::uint8_t kLivraisonsCE = 2;
constexpr std::uint8_t kExportations = 3;
constexpr std::uint8_t kAchats = 4;
constexpr std::uint8_t kAcquisitionsCE = 5;
constexpr std::uint8_t kImportations = 6;
constexpr std::uint8_t kVersements = 7;
constexpr std::uint8_t kPrestationsCE = 8;
constexpr std::uint8_t kNonImposables = 9;
}  // namespace qlr_tva_affectation

namespace qlr_tva_frequence {
constexpr std::uint8_t kMois = 0;
constexpr std::uint8_t kTrimestre = 1;
constexpr std::uint8_t kAnnee = 2;
}  // namespace qlr_tva_frequence

struct QLRCalculTVAItem {
    std::uint8_t frequence;
    std::uint16_t annee;
    std::uint16_t periode;
    std::uint8_t hasPrestationsCE;
    std::uint8_t hasAcquisitionsCE;
    DeclarationTVA tvaConstatee;
    DeclarationTVA tvaDeclaree;
    DeclarationTVA tvaEncours;
    std::int16_t declarationId;
    std::uint8_t isPrevisionnel;

    // The current month, monthly, everything 0.
    QLRCalculTVAItem();
    // The period of that month of the year at that frequency.
    QLRCalculTVAItem(std::uint8_t frequence, std::uint16_t year, std::uint16_t month);

    // The month; its quarter; 1 for a year; 0 for an unknown frequency.
    static std::uint16_t PeriodOfMonth(std::uint8_t frequence, std::uint16_t month);

    bool ContainsDate(CPDate date) const;
    // Whether a payment attributed to month `mois`, dated `date`, belongs to the period: its year
    // taken near the date. A damaged month (outside 1-12) leaves the payment in its date's period.
    bool ContainsPayment(std::uint16_t mois, CPDate date) const;
    static void GetPaymentMonth(std::uint16_t mois, CPDate date, std::uint16_t& year, std::uint16_t& month);
    // 0 for an unknown frequency.
    CPDate GetFirstDay() const;
    CPDate GetNextPeriodStart() const;
    CPDate GetLastDay() const;
    // "Mars 2024", "2ème trim. 2024" or "2024" (string list 630).
    void GetTitle(StringPtr title) const;

    // One amount of an operation of that rate, excluding VAT (`ht`) and its VAT, both signed as in
    // the account (an expense is negative), into the computed return.
    void AddAmounts(const TauxTVA& rate, double ht, double tva);
};

// The statement's order: year (unsigned), then period (signed); the frequency takes no part.
int CompareCalculTVAItems(const QLRCalculTVAItem& a, const QLRCalculTVAItem& b);
