#pragma once
// The SMTP settings of outgoing e-mail: server, port, whether the server wants a login, the login
// and the password (typed hidden). It works on a copy of the send-mail dialog's record and, on
// "OK", gives the five values to the settings routine, after the dialog is gone.

#include "app/services/mail/QLRSendMailDialogData.h"
#include "framework/dialogs/CPFormViewDialog.h"
#include "framework/dialogs/CPFormViewFields.h"

#include <cstdint>

using QLRSmtpSettingsRoutine = void (*)(void* context, ConstStringPtr server, std::uint32_t port,
                                        bool authentication, ConstStringPtr login, ConstStringPtr password);

class QLRSendMailSetupDialog : public CPSimpleFormViewDialog_T<QLRSendMailDialogData> {
public:
    enum Item : std::int32_t {
        kServerItem = 2,
        kPortItem = 4,
        kDefaultPortItem = 5,
        kAuthenticationItem = 7,
        kLoginLabelItem = 8,
        kLoginItem = 9,
        kPasswordItem = 11,
        kOKItem = 12,
        kCancelItem = 13,
    };

    // Modal over the window in front, centred.
    QLRSendMailSetupDialog(CPCommandHandler* owner, const QLRSendMailDialogData& record, void* context,
                           QLRSmtpSettingsRoutine routine);

    // On "OK" (DoOK) the form is saved into the record, the dialog closed and deleted, then the
    // routine called with the record's five values.
    void RecordToItems(const QLRSendMailDialogData& record) override;
    void ItemsToRecord(QLRSendMailDialogData& record) override;
    // "OK" is enabled exactly with a server and a port above 0.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    // "Port par défaut" checked sets the port to 25; it disables the port field, "Active" off the
    // login and password.
    void HandleItemAction(CPFormView* sender, CPFormViewItem* item, std::int16_t event) override;

    CPFormViewTextField* GetServerField() const { return mServerField; }
    CPFormViewLongField* GetPortField() const { return mPortField; }
    CPFormViewCheckBox* GetDefaultPortBox() const { return mDefaultPortBox; }
    CPFormViewCheckBox* GetAuthenticationBox() const { return mAuthenticationBox; }
    CPFormViewStaticText* GetLoginLabel() const { return mLoginLabel; }
    CPFormViewTextField* GetLoginField() const { return mLoginField; }
    CPFormViewSecureTextField* GetPasswordField() const { return mPasswordField; }

private:
    void UpdateEnabling();

    CPFormViewTextField* mServerField;
    CPFormViewLongField* mPortField;
    CPFormViewCheckBox* mDefaultPortBox;
    CPFormViewCheckBox* mAuthenticationBox;
    CPFormViewStaticText* mLoginLabel;
    CPFormViewTextField* mLoginField;
    CPFormViewSecureTextField* mPasswordField;
};
