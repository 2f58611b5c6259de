#pragma once
// The common base of the import, export and print-layout dialogs: whether the text's first line
// holds the column names, the title shown while the dialog runs, the columns the user chose and
// the small format file that keeps a layout between uses. The exchange itself is done by the
// caller through a CPImExDlgStructure over the dialog.
//
// The format file is Mac Roman text, lines ending with CR, fields separated by TAB:
// "Column names in first line" when the flag is set, then one line per column, "Column" alone for
// a column without a field, else "Column" TAB name TAB "Y" or "N".

#include "framework/dialogs/CPDialog.h"
#include "framework/storage/describe/CPImExStructure.h"

#include "platform/memory/Handles.h"

#include <cstdint>

class CPDialogTextListItem;

class CPImExDialog : public CPDialog {
public:
    // Default item 1, cancel item 2, names in the first line; without a name the definition's
    // title is shown.
    explicit CPImExDialog(std::int32_t dialogID);
    CPImExDialog(std::int32_t dialogID, ConstStringPtr name);

    // RemoveColumn (1) until no column is left.
    virtual void ClearColumns();
    virtual std::int16_t CountColumns() = 0;
    // False stops the reading of a format.
    virtual bool AddColumn(std::int16_t n, ConstStringPtr name, bool flag) = 0;
    virtual void RemoveColumn(std::int16_t n) = 0;
    virtual void GetColumn(std::int16_t n, StringPtr name, bool& flag) = 0;
    virtual bool FindColumn(ConstStringPtr name, std::int16_t& n, bool& flag) = 0;

    // "Charger": false only when a chosen format was not taken in whole. A cancelled chooser or a
    // failure (reported here) answers true.
    virtual bool LoadFormat();
    // "Enregistrer".
    virtual void SaveFormat();
    virtual bool ReadFormatHandle(Handle block);
    // True when every line was taken. A damaged text (a field longer than 255 characters, more
    // columns than a layout holds) throws CPException code 1 before the layout shown changes.
    virtual bool ReadFormat(const void* text, std::uint32_t length);
    // A new block holding the format text, owned by the caller.
    virtual Handle WriteFormat();
    virtual bool HasNamesInFirstLine();
    virtual void SetOkButtonTitle(ConstStringPtr title);

    void SetNamesInFirstLine(bool flag) { mNamesInFirstLine = flag; }
    void GetName(StringPtr name) const;

private:
    bool mNamesInFirstLine = true;
    Str255 mName{};
};

// The columns of the user's choice in an import, export or print-layout dialog.
class CPImExDlgStructure : public CPImExStructure {
public:
    explicit CPImExDlgStructure(CPImExDialog* dialog);

    bool HasNamesInFirstLine() override;
    std::int16_t CountFields() override;
    bool GetFieldName(std::int16_t column, StringPtr name, bool& inUse) override;
    bool FindField(ConstStringPtr name, std::int16_t& column, bool& inUse) override;

private:
    CPImExDialog* mDialog;  // not owned
};

// Helpers shared by the three dialogs.
namespace imex_dialog {
// "(colonne vide)": an empty value or an empty column.
ConstStringPtr EmptyColumnText();
bool SameText(ConstStringPtr a, ConstStringPtr b);
// The first row whose text is exactly `text`, -1 when none.
std::int32_t FindExactRow(CPDialogTextListItem& list, ConstStringPtr text);
}  // namespace imex_dialog
