// Golden vectors of the view preferences: each stored form written out by hand from the layout,
// for a record fresh from its constructor (built over garbage, so that every byte shows) and
// for a filled one.

#include "model/records/ViewPreferenceRecords.h"

#include "tests/model/records/PreferenceRecordTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

// Apart from the names of the tests compiled with it in one batch.
namespace view_preference_records_test {

namespace {

using namespace preference_testing;

// 123.45 as a double, high byte first. It has no exact binary form, so the repeating CC runs to
// the end and rounds up to CD; the run read backwards is plainly different.
const ByteVector kOneTwoThreeFortyFive = {0x40, 0x5E, 0xDC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCD};

using ViewPreferenceRecordsTest = PreferenceRecordTest;

TEST_F(ViewPreferenceRecordsTest, DisplaySettingsAndPaletteHaveTheirHandBuiltStoredBytes) {
    struct NamedColor {
        std::string name;
        ByteVector color;
    };
    // The eleven entries that have names of their own, in palette order. Each color is three
    // components of two bytes. One name is cut after its first accented letter because the a that
    // follows is a hexadecimal digit and would be taken into the escape.
    const NamedColor palette[] = {
        {"Uni", {0, 0, 0, 0, 0, 0}},
        {"D\x8Epense", {0x99, 0x99, 0, 0, 0, 0}},
        {"Recette", {0, 0, 0, 0, 0x77, 0x77}},
        {"Pr\x8Evu", {0x99, 0x99, 0, 0, 0x99, 0x99}},
        {"Engag\x8E", {0, 0, 0x55, 0x55, 0, 0}},
        {"Point\x8E", {0, 0, 0, 0, 0x77, 0x77}},
        {"Budg\x8Et\x8E", {0, 0, 0, 0, 0x77, 0x77}},
        {"R\x8E" "alis\x8E", {0x99, 0x99, 0, 0, 0, 0}},
        {"P\x8Eriode N", {0x99, 0x99, 0, 0, 0x99, 0x99}},
        {"P\x8Eriode N-1", {0, 0, 0x55, 0x55, 0, 0}},
        {"P\x8Eriode N-2", {0, 0, 0, 0, 0x77, 0x77}},
    };
    // The run at 904 starts where the palette ends: 8 + 32 * 28 = 904. The defaults before the
    // palette include 2 decimals and a toolbar at 30, 10; behind it come 5 decimals for quantities
    // at 906 and 0 for results at 908.
    Runs fresh = {{0, {0x00, 0x02, 0, 1, 0x00, 0x1E, 0x00, 0x0A}}, {904, {1, 1, 0x00, 0x05, 0x00, 0x00, 1}}};
    for (std::size_t i = 0; i < 32; ++i) {
        // An entry is 28 bytes, a name field of 22 and a color of 6, so entry 31 starts at 876 and
        // its color at 898.
        const std::size_t at = 8 + 28 * i;
        // Past the named ones, entry 11 is called "Couleur 12" and so on up to "Couleur 32",
        // counted from 1. No color run is added for them, as their color is black.
        if (i < 11)
            fresh = fresh + Runs{{at, Text(palette[i].name)}, {at + 22, palette[i].color}};
        else
            fresh = fresh + Runs{{at, Text("Couleur " + std::to_string(i + 1))}};
    }
    ExpectStoredForm("QLRStdUserPrefs()", BuiltOverGarbage<QLRStdUserPrefs>(), Stored(912, fresh));

    QLRStdUserPrefs filled;
    filled.decimales = 3;
    // The negative coordinate checks the sign: -2 is FF FE in two bytes.
    filled.toolBarPos = Point{-2, 0x0102};
    SetText(filled.colors[0].name, "Fonc\x8E");
    filled.colors[0].color = RGBColor{0x0102, 0x0304, 0x0506};
    // The first and the last entry are changed, so a loop that stops one short leaves this color
    // in the host's order.
    filled.colors[31].color = RGBColor{0xFF00, 0, 0x00FF};
    filled.titresQtyDecimals = 0x0102;
    filled.resultDecimals = 0x0304;
    // The patches replace bytes of the fresh form. The new first name is longer than "Uni", so it
    // covers the old one entirely.
    ExpectStoredForm("QLRStdUserPrefs filled", filled,
                     Patched(Stored(912, fresh), {{0, {0x00, 0x03}},
                                                  {4, {0xFF, 0xFE, 0x01, 0x02}},
                                                  {8, Text("Fonc\x8E")},
                                                  {30, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06}},
                                                  {8 + 28 * 31 + 22, {0xFF, 0x00, 0, 0, 0x00, 0xFF}},
                                                  {906, {0x01, 0x02, 0x03, 0x04}}}));
}

TEST_F(ViewPreferenceRecordsTest, SmallViewRecordsHaveTheirHandBuiltStoredBytes) {
    // A fresh record covers the whole of last year, so its expected bytes move with the clock,
    // which the tests pin.
    ExpectStoredForm("QLRLivreComptesInfos()", BuiltOverGarbage<QLRLivreComptesInfos>(),
                     Stored(10, {{0, kLastJanuary1st}, {4, kLastDecember31st}}));
    QLRLivreComptesInfos book;
    book.debut = kDate;
    // A date of zero must stay zero: the expected bytes 4 to 7 have no run.
    book.fin = 0;
    book.whichComptes = 2;
    book.type = 1;
    ExpectStoredForm("QLRLivreComptesInfos filled", book, Stored(10, {{0, {0xD0, 0, 0, 0}}, {8, {2, 1}}}),
                     PrefsKind(kGroup, 1043, "Livre de comptes"));

    ExpectStoredForm("QLRGlobalPrefs()", BuiltOverGarbage<QLRGlobalPrefs>(), Stored(2, {}));
    QLRGlobalPrefs global;
    global.userFileRefId = 0x0102;
    ExpectStoredForm("QLRGlobalPrefs filled", global, ByteVector{0x01, 0x02});

    // The sort order starts at 1, not 0; the currency starts empty.
    ExpectStoredForm("QLRUserComptesPrefs()", BuiltOverGarbage<QLRUserComptesPrefs>(), Stored(6, {{4, {1}}}));
    QLRUserComptesPrefs comptes;
    comptes.devise = FourCC("EUR ");
    comptes.sortOrder = 3;
    ExpectStoredForm("QLRUserComptesPrefs filled", comptes, Stored(6, {{0, kEuroCode}, {4, {3}}}),
                     PrefsKind(kGroup, 1042, "Comptes"));

    ExpectStoredForm("QLRGraphViewPrefs()", BuiltOverGarbage<QLRGraphViewPrefs>(), ByteVector{4, 1, 1, 1, 1, 1, 0},
                     PrefsKind(kGroup, 1041, "GrophView"));

    // The one number of the record is 1000 when fresh, 03 E8.
    ExpectStoredForm("QLRCompteNotesPrefs()", BuiltOverGarbage<QLRCompteNotesPrefs>(), ByteVector{0x03, 0xE8},
                     PrefsKind(kAccount, 1002, "Notes"));

    // Kept in a variable so that the filled check continues from the very record that was built
    // over garbage.
    QLRCompteRelevesPrefs releves = BuiltOverGarbage<QLRCompteRelevesPrefs>();
    ExpectStoredForm("QLRCompteRelevesPrefs()", releves, Stored(4, {}));
    releves.devise = FourCC("EUR ");
    ExpectStoredForm("QLRCompteRelevesPrefs filled", releves, kEuroCode, PrefsKind(kAccount, 1019, nullptr));

    // The position starts at -1, four bytes of FF, which reads the same in either byte order. The
    // filled record below is what proves that it is swapped.
    ExpectStoredForm("QLRModuleDisplayPrefs()", BuiltOverGarbage<QLRModuleDisplayPrefs>(),
                     ByteVector{0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF});
    QLRModuleDisplayPrefs display;
    display.flag = 0x0102;
    display.position = 0x03040506;
    ExpectStoredForm("QLRModuleDisplayPrefs filled", display, ByteVector{0x01, 0x02, 0x03, 0x04, 0x05, 0x06},
                     TypeKind("MODD", record_documents::kAccount));
}

TEST_F(ViewPreferenceRecordsTest, OperationListPrefsHaveTheirHandBuiltStoredBytes) {
    // Single bytes and two-byte numbers are mixed here: 5 at byte 10 is soldesMode, 3 at 14 the
    // print font and 9 at 16 the print size.
    const Runs fresh = {{4, {1, 0, 0, 0, 2, 1, 0x00, 0x05, 0, 0, 0x00, 0x03, 0x00, 0x09, 1}},
                        {40, {1}},
                        {45, {1, 0, 1, 1, 1, 1}}};
    ExpectStoredForm("QLRCompteListPrefs()", BuiltOverGarbage<QLRCompteListPrefs>(), Stored(52, fresh));

    // Built by the plain constructor; the form expected for it is the fresh one with the changed
    // fields laid over it.
    QLRCompteListPrefs list;
    list.devise = FourCC("EUR ");
    list.soldesMode = 0x0102;
    list.printFont = 0x0304;
    list.printSize = 12;
    list.pointageDate = kDate;
    SetText(list.pointageReleve, "R\x8E" "12");
    SetText(list.remiseInfos.no, "D\x8Ep7");
    list.remiseInfos.edit = 1;
    // These runs come after the fresh ones in the sum and take their place where both cover a
    // byte, as at 10, 14 and 16.
    const Runs filled = {{0, kEuroCode},
                         {10, {0x01, 0x02}},
                         {14, {0x03, 0x04, 0x00, 0x0C}},
                         {22, {0xD0, 0, 0, 0}},
                         {26, Text("R\x8E" "12")},
                         {32, Text("D\x8Ep7")},
                         {43, {1}}};
    ExpectStoredForm("QLRCompteListPrefs filled", list, Stored(52, fresh + filled),
                     PrefsKind(kAccount, 1000, "Liste"));

    // Windows: the texts re-encoded, the date from 1970, nothing swapped.
    const Runs windows = {{0, kEuroCode},
                          {10, {0x02, 0x01}},
                          {14, {0x04, 0x03, 0x0C, 0x00}},
                          {22, {0x80, 0x4F, 0xDA, 0x53}},
                          {26, Text("R\xE9" "12")},
                          {32, Text("D\xE9p7")},
                          {43, {1}}};
    // The fresh runs hold two-byte numbers high byte first, so they cannot be reused here. This
    // list keeps their single bytes only, and the numbers come from the Windows runs. A new
    // default has to be added to both lists.
    const Runs bytes = {{4, {1, 0, 0, 0, 2, 1}}, {18, {1}}, {40, {1}}, {45, {1, 0, 1, 1, 1, 1}}};
    ExpectStoredFormUnder(kWindows, "QLRCompteListPrefs filled", list, Stored(52, bytes + windows));
}

// The record is ten bytes: the class at 0, a flag at 1 and an eight-byte value whose meaning
// depends on the class. Conversion has to pick the right member by the class, since swapping a
// text or leaving an id alone would both spoil the value.
TEST_F(ViewPreferenceRecordsTest, GroupKeysConvertTheValueTheirKindHolds) {
    struct Case {
        const char* name;
        std::uint8_t kind;
        // A function, because each class writes to a different member of the value.
        std::function<void(QLRCompteListGroupPref&)> fill;
        ByteVector stored;
    };
    // Ids are swapped as two bytes, a month and its year as two separate numbers, 00 03 and 07 E8
    // for March 2024. Texts and the single status byte stay as they are. The seven characters of a
    // cheque number and their length fill the value completely.
    const Case cases[] = {
        {"fresh: a date class", list_group_kind::kDatePointe, [](QLRCompteListGroupPref&) {},
         {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"category id", list_group_kind::kCategorie, [](QLRCompteListGroupPref& p) { p.data.resID.resID = 0x0102; },
         {4, 1, 0x01, 0x02, 0, 0, 0, 0, 0, 0}},
        {"allocation id", list_group_kind::kAffectation,
         [](QLRCompteListGroupPref& p) { p.data.resID.resID = 0x0304; }, {22, 1, 0x03, 0x04, 0, 0, 0, 0, 0, 0}},
        {"month and year", list_group_kind::kMois,
         [](QLRCompteListGroupPref& p) {
             p.data.month.month = 3;
             p.data.month.year = 2024;
         },
         {6, 1, 0x00, 0x03, 0x07, 0xE8, 0, 0, 0, 0}},
        {"cheque number", list_group_kind::kNoCheque,
         [](QLRCompteListGroupPref& p) { SetText(p.data.noCheque.noCheque, "1234567"); },
         {2, 1, 7, '1', '2', '3', '4', '5', '6', '7'}},
        {"statement", list_group_kind::kReleve,
         [](QLRCompteListGroupPref& p) { SetText(p.data.noReleve.noReleve, "R\x8E" "1"); },
         {9, 1, 3, 'R', 0x8E, '1', 0, 0, 0, 0}},
        {"status", list_group_kind::kStatus, [](QLRCompteListGroupPref& p) { p.data.status.status = 2; },
         {8, 1, 2, 0, 0, 0, 0, 0, 0, 0}},
        // A currency code keeps its bytes in the host's order.
        {"currency", list_group_kind::kDeviseOrigine,
         [](QLRCompteListGroupPref& p) { p.data.devise.devise = FourCC("EUR "); },
         {14, 1, 0x20, 0x52, 0x55, 0x45, 0, 0, 0, 0}},
        // Beyond the last kind the value is left as it is.
        {"unknown kind", 30, [](QLRCompteListGroupPref& p) { p.data.resID.resID = 0x0102; },
         {30, 1, 0x02, 0x01, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // A fresh record for each case: the bytes behind a short value, such as the six after an
        // id, must be zero from the constructor and not left over.
        QLRCompteListGroupPref pref = BuiltOverGarbage<QLRCompteListGroupPref>();
        // The class has to be set before the conversion, which goes by it; the fill functions
        // write the value alone.
        pref.classement = c.kind;
        c.fill(pref);
        ExpectStoredForm(c.name, pref, c.stored);
    }

    // Windows re-encodes the texts of the text kinds only.
    QLRCompteListGroupPref releve;
    releve.classement = list_group_kind::kReleve;
    SetText(releve.data.noReleve.noReleve, "R\x8E" "1");
    ExpectStoredFormUnder(kWindows, "statement", releve, ByteVector{9, 1, 3, 'R', 0xE9, '1', 0, 0, 0, 0});
    QLRCompteListGroupPref date;
    date.classement = list_group_kind::kDate;
    // The status member is used just to put 8E into the first byte of the value. That byte would
    // be changed to E9 if it were treated as text, but a date class holds none.
    date.data.status.status = 0x8E;
    ExpectStoredFormUnder(kWindows, "date class", date, ByteVector{0, 1, 0x8E, 0, 0, 0, 0, 0, 0, 0});
}

// A row is ten bytes: the type at 0, one id at 2 and a second at 6. The type decides which of them
// are numbers to swap.
TEST_F(ViewPreferenceRecordsTest, ListRowsSwapTheIdsTheirTypeHolds) {
    struct Case {
        const char* name;
        ByteVector native;
        ByteVector stored;
    };
    // For an operation, the 1 at byte 6 stays in front of its zeros: these bytes are not swapped
    // as a number. Types 2 and 3 swap both ids, type 4 swaps the one at 2, and type 5 is unknown
    // and comes through unchanged.
    const Case cases[] = {
        {"fresh", ByteVector(10, 0), ByteVector(10, 0)},
        {"operation", {1, 0, 0x04, 0x03, 0x02, 0x01, 1, 0, 0, 0}, {1, 0, 0x01, 0x02, 0x03, 0x04, 1, 0, 0, 0}},
        {"split line", {2, 0, 0x04, 0x03, 0x02, 0x01, 0x08, 0x07, 0x06, 0x05},
         {2, 0, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}},
        {"split line of an operation", {3, 0, 0x04, 0x03, 0x02, 0x01, 0x08, 0x07, 0x06, 0x05},
         {3, 0, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}},
        {"group", {4, 0, 0x0D, 0x0C, 0x0B, 0x0A, 0, 0, 0, 0}, {4, 0, 0x0A, 0x0B, 0x0C, 0x0D, 0, 0, 0, 0}},
        {"unknown type", {5, 0, 0x04, 0x03, 0x02, 0x01, 0x08, 0x07, 0x06, 0x05},
         {5, 0, 0x04, 0x03, 0x02, 0x01, 0x08, 0x07, 0x06, 0x05}},
    };
    EXPECT_EQ(BytesOf(BuiltOverGarbage<ListDataItem>()), ByteVector(10, 0));
    for (const Case& c : cases) {
        ListDataItem item;
        // The native bytes are laid straight over the object, low byte first as on a little-endian
        // host. Each array must have at least the ten bytes of the item.
        std::memcpy(static_cast<void*>(&item), c.native.data(), sizeof item);
        ExpectStoredForm(c.name, item, c.stored);
    }
}

// The four records share their first 20 bytes, hence the common helpers for defaults and filled
// values. Three of them go on for two more bytes, and those are what each section checks on top.
TEST_F(ViewPreferenceRecordsTest, ReviewRecordsHaveTheirHandBuiltStoredBytes) {
    ExpectStoredForm("QLRCompteBilanPrefs()", BuiltOverGarbage<QLRCompteBilanPrefs>(), Stored(20, ReviewDefaults()));
    ExpectStoredForm("QLRCompteBilanPrefs filled", FilledReview<QLRCompteBilanPrefs>(), Stored(20, FilledReviewRuns()),
                     PrefsKind(kAccount, 1001, "Suivi"));
    // The same record also serves in the group file under another number. Its bytes are already
    // checked, so the size is enough here.
    EXPECT_EQ(PrefsKind(kGroup, 1008, "Bilan global")->size, 20u);

    ExpectStoredForm("QLRCompteFiltresPrefs()", BuiltOverGarbage<QLRCompteFiltresPrefs>(),
                     Stored(22, ReviewDefaults()));
    QLRCompteFiltresPrefs filtres = FilledReview<QLRCompteFiltresPrefs>();
    // The average flag is byte 8, inside the shared part, so its run has to come after the shared
    // runs to replace the zero they leave there.
    filtres.showAverage = 1;
    filtres.setID = 0x0102;
    ExpectStoredForm("QLRCompteFiltresPrefs filled", filtres,
                     Stored(22, FilledReviewRuns() + Runs{{8, {1}}, {20, {0x01, 0x02}}}),
                     PrefsKind(kAccount, 1009, "Filtres"));
    EXPECT_EQ(PrefsKind(kGroup, 1013, "Filtres globaux")->size, 22u);

    ExpectStoredForm("QLRCompteAffectationsPrefs()", BuiltOverGarbage<QLRCompteAffectationsPrefs>(),
                     Stored(22, ReviewDefaults()));
    QLRCompteAffectationsPrefs affectations = FilledReview<QLRCompteAffectationsPrefs>();
    // A single byte at 20; byte 21 stays zero and brings the record to an even 22.
    affectations.display_ttc = 1;
    ExpectStoredForm("QLRCompteAffectationsPrefs filled", affectations, Stored(22, FilledReviewRuns() + Runs{{20, {1}}}),
                     PrefsKind(kAccount, 1038, "Affectations"));
    EXPECT_EQ(PrefsKind(kGroup, 1036, "Affectations globales")->size, 22u);

    ExpectStoredForm("QLRCompteBilanCroisePrefs()", BuiltOverGarbage<QLRCompteBilanCroisePrefs>(),
                     Stored(22, ReviewDefaults()));
    QLRCompteBilanCroisePrefs croise = FilledReview<QLRCompteBilanCroisePrefs>();
    // This record has the same layout as the allocations one but is a type of its own, with its
    // own conversion to check.
    croise.display_ttc = 1;
    ExpectStoredForm("QLRCompteBilanCroisePrefs filled", croise, Stored(22, FilledReviewRuns() + Runs{{20, {1}}}),
                     PrefsKind(kAccount, 1039, "Suivi crois\x8E"));
    EXPECT_EQ(PrefsKind(kGroup, 1037, "BilanCroise global")->size, 22u);

    // Windows: the period from 1970, nothing swapped.
    ExpectStoredFormUnder(kWindows, "QLRCompteBilanPrefs filled", FilledReview<QLRCompteBilanPrefs>(),
                          Stored(20, {{0, kEuroCode}, {4, {1, 1, 0, 1, 0, 0, 0x03, 0x02}}, {12, {0x80, 0x4F, 0xDA, 0x53}}}));
}

TEST_F(ViewPreferenceRecordsTest, SecuritiesCashFlowAndDownloadViewsHaveTheirHandBuiltStoredBytes) {
    // The three statuses shown; the tax figures and the automatic update off.
    const Runs titresFresh = {{4, {1, 1, 1, 0, 0}}, {12, kJanuary1st}, {16, kDecember31st}};
    ExpectStoredForm("QLRCompteTitresPrefs()", BuiltOverGarbage<QLRCompteTitresPrefs>(), Stored(20, titresFresh));
    QLRCompteTitresPrefs titres;
    titres.autoUpdate = 1;
    titres.autoFileRefID = 0x0102;
    // Only the end of the period is changed, so the start must still come out as January 1st.
    titres.period.end = kDate2;
    ExpectStoredForm("QLRCompteTitresPrefs filled", titres,
                     Stored(20, titresFresh + Runs{{8, {1, 0, 0x01, 0x02}}, {16, {0xD1, 0x02, 0x03, 0x04}}}),
                     PrefsKind(kAccount, 1011, "Portefeuille"));
    EXPECT_EQ(PrefsKind(kGroup, 1017, "Portefeuille global")->size, 20u);

    // The horizontal zoom is 1 at byte 8 and the vertical one 50 at byte 10, 00 32. The simulation
    // offset is 200 at byte 22, 00 C8.
    const Runs tresorFresh = {{4, {1, 1, 1, 0, 0x00, 0x01, 0x00, 0x32}},
                              {12, kJanuary1st},
                              {16, kDecember31st},
                              {22, {0x00, 0xC8}}};
    ExpectStoredForm("QLRCompteTresorPrefs()", BuiltOverGarbage<QLRCompteTresorPrefs>(), Stored(28, tresorFresh));
    QLRCompteTresorPrefs tresor;
    tresor.horizZoom = 2;
    tresor.vertZoom = 0x0102;
    tresor.showGrid = 1;
    tresor.showSimulation = 1;
    tresor.simuOffset = 0x0304;
    tresor.simuDate = kDate;
    // The grid and simulation flags are single bytes at 20 and 21, followed directly by the
    // two-byte offset at 22 and the four-byte date at 24.
    ExpectStoredForm("QLRCompteTresorPrefs filled", tresor,
                     Stored(28, tresorFresh + Runs{{8, {0x00, 0x02, 0x01, 0x02}},
                                                   {20, {1, 1, 0x03, 0x04, 0xD0, 0x00, 0x00, 0x00}}}),
                     PrefsKind(kAccount, 1005, "Tr\x8Esorerie"));
    EXPECT_EQ(PrefsKind(kGroup, 1016, "Tr\x8Esorerie globale")->size, 28u);

    // These runs are reused for the Windows form below, which works because they read the same in
    // either byte order. A default such as 00 05 added here would need a run of its own there.
    const Runs internetFresh = {{12, {1, 1}}, {22, {1}}, {28, {1, 1, 2, 1, 1}}};
    ExpectStoredForm("QLRCompteInternetPrefs()", BuiltOverGarbage<QLRCompteInternetPrefs>(), Stored(34, internetFresh));
    QLRCompteInternetPrefs internet;
    internet.solde = 123.45;
    internet.date = kDate;
    internet.encoursMode = 0x0102;
    internet.importDate = kDate2;
    internet.scriptAliasId = 0x0304;
    internet.dividerPos = 0x0506;
    internet.americanDates = 1;
    // The import date starts at 18, right after the two-byte mode, so four-byte fields are aligned
    // to two bytes only. Under Windows it becomes 54DC5284: D1020304 less 7C25B080, the seconds
    // from 1904 to 1970.
    ExpectStoredForm("QLRCompteInternetPrefs filled", internet,
                     Stored(34, internetFresh + Runs{{0, kOneTwoThreeFortyFive},
                                                     {8, {0xD0, 0x00, 0x00, 0x00}},
                                                     {16, {0x01, 0x02, 0xD1, 0x02, 0x03, 0x04}},
                                                     {24, {0x03, 0x04, 0x05, 0x06}},
                                                     {33, {1}}}),
                     PrefsKind(kAccount, 1006, "Internet"));
    // Windows: both dates from 1970, the numbers in this host's order.
    ExpectStoredFormUnder(kWindows, "QLRCompteInternetPrefs filled", internet,
                          Stored(34, internetFresh + Runs{{0, {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xDC, 0x5E, 0x40}},
                                                          {8, {0x80, 0x4F, 0xDA, 0x53}},
                                                          {16, {0x02, 0x01, 0x84, 0x52, 0xDC, 0x54}},
                                                          {24, {0x04, 0x03, 0x06, 0x05}},
                                                          {33, {1}}}));
}

}  // namespace
}  // namespace view_preference_records_test
