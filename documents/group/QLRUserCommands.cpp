// The group's commands: their validation and processing, the windows that need the accounts of an
// option open, the backup and the currency conversions, the choice dialogs and selection details
// that open group detail windows, the currency functions, the identity variables and the model
// elements.

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserMasks.h"
#include "documents/group/QLRUserModuleCreatorObject.h"
#include "documents/group/QLRUserPreferences.h"
#include "documents/group/QLRUserPrefsCopyMaker.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CMacFileStream.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPWriteStep.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/sets/CPSubResourceSet.h"
#include "framework/foundation/text/StringLists.h"
#include "platform/memory/Handles.h"
#include "model/context/QLRDocumentMakerServices.h"
#include "model/context/QLRWindowServices.h"
#include "model/objects/ListModelObjects.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <exception>
#include <string>

namespace {

// Texts are found by a list number and a position in that list; the constants below give the two
// parts separately, and several positions share one list.
constexpr std::int16_t kCommandQuestions = 353;
constexpr std::int16_t kProQuestionList = 603;
constexpr std::int16_t kProQuestion = 11;
constexpr std::int16_t kDocumentErrors = 351;
constexpr std::int16_t kCannotCloseComptes = 29;
constexpr std::int16_t kBackupFailed = 30;
constexpr std::int16_t kCompteNotFound = 32;
constexpr std::int16_t kBackupFolderPrompt = 74;
constexpr std::int16_t kConvertPrompt = 75;
constexpr std::int16_t kProgressList = 270;
constexpr std::int16_t kProgressMessage = 11;
constexpr std::int16_t kNamesList = 425;
constexpr std::int16_t kEuroNameText = 11;
constexpr std::int16_t kDeviseNameText = 12;
constexpr std::int16_t kMenuTexts = 407;
constexpr std::int16_t kChangeDeviseText = 9;
constexpr std::int16_t kDetailTitle = 7;
constexpr std::int16_t kFindTitle = 8;
constexpr std::int16_t kCustomNameList = 376;
constexpr std::int16_t kCustomName = 15;
constexpr std::int16_t kDeviseFunctions = 368;
constexpr std::int16_t kVariablesList = 369;
constexpr std::int16_t kFirstIdentityVariable = 34;
constexpr OSType kGroupFileType = FourCC("SOC3");
// Bit tested in the current key modifiers by OpenChoiceDetail and RunSelectionDetail.
constexpr std::uint16_t kCommandOptionKey = 0x0800;
// The longest name of a backup folder.
constexpr int kBackupNameLength = 31;
// In Mac Roman, \xC7 and \xC8 are the French quotation marks and \xCA is the no-break space inside
// them; ^1 takes the file's name.
const char kCopyOntoOpenFile[] = "Impossible d'enregistrer une copie sur \xC7\xCA^1\xCA\xC8\xCA: ce fichier est ouvert.";
const char kBackupHoldsGroup[] =
    "Impossible de sauvegarder dans \xC7\xCA^1\xCA\xC8\xCA: ce dossier contient le groupe de comptes.";

// The window operations that make sure the accounts of an option are open, by command.
struct OptionWindow {
    // Both ends of the range belong to it; a single command has first equal to last.
    std::int32_t first;
    std::int32_t last;
    std::int16_t option;
    // A position in the list kCommandQuestions, for the question asked before the accounts are
    // opened.
    std::int16_t question;
};
// ProcessCommand takes the first row that holds the command, and the ranges do not overlap.
// Command 2018, for example, falls in 2017 to 2019 and leads to option 5 with question 67.
constexpr OptionWindow kOptionWindows[] = {
    {2011, 2011, 4, 66},   {2012, 2012, 5, 67},   {2013, 2013, 6, 68},   {2015, 2015, 7, 69},
    {2016, 2016, 8, 70},   {2017, 2019, 5, 67},   {2022, 2022, 21, 67},  {2100, 2103, 16, 67},
    {2105, 2105, 17, 67},  {2109, 2109, 18, 90},  {2125, 2127, 17, 67},  {2130, 2133, 23, 67},
    {2136, 2138, 5, 67},   {2142, 2144, 5, 67},   {2148, 2149, 5, 67},
};

// The window operations that do nothing in this class.
constexpr std::int32_t kPlainWindows[] = {2009, 2010, 2023, 2024, 2028, 2030, 2104, 2112, 2117, 2120,
                                          2123, 2124, 2129, 2135, 2141, 2147, 2152, 2162};

// The choice commands and outstanding details.
struct ChoiceDetail {
    // One row drives one command through OpenChoiceDetail: what to choose from, how the choice is
    // titled, and what the detail window is asked to show.
    std::int32_t command;
    // The records chosen from (0: no choice), and the title of the choice.
    OSType from;
    std::int16_t titleList;
    std::int16_t titleIndex;
    // The option whose accounts are looked for before the window is shown; filterOption is the one
    // passed on to the window in the request.
    std::int16_t testedOption;
    QLRGroupDetailKind kind;
    std::int16_t filterOption;
};
constexpr OSType kPartners = FourCC("Asso");
constexpr OSType kRecettes = FourCC("Rece");
constexpr OSType kDepenses = FourCC("Depe");
constexpr OSType kClients = FourCC("Clie");
constexpr OSType kFournisseurs = FourCC("Four");
// Command 2140 first lets the user choose among the records of kRecettes, under entry 2 of list
// 627. Command 2139 has 0 for its records, so it goes on without a choice and its request carries
// no chosen id.
constexpr ChoiceDetail kChoiceDetails[] = {
    {2116, kPartners, 628, 1, 12, QLRGroupDetailKind::kCompteCourant, 12},
    {2128, FourCC("AFFA"), 609, 6, 12, QLRGroupDetailKind::kAffaire, 0},
    {2134, FourCC("AFFE"), 355, 6, 12, QLRGroupDetailKind::kAffectation, 0},
    {2139, 0, 0, 0, 16, QLRGroupDetailKind::kEncoursRecettes, 12},
    {2140, kRecettes, 627, 2, 12, QLRGroupDetailKind::kCategorie, 0},
    {2145, 0, 0, 0, 16, QLRGroupDetailKind::kEncoursDepenses, 12},
    {2146, kDepenses, 627, 4, 12, QLRGroupDetailKind::kCategorie, 0},
    {2150, 0, 0, 0, 16, QLRGroupDetailKind::kEncoursEpargne, 12},
    {2151, FourCC("CATE"), 627, 1, 12, QLRGroupDetailKind::kCategorie, 0},
    {2118, 0, 0, 0, 16, QLRGroupDetailKind::kEncoursClients, 16},
    {2121, 0, 0, 0, 16, QLRGroupDetailKind::kEncoursFournisseurs, 16},
    {2119, kClients, 628, 3, 12, QLRGroupDetailKind::kCompteClient, 12},
    {2122, kFournisseurs, 628, 6, 12, QLRGroupDetailKind::kCompteFournisseur, 12},
};

// folder/name, whether or not a file is there yet; false when it cannot be built.
bool FileInFolder(const CPFileSpec& folder, ConstStringPtr name, CPFileSpec& file) {
    // Cleared first, so that a path found afterwards can come from this call alone and an empty
    // one means failure.
    file = CPFileSpec();
    MakeFileSpecInFolder(folder, name, file);
    return file.path[0] != 0;
}

bool InRange(std::int32_t command, std::int32_t first, std::int32_t last) {
    return command >= first && command <= last;
}

// The commands always enabled, and those enabled for an artist-author with VAT regime 1.
bool AlwaysEnabled(std::int32_t command) {
    return command == 2002 || command == 2004 || InRange(command, 2009, 2021) || command == 2028 ||
           InRange(command, 2109, 2114) || command == 2154 || command == 2156 || command == 2157 ||
           command == 2160 || InRange(command, 3024, 3031) || InRange(command, 2300, 2303) || command == 18 ||
           command == 1034 || command == 1027;
}

bool EnabledForRegime1(std::int32_t command) {
    return InRange(command, 2022, 2024) || command == 2030 || InRange(command, 2100, 2106) ||
           InRange(command, 2115, 2152) || command == 2162;
}

// The records of a set that a test on their memory form keeps.
class KeptRecords : public CPSubResourceSet {
public:
    // A view on the parent set for the time of a choice. The test is held by value, so it may be
    // built from a temporary.
    KeptRecords(CPResourceSet* parent, std::function<bool(const void*, std::uint32_t)> keep)
        : CPSubResourceSet(parent), mKeep(std::move(keep)) {}
    // Receives the raw bytes of a record; the name plays no part in the decision.
    bool Filter(ConstStringPtr, const void* data, std::uint32_t size) override { return mKeep(data, size); }

private:
    std::function<bool(const void*, std::uint32_t)> mKeep;
};

template <typename T, typename Test>
std::function<bool(const void*, std::uint32_t)> RecordsWhere(Test test) {
    return [test](const void* data, std::uint32_t size) {
        // The size is tested before the bytes are read as a T, so a record shorter than the
        // structure is left out instead of being read past its end.
        return size >= sizeof(T) && test(cp_set_detail::RecordFrom<T>(data, size));
    };
}

}  // namespace

// ---- Validation and processing ------------------------------------------------------------------

bool QLRUserPreferences::ValidateCommand(std::int32_t command, bool& enabled, bool&) {
    // The result tells whether this class has decided about the command, and enabled holds the
    // decision. Here the answer is "known, and disabled".
    if (command == 5 || command == 6) {
        enabled = false;
        return true;
    }
    if (command == 1033) {
        // The conversion to euro is offered as long as the currency with id 1, the one read here,
        // is not already the euro.
        enabled = GetDeviseCode(1) != DeviseCodeFromText(CPPString::FromCString("EUR"));
        return true;
    }
    // No return here: the command gets its text and then goes on to AlwaysEnabled, which lists
    // 1027 and enables it.
    if (command == 1027)
        SetCommandText(command, CPPString::FromStringList(kMenuTexts, kChangeDeviseText));
    if (AlwaysEnabled(command)) {
        enabled = true;
        return true;
    }
    // The activity preferences are read at this point, for the commands that depend on them, and
    // again at each validation, so a change of VAT regime shows at the next one.
    if (EnabledForRegime1(command)) {
        QLRUserAuteurActivitePrefs prefs;
        GetAuteurActivitePrefs(prefs);
        enabled = prefs.regimeTva == 1;
        return true;
    }
    // Leaves the command undecided, and enabled untouched, for the caller to deal with.
    return false;
}

// The three tables are searched before the switch, so a command added to a table hides a case of
// the same number below. True means that the command was recognised, not that the user went
// through with it.
bool QLRUserPreferences::ProcessCommand(std::int32_t command) {
    for (const OptionWindow& window : kOptionWindows)
        if (InRange(command, window.first, window.last)) {
            // The result is dropped on purpose of the return value: a user who answers no has
            // still had the command handled.
            OpenOptionComptes(window.option, window.question);
            return true;
        }
    for (const std::int32_t plain : kPlainWindows)
        if (command == plain)
            return true;
    for (const ChoiceDetail& choice : kChoiceDetails)
        if (command == choice.command) {
            OpenChoiceDetail(command);
            return true;
        }
    switch (command) {
    case 18:
        Backup();
        return true;
    case 1027:
        GetWindowServices().RunGroupConvertDeviseAssistant(this);
        return true;
    case 1033:
        // The last step opens the converted group, which closes and deletes this one.
        ConvertToEuro();
        return true;
    case 2002:
        GetWindowServices().OpenGroupPrefsDialog(this, 0);
        return true;
    case 2004:
        GetWindowServices().RunGroupAssistant(this);
        return true;
    // 2014 and 2020 run the same method; the argument 1 asks for the detail, 0 for the search.
    case 2014:
        RunSelectionDetail(1);
        return true;
    case 2020:
        RunSelectionDetail(0);
        return true;
    case 2021:
    case 3024:
        GetWindowServices().RunDevisesUpdater(this);
        return true;
    case 2106:
        OpenProComptesForTVA();
        return true;
    // The export settings are read first and handed to the assistant, which receives them along
    // with the group.
    case 2154: {
        QLRExportComptableInfos infos;
        GetExportComptableInfos(infos);
        GetWindowServices().RunExportComptableAssistant(this, infos);
        return true;
    }
    // These commands are recognised and need no action here, like those of kPlainWindows.
    case 1034:
    case 2110:
    case 2111:
    case 2113:
    case 2114:
    case 2115:
    case 2156:
    case 2157:
    case 2160:
        return true;
    default:
        break;
    }
    if (InRange(command, 2300, 2303))
        return true;
    if (InRange(command, 3025, 3031)) {
        // The page must be set before the dialog opens. Commands 3025 to 3031 give pages 4 to 10:
        // 3027, for instance, gives 3027 - 3025 + 4 = 6.
        SetPreferencesPage(static_cast<std::uint16_t>(command - 3025 + 4));
        GetWindowServices().OpenGroupPrefsDialog(this, 0);
        return true;
    }
    return false;
}

// ---- Windows that need the accounts of an option --------------------------------------------------

bool QLRUserPreferences::OpenOptionComptes(std::int16_t option, std::int16_t question) {
    // Accounts already open need no question. False comes from a refusal alone; after a yes the
    // result is true without a second look at what could be opened.
    if (AreModuleComptesOpen(option))
        return true;
    if (!AskYesNoRes(kCommandQuestions, question))
        return false;
    OpenModuleComptes(option, false);
    return true;
}

bool QLRUserPreferences::OpenProComptesForTVA() {
    // The question comes up when the accounts of option 13 are not open yet.
    if (!AreModuleComptesOpen(13) && AskOkCancelRes(630, 40))
        OpenModuleComptes(13, false);
    // Tested anew rather than deduced from the answer, so the result reflects the accounts as they
    // are after the attempt, or after a cancel.
    return AreModuleComptesOpen(13);
}

// Finds the row of the command, has a record chosen if the row asks for one, offers to open the
// accounts, then shows the window. Leaving at the choice stops before accounts are opened.
void QLRUserPreferences::OpenChoiceDetail(std::int32_t command) {
    const ChoiceDetail* choice = nullptr;
    for (const ChoiceDetail& c : kChoiceDetails)
        if (c.command == command)
            choice = &c;
    if (choice == nullptr)
        return;
    // The option key as the command started.
    const bool optionKey = (GetCurrentKeyModifiers() & kCommandOptionKey) != 0;
    QLRGroupDetailRequest request;
    request.kind = choice->kind;
    request.option = choice->filterOption;
    request.optionKey = optionKey;
    // The balance is asked for exactly when the detail is about one chosen record.
    request.showBalance = choice->from != 0;
    if (choice->from != 0 && !ChooseDetailRecord(choice->from, choice->titleList, choice->titleIndex, request.id))
        return;
    // A no does not stop the command: the window is then shown with the accounts that are open
    // already.
    if (!AreModuleComptesOpen(choice->testedOption) && AskYesNoRes(kProQuestionList, kProQuestion))
        OpenModuleComptes(12, false);
    GetWindowServices().ShowGroupDetail(this, request);
}

// Picks the set for the record type, and a test when the set mixes several kinds: partners,
// clients and suppliers share the third-party set, and income and expense share the categories.
// False when the set is missing or nothing was chosen.
bool QLRUserPreferences::ChooseDetailRecord(OSType from, std::int16_t titleList, std::int16_t titleIndex,
                                            std::int16_t& id) {
    const CPPString title = CPPString::FromStringList(titleList, titleIndex);
    CPResourceSet* set = nullptr;
    std::function<bool(const void*, std::uint32_t)> keep;
    // The type is captured by value at both levels, so the test stays valid after this helper has
    // returned.
    const auto tiersOfType = [](std::uint8_t type) {
        return RecordsWhere<UserTiers>([type](const UserTiers& tiers) { return tiers.type == type; });
    };
    const auto categoriesOfType = [](std::uint8_t type) {
        return RecordsWhere<Categorie>([type](const Categorie& categorie) { return categorie.type == type; });
    };
    switch (from) {
    case kPartners:
        set = GetTiersSet();
        keep = tiersOfType(5);
        break;
    case kClients:
        set = GetTiersSet();
        keep = tiersOfType(1);
        break;
    case kFournisseurs:
        set = GetTiersSet();
        keep = tiersOfType(2);
        break;
    case kRecettes:
        set = GetCategoriesSet();
        keep = categoriesOfType(Categorie::kIncome);
        break;
    case kDepenses:
        set = GetCategoriesSet();
        keep = categoriesOfType(Categorie::kExpense);
        break;
    case FourCC("AFFA"):
        set = GetAffairesSet();
        break;
    case FourCC("AFFE"):
        set = GetAffectationsSet();
        break;
    default:
        // "CATE" arrives here: the categories without a test on their type.
        set = GetCategoriesSet();
        break;
    }
    if (set == nullptr)
        return false;
    // An empty std::function tests false: no case above gave a test, so the set itself is offered
    // whole.
    if (!keep)
        return set->Choose(title, id, false);
    // Lives for the time of the dialog; the underlying set is the group's and is not owned here.
    KeptRecords kept(set, keep);
    return kept.Choose(title, id, false);
}

// ---- Selection details ----------------------------------------------------------------------------

void QLRUserPreferences::RunSelectionDetail(std::int16_t detail, const QLRSelectionMask* start) {
    // With the option key down the user picks a saved selection in place of editing one, and start
    // is not used. A cancel ends the command rather than falling back to the editor.
    if ((GetCurrentKeyModifiers() & kCommandOptionKey) != 0) {
        CPResourceSet* selections = GetOpSelectionsSet();
        std::int16_t id = 0;
        if (selections != nullptr && selections->Choose(CPPString::FromStringList(kMenuTexts, detail == 1 ? kDetailTitle : kFindTitle), id, false))
            OpenSavedSelectionDetail(id, detail);
        return;
    }
    // The editor works on a mask local to this call, filled from start when there is one, so the
    // caller's mask is not edited.
    QLRSelectionMask mask;
    if (start != nullptr)
        QLRSelectionMask::Copy(mask, *start);
    // Declared after mask, and therefore destroyed before it, on a cancel and on an exception as
    // well as on the normal way out.
    qlr_mask_set::Owner owner(mask);
    CPPString name = CPPString::FromStringList(kCustomNameList, kCustomName);
    // False ends the command before a window is opened.
    if (!GetEditorServices().EditUserSelectionMask(this, name, mask, 0, true, true, false))
        return;
    // The mask is still alive during this call, which the request relies on: it holds a pointer to
    // the mask, not a copy.
    OpenSelectionDetail(mask, name, detail);
}

// Turns a mask into a selection and shows it in a detail window. Both the edited and the saved
// selections come through here, so the accounts are opened and the handle is released in one
// place.
void QLRUserPreferences::OpenSelectionDetail(const QLRSelectionMask& mask, ConstStringPtr name, std::int16_t detail) {
    Handle selection = nullptr;
    // A mask that cannot be built into a selection ends here, before accounts are opened.
    if (!BuildSelectionFromMask(mask, selection, CPDataEncoding::Native(), *this))
        return;
    QLRGroupDetailRequest request;
    request.kind = detail == 1 ? QLRGroupDetailKind::kDetail : QLRGroupDetailKind::kFind;
    request.option = 10;
    // The search looks through all the group's accounts, not only those a person happened to open.
    OpenModuleComptes(request.option, false);
    request.selection = selection;
    // The mask belongs to the caller and the handle is disposed below, so neither may be used by
    // the window through this request once ShowGroupDetail has returned.
    request.mask = &mask;
    request.name = name;
    try {
        GetWindowServices().ShowGroupDetail(this, request);
    } catch (...) {
        // This method owns the handle, so it is released on the failure path too before the
        // exception goes on to the caller.
        DisposeHandle(selection);
        throw;
    }
    DisposeHandle(selection);
}

void QLRUserPreferences::OpenSavedSelectionDetail(std::int16_t id, std::int16_t detail) {
    CPResourceSet* selections = GetOpSelectionsSet();
    // The id may name a record that is not in the set, in which case nothing is shown.
    if (selections == nullptr || !selections->Exists(id))
        return;
    QLRSelectionMask mask;
    // The record is read into a structure of fixed size, and a failed read stops here rather than
    // showing a half-filled mask.
    if (!selections->SafeGet(id, &mask, sizeof mask))
        return;
    Str255 name;
    // The name of the saved record goes along with the request, where an edited selection passes
    // the custom name.
    selections->GetName(id, name);
    OpenSelectionDetail(mask, name, detail);
}

void QLRUserPreferences::RunPageSetupFor(std::int16_t kind) {
    GetDocumentMakerServices().RunPageSetupFor(this, kind);
}

// ---- Backup and conversions -----------------------------------------------------------------------

void QLRUserPreferences::SaveCopyTo(const CPFileSpec&, CPDialDialog*, OSType, CPDate) {}

// True means both that the file is in use and that the user has been told, so a caller can stop
// without a message of its own.
bool QLRUserPreferences::WarnIfFileInUse(const CPFileSpec& file) {
    if (!CMacFileStream::IsDocumentFileInUse(file))
        return false;
    CPPString message = CPPString::FromCString(kCopyOntoOpenFile);
    ReplaceParam(message, 1, GetFileSpecName(file, true));
    ShowWarningAlert(message);
    return true;
}

void QLRUserPreferences::RefuseCopyOntoOpenFile(const CPFileSpec& file) {
    // The warning is already on screen at this point; the exception's code says so, and it serves
    // to unwind the copy in progress.
    if (WarnIfFileInUse(file))
        throw CPException::FromCode(cp_error::kAlreadyReported);
}

// The caller supplies make, which writes the whole copy to the file it is given. On success that
// file stands under the wanted name; on failure an exception leaves the method.
void QLRUserPreferences::MakeCopyInPlace(const CPFileSpec& file,
                                         const std::function<void(const CPFileSpec& made)>& make) {
    // Comes before the temporary file is made, so a refusal leaves nothing to clean up.
    RefuseCopyOntoOpenFile(file);
    // Made whole under a name of its own, written once, then put in place: a failure or a crash
    // leaves no half copy under the file's name.
    CPFileSpec made;
    if (!MakeTemporarySibling(file, made))
        throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kFile);
    // Declared outside the try block because a failed placing is reported by a false result, not
    // by an exception, and is dealt with after the step has ended.
    bool placed = false;
    try {
        // The copy's files reach the disk together, once, and take their names in the same step,
        // committed now even inside a larger one: what follows may open the copy.
        CPWriteStep step;
        // Order matters: the copy is written in full, then takes its final name, and the commit
        // covers both.
        make(made);
        placed = PutDocumentInPlace(made, file);
        if (const std::int16_t error = platform::CommitWriteStepSoFar(); error != 0)
            throw CPException::FromCodeAndStringList(error, cp_error_text::kList, cp_error_text::kFile);
        step.End();
    } catch (...) {
        // Unwinding has already destroyed the write step when this handler runs; the temporary
        // file is removed after it, and the error goes on.
        DeleteFileSpec(made);
        throw;
    }
    if (!placed) {
        // The temporary file is removed when a file still stands under the wanted name. With none
        // there, it stays, since deleting it would leave no copy at all.
        if (FileSpecIsFile(file))
            DeleteFileSpec(made);
        throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kFile);
    }
}

// Compares the group's own file with the chosen folder. Like WarnIfFileInUse, it has shown its
// message when it returns true.
bool QLRUserPreferences::WarnIfBackupFolderHoldsGroup(const CPFileSpec& folder) {
    CPFileSpec groupFile;
    GetFileSpec(groupFile);
    if (!FileSpecIsInFolder(groupFile, folder))
        return false;
    CPPString message = CPPString::FromCString(kBackupHoldsGroup);
    ReplaceParam(message, 1, GetFileSpecName(folder, true));
    ShowWarningAlert(message);
    return true;
}

// Puts the date in front of the file name, as in "2024-03-05 " followed by the name. The date
// takes 11 of the 31 characters, which leaves 20 for the file name. Year first with padded
// numbers, the folders sort by date when sorted by name.
void QLRUserPreferences::MakeBackupFolderName(ConstStringPtr fileName, StringPtr folderName) {
    char date[32];
    std::snprintf(date, sizeof date, "%04u-%02u-%02u ", GetCurrentYear(), GetCurrentMonth(), GetCurrentDay());
    CPPString name = CPPString::ConcatTruncated(CPPString::FromCString(date), fileName, kBackupNameLength);
    CopyPString(folderName, name, 255);
}

// Asks for a folder, closes the accounts, copies the group's file into the folder, then copies the
// accounts marked with option 11. The refusals come first, while nothing has been closed or
// deleted.
void QLRUserPreferences::Backup() {
    const std::int32_t marked = CountModuleComptes(11);
    CPFileSpec groupFile;
    GetFileSpec(groupFile);
    Str255 fileName;
    GetFileName(fileName);
    Str255 folderName;
    MakeBackupFolderName(fileName, folderName);
    CPFileSpec chosen;
    bool replace = false;
    if (!ChooseSaveFile(CPPString::FromStringList(kCommandQuestions, kBackupFolderPrompt), folderName, nullptr,
                        kGroupFileType, chosen, replace, 0))
        return;
    // The backup's copies would replace the group's own files there, or a document's file would
    // give way to the folder.
    if (WarnIfBackupFolderHoldsGroup(chosen) || (FileSpecIsFile(chosen) && WarnIfFileInUse(chosen)))
        return;
    // Has its own handler so that accounts that cannot be closed get their own message, and the
    // backup ends before it has written to the disk.
    try {
        if (QLRContainerServices* application = GetApplication())
            application->CloseAllComptes();
    } catch (...) {
        ShowFailureAlert(std::current_exception(), kDocumentErrors, kCannotCloseComptes);
        return;
    }
    try {
        BroadcastMessage(qlr_user_message::kKind, qlr_user_message::kCompteRewriting, nullptr);
        // A folder cannot be created where a file of the same name stands.
        if (FileSpecIsFile(chosen))
            DeleteFileSpec(chosen);
        // A folder there stays with what it holds: the backup never deletes a folder it did not
        // make, and its copies replace only files of their own names.
        if (!FolderSpecExists(chosen) && !CreateFolder(chosen))
            throw CPException::FromCode(cp_error::kUnresolvedFile);
        CPFileSpec copy;
        // The copy keeps the group's own file name inside the folder, while the dated name is the
        // folder's.
        if (!FileInFolder(chosen, fileName, copy))
            throw CPException::FromCode(cp_error::kUnresolvedFile);
        {
            // The inner block takes the progress window down before the message that follows is
            // broadcast.
            CPDialDialog progress(kProgressList, kProgressMessage, 0, 0);
            // The third argument is 0 here, where the conversions pass the code of the currency to
            // convert to.
            SaveCopyTo(copy, &progress, 0, 0);
            BackupComptes(chosen, marked, progress);
        }
        BroadcastMessage(qlr_user_message::kKind, qlr_user_message::kCompteRewritten, nullptr);
    } catch (...) {
        ShowFailureAlert(std::current_exception(), kDocumentErrors, kBackupFailed);
    }
}

void QLRUserPreferences::BackupComptes(const CPFileSpec& folder, std::int32_t marked, CPDialDialog& progress) {
    // Every marked account open first, those whose file is missing skipped.
    for (std::int32_t n = 1; n <= marked; ++n) {
        std::int32_t position = 0;
        CPFileSpec file;
        QLRCompte* compte = nullptr;
        if (GetModuleCompteIndex(n, 11, position) && !FindOpenCompte(position, compte, false) &&
            GetCompteFileSpec(position, file, 0))
            OpenCompteFile(file, false);
    }
    // A second pass does the copying, once the first has gone through the whole list. The false
    // keeps the names of the account files.
    CopyMarkedComptes(folder, marked, progress, false);
}

void QLRUserPreferences::CopyMarkedComptes(const CPFileSpec& folder, std::int32_t marked, CPDialDialog& progress,
                                           bool ownNames) {
    // Copies the marked accounts one by one into the folder. An open account writes its own copy,
    // a closed one has its file copied, and one whose file is missing gives a warning and does not
    // stop the others.
    for (std::int32_t n = 1; n <= marked; ++n) {
        // Dividing by marked + 1 keeps the bar short of its end: four accounts give 20, 40, 60 and
        // 80. It also keeps the divisor above zero.
        progress.SetProgress(n * 100 / (marked + 1));
        std::int32_t position = 0;
        if (!GetModuleCompteIndex(n, 11, position))
            continue;
        QLRCompte* compte = nullptr;
        CPFileSpec file;
        if (FindOpenCompte(position, compte, false)) {
            compte->GetFileSpec(file);
            Str255 name;
            QLRCompteServices& services = *compte;
            // With ownNames the copy is called after the account, plus ".cpt"; otherwise its name
            // is derived from the account's file by CompteFileName.
            const CPPString copyName = ownNames ? CPPString::Concat(services.GetName(name), CPPString::FromCString(".cpt"))
                                                : CompteFileName(file);
            CPFileSpec target;
            if (!FileInFolder(folder, copyName, target))
                throw CPException::FromCode(cp_error::kUnresolvedFile);
            // The copy is made by the account object, not from its file on disk.
            compte->CopyToFile(target, nullptr, 0, 0);
        } else if (GetCompteFileSpec(position, file, 0) && FileSpecIsFile(file)) {
            // The entry's file is remembered per opening and may be gone since.
            QLRContainerServices* application = GetApplication();
            const CPPString copyName = ownNames ? GetFileSpecName(file, true) : CompteFileName(file);
            // Unlike a missing file, a copy that fails raises an exception and ends the loop,
            // because the result would lack an account that was there to be copied.
            if (application == nullptr || !application->CopyFileToFolder(file, folder, copyName))
                throw CPException::FromCode(cp_error::kUnresolvedFile);
        } else {
            Str255 name = {0};
            // There is no file to take a name from, so the warning shows the name held in the
            // group's set of accounts.
            GetComptesSet()->GetName(GetComptesSet()->GetIDAt(position, true), name);
            CPPString message = CPPString::FromStringList(kDocumentErrors, kCompteNotFound);
            ReplaceParam(message, 1, name);
            ShowWarningAlert(message);
        }
    }
}

CPPString QLRUserPreferences::CompteFileName(const CPFileSpec& file) {
    return CompteFileNameOf(GetFileSpecName(file, true));
}

void QLRUserPreferences::MakeConvertedName(ConstStringPtr fileName, OSType code, std::int16_t variant,
                                           StringPtr converted) {
    // The bracket rule applies to the name without its extension, which comes back at the end.
    std::string name(reinterpret_cast<const char*>(fileName + 1), fileName[0]);
    std::string extension;
    const std::size_t dot = name.rfind('.');
    // The last dot starts the extension. A dot in first place does not count, so a name such as
    // ".soc" is kept whole as a name.
    if (dot != std::string::npos && dot > 0) {
        extension = name.substr(dot);
        name.erase(dot);
    }
    const std::size_t open = name.find('[');
    // The rule wants exactly three characters between the brackets: in "Club [USD]" the bracket is
    // at 5 and its end at 9. The size is compared first so that open + 4 stays inside the name.
    // The name is cut from the bracket to its end, so "Club [USD] 2" becomes "Club " too.
    if (open != std::string::npos && open + 4 < name.size() && name[open + 4] == ']')
        name.erase(open);
    const auto blank = [](char c) { return c == ' '; };
    // Removing the bracket leaves the blank that stood before it, which would double up with what
    // is added next. A name made of blanks ends up empty, and both loops stop there.
    while (!name.empty() && blank(name.back()))
        name.pop_back();
    std::size_t start = 0;
    while (start < name.size() && blank(name[start]))
        ++start;
    name.erase(0, start);
    Str255 codeText;
    GetDeviseCodeText(code, codeText);
    CPPString result = CPPString::FromCString(name.c_str());
    result = CPPString::Concat(result, CPPString::FromStringList(kNamesList, variant));
    result = CPPString::Concat(result, codeText);
    result = CPPString::Concat(result, CPPString::FromCString(("]" + extension).c_str()));
    CopyPString(converted, result, 255);
}

// Proposes a name built with the euro text, saves a converted copy where the user chooses, then
// opens that copy in place of this group. A cancel leaves the group as it is.
void QLRUserPreferences::ConvertToEuro() {
    const OSType euro = DeviseCodeFromText(CPPString::FromCString("EUR"));
    Str255 fileName;
    GetFileName(fileName);
    Str255 name;
    MakeConvertedName(fileName, euro, kEuroNameText, name);
    CPFileSpec chosen;
    bool replace = false;
    if (!ChooseSaveFile(CPPString::FromStringList(kCommandQuestions, kConvertPrompt), name, nullptr, kGroupFileType, chosen,
                        replace, 0))
        return;
    {
        // The block ends before the copy is opened, so the progress window is gone by the time
        // this group is.
        CPDialDialog progress(kProgressList, kProgressMessage, 0, 0);
        SaveCopyTo(chosen, &progress, euro, 0);
    }
    // The group is closed and deleted by this call: nothing of it may be touched after.
    if (QLRContainerServices* application = GetApplication())
        application->OpenGroup(chosen, false);
}

// The counterpart of ConvertToEuro without a dialog: the copy goes beside the group's own file,
// under a name built by MakeConvertedName. The caller decides whether it is opened.
void QLRUserPreferences::ConvertToDevise(OSType code, bool open) {
    Str255 fileName;
    GetFileName(fileName);
    Str255 name;
    MakeConvertedName(fileName, code, kDeviseNameText, name);
    CPFileSpec file;
    CPFileSpec folder;
    GetFileSpec(file);
    // file changes its role here: it gives the parent folder first, then FileInFolder clears it
    // and makes it the target. The order of the two calls is what makes this work.
    if (!GetParentFolderSpec(file, folder) || !FileInFolder(folder, name, file))
        throw CPException::FromCode(cp_error::kUnresolvedFile);
    {
        CPDialDialog progress(kProgressList, kProgressMessage, 0, 0);
        SaveCopyTo(file, &progress, code, 0);
    }
    // Opening the copy closes this group, as in ConvertToEuro, so it is the last thing done.
    if (open)
        if (QLRContainerServices* application = GetApplication())
            application->OpenGroup(file, false);
}

// ---- Functions and variables ----------------------------------------------------------------------

std::int16_t QLRUserPreferences::GetFunctionCount() {
    // The group adds one function per currency. The number is set again at each call, because
    // currencies may have come or gone since, before the base class gives the total.
    CPResourceSet* devises = GetDevisesSet();
    SetOwnFunctionCount(static_cast<std::int16_t>(devises != nullptr ? devises->CountResources() : 0));
    return CPFunctionsProvider::GetFunctionCount();
}

// The functions share the first entry of the list: the name in it is followed by the currency's
// code, and the whole is cut at 31 characters. GetFunctionName and CallFunction both go through
// here, so the name shown is the name recognised.
void QLRUserPreferences::DeviseFunctionName(std::int16_t deviseID, StringPtr name) {
    Str255 entry;
    GetListString(kDeviseFunctions, 1, entry);
    CPFunctionInfo info;
    SplitFunctionEntry(entry, info);
    Str255 code;
    GetDeviseCodeText(GetDeviseCode(deviseID), code);
    CopyPString(name, CPPString::ConcatTruncated(info.name, code, 31), 31);
}

void QLRUserPreferences::GetFunctionName(std::int16_t n, CPFunctionInfo& info) {
    CPResourceSet* devises = GetDevisesSet();
    const std::int32_t own = devises != nullptr ? devises->CountResources() : 0;
    // Numbers 1 to own are the currencies, in the order of the set. The others go to the base
    // class, which is first told how many functions the group has of its own.
    if (n < 1 || n > own) {
        SetOwnFunctionCount(static_cast<std::int16_t>(own));
        CPFunctionsProvider::GetFunctionName(n, info);
        return;
    }
    const std::int16_t id = devises->GetIDAt(n, true);
    Str255 entry;
    GetListString(kDeviseFunctions, 1, entry);
    SplitFunctionEntry(entry, info);
    // Replaces the name just split from the entry, which is the same for the whole list, by the
    // one for this currency.
    DeviseFunctionName(id, info.name);
    Str255 description;
    // The currency's name is put in place in a 255-character buffer and the result is cut at 31
    // afterwards; a text that is short as a pattern may grow with it.
    CopyPString(description, info.description, 255);
    Str255 monnaie;
    GetDeviseMonnaie(id, monnaie);
    ReplaceParam(description, 1, monnaie);
    CopyPString(info.description, description, 31);
}

// The result tells whether the name is known, and accepted whether the arguments suit the
// function. The names are built anew for the comparison, so a changed currency code takes effect
// at once.
bool QLRUserPreferences::CallFunction(ConstStringPtr name, const CPFormulaArguments& arguments, double& result,
                                      bool& accepted) {
    CPResourceSet* devises = GetDevisesSet();
    const std::int32_t count = devises != nullptr ? devises->CountResources() : 0;
    for (std::int32_t position = 1; position <= count; ++position) {
        const std::int16_t id = devises->GetIDAt(position, true);
        Str255 functionName;
        DeviseFunctionName(id, functionName);
        if (!EqualPStringsWithOptions(functionName, name, false, false))
            continue;
        // A currency function takes one value. With another count the name is still ours, so the
        // base class is not asked.
        if (arguments.count != 1) {
            accepted = false;
            return true;
        }
        Devise devise;
        devises->Get(id, &devise, sizeof devise);
        // The argument times the currency's rate: 10 with a taux of 0.5 gives 5.
        result = arguments.values[0] * devise.taux;
        accepted = true;
        return true;
    }
    return CPFunctionsProvider::CallFunction(name, arguments, result, accepted);
}

bool QLRUserPreferences::GetVariable(ConstStringPtr name, bool mayAsk, StringPtr value) {
    QLRUserAddress address;
    GetUserAddress(address);
    // The order is tied to the text list: the first field answers to entry 34 and the thirteenth
    // to entry 46. A field inserted or moved here needs the same change in the list, or names
    // would return the wrong value.
    const unsigned char* fields[] = {address.company,  address.firstName, address.lastName, address.address1,
                                     address.address2, address.cp,        address.town,     address.country,
                                     address.phone,    address.fax,       address.siren,    address.etablissement,
                                     address.codeAPE};
    for (std::int16_t n = 0; n < static_cast<std::int16_t>(std::size(fields)); ++n)
        if (VariableNameEqualsRes(name, kVariablesList, static_cast<std::int16_t>(kFirstIdentityVariable + n))) {
            CopyPString(value, fields[n], 255);
            return true;
        }
    // Names outside the identity fields go to the base class, the one place where mayAsk is used.
    return CPVariablesProvider::GetVariable(name, mayAsk, value);
}

// ---- Model elements -------------------------------------------------------------------------------

namespace {

// A new object of the list class on the record `which` designates (an index, an id, a name or a
// new record); null for a class that is not one of the group's lists, or whose set it lacks. The
// group keeps no totals that the years of categories, budget lines and filters could read yet.
template <class Which>
CPModelObject* MakeGroupElement(QLRUserPreferences& group, OSType elementClass, Which&& which) {
    // The three kinds of lookup and the creation share this switch; the type of which selects the
    // constructor of the model object. The new object passes to whoever receives it through
    // Answer.
    switch (elementClass) {
    case FourCC("Cate"):
        if (CPResourceSet* set = group.GetCategoriesSet())
            return new QLRCategorieModelObject(&group, set, which, nullptr);
        return nullptr;
    case FourCC("CptA"):
        if (CPResourceSet* set = group.GetComptesSet())
            return new QLRCompteRefModelObject(&group, set, which);
        return nullptr;
    case FourCC("Devi"):
        if (CPResourceSet* set = group.GetDevisesSet())
            return new QLRDeviseModelObject(&group, set, which);
        return nullptr;
    case FourCC("Post"):
        if (CPResourceSet* set = group.GetPostesSet())
            return new QLRPosteModelObject(&group, set, which, nullptr);
        return nullptr;
    case FourCC("FFil"):
        // A filter group needs its own set and that of the filters, so both must exist.
        if (group.GetFiltersSetsSet() != nullptr && group.GetFiltersSet() != nullptr)
            return new QLRFiltresSetModelObject(&group, group.GetFiltersSetsSet(), group.GetFiltersSet(), which,
                                                nullptr);
        return nullptr;
    case FourCC("Mode"):
        if (CPResourceSet* set = group.GetModesSet())
            return new QLRUserModeModelObject(&group, set, which);
        return nullptr;
    default:
        return nullptr;
    }
}

// Must list the same classes as the switch of MakeGroupElement. A class missing here would go to
// the base class instead, and one listed here alone would end in a plain false.
bool IsGroupList(OSType elementClass) {
    switch (elementClass) {
    case FourCC("Cate"):
    case FourCC("CptA"):
    case FourCC("Devi"):
    case FourCC("Post"):
    case FourCC("FFil"):
    case FourCC("Mode"):
        return true;
    default:
        return false;
    }
}

// The made object, when there is one, answers.
bool Answer(CPModelObject* made, CPModelObject*& element) {
    // Turns a null pointer into a false result and leaves element as the caller had it.
    if (made == nullptr)
        return false;
    element = made;
    return true;
}

}  // namespace

bool QLRUserPreferences::CountElements(OSType elementClass, std::int32_t& count) {
    // A missing set counts as empty, and more is added in either case: with five categories "Cate"
    // counts 6, and without a set it counts 1.
    const auto countOf = [&count](CPResourceSet* set, std::int32_t more) {
        count = (set != nullptr ? set->CountResources() : 0) + more;
        return true;
    };
    switch (elementClass) {
    case FourCC("Cate"):
        return countOf(GetCategoriesSet(), 1);
    case FourCC("CptA"):
        return countOf(GetComptesSet(), 0);
    case FourCC("Devi"):
        return countOf(GetDevisesSet(), 0);
    case FourCC("Post"):
        return countOf(GetPostesSet(), 0);
    case FourCC("FFil"):
        return countOf(GetFiltersSetsSet(), 1);
    case FourCC("Mode"):
        return countOf(GetModesSet(), 1);
    case FourCC("Modu"):
        count = static_cast<std::int32_t>(mModules.GetCount());
        return true;
    default:
        return CPDefinedModelObject::CountElements(elementClass, count);
    }
}

bool QLRUserPreferences::GetElement(OSType elementClass, std::int32_t index, CPModelObject*& element) {
    if (elementClass == QLRUserModuleCreatorObject::kClass) {
        // Indexes start at 1. The test for values below 1 comes first because a negative index
        // would turn into a large unsigned number in the cast.
        if (index < 1 || static_cast<std::uint32_t>(index) > mModules.GetCount())
            return false;
        // The module's own interface, which stays the module's.
        return Answer(mModules.GetObjectAt(static_cast<std::uint32_t>(index))->GetModelObject(), element);
    }
    // Classes that are not lists of the group are left to the base class, which GetElementNamed
    // and CreateElement do in the same way.
    if (!IsGroupList(elementClass))
        return CPDefinedModelObject::GetElement(elementClass, index, element);
    return Answer(MakeGroupElement(*this, elementClass, CPResourceModelObject::ByIndex{index}), element);
}

bool QLRUserPreferences::GetElementNamed(OSType elementClass, ConstStringPtr name, CPModelObject*& element) {
    if (!IsGroupList(elementClass))
        return CPDefinedModelObject::GetElementNamed(elementClass, name, element);
    return Answer(MakeGroupElement(*this, elementClass, name), element);
}

bool QLRUserPreferences::GetElementById(OSType elementClass, std::int16_t id, CPModelObject*& element) {
    // No test for the class beforehand: one that is not a list of the group gives a null object,
    // and so a false result.
    return Answer(MakeGroupElement(*this, elementClass, CPResourceModelObject::ByID{id}), element);
}

bool QLRUserPreferences::CreateElement(OSType elementClass, CPModelObject*& element) {
    // The creator object is built on the group itself rather than on a record in one of its sets.
    if (elementClass == QLRUserModuleCreatorObject::kClass)
        return Answer(new QLRUserModuleCreatorObject(*this), element);
    if (!IsGroupList(elementClass))
        return CPDefinedModelObject::CreateElement(elementClass, element);
    // QLRNewRecord takes the place of an index, name or id and asks the list object for a new
    // record.
    return Answer(MakeGroupElement(*this, elementClass, QLRNewRecord{}), element);
}
