#include "platform/text/TextServices.h"

#include "platform/text/StringBridge.h"

#include <QUuid>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace platform {

namespace {

// Our folding for comparisons without diacritics: decompose, then drop the combining marks.
QString WithoutDiacritics(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (QChar ch : decomposed)
        if (!ch.isMark())
            folded.append(ch);
    return folded;
}

QString Folded(const QString& text, bool caseSensitive, bool diacriticSensitive) {
    QString result = diacriticSensitive ? text.normalized(QString::NormalizationForm_D) : WithoutDiacritics(text);
    if (!caseSensitive)
        result = result.toCaseFolded();
    return result;
}

// A text folds character by character: no Mac Roman character decomposes to a leading mark and
// case folding looks at no neighbour. So each byte's folded units are worked out once, and texts
// are compared by walking their bytes' units, without decoding or normalizing them each time.
struct FoldTable {
    std::array<std::uint16_t, 257> start{};
    std::u16string units;
};

const FoldTable& FoldTableFor(bool caseSensitive, bool diacriticSensitive) {
    // Never destroyed: texts are still compared while the program's statics go (an account kept in
    // one is closed then).
    static const std::array<FoldTable, 4>& tables = *new std::array<FoldTable, 4>([] {
        std::array<FoldTable, 4> built;
        for (std::size_t mode = 0; mode < built.size(); ++mode) {
            FoldTable& table = built[mode];
            for (int byte = 0; byte < 256; ++byte) {
                table.start[static_cast<std::size_t>(byte)] = static_cast<std::uint16_t>(table.units.size());
                if (byte != 0) {
                    const unsigned char text[] = {1, static_cast<unsigned char>(byte)};
                    table.units += FoldedText(text, (mode & 2) != 0, (mode & 1) != 0);
                }
            }
            table.start[256] = static_cast<std::uint16_t>(table.units.size());
        }
        return built;
    }());
    return tables[(caseSensitive ? 2 : 0) + (diacriticSensitive ? 1 : 0)];
}

// The folded units of some bytes, one at a time, up to the first NUL (where a text read by the
// platform ends).
class FoldedUnits {
public:
    FoldedUnits(const FoldTable& table, const unsigned char* bytes, std::size_t count)
        : mTable(table), mBytes(bytes), mEnd(bytes + count) {}

    bool Next(char16_t& unit) {
        while (mUnit == mUnitsEnd) {
            if (mBytes == mEnd || *mBytes == 0)
                return false;
            mUnit = mTable.units.data() + mTable.start[*mBytes];
            mUnitsEnd = mTable.units.data() + mTable.start[*mBytes + 1u];
            ++mBytes;
        }
        unit = *mUnit++;
        return true;
    }

private:
    const FoldTable& mTable;
    const unsigned char* mBytes;
    const unsigned char* mEnd;
    const char16_t* mUnit = nullptr;
    const char16_t* mUnitsEnd = nullptr;
};

bool SameFolded(const FoldTable& table, const unsigned char* a, std::size_t countA, const unsigned char* b,
                std::size_t countB) {
    FoldedUnits left(table, a, countA);
    FoldedUnits right(table, b, countB);
    char16_t x = 0;
    char16_t y = 0;
    for (;;) {
        const bool moreLeft = left.Next(x);
        if (moreLeft != right.Next(y))
            return false;
        if (!moreLeft)
            return true;
        if (x != y)
            return false;
    }
}

// A character's case form when Mac Roman can hold it; else the character itself, so that one
// Greek letter (µ, π, Ω) does not empty the whole text.
QString CaseFormOrSelf(QChar ch, const QString& form) {
    std::string bytes;
    return StringToMacRoman(form, bytes) ? form : QString(ch);
}

}  // namespace

bool EqualTexts(const unsigned char* a, const unsigned char* b, bool caseSensitive, bool diacriticSensitive) {
    // Mac Roman has no combining marks and no two canonically equivalent spellings: compared
    // exactly, two texts are equal when their bytes are (up to a NUL, where a text read by the
    // platform ends), without decoding and normalizing them.
    if (caseSensitive && diacriticSensitive) {
        const auto length = [](const unsigned char* text) {
            const void* nul = std::memchr(text + 1, 0, text[0]);
            return nul != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - (text + 1))
                                  : static_cast<std::size_t>(text[0]);
        };
        const std::size_t size = length(a);
        return size == length(b) && std::memcmp(a + 1, b + 1, size) == 0;
    }
    // No text at all reads as an empty one, as the platform decodes it.
    const unsigned char empty[] = {0};
    const unsigned char* left = a != nullptr ? a : empty;
    const unsigned char* right = b != nullptr ? b : empty;
    return SameFolded(FoldTableFor(caseSensitive, diacriticSensitive), left + 1, left[0], right + 1, right[0]);
}

std::u16string FoldedText(const unsigned char* pstring, bool caseSensitive, bool diacriticSensitive) {
    const QString folded = Folded(StringWithPString(pstring), caseSensitive, diacriticSensitive);
    return std::u16string(reinterpret_cast<const char16_t*>(folded.utf16()), static_cast<std::size_t>(folded.size()));
}

int FindText(const unsigned char* text, const unsigned char* pattern, bool caseSensitive, bool diacriticSensitive) {
    const int length = text[0];
    const int patternLength = pattern[0];
    if (patternLength == 0 || patternLength > length)
        return 0;
    const FoldTable& table = FoldTableFor(caseSensitive, diacriticSensitive);
    const auto count = static_cast<std::size_t>(patternLength);
    for (int position = 1; position <= length - patternLength + 1; ++position)
        if (SameFolded(table, text + position, count, pattern + 1, count))
            return position;
    return 0;
}

int CompareTexts(const unsigned char* a, const unsigned char* b) {
    // Sorts compare the same names many times over: most pairs are told apart by their first
    // differing bytes when both are ASCII, each its own decomposition and a character of its
    // own, without decomposing either text. The texts end at a NUL, as they convert.
    if (a != nullptr && b != nullptr) {
        const auto length = [](const unsigned char* text) {
            const void* nul = std::memchr(text + 1, 0, text[0]);
            return nul != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - (text + 1))
                                  : std::size_t{text[0]};
        };
        const std::size_t lengthA = length(a);
        const std::size_t lengthB = length(b);
        std::size_t at = 0;
        while (at < lengthA && at < lengthB && a[at + 1] == b[at + 1])
            ++at;
        if (at == lengthA && at == lengthB)
            return 0;
        const bool asciiA = at == lengthA || a[at + 1] < 0x80;
        const bool asciiB = at == lengthB || b[at + 1] < 0x80;
        if (asciiA && asciiB)
            return at == lengthA ? -1 : (at == lengthB ? 1 : (a[at + 1] < b[at + 1] ? -1 : 1));
    }
    const int order = TextSortKey(a).compare(TextSortKey(b));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::u16string TextSortKey(const unsigned char* pstring) {
    const QString decomposed = StringWithPString(pstring).normalized(QString::NormalizationForm_D);
    return std::u16string(reinterpret_cast<const char16_t*>(decomposed.utf16()),
                          static_cast<std::size_t>(decomposed.size()));
}

void UppercaseText(unsigned char* pstring) {
    const QString text = StringWithPString(pstring);
    QString upper;
    upper.reserve(text.size());
    for (QChar ch : text)
        upper += CaseFormOrSelf(ch, QString(ch).toUpper());
    StringToPString(upper, pstring);
}

void CapitalizeText(unsigned char* pstring) {
    // A word is any run of characters between spaces, tabs and line ends.
    QString text = StringWithPString(pstring);
    bool wordStart = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.isSpace()) {
            wordStart = true;
            continue;
        }
        const QChar changed = wordStart ? ch.toUpper() : ch.toLower();
        text[i] = CaseFormOrSelf(ch, QString(changed)).at(0);
        wordStart = false;
    }
    StringToPString(text, pstring);
}

void Utf8ToPString(const char* utf8, std::size_t size, unsigned char* dest) {
    StringToPString(QString::fromUtf8(utf8, static_cast<qsizetype>(size)), dest);
}

std::string PStringToUtf8(const unsigned char* pstring) {
    return StringWithPString(pstring).toStdString();
}

void MakeUuidText(unsigned char* dest) {
    const QString text = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    StringToPString(text, dest);
}

}  // namespace platform
