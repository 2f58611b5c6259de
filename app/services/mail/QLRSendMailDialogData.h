#pragma once
// The send-mail dialog's record, in memory only: the message, its recipients and attachments, the
// dialog's options and the SMTP settings. A copy holds its own body block.

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "model/context/QLRMailServices.h"
#include "platform/memory/Handles.h"

#include <cstdint>
#include <string>
#include <vector>

struct QLRSendMailDialogData {
    CPPString subject;
    CPPString sender;
    std::vector<QLRSendMailDestinataire> recipients;
    // Mac Roman, CR line ends; owned, none for no text.
    Handle body = nullptr;
    std::vector<QLRSendMailEnclosure> enclosures;
    std::uint8_t showCopyOption = 1;
    std::uint8_t sendCopy = 1;
    std::uint8_t showTemplates = 0;
    CPFileSpec templatesFolder{};
    CPPString smtpServer;
    std::uint8_t smtpUseAuthentication = 0;
    CPPString smtpLogin;
    CPPString smtpPassword;
    std::uint32_t smtpPort = 25;

    QLRSendMailDialogData() = default;
    QLRSendMailDialogData(const QLRSendMailDialogData& other);
    QLRSendMailDialogData& operator=(const QLRSendMailDialogData& other);
    ~QLRSendMailDialogData();

    // The body takes a copy of the bytes (none for a null block).
    void SetBody(Handle text);
    // The body's bytes; empty without a body.
    std::string BodyText() const;
};
