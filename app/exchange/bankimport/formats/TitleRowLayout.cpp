/*
 * Reads statements whose format is described by a TitleRowLayout: it recognises the rows at the
 * top, then turns each operation line into a BankCsvLine. Detection and import share ReadHeader,
 * which rewinds first, so either can run on a stream left anywhere. During an import one reader
 * serves both the header and the lines, and the stream's position is the state that carries from
 * one to the next. ReadTitleRowLine first collects a line's cells, then converts them by the
 * layout's date, label and amount forms. Installing a layout ties both paths to its address.
 */
#include "app/exchange/bankimport/formats/TitleRowLayout.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/formats/LabelledCsvStatement.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"

#include <optional>
#include <string>
#include <string_view>

namespace {

// Size of the cell array in ReadTitleRowLine, which is filled up to the layout's count without a
// further test. A layout's count must therefore be from 1 to 16; a wider one needs this raised
// first.
constexpr int kMaxCells = 16;

// One title of a row's cells, the alternatives of "a|b" each tried.
bool TitleIs(ConstStringPtr cell, std::string_view title, BankTitleMatch match) {
    // For "Mopntant|Montant" the bar is at 8, so the first pass compares "Mopntant" and the second
    // starts at 9 with "Montant". Each alternative is copied to a string because BankTitleIs takes
    // a C string and a view ends without a terminator.
    for (std::size_t from = 0;;) {
        const std::size_t bar = title.find('|', from);
        const std::string one(title.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from));
        if (one == "*" || BankTitleIs(cell, one.c_str(), match))
            return true;
        if (bar == std::string_view::npos)
            return false;
        from = bar + 1;
    }
}

// Stops at the first cell that does not match and leaves the stream there, so after a false the
// caller has to rewind before trying anything else.
bool ReadTitleRow(CPFormattedStream& stream, const StatementTitleRow& row, BankTitleMatch match) {
    // The cells must not be null, as a string_view cannot be made from a null pointer. That is why
    // ReadHeader tests the detector's row before passing it.
    const std::string_view cells(row.cells);
    StatementField cell;
    for (std::size_t from = 0;;) {
        const std::size_t semicolon = cells.find(';', from);
        const bool last = semicolon == std::string_view::npos;
        // Each title but the last needs another cell after it. The last needs one only under
        // kGoesOn; otherwise it may also close the line.
        const bool read = last && row.end != TitleRowEnd::kGoesOn ? ReadStatementField(stream, cell)
                                                                   : ReadInnerStatementField(stream, cell);
        if (!read || !TitleIs(cell.text, cells.substr(from, last ? std::string_view::npos : semicolon - from), match))
            return false;
        if (last)
            break;
        from = semicolon + 1;
    }
    // A row with more cells than its titles is refused here: five titles under kEndsLine do not
    // match a row of six cells.
    if (row.end == TitleRowEnd::kEndsLine && !cell.endOfRecord)
        return false;
    // This looks at the last matched cell, before any skipping, whereas kMoreAfterRow is tested
    // below once the rest of the row is behind.
    if (row.next == TitleRowNext::kMoreLines && cell.endOfStream)
        return false;
    // Leaves the stream at the start of the next line. When the last cell already ended the record
    // nothing may be skipped, or the following line would be lost.
    if (row.end != TitleRowEnd::kEndsLine && !cell.endOfRecord)
        SkipStatementRecordRest(stream);
    return row.next != TitleRowNext::kMoreAfterRow || !StatementAtEnd(stream);
}

// The start rows are read in both modes; only the titles can differ. At position 23 the detector
// is content with "Numéro de compte" and a following cell, while the import checks the eleven
// titles in full.
bool ReadHeader(const TitleRowLayout& layout, BankCsvReader& reader, bool detecting) {
    CPFormattedStream& stream = *reader.stream;
    stream.SetPosition(0, CPStream::kFromStart);
    for (const StatementTitleRow& row : layout.startRows)
        if (!ReadTitleRow(stream, row, layout.match))
            return false;
    if (detecting && layout.detected.cells != nullptr)
        return ReadTitleRow(stream, layout.detected, layout.match);
    return ReadTitleRow(stream, layout.titles, layout.match);
}

// ---- Values ---------------------------------------------------------------------------------------

std::string Kept(ConstStringPtr text, bool (*keep)(char c)) {
    std::string kept;
    // In a Pascal string byte 0 is the length and the text begins at 1. The index is an int so
    // that the loop also ends for a length of 255, which a one-byte index could not pass.
    for (int index = 1; index <= text[0]; ++index) {
        const char c = static_cast<char>(text[index]);
        if (keep(c))
            kept += c;
    }
    return kept;
}

// Filters first and lets ReadBankAmount judge what is left: with NotPoint, "1.234,50" reaches it
// as "1234,50".
double ReadKept(ConstStringPtr text, bool (*keep)(char c)) {
    return ReadBankAmount(CPPString::FromCString(Kept(text, keep).c_str()).GetPtr());
}

bool NotPoint(char c) {
    return c != '.';
}

// "1,234.56" whatever the user's separators; a failure leaves 0.
double ReadEnglishPointAmount(ConstStringPtr text) {
    std::string amount;
    bool pointSeen = false;
    for (int index = 1; index <= text[0]; ++index) {
        const char c = static_cast<char>(text[index]);
        if (c == '"' || c == ',')
            continue;
        // The first point becomes the user's own decimal separator, which PStringToDouble expects.
        // With a comma as separator, "1,234.56" is passed on as "1234,56".
        if (c == '.' && !pointSeen) {
            pointSeen = true;
            amount += static_cast<char>(GetDecimalSeparatorChar());
            continue;
        }
        amount += c;
    }
    double value = 0.0;
    PStringToDouble(CPPString::FromCString(amount.c_str()).GetPtr(), value);
    return value;
}

// "$1,234.50": commas group, the point is decimal; an empty field is 0.
double ReadSpreadsheetAmount(ConstStringPtr text) {
    std::string amount;
    for (int index = 1; index <= text[0]; ++index) {
        const char c = static_cast<char>(text[index]);
        if (c == ',' || c == '$')
            continue;
        // The grouping commas are gone before the point turns into a comma, so the two cannot be
        // confused: "$1,234.50" becomes "1234,50".
        amount += c == '.' ? ',' : c;
    }
    Str255 cleaned;
    CopyPString(cleaned, CPPString::FromCString(amount.c_str()), 255);
    TrimPString(cleaned);
    return ReadBankAmount(cleaned);
}

// Commas with three or more characters after them are thousands separators.
double ReadThousandsCommasAmount(ConstStringPtr text) {
    std::string amount(reinterpret_cast<const char*>(text + 1), text[0]);
    // Only the first comma left is examined in each pass. "1,234,56" has six characters after it,
    // so it goes, giving "1234,56"; now two follow and the comma stays as the decimal one. "1,234"
    // becomes 1234.
    for (std::size_t comma = amount.find(','); comma != std::string::npos && amount.size() - comma - 1 >= 3;
         comma = amount.find(','))
        amount.erase(comma, 1);
    Str255 cleaned;
    CopyPString(cleaned, CPPString::FromCString(amount.c_str()), 255);
    TrimPString(cleaned);
    return ReadBankAmount(cleaned);
}

// The balance goes through here in the same form as the amount. Forms differ on failure: those
// ending in ReadBankAmount leave the matter to it, while the apostrophe and English forms give 0.
double ReadAmount(StatementAmountForm form, ConstStringPtr text) {
    Str255 trimmed;
    TrimmedCopy(trimmed, text);
    switch (form) {
    case StatementAmountForm::kAsRead:
        return ReadBankAmount(text);
    case StatementAmountForm::kTrimmed:
        return ReadBankAmount(trimmed);
    case StatementAmountForm::kApostropheGrouped: {
        double value = 0.0;
        ReadPointDecimalAmount(text, '\'', value);
        return value;
    }
    case StatementAmountForm::kEnglishPoint:
        return ReadEnglishPointAmount(text);
    case StatementAmountForm::kDotsDropped:
        return ReadKept(text, NotPoint);
    case StatementAmountForm::kTrimmedDotsDropped:
        return ReadKept(trimmed, NotPoint);
    case StatementAmountForm::kSpreadsheet:
        return ReadSpreadsheetAmount(text);
    case StatementAmountForm::kThousandsCommas:
        return ReadThousandsCommasAmount(text);
    case StatementAmountForm::kDigitsOnly:
        // Drops currency signs, letters and blanks: "-12,50 EUR" is read as "-12,50". The minus is
        // kept where it stands.
        return ReadKept(text, [](char c) { return (c >= '0' && c <= '9') || c == ',' || c == '-' || c == '.'; });
    }
    return 0.0;
}

CPDate ReadDate(const StatementColumns& columns, ConstStringPtr text) {
    switch (columns.dateForm) {
    case StatementDateForm::kBank:
        return ReadBankDate(text);
    case StatementDateForm::kBankDots: {
        Str255 date;
        // The cell is const, so the points are replaced in a copy: "31.12.2023" is read as
        // "31/12/2023".
        CopyPString(date, text, 255);
        for (int index = 1; index <= date[0]; ++index)
            if (date[index] == '.')
                date[index] = '/';
        return ReadBankDate(date);
    }
    case StatementDateForm::kFixedFrom2000:
        // The length is tested first, so the year is taken only from a text of at least 8
        // characters. The exception leaves the line reader at once instead of returning false as
        // at the end of the lines.
        if (text[0] < 8 || PStringToNum(CPPString::FromSubstring(text, columns.yearAt, 4).GetPtr()) < 2000)
            throw CPException::FromStringList(258, 9);
        break;
    case StatementDateForm::kFixed:
        break;
    }
    return FixedPlaceDate(text, columns.dayAt, columns.monthAt, columns.yearAt);
}

void LabelPart(StatementLabelForm form, ConstStringPtr text, bool quoted, StringPtr part) {
    CopyPString(part, text, 255);
    switch (form) {
    case StatementLabelForm::kAsRead:
        break;
    case StatementLabelForm::kWindowsTrimmed:
        // Conversion works on the copy in part, so the cell itself keeps the bytes it was read
        // with.
        WindowsToMacPString(part);
        TrimPString(part);
        break;
    case StatementLabelForm::kWindows:
        WindowsToMacPString(part);
        break;
    case StatementLabelForm::kAeAsBlank:
        for (int index = 1; index <= part[0]; ++index)
            if (part[index] == 230)
                part[index] = ' ';
        break;
    case StatementLabelForm::kQuotesOff:
        // The reader takes the quotes off a quoted field; other texts lose their ends here.
        if (!quoted) {
            // The part is emptied first, so a text of one character or none gives an empty label.
            // A text of six characters keeps the four from its second on.
            part[0] = 0;
            if (text[0] >= 2)
                CopyPString(part, CPPString::FromSubstring(text, 2, text[0] - 2), 255);
        }
        break;
    }
}

// The first part is written straight into libelle and replaces what was there, so a layout must
// name at least one label column. The parts follow the order of the list, not that of the columns.
void ReadLabel(const StatementColumns& columns, const StatementField* cells, bool quoted, StringPtr libelle) {
    LabelPart(columns.labelForm, cells[columns.label[0]].text, quoted, libelle);
    for (std::size_t k = 1; k < columns.label.size(); ++k) {
        Str255 part;
        LabelPart(columns.labelForm, cells[columns.label[k]].text, quoted, part);
        if (columns.join == StatementLabelJoin::kBlank) {
            AppendLabelPart(libelle, part);
        } else {
            // The first byte is the Pascal length, 3. The separator is added even around an empty
            // part: "A", "" and "B" give "A /  / B".
            static const unsigned char kSeparator[] = "\x03 / ";
            AppendPString(libelle, kSeparator);
            AppendPString(libelle, part);
        }
    }
}

double ReadLineAmount(const StatementColumns& columns, const StatementField* cells) {
    const ConstStringPtr debit = cells[columns.amount].text;
    switch (columns.sides) {
    case StatementAmountSides::kOne:
        return ReadAmount(columns.amountForm, debit);
    case StatementAmountSides::kDebitOrCredit:
        // The field's length decides, not its value. A debit of "12,50" gives -12.5, and the
        // credit is read only when the debit field is empty.
        if (debit[0] != 0)
            return -ReadAmount(columns.amountForm, debit);
        if (cells[columns.credit].text[0] != 0)
            return ReadAmount(columns.amountForm, cells[columns.credit].text);
        return 0.0;
    case StatementAmountSides::kCreditLessDebit: {
        // Both fields are converted on each line, so the form has to accept an empty one. With
        // kSpreadsheet, an empty credit and a debit of "1,200.00" give 0 - 1200 = -1200.
        const double credit = ReadAmount(columns.amountForm, cells[columns.credit].text);
        return credit - ReadAmount(columns.amountForm, debit);
    }
    }
    return 0.0;
}

// The fields left on the line, each after one blank while the label has room.
void AppendRestToLabel(CPFormattedStream& stream, StatementLabelForm form, StringPtr libelle) {
    StatementField more;
    do {
        if (!ReadStatementField(stream, more))
            break;
        // A full label stops the appending but not the reading: the loop must still reach the end
        // of the record so that the next call starts on a new line.
        if (libelle[0] < 255) {
            static const unsigned char kBlank[] = "\x01 ";
            AppendPString(libelle, kBlank);
            Str255 part;
            LabelPart(form, more.text, false, part);
            AppendPString(libelle, part);
        }
    } while (!more.endOfRecord);
}

// A plain layout keeps BankCsvImport's defaults. Only kAskingBalance uses the interactive flag.
BankCsvImport ImportTaking(StatementTaking taking, bool interactive) {
    BankCsvImport how;
    switch (taking) {
    case StatementTaking::kPlain:
        break;
    case StatementTaking::kLineBalance:
        how = BankCsvImport::WithLineBalance();
        break;
    case StatementTaking::kAskingBalance:
        how = BankCsvImport::AskingBalance(true, interactive);
        break;
    case StatementTaking::kCardLinesLastBalance:
        how.lastBalanceToday = true;
        how.cardAware = true;
        break;
    case StatementTaking::kCardLines:
        how.cardAware = true;
        break;
    }
    return how;
}

}  // namespace

bool ReadTitleRowHeader(const TitleRowLayout& layout, BankCsvReader& reader) {
    return ReadHeader(layout, reader, false);
}

bool ReadTitleRowLine(const TitleRowLayout& layout, BankCsvReader& reader, BankCsvLine& line) {
    // Clears the previous line's values; a balance or currency the layout has no column for would
    // otherwise carry over.
    line = BankCsvLine();
    const StatementColumns& columns = layout.columns;
    CPFormattedStream& stream = *reader.stream;
    StatementField cells[kMaxCells];
    const int count = columns.count;
    const bool restInLabel = columns.end == StatementLineEnd::kRestInLabel;
    bool quoted = false;
    for (int index = 0; index < count; ++index) {
        // The reader removes the quotes, so the cell can no longer tell whether it had any. One
        // byte is looked at before the field is read, then the stream is put back; the end test
        // avoids reading past the last byte.
        if (columns.labelForm == StatementLabelForm::kQuotesOff && index == columns.label[0] &&
            !StatementAtEnd(stream)) {
            const std::uint32_t start = stream.GetPosition();
            quoted = stream.ReadByte() == '"';
            stream.SetPosition(static_cast<std::int32_t>(start), CPStream::kFromStart);
        }
        // With a count of 9 and kRestInLabel, the ninth cell too must be followed by another, as
        // the label continues there.
        const bool inner = index + 1 < count || restInLabel;
        if (!(inner ? ReadInnerStatementField(stream, cells[index]) : ReadStatementField(stream, cells[index])))
            return false;
    }
    const bool ended = cells[count - 1].endOfRecord;
    // A line that must end with its last cell, which a separator follows as the file's last byte,
    // was cut after that separator.
    const bool endsLine =
        columns.end == StatementLineEnd::kEndsLine || columns.end == StatementLineEnd::kEndsLineAfterValues;
    // Comes before the tests that return false, so that a file cut short is refused rather than
    // taken for the normal end of its lines.
    if (endsLine && StatementFieldPromisesMore(cells[count - 1]))
        RefuseDamagedStatement();
    // Returning before the conversions means a closing line of another shape cannot raise a date
    // or amount error. With kEndsLineAfterValues the values are converted first, so such an error
    // comes before the refusal at the end.
    if (columns.end == StatementLineEnd::kEndsLine && !ended)
        return false;
    if (columns.end == StatementLineEnd::kRestSkipped && !ended)
        SkipStatementRecordRest(stream);
    line.date = ReadDate(columns, cells[columns.date].text);
    ReadLabel(columns, cells, quoted, line.libelle);
    line.amount = ReadLineAmount(columns, cells);
    if (columns.balance >= 0)
        line.balance = ReadAmount(columns.amountForm, cells[columns.balance].text);
    if (columns.currency >= 0)
        line.currency = PStringToOSType(cells[columns.currency].text);
    // Must follow ReadLabel, which overwrites libelle. The stream is still on the same line here,
    // just after the last counted cell.
    if (restInLabel)
        AppendRestToLabel(stream, columns.labelForm, line.libelle);
    return columns.end != StatementLineEnd::kEndsLineAfterValues || ended;
}

void ReadWithTitleRowLayout(const TitleRowLayout& layout, CPTabCrStream& tab, CPCSVStream& separated,
                            const std::function<void(BankCsvReader& reader)>& read) {
    switch (layout.stream) {
    case TitleRowStream::kTab: {
        BankCsvReader reader(tab);
        read(reader);
        return;
    }
    case TitleRowStream::kSqueezedSemicolon: {
        // The copy has to live until read returns, since the reader works on its fields. The same
        // holds for the guard in the next case, whose destructor ends the temporary settings.
        SqueezedCsvCopy copy(separated);
        separated.SetSeparator(';');
        BankCsvReader reader(copy.Fields());
        read(reader);
        return;
    }
    case TitleRowStream::kGuardedComma:
    case TitleRowStream::kGuardedSemicolon: {
        const StatementCsvGuard guard(separated, layout.stream == TitleRowStream::kGuardedComma ? ',' : ';');
        BankCsvReader reader(separated);
        read(reader);
        return;
    }
    case TitleRowStream::kSemicolon:
        separated.SetSeparator(';');
        break;
    // Nothing is set here, so these layouts import with the separator that detection left on the
    // reader.
    case TitleRowStream::kAsItIs:
    case TitleRowStream::kSemicolonWhenDetecting:
        break;
    }
    BankCsvReader reader(separated);
    read(reader);
}

bool DetectTitleRowLayout(const TitleRowLayout& layout, CPTabCrStream& tab, CPCSVStream& separated,
                          const CPFileSpec& file) {
    // The name is tested before anything is set, so a file with another extension leaves the
    // separator as it was.
    if (layout.extension != nullptr &&
        !FileSpecNameEndsWith(file, CPPString::FromCString(layout.extension).GetPtr(), false))
        return false;
    const bool tabbed = layout.stream == TitleRowStream::kTab;
    const bool guarded =
        layout.stream == TitleRowStream::kGuardedComma || layout.stream == TitleRowStream::kGuardedSemicolon;
    // This setting outlasts the call, whether or not the header matches. The import of a
    // kSemicolonWhenDetecting layout relies on it.
    if (!tabbed && !guarded && layout.stream != TitleRowStream::kAsItIs)
        separated.SetSeparator(';');
    CPFormattedStream& stream = tabbed ? static_cast<CPFormattedStream&>(tab) : separated;
    return DetectBankHeader(stream, [&] {
        // Held inside the callback, the guard covers just the header reading and is released
        // before DetectBankHeader returns. It is optional because the other streams need none.
        std::optional<StatementCsvGuard> guard;
        if (guarded)
            guard.emplace(separated, layout.stream == TitleRowStream::kGuardedComma ? ',' : ';');
        BankCsvReader reader(stream);
        return ReadHeader(layout, reader, true);
    });
}

void ImportTitleRowFile(const TitleRowLayout& layout, QLRCompteTel& module, CPStream& store,
                        QLRStatementSource& source) {
    const BankCsvImport how = ImportTaking(layout.taking, source.interactive);
    // Both callbacks use the same reader, so the first operation line is read from where the
    // header stopped. They borrow the reader and the layout by reference and are valid only during
    // this call.
    ReadWithTitleRowLayout(layout, source.tab, source.separated, [&](BankCsvReader& reader) {
        ImportBankCsvFile(
            module, store, [&] { return ReadTitleRowHeader(layout, reader); },
            [&](BankCsvLine& line) { return ReadTitleRowLine(layout, reader, line); }, how);
    });
}

void InstallTitleRowLayout(const TitleRowLayout& layout) {
    // Both functions capture this pointer by value; capturing the parameter by copy would
    // duplicate the layout and its vectors in each of them.
    const TitleRowLayout* kept = &layout;
    SetStatementLayout(
        layout.position,
        [kept](QLRStatementSource& source) {
            return DetectTitleRowLayout(*kept, source.tab, source.separated, source.spec);
        },
        [kept](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportTitleRowFile(*kept, module, store, source);
        });
}
