// The desktop's mail services: the send-mail dialog as the user fills it in, and each message
// handed to the mail application as a mailto: address.

#include "app/shell/mail/QLRDesktopMail.h"

#include "framework/foundation/core/CPMemory.h"
#include "framework/storage/describe/CPVariablesProvider.h"
#include "platform/files/DesktopServices.h"
#include "platform/text/TextServices.h"
#include "platform/views/DialogPort.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

// Reads an item's text as UTF-8. An item the panel does not have gives an empty string, because
// the buffer starts zeroed.
std::string PanelText(platform::DialogPort& panel, int index) {
    Str255 text{};
    if (platform::CocoaDialogItem* item = panel.GetDialogItemAtIndex(static_cast<std::int16_t>(index)))
        item->GetStringValue(text);
    return platform::PStringToUtf8(text);
}

// Types UTF-8 text into an item after converting it to the panel's Pascal string form. The item
// must exist: its pointer is used unchecked.
void SetPanelText(platform::DialogPort& panel, int index, const std::string& utf8) {
    CPPString text;
    platform::Utf8ToPString(utf8.data(), utf8.size(), text);
    panel.GetDialogItemAtIndex(static_cast<std::int16_t>(index))->SetStringValue(text);
}

// An item the panel does not have counts as not shown, the same as a hidden one.
bool PanelShows(platform::DialogPort& panel, int index) {
    platform::CocoaDialogItem* item = panel.GetDialogItemAtIndex(static_cast<std::int16_t>(index));
    return item != nullptr && !item->GetView()->IsHidden();
}

// Supplies the variable names the dialog offers. Numbers start at 1; any number other than 1 gives
// MONTANT.
class TwoNames final : public CPVariablesProvider {
public:
    TwoNames() : CPVariablesProvider(nullptr, 2) {}
    void GetVariableName(std::int16_t n, CPVariableInfo& info) override {
        info = CPVariableInfo{};
        P(n == 1 ? "NOFACTURE" : "MONTANT").CopyTo(info.name);
    }
};

class DesktopMailTest : public ::testing::Test {
public:
    DesktopMailTest() {
        // Stands in for the desktop: each address is recorded, and the reply is whatever "opens"
        // holds at that moment, so a test can make the desktop refuse.
        platform::SetAddressOpener([this](const std::string& address) {
            opened.push_back(address);
            return opens;
        });
    }
    // The installed opener captures this object, so it must be removed before the object goes
    // away.
    ~DesktopMailTest() override { platform::SetAddressOpener(nullptr); }

    // Sends with fixed sender and server settings, so tests vary only the message. The P(...)
    // temporaries live until the full call ends, which keeps their pointers valid throughout it;
    // the body block needs a name because it is built beforehand.
    std::int32_t Send(const std::string& to, const std::string& subject, const std::string& body,
                      const std::vector<CPFileSpec>* attachments = nullptr) {
        CPStackHandle block = CPStackHandle::FromBlock(body.data(), static_cast<std::uint32_t>(body.size()));
        return mail.SendMail(P("moi@exemple.fr").GetPtr(), P(to).GetPtr(), P(subject).GetPtr(), block.GetHandle(),
                             P("smtp.exemple.fr").GetPtr(), true, P("moi").GetPtr(), P("secret").GetPtr(), 587,
                             attachments, 30);
    }

    // What the send routine received, once.
    static void Record(void* context, const QLRSendMailContents& contents) {
        // The context is the vector whose address the test gave to RunSendMailDialog. Contents are
        // copied into it, so they can be examined after the dialog has gone.
        auto* sent = static_cast<std::vector<QLRSendMailContents>*>(context);
        sent->push_back(contents);
    }

    QLRSendMailContents Contents() {
        QLRSendMailContents contents;
        contents.sender = P("compta@durand.fr");
        // One recipient has a display name and the other is a bare address.
        contents.recipients = {{1, P("Jean Dupont <jean@exemple.fr>")}, {2, P("durand@exemple.fr")}};
        contents.smtp.server = P("smtp.exemple.fr");
        contents.smtp.password = P("secret");
        return contents;
    }

    testing_prompts::ScriptedPrompts prompts;
    QLRDesktopMail mail;
    std::vector<std::string> opened;
    bool opens = true;
};

TEST_F(DesktopMailTest, AMessageBecomesOneEncodedMailtoAddress) {
    struct Case {
        const char* what;
        std::string to, subject, body;
        std::string expected;
    };
    // Inputs are Mac Roman, expected addresses percent-encoded UTF-8. So 8F (è) becomes %C3%A8, DB
    // (€) becomes %E2%82%AC, and a lone \r becomes the pair %0D%0A. In the recipient, @ stays as
    // it is while ?, = and & are encoded; left bare, they would start new header fields. Empty
    // brackets leave no address, and the whole result is then empty.
    const Case cases[] = {
        {"a display name, accents and line breaks", "Jean Dupont <jean@exemple.fr>", "Avis de r\x8Fglement",
         "Bonjour,\rMontant : 12,50 \xDB",
         "mailto:jean@exemple.fr?subject=Avis%20de%20r%C3%A8glement"
         "&body=Bonjour%2C%0D%0AMontant%20%3A%2012%2C50%20%E2%82%AC"},
        {"the address alone, blanks around it", "  durand@exemple.fr ", "", "",
         "mailto:durand@exemple.fr?subject=&body="},
        {"characters that would add fields stay text", "x@y.fr?cc=chef@z.fr&bcc=a@b.fr", "a&body=b", "",
         "mailto:x@y.fr%3Fcc%3Dchef@z.fr%26bcc%3Da@b.fr?subject=a%26body%3Db&body="},
        {"no address", "Jean Dupont <  >", "Objet", "Texte", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPStackHandle body = CPStackHandle::FromBlock(c.body.data(), static_cast<std::uint32_t>(c.body.size()));
        EXPECT_EQ(MailtoAddress(P(c.to).GetPtr(), P(c.subject).GetPtr(), body.GetHandle()), c.expected);
    }
}

TEST_F(DesktopMailTest, SendingAnswersWhetherTheDesktopOpenedTheMessage) {
    EXPECT_EQ(Send("jean@exemple.fr", "Objet", "Texte"), 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "mailto:jean@exemple.fr?subject=Objet&body=Texte");
    EXPECT_EQ(opened[0].find("secret"), std::string::npos) << "the password never leaves";

    // The address is still handed over and recorded here; only the desktop's refusal turns the
    // answer into 0. That is why the record is cleared before the checks below.
    opens = false;
    EXPECT_EQ(Send("jean@exemple.fr", "Objet", "Texte"), 0);

    opens = true;
    opened.clear();
    CPFileSpec file;
    P("/factures/F-0042.pdf").CopyTo(file.path);
    const std::vector<CPFileSpec> attachments = {file};
    EXPECT_EQ(Send("jean@exemple.fr", "Objet", "Texte", &attachments), 0) << "an address carries no file";
    // With no address to build, the opener must not be called at all, which the empty record
    // confirms for this call and the one with a file.
    EXPECT_EQ(Send("<>", "Objet", "Texte"), 0);
    EXPECT_TRUE(opened.empty());
    const std::vector<CPFileSpec> none;
    // An empty list of attachments is treated like no list, so the message goes out.
    EXPECT_EQ(Send("jean@exemple.fr", "Objet", "Texte", &none), 1);
}

TEST_F(DesktopMailTest, TheDialogHandsTheEditedMessageToTheSendRoutineOnceClosed) {
    std::vector<QLRSendMailContents> sent;
    TwoNames variables;
    // Filled in while the dialog is open and checked after it has closed, when the panel can no
    // longer be asked.
    std::string sender, recipients, shownVariables;
    bool copyShown = false;
    prompts.ExpectDialog(QLRDesktopMail::kSendMailDialogID)
        .Look([&](platform::DialogPort& panel) {
            testing_views::ProcessEvents();
            sender = PanelText(panel, QLRDesktopMail::kSenderItem);
            shownVariables = PanelText(panel, QLRDesktopMail::kVariablesItem);
            copyShown = PanelShows(panel, QLRDesktopMail::kCopyItem);
            // The text is typed as UTF-8, but the contents arrive in Mac Roman, hence the
            // different bytes expected further down.
            SetPanelText(panel, QLRDesktopMail::kSubjectItem, "Avis de règlement");
            SetPanelText(panel, QLRDesktopMail::kMessageItem, "Pièce <NOFACTURE> : <MONTANT> €");
            const std::string path = testing_views::GrabToPng(panel.DialogPanel()->GetWidget(), "send-mail-2510");
            EXPECT_TRUE(std::filesystem::exists(path)) << path;
        })
        .Click(QLRDesktopMail::kCopyItem)
        .Click(QLRDesktopMail::kSendItem);
    // The flag makes the copy option visible; with 0 in its place the option is hidden, as the
    // next test shows.
    mail.RunSendMailDialog(P("Envoi d'emails d'avis de r\x8Fglements").GetPtr(), Contents(), &variables,
                           QLRMailServices::kShowCopyOption, CPFileSpec(), &sent, Record);

    EXPECT_EQ(sender, "compta@durand.fr");
    EXPECT_EQ(shownVariables, "Variables : <NOFACTURE> <MONTANT>");
    EXPECT_TRUE(copyShown);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Bytes(sent[0].subject.GetPtr()), "Avis de r\x8Fglement");
    // The dialog passes variable names through as typed. It does not put values in their place.
    EXPECT_EQ(sent[0].body, "Pi\x8F" "ce <NOFACTURE> : <MONTANT> \xDB");
    EXPECT_TRUE(sent[0].sendCopy);
    ASSERT_EQ(sent[0].recipients.size(), 2u);
    EXPECT_EQ(Bytes(sent[0].recipients[1].address.GetPtr()), "durand@exemple.fr");
    EXPECT_EQ(Bytes(sent[0].smtp.password.GetPtr()), "secret") << "the settings pass through untouched";
}

TEST_F(DesktopMailTest, CancellingSendsNothingAndTheHiddenCopyOptionStaysOff) {
    std::vector<QLRSendMailContents> sent;
    prompts.ExpectDialog(QLRDesktopMail::kSendMailDialogID).Click(QLRDesktopMail::kCancelItem);
    mail.RunSendMailDialog(P("Envoi").GetPtr(), Contents(), nullptr, 0, CPFileSpec(), &sent, Record);
    // The send routine is not called at all on cancel, as opposed to being called with empty
    // contents.
    EXPECT_TRUE(sent.empty());

    QLRSendMailContents contents = Contents();
    // The option is set on by the caller but not offered to the user, so it must come back off.
    contents.sendCopy = true;
    // Starts as true, so finding it false later proves that the panel was really looked at.
    bool copyShown = true;
    // Return has to act as the Send button: one message is expected without any click.
    prompts.ExpectDialog(QLRDesktopMail::kSendMailDialogID)
        .Look([&](platform::DialogPort& panel) { copyShown = PanelShows(panel, QLRDesktopMail::kCopyItem); })
        .PressReturn();
    mail.RunSendMailDialog(P("Envoi").GetPtr(), contents, nullptr, 0, CPFileSpec(), &sent, Record);
    EXPECT_FALSE(copyShown);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].sendCopy);
}

}  // namespace
