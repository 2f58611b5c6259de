/*
 * Gives the preference records their default values and converts them between memory and their
 * stored form. The constructors here clear the whole record first and then set the few defaults
 * that are not zero. A single Convert per record serves both directions, so reading and writing
 * cannot drift apart. Most hand two steps to ConvertInOrder: one for values whose meaning changes,
 * such as dates, and one for byte swaps. They are kept apart because a date can be interpreted
 * only while its bytes are in native order, so the sequence depends on the direction.
 */
#include "model/records/GroupPreferenceRecords.h"

#include "framework/foundation/text/DateText.h"

#include <cstring>

// ---- QLRUserAddressPrefs -------------------------------------------------------------------

QLRUserAddressPrefs::QLRUserAddressPrefs() {
    // Clearing must come first: it covers the embedded address too, and would wipe its defaults if
    // done afterwards.
    ClearRecord(*this);
    userAddress = QLRUserAddress();
}

QLR_FORWARD_RECORD_CONVERTERS(QLRUserAddressPrefs)

void QLRUserAddressPrefs::Convert(QLRUserAddressPrefs& prefs, const CPDataEncoding& encoding,
                                  RecordDirection direction) {
    ConvertEmbedded(prefs.userAddress, encoding, direction);
}

// ---- QLRUserBackupPrefs --------------------------------------------------------------------

QLRUserBackupPrefs::QLRUserBackupPrefs() {
    ClearRecord(*this);
    // A new record is due on the day it is created, then every 7 days, but enabled stays at zero
    // from the clearing.
    nextDate = GetCurrentCPDate();
    delay = 7;
}

QLR_FORWARD_RECORD_CONVERTERS(QLRUserBackupPrefs)

void QLRUserBackupPrefs::Convert(QLRUserBackupPrefs& prefs, const CPDataEncoding& encoding,
                                 RecordDirection direction) {
    // The date appears in both steps, once for its value and once for its bytes; delay is a plain
    // number and needs the swap alone.
    ConvertInOrder(
        encoding, direction, [&] { prefs.nextDate = ConvertDate(prefs.nextDate, encoding, direction); },
        [&] {
            prefs.nextDate = Swapped(prefs.nextDate);
            prefs.delay = Swapped(prefs.delay);
        });
}

// ---- Views of the group --------------------------------------------------------------------

QLRUserSoldesPrefs::QLRUserSoldesPrefs() {
    ClearRecord(*this);
    display = 1;
}

QLR_FORWARD_RECORD_CONVERTERS(QLRUserSoldesPrefs)

void QLRUserSoldesPrefs::Convert(QLRUserSoldesPrefs& prefs, const CPDataEncoding& encoding,
                                 RecordDirection direction) {
    // The first step is empty because the record holds no date or text. The currency code is left
    // out of the swap, being four characters and not a number.
    ConvertInOrder(encoding, direction, [] {}, [&] { prefs.display = Swapped(prefs.display); });
}

QLRUserBudgetPrefs::QLRUserBudgetPrefs() {
    ClearRecord(*this);
    // Budget, third parties and business cases start with the same fields, so they share these
    // defaults and ConvertReview. A change to the shared helpers affects all three records.
    SetReviewDefaults(*this);
}

QLR_FORWARD_RECORD_CONVERTERS(QLRUserBudgetPrefs)

void QLRUserBudgetPrefs::Convert(QLRUserBudgetPrefs& prefs, const CPDataEncoding& encoding,
                                 RecordDirection direction) {
    ConvertReview(prefs, encoding, direction);
}

QLRUserTiersPrefs::QLRUserTiersPrefs() {
    ClearRecord(*this);
    SetReviewDefaults(*this);
}

QLR_FORWARD_RECORD_CONVERTERS(QLRUserTiersPrefs)

void QLRUserTiersPrefs::Convert(QLRUserTiersPrefs& prefs, const CPDataEncoding& encoding, RecordDirection direction) {
    // The extra display_ttc is a single byte, so the conversion shared with the budget is enough
    // here, as it is for QLRUserAffairesPrefs.
    ConvertReview(prefs, encoding, direction);
}

QLRUserAffairesPrefs::QLRUserAffairesPrefs() {
    ClearRecord(*this);
    SetReviewDefaults(*this);
}

QLR_FORWARD_RECORD_CONVERTERS(QLRUserAffairesPrefs)

void QLRUserAffairesPrefs::Convert(QLRUserAffairesPrefs& prefs, const CPDataEncoding& encoding,
                                   RecordDirection direction) {
    ConvertReview(prefs, encoding, direction);
}

QLRUserCalculTVAPrefs::QLRUserCalculTVAPrefs() {
    ClearRecord(*this);
    // Both parts of the view are shown at first, while the amount in encours itself stays at zero.
    showDeclarations = 1;
    showEncours = 1;
}

QLR_FORWARD_RECORD_CONVERTERS(QLRUserCalculTVAPrefs)

void QLRUserCalculTVAPrefs::Convert(QLRUserCalculTVAPrefs& prefs, const CPDataEncoding& encoding,
                                    RecordDirection direction) {
    // The only number wider than a byte; a wider field added to the record would have to be
    // swapped here as well.
    ConvertInOrder(encoding, direction, [] {}, [&] { prefs.encours = Swapped(prefs.encours); });
}

QLRUserImmosPrefs::QLRUserImmosPrefs() {
    ClearRecord(*this);
    // Worked out when the record is built: one created during 2024 gets 31 December 2024.
    finExercice = MakeCPDate(31, 12, GetCurrentYear());
}

QLR_FORWARD_RECORD_CONVERTERS(QLRUserImmosPrefs)

void QLRUserImmosPrefs::Convert(QLRUserImmosPrefs& prefs, const CPDataEncoding& encoding, RecordDirection direction) {
    ConvertInOrder(
        encoding, direction, [&] { prefs.finExercice = ConvertDate(prefs.finExercice, encoding, direction); },
        [&] { prefs.finExercice = Swapped(prefs.finExercice); });
}

QLRDataViewerPrefs::QLRDataViewerPrefs() {
    ClearRecord(*this);
    // Together with the cleared sortColumn, a new viewer sorts on column 0, ascending.
    sortAscendant = 1;
}

QLR_FORWARD_RECORD_CONVERTERS(QLRDataViewerPrefs)

void QLRDataViewerPrefs::Convert(QLRDataViewerPrefs& prefs, const CPDataEncoding& encoding,
                                 RecordDirection direction) {
    ConvertInOrder(encoding, direction, [] {}, [&] { prefs.sortColumn = Swapped(prefs.sortColumn); });
}

// ---- QLRCompteEcheancierPrefs --------------------------------------------------------------

QLRCompteEcheancierPrefs::QLRCompteEcheancierPrefs() {
    ClearRecord(*this);
    hasSeuilOpPositif = 1;
    seuilOpPositif = 20.0;
    hasSeuilOpNegatif = 1;
    seuilOpNegatif = 20.0;
    hasSeuilSoldePositif = 1;
    seuilSoldePositif = 1500.0;
    // The fourth switch is on but its threshold is not assigned: it keeps the zero left by the
    // clearing, unlike the 20 and 1500 set above.
    hasSeuilSoldeNegatif = 1;
}

QLR_FORWARD_RECORD_CONVERTERS(QLRCompteEcheancierPrefs)

void QLRCompteEcheancierPrefs::Convert(QLRCompteEcheancierPrefs& prefs, const CPDataEncoding& encoding,
                                       RecordDirection direction) {
    // The switches are single bytes and stay out of the swap. Once swapped for storage, the
    // thresholds are no longer meaningful numbers until converted back.
    ConvertInOrder(encoding, direction, [] {}, [&] {
        prefs.seuilOpPositif = Swapped(prefs.seuilOpPositif);
        prefs.seuilOpNegatif = Swapped(prefs.seuilOpNegatif);
        prefs.seuilSoldePositif = Swapped(prefs.seuilSoldePositif);
        prefs.seuilSoldeNegatif = Swapped(prefs.seuilSoldeNegatif);
    });
}

// ---- Synchronisation -----------------------------------------------------------------------

QLR_FORWARD_RECORD_CONVERTERS(QLRUserSynchroiOSPrefs)

void QLRUserSynchroiOSPrefs::Convert(QLRUserSynchroiOSPrefs& prefs, const CPDataEncoding& encoding,
                                     RecordDirection direction) {
    // Called directly, without ConvertInOrder, since the record has no multi-byte number whose
    // swap would have to be ordered against the text.
    ConvertText(prefs.groupe, encoding, direction);
}

QLRUserSynchroMobilePrefs::QLRUserSynchroMobilePrefs() {
    ClearRecord(*this);
    pdaIndex = 1;
}

QLR_FORWARD_RECORD_CONVERTERS(QLRUserSynchroMobilePrefs)

// Both ways: the 16 bits at offset 0 swapped, then widened back with their sign. Only the
// swapping storages touch the record, so that a native one leaves every byte as it is.
void QLRUserSynchroMobilePrefs::Convert(QLRUserSynchroMobilePrefs& prefs, const CPDataEncoding& encoding,
                                        RecordDirection direction) {
    ConvertInOrder(encoding, direction, [] {}, [&] {
        std::uint16_t low;
        // On a little-endian machine, 5 is read as 0x0005, swapped to 0x0500 and stored as bytes
        // 00 05 00 00; the same steps on those bytes give 5 again. Only values from -32768 to
        // 32767 survive: 40000 would come back as -25536.
        std::memcpy(&low, static_cast<const void*>(&prefs), sizeof low);
        prefs.pdaIndex = static_cast<std::int16_t>(Swapped(low));
    });
}

QLR_FORWARD_RECORD_CONVERTERS(QLRUserSynchronisationPrefs)

void QLRUserSynchronisationPrefs::Convert(QLRUserSynchronisationPrefs& prefs, const CPDataEncoding& encoding,
                                          RecordDirection direction) {
    // The two steps work on different fields, so neither depends on the other; reserved is left as
    // it is.
    ConvertInOrder(
        encoding, direction, [&] { ConvertText(prefs.text, encoding, direction); },
        [&] { prefs.number = Swapped(prefs.number); });
}
