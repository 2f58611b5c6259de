#pragma once
// The export dialog (960) and the print-layout dialog (962): the fields left out and the fields
// chosen, in column order, moved between the two lists by the buttons "<", "<<", ">", ">>" and by
// double clicks. An empty column is the row "(colonne vide)", which the export dialog's unused
// list always offers and which can be chosen any number of times.

#include "framework/dialogs/CPDialogListItem.h"
#include "framework/dialogs/CPDialogPopUpItem.h"
#include "framework/dialogs/CPImExDialog.h"
#include "framework/foundation/io/CPFileStream.h"

#include <cstdint>
#include <memory>
#include <optional>

class CPDataStructure;
class CPDialogCheckBox;
class CPFormattedStream;

// The entries of the export dialog's format pop-up.
namespace export_format {
constexpr std::int16_t kTabText = 1;
constexpr std::int16_t kCSV = 2;
}  // namespace export_format

// What the two dialogs share: their columns are the rows of the used list.
class CPImExChoiceDialog : public CPImExDialog {
public:
    using CPImExDialog::CPImExDialog;

    std::int16_t CountColumns() override;
    // A field named and flagged moves to the end of the used list; an empty name or a clear flag
    // adds an empty column; a name the unused list lacks answers false.
    bool AddColumn(std::int16_t n, ConstStringPtr name, bool flag) override;
    // Used row n - 1 goes back to the end of the unused list, selected; an empty column goes.
    void RemoveColumn(std::int16_t n) override;
    // The empty column's name is empty; the flag is always true.
    void GetColumn(std::int16_t n, StringPtr name, bool& flag) override;
    // Not offered here: false.
    bool FindColumn(ConstStringPtr name, std::int16_t& n, bool& flag) override;
    // The lists lose their selection and are shown again once the format is read.
    bool ReadFormat(const void* text, std::uint32_t length) override;
    // Unused row n - 1 goes to the end of the used list, selected; the empty column stays.
    virtual void UseField(std::int32_t n);
    // Every field name of the structure, in field order, at the end of the used list.
    void UseEveryField(CPDataStructure& structure);

protected:
    virtual CPDialogTextListItem& UnusedRows() = 0;
    virtual CPDialogTextListItem& UsedRows() = 0;
    // The modal run until the OK or cancel item: the move buttons, "Charger" and "Enregistrer";
    // ">>" leaves `keptUnusedRows` rows. With a check box, the flag follows it.
    bool RunChoice(std::uint32_t* position, CPDialogCheckBox* names, std::int32_t keptUnusedRows);
};

// A double click on a field left out chooses it; on a chosen one gives it back. The dialog goes
// on.
class CPImExUnusedList : public CPDialogTextListItem {
public:
    CPImExUnusedList(CPImExChoiceDialog* dialog, std::int16_t index);
    bool GetDoubleClickEnds(std::int32_t row) const override;

private:
    CPImExChoiceDialog* mDialog;  // not owned
};

class CPImExUsedList : public CPDialogTextListItem {
public:
    // Its rows can be dragged to another place.
    CPImExUsedList(CPImExChoiceDialog* dialog, std::int16_t index);
    bool GetDoubleClickEnds(std::int32_t row) const override;

private:
    CPImExChoiceDialog* mDialog;  // not owned
};

class CPExportUnusedList final : public CPImExUnusedList {
public:
    using CPImExUnusedList::CPImExUnusedList;
};

class CPExportUsedList final : public CPImExUsedList {
public:
    using CPImExUsedList::CPImExUsedList;
};

class CPPrintUnusedList final : public CPImExUnusedList {
public:
    using CPImExUnusedList::CPImExUnusedList;
};

class CPPrintUsedList final : public CPImExUsedList {
public:
    using CPImExUsedList::CPImExUsedList;
};

class CPExportDialog : public CPImExChoiceDialog {
public:
    explicit CPExportDialog(ConstStringPtr name);
    ~CPExportDialog() override;

    virtual CPExportUnusedList* GetUnusedList() { return &mUnused; }
    virtual CPExportUsedList* GetUsedList() { return &mUsed; }
    // One of export_format.
    virtual std::int16_t GetFormat();
    // The flag, which the user can no longer change.
    virtual void SetNamesInFirstLineFixed(bool flag);
    // True when the dialog ended with "Exporter".
    virtual bool Run();

protected:
    CPDialogTextListItem& UnusedRows() override { return mUnused; }
    CPDialogTextListItem& UsedRows() override { return mUsed; }

private:
    CPExportUnusedList mUnused;
    CPExportUsedList mUsed;
    CPDialogPopUpItem mFormat;
};

class CPImExPrintDialog : public CPImExChoiceDialog {
public:
    // The creator's print handler is kept for it; the dialog does not use it.
    explicit CPImExPrintDialog(void* creator);
    ~CPImExPrintDialog() override;

    virtual CPPrintUnusedList* GetUnusedList() { return &mUnused; }
    virtual CPPrintUsedList* GetUsedList() { return &mUsed; }
    // True when the dialog ended with "Imprimer".
    virtual bool Run();

    void* GetCreator() const { return mCreator; }

protected:
    CPDialogTextListItem& UnusedRows() override { return mUnused; }
    CPDialogTextListItem& UsedRows() override { return mUsed; }

private:
    void* mCreator;
    CPPrintUnusedList mUnused;
    CPPrintUsedList mUsed;
};

// Where an export goes: asks "Fichier d'exportation ?" with the proposed name; none when the user
// cancels. A file already there (whose replacement the chooser confirmed) is deleted; the new one
// is created as text and opened for writing from its start.
std::optional<CPFileStream> ChooseExportFile(ConstStringPtr proposedName);

// Records written in an export format over a stream (not owned): tab-separated text ended by CR,
// quoting the fields that need it, or CSV with ";" and every field quoted (amounts hold commas).
std::unique_ptr<CPFormattedStream> MakeExportTextStream(std::int16_t format, CPStream& stream);
