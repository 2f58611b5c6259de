// The statement readers against arbitrary bytes, without an account: the first byte picks the
// layout; its detector runs, then its readers walk the rest as the import routine would, whether
// the detector took the bytes or not, up to the end or to a refusal of a cut or broken statement.
// Nothing may crash or loop for ever.

#include "app/exchange/bankimport/DamagedStatement.h"
#include "app/exchange/bankimport/formats/AccountKindCsvStatement.h"
#include "app/exchange/bankimport/formats/BalanceCsvLayouts.h"
#include "app/exchange/bankimport/formats/CfonbStatement.h"
#include "app/exchange/bankimport/formats/ChequeLayouts.h"
#include "app/exchange/bankimport/formats/CmiStatement.h"
#include "app/exchange/bankimport/formats/KeyValueStatement.h"
#include "app/exchange/bankimport/formats/LabelledCsvStatement.h"
#include "app/exchange/bankimport/formats/OfxStatement.h"
#include "app/exchange/bankimport/formats/PaymentActivityStatement.h"
#include "app/exchange/bankimport/formats/PlainCsvLayouts.h"
#include "app/exchange/bankimport/formats/QifStatement.h"
#include "app/exchange/bankimport/formats/RecordCodeCsvStatement.h"
#include "app/exchange/bankimport/formats/TitleLineLayouts.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPMemoryStream.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The layouts of a title row, by the byte that picks each; from 0x80 up, by the byte modulo 5
// (0 to 2).
struct TitleRowPick {
    // Matched exactly against the statement's layout byte, before the ranges in WalkSeparated are
    // tried.
    std::uint8_t byte;
    // Passed as it stands to FindTitleLineLayout.
    std::uint8_t position;
};
// The bytes missing between 0x40 and 0x50 (0x40, 0x48, 0x49, 0x4A and 0x4F) have branches of their
// own in WalkSeparated; a new entry must not reuse one, nor a byte of 0x80 or more, which the
// modulo rule covers.
constexpr TitleRowPick kTitleRowPicks[] = {{0x41, 18}, {0x42, 20}, {0x43, 31}, {0x44, 7},  {0x45, 34},
                                           {0x46, 36}, {0x47, 37}, {0x4B, 8},  {0x4C, 23}, {0x4D, 32},
                                           {0x4E, 33}, {0x50, 35}};
// Indexed by the remainder itself: 0x82 is 130, 130 % 5 is 0, so position 4; 0x83 gives 5 and 0x84
// gives 21.
constexpr std::uint8_t kHighTitleRowPicks[] = {4, 5, 21};

// Its detector (under a ".csv" name), which leaves the statement at its start, then its readers
// as the import sets them up.
void WalkTitleRow(CPStream& bytes, CPTabCrStream& lines, CPCSVStream& fields, std::uint8_t position) {
    // Dereferenced without a check, so each position in the two tables above must be one that
    // FindTitleLineLayout knows.
    const TitleRowLayout& layout = *FindTitleLineLayout(position);
    CPFileSpec file;
    PathToFileSpec("/releve.csv", file);
    DetectTitleRowLayout(layout, lines, fields, file);
    // Tested on the stream under both readers, so a move made through either one shows. The abort
    // is no exception, so the catch blocks further out can't hide it.
    if (bytes.GetPosition() != 0)
        std::abort();
    ReadWithTitleRowLayout(layout, lines, fields, [&](BankCsvReader& reader) {
        BankCsvLine line;
        const bool header = ReadTitleRowHeader(layout, reader);
        // A refused header skips the lines altogether; otherwise the walk lasts until the line
        // reader returns false, and what was read is dropped.
        while (header && ReadTitleRowLine(layout, reader, line)) {
        }
    });
}

// Walks headers, options and transactions in whatever order the bytes give them; swap merely sets
// the date order held before detection.
void WalkQif(CPTabCrStream& lines, bool swap) {
    // The detector's answer is ignored, so these starting values serve wherever it leaves one
    // untouched.
    std::uint8_t listType = 1, variant = 1, encoding = 1, usDates = swap ? 1 : 0, investment = 0;
    IsQifFile(lines, &listType, &variant, &encoding, &usDates, &investment);
    if (lines.GetPosition() != 0)
        std::abort();
    QifReader reader;
    InitQifReader(reader, lines, variant, encoding, usDates);
    // Carried from one turn to the next: a type header changes how the transactions after it are
    // read, until another one comes.
    int type = listType;
    std::int16_t kind = 0;
    while (PeekQifLineKind(reader, kind)) {
        // Taken after the peek, so the check at the end of the turn measures what the reading
        // itself consumed.
        const std::uint32_t before = lines.GetPosition();
        try {
            if (kind == kQifHeaderLine) {
                Str255 word;
                const int header = ReadQifHeaderLine(reader, word);
                if (header == kQifTypeHeader)
                    type = GetQifListType(word);
                else if (header == kQifAccountHeader) {
                    QifAccountRecord account;
                    ReadQifAccountRecord(reader, account);
                }
            } else if (kind == kQifOptionLine) {
                Str255 scratch;
                SkipQifLine(reader, scratch);
            } else {
                QifTransactionRecord record;
                bool splits = false;
                bool opening = false;
                const bool read = ReadQifTransaction(reader, type, record, splits, opening);
                // The transaction says whether splits follow, then each split says whether another
                // does; a failed read ends the chain, and the outer loop goes on from there.
                while (read && splits) {
                    QifSplitRecord split;
                    bool more = false;
                    if (!ReadQifSplit(reader, split, more) || !more)
                        break;
                }
            }
        } catch (const CPException&) {
            // A refusal ends the walk here, before the progress check, since a reader that threw
            // need not have moved on.
            return;
        }
        // Each turn must consume something: a turn that left the position where it was would peek
        // at the same line again without end.
        if (lines.GetPosition() <= before)
            std::abort();
    }
}

// Three nested loops: message sets, the statements in each, the transactions in each statement.
// The kind found for the set goes to both the start and the end of its statements.
void WalkOfx(CPTabCrStream& lines) {
    IsOfxFile(lines);
    if (lines.GetPosition() != 0)
        std::abort();
    OfxReader reader(lines);
    if (!ReadOfxHeader(reader))
        return;
    std::int16_t kind = 0;
    while (FindOfxMessageSet(reader, kind)) {
        OfxAccountInfo info;
        while (ReadOfxStatementStart(reader, kind, info)) {
            OfxTransaction transaction;
            while (ReadOfxTransaction(reader, transaction)) {
            }
            // Read after the transactions have run out and before the statement is closed; a
            // missing balance doesn't stop the walk.
            double balance = 0.0;
            ReadOfxLedgerBalance(reader, balance);
            EndOfxStatement(reader, kind);
        }
    }
}

void WalkCmi(CPTabCrStream& lines) {
    IsCmiFile(lines);
    if (lines.GetPosition() != 0)
        std::abort();
    CmiReader reader{&lines};
    CmiHeader header;
    if (!ReadCmiHeader(reader, header))
        return;
    try {
        CmiAccount account;
        // Set by the account reader and again by the operation reader; once true, nothing more is
        // read or skipped for that account.
        bool last = false;
        while (ReadCmiAccount(reader, account, last)) {
            CmiOperation operation;
            // The else below belongs to this test, not to the loop: an account without a kind has
            // its block skipped, so that the next account read starts after it.
            if (account.kind != kCmiNoKind)
                while (!last && ReadCmiOperation(reader, operation, last)) {
                }
            else if (!last)
                SkipCmiBlock(reader);
        }
    } catch (const CPException&) {
    }
}

// Reads the raw bytes rather than lines, and calls no detector first: the header reader is the
// first to judge them.
void WalkCfonb(CPStream& bytes) {
    CfonbReader reader{&bytes};
    try {
        Str255 account;
        if (!ReadCfonbHeader(reader, account))
            return;
        CfonbMovement movement;
        while (ReadCfonbRecord(reader, movement, false)) {
        }
    } catch (const CPException&) {
    }
}

// The separated-values layouts, with tabs or semicolons as the second byte says.
void WalkSeparated(CPStream& bytes, std::uint8_t layout) {
    // Both readers stand on the same bytes and share their position, so each branch below reads
    // through one of them.
    CPCSVStream fields(bytes, ';', true);
    CPTabCrStream lines(bytes, true);
    try {
        if (layout == 0x40) {
            PaymentActivityReader reader(fields);
            PaymentActivityLine line;
            // Runs at most once, because of the break: the header and a first line must both be
            // read before the inner loop takes the rest.
            while (ReadPaymentActivityHeader(reader) && ReadPaymentActivityLine(reader, line)) {
                while (ReadPaymentActivityLine(reader, line)) {
                }
                break;
            }
            return;
        }
        for (const TitleRowPick& pick : kTitleRowPicks) {
            if (layout == pick.byte) {
                WalkTitleRow(bytes, lines, fields, pick.position);
                return;
            }
        }
        // Remainders 3 and 4 fall through to the later 0x80 branch: 0x80 is 128, 128 % 5 is 3, so
        // it isn't a title row.
        if (layout >= 0x80 && layout % 5 < 3) {
            WalkTitleRow(bytes, lines, fields, kHighTitleRowPicks[layout % 5]);
            return;
        }
        if (layout == 0x4F) {
            BankCsvReader reader(lines);
            BalanceLinesCsvHeader header;
            BankCsvLine line;
            const bool read = ReadBalanceLinesCsvHeader(reader, header);
            while (read && ReadBalanceLinesCsvOperation(reader, line)) {
            }
            return;
        }
        if (layout == 0x49 || layout == 0x4A) {
            BankCsvReader reader(lines);
            BankCsvLine line;
            // The same test picks the header check and the line reader, which must stay paired.
            const bool header = layout == 0x49 ? CheckChequeTabHeader(reader) : CheckChequeFixedHeader(reader);
            while (header && (layout == 0x49 ? ReadChequeTabLine(reader, line) : ReadChequeFixedLine(reader, line))) {
            }
            return;
        }
        if (layout == 0x48) {
            BankCsvReader reader(fields);
            BankCsvLine line;
            const bool header = ReadOperationInfoCsvHeader(reader);
            while (header && ReadOperationInfoCsvLine(reader, line)) {
            }
            return;
        }
        if (layout >= 0x80) {
            // 3 and 4: 0 to 2 are title rows, walked above.
            const int which = layout % 5;
            // The cast gives both arms one type, so the reader is bound to the chosen stream
            // itself.
            BankCsvReader reader(which == 4 ? static_cast<CPFormattedStream&>(lines) : fields);
            BalancePreamble preamble;
            // The comma operator sets the separator before the header check reads anything; these
            // fields were made with semicolons.
            const bool header = which == 3 ? (fields.SetSeparator(','), ReadUntitledCommaCsvHeader(reader))
                                           : ReadBalancePreambleHeader(reader, preamble);
            // The check has already consumed bytes that the line reader must see too, so the
            // reading starts over from the first byte.
            if (which == 3)
                bytes.SetPosition(0, CPStream::kFromStart);
            BankCsvLine line;
            while (header && (which == 3 ? ReadUntitledCommaCsvLine(reader, line) : ReadBalancePreambleLine(reader, line))) {
            }
            return;
        }
        // What is left is 0x00 to 0x3F and 0x51 to 0x7F; 0x51 is 81, 81 % 4 is 1, so the labelled
        // layout.
        switch (layout % 4) {
            case 0: {
                // Bit 2 is free here, as the remainder uses the two below it: 0x00 reads
                // semicolons, 0x04 tabs.
                KeyValueCsvReader reader(layout & 4 ? static_cast<CPFormattedStream&>(lines) : fields);
                KeyValueCsvHeader header;
                if (!ReadKeyValueCsvHeader(reader, header))
                    return;
                KeyValueCsvOperation operation;
                while (ReadKeyValueCsvOperation(reader, header, operation)) {
                }
                break;
            }
            case 1: {
                LabelledCsvReader reader(fields);
                LabelledCsvHeader header;
                if (!ReadLabelledCsvHeader(reader, header))
                    return;
                LabelledCsvOperation operation;
                while (ReadLabelledCsvOperation(reader, operation)) {
                }
                break;
            }
            case 2: {
                AccountKindCsvReader reader(fields);
                AccountKindCsvHeader header;
                if (!ReadAccountKindCsvHeader(reader, header))
                    return;
                AccountKindCsvOperation operation;
                while (ReadAccountKindCsvOperation(reader, operation)) {
                }
                break;
            }
            default: {
                RecordCodeCsvReader reader(fields);
                RecordCodeCsvHeader header;
                if (!ReadRecordCodeCsvHeader(reader, header))
                    return;
                RecordCodeCsvOperation operation;
                while (ReadRecordCodeCsvOperation(reader, operation)) {
                }
                break;
            }
        }
    } catch (const CPException&) {
    }
}

// The layout the first byte picks, walked over the rest.
void WalkLayout(const std::uint8_t* data, std::size_t size, CPStream& stream, CPTabCrStream& lines) {
    switch (data[0] % 6) {
        case 0:
            WalkQif(lines, false);
            break;
        case 1:
            WalkQif(lines, true);
            break;
        case 2:
            WalkOfx(lines);
            break;
        case 3:
            WalkCmi(lines);
            break;
        case 4:
            WalkCfonb(stream);
            break;
        default:
            // A second byte is needed to pick the separated layout; without it there is nothing to
            // walk.
            if (size > 1) {
                // Starts past both picking bytes, so that neither is read as part of the
                // statement; an input of two bytes gives an empty one.
                CPPtrStream rest(static_cast<const void*>(data + 2), static_cast<std::uint32_t>(size - 2));
                WalkSeparated(rest, data[1]);
            }
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte is read unconditionally later, and size - 1 would wrap round at zero.
    if (size == 0)
        return 0;
    CPPtrStream stream(static_cast<const void*>(data + 1), static_cast<std::uint32_t>(size - 1));
    CPTabCrStream lines(stream, true);
    try {
        WalkLayout(data, size, stream, lines);
    } catch (const QLRDamagedStatement&) {
    }
    return 0;
}
