#include "framework/internet/html/CPHtmlParser.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/text/CPPString.h"
#include "platform/system/Trace.h"

#include <algorithm>
#include <array>
#include <bit>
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

std::uint8_t AsciiLower(std::uint8_t c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<std::uint8_t>(c + 32) : c;
}

// A tag's name as the words are compared with it: looked at once a tag, then against each word.
// Plain ASCII names, nearly all of them, are lowered in place and need no platform compare.
class TagName {
public:
    explicit TagName(ConstStringPtr name) : mName(name), mAscii(true) {
        // Lowered and looked at in one pass; what is lowered of a name beyond ASCII is never read.
        for (int i = 1; i <= name[0]; ++i) {
            mAscii = mAscii && name[i] < 0x80;
            mLower[i - 1] = static_cast<char>(AsciiLower(name[i]));
        }
    }

    // Ignoring case and diacritics.
    bool Is(std::string_view word, bool prefixOnly = false) const {
        if (!mAscii)
            return IsFolded(word, prefixOnly);
        if (prefixOnly ? mName[0] < word.size() : mName[0] != word.size())
            return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (mLower[i] != word[i])
                return false;
        return true;
    }

    bool IsAscii() const { return mAscii; }
    std::string_view Lowered() const { return {mLower, mName[0]}; }

private:
    [[gnu::noinline]] bool IsFolded(std::string_view word, bool prefixOnly) const {
        const CPPString wanted = CPPString::FromCString(std::string(word).c_str());
        return prefixOnly ? PStringBeginsWith(mName, wanted, false) : EqualPStrings(mName, wanted, false);
    }

    ConstStringPtr mName;
    bool mAscii;
    char mLower[255];
};

// What a page's tag does, by its name.
enum class TagRole : std::uint8_t { kNone, kContainer, kCloser, kFrame, kImage, kInput, kAnchor, kOption, kOptionEnd };

struct TagWord {
    std::string_view word;
    TagRole role;
    std::uint8_t kind;
};

// In the order they are tried: the first that fits wins. "option" also takes any longer name it begins.
constexpr TagWord kTagWords[] = {
    {"html", TagRole::kContainer, kHtmlItemPage},   {"frameset", TagRole::kContainer, kHtmlItemFrameSet},
    {"form", TagRole::kContainer, kHtmlItemForm},   {"table", TagRole::kContainer, kHtmlItemTable},
    {"th", TagRole::kContainer, kHtmlItemHeader},   {"tr", TagRole::kContainer, kHtmlItemRow},
    {"td", TagRole::kContainer, kHtmlItemData},     {"select", TagRole::kContainer, kHtmlItemSelect},
    {"/html", TagRole::kCloser, 0},                 {"/frameset", TagRole::kCloser, 0},
    {"/form", TagRole::kCloser, 0},                 {"/table", TagRole::kCloser, 0},
    {"/th", TagRole::kCloser, 0},                   {"/tr", TagRole::kCloser, 0},
    {"/td", TagRole::kCloser, 0},                   {"/a", TagRole::kCloser, 0},
    {"/select", TagRole::kCloser, 0},               {"frame", TagRole::kFrame, kHtmlItemFrame},
    {"img", TagRole::kImage, kHtmlItemImage},       {"input", TagRole::kInput, kHtmlItemInput},
    {"a", TagRole::kAnchor, kHtmlItemLink},         {"option", TagRole::kOption, kHtmlItemOption},
    {"/option", TagRole::kOptionEnd, 0}};
constexpr std::size_t kLongestTagWord = 9;

// The words by length: a page has tens of thousands of tags, and a plain ASCII name is compared
// with the few words of its own length only.
struct TagWordsByLength {
    std::uint8_t first[kLongestTagWord + 2] = {};
    std::uint8_t order[std::size(kTagWords)] = {};
    constexpr TagWordsByLength() {
        std::size_t at = 0;
        for (std::size_t length = 0; length <= kLongestTagWord; ++length) {
            first[length] = static_cast<std::uint8_t>(at);
            for (std::size_t i = 0; i < std::size(kTagWords); ++i)
                if (kTagWords[i].word.size() == length)
                    order[at++] = static_cast<std::uint8_t>(i);
        }
        first[kLongestTagWord + 1] = static_cast<std::uint8_t>(at);
    }
};
constexpr TagWordsByLength kTagWordsByLength;

// A name of up to 8 plain ASCII characters, lowered, as the bytes of one number (the first the
// lowest): a page's tag is then told from each word of its length by one compare.
constexpr std::size_t kLongestKeyedName = 8;
constexpr std::uint64_t TagKey(std::string_view lowered) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < lowered.size() && i < kLongestKeyedName; ++i)
        key |= std::uint64_t{static_cast<std::uint8_t>(lowered[i])} << (8 * i);
    return key;
}
constexpr auto kTagWordKeys = [] {
    std::array<std::uint64_t, std::size(kTagWords)> keys{};
    for (std::size_t i = 0; i < std::size(kTagWords); ++i)
        keys[i] = TagKey(kTagWords[i].word);
    return keys;
}();
constexpr std::uint64_t kOptionKey = TagKey("option");

// The word of a lowered ASCII name of `length` characters (1 to 8) by its key; null for none.
const TagWord* FindTagWordByKey(std::uint64_t key, std::size_t length) {
    for (std::size_t k = kTagWordsByLength.first[length]; k < kTagWordsByLength.first[length + 1]; ++k)
        if (kTagWordKeys[kTagWordsByLength.order[k]] == key)
            return &kTagWords[kTagWordsByLength.order[k]];
    if (length > 6 && (key & 0xFFFFFFFFFFFFu) == kOptionKey)
        for (const TagWord& word : kTagWords)
            if (word.role == TagRole::kOption)
                return &word;
    return nullptr;
}

// The word a tag's name is, ignoring case and diacritics; null for none.
const TagWord* FindTagWord(const TagName& name) {
    if (!name.IsAscii()) {
        for (const TagWord& word : kTagWords)
            if (name.Is(word.word, word.role == TagRole::kOption))
                return &word;
        return nullptr;
    }
    const std::string_view lowered = name.Lowered();
    if (lowered.size() <= kLongestKeyedName)
        return lowered.empty() ? nullptr : FindTagWordByKey(TagKey(lowered), lowered.size());
    if (lowered.size() <= kLongestTagWord)
        for (std::size_t k = kTagWordsByLength.first[lowered.size()]; k < kTagWordsByLength.first[lowered.size() + 1]; ++k)
            if (std::memcmp(kTagWords[kTagWordsByLength.order[k]].word.data(), lowered.data(), lowered.size()) == 0)
                return &kTagWords[kTagWordsByLength.order[k]];
    if (lowered.size() > 6 && std::memcmp(lowered.data(), "option", 6) == 0)
        for (const TagWord& word : kTagWords)
            if (word.role == TagRole::kOption)
                return &word;
    return nullptr;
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

// Fills the item from the tag; answers the change of level and whether an item is recorded.
struct TagEffect {
    int levelChange = 0;
    bool record = false;
    bool recordBeforeChange = true;
    bool optionStarts = false;
    bool optionEnds = false;
};

TagEffect ReadPageTag(const TagWord* word, ConstStringPtr attributeText, CPHtmlParserItem& item) {
    TagEffect effect;
    if (word == nullptr)
        return effect;
    CPArray_T<CPHtmlItemOption> attributes;
    switch (word->role) {
    case TagRole::kNone:
        break;
    case TagRole::kContainer:
        item.kind = word->kind;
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
        break;
    case TagRole::kCloser:
        effect.levelChange = -1;
        break;
    case TagRole::kFrame:
        ParseHtmlAttributes(attributeText, attributes);
        item.kind = kHtmlItemFrame;
        Attribute(attributes, "name", item.text1);
        Attribute(attributes, "src", item.text2);
        effect.record = true;
        break;
    case TagRole::kImage:
        ParseHtmlAttributes(attributeText, attributes);
        item.kind = kHtmlItemImage;
        Attribute(attributes, "src", item.text1);
        Attribute(attributes, "alt", item.text2);
        effect.record = true;
        break;
    case TagRole::kInput:
        ParseHtmlAttributes(attributeText, attributes);
        item.kind = kHtmlItemInput;
        Attribute(attributes, "name", item.text1);
        Attribute(attributes, "type", item.text2);
        Attribute(attributes, "value", item.text3);
        item.flag = HasHtmlAttribute(attributes, CPPString::FromCString("checked")) ? 1 : 0;
        effect.record = true;
        break;
    case TagRole::kAnchor:
        // Every a tag nests, a link or not; only one with an href is an item.
        effect.levelChange = 1;
        if (FindTextInString(attributeText, CPPString::FromCString("href="), false) > 0) {
            ParseHtmlAttributes(attributeText, attributes);
            item.kind = kHtmlItemLink;
            Attribute(attributes, "href", item.text1);
            Attribute(attributes, "target", item.text2);
            Attribute(attributes, "onclick", item.text3);
            effect.record = true;
        }
        break;
    case TagRole::kOption:
        ParseHtmlAttributes(attributeText, attributes);
        item.kind = kHtmlItemOption;
        Attribute(attributes, "value", item.text2);
        item.flag = HasHtmlAttribute(attributes, CPPString::FromCString("selected")) ? 1 : 0;
        effect.record = true;
        effect.levelChange = 1;
        effect.optionStarts = true;
        break;
    case TagRole::kOptionEnd:
        effect.levelChange = -1;
        effect.optionEnds = true;
        break;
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

void CPHtmlItemList::RemoveAll() {
    mRows.clear();
    mTexts.clear();
}

void CPHtmlItemList::AddItem(const CPHtmlParserItem& item) {
    Row row{item.kind, item.flag, item.level, item.position, kNoTexts};
    if (item.text1[0] != 0 || item.text2[0] != 0 || item.text3[0] != 0 || item.text4[0] != 0) {
        row.texts = static_cast<std::uint32_t>(mTexts.size());
        for (ConstStringPtr text : {item.text1, item.text2, item.text3, item.text4})
            mTexts.insert(mTexts.end(), text, text + text[0] + 1);
    }
    mRows.push_back(row);
}

void CPHtmlItemList::GetItem(std::uint32_t index, CPHtmlParserItem& item) const {
    if (index == 0 || index > mRows.size())
        throw CPException::FromCode(cp_error::kBadIndex);
    const Row& row = mRows[index - 1];
    item = CPHtmlParserItem{};
    item.kind = row.kind;
    item.flag = row.flag;
    item.level = row.level;
    item.position = row.position;
    if (row.texts == kNoTexts)
        return;
    const std::uint8_t* at = mTexts.data() + row.texts;
    for (StringPtr text : {item.text1, item.text2, item.text3, item.text4}) {
        std::memcpy(text, at, at[0] + 1u);
        at += at[0] + 1u;
    }
}

void CPHtmlItemList::SetLastText1(ConstStringPtr text) {
    CPHtmlParserItem last;
    GetItem(GetCount(), last);
    std::memcpy(last.text1, text, text[0] + 1u);
    // The last item's texts, when it has any, are the last ones kept: they are made again.
    if (mRows.back().texts != kNoTexts)
        mTexts.resize(mRows.back().texts);
    mRows.pop_back();
    AddItem(last);
}

namespace {

// What ends a page tag's name: its separators, its end, or a '<' that starts another.
constexpr auto kEndsTagName = [] {
    std::array<bool, 256> ends{};
    for (const unsigned char c : {' ', '\r', '\n', '<', '>'})
        ends[c] = true;
    return ends;
}();

// The key of a tag's name of `size` characters (8 at most) at `name`, `room` bytes being readable
// there; false for a name beyond ASCII. Eight bytes are lowered at once where they can be read.
bool ShortNameKey(const std::uint8_t* name, std::uint32_t size, std::uint32_t room, std::uint64_t& key) {
    static_assert(std::endian::native == std::endian::little, "a key's first character is its lowest byte");
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    std::uint64_t bytes = 0;
    if (room >= 8) {
        std::memcpy(&bytes, name, 8);
        bytes &= size == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * size)) - 1;
    } else {
        for (std::uint32_t k = 0; k < size; ++k)
            bytes |= std::uint64_t{name[k]} << (8 * k);
    }
    if ((bytes & (kOnes * 0x80)) != 0)
        return false;
    // Each byte below 0x80: adding to it carries into no other. 'A' to 'Z' get their 0x20 bit.
    const std::uint64_t fromA = bytes + kOnes * (0x80 - 'A');
    const std::uint64_t pastZ = bytes + kOnes * (0x80 - 'Z' - 1);
    key = bytes | ((fromA & ~pastZ & (kOnes * 0x80)) >> 2);
    return true;
}

// Where the comment opened at `begin` ends: its closing '>', or the text's length.
std::uint32_t SkipComment(const std::uint8_t* text, std::uint32_t length, std::uint32_t begin) {
    std::uint32_t i = begin + 4;
    while (i < length && !(text[i] == '>' && ClosesComment(text, begin, i)))
        ++i;
    return i;
}

// Where the script opened at `begin` ends: its closing '>', or the text's length. A comment in it
// is passed over whole, its "</script>" too.
std::uint32_t SkipScript(const std::uint8_t* text, std::uint32_t length, std::uint32_t begin) {
    std::uint32_t i = begin + 7;
    for (; i < length; ++i) {
        if (text[i] == '<' && OpensComment(text, length, i))
            i = SkipComment(text, length, i);
        else if (text[i] == '>' && ClosesScript(text, begin, i))
            break;
    }
    return i;
}

// Said once a page: the items past the list's reach are not read.
void NoteFullPage(bool& full) {
    if (!full) {
        full = true;
        platform::WriteTraceFormat("Page de plus de %u éléments : la suite n'est pas lue", kMostHtmlItems);
    }
}

}  // namespace

void ParseHtmlItems(const std::uint8_t* text, std::uint32_t length, CPHtmlItemList& items) {
    items.RemoveAll();
    bool collectingOption = false;
    bool full = false;
    int level = 0;
    Str255 name = {0};
    Str255 attributeText = {0};
    Str255 optionText = {0};
    // The tag's texts are made with their lengths aside, written once the tag ends.
    unsigned nameLength = 0;
    unsigned attributeLength = 0;
    std::uint64_t nameKey = 0;
    bool keyed = false;
    for (std::uint32_t i = 0; i < length; ++i) {
        const std::uint8_t c = text[i];
        // A comment, and a script with the comments in it, are passed over whole.
        if (c == '<' && OpensComment(text, length, i)) {
            i = SkipComment(text, length, i);
            continue;
        }
        if (c == '<' && OpensScript(text, length, i)) {
            i = SkipScript(text, length, i);
            continue;
        }
        if (c == '<') {
            // The tag's name, then its attributes, each read in one stretch up to the next '<'
            // or '>': a '<' starts the tag again, as the loop finds it.
            // A short ASCII name is lowered into its key on the way.
            std::uint32_t j = i + 1;
            while (j < length && !kEndsTagName[text[j]])
                ++j;
            keyed = j - i - 1 <= kLongestKeyedName && ShortNameKey(text + i + 1, j - i - 1, length - i - 1, nameKey);
            nameLength = std::min<std::uint32_t>(j - i - 1, 255);
            // A keyed name is known by its key alone.
            if (!keyed)
                std::memcpy(name + 1, text + i + 1, nameLength);
            attributeLength = 0;
            if (j < length && text[j] != '<' && text[j] != '>') {
                const std::uint32_t from = ++j;
                while (j < length && text[j] != '<' && text[j] != '>')
                    ++j;
                attributeLength = std::min<std::uint32_t>(j - from, 255);
                std::memcpy(attributeText + 1, text + from, attributeLength);
            }
            // A tag left open at the end records nothing; one cut by a '<' is read again from there.
            if (j >= length)
                break;
            if (text[j] == '<') {
                i = j - 1;
                continue;
            }
            i = j;
        } else {
            if (collectingOption) {
                AppendHtmlChar(optionText, c);
            } else {
                // Text between tags counts for nothing: on to the next tag at once.
                const void* next = std::memchr(text + i + 1, '<', length - i - 1);
                i = next != nullptr ? static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(next) - text) - 1
                                    : length - 1;
            }
            continue;
        }
        name[0] = static_cast<std::uint8_t>(nameLength);
        const TagWord* word = nameLength == 0 ? nullptr
                              : keyed        ? FindTagWordByKey(nameKey, nameLength)
                                             : FindTagWord(TagName(name));
        // Rows, cells and their closers, nearly every tag of a long page, at once.
        if (word != nullptr && word->role == TagRole::kCloser) {
            --level;
            continue;
        }
        if (word != nullptr && word->role == TagRole::kContainer && word->kind != kHtmlItemForm &&
            word->kind != kHtmlItemSelect) {
            if (items.GetCount() < kMostHtmlItems)
                items.AddItemWithoutTexts(word->kind, StoredLevel(level), i + 1);
            else
                NoteFullPage(full);
            ++level;
            continue;
        }
        attributeText[0] = static_cast<std::uint8_t>(attributeLength);
        // Only the texts' lengths are cleared: the list keeps no byte past them, and clearing
        // a kilobyte for each tag of a long page costs more than reading it.
        CPHtmlParserItem item;
        item.kind = 0;
        item.flag = 0;
        item.text1[0] = item.text2[0] = item.text3[0] = item.text4[0] = 0;
        item.level = StoredLevel(level);
        item.position = i + 1;
        const TagEffect effect = ReadPageTag(word, attributeText, item);
        if (effect.record) {
            if (items.GetCount() < kMostHtmlItems)
                items.AddItem(item);
            else
                NoteFullPage(full);
        }
        level += effect.levelChange;
        if (effect.optionStarts) {
            collectingOption = true;
            optionText[0] = 0;
        }
        if (effect.optionEnds) {
            const std::uint32_t count = items.GetCount();
            if (count > 0 && items.Kind(count) == kHtmlItemOption)
                items.SetLastText1(optionText);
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
    // Only their lengths are set: a cell's runs are read for each cell a walk reads.
    Str255 name;
    Str255 attributeText;
    name[0] = attributeText[0] = 0;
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
        if (!inTag) {
            // A cell's text between its tags counts for nothing: on to the next tag at once.
            const void* next = std::memchr(text + i + 1, '<', length - i - 1);
            i = next != nullptr ? static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(next) - text) - 1
                                : length - 1;
            continue;
        }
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
            std::string_view word;
            std::uint8_t kind;
        } kRunTags[] = {{"span", kHtmlRunSpan}, {"font", kHtmlRunFont}, {"b", kHtmlRunBold},
                        {"i", kHtmlRunItalic},  {"li", kHtmlRunList}};
        static const std::string_view kRunClosers[] = {"/span", "/font", "/b", "/i", "/li"};
        const TagName tag(name);
        bool known = false;
        for (const auto& runTag : kRunTags)
            if (tag.Is(runTag.word)) {
                run.kind = runTag.kind;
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
        for (const std::string_view closer : kRunClosers)
            if (tag.Is(closer)) {
                --level;
                known = true;
                break;
            }
        if (known)
            continue;
        if (tag.Is("frame")) {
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
