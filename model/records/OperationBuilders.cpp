// New operations and split lines, the year of an attribution month, and the equality of split
// lines.

#include "model/records/AccountRecords.h"
#include "model/records/OperationRecords.h"
#include "model/records/RecordText.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "model/context/QLRCompteServices.h"

#include <cmath>

void Operation::InitFromDefaults(QLRCompteServices& compte, bool titre) {
    // The account overwrites what it keeps; these stand for a record it never saved.
    QLRCompteDefaultValues defaults;
    compte.GetDefaultValues(defaults);

    *this = Operation();
    tva = defaults.debCred != 0 ? defaults.tvaRec : defaults.tvaDep;
    mode = defaults.mode;
    categorie = defaults.categorie;
    affectation = defaults.affectation;
    status = defaults.status;
    mois = ApplyMonthRule(defaults.mois, GetCPDateMonth(date));
    isATitre = titre ? 1 : 0;
}

void SousOperation::InitFromOperation(const Operation& parent) {
    *this = SousOperation();
    header.dataID = static_cast<std::uint32_t>(parent.sousOpsNbr) + 1;
    operation = static_cast<std::uint16_t>(parent.header.dataID & 0xFFFF);
    categorie = parent.categorie;
    mois = parent.mois;
    tva = parent.tva;
    tiers = parent.tiers;
    affaire = parent.affaire;
    affectation = parent.affectation;
}

bool SousOperation::Equals(const SousOperation& other) const {
    const auto close = [](double a, double b) { return std::fabs(a - b) < kZeroAmountLimit; };
    return operation == other.operation && categorie == other.categorie && affaire == other.affaire &&
           affectation == other.affectation && tiers == other.tiers && mois == other.mois &&
           deviseOrigine == other.deviseOrigine && tva == other.tva && pourcentagePerso == other.pourcentagePerso &&
           close(montant, other.montant) && close(montantOrigine, other.montantOrigine) &&
           close(montantTva, other.montantTva) && EqualPStrings(RecordText(libelle), RecordText(other.libelle), true);
}

std::uint16_t YearOfAttributionMonth(std::uint16_t month, CPDate date) {
    // The date's year and month from one look at its calendar day.
    return YearOfAttributionMonthOfDay(month, CPDateSortKey(date, false));
}

std::uint16_t YearOfAttributionMonthOfDay(std::uint16_t month, std::int64_t day) {
    const auto dateMonth = static_cast<int>(day / 100 % 100);
    const auto year = static_cast<int>(day / 10000);
    // From -5 to +6 months away from the date's month.
    const int offset = (month - dateMonth + 17) % 12 - 5;
    const int attributed = dateMonth + offset;
    if (attributed > 12)
        return static_cast<std::uint16_t>(year + 1);
    if (attributed < 1)
        return static_cast<std::uint16_t>(year - 1);
    return static_cast<std::uint16_t>(year);
}
