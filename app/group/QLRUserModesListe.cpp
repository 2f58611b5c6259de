#include "app/group/QLRUserModesListe.h"

#include "app/group/QLRListColumns.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/lists/CPListView.h"
#include "framework/storage/sets/CPResourceSet.h"

namespace {

constexpr std::int16_t kModeTexts = 356;
constexpr std::int16_t kNewNamePrompt = 1;
constexpr std::int16_t kJoinQuestion = 2;
constexpr std::int16_t kComptesQuestions = 425;
constexpr std::int16_t kUpdateComptesQuestion = 84;

// The account's mode of that name; 0 for none.
std::int16_t ModeNamed(CPResourceSet& modes, ConstStringPtr name) {
    return modes.ExistsNamed(name) ? modes.GetIDByName(name) : 0;
}

}  // namespace

QLRUserModesListeParts::QLRUserModesListeParts(QLRUserPreferences* group)
    : mListStructure(group->GetModesSet()), mListHandler(group), mListProvider(&mListHandler, &mListStructure) {}

QLRUserModesListe::QLRUserModesListe(QLRUserPreferences* group)
    : QLRUserModesListeParts(group), QLRUserDataViewer(group, true, 1054, 1064, 10020) {}

void QLRUserModesListe::SetData() {
    SetDataStructure(&mListStructure, false);
    QLRDataViewer::SetData(&mListProvider, false);
    if (GetListView() != nullptr)
        GetListView()->SetCanDrag(true);
}

bool QLRUserModesListe::GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                                             std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum,
                                             StringPtr title, std::uint16_t& style, std::int16_t& beforeColumn) {
    if (!QLRDataViewer::GetColumnDescription(column, show, visibleIfNew, width, minimum, maximum, title, style,
                                             beforeColumn))
        return false;
    ApplyListColumns({{1, 0, qlr_align::kLeft}}, column, show, visibleIfNew, width, minimum, maximum, style);
    return true;
}

bool QLRUserModesListe::RenameRecord(std::int64_t id) {
    CPResourceSet* modes = mListHandler.GetResourceSet();
    const auto modeID = static_cast<std::int16_t>(id);
    const std::int32_t index = GetRecordIndex(id);
    Str255 oldName;
    modes->GetName(modeID, oldName);
    Str255 newName;
    CopyPString(newName, oldName, 255);
    if (!AskTextRes(kModeTexts, kNewNamePrompt, newName))
        return false;
    if (EqualPStrings(newName, oldName, true))
        return false;
    if (modes->ExistsNamed(newName) && !AskOkCancelRes(kModeTexts, kJoinQuestion))
        return false;
    QLRComptesFiles files(8);
    GetUserPreferences()->GetComptesFileSpecs(files, false);
    if (GetListFlag() && AskYesNoRes(kComptesQuestions, kUpdateComptesQuestion))
        RenameInAccounts(modeID, oldName, newName, files);
    return mListProvider.RenameRecord(index, newName);
}

void QLRUserModesListe::UpdateAccountRecord(std::int16_t id, ConstStringPtr oldName, QLRCompte& compte, bool create,
                                            bool) {
    compte.ImportModeFromGroup(*GetUserPreferences(), id, oldName, create);
}

void QLRUserModesListe::RenameInAccount(std::int16_t, ConstStringPtr oldName, ConstStringPtr newName,
                                        QLRCompte& compte) {
    CPResourceSet* modes = compte.GetModesSet();
    if (modes == nullptr)
        return;
    const std::int16_t old = ModeNamed(*modes, oldName);
    if (old == 0 || EqualPStrings(oldName, newName, true))
        return;
    const std::int16_t bearer = ModeNamed(*modes, newName);
    if (bearer == 0 || bearer == old) {
        Str255 name;
        CopyPString(name, newName, 255);
        modes->SetName(old, name);
        return;
    }
    compte.ReplaceMode(old, bearer);
}

void QLRUserModesListe::DeleteFromAccount(ConstStringPtr name, QLRCompte& compte) {
    CPResourceSet* modes = compte.GetModesSet();
    if (modes == nullptr)
        return;
    const std::int16_t id = ModeNamed(*modes, name);
    if (id != 0 && modes->CanRemoveRecord(id))
        modes->Remove(id);
}

void QLRUserModesListe::GetRecordName(std::int16_t id, StringPtr name) {
    name[0] = 0;
    CPResourceSet* modes = mListHandler.GetResourceSet();
    if (modes->Exists(id))
        modes->GetName(id, name);
}
