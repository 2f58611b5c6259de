#pragma once
// The general clipboard, behind a header free of Qt. Texts cross it as Mac Roman bytes and are
// held as Unicode; types are named by Mac Roman text, the empty name being plain text. Without a
// GUI application there is no clipboard: it holds nothing and puts go nowhere.

#include <optional>
#include <string>

namespace platform {

class ClipboardService {
public:
    virtual ~ClipboardService() = default;

    virtual void Clear() = 0;
    // Adds the bytes, read as Mac Roman, under the type, beside what the clipboard holds: plain
    // text as text, a private type as the text's UTF-8 bytes.
    virtual void PutText(const std::string& type, const std::string& macRoman) = 0;
    virtual bool HasType(const std::string& type) = 0;
    // Plain text in Mac Roman (a character it cannot hold becomes "?"); a private type's bytes as
    // they lie. None when the clipboard holds nothing of the type.
    virtual std::optional<std::string> GetData(const std::string& type) = 0;
};

// The system's clipboard.
ClipboardService& GetClipboardService();

// The clipboard format that holds a type: "text/plain" for plain text, else a private MIME
// type built from the name (each byte other than an ASCII letter or digit written %XX).
std::string ClipboardFormatOf(const std::string& type);

}  // namespace platform
