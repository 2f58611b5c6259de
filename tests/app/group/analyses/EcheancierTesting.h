#pragma once
// The schedule's alert settings of the tests and benchmarks: the operations beyond the thresholds
// (by default every one beyond 0 either way), no balance alert.

#include "model/records/GroupPreferenceRecords.h"

namespace testing_echeancier {

inline QLRCompteEcheancierPrefs OperationAlerts(bool income = true, double expenses = 0.0) {
    QLRCompteEcheancierPrefs prefs;
    prefs.hasSeuilOpPositif = income ? 1 : 0;
    prefs.seuilOpPositif = 0.0;
    prefs.hasSeuilOpNegatif = 1;
    prefs.seuilOpNegatif = expenses;
    prefs.hasSeuilSoldePositif = 0;
    prefs.hasSeuilSoldeNegatif = 0;
    return prefs;
}

}  // namespace testing_echeancier
