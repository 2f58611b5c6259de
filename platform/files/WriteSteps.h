#pragma once
// Steps: the changes one action makes to the documents' files reach the disk together.
//
// While a step lives on a thread, each document file that changes joins it and holds its changes.
// When the outermost step ends, each file first writes what goes where no reader of it looks (a
// resource file's new blocks and map in its free space, bytes past a data file's committed end)
// and flushes it; then one journal, in the folder of the file opened first, holds every write to
// make over live bytes (records rewritten at their size, the resource header's switch, slots and
// information blocks) with each file's size before and after, and is flushed: the step is
// committed. The writes are then made, flushed, and the journal removed. The opening of a document
// finds the journals that a crash left in its folder: a complete one is made again, an incomplete
// one dropped (each file cut back to its former size, the files the step made removed), so that
// every file reads as before the step or as after it. Nothing changed, nothing written: a step
// whose files hold no change writes no byte and leaves no journal.
//
// A change outside any step is a step of its own. A step never spans a wait for the person: a
// modal dialog or a question commits what the step holds so far, and what is changed while it
// waits is committed at once (WaitingForThePerson).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// One write over live bytes, made once the journal holds it.
struct StepWrite {
    std::uint64_t at = 0;
    std::vector<std::uint8_t> bytes;
};

// What a file brings to its step's commit.
struct StepChanges {
    std::vector<StepWrite> writes;
    // The file's size once the writes are made (it is cut or grown to it).
    std::uint64_t size = 0;
    // Made alone (no other file in the step), the writes need no journal: a resource file whose
    // only write is its 16-byte header switch.
    bool safeAlone = false;
    // The file was written where no reader looks and its bytes set off for the disk: the commit
    // flushes it before the journal, once every file is prepared.
    bool unflushed = false;
    // The file is replaced by this one (a resource file rewritten whole), renamed over it.
    std::string replacement;
};

// A document file that joins steps.
class StepFile {
public:
    StepFile();
    virtual ~StepFile();
    StepFile(const StepFile&) = delete;
    StepFile& operator=(const StepFile&) = delete;

    // Its absolute path, links resolved.
    virtual const std::string& StepPath() const = 0;
    virtual int StepDescriptor() const = 0;
    // The size it had when its step began: a dropped journal cuts it back to that.
    virtual std::uint64_t CommittedSize() const = 0;
    // Writes what goes where no reader of the file looks (and flushes it, or leaves it to the
    // commit: `unflushed`); lays out the rest. An error leaves every change pending for a later step.
    virtual std::int16_t PrepareStep(StepChanges& changes) = 0;
    // The writes were made (or the journal that holds them is on the disk): the file holds them.
    virtual void StepCommitted() = 0;
    // The commit stopped after PrepareStep: the changes stay pending.
    virtual void StepAbandoned() = 0;

    // Which file of a step was opened first: its folder holds the step's journal.
    std::uint64_t OpeningOrder() const { return mOpeningOrder; }

private:
    friend struct StepFileAccess;
    std::uint64_t mOpeningOrder;
    // The step it joined, while it holds changes of it.
    void* mStep = nullptr;
};

// The step of this thread while it lives; steps nest, and the outermost one commits.
class WriteStep {
public:
    WriteStep();
    // Ends the step; a failure of its commit is traced (End reports it).
    ~WriteStep();
    WriteStep(const WriteStep&) = delete;
    WriteStep& operator=(const WriteStep&) = delete;

    // Ends the step now: the outermost one commits, and the answer says how that went (0, or the
    // first file error). The files keep a failed step's changes for the next one.
    std::int16_t End();

private:
    bool mEnded = false;
};

// Whether this thread is inside a step.
bool InWriteStep();
// The file joins this thread's step (once); false outside any step.
bool JoinWriteStep(StepFile& file);
// Whether the file holds changes of a step of this thread.
bool IsInWriteStep(const StepFile& file);
// The file is going away: it leaves any step it joined, its changes with it.
void LeaveWriteStep(StepFile& file);
// The file's changes as a step of their own, committed now: a change made outside any step.
std::int16_t CommitAlone(StepFile& file);
// Commits now what this thread's step holds; the step goes on. 0 outside any step.
std::int16_t CommitWriteStepSoFar();

// What one document's changes owe to another file, kept up to date in memory as they come would
// cost too much (a group's entry of an account: its balances after each of thousands of
// operations): done once, when this thread's step commits (its end, a commit of what it holds so
// far, a wait for the person), before any file is written, so that what it changes goes with the
// rest. `owner` names the work: given again before the commit, it is done once. False outside any
// step, where nothing is kept.
bool BeforeStepCommits(const void* owner, std::function<void()> work);
// The owner goes away: its work that waits for a commit is dropped.
void DropStepWork(const void* owner);
// Commits what this thread's step holds when one of its files lies at or under `path`: for a
// copy, a move or a look at the locks of a file that the step may hold changed.
std::int16_t SettleWriteStepUnder(const std::string& path);

// A file that closes with changes in this thread's step: the step keeps it open, and its lock,
// until it commits, then lets it go. An opening of the same file meanwhile takes it back.
void KeepUntilStepEnds(std::unique_ptr<StepFile> file);
// The kept file at that path (absolute, links resolved), or null.
std::unique_ptr<StepFile> TakeBackFromStep(const std::string& path);

// Before a file of the step is written past its committed end: the journal records its former
// size, on the disk, so that a crash before the commit cuts what gets written there.
std::int16_t NoteStepAppends(StepFile& file);
// Before document files are made inside a step: a crash before the commit removes them. Their
// changes need no journal: they go straight to them before the commit.
std::int16_t NoteStepCreation(const std::vector<std::string>& paths);
// Files this thread's step made (NoteStepCreation), closed, each take a new name in their folder
// when the step commits, in order, after its writes and in its journal with them: a crash leaves
// them at their new places, or leaves neither them nor a trace of them. kBadParameter outside a
// step or for a file the step did not make, and then none is renamed.
std::int16_t RenameAtStepCommit(const std::vector<std::pair<std::string, std::string>>& renames);
// Whether this thread's step made the file (NoteStepCreation) and has not committed since: nobody
// reads it but its maker until then, and a crash removes it whole.
bool MadeInWriteStep(const StepFile& file);

// The removals of committed journals on the disk for good, before a change that no journal of
// its own precedes: a file rewritten whole, renamed over the old one.
void SettleRemovedJournals();
// Whether a commit stopped after its journal was complete, leaving it for the next opening to make
// again: a file must keep its layout meanwhile (no rewrite of a whole file).
bool UnfinishedStepJournals();

// Where a step that ends on its own (its owner's scope left, a wait for the person) tells of a
// commit that failed; by default the failure is traced. The program's start-up tells the person.
using WriteStepFailureReport = void (*)(std::int16_t error);
void SetWriteStepFailureReport(WriteStepFailureReport report);

// While it lives, this thread waits for the person (a modal dialog, a question): what its step
// holds is committed first, and each change made meanwhile is committed at once, outside the
// step, which goes on afterwards.
class WaitingForThePerson {
public:
    WaitingForThePerson();
    ~WaitingForThePerson();
    WaitingForThePerson(const WaitingForThePerson&) = delete;
    WaitingForThePerson& operator=(const WaitingForThePerson&) = delete;

private:
    void* mStep;
};

// At a document's opening, before its files open: the journals that steps cut short left in
// the folder are made again (complete ones) or dropped (the others). A journal that a living
// step holds, here or in another process, is left alone.
void RecoverInterruptedSteps(const std::string& folder);

// The journals of steps that made files, wherever they lie (a copy's folder that nobody opens): the
// user's data folder names each while it lives. Each found whose step is over is made again or
// dropped as RecoverInterruptedSteps does. For an opening of any document.
void RecoverRegisteredSteps();

// The name that every journal's name starts with, in the folder that holds it.
extern const char kJournalPrefix[];

}  // namespace platform
