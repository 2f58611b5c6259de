#include "platform/files/WriteSteps.h"

#include "platform/files/FileSystem.h"
#include "platform/files/StandardFolders.h"
#include "platform/files/StepCommits.h"
#include "platform/system/Trace.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace platform {

const char kJournalPrefix[] = ".qlr-journal-";

struct StepFileAccess {
    static void*& Step(StepFile& file) { return file.mStep; }
    static void* Step(const StepFile& file) { return file.mStep; }
};

// Its helpers, which the file takes whole below (it is compiled alone).
namespace write_steps {
namespace {

std::atomic<std::uint64_t> gOpenings{0};
std::atomic<std::uint64_t> gJournals{0};
std::atomic<std::uint64_t> gCommits{0};
std::atomic<bool> gUnfinished{false};

void TraceFailure(std::int16_t error) {
    WriteTraceFormat("Les modifications n'ont pu être enregistrées (erreur %d)", error);
}

std::atomic<WriteStepFailureReport> gReport{&TraceFailure};

std::int16_t LastError() {
    return FileErrorFromErrno(errno);
}

// ---- The journal's bytes ------------------------------------------------------------------------
//
// "QLRJ" and a version, then records: a kind byte, a 32-bit length, the payload, and a CRC-32 of
// the three. A file (1): its id, its committed size, whether the step made it, its path from the
// journal's folder. A write (2): the file's id, the position, the bytes. A size (3): the file's id,
// its size afterwards. A replacement (4): the file's id, the path of the file renamed over it. A
// renaming (5): a file's path, a zero byte, the path it takes, after the writes. The
// commit (9): the CRC-32 of every byte before it. All numbers big-endian. A journal whose commit
// record is not there whole, with its CRC, is incomplete.

constexpr std::uint8_t kMagic[8] = {'Q', 'L', 'R', 'J', 0, 0, 0, 1};
constexpr std::uint8_t kFileRecord = 1;
constexpr std::uint8_t kWriteRecord = 2;
constexpr std::uint8_t kSizeRecord = 3;
constexpr std::uint8_t kReplaceRecord = 4;
constexpr std::uint8_t kRenameRecord = 5;
constexpr std::uint8_t kCommitRecord = 9;
constexpr std::size_t kRecordHead = 5;
constexpr std::size_t kRecordTail = 4;

const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

std::uint32_t Crc32(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
    const auto& table = CrcTable();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t x) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(x >> shift));
}

void Put64(std::vector<std::uint8_t>& out, std::uint64_t x) {
    for (int shift = 56; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(x >> shift));
}

std::uint32_t Get32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint64_t Get64(const std::uint8_t* p) {
    return (std::uint64_t{Get32(p)} << 32) | Get32(p + 4);
}

// A record's head; EndRecord sets its length and adds its CRC.
std::size_t BeginRecord(std::vector<std::uint8_t>& out, std::uint8_t kind) {
    const std::size_t start = out.size();
    out.push_back(kind);
    Put32(out, 0);
    return start;
}

void EndRecord(std::vector<std::uint8_t>& out, std::size_t start) {
    const auto length = static_cast<std::uint32_t>(out.size() - start - kRecordHead);
    for (int i = 0; i < 4; ++i)
        out[start + 1 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    Put32(out, Crc32(0, out.data() + start, out.size() - start));
}

void AddFileRecord(std::vector<std::uint8_t>& out, std::uint32_t id, std::uint64_t committed, bool created,
                   const std::string& path) {
    const std::size_t start = BeginRecord(out, kFileRecord);
    Put32(out, id);
    Put64(out, committed);
    out.push_back(created ? 1 : 0);
    out.insert(out.end(), path.begin(), path.end());
    EndRecord(out, start);
}

struct ParsedFile {
    std::string path;
    std::uint64_t committed = 0;
    bool created = false;
    bool sized = false;
    std::uint64_t size = 0;
    std::string replacement;
};

struct ParsedWrite {
    std::uint32_t id;
    std::uint64_t at;
    std::size_t from;
    std::size_t length;
};

using Renaming = std::pair<std::string, std::string>;

struct ParsedJournal {
    std::map<std::uint32_t, ParsedFile> files;
    std::vector<ParsedWrite> writes;
    std::vector<Renaming> renames;
    bool complete = false;
};

// The records up to the first that is not whole; a commit record that checks makes it complete.
ParsedJournal ParseJournal(const std::vector<std::uint8_t>& bytes) {
    ParsedJournal parsed;
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return parsed;
    std::size_t at = sizeof kMagic;
    while (bytes.size() - at >= kRecordHead + kRecordTail) {
        const std::uint8_t kind = bytes[at];
        const std::uint32_t length = Get32(&bytes[at + 1]);
        if (length > bytes.size() - at - kRecordHead - kRecordTail)
            break;
        const std::size_t end = at + kRecordHead + length;
        if (Get32(&bytes[end]) != Crc32(0, &bytes[at], kRecordHead + length))
            break;
        const std::uint8_t* payload = &bytes[at + kRecordHead];
        if (kind == kFileRecord && length >= 13) {
            ParsedFile& file = parsed.files[Get32(payload)];
            file.committed = Get64(payload + 4);
            file.created = payload[12] != 0;
            file.path.assign(reinterpret_cast<const char*>(payload + 13), length - 13);
        } else if (kind == kWriteRecord && length >= 12) {
            parsed.writes.push_back(ParsedWrite{Get32(payload), Get64(payload + 4), at + kRecordHead + 12, length - 12});
        } else if (kind == kSizeRecord && length == 12) {
            ParsedFile& file = parsed.files[Get32(payload)];
            file.sized = true;
            file.size = Get64(payload + 4);
        } else if (kind == kReplaceRecord && length >= 4) {
            parsed.files[Get32(payload)].replacement.assign(reinterpret_cast<const char*>(payload + 4), length - 4);
        } else if (kind == kRenameRecord && std::memchr(payload, 0, length) != nullptr) {
            const auto* text = reinterpret_cast<const char*>(payload);
            const std::size_t zero = std::strlen(text);
            parsed.renames.emplace_back(std::string(text, zero), std::string(text + zero + 1, length - zero - 1));
        } else if (kind == kCommitRecord && length == 4) {
            parsed.complete = Get32(payload) == Crc32(0, bytes.data(), at);
            break;
        } else {
            break;
        }
        at = end + kRecordTail;
    }
    return parsed;
}

// ---- Paths ----------------------------------------------------------------------------------------

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool Inside(const std::string& path, const std::string& folder) {
    if (folder == "/")
        return path.size() > 1 && path[0] == '/';
    return path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// The path of a journal's file from its folder: only a path that stays inside the folder (no
// "..", nothing absolute) is taken, so that a journal never reaches a file elsewhere.
bool ResolveInside(const std::string& folder, const std::string& relative, std::string& path) {
    if (relative.empty() || relative[0] == '/')
        return false;
    std::size_t from = 0;
    while (from <= relative.size()) {
        std::size_t slash = relative.find('/', from);
        if (slash == std::string::npos)
            slash = relative.size();
        const std::string part = relative.substr(from, slash - from);
        if (part.empty() || part == "." || part == "..")
            return false;
        from = slash + 1;
    }
    path = (folder == "/" ? std::string() : folder) + "/" + relative;
    return true;
}

// Whether the file found at the path (or that would be made there) lies in the folder itself,
// links resolved.
bool ReallyInside(const std::string& path, const std::string& folder) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr)
        return Inside(resolved, folder);
    const std::string parent = FolderOf(path);
    const std::string name = path.substr(path.find_last_of('/') + 1);
    return errno == ENOENT && ::realpath(parent.c_str(), resolved) != nullptr &&
           (folder == resolved || Inside(resolved, folder)) && name != "." && name != "..";
}

// ---- A step's journals ------------------------------------------------------------------------------

// Folders whose journal's removal the disk may not hold yet: found again after a power cut, a
// journal would be made again over what changed since. A new journal, or a change that no
// journal of its own precedes (a write alone, a file rewritten whole), settles them first.
std::mutex gUnsettledMutex;
std::vector<std::string> gUnsettled;

void Unsettled(const std::string& folder) {
    const std::lock_guard<std::mutex> guard(gUnsettledMutex);
    if (std::find(gUnsettled.begin(), gUnsettled.end(), folder) == gUnsettled.end())
        gUnsettled.push_back(folder);
}

void Settled(const std::string& folder) {
    const std::lock_guard<std::mutex> guard(gUnsettledMutex);
    gUnsettled.erase(std::remove(gUnsettled.begin(), gUnsettled.end(), folder), gUnsettled.end());
}

// ---- The journals of made files ---------------------------------------------------------------------
//
// A step that makes files may make them in a folder that nobody opens afterwards (a copy's): its
// journal is named in the user's own data folder too, each by a file that holds its path, so that
// the next opening of any document finishes or drops it there.

std::string RegistryFolder() {
    const std::string data = StandardFolderPath(StandardFolder::ApplicationData);
    return data.empty() ? data : data + "/journaux";
}

// The entry naming the journal, or empty when the user's data folder takes none.
std::string Register(const std::string& journal) {
    const std::string folder = RegistryFolder();
    if (folder.empty())
        return {};
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string entry = folder + "/" + journal.substr(journal.find_last_of('/') + 1);
    const int descriptor = ::open(entry.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return {};
    // Not a document: none of its writes is a step's.
    const bool written = ::write(descriptor, journal.data(), journal.size()) == static_cast<ssize_t>(journal.size());
    ::close(descriptor);
    if (!written) {
        ::unlink(entry.c_str());
        return {};
    }
    return entry;
}

// A new journal, locked before its name appears in its folder: the lock holds it while its step
// lives, and a recovery in another process (an opening, here or there, of any document, which
// goes through the registered journals) that found it unlocked and still empty would take it for
// one a crash cut short and drop it, and the files the step goes on to make would outlive a crash.
// Made nameless, locked, then linked under its name; where the file system makes no nameless
// file, made under its name and locked at once.
int MakeLocked(const std::string& folder, const std::string& path) {
    int descriptor = ::open(folder.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
        ::flock(descriptor, LOCK_EX | LOCK_NB);
        const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return descriptor;
        const int error = errno;
        ::close(descriptor);
        errno = error;
        // Without /proc the link cannot be made: the named way below.
        if (error != ENOENT)
            return -1;
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return -1;
    }
    descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0)
        ::flock(descriptor, LOCK_EX | LOCK_NB);
    return descriptor;
}

struct Journal {
    std::string home;  // the folder, links resolved
    std::string path;
    int descriptor = -1;
    bool onDisk = false;  // its name is in the folder for good
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    std::map<std::string, std::uint32_t> ids;
    std::vector<std::string> created;
    std::vector<StepFile*> files;
    std::vector<std::uint8_t> noted;
    // Files renamed once the writes are made, in order (absolute paths).
    std::vector<Renaming> renames;
    // Its entry in the user's data folder, while it names made files.
    std::string registered;

    ~Journal() {
        if (descriptor >= 0)
            ::close(descriptor);
    }

    // Named in the user's data folder first when it notes made files: a crash right after its
    // creation finds it there already.
    std::int16_t Open(bool registering = false) {
        if (descriptor >= 0)
            return file_error::kNone;
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        char name[96];
        std::snprintf(name, sizeof name, "%s%016llx-%d-%llu", kJournalPrefix,
                      static_cast<unsigned long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                      static_cast<int>(::getpid()), static_cast<unsigned long long>(++gJournals));
        path = (home == "/" ? std::string() : home) + "/" + name;
        if (registering)
            registered = Register(path);
        descriptor = MakeLocked(home, path);
        return descriptor >= 0 ? file_error::kNone : LastError();
    }

    // The bytes at the journal's end; its first ones come after its name's letters.
    std::int16_t Append(const std::vector<std::uint8_t>& bytes) {
        std::vector<iovec> pieces;
        if (size == 0)
            pieces.push_back(iovec{const_cast<std::uint8_t*>(kMagic), sizeof kMagic});
        pieces.push_back(iovec{const_cast<std::uint8_t*>(bytes.data()), bytes.size()});
        if (const std::int16_t error = WriteGatheredAt(descriptor, pieces, size); error != file_error::kNone)
            return error;
        if (size == 0) {
            crc = Crc32(crc, kMagic, sizeof kMagic);
            size = sizeof kMagic;
        }
        size += bytes.size();
        crc = Crc32(crc, bytes.data(), bytes.size());
        return file_error::kNone;
    }

    // On the disk, its name in its folder too.
    std::int16_t Flush() {
        if (::fdatasync(descriptor) != 0)
            return LastError();
        if (!onDisk) {
            Settled(home);
            if (const std::int16_t error = FlushFolder(home); error != file_error::kNone)
                return error;
            onDisk = true;
            // A journal removed elsewhere, found again, would be made again over this step's
            // writes to a file that both name.
            SettleRemovedJournals();
        }
        return file_error::kNone;
    }

    std::string Relative(const std::string& file) const {
        return file.substr(home == "/" ? 1 : home.size() + 1);
    }

    std::uint32_t IdOf(const std::string& file) {
        const auto found = ids.find(file);
        if (found != ids.end())
            return found->second;
        const auto id = static_cast<std::uint32_t>(ids.size() + 1);
        ids.emplace(file, id);
        return id;
    }

    bool Created(const std::string& file) const {
        return std::find(created.begin(), created.end(), file) != created.end();
    }

    // A file's record, kept for the next Write: what a crash before the commit needs to undo it.
    void Note(const std::string& file, std::uint64_t committed, bool made) {
        if (ids.count(file) != 0)
            return;
        if (made)
            created.push_back(file);
        AddFileRecord(noted, IdOf(file), committed, made, Relative(file));
    }

    // The records noted, in the journal; on the disk too when asked.
    std::int16_t WriteNoted(bool flush) {
        if (noted.empty())
            return file_error::kNone;
        std::int16_t error = Open(!created.empty());
        if (error == file_error::kNone)
            error = Append(noted);
        if (error == file_error::kNone && flush)
            error = Flush();
        noted.clear();
        return error;
    }

    void Remove() {
        if (descriptor < 0)
            return;
        ::unlink(path.c_str());
        if (!registered.empty())
            ::unlink(registered.c_str());
        Unsettled(home);
        ::close(descriptor);
        descriptor = -1;
    }
};

struct StepState {
    int depth = 0;
    // What the owners owe before the commit, in the order they gave it.
    std::vector<std::pair<const void*, std::function<void()>>> works;
    std::vector<StepFile*> files;
    std::vector<std::unique_ptr<StepFile>> kept;
    std::vector<std::unique_ptr<Journal>> journals;
};

thread_local StepState* tStep = nullptr;

StepState* StateOf(const StepFile& file) {
    return static_cast<StepState*>(StepFileAccess::Step(file));
}

void Unjoin(StepFile& file) {
    StepState* state = StateOf(file);
    if (state == nullptr)
        return;
    auto& files = state->files;
    files.erase(std::remove(files.begin(), files.end(), &file), files.end());
    StepFileAccess::Step(file) = nullptr;
}

// The journal that holds the file's changes: one whose folder holds it, else a new one in the
// folder of the step's file opened first among those whose folder holds it (a group's, before
// its accounts').
Journal& JournalFor(StepState& state, const std::string& path) {
    for (const auto& journal : state.journals)
        if (Inside(path, journal->home))
            return *journal;
    auto journal = std::make_unique<Journal>();
    journal->home = FolderOf(path);
    std::uint64_t first = ~std::uint64_t{0};
    for (const StepFile* file : state.files) {
        const std::string folder = FolderOf(file->StepPath());
        if (file->OpeningOrder() < first && (folder == journal->home || Inside(path, folder))) {
            first = file->OpeningOrder();
            journal->home = folder;
        }
    }
    state.journals.push_back(std::move(journal));
    return *state.journals.back();
}

// The writes at their places, the file at its size; `written` says whether anything changed.
std::int16_t WriteChanges(int descriptor, const StepChanges& changes, bool& written) {
    for (const StepWrite& write : changes.writes)
        if (const std::int16_t error = WriteBytesAt(descriptor, write.bytes.data(), write.bytes.size(), write.at);
            error != file_error::kNone)
            return error;
    struct stat info {};
    if (::fstat(descriptor, &info) != 0)
        return LastError();
    const bool resized = static_cast<std::uint64_t>(info.st_size) != changes.size;
    if (resized && ::ftruncate(descriptor, static_cast<off_t>(changes.size)) != 0)
        return LastError();
    written = !changes.writes.empty() || resized;
    return file_error::kNone;
}

// The same, on the disk; what the file was sent before is flushed already.
std::int16_t ApplyChanges(int descriptor, const StepChanges& changes) {
    bool written = false;
    if (const std::int16_t error = WriteChanges(descriptor, changes, written); error != file_error::kNone)
        return error;
    return !written || ::fdatasync(descriptor) == 0 ? file_error::kNone : LastError();
}

std::int16_t ApplyReplacement(const std::string& path, const StepChanges& changes) {
    if (::rename(changes.replacement.c_str(), path.c_str()) != 0)
        return LastError();
    return FlushFolder(FolderOf(path));
}

// The made files under their names, their folders on the disk.
std::int16_t ApplyRenames(const std::vector<Renaming>& renames) {
    std::vector<std::string> folders;
    for (const auto& [from, to] : renames) {
        if (::rename(from.c_str(), to.c_str()) != 0)
            return LastError();
        if (std::find(folders.begin(), folders.end(), FolderOf(to)) == folders.end())
            folders.push_back(FolderOf(to));
    }
    for (const std::string& folder : folders)
        if (const std::int16_t error = FlushFolder(folder); error != file_error::kNone)
            return error;
    return file_error::kNone;
}

bool Changes(const StepFile& file, const StepChanges& changes) {
    return !changes.writes.empty() || changes.size != file.CommittedSize() || !changes.replacement.empty();
}

std::int16_t CommitJournal(Journal& journal) {
    struct Prepared {
        StepFile* file;
        StepChanges changes;
    };
    std::vector<Prepared> prepared;
    const auto abandon = [&](std::int16_t error) {
        for (Prepared& p : prepared)
            p.file->StepAbandoned();
        // What the journal noted is undone already: memory holds the changes for a later step.
        journal.Remove();
        return error;
    };
    for (StepFile* file : journal.files) {
        prepared.push_back(Prepared{file, {}});
        if (const std::int16_t error = file->PrepareStep(prepared.back().changes); error != file_error::kNone)
            return abandon(error);
    }
    std::vector<Prepared*> changed;
    for (Prepared& p : prepared) {
        if (!Changes(*p.file, p.changes))
            continue;
        // A file the step made needs no journal: a crash before the commit removes it whole. Its
        // writes go straight to it, flushed with what its preparation wrote.
        if (!journal.Created(p.file->StepPath())) {
            changed.push_back(&p);
            continue;
        }
        bool written = false;
        const std::int16_t error = p.changes.replacement.empty()
                                       ? WriteChanges(p.file->StepDescriptor(), p.changes, written)
                                       : ApplyReplacement(p.file->StepPath(), p.changes);
        if (error != file_error::kNone)
            return abandon(error);
        p.changes.unflushed = p.changes.unflushed || written;
    }
    // The disk took every file's bytes at once meanwhile: each flush waits for less.
    for (const Prepared& p : prepared)
        if (p.changes.unflushed && ::fdatasync(p.file->StepDescriptor()) != 0)
            return abandon(LastError());
    // The folders of the files the step made hold their names for good before the commit.
    std::vector<std::string> folders;
    for (const std::string& made : journal.created)
        if (std::find(folders.begin(), folders.end(), FolderOf(made)) == folders.end())
            folders.push_back(FolderOf(made));
    for (const std::string& folder : folders)
        if (const std::int16_t error = FlushFolder(folder); error != file_error::kNone)
            return abandon(error);

    if (changed.size() == 1 && changed.front()->changes.safeAlone && journal.descriptor < 0 &&
        journal.renames.empty()) {
        // One file whose writes are safe alone: no journal.
        SettleRemovedJournals();
        Prepared& p = *changed.front();
        if (const std::int16_t error = ApplyChanges(p.file->StepDescriptor(), p.changes); error != file_error::kNone)
            return abandon(error);
        gCommits.fetch_add(1, std::memory_order_relaxed);
    } else if (!changed.empty() || journal.descriptor >= 0 || !journal.renames.empty()) {
        std::vector<std::uint8_t> block;
        for (Prepared* p : changed) {
            const std::string& path = p->file->StepPath();
            const bool known = journal.ids.count(path) != 0;
            const std::uint32_t id = journal.IdOf(path);
            if (!known)
                AddFileRecord(block, id, p->file->CommittedSize(), journal.Created(path), journal.Relative(path));
            if (!p->changes.replacement.empty()) {
                const std::size_t start = BeginRecord(block, kReplaceRecord);
                Put32(block, id);
                const std::string relative = journal.Relative(p->changes.replacement);
                block.insert(block.end(), relative.begin(), relative.end());
                EndRecord(block, start);
                continue;
            }
            for (const StepWrite& write : p->changes.writes) {
                const std::size_t start = BeginRecord(block, kWriteRecord);
                Put32(block, id);
                Put64(block, write.at);
                block.insert(block.end(), write.bytes.begin(), write.bytes.end());
                EndRecord(block, start);
            }
            if (p->changes.size == p->file->CommittedSize())
                continue;
            const std::size_t start = BeginRecord(block, kSizeRecord);
            Put32(block, id);
            Put64(block, p->changes.size);
            EndRecord(block, start);
        }
        for (const auto& [from, to] : journal.renames) {
            const std::size_t start = BeginRecord(block, kRenameRecord);
            const std::string relativeFrom = journal.Relative(from);
            const std::string relativeTo = journal.Relative(to);
            block.insert(block.end(), relativeFrom.begin(), relativeFrom.end());
            block.push_back(0);
            block.insert(block.end(), relativeTo.begin(), relativeTo.end());
            EndRecord(block, start);
        }
        std::int16_t error = journal.Open();
        if (error == file_error::kNone) {
            // Every byte before the commit record: the journal's name letters first, when it starts here.
            std::uint32_t crc = journal.size == 0 ? Crc32(0, kMagic, sizeof kMagic) : journal.crc;
            crc = Crc32(crc, block.data(), block.size());
            const std::size_t start = BeginRecord(block, kCommitRecord);
            Put32(block, crc);
            EndRecord(block, start);
            error = journal.Append(block);
        }
        if (error == file_error::kNone)
            error = journal.Flush();
        if (error != file_error::kNone)
            return abandon(error);
        gCommits.fetch_add(1, std::memory_order_relaxed);
        // Committed: what follows is made again from the journal should it stop.
        for (Prepared* p : changed) {
            error = p->changes.replacement.empty() ? ApplyChanges(p->file->StepDescriptor(), p->changes)
                                                   : ApplyReplacement(p->file->StepPath(), p->changes);
            if (error != file_error::kNone)
                break;
        }
        if (error == file_error::kNone)
            error = ApplyRenames(journal.renames);
        if (error != file_error::kNone) {
            // The journal stays for the next opening, which ends the commit.
            gUnfinished = true;
            ::close(journal.descriptor);
            journal.descriptor = -1;
            for (Prepared& p : prepared)
                p.file->StepCommitted();
            return error;
        }
        journal.Remove();
    }
    for (Prepared& p : prepared)
        p.file->StepCommitted();
    return file_error::kNone;
}

// The owners' works, while the step still lives: what they change joins it, and what they owe in
// turn is done too.
void RunWorks(StepState& state) {
    while (!state.works.empty()) {
        std::vector<std::pair<const void*, std::function<void()>>> works = std::move(state.works);
        state.works.clear();
        for (auto& owed : works) {
            try {
                owed.second();
            } catch (...) {
                // The work is its owner's: the commit goes on without it.
                WriteTrace("Un travail dû avant l'enregistrement a échoué");
            }
        }
    }
}

// Every file of the step committed, journal by journal; the step is left empty.
std::int16_t Commit(StepState& state) {
    RunWorks(state);
    for (StepFile* file : state.files)
        JournalFor(state, file->StepPath()).files.push_back(file);
    std::int16_t first = file_error::kNone;
    for (const auto& journal : state.journals) {
        const std::int16_t error = CommitJournal(*journal);
        if (first == file_error::kNone)
            first = error;
    }
    for (StepFile* file : state.files)
        StepFileAccess::Step(*file) = nullptr;
    state.files.clear();
    state.journals.clear();
    // Kept files go now, their changes on the disk (or lost with a failed commit, the disk as
    // before it).
    std::vector<std::unique_ptr<StepFile>> kept = std::move(state.kept);
    state.kept.clear();
    kept.clear();
    return first;
}

void Report(std::int16_t error) {
    if (error != file_error::kNone)
        gReport.load()(error);
}

// ---- Recovery ---------------------------------------------------------------------------------------

// Whether a writer holds the file open, here or elsewhere: its journal is its own business.
bool HeldOpen(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    bool held = ::fcntl(descriptor, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    if (!held) {
        held = ::flock(descriptor, LOCK_SH | LOCK_NB) != 0;
        if (!held)
            ::flock(descriptor, LOCK_UN);
    }
    ::close(descriptor);
    return held;
}

void ReplayJournal(const std::string& home, const ParsedJournal& journal, const std::vector<std::uint8_t>& bytes) {
    for (const auto& [id, file] : journal.files) {
        std::string path;
        if (!ResolveInside(home, file.path, path))
            continue;
        if (!file.replacement.empty()) {
            std::string replacement;
            if (ResolveInside(home, file.replacement, replacement) && ::access(replacement.c_str(), F_OK) == 0 &&
                ReallyInside(replacement, home))
                ::rename(replacement.c_str(), path.c_str());
            continue;
        }
        const int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (descriptor < 0)
            continue;
        if (ReallyInside(path, home)) {
            for (const ParsedWrite& write : journal.writes)
                if (write.id == id)
                    WriteBytesAt(descriptor, bytes.data() + write.from, write.length, write.at);
            if (file.sized)
                static_cast<void>(::ftruncate(descriptor, static_cast<off_t>(file.size)));
            ::fdatasync(descriptor);
        }
        ::close(descriptor);
    }
    for (const auto& [from, to] : journal.renames) {
        std::string source;
        std::string target;
        struct stat info {};
        if (ResolveInside(home, from, source) && ResolveInside(home, to, target) &&
            ::lstat(source.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ReallyInside(source, home) &&
            ReallyInside(target, home) && ::rename(source.c_str(), target.c_str()) == 0)
            FlushFolder(FolderOf(target));
    }
}

void DropJournal(const std::string& home, const ParsedJournal& journal) {
    for (const auto& [id, file] : journal.files) {
        std::string path;
        if (!ResolveInside(home, file.path, path) || !ReallyInside(path, home))
            continue;
        if (file.created) {
            ::unlink(path.c_str());
            continue;
        }
        const int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (descriptor < 0)
            continue;
        struct stat info {};
        if (::fstat(descriptor, &info) == 0 && static_cast<std::uint64_t>(info.st_size) > file.committed &&
            ::ftruncate(descriptor, static_cast<off_t>(file.committed)) == 0)
            ::fdatasync(descriptor);
        ::close(descriptor);
    }
}

// Recoveries of one journal, here or in other processes (each opening of any document goes
// through the registered journals), take it one after the other: the second waits for the first
// to end rather than pass it by as a living step's, so that no opening goes on while another
// process drops or makes again the files it opens. A lock of their own, apart from the one the
// step holds while it lives; false when another recovery holds it for longer than one lasts.
bool HoldForRecovery(int descriptor) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    constexpr auto kLongest = std::chrono::seconds(5);
    const auto end = std::chrono::steady_clock::now() + kLongest;
    for (;;) {
        if (::fcntl(descriptor, F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno == EINTR)
            continue;
        // A file system without such locks: the step's lock alone tells.
        if (errno != EAGAIN && errno != EACCES)
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void RecoverJournal(const std::string& home, const std::string& name) {
    const std::string path = home + (home == "/" ? "" : "/") + name;
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
        return;
    struct stat info {};
    // Gone meanwhile: the recovery it waited for removed it.
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || !HoldForRecovery(descriptor) ||
        ::fstat(descriptor, &info) != 0 || info.st_nlink == 0 || ::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::pread(descriptor, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    bytes.resize(done);
    const ParsedJournal journal = ParseJournal(bytes);
    // A file that a writer holds open: that writer's step is not over.
    for (const auto& [id, file] : journal.files) {
        std::string target;
        if (ResolveInside(home, file.path, target) && HeldOpen(target)) {
            ::close(descriptor);
            return;
        }
    }
    if (journal.complete)
        ReplayJournal(home, journal, bytes);
    else
        DropJournal(home, journal);
    ::unlink(path.c_str());
    FlushFolder(home);
    ::close(descriptor);
}

}  // namespace
}  // namespace write_steps

using namespace write_steps;

// ---- StepFile ---------------------------------------------------------------------------------------

StepFile::StepFile() : mOpeningOrder(++gOpenings) {}

StepFile::~StepFile() {
    Unjoin(*this);
}

// ---- WriteStep --------------------------------------------------------------------------------------

WriteStep::WriteStep() {
    if (tStep == nullptr)
        tStep = new StepState;
    ++tStep->depth;
}

WriteStep::~WriteStep() {
    Report(End());
}

std::int16_t WriteStep::End() {
    if (std::exchange(mEnded, true))
        return file_error::kNone;
    StepState* state = tStep;
    if (state == nullptr)
        return file_error::kNone;
    // The outermost step's works are done while it still counts as open: a step they make inside
    // theirs is part of it.
    if (state->depth == 1)
        RunWorks(*state);
    if (--state->depth > 0)
        return file_error::kNone;
    const std::int16_t error = Commit(*state);
    tStep = nullptr;
    delete state;
    return error;
}

bool InWriteStep() {
    return tStep != nullptr;
}

std::uint64_t CountOfStepCommits() {
    return gCommits.load(std::memory_order_relaxed);
}

bool JoinWriteStep(StepFile& file) {
    StepState* state = tStep;
    if (state == nullptr)
        return false;
    if (StateOf(file) == state)
        return true;
    Unjoin(file);
    StepFileAccess::Step(file) = state;
    state->files.push_back(&file);
    return true;
}

bool IsInWriteStep(const StepFile& file) {
    return tStep != nullptr && StateOf(file) == tStep;
}

void LeaveWriteStep(StepFile& file) {
    Unjoin(file);
}

std::int16_t CommitAlone(StepFile& file) {
    WriteStep own;
    JoinWriteStep(file);
    return own.End();
}

std::int16_t CommitWriteStepSoFar() {
    return tStep != nullptr ? Commit(*tStep) : file_error::kNone;
}

bool BeforeStepCommits(const void* owner, std::function<void()> work) {
    StepState* state = tStep;
    if (state == nullptr)
        return false;
    const bool given = std::any_of(state->works.begin(), state->works.end(),
                                   [owner](const auto& owed) { return owed.first == owner; });
    if (!given)
        state->works.emplace_back(owner, std::move(work));
    return true;
}

void DropStepWork(const void* owner) {
    if (StepState* state = tStep)
        std::erase_if(state->works, [owner](const auto& owed) { return owed.first == owner; });
}

std::int16_t SettleWriteStepUnder(const std::string& path) {
    StepState* state = tStep;
    if (state == nullptr || path.empty())
        return file_error::kNone;
    char resolved[PATH_MAX];
    const std::string where = ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
    for (const StepFile* file : state->files)
        if (file->StepPath() == where || Inside(file->StepPath(), where))
            return Commit(*state);
    for (const auto& journal : state->journals)
        for (const std::string& made : journal->created)
            if (made == where || Inside(made, where))
                return Commit(*state);
    return file_error::kNone;
}

void KeepUntilStepEnds(std::unique_ptr<StepFile> file) {
    if (tStep != nullptr && file != nullptr)
        tStep->kept.push_back(std::move(file));
}

std::unique_ptr<StepFile> TakeBackFromStep(const std::string& path) {
    StepState* state = tStep;
    if (state == nullptr)
        return nullptr;
    for (auto kept = state->kept.begin(); kept != state->kept.end(); ++kept)
        if ((*kept)->StepPath() == path) {
            std::unique_ptr<StepFile> file = std::move(*kept);
            state->kept.erase(kept);
            return file;
        }
    return nullptr;
}

std::int16_t NoteStepAppends(StepFile& file) {
    StepState* state = tStep;
    if (state == nullptr)
        return file_error::kNone;
    Journal& journal = JournalFor(*state, file.StepPath());
    // A file the step made goes whole with a crash.
    if (journal.Created(file.StepPath()))
        return file_error::kNone;
    journal.Note(file.StepPath(), file.CommittedSize(), false);
    // On the disk before the bytes past the end are: a crash cuts them.
    return journal.WriteNoted(true);
}

std::int16_t NoteStepCreation(const std::vector<std::string>& paths) {
    StepState* state = tStep;
    if (state == nullptr)
        return file_error::kNone;
    std::vector<Journal*> noted;
    for (const std::string& path : paths) {
        const std::string folder = FolderOf(path);
        char resolved[PATH_MAX];
        if (::realpath(folder.c_str(), resolved) == nullptr)
            return LastError();
        const std::string name = path.substr(path.find_last_of('/') + 1);
        const std::string made = std::string(resolved) + (std::strcmp(resolved, "/") == 0 ? "" : "/") + name;
        Journal& journal = JournalFor(*state, made);
        journal.Note(made, 0, true);
        if (std::find(noted.begin(), noted.end(), &journal) == noted.end())
            noted.push_back(&journal);
    }
    // Not flushed: a process that dies leaves them to the system, and a power cut can at worst
    // leave the new files empty beside the documents, named by nothing.
    for (Journal* journal : noted)
        if (const std::int16_t error = journal->WriteNoted(false); error != file_error::kNone)
            return error;
    return file_error::kNone;
}

std::int16_t RenameAtStepCommit(const std::vector<std::pair<std::string, std::string>>& renames) {
    StepState* state = tStep;
    if (state == nullptr)
        return file_error::kBadParameter;
    // Each path with its folder's links resolved; both names in one folder.
    const auto resolve = [](const std::string& path, std::string& resolved) {
        char folder[PATH_MAX];
        if (::realpath(FolderOf(path).c_str(), folder) == nullptr)
            return false;
        resolved = std::string(folder) + (std::strcmp(folder, "/") == 0 ? "" : "/") +
                   path.substr(path.find_last_of('/') + 1);
        return true;
    };
    std::vector<std::pair<Journal*, Renaming>> found;
    for (const auto& [from, to] : renames) {
        Renaming renaming;
        if (!resolve(from, renaming.first) || !resolve(to, renaming.second) ||
            FolderOf(renaming.first) != FolderOf(renaming.second))
            return file_error::kBadParameter;
        Journal& journal = JournalFor(*state, renaming.first);
        if (!journal.Created(renaming.first))
            return file_error::kBadParameter;
        found.emplace_back(&journal, std::move(renaming));
    }
    for (auto& [journal, renaming] : found)
        journal->renames.push_back(std::move(renaming));
    return file_error::kNone;
}

void SettleRemovedJournals() {
    std::vector<std::string> folders;
    {
        const std::lock_guard<std::mutex> guard(gUnsettledMutex);
        folders.swap(gUnsettled);
    }
    for (const std::string& folder : folders)
        FlushFolder(folder);
}

bool UnfinishedStepJournals() {
    return gUnfinished.load();
}

bool MadeInWriteStep(const StepFile& file) {
    StepState* state = tStep;
    if (state == nullptr)
        return false;
    for (const auto& journal : state->journals)
        if (journal->Created(file.StepPath()))
            return true;
    return false;
}

void SetWriteStepFailureReport(WriteStepFailureReport report) {
    gReport.store(report != nullptr ? report : &TraceFailure);
}

// ---- WaitingForThePerson ----------------------------------------------------------------------------

WaitingForThePerson::WaitingForThePerson() : mStep(tStep) {
    if (tStep == nullptr)
        return;
    const std::int16_t error = Commit(*tStep);
    tStep = nullptr;
    Report(error);
}

WaitingForThePerson::~WaitingForThePerson() {
    tStep = static_cast<StepState*>(mStep);
}

// ---- Recovery -----------------------------------------------------------------------------------------

void RecoverRegisteredSteps() {
    const std::string registry = RegistryFolder();
    DIR* dir = registry.empty() ? nullptr : ::opendir(registry.c_str());
    if (dir == nullptr)
        return;
    std::vector<std::string> entries;
    const std::size_t prefix = std::strlen(kJournalPrefix);
    while (const dirent* entry = ::readdir(dir))
        if (std::strncmp(entry->d_name, kJournalPrefix, prefix) == 0)
            entries.push_back(registry + "/" + entry->d_name);
    ::closedir(dir);
    std::sort(entries.begin(), entries.end());
    for (const std::string& entry : entries) {
        std::ifstream in(entry, std::ios::binary);
        std::string journal((std::istreambuf_iterator<char>(in)), {});
        const std::string name = journal.substr(journal.find_last_of('/') + 1);
        // Only a journal's path, named as the entry is.
        if (journal.empty() || journal[0] != '/' || name != entry.substr(entry.find_last_of('/') + 1)) {
            ::unlink(entry.c_str());
            continue;
        }
        if (::access(journal.c_str(), F_OK) == 0)
            RecoverJournal(FolderOf(journal), name);
        // Gone, or left to the living step that holds it.
        if (::access(journal.c_str(), F_OK) != 0)
            ::unlink(entry.c_str());
    }
}

void RecoverInterruptedSteps(const std::string& folder) {
    char resolved[PATH_MAX];
    if (::realpath(folder.c_str(), resolved) == nullptr)
        return;
    const std::string home = resolved;
    DIR* dir = ::opendir(home.c_str());
    if (dir == nullptr)
        return;
    std::vector<std::string> names;
    const std::size_t prefix = std::strlen(kJournalPrefix);
    while (const dirent* entry = ::readdir(dir))
        if (std::strncmp(entry->d_name, kJournalPrefix, prefix) == 0)
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    // In the order they were written: a later step's journal over an earlier one's.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        RecoverJournal(home, name);
}

}  // namespace platform
