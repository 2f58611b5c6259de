#pragma once
// The bridge between the system's Pascal strings (Mac Roman) and the platform's string, QString.

#include "platform/memory/Handles.h"

#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// A Pascal string read as Mac Roman; the text ends at its first NUL byte; null gives an empty string.
QString StringWithPString(const unsigned char* pstring);

// Short forms for the code that hands many texts to Qt and back: a Pascal string as
// StringWithPString reads it, and UTF-8 both ways.
inline QString Text(const unsigned char* pstring) {
    return StringWithPString(pstring);
}
inline QString Text(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string Utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// Writes the Mac Roman form of the text into a 256-byte Pascal string buffer and returns it:
// at most 254 characters, and empty when a character has no Mac Roman form; the text stops at
// a U+0000 character. Never fails.
unsigned char* StringToPString(const QString& text, unsigned char* dest);

// Mac Roman bytes to text, all of them (NULs included).
QString StringFromMacRoman(const char* bytes, std::size_t count);

// The whole text in Mac Roman (after composing accents); false when a character has no Mac Roman form.
bool StringToMacRoman(const QString& text, std::string& out);
// The same, each character without a Mac Roman form written "?"; gives how many were.
std::size_t StringToMacRomanReplacing(const QString& text, std::string& out);

// The text encodings byte data is read and written in.
enum class TextEncoding { MacRoman, UTF8, ISOLatin1, WindowsLatin1 };

// A Pascal string in that encoding (a NUL ends it); none when its bytes are not valid there.
std::optional<QString> StringWithPString(const unsigned char* pstring, TextEncoding encoding);
// Exactly that many bytes; none when they are not valid in the encoding.
std::optional<QString> StringWithPtr(const void* bytes, std::uint32_t size, TextEncoding encoding);
// The block's whole size (a null block gives an empty text), read under its lock.
std::optional<QString> StringWithHandle(Handle handle, TextEncoding encoding);
// Four characters, high byte first, each byte the character of the same code (0xA5 gives U+00A5).
QString StringWithFourCharCode(std::uint32_t code);
// The path of a file location: its Pascal path read as Mac Roman.
QString StringWithFileSpecPath(const unsigned char* path);

// NUL-terminated Mac Roman text of at most 254 bytes in a buffer of 255 or more; empty when a
// character has no Mac Roman form.
char* StringToCString(const QString& text, char* dest);
// NUL-terminated UTF-8 of at most 254 bytes in a buffer of 255 or more; a character that would
// straddle the 254th byte is left out whole.
char* StringToUTF8String(const QString& text, char* dest);
// The text's bytes in the encoding, no terminator; characters it cannot hold become "?". Null
// for an empty text or when memory is short. The caller owns the block.
Handle StringToHandleWithEncoding(const QString& text, TextEncoding encoding);
Handle StringToHandle(const QString& text);
// Fills a file location's Pascal path with the path (as StringToPString does).
unsigned char* StringToFileSpecPath(const QString& path, unsigned char* dest);

// File URLs of file locations' Pascal paths.
QUrl UrlWithFileSpecPath(const unsigned char* path, bool isDirectory = false);
QUrl UrlWithFolderSpecPath(const unsigned char* path);
// The folder's path with the name (Mac Roman) as one more component; none when the folder has no path.
std::optional<QUrl> UrlWithFolderSpecPathAndName(const unsigned char* folderPath, const unsigned char* name,
                                                 bool isDirectory);
QUrl UrlWithFilePath(const QString& path, bool isDirectory = false);
// The URL's path as a file location's Pascal path (empty when it has no Mac Roman form).
unsigned char* UrlToFileSpecPath(const QUrl& url, unsigned char* dest);
QString UrlToFilePath(const QUrl& url);

}  // namespace platform
