#pragma once
// Menu commands and one-level undo: handlers validate and carry out numbered commands; undoable
// changes are actions posted to an action handler, which serves undo and redo as command 11.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

// 'CMDN' 1 (no parameter): the enabled state of commands may have changed; command handlers
// and listening controls revalidate.
namespace cp_command_message {
constexpr OSType kKind = FourCC("CMDN");
constexpr std::int32_t kStatusChanged = 1;
}  // namespace cp_command_message

// The menu bar as the command handlers see it: the title of the item that carries a command.
class CPMenuCommandTexts {
public:
    virtual ~CPMenuCommandTexts() = default;
    // False when no item carries the command.
    virtual bool GetCommandTitle(std::int32_t command, StringPtr title) = 0;
    // Nothing happens when no item carries the command.
    virtual void SetCommandTitle(std::int32_t command, ConstStringPtr title) = 0;
};

// The application's menu bar; null when there is none (then no item carries any command).
void SetMenuCommandTexts(CPMenuCommandTexts* texts);
CPMenuCommandTexts* GetMenuCommandTexts();

class CPCommandHandler {
public:
    virtual ~CPCommandHandler() = default;

    // Sets the title of the menu item carrying the command; returns the text.
    virtual ConstStringPtr SetCommandText(std::int32_t command, ConstStringPtr text);
    // The title of that item; empty when no item carries the command.
    virtual StringPtr GetCommandText(std::int32_t command, StringPtr text);
    // True when this handler knows the command, and then sets the flags; false leaves them for
    // the next handler.
    virtual bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) = 0;
    // True when the command was carried out.
    virtual bool ProcessCommand(std::int32_t command) = 0;
    virtual bool ProcessCommandIfEnabled(std::int32_t command);
    // Turns a typed key (its character and modifier word) into a command; true when handled.
    virtual bool HandleKeyCommand(std::uint16_t character, std::uint16_t modifiers);
};

class CPPlatformAction {
public:
    virtual ~CPPlatformAction() = default;
};

// An undoable change. Do, Undo and Redo return true on success.
class CPAction : public CPPlatformAction {
public:
    CPAction(std::int16_t undoList, std::int16_t undoIndex, std::int16_t redoList, std::int16_t redoIndex);

    virtual bool Do();
    virtual bool Undo();
    virtual bool Redo();
    // After a Do that failed: whether the action changed something all the same, and so is kept
    // for undo; whether it knows it changed nothing, so that the action kept before stays.
    virtual bool HasChangesAfterFailure() const { return false; }
    virtual bool ChangedNothing() const { return false; }

    std::int16_t GetUndoList() const { return mUndoList; }
    std::int16_t GetUndoIndex() const { return mUndoIndex; }
    std::int16_t GetRedoList() const { return mRedoList; }
    std::int16_t GetRedoIndex() const { return mRedoIndex; }

private:
    std::int16_t mUndoList;
    std::int16_t mUndoIndex;
    std::int16_t mRedoList;
    std::int16_t mRedoIndex;
};

// Undo and redo (texts of string list 271).
namespace undo_command {
constexpr std::int32_t kCommand = 11;
constexpr std::int16_t kTextList = 271;
constexpr std::int16_t kNothingToUndo = 1;
}  // namespace undo_command

// Keeps the last action done for one level of undo and redo.
class CPActionHandler : public CPCommandHandler {
public:
    explicit CPActionHandler(void* owner);
    // Deletes the kept action.
    ~CPActionHandler() override;
    CPActionHandler(const CPActionHandler&) = delete;
    CPActionHandler& operator=(const CPActionHandler&) = delete;

    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;

    // Takes ownership of a new action and does it. One that succeeds, or that failed after
    // changing something, replaces the kept action; any other is deleted, and the kept action
    // goes too unless the new one knows it changed nothing. Failures of Do are reported here.
    virtual bool PostAction(CPAction* action);
    virtual void SetLastAction(CPAction* action);
    virtual void ClearAction();
    // Failures of the action's Undo or Redo pass to the caller with the flags unchanged.
    virtual bool Undo();
    virtual bool Redo();

    void* GetOwner() const { return mOwner; }

private:
    void* mOwner;
    CPAction* mAction = nullptr;
    bool mCanUndo = false;
    bool mCanRedo = false;
};

// Sets a command-number variable for a scope and puts the former value back, also when an
// exception passes, so that code called during a command can ask which one runs.
class CPStackCurrentCommand {
public:
    CPStackCurrentCommand(std::int32_t& variable, std::int32_t command);
    virtual ~CPStackCurrentCommand();
    CPStackCurrentCommand(const CPStackCurrentCommand&) = delete;
    CPStackCurrentCommand& operator=(const CPStackCurrentCommand&) = delete;

private:
    std::int32_t* mVariable;
    std::int32_t mSaved;
};

// The modifier keys of the current event as classic bits: command 0x0100, shift 0x0200,
// option 0x0800, control 0x1000.
std::uint16_t GetCurrentKeyModifiers();
