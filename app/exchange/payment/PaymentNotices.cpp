/*
 * Sends payment notices by e-mail in two stages joined by the send-mail dialog. The first stage
 * copies the selected rows into the list, builds one recipient per operation and opens the dialog
 * with the sender, server settings and templates. When the user sends, the dialog's callback
 * starts the second stage, which pairs recipients with the kept rows by position, fills the
 * variables into the body for each operation, and counts the messages accepted. The kept rows are
 * the state both stages share, so they must not change or be reordered in between.
 */
#include "app/exchange/payment/PaymentNotices.h"

#include "app/account/QLRCompteList.h"
#include "app/exchange/payment/PaymentFileData.h"
#include "app/shell/QLRContainer.h"
#include "app/shell/QLRGlobalPreferences.h"
#include "app/shell/QLRTexts.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRMailServices.h"
#include "model/records/ViewPreferenceRecords.h"

#include <iterator>
#include <string>

namespace qlr_payment {

namespace {

// The group's folder of notice templates.
constexpr std::int16_t kNoticeTemplatesKind = 22;
// Every sender of mail in the program passes it.
constexpr std::uint16_t kMailTimeout = 30;

// Tells GetVariable which field to write; each value needs a row in the table below and a case in
// that switch.
enum class NoticeVariable { kNoFacture, kMontant, kNom, kPrenom, kNomComplet };

struct NoticeVariableName {
    NoticeVariable variable;
    const char* name;
    const char* description;  // UTF-8
};

// The position in this table, counted from 1, is the number GetVariableName answers to, and the
// table's size is the count given to the base class. A row added here is therefore listed in the
// dialog at once, but has a value only when GetVariable handles it.
constexpr NoticeVariableName kNoticeVariables[] = {
    {NoticeVariable::kNoFacture, "NOFACTURE", "Numéro de pièce"},
    {NoticeVariable::kMontant, "MONTANT", "Montant"},
    {NoticeVariable::kNom, "NOM", "Nom"},
    {NoticeVariable::kPrenom, "PRENOM", "Prénom"},
    {NoticeVariable::kNomComplet, "NOM_COMPLET", "Nom complet"},
};


// The third party's record name and record in the account's set.
struct NoticeTiers {
    Str255 name{};
    UserTiers record;
};

// Reads the account's set only, without the fallback to the group that ReadPaymentTiers has, so an
// e-mail address known only to the group is not found. The id must already have been checked, as
// the set is used without a test.
NoticeTiers ReadNoticeTiers(QLRCompte& compte, std::int16_t id) {
    NoticeTiers tiers;
    CPResourceSet* set = compte.GetTiersSet();
    set->GetName(id, tiers.name);
    set->Get(id, &tiers.record, sizeof tiers.record);
    return tiers;
}



// The dialog's own send routine; the notices never go to the sender as well.
void SendPaymentNoticeMailsCallback(void* context, const QLRSendMailContents& contents) {
    QLRSendMailContents notices = contents;
    notices.sendCopy = false;
    // `context` is the list pointer that SendPaymentNotices hands to RunSendMailDialog; the cast
    // holds only while both places agree on that type.
    SendPaymentNoticeMails(*static_cast<QLRCompteList*>(context), notices);
}

}  // namespace

// Trims a copy, so an address made only of blanks comes back empty and callers can test the length
// byte alone.
CPPString TrimmedEmail(const UserTiers& tiers) {
    Str255 email;
    CopyPString(email, tiers.email, 255);
    TrimPString(email);
    return CPPString::FromPString(email);
}

CPPString NoticeFullName(const UserTiers& tiers) {
    // Without a first name the last name is returned as it is, so no leading blank appears.
    if (tiers.prenom[0] == 0)
        return CPPString::FromPString(tiers.nom);
    CPPString name = CPPString::FromPString(tiers.prenom);
    name += CPPString::FromCString(" ").GetPtr();
    name += tiers.nom;
    return name;
}

// Three texts, because the wording differs for none, one and several: a count of 3 shows "3 mails
// envoyés.".
void ShowSentCount(std::uint32_t count) {
    CPPString text;
    if (count == 0) {
        text = MacRomanText("Aucun mail envoyé.");
    } else if (count == 1) {
        text = MacRomanText("Mail envoyé.");
    } else {
        text = MacRomanText("^1 mails envoyés.");
        ReplaceParam(text.GetPtr(), 1, CPPString::FromCString(std::to_string(count).c_str()).GetPtr());
    }
    ShowWarningAlert(text.GetPtr());
}

void ReadSmtpSettings(QLRSmtpSettings& smtp) {
    QLRContainer* container = GetGlobalContainer();
    QLRGlobalPreferences* preferences = container != nullptr ? container->GetGlobalPreferences() : nullptr;
    // Without a container or preferences `smtp` keeps whatever values the caller gave it.
    if (preferences == nullptr)
        return;
    Str255 server{};
    Str255 login{};
    Str255 password{};
    std::int32_t port = 25;
    bool authentication = false;
    preferences->GetSmtpSettings(server, port, authentication, login, password);
    smtp.server = CPPString::FromPString(server);
    smtp.port = static_cast<std::uint32_t>(port);
    smtp.authentication = authentication;
    smtp.login = CPPString::FromPString(login);
    smtp.password = CPPString::FromPString(password);
}

std::vector<CPFileSpec> EnclosuresFor(const QLRSendMailContents& contents, std::uint32_t index) {
    std::vector<CPFileSpec> attachments;
    // Recipient 0 marks a file meant for everyone. Recipients are numbered from 1, so the two
    // cannot clash: recipient 2 gets the files marked 0 and those marked 2, in the dialog's order.
    for (const QLRSendMailEnclosure& enclosure : contents.enclosures)
        if (enclosure.destinataire == 0 || enclosure.destinataire == index)
            attachments.push_back(enclosure.file);
    return attachments;
}

bool SendComposedMail(const QLRSendMailContents& contents, ConstStringPtr to, ConstStringPtr subject, Handle body,
                      const std::vector<CPFileSpec>& attachments) {
    const QLRSmtpSettings& smtp = contents.smtp;
    // One routine for the recipient and for the copy, so both go out with the same settings. Login
    // and password are passed as null when authentication is off, and an empty attachment list is
    // passed as null too.
    const auto send = [&](ConstStringPtr address) {
        return GetMailServices().SendMail(contents.sender.GetPtr(), address, subject, body, smtp.server.GetPtr(),
                                          smtp.authentication, smtp.authentication ? smtp.login.GetPtr() : nullptr,
                                          smtp.authentication ? smtp.password.GetPtr() : nullptr, smtp.port,
                                          attachments.empty() ? nullptr : &attachments, kMailTimeout) != 0;
    };
    if (!send(to))
        return false;
    // The copy goes out only after the recipient's message was accepted, and its own result is
    // dropped: a refused copy does not turn a sent message into a failure.
    if (contents.sendCopy)
        send(contents.sender.GetPtr());
    return true;
}

// Leaves the operation pointer null, which makes GetVariable answer false for every name while
// GetVariableName can still list them.
PaymentNoticeVariables::PaymentNoticeVariables()
    : CPVariablesProvider(nullptr, static_cast<std::int16_t>(std::size(kNoticeVariables))) {}

// Keeps pointers, not copies, so the operation and the third party must outlive this object.
// SendPaymentNoticeMails meets this by declaring all three in the same pass of its loop, the
// provider last.
PaymentNoticeVariables::PaymentNoticeVariables(const Operation& operation, const UserTiers& tiers,
                                               std::int16_t decimals, bool milliers)
    : PaymentNoticeVariables() {
    mOperation = &operation;
    mTiers = &tiers;
    mDecimals = decimals;
    mMilliers = milliers;
}

void PaymentNoticeVariables::GetVariableName(std::int16_t n, CPVariableInfo& info) {
    info = CPVariableInfo{};
    // A number outside 1 to 5 yields the blank info set just above, not an error.
    if (n < 1 || n > static_cast<std::int16_t>(std::size(kNoticeVariables)))
        return;
    const NoticeVariableName& entry = kNoticeVariables[n - 1];
    CopyPString(info.name, CPPString::FromCString(entry.name).GetPtr(), 31);
    CopyPString(info.description, MacRomanText(entry.description).GetPtr(), 31);
    info.defined = 1;
}

bool PaymentNoticeVariables::GetVariable(ConstStringPtr name, bool, StringPtr value) {
    // The operation and the third party are set together, so this one test covers both pointers.
    if (mOperation == nullptr)
        return false;
    for (const NoticeVariableName& entry : kNoticeVariables) {
        // `value` is written only when a name matches; for an unknown name it stays as the caller
        // left it.
        if (!EqualPStrings(name, CPPString::FromCString(entry.name).GetPtr(), false))
            continue;
        switch (entry.variable) {
            case NoticeVariable::kNoFacture: CopyPString(value, mOperation->noPiece, 255); break;
            case NoticeVariable::kMontant: DoubleToPString(value, mDecimals, mMilliers, mOperation->montant); break;
            case NoticeVariable::kNom: CopyPString(value, mTiers->nom, 255); break;
            case NoticeVariable::kPrenom: CopyPString(value, mTiers->prenom, 255); break;
            case NoticeVariable::kNomComplet: NoticeFullName(*mTiers).CopyTo(value); break;
        }
        return true;
    }
    return false;
}

CPPString NoticeRecipient(ConstStringPtr recordName, const UserTiers& tiers) {
    // Without a last name the record name is used alone, and a first name is then ignored.
    CPPString display = tiers.nom[0] == 0 ? CPPString::FromPString(recordName) : NoticeFullName(tiers);
    const CPPString email = TrimmedEmail(tiers);
    if (display.GetPtr()[0] == 0)
        return email;
    display += CPPString::FromCString(" <").GetPtr();
    display += email.GetPtr();
    display += CPPString::FromCString(">").GetPtr();
    return display;
}

// Applies the same tests as SendPaymentNotices, but can show the problem. Rows that are not
// operations are passed over, so a selection without operations passes.
bool CheckPaymentNotices(QLRCompte& compte, const CPArray_T<ListDataItem>& rows, bool report) {
    for (std::uint32_t n = 1; n <= rows.GetCount(); ++n) {
        ListDataItem row;
        rows.GetItem(n, row);
        if (row.type != list_row_kind::kOperation)
            continue;
        Operation operation;
        compte.GetOperation(row.data.op.op, operation);
        if (!CheckOperationTiers(compte, operation, report))
            return false;
        const NoticeTiers tiers = ReadNoticeTiers(compte, static_cast<std::int16_t>(operation.tiers));
        if (TrimmedEmail(tiers.record).GetPtr()[0] == 0)
            return Refuse(report, "Le tiers '^1' n'a pas d'email !", tiers.name);
    }
    return true;
}

bool SendPaymentNotices(QLRCompteList& list, const CPArray_T<ListDataItem>& rows) {
    QLRCompte& compte = list.GetCompte();
    CPArray_T<ListDataItem>& kept = list.GetNoticeRows();
    // The copy is made before the dialog opens because the callback receives only the list and the
    // dialog's contents, not `rows`.
    kept.AssignFrom(rows);

    QLRSendMailContents contents;
    for (std::uint32_t n = 1; n <= kept.GetCount(); ++n) {
        ListDataItem row;
        kept.GetItem(n, row);
        if (row.type != list_row_kind::kOperation)
            continue;
        Operation operation;
        // Fails silently here; telling the user which operation is at fault is the work of
        // CheckPaymentNotices.
        if (!RowOperationWithTiers(compte, row, operation))
            return false;
        const NoticeTiers tiers = ReadNoticeTiers(compte, static_cast<std::int16_t>(operation.tiers));
        if (TrimmedEmail(tiers.record).GetPtr()[0] == 0)
            return false;
        // Numbering starts at 1 because 0 in an enclosure means every recipient.
        const auto index = static_cast<std::uint32_t>(contents.recipients.size() + 1);
        contents.recipients.push_back({index, NoticeRecipient(tiers.name, tiers.record)});
    }

    CPFileSpec templates;
    std::uint32_t options = 0;
    // Without a group the sender stays empty and the template option is not set.
    if (QLRUserPreferences* group = compte.GetGroupe()) {
        QLRUserAddress identity;
        group->GetUserAddress(identity);
        contents.sender = CPPString::FromPString(identity.email);
        if (group->GetModelesKindFolder(kNoticeTemplatesKind, templates))
            options |= QLRMailServices::kShowTemplates;
    }
    ReadSmtpSettings(contents.smtp);
    // Built without an operation: the dialog needs only the list of variables, as the values
    // differ for each recipient.
    PaymentNoticeVariables variables;
    GetMailServices().RunSendMailDialog(MacRomanText("Envoi d'emails d'avis de règlements").GetPtr(), contents,
                                        &variables, options, templates, &list, SendPaymentNoticeMailsCallback);
    // True says that the dialog was run, not that a message was sent.
    return true;
}

void SendPaymentNoticeMails(QLRCompteList& list, const QLRSendMailContents& contents) {
    const CPArray_T<ListDataItem>& kept = list.GetNoticeRows();
    // Equal counts guarantee that recipients[n - 1] exists for each kept row in the loop below. On
    // a mismatch a notice could reach the wrong party, so nothing is sent and the count shown is
    // zero.
    if (kept.GetCount() == 0 || kept.GetCount() != contents.recipients.size()) {
        ShowSentCount(0);
        return;
    }
    QLRCompte& compte = list.GetCompte();
    QLRUserPreferences* group = compte.GetGroupe();
    // Without a group, amounts in the notices get two decimals and no thousands separator.
    const std::int16_t decimals = group != nullptr ? group->GetDecimales() : 2;
    const bool milliers = group != nullptr && group->GetMilliers();
    CPStackHandle body =
        CPStackHandle::FromBlock(contents.body.data(), static_cast<std::uint32_t>(contents.body.size()));

    std::uint32_t accepted = 0;
    for (std::uint32_t n = 1; n <= kept.GetCount(); ++n) {
        ListDataItem row;
        kept.GetItem(n, row);
        Operation operation;
        // The third party is looked up again, since it may be gone since the dialog opened.
        // Skipping such a row does not shift the others, because the recipient is picked by row
        // number and not by a running counter.
        if (!RowOperationWithTiers(compte, row, operation))
            continue;
        const NoticeTiers tiers = ReadNoticeTiers(compte, static_cast<std::int16_t>(operation.tiers));
        PaymentNoticeVariables variables(operation, tiers.record, decimals, milliers);
        // Each pass fills the variables, written between angle brackets, from the same `body` into
        // a message of its own, so one recipient's values do not show up in the next one's
        // message.
        CPStackHandle message =
            CPStackHandle::FromHandle(ReplaceVariablesInHandle(body.GetHandle(), false, &variables, '<', '>'));
        const QLRSendMailDestinataire& recipient = contents.recipients[n - 1];
        // A file the user added for every recipient goes with every message.
        const bool sent = SendComposedMail(contents, recipient.address.GetPtr(), contents.subject.GetPtr(),
                                           message.GetHandle(), EnclosuresFor(contents, recipient.index));
        // A refused mail is no notice sent.
        if (sent)
            ++accepted;
    }
    ShowSentCount(accepted);
}

}  // namespace qlr_payment
