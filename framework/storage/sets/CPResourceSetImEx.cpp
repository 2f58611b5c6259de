// Tab and CSV text import and export of a set's records through its data structure. Kept apart
// from the sets' own library because the data structures stand above the sets.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/describe/CPDataStructure.h"
#include "framework/storage/describe/CPImExStructure.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <cstring>
#include <vector>

namespace {

// String list 258: "Impossible d'importer ^1 dans ^2 !", "Vous devez obligatoirement importer la
// rubrique ^1 !".
constexpr std::int16_t kErrorList = 258;
constexpr std::int16_t kCannotImport = 7;
constexpr std::int16_t kMandatoryField = 8;
// String list 270: "Exportation en cours des ^1...", "Importation en cours de ^1...", "Des données
// identiques existent déjà, les remplacer ?".
constexpr std::int16_t kProgressList = 270;
constexpr std::int16_t kExporting = 1;
constexpr std::int16_t kImporting = 2;
constexpr std::int16_t kReplaceQuestion = 4;

// The bare code of a text that a field refuses (not a number, not a date).
constexpr std::int16_t kTextRefused = 9;
// Field 1 of a set's structure is the record's name.
constexpr std::int16_t kNameField = 1;

// ^2 is replaced first, so that a "^2" inside the first replacement (a text read from the file)
// stays as it is.
CPPString ListText(std::int16_t list, std::int16_t index, ConstStringPtr first, ConstStringPtr second = nullptr) {
    CPPString text = CPPString::FromStringList(list, index);
    if (second != nullptr)
        ReplaceParam(text, 2, second);
    ReplaceParam(text, 1, first);
    return text;
}

CPPString ProgressText(CPResourceSet& set, std::int16_t index) {
    Str255 typeName;
    set.GetTypeName(typeName);
    return ListText(kProgressList, index, typeName);
}

std::int32_t Percent(std::int64_t done, std::int64_t total) {
    return static_cast<std::int32_t>(done * 100 / total);
}

std::int16_t TitleLines(CPImExStructure& columns) {
    return columns.HasNamesInFirstLine() ? 1 : 0;
}

// The start of every line, in one pass over the text: going to each line from the top would read
// the text once per line. An empty text has no line, though the stream counts an empty one in it.
std::vector<std::uint32_t> LineStarts(CPFormattedStream& stream) {
    std::vector<std::uint32_t> starts;
    stream.SetPosition(0, CPStream::kFromStart);
    if (stream.GetSize() == 0)
        return starts;
    const std::int32_t lines = stream.CountRecords(true);
    starts.reserve(static_cast<std::size_t>(lines));
    for (std::int32_t line = 1; line <= lines; ++line) {
        starts.push_back(stream.GetPosition());
        bool atEnd = false;
        stream.CountFieldsInRecord(false, atEnd);
    }
    return starts;
}

// The text of one column of the line at the stream's position; false when the line is shorter.
bool ReadColumn(CPFormattedStream& stream, std::int16_t column, StringPtr text) {
    text[0] = 0;
    bool atEnd = false;
    if (stream.CountFieldsInRecord(true, atEnd) < column || !stream.SkipFields(column))
        return false;
    bool endOfLine = false;
    stream.ReadField(text, endOfLine);
    return true;
}

// A line with one empty field: a blank line.
bool IsBlankLine(CPFormattedStream& stream) {
    const std::uint32_t start = stream.GetPosition();
    bool atEnd = false;
    Str255 first;
    const bool blank = stream.CountFieldsInRecord(true, atEnd) == 1 && ReadColumn(stream, 1, first) && first[0] == 0;
    stream.SetPosition(static_cast<std::int32_t>(start), CPStream::kFromStart);
    return blank;
}

// The structure's field that a column carries, 0 for none; with `importing`, 0 as well for a
// column that is not imported.
std::int16_t ColumnField(CPImExStructure& columns, CPDataStructure& descriptor, std::int16_t column, bool importing,
                         StringPtr name) {
    name[0] = 0;
    bool imported = false;
    std::int16_t n = 0;
    if (!columns.GetFieldName(column, name, imported) || name[0] == 0 || (importing && !imported) ||
        !descriptor.FindFieldByName(name, n))
        return 0;
    return n;
}

}  // namespace

void CPResourceSet::ImportRecordFields(std::int16_t id, CPFormattedStream& stream, CPDataStructure& descriptor,
                                       CPImExStructure& columns, std::int16_t columnCount,
                                       std::int16_t skippedColumn) {
    for (std::int16_t column = 1; column <= columnCount; ++column) {
        Str255 text;
        bool endOfLine = false;
        stream.ReadField(text, endOfLine);
        Str255 name;
        const std::int16_t n =
            column != skippedColumn ? ColumnField(columns, descriptor, column, true, name) : std::int16_t{0};
        if (n != 0) {
            // The field may rewrite the text it is given (a date's letters).
            Str255 given;
            std::memcpy(given, text, static_cast<std::size_t>(text[0]) + 1);
            try {
                descriptor.SetFieldText(&id, n, text);
            } catch (std::int16_t code) {
                if (code != kTextRefused)
                    throw;
                ShowWarningAlert(ListText(kErrorList, kCannotImport, given, name));
            }
        }
        if (endOfLine)
            break;
    }
}

void CPResourceSet::ImportFromStream(CPFormattedStream& stream, CPDataStructure& descriptor,
                                     CPImExStructure& columns, bool replaceExisting, bool askBeforeReplacing) {
    const std::vector<std::uint32_t> starts = LineStarts(stream);
    const auto lines = static_cast<std::int32_t>(starts.size());
    const std::int16_t titleLines = TitleLines(columns);
    const std::int16_t columnCount = columns.CountFields();
    const CPPString message = ProgressText(*this, kImporting);
    const auto goToLine = [&](std::int32_t line) {
        stream.SetPosition(static_cast<std::int32_t>(starts[static_cast<std::size_t>(line) - 1]),
                           CPStream::kFromStart);
    };

    if (ImportsByPosition()) {
        CPDialDialog progress(message, 0, false);
        const std::int32_t count = CountResources();
        // Lines past the last record add nothing.
        for (std::int32_t line = 1 + titleLines; line <= lines && line - titleLines <= count; ++line) {
            progress.SetProgress(Percent(line, lines));
            goToLine(line);
            if (IsBlankLine(stream))
                continue;
            ImportRecordFields(GetIDAt(line - titleLines, true), stream, descriptor, columns, columnCount, 0);
        }
        return;
    }

    stream.SetPosition(0, CPStream::kFromStart);
    bool atEnd = false;
    const std::int32_t firstLineFields = stream.CountFieldsInRecord(true, atEnd);
    Str255 nameField;
    descriptor.GetFieldName(kNameField, nameField);
    std::int16_t nameColumn = 0;
    bool imported = false;
    if (!columns.FindField(nameField, nameColumn, imported) || !imported || nameColumn < 1 ||
        nameColumn > firstLineFields) {
        ShowWarningAlert(ListText(kErrorList, kMandatoryField, nameField));
        return;
    }

    CPDialDialog progress(message, 0, false);
    bool asked = false;
    bool replace = !askBeforeReplacing;
    for (std::int32_t line = 1 + titleLines; line <= lines; ++line) {
        progress.SetProgress(Percent(line, lines));
        goToLine(line);
        Str255 name;
        const bool named = ReadColumn(stream, nameColumn, name) && name[0] != 0;
        goToLine(line);
        if (!named) {
            // A line without its name cannot be matched; a blank line carries nothing.
            if (!IsBlankLine(stream))
                ShowWarningAlert(ListText(kErrorList, kMandatoryField, nameField));
            continue;
        }
        if (!ExistsNamed(name)) {
            if (!CanAdd())
                continue;
            const std::int16_t id = GetUniqueID();
            // A new record starts as the set's new records do: the columns the text lacks keep
            // the type's defaults (a VAT rate its kind), not zeros that mean nothing.
            const std::vector<std::uint8_t> fresh = RecordBlock(nullptr, GetFixedDataSize());
            Add(id, name, fresh.data(), GetFixedDataSize(), nullptr);
            ImportRecordFields(id, stream, descriptor, columns, columnCount, nameColumn);
        } else if (replaceExisting) {
            if (!asked && askBeforeReplacing) {
                replace = AskYesNoRes(kProgressList, kReplaceQuestion);
                asked = true;
                progress.SetMessage(message);
            }
            if (replace)
                ImportRecordFields(GetIDByName(name), stream, descriptor, columns, columnCount, nameColumn);
        }
    }
}

void CPResourceSet::ExportToStream(CPFormattedStream& stream, const CPArray_T<std::int16_t>& ids,
                                   CPDataStructure& descriptor, CPImExStructure& columns) {
    const std::int16_t columnCount = columns.CountFields();
    // The import flag does not matter here: every column is written.
    std::vector<std::int16_t> fields;
    for (std::int16_t column = 1; column <= columnCount; ++column) {
        Str255 title;
        fields.push_back(ColumnField(columns, descriptor, column, false, title));
        if (TitleLines(columns) == 0)
            continue;
        if (fields.back() != 0)
            descriptor.GetFieldName(fields.back(), title);
        stream.WriteField(title, column == columnCount);
    }

    CPDialDialog progress(ProgressText(*this, kExporting), 0, false);
    const std::uint32_t count = ids.GetCount();
    for (std::uint32_t i = 1; i <= count; ++i) {
        progress.SetProgress(Percent(i, count));
        std::int16_t id = 0;
        ids.GetItem(i, id);
        for (std::int16_t column = 1; column <= columnCount; ++column) {
            Str255 text;
            text[0] = 0;
            if (const std::int16_t n = fields[static_cast<std::size_t>(column) - 1]; n != 0)
                descriptor.GetFieldText(&id, n, text, false);
            stream.WriteField(text, column == columnCount);
        }
    }
}

void CPResourceSet::ExportAll(CPFormattedStream& stream, CPDataStructure& descriptor, CPImExStructure& columns) {
    CPArray_T<std::int16_t> ids;
    const std::int32_t count = CountResources();
    for (std::int32_t position = 1; position <= count; ++position)
        ids.AddItem(GetIDAt(position, true));
    ExportToStream(stream, ids, descriptor, columns);
}
