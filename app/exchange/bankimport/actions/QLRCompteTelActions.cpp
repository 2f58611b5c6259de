/*
 * Turns selected bank lines into account operations, or matches them with operations already
 * there, and logs enough to undo both sides. The base constructor copies the selected lines and
 * rows, so each Do works on copies while the displayed list changes. Account changes go through
 * the inherited action; list changes are logged as steps, which Undo takes back last first and
 * Redo repeats in order, each before handing over to the inherited method. The note and attachment
 * actions use the same row copies but only call the installed services. The factory at the end
 * connects these classes to the module.
 */
#include "app/exchange/bankimport/actions/QLRCompteTelActions.h"

#include "app/account/editing/QLRCompteOperationDialog.h"
#include "app/exchange/bankimport/QLRBankImport.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/CompanyRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Not owned here: whoever sets it must keep it alive. It may be null, so each use below tests it
// first.
QLRInternetAccountServices* gInternetAccountServices = nullptr;

constexpr std::int16_t kTelActionTexts = 410;
constexpr std::int16_t kTelAlerts = 353;
// Amounts are doubles, so they are compared with this margin: 0.1 + 0.2 and 0.3 differ in their
// last bits but count as equal.
constexpr double kTelEpsilon = 0.0001;

// A value within the margin of zero is neither negative nor positive.
bool TelNegative(double value) { return value < -kTelEpsilon; }
bool TelPositive(double value) { return value > kTelEpsilon; }
// Compares raw bytes, so a difference in any field counts as a change.
bool TelSameOperation(const Operation& a, const Operation& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// -50 and -20 agree; 0 and 30 do not, because zero has no sign here.
bool TelSameSign(double a, double b) {
    return (TelNegative(a) && TelNegative(b)) || (TelPositive(a) && TelPositive(b));
}

}  // namespace

void SetInternetAccountServices(QLRInternetAccountServices* services) { gInternetAccountServices = services; }
QLRInternetAccountServices* GetInternetAccountServices() { return gInternetAccountServices; }

// ---- The base ----

QLRCompteTelAction::QLRCompteTelAction(std::int16_t undoIndex, std::int16_t redoIndex, QLRCompteTel& module)
    : QLRCompteDialogAction(kTelActionTexts, undoIndex, kTelActionTexts, redoIndex, module.GetCompte()),
      mModule(module) {
    // The items themselves are kept, not their indexes, because indexes stop being valid once
    // lines leave the list. An index that shows no line is passed over.
    for (std::uint32_t index : module.GetSelectedLines()) {
        QLRInternetDataItem item;
        if (module.GetDisplayedLine(index, item))
            mLines.push_back(item);
    }
    for (std::uint32_t row : module.GetSelectedRows()) {
        if (row < module.GetRows().size())
            mRows.push_back(module.GetRows()[row]);
    }
}

// The index the module answers is logged because Undo needs it to bring the line back.
void QLRCompteTelAction::SettleLine(const QLRInternetDataItem& line) {
    mSteps.push_back({QLRCompteTelActionItem::kSettled, mModule.SettleLine(line)});
}

// Goes into the same log as settled lines, so the order between the two kinds of step is kept for
// Undo.
void QLRCompteTelAction::MarkLineAdded(const QLRInternetDataItem& line) {
    mSteps.push_back({QLRCompteTelActionItem::kMarked, mModule.SetMarkedAdded(line, true)});
}

// The amounts add up over the calls, so Undo can return them in one go: after -20 and -35 it
// points +55.
void QLRCompteTelAction::TakePointed(double amount) {
    mModule.PointOperationAmount(amount);
    mPointedTaken += amount;
}

// Falls back to the line's own date when no services are installed, when they refuse, or when they
// answer a zero date.
CPDate QLRCompteTelAction::CardDebitDate(CPDate lineDate) {
    QLRCompteInternetPrefs prefs;
    GetCompte().GetInternetStatementPrefs(prefs);
    CPDate debit = 0;
    if (gInternetAccountServices != nullptr &&
        gInternetAccountServices->GetCardDebitDate(GetCompte(), lineDate, prefs.encoursMode, debit) && debit != 0)
        return debit;
    return lineDate;
}

bool QLRCompteTelAction::Undo() {
    if (!mSteps.empty()) {
        CPStackArrayLoad load(mModule.GetDisplayedLines());
        // Last step first: each index was taken when the earlier steps had already changed the
        // list, so it fits only that state.
        for (auto step = mSteps.rbegin(); step != mSteps.rend(); ++step) {
            if (step->kind == QLRCompteTelActionItem::kSettled) {
                // Redo looks the line up by the index it has once it is back, so the logged index
                // is replaced.
                step->index = mModule.UnsettleLine(step->index);
            } else {
                mModule.SetMarkedAddedAt(step->index, false);
            }
        }
    }
    // Pointing compares against the pointed total: what this action took goes back.
    if (mPointedTaken != 0.0 && mModule.IsCardPointing())
        mModule.PointOperationAmount(-mPointedTaken);
    const bool result = QLRCompteDialogAction::Undo();
    // Comes last, because the selections are searched for in the lines and rows as they stand
    // after both parts were undone.
    RestoreSelections();
    return result;
}

// Repeats the logged list steps in their first order. Each settled line is fetched again from the
// index Undo stored, and the new index replaces it, so that Undo and Redo can alternate any number
// of times.
bool QLRCompteTelAction::Redo() {
    for (QLRCompteTelActionItem& step : mSteps) {
        if (step.kind == QLRCompteTelActionItem::kSettled) {
            const std::uint32_t shown = step.index;
            QLRInternetDataItem item;
            // Displayed indexes begin at 1, so 0 names no line; it is logged when nothing is shown
            // at the stored index.
            step.index = mModule.GetDisplayedLine(shown, item) ? mModule.SettleLine(item) : 0;
        } else {
            mModule.SetMarkedAddedAt(step.index, true);
        }
    }
    if (mPointedTaken != 0.0 && mModule.IsCardPointing())
        mModule.PointOperationAmount(mPointedTaken);
    return QLRCompteDialogAction::Redo();
}

// Finds the copied lines and rows again by content, since their places may have changed. Those no
// longer shown are left out of the selection, and for equal lines the first one found is taken.
void QLRCompteTelAction::RestoreSelections() {
    std::vector<std::uint32_t> lines;
    for (const QLRInternetDataItem& line : mLines) {
        // Displayed lines count from 1, while the rows below count from 0.
        for (std::uint32_t index = 1; index <= mModule.GetDisplayedLines().GetCount(); ++index) {
            QLRInternetDataItem shown;
            mModule.GetDisplayedLine(index, shown);
            if (SameInternetItem(shown, line)) {
                lines.push_back(index);
                break;
            }
        }
    }
    std::vector<std::uint32_t> rows;
    const std::vector<QLRStdListData>& shownRows = mModule.GetRows();
    for (const QLRStdListData& row : mRows) {
        const auto found = std::find(shownRows.begin(), shownRows.end(), row);
        if (found != shownRows.end())
            rows.push_back(static_cast<std::uint32_t>(found - shownRows.begin()));
    }
    // The rows go first, with 0 for the line; the lines found are selected after that, so this
    // order must stay.
    mModule.SelectLineAndRows(0, rows);
    mModule.SelectLines(lines);
}

// ---- Add ----

QLRInternetAddDataAction::QLRInternetAddDataAction(QLRCompteTel& module, bool direct)
    : QLRCompteTelAction(2, 1, module), mDirect(direct) {}

// Makes one operation per line: fill it, let the user edit it unless adding directly, add it, then
// decide what becomes of the line. The answer is true as soon as one line was added, so cancelling
// at the third line keeps the first two undoable.
bool QLRInternetAddDataAction::Do() {
    QLRCompte& compte = GetCompte();
    QLRCompteTel& module = Module();
    QLRCompteInternetPrefs prefs;
    compte.GetInternetStatementPrefs(prefs);
    // The dialog is one object for the whole run, and none when adding directly.
    std::unique_ptr<QLRCompteOperationDialog> dialog;
    if (!mDirect)
        dialog = std::make_unique<QLRCompteOperationDialog>(compte.GetGroupe(), &compte, ChoosePosition());
    bool handled = false;
    for (const QLRInternetDataItem& line : Lines()) {
        const bool pointing = module.IsCardPointing();
        const bool consulting = module.IsCardConsultation();
        std::uint16_t card = 0;
        const bool haveCard = module.GetCurrentCardId(card);

        Operation operation;
        operation.InitFromDefaults(compte, false);
        module.BuildOperationFromLine(line, operation);
        // When pointing a card, the operation takes the date of the pointed line, not its own
        // line's date, and is reconciled at once.
        if (pointing) {
            operation.datePointe = module.GetPointedLineDate();
            operation.status = operation_status::kReconciled;
            if (haveCard)
                operation.mode = card;
        } else if (consulting) {
            // Only a warning: the line is added a second time all the same.
            if (line.markedAdded != 0) {
                CPPString text = CPPString::FromStringList(kTelAlerts, 98);
                ReplaceParam(text.GetPtr(), 1, line.libelle);
                ShowWarningAlert(text.GetPtr());
            }
            operation.datePointe = CardDebitDate(line.date);
            if (haveCard)
                operation.mode = card;
        } else {
            // Outside the card modes the bank line's date serves as the pointed date, and the
            // preference alone decides whether the operation starts out reconciled.
            operation.datePointe = line.date;
            if (prefs.defaultActionPointer != 0)
                operation.status = operation_status::kReconciled;
        }

        std::uint8_t continueFlag = mDirect ? 0 : 1;
        std::uint8_t splitFlag = 0;
        std::uint16_t splitPredID = 0;
        // Cancelling ends the whole run: this line and those after it stay as they were.
        if (!mDirect &&
            !dialog->Run(true, false, true, 0, 0, operation, continueFlag, splitFlag, splitPredID, nullptr, nullptr,
                        nullptr, nullptr))
            break;
        // Set again because the dialog receives the operation by reference and may have changed
        // its status. Outside the card modes the dialog's choice stands.
        if (pointing)
            operation.status = operation_status::kReconciled;
        else if (consulting)
            operation.status = operation_status::kCommitted;

        std::uint32_t position = 0;
        AddOperation(operation, position);
        if (!mDirect)
            AddSplits(*dialog, position, continueFlag, splitFlag, splitPredID);
        SyncMirror(position);

        // Read back from the account, because the split dialogs may have changed the operation
        // since it was added, and the pointed total must use the stored amount.
        Operation added;
        compte.GetOperation(position, added);
        if (pointing) {
            TakePointed(added.montant);
            SettleLine(line);
        } else if (consulting) {
            // The line leaves the list only if the card's mode has releveSepare at 0. Otherwise,
            // or when no mode is found, it stays and is marked as added.
            Mode mode;
            if (GetCurrentCardMode(module, mode) && mode.releveSepare == 0)
                SettleLine(line);
            else
                MarkLineAdded(line);
        } else if (added.status == operation_status::kReconciled || prefs.deleteAfterDater != 0) {
            // A line whose operation is not reconciled stays in the list, unmarked, unless the
            // preference removes it.
            SettleLine(line);
        }
        handled = true;
    }
    return handled;
}

// Runs in rounds: add split lines, offer to correct the VAT, show the dialog again. It ends when
// the dialog is cancelled or clears continueFlag; what earlier rounds stored remains.
void QLRInternetAddDataAction::AddSplits(QLRCompteOperationDialog& dialog, std::uint32_t position,
                                         std::uint8_t continueFlag, std::uint8_t splitFlag, std::uint16_t splitPredID) {
    QLRCompte& compte = GetCompte();
    while (continueFlag != 0) {
        bool added = false;
        // Typed split lines take precedence: splitPredID counts only while splitFlag is 0.
        if (splitFlag != 0) {
            added = AddSplitLines(position);
        } else if (splitPredID != 0) {
            // A higher step count afterwards tells that predefined lines were really added.
            const std::uint32_t before = CountSteps();
            AddPredefinedSplits(position, splitPredID);
            added = CountSteps() != before;
        }
        Operation operation;
        compte.GetOperation(position, operation);
        // Asked only after new split lines, when the operation has no rate and the amounts agree
        // but the VAT does not. With montant and montantSousOp both 120, montantTva 0 and
        // montantTvaSousOp 20, a yes sets montantTva to 20.
        if (added && operation.tva == 0 && std::fabs(operation.montant - operation.montantSousOp) < kTelEpsilon &&
            std::fabs(operation.montantTva - operation.montantTvaSousOp) >= kTelEpsilon && AskYesNoRes(629, 22)) {
            operation.montantTva = operation.montantTvaSousOp;
            ChangeOperation(position, operation, false);
        }
        // Copied after the VAT correction was stored, so the comparison below sees only what the
        // dialog changes.
        const Operation former = operation;
        // The dialog may ask for more split lines once more.
        continueFlag = 1;
        splitFlag = 0;
        splitPredID = 0;
        if (!dialog.Run(false, false, true, 0, position, operation, continueFlag, splitFlag, splitPredID, nullptr,
                        nullptr, nullptr, nullptr))
            return;
        // A change that is not permitted is not written, and the next round reads the operation
        // again from the account, so it is dropped.
        if (!TelSameOperation(former, operation) && CanChangeOperation(former, operation, true))
            ChangeOperation(position, operation, true);
    }
}

// ---- Delete ----

QLRInternetDeleteDataAction::QLRInternetDeleteDataAction(QLRCompteTel& module) : QLRCompteTelAction(4, 3, module) {}

bool QLRInternetDeleteDataAction::Do() {
    if (Lines().empty())
        return false;
    {
        // The block ends the load before the selection moves to another line.
        CPStackArrayLoad load(Module().GetDisplayedLines());
        for (const QLRInternetDataItem& line : Lines())
            SettleLine(line);
    }
    Module().SelectFirstLineWithMatch(false);
    return true;
}

// ---- Matching ----

QLRInternetValidateAction::QLRInternetValidateAction(QLRCompteTel& module, std::int16_t mode)
    : QLRCompteTelAction(mode == kDater ? 8 : 6, mode == kDater ? 7 : 5, module), mMode(mode) {}

// Compares the sum of the lines with the sum of the operations. If they differ, the mode decides
// where the difference goes; then the operations are dated or reconciled and the lines settled.
// Each refusal returns before the loop that updates the rows.
bool QLRInternetValidateAction::Do() {
    QLRCompte& compte = GetCompte();
    QLRCompteTel& module = Module();
    const std::vector<QLRInternetDataItem>& lines = Lines();
    const std::vector<QLRStdListData>& rows = Rows();
    if (lines.empty() || rows.empty())
        return false;

    const std::int16_t decimals = InternetStoreDecimals();
    double lineSum = 0.0;
    for (const QLRInternetDataItem& line : lines)
        lineSum += line.amount;
    double operationSum = 0.0;
    for (const QLRStdListData& row : rows) {
        Operation operation;
        compte.GetOperation(row.operationID, operation);
        operationSum += operation.montant;
    }
    // Rounding to the group's decimals removes what adding doubles leaves behind, before the sums
    // are compared.
    lineSum = RoundDouble(decimals, lineSum);
    operationSum = RoundDouble(decimals, operationSum);
    // Bank minus account: a line of -102 against an operation of -100 gives -2, the amount a fee
    // or error booking starts with.
    const double difference = lineSum - operationSum;

    bool changeAmount = false;
    bool changeNumber = false;
    const QLRInternetDataItem& first = lines.front();
    if (difference <= -kTelEpsilon || difference >= kTelEpsilon) {
        // With several operations nothing tells which one should take the difference, so this is
        // refused in every mode.
        if (rows.size() >= 2) {
            ShowWarningAlertRes(kTelAlerts, lines.size() >= 2 ? 17 : 18);
            return false;
        }
        Operation matched;
        compte.GetOperation(rows.front().operationID, matched);
        // Several lines against one operation ignore the mode: once confirmed, lines of -30 and
        // -25 turn an operation of -50 into -55.
        if (lines.size() >= 2) {
            if (!AskOkCancelRes(kTelAlerts, 19))
                return false;
            changeAmount = true;
        } else if (mMode == kErreur) {
            if (!TelSameSign(lineSum, operationSum)) {
                Beep();
                return false;
            }
            AddErrorBookings(matched, difference);
        } else if (mMode == kAcompte) {
            // A deposit must have the operation's sign and be smaller in size: -40 against -100
            // passes, -120 or +40 beeps.
            const bool smaller = (TelNegative(lineSum) && TelNegative(operationSum) && lineSum > operationSum + kTelEpsilon) ||
                                 (TelPositive(lineSum) && TelPositive(operationSum) && lineSum < operationSum - kTelEpsilon);
            if (!smaller) {
                Beep();
                return false;
            }
            if (!SplitAcompte(rows.front().operationID, lineSum))
                return false;
        } else if (mMode == kFrais) {
            if (!TelSameSign(lineSum, operationSum)) {
                Beep();
                return false;
            }
            if (!AddFeesBooking(difference))
                return false;
        } else {
            // The plain and date-only modes have no booking for the difference, so the operation
            // itself takes the bank's amount, if the user agrees.
            if (!AskOkCancelRes(kTelAlerts, 20))
                return false;
            if (!module.IsCardPointing() && !EqualPStrings(matched.noCheque, first.numero, true) &&
                AskYesNoRes(kTelAlerts, 21))
                changeNumber = true;
            changeAmount = true;
        }
    }

    const bool pointing = module.IsCardPointing();
    const bool consulting = module.IsCardConsultation();
    const bool cardMode = pointing || consulting;
    for (const QLRStdListData& row : rows) {
        Operation operation;
        compte.GetOperation(row.operationID, operation);
        // The date-only mode leaves the status alone. In card consultation the other modes
        // reconcile the operation but keep its pointed date.
        if (mMode != kDater) {
            if (!cardMode) {
                operation.datePointe = first.date;
            } else if (pointing) {
                operation.datePointe = module.GetPointedLineDate();
                TakePointed(operation.montant);
            }
            operation.status = operation_status::kReconciled;
        } else if (!cardMode) {
            operation.datePointe = first.date;
        } else if (consulting) {
            operation.datePointe = CardDebitDate(first.date);
        }
        // Reached with a single row only, since several rows with a difference were refused above;
        // the whole sum therefore goes to one operation.
        if (changeAmount) {
            operation.montant = lineSum;
            CPResourceSet* rates = compte.GetTauxTVASet();
            TauxTVA rate;
            const auto rateID = static_cast<std::int16_t>(operation.tva);
            // The amount includes VAT: 120 at a rate of 20 gives 120 - 12000 / 120 = 20. Without a
            // known rate the VAT stays as it was.
            if (operation.tva != 0 && rates != nullptr && rates->Exists(rateID) &&
                rates->SafeGet(rateID, &rate, sizeof rate))
                operation.montantTva =
                    lineSum - RoundDouble(decimals, lineSum * 100.0 / (rate.GetApplicableTaux() + 100.0));
        }
        if (changeNumber)
            CopyPString(operation.noCheque, first.numero, 7);
        CopyPString(operation.releve, CPPString::FromCString("@").GetPtr(), 5);
        ChangeOperation(row.operationID, operation, false);
    }

    QLRCompteInternetPrefs prefs;
    compte.GetInternetStatementPrefs(prefs);
    // After dating only, the lines stay in the list unless the preference removes them, and the
    // selection moves on to the next match.
    if (mMode != kDater || prefs.deleteAfterDater != 0) {
        {
            CPStackArrayLoad load(module.GetDisplayedLines());
            for (const QLRInternetDataItem& line : lines)
                SettleLine(line);
        }
        module.SelectFirstLineWithMatch(false);
    } else {
        module.SelectNextMatch(false);
    }
    return true;
}

// Books the difference as the bank had it, plus a planned opposite. For a line of -102 and an
// operation of -100, the -2 brings the account to the bank's figure, and the planned +2 stands for
// the expected correction.
void QLRInternetValidateAction::AddErrorBookings(const Operation& matched, double difference) {
    const QLRInternetDataItem& line = Lines().front();
    Operation booking;
    // Mac Roman, as the labels are kept.
    CPPString label = CPPString::FromCString("Erreur de r\x8E" "glement sur ");
    label.Append(matched.libelle);
    CopyPString(booking.libelle, label.GetPtr(), 99);
    booking.montant = difference;
    booking.date = line.date;
    booking.datePointe = line.date;
    booking.mois = GetCPDateMonth(line.date);
    booking.tiers = matched.tiers;
    booking.status = Module().IsCardConsultation() ? operation_status::kCommitted : operation_status::kReconciled;
    std::uint32_t position = 0;
    AddOperation(booking, position);
    // A copy, so both bookings share dates, label and tiers and differ only in sign and status.
    Operation correction = booking;
    correction.montant = -difference;
    correction.status = operation_status::kPlanned;
    AddOperation(correction, position);
}

// The dialog comes before anything is added, so cancelling returns false with the account
// unchanged, and Do stops before it touches the matched operation.
bool QLRInternetValidateAction::AddFeesBooking(double difference) {
    const QLRInternetDataItem& line = Lines().front();
    QLRCompte& compte = GetCompte();
    Operation booking;
    booking.montant = difference;
    booking.date = line.date;
    booking.datePointe = line.date;
    booking.mois = GetCPDateMonth(line.date);
    booking.status = Module().IsCardConsultation() ? operation_status::kCommitted : operation_status::kReconciled;
    QLRCompteOperationDialog dialog(compte.GetGroupe(), &compte, ChoosePosition());
    // The fees may be split: the lines are typed before the booking is added, and go with it.
    std::uint8_t continueFlag = 1;
    std::uint8_t splitFlag = 0;
    std::uint16_t splitPredID = 0;
    if (!dialog.Run(true, false, false, 0, 0, booking, continueFlag, splitFlag, splitPredID, nullptr, nullptr, nullptr,
                    nullptr))
        return false;
    CPArray_T<SousOperation> entered;
    // Typed lines are held in a separate array because the booking has no position yet. Predefined
    // ones need that position and are added after it.
    if (continueFlag != 0 && splitFlag != 0)
        EnterSplitLines(booking, entered);
    std::uint32_t position = 0;
    AddOperation(booking, position);
    if (continueFlag != 0 && splitFlag == 0 && splitPredID != 0)
        AddPredefinedSplits(position, splitPredID);
    AddEnteredSplits(position, entered);
    SyncMirror(position);
    return true;
}

// ---- Notes and attachments ----

namespace {

// Each recorded row's operation or split line, in order.
template <typename Visit>
void ForEachTelRow(const std::vector<QLRStdListData>& rows, Visit visit) {
    // A split number of 0 stands for the operation itself.
    for (const QLRStdListData& row : rows)
        visit(row.operationID, row.kind == QLRStdListData::kSousOperation ? row.sousOperationID : 0u);
}

}  // namespace

QLRInternetShowNoteAction::QLRInternetShowNoteAction(QLRCompteTel& module) : QLRCompteTelAction(0, 0, module) {}

bool QLRInternetShowNoteAction::Do() {
    if (gInternetAccountServices != nullptr)
        ForEachTelRow(Rows(), [this](std::uint32_t operation, std::uint32_t split) {
            gInternetAccountServices->ShowNote(GetCompte(), operation, split);
        });
    return false;
}

QLRInternetShowEnclosureAction::QLRInternetShowEnclosureAction(QLRCompteTel& module)
    : QLRCompteTelAction(0, 0, module) {}

bool QLRInternetShowEnclosureAction::Do() {
    if (gInternetAccountServices != nullptr)
        ForEachTelRow(Rows(), [this](std::uint32_t operation, std::uint32_t split) {
            CPFileSpec file;
            // Rows without an attachment are passed over; each of the others reveals its own file.
            if (gInternetAccountServices->GetAttachment(GetCompte(), operation, split, file))
                RevealFileSpec(file);
        });
    return false;
}

QLRInternetOpenEnclosureAction::QLRInternetOpenEnclosureAction(QLRCompteTel& module)
    : QLRCompteTelAction(0, 0, module) {}

bool QLRInternetOpenEnclosureAction::Do() {
    if (gInternetAccountServices != nullptr)
        ForEachTelRow(Rows(), [this](std::uint32_t operation, std::uint32_t split) {
            CPFileSpec file;
            // Opens one file for each selected row that has an attachment.
            if (gInternetAccountServices->GetAttachment(GetCompte(), operation, split, file))
                OpenFileSpec(file);
        });
    return false;
}

// ---- The factory ----

CPAction* QLRCompteTelActionFactory::MakeAction(Kind kind, QLRCompteTel& module, std::int16_t parameter) {
    // The new action is not kept here, so the caller takes it over. The parameter matters only for
    // adding, where any value but 0 skips the dialog.
    switch (kind) {
        case Kind::kDelete:
            return new QLRInternetDeleteDataAction(module);
        case Kind::kAdd:
            return new QLRInternetAddDataAction(module, parameter != 0);
        case Kind::kDater:
            return new QLRInternetDaterAction(module);
        case Kind::kPointer:
            return new QLRInternetPointerAction(module);
        case Kind::kPointerWithFrais:
            return new QLRInternetPointerWithFraisAction(module);
        case Kind::kPointerWithAcompte:
            return new QLRInternetPointerWithAcompteAction(module);
        case Kind::kPointerWithErreur:
            return new QLRInternetPointerWithErreurAction(module);
        case Kind::kShowEnclosure:
            return new QLRInternetShowEnclosureAction(module);
        case Kind::kOpenEnclosure:
            return new QLRInternetOpenEnclosureAction(module);
        case Kind::kShowNote:
            return new QLRInternetShowNoteAction(module);
    }
    return nullptr;
}

void InstallInternetActions() {
    // Static, so the pointer handed over stays valid after this function returns; a second call
    // installs the same object.
    static QLRCompteTelActionFactory factory;
    SetInternetActionFactory(&factory);
}
