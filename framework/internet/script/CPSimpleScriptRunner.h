#pragma once
// The line-oriented script language: variables (plain and numbered array elements), labels, and
// the built-in commands. A run reads its labels first, then runs its commands; subclasses add
// commands (HandleCommand), computed variables (GetVariable) and receive CALLBACK.

#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/text/CPTypes.h"
#include "framework/storage/store/CPFolderRefReader.h"
#include "platform/memory/Handles.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class CPSimpleScriptReader;
class CPStream;

struct CPSimpleScriptLabel {
    std::uint64_t scriptId = 0;
    unsigned char name[256] = {0};
    // Of the LABEL line, in its run's stream.
    std::uint64_t position = 0;
};

struct CPSimpleScriptVar {
    // 0 for one set by program code.
    std::uint64_t scriptId = 0;
    unsigned char name[256] = {0};
    unsigned char value[256] = {0};
    // 0 for a plain variable, 1 and up for an element.
    std::int64_t index = 0;
};

struct CPSimpleScriptCallBackParam {
    unsigned char name[256] = {0};
    unsigned char value[256] = {0};
};

class CPSimpleScriptRunner {
public:
    // The base place is where named scripts and the targets of INCLUDE and DO are looked for.
    CPSimpleScriptRunner(void* owner, const CPFolderRef& basePlace);
    virtual ~CPSimpleScriptRunner() = default;
    CPSimpleScriptRunner(const CPSimpleScriptRunner&) = delete;
    CPSimpleScriptRunner& operator=(const CPSimpleScriptRunner&) = delete;

    virtual bool CanRun() { return true; }
    // True when an existing variable was replaced, false when one was made. A name BASE;FIRST or
    // BASE;FIRST;SECOND with index 0 sets element FIRST + SECOND - 1 of BASE.
    virtual bool SetVariable(std::uint64_t scriptId, ConstStringPtr name, ConstStringPtr value, std::int64_t index);
    // Chunks of min(chunk, 255) bytes (255 for a chunk below 1) as elements 1, 2, ...; false for
    // no block.
    virtual bool SetArrayFromHandle(std::uint64_t scriptId, ConstStringPtr name, Handle block, std::int32_t chunk);
    // The highest index of that name; 0 when none.
    virtual bool GetArraySize(ConstStringPtr name, std::int64_t& size);
    virtual bool GetArrayIndexes(ConstStringPtr name, std::vector<std::uint64_t>& indexes);
    // Also BASE;FIRST[;SECOND], with LAST and END. A name that only elements carry reads empty.
    virtual bool GetVariable(ConstStringPtr name, std::uint64_t& scriptId, StringPtr value, std::int64_t index);
    virtual void ExpandText(ConstStringPtr text, StringPtr result);
    virtual bool ParseBoolean(ConstStringPtr text);
    // Runs the script from the stream's position (labels) and then from 0 (commands).
    virtual bool Run(CPStream* stream, std::uint64_t scriptId);
    // Offered every command before the built-ins; true when handled, with stop set.
    virtual bool HandleCommand(std::uint64_t scriptId, CPSimpleScriptReader& reader, ConstStringPtr command,
                               bool hasParameters, bool& stop);

    virtual bool DoScript(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters);
    virtual bool DoInclude(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters);
    virtual bool DoDo(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters);
    virtual bool DoSet(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters);
    virtual bool DoWait(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters);
    virtual bool DoAlert(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters);
    virtual bool DoConfirm(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters);
    virtual bool DoYesOrNot(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters);
    virtual bool DoAsk(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters);
    virtual bool DoLabel(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters);
    virtual bool DoGoto(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters);
    virtual bool DoCallback(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters);
    // The CALLBACK parameters; the answer stops the script (true here).
    virtual bool Callback(const std::vector<CPSimpleScriptCallBackParam>& parameters);
    virtual bool ForgetScript(std::uint64_t scriptId);
    virtual bool ForgetAll();
    // APPFOLDER, CACHE, DESKTOP, USER, DOCUMENT and DOCUMENTS, spelt exactly.
    virtual bool GetFolder(ConstStringPtr keyword, CPFileSpec& folder);
    virtual void WriteTrace(ConstStringPtr text);

    // Each under a new script id; a source that cannot be opened throws.
    bool RunSource(CPFolderRefReader& source);
    bool RunSourceWithId(CPFolderRefReader& source, std::uint64_t scriptId);
    bool RunFile(const CPFileSpec& file);
    bool RunNamedScript(ConstStringPtr name);

    void SetTrace(CPStream* trace) { mTrace = trace; }
    CPStream* GetTrace() const { return mTrace; }
    void* GetOwner() const { return mOwner; }
    const CPFolderRef& GetBasePlace() const { return mBasePlace; }
    void SetBasePlace(const CPFolderRef& place) { mBasePlace = place; }
    std::uint64_t NewScriptId() { return ++mRunCounter; }

    // Each open, name, close group replaced by the named variable's value; kept when none.
    void ExpandDelimited(StringPtr text, unsigned char open, unsigned char close);
    // True when a label of that id and name was there (it takes the new position).
    bool AddLabel(std::uint64_t scriptId, ConstStringPtr name, std::uint64_t position);
    bool FindLabel(ConstStringPtr name, std::uint64_t scriptId, std::uint64_t& position);

    const std::vector<CPSimpleScriptVar>& GetVariables() const { return mVariables; }

    // Commands one top-level run may execute; past them the run throws. Scripts come from the
    // web: a loop must not freeze the program for good.
    static constexpr std::uint64_t kCommandBudget = 1000000;
    // How deep INCLUDE and DO may nest: a script including itself must not exhaust the stack.
    static constexpr int kMostNesting = 32;
    // Variables a runner keeps at most; one more is a memory error.
    static constexpr std::size_t kMostVariables = 100000;
    void SetCommandBudget(std::uint64_t budget) { mBudget = budget; }

    // A text (a password, a login) that every trace line shows as "********".
    void KeepOutOfTrace(ConstStringPtr text);
    // The text with every kept-out text masked.
    std::string MaskSecrets(std::string text) const;

protected:
    // The event loop for that long, in real time; tests and fuzzing shorten it.
    virtual void RunEventLoopFor(std::chrono::milliseconds duration);
    // Moves the reader to the label; false (no jump) when the name is empty or unknown.
    bool JumpTo(std::uint64_t scriptId, CPSimpleScriptReader& reader, ConstStringPtr label);

private:
    bool RunPlace(bool newId, std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters,
                  const char* fileParameter);
    // Where the key (index, name) is or goes.
    std::size_t FindSlot(std::int64_t index, ConstStringPtr name, bool& found) const;
    // FindSlot past the slot where the name was last found, `recent`, which takes the slot found.
    std::size_t SearchSlot(std::int64_t index, ConstStringPtr name, bool& found, std::size_t& recent) const;
    bool LookUp(std::int64_t index, ConstStringPtr name, std::uint64_t& scriptId, StringPtr value) const;
    bool AnyOfName(ConstStringPtr name) const;
    // Callback, marked under way while it runs.
    bool RunCallback(const std::vector<CPSimpleScriptCallBackParam>& parameters);

    void* mOwner;
    CPFolderRef mBasePlace;
    std::uint64_t mRunCounter = 0;
    CPStream* mTrace = nullptr;
    std::vector<CPSimpleScriptLabel> mLabels;
    std::vector<CPSimpleScriptVar> mVariables;
    // Slots in mVariables where names were last found, by a hash of the name: hints, checked.
    mutable std::size_t mRecentSlots[16] = {};
    std::uint64_t mBudget = kCommandBudget;
    std::uint64_t mSpent = 0;
    // Runs under way, the top-level one included.
    int mDepth = 0;
    std::vector<std::string> mSecrets;
    // CALLBACK's parameters, kept for the next one while no call-back is under way.
    std::vector<CPSimpleScriptCallBackParam> mCallbackParameters;
    bool mCallingBack = false;
};

// Opens the script `name` of the place. A web script whose fetch brought nothing throws the
// general error (list 258); a missing file or pack item throws as a missing file.
CPFolderRefReader OpenScript(const CPFolderRef& place, ConstStringPtr name);
