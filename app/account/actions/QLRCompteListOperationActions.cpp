/*
 * Carries out the operation list's commands on the selected operations: hiding, transferring,
 * settling, applying shared values, remitting, grouping, spreading over instalments, splitting off
 * a deposit, and bringing in another account's operations. Apart from the import, the actions take
 * their positions when they are built, so a selection that changes behind a dialog does not alter
 * the work. Do asks its questions first, mostly through one replaceable dialogs object, and then
 * records its changes as steps inside a ChangesGuard. The number of steps often decides whether
 * the action reports success. The transfer also records steps in a second account, which it has to
 * undo and redo together with its own.
 */
#include "app/account/actions/QLRCompteListOperationActions.h"

#include "app/account/QLRCompteList.h"
#include "app/account/actions/QLRCompteActionTexts.h"
#include "app/account/editing/QLRCompteChoosers.h"
#include "app/account/editing/QLRCompteListDialogs.h"
#include "app/account/editing/QLROperationListDialogs.h"
#include "app/account/selection/QLRSelectionMaskDialog.h"
#include "documents/account/QLRCompteReader.h"
#include "framework/foundation/core/CPException.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRContainerServices.h"
#include "model/context/QLRDocumentMakerServices.h"
#include "model/context/QLRPaymentFileServices.h"
#include "platform/input/KeyModifiers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The order of an operation's life: the remittance moves planned to committed, settling sets
// committed, and reconciled operations are skipped by settling and refused by the remittance.
constexpr std::uint8_t kOpPlanned = 0;
constexpr std::uint8_t kOpCommitted = 1;
constexpr std::uint8_t kOpReconciled = 2;
// Amounts are doubles, so they are compared with this margin: 12.30 and 12.30001 count as equal,
// and an amount below it counts as zero.
constexpr double kCentMargin = 0.0001;
// Characters that an operation's label can take, without the length byte of a Pascal string.
constexpr int kLibelleMax = 99;
// The same limit for a cheque or remittance number.
constexpr int kChequeMax = 7;

// List 437: the deposit question and the refusal of an operation that takes none.
constexpr std::int16_t kOperationTexts = 437;
constexpr std::int16_t kAcompteQuestion = 16;
constexpr std::int16_t kWrongKindOfOperation = 17;
// List 353: the remittance's refusal and question and proposed label, the grouping's.
constexpr std::int16_t kRemiseReconciled = 39;
constexpr std::int16_t kRemiseExpenses = 40;
constexpr std::int16_t kRemiseLabelText = 41;
constexpr std::int16_t kGrouperMixed = 49;
constexpr std::int16_t kGrouperLabelText = 50;
constexpr std::int16_t kRecomputeTva = 43;
// The group's template kind of cheque remittances.
constexpr std::int16_t kRemiseModeles = 8;

QLRCompteListDialogs gDefaultListDialogs;
// While this is null the default object above answers. The pointer is not owned here.
QLRCompteListDialogs* gListDialogs = nullptr;

// Steps recorded in another account, undone and redone with the action that owns them.
class QLRCompteStepRecorder final : public QLRCompteAction {
public:
    // The text numbers are 0 because this object is not posted as a command: the transfer action
    // holds it and calls its Undo and Redo.
    explicit QLRCompteStepRecorder(QLRCompte& compte) : QLRCompteAction(0, 0, 0, 0, compte) {}
    // Nothing to do here, since the owner records the steps from outside with AddOperation and
    // AddSousOperation.
    bool Do() override { return true; }
};

// Gives a copy. Changing it leaves the account as it is until the copy is passed to
// ChangeOperation.
Operation ReadOperation(QLRCompte& compte, std::uint32_t position) {
    Operation operation;
    compte.GetOperation(position, operation);
    return operation;
}

// The account a destination of `compte` names, opened when it was not.
QLRCompte* OpenDestination(QLRCompte& compte, std::int16_t targetID) {
    // Gives null for an id of 0, an unknown target, a file that cannot be resolved or an account
    // that does not open. The caller has one test to make for all of these.
    CPResourceSet* targets = compte.GetTargetsSet();
    QLRContainerServices* container = compte.GetContainer();
    CompteTarget target;
    if (targetID == 0 || targets == nullptr || container == nullptr ||
        !targets->SafeGet(targetID, &target, sizeof target))
        return nullptr;
    Str255 name;
    targets->GetName(targetID, name);
    CPFileSpec file;
    QLRContainerCompte* opened = nullptr;
    if (!compte.ResolveTarget(target, name, file, true) || !container->OpenCompte(file, opened, true) ||
        opened == nullptr)
        return nullptr;
    return opened->GetCompteDocument();
}

// The amount's sign set by the direction: 0 expense (negative), 1 income (positive).
double Directed(double amount, std::uint8_t debCred) {
    // The sign is taken off before it is set, so applying the same direction twice changes
    // nothing: -20 stays -20 for an expense and becomes 20 for an income.
    return debCred == 0 ? -std::fabs(amount) : std::fabs(amount);
}

// A copy carried into another account keeps no link to a transfer of its source.
void DropTransferLink(Operation& copy) {
    // All three fields go together: the account link, the operation's own key and the key of its
    // other side.
    copy.virementId = 0;
    copy.virementKey = 0;
    copy.virementTargetKey = 0;
}

// An original amount in the account's own currency is no original amount.
void DropOwnCurrency(Operation& copy, OSType devise) {
    if (copy.deviseOrigine == devise) {
        copy.deviseOrigine = 0;
        copy.montantOrigine = 0.0;
    }
}

// The result is cut at 255 characters, the most a Pascal string can hold.
void AppendPString(CPPString& text, ConstStringPtr tail) {
    text = CPPString::ConcatTruncated(text, tail, 255);
}

}  // namespace

// ---- The dialogs ---------------------------------------------------------------------------------

bool QLRCompteListDialogs::VirementOptions(bool& keepAmount, bool& keepLink) {
    return VirementOptionsDialog(keepAmount, keepLink);
}

bool QLRCompteListDialogs::ChooseDestination(QLRCompte& compte, std::int16_t& targetID) {
    // The account may belong to no group; the chooser then gets no position to open at.
    QLRUserPreferences* groupe = compte.GetGroupe();
    return ChooseVirementDestination(compte, 0, targetID,
                                     groupe != nullptr ? groupe->GetEnumDialogPosition() : nullptr);
}

bool QLRCompteListDialogs::Reglement(QLRCompteList& list, std::int16_t count, CPDate& date, std::int16_t& mode,
                                     std::int16_t& chequierID, StringPtr noCheque, double& amount,
                                     std::uint8_t& acompte, double total, CPDate& datePointe,
                                     const CPArray_T<ListDataItem>& rows, std::uint8_t& generate,
                                     std::uint8_t& fileKind, std::uint8_t& sequence, CPFileSpec& file,
                                     std::uint8_t& sendNotices) {
    return RunReglementDialog(list, count, date, mode, chequierID, noCheque, amount, acompte, total, datePointe, rows,
                              generate, fileKind, sequence, file, sendNotices);
}

bool QLRCompteListDialogs::ApplyTo(QLRCompte& compte, ApplyInfos& infos) {
    return RunApplyToDialog(compte, infos);
}

bool QLRCompteListDialogs::Remise(QLRCompte& compte, std::int16_t count, StringPtr no, std::uint8_t& group,
                                  StringPtr libelle, CPDate& date, std::int16_t& mode, std::uint8_t& copyNoRemise,
                                  std::uint8_t& copyNoPiece, std::uint8_t& edit, double total) {
    return RunRemiseDialog(compte, count, no, group, libelle, date, mode, copyNoRemise, copyNoPiece, edit, total);
}

bool QLRCompteListDialogs::Grouper(QLRCompte& compte, std::int16_t count, StringPtr libelle, CPDate& date,
                                   std::int16_t& mode) {
    return RunGrouperDialog(compte, count, libelle, date, mode);
}

bool QLRCompteListDialogs::Echelonnement(CPDate& date, std::int16_t& periode, std::uint8_t& periodeUnit,
                                         std::int16_t& nombre) {
    return EditEchelonnementDialog(date, periode, periodeUnit, nombre);
}

bool QLRCompteListDialogs::EditMask(QLRCompte& compte, StringPtr name, QLRSelectionMask& mask) {
    return EditCompteSelectionMask(compte, name, mask, 0, true, true, false);
}

bool QLRCompteListDialogs::ChooseRemiseDocument(QLRCompte& compte, ConstStringPtr libelle, CPFileSpec& templateFile,
                                                CPFileSpec& output) {
    QLRUserPreferences* groupe = compte.GetGroupe();
    // Templates come from the group, so without one there is no document to choose. A cancelled
    // choice ends here as well.
    if (groupe == nullptr || !groupe->ChooseModele(kRemiseModeles, templateFile, false, true))
        return false;
    // A word processor's document folder is told by its name.
    const CPPString pages = CPPString::FromCString(".pages");
    // A folder passes as a template only when it is a package or its name ends in ".pages";
    // ordinary folders are refused by the test that follows.
    const bool package = FolderSpecExists(templateFile) &&
                         (IsPackageFolder(templateFile) ||
                          PStringEndsWith(GetFileSpecName(templateFile, true), pages.GetPtr(), false));
    if (!FileSpecIsFile(templateFile) && !package)
        return false;
    bool replace = false;
    // The remittance's label is the proposed file name, and the new file takes the template's
    // type.
    if (!ChooseSaveFile(libelle, libelle, nullptr, GetFileSpecType(templateFile), output, replace, 0))
        return false;
    // The chooser asked before replacing: the filler writes a new file.
    if (QLRContainerServices* container = compte.GetContainer())
        container->DeleteFileIfExists(output);
    return true;
}

QLRCompteListDialogs& GetCompteListDialogs() {
    return gListDialogs != nullptr ? *gListDialogs : gDefaultListDialogs;
}

// Passing null brings the default dialogs back. The object given has to stay alive until it is
// replaced, since only its address is kept.
void SetCompteListDialogs(QLRCompteListDialogs* dialogs) {
    gListDialogs = dialogs;
}

// Adds one to the number at the end of a Pascal string, carrying from right to left and stopping
// at the first character that is not a digit. "A19" becomes "A20" and "0099" becomes "0100". The
// length does not grow: "999" becomes "000" and "A99" becomes "A00". An empty string, or one that
// ends in a letter, stays as it is.
void IncrementRemiseNumber(StringPtr no) {
    for (int index = no[0]; index >= 1; --index) {
        unsigned char& digit = no[index];
        if (digit < '0' || digit > '9')
            return;
        if (digit != '9') {
            ++digit;
            return;
        }
        // A 9 turns to 0 and the loop goes on to the digit on its left, which takes the carry.
        digit = '0';
    }
}

// ---- Hide ----------------------------------------------------------------------------------------

QLRCompteListHideAction::QLRCompteListHideAction(QLRCompteList& list, bool rest)
    : CPAction(qlr_action_texts::kAccountTexts, rest ? 11 : 9, qlr_action_texts::kAccountTexts, rest ? 10 : 8),
      mList(list) {
    // The positions to hide are settled here, once. Undo and Redo then work on the same set
    // whatever is selected at that time.
    const std::vector<std::uint32_t> selected = list.GetSelectedOperations();
    if (!rest) {
        mPositions = selected;
        return;
    }
    Operation operation;
    std::uint32_t position = 0;
    std::uint32_t row = 0;
    // For the rest, the rows now in the list are walked and those not selected are kept.
    // Operations already hidden are not in that walk, so an undo will not bring them back.
    for (bool found = list.GetFirstOperation(operation, position, row); found;
         found = list.GetNextOperation(operation, position, row))
        if (std::find(selected.begin(), selected.end(), position) == selected.end())
            mPositions.push_back(position);
}

// With nothing to hide, false is returned; otherwise the first run is the same work as a redo.
bool QLRCompteListHideAction::Do() {
    return !mPositions.empty() && Redo();
}

// Shows exactly the positions that Redo hides.
bool QLRCompteListHideAction::Undo() {
    for (std::uint32_t position : mPositions)
        mList.ShowOperation(position);
    return true;
}

bool QLRCompteListHideAction::Redo() {
    for (std::uint32_t position : mPositions)
        mList.HideOperation(position);
    return true;
}

// ---- Transfer ------------------------------------------------------------------------------------

QLRCompteListVirementAction::QLRCompteListVirementAction(QLRCompteList& list)
    : QLRCompteAction(qlr_action_texts::kAccountTexts, 5, qlr_action_texts::kAccountTexts, 4, list.GetCompte()),
      mList(list), mPositions(list.GetSelectedOperations()) {}

QLRCompteListVirementAction::~QLRCompteListVirementAction() = default;

// Two different jobs share this loop. With keepAmount the operation moves: a copy and its split
// lines are added to the destination and the original is deleted. Without it the operation stays,
// becomes a transfer, and gets a mirror in the destination.
bool QLRCompteListVirementAction::Do() {
    if (mPositions.empty())
        return false;
    QLRCompteListDialogs& dialogs = GetCompteListDialogs();
    // Holding Option when the command starts only presets the choice; the dialog can change it.
    bool keepAmount = (platform::GetCurrentKeyModifiers() & platform::key_modifier::kOption) != 0;
    bool keepLink = true;
    if (!dialogs.VirementOptions(keepAmount, keepLink))
        return false;
    QLRCompte& compte = GetCompte();
    std::int16_t targetID = 0;
    if (!dialogs.ChooseDestination(compte, targetID))
        return false;
    QLRCompte* destination = OpenDestination(compte, targetID);
    // An account cannot be its own destination. It is refused here, before anything is recorded.
    if (destination == nullptr || destination == &compte)
        return false;
    // The recorder keeps the destination's steps apart from this action's, because each step has
    // to be undone in the account it was made in.
    mDestination = std::make_unique<QLRCompteStepRecorder>(*destination);
    mDestinationCompte = destination;
    // Both members above refer to an account that the user may close later. Listening to the
    // container is how the action learns of it and lets them go.
    if (QLRContainerServices* container = destination->GetContainer())
        container->GetContainerBroadcaster().AddListener(this, true);
    // One guard for each account, since the loop changes both.
    QLRCompte::ChangesGuard batch(compte);
    QLRCompte::ChangesGuard destinationBatch(*destination);
    for (std::uint32_t position : mPositions) {
        Operation operation = ReadOperation(compte, position);
        // An operation deleted since the selection was read is passed over.
        if (operation.header.deleted != 0)
            continue;
        if (keepAmount) {
            // Its lists found or made by name in the destination, its amount of the same sign.
            Operation copy;
            destination->MakeVirementMirror(compte, operation, copy, false);
            DropOwnCurrency(copy, destination->GetDevise());
            // The moved copy is an ordinary operation in its new account, so whatever link the
            // mirror maker or the source gave it is cleared before it is added.
            DropTransferLink(copy);
            std::uint32_t added = 0;
            mDestination->AddOperation(copy, added);
            SousOperation split;
            std::uint32_t splitPosition = 0;
            // The split lines are read from the source, so this walk has to come before the
            // original is deleted. Each copy is attached to `added`, the position the new
            // operation received.
            for (bool more = compte.FirstSousOperation(operation, split, splitPosition); more;
                 more = compte.NextSousOperation(operation, split, splitPosition)) {
                SousOperation splitCopy;
                destination->MakeVirementMirrorSousOperation(compte, split, splitCopy, false);
                std::uint32_t addedSplit = 0;
                mDestination->AddSousOperation(added, splitCopy, addedSplit);
            }
            DeleteOperation(position);
            continue;
        }
        Operation changed = operation;
        changed.virementId = static_cast<std::uint16_t>(targetID);
        // A key is made only when the two sides are to stay linked; 0 leaves them independent
        // although both are created.
        changed.virementKey = keepLink ? QLRCompte::NewVirementKey() : 0;
        // A refusal skips this operation and the others go on. The test comes before the mirror is
        // added, so that a refused change leaves nothing behind in the destination.
        if (!CanChangeOperation(operation, changed, true))
            continue;
        Operation mirror;
        destination->MakeVirementMirror(compte, changed, mirror, true);
        // The mirror notes the key of the operation it comes from, or 0 when no link was wanted.
        mirror.virementTargetKey = changed.virementKey;
        DropOwnCurrency(mirror, destination->GetDevise());
        ChangeOperation(position, changed, false);
        std::uint32_t added = 0;
        mDestination->AddOperation(mirror, added);
    }
    // This account's steps are enough to judge by: each operation added to the destination goes
    // with a deletion or a change recorded here.
    return CountSteps() != 0;
}

bool QLRCompteListVirementAction::Undo() {
    // Once the destination has been closed, its half can no longer be taken back, so neither half
    // is: the two accounts stay in agreement.
    if (mDestination == nullptr)
        return false;
    // Redo runs the two halves in the opposite order, the destination first.
    QLRCompteAction::Undo();
    mDestination->Undo();
    return true;
}

bool QLRCompteListVirementAction::Redo() {
    if (mDestination == nullptr)
        return false;
    mDestination->Redo();
    return QLRCompteAction::Redo();
}

void QLRCompteListVirementAction::ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number,
                                                  void* parameter) {
    // The address is only compared, not followed, so it does not matter how much of the closing
    // account is left when the message arrives.
    if (kind == qlr_cont_message::kKind && number == qlr_cont_message::kCompteClosed &&
        parameter == static_cast<const void*>(mDestinationCompte)) {
        mDestination.reset();
        mDestinationCompte = nullptr;
    }
}

// ---- Settle --------------------------------------------------------------------------------------

QLRCompteListReglerAction::QLRCompteListReglerAction(QLRCompteList& list)
    : QLRCompteAction(qlr_action_texts::kAccountTexts, 33, qlr_action_texts::kAccountTexts, 32, list.GetCompte()),
      mList(list), mPositions(list.GetSelectedOperations()) {}

// Works in three passes: the figures for the dialog, the changes, then the payment file and the
// notices. The amount typed counts only when a single operation is being settled; with several,
// each keeps its own amount.
bool QLRCompteListReglerAction::Do() {
    QLRCompte& compte = GetCompte();
    double total = 0.0;
    std::int16_t count = 0;
    std::int16_t mode = 0;
    CPArray_T<ListDataItem> rows(5);
    for (std::uint32_t position : mPositions) {
        const Operation operation = ReadOperation(compte, position);
        std::uint32_t row = 0;
        // The row is added before the status test, so `rows` also holds selected operations that
        // are already reconciled, while `total` and `count` leave them out. With -50, -30 and a
        // reconciled -20, the dialog gets a total of -80, a count of 2 and three rows.
        if (mList.FindRow(position, &row)) {
            ListDataItem item;
            mList.GetRows().GetItem(row, item);
            rows.AddItem(item);
        }
        if (operation.status == kOpReconciled)
            continue;
        total += operation.montant;
        ++count;
        // The first mode other than 0 among the operations to settle is the one proposed.
        if (mode == 0)
            mode = static_cast<std::int16_t>(operation.mode);
    }
    CPDate date = 0;
    CPDate datePointe = 0;
    std::int16_t chequierID = 0;
    Str255 noCheque;
    noCheque[0] = 0;
    double amount = 0.0;
    std::uint8_t acompte = 0;
    std::uint8_t generate = 0;
    std::uint8_t fileKind = 0;
    std::uint8_t sequence = 0;
    std::uint8_t sendNotices = 0;
    CPFileSpec file;
    // A cancelled dialog leaves before the first change.
    if (!GetCompteListDialogs().Reglement(mList, count, date, mode, chequierID, noCheque, amount, acompte, total,
                                          datePointe, rows, generate, fileKind, sequence, file, sendNotices))
        return false;

    CPResourceSet* rates = compte.GetTauxTVASet();
    for (std::uint32_t position : mPositions) {
        QLRCompte::ChangesGuard batch(compte);
        // The operation is read again, since the first pass kept only sums and rows. The same two
        // cases are skipped, so that a reconciled operation is not altered.
        Operation former = ReadOperation(compte, position);
        if (former.header.deleted != 0 || former.status == kOpReconciled)
            continue;
        Operation operation = former;
        if (count == 1) {
            // Not a deposit: the typed amount replaces the operation's when it differs by more
            // than the margin. VAT follows only if the operation's rate exists in the account;
            // otherwise the former VAT stays.
            if (acompte == 0) {
                if (std::fabs(amount - total) > kCentMargin) {
                    operation.montant = amount;
                    const auto tva = static_cast<std::int16_t>(operation.tva);
                    if (tva != 0 && rates != nullptr && rates->Exists(tva))
                        operation.montantTva = compte.ComputeTVA(tva, false, amount);
                }
            } else if (operation.fictive != 0 || operation.titre != 0 || std::fabs(operation.montant) < kCentMargin) {
                // These operations take no deposit: fictive ones, security operations and those
                // with a zero amount. The warning does not stop the settlement, which goes on with
                // the operation as it was.
                ShowWarningAlertRes(kOperationTexts, kWrongKindOfOperation);
            } else {
                // A split that fails ends the run at once. Steps recorded until then still decide
                // the result.
                if (!SplitAcompte(position, amount))
                    return CountSteps() != 0;
                // The split has changed the stored operation. Both copies are read again, so that
                // the deposit's amount is not overwritten by the old one and CanChangeOperation
                // compares with the present state.
                former = ReadOperation(compte, position);
                operation = former;
            }
        }
        operation.date = date;
        operation.datePointe = datePointe;
        operation.status = kOpCommitted;
        operation.mode = static_cast<std::uint16_t>(mode);
        CopyPString(operation.noCheque, noCheque, kChequeMax);
        // A refused change skips the operation, and its amount does not enter the settled total
        // below.
        if (!CanChangeOperation(former, operation, true))
            continue;
        ChangeOperation(position, operation, true);
        mList.AddReglementTotal(operation.montant);
    }

    // The file is written after the loop, from the rows gathered before it. The kind chooses the
    // format; a kind other than 1, 2 or 3 writes none.
    QLRPaymentFileServices& services = GetPaymentFileServices();
    if (generate != 0) {
        if (fileKind == 3)
            services.WriteCfonbFile(mList, file, rows, noCheque, GetCurrentCPDate(), datePointe);
        else if (fileKind == 2)
            services.WriteSepaDirectDebitFile(mList, file, rows, noCheque, datePointe, sequence);
        else if (fileKind == 1)
            services.WriteSepaCreditTransferFile(mList, file, rows, noCheque, datePointe);
    }
    if (sendNotices != 0)
        services.SendPaymentNotices(mList, rows);
    return CountSteps() != 0;
}

// ---- Apply ---------------------------------------------------------------------------------------

QLRCompteListApplyAction::QLRCompteListApplyAction(QLRCompteList& list)
    : QLRCompteAction(qlr_action_texts::kAccountTexts, 3, qlr_action_texts::kAccountTexts, 2, list.GetCompte()),
      mList(list), mOperations(list.GetSelectedOperations()), mSplitLines(list.GetSelectedSplitLines()) {}

// For a caller that names the operations and split lines itself; the list's selection is not read.
QLRCompteListApplyAction::QLRCompteListApplyAction(QLRCompteList& list, std::vector<std::uint32_t> operations,
                                                   SplitLines splitLines)
    : QLRCompteAction(qlr_action_texts::kAccountTexts, 3, qlr_action_texts::kAccountTexts, 2, list.GetCompte()),
      mList(list), mOperations(std::move(operations)), mSplitLines(std::move(splitLines)) {}

// Writes the fields whose flag is raised to each operation and split line, and leaves the others
// alone. Each record is changed in a copy, compared with what it was, and recorded only if it
// differs.
bool QLRCompteListApplyAction::Apply(const ApplyInfos& infos) {
    QLRCompte& compte = GetCompte();
    QLRCompte::ChangesGuard batch(compte);
    // Asked once for the whole run, and only when a VAT rate is being applied.
    const bool recompute = infos.hasTva != 0 && AskYesNoRes(qlr_action_texts::kListMessages, kRecomputeTva);
    auto vatOf = [&](std::uint16_t tva, double amount) {
        // Without a rate the VAT is 0, and ComputeTVA is not called.
        return tva != 0 ? compte.ComputeTVA(static_cast<std::int16_t>(tva), false, amount) : 0.0;
    };
    bool handled = false;
    for (std::uint32_t position : mOperations) {
        const Operation former = ReadOperation(compte, position);
        if (former.header.deleted != 0)
            continue;
        handled = true;
        Operation operation = former;
        if (infos.hasLibelle != 0)
            CopyPString(operation.libelle, infos.libelle, kLibelleMax);
        if (infos.hasDebCred != 0) {
            // Amount, VAT and original amount turn together, so that their signs keep agreeing.
            operation.montant = Directed(operation.montant, infos.debCred);
            operation.montantTva = Directed(operation.montantTva, infos.debCred);
            operation.montantOrigine = Directed(operation.montantOrigine, infos.debCred);
        }
        if (infos.hasStatus != 0)
            operation.status = infos.status;
        if (infos.hasMode != 0)
            operation.mode = static_cast<std::uint16_t>(infos.mode);
        if (infos.hasTva != 0)
            operation.tva = static_cast<std::uint16_t>(infos.tva);
        if (infos.hasDate != 0)
            operation.date = infos.date;
        if (infos.hasDatePointe != 0)
            operation.datePointe = infos.datePointe;
        if (infos.hasReleve != 0)
            CopyPString(operation.releve, infos.releve, 5);
        if (infos.hasCategorie != 0)
            operation.categorie = static_cast<std::uint16_t>(infos.categorie);
        if (infos.hasAffectation != 0)
            operation.affectation = static_cast<std::uint16_t>(infos.affectation);
        if (infos.hasMois != 0)
            operation.mois = static_cast<std::uint16_t>(infos.mois);
        if (infos.hasVirement != 0)
            operation.virementId = static_cast<std::uint16_t>(infos.virementId);
        if (infos.hasTiers != 0)
            operation.tiers = static_cast<std::uint16_t>(infos.tiers);
        if (infos.hasAffaire != 0)
            operation.affaire = static_cast<std::uint16_t>(infos.affaire);
        // Has to follow the direction and the rate: it works from the new sign and the new rate.
        // -120 turned into income gets its VAT from 120.
        if (recompute)
            operation.montantTva = vatOf(operation.tva, operation.montant);
        // A copy with the same bytes makes no step and asks no question, so applying values that
        // are already there leaves nothing to undo.
        if (std::memcmp(&former, &operation, sizeof former) == 0 || !CanChangeOperation(former, operation, true))
            continue;
        ChangeOperation(position, operation, true);
        // The operation is recorded before its mirror is brought up to date. When the sync reports
        // a change, the operation is written a second time, so that what it received is stored
        // too.
        if (operation.virementId != 0 && compte.SyncVirementMirror(0, operation, true, false, false, false))
            ChangeOperation(position, operation, false);
    }
    // Split lines have no status, mode, dates, statement or transfer to set, and they are recorded
    // without the CanChangeOperation question.
    for (const auto& [operationPosition, splitPosition] : mSplitLines) {
        SousOperation former;
        compte.GetSousOperation(splitPosition, former);
        handled = true;
        SousOperation split = former;
        if (infos.hasDebCred != 0) {
            split.montant = Directed(split.montant, infos.debCred);
            split.montantTva = Directed(split.montantTva, infos.debCred);
            split.montantOrigine = Directed(split.montantOrigine, infos.debCred);
        }
        if (infos.hasLibelle != 0)
            CopyPString(split.libelle, infos.libelle, kLibelleMax);
        if (infos.hasCategorie != 0)
            split.categorie = static_cast<std::uint16_t>(infos.categorie);
        if (infos.hasAffectation != 0)
            split.affectation = static_cast<std::uint16_t>(infos.affectation);
        if (infos.hasMois != 0)
            split.mois = static_cast<std::uint16_t>(infos.mois);
        if (infos.hasTva != 0)
            split.tva = static_cast<std::uint16_t>(infos.tva);
        if (infos.hasTiers != 0)
            split.tiers = static_cast<std::uint16_t>(infos.tiers);
        if (infos.hasAffaire != 0)
            split.affaire = static_cast<std::uint16_t>(infos.affaire);
        if (recompute)
            split.montantTva = vatOf(split.tva, split.montant);
        // The same rule as for operations: a line that stays equal makes no step.
        if (std::memcmp(&former, &split, sizeof former) != 0)
            ChangeSousOperation(operationPosition, split, splitPosition);
    }
    return handled && CountSteps() != 0;
}

bool QLRCompteListApplyDialogAction::Do() {
    if (mOperations.empty() && mSplitLines.empty())
        return false;
    ApplyInfos infos;
    // The dialog opens on the values the rows share, and the same record brings the answer back,
    // its flags naming the fields to write.
    mList.GetCommonValues(mOperations, mSplitLines, infos);
    if (!GetCompteListDialogs().ApplyTo(GetCompte(), infos))
        return false;
    return Apply(infos);
}

// The base constructor reads the selection; the record is copied, so the caller's need not outlive
// this call.
QLRCompteListApplyRecordAction::QLRCompteListApplyRecordAction(QLRCompteList& list, const ApplyInfos& infos)
    : QLRCompteListApplyAction(list), mInfos(infos) {}

QLRCompteListApplyRecordAction::QLRCompteListApplyRecordAction(QLRCompteList& list, const ApplyInfos& infos,
                                                               std::vector<std::uint32_t> operations,
                                                               SplitLines splitLines)
    : QLRCompteListApplyAction(list, std::move(operations), std::move(splitLines)), mInfos(infos) {}

// The record is already complete, so no dialog is shown. The question about recomputing VAT can
// still come from Apply.
bool QLRCompteListApplyRecordAction::Do() {
    return Apply(mInfos);
}

// ---- Remit ---------------------------------------------------------------------------------------

namespace {

// The fields of a remittance document: the remittance's own, and row by row its operations, "N"
// moving to the next row.
class QLRRemiseDocumentVariables {
public:
    // The list is held by reference for formatting amounts, so this object must not outlive it.
    QLRRemiseDocumentVariables(QLRCompteList& list, ConstStringPtr no, CPDate date, double total)
        : mList(list), mDate(date), mTotal(total) {
        CopyPString(mNo, no, 255);
    }

    // Keeps a copy: changes made to the operation afterwards do not show in the document.
    void AddOperation(const Operation& operation) { mRows.push_back(operation); }

    // Answers one field of the template. False means that the name is unknown here, and the caller
    // then tries the account's own fields.
    bool Get(ConstStringPtr name, StringPtr text) {
        const auto is = [name](const char* field) {
            return EqualPStringsWithOptions(name, CPPString::FromCString(field).GetPtr(), false, false);
        };
        // Emptied first, so a known field without a row to read prints as nothing and still counts
        // as answered.
        text[0] = 0;
        // Rows count from 1. Before the first "N" and after the last operation there is no row,
        // and the row fields stay empty.
        const Operation* row =
            mRow >= 1 && mRow <= static_cast<int>(mRows.size()) ? &mRows[static_cast<std::size_t>(mRow - 1)] : nullptr;
        if (is("DATE"))
            DateToPString(mDate, text);
        else if (is("NOREMISE"))
            CopyPString(text, mNo, 255);
        else if (is("N")) {
            // Asking for "N" has an effect: it moves on, so it must be asked once per row, before
            // that row's other fields. With two operations it gives "1", then "2", then an empty
            // text.
            ++mRow;
            if (mRow <= static_cast<int>(mRows.size()))
                CPPString::FromCString(std::to_string(mRow).c_str()).CopyTo(text);
        } else if (is("NOCHEQUE")) {
            if (row != nullptr)
                CopyPString(text, row->noCheque, 255);
        } else if (is("LIBELLE")) {
            if (row != nullptr)
                CopyPString(text, row->libelle, 255);
        } else if (is("MONTANT")) {
            if (row != nullptr)
                mList.FormatAmount(row->montant, text);
        } else if (is("T"))
            CPPString::FromCString(std::to_string(mRows.size()).c_str()).CopyTo(text);
        else if (is("TOTAL"))
            mList.FormatAmount(mTotal, text);
        else
            return false;
        return true;
    }

private:
    QLRCompteList& mList;
    Str255 mNo{};
    CPDate mDate;
    double mTotal;
    std::vector<Operation> mRows;
    // 0 until the first "N".
    int mRow = 0;
};

}  // namespace


QLRCompteListRemiserAction::QLRCompteListRemiserAction(QLRCompteList& list)
    : QLRCompteAction(qlr_action_texts::kAccountTexts, 7, qlr_action_texts::kAccountTexts, 6, list.GetCompte()),
      mList(list), mPositions(list.GetSelectedOperations()) {}

// Checks the selection, asks for the remittance's details, changes the operations and, if wanted,
// fills a document. All refusals and cancellations come before the first change.
bool QLRCompteListRemiserAction::Do() {
    QLRCompte& compte = GetCompte();
    RemiseInfos infos;
    compte.GetRemiseInfos(infos);
    double total = 0.0;
    bool expenses = false;
    for (std::uint32_t position : mPositions) {
        const Operation operation = ReadOperation(compte, position);
        // One reconciled operation refuses the whole remittance, not just itself.
        if (operation.status == kOpReconciled) {
            ShowInfoAlertRes(qlr_action_texts::kListMessages, kRemiseReconciled);
            return false;
        }
        expenses = expenses || operation.montant < 0.0;
        total += operation.montant;
    }
    // Expenses are allowed after a confirmation. The question is put only if there is one, and not
    // at all for an empty selection.
    if (mPositions.empty() || (expenses && !AskYesNoRes(qlr_action_texts::kListMessages, kRemiseExpenses)))
        return false;
    Str255 no;
    CopyPString(no, infos.no, kChequeMax);
    // The stored number is that of the last remittance, so the next one is proposed: "0000012"
    // gives "0000013". The user can still change it.
    IncrementRemiseNumber(no);
    const CPDate today = GetCurrentCPDate();
    CPPString label = CPPString::FromStringList(qlr_action_texts::kListMessages, kRemiseLabelText);
    Str255 todayText;
    DateToPString(today, todayText);
    ReplaceParam(label, 1, todayText);
    Str255 libelle;
    CopyPString(libelle, label, kLibelleMax);
    CPDate date = today;
    std::int16_t mode = 0;
    // The options start as they were left last time, and go back into the account at the end if
    // something changed.
    std::uint8_t group = infos.group;
    std::uint8_t copyNoRemise = infos.copyNoRemise;
    std::uint8_t copyNoPiece = infos.copyNoPiece;
    std::uint8_t edit = infos.edit;
    QLRCompteListDialogs& dialogs = GetCompteListDialogs();
    if (!dialogs.Remise(compte, static_cast<std::int16_t>(mPositions.size()), no, group, libelle, date, mode,
                        copyNoRemise, copyNoPiece, edit, total))
        return false;

    QLRCompte::ChangesGuard batch(compte);
    CPFileSpec templateFile;
    CPFileSpec output;
    // The document is chosen before the loop, so that cancelling it leaves the operations
    // untouched.
    if (edit != 0 && !dialogs.ChooseRemiseDocument(compte, libelle, templateFile, output))
        return false;
    // The document shows the operations as the remittance finds them.
    QLRRemiseDocumentVariables variables(mList, no, today, total);
    for (std::uint32_t position : mPositions)
        variables.AddOperation(ReadOperation(compte, position));
    for (std::uint32_t position : mPositions) {
        const Operation former = ReadOperation(compte, position);
        Operation operation = former;
        // Only a planned operation is advanced, and a datePointe it already has is kept.
        if (operation.status == kOpPlanned) {
            operation.status = kOpCommitted;
            if (operation.datePointe == 0)
                operation.datePointe = today;
        }
        // The cheque number goes into the label first, because the next step may overwrite it with
        // the remittance's number. In the other order the label would repeat the remittance's
        // number.
        if (copyNoPiece != 0 && operation.noCheque[0] != 0) {
            CPPString text = CPPString::FromStringList(kOperationTexts, 10);
            AppendPString(text, operation.noCheque);
            AppendPString(text, CPPString::FromStringList(kOperationTexts, 11));
            AppendPString(text, operation.libelle);
            CopyPString(operation.libelle, text, kLibelleMax);
        }
        if (copyNoRemise != 0)
            CopyPString(operation.noCheque, no, kChequeMax);
        if (std::memcmp(&former, &operation, sizeof former) == 0 || !CanChangeOperation(former, operation, true))
            continue;
        ChangeOperation(position, operation, false);
    }
    // The remittance's own fields are tried first, and the account's answer for the rest. The rows
    // come from the copies taken before the loop, so labels and numbers print as they were.
    const bool made =
        edit != 0 && GetDocumentMakerServices().FillDocumentTemplate(
                         templateFile, output, [&variables, &compte](ConstStringPtr name, StringPtr text) {
                             return variables.Get(name, text) || compte.GetDocumentVariable(name, text);
                         });
    // Read before the settings are stored, so that it tells whether the operations changed. If
    // none did, the remittance number is not used up.
    const bool changed = CountSteps() != 0;
    if (changed) {
        // Starts from the infos read at the beginning, so that fields not set here keep their
        // values.
        RemiseInfos stored = infos;
        CopyPString(stored.no, no, kChequeMax);
        stored.group = group;
        stored.copyNoRemise = copyNoRemise;
        stored.copyNoPiece = copyNoPiece;
        stored.edit = edit;
        SetRemiseInfos(stored);
    }
    if (made)
        OpenFileSpec(output);
    return changed;
}

// ---- Group into split lines ----------------------------------------------------------------------

QLRCompteListGrouperAction::QLRCompteListGrouperAction(QLRCompteList& list)
    : QLRCompteAction(qlr_action_texts::kAccountTexts, 39, qlr_action_texts::kAccountTexts, 38, list.GetCompte()),
      mList(list), mPositions(list.GetSelectedOperations()) {}

// Gathers the selected operations under one. A selected operation that alone has split lines
// becomes the parent; otherwise a new one is made. The others turn into split lines of it and are
// deleted.
bool QLRCompteListGrouperAction::Do() {
    QLRCompte& compte = GetCompte();
    if (mPositions.empty())
        return false;
    bool reconciled = false;
    bool unreconciled = false;
    bool sameMode = true;
    std::uint16_t mode = 0;
    std::vector<std::uint32_t> withSplits;
    for (std::size_t index = 0; index < mPositions.size(); ++index) {
        const Operation operation = ReadOperation(compte, mPositions[index]);
        (operation.status == kOpReconciled ? reconciled : unreconciled) = true;
        if (index == 0)
            mode = operation.mode;
        else if (operation.mode != mode)
            sameMode = false;
        if (operation.sousOpsNbr != 0)
            withSplits.push_back(mPositions[index]);
    }
    if (reconciled && unreconciled) {
        ShowInfoAlertRes(qlr_action_texts::kListMessages, kGrouperMixed);
        return false;
    }
    Str255 libelle;
    CopyPString(libelle, CPPString::FromStringList(qlr_action_texts::kListMessages, kGrouperLabelText), kLibelleMax);
    CPDate date = GetCurrentCPDate();
    // The common mode is proposed, or 0 when the modes differ.
    auto proposedMode = static_cast<std::int16_t>(sameMode ? mode : 0);
    // When some operations already have split lines, the last of them supplies the label, date and
    // mode proposed.
    if (!withSplits.empty()) {
        const Operation last = ReadOperation(compte, withSplits.back());
        CopyPString(libelle, last.libelle, kLibelleMax);
        date = last.date;
        proposedMode = static_cast<std::int16_t>(last.mode);
    }
    if (!GetCompteListDialogs().Grouper(compte, static_cast<std::int16_t>(mPositions.size()), libelle, date,
                                        proposedMode))
        return false;

    QLRCompte::ChangesGuard batch(compte);
    // Summed before anything changes, because the parent's own amount is about to be replaced. A
    // parent of -100 grouped with -40 becomes -140.
    double montant = 0.0;
    double montantTva = 0.0;
    for (std::uint32_t position : mPositions) {
        const Operation operation = ReadOperation(compte, position);
        montant += operation.montant;
        montantTva += operation.montantTva;
    }
    std::uint32_t grouped = 0;
    Operation operation;
    // With two or more candidates none is preferred: a new parent is made and the split lines of
    // each are moved to it.
    if (withSplits.size() == 1) {
        grouped = withSplits.front();
        operation = ReadOperation(compte, grouped);
    } else {
        operation.InitFromDefaults(compte, false);
        operation.status = reconciled ? kOpReconciled : kOpCommitted;
        AddOperation(operation, grouped);
        // Read back after being added, so that the change below starts from the record as the
        // account stored it.
        operation = ReadOperation(compte, grouped);
    }
    CopyPString(operation.libelle, libelle, kLibelleMax);
    operation.date = date;
    operation.mode = static_cast<std::uint16_t>(proposedMode);
    operation.montant = montant;
    operation.montantTva = montantTva;
    if (operation.status != kOpReconciled) {
        CPDate modeDate = date;
        // The mode may give a date of its own for this direction; without one, the operation's
        // date serves. A reconciled parent keeps the datePointe it has.
        operation.datePointe =
            compte.GetModeDate(date, proposedMode, montant >= 0.0 ? 1 : 0, modeDate) ? modeDate : date;
    }
    ChangeOperation(grouped, operation, false);
    for (std::uint32_t position : mPositions) {
        if (position == grouped)
            continue;
        const Operation member = ReadOperation(compte, position);
        // A plain operation becomes one new split line.
        if (member.sousOpsNbr == 0) {
            SousOperation split;
            compte.MakeSousOperationFromOperation(member, split, compte.GetDevise());
            std::uint32_t splitPosition = 0;
            AddSousOperation(grouped, split, splitPosition);
        } else {
            // Its split lines move over as they are.
            SousOperation split;
            std::uint32_t splitPosition = 0;
            // The lines are collected first and added afterwards, so that the walk does not run
            // over the split lines while they are being added to.
            std::vector<SousOperation> splits;
            for (bool more = compte.FirstSousOperation(member, split, splitPosition); more;
                 more = compte.NextSousOperation(member, split, splitPosition))
                splits.push_back(split);
            for (SousOperation& line : splits) {
                std::uint32_t added = 0;
                AddSousOperation(grouped, line, added);
            }
        }
    }
    // The last first, so that an undo adds them back in their order.
    for (auto position = mPositions.rbegin(); position != mPositions.rend(); ++position)
        if (*position != grouped)
            DeleteOperation(*position);
    // The members' rows are gone, so the selection goes to the parent.
    mList.SelectPositions({grouped});
    return true;
}

// ---- Instalments ---------------------------------------------------------------------------------

QLRCompteListEchelonnementAction::QLRCompteListEchelonnementAction(QLRCompteList& list)
    : QLRCompteAction(qlr_action_texts::kAccountTexts, 49, qlr_action_texts::kAccountTexts, 48, list.GetCompte()),
      mPositions(list.GetSelectedOperations()) {}

// Spreads one operation over `nombre` dates: the operation itself becomes the first part and keeps
// its date, and copies are added for the others.
bool QLRCompteListEchelonnementAction::Do() {
    if (mPositions.size() != 1)
        return false;
    QLRCompte& compte = GetCompte();
    const std::uint32_t position = mPositions.front();
    const Operation former = ReadOperation(compte, position);
    // The date proposed for the second part lies one default period after the operation, matching
    // the period and unit proposed with it.
    CPDate date = AddPeriodToDate(former.date, 1, 5);
    std::int16_t periode = 1;
    std::uint8_t unit = 5;
    std::int16_t nombre = 2;
    // Refusing less than 1 also keeps the divisions below from dividing by zero. With 1 the loop
    // adds nothing.
    if (!GetCompteListDialogs().Echelonnement(date, periode, unit, nombre) || nombre < 1)
        return false;
    const int decimals = compte.GetNumberFormat().decimales;
    // Rounded to the account's decimals: 100.00 in three gives 33.33 for each part but the last.
    const double part = RoundDouble(decimals, former.montant / nombre);
    const double partTva = RoundDouble(decimals, former.montantTva / nombre);
    QLRCompte::ChangesGuard batch(compte);
    Operation first = former;
    first.montant = part;
    first.montantTva = partTva;
    // If the first part may not be changed, the copies are not made either, since the parts would
    // no longer sum to the amount.
    if (!CanChangeOperation(former, first, true))
        return false;
    ChangeOperation(position, first, false);
    CPDate at = date;
    for (std::int16_t index = 2; index <= nombre; ++index) {
        Operation next = former;
        // A copy must not pass for the original record, nor share its note and attachment, so
        // these references are cleared.
        next.header.dataID = 0;
        next.note = 0;
        next.pj = 0;
        next.date = at;
        next.datePointe = at;
        const bool last = index == nombre;
        // The last one takes what rounding left, so that the parts sum to the amount.
        next.montant = last ? RoundDouble(decimals, former.montant - part * (nombre - 1)) : part;
        next.montantTva = last ? RoundDouble(decimals, former.montantTva - partTva * (nombre - 1)) : partTva;
        std::uint32_t added = 0;
        AddOperation(next, added);
        // Each date is reckoned from the one before it, beginning with the date chosen in the
        // dialog.
        at = AddPeriodToDate(at, periode, unit);
    }
    return true;
}

// ---- Import of another account's operations ------------------------------------------------------

namespace {

// The receiving account's record of that name, made from the source's record when missing; 0 for
// no name or a set that cannot take it.
std::uint16_t MapNamedRecord(CPResourceSet* target, CPResourceSet* source, std::uint16_t sourceID, StringPtr name) {
    // Ids differ from one account to another, so records are matched by name. A record of that
    // name already in the account is used as it is, and its contents are not compared with the
    // source's.
    if (name[0] == 0 || target == nullptr)
        return 0;
    if (target->ExistsNamed(name))
        return static_cast<std::uint16_t>(target->GetIDByName(name));
    if (source == nullptr || !target->CanAdd())
        return 0;
    // Sized by the receiving set, whose layout the new record has to fit. If the source cannot
    // supply it, 0 is returned and nothing is added.
    std::vector<unsigned char> record(target->GetDataSize());
    if (!source->SafeGet(static_cast<std::int16_t>(sourceID), record.data(), static_cast<std::uint32_t>(record.size())))
        return 0;
    const std::int16_t id = target->GetUniqueID();
    target->Add(id, name, record.data(), static_cast<std::uint32_t>(record.size()));
    return static_cast<std::uint16_t>(id);
}

}  // namespace

QLRCompteListImportRecordAction::QLRCompteListImportRecordAction(QLRCompteList& list, const CPFileSpec& file)
    : QLRCompteAction(qlr_action_texts::kListTexts, 7, qlr_action_texts::kListTexts, 6, list.GetCompte()),
      mFile(file) {}

// Copies the operations of another account file, with their split lines, into this one. Each is
// converted from the file's currency by the account, its named lists are matched by name, and
// references that cannot be matched are cleared.
bool QLRCompteListImportRecordAction::Do() {
    QLRCompte& compte = GetCompte();
    std::unique_ptr<QLR3CompteReader> reader;
    try {
        // A file that cannot be read makes the constructor throw. The user sees the message, and
        // the account has not been touched.
        reader = std::make_unique<QLR3CompteReader>(mFile);
    } catch (const CPException& failure) {
        ShowWarningAlert(failure.GetMessage());
        return false;
    }
    const OSType devise = reader->GetDevise();
    QLRCompte::ChangesGuard batch(compte);
    Operation operation;
    // These receive the names behind the ids of each operation, since the ids mean something only
    // in the file being read.
    Str255 categorie, affectation, affaire, tiers, mode, titre;
    std::uint32_t key = 0;
    for (bool found = reader->FirstOperationNamed(operation, categorie, affectation, affaire, tiers, mode, titre, key);
         found; found = reader->NextOperationNamed(operation, categorie, affectation, affaire, tiers, mode, titre, key)) {
        if (operation.header.deleted != 0)
            continue;
        Operation copy;
        copy.InitFromDefaults(compte, false);
        compte.CopyOperationForCompte(operation, copy, devise);
        // The mapping follows CopyOperationForCompte so that ids of the receiving account are what
        // stays in the copy.
        copy.categorie = MapNamedRecord(compte.GetCategoriesSet(), reader->GetCategoriesSet(), operation.categorie, categorie);
        copy.affectation =
            MapNamedRecord(compte.GetAffectationsSet(), reader->GetAffectationsSet(), operation.affectation, affectation);
        copy.affaire = MapNamedRecord(compte.GetAffairesSet(), reader->GetAffairesSet(), operation.affaire, affaire);
        copy.tiers = MapNamedRecord(compte.GetTiersSet(), reader->GetTiersSet(), operation.tiers, tiers);
        copy.mode = MapNamedRecord(compte.GetModesSet(), reader->GetModesSet(), operation.mode, mode);
        copy.titre = MapNamedRecord(compte.GetTitresSet(), reader->GetTitresSet(), operation.titre, titre);
        // Links that only mean something in the other file.
        DropTransferLink(copy);
        // Notes, attachments and VAT rates are not matched by name here, so their ids are cleared.
        copy.note = 0;
        copy.pj = 0;
        copy.tva = 0;
        std::uint32_t added = 0;
        AddOperation(copy, added);
        SousOperation split;
        std::uint32_t splitKey = 0;
        // This walk writes into the same name buffers as the operation's. It must stay after the
        // operation's mapping, which still needs its own names.
        for (bool more = reader->FirstSousOperationOfNamed(operation, split, categorie, affectation, affaire, splitKey);
             more; more = reader->NextSousOperationOfNamed(operation, split, categorie, affectation, affaire, splitKey)) {
            SousOperation line;
            compte.CopySousOperationForCompte(split, line, devise);
            line.categorie = MapNamedRecord(compte.GetCategoriesSet(), reader->GetCategoriesSet(), split.categorie, categorie);
            line.affectation =
                MapNamedRecord(compte.GetAffectationsSet(), reader->GetAffectationsSet(), split.affectation, affectation);
            line.affaire = MapNamedRecord(compte.GetAffairesSet(), reader->GetAffairesSet(), split.affaire, affaire);
            // The walk gives no name for a split line's tiers, so there is nothing to match it by.
            line.tiers = 0;
            line.note = 0;
            line.tva = 0;
            line.pj = 0;
            std::uint32_t addedSplit = 0;
            // `added` is the position the copied operation received, which ties the line to its
            // new parent.
            AddSousOperation(added, line, addedSplit);
        }
    }
    return CountSteps() != 0;
}

// ---- Deposit and balance -------------------------------------------------------------------------

QLRCompteListAcompteAction::QLRCompteListAcompteAction(QLRCompteList& list)
    : QLRCompteAction(qlr_action_texts::kAccountTexts, 47, qlr_action_texts::kAccountTexts, 46, list.GetCompte()),
      mPositions(list.GetSelectedOperations()) {}

// Splits one operation into a deposit and its balance. The amount is asked for here, and
// SplitAcompte does the work.
bool QLRCompteListAcompteAction::Do() {
    if (mPositions.size() != 1)
        return false;
    QLRCompte& compte = GetCompte();
    const std::uint32_t position = mPositions.front();
    const Operation operation = ReadOperation(compte, position);
    // Fictive operations, security operations, those that already have split lines and those with
    // a zero amount are refused with a warning.
    if (operation.fictive != 0 || operation.titre != 0 || operation.sousOpsNbr != 0 ||
        std::fabs(operation.montant) < kCentMargin) {
        ShowWarningAlertRes(kOperationTexts, kWrongKindOfOperation);
        return false;
    }
    Str255 text;
    text[0] = 0;
    if (!AskTextRes(kOperationTexts, kAcompteQuestion, text))
        return false;
    double acompte = 0.0;
    // A text that does not read as a number ends the action without a message.
    if (!PStringToDouble(text, acompte))
        return false;
    // Typed without its sign: the operation's.
    acompte = operation.montant < 0.0 ? -std::fabs(acompte) : std::fabs(acompte);
    QLRCompte::ChangesGuard batch(compte);
    return SplitAcompte(position, acompte);
}
