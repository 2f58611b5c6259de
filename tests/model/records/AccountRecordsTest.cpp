// Golden vectors of the records that describe an account: the information block of its file,
// the group's entry for it, its bank details, the defaults of a new operation and the user's
// address. Each stored form is written out by hand from the layout.

#include "model/records/AccountRecords.h"

#include "platform/time/Clock.h"
#include "tests/model/records/GroupListRecordTesting.h"

#include <gtest/gtest.h>

// Apart from the names of the tests compiled with it in one batch.
namespace account_records_test {

namespace {

using namespace group_list_golden;

// The information block's header is stamped with the clock.
class AccountRecordsTest : public ::testing::Test {
protected:
    // The header's creation and modification dates come from the clock, so without the override
    // the bytes 6 to 13 would differ at each run.
    void SetUp() override { platform::SetClockOverride(kDateSince1970); }
    // The override outlives the fixture unless it is taken back, and a later test in the same
    // process would then read the frozen time.
    void TearDown() override { platform::ResetClockOverride(); }
};

TEST_F(AccountRecordsTest, InformationBlockHasItsHandBuiltStoredBytes) {
    // Signature in bytes 0 to 3, then 01 and 00, the two dates at 6 and 10, and dataID in the last
    // four bytes.
    const ByteVector header = {0xA5, 0xB1, 0xC9, 0x1D, 0x01, 0x00, 0xD0, 0x00, 0x00,
                               0x00, 0xD0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    // Stored takes the full size and a list of runs by offset; bytes outside the runs are expected
    // to be zero. Building over garbage makes a field that the constructor forgets show up as a
    // difference.
    ExpectStoredForm("CompteInfos()", BuiltOverGarbage<CompteInfos>(),
                     Stored(382, {{0, header}, {18, {0, 9, 9, 1}}, {346, {1}}, {350, {1}}, {380, {1}}}));

    CompteInfos infos;
    // dataID lies at 14 to 17, inside the header, so the run at 14 below is laid over the zeros of
    // the header run. The order of the two runs therefore matters.
    infos.header.dataID = 0x01020304;
    infos.fileVersion = 3;
    SetText(infos.passWord, "secret");
    // A group of sums is three doubles in the order prevu, engage, pointe. With report at 278, its
    // pointe falls at 278 + 16 = 294; total follows at 302, which puts its engage at 310. These
    // offsets are not multiples of eight, so the stored layout must stay packed.
    infos.report.prevu = 1.0;
    infos.report.pointe = -2.5;
    infos.total.engage = 100.0;
    infos.tvaTotaux.ht = 100.0;
    infos.tvaTotaux.tva = 20.0;
    infos.autoIncrement = 0x0102;
    infos.nbOfOperations = 3;
    // Goes to byte 347. The 1 before it, at 346, is a constructor default that this test leaves
    // alone.
    infos.linked = 1;
    infos.linkID = 5;
    // The fresh record holds 1 here, at byte 350, so the value that proves the offset is 0. The
    // same goes for compteNoPiece at 380.
    infos.compteTVA = 0;
    infos.compteTitres = 1;
    infos.historiqueDate = kDate;
    infos.historiqueOffset = 0x01020304;
    infos.devise = FourCC("EUR ");
    // One byte at 364, followed by a zero filler at 365 so that lastReloadDate starts on an even
    // offset, 366.
    infos.reload = 1;
    // The dates differ by 0x10 from one field to the next, so two exchanged dates would change the
    // expected bytes.
    infos.lastReloadDate = kDate + 0x10;
    infos.oldHackingDate = kDate + 0x20;
    infos.converted = 1;
    infos.typeOfCompte = 2;
    infos.lockDate = kDate + 0x30;
    infos.compteNoPiece = 0;
    // The offset and the currency code stay in this host's order: 'EUR ' reads " RUE".
    ExpectStoredForm("CompteInfos filled", infos,
                     Stored(382, {{0, header},
                                  {14, {0x01, 0x02, 0x03, 0x04, 3, 9, 9, 1}},
                                  {22, Text("secret")},
                                  {278, kOne},
                                  {294, kMinusTwoAndAHalf},
                                  {310, kHundred},
                                  {326, kHundred},
                                  {334, kTwenty},
                                  {342, {0x01, 0x02, 0x00, 0x03, 1, 1, 0x00, 0x05, 0, 1}},
                                  {352, {0xD0, 0x00, 0x00, 0x00, 0x04, 0x03, 0x02, 0x01, ' ', 'R', 'U', 'E', 1, 0,
                                         0xD0, 0x00, 0x00, 0x10, 0xD0, 0x00, 0x00, 0x20, 1, 2,
                                         0xD0, 0x00, 0x00, 0x30, 0}}}));
}

TEST_F(AccountRecordsTest, GroupEntryOfAnAccountHasItsHandBuiltStoredBytes) {
    // A fresh entry takes part in every module of the group.
    ExpectStoredForm("UserCompte()", BuiltOverGarbage<UserCompte>(),
                     Stored(456, {{6, {1, 1, 1, 1, 1, 1, 1, 1}}, {89, {1}}, {354, {1, 1}}}));

    UserCompte compte;
    compte.historique = kDate;
    compte.alias = 0x0102;
    // Turns off the first of the eight flags at 6 to 13 that a fresh entry sets; the other seven
    // stay 1 in the filled form.
    compte.save = 0;
    // The three groups of sums start at 14, 38 and 62, 24 bytes apart. One different member is set
    // in each: prevu at 14, pointe at 38 + 16 = 54 and engage at 62 + 8 = 70.
    compte.reports.prevu = 1.0;
    compte.sums.pointe = -2.5;
    compte.plusValues.engage = 100.0;
    compte.devise = 3;
    compte.hasPassword = 1;
    SetText(compte.password, "pass");
    // As a big-endian double 1000.0 is 40 8F 40 and five zeros: 1000 is 1.953125 times 2 to the
    // 9th, so the exponent field is 1023 + 9 = 0x408.
    compte.encours = 1000.0;
    // Stored at 355, where a fresh entry has 1; the 1 kept at 354 is a separate default.
    compte.type = 3;
    SetText(compte.ownerName, "M. Martin");
    SetText(compte.bankName, "Banque");
    compte.lockDate = kDate + 0x10;
    compte.soldeInternet = 20.0;
    ExpectStoredForm("UserCompte filled", compte,
                     Stored(456, {{0, {0xD0, 0x00, 0x00, 0x00, 0x01, 0x02, 0, 1, 1, 1, 1, 1, 1, 1}},
                                  {14, kOne},
                                  {54, kMinusTwoAndAHalf},
                                  {70, kHundred},
                                  {86, {0x00, 0x03, 1, 1}},
                                  {90, Text("pass")},
                                  {346, {0x40, 0x8F, 0x40, 0, 0, 0, 0, 0, 1, 3}},
                                  {356, Text("M. Martin")},
                                  {390, Text("Banque")},
                                  {442, {0xD0, 0x00, 0x00, 0x10}},
                                  {446, kTwenty}}),
                     KindOf("CPTE"));
}

TEST_F(AccountRecordsTest, BankDetailsDefaultsAndAddressHaveTheirHandBuiltStoredBytes) {
    ExpectStoredForm("QLRCompteBanqueInfos()", BuiltOverGarbage<QLRCompteBanqueInfos>(), Stored(657, {}));
    QLRCompteBanqueInfos bank;
    SetText(bank.banque, "Ma banque");
    // Five characters and the length byte fill the six bytes from 52 to 57 exactly, and guichet
    // follows at 58. The eleven characters of numeroCompte fill 64 to 75 in the same way.
    SetText(bank.etablissement, "12345");
    SetText(bank.guichet, "00010");
    SetText(bank.numeroCompte, "12345678901");
    SetText(bank.cleRIB, "76");
    SetText(bank.adresse, "1 rue de la Paix");
    SetText(bank.cp, "75002");
    SetText(bank.ville, "Paris");
    SetText(bank.horaires, "9h-17h");
    bank.oldCB1[0] = 0x01;
    // The last byte of the older card fields: index 19 is at 335, so oldCB2 begins at 316 and the
    // contacts follow at 336.
    bank.oldCB2[19] = 0xAA;
    // A contact takes 96 bytes, with Name 42 and Phone 74 bytes into it. Setting a different
    // member in each of the three checks the stride as well: contacts[1].Name is at 336 + 96 + 42
    // = 474 and contacts[2].Phone at 336 + 192 + 74 = 602.
    SetText(bank.contacts[0].Function, "Conseiller");
    SetText(bank.contacts[1].Name, "Dupont");
    SetText(bank.contacts[2].Phone, "0102030405");
    SetText(bank.bic, "BNPAFRPP");
    SetText(bank.prefixIBAN, "FR76");
    SetText(bank.noEmetteur, "123456");
    ExpectStoredForm("QLRCompteBanqueInfos filled", bank,
                     Stored(657, {{0, Text("Ma banque")},
                                  {52, Text("12345")},
                                  {58, Text("00010")},
                                  {64, Text("12345678901")},
                                  {76, Text("76")},
                                  {80, Text("1 rue de la Paix")},
                                  {152, Text("75002")},
                                  {162, Text("Paris")},
                                  {194, Text("9h-17h")},
                                  {296, {0x01}},
                                  {335, {0xAA}},
                                  {336, Text("Conseiller")},
                                  {474, Text("Dupont")},
                                  {602, Text("0102030405")},
                                  {624, Text("BNPAFRPP")},
                                  {636, Text("FR76")},
                                  {642, Text("123456")}}),
                     AccountPrefsKind(900));

    // A fresh record has status 1 and, read as a signed 16-bit number, mois -2 (FF FE).
    ExpectStoredForm("QLRCompteDefaultValues()", BuiltOverGarbage<QLRCompteDefaultValues>(),
                     Stored(14, {{1, {1}}, {6, {0xFF, 0xFE}}}));
    QLRCompteDefaultValues defaults;
    defaults.debCred = 1;
    defaults.status = 2;
    defaults.mode = 0x0102;
    defaults.categorie = 3;
    // The month rules share the field with negative values: kNextMonth is stored as FF FF, that is
    // -1.
    defaults.mois = month_rule::kNextMonth;
    defaults.tvaDep = 4;
    defaults.tvaRec = 5;
    defaults.affectation = 0x0A0B;
    ExpectStoredForm("QLRCompteDefaultValues filled", defaults,
                     Stored(14, {{0, {1, 2, 0x01, 0x02, 0x00, 0x03, 0xFF, 0xFF, 0x00, 0x04, 0x00, 0x05, 0x0A, 0x0B}}}),
                     AccountPrefsKind(901));

    ExpectStoredForm("QLRUserAddress()", BuiltOverGarbage<QLRUserAddress>(), Stored(406, {}));
    QLRUserAddress address;
    SetText(address.company, "Atelier");
    SetText(address.lastName, "Martin");
    SetText(address.firstName, "Paul");
    SetText(address.address1, "2 place du Martroi");
    SetText(address.address2, "BP 12");
    SetText(address.cp, "45000");
    SetText(address.town, "Orleans");
    SetText(address.country, "France");
    SetText(address.phone, "0238000000");
    SetText(address.fax, "0238000001");
    // The fields before this one are 32 bytes apart, but siren starts 64 bytes after email, at
    // 384. The last three are then packed closely, at 384, 394 and 400, up to the size of 406.
    SetText(address.email, "paul@atelier.fr");
    SetText(address.siren, "123456789");
    SetText(address.etablissement, "00012");
    SetText(address.codeAPE, "9003A");
    ExpectStoredForm("QLRUserAddress filled", address,
                     Stored(406, {{0, Text("Atelier")},
                                  {32, Text("Martin")},
                                  {64, Text("Paul")},
                                  {96, Text("2 place du Martroi")},
                                  {128, Text("BP 12")},
                                  {160, Text("45000")},
                                  {192, Text("Orleans")},
                                  {224, Text("France")},
                                  {256, Text("0238000000")},
                                  {288, Text("0238000001")},
                                  {320, Text("paul@atelier.fr")},
                                  {384, Text("123456789")},
                                  {394, Text("00012")},
                                  {400, Text("9003A")}}),
                     AccountPrefsKind(1014));
}

TEST_F(AccountRecordsTest, UnderWindowsTheBicAndOlderCardFieldsKeepTheirBytes) {
    QLRCompteBanqueInfos bank;
    // \x8E is é in Mac Roman and becomes 0xE9 under Windows. The length byte stays 6, since one
    // byte replaces one byte. The literal is split because the d of "dit" would be read as part of
    // the hex escape.
    SetText(bank.banque, "Cr\x8E" "dit");
    // The same byte goes into a raw field, a contact, the BIC and noEmetteur; the contact and
    // noEmetteur are re-encoded, while oldCB1 and the BIC must keep 0x8E.
    bank.oldCB1[1] = 0x8E;
    SetText(bank.contacts[0].Function, "\x8E");
    SetText(bank.bic, "\x8E");
    SetText(bank.noEmetteur, "\x8E");
    ExpectStoredFormUnder(kWindows, "QLRCompteBanqueInfos", bank,
                          Stored(657, {{0, {6, 'C', 'r', 0xE9, 'd', 'i', 't'}},
                                       {296, {0x00, 0x8E}},
                                       {336, {1, 0xE9}},
                                       {624, {1, 0x8E}},
                                       {642, {1, 0xE9}}}));

    QLRUserAddress address;
    SetText(address.town, "Orl\x8E" "ans");
    ExpectStoredFormUnder(kWindows, "QLRUserAddress", address,
                          Stored(406, {{192, {7, 'O', 'r', 'l', 0xE9, 'a', 'n', 's'}}}));

    // Dates count from 1970; the offset stays as this host wrote it.
    CompteInfos infos;
    // With both header dates at zero, the expected header comes down to the signature, now low
    // byte first, and the 01 at byte 4.
    infos.header.creation = 0;
    infos.header.modification = 0;
    // 0xD0000000 seconds from 1904 less the 2,082,844,800 seconds between 1904 and 1970 is
    // 0x53DA4F80, stored low byte first as 80 4F DA 53.
    infos.historiqueDate = kDate;
    infos.historiqueOffset = 0x01020304;
    ExpectStoredFormUnder(kWindows, "CompteInfos", infos,
                          Stored(382, {{0, {0x1D, 0xC9, 0xB1, 0xA5, 0x01}},
                                       {18, {0, 9, 9, 1}},
                                       {346, {1}},
                                       {350, {1}},
                                       {352, {0x80, 0x4F, 0xDA, 0x53, 0x04, 0x03, 0x02, 0x01}},
                                       {380, {1}}}));
}

TEST_F(AccountRecordsTest, RecordsKeptOnlyInsideOthersOrInMemoryStartCleared) {
    // BytesOf takes the whole object, so these comparisons fix the size in memory too. The 96
    // bytes of a contact are the stride that the bank details rely on.
    EXPECT_EQ(BytesOf(BuiltOverGarbage<RemiseInfos>()), Stored(12, {{8, {1}}}));
    EXPECT_EQ(BytesOf(BuiltOverGarbage<PointageInfos>()), Stored(12, {}));
    EXPECT_EQ(BytesOf(BuiltOverGarbage<QLRCompteBanqueContact>()), Stored(96, {}));
    EXPECT_EQ(BytesOf(BuiltOverGarbage<TvaMontant>()), Stored(16, {}));
}

TEST_F(AccountRecordsTest, RegistryKeepsTheAccountRecordsUnderTheirTypeOrId) {
    // Group entries are found by their four-character type, whereas the account's settings below
    // are found by their owner and a numeric id.
    const RecordTypeEntry* compte = FindRecordType(FourCC("CPTE"));
    ASSERT_NE(compte, nullptr);
    EXPECT_STREQ(compte->kind.name, "UserCompte");
    EXPECT_EQ(compte->kind.size, 456u);
    EXPECT_EQ(compte->documents, record_documents::kGroup);

    struct Row {
        std::int16_t id;
        const char* resourceName;
        const char* record;
        std::uint32_t size;
    };
    const Row rows[] = {
        {900, "Banque", "QLRCompteBanqueInfos", 657},
        {901, "Default Values", "QLRCompteDefaultValues", 14},
        {1014, "User Address", "QLRUserAddress", 406},
    };
    for (const Row& row : rows) {
        const FixedRecordEntry* entry = FindFixedRecord(PrefsOwner::kAccount, row.id);
        // Stops the test here, since the lines after it read through the pointer.
        ASSERT_NE(entry, nullptr) << row.id;
        EXPECT_STREQ(entry->resourceName, row.resourceName);
        EXPECT_STREQ(entry->kind.name, row.record);
        // The sizes repeat those given to Stored in the tests above; a layout change has to be
        // made in both places.
        EXPECT_EQ(entry->kind.size, row.size) << row.record;
    }
}

}  // namespace
}  // namespace account_records_test
