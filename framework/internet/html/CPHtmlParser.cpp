#include "framework/internet/html/CPHtmlParser.h"

#include "framework/foundation/text/CPPString.h"
#include "platform/system/Trace.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace {

void AppendHtmlChar(StringPtr text, std::uint8_t c) {
    if (text[0] < 255)
        text[++text[0]] = c;
}

void SetHtmlText(StringPtr text, const std::uint8_t* bytes, std::size_t length) {
    const std::size_t kept = std::min<std::size_t>(length, 255);
    std::memcpy(text + 1, bytes, kept);
    text[0] = static_cast<std::uint8_t>(kept);
}

bool IsAsciiText(ConstStringPtr text) {
    for (int i = 1; i <= text[0]; ++i)
        if (text[i] >= 0x80)
            return false;
    return true;
}

std::uint8_t AsciiLower(std::uint8_t c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<std::uint8_t>(c + 32) : c;
}


bool BytesAre(const std::uint8_t* bytes, const char* word) {
    for (std::size_t i = 0; word[i] != 0; ++i)
        if (AsciiLower(bytes[i]) != static_cast<std::uint8_t>(word[i]))
            return false;
    return true;
}

// The comment and script openers and closers, looked for only where they lie wholly in the text.
bool OpensComment(const std::uint8_t* text, std::uint32_t length, std::uint32_t i) {
    return std::uint64_t{i} + 3 < length && text[i + 1] == '!' && text[i + 2] == '-' && text[i + 3] == '-';
}

bool OpensScript(const std::uint8_t* text, std::uint32_t length, std::uint32_t i) {
    return std::uint64_t{i} + 6 < length && BytesAre(text + i + 1, "script");
}

bool ClosesComment(const std::uint8_t* text, std::uint32_t begin, std::uint32_t i) {
    return i >= begin + 2 && text[i - 1] == '-' && text[i - 2] == '-';
}

bool ClosesScript(const std::uint8_t* text, std::uint32_t begin, std::uint32_t i) {
    return i >= begin + 7 && text[i - 7] == '/' && BytesAre(text + i - 6, "script");
}

std::int16_t StoredLevel(int level) {
    return static_cast<std::int16_t>(std::clamp<int>(level, std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
}

void Attribute(const CPArray_T<CPHtmlItemOption>& attributes, const char* name, StringPtr value) {
    GetHtmlAttribute(attributes, CPPString::FromCString(name), value, true);
}

// A tag's name, matched ignoring case and diacritics: lowered once when it is plain ASCII, as
// nearly every name is, and compared as bytes; any other name goes through the platform compare.
class TagName {
public:
    explicit TagName(ConstStringPtr name) : mName(name), mAscii(IsAsciiText(name)) {
        if (mAscii)
            for (int i = 1; i <= name[0]; ++i)
                mLowered[i - 1] = static_cast<char>(AsciiLower(name[i]));
    }

    bool Is(std::string_view word, bool prefixOnly = false) const {
        if (mAscii) {
            const std::string_view lowered(mLowered, mName[0]);
            return prefixOnly ? lowered.starts_with(word) : lowered == word;
        }
        const CPPString wanted = CPPString::FromCString(std::string(word).c_str());
        return prefixOnly ? PStringBeginsWith(mName, wanted, false) : EqualPStrings(mName, wanted, false);
    }

private:
    ConstStringPtr mName;
    bool mAscii;
    char mLowered[255];
};

// Fills the item from the tag; answers the change of level and whether an item is recorded.
struct TagEffect {
    int levelChange = 0;
    bool record = false;
    bool recordBeforeChange = true;
    bool optionStarts = false;
    bool optionEnds = false;
};

// The item is cleared only by a tag that records one: most tags close a container or mark text.
TagEffect ReadPageTag(ConstStringPtr tagName, ConstStringPtr attributeText, CPHtmlParserItem& item) {
    static constexpr struct {
        std::string_view word;
        std::uint8_t kind;
    } kContainers[] = {{"html", kHtmlItemPage}, {"frameset", kHtmlItemFrameSet}, {"form", kHtmlItemForm},
                       {"table", kHtmlItemTable}, {"th", kHtmlItemHeader},       {"tr", kHtmlItemRow},
                       {"td", kHtmlItemData},     {"select", kHtmlItemSelect}};
    static constexpr std::string_view kClosers[] = {"/html", "/frameset", "/form", "/table", "/th",
                                                    "/tr",   "/td",       "/a",    "/select"};
    TagEffect effect;
    if (tagName[0] == 0)
        return effect;
    const TagName name(tagName);
    CPArray_T<CPHtmlItemOption> attributes;
    for (const auto& container : kContainers) {
        if (!name.Is(container.word))
            continue;
        item = CPHtmlParserItem{};
        item.kind = container.kind;
        if (item.kind == kHtmlItemForm) {
            ParseHtmlAttributes(attributeText, attributes);
            Attribute(attributes, "name", item.text1);
            Attribute(attributes, "action", item.text2);
            Attribute(attributes, "method", item.text3);
            Attribute(attributes, "target", item.text4);
        } else if (item.kind == kHtmlItemSelect) {
            ParseHtmlAttributes(attributeText, attributes);
            Attribute(attributes, "name", item.text1);
        }
        effect.record = true;
        effect.levelChange = 1;
        return effect;
    }
    for (const std::string_view closer : kClosers)
        if (name.Is(closer)) {
            effect.levelChange = -1;
            return effect;
        }
    if (name.Is("frame")) {
        ParseHtmlAttributes(attributeText, attributes);
        item = CPHtmlParserItem{};
        item.kind = kHtmlItemFrame;
        Attribute(attributes, "name", item.text1);
        Attribute(attributes, "src", item.text2);
        effect.record = true;
    } else if (name.Is("img")) {
        ParseHtmlAttributes(attributeText, attributes);
        item = CPHtmlParserItem{};
        item.kind = kHtmlItemImage;
        Attribute(attributes, "src", item.text1);
        Attribute(attributes, "alt", item.text2);
        effect.record = true;
    } else if (name.Is("input")) {
        ParseHtmlAttributes(attributeText, attributes);
        item = CPHtmlParserItem{};
        item.kind = kHtmlItemInput;
        Attribute(attributes, "name", item.text1);
        Attribute(attributes, "type", item.text2);
        Attribute(attributes, "value", item.text3);
        item.flag = HasHtmlAttribute(attributes, CPPString::FromCString("checked")) ? 1 : 0;
        effect.record = true;
    } else if (name.Is("a")) {
        // Every a tag nests, a link or not; only one with an href is an item.
        effect.levelChange = 1;
        if (FindTextInString(attributeText, CPPString::FromCString("href="), false) > 0) {
            ParseHtmlAttributes(attributeText, attributes);
            item = CPHtmlParserItem{};
            item.kind = kHtmlItemLink;
            Attribute(attributes, "href", item.text1);
            Attribute(attributes, "target", item.text2);
            Attribute(attributes, "onclick", item.text3);
            effect.record = true;
        }
    } else if (name.Is("option", true)) {
        ParseHtmlAttributes(attributeText, attributes);
        item = CPHtmlParserItem{};
        item.kind = kHtmlItemOption;
        Attribute(attributes, "value", item.text2);
        item.flag = HasHtmlAttribute(attributes, CPPString::FromCString("selected")) ? 1 : 0;
        effect.record = true;
        effect.levelChange = 1;
        effect.optionStarts = true;
    } else if (name.Is("/option")) {
        effect.levelChange = -1;
        effect.optionEnds = true;
    }
    return effect;
}

// Reads the attribute syntax over any bytes; `take` receives each name and value as byte ranges.
template <typename Take>
void ScanHtmlAttributes(const std::uint8_t* text, std::size_t length, Take take) {
    std::size_t pos = 0;
    while (pos < length) {
        while (pos < length && text[pos] == ' ')
            ++pos;
        if (pos >= length)
            break;
        std::size_t nameStart = pos;
        while (pos < length && text[pos] != '=' && text[pos] != ' ')
            ++pos;
        std::size_t nameEnd = pos;
        bool hasValue = false;
        if (pos < length && text[pos] == '=') {
            hasValue = true;
            ++pos;
        } else if (pos < length) {  // a space
            if (pos + 1 < length && text[pos + 1] == '=') {
                hasValue = true;
                pos += 2;
            } else {
                ++pos;
            }
        }
        std::size_t valueStart = pos;
        std::size_t valueEnd = pos;
        if (hasValue) {
            while (pos < length && text[pos] == ' ')
                ++pos;
            valueStart = pos;
            if (pos < length && text[pos] == '"') {
                ++pos;
                while (pos < length && text[pos] != '"')
                    ++pos;
                if (pos < length)
                    ++pos;  // the closing quote is kept
            } else {
                while (pos < length && text[pos] != ' ')
                    ++pos;
            }
            valueEnd = pos;
        }
        while (nameStart < nameEnd && text[nameStart] == ' ')
            ++nameStart;
        while (nameEnd > nameStart && text[nameEnd - 1] == ' ')
            --nameEnd;
        take(text + nameStart, nameEnd - nameStart, text + valueStart, valueEnd - valueStart);
    }
}

void TakeDataOption(CPArray_T<CPHtmlDataOption>& attributes, const std::uint8_t* name, std::size_t nameLength,
                    const std::uint8_t* value, std::size_t valueLength) {
    CPHtmlDataOption option{};
    SetHtmlText(option.name, name, nameLength);
    for (std::size_t part = 0; part < 4 && part * 255 < valueLength; ++part)
        SetHtmlText(option.value[part], value + part * 255, valueLength - part * 255);
    attributes.AddItem(option);
}

}  // namespace

void ParseHtmlItems(const std::uint8_t* text, std::uint32_t length, CPHtmlItemList& items) {
    items.RemoveAll();
    // An item a tag at most: the list grows into room set aside once rather than being moved
    // again and again as a page of thousands of rows fills it.
    const auto tags = static_cast<std::uint32_t>(std::count(text, text + length, '<'));
    items.SetAsideRoom(std::min(tags, kMostHtmlItems));
    bool inComment = false;
    bool inScript = false;
    bool inTag = false;
    bool readingName = false;
    bool collectingOption = false;
    bool full = false;
    int level = 0;
    Str255 name = {0};
    Str255 attributeText = {0};
    Str255 optionText = {0};
    std::uint32_t commentBegin = 0;
    std::uint32_t scriptBegin = 0;
    for (std::uint32_t i = 0; i < length; ++i) {
        const std::uint8_t c = text[i];
        if (inComment) {
            if (c == '>' && ClosesComment(text, commentBegin, i))
                inComment = false;
            continue;
        }
        if (c == '<' && OpensComment(text, length, i)) {
            inComment = true;
            inTag = false;
            commentBegin = i;
            i += 3;
            continue;
        }
        if (inScript) {
            if (c == '>' && ClosesScript(text, scriptBegin, i))
                inScript = false;
            continue;
        }
        if (c == '<' && OpensScript(text, length, i)) {
            inScript = true;
            inTag = false;
            scriptBegin = i;
            i += 6;
            continue;
        }
        if (c == '<') {
            inTag = true;
            readingName = true;
            name[0] = 0;
            attributeText[0] = 0;
            continue;
        }
        if (!inTag) {
            if (collectingOption)
                AppendHtmlChar(optionText, c);
            continue;
        }
        if (c != '>') {
            if (readingName && (c == ' ' || c == '\r' || c == '\n'))
                readingName = false;
            else
                AppendHtmlChar(readingName ? name : attributeText, c);
            continue;
        }
        inTag = false;
        CPHtmlParserItem item;
        const TagEffect effect = ReadPageTag(name, attributeText, item);
        if (effect.record) {
            item.level = StoredLevel(level);
            item.position = i + 1;
            if (items.GetCount() < kMostHtmlItems) {
                items.AddItem(item);
            } else if (!full) {
                full = true;
                platform::WriteTraceFormat("Page de plus de %u éléments : la suite n'est pas lue", kMostHtmlItems);
            }
        }
        level += effect.levelChange;
        if (effect.optionStarts) {
            collectingOption = true;
            optionText[0] = 0;
        }
        if (effect.optionEnds) {
            const std::uint32_t count = items.GetCount();
            if (count > 0) {
                CPHtmlParserItem last;
                items.GetItem(count, last);
                if (last.kind == kHtmlItemOption) {
                    std::memcpy(last.text1, optionText, sizeof(Str255));
                    items.SetItem(count, last);
                }
            }
            collectingOption = false;
        }
    }
}

std::uint32_t ParseHtmlTextRuns(std::uint32_t start, const std::uint8_t* source, std::uint32_t length,
                                CPHtmlRunList& runs) {
    runs.RemoveAll();
    const std::uint8_t* text = source + start;
    bool inComment = false;
    bool inScript = false;
    bool inTag = false;
    bool readingName = false;
    int level = 0;
    Str255 name = {0};
    Str255 attributeText = {0};
    std::uint32_t commentBegin = 0;
    std::uint32_t scriptBegin = 0;
    for (std::uint32_t i = 0; i < length; ++i) {
        const std::uint8_t c = text[i];
        if (inComment) {
            if (c == '>' && ClosesComment(text, commentBegin, i))
                inComment = false;
            continue;
        }
        if (c == '<' && OpensComment(text, length, i)) {
            inComment = true;
            inTag = false;
            commentBegin = i;
            i += 3;
            continue;
        }
        if (inScript) {
            if (c == '>' && ClosesScript(text, scriptBegin, i))
                inScript = false;
            continue;
        }
        if (c == '<' && OpensScript(text, length, i)) {
            inScript = true;
            inTag = false;
            scriptBegin = i;
            i += 6;
            continue;
        }
        if (c == '<') {
            // A closing tag at the range's own level leaves the cell.
            if (level == 0 && i + 1 < length && text[i + 1] == '/')
                return i;
            inTag = true;
            readingName = true;
            name[0] = 0;
            attributeText[0] = 0;
            continue;
        }
        if (!inTag)
            continue;
        if (c != '>') {
            if (readingName && c == ' ')
                readingName = false;
            else
                AppendHtmlChar(readingName ? name : attributeText, c);
            continue;
        }
        inTag = false;
        CPHtmlDataItem run{};
        run.level = StoredLevel(level);
        run.position = start + i + 1;
        static const struct {
            const char* word;
            std::uint8_t kind;
        } kRunTags[] = {{"span", kHtmlRunSpan}, {"font", kHtmlRunFont}, {"b", kHtmlRunBold},
                        {"i", kHtmlRunItalic},  {"li", kHtmlRunList}};
        static const char* const kRunClosers[] = {"/span", "/font", "/b", "/i", "/li"};
        const TagName tagName(name);
        bool known = false;
        for (const auto& tag : kRunTags)
            if (tagName.Is(tag.word)) {
                run.kind = tag.kind;
                if (run.kind == kHtmlRunFont) {
                    CPArray_T<CPHtmlDataOption> attributes;
                    ParseHtmlDataAttributes(attributeText, attributes);
                    GetHtmlDataAttribute(attributes, CPPString::FromCString("face"), run.text1);
                    GetHtmlDataAttribute(attributes, CPPString::FromCString("color"), run.text2);
                }
                if (runs.GetCount() < kMostHtmlItems)
                    runs.AddItem(run);
                ++level;
                known = true;
                break;
            }
        if (known)
            continue;
        for (const char* closer : kRunClosers)
            if (tagName.Is(closer)) {
                --level;
                known = true;
                break;
            }
        if (known)
            continue;
        if (tagName.Is("frame")) {
            CPArray_T<CPHtmlDataOption> attributes;
            ParseHtmlDataAttributes(attributeText, attributes);
            run.kind = kHtmlRunFrame;
            GetHtmlDataAttribute(attributes, CPPString::FromCString("name"), run.text1);
            GetHtmlDataAttribute(attributes, CPPString::FromCString("src"), run.text2);
            if (runs.GetCount() < kMostHtmlItems)
                runs.AddItem(run);
        } else if (name[0] > 0 && name[1] == '/') {
            --level;
        } else {
            ++level;
        }
    }
    return length;
}

void ParseHtmlAttributes(ConstStringPtr text, CPArray_T<CPHtmlItemOption>& attributes) {
    attributes.RemoveAll();
    ScanHtmlAttributes(text + 1, text[0],
                       [&](const std::uint8_t* name, std::size_t nameLength, const std::uint8_t* value,
                           std::size_t valueLength) {
                           CPHtmlItemOption option{};
                           SetHtmlText(option.name, name, nameLength);
                           SetHtmlText(option.value, value, valueLength);
                           attributes.AddItem(option);
                       });
}

void ParseHtmlDataAttributes(ConstStringPtr text, CPArray_T<CPHtmlDataOption>& attributes) {
    attributes.RemoveAll();
    ScanHtmlAttributes(text + 1, text[0],
                       [&](const std::uint8_t* name, std::size_t nameLength, const std::uint8_t* value,
                           std::size_t valueLength) {
                           TakeDataOption(attributes, name, nameLength, value, std::min<std::size_t>(valueLength, 255));
                       });
}

void ParseHtmlAttributesFromHandle(Handle text, CPArray_T<CPHtmlDataOption>& attributes) {
    attributes.RemoveAll();
    const std::size_t length = platform::GetHandleSize(text);
    if (length == 0)
        return;
    // The bytes are copied: adding an attribute may move memory blocks.
    const std::string bytes(reinterpret_cast<const char*>(platform::HandleData(text)), length);
    ScanHtmlAttributes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                       [&](const std::uint8_t* name, std::size_t nameLength, const std::uint8_t* value,
                           std::size_t valueLength) { TakeDataOption(attributes, name, nameLength, value, valueLength); });
}

bool GetHtmlAttribute(const CPArray_T<CPHtmlItemOption>& attributes, ConstStringPtr name, StringPtr value,
                      bool unquote) {
    CPHtmlItemOption option;
    for (std::uint32_t i = 1; i <= attributes.GetCount(); ++i) {
        attributes.GetItem(i, option);
        if (!EqualPStrings(option.name, name, false))
            continue;
        const std::uint8_t n = option.value[0];
        if (unquote && n >= 2 && option.value[1] == option.value[n] &&
            (option.value[1] == '"' || option.value[1] == '\''))
            SetHtmlText(value, option.value + 2, n - 2u);
        else
            std::memcpy(value, option.value, n + 1u);
        return true;
    }
    return false;
}

bool GetHtmlDataAttribute(const CPArray_T<CPHtmlDataOption>& attributes, ConstStringPtr name, StringPtr value) {
    CPHtmlDataOption option;
    for (std::uint32_t i = 1; i <= attributes.GetCount(); ++i) {
        attributes.GetItem(i, option);
        if (EqualPStrings(option.name, name, false)) {
            std::memcpy(value, option.value[0], option.value[0][0] + 1u);
            return true;
        }
    }
    return false;
}

bool HasHtmlAttribute(const CPArray_T<CPHtmlItemOption>& attributes, ConstStringPtr name) {
    CPHtmlItemOption option;
    for (std::uint32_t i = 1; i <= attributes.GetCount(); ++i) {
        attributes.GetItem(i, option);
        if (EqualPStrings(option.name, name, false))
            return true;
    }
    return false;
}

int FindTextInString(ConstStringPtr text, ConstStringPtr pattern, bool exact) {
    return FindPString(text, pattern, exact);
}

void GetHtmlItemName(const CPHtmlParserItem& item, StringPtr text) {
    text[0] = 0;
    switch (item.kind) {
    case kHtmlItemFrame:
    case kHtmlItemForm:
    case kHtmlItemInput:
    case kHtmlItemSelect:
    case kHtmlItemOption:
        std::memcpy(text, item.text1, item.text1[0] + 1u);
        break;
    case kHtmlItemImage:
        std::memcpy(text, item.text2, item.text2[0] + 1u);
        break;
    default:
        break;
    }
}

void GetHtmlItemValue(const CPHtmlParserItem& item, StringPtr text, int which) {
    text[0] = 0;
    if (which != 0) {
        if (item.kind == kHtmlItemLink)
            std::memcpy(text, item.text3, item.text3[0] + 1u);
        return;
    }
    switch (item.kind) {
    case kHtmlItemLink:
        std::memcpy(text, item.text1, item.text1[0] + 1u);
        if (item.text2[0] > 0) {
            AppendHtmlChar(text, '#');
            for (int i = 1; i <= item.text2[0]; ++i)
                AppendHtmlChar(text, item.text2[i]);
        }
        break;
    case kHtmlItemImage:
        std::memcpy(text, item.text1, item.text1[0] + 1u);
        break;
    case kHtmlItemInput:
        std::memcpy(text, item.text3, item.text3[0] + 1u);
        break;
    case kHtmlItemOption: {
        ConstStringPtr value = item.text2[0] > 0 ? item.text2 : item.text1;
        std::memcpy(text, value, value[0] + 1u);
        break;
    }
    default:
        break;
    }
}
