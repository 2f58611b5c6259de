#pragma once
// The window in which the user composes one e-mail for one or more recipients: sender, subject,
// recipients, message with insertable variables, attachments per recipient, saved templates, the
// copy to the sender and the SMTP settings. It sends nothing itself: "Envoyer" closes it and hands
// a copy of its record to the caller's send routine, which sends one message per recipient.
// The caller makes it on the heap and keeps no hold on it: it runs modally and deletes itself.

#include "app/services/mail/QLRSendMailDialogData.h"
#include "framework/dialogs/CPFormViewDialog.h"
#include "framework/dialogs/CPFormViewFields.h"

#include <cstdint>
#include <string>
#include <vector>

class CPVariablesProvider;

// Called once on "Envoyer", the dialog gone, with a copy of its record that lives until it returns.
using QLRSendMailRoutine = void (*)(void* context, const QLRSendMailDialogData& record);

class QLRSendMailDialog : public CPSimpleFormViewDialog_T<QLRSendMailDialogData> {
public:
    // The form's items; only those shown are made.
    enum Item : std::int32_t {
        kSenderItem = 2,
        kSubjectItem = 4,
        kRecipientsItem = 6,
        kRecipientEditItem = 7,
        kRecipientItem = 9,
        kMessageItem = 11,
        kVariablesItem = 13,
        kAttachmentsItem = 15,
        kAttachmentEditItem = 16,
        kAttachmentOpenItem = 17,
        kAttachmentRemoveItem = 18,
        kTemplatesItem = 20,
        kTemplateAddItem = 21,
        kTemplateRemoveItem = 22,
        kCopyItem = 23,
        kSendItem = 24,
        kCancelItem = 25,
        kSettingsItem = 26,
    };

    // Recipient n of the list becomes recipient n. With perRecipientAttachments, file n goes to
    // recipient n when there are as many files as recipients, and none is taken otherwise;
    // without it every file goes to every recipient. The body is copied. No rectangle: centred.
    QLRSendMailDialog(CPCommandHandler* owner, ConstStringPtr title, ConstStringPtr sender, ConstStringPtr subject,
                      const std::vector<CPPString>& recipients, Handle body, CPVariablesProvider* variables,
                      const std::vector<CPFileSpec>& attachments, bool perRecipientAttachments, bool showCopyOption,
                      bool sendCopy, bool showTemplates, const CPFileSpec& templatesFolder,
                      const QLRSmtpSettings& smtp, void* context, QLRSendMailRoutine send,
                      const PaneRect* rect = nullptr);

    // The record's values into the items, and back (LoadRecord and SaveRecord run these). On
    // "Envoyer" (DoOK) the form is saved into the record, the dialog closed and deleted, then the
    // send routine called with a copy of the record.
    void RecordToItems(const QLRSendMailDialogData& record) override;
    void ItemsToRecord(QLRSendMailDialogData& record) override;
    // "Envoyer" is enabled exactly when the subject is not empty.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    void HandleItemAction(CPFormView* sender, CPFormViewItem* item, std::int16_t event) override;

    // The item of that id; null when it is not shown.
    CPFormViewItem* GetItem(std::int32_t id) const;
    // The settings routine of the SMTP settings dialog: the five values into the record, and into
    // the application's preferences at once.
    static void TakeSmtpSettings(void* dialog, ConstStringPtr server, std::uint32_t port, bool authentication,
                                 ConstStringPtr login, ConstStringPtr password);

private:
    void BuildItems(bool withVariables);
    // The 1-based index of the recipient whose attachments are shown; 0 without recipients.
    std::uint32_t CurrentRecipient() const;
    // Whether the attachments menu shows the enclosure: one for every recipient or the current one.
    bool Shows(const QLRSendMailEnclosure& enclosure) const;
    // The position in the record's enclosures of the n-th attachment shown (1-based); -1 when none.
    int ShownEnclosure(std::int32_t n) const;
    void FillVariablesMenu();
    void FillAttachmentsMenu();
    void FillTemplatesMenu();
    void UpdateEnabling();

    void EditRecipient();
    void InsertVariable();
    void AddAttachment();
    void EditAttachment();
    void OpenAttachment();
    void RemoveAttachment();
    void LoadTemplate(std::int32_t choice);
    void AddTemplate();
    void RemoveTemplate();
    void OpenSettings();
    // Acts on the item; throws what the file layer throws.
    void Act(CPFormViewItem* item, std::int16_t event);

    CPVariablesProvider* mVariables;
    std::vector<CPFileSpec> mTemplates;
    CPPString mTemplateName;
    CPFormViewItem* mInsertionTarget = nullptr;
    // Where the commands the dialogs do not handle go; the settings dialog's too.
    CPCommandHandler* mOwner;

    CPFormViewTextField* mSenderField = nullptr;
    CPFormViewTextField* mSubjectField = nullptr;
    CPFormViewPopUpButton* mRecipientsMenu = nullptr;
    CPFormViewButton* mRecipientEditButton = nullptr;
    CPFormViewTextField* mRecipientField = nullptr;
    CPFormViewEditField* mMessageField = nullptr;
    CPFormViewPopUpButton* mVariablesMenu = nullptr;
    CPFormViewPopUpButton* mAttachmentsMenu = nullptr;
    CPFormViewButton* mAttachmentEditButton = nullptr;
    CPFormViewButton* mAttachmentOpenButton = nullptr;
    CPFormViewButton* mAttachmentRemoveButton = nullptr;
    CPFormViewPopUpButton* mTemplatesMenu = nullptr;
    CPFormViewButton* mTemplateAddButton = nullptr;
    CPFormViewButton* mTemplateRemoveButton = nullptr;
    CPFormViewCheckBox* mCopyBox = nullptr;
};
