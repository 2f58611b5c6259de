#pragma once
// What the write interposer and the crash test share: the environment that tells the interposer
// where to kill, and the record it keeps, in a small file both processes map, of the writes it
// saw and of the one it was in when the process died.

#include <cstdint>

namespace crash_testing {

// The folder whose files count (every other descriptor is left alone), an absolute path.
constexpr const char* kFolderVariable = "QLR_KILL_FOLDER";
// The write (from 1, counted from the arming on) that kills the process; 0 or none: count only.
constexpr const char* kWriteVariable = "QLR_KILL_WRITE";
// How far into that write, in thousandths of its bytes, cut back to a 512-byte boundary of the
// file (a write within one sector goes whole or not at all). A truncation or a rename has no
// middle: under 500 the process dies before it, from 500 on right after it.
constexpr const char* kPartVariable = "QLR_KILL_PART";
// The record below, a file of exactly its size made by the test.
constexpr const char* kRecordVariable = "QLR_KILL_RECORD";
// The child arms the interposer once its set-up is done, through this symbol when it is there.
constexpr const char* kArmSymbol = "qlr_kill_arm";

enum class WriteKind : std::uint32_t { kNone, kWrite, kTruncate, kRename };

struct KillRecord {
    std::uint32_t armed;
    // Writes seen since the arming; a timed kill reads where they stood.
    std::uint32_t writes;
    // Set around each counted call, so that a kill at a time tells whether it fell inside one.
    std::uint32_t inside;
    // The call of the latest write: its kind, its file, its size and the bytes it wrote when
    // the interposer killed the process in it.
    WriteKind kind;
    std::uint64_t length;
    std::uint64_t written;
    char path[512];
};

}  // namespace crash_testing
