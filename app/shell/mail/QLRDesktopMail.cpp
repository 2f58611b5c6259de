/*
 * Shows the send-mail dialog and turns a message into a mailto: address that the desktop is asked
 * to open. RunSendMailDialog fills its items from the caller's contents, waits for an action and
 * passes an edited copy to the send callback. SendMail turns attachments away, then lets
 * MailtoAddress build the address from Mac Roman text with the view and encoding helpers. The two
 * paths share no state, and one object installed for the process serves both.
 */
#include "app/shell/mail/QLRDesktopMail.h"

#include "app/shell/QLRTexts.h"
#include "framework/dialogs/CPDialog.h"
#include "framework/dialogs/CPDialogItem.h"
#include "framework/dialogs/CPDialogListItem.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "framework/dialogs/QLRCocoaDialogs.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/storage/describe/CPVariablesProvider.h"
#include "platform/files/DesktopServices.h"
#include "platform/xml/XmlText.h"

#include <string_view>

namespace {

using MailItem = DialogItemDefinition;

// Each entry gives the item number first, and the dialog code finds an item by that number, so the
// numbers must stay in step with the constants of the class. Their order here is free: Cancel (2)
// and Send (1) come last.
constexpr MailItem kSendMailItems[] = {
    {3, kItemTypeStaticText, 10, 14, 70, 16, "De :"},
    {QLRDesktopMail::kSenderItem, kItemTypeStaticText, 84, 14, 366, 16},
    {5, kItemTypeStaticText, 10, 40, 70, 16, "À :"},
    {QLRDesktopMail::kRecipientsItem, kItemTypeList, 84, 38, 366, 84},
    {7, kItemTypeStaticText, 10, 136, 70, 16, "Objet :"},
    {QLRDesktopMail::kSubjectItem, kItemTypeEditText, 84, 132, 366, 16},
    {9, kItemTypeStaticText, 10, 162, 70, 16, "Message :"},
    {QLRDesktopMail::kMessageItem, kItemTypeEditText, 84, 158, 366, 16},
    {QLRDesktopMail::kVariablesItem, kItemTypeStaticText, 84, 180, 366, 32},
    {QLRDesktopMail::kCopyItem, kItemTypeCheckBox, 10, 216, 440, 18, "Recevoir une copie des messages envoyés"},
    {13, kItemTypeStaticText, 10, 242, 440, 32,
     "Chaque message s'ouvre dans votre logiciel de messagerie, prêt à être envoyé."},
    {QLRDesktopMail::kCancelItem, kItemTypeButton, 270, 282, 80, 20, "Annuler"},
    {QLRDesktopMail::kSendItem, kItemTypeDefaultButton, 360, 282, 90, 20, "Envoyer"},
};

constexpr DialogDefinition kSendMailDialog{
    "Envoi d'email", 13, 80, 80, 460, 312, 1.1f, 1.2f, true, kSendMailItems};

// "Variables : <A> <B>"; empty without a variable.
CPPString VariablesLine(CPVariablesProvider* variables) {
    CPPString line;
    // No provider counts as no variable, and gives the same empty line.
    const std::int16_t count = variables != nullptr ? variables->CountVariables() : 0;
    if (count == 0)
        return line;
    line = MacRomanText("Variables :");
    // Variables are numbered from 1, so the last one asked for is `count` itself.
    for (std::int16_t n = 1; n <= count; ++n) {
        CPVariableInfo info;
        variables->GetVariableName(n, info);
        line += CPPString::FromCString(" <").GetPtr();
        line += info.name;
        line += CPPString::FromCString(">").GetPtr();
    }
    return line;
}

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Mac Roman bytes as percent-encoded UTF-8; `keep` passes as it is besides the unreserved ones.
std::string PercentEncoded(std::string_view macRoman, const char* keep = "") {
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    // The text becomes UTF-8 before it is encoded, so one Mac Roman byte can give several escapes:
    // "é" (0x8E) becomes the bytes C3 A9 and comes out as %C3%A9.
    for (char byte : platform::MacRomanToXmlText(macRoman)) {
        // Unsigned, because a negative char would give a negative index into kHex below. 0xC3
        // gives 12 and 3, hence "C3".
        const auto c = static_cast<unsigned char>(byte);
        const bool kept = c != 0 && std::string_view(keep).find(static_cast<char>(c)) != std::string_view::npos;
        if (IsUnreserved(c) || kept) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0x0F];
        }
    }
    return encoded;
}

// The first byte of a Pascal string is its length. The view copies nothing, so the string must
// outlive it.
std::string_view PStringView(ConstStringPtr text) {
    return std::string_view(reinterpret_cast<const char*>(text + 1), text[0]);
}

// Only spaces are trimmed. For " a b " the first kept index is 1 and the last 3, which gives the
// three characters "a b". Text made only of spaces gives an empty view.
std::string_view TrimmedView(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string MailtoAddress(ConstStringPtr to, ConstStringPtr subject, Handle body) {
    std::string_view address = PStringView(to);
    // The last "<" and the last ">" are taken, so a "<" within the display name does no harm. In
    // "Compta <x@y>" they stand at 7 and 11, and the three characters from 8 are the address.
    // Without a pair in that order the whole text is used.
    const std::size_t open = address.rfind('<');
    const std::size_t close = address.rfind('>');
    if (open != std::string_view::npos && close != std::string_view::npos && close > open)
        address = address.substr(open + 1, close - open - 1);
    address = TrimmedView(address);
    if (address.empty())
        return std::string();
    std::string text;
    if (body != nullptr) {
        // The lock holds for the whole loop, since `bytes` points straight into the handle's
        // block.
        const CPStackHandleLock lock(body);
        const std::string_view bytes(reinterpret_cast<const char*>(lock.GetPtr()), platform::GetHandleSize(body));
        for (char c : bytes) {
            if (c == '\r')
                text += "\r\n";
            else
                text += c;
        }
    }
    // Only the recipient keeps its "@". An "&" or "?" in the subject or body is escaped (%26,
    // %3F), otherwise it would be read as part of the address's own structure.
    return "mailto:" + PercentEncoded(address, "@") + "?subject=" + PercentEncoded(PStringView(subject)) +
           "&body=" + PercentEncoded(text);
}

void QLRDesktopMail::RunSendMailDialog(ConstStringPtr title, const QLRSendMailContents& contents,
                                       CPVariablesProvider* variables, std::uint32_t options, const CPFileSpec&,
                                       void* context, QLRSendMailCallback send) {
    // The dialog is constructed from its id alone, so its definition has to be registered first.
    SetExtraDialogDefinition(kSendMailDialogID, &kSendMailDialog);
    // Starts as a full copy: what the dialog does not read back, such as the sender and the
    // recipients, reaches the send routine unchanged. The block below destroys the dialog and its
    // items before that routine runs.
    QLRSendMailContents edited = contents;
    {
        CPDialog dialog(kSendMailDialogID, title, kSendItem, kCancelItem);
        if (dialog.GetController() == nullptr)
            return;
        CPDialogStaticTextItem senderItem(&dialog, kSenderItem, contents.sender.GetPtr(), true);
        CPDialogTextListItem recipientsItem(&dialog, kRecipientsItem);
        for (const QLRSendMailDestinataire& recipient : contents.recipients)
            recipientsItem.AddRowText(recipient.address.GetPtr(), false);
        CPDialogTextItem subjectItem(&dialog, kSubjectItem, contents.subject.GetPtr(), true, 255);
        // A one-line message: the first paragraph of what the caller gave.
        const std::string first = contents.body.substr(0, contents.body.find('\r'));
        const CPPString message = CPPString::FromCStringTruncated(first.c_str(), 255);
        CPDialogTextItem messageItem(&dialog, kMessageItem, message.GetPtr(), false, 255);
        CPDialogStaticTextItem variablesItem(&dialog, kVariablesItem, VariablesLine(variables).GetPtr(), true);
        CPDialogCheckBox copyBox(&dialog, kCopyItem, contents.sendCopy);
        dialog.ShowItem(kCopyItem, (options & kShowCopyOption) != 0);
        dialog.Show();
        for (;;) {
            // -1 means nothing to act on, and the loop waits again. Cancel, or an action for which
            // HandleAction returns true, leaves the method without calling `send`.
            const std::int16_t item = dialog.WaitForAction();
            if (item == -1)
                continue;
            if (item == kSendItem)
                break;
            if (item == kCancelItem || dialog.HandleAction(item))
                return;
        }
        Str255 text;
        subjectItem.GetText(text);
        edited.subject = CPPString::FromPString(text);
        messageItem.GetText(text);
        edited.body.assign(reinterpret_cast<const char*>(text + 1), text[0]);
        // When the option is not offered the answer is false, even if the caller's contents asked
        // for a copy.
        edited.sendCopy = (options & kShowCopyOption) != 0 && copyBox.GetValue();
    }
    send(context, edited);
}

std::int32_t QLRDesktopMail::SendMail(ConstStringPtr, ConstStringPtr to, ConstStringPtr subject, Handle body,
                                      ConstStringPtr, bool, ConstStringPtr, ConstStringPtr, std::uint32_t,
                                      const std::vector<CPFileSpec>* attachments, std::uint16_t) {
    // Sent without them, the files would be lost while the message counts as sent.
    if (attachments != nullptr && !attachments->empty())
        return 0;
    const std::string address = MailtoAddress(to, subject, body);
    return !address.empty() && platform::OpenAddressInDesktop(address) ? 1 : 0;
}

void InstallDesktopMailServices() {
    // Built at the first call and kept until the program ends, so the pointer handed over stays
    // valid.
    static QLRDesktopMail services;
    SetMailServices(&services);
}
