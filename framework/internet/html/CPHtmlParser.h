#pragma once
// The records of a parsed page and the scanner that makes them: a one-pass character scanner,
// not a tree builder. Its item list (kinds, a level counter that closing tags move and that may go
// negative, the offset after each tag) is what download scripts count and walk, so it must stay
// exactly this list. Texts are Pascal strings, cut at 255; nothing is decoded.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

// Item kinds of a page.
enum : std::uint8_t {
    kHtmlItemPage = 1,
    kHtmlItemFrameSet = 2,
    kHtmlItemFrame = 3,
    kHtmlItemForm = 4,
    kHtmlItemTable = 5,
    kHtmlItemHeader = 6,
    kHtmlItemRow = 7,
    kHtmlItemData = 8,
    kHtmlItemUndefined = 9,
    kHtmlItemLink = 10,
    kHtmlItemImage = 11,
    kHtmlItemInput = 12,
    kHtmlItemSelect = 13,
    kHtmlItemOption = 14,
};

// Run kinds inside a cell's text.
enum : std::uint8_t {
    kHtmlRunSpan = 1,
    kHtmlRunFont = 2,
    kHtmlRunBold = 3,
    kHtmlRunItalic = 4,
    kHtmlRunList = 5,
    kHtmlRunFrame = 6,
};

// Item indexes are 16-bit: a page records at most this many items.
constexpr std::uint32_t kMostHtmlItems = 32767;

// Texts by kind: Frame name, src; Form name, action, method, target; Link href, target, onclick;
// Image src, alt; Input name, type, value; Select name; Option text, value. `flag` is an input's
// checked and an option's selected attribute.
struct CPHtmlParserItem {
    std::uint8_t kind;
    std::uint8_t flag;
    std::int16_t level;
    std::uint32_t position;  // just after the tag's '>'
    Str255 text1;
    Str255 text2;
    Str255 text3;
    Str255 text4;
};

// One attribute of a tag, the value with its quotes as written.
struct CPHtmlItemOption {
    Str255 name;
    Str255 value;
};

// One tag inside a cell: Font face, color; Frame name, src (quotes kept).
struct CPHtmlDataItem {
    std::uint8_t kind;
    std::int16_t level;
    std::uint32_t position;
    Str255 text1;
    Str255 text2;
};

// An attribute whose value may run over four Pascal strings (1020 characters).
struct CPHtmlDataOption {
    Str255 name;
    Str255 value[4];
};

using CPHtmlItemList = CPArray_T<CPHtmlParserItem>;
using CPHtmlRunList = CPArray_T<CPHtmlDataItem>;

// Empties the list, then appends the page's items.
void ParseHtmlItems(const std::uint8_t* text, std::uint32_t length, CPHtmlItemList& items);
// The runs of source[start, start + length): empties the list, appends the run items (their
// positions are offsets in the source) and answers the range's new length.
std::uint32_t ParseHtmlTextRuns(std::uint32_t start, const std::uint8_t* source, std::uint32_t length,
                                CPHtmlRunList& runs);

void ParseHtmlAttributes(ConstStringPtr text, CPArray_T<CPHtmlItemOption>& attributes);
void ParseHtmlDataAttributes(ConstStringPtr text, CPArray_T<CPHtmlDataOption>& attributes);
void ParseHtmlAttributesFromHandle(Handle text, CPArray_T<CPHtmlDataOption>& attributes);
// With `unquote`, a value of two characters or more between double or single quotes loses them.
bool GetHtmlAttribute(const CPArray_T<CPHtmlItemOption>& attributes, ConstStringPtr name, StringPtr value,
                      bool unquote);
bool GetHtmlDataAttribute(const CPArray_T<CPHtmlDataOption>& attributes, ConstStringPtr name, StringPtr value);
bool HasHtmlAttribute(const CPArray_T<CPHtmlItemOption>& attributes, ConstStringPtr name);
// 1-based; 0 when absent. Not exact: case and diacritics ignored.
int FindTextInString(ConstStringPtr text, ConstStringPtr pattern, bool exact);
void GetHtmlItemName(const CPHtmlParserItem& item, StringPtr text);
// which 0: the item's value (a link's href with '#' and its target); which 1: a link's onclick.
void GetHtmlItemValue(const CPHtmlParserItem& item, StringPtr text, int which);
