#include "app/exchange/statementimport/QLRStatementImport.h"

#include "app/account/QLRCompteList.h"
#include "app/account/actions/QLRCompteActionTexts.h"
#include "app/account/actions/QLRCompteClipboardActions.h"
#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/formats/QifStatement.h"
#include "app/exchange/bankimport/formats/StatementFields.h"
#include "framework/dialogs/CPImportDialog.h"
#include "framework/foundation/core/CPExceptionReport.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// List 406 items 7 and 6: "Annuler Importer", "Refaire Importer".
constexpr std::int16_t kUndoImport = 7;
constexpr std::int16_t kRedoImport = 6;
constexpr std::int16_t kMainFileFlag = 1;
// QIF investment actions that take shares out.
constexpr std::uint8_t kQifSell = 2;
constexpr std::uint8_t kQifShrsOut = 7;
// An operation's label holds 99 characters.
constexpr int kLabelCapacity = 99;
constexpr std::uint32_t kReadWindow = 64 * 1024;

std::string StatementText(ConstStringPtr text) {
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

void CopyStatementText(StringPtr destination, const std::string& text, std::size_t capacity) {
    const std::size_t length = std::min(text.size(), capacity);
    destination[0] = static_cast<unsigned char>(length);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), destination + 1);
}

std::int16_t RecordNamed(CPResourceSet* set, ConstStringPtr name) {
    return set != nullptr && name[0] != 0 && set->ExistsNamed(name) ? set->GetIDByName(name) : 0;
}

struct QifImportTransaction {
    QifTransactionRecord record;
    std::vector<QifSplitRecord> splits;
};

// What a QIF file gives the list: its transactions, and its account record with the opening
// balance.
struct QifImportStatement {
    std::vector<QifImportTransaction> transactions;
    QifAccountRecord account;
};

// The stream's QIF records, read whole: a file cut inside a record is refused
// (QLRDamagedStatement), a field that does not read throws its reader's error.
QifImportStatement ReadQifImportStatement(CPFormattedStream& stream) {
    RefuseUnclosedQifRecord(stream);
    // A file without a header reads as a bank list.
    std::uint8_t listType = 1, variant = 1, encoding = 1, usDates = 0, investment = 0;
    IsQifFile(stream, &listType, &variant, &encoding, &usDates, &investment);
    QifReader reader;
    InitQifReader(reader, stream, variant, encoding, usDates);
    stream.SetPosition(0, CPStream::kFromStart);

    QifImportStatement statement;
    int type = listType;
    std::int16_t kind = 0;
    while (PeekQifLineKind(reader, kind)) {
        if (kind == kQifHeaderLine) {
            Str255 word;
            const int header = ReadQifHeaderLine(reader, word);
            if (header == kQifTypeHeader)
                type = GetQifListType(word);
            else if (header == kQifAccountHeader)
                ReadQifAccountRecord(reader, statement.account);
            continue;
        }
        if (kind == kQifOptionLine) {
            Str255 scratch;
            SkipQifLine(reader, scratch);
            continue;
        }
        QifImportTransaction transaction;
        bool splitsFollow = false;
        bool opening = false;
        const bool read = ReadQifTransaction(reader, type, transaction.record, splitsFollow, opening);
        for (bool more = read && splitsFollow; more;) {
            QifSplitRecord split;
            if (!ReadQifSplit(reader, split, more))
                break;
            transaction.splits.push_back(split);
        }
        if (!read)
            continue;
        if (opening) {
            statement.account.openingFound = 1;
            statement.account.openingBalance = transaction.record.amount;
            continue;
        }
        statement.transactions.push_back(std::move(transaction));
    }
    return statement;
}

// A text that the file ends inside: a quoted field it ends inside (ReadStatementField refuses
// it), or a last line it ends inside, no line end after it, before the line holds as many fields
// as the first (the import dialog takes a text whose lines all hold as many). Refused
// (RefuseDamagedStatement); a last line whole but for its line end is not. The text is left at
// its start.
void RefuseCutText(CPFormattedStream& text) {
    text.SetPosition(0, CPStream::kFromStart);
    std::int32_t firstLineFields = 0;
    std::int32_t fields = 0;
    StatementField field;
    while (ReadStatementField(text, field)) {
        ++fields;
        if (!field.endOfRecord)
            continue;
        if (firstLineFields == 0)
            firstLineFields = fields;
        else if (field.lineUnended && fields < firstLineFields)
            RefuseDamagedStatement();
        fields = 0;
    }
    text.SetPosition(0, CPStream::kFromStart);
}

// The file as the list's import reads it: QIF, by its first line or by its name, through `qif`;
// any other as tab-separated text through `text`.
template <typename Qif, typename Text>
void ReadStatementFile(const CPFileSpec& file, Qif&& qif, Text&& text) {
    // Read a window at a time: the readers take the file a field, often a byte, at a time.
    CPFileReadStream input(file, kReadWindow);
    input.Open(CPFileStream::kRead);
    static const unsigned char kQifExtension[] = "\x03qif";
    {
        CPTabCrStream lines(input, true);
        if (IsQifFile(lines, nullptr, nullptr, nullptr, nullptr, nullptr) || HasFileExtension(file, kQifExtension)) {
            qif(lines);
            return;
        }
    }
    input.SetPosition(0, CPStream::kFromStart);
    CPQuotedTabCrStream separated(input);
    text(separated);
}

}  // namespace

void InitAccountCopyOptions(AccountCopyOptions& options) {
    for (std::uint8_t& flag : options.copy)
        flag = 1;
    options.balanceAsReport = 0;
}

QLRStatementImportAction::QLRStatementImportAction(QLRCompte& compte, const CPFileSpec& file, std::int16_t flag)
    : QLRCompteAction(qlr_action_texts::kListTexts, kUndoImport, qlr_action_texts::kListTexts, kRedoImport, compte),
      mFile(file), mFlag(flag) {}

bool QLRStatementImportAction::Do() {
    try {
        ReadStatementFile(
            mFile, [this](CPFormattedStream& lines) { ImportQif(lines); },
            [this](CPFormattedStream& text) { ImportText(text); });
    } catch (const QLRDamagedStatement&) {
        // Refused before anything went in.
        ShowWarningAlert(DamagedStatementMessage(mFile).GetPtr());
    }
    return !ChangedNothing();
}

void QLRStatementImportAction::ImportQif(CPFormattedStream& stream) {
    const QifImportStatement statement = ReadQifImportStatement(stream);
    QLRCompte& compte = GetCompte();
    QLRCompte::ChangesGuard batch(compte);
    for (const QifImportTransaction& transaction : statement.transactions)
        AddTransaction(transaction.record, transaction.splits);
    if (mFlag == kMainFileFlag && statement.account.openingFound != 0) {
        compte.GetReport(mFormerReport);
        mNewReport = mFormerReport;
        mNewReport.pointe = statement.account.openingBalance;
        compte.SetReport(mNewReport);
        mReportChanged = true;
    }
}

std::int16_t QLRStatementImportAction::CategoryNamed(ConstStringPtr name) {
    // "[Account]" names a transfer, which the list does not make from a file.
    if (name[0] != 0 && name[1] == '[')
        return 0;
    return RecordNamed(GetCompte().GetCategoriesSet(), name);
}

void QLRStatementImportAction::AddTransaction(const QifTransactionRecord& record,
                                              const std::vector<QifSplitRecord>& splits) {
    QLRCompte& compte = GetCompte();
    Operation operation;
    operation.InitFromDefaults(compte, false);
    if (record.date != 0)
        operation.date = record.date;
    operation.mois = static_cast<std::uint16_t>(GetCPDateMonth(operation.date));
    operation.montant = record.amount;
    std::string label = StatementText(record.payee);
    if (!label.empty() && record.memo[0] != 0)
        label += ' ';
    label += StatementText(record.memo);
    CopyStatementText(operation.libelle, label, static_cast<std::size_t>(kLabelCapacity));
    CopyPString(operation.noCheque, record.number, 7);
    operation.categorie = static_cast<std::uint16_t>(CategoryNamed(record.category));
    if (record.isInvestment != 0 && compte.HasTitres()) {
        const std::int16_t titre = RecordNamed(compte.GetTitresSet(), record.security);
        if (titre != 0) {
            operation.isATitre = 1;
            operation.titre = static_cast<std::uint16_t>(titre);
            const bool out = record.action == kQifSell || record.action == kQifShrsOut;
            operation.quantity = out ? -std::fabs(record.quantity) : record.quantity;
        }
    }
    std::uint32_t position = 0;
    if (!AddOperationOrTell(*this, operation, position))
        return;
    for (const QifSplitRecord& line : splits) {
        Operation parent;
        compte.GetOperation(position, parent);
        SousOperation split;
        split.InitFromOperation(parent);
        CopyPString(split.libelle, line.memo, kLabelCapacity);
        split.montant = line.amount;
        split.categorie = static_cast<std::uint16_t>(CategoryNamed(line.category));
        std::uint32_t splitPosition = 0;
        AddSousOperation(position, split, splitPosition);
    }
}

void QLRStatementImportAction::ImportText(CPFormattedStream& text) {
    RefuseCutText(text);
    CPImportDialog dialog;
    std::vector<std::int16_t> fields;
    bool namesLine = false;
    if (!ChooseOperationColumns(GetCompte(), dialog, text, fields, namesLine))
        return;
    AddOperationLines(*this, text, &fields, namesLine);
}

bool QLRStatementImportAction::Undo() {
    const bool undone = QLRCompteAction::Undo();
    if (mReportChanged)
        GetCompte().SetReport(mFormerReport);
    return undone || mReportChanged;
}

bool QLRStatementImportAction::Redo() {
    const bool redone = QLRCompteAction::Redo();
    if (mReportChanged)
        GetCompte().SetReport(mNewReport);
    return redone || mReportChanged;
}

void QLRStatementImport::ImportStatementFile(QLRCompteModuleLink& list, const CPFileSpec& file, std::int16_t flag) {
    auto* operations = dynamic_cast<QLRCompteList*>(&list);
    if (operations == nullptr)
        return;
    operations->PostAction(new QLRStatementImportAction(operations->GetCompte(), file, flag));
}

bool QLRStatementImport::RefusesStatementFile(const CPFileSpec& file) {
    try {
        ReadStatementFile(
            file, [](CPFormattedStream& lines) { ReadQifImportStatement(lines); },
            [](CPFormattedStream& text) { RefuseCutText(text); });
        return false;
    } catch (const QLRDamagedStatement&) {
        ShowWarningAlert(DamagedStatementMessage(file).GetPtr());
    } catch (...) {
        // In the words the import's own action would have used.
        ReportCurrentActionException();
    }
    return true;
}

void InstallStatementImport() {
    static QLRStatementImport services;
    SetStatementImportServices(&services);
}
