#pragma once
// Reads a composed message back as a mail program would: header fields unfolded, encoded words
// decoded, the multipart split into its parts, quoted-printable and base64 bodies decoded.

#include "framework/foundation/io/Base64.h"

#include <string>
#include <string_view>
#include <vector>

namespace testing_mail {

struct MailPart {
    std::string headers;  // unfolded, one field per line ended by "\n"
    std::string body;     // as sent
};

// The header block (unfolded) and the body of a message or part.
inline MailPart SplitMessage(std::string_view text) {
    const std::size_t end = text.find("\r\n\r\n");
    MailPart part;
    std::string head(text.substr(0, end));
    part.body = end == std::string_view::npos ? std::string() : std::string(text.substr(end + 4));
    for (std::size_t at = 0; (at = head.find("\r\n", at)) != std::string::npos;) {
        const bool folded = at + 2 < head.size() && (head[at + 2] == ' ' || head[at + 2] == '\t');
        head.replace(at, folded ? 3 : 2, folded ? " " : "\n");
    }
    part.headers = head + "\n";
    return part;
}

// The value of the first field of that name (exact case); empty when absent.
inline std::string Field(const MailPart& part, const std::string& name) {
    const std::string key = name + ": ";
    for (std::size_t at = 0; at < part.headers.size();) {
        const std::size_t end = part.headers.find('\n', at);
        if (part.headers.compare(at, key.size(), key) == 0)
            return part.headers.substr(at + key.size(), end - at - key.size());
        at = end + 1;
    }
    return {};
}

inline std::string DecodeBase64Text(std::string_view text) {
    const ByteVector bytes = DecodeBase64ToDataWithNewlines(text, true);
    return std::string(bytes.begin(), bytes.end());
}

// "=?UTF-8?B?...?=" words joined (the blanks between two of them dropped); other text kept.
inline std::string DecodeWords(const std::string& text) {
    std::string out;
    std::size_t at = 0;
    bool lastWasWord = false;
    while (at < text.size()) {
        const std::size_t start = text.find("=?UTF-8?B?", at);
        if (start == std::string::npos) {
            out += text.substr(at);
            break;
        }
        const std::string between = text.substr(at, start - at);
        if (!(lastWasWord && between.find_first_not_of(' ') == std::string::npos))
            out += between;
        const std::size_t end = text.find("?=", start + 10);
        out += DecodeBase64Text(text.substr(start + 10, end - start - 10));
        at = end + 2;
        lastWasWord = true;
    }
    return out;
}

inline std::string DecodeQuotedPrintable(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            out += text[i];
        } else if (text.compare(i + 1, 2, "\r\n") == 0) {
            i += 2;
        } else {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
    }
    return out;
}

// The parts of a multipart message, between its boundaries.
inline std::vector<MailPart> Parts(const MailPart& message) {
    const std::string type = Field(message, "Content-Type");
    const std::size_t at = type.find("boundary=\"");
    std::vector<MailPart> parts;
    if (at == std::string::npos)
        return parts;
    const std::string boundary = "--" + type.substr(at + 10, type.find('"', at + 10) - at - 10);
    std::size_t start = message.body.find(boundary);
    while (start != std::string::npos) {
        start += boundary.size();
        if (message.body.compare(start, 2, "--") == 0)
            break;
        const std::size_t end = message.body.find("\r\n" + boundary, start);
        parts.push_back(SplitMessage(std::string_view(message.body).substr(start + 2, end - start - 2)));
        start = end == std::string::npos ? end : end + 2;
    }
    return parts;
}

}  // namespace testing_mail
