// What the group does around the invoices it stores: their export as field texts, their small
// notes, their attached documents and the events they leave in the client's address book.

#include "documents/group/QLRUserPreferences.h"

#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CPText.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/describe/CPImExStructure.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRInvoicingServices.h"
#include "model/descriptors/GroupDescriptors.h"
#include "model/records/RecordText.h"

namespace {

// A note is found by this type, the invoice's position and a zero; showing and deleting must pass
// the same three, or they would address different notes.
constexpr OSType kFactureNote = FourCC("fact");
// The invoice's line count: its lines' records follow.
constexpr std::int16_t kLineCountField = 61;

// Items of this list are templates: item 34 takes the names of the client and of the link, items
// 37 to 43 take the five values held by HistoryText.
constexpr std::int16_t kInvoiceTexts = 606;
constexpr std::int16_t kHistoryQuestion = 34;
constexpr std::int16_t kFactureText = 37;
constexpr std::int16_t kFactureReglee = 38;
constexpr std::int16_t kFactureAcompte = 39;
constexpr std::int16_t kBonLivraisonText = 40;
constexpr std::int16_t kDevisText = 41;
constexpr std::int16_t kReglementPartiel = 42;
constexpr std::int16_t kReglementSolde = 43;

// Gives a copy of the header alone, enough for the methods that only look at an invoice. Those
// that alter one read the whole Facture instead, since ChangeFacture takes complete records.
FactureHeader HeaderAt(QLRUserPreferences& group, std::uint32_t position) {
    FactureHeader header;
    group.ReadFactureHeader(position, header);
    return header;
}

}  // namespace

// The descriptor names the fields and WriteRecordFields picks out those listed in the structure.
// The line count field is passed along because line records come after it; those are written by
// ExportLigneFactureFields, which passes 0 in that place.
bool QLRUserPreferences::ExportFactureFields(const Facture& facture, CPImExStructure& fields,
                                             CPFormattedStream& writer) {
    QLRFactureDataStructure descriptor(this);
    return WriteRecordFields(descriptor, &facture, fields, writer, false, kLineCountField);
}

void QLRUserPreferences::ExportLigneFactureFields(const LigneFacture& ligne, CPImExStructure& fields,
                                                  CPFormattedStream& writer) {
    QLRLigneFactureDataStructure descriptor(this);
    WriteRecordFields(descriptor, &ligne, fields, writer, false, 0);
}

// ---- Small notes -------------------------------------------------------------------------------

bool QLRUserPreferences::HasFactureNote(std::uint32_t position) {
    return HeaderAt(*this, position).note != 0;
}

void QLRUserPreferences::ShowFactureNote(std::uint32_t position) {
    // The header supplies the note number and the title of the window. The note number is not
    // tested first, so the window is also requested for an invoice whose number is still 0.
    const FactureHeader header = HeaderAt(*this, position);
    CPText text;
    QLRSmallNoteInfos window;
    GetNote(kFactureNote, position, 0, text, window);
    QLRContainerServices* container = GetApplication();
    // The beep covers both failures: no application container to ask, or a container that could
    // not open the window.
    if (container == nullptr || !container->OpenSmallNote(this, kFactureNote, position, 0,
                                                          static_cast<std::int16_t>(header.note),
                                                          RecordText(header.libelle), text, window))
        Beep();
}

void QLRUserPreferences::DeleteFactureNote(std::uint32_t position) {
    DeleteNote(kFactureNote, position, 0);
}

// ---- Attached documents ------------------------------------------------------------------------

bool QLRUserPreferences::SetFactureAttachment(std::uint32_t position, const CPFileSpec& file) {
    // An invoice holds at most one attachment, as the number of a file reference in pj, where 0
    // means none.
    Facture facture;
    ReadFacture(position, facture);
    CPFileSpec base;
    GetReferenceBaseSpec(base);
    // An existing reference is redirected to the new file under the same number, so the invoice
    // itself need not be rewritten.
    if (facture.header.pj != 0)
        return UpdateFileReference(&base, file, static_cast<std::int16_t>(facture.header.pj));
    std::int16_t link = 0;
    // The reference is created before the invoice is touched: if that fails, the record still says
    // it has no attachment.
    if (!AddFileReference(&base, file, link))
        return false;
    // The copy must be taken before pj changes, because ChangeFacture is given the record as it
    // was and as it becomes.
    const Facture former = facture;
    // Reference numbers are signed but pj is unsigned. The casts keep the 16 bits: -5 is stored as
    // 65531 and becomes -5 again when it is read back.
    facture.header.pj = static_cast<std::uint16_t>(link);
    ChangeFacture(position, former, facture);
    return true;
}

bool QLRUserPreferences::GetFactureAttachment(std::uint32_t position, CPFileSpec& file) {
    const FactureHeader header = HeaderAt(*this, position);
    if (header.pj == 0)
        return false;
    CPFileSpec base;
    // This must be the base that SetFactureAttachment gave when the reference was stored.
    GetReferenceBaseSpec(base);
    const unsigned char noPrompt[1] = {0};
    return ResolveFileReference(static_cast<std::int16_t>(header.pj), true, noPrompt, nullptr, 0, &base, file);
}

bool QLRUserPreferences::HasFactureAttachment(std::uint32_t position) {
    return HeaderAt(*this, position).pj != 0;
}

void QLRUserPreferences::RemoveFactureAttachment(std::uint32_t position) {
    Facture facture;
    ReadFacture(position, facture);
    const auto link = static_cast<std::int16_t>(facture.header.pj);
    // The reference goes first, while its number is still known. If it no longer exists, the
    // invoice is cleared all the same, so no stale number stays behind.
    if (link != 0 && FileReferenceExists(link))
        RemoveFileReference(link);
    const Facture former = facture;
    facture.header.pj = 0;
    ChangeFacture(position, former, facture);
}

// ---- The client's history ----------------------------------------------------------------------

namespace {

// "Quillora : " and the kind of document.
CPPString HistoryTitle(std::uint8_t etat) {
    // Any state other than quote or delivery note is titled as an invoice, while the choice of the
    // document's text below leaves an unknown state without text.
    const char* kind = etat == FactureHeader::kDevis ? "Devis"
                       : etat == FactureHeader::kBonLivraison ? "Bon de livraison"
                                                               : "Facture";
    return CPPString::Concat(CPPString::FromCString("Quillora : "), CPPString::FromCString(kind));
}

// A text of string list 606 with the document's number, total, due date, the amount paid and
// what is left due.
class HistoryText {
public:
    // Formats the five values once, with the group's decimals and thousands setting, so that Make
    // can be called for several templates. The header is not kept, but the group is held by
    // reference and must outlive this object.
    HistoryText(QLRUserPreferences& group, const FactureHeader& header, double paid) : mGroup(group) {
        header.GetDocumentNumber(mNumber);
        Amount(header.total_ttc, mTotal);
        DateToPString(header.echeance, mEcheance);
        Amount(paid, mPaid);
        Amount(header.solde, mSolde);
    }

    // The parameter numbers are a contract with the templates. For a total of 120 with 50 paid and
    // 70 left, parameter 2 receives 120, parameter 4 receives 50 and parameter 5 receives 70.
    CPPString Make(std::int16_t item) const {
        CPPString text = CPPString::FromStringList(kInvoiceTexts, item);
        ReplaceParam(text, 1, mNumber);
        ReplaceParam(text, 2, mTotal);
        ReplaceParam(text, 3, mEcheance);
        ReplaceParam(text, 4, mPaid);
        ReplaceParam(text, 5, mSolde);
        return text;
    }

private:
    void Amount(double value, StringPtr text) {
        DoubleToPString(text, mGroup.GetDecimales(), mGroup.GetMilliers(), value);
    }

    QLRUserPreferences& mGroup;
    Str255 mNumber = {0};
    Str255 mTotal = {0};
    Str255 mEcheance = {0};
    Str255 mPaid = {0};
    Str255 mSolde = {0};
};

}  // namespace

// Gathers and checks everything before asking the user, then adds the document's event and the
// payment's. False covers a missing client or link, nothing to record, a refusal and a failed
// event alike.
bool QLRUserPreferences::RecordFactureInClientHistory(const Facture& facture, bool addDocument, bool payment,
                                                      bool settled, double amount) {
    const FactureHeader& header = facture.header;
    CPResourceSet* tiersSet = GetTiersSet();
    const auto clientID = static_cast<std::int16_t>(header.client);
    UserTiers client;
    if (clientID == 0 || tiersSet == nullptr || !tiersSet->Exists(clientID) ||
        !tiersSet->SafeGet(clientID, &client, sizeof client))
        return false;

    // The payment event is titled and dated as the document's.
    const CPPString title = HistoryTitle(header.etat);
    const CPDate date = header.GetDocumentDate();
    const HistoryText texts(*this, header, amount);
    CPPString documentText;
    if (addDocument) {
        switch (header.etat) {
            case FactureHeader::kDevis: documentText = texts.Make(kDevisText); break;
            case FactureHeader::kBonLivraison: documentText = texts.Make(kBonLivraisonText); break;
            case FactureHeader::kFacture:
                // An invoice recorded without a payment takes item 37, one settled by the payment
                // item 38, one partly paid item 39. Quotes and delivery notes ignore the payment
                // here.
                documentText = texts.Make(!payment ? kFactureText : settled ? kFactureReglee : kFactureAcompte);
                break;
            default: break;
        }
    }
    if (!addDocument && !payment)
        return false;
    CPPString paymentText;
    if (payment)
        paymentText = texts.Make(settled ? kReglementSolde : kReglementPartiel);

    CPResourceSet* links = GetExternLinksSet();
    const auto linkID = static_cast<std::int16_t>(client.externLinkID);
    QLRExternLink link;
    if (linkID == 0 || links == nullptr || !links->Exists(linkID) || !links->SafeGet(linkID, &link, sizeof link))
        return false;

    Str255 clientName = {0};
    Str255 linkName = {0};
    tiersSet->GetName(clientID, clientName);
    links->GetName(linkID, linkName);
    CPPString question = CPPString::FromStringList(kInvoiceTexts, kHistoryQuestion);
    ReplaceParam(question, 1, clientName);
    ReplaceParam(question, 2, linkName);
    if (!AskYesNo(question))
        return false;

    Str255 person = {0};
    Str255 company = {0};
    if (CPResourceSet* externIDs = GetExternIDSet()) {
        // A failed lookup may leave something in the buffer, so the string is emptied again.
        // Without a set of external IDs both stay empty and the events are still added.
        if (!client.GetPersonExternID(*externIDs, person))
            person[0] = 0;
        if (!client.GetCompanyExternID(*externIDs, company))
            company[0] = 0;
    }
    QLRInvoicingServices& invoicing = GetInvoicingServices();
    // An empty text skips the event without counting as a failure. If the event is refused, the
    // payment's is not attempted.
    if (addDocument && documentText.Length() != 0 &&
        !invoicing.AddAddressBookEvent(link, linkName, clientName, person, company, date, title, documentText,
                                       header.etat == FactureHeader::kFacture, header.total_ttc))
        return false;
    // A payment is entered with the opposite sign to the invoice: an invoice of 120 and a payment
    // of 50 give 120 and -50, which leaves 70.
    if (payment && paymentText.Length() != 0)
        return invoicing.AddAddressBookEvent(link, linkName, clientName, person, company, date, title, paymentText,
                                             true, -amount);
    return true;
}
