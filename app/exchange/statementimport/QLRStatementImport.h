#pragma once
// The operation list's import of a statement file into its account: a QIF file read by the
// statement reader, or a tab-separated text file whose columns the user links to the operation's
// fields. Each import is one undoable action of the list ("Annuler Importer").

#include "app/account/QLRCompteAction.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "model/context/QLRStatementImportServices.h"
#include "model/records/AmountRecords.h"

#include <cstdint>
#include <vector>

class CPFormattedStream;
struct QifSplitRecord;
struct QifTransactionRecord;

// What the new-account assistant offers to copy from an existing account: eleven lists and
// settings, and whether that account's balance becomes the new account's initial balance.
struct AccountCopyOptions {
    std::uint8_t copy[11] = {0};
    std::uint8_t balanceAsReport = 0;
    CPFileSpec source;
};

// Every list and setting copied, the balance not; the source stays as it is.
void InitAccountCopyOptions(AccountCopyOptions& options);

class QLRStatementImportAction : public QLRCompteAction {
public:
    // `flag` 1: a main QIF file, whose opening balance becomes the reconciled part of the
    // account's initial balance; 0: a cash file or a text file, whose opening balance is left.
    QLRStatementImportAction(QLRCompte& compte, const CPFileSpec& file, std::int16_t flag);

    // Reads the file whole before changing anything, so that a damaged file throws its message
    // and leaves the account as it was. A file that is neither QIF by its first line nor by its
    // name goes through the import dialog. A file cut short is refused whole, told in words that
    // name it.
    bool Do() override;
    bool Undo() override;
    bool Redo() override;
    bool HasChangesAfterFailure() const override { return !ChangedNothing(); }
    bool ChangedNothing() const override { return CountSteps() == 0 && !mReportChanged; }

    // The QIF records of the stream added to the account; the stream is read whole first. A file
    // cut inside a record is refused (QLRDamagedStatement) before anything goes in.
    void ImportQif(CPFormattedStream& stream);
    // The text's lines through the import dialog; nothing when it is cancelled. A text the file
    // ends inside (a quoted field, or a last line short of the first line's fields) is refused
    // (QLRDamagedStatement) before the dialog.
    void ImportText(CPFormattedStream& text);

private:
    void AddTransaction(const QifTransactionRecord& record, const std::vector<QifSplitRecord>& splits);
    std::int16_t CategoryNamed(ConstStringPtr name);

    CPFileSpec mFile;
    std::int16_t mFlag;
    bool mReportChanged = false;
    MontantSet mFormerReport;
    MontantSet mNewReport;
};

class QLRStatementImport : public QLRStatementImportServices {
public:
    // Posts the import on the account's operation list; a module that is no operation list takes
    // nothing.
    void ImportStatementFile(QLRCompteModuleLink& list, const CPFileSpec& file, std::int16_t flag) override;
    // The file read as its import reads it before anything goes in: a QIF file whole, a text as
    // far as its cuts show.
    bool RefusesStatementFile(const CPFileSpec& file) override;
};

// Installs one for the whole process.
void InstallStatementImport();
