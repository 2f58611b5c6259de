#pragma once
// Reading the fields of a statement's records, as the CSV and tab layouts do.

#include "app/exchange/bankimport/DamagedStatement.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"

#include <cstdint>

struct StatementField {
    Str255 text = {0};
    bool endOfRecord = false;
    // The position reached the end of the stream with this field.
    bool endOfStream = false;
    // The field's line runs to the end of the file, which no line end closes: whatever was to
    // follow the field on its line is missing.
    bool lineUnended = false;
};

inline bool StatementAtEnd(CPFormattedStream& stream) { return stream.GetPosition() >= stream.GetSize(); }

// One field; false, with nothing read, at the end of the stream. A field between quotes that the
// file ends inside is refused (RefuseDamagedStatement): the file was cut.
bool ReadStatementField(CPFormattedStream& stream, StatementField& field);

// A separator, the file's last byte, ended the field: the cell it promised is missing.
inline bool StatementFieldPromisesMore(const StatementField& field) {
    return field.lineUnended && field.endOfStream;
}

// A field after which the record goes on: false when the record ends with it. When its line runs
// to the end of the file without a line end, the file was cut short: refused.
inline bool ReadInnerStatementField(CPFormattedStream& stream, StatementField& field) {
    if (!ReadStatementField(stream, field))
        return false;
    if (field.lineUnended)
        RefuseDamagedStatement();
    return !field.endOfRecord;
}

// A field after which the line goes on, and the file too.
inline bool ReadContinuing(CPFormattedStream& stream, StatementField& field) {
    return ReadInnerStatementField(stream, field) && !field.endOfStream;
}

// A field that ends its line, with more of the file after it.
inline bool ReadClosing(CPFormattedStream& stream, StatementField& field) {
    return ReadStatementField(stream, field) && field.endOfRecord && !field.endOfStream;
}

// A line's `count` cells: each but the last followed by another on the line; the last read as it
// comes.
inline bool ReadInnerCells(CPFormattedStream& stream, StatementField* fields, int count) {
    for (int index = 0; index + 1 < count; ++index)
        if (!ReadInnerStatementField(stream, fields[index]))
            return false;
    return ReadStatementField(stream, fields[count - 1]);
}

// The same, each but the last also with more of the file after it.
inline bool ReadContinuingCells(CPFormattedStream& stream, StatementField* fields, int count) {
    for (int index = 0; index + 1 < count; ++index)
        if (!ReadContinuing(stream, fields[index]))
            return false;
    return ReadStatementField(stream, fields[count - 1]);
}

// The fields up to the end of the current record; false when the stream ends before it.
inline bool ReadToRecordEnd(CPFormattedStream& stream, StatementField& field) {
    do {
        if (!ReadStatementField(stream, field))
            return false;
    } while (!field.endOfRecord);
    return true;
}

// The fields up to the end of the current record.
inline void SkipStatementRecordRest(CPFormattedStream& stream) {
    StatementField field;
    while (ReadStatementField(stream, field) && !field.endOfRecord) {
    }
}

inline bool StatementTextBeginsWith(ConstStringPtr text, const char* prefix) {
    return PStringBeginsWith(text, CPPString::FromCString(prefix).GetPtr(), true);
}

inline bool StatementTextIs(ConstStringPtr text, const char* word) {
    const CPPString other = CPPString::FromCString(word);
    return text[0] == other.GetPtr()[0] && EqualPStrings(text, other.GetPtr(), true);
}

// Puts a CSV stream into a separator of its own and unquoted writing for a scope, and back after,
// also when an exception passes.
class StatementCsvGuard {
public:
    StatementCsvGuard(CPCSVStream& stream, std::uint8_t separator)
        : mStream(stream), mSeparator(stream.SetSeparator(separator)), mQuoting(stream.SetQuoteFields(false) ? 1 : 0) {}
    virtual ~StatementCsvGuard() {
        mStream.SetSeparator(mSeparator);
        mStream.SetQuoteFields(mQuoting != 0);
    }
    StatementCsvGuard(const StatementCsvGuard&) = delete;
    StatementCsvGuard& operator=(const StatementCsvGuard&) = delete;

private:
    CPCSVStream& mStream;
    std::uint8_t mSeparator;
    std::uint8_t mQuoting;
};
