// The operation list's editing commands: which are enabled for the selection, and the actions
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

// The note of an operation, as the account keys it.
constexpr OSType kOperationNoteKind = FourCC("repo");
// List 353 item 51: "Traiter les événements jusqu'à quelle date ?"
constexpr std::int16_t kEventsQuestion = 51;
// List 271 item 14: "Atteindre...", the question of the text to find.
constexpr std::int16_t kFindTexts = 271;
constexpr std::int16_t kFindQuestion = 14;
// List 260 item 3: "La date est incorrecte."
constexpr std::int16_t kWrongDate = 3;
constexpr OSType kClipboardText = FourCC("TEXT");
// The last second of a day, from its noon.
constexpr CPDate kNoonToEndOfDay = 12 * 3600 - 1;

CPDate EndOfDay(CPDate date) {
    return MakeCPDate(GetCPDateDay(date), GetCPDateMonth(date), GetCPDateYear(date)) + kNoonToEndOfDay;
}

}  // namespace

// ---- Selection ---------------------------------------------------------------------------------

std::vector<QLRCompteListSelection> QLRCompteList::ReadSelection() {
    std::vector<QLRCompteListSelection> selection;
    if (mListView == nullptr) {
        for (std::uint32_t index = 1; index <= mSelection.GetCount(); ++index) {
            QLRCompteListSelection item;
            mSelection.GetItem(index, item);
            selection.push_back(item);
        }
        return selection;
    }
    for (std::uint32_t row : GetSelectedRows()) {
        if (row > mRows.GetCount())
            continue;
        ListDataItem item;
        mRows.GetItem(row, item);
        if (item.type == list_row_kind::kOperation)
            selection.push_back({1, item.data.op.op, 0});
        else if (item.type == list_row_kind::kSplitLine)
            selection.push_back({2, item.data.sousOp.op, item.data.sousOp.sousOp});
    }
    return selection;
}

std::vector<std::uint32_t> QLRCompteList::GetSelectedOperations() {
    std::vector<std::uint32_t> positions;
    for (const QLRCompteListSelection& item : ReadSelection()) {
        if (item.kind == 1)
            positions.push_back(item.operationID);
    }
    return positions;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> QLRCompteList::GetSelectedSplitLines() {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> splits;
    for (const QLRCompteListSelection& item : ReadSelection()) {
        if (item.kind == 2)
            splits.emplace_back(item.operationID, item.sousOperationID);
    }
    return splits;
}

void QLRCompteList::SelectPositions(const std::vector<std::uint32_t>& positions) {
    mSelection.RemoveAll();
    CPLineArray lines;
    for (std::uint32_t position : positions) {
        std::uint32_t row = 0;
        if (!FindRow(position, &row))
            continue;
        QLRCompteListSelection item;
        item.operationID = position;
        mSelection.AddItem(item);
        lines.AddItem(static_cast<long>(row - 1));
    }
    if (mListView != nullptr) {
        mListView->SetSelectedLines(lines);
        mListView->ShowSelection();
    }
}

// ---- Commands ----------------------------------------------------------------------------------

bool QLRCompteList::ValidateEditCommand(std::int32_t command, bool& enabled, bool&) {
    switch (command) {
    case kEditCommand: {
        const std::vector<QLRCompteListSelection> selection = ReadSelection();
        enabled = selection.size() == 1;
        return true;
    }
    case kDuplicateCommand:
    case kClearCommand:
    case kCopyCommand:
    case kPointerCommand:
    case kReglerCommand:
    case kVirementCommand:
    case kRemiserCommand:
    case kGrouperSousOpsCommand:
        enabled = !GetSelectedOperations().empty();
        // Split lines alone can go too.
        if (command == kClearCommand)
            enabled = enabled || !GetSelectedSplitLines().empty();
        return true;
    case kNewSousOperationsCommand: {
        const std::vector<QLRCompteListSelection> selection = ReadSelection();
        enabled = selection.size() == 1 && selection.front().kind == 1;
        return true;
    }
    case kNewOperationsCommand:
    case kPasteCommand:
    case kProcessEventsCommand:
    case kAdjustDatesPointageCommand:
    case kAdjustOpPrevuesCommand:
        enabled = true;
        return true;
    case kNewTitresCommand:
        enabled = GetCompte().HasTitres();
        return true;
    case kHideSelectionCommand:
        enabled = !GetSelectedOperations().empty();
        return true;
    // Summing split lines, predefining, automating, documents, grouping rows, cancelled cheques,
    // the artist-authors' contributions and the accounting exchange are not built yet.
    case 3002:
    case 3004:
    case 3005:
    case 3018:
    case 3019:
    case 3020:
    case 3120:
    case 3127:
    case 1028:
        enabled = false;
        return true;
    // The account's accounting export.
    case 1029:
        enabled = true;
        return true;
    case kHideRestCommand:
    case kFindCommand:
    case kShowCommand:
        enabled = CountRows() != 0 || command == kShowCommand;
        return true;
    case kFindNextCommand:
        enabled = mFindText[0] != 0;
        return true;
    case kSearchPullDown:
    case kActionsPullDown:
        enabled = true;
        return true;
    case kNotesPullDown:
    case kEnclosurePullDown:
        enabled = GetSelectedOperations().size() == 1;
        return true;
    case kNewOperationsPullDown:
    case kNewSousOperationsPullDown:
        // The host's menu has no fixed items past the first: the predefined ones are the account's.
        FillPredefinedPullDown(command);
        enabled = command == kNewOperationsPullDown || GetSelectedOperations().size() == 1;
        return true;
    case kAcompteCommand: {
        const std::vector<std::uint32_t> selected = GetSelectedOperations();
        Operation operation;
        enabled = selected.size() == 1 && ReadLive(selected.front(), operation) && operation.sousOpsNbr == 0;
        return true;
    }
    case kShowVirementCommand: {
        const std::vector<std::uint32_t> selected = GetSelectedOperations();
        Operation operation;
        enabled = selected.size() == 1 && ReadLive(selected.front(), operation) && operation.virementId != 0;
        return true;
    }
    default:
        return false;
    }
}

bool QLRCompteList::ProcessEditCommand(std::int32_t command) {
    switch (command) {
    case kEditCommand:
        EditSelection();
        return true;
    case kNewOperationsCommand:
    case kNewSousOperationsCommand:
    case kNewTitresCommand:
        NewOperations(command);
        return true;
    case kDuplicateCommand:
        Duplicate();
        return true;
    case kClearCommand:
        DeleteSelection();
        return true;
    case kCopyCommand:
        Copy();
        return true;
    case kPasteCommand:
        Paste();
        return true;
    case kPointerCommand:
        Pointer();
        return true;
    case kReglerCommand:
        Regler();
        return true;
    case kVirementCommand:
        Virement();
        return true;
    case kRemiserCommand:
        Remiser();
        return true;
    case kGrouperSousOpsCommand:
        GrouperSousOperations();
        return true;
    case kAcompteCommand:
        SeparerAcompte();
        return true;
    case kHideSelectionCommand:
    case kHideRestCommand:
        HideSelection(command == kHideRestCommand);
        return true;
    case kShowCommand:
        ShowSelected();
        return true;
    case kSearchPullDown:
    case kNotesPullDown:
    case kEnclosurePullDown:
    case kActionsPullDown:
    case kNewOperationsPullDown:
    case kNewSousOperationsPullDown:
        if (CPPopUpButton* pullDown = GetCommandPullDown(command))
            ChoosePullDownItem(command, static_cast<std::int16_t>(pullDown->GetValue()));
        return true;
    case kFindCommand:
    case kFindNextCommand:
        FindLabel(command == kFindNextCommand);
        return true;
    case kShowVirementCommand: {
        const std::vector<std::uint32_t> selected = GetSelectedOperations();
        if (selected.size() == 1)
            ShowOperationInAccount(GetCompte(), selected.front());
        return true;
    }
    case kProcessEventsCommand:
        ProcessEvents(false);
        return true;
    case kAdjustDatesPointageCommand:
        AdjustDatesPointage();
        return true;
    case kAdjustOpPrevuesCommand:
        AdjustOpPrevues();
        return true;
    case 1029:
        GetWindowServices().RunCompteExportComptableAssistant(&GetCompte());
        return true;
    default:
        return false;
    }
}

// ---- The actions -------------------------------------------------------------------------------

void QLRCompteList::NewOperations(std::int32_t command) {
    using Kind = QLRCompteListNewOperationsAction::Kind;
    const Kind kind = command == kNewSousOperationsCommand ? Kind::kSousOperations
                      : command == kNewTitresCommand       ? Kind::kTitres
                                                           : Kind::kOperations;
    PostAction(new QLRCompteListNewOperationsAction(*this, kind));
}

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

void QLRCompteList::Duplicate() {
    PostAction(new QLRCompteListDuplicateAction(*this));
}

void QLRCompteList::DeleteSelection() {
    PostAction(new QLRCompteListDeleteAction(*this));
}

void QLRCompteList::Copy() {
    const std::vector<std::uint32_t> selected = GetSelectedOperations();
    if (!selected.empty())
        CopyOperationsToClipboard(GetCompte(), selected);
}

void QLRCompteList::Paste() {
    Handle text = nullptr;
    if (!PasteTextFromClipboard(kClipboardText, text))
        return;
    const CPStackHandle held = CPStackHandle::FromHandle(text);
    const std::uint32_t size = CPGetHandleSize(text);
    std::string bytes(size, '\0');
    if (size != 0)
        std::copy_n(platform::HandleData(text), size, bytes.begin());
    const bool chooseFormat = (GetCurrentKeyModifiers() & platform::key_modifier::kOption) != 0;
    auto* action = new QLRCompteListPasteAction(GetCompte(), std::move(bytes), chooseFormat);
    if (PostAction(action))
        SelectPositions(action->GetAdded());
}

void QLRCompteList::Pointer() {
    PostAction(new QLRCompteListPointerAction(*this));
}

void QLRCompteList::HideSelection(bool rest) {
    PostAction(new QLRCompteListHideAction(*this, rest));
}

void QLRCompteList::ShowSelected() {
    QLRSelectionMask mask;
    Str255 name;
    name[0] = 0;
    QLRCompte& compte = GetCompte();
    const CPDataEncoding encoding = CPDataEncoding::Native();
    Handle selection = nullptr;
    if (GetCompteListDialogs().EditMask(compte, name, mask) &&
        BuildSelectionFromCompteMask(mask, selection, encoding, compte) && selection != nullptr) {
        RebuildRows();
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
    DisposeHandle(selection);
    QLRSelectionMask::Dispose(mask);
}

bool QLRCompteList::FindLabel(bool next) {
    if (!next) {
        Str255 text;
        CopyPString(text, mFindText, 255);
        if (!AskTextRes(kFindTexts, kFindQuestion, text) || text[0] == 0)
            return false;
        CopyPString(mFindText, text, 255);
    }
    const std::vector<std::uint32_t> selected = GetSelectedRows();
    std::uint32_t after = 0;
    if (!selected.empty())
        after = selected.back();
    else if (mSelection.GetCount() != 0) {
        QLRCompteListSelection last;
        mSelection.GetItem(mSelection.GetCount(), last);
        FindRow(last.operationID, &after);
    }
    for (std::uint32_t row = after + 1; mFindText[0] != 0 && row <= CountRows(); ++row) {
        ListDataItem item;
        mRows.GetItem(row, item);
        Operation operation;
        std::uint32_t position = 0;
        if (item.type == list_row_kind::kOperation && ReadRowOperation(row, operation, &position) &&
            FindPString(operation.libelle, mFindText, false) != 0) {
            SelectPositions({position});
            return true;
        }
    }
    Beep();
    return false;
}

bool QLRCompteList::ChoosePullDownItem(std::int32_t command, std::int16_t item) {
    QLRCompte& compte = GetCompte();
    const std::vector<std::uint32_t> selected = GetSelectedOperations();
    const std::uint32_t position = selected.size() == 1 ? selected.front() : 0;
    switch (command) {
    case kSearchPullDown:
        // 1 "Tout montrer", 2 "Montrer...", 3 "Détail...".
        if (item == 1)
            RebuildRows();
        else if (item == 2)
            ShowSelected();
        else if (item == 3)
            compte.NewEmptySelection();
        return item >= 1 && item <= 3;
    case kNotesPullDown:
        // 1 "Afficher la note", 2 "Supprimer la note".
        if (position == 0)
            return false;
        if (item == 1)
            return compte.EditOperationNote(position);
        if (item != 2 || !compte.HasOperationNote(position))
            return false;
        compte.DeleteNote(kOperationNoteKind, position, 0);
        return true;
    case kNewOperationsPullDown:
    case kNewSousOperationsPullDown: {
        using Kind = QLRCompteListNewOperationsAction::Kind;
        const bool lines = command == kNewSousOperationsPullDown;
        CPResourceSet* set = lines ? compte.GetSsOpPredsSet() : compte.GetOpPredsSet();
        std::int16_t predefinedID = 0;
        if (item >= 2) {
            if (set == nullptr || item - 1 > set->CountResources())
                return false;
            predefinedID = set->GetIDAt(item - 1, true);
        } else if (item != 1) {
            return false;
        }
        if (lines && position == 0)
            return false;
        PostAction(new QLRCompteListNewOperationsAction(*this, lines ? Kind::kSousOperations : Kind::kOperations,
                                                        predefinedID));
        return true;
    }
    case kEnclosurePullDown: {
        if (position == 0)
            return false;
        CPFileSpec file;
        switch (item) {
        case 1:
            return ChooseFileToOpen(nullptr, nullptr, nullptr, 0, file) && compte.AttachFileToOperation(position, file);
        case 2:
        case 3:
            return compte.HasOperationFile(position) &&
                   compte.ResolveOperationFile(position, file, true, nullptr, 0) && OpenFileSpec(file);
        case 4:
            if (!compte.HasOperationFile(position))
                return false;
            compte.DetachOperationFile(position);
            return true;
        default:
            return false;
        }
    }
    case kActionsPullDown:
        // 1 "Ajuster les dates de pointage", 2 the planned operations' dates.
        if (item == 1)
            AdjustDatesPointage();
        else if (item == 2)
            AdjustOpPrevues();
        return item == 1 || item == 2;
    default:
        return false;
    }
}

void QLRCompteList::FillPredefinedPullDown(std::int32_t command) {
    CPPopUpButton* pullDown = GetCommandPullDown(command);
    if (pullDown == nullptr)
        return;
    QLRCompte& compte = GetCompte();
    const bool lines = command == kNewSousOperationsPullDown;
    CPResourceSet* set = lines ? compte.GetSsOpPredsSet() : compte.GetOpPredsSet();
    std::string names;
    const std::int32_t count = set != nullptr ? set->CountResources() : 0;
    for (std::int32_t position = 1; position <= count; ++position) {
        Str255 name;
        set->GetNameAt(position, name);
        names.append(reinterpret_cast<const char*>(name), name[0] + 1u);
    }
    PredefinedItems& filled = mPredefinedItems[lines ? 1 : 0];
    if (filled.pullDown == pullDown && filled.names == names)
        return;
    pullDown->RemoveVariableItems();
    pullDown->AppendItems(set, false);
    filled.pullDown = pullDown;
    filled.names = std::move(names);
}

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
    if (first) {
        flag = 1;
        field = static_cast<T>(value);
    } else if (flag != 0 && field != static_cast<T>(value)) {
        flag = 0;
    }
}

void KeepSharedText(std::uint8_t& flag, unsigned char* field, ConstStringPtr value, int maximum, bool first) {
    if (first) {
        flag = 1;
        CopyPString(field, value, maximum);
    } else if (flag != 0 && !EqualPStrings(field, value, true)) {
        flag = 0;
    }
}

}  // namespace

void QLRCompteList::GetCommonValues(const std::vector<std::uint32_t>& operations,
                                    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& splitLines,
                                    ApplyInfos& infos) {
    infos = ApplyInfos();
    QLRCompte& compte = GetCompte();
    bool first = true;
    for (std::uint32_t position : operations) {
        Operation operation;
        if (!ReadLive(position, operation))
            continue;
        KeepSharedText(infos.hasLibelle, infos.libelle, operation.libelle, 99, first);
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

bool QLRCompteList::FindTransferMirror(QLRCompte& compte, std::uint32_t position, QLRCompte*& destination,
                                       std::uint32_t& mirrorPosition) {
    Operation operation;
    compte.GetOperation(position, operation);
    CPResourceSet* targets = compte.GetTargetsSet();
    QLRContainerServices* container = compte.GetContainer();
    const auto targetID = static_cast<std::int16_t>(operation.virementId);
    CompteTarget target;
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
    destination = opened->GetCompteDocument();
    Operation mirror;
    return destination != nullptr &&
           destination->FindOperationByVirementKey(operation.virementKey, mirrorPosition, mirror);
}

void QLRCompteList::ShowOperationInAccount(QLRCompte& compte, std::uint32_t position) {
    QLRCompte* destination = nullptr;
    std::uint32_t mirrorPosition = 0;
    if (FindTransferMirror(compte, position, destination, mirrorPosition))
        destination->SelectOperation(mirrorPosition, 0);
}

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
