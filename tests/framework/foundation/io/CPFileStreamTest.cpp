#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPFileWriteStream.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "tests/testing/FileHeldElsewhere.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/UnchangeableItem.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using testing_files::ReadFileText;
using testing_files::TempFolder;
using testing_files::WriteFileText;
using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

std::int16_t CodeOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const CPException& e) {
        return e.GetCode();
    }
    ADD_FAILURE() << "no exception";
    return 0;
}

// 0 when the action throws nothing.
std::int16_t CodeOrNone(const std::function<void()>& action) {
    try {
        action();
    } catch (const CPException& e) {
        return e.GetCode();
    }
    return 0;
}

class CPFileStreamTest : public ::testing::Test {
protected:
    CPFileSpec Item(const std::string& name) {
        CPFileSpec spec;
        EXPECT_TRUE(PathToFileSpec(temp / name, spec));
        return spec;
    }
    CPFileStream StreamOn(const std::string& name) { return CPFileStream::FromFileSpec(Item(name)); }

    TempFolder temp;
};

TEST_F(CPFileStreamTest, CreatedFileIsWrittenAndReadBack) {
    CPFileStream stream = StreamOn("data.bin");
    stream.Create(FourCC("ttxt"), FourCC("TEXT"), false, false);
    EXPECT_TRUE(stream.Exists());
    EXPECT_EQ(stream.GetForkRef(), CPFileStream::kClosed);

    const std::int32_t fork = stream.Open(CPFileStream::kReadWrite);
    EXPECT_EQ(stream.GetForkRef(), fork);
    EXPECT_GE(fork, 0);
    stream.WriteLong(0x01020304, CPDataEncoding::BigEndian());
    stream.WritePString(P("abc"));
    EXPECT_EQ(stream.GetSize(), 8u);
    EXPECT_EQ(stream.GetPosition(), 8u);

    stream.SetPosition(0, CPStream::kFromStart);
    EXPECT_EQ(stream.ReadLong(CPDataEncoding::BigEndian()), 0x01020304);
    Str255 text;
    stream.ReadPString(text);
    EXPECT_EQ(Bytes(text), "abc");
    stream.Close();
    EXPECT_EQ(stream.GetForkRef(), CPFileStream::kClosed);
    EXPECT_EQ(ReadFileText(temp / "data.bin"), std::string("\x01\x02\x03\x04\x03" "abc", 8));
}

TEST_F(CPFileStreamTest, FlushingTheDataNeedsAnOpenFork) {
    WriteFileText(temp / "f", "abc");
    CPFileStream stream = StreamOn("f");
    EXPECT_NE(CodeOf([&] { stream.FlushData(); }), 0) << "no fork";
    stream.Open(CPFileStream::kReadWrite);
    stream.SetPosition(0, CPStream::kFromEnd);
    stream.WriteData("d", 1);
    stream.FlushData();
    EXPECT_EQ(ReadFileText(temp / "f"), "abcd");
}

// A stream asks the system for a flush, on FlushData or at its close, only when something may have
// changed the file since its last flush: a pipe, which the system cannot flush, shows each one
// asked for. A flush that failed is still owed.
TEST_F(CPFileStreamTest, OnlyAFileChangedSinceItsLastFlushIsFlushed) {
    ASSERT_EQ(::mkfifo((temp / "pipe").c_str(), 0600), 0);
    const auto opened = [this] {
        CPFileStream stream = StreamOn("pipe");
        stream.Open(CPFileStream::kReadWrite);
        return stream;
    };
    struct Case {
        const char* what;
        std::function<CPFileStream()> make;
        bool flushed;
    };
    const std::vector<Case> cases = {
        {"opened, nothing written", opened, false},
        {"a byte written",
         [&] {
             CPFileStream stream = opened();
             stream.WriteData("a", 1);
             return stream;
         },
         true},
        {"a fork opened elsewhere",
         [this] { return CPFileStream::FromFork(::open((temp / "pipe").c_str(), O_RDWR | O_CLOEXEC)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPFileStream stream = c.make();
        for (const char* step : {"flush", "flush again"}) {
            SCOPED_TRACE(step);
            EXPECT_EQ(CodeOrNone([&] { stream.FlushData(); }) != 0, c.flushed);
        }
        EXPECT_EQ(CodeOrNone([&] { stream.Close(); }) != 0, c.flushed) << "the close";
    }
}

// A copy's closing step defers inside the copy's own deferral: the flush waits for the outer end.
TEST_F(CPFileStreamTest, NestedDeferralsFlushOnceAtTheOuterEnd) {
    WriteFileText(temp / "f", "abc");
    CPFileStream stream = StreamOn("f");
    // Without a fork a flush throws: whether one happens shows.
    stream.DeferFlushes(true);
    stream.DeferFlushes(true);
    EXPECT_NO_THROW(stream.FlushData()) << "deferred, the flush is only owed";
    EXPECT_NO_THROW(stream.DeferFlushes(false)) << "the inner end passes the flush on";
    EXPECT_NE(CodeOf([&] { stream.DeferFlushes(false); }), 0) << "the outer end flushes";
    EXPECT_NO_THROW(stream.DeferFlushes(false)) << "nothing owed any more";
    stream.DeferFlushes(true);
    EXPECT_NO_THROW(stream.FlushData()) << "an end without its start leaves the next deferral whole";
}

// A document going away closes its file behind: the next writer of the file waits for that
// closing's flush and release instead of finding the file still locked.
TEST_F(CPFileStreamTest, AStreamClosedBehindIsLetGoBeforeTheFilesNextOpening) {
    WriteFileText(temp / "f", "");
    const std::vector<char> bytes(std::size_t{8} << 20, 'x');
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        CPFileStream stream = StreamOn("f");
        stream.Open(CPFileStream::kReadWrite);
        stream.SetPosition(0, CPStream::kFromEnd);
        stream.DeferFlushes(true);
        std::uint32_t length = static_cast<std::uint32_t>(bytes.size());
        stream.Write(bytes.data(), length);
        stream.FlushData();
        stream.LeaveOwedFlushToClosing();
        stream.CloseBehind();
        EXPECT_EQ(stream.GetForkRef(), CPFileStream::kClosed);
        CPFileStream next = StreamOn("f");
        EXPECT_NO_THROW(next.Open(CPFileStream::kReadWrite));
        EXPECT_EQ(next.GetSize(), bytes.size() * static_cast<std::size_t>(round + 1));
    }
}

TEST_F(CPFileStreamTest, PositionsStayWithinTheFile) {
    WriteFileText(temp / "f", "abcdef");
    CPFileStream stream = StreamOn("f");
    stream.Open(CPFileStream::kRead);

    stream.SetPosition(-2, CPStream::kFromEnd);  // the offset is added to the end
    EXPECT_EQ(stream.GetPosition(), 4u);
    stream.SetPosition(0, CPStream::kFromEnd);
    EXPECT_EQ(stream.GetPosition(), 6u);
    stream.SetPosition(-3, CPStream::kFromMark);
    EXPECT_EQ(stream.GetPosition(), 3u);
    EXPECT_EQ(CodeOf([&] { stream.SetPosition(7, CPStream::kFromStart); }), -39);
    EXPECT_EQ(CodeOf([&] { stream.SetPosition(-4, CPStream::kFromMark); }), -40);
    EXPECT_EQ(stream.GetPosition(), 3u);

    // A read that meets the end reports what it got.
    char buffer[8] = {};
    std::uint32_t length = 8;
    stream.Read(buffer, length);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(std::string(buffer, 3), "def");
    length = 8;
    stream.Read(buffer, length);
    EXPECT_EQ(length, 0u);

    // Writing a file open for reading is the platform's refusal.
    length = 1;
    EXPECT_EQ(CodeOf([&] { stream.Write("x", length); }), -51);
}

TEST_F(CPFileStreamTest, SettingTheSizeCutsAndBringsThePositionBack) {
    WriteFileText(temp / "f", "abcdef");
    CPFileStream stream = StreamOn("f");
    stream.Open(CPFileStream::kReadWrite);
    stream.SetPosition(0, CPStream::kFromEnd);
    stream.SetSize(2);
    EXPECT_EQ(stream.GetPosition(), 2u);
    stream.SetSize(4);
    EXPECT_EQ(stream.GetPosition(), 2u);
    stream.Close();
    EXPECT_EQ(ReadFileText(temp / "f"), std::string("ab\0\0", 4));
}

TEST_F(CPFileStreamTest, CreateTellsAMissingFolderATakenNameAndReplaces) {
    EXPECT_EQ(CodeOf([&] { StreamOn("none/f.txt").Create(0, 0, false, false); }), cp_error::kNoParentFolder);
    EXPECT_EQ(CodeOf([&] { CPFileStream().Create(0, 0, false, false); }), cp_error::kNoParentFolder);

    WriteFileText(temp / "f.txt", "old");
    CPFileStream stream = StreamOn("f.txt");
    EXPECT_EQ(CodeOf([&] { stream.Create(0, 0, false, false); }), -48);
    EXPECT_EQ(ReadFileText(temp / "f.txt"), "old");

    stream.Create(FourCC("ttxt"), FourCC("TEXT"), true, true);
    EXPECT_TRUE(stream.Exists());
    EXPECT_EQ(ReadFileText(temp / "f.txt"), "");
    EXPECT_EQ(stream.GetFileType(), FourCC("TEXT"));
    EXPECT_EQ(stream.GetFileCreator(), 0u);
}

TEST_F(CPFileStreamTest, OpeningNeedsAnExistingFile) {
    std::filesystem::create_directory(temp.Path() / "sub");
    EXPECT_EQ(CodeOf([&] { StreamOn("missing").Open(CPFileStream::kRead); }), cp_error::kUnresolvedFile);
    EXPECT_EQ(CodeOf([] { CPFileStream().Open(CPFileStream::kRead); }), cp_error::kUnresolvedFile);
    EXPECT_EQ(CodeOf([&] { StreamOn("sub").Open(CPFileStream::kRead); }), -43);
    EXPECT_FALSE(StreamOn("sub").Exists());

    // Operations on a closed stream are refused, not crashed on.
    CPFileStream closed = StreamOn("missing");
    EXPECT_EQ(CodeOf([&] { closed.GetSize(); }), -51);
}

TEST_F(CPFileStreamTest, BusyOnlyWhileAnotherApplicationWritesIt) {
    WriteFileText(temp / "f", "x");
    CPFileStream reader = StreamOn("f");
    CPFileStream writer = StreamOn("f");
    EXPECT_FALSE(reader.IsBusy());

    reader.Open(CPFileStream::kRead);
    EXPECT_FALSE(writer.IsBusy());
    // Our own writer is not another application, though it still keeps a second writer out.
    writer.Open(CPFileStream::kReadWrite);
    EXPECT_FALSE(reader.IsBusy());
    EXPECT_EQ(CodeOf([&] { StreamOn("f").Open(CPFileStream::kWrite); }), -54);
    writer.Close();

    testing_files::FileHeldElsewhere other(temp / "f");
    ASSERT_TRUE(other.Held());
    EXPECT_TRUE(reader.IsBusy());
    EXPECT_EQ(CodeOf([&] { StreamOn("f").Open(CPFileStream::kWrite); }), -54);
    other.Release();
    EXPECT_FALSE(reader.IsBusy());
    EXPECT_FALSE(StreamOn("missing").IsBusy());
}

TEST_F(CPFileStreamTest, AFileThatCannotBeWrittenIsNotBusy) {
    WriteFileText(temp / "locked", "x");
    std::filesystem::permissions(temp / "locked", std::filesystem::perms::owner_read);
    EXPECT_FALSE(StreamOn("locked").IsBusy());

    // Even root cannot open this one for writing.
    WriteFileText(temp / "frozen", "x");
    const testing_files::ScopedUnchangeable frozen(temp / "frozen");
    if (!frozen.Held())
        GTEST_SKIP() << "the immutable attribute cannot be set here";
    EXPECT_FALSE(StreamOn("frozen").IsBusy());
}

TEST_F(CPFileStreamTest, RenameLeavesTheFileSpecMoveFollowsTheFile) {
    WriteFileText(temp / "a.txt", "A");
    WriteFileText(temp / "taken.txt", "T");
    std::filesystem::create_directory(temp.Path() / "dest");
    WriteFileText(temp / "dest/taken.txt", "D");

    CPFileStream a = StreamOn("a.txt");
    EXPECT_EQ(CodeOf([&] { a.Rename(P("taken.txt")); }), -48);
    EXPECT_EQ(CodeOf([&] { a.Rename(P("dest/b.txt")); }), -37);
    a.Rename(P("b.txt"));
    EXPECT_EQ(ReadFileText(temp / "b.txt"), "A");
    EXPECT_FALSE(a.Exists());  // still names a.txt

    CPFileStream b = StreamOn("b.txt");
    b.Move(Item("dest"));
    EXPECT_EQ(ReadFileText(temp / "dest/b.txt"), "A");
    CPFileSpec spec;
    b.GetFileSpec(spec);
    EXPECT_TRUE(EqualFileSpecs(spec, Item("dest/b.txt")));
    EXPECT_TRUE(b.Exists());

    CPFileStream taken = StreamOn("taken.txt");
    EXPECT_EQ(CodeOf([&] { taken.Move(Item("dest")); }), -48);
    EXPECT_EQ(ReadFileText(temp / "dest/taken.txt"), "D");
    EXPECT_EQ(CodeOf([&] { taken.Move(Item("none")); }), cp_error::kUnresolvedFile);
    EXPECT_EQ(CodeOf([&] { StreamOn("none").Move(Item("dest")); }), cp_error::kUnresolvedFile);
    taken.GetFileSpec(spec);
    EXPECT_TRUE(EqualFileSpecs(spec, Item("taken.txt")));

    EXPECT_TRUE(taken.Delete());
    EXPECT_FALSE(taken.Exists());
    EXPECT_FALSE(taken.Delete());
}

TEST_F(CPFileStreamTest, AFileThatCannotBeNamedWholeIsRefused) {
    CPFileSpec folder;
    const std::string deep = temp / std::string(254 - (temp.Path().string().size() + 1), 'x');
    ASSERT_TRUE(PathToFileSpec(deep, folder));
    EXPECT_EQ(CodeOf([&] { CPFileStream::FromFolderAndName(folder, P("a")); }), cp_error::kUnresolvedFile);

    std::filesystem::create_directory(temp.Path() / "d");
    WriteFileText(temp / "d/ff", "x");
    std::filesystem::create_directory(deep.substr(0, deep.size() - 2));
    CPFileSpec nearlyFull;
    ASSERT_TRUE(PathToFileSpec(deep.substr(0, deep.size() - 2), nearlyFull));
    // Moving there would need a longer path than a file location holds: code 1, and nothing moves.
    CPFileStream stream = StreamOn("d/ff");
    EXPECT_EQ(CodeOf([&] { stream.Move(nearlyFull); }), cp_error::kMessageSaysAll);
    EXPECT_TRUE(stream.Exists());
    EXPECT_TRUE(std::filesystem::is_empty(deep.substr(0, deep.size() - 2)));
}

TEST_F(CPFileStreamTest, NamesTellTheKindOfFile) {
    const struct {
        const char* name;
        const char* withoutExtension;
        bool text, xml;
    } cases[] = {
        {"a.b.txt", "a.b", true, false}, {".profile", ".profile", false, false},
        {"archive", "archive", false, false}, {"NOTES.TXT", "NOTES", true, false},
        {"data.xml", "data", false, true},  {"a.csv", "a", true, false},
    };
    for (const auto& c : cases) {
        CPFileStream stream = StreamOn(c.name);
        EXPECT_EQ(Bytes(stream.GetNameWithoutExtension()), c.withoutExtension) << c.name;
        EXPECT_EQ(stream.IsTextFile(), c.text) << c.name;
        EXPECT_EQ(stream.IsXMLFile(), c.xml) << c.name;
    }
}

TEST_F(CPFileStreamTest, FolderAndNameMakeTheFileSpecAndDatesFollowTheFile) {
    CPFileStream stream = CPFileStream::FromFolderAndName(Item(""), P("Caf\x8E.txt"));
    stream.Create(FourCC("ttxt"), FourCC("TEXT"), false, false);
    EXPECT_TRUE(std::filesystem::exists(temp / "Caf\xC3\xA9.txt"));
    CPFileSpec spec;
    stream.GetFileSpec(spec);
    EXPECT_EQ(stream.GetModificationDate(), GetFileSpecModificationDate(spec));
    EXPECT_NE(stream.GetModificationDate(), 0u);
    EXPECT_EQ(stream.GetCreationDate(), GetFileSpecCreationDate(spec));

    stream.SetFileSpec(Item("other"));
    EXPECT_FALSE(stream.Exists());
}

TEST_F(CPFileStreamTest, TextRecordsOverAFile) {
    WriteFileText(temp / "list.txt", "a\tb\rc\rd\r");
    CPFileStream file = StreamOn("list.txt");
    file.Open(CPFileStream::kRead);
    CPTabCrStream records(file, true);
    EXPECT_EQ(records.CountRecords(true), 3);
    EXPECT_EQ(file.GetPosition(), 0u);
    ASSERT_TRUE(records.GoToRecord(3));
    Str255 field;
    bool endOfRecord = false;
    EXPECT_TRUE(records.ReadField(field, endOfRecord));
    EXPECT_EQ(Bytes(field), "d");
    EXPECT_TRUE(endOfRecord);
}

}  // namespace

// A file read whole, or a window of a few bytes at a time, answers every read, position and field
// as the file itself does, and keeps the file's limits; it takes no write.
class CPFileReadStreamTest : public CPFileStreamTest, public testing::WithParamInterface<std::uint32_t> {};

TEST_P(CPFileReadStreamTest, ReadsAsTheFileDoes) {
    WriteFileText(temp / "f.txt", "a\tbc\r\nd");
    CPFileStream plain = StreamOn("f.txt");
    CPFileReadStream whole =
        GetParam() == 0 ? CPFileReadStream(Item("f.txt")) : CPFileReadStream(Item("f.txt"), GetParam());
    plain.Open(CPFileStream::kRead);
    whole.Open(CPFileStream::kRead);
    EXPECT_EQ(whole.GetSize(), 7u);

    CPTabCrStream fields(whole, false);
    const std::vector<std::string> expected = {"a", "bc", "d"};
    for (const std::string& text : expected) {
        Str255 field;
        bool endOfRecord = false;
        fields.ReadField(field, endOfRecord);
        EXPECT_EQ(Bytes(field), text);
    }
    struct Move {
        std::int32_t offset;
        std::int16_t mode;
    };
    for (const Move move : {Move{2, CPStream::kFromStart}, Move{-1, CPStream::kFromEnd}, Move{-3, CPStream::kFromMark},
                            Move{-1, CPStream::kFromStart}, Move{8, CPStream::kFromStart}, Move{1, 9}}) {
        const std::int16_t plainCode = CodeOrNone([&] { plain.SetPosition(move.offset, move.mode); });
        EXPECT_EQ(CodeOrNone([&] { whole.SetPosition(move.offset, move.mode); }), plainCode)
            << move.offset << " from " << move.mode;
        EXPECT_EQ(whole.GetPosition(), plain.GetPosition()) << move.offset << " from " << move.mode;
    }
    // What it holds from the position: the rest of a file read whole; within a window, its bytes
    // up to the window's end (none when the position is out of it).
    whole.SetPosition(3, CPStream::kFromStart);
    const std::string_view ahead = whole.HeldAhead();
    if (GetParam() == 0)
        EXPECT_EQ(ahead, "c\r\nd");
    else
        EXPECT_TRUE(ahead.size() <= GetParam() && std::string_view("c\r\nd").starts_with(ahead)) << ahead;
    EXPECT_EQ(whole.GetPosition(), 3u) << "looking moves nothing";
    char bytes[8] = {};
    EXPECT_EQ(whole.ReadData(bytes, 8), 4u) << "short at the end, as the file";
    EXPECT_EQ(whole.HeldAhead(), "") << "nothing past the end";
    EXPECT_EQ(std::string(bytes, 4), "c\r\nd");
    EXPECT_NE(CodeOf([&] { whole.WriteData("x", 1); }), 0);
    EXPECT_NE(CodeOf([&] { whole.SetSize(1); }), 0);
    whole.Close();
    EXPECT_EQ(whole.GetForkRef(), CPFileStream::kClosed);
}

// 0: the whole file; 3 and 2: windows that the fields and the last read cross.
INSTANTIATE_TEST_SUITE_P(WholeOrWindows, CPFileReadStreamTest, testing::Values(0u, 3u, 2u));

// Writes gathered in memory reach the file when the stream is asked anything else, or closed:
// the file never shows a state the writes did not make, and a writer of many small pieces
// costs no system write per piece.
TEST_F(CPFileStreamTest, GatheredWritesReadAsTheFileAndReachItOnAFlushOrTheClose) {
    CPFileWriteStream stream(Item("out.txt"));
    stream.Create(FourCC("ttxt"), FourCC("TEXT"), true, false);
    stream.Open(CPFileStream::kReadWrite);
    stream.WriteData("abc", 3);
    stream.WriteData("def", 3);
    EXPECT_EQ(std::filesystem::file_size(temp / "out.txt"), 0u) << "still gathered";
    EXPECT_EQ(stream.GetPosition(), 6u);
    EXPECT_EQ(stream.GetSize(), 6u);
    stream.SetPosition(1, CPStream::kFromStart);
    stream.WriteData("X", 1);
    stream.SetPosition(0, CPStream::kFromStart);
    char bytes[6] = {};
    EXPECT_EQ(stream.ReadData(bytes, 6), 6u);
    EXPECT_EQ(std::string(bytes, 6), "aXcdef");

    // Pieces of every size, the last larger than what is gathered at once.
    std::string expected = "aXcdef";
    for (std::size_t length : {1u, 7u, 4000u, 300000u, 2000000u}) {
        const std::string piece(length, static_cast<char>('a' + length % 26));
        stream.WriteData(piece.data(), static_cast<std::uint32_t>(piece.size()));
        expected += piece;
    }
    stream.WriteData("end", 3);
    expected += "end";
    stream.FlushData();
    EXPECT_EQ(ReadFileText(temp / "out.txt"), expected);
    stream.WriteData("!", 1);
    stream.Close();
    EXPECT_EQ(ReadFileText(temp / "out.txt"), expected + "!");
}

// A write the system refuses is reported when it is sent, and closing still lets the file go.
TEST_F(CPFileStreamTest, AGatheredWriteTheSystemRefusesIsReportedByTheClose) {
    WriteFileText(temp / "held.txt", "kept");
    CPFileWriteStream stream(Item("held.txt"));
    stream.Open(CPFileStream::kRead);
    stream.WriteData("lost", 4);
    EXPECT_NE(CodeOf([&] { stream.Close(); }), 0);
    EXPECT_EQ(stream.GetForkRef(), CPFileStream::kClosed);
    EXPECT_EQ(ReadFileText(temp / "held.txt"), "kept");
}

// Full pieces go to the file on a thread of their own while the next gathers: whatever the writes
// look like, the file holds the bytes in the order written, and a position, the size or a read
// in the middle sees all that came before it.
TEST_F(CPFileStreamTest, PiecesWrittenAheadKeepTheBytesAndTheirOrder) {
    constexpr std::size_t kMB = 1u << 20;
    struct Step {
        enum Kind { kWrite, kSeek, kReadBack } kind;
        std::size_t count;  // pieces written, or bytes read back
        std::size_t size;   // each piece's length, or where to seek (kEnd: the end) or read from
    };
    constexpr std::size_t kEnd = SIZE_MAX;
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"small pieces across the gathered one's end", {{Step::kWrite, 5000, 700}}},
        {"pieces larger than the gathered one among small ones",
         {{Step::kWrite, 100, 900}, {Step::kWrite, 1, 5 * kMB / 2}, {Step::kWrite, 1300, 900}, {Step::kWrite, 1, kMB},
          {Step::kWrite, 10, 3}}},
        {"a seek back and an overwrite across a piece's end",
         {{Step::kWrite, 3000, 1000}, {Step::kSeek, 0, kMB - 10}, {Step::kWrite, 2000, 999},
          {Step::kSeek, 0, kEnd}, {Step::kWrite, 50, 7}}},
        {"reads back in the middle",
         {{Step::kWrite, 1500, 1000}, {Step::kReadBack, 300, kMB - 100}, {Step::kWrite, 2000, 600},
          {Step::kReadBack, 50, 0}, {Step::kSeek, 0, kEnd}, {Step::kWrite, 1200, 1000}}},
    };
    unsigned seed = 0;
    // Each piece's bytes of their own, so that a piece out of place shows.
    const auto piece = [&seed](std::size_t size) {
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(seed++ % 251);
        return bytes;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPFileWriteStream stream(Item("ahead.bin"));
        stream.Create(FourCC("ttxt"), FourCC("TEXT"), true, false);
        stream.Open(CPFileStream::kReadWrite);
        std::string expected;
        std::size_t position = 0;
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case Step::kWrite:
                for (std::size_t n = 0; n < step.count; ++n) {
                    const std::string bytes = piece(step.size);
                    stream.WriteData(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
                    expected.resize(std::max(expected.size(), position + bytes.size()));
                    expected.replace(position, bytes.size(), bytes);
                    position += bytes.size();
                }
                break;
            case Step::kSeek:
                if (step.size == kEnd)
                    stream.SetPosition(0, CPStream::kFromEnd);
                else
                    stream.SetPosition(static_cast<std::int32_t>(step.size), CPStream::kFromStart);
                position = std::min(step.size, expected.size());
                break;
            case Step::kReadBack: {
                stream.SetPosition(static_cast<std::int32_t>(step.size), CPStream::kFromStart);
                std::string read(step.count, '\0');
                EXPECT_EQ(stream.ReadData(read.data(), static_cast<std::uint32_t>(read.size())), step.count);
                EXPECT_EQ(read, expected.substr(step.size, step.count));
                position = step.size + step.count;
                break;
            }
            }
            EXPECT_EQ(stream.GetPosition(), position);
            EXPECT_EQ(stream.GetSize(), expected.size());
        }
        stream.Close();
        EXPECT_TRUE(ReadFileText(temp / "ahead.bin") == expected) << "the file's bytes differ";

        // Opened again and let go without a close: what was in flight still reaches the file.
        {
            CPFileWriteStream again(Item("ahead.bin"));
            again.Open(CPFileStream::kReadWrite);
            again.SetPosition(0, CPStream::kFromEnd);
            for (int n = 0; n < 3000; ++n) {
                const std::string bytes = piece(500);
                again.WriteData(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
                expected += bytes;
            }
        }
        EXPECT_TRUE(ReadFileText(temp / "ahead.bin") == expected) << "the file's bytes differ after the second opening";
    }
}

// A write the system refuses part way (here the process's file size limit) is reported by the
// stream's next call that would have met it, a write, a flush or the close, never taken for
// success; the file is closed all the same.
TEST_F(CPFileStreamTest, AWriteRefusedAheadIsReportedByTheNextCallThatMeetsIt) {
    constexpr std::size_t kMB = 1u << 20;
    enum Reporter { kNobody, kWrite, kFlush, kClose };
    struct Case {
        const char* what;
        rlim_t limit;
        std::size_t bytes;
        bool flush;
        Reporter reporter;
    };
    const Case cases[] = {
        {"the first piece refused, then a close", kMB / 2, kMB + kMB / 4, false, kClose},
        {"the first piece refused, then a flush", kMB / 2, kMB + kMB / 4, true, kFlush},
        // Enough pieces after the refused one that a write must hear of it.
        {"a later piece refused among many writes", 3 * kMB / 2, 8 * kMB, false, kWrite},
        {"only the last bytes refused", 3 * kMB / 2, 7 * kMB / 4, false, kClose},
        {"nothing refused", 8 * kMB, 4 * kMB, true, kNobody},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CPFileSpec limited = Item("limited.bin");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Ended by the alarm should a wait for the writing thread never end.
            ::alarm(20);
            ::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limit {c.limit, c.limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            Reporter reporter = kNobody;
            CPFileWriteStream stream(limited);
            try {
                stream.Create(FourCC("ttxt"), FourCC("TEXT"), true, false);
                stream.Open(CPFileStream::kReadWrite);
                const std::string line(1000, 'x');
                reporter = kWrite;
                for (std::size_t written = 0; written < c.bytes; written += line.size())
                    stream.WriteData(line.data(), static_cast<std::uint32_t>(line.size()));
                reporter = kFlush;
                if (c.flush)
                    stream.FlushData();
                reporter = kClose;
                stream.Close();
                reporter = kNobody;
            } catch (const CPException&) {
                try {
                    stream.Close();
                } catch (const CPException&) {
                }
            }
            ::_exit(stream.GetForkRef() != CPFileStream::kClosed ? 100 : static_cast<int>(reporter));
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(c.reporter)) << "100: the file stayed open";
        const std::size_t lines = (c.bytes + 999) / 1000;
        EXPECT_EQ(std::filesystem::file_size(temp / "limited.bin"), std::min<std::size_t>(c.limit, lines * 1000));
    }
}
