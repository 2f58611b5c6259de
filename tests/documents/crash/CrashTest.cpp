// Five actions on a group, each run by a child process that is killed with SIGKILL at moments
// drawn from a fixed seed: inside chosen writes to the group's files (a part of the bytes written)
// and at chosen times. After each kill a fresh process opens the group again, and every file
// must read as it did before the action or as it does after it: neither damaged nor half
// changed, no question at the opening, and no hidden file left behind once it is over. The group's
// entry of each account shows, from its opening on, what the account's file holds.

#include "tests/documents/crash/ChildProcess.h"
#include "tests/documents/crash/KillPoint.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace crash_testing;

constexpr std::uint32_t kSeed = 20240515;
// Kills run two at a time, as many as CI's cores.
constexpr int kSlots = 2;

struct Action {
    const char* name;
    const char* what;
    // Kills inside writes chosen among the action's own, and kills at times within its run.
    int writeKills;
    int timedKills;
};

const Action kActions[] = {
    {"add", "une opération ajoutée", 8, 3},
    {"delete", "9 000 opérations effacées", 12, 4},
    {"import", "un QIF de 30 000 lignes importé dans un nouveau compte", 12, 4},
    {"prefs", "les préférences du groupe changées", 8, 2},
    {"copy", "le groupe sauvegardé", 12, 4},
};

void PrintTo(const Action& action, std::ostream* out) {
    *out << action.name;
}

std::string Tail(const fs::path& file) {
    const std::string text = testing_files::ReadFileText(file.string());
    return text.size() > 3000 ? "…" + text.substr(text.size() - 3000) : text;
}

// ---- What an opening found ----------------------------------------------------------------------

struct Opened {
    // Each document file (its path under the documents' folder) and what it holds.
    std::map<std::string, std::string> files;
    std::vector<std::string> asked;
    // The group's entries whose account would not open.
    std::vector<std::string> unreadable;
    // The group's entries whose figures (balances, totals) differ from what their account's file
    // holds, as the group showed them before the account opened.
    std::vector<std::string> disagreeing;
    // Files that are neither documents nor their resource parts, as temporaries left behind.
    std::vector<std::string> others;
};

// The check's lines: "file <path> <contents>", "entry <group> <n> …", "figures <path>: …",
// "asked <question>", "other <path> <size>".
Opened Parse(const std::string& output) {
    Opened opened;
    std::istringstream lines(output);
    std::string line;
    const auto after = [&line](std::size_t from) { return line.substr(std::min(from, line.size())); };
    while (std::getline(lines, line)) {
        if (line.rfind("file ", 0) == 0) {
            const std::size_t space = line.find(' ', 5);
            opened.files[line.substr(5, space - 5)] = after(space + 1);
        } else if (line.rfind("asked ", 0) == 0) {
            opened.asked.push_back(after(6));
        } else if (line.rfind("entry ", 0) == 0) {
            opened.unreadable.push_back(after(6));
        } else if (line.rfind("figures ", 0) == 0) {
            opened.disagreeing.push_back(after(8));
        } else if (line.rfind("other ", 0) == 0) {
            opened.others.push_back(after(6));
        }
    }
    return opened;
}

std::string ContentsOf(const Opened& opened, const std::string& name) {
    const auto found = opened.files.find(name);
    return found != opened.files.end() ? found->second : "absent";
}

// ---- Kills ----------------------------------------------------------------------------------------

struct Kill {
    int number = 0;
    // Inside this write (from 1), after `part` thousandths of its bytes; 0: at `delay` after the
    // child's "ready".
    std::uint32_t write = 0;
    std::uint32_t part = 0;
    std::chrono::microseconds delay{0};
};

// The kills of an action: its writes and its run cut into as many spans as kills, one drawn in
// each, so that the first writes and the last ones are met too.
std::vector<Kill> DrawKills(const Action& action, std::uint32_t seed, std::uint32_t writes, double seconds) {
    std::mt19937 random(seed);
    std::vector<Kill> kills;
    for (int i = 0; i < action.writeKills; ++i) {
        const auto first = static_cast<std::uint32_t>(1 + std::uint64_t(writes) * i / action.writeKills);
        const auto last = std::max(first, static_cast<std::uint32_t>(std::uint64_t(writes) * (i + 1) / action.writeKills));
        Kill kill;
        kill.number = static_cast<int>(kills.size()) + 1;
        kill.write = std::uniform_int_distribution<std::uint32_t>(first, last)(random);
        kill.part = std::uniform_int_distribution<std::uint32_t>(0, 999)(random);
        kills.push_back(kill);
    }
    const auto span = static_cast<std::int64_t>(seconds * 1e6);
    for (int i = 0; i < action.timedKills; ++i) {
        Kill kill;
        kill.number = static_cast<int>(kills.size()) + 1;
        kill.delay = std::chrono::microseconds(std::uniform_int_distribution<std::int64_t>(
            span * i / action.timedKills, std::max<std::int64_t>(span * (i + 1) / action.timedKills - 1, 0))(random));
        kills.push_back(kill);
    }
    return kills;
}

const char* KindName(WriteKind kind) {
    switch (kind) {
    case WriteKind::kWrite:
        return "write";
    case WriteKind::kTruncate:
        return "truncation";
    case WriteKind::kRename:
        return "rename";
    case WriteKind::kNone:
        break;
    }
    return "nothing";
}

// The kill as the interposer saw it: the action, the seed, the write, how far into it.
std::string Describe(const Action& action, std::uint32_t seed, const Kill& kill, std::size_t kills,
                     std::uint32_t writes, const KillRecord& record, const fs::path& docs) {
    std::ostringstream text;
    text << action.name << " (" << action.what << "), kill " << kill.number << " of " << kills << ", seed " << seed
         << ": ";
    const std::string path = fs::path(record.path).lexically_relative(docs).string();
    if (kill.write != 0) {
        text << "in write " << kill.write << " of " << writes << ", a " << KindName(record.kind);
        if (record.kind == WriteKind::kWrite)
            text << " of " << record.length << " bytes to " << path << ", killed after " << record.written
                 << " of them (" << kill.part / 10.0 << " % asked)";
        else
            text << " of " << path << ", killed " << (kill.part < 500 ? "before" : "after") << " it";
    } else {
        text << "at " << kill.delay.count() / 1000.0 << " ms, after " << record.writes << " of " << writes
             << " writes";
        if (record.inside != 0)
            text << ", inside a " << KindName(record.kind) << " of " << path;
    }
    return text.str();
}

enum class Outcome { kBefore, kAfter, kMixed, kDamaged, kNotKilled };

struct KillResult {
    Outcome outcome = Outcome::kDamaged;
    bool insideWrite = false;
    std::string where;
    std::vector<std::string> problems;
    std::size_t others = 0;
};

// Each file as before the action or as after it, and no question; files of both kinds (an
// account changed, the group not yet) are whole files still.
KillResult Judge(const Opened& before, const Opened& after, const Opened& found) {
    KillResult result;
    std::set<std::string> names;
    for (const Opened* opened : {&before, &after, &found})
        for (const auto& [name, contents] : opened->files)
            names.insert(name);
    bool anyBefore = false;
    bool anyAfter = false;
    for (const std::string& name : names) {
        const std::string was = ContentsOf(before, name);
        const std::string will = ContentsOf(after, name);
        const std::string is = ContentsOf(found, name);
        if (is == was && is == will)
            continue;
        if (is == was)
            anyBefore = true;
        else if (is == will)
            anyAfter = true;
        else
            result.problems.push_back(name + " holds: " + is + "\n      before the action: " + was +
                                      "\n      after it: " + will);
    }
    for (const std::string& question : found.asked)
        result.problems.push_back("asked at the opening: " + question);
    for (const std::string& entry : found.unreadable)
        result.problems.push_back("the group's account " + entry);
    for (const std::string& figures : found.disagreeing)
        result.problems.push_back("the group's entry of " + figures);
    for (const std::string& other : found.others)
        result.problems.push_back("left behind after the opening: " + other);
    result.others = found.others.size();
    if (!result.problems.empty())
        result.outcome = Outcome::kDamaged;
    else if (anyBefore && anyAfter)
        result.outcome = Outcome::kMixed;
    else
        result.outcome = anyAfter ? Outcome::kAfter : Outcome::kBefore;
    return result;
}

// ---- Where the children work ------------------------------------------------------------------

// A memory file system when there is room on one: a kill leaves what the process wrote in the
// system's cache whatever the disk, so the flushes, which a disk makes cost seconds in an action
// of thousands of writes, change nothing in what the test sees.
fs::path WorkBase() {
    struct statvfs room {};
    if (::statvfs("/dev/shm", &room) == 0 && ::access("/dev/shm", W_OK) == 0 &&
        std::uint64_t(room.f_bavail) * room.f_frsize >= (std::uint64_t(512) << 20))
        return "/dev/shm";
    return fs::temp_directory_path();
}

class WorkFolder {
public:
    WorkFolder() {
        std::string pattern = (WorkBase() / "qlr-crash-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            mPath = pattern;
    }
    ~WorkFolder() {
        std::error_code ignored;
        fs::remove_all(mPath, ignored);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const fs::path& Path() const { return mPath; }

private:
    fs::path mPath;
};

std::string SanitizerOptions() {
    const char* options = std::getenv("ASAN_OPTIONS");
    return (options != nullptr && *options != '\0' ? std::string(options) + ":" : std::string()) +
           "verify_asan_link_order=0";
}

// Where children run one after another: the group is made there once and put back before each
// run at the same place, since the group keeps its accounts' paths.
struct Slot {
    fs::path root;

    fs::path Work() const { return root / "work"; }
    fs::path Docs() const { return Work() / "docs"; }
    fs::path Pristine() const { return root / "pristine"; }
    fs::path Record() const { return root / "kill-record"; }
    fs::path Log(const std::string& name) const { return root / (name + ".log"); }

    void Restore() const {
        fs::remove_all(Work());
        fs::copy(Pristine(), Work(), fs::copy_options::recursive);
    }

    // The child's own folders and settings, and those of the tests.
    std::map<std::string, std::string> Variables() const {
        return {{"XDG_DATA_HOME", (Work() / "data").string()},
                {"XDG_CONFIG_HOME", (Work() / "config").string()},
                {"XDG_DATA_DIRS", (Work() / "installed").string()},
                {"XDG_RUNTIME_DIR", (Work() / "runtime").string()},
                {"HOME", (Work() / "home").string()},
                {"QT_QPA_PLATFORM", "offscreen"},
                {"LC_ALL", "C.UTF-8"}};
    }

    ChildRun Run(const std::vector<std::string>& arguments, const std::string& log,
                 std::map<std::string, std::string> variables = {},
                 std::optional<std::chrono::microseconds> killAfterReady = std::nullopt) const {
        fs::remove(Log(log));
        variables.merge(Variables());
        return RunChild(QLR_CRASH_CHILD, arguments, variables, Log(log), killAfterReady);
    }

    // The group opened again by a fresh process.
    Opened Check() const {
        const ChildRun run = Run({"check", Work().string()}, "check");
        Opened opened = Parse(run.output);
        if (!EndedWell(run))
            opened.asked.push_back("the opening ended badly (status " + std::to_string(run.status) + "):\n" +
                                   Tail(Log("check")));
        return opened;
    }

    // The action on a fresh group, with the interposer that kills the child at `kill` (none: it
    // only counts the writes).
    ChildRun Act(const Action& action, const fs::path& statement, const Kill* kill, KillRecord& record) const {
        Restore();
        {
            std::ofstream zeros(Record(), std::ios::binary | std::ios::trunc);
            const KillRecord empty{};
            zeros.write(reinterpret_cast<const char*>(&empty), sizeof empty);
        }
        std::map<std::string, std::string> variables{
            {"LD_PRELOAD", QLR_WRITE_INTERPOSER},
            // A sanitized child keeps its runtime's checks with the interposer loaded first.
            {"ASAN_OPTIONS", SanitizerOptions()},
            {kFolderVariable, fs::canonical(Docs()).string()},
            {kRecordVariable, Record().string()},
            {kWriteVariable, kill != nullptr ? std::to_string(kill->write) : "0"},
            {kPartVariable, kill != nullptr ? std::to_string(kill->part) : "0"},
        };
        std::optional<std::chrono::microseconds> delay;
        if (kill != nullptr && kill->write == 0)
            delay = kill->delay;
        const ChildRun run = Run({"act", action.name, Work().string(), statement.string()}, "act", variables, delay);
        std::ifstream in(Record(), std::ios::binary);
        in.read(reinterpret_cast<char*>(&record), sizeof record);
        return run;
    }
};

class CrashTest : public ::testing::TestWithParam<Action> {
protected:
    // The statement, the group made in each slot, and the group as it opens before any action.
    static void SetUpTestSuite() {
        shared = new WorkFolder;
        ASSERT_FALSE(shared->Path().empty()) << "no work folder";
        for (int i = 0; i < kSlots; ++i) {
            const Slot slot{shared->Path() / ("slot-" + std::to_string(i))};
            for (const char* folder : {"home", "data", "config", "runtime"})
                fs::create_directories(slot.Work() / folder);
            fs::permissions(slot.Work() / "runtime", fs::perms::owner_all);
            const ChildRun made = slot.Run({"make", slot.Work().string(), Statement().string()}, "make");
            ASSERT_TRUE(EndedWell(made)) << "the group was not made:\n" << Tail(slot.Log("make"));
            fs::copy(slot.Work(), slot.Pristine(), fs::copy_options::recursive);
            const Opened opened = slot.Check();
            ASSERT_FALSE(opened.files.empty()) << Tail(slot.Log("check"));
            ASSERT_TRUE(opened.asked.empty()) << opened.asked.front();
            ASSERT_TRUE(opened.disagreeing.empty()) << opened.disagreeing.front();
            if (before == nullptr)
                before = new Opened(opened);
            ASSERT_EQ(opened.files, before->files) << "the slots' groups differ";
            slots.push_back(slot);
        }
    }
    static void TearDownTestSuite() {
        delete before;
        before = nullptr;
        slots.clear();
        delete shared;
        shared = nullptr;
    }

    void SetUp() override { ASSERT_TRUE(before != nullptr && slots.size() == kSlots) << "no group to work on"; }

    static fs::path Statement() { return shared->Path() / "Relevés" / "Banque.qif"; }

    static WorkFolder* shared;
    static std::vector<Slot> slots;
    static Opened* before;
};

WorkFolder* CrashTest::shared = nullptr;
std::vector<Slot> CrashTest::slots;
Opened* CrashTest::before = nullptr;

TEST_P(CrashTest, EveryFileReadsAsBeforeOrAfterTheActionWhereverTheChildIsKilled) {
    const Action& action = GetParam();
    // A seed of its own for each action: more kills of one leave the others' where they were.
    const auto index = std::find_if(std::begin(kActions), std::end(kActions),
                                    [&](const Action& one) { return one.name == action.name; }) -
                       std::begin(kActions);
    const std::uint32_t seed = kSeed + static_cast<std::uint32_t>(index);

    // Once without a kill: the writes to choose from, the length of the run, the state after it.
    const Slot& first = slots.front();
    KillRecord counted{};
    const ChildRun run = first.Act(action, Statement(), nullptr, counted);
    ASSERT_TRUE(run.ready && EndedWell(run)) << action.name << " did not run whole (status " << run.status << "):\n"
                                             << Tail(first.Log("act"));
    ASSERT_GT(counted.writes, 0u) << action.name << " wrote nothing to the group's files";
    const Opened after = first.Check();
    ASSERT_TRUE(after.asked.empty()) << after.asked.front();
    ASSERT_TRUE(after.disagreeing.empty()) << action.name << ", the group's entry of " << after.disagreeing.front();
    ASSERT_NE(after.files, before->files) << action.name << " changed nothing that an opening reads";

    const std::vector<Kill> kills = DrawKills(action, seed, counted.writes, run.actionSeconds);
    std::vector<KillResult> results(kills.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&](const Slot& slot) {
        for (std::size_t i = next++; i < kills.size(); i = next++) {
            const Kill& kill = kills[i];
            KillRecord record{};
            const ChildRun killed = slot.Act(action, Statement(), &kill, record);
            KillResult& result = results[i];
            if (KilledBySigkill(killed) || EndedWell(killed)) {
                result = Judge(*before, after, slot.Check());
                if (!KilledBySigkill(killed) && result.problems.empty())
                    result.outcome = Outcome::kNotKilled;
            } else {
                result.problems.push_back("the child ended with status " + std::to_string(killed.status) + ":\n" +
                                          Tail(slot.Log("act")));
            }
            result.where = Describe(action, seed, kill, kills.size(), counted.writes, record, fs::canonical(slot.Docs()));
            result.insideWrite =
                KilledBySigkill(killed) && (kill.write != 0 ? record.writes == kill.write : record.inside != 0);
        }
    };
    std::vector<std::thread> workers;
    for (const Slot& slot : slots)
        workers.emplace_back(work, std::cref(slot));
    for (std::thread& worker : workers)
        worker.join();

    std::map<Outcome, int> counts;
    int inside = 0;
    std::size_t others = 0;
    for (const KillResult& result : results) {
        ++counts[result.outcome];
        inside += result.insideWrite ? 1 : 0;
        others += result.others;
    }
    std::printf("%s (%s): %zu kills, %d inside a write (of %u writes in %.2f s); as before %d, as after %d, "
                "some files as before and the others as after %d, damaged %d, ended before the kill %d; "
                "temporary files left %zu\n",
                action.name, action.what, kills.size(), inside, counted.writes, run.actionSeconds,
                counts[Outcome::kBefore], counts[Outcome::kAfter], counts[Outcome::kMixed], counts[Outcome::kDamaged],
                counts[Outcome::kNotKilled], others);
    std::fflush(stdout);
    for (const KillResult& result : results) {
        std::string problems;
        for (const std::string& problem : result.problems)
            problems += "\n    " + problem;
        EXPECT_TRUE(result.problems.empty()) << result.where << problems;
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, CrashTest, ::testing::ValuesIn(kActions),
                         [](const ::testing::TestParamInfo<Action>& info) { return std::string(info.param.name); });

}  // namespace
