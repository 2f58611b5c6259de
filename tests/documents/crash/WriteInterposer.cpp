// The library the crash test preloads into its child: it counts the writes, truncations and
// renames of the files under one folder, from the child's arming on, and kills the process with
// SIGKILL in the one it was told, once a part of its bytes is written (as much as a power cut
// could leave: whole sectors). Every other call goes
// straight through, and nothing is counted before the arming (the group's opening).

#include "tests/documents/crash/KillPoint.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using crash_testing::KillRecord;
using crash_testing::WriteKind;

// A null `record` means the interposer is off: it stays so when a variable is missing or the
// record can't be opened or mapped, and `Armed` is then false for good.
struct Settings {
    std::string folder;
    std::uint32_t killAt = 0;
    std::uint32_t part = 0;
    KillRecord* record = nullptr;
};

// Reads the environment once. Each early return leaves `record` null, so a process started without
// the variables runs with its calls passed straight on.
Settings Load() {
    Settings settings;
    const char* folder = std::getenv(crash_testing::kFolderVariable);
    const char* record = std::getenv(crash_testing::kRecordVariable);
    if (folder == nullptr || record == nullptr)
        return settings;
    settings.folder = folder;
    // The closing slash keeps the prefix test to whole folder names: without it "/tmp/a" would
    // also match "/tmp/ab/file".
    if (!settings.folder.empty() && settings.folder.back() != '/')
        settings.folder += '/';
    if (const char* at = std::getenv(crash_testing::kWriteVariable))
        settings.killAt = static_cast<std::uint32_t>(std::strtoul(at, nullptr, 10));
    // Capped at 999, so that `PartOf` stays below the full length of any write that isn't empty.
    if (const char* part = std::getenv(crash_testing::kPartVariable))
        settings.part = std::min<std::uint32_t>(static_cast<std::uint32_t>(std::strtoul(part, nullptr, 10)), 999);
    const int fd = ::open(record, O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return settings;
    // The mapping is shared, so what is stored here reaches the test's process and outlives a
    // SIGKILL. It also stays valid once the descriptor is closed.
    void* mapped = ::mmap(nullptr, sizeof(KillRecord), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (mapped != MAP_FAILED)
        settings.record = static_cast<KillRecord*>(mapped);
    return settings;
}

// The first call loads the settings and later ones reuse them, so changing the environment after
// that has no effect.
const Settings& Get() {
    static const Settings settings = Load();
    return settings;
}

// RTLD_NEXT looks in the libraries after this one, which finds the function being wrapped; a plain
// lookup could return the wrapper itself and recurse without end.
template <typename Function>
Function Real(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// The acquire load pairs with the release store in `qlr_kill_arm`. The null test must come first,
// as `Begin` and `End` use the record with no test of their own.
bool Armed() {
    const Settings& settings = Get();
    return settings.record != nullptr && __atomic_load_n(&settings.record->armed, __ATOMIC_ACQUIRE) != 0;
}

// A bare prefix test that resolves nothing: a relative name doesn't match an absolute folder.
bool InFolder(const char* path) {
    const std::string& folder = Get().folder;
    return path != nullptr && std::strncmp(path, folder.c_str(), folder.size()) == 0;
}

// The file behind a descriptor, when it lies in the folder.
bool CountedFile(int fd, char (&path)[PATH_MAX]) {
    if (!Armed())
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    // The kernel gives the resolved path, so the folder must be named without symbolic links.
    // Pipes and sockets give names such as "pipe:[123]", which don't match, and a bad descriptor
    // fails here and is left to the real call to report. One byte is kept free because readlink
    // adds no terminator.
    const ssize_t size = ::readlink(link, path, sizeof path - 1);
    if (size <= 0)
        return false;
    path[size] = '\0';
    return InFolder(path);
}

// Counts the call; true when it is the one to die in.
bool Begin(WriteKind kind, const char* path, std::uint64_t length) {
    KillRecord& record = *Get().record;
    // Counting happens before the real call, so a call that then fails has its number too. The
    // first gets 1, which is why a `killAt` of 0 picks none.
    const std::uint32_t number = __atomic_add_fetch(&record.writes, 1, __ATOMIC_SEQ_CST);
    record.kind = kind;
    record.length = length;
    record.written = 0;
    std::strncpy(record.path, path, sizeof record.path - 1);
    record.path[sizeof record.path - 1] = '\0';
    // Set last, once the fields above describe this call.
    __atomic_store_n(&record.inside, 1, __ATOMIC_SEQ_CST);
    return number == Get().killAt;
}

// Skipped on the way to `Die`, so a process killed at its chosen call leaves `inside` at 1.
void End() {
    __atomic_store_n(&Get().record->inside, 0, __ATOMIC_SEQ_CST);
}

// The count has to be stored before the signal, since nothing runs after it. SIGKILL can't be
// caught, so no destructor or exit handler runs and no buffer is flushed. The loop keeps the
// promise not to return.
[[noreturn]] void Die(std::uint64_t written) {
    Get().record->written = written;
    ::kill(::getpid(), SIGKILL);
    for (;;)
        ::pause();
}

bool DiesBefore() {
    return Get().part < 500;
}

// Multiplies first, as dividing first would lose the remainder: 1500 bytes at 500 give 750, not
// 500.
std::uint64_t PartOf(std::uint64_t length) {
    return length * Get().part / 1000;
}

std::uint64_t Total(const struct iovec* pieces, int count) {
    std::uint64_t total = 0;
    for (int i = 0; i < count; ++i)
        total += pieces[i].iov_len;
    return total;
}

// The first `keep` bytes of the pieces.
std::vector<struct iovec> Cut(const struct iovec* pieces, int count, std::uint64_t keep) {
    std::vector<struct iovec> cut;
    for (int i = 0; i < count && keep > 0; ++i) {
        const std::uint64_t length = std::min<std::uint64_t>(pieces[i].iov_len, keep);
        cut.push_back(iovec{pieces[i].iov_base, length});
        keep -= length;
    }
    return cut;
}

// The bytes of a write at `start` of `total` bytes that go out before the kill: the part asked
// for, cut back to a sector boundary of the file, since a disk writes a sector whole or not at
// all. A write within one sector goes out whole or not at all.
std::uint64_t KeptBytes(std::uint64_t start, std::uint64_t total) {
    constexpr std::uint64_t kSector = 512;
    const std::uint64_t end = start + total;
    // The boundary is the file's, not the write's: 3000 bytes at 1000 with part 500 aim at 2500,
    // cut back to 2048, so 1048 bytes go out.
    std::uint64_t cut = (start + PartOf(total)) / kSector * kSector;
    // No boundary was passed. For 200 bytes at 100, which end inside the first sector, part 700
    // sends all 200 and part 400 none. A write that runs on into the next sector sends none here,
    // whatever the part.
    if (cut <= start)
        cut = end <= (start / kSector + 1) * kSector && !DiesBefore() ? end : start;
    return cut - start;
}

// Writes the bytes that go out before the kill at `at` (-1: the file's position), then dies.
[[noreturn]] void WritePartAndDie(int fd, const struct iovec* pieces, int count, off_t at) {
    // The real functions are used so that these writes don't come back through the wrappers and
    // get counted.
    static const auto realPwritev = Real<ssize_t (*)(int, const struct iovec*, int, off_t)>("pwritev");
    static const auto realWritev = Real<ssize_t (*)(int, const struct iovec*, int)>("writev");
    const off_t position = at >= 0 ? at : ::lseek(fd, 0, SEEK_CUR);
    const std::uint64_t keep = KeptBytes(static_cast<std::uint64_t>(std::max<off_t>(position, 0)), Total(pieces, count));
    std::vector<struct iovec> left = Cut(pieces, count, keep);
    std::uint64_t done = 0;
    std::size_t first = 0;
    while (first < left.size()) {
        // The system refuses more than IOV_MAX pieces in one call, so a longer list goes out in
        // batches.
        const int n = static_cast<int>(std::min<std::size_t>(left.size() - first, IOV_MAX));
        // `writev` moves the file's position by itself, while `pwritev` doesn't and needs the
        // bytes already done added to its offset.
        const ssize_t wrote = at >= 0 ? realPwritev(fd, left.data() + first, n, at + static_cast<off_t>(done))
                                      : realWritev(fd, left.data() + first, n);
        if (wrote < 0 && errno == EINTR)
            continue;
        // An error or a write of nothing ends the loop, which might otherwise never finish.
        if (wrote <= 0)
            break;
        done += static_cast<std::uint64_t>(wrote);
        // Steps past what a short write took: with pieces of 300 and 212 and 400 written, the
        // first is dropped and the second moves on by 100, leaving 112.
        for (auto rest = static_cast<std::uint64_t>(wrote); rest > 0 && first < left.size();) {
            iovec& piece = left[first];
            if (rest >= piece.iov_len) {
                rest -= piece.iov_len;
                ++first;
            } else {
                piece.iov_base = static_cast<char*>(piece.iov_base) + rest;
                piece.iov_len -= rest;
                rest = 0;
            }
        }
    }
    // Records what really went out, which is less than `keep` if a write failed.
    Die(done);
}

// The common path of all the write wrappers. `call` holds the real function with its own
// arguments, so a call that isn't counted, or isn't the one to die in, goes on unchanged. A
// negative count is left to the real call to refuse.
template <typename Call>
ssize_t Gathered(int fd, const struct iovec* pieces, int count, off_t at, Call call) {
    char path[PATH_MAX];
    if (count < 0 || !CountedFile(fd, path))
        return call();
    if (Begin(WriteKind::kWrite, path, Total(pieces, count)))
        WritePartAndDie(fd, pieces, count, at);
    const ssize_t result = call();
    // Only stores to memory, so the errno of the real call still reaches the caller.
    End();
    return result;
}

// Wraps the buffer as a single piece, so that plain writes share the cutting code. The const is
// cast away only because iovec has no const form; the bytes are just read.
template <typename Call>
ssize_t Plain(int fd, const void* bytes, size_t length, off_t at, Call call) {
    const struct iovec piece{const_cast<void*>(bytes), length};
    return Gathered(fd, &piece, 1, at, call);
}

// `length` in the record is the new size of the file, and `written` stays 0 whether the process
// dies before or after the call.
template <typename Call>
int Truncation(int fd, off_t length, Call call) {
    char path[PATH_MAX];
    if (!CountedFile(fd, path))
        return call();
    const bool dies = Begin(WriteKind::kTruncate, path, static_cast<std::uint64_t>(length));
    if (dies && DiesBefore())
        Die(0);
    const int result = call();
    if (dies)
        Die(0);
    End();
    return result;
}

template <typename Call>
int Renaming(const char* from, const char* to, Call call) {
    // Either name is enough, so moves into and out of the folder both count. The record keeps the
    // new name, even if only the old one lies in the folder.
    if (!Armed() || (!InFolder(from) && !InFolder(to)))
        return call();
    const bool dies = Begin(WriteKind::kRename, to, 0);
    if (dies && DiesBefore())
        Die(0);
    const int result = call();
    if (dies)
        Die(0);
    End();
    return result;
}

}  // namespace

extern "C" {

// Does nothing without a record. It doesn't reset the counter, which `Begin` moves only once
// armed.
__attribute__((visibility("default"))) void qlr_kill_arm() {
    if (Get().record != nullptr)
        __atomic_store_n(&Get().record->armed, 1, __ATOMIC_RELEASE);
}

// The -1 stands for the file's own position, which `WritePartAndDie` then asks for.
__attribute__((visibility("default"))) ssize_t write(int fd, const void* bytes, size_t length) {
    static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    return Plain(fd, bytes, length, -1, [&] { return real(fd, bytes, length); });
}

__attribute__((visibility("default"))) ssize_t pwrite(int fd, const void* bytes, size_t length, off_t at) {
    static const auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return Plain(fd, bytes, length, at, [&] { return real(fd, bytes, length, at); });
}

// The 64-bit names are symbols of their own, so each needs its wrapper and looks up its own real
// function; otherwise a program calling them would go uncounted.
__attribute__((visibility("default"))) ssize_t pwrite64(int fd, const void* bytes, size_t length, off64_t at) {
    static const auto real = Real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return Plain(fd, bytes, length, at, [&] { return real(fd, bytes, length, at); });
}

__attribute__((visibility("default"))) ssize_t writev(int fd, const struct iovec* pieces, int count) {
    static const auto real = Real<ssize_t (*)(int, const struct iovec*, int)>("writev");
    return Gathered(fd, pieces, count, -1, [&] { return real(fd, pieces, count); });
}

__attribute__((visibility("default"))) ssize_t pwritev(int fd, const struct iovec* pieces, int count, off_t at) {
    static const auto real = Real<ssize_t (*)(int, const struct iovec*, int, off_t)>("pwritev");
    return Gathered(fd, pieces, count, at, [&] { return real(fd, pieces, count, at); });
}

__attribute__((visibility("default"))) ssize_t pwritev64(int fd, const struct iovec* pieces, int count,
                                                         off64_t at) {
    static const auto real = Real<ssize_t (*)(int, const struct iovec*, int, off64_t)>("pwritev64");
    return Gathered(fd, pieces, count, at, [&] { return real(fd, pieces, count, at); });
}

// An offset of -1 already means the file's position in this call, which agrees with what
// `Gathered` expects.
__attribute__((visibility("default"))) ssize_t pwritev2(int fd, const struct iovec* pieces, int count, off_t at,
                                                        int flags) {
    static const auto real = Real<ssize_t (*)(int, const struct iovec*, int, off_t, int)>("pwritev2");
    return Gathered(fd, pieces, count, at, [&] { return real(fd, pieces, count, at, flags); });
}

__attribute__((visibility("default"))) ssize_t pwritev64v2(int fd, const struct iovec* pieces, int count,
                                                           off64_t at, int flags) {
    static const auto real = Real<ssize_t (*)(int, const struct iovec*, int, off64_t, int)>("pwritev64v2");
    return Gathered(fd, pieces, count, at, [&] { return real(fd, pieces, count, at, flags); });
}

__attribute__((visibility("default"))) int ftruncate(int fd, off_t length) {
    static const auto real = Real<int (*)(int, off_t)>("ftruncate");
    return Truncation(fd, length, [&] { return real(fd, length); });
}

__attribute__((visibility("default"))) int ftruncate64(int fd, off64_t length) {
    static const auto real = Real<int (*)(int, off64_t)>("ftruncate64");
    return Truncation(fd, length, [&] { return real(fd, length); });
}

__attribute__((visibility("default"))) int rename(const char* from, const char* to) {
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    return Renaming(from, to, [&] { return real(from, to); });
}

// The folder descriptors serve the real call alone; the match looks just at the two names.
__attribute__((visibility("default"))) int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    static const auto real = Real<int (*)(int, const char*, int, const char*)>("renameat");
    return Renaming(from, to, [&] { return real(fromFolder, from, toFolder, to); });
}

__attribute__((visibility("default"))) int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                                                     unsigned int flags) {
    static const auto real = Real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return Renaming(from, to, [&] { return real(fromFolder, from, toFolder, to, flags); });
}

}  // extern "C"
