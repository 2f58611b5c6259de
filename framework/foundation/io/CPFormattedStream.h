#pragma once
// Records of text fields over another stream: tab/CR, CSV and QIF layouts, and a plain text
// writer. Bytes are Mac Roman and pass unconverted; every field is at most 255 characters.

#include "framework/foundation/io/CPStream.h"

#include <cstdint>

// Hands the six primitives to another stream, which it does not own.
class CPForwardingStream : public CPStream {
public:
    explicit CPForwardingStream(CPStream& stream) : mStream(stream) {}

    void SetPosition(std::int32_t offset, std::int16_t mode) override { mStream.SetPosition(offset, mode); }
    std::uint32_t GetPosition() override { return mStream.GetPosition(); }
    void SetSize(std::uint32_t size) override { mStream.SetSize(size); }
    std::uint32_t GetSize() override { return mStream.GetSize(); }
    void Write(const void* buffer, std::uint32_t& length) override { mStream.Write(buffer, length); }
    void Read(void* buffer, std::uint32_t& length) override { mStream.Read(buffer, length); }

protected:
    CPStream& mStream;
};

class CPFormattedStream : public CPForwardingStream {
public:
    explicit CPFormattedStream(CPStream& stream) : CPForwardingStream(stream) {}

    // Records from the start of the stream; with `restore` the position comes back afterwards.
    virtual std::int32_t CountRecords(bool restore) = 0;
    // Positions at the start of record n (1-based); true when it exists.
    virtual bool GoToRecord(std::int32_t n) = 0;
    // Fields from the position to the end of its record.
    virtual std::int32_t CountFieldsInRecord(bool restore, bool& atEnd) = 0;
    // Reads n - 1 fields so that the next read gives field n; true when they lay in the record.
    virtual bool SkipFields(std::int32_t n) = 0;
    virtual void WriteField(ConstStringPtr text, bool endOfRecord) = 0;
    // Returns the end-of-stream flag.
    virtual bool ReadField(StringPtr field, bool& endOfRecord) = 0;

    // A field of exactly `width` characters (at most 255): cut, or padded after or before.
    void WritePaddedField(ConstStringPtr text, bool endOfRecord, int width, bool padAfter, unsigned char pad);

protected:
    // The layouts differ only by these readers' mode and separator.
    std::int32_t CountLines(std::int16_t mode, std::uint8_t separator, bool restore);
    bool PassLines(std::int16_t mode, std::uint8_t separator, std::int32_t n);
    std::int32_t CountFields(std::int16_t mode, std::uint8_t separator, bool restore, bool& atEnd);
    bool PassFields(std::int16_t mode, std::uint8_t separator, std::int32_t n);
    bool ReadFieldEndingAt(std::int16_t mode, std::uint8_t separator, bool lineFeedEndsRecord, StringPtr field,
                           bool& endOfRecord);
    void RestorePosition(bool restore, std::uint32_t position);
    void WriteText(ConstStringPtr text);
    // Between double quotes, inner ones doubled.
    void WriteQuoted(ConstStringPtr text);
    void WriteLineEnd(bool lineFeed);
};

// Tab-separated fields; records end with CR, or CR LF unless `crOnly`.
class CPTabCrStream : public CPFormattedStream {
public:
    CPTabCrStream(CPStream& stream, bool crOnly) : CPFormattedStream(stream), mCROnly(crOnly) {}

    std::int32_t CountRecords(bool restore) override;
    bool GoToRecord(std::int32_t n) override;
    std::int32_t CountFieldsInRecord(bool restore, bool& atEnd) override;
    bool SkipFields(std::int32_t n) override;
    void WriteField(ConstStringPtr text, bool endOfRecord) override;
    bool ReadField(StringPtr field, bool& endOfRecord) override;

private:
    bool mCROnly;
};

// Fields separated by a chosen character, optionally quoted; records end with CR LF.
class CPCSVStream : public CPFormattedStream {
public:
    CPCSVStream(CPStream& stream, std::uint8_t separator, bool quoteFields)
        : CPFormattedStream(stream), mSeparator(separator), mQuoteFields(quoteFields) {}

    std::int32_t CountRecords(bool restore) override;
    bool GoToRecord(std::int32_t n) override;
    std::int32_t CountFieldsInRecord(bool restore, bool& atEnd) override;
    bool SkipFields(std::int32_t n) override;
    void WriteField(ConstStringPtr text, bool endOfRecord) override;
    bool ReadField(StringPtr field, bool& endOfRecord) override;

    // Both return the former value.
    virtual std::uint8_t SetSeparator(std::uint8_t separator);
    virtual bool SetQuoteFields(bool quoteFields);

private:
    std::uint8_t mSeparator;
    bool mQuoteFields;
};

// Tab-separated records ended by CR, in which a field holding a tab, a line end or a double quote
// goes between double quotes with its own quotes doubled, so that it reads back whole; other
// fields are written as they are. It reads as a CSV stream with a tab for separator.
class CPQuotedTabCrStream : public CPCSVStream {
public:
    explicit CPQuotedTabCrStream(CPStream& stream) : CPCSVStream(stream, '\t', false) {}

    void WriteField(ConstStringPtr text, bool endOfRecord) override;
};

// Quoted fields separated by ","; records are closed by a line that starts with "^".
class CPQIFStream : public CPFormattedStream {
public:
    explicit CPQIFStream(CPStream& stream) : CPFormattedStream(stream) {}

    std::int32_t CountRecords(bool restore) override;
    bool GoToRecord(std::int32_t n) override;
    std::int32_t CountFieldsInRecord(bool restore, bool& atEnd) override;
    bool SkipFields(std::int32_t n) override;
    void WriteField(ConstStringPtr text, bool endOfRecord) override;
    bool ReadField(StringPtr field, bool& endOfRecord) override;
};

// Plain text and numbers over another stream.
class CPTextStream : public CPForwardingStream {
public:
    explicit CPTextStream(CPStream& stream) : CPForwardingStream(stream) {}

    // The characters alone: no length byte, no terminator.
    virtual void WriteText(ConstStringPtr text);
    // One CR.
    virtual void WriteNewLine();
    virtual void WriteNumber(std::int32_t n);
};
