// The SMTP settings dialog: its fields from the record, the default port, the login's fields, the
// check on "OK" and the five values handed on.

#include "app/services/mail/QLRSendMailSetupDialog.h"
#include "framework/views/CPWindow.h"
#include "platform/time/Timer.h"
#include "platform/views/PlatformView.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ViewTesting.h"
#include "tests/app/services/mail/MailDialogTesting.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <chrono>
#include <optional>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

// Holds its own copies of the five values as std::string, so a test can read them after the dialog
// and its Pascal strings are gone.
struct Settings {
    std::string server;
    std::uint32_t port = 0;
    bool authentication = false;
    std::string login;
    std::string password;
};

// Callback given to the dialog. The context must point to the fixture's std::optional<Settings>;
// assigning it makes has_value() true, so an empty optional proves that the dialog handed nothing
// on.
void RecordSettings(void* context, ConstStringPtr server, std::uint32_t port, bool authentication,
                    ConstStringPtr login, ConstStringPtr password) {
    *static_cast<std::optional<Settings>*>(context) =
        Settings{Bytes(server), port, authentication, Bytes(login), Bytes(password)};
}

QWidget* SetupWidget(CPPane* pane) {
    return pane->GetNSView()->GetWidget();
}

// A click on the box's own widget, as the user's.
void ClickBox(CPFormViewCheckBox* box) {
    // click() toggles the box and emits Qt's signals, which a bare SetValue on the control need
    // not do. Qt ignores click() on a disabled button, so the box must be enabled here.
    static_cast<QAbstractButton*>(SetupWidget(box))->click();
}

class SendMailSetupDialogTest : public testing::Test {
protected:
    SendMailSetupDialogTest() { platform::EnsureApplication(); }
    ~SendMailSetupDialogTest() override {
        // Cancels the dialogs still open, as after a failed ASSERT, by sending 801, the command
        // that cancels. The loop ends only when no modal window is left, so the command has to
        // close the window it reaches. It runs before the members are destroyed, while the
        // dialog's pointer to handed is still valid.
        while (CPWindow* window = CPWindow::GetCurrentModalWindow())
            window->GetOwner()->ProcessCommand(801);
    }

    // Opens the dialog on a record in which only the port and the authentication vary. Run gives
    // control back with the dialog still up, which lets the test act on its fields.
    QLRSendMailSetupDialog* Open(std::uint32_t port, bool authentication) {
        QLRSendMailDialogData record;
        record.smtpServer = P("smtp.exemple.fr");
        record.smtpPort = port;
        record.smtpUseAuthentication = authentication ? 1 : 0;
        record.smtpLogin = P("compta");
        record.smtpPassword = P("s3cret");
        auto* dialog = new QLRSendMailSetupDialog(nullptr, record, &handed, RecordSettings);
        dialog->Run();
        return dialog;
    }

    // Asks the dialog's handler whether "OK" may be used. The flag starts at false, so a handler
    // that leaves it untouched counts as refusing.
    static bool OKEnabled(QLRSendMailSetupDialog* dialog) {
        bool enabled = false;
        bool marked = false;
        dialog->GetDialogHandler()->ValidateCommand(form_command::kOK, enabled, marked);
        return enabled;
    }
    // Str255 has one length byte and 255 characters, hence the limit of 255.
    static std::string Text(CPTextEntryControl* field) {
        Str255 text{};
        return Bytes(field->GetText(text, 255));
    }

    // Empty until "OK" is accepted; the dialog writes here through RecordSettings.
    std::optional<Settings> handed;
};

TEST_F(SendMailSetupDialogTest, TheDefaultPortBoxFollowsAndSetsThePort) {
    // 587 is not the default, so the box must start unchecked and the port stay editable.
    QLRSendMailSetupDialog* dialog = Open(587, true);
    EXPECT_EQ(dialog->GetPortField()->GetValue(), 587);
    EXPECT_EQ(dialog->GetDefaultPortBox()->GetValue(), 0);
    EXPECT_TRUE(SetupWidget(dialog->GetPortField())->isEnabled());
    // Checking the box replaces 587 with 25 and locks the field. The 587 is not remembered, so
    // unchecking unlocks the field but leaves 25 in it.
    ClickBox(dialog->GetDefaultPortBox());
    EXPECT_EQ(dialog->GetPortField()->GetValue(), 25);
    EXPECT_FALSE(SetupWidget(dialog->GetPortField())->isEnabled());
    ClickBox(dialog->GetDefaultPortBox());
    EXPECT_EQ(dialog->GetPortField()->GetValue(), 25) << "unchecking keeps the port";
    EXPECT_TRUE(SetupWidget(dialog->GetPortField())->isEnabled());
    // The first dialog must be closed before the pointer is reused for the second.
    EXPECT_TRUE(dialog->ProcessCommand(801));
    EXPECT_FALSE(handed.has_value()) << "cancelled: nothing handed on";

    // Nobody clicks here: the stored port 25 alone checks the box and locks the field.
    dialog = Open(25, true);
    EXPECT_EQ(dialog->GetDefaultPortBox()->GetValue(), 1);
    EXPECT_FALSE(SetupWidget(dialog->GetPortField())->isEnabled());
}

TEST_F(SendMailSetupDialogTest, WithoutAuthenticationTheLoginIsDisabledButStillHandedOn) {
    QLRSendMailSetupDialog* dialog = Open(587, true);
    EXPECT_EQ(static_cast<QLineEdit*>(SetupWidget(dialog->GetPasswordField()))->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Text(dialog->GetPasswordField()), "s3cret");
    // The dialog opened with authentication on, so this one click turns it off.
    ClickBox(dialog->GetAuthenticationBox());
    for (CPControl* control : std::initializer_list<CPControl*>{dialog->GetLoginLabel(), dialog->GetLoginField(),
                                                                 dialog->GetPasswordField()})
        EXPECT_FALSE(SetupWidget(control)->isEnabled());
    EXPECT_TRUE(dialog->ProcessCommand(800));
    ASSERT_TRUE(handed.has_value());
    EXPECT_EQ(handed->server, "smtp.exemple.fr");
    EXPECT_EQ(handed->port, 587u);
    EXPECT_FALSE(handed->authentication);
    // Disabling the fields must not empty them: the login and the password come back although
    // authentication is false.
    EXPECT_EQ(handed->login, "compta");
    EXPECT_EQ(handed->password, "s3cret");
    EXPECT_EQ(CPWindow::GetCurrentModalWindow(), nullptr) << "the dialog is gone";
}

TEST_F(SendMailSetupDialogTest, OKWantsAServerAndAPortAboveZero) {
    QLRSendMailSetupDialog* dialog = Open(587, false);
    EXPECT_TRUE(OKEnabled(dialog));
    QWidget* server = SetupWidget(dialog->GetServerField());
    // With the whole text selected, a single Backspace empties the field, which is what makes "OK"
    // refuse.
    static_cast<QLineEdit*>(server)->selectAll();
    QTest::keyClick(server, Qt::Key_Backspace);
    EXPECT_FALSE(OKEnabled(dialog));
    QTest::keyClicks(server, "smtp.durand.fr");
    EXPECT_TRUE(OKEnabled(dialog));
    QWidget* port = SetupWidget(dialog->GetPortField());
    static_cast<QLineEdit*>(port)->selectAll();
    // The selection makes this key replace 587, so the port is 0 and "OK" must refuse it.
    QTest::keyClicks(port, "0");
    EXPECT_FALSE(OKEnabled(dialog));
    // Nothing is selected before this second typing, so the digits are added to what the field
    // already holds; the port handed on must still read as 2525.
    QTest::keyClicks(port, "2525");
    EXPECT_TRUE(OKEnabled(dialog));
    EXPECT_TRUE(dialog->ProcessCommand(800));
    ASSERT_TRUE(handed.has_value());
    EXPECT_EQ(handed->server, "smtp.durand.fr");
    EXPECT_EQ(handed->port, 2525u);
}

TEST_F(SendMailSetupDialogTest, TheDialogIsPictured) {
    QLRSendMailSetupDialog* dialog = Open(587, true);
    bool looked = false;
    // The callback receives the modal window while the event loop below runs. Its looked flag is
    // checked at the end, since the expectations inside would pass unnoticed if it were never
    // called.
    testing_views::ModalDriver driver([&](QWidget* window) {
        looked = true;
        // The two escaped bytes are the UTF-8 form of "è".
        EXPECT_EQ(window->windowTitle().toStdString(), "Param\xC3\xA8tres d'envoi des emails");
        EXPECT_FALSE(testing_views::GrabToPng(window, "smtp-settings-dialog").empty());
        EXPECT_EQ(testing_dialogs::ItemsOutside(window), std::vector<std::string>{});
        // The click on "Annuler" is queued, so it runs from the event loop after this callback has
        // returned, and the window is not closed while it is still being examined.
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (button->text() == "Annuler")
                QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
    });
    // Waits at most 100 turns of 50 ms, about 5 seconds, and stops as soon as the cancelled dialog
    // is gone.
    for (int i = 0; i < 100 && CPWindow::GetCurrentModalWindow() != nullptr; ++i)
        platform::RunEventLoopFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(looked);
    EXPECT_FALSE(handed.has_value());
    (void)dialog;
}

}  // namespace
