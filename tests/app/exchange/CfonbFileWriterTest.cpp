// The fixed-width interbank files, against records written by hand from their layouts.

#include "tests/app/exchange/PaymentFilesTesting.h"

#include "app/exchange/payment/CfonbFileWriter.h"
#include "app/exchange/payment/SepaFileWriter.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using testing_payment::BankedTiers;
using testing_payment::PaymentFileTest;
using testing_payment::SetText;

std::string Sp(std::size_t n) {
    return std::string(n, ' ');
}

// One record from its fields: 160 characters and CR LF.
std::string Rec(std::initializer_list<std::string> fields) {
    // A record of the wrong width is reported with its text, which tells a slip in the expected
    // fields from a difference in the written file.
    std::string record;
    for (const std::string& field : fields)
        record += field;
    EXPECT_EQ(record.size(), 160u) << record;
    return record + "\r\n";
}

class CfonbFileWriterTest : public PaymentFileTest {
public:
    CfonbFileWriterTest() {
        SetCompany("Atelier (S.A.R.L.)");
        // Shorter than their fields on purpose: the records show them right-justified, "237" as "
        // 237" in five characters and "12345678" as "   12345678" in eleven.
        SetText(banque.guichet, "237");
        SetText(banque.numeroCompte, "12345678");
        SetIssuer("123456");
        UserTiers dupont = BankedTiers();
        // The company name is the one written, ahead of `nom`: upper case, with its accent and
        // hyphen removed, it gives "DUPONTFRERES".
        SetText(dupont.facturation.societe, "Dupont-Fr\x8Fres");
        SetText(dupont.nom, "Dupont");
        SetText(dupont.code, "DUP");
        SetText(dupont.siren, "552100554");
        dupontID = AddTiers("Dupont & <Fils>", dupont);
        // No bank details here: the group's record of the same name gives them, and its name.
        martinID = AddTiers("Martin-Lef\x8Fvre", UserTiers());
        UserTiers lefevre = BankedTiers();
        // With no company name set, `nom` is written instead, as "LEFEVRE".
        SetText(lefevre.nom, "Lef\x8Fvre");
        SetText(lefevre.banqueName, "LCL Paris");
        SetText(lefevre.banqueGuichet, "123");
        SetText(lefevre.banqueNoCompte, "98765432");
        SetText(lefevre.banqueEtablissement, "30002");
        AddTiers(group.GetTiersSet(), "Martin-Lef\x8Fvre", lefevre);
        // Added without a code or a name of its own, so the bills file falls back on the record's
        // name: in upper case for the party, and its first ten characters, "Boulangeri", for the
        // code.
        boulangerieID = AddTiers("Boulangerie du Port Sud");
    }

    // The transfer (sign -1) or direct-debit (+1) selection of the two-operation files.
    CPArray_T<ListDataItem> TwoOperations(double sign) {
        // The split line and the row without a third party must stay out of the file. The total
        // shows it: 1234.50 + 0.50 = 1235.00, written as 123500 cents, without the 9.00 and the
        // 3.00.
        ListDataItem split = Put("Ventilation", sign * 9.0, dupontID);
        split.type = list_row_kind::kSplitLine;
        return Rows({Put("Facture 2024/03-15 : toiture, zingueries", sign * 1234.5, dupontID, "F2024-001"), split,
                     Put("Frais", sign * 0.5, martinID), Put("Sans tiers", sign * 3.0, 0)});
    }

    // The file of those operations, written by hand, for operation code 02 or 08.
    static std::string TwoOperationRecords(const std::string& code) {
        // The date 5 March 2024 is written 05034: day, month and the last digit of the year. The
        // label is cut to 31 characters before its punctuation is dropped: "Facture 2024/03-15 :
        // toiture, z" loses four signs, leaves 27 characters, and is padded back to 31.
        return Rec({"03", code, Sp(8), "123456", Sp(7), "05034", "ATELIER SARL" + Sp(12), "   1234", Sp(19), "E",
                    Sp(5), "  237", "   12345678", Sp(16), Sp(31), "10907", Sp(6)}) +
               Rec({"06", code, Sp(8), "123456", "F2024-001   ", "DUPONTFRERES" + Sp(12), "CIC Bordeaux" + Sp(12),
                    Sp(8), "10021", "00010234567", "0000000000123450", "FACTURE 20240315  TOITURE Z    ", "30066",
                    Sp(6)}) +
               Rec({"06", code, Sp(8), "123456", Sp(12), "LEFEVRE" + Sp(17), "LCL Paris" + Sp(15), Sp(8), "  123",
                    "   98765432", "0000000000000050", "FRAIS" + Sp(26), "30002", Sp(6)}) +
               Rec({"08", code, Sp(8), "123456", Sp(84), "0000000000123500", Sp(42)});
    }

    std::int16_t dupontID = 0;
    std::int16_t martinID = 0;
    std::int16_t boulangerieID = 0;
};

TEST_F(CfonbFileWriterTest, ASixCharacterIssuerGivesTheTransferAndDirectDebitRecords) {
    CPPString reference = testing_pstring::P("1234");
    qlr_payment::WriteSepaCreditTransferFile(*compte, Spec("virement.txt"), TwoOperations(-1.0), reference.GetPtr(),
                                             MakeCPDate(5, 3, 2024));
    EXPECT_EQ(FileBytes("virement.txt"), TwoOperationRecords("02"));
    EXPECT_EQ(testing_pstring::Bytes(reference.GetPtr()), "   1234") << "the caller's string is justified";

    // A fresh string, because the first one was rewritten to seven characters by the transfer.
    CPPString again = testing_pstring::P("1234");
    qlr_payment::WriteSepaDirectDebitFile(*compte, Spec("prelevement.txt"), TwoOperations(1.0), again.GetPtr(),
                                          MakeCPDate(5, 3, 2024), 2);
    EXPECT_EQ(FileBytes("prelevement.txt"), TwoOperationRecords("08"));
}

TEST_F(CfonbFileWriterTest, TheRemittanceIsCutOrPaddedToSevenAndAnEmptySelectionTotalsZero) {
    // Both values fill their fields exactly, eleven and five characters, so they are written
    // without padding.
    SetText(banque.numeroCompte, "12345678901");
    SetText(banque.guichet, "00237");
    // The changed bank details reach the account only through this call.
    compte->SetBanqueInfos(banque);
    CPPString reference = testing_pstring::P("REMISE2024");
    qlr_payment::WriteSepaCreditTransferFile(*compte, Spec("vide.txt"), Rows({}), reference.GetPtr(),
                                             MakeCPDate(31, 12, 2029));
    // Ten characters are cut to the first seven, in the caller's string as well as in the header.
    EXPECT_EQ(testing_pstring::Bytes(reference.GetPtr()), "REMISE2");
    EXPECT_EQ(FileBytes("vide.txt"),
              Rec({"03", "02", Sp(8), "123456", Sp(7), "31129", "ATELIER SARL" + Sp(12), "REMISE2", Sp(19), "E",
                   Sp(5), "00237", "12345678901", Sp(16), Sp(31), "10907", Sp(6)}) +
                  Rec({"08", "02", Sp(8), "123456", Sp(84), std::string(16, '0'), Sp(42)}));
}

TEST_F(CfonbFileWriterTest, TheBillsFileNumbersItsRecordsAndCarriesTheGroupSiret) {
    // The two parts make the SIRET of the header, 9 + 5 = 14 digits, followed by one space in a
    // field of 15.
    QLRUserAddress identity;
    SetText(identity.siren, "123456789");
    SetText(identity.etablissement, "00012");
    group.SetUserAddress(identity);
    const CPArray_T<ListDataItem> rows =
        Rows({Put("Facture 12", 250.0, dupontID), Put("Facture 13", 100.0, boulangerieID),
              Put("Facture 14", 0.5, martinID)});
    // The first date goes into the header as 050324, the second into each bill as the due date
    // 310524. The total is 250.00 + 100.00 + 0.50, written 35050 cents, and the header and total
    // records take numbers 1 and 5 around the three bills.
    qlr_payment::WriteCfonbBillsFile(*compte, Spec("lcr.txt"), rows, testing_pstring::P("LCR0001").GetPtr(),
                                     MakeCPDate(5, 3, 2024), MakeCPDate(31, 5, 2024));
    EXPECT_EQ(FileBytes("lcr.txt"),
              Rec({"03", "60", "00000001", Sp(12), "050324", "ATELIER SARL" + Sp(12), "BANQUE POPULAIRE" + Sp(8),
                   "3", "0", "E", "10907", "  237", "   12345678", Sp(32), "12345678900012 ", "LCR0001    "}) +
                  Rec({"06", "60", "00000002", Sp(8), "0000411T02", "DUPONTFRERES" + Sp(12), "CIC Bordeaux" + Sp(12),
                       "0", Sp(2), "30066", "10021", "00010234567", "000000025000", Sp(4), "310524", "150324",
                       Sp(11), "552100554", "DUP       "}) +
                  Rec({"06", "60", "00000003", Sp(8), "0000411T02", "BOULANGERIE DU PORT SUD ",
                       "CIC Bordeaux" + Sp(12), "0", Sp(2), "30066", "10021", "00010234567", "000000010000", Sp(4),
                       "310524", "150324", Sp(11), Sp(9), "Boulangeri"}) +
                  Rec({"06", "60", "00000004", Sp(8), "0000411T02", "LEFEVRE" + Sp(17), "LCL Paris" + Sp(15), "0",
                       Sp(2), "30002", "  123", "   98765432", "000000000050", Sp(4), "310524", "150324", Sp(11),
                       Sp(9), "Martin-Lef"}) +
                  Rec({"08", "60", "00000005", Sp(90), "000000035050", Sp(46)}));
}

TEST_F(CfonbFileWriterTest, AnEmptyBillsFileHasAHeaderAndAZeroTotal) {
    qlr_payment::WriteCfonbBillsFile(*compte, Spec("lcr.txt"), Rows({}), testing_pstring::P("R").GetPtr(),
                                     MakeCPDate(5, 3, 2024), MakeCPDate(31, 5, 2024));
    const std::string file = FileBytes("lcr.txt");
    // Two records of 160 characters, each with CR LF. The check is fatal because substr throws
    // when it starts past the end of a shorter file.
    ASSERT_EQ(file.size(), 2u * 162u);
    // The header fields before the SIRET add up to 134 characters, which is its offset here.
    EXPECT_EQ(file.substr(134, 15), Sp(15)) << "no group SIRET";
    EXPECT_EQ(file.substr(162), Rec({"08", "60", "00000002", Sp(90), std::string(12, '0'), Sp(46)}));
}

}  // namespace
