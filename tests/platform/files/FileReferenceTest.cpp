/*
 * Checks the byte format of file references and text dictionaries, and how a reference leads back
 * to its file. The format tests build the expected bytes by hand, so a change made to both encoder
 * and decoder still shows. The resolving tests make real files, take a reference, then move, copy
 * or delete things before resolving it. The identity tests instead put a real item's device and
 * inode into a reference whose path is gone, so that only the identity can lead anywhere.
 */
#include "platform/files/FileReference.h"

#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace platform;
using testing_files::TempFolder;
using testing_files::WriteFileText;
namespace fs = std::filesystem;

// Copies by length and not up to a zero, so the zeros inside the format survive.
ReferenceBytes BytesOf(const std::string& text) {
    return ReferenceBytes(text.begin(), text.end());
}

// Writes the lowest size bytes of the value, most significant first. Big(0x1122, 2) shifts by 8
// and then by 0, giving 11 22; the cast keeps just the low byte of each shift.
std::string Big(std::uint64_t value, int size) {
    std::string bytes;
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>(value >> shift));
    return bytes;
}

// The bytes of the first number all differ, so any reordering shows. The birth time of -2 seconds
// tests the sign, and 999999999 is the largest count of nanoseconds below a full second.
const FileReferenceData kSample{"/home/léa/Relevé.pdf", "../léa/Relevé.pdf", 0x0102030405060708u, 0x1122u,
                                -2, 999999999u};

// Each path follows its length in four bytes. The length counts UTF-8 bytes, not letters: the
// absolute path has 20 letters but takes 22 bytes, as each accented letter takes two.
std::string Paths() {
    return Big(kSample.absolutePath.size(), 4) + kSample.absolutePath + Big(kSample.relativePath.size(), 4) +
           kSample.relativePath;
}

// The offsets matter to the damage tests: marker at 0, version at 8, device at 10, inode at 18,
// birth seconds at 26, nanoseconds at 34 and paths from 38. The seconds are -2 in two's
// complement, hence seven FF bytes and an FE.
std::string SampleBytes() {
    return std::string("QLRFREF1") + Big(2, 2) + Big(0x0102030405060708u, 8) + Big(0x1122u, 8) +
           std::string(7, '\xFF') + '\xFE' + Big(999999999u, 4) + Paths();
}

TEST(FileReference, LayoutIsOursByteForByteAndReadsBack) {
    EXPECT_EQ(EncodeFileReference(kSample), BytesOf(SampleBytes()));
    FileReferenceData read;
    ASSERT_TRUE(DecodeFileReference(BytesOf(SampleBytes()), read));
    EXPECT_EQ(read, kSample);

    // References written before birth times were kept still read, with none.
    const std::string older = std::string("QLRFREF1") + Big(1, 2) + Big(0x0102030405060708u, 8) + Big(0x1122u, 8) + Paths();
    // The same object is decoded into again and still holds the earlier birth time, so the zeros
    // expected below show that decoding clears it.
    ASSERT_TRUE(DecodeFileReference(BytesOf(older), read));
    FileReferenceData expected = kSample;
    expected.birthSeconds = 0;
    expected.birthNanoseconds = 0;
    EXPECT_EQ(read, expected);
}

TEST(FileReference, ForeignOrDamagedBytesAreRefusedWithoutReadingPastThem) {
    const std::string good = SampleBytes();
    // The damage is cut in by offset. 10 is just past the version, and 38 to 42 is the length of
    // the absolute path. Version 1 expects that length at 26, where these bytes hold the birth
    // seconds, so it reads FF FF FF FF and finds no such path. The string with zeros needs its
    // explicit length, or it would end at the first one.
    std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"an alias of another system", std::string("\0\0\0\0\x01\x2A\0\x02\0\0", 10) + std::string(60, 'x')},
        {"version 3", std::string("QLRFREF1") + Big(3, 2) + good.substr(10)},
        {"version 1 with a birth time", std::string("QLRFREF1") + Big(1, 2) + good.substr(10)},
        {"path longer than the blob", good.substr(0, 38) + Big(0xFFFFFFFFu, 4) + good.substr(42)},
        {"one byte too many", good + "!"},
    };
    // Adds every shorter prefix of the good bytes, so each field is cut at each of its bytes. The
    // full length is left out, as it decodes.
    for (std::size_t size = 0; size < good.size(); ++size)
        cases.emplace_back("cut at " + std::to_string(size), good.substr(0, size));
    for (const auto& [what, bytes] : cases) {
        FileReferenceData read;
        EXPECT_FALSE(DecodeFileReference(BytesOf(bytes), read)) << what;
        // Resolving refuses the same bytes by giving nothing, so callers need not decode first to
        // check them.
        EXPECT_FALSE(ResolveFileReference(BytesOf(bytes), "/tmp/base.grp")) << what;
    }
}

// A base document and its file side by side, the reference made, then the file's fate.
struct Layout {
    TempFolder temp;
    // Each path is built from the member above it, so the order of these declarations must stay.
    std::string docs = temp / "root/docs";
    std::string base = docs + "/Groupe.grp";
    std::string file = docs + "/Relevé.pdf";

    Layout() {
        fs::create_directories(docs);
        WriteFileText(base, "group");
        WriteFileText(file, "statement");
    }
};

// A reference can lead to its file in three ways: beside the base through the relative path, at
// the stored path, or by a search of nearby folders. The cases show which way answers, and that
// the search covers the file's own folder, the parent and its other folders, but not a folder one
// level deeper.
TEST(FileReference, ResolvingFindsTheFileAfterItWasRenamedOrMoved) {
    struct Case {
        const char* what;
        // Moves things about; returns the base to resolve with.
        std::function<std::string(Layout&)> change;
        // Where the file is expected, relative to the temporary folder; empty: not found.
        std::string expected;
        // The default suits the cases that move the file. It is not looked at when nothing should
        // be found.
        FoundPlace place = FoundPlace::Search;
    };
    const Case cases[] = {
        {"untouched", [](Layout& l) { return l.base; }, "root/docs/Relevé.pdf", FoundPlace::BesideBase},
        {"renamed in its folder",
         [](Layout& l) {
             // A rename keeps the device and inode, which is how the file is known again under a
             // name the reference never held.
             fs::rename(l.file, l.docs + "/Relevé 2023.pdf");
             return l.base;
         },
         "root/docs/Relevé 2023.pdf"},
        {"moved to the parent folder",
         [](Layout& l) {
             fs::rename(l.file, l.temp / "root/Relevé.pdf");
             return l.base;
         },
         "root/Relevé.pdf"},
        {"moved and renamed into a sibling folder",
         [](Layout& l) {
             fs::create_directories(l.temp / "root/archives");
             fs::rename(l.file, l.temp / "root/archives/Ancien.pdf");
             return l.base;
         },
         "root/archives/Ancien.pdf"},
        {"copied away with its document, the original gone",
         [](Layout& l) {
             fs::create_directories(l.temp / "elsewhere/deep");
             // Without options a folder copy takes the files directly inside it, which is enough
             // here; the parent has to exist first. The copies get new inodes, so only the
             // relative path can lead to them.
             fs::copy(l.docs, l.temp / "elsewhere/deep/docs");
             fs::remove_all(l.docs);
             return l.temp / "elsewhere/deep/docs/Groupe.grp";
         },
         "elsewhere/deep/docs/Relevé.pdf", FoundPlace::BesideBase},
        // A backup opened must lead to the backup's files, never to the originals.
        {"copied away with its document, the original still there",
         [](Layout& l) {
             fs::create_directories(l.temp / "backup");
             fs::copy(l.docs, l.temp / "backup/docs");
             return l.temp / "backup/docs/Groupe.grp";
         },
         "backup/docs/Relevé.pdf", FoundPlace::BesideBase},
        {"its document copied away alone",
         [](Layout& l) {
             fs::create_directories(l.temp / "backup");
             // Nothing lies beside the copied document, so the relative path fails and the stored
             // absolute path, still good, answers.
             fs::copy(l.base, l.temp / "backup/Groupe.grp");
             return l.temp / "backup/Groupe.grp";
         },
         "root/docs/Relevé.pdf", FoundPlace::StoredPath},
        {"moved beyond the searched folders",
         [](Layout& l) {
             // Two levels below the parent folder, while the search goes down just one, so the
             // file is not found though it still exists.
             fs::create_directories(l.temp / "root/a/b");
             fs::rename(l.file, l.temp / "root/a/b/Relevé.pdf");
             return l.base;
         },
         ""},
        {"deleted",
         [](Layout& l) {
             fs::remove(l.file);
             return l.base;
         },
         ""},
    };
    for (const Case& c : cases) {
        // Fresh for each case, since the changes move and delete files.
        Layout layout;
        // Taken before the change, so it describes the files as they first stood.
        const std::optional<ReferenceBytes> reference = NewFileReference(layout.file, layout.base);
        ASSERT_TRUE(reference) << c.what;
        const std::string base = c.change(layout);
        FoundPlace place = FoundPlace::BesideBase;
        const std::optional<std::string> found = ResolveFileReference(*reference, base, &place);
        if (c.expected.empty()) {
            EXPECT_FALSE(found) << c.what << ": " << found.value_or("");
            continue;
        }
        EXPECT_EQ(found.value_or("(none)"), layout.temp / c.expected) << c.what;
        EXPECT_EQ(place, c.place) << c.what;
    }
}

TEST(FileReference, AFolderThatTookADeletedFilesIdentityIsNotTheFile) {
    Layout layout;
    const std::string folder = layout.docs + "/Sauvegarde";
    fs::create_directories(folder);
    // The keyword "struct" is needed because a function has the same name.
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // The relative path and birth time are left at their defaults, so neither can help or hinder
    // the match.
    FileReferenceData data;
    data.absolutePath = layout.docs + "/Livret.cpt";  // gone
    data.device = static_cast<std::uint64_t>(info.st_dev);
    data.inode = static_cast<std::uint64_t>(info.st_ino);
    // The identity fits an item in the searched folder, but a folder must never be given as the
    // file.
    EXPECT_FALSE(ResolveFileReference(EncodeFileReference(data), layout.base));
}

// A deleted account's identity taken by a file of another kind: not the account; the same kind
// under another name still is (a rename).
TEST(FileReference, AFileOfAnotherKindThatTookADeletedFilesIdentityIsNotTheFile) {
    Layout layout;
    // The extension tells the kind of file, and its case does not count: ".CPT" passes for ".cpt"
    // while ".txt" does not.
    for (const auto& [name, found] : {std::pair<std::string, bool>{"Analyse.txt", false}, {"Livret 2.CPT", true}}) {
        const std::string path = layout.docs + "/" + name;
        // The temporary stream closes at the end of the statement, so the file is complete when
        // its identity is read.
        std::ofstream(path) << "x";
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        FileReferenceData data;
        data.absolutePath = layout.docs + "/Livret.cpt";  // gone
        data.device = static_cast<std::uint64_t>(info.st_dev);
        data.inode = static_cast<std::uint64_t>(info.st_ino);
        EXPECT_EQ(ResolveFileReference(EncodeFileReference(data), layout.base).has_value(), found) << name;
        // Removed so that the next name is tried with no leftover beside it.
        fs::remove(path);
    }
}

// A deleted account's identity given to a new account file: the birth time tells them apart; a
// reference that knows no birth time (written before) still takes it.
TEST(FileReference, AFileOfTheSameKindBornAfterTheReferenceIsNotTheFile) {
    Layout layout;
    const std::string path = layout.docs + "/Livret neuf.cpt";
    std::ofstream(path) << "x";
    // Made by the real function in order to get the birth time this file system reports, which the
    // test then varies.
    std::optional<ReferenceBytes> made = NewFileReference(path, layout.base);
    ASSERT_TRUE(made);
    FileReferenceData data;
    ASSERT_TRUE(DecodeFileReference(*made, data));
    // Both fields at zero mean that no birth time is known, and then there would be nothing to
    // compare.
    if (data.birthSeconds == 0 && data.birthNanoseconds == 0)
        GTEST_SKIP() << "this file system keeps no birth time";
    // Both paths now lead nowhere, so the file can be found by its identity alone.
    data.absolutePath = layout.docs + "/Livret.cpt";  // gone
    data.relativePath = "Livret.cpt";
    struct Case {
        const char* what;
        std::int64_t seconds;
        bool found;
    };
    const std::int64_t born = data.birthSeconds;
    // Device and inode fit in all three cases and only the birth time varies. An hour's difference
    // rules the file out, while an unknown time rules out nothing.
    for (const Case& c : {Case{"born when referenced", born, true}, Case{"born later", born + 3600, false},
                          Case{"birth unknown", 0, true}}) {
        FileReferenceData reference = data;
        reference.birthSeconds = c.seconds;
        // The nanoseconds are cleared too, since a time counts as unknown only with both fields at
        // zero.
        if (c.seconds == 0)
            reference.birthNanoseconds = 0;
        EXPECT_EQ(ResolveFileReference(EncodeFileReference(reference), layout.base).has_value(), c.found) << c.what;
    }
}

TEST(FileReference, MadeOnlyForExistingItemsAndRemadeWhenTheFileMoved) {
    Layout layout;
    // No reference is made to a missing file, so the result must be checked before it is used.
    EXPECT_FALSE(NewFileReference(layout.docs + "/absent.pdf", layout.base));

    std::optional<ReferenceBytes> reference = NewFileReference(layout.file, layout.base);
    ASSERT_TRUE(reference);
    FileReferenceData data;
    ASSERT_TRUE(DecodeFileReference(*reference, data));
    EXPECT_EQ(data.absolutePath, layout.file);
    EXPECT_EQ(data.relativePath, "Relevé.pdf");
    // Without a base there is nothing to be relative to, and the relative path stays empty.
    ASSERT_TRUE(DecodeFileReference(*NewFileReference(layout.file, ""), data));
    EXPECT_EQ(data.relativePath, "");

    // Starts true, so the update has to write false itself when the file has not moved.
    bool changed = true;
    EXPECT_TRUE(UpdateFileReference(*reference, layout.file, layout.base, changed));
    EXPECT_FALSE(changed);

    const std::string renamed = layout.docs + "/Renommé.pdf";
    fs::rename(layout.file, renamed);
    // Kept for comparison: an update that fails, here because the old path no longer exists, must
    // leave the caller's reference as it was.
    const ReferenceBytes before = *reference;
    EXPECT_FALSE(UpdateFileReference(*reference, layout.file, layout.base, changed));
    EXPECT_EQ(*reference, before);
    // The new path is given by the caller; the update does not search for it. The reference is
    // rewritten in place and the change reported.
    EXPECT_TRUE(UpdateFileReference(*reference, renamed, layout.base, changed));
    EXPECT_TRUE(changed);
    ASSERT_TRUE(DecodeFileReference(*reference, data));
    EXPECT_EQ(data.absolutePath, renamed);
}

TEST(FileReference, DictionaryArchiveKeepsItsTextsAndRefusesDamagedBytes) {
    PlistValue dictionary = PlistValue::MakeDictionary();
    dictionary.Set("relativeTo", PlistValue::Text("baseURL"));
    dictionary.Set("baseURL", PlistValue::Text("/home/léa"));
    // An empty text is an entry like the others, archived with length 0, not left out.
    dictionary.Set("URL", PlistValue::Text(""));
    PlistValue withOthers = dictionary;
    // The archive holds texts only, so this number is dropped without an error.
    withOthers.Set("count", PlistValue::Integer(3));

    const ReferenceBytes archive = ArchiveTextDictionary(withOthers);
    // The entries follow the order in which they were set, and the count is 3, not 4, because the
    // number is gone. Lengths are in bytes, so "/home/léa" counts 10 for its nine letters.
    const std::string expected = std::string("QLRDICT1") + Big(1, 2) + Big(3, 4) + Big(10, 4) + "relativeTo" +
                                 Big(7, 4) + "baseURL" + Big(7, 4) + "baseURL" + Big(10, 4) + "/home/léa" +
                                 Big(3, 4) + "URL" + Big(0, 4);
    EXPECT_EQ(archive, BytesOf(expected));
    // Compared with the dictionary that never had the number, as that one does not come back.
    EXPECT_EQ(UnarchiveTextDictionary(archive), dictionary);

    // Every cut, down to no bytes at all, gives a null value and not a dictionary with fewer
    // entries.
    for (std::size_t size = 0; size < archive.size(); ++size)
        EXPECT_TRUE(UnarchiveTextDictionary(std::span(archive.data(), size)).IsNull()) << size;
    // Keeps the valid marker and version but announces 268435456 entries with none following, so
    // the count cannot be relied on before the entries are read.
    EXPECT_TRUE(UnarchiveTextDictionary(BytesOf(expected.substr(0, 10) + Big(0x10000000u, 4))).IsNull());
    // A file reference is well formed but starts with another marker, so the two formats cannot be
    // mistaken for each other.
    EXPECT_TRUE(UnarchiveTextDictionary(BytesOf(SampleBytes())).IsNull());
}

}  // namespace
