#pragma once
// Outgoing mail: the send-mail dialog in which the user composes one message for several
// recipients, and the one door through which each message leaves. Without installed services no
// dialog opens and no message is accepted; the program installs its own, tests install services
// of their own.

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "platform/memory/Handles.h"

#include <cstdint>
#include <string>
#include <vector>

class CPVariablesProvider;

// One recipient of the dialog: its 1-based number in the caller's list and its address text
// ("Name <address>", or the address alone).
struct QLRSendMailDestinataire {
    std::uint32_t index = 0;
    CPPString address;
};

// A file sent with the message of recipient `destinataire`, or with every message when 0.
struct QLRSendMailEnclosure {
    std::uint32_t destinataire = 0;
    CPFileSpec file;
};

// Where the messages leave from. The password only passes through to the server: never traced,
// shown or kept.
struct QLRSmtpSettings {
    CPPString server;
    std::uint32_t port = 25;
    bool authentication = false;
    CPPString login;
    CPPString password;
};

// What the dialog shows first, and what it hands the send routine once the user has edited it.
struct QLRSendMailContents {
    CPPString sender;
    CPPString subject;
    std::vector<QLRSendMailDestinataire> recipients;
    std::string body;  // Mac Roman, paragraphs ending in CR
    std::vector<QLRSendMailEnclosure> enclosures;
    QLRSmtpSettings smtp;
    bool sendCopy = false;  // each message once more to the sender
};

// Called once when the user sends, with the context the dialog was opened with.
using QLRSendMailCallback = void (*)(void* context, const QLRSendMailContents& contents);

class QLRMailServices {
public:
    // Dialog options.
    static constexpr std::uint32_t kShowCopyOption = 1;
    static constexpr std::uint32_t kShowTemplates = 2;
    // The dialog is opened with the enclosures' files as the caller's list, in order: with this
    // option file n goes to recipient n when there are as many files as recipients (and none
    // otherwise); without it every file goes to every recipient.
    static constexpr std::uint32_t kPerRecipientAttachments = 4;

    virtual ~QLRMailServices() = default;

    // `variables` lists the names the user may insert (null: none); templates are read from and
    // saved in `templatesFolder`.
    virtual void RunSendMailDialog(ConstStringPtr title, const QLRSendMailContents& contents,
                                   CPVariablesProvider* variables, std::uint32_t options,
                                   const CPFileSpec& templatesFolder, void* context, QLRSendMailCallback send);
    // Hands one message to one recipient over; nonzero when it was accepted for delivery. `body`
    // stays the caller's, unchanged; `login`, `password` and `attachments` may be null.
    virtual std::int32_t SendMail(ConstStringPtr from, ConstStringPtr to, ConstStringPtr subject, Handle body,
                                  ConstStringPtr server, bool useAuthentication, ConstStringPtr login,
                                  ConstStringPtr password, std::uint32_t port,
                                  const std::vector<CPFileSpec>* attachments, std::uint16_t timeout);
};

// The services in use: the installed ones, else those that open and accept nothing.
QLRMailServices& GetMailServices();
// Null puts the ones that accept nothing back.
void SetMailServices(QLRMailServices* services);
