// The dictionary written from the declarations against the checked-in copy of the dictionary.
// The structures declared so far must match it line for line; the whole file is compared once
// every structure of the dictionary is declared (until then that test is skipped and names the
// missing ones).

#include "tools/structdefs/StructCatalog.h"
#include "tools/structdefs/WriteStructDefinitions.h"

#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using testing_files::TempFolder;

std::string ReadBytes(const std::string& path) {
    // Binary mode keeps CR and LF bytes as they are on disk, which the line-ending checks rely on.
    // A file that cannot be opened yields an empty string, not an error, so callers test for
    // emptiness.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines end with CR alone.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    // Each CR closes one line, so "a\r\rb" gives "a", "" and "b": empty lines are kept and line
    // numbers stay true.
    for (std::string::size_type end; (end = text.find('\r', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    // An unterminated tail still counts as a line. "a" and "a\r" therefore give the same result,
    // and a missing final CR has to be checked on the raw text.
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

struct Block {
    std::string name;
    std::vector<std::string> lines;
};

// A structure line has two fields; its field lines follow.
std::vector<Block> Blocks(const std::vector<std::string>& lines) {
    std::vector<Block> blocks;
    for (const std::string& line : lines) {
        // Exactly one tab means two fields, which starts a new block named by the text before the
        // tab.
        if (std::count(line.begin(), line.end(), '\t') == 1)
            blocks.push_back({line.substr(0, line.find('\t')), {}});
        // The structure line itself becomes the block's first line, so its second field is
        // compared too. Lines ahead of the first structure line belong to no block and are
        // dropped.
        if (!blocks.empty())
            blocks.back().lines.push_back(line);
    }
    return blocks;
}

std::string FirstDifference(const std::vector<std::string>& expected, const std::vector<std::string>& written) {
    const std::size_t n = std::max(expected.size(), written.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::string e = i < expected.size() ? expected[i] : "(none)";
        const std::string w = i < written.size() ? written[i] : "(none)";
        if (e != w)
            return "line " + std::to_string(i + 1) + ": expected \"" + e + "\", written \"" + w + "\"";
    }
    return {};
}

// Writes a fresh dictionary into a temporary folder before each test and keeps both texts in
// memory. A failed ASSERT in SetUp keeps the test body from running on half-filled members.
class StructDefinitionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dictionary = ReadBytes(QLR_STRUCT_DICTIONARY);
        ASSERT_FALSE(dictionary.empty()) << "no dictionary at " << QLR_STRUCT_DICTIONARY;
        const std::string path = folder / "QLR Struct Def.txt";
        CPFileSpec file;
        ASSERT_TRUE(PathToFileSpec(path, file));
        WriteStructDefinitions(file);
        written = ReadBytes(path);
    }

    TempFolder folder;
    std::string dictionary;
    std::string written;
};

TEST_F(StructDefinitionsTest, DeclaredStructuresMatchTheDictionaryLineForLine) {
    EXPECT_EQ(written.find('\n'), std::string::npos) << "lines end with CR alone";
    // Must stop the test here, since back() on an empty string is undefined.
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(), '\r');

    const std::vector<Block> expected = Blocks(Lines(dictionary));
    std::size_t next = 0;
    for (const Block& block : Blocks(Lines(written))) {
        // The search resumes after the previous match, so gaps are allowed but reordering is not.
        // With a dictionary of A, B, C, writing A, C passes (next goes 1, then 3), while C, A
        // fails because A is sought from index 3 on.
        const auto found = std::find_if(expected.begin() + static_cast<std::ptrdiff_t>(next), expected.end(),
                                        [&](const Block& b) { return b.name == block.name; });
        // Fatal because found is dereferenced on the next line.
        ASSERT_NE(found, expected.end()) << block.name << " is out of the dictionary's order or not in it";
        EXPECT_EQ(FirstDifference(found->lines, block.lines), "") << block.name;
        next = static_cast<std::size_t>(found - expected.begin()) + 1;
    }
}

TEST_F(StructDefinitionsTest, EveryStructureIsDeclaredAndTheWholeFileEqualsTheDictionary) {
    const StructCatalog catalog = BuildStructCatalog();
    std::string missing;
    for (const char* name : StructDictionaryOrder()) {
        if (catalog.Find(name) == nullptr)
            missing += std::string(missing.empty() ? "" : ", ") + name;
    }
    EXPECT_EQ(missing, "") << "structures without a description";
    // Reports a readable first difference; the byte comparison after it also catches what Lines()
    // hides, such as a missing last CR.
    EXPECT_EQ(FirstDifference(Lines(dictionary), Lines(written)), "");
    EXPECT_EQ(written, dictionary);
}

TEST_F(StructDefinitionsTest, OrderNamesEveryStructureOfTheDictionaryAndEveryDescriptionHasItsPlace) {
    std::vector<std::string> dictionaryNames;
    for (const Block& block : Blocks(Lines(dictionary)))
        dictionaryNames.push_back(block.name);
    const auto order = StructDictionaryOrder();
    // Comparing whole vectors checks names, order and duplicates at once.
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.end()), dictionaryNames);

    for (const std::string& name : BuildStructCatalog().Names())
        EXPECT_NE(std::find(order.begin(), order.end(), name), order.end()) << name << " would never be written";
}

TEST_F(StructDefinitionsTest, ExistingFileIsReplaced) {
    const std::string path = folder / "again.txt";
    // The filler is there to expose a leftover tail: if the new text is shorter than 100000 bytes
    // and the file were not truncated, x characters would remain after it.
    testing_files::WriteFileText(path, std::string(100000, 'x'));
    CPFileSpec file;
    ASSERT_TRUE(PathToFileSpec(path, file));
    WriteStructDefinitions(file);
    // The expected text comes from the separate run in SetUp, so two runs must also produce
    // identical bytes.
    EXPECT_EQ(ReadBytes(path), written);
}

}  // namespace
