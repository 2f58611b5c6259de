/*
 * Writes bank payment files as fixed-width text: a header record "03", one "06" record per
 * operation and a total record "08". Small helpers turn each value into a field of set width, and
 * the two writers join these fields in column order within a callback given to WritePaymentFile. A
 * field's place depends on the widths before it, so a change of one width must be made up in the
 * same record to keep it at 160 characters. Both writers sum absolute amounts while writing the
 * operations, so the total record has to come last.
 */
#include "app/exchange/payment/CfonbFileWriter.h"

#include "app/exchange/accounting/ComptaFileText.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/AccountRecords.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cmath>
#include <cstdio>

namespace qlr_payment {

namespace {

using qlr_compta::Bytes;

constexpr OSType kCfonbFileType = FourCC("TEXT");

// The interbank character set has no accents: Mac Roman letters folded to their bare capitals.
std::string FoldedCapital(unsigned char c) {
    // Indexed by the byte minus 0x80, with one entry for each of the 128 high bytes. A null entry
    // means no folding: the byte falls through the tests below and is returned unchanged. The
    // result is a string because some letters become two capitals, such as "AE" or "SS".
    static const char* const kFolds[128] = {
        "A", "A", "C", "E", "N", "O", "U", "A", "A", "A", "A", "A", "A", "C", "E", "E",   // 0x80
        "E", "E", "I", "I", "I", "I", "N", "O", "O", "O", "O", "O", "U", "U", "U", "U",   // 0x90
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "SS",                // 0xA0
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "AE", "O",                    // 0xA8
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,             // 0xB0
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "AE", "O",                    // 0xB8
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,             // 0xC0
        nullptr, nullptr, nullptr, "A", "A", "O", "OE", "OE",                               // 0xC8
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,             // 0xD0
        "Y", "Y", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,                     // 0xD8
        nullptr, nullptr, nullptr, nullptr, nullptr, "A", "E", "A",                         // 0xE0
        "E", "E", "I", "I", "I", "I", "O", "O",                                             // 0xE8
        nullptr, "O", "U", "U", "U", nullptr, nullptr, nullptr,                             // 0xF0
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,             // 0xF8
    };
    if (c >= 0x80 && kFolds[c - 0x80] != nullptr)
        return kFolds[c - 0x80];
    if (c >= 'a' && c <= 'z')
        return std::string(1, static_cast<char>(c - 'a' + 'A'));
    return std::string(1, static_cast<char>(c));
}

std::string LeftField(const std::string& text, std::size_t n) {
    return qlr_compta::PadRight(text, n);
}

// Codes are cut to n and take blanks, never zeros, on the left.
std::string RightCode(const std::string& text, std::size_t n, char fill = ' ') {
    // Text that is too long is cut first, then short text is pushed to the right: "12345" in 7
    // columns becomes two blanks and "12345".
    return qlr_compta::AlignRight(qlr_compta::Cut(text, n), n, fill);
}

std::string Blanks(std::size_t n) {
    return std::string(n, ' ');
}

// The first non-empty of the billing company, the billing name, the name and the record name.
const unsigned char* CfonbTiersName(const PaymentTiers& tiers) {
    // The pointer leads into `tiers`, so the caller must keep that object alive while using it;
    // both writers hold it in a local variable. When the record name is empty too, the result is
    // an empty string and the field comes out blank.
    for (const unsigned char* text : {tiers.record.facturation.societe, tiers.record.facturation.nom,
                                      tiers.record.nom})
        if (text[0] != 0)
            return text;
    return tiers.name.GetPtr();
}

// Adds the line ending itself, so callers pass the 160 characters alone. The length is not checked
// here.
void WriteRecord(CPStream& stream, const std::string& record) {
    qlr_compta::WriteBytes(stream, record + "\r\n");
}

// Eight digits is a minimum width: 12 gives "00000012", but a number above 99999999 would take
// nine and shift the columns after it.
std::string RecordNumber(std::uint32_t number) {
    char text[16];
    std::snprintf(text, sizeof text, "%08u", number);
    return text;
}

// DDMMY.
std::string ShortYearDate(CPDate date) {
    // Only the last digit of the year is kept: 7 March 2024 gives "07034", five characters.
    return qlr_compta::DatePattern(date, "DM") + std::to_string(GetCPDateYear(date) % 10);
}

}  // namespace

std::string CleanedField(ConstStringPtr text, std::size_t n) {
    // The cut comes before the removal, so removed signs still use up room: "A.B.CD" in 4 columns
    // is cut to "A.B." and gives "AB" and two blanks.
    const std::string cut = qlr_compta::Cut(Bytes(text), n);
    std::string cleaned;
    for (unsigned char c : cut) {
        // The temporary string returned by FoldedCapital lives until the inner loop ends, so it
        // can be iterated directly.
        for (char folded : FoldedCapital(c)) {
            static const std::string kRemoved = "*()./,+-:";
            if (kRemoved.find(folded) == std::string::npos)
                cleaned += folded;
        }
    }
    return qlr_compta::PadRight(cleaned, n);
}

std::string CentsField(double amount, std::size_t n) {
    std::string digits = AmountText(std::fabs(amount));
    // Drops the third character from the end, the decimal separator of a text with two decimals:
    // "1234.56" becomes "123456", and in 12 columns "000000123456". This relies on AmountText
    // always giving two decimals.
    if (digits.size() >= 3)
        digits.erase(digits.size() - 3, 1);
    if (digits.size() > n)
        return digits.substr(digits.size() - n);
    return qlr_compta::AlignRight(digits, n, '0');
}

// `operationCode` must have exactly two characters, since it is put into every record without
// padding. An empty collection still produces the header and a total of zero.
void WriteCfonbTransferFile(QLRCompte& compte, const CPFileSpec& file, const CollectedOperations& collected,
                            const char* operationCode, StringPtr reference, CPDate date) {
    // The number is built in a separate string before the caller's buffer is overwritten, so
    // reading and writing `reference` do not clash. The buffer needs room for 7 characters and the
    // length byte: "AB12" comes back with three blanks before it.
    const std::string remittance = RightCode(Bytes(reference), 7);
    qlr_compta::ToPString(remittance, reference);
    WritePaymentFile(file, kCfonbFileType, [&](CPFileStream& stream) {
        QLRUserAddress address;
        compte.GetAddress(address);
        QLRCompteBanqueInfos banque;
        compte.GetBanqueInfos(banque);
        // A std::string, because "03" + operationCode would add two character pointers, which does
        // not compile.
        const std::string code = operationCode;
        const std::string issuer = RightCode(Bytes(banque.noEmetteur), 6);
        WriteRecord(stream, "03" + code + Blanks(8) + issuer + Blanks(7) + ShortYearDate(date) +
                                CleanedField(address.company, 24) + remittance + Blanks(19) + "E" + Blanks(5) +
                                RightCode(Bytes(banque.guichet), 5) + RightCode(Bytes(banque.numeroCompte), 11) +
                                Blanks(16) + Blanks(31) + RightCode(Bytes(banque.etablissement), 5) + Blanks(6));
        double total = 0.0;
        for (const Operation& operation : collected.operations) {
            const PaymentTiers tiers = ReadPaymentTiers(compte, static_cast<std::int16_t>(operation.tiers));
            const UserTiers& record = tiers.record;
            // The payee's bank code stands near the end of the record, after the label, while the
            // branch and account come before the amount; the header follows the same layout.
            WriteRecord(stream, "06" + code + Blanks(8) + issuer + LeftField(Bytes(operation.noPiece), 12) +
                                    CleanedField(CfonbTiersName(tiers), 24) + LeftField(Bytes(record.banqueName), 24) +
                                    Blanks(8) + RightCode(Bytes(record.banqueGuichet), 5) +
                                    RightCode(Bytes(record.banqueNoCompte), 11) + CentsField(operation.montant, 16) +
                                    CleanedField(operation.libelle, 31) +
                                    RightCode(Bytes(record.banqueEtablissement), 5) + Blanks(6));
            // Takes the absolute value as CentsField does, so the total matches the amounts
            // written: 100 and -50 appear as 100 and 50 and add up to 150.
            total += std::fabs(operation.montant);
        }
        // The 84 blanks bring the amount to column 103, where the operation records have theirs.
        WriteRecord(stream, "08" + code + Blanks(8) + issuer + Blanks(84) + CentsField(total, 16) + Blanks(42));
    });
}

void WriteCfonbBillsFile(QLRCompte& compte, const CPFileSpec& file, const CPArray_T<ListDataItem>& rows,
                         ConstStringPtr reference, CPDate presentation, CPDate due) {
    WritePaymentFile(file, kCfonbFileType, [&](CPFileStream& stream) {
        QLRUserAddress address;
        compte.GetAddress(address);
        QLRCompteBanqueInfos banque;
        compte.GetBanqueInfos(banque);
        QLRUserAddress identity;
        // An account without a group leaves `identity` as it was constructed, and the header is
        // written all the same.
        if (QLRUserPreferences* group = compte.GetGroupe())
            group->GetUserAddress(identity);
        // Counts records, not bills, and runs on through the whole file: with three bills the
        // header is 1, the bills are 2 to 4 and the total is 5.
        std::uint32_t number = 1;
        WriteRecord(stream, "0360" + RecordNumber(number) + Blanks(12) + qlr_compta::DatePattern(presentation, "DMy") +
                                CleanedField(address.company, 24) + CleanedField(banque.banque, 24) + "30E" +
                                RightCode(Bytes(banque.etablissement), 5) + RightCode(Bytes(banque.guichet), 5) +
                                RightCode(Bytes(banque.numeroCompte), 11) + Blanks(32) +
                                LeftField(Bytes(identity.siren) + Bytes(identity.etablissement), 15) +
                                LeftField(Bytes(reference), 11));
        // Read once before the loop, so all bills carry the same date even if midnight passes
        // during the writing.
        const std::string today = qlr_compta::DatePattern(GetCurrentCPDate(), "DMy");
        const std::string dueText = qlr_compta::DatePattern(due, "DMy");
        double total = 0.0;
        const CollectedOperations collected = CollectOperations(compte, rows);
        for (const Operation& operation : collected.operations) {
            const PaymentTiers tiers = ReadPaymentTiers(compte, static_cast<std::int16_t>(operation.tiers));
            const UserTiers& record = tiers.record;
            // The third party's code, or its record name when the code is empty; it fills the last
            // 10 columns of the bill.
            const std::string reference10 =
                record.code[0] != 0 ? Bytes(record.code) : Bytes(tiers.name.GetPtr());
            // The account number is the one code filled with zeros: "411" becomes "0000000411".
            // Amounts take 12 digits here against 16 in transfers, and the bank code comes
            // directly before the branch, so the two record layouts cannot be exchanged.
            WriteRecord(stream, "0660" + RecordNumber(++number) + Blanks(8) + RightCode(Bytes(record.noCompte), 10, '0') +
                                    CleanedField(CfonbTiersName(tiers), 24) + LeftField(Bytes(record.banqueName), 24) +
                                    "0" + Blanks(2) + RightCode(Bytes(record.banqueEtablissement), 5) +
                                    RightCode(Bytes(record.banqueGuichet), 5) +
                                    RightCode(Bytes(record.banqueNoCompte), 11) + CentsField(operation.montant, 12) +
                                    Blanks(4) + dueText + today + Blanks(11) + LeftField(Bytes(record.siren), 9) +
                                    LeftField(reference10, 10));
            total += std::fabs(operation.montant);
        }
        // The 90 blanks put the total at column 103, under the amounts of the bills, and the 46
        // after it complete the 160 characters.
        WriteRecord(stream, "0860" + RecordNumber(++number) + Blanks(90) + CentsField(total, 12) + Blanks(46));
    });
}

}  // namespace qlr_payment
