/*
 * Pulls the transactions and the closing balance out of an OFX file by searching forward for tags,
 * without building a tree. OfxReader settles the character set and the stream to scan, ReadOfxLine
 * cuts that stream into pieces, and the searches above it share its position, so calls have to
 * follow the nesting of the file: header, message set, statement, transactions, balance, end of
 * statement. Single values can be read with the position put back, which frees the order of the
 * elements inside a block. ImportOfxFile drives that sequence and passes the results to the import
 * frame.
 */
#include "app/exchange/bankimport/formats/OfxStatement.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/QLRCompteTel.h"
#include "app/exchange/bankimport/formats/BankCsvLine.h"
#include "documents/account/QLRCompte.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "model/records/BankIdentity.h"

#include <cstring>
#include <initializer_list>
#include <string>

namespace {

std::string OfxText(ConstStringPtr text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

// The destination needs capacity + 1 bytes, its first being the length, and capacity may not pass
// 255. Longer text is cut: 300 characters with a capacity of 127 leave 127.
void OfxCopyText(StringPtr destination, const std::string& text, std::size_t capacity) {
    const std::size_t length = std::min(text.size(), capacity);
    destination[0] = static_cast<unsigned char>(length);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), destination + 1);
}

bool OfxEndOfStream(CPFormattedStream& stream) { return stream.GetPosition() >= stream.GetSize(); }

unsigned char OfxUpper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

// Tags are plain ASCII: a case-blind search finds them.
std::size_t OfxFind(const std::string& line, const std::string& tag) {
    if (tag.empty() || tag.size() > line.size())
        return std::string::npos;
    for (std::size_t at = 0; at + tag.size() <= line.size(); ++at) {
        std::size_t index = 0;
        while (index < tag.size() && OfxUpper(static_cast<unsigned char>(line[at + index])) ==
                                         OfxUpper(static_cast<unsigned char>(tag[index])))
            ++index;
        if (index == tag.size())
            return at;
    }
    return std::string::npos;
}

// Callers pass the tag with both brackets, which keeps "<STMTTRN>" from being found in
// "<STMTTRNRS>".
bool OfxHas(const std::string& line, const std::string& tag) { return OfxFind(line, tag) != std::string::npos; }

// One line; a line that begins with a tag and holds "><" ends after that ">", and the next read
// starts at the following "<". False at the end of the stream.
bool ReadOfxLine(OfxReader& reader, std::string& line, bool& lastLine) {
    CPFormattedStream& stream = *reader.stream;
    if (OfxEndOfStream(stream))
        return false;
    const std::uint32_t start = stream.GetPosition();
    Str255 field;
    bool endOfRecord = false;
    stream.ReadField(field, endOfRecord);
    line = OfxText(field);
    if (!line.empty() && line[0] == '<') {
        // "<STMTTRN><TRNAMT>-5" gives a join of 8: the line becomes "<STMTTRN>" and the stream
        // goes back to start + 9, on "<TRNAMT>". This counts on one character of the field for
        // each byte of the stream.
        const std::size_t join = line.find("><");
        if (join != std::string::npos) {
            line.resize(join + 1);
            stream.SetPosition(static_cast<std::int32_t>(start + join + 1), CPStream::kFromStart);
        }
    }
    // Tested after any step back, so a line cut at a join does not count as the last while its
    // remainder is unread.
    lastLine = OfxEndOfStream(stream);
    return true;
}

// Where a search for a tag ended: on the tag, on a stop tag, or at the end of the stream.
enum class OfxFound : std::uint8_t { kTag, kStop, kEnd };

OfxFound SearchOfxTag(OfxReader& reader, const char* tag, const char* stopTag, const char* otherStop = nullptr) {
    std::string line;
    bool lastLine = false;
    // The line that ends the search is used up, whichever way it ends. The tag is tested before
    // the stop tags, so a line with both counts as found, and a caller may pass the same text as
    // tag and stop.
    while (ReadOfxLine(reader, line, lastLine)) {
        if (OfxHas(line, tag))
            return OfxFound::kTag;
        if (OfxHas(line, stopTag) || (otherStop != nullptr && OfxHas(line, otherStop)))
            return OfxFound::kStop;
    }
    return OfxFound::kEnd;
}

std::string OfxTrimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string OfxSingleBlanks(const std::string& text) {
    std::string result;
    for (char c : text)
        if (c != ' ' || result.empty() || result.back() != ' ')
            result += c;
    return result;
}

// The value of a header field ("CHARSET:1252") or of an XML declaration's attribute
// (encoding="UTF-8") in the text, empty when absent.
std::string OfxHeaderValue(const std::string& text, const std::string& field, bool quoted) {
    const std::size_t at = OfxFind(text, field);
    if (at == std::string::npos)
        return "";
    std::string value = text.substr(at + field.size());
    if (quoted) {
        if (value.empty() || (value[0] != '"' && value[0] != '\''))
            return "";
        const std::size_t end = value.find(value[0], 1);
        return value.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    }
    // For "CHARSET:1252 COMPRESSION:NONE" the blank ends the value at "1252".
    return OfxTrimmed(value.substr(0, value.find_first_of(" \t<")));
}

// Equal length and a match at position 0 make a whole, case-blind comparison: "utf-8" is accepted,
// and "ISO-8859-15" is not mistaken for "ISO-8859-1".
bool OfxNamesCharset(const std::string& value, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (value.size() == std::string(name).size() && OfxFind(value, name) == 0)
            return true;
    return false;
}

// A header text before the OFX element: its SGML header fields or its XML declaration.
void ReadOfxCharset(const std::string& header, OfxReader::Charset& charset) {
    const std::string named[] = {OfxHeaderValue(header, "ENCODING:", false), OfxHeaderValue(header, "CHARSET:", false),
                                 OfxHeaderValue(header, "encoding=", true)};
    // UTF-8 wins over a Windows name in either order, also across header lines, because the second
    // branch acts only while nothing is set. "ENCODING:USASCII" matches no list, so "CHARSET:1252"
    // beside it decides.
    for (const std::string& value : named) {
        if (OfxNamesCharset(value, {"UTF-8", "UTF8"}))
            charset = OfxReader::Charset::kUTF8;
        else if (charset == OfxReader::Charset::kUnnamed &&
                 OfxNamesCharset(value, {"1252", "WINDOWS-1252", "CP1252", "ISO-8859-1", "8859-1", "LATIN1"}))
            charset = OfxReader::Charset::kWindows;
    }
}

// A value in the file's character set, converted. Without a named one, a value that holds UTF-8
// is read as such and any other is kept as it is.
void ConvertOfxValue(const OfxReader& reader, StringPtr value) {
    if (reader.charset == OfxReader::Charset::kWindows)
        WindowsToMacPString(value);
    else if (reader.charset == OfxReader::Charset::kUTF8 || LooksLikeUTF8(value))
        UTF8ToMacRomanPString(value);
}

// An amount written with "." or "," as its decimal mark, and perhaps "," "." or blanks between
// groups of digits before it: the digits with the locale's decimal mark, else false.
bool OfxAmountText(const std::string& value, StringPtr text) {
    // 0xA0 is the non-breaking blank in Windows text and 0xCA the one in Mac Roman; both are
    // dropped because an unconverted value may hold either.
    std::string kept;
    for (char c : value)
        if (c != ' ' && static_cast<unsigned char>(c) != 0xA0 && static_cast<unsigned char>(c) != 0xCA)
            kept += c;
    const std::size_t mark = kept.find_last_of(".,");
    std::string number;
    // "1.234,56" has its last mark at index 5: the point is dropped, the comma becomes the
    // locale's mark and the digits stay. A lone mark is the decimal one too, so "1,234" lies
    // between one and two. A sign is accepted just at the front, and a letter refuses the whole
    // value.
    for (std::size_t index = 0; index < kept.size(); ++index) {
        const char c = kept[index];
        if (index == mark)
            number += static_cast<char>(GetDecimalSeparator());
        else if (c >= '0' && c <= '9')
            number += c;
        else if ((c == '-' || c == '+') && index == 0)
            number += c;
        else if ((c != '.' && c != ',') || index > mark || mark == std::string::npos)
            return false;
    }
    OfxCopyText(text, number, 255);
    // A text such as "-" or "." passes the loop but holds no number.
    return number.find_first_of("0123456789") != std::string::npos;
}

// A date as the element writes it: eight digits, year first, from 2000 on, perhaps followed by a
// time; any other text as a date text holding a number.
bool OfxDateValue(const std::string& text, CPDate& date) {
    const auto digits = [&](std::size_t at, std::size_t count) {
        std::uint32_t number = 0;
        for (std::size_t index = at; index < at + count; ++index) {
            if (index >= text.size() || text[index] < '0' || text[index] > '9')
                return -1;
            number = number * 10 + static_cast<std::uint32_t>(text[index] - '0');
        }
        return static_cast<int>(number);
    };
    const int year = digits(0, 4);
    // "20240315120000" gives 2024, 3 and 15, and the time is ignored. "15032024" has 1503 as its
    // first four digits and goes to the general date reader below.
    if (digits(0, 8) >= 0 && year >= 2000) {
        const int month = digits(4, 2);
        const int day = digits(6, 2);
        if (month < 1 || month > 12 || day < 1 || day > 31)
            return false;
        date = MakeCPDate(static_cast<std::uint32_t>(day), static_cast<std::uint32_t>(month),
                          static_cast<std::uint32_t>(year));
        return true;
    }
    Str255 value;
    OfxCopyText(value, text, 255);
    try {
        const CPDate read = ReadBankDate(value);
        if (read == 0)
            return false;
        date = read;
        return true;
    } catch (const CPException&) {
        return false;
    }
}

// The transaction's label: the memo alone when it begins with the name, else both.
std::string OfxLabel(const OfxTransaction& transaction, bool memoMayRepeatName) {
    const std::string name = OfxText(transaction.name);
    const std::string memo = OfxText(transaction.memo);
    // With name "RENT" and memo "RENT MARCH" the label is "RENT MARCH"; with memoMayRepeatName
    // false it is "RENT RENT MARCH".
    if (memoMayRepeatName && !name.empty() && !memo.empty() && memo.compare(0, name.size(), name) == 0)
        return memo;
    return name + (!name.empty() && !memo.empty() ? " " : "") + memo;
}

}  // namespace

// copyLines is built on copy, so their order in the class matters, and stream may point at
// copyLines inside this same object, so the reader must stay where it is. When no copy is made the
// input is scanned directly and has to outlive the reader.
OfxReader::OfxReader(CPFormattedStream& input) : stream(&input), copy(true, true), copyLines(copy, true) {
    input.SetPosition(0, CPStream::kFromStart);
    std::string line;
    bool lastLine = false;
    bool oneLine = false;
    while (!OfxEndOfStream(input)) {
        Str255 field;
        bool endOfRecord = false;
        input.ReadField(field, endOfRecord);
        line = OfxText(field);
        const std::size_t open = OfxFind(line, "<OFX>");
        ReadOfxCharset(line.substr(0, open), charset);
        if (open != std::string::npos) {
            lastLine = OfxEndOfStream(input);
            // The tag has 5 characters, so open + 5 is the one after it. A "<" there, or no
            // further line, marks a file whose elements share lines.
            oneLine = (open + 5 < line.size() && line[open + 5] == '<') || lastLine;
            break;
        }
        if (OfxHas(line, "</OFX>"))
            break;
    }
    if (oneLine) {
        input.SetPosition(0, CPStream::kFromStart);
        const std::uint32_t size = input.GetSize();
        std::string bytes(size, '\0');
        std::uint32_t length = size;
        input.Read(bytes.data(), length);
        bytes.resize(length);
        std::string copied;
        copied.reserve(bytes.size() + bytes.size() / 8);
        for (char c : bytes) {
            // "<OFX><STMTTRN>" becomes a break, "<OFX>", a break, "<STMTTRN>". The copy therefore
            // begins with an empty line if the file begins with "<", and ReadOfxElement passes
            // over such lines.
            if (c == '<')
                copied += '\r';
            copied += c;
        }
        std::uint32_t written = static_cast<std::uint32_t>(copied.size());
        copy.Write(copied.data(), written);
        stream = &copyLines;
    }
    stream->SetPosition(0, CPStream::kFromStart);
}

bool IsOfxFile(CPFormattedStream& stream) {
    bool yes = false;
    try {
        stream.SetPosition(0, CPStream::kFromStart);
        OfxReader reader(stream);
        yes = FindOfxTag(reader, "<OFX>", "</OFX>");
        // The reader has moved the caller's stream even when it scans its own copy, so the rewind
        // is done on the caller's stream.
        stream.SetPosition(0, CPStream::kFromStart);
    } catch (...) {
        // Detection must not throw: a failure means "not OFX", and a second failure while
        // rewinding is swallowed as well.
        yes = false;
        try {
            stream.SetPosition(0, CPStream::kFromStart);
        } catch (...) {
        }
    }
    return yes;
}

// A false answer has moved the stream too, past the stop line or to the end; callers that want
// another search from the same place save the position first.
bool FindOfxTag(OfxReader& reader, const char* tag, const char* stopTag) {
    return SearchOfxTag(reader, tag, stopTag) == OfxFound::kTag;
}

bool ReadOfxElement(OfxReader& reader, StringPtr tag, StringPtr text, const char* stopTag) {
    std::string line;
    bool lastLine = false;
    do {
        if (!ReadOfxLine(reader, line, lastLine) || lastLine)
            return false;
    } while (line.empty());
    if (OfxHas(line, stopTag))
        return false;
    // A line with no complete tag also ends the scan, since false makes FindOfxMessageSet give up.
    const std::size_t open = line.find('<');
    if (open == std::string::npos)
        return false;
    const std::size_t close = line.find('>', open);
    if (close == std::string::npos)
        return false;
    // The tag keeps its brackets, and the text is raw: "<X>5</X>" yields "<X>" and "5</X>", with
    // no conversion or trimming.
    OfxCopyText(tag, line.substr(open, close - open + 1), 255);
    OfxCopyText(text, line.substr(close + 1), 255);
    return true;
}

bool ReadOfxTagValue(OfxReader& reader, const char* tag, const char* stopTag, StringPtr value, bool restorePosition) {
    const std::uint32_t start = reader.stream->GetPosition();
    bool found = false;
    std::string line;
    bool lastLine = false;
    std::size_t at = std::string::npos;
    while (ReadOfxLine(reader, line, lastLine)) {
        // Elements may share a line: the tag counts only before the stop tag.
        at = OfxFind(line, tag);
        const std::size_t stop = OfxFind(line, stopTag);
        if (at != std::string::npos && (stop == std::string::npos || at < stop)) {
            found = true;
            break;
        }
        if (stop != std::string::npos)
            break;
    }
    if (found) {
        // Past the tag, the value runs to the next element, its closing tag, a comment or the
        // line's end: each begins with "<", which a value never holds.
        std::string text = line.substr(at + std::strlen(tag));
        text = OfxTrimmed(text.substr(0, text.find('<')));
        OfxCopyText(value, text, 255);
        // Conversion comes after the cut, so that only the value's own bytes are examined for
        // UTF-8.
        ConvertOfxValue(reader, value);
    }
    // Put back on failure too, so that a missing element leaves the next search its full range.
    if (restorePosition)
        reader.stream->SetPosition(static_cast<std::int32_t>(start), CPStream::kFromStart);
    return found;
}

bool ReadOfxDate(OfxReader& reader, const char* tag, const char* stopTag, CPDate& date, bool restorePosition) {
    Str255 value;
    return ReadOfxTagValue(reader, tag, stopTag, value, restorePosition) && OfxDateValue(OfxText(value), date);
}

bool ReadOfxAmount(OfxReader& reader, const char* tag, const char* stopTag, double& amount, bool restorePosition) {
    Str255 value;
    Str255 number;
    double read = 0.0;
    if (!ReadOfxTagValue(reader, tag, stopTag, value, restorePosition) || !OfxAmountText(OfxText(value), number) ||
        !PStringToDouble(number, read))
        return false;
    // Assigned last, so a failure at any of the three steps leaves the caller's amount alone. The
    // number text already has the locale's decimal mark, as OfxAmountText writes it.
    amount = read;
    return true;
}

bool ReadOfxHeader(OfxReader& reader) {
    reader.stream->SetPosition(0, CPStream::kFromStart);
    if (!FindOfxTag(reader, "<OFX>", "</OFX>"))
        return false;
    const std::uint32_t mark = reader.stream->GetPosition();
    // Every aggregate closes, the OFX element last: a file without its closing tag was cut.
    if (!FindOfxTag(reader, "</OFX>", "</OFX>"))
        RefuseDamagedStatement();
    reader.stream->SetPosition(static_cast<std::int32_t>(mark), CPStream::kFromStart);
    if (FindOfxTag(reader, "<SIGNONMSGSRSV1>", "</OFX>")) {
        reader.version = 1;
        return FindOfxTag(reader, "</SIGNONMSGSRSV1>", "</OFX>");
    }
    // The failed search for version 1 has gone as far as "</OFX>", so the second one needs the
    // saved position.
    reader.stream->SetPosition(static_cast<std::int32_t>(mark), CPStream::kFromStart);
    if (FindOfxTag(reader, "<SIGNONMSGSRSV2>", "</OFX>")) {
        reader.version = 2;
        return FindOfxTag(reader, "</SIGNONMSGSRSV2>", "</OFX>");
    }
    return false;
}

bool FindOfxMessageSet(OfxReader& reader, std::int16_t& kind) {
    static const struct {
        const char* tag;
        std::int16_t kind;
        std::int16_t version;
    } kSets[] = {{"<BANKMSGSRSV1>", kOfxBankStatement, 1},
                 {"<BANKMSGSRSV2>", kOfxBankStatement, 2},
                 {"<CREDITCARDMSGSRSV1>", kOfxCardStatement, 1},
                 {"<CREDITCARDMSGSRSV2>", kOfxCardStatement, 2}};
    kind = 0;
    for (;;) {
        Str255 tag;
        Str255 text;
        if (!ReadOfxElement(reader, tag, text, "</OFX>"))
            return false;
        const std::string name = OfxText(tag);
        // Elements that name no known set are passed one by one, so other message sets are crossed
        // until a listed tag turns up. The version found here replaces the sign-on one and picks
        // the closing tags from now on.
        for (const auto& set : kSets) {
            if (name.size() == std::string(set.tag).size() && OfxFind(name, set.tag) == 0) {
                kind = set.kind;
                reader.version = set.version;
                return true;
            }
        }
    }
}

namespace {

// Guards OfxMessageSetEnd, which takes any kind but bank as a card and any version but 1 as 2.
bool OfxKindAndVersionKnown(const OfxReader& reader, std::int16_t kind) {
    return (kind == 1 || kind == 2) && (reader.version == 1 || reader.version == 2);
}

const char* OfxMessageSetEnd(const OfxReader& reader, std::int16_t kind) {
    if (kind == kOfxBankStatement)
        return reader.version == 1 ? "</BANKMSGSRSV1>" : "</BANKMSGSRSV2>";
    return reader.version == 1 ? "</CREDITCARDMSGSRSV1>" : "</CREDITCARDMSGSRSV2>";
}

}  // namespace

// On success the stream stands inside the transaction list, ready for ReadOfxTransaction. False
// after the message set's closing tag is how a caller's loop over statements ends normally.
bool ReadOfxStatementStart(OfxReader& reader, std::int16_t kind, OfxAccountInfo& info) {
    info = OfxAccountInfo();
    if (!OfxKindAndVersionKnown(reader, kind))
        return false;
    const bool bank = kind == kOfxBankStatement;
    if (!FindOfxTag(reader, bank ? "<STMTTRNRS>" : "<CCSTMTTRNRS>", OfxMessageSetEnd(reader, kind)))
        return false;
    if (!FindOfxTag(reader, bank ? "<STMTRS>" : "<CCSTMTRS>", bank ? "</STMTTRNRS>" : "</CCSTMTTRNRS>"))
        return false;
    // Without an account block the search runs to the end of the statement, past the list, so the
    // position is needed to come back.
    const std::uint32_t mark = reader.stream->GetPosition();
    if (FindOfxTag(reader, bank ? "<BANKACCTFROM>" : "<CCACCTFROM>", bank ? "</STMTRS>" : "</CCSTMTRS>")) {
        const char* accountEnd = bank ? "</BANKACCTFROM>" : "</CCACCTFROM>";
        // Values may run to 255 characters; the fields keep 127.
        Str255 value;
        if (ReadOfxTagValue(reader, "<ACCTID>", accountEnd, value, true))
            CopyPString(info.accountId, value, 127);
        if (bank && ReadOfxTagValue(reader, "<ACCTTYPE>", accountEnd, value, true))
            CopyPString(info.accountType, value, 127);
    } else {
        reader.stream->SetPosition(static_cast<std::int32_t>(mark), CPStream::kFromStart);
    }
    return FindOfxTag(reader, "<BANKTRANLIST>", bank ? "</STMTTRNRS>" : "</CCSTMTTRNRS>");
}

bool ReadOfxTransaction(OfxReader& reader, OfxTransaction& transaction) {
    transaction = OfxTransaction();
    // The list's closing tag ends the list; the end of the stream before it, the file.
    const OfxFound start = SearchOfxTag(reader, "<STMTTRN>", "</BANKTRANLIST>");
    if (start == OfxFound::kEnd)
        RefuseDamagedStatement();
    if (start == OfxFound::kStop)
        return false;
    static const char* const kEnd = "</STMTTRN>";
    // Each read starts again at the same place and stops at the transaction's end, so the elements
    // may come in any order and an absent one cannot be taken from the next transaction.
    const bool amountRead = ReadOfxAmount(reader, "<TRNAMT>", kEnd, transaction.amount, true);
    const bool dateRead = ReadOfxDate(reader, "<DTPOSTED>", kEnd, transaction.date, true);
    transaction.readable = amountRead && dateRead;
    Str255 value;
    const auto text = [&](const char* tag, StringPtr field, bool singleBlanks) {
        if (!ReadOfxTagValue(reader, tag, kEnd, value, true))
            return;
        std::string read = OfxText(value);
        if (singleBlanks)
            read = OfxSingleBlanks(read);
        OfxCopyText(field, read, 127);
    };
    text("<NAME>", transaction.name, true);
    text("<MEMO>", transaction.memo, true);
    text("<CHECKNUM>", transaction.checkNumber, false);
    // A transaction that does not close before its list or the next transaction does is broken.
    if (SearchOfxTag(reader, kEnd, "</BANKTRANLIST>", "<STMTTRN>") != OfxFound::kTag)
        RefuseDamagedStatement();
    return true;
}

bool ReadOfxLedgerBalance(OfxReader& reader, double& balance) {
    if (!FindOfxTag(reader, "<LEDGERBAL>", "</STMTTRNRS>"))
        return false;
    const bool read = ReadOfxAmount(reader, "<BALAMT>", "</LEDGERBAL>", balance, true);
    // The search stands first in the condition so that the block is left behind even if its amount
    // could not be read.
    return FindOfxTag(reader, "</LEDGERBAL>", "</STMTTRNRS>") && read;
}

// Expects the stream to be still before the statement's closing tag. Transactions not yet read are
// crossed on the way, which is how ImportOfxFile passes over a statement of another account.
bool EndOfxStatement(OfxReader& reader, std::int16_t kind) {
    if (!OfxKindAndVersionKnown(reader, kind))
        return false;
    const bool bank = kind == kOfxBankStatement;
    if (!FindOfxTag(reader, bank ? "</STMTRS>" : "</CCSTMTRS>", bank ? "</STMTTRNRS>" : "</CCSTMTTRNRS>"))
        return false;
    return FindOfxTag(reader, bank ? "</STMTTRNRS>" : "</CCSTMTTRNRS>", OfxMessageSetEnd(reader, kind));
}

// Crosses what is left of the message set, statements included; false if "</OFX>" comes first.
bool SkipToOfxMessageSetEnd(OfxReader& reader, std::int16_t kind) {
    if (!OfxKindAndVersionKnown(reader, kind))
        return false;
    return FindOfxTag(reader, OfxMessageSetEnd(reader, kind), "</OFX>");
}

void ImportOfxFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input, bool interactive) {
    OfxReader reader(input);
    QLRCompteBanqueInfos bank;
    module.GetCompte().GetBanqueInfos(bank);
    QLRImportFrame frame(module, store);
    if (!ReadOfxHeader(reader))
        return;
    bool hasBalance = false;
    double balance = 0.0;
    std::int16_t kind = 0;
    while (FindOfxMessageSet(reader, kind)) {
        OfxAccountInfo info;
        while (ReadOfxStatementStart(reader, kind, info)) {
            OfxTransaction transaction;
            Str255 label;
            if (kind == kOfxBankStatement) {
                // An account document without a number accepts each bank statement in the file;
                // otherwise the two numbers have to match.
                if (bank.numeroCompte[0] == 0 || SameAccountNumber(info.accountId, bank.numeroCompte)) {
                    frame.BeginCardLines(nullptr);
                    while (ReadOfxTransaction(reader, transaction)) {
                        if (!transaction.readable) {
                            frame.SkipUnreadableLine();
                            continue;
                        }
                        // Name and memo can reach 127 + 1 + 127 = 255 characters together; the
                        // line takes the first 128.
                        OfxCopyText(label, OfxLabel(transaction, true), 128);
                        frame.AddLine(transaction.date, label, transaction.amount, transaction.checkNumber, true, 20);
                    }
                    double read = 0.0;
                    // Both variables are overwritten by each accepted bank statement, so the last
                    // one decides.
                    hasBalance = ReadOfxLedgerBalance(reader, read);
                    balance = read;
                }
            } else {
                // Card statements are taken whatever their account, which is passed along with
                // each line. They set no balance.
                MarkCardLinesToSettle(module, info.accountId);
                while (ReadOfxTransaction(reader, transaction)) {
                    if (!transaction.readable) {
                        frame.SkipUnreadableLine();
                        continue;
                    }
                    // Here name and memo are both kept, even where the memo begins with the name.
                    OfxCopyText(label, OfxLabel(transaction, false), 128);
                    frame.AddCardLine(transaction.date, label, transaction.amount, info.accountId);
                }
            }
            EndOfxStatement(reader, kind);
        }
    }
    frame.Finish();
    // The balance is entered under today's date; no date is read from the file for it.
    if (hasBalance)
        module.SetBankBalance(MakeCPDate(GetCurrentDay(), GetCurrentMonth(), GetCurrentYear()), balance);
    else
        frame.AskBalanceIfWanted(interactive);
}

bool DetectOfxStatement(QLRStatementSource& source) { return IsOfxFile(source.tab); }

// Detection and import take the same stream of the source; the reader rewinds it, so the import
// does not rely on where detection left it.
void ImportOfxStatement(QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
    ImportOfxFile(module, store, source.tab, source.interactive);
}
