/*
 * Turns a MailMessage into one string of header fields and body, ready to send. ComposeMailMessage
 * drives the rest: it writes the fields in order, passes names and subject through the header
 * encoders, then adds the body as quoted-printable and the attachments as base64 parts between
 * boundary lines. Nothing is kept between calls. Names, subjects and file names have their control
 * characters blanked on the way, while addresses are written as they stand, so they must already
 * have passed the checks of ParseMailbox.
 */
#include "app/services/mail/MailComposition.h"

#include "framework/foundation/io/Base64.h"
#include "platform/locale/Calendar.h"

#include <cstdio>
#include <utility>

namespace qlr_mail {

namespace {

constexpr std::size_t kMaxEncodedBytes = 45;  // 60 base64 characters: a 72-character encoded word
constexpr std::size_t kQuotedLineLength = 75;  // and the soft break's "="
constexpr std::size_t kBase64LineLength = 76;
constexpr char kHexDigits[] = "0123456789ABCDEF";

// An empty text passes, so an empty subject or file name takes the plain ASCII path.
bool IsPrintableAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            return false;
    return true;
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The second search refuses another "@": "a@b" passes, while "@b", "a@" and "a@b@c" do not. The
// refused punctuation includes the quote, the comma and "<>", which would change how the header
// field is split.
bool IsAddress(std::string_view address) {
    const std::size_t at = address.find('@');
    if (at == 0 || at == std::string_view::npos || at + 1 == address.size() ||
        address.find('@', at + 1) != std::string_view::npos)
        return false;
    for (char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F || std::string_view("<>()[]\\,;:\"").find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

// Each control character is replaced by one blank, not removed, so a CR LF becomes two blanks and
// the length holds. Bytes from 0x80 up stay, which keeps UTF-8 characters whole.
std::string WithoutControls(std::string_view text) {
    std::string clean(text);
    for (char& c : clean)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return clean;
}

// The length of the UTF-8 character that starts with this byte (1 for a stray byte).
std::size_t Utf8Length(unsigned char lead) {
    // Tested from the highest range down: 0xE2 fails the first test and gives 3, 0xC3 falls to the
    // third and gives 2.
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

std::string Base64(std::string_view bytes) {
    return EncodeBase64ToString(ByteVector(bytes.begin(), bytes.end()));
}

std::string FormattedMailbox(const Mailbox& mailbox) {
    if (mailbox.name.empty())
        return mailbox.address;
    std::string name;
    const std::string clean = WithoutControls(mailbox.name);
    // This test comes before the quoted form because encoded words are not decoded inside quotes.
    if (!IsPrintableAscii(clean)) {
        name = EncodedHeaderText(clean);
    } else if (clean.find_first_of("()<>[]:;@\\,.\"") == std::string::npos) {
        name = clean;
    } else {
        // A name such as Dupont, Jean must be quoted, or its comma would end the mailbox. Quotes
        // and backslashes inside it are escaped so that they do not close the string early.
        name = "\"";
        for (char c : clean) {
            if (c == '"' || c == '\\')
                name += '\\';
            name += c;
        }
        name += '"';
    }
    return name + " <" + mailbox.address + ">";
}

// A file name as a header parameter: quoted when it is ASCII, else in the extended form.
std::string NameParameter(const char* parameter, std::string_view fileName) {
    const std::string clean = WithoutControls(fileName);
    std::string text = parameter;
    if (IsPrintableAscii(clean)) {
        text += "=\"";
        for (char c : clean) {
            if (c == '"' || c == '\\')
                text += '\\';
            text += c;
        }
        return text + "\"";
    }
    // The two quotes enclose an empty language tag. Bytes outside the permitted set become "%" and
    // two hex digits, high half first, so "é.pdf" gives "%C3%A9.pdf".
    text += "*=UTF-8''";
    for (char c : clean) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
            std::string_view("!#$&+-.^_`|~").find(c) != std::string_view::npos) {
            text += c;
        } else {
            text += '%';
            text += kHexDigits[u >> 4];
            text += kHexDigits[u & 0x0F];
        }
    }
    return text;
}

// Writes one source line, given without its line end, as one or more output lines. Each byte
// becomes a token of one or three characters, and a token is never split by a soft break.
void AppendQuotedLine(std::string& out, std::string_view line) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        const bool lastOfLine = i + 1 == line.size();
        std::string token;
        // A blank or tab that ends the line is encoded, as "=20" or "=09", because transports may
        // strip trailing white space.
        if ((c == ' ' || c == '\t') && !lastOfLine) {
            token = static_cast<char>(c);
        } else if (c >= 33 && c <= 126 && c != '=') {
            token = static_cast<char>(c);
        } else {
            token = {'=', kHexDigits[c >> 4], kHexDigits[c & 0x0F]};
        }
        // The break is made before the token that would pass 75, leaving room for the "=": after
        // 73 characters, "=C3" would reach 76 and so starts the next line.
        if (length + token.size() > kQuotedLineLength) {
            out += "=\r\n";
            length = 0;
        }
        out += token;
        length += token.size();
    }
    out += "\r\n";
}

}  // namespace

std::optional<Mailbox> ParseMailbox(std::string_view text) {
    Mailbox mailbox;
    // The last "<" opens the address, so an earlier one stays part of the name. Without any, the
    // whole text is the address and the name stays empty.
    const std::size_t open = text.rfind('<');
    if (open == std::string_view::npos) {
        mailbox.address = std::string(Trimmed(text));
    } else {
        const std::size_t close = text.find('>', open);
        if (close == std::string_view::npos || !Trimmed(text.substr(close + 1)).empty())
            return std::nullopt;
        mailbox.address = std::string(Trimmed(text.substr(open + 1, close - open - 1)));
        std::string_view name = Trimmed(text.substr(0, open));
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
            name = name.substr(1, name.size() - 2);
        mailbox.name = std::string(name);
    }
    if (!IsAddress(mailbox.address))
        return std::nullopt;
    return mailbox;
}

std::string EncodedHeaderText(std::string_view utf8) {
    const std::string clean = WithoutControls(utf8);
    if (IsPrintableAscii(clean))
        return clean;
    std::string encoded;
    std::size_t start = 0;
    // Each encoded word must decode by itself, so the text is cut between characters. Thirty "é"
    // take 60 bytes: the first word holds 22 of them (44 bytes, as 46 would pass 45) and the
    // second the other 8. A character counts for at most 4 bytes, so every round takes at least
    // one and the loop ends.
    while (start < clean.size()) {
        std::size_t end = start;
        while (end < clean.size()) {
            const std::size_t next = end + Utf8Length(static_cast<unsigned char>(clean[end]));
            if (next - start > kMaxEncodedBytes)
                break;
            end = next;
        }
        // The blank after CR LF marks the next line as part of the same field. Readers drop white
        // space between adjacent encoded words, so no blank appears in the decoded text.
        if (!encoded.empty())
            encoded += "\r\n ";
        encoded += "=?UTF-8?B?" + Base64(std::string_view(clean).substr(start, end - start)) + "?=";
        start = end;
    }
    return encoded;
}

// A last line without a line end still gets CR LF, and a text that already ends in one gets no
// extra line. Empty text gives empty output.
std::string QuotedPrintable(std::string_view utf8) {
    std::string out;
    std::size_t start = 0;
    while (start < utf8.size()) {
        const std::size_t end = utf8.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            AppendQuotedLine(out, utf8.substr(start));
            break;
        }
        AppendQuotedLine(out, utf8.substr(start, end - start));
        // CR LF counts as one line end, so "a\r\n\r\nb" gives "a", an empty line and "b" rather
        // than additional empty lines.
        start = end + (utf8.substr(end, 2) == "\r\n" ? 2 : 1);
    }
    return out;
}

std::string MediaTypeOfName(std::string_view fileName) {
    // Keys must be in lower case, because the extension is lowered before the comparison.
    static constexpr std::pair<const char*, const char*> kTypes[] = {
        {"pdf", "application/pdf"},
        {"txt", "text/plain"},
        {"csv", "text/csv"},
        {"htm", "text/html"},
        {"html", "text/html"},
        {"xml", "application/xml"},
        {"rtf", "application/rtf"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"png", "image/png"},
        {"gif", "image/gif"},
        {"tif", "image/tiff"},
        {"tiff", "image/tiff"},
        {"zip", "application/zip"},
        {"odt", "application/vnd.oasis.opendocument.text"},
        {"ods", "application/vnd.oasis.opendocument.spreadsheet"},
        {"doc", "application/msword"},
        {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"xls", "application/vnd.ms-excel"},
        {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    };
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos)
        return "application/octet-stream";
    // Only what follows the last dot counts: "a.tar.gz" is looked up as "gz", and a name ending in
    // a dot as an empty extension; both get the default type.
    std::string extension(fileName.substr(dot + 1));
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    for (const auto& [known, type] : kTypes)
        if (extension == known)
            return type;
    return "application/octet-stream";
}

std::string MailDate(std::int64_t secondsSince1970) {
    // English names whatever the locale: the format wants them.
    static constexpr const char* kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const platform::DateComponents local = platform::ComponentsOfInstant(secondsSince1970, platform::DateZone::Local);
    const platform::DateComponents gmt = platform::ComponentsOfInstant(secondsSince1970, platform::DateZone::Gmt);
    // The zone's offset: the two clocks are at most a day apart.
    const auto day = [](const platform::DateComponents& c) { return (c.year * 100 + c.month) * 100 + c.day; };
    // The dates compare as numbers such as 20240615, and only their order is used, so month and
    // year ends work too: 20250101 against 20241231 gives 1.
    const int dayShift = day(local) == day(gmt) ? 0 : (day(local) > day(gmt) ? 1 : -1);
    // For 00:30 local on the 16th and 22:30 GMT on the 15th: 1440 + 30 - 1350 = 120 minutes,
    // written "+0200".
    const int offset = dayShift * 1440 + (local.hour * 60 + local.minute) - (gmt.hour * 60 + gmt.minute);
    const int magnitude = offset < 0 ? -offset : offset;
    char text[64];
    // The tables start at Monday and January: weekday 1 gives index 0, and both 0 and 7 give
    // Sunday; month 1 gives index 0. The sign is written apart from the magnitude, so -210 minutes
    // reads "-0330".
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02d%02d", kDays[(local.weekday + 6) % 7],
                  local.day, kMonths[(local.month + 11) % 12], local.year, local.hour, local.minute, local.second,
                  offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    return text;
}

std::string ComposeMailMessage(const MailMessage& message) {
    std::string text;
    text += "From: " + FormattedMailbox(message.from) + "\r\n";
    text += "To: " + FormattedMailbox(message.to) + "\r\n";
    text += "Subject: " + EncodedHeaderText(message.subject) + "\r\n";
    text += "Date: " + MailDate(message.date) + "\r\n";
    text += "Message-ID: <" + message.messageId + ">\r\n";
    text += "MIME-Version: 1.0\r\n";
    const std::string plainHeader = "Content-Type: text/plain; charset=UTF-8\r\n"
                                    "Content-Transfer-Encoding: quoted-printable\r\n";
    if (message.attachments.empty())
        return text + plainHeader + "\r\n" + QuotedPrintable(message.body);

    // "=_" never occurs in quoted-printable or base64 text.
    const std::string boundary = "=_" + message.messageId.substr(0, message.messageId.find('@'));
    text += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    // The empty line ends the part's own header. A non-empty quoted-printable body ends in CR LF,
    // so the next delimiter starts a line, as it must.
    text += "--" + boundary + "\r\n" + plainHeader + "\r\n" + QuotedPrintable(message.body);
    for (const MailAttachment& attachment : message.attachments) {
        text += "--" + boundary + "\r\n";
        text += "Content-Type: " + MediaTypeOfName(attachment.fileName) + "; " +
                NameParameter("name", attachment.fileName) + "\r\n";
        text += "Content-Transfer-Encoding: base64\r\n";
        text += "Content-Disposition: attachment; " + NameParameter("filename", attachment.fileName) + "\r\n\r\n";
        const std::string encoded = Base64(attachment.bytes);
        // Cut into lines of 76 characters, the last one possibly shorter. An empty attachment
        // writes no line here, only its part header.
        for (std::size_t at = 0; at < encoded.size(); at += kBase64LineLength)
            text += encoded.substr(at, kBase64LineLength) + "\r\n";
    }
    // The two closing dashes mark the end of the last part.
    return text + "--" + boundary + "--\r\n";
}

}  // namespace qlr_mail
