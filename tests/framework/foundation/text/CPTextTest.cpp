#include "framework/foundation/text/CPText.h"

#include "framework/foundation/core/CPMemory.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <string>

using testing_pstring::Bytes;
using testing_pstring::P;

using testing_stream::Content;

namespace {

TEST(CPText, HoldsACopyAndAnEmptyStyle) {
    CPText text = CPText::FromPString(P("note"));
    EXPECT_EQ(Content(text.GetTextHandle()), "note");
    ASSERT_NE(text.GetStyleHandle(), nullptr);
    EXPECT_EQ(CPGetHandleSize(text.GetStyleHandle()), 0u);
    Str255 s;
    text.GetPString(s);
    EXPECT_EQ(Bytes(s), "note");
    text.Clear();
    EXPECT_EQ(text.GetTextHandle(), nullptr);
    text.GetPString(s);
    EXPECT_EQ(s[0], 0);
}

TEST(CPText, LongTextsShowTheirFirst255Bytes) {
    CPText text = CPText::FromPString(P(std::string(200, 'a')));
    AppendToHandle(text.GetTextHandle(), std::string(100, 'b').data(), 100);
    Str255 s;
    text.GetPString(s);
    EXPECT_EQ(Bytes(s), std::string(200, 'a') + std::string(55, 'b'));
}

TEST(CPText, LineEndConvertersMakeExactBlocks) {
    struct Case {
        std::string in, crlf, noLF;
    } cases[] = {
        {"a\rb", "a\r\nb", "a\rb"},
        {"a\r\nb\n", "a\r\nb", "a\rb"},
        {"\r\r", "\r\n\r\n", "\r\r"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        CPStackHandle in = CPStackHandle::FromBlock(c.in.data(), static_cast<std::uint32_t>(c.in.size()));
        CPStackHandle crlf = CPStackHandle::FromHandle(CRToCRLFHandle(in.GetHandle()));
        CPStackHandle noLF = CPStackHandle::FromHandle(RemoveLFHandle(in.GetHandle()));
        EXPECT_EQ(Content(crlf.GetHandle()), c.crlf);
        EXPECT_EQ(Content(noLF.GetHandle()), c.noLF);
        EXPECT_EQ(Content(in.GetHandle()), c.in);  // the source is left as it was
    }
    // Blocks of any size, well beyond a Pascal string.
    std::string big;
    for (int i = 0; i < 400; ++i)
        big += "x\n\r";
    CPStackHandle in = CPStackHandle::FromBlock(big.data(), static_cast<std::uint32_t>(big.size()));
    CPStackHandle crlf = CPStackHandle::FromHandle(CRToCRLFHandle(in.GetHandle()));
    EXPECT_EQ(CPGetHandleSize(crlf.GetHandle()), 1200u);
}

TEST(CPText, ReplacingATextInABlockByCases) {
    struct Case {
        std::string in, search, replacement, out;
    } const cases[] = {
        {"un;deux;trois", ";", "\t", "un\tdeux\ttrois"},
        // Longer and shorter replacements move the tail.
        {"a&b&c", "&", "&amp;", "a&amp;b&amp;c"},
        {"a&amp;b&amp;", "&amp;", "&", "a&b&"},
        // The scan goes on after each replacement: a replacement holding the search is not
        // searched again, and runs are taken from the left.
        {"aaa", "a", "aa", "aaaaaa"},
        {"aaaa", "aa", "a", "aa"},
        {"abab", "ab", "", ""},
        // Nothing to replace, an empty search, a block shorter than the search.
        {"rien", "x", "y", "rien"},
        {"rien", "", "y", "rien"},
        {"ab", "abc", "x", "ab"},
    };
    for (const Case& c : cases) {
        CPStackHandle block = CPStackHandle::FromBlock(c.in.data(), static_cast<std::uint32_t>(c.in.size()));
        ReplacePStringInHandle(block.GetHandle(), P(c.search), P(c.replacement));
        EXPECT_EQ(Content(block.GetHandle()), c.out) << c.in << " / " << c.search;
    }
}

}  // namespace
