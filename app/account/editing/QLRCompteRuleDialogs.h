#pragma once
// The editors of two of an account's rule records: a bank-label rule (dialog 1212), named by the
// start of the bank label and a constant word joined by a backslash, and a simulation of the
// cash-flow forecast (dialog 1205), whose loan or investment calculation fills its rules. Nothing
// reaches the record or the account before OK.

#include "framework/foundation/text/CPTypes.h"

class QLRCompte;
struct LibelleTelematique;
struct Simulation;

bool EditLibelleTelematiqueDialog(QLRCompte& compte, StringPtr name, LibelleTelematique& record);
// On OK a calculation confirmed in the dialog is stored in the account's loan and investment set
// under the simulation's name (its record, or a new one whose id the simulation takes).
bool EditSimulationDialog(QLRCompte& compte, StringPtr name, Simulation& record);

// The rule's name split at its first backslash, and joined back (the backslash kept while the
// start leaves room, the whole cut at 255 characters).
void SplitLibelleTelematiqueName(ConstStringPtr name, StringPtr start, StringPtr word);
void JoinLibelleTelematiqueName(ConstStringPtr start, ConstStringPtr word, StringPtr name);
