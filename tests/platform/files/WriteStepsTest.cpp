// A step over a resource file and a data file: a writer killed inside any of its writes leaves
// both as before the step or as after it; a journal cut short at any byte is dropped and a whole
// one made again; a stepped data file reads its step's changes; a wait for the person commits;
// work owed before a commit goes with it; a step that changes nothing writes nothing.

#include "platform/files/FileSystem.h"
#include "platform/files/StepCommits.h"
#include "platform/files/WriteSteps.h"
#include "platform/resources/ResourceFile.h"
#include "tests/testing/KilledWriter.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/file.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Its own namespace: the test program compiles its files together, and their local names meet.
namespace write_steps_test {

using platform::ResourceFile;
using testing_files::TempFolder;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr std::uint32_t kType = 0x54455354;  // 'TEST'
constexpr std::size_t kDataSize = 4096;
constexpr std::size_t kRewrittenAt = 1024;
constexpr std::size_t kRewritten = 64;

// A record of generation g: 40 bytes that tell its id and its generation.
Bytes Record(int generation, int id) {
    return Bytes(40, static_cast<std::uint8_t>(generation * 16 + (id - 128)));
}

// The data file as a generation leaves it; the second one has `appended` bytes more.
Bytes DataBytes(int generation, std::size_t appended) {
    Bytes bytes(kDataSize);
    for (std::size_t i = 0; i < kDataSize; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    if (generation == 1) {
        std::fill(bytes.begin() + kRewrittenAt, bytes.begin() + kRewrittenAt + kRewritten, 0xB1);
        bytes.resize(kDataSize + appended, 0xC2);
    }
    return bytes;
}

Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// While it lives, the user's data folder (which names the journals of steps that make files) is
// the test's own.
class OwnDataFolder {
public:
    explicit OwnDataFolder(const TempFolder& data) {
        const char* former = std::getenv("XDG_DATA_HOME");
        mHad = former != nullptr;
        mFormer = mHad ? former : "";
        ::setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    }
    ~OwnDataFolder() {
        if (mHad)
            ::setenv("XDG_DATA_HOME", mFormer.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    OwnDataFolder(const OwnDataFolder&) = delete;
    OwnDataFolder& operator=(const OwnDataFolder&) = delete;

private:
    bool mHad;
    std::string mFormer;
};

// The exit of a child that may not be traced here.
constexpr int kUntraced = 77;

// `run` in a child process traced by this one, stopped before it starts: its pid; kUntraced where
// no process may be traced here, 0 when it did not start.
template <typename Run>
pid_t StartTraced(Run run) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(kUntraced);
        ::raise(SIGSTOP);
        ::_exit(run() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return 0;
    if (WIFEXITED(status) && WEXITSTATUS(status) == kUntraced)
        return kUntraced;
    if (!WIFSTOPPED(status))
        return 0;
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_EXITKILL | PTRACE_O_TRACESYSGOOD);
    return child;
}

// The traced child on to its next system call (its start or its end); false once it has ended,
// `status` telling how, or when it got away (killed then). A signal of its own goes on to it.
bool ToNextCall(pid_t child, int& status) {
    const int signal = WIFSTOPPED(status) && WSTOPSIG(status) != (SIGTRAP | 0x80) && WSTOPSIG(status) != SIGSTOP
                           ? WSTOPSIG(status)
                           : 0;
    if (::ptrace(PTRACE_SYSCALL, child, nullptr, signal) != 0 || ::waitpid(child, &status, 0) != child) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        status = -1;
        return false;
    }
    return WIFSTOPPED(status);
}

std::vector<std::string> Journals(const TempFolder& folder) {
    std::vector<std::string> found;
    for (const auto& item : std::filesystem::directory_iterator(folder.Path()))
        if (item.path().filename().string().starts_with(platform::kJournalPrefix))
            found.push_back(item.path().string());
    return found;
}

class StepFiles {
public:
    explicit StepFiles(const TempFolder& folder)
        : mFolder(folder), rsrc(folder / "Compte.cpt.rsrc"), data(folder / "Compte.cpt") {}

    // Generation 0 of both files, and nothing else in the folder.
    void MakePristine() const {
        for (const auto& item : std::filesystem::directory_iterator(mFolder.Path()))
            std::filesystem::remove(item.path());
        WriteAll(data, DataBytes(0, 0));
        ASSERT_EQ(ResourceFile::Create(rsrc), platform::res_error::kNone);
        std::int16_t error = 0;
        auto file = ResourceFile::Open(rsrc, 3, error);
        ASSERT_NE(file, nullptr);
        for (int id = 128; id <= 130; ++id)
            ASSERT_EQ(file->Add(kType, static_cast<std::int16_t>(id), nullptr, Record(0, id)), 0);
        ASSERT_EQ(file->Update(), 0);
    }

    // The step: a record rewritten at its size and one added, a run of the data file rewritten
    // and `appended` bytes added to it.
    bool RunStep(std::size_t appended) const {
        std::int16_t error = 0;
        auto file = ResourceFile::Open(rsrc, 3, error);
        std::int32_t descriptor = -1;
        if (file == nullptr || platform::OpenFile(data, platform::kReadWritePermission, descriptor) != 0 ||
            platform::JoinWriteSteps(descriptor) != 0)
            return false;
        platform::WriteStep step;
        file->SetData(kType, 2, Record(1, 129));
        file->Update();
        file->Add(kType, 131, nullptr, Record(1, 131));
        file->Update();
        const Bytes run(kRewritten, 0xB1);
        std::uint32_t length = kRewritten;
        platform::SetFilePosition(descriptor, kRewrittenAt, 1);
        platform::WriteFile(descriptor, run.data(), length);
        const Bytes tail(appended, 0xC2);
        length = static_cast<std::uint32_t>(appended);
        platform::SetFilePosition(descriptor, 0, 2);
        platform::WriteFile(descriptor, tail.data(), length);
        const bool committed = step.End() == 0;
        platform::CloseFile(descriptor);
        return committed;
    }

    // 0 as before the step, 1 as after it, -1 otherwise (a file that does not open included).
    int Generation(std::size_t appended) const {
        std::int16_t error = 0;
        auto file = ResourceFile::Open(rsrc, 1, error);
        if (file == nullptr)
            return -1;
        const int generation = file->CountResources(kType) == 4 ? 1 : 0;
        if (file->CountResources(kType) != 3 + generation)
            return -1;
        for (int index = 1; index <= 3 + generation; ++index) {
            const int id = file->GetInfo(kType, index).id;
            Bytes bytes;
            if (file->ReadData(kType, index, bytes) != 0 || bytes != Record(id == 128 || id == 130 ? 0 : generation, id))
                return -1;
        }
        return ReadAll(data) == DataBytes(generation, appended) ? generation : -1;
    }

private:
    const TempFolder& mFolder;

public:
    const std::string rsrc;
    const std::string data;
};

TEST(WriteSteps, AWriterKilledInsideAnyWriteLeavesBothFilesBeforeOrAfterTheStep) {
    struct Case {
        const char* what;
        std::size_t appended;
    } const cases[] = {
        {"a few bytes appended, through the journal", 40},
        {"many bytes appended, straight to the file", 600 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const StepFiles files(folder);
        files.MakePristine();
        const std::uint64_t writes = testing_files::CountWritesOf([&] { return files.RunStep(c.appended); });
        ASSERT_GT(writes, 4u);
        ASSERT_EQ(files.Generation(c.appended), 1) << "the step's run without a kill";
        std::vector<int> seen;
        for (std::uint64_t n = 1; n <= writes; ++n) {
            SCOPED_TRACE("killed inside write " + std::to_string(n));
            files.MakePristine();
            ASSERT_TRUE(testing_files::KillInsideWrite(n, [&] { files.RunStep(c.appended); }));
            platform::RecoverInterruptedSteps(folder.Path().string());
            const int generation = files.Generation(c.appended);
            EXPECT_NE(generation, -1) << "a file reads neither as before nor as after";
            EXPECT_TRUE(Journals(folder).empty()) << "the recovery leaves no journal";
            seen.push_back(generation);
        }
        EXPECT_EQ(seen.front(), 0);
        EXPECT_EQ(seen.back(), 1) << "killed inside the last write, the step is committed";
    }
}

TEST(WriteSteps, AJournalCutShortAtAnyByteIsDroppedAndAWholeOneIsMadeAgain) {
    TempFolder folder;
    const StepFiles files(folder);
    constexpr std::size_t kAppended = 40;
    files.MakePristine();
    const std::uint64_t writes = testing_files::CountWritesOf([&] { return files.RunStep(kAppended); });
    // The first kill after which the step reads as committed: the journal is whole, the files
    // wait for its writes.
    const auto killedAt = [&](std::uint64_t n) {
        files.MakePristine();
        EXPECT_TRUE(testing_files::KillInsideWrite(n, [&] { files.RunStep(kAppended); }));
    };
    TempFolder scratch;
    std::uint64_t committedAt = 0;
    for (std::uint64_t n = 1; n <= writes && committedAt == 0; ++n) {
        killedAt(n);
        for (const auto& item : std::filesystem::directory_iterator(scratch.Path()))
            std::filesystem::remove(item.path());
        for (const auto& item : std::filesystem::directory_iterator(folder.Path()))
            std::filesystem::copy_file(item.path(), scratch.Path() / item.path().filename());
        platform::RecoverInterruptedSteps(scratch.Path().string());
        if (StepFiles(scratch).Generation(kAppended) == 1)
            committedAt = n;
    }
    ASSERT_GT(committedAt, 1u);
    killedAt(committedAt);
    ASSERT_EQ(Journals(folder).size(), 1u);
    const Bytes journal = ReadAll(Journals(folder).front());
    // The files as the step left them just before its journal was whole.
    killedAt(committedAt - 1);
    const Bytes rsrcBytes = ReadAll(files.rsrc);
    const Bytes dataBytes = ReadAll(files.data);

    for (std::size_t length = 0; length <= journal.size(); ++length) {
        SCOPED_TRACE("the journal's first " + std::to_string(length) + " bytes");
        for (const std::string& left : Journals(folder))
            std::filesystem::remove(left);
        WriteAll(files.rsrc, rsrcBytes);
        WriteAll(files.data, dataBytes);
        WriteAll(folder / (std::string(platform::kJournalPrefix) + "cut"), Bytes(journal.begin(), journal.begin() + length));
        platform::RecoverInterruptedSteps(folder.Path().string());
        ASSERT_EQ(files.Generation(kAppended), length == journal.size() ? 1 : 0);
        ASSERT_TRUE(Journals(folder).empty());
    }
}

TEST(WriteSteps, ASteppedFileReadsTheChangesOfItsStep) {
    struct Case {
        const char* what;
        // Each change: `length` bytes of `value` written at `at` (within the file), or, with no
        // length, the file's new size `at`.
        struct Change {
            std::uint64_t at;
            std::size_t length;
            std::uint8_t value;
        };
        std::vector<Change> changes;
    } const cases[] = {
        {"rewritten in place", {{10, 20, 0xA1}, {25, 10, 0xA2}}},
        {"grown past its end", {{90, 30, 0xA3}, {120, 5, 0xA4}}},
        {"cut, then grown again: zeros in between", {{40, 0, 0}, {100, 0, 0}, {60, 8, 0xA5}}},
        {"cut, then written over its former end", {{10, 0, 0}, {5, 200, 0xA6}}},
        {"written across its end, then emptied and written again", {{95, 10, 0xA7}, {0, 0, 0}, {0, 3, 0xA8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string path = folder / "Compte.cpt";
        Bytes model(100);
        for (std::size_t i = 0; i < model.size(); ++i)
            model[i] = static_cast<std::uint8_t>(i);
        WriteAll(path, model);
        std::int32_t descriptor = -1;
        ASSERT_EQ(platform::OpenFile(path, platform::kReadWritePermission, descriptor), 0);
        ASSERT_EQ(platform::JoinWriteSteps(descriptor), 0);
        const auto readBack = [&] {
            std::uint32_t size = 0;
            platform::GetFileSize(descriptor, size);
            Bytes bytes(size + 16, 0xEE);
            std::uint32_t length = static_cast<std::uint32_t>(bytes.size());
            platform::SetFilePosition(descriptor, 0, 1);
            EXPECT_EQ(platform::ReadFile(descriptor, bytes.data(), length), 0);
            bytes.resize(length);
            return bytes;
        };
        {
            platform::WriteStep step;
            for (const Case::Change& change : c.changes) {
                if (change.length == 0) {
                    platform::SetFileSize(descriptor, static_cast<std::uint32_t>(change.at));
                    model.resize(change.at, 0);
                    continue;
                }
                const Bytes bytes(change.length, change.value);
                std::uint32_t length = static_cast<std::uint32_t>(bytes.size());
                if (model.size() < change.at + change.length)
                    model.resize(change.at + change.length, 0);
                std::copy(bytes.begin(), bytes.end(), model.begin() + static_cast<std::ptrdiff_t>(change.at));
                ASSERT_EQ(platform::SetFilePosition(descriptor, static_cast<std::int64_t>(change.at), 1), 0);
                ASSERT_EQ(platform::WriteFile(descriptor, bytes.data(), length), 0);
            }
            EXPECT_EQ(readBack(), model) << "inside the step";
            EXPECT_EQ(ReadAll(path).size(), 100u) << "the disk waits for the commit";
            ASSERT_EQ(step.End(), 0);
        }
        EXPECT_EQ(readBack(), model) << "after the commit";
        EXPECT_EQ(ReadAll(path), model) << "on the disk";
        platform::CloseFile(descriptor);
    }
}

// An eight-byte file of zeros at `path`, opened for writing and joined to the write steps.
void OpenEightZerosInSteps(const std::string& path, std::int32_t& descriptor) {
    WriteAll(path, Bytes(8, 0));
    ASSERT_EQ(platform::OpenFile(path, platform::kReadWritePermission, descriptor), 0);
    ASSERT_EQ(platform::JoinWriteSteps(descriptor), 0);
}

// One byte written at `at`.
void Put(std::int32_t descriptor, std::int64_t at, std::uint8_t value) {
    std::uint32_t length = 1;
    platform::SetFilePosition(descriptor, at, 1);
    platform::WriteFile(descriptor, &value, length);
}

// A dialog or a question inside a step: what the step holds is on the disk before it waits, a
// change made while it waits is on the disk at once, and the step holds changes again afterwards.
TEST(WriteSteps, AWaitForThePersonCommitsTheStepSoFarAndWhatIsChangedMeanwhile) {
    TempFolder folder;
    const std::string path = folder / "Compte.cpt";
    std::int32_t descriptor = -1;
    ASSERT_NO_FATAL_FAILURE(OpenEightZerosInSteps(path, descriptor));
    {
        platform::WriteStep step;
        Put(descriptor, 0, 1);
        EXPECT_EQ(ReadAll(path), Bytes({0, 0, 0, 0, 0, 0, 0, 0}));
        {
            const platform::WaitingForThePerson waiting;
            EXPECT_EQ(ReadAll(path), Bytes({1, 0, 0, 0, 0, 0, 0, 0})) << "committed before the wait";
            Put(descriptor, 1, 2);
            EXPECT_EQ(ReadAll(path), Bytes({1, 2, 0, 0, 0, 0, 0, 0})) << "an operation accepted meanwhile";
        }
        Put(descriptor, 2, 3);
        EXPECT_EQ(ReadAll(path), Bytes({1, 2, 0, 0, 0, 0, 0, 0})) << "held again after the wait";
        ASSERT_EQ(step.End(), 0);
    }
    EXPECT_EQ(ReadAll(path), Bytes({1, 2, 3, 0, 0, 0, 0, 0}));
    platform::CloseFile(descriptor);
}

// Work owed before a commit (a figure another file keeps of the step's changes): done once however
// often it was given, before the files are written, its changes in the same commit, a step it makes
// of its own included; at a wait for the person too; dropped by its owner, or never kept outside a
// step.
TEST(WriteSteps, AWorkOwedBeforeTheCommitIsDoneOnceAndItsChangesGoWithTheStep) {
    TempFolder folder;
    const std::string path = folder / "Compte.cpt";
    std::int32_t descriptor = -1;
    ASSERT_NO_FATAL_FAILURE(OpenEightZerosInSteps(path, descriptor));
    int done = 0;
    const auto owe = [&](const void* owner, std::int64_t at, std::uint8_t value) {
        return platform::BeforeStepCommits(owner, [&done, descriptor, at, value] {
            ++done;
            platform::WriteStep inner;
            Put(descriptor, at, value);
            ASSERT_EQ(inner.End(), 0);
        });
    };
    const int group = 0;
    const int other = 0;
    const std::uint64_t commits = platform::CountOfStepCommits();
    {
        platform::WriteStep step;
        Put(descriptor, 0, 1);
        EXPECT_TRUE(owe(&group, 1, 2));
        EXPECT_TRUE(owe(&group, 1, 9));
        EXPECT_TRUE(owe(&other, 2, 3));
        platform::DropStepWork(&other);
        EXPECT_EQ(ReadAll(path), Bytes(8, 0));
        ASSERT_EQ(step.End(), 0);
    }
    EXPECT_EQ(done, 1);
    EXPECT_EQ(ReadAll(path), Bytes({1, 2, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(platform::CountOfStepCommits() - commits, 1u) << "the work's change in the step's commit";

    EXPECT_FALSE(owe(&group, 3, 4)) << "outside any step";
    {
        platform::WriteStep step;
        EXPECT_TRUE(owe(&group, 4, 5));
        {
            const platform::WaitingForThePerson waiting;
            EXPECT_EQ(ReadAll(path), Bytes({1, 2, 0, 0, 5, 0, 0, 0})) << "done before the wait";
        }
        ASSERT_EQ(step.End(), 0);
    }
    EXPECT_EQ(done, 2);
    platform::CloseFile(descriptor);
}

TEST(WriteSteps, AStepThatChangesNothingWritesNothing) {
    TempFolder folder;
    const StepFiles files(folder);
    files.MakePristine();
    const Bytes rsrcBefore = ReadAll(files.rsrc);
    std::int16_t error = 0;
    auto file = ResourceFile::Open(files.rsrc, 3, error);
    ASSERT_NE(file, nullptr);
    std::int32_t descriptor = -1;
    ASSERT_EQ(platform::OpenFile(files.data, platform::kReadWritePermission, descriptor), 0);
    ASSERT_EQ(platform::JoinWriteSteps(descriptor), 0);
    const std::uint64_t start = platform::CountOfWrites();
    const std::uint64_t commits = platform::CountOfStepCommits();
    {
        platform::WriteStep step;
        // The same bytes again: a record, a run of the data file, and a change taken back.
        ASSERT_EQ(file->SetData(kType, 1, Record(0, 128)), 0);
        ASSERT_EQ(file->Update(), 0);
        const Bytes same = DataBytes(0, 0);
        std::uint32_t length = 600;
        platform::SetFilePosition(descriptor, 100, 1);
        ASSERT_EQ(platform::WriteFile(descriptor, same.data() + 100, length), 0);
        const Bytes other(50, 0xFF);
        length = 50;
        platform::SetFilePosition(descriptor, 2000, 1);
        ASSERT_EQ(platform::WriteFile(descriptor, other.data(), length), 0);
        length = 50;
        platform::SetFilePosition(descriptor, 2000, 1);
        ASSERT_EQ(platform::WriteFile(descriptor, same.data() + 2000, length), 0);
        ASSERT_EQ(step.End(), 0);
    }
    // Alone, outside any step, too.
    ASSERT_EQ(file->SetData(kType, 2, Record(0, 129)), 0);
    ASSERT_EQ(file->Update(), 0);
    EXPECT_EQ(platform::CountOfWrites(), start);
    EXPECT_EQ(platform::CountOfStepCommits(), commits);
    EXPECT_TRUE(Journals(folder).empty());
    platform::CloseFile(descriptor);
    file.reset();
    EXPECT_EQ(ReadAll(files.rsrc), rsrcBefore);
    EXPECT_EQ(ReadAll(files.data), DataBytes(0, 0));
}

// The commits counted: the step's changes to both files are one, and a change outside any step
// is one of its own.
TEST(WriteSteps, AStepOverTwoFilesIsOneCommitAndAChangeOutsideOneOfItsOwn) {
    TempFolder folder;
    const StepFiles files(folder);
    files.MakePristine();
    const std::uint64_t commits = platform::CountOfStepCommits();
    ASSERT_TRUE(files.RunStep(100));
    EXPECT_EQ(files.Generation(100), 1);
    EXPECT_EQ(platform::CountOfStepCommits() - commits, 1u);
    std::int16_t error = 0;
    auto file = ResourceFile::Open(files.rsrc, 3, error);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->SetData(kType, 1, Record(2, 128)), 0);
    ASSERT_EQ(file->Update(), 0);
    EXPECT_EQ(platform::CountOfStepCommits() - commits, 2u);
}

// A step that makes a document under a hidden name in a folder nobody opens afterwards (a copy's),
// then gives it its name at its commit: killed inside any of its writes, the next opening of any
// document elsewhere leaves that folder with the document whole under its name, or with nothing,
// and nothing hidden.
TEST(WriteSteps, AFileAStepMakesAndNamesIsWholeUnderItsNameOrGoneWhereverTheWriterIsKilled) {
    TempFolder data;
    const OwnDataFolder own(data);
    TempFolder folder;
    const std::string made = folder / ".qlr-copie-1.cpt";
    const std::string named = folder / "Copie.cpt";
    const Bytes bytes = DataBytes(1, 600 * 1024);
    const auto run = [&] {
        platform::WriteStep step;
        std::int32_t descriptor = -1;
        if (platform::NoteStepCreation({made}) != 0 || platform::CreateEmptyFile(made) != 0 ||
            platform::OpenFile(made, platform::kReadWritePermission, descriptor) != 0 ||
            platform::JoinWriteSteps(descriptor) != 0)
            return false;
        std::uint32_t length = static_cast<std::uint32_t>(bytes.size());
        const bool written = platform::WriteFile(descriptor, bytes.data(), length) == 0;
        platform::CloseFile(descriptor);
        return written && platform::RenameAtStepCommit({{made, named}}) == 0 && step.End() == 0;
    };
    const auto left = [&] {
        std::vector<std::string> names;
        for (const std::filesystem::path& where : {folder.Path(), data.Path()})
            for (const auto& item : std::filesystem::recursive_directory_iterator(where))
                if (item.is_regular_file())
                    names.push_back(item.path().filename().string());
        return names;
    };
    const std::uint64_t writes = testing_files::CountWritesOf(run);
    ASSERT_GT(writes, 1u);
    EXPECT_EQ(left(), std::vector<std::string>{"Copie.cpt"}) << "the step's run without a kill";
    EXPECT_EQ(ReadAll(named), bytes);
    for (std::uint64_t n = 1; n <= writes; ++n) {
        SCOPED_TRACE("killed inside write " + std::to_string(n));
        std::filesystem::remove(named);
        ASSERT_TRUE(testing_files::KillInsideWrite(n, run));
        platform::RecoverRegisteredSteps();
        const std::vector<std::string> found = left();
        if (found.empty())
            continue;
        EXPECT_EQ(found, std::vector<std::string>{"Copie.cpt"});
        EXPECT_EQ(ReadAll(named), bytes);
    }
}

// A journal's name never shows in its folder without its maker's lock: another process's recovery
// (an opening of any document goes through the registered journals) that found it unlocked, still
// empty, would drop it as one a crash cut short, and the file the step then makes would outlive a
// crash. The writer runs traced, stopped at each of its system calls, and at each stop every
// journal in the folder is tried.
TEST(WriteSteps, AJournalIsLockedByItsMakerFromTheMomentItsNameShows) {
    TempFolder data;
    const OwnDataFolder own(data);
    TempFolder folder;
    WriteAll(folder / "Compte.cpt", DataBytes(0, 0));
    const pid_t child = StartTraced([&] {
        // A file made, one rewritten: a journal for the made one, then the commit's.
        platform::WriteStep step;
        const std::string made = folder / "Nouveau.cpt";
        std::int32_t descriptor = -1;
        std::int32_t kept = -1;
        const Bytes bytes(100, 0xA5);
        std::uint32_t length = 100;
        std::uint32_t again = 100;
        return platform::NoteStepCreation({made}) == 0 && platform::CreateEmptyFile(made) == 0 &&
               platform::OpenFile(made, platform::kReadWritePermission, descriptor) == 0 &&
               platform::JoinWriteSteps(descriptor) == 0 &&
               platform::WriteFile(descriptor, bytes.data(), length) == 0 &&
               platform::OpenFile(folder / "Compte.cpt", platform::kReadWritePermission, kept) == 0 &&
               platform::JoinWriteSteps(kept) == 0 && platform::WriteFile(kept, bytes.data(), again) == 0 &&
               step.End() == 0;
    });
    if (child == kUntraced)
        GTEST_SKIP() << "no tracing here";
    ASSERT_GT(child, 0);
    int seen = 0;
    int unlocked = 0;
    int status = 0;
    while (ToNextCall(child, status)) {
        for (const std::string& journal : Journals(folder)) {
            const int descriptor = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC);
            if (descriptor < 0)
                continue;
            ++seen;
            if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
                ++unlocked;
                ::flock(descriptor, LOCK_UN);
            }
            ::close(descriptor);
        }
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the step made its file";
    EXPECT_GT(seen, 0) << "the step wrote a journal";
    EXPECT_EQ(unlocked, 0) << "stops at which a journal was there without its lock";
    EXPECT_TRUE(Journals(folder).empty());
}

// Two processes open documents while a crash's journal waits in the folder: the one that comes
// second returns only once the first has dropped the step's files, never while the first is
// halfway. The first runs traced and is held right after it removed the first file the step made.
TEST(WriteSteps, AnOpeningWaitsForTheDropAnotherProcessIsMaking) {
    TempFolder data;
    const OwnDataFolder own(data);
    TempFolder folder;
    const std::string first = folder / "Nouveau.cpt";
    const std::string second = folder / "Nouveau.cpt.rsrc";
    // The writer dies inside its step, its two files made.
    const pid_t writer = ::fork();
    if (writer == 0) {
        platform::WriteStep step;
        if (platform::NoteStepCreation({first, second}) == 0 && platform::CreateEmptyFile(first) == 0 &&
            platform::CreateEmptyFile(second) == 0)
            ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(Journals(folder).size(), 1u);
    ASSERT_TRUE(std::filesystem::exists(second));

    const pid_t other = StartTraced([&] {
        platform::RecoverInterruptedSteps(folder.Path().string());
        return true;
    });
    if (other == kUntraced)
        GTEST_SKIP() << "no tracing here";
    ASSERT_GT(other, 0);
    // Stepped from system call to system call until the first file is gone.
    bool halfway = false;
    status = 0;
    while (!halfway && ToNextCall(other, status))
        halfway = !std::filesystem::exists(first);
    ASSERT_TRUE(halfway) << "the other process never dropped the step's files";
    // This process's opening, while the other stays held a moment.
    bool secondLeft = true;
    bool journalLeft = true;
    std::thread opening([&] {
        platform::RecoverInterruptedSteps(folder.Path().string());
        secondLeft = std::filesystem::exists(second);
        journalLeft = !Journals(folder).empty();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::ptrace(PTRACE_DETACH, other, nullptr, 0);
    opening.join();
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(secondLeft) << "the opening went on with a file of the step still there";
    EXPECT_FALSE(journalLeft);
    EXPECT_FALSE(std::filesystem::exists(second));
}

}  // namespace

}  // namespace write_steps_test
