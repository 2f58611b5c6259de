#include "platform/text/StringBridge.h"

#include "platform/text/MacRoman.h"

#include <cstring>

namespace platform {

namespace {
// Texts from the platform keep one character less than a Pascal string can hold.
constexpr int kMaxBridgedLength = 254;
}  // namespace

QString StringFromMacRoman(const char* bytes, std::size_t count) {
    QString text;
    text.resize(static_cast<qsizetype>(count));
    for (std::size_t i = 0; i < count; ++i)
        text[static_cast<qsizetype>(i)] = QChar(MacRomanToUnicode(static_cast<unsigned char>(bytes[i])));
    return text;
}

QString StringWithPString(const unsigned char* pstring) {
    if (pstring == nullptr)
        return QString();
    const char* chars = reinterpret_cast<const char*>(pstring + 1);
    std::size_t length = pstring[0];
    const void* nul = std::memchr(chars, 0, length);
    if (nul != nullptr)
        length = static_cast<const char*>(nul) - chars;
    return StringFromMacRoman(chars, length);
}

bool StringToMacRoman(const QString& text, std::string& out) {
    // Texts from the file system or the keyboard may come decomposed; Mac Roman holds composed letters.
    const QString composed = text.normalized(QString::NormalizationForm_C);
    out.clear();
    out.reserve(static_cast<std::size_t>(composed.size()));
    for (QChar ch : composed) {
        unsigned char byte = 0;
        if (!UnicodeToMacRoman(ch.unicode(), byte)) {
            out.clear();
            return false;
        }
        out.push_back(static_cast<char>(byte));
    }
    return true;
}

unsigned char* StringToPString(const QString& text, unsigned char* dest) {
    std::string bytes;
    dest[0] = 0;
    if (!StringToMacRoman(text, bytes))
        return dest;
    const std::size_t length = std::min<std::size_t>(bytes.size(), kMaxBridgedLength);
    std::memcpy(dest + 1, bytes.data(), length);
    dest[0] = static_cast<unsigned char>(length);
    return dest;
}

}  // namespace platform
