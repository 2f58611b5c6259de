/*
 * Writes accounting lines, their header, and receipt or expense records in the entry format that
 * the export settings number. The header is a call of its own; the lines then go to a
 * CPEcrituresLineWriter, whose Write takes one of three ways: the legal layout gathers lines in
 * FECLine's buffer, BuildLine's layouts are built in a record used again for the next line, and
 * WriteLine's go field by field through a separating stream. Lines of the legal layout may wait in
 * the buffer, so the last call has to be Flush. Receipts and expenses go straight to the stream
 * through WriteDepenseRecette.
 */
#include "app/exchange/accounting/ComptaEcrituresWriter.h"

#include "app/exchange/accounting/ComptaFileText.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/describe/CPImExStructure.h"
#include "model/descriptors/AccountingDescriptors.h"
#include "model/records/AccountingRecords.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using namespace qlr_compta;
namespace format = qlr_entry_format;

namespace {

// A field that goes between double quotes, the whole converted.
std::string QuotedWindows(const std::string& value) {
    return ToWindows("\"" + value + "\"");
}

// The record's end goes out with its last field, so an empty list writes nothing at all, not even
// a line end.
void WriteRecord(CPFormattedStream& stream, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i)
        WriteField(stream, fields[i], i + 1 == fields.size());
}

// Each name on its own field, one record.
void WriteNames(CPFormattedStream& stream, std::initializer_list<const char*> names) {
    std::vector<std::string> fields;
    for (const char* name : names)
        fields.emplace_back(name);
    WriteRecord(stream, fields);
}

// Free-layout fields pass through Windows-1252 on their way out.
class WindowsFieldStream : public CPTabCrStream {
public:
    explicit WindowsFieldStream(CPStream& stream) : CPTabCrStream(stream, false) {}

    // WriteFreeLayoutHeader calls this through the base class, so its names are converted without
    // its knowing. The text is const and the conversion works in place, hence the copy.
    void WriteField(ConstStringPtr text, bool endOfRecord) override {
        Str255 converted;
        CopyPString(converted, text, 255);
        MacToWindowsPString(converted);
        CPTabCrStream::WriteField(converted, endOfRecord);
    }
};

bool HasChosenFields(CPImExStructure* fields) {
    return fields != nullptr && fields->CountFields() >= 1;
}

// The order is shared: FECLine::Write and the first eighteen fields of WriteFECLiberal follow it
// place by place, so a name moved here has to move there too. Declared at namespace scope, the
// list keeps its array for the whole run.
const std::initializer_list<const char*> kFECNames = {
    "JournalCode", "JournalLib",  "EcritureNum", "EcritureDate", "CompteNum", "CompteLib",
    "CompAuxNum",  "CompAuxLib",  "PieceRef",    "PieceDate",    "EcritureLib", "Debit",
    "Credit",      "EcritureLet", "DateLet",     "ValidDate",    "Montantdevise", "Idevise",
};

void WriteFreeLayoutHeader(CPFormattedStream& stream, CPImExStructure& fields) {
    const std::int16_t count = fields.CountFields();
    for (std::int16_t column = 1; column <= count; ++column) {
        Str255 name;
        bool inUse = false;
        if (!fields.GetFieldName(column, name, inUse))
            name[0] = 0;
        stream.WriteField(name, column == count);
    }
}

std::string Side(bool credit) {
    return credit ? "C" : "D";
}

// ---- the lines, one layout each ---------------------------------------------------------------

// The fixed-width and separated layouts are built at the end of `record`, field after field, in
// their final bytes: an export writes hundreds of thousands of them.

void AppendSide(RecordText& record, bool credit) {
    record.Append(credit ? 'C' : 'D');
}

// The view points into the caller's array, which must outlive it.
std::string_view MovementDigits(const CPComptaEcriture& line, char (&digits)[16]) {
    return {digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, line.mouvement).ptr - digits)};
}

// Twelve digits with zeros before, the first ones cut from a longer amount.
void AppendZeroFilledCents(RecordText& record, double value) {
    Str255 buffer;
    const std::string_view digits = CentsDigits(value, buffer);
    // Five digits such as 12050 get seven zeros in front and give 000000012050; of thirteen or
    // more the first twelve are kept, so the columns after them do not shift.
    if (digits.size() < 12)
        record.Fill(12 - digits.size(), '0');
    record.Append(digits.substr(0, 12));
}

// Comes to 140 bytes with its CR LF, in the columns ReadCielPC takes apart: a width changed here
// moves what follows and must change there as well.
void CielPCLine(const CPComptaEcriture& line, RecordText& record) {
    char digits[16];
    std::string_view movement = MovementDigits(line, digits);
    // The last five digits are kept, those that tell neighbouring movements apart: 123456 becomes
    // 23456, while 42 is set to the right after three blanks.
    if (movement.size() > 5)
        movement.remove_prefix(movement.size() - 5);
    AppendAlignedRight(record, movement, 5);
    AppendPadded(record, View(line.journal), 2, Charset::kMac, LineEnds::kBlanks);
    AppendDatePattern(record, line.date, "YMD");
    record.Fill(8, ' ');
    AppendPadded(record, View(line.piece), 12, Charset::kMac, LineEnds::kBlanks);
    AppendPadded(record, View(line.compte.numero), 11, Charset::kMac, LineEnds::kBlanks);
    AppendPadded(record, View(line.libelle), 25, Charset::kDOS, LineEnds::kBlanks);
    // One of the two sides is expected to be zero, so the sum is the amount and the letter after
    // it tells the side: debit 120.50 with credit 0 gives 120.50 and D.
    AppendPointCents(record, line.debit + line.credit, 13);
    AppendSide(record, line.credit != 0.0);
    record.Fill(18, ' ');
    AppendPadded(record, View(line.compte.intitule), 34, Charset::kDOS, LineEnds::kBlanks);
    record.Append(line.IsEuro() ? 'N' : 'O');
    record.Append("\r\n");
}

// A zero gives twelve blanks, not a written zero, so the side not in use stays empty; a longer
// amount is cut at twelve to hold the column.
std::string CegidPRNAmount(double value) {
    return value != 0.0 ? Cut(AlignRight(LocaleAmount(value), 12), 12) : std::string(12, ' ');
}

void CegidPRNLine(const CPComptaEcriture& line, RecordText& record) {
    // The first digit of the account alone picks the two-character opening: 606100 gives "d ",
    // 706000 gives "c ", and any other account, or none, gives "dc".
    const std::string_view number = View(line.compte.numero);
    if (number.starts_with('6'))
        record.Append("d ");
    else if (number.starts_with('7'))
        record.Append("c ");
    else
        record.Append("dc");
    record.Append(' ');
    AppendPadded(record, View(line.journal), 3, Charset::kMac, LineEnds::kBlanks);
    record.Append(' ');
    AppendDatePattern(record, line.date, "D/M/y");
    record.Append(' ');
    AppendPadded(record, number, 9, Charset::kMac, LineEnds::kBlanks);
    record.Append(' ');
    AppendPadded(record, View(line.compte.intitule), 24, Charset::kMac, LineEnds::kBlanks);
    record.Append(' ');
    PieceLabelBuffer pieceAndLabel;
    AppendPadded(record, PieceAndLabel(line.piece, line.libelle, pieceAndLabel), 25, Charset::kWindows, LineEnds::kBlanks);
    record.Append(' ');
    char digits[16];
    AppendPadded(record, MovementDigits(line, digits), 5);
    record.Append("    ");
    record.Append(CegidPRNAmount(line.debit));
    record.Append(' ');
    record.Append(CegidPRNAmount(line.credit));
    record.Append('\r');
}

// The piece goes out three times, in 5, 8 and 8 columns, the label twice, in 20 and 30, and the
// journal twice, in 2 and 3, so a change to one of them touches several places.
void QuadratusLine(const CPComptaEcriture& line, RecordText& record) {
    const std::string_view journal = View(line.journal);
    const std::string_view piece = View(line.piece);
    const std::string_view label = View(line.libelle);
    record.Append('M');
    AppendPadded(record, View(line.compte.numero), 8, Charset::kMac, LineEnds::kBlanks, '0');
    // A three-letter code is not shown cut: these two columns stay blank, and the whole code goes
    // in the three columns after the currency.
    if (journal.size() <= 2)
        AppendPadded(record, journal, 2, Charset::kMac, LineEnds::kBlanks);
    else
        record.Fill(2, ' ');
    record.Append("000");
    AppendDatePattern(record, line.date, "DMy");
    record.Append(' ');
    AppendPadded(record, label, 20, Charset::kDOS, LineEnds::kBlanks);
    AppendSide(record, line.credit != 0.0);
    record.Append('+');
    AppendZeroFilledCents(record, line.debit + line.credit);
    record.Fill(8, ' ');
    record.Append("000000");
    record.Fill(5, ' ');
    AppendPadded(record, piece, 5, Charset::kMac, LineEnds::kBlanks);
    record.Fill(20, ' ');
    AppendPadded(record, piece, 8, Charset::kMac, LineEnds::kBlanks);
    AppendPadded(record, View(line.devise), 3, Charset::kMac, LineEnds::kBlanks);
    AppendPadded(record, journal, 3, Charset::kMac, LineEnds::kBlanks);
    record.Fill(3, ' ');
    AppendPadded(record, label, 30, Charset::kDOS, LineEnds::kBlanks);
    record.Fill(2, ' ');
    AppendPadded(record, piece, 8, Charset::kMac, LineEnds::kBlanks);
    record.Fill(25, ' ');
    record.Append('\r');
}

// ReadCEGI takes these columns apart again: year and month in 3 to 6, the journal in 7 to 9, the
// day in 10 and 11, the side in 55 and the cents from 56. The day is written apart from its month
// because the journal stands between them.
void CEGILine(const CPComptaEcriture& line, RecordText& record) {
    record.Append("E ");
    AppendDatePattern(record, line.date, "yM");
    AppendPadded(record, View(line.journal), 3, Charset::kMac, LineEnds::kBlanks);
    AppendDatePattern(record, line.date, "D");
    record.Append(' ');
    AppendPadded(record, View(line.compte.numero), 8, Charset::kMac, LineEnds::kBlanks, '0');
    record.Append(' ');
    record.Fill(10, ' ');
    PieceLabelBuffer pieceAndLabel;
    AppendPadded(record, PieceAndLabel(line.piece, line.libelle, pieceAndLabel), 23, Charset::kDOS, LineEnds::kBlanks);
    AppendSide(record, line.credit != 0.0);
    AppendZeroFilledCents(record, line.debit + line.credit);
    record.Append("\r\n");
}

std::string AmountOrEmpty(double value, std::string (*format)(double)) {
    return value != 0.0 ? format(value) : std::string();
}

// PointAmount's bytes on the right of `width` bytes; none for a zero.
void AppendPointAmount(RecordText& record, double value, std::size_t width) {
    Str255 buffer;
    AppendAlignedRight(record, value != 0.0 ? PointAmount(value, buffer) : std::string_view(), width);
}

void PomoLine(const CPComptaEcriture& line, RecordText& record) {
    AppendPadded(record, View(line.journal), 2);
    record.Append(';');
    AppendPadded(record, View(line.compte.numero), 7);
    record.Append(';');
    record.Fill(6, ' ');
    record.Append(';');
    PieceLabelBuffer pieceAndLabel;
    AppendPadded(record, PieceAndLabel(line.piece, line.libelle, pieceAndLabel), 16, Charset::kWindows, LineEnds::kCRLF);
    record.Append(';');
    AppendPadded(record, View(line.compte.intitule), 16, Charset::kWindows, LineEnds::kCRLF);
    record.Append(';');
    const std::size_t date = record.Size();
    AppendDatePattern(record, line.date, "D/M/Y");
    // The date is brought to ten characters counted from where it began, so a shorter or empty one
    // gets blanks and a longer one is cut.
    record.Resize(date + 10, ' ');
    record.Append(';');
    AppendPointAmount(record, line.debit, 15);
    record.Append(';');
    AppendPointAmount(record, line.credit, 15);
    record.Append("\r\n");
}

// The layouts built whole in `record`; false for those written field by field to a stream.
bool BuildLine(const CPComptaEcriture& line, std::uint8_t number, RecordText& record) {
    // A false answer leaves the record untouched and sends CPEcrituresLineWriter::Write on to
    // WriteLine. Apart from kFEC, a format with a case in neither writes nothing and raises
    // nothing, so a new one needs its case in one of the two.
    switch (number) {
    case format::kCielPC:
        CielPCLine(line, record);
        return true;
    case format::kCegidPRN:
        CegidPRNLine(line, record);
        return true;
    case format::kQuadratus:
        QuadratusLine(line, record);
        return true;
    case format::kCEGI:
        CEGILine(line, record);
        return true;
    case format::kPomo:
        PomoLine(line, record);
        return true;
    default:
        return false;
    }
}

}  // namespace

// The legal layout's lines built in one buffer kept from line to line: each field as a
// tab-separated record writes it (at most 255 bytes), a tab between them and CR LF at the end;
// the buffer is handed on when the next line might not fit. An export writes hundreds of
// thousands: each date's day and each day's digits are worked out once.
class CPEcrituresLineWriter::FECLine {
public:
    void Write(const CPComptaEcriture& line, CPStream& stream) {
        // One test of the room covers the whole line, which lets the Add helpers write without
        // looking at the buffer's end. The buffer goes out once fewer than 4610 of its 36880 bytes
        // are free: with lines of 200 bytes, before the 163rd.
        if (kRoom - mUsed < kLongestLine)
            Flush(stream);
        char movement[16];
        const std::size_t movementSize =
            static_cast<std::size_t>(std::to_chars(movement, movement + sizeof movement, line.mouvement).ptr - movement);
        const DayDigits& date = DigitsOf(line.date);
        char* const start = mText.get() + mUsed;
        char* end = start;
        // From here the eighteen fields follow kFECNames; the journal's code also stands for its
        // name.
        end = Add(end, line.journal);
        end = Add(end, line.journal);
        end = Add(end, movement, movementSize);
        end = Add(end, date.digits, date.size);
        end = Add(end, line.compte.numero);
        end = AddWindows(end, line.compte.intitule);
        end = AddEmpty(end, 2);
        // An entry without a piece gives its movement number as the piece reference, so that
        // column is not left empty.
        end = line.piece[0] == 0 ? Add(end, movement, movementSize) : Add(end, line.piece);
        end = Add(end, date.digits, date.size);
        end = AddWindows(end, line.libelle);
        end = AddAmount(end, line.debit);
        end = AddAmount(end, line.credit);
        end = AddWindows(end, line.lettrage);
        end = AddEmpty(end, 1);
        end = Add(end, date.digits, date.size);
        end = AddEmpty(end, 2);
        // The last field has left a tab behind it; CR takes its place, so tabs stand between the
        // fields and not after the last.
        end[-1] = '\r';
        *end++ = '\n';
        // Moved on when the line is whole: if a conversion throws half-way, the unfinished bytes
        // are not counted and the next line overwrites them.
        mUsed += static_cast<std::size_t>(end - start);
    }

    void Flush(CPStream& stream) {
        // Emptied first: a failing write leaves nothing to write again.
        const std::size_t used = std::exchange(mUsed, 0);
        if (used > 0)
            stream.WriteData(mText.get(), static_cast<std::uint32_t>(used));
    }

private:
    // Eighteen fields of at most 255 bytes, each with its tab, and the line end.
    static constexpr std::size_t kLongestLine = 18 * 256 + 2;
    static constexpr std::size_t kRoom = 8 * kLongestLine;

    static char* Add(char* end, const char* bytes, std::size_t size) {
        // This cap is what kLongestLine counts on: 255 bytes and a tab for a field.
        size = std::min<std::size_t>(size, 255);
        CopyShort(end, bytes, size);
        end += size;
        *end++ = '\t';
        return end;
    }
    // Fields are short: copied by fixed moves, the last overlapping, not by a copy of any length.
    static void CopyShort(char* to, const char* from, std::size_t size) {
        // The last move ends exactly at the text's end and may go over bytes already copied: 20
        // bytes go as 0 to 15 and 4 to 19, and 11 bytes as 0 to 7 and 3 to 10. Nothing past the
        // size is read or written.
        if (size >= 16) {
            for (std::size_t at = 0; at + 16 <= size; at += 16)
                std::memcpy(to + at, from + at, 16);
            std::memcpy(to + size - 16, from + size - 16, 16);
        } else if (size >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + size - 8, from + size - 8, 8);
        } else if (size >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + size - 4, from + size - 4, 4);
        } else if (size > 0) {
            // Covers one to three bytes without a further branch: size 1 writes place 0 three
            // times, size 2 writes 0, 1, 1 and size 3 writes 0, 1, 2.
            to[0] = from[0];
            to[size / 2] = from[size / 2];
            to[size - 1] = from[size - 1];
        }
    }
    static char* Add(char* end, ConstStringPtr text) { return Add(end, reinterpret_cast<const char*>(text + 1), text[0]); }
    static char* AddWindows(char* end, ConstStringPtr text) {
        if (IsPlain(text))
            return Add(end, text);
        Str255 converted;
        CopyPString(converted, text, 255);
        MacToWindowsPString(converted);
        return Add(end, converted);
    }
    // Plain ASCII without a CR converts to itself; looked at eight bytes at a time.
    static bool IsPlain(ConstStringPtr text) {
        constexpr std::uint64_t kHigh = 0x8080808080808080u;
        constexpr std::uint64_t kOnes = 0x0101010101010101u;
        const std::size_t length = text[0];
        // Starts after the length byte. With 11 characters one word covers 1 to 8 and the test
        // after the loop covers 9 to 11; a text under eight characters goes to that test alone.
        std::size_t at = 1;
        for (; at + 8 <= length + 1; at += 8) {
            std::uint64_t word;
            std::memcpy(&word, text + at, sizeof word);
            // The XOR turns a CR byte into zero, and subtracting one from a zero byte sets its top
            // bit, which was clear before: 0D becomes 00, then FF. The letter A, 41, becomes 4C,
            // then 4B, and sets nothing. A byte of 80 or more is caught by the first half of the
            // test.
            const std::uint64_t crs = word ^ (kOnes * '\r');
            if ((word & kHigh) != 0 || ((crs - kOnes) & ~crs & kHigh) != 0)
                return false;
        }
        return std::all_of(text + at, text + 1 + length, [](unsigned char c) { return c < 0x80 && c != '\r'; });
    }

    static char* AddAmount(char* end, double value) {
        // Half the amounts are a plain zero.
        if (value == 0.0 && !std::signbit(value)) {
            // Minus zero equals zero, so the sign bit is looked at too and leaves that value to
            // AmountChars. The separator is asked for anew each time, so a zero is written with
            // the one in force.
            const char zero[4] = {'0', static_cast<char>(GetDecimalSeparator()), '0', '0'};
            std::memcpy(end, zero, sizeof zero);
            end[sizeof zero] = '\t';
            return end + sizeof zero + 1;
        }
        end += AmountChars(end, value, 2);
        *end++ = '\t';
        return end;
    }
    static char* AddEmpty(char* end, int count) {
        std::memset(end, '\t', static_cast<std::size_t>(count));
        return end + count;
    }

    // A day's digits, kept by its month and day, so that the days of one year never take each
    // other's slot: an export's dates mostly fall on a few hundred days of a year or two.
    struct DayDigits {
        std::int64_t key = 0;  // 0: none yet (a day key never is)
        char digits[15];
        std::uint8_t size = 0;
    };

    static void Fill(DayDigits& kept, std::int64_t key) {
        // The text is worked out before the slot is touched, so a throw leaves the old key beside
        // its own digits; a key that matches therefore vouches for the digits.
        const std::string digits = DayKeyPattern(key, "YMD");
        kept.size = static_cast<std::uint8_t>(std::min(digits.size(), sizeof kept.digits));
        std::memcpy(kept.digits, digits.data(), kept.size);
        kept.key = key;
    }

    // Three ways in order of cost: the date just used, the first date of all, kept inside the
    // object, then the memos. The reference holds until a call with another date, which may fill
    // the same slot again.
    const DayDigits& DigitsOf(CPDate date) {
        // An operation's lines mostly share their date; only this lookup fills a slot, so the
        // last date's slot still holds its day.
        if (mLastDigits != nullptr && date == mLastDate)
            return *mLastDigits;
        mLastDate = date;
        // The first date is worked out alone: a writer of one line has no use for the memos.
        if (mLastDigits == nullptr) {
            Fill(mFirstDigits, CPDateSortKey(date, false));
            mLastDigits = &mFirstDigits;
            return mFirstDigits;
        }
        // Made at the second different date, so WriteEcriture, which makes a writer for its one
        // line, does not pay for them.
        if (!mMemos)
            mMemos = std::make_unique<Memos>();
        const std::int64_t key = mMemos->days.Of(date);
        // The key reads YYYYMMDD.
        const std::uint64_t monthDay = static_cast<std::uint64_t>(key) % 10000;
        DayDigits& kept = mMemos->digits[(monthDay / 100 * 32 + monthDay % 100) % mMemos->digits.size()];
        // 15 March 2023 takes slot 111 as well; the whole key tells the years apart, and the slot
        // is filled again.
        if (kept.key != key)
            Fill(kept, key);
        mLastDigits = &kept;
        return kept;
    }

    // Left as it comes: only what Write puts in is read.
    std::unique_ptr<char[]> mText = std::make_unique_for_overwrite<char[]>(kRoom);
    std::size_t mUsed = 0;
    struct Memos {
        CPDayKeyMemo days;
        std::array<DayDigits, 512> digits{};
    };
    std::unique_ptr<Memos> mMemos;
    DayDigits mFirstDigits;
    CPDate mLastDate = 0;
    // Points into this object or into its memos, so the object must stay where it was made; the
    // line writer holds it through a pointer.
    const DayDigits* mLastDigits = nullptr;
};

namespace {

void WriteLine(const CPComptaEcriture& line, std::uint8_t number, CPStream& stream, CPImExStructure* fields) {
    const double amount = line.debit + line.credit;
    const std::string label = Bytes(line.libelle);
    const std::string piece = Bytes(line.piece);
    const std::string movement = std::to_string(line.mouvement);
    switch (number) {
    case format::kCielMac: {
        CPTabCrStream tab(stream, true);
        WriteRecord(tab, {ShortDate(line.date), Bytes(line.compte.numero), Cut(Bytes(line.compte.intitule), 32),
                          LocaleAmount(line.debit), LocaleAmount(line.credit), Cut(label, 32), Bytes(line.journal),
                          "", "", piece, "", "", ""});
        break;
    }
    case format::kCielPCAnalytique: {
        CPTabCrStream tab(stream, false);
        std::vector<std::string> record = {
            QuotedWindows(movement),         QuotedWindows(Bytes(line.journal)),
            QuotedWindows(ShortDate(line.date)), QuotedWindows(Bytes(line.compte.numero)),
            QuotedWindows(Bytes(line.compte.intitule)), QuotedWindows(LocaleAmount(amount)),
            Side(line.credit != 0.0),        "B",
            QuotedWindows(label),            QuotedWindows(piece),
            QuotedWindows("10"),
        };
        // Four fields more, the first two empty, when the line has an analytical account;
        // otherwise the record ends at its eleventh field rather than with empty ones.
        if (line.analytique.numero[0] != 0) {
            record.insert(record.end(), {"", "", QuotedWindows(Bytes(line.analytique.numero)),
                                         QuotedWindows(Bytes(line.analytique.intitule))});
        }
        WriteRecord(tab, record);
        break;
    }
    case format::kEBP: {
        CPCSVStream csv(stream, ',', false);
        // The label is cut to 38 before the quotes go round it, so the closing quote is not lost;
        // the piece likewise at 8. The side follows the debit here: a line of two zeros gets C,
        // where Side gives D.
        WriteRecord(csv, {movement, DatePattern(line.date, "DMY"), Cut(Bytes(line.journal), 4),
                          Cut(Bytes(line.compte.numero), 15), "", "\"" + Cut(ToWindows(label), 38) + "\"",
                          "\"" + Cut(piece, 8) + "\"", PointAmount(amount), line.debit == 0.0 ? "C" : "D", "", "",
                          ""});
        break;
    }
    case format::kCegidCSV: {
        CPCSVStream csv(stream, ';', true);
        WriteRecord(csv, {DatePattern(line.date, "DMY"), Bytes(line.journal), Bytes(line.compte.numero), "",
                          Side(line.credit != 0.0), LocaleAmount(amount), ToWindows(label)});
        break;
    }
    case format::kCegidAuxiliaires: {
        CPCSVStream csv(stream, ';', true);
        WriteRecord(csv, {DatePattern(line.date, "D/M/Y"), Bytes(line.journal), Bytes(line.centralisateur.numero),
                          Bytes(line.auxiliaire.numero), Side(line.credit != 0.0), LocaleAmount(amount),
                          ToWindows(label)});
        break;
    }
    case format::kCCMXWinner: {
        CPCSVStream csv(stream, ';', true);
        const std::string debit = AmountOrEmpty(line.debit, LocaleAmount);
        const std::string credit = AmountOrEmpty(line.credit, LocaleAmount);
        WriteRecord(csv, {Bytes(line.journal), ShortDate(line.date), Bytes(line.compte.numero), "", "", debit, credit,
                          line.IsEuro() ? "EUR" : "FRF", debit, credit, piece, ToWindows(label), "", "", "", "", ""});
        break;
    }
    case format::kECG: {
        CPTabCrStream lines(stream, true);
        for (const std::string& value :
             {std::string("#ECG"), Bytes(line.journal), ShortDate(line.date), piece, Bytes(line.compte.numero),
              std::string(), label, std::string(), std::string("0"), LocaleAmount(amount),
              std::string(line.credit != 0.0 ? "1" : "0"), std::string(), std::string(), std::string(),
              std::string("0"), std::string("0")})
            WriteField(lines, value, true);
        break;
    }
    case format::kCoala: {
        CPTabCrStream tab(stream, false);
        // One letter stands for the currency: EUR gives E, FRF gives F, and a line without a
        // currency counts as euros.
        const std::string currency = Bytes(line.devise);
        WriteRecord(tab, {ShortDate(line.date), Bytes(line.journal), Bytes(line.compte.numero), piece, Cut(label, 40),
                          LocaleAmount(line.debit), LocaleAmount(line.credit),
                          currency.empty() ? "E" : currency.substr(0, 1)});
        break;
    }
    case format::kTexteMac:
    case format::kTextePC: {
        if (!HasChosenFields(fields))
            break;
        CPComptaEcritureStructure descriptor;
        if (number == format::kTexteMac) {
            CPTabCrStream tab(stream, true);
            WriteRecordFields(descriptor, &line, *fields, tab, true, 0);
        } else {
            WindowsFieldStream tab(stream);
            WriteRecordFields(descriptor, &line, *fields, tab, true, 0);
        }
        break;
    }
    default:
        break;
    }
}

// ---- receipts and expenses --------------------------------------------------------------------

constexpr double kZeroLimit = 0.0001;

void WriteCielLiberalMac(const CPComptaDepenseRecette& record, CPStream& stream) {
    CPTabCrStream tab(stream, true);
    const double gross = record.montant;
    const double vat = record.montantTva;
    const auto share = static_cast<std::int16_t>(record.pourcentage);
    const bool hasAccount = record.compte.numero[0] != 0;
    // Without an account the type is 3; with one, an amount above the limit gives 2 and any other
    // 1. The type carries the sign, so the amounts are written without theirs.
    const std::string type = !hasAccount ? "3" : (gross > kZeroLimit ? "2" : "1");
    const std::string none;
    WriteRecord(tab, {type, "0", ShortDate(record.date), Bytes(record.libelle), Bytes(record.nomMode),
                      Bytes(record.piece), Bytes(record.compteBanque.numero), Bytes(record.compteBanque.intitule),
                      LocaleAmount(std::abs(gross)), none, none, none, none, none, none});
    // An operation of -120 with VAT -20 and a share of 75: this record carries 120, 20, 75 and
    // (120 - 20) * 75 / 100 = 75, and the next one 120 * 25 / 100 = 30 with 25. At a share of 0 or
    // 100 one of the two is left out.
    if (hasAccount && share >= 1) {
        WriteRecord(tab, {type, "1", none, none, none, none, Bytes(record.compte.numero), Bytes(record.compte.intitule),
                          LocaleAmount(std::abs(gross)), Bytes(record.nomTva), LocaleAmount(std::abs(vat)),
                          std::to_string(share), LocaleAmount(std::abs((gross - vat) * share / 100)), none, none});
    }
    if (hasAccount && share < 100) {
        // The code is 2 after the record above; when that one is left out this one takes 1, so the
        // codes still start at 1.
        WriteRecord(tab, {type, share < 1 ? "1" : "2", none, none, none, none, Bytes(record.compte.numero),
                          Bytes(record.compte.intitule), LocaleAmount(std::abs(gross * (100 - share) / 100)), none,
                          none, std::to_string(100 - share), none, none, none});
    }
    if (record.compteTiers.numero[0] != 0) {
        WriteRecord(tab, {type, "101", none, none, none, none, Bytes(record.compteTiers.numero),
                          Bytes(record.compteTiers.intitule), LocaleAmount(std::abs(gross)), none, none, none, none,
                          none, none});
    }
}

void WriteCielLiberalPC(const CPComptaDepenseRecette& record, CPStream& stream) {
    CPTabCrStream tab(stream, true);
    const double gross = record.montant;
    const double vat = record.montantTva;
    // A VAT under a hundredth of a cent counts as none: its name and rate are then empty, though
    // the amount columns are still filled.
    const bool hasVAT = std::abs(vat) >= kZeroLimit;
    // The sign moves into the letter: -120 with VAT -20 gives D, then 100 net, 20 VAT and 120
    // gross, and a zero amount gives R. The converted texts are cut afterwards, so their widths
    // hold for what is written.
    WriteRecord(tab, {std::to_string(record.dataID), gross < 0 ? "D" : "R", DatePattern(record.date, "YMD"),
                      Bytes(record.compte.numero), Cut(ToWindows(Bytes(record.libelle)), 32),
                      hasVAT ? Cut(ToWindows(Bytes(record.nomTva)), 8) : "", hasVAT ? PointAmount(record.tauxTva) : "",
                      PointAmount(std::abs(gross - vat)), PointAmount(std::abs(vat)), PointAmount(std::abs(gross)),
                      PointAmount(static_cast<std::int16_t>(record.pourcentage)), "", Bytes(record.compteBanque.numero), Cut(ToWindows(Bytes(record.nomMode)), 8),
                      Cut(Bytes(record.piece), 12), Bytes(record.compteTiers.numero), "", record.pointe != 0 ? "T" : "F",
                      ""});
}

void WriteFECLiberal(const CPComptaDepenseRecette& record, CPStream& stream) {
    CPTabCrStream tab(stream, false);
    const double gross = record.montant;
    const std::string number = std::to_string(record.dataID);
    const std::string piece = Bytes(record.piece);
    const std::string date = DatePattern(record.date, "YMD");
    // Eighteen fields in the order of kFECNames, then the four that the header adds. The amount
    // falls on one side by its sign, -120 giving -120 and 0, 80 giving 0 and 80, and a record
    // without a piece gives its number instead.
    WriteRecord(tab, {Bytes(record.journal), Bytes(record.journal), number, date, Bytes(record.compte.numero),
                      ToWindows(Bytes(record.compte.intitule)), "", "", piece.empty() ? number : piece, date,
                      ToWindows(Bytes(record.libelle)), LocaleAmount(std::min(gross, 0.0)),
                      LocaleAmount(std::max(gross, 0.0)), "", "", date, "", "",
                      DatePattern(record.datePointage, "YMD"), "", "", Bytes(record.nomTiers)});
}

}  // namespace

// To be called before the first line; a format without a case gets no header. The separating
// streams are made with the same arguments as those of the format's lines, so a change here
// belongs there too.
void WriteEcrituresHeader(const QLRExportComptableInfos& settings, CPStream& stream, CPImExStructure* fields) {
    switch (settings.formatEcritures) {
    case format::kCielPCAnalytique: {
        CPTabCrStream tab(stream, false);
        WriteNames(tab, {"##Transfert"});
        WriteNames(tab, {"##Section", "Mvt"});
        break;
    }
    case format::kECG: {
        CPTabCrStream tab(stream, true);
        WriteNames(tab, {"#VER 2"});
        break;
    }
    case format::kCoala: {
        CPTabCrStream tab(stream, false);
        // 8E and 8F are e acute and e grave in Mac Roman. Some literals are split because a hex
        // escape takes in every hex digit after it: without the break, the c and e of "ce" or the
        // b of "bit" would join the escape.
        WriteNames(tab, {"Date", "Journal", "Compte", "Pi\x8F" "ce", "Libell\x8E", "D\x8E" "bit", "Cr\x8E" "dit",
                         "Devise"});
        break;
    }
    case format::kCielLiberalMac: {
        CPTabCrStream tab(stream, true);
        WriteNames(tab, {"Type d'\x8E" "criture", "Code ligne", "Date de l'\x8E" "criture",
                         "Libell\x8E de l'\x8E" "criture", "Mode de paiement", "R\x8E" "f\x8E" "rence", "Code du poste",
                         "Intitul\x8E du poste", "Montant", "Code TVA", "Montant de la TVA", "Pourcentage prof.",
                         "Montant HT pro", "Code analytique", "Nombre de titres"});
        break;
    }
    case format::kTexteMac:
        if (HasChosenFields(fields)) {
            CPTabCrStream tab(stream, true);
            WriteFreeLayoutHeader(tab, *fields);
        }
        break;
    case format::kTextePC:
        if (HasChosenFields(fields)) {
            WindowsFieldStream tab(stream);
            WriteFreeLayoutHeader(tab, *fields);
        }
        break;
    case format::kFEC: {
        CPTabCrStream tab(stream, false);
        WriteNames(tab, kFECNames);
        break;
    }
    case format::kFECLiberal: {
        CPTabCrStream tab(stream, false);
        std::vector<std::string> names(kFECNames.begin(), kFECNames.end());
        names.insert(names.end(), {"DateRglt", "ModeRglt", "NatOp", "IdClient"});
        WriteRecord(tab, names);
        break;
    }
    default:
        break;
    }
}

void WriteEcriture(const CPComptaEcriture& line, const QLRExportComptableInfos& settings, CPStream& stream,
                   CPImExStructure* fields) {
    // A writer for one line; without the Flush a line of the legal layout would be lost with its
    // buffer.
    CPEcrituresLineWriter writer(settings, stream, fields);
    writer.Write(line);
    writer.Flush();
}

CPEcrituresLineWriter::CPEcrituresLineWriter(const QLRExportComptableInfos& settings, CPStream& stream,
                                             CPImExStructure* fields)
    : mFormat(settings.formatEcritures), mStream(stream), mFields(fields) {}

// Defined here, where FECLine is a complete type that its owning pointer can delete. It does not
// flush: lines still gathered are dropped unless Flush was called.
CPEcrituresLineWriter::~CPEcrituresLineWriter() = default;

void CPEcrituresLineWriter::Write(const CPComptaEcriture& line) {
    // The buffer of 36880 bytes is made at the first such line, so writers of other formats do
    // without it.
    if (mFormat == format::kFEC) {
        if (!mFECLine)
            mFECLine = std::make_unique<FECLine>();
        mFECLine->Write(line, mStream);
        return;
    }
    mRecord.Clear();
    if (BuildLine(line, mFormat, mRecord)) {
        WriteBytes(mStream, mRecord.Bytes());
        return;
    }
    // The line's fields and separators gathered, then handed on in one write rather than one each.
    CPBufferStream gathered;
    // If a field throws half-way, nothing of the line has reached the caller's stream.
    WriteLine(line, mFormat, gathered, mFields);
    gathered.MoveTo(mStream);
}

void CPEcrituresLineWriter::Flush() {
    if (mFECLine)
        mFECLine->Flush(mStream);
}

void WriteEcrituresEnd() {}

void WriteDepenseRecette(const CPComptaDepenseRecette& record, const QLRExportComptableInfos& settings,
                         CPStream& stream, CPImExStructure* /*fields*/) {
    // Writes straight to the stream, so no flush is needed afterwards; the formats of the
    // double-entry lines write nothing here.
    switch (settings.formatEcritures) {
    case format::kCielLiberalMac:
        WriteCielLiberalMac(record, stream);
        break;
    case format::kCielLiberalPC:
        WriteCielLiberalPC(record, stream);
        break;
    case format::kFECLiberal:
        WriteFECLiberal(record, stream);
        break;
    default:
        break;
    }
}
