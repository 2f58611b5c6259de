#pragma once
// The import dialog (961): one record of the file shown column by column beside the fields of the
// record kind, and which file column feeds which field. Three lists move together, row r of each
// belonging to file column r + 1: the record's values, the field names, and the link marks ("O"
// set by the user, "0" set by a format or by the automatic linking; any text counts as linked).

#include "framework/dialogs/CPDialogListItem.h"
#include "framework/dialogs/CPImExDialog.h"

#include <cstdint>

class CPDataStructure;
class CPFormattedStream;
class CPImportDialog;

// What the three lists share: after the list's own key and mouse handling, the two others follow
// its selection and its first visible row.
class CPImportList : public CPDialogTextListItem {
public:
    CPImportList(CPImportDialog* dialog, std::int16_t index);

    void KeyDown(unsigned char key, std::uint16_t modifiers) override;
    bool HandleMouseDown() override;
    virtual void SyncSelection();

protected:
    CPImportDialog* GetImportDialog() const { return mDialog; }

private:
    CPImportDialog* mDialog;  // not owned
};

class CPImportDataList : public CPImportList {
public:
    explicit CPImportDataList(CPImportDialog* dialog);
};

class CPImportRubList : public CPImportList {
public:
    explicit CPImportRubList(CPImportDialog* dialog);
};

class CPImportLinkList : public CPImportList {
public:
    explicit CPImportLinkList(CPImportDialog* dialog);

    // Links a row that has a value and a field ("O"), unlinks a linked one, beeps on a row with
    // an empty side; the dialog goes on.
    bool GetDoubleClickEnds(std::int32_t row) const override;
};

class CPImportDialog : public CPImExDialog {
public:
    // Shows a record of the file in the data list.
    using ShowRecordFunction = void (*)(std::int32_t record, void* context);

    CPImportDialog();
    explicit CPImportDialog(ConstStringPtr name);
    ~CPImportDialog() override;

    // Every link row emptied; the rows stay.
    void ClearColumns() override;
    // Columns are the link list's rows.
    std::int16_t CountColumns() override;
    // Moves the named field, with its link, to column n and links it when flagged; always true.
    bool AddColumn(std::int16_t n, ConstStringPtr name, bool flag) override;
    void RemoveColumn(std::int16_t n) override;
    void GetColumn(std::int16_t n, StringPtr name, bool& flag) override;
    bool FindColumn(ConstStringPtr name, std::int16_t& n, bool& flag) override;
    // The lists lose their selection and are shown again once the format is read.
    bool ReadFormat(const void* text, std::uint32_t length) override;
    // Keys typed in the lists go to them, which then move together.
    bool HandleListKey(unsigned char key, std::uint16_t modifiers, std::int32_t& item) override;

    virtual CPImportDataList* GetDataList() { return &mDataList; }
    virtual CPImportRubList* GetFieldList() { return &mFieldList; }
    virtual CPImportLinkList* GetLinkList() { return &mLinkList; }
    // No column linked, and at least n field and link rows.
    virtual void SetColumnCount(std::int16_t n);
    // Linked: the field goes to the row of the value that names it, marked "0", and the first
    // line is taken for the names. Not linked: the field goes to the first empty field row, or
    // after the last, unless it is listed already.
    virtual void LinkField(ConstStringPtr name, bool link);
    virtual void RemoveAllData();
    virtual std::int32_t CountDataRows();
    virtual void AddDataRow(ConstStringPtr text);
    // Data rows are numbered from 1.
    virtual void RemoveDataRow(std::int32_t n);
    virtual void GetDataRow(std::int32_t n, StringPtr text);
    // As many data rows as field rows, without trailing rows empty on both sides.
    virtual void BalanceLists();
    // The flag, which the user can no longer change.
    virtual void SetNamesInFirstLineFixed(bool flag);
    // True when the user chose "Importer". The caller has shown record 1.
    virtual bool Run(std::int32_t recordCount, void* context, ShowRecordFunction showRecord);
    virtual bool ImportRecords(std::int32_t recordCount, CPFormattedStream& stream);
    virtual void ImportRecord(std::int32_t record, CPFormattedStream& stream);
    // The text's first record beside the structure's fields (linked where a value names one),
    // then the run over every record: true when the user chose "Importer". A text whose records
    // differ in their number of fields, or that has none, is refused with a warning instead.
    bool RunOverText(CPFormattedStream& text, CPDataStructure& structure);

    // Fills the data list with the fields of record n of the stream.
    static void ShowRecord(std::int32_t record, void* context);

    // The link list's double click on a row.
    void ToggleLink(std::int32_t row);

private:
    CPImportDataList mDataList;
    CPImportRubList mFieldList;
    CPImportLinkList mLinkList;
};
