/*
 * Pins the field tables of the accounting descriptors, then moves values through them. The tables
 * are compared row by row with the real layout of the records, and numbers just outside them must
 * be ignored. The remaining tests write texts into records, where they must be cut to the field,
 * and read typed values back as French text. No record is shared between tests.
 */
#include "model/descriptors/AccountingDescriptors.h"

#include "model/records/AccountingRecords.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <cstddef>

// Apart from the names of the tests compiled with it in one batch.
namespace accounting_descriptors_test {

using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

// Key and type are four characters plus the terminator, so the padding spaces in "cpt " or "no  "
// count in the comparison.
struct ComptaFieldRow {
    std::int16_t n;
    std::string name;
    char key[5];
    char type[5];
    std::int32_t offset;
    std::int32_t size;
};

// Offset and size start at -2, a value no row expects, so an output the structure leaves alone
// fails the comparison. The field number is printed with each failure, since all rows share the
// same lines.
void ExpectComptaTable(CPDataStructure& structure, const std::vector<ComptaFieldRow>& rows) {
    EXPECT_EQ(structure.GetFieldCount(), static_cast<std::int16_t>(rows.size()));
    for (const ComptaFieldRow& row : rows) {
        Str255 name;
        structure.GetFieldName(row.n, name);
        EXPECT_EQ(Bytes(name), row.name) << row.n;
        OSType key = 0, type = 0;
        std::int32_t offset = -2, size = -2;
        structure.GetFieldInfo(row.n, key, type, offset, size);
        EXPECT_EQ(key, FourCC(row.key)) << row.n;
        EXPECT_EQ(type, FourCC(row.type)) << row.n;
        EXPECT_EQ(offset, row.offset) << row.n;
        EXPECT_EQ(size, row.size) << row.n;
    }
}

// The four outputs start with different values, so a write to just one of them, or a swap, is
// noticed.
void ExpectOutsideLeavesOutputs(CPDataStructure& structure, std::int16_t n) {
    OSType key = 1, type = 2;
    std::int32_t offset = 3, size = 4;
    structure.GetFieldInfo(n, key, type, offset, size);
    EXPECT_EQ(key, 1u);
    EXPECT_EQ(type, 2u);
    EXPECT_EQ(offset, 3);
    EXPECT_EQ(size, 4);
}

// Takes a path and not just a member, so the number inside a nested account, as in compte.numero,
// gets its offset from the start of the whole entry.
#define ECRITURE_AT(path) static_cast<std::int32_t>(offsetof(CPComptaEcriture, path))

TEST(AccountingDescriptorsTest, CompteTable) {
    CPComptaCompteStructure structure;
    // The number takes 15 bytes from offset 0, so the title begins at 15. \x8E is é in Mac Roman.
    ExpectComptaTable(structure, {{1, "No", "cpt ", "pstr", 0, 15}, {2, "Intitul\x8E", "inti", "pstr", 15, 256}});
    ExpectOutsideLeavesOutputs(structure, 3);
    // Field numbers start at 1, so 0 is as much outside as 3.
    ExpectOutsideLeavesOutputs(structure, 0);
}

TEST(AccountingDescriptorsTest, EcritureTable) {
    CPComptaEcritureStructure structure;
    // Some names are split into two literals because a hex escape swallows every hex digit after
    // it: without the split, the b of "bit" would join \x8E. Field 14 has a key but an empty name.
    ExpectComptaTable(structure, {
                               {1, "Date", "date", "date", ECRITURE_AT(date), 8},
                               {2, "Journal", "libl", "pstr", ECRITURE_AT(journal), 256},
                               {3, "Compte", "libl", "pstr", ECRITURE_AT(compte.numero), 256},
                               {4, "Intitul\x8E", "inti", "pstr", ECRITURE_AT(compte.intitule), 256},
                               {5, "Libell\x8E", "libl", "pstr", ECRITURE_AT(libelle), 256},
                               {6, "D\x8E" "bit", "debi", "num ", ECRITURE_AT(debit), 8},
                               {7, "Cr\x8E" "dit", "cred", "num ", ECRITURE_AT(credit), 8},
                               {8, "Devise", "devi", "pstr", ECRITURE_AT(devise), 4},
                               {9, "Montant en Euros", "euro", "num ", ECRITURE_AT(montantEuro), 8},
                               {10, "No pi\x8F" "ce", "no  ", "pstr", ECRITURE_AT(piece), 15},
                               {11, "Mouvement", "mvnt", "long", ECRITURE_AT(mouvement), 8},
                               {12, "Centralisateur", "cent", "pstr", ECRITURE_AT(centralisateur.numero), 15},
                               {13, "Auxiliaire", "auxi", "pstr", ECRITURE_AT(auxiliaire.numero), 15},
                               {14, "", "anal", "pstr", ECRITURE_AT(analytique.numero), 15},
                           });
    ExpectOutsideLeavesOutputs(structure, 15);
}

TEST(AccountingDescriptorsTest, CompteNumberSetThroughTheDescriptorKeepsFourteenCharacters) {
    CPComptaCompteStructure structure;
    CPComptaCompte account;
    // Twenty characters go into a field of 15 bytes. One byte holds the length, so 14 characters
    // remain.
    CPPString number = P("12345678901234567890");
    structure.SetFieldText(&account, 1, number);
    EXPECT_EQ(Bytes(account.numero), "12345678901234");
    std::int16_t n = 0;
    // The number found by name is then used for the write, which ties the lookup to the same field
    // as the table.
    ASSERT_TRUE(structure.FindFieldByName(P("Intitul\x8E"), n));
    CPPString title = P("Clients");
    structure.SetFieldText(&account, n, title);
    EXPECT_EQ(Bytes(account.intitule), "Clients");
}

class EcritureTextsTest : public testing_locale::ParisTest {};

TEST_F(EcritureTextsTest, FieldsReadAsTexts) {
    CPComptaEcritureStructure structure;
    CPComptaEcriture line;
    line.date = MakeCPDate(5, 3, 2024);
    line.debit = 1234.5;
    line.montantEuro = -0.25;
    // Above 2147483647, the signed 32-bit maximum, so a reading as a signed 32-bit value would not
    // show this number.
    line.mouvement = 4000000000u;
    P("ACHA").CopyTo(line.journal);
    line.analytique = CPComptaCompte(P("ANA1"), P("Atelier"));
    struct Case {
        std::int16_t n;
        std::string text;
    };
    // Credit was never assigned and reads as "0". Field 14 gives the number of the analytic
    // account, not its title. Field 15 does not exist, and its text must be made empty by the
    // call, since the buffer starts uninitialised.
    for (const Case& c : {Case{1, "05/03/24"}, Case{2, "ACHA"}, Case{6, "1234,5"}, Case{7, "0"}, Case{9, "-0,25"},
                          Case{11, "4000000000"}, Case{14, "ANA1"}, Case{15, ""}}) {
        Str255 text;
        structure.GetFieldText(&line, c.n, text, false);
        EXPECT_EQ(Bytes(text), c.text) << c.n;
    }
}

TEST(AccountingDescriptorsTest, EcritureTextsStayWithinTheirFields) {
    CPComptaEcritureStructure structure;
    CPComptaEcriture line;
    CPPString longText = P(std::string(200, 'x'));
    structure.SetFieldText(&line, 2, longText);
    // The table lists this field with 256 bytes, yet four characters are kept: the listed size is
    // not the room in the record.
    EXPECT_EQ(Bytes(line.journal), "xxxx");
    // Byte 0 is the length, so zero means the account number is still empty.
    EXPECT_EQ(line.compte.numero[0], 0) << "the next field is untouched";
}

}  // namespace
}  // namespace accounting_descriptors_test
