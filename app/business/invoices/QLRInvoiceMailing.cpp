/*
 * Sends the selected quotes, delivery notes and invoices by e-mail in two stages.
 * SendDocumentsByEmail checks each selected document, gathers its recipient and file, then opens
 * the mail dialog. The dialog's callback leads to SendDocumentMails, which reads each document
 * again, fills the variables in subject and body, and sends one message per document. Between the
 * stages the rows wait in gDocumentMailing, in the same order as the recipients, because position
 * is what joins them.
 */
#include "app/business/invoices/QLRInvoiceMailing.h"

#include "app/business/invoices/QLRUserFactures.h"
#include "app/exchange/payment/PaymentNotices.h"
#include "app/shell/QLRTexts.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRMailServices.h"
#include "model/records/CompanyRecords.h"

#include <vector>

namespace {

// String list 642: the variables of a document's e-mail.
constexpr std::int16_t kMailVariables = 642;
// Items 1 to 4, the quote and delivery note numbers and dates, lie outside the range given to the
// base provider, yet GetValue still recognises them.
constexpr std::int16_t kFirstOfferedVariable = 5;
constexpr std::int16_t kLastMailVariable = 14;
// The group's folder of document e-mail templates.
constexpr std::int16_t kDocumentMailTemplates = 23;

// Each value is a position in the string list, from 1 to 14, so the order here must follow the
// list and the last one must equal kLastMailVariable.
enum MailVariable : std::int16_t {
    kNoDevis = 1, kDateDevis, kNoBL, kDateBL, kNoFacture, kDateFacture, kNoDocument, kDateDocument,
    kTotalHT, kTotalTTC, kNom, kPrenom, kNomComplet, kEmail,
};

// The documents gathered for the dialog open now (it is modal), with the module they came from.
struct DocumentMailing {
    QLRUserFactures* module = nullptr;
    std::vector<FacturesDataItem> rows;
};
DocumentMailing gDocumentMailing;

// A zero date means no date and gives an empty string.
void ShortDate(CPDate date, StringPtr value) {
    value[0] = 0;
    if (date != 0)
        DateToPString(date, value);
}

// The client's record and its name in the group's third parties; false when the document has
// none or it is gone.
bool ReadDocumentClient(QLRUserPreferences& group, const FactureHeader& header, UserTiers& client, StringPtr name) {
    CPResourceSet* tiers = group.GetTiersSet();
    const auto id = static_cast<std::int16_t>(header.client);
    if (id == 0 || tiers == nullptr || !tiers->Exists(id))
        return false;
    tiers->Get(id, &client, sizeof client);
    // The name is optional: callers that need only the record pass null.
    if (name != nullptr)
        tiers->GetName(id, name);
    return true;
}

// The number of the document's kind, for the messages.
ConstStringPtr KindNumber(const FactureHeader& header) {
    // StopForKind and GetValue test the state before calling, so the default branch serves
    // invoices there and not documents of another state.
    switch (header.etat) {
    case FactureHeader::kDevis: return header.no_devis;
    case FactureHeader::kBonLivraison: return header.no_bl;
    default: return header.numero;
    }
}

// Puts the parameter in place of ^1, shows the message and returns false in every case, so a
// caller can stop and report in one return statement.
bool StopWith(const char* message, ConstStringPtr parameter) {
    CPPString text = MacRomanText(message);
    ReplaceParam(text.GetPtr(), 1, parameter);
    ShowInfoAlert(text.GetPtr());
    return false;
}

// Every quote, delivery note or invoice has its own wording; another state stops silently.
bool StopForKind(const FactureHeader& header, const char* devis, const char* bl, const char* facture) {
    switch (header.etat) {
    case FactureHeader::kDevis: return StopWith(devis, KindNumber(header));
    case FactureHeader::kBonLivraison: return StopWith(bl, KindNumber(header));
    case FactureHeader::kFacture: return StopWith(facture, KindNumber(header));
    default: return false;
    }
}

// GatherDocument lets only the three known states reach this, so the default branch means an
// invoice.
bool FindDocumentFile(QLRUserPreferences& group, const FactureHeader& header, CPFileSpec& file) {
    switch (header.etat) {
    case FactureHeader::kDevis: return group.FindDevisDocument(header.no_devis, file);
    case FactureHeader::kBonLivraison: return group.FindBonLivraisonDocument(header.no_bl, file);
    default: return group.FindFactureDocument(header.numero, file);
    }
}

// One selected document checked, its recipient and file added; false after the message that
// stops the send.
bool GatherDocument(QLRUserPreferences& group, const FacturesDataItem& row, QLRSendMailContents& contents,
                    std::vector<FacturesDataItem>& rows) {
    FactureHeader header;
    group.ReadFactureHeader(row.id, header);
    UserTiers client;
    Str255 clientName{};
    if (!ReadDocumentClient(group, header, client, clientName))
        return StopForKind(header, "Le devis ^1 n'a pas de client associé et donc pas d'email !",
                           "Le bon de livraison ^1 n'a pas de client associé et donc pas d'email !",
                           "La facture ^1 n'a pas de client associé et donc pas d'email !");
    // The address is trimmed before the test, so one made only of blanks counts as missing.
    if (qlr_payment::TrimmedEmail(client).Length() == 0)
        return StopWith("Le client ^1 n'a pas d'email !", clientName);
    rows.push_back(row);
    // Taken after the push, so it starts at 1: the first document gets 1, the second 2.
    // SendDocumentMails asks for enclosures with n + 1 to match.
    const auto index = static_cast<std::uint32_t>(rows.size());
    contents.recipients.push_back({index, qlr_payment::NoticeRecipient(clientName, client)});
    // A document in another state keeps its recipient but gets no enclosure, and no file is looked
    // for.
    if (header.etat < FactureHeader::kDevis || header.etat > FactureHeader::kFacture)
        return true;
    CPFileSpec file;
    // The row and recipient are already added at this point; that does no harm because the caller
    // drops both lists on false.
    if (!FindDocumentFile(group, header, file))
        return StopForKind(header, "Le devis ^1 n'a pas de document associé !",
                           "Le bon de livraison ^1 n'a pas de document associé !",
                           "La facture ^1 n'a pas de document associé !");
    contents.enclosures.push_back({index, file});
    return true;
}

// The context is the module pointer that SendDocumentsByEmail gave to the dialog, hence the cast.
void SendDocumentMailsCallback(void* context, const QLRSendMailContents& contents) {
    SendDocumentMails(*static_cast<QLRUserFactures*>(context), contents);
}

}  // namespace

// The header is kept as a pointer and must outlive the provider. It may be null, which suits the
// dialog, where there is no single document to read values from.
QLRUserFactureMailVarProvider::QLRUserFactureMailVarProvider(QLRUserPreferences& group, const FactureHeader* header)
    : CPVariablesProvider(nullptr, kMailVariables, kFirstOfferedVariable, kLastMailVariable), mGroup(group),
      mHeader(header) {}

bool QLRUserFactureMailVarProvider::GetVariable(ConstStringPtr name, bool, StringPtr value) {
    return GetValue(name, value);
}

bool QLRUserFactureMailVarProvider::GetValue(ConstStringPtr name, StringPtr value) {
    if (mHeader == nullptr)
        return false;
    // Tries the names from item 1 upward; when none matches, item ends at 15, past the last
    // variable, and the name is unknown.
    std::int16_t item = kNoDevis;
    while (item <= kLastMailVariable && !VariableNameEqualsRes(name, kMailVariables, item))
        ++item;
    if (item > kLastMailVariable)
        return false;
    const FactureHeader& header = *mHeader;
    UserTiers client;
    // Without a client, a default record stands in, so the document's own variables still get
    // their values.
    if (!ReadDocumentClient(mGroup, header, client, nullptr))
        client = UserTiers();
    // Emptied first, so a known name with nothing to print, such as the date of an undated quote,
    // returns true with an empty value.
    value[0] = 0;
    const std::uint8_t etat = header.etat;
    switch (item) {
    case kNoDevis: CopyPString(value, header.no_devis, 255); break;
    case kDateDevis: ShortDate(header.date_devis, value); break;
    case kNoBL: CopyPString(value, header.no_bl, 255); break;
    case kDateBL: ShortDate(header.date_bl, value); break;
    case kNoFacture: CopyPString(value, header.numero, 255); break;
    case kDateFacture: ShortDate(header.date, value); break;
    case kNoDocument:
        // The range test comes before KindNumber, which would otherwise give the invoice number
        // for a document in another state.
        if (etat >= FactureHeader::kDevis && etat <= FactureHeader::kFacture)
            CopyPString(value, KindNumber(header), 255);
        break;
    case kDateDocument:
        if (etat == FactureHeader::kDevis)
            ShortDate(header.date_devis, value);
        else if (etat == FactureHeader::kBonLivraison)
            ShortDate(header.date_bl, value);
        else if (etat == FactureHeader::kFacture)
            ShortDate(header.date, value);
        break;
    // Both totals are those stored in the header, not computed again, and are written with the
    // group's decimals and thousands settings.
    case kTotalHT: DoubleToPString(value, mGroup.GetDecimales(), mGroup.GetMilliers(), header.total_ht); break;
    case kTotalTTC: DoubleToPString(value, mGroup.GetDecimales(), mGroup.GetMilliers(), header.total_ttc); break;
    case kNom: CopyPString(value, client.nom, 255); break;
    case kPrenom: CopyPString(value, client.prenom, 255); break;
    case kNomComplet: CopyPString(value, qlr_payment::NoticeFullName(client).GetPtr(), 255); break;
    case kEmail: CopyPString(value, client.email, 255); break;
    default: break;
    }
    return true;
}

void SendDocumentsByEmail(QLRUserFactures& module) {
    QLRUserPreferences& group = module.GetUserPreferences();
    // Replaces the previous mailing at once with an empty list, so a gathering that stops early
    // leaves no old rows behind.
    gDocumentMailing = DocumentMailing{&module, {}};
    QLRSendMailContents contents;
    std::vector<FacturesDataItem> rows;
    for (const FacturesDataItem& row : module.GetSelectedItems()) {
        if (row.type != FacturesDataItem::kDocument)
            continue;
        // One document that fails its check cancels the whole send, before the dialog opens.
        if (!GatherDocument(group, row, contents, rows))
            return;
    }

    QLRUserAddress identity;
    group.GetUserAddress(identity);
    contents.sender = CPPString::FromPString(identity.email);
    qlr_payment::ReadSmtpSettings(contents.smtp);
    CPFileSpec templates;
    std::uint32_t options = QLRMailServices::kShowCopyOption | QLRMailServices::kPerRecipientAttachments;
    // Templates are offered only when their folder is found.
    if (group.GetModelesKindFolder(kDocumentMailTemplates, templates))
        options |= QLRMailServices::kShowTemplates;
    // The rows must be stored before the dialog runs, since its callback reads them from there.
    gDocumentMailing.rows = std::move(rows);
    // A local is enough because the dialog is modal and the provider is used while it is open.
    QLRUserFactureMailVarProvider variables(group, nullptr);
    GetMailServices().RunSendMailDialog(MacRomanText("Envoi de documents par email").GetPtr(), contents, &variables,
                                        options, templates, &module, SendDocumentMailsCallback);
}

void SendDocumentMails(QLRUserFactures& module, const QLRSendMailContents& contents) {
    const std::vector<FacturesDataItem> rows =
        gDocumentMailing.module == &module ? gDocumentMailing.rows : std::vector<FacturesDataItem>{};
    // Rows and recipients are paired by position, so differing counts, say 3 rows and 2
    // recipients, send nothing and report zero.
    if (rows.empty() || rows.size() != contents.recipients.size()) {
        qlr_payment::ShowSentCount(0);
        return;
    }
    QLRUserPreferences& group = module.GetUserPreferences();
    CPStackHandle body =
        CPStackHandle::FromBlock(contents.body.data(), static_cast<std::uint32_t>(contents.body.size()));
    std::uint32_t accepted = 0;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        // Read again, so the variables reflect the document as it is now and not as it was when
        // gathered.
        FactureHeader header;
        group.ReadFactureHeader(rows[n].id, header);
        UserTiers client;
        // A client gone since the gathering is skipped.
        if (rows[n].type != FacturesDataItem::kDocument || !ReadDocumentClient(group, header, client, nullptr))
            continue;
        QLRUserFactureMailVarProvider variables(group, &header);
        // The shared body keeps its variables, as each turn expands it again with its own
        // document's header.
        CPStackHandle message =
            CPStackHandle::FromHandle(ReplaceVariablesInHandle(body.GetHandle(), false, &variables, '<', '>'));
        Str255 subject{};
        // The replacement works in place, so each message starts from a new copy of the subject,
        // cut at 255 characters.
        CopyPString(subject, contents.subject.GetPtr(), 255);
        ReplaceVariablesInPString(subject, false, &variables, '<', '>');
        // A skipped document still advances n, so the address and enclosures stay those of the
        // same row. The address comes from the dialog's contents, not from the client just read.
        const QLRSendMailDestinataire& recipient = contents.recipients[n];
        if (qlr_payment::SendComposedMail(contents, recipient.address.GetPtr(), subject, message.GetHandle(),
                                          qlr_payment::EnclosuresFor(contents, static_cast<std::uint32_t>(n + 1))))
            ++accepted;
    }
    // Counts only the accepted messages: of 3 documents, one skipped and one refused, it reports
    // 1.
    qlr_payment::ShowSentCount(accepted);
}
