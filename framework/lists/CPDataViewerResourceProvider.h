#pragma once
// A provider over the records of a resource set: its structure describes a record given a
// pointer to the record's 16-bit id. Record ids are the set's ids, indexes positions in the set's
// order; the record commands go through the set, and the set's 'RSRC' messages come out as
// 'DATP' ones. A set that can be sorted and keeps a user order gets the column "Tri" (id 1024)
// with each record's position.

#include "framework/lists/CPDataViewerStructureProvider.h"

#include <cstdint>

class CPResourceSet;

class CPDataViewerResourceProvider : public CPDataViewerStructureProvider, public CPListener {
public:
    // Neither is owned; the provider listens to the set while it lives.
    CPDataViewerResourceProvider(CPResourceSet* set, CPDataStructure* structure);
    CPDataViewerResourceProvider(CPResourceSet* set, CPDataStructure* structure, std::int32_t context);
    ~CPDataViewerResourceProvider() override;
    CPDataViewerResourceProvider(const CPDataViewerResourceProvider&) = delete;
    CPDataViewerResourceProvider& operator=(const CPDataViewerResourceProvider&) = delete;

    // The set's title.
    StringPtr GetName(StringPtr name) override;
    std::int16_t CountColumns() override;
    std::int16_t MapColumn(std::int16_t position) override;
    bool GetColumnField(std::int16_t column, std::int16_t& key) override;
    StringPtr GetColumnTitle(std::int16_t column, StringPtr title) override;
    bool GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                              std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum, StringPtr title,
                              std::uint16_t& style, std::int16_t& beforeColumn) override;
    bool HasSortColumn() override;
    std::int32_t CountRecords() override;
    std::int64_t GetRecordID(std::int32_t index) override;
    // An id the set lacks throws the set's bare code 1.
    std::int32_t GetRecordIndex(std::int64_t id) override;
    // The record is read once for the cells asked next, until another is loaded or the set
    // says anything.
    void LoadRecord(std::int32_t index) override;
    // The "Tri" column: the index with at least three digits (007).
    StringPtr GetCellText(std::int32_t index, std::int16_t column, StringPtr text) override;
    // The record's own colour, when the set gives one.
    void PrepareRowDrawing(CPGraphicEnv& env, std::int32_t index) override;

    // The commands that name a record catch whatever the set throws and answer false (0).
    bool CanNew() override;
    std::int32_t NewRecord() override;
    bool CanEdit() override;
    bool EditRecord(std::int32_t index) override;
    bool CanDelete() override;
    // A record the set keeps is refused with "Impossible de supprimer ^1 !".
    bool DeleteRecord(std::int32_t index) override;
    bool CanDuplicate() override;
    bool DuplicateRecord(std::int32_t index) override;
    bool CanRename() override;
    bool RenameRecord(std::int32_t index, ConstStringPtr name) override;
    bool CanSortAlphabetically() override;
    void SortAlphabetically() override;
    bool CanMoveRecords() override;
    void MoveRecord(std::int32_t from, std::int32_t to) override;
    bool CanCopy() override;
    bool CanPaste() override;
    bool CanImport() override;
    bool CanExport() override;

    // 'TEXT' only: the records read into the set, replacing those of the same name after asking.
    void ImportRecords(CPStream& stream, OSType fileType, CPImExStructure& columns) override;
    // 'TEXT' only: the records of the indexes the set still has.
    void ExportRecords(const CPRecordIndexes& indexes, OSType fileType, CPImExStructure& columns,
                       CPStream& stream) override;

    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    CPResourceSet* GetResourceSet() const { return mResourceSet; }

private:
    std::int16_t IDAt(std::int32_t index);
    // The same for a command: a record the set lacks throws the bare code 1.
    std::int16_t RecordIDAt(std::int32_t index);
    void ForgetLoadedRecord();

    CPResourceSet* mResourceSet;  // not owned
    // Worked out once, at construction.
    bool mHasSortColumn;
    // The record loaded: its index (0 for none) and id, held by the structure.
    std::int32_t mLoadedIndex = 0;
    std::int16_t mLoadedID = 0;
};
