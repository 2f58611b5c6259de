// Golden vectors of the group's lists: categories, allocations, payment modes, cheque books,
// transfer targets, budget items, currencies and the schedule. Each stored form is written out
// by hand from the layout, for a record fresh from its constructor and for a filled one.

#include "model/records/GroupListRecords.h"

#include "tests/model/records/GroupListRecordTesting.h"

#include <gtest/gtest.h>

// Apart from the names of the tests compiled with it in one batch.
namespace group_list_records_test {

namespace {

using namespace group_list_golden;

// Multi-byte values such as 0x0102 have unlike bytes, so a swapped field and an unswapped one give
// different stored forms. The two export flags are single bytes and read the same either way.
Categorie FilledCategorie() {
    Categorie c(Categorie::kIncome);
    c.filler1[0] = 0xAB;
    c.objectif = 100.0;
    c.colorID = 0x0102;
    SetText(c.noCompte, "706000");
    c.dontExportTiers = 1;
    c.dontExportAchatVente = 1;
    c.icone = 0x0304;
    return c;
}

// The debit and credit halves get different kinds on purpose, so one record shows both conversions
// side by side: the debit swaps one day number, the credit swaps two.
Mode FilledMode() {
    Mode m;
    m.askForChequier = 1;
    m.chequierID = 3;
    m.askForVirement = 1;
    m.virementID = 0x0102;
    m.colorID = 5;
    m.debitModeType.Enabled = 1;
    m.debitModeType.ModeType = ModeTypeInfo::kDelta;
    // DeltaDay shares its two bytes with Differed.MonthDay, so this 3 lands at offset 12 as 00 03,
    // straight after the Enabled and ModeType bytes at 10 and 11.
    m.debitModeType.Types.Delta.DeltaDay = 3;
    // Not a number under a relative date: stays in this host's order.
    m.debitModeType.Types.Differed.StopDay = 0x0A0B;
    m.creditModeType.Enabled = 1;
    m.creditModeType.ModeType = ModeTypeInfo::kDiffered;
    m.creditModeType.Types.Differed.MonthDay = 10;
    m.creditModeType.Types.Differed.StopDay = 25;
    m.type = 2;
    m.releveSepare = 1;
    SetText(m.noCarte, "4970 1234");
    m.expirationCarte = kDate;
    // Byte 8E is the accented e in Mac Roman. The space after it ends the hex escape; a hex digit
    // there would be taken into the same character.
    SetText(m.titulaireCarte, "Andr\x8E Martin");
    SetText(m.noAppelCarte, "0800123456");
    return m;
}

// Each record is checked twice, fresh and filled. The fresh vector pins the constructor's defaults
// and catches bytes it leaves unset; the filled one pins offsets and byte order. The registry's
// converters are tried on the filled record, where a wrong conversion would show.
TEST(GroupListRecordsTest, ClassificationRecordsHaveTheirHandBuiltStoredBytes) {
    // Byte 0 holds the kind: 1 when no argument is given, 2 for kIncome. The other 39 bytes must
    // be zero in both.
    ExpectStoredForm("Categorie()", BuiltOverGarbage<Categorie>(), Stored(40, {{0, {1}}}));
    ExpectStoredForm("Categorie(income)", BuiltOverGarbage<Categorie>(Categorie::kIncome), Stored(40, {{0, {2}}}));
    // The reserved bytes and the icon keep their bytes as this host wrote them.
    ExpectStoredForm("Categorie filled", FilledCategorie(),
                     Stored(40, {{0, {2, 0xAB}},
                                 {10, kHundred},
                                 {18, {0x01, 0x02}},
                                 {20, Text("706000")},
                                 {35, {1, 1}},
                                 {38, {0x04, 0x03}}}),
                     KindOf("CATE"));

    ExpectStoredForm("Affectation()", BuiltOverGarbage<Affectation>(), Stored(10, {}));
    Affectation affectation;
    affectation.objectif = -2.5;
    affectation.colorID = 7;
    ExpectStoredForm("Affectation filled", affectation, Stored(10, {{0, kMinusTwoAndAHalf}, {8, {0x00, 0x07}}}),
                     KindOf("AFFE"));

    ExpectStoredForm("Mode()", BuiltOverGarbage<Mode>(), Stored(98, {}));
    ExpectStoredForm("Mode filled", FilledMode(),
                     Stored(98, {{0, {0x01, 0x00, 0x00, 0x03, 0x01, 0x00, 0x01, 0x02, 0x00, 0x05}},
                                 {10, {0x01, 0x01, 0x00, 0x03, 0x0B, 0x0A}},
                                 {16, {0x01, 0x02, 0x00, 0x0A, 0x00, 0x19}},
                                 {22, {0x02, 0x01}},
                                 {24, Text("4970 1234")},
                                 {46, {0xD0, 0x00, 0x00, 0x00}},
                                 {50, Text("Andr\x8E Martin")},
                                 {82, Text("0800123456")}}),
                     KindOf("MODE"));

    // The default cheque book is not all zeros: 00 0F 42 40 is a first number of 1000000, 00 32 is
    // 50 cheques, and 00 01 is a next position of 1.
    ExpectStoredForm("Chequier()", BuiltOverGarbage<Chequier>(),
                     Stored(16, {{8, {0x00, 0x0F, 0x42, 0x40, 0x00, 0x32, 0x00, 0x01}}}));
    Chequier chequier;
    SetText(chequier.prefix, "CHQ-");
    chequier.first = 0x01020304;
    chequier.number = 25;
    chequier.next = 7;
    ExpectStoredForm("Chequier filled", chequier,
                     Stored(16, {{0, Text("CHQ-")}, {8, {0x01, 0x02, 0x03, 0x04, 0x00, 0x19, 0x00, 0x07}}}),
                     KindOf("CHQS"));

    ExpectStoredForm("CompteTarget()", BuiltOverGarbage<CompteTarget>(), Stored(2, {}));
    CompteTarget target;
    target.aliasID = 0x0102;
    ExpectStoredForm("CompteTarget filled", target, Stored(2, {{0, {0x01, 0x02}}}), KindOf("DEST"));

    // This piece lives inside Mode and is compared in memory alone; its conversion is covered by
    // the Mode vectors.
    EXPECT_EQ(BytesOf(BuiltOverGarbage<ModeTypeInfo>()), Stored(6, {}));
}

// The kind byte decides how the union is converted, so it has to be readable on both sides of the
// conversion. For kDelta the first number becomes 01 02 and the second stays 04 03; for kDiffered
// both are swapped; for 0 and for the unlisted value 7 neither is.
TEST(GroupListRecordsTest, PaymentModeSwapsOnlyTheDayNumbersOfItsKind) {
    struct Case {
        std::uint8_t modeType;
        ByteVector stored;
    };
    // MonthDay 0x0102 and StopDay 0x0304 in the debit's union.
    const Case cases[] = {
        {ModeTypeInfo::kDelta, {0x01, 0x01, 0x01, 0x02, 0x04, 0x03}},
        {ModeTypeInfo::kDiffered, {0x01, 0x02, 0x01, 0x02, 0x03, 0x04}},
        {0, {0x01, 0x00, 0x02, 0x01, 0x04, 0x03}},
        {7, {0x01, 0x07, 0x02, 0x01, 0x04, 0x03}},
    };
    for (const Case& c : cases) {
        Mode mode;
        mode.debitModeType.Enabled = 1;
        mode.debitModeType.ModeType = c.modeType;
        // Both numbers are written through the Differed view whatever the kind, since the same
        // four bytes are then interpreted according to ModeType.
        mode.debitModeType.Types.Differed.MonthDay = 0x0102;
        mode.debitModeType.Types.Differed.StopDay = 0x0304;
        // The single patch at offset 10 covers the debit half. The credit half, left at its
        // defaults, has to stay zero.
        ExpectStoredForm("ModeType " + std::to_string(c.modeType), mode, Stored(98, {{10, c.stored}}));
    }
}

TEST(GroupListRecordsTest, BudgetCurrencyAndScheduleRecordsHaveTheirHandBuiltStoredBytes) {
    ExpectStoredForm("Poste()", BuiltOverGarbage<Poste>(), Stored(22, {}));
    Poste poste;
    poste.colorID = 3;
    // Setting the first and the last reserved number marks both ends of the reserved area, at
    // offsets 2 and 18; the twelve bytes between them must stay zero.
    poste.reserved1 = 0x01020304;
    poste.reserved5 = 0x0A0B0C0D;
    ExpectStoredForm("Poste filled", poste,
                     Stored(22, {{0, {0x00, 0x03, 0x01, 0x02, 0x03, 0x04}}, {18, {0x0A, 0x0B, 0x0C, 0x0D}}}),
                     KindOf("PBDG"));

    ExpectStoredForm("BudgetItem()", BuiltOverGarbage<BudgetItem>(), Stored(12, {}));
    // The typed braces matter because the helper deduces its argument types and hands them on;
    // plain literals would arrive as int. The stored year is 07 E8, which is 2024, and the month
    // 00 0C is 12.
    BudgetItem budget = BuiltOverGarbage<BudgetItem>(std::uint16_t{12}, std::uint16_t{2024});
    ExpectStoredForm("BudgetItem(12, 2024)", budget, Stored(12, {{0, {0x00, 0x0C, 0x07, 0xE8}}}));
    // 1234.5 is 40 93 4A followed by five zero bytes. It begins at offset 4, right behind the two
    // 16-bit numbers.
    budget.montant = 1234.5;
    ExpectStoredForm("BudgetItem filled", budget,
                     Stored(12, {{0, {0x00, 0x0C, 0x07, 0xE8, 0x40, 0x93, 0x4A, 0, 0, 0, 0, 0}}}));

    ExpectStoredForm("PosteExtra()", BuiltOverGarbage<PosteExtra>(), Stored(20, {}));
    PosteExtra extra;
    extra.reserved1 = 1;
    extra.reserved5 = 0x01020304;
    ExpectStoredForm("PosteExtra filled", extra,
                     Stored(20, {{0, {0x00, 0x00, 0x00, 0x01}}, {16, {0x01, 0x02, 0x03, 0x04}}}), KindOf("PBDX"));

    ExpectStoredForm("PosteExtraItem()", BuiltOverGarbage<PosteExtraItem>(), Stored(84, {}));
    // The year differs from the budget item's by one, so its stored bytes are 07 E9. The note 9
    // follows at offset 4, and the formula starts at offset 20 after the reserved numbers.
    PosteExtraItem item = BuiltOverGarbage<PosteExtraItem>(std::uint16_t{3}, std::uint16_t{2025});
    item.note = 9;
    item.reserved1 = 0x0102;
    item.reserved4 = 0x0A0B0C0D;
    SetText(item.formula, "=A1*2");
    ExpectStoredForm("PosteExtraItem filled", item,
                     Stored(84, {{0, {0x00, 0x03, 0x07, 0xE9, 0x00, 0x09, 0x01, 0x02}},
                                 {16, {0x0A, 0x0B, 0x0C, 0x0D}},
                                 {20, Text("=A1*2")}}));

    // Rate and base both start at 1, which makes a fresh currency convert one to one. A zero in
    // either place would show as a missing 3F F0.
    ExpectStoredForm("Devise()", BuiltOverGarbage<Devise>(), Stored(54, {{0, kOne}, {8, kOne}}));
    Devise devise;
    devise.taux = 0.5;
    devise.base = 100.0;
    SetText(devise.monnaie, "Dollar US");
    SetText(devise.symbol, "US$");
    ExpectStoredForm("Devise filled", devise,
                     Stored(54, {{0, {0x3F, 0xE0, 0, 0, 0, 0, 0, 0}},
                                 {8, kHundred},
                                 {16, Text("Dollar US")},
                                 {48, Text("US$")}}),
                     KindOf("DEVI"));

    // The version starts at 1 and is stored as four bytes, so the 1 ends up in the fourth.
    ExpectStoredForm("QLRUserEcheancierHeader()", BuiltOverGarbage<QLRUserEcheancierHeader>(),
                     Stored(40, {{0, {0x00, 0x00, 0x00, 0x01}}}));
    QLRUserEcheancierHeader header;
    header.version = 2;
    header.date = kDate;
    header.reserved1 = 0x01020304;
    // The reserved numbers start at offset 8, and the eighth sits seven times four bytes further
    // on, at 36, which closes the 40-byte record.
    header.reserved8 = 0x0A0B0C0D;
    ExpectStoredForm("QLRUserEcheancierHeader filled", header,
                     Stored(40, {{0, {0x00, 0x00, 0x00, 0x02, 0xD0, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04}},
                                 {36, {0x0A, 0x0B, 0x0C, 0x0D}}}),
                     KindOf("CEVT"));

    ExpectStoredForm("QLRUserEcheancierItem()", BuiltOverGarbage<QLRUserEcheancierItem>(), Stored(66, {}));
    // The layout is packed: the amount sits at offset 46, which is no multiple of eight. The byte
    // after the type and the one after the status are fillers that must be stored as zero. A field
    // added or resized here moves what follows it and breaks the vector.
    QLRUserEcheancierItem entry;
    entry.type = 2;
    entry.compteID = 0x0102;
    entry.dataID = 0x01020304;
    entry.date = kDate;
    SetText(entry.libelle, "Loyer");
    entry.montant = -2.5;
    entry.status = 1;
    entry.position = 3;
    entry.extra = 0x0A0B0C0D;
    entry.reserved = 1;
    ExpectStoredForm("QLRUserEcheancierItem filled", entry,
                     Stored(66, {{0, {0x02, 0x00, 0x01, 0x02, 0x01, 0x02, 0x03, 0x04, 0xD0, 0x00, 0x00, 0x00}},
                                 {12, Text("Loyer")},
                                 {46, kMinusTwoAndAHalf},
                                 {54, {0x01, 0x00, 0x00, 0x03, 0x0A, 0x0B, 0x0C, 0x0D, 0x00, 0x00, 0x00, 0x01}}}));
}

// This descriptor reverses numbers into little-endian order, re-encodes some texts and counts
// dates from 1970. The texts keep their length, so the length bytes do not change.
TEST(GroupListRecordsTest, UnderWindowsTheSymbolIsReencodedTheCurrencyNameNotAndDatesCountFrom1970) {
    Devise devise;
    devise.taux = 0.5;
    devise.base = 100.0;
    // Name and symbol carry the same 8E so that their treatment can be compared: the name must
    // keep it, while the symbol must become E9.
    SetText(devise.monnaie, "Caf\x8E");
    SetText(devise.symbol, "\x8E");
    ExpectStoredFormUnder(kWindows, "Devise", devise,
                          Stored(54, {{0, {0, 0, 0, 0, 0, 0, 0xE0, 0x3F}},
                                      {8, {0, 0, 0, 0, 0, 0, 0x59, 0x40}},
                                      {16, {0x04, 'C', 'a', 'f', 0x8E}},
                                      {48, {0x01, 0xE9}}}));

    Mode mode;
    // D0000000 less the 7C25B080 seconds between 1904 and 1970 is 53DA4F80, stored low byte first
    // as 80 4F DA 53.
    mode.expirationCarte = kDate;
    SetText(mode.titulaireCarte, "Andr\x8E");
    ExpectStoredFormUnder(kWindows, "Mode", mode,
                          Stored(98, {{46, {0x80, 0x4F, 0xDA, 0x53}}, {50, {0x05, 'A', 'n', 'd', 'r', 0xE9}}}));
}

// Lookup by type code is how the converters are found for a resource, so a wrong row would apply
// another record's layout. The sizes listed agree with the hand-built vectors above.
TEST(GroupListRecordsTest, RegistryKeepsTheListsUnderTheirResourceTypes) {
    struct Row {
        // Five characters hold the four-letter code and its closing zero, the same array type as
        // the literal.
        char resourceType[5];
        const char* name;
        std::uint32_t size;
        std::uint8_t documents;
    };
    const Row rows[] = {
        {"CATE", "Categorie", 40, record_documents::kBoth},
        {"AFFE", "Affectation", 10, record_documents::kBoth},
        {"MODE", "Mode", 98, record_documents::kBoth},
        {"CHQS", "Chequier", 16, record_documents::kAccount},
        {"DEST", "CompteTarget", 2, record_documents::kAccount},
        {"DEVI", "Devise", 54, record_documents::kGroup},
        {"PBDG", "Poste", 22, record_documents::kGroup},
        {"PBDX", "PosteExtra", 20, record_documents::kGroup},
        {"CEVT", "QLRUserEcheancierHeader", 40, record_documents::kGroup},
    };
    for (const Row& row : rows) {
        const RecordTypeEntry* entry = FindRecordType(FourCC(row.resourceType));
        // A missing row ends the test here, before the entry is dereferenced below.
        ASSERT_NE(entry, nullptr) << row.resourceType;
        EXPECT_STREQ(entry->kind.name, row.name);
        EXPECT_EQ(entry->kind.size, row.size) << row.name;
        // The comparison is exact, so an account-only list registered for both documents fails
        // too.
        EXPECT_EQ(entry->documents, row.documents) << row.name;
    }
}

}  // namespace
}  // namespace group_list_records_test
