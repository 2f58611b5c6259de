#pragma once
// What a data viewer shows: the records counted and numbered, the columns described, the cells as
// text, the record commands possible and carried out, and 'DATP' broadcasts when records change.
// A record is named by its index (1 to CountRecords) or by its id; a column by its position (1 to
// CountColumns) or by its id (MapColumn of a position). Every operation here gives the harmless
// answer: nothing to show, every command disabled.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class CPGraphicEnv;
class CPStream;
struct CPFileSpec;

// 'DATP' messages of a provider, and what their parameter points to.
namespace cp_datp_message {
constexpr OSType kKind = FourCC("DATP");
constexpr std::int32_t kAllChanged = 1;         // null
constexpr std::int32_t kBeginChanges = 2;       // null
constexpr std::int32_t kEndChanges = 3;         // null
constexpr std::int32_t kAdded = 4;              // i32 index
constexpr std::int32_t kChanged = 5;            // i32 index
constexpr std::int32_t kRemoved = 7;            // i32 former index
constexpr std::int32_t kOrderChanged = 9;       // null
constexpr std::int32_t kMoved = 10;             // two i16: from, to
constexpr std::int32_t kSorted = 11;            // null
}  // namespace cp_datp_message

// Record indexes, as the viewer hands its selection over.
using CPRecordIndexes = CPArray_T<unsigned int>;

class CPDataViewerDataProvider : public CPBroadcaster {
public:
    // The column of the user's own order.
    static constexpr std::int16_t kSortColumnID = 1024;

    CPDataViewerDataProvider() = default;
    ~CPDataViewerDataProvider() override = default;

    virtual StringPtr GetName(StringPtr name);
    virtual std::int16_t CountColumns();
    virtual std::int16_t MapColumn(std::int16_t position);
    virtual bool GetColumnField(std::int16_t column, std::int16_t& key);
    virtual StringPtr GetColumnTitle(std::int16_t column, StringPtr title);
    // Style: 0 left-aligned, 1 right-aligned, 2 centred (the list header's alignment bits). The
    // base: not shown, visible when new, 40 wide within 15 to 255, untitled, left, no column after.
    virtual bool GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                                      std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum,
                                      StringPtr title, std::uint16_t& style, std::int16_t& beforeColumn);
    virtual bool HasSortColumn();
    virtual std::int32_t CountRecords();
    virtual std::int64_t GetRecordID(std::int32_t index);
    virtual std::int32_t GetRecordIndex(std::int64_t id);
    virtual void LoadRecord(std::int32_t index);
    virtual StringPtr GetCellText(std::int32_t index, std::int16_t column, StringPtr text);
    virtual void PrepareRowDrawing(CPGraphicEnv& env, std::int32_t index);
    virtual bool HandleClick(std::int32_t index, Point point, bool doubleClick, std::uint16_t modifiers);
    virtual bool HandleCellClick(std::int32_t index, std::int16_t column, Point point, bool doubleClick,
                                 std::uint16_t modifiers);
    virtual bool HandleContextClick(std::int32_t index, Point point);
    virtual bool HandleCellContextClick(std::int32_t index, std::int16_t column, Point point);

    // The "go on" answers tell the viewer whether to go on with the next selected record.
    virtual bool CanNew();
    // The new record's index, 0 when none was added.
    virtual std::int32_t NewRecord();
    virtual bool CanEdit();
    virtual bool EditRecord(std::int32_t index);
    virtual bool CanDelete();
    virtual bool DeleteRecord(std::int32_t index);
    virtual bool CanDuplicate();
    virtual bool DuplicateRecord(std::int32_t index);
    virtual bool CanRename();
    // `name` null: no name proposed.
    virtual bool RenameRecord(std::int32_t index, ConstStringPtr name);
    virtual bool CanDoExtra();
    virtual bool DoExtra();
    virtual bool CanSortAlphabetically();
    virtual void SortAlphabetically();
    virtual bool CanMoveRecords();
    // Positions from 0.
    virtual void MoveRecord(std::int32_t from, std::int32_t to);
    virtual bool CanCopy();
    virtual void Copy(const CPRecordIndexes& indexes);
    virtual bool CanPaste();
    virtual void Paste();
    virtual bool CanImport();
    // Asks for a text file, then reads it (ReadFile).
    virtual void ImportFromFile();
    // Hands the file's data, from the start, to ReadRecords with the file's type.
    virtual void ReadFile(const CPFileSpec& file);
    virtual bool CanExport();
    virtual void ExportToFile(const CPRecordIndexes& indexes);
    virtual void ExtraHook();
    virtual void ReadRecords(CPStream& stream, OSType fileType);
    virtual void WriteRecords(const CPRecordIndexes& indexes, OSType fileType, CPStream& stream, std::int16_t kind);
};
