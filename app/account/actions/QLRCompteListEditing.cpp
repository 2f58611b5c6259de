// What the operation list's editing commands do: the selection they work on, and the actions
// they post.

#include "app/account/QLRCompteList.h"
#include "app/account/actions/QLRCompteActionTexts.h"
#include "app/account/actions/QLRCompteAdjustActions.h"
#include "app/account/actions/QLRCompteClipboardActions.h"
#include "app/account/actions/QLRCompteDeleteActions.h"
#include "app/account/actions/QLRCompteEditActions.h"
#include "app/account/actions/QLRCompteListOperationActions.h"
#include "app/account/actions/QLRCompteListPointerAction.h"
#include "app/account/views/QLRCompteListView.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "model/records/MaskSelections.h"
#include "model/records/SelectionMask.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/lists/CPClipboard.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRContainerServices.h"
#include "model/context/QLRStatementImportServices.h"
#include "model/context/QLRWindowServices.h"
#include "model/records/GroupListRecords.h"
#include "model/records/ListKeys.h"
#include "platform/input/KeyModifiers.h"

#include <algorithm>

namespace {

// List 353 item 51: "Traiter les événements jusqu'à quelle date ?"
constexpr std::int16_t kEventsQuestion = 51;
// List 260 item 3: "La date est incorrecte."
constexpr std::int16_t kWrongDate = 3;
constexpr OSType kClipboardText = FourCC("TEXT");
// The last second of a day, from its noon.
constexpr CPDate kNoonToEndOfDay = 12 * 3600 - 1;

// Rebuilds the date from its day, month and year, which drops the time of day, then adds 43,199
// seconds to the noon that MakeCPDate gives: 12:00:00 becomes 23:59:59 of the same day.
// ProcessEvents uses it so that its limit takes in the whole of the last day.
CPDate EndOfDay(CPDate date) {
    return MakeCPDate(GetCPDateDay(date), GetCPDateMonth(date), GetCPDateYear(date)) + kNoonToEndOfDay;
}

}  // namespace

// ---- Selection ---------------------------------------------------------------------------------

std::vector<QLRCompteListSelection> QLRCompteList::ReadSelection() {
    // The selection has two sources. Without a list view it is what SelectPositions left in
    // mSelection; with one, it is worked out from the selected rows. The commands that read it
    // through here thus work in both cases.
    std::vector<QLRCompteListSelection> selection;
    if (GetListView() == nullptr) {
        // Items are numbered from 1, so the count itself is a valid index.
        for (std::uint32_t index = 1; index <= mSelection.GetCount(); ++index) {
            QLRCompteListSelection item;
            mSelection.GetItem(index, item);
            selection.push_back(item);
        }
        return selection;
    }
    // Rows count from 1 as well. A number past the last row is passed over before GetItem reads
    // it.
    for (std::uint32_t row : GetSelectedRows()) {
        if (row > CountRows())
            continue;
        ListDataItem item;
        GetRows().GetItem(row, item);
        // Kind 1 is an operation and has 0 as its split line; kind 2 is a split line and carries
        // its operation's position too. Rows of other types add nothing, so the result can be
        // shorter than the selected rows, or empty.
        if (item.type == list_row_kind::kOperation)
            selection.push_back({1, item.data.op.op, 0});
        else if (item.type == list_row_kind::kSplitLine)
            selection.push_back({2, item.data.sousOp.op, item.data.sousOp.sousOp});
    }
    return selection;
}

// Keeps the order of the selection. A selected split line does not bring its operation in: that
// takes the operation's own row.
std::vector<std::uint32_t> QLRCompteList::GetSelectedOperations() {
    std::vector<std::uint32_t> positions;
    for (const QLRCompteListSelection& item : ReadSelection()) {
        if (item.kind == 1)
            positions.push_back(item.operationID);
    }
    return positions;
}

// Pairs of operation position and split line position, in that order; the apply action unpacks
// them the same way.
std::vector<std::pair<std::uint32_t, std::uint32_t>> QLRCompteList::GetSelectedSplitLines() {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> splits;
    for (const QLRCompteListSelection& item : ReadSelection()) {
        if (item.kind == 2)
            splits.emplace_back(item.operationID, item.sousOperationID);
    }
    return splits;
}

// Replaces the selection in both places it lives: mSelection, which ReadSelection uses when there
// is no view, and the host's selected lines. Both must be filled together or the two would
// disagree. An empty list clears the selection.
void QLRCompteList::SelectPositions(const std::vector<std::uint32_t>& positions) {
    mSelection.RemoveAll();
    CPLineArray lines;
    for (std::uint32_t position : positions) {
        std::uint32_t row = 0;
        // A position with no row in the list is left out of both selections.
        if (!FindRow(position, &row))
            continue;
        QLRCompteListSelection item;
        item.operationID = position;
        mSelection.AddItem(item);
        lines.AddItem(static_cast<long>(row - 1));
    }
    mHost.SelectLines(lines);
}

// ---- The actions -------------------------------------------------------------------------------

void QLRCompteList::NewOperations(std::int32_t command) {
    using Kind = QLRCompteListNewOperationsAction::Kind;
    // Any command other than the two tested falls back to plain operations.
    const Kind kind = command == kNewSousOperationsCommand ? Kind::kSousOperations
                      : command == kNewTitresCommand       ? Kind::kTitres
                                                           : Kind::kOperations;
    PostAction(new QLRCompteListNewOperationsAction(*this, kind));
}

// Edits exactly one item; an empty or multiple selection does nothing. The kind chooses between
// the operation dialog and the split-line dialog, and only the operation case restores the
// selection afterwards, when the action reports success.
void QLRCompteList::EditSelection() {
    const std::vector<QLRCompteListSelection> selection = ReadSelection();
    if (selection.size() != 1)
        return;
    const QLRCompteListSelection& item = selection.front();
    if (item.kind == 1) {
        // A changed row is put back in its place: the selection follows it.
        if (PostAction(new QLRCompteEditOperationAction(GetCompte(), item.operationID, 0)))
            SelectPositions({item.operationID});
    } else
        PostAction(new QLRCompteEditSsOperationAction(GetCompte(), item.operationID, item.sousOperationID));
}

// The action reads the selection itself when it is built, so the list has to be in its final state
// before this call.
void QLRCompteList::Duplicate() {
    PostAction(new QLRCompteListDuplicateAction(*this));
}

void QLRCompteList::DeleteSelection() {
    PostAction(new QLRCompteListDeleteAction(*this));
}

// With no operation selected, split lines alone included, the clipboard keeps what it had.
void QLRCompteList::Copy() {
    const std::vector<std::uint32_t> selected = GetSelectedOperations();
    if (!selected.empty())
        CopyOperationsToClipboard(GetCompte(), selected);
}

// Hands the clipboard's text to a paste action and then selects the operations it added. Without
// text on the clipboard nothing is posted.
void QLRCompteList::Paste() {
    Handle text = nullptr;
    if (!PasteTextFromClipboard(kClipboardText, text))
        return;
    const CPStackHandle held = CPStackHandle::FromHandle(text);
    const std::uint32_t size = CPGetHandleSize(text);
    // The bytes are copied into a string that the action takes over, so the action does not depend
    // on the clipboard handle once this method has returned.
    std::string bytes(size, '\0');
    if (size != 0)
        std::copy_n(platform::HandleData(text), size, bytes.begin());
    // Holding Option makes the action ask for the format. The key is read here, before the action
    // is posted, so letting it go later changes nothing.
    const bool chooseFormat = (GetCurrentKeyModifiers() & platform::key_modifier::kOption) != 0;
    auto* action = new QLRCompteListPasteAction(GetCompte(), std::move(bytes), chooseFormat);
    // The action is still read after a successful post, for the positions it added. It must
    // therefore outlive PostAction; on failure the pointer is not touched again.
    if (PostAction(action))
        SelectPositions(action->GetAdded());
}

void QLRCompteList::Pointer() {
    PostAction(new QLRCompteListPointerAction(*this));
}

// With `rest` false the selected operations are hidden; with `rest` true the listed ones that are
// not selected are.
void QLRCompteList::HideSelection(bool rest) {
    PostAction(new QLRCompteListHideAction(*this, rest));
}

// Shows the operations that match a mask the user edits: the mask is turned into a compiled
// selection, the rows are rebuilt, and each listed operation that fails the test is hidden. It
// works on the list directly and posts no action, so it leaves no undo step of its own.
void QLRCompteList::ShowSelected() {
    QLRSelectionMask mask;
    Str255 name;
    name[0] = 0;
    QLRCompte& compte = GetCompte();
    const CPDataEncoding encoding = CPDataEncoding::Native();
    Handle selection = nullptr;
    if (GetCompteListDialogs().EditMask(compte, name, mask) &&
        BuildSelectionFromCompteMask(mask, selection, encoding, compte) && selection != nullptr) {
        // The rebuild comes before the walk, so that the test runs over the fresh rows and not
        // over what was shown before.
        RebuildRows();
        // Positions are gathered first and hidden after the walk. GetNextOperation goes from row
        // to row, and hiding rows in the middle of it would shift the ones still to be visited.
        std::vector<std::uint32_t> hidden;
        Operation operation;
        std::uint32_t position = 0;
        std::uint32_t row = 0;
        for (bool found = GetFirstOperation(operation, position, row); found;
             found = GetNextOperation(operation, position, row))
            if (!EvaluateSelection(compte, operation, selection, encoding))
                hidden.push_back(position);
        for (std::uint32_t gone : hidden)
            HideOperation(gone);
    }
    // Reached on every path, so the handle and the mask are released after a cancelled dialog or a
    // failed build too.
    DisposeHandle(selection);
    QLRSelectionMask::Dispose(mask);
}

// Goes to the import service and not through PostAction, unlike the record import below.
void QLRCompteList::ImportFile(const CPFileSpec& file, std::int16_t flag) {
    GetStatementImportServices().ImportStatementFile(*this, file, flag);
}

void QLRCompteList::ImportRecord(const CPFileSpec& file) {
    PostAction(new QLRCompteListImportRecordAction(*this, file));
}

void QLRCompteList::Virement() {
    PostAction(new QLRCompteListVirementAction(*this));
}

void QLRCompteList::Regler() {
    PostAction(new QLRCompteListReglerAction(*this));
}

void QLRCompteList::ApplyTo() {
    PostAction(new QLRCompteListApplyDialogAction(*this));
}

void QLRCompteList::Remiser() {
    PostAction(new QLRCompteListRemiserAction(*this));
}

void QLRCompteList::GrouperSousOperations() {
    PostAction(new QLRCompteListGrouperAction(*this));
}

void QLRCompteList::Echelonner() {
    PostAction(new QLRCompteListEchelonnementAction(*this));
}

void QLRCompteList::SeparerAcompte() {
    PostAction(new QLRCompteListAcompteAction(*this));
}

namespace {

// A field of the apply record kept while every row shares it.
template <typename T, typename V>
void KeepShared(std::uint8_t& flag, T& field, const V& value, bool first) {
    // The first row sets the value and raises the flag; a later row that differs lowers it. Once
    // lowered it stays so, because the comparison needs it raised: values 2, 3, 2 end with the
    // flag at 0. The field then still holds the first row's value, so it means something only
    // while the flag is 1.
    if (first) {
        flag = 1;
        field = static_cast<T>(value);
    } else if (flag != 0 && field != static_cast<T>(value)) {
        flag = 0;
    }
}

// The text form of KeepShared, with the same one-way flag. `maximum` is the length the field can
// take.
void KeepSharedText(std::uint8_t& flag, unsigned char* field, ConstStringPtr value, int maximum, bool first) {
    if (first) {
        flag = 1;
        CopyPString(field, value, maximum);
    } else if (flag != 0 && !EqualPStrings(field, value, true)) {
        flag = 0;
    }
}

}  // namespace

// Fills the record that the apply dialog starts from: each field with a raised flag holds a value
// shared by all the rows read. Operations and split lines go through one run with a single
// `first`, so a split line is compared with the operations before it.
void QLRCompteList::GetCommonValues(const std::vector<std::uint32_t>& operations,
                                    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& splitLines,
                                    ApplyInfos& infos) {
    infos = ApplyInfos();
    QLRCompte& compte = GetCompte();
    bool first = true;
    for (std::uint32_t position : operations) {
        // A position that no longer reads as a live operation is skipped without clearing `first`,
        // so the next live one still sets the starting values.
        Operation operation;
        if (!ReadLive(position, operation))
            continue;
        KeepSharedText(infos.hasLibelle, infos.libelle, operation.libelle, 99, first);
        // The direction is 1 for income and 0 for expense, and a zero amount counts as income:
        // -12.50 gives 0, 0.00 gives 1.
        KeepShared(infos.hasDebCred, infos.debCred, operation.montant >= 0.0 ? 1 : 0, first);
        KeepShared(infos.hasCategorie, infos.categorie, operation.categorie, first);
        KeepShared(infos.hasAffectation, infos.affectation, operation.affectation, first);
        KeepShared(infos.hasMois, infos.mois, operation.mois, first);
        KeepShared(infos.hasTva, infos.tva, operation.tva, first);
        KeepShared(infos.hasTiers, infos.tiers, operation.tiers, first);
        KeepShared(infos.hasAffaire, infos.affaire, operation.affaire, first);
        KeepShared(infos.hasStatus, infos.status, operation.status, first);
        KeepShared(infos.hasMode, infos.mode, operation.mode, first);
        KeepShared(infos.hasDate, infos.date, operation.date, first);
        KeepShared(infos.hasDatePointe, infos.datePointe, operation.datePointe, first);
        KeepSharedText(infos.hasReleve, infos.releve, operation.releve, 5, first);
        KeepShared(infos.hasVirement, infos.virementId, operation.virementId, first);
        first = false;
    }
    // Split lines have no part in status, mode, dates, statement or transfer, so those fields stay
    // as the operations left them, or as the reset left them when there were none.
    for (const auto& line : splitLines) {
        SousOperation split;
        compte.GetSousOperation(line.second, split);
        KeepSharedText(infos.hasLibelle, infos.libelle, split.libelle, 99, first);
        KeepShared(infos.hasDebCred, infos.debCred, split.montant >= 0.0 ? 1 : 0, first);
        KeepShared(infos.hasCategorie, infos.categorie, split.categorie, first);
        KeepShared(infos.hasAffectation, infos.affectation, split.affectation, first);
        KeepShared(infos.hasMois, infos.mois, split.mois, first);
        KeepShared(infos.hasTva, infos.tva, split.tva, first);
        KeepShared(infos.hasTiers, infos.tiers, split.tiers, first);
        KeepShared(infos.hasAffaire, infos.affaire, split.affaire, first);
        first = false;
    }
}

// Finds the other side of a transfer: the operation's virementId names a target of the account,
// the target leads to an account file, that account is opened, and the mirror is looked up there
// by the key. Any step that fails gives false.
bool QLRCompteList::FindTransferMirror(QLRCompte& compte, std::uint32_t position, QLRCompte*& destination,
                                       std::uint32_t& mirrorPosition) {
    Operation operation;
    compte.GetOperation(position, operation);
    CPResourceSet* targets = compte.GetTargetsSet();
    QLRContainerServices* container = compte.GetContainer();
    const auto targetID = static_cast<std::int16_t>(operation.virementId);
    CompteTarget target;
    // An id of 0 means no transfer. The sets are tested for null before SafeGet uses them, so the
    // order of the conditions matters.
    if (targetID == 0 || targets == nullptr || container == nullptr ||
        !targets->SafeGet(targetID, &target, sizeof target))
        return false;
    Str255 name;
    targets->GetName(targetID, name);
    CPFileSpec file;
    QLRContainerCompte* opened = nullptr;
    if (!compte.ResolveTarget(target, name, file, true) || !container->OpenCompte(file, opened, true) ||
        opened == nullptr)
        return false;
    // `destination` is written before the mirror is searched, so it can be set although the result
    // is false. The caller should read it and the position only after true.
    destination = opened->GetCompteDocument();
    Operation mirror;
    return destination != nullptr &&
           destination->FindOperationByVirementKey(operation.virementKey, mirrorPosition, mirror);
}

void QLRCompteList::ShowOperationInAccount(QLRCompte& compte, std::uint32_t position) {
    QLRCompte* destination = nullptr;
    std::uint32_t mirrorPosition = 0;
    // Without a transfer, a reachable account or a mirror, the command does nothing.
    if (FindTransferMirror(compte, position, destination, mirrorPosition))
        destination->SelectOperation(mirrorPosition, 0);
}

// Runs the events up to the end of a day. The automatic run stops at today and asks nothing; the
// other proposes today's date, lets the user change it, and gives up on a cancelled question.
void QLRCompteList::ProcessEvents(bool automatic) {
    const CPDate today = GetCurrentCPDate();
    if (automatic) {
        GetCompte().RunOpenEvents(true, EndOfDay(today));
        return;
    }
    Str255 text;
    DateToPString(today, text);
    if (!AskTextRes(qlr_action_texts::kListMessages, kEventsQuestion, text))
        return;
    CPDate limit = 0;
    // A text that reads as no date and a date of 0 are refused alike, with a warning and no run,
    // so RunOpenEvents does not get an empty limit.
    if (!TextToCPDate(text, limit, false) || limit == 0) {
        ShowWarningAlertRes(qlr_action_texts::kFieldMessages, kWrongDate);
        return;
    }
    GetCompte().RunOpenEvents(false, EndOfDay(limit));
}

void QLRCompteList::AdjustDatesPointage() {
    PostAction(new QLRCompteAdjustDatesPointageAction(GetCompte()));
}

void QLRCompteList::AdjustOpPrevues() {
    PostAction(new QLRCompteAdjustOpPrevuesAction(GetCompte()));
}
