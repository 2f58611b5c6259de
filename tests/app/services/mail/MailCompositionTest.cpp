// The message as the server receives it, read back as a mail program reads it.

#include "app/services/mail/MailComposition.h"
#include "platform/locale/Calendar.h"
#include "tests/app/services/mail/MailReading.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using qlr_mail::Mailbox;
using testing_mail::DecodeBase64Text;
using testing_mail::DecodeQuotedPrintable;
using testing_mail::DecodeWords;
using testing_mail::Field;
using testing_mail::Parts;
using testing_mail::SplitMessage;

// Every line ends in CR LF and holds at most `limit` characters.
void ExpectLines(const std::string& text, std::size_t limit) {
    // Each turn takes one line up to its CR LF and steps over both characters. An empty text
    // passes, and the limit doesn't count the line's end.
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        // The assertion has to leave the function here: with no end found, the lengths below and
        // the next start would be computed from npos.
        ASSERT_NE(end, std::string::npos) << "a line without its CR LF";
        EXPECT_LE(end - start, limit) << text.substr(start, end - start);
        // The text is cut at CR LF pairs only, so a lone CR or LF is left inside a line:
        // "a\rb\r\n" gives the line "a\rb".
        EXPECT_EQ(text.substr(start, end - start).find_first_of("\r\n"), std::string::npos) << "a bare CR or LF";
        start = end + 2;
    }
}

TEST(MailComposition, AnAddressTextGivesItsMailboxOrNothingAServerCouldMisread) {
    // Outer blanks are trimmed, and a quoted name loses its quotes but keeps its comma. Accents
    // are accepted in the name and refused in the address. A line break in the address is refused
    // too, since what follows it could pass for a command of its own to the mail server.
    const struct {
        const char* text;
        std::optional<Mailbox> mailbox;
    } cases[] = {
        {"Jean Dupont <jean@exemple.fr>", Mailbox{"Jean Dupont", "jean@exemple.fr"}},
        {"  jean@exemple.fr ", Mailbox{"", "jean@exemple.fr"}},
        {"\"Dupont, Jean\" <jean@exemple.fr>", Mailbox{"Dupont, Jean", "jean@exemple.fr"}},
        {"Hélène <helene@exemple.fr>", Mailbox{"Hélène", "helene@exemple.fr"}},
        {"", std::nullopt},
        {"Jean Dupont", std::nullopt},
        {"jean dupont@exemple.fr", std::nullopt},
        {"jean@exemple.fr>\r\nRCPT TO:<autre@exemple.fr", std::nullopt},
        {"<jean@exemple.fr> et d'autres", std::nullopt},
        {"hélène@exemple.fr", std::nullopt},
        {"jean@@exemple.fr", std::nullopt},
        {"@exemple.fr", std::nullopt},
        {"jean@", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<Mailbox> mailbox = qlr_mail::ParseMailbox(c.text);
        // Once both sides agree on whether there is a mailbox, the expected one can be read
        // whenever the parsed one exists.
        ASSERT_EQ(mailbox.has_value(), c.mailbox.has_value()) << c.text;
        if (mailbox) {
            EXPECT_EQ(mailbox->name, c.mailbox->name);
            EXPECT_EQ(mailbox->address, c.mailbox->address);
        }
    }
}

TEST(MailComposition, HeaderTextsStayPlainAsciiOrBecomeEncodedWordsThatReadBack) {
    EXPECT_EQ(qlr_mail::EncodedHeaderText("Avis de paiement"), "Avis de paiement");
    // CR and LF each become a space, which is why two spaces are expected where the line break
    // stood.
    EXPECT_EQ(qlr_mail::EncodedHeaderText("Relance\r\nBcc: tous@exemple.fr"), "Relance  Bcc: tous@exemple.fr")
        << "no text starts a field of its own";
    // The second text is 70 letters and two accented or special characters, 75 bytes in UTF-8.
    // Encoding makes it longer still, so it can't fit in one line of 76 and has to be folded.
    for (const std::string& text : {std::string("Avis de règlement n° 12 — échéance"), std::string(70, 'e') + "é€"}) {
        const std::string encoded = qlr_mail::EncodedHeaderText(text);
        // The CR LF is added for ExpectLines, which wants every line ended, the last one included.
        ExpectLines(encoded + "\r\n", 76);
        // The text goes through a complete header, so folded lines are read as a mail program
        // would read them. substr(9) drops "Subject: ", and the line end kept by the headers
        // accounts for the final "\n".
        EXPECT_EQ(DecodeWords(SplitMessage("Subject: " + encoded + "\r\n\r\n").headers.substr(9)), text + "\n");
    }
}

TEST(MailComposition, TheTextIsQuotedPrintableInShortLinesEndedByCrLf) {
    // CR, LF and CR LF all become CR LF, and one is added at the end if missing. A blank is
    // escaped only when it is the last character of its line: in "1 = 1 \t" the tab becomes =09
    // while the space before it stays.
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"Réglé\rMerci", "R=C3=A9gl=C3=A9\r\nMerci\r\n"},
        {"a\nb\r\nc", "a\r\nb\r\nc\r\n"},
        {"1 = 1 \t", "1 =3D 1 =09\r\n"},
        {"fin ", "fin=20\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qlr_mail::QuotedPrintable(c.text), c.quoted);
    // The 100 plain letters force a soft line break, and the 80 equal signs become 240 characters
    // of =3D, so breaks also fall among escapes, which must not be cut.
    const std::string longLine = std::string(100, 'x') + "é" + std::string(80, '=');
    const std::string quoted = qlr_mail::QuotedPrintable(longLine);
    ExpectLines(quoted, 76);
    EXPECT_EQ(DecodeQuotedPrintable(quoted), longLine + "\r\n");
}

TEST(MailComposition, AFilesMediaTypeComesFromItsExtension) {
    // The extension's case doesn't matter, as "Photo.JPG" shows. An extension that isn't known and
    // a name without one both give application/octet-stream.
    const struct {
        const char* name;
        const char* type;
    } cases[] = {
        {"relevé.pdf", "application/pdf"}, {"Photo.JPG", "image/jpeg"},     {"notes.txt", "text/plain"},
        {"a.tar.gz", "application/octet-stream"}, {"LISEZMOI", "application/octet-stream"},
        {"compta.ods", "application/vnd.oasis.opendocument.spreadsheet"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qlr_mail::MediaTypeOfName(c.name), c.type) << c.name;
}

TEST(MailComposition, TheDateIsWrittenInEnglishWithTheZonesOffset) {
    // The override outlasts the statement and the test, so each expectation depends on the call
    // above it, and the test sets the zone once more before it ends.
    platform::SetTimeZoneOverride("Europe/Paris");
    EXPECT_EQ(qlr_mail::MailDate(1718447400), "Sat, 15 Jun 2024 12:30:00 +0200");   // 10:30 UTC, summer
    EXPECT_EQ(qlr_mail::MailDate(1704065400), "Mon, 01 Jan 2024 00:30:00 +0100");   // 23:30 UTC the day before, winter
    platform::SetTimeZoneOverride("America/Sao_Paulo");
    // Three hours back from 01:30 crosses midnight, so the weekday and the day must be taken from
    // local time: Saturday the 15th in UTC is written as Friday the 14th.
    EXPECT_EQ(qlr_mail::MailDate(1718415000), "Fri, 14 Jun 2024 22:30:00 -0300");   // 01:30 UTC
    platform::SetTimeZoneOverride("");
}

TEST(MailComposition, AttachmentsFollowTheTextAsBase64PartsNamedWithTheirFiles) {
    platform::SetTimeZoneOverride("Europe/Paris");
    qlr_mail::MailMessage message;
    message.from = {"Menuiserie Durand", "compta@durand.fr"};
    message.to = {"Hélène Dupont", "helene@exemple.fr"};
    message.subject = "Relevé de juin";
    // The second line starts with a point and must come back with a single one: composing the
    // message doesn't double it.
    message.body = "Bonjour,\r.Ligne qui commence par un point";
    // The length is given because the bytes contain a zero: without it the string would stop after
    // "%PDF". The eight bytes also hold a CR LF and an FF, which would not survive being treated
    // as text.
    message.attachments = {{"relevé.pdf", std::string("%PDF\0\r\n\xFF", 8)}, {"notes \"2024\".txt", "abc"}};
    message.date = 1718447400;
    message.messageId = "1234-abcd@durand.fr";
    const std::string text = qlr_mail::ComposeMailMessage(message);
    // 998 characters, without the CR LF, is the longest line the mail format allows.
    ExpectLines(text, 998);

    const testing_mail::MailPart mail = SplitMessage(text);
    // The sender is plain ASCII and is compared as it stands. The recipient and the subject have
    // accents, so they are decoded first.
    EXPECT_EQ(Field(mail, "From"), "Menuiserie Durand <compta@durand.fr>");
    EXPECT_EQ(DecodeWords(Field(mail, "To")), "Hélène Dupont <helene@exemple.fr>");
    EXPECT_EQ(DecodeWords(Field(mail, "Subject")), "Relevé de juin");
    EXPECT_EQ(Field(mail, "Date"), "Sat, 15 Jun 2024 12:30:00 +0200");
    EXPECT_EQ(Field(mail, "Message-ID"), "<1234-abcd@durand.fr>");
    EXPECT_EQ(Field(mail, "MIME-Version"), "1.0");
    const std::vector<testing_mail::MailPart> parts = Parts(mail);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(Field(parts[0], "Content-Type"), "text/plain; charset=UTF-8");
    // No line end is expected after the last line here, because the CR LF before a boundary
    // belongs to the boundary and not to the part.
    EXPECT_EQ(DecodeQuotedPrintable(parts[0].body), "Bonjour,\r\n.Ligne qui commence par un point");
    // A name with accents is written in the extended form, as percent-escaped UTF-8 bytes: the
    // accented e becomes %C3%A9. The ASCII name further down stays a quoted string, its inner
    // quotes escaped with backslashes.
    EXPECT_EQ(Field(parts[1], "Content-Type"), "application/pdf; name*=UTF-8''relev%C3%A9.pdf");
    EXPECT_EQ(Field(parts[1], "Content-Disposition"), "attachment; filename*=UTF-8''relev%C3%A9.pdf");
    EXPECT_EQ(Field(parts[1], "Content-Transfer-Encoding"), "base64");
    EXPECT_EQ(DecodeBase64Text(parts[1].body), message.attachments[0].bytes);
    EXPECT_EQ(Field(parts[2], "Content-Disposition"), "attachment; filename=\"notes \\\"2024\\\".txt\"");
    EXPECT_EQ(DecodeBase64Text(parts[2].body), "abc");

    message.attachments.clear();
    const testing_mail::MailPart plain = SplitMessage(qlr_mail::ComposeMailMessage(message));
    EXPECT_EQ(Field(plain, "Content-Type"), "text/plain; charset=UTF-8") << "a single part without files";
    // Without a boundary after it, the body keeps its final CR LF, unlike the same text as a part
    // above.
    EXPECT_EQ(DecodeQuotedPrintable(plain.body), "Bonjour,\r\n.Ligne qui commence par un point\r\n");
    platform::SetTimeZoneOverride("");
}

}  // namespace
