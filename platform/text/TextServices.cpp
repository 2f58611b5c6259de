#include "platform/text/TextServices.h"

#include "platform/text/StringBridge.h"

#include <QUuid>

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
    return Folded(StringWithPString(a), caseSensitive, diacriticSensitive) ==
           Folded(StringWithPString(b), caseSensitive, diacriticSensitive);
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
