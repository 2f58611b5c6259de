#pragma once
// The schedule's alert settings of the tests: every operation beyond 0 either way, no balance
// alert.

#include "model/records/GroupPreferenceRecords.h"

namespace testing_echeancier {

inline QLRCompteEcheancierPrefs OperationAlerts() {
    QLRCompteEcheancierPrefs prefs;
    prefs.hasSeuilOpPositif = 1;
    prefs.seuilOpPositif = 0.0;
    prefs.hasSeuilOpNegatif = 1;
    prefs.seuilOpNegatif = 0.0;
    prefs.hasSeuilSoldePositif = 0;
    prefs.hasSeuilSoldeNegatif = 0;
    return prefs;
}

}  // namespace testing_echeancier
