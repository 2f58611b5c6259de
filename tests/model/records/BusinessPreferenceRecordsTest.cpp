// Golden vectors of the business, artist-author and link preferences: each stored form written
// out by hand from the layout, for a record fresh from its constructor and for a filled one,
// with the fields that files keep unconverted (deductible rates, 1904 dates) shown under both
// storages.

#include "model/records/BusinessPreferenceRecords.h"

#include "tests/model/records/PreferenceRecordTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Apart from the names of the tests compiled with it in one batch.
namespace business_preference_records_test {

namespace {

using namespace preference_testing;

// The kind of 'PREF' 1027 "Factures".
const RecordKind* FacturesKind() {
    return PrefsKind(kGroup, 1027, "Factures");
}

using BusinessPreferenceRecordsTest = PreferenceRecordTest;

TEST_F(BusinessPreferenceRecordsTest, InvoiceAndPurchaseNumberingHaveTheirHandBuiltStoredBytes) {
    // «AA»«MM»«NNNN» in Mac Roman.
    const Runs fresh = {{4, {0x00, 0x01, 0x00, 0x01}},
                        {14, {0x00, 0x0C}},
                        {18, {0x00, 0x00, 0x00, 0x01}},
                        {22, Text("D\xC7" "AA\xC8\xC7MM\xC8\xC7NNNN\xC8")},
                        {54, {0x00, 0x00, 0x00, 0x01}},
                        {58, Text("BL\xC7" "AA\xC8\xC7MM\xC8\xC7NNNN\xC8")},
                        {90, {0x00, 0x00, 0x00, 0x01}},
                        {94, Text("F\xC7" "AA\xC8\xC7MM\xC8\xC7NNNN\xC8")},
                        {128, {1}},
                        {132, Text("Libell\x8E 1")},
                        {164, Text("Libell\x8E 2")},
                        {196, Text("Libell\x8E 3")},
                        {228, Text("Libell\x8E 4")},
                        {260, {1, 1, 1}}};
    ExpectStoredForm("QLRUserFacturesPrefs()", BuiltOverGarbage<QLRUserFacturesPrefs>(), Stored(264, fresh),
                     FacturesKind());

    QLRUserFacturesPrefs factures;
    factures.devise = FourCC("EUR ");
    factures.classement1 = 0x0102;
    factures.printFont = 0x0304;
    factures.nextNoFacture = 0x01020304;
    SetText(factures.formatNoFacture, "FAC-\xC7NNNN\xC8");
    factures.defaultCompte = 0x0506;
    factures.createOpPrevuSiBL = 1;
    SetText(factures.libelle4, "Remarque \x8E");
    ExpectStoredForm("QLRUserFacturesPrefs filled", factures,
                     Stored(264, fresh + Runs{{0, kEuroCode},
                                              {4, {0x01, 0x02}},
                                              {12, {0x03, 0x04}},
                                              {90, {0x01, 0x02, 0x03, 0x04}},
                                              {94, ByteVector(32, 0)},
                                              {94, Text("FAC-\xC7NNNN\xC8")},
                                              {126, {0x05, 0x06, 1, 1}},
                                              {228, ByteVector(32, 0)},
                                              {228, Text("Remarque \x8E")}}),
                     FacturesKind());

    // Windows: the seven texts re-encoded, the numbers in this host's order.
    ExpectStoredFormUnder(kWindows, "QLRUserFacturesPrefs()", QLRUserFacturesPrefs(),
                          Stored(264, {{4, {0x01, 0x00, 0x01, 0x00}},
                                       {14, {0x0C, 0x00}},
                                       {18, {0x01, 0x00, 0x00, 0x00}},
                                       {22, Text("D\xAB" "AA\xBB\xAB" "MM\xBB\xAB" "NNNN\xBB")},
                                       {54, {0x01, 0x00, 0x00, 0x00}},
                                       {58, Text("BL\xAB" "AA\xBB\xAB" "MM\xBB\xAB" "NNNN\xBB")},
                                       {90, {0x01, 0x00, 0x00, 0x00}},
                                       {94, Text("F\xAB" "AA\xBB\xAB" "MM\xBB\xAB" "NNNN\xBB")},
                                       {128, {1}},
                                       {132, Text("Libell\xE9 1")},
                                       {164, Text("Libell\xE9 2")},
                                       {196, Text("Libell\xE9 3")},
                                       {228, Text("Libell\xE9 4")},
                                       {260, {1, 1, 1}}}));

    const Runs achatsFresh = {{0, {0x00, 0x00, 0x00, 0x01}},
                              {4, Text("A\xC7" "AA\xC8\xC7MM\xC8\xC7NNNN\xC8")},
                              {36, {0x00, 0x00, 0x00, 0x01}},
                              {72, {0x00, 0x00, 0x00, 0x01}}};
    ExpectStoredForm("QLRUserAchatsPrefs()", BuiltOverGarbage<QLRUserAchatsPrefs>(), Stored(108, achatsFresh));
    QLRUserAchatsPrefs achats;
    achats.next2 = 0x01020304;
    SetText(achats.format2, "B\x8E-\xC7NN\xC8");
    ExpectStoredForm("QLRUserAchatsPrefs filled", achats,
                     Stored(108, achatsFresh + Runs{{36, {0x01, 0x02, 0x03, 0x04}}, {40, Text("B\x8E-\xC7NN\xC8")}}),
                     PrefsKind(kGroup, 1059, "Achats"));
}

TEST_F(BusinessPreferenceRecordsTest, DashboardSalesShopAndConverterHaveTheirHandBuiltStoredBytes) {
    ExpectStoredForm("QLRUserTdBPrefs()", BuiltOverGarbage<QLRUserTdBPrefs>(), Stored(20, ReviewDefaults()));
    QLRUserTdBPrefs tdb = FilledReview<QLRUserTdBPrefs>();
    tdb.showMoyenne = 1;
    ExpectStoredForm("QLRUserTdBPrefs filled", tdb, Stored(20, FilledReviewRuns() + Runs{{8, {1}}}),
                     PrefsKind(kGroup, 1026, "Tableau de bord"));

    const Runs salesFresh = {{0, kJanuary1st}, {4, kDecember31st}, {8, {0x00, 0x01, 1, 0}}};
    const Runs salesFilled = {{0, {0xD0, 0x00, 0x00, 0x00, 0xD1, 0x02, 0x03, 0x04, 0x02, 0x03, 1, 1}},
                              {12, kEuroCode}};
    ExpectStoredForm("QLRUserVentesParArticlesPrefs()", BuiltOverGarbage<QLRUserVentesParArticlesPrefs>(),
                     Stored(16, salesFresh));
    ExpectStoredForm("QLRUserVentesParClientsPrefs()", BuiltOverGarbage<QLRUserVentesParClientsPrefs>(),
                     Stored(16, salesFresh));
    QLRUserVentesParArticlesPrefs articles;
    articles.period.begin = kDate;
    articles.period.end = kDate2;
    articles.displayMode = 0x0203;
    articles.showMoyenne = 1;
    articles.devise = FourCC("EUR ");
    ExpectStoredForm("QLRUserVentesParArticlesPrefs filled", articles, Stored(16, salesFilled),
                     PrefsKind(kGroup, 1028, "Ventes par articles"));
    QLRUserVentesParClientsPrefs clients;
    std::memcpy(static_cast<void*>(&clients), static_cast<const void*>(&articles), sizeof clients);
    ExpectStoredForm("QLRUserVentesParClientsPrefs filled", clients, Stored(16, salesFilled),
                     PrefsKind(kGroup, 1086, "Ventes par clients"));

    const Runs shopFresh = {{1, Text("http://boutique.example.com")}, {518, {1}}};
    ExpectStoredForm("QLRUserSiteMarchandPrefs()", BuiltOverGarbage<QLRUserSiteMarchandPrefs>(),
                     Stored(524, shopFresh));
    QLRUserSiteMarchandPrefs shop;
    shop.quobi = 1;
    SetText(shop.quobiKey, "cl\x8E");
    shop.quobiIndex = 0x01020304;
    shop.quobiFactures = 0;
    shop.quobiComptePaypal = 0x0506;
    shop.quobiCompteOgone = 0x0708;
    ExpectStoredForm("QLRUserSiteMarchandPrefs filled", shop,
                     Stored(524, shopFresh + Runs{{0, {1}},
                                                  {257, Text("cl\x8E")},
                                                  {514, {0x01, 0x02, 0x03, 0x04, 0}},
                                                  {520, {0x05, 0x06, 0x07, 0x08}}}),
                     PrefsKind(kGroup, 1093, "Site marchand"));

    // The converter's currencies keep their letters in text order.
    const Runs converterFresh = {{0, {'F', 'R', 'F', ' '}}, {12, {'E', 'U', 'R', ' '}}, {24, {1}}};
    ExpectStoredForm("QLREuroConverterPrefs()", BuiltOverGarbage<QLREuroConverterPrefs>(), Stored(26, converterFresh));
    QLREuroConverterPrefs converter;
    converter.firstAmount = 1234.5;
    converter.secondAmount = -2.5;
    converter.firstToSecond = 0;
    ExpectStoredForm("QLREuroConverterPrefs filled", converter,
                     Stored(26, converterFresh + Runs{{4, kTwelveThirtyFourFifty}, {16, kMinusTwoAndAHalf}, {24, {0}}}),
                     PrefsKind(kGroup, 1025, "Convertisseur Euro"));
}

TEST_F(BusinessPreferenceRecordsTest, ArtistAuthorActivityKeepsItsBeginningInThe1904Origin) {
    const Runs fresh = {{108, {0x00, 0x00, 0x00, 0x01}},
                        {368, kJanuary1st},
                        {372, {0x00, 0x00, 0x07, 0xE8}},
                        {382, {0x00, 0x00, 0x00, 0x03}}};
    ExpectStoredForm("QLRUserAuteurActivitePrefs()", BuiltOverGarbage<QLRUserAuteurActivitePrefs>(),
                     Stored(386, fresh));

    QLRUserAuteurActivitePrefs activite;
    activite.ecrivain = 1;
    activite.ecrivain_bnc = 1;
    activite.ecrivain_N_1 = 1234.5;
    activite.photographie_N_2 = -2.5;
    activite.artsGraphiques = 1;
    activite.artsGraphiques_N_2 = 20.0;
    activite.organisme = 2;
    SetText(activite.numero, "M\x8E 123");
    activite.debutActivite = kDate;
    activite.annee_ref = 2023;
    activite.dispensePrecompte_N_2 = 1;
    activite.regimeTva = 1;
    ExpectStoredForm("QLRUserAuteurActivitePrefs filled", activite,
                     Stored(386, {{0, {1, 1}},
                                  {2, kTwelveThirtyFourFifty},
                                  {82, kMinusTwoAndAHalf},
                                  {90, {1}},
                                  {100, kTwenty},
                                  {108, {0x00, 0x00, 0x00, 0x02}},
                                  {112, Text("M\x8E 123")},
                                  {368, {0xD0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0xE7}},
                                  {381, {1, 0x00, 0x00, 0x00, 0x01}}}),
                     PrefsKind(kGroup, 1094, "Activit\x8E"));

    // Windows: the number re-encoded; the beginning still counted from 1904.
    ExpectStoredFormUnder(kWindows, "QLRUserAuteurActivitePrefs filled", activite,
                          Stored(386, {{0, {1, 1}},
                                       {2, {0, 0, 0, 0, 0, 0x4A, 0x93, 0x40}},
                                       {82, {0, 0, 0, 0, 0, 0, 0x04, 0xC0}},
                                       {90, {1}},
                                       {100, {0, 0, 0, 0, 0, 0, 0x34, 0x40}},
                                       {108, {0x02, 0x00, 0x00, 0x00}},
                                       {112, Text("M\xE9 123")},
                                       {368, {0x00, 0x00, 0x00, 0xD0, 0xE7, 0x07, 0x00, 0x00}},
                                       {381, {1, 0x01, 0x00, 0x00, 0x00}}}));
}

// Rates of the two scales, then the yearly columns of 2024 and the rest.
Runs FreshScaleRuns() {
    const ByteVector assurance = {0x3F, 0xEB, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33};
    const ByteVector agessaBase = {0x40, 0x58, 0x90, 0, 0, 0, 0, 0};
    const ByteVector mdaBase = {0x40, 0x59, 0, 0, 0, 0, 0, 0};
    const ByteVector csg = {0x40, 0x1E, 0, 0, 0, 0, 0, 0};
    // 5.1 as this host holds it: the deductible rates are never swapped.
    const ByteVector deductible = {0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x14, 0x40};
    const ByteVector crds = {0x3F, 0xE0, 0, 0, 0, 0, 0, 0};
    const ByteVector vieillesse = {0x40, 0x1A, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A};
    const ByteVector formation = {0x3F, 0xD6, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66};
    const ByteVector minimum = {0x40, 0xC0, 0x35, 0, 0, 0, 0, 0};
    const ByteVector plafond = {0x40, 0xE1, 0xC2, 0x80, 0, 0, 0, 0};
    Runs runs;
    for (const std::size_t block : {std::size_t{0}, std::size_t{96}}) {
        const ByteVector& base = block == 0 ? agessaBase : mdaBase;
        runs = runs + Runs{{block, assurance},         {block + 8, base},       {block + 16, csg},
                           {block + 24, deductible},   {block + 32, base},      {block + 40, crds},
                           {block + 56, vieillesse},   {block + 64, formation}};
    }
    return runs + Runs{{192, {0x00, 0x00, 0x07, 0xE8}},
                       {196, minimum},
                       {204, minimum},
                       {212, minimum},
                       {220, plafond},
                       {228, plafond},
                       {236, plafond},
                       {244, {0x3F, 0xE9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A}},
                       {252, {1}},
                       {258, {0x3F, 0x86, 0x87, 0x2B, 0x02, 0x0C, 0x49, 0xBA}},
                       {266, {0x3F, 0x50, 0x62, 0x4D, 0xD2, 0xF1, 0xA9, 0xFC}}};
}

TEST_F(BusinessPreferenceRecordsTest, ContributionScalesKeepTheirDeductibleRatesInTheHostOrder) {
    ExpectStoredForm("QLRUserAuteurBaremePrefs()", BuiltOverGarbage<QLRUserAuteurBaremePrefs>(),
                     Stored(274, FreshScaleRuns()), PrefsKind(kGroup, 1095, "Bar\x8Fmes"));

    QLRUserAuteurBaremePrefs bareme;
    bareme.mdaCRDSDeductible = 0.25;
    bareme.agessaAutre4 = -2.5;
    bareme.lastUpdate = kDate;
    ExpectStoredForm("QLRUserAuteurBaremePrefs filled", bareme,
                     Stored(274, FreshScaleRuns() + Runs{{88, kMinusTwoAndAHalf},
                                                         {144, {0, 0, 0, 0, 0, 0, 0xD0, 0x3F}},
                                                         {254, {0xD0, 0x00, 0x00, 0x00}}}));
    // Windows does not shift the date of the last update either.
    QLRUserAuteurBaremePrefs windows = bareme;
    QLRUserAuteurBaremePrefs::ConvertToStorage(windows, kWindows);
    EXPECT_EQ(BytesOf(windows), BytesOf(bareme));
}

TEST_F(BusinessPreferenceRecordsTest, ContributionScaleYearlyColumnsFollowTheYearOfConstruction) {
    struct Case {
        std::int64_t now;  // seconds since 1970
        double minimum[3];
        double plafond[3];
    };
    const Case cases[] = {
        {1323000000, {8100, 7974, 7893}, {35352, 34620, 34308}},  // December 2011
        {1340000000, {8298, 8100, 7974}, {36372, 35352, 34620}},  // June 2012
        {1715767200, {8298, 8298, 8298}, {36372, 36372, 36372}},  // May 2024
    };
    for (const Case& c : cases) {
        platform::SetClockOverride(c.now);
        const QLRUserAuteurBaremePrefs bareme;
        EXPECT_EQ(bareme.annee_ref, GetCurrentYear());
        EXPECT_EQ(bareme.minimumForfaitaire_N, c.minimum[0]) << bareme.annee_ref;
        EXPECT_EQ(bareme.minimumForfaitaire_N_1, c.minimum[1]) << bareme.annee_ref;
        EXPECT_EQ(bareme.minimumForfaitaire_N_2, c.minimum[2]) << bareme.annee_ref;
        EXPECT_EQ(bareme.plafondSecu_N, c.plafond[0]) << bareme.annee_ref;
        EXPECT_EQ(bareme.plafondSecu_N_1, c.plafond[1]) << bareme.annee_ref;
        EXPECT_EQ(bareme.plafondSecu_N_2, c.plafond[2]) << bareme.annee_ref;
    }
}

TEST_F(BusinessPreferenceRecordsTest, ShopPartnerAndBalanceSendingHaveTheirHandBuiltStoredBytes) {
    ExpectStoredForm("QLRGorvikPrefs()", BuiltOverGarbage<QLRGorvikPrefs>(), Stored(772, {}));
    QLRGorvikPrefs gorvik;
    gorvik.lastUpdate = kDate;
    SetText(gorvik.login, "andr\x8E");
    SetText(gorvik.password, "s\x8E" "cret");
    SetText(gorvik.folderName, "Commandes");
    ExpectStoredForm("QLRGorvikPrefs filled", gorvik,
                     Stored(772, {{0, {0xD0, 0x00, 0x00, 0x00}},
                                  {4, Text("andr\x8E")},
                                  {260, Text("s\x8E" "cret")},
                                  {516, Text("Commandes")}}));
    ExpectStoredFormUnder(kWindows, "QLRGorvikPrefs filled", gorvik,
                          Stored(772, {{0, {0x00, 0x00, 0x00, 0xD0}},
                                       {4, Text("andr\xE9")},
                                       {260, Text("s\xE9" "cret")},
                                       {516, Text("Commandes")}}));

    const Runs sendFresh = {{0, {4}}, {520, {0x00, 0x08}}};
    ExpectStoredForm("QLRUserSendSoldesPrefs()", BuiltOverGarbage<QLRUserSendSoldesPrefs>(), Stored(1294, sendFresh));
    QLRUserSendSoldesPrefs send;
    send.sendMethod = send_method::kEmail;
    SetText(send.email, "andr\x8E@example.com");
    SetText(send.emailSMTP, "smtp.example.com");
    send.emailAuto = 1;
    send.emailNextDate = kDate;
    send.emailDelay = -2;
    SetText(send.addressID, "ab-12");
    send.addressUpdateAuto = 1;
    SetText(send.taskID, "t1");
    send.taskUpdateAuto = 1;
    SetText(send.iPhoneKey, "cl\x8E 42");
    send.iPhoneAuto = 1;
    const Runs sendTexts = {{258, Text("smtp.example.com")}, {522, Text("ab-12")}, {780, Text("t1")}};
    const Runs sendFlags = {{0, {1}}, {514, {1}}, {778, {1}}, {1036, {1}}, {1293, {1}}};
    ExpectStoredForm("QLRUserSendSoldesPrefs filled", send,
                     Stored(1294, sendTexts + sendFlags +
                                      Runs{{2, Text("andr\x8E@example.com")},
                                           {516, {0xD0, 0x00, 0x00, 0x00, 0xFF, 0xFE}},
                                           {1037, Text("cl\x8E 42")}}),
                     PrefsKind(kGroup, 1035, "Envoi des soldes"));
    ExpectStoredFormUnder(kWindows, "QLRUserSendSoldesPrefs filled", send,
                          Stored(1294, sendTexts + sendFlags +
                                           Runs{{2, Text("andr\xE9@example.com")},
                                                {516, {0x80, 0x4F, 0xDA, 0x53, 0xFE, 0xFF}},
                                                {1037, Text("cl\xE9 42")}}));
}

TEST_F(BusinessPreferenceRecordsTest, SmallNotesAndHandheldLinkHaveTheirHandBuiltStoredBytes) {
    ExpectStoredForm("QLRSmallNoteInfos()", BuiltOverGarbage<QLRSmallNoteInfos>(),
                     ByteVector{0, 0, 0, 0, 0x00, 0xC8, 0x00, 0xFA, 0, 0, 0, 0x80});
    QLRSmallNoteInfos note;
    note.position = Rect{-2, 0x0102, 0x0304, 0x0506};
    note.color = 0x01020304;
    ExpectStoredForm("QLRSmallNoteInfos filled", note,
                     ByteVector{0xFF, 0xFE, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x01, 0x02, 0x03, 0x04},
                     TypeKind("NotI", record_documents::kAccount));

    ExpectStoredForm("QLRComptePalmPrefs()", BuiltOverGarbage<QLRComptePalmPrefs>(), Stored(270, {{266, {1, 1, 1}}}));
    QLRComptePalmPrefs palm;
    palm.enabled = 1;
    palm.linkID = 0x01020304;
    palm.lastUpdate = kDate;
    SetText(palm.userName, "Andr\x8E");
    palm.exportFinal = 0;
    ExpectStoredForm("QLRComptePalmPrefs filled", palm,
                     Stored(270, {{0, {1, 0, 0x01, 0x02, 0x03, 0x04, 0xD0, 0x00, 0x00, 0x00}},
                                  {10, Text("Andr\x8E")},
                                  {266, {1, 1, 0}}}),
                     PrefsKind(kAccount, 905, nullptr));
    ExpectStoredFormUnder(kWindows, "QLRComptePalmPrefs filled", palm,
                          Stored(270, {{0, {1, 0, 0x04, 0x03, 0x02, 0x01, 0x80, 0x4F, 0xDA, 0x53}},
                                       {10, Text("Andr\xE9")},
                                       {266, {1, 1, 0}}}));
}

QLRComptePointagePrefs FilledPointage(std::uint16_t paramsNbr) {
    QLRComptePointagePrefs pointage;
    pointage.type = 2;
    SetText(pointage.url, "https://banque.example.com/rel\x8Eve");
    SetText(pointage.script, "script \x8E");
    pointage.paramsNbr = paramsNbr;
    for (std::size_t i = 0; i < kNbrOfAccountUpdateParams; ++i)
        SetText(pointage.params[i], "p\x8E" + std::to_string(i + 1));
    SetText(pointage.login, "l\x8E");
    pointage.crypt = 0;
    SetText(pointage.password, "m\x8E");
    return pointage;
}

// The stored texts of FilledPointage with `é` as given, and the first `converted` parameters
// with `convertedE`.
Runs PointageTexts(const std::string& e, std::size_t converted, const std::string& convertedE) {
    Runs runs = {{2, Text("https://banque.example.com/rel" + e + "ve")},
                 {258, Text("script " + e)},
                 {1796, Text("l" + e)},
                 {2054, Text("m" + e)}};
    for (std::size_t i = 0; i < kNbrOfAccountUpdateParams; ++i)
        runs.push_back({516 + 256 * i, Text("p" + (i < converted ? convertedE : std::string("\x8E")) +
                                            std::to_string(i + 1))});
    return runs;
}

TEST_F(BusinessPreferenceRecordsTest, OnLineUpdateConvertsOnlyTheParametersInUse) {
    ExpectStoredForm("QLRComptePointagePrefs()", BuiltOverGarbage<QLRComptePointagePrefs>(),
                     Stored(2310, {{2, Text("http://")}, {514, {0x00, 0x05}}, {2052, {1}}}),
                     PrefsKind(kAccount, 904, nullptr));

    ExpectStoredForm("QLRComptePointagePrefs filled", FilledPointage(2),
                     Stored(2310, PointageTexts("\x8E", 0, "") + Runs{{0, {2}}, {514, {0x00, 0x02}}}));

    // Windows: two parameters in use, the three others keep their Mac Roman bytes.
    ExpectStoredFormUnder(kWindows, "QLRComptePointagePrefs, 2 in use", FilledPointage(2),
                          Stored(2310, PointageTexts("\xE9", 2, "\xE9") + Runs{{0, {2}}, {514, {0x02, 0x00}}}));
    ExpectStoredFormUnder(kWindows, "QLRComptePointagePrefs, 5 in use", FilledPointage(5),
                          Stored(2310, PointageTexts("\xE9", 5, "\xE9") + Runs{{0, {2}}, {514, {0x05, 0x00}}}));
}

TEST_F(BusinessPreferenceRecordsTest, DamagedParameterCountStopsAtTheArray) {
    // Read from a big-endian Windows storage whose count says 65535: the five parameters are
    // decoded, and nothing past them is touched as a parameter.
    struct Guarded {
        QLRComptePointagePrefs prefs;
        unsigned char guard[1024];
    };
    Guarded stored;
    stored.prefs = FilledPointage(5);
    QLRComptePointagePrefs::ConvertToStorage(stored.prefs, CPDataEncoding{2, 2, 1});
    stored.prefs.paramsNbr = 0xFFFF;
    std::memset(stored.guard, 0xEE, sizeof stored.guard);
    QLRComptePointagePrefs::ConvertFromStorage(stored.prefs, CPDataEncoding{2, 2, 1});

    EXPECT_EQ(stored.prefs.paramsNbr, 0xFFFF);
    QLRComptePointagePrefs expected = FilledPointage(5);
    expected.paramsNbr = 0xFFFF;
    EXPECT_EQ(BytesOf(stored.prefs), BytesOf(expected));
    EXPECT_EQ(ByteVector(stored.guard, stored.guard + sizeof stored.guard), ByteVector(sizeof stored.guard, 0xEE));
}

}  // namespace
}  // namespace business_preference_records_test
