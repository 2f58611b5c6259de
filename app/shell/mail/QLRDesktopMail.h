#pragma once
// The mail services a Linux desktop offers without a mail transport of our own: a small send-mail
// dialog (sender, recipients, subject, a one-line message with its variables, the copy option),
// and each message handed to the user's mail application as a mailto: address, which opens it
// ready to send from the user's own account. The SMTP settings are therefore not used, and the
// password is never read here.

#include "model/context/QLRMailServices.h"

#include <string>

class QLRDesktopMail : public QLRMailServices {
public:
    // The dialog's id.
    static constexpr std::int32_t kSendMailDialogID = 2510;
    // Its items.
    static constexpr std::int16_t kSendItem = 1;
    static constexpr std::int16_t kCancelItem = 2;
    static constexpr std::int16_t kSenderItem = 4;
    static constexpr std::int16_t kRecipientsItem = 6;
    static constexpr std::int16_t kSubjectItem = 8;
    static constexpr std::int16_t kMessageItem = 10;
    static constexpr std::int16_t kVariablesItem = 11;
    static constexpr std::int16_t kCopyItem = 12;

    // Modal; the send routine runs once the dialog has closed on "Envoyer". Templates are not
    // offered.
    void RunSendMailDialog(ConstStringPtr title, const QLRSendMailContents& contents, CPVariablesProvider* variables,
                           std::uint32_t options, const CPFileSpec& templatesFolder, void* context,
                           QLRSendMailCallback send) override;
    // 1 when the desktop opened the message in the mail application. 0 for a message with
    // attachments (an address carries no file), without a recipient address, or when nothing
    // could open it.
    std::int32_t SendMail(ConstStringPtr from, ConstStringPtr to, ConstStringPtr subject, Handle body,
                          ConstStringPtr server, bool useAuthentication, ConstStringPtr login, ConstStringPtr password,
                          std::uint32_t port, const std::vector<CPFileSpec>* attachments,
                          std::uint16_t timeout) override;
};

// The mailto: address of one message: the recipient's address (what stands between "<" and ">"
// when there is a display name), the subject and the body (Mac Roman, CR ends written as CR LF),
// percent-encoded UTF-8. Empty without an address.
std::string MailtoAddress(ConstStringPtr to, ConstStringPtr subject, Handle body);

// Installs one for the whole process.
void InstallDesktopMailServices();
