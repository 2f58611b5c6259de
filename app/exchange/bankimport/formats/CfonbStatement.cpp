/*
 * Recognises, checks and imports CFONB statements made of 120-character records. ImportCfonbFile
 * first runs through the whole input with RefuseUnclosedCfonbStatement, then ReadCfonbHeader takes
 * the account number from the first old-balance record, and a loop on ReadCfonbRecord adds the
 * movements if that number suits the module's account. The functions share no state but the
 * stream's position: a record read one step too far is given back by seeking to its start. The
 * import therefore depends on the order check, header, movements, each call going on from where
 * the one before left the stream.
 */
#include "app/exchange/bankimport/formats/CfonbStatement.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/QLRCompteTel.h"
#include "documents/account/QLRCompte.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "model/records/BankIdentity.h"

#include <string>

namespace {

// Up to `count` bytes; fewer at the end of the file.
std::string ReadCfonbBytes(CPStream& stream, std::uint32_t count) {
    const std::uint32_t position = stream.GetPosition();
    const std::uint32_t size = stream.GetSize();
    // The values are unsigned: without the test, a position past the end would make size -
    // position wrap to a huge count.
    const std::uint32_t available = position >= size ? 0 : std::min(count, size - position);
    std::string bytes(available, '\0');
    std::uint32_t length = available;
    if (available != 0)
        stream.Read(bytes.data(), length);
    bytes.resize(length);
    return bytes;
}

void CfonbText(const std::string& bytes, StringPtr text, int capacity) {
    Str255 field;
    // A Pascal string keeps its length in byte 0, so at most 255 bytes fit. The conversion to Mac
    // text comes before the cut to the caller's capacity.
    field[0] = static_cast<unsigned char>(std::min<std::size_t>(bytes.size(), 255));
    std::copy(bytes.begin(), bytes.begin() + field[0], field + 1);
    WindowsToMacPString(field);
    CopyPString(text, field, capacity);
}

// The last character carries the sign and the last digit.
double ReadCfonbAmount(std::string text, std::int32_t decimals) {
    bool negative = true;
    if (!text.empty()) {
        const char last = text.back();
        // '{' and 'A' to 'I' stand for +0 and +1 to +9, '}' and 'J' to 'R' for -0 and -1 to -9.
        // With two decimals "0000000012345C" becomes 00000000123453 and gives 1234.53;
        // "0000000012345L" gives -1234.53.
        if (last == '{' || last == '}') {
            negative = last == '}';
            text.back() = '0';
        } else if (last >= 'A' && last <= 'I') {
            negative = false;
            text.back() = static_cast<char>('1' + (last - 'A'));
        } else if (last >= 'J' && last <= 'R') {
            text.back() = static_cast<char>('1' + (last - 'J'));
        }
    }
    Str255 field;
    CfonbText(text, field, 255);
    double value = 0.0;
    if (!PStringToDouble(field, value))
        throw CPException::FromStringList(258, 11);
    if (negative)
        value = -value;
    static const double kDivisors[] = {10.0, 100.0, 1000.0, 10000.0};
    // The text holds a whole number, and the count says how many of its digits are decimals. A
    // count outside 1 to 4 leaves the number whole, which also keeps the index inside the table.
    if (decimals >= 1 && decimals <= 4) {
        value /= kDivisors[decimals - 1];
        value = RoundDouble(decimals, value);
    }
    return value;
}

constexpr std::uint32_t kCfonbRecordLength = 120;

// The 120 characters of the next record, the line ends before it passed over, with the position
// it starts at; false at the end of the stream. A record cut short, or followed by anything but a
// CR or the end of the file, is refused.
bool ReadCfonbRecordBytes(CPStream& stream, std::string& bytes, std::uint32_t& start) {
    for (;;) {
        // Set again on each pass, so it ends on the record's first byte, the place ReadCfonbRecord
        // seeks back to. Files with CR LF work because the LF left after a record is passed over
        // here by the next call.
        start = stream.GetPosition();
        const std::string next = ReadCfonbBytes(stream, 1);
        if (next.empty())
            return false;
        if (next[0] != '\r' && next[0] != '\n')
            break;
    }
    stream.SetPosition(static_cast<std::int32_t>(start), CPStream::kFromStart);
    bytes = ReadCfonbBytes(stream, kCfonbRecordLength);
    const std::string end = ReadCfonbBytes(stream, 1);
    // An LF straight after the 120 characters is refused. An empty end is the file's last record
    // without a line end, which is allowed.
    if (bytes.size() != kCfonbRecordLength || (!end.empty() && end != "\r"))
        RefuseDamagedStatement();
    return true;
}

// The code is the first two characters read as a number, so "04" gives 4.
std::int64_t CfonbRecordCode(const std::string& bytes) {
    Str255 text;
    CfonbText(bytes.substr(0, 2), text, 255);
    return PStringToNum(text);
}

// One record, its fields read; false at the end of the stream.
bool ReadCfonbRawRecord(CPStream& stream, CfonbMovement& record, std::uint32_t& start) {
    std::string bytes;
    if (!ReadCfonbRecordBytes(stream, bytes, start))
        return false;
    // Offsets count from 0, and the record is already known to be 120 long, so each field lies
    // inside it. The same offsets serve for every code, before the code is looked at: a date that
    // cannot be read raises the exception on a complement too.
    const auto field = [&](std::size_t at, std::size_t width) { return bytes.substr(at, width); };
    InitCfonbMovement(record);
    record.code = CfonbRecordCode(bytes);
    CfonbText(field(2, 5), record.bankCode, 5);
    CfonbText(field(11, 5), record.branchCode, 5);
    Str255 text;
    CfonbText(field(16, 3), text, 255);
    record.currency = PStringToOSType(text);
    CfonbText(field(21, 11), record.accountNumber, 11);
    CfonbText(field(34, 6), text, 255);
    if (!TextToCPDate(text, record.date, false))
        throw CPException::FromStringList(258, 9);
    CfonbText(field(48, 31), record.libelle, 255);
    TrimBlanks(record.libelle);
    // One digit at offset 19 gives the number of decimals of the amount at offset 90.
    CfonbText(field(19, 1), text, 255);
    record.amount = ReadCfonbAmount(field(90, 14), PStringToNum(text));
    return true;
}

}  // namespace

// Joins a movement (code 4) to the complements (code 5) behind it. Nothing in the movement says
// how many follow, so the records are read on until the next movement, the new balance (code 7) or
// the end of the stream shows that it is complete; `pending` tells whether a movement has been
// taken.
bool ReadCfonbRecord(CfonbReader& reader, CfonbMovement& movement, bool headerMode) {
    CPStream& stream = *reader.stream;
    bool pending = false;
    for (;;) {
        CfonbMovement record;
        std::uint32_t start = 0;
        if (!ReadCfonbRawRecord(stream, record, start))
            return pending;
        switch (record.code) {
            case 1:
                if (headerMode) {
                    movement = record;
                    return true;
                }
                break;
            case 4:
                if (pending) {
                    // Gives the record back: the next call has to begin with it, or that movement
                    // would be lost.
                    stream.SetPosition(static_cast<std::int32_t>(start), CPStream::kFromStart);
                    return true;
                }
                movement = record;
                pending = true;
                break;
            case 5:
                if (pending) {
                    // "VIREMENT" followed by "LOYER" makes "VIREMENT, LOYER". The joining is done
                    // in a std::string because the sum can pass the 255 characters of a Pascal
                    // string; the excess is cut.
                    std::string label(reinterpret_cast<const char*>(movement.libelle + 1), movement.libelle[0]);
                    if (!label.empty())
                        label += ", ";
                    label.append(reinterpret_cast<const char*>(record.libelle + 1), record.libelle[0]);
                    movement.libelle[0] = static_cast<unsigned char>(std::min<std::size_t>(label.size(), 255));
                    std::copy(label.begin(), label.begin() + movement.libelle[0], movement.libelle + 1);
                }
                break;
            case 7:
                // A new balance that follows movements is met twice. The first time it completes
                // the pending movement and is given back; the second time nothing is pending, and
                // false ends the caller's loop.
                if (!pending)
                    return false;
                movement.closingBalance = record.amount;
                stream.SetPosition(static_cast<std::int32_t>(start), CPStream::kFromStart);
                return true;
            default:
                break;
        }
    }
}

bool IsCfonbStatementFile(const CPFileSpec& file, CPStream& stream) {
    // An exception while probing, such as one for a date that cannot be read, means that the file
    // is not of this layout and does not reach the caller.
    try {
        CPFileStream spec = CPFileStream::FromFileSpec(file);
        if (!spec.IsTextFile())
            return false;
        stream.SetPosition(0, CPStream::kFromStart);
        CfonbReader reader{&stream};
        CfonbMovement movement;
        const bool yes = ReadCfonbRecord(reader, movement, true);
        stream.SetPosition(0, CPStream::kFromStart);
        return yes;
    } catch (...) {
        return false;
    }
}

void RefuseUnclosedCfonbStatement(CfonbReader& reader) {
    CPStream& stream = *reader.stream;
    stream.SetPosition(0, CPStream::kFromStart);
    bool open = false;
    std::string bytes;
    std::uint32_t start = 0;
    // Only the length, the line end and the code of each record are looked at, through to the end
    // of the file; dates and amounts wait for the real reading.
    while (ReadCfonbRecordBytes(stream, bytes, start)) {
        const std::int64_t code = CfonbRecordCode(bytes);
        if (code == 1)
            open = true;
        else if (code == 7)
            open = false;
    }
    stream.SetPosition(0, CPStream::kFromStart);
    if (open)
        RefuseDamagedStatement();
}

// On success the stream is left just after the old-balance record, where ImportCfonbFile goes on
// with the movements.
bool ReadCfonbHeader(CfonbReader& reader, StringPtr accountNumber) {
    reader.stream->SetPosition(0, CPStream::kFromStart);
    CfonbMovement movement;
    if (!ReadCfonbRecord(reader, movement, true))
        return false;
    CopyPString(accountNumber, movement.accountNumber, 255);
    return true;
}

void ImportCfonbFile(QLRCompteTel& module, CPStream& store, CPStream& input) {
    QLRImportFrame frame(module, store);
    CfonbReader reader{&input};
    // Comes before the first AddLine, so a file that was cut is refused before any of its
    // movements is added.
    RefuseUnclosedCfonbStatement(reader);
    Str255 account = {0};
    if (ReadCfonbHeader(reader, account)) {
        QLRCompteBanqueInfos bank;
        module.GetCompte().GetBanqueInfos(bank);
        // An account with no number of its own takes any statement; otherwise the two numbers must
        // agree. If they do not, no line is added but the frame is still finished.
        if (bank.numeroCompte[0] == 0 || SameAccountNumber(account, bank.numeroCompte)) {
            frame.BeginCardLines(nullptr);
            CfonbMovement movement;
            while (ReadCfonbRecord(reader, movement, false)) {
                frame.AddLine(movement.date, movement.libelle, movement.amount, nullptr, true);
                // The new balance comes with the last movement, so the last call of the loop is
                // the one that gives it.
                module.SetBankBalance(GetCurrentCPDate(), movement.closingBalance);
            }
        }
    }
    frame.Finish();
}

bool DetectCfonbStatement(QLRStatementSource& source) { return IsCfonbStatementFile(source.spec, source.file); }

void ImportCfonbStatement(QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
    ImportCfonbFile(module, store, source.file);
}
