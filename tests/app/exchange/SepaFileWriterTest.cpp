// The SEPA credit transfer and direct debit files, against files written by hand from their trees.

#include "tests/app/exchange/PaymentFilesTesting.h"

#include "app/exchange/payment/SepaFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using testing_payment::BankedTiers;
using testing_payment::PaymentFileTest;
using testing_payment::SetText;

// 11 + 88 = 99 characters. The expected files hold the label whole, unlike the company name, which
// is cut in the message id.
const std::string kLongLabel = "Abonnement " + std::string(88, 'x');

class SepaFileWriterTest : public PaymentFileTest {
public:
    // Two operations of one third party whose name and first label need escaping.
    CPArray_T<ListDataItem> TwoOperations(double first, double second) {
        // Both operations use this one third party, so its name, bank details and mandate appear
        // twice in the file, once for each transaction.
        const std::int16_t dupont = AddTiers("Dupont & <Fils>");
        // The order of the rows is the order of the transactions in the file. The first label
        // holds an ampersand and angle brackets, the second is the long one.
        return Rows({Put("Loyer & charges <mars>", first, dupont), Put(kLongLabel, second, dupont)});
    }

    // Writes the file and returns its bytes. The reference is passed by pointer to a buffer, so
    // the helper also checks that the writer left it as it was.
    std::string Transfer(const CPArray_T<ListDataItem>& rows, const std::string& reference = "REM0001") {
        CPPString text = testing_pstring::P(reference);
        qlr_payment::WriteSepaCreditTransferFile(*compte, Spec("virement.xml"), rows, text.GetPtr(),
                                                 MakeCPDate(5, 3, 2024));
        EXPECT_EQ(testing_pstring::Bytes(text.GetPtr()), reference) << "used unchanged";
        return FileBytes("virement.xml");
    }

    // The counterpart of Transfer for collections. Each call writes the same file name again, so a
    // result must be taken before the next call, as the returned string does.
    std::string DirectDebit(const CPArray_T<ListDataItem>& rows, std::uint8_t sequence) {
        CPPString text = testing_pstring::P("REM0002");
        qlr_payment::WriteSepaDirectDebitFile(*compte, Spec("prelevement.xml"), rows, text.GetPtr(),
                                              MakeCPDate(5, 3, 2024), sequence);
        return FileBytes("prelevement.xml");
    }
};

TEST_F(SepaFileWriterTest, ATransferFileHoldsTheTreeOfItsOperations) {
    // An older, longer file of that name is replaced, not overwritten in place.
    testing_account::WriteBytes(Path("virement.xml"), testing_account::ByteVector(20000, 'z'));
    // Transfers come from expenses, which are negative, but the file holds positive amounts:
    // -12.50 and -100.00 give a control sum of 112.50. Anything left of the 20000 filler bytes
    // would show up after the closing tag, since the whole file is compared.
    const std::string file = Transfer(TwoOperations(-12.5, -100.0));
    // The message id is the first 20 characters of the company name, a hyphen and the reference:
    // 20 + 1 + 7 = 28, within the 35 characters that ISO 20022 allows. The creation time is noon
    // of the date passed in and not the clock, which keeps the file the same from run to run.
    // Count and sum stand twice, in the group header and in the payment block, and agree because
    // there is a single block.
    EXPECT_EQ(file, R"(<?xml version="1.0" encoding="UTF-8"?>
<Document xmlns="urn:iso:std:iso:20022:tech:xsd:pain.001.001.03">
    <CstmrCdtTrfInitn>
        <GrpHdr>
            <MsgId>Menuiserie Durand et-REM0001</MsgId>
            <CreDtTm>2024-03-05T12:00:00</CreDtTm>
            <NbOfTxs>2</NbOfTxs>
            <CtrlSum>112.50</CtrlSum>
            <InitgPty>
                <Nm>Menuiserie Durand et Fils SARL</Nm>
            </InitgPty>
        </GrpHdr>
        <PmtInf>
            <PmtInfId>REM0001</PmtInfId>
            <PmtMtd>TRF</PmtMtd>
            <BtchBookg>true</BtchBookg>
            <NbOfTxs>2</NbOfTxs>
            <CtrlSum>112.50</CtrlSum>
            <PmtTpInf>
                <SvcLvl>
                    <Cd>SEPA</Cd>
                </SvcLvl>
            </PmtTpInf>
            <ReqdExctnDt>2024-03-05</ReqdExctnDt>
            <Dbtr>
                <Nm>Menuiserie Durand et Fils SARL</Nm>
            </Dbtr>
            <DbtrAcct>
                <Id>
                    <IBAN>FR7610907002371234567890142</IBAN>
                </Id>
            </DbtrAcct>
            <DbtrAgt>
                <FinInstnId>
                    <BIC>CCBPFRPPBDX</BIC>
                </FinInstnId>
            </DbtrAgt>
            <ChrgBr>SLEV</ChrgBr>
            <CdtTrfTxInf>
                <PmtId>
                    <InstrId>Dupont &amp; &lt;Fils&gt;-2024-03-05</InstrId>
                    <EndToEndId>NOTPROVIDED</EndToEndId>
                </PmtId>
                <Amt>
                    <InstdAmt Ccy="EUR">12.50</InstdAmt>
                </Amt>
                <CdtrAgt>
                    <FinInstnId>
                        <BIC>CMCIFRPP</BIC>
                    </FinInstnId>
                </CdtrAgt>
                <Cdtr>
                    <Nm>Dupont &amp; &lt;Fils&gt;</Nm>
                </Cdtr>
                <CdtrAcct>
                    <Id>
                        <IBAN>FR7630066100210001023456789</IBAN>
                    </Id>
                </CdtrAcct>
                <RmtInf>
                    <Ustrd>Loyer &amp; charges &lt;mars&gt;</Ustrd>
                </RmtInf>
            </CdtTrfTxInf>
            <CdtTrfTxInf>
                <PmtId>
                    <InstrId>Dupont &amp; &lt;Fils&gt;-2024-03-05</InstrId>
                    <EndToEndId>NOTPROVIDED</EndToEndId>
                </PmtId>
                <Amt>
                    <InstdAmt Ccy="EUR">100.00</InstdAmt>
                </Amt>
                <CdtrAgt>
                    <FinInstnId>
                        <BIC>CMCIFRPP</BIC>
                    </FinInstnId>
                </CdtrAgt>
                <Cdtr>
                    <Nm>Dupont &amp; &lt;Fils&gt;</Nm>
                </Cdtr>
                <CdtrAcct>
                    <Id>
                        <IBAN>FR7630066100210001023456789</IBAN>
                    </Id>
                </CdtrAcct>
                <RmtInf>
                    <Ustrd>)" + kLongLabel + R"(</Ustrd>
                </RmtInf>
            </CdtTrfTxInf>
        </PmtInf>
    </CstmrCdtTrfInitn>
</Document>
)");
}

TEST_F(SepaFileWriterTest, ADirectDebitFileHoldsTheTreeOfItsCollections) {
    // Collections come from receipts, so the amounts are positive here and add up to 50.50.
    // Sequence 2 is the recurrent one.
    const std::string file = DirectDebit(TwoOperations(20.0, 30.5), 2);
    // Beyond the transfer's tree this one has the creditor's identifier, given once for the
    // payment, and the mandate with its signature date, repeated in each transaction. The amount
    // stands directly in the transaction without an enclosing Amt element, and batch booking is
    // false.
    EXPECT_EQ(file, R"(<?xml version="1.0" encoding="UTF-8"?>
<Document xmlns="urn:iso:std:iso:20022:tech:xsd:pain.008.001.02" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:schemaLocation="urn:iso:std:iso:20022:tech:xsd:pain.008.001.02 pain.008.001.02.xsd">
    <CstmrDrctDbtInitn>
        <GrpHdr>
            <MsgId>Menuiserie Durand et-REM0002</MsgId>
            <CreDtTm>2024-03-05T12:00:00</CreDtTm>
            <NbOfTxs>2</NbOfTxs>
            <CtrlSum>50.50</CtrlSum>
            <InitgPty>
                <Nm>Menuiserie Durand et Fils SARL</Nm>
            </InitgPty>
        </GrpHdr>
        <PmtInf>
            <PmtInfId>REM0002</PmtInfId>
            <PmtMtd>DD</PmtMtd>
            <BtchBookg>false</BtchBookg>
            <NbOfTxs>2</NbOfTxs>
            <CtrlSum>50.50</CtrlSum>
            <PmtTpInf>
                <SvcLvl>
                    <Cd>SEPA</Cd>
                </SvcLvl>
                <LclInstrm>
                    <Cd>CORE</Cd>
                </LclInstrm>
                <SeqTp>RCUR</SeqTp>
            </PmtTpInf>
            <ReqdColltnDt>2024-03-05</ReqdColltnDt>
            <Cdtr>
                <Nm>Menuiserie Durand et Fils SARL</Nm>
            </Cdtr>
            <CdtrAcct>
                <Id>
                    <IBAN>FR7610907002371234567890142</IBAN>
                </Id>
            </CdtrAcct>
            <CdtrAgt>
                <FinInstnId>
                    <BIC>CCBPFRPPBDX</BIC>
                </FinInstnId>
            </CdtrAgt>
            <ChrgBr>SLEV</ChrgBr>
            <CdtrSchmeId>
                <Id>
                    <PrvtId>
                        <Othr>
                            <Id>FR12ZZZ123456</Id>
                            <SchmeNm>
                                <Prtry>SEPA</Prtry>
                            </SchmeNm>
                        </Othr>
                    </PrvtId>
                </Id>
            </CdtrSchmeId>
            <DrctDbtTxInf>
                <PmtId>
                    <InstrId>Dupont &amp; &lt;Fils&gt;-2024-03-05</InstrId>
                    <EndToEndId>NOTPROVIDED</EndToEndId>
                </PmtId>
                <InstdAmt Ccy="EUR">20.00</InstdAmt>
                <DrctDbtTx>
                    <MndtRltdInf>
                        <MndtId>RUM-2023-001</MndtId>
                        <DtOfSgntr>2023-02-01</DtOfSgntr>
                    </MndtRltdInf>
                </DrctDbtTx>
                <DbtrAgt>
                    <FinInstnId>
                        <BIC>CMCIFRPP</BIC>
                    </FinInstnId>
                </DbtrAgt>
                <Dbtr>
                    <Nm>Dupont &amp; &lt;Fils&gt;</Nm>
                </Dbtr>
                <DbtrAcct>
                    <Id>
                        <IBAN>FR7630066100210001023456789</IBAN>
                    </Id>
                </DbtrAcct>
                <RmtInf>
                    <Ustrd>Loyer &amp; charges &lt;mars&gt;</Ustrd>
                </RmtInf>
            </DrctDbtTxInf>
            <DrctDbtTxInf>
                <PmtId>
                    <InstrId>Dupont &amp; &lt;Fils&gt;-2024-03-05</InstrId>
                    <EndToEndId>NOTPROVIDED</EndToEndId>
                </PmtId>
                <InstdAmt Ccy="EUR">30.50</InstdAmt>
                <DrctDbtTx>
                    <MndtRltdInf>
                        <MndtId>RUM-2023-001</MndtId>
                        <DtOfSgntr>2023-02-01</DtOfSgntr>
                    </MndtRltdInf>
                </DrctDbtTx>
                <DbtrAgt>
                    <FinInstnId>
                        <BIC>CMCIFRPP</BIC>
                    </FinInstnId>
                </DbtrAgt>
                <Dbtr>
                    <Nm>Dupont &amp; &lt;Fils&gt;</Nm>
                </Dbtr>
                <DbtrAcct>
                    <Id>
                        <IBAN>FR7630066100210001023456789</IBAN>
                    </Id>
                </DbtrAcct>
                <RmtInf>
                    <Ustrd>)" + kLongLabel + R"(</Ustrd>
                </RmtInf>
            </DrctDbtTxInf>
        </PmtInf>
    </CstmrDrctDbtInitn>
</Document>
)");
}

TEST_F(SepaFileWriterTest, TheSequenceTypeNamesTheFirstRecurrentOrFinalCollectionElseOneOff) {
    const CPArray_T<ListDataItem> rows = TwoOperations(20.0, 30.5);
    // Values 1 to 3 have their own code. Zero and anything above, such as 4 or 9, fall back to the
    // one-off code instead of failing.
    const std::pair<std::uint8_t, const char*> cases[] = {{0, "OOFF"}, {1, "FRST"}, {2, "RCUR"},
                                                          {3, "FNAL"}, {4, "OOFF"}, {9, "OOFF"}};
    for (const auto& [sequence, text] : cases) {
        // The file is rewritten on each round, so the code found belongs to the sequence just
        // passed.
        const std::string file = DirectDebit(rows, sequence);
        EXPECT_NE(file.find(std::string("<SeqTp>") + text + "</SeqTp>"), std::string::npos) << int(sequence);
    }
}

// Every text between <tag> and </tag>, in order.
std::vector<std::string> ElementTexts(const std::string& file, const std::string& tag) {
    std::vector<std::string> texts;
    // The closing bracket is left out so that elements with attributes match too, as in <InstdAmt
    // Ccy="EUR">. It also means that a tag whose name merely begins with this one would match.
    // Closing tags do not, because of their slash.
    const std::string open = "<" + tag;
    // Searching on from the next character moves past the tag just found; without the + 1 the loop
    // would find it for ever.
    for (std::size_t at = file.find(open); at != std::string::npos; at = file.find(open, at + 1)) {
        // The text starts after the bracket that ends the opening tag and runs to the next one
        // that opens a tag, so 12.50 is taken from between them. Entities such as &amp; are
        // returned as written, not decoded.
        const std::size_t from = file.find('>', at) + 1;
        texts.push_back(file.substr(from, file.find('<', from) - from));
    }
    return texts;
}

// Rounds to a whole number of cents, because an amount such as 1234684.08 has no exact binary
// value and its product with 100 may fall just short. Text that is no number makes stod throw.
std::int64_t Cents(const std::string& text) {
    return std::llround(std::stod(text) * 100);
}

TEST_F(SepaFileWriterTest, TheControlSumAddsTheAmountsAsWritten) {
    // Seven amounts that each round up by 0.4 cents: their raw sum rounds to 3 cents less than
    // the sum of the amounts written.
    const std::int16_t dupont = AddTiers("Dupont");
    // Each 176383.436 is written as 176383.44, and seven of those make 1234684.08. Adding first
    // gives 1234684.052, hence 1234684.05, a sum that the bank would find different from the
    // amounts listed.
    std::vector<ListDataItem> puts;
    for (int i = 0; i < 7; ++i)
        puts.push_back(Put("Part", -176383.436, dupont));
    // The list of expenses is built before the loop below replaces the rows with receipts.
    const CPArray_T<ListDataItem> debits = Rows(puts);
    for (ListDataItem& row : puts)
        row = Put("Part", 176383.436, dupont);
    const CPArray_T<ListDataItem> receipts = Rows(puts);
    // Both files are written here, in the initialiser, and the loop then works on their contents
    // alone.
    const std::pair<const char*, std::string> files[] = {{"transfer", Transfer(debits)},
                                                         {"direct debit", DirectDebit(receipts, 0)}};
    for (const auto& [kind, file] : files) {
        SCOPED_TRACE(kind);
        const std::vector<std::string> amounts = ElementTexts(file, "InstdAmt");
        // An assertion and not an expectation, since adding up the wrong number of amounts would
        // only give a confusing second failure.
        ASSERT_EQ(amounts.size(), 7u);
        // Added as whole cents, so that the test's own sum is free of the rounding it is looking
        // for.
        std::int64_t written = 0;
        for (const std::string& amount : amounts)
            written += Cents(amount);
        const std::vector<std::string> sums = ElementTexts(file, "CtrlSum");
        // One sum is in the group header and the other in the payment block; both must follow the
        // written amounts.
        ASSERT_EQ(sums.size(), 2u);
        for (const std::string& sum : sums) {
            EXPECT_EQ(Cents(sum), written) << sum;
            // The literal catches the case where amounts and sums are wrong together and therefore
            // still agree.
            EXPECT_EQ(sum, "1234684.08");
        }
    }
}

TEST_F(SepaFileWriterTest, ASelectionWithoutKnownThirdPartyGivesAnEmptyPayment) {
    // An id that no third party was given, as opposed to 0, which means none was chosen.
    const std::int16_t unknown = 77;
    // This row does have a known third party. It must be left out because of its type, set on the
    // next line: it is a heading in the list and not an operation.
    ListDataItem group = Put("Titre", -5.0, AddTiers("Dupont"));
    group.type = list_row_kind::kGroup;
    const std::string file = Transfer(Rows({Put("Sans tiers", -5.0, 0), Put("Inconnu", -5.0, unknown), group}));
    EXPECT_NE(file.find("<NbOfTxs>0</NbOfTxs>"), std::string::npos) << file;
    EXPECT_NE(file.find("<CtrlSum>0.00</CtrlSum>"), std::string::npos);
    // No transaction element at all, opening or closing. The file itself is still written, with a
    // count and a sum of zero.
    EXPECT_EQ(file.find("CdtTrfTxInf"), std::string::npos);
}

TEST_F(SepaFileWriterTest, EmptyBankFieldsGiveEmptyElementsAndTheGroupRecordStandsIn) {
    // Has all its bank details except the BIC. No record of this name is added to the group, so
    // the gap stays and gives the empty <BIC/> element.
    UserTiers noBic = BankedTiers();
    SetText(noBic.banqueBIC, "");
    // No bank details at all. The group holds a record with the same name, added below, and that
    // record supplies them.
    UserTiers blank;
    const std::int16_t martin = AddTiers("Martin", noBic);
    const std::int16_t bernard = AddTiers("Bernard", blank);
    UserTiers groupRecord = BankedTiers();
    // A BIC and bank code that differ from the usual test values, so that the file shows which
    // record was used: the IBAN expected below has 12006 right after FR76.
    SetText(groupRecord.banqueBIC, "AGRIFRPP");
    SetText(groupRecord.banqueEtablissement, "12006");
    AddTiers(group.GetTiersSet(), "Bernard", groupRecord);
    // Without a company name the message id begins with its hyphen, while the name element falls
    // back on the account holder.
    SetCompany("");
    QLRUserAddress address;
    // The address is read first and written back with one field changed, so its other fields stay.
    // The spaces around the name are there to be trimmed.
    compte->GetAddress(address);
    SetText(address.lastName, "  Durand ");
    compte->SetAddress(address);
    const std::string file = Transfer(Rows({Put("Un", -1.0, martin), Put("Deux", -2.0, bernard)}));
    EXPECT_NE(file.find("<MsgId>-REM0001</MsgId>"), std::string::npos) << file;
    EXPECT_NE(file.find("<Nm>Durand</Nm>"), std::string::npos) << "the holder's name when no company";
    EXPECT_NE(file.find("<BIC/>"), std::string::npos);
    EXPECT_NE(file.find("<BIC>AGRIFRPP</BIC>"), std::string::npos);
    EXPECT_NE(file.find("<IBAN>FR7612006100210001023456789</IBAN>"), std::string::npos);
}

TEST_F(SepaFileWriterTest, AFileThatCannotBeCreatedThrows) {
    CPPString reference = testing_pstring::P("R");
    const CPArray_T<ListDataItem> rows = TwoOperations(-1.0, -2.0);
    // The folder "absent" does not exist, so the file cannot be created. The writer is called
    // directly because the Transfer helper would go on to read the file. Failure answers "no
    // exception" when nothing was thrown, so any other text means that the error reached the
    // caller.
    EXPECT_NE(testing_account::Failure([&] {
                  qlr_payment::WriteSepaCreditTransferFile(*compte, Spec("absent/virement.xml"), rows,
                                                           reference.GetPtr(), MakeCPDate(5, 3, 2024));
              }),
              "no exception");
}

}  // namespace
