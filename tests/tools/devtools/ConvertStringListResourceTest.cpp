// The string-list extractor: the three files written from a source's literals, the byte rules of
// the literals, and the sources it refuses or cannot rename.

#include "tools/devtools/ConvertStringListResource.h"

#include "framework/foundation/core/CPException.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_files::ReadFileText;
using testing_files::WriteFileText;
using testing_prompts::ScriptedPrompts;

// The start of each header expected for a source named Menus. It is compared byte for byte, so the
// number of tabs and the bare CR line ends count; a source without literals gives exactly this
// text.
const char kMenusHeadLines[] =
    "#pragma once\r\r\r"
    "#pragma mark kMenusStrList\r\r"
    "#define\tkMenusStrList\t\t\tX + 1\r"
    "#define kMenusStrListName\t\t\t\"Menus\"\r";

// Stops just after the brace that opens the strings, so a test adds its own entries and then the
// closing lines.
const char kMenusListHead[] =
    "#include \"Types.r\"\r\r\r\r"
    "resource 'STR#' (kMenusStrList, kMenusStrListName, purgeable)\r"
    "{\r"
    "\t{\r";

class ConvertStringListResourceTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the tests can reuse names such as
    // Menus.cc without meeting each other's files.
    testing_files::TempFolder mFolder;
};

TEST_F(ConvertStringListResourceTest, MovesTheLiteralsOfASourceIntoAListAndKeepsTheOriginal) {
    // Mixes LF and CRLF line ends, which must come through unchanged. The quoted name on the
    // include line is no literal to extract, because it belongs to a directive.
    const std::string original = "#include \"Menus.r.h\"\nShow(\"\\pAb\");\r\n";
    WriteFileText(mFolder / "Menus.cc", original);
    ScriptedPrompts prompts;
    // The routine asks for another source after each one, so the script needs a cancelled panel to
    // end the loop.
    prompts.ExpectOpenFile(mFolder / "Menus.cc").ExpectOpenFile(std::nullopt);
    ConvertStringListResource();

    EXPECT_EQ(ReadFileText(mFolder / "Menus.cc (old)"), original);
    EXPECT_EQ(ReadFileText(mFolder / "Menus.cc"), "#include \"Menus.r.h\"\nShow(kMenusStrList, kMenus1ID));\r\n");
    // A literal gives two defines: its number in the list, starting at 1, and its text without the
    // leading \p, here 1 and "Ab".
    EXPECT_EQ(ReadFileText(mFolder / "Menus.r.h"), std::string(kMenusHeadLines) +
                                                       "#define\tkMenus1ID\t\t\t\t\t1\r"
                                                       "#define\tkMenus1Str\t\t\t\t\t\"Ab\"\r");
    // The list names the header's text macro instead of repeating the text.
    EXPECT_EQ(ReadFileText(mFolder / "Menus.r"), std::string(kMenusListHead) + "\t\tkMenus1Str\r\t}\r};\r");
}

TEST_F(ConvertStringListResourceTest, ASourceWithoutLiteralsGivesAnEmptyListAndACopy) {
    const std::string original = "int a = 1;\r";
    WriteFileText(mFolder / "Menus.cc", original);
    ScriptedPrompts prompts;
    prompts.ExpectOpenFile(mFolder / "Menus.cc").ExpectOpenFile(std::nullopt);
    ConvertStringListResource();
    EXPECT_EQ(ReadFileText(mFolder / "Menus.cc"), original);
    EXPECT_EQ(ReadFileText(mFolder / "Menus.r.h"), kMenusHeadLines);
    // With no entries the opening and closing braces have one empty line between them.
    EXPECT_EQ(ReadFileText(mFolder / "Menus.r"), std::string(kMenusListHead) + "\r\t}\r};\r");
}

// Calls the extraction directly on bytes, with "M" as the list name, so it needs no folder and no
// prompts.
TEST(ExtractStringList, LiteralsFollowTheirByteRules) {
    struct Case {
        const char* source;
        const char* newSource;
        std::vector<std::string> texts;
    };
    // The strings are escaped twice. In the second case the file holds two backslashes, then pq:
    // the first three bytes are all backslash or p, so q alone is left. In the first case the x in
    // front protects the backslash.
    const Case cases[] = {
        {"a(\"x\\\"y\");", "a(kMStrList, kM1ID));", {"x\\\"y"}},                   // escaped quote kept
        {"b(\"pAb\", \"\\\\pq\");", "b(kMStrList, kM1ID), kMStrList, kM2ID));", {"Ab", "q"}},  // leading p and \ go
        {"#define T \"t\"\rc(\"u\");", "#define T \"t\"\rc(kMStrList, kM1ID));", {"u"}},     // a directive keeps its own
        {"\n#x \"t\"", "\n#x \"t\"", {}},                                          // LF starts a line too
        {"d(\"ouvert", "d(", {}},                                                  // open at the end: dropped
        {"e(\"a\r\nb\")", "e(kMStrList, kM1ID))", {"a\r\nb"}},                        // line ends inside are text
    };
    for (const Case& c : cases) {
        // The span only views these bytes, so the string has to outlive the extraction; its size
        // leaves out the terminating zero.
        const std::string source = c.source;
        const StringListFiles files =
            ExtractStringList(std::span(reinterpret_cast<const std::uint8_t*>(source.data()), source.size()), "M");
        EXPECT_EQ(files.source, c.newSource) << c.source;
        // Rebuilds the entry list with a comma after each entry but the last: two literals give
        // kM1Str, a comma and CR, then kM2Str.
        std::string entries;
        for (std::size_t n = 1; n <= c.texts.size(); ++n) {
            EXPECT_NE(files.header.find("#define\tkM" + std::to_string(n) + "Str\t\t\t\t\t\"" + c.texts[n - 1] + "\"\r"),
                      std::string::npos)
                << c.source << " literal " << n << "\n" << files.header;
            entries += (n >= 2 ? ",\r\t\tkM" : "\t\tkM") + std::to_string(n) + "Str";
        }
        // Matching from the opening brace to the end of the file also rules out an extra entry
        // before or after the expected ones.
        EXPECT_TRUE(files.resourceDescription.ends_with("\t{\r" + entries + "\r\t}\r};\r")) << c.source;
    }
    // A literal longer than a list entry keeps its first 255 characters.
    const std::string longSource = "\"" + std::string(300, 'z') + "\"";
    const StringListFiles longFiles = ExtractStringList(
        std::span(reinterpret_cast<const std::uint8_t*>(longSource.data()), longSource.size()), "M");
    // The quotes on both sides of the 255 letters fix the length exactly; 255 is also the most
    // that a Pascal string's length byte can count.
    EXPECT_NE(longFiles.header.find("\"" + std::string(255, 'z') + "\"\r"), std::string::npos);
    EXPECT_EQ(longFiles.header.find(std::string(256, 'z')), std::string::npos);
}

TEST_F(ConvertStringListResourceTest, TheOldNameIsCutToThirtyOneCharacters) {
    const std::string name = std::string(26, 'n') + ".cc";  // 29 characters
    WriteFileText(mFolder / name, "f(\"a\");");
    ScriptedPrompts prompts;
    prompts.ExpectOpenFile(mFolder / name).ExpectOpenFile(std::nullopt);
    ConvertStringListResource();
    // 29 characters and the 6 of " (old)" make 35, so the cut at 31 leaves only a space and the
    // parenthesis.
    EXPECT_EQ(ReadFileText(mFolder / (name + " (")), "f(\"a\");");
    EXPECT_TRUE(std::filesystem::exists(mFolder / (std::string(26, 'n') + ".r.h")));
}

TEST_F(ConvertStringListResourceTest, AnExistingOldFileStopsASecondRunWithNothingChanged) {
    WriteFileText(mFolder / "Menus.cc", "f(\"a\");");
    {
        ScriptedPrompts prompts;
        prompts.ExpectOpenFile(mFolder / "Menus.cc").ExpectOpenFile(std::nullopt);
        ConvertStringListResource();
    }
    // Taken after the first run, because the second must leave the converted files as they are,
    // not the original ones.
    const std::string converted = ReadFileText(mFolder / "Menus.cc");
    const std::string header = ReadFileText(mFolder / "Menus.r.h");
    ScriptedPrompts prompts;
    // One answer is enough: the exception ends the routine before it asks for another source.
    prompts.ExpectOpenFile(mFolder / "Menus.cc");
    EXPECT_THROW(ConvertStringListResource(), CPException);
    EXPECT_EQ(ReadFileText(mFolder / "Menus.cc"), converted);
    EXPECT_EQ(ReadFileText(mFolder / "Menus.cc (old)"), "f(\"a\");");
    EXPECT_EQ(ReadFileText(mFolder / "Menus.r.h"), header);
}

TEST_F(ConvertStringListResourceTest, OtherExtensionsAndLongNamesAreSkipped) {
    // Adding " (old)" to a 31-character name and cutting at 31 gives the same name back, so the
    // original would have no name of its own.
    const std::string longName = std::string(28, 'l') + ".cc";  // 31 characters
    WriteFileText(mFolder / "a.txt", "f(\"a\");");
    WriteFileText(mFolder / longName, "f(\"a\");");
    // The extension is compared with its case, so .CC is not taken for .cc.
    WriteFileText(mFolder / "B.CC", "f(\"a\");");
    ScriptedPrompts prompts;
    prompts.ExpectOpenFile(mFolder / "a.txt")
        .ExpectOpenFile(mFolder / longName)
        .ExpectOpenFile(mFolder / "B.CC")
        .ExpectOpenFile(std::nullopt);
    ConvertStringListResource();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(mFolder.Path()))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted; capitals come before small
    // letters, which puts B.CC first.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"B.CC", "a.txt", longName}));
}

}  // namespace
