// The securities' totals: per security, quantities, invested balance, purchases, sales and gain,
// since the beginning and over a chosen period, with the realised gain by weighted average price.
// Inside the totals quantities count in base shares, the shares before any split.

#include "documents/account/QLRTotaux.h"

#include "documents/account/QLRCompte.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/OperationRecords.h"
#include "model/records/SecurityRecords.h"

#include <cmath>

namespace {

// Turns operations on securities into quantities, balances and gains. InitTitreTotal lays down the
// opening position; AddTitreMovement then books purchases and sales in the security's item and, by
// the same amounts, in mTitresOverall, so the two must change together. Quantities become base
// shares on the way in, and GetTitreValues converts them back to the shares of the period's end.
// ComputeTitreTaxGain works apart from these sums: it replays the account's operations in date
// order to follow the average price. Quantities and amounts within this tolerance count as zero
// where NearZero is asked.
constexpr double kNearZero = 0.0001;

bool NearZero(double value) {
    return value > -kNearZero && value < kNearZero;
}

// The sums of the splits up to the day; false when none counts or one sum is zero, and then no
// conversion is made.
bool SplitRatio(const Titre& titre, CPDate day, double& from, double& to) {
    std::uint32_t fromSum = 0;
    std::uint32_t toSum = 0;
    if (!titre.GetSplitsUpTo(day, fromSum, toSum) || fromSum == 0 || toSum == 0)
        return false;
    from = fromSum;
    to = toSum;
    return true;
}

// With one split of 1 share into 2, from is 1 and to is 2: 10 shares held after it are 10 * 1 / 2
// = 5 base shares. A movement dated before the split keeps its quantity.
double ToBaseShares(const Titre& titre, CPDate day, double quantity) {
    double from = 0.0;
    double to = 0.0;
    return SplitRatio(titre, day, from, to) ? quantity * from / to : quantity;
}

// The inverse of ToBaseShares for the same day: 5 base shares across a split of 1 into 2 give back
// 10.
double FromBaseShares(const Titre& titre, CPDate day, double quantity) {
    double from = 0.0;
    double to = 0.0;
    return SplitRatio(titre, day, from, to) ? quantity * to / from : quantity;
}

// The last quote, for a base share.
double BasePrice(const Titre& titre) {
    double from = 0.0;
    double to = 0.0;
    return SplitRatio(titre, titre.dateMAJ, from, to) ? titre.coursVente * to / from : titre.coursVente;
}

// A status's amount, read and added to by value: the stored records are packed, and their amounts
// are no place to bind a reference to.
double Part(const MontantSet& set, std::int16_t status) {
    // Any status other than 0 or 1 falls to pointe, so callers must keep the status within 0 to 2.
    return status == 0 ? set.prevu : status == 1 ? set.engage : set.pointe;
}

void AddToPart(MontantSet& set, std::int16_t status, double amount) {
    if (status == 0)
        set.prevu += amount;
    else if (status == 1)
        set.engage += amount;
    else
        set.pointe += amount;
}

// Market value less the balance still invested, status by status: 5 base shares at 100 with a
// balance of 450 gain 50. Once all is sold, the balance is the cost less the proceeds, so the gain
// is the realised one.
MontantSet Gain(const TitreTotalValues& values, double price) {
    MontantSet gain;
    gain.prevu = values.quantite.prevu * price - values.solde.prevu;
    gain.engage = values.quantite.engage * price - values.solde.engage;
    gain.pointe = values.quantite.pointe * price - values.solde.pointe;
    return gain;
}

// Purchases and sales to one side of the values, and to the overall item's.
void Move(TitreTotalValues& values, TitreTotalValues& overall, std::int16_t status, MontantSet TitreTotalValues::*field,
          double amount) {
    AddToPart(values.*field, status, amount);
    AddToPart(overall.*field, status, amount);
}

// A position sold out leaves no balance: it is taken off the overall item too.
void ClearSoldOut(TitreTotalValues& values, TitreTotalValues& overall, MontantSet TitreTotalValues::*quantity,
                  MontantSet TitreTotalValues::*solde) {
    for (std::int16_t status = 0; status <= 2; ++status) {
        // Each status is judged by its own quantity. Shares bought for 1000 and sold for 1200
        // under the same status leave a balance of -200, which is brought to zero.
        if (NearZero(Part(values.*quantity, status)) && !NearZero(Part(values.*solde, status))) {
            // Copied before either side changes, since the same figure is taken off both.
            const double sold = Part(values.*solde, status);
            AddToPart(overall.*solde, status, -sold);
            AddToPart(values.*solde, status, -sold);
        }
    }
}

std::uint32_t FindTitreItem(const CPArray_T<TitreTotalItem>& items, std::int16_t titreID) {
    // Positions start at 1, which leaves 0 free to mean not found. The cast matches the unsigned
    // form in which the item stores the number.
    for (std::uint32_t i = 1; i <= items.GetCount(); ++i)
        if (TotalAt(items, i).titre == static_cast<std::uint16_t>(titreID))
            return i;
    return 0;
}

}  // namespace

void QLRTotaux::SetTitrePeriod(const CPPeriod& period) {
    SetKeptCurrent(kTitres, true);
    Reset(4);
    mTitresPeriod = period;
}

bool QLRTotaux::InitTitreTotal(std::int16_t, const Titre& titre, TitreTotalItem& item) {
    const double price = BasePrice(titre);
    TitreTotalValues& total = item.total;
    // The opening position counts as pointe and is taken as base shares already, with no split
    // conversion. These are additions, so the item must arrive with zero values.
    total.quantiteInitiale.pointe += titre.initialQuantity;
    total.soldeInitial.pointe += titre.initialSolde;
    MontantSet gain;
    gain.prevu = total.quantiteInitiale.prevu * price - total.soldeInitial.prevu;
    gain.engage = total.quantiteInitiale.engage * price - total.soldeInitial.engage;
    gain.pointe = total.quantiteInitiale.pointe * price - total.soldeInitial.pointe;
    total.quantite = total.quantiteInitiale;
    total.solde = total.soldeInitial;
    total.plusValue.pointe += gain.GetTotal();
    // The period starts from the same opening position; movements dated before its start are added
    // to it later.
    item.period = total;
    // The overall item accumulates across securities, so a second call for the same security would
    // count its opening position twice.
    for (TitreTotalValues* overall : {&mTitresOverall.total, &mTitresOverall.period}) {
        overall->quantite.pointe += total.quantiteInitiale.GetTotal();
        overall->solde.pointe += total.soldeInitial.GetTotal();
        overall->plusValue.pointe += gain.GetTotal();
    }
    return true;
}

void QLRTotaux::AddTitreOperation(double quantity, double amount, QLRCompte& compte, std::int16_t titreID, CPDate day,
                                  std::int16_t status, bool isIncome, bool quiet) {
    CPResourceSet* titres = GetTitresSet();
    Titre titre;
    if (titres == nullptr || !titres->SafeGet(titreID, &titre, sizeof titre))
        return;
    AddTitreMovement(compte, titreID, titre, day, status, isIncome, quiet, quantity, amount);
}

void QLRTotaux::AddTitreMovement(QLRCompte&, std::int16_t titreID, const Titre& titre, CPDate day,
                                 std::int16_t status, bool isIncome, bool quiet, double quantity, double amount) {
    const std::uint32_t index = FindTitreItem(mTitreTotals, titreID);
    // A status outside 0 to 2 is refused here, because AddToPart would book it as pointe.
    if (index == 0 || status < 0 || status > 2)
        return;
    TitreTotalItem item = TotalAt(mTitreTotals, index);
    const double price = BasePrice(titre);
    const double q = ToBaseShares(titre, day, quantity);
    // The former gains have to be worked out before any movement is booked, because the overall
    // item receives only the difference.
    MontantSet oldTotalGain = Gain(item.total, price);
    MontantSet oldPeriodGain = Gain(item.period, price);
    TitreTotalValues& total = item.total;
    TitreTotalValues& period = item.period;
    TitreTotalValues& overallTotal = mTitresOverall.total;
    TitreTotalValues& overallPeriod = mTitresOverall.period;
    // A movement before the period goes into its opening and closing figures, one within it into
    // purchases or sales and the closing figures, and one after its end into the running total
    // only.
    const bool before = mTitresPeriod.IsBeforeStart(day);
    const bool within = !before && !mTitresPeriod.IsAfterEnd(day);
    using V = TitreTotalValues;
    if (isIncome) {
        Move(total, overallTotal, status, &V::quantiteAchetee, q);
        Move(total, overallTotal, status, &V::totalAchats, amount);
        Move(total, overallTotal, status, &V::quantite, q);
        Move(total, overallTotal, status, &V::solde, amount);
        if (before) {
            Move(period, overallPeriod, status, &V::quantiteInitiale, q);
            Move(period, overallPeriod, status, &V::soldeInitial, amount);
        } else if (within) {
            Move(period, overallPeriod, status, &V::quantiteAchetee, q);
            Move(period, overallPeriod, status, &V::totalAchats, amount);
        }
        if (before || within) {
            Move(period, overallPeriod, status, &V::quantite, q);
            Move(period, overallPeriod, status, &V::solde, amount);
        }
    } else {
        // A sale comes with a positive quantity and a negative amount: 5 shares for -600 add 5 to
        // quantiteVendue and 600 to totalVentes, and take 5 off quantite and 600 off solde.
        Move(total, overallTotal, status, &V::quantiteVendue, q);
        Move(total, overallTotal, status, &V::totalVentes, -amount);
        Move(total, overallTotal, status, &V::quantite, -q);
        Move(total, overallTotal, status, &V::solde, amount);
        if (before) {
            Move(period, overallPeriod, status, &V::quantiteInitiale, -q);
            Move(period, overallPeriod, status, &V::soldeInitial, amount);
        } else if (within) {
            Move(period, overallPeriod, status, &V::quantiteVendue, q);
            Move(period, overallPeriod, status, &V::totalVentes, -amount);
        }
        if (before || within) {
            Move(period, overallPeriod, status, &V::quantite, -q);
            Move(period, overallPeriod, status, &V::solde, amount);
        }
        // Only the period's balances are cleared when sold out. The running total keeps its
        // balance, which carries the realised gain.
        if (before)
            ClearSoldOut(period, overallPeriod, &V::quantiteInitiale, &V::soldeInitial);
        if (before || within)
            ClearSoldOut(period, overallPeriod, &V::quantite, &V::solde);
    }
    total.plusValue = Gain(total, price);
    period.plusValue = Gain(period, price);
    // Gains are recomputed, not moved, so the overall item gets the change: a security going from
    // 50 to 80 adds 30.
    for (std::int16_t s = 0; s <= 2; ++s) {
        AddToPart(overallTotal.plusValue, s, Part(total.plusValue, s) - Part(oldTotalGain, s));
        AddToPart(overallPeriod.plusValue, s, Part(period.plusValue, s) - Part(oldPeriodGain, s));
    }
    // The item was changed as a copy; this writes it back before anyone is told of the change.
    mTitreTotals.SetItem(index, item);
    if (!quiet)
        Send(qlr_toto_message::kTitresChanged);
}

bool QLRTotaux::GetTitreValues(QLRCompte&, const CPPeriod& period, std::int16_t titreID, TitreTotalValues& values) {
    if (!IsKeptCurrent(kTitres) || mTitresPeriod.Differs(period))
        SetTitrePeriod(period);
    CPResourceSet* titres = GetTitresSet();
    Titre titre;
    const std::uint32_t index = FindTitreItem(mTitreTotals, titreID);
    if (titres == nullptr || !titres->SafeGet(titreID, &titre, sizeof titre) || index == 0)
        return false;
    values = TotalAt(mTitreTotals, index).period;
    const CPDate end = period.GetEndDate();
    // All four quantities use the ratio of the period's end, so opening plus bought less sold
    // still equals the closing quantity. Amounts and gains do not depend on the share count and
    // stay as they are.
    for (MontantSet* quantity : {&values.quantiteInitiale, &values.quantiteAchetee, &values.quantiteVendue,
                                 &values.quantite}) {
        quantity->prevu = FromBaseShares(titre, end, quantity->prevu);
        quantity->engage = FromBaseShares(titre, end, quantity->engage);
        quantity->pointe = FromBaseShares(titre, end, quantity->pointe);
    }
    return true;
}

void QLRTotaux::ComputeTitreTaxGain(QLRCompte& compte, const CPPeriod& period, std::int16_t titreID,
                                    const bool statuses[3], double& gain, float& percent, double& startPrice,
                                    double& endPrice) {
    if (!IsKeptCurrent(kTitres) || mTitresPeriod.Differs(period))
        SetTitrePeriod(period);
    // Zeroed before the first return, so an unknown security gives zeros and not the caller's
    // former values.
    gain = 0.0;
    percent = 0.0f;
    startPrice = 0.0;
    endPrice = 0.0;
    // The holding account's own security: the owner's set may number it otherwise.
    CPResourceSet* titres = compte.GetTitresSet();
    Titre titre;
    if (titres == nullptr || !titres->SafeGet(titreID, &titre, sizeof titre))
        return;

    CPArray_T<TitreFiscData> movements(5);
    Operation operation;
    std::uint32_t position = 0;
    for (bool more = compte.FirstOperation(operation, position); more;
         more = compte.NextOperation(operation, position)) {
        // The upper bound on the status is tested before it indexes the array of three flags.
        if (operation.isATitre == 0 || operation.titre != static_cast<std::uint16_t>(titreID) ||
            operation.status > 2 || !statuses[operation.status])
            continue;
        TitreFiscData data;
        data.date = operation.GetPointageDate();
        data.quantite = ToBaseShares(titre, data.date, operation.quantity);
        data.montant = operation.montant;
        // The average price depends on the order of purchases and sales, and the account need not
        // list them by this date, so they are sorted before the replay.
        InsertSortedTotal(movements, data);
    }

    double quantity = titre.initialQuantity;
    double price = titre.initialPAMP;
    double cost = price * quantity;
    double costSold = 0.0;
    bool started = false;
    // A purchase blends into the average: 10 shares at 100 cost 1000, and 10 more for 1400 give
    // 2400 / 20 = 120.
    const auto buy = [&](const TitreFiscData& data) {
        cost += data.montant;
        quantity += data.quantite;
        price = NearZero(quantity) ? 0.0 : cost / quantity;
    };
    // A sale leaves the average as it is and lowers the cost in proportion: 5 of 20 shares sold at
    // an average of 120 leave 15 shares and a cost of 1800.
    const auto sell = [&](const TitreFiscData& data) {
        quantity -= data.quantite;
        cost = price * quantity;
        if (quantity == 0.0)
            price = 0.0;
    };
    for (std::uint32_t i = 1; i <= movements.GetCount(); ++i) {
        const TitreFiscData data = TotalAt(movements, i);
        // The movements are in date order, so nothing after this one can fall within the period.
        if (period.IsAfterEnd(data.date))
            break;
        const bool before = period.IsBeforeStart(data.date);
        // The opening price is the average just before the first movement on or after the period's
        // start.
        if (!before && !started) {
            startPrice = price;
            started = true;
        }
        // The amount's sign tells a purchase from a sale. Shares received for nothing count as a
        // purchase and lower the average.
        if (data.montant >= 0.0) {
            buy(data);
        } else {
            // Taken before sell, which sets the price to zero when the position empties. 5 shares
            // sold for 700 at an average of 120 cost 600 and gain 100. Earlier sales move the
            // position but bring no gain to this period.
            if (!before) {
                costSold += price * data.quantite;
                gain += -data.montant - data.quantite * price;
            }
            sell(data);
        }
    }
    // With no movement in the period, the opening and closing prices are the same average.
    if (!started)
        startPrice = price;
    endPrice = price;
    // The gain relative to the cost of the shares sold: 100 on 600 is about 16.7. Without a cost
    // the percentage stays 0, which avoids a division by zero.
    if (!NearZero(gain) && !NearZero(costSold))
        percent = static_cast<float>(gain * 100.0 / costSold);
    const CPDate end = period.GetEndDate();
    double from = 0.0;
    double to = 0.0;
    // Both prices use the ratio at the period's end, so they can be compared: 120 per base share
    // becomes 60 after a split of 1 into 2.
    if (SplitRatio(titre, end, from, to)) {
        startPrice = startPrice * from / to;
        endPrice = endPrice * from / to;
    }
}

void QLRTotaux::GetTitresPlusValue(MontantSet& plusValue) {
    if (!IsKeptCurrent(kTitres))
        SetTitrePeriod(mTitresPeriod);
    // Taken from the running total, not the period, so the figure covers the time since the
    // beginning.
    plusValue = mTitresOverall.total.plusValue;
}
