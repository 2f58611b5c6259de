#pragma once
// The commands and keys of an account's operation list: which are enabled and marked for the
// list's state and selection, and what each runs through the list's own operations (which a list
// of a window may extend). The search text and the predefined items of the host's pull-downs are
// kept here between commands.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>
#include <string>

class CPPopUpButton;
class QLRCompteList;

// The command numbers of the list, named on the list class as well.
struct QLRCompteListCommandIDs {
    // The commands the list's keys give.
    static constexpr std::int32_t kEditCommand = 3000;
    static constexpr std::int32_t kPointerCommand = 3015;
    static constexpr std::int32_t kReglerCommand = 3016;
    static constexpr std::int32_t kNewOperationsCommand = 3100;
    static constexpr std::int32_t kNewSousOperationsCommand = 3101;
    static constexpr std::int32_t kNewTitresCommand = 3102;
    static constexpr std::int32_t kClearCommand = 15;
    // The list's editing commands.
    static constexpr std::int32_t kCopyCommand = 13;
    static constexpr std::int32_t kPasteCommand = 14;
    static constexpr std::int32_t kDuplicateCommand = 3001;
    static constexpr std::int32_t kShowVirementCommand = 3017;
    static constexpr std::int32_t kProcessEventsCommand = 3108;
    static constexpr std::int32_t kAdjustDatesPointageCommand = 3109;
    static constexpr std::int32_t kAdjustOpPrevuesCommand = 3121;
    // The list's display commands.
    static constexpr std::int32_t kDeployerCommand = 3009;
    static constexpr std::int32_t kContracterCommand = 3010;
    static constexpr std::int32_t kShowAllCommand = 3103;
    static constexpr std::int32_t kShowSoldesCommand = 3105;
    static constexpr std::int32_t kShowTotauxCommand = 3106;
    static constexpr std::int32_t kPointageModeCommand = 3107;
    static constexpr std::int32_t kReglementModeCommand = 3122;
    static constexpr std::int32_t kShowGroupsCommand = 3123;
    static constexpr std::int32_t kColorsCommand = 3125;
    static constexpr std::int32_t kDefaultColumnsCommand = 600;
    // The list's actions around their dialogs.
    static constexpr std::int32_t kGrouperSousOpsCommand = 3003;
    static constexpr std::int32_t kVirementCommand = 3006;
    static constexpr std::int32_t kRemiserCommand = 3007;
    static constexpr std::int32_t kAcompteCommand = 3014;
    // Hiding, showing and finding rows.
    static constexpr std::int32_t kHideSelectionCommand = 3008;
    static constexpr std::int32_t kHideRestCommand = 3021;
    static constexpr std::int32_t kFindCommand = 3011;
    static constexpr std::int32_t kFindNextCommand = 3012;
    static constexpr std::int32_t kShowCommand = 3104;
    // The host's pull-downs.
    static constexpr std::int32_t kSearchPullDown = 3124;
    static constexpr std::int32_t kNotesPullDown = 3117;
    static constexpr std::int32_t kEnclosurePullDown = 3112;
    static constexpr std::int32_t kActionsPullDown = 3126;
    // "Nouvelle opération..." (or "Nouvelle sous-opération...") then the account's predefined ones.
    static constexpr std::int32_t kNewOperationsPullDown = 3110;
    static constexpr std::int32_t kNewSousOperationsPullDown = 3111;
};

class QLRCompteListCommands : public QLRCompteListCommandIDs {
public:
    explicit QLRCompteListCommands(QLRCompteList& list) : mList(list) {}

    // The state of one of the list's commands; false for a command that is not the list's.
    bool Validate(std::int32_t command, bool& enabled, bool& marked);
    // Runs one of the list's commands; false for a command that is not the list's.
    bool Process(std::int32_t command);

    // Return or Enter: with the command key 3100, with Shift too 3102, with Option too 3101 (any
    // other command combination is not taken); without it, by the mode, 3000 or with Option
    // 3015 (edition), 3015 or 3000 (pointage), 3016 or 3000 (reglement). Backspace: 15. The
    // command goes to the list; true when the key gave one.
    bool HandleKey(std::uint16_t character, std::uint16_t modifiers);

    // 3011 asks a text; 3012 goes on with the last one. The first operation row after the
    // selection whose label holds it (case and accents aside) is selected; false, a beep, when
    // none follows.
    bool FindLabel(bool next);
    // What an item of one of the host's pull-downs does; false for an item that does nothing.
    bool ChoosePullDownItem(std::int32_t command, std::int16_t item);
    // The new-operations pull-down (3110 or 3111) of the host, its predefined items listed again.
    void FillPredefinedPullDown(std::int32_t command);

private:
    bool ValidateDisplayCommand(std::int32_t command, bool& enabled, bool& marked);
    bool ValidateEditCommand(std::int32_t command, bool& enabled);
    bool ProcessDisplayCommand(std::int32_t command);
    bool ProcessEditCommand(std::int32_t command);

    QLRCompteList& mList;
    // The text 3011 asked last.
    Str255 mFindText{};
    // The predefined items each new-operations pull-down holds: refilled only when they change,
    // since its items are validated one by one.
    struct PredefinedItems {
        CPPopUpButton* pullDown = nullptr;
        std::string names;
    };
    PredefinedItems mPredefinedItems[2];
};
