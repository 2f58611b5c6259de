#pragma once
// An e-mail written out as the bytes an SMTP server takes: the header fields (non-ASCII texts as
// encoded words), the text in UTF-8 quoted-printable and each attached file in base64, every line
// ended by CR LF. Kept apart from the transport so that what leaves can be read without a server.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlr_mail {

// "Jean Dupont <jean@exemple.fr>" or "jean@exemple.fr", UTF-8.
struct Mailbox {
    std::string name;
    std::string address;
};

// The mailbox of an address text; none when it holds no address a server could take (ASCII
// without blanks, control characters or brackets, one "@" between two non-empty parts).
std::optional<Mailbox> ParseMailbox(std::string_view text);

struct MailAttachment {
    std::string fileName;  // UTF-8
    std::string bytes;
};

struct MailMessage {
    Mailbox from;
    Mailbox to;
    std::string subject;  // UTF-8
    std::string body;     // UTF-8; its lines may end in CR, LF or CR LF
    std::vector<MailAttachment> attachments;
    std::int64_t date = 0;  // seconds since 1970, written in the local time zone
    std::string messageId;  // without its angle brackets
};

// The whole message: one text/plain part, or a multipart/mixed one with the attachments after it.
std::string ComposeMailMessage(const MailMessage& message);

// The pieces, for their own tests.
// A header text as is when printable ASCII, else as UTF-8 base64 encoded words folded between
// lines; control characters become blanks, so that no text can start a field of its own.
std::string EncodedHeaderText(std::string_view utf8);
// Lines of at most 76 characters ended by CR LF, soft breaks as "=" at their end.
std::string QuotedPrintable(std::string_view utf8);
// From the name's extension, ignoring case; "application/octet-stream" for any other.
std::string MediaTypeOfName(std::string_view fileName);
// "Sat, 15 Jun 2024 10:30:00 +0200".
std::string MailDate(std::int64_t secondsSince1970);

}  // namespace qlr_mail
