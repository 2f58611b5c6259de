/*
 * Writes SEPA credit transfers and direct debits as ISO 20022 XML, or hands the operations to the
 * national CFONB writer when the issuer number is not 13 characters long. Operations are collected
 * first, then the values common to the whole file are gathered in one header, and only then is the
 * file created and the tree written. Elements reach the stream as they are made, so the order of
 * the calls is the order in the file, and the schema fixes that order. Count and control sum must
 * be known before the first transaction, as they precede it.
 */
#include "app/exchange/payment/SepaFileWriter.h"

#include "app/exchange/accounting/ComptaFileText.h"
#include "app/exchange/payment/CfonbFileWriter.h"
#include "app/exchange/payment/PaymentFileData.h"
#include "documents/account/QLRCompte.h"
#include "framework/storage/interchange/CPXMLWriter.h"
#include "model/records/AccountRecords.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace qlr_payment {

namespace {

// The writer classes take Pascal strings, so a text passes through a Str255 and can hold at most
// 255 bytes.
CPPString SepaText(const std::string& bytes) {
    Str255 text;
    qlr_compta::ToPString(bytes, text);
    return CPPString::FromPString(text);
}

// Elements go out as they are made: each is written at once under its parent, which owns it.
CPXMLWriterNode& SepaNode(CPXMLWriterNode& parent, const char* name) {
    auto* node = new CPXMLWriterNode(&parent, SepaText(name).GetPtr(), true, true);
    // Begin has to run before any child is made, since children write themselves at once.
    node->Begin();
    return *node;
}

// Returns the element so that SepaAmount can hang the currency on it; other callers ignore the
// result.
CPXMLWriterValue& SepaValue(CPXMLWriterNode& parent, const char* name, const std::string& text) {
    auto* value = new CPXMLWriterValue(&parent, SepaText(name).GetPtr(), SepaText(text).GetPtr(), true, true);
    value->Write();
    return *value;
}

// Only attaches the attribute and makes no Write call, so it has to be used before Begin of the
// tag, as both document writers do. The parent owns the new object.
void SepaAttribute(CPXMLWriterTag& parent, const char* name, const char* value) {
    new CPXMLWriterAttribute(&parent, SepaText(name).GetPtr(), SepaText(value).GetPtr(), true, true);
}

// "Id" holding the one value named.
void SepaIdOf(CPXMLWriterNode& parent, const char* outer, const char* name, const std::string& text) {
    CPXMLWriterNode& node = SepaNode(parent, outer);
    SepaValue(node, name, text);
}

// Gives three levels: the named account element, "Id" inside it, and "IBAN" with the text.
void SepaAccount(CPXMLWriterNode& parent, const char* name, const std::string& iban) {
    CPXMLWriterNode& account = SepaNode(parent, name);
    SepaIdOf(account, "Id", "IBAN", iban);
}

void SepaAgent(CPXMLWriterNode& parent, const char* name, const std::string& bic) {
    CPXMLWriterNode& agent = SepaNode(parent, name);
    SepaIdOf(agent, "FinInstnId", "BIC", bic);
}

// What every file of the account says the same way.
struct SepaHeader {
    std::string holderName;
    std::string messageID;
    std::string creation;
    std::string date;
    std::string count;
    std::string iban;
    std::string bic;
    std::string currency;
    std::string reference;
};

// Gathers everything that does not depend on a single operation, so both kinds of file state the
// account in the same way. `date` is the requested execution or collection date.
SepaHeader ReadSepaHeader(QLRCompte& compte, const CollectedOperations& collected, ConstStringPtr reference,
                          CPDate date) {
    QLRUserAddress address;
    compte.GetAddress(address);
    QLRCompteBanqueInfos banque;
    compte.GetBanqueInfos(banque);
    SepaHeader header;
    const std::string company = qlr_compta::Trimmed(qlr_compta::Bytes(address.company));
    // A company name that is blank after trimming is replaced by the last name.
    header.holderName = company.empty() ? qlr_compta::Trimmed(qlr_compta::Bytes(address.lastName)) : company;
    header.reference = qlr_compta::Bytes(reference);
    // The message id takes at most the first 20 characters of the company name, a hyphen and the
    // caller's reference, so a different reference gives a different id.
    header.messageID = qlr_compta::Cut(company, 20) + "-" + header.reference;
    header.date = IsoDate(date);
    // The creation time is built from the requested date with a fixed noon, not read from the
    // clock, so the same input gives the same file.
    header.creation = header.date + "T12:00:00";
    header.count = std::to_string(collected.operations.size());
    Str255 iban;
    compte.GetIBANText(iban);
    header.iban = CompactIban(iban);
    header.bic = qlr_compta::Bytes(banque.bic);
    const OSType devise = compte.GetDevise();
    // The currency is packed into four bytes, first letter in the highest one. Shifting takes them
    // out in reading order on any processor: 'EUR ' gives E, U, R and a blank, which the trimming
    // below removes.
    const char code[] = {static_cast<char>(devise >> 24), static_cast<char>(devise >> 16),
                         static_cast<char>(devise >> 8), static_cast<char>(devise)};
    header.currency = qlr_compta::Trimmed(std::string(code, 4));
    return header;
}

// Count and sum are the same here as in the payment block, because the file holds a single block
// with all the transactions.
void SepaGroupHeader(CPXMLWriterNode& root, const SepaHeader& header, const std::string& sum) {
    CPXMLWriterNode& group = SepaNode(root, "GrpHdr");
    SepaValue(group, "MsgId", header.messageID);
    SepaValue(group, "CreDtTm", header.creation);
    SepaValue(group, "NbOfTxs", header.count);
    SepaValue(group, "CtrlSum", sum);
    SepaIdOf(group, "InitgPty", "Nm", header.holderName);
}

// Made of at most 25 characters of the third party's name and the file's date, so two operations
// for the same third party in one file share this id.
std::string InstructionID(const PaymentTiers& tiers, const SepaHeader& header) {
    return qlr_compta::Cut(qlr_compta::Bytes(tiers.name.GetPtr()), 25) + "-" + header.date;
}

std::string TiersIban(const UserTiers& tiers) {
    Str255 iban;
    tiers.GetIBAN(iban);
    return CompactIban(iban);
}

// "NOTPROVIDED" is the customary SEPA value when the payer gives no end-to-end reference.
void SepaPaymentID(CPXMLWriterNode& parent, const std::string& instruction) {
    CPXMLWriterNode& id = SepaNode(parent, "PmtId");
    SepaValue(id, "InstrId", instruction);
    SepaValue(id, "EndToEndId", "NOTPROVIDED");
}

// An amount text as AmountText writes it ("-1234.56"), in cents.
std::int64_t WrittenCents(const std::string& text) {
    // Reads the digits and skips everything else, so the full stop drops out: "-1234.56" becomes
    // 123456 and then -123456. This is right only for texts with exactly two decimals; "12.5"
    // would count as 125.
    std::int64_t cents = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            cents = cents * 10 + (c - '0');
    }
    return !text.empty() && text.front() == '-' ? -cents : cents;
}

// The control sum: the sum of the amounts as the file writes them, each to the cent, since the
// bank checks it against the "InstdAmt" texts; a sum of the raw amounts can differ by a cent.
std::string ControlSum(const CollectedOperations& collected, bool magnitudes) {
    // Two amounts of 10.004 are each written as 10.00 and add up to 2000 cents, "20.00"; adding
    // the raw values first would give 20.008 and so "20.01". `magnitudes` must match how the
    // caller writes its amounts, without sign for transfers and as they stand for debits.
    std::int64_t cents = 0;
    for (const Operation& operation : collected.operations)
        cents += WrittenCents(AmountText(magnitudes ? std::fabs(operation.montant) : operation.montant));
    // The sign is set apart because integer division would lose it on small sums: -5 cents divided
    // by 100 is 0, while this way the text becomes "-0.05". Whole cents also keep the sum free of
    // floating-point drift.
    const std::int64_t whole = cents < 0 ? -cents : cents;
    std::string text = cents < 0 ? "-" : "";
    text += std::to_string(whole / 100) + "." + static_cast<char>('0' + whole % 100 / 10) +
            static_cast<char>('0' + whole % 10);
    return text;
}

void SepaAmount(CPXMLWriterNode& parent, double amount, const std::string& currency) {
    CPXMLWriterValue& value = SepaValue(parent, "InstdAmt", AmountText(amount));
    // The value has already been written by SepaValue, so this attribute is written by a call of
    // its own.
    auto* ccy = new CPXMLWriterAttribute(&value, SepaText("Ccy").GetPtr(), SepaText(currency).GetPtr(), true, true);
    ccy->Write();
}

// The remittance text is cut to 140 characters, the most the standard allows in one "Ustrd".
void SepaRemittance(CPXMLWriterNode& parent, const Operation& operation) {
    SepaIdOf(parent, "RmtInf", "Ustrd", qlr_compta::Cut(qlr_compta::Bytes(operation.libelle), 140));
}

// Writes the group header, then one payment block with the debtor's side, then one transaction per
// operation. Moving a call moves the element in the file and can make it invalid against the
// schema.
void WriteTransferTree(CPStream& stream, QLRCompte& compte, const CollectedOperations& collected,
                       const SepaHeader& header) {
    CPXMLWriterDocument document(stream, SepaText("Document").GetPtr());
    SepaAttribute(document, "xmlns", "urn:iso:std:iso:20022:tech:xsd:pain.001.001.03");
    document.Begin();
    CPXMLWriterNode& root = SepaNode(document, "CstmrCdtTrfInitn");
    // Transfers are expenses with negative amounts, but the file states them as positive, so the
    // sum is taken over magnitudes as well.
    const std::string sum = ControlSum(collected, true);
    SepaGroupHeader(root, header, sum);
    CPXMLWriterNode& payment = SepaNode(root, "PmtInf");
    SepaValue(payment, "PmtInfId", header.reference);
    SepaValue(payment, "PmtMtd", "TRF");
    SepaValue(payment, "BtchBookg", "true");
    SepaValue(payment, "NbOfTxs", header.count);
    SepaValue(payment, "CtrlSum", sum);
    SepaIdOf(SepaNode(payment, "PmtTpInf"), "SvcLvl", "Cd", "SEPA");
    SepaValue(payment, "ReqdExctnDt", header.date);
    SepaIdOf(payment, "Dbtr", "Nm", header.holderName);
    SepaAccount(payment, "DbtrAcct", header.iban);
    SepaAgent(payment, "DbtrAgt", header.bic);
    SepaValue(payment, "ChrgBr", "SLEV");
    for (const Operation& operation : collected.operations) {
        // Read again for each operation, with the group's record standing in for blank bank
        // details, just as in the check. CollectOperations has already made sure that the id
        // exists.
        const PaymentTiers tiers = ReadPaymentTiers(compte, static_cast<std::int16_t>(operation.tiers));
        // Not kept among the block's children: it goes, with its elements, once written.
        CPXMLWriterNode transfer(&payment, SepaText("CdtTrfTxInf").GetPtr(), false, false);
        // This node lives on the stack for one pass, so memory does not grow with the number of
        // transfers.
        transfer.Begin();
        SepaPaymentID(transfer, InstructionID(tiers, header));
        CPXMLWriterNode& amount = SepaNode(transfer, "Amt");
        // An expense of -250.00 is written as 250.00, matching the magnitudes used in the control
        // sum.
        SepaAmount(amount, std::fabs(operation.montant), header.currency);
        SepaAgent(transfer, "CdtrAgt", qlr_compta::Bytes(tiers.record.banqueBIC));
        SepaIdOf(transfer, "Cdtr", "Nm", qlr_compta::Bytes(tiers.name.GetPtr()));
        SepaAccount(transfer, "CdtrAcct", TiersIban(tiers.record));
        SepaRemittance(transfer, operation);
    }
    document.End();
}

// Any number other than 1, 2 or 3, zero included, is written as a one-off collection.
const char* SequenceText(std::uint8_t sequence) {
    switch (sequence) {
    case 1:
        return "FRST";
    case 2:
        return "RCUR";
    case 3:
        return "FNAL";
    default:
        return "OOFF";
    }
}

// Follows the same plan as the transfer tree with the sides exchanged: the account is the creditor
// and each third party a debtor. It adds the sequence type, the creditor's identifier and, for
// each debit, the mandate.
void WriteDirectDebitTree(CPStream& stream, QLRCompte& compte, const CollectedOperations& collected,
                          const SepaHeader& header, std::uint8_t sequence, const std::string& creditorID) {
    CPXMLWriterDocument document(stream, SepaText("Document").GetPtr());
    SepaAttribute(document, "xmlns", "urn:iso:std:iso:20022:tech:xsd:pain.008.001.02");
    SepaAttribute(document, "xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    SepaAttribute(document, "xsi:schemaLocation",
                  "urn:iso:std:iso:20022:tech:xsd:pain.008.001.02 pain.008.001.02.xsd");
    document.Begin();
    CPXMLWriterNode& root = SepaNode(document, "CstmrDrctDbtInitn");
    // Receipts are already positive and are written as they stand below, so the sum keeps their
    // sign too.
    const std::string sum = ControlSum(collected, false);
    SepaGroupHeader(root, header, sum);
    CPXMLWriterNode& payment = SepaNode(root, "PmtInf");
    SepaValue(payment, "PmtInfId", header.reference);
    SepaValue(payment, "PmtMtd", "DD");
    SepaValue(payment, "BtchBookg", "false");
    SepaValue(payment, "NbOfTxs", header.count);
    SepaValue(payment, "CtrlSum", sum);
    CPXMLWriterNode& type = SepaNode(payment, "PmtTpInf");
    SepaIdOf(type, "SvcLvl", "Cd", "SEPA");
    SepaIdOf(type, "LclInstrm", "Cd", "CORE");
    SepaValue(type, "SeqTp", SequenceText(sequence));
    SepaValue(payment, "ReqdColltnDt", header.date);
    SepaIdOf(payment, "Cdtr", "Nm", header.holderName);
    SepaAccount(payment, "CdtrAcct", header.iban);
    SepaAgent(payment, "CdtrAgt", header.bic);
    SepaValue(payment, "ChrgBr", "SLEV");
    // The creditor's identifier belongs to the whole block and must come before the transactions.
    // It sits under "PrvtId" and "Othr", and the scheme name "SEPA" beside it says what sort of
    // identifier it is.
    CPXMLWriterNode& scheme = SepaNode(SepaNode(payment, "CdtrSchmeId"), "Id");
    CPXMLWriterNode& other = SepaNode(SepaNode(scheme, "PrvtId"), "Othr");
    SepaValue(other, "Id", creditorID);
    SepaIdOf(other, "SchmeNm", "Prtry", "SEPA");
    for (const Operation& operation : collected.operations) {
        const PaymentTiers tiers = ReadPaymentTiers(compte, static_cast<std::int16_t>(operation.tiers));
        CPXMLWriterNode debit(&payment, SepaText("DrctDbtTxInf").GetPtr(), false, false);
        debit.Begin();
        SepaPaymentID(debit, InstructionID(tiers, header));
        // In a direct debit the amount stands right under the transaction, without the "Amt"
        // element that encloses it in a transfer.
        SepaAmount(debit, operation.montant, header.currency);
        CPXMLWriterNode& mandate = SepaNode(SepaNode(debit, "DrctDbtTx"), "MndtRltdInf");
        // CheckTeletransmission refuses debits whose mandate number or signature date is missing;
        // neither is tested again here.
        SepaValue(mandate, "MndtId", qlr_compta::Bytes(tiers.record.numeroMandat));
        SepaValue(mandate, "DtOfSgntr", IsoDate(tiers.record.dateMandat));
        SepaAgent(debit, "DbtrAgt", qlr_compta::Bytes(tiers.record.banqueBIC));
        SepaIdOf(debit, "Dbtr", "Nm", qlr_compta::Bytes(tiers.name.GetPtr()));
        SepaAccount(debit, "DbtrAcct", TiersIban(tiers.record));
        SepaRemittance(debit, operation);
    }
    document.End();
}

// A file type has four characters, so the trailing blank is part of it.
constexpr OSType kSepaFileType = FourCC("XML ");

}  // namespace

// The operations are collected before the format is chosen because both formats take them. Only an
// issuer number of 13 characters gives SEPA; any other length goes to the CFONB writer with code
// "02".
void WriteSepaCreditTransferFile(QLRCompte& compte, const CPFileSpec& file, const CPArray_T<ListDataItem>& rows,
                                 StringPtr reference, CPDate date) {
    QLRCompteBanqueInfos banque;
    compte.GetBanqueInfos(banque);
    const CollectedOperations collected = CollectOperations(compte, rows);
    if (banque.noEmetteur[0] != kSepaIssuerLength) {
        WriteCfonbTransferFile(compte, file, collected, "02", reference, date);
        return;
    }
    // Done before WritePaymentFile, which replaces an existing file: if reading the account fails
    // here, the old file is still intact.
    const SepaHeader header = ReadSepaHeader(compte, collected, reference, date);
    WritePaymentFile(file, kSepaFileType,
                     [&](CPFileStream& stream) { WriteTransferTree(stream, compte, collected, header); });
}

// Chooses the format as the transfer does, with code "08" for CFONB. `sequence` has no counterpart
// there and is used only in the SEPA file.
void WriteSepaDirectDebitFile(QLRCompte& compte, const CPFileSpec& file, const CPArray_T<ListDataItem>& rows,
                              StringPtr reference, CPDate date, std::uint8_t sequence) {
    QLRCompteBanqueInfos banque;
    compte.GetBanqueInfos(banque);
    const CollectedOperations collected = CollectOperations(compte, rows);
    if (banque.noEmetteur[0] != kSepaIssuerLength) {
        WriteCfonbTransferFile(compte, file, collected, "08", reference, date);
        return;
    }
    const SepaHeader header = ReadSepaHeader(compte, collected, reference, date);
    // The 13-character issuer number itself serves as the creditor's identifier.
    const std::string creditorID = qlr_compta::Bytes(banque.noEmetteur);
    // The lambda captures by reference, which is sound because WritePaymentFile calls it before
    // returning, while the locals still exist.
    WritePaymentFile(file, kSepaFileType, [&](CPFileStream& stream) {
        WriteDirectDebitTree(stream, compte, collected, header, sequence, creditorID);
    });
}

}  // namespace qlr_payment
