/*
 * Checks how HTML text becomes a flat list of numbered items, and how a page, its marker searches
 * and the runs inside one cell read from that list. The scanner tests turn items into short
 * strings such as "Option:1 One|1 *", so a whole parse compares as a list of texts. Tests that
 * read a page's items give it a source and call Parse first, since loading alone leaves the list
 * empty. Cell tests parse once more, over the range of one item. Item numbers start at 1, and
 * strings carry their length in byte 0.
 */
#include "framework/internet/html/CPHtmlWebPage.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/TraceCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

// The tests pass this handle straight to a page's constructor and never dispose of it themselves.
Handle SourceOf(const std::string& html) {
    return NewHandleFromData(html.data(), static_cast<std::uint32_t>(html.size()));
}

// The item's kind value is the index here, so the words must stay in the order of the kHtmlItem
// constants. Kind 0 and kinds from 15 up give "?", which makes a bad kind show in the comparison
// and keeps the read inside the table.
const char* KindWord(std::uint8_t kind) {
    static const char* const kWords[] = {"?",     "Page",  "FrameSet", "Frame", "Form",  "Table",  "Header", "Row",
                                         "Data",  "Undefined", "Link", "Image", "Input", "Select", "Option"};
    return kind < 15 ? kWords[kind] : "?";
}

// "Kind:level" then the texts that are set, joined by '|', then " *" for a set flag.
std::string Describe(const CPHtmlParserItem& item) {
    std::string text = std::string(KindWord(item.kind)) + ":" + std::to_string(item.level);
    std::string texts = Bytes(item.text1) + "|" + Bytes(item.text2) + "|" + Bytes(item.text3) + "|" + Bytes(item.text4);
    // Only bars at the end go, so an empty text in the middle keeps its place: name "v", no type
    // and value "'a" read "v||'a", while a lone "f" loses its three bars.
    while (!texts.empty() && texts.back() == '|')
        texts.pop_back();
    if (!texts.empty())
        text += " " + texts;
    if (item.flag != 0)
        text += " *";
    return text;
}

// Gives the scanner's result for one source as a list of Describe texts, in the order of the
// items.
std::vector<std::string> ItemsOf(const std::string& html) {
    CPHtmlItemList items;
    ParseHtmlItems(reinterpret_cast<const std::uint8_t*>(html.data()), static_cast<std::uint32_t>(html.size()), items);
    std::vector<std::string> described;
    CPHtmlParserItem item;
    // The item list counts from 1 up to and including GetCount(). One item serves as the buffer
    // for all of them, so GetItem has to overwrite every text Describe prints.
    for (std::uint32_t i = 1; i <= items.GetCount(); ++i) {
        items.GetItem(i, item);
        described.push_back(Describe(item));
    }
    return described;
}

// The number after the kind is the nesting level. An opening cell or row raises it for what
// follows and a closing tag lowers it even when nothing was open, so "</td></td><tr>" puts the row
// at -2. In "<select><option>A<option>B</select><td>" the select is at 0 and the unclosed options
// at 1 and 2; the one closing tag brings 3 back to 2, the level of the cell.
TEST(HtmlParser, ItemsOfTheScanner) {
    // Literals such as "<t\x88" "ble>" are in two pieces because b is a hex digit: in one piece it
    // would become part of the escape.
    const struct {
        const char* source;
        std::vector<std::string> items;
    } cases[] = {
        {"<TD>x</TD>", {"Data:0"}},
        {"<td class=a>x</td>", {"Data:0"}},
        // A tab belongs to the name: "td\tclass=a" is no tag we know, its closing tag still counts.
        {"<td\tclass=a>x</td><tr>", {"Row:-1"}},
        {"<a name=x>t</a><td>", {"Data:0"}},
        {"<a href=x.html target=_top>t</a><td>", {"Link:0 x.html|_top", "Data:0"}},
        {"<input type=checkbox name=c checked>", {"Input:0 c|checkbox *"}},
        {"<select name=s><option value=1 selected>One</option></select><td>",
         {"Select:0 s", "Option:1 One|1 *", "Data:0"}},
        {"<select><option>A<option>B</select><td>", {"Select:0", "Option:1", "Option:2", "Data:2"}},
        // An option's text comes at its closing tag, after the texts of the items before it.
        {"<form name=f><option>Trois</option><option></option><td>",
         {"Form:0 f", "Option:1 Trois", "Option:1", "Data:1"}},
        // Names are compared without case and diacritics: 0x88 is an a with a grave accent.
        {"<t\x88" "ble><TD>", {"Table:0", "Data:1"}},
        {"<!-- <td> --><tr>", {"Row:0"}},
        {"<script>var f = '<form>';</script><form name=f>", {"Form:0 f"}},
        {"<SCRIPT language=js>x</Script><tr>", {"Row:0"}},
        // A comment in a script hides a closing script tag.
        {"<script>a<!-- </script> -->b</script><tr>", {"Row:0"}},
        {"<script><!--></script><td>", {"Data:0"}},
        {"<input name=v value='a b'>", {"Input:0 v||'a"}},
        {"<tr><!-- <td> <td>", {"Row:0"}},
        {"<tr><script> <td>", {"Row:0"}},
        {"<option value=2>Deux <b>gras</b>\r\n</option>", {"Option:0 Deux gras\r\n|2"}},
        {"</td></td><tr>", {"Row:-2"}},
        {"<form name=\"f\" action=\"/go\" method=post target=_top>", {"Form:0 f|/go|post|_top"}},
        {"<frame name=main src=\"p.html\"><img src=i.png alt=\"Logo\">", {"Frame:0 main|p.html", "Image:0 i.png|Logo"}},
        {"<html><frameset><th><table>", {"Page:0", "FrameSet:1", "Header:2", "Table:3"}},
        {"<td>a<tr", {"Data:0"}},
        {"<td<tr>", {"Row:0"}},
        {"<td\r\nwidth=2><optionx value=3>", {"Data:0", "Option:1 |3"}},
        {"<input type=radio name=r value=1>", {"Input:0 r|radio|1"}},
        // Each item holds only its own texts, whatever tag came before it.
        {"<form name=f action=/go><b><td>", {"Form:0 f|/go", "Data:1"}},
        {"<a href=x target=t>l</a><a name=y><TH>", {"Link:0 x|t", "Header:1"}},
        {"<OptionX value=4>", {"Option:0 |4"}},
        // Names past eight characters, and a '<' that cuts a tag's attributes short.
        {"<frameset></FRAMESET><td>", {"FrameSet:0", "Data:0"}},
        {"<optionlonger value=5>", {"Option:0 |5"}},
        {"<td width=1<tr>", {"Row:0"}},
        {"<TaBlE><sElEcT name=s>", {"Table:0", "Select:1 s"}},
        // A name beyond plain ASCII is matched ignoring case and diacritics.
        {"<T\x8A" "BLE><f\x97rm>", {"Table:0", "Form:1"}},
        {"", {}},
        {"<", {}},
        {"<!--", {}},
    };
    // The source is printed on failure, since the cases have no names of their own. EXPECT lets
    // the remaining cases run after a mismatch.
    for (const auto& c : cases)
        EXPECT_EQ(ItemsOf(c.source), c.items) << c.source;
}

// A list parsed again holds the new page's items alone.
TEST(HtmlParser, AListParsedAgainHoldsOnlyTheNewItems) {
    std::string rows;
    // Each turn adds a row and a cell, so 200 turns make the 400 items counted below.
    for (int i = 0; i < 200; ++i)
        rows += "<tr><td>" + std::to_string(i) + "</td></tr>";
    CPHtmlItemList items;
    ParseHtmlItems(reinterpret_cast<const std::uint8_t*>(rows.data()), static_cast<std::uint32_t>(rows.size()), items);
    EXPECT_EQ(items.GetCount(), 400u);
    const std::string form = "<form name=f><input name=i>";
    // The same list is passed again without being emptied first. Going from 400 items down to 2
    // shows that parsing clears it, where a longer second page could hide leftovers.
    ParseHtmlItems(reinterpret_cast<const std::uint8_t*>(form.data()), static_cast<std::uint32_t>(form.size()), items);
    ASSERT_EQ(items.GetCount(), 2u);
    CPHtmlParserItem item;
    // The input is the second item and lies at level 1, inside the form left open before it.
    items.GetItem(2, item);
    EXPECT_EQ(Describe(item), "Input:1 i");
}

TEST(HtmlParser, PositionsFollowEachTag) {
    // A position is the zero-based offset of the byte just after the tag's '>'. "<table>" fills
    // offsets 0 to 6 and gives 7; the return is at 7, "<tr>" at 8 to 11 and "<td>" at 12 to 15, so
    // the cell gives 16.
    const std::string html = "<table>\r<tr><td>1</td></tr></table>";
    CPHtmlItemList items;
    ParseHtmlItems(reinterpret_cast<const std::uint8_t*>(html.data()), static_cast<std::uint32_t>(html.size()), items);
    ASSERT_EQ(items.GetCount(), 3u);
    CPHtmlParserItem item;
    items.GetItem(1, item);
    EXPECT_EQ(item.position, 7u);
    items.GetItem(3, item);
    EXPECT_EQ(item.position, 16u);
}

TEST(HtmlParser, ThePageRecordsNoMoreThanSixteenBitIndexesReach) {
    std::string html;
    // Ten images more than the limit, so that several items are turned away and a trace line for
    // each of them would show in the count.
    for (std::uint32_t i = 0; i < kMostHtmlItems + 10; ++i)
        html += "<img>";
    // The capture has to exist before Parse runs, as the line is written during parsing.
    testing_trace::TraceCapture traces;
    CPHtmlWebPage page(SourceOf(html));
    ASSERT_TRUE(page.Parse());
    // Written as a number rather than through the constant: 32767 is the greatest std::int16_t,
    // the type GetItem and the marker use for item numbers.
    EXPECT_EQ(page.CountItems(), 32767);
    EXPECT_EQ(traces.Lines().size(), 1u) << "one trace line, not one per item";
}

TEST(HtmlAttributes, NamesValuesAndQuotes) {
    CPArray_T<CPHtmlItemOption> attributes;
    // One text with the awkward forms together: blanks around '=', a name without a value, single
    // quotes and a double quote that is never closed.
    ParseHtmlAttributes(P("a=1  b = \"x y\" c d='e f' g=\"open"), attributes);
    std::vector<std::string> pairs;
    CPHtmlItemOption option;
    for (std::uint32_t i = 1; i <= attributes.GetCount(); ++i) {
        attributes.GetItem(i, option);
        pairs.push_back(Bytes(option.name) + "=" + Bytes(option.value));
    }
    // Only double quotes hold a value together. The single-quoted 'e f' breaks at its blank into
    // d='e and a second attribute named f', while the open double quote takes everything to the
    // end. Quotes stay in the stored value.
    EXPECT_EQ(pairs, (std::vector<std::string>{"a=1", "b=\"x y\"", "c=", "d='e", "f'=", "g=\"open"}));

    Str255 value = {0};
    // The last argument asks for the surrounding quotes to be taken off, and only a pair goes. "B"
    // finds b because names are compared without case.
    ASSERT_TRUE(GetHtmlAttribute(attributes, P("B"), value, true));
    EXPECT_EQ(Bytes(value), "x y");
    ASSERT_TRUE(GetHtmlAttribute(attributes, P("b"), value, false));
    EXPECT_EQ(Bytes(value), "\"x y\"");
    ASSERT_TRUE(GetHtmlAttribute(attributes, P("d"), value, true));
    EXPECT_EQ(Bytes(value), "'e") << "one quote alone stays";
    EXPECT_TRUE(HasHtmlAttribute(attributes, P("c")));
    EXPECT_FALSE(HasHtmlAttribute(attributes, P("z")));
    EXPECT_FALSE(GetHtmlAttribute(attributes, P("z"), value, true));
}

TEST(HtmlAttributes, ALongValueRunsOverFourParts) {
    // A part is a length byte and at most 255 characters, so 600 characters need three parts, for
    // instance 255 + 255 + 90, and leave the fourth empty.
    const std::string value(600, 'v');
    const std::string text = "name=" + value + " next=\"q\"";
    const CPStackHandle handle = CPStackHandle::FromBlock(text.data(), static_cast<std::uint32_t>(text.size()));
    CPArray_T<CPHtmlDataOption> attributes;
    ParseHtmlAttributesFromHandle(handle.GetHandle(), attributes);
    ASSERT_EQ(attributes.GetCount(), 2u);
    CPHtmlDataOption option;
    attributes.GetItem(1, option);
    // Byte 0 of each part is its length. Only the sum is checked, so the way the value is split
    // between the three parts stays free.
    EXPECT_EQ(option.value[0][0] + option.value[1][0] + option.value[2][0], 600);
    EXPECT_EQ(option.value[3][0], 0);
    Str255 next = {0};
    // This lookup has no argument for taking quotes off, unlike GetHtmlAttribute.
    ASSERT_TRUE(GetHtmlDataAttribute(attributes, P("next"), next));
    EXPECT_EQ(Bytes(next), "\"q\"") << "quotes kept";
}

TEST(HtmlItemTexts, NamesAndValuesByKind) {
    // The braces set all fields to zero, so each text not filled in below is a string of length 0.
    CPHtmlParserItem link{};
    link.kind = kHtmlItemLink;
    // The count is the characters plus the length byte: 6 + 1 for "p.html", 5 + 1 for "cadre", 4 +
    // 1 for "go()".
    std::memcpy(link.text1, P("p.html"), 7);
    std::memcpy(link.text2, P("cadre"), 6);
    std::memcpy(link.text3, P("go()"), 5);
    Str255 text;
    // The last argument picks which value of a link is wanted: 0 joins the first two texts with
    // '#', 1 gives the third.
    GetHtmlItemValue(link, text, 0);
    EXPECT_EQ(Bytes(text), "p.html#cadre");
    GetHtmlItemValue(link, text, 1);
    EXPECT_EQ(Bytes(text), "go()");
    // A link has no name to give, and the buffer, still holding "go()", must come back empty.
    GetHtmlItemName(link, text);
    EXPECT_EQ(Bytes(text), "");

    CPHtmlParserItem option{};
    option.kind = kHtmlItemOption;
    std::memcpy(option.text1, P("Un"), 3);
    GetHtmlItemValue(option, text, 0);
    EXPECT_EQ(Bytes(text), "Un") << "the text when there is no value";
    GetHtmlItemName(option, text);
    EXPECT_EQ(Bytes(text), "Un");
}

// A form holding an input, a table with an input in a cell, another input; then a second form.
const char kNestedForms[] =
    "<form name=a action=/a>"           // 1 Form 0
    "<input name=i1>"                   // 2 Input 1
    "<table><tr><td><input name=i2>"    // 3 Table 1, 4 Row 2, 5 Data 3, 6 Input 4
    "</td></tr></table>"
    "<input name=i3>"                   // 7 Input 1
    "</form>"
    "<form name=b><input name=i4>";     // 8 Form 0, 9 Input 1

// Gives each search test a freshly parsed page of the nested forms. The item numbers and levels
// written beside the source above are the ones the cases use.
class HtmlPageWalk : public testing::Test {
protected:
    HtmlPageWalk() : page(SourceOf(kNestedForms)) { page.Parse(); }

    // The marker after a search from `from`, or 0 when none was found (the marker then unchanged).
    int Find(std::int16_t from, std::uint8_t kind, std::int16_t occurrence, std::int16_t scope) {
        // The marker is set before each search, so no case depends on where the one before it
        // ended.
        page.SetMarker(from);
        if (!page.FindItem(kind, occurrence, scope)) {
            // The marker must read back exactly as set, even outside the list: 12, on a page of
            // nine items, stays 12.
            EXPECT_EQ(page.GetMarker(), from);
            return 0;
        }
        return page.GetMarker();
    }

    CPHtmlWebPage page;
};

TEST_F(HtmlPageWalk, TheFourScopes) {
    // The cases below are item numbers and mean nothing if the page parsed differently, so the
    // test stops here in that case.
    ASSERT_EQ(page.CountItems(), 9);
    // From form 1 the second input is item 7 among children, as i2 lies deeper, but item 6 among
    // descendants. Descendants stop at the end of the form, so a fourth input is found only by the
    // After scope, as item 9. Siblings skip what lies inside the items between: from input 2 the
    // next one is 7. A marker of 0 or below finds form 8, not form 1, and has no children.
    // Occurrences count from 1, and 0 finds nothing.
    const struct {
        std::int16_t from;
        std::uint8_t kind;
        std::int16_t occurrence;
        std::int16_t scope;
        int found;
    } cases[] = {
        {1, kHtmlItemInput, 1, kHtmlScopeChildren, 2},
        {1, kHtmlItemInput, 2, kHtmlScopeChildren, 7},
        {1, kHtmlItemInput, 2, kHtmlScopeDescendants, 6},
        {1, kHtmlItemInput, 3, kHtmlScopeDescendants, 7},
        {1, kHtmlItemInput, 4, kHtmlScopeDescendants, 0},
        {1, kHtmlItemForm, 1, kHtmlScopeSiblings, 8},
        {1, kHtmlItemInput, 4, kHtmlScopeAfter, 9},
        {1, kHtmlItemForm, 1, kHtmlScopeAfter, 8},
        {5, kHtmlItemData, 1, kHtmlScopeSiblings, 0},
        {2, kHtmlItemInput, 1, kHtmlScopeSiblings, 7},
        {0, kHtmlItemForm, 1, kHtmlScopeAfter, 8},
        {-3, kHtmlItemForm, 1, kHtmlScopeSiblings, 8},
        {0, kHtmlItemInput, 1, kHtmlScopeChildren, 0},
        {0, kHtmlItemInput, 1, kHtmlScopeDescendants, 0},
        {1, kHtmlItemInput, 0, kHtmlScopeAfter, 0},
        {1, kHtmlItemInput, 1, 4, 0},
        {1, kHtmlItemInput, 1, -1, 0},
        {12, kHtmlItemInput, 1, kHtmlScopeAfter, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Find(c.from, c.kind, c.occurrence, c.scope), c.found)
            << "from " << c.from << " kind " << int(c.kind) << " #" << c.occurrence << " scope " << c.scope;
}

TEST_F(HtmlPageWalk, MatchingByNameOrValue) {
    page.SetMarker(1);
    // The occurrence counts matching items only: i3 is the third input inside the form but the
    // first match. "I3" also shows that case is ignored.
    EXPECT_TRUE(page.FindMatchingItem(kHtmlItemInput, kHtmlMatchEqual, P("I3"), 1, kHtmlScopeDescendants));
    EXPECT_EQ(page.GetMarker(), 7);
    page.SetMarker(1);
    EXPECT_TRUE(page.FindMatchingItem(kHtmlItemForm, kHtmlMatchBeginsWith, P("b"), 1, kHtmlScopeAfter));
    EXPECT_EQ(page.GetMarker(), 8);
    page.SetMarker(1);
    EXPECT_FALSE(page.FindMatchingItem(kHtmlItemRow, kHtmlMatchNotEqual, P("x"), 1, kHtmlScopeAfter))
        << "an empty text never matches, not even as different";
    EXPECT_EQ(page.GetMarker(), 1);
    // 9 is no way of matching the page knows, so the search fails although input i1 is just after
    // the marker.
    EXPECT_FALSE(page.FindMatchingItem(kHtmlItemInput, 9, P("i1"), 1, kHtmlScopeAfter));
}

// The items are table 1, row 2 and cells 3 and 4. A cell is compared by its text with the tags
// taken out, so "eur" is found in "12,50 EUR". Both searches pass occurrence 0 and still get the
// first match, unlike FindItem, where 0 finds nothing.
TEST(HtmlPage, ACellMatchesOnItsText) {
    CPHtmlWebPage page(SourceOf("<table><tr><td>Solde</td><td><b>12,50</b> EUR</td></tr></table>"));
    page.Parse();
    EXPECT_TRUE(page.FindMatchingItem(kHtmlItemData, kHtmlMatchContains, P("eur"), 0, kHtmlScopeAfter));
    EXPECT_EQ(page.GetMarker(), 4);
    // The last search left the marker on cell 4, and a search among descendants never goes back to
    // cell 3.
    page.ResetMarker();
    EXPECT_TRUE(page.FindMatchingItem(kHtmlItemData, kHtmlMatchEqual, P("SOLDE"), 0, kHtmlScopeDescendants));
    EXPECT_EQ(page.GetMarker(), 3);
}

TEST(HtmlPage, ItemsOutsideTheListThrow) {
    CPHtmlWebPage page(SourceOf("<td>"));
    page.Parse();
    CPHtmlParserItem item;
    // The page has one item, so these are the numbers just below and just above the valid range,
    // and a negative one.
    for (std::int16_t index : {0, 2, -1}) {
        // A plain try is used instead of EXPECT_THROW because the exception's code is checked too.
        try {
            page.GetItem(index, item);
            ADD_FAILURE() << index;
        } catch (const CPException& error) {
            EXPECT_EQ(error.GetCode(), 7);
        }
    }
}

TEST(HtmlPage, WithoutSourceNothingIsParsed) {
    CPHtmlWebPage page;
    EXPECT_FALSE(page.Parse());
    // Starts out as "x", so that a call which leaves the buffer alone cannot pass for one that
    // writes an empty string.
    Str255 text = {1, 'x'};
    page.GetSourceText(text);
    EXPECT_EQ(text[0], 0);
    CPHandleStream stream(true, true);
    page.WriteSource(stream);
    // The four bytes are the length that comes before the source, here with no source after it.
    EXPECT_EQ(stream.GetSize(), 4u);
}

TEST(HtmlPage, BaseAddresses) {
    // The base runs through the last slash of the path, with the query left out. The two slashes
    // after "https:" are no path, so a bare host gets a slash of its own, and an address without a
    // scheme has no base.
    const struct {
        const char* url;
        const char* base;
    } cases[] = {
        {"https://h/a/b.html", "https://h/a/"},
        {"https://h/a/", "https://h/a/"},
        {"https://h", "https://h/"},
        {"https://h?x=1", "https://h/"},
        {"page.html", ""},
    };
    for (const auto& c : cases) {
        CPHtmlWebPage page;
        // Only the address is given: the base comes from it alone and needs neither source nor
        // Parse.
        page.SetSource(nullptr, P(c.url), nullptr);
        Str255 base;
        page.GetBaseURL(base);
        EXPECT_EQ(Bytes(base), c.base) << c.url;
    }
}

// Sameness is that of the handle, not of its bytes. A page without a source has no block to share,
// so it differs even from itself.
TEST(HtmlPage, TheSameSourceIsTheSameBlock) {
    CPHtmlWebPage a(SourceOf("<td>"));
    CPHtmlWebPage b(SourceOf("<td>"));
    CPHtmlWebPage empty;
    EXPECT_TRUE(a.HasSameSource(a));
    EXPECT_FALSE(a.HasSameSource(b)) << "equal bytes are not the same block";
    EXPECT_FALSE(empty.HasSameSource(empty));
}

TEST(HtmlWebData, ACellsTextThreeWays) {
    CPHtmlWebPage page(SourceOf("<td><b>12,50</b> EUR</td><td>x"));
    page.Parse();
    CPHtmlWebData cell(page, 1);
    ASSERT_TRUE(cell.Parse());
    // Markup counts in the length: 3 for <b>, 5 for 12,50, 4 for </b> and 4 for " EUR" make 16.
    EXPECT_EQ(cell.GetLength(), 16u) << "the range ends before the closing td";
    Str255 text;
    // Run 0 stands for the whole cell, and the last argument keeps the tags in the text.
    cell.GetText(0, text, false);
    EXPECT_EQ(Bytes(text), "12,50 EUR");
    cell.GetText(0, text, true);
    EXPECT_EQ(Bytes(text), "<b>12,50</b> EUR");
    // With the same argument the handle form gives another result than GetText: what stands inside
    // the tags stays, but the angle brackets go.
    const CPStackHandle kept = CPStackHandle::FromHandle(cell.GetTextHandle(0, true));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(platform::HandleData(kept.GetHandle())),
                          platform::GetHandleSize(kept.GetHandle())),
              "b12,50/b EUR");
    const CPStackHandle bare = CPStackHandle::FromHandle(cell.GetTextHandle(0, false));
    EXPECT_EQ(platform::GetHandleSize(bare.GetHandle()), 9u);

    ASSERT_EQ(cell.CountItems(), 1);
    CPHtmlDataItem run;
    cell.GetItem(1, run);
    EXPECT_EQ(run.kind, kHtmlRunBold);
    // The text of run 1 does not stop at </b> but goes on through the cell, so it equals that of
    // run 0 here.
    cell.GetText(1, text, false);
    EXPECT_EQ(Bytes(text), "12,50 EUR");
}

// Read in place, an item's text is its run 0 without tags; an item whose text holds a tag before
// its closing one is left to the runs.
TEST(HtmlWebData, APlainItemTextIsRunZeroWithoutTags) {
    // '<' is 0x3C, so ';' (0x3B) and '=' (0x3D) are its neighbours and 0xBC is the same byte with
    // the top bit set; none of them may end a text. "1234567" puts the '<' eighth and "12345678"
    // puts it ninth, either side of one step of eight.
    const struct {
        const char* source;
        std::int16_t item;
        const char* text;  // null: not read in place
    } cases[] = {
        {"<td>12,50</td><td>x", 1, "12,50"},
        {"<td>12,50</td><td>x", 2, "x"},
        {"<td></td><td>", 1, ""},
        {"<td>a</tr></td><td>", 1, "a"},
        {"<tr><td>a <", 2, nullptr},
        {"<td>b<b>c</b></td><td>", 1, nullptr},
        {"<td>a<!-- </td> --></td><td>", 1, nullptr},
        {"<td><img src=i.png></td><td>", 1, nullptr},
        // Texts read eight bytes at a time: the first '<' in or past a step, bytes next to '<', none.
        {"<td>1234567</td><td>", 1, "1234567"},
        {"<td>12345678</td><td>", 1, "12345678"},
        {"<td>Paiement carte 12</td><td>", 1, "Paiement carte 12"},
        {"<td>\xBC=;\xBC;=\xBC\xFC\xBC</td><td>", 1, "\xBC=;\xBC;=\xBC\xFC\xBC"},
        {"<td>un texte sans fin", 1, "un texte sans fin"},
        {"<td>un texte<b>gras</b></td><td>", 1, nullptr},
    };
    for (const auto& c : cases) {
        CPHtmlWebPage page(SourceOf(c.source));
        ASSERT_TRUE(page.Parse());
        Str255 inPlace = {0};
        const bool read = page.GetPlainItemText(c.item, inPlace);
        EXPECT_EQ(read, c.text != nullptr) << c.source;
        CPHtmlWebData data(page, c.item);
        // Parsed for the refused cases too: the runs must be able to read what the quick way turns
        // down.
        ASSERT_TRUE(data.Parse());
        Str255 runZero = {0};
        data.GetText(0, runZero, false);
        // When the quick way refuses, its buffer is not looked at, so nothing is promised about
        // what it then holds.
        if (read) {
            EXPECT_EQ(Bytes(inPlace), c.text) << c.source;
            EXPECT_EQ(Bytes(inPlace), Bytes(runZero)) << c.source;
        }
    }
    CPHtmlWebPage empty;
    Str255 text = {0};
    EXPECT_FALSE(empty.GetPlainItemText(1, text));
}

TEST(HtmlWebData, RangesAndRuns) {
    const std::string html = "<td><font face=\"Arial\" color=red>a b</font><span>c</span></td><td>";
    CPHtmlWebPage page(SourceOf(html));
    page.Parse();
    // The third argument is the item at which the range ends. Item 1 comes before item 2, which
    // leaves nothing in between.
    CPHtmlWebData backwards(page, 2, 1);
    EXPECT_EQ(backwards.GetLength(), 0u) << "an end before the item: empty";
    Str255 text = {1, 'x'};
    backwards.GetText(0, text, false);
    EXPECT_EQ(text[0], 0);

    CPHtmlWebData cell(page, 1, 2);
    ASSERT_TRUE(cell.Parse());
    CPHandleStream dump(true, true);
    cell.WriteItems(dump);
    const std::string written(reinterpret_cast<const char*>(platform::HandleData(dump.GetHandle())),
                              platform::GetHandleSize(dump.GetHandle()));
    // Each line has the run's number, its level, its kind and then what the tag set, with the
    // quotes of the face kept. Both runs are at level 0 because </font> comes before <span>.
    EXPECT_EQ(written, "1\t0\tFont\t\"Arial\"\tred\r2\t0\tSpan\r");
    cell.GetText(2, text, false);
    EXPECT_EQ(Bytes(text), "c");
    // From marker 0 the runs at the top level count as siblings, not as children.
    cell.SetMarker(0);
    EXPECT_FALSE(cell.FindItem(kHtmlRunSpan, 1, kHtmlScopeChildren));
    EXPECT_TRUE(cell.FindItem(kHtmlRunSpan, 1, kHtmlScopeSiblings));
    EXPECT_EQ(cell.GetMarker(), 2);
}

TEST(HtmlWebData, TextStopsAt255Characters) {
    // The cell is never closed, so its text runs to the end of the page: 400 characters, more than
    // a length byte can state.
    CPHtmlWebPage page(SourceOf("<td>" + std::string(400, 'z')));
    page.Parse();
    CPHtmlWebData cell(page, 1);
    ASSERT_TRUE(cell.Parse());
    Str255 text;
    cell.GetText(0, text, true);
    EXPECT_EQ(text[0], 255);
    const CPStackHandle whole = CPStackHandle::FromHandle(cell.GetTextHandle(0, false));
    EXPECT_EQ(platform::GetHandleSize(whole.GetHandle()), 400u);
}

std::string FileBytes(const std::string& path) {
    return testing_files::ReadFileText(path);
}

TEST(HtmlPageDumps, SourceItemsAndFiles) {
    testing_files::TempFolder folder;
    const std::string html = "<form name=f action=/go method=post><input name=n value=1 checked></form>";
    CPHtmlWebPage page(SourceOf(html));
    page.Parse();

    CPHandleStream source(true, true);
    page.WriteSource(source);
    // The dump starts with the source's length as four raw bytes in the machine's own order, so it
    // is copied into an integer rather than compared as text. The file check below reuses those
    // bytes.
    std::uint32_t length = 0;
    std::memcpy(&length, platform::HandleData(source.GetHandle()), 4);
    EXPECT_EQ(length, html.size()) << "native order";

    // After number, level and kind, a form gives its address and method before its name, another
    // order than the item's own texts. The input at level 1 has one more tab before its kind.
    const std::string items = "1\t0\tForm\t/go\tpost\t\tf\r2\t1\t\tInput\tn\t\t1\tChecked\r";
    page.SaveItemsToFile(testing_files::Spec(folder / "items.txt"));
    EXPECT_EQ(FileBytes(folder / "items.txt"), items);
    testing_files::WriteFileText(folder / "source.txt", "ancien contenu plus long que la page, bien plus long encore");
    page.SaveSourceToFile(testing_files::Spec(folder / "source.txt"));
    EXPECT_EQ(FileBytes(folder / "source.txt"), std::string(reinterpret_cast<const char*>(&length), 4) + html)
        << "the old file is replaced";
}

TEST(HtmlPageDumps, LoadingAFileReplacesSourceAndItems) {
    testing_files::TempFolder folder;
    testing_files::WriteFileText(folder / "page.html", "<tr><td>1");
    CPHtmlWebPage page(SourceOf("<table>"));
    page.Parse();
    page.LoadFromFile(testing_files::Spec(folder / "page.html"));
    // Loading drops the old table's item at once, so the page never shows items of a source it no
    // longer holds.
    EXPECT_EQ(page.CountItems(), 0) << "the items wait for Parse";
    Str255 url;
    page.GetURL(url);
    // The path of the file takes the place of the page's address.
    EXPECT_EQ(Bytes(url), folder / "page.html");
    page.Parse();
    EXPECT_EQ(page.CountItems(), 2);

    // The count of 2 afterwards means the old items may only be dropped once the file has been
    // opened.
    EXPECT_THROW(page.LoadFromFile(testing_files::Spec(folder / "absente.html")), CPException);
    EXPECT_EQ(page.CountItems(), 2) << "nothing changed when the file could not be opened";
}

TEST(HtmlPageDumps, AStatementPageDumpsAsItsFixture) {
    // The macro must be a string literal, as it is joined to the next one at compile time.
    const std::string folder = QLR_TEST_DATA_DIR "/internet/";
    CPHtmlWebPage page(testing_files::Spec(folder + "releve.html"));
    ASSERT_TRUE(page.Parse());
    CPHandleStream dump(true, true);
    page.WriteItems(dump);
    const std::string written(reinterpret_cast<const char*>(platform::HandleData(dump.GetHandle())),
                              platform::GetHandleSize(dump.GetHandle()));
    // The comparison is byte for byte and the dump ends its lines with a return, so the fixture
    // must not be saved with other line ends.
    EXPECT_EQ(written, FileBytes(folder + "releve-items.txt"));
}

}  // namespace
