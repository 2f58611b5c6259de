#include "framework/foundation/io/CPFileSpec.h"

#include "framework/storage/store/CPDataEncoding.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>

using testing_files::ReadFileText;
using testing_files::TempFolder;
using testing_files::WriteFileText;
using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

// A file spec holding these Mac Roman bytes as its path.
CPFileSpec Spec(const std::string& path) {
    CPFileSpec spec;
    P(path).CopyTo(spec.path);
    return spec;
}

CPFileSpec SpecOf(const std::string& utf8) {
    CPFileSpec spec;
    EXPECT_TRUE(PathToFileSpec(utf8, spec)) << utf8;
    return spec;
}

// A component of n characters.
std::string Long(std::size_t n) {
    return std::string(n, 'x');
}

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
    spec.leadingWord = 7;
    ASSERT_TRUE(PathToFileSpec("/tmp//d\xC3\xA9j\xC3\xA0/", spec));  // UTF-8 "déjà"
    EXPECT_EQ(spec.leadingWord, 0u);
    EXPECT_EQ(Bytes(spec.path), "/tmp/d\x8Ej\x88");
    EXPECT_EQ(FileSpecToPath(spec), "/tmp/d\xC3\xA9j\xC3\xA0");
    std::string path;
    EXPECT_TRUE(GetFileSpecPath(spec, path));
    EXPECT_EQ(path, "/tmp/d\xC3\xA9j\xC3\xA0");

    ASSERT_TRUE(PathToFileSpec("relative/file", spec));
    EXPECT_EQ(FileSpecToPath(spec), (std::filesystem::current_path() / "relative/file").string());

    CPFileSpec untouched = Spec("/kept");
    EXPECT_FALSE(PathToFileSpec("", untouched));
    EXPECT_EQ(Bytes(untouched.path), "/kept");
}

TEST(CPFileSpecNaming, APathTheFileSpecCannotHoldWholeFails) {
    CPFileSpec spec = Spec("/kept");
    EXPECT_FALSE(PathToFileSpec("/tmp/\xE6\x97\xA5", spec));  // a character outside Mac Roman
    EXPECT_FALSE(PathToFileSpec("/" + Long(254), spec));      // 255 characters would be cut
    EXPECT_EQ(Bytes(spec.path), "/kept");
    EXPECT_TRUE(PathToFileSpec("/" + Long(253), spec));
    EXPECT_EQ(spec.path[0], 254);

    // Built from a folder: the same limit, nothing set on failure.
    const CPFileSpec folder = Spec("/" + Long(249));
    CPFileSpec child = Spec("/kept");
    EXPECT_FALSE(MakeFileSpecInFolder(folder, P("abcd"), child));
    EXPECT_FALSE(MakeFolderSpecInFolder(folder, P("abcd"), child));
    EXPECT_EQ(Bytes(child.path), "/kept");
    EXPECT_FALSE(MakeFileSpecInFolder(folder, P("abc"), child));  // 254: built, but no such file
    EXPECT_EQ(child.path[0], 254);

    CPFileSpec renamed = Spec("/" + Long(249) + "/a");
    EXPECT_FALSE(SetFileSpecName(renamed, P("abcd")));
    EXPECT_EQ(Bytes(renamed.path), "/" + Long(249) + "/a");
    EXPECT_TRUE(SetFileSpecName(renamed, P("abc")));
    EXPECT_EQ(Bytes(renamed.path), "/" + Long(249) + "/abc");

    // A folder with no path has no children.
    EXPECT_FALSE(MakeFileSpecInFolder(CPFileSpec(), P("a"), child));
    EXPECT_EQ(child.path[0], 254);
}

TEST(CPFileSpecNaming, EqualityIsExact) {
    EXPECT_TRUE(EqualFileSpecs(Spec("/a/Report"), Spec("/a/Report")));
    EXPECT_FALSE(EqualFileSpecs(Spec("/a/Report"), Spec("/a/report")));
    CPFileSpec marked = Spec("/a/Report");
    marked.leadingWord = 1;
    EXPECT_FALSE(EqualFileSpecs(Spec("/a/Report"), marked));
}

TEST(CPFileSpecNaming, AppendingKeepsAtMost255Characters) {
    CPFileSpec spec = Spec("/" + Long(250));
    AppendToFileSpecPath(spec, P(".rsrc"));
    EXPECT_EQ(Bytes(spec.path), "/" + Long(250) + ".rsr");
}

TEST(CPFileSpecNaming, EndsWithIsExactOrInsensitive) {
    const CPFileSpec spec = Spec("/a/Caf\x8E.TXT");  // "Café.TXT"
    EXPECT_TRUE(FileSpecNameEndsWith(spec, P("\x8E.TXT"), true));
    EXPECT_FALSE(FileSpecNameEndsWith(spec, P("e.txt"), true));
    EXPECT_TRUE(FileSpecNameEndsWith(spec, P("e.txt"), false));
}

TEST(CPFileSpecNaming, PathAsPascalStringIsCutAt254) {
    EXPECT_EQ(Bytes(CPPString::FromFileSpecPath(Spec("/d/Caf\x8E"))), "/d/Caf\x8E");
    const CPPString cut = CPPString::FromFileSpecPath(Spec("/" + Long(254)));
    EXPECT_EQ(cut.Length(), 254);
    EXPECT_EQ(cut.GetCapacity(), 255);
}

TEST(CPFileSpecAttributes, TypeComesFromTheExactExtension) {
    const struct {
        const char* name;
        OSType type;
    } cases[] = {
        {"notes.txt", FourCC("TEXT")},     {"Notes.TXT", 0},
        {"a.text", FourCC("TEXT")},        {"a.csv", FourCC("TEXT")},
        {"a.tab", FourCC("TEXT")},         {"a.qif", 0},
        {"a.pdf", FourCC("PDF ")},         {"Famille.qlrgroupe", FourCC("USR3")},
        {"a.grp", FourCC("USR3")},         {"Courant.qlrcompte", FourCC("CPT3")},
        {"a.cpt", FourCC("CPT3")},         {"a.soc", FourCC("SOC3")},
        {"a.xmd", FourCC("XMDF")},         {"archive", 0},
    };
    for (const auto& c : cases) {
        const CPFileSpec spec = Spec(std::string("/nowhere/") + c.name);
        EXPECT_EQ(GetFileSpecType(spec), c.type) << c.name;
        EXPECT_EQ(GetFileSpecCreator(spec), 0u) << c.name;
    }
    EXPECT_TRUE(SetFileSpecType(Spec("/nowhere/a"), FourCC("TEXT")));
    EXPECT_TRUE(SetFileSpecCreator(Spec("/nowhere/a"), FourCC("ttxt")));
}

class CPFileSpecOnDisk : public ::testing::Test {
protected:
    CPFileSpec Item(const std::string& name) { return SpecOf(temp / name); }

    TempFolder temp;
};

TEST_F(CPFileSpecOnDisk, ExistenceTellsFilesFromFolders) {
    std::filesystem::create_directory(temp.Path() / "sub");
    WriteFileText(temp / "sub/f.txt", "x");
    const CPFileSpec root = SpecOf(temp.Path().string());

    CPFileSpec spec;
    EXPECT_TRUE(MakeFolderSpecInFolder(root, P("sub"), spec));
    EXPECT_TRUE(FolderSpecExists(spec));
    EXPECT_FALSE(FileSpecIsFile(spec));
    EXPECT_FALSE(MakeFileSpecInFolder(root, P("sub"), spec));

    const CPFileSpec folder = spec;
    EXPECT_TRUE(MakeFileSpecInFolder(folder, P("f.txt"), spec));
    EXPECT_TRUE(FileSpecIsFile(spec));
    EXPECT_FALSE(MakeFolderSpecInFolder(folder, P("f.txt"), spec));

    // A missing item still gets its file spec.
    EXPECT_FALSE(MakeFileSpecInFolder(folder, P("new.txt"), spec));
    EXPECT_EQ(FileSpecToPath(spec), temp / "sub/new.txt");

    CPFileSpec parent;
    EXPECT_TRUE(GetParentFolderSpec(spec, parent));
    EXPECT_TRUE(EqualFileSpecs(parent, folder));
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
    EXPECT_FALSE(DeleteFileSpec(Item("f")));
    EXPECT_TRUE(DeleteFolderSpec(Item("d")));
    EXPECT_FALSE(std::filesystem::exists(temp / "d"));
    EXPECT_FALSE(DeleteFolderSpec(Item("d")));
    EXPECT_FALSE(DeleteFileSpec(CPFileSpec()));
}

TEST_F(CPFileSpecOnDisk, RenamingStaysInTheFolderAndNeverReplaces) {
    WriteFileText(temp / "a.txt", "first");
    WriteFileText(temp / "b.txt", "second");
    std::filesystem::create_directory(temp.Path() / "sub");
    const CPFileSpec a = Item("a.txt");

    EXPECT_FALSE(RenameFileSpec(a, P("b.txt")));
    EXPECT_FALSE(RenameFileSpec(a, P("sub/a.txt")));
    EXPECT_FALSE(RenameFileSpec(a, P("")));
    EXPECT_EQ(ReadFileText(temp / "a.txt"), "first");
    EXPECT_EQ(ReadFileText(temp / "b.txt"), "second");

    EXPECT_TRUE(RenameFileSpec(a, P("Caf\x8E.txt")));
    EXPECT_EQ(ReadFileText(temp / "Caf\xC3\xA9.txt"), "first");
    EXPECT_EQ(Bytes(GetFileSpecName(a, true)), "a.txt");  // the caller's spec stays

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

    EXPECT_FALSE(MoveFileSpecToFolder(Item("b"), Item("dest")));
    EXPECT_EQ(ReadFileText(temp / "b"), "stays");
    EXPECT_EQ(ReadFileText(temp / "dest/b"), "there");

    EXPECT_FALSE(MoveFileSpecToFolder(Item("b"), Item("none")));
    EXPECT_FALSE(MoveFileSpecToFolder(Item("none"), Item("dest")));
}

TEST_F(CPFileSpecOnDisk, DatesCountSecondsFrom1904) {
    WriteFileText(temp / "f", "x");
    const auto now = static_cast<std::int64_t>(std::time(nullptr)) + CPDataEncoding::kSeconds1904To1970;

    const CPDate created = GetFileSpecCreationDate(Item("f"));
    if (created != 0) {  // the file system may not record it
        EXPECT_NEAR(static_cast<double>(created), static_cast<double>(now), 5.0);
    }

    // 2001-09-09 01:46:40 UTC.
    std::filesystem::last_write_time(temp / "f", std::filesystem::file_time_type::clock::from_sys(
                                                     std::chrono::system_clock::from_time_t(1000000000)));
    EXPECT_EQ(GetFileSpecModificationDate(Item("f")), 1000000000u + CPDataEncoding::kSeconds1904To1970);

    EXPECT_EQ(GetFileSpecCreationDate(Item("none")), 0u);
    EXPECT_EQ(GetFileSpecModificationDate(Item("none")), 0u);
}

}  // namespace
