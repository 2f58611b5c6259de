/*
 * Places dates and payments in a VAT period and sums amounts into that period's computed return. A
 * period is a year plus a number whose meaning depends on the frequency: PeriodOfMonth derives it
 * from a month, the date tests go through it, and the day methods turn it back into dates.
 * AddAmounts works by additions alone, so a second call with negated amounts takes the first one
 * back out of the sums.
 */
#include "app/business/vat/QLRCalculTVAItem.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/OperationRecords.h"

namespace {

constexpr std::int16_t kTitles = 630;
constexpr std::int16_t kYearTitle = 33;
constexpr std::int16_t kMonthTitle = 34;

}  // namespace

QLRCalculTVAItem::QLRCalculTVAItem()
    : QLRCalculTVAItem(qlr_tva_frequence::kMois, GetCurrentYear(), GetCurrentMonth()) {}

QLRCalculTVAItem::QLRCalculTVAItem(std::uint8_t freq, std::uint16_t year, std::uint16_t month)
    : frequence(freq),
      annee(year),
      periode(PeriodOfMonth(freq, month)),
      hasPrestationsCE(0),
      hasAcquisitionsCE(0),
      declarationId(0),
      isPrevisionnel(0) {}

std::uint16_t QLRCalculTVAItem::PeriodOfMonth(std::uint8_t freq, std::uint16_t month) {
    switch (freq) {
    case qlr_tva_frequence::kMois:
        return month;
    case qlr_tva_frequence::kTrimestre:
        // Integer division groups the months by three: May gives (5 - 1) / 3 + 1 = 2, December
        // gives 11 / 3 + 1 = 4.
        return static_cast<std::uint16_t>((month - 1) / 3 + 1);
    case qlr_tva_frequence::kAnnee:
        return 1;
    default:
        return 0;
    }
}

bool QLRCalculTVAItem::ContainsDate(CPDate date) const {
    return GetCPDateYear(date) == annee && PeriodOfMonth(frequence, GetCPDateMonth(date)) == periode;
}

// Static, because the module also calls it to choose the period that a payment is added to;
// ContainsPayment then agrees with that choice.
void QLRCalculTVAItem::GetPaymentMonth(std::uint16_t mois, CPDate date, std::uint16_t& year, std::uint16_t& month) {
    if (mois >= 1 && mois <= 12) {
        year = YearOfAttributionMonth(mois, date);
        month = mois;
    } else {
        year = GetCPDateYear(date);
        month = GetCPDateMonth(date);
    }
}

bool QLRCalculTVAItem::ContainsPayment(std::uint16_t mois, CPDate date) const {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    GetPaymentMonth(mois, date, year, month);
    return year == annee && PeriodOfMonth(frequence, month) == periode;
}

CPDate QLRCalculTVAItem::GetFirstDay() const {
    switch (frequence) {
    case qlr_tva_frequence::kMois:
        return MakeCPDate(1, periode, annee);
    case qlr_tva_frequence::kTrimestre:
        // The first month of the quarter: quarter 3 gives 3 * 3 - 2 = 7, so 1 July.
        return MakeCPDate(1, 3u * periode - 2u, annee);
    case qlr_tva_frequence::kAnnee:
        return MakeCPDate(1, 1, annee);
    default:
        return 0;
    }
}

CPDate QLRCalculTVAItem::GetNextPeriodStart() const {
    switch (frequence) {
    case qlr_tva_frequence::kMois:
        return MakeCPDate(1, periode + 1u, annee);
    case qlr_tva_frequence::kTrimestre:
        // The month after the quarter: quarter 2 gives 7. Quarter 4 gives 13, as December does
        // above, so MakeCPDate receives a month past the end of the year in both cases.
        return MakeCPDate(1, 3u * periode + 1u, annee);
    case qlr_tva_frequence::kAnnee:
        return MakeCPDate(1, 1, annee + 1u);
    default:
        return 0;
    }
}

CPDate QLRCalculTVAItem::GetLastDay() const {
    const CPDate next = GetNextPeriodStart();
    // Stepping back from the next period's start needs no table of month lengths: February 2024
    // ends the day before 1 March, on the 29th. The 0 of an unknown frequency is passed on, not
    // shifted.
    return next != 0 ? AddDaysToCPDate(next, -1) : 0;
}

void QLRCalculTVAItem::GetTitle(StringPtr title) const {
    Str255 year{};
    NumToPString(annee, year);
    switch (frequence) {
    case qlr_tva_frequence::kAnnee:
        CPPString::FromStringList(kTitles, kYearTitle).CopyTo(title);
        ReplaceParam(title, 1, year);
        break;
    case qlr_tva_frequence::kTrimestre:
        // The quarters' titles follow the monthly one in the list: quarters 1 to 4 read strings 35
        // to 38.
        CPPString::FromStringList(kTitles, static_cast<std::int16_t>(kMonthTitle + periode)).CopyTo(title);
        ReplaceParam(title, 1, year);
        break;
    case qlr_tva_frequence::kMois: {
        CPPString::FromStringList(kTitles, kMonthTitle).CopyTo(title);
        Str255 month{};
        GetMonthName(periode, month);
        ReplaceParam(title, 1, month);
        ReplaceParam(title, 2, year);
        break;
    }
    default:
        title[0] = 0;
        break;
    }
}

void QLRCalculTVAItem::AddAmounts(const TauxTVA& rate, double ht, double tva) {
    namespace aff = qlr_tva_affectation;
    DeclarationTVA& d = tvaConstatee;
    // The VAT a purchase within the EU owes, which its buyer declares himself: an expense (a
    // negative HT) owes a positive tax.
    const auto selfAssessed = [&] {
        // A purchase of -500 at a rate of 20 gives 20 * -500 / -100 = 100. The tax is worked out
        // from the rate; the `tva` argument plays no part here.
        const double s = rate.taux * ht / -100.0;
        d.tvaAcquisitionCEE += rate.affectation == aff::kAcquisitionsCE ? s : 0.0;
        d.tvaAchatPrestationCEE += rate.affectation == aff::kPrestationsCE ? s : 0.0;
        if (rate.typeOfTaux == 2) {
            d.baseR -= ht;
            d.tvaR += s;
        } else {
            d.baseN -= ht;
            d.tvaN += s;
        }
        // The same tax is both owed and deductible: the 100 added to tvaN or tvaR above is matched
        // by 100 here.
        if (rate.immobilisation != 0)
            d.tvaDedImmo += s;
        else
            d.tvaDed += s;
    };
    switch (rate.affectation) {
    case aff::kVentes:
        d.ventes += ht;
        switch (rate.typeOfTaux) {
        case 1:
            d.baseN += ht;
            d.tvaN += tva;
            break;
        case 2:
            d.baseR += ht;
            d.tvaR += tva;
            break;
        case 3:
            d.baseN_dom += ht;
            d.tvaN_dom += tva;
            break;
        case 4:
            d.baseR_dom += ht;
            d.tvaR_dom += tva;
            break;
        // A sale of another type still counts in `ventes`, but feeds no base and no tax.
        default:
            break;
        }
        break;
    case aff::kLivraisonsCE:
        d.livraisonCEE += ht;
        break;
    case aff::kExportations:
        d.exportHorsCEE += ht;
        break;
    case aff::kAchats:
        // An expense carries a negative tax, so subtracting it raises the deduction: -20 adds 20,
        // and a supplier's refund of +20 takes it back.
        if (rate.immobilisation != 0)
            d.tvaDedImmo -= tva;
        else
            d.tvaDed -= tva;
        break;
    case aff::kAcquisitionsCE:
        d.acquisitionCEE -= ht;
        selfAssessed();
        hasAcquisitionsCE = 1;
        break;
    case aff::kPrestationsCE:
        d.acquisitionPrestationCEE -= ht;
        selfAssessed();
        hasPrestationsCE = 1;
        break;
    case aff::kNonImposables:
        d.autreOpNonImposable += ht;
        break;
    default:
        // Imports, payments (apart) and unknown kinds feed no box.
        break;
    }
}

int CompareCalculTVAItems(const QLRCalculTVAItem& a, const QLRCalculTVAItem& b) {
    if (a.annee != b.annee)
        return a.annee < b.annee ? -1 : 1;
    // The signed reading matters for numbers above 32767: 65535 compares as -1 and sorts before
    // period 1.
    const auto pa = static_cast<std::int16_t>(a.periode);
    const auto pb = static_cast<std::int16_t>(b.periode);
    return pa == pb ? 0 : (pa < pb ? -1 : 1);
}
