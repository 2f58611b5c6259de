/*
 * Builds the SMTP settings form and moves five values between a record and its fields.
 * RecordToItems fills the form, HandleItemAction and ValidateCommand keep it consistent while the
 * user edits, and ItemsToRecord reads it back. The two check boxes hold the state that
 * UpdateEnabling turns into enabled or disabled fields, so they must be set before it runs. The
 * result leaves through the routine passed to the constructor, not through the caller's record.
 */
#include "app/services/mail/QLRSendMailSetupDialog.h"

#include "app/shell/QLRTexts.h"
#include "framework/views/CPWindow.h"

namespace {

constexpr std::uint32_t kDefaultPort = 25;
constexpr std::int16_t kSetupKeepLength = -1;
constexpr std::int16_t kSetupLabelWidth = 120;
constexpr std::int16_t kSetupFieldLeft = 140;
constexpr std::int16_t kSetupFieldWidth = 260;
constexpr std::int16_t kPortWidth = 80;

// Returns the label so that the caller can keep it. Only the login label is kept, because
// UpdateEnabling changes it later.
CPFormViewStaticText* AddSetupLabel(CPFormView* form, const char* text, std::int32_t id) {
    return new CPFormViewStaticText(form, form, MacRomanText(text).GetPtr(), id, -10, -14, kSetupLabelWidth, -10, 0);
}

}  // namespace

QLRSendMailSetupDialog::QLRSendMailSetupDialog(CPCommandHandler* owner, const QLRSendMailDialogData& record,
                                               void* context, QLRSmtpSettingsRoutine routine)
    : CPSimpleFormViewDialog_T<QLRSendMailDialogData>(
          owner, MacRomanText("Paramètres d'envoi des emails").GetPtr(), nullptr,
          [context, routine](const QLRSendMailDialogData& settings) {
              // Uses only its captured copies and the record it is handed, never the dialog
              // itself, which no longer exists at this point. A null routine simply drops the
              // settings.
              if (routine != nullptr)
                  routine(context, settings.smtpServer, settings.smtpPort, settings.smtpUseAuthentication != 0,
                          settings.smtpLogin, settings.smtpPassword);
          }) {
    mRecord = record;
    // The literal ids 1, 3, 6 and 10 belong to labels that are not looked up; they are the numbers
    // the Item enum leaves free between 1 and 13.
    AddSetupLabel(this, "Serveur SMTP", 1);
    mServerField =
        new CPFormViewTextField(this, this, nullptr, kServerItem, kSetupFieldLeft, -15, kSetupFieldWidth, -10, 0);
    AddSetupLabel(this, "Port", 3);
    mPortField = new CPFormViewLongField(this, this, static_cast<std::int32_t>(kDefaultPort), kPortItem,
                                         kSetupFieldLeft, -15, kPortWidth, -10, 0);
    mDefaultPortBox = new CPFormViewCheckBox(this, this, MacRomanText("Port par défaut").GetPtr(), 0,
                                             kDefaultPortItem, -13, -15, 160, -10, 0);
    AddSetupLabel(this, "Authentification", 6);
    mAuthenticationBox = new CPFormViewCheckBox(this, this, MacRomanText("Active").GetPtr(), 0, kAuthenticationItem,
                                                kSetupFieldLeft, -15, kSetupFieldWidth, -10, 0);
    mLoginLabel = AddSetupLabel(this, "Identifiant", kLoginLabelItem);
    mLoginField =
        new CPFormViewTextField(this, this, nullptr, kLoginItem, kSetupFieldLeft, -15, kSetupFieldWidth, -10, 0);
    AddSetupLabel(this, "Mot de passe", 10);
    mPasswordField = new CPFormViewSecureTextField(this, this, nullptr, kPasswordItem, kSetupFieldLeft, -15,
                                                   kSetupFieldWidth, -10, 0);
    auto* ok = new CPFormViewButton(this, this, GetDialogHandler(), form_command::kOK, 0,
                                    MacRomanText("OK").GetPtr(), kOKItem, -15, -12, 100, -10, 0);
    ok->SetDefaultButton(true);
    auto* cancel = new CPFormViewButton(this, this, GetDialogHandler(), form_command::kCancel, 0,
                                        MacRomanText("Annuler").GetPtr(), kCancelItem, -16, -11, 100, -10, 0);
    cancel->SetCancelButton(true);
    SetFirstKeyItem(mServerField);
    // The size must be final before the window is centred, so this comes after the last item is
    // added.
    FitDialog();
    GetWindow()->Center();
}

void QLRSendMailSetupDialog::RecordToItems(const QLRSendMailDialogData& record) {
    mServerField->SetText(record.smtpServer, kSetupKeepLength, false);
    mPortField->SetValue(static_cast<std::int32_t>(record.smtpPort));
    mLoginField->SetText(record.smtpLogin, kSetupKeepLength, false);
    mPasswordField->SetText(record.smtpPassword, kSetupKeepLength, false);
    // The box is not stored in the record but derived from the port: 25 checks it and so locks the
    // port field, while 587 leaves it unchecked and the port editable. Both boxes are set before
    // UpdateEnabling reads them.
    mDefaultPortBox->SetValue(record.smtpPort == kDefaultPort ? 1 : 0);
    mAuthenticationBox->SetValue(record.smtpUseAuthentication != 0 ? 1 : 0);
    UpdateEnabling();
    mServerField->SelectAll();
}

// Writes only the five SMTP values; the message and the other options in the record stay as they
// were. One buffer serves all three texts, each converted before the next read overwrites it.
void QLRSendMailSetupDialog::ItemsToRecord(QLRSendMailDialogData& record) {
    Str255 text{};
    record.smtpServer = CPPString::FromPString(mServerField->GetText(text, 255));
    const std::int32_t port = mPortField->GetValue();
    // The record's port is unsigned, so a negative entry is stored as 0; a plain cast would turn
    // -1 into 4294967295.
    record.smtpPort = port > 0 ? static_cast<std::uint32_t>(port) : 0;
    record.smtpUseAuthentication = mAuthenticationBox->GetValue() != 0 ? 1 : 0;
    record.smtpLogin = CPPString::FromPString(mLoginField->GetText(text, 255));
    record.smtpPassword = CPPString::FromPString(mPasswordField->GetText(text, 255));
}

bool QLRSendMailSetupDialog::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    if (command == form_command::kOK) {
        Str255 server{};
        // Asking for a single character is enough to tell an empty server field from a filled one.
        enabled = mServerField->GetText(server, 1)[0] > 0 && mPortField->GetValue() > 0;
        marked = false;
        return true;
    }
    return CPSimpleFormViewDialog_T<QLRSendMailDialogData>::ValidateCommand(command, enabled, marked);
}

void QLRSendMailSetupDialog::HandleItemAction(CPFormView* sender, CPFormViewItem* item, std::int16_t event) {
    // Only checking the box writes the port. Unchecking it leaves 25 in place and, through
    // UpdateEnabling, opens the field for another value.
    if (item == mDefaultPortBox && event == form_item_event::kValueChosen && mDefaultPortBox->GetValue() != 0)
        mPortField->SetValue(static_cast<std::int32_t>(kDefaultPort));
    UpdateEnabling();
    CPSimpleFormViewDialog_T<QLRSendMailDialogData>::HandleItemAction(sender, item, event);
}

// Derives every enabled state from the two boxes and keeps none of its own, so it can be called
// after any change.
void QLRSendMailSetupDialog::UpdateEnabling() {
    mPortField->SetEnabled(mDefaultPortBox->GetValue() == 0);
    const bool authentication = mAuthenticationBox->GetValue() != 0;
    mLoginLabel->SetEnabled(authentication);
    mLoginField->SetEnabled(authentication);
    mPasswordField->SetEnabled(authentication);
}
