#pragma once
// The export dialog (960) and the print-layout dialog (962): the fields left out and the fields
// chosen, in column order, moved between the two lists by the buttons "<", "<<", ">", ">>" and by
// double clicks. An empty column is the row "(colonne vide)", which the export dialog's unused
// list always offers and which can be chosen any number of times.

#include "framework/dialogs/CPDialogListItem.h"
#include "framework/dialogs/CPDialogPopUpItem.h"
#include "framework/dialogs/CPImExDialog.h"

#include <cstdint>

class CPExportDialog;
class CPImExPrintDialog;

// The column operations of the two dialogs, over their unused and used lists.
class CPImExFieldChoice {
public:
    CPImExFieldChoice(CPDialogTextListItem& unused, CPDialogTextListItem& used) : mUnused(unused), mUsed(used) {}

    std::int16_t CountColumns() const;
    // A field named and flagged moves to the end of the used list; an empty name or a clear flag
    // adds an empty column; a name the unused list lacks answers false.
    bool AddColumn(ConstStringPtr name, bool flag);
    // The empty column's name is empty; the flag is always true.
    void GetColumn(std::int16_t n, StringPtr name, bool& flag);
    // Unused row n - 1 goes to the end of the used list, selected; the empty column stays.
    void UseField(std::int32_t n);
    // Used row n - 1 goes back to the end of the unused list, selected; an empty column goes.
    void RemoveColumn(std::int32_t n);
    // The lists lose their selection while a format is read and are shown again afterwards.
    void BeginReading();
    void EndReading();
    // ">" and ">>" while the unused list has a selected row or any row, "<" and "<<" likewise for
    // the used list.
    void EnableMoveButtons(CPDialog& dialog, std::int16_t removeOne, std::int16_t removeAll, std::int16_t useOne,
                           std::int16_t useAll);

private:
    CPDialogTextListItem& mUnused;
    CPDialogTextListItem& mUsed;
};

class CPExportUnusedList : public CPDialogTextListItem {
public:
    explicit CPExportUnusedList(CPExportDialog* dialog);
    // The field goes to the used list; the dialog goes on.
    bool GetDoubleClickEnds(std::int32_t row) const override;

private:
    CPExportDialog* mDialog;  // not owned
};

class CPExportUsedList : public CPDialogTextListItem {
public:
    explicit CPExportUsedList(CPExportDialog* dialog);
    // The column goes back to the unused list; the dialog goes on.
    bool GetDoubleClickEnds(std::int32_t row) const override;

private:
    CPExportDialog* mDialog;  // not owned
};

class CPExportDialog : public CPImExDialog {
public:
    explicit CPExportDialog(ConstStringPtr name);
    ~CPExportDialog() override;

    std::int16_t CountColumns() override;
    bool AddColumn(std::int16_t n, ConstStringPtr name, bool flag) override;
    void RemoveColumn(std::int16_t n) override;
    void GetColumn(std::int16_t n, StringPtr name, bool& flag) override;
    // Not offered here: false.
    bool FindColumn(ConstStringPtr name, std::int16_t& n, bool& flag) override;
    bool ReadFormat(const void* text, std::uint32_t length) override;

    virtual CPExportUnusedList* GetUnusedList() { return &mUnused; }
    virtual CPExportUsedList* GetUsedList() { return &mUsed; }
    // 1 tab-separated text, 2 CSV.
    virtual std::int16_t GetFormat();
    virtual void UseField(std::int32_t n);
    // The flag, which the user can no longer change.
    virtual void SetNamesInFirstLineFixed(bool flag);
    // True when the dialog ended with "Exporter".
    virtual bool Run();

private:
    CPExportUnusedList mUnused;
    CPExportUsedList mUsed;
    CPDialogPopUpItem mFormat;
    CPImExFieldChoice mChoice;
};

class CPPrintUnusedList : public CPDialogTextListItem {
public:
    explicit CPPrintUnusedList(CPImExPrintDialog* dialog);
    bool GetDoubleClickEnds(std::int32_t row) const override;

private:
    CPImExPrintDialog* mDialog;  // not owned
};

class CPPrintUsedList : public CPDialogTextListItem {
public:
    explicit CPPrintUsedList(CPImExPrintDialog* dialog);
    bool GetDoubleClickEnds(std::int32_t row) const override;

private:
    CPImExPrintDialog* mDialog;  // not owned
};

class CPImExPrintDialog : public CPImExDialog {
public:
    // The creator's print handler is kept for it; the dialog does not use it.
    explicit CPImExPrintDialog(void* creator);
    ~CPImExPrintDialog() override;

    std::int16_t CountColumns() override;
    bool AddColumn(std::int16_t n, ConstStringPtr name, bool flag) override;
    void RemoveColumn(std::int16_t n) override;
    void GetColumn(std::int16_t n, StringPtr name, bool& flag) override;
    bool FindColumn(ConstStringPtr name, std::int16_t& n, bool& flag) override;
    bool ReadFormat(const void* text, std::uint32_t length) override;

    virtual CPPrintUnusedList* GetUnusedList() { return &mUnused; }
    virtual CPPrintUsedList* GetUsedList() { return &mUsed; }
    virtual void UseField(std::int32_t n);
    // True when the dialog ended with "Imprimer".
    virtual bool Run();

    void* GetCreator() const { return mCreator; }

private:
    void* mCreator;
    CPPrintUnusedList mUnused;
    CPPrintUsedList mUsed;
    CPImExFieldChoice mChoice;
};
