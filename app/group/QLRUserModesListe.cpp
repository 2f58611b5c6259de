/*
 * Presents a group's modes as a one-column list and applies changes to accounts by name, because a
 * group id means nothing in an account's own set. The structure, handler and provider sit in a
 * separate base, listed first, so they exist before the viewer is built and outlive it. Renaming
 * starts from the list in RenameRecord, while the import, rename and delete methods each treat the
 * one account passed to them.
 */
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

}  // namespace

// The provider takes the addresses of the other two parts, so it must stay declared after them:
// members are built in declaration order, whatever order this list has.
QLRUserModesListeParts::QLRUserModesListeParts(QLRUserPreferences* group)
    : mListStructure(group->GetModesSet()), mListHandler(group), mListProvider(&mListHandler, &mListStructure) {}

QLRUserModesListe::QLRUserModesListe(QLRUserPreferences* group)
    : QLRUserModesListeParts(group), QLRUserDataViewer(group, true, 1054, 1064, 10020) {}

void QLRUserModesListe::SetData() {
    BindListParts(*this, &mListStructure, &mListProvider);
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
    return RenameWithAccounts(static_cast<std::int16_t>(id), *mListHandler.GetResourceSet(), kModeTexts,
                              mListProvider);
}

void QLRUserModesListe::UpdateAccountRecord(std::int16_t id, ConstStringPtr oldName, QLRCompte& compte, bool create,
                                            bool) {
    compte.ImportModeFromGroup(*GetUserPreferences(), id, oldName, create);
}

// The group id is ignored: the account's record is looked up by oldName, and the callback then
// moves uses between two ids of that account.
void QLRUserModesListe::RenameInAccount(std::int16_t, ConstStringPtr oldName, ConstStringPtr newName,
                                        QLRCompte& compte) {
    RenameInCompteSet(compte.GetModesSet(), oldName, newName,
                      [&compte](std::int16_t old, std::int16_t bearer) { compte.ReplaceMode(old, bearer); });
}

void QLRUserModesListe::DeleteFromAccount(ConstStringPtr name, QLRCompte& compte) {
    DeleteFromCompteSet(compte.GetModesSet(), name);
}

void QLRUserModesListe::GetRecordName(std::int16_t id, StringPtr name) {
    // Emptied first, so an id the set lacks yields an empty name instead of what the buffer held
    // before.
    name[0] = 0;
    CPResourceSet* modes = mListHandler.GetResourceSet();
    if (modes->Exists(id))
        modes->GetName(id, name);
}
