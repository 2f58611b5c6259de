/*
 * Makes a filled copy of a template document, replacing marked fields with values from a callback
 * or from a question put to the user. FillDocumentTemplate chooses one of three routes: a folder
 * package, an XML file or any other file. A route loads the text into memory, passes it through
 * its own field scanner and writes the result to the destination. The binary scanner works in
 * place and keeps the length, while the other two build a new buffer that may grow or shrink.
 * Failures thrown along the way become an alert and a false result.
 */
#include "framework/graphics/docmaker/CPDocTemplate.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CharacterSets.h"
#include "platform/system/ToolProcess.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

// A field name starting with this byte is a question: the rest of it is the prompt shown to the
// user.
constexpr unsigned char kQuestion = 0xC0;
constexpr std::int16_t kFileErrorList = 258;

// A question's answer, or the callback's value; empty when there is none.
void FieldValue(ConstStringPtr name, StringPtr value, CPDocFieldCallback callback, void* data, int mode) {
    value[0] = 0;
    // Questions do not reach the callback. The prompt starts at character 2, after the mark, and
    // an answer that is not given leaves the value empty.
    if (name[0] >= 1 && name[1] == kQuestion) {
        const CPPString prompt = CPPString::FromSubstring(name, 2, name[0] - 1);
        Str255 answer = {0};
        if (AskText(prompt, answer))
            CopyPString(value, answer, 255);
        else
            value[0] = 0;
        return;
    }
    // The length is reset on failure, so anything a refusing callback wrote into value is dropped.
    if (callback == nullptr || !callback(name, value, data, mode))
        value[0] = 0;
}

// The characters that would break the markup are written as character references.
bool AppendEscaped(std::vector<std::uint8_t>& out, unsigned char c) {
    // Returns false with nothing written for an ordinary character, which the caller must then
    // encode itself.
    const char* reference = nullptr;
    switch (c) {
    case '&': reference = "&#x26;"; break;
    case '<': reference = "&#x3C;"; break;
    case '>': reference = "&#x3E;"; break;
    case '"': reference = "&#x22;"; break;
    default: return false;
    }
    out.insert(out.end(), reference, reference + std::strlen(reference));
    return true;
}

void Append(std::vector<std::uint8_t>& out, const char* text) { out.insert(out.end(), text, text + std::strlen(text)); }

void AppendName(StringPtr name, unsigned char c) {
    // A full name drops further characters; raising the length byte past 255 would wrap it to 0.
    if (name[0] < 255)
        name[++name[0]] = c;
}

bool IsNameChar(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '%';
}

// Question prompts must read mostly as text.
bool IsQuestionChar(unsigned char c) {
    static const unsigned char kAllowed[] = {'&', 0x8E, '"', '\'', '(', 0xA4, 0x8F, '!', 0x8D, 0x88, ')', '=', '/',
                                             '*', '-', '+', '$', 0xDB, 0xA3, '?', ',', ';', '.', ':', '<', '>',
                                             '@', '#', ' '};
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::find(std::begin(kAllowed), std::end(kAllowed), c) != std::end(kAllowed);
}

bool ReadWhole(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool EndsWith(const CPFileSpec& spec, const char* suffix) {
    return FileSpecNameEndsWith(spec, CPPString::FromCString(suffix), false);
}

// Changes the caller's destination, so the caller ends up with the name really used: "report"
// becomes "report.xls". It must run before the path is taken from the spec.
void EnsureExtension(CPFileSpec& spec, const char* extension) {
    if (!EndsWith(spec, extension))
        AppendToFileSpecPath(spec, CPPString::FromCString(extension));
}

bool LowerStartsWith(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size())
        return false;
    // Only text is lowered, so prefix must already be in lower case.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool FillPackage(const CPFileSpec& templateFile, CPFileSpec& destination, CPDocFieldCallback callback, void* data) {
    namespace fs = std::filesystem;
    if (!EndsWith(templateFile, ".pages"))
        return false;
    EnsureExtension(destination, ".pages");
    const fs::path target = FileSpecToPath(destination);
    std::error_code error;
    if (target.empty() || !fs::is_directory(target.parent_path(), error))
        return false;
    // Copies the whole package, then fills the copy, so the template is left untouched. Files
    // already at the target are overwritten.
    fs::copy(FileSpecToPath(templateFile), target, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
             error);
    if (error)
        return false;
    const fs::path packed = target / "index.xml.gz";
    if (fs::exists(packed, error)) {
        // Unpacked in place; gzip removes the packed file itself.
        platform::RunTool("/bin/gzip", {"-d", "-f", packed.string()}, std::string());
        // Removes a packed file that is still there, so the package does not hold the unfilled
        // text beside the filled one. The tool's result is not read; the test for index.xml below
        // decides whether to go on.
        fs::remove(packed, error);
    }
    const fs::path index = target / "index.xml";
    std::vector<std::uint8_t> text;
    if (!fs::exists(index, error) || !ReadWhole(index.string(), text))
        return false;
    if (!WriteWhole(index.string(), FillPackageFields(text, callback, data)))
        throw CPException::FromCode(-36);
    return true;
}

bool FillXml(const CPFileSpec& templateFile, CPFileSpec& destination, CPDocFieldCallback callback, void* data) {
    const std::string source = FileSpecToPath(templateFile);
    const std::string target = FileSpecToPath(destination);
    std::error_code error;
    std::filesystem::remove(target, error);
    std::vector<std::uint8_t> text;
    if (!ReadWhole(source, text))
        throw CPException::FromCode(-43);
    // Only the first 255 bytes are searched, so the progid must appear there. Taking the smaller
    // size keeps a shorter file within bounds.
    const std::string head(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(255, text.size())));
    const std::string lower = Lower(head);
    const bool office = lower.find("progid=\"word.document\"") != std::string::npos ||
                        lower.find("progid=\"excel.sheet\"") != std::string::npos;
    if (!LowerStartsWith(head, "<?xml") || !office)
        return true;
    if (!WriteWhole(target, FillXmlFields(text, callback, data)))
        throw CPException::FromCode(-36);
    SetFileSpecType(destination, GetFileSpecType(templateFile));
    SetFileSpecCreator(destination, GetFileSpecCreator(templateFile));
    return true;
}

bool FillBinary(const CPFileSpec& templateFile, CPFileSpec& destination, CPDocFieldCallback callback, void* data) {
    const OSType type = GetFileSpecType(templateFile);
    const OSType creator = GetFileSpecCreator(templateFile);
    // Fields stand between the quotes « and », whose bytes depend on the character set: 0xAB and
    // 0xBB in Windows text, 0xC7 and 0xC8 in Mac Roman. The name's ending or the file's type and
    // creator decide which applies.
    bool windows = true;
    unsigned char opening = 0xAB, closing = 0xBB;
    if (EndsWith(templateFile, ".xls") || (creator == FourCC("XCEL") && type == FourCC("XLS8"))) {
        EnsureExtension(destination, ".xls");
    } else if (EndsWith(templateFile, ".doc") ||
               (creator == FourCC("MSWD") && (type == FourCC("W6BN") || type == FourCC("W8BN") || type == FourCC("WDBN")))) {
        EnsureExtension(destination, ".doc");
    } else {
        windows = false;
        opening = 0xC7;
        closing = 0xC8;
    }
    const std::string target = FileSpecToPath(destination);
    std::error_code error;
    std::filesystem::remove(target, error);
    std::vector<std::uint8_t> block;
    if (!ReadWhole(FileSpecToPath(templateFile), block))
        throw CPException::FromCode(-43);
    ReplaceDelimitedVariables(block, windows, callback, data, opening, closing);
    if (!WriteWhole(target, block))
        throw CPException::FromCode(-36);
    SetFileSpecType(destination, type);
    SetFileSpecCreator(destination, creator);
    return true;
}

}  // namespace

bool FillDocumentTemplate(const CPFileSpec& templateFile, CPFileSpec& destination, CPDocFieldCallback callback,
                          void* data) {
    try {
        // Folders are tested first because a package is a folder and would fail the file test
        // below. XML is recognised by type or by extension, and whatever remains is treated as
        // binary.
        if (FolderSpecExists(templateFile))
            return FillPackage(templateFile, destination, callback, data);
        if (!FileSpecIsFile(templateFile))
            return false;
        if (GetFileSpecType(templateFile) == FourCC("XML ") || EndsWith(templateFile, ".xml"))
            return FillXml(templateFile, destination, callback, data);
        return FillBinary(templateFile, destination, callback, data);
    } catch (const CPException& exception) {
        // A code of 0 fails without an alert. Other exceptions reach the last handler, so none
        // leaves this function.
        if (exception.GetCode() != 0)
            ShowErrorAlertRes(exception.GetCode(), kFileErrorList, 1);
        return false;
    } catch (...) {
        ShowWarningAlertRes(kFileErrorList, 1);
        return false;
    }
}

// Replaces fields without changing the block's length, so nothing after a field moves. A field may
// join several names with #: «FIRST#LAST» with Ann and Lee gives "Ann Lee" and 5 spaces, filling
// the 12 characters it took up, marks included. Fields that break the rules keep their bytes.
void ReplaceDelimitedVariables(std::vector<std::uint8_t>& block, bool windowsText, CPDocFieldCallback callback,
                               void* data, unsigned char opening, unsigned char closing) {
    const std::size_t size = block.size();
    bool inField = false;
    std::size_t start = 0;
    Str255 name = {0};
    std::string value;
    bool right = false, question = false, hadName = false;
    std::size_t charsRead = 0;

    // Ends the name read so far and adds its value to the field's text. It returns false only for
    // a question whose prompt does not read as text; an empty name is accepted and adds nothing.
    auto endName = [&]() -> bool {
        if (name[0] == 0)
            return true;
        Str255 got = {0};
        if (question) {
            int good = 0;
            for (int i = 2; i <= name[0]; ++i)
                good += IsQuestionChar(name[i]) ? 1 : 0;
            // More than 60 percent of the prompt must be plausible characters, so a prompt of 10
            // needs at least 7. This keeps stray binary data from being put to the user as a
            // question.
            if (name[0] <= 1 || good <= 0.6 * (name[0] - 1))
                return false;
            FieldValue(name, got, callback, data, doc_field_mode::kBinary);
        } else if (callback != nullptr && !callback(name, got, data, doc_field_mode::kBinary)) {
            got[0] = 0;
        }
        value.append(reinterpret_cast<const char*>(got + 1), got[0]);
        hadName = true;
        name[0] = 0;
        question = false;
        return true;
    };

    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = block[i];
        // An opening mark starts afresh even inside a field, so an earlier unclosed mark does no
        // harm.
        if (c == opening) {
            inField = true;
            start = i;
            name[0] = 0;
            value.clear();
            right = question = hadName = false;
            charsRead = 0;
            continue;
        }
        if (!inField)
            continue;
        // Zero bytes are passed over, so the same scan reads one-byte text and two-byte text whose
        // high bytes are 0.
        if (c == 0)
            continue;
        if (c == closing || c == '#') {
            if (!endName()) {
                inField = false;
                continue;
            }
            // A # straight after the opening mark aligns the field to the right. Later ones put a
            // space between values, but not before the first value that has text, so an empty
            // first name leaves no gap.
            if (c == '#') {
                if (charsRead == 0)
                    right = true;
                else if (!value.empty())
                    value.push_back(' ');
                ++charsRead;
                continue;
            }
            inField = false;
            if (!hadName)
                continue;
            // The width counts characters rather than bytes by leaving out zeros, and includes
            // both marks.
            std::size_t width = 0;
            for (std::size_t k = start; k <= i; ++k)
                width += block[k] != 0 ? 1 : 0;
            const std::size_t first = value.find_first_not_of(' ');
            std::string text = first == std::string::npos ? std::string() : value.substr(first);
            text.erase(text.find_last_not_of(' ') + 1);
            // A value that is too long loses its end. This must come before the padding, whose
            // unsigned subtraction needs text no longer than width.
            if (text.size() > width)
                text.resize(width);
            if (right)
                text.insert(0, width - text.size(), ' ');
            text.resize(width, ' ');
            std::size_t position = start;
            for (const char ch : text) {
                while (position < i && block[position] == 0)
                    ++position;
                const unsigned char mac = static_cast<unsigned char>(ch);
                // A zero after the character means two-byte text, so both bytes are written, low
                // one first. Otherwise one byte is written, converted to the Windows set when
                // asked.
                if (position + 1 < i && block[position + 1] == 0) {
                    unsigned char low = 0, high = 0;
                    MacRomanCharToUTF16(mac, low, high);
                    block[position] = low;
                    block[position + 1] = high;
                    position += 2;
                } else {
                    block[position] = windowsText ? MacToWindowsChar(mac) : mac;
                    ++position;
                }
            }
            continue;
        }
        ++charsRead;
        // A question mark counts only straight after the opening mark. From then on most
        // characters are accepted, and endName judges the prompt as a whole.
        if (question || (name[0] == 0 && c == kQuestion && charsRead == 1)) {
            question = true;
            if (name[0] >= 254) {
                inField = false;
                continue;
            }
            AppendName(name, c);
        } else if (IsNameChar(c)) {
            if (name[0] >= 254) {
                inField = false;
                continue;
            }
            AppendName(name, c);
        } else {
            // Any other character drops the field, so a byte in binary data that merely looks like
            // an opening mark is left alone.
            inField = false;
        }
    }
}

// Works on UTF-8 text, where « is 0xC2 0xAB and » is 0xC2 0xBB. Marks inside a tag are not
// recognised. Values arrive in Mac Roman and are escaped or converted to UTF-8 as they are
// written.
std::vector<std::uint8_t> FillXmlFields(const std::vector<std::uint8_t>& text, CPDocFieldCallback callback,
                                        void* data) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size());
    const std::size_t size = text.size();
    bool inTag = false, inField = false;
    Str255 name = {0};
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = text[i];
        const bool pair = c == 0xC2 && !inTag && i + 2 < size;
        if (pair) {
            const unsigned char next = text[i + 1];
            ++i;
            if (!inField && next == 0xAB) {
                inField = true;
                name[0] = 0;
            } else if (inField && next == 0xBB) {
                inField = false;
                Str255 value;
                FieldValue(name, value, callback, data, doc_field_mode::kXml);
                for (int k = 1; k <= value[0]; ++k) {
                    if (AppendEscaped(out, value[k]))
                        continue;
                    unsigned char bytes[4] = {0};
                    MacRomanCharToUTF8(value[k], bytes);
                    for (const unsigned char b : bytes)
                        if (b != 0)
                            out.push_back(b);
                }
            } else {
                out.push_back(c);
                out.push_back(next);
            }
            continue;
        }
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        if (inField)
            AppendName(name, c);
        else
            out.push_back(c);
    }
    // The text ended inside a field, so its mark and the name gathered so far are put back as
    // plain text.
    if (inField) {
        out.push_back(0xC2);
        out.push_back(0xAB);
        out.insert(out.end(), name + 1, name + 1 + name[0]);
    }
    return out;
}

// Fields come in two forms: between tags the marks are the references &#xAB; and &#xBB;, and
// inside a quoted attribute the single bytes 0xC7 and 0xC8. Both end in close, which writes the
// value.
std::vector<std::uint8_t> FillPackageFields(const std::vector<std::uint8_t>& text, CPDocFieldCallback callback,
                                            void* data) {
    static const std::string kOpen = "&#xAB;", kClose = "&#xBB;";
    std::vector<std::uint8_t> out;
    out.reserve(text.size());
    const std::size_t size = text.size();
    bool inTag = false, inQuote = false, inField = false;
    // Remembers which form opened the field, so an unclosed one is put back as it was.
    std::string opening;
    Str255 name = {0};

    auto close = [&]() {
        inField = false;
        Str255 value;
        FieldValue(name, value, callback, data, doc_field_mode::kPackage);
        for (int k = 1; k <= value[0]; ++k) {
            const unsigned char mac = value[k];
            if (AppendEscaped(out, mac))
                continue;
            unsigned char low = 0, high = 0;
            MacRomanCharToUTF16(mac, low, high);
            const unsigned unicode = static_cast<unsigned>(low) | (static_cast<unsigned>(high) << 8);
            // A character with the same code in Unicode is written as it is. Others become
            // references: 0x8E, an é in Mac Roman, gives &#x00E9;.
            if (unicode == mac) {
                out.push_back(mac);
            } else {
                char reference[12];
                std::snprintf(reference, sizeof reference, "&#x%04X;", unicode);
                Append(out, reference);
            }
        }
    };

    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = text[i];
        if (c == '&' && !inTag && i + 6 < size) {
            const std::string sequence(text.begin() + static_cast<std::ptrdiff_t>(i),
                                       text.begin() + static_cast<std::ptrdiff_t>(i + 6));
            // Steps over five of the six bytes; the loop's own increment takes the last.
            i += 5;
            if (!inField && sequence == kOpen) {
                inField = true;
                opening = kOpen;
                name[0] = 0;
            } else if (inField && sequence == kClose) {
                close();
            } else {
                out.insert(out.end(), sequence.begin(), sequence.end());
            }
            continue;
        }
        if (inTag && inQuote && !inField && c == 0xC7) {
            inField = true;
            opening = std::string(1, static_cast<char>(0xC7));
            name[0] = 0;
            continue;
        }
        if (inTag && inQuote && inField && c == 0xC8) {
            close();
            continue;
        }
        // A > inside a quoted attribute does not end the tag, and quotes outside tags are plain
        // text.
        if (c == '<' && !inQuote)
            inTag = true;
        else if (c == '>' && !inQuote)
            inTag = false;
        else if (c == '"' && inTag)
            inQuote = !inQuote;
        if (inField)
            AppendName(name, c);
        else
            out.push_back(c);
    }
    if (inField) {
        out.insert(out.end(), opening.begin(), opening.end());
        out.insert(out.end(), name + 1, name + 1 + name[0]);
    }
    return out;
}
