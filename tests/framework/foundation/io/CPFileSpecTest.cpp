/*
 * Checks how a file location, a leading word plus a Pascal string path in Mac Roman, is built,
 * taken apart, compared and used on disk. The naming tests mostly put raw bytes straight into the
 * path with Spec, while the disk tests go from UTF-8 through PathToFileSpec into the fixture's
 * temporary folder. Failures are expected as a false result, not an exception, so the tests also
 * look at what was left behind. An output preset to "/kept" shows whether a refused call wrote to
 * it.
 */
#include "framework/foundation/io/CPFileSpec.h"

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using testing_files::ReadFileText;
using testing_files::TempFolder;
using testing_files::WriteFileText;
using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

// A file location holding these Mac Roman bytes as its path.
CPFileSpec Spec(const std::string& path) {
    // The bytes go in without conversion or checks, so a test can hold a path that PathToFileSpec
    // would refuse, such as one of 255 characters. leadingWord keeps its default, which the
    // equality test relies on.
    CPFileSpec spec;
    P(path).CopyTo(spec.path);
    return spec;
}

// Goes through the real conversion from UTF-8. A refusal is recorded as a test failure but does
// not stop the test, which then carries on with a default location.
CPFileSpec Utf8SpecOf(const std::string& utf8) {
    CPFileSpec spec;
    EXPECT_TRUE(PathToFileSpec(utf8, spec)) << utf8;
    return spec;
}

// A component of n characters.
std::string Long(std::size_t n) {
    // The letter is ASCII, one byte in both UTF-8 and Mac Roman, so n counts the same on either
    // side of the conversion.
    return std::string(n, 'x');
}

// The folder "d.x" has a dot of its own, to show that the search for the extension stays within
// the last component. The last dot splits the name: "report.2024.txt" gives "report.2024" and
// "txt". With no dot, both the bare name and the extension are the whole name, and ".profile" has
// an empty bare name.
TEST(CPFileSpecNaming, NameAndExtensionComeFromTheLastComponent) {
    const struct {
        std::string path, withExtension, withoutExtension, extension;
    } cases[] = {
        {"/d.x/report.2024.txt", "report.2024.txt", "report.2024", "txt"},
        {"/d.x/archive", "archive", "archive", "archive"},
        {"/home/.profile", ".profile", "", "profile"},
        {"/d/a.", "a.", "a", ""},
    };
    for (const auto& c : cases) {
        const CPFileSpec spec = Spec(c.path);
        const CPPString name = GetFileSpecName(spec, true);
        EXPECT_EQ(Bytes(name), c.withExtension) << c.path;
        EXPECT_EQ(name.GetCapacity(), 255);
        EXPECT_EQ(Bytes(GetFileSpecName(spec, false)), c.withoutExtension) << c.path;
        EXPECT_EQ(Bytes(GetFileSpecExtension(spec)), c.extension) << c.path;
    }
}

TEST(CPFileSpecNaming, PathsAreAbsoluteMacRomanWithoutTrailingSlash) {
    CPFileSpec spec;
    // A value other than zero, so that the check below proves the conversion resets the word as
    // well as the path.
    spec.leadingWord = 7;
    ASSERT_TRUE(PathToFileSpec("/tmp//d\xC3\xA9j\xC3\xA0/", spec));  // UTF-8 "déjà"
    EXPECT_EQ(spec.leadingWord, 0u);
    // Each accented letter shrinks from two bytes to one (C3 A9 to 8E, C3 A0 to 88), the doubled
    // slash becomes one and the last slash goes.
    EXPECT_EQ(Bytes(spec.path), "/tmp/d\x8Ej\x88");
    EXPECT_EQ(FileSpecToPath(spec), "/tmp/d\xC3\xA9j\xC3\xA0");
    std::string path;
    EXPECT_TRUE(GetFileSpecPath(spec, path));
    EXPECT_EQ(path, "/tmp/d\xC3\xA9j\xC3\xA0");

    // A relative path is completed with the process's current folder, so the result depends on
    // where the tests run.
    ASSERT_TRUE(PathToFileSpec("relative/file", spec));
    EXPECT_EQ(FileSpecToPath(spec), (std::filesystem::current_path() / "relative/file").string());

    // An empty path is refused and the earlier location stays as it was.
    CPFileSpec untouched = Spec("/kept");
    EXPECT_FALSE(PathToFileSpec("", untouched));
    EXPECT_EQ(Bytes(untouched.path), "/kept");
}

TEST(CPFileSpecNaming, APathTheFileSpecCannotHoldWholeFails) {
    CPFileSpec spec = Spec("/kept");
    EXPECT_FALSE(PathToFileSpec("/tmp/\xE6\x97\xA5", spec));  // a character outside Mac Roman
    EXPECT_FALSE(PathToFileSpec("/" + Long(254), spec));      // 255 characters would be cut
    EXPECT_EQ(Bytes(spec.path), "/kept");
    // The slash and 253 letters make 254, the longest path accepted; one letter more was refused
    // above.
    EXPECT_TRUE(PathToFileSpec("/" + Long(253), spec));
    // The first element of a Pascal string is its length, so this reads the path's length.
    EXPECT_EQ(spec.path[0], 254);

    // Built from a folder: the same limit, nothing set on failure.
    const CPFileSpec folder = Spec("/" + Long(249));
    // The folder's path has 250 characters. A slash and "abcd" would make 255, which is refused,
    // while a slash and "abc" make exactly 254.
    CPFileSpec child = Spec("/kept");
    EXPECT_FALSE(MakeFileSpecInFolder(folder, P("abcd"), child));
    EXPECT_FALSE(MakeFolderSpecInFolder(folder, P("abcd"), child));
    EXPECT_EQ(Bytes(child.path), "/kept");
    // False has two meanings here: the path did not fit, or nothing is there. The output tells
    // them apart, since it is filled in the second case.
    EXPECT_FALSE(MakeFileSpecInFolder(folder, P("abc"), child));  // 254: built, but no such file
    EXPECT_EQ(child.path[0], 254);

    // Changing the name replaces the last component, so the limit applies to the new total: 250 +
    // 1 + 4 is refused and 250 + 1 + 3 is accepted. The path need not exist on disk for this.
    CPFileSpec renamed = Spec("/" + Long(249) + "/a");
    EXPECT_FALSE(SetFileSpecName(renamed, P("abcd")));
    EXPECT_EQ(Bytes(renamed.path), "/" + Long(249) + "/a");
    EXPECT_TRUE(SetFileSpecName(renamed, P("abc")));
    EXPECT_EQ(Bytes(renamed.path), "/" + Long(249) + "/abc");

    // A folder with no path has no children.
    EXPECT_FALSE(MakeFileSpecInFolder(CPFileSpec(), P("a"), child));
    // Still the length left by the "abc" call above, so the refused call wrote nothing.
    EXPECT_EQ(child.path[0], 254);
}

TEST(CPFileSpecNaming, EqualityIsExact) {
    EXPECT_TRUE(EqualFileSpecs(Spec("/a/Report"), Spec("/a/Report")));
    EXPECT_FALSE(EqualFileSpecs(Spec("/a/Report"), Spec("/a/report")));
    // The leading word takes part in the comparison: the same path with another word is another
    // location.
    CPFileSpec marked = Spec("/a/Report");
    marked.leadingWord = 1;
    EXPECT_FALSE(EqualFileSpecs(Spec("/a/Report"), marked));
}

// Unlike the building calls, appending cuts instead of refusing. The 251 characters plus the 5 of
// ".rsrc" would make 256, so the final "c" is lost.
TEST(CPFileSpecNaming, AppendingKeepsAtMost255Characters) {
    CPFileSpec spec = Spec("/" + Long(250));
    AppendToFileSpecPath(spec, P(".rsrc"));
    EXPECT_EQ(Bytes(spec.path), "/" + Long(250) + ".rsr");
}

TEST(CPFileSpecNaming, EndsWithIsExactOrInsensitive) {
    const CPFileSpec spec = Spec("/a/Caf\x8E.TXT");  // "Café.TXT"
    EXPECT_TRUE(FileSpecNameEndsWith(spec, P("\x8E.TXT"), true));
    EXPECT_FALSE(FileSpecNameEndsWith(spec, P("e.txt"), true));
    // The insensitive comparison ignores accents as well as case: the byte 8E, "é", matches a
    // plain "e".
    EXPECT_TRUE(FileSpecNameEndsWith(spec, P("e.txt"), false));
}

TEST(CPFileSpecNaming, PathAsPascalStringIsCutAt254) {
    EXPECT_EQ(Bytes(CPPString::FromFileSpecPath(Spec("/d/Caf\x8E"))), "/d/Caf\x8E");
    // This path has 255 characters, one more than the result keeps, though the string's capacity
    // is 255.
    const CPPString cut = CPPString::FromFileSpecPath(Spec("/" + Long(254)));
    EXPECT_EQ(cut.Length(), 254);
    EXPECT_EQ(cut.GetCapacity(), 255);
}

// The extension must match as a whole: "TXTX" and "txté" have no type even though they begin with
// "txt". A name without a dot is its own extension, so "archive" is looked up as such and finds
// nothing.
TEST(CPFileSpecAttributes, TypeComesFromTheExtensionWhateverItsCase) {
    const struct {
        const char* name;
        OSType type;
    } cases[] = {
        {"notes.txt", FourCC("TEXT")},     {"Notes.TXT", FourCC("TEXT")},
        {"Courant.CPT", FourCC("CPT3")},   {"Pro.Soc", FourCC("SOC3")},
        {"Famille.GRP", FourCC("USR3")},   {"Export.XmD", FourCC("XMDF")},
        {"a.txté", 0},                     {"a.TXTX", 0},
        {"a.text", FourCC("TEXT")},        {"a.csv", FourCC("TEXT")},
        {"a.tab", FourCC("TEXT")},         {"a.qif", 0},
        {"a.pdf", FourCC("PDF ")},         {"Famille.qlrgroupe", FourCC("USR3")},
        {"a.grp", FourCC("USR3")},         {"Courant.qlrcompte", FourCC("CPT3")},
        {"a.cpt", FourCC("CPT3")},         {"a.soc", FourCC("SOC3")},
        {"a.xmd", FourCC("XMDF")},         {"archive", 0},
    };
    for (const auto& c : cases) {
        // The type is expected from the name alone, so the path does not have to lead to a file.
        const CPFileSpec spec = Spec(std::string("/nowhere/") + c.name);
        EXPECT_EQ(GetFileSpecType(spec), c.type) << c.name;
        EXPECT_EQ(GetFileSpecCreator(spec), 0u) << c.name;
    }
    // The setters answer true for these paths too; nothing here reads a stored value back.
    EXPECT_TRUE(SetFileSpecType(Spec("/nowhere/a"), FourCC("TEXT")));
    EXPECT_TRUE(SetFileSpecCreator(Spec("/nowhere/a"), FourCC("ttxt")));
}

// GoogleTest builds a new fixture object for each test, so no test sees the temp member of
// another.
class CPFileSpecOnDisk : public ::testing::Test {
protected:
    // The named item need not exist; several tests use this to point at something missing.
    CPFileSpec Item(const std::string& name) { return Utf8SpecOf(temp / name); }

    TempFolder temp;
};

TEST_F(CPFileSpecOnDisk, ExistenceTellsFilesFromFolders) {
    std::filesystem::create_directory(temp.Path() / "sub");
    WriteFileText(temp / "sub/f.txt", "x");
    const CPFileSpec root = Utf8SpecOf(temp.Path().string());

    CPFileSpec spec;
    EXPECT_TRUE(MakeFolderSpecInFolder(root, P("sub"), spec));
    EXPECT_TRUE(FolderSpecExists(spec));
    EXPECT_FALSE(FileSpecIsFile(spec));
    // The item exists but is of the wrong kind, which counts as a failure. The location is still
    // filled in, and the copy taken next depends on that.
    EXPECT_FALSE(MakeFileSpecInFolder(root, P("sub"), spec));

    // A copy is needed because spec serves as the output of the calls that follow, while the
    // folder is still their input.
    const CPFileSpec folder = spec;
    EXPECT_TRUE(MakeFileSpecInFolder(folder, P("f.txt"), spec));
    EXPECT_TRUE(FileSpecIsFile(spec));
    EXPECT_FALSE(MakeFolderSpecInFolder(folder, P("f.txt"), spec));

    // A missing item still gets its file location.
    EXPECT_FALSE(MakeFileSpecInFolder(folder, P("new.txt"), spec));
    EXPECT_EQ(FileSpecToPath(spec), temp / "sub/new.txt");

    CPFileSpec parent;
    EXPECT_TRUE(GetParentFolderSpec(spec, parent));
    EXPECT_TRUE(EqualFileSpecs(parent, folder));
    // A missing parent gives false but is still written to the output. The root, further down, has
    // no parent at all, and there the output is left alone.
    EXPECT_FALSE(GetParentFolderSpec(Item("none/x"), parent));
    EXPECT_EQ(FileSpecToPath(parent), temp / "none");
    CPFileSpec untouched = Spec("/kept");
    EXPECT_FALSE(GetParentFolderSpec(Spec("/"), untouched));
    EXPECT_EQ(Bytes(untouched.path), "/kept");
}

TEST_F(CPFileSpecOnDisk, DeletingRemovesTheItemWithItsContents) {
    WriteFileText(temp / "f", "x");
    std::filesystem::create_directories(temp.Path() / "d/e");
    WriteFileText(temp / "d/e/g", "y");

    EXPECT_TRUE(DeleteFileSpec(Item("f")));
    EXPECT_FALSE(std::filesystem::exists(temp / "f"));
    // A second deletion finds nothing and says so, rather than counting an absent file as success.
    EXPECT_FALSE(DeleteFileSpec(Item("f")));
    EXPECT_TRUE(DeleteFolderSpec(Item("d")));
    EXPECT_FALSE(std::filesystem::exists(temp / "d"));
    EXPECT_FALSE(DeleteFolderSpec(Item("d")));
    // An empty path names no item, so the deletion is refused.
    EXPECT_FALSE(DeleteFileSpec(CPFileSpec()));
}

TEST_F(CPFileSpecOnDisk, RenamingStaysInTheFolderAndNeverReplaces) {
    WriteFileText(temp / "a.txt", "first");
    WriteFileText(temp / "b.txt", "second");
    std::filesystem::create_directory(temp.Path() / "sub");
    const CPFileSpec a = Item("a.txt");

    // Three refusals: a name already taken, a name with a slash, which would leave the folder, and
    // an empty name. Both files must then still hold their own text, which shows that nothing was
    // replaced.
    EXPECT_FALSE(RenameFileSpec(a, P("b.txt")));
    EXPECT_FALSE(RenameFileSpec(a, P("sub/a.txt")));
    EXPECT_FALSE(RenameFileSpec(a, P("")));
    EXPECT_EQ(ReadFileText(temp / "a.txt"), "first");
    EXPECT_EQ(ReadFileText(temp / "b.txt"), "second");

    // The new name is given in Mac Roman and reaches the disk in UTF-8, so the byte 8E is found
    // there as C3 A9.
    EXPECT_TRUE(RenameFileSpec(a, P("Caf\x8E.txt")));
    EXPECT_EQ(ReadFileText(temp / "Caf\xC3\xA9.txt"), "first");
    EXPECT_EQ(Bytes(GetFileSpecName(a, true)), "a.txt");  // the caller's location stays

    EXPECT_TRUE(RenameFolderSpec(Item("sub"), P("other")));
    EXPECT_TRUE(std::filesystem::is_directory(temp / "other"));
    EXPECT_FALSE(RenameFolderSpec(Item("missing"), P("x")));
}

TEST_F(CPFileSpecOnDisk, MovingIntoAFolderNeverReplaces) {
    std::filesystem::create_directory(temp.Path() / "dest");
    WriteFileText(temp / "a", "moved");
    WriteFileText(temp / "b", "stays");
    WriteFileText(temp / "dest/b", "there");

    EXPECT_TRUE(MoveFileSpecToFolder(Item("a"), Item("dest")));
    EXPECT_EQ(ReadFileText(temp / "dest/a"), "moved");
    EXPECT_FALSE(std::filesystem::exists(temp / "a"));

    // The name is taken in the destination, so source and destination both keep their text. The
    // next check moves "b" again and needs it still in place.
    EXPECT_FALSE(MoveFileSpecToFolder(Item("b"), Item("dest")));
    EXPECT_EQ(ReadFileText(temp / "b"), "stays");
    EXPECT_EQ(ReadFileText(temp / "dest/b"), "there");

    EXPECT_FALSE(MoveFileSpecToFolder(Item("b"), Item("none")));
    EXPECT_FALSE(MoveFileSpecToFolder(Item("none"), Item("dest")));
}

TEST_F(CPFileSpecOnDisk, DatesCountSecondsFrom1904) {
    WriteFileText(temp / "f", "x");
    // The system's time counts from 1970, so the difference between the two epochs is added before
    // comparing. The wide signed type leaves room for the sum.
    const auto now = static_cast<std::int64_t>(std::time(nullptr)) + CPDataEncoding::kSeconds1904To1970;

    const CPDate created = GetFileSpecCreationDate(Item("f"));
    if (created != 0) {  // the file system may not record it
        EXPECT_NEAR(static_cast<double>(created), static_cast<double>(now), 5.0);
    }

    // 2001-09-09 01:46:40 UTC.
    std::filesystem::last_write_time(temp / "f", std::filesystem::file_time_type::clock::from_sys(
                                                     std::chrono::system_clock::from_time_t(1000000000)));
    // The time was set explicitly, so the result must be exact, unlike the creation date with its
    // tolerance of five seconds.
    EXPECT_EQ(GetFileSpecModificationDate(Item("f")), 1000000000u + CPDataEncoding::kSeconds1904To1970);

    // Zero stands for a date that cannot be had, here because the file is missing.
    EXPECT_EQ(GetFileSpecCreationDate(Item("none")), 0u);
    EXPECT_EQ(GetFileSpecModificationDate(Item("none")), 0u);
}

// The file clock may have another epoch than the system clock, so the time is converted instead of
// copied as a number. A failure throws, since no error code is taken.
void SetModificationTime(const std::string& path, std::time_t time) {
    std::filesystem::last_write_time(
        path, std::filesystem::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(time)));
}

TEST_F(CPFileSpecOnDisk, CopyingNeverReplacesAndCopiesFoldersWhole) {
    std::filesystem::create_directories(temp.Path() / "dest");
    std::filesystem::create_directories(temp.Path() / "tree/sub");
    WriteFileText(temp / "tree/sub/f", "deep");
    WriteFileText(temp / "a", "copied");
    WriteFileText(temp / "dest/taken", "there");

    // The third argument is the name the copy receives, so a copy can be renamed on the way. The
    // source stays.
    EXPECT_TRUE(CopyFileSpecToFolder(Item("a"), Item("dest"), P("b")));
    EXPECT_EQ(ReadFileText(temp / "dest/b"), "copied");
    EXPECT_EQ(ReadFileText(temp / "a"), "copied");
    EXPECT_TRUE(CopyFileSpecToFolder(Item("tree"), Item("dest"), P("tree")));
    EXPECT_EQ(ReadFileText(temp / "dest/tree/sub/f"), "deep");

    // The refusals are, in order, a taken name, a name with a slash, a missing source, a missing
    // destination, and a name of 255 characters, which alone is over the path limit.
    EXPECT_FALSE(CopyFileSpecToFolder(Item("a"), Item("dest"), P("taken")));
    EXPECT_EQ(ReadFileText(temp / "dest/taken"), "there");
    EXPECT_FALSE(CopyFileSpecToFolder(Item("a"), Item("dest"), P("sub/b")));
    EXPECT_FALSE(CopyFileSpecToFolder(Item("none"), Item("dest"), P("c")));
    EXPECT_FALSE(CopyFileSpecToFolder(Item("a"), Item("none"), P("c")));
    EXPECT_FALSE(CopyFileSpecToFolder(Item("a"), Item("dest"), P(Long(255))));
}

TEST_F(CPFileSpecOnDisk, VisibilityIsTheNameAndPackagesDoNotExist) {
    WriteFileText(temp / ".hidden", "");
    WriteFileText(temp / "shown", "");
    EXPECT_FALSE(IsVisibleFileSpec(Item(".hidden")));
    EXPECT_TRUE(IsVisibleFileSpec(Item("shown")));
    // The leading dot hides an item only when the item exists.
    EXPECT_TRUE(IsVisibleFileSpec(Item(".missing")));  // an unreadable attribute counts as visible

    const CPFileSpec folder = Utf8SpecOf(temp.Path().string());
    EXPECT_FALSE(IsPackageFolder(folder));
    // Even an existing folder cannot be made a package, so the call reports failure instead of
    // ignoring the request.
    EXPECT_FALSE(SetPackageFolder(folder, true));
    EXPECT_FALSE(SetPackageFolder(Item("missing"), true));
}

TEST_F(CPFileSpecOnDisk, DatesCompareByDayOnly) {
    WriteFileText(temp / "morning", "");
    WriteFileText(temp / "evening", "");
    WriteFileText(temp / "next", "");
    // 2001-09-09 at 08:00, 20:00 and the next day at 08:00, in the local zone.
    std::tm day{};
    // The year counts from 1900 and the month from zero, so 101 and 8 mean September 2001.
    day.tm_year = 101;
    day.tm_mon = 8;
    day.tm_mday = 9;
    day.tm_hour = 8;
    // A negative value lets mktime work out whether summer time applies; a fixed choice could
    // shift the hour in some zones.
    day.tm_isdst = -1;
    const std::time_t morning = std::mktime(&day);
    SetModificationTime(temp / "morning", morning);
    // Twelve hours after 08:00 is 20:00 on the same local day, so the comparison must give 0
    // despite the gap. "next" is also twelve hours after "evening", but on another day, so there
    // it must not.
    SetModificationTime(temp / "evening", morning + 12 * 3600);
    SetModificationTime(temp / "next", morning + 24 * 3600);

    EXPECT_EQ(CompareFileModificationDates(Item("morning"), Item("evening")), 0);
    EXPECT_LT(CompareFileModificationDates(Item("evening"), Item("next")), 0);
    EXPECT_GT(CompareFileModificationDates(Item("next"), Item("morning")), 0);
    // Only the modification dates were moved apart; the creation dates are those of the files just
    // written.
    EXPECT_EQ(CompareFileCreationDates(Item("morning"), Item("evening")), 0);
}

TEST_F(CPFileSpecOnDisk, FolderEntriesComeInListingOrder) {
    std::filesystem::create_directory(temp.Path() / "d1");
    std::filesystem::create_directory(temp.Path() / "d2");
    WriteFileText(temp / "b.txt", "");
    WriteFileText(temp / "A.txt", "");
    WriteFileText(temp / ".hidden", "");
    const CPFileSpec folder = Utf8SpecOf(temp.Path().string());

    // Every entry once, at positions 1 to 5.
    std::set<std::string> seen;
    std::set<std::string> folders;
    // Five successful calls that leave five different names in the set show that no entry came
    // twice, since a repeated one would leave the set short. The order itself is not checked.
    for (std::int32_t n = 1; n <= 5; ++n) {
        CPFileSpec spec;
        bool isFolder = false;
        ASSERT_TRUE(GetFolderItemSpec(folder, n, spec, isFolder)) << n;
        const std::string name = Bytes(GetFileSpecName(spec, true));
        seen.insert(name);
        if (isFolder)
            folders.insert(name);
    }
    EXPECT_EQ(seen, (std::set<std::string>{".hidden", "A.txt", "b.txt", "d1", "d2"}));
    EXPECT_EQ(folders, (std::set<std::string>{"d1", "d2"}));

    CPFileSpec untouched = Spec("/kept");
    bool isFolder = false;
    // Positions start at 1, so 0 and 6 lie just outside the five entries. Neither they nor a
    // missing folder may touch the output.
    EXPECT_FALSE(GetFolderItemSpec(folder, 0, untouched, isFolder));
    EXPECT_FALSE(GetFolderItemSpec(folder, 6, untouched, isFolder));
    EXPECT_FALSE(GetFolderItemSpec(Item("none"), 1, untouched, isFolder));
    EXPECT_EQ(Bytes(untouched.path), "/kept");

    // The n-th file and the n-th folder walk the same listing.
    std::set<std::string> files;
    std::set<std::string> subfolders;
    CPFileSpec spec;
    // Here n counts files alone, not positions in the whole listing, and the first false ends the
    // loop. Files 1 to 3 are found even with folders between them.
    for (std::int32_t n = 1; GetNthFileInFolder(folder, n, spec); ++n)
        files.insert(Bytes(GetFileSpecName(spec, true)));
    for (std::int32_t n = 1; GetNthSubfolder(folder, n, spec); ++n)
        subfolders.insert(Bytes(GetFileSpecName(spec, true)));
    EXPECT_EQ(files, (std::set<std::string>{".hidden", "A.txt", "b.txt"}));
    EXPECT_EQ(subfolders, (std::set<std::string>{"d1", "d2"}));
}

TEST_F(CPFileSpecOnDisk, ListingSortsByNameWhenAsked) {
    std::filesystem::create_directory(temp.Path() / "d");
    // "b" and "B" are two files only where the file system tells case apart; the expected lists
    // depend on that.
    for (const char* name : {"b", "B", "a", "caf\xC3\xA9"})
        WriteFileText(temp / name, "");
    const CPFileSpec folder = Utf8SpecOf(temp.Path().string());
    const auto names = [](const CPArray_T<CPFileSpec>& items) {
        std::vector<std::string> out;
        // Items are numbered from 1, so the loop includes the count itself.
        for (std::uint32_t i = 1; i <= items.GetCount(); ++i) {
            CPFileSpec spec;
            items.GetItem(i, spec);
            out.push_back(Bytes(GetFileSpecName(spec, true)));
        }
        return out;
    };

    CPArray_T<CPFileSpec> items;
    // An entry left from before, to show that listing empties the array first instead of adding to
    // it.
    items.AddItem(Spec("/stale"));
    ListFolderItems(folder, items, false, true);
    // The order is that of the bytes, not of a dictionary: the capital "B" (42 hex) comes before
    // "a" (61 hex). The folder "d" is left out while the first flag is false.
    EXPECT_EQ(names(items), (std::vector<std::string>{"B", "a", "b", "caf\x8E"}));
    ListFolderItems(folder, items, true, true);
    EXPECT_EQ(names(items), (std::vector<std::string>{"B", "a", "b", "caf\x8E", "d"}));
    ListFolderItems(folder, items, true, false);
    // Without sorting, the order is whatever the listing gives, so the names are sorted here
    // before comparing and only the contents are checked.
    std::vector<std::string> unsorted = names(items);
    std::sort(unsorted.begin(), unsorted.end());
    EXPECT_EQ(unsorted, (std::vector<std::string>{"B", "a", "b", "caf\x8E", "d"}));
    // A missing folder leaves the array empty, not holding the five items of the previous call.
    ListFolderItems(Item("none"), items, true, true);
    EXPECT_EQ(items.GetCount(), 0u);
}

}  // namespace
