/*
 * Manages by hand the one resource the record owns directly, the body's memory block, while the
 * other fields copy themselves. Copying duplicates the block, so two records never dispose the
 * same one, and replacing or destroying a body disposes the old block.
 */
#include "app/services/mail/QLRSendMailDialogData.h"

#include "framework/foundation/core/CPMemory.h"

#include <utility>

QLRSendMailDialogData::QLRSendMailDialogData(const QLRSendMailDialogData& other)
    : subject(other.subject),
      sender(other.sender),
      recipients(other.recipients),
      body(other.body != nullptr ? DuplicateHandle(other.body) : nullptr),
      enclosures(other.enclosures),
      showCopyOption(other.showCopyOption),
      sendCopy(other.sendCopy),
      showTemplates(other.showTemplates),
      templatesFolder(other.templatesFolder),
      smtpServer(other.smtpServer),
      smtpUseAuthentication(other.smtpUseAuthentication),
      smtpLogin(other.smtpLogin),
      smtpPassword(other.smtpPassword),
      smtpPort(other.smtpPort) {}

QLRSendMailDialogData& QLRSendMailDialogData::operator=(const QLRSendMailDialogData& other) {
    if (this == &other)
        return *this;
    QLRSendMailDialogData copy(other);
    // The duplicate exists before this record changes. After the swap the local copy holds the old
    // block, and its destructor disposes it on return.
    std::swap(body, copy.body);
    subject = other.subject;
    sender = other.sender;
    recipients = other.recipients;
    enclosures = other.enclosures;
    showCopyOption = other.showCopyOption;
    sendCopy = other.sendCopy;
    showTemplates = other.showTemplates;
    templatesFolder = other.templatesFolder;
    smtpServer = other.smtpServer;
    smtpUseAuthentication = other.smtpUseAuthentication;
    smtpLogin = other.smtpLogin;
    smtpPassword = other.smtpPassword;
    smtpPort = other.smtpPort;
    return *this;
}

QLRSendMailDialogData::~QLRSendMailDialogData() {
    DisposeHandleAndClear(body);
}

void QLRSendMailDialogData::SetBody(Handle text) {
    // Duplicating before disposing lets a caller pass this record's own body: its bytes are copied
    // while the block still exists.
    Handle copy = text != nullptr ? DuplicateHandle(text) : nullptr;
    DisposeHandleAndClear(body);
    body = copy;
}

std::string QLRSendMailDialogData::BodyText() const {
    return std::string(reinterpret_cast<const char*>(platform::HandleData(body)), platform::GetHandleSize(body));
}
