// Golden vectors of the accounting settings records (export, import, the accountant's file and
// the report periods) and the defaults of the in-memory records of the accounting exchange.

#include "model/records/AccountingRecords.h"

#include "framework/foundation/text/DateText.h"
#include "model/records/RecordRegistry.h"
#include "tests/model/records/CompanyRecordTesting.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

// Apart from the names of the tests compiled with it in one batch.
namespace accounting_records_test {

namespace {

using namespace company_golden;
using testing_pstring::P;

// The defaults come from string list 420; the third journal by the constructor's flag.
ByteVector DefaultExportLayout(const std::string& thirdJournal) {
    // The journals are six bytes apart from 12. Seven accounts of 272 bytes follow from 36 to
    // 1940, each with 16 bytes for the number and 256 for the label, so the third starts at 36 + 2
    // * 272 = 580 and its label at 596. The four bytes left hold the settings for the chart of
    // accounts.
    return Stored(1944, {{1, {1}},
                         {10, {1, 1}},
                         {12, Text("AC")},
                         {18, Text("VE")},
                         {24, Text(thirdJournal)},
                         {30, Text("OD")},
                         {36, Text("4110000")},
                         {52, Text("Clients")},
                         {308, Text("4010000")},
                         {324, Text("Fournisseurs")},
                         {580, Text("5120000")},
                         {596, Text("Banque")},
                         {852, Text("6000000")},
                         {868, Text("Charges \x88 affecter")},
                         {1124, Text("7000000")},
                         {1140, Text("Produits \x88 affecter")},
                         {1396, Text("4456600")},
                         {1412, Text("TVA d\x8E" "ductible")},
                         {1668, Text("4457100")},
                         {1684, Text("TVA r\x8E" "cup\x8Er\x8E" "e")},
                         {1941, {1}}});
}

// Every text "é" and one character, so that the Windows storage shows each one it re-encodes.
QLRExportComptableInfos FilledExport() {
    // The flag picks the opening journal, but its text is replaced below, so it leaves no trace in
    // the filled bytes.
    QLRExportComptableInfos e(true);
    e.formatEcritures = 18;
    // Zero because the constructor sets 1, as it does for exportAchatVente and whichComptes. A
    // field written to the wrong offset would leave its default standing.
    e.exportSelection = 0;
    e.exportFrom = kDate1;
    e.exportUpto = kDate2;
    e.exportAchatVente = 0;
    Put(e.journalAchat, "\x8E" "A");
    Put(e.journalVente, "\x8E" "V");
    Put(e.journalANBanque, "\x8E" "N");
    Put(e.journalOD, "\x8E" "O");
    // Numbers the accounts from '1' to '7'. Adding 0x30 turns the digit into a letter for the
    // label, so '1' (0x31) gives 'a' (0x61) and '7' gives 'g'. With different texts in each
    // account, two exchanged accounts cannot pass.
    char n = '1';
    // Listed in their stored order, which AccountRun('1') to AccountRun('7') follow in the
    // expected bytes.
    for (CompteComptable* account : {&e.compteClient, &e.compteFournisseur, &e.compteBanque, &e.compteCharges,
                                     &e.compteProduits, &e.compteTvaDeductible, &e.compteTvaRecuperee}) {
        Put(account->noCompte, std::string("\x8E") + n);
        Put(account->libelle, std::string("\x8E") + static_cast<char>(n + 0x30));
        ++n;
    }
    e.formatPlan = 2;
    e.whichComptes = 0;
    e.aNouveaux = 1;
    return e;
}

// The 272 expected bytes of one account, with the texts made by the same rule as in FilledExport:
// for '1', the bytes 2, 8E, '1' at 0 and 2, 8E, 'a' at 16. A change to the rule has to be made in
// both functions.
ByteVector AccountRun(char number) {
    // What follows each text in its field is expected to be zero, not left over from an earlier
    // value.
    ByteVector bytes(272, 0);
    const ByteVector n = Text(std::string("\x8E") + number);
    const ByteVector l = Text(std::string("\x8E") + static_cast<char>(number + 0x30));
    std::copy(n.begin(), n.end(), bytes.begin());
    std::copy(l.begin(), l.end(), bytes.begin() + 16);
    return bytes;
}

// The constructors take the period from the current year, so the stored bytes would change every
// January. Fixed dates replace it and the remaining bytes keep what the constructor gave them; the
// period itself has its own test below.
template <class T>
T PinnedReport() {
    T infos = BuiltOverGarbage<T>();
    infos.debut = kDate1;
    infos.fin = kDate2;
    return infos;
}

template <class T>
T FilledReport() {
    T infos = PinnedReport<T>();
    // Byte 8 of the ten-byte report records, after the two dates; a fresh record has 0 there.
    infos.whichComptes = 2;
    return infos;
}

std::vector<GoldenCase> AccountingCases() {
    // A case has a title, the record, its big-endian bytes and the runs that differ in the Windows
    // form. The offset of a re-encoded letter counts from the length byte of its text: "Charges à
    // affecter" starts at 868 and has eight characters before the à, so that letter is at 868 + 1
    // + 8 = 877. The filled texts begin with their é, which puts it one byte after the start of
    // the field, as at 13 for the journal at 12.
    return {
        Golden("QLRExportComptableInfos()", BuiltOverGarbage<QLRExportComptableInfos>(), DefaultExportLayout("BQ"),
               {{877, {0xE0}}, {1150, {0xE0}}, {1418, kWinE}, {1690, kWinE}, {1694, kWinE}, {1696, kWinE}}),
        Golden("QLRExportComptableInfos(opening)", BuiltOverGarbage<QLRExportComptableInfos>(true),
               DefaultExportLayout("AN"),
               {{877, {0xE0}}, {1150, {0xE0}}, {1418, kWinE}, {1690, kWinE}, {1694, kWinE}, {1696, kWinE}}),
        Golden("QLRExportComptableInfos filled", FilledExport(),
               Stored(1944, {{0, {18, 0}},
                             {2, kBEDate1},
                             {6, kBEDate2},
                             {10, {0, 1}},
                             {12, Text("\x8E" "A")},
                             {18, Text("\x8E" "V")},
                             {24, Text("\x8E" "N")},
                             {30, Text("\x8E" "O")},
                             {36, AccountRun('1')},
                             {308, AccountRun('2')},
                             {580, AccountRun('3')},
                             {852, AccountRun('4')},
                             {1124, AccountRun('5')},
                             {1396, AccountRun('6')},
                             {1668, AccountRun('7')},
                             {1940, {2, 0, 1, 0}}}),
               {{2, kWinDate1},
                {6, kWinDate2},
                {13, kWinE},
                {19, kWinE},
                {25, kWinE},
                {31, kWinE},
                {37, kWinE},
                {53, kWinE},
                {309, kWinE},
                {325, kWinE},
                {581, kWinE},
                {597, kWinE},
                {853, kWinE},
                {869, kWinE},
                {1125, kWinE},
                {1141, kWinE},
                {1397, kWinE},
                {1413, kWinE},
                {1669, kWinE},
                {1685, kWinE}}),

        Golden("QLRImportComptableInfos()", BuiltOverGarbage<QLRImportComptableInfos>(),
               Stored(278, {{0, {1, 1, 0, 0, 1, 0}}, {6, Text("5120000")}, {22, Text("Banque")}})),
        Golden("QLRImportComptableInfos filled",
               [] {
                   // Built in a lambda so that the filled record can stand as one argument in the
                   // table.
                   QLRImportComptableInfos i;
                   // Goes to byte 1, where the default is 1; formatEcritures goes to byte 5. Bytes
                   // 0 and 4 are not set here and keep the constructor's 1.
                   i.formatPlan = 3;
                   i.importExistingComptes = 1;
                   i.createTva = 1;
                   i.formatEcritures = 2;
                   // The one account in this record starts at 6 and, with its 272 bytes, ends it
                   // at 278.
                   Put(i.compteBanque.noCompte, "\x8E" "1");
                   Put(i.compteBanque.libelle, "\x8E" "b");
                   return i;
               }(),
               Stored(278, {{0, {1, 3, 1, 1, 1, 2}}, {6, Text("\x8E" "1")}, {22, Text("\x8E" "b")}}),
               {{7, kWinE}, {23, kWinE}}),

        Golden("QLRDossierComptableInfos()", BuiltOverGarbage<QLRDossierComptableInfos>(),
               Stored(108, {{104, {1, 1, 1, 0}}})),
        // The fiscal year's bounds are swapped but keep the 1904 origin under Windows too.
        Golden("QLRDossierComptableInfos filled",
               [] {
                   QLRDossierComptableInfos d;
                   d.debutExercice = kDate1;
                   d.finExercice = kDate2;
                   Put(d.cabinet, "\x8E" "c");
                   // No split is needed in this literal, since p is not a hex digit.
                   Put(d.comptable, "\x8Ep");
                   // The options are at 104 to 107 and start as 1, 1, 1, 0. Each is turned over
                   // here, which gives 0, 0, 0, 1.
                   d.optionLetter = 0;
                   d.optionListePieces = 0;
                   d.optionModificationsTVA = 0;
                   d.optionEmployes = 1;
                   return d;
               }(),
               Stored(108, {{0, kBEDate1}, {4, kBEDate2}, {8, Text("\x8E" "c")}, {40, Text("\x8Ep")}, {104, {0, 0, 0, 1}}}),
               {{9, kWinE}, {41, kWinE}}),

        Golden("QLRHonorairesReportInfos()", PinnedReport<QLRHonorairesReportInfos>(),
               Stored(10, {{0, kBEDate1}, {4, kBEDate2}}), {{0, kWinDate1}, {4, kWinDate2}}),
        Golden("QLRHonorairesReportInfos filled", FilledReport<QLRHonorairesReportInfos>(),
               Stored(10, {{0, kBEDate1}, {4, kBEDate2}, {8, {2, 0}}}), {{0, kWinDate1}, {4, kWinDate2}}),
        Golden("QLRCategoriesReportInfos()", PinnedReport<QLRCategoriesReportInfos>(),
               Stored(10, {{0, kBEDate1}, {4, kBEDate2}}), {{0, kWinDate1}, {4, kWinDate2}}),
        Golden("QLRCategoriesReportInfos filled", [] {
                   auto infos = FilledReport<QLRCategoriesReportInfos>();
                   // Byte 9, which starts at 0 in this report and in the one by third party.
                   infos.datePointage = 1;
                   return infos;
               }(),
               Stored(10, {{0, kBEDate1}, {4, kBEDate2}, {8, {2, 1}}}), {{0, kWinDate1}, {4, kWinDate2}}),
        Golden("QLRTiersReportInfos()", PinnedReport<QLRTiersReportInfos>(),
               Stored(10, {{0, kBEDate1}, {4, kBEDate2}}), {{0, kWinDate1}, {4, kWinDate2}}),
        Golden("QLRTiersReportInfos filled", [] {
                   auto infos = FilledReport<QLRTiersReportInfos>();
                   infos.datePointage = 1;
                   return infos;
               }(),
               Stored(10, {{0, kBEDate1}, {4, kBEDate2}, {8, {2, 1}}}), {{0, kWinDate1}, {4, kWinDate2}}),
        Golden("QLRTVAReportInfos()", PinnedReport<QLRTVAReportInfos>(),
               Stored(10, {{0, kBEDate1}, {4, kBEDate2}, {9, {1}}}), {{0, kWinDate1}, {4, kWinDate2}}),
        Golden("QLRTVAReportInfos filled", [] {
                   auto infos = FilledReport<QLRTVAReportInfos>();
                   // In the VAT report byte 9 starts at 1 instead, so 0 is the value that shows
                   // the field was stored.
                   infos.sortByDateTva = 0;
                   return infos;
               }(),
               Stored(10, {{0, kBEDate1}, {4, kBEDate2}, {8, {2, 0}}}), {{0, kWinDate1}, {4, kWinDate2}}),
    };
}

TEST(AccountingRecordsTest, StoredBytesMatchTheHandBuiltLayoutsAndComeBackWhole) {
    for (const GoldenCase& c : AccountingCases())
        ExpectGolden(c);
}

TEST(AccountingRecordsTest, ReportPeriodsDefaultToThePreviousYearAtNoon) {
    // Read from the clock, not written out, because this test does not fix the date: in 2024 the
    // expected period would run from 1/1/2023 to 31/12/2023.
    const std::uint16_t year = static_cast<std::uint16_t>(GetCurrentYear() - 1);
    const QLRHonorairesReportInfos fees;
    const QLRCategoriesReportInfos categories;
    const QLRTiersReportInfos tiers;
    const QLRTVAReportInfos vat;
    // The golden cases overwrite these dates, so this is where the constructors' own period is
    // checked for the four reports. Comparing with MakeCPDate covers the time of day as well.
    for (const auto& [debut, fin] : {std::pair{fees.debut, fees.fin}, std::pair{categories.debut, categories.fin},
                                     std::pair{tiers.debut, tiers.fin}, std::pair{vat.debut, vat.fin}}) {
        EXPECT_EQ(debut, MakeCPDate(1, 1, year));
        EXPECT_EQ(fin, MakeCPDate(31, 12, year));
    }
}

TEST(AccountingRecordsTest, RegistryConvertsTheSettingsByTheirFixedIds) {
    struct Row {
        PrefsOwner owner;
        std::int16_t id;
        const char* resourceName;
        const char* name;
        std::uint32_t size;
    };
    // Ids are looked up per owner: 902 and 903 give the same records for an account and for a
    // group. A null resource name means that the entry has none.
    const Row rows[] = {
        {PrefsOwner::kAccount, 902, nullptr, "QLRExportComptableInfos", 1944},
        {PrefsOwner::kAccount, 903, nullptr, "QLRImportComptableInfos", 278},
        {PrefsOwner::kGroup, 902, nullptr, "QLRExportComptableInfos", 1944},
        {PrefsOwner::kGroup, 903, nullptr, "QLRImportComptableInfos", 278},
        {PrefsOwner::kGroup, 1029, "Dossier comptable", "QLRDossierComptableInfos", 108},
        {PrefsOwner::kGroup, 1030, "Honoraires", "QLRHonorairesReportInfos", 10},
        {PrefsOwner::kGroup, 1032, "Totaux par Cat\x8Egories", "QLRCategoriesReportInfos", 10},
        {PrefsOwner::kGroup, 1033, "Totaux par Tiers", "QLRTiersReportInfos", 10},
        {PrefsOwner::kGroup, 1034, "Totaux par TVA", "QLRTVAReportInfos", 10},
    };
    for (const Row& row : rows) {
        const FixedRecordEntry* entry = FindFixedRecord(row.owner, row.id);
        // Ends the test before the entry is read; the id in the message tells which row failed.
        ASSERT_NE(entry, nullptr) << row.id;
        EXPECT_STREQ(entry->kind.name, row.name) << row.id;
        EXPECT_EQ(entry->kind.size, row.size) << row.id;
        // The pointer itself has to be null here, so an empty string in the registry would not do.
        if (row.resourceName == nullptr)
            EXPECT_EQ(entry->resourceName, nullptr) << row.id;
        else
            EXPECT_STREQ(entry->resourceName, row.resourceName) << row.id;
    }
    // The accountant's file belongs to the group, so the same id under an account must find
    // nothing.
    EXPECT_EQ(FindFixedRecord(PrefsOwner::kAccount, 1029), nullptr);

    // The accountant's file through the registry: swapped, texts as they are in Mac Roman.
    QLRDossierComptableInfos dossier;
    // The end of the year is left at 0, and the expected bytes 4 to 7 are zero; the three 1s at
    // 104 are the constructor's.
    dossier.debutExercice = kDate1;
    ByteVector bytes = BytesOf(dossier);
    // The conversion works in place on the buffer, which is why bytes is compared afterwards and
    // the dossier is not.
    EXPECT_EQ(ConvertFixedRecord(PrefsOwner::kGroup, 1029, bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                                 kBigEndian, RecordDirection::kToStorage),
              FixedRecordConversion::kConverted);
    EXPECT_EQ(bytes, Stored(108, {{0, kBEDate1}, {104, {1, 1, 1, 0}}}));
}

TEST(AccountingRecordsTest, ChartAccountKeepsFourteenCharactersOfItsNumberAndTheWholeLabel) {
    // 255 characters is the most a string with a one-byte length can hold, so the label is tried
    // at its limit, while the number of twenty digits is cut after the fourteenth.
    const std::string label(255, 'L');
    const CPComptaCompte account(P("12345678901234567890"), P(label));
    EXPECT_EQ(testing_pstring::Bytes(account.numero), "12345678901234");
    EXPECT_EQ(testing_pstring::Bytes(account.intitule), label);
    // The constructor without arguments leaves the object entirely zero, including the space
    // behind both texts.
    EXPECT_EQ(BytesOf(BuiltOverGarbage<CPComptaCompte>()), ByteVector(sizeof(CPComptaCompte), 0));
}

TEST(AccountingRecordsTest, ExchangeRecordsStartEmptyWithTheirDatesNowButAStatementLineUndated) {
    // The clock runs freely here. Reading it before and after the two records are built gives
    // bounds that hold even if the second changes in between.
    const CPDate before = GetCurrentCPDate();
    const CPComptaEcriture entry = BuiltOverGarbage<CPComptaEcriture>();
    const CPComptaDepenseRecette receipt = BuiltOverGarbage<CPComptaDepenseRecette>();
    const CPDate after = GetCurrentCPDate();
    for (const CPDate date : {entry.creation, entry.date, entry.date2, receipt.creation, receipt.date,
                              receipt.datePointage}) {
        EXPECT_GE(date, before);
        EXPECT_LE(date, after);
    }
    EXPECT_EQ(receipt.pourcentage, 100);

    // Everything else is zero: clear the clock's fields and the percentage and compare.
    CPComptaEcriture entryRest = entry;
    entryRest.creation = entryRest.date = entryRest.date2 = 0;
    EXPECT_EQ(BytesOf(entryRest), ByteVector(sizeof entryRest, 0));
    CPComptaDepenseRecette receiptRest = receipt;
    receiptRest.creation = receiptRest.date = receiptRest.datePointage = 0;
    // Starts at 100 and not at zero, so it has to be cleared along with the dates.
    receiptRest.pourcentage = 0;
    EXPECT_EQ(BytesOf(receiptRest), ByteVector(sizeof receiptRest, 0));

    // No field is cleared first: a statement line starts with its date at zero too, waiting for
    // the one in the statement.
    EXPECT_EQ(BytesOf(BuiltOverGarbage<CPComptaReleveItem>()), ByteVector(sizeof(CPComptaReleveItem), 0));
}

TEST(AccountingRecordsTest, AccountClassByTheNumbersFirstCharacters) {
    struct Case {
        const char* number;
        std::int16_t accountClass;
    };
    // The class depends on a prefix, and 0 means that none matched. A number shorter than the
    // prefix does not match: "60" gives 1 but "6" gives 0, and "4110" gives 5 but "411" gives 0.
    // Longer numbers keep the class of their beginning, as 445660 and 4450 both give 4, and an
    // empty number gives 0.
    for (const Case& c : {Case{"60", 1}, Case{"6", 0}, Case{"706000", 2}, Case{"21", 3}, Case{"4110", 5},
                          Case{"411", 0}, Case{"401000", 6}, Case{"445660", 4}, Case{"4450", 4}, Case{"512000", 0},
                          Case{"", 0}}) {
        Str255 number;
        CPPString::FromCString(c.number).CopyTo(number);
        EXPECT_EQ(GetComptaAccountClass(number), c.accountClass) << c.number;
    }
}

}  // namespace
}  // namespace accounting_records_test
