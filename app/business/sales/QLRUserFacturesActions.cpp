/*
 * Runs the commands of the invoice list: add, edit, duplicate, divide, hide, delete, generate an
 * account operation, and handle notes and enclosed files. The base constructor turns the selection
 * into document items once, and the commands on existing documents then go by id, since row
 * numbers move as the list changes. Commands that open the editor fill a summary from the document
 * first, hand both to the editor, sync the account operation from that summary and store the
 * document last. An id of 0 from AddFacture is taken as a failure, and nothing more is done with
 * that document.
 */
#include "app/business/sales/QLRUserFacturesActions.h"

#include "app/business/invoices/FactureTies.h"
#include "app/business/invoices/FactureTotals.h"
#include "app/business/invoices/QLRUserFactures.h"
#include "app/group/dialogs/QLRFactureSummary.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "model/context/QLREditorServices.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace {

namespace texts = qlr_factures_texts;

constexpr std::int16_t kFactureMessages = 606;
constexpr std::int16_t kDeleteFilesQuestion = 24;
// "Indiquez le compte".
constexpr char kChooseComptePrompt[] = "Indiquez le compte";
// A remaining balance smaller than this counts as paid, so that rounding leftovers do not keep a
// document open: 0.00005 is settled, 0.01 is not.
constexpr double kSettledLimit = 0.0001;
// States of a quote.
constexpr std::uint8_t kQuoteInProgress = 1;
constexpr std::uint8_t kQuoteRefused = 3;

// Empties a Pascal string by zeroing its length byte; the old characters stay behind it. Taking
// the array by reference keeps a bare pointer from compiling.
template <std::size_t N>
void ClearText(unsigned char (&text)[N]) {
    text[0] = 0;
}

// The editor on a document; true when the user validated it.
bool RunEditor(QLRUserPreferences& group, Facture& facture, bool isNew, FactureSummary& summary, bool divide = false,
               double totalLimit = 0.0) {
    // No document context is given, and any result but 0 counts as validated. After a 0 the
    // callers drop their document in memory without storing it.
    return GetEditorServices().RunFactureEditor(&group, facture, isNew, nullptr, summary, divide, totalLimit) != 0;
}

}  // namespace

// ---- The family -------------------------------------------------------------------------------

QLRUserFacturesAction::QLRUserFacturesAction(QLRUserFactures& module, std::int16_t undoList, std::int16_t undoIndex,
                                             std::int16_t redoList, std::int16_t redoIndex, bool rest)
    : QLRUserAction(&module.GetUserPreferences(), undoList, undoIndex, redoList, redoIndex), mModule(module) {
    // Without a view the selection is empty, which means no targets for a plain action but the
    // whole list for one built with rest.
    std::vector<std::uint32_t> selected;
    if (QLRUserFacturesViewLink* view = module.GetViewLink())
        selected = view->GetSelectedRows();
    std::sort(selected.begin(), selected.end());
    // With rest the action takes the rows that are not selected: in a list of 5 rows with 2 and 4
    // selected, mRows becomes 1, 3, 5. Rows count from 1.
    if (rest) {
        const std::set<std::uint32_t> chosen(selected.begin(), selected.end());
        for (std::uint32_t row = 1; row <= module.CountRows(); ++row)
            if (chosen.count(row) == 0)
                mRows.push_back(row);
    } else {
        mRows = selected;
    }
    // Rows outside the list are skipped before GetRow is asked, and so are rows that hold no
    // document. mTargets can therefore be shorter than mRows, and an index into one does not fit
    // the other.
    for (const std::uint32_t row : mRows) {
        if (row < 1 || row > module.CountRows())
            continue;
        FacturesDataItem item;
        module.GetRow(row, item);
        if (item.type == FacturesDataItem::kDocument)
            mTargets.push_back(item);
    }
}

// Selects the targets again by looking up each id, because their rows may have changed since the
// action was built. Targets no longer listed are left out, and the rows found are sorted before
// the view gets them.
void QLRUserFacturesAction::SelectTargets() {
    QLRUserFacturesViewLink* view = mModule.GetViewLink();
    if (view == nullptr)
        return;
    std::vector<std::uint32_t> rows;
    for (const FacturesDataItem& target : mTargets) {
        std::uint32_t row = 0;
        if (mModule.FindDocumentRow(target.id, row))
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    view->SetSelectedRows(rows);
}

bool QLRUserFacturesAction::Undo() {
    // The base undo comes first, so that the rows are looked up in the list as it stands
    // afterwards. The selection is set even when the undo reports false.
    const bool done = QLRUserAction::Undo();
    SelectTargets();
    return done;
}

// ---- New and edit -----------------------------------------------------------------------------

QLRUserFacturesAddFactureAction::QLRUserFacturesAddFactureAction(QLRUserFactures& module)
    : QLRUserFacturesAction(module, texts::kInvoiceActions, 2, texts::kInvoiceActions, 1) {}

bool QLRUserFacturesAddFactureAction::Do() {
    QLRUserPreferences& group = GetModule().GetUserPreferences();
    Facture facture = Facture::FromGroup(group);
    FactureSummary summary;
    // Filled before the editor opens, because the editor receives the summary with the document
    // and the sync reads it afterwards.
    FillFactureSummary(facture, summary);
    if (!RunEditor(group, facture, true, summary))
        return false;
    const std::uint32_t id = AddFacture(facture);
    if (id != 0) {
        SyncFactureOperation(GetModule(), summary, facture, true);
        // AddFacture stored the document before the sync, so it is stored again under its new id
        // to keep whatever the sync changed in it.
        ChangeFacture(id, facture);
    }
    return false;
}

QLRUserFacturesEditFactureAction::QLRUserFacturesEditFactureAction(QLRUserFactures& module)
    : QLRUserFacturesAction(module, texts::kInvoiceActions, 4, texts::kInvoiceActions, 3) {}

// Edits the targets one after another. Leaving one editor without validating ends the run, while
// documents validated before it stay stored. The result is false in either case.
bool QLRUserFacturesEditFactureAction::Do() {
    QLRUserPreferences& group = GetModule().GetUserPreferences();
    for (const FacturesDataItem& target : GetTargets()) {
        Facture facture;
        group.ReadFacture(target.id, facture);
        FactureSummary summary;
        FillFactureSummary(facture, summary);
        if (!RunEditor(group, facture, false, summary))
            break;
        SyncFactureOperation(GetModule(), summary, facture, false);
        ChangeFacture(target.id, facture);
    }
    return false;
}

// ---- Duplicate --------------------------------------------------------------------------------

QLRUserFacturesDuplicateAction::QLRUserFacturesDuplicateAction(QLRUserFactures& module)
    : QLRUserFacturesAction(module, texts::kListActions, 9, texts::kListActions, 8) {}

// Strips what belongs to the original alone: its id, dates, numbers, relance fields, account,
// operation, note and enclosure. Lines and totals stay, and the balance starts again at the full
// total: a document of 120 with 50 paid gives a copy with 120 to pay.
void QLRUserFacturesDuplicateAction::ClearForCopy(Facture& copy) {
    FactureHeader& header = copy.header;
    header.header.dataID = 0;
    header.date = 0;
    ClearText(header.numero);
    header.date_devis = 0;
    ClearText(header.no_devis);
    header.date_bl = 0;
    ClearText(header.no_bl);
    header.soldee = 0;
    header.relance1 = 0;
    header.relance2 = 0;
    header.relance3 = 0;
    header.compte = 0;
    header.operation = 0;
    header.note = 0;
    header.pj = 0;
    header.solde = header.total_ttc;
    // The copy of a refused quote is open again; any other state is carried over as it is.
    if (header.etatDevis == kQuoteRefused)
        header.etatDevis = kQuoteInProgress;
}

// A cancelled editor ends the whole run, whereas a copy the group cannot take is only skipped. The
// result is true once at least one copy is stored, even if a later one is cancelled.
bool QLRUserFacturesDuplicateAction::Do() {
    QLRUserPreferences& group = GetModule().GetUserPreferences();
    bool saved = false;
    for (const FacturesDataItem& target : GetTargets()) {
        Facture copy;
        group.ReadFacture(target.id, copy);
        ClearForCopy(copy);
        FactureSummary summary;
        FillFactureSummary(copy, summary);
        if (!RunEditor(group, copy, true, summary))
            break;
        const std::uint32_t id = AddFacture(copy);
        if (id == 0)
            continue;
        SyncFactureOperation(GetModule(), summary, copy, true);
        ChangeFacture(id, copy);
        saved = true;
    }
    return saved;
}

// ---- Divide -----------------------------------------------------------------------------------

QLRUserFacturesDivideAction::QLRUserFacturesDivideAction(QLRUserFactures& module)
    : QLRUserFacturesAction(module, texts::kListActions, 9, texts::kListActions, 8) {}

// Takes the copy's lines out of the source, working on a vector from which the source's lines are
// rebuilt at the end. Lines match on article, reference and label. A source of 5 A, 2 B and 1 C
// with a copy of 2 A and 2 B keeps 3 A and 1 C.
void QLRUserFacturesDivideAction::TakeOutLines(Facture& source, const Facture& copy) {
    std::vector<LigneFacture> lines;
    for (std::uint32_t n = 1; n <= source.CountLignes(); ++n)
        lines.push_back(source.GetLigne(n));
    // Runs parallel to lines, so both must be erased at the same index. A line already reduced is
    // passed over, so a second identical copy line draws on another source line.
    std::vector<bool> reduced(lines.size(), false);
    const auto matches = [](const LigneFacture& a, const LigneFacture& b) {
        return a.article == b.article && EqualPStrings(a.reference, b.reference, true) &&
               EqualPStrings(a.libelle, b.libelle, true);
    };
    // After a match the next copy line is first looked for from where the scan stopped.
    std::size_t scan = 0;
    bool fromScan = false;
    for (std::uint32_t c = 1; c <= copy.CountLignes(); ++c) {
        const LigneFacture taken = copy.GetLigne(c);
        const std::size_t start = fromScan ? scan : 0;
        fromScan = false;
        for (std::size_t s = start; s < lines.size(); ++s) {
            if (reduced[s] || !matches(lines[s], taken))
                continue;
            // A line taken whole, or beyond its quantity, is removed, and the excess is not
            // carried to another line. After the erase the next line has moved into index s, so
            // the scan stays there; after a reduction it must step past the line.
            if (taken.quantity >= lines[s].quantity) {
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(s));
                reduced.erase(reduced.begin() + static_cast<std::ptrdiff_t>(s));
                scan = s;
            } else {
                lines[s].quantity -= taken.quantity;
                reduced[s] = true;
                scan = s + 1;
            }
            // When the scan has reached the end, the next copy line is looked for from the first
            // line again.
            fromScan = scan < lines.size();
            break;
        }
    }
    source.RemoveAllLignes();
    for (const LigneFacture& line : lines)
        source.AddLigne(line);
}

void QLRUserFacturesDivideAction::SettleBalances(Facture& source, Facture& copy, bool sourceWasSettled, double paid) {
    FactureHeader& s = source.header;
    FactureHeader& c = copy.header;
    const auto settle = [](FactureHeader& header, double balance) {
        // The balance is held at 0 or above and the settled flag follows from that value, so a
        // part paid beyond its total counts as settled.
        header.solde = std::max(balance, 0.0);
        header.soldee = std::fabs(header.solde) < kSettledLimit ? 1 : 0;
    };
    // A source that was already settled leaves both parts settled, whatever totals the division
    // gave them.
    if (sourceWasSettled) {
        s.solde = 0.0;
        s.soldee = 1;
        c.solde = 0.0;
        c.soldee = 1;
    } else if (paid > s.total_ttc) {
        s.solde = 0.0;
        s.soldee = 1;
        settle(c, c.total_ttc - paid);
    } else {
        // A payment that fits in the source's new total stays with the source: with 30 paid, a
        // source now at 40 and a copy at 60, the source has 10 left to pay and the copy its whole
        // 60.
        settle(s, s.total_ttc - paid);
        c.solde = c.total_ttc;
        c.soldee = 0;
    }
}

bool QLRUserFacturesDivideAction::Do() {
    if (GetTargets().empty())
        return false;
    // Only the first target is divided; further selected documents are left as they are.
    const std::uint32_t position = GetTargets().front().id;
    QLRUserPreferences& group = GetModule().GetUserPreferences();
    Facture source;
    group.ReadFacture(position, source);
    Facture copy = source;
    // Taken before the totals are computed anew, since the amount paid exists only as a
    // difference: a total of 100 with a balance of 70 means 30 paid.
    const bool wasSettled = source.header.soldee != 0;
    const double balance = source.header.solde;
    const double paid = source.header.total_ttc - balance;

    FactureHeader& header = copy.header;
    header.header.dataID = 0;
    // The copy of a quote loses the date and number of both the delivery note and the invoice,
    // that of a delivery note only the invoice's. An invoice's copy goes to the editor with them.
    if (header.etat == FactureHeader::kDevis) {
        header.date_bl = 0;
        ClearText(header.no_bl);
    }
    if (header.etat == FactureHeader::kDevis || header.etat == FactureHeader::kBonLivraison) {
        header.date = 0;
        ClearText(header.numero);
    }
    header.solde = header.total_ttc;
    header.soldee = 0;
    header.compte = 0;
    header.operation = 0;
    header.note = 0;
    header.pj = 0;
    FactureSummary summary;
    FillFactureSummary(copy, summary);
    // The editor runs in divide mode with the source's open balance as its limit. Until it is
    // validated only the two documents in memory have changed, so a cancel leaves the group as it
    // was.
    if (!RunEditor(group, copy, true, summary, true, balance))
        return false;

    TakeOutLines(source, copy);
    // Both totals have to be computed after the lines have moved and before SettleBalances, which
    // compares the payment with the new total_ttc. The eco-participation and purchase sums are
    // outputs the call requires and are dropped here.
    for (Facture* facture : {&source, &copy}) {
        CPArray_T<FactureTVATotal> totaux(5);
        double ecoParticipation = 0.0;
        double achats = 0.0;
        FactureHeader& totals = facture->header;
        ComputeFactureTotals(*facture, group, group.GetArticlesSet(), group.GetTauxTVASet(), totaux,
                             kFactureTotalsWithPrecompte, totals.total_ht, totals.total_tva, totals.total_ttc,
                             ecoParticipation, achats, group.GetDecimales());
    }
    SettleBalances(source, copy, wasSettled, paid);

    // The copy first: when the group cannot take it, the source keeps its lines.
    const std::uint32_t id = AddFacture(copy);
    if (id == 0)
        return false;
    ChangeFacture(position, source);
    SyncFactureOperation(GetModule(), summary, copy, true);
    ChangeFacture(id, copy);
    return true;
}

// ---- Hide -------------------------------------------------------------------------------------

QLRUserFacturesHideAction::QLRUserFacturesHideAction(QLRUserFactures& module, bool rest)
    : QLRUserFacturesAction(module, texts::kHideActions, rest ? 11 : 9, texts::kHideActions, rest ? 10 : 8, rest) {}

bool QLRUserFacturesHideAction::Do() {
    QLRUserFactures& module = GetModule();
    bool hidden = false;
    CPStackArrayLoad batch(module.GetRows());
    for (const FacturesDataItem& target : GetTargets()) {
        std::uint32_t row = 0;
        // Serves only to tell whether the target is still listed. The removal goes by id, so rows
        // that shift during the loop do not matter.
        if (!module.FindDocumentRow(target.id, row))
            continue;
        module.RemoveFromList(target.id);
        hidden = true;
    }
    return hidden;
}

bool QLRUserFacturesHideAction::Undo() {
    QLRUserFactures& module = GetModule();
    {
        // The inner block ends this batch before the base undo looks up the rows to select.
        CPStackArrayLoad batch(module.GetRows());
        for (const FacturesDataItem& target : GetTargets())
            module.EnsureListed(target.id);
    }
    return QLRUserFacturesAction::Undo();
}

bool QLRUserFacturesHideAction::Redo() {
    // The targets kept since construction still name the documents by id, so the same ones are
    // hidden again whatever is selected now.
    return Do();
}

// ---- Delete -----------------------------------------------------------------------------------

QLRUserFacturesDeleteAction::QLRUserFacturesDeleteAction(QLRUserFactures& module)
    : QLRUserFacturesAction(module, texts::kListActions, 3, texts::kListActions, 2) {}

bool QLRUserFacturesDeleteAction::Do() {
    QLRUserPreferences& group = GetModule().GetUserPreferences();
    bool agreed = false;
    bool deleted = false;
    QLRUserChangesBatch batch(group);
    QLRUserWritesHold hold(group);
    // The numbers the documents left carry, counted at the first file found.
    std::optional<FactureNumbers> kept;
    for (const FacturesDataItem& target : GetTargets()) {
        // The header is read before the deletion because its numbers are needed afterwards to find
        // the printed files.
        FactureHeader header;
        group.ReadFactureHeader(target.id, header);
        DeleteFacture(target.id);
        deleted = true;
        // Keeps the count in step once it exists. If two selected invoices share a number, the
        // first one's file stays because the second still carries it; when the second is taken out
        // here, the file can go.
        if (kept)
            kept->Remove(header);
        // The printed files of the quote, the delivery note and the invoice, each after the
        // user's agreement, asked again after a refusal; a file whose number another document
        // still carries is that document's.
        const struct {
            bool (QLRUserPreferences::*folder)(CPFileSpec&);
            FactureNumbers::Kind kind;
            const unsigned char* number;
        } kinds[] = {{&QLRUserPreferences::GetDevisFolder, FactureNumbers::kDevisNumber, header.no_devis},
                     {&QLRUserPreferences::GetBonsLivraisonFolder, FactureNumbers::kBonLivraisonNumber, header.no_bl},
                     {&QLRUserPreferences::GetFacturesFolder, FactureNumbers::kFactureNumber, header.numero}};
        for (const auto& kind : kinds) {
            CPFileSpec folder;
            CPFileSpec file;
            // The tests run from the number to the folder to the file, so a file is searched for
            // only under a number that is not empty and in a folder that was obtained.
            if (kind.number[0] == 0 || !(group.*kind.folder)(folder) ||
                !QLRUserPreferences::FindDocumentFile(folder, kind.number, file))
                continue;
            // Counting waits for the first printed file, so deletions without any do without it.
            // The current document is already deleted by then, which is why only later ones go
            // through Remove.
            if (!kept)
                kept.emplace(group);
            if (kept->IsCarried(kind.kind, kind.number))
                continue;
            // One yes holds for all later files of this run, those of other documents included.
            // The documents themselves are deleted whatever the answer.
            if (!agreed)
                agreed = AskYesNoRes(kFactureMessages, kDeleteFilesQuestion);
            if (agreed)
                QLRUserPreferences::DeleteDocumentFile(folder, kind.number);
        }
    }
    // The held writes go out before the batch ends, the reverse of the order in which the two were
    // opened.
    hold.Write();
    batch.End();
    return deleted;
}

// ---- Account operation ------------------------------------------------------------------------

QLRUserFacturesGenerateOperationAction::QLRUserFacturesGenerateOperationAction(QLRUserFactures& module)
    : QLRUserFacturesAction(module, texts::kInvoiceActions, 6, texts::kInvoiceActions, 5) {}

bool QLRUserFacturesGenerateOperationAction::Do() {
    QLRUserPreferences& group = GetModule().GetUserPreferences();
    // The account is asked for once and used for every invoice in the selection; without a choice
    // nothing is changed.
    std::int16_t compte = 0;
    if (!group.ChooseCompte(CPPString::FromCString(kChooseComptePrompt).GetPtr(), compte))
        return false;
    bool changed = false;
    for (const FacturesDataItem& target : GetTargets()) {
        Facture facture;
        group.ReadFacture(target.id, facture);
        // Quotes and delivery notes in the selection are passed over and do not count as a change.
        if (facture.header.etat != FactureHeader::kFacture)
            continue;
        FactureSummary summary;
        FillFactureSummary(facture, summary);
        // The request is read from the summary, changed in two fields and put back, so its other
        // fields keep what the summary held. This must precede the sync, which receives the
        // request through the summary.
        FactureOperationRequest request = GetFactureOperationRequest(summary);
        request.createOperation = 1;
        request.account = static_cast<std::uint16_t>(compte);
        SetFactureOperationRequest(summary, request);
        SyncFactureOperation(GetModule(), summary, facture, false);
        ChangeFacture(target.id, facture);
        changed = true;
    }
    return changed;
}

// ---- Notes and enclosed files -----------------------------------------------------------------

QLRUserFacturesNoteAction::QLRUserFacturesNoteAction(QLRUserFactures& module, Kind kind)
    : QLRUserFacturesAction(module, 0, 0, 0, 0), mKind(kind) {}

bool QLRUserFacturesNoteAction::Do() {
    QLRUserPreferences& group = GetModule().GetUserPreferences();
    CPFileSpec chosen;
    // The file is asked for once, before the loop, and not at all when there are no targets. Each
    // target then gets the same file.
    if (mKind == Kind::kSetEnclosure &&
        (GetTargets().empty() || !ChooseFileToSelect(CPPString().GetPtr(), nullptr, nullptr, 0, chosen)))
        return false;
    for (const FacturesDataItem& target : GetTargets()) {
        const std::uint32_t position = target.id;
        CPFileSpec file;
        switch (mKind) {
        case Kind::kShowNote:
            group.ShowFactureNote(position);
            break;
        case Kind::kRemoveNote:
            if (group.HasFactureNote(position))
                group.DeleteFactureNote(position);
            break;
        case Kind::kSetEnclosure:
            group.SetFactureAttachment(position, chosen);
            break;
        case Kind::kShowEnclosure:
            // The file is used only when the call reports an enclosure, so a document without one
            // is passed over silently.
            if (group.GetFactureAttachment(position, file))
                RevealFileSpec(file);
            break;
        case Kind::kOpenEnclosure:
            if (group.GetFactureAttachment(position, file))
                OpenFileSpec(file);
            break;
        case Kind::kRemoveEnclosure:
            if (group.HasFactureAttachment(position))
                group.RemoveFactureAttachment(position);
            break;
        }
    }
    // The result is false for each kind, also after a note or an enclosure was changed.
    return false;
}
