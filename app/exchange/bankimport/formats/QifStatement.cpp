/*
 * Recognises and imports QIF files, in which the first character of a line is a code and "^"
 * closes a record. Detection looks at the first character of the file, then samples records to
 * find the encoding, the date order and the layout variant, which the source carries over to the
 * import. The import walks the file by peeking at the kind of the next line and calling the
 * matching record reader. These readers share one stream and put back a line that belongs to the
 * next one, so each must leave the stream exactly where the following read begins.
 */
#include "app/exchange/bankimport/formats/QifStatement.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/QLRCompteTel.h"
#include "app/exchange/bankimport/formats/BankCsvLine.h"
#include "documents/account/QLRCompte.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "model/records/BankIdentity.h"

#include <algorithm>
#include <string>

namespace {

std::string QifText(ConstStringPtr text) {
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// Cuts the text to the capacity, which must not exceed 255 because the length goes into one byte.
// The destination needs one byte more than the capacity.
void QifCopyText(StringPtr destination, const std::string& text, std::size_t capacity) {
    const std::size_t length = std::min(text.size(), capacity);
    destination[0] = static_cast<unsigned char>(length);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), destination + 1);
}

// A blank between the field's text and the new one.
void QifAppendText(StringPtr field, const std::string& text) {
    std::string whole = QifText(field);
    if (!whole.empty())
        whole += ' ';
    whole += text;
    QifCopyText(field, whole, 127);
}

std::string QifTrimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool QifEndOfStream(CPFormattedStream& stream) { return stream.GetPosition() >= stream.GetSize(); }

// The next non-empty line as read, with the position it began at; false at the end of the stream.
bool ReadRawQifLine(CPFormattedStream& stream, StringPtr line, std::uint32_t& start) {
    while (!QifEndOfStream(stream)) {
        // Taken anew for each line, so that start belongs to the line returned and a caller can go
        // back to it with SetPosition.
        start = stream.GetPosition();
        bool endOfRecord = false;
        stream.ReadField(line, endOfRecord);
        if (line[0] != 0)
            return true;
    }
    return false;
}

// Encoding 2 is UTF-8; any other value is read as Windows text. The line is converted in place, so
// anything that needs the raw bytes has to look first.
void ConvertQifLine(StringPtr line, std::uint8_t encoding) {
    if (encoding == 2)
        UTF8ToMacRomanPString(line);
    else
        WindowsToMacPString(line);
}

// The next non-empty line converted to Mac Roman, cut into its code and text.
bool ReadQifCodeLine(QifReader& reader, unsigned char& code, std::string& text, std::uint32_t& start, bool trim) {
    Str255 line;
    if (!ReadRawQifLine(*reader.stream, line, start))
        return false;
    ConvertQifLine(line, reader.encoding);
    // A line the conversion leaves empty gets code 0, which the record readers ignore. Returning
    // false here would look like the end of the stream.
    if (line[0] == 0) {
        code = 0;
        text.clear();
        return true;
    }
    code = line[1];
    text = QifText(line).substr(1);
    if (trim)
        text = QifTrimmed(text);
    return true;
}

// QIF dates may be padded with blanks and set the year off with an apostrophe: "1/ 5'04" becomes
// "1/5/04".
std::string QifDateText(const std::string& text) {
    std::string date;
    for (char c : text)
        if (c != ' ')
            date += c;
    const std::size_t quote = date.find('\'');
    if (quote != std::string::npos)
        date[quote] = '/';
    return date;
}

void ReadQifDate(const std::string& text, bool swap, CPDate& date) {
    Str255 value;
    QifCopyText(value, QifDateText(text), 255);
    if (swap)
        SwapDayMonthText(value);
    date = ReadBankDate(value);
}

void ReadQifAmountOrThrow(const std::string& text, double& value) {
    Str255 field;
    QifCopyText(field, text, 255);
    if (!ParseQifAmount(field, value))
        throw CPException::FromStringList(258, 11);
}

// The texts compared are already in Mac Roman, hence the bytes 0x8F for "è" and 0x8E for "é".
bool IsQifPaymentKind(const std::string& text) {
    static const char* const kKinds[] = {"Carte", "Ch\x8f" "que", "Pr\x8elvmt"};
    Str255 value;
    QifCopyText(value, text, 255);
    for (const char* kind : kKinds)
        if (EqualPStrings(value, CPPString::FromCString(kind).GetPtr(), false))
            return true;
    return false;
}

// Gives the place in the list counted from 1, so that 0 can mean no action. The form with a final
// "X" has the same number: "Sell" and "SellX" both give 2.
std::uint8_t QifActionOf(const std::string& text) {
    static const char* const kActions[] = {"Buy", "Sell", "Div", "StkSplit", "RtrnCap",
                                           "ShrsIn", "ShrsOut", "MiscInc", "MiscExp"};
    for (std::uint8_t index = 0; index < 9; ++index) {
        const std::string action = kActions[index];
        if (text == action || text == action + "X")
            return static_cast<std::uint8_t>(index + 1);
    }
    return 0;
}

// The decimal mark is the last ",", "." or ";" among the characters `from` to `to` from the end.
bool ParseQifNumber(ConstStringPtr source, double& value, int from, bool dropNoBreakSpace) {
    std::string text = QifText(source);
    const int length = static_cast<int>(text.size());
    // In "1,234.56" the third character from the end is ".", so the search stops there, the comma
    // before it is dropped and the text becomes "1234,56". Looking no further than the fifth
    // character from the end allows four decimals, as in "10.1234". Without a mark in that range
    // the text goes on unchanged.
    for (int back = from; back <= 5 && back <= length; ++back) {
        const std::size_t at = static_cast<std::size_t>(length - back);
        const char c = text[at];
        if (c == ',' || c == '.' || c == ';') {
            std::string kept;
            for (std::size_t index = 0; index < at; ++index)
                if ((text[index] >= '0' && text[index] <= '9') || text[index] == '-')
                    kept += text[index];
            text = kept + "," + text.substr(at + 1);
            break;
        }
    }
    std::string cleaned;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The byte 0xA0 is dropped for amounts but kept for quantities, as the caller's flag says.
        if ((byte == 0xA0 && dropNoBreakSpace) || byte == 0xC2 || byte == 0xE5)
            continue;
        cleaned += c;
    }
    Str255 field;
    QifCopyText(field, cleaned, 255);
    if (!PStringToDouble(field, value)) {
        Beep();
        return false;
    }
    return true;
}

// What one record showed. SniffQifTransaction resets the three flags on entry but not the
// encoding, which stays at 2 once a line looked like UTF-8.
struct QifSniffFindings {
    std::uint8_t encoding = 1;
    bool investment = false;
    bool splitsFollow = false;
    bool usDates = false;
};

// One record looked at: its encoding, date order, investment lines and layout variant.
bool SniffQifTransaction(QifReader& reader, int listType, std::uint8_t& variant, QifSniffFindings& found) {
    found.investment = false;
    found.splitsFollow = false;
    found.usDates = false;
    bool sawCategory = false;
    bool sawN = false, sawM = false, sawP = false;
    std::string nText, mText, pText;
    for (;;) {
        Str255 line;
        std::uint32_t start = 0;
        if (!ReadRawQifLine(*reader.stream, line, start))
            return false;
        // Tested on the raw bytes, because the conversion below overwrites them. From the first
        // such line on, the rest of the record is converted as UTF-8.
        if (LooksLikeUTF8(line))
            found.encoding = 2;
        ConvertQifLine(line, found.encoding);
        if (line[0] == 0)
            continue;
        const unsigned char code = line[1];
        const std::string text = QifTrimmed(QifText(line).substr(1));
        bool recordEnds = false;
        switch (code) {
            case 'D': {
                Str255 date;
                QifCopyText(date, QifDateText(text), 255);
                // Only a date that cannot be read day first counts: "12/31/04" proves the month
                // comes first, while "05/04/04" fits both orders and proves nothing.
                found.usDates = IsMonthDayText(date) && !IsDayMonthText(date);
                break;
            }
            case 'I':
            case 'O':
            case 'Q':
            case 'Y':
                found.investment = true;
                break;
            case 'L':
                sawCategory = true;
                break;
            case 'M':
                sawM = true;
                mText = text;
                break;
            case 'N':
                sawN = true;
                nText = text;
                break;
            case 'P':
                sawP = true;
                pText = text;
                break;
            case '$':
            case 'E':
            case 'S':
                // In an ordinary list these codes open the splits, so the line is put back for
                // ReadQifSplit. In an investment record they belong to the record itself.
                if (listType != 4 && !found.investment) {
                    reader.stream->SetPosition(static_cast<std::int32_t>(start), CPStream::kFromStart);
                    found.splitsFollow = true;
                    recordEnds = true;
                }
                break;
            case '^':
                recordEnds = true;
                break;
            default:
                break;
        }
        if (recordEnds)
            break;
    }
    if (!sawN && !sawM && !sawP && sawCategory)
        return true;
    // Variant 3 has the payment kind in M and the label in N, as "NBoulangerie" with "MCarte".
    // Variant 4 has the kind in N, the label in P and an empty M. ReadQifTransaction uses the
    // number to send the label to the memo and to leave the kind out.
    if (sawN && sawM && !nText.empty() && !mText.empty() && !sawP && IsQifPaymentKind(mText))
        variant = 3;
    else if (mText.empty() && sawN && sawP && sawM && !nText.empty() && !pText.empty() && IsQifPaymentKind(nText))
        variant = 4;
    return true;
}

// The statement holds a line ending a QIF record, as any QIF does and no other statement.
bool HoldsQifRecordEnd(CPFormattedStream& stream) {
    stream.SetPosition(0, CPStream::kFromStart);
    bool found = false;
    Str255 line;
    std::uint32_t start = 0;
    while (!found && ReadRawQifLine(stream, line, start))
        found = line[1] == '^';
    stream.SetPosition(0, CPStream::kFromStart);
    return found;
}

// A line of blanks and control characters alone, such as an end-of-file mark, holds nothing.
bool QifLineHoldsSomething(ConstStringPtr line) {
    return std::any_of(line + 1, line + 1 + line[0], [](unsigned char c) { return c > ' '; });
}

}  // namespace

// Reads the whole file for its last line with content and refuses the file unless that line is "^"
// or a complete header. A file ending on "T-12.50" is refused, one ending on "!Type:Bank" and a
// line end passes, and one with no content at all passes as well.
void RefuseUnclosedQifRecord(CPFormattedStream& stream) {
    stream.SetPosition(0, CPStream::kFromStart);
    unsigned char last = 0;
    std::uint32_t lastEnd = 0;
    Str255 line;
    std::uint32_t start = 0;
    while (ReadRawQifLine(stream, line, start)) {
        if (QifLineHoldsSomething(line)) {
            last = line[1];
            // Recorded only for lines with content, so blank lines or an end-of-file mark after a
            // header do not move the place checked below.
            lastEnd = stream.GetPosition();
        }
    }
    // A header the file ends inside was cut as much as a record without its "^": the field reader
    // stopped on the file's end, not on a line end.
    bool headerEnded = true;
    if (last == '!') {
        stream.SetPosition(static_cast<std::int32_t>(lastEnd - 1), CPStream::kFromStart);
        const unsigned char after = stream.ReadByte();
        headerEnded = after == '\r' || after == '\n';
    }
    stream.SetPosition(0, CPStream::kFromStart);
    if (last != 0 && last != '^' && (last != '!' || !headerEnded))
        RefuseDamagedStatement();
}

// Only stores the settings; it neither moves nor reads the stream. Variant 1 is the ordinary
// layout, and a swapDayMonth other than 0 means that dates have the month first.
void InitQifReader(QifReader& reader, CPFormattedStream& stream, std::uint8_t variant, std::uint8_t encoding,
                   std::uint8_t swapDayMonth) {
    reader.stream = &stream;
    reader.variant = variant;
    reader.encoding = encoding;
    reader.swapDayMonth = swapDayMonth;
}

// Reads a line and goes back to its start, so the reader chosen by the caller sees it whole. False
// means the end of the stream; an empty line counts as kQifOtherLine.
bool PeekQifLineKind(QifReader& reader, std::int16_t& kind) {
    CPFormattedStream& stream = *reader.stream;
    if (QifEndOfStream(stream))
        return false;
    const std::uint32_t start = stream.GetPosition();
    Str255 line;
    bool endOfRecord = false;
    stream.ReadField(line, endOfRecord);
    stream.SetPosition(static_cast<std::int32_t>(start), CPStream::kFromStart);
    if (line[0] >= 8 && QifText(line).compare(0, 8, "!Option:") == 0)
        kind = kQifOptionLine;
    else if (line[0] >= 1 && line[1] == '!')
        kind = kQifHeaderLine;
    else
        kind = kQifOtherLine;
    return true;
}

// Consumes the line even when it is no header. typeWord is filled only for kQifTypeHeader and may
// be null.
int ReadQifHeaderLine(QifReader& reader, StringPtr typeWord) {
    CPFormattedStream& stream = *reader.stream;
    Str255 line;
    bool endOfRecord = false;
    stream.ReadField(line, endOfRecord);
    // A separator inside the line splits it into several fields. They are read to the end of the
    // record, so that the next read does not start in the middle of the header; only the first one
    // is examined.
    while (!endOfRecord && !QifEndOfStream(stream)) {
        Str255 rest;
        stream.ReadField(rest, endOfRecord);
    }
    if (line[0] == 0 || line[1] != '!')
        return kQifNoHeader;
    if (line[0] == 1)
        return kQifBang;
    const std::string text = QifText(line);
    const auto beginsWith = [&](const std::string& prefix) {
        if (text.size() < prefix.size())
            return false;
        Str255 head;
        QifCopyText(head, text.substr(0, prefix.size()), 255);
        return EqualPStrings(head, CPPString::FromCString(prefix.c_str()).GetPtr(), false);
    };
    // wordAt is the length of the prefix, so "!Type:Bank" leaves "Bank". The second form accepts a
    // no-break space before the colon, as French typography has it; the bytes are not converted
    // here, so it is still 0xA0.
    std::size_t wordAt = 0;
    if (beginsWith("!Type:"))
        wordAt = 6;
    else if (beginsWith("!Type") && text.size() >= 7 && static_cast<unsigned char>(text[5]) == 0xA0 && text[6] == ':')
        wordAt = 7;
    else if (beginsWith("!Option:"))
        wordAt = 8;
    if (wordAt != 0) {
        if (typeWord != nullptr)
            QifCopyText(typeWord, text.substr(wordAt), 255);
        return kQifTypeHeader;
    }
    if (EqualPStrings(line, CPPString::FromCString("!Account").GetPtr(), false) ||
        EqualPStrings(line, CPPString::FromCString("!Compte").GetPtr(), false))
        return kQifAccountHeader;
    return kQifOtherHeader;
}

// The numbers matter: 1 to 6 are the lists that hold transactions, and 4 changes how a record is
// read. Blanks around the word are ignored, and an unknown word gives 0, whose list is passed
// over.
int GetQifListType(ConstStringPtr typeWord) {
    static const struct {
        const char* word;
        int type;
    } kTypes[] = {{"Bank", 1}, {"Banque", 1}, {"Cash", 2},      {"CCard", 3},     {"Invst", 4},   {"Oth A", 5},
                  {"Oth L", 6}, {"Cat", 7},   {"Class", 8},     {"Memorized", 9}, {"Security", 10}};
    Str255 word;
    QifCopyText(word, QifTrimmed(QifText(typeWord)), 255);
    for (const auto& entry : kTypes)
        if (EqualPStrings(word, CPPString::FromCString(entry.word).GetPtr(), false))
            return entry.type;
    return 0;
}

bool IsQifTransactionList(int listType) {
    return listType >= 1 && listType <= 6;
}

bool SkipQifLine(QifReader& reader, StringPtr scratch) {
    bool endOfRecord = false;
    reader.stream->ReadField(scratch, endOfRecord);
    return true;
}

// True only once "^" is reached. A value the record does not mention keeps what the caller's
// structure held before. A balance or date that cannot be parsed throws.
bool ReadQifAccountRecord(QifReader& reader, QifAccountRecord& account) {
    for (;;) {
        unsigned char code = 0;
        std::string text;
        std::uint32_t start = 0;
        if (!ReadQifCodeLine(reader, code, text, start, false))
            return false;
        switch (code) {
            case 'N':
                QifCopyText(account.name, text, 127);
                break;
            case 'T':
                QifCopyText(account.type, text, 127);
                break;
            case 'D':
                QifCopyText(account.type, QifDateText(text), 127);
                break;
            case '$':
                ReadQifAmountOrThrow(text, account.balance);
                account.hasBalance = 1;
                break;
            case '/': {
                Str255 date;
                QifCopyText(date, text, 255);
                if (!TextToCPDate(date, account.balanceDate, false))
                    throw CPException::FromStringList(258, 9);
                break;
            }
            case '^':
                return true;
            default:
                break;
        }
    }
}

// On true, either "^" has been consumed or splitsFollow is set and the stream stands on the first
// split line. In the second case the caller must read the splits, since "^" is still ahead. False
// means that the stream ended inside the record.
bool ReadQifTransaction(QifReader& reader, int listType, QifTransactionRecord& record, bool& splitsFollow,
                        bool& isOpeningBalance) {
    isOpeningBalance = false;
    splitsFollow = false;
    record.isInvestment = listType == 4 ? 1 : 0;
    bool cleared = false;
    for (;;) {
        unsigned char code = 0;
        std::string text;
        std::uint32_t start = 0;
        if (!ReadQifCodeLine(reader, code, text, start, true))
            return false;
        switch (code) {
            case 'D':
                ReadQifDate(text, reader.swapDayMonth != 0, record.date);
                break;
            case 'T':
                ReadQifAmountOrThrow(text, record.amount);
                record.hasAmount = 1;
                break;
            case 'P':
                QifAppendText(reader.variant == 4 ? record.memo : record.payee, text);
                // Counts as an opening balance only when the cleared mark "CX" came earlier in the
                // record, so the order of the lines matters here.
                if (cleared && (text == "Solde initial" || text == "Opening Balance"))
                    isOpeningBalance = true;
                break;
            case 'M':
                if (reader.variant != 3 && reader.variant != 4)
                    QifAppendText(record.memo, text);
                break;
            case 'N':
                // Only the ordinary layout has a number in N. Variant 3 keeps its label there, and
                // in variant 4 it is the payment kind and is dropped.
                if (reader.variant == 1)
                    QifCopyText(record.number, text, 7);
                else if (reader.variant == 3)
                    QifAppendText(record.memo, text);
                if (const std::uint8_t action = QifActionOf(text); action != 0)
                    record.action = action;
                break;
            case 'A':
                QifAppendText(record.address, text);
                break;
            case 'L':
                QifCopyText(record.category, text, 127);
                break;
            case 'C':
                cleared = text == "X";
                break;
            case 'I':
                // A price counts only when the record is already known as an investment, by its
                // list or by an earlier O, Q or Y line.
                if (record.isInvestment)
                    ReadQifAmountOrThrow(text, record.price);
                break;
            case 'O':
                record.isInvestment = 1;
                ReadQifAmountOrThrow(text, record.commission);
                break;
            case 'Q': {
                record.isInvestment = 1;
                Str255 field;
                QifCopyText(field, text, 255);
                if (!ParseQifQuantity(field, record.quantity))
                    throw CPException::FromStringList(258, 11);
                break;
            }
            case 'Y':
                record.isInvestment = 1;
                QifCopyText(record.security, text, 127);
                break;
            case '$':
            case 'E':
            case 'S':
                if (listType != 4 && !record.isInvestment) {
                    // Goes back to the start of this line, because ReadQifSplit needs its code and
                    // text.
                    reader.stream->SetPosition(static_cast<std::int32_t>(start), CPStream::kFromStart);
                    splitsFollow = true;
                    return true;
                }
                break;
            case '^':
                return true;
            default:
                break;
        }
    }
}

// Splits have no closing mark of their own, so a code seen for the second time starts the next
// one. With "SLoyer", "$-10", "SEau", "$-5", "^", the first call stops at "SEau", puts it back and
// sets moreSplits; the second reads to "^" and leaves it false.
bool ReadQifSplit(QifReader& reader, QifSplitRecord& split, bool& moreSplits) {
    moreSplits = false;
    bool seenS = false, seenE = false, seenAmount = false;
    for (;;) {
        unsigned char code = 0;
        std::string text;
        std::uint32_t start = 0;
        // At the end of the stream a split with at least one line still counts.
        if (!ReadQifCodeLine(reader, code, text, start, false))
            return seenS || seenE || seenAmount;
        bool* seen = code == 'S' ? &seenS : code == 'E' ? &seenE : code == '$' ? &seenAmount : nullptr;
        if (seen != nullptr && *seen) {
            reader.stream->SetPosition(static_cast<std::int32_t>(start), CPStream::kFromStart);
            moreSplits = true;
            return true;
        }
        switch (code) {
            case 'S':
                QifCopyText(split.category, text, 127);
                seenS = true;
                break;
            case 'E':
                QifCopyText(split.memo, text, 127);
                seenE = true;
                break;
            case '$':
                ReadQifAmountOrThrow(text, split.amount);
                seenAmount = true;
                break;
            case '^':
                return true;
            default:
                break;
        }
    }
}

// Looks for the decimal mark from the last character on, so "12." is read as "12,". A quantity
// starts one character earlier and does not take a final mark for a decimal one.
bool ParseQifAmount(ConstStringPtr text, double& value) { return ParseQifNumber(text, value, 1, true); }

bool ParseQifQuantity(ConstStringPtr text, double& value) { return ParseQifNumber(text, value, 2, false); }

// The first character alone decides the result; the rest only fills in the details. The outputs
// are written only when something was found, so the caller has to set them beforehand. With a null
// variant the records are not looked at.
bool IsQifFile(CPFormattedStream& stream, std::uint8_t* listType, std::uint8_t* variant, std::uint8_t* encoding,
               std::uint8_t* usDates, std::uint8_t* investment) {
    bool isQif = false;
    try {
        stream.SetPosition(0, CPStream::kFromStart);
        Str255 first;
        bool endOfRecord = false;
        stream.ReadField(first, endOfRecord);
        stream.SetPosition(0, CPStream::kFromStart);
        isQif = first[0] != 0 && first[1] == '!';
        if (!isQif || variant == nullptr)
            return isQif;
        QifReader reader;
        InitQifReader(reader, stream, 1, 1, 0);
        std::uint8_t found = 1;
        int type = 0;
        bool listOpen = false;
        std::int16_t kind = 0;
        // Stops at the first record that shows a special variant. For an ordinary file it goes
        // through to the end, because any later record may still reveal the encoding or the date
        // order.
        while (found == 1 && PeekQifLineKind(reader, kind)) {
            if (kind == kQifHeaderLine) {
                const std::uint32_t start = stream.GetPosition();
                Str255 word;
                if (ReadQifHeaderLine(reader, word) == kQifTypeHeader) {
                    type = GetQifListType(word);
                    listOpen = IsQifTransactionList(type);
                }
                stream.SetPosition(static_cast<std::int32_t>(start), CPStream::kFromStart);
                // The same line is read again, now to see whether it opens an account. The account
                // record is consumed here, so its lines are not taken for a transaction.
                if (ReadQifHeaderLine(reader, word) == kQifAccountHeader) {
                    QifAccountRecord account;
                    ReadQifAccountRecord(reader, account);
                }
            } else if (kind == kQifOptionLine || !listOpen) {
                Str255 scratch;
                SkipQifLine(reader, scratch);
            } else {
                QifSniffFindings findings;
                if (SniffQifTransaction(reader, type, found, findings)) {
                    if (listType != nullptr)
                        *listType = static_cast<std::uint8_t>(type);
                    if (findings.encoding == 2 && encoding != nullptr)
                        *encoding = 2;
                    if (findings.usDates && usDates != nullptr)
                        *usDates = 1;
                    if (findings.investment && investment != nullptr)
                        *investment = 1;
                    if (findings.splitsFollow) {
                        QifSplitRecord split;
                        bool more = true;
                        // The splits are read only to bring the stream past the "^" that closes
                        // their transaction.
                        while (more && ReadQifSplit(reader, split, more)) {
                        }
                    }
                } else {
                    break;
                }
            }
        }
        *variant = found;
    } catch (...) {
        // A damaged file is still QIF when its first line said so.
    }
    stream.SetPosition(0, CPStream::kFromStart);
    return isQif;
}

// The list type passed in holds until the first type header replaces it. Each record is read to
// its end even when it is not taken, because that is what moves the stream on.
void ImportQifFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input, int listType,
                   std::uint8_t variant, std::uint8_t encoding, std::uint8_t swapDayMonth, bool interactive) {
    QifReader reader;
    InitQifReader(reader, input, variant, encoding, swapDayMonth);
    // Comes before the import frame is created, so that a file cut short is refused before any
    // line is added.
    RefuseUnclosedQifRecord(input);
    QLRImportFrame frame(module, store);
    QLRCompteBanqueInfos bank;
    module.GetCompte().GetBanqueInfos(bank);
    input.SetPosition(0, CPStream::kFromStart);
    frame.BeginCardLines(nullptr);
    QifAccountRecord account;
    bool accountRead = false;
    bool hasBalance = false;
    double balance = 0.0;
    // Records before any type header are taken as transactions; a list of another kind is passed
    // over up to the next header.
    bool inTransactions = true;
    std::int16_t kind = 0;
    while (PeekQifLineKind(reader, kind)) {
        if (kind == kQifHeaderLine) {
            Str255 word;
            const int header = ReadQifHeaderLine(reader, word);
            if (header == kQifTypeHeader) {
                listType = GetQifListType(word);
                inTransactions = IsQifTransactionList(listType);
            } else if (header == kQifAccountHeader) {
                accountRead = ReadQifAccountRecord(reader, account);
                if (account.hasBalance) {
                    hasBalance = true;
                    balance = account.balance;
                }
            }
            continue;
        }
        if (kind == kQifOptionLine || !inTransactions) {
            Str255 scratch;
            SkipQifLine(reader, scratch);
            continue;
        }
        QifTransactionRecord record;
        bool splitsFollow = false;
        bool opening = false;
        const bool read = ReadQifTransaction(reader, listType, record, splitsFollow, opening);
        bool take = read && !opening;
        // A file may hold several accounts. Once an account record was read and the document has
        // an account number, only transactions under the same number are taken; without either,
        // nothing is filtered.
        if (take && accountRead && bank.numeroCompte[0] != 0 && !SameAccountNumber(account.name, bank.numeroCompte))
            take = false;
        // A record without a T line is reported as skipped, since a missing amount must not pass
        // for zero.
        if (take && record.hasAmount == 0) {
            frame.SkipUnreadableLine();
        } else if (take) {
            Str255 libelle;
            CopyPString(libelle, record.payee, 255);
            AppendLabelPart(libelle, record.memo);
            QifCopyText(libelle, QifText(libelle), 128);
            frame.AddLine(record.date, libelle, record.amount, record.number, true);
        }
        // The transaction goes in as one line with its full amount, and the splits are read only
        // to pass over them. Left in the stream, they would be taken for another transaction on
        // the next turn.
        while (read && splitsFollow) {
            QifSplitRecord split;
            bool more = false;
            if (!ReadQifSplit(reader, split, more) || !more)
                break;
        }
    }
    frame.Finish();
    // The user is asked for a balance only when no account record gave one.
    if (hasBalance)
        module.SetBankBalance(MakeCPDate(GetCurrentDay(), GetCurrentMonth(), GetCurrentYear()), balance);
    else
        frame.AskBalanceIfWanted(interactive);
}

// Starts from the present flags because IsQifFile writes only what it finds, and stores them back
// only for a QIF file. The order is type, variant, encoding, month-first dates; the last becomes
// swapDayMonth in the import.
bool DetectQifStatement(QLRStatementSource& source) {
    std::uint8_t type = source.qifFlags[0];
    std::uint8_t variant = source.qifFlags[1];
    std::uint8_t encoding = source.qifFlags[2];
    std::uint8_t usDates = source.qifFlags[3];
    const bool yes = IsQifFile(source.tab, &type, &variant, &encoding, &usDates, nullptr);
    if (yes)
        source.qifFlags = {type, variant, encoding, usDates};
    return yes;
}

void ImportQifStatement(QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
    // In fallback mode the file has to show at least one "^" line. Without one it is marked as
    // unrecognised and nothing is imported.
    if (source.fallback && !HoldsQifRecordEnd(source.tab)) {
        source.unrecognised = true;
        return;
    }
    ImportQifFile(module, store, source.tab, source.qifFlags[0], source.qifFlags[1], source.qifFlags[2],
                  source.qifFlags[3], source.interactive);
}
