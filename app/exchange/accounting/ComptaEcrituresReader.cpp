/*
 * Reads accounting entries one at a time from a stream, in the layout the import settings name. A
 * caller starts with CanReadEcritures, which rewinds the stream, then calls ReadEcriture until it
 * answers false. ReadEcriture hands over to one reader per layout; the stream's position is the
 * one thing kept between calls, so a reader has to stop where the next entry begins. Dates and
 * amounts go through the helpers at the top, and one they refuse ends the entry with false, the
 * fields filled so far staying in the line.
 */
#include "app/exchange/accounting/ComptaEcrituresReader.h"

#include "app/exchange/accounting/ComptaFileText.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "model/records/AccountingRecords.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace layout = qlr_import_layout;

namespace {

constexpr std::uint8_t kReaderCR = 13;
constexpr std::uint8_t kReaderLF = 10;
// Layout 4's amount: at most this many characters from column 56.
constexpr std::size_t kCEGIAmountWidth = 23;
// The dates a typed date may give.
constexpr int kFirstReadYear = 1905;
constexpr CPDate kLastReadDate = 0xFFFFFFFFu;

bool ReaderAtEnd(CPStream& stream) {
    return stream.GetPosition() >= stream.GetSize();
}

// Within 255 bytes.
void ToText(std::string_view bytes, StringPtr text) {
    // Byte 0 holds the length and is one byte wide, so a longer text is cut at 255: a size of 300
    // stored as it is would come out as 44.
    const std::size_t length = std::min<std::size_t>(bytes.size(), 255);
    text[0] = static_cast<unsigned char>(length);
    std::memcpy(text + 1, bytes.data(), length);
}

bool ReadDateText(std::string_view bytes, CPDate& date) {
    Str255 text;
    ToText(bytes, text);
    return TextToCPDate(text, date, false);
}

bool ReadAmountText(std::string_view bytes, double& amount) {
    Str255 text;
    ToText(bytes, text);
    amount = 0.0;
    return PStringToDouble(text, amount);
}

// Each character counts as its code minus that of "0".
int DigitsValue(std::string_view digits) {
    int value = 0;
    for (char c : digits)
        value = 10 * value + (static_cast<unsigned char>(c) - '0');
    return value;
}

// An empty text is refused, which keeps ReadCEGI from giving std::stoll nothing to convert, for
// which it would throw.
bool IsAllDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// A date in fixed columns. Digits go straight to the calendar and read as a typed date reads
// them: a two-digit year, a day the month lacks carried into the next, nothing before 1905 or
// past the last date. Anything else is written out and read as a typed date.
bool ReadDateColumns(std::string_view day, std::string_view month, std::string_view year, CPDate& date) {
    if (IsAllDigits(day) && IsAllDigits(month) && IsAllDigits(year)) {
        const int d = DigitsValue(day);
        const int m = DigitsValue(month);
        const int y = DigitsValue(year);
        // The year turns at 50: 24 gives 2024, 49 gives 2049, 50 gives 1950 and 97 gives 1997; a
        // year of 100 or more stands as it is.
        const int fullYear = y < 50 ? y + 2000 : y < 100 ? y + 1900 : y;
        if (d < 1 || d > 31 || m < 1 || m > 12 || fullYear < kFirstReadYear)
            return false;
        // The calendar answers the last date for any later one, and no noon is that instant.
        const CPDate read = MakeCPDate(static_cast<std::uint32_t>(d), static_cast<std::uint32_t>(m),
                                       static_cast<std::uint32_t>(fullYear));
        if (read == kLastReadDate)
            return false;
        date = read;
        return true;
    }
    return ReadDateText(std::to_string(DigitsValue(day)) + "/" + std::to_string(DigitsValue(month)) + "/" +
                            std::to_string(DigitsValue(year)),
                        date);
}

// Written into the caller's room, which holds as many bytes as the text.
std::string_view WithoutBlanks(std::string_view text, char* room) {
    // Blanks inside the text go too, so "V T" becomes "VT". The result points into the room, which
    // must live until the text has been used.
    std::size_t kept = 0;
    for (char c : text) {
        if (c != ' ')
            room[kept++] = c;
    }
    return {room, kept};
}

// Leading, then trailing blanks removed.
std::string_view TrimmedView(std::string_view text) {
    // An all-blank text is caught here because substr throws for a start past the end.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A code page 437 text as the record's text field.
void SetFieldFromDOS(unsigned char* field, std::size_t width, std::string_view bytes) {
    Str255 text;
    ToText(bytes, text);
    DOSToMacPString(text);
    qlr_compta::SetFieldText(field, width, std::string_view(reinterpret_cast<const char*>(text + 1), text[0]));
}

// The stream's next bytes, all of them read in one piece into the caller's room; false when it
// ends first.
bool ReadFixedBytes(CPStream& stream, std::uint32_t count, char* room) {
    return stream.ReadData(room, count) == count;
}

// Columns first to last, from 1, of a record read whole.
class FixedRecord {
public:
    explicit FixedRecord(const char* bytes) : mBytes(bytes) {}
    // Both ends count: Columns(6, 7) is two bytes from offset 5.
    std::string_view Columns(std::size_t first, std::size_t last) const {
        return {mBytes + first - 1, last - first + 1};
    }
    // Counted from 0, unlike Columns: column 85 is record[84].
    char operator[](std::size_t at) const { return mBytes[at]; }

private:
    const char* mBytes;
};

// ---- layout 1 ----------------------------------------------------------------------------------

bool ApplyTabField(CPComptaEcriture& line, std::int32_t count, std::int32_t n, const std::string& value) {
    // The count tells the order of the fields: records of 11 have their own, from which no account
    // is taken, and those of 14 and 17 share the second switch. A field without a case is passed
    // over, so the line keeps what it held there.
    if (count == 11) {
        switch (n) {
        case 1: qlr_compta::SetFieldText(line.journal, sizeof line.journal, value); break;
        case 3: return ReadDateText(value, line.date);
        case 4: qlr_compta::SetFieldText(line.libelle, sizeof line.libelle, value); break;
        case 5: return ReadAmountText(value, line.debit);
        case 6: return ReadAmountText(value, line.credit);
        case 8: qlr_compta::SetFieldText(line.piece, sizeof line.piece, value); break;
        default: break;
        }
        return true;
    }
    switch (n) {
    case 1: return ReadDateText(value, line.date);
    case 2: qlr_compta::SetFieldText(line.compte.numero, sizeof line.compte.numero, value); break;
    case 3: qlr_compta::SetFieldText(line.compte.intitule, sizeof line.compte.intitule, value); break;
    case 4: return ReadAmountText(value, line.debit);
    case 5: return ReadAmountText(value, line.credit);
    case 6: qlr_compta::SetFieldText(line.libelle, sizeof line.libelle, value); break;
    case 7: qlr_compta::SetFieldText(line.journal, sizeof line.journal, value); break;
    case 10: qlr_compta::SetFieldText(line.piece, sizeof line.piece, value); break;
    case 13: qlr_compta::SetFieldText(line.lettrage, sizeof line.lettrage, value); break;
    case 17:
        if (value == "E")
            qlr_compta::SetFieldText(line.devise, sizeof line.devise, "EUR");
        else if (value == "F")
            qlr_compta::SetFieldText(line.devise, sizeof line.devise, "FRF");
        break;
    default: break;
    }
    return true;
}

bool ReadTabSeparated(CPStream& stream, CPComptaEcriture& line) {
    if (ReaderAtEnd(stream))
        return false;
    CPTabCrStream tab(stream, false);
    bool atEnd = false;
    // Counted before anything is stored, so a record of another size changes nothing in the line.
    // The loop then reads from field 1, which needs the count to leave the stream at the record's
    // start.
    const std::int32_t count = tab.CountFieldsInRecord(true, atEnd);
    if (count != 11 && count != 14 && count != 17)
        return false;
    for (std::int32_t n = 1; n <= count; ++n) {
        Str255 text;
        bool endOfRecord = false;
        tab.ReadField(text, endOfRecord);
        if (endOfRecord != (n == count))
            return false;
        if (!ApplyTabField(line, count, n, qlr_compta::Bytes(text)))
            return false;
    }
    return true;
}

// ---- layout 2 ----------------------------------------------------------------------------------

bool ReadCielPC(CPStream& stream, CPComptaEcriture& line) {
    // Read in place, field by field: a file holds a record for each of its thousands of lines.
    char bytes[140];
    // CielPCLine writes the same 140 bytes: 138 columns, then CR LF. A shorter remainder is no
    // entry, even when it lacks just the line end.
    if (!ReadFixedBytes(stream, sizeof bytes, bytes))
        return false;
    const FixedRecord record(bytes);
    char journal[2];
    qlr_compta::SetFieldText(line.journal, sizeof line.journal, WithoutBlanks(record.Columns(6, 7), journal));
    if (!ReadDateColumns(record.Columns(14, 15), record.Columns(12, 13), record.Columns(8, 11), line.date))
        return false;
    qlr_compta::SetFieldText(line.piece, sizeof line.piece, TrimmedView(record.Columns(24, 35)));
    qlr_compta::SetFieldText(line.compte.numero, sizeof line.compte.numero, TrimmedView(record.Columns(36, 46)));
    SetFieldFromDOS(line.libelle, sizeof line.libelle, TrimmedView(record.Columns(47, 71)));
    // The amount's side is in column 85: C for credit, anything else for debit. The other side is
    // not written, so a line used again brings its old value along.
    double amount = 0.0;
    if (!ReadAmountText(TrimmedView(record.Columns(72, 84)), amount))
        return false;
    (record[84] == 'C' ? line.credit : line.debit) = amount;
    SetFieldFromDOS(line.compte.intitule, sizeof line.compte.intitule, TrimmedView(record.Columns(104, 137)));
    qlr_compta::SetFieldText(line.devise, sizeof line.devise, record[137] == 'O' ? "FRF" : "EUR");
    // Tested last: in a file whose records have another width the CR LF falls elsewhere, and the
    // answer is false although the fields above are already set.
    return record[138] == kReaderCR && record[139] == kReaderLF;
}

// ---- layout 3 ----------------------------------------------------------------------------------

bool ReadECG(CPStream& stream, CPComptaEcriture& line) {
    CPTabCrStream lines(stream, false);
    double amount = 0.0;
    for (int n = 1; n <= 16; ++n) {
        if (ReaderAtEnd(stream))
            return false;
        Str255 text;
        bool endOfRecord = false;
        lines.ReadField(text, endOfRecord);
        if (!endOfRecord)
            return false;
        const std::string value = qlr_compta::Bytes(text);
        switch (n) {
        case 1:
            if (value != "#ECG")
                return false;
            break;
        case 2: qlr_compta::SetFieldText(line.journal, sizeof line.journal, value); break;
        case 3:
            if (!ReadDateText(value, line.date))
                return false;
            break;
        case 4: qlr_compta::SetFieldText(line.piece, sizeof line.piece, value); break;
        case 5: qlr_compta::SetFieldText(line.compte.numero, sizeof line.compte.numero, value); break;
        case 7: qlr_compta::SetFieldText(line.libelle, sizeof line.libelle, value); break;
        case 10:
            if (!ReadAmountText(value, amount))
                return false;
            break;
        case 11: (value == "1" ? line.credit : line.debit) = amount; break;
        default: break;
        }
    }
    return true;
}

// ---- layout 4 ----------------------------------------------------------------------------------

// Up to and including the next LF; false when the stream ends first.
bool SkipReaderLine(CPStream& stream) {
    while (!ReaderAtEnd(stream)) {
        if (stream.ReadByte() == kReaderLF)
            return true;
    }
    return false;
}

// The first byte read decides whether a line is an entry, so a call must begin at the start of a
// line; the skip at the end of this method sees to that for the next one.
bool ReadCEGI(CPStream& stream, CPComptaEcriture& line) {
    for (;;) {
        if (ReaderAtEnd(stream))
            return false;
        if (stream.ReadByte() == 'E')
            break;
        if (!SkipReaderLine(stream))
            return false;
    }
    // The E already taken is put back in front, so that the columns below count from the line's
    // first character; 54 more bytes complete the fixed part.
    char bytes[55] = {'E'};
    if (!ReadFixedBytes(stream, sizeof bytes - 1, bytes + 1))
        return false;
    const FixedRecord record(bytes);
    char journal[3];
    qlr_compta::SetFieldText(line.journal, sizeof line.journal, WithoutBlanks(record.Columns(7, 9), journal));
    // The date is split round the journal: "E 2403VE 15" has year 24 and month 03 in columns 3 to
    // 6, the journal VE, then day 15.
    if (!ReadDateColumns(record.Columns(10, 11), record.Columns(5, 6), record.Columns(3, 4), line.date))
        return false;
    std::string number(record.Columns(13, 20));
    number.erase(0, number.find_first_not_of('0') == std::string::npos ? number.size() : number.find_first_not_of('0'));
    qlr_compta::SetFieldText(line.compte.numero, sizeof line.compte.numero, number);
    SetFieldFromDOS(line.libelle, sizeof line.libelle, TrimmedView(record.Columns(32, 54)));
    const bool credit = record[54] == 'C';

    std::string amountText;
    // True once the LF itself has been taken. A CR stops the amount with its LF still ahead, and
    // an amount that reaches 23 characters leaves the rest of the line unread.
    bool lineEnded = false;
    while (!ReaderAtEnd(stream) && amountText.size() < kCEGIAmountWidth) {
        const std::uint8_t c = stream.ReadByte();
        if (c == kReaderCR || c == kReaderLF) {
            lineEnded = c == kReaderLF;
            break;
        }
        amountText.push_back(static_cast<char>(c));
    }
    amountText = qlr_compta::Trimmed(amountText);
    // 000000012050 is 12050 cents and gives 120.50. The text is held to 18 digits because such a
    // number fits a long long, whereas 23 digits could make std::stoll throw.
    double amount = 0.0;
    // Digits alone are cents, as entry format 11 writes them.
    if (IsAllDigits(amountText))
        amount = static_cast<double>(std::stoll(amountText.substr(0, 18))) / 100.0;
    else if (!ReadAmountText(amountText, amount))
        return false;
    (credit ? line.credit : line.debit) = amount;
    // Brings the stream to the next line for the following call. A last line without LF still
    // counts as a whole entry, so the answer of the skip is not looked at.
    if (!lineEnded)
        SkipReaderLine(stream);
    return true;
}

}  // namespace

bool CanReadEcritures(const QLRImportComptableInfos& settings, CPStream& stream) {
    stream.SetPosition(0, CPStream::kFromStart);
    CPTabCrStream tab(stream, false);
    bool atEnd = false;
    switch (settings.formatEcritures) {
    case layout::kTabSeparated: {
        const std::int32_t count = tab.CountFieldsInRecord(true, atEnd);
        return count == 11 || count == 14 || count == 17;
    }
    case layout::kECG:
        // One field is asked for, not the text #ECG, so the #VER 2 line that the writer puts at
        // the head of this format passes as well.
        return tab.CountFieldsInRecord(true, atEnd) == 1;
    // Nothing is looked at for these: a fixed-width file that does not fit shows when ReadEcriture
    // reads it. kNone is accepted here and gives no entry there.
    case layout::kCielPC:
    case layout::kCEGI:
    case layout::kNone:
        return true;
    default:
        return false;
    }
}

bool ReadEcriture(const QLRImportComptableInfos& settings, CPStream& stream, CPComptaEcriture& line) {
    switch (settings.formatEcritures) {
    case layout::kTabSeparated:
        return ReadTabSeparated(stream, line);
    case layout::kCielPC:
        return ReadCielPC(stream, line);
    case layout::kECG:
        return ReadECG(stream, line);
    case layout::kCEGI:
        return ReadCEGI(stream, line);
    default:
        return false;
    }
}
