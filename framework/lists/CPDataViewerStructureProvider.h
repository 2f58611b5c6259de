#pragma once
// A provider whose columns are the fields of a record's data structure: one column per field,
// titled by the field's name and sized and aligned by its type. Its records travel as
// tab-separated text, records ended by CR, through the clipboard and through files, with the
// framework's import and export dialogs.

#include "framework/lists/CPDataViewerDataProvider.h"

#include <cstdint>

class CPDataStructure;
class CPExportDialog;
class CPImExStructure;

class CPDataViewerStructureProvider : public CPDataViewerDataProvider {
public:
    // The structure is not owned; it may be null (no column).
    explicit CPDataViewerStructureProvider(CPDataStructure* structure);
    // `context` is kept for the application's providers.
    CPDataViewerStructureProvider(CPDataStructure* structure, std::int32_t context);

    // One column per field, its id the field's number.
    std::int16_t CountColumns() override;
    std::int16_t MapColumn(std::int16_t position) override;
    bool GetColumnField(std::int16_t column, std::int16_t& key) override;
    StringPtr GetColumnTitle(std::int16_t column, StringPtr title) override;
    // By the field's type: dates, numbers and ids right-aligned, flags and codes centred, strings
    // left-aligned and wide. False without a structure.
    bool GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                              std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum, StringPtr title,
                              std::uint16_t& style, std::int16_t& beforeColumn) override;

    // The records' text on the clipboard: plainly, or with the option key through the format
    // dialog "Format de copie" (nothing copied when it is cancelled).
    void Copy(const CPRecordIndexes& indexes) override;
    // The clipboard's text read as records (ReadRecords).
    void Paste() override;
    // Asks "Fichier de ^1 à importer :" for a file of any type, then reads it.
    void ImportFromFile() override;
    // "Format d'exportation", then "Fichier d'exportation ?": the file, replaced when it exists,
    // holds the chosen columns of the records.
    void ExportToFile(const CPRecordIndexes& indexes) override;
    // Tab-separated records ended by CR. With as many columns as fields they go straight in,
    // after a line of the field names unless the first line is one; with another count, or with
    // the option key, through the import dialog. Failures are reported here; the records already
    // added stay.
    void ReadRecords(CPStream& stream, OSType fileType) override;
    // Kind 0: no line of names; 1: a line of names first.
    void WriteRecords(const CPRecordIndexes& indexes, OSType fileType, CPStream& stream, std::int16_t kind) override;

    // 'TEXT' only: the import dialog over the stream's records, then ImportRecords with its columns.
    virtual void Import(CPStream& stream, OSType fileType);
    // The copy format dialog; when confirmed, ExportRecords into the caller's stream.
    virtual void CopyWithFormat(const CPRecordIndexes& indexes, std::int32_t unused, CPStream& stream);
    // The exchange itself, which the providers over records do: nothing here.
    virtual void ImportRecords(CPStream& stream, OSType fileType, CPImExStructure& columns);
    virtual void ExportRecords(const CPRecordIndexes& indexes, OSType fileType, CPImExStructure& columns,
                               CPStream& stream);

    CPDataStructure* GetDataStructure() const { return mDataStructure; }
    std::int32_t GetContext() const { return mContext; }

private:
    // The copy format dialog over the fields; when confirmed, the records in its columns into the
    // stream. False when cancelled.
    bool RunCopyFormat(const CPRecordIndexes& indexes, CPStream& stream);
    // Every field's name, in order, as a chosen column.
    void OfferFields(CPExportDialog& dialog);

    CPDataStructure* mDataStructure;  // not owned
    std::int32_t mContext;
};
