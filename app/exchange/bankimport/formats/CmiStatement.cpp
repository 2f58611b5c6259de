/*
 * Recognises a CMI file by its first line and imports its accounts. After the header come blocks,
 * each with an account record and then its operations; a record ends with a "|" line if another
 * follows in the block, or with "]" if it is the last. ImportCmiFile reads an account with
 * ReadCmiAccount, then its operations with ReadCmiOperation, and adds their amounts in the
 * account's currency to the frame. The flag `last` has to be carried from call to call, for it
 * alone says whether the stream now stands before an operation or a new block.
 */
#include "app/exchange/bankimport/formats/CmiStatement.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/QLRCompteTel.h"
#include "app/exchange/bankimport/formats/StatementFields.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "model/records/BankIdentity.h"

namespace {

// The next non-empty line, converted from Windows text: its code and its text (kept with its
// blanks). False at the end of the stream. Only the end of the last block may end the file
// without a line end: any other line the file ends inside was cut.
bool ReadCmiLine(CmiReader& reader, unsigned char& code, Str255 text) {
    StatementField line;
    while (ReadStatementField(*reader.stream, line)) {
        WindowsToMacPString(line.text);
        if (line.text[0] == 0)
            continue;
        // The first character is the code and the rest is the text: "M-12.50" gives 'M' and
        // "-12.50", of length 7 - 1 = 6. The test for an empty line above keeps this length from
        // going below 0.
        code = line.text[1];
        if (line.lineUnended && code != ']')
            RefuseDamagedStatement();
        text[0] = static_cast<unsigned char>(line.text[0] - 1);
        std::copy(line.text + 2, line.text + 1 + line.text[0], text + 1);
        return true;
    }
    return false;
}

void CopyCmiText(StringPtr destination, ConstStringPtr text, int capacity) { CopyPString(destination, text, capacity); }

// Text that is not a number stops the reading with an exception and does not count as 0.
double ReadCmiAmount(ConstStringPtr text) {
    double value = 0.0;
    if (!PStringToDouble(text, value))
        throw CPException::FromStringList(258, 11);
    return value;
}

// The operation's amount in the account's own currency.
double CmiAmountInAccountCurrency(const CmiOperation& operation, OSType blockCurrency, OSType accountCurrency) {
    double amount = operation.amount;
    OSType currency = blockCurrency;
    // Without a group there is nothing to look currencies up in, so the block's amount is returned
    // as written.
    QLRUserPreferences* group = GetCurrentGroup();
    if (group == nullptr)
        return amount;
    // In a block whose currency is not the account's, the operation's second amount is preferred
    // if the group knows its currency. For a USD block and a EUR account, an operation of 110 that
    // also gives 100 EUR counts as 100, and no conversion is left to do.
    if (operation.currency != 0 && group->GetDeviseIndex(operation.currency) != 0 && blockCurrency != accountCurrency) {
        amount = operation.currencyAmount;
        currency = operation.currency;
    }
    // Conversion takes two steps, through the group's main currency. A currency that is absent, or
    // that the group does not know, leaves the amount unconverted.
    if (currency != 0 && group->GetDeviseIndex(currency) != 0 && currency != accountCurrency)
        amount = group->ConvertFromMainDevise(accountCurrency, group->ConvertToMainDevise(currency, amount));
    return amount;
}

}  // namespace

bool IsCmiFile(CPFormattedStream& stream) {
    try {
        stream.SetPosition(0, CPStream::kFromStart);
        Str255 first;
        bool endOfRecord = false;
        stream.ReadField(first, endOfRecord);
        // Rewound before the comparison, so the stream is back at its start whether or not the
        // line matches.
        stream.SetPosition(0, CPStream::kFromStart);
        for (const char* text : {"FilBanque->CMI", "CyberMUT->CMI", "CyberMUT->CyberGestion"})
            if (EqualPStrings(first, CPPString::FromCString(text).GetPtr(), true) &&
                first[0] == CPPString::FromCString(text).GetPtr()[0])
                return true;
    } catch (...) {
    }
    return false;
}

// On return the stream stands at the first block. Each header line must be present and have its
// line end, else the file is refused, so the result is true whenever there is one.
bool ReadCmiHeader(CmiReader& reader, CmiHeader& header) {
    reader.stream->SetPosition(0, CPStream::kFromStart);
    for (auto& line : header.lines) {
        StatementField field;
        if (!ReadStatementField(*reader.stream, field) || field.lineUnended)
            RefuseDamagedStatement();
        CopyPString(line, field.text, 127);
    }
    return true;
}

// Takes the lines of one account record in whatever order they come and passes over codes it does
// not know. The closing line sets `last`: true after "]", when the block has no operations, false
// after "|", when one follows.
bool ReadCmiAccount(CmiReader& reader, CmiAccount& account, bool& last) {
    unsigned char code = 0;
    Str255 text;
    bool begun = false;
    while (ReadCmiLine(reader, code, text)) {
        begun = true;
        switch (code) {
            case '[':
                // Text and length must both agree, so a longer name that begins the same way is
                // not taken. ImportCmiFile chooses by this kind what becomes of the operations.
                if (EqualPStrings(text, CPPString::FromCString("CCourant").GetPtr(), true) && text[0] == 8)
                    account.kind = kCmiCurrent;
                else if (EqualPStrings(text, CPPString::FromCString("Encours").GetPtr(), true) && text[0] == 7)
                    account.kind = kCmiCardOutstanding;
                else if (EqualPStrings(text, CPPString::FromCString("Depot").GetPtr(), true) && text[0] == 5)
                    account.kind = kCmiDeposit;
                break;
            case 'L':
                CopyCmiText(account.name, text, 127);
                break;
            case 'C':
                CopyCmiText(account.number, text, 127);
                break;
            case 'E':
                CopyCmiText(account.cardNumber, text, 20);
                break;
            case '$':
                account.currency = PStringToOSType(text);
                break;
            case 'I':
                account.balance = ReadCmiAmount(text);
                break;
            case ']':
            case '|':
                last = code == ']';
                return true;
            default:
                break;
        }
    }
    // The file ends between blocks, or inside one.
    if (begun)
        RefuseDamagedStatement();
    return false;
}

bool ReadCmiOperation(CmiReader& reader, CmiOperation& operation, bool& last) {
    // Reset first, so that a line absent from this record does not keep the value of the record
    // before. Codes such as "L" and "$" also occur in account records, where they fill other
    // fields; only the order of the calls tells the two kinds of record apart.
    operation = CmiOperation();
    unsigned char code = 0;
    Str255 text;
    while (ReadCmiLine(reader, code, text)) {
        switch (code) {
            case 'D':
                if (!TextToCPDate(text, operation.date, false))
                    throw CPException::FromStringList(258, 9);
                break;
            case 'L':
                CopyCmiText(operation.label, text, 127);
                break;
            case 'M':
                operation.amount = ReadCmiAmount(text);
                break;
            case 'N':
                operation.currencyAmount = ReadCmiAmount(text);
                break;
            case '$':
                operation.currency = PStringToOSType(text);
                break;
            case ']':
            case '|':
                last = code == ']';
                return true;
            default:
                break;
        }
    }
    // A "|" promised this record.
    RefuseDamagedStatement();
}

// A "|" ends one record and is passed over; "]" ends the block. To be called only while the block
// is still open: after its "]" this would swallow the next one.
bool SkipCmiBlock(CmiReader& reader) {
    unsigned char code = 0;
    Str255 text;
    while (ReadCmiLine(reader, code, text))
        if (code == ']')
            return true;
    RefuseDamagedStatement();
}

void ImportCmiFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input) {
    CmiReader reader{&input};
    QLRCompteBanqueInfos bank;
    module.GetCompte().GetBanqueInfos(bank);
    const OSType accountCurrency = module.GetCompte().GetDevise();
    QLRImportFrame frame(module, store);
    input.SetPosition(0, CPStream::kFromStart);
    CmiHeader header;
    if (ReadCmiHeader(reader, header)) {
        CmiAccount account;
        bool last = false;
        bool blocks = false;
        while (ReadCmiAccount(reader, account, last)) {
            blocks = true;
            // The operations of a block for another account are not skipped at once:
            // ReadCmiAccount reads them as if they were accounts. Unless they hold a "C" line they
            // leave the number as it was, so each of them is passed over here in turn until a
            // block brings another number. An account with no number of its own takes every block.
            if (bank.numeroCompte[0] != 0 && !SameAccountNumber(account.number, bank.numeroCompte))
                continue;
            if (account.kind == kCmiCurrent || account.kind == kCmiDeposit) {
                CmiOperation operation;
                // `last` is tested before reading: an account record closed by "]" has no
                // operations, and ReadCmiOperation would take the lines of the next block.
                while (!last && ReadCmiOperation(reader, operation, last)) {
                    const double amount = CmiAmountInAccountCurrency(operation, account.currency, accountCurrency);
                    // The "I" amount is taken as the balance before the operations: 1000.00
                    // followed by -40.00 and 15.00 ends as 975.00, which is then set with today's
                    // date.
                    account.balance += amount;
                    frame.AddOperationLine(operation.date, operation.label, amount, nullptr);
                }
                module.SetBankBalance(MakeCPDate(GetCurrentDay(), GetCurrentMonth(), GetCurrentYear()),
                                      account.balance);
            } else if (account.kind == kCmiCardOutstanding) {
                // Called before this block's own lines are added, so they are not yet there when
                // it runs.
                MarkCardLinesToSettle(module, account.cardNumber);
                CmiOperation operation;
                while (!last && ReadCmiOperation(reader, operation, last)) {
                    const double amount = CmiAmountInAccountCurrency(operation, account.currency, accountCurrency);
                    frame.AddCardLine(operation.date, operation.label, amount, account.cardNumber);
                }
            } else if (!last) {
                // A block of another kind is read through to its "]", so that the next
                // ReadCmiAccount starts on a new block.
                SkipCmiBlock(reader);
            }
        }
        // The file ends after a "|" that promised another record.
        if (blocks && !last)
            RefuseDamagedStatement();
    }
    // Reached as well when no block suited the account; a refused file does not get here.
    frame.Finish();
}

bool DetectCmiStatement(QLRStatementSource& source) { return IsCmiFile(source.tab); }

void ImportCmiStatement(QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
    ImportCmiFile(module, store, source.tab);
}
