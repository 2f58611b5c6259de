#pragma once
// The undoable actions of the downloaded-operations module: operations added from bank lines,
// lines taken out of the list, lines matched with operations (reconciled, with fees, with a
// deposit, with a bank error, or only dated), and the note and attachment actions that keep
// nothing for undo. Each records what it did to the module's lines beside the account's changes.

#include "app/account/actions/QLRCompteEditActions.h"
#include "app/exchange/bankimport/QLRCompteTel.h"

#include <cstdint>
#include <vector>

struct CPFileSpec;

// What the actions need of the account that other parts of the program provide; nothing until set.
class QLRInternetAccountServices {
public:
    virtual ~QLRInternetAccountServices() = default;
    // The debit date of a card operation of that date under that outstanding mode.
    virtual bool GetCardDebitDate(QLRCompte&, CPDate, std::uint16_t, CPDate&) { return false; }
    // The note of an operation (split line 0) or of a split line.
    virtual void ShowNote(QLRCompte&, std::uint32_t, std::uint32_t) {}
    // The attached file of an operation (split line 0) or of a split line.
    virtual bool GetAttachment(QLRCompte&, std::uint32_t, std::uint32_t, CPFileSpec&) { return false; }
};
void SetInternetAccountServices(QLRInternetAccountServices* services);
QLRInternetAccountServices* GetInternetAccountServices();

// One step done to the module's lines: the index the module returned for the line.
struct QLRCompteTelActionItem {
    static constexpr std::int16_t kSettled = 1;
    static constexpr std::int16_t kMarked = 2;
    std::int16_t kind = 0;
    std::uint32_t index = 0;
};

class QLRCompteTelAction : public QLRCompteDialogAction {
public:
    // The two selections are copied now.
    QLRCompteTelAction(std::int16_t undoIndex, std::int16_t redoIndex, QLRCompteTel& module);

    bool Undo() override;
    bool Redo() override;

    virtual void SettleLine(const QLRInternetDataItem& line);
    virtual void MarkLineAdded(const QLRInternetDataItem& line);

    const std::vector<QLRCompteTelActionItem>& GetLineSteps() const { return mSteps; }
    double GetPointedTaken() const { return mPointedTaken; }

protected:
    QLRCompteTel& Module() const { return mModule; }
    const std::vector<QLRInternetDataItem>& Lines() const { return mLines; }
    const std::vector<QLRStdListData>& Rows() const { return mRows; }
    // Counts the amount as pointed on the card and keeps it, so that Undo gives it back.
    void TakePointed(double amount);
    // The card debit date of the line's date, or the line's date.
    CPDate CardDebitDate(CPDate lineDate);

private:
    void RestoreSelections();

    QLRCompteTel& mModule;
    std::vector<QLRInternetDataItem> mLines;
    std::vector<QLRStdListData> mRows;
    std::vector<QLRCompteTelActionItem> mSteps;
    double mPointedTaken = 0.0;
};

class QLRInternetAddDataAction : public QLRCompteTelAction {
public:
    QLRInternetAddDataAction(QLRCompteTel& module, bool direct);
    bool Do() override;

private:
    // The dialogs after the operation was added: split lines, VAT question, the dialog again.
    void AddSplits(QLRCompteOperationDialog& dialog, std::uint32_t position, std::uint8_t continueFlag,
                   std::uint8_t splitFlag, std::uint16_t splitPredID);

    bool mDirect;
};

class QLRInternetDeleteDataAction : public QLRCompteTelAction {
public:
    explicit QLRInternetDeleteDataAction(QLRCompteTel& module);
    bool Do() override;
};

class QLRInternetValidateAction : public QLRCompteTelAction {
public:
    static constexpr std::int16_t kDater = 0;
    static constexpr std::int16_t kPointer = 1;
    static constexpr std::int16_t kFrais = 2;
    static constexpr std::int16_t kAcompte = 3;
    static constexpr std::int16_t kErreur = 4;

    QLRInternetValidateAction(QLRCompteTel& module, std::int16_t mode);
    bool Do() override;

private:
    void AddErrorBookings(const Operation& matched, double difference);
    bool AddFeesBooking(double difference);

    std::int16_t mMode;
};

class QLRInternetDaterAction : public QLRInternetValidateAction {
public:
    explicit QLRInternetDaterAction(QLRCompteTel& module) : QLRInternetValidateAction(module, kDater) {}
};
class QLRInternetPointerAction : public QLRInternetValidateAction {
public:
    explicit QLRInternetPointerAction(QLRCompteTel& module) : QLRInternetValidateAction(module, kPointer) {}
};
class QLRInternetPointerWithFraisAction : public QLRInternetValidateAction {
public:
    explicit QLRInternetPointerWithFraisAction(QLRCompteTel& module) : QLRInternetValidateAction(module, kFrais) {}
};
class QLRInternetPointerWithAcompteAction : public QLRInternetValidateAction {
public:
    explicit QLRInternetPointerWithAcompteAction(QLRCompteTel& module)
        : QLRInternetValidateAction(module, kAcompte) {}
};
class QLRInternetPointerWithErreurAction : public QLRInternetValidateAction {
public:
    explicit QLRInternetPointerWithErreurAction(QLRCompteTel& module) : QLRInternetValidateAction(module, kErreur) {}
};

// The note and attachment actions: nothing to undo, Do answers false.
class QLRInternetShowNoteAction : public QLRCompteTelAction {
public:
    explicit QLRInternetShowNoteAction(QLRCompteTel& module);
    bool Do() override;
};
class QLRInternetShowEnclosureAction : public QLRCompteTelAction {
public:
    explicit QLRInternetShowEnclosureAction(QLRCompteTel& module);
    bool Do() override;
};
class QLRInternetOpenEnclosureAction : public QLRCompteTelAction {
public:
    explicit QLRInternetOpenEnclosureAction(QLRCompteTel& module);
    bool Do() override;
};

// The module's factory of these actions; made current by InstallInternetActions.
class QLRCompteTelActionFactory : public QLRInternetActionFactory {
public:
    CPAction* MakeAction(Kind kind, QLRCompteTel& module, std::int16_t parameter) override;
};
void InstallInternetActions();
