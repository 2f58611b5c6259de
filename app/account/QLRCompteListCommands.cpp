/*
 * Turns command numbers and keystrokes into calls on the operation list, and answers whether each
 * command is enabled or checked. Validate and Process each try the display commands first and then
 * the editing ones, while HandleKey translates a key into a command number and sends it through
 * the list's own ProcessCommand. The work is done by the list's methods, most of them virtual, so
 * a host that overrides one is reached from here too. The state kept here is the last text
 * searched, shared by find and find-next, and a record of what the two predefined-items menus were
 * last filled with.
 */
#include "app/account/QLRCompteListCommands.h"

#include "app/account/QLRCompteList.h"
#include "app/account/actions/QLRCompteEditActions.h"
#include "app/account/actions/QLRCompteListOperationActions.h"
#include "app/account/views/QLRCompteListHeader.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPPopUpButton.h"
#include "model/context/QLRWindowServices.h"
#include "model/records/MenuTexts.h"
#include "platform/input/KeyModifiers.h"

namespace {

// Compared with the character of the key event. Return and Enter share one branch of HandleKey,
// and the two codes for Backspace share another.
constexpr std::uint16_t kListEnterKey = 0x03;
constexpr std::uint16_t kListBackspaceKey = 0x08;
constexpr std::uint16_t kListReturnKey = 0x0D;
// What our key events give for Backspace.
constexpr std::uint16_t kListDeleteKey = 0x7F;

constexpr std::int16_t kColorsMenu = 43;
// The note of an operation, as the account keys it.
constexpr OSType kOperationNoteKind = FourCC("repo");
// List 271 item 14: "Atteindre...", the question of the text to find.
constexpr std::int16_t kFindTexts = 271;
constexpr std::int16_t kFindQuestion = 14;

}  // namespace

// True means the command belongs to the list, not that it is enabled. When neither half knows the
// command, both flags stay as the caller set them. The editing half gets no mark to set, so for
// its commands `marked` keeps the caller's value.
bool QLRCompteListCommands::Validate(std::int32_t command, bool& enabled, bool& marked) {
    return ValidateDisplayCommand(command, enabled, marked) || ValidateEditCommand(command, enabled);
}

// True means the command was taken, even when it found nothing to do. The enabled state is not
// consulted here, so a command also runs when it comes from a key and no menu was validated first.
bool QLRCompteListCommands::Process(std::int32_t command) {
    return ProcessDisplayCommand(command) || ProcessEditCommand(command);
}

// ---- Display commands ----------------------------------------------------------------------------

bool QLRCompteListCommands::ValidateDisplayCommand(std::int32_t command, bool& enabled, bool& marked) {
    const QLRCompteListPrefs& prefs = mList.GetListPrefs();
    const QLRCompteList::Mode mode = mList.GetMode();
    switch (command) {
    case kDeployerCommand:
    case kContracterCommand: {
        // One row in the right state is enough. With an open row and a closed expandable one
        // selected together, both commands are enabled; with no row selected, neither is.
        enabled = false;
        for (std::uint32_t row : mList.GetSelectedRows()) {
            if (command == kDeployerCommand ? mList.CanExpand(row) && !mList.IsExpanded(row) : mList.IsExpanded(row))
                enabled = true;
        }
        return true;
    }
    case kShowAllCommand:
    case kDefaultColumnsCommand:
        enabled = true;
        return true;
    case kShowSoldesCommand:
        // The command needs the panel to exist, but the check mark follows the preference alone,
        // so it is right even for a host without that panel.
        enabled = mList.GetSoldesView() != nullptr;
        marked = prefs.showSoldes != 0;
        return true;
    case kShowTotauxCommand:
        enabled = mList.GetTotauxView() != nullptr;
        // Read through the getter and not from the raw preference: a stored value outside the menu
        // counts as its first item, so it shows as checked.
        marked = mList.GetTotauxItem() != 0;
        return true;
    case kPointageModeCommand:
        enabled = true;
        marked = mode == QLRCompteList::Mode::kPointage;
        return true;
    case kReglementModeCommand:
        enabled = true;
        marked = mode == QLRCompteList::Mode::kReglement;
        return true;
    case kShowGroupsCommand:
        enabled = true;
        marked = prefs.displayGroups != 0;
        return true;
    case kColorsCommand:
        enabled = true;
        // Menu 43's items when the pull-down has none of its own; the list's mode checked.
        if (CPPopUpButton* pullDown = mList.GetColorsPullDown()) {
            Str255 text;
            // Taken once before the loop, because the first item appended makes the menu
            // non-empty; counting again at each turn would stop the filling after one item. The
            // loop ends when the enumeration has no text for the next number.
            const bool empty = pullDown->CountItems() == 0;
            for (std::int16_t item = 1; empty && GetEnumerationText(kColorsMenu, item, text); ++item)
                pullDown->AppendItem(text, true, false, false);
            pullDown->CheckItem(ListColorModeToMenuItem(prefs.colorMode));
        }
        return true;
    default:
        return false;
    }
}

bool QLRCompteListCommands::ProcessDisplayCommand(std::int32_t command) {
    // A copy, since SetListPrefs compares what it receives with the preferences in force to decide
    // whether to sort again. Change the copy and hand it over whole.
    QLRCompteListPrefs prefs = mList.GetListPrefs();
    const QLRCompteList::Mode mode = mList.GetMode();
    switch (command) {
    case kDeployerCommand:
    case kContracterCommand: {
        // From the last selected row up, so that the rows above keep their places.
        std::vector<std::uint32_t> rows = mList.GetSelectedRows();
        // The selected rows come in increasing order. With rows 2 and 5 selected, opening row 2
        // first would insert its split lines above row 5, and the number 5 would then name another
        // row.
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            if (command == kDeployerCommand)
                mList.ExpandRow(*row);
            else
                mList.CollapseRow(*row);
        }
        return true;
    }
    case kShowAllCommand:
        // RebuildRows and not Rebuild: the latter may take back the rows a version-3 list left at
        // its last closing, which would not show everything.
        mList.RebuildRows();
        return true;
    case kShowSoldesCommand:
        mList.ToggleSoldes();
        return true;
    case kShowTotauxCommand:
        mList.ToggleTotaux();
        return true;
    case kPointageModeCommand:
        // Choosing the mode already in force goes back to edition. The change passes through
        // SetClickItem, which also keeps the choice in the preferences; SetMode would change the
        // mode alone.
        mList.SetClickItem(mode == QLRCompteList::Mode::kPointage ? QLRCompteList::kClickEdition
                                                                   : QLRCompteList::kClickPointage);
        return true;
    case kReglementModeCommand:
        mList.SetClickItem(mode == QLRCompteList::Mode::kReglement ? QLRCompteList::kClickEdition
                                                                    : QLRCompteList::kClickReglement);
        return true;
    case kShowGroupsCommand:
        prefs.displayGroups = prefs.displayGroups != 0 ? 0 : 1;
        mList.SetListPrefs(prefs);
        return true;
    case kColorsCommand:
        if (CPPopUpButton* pullDown = mList.GetColorsPullDown()) {
            const auto item = static_cast<std::int16_t>(pullDown->GetValue());
            // A value below 1 names no item, and the colour mode then stays as it is. The
            // conversion is the reverse of the one that checks the item during validation.
            if (item >= 1) {
                prefs.colorMode = MenuItemToListColorMode(item);
                mList.SetListPrefs(prefs);
            }
        }
        return true;
    case kDefaultColumnsCommand:
        // GetHeader makes the header at its first call, so the command needs no earlier use of it.
        mList.GetHeader().RestoreDefaultPresentation();
        return true;
    default:
        return false;
    }
}

// ---- Editing commands ----------------------------------------------------------------------------

bool QLRCompteListCommands::ValidateEditCommand(std::int32_t command, bool& enabled) {
    switch (command) {
    case kEditCommand: {
        const std::vector<QLRCompteListSelection> selection = mList.ReadSelection();
        // Counts operations and split lines alike, as either kind can be edited, but one at a
        // time.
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
        // Only operation rows count for these commands, so a selection made of split lines alone
        // leaves them disabled, apart from the case below.
        enabled = !mList.GetSelectedOperations().empty();
        // Split lines alone can go too.
        if (command == kClearCommand)
            enabled = enabled || !mList.GetSelectedSplitLines().empty();
        return true;
    case kNewSousOperationsCommand: {
        const std::vector<QLRCompteListSelection> selection = mList.ReadSelection();
        // The new lines need a single parent operation. A split line selected alone has kind 2 and
        // is refused; an operation selected together with one of its lines makes two entries and
        // is refused as well.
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
        enabled = mList.GetCompte().HasTitres();
        return true;
    case kHideSelectionCommand:
        enabled = !mList.GetSelectedOperations().empty();
        return true;
    // Summing split lines, predefining, automating, documents, grouping rows, cancelled cheques,
    // the artist-authors' contributions and the accounting exchange are not built yet.
    case 3002:
    // Returning true with `enabled` false claims these numbers, so they appear disabled and the
    // question does not go on to the module. ProcessEditCommand has no case for them.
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
        // On an empty list only kShowCommand stays enabled.
        enabled = mList.CountRows() != 0 || command == kShowCommand;
        return true;
    case kFindNextCommand:
        // The text is a Pascal string whose byte 0 is its length, so find-next waits until a
        // search has kept a text.
        enabled = mFindText[0] != 0;
        return true;
    case kSearchPullDown:
    case kActionsPullDown:
        enabled = true;
        return true;
    case kNotesPullDown:
    case kEnclosurePullDown:
        // A note or an attachment belongs to one operation, and ChoosePullDownItem refuses those
        // items for none or several.
        enabled = mList.GetSelectedOperations().size() == 1;
        return true;
    case kNewOperationsPullDown:
    case kNewSousOperationsPullDown:
        // The host's menu has no fixed items past the first: the predefined ones are the account's.
        FillPredefinedPullDown(command);
        // New operations need no selection, while new split lines need the one operation that
        // receives them.
        enabled = command == kNewOperationsPullDown || mList.GetSelectedOperations().size() == 1;
        return true;
    case kAcompteCommand: {
        const std::vector<std::uint32_t> selected = mList.GetSelectedOperations();
        Operation operation;
        // The order of the tests matters: ReadLive fills `operation`, so its split-line count
        // means something only after that call succeeds. An operation already split is excluded.
        enabled = selected.size() == 1 && mList.GetRowModel().ReadLive(selected.front(), operation) &&
                  operation.sousOpsNbr == 0;
        return true;
    }
    case kShowVirementCommand: {
        const std::vector<std::uint32_t> selected = mList.GetSelectedOperations();
        Operation operation;
        // As for the deposit, the record is read before it is tested; a zero `virementId` marks an
        // operation that is not a transfer.
        enabled = selected.size() == 1 && mList.GetRowModel().ReadLive(selected.front(), operation) &&
                  operation.virementId != 0;
        return true;
    }
    default:
        return false;
    }
}

bool QLRCompteListCommands::ProcessEditCommand(std::int32_t command) {
    switch (command) {
    case kEditCommand:
        mList.EditSelection();
        return true;
    case kNewOperationsCommand:
    case kNewSousOperationsCommand:
    case kNewTitresCommand:
        mList.NewOperations(command);
        return true;
    case kDuplicateCommand:
        mList.Duplicate();
        return true;
    case kClearCommand:
        mList.DeleteSelection();
        return true;
    case kCopyCommand:
        mList.Copy();
        return true;
    case kPasteCommand:
        mList.Paste();
        return true;
    case kPointerCommand:
        mList.Pointer();
        return true;
    case kReglerCommand:
        mList.Regler();
        return true;
    case kVirementCommand:
        mList.Virement();
        return true;
    case kRemiserCommand:
        mList.Remiser();
        return true;
    case kGrouperSousOpsCommand:
        mList.GrouperSousOperations();
        return true;
    case kAcompteCommand:
        mList.SeparerAcompte();
        return true;
    case kHideSelectionCommand:
    case kHideRestCommand:
        mList.HideSelection(command == kHideRestCommand);
        return true;
    case kShowCommand:
        mList.ShowSelected();
        return true;
    case kSearchPullDown:
    case kNotesPullDown:
    case kEnclosurePullDown:
    case kActionsPullDown:
    case kNewOperationsPullDown:
    case kNewSousOperationsPullDown:
        // The item is read from the host's pull-down at this moment and passed through the list's
        // virtual method, so that a host can answer its own items. Without a pull-down nothing
        // happens, yet the command counts as taken.
        if (CPPopUpButton* pullDown = mList.GetCommandPullDown(command))
            mList.ChoosePullDownItem(command, static_cast<std::int16_t>(pullDown->GetValue()));
        return true;
    case kFindCommand:
    case kFindNextCommand:
        mList.FindLabel(command == kFindNextCommand);
        return true;
    case kShowVirementCommand: {
        const std::vector<std::uint32_t> selected = mList.GetSelectedOperations();
        // Tested again here because the command can arrive without a validation, and `front` needs
        // a non-empty selection.
        if (selected.size() == 1)
            mList.ShowOperationInAccount(mList.GetCompte(), selected.front());
        return true;
    }
    case kProcessEventsCommand:
        // False asks for processing by hand, where the user gives the last day.
        mList.ProcessEvents(false);
        return true;
    case kAdjustDatesPointageCommand:
        mList.AdjustDatesPointage();
        return true;
    case kAdjustOpPrevuesCommand:
        mList.AdjustOpPrevues();
        return true;
    case 1029:
        GetWindowServices().RunCompteExportComptableAssistant(&mList.GetCompte());
        return true;
    default:
        return false;
    }
}

// ---- Keys ------------------------------------------------------------------------------------------

bool QLRCompteListCommands::HandleKey(std::uint16_t character, std::uint16_t modifiers) {
    namespace key = platform::key_modifier;
    std::int32_t command = 0;
    if (character == kListReturnKey || character == kListEnterKey) {
        const bool option = (modifiers & key::kOption) != 0;
        if ((modifiers & key::kCommand) != 0) {
            // The exact combination decides, other modifier bits being masked out. Command with
            // both Shift and Option matches no case, so the key is given back as not handled.
            switch (modifiers & (key::kShift | key::kOption | key::kControl)) {
            case 0:
                command = kNewOperationsCommand;
                break;
            case key::kShift:
                command = kNewTitresCommand;
                break;
            case key::kOption:
                command = kNewSousOperationsCommand;
                break;
            default:
                return false;
            }
        } else {
            // Option swaps the mode's own action with another: in edition Return edits and
            // Option-Return runs kPointerCommand, in the other two modes Option-Return edits.
            // Shift and Control change nothing here.
            switch (mList.GetMode()) {
            case QLRCompteList::Mode::kReglement:
                command = option ? kEditCommand : kReglerCommand;
                break;
            case QLRCompteList::Mode::kPointage:
                command = option ? kEditCommand : kPointerCommand;
                break;
            case QLRCompteList::Mode::kEdition:
                command = option ? kPointerCommand : kEditCommand;
                break;
            }
        }
    } else if (character == kListBackspaceKey || character == kListDeleteKey) {
        // Modifiers are not looked at for this key.
        command = kClearCommand;
    } else {
        return false;
    }
    // Sent to the list and not to Process, so that overrides of ProcessCommand see keys as they
    // see menu choices. The result is ignored: the key is consumed even if the command does
    // nothing.
    mList.ProcessCommand(command);
    return true;
}

// ---- Finding and the host's pull-downs -------------------------------------------------------------

bool QLRCompteListCommands::FindLabel(bool next) {
    // The question opens with the last text searched. The answer goes into a local copy first, so
    // cancelling or answering with an empty text leaves the kept text ready for find-next.
    if (!next) {
        Str255 text;
        CopyPString(text, mFindText, 255);
        if (!AskTextRes(kFindTexts, kFindQuestion, text) || text[0] == 0)
            return false;
        CopyPString(mFindText, text, 255);
    }
    // The search starts below the last row selected in the view, or else below the row of the last
    // kept selection, or else at row 1. With rows 4 and 9 selected, the first row examined is 10.
    const std::vector<std::uint32_t> selected = mList.GetSelectedRows();
    const CPArray_T<QLRCompteListSelection>& kept = mList.GetSelection();
    std::uint32_t after = 0;
    if (!selected.empty())
        after = selected.back();
    else if (kept.GetCount() != 0) {
        QLRCompteListSelection last;
        kept.GetItem(kept.GetCount(), last);
        mList.FindRow(last.operationID, &after);
    }
    // Runs to the last row and does not wrap round to the top. An empty text ends it at once.
    for (std::uint32_t row = after + 1; mFindText[0] != 0 && row <= mList.CountRows(); ++row) {
        ListDataItem item;
        mList.GetRows().GetItem(row, item);
        Operation operation;
        std::uint32_t position = 0;
        // Other kinds of row are skipped, so the text of split lines is not searched. The read
        // must come before the comparison, as it fills both the label and the position.
        if (item.type == list_row_kind::kOperation && mList.ReadRowOperation(row, operation, &position) &&
            FindPString(operation.libelle, mFindText, false) != 0) {
            // Making the match the selection is also what lets the next search continue below it.
            mList.SelectPositions({position});
            return true;
        }
    }
    Beep();
    return false;
}

bool QLRCompteListCommands::ChoosePullDownItem(std::int32_t command, std::int16_t item) {
    QLRCompte& compte = mList.GetCompte();
    const std::vector<std::uint32_t> selected = mList.GetSelectedOperations();
    // 0 stands for no operation or several; the items that need exactly one test for it.
    const std::uint32_t position = selected.size() == 1 ? selected.front() : 0;
    switch (command) {
    case kSearchPullDown:
        // 1 "Tout montrer", 2 "Montrer...", 3 "Détail...".
        if (item == 1)
            mList.RebuildRows();
        else if (item == 2)
            mList.ShowSelected();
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
        // Item 1 creates without a model and leaves the identifier at 0; the following items are
        // the predefined ones, shifted by one. With 4 of them, item 5 takes the fourth and item 6
        // is refused.
        if (item >= 2) {
            if (set == nullptr || item - 1 > set->CountResources())
                return false;
            predefinedID = set->GetIDAt(item - 1, true);
        } else if (item != 1) {
            return false;
        }
        if (lines && position == 0)
            return false;
        mList.PostAction(new QLRCompteListNewOperationsAction(mList, lines ? Kind::kSousOperations : Kind::kOperations,
                                                             predefinedID));
        return true;
    }
    case kEnclosurePullDown: {
        if (position == 0)
            return false;
        CPFileSpec file;
        // Each chain stops at its first failure: a cancelled choice attaches nothing, and a file
        // is opened only once its location has been resolved into `file`. Items 2 and 3 do the
        // same thing.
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
            mList.AdjustDatesPointage();
        else if (item == 2)
            mList.AdjustOpPrevues();
        return item == 1 || item == 2;
    default:
        return false;
    }
}

// Fills the menu only when its content would differ, since validation calls this each time. The
// names in the set are joined into one string and compared with the string of the last filling.
void QLRCompteListCommands::FillPredefinedPullDown(std::int32_t command) {
    CPPopUpButton* pullDown = mList.GetCommandPullDown(command);
    if (pullDown == nullptr)
        return;
    QLRCompte& compte = mList.GetCompte();
    const bool lines = command == kNewSousOperationsPullDown;
    CPResourceSet* set = lines ? compte.GetSsOpPredsSet() : compte.GetOpPredsSet();
    std::string names;
    const std::int32_t count = set != nullptr ? set->CountResources() : 0;
    for (std::int32_t position = 1; position <= count; ++position) {
        Str255 name;
        set->GetNameAt(position, name);
        // The length byte is kept with each name so that boundaries count: "AB", "C" and "A", "BC"
        // would both join to "ABC" without it.
        names.append(reinterpret_cast<const char*>(name), name[0] + 1u);
    }
    PredefinedItems& filled = mPredefinedItems[lines ? 1 : 0];
    // The menu is compared as well as the names, because a host may supply another pull-down that
    // is still to be filled. Identifiers need no comparison: they are looked up by position when
    // an item is chosen.
    if (filled.pullDown == pullDown && filled.names == names)
        return;
    // The former predefined items go first, or each change would add the whole list again below
    // them.
    pullDown->RemoveVariableItems();
    pullDown->AppendItems(set, false);
    filled.pullDown = pullDown;
    filled.names = std::move(names);
}
