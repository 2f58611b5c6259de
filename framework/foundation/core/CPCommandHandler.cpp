/*
 * Routes numbered commands to handlers and keeps one action for undo and redo. A command is
 * validated first, which also updates its menu title, and then processed. PostAction runs a new
 * action inside a write step and either keeps it through SetLastAction or deletes it. Undo and
 * Redo then hand availability back and forth through mCanUndo and mCanRedo, which are never both
 * true.
 */
#include "framework/foundation/core/CPCommandHandler.h"

#include "framework/foundation/core/CPExceptionReport.h"
#include "framework/foundation/io/CPWriteStep.h"
#include "framework/foundation/text/CPPString.h"
#include "platform/input/KeyModifiers.h"

namespace {

// Not owned: nothing here deletes it, so it must be reset before the object it points to goes
// away.
CPMenuCommandTexts* gMenuCommandTexts = nullptr;

}  // namespace

void SetMenuCommandTexts(CPMenuCommandTexts* texts) {
    gMenuCommandTexts = texts;
}

CPMenuCommandTexts* GetMenuCommandTexts() {
    return gMenuCommandTexts;
}

ConstStringPtr CPCommandHandler::SetCommandText(std::int32_t command, ConstStringPtr text) {
    if (gMenuCommandTexts != nullptr)
        gMenuCommandTexts->SetCommandTitle(command, text);
    return text;
}

StringPtr CPCommandHandler::GetCommandText(std::int32_t command, StringPtr text) {
    // A zero length byte makes an empty Pascal string, so the caller's buffer is set even without
    // a menu bar or a matching item.
    if (gMenuCommandTexts == nullptr || !gMenuCommandTexts->GetCommandTitle(command, text))
        text[0] = 0;
    return text;
}

bool CPCommandHandler::ProcessCommandIfEnabled(std::int32_t command) {
    bool enabled = false;
    bool marked = false;
    // The order matters: the enabled flag means something only once ValidateCommand has returned
    // true, and ProcessCommand runs only for an enabled command.
    return ValidateCommand(command, enabled, marked) && enabled && ProcessCommand(command);
}

bool CPCommandHandler::HandleKeyCommand(std::uint16_t, std::uint16_t) {
    return false;
}

CPAction::CPAction(std::int16_t undoList, std::int16_t undoIndex, std::int16_t redoList, std::int16_t redoIndex)
    : mUndoList(undoList), mUndoIndex(undoIndex), mRedoList(redoList), mRedoIndex(redoIndex) {}

// The base versions report failure, so PostAction deletes an action that does not override Do.
bool CPAction::Do() {
    return false;
}

bool CPAction::Undo() {
    return false;
}

bool CPAction::Redo() {
    return false;
}

CPActionHandler::CPActionHandler(void* owner) : mOwner(owner) {}

CPActionHandler::~CPActionHandler() {
    delete mAction;
}

bool CPActionHandler::ValidateCommand(std::int32_t command, bool& enabled, bool& /*marked*/) {
    if (command != undo_command::kCommand)
        return false;
    CPPString text = CPPString::FromStringList(undo_command::kTextList, undo_command::kNothingToUndo);
    enabled = false;
    if (mAction != nullptr && (mCanUndo || mCanRedo)) {
        // The title comes from the action itself and names the direction that command 11 would
        // take next.
        text = mCanUndo ? CPPString::FromStringList(mAction->GetUndoList(), mAction->GetUndoIndex())
                        : CPPString::FromStringList(mAction->GetRedoList(), mAction->GetRedoIndex());
        enabled = true;
    }
    SetCommandText(undo_command::kCommand, text);
    return true;
}

bool CPActionHandler::ProcessCommand(std::int32_t command) {
    if (command != undo_command::kCommand)
        return false;
    if (mAction != nullptr && mCanUndo)
        Undo();
    else if (mAction != nullptr && mCanRedo)
        Redo();
    // True means the command was recognised and dealt with, even when there was nothing to undo or
    // the action's Undo returned false.
    return true;
}

bool CPActionHandler::PostAction(CPAction* action) {
    if (action == nullptr)
        return false;
    bool done = false;
    try {
        // What the action changes in the documents' files reaches the disk together.
        CPWriteStep step;
        done = action->Do();
        step.End();
    } catch (...) {
        // The write step was destroyed when the exception left the try block, so it is no longer
        // open while the user is being told.
        ReportCurrentActionException();
        done = action->HasChangesAfterFailure();
    }
    if (!done) {
        // Asked before the delete, since the answer comes from the action.
        const bool formerStays = action->ChangedNothing();
        // The caller handed it over: nobody else would delete it.
        delete action;
        if (!formerStays)
            ClearAction();
        return false;
    }
    SetLastAction(action);
    return true;
}

void CPActionHandler::SetLastAction(CPAction* action) {
    // Posting the kept action again must not delete the object about to be stored.
    if (action != mAction)
        delete mAction;
    mAction = action;
    mCanUndo = true;
    mCanRedo = false;
}

void CPActionHandler::ClearAction() {
    delete mAction;
    mAction = nullptr;
    mCanUndo = false;
    mCanRedo = false;
}

bool CPActionHandler::Undo() {
    CPWriteStep step;
    const bool undone = mCanUndo && mAction != nullptr && mAction->Undo();
    step.End();
    // Reached only when neither the action nor End threw. If the action returned false, both flags
    // end up false: the action stays owned, but neither direction is offered until another one is
    // kept.
    mCanRedo = undone;
    mCanUndo = false;
    return undone;
}

bool CPActionHandler::Redo() {
    CPWriteStep step;
    const bool redone = mCanRedo && mAction != nullptr && mAction->Redo();
    step.End();
    mCanUndo = redone;
    mCanRedo = false;
    return redone;
}

// The old value is saved before the body overwrites it, so nested scopes unwind in reverse order.
// The variable must outlive this object.
CPStackCurrentCommand::CPStackCurrentCommand(std::int32_t& variable, std::int32_t command)
    : mVariable(&variable), mSaved(variable) {
    variable = command;
}

CPStackCurrentCommand::~CPStackCurrentCommand() {
    *mVariable = mSaved;
}

std::uint16_t GetCurrentKeyModifiers() {
    return platform::GetCurrentKeyModifiers();
}
