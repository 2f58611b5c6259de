/*
 * Gives a record provider its neutral behaviour: no columns, no records, empty texts, clicks left
 * unhandled, and a no from every Can question. A concrete provider replaces the answers it
 * supports together with the matching actions, since a yes alone would lead to an action that does
 * nothing. Import is the one path with real work here: ImportFromFile lets the user choose a file,
 * ReadFile opens it and hands the stream to ReadRecords, whose body is empty until a provider
 * parses the data.
 */
#include "framework/lists/CPDataViewerDataProvider.h"

#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPFileStream.h"

namespace {

constexpr OSType kTextType = FourCC("TEXT");

}  // namespace

// Texts are Pascal strings: byte 0 holds the length, so clearing it empties the string whatever
// the buffer held before. The caller owns the buffer and gets the same pointer back, which lets
// the call stand inside an expression.
StringPtr CPDataViewerDataProvider::GetName(StringPtr name) {
    name[0] = 0;
    return name;
}

std::int16_t CPDataViewerDataProvider::CountColumns() {
    return 0;
}

std::int16_t CPDataViewerDataProvider::MapColumn(std::int16_t) {
    return 0;
}

bool CPDataViewerDataProvider::GetColumnField(std::int16_t, std::int16_t&) {
    return false;
}

StringPtr CPDataViewerDataProvider::GetColumnTitle(std::int16_t, StringPtr title) {
    title[0] = 0;
    return title;
}

// Fills every output even though the column is not shown, so the caller never reads unset values.
// The width of 40 lies within its own limits of 15 and 255; an override should keep that order.
bool CPDataViewerDataProvider::GetColumnDescription(std::int16_t, std::uint8_t& show, std::uint8_t& visibleIfNew,
                                                    std::uint16_t& width, std::uint16_t& minimum,
                                                    std::uint16_t& maximum, StringPtr title, std::uint16_t& style,
                                                    std::int16_t& beforeColumn) {
    show = 0;
    visibleIfNew = 1;
    width = 40;
    minimum = 15;
    maximum = 255;
    title[0] = 0;
    style = 0;
    beforeColumn = 0;
    return true;
}

bool CPDataViewerDataProvider::HasSortColumn() {
    return false;
}

std::int32_t CPDataViewerDataProvider::CountRecords() {
    return 0;
}

// The id is simply the position, so record 3 has id 3. Such an id stops naming the same record
// once an earlier one is removed; a provider whose records move needs lasting ids.
std::int64_t CPDataViewerDataProvider::GetRecordID(std::int32_t index) {
    return index;
}

// Inverse of GetRecordID, so the two must be replaced together. The cast keeps only ids that fit
// 32 bits intact.
std::int32_t CPDataViewerDataProvider::GetRecordIndex(std::int64_t id) {
    return static_cast<std::int32_t>(id);
}

void CPDataViewerDataProvider::LoadRecord(std::int32_t) {}

StringPtr CPDataViewerDataProvider::GetCellText(std::int32_t, std::int16_t, StringPtr text) {
    text[0] = 0;
    return text;
}

void CPDataViewerDataProvider::PrepareRowDrawing(CPGraphicEnv&, std::int32_t) {}

bool CPDataViewerDataProvider::HandleClick(std::int32_t, Point, bool, std::uint16_t) {
    return false;
}

bool CPDataViewerDataProvider::HandleCellClick(std::int32_t, std::int16_t, Point, bool, std::uint16_t) {
    return false;
}

bool CPDataViewerDataProvider::HandleContextClick(std::int32_t, Point) {
    return false;
}

bool CPDataViewerDataProvider::HandleCellContextClick(std::int32_t, std::int16_t, Point) {
    return false;
}

bool CPDataViewerDataProvider::CanNew() {
    return false;
}

std::int32_t CPDataViewerDataProvider::NewRecord() {
    return 0;
}

bool CPDataViewerDataProvider::CanEdit() {
    return false;
}

// True comes back although nothing was edited, so the answer is no proof of a change. The same
// holds for deleting, duplicating and renaming below.
bool CPDataViewerDataProvider::EditRecord(std::int32_t) {
    return true;
}

bool CPDataViewerDataProvider::CanDelete() {
    return false;
}

bool CPDataViewerDataProvider::DeleteRecord(std::int32_t) {
    return true;
}

bool CPDataViewerDataProvider::CanDuplicate() {
    return false;
}

bool CPDataViewerDataProvider::DuplicateRecord(std::int32_t) {
    return true;
}

bool CPDataViewerDataProvider::CanRename() {
    return false;
}

bool CPDataViewerDataProvider::RenameRecord(std::int32_t, ConstStringPtr) {
    return true;
}

bool CPDataViewerDataProvider::CanDoExtra() {
    return false;
}

bool CPDataViewerDataProvider::DoExtra() {
    return false;
}

bool CPDataViewerDataProvider::CanSortAlphabetically() {
    return false;
}

void CPDataViewerDataProvider::SortAlphabetically() {}

bool CPDataViewerDataProvider::CanMoveRecords() {
    return false;
}

void CPDataViewerDataProvider::MoveRecord(std::int32_t, std::int32_t) {}

bool CPDataViewerDataProvider::CanCopy() {
    return false;
}

void CPDataViewerDataProvider::Copy(const CPRecordIndexes&) {}

bool CPDataViewerDataProvider::CanPaste() {
    return false;
}

void CPDataViewerDataProvider::Paste() {}

bool CPDataViewerDataProvider::CanImport() {
    return false;
}

// Does not ask CanImport itself; that is up to the caller. When no file is chosen, nothing is
// read.
void CPDataViewerDataProvider::ImportFromFile() {
    const OSType types[] = {kTextType};
    CPFileSpec file;
    const unsigned char noMessage[] = {0};
    if (ChooseFileToOpen(noMessage, nullptr, types, 1, file))
        ReadFile(file);
}

void CPDataViewerDataProvider::ReadFile(const CPFileSpec& file) {
    CPFileStream stream = CPFileStream::FromFileSpec(file);
    stream.Open(CPFileStream::kRead);
    // Reading starts at byte 0, so ReadRecords can count on seeing the whole file.
    stream.SetPosition(0, CPStream::kFromStart);
    ReadRecords(stream, stream.GetFileType());
    stream.Close();
}

bool CPDataViewerDataProvider::CanExport() {
    return false;
}

void CPDataViewerDataProvider::ExportToFile(const CPRecordIndexes&) {}

void CPDataViewerDataProvider::ExtraHook() {}

// The stream is a local of ReadFile and is closed right after this returns, so an override must
// read all it needs here and keep no reference to it.
void CPDataViewerDataProvider::ReadRecords(CPStream&, OSType) {}

void CPDataViewerDataProvider::WriteRecords(const CPRecordIndexes&, OSType, CPStream&, std::int16_t) {}
