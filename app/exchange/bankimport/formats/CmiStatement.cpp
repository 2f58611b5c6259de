#include "app/exchange/bankimport/formats/CmiStatement.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/QLRCompteTel.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "model/records/BankIdentity.h"

namespace {

bool CmiEndOfStream(CPFormattedStream& stream) { return stream.GetPosition() >= stream.GetSize(); }

// The next non-empty line, converted from Windows text: its code and its text (kept with its
// blanks). False at the end of the stream.
bool ReadCmiLine(CmiReader& reader, unsigned char& code, Str255 text) {
    while (!CmiEndOfStream(*reader.stream)) {
        Str255 line;
        bool endOfRecord = false;
        reader.stream->ReadField(line, endOfRecord);
        WindowsToMacPString(line);
        if (line[0] == 0)
            continue;
        code = line[1];
        text[0] = static_cast<unsigned char>(line[0] - 1);
        std::copy(line + 2, line + 1 + line[0], text + 1);
        return true;
    }
    return false;
}

void CopyCmiText(StringPtr destination, ConstStringPtr text, int capacity) { CopyPString(destination, text, capacity); }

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
    QLRUserPreferences* group = GetCurrentGroup();
    if (group == nullptr)
        return amount;
    if (operation.currency != 0 && group->GetDeviseIndex(operation.currency) != 0 && blockCurrency != accountCurrency) {
        amount = operation.currencyAmount;
        currency = operation.currency;
    }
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
        stream.SetPosition(0, CPStream::kFromStart);
        for (const char* text : {"FilBanque->CMI", "CyberMUT->CMI", "CyberMUT->CyberGestion"})
            if (EqualPStrings(first, CPPString::FromCString(text).GetPtr(), true) &&
                first[0] == CPPString::FromCString(text).GetPtr()[0])
                return true;
    } catch (...) {
    }
    return false;
}

bool ReadCmiHeader(CmiReader& reader, CmiHeader& header) {
    reader.stream->SetPosition(0, CPStream::kFromStart);
    for (auto& line : header.lines) {
        if (CmiEndOfStream(*reader.stream))
            return false;
        Str255 text;
        bool endOfRecord = false;
        reader.stream->ReadField(text, endOfRecord);
        CopyPString(line, text, 127);
    }
    return true;
}

bool ReadCmiAccount(CmiReader& reader, CmiAccount& account, bool& last) {
    unsigned char code = 0;
    Str255 text;
    while (ReadCmiLine(reader, code, text)) {
        switch (code) {
            case '[':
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
    return false;
}

bool ReadCmiOperation(CmiReader& reader, CmiOperation& operation, bool& last) {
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
    return false;
}

bool SkipCmiBlock(CmiReader& reader) {
    unsigned char code = 0;
    Str255 text;
    while (ReadCmiLine(reader, code, text))
        if (code == ']')
            return true;
    return false;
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
        while (ReadCmiAccount(reader, account, last)) {
            if (bank.numeroCompte[0] != 0 && !SameAccountNumber(account.number, bank.numeroCompte))
                continue;
            if (account.kind == kCmiCurrent || account.kind == kCmiDeposit) {
                CmiOperation operation;
                while (!last && ReadCmiOperation(reader, operation, last)) {
                    const double amount = CmiAmountInAccountCurrency(operation, account.currency, accountCurrency);
                    account.balance += amount;
                    frame.AddOperationLine(operation.date, operation.label, amount, nullptr);
                }
                module.SetBankBalance(MakeCPDate(GetCurrentDay(), GetCurrentMonth(), GetCurrentYear()),
                                      account.balance);
            } else if (account.kind == kCmiCardOutstanding) {
                MarkCardLinesToSettle(module, account.cardNumber);
                CmiOperation operation;
                while (!last && ReadCmiOperation(reader, operation, last)) {
                    const double amount = CmiAmountInAccountCurrency(operation, account.currency, accountCurrency);
                    frame.AddCardLine(operation.date, operation.label, amount, account.cardNumber);
                }
            } else if (!last) {
                SkipCmiBlock(reader);
            }
        }
    }
    frame.Finish();
}

bool DetectCmiStatement(QLRStatementSource& source) { return IsCmiFile(source.tab); }

void ImportCmiStatement(QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
    ImportCmiFile(module, store, source.tab);
}
