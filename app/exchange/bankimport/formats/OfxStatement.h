#pragma once
// OFX statements, SGML or XML, on many lines or one: a scanner that looks for tag texts line by
// line, each search bounded by a stop tag, and the import routine into the downloaded lines.

#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"

#include <cstdint>

class QLRCompteTel;
struct QLRStatementSource;

class OfxReader {
public:
    // A file written on one line is copied with a line break before each "<". The stream in use is
    // left at its start.
    explicit OfxReader(CPFormattedStream& stream);
    OfxReader(const OfxReader&) = delete;
    OfxReader& operator=(const OfxReader&) = delete;

    CPFormattedStream* stream;
    // 1 or 2: the message-set version last recognised.
    std::int16_t version = 0;
    // The character set the header names: values are converted from it.
    enum class Charset : std::uint8_t { kUnnamed, kWindows, kUTF8 } charset = Charset::kUnnamed;
    CPHandleStream copy;
    CPTabCrStream copyLines;
};

struct OfxAccountInfo {
    unsigned char accountId[128] = {0};
    unsigned char accountType[128] = {0};
};

struct OfxTransaction {
    CPDate date = 0;
    unsigned char name[128] = {0};
    double amount = 0.0;
    unsigned char checkNumber[128] = {0};
    unsigned char memo[128] = {0};
    // Both the date and the amount were there and could be read.
    bool readable = false;
};

enum OfxStatementKind : std::int16_t { kOfxBankStatement = 1, kOfxCardStatement = 2 };

// Tags are written with their brackets, "<TRNAMT>".
bool IsOfxFile(CPFormattedStream& stream);
bool FindOfxTag(OfxReader& reader, const char* tag, const char* stopTag);
bool ReadOfxElement(OfxReader& reader, StringPtr tag, StringPtr text, const char* stopTag);
// `value` holds 255 characters: the text after the tag up to the first "<" (a closing tag or a
// comment) or the end of the line, in the file's character set converted.
bool ReadOfxTagValue(OfxReader& reader, const char* tag, const char* stopTag, StringPtr value, bool restorePosition);
// Both answer whether the element was found and its value read; a value that cannot be read
// leaves the date or amount unchanged.
bool ReadOfxDate(OfxReader& reader, const char* tag, const char* stopTag, CPDate& date, bool restorePosition);
// The decimal mark is the last "." or ","; marks and blanks before it group the digits.
bool ReadOfxAmount(OfxReader& reader, const char* tag, const char* stopTag, double& amount, bool restorePosition);
// A file whose OFX element does not close is refused (RefuseDamagedStatement).
bool ReadOfxHeader(OfxReader& reader);
bool FindOfxMessageSet(OfxReader& reader, std::int16_t& kind);
bool ReadOfxStatementStart(OfxReader& reader, std::int16_t kind, OfxAccountInfo& info);
// False at the list's closing tag; a stream that ends before it, or a transaction that does not
// close, is refused.
bool ReadOfxTransaction(OfxReader& reader, OfxTransaction& transaction);
bool ReadOfxLedgerBalance(OfxReader& reader, double& balance);
bool EndOfxStatement(OfxReader& reader, std::int16_t kind);
bool SkipToOfxMessageSetEnd(OfxReader& reader, std::int16_t kind);

void ImportOfxFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input, bool interactive);

// Position 12 of the dispatcher.
bool DetectOfxStatement(QLRStatementSource& source);
void ImportOfxStatement(QLRCompteTel& module, CPStream& store, QLRStatementSource& source);
