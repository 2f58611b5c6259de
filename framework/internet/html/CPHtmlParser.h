#pragma once
// The records of a parsed page and the scanner that makes them: a one-pass character scanner,
// not a tree builder. Its item list (kinds, a level counter that closing tags move and that may go
// negative, the offset after each tag) is what download scripts count and walk, so it must stay
// exactly this list. Texts are Pascal strings, cut at 255; nothing is decoded.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>
#include <vector>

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

// A page's items as its walks read them: kind, flag, level and position in 12 bytes each, and the
// texts only of the items that carry any, kept end to end. A page of table rows, whose items have
// no text, takes no room for four empty texts an item; the whole item is made on request.
class CPHtmlItemList {
public:
    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(mRows.size()); }
    void RemoveAll();
    void AddItem(const CPHtmlParserItem& item);
    // An item without texts, a table's row or cell: nearly every item of a long page.
    void AddItemWithoutTexts(std::uint8_t kind, std::int16_t level, std::uint32_t position) {
        mRows.push_back({kind, 0, level, position, kNoTexts});
    }
    // 1-based; out of range throws the bad index error.
    void GetItem(std::uint32_t index, CPHtmlParserItem& item) const;
    // The last item's first text replaced: an option's text is known at its closing tag.
    void SetLastText1(ConstStringPtr text);
    // 1-based, unchecked: for walks within the count.
    std::uint8_t Kind(std::uint32_t index) const { return mRows[index - 1].kind; }
    std::int16_t Level(std::uint32_t index) const { return mRows[index - 1].level; }
    std::uint32_t Position(std::uint32_t index) const { return mRows[index - 1].position; }

private:
    static constexpr std::uint32_t kNoTexts = UINT32_MAX;
    struct Row {
        std::uint8_t kind;
        std::uint8_t flag;
        std::int16_t level;
        std::uint32_t position;
        // Offset of the item's four Pascal strings in mTexts, or kNoTexts.
        std::uint32_t texts;
    };
    std::vector<Row> mRows;
    std::vector<std::uint8_t> mTexts;
};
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
