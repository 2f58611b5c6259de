/*
 * Derives a viewer's columns from the fields of a data structure, and carries records as
 * tab-separated text to and from the clipboard and files. Column numbers are field numbers,
 * counted from 1. The ways out (Copy, CopyWithFormat, ExportToFile) meet in ExportRecords and the
 * ways in meet in ImportRecords; both are empty here, and a derived provider supplies the actual
 * transfer. ReadRecords decides whether incoming text can be taken directly, needs a line of names
 * first, or must go through the import dialog.
 */
#include "framework/lists/CPDataViewerStructureProvider.h"

#include "framework/dialogs/CPExportDialog.h"
#include "framework/dialogs/CPImportDialog.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPExceptionReport.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/lists/CPClipboard.h"
#include "framework/storage/describe/CPDataStructure.h"
#include "framework/storage/describe/CPImExStructure.h"

#include "platform/input/KeyModifiers.h"

namespace {

constexpr OSType kStructureTextType = FourCC("TEXT");

// String list 270: "Fichier de ^1 à importer :".
constexpr std::int16_t kPromptList = 270;
constexpr std::int16_t kImportPrompt = 5;
// String list 259: "Format d'exportation", "Format de copie", "Copier".
constexpr std::int16_t kDialogList = 259;
constexpr std::int16_t kExportTitle = 1;
constexpr std::int16_t kCopyTitle = 3;
constexpr std::int16_t kCopyButton = 4;

// Column styles: the list header's alignment bits.
constexpr std::uint16_t kLeft = 0;
constexpr std::uint16_t kRight = 1;
constexpr std::uint16_t kCentred = 2;

// How a column starts out: its alignment, and a width that lies between the minimum and the
// maximum.
struct ColumnShape {
    std::uint16_t style;
    std::uint16_t width;
    std::uint16_t minimum;
    std::uint16_t maximum;
};

// A date, for example, is right-aligned and 70 wide, adjustable from 45 to 100. Types without a
// case of their own get a left-aligned column of 40, and Pascal strings have by far the largest
// maximum.
ColumnShape ShapeOf(OSType type) {
    switch (type) {
    case cp_field_type::kBoolean:
    case cp_field_type::kChar:
    case cp_field_type::kCode:
        return {kCentred, 40, 15, 255};
    case cp_field_type::kDate:
        return {kRight, 70, 45, 100};
    case cp_field_type::kNumber:
        return {kRight, 80, 20, 120};
    case cp_field_type::kLong:
    case cp_field_type::kLink:
    case cp_field_type::kShort:
    case cp_field_type::kResourceID:
        return {kRight, 40, 15, 255};
    case cp_field_type::kPString:
        return {kLeft, 150, 40, 10000};
    default:
        return {kLeft, 40, 15, 255};
    }
}

// Reads the keys as they are at the moment of the call, so two calls in one command can differ.
bool OptionKeyHeld() {
    return (GetCurrentKeyModifiers() & platform::key_modifier::kOption) != 0;
}

// A line of the structure's field names, tab-separated and ended by CR. A name shared by two
// fields is written as the first field's, which is the one a reader finds.
void WriteNamesLine(CPDataStructure& structure, CPStream& stream) {
    CPQuotedTabCrStream text(stream);
    const std::int16_t count = structure.GetFieldCount();
    for (std::int16_t n = 1; n <= count; ++n) {
        Str255 name;
        structure.GetFieldName(n, name);
        std::int16_t found = 0;
        // With fields 2 and 5 sharing a name, field 5 is found as 2 and written with 2's spelling.
        // An empty name isn't looked up and goes out as an empty field, which keeps the later
        // names in their places.
        if (name[0] != 0 && structure.FindFieldByName(name, found))
            structure.GetFieldName(found, name);
        // Only the last field closes the record; the others are followed by a tab.
        text.WriteField(name, n == count);
    }
}

// Every field of `from`, from its start, written to `to` in the same records.
void CopyRecords(CPFormattedStream& from, CPFormattedStream& to) {
    // The loop ends by position, so it relies on ReadField moving forward, even over an empty
    // field.
    from.SetPosition(0, CPStream::kFromStart);
    while (from.GetPosition() < from.GetSize()) {
        Str255 field;
        bool endOfRecord = false;
        from.ReadField(field, endOfRecord);
        // Passing the end mark along keeps the record breaks, while each stream applies its own
        // separators and quoting.
        to.WriteField(field, endOfRecord);
    }
}

}  // namespace

CPDataViewerStructureProvider::CPDataViewerStructureProvider(CPDataStructure* structure)
    : CPDataViewerStructureProvider(structure, 0) {}

// A null structure is accepted: there are then no columns, titles are empty, and reading or
// importing does nothing.
CPDataViewerStructureProvider::CPDataViewerStructureProvider(CPDataStructure* structure, std::int32_t context)
    : mDataStructure(structure), mContext(context) {}

std::int16_t CPDataViewerStructureProvider::CountColumns() {
    return mDataStructure != nullptr ? mDataStructure->GetFieldCount() : std::int16_t{0};
}

std::int16_t CPDataViewerStructureProvider::MapColumn(std::int16_t position) {
    return position;
}

bool CPDataViewerStructureProvider::GetColumnField(std::int16_t column, std::int16_t& key) {
    key = column;
    return true;
}

StringPtr CPDataViewerStructureProvider::GetColumnTitle(std::int16_t column, StringPtr title) {
    title[0] = 0;
    if (mDataStructure != nullptr)
        mDataStructure->GetFieldName(column, title);
    return title;
}

bool CPDataViewerStructureProvider::GetColumnDescription(std::int16_t column, std::uint8_t& show,
                                                         std::uint8_t& visibleIfNew, std::uint16_t& width,
                                                         std::uint16_t& minimum, std::uint16_t& maximum,
                                                         StringPtr title, std::uint16_t& style,
                                                         std::int16_t& beforeColumn) {
    // The base goes first because show, visibleIfNew and beforeColumn are not set below; title,
    // style and widths are then replaced from the field. Without a structure the base's values
    // stay and the answer is false.
    CPDataViewerDataProvider::GetColumnDescription(column, show, visibleIfNew, width, minimum, maximum, title, style,
                                                   beforeColumn);
    if (mDataStructure == nullptr)
        return false;
    mDataStructure->GetFieldName(column, title);
    OSType key = 0;
    OSType type = 0;
    std::int32_t offset = 0;
    std::int32_t size = 0;
    // The call fills in four values, but only the type matters for the column's shape.
    mDataStructure->GetFieldInfo(column, key, type, offset, size);
    const ColumnShape shape = ShapeOf(type);
    style = shape.style;
    width = shape.width;
    minimum = shape.minimum;
    maximum = shape.maximum;
    return true;
}

// With Option held the user chooses the fields and format first. Cancelling returns before the
// clipboard is touched, so its content stays.
void CPDataViewerStructureProvider::Copy(const CPRecordIndexes& indexes) {
    CPHandleStream stream(true, true);
    if (OptionKeyHeld()) {
        if (!RunCopyFormat(indexes, stream))
            return;
    } else {
        // Kind 0 builds the columns with their flag off, where ReadRecords builds its own with it
        // on.
        WriteRecords(indexes, kStructureTextType, stream, 0);
    }
    CopyHandleToClipboard(kStructureTextType, stream.GetHandle());
}

// Does nothing when the clipboard has no text to give; otherwise the text is handled by
// ReadRecords like any other stream.
void CPDataViewerStructureProvider::Paste() {
    Handle text = nullptr;
    if (!PasteTextFromClipboard(kStructureTextType, text))
        return;
    CPHandleStream stream = CPHandleStream::FromHandle(text, true);
    ReadRecords(stream, kStructureTextType);
}

void CPDataViewerStructureProvider::ImportFromFile() {
    Str255 name;
    CPPString prompt = CPPString::FromStringList(kPromptList, kImportPrompt);
    // GetName is virtual, so the prompt shows the derived provider's name, such as the title of a
    // resource set.
    ReplaceParam(prompt, 1, GetName(name));
    CPFileSpec file;
    if (ChooseFileToOpen(prompt, nullptr, nullptr, 0, file))
        ReadFile(file);
}

// Text whose first record has as many fields as the structure is imported without questions, after
// making sure that a line of names leads it. A different number of fields, say 3 against 5, or the
// Option key, opens the import dialog instead.
void CPDataViewerStructureProvider::ReadRecords(CPStream& stream, OSType) {
    if (mDataStructure == nullptr)
        return;
    try {
        CPImExStructure columns(mDataStructure, true);
        CPQuotedTabCrStream text(stream);
        text.SetPosition(0, CPStream::kFromStart);
        bool atEnd = false;
        const std::int32_t firstFields = text.CountFieldsInRecord(true, atEnd);
        const std::int32_t records = text.CountRecords(true);
        if (firstFields != columns.CountFields() || OptionKeyHeld()) {
            Import(stream, kStructureTextType);
            return;
        }
        // With no records counted there is no first line to test for names, so the stream is
        // passed on unchanged.
        if (records == 0) {
            ImportRecords(stream, kStructureTextType, columns);
            return;
        }
        // The first line counts as names only if every field in it is a known field name. For
        // fields Nom and Prix, "Nom, Prix" passes in either order, while "Nom, 12" fails at its
        // second field and is taken as data.
        bool namesLine = true;
        for (std::int32_t field = 1; field <= firstFields && namesLine; ++field) {
            Str255 name;
            bool endOfRecord = false;
            text.ReadField(name, endOfRecord);
            std::int16_t n = 0;
            namesLine = mDataStructure->FindFieldByName(name, n);
        }
        if (namesLine) {
            ImportRecords(stream, kStructureTextType, columns);
            return;
        }
        // No line of names: one goes before the records.
        CPHandleStream named(true, true);
        // The names must be written before the content is appended: a lone record "Vis, 12"
        // becomes a line "Nom, Prix" followed by "Vis, 12".
        WriteNamesLine(*mDataStructure, named);
        // Testing the first line moved the position, and without this the copied content would
        // lack what was already read.
        stream.SetPosition(0, CPStream::kFromStart);
        const CPStackHandle content = CPStackHandle::FromHandle(stream.ReadToHandle());
        named.WriteHandleContent(content.GetHandle());
        ImportRecords(named, kStructureTextType, columns);
    } catch (...) {
        // Exceptions stop here and are reported to the user, including those from the import
        // dialog when it was opened by this method, so Paste doesn't see them.
        ReportCurrentActionException();
    }
}

// Any kind other than 0 turns the columns' flag on.
void CPDataViewerStructureProvider::WriteRecords(const CPRecordIndexes& indexes, OSType fileType, CPStream& stream,
                                                 std::int16_t kind) {
    CPImExStructure columns(mDataStructure, kind != 0);
    ExportRecords(indexes, fileType, columns, stream);
}

// Empty on purpose of inheritance: a provider that doesn't override this pair accepts the calls
// and transfers nothing.
void CPDataViewerStructureProvider::ImportRecords(CPStream&, OSType, CPImExStructure&) {}

void CPDataViewerStructureProvider::ExportRecords(const CPRecordIndexes&, OSType, CPImExStructure&, CPStream&) {}

// The fields and format are chosen before the file, and cancelling either step ends the export
// before any record is written.
void CPDataViewerStructureProvider::ExportToFile(const CPRecordIndexes& indexes) {
    CPExportDialog dialog(CPPString::FromStringList(kDialogList, kExportTitle));
    OfferFields(dialog);
    if (!dialog.Run())
        return;
    Str255 name;
    std::optional<CPFileStream> stream = ChooseExportFile(GetName(name));
    if (!stream)
        return;
    CPImExDlgStructure columns(&dialog);
    // Every format other than CSV takes the tab-separated text straight into the file.
    if (dialog.GetFormat() != export_format::kCSV) {
        ExportRecords(indexes, kStructureTextType, columns, *stream);
        return;
    }
    // The records' own text, then the same fields as CSV.
    CPHandleStream records(true, true);
    // ExportRecords is only asked for tab-separated text, so CSV goes through memory first and is
    // then rewritten field by field.
    ExportRecords(indexes, kStructureTextType, columns, records);
    CPQuotedTabCrStream from(records);
    // The stream made here is a temporary that lives until the end of this statement, long enough
    // for the whole copy.
    CopyRecords(from, *MakeExportTextStream(export_format::kCSV, *stream));
}

void CPDataViewerStructureProvider::Import(CPStream& stream, OSType fileType) {
    if (fileType != kStructureTextType || mDataStructure == nullptr)
        return;
    CPQuotedTabCrStream text(stream);
    CPImportDialog dialog;
    // The columns are tied to the dialog by pointer, so they can be made before it runs, and the
    // dialog must stay alive until ImportRecords returns.
    CPImExDlgStructure columns(&dialog);
    if (dialog.RunOverText(text, *mDataStructure))
        ImportRecords(stream, kStructureTextType, columns);
}

// The dialog's answer is dropped: after a cancel the stream has simply received nothing.
void CPDataViewerStructureProvider::CopyWithFormat(const CPRecordIndexes& indexes, std::int32_t, CPStream& stream) {
    RunCopyFormat(indexes, stream);
}

// Returns false only when the dialog is cancelled, which is how Copy knows to leave the clipboard
// alone. The title, button and fields have to be set before Run shows them.
bool CPDataViewerStructureProvider::RunCopyFormat(const CPRecordIndexes& indexes, CPStream& stream) {
    CPExportDialog dialog(CPPString::FromStringList(kDialogList, kCopyTitle));
    OfferFields(dialog);
    dialog.SetNamesInFirstLineFixed(false);
    dialog.SetOkButtonTitle(CPPString::FromStringList(kDialogList, kCopyButton));
    if (!dialog.Run())
        return false;
    CPImExDlgStructure columns(&dialog);
    ExportRecords(indexes, kStructureTextType, columns, stream);
    return true;
}

// Without a structure the dialog is left as it was built.
void CPDataViewerStructureProvider::OfferFields(CPExportDialog& dialog) {
    if (mDataStructure != nullptr)
        dialog.UseEveryField(*mDataStructure);
}
