// Golden vectors of the group's preferences, the schedule thresholds and synchronisation
// records, and the registry rows of every preference record: each stored form written out by
// hand from the layout, for a record fresh from its constructor and for a filled one.

#include "model/records/BusinessPreferenceRecords.h"
#include "model/records/GroupPreferenceRecords.h"
#include "model/records/ViewPreferenceRecords.h"

#include "tests/model/records/PreferenceRecordTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Apart from the names of the tests compiled with it in one batch.
namespace group_preference_records_test {

namespace {

using namespace preference_testing;

// 1500 as a big-endian amount: the exponent part is 409 and the fraction starts with 77, which
// gives 40 97 70.
const ByteVector kFifteenHundred = {0x40, 0x97, 0x70, 0, 0, 0, 0, 0};

using GroupPreferenceRecordsTest = PreferenceRecordTest;

// These pieces are compared in memory, without a stored form. The parentheses in the expected
// vectors mean a count of zeros; braces would make a vector of two bytes.
TEST_F(GroupPreferenceRecordsTest, SharedPiecesAreClearedByTheirConstructors) {
    EXPECT_EQ(BytesOf(BuiltOverGarbage<PeriodRec>()), ByteVector(8, 0));
    EXPECT_EQ(BytesOf(BuiltOverGarbage<UserColorItem>()), ByteVector(28, 0));
}

// Each record is tried fresh, to pin its defaults, and then filled, to pin offsets and byte order.
// The filled check also gets the registry entry, found by owner, id and resource name, so that the
// registered converters are held to the same vector.
TEST_F(GroupPreferenceRecordsTest, IdentityBackupAndGroupViewsHaveTheirHandBuiltStoredBytes) {
    ExpectStoredForm("QLRUserAddressPrefs()", BuiltOverGarbage<QLRUserAddressPrefs>(), Stored(406, {}));
    QLRUserAddressPrefs identity;
    // The accented letter is 8E in Mac Roman and E9 in the Windows encoding. It takes one byte in
    // both, so the length byte stays 7 and the company text does not move.
    SetText(identity.userAddress.company, "Soci\x8Et\x8E");
    // This code begins at offset 400 of 406, so a field of the wrong length anywhere before it
    // would shift it.
    SetText(identity.userAddress.codeAPE, "62Z");
    ExpectStoredForm("QLRUserAddressPrefs filled", identity,
                     Stored(406, {{0, Text("Soci\x8Et\x8E")}, {400, Text("62Z")}}),
                     PrefsKind(kGroup, 1014, "Identit\x8E"));
    ExpectStoredFormUnder(kWindows, "QLRUserAddressPrefs filled", identity,
                          Stored(406, {{0, Text("Soci\xE9t\xE9")}, {400, Text("62Z")}}));

    // A fresh backup record is not all zeros: its next date is kNow and its delay is 7. The date
    // starts at offset 2, leaving byte 1 as an unused zero.
    ExpectStoredForm("QLRUserBackupPrefs()", BuiltOverGarbage<QLRUserBackupPrefs>(),
                     Stored(10, {{2, kNow}, {6, {0, 0, 0, 7}}}));
    QLRUserBackupPrefs backup;
    backup.enabled = 1;
    backup.nextDate = kDate;
    backup.delay = 0x01020304;
    ExpectStoredForm("QLRUserBackupPrefs filled", backup,
                     ByteVector{1, 0, 0xD0, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04}, PrefsKind(kGroup, 1040, "Backup"));

    ExpectStoredForm("QLRUserSoldesPrefs()", BuiltOverGarbage<QLRUserSoldesPrefs>(), Stored(6, {{4, {0x00, 0x01}}}));
    QLRUserSoldesPrefs soldes;
    // The code needs its trailing space, since it is made of four characters. A fresh record
    // leaves it at zero, while display starts at 1.
    soldes.devise = FourCC("EUR ");
    soldes.display = 0x0102;
    ExpectStoredForm("QLRUserSoldesPrefs filled", soldes, Stored(6, {{0, kEuroCode}, {4, {0x01, 0x02}}}),
                     PrefsKind(kGroup, 1003, "Soldes globaux"));

    // The budget, third-party and business views start from the same set of defaults and are
    // filled by the same helper. A change to that common layout therefore has to be made in all
    // three.
    ExpectStoredForm("QLRUserBudgetPrefs()", BuiltOverGarbage<QLRUserBudgetPrefs>(), Stored(20, ReviewDefaults()));
    ExpectStoredForm("QLRUserBudgetPrefs filled", FilledReview<QLRUserBudgetPrefs>(), Stored(20, FilledReviewRuns()),
                     PrefsKind(kGroup, 1010, "Budget"));

    ExpectStoredForm("QLRUserTiersPrefs()", BuiltOverGarbage<QLRUserTiersPrefs>(), Stored(22, ReviewDefaults()));
    QLRUserTiersPrefs tiers = FilledReview<QLRUserTiersPrefs>();
    // The flag comes after the common 20 bytes, at offset 20, which is why this record has 22.
    tiers.display_ttc = 1;
    ExpectStoredForm("QLRUserTiersPrefs filled", tiers, Stored(22, FilledReviewRuns() + Runs{{20, {1}}}),
                     PrefsKind(kGroup, 1022, "Tiers"));

    ExpectStoredForm("QLRUserAffairesPrefs()", BuiltOverGarbage<QLRUserAffairesPrefs>(), Stored(22, ReviewDefaults()));
    QLRUserAffairesPrefs affaires = FilledReview<QLRUserAffairesPrefs>();
    // This flag lies at offset 8, inside the common part rather than behind it, so its run is not
    // the one used for the third-party view.
    affaires.showObjectifs = 1;
    ExpectStoredForm("QLRUserAffairesPrefs filled", affaires, Stored(22, FilledReviewRuns() + Runs{{8, {1}}}),
                     PrefsKind(kGroup, 1023, "Affaires"));

    // A fresh record has two flags on, at offsets 15 and 16. They are not touched below and so
    // must still be 1 in the filled vector.
    ExpectStoredForm("QLRUserCalculTVAPrefs()", BuiltOverGarbage<QLRUserCalculTVAPrefs>(), Stored(20, {{15, {1, 1}}}));
    QLRUserCalculTVAPrefs tva;
    tva.devise = FourCC("EUR ");
    tva.tvaSurDebits = 1;
    tva.encours = 1234.5;
    // The frequency is stored at offset 14, just before those two default flags, and dom at 18.
    // The final run 2, 1, 1, 0, 1, 0 thus mixes set values with defaults and two zero bytes.
    tva.frequence = 2;
    tva.dom = 1;
    ExpectStoredForm("QLRUserCalculTVAPrefs filled", tva,
                     Stored(20, {{0, kEuroCode}, {4, {1}}, {6, kTwelveThirtyFourFifty}, {14, {2, 1, 1, 0, 1, 0}}}),
                     PrefsKind(kGroup, 1021, "Calcul de TVA"));

    // The default year end is a date, not zero, and it is stored at offset 4 after four zero
    // bytes.
    ExpectStoredForm("QLRUserImmosPrefs()", BuiltOverGarbage<QLRUserImmosPrefs>(), Stored(8, {{4, kDecember31st}}));
    QLRUserImmosPrefs immos;
    immos.finExercice = kDate2;
    ExpectStoredForm("QLRUserImmosPrefs filled", immos, Stored(8, {{4, {0xD1, 0x02, 0x03, 0x04}}}),
                     PrefsKind(kGroup, 1031, "Immobilisations"));
    // The day is counted from 1970 and written low byte first: D1020304 less 7C25B080 is 54DC5284,
    // stored as 84 52 DC 54.
    ExpectStoredFormUnder(kWindows, "QLRUserImmosPrefs filled", immos, Stored(8, {{4, {0x84, 0x52, 0xDC, 0x54}}}));
}

TEST_F(GroupPreferenceRecordsTest, ScheduleAndViewerRecordsHaveTheirHandBuiltStoredBytes) {
    // The record is four pairs, each ten bytes long: a flag, an unused byte and an amount. All
    // four flags start at 1. The first three thresholds are 20, 20 and 1500; the fourth has no run
    // because it starts at zero.
    const Runs fresh = {{0, {1}}, {2, kTwenty}, {10, {1}}, {12, kTwenty}, {20, {1}}, {22, kFifteenHundred}, {30, {1}}};
    ExpectStoredForm("QLRCompteEcheancierPrefs()", BuiltOverGarbage<QLRCompteEcheancierPrefs>(), Stored(40, fresh));
    QLRCompteEcheancierPrefs echeancier;
    // Clearing one flag and changing the amount of another pair shows that the pairs are
    // independent. The flag's run at offset 10 follows the fresh one there and has to override it,
    // while the threshold at 32 replaces a zero.
    echeancier.hasSeuilOpNegatif = 0;
    echeancier.seuilSoldeNegatif = -2.5;
    ExpectStoredForm("QLRCompteEcheancierPrefs filled", echeancier,
                     Stored(40, fresh + Runs{{10, {0}}, {32, kMinusTwoAndAHalf}}),
                     PrefsKind(kAccount, 1044, "Ech\x8E" "ancier"));

    // The braces give a vector with one zero byte, the whole record; parentheses would give an
    // empty one.
    ExpectStoredForm("QLRUserEcheancierPrefs()", BuiltOverGarbage<QLRUserEcheancierPrefs>(), ByteVector{0});
    QLRUserEcheancierPrefs synchronize;
    synchronize.synchronize = 1;
    ExpectStoredForm("QLRUserEcheancierPrefs filled", synchronize, ByteVector{1},
                     PrefsKind(kGroup, 1045, "Ech\x8E" "ancier"));

    // The column starts at 0 and the ascending flag at 1, followed by one unused byte.
    ExpectStoredForm("QLRDataViewerPrefs()", BuiltOverGarbage<QLRDataViewerPrefs>(), ByteVector{0, 0, 1, 0});
    QLRDataViewerPrefs viewer;
    viewer.sortColumn = 0x0102;
    viewer.sortAscendant = 0;
    // The null means that this id has no resource name. The same record serves many ids, listed in
    // the registry test below.
    ExpectStoredForm("QLRDataViewerPrefs filled", viewer, ByteVector{0x01, 0x02, 0, 0},
                     PrefsKind(kGroup, 1046, nullptr));
}

TEST_F(GroupPreferenceRecordsTest, SynchronisationRecordsHaveTheirHandBuiltStoredBytes) {
    // One flag byte and a 256-byte text make 257, with the text starting at the odd offset 1. No
    // registry entry is passed here, so this record is checked through its own converters alone.
    ExpectStoredForm("QLRUserSynchroiOSPrefs()", BuiltOverGarbage<QLRUserSynchroiOSPrefs>(), Stored(257, {}));
    QLRUserSynchroiOSPrefs ios;
    ios.on = 1;
    SetText(ios.groupe, "Famille Andr\x8E");
    ExpectStoredForm("QLRUserSynchroiOSPrefs filled", ios, Stored(257, {{0, {1}}, {1, Text("Famille Andr\x8E")}}));
    ExpectStoredFormUnder(kWindows, "QLRUserSynchroiOSPrefs filled", ios,
                          Stored(257, {{0, {1}}, {1, Text("Famille Andr\xE9")}}));

    ExpectStoredForm("QLRCompteSynchroMobilePrefs()", BuiltOverGarbage<QLRCompteSynchroMobilePrefs>(), Stored(7, {}));
    QLRCompteSynchroMobilePrefs compte;
    // The flags set are at offsets 0, 3 and 6, the first, middle and last bytes. The four between
    // them must stay zero.
    compte.synchronized = 1;
    compte.opDeleted = 1;
    compte.sousOpDeleted = 1;
    ExpectStoredForm("QLRCompteSynchroMobilePrefs filled", compte, ByteVector{1, 0, 0, 1, 0, 0, 1},
                     PrefsKind(kAccount, 1078, nullptr));

    // Two 16-bit numbers come before the text, which therefore starts at offset 4. Setting both
    // shows that they are treated differently.
    ExpectStoredForm("QLRUserSynchronisationPrefs()", BuiltOverGarbage<QLRUserSynchronisationPrefs>(), Stored(260, {}));
    QLRUserSynchronisationPrefs synchro;
    synchro.reserved = 0x0102;
    synchro.number = 0x0304;
    SetText(synchro.text, "Synchro \x8E");
    // The reserved word keeps this host's order.
    ExpectStoredForm("QLRUserSynchronisationPrefs filled", synchro,
                     Stored(260, {{0, {0x02, 0x01, 0x03, 0x04}}, {4, Text("Synchro \x8E")}}),
                     PrefsKind(kGroup, 1092, "Synchronisation"));
}

// The low 16 bits are swapped and the swapped value is widened again with its sign, which fills
// the upper two bytes. For 128 the swap gives 8000, a negative number, so FF FF follows; for
// -32767 it gives 0180, a positive one, so 00 00 follows. Reading swaps and widens again, which
// brings the original sign back.
TEST_F(GroupPreferenceRecordsTest, MobileIndexIsStoredAsSixteenBitsWithTheirSign) {
    struct Case {
        std::int32_t pdaIndex;
        ByteVector stored;
    };
    const Case cases[] = {
        {1, {0x00, 0x01, 0x00, 0x00}},
        {0x1234, {0x12, 0x34, 0x00, 0x00}},
        {128, {0x00, 0x80, 0xFF, 0xFF}},
        {-32767, {0x80, 0x01, 0x00, 0x00}},
    };
    // A fresh index is 1, not 0.
    EXPECT_EQ(BuiltOverGarbage<QLRUserSynchroMobilePrefs>().pdaIndex, 1);
    for (const Case& c : cases) {
        QLRUserSynchroMobilePrefs prefs;
        prefs.pdaIndex = c.pdaIndex;
        ExpectStoredForm(std::to_string(c.pdaIndex), prefs, c.stored, PrefsKind(kGroup, 1077, nullptr));
    }

    // Beyond 16 bits only the low half reaches the file; a storage that does not swap keeps all.
    QLRUserSynchroMobilePrefs wide;
    // This is 70000, which needs 17 bits. The low half, 1170, is what gets stored, so reading
    // gives back 4464.
    wide.pdaIndex = 0x00011170;
    QLRUserSynchroMobilePrefs stored = wide;
    QLRUserSynchroMobilePrefs::ConvertToStorage(stored, kBigEndian);
    EXPECT_EQ(BytesOf(stored), (ByteVector{0x11, 0x70, 0x00, 0x00}));
    QLRUserSynchroMobilePrefs::ConvertFromStorage(stored, kBigEndian);
    EXPECT_EQ(stored.pdaIndex, 0x1170);
    // The native descriptor is applied in both directions to show that the loss comes from the
    // swap and not from the record, which holds 32 bits.
    QLRUserSynchroMobilePrefs native = wide;
    QLRUserSynchroMobilePrefs::ConvertToStorage(native, CPDataEncoding::Native());
    QLRUserSynchroMobilePrefs::ConvertFromStorage(native, CPDataEncoding::Native());
    EXPECT_EQ(native.pdaIndex, 0x00011170);
}

// Preferences are found by owner and id together, and the same id can mean different things for an
// account and for the group. Some records also serve both owners: QLRCompteBilanPrefs is 1001 for
// an account and 1008 for the group. Renumbering a record would make the lookup return another
// layout, so ids, names and sizes are pinned here.
TEST(PreferenceRegistryTest, EveryPreferenceIdHoldsItsRecordUnderItsName) {
    struct Case {
        PrefsOwner owner;
        // Both ends are included. A record with one id has the same number twice, while a viewer
        // range such as 1067 to 1076 covers ten ids.
        std::int16_t firstId;
        std::int16_t lastId;
        const char* resourceName;
        const char* record;
        std::uint32_t size;
    };
    const Case cases[] = {
        {kAccount, 904, 904, nullptr, "QLRComptePointagePrefs", 2310},
        {kAccount, 905, 905, nullptr, "QLRComptePalmPrefs", 270},
        {kAccount, 1000, 1000, "Liste", "QLRCompteListPrefs", 52},
        {kAccount, 1001, 1001, "Suivi", "QLRCompteBilanPrefs", 20},
        {kAccount, 1002, 1002, "Notes", "QLRCompteNotesPrefs", 2},
        {kAccount, 1005, 1005, "Tr\x8Esorerie", "QLRCompteTresorPrefs", 28},
        {kAccount, 1006, 1006, "Internet", "QLRCompteInternetPrefs", 34},
        {kAccount, 1009, 1009, "Filtres", "QLRCompteFiltresPrefs", 22},
        {kAccount, 1011, 1011, "Portefeuille", "QLRCompteTitresPrefs", 20},
        {kAccount, 1019, 1019, nullptr, "QLRCompteRelevesPrefs", 4},
        {kAccount, 1038, 1038, "Affectations", "QLRCompteAffectationsPrefs", 22},
        {kAccount, 1039, 1039, "Suivi crois\x8E", "QLRCompteBilanCroisePrefs", 22},
        {kAccount, 1044, 1044, "Ech\x8E" "ancier", "QLRCompteEcheancierPrefs", 40},
        {kAccount, 1078, 1078, nullptr, "QLRCompteSynchroMobilePrefs", 7},
        {kAccount, 1067, 1076, nullptr, "QLRDataViewerPrefs", 4},
        {kAccount, 1079, 1081, nullptr, "QLRDataViewerPrefs", 4},
        {kAccount, 1084, 1085, nullptr, "QLRDataViewerPrefs", 4},
        {kGroup, 1003, 1003, "Soldes globaux", "QLRUserSoldesPrefs", 6},
        {kGroup, 1008, 1008, "Bilan global", "QLRCompteBilanPrefs", 20},
        {kGroup, 1010, 1010, "Budget", "QLRUserBudgetPrefs", 20},
        {kGroup, 1013, 1013, "Filtres globaux", "QLRCompteFiltresPrefs", 22},
        {kGroup, 1014, 1014, "Identit\x8E", "QLRUserAddressPrefs", 406},
        {kGroup, 1016, 1016, "Tr\x8Esorerie globale", "QLRCompteTresorPrefs", 28},
        {kGroup, 1017, 1017, "Portefeuille global", "QLRCompteTitresPrefs", 20},
        {kGroup, 1021, 1021, "Calcul de TVA", "QLRUserCalculTVAPrefs", 20},
        {kGroup, 1022, 1022, "Tiers", "QLRUserTiersPrefs", 22},
        {kGroup, 1023, 1023, "Affaires", "QLRUserAffairesPrefs", 22},
        {kGroup, 1025, 1025, "Convertisseur Euro", "QLREuroConverterPrefs", 26},
        {kGroup, 1026, 1026, "Tableau de bord", "QLRUserTdBPrefs", 20},
        {kGroup, 1027, 1027, "Factures", "QLRUserFacturesPrefs", 264},
        {kGroup, 1028, 1028, "Ventes par articles", "QLRUserVentesParArticlesPrefs", 16},
        {kGroup, 1031, 1031, "Immobilisations", "QLRUserImmosPrefs", 8},
        {kGroup, 1035, 1035, "Envoi des soldes", "QLRUserSendSoldesPrefs", 1294},
        {kGroup, 1036, 1036, "Affectations globales", "QLRCompteAffectationsPrefs", 22},
        {kGroup, 1037, 1037, "BilanCroise global", "QLRCompteBilanCroisePrefs", 22},
        {kGroup, 1040, 1040, "Backup", "QLRUserBackupPrefs", 10},
        {kGroup, 1041, 1041, "GrophView", "QLRGraphViewPrefs", 7},
        {kGroup, 1042, 1042, "Comptes", "QLRUserComptesPrefs", 6},
        {kGroup, 1043, 1043, "Livre de comptes", "QLRLivreComptesInfos", 10},
        {kGroup, 1045, 1045, "Ech\x8E" "ancier", "QLRUserEcheancierPrefs", 1},
        {kGroup, 1059, 1059, "Achats", "QLRUserAchatsPrefs", 108},
        {kGroup, 1077, 1077, nullptr, "QLRUserSynchroMobilePrefs", 4},
        {kGroup, 1086, 1086, "Ventes par clients", "QLRUserVentesParClientsPrefs", 16},
        {kGroup, 1092, 1092, "Synchronisation", "QLRUserSynchronisationPrefs", 260},
        {kGroup, 1093, 1093, "Site marchand", "QLRUserSiteMarchandPrefs", 524},
        {kGroup, 1094, 1094, "Activit\x8E", "QLRUserAuteurActivitePrefs", 386},
        {kGroup, 1095, 1095, "Bar\x8Fmes", "QLRUserAuteurBaremePrefs", 274},
        {kGroup, 1046, 1058, nullptr, "QLRDataViewerPrefs", 4},
        {kGroup, 1063, 1066, nullptr, "QLRDataViewerPrefs", 4},
        {kGroup, 1082, 1082, nullptr, "QLRDataViewerPrefs", 4},
        {kGroup, 1087, 1088, nullptr, "QLRDataViewerPrefs", 4},
        {kGroup, 1091, 1091, nullptr, "QLRDataViewerPrefs", 4},
    };
    // The first missing id ends the whole test, since the entry is dereferenced right after. A row
    // without a resource name must hold a null pointer, so an empty string would fail.
    for (const Case& c : cases) {
        for (int id = c.firstId; id <= c.lastId; ++id) {
            const FixedRecordEntry* entry = FindFixedRecord(c.owner, static_cast<std::int16_t>(id));
            ASSERT_NE(entry, nullptr) << id;
            if (c.resourceName == nullptr)
                EXPECT_EQ(entry->resourceName, nullptr) << id;
            else
                EXPECT_STREQ(entry->resourceName, c.resourceName) << id;
            EXPECT_STREQ(entry->kind.name, c.record) << id;
            EXPECT_EQ(entry->kind.size, c.size) << id;
        }
    }
    // The ids around the record viewers' ranges belong to nobody.
    for (const std::int16_t id : {1062, 1089, 1090})
        EXPECT_EQ(FindFixedRecord(kGroup, id), nullptr) << id;
    // Each of these ids belongs to the group and falls just outside an account range. Finding one
    // here would mean that the owner is ignored or that a range is too long.
    for (const std::int16_t id : {1077, 1082, 1086})
        EXPECT_EQ(FindFixedRecord(kAccount, id), nullptr) << id;

    // These two are registered by four-letter type rather than by id. Just their record names are
    // compared here.
    EXPECT_STREQ(TypeKind("NotI", record_documents::kAccount)->name, "QLRSmallNoteInfos");
    EXPECT_STREQ(TypeKind("MODD", record_documents::kAccount)->name, "QLRModuleDisplayPrefs");
}

}  // namespace
}  // namespace group_preference_records_test
