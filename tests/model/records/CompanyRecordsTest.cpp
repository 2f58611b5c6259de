// Golden vectors of the company's records: links to outside address books, VAT rates and
// returns, addresses, third parties, business cases, articles and fixed assets. The stored bytes
// are written out by hand from the layouts.

#include "model/records/CompanyRecords.h"

#include "framework/foundation/text/DateText.h"
#include "model/records/RecordRegistry.h"
#include "tests/model/records/CompanyRecordTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

// Apart from the names of the tests compiled with it in one batch.
namespace company_records_test {

namespace {

using namespace company_golden;

// The information block's stamps, pinned.
QLRProUserPrefs PinnedProUserPrefs() {
    // Construction runs over used memory, so a byte that the constructor leaves unset would break
    // the comparison with the golden bytes.
    QLRProUserPrefs prefs = BuiltOverGarbage<QLRProUserPrefs>();
    // The constructor takes both stamps from the clock. Two different fixed dates make the bytes
    // repeatable and show if the stamps are swapped.
    prefs.header.creation = kDate1;
    prefs.header.modification = kDate2;
    return prefs;
}

// Most values are chosen to differ from the defaults and from their neighbours, so that a field
// stored at a wrong place or in a wrong byte order shows. The number 0x01020304, for example, must
// appear as 01 02 03 04 in the big-endian form.
QLRProUserPrefs FilledProUserPrefs() {
    QLRProUserPrefs p = PinnedProUserPrefs();
    p.header.deleted = 1;
    p.header.dataID = 0x01020304;
    p.fileVersion = 2;
    p.creatorAppVersion = 10;
    p.modificationAppVersion = 11;
    p.autoIncrement = 0x01020304;
    p.nbOfFactures = 0x0A0B0C0D;
    p.historiqueDate = kDate1;
    p.historiqueOffset = 0x11121314;
    p.reload = 1;
    p.lastReloadDate = kDate2;
    p.oldHackingDate = kDate1;
    // The constructor sets 1 here, as byte 48 of the default layout shows, so the filled record
    // uses 0. The toolbar, separator and listing flags below are turned off for the same reason.
    p.crypt = 0;
    // The 0x8E is é in Mac Roman, which the Windows storage must turn into 0xE9.
    Put(p.passWord, "\x8Ep");
    p.decimales = 3;
    p.milliers = 1;
    p.showToolBar = 0;
    p.toolBarPos = Point{0x0102, 0x0304};
    // Removes the constructor's names and colours from the whole palette. Otherwise the filled
    // layout would have to list each of them again.
    for (UserColorItem& item : p.colors)
        std::memset(static_cast<void*>(&item), 0, sizeof item);
    Put(p.colors[0].name, "\x8E" "u");
    p.colors[0].color = RGBColor{0x0102, 0x0304, 0x0506};
    // The last entry, together with the first, proves the stride of the palette: 314 + 28 * 31 =
    // 1182, where the layout expects this name.
    Put(p.colors[31].name, "\x8Ez");
    p.colors[31].color = RGBColor{0x0A0B, 0x0C0D, 0x0E0F};
    p.columnsSep = 0;
    p.linesSep = 0;
    p.titresQtyDecimals = 4;
    p.resultDecimals = 2;
    p.linesListing = 0;
    return p;
}

// The group's default display: eleven named colours, then "Couleur 12" to "Couleur 32" in black.
ByteVector DefaultProUserPrefsLayout() {
    // Offsets without a patch are expected to be zero. A palette entry takes 28 bytes, a name
    // field of 22 and three colour components of two bytes. The second entry thus starts at 342
    // and its colour at 364. A black entry such as "Uni" needs no colour patch.
    ByteVector bytes = Stored(1218, {{0, {0xA5, 0xB1, 0xC9, 0x1D, 1, 0}},
                                {6, kBEDate1},
                                {10, kBEDate2},
                                {19, {9, 9}},
                                {48, {1}},
                                {306, {0x00, 0x02, 0, 1, 0x00, 0x1E, 0x00, 0x0A}},
                                {314, Text("Uni")},
                                {342, Text("D\x8Epense")},
                                {364, {0x99, 0x99, 0, 0, 0, 0}},
                                {370, Text("Recette")},
                                {392, {0, 0, 0, 0, 0x77, 0x77}},
                                {398, Text("Pr\x8Evu")},
                                {420, {0x99, 0x99, 0, 0, 0x99, 0x99}},
                                {426, Text("Engag\x8E")},
                                {448, {0, 0, 0x55, 0x55, 0, 0}},
                                {454, Text("Point\x8E")},
                                {476, {0, 0, 0, 0, 0x77, 0x77}},
                                {482, Text("Budg\x8Et\x8E")},
                                {504, {0, 0, 0, 0, 0x77, 0x77}},
                                {510, Text("R\x8E" "alis\x8E")},
                                {532, {0x99, 0x99, 0, 0, 0, 0}},
                                {538, Text("P\x8Eriode N")},
                                {560, {0x99, 0x99, 0, 0, 0x99, 0x99}},
                                {566, Text("P\x8Eriode N-1")},
                                {588, {0, 0, 0x55, 0x55, 0, 0}},
                                {594, Text("P\x8Eriode N-2")},
                                {616, {0, 0, 0, 0, 0x77, 0x77}},
                                {1210, {1, 1, 0x00, 0x05, 0x00, 0x00, 1}}});
    // Entries count from 1, so "Couleur 12" goes to 314 + 28 * 11 = 622. Only the names are copied
    // in; the colours stay zero, which is black.
    for (int entry = 12; entry <= 32; ++entry) {
        const ByteVector name = Text("Couleur " + std::to_string(entry));
        std::copy(name.begin(), name.end(), bytes.begin() + 314 + 28 * (entry - 1));
    }
    return bytes;
}

// The five parameters lie 256 bytes apart from byte 10 on, and each has its own second character,
// so an exchange of two of them would be seen.
QLRExternLink FilledExternLink() {
    QLRExternLink link;
    link.type = 2;
    link.options = 0x01020304;
    link.linkOptions = 0x0A0B0C0D;
    Put(link.param1, "\x8Eh");
    // The literal is split because 2 is a hexadecimal digit and would otherwise extend the escape.
    // The same goes for the digits and the letters a to f in the texts below.
    Put(link.param2, "\x8E" "2");
    Put(link.param3, "\x8E" "3");
    Put(link.param4, "\x8E" "4");
    Put(link.param5, "\x8E" "5");
    // Differs from the default, which is 1 at byte 1290.
    link.crypt = 0;
    Put(link.password, "\x8Es");
    return link;
}

TauxTVA FilledTauxTVA() {
    TauxTVA rate;
    rate.taux = 5.5;
    // Two unequal bytes reveal the order in which the field is stored: 02 01 means that it was not
    // swapped.
    rate.oldCategorie = 0x0102;
    rate.affectation = 4;
    rate.typeOfTaux = 1;
    rate.typeOfTVA = 2;
    rate.immobilisation = 1;
    // Here the é comes last. With the text at byte 14, one length byte and four digits before it,
    // it lies at byte 19, the one place that the Windows form changes.
    Put(rate.noCompte, "4456\x8E");
    return rate;
}

// The amounts are numbered 1 to 25 in the order of the stored fields, so each one has its own
// bytes and a swap of two fields cannot pass. Whole numbers this small fill only the first two
// bytes of a big-endian double: 1 is 3F F0 and 25 is 40 39.
DeclarationTVA FilledDeclaration() {
    DeclarationTVA d;
    // 2024 is 0x07E8, stored as 07 E8.
    d.annee = 2024;
    d.periode = 3;
    d.ventes = 1;
    d.acquisitionCEE = 2;
    d.livraisonCEE = 3;
    d.exportHorsCEE = 4;
    d.baseN = 5;
    d.tvaN = 6;
    d.baseR = 7;
    d.tvaR = 8;
    d.tvaAcquisitionCEE = 9;
    d.tvaDedImmo = 10;
    d.tvaDed = 11;
    d.tvaCredit = 12;
    d.tvaDemandeRemboursement = 13;
    d.tvaDue = 14;
    d.tvaCreditAReporter = 15;
    d.tvaAReverser = 16;
    d.tvaReversee = 17;
    d.tvaRemboursee = 18;
    d.baseN_dom = 19;
    d.tvaN_dom = 20;
    d.baseR_dom = 21;
    d.tvaR_dom = 22;
    // This flag sits at byte 180, between the amounts 22 and 23, and the next amount starts at
    // 182.
    d.doNotReportEcart = 1;
    d.acquisitionPrestationCEE = 23;
    d.tvaAchatPrestationCEE = 24;
    d.autreOpNonImposable = 25;
    return d;
}

// Each text has a letter of its own after the é, which tells the eight fields apart in the stored
// bytes.
FactureAddress FilledAddress() {
    FactureAddress a;
    Put(a.societe, "\x8Es");
    Put(a.nom, "\x8En");
    Put(a.prenom, "\x8Ep");
    Put(a.adresse1, "\x8E" "1");
    Put(a.adresse2, "\x8E" "2");
    Put(a.cp, "\x8E" "c");
    Put(a.ville, "\x8Ev");
    Put(a.pays, "\x8E" "f");
    return a;
}

// Every text is "é" and one letter, so that the Windows storage shows each one it re-encodes.
UserTiers FilledTiers() {
    UserTiers t;
    t.type = 2;
    Put(t.noCompte, "\x8E" "a");
    t.objectif = 1.5;
    t.colorID = 0x0102;
    t.remise = 0x0A0B;
    Put(t.nii, "\x8E" "b");
    // The billing address is marked in its first field and the delivery address in its last. The
    // first starts at byte 62 and takes 314 bytes, up to the flag at 376. The second starts at 378
    // and its country lies 282 bytes further, at 660.
    Put(t.facturation.societe, "\x8E" "c");
    t.hasLivraison = 1;
    Put(t.livraison.pays, "\x8E" "d");
    t.honoraires = 1;
    Put(t.siren, "\x8E" "e");
    Put(t.etablissement, "\x8E" "f");
    // The three link numbers give the run 00 01 02 03 04 05 at byte 710, so a swap within or
    // between them breaks the sequence.
    t.externLinkID = 0x0001;
    t.personExternID = 0x0203;
    t.companyExternID = 0x0405;
    Put(t.code, "\x8Eg");
    Put(t.conditions, "\x8Eh");
    Put(t.genre, "\x8Ei");
    Put(t.nom, "\x8Ej");
    Put(t.prenom, "\x8Ek");
    Put(t.telephone, "\x8El");
    Put(t.portable, "\x8Em");
    Put(t.fax, "\x8En");
    Put(t.email, "\x8Eo");
    Put(t.web, "\x8Ep");
    Put(t.banqueName, "\x8Eq");
    Put(t.banqueBIC, "\x8Er");
    Put(t.banquePrefixIBAN, "\x8Es");
    Put(t.banqueEtablissement, "\x8Et");
    Put(t.banqueGuichet, "\x8Eu");
    Put(t.banqueNoCompte, "\x8Ev");
    Put(t.banqueCleRIB, "\x8Ew");
    t.generique = 1;
    t.directoryID = 0x0607;
    // Unlike the other texts, this one must keep its 0x8E under Windows, so the Windows list of
    // this case has no entry for it.
    Put(t.numeroMandat, "\x8Ex");
    t.dateMandat = kDate1;
    return t;
}

// The prices 2.5, 1.25 and 0.25 are exact in binary, so their stored bytes can be written out by
// hand without rounding.
Article FilledArticle() {
    Article a;
    Put(a.reference, "R\x8E" "f");
    a.pu = 2.5;
    a.tva = 0x0102;
    a.categorie = 0x0304;
    // The default is 1, at byte 26, so 0 shows that the field itself is written. Byte 27 behind it
    // stays zero and the colour follows at 28.
    a.catalogue = 0;
    a.colorID = 0x0506;
    Put(a.codeBarre, "\x8E" "123");
    a.prixAchat = 1.25;
    a.ecoParticipation = 0.25;
    // The default is the bytes FF FF. A 3 must be stored as 03 00, since this field keeps the
    // host's order.
    a.decimalesQte = 3;
    return a;
}

Immobilisation FilledImmobilisation() {
    Immobilisation a;
    a.dateAchat = kDate1;
    // 1000.0 needs three bytes that are not zero, 40 8F 40.
    a.montantAchat = 1000.0;
    a.type = 2;
    // The duration takes four bytes, so 60 appears as 00 00 00 3C from byte 14 on.
    a.duree = 60;
    // Half the default of 100, which the default layout shows as 40 59 at byte 18; 50 is 40 49.
    a.pourcentagePro = 50.0;
    a.sortie = 1;
    a.dateSortie = kDate2;
    a.montantCession = 12.5;
    a.colorID = 5;
    a.calcul360 = 1;
    return a;
}

// The clock's fields of fresh records, pinned.
UserTiers DefaultTiers() {
    UserTiers t = BuiltOverGarbage<UserTiers>();
    // A fresh third party is dated by the clock, so the date is replaced before its bytes are
    // compared.
    t.dateMandat = kDate1;
    return t;
}

Immobilisation DefaultImmobilisation() {
    Immobilisation a = BuiltOverGarbage<Immobilisation>();
    a.dateAchat = kDate1;
    return a;
}

// The constructor takes the year and month from the clock. The pinned 2024 and 11 give the four
// bytes 07 E8 00 0B.
DeclarationTVA DefaultDeclaration() {
    DeclarationTVA d = BuiltOverGarbage<DeclarationTVA>();
    d.annee = 2024;
    d.periode = 11;
    return d;
}

// Pairs each record as built by its constructor with a filled one. The first byte list is the
// whole big-endian form. The second holds only what the Windows storage changes in the record's
// bytes as they lie in memory, so a case without it expects those bytes untouched. A text's é lies
// one byte after its offset if it is the first character, because the length byte comes before it.
std::vector<GoldenCase> CompanyCases() {
    return {
        // Under Windows the stamps count from 1970 and the palette's é become E9.
        Golden("QLRProUserPrefs()", PinnedProUserPrefs(), DefaultProUserPrefsLayout(),
               {{6, kWinDate1},
                {10, kWinDate2},
                {344, kWinE},
                {401, kWinE},
                {432, kWinE},
                {460, kWinE},
                {487, kWinE},
                {489, kWinE},
                {512, kWinE},
                {517, kWinE},
                {540, kWinE},
                {568, kWinE},
                {596, kWinE}}),
        Golden("QLRProUserPrefs filled", FilledProUserPrefs(),
               Stored(1218, {{0, {0xA5, 0xB1, 0xC9, 0x1D, 1, 1}},
                             {6, kBEDate1},
                             {10, kBEDate2},
                             {14, {0x01, 0x02, 0x03, 0x04, 2, 10, 11, 0}},
                             {22, {0x01, 0x02, 0x03, 0x04, 0x0A, 0x0B, 0x0C, 0x0D}},
                             {30, kBEDate1},
                             {34, {0x11, 0x12, 0x13, 0x14, 1, 0}},
                             {40, kBEDate2},
                             {44, kBEDate1},
                             {48, {0, 0}},
                             {50, Text("\x8Ep")},
                             {306, {0x00, 0x03, 1, 0, 0x01, 0x02, 0x03, 0x04}},
                             {314, Text("\x8E" "u")},
                             {336, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06}},
                             {1182, Text("\x8Ez")},
                             {1204, {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}},
                             {1210, {0, 0, 0x00, 0x04, 0x00, 0x02, 0}}}),
               {{6, kWinDate1},
                {10, kWinDate2},
                {30, kWinDate1},
                {40, kWinDate2},
                {44, kWinDate1},
                {51, kWinE},
                {315, kWinE},
                {1183, kWinE}}),

        Golden("QLRExternLink()", BuiltOverGarbage<QLRExternLink>(), Stored(1548, {{0, {1}}, {1290, {1}}})),
        Golden("QLRExternLink filled", FilledExternLink(),
               Stored(1548, {{0, {2, 0, 0x01, 0x02, 0x03, 0x04, 0x0A, 0x0B, 0x0C, 0x0D}},
                             {10, Text("\x8Eh")},
                             {266, Text("\x8E" "2")},
                             {522, Text("\x8E" "3")},
                             {778, Text("\x8E" "4")},
                             {1034, Text("\x8E" "5")},
                             {1292, Text("\x8Es")}}),
               {{11, kWinE}, {267, kWinE}, {523, kWinE}, {779, kWinE}, {1035, kWinE}, {1293, kWinE}}),

        Golden("QLRExternID()", BuiltOverGarbage<QLRExternID>(), Stored(256, {})),
        Golden("QLRExternID filled",
               [] {
                   QLRExternID id;
                   Put(id.id, "\x8Eid");
                   return id;
               }(),
               Stored(256, {{0, Text("\x8Eid")}}), {{1, kWinE}}),

        Golden("TauxTVA()", BuiltOverGarbage<TauxTVA>(), Stored(30, {{0, Double(0x40, 0x34)}, {10, {1, 1, 1, 0}}})),
        // oldCategorie stays in this host's order.
        Golden("TauxTVA filled", FilledTauxTVA(),
               Stored(30, {{0, Double(0x40, 0x16)}, {8, {0x02, 0x01, 4, 1, 2, 1}}, {14, Text("4456\x8E")}}),
               {{19, kWinE}}),

        Golden("DeclarationTVA()", DefaultDeclaration(), Stored(206, {{0, {0x07, 0xE8, 0x00, 0x0B}}})),
        // Byte 181 is reserved; bytes 182-189 are an amount the dictionary does not list.
        Golden("DeclarationTVA filled", FilledDeclaration(),
               Stored(206, {{0, {0x07, 0xE8, 0x00, 0x03}},
                            {4, Double(0x3F, 0xF0)},
                            {12, Double(0x40, 0x00)},
                            {20, Double(0x40, 0x08)},
                            {28, Double(0x40, 0x10)},
                            {36, Double(0x40, 0x14)},
                            {44, Double(0x40, 0x18)},
                            {52, Double(0x40, 0x1C)},
                            {60, Double(0x40, 0x20)},
                            {68, Double(0x40, 0x22)},
                            {76, Double(0x40, 0x24)},
                            {84, Double(0x40, 0x26)},
                            {92, Double(0x40, 0x28)},
                            {100, Double(0x40, 0x2A)},
                            {108, Double(0x40, 0x2C)},
                            {116, Double(0x40, 0x2E)},
                            {124, Double(0x40, 0x30)},
                            {132, Double(0x40, 0x31)},
                            {140, Double(0x40, 0x32)},
                            {148, Double(0x40, 0x33)},
                            {156, Double(0x40, 0x34)},
                            {164, Double(0x40, 0x35)},
                            {172, Double(0x40, 0x36)},
                            {180, {1, 0}},
                            {182, Double(0x40, 0x37)},
                            {190, Double(0x40, 0x38)},
                            {198, Double(0x40, 0x39)}})),

        Golden("FactureAddress()", BuiltOverGarbage<FactureAddress>(), Stored(314, {})),
        Golden("FactureAddress filled", FilledAddress(),
               Stored(314, {{0, Text("\x8Es")},
                            {32, Text("\x8En")},
                            {64, Text("\x8Ep")},
                            {96, Text("\x8E" "1")},
                            {168, Text("\x8E" "2")},
                            {240, Text("\x8E" "c")},
                            {250, Text("\x8Ev")},
                            {282, Text("\x8E" "f")}}),
               {{1, kWinE}, {33, kWinE}, {65, kWinE}, {97, kWinE}, {169, kWinE}, {241, kWinE}, {251, kWinE}, {283, kWinE}}),

        // The mandate's date stays in this host's order in every storage.
        Golden("UserTiers()", DefaultTiers(), Stored(1596, {{0, {1}}, {1592, {0x00, 0x00, 0x00, 0xD0}}})),
        Golden("UserTiers filled", FilledTiers(),
               Stored(1596, {{0, {2, 0}},
                             {2, Text("\x8E" "a")},
                             {18, Double(0x3F, 0xF8)},
                             {26, {0x01, 0x02, 0x0A, 0x0B}},
                             {30, Text("\x8E" "b")},
                             {62, Text("\x8E" "c")},
                             {376, {1, 0}},
                             {660, Text("\x8E" "d")},
                             {692, {1, 0}},
                             {694, Text("\x8E" "e")},
                             {704, Text("\x8E" "f")},
                             {710, {0x00, 0x01, 0x02, 0x03, 0x04, 0x05}},
                             {716, Text("\x8Eg")},
                             {728, Text("\x8Eh")},
                             {984, Text("\x8Ei")},
                             {1000, Text("\x8Ej")},
                             {1032, Text("\x8Ek")},
                             {1064, Text("\x8El")},
                             {1096, Text("\x8Em")},
                             {1128, Text("\x8En")},
                             {1160, Text("\x8Eo")},
                             {1262, Text("\x8Ep")},
                             {1364, Text("\x8Eq")},
                             {1416, Text("\x8Er")},
                             {1428, Text("\x8Es")},
                             {1434, Text("\x8Et")},
                             {1440, Text("\x8Eu")},
                             {1446, Text("\x8Ev")},
                             {1458, Text("\x8Ew")},
                             {1461, {1, 0x06, 0x07}},
                             {1464, Text("\x8Ex")},
                             {1592, {0x00, 0x00, 0x00, 0xD0}}}),
               // Every text but the mandate's; no date moves.
               {{3, kWinE},    {31, kWinE},   {63, kWinE},   {661, kWinE},  {695, kWinE},  {705, kWinE},
                {717, kWinE},  {729, kWinE},  {985, kWinE},  {1001, kWinE}, {1033, kWinE}, {1065, kWinE},
                {1097, kWinE}, {1129, kWinE}, {1161, kWinE}, {1263, kWinE}, {1365, kWinE}, {1417, kWinE},
                {1429, kWinE}, {1435, kWinE}, {1441, kWinE}, {1447, kWinE}, {1459, kWinE}}),

        Golden("UserAffaire()", BuiltOverGarbage<UserAffaire>(), Stored(10, {})),
        Golden("UserAffaire filled",
               [] {
                   UserAffaire affaire;
                   // A negative amount sets the sign bit, so the stored double starts with C0.
                   affaire.objectif = -2.0;
                   affaire.colorID = 0x0203;
                   return affaire;
               }(),
               Stored(10, {{0, Double(0xC0, 0x00)}, {8, {0x02, 0x03}}})),

        // decimalesQte stays in this host's order.
        Golden("Article()", BuiltOverGarbage<Article>(), Stored(80, {{26, {1}}, {78, {0xFF, 0xFF}}})),
        Golden("Article filled", FilledArticle(),
               Stored(80, {{0, Text("R\x8E" "f")},
                           {14, Double(0x40, 0x04)},
                           {22, {0x01, 0x02, 0x03, 0x04, 0, 0, 0x05, 0x06}},
                           {30, Text("\x8E" "123")},
                           {62, Double(0x3F, 0xF4)},
                           {70, Double(0x3F, 0xD0)},
                           {78, {0x03, 0x00}}}),
               {{2, kWinE}, {31, kWinE}}),

        Golden("Immobilisation()", DefaultImmobilisation(),
               Stored(44, {{0, kBEDate1}, {14, {0, 0, 0, 60}}, {18, Double(0x40, 0x59)}}), {{0, kWinDate1}}),
        Golden("Immobilisation filled", FilledImmobilisation(),
               Stored(44, {{0, kBEDate1},
                           {4, {0x40, 0x8F, 0x40, 0, 0, 0, 0, 0}},
                           {12, {2, 0, 0, 0, 0, 60}},
                           {18, Double(0x40, 0x49)},
                           {26, {1, 0}},
                           {28, kBEDate2},
                           {32, Double(0x40, 0x29)},
                           {40, {0x00, 0x05, 1, 0}}}),
               {{0, kWinDate1}, {28, kWinDate2}}),
    };
}

// Each case holds copies of its record and expected bytes, and checks the big-endian form first,
// then the Windows one.
TEST(CompanyRecordsTest, StoredBytesMatchTheHandBuiltLayoutsAndComeBackWhole) {
    for (const GoldenCase& c : CompanyCases())
        ExpectGolden(c);
}

// Here the clock is left unpinned. Reading it before and after the constructors gives bounds that
// each fresh date must fall within, however long the construction takes.
TEST(CompanyRecordsTest, ConstructorsSetTheirDefaults) {
    const CPDate before = GetCurrentCPDate();
    const UserTiers tiers;
    const Immobilisation asset;
    const QLRProUserPrefs prefs;
    const CPDate after = GetCurrentCPDate();
    EXPECT_GE(tiers.dateMandat, before);
    EXPECT_LE(tiers.dateMandat, after);
    EXPECT_GE(asset.dateAchat, before);
    EXPECT_LE(asset.dateAchat, after);

    EXPECT_EQ(prefs.header.type, RecordDataHeader::kInfoBlockKind);
    EXPECT_GE(prefs.header.creation, before);
    EXPECT_LE(prefs.header.creation, after);
    // A new information block counts as last modified at the moment of its creation.
    EXPECT_EQ(prefs.header.modification, prefs.header.creation);

    const DeclarationTVA declaration;
    EXPECT_EQ(declaration.annee, GetCurrentYear());
    EXPECT_EQ(declaration.periode, GetCurrentMonth());

    // Records without a clock field are the same bytes whatever the memory held before.
    EXPECT_EQ(BytesOf(BuiltOverGarbage<TauxTVA>()), BytesOf(TauxTVA()));
    // With no clock involved, the bytes can be compared directly, and a byte that the constructor
    // skips could differ between the two.
    EXPECT_EQ(BytesOf(BuiltOverGarbage<Article>()), BytesOf(Article()));
}

// The mandate's text and date are left out of the conversion, while the texts of both addresses
// follow the charset. The third encoding has 2 in all its members, so the addresses are re-encoded
// there as under Windows.
TEST(CompanyRecordsTest, ThirdPartyKeepsItsMandateAsTheHostWroteItInEveryStorage) {
    for (const CPDataEncoding& encoding : {kBigEndian, kWindows, CPDataEncoding{2, 2, 2}}) {
        // The conversion works in place, so each encoding needs a fresh record; otherwise the
        // second would start from converted bytes.
        UserTiers tiers = FilledTiers();
        UserTiers::ConvertToStorage(tiers, encoding);
        EXPECT_EQ(tiers.dateMandat, kDate1);
        // Index 0 holds the length, so the é is at index 1.
        EXPECT_EQ(tiers.numeroMandat[1], 0x8E);
        // The addresses go through their own converter.
        EXPECT_EQ(tiers.facturation.societe[1], encoding.charset == 2 ? 0xE9 : 0x8E);
        EXPECT_EQ(tiers.livraison.pays[1], encoding.charset == 2 ? 0xE9 : 0x8E);
    }
}

// Ties each resource type to its record's name, stored size and kinds of document. A change in a
// record's size has to be matched here and in the golden layouts above.
TEST(CompanyRecordsTest, RegistryKeepsTheCompanyListsUnderTheirResourceTypes) {
    struct Row {
        // Four characters and the terminator. The space in "TVA " belongs to the type and cannot
        // be dropped.
        char resourceType[5];
        const char* name;
        std::uint32_t size;
        std::uint8_t documents;
    };
    const Row rows[] = {
        {"TVA ", "TauxTVA", 30, record_documents::kBoth},
        {"CLFO", "UserTiers", 1596, record_documents::kBoth},
        {"AFFA", "UserAffaire", 10, record_documents::kBoth},
        {"DTVA", "DeclarationTVA", 206, record_documents::kGroup},
        {"ARTI", "Article", 80, record_documents::kGroup},
        {"IMMO", "Immobilisation", 44, record_documents::kGroup},
        {"EXTL", "QLRExternLink", 1548, record_documents::kGroup},
        {"EXID", "QLRExternID", 256, record_documents::kGroup},
    };
    for (const Row& row : rows) {
        const RecordTypeEntry* entry = FindRecordType(FourCC(row.resourceType));
        // An ASSERT and not an EXPECT, because the lines below read through the pointer.
        ASSERT_NE(entry, nullptr) << row.resourceType;
        // Compares the characters, since two equal names need not share an address.
        EXPECT_STREQ(entry->kind.name, row.name);
        EXPECT_EQ(entry->kind.size, row.size) << row.name;
        EXPECT_EQ(entry->documents, row.documents) << row.name;
    }

    // Through the registry, a VAT rate is stored as its own converter stores it.
    const RecordTypeEntry* rates = FindRecordType(FourCC("TVA "));
    ASSERT_NE(rates, nullptr);
    ByteVector bytes = BytesOf(FilledTauxTVA());
    // The registry's converter gets raw bytes and their count instead of a typed record, and
    // changes them in place. The result must match the golden TauxTVA form: 5.5 turned to 40 16,
    // with the old category still 02 01.
    rates->kind.toStorage(bytes.data(), static_cast<std::uint32_t>(bytes.size()), kBigEndian);
    EXPECT_EQ(bytes, Stored(30, {{0, Double(0x40, 0x16)}, {8, {0x02, 0x01, 4, 1, 2, 1}}, {14, Text("4456\x8E")}}));
}

}  // namespace
}  // namespace company_records_test
