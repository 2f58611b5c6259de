/*
 * Brings an account's amounts to the group's main currency at a rate read once. NoteCompte or
 * NoteDevise comes first; until then the currency is 0 and amounts pass unchanged. Both Converted
 * overloads work on copies, so the caller's records stay as they were.
 */
#include "documents/group/QLRMainDeviseConverter.h"

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "model/records/OperationRecords.h"

void QLRMainDeviseConverter::NoteCompte(QLRCompte& compte) {
    NoteDevise(compte.GetDevise());
}

void QLRMainDeviseConverter::NoteDevise(OSType code) {
    mDevise = code;
    mDeviseId = mGroup->GetDeviseId(code);
    mRate = mGroup->GetDeviseRate(code);
}

double QLRMainDeviseConverter::Convert(double amount) const {
    // A currency the set lacks has id 0, not 1, so it still goes through the conversion.
    return Converts() ? mGroup->ConvertAtRate(mRate, amount, true) : amount;
}

Operation QLRMainDeviseConverter::Converted(const Operation& operation) const {
    Operation copy = operation;
    if (!Converts())
        return copy;
    copy.montant = Convert(copy.montant);
    copy.montantTva = Convert(copy.montantTva);
    copy.montantSousOp = Convert(copy.montantSousOp);
    copy.montantTvaSousOp = Convert(copy.montantTvaSousOp);
    return copy;
}

SousOperation QLRMainDeviseConverter::Converted(const SousOperation& split) const {
    SousOperation copy = split;
    if (!Converts())
        return copy;
    copy.montant = Convert(copy.montant);
    copy.montantTva = Convert(copy.montantTva);
    return copy;
}
