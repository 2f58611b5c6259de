/*
 * Carries the result of an invoice summary over to the account operation, the printed files and
 * the client history. The steps share the document's header, and its account and operation fields
 * are the link that the first two read and write. A linked document first has its operation
 * updated, deleted or let go; if no link remains, a new operation may be created. The files are
 * then renamed or deleted after the document's numbers, and the history comes last because it
 * needs the settled state left by the earlier steps.
 */
#include "app/business/invoices/FactureTies.h"
#include "app/business/invoices/QLRUserFactures.h"
#include "app/group/dialogs/QLRFactureSummary.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "model/records/Facture.h"

#include <cmath>
#include <optional>

namespace {

constexpr std::int16_t kInvoiceTexts = 606;
constexpr std::int16_t kAccountNotFound = 16;
constexpr std::int16_t kAccountNotOpened = 17;
constexpr std::int16_t kOperationNotFound = 18;
constexpr std::int16_t kOperationReconciled = 19;
constexpr std::int16_t kDeleteQuoteFile = 21;
constexpr std::int16_t kDeleteDeliveryFile = 22;
constexpr std::int16_t kDeleteInvoiceFile = 23;
// Amounts are doubles, so differences below this count as none.
constexpr double kSyncLimit = 0.0001;
constexpr std::uint8_t kReconciled = 2;
constexpr std::uint8_t kCommitted = 1;

void Warn(std::int16_t item) {
    ShowWarningAlertRes(kInvoiceTexts, item);
}

void Unlink(FactureHeader& header) {
    header.compte = 0;
    header.operation = 0;
}

// Step 1: a linked document. Answers whether it is still linked afterwards.
bool SyncLinkedOperation(QLRUserFactures& module, const FactureSummary& before, Facture& facture) {
    FactureHeader& header = facture.header;
    const bool payment = before.payment != 0;
    const bool settle = before.settle != 0;
    // These cases call for a new operation instead of a change to the old one: a return to a
    // quote, a delivery note becoming an invoice, creation not asked for, another account, or a
    // payment that does not settle.
    bool recreate = (header.etat == FactureHeader::kDevis && before.etat != FactureHeader::kDevis) ||
                    (before.etat == FactureHeader::kBonLivraison && header.etat == FactureHeader::kFacture) ||
                    before.create == 0 || before.account != header.compte || (payment && !settle);
    // A changed total also forces a new operation: 120.00 against 120.01 does, against 120.00005
    // does not. The precompte fields are compared only as set or not set.
    if (!recreate && (!payment || settle))
        recreate = std::fabs(header.total_ttc - before.total_ttc) > kSyncLimit || (header.precompte != 0) != (before.precompte != 0);
    const bool affaireChanged = header.affaire != before.affaire;
    const bool affectationChanged = header.affectation != before.affectation;
    const bool modeChanged = header.mode != before.mode;
    // Nothing that the operation carries has changed, so the account need not be opened.
    if (!recreate && !payment && !affaireChanged && !affectationChanged && !modeChanged)
        return true;

    QLRCompte* compte = nullptr;
    Operation operation;
    std::uint32_t position = 0;
    if (!module.OpenDocumentAccount(static_cast<std::int16_t>(header.compte), true, compte)) {
        Warn(kAccountNotFound);
    } else if (!compte->FindOperationById(header.operation, operation, position)) {
        Warn(kOperationNotFound);
    } else if (operation.facture != header.header.dataID &&
               IsOperationLinkedElsewhere(module.GetUserPreferences(), header.header.dataID, header.compte,
                                          header.operation)) {
        // A copy that kept the link of the document it came from: the operation is the other's.
        Unlink(header);
        return false;
    } else if (operation.status == kReconciled && (recreate || (payment && settle))) {
        // A reconciled operation is neither deleted nor settled. A change of affaire, affectation
        // or mode alone does not come here and is still written.
        Warn(kOperationReconciled);
    } else if (recreate) {
        compte->DeleteOperation(position);
    } else {
        QLRUserPreferences& group = module.GetUserPreferences();
        const auto id = [](std::uint16_t value) { return static_cast<std::int16_t>(value); };
        // The header holds the group's ids while the operation belongs to an account, so each
        // value is imported and the id the account returns is stored.
        if (affaireChanged)
            operation.affaire =
                static_cast<std::uint16_t>(compte->ImportAffaireFromGroup(group, id(header.affaire), nullptr, true, false));
        if (affectationChanged)
            operation.affectation = static_cast<std::uint16_t>(
                compte->ImportAffectationFromGroup(group, id(header.affectation), nullptr, true, false));
        if (payment || modeChanged)
            operation.mode = static_cast<std::uint16_t>(compte->ImportModeFromGroup(group, id(header.mode), nullptr, true));
        if (payment && settle)
            operation.status = kCommitted;
        // The edits above were made on a local copy and reach the account only through this call.
        compte->ChangeOperation(position, operation);
        if (payment && settle) {
            header.solde = 0;
            header.soldee = 1;
        }
        return true;
    }
    // Reached after a warning or a deletion. If no new operation was called for, the old link
    // stays; otherwise it is cleared and the caller goes on to creation.
    if (!recreate)
        return true;
    Unlink(header);
    return false;
}

// Step 2: a document without operation gets one, or its payment.
void CreateDocumentOperation(QLRUserFactures& module, const FactureSummary& before, Facture& facture) {
    FactureHeader& header = facture.header;
    const bool payment = before.payment != 0;
    const bool settle = before.settle != 0;
    // Goes on only for a payment on a document not yet settled, or when creation was asked for.
    if (!(payment && before.soldee == 0) && before.create == 0)
        return;
    std::uint8_t status = before.planned != 0 ? 0 : kCommitted;
    // A payment without creation is committed even if the summary says planned.
    if (payment && before.create == 0)
        status = kCommitted;
    QLRCompte* compte = nullptr;
    // Taken from the summary because the header's account is already 0 if the first step cleared
    // the link.
    const auto accountID = static_cast<std::int16_t>(before.account);
    if (!module.OpenDocumentAccount(accountID, true, compte)) {
        Warn(kAccountNotOpened);
        return;
    }
    QLRUserPreferences& group = module.GetUserPreferences();
    const auto link = [&](std::uint32_t operationID) {
        header.compte = static_cast<std::uint16_t>(accountID);
        header.operation = operationID;
    };
    std::uint32_t operationID = 0;
    // A settling payment is a single operation, linked to the document, and brings the balance to
    // zero.
    if (payment && settle) {
        if (group.CreateFactureOperation(facture, *compte, operationID, kCommitted, true, false, 0.0)) {
            link(operationID);
            header.solde = 0;
            header.soldee = 1;
        }
        return;
    }
    // A partial payment gets an operation of its own, which is not linked, and lowers the balance.
    // Paying 50 of 120 leaves 70, and the code goes on to create the linked operation below;
    // paying all 120 ends here as settled.
    if (payment) {
        if (!group.CreateFactureOperation(facture, *compte, operationID, kCommitted, true, true, before.paymentAmount))
            return;
        header.solde -= before.paymentAmount;
        // Subtracting doubles can leave a tiny remainder, as 0.3 less 0.1 less 0.2 does, so the
        // balance is set to an exact zero.
        if (std::fabs(header.solde) < kSyncLimit) {
            header.solde = 0;
            header.soldee = 1;
            return;
        }
    }
    if (group.CreateFactureOperation(facture, *compte, operationID, status, false, false, 0.0))
        link(operationID);
}

// Step 3: the printed documents follow their numbers; a file whose number another document
// still carries is that document's.
void SyncDocumentFiles(QLRUserPreferences& group, const FactureSummary& before, const FactureHeader& header) {
    // One row per kind of document: its folder getter, its number before and after, and the
    // question asked before a deletion.
    const struct {
        bool (QLRUserPreferences::*folder)(CPFileSpec&);
        FactureNumbers::Kind kind;
        const unsigned char* former;
        const unsigned char* current;
        std::int16_t question;
    } kinds[] = {
        {&QLRUserPreferences::GetDevisFolder, FactureNumbers::kDevisNumber, before.no_devis, header.no_devis,
         kDeleteQuoteFile},
        {&QLRUserPreferences::GetBonsLivraisonFolder, FactureNumbers::kBonLivraisonNumber, before.no_bl, header.no_bl,
         kDeleteDeliveryFile},
        {&QLRUserPreferences::GetFacturesFolder, FactureNumbers::kFactureNumber, before.numero, header.numero,
         kDeleteInvoiceFile},
    };
    std::optional<FactureNumbers> others;
    for (const auto& kind : kinds) {
        // Without a former number there is no file to follow.
        if (kind.former[0] == 0)
            continue;
        CPFileSpec folder;
        if (!(group.*kind.folder)(folder) || (kind.current[0] != 0 && EqualPStrings(kind.former, kind.current, true)))
            continue;
        // Built at most once, and only when some number has changed.
        if (!others)
            others.emplace(group, header.header.dataID);
        if (others->IsCarried(kind.kind, kind.former))
            continue;
        CPFileSpec file;
        // A new number renames the file. A number that was cleared deletes it, but only if the
        // file is found and the user agrees; without a file no question is asked.
        if (kind.current[0] != 0) {
            QLRUserPreferences::RenameDocumentFile(folder, kind.former, kind.current, file);
        } else if (QLRUserPreferences::FindDocumentFile(folder, kind.former, file) &&
                   AskOkCancelRes(kInvoiceTexts, kind.question)) {
            QLRUserPreferences::DeleteDocumentFile(folder, kind.former);
        }
    }
}

}  // namespace

void SyncFactureOperation(QLRUserFactures& module, const FactureSummary& before, Facture& facture, bool isNew) {
    FactureHeader& header = facture.header;
    // Kept now because the steps below may set the balance to zero.
    const double dueBefore = header.solde;
    // False both for a document that had no operation and for one whose link was just cleared, so
    // either goes on to creation.
    bool linked = header.operation != 0 && SyncLinkedOperation(module, before, facture);
    if (!linked)
        CreateDocumentOperation(module, before, facture);
    QLRUserPreferences& group = module.GetUserPreferences();
    SyncDocumentFiles(group, before, header);
    const bool payment = before.payment != 0;
    const bool kindChanged = before.etat != header.etat;
    if (isNew || kindChanged || payment) {
        // A settling payment with no amount stands for the whole balance: with 120 due, 120 is
        // recorded as paid.
        const double paid = payment && before.settle != 0 && before.paymentAmount == 0.0 ? dueBefore : before.paymentAmount;
        group.RecordFactureInClientHistory(facture, isNew || kindChanged, payment, header.soldee != 0, paid);
    }
}
