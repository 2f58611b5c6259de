#pragma once
// The program's mail services: the send-mail dialog, and each message sent by the program itself
// to the SMTP server of its settings. The message is addressed exactly as given, one recipient
// per call; the server the user names is let through the network policy.

#include "model/context/QLRMailServices.h"
#include "platform/mail/SmtpTransport.h"

#include <memory>

struct QLRSendMailDialogData;

class QLRSmtpMail : public QLRMailServices {
public:
    // Over the transport given, libcurl's by default.
    explicit QLRSmtpMail(std::unique_ptr<platform::SmtpTransport> transport = platform::MakeSmtpTransport());

    // Opens the send-mail dialog over the contents (the enclosures' files are the caller's list of
    // attachments, see kPerRecipientAttachments) and returns at once; `send` runs once the user
    // has sent and the dialog is gone.
    void RunSendMailDialog(ConstStringPtr title, const QLRSendMailContents& contents, CPVariablesProvider* variables,
                           std::uint32_t options, const CPFileSpec& templatesFolder, void* context,
                           QLRSendMailCallback send) override;
    // 1 only when the server accepted the message (its answer to the end of the data); 0 for an
    // address or server that cannot be used, an attachment that cannot be read, a refusal, a
    // closed connection or a server silent for `timeout` seconds. `body` is only read; a null
    // login, password or attachments is a valid call.
    std::int32_t SendMail(ConstStringPtr from, ConstStringPtr to, ConstStringPtr subject, Handle body,
                          ConstStringPtr server, bool useAuthentication, ConstStringPtr login, ConstStringPtr password,
                          std::uint32_t port, const std::vector<CPFileSpec>* attachments,
                          std::uint16_t timeout) override;

private:
    struct PendingSend {
        void* context = nullptr;
        QLRSendMailCallback send = nullptr;
    };
    static void SendThroughDoor(void* services, const QLRSendMailDialogData& record);

    std::unique_ptr<platform::SmtpTransport> mTransport;
    PendingSend mPending;
};

// Installs one for the whole process.
void InstallSmtpMailServices();
