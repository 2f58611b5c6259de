/*
 * Converts text between QString and bytes held as Pascal strings, C strings, sized buffers, memory
 * blocks and file paths. Plain Pascal strings are read through StringFromMacRoman, and input with
 * a named encoding goes through Decode. Text is composed before it is written in Mac Roman, so
 * that an accented letter can find its single byte. The Pascal and C string writers give an empty
 * result when one character has no Mac Roman byte, while the handle writers put "?" in its place.
 * Output buffers belong to the caller, and their size is not checked.
 */
#include "platform/text/StringBridge.h"

#include "platform/text/MacRoman.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {
// Texts from the platform keep one character less than a Pascal string can hold.
constexpr int kMaxBridgedLength = 254;
}  // namespace

QString StringFromMacRoman(const char* bytes, std::size_t count) {
    QString text;
    text.resize(static_cast<qsizetype>(count));
    // One byte gives exactly one UTF-16 unit, so the text is sized once and filled by index.
    for (std::size_t i = 0; i < count; ++i)
        text[static_cast<qsizetype>(i)] = QChar(MacRomanToUnicode(static_cast<unsigned char>(bytes[i])));
    return text;
}

QString StringWithPString(const unsigned char* pstring) {
    if (pstring == nullptr)
        return QString();
    const char* chars = reinterpret_cast<const char*>(pstring + 1);
    // The length byte is only an upper bound: a length of 5 with the bytes a, b, NUL, c, d gives
    // "ab", as the NUL is found at offset 2.
    std::size_t length = pstring[0];
    const void* nul = std::memchr(chars, 0, length);
    if (nul != nullptr)
        length = static_cast<const char*>(nul) - chars;
    return StringFromMacRoman(chars, length);
}

std::size_t StringToMacRomanReplacing(const QString& text, std::string& out) {
    // Texts from the file system or the keyboard may come decomposed; Mac Roman holds composed letters.
    const QString composed = text.normalized(QString::NormalizationForm_C);
    out.clear();
    out.reserve(static_cast<std::size_t>(composed.size()));
    // Zero at the end tells StringToMacRoman that nothing was lost. A "?" already in the text has
    // its own byte and is not counted.
    std::size_t replaced = 0;
    for (qsizetype i = 0; i < composed.size(); ++i) {
        const QChar ch = composed.at(i);
        unsigned char byte = 0;
        if (!UnicodeToMacRoman(ch.unicode(), byte)) {
            // One "?" for a character outside the basic plane too.
            if (ch.isHighSurrogate() && i + 1 < composed.size() && composed.at(i + 1).isLowSurrogate())
                ++i;
            byte = '?';
            ++replaced;
        }
        out.push_back(static_cast<char>(byte));
    }
    return replaced;
}

bool StringToMacRoman(const QString& text, std::string& out) {
    if (StringToMacRomanReplacing(text, out) == 0)
        return true;
    // The text with "?" in it is dropped, so a caller that ignores the result gets nothing rather
    // than altered text.
    out.clear();
    return false;
}

unsigned char* StringToPString(const QString& text, unsigned char* dest) {
    std::string bytes;
    // Set first, so that the early return leaves a valid empty Pascal string instead of the
    // buffer's old contents.
    dest[0] = 0;
    if (!StringToMacRoman(text, bytes))
        return dest;
    // A U+0000 ends the text.
    const std::size_t length = std::min<std::size_t>(strnlen(bytes.c_str(), bytes.size()), kMaxBridgedLength);
    // A text of 300 characters is cut to 254, filling dest[1] to dest[254]. Each character is one
    // byte here, so the cut cannot split one.
    std::memcpy(dest + 1, bytes.data(), length);
    dest[0] = static_cast<unsigned char>(length);
    return dest;
}

namespace {

// Mac Roman and Latin-1 have a character for each byte value and cannot fail; only the decoder
// branch rejects input.
std::optional<QString> Decode(const char* bytes, std::size_t size, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::MacRoman:
        return StringFromMacRoman(bytes, size);
    case TextEncoding::ISOLatin1:
        return QString::fromLatin1(bytes, static_cast<qsizetype>(size));
    case TextEncoding::UTF8:
    case TextEncoding::WindowsLatin1: {
        // Stateless: a sequence cut at the end is an error, not the start of more to come.
        QStringDecoder decoder = encoding == TextEncoding::UTF8
                                     ? QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless)
                                     : QStringDecoder("windows-1252", QStringDecoder::Flag::Stateless);
        // The windows-1252 codec is looked up by name and depends on the Qt build. Without it the
        // result is none, just as for invalid bytes.
        if (!decoder.isValid())
            return std::nullopt;
        // decode() returns a proxy that converts when it is turned into a QString. The declared
        // type therefore matters: with auto, hasError() would be asked before any byte was
        // decoded.
        QString text = decoder.decode(QByteArrayView(bytes, static_cast<qsizetype>(size)));
        if (decoder.hasError())
            return std::nullopt;
        return text;
    }
    }
    return std::nullopt;
}

// Every character in the encoding, "?" for those it cannot hold.
std::string EncodeLossy(const QString& text, TextEncoding encoding) {
    // An e followed by U+0301 becomes one é, which Latin-1 holds as 0xE9; left decomposed, it
    // would come out as "e?".
    const QString composed = text.normalized(QString::NormalizationForm_C);
    switch (encoding) {
    case TextEncoding::MacRoman: {
        std::string out;
        StringToMacRomanReplacing(composed, out);
        return out;
    }
    case TextEncoding::ISOLatin1: {
        std::string out;
        // Latin-1 bytes equal the first 256 Unicode code points, so U+00E9 gives 0xE9 while the
        // euro sign, U+20AC, gives "?".
        for (QChar ch : composed)
            out.push_back(ch.unicode() < 0x100 ? static_cast<char>(ch.unicode()) : '?');
        return out;
    }
    case TextEncoding::UTF8:
        return composed.toStdString();
    case TextEncoding::WindowsLatin1: {
        QStringEncoder encoder("windows-1252", QStringEncoder::Flag::Default);
        // Latin-1 differs from Windows-1252 only in 0x80 to 0x9F, so most text survives this
        // fallback, but a euro sign becomes "?".
        if (!encoder.isValid())
            return EncodeLossy(text, TextEncoding::ISOLatin1);
        const QByteArray bytes = encoder.encode(composed);
        return bytes.toStdString();
    }
    }
    return {};
}

}  // namespace

std::optional<QString> StringWithPString(const unsigned char* pstring, TextEncoding encoding) {
    // pstring must not be null here, unlike in the overload without an encoding.
    const char* chars = reinterpret_cast<const char*>(pstring + 1);
    std::size_t length = pstring[0];
    if (const void* nul = std::memchr(chars, 0, length))
        length = static_cast<const char*>(nul) - chars;
    return Decode(chars, length, encoding);
}

std::optional<QString> StringWithPtr(const void* bytes, std::uint32_t size, TextEncoding encoding) {
    // No NUL is looked for, so NUL bytes inside the range become U+0000 characters.
    return Decode(static_cast<const char*>(bytes), size, encoding);
}

std::optional<QString> StringWithHandle(Handle handle, TextEncoding encoding) {
    if (handle == nullptr)
        return QString();
    // The saved state is put back at the end instead of simply unlocking, so a block the caller
    // had already locked stays locked.
    const std::uint8_t state = HGetState(handle);
    HLock(handle);
    std::optional<QString> text = Decode(reinterpret_cast<const char*>(HandleData(handle)), GetHandleSize(handle), encoding);
    HSetState(handle, state);
    return text;
}

QString StringWithFourCharCode(std::uint32_t code) {
    QString text;
    // 0x54455854 gives "TEXT". The bytes are not read as Mac Roman, where 0xA5 would be a bullet.
    for (int shift = 24; shift >= 0; shift -= 8)
        text.append(QChar(static_cast<char16_t>((code >> shift) & 0xFF)));
    return text;
}

QString StringWithFileSpecPath(const unsigned char* path) {
    return StringWithPString(path);
}

char* StringToCString(const QString& text, char* dest) {
    unsigned char pstring[256];
    // The detour through a Pascal string applies the same conversion rules and limit, so the
    // terminator lands at dest[254] at the latest.
    StringToPString(text, pstring);
    std::memcpy(dest, pstring + 1, pstring[0]);
    dest[pstring[0]] = 0;
    return dest;
}

char* StringToUTF8String(const QString& text, char* dest) {
    const QByteArray utf8 = text.toUtf8();
    // If a two-byte character sits at offsets 253 and 254, the cut at 254 falls on its second byte
    // and the length steps back to 253. A cut at a NUL stays put, since a NUL is no continuation
    // byte.
    std::size_t length = std::min<std::size_t>(strnlen(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                                               kMaxBridgedLength);
    // Back to the start of a character, so that no character is cut in two.
    if (length < static_cast<std::size_t>(utf8.size()))
        while (length > 0 && (static_cast<unsigned char>(utf8[static_cast<qsizetype>(length)]) & 0xC0) == 0x80)
            --length;
    std::memcpy(dest, utf8.constData(), length);
    dest[length] = 0;
    return dest;
}

Handle StringToHandleWithEncoding(const QString& text, TextEncoding encoding) {
    const std::string bytes = EncodeLossy(text, encoding);
    if (bytes.empty())
        return nullptr;
    std::int16_t error = kNoErr;
    // The error code goes no further than this function; a failed allocation shows only as a null
    // handle.
    Handle handle = NewHandleClear(static_cast<std::uint32_t>(bytes.size()), error);
    if (handle != nullptr)
        std::memcpy(HandleData(handle), bytes.data(), bytes.size());
    return handle;
}

Handle StringToHandle(const QString& text) {
    return StringToHandleWithEncoding(text, TextEncoding::MacRoman);
}

unsigned char* StringToFileSpecPath(const QString& path, unsigned char* dest) {
    return StringToPString(path, dest);
}

QUrl UrlWithFileSpecPath(const unsigned char* path, bool isDirectory) {
    return UrlWithFilePath(StringWithPString(path), isDirectory);
}

QUrl UrlWithFolderSpecPath(const unsigned char* path) {
    return UrlWithFileSpecPath(path, true);
}

std::optional<QUrl> UrlWithFolderSpecPathAndName(const unsigned char* folderPath, const unsigned char* name,
                                                 bool isDirectory) {
    QString folder = StringWithPString(folderPath);
    // A null folderPath also reads as empty and ends here. Going on would add a slash and place
    // the name directly under the root.
    if (folder.isEmpty())
        return std::nullopt;
    if (!folder.endsWith(QLatin1Char('/')))
        folder.append(QLatin1Char('/'));
    return UrlWithFilePath(folder + StringWithPString(name), isDirectory);
}

QUrl UrlWithFilePath(const QString& path, bool isDirectory) {
    QString local = path;
    // For a directory "/a/b" becomes "/a/b/". An empty path is left alone, since a lone slash
    // would name the root.
    if (isDirectory && !local.isEmpty() && !local.endsWith(QLatin1Char('/')))
        local.append(QLatin1Char('/'));
    return QUrl::fromLocalFile(local);
}

unsigned char* UrlToFileSpecPath(const QUrl& url, unsigned char* dest) {
    QString path = UrlToFilePath(url);
    // Takes off the slash that UrlWithFilePath adds for a directory; the size test keeps the root
    // "/" whole.
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return StringToPString(path, dest);
}

QString UrlToFilePath(const QUrl& url) {
    // A URL that is not a local file gives an empty string, which UrlToFileSpecPath then writes as
    // an empty Pascal string.
    return url.toLocalFile();
}

}  // namespace platform
