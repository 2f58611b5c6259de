/*
 * Opens the send-mail dialog for a caller and, separately, composes one message for one recipient
 * and sends it over SMTP. The dialog path stores the caller's routine in mPending, and
 * SendThroughDoor later hands that routine the dialog's record; nothing is mailed on that path
 * unless the routine does it. SendMail is the other path: it checks the addresses, builds the
 * message, opens the network policy for the server, then waits for the transport's verdict. Its
 * result is 1 or 0, with exceptions turned into 0.
 */
#include "app/services/mail/QLRSmtpMail.h"

#include "app/services/mail/MailComposition.h"
#include "app/services/mail/MailFiles.h"
#include "app/services/mail/QLRSendMailDialog.h"
#include "app/shell/QLRContainer.h"
#include "framework/foundation/core/CPMemory.h"
#include "platform/network/NetworkPolicy.h"
#include "platform/text/TextServices.h"
#include "platform/time/Clock.h"
#include "platform/xml/XmlText.h"

#include <optional>

// The dialog's routine: its record handed to the caller's routine as the door's contents.
void QLRSmtpMail::SendThroughDoor(void* services, const QLRSendMailDialogData& record) {
    // Copied rather than referenced, so a routine that opens another dialog can overwrite mPending
    // while this call is still running.
    const PendingSend door = static_cast<QLRSmtpMail*>(services)->mPending;
    QLRSendMailContents contents;
    contents.sender = record.sender;
    contents.subject = record.subject;
    contents.recipients = record.recipients;
    contents.body = record.BodyText();
    contents.enclosures = record.enclosures;
    contents.smtp = {record.smtpServer, record.smtpPort, record.smtpUseAuthentication != 0, record.smtpLogin,
                     record.smtpPassword};
    contents.sendCopy = record.sendCopy != 0;
    if (door.send != nullptr)
        door.send(door.context, contents);
}

namespace {

std::string Utf8Of(ConstStringPtr text) {
    return text != nullptr ? platform::PStringToUtf8(text) : std::string();
}

// A fresh id under the sender's domain.
std::string NewMessageId(const std::string& address) {
    Str255 uuid{};
    platform::MakeUuidText(uuid);
    // The part from '@' on is kept with its sign: for an address ending in "@example" the id is
    // the uuid followed by "@example". An address without '@' makes substr throw, which SendMail
    // turns into 0.
    return platform::PStringToUtf8(uuid) + address.substr(address.find('@'));
}

// The server the user set is let through the policy, as the hosts of the user's other settings.
void AllowUserServer(const std::string& host, std::uint32_t port) {
    platform::NetworkPolicy policy = platform::GetNetworkPolicy();
    // A host and port already allowed leave the policy as it is, so repeated sendings to one
    // server do not add it again.
    if (policy.AllowsHost(host, static_cast<int>(port)))
        return;
    policy.AllowHost(host, static_cast<int>(port));
    platform::SetNetworkPolicy(policy);
}

}  // namespace

QLRSmtpMail::QLRSmtpMail(std::unique_ptr<platform::SmtpTransport> transport) : mTransport(std::move(transport)) {}

void QLRSmtpMail::RunSendMailDialog(ConstStringPtr title, const QLRSendMailContents& contents,
                                    CPVariablesProvider* variables, std::uint32_t options,
                                    const CPFileSpec& templatesFolder, void* context, QLRSendMailCallback send) {
    // The dialog takes flat lists, so the addresses alone and the files alone are passed on from
    // the contents.
    std::vector<CPPString> recipients;
    for (const QLRSendMailDestinataire& recipient : contents.recipients)
        recipients.push_back(recipient.address);
    std::vector<CPFileSpec> attachments;
    for (const QLRSendMailEnclosure& enclosure : contents.enclosures)
        attachments.push_back(enclosure.file);
    CPStackHandle body =
        CPStackHandle::FromBlock(contents.body.data(), static_cast<std::uint32_t>(contents.body.size()));
    // The dialog is modal: one at a time.
    mPending = {context, send};
    // The dialog keeps `this` for SendThroughDoor and goes on after this function returns, so the
    // service object must outlive it.
    auto* dialog = new QLRSendMailDialog(
        GetGlobalContainer(), title, contents.sender, contents.subject, recipients, body.GetHandle(), variables,
        attachments, (options & kPerRecipientAttachments) != 0, (options & kShowCopyOption) != 0, contents.sendCopy,
        (options & kShowTemplates) != 0, templatesFolder, contents.smtp, this, SendThroughDoor);
    dialog->Run();
}

std::int32_t QLRSmtpMail::SendMail(ConstStringPtr from, ConstStringPtr to, ConstStringPtr subject, Handle body,
                                   ConstStringPtr server, bool useAuthentication, ConstStringPtr login,
                                   ConstStringPtr password, std::uint32_t port,
                                   const std::vector<CPFileSpec>* attachments, std::uint16_t timeout) {
    try {
        const std::optional<qlr_mail::Mailbox> sender = qlr_mail::ParseMailbox(Utf8Of(from));
        const std::optional<qlr_mail::Mailbox> recipient = qlr_mail::ParseMailbox(Utf8Of(to));
        // Both addresses must parse before any file is read or the policy is touched.
        if (!sender || !recipient)
            return 0;
        qlr_mail::MailMessage message;
        message.from = *sender;
        message.to = *recipient;
        message.subject = Utf8Of(subject);
        if (body != nullptr) {
            // The view below points into the handle's own block, so the lock is held until the
            // converted text is stored. A null body leaves the message text empty.
            const CPStackHandleLock lock(body);
            message.body = platform::MacRomanToXmlText(
                std::string_view(reinterpret_cast<const char*>(lock.GetPtr()), platform::GetHandleSize(body)));
        }
        if (attachments != nullptr) {
            for (const CPFileSpec& file : *attachments) {
                qlr_mail::MailAttachment attachment;
                attachment.fileName = Utf8Of(GetFileSpecName(file, true));
                // A message counted as sent without its file would be a lie.
                if (!ReadMailFileBytes(file, attachment.bytes))
                    return 0;
                message.attachments.push_back(std::move(attachment));
            }
        }
        message.date = platform::CurrentSecondsSince1970();
        message.messageId = NewMessageId(sender->address);

        platform::SmtpServer account;
        account.host = Utf8Of(server);
        account.port = port;
        account.authentication = useAuthentication;
        // Without authentication, login and password are not read at all and stay empty in the
        // account.
        if (useAuthentication) {
            account.login = Utf8Of(login);
            account.password = Utf8Of(password);
        }
        // Tested before the policy is changed, so a host and port that form no address are not
        // added to it.
        if (platform::SmtpServerAddress(account.host, port).empty())
            return 0;
        // Comes before Send, so that the policy already admits the server when the transport
        // connects.
        AllowUserServer(account.host, port);
        return mTransport->Send(account, sender->address, recipient->address, qlr_mail::ComposeMailMessage(message),
                                timeout)
                   ? 1
                   : 0;
    } catch (...) {
        return 0;
    }
}

void InstallSmtpMailServices() {
    // Static, so the pointer given to SetMailServices stays valid after this function returns.
    static QLRSmtpMail services;
    SetMailServices(&services);
}
