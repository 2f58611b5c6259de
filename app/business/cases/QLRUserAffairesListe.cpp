/*
 * Fits the group's business cases into the general record list, which runs the display and the
 * commands and calls back here for what is particular to them. The structure, handler and provider
 * sit in a base placed before the list, so they exist before it is built and outlast it. Changes
 * reach each account by name, because an account numbers its cases in its own way.
 */
#include "app/business/cases/QLRUserAffairesListe.h"

#include "app/business/cases/QLRUserAffaireFilters.h"
#include "app/group/analyses/QLRUserGroupSlot.h"
#include "documents/account/QLRCompte.h"
#include "framework/storage/sets/CPResourceSet.h"

namespace {

// "Nouveau nom pour l'affaire ?" and the question of joining two business cases.
constexpr std::int16_t kAffaireTexts = 609;
constexpr std::int16_t kAffairesColorWidth = 80;
constexpr QLRListColumn kAffairesColumns[] = {{1, 250}};
// Page setup, sort and column header records; the accounts keep copies; "^1 (Liste des affaires)".
const QLRUserListeSpec kAffairesListeSpec{1037, 1050, 10010, true, kAffairesColumns, 38};

}  // namespace

// The provider keeps to the other two parts by address, so it must stay declared after them. The
// group is dereferenced at once and cannot be null.
QLRUserAffairesParts::QLRUserAffairesParts(QLRUserPreferences* group)
    : mListStructure(group->GetAffairesSet()), mListHandler(group), mListProvider(&mListHandler, &mListStructure) {}

QLRUserAffairesListe::QLRUserAffairesListe(QLRUserPreferences* group)
    : QLRUserAffairesParts(group), QLRUserRecordListe(group, kAffairesListeSpec) {
    qlr_group_slot::GroupSlot<QLRUserAffairesListe>(*group) = this;
}

QLRUserAffairesListe::~QLRUserAffairesListe() {
    // The list's base is still alive at this point, so the group can still be asked for.
    qlr_group_slot::LeaveGroupSlot(*GetUserPreferences(), this);
}

QLRUserAffairesListe* QLRUserAffairesListe::GetGroupListe(QLRUserPreferences& group) {
    return qlr_group_slot::GroupSlot<QLRUserAffairesListe>(group);
}

void QLRUserAffairesListe::SetData() {
    BindParts(&mListStructure, &mListProvider, mListHandler.GetResourceSet());
}

bool QLRUserAffairesListe::GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                                                std::uint16_t& width, std::uint16_t& minimum,
                                                std::uint16_t& maximum, StringPtr title, std::uint16_t& style,
                                                std::int16_t& beforeColumn) {
    // The inherited description comes first, as it fills in every value; only the colour column's
    // width and style are then replaced.
    if (!QLRUserRecordListe::GetColumnDescription(column, show, visibleIfNew, width, minimum, maximum, title, style,
                                                  beforeColumn))
        return false;
    if (column == kColorField) {
        width = kAffairesColorWidth;
        style = 0;
    }
    return true;
}

bool QLRUserAffairesListe::RenameRecord(std::int64_t id) {
    // The viewer's ids are 64 bits wide, while the records of this set use 16.
    return RenameWithAccounts(static_cast<std::int16_t>(id), *mListHandler.GetResourceSet(), kAffaireTexts,
                              mListProvider);
}

void QLRUserAffairesListe::UpdateAccountRecord(std::int16_t id, ConstStringPtr oldName, QLRCompte& compte,
                                               bool create, bool overwrite) {
    compte.ImportAffaireFromGroup(*GetUserPreferences(), id, oldName, create, overwrite);
}

void QLRUserAffairesListe::RenameInAccount(std::int16_t, ConstStringPtr oldName, ConstStringPtr newName,
                                           QLRCompte& compte) {
    // The group's id is ignored, as the account is searched by name. If the account has "Salon" as
    // 8 and "Jardin" as 12, renaming the first to the second ends in ReplaceAffaire(8, 12).
    RenameInCompteSet(compte.GetAffairesSet(), oldName, newName,
                      [&compte](std::int16_t old, std::int16_t bearer) { compte.ReplaceAffaire(old, bearer); });
}

void QLRUserAffairesListe::DeleteFromAccount(ConstStringPtr name, QLRCompte& compte) {
    DeleteFromCompteSet(compte.GetAffairesSet(), name);
}

QLRDetailFilter* QLRUserAffairesListe::NewRecordDetail(std::int16_t id) {
    return NewUserAffaireDetail(*GetUserPreferences(), id);
}
