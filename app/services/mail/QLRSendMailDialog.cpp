/*
 * Composes an e-mail in a form over one record, mRecord. The constructor fills the record, then
 * builds the rows it calls for; RecordToItems shows its values and ItemsToRecord takes the typed
 * ones back. User events arrive in HandleItemAction, go through Act to one method for each action,
 * and end with the buttons' enabling brought up to date. Attachments, addresses edited from the
 * menu and SMTP settings change the record at once, while typed text reaches it only through
 * ItemsToRecord, which must therefore run before a template is loaded or saved. Pointers to rows
 * that were not built stay null.
 */
#include "app/services/mail/QLRSendMailDialog.h"

#include "app/services/mail/QLRMailTemplates.h"
#include "app/services/mail/QLRSendMailSetupDialog.h"
#include "app/shell/QLRContainer.h"
#include "app/shell/QLRGlobalPreferences.h"
#include "app/shell/QLRTexts.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/storage/describe/CPVariablesProvider.h"
#include "framework/views/CPWindow.h"
#include "platform/files/DesktopServices.h"
#include "platform/views/PlatformView.h"

namespace {

constexpr std::int16_t kKeepLength = -1;
constexpr std::int16_t kLabelWidth = 110;
constexpr std::int16_t kFieldLeft = 130;
constexpr std::int16_t kFieldWidth = 490;
constexpr std::int16_t kButtonWidth = 95;
constexpr std::int16_t kShortMenuWidth = 180;
// Between a menu and the buttons after it, as the arranger places them.
constexpr std::int16_t kRowGap = 15;
constexpr std::int16_t kMessageHeight = 400;
constexpr std::int16_t kMessageGap = 8;
constexpr std::int16_t kFooterButtonWidth = 100;
// Menus whose first item invites a choice: the choices start after it and a separator.
constexpr std::int32_t kFirstChoice = 3;

// A label at the left margin on a new line, as every row starts.
void AddLabel(CPFormView* form, const char* text, std::int32_t id) {
    new CPFormViewStaticText(form, form, MacRomanText(text).GetPtr(), id, -10, -14, kLabelWidth, -10, 0);
}

CPFormViewButton* AddButtonAfter(CPFormView* form, const char* title, std::int32_t id) {
    return new CPFormViewButton(form, form, 0, MacRomanText(title).GetPtr(), id, -12, -15, kButtonWidth, -10, 0);
}

// One character is enough to tell an empty field from a filled one. A null field counts as empty,
// and a single space counts as text.
bool HasText(CPTextEntryControl* field) {
    Str255 text{};
    return field != nullptr && field->GetText(text, 1)[0] > 0;
}

// Trims spaces at both ends, not tabs or inner spaces. For " ab " first stops at 2 and last at 3,
// giving length 2; for spaces only first ends one past last, giving length 0.
CPPString Blankless(ConstStringPtr text) {
    int first = 1;
    int last = text[0];
    while (first <= last && text[first] == ' ')
        ++first;
    while (last >= first && text[last] == ' ')
        --last;
    return CPPString::FromSubstring(text, first, last - first + 1);
}

// "Supprimer la pièce jointe ^1 ?" with the name in place.
CPPString Question(const char* text, ConstStringPtr name) {
    CPPString question = MacRomanText(text);
    ReplaceParam(question.GetPtr(), 1, name);
    return question;
}

}  // namespace

QLRSendMailDialog::QLRSendMailDialog(CPCommandHandler* owner, ConstStringPtr title, ConstStringPtr sender,
                                     ConstStringPtr subject, const std::vector<CPPString>& recipients, Handle body,
                                     CPVariablesProvider* variables, const std::vector<CPFileSpec>& attachments,
                                     bool perRecipientAttachments, bool showCopyOption, bool sendCopy,
                                     bool showTemplates, const CPFileSpec& templatesFolder,
                                     const QLRSmtpSettings& smtp, void* context, QLRSendMailRoutine send,
                                     const PaneRect* rect)
    : CPSimpleFormViewDialog_T<QLRSendMailDialogData>(owner, title, rect,
                                                      [context, send](const QLRSendMailDialogData& record) {
                                                          // The routine captures context and send by value and
                                                          // nothing of the dialog, because it runs after the
                                                          // dialog is deleted. A null send makes "Envoyer"
                                                          // just close the window.
                                                          if (send != nullptr)
                                                              send(context, record);
                                                      }),
      mVariables(variables),
      mOwner(owner) {
    mRecord.sender = CPPString::FromPString(sender);
    mRecord.subject = CPPString::FromPString(subject);
    // Recipients are numbered from 1 because an enclosure's destinataire 0 stands for all of them.
    for (std::size_t n = 0; n < recipients.size(); ++n)
        mRecord.recipients.push_back({static_cast<std::uint32_t>(n + 1), recipients[n]});
    mRecord.SetBody(body);
    if (!perRecipientAttachments) {
        for (const CPFileSpec& file : attachments)
            mRecord.enclosures.push_back({0, file});
    } else if (attachments.size() == recipients.size()) {
        // File n goes to recipient n: with two of each, the enclosures get destinataires 1 and 2.
        for (std::size_t n = 0; n < attachments.size(); ++n)
            mRecord.enclosures.push_back({static_cast<std::uint32_t>(n + 1), attachments[n]});
    }
    mRecord.showCopyOption = showCopyOption ? 1 : 0;
    mRecord.sendCopy = sendCopy ? 1 : 0;
    mRecord.showTemplates = showTemplates ? 1 : 0;
    mRecord.templatesFolder = templatesFolder;
    mRecord.smtpServer = smtp.server;
    mRecord.smtpPort = smtp.port;
    mRecord.smtpUseAuthentication = smtp.authentication ? 1 : 0;
    mRecord.smtpLogin = smtp.login;
    mRecord.smtpPassword = smtp.password;
    // The record must be complete by now: the number of recipients and the two show flags decide
    // which rows are built, and the copy box takes its first value from sendCopy.
    BuildItems(variables != nullptr);
    FitDialog();
    // Centred only after FitDialog, since the position depends on the final size.
    if (rect == nullptr)
        GetWindow()->Center();
}

// Item ids are fixed whether or not their row is built; the labels take the numbers left free by
// the Item enum. The recipient row uses either 5 to 7 or 8 and 9, never both.
void QLRSendMailDialog::BuildItems(bool withVariables) {
    AddLabel(this, "Expéditeur", 1);
    mSenderField = new CPFormViewTextField(this, this, nullptr, kSenderItem, kFieldLeft, -15, kFieldWidth, -10, 0);
    AddLabel(this, "Sujet", 3);
    mSubjectField = new CPFormViewTextField(this, this, nullptr, kSubjectItem, kFieldLeft, -15, kFieldWidth, -10, 0);
    // Exactly one of mRecipientsMenu and mRecipientField is set here, and the other methods tell
    // the two forms apart by testing for null. No recipient at all gives the plain field too.
    if (mRecord.recipients.size() >= 2) {
        AddLabel(this, "Destinataires", 5);
        // The menu is 490 - 95 - 15 = 380 wide, so that menu, gap and button together take the
        // width of a full field.
        mRecipientsMenu = new CPFormViewPopUpButton(this, this, 0, 1, kRecipientsItem, kFieldLeft, -15,
                                                    kFieldWidth - kButtonWidth - kRowGap, -10, 0);
        mRecipientEditButton = AddButtonAfter(this, "Modifier", kRecipientEditItem);
    } else {
        AddLabel(this, "Destinataire", 8);
        mRecipientField =
            new CPFormViewTextField(this, this, nullptr, kRecipientItem, kFieldLeft, -15, kFieldWidth, -10, 0);
    }
    AddLabel(this, "Message", 10);
    mMessageField =
        new CPFormViewEditField(this, this, nullptr, kMessageItem, kFieldLeft, -15, kFieldWidth, kMessageHeight, 0);
    // The next row starts below the message, not one line below its label.
    MoveCurrentLine(static_cast<std::int16_t>(kMessageHeight - GetLineHeight() + kMessageGap));
    if (withVariables) {
        AddLabel(this, "Variables", 12);
        mVariablesMenu =
            new CPFormViewPopUpButton(this, this, 0, 1, kVariablesItem, kFieldLeft, -15, kFieldWidth, -10, 0);
        // Filled once, here, as the variables do not depend on the record; the attachments and
        // templates menus are filled by RecordToItems.
        FillVariablesMenu();
    }
    AddLabel(this, "Pièces jointes", 14);
    mAttachmentsMenu =
        new CPFormViewPopUpButton(this, this, 0, 1, kAttachmentsItem, kFieldLeft, -15, kShortMenuWidth, -10, 0);
    mAttachmentEditButton = AddButtonAfter(this, "Modifier", kAttachmentEditItem);
    mAttachmentOpenButton = AddButtonAfter(this, "Ouvrir", kAttachmentOpenItem);
    mAttachmentRemoveButton = AddButtonAfter(this, "Supprimer", kAttachmentRemoveItem);
    if (mRecord.showTemplates != 0) {
        AddLabel(this, "Modèles", 19);
        mTemplatesMenu =
            new CPFormViewPopUpButton(this, this, 0, 1, kTemplatesItem, kFieldLeft, -15, kShortMenuWidth, -10, 0);
        mTemplateAddButton = AddButtonAfter(this, "Ajouter", kTemplateAddItem);
        mTemplateRemoveButton = AddButtonAfter(this, "Supprimer", kTemplateRemoveItem);
    }
    if (mRecord.showCopyOption != 0)
        mCopyBox = new CPFormViewCheckBox(this, this, MacRomanText("Recevoir une copie des messages envoyés").GetPtr(),
                                          mRecord.sendCopy, kCopyItem, kFieldLeft, -14, kFieldWidth, -10, 0);
    // "Envoyer" and "Annuler" send commands to the dialog's handler, so Act has no case for them.
    // "Réglages" is made without one and reaches Act as a click.
    auto* sendButton = new CPFormViewButton(this, this, GetDialogHandler(), form_command::kOK, 0,
                                            MacRomanText("Envoyer").GetPtr(), kSendItem, -15, -12,
                                            kFooterButtonWidth, -10, 0);
    sendButton->SetDefaultButton(true);
    auto* cancelButton = new CPFormViewButton(this, this, GetDialogHandler(), form_command::kCancel, 0,
                                              MacRomanText("Annuler").GetPtr(), kCancelItem, -16, -11,
                                              kFooterButtonWidth, -10, 0);
    cancelButton->SetCancelButton(true);
    new CPFormViewButton(this, this, 0, MacRomanText("Réglages").GetPtr(), kSettingsItem, -10, -11,
                         kFooterButtonWidth, -10, 0);
    // The subject's text is the one selected when the form opens.
    SetFirstKeyItem(mSubjectField);
}

// Items are counted from 1. The search goes through the items really built, so the id of a row
// left out gives null.
CPFormViewItem* QLRSendMailDialog::GetItem(std::int32_t id) const {
    for (std::uint32_t n = 1; n <= CountItems(); ++n)
        if (GetItemAt(n)->GetItemID() == id)
            return GetItemAt(n);
    return nullptr;
}

// The menu lists the recipients in the record's order, so its value is the recipient's number. The
// single field stands for recipient 1. With 0, only the enclosures meant for everyone are shown.
std::uint32_t QLRSendMailDialog::CurrentRecipient() const {
    if (mRecipientsMenu != nullptr)
        return static_cast<std::uint32_t>(mRecipientsMenu->GetValue());
    return mRecord.recipients.empty() ? 0 : 1;
}

bool QLRSendMailDialog::Shows(const QLRSendMailEnclosure& enclosure) const {
    return enclosure.destinataire == 0 || enclosure.destinataire == CurrentRecipient();
}

// Translates a menu position into a record position. With enclosures for destinataires 0, 2 and 1
// and recipient 1 current, n = 1 gives 0, n = 2 gives 2 and n = 3 gives -1. The placeholder, the
// separator and the adding item lie past the last attachment shown and so give -1 as well.
int QLRSendMailDialog::ShownEnclosure(std::int32_t n) const {
    std::int32_t shown = 0;
    for (std::size_t position = 0; position < mRecord.enclosures.size(); ++position)
        if (Shows(mRecord.enclosures[position]) && ++shown == n)
            return static_cast<int>(position);
    return -1;
}

// Needs a non-null mVariables, which holds because BuildItems calls it only when the constructor
// was given a provider.
void QLRSendMailDialog::FillVariablesMenu() {
    mVariablesMenu->RemoveVariableItems();
    mVariablesMenu->AppendItem(MacRomanText("Choisissez la variable à insérer...").GetPtr(), false, false, false);
    mVariablesMenu->AddSeparator(false);
    for (std::int16_t n = 1; n <= mVariables->CountVariables(); ++n) {
        CPVariableInfo info;
        mVariables->GetVariableName(n, info);
        // InsertVariable reads the placeholder back from this text, up to the first ">". An item
        // must therefore begin with the bracketed name: "<NOM> : Nom du client" yields "<NOM>".
        CPPString text = CPPString::FromCString("<");
        text += info.name;
        text += CPPString::FromCString(">").GetPtr();
        // A description entry without one repeats the name: nothing to add then.
        if (info.description[0] != 0 && !EqualPStrings(info.description, info.name, true)) {
            text += CPPString::FromCString(" : ").GetPtr();
            text += info.description;
        }
        mVariablesMenu->AppendItem(text, true, false, false);
    }
    mVariablesMenu->SetValue(1);
}

// Adds the enclosures in record order under the same Shows test as ShownEnclosure; the two must
// agree, or a menu position would lead to another file.
void QLRSendMailDialog::FillAttachmentsMenu() {
    mAttachmentsMenu->RemoveVariableItems();
    for (const QLRSendMailEnclosure& enclosure : mRecord.enclosures)
        if (Shows(enclosure))
            mAttachmentsMenu->AppendItem(GetFileSpecName(enclosure.file, true), true, false, false);
    if (ShownEnclosure(1) < 0)
        mAttachmentsMenu->AppendItem(MacRomanText("Aucune pièce jointe").GetPtr(), false, false, false);
    mAttachmentsMenu->AddSeparator(false);
    // This item must stay last: Act recognises it by a value equal to the menu's item count.
    mAttachmentsMenu->AppendItem(MacRomanText("Ajouter une pièce jointe…").GetPtr(), true, false, false);
    // Selects the first attachment, or the placeholder, so that the adding item does not remain
    // the current choice.
    mAttachmentsMenu->SetValue(1);
}

// Does nothing without a templates row, so RecordToItems can call it unconditionally.
void QLRSendMailDialog::FillTemplatesMenu() {
    if (mTemplatesMenu == nullptr)
        return;
    // The list and the menu are renewed together, because menu item n + 3 stands for
    // mTemplates[n]. Without a folder path the list is empty and the folder is not read.
    mTemplates = mRecord.templatesFolder.path[0] != 0 ? ListMailTemplates(mRecord.templatesFolder)
                                                        : std::vector<CPFileSpec>{};
    mTemplatesMenu->RemoveVariableItems();
    if (mTemplates.empty()) {
        mTemplatesMenu->AppendItem(MacRomanText("Aucun modèle").GetPtr(), false, false, false);
    } else {
        mTemplatesMenu->AppendItem(MacRomanText("Choisissez un modèle...").GetPtr(), false, false, false);
        mTemplatesMenu->AddSeparator(false);
        for (const CPFileSpec& file : mTemplates)
            mTemplatesMenu->AppendItem(GetFileSpecName(file, true), true, false, false);
    }
    mTemplatesMenu->SetValue(1);
}

void QLRSendMailDialog::RecordToItems(const QLRSendMailDialogData& record) {
    mSenderField->SetText(record.sender, kKeepLength, false);
    mSubjectField->SetText(record.subject, kKeepLength, false);
    if (mRecipientsMenu != nullptr) {
        mRecipientsMenu->RemoveVariableItems();
        for (const QLRSendMailDestinataire& recipient : record.recipients)
            mRecipientsMenu->AppendItem(recipient.address, true, false, false);
        // Must come before FillAttachmentsMenu, which shows the attachments of the recipient
        // selected here.
        mRecipientsMenu->SetValue(1);
    } else {
        mRecipientField->SetText(record.recipients.empty() ? CPPString().GetPtr() : record.recipients[0].address.GetPtr(),
                                 kKeepLength, false);
    }
    // A null body is an empty message: the field is cleared, so that no earlier text stays in it.
    if (record.body != nullptr)
        mMessageField->SetTextHandle(record.body, kKeepLength, false);
    else
        mMessageField->Clear();
    FillAttachmentsMenu();
    FillTemplatesMenu();
    if (mCopyBox != nullptr)
        mCopyBox->SetValue(record.sendCopy);
    mSubjectField->SelectAll();
}

void QLRSendMailDialog::ItemsToRecord(QLRSendMailDialogData& record) {
    Str255 text{};
    // The one buffer serves three fields in turn, so each text is copied into the record before
    // the next is read.
    record.sender = CPPString::FromPString(mSenderField->GetText(text, 255));
    // With the recipients menu there is nothing to read back, as EditRecipient has already written
    // the addresses into the record.
    if (mRecipientField != nullptr && record.recipients.size() == 1)
        record.recipients[0].address = CPPString::FromPString(mRecipientField->GetText(text, 255));
    record.subject = CPPString::FromPString(mSubjectField->GetText(text, 255));
    // The new text is obtained before the old handle is disposed of. The record then owns the new
    // one, which the next call disposes of in its turn.
    Handle body = mMessageField->GetTextHandle();
    DisposeHandleAndClear(record.body);
    record.body = body;
    // Without the copy box the flag becomes 0, whatever value the dialog was opened with.
    record.sendCopy = mCopyBox != nullptr && mCopyBox->GetValue() != 0 ? 1 : 0;
}

bool QLRSendMailDialog::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    if (command == form_command::kOK) {
        enabled = HasText(mSubjectField);
        marked = false;
        return true;
    }
    return CPSimpleFormViewDialog_T<QLRSendMailDialogData>::ValidateCommand(command, enabled, marked);
}

// An error thrown by an action ends in an alert here, so the enabling and the base class's
// handling still follow. Enabling comes after the action because it depends on the menus and texts
// the action may have changed.
void QLRSendMailDialog::HandleItemAction(CPFormView* sender, CPFormViewItem* item, std::int16_t event) {
    try {
        if (item != nullptr)
            Act(item, event);
    } catch (const CPException& error) {
        ShowErrorAlert(error.GetCode(), error.GetMessage());
    }
    UpdateEnabling();
    CPSimpleFormViewDialog_T<QLRSendMailDialogData>::HandleItemAction(sender, item, event);
}

// Menus act on a chosen value and buttons on a click; other events of those items change nothing
// here.
void QLRSendMailDialog::Act(CPFormViewItem* item, std::int16_t event) {
    const bool chosen = event == form_item_event::kValueChosen;
    const bool clicked = event == form_item_event::kButtonClicked;
    switch (item->GetItemID()) {
    case kSubjectItem:
    case kMessageItem:
        // The target is remembered after the field loses the focus, since choosing a variable
        // moves the focus to the menu. A change of text sets the templates menu back to its
        // invitation, as the form may no longer match the chosen template.
        if (event == form_item_event::kFieldFocused)
            mInsertionTarget = item;
        else if (event == form_item_event::kTextChanged && mTemplatesMenu != nullptr)
            mTemplatesMenu->SetValue(1);
        break;
    case kRecipientsItem:
        // The attachments shown depend on the selected recipient, so a new choice rebuilds their
        // menu.
        if (chosen)
            FillAttachmentsMenu();
        break;
    case kRecipientEditItem:
        if (clicked)
            EditRecipient();
        break;
    case kVariablesItem:
        if (chosen)
            InsertVariable();
        break;
    case kAttachmentsItem:
        // Choosing a listed attachment only selects it for the three buttons; the last item alone
        // starts an action.
        if (chosen && mAttachmentsMenu->GetValue() == mAttachmentsMenu->GetMenu()->CountItems())
            AddAttachment();
        break;
    case kAttachmentEditItem:
        if (clicked)
            EditAttachment();
        break;
    case kAttachmentOpenItem:
        if (clicked)
            OpenAttachment();
        break;
    case kAttachmentRemoveItem:
        if (clicked)
            RemoveAttachment();
        break;
    case kTemplatesItem:
        // Values 1 and 2 are the invitation and the separator. An empty list leaves only the
        // "Aucun modèle" item, which loads nothing.
        if (chosen && !mTemplates.empty() && mTemplatesMenu->GetValue() >= kFirstChoice)
            LoadTemplate(mTemplatesMenu->GetValue());
        break;
    case kTemplateAddItem:
        if (clicked)
            AddTemplate();
        break;
    case kTemplateRemoveItem:
        if (clicked)
            RemoveTemplate();
        break;
    case kSettingsItem:
        if (clicked)
            OpenSettings();
        break;
    default:
        break;
    }
}

void QLRSendMailDialog::UpdateEnabling() {
    // A template can be saved only when it has both a subject and a message.
    if (mTemplateAddButton != nullptr)
        mTemplateAddButton->SetEnabled(HasText(mSubjectField) && HasText(mMessageField));
    if (mTemplateRemoveButton != nullptr)
        mTemplateRemoveButton->SetEnabled(!mTemplates.empty() && mTemplatesMenu->GetValue() >= kFirstChoice);
    // Disabled until the subject or the message has had the focus, since before that there is no
    // place to insert into.
    if (mVariablesMenu != nullptr)
        mVariablesMenu->SetEnabled(mInsertionTarget != nullptr);
    // These three buttons are built in every form, so they need no null test. They follow the
    // current recipient: attachments meant only for another one leave them disabled.
    const bool hasAttachment = ShownEnclosure(1) >= 0;
    for (CPFormViewButton* button : {mAttachmentEditButton, mAttachmentOpenButton, mAttachmentRemoveButton})
        button->SetEnabled(hasAttachment);
}

// Reached only from the button built beside the recipients menu, so the menu is not null here.
void QLRSendMailDialog::EditRecipient() {
    const std::int32_t selected = mRecipientsMenu->GetValue();
    if (selected < 1 || static_cast<std::size_t>(selected) > mRecord.recipients.size())
        return;
    CPPString& address = mRecord.recipients[static_cast<std::size_t>(selected - 1)].address;
    Str255 text{};
    address.CopyTo(text);
    if (!AskText(MacRomanText("Adresse email :").GetPtr(), text))
        return;
    address = CPPString::FromPString(text);
    // Only this item's text changes; the menu is not refilled, which keeps the selection and the
    // attachments shown with it.
    mRecipientsMenu->SetItemText(static_cast<std::int16_t>(selected), text);
}

void QLRSendMailDialog::InsertVariable() {
    const std::int32_t chosen = mVariablesMenu->GetValue();
    if (chosen >= kFirstChoice && mInsertionTarget != nullptr) {
        Str255 text{};
        mVariablesMenu->GetItemText(static_cast<std::int16_t>(chosen), text);
        // Stops at the first ">", which belongs to the placeholder, so that the description after
        // it is not inserted. An item without one inserts nothing.
        int end = 1;
        while (end <= text[0] && text[end] != '>')
            ++end;
        if (end <= text[0]) {
            const CPPString placeholder = Blankless(CPPString::FromSubstring(text, 1, end).GetPtr());
            // The menu took the focus: the field gets it back, its insertion point where it was.
            if (platform::PlatformView* view = mInsertionTarget->GetPane()->GetNSView())
                view->MakeFirstResponder();
            // Act sets the target to the subject or the message only, so anything but the subject
            // is the message.
            if (mInsertionTarget == static_cast<CPFormViewItem*>(mSubjectField))
                mSubjectField->InsertText(placeholder);
            else
                mMessageField->InsertText(placeholder);
        }
    }
    // Back to the invitation even when nothing was inserted, ready for the next choice.
    mVariablesMenu->SetValue(1);
}

void QLRSendMailDialog::AddAttachment() {
    CPFileSpec chosen;
    if (ChooseFileToOpen(CPPString().GetPtr(), nullptr, nullptr, 0, chosen)) {
        // Destinataire 0 gives the file to everyone. The question is put only when there are
        // recipients; answering no ties the file to the current one.
        std::uint32_t destinataire = 0;
        if (!mRecord.recipients.empty() && !AskYesNo(MacRomanText("Ajouter à tous les destinataires ?").GetPtr()))
            destinataire = CurrentRecipient();
        mRecord.enclosures.push_back({destinataire, chosen});
    }
    // Runs after a cancelled choice too, because the adding item is still selected and the refill
    // moves the menu off it.
    FillAttachmentsMenu();
}

// Replaces the file and keeps the enclosure's destinataire and place. The position is tested
// first, so no file is asked for when no attachment is selected.
void QLRSendMailDialog::EditAttachment() {
    const std::int32_t selected = mAttachmentsMenu->GetValue();
    const int position = ShownEnclosure(selected);
    CPFileSpec chosen;
    if (position < 0 || !ChooseFileToOpen(CPPString().GetPtr(), nullptr, nullptr, 0, chosen))
        return;
    mRecord.enclosures[static_cast<std::size_t>(position)].file = chosen;
    mAttachmentsMenu->SetItemText(static_cast<std::int16_t>(selected), GetFileSpecName(chosen, true));
}

void QLRSendMailDialog::OpenAttachment() {
    // With the placeholder selected the position is -1 and nothing is opened.
    const int position = ShownEnclosure(mAttachmentsMenu->GetValue());
    if (position >= 0)
        platform::OpenInDesktop(FileSpecToPath(mRecord.enclosures[static_cast<std::size_t>(position)].file));
}

void QLRSendMailDialog::RemoveAttachment() {
    const int position = ShownEnclosure(mAttachmentsMenu->GetValue());
    if (position < 0)
        return;
    const auto at = mRecord.enclosures.begin() + position;
    if (!AskOkCancel(Question("Supprimer la pièce jointe ^1 ?", GetFileSpecName(at->file, true))))
        return;
    // The enclosure leaves the record itself: one with destinataire 0 disappears for every
    // recipient, not just the one selected.
    mRecord.enclosures.erase(at);
    FillAttachmentsMenu();
}

void QLRSendMailDialog::LoadTemplate(std::int32_t choice) {
    // A copy, not a reference: RecordToItems below refills mTemplates. Choice 3 is index 0, choice
    // 5 is index 2.
    const CPFileSpec file = mTemplates[static_cast<std::size_t>(choice - kFirstChoice)];
    // What the user typed stays: the template only brings its subject and message.
    ItemsToRecord(mRecord);
    // The buffer starts with the current subject because a template without a "subject" element
    // leaves it unchanged.
    Str255 subject{};
    mRecord.subject.CopyTo(subject);
    // The reader skips the message when given a null handle, so an empty one is made for it to
    // fill.
    if (mRecord.body == nullptr)
        mRecord.body = NewEmptyHandle();
    if (ReadMailTemplate(file, subject, mRecord.body)) {
        mRecord.subject = CPPString::FromPString(subject);
        mTemplateName = GetFileSpecName(file, true);
    }
    // Runs even when the file could not be read; the fields then show again what ItemsToRecord had
    // just saved.
    RecordToItems(mRecord);
    // The refill put the menu back on its invitation and may have listed the folder differently,
    // so the template is searched for again. If its file is gone, the invitation stays.
    for (std::size_t n = 0; n < mTemplates.size(); ++n)
        if (EqualFileSpecs(mTemplates[n], file))
            mTemplatesMenu->SetValue(static_cast<std::int32_t>(n) + kFirstChoice);
}

void QLRSendMailDialog::AddTemplate() {
    Str255 name{};
    // Proposes the name of the template last loaded or saved, so that saving it again needs no
    // typing.
    mTemplateName.CopyTo(name);
    if (!AskText(MacRomanText("Veuillez indiquer un nom pour ce modèle :").GetPtr(), name))
        return;
    CPFileSpec file;
    // A blank name, or one no file can bear, ends the action with nothing written.
    if (Blankless(name).Length() == 0 || !MailTemplateFile(mRecord.templatesFolder, name, file))
        return;
    // The fields must be saved first, since the template is written from the record. If writing
    // throws, the remembered name and the menu stay as they were.
    ItemsToRecord(mRecord);
    WriteMailTemplate(file, mRecord.subject, mRecord.body);
    mTemplateName = GetFileSpecName(file, true);
    FillTemplatesMenu();
    std::int16_t item = 0;
    if (mTemplatesMenu->FindItemByText(name, item) && item >= kFirstChoice)
        mTemplatesMenu->SetValue(item);
}

void QLRSendMailDialog::RemoveTemplate() {
    const std::int32_t selected = mTemplatesMenu->GetValue();
    if (selected < kFirstChoice || mTemplates.empty())
        return;
    if (!AskOkCancel(Question("Supprimer le modèle ^1 ?", mTemplateName)))
        return;
    // A non-zero code means the file was not deleted. It is thrown to HandleItemAction, which
    // shows it, and the menu keeps its list.
    if (const std::int16_t code = file_spec_codes::Delete(mTemplates[static_cast<std::size_t>(selected - kFirstChoice)]))
        throw CPException::FromCode(code);
    // Lists the folder again and returns to the invitation, which also makes UpdateEnabling
    // disable the remove button.
    FillTemplatesMenu();
}

void QLRSendMailDialog::OpenSettings() {
    // The dialog's pointer travels as an untyped context, and TakeSmtpSettings casts it back to
    // exactly this class; both ends must keep the same type.
    auto* settings = new QLRSendMailSetupDialog(mOwner, mRecord, this, TakeSmtpSettings);
    settings->Run();
}

void QLRSendMailDialog::TakeSmtpSettings(void* dialog, ConstStringPtr server, std::uint32_t port,
                                         bool authentication, ConstStringPtr login, ConstStringPtr password) {
    // The record serves the message being composed. The preferences are set at once as well, so
    // the new settings remain there even if this message is then cancelled.
    QLRSendMailDialogData& record = static_cast<QLRSendMailDialog*>(dialog)->mRecord;
    record.smtpServer = CPPString::FromPString(server);
    record.smtpPort = port;
    record.smtpUseAuthentication = authentication ? 1 : 0;
    record.smtpLogin = CPPString::FromPString(login);
    record.smtpPassword = CPPString::FromPString(password);
    QLRContainer* container = GetGlobalContainer();
    // Without a container or its preferences, only the record takes the settings.
    if (QLRGlobalPreferences* preferences = container != nullptr ? container->GetGlobalPreferences() : nullptr)
        preferences->SetSmtpSettings(server, static_cast<std::int32_t>(port), authentication, login, password);
}
