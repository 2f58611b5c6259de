/*
 * Runs the record commands of a group's lists and ties group records to account records through
 * their names. A lookup goes from an operation to the id it holds in its account, then to that
 * record's name, then to the group id bearing the same name. The base class supplies plain
 * defaults over virtual set getters; the shared-list class adds prompts and usage checks and is
 * steered by a Traits table of member pointers, so five kinds of record run the same code. A merge
 * redirects the uses of a record before removing it.
 */
#include "app/group/QLRUserResourceHandler.h"

#include "app/account/editing/QLROperationDialogItems.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/sets/CPResourceSetChoice.h"
#include "model/context/QLRWindowServices.h"
#include "model/records/OperationRecords.h"

#include <vector>

namespace {

// Items of the handlers' string lists.
constexpr std::int16_t kRenamePrompt = 1;
constexpr std::int16_t kUsedWarning = 3;
constexpr std::int16_t kDeleteQuestion = 4;
constexpr std::int16_t kMergePrompt = 5;

}  // namespace

// The operation holds an id of the account's set, which can't be used in the group's. If it holds
// 7, named "Loyer" in the account, and the group has "Loyer" as 3, the result is 3.
std::int16_t QLRUserResourceHandler::FindForOperation(QLRCompte& compte, const Operation& operation) {
    return GroupRecordNamedAs(GetResourceSet(), GetCompteResourceSet(compte),
                              GetOperationResourceId(compte, operation));
}

std::int16_t QLRUserResourceHandler::FindForSousOperation(QLRCompte& compte, const Operation& operation,
                                                          const SousOperation& sousOperation) {
    return GroupRecordNamedAs(GetResourceSet(), GetCompteResourceSet(compte),
                              GetSousOperationResourceId(compte, operation, sousOperation));
}

StringPtr QLRUserResourceHandler::GetTitle(StringPtr text) {
    return GetResourceSet()->GetTypeName(text);
}

StringPtr QLRUserResourceHandler::GetListTitle(StringPtr text) {
    return GetTitle(text);
}

StringPtr QLRUserResourceHandler::GetSortCommandText(StringPtr text) {
    Str255 title;
    GetTitle(title);
    // The title is built in its own buffer and the joined text is cut at 255 characters, the most
    // a Pascal string's length byte can count.
    CPPString::ConcatTruncated(CPPString::FromCString("Trier les ").GetPtr(), title, 255).CopyTo(text);
    return text;
}

void QLRUserResourceHandler::Sort() {
    GetResourceSet()->SortIndex();
}

bool QLRUserResourceHandler::Modify(std::int16_t id) {
    Str255 name;
    GetResourceSet()->GetName(id, name);
    return GetResourceSet()->EditRecord(id, name, nullptr);
}

bool QLRUserResourceHandler::Rename(std::int16_t, ConstStringPtr) {
    return false;
}

// The default merges nothing and reports no change; a handler that supports merging overrides it,
// as the shared lists do.
bool QLRUserResourceHandler::Merge(const CPArray_T<std::int16_t>&) {
    return false;
}

// Removes at once, with no usage check and no question; the shared lists put both in front of the
// removal.
bool QLRUserResourceHandler::Delete(std::int16_t id) {
    GetResourceSet()->Remove(id);
    return true;
}

bool QLRUserResourceHandler::ExistsInGroup(QLRCompte& compte, std::int16_t compteID) {
    CPResourceSet* compteSet = GetCompteResourceSet(compte);
    // An account without this set, or without the record, counts as having no match, and GetName
    // is reached only for a record that exists.
    if (compteSet == nullptr || !compteSet->Exists(compteID))
        return false;
    Str255 name;
    compteSet->GetName(compteID, name);
    return GetResourceSet()->ExistsNamed(name);
}

bool QLRUserResourceHandler::CopyToSet(std::int16_t groupID, QLRCompte& compte) {
    CPResourceSet* groupSet = GetResourceSet();
    CPResourceSet* compteSet = GetCompteResourceSet(compte);
    std::vector<unsigned char> data(groupSet->GetResourceSize(groupID));
    Str255 name;
    groupSet->GetName(groupID, name);
    groupSet->Get(groupID, data.data(), static_cast<std::uint32_t>(data.size()));
    if (compteSet->ExistsNamed(name)) {
        // The existing record keeps its id, so operations of the account that hold this id now see
        // the group's data without being changed themselves.
        compteSet->Set(compteSet->GetIDByName(name), data.data(), static_cast<std::uint32_t>(data.size()));
        return false;
    }
    // A fresh id is taken from the account's set, since the group's id may already belong to
    // another record there.
    compteSet->Add(compteSet->GetUniqueID(), name, data.data(), static_cast<std::uint32_t>(data.size()));
    return true;
}

// ---- The three shared lists ---------------------------------------------------------------------

QLRUserSharedListHandler::QLRUserSharedListHandler(QLRUserPreferences* group, CPResourceSet* set,
                                                   const Traits& traits)
    : QLRUserResourceHandler(group), mSet(set), mTraits(traits) {}

CPResourceSet* QLRUserSharedListHandler::GetCompteResourceSet(QLRCompte& compte) {
    return (compte.*mTraits.compteSet)();
}

// Operations store ids unsigned while the sets use signed 16-bit ids; the cast bridges the two.
std::int16_t QLRUserSharedListHandler::GetOperationResourceId(QLRCompte&, const Operation& operation) {
    return static_cast<std::int16_t>(operation.*mTraits.operationField);
}

std::int16_t QLRUserSharedListHandler::GetSousOperationResourceId(QLRCompte&, const Operation&,
                                                                  const SousOperation& sousOperation) {
    // Kinds whose split lines carry no such field, such as modes, have a null pointer here. It
    // must be tested before it is applied, and 0 stands for no record.
    if (mTraits.sousOperationField == nullptr)
        return 0;
    return static_cast<std::int16_t>(sousOperation.*mTraits.sousOperationField);
}

void QLRUserSharedListHandler::OpenPreferences() {
    GetUserPreferences()->SetPreferencesPage(static_cast<std::uint16_t>(mTraits.prefsPage));
    GetWindowServices().OpenGroupPrefsDialog(GetUserPreferences(), mTraits.prefsPage);
}

// A given name is used without asking; a null one makes the method prompt. An empty given name is
// refused before the group is touched, so false means nothing was renamed.
bool QLRUserSharedListHandler::Rename(std::int16_t id, ConstStringPtr newName) {
    Str255 name;
    if (newName != nullptr) {
        if (newName[0] == 0)
            return false;
        CopyPString(name, newName, 255);
    } else {
        // The current name is loaded first because the prompt shares this buffer, which afterwards
        // holds the name to apply.
        mSet->GetName(id, name);
        if (!AskTextRes(mTraits.texts, kRenamePrompt, name) || name[0] == 0)
            return false;
    }
    (GetUserPreferences()->*mTraits.rename)(id, name);
    return true;
}

// The kept record is picked from the whole set, not just from ids. With ids 3, 5 and 8, keeping 5
// merges 3 and 8 into it, while keeping 9 merges all three into 9.
bool QLRUserSharedListHandler::Merge(const CPArray_T<std::int16_t>& ids) {
    Str255 title;
    GetListString(mTraits.texts, kMergePrompt, title);
    std::int16_t kept = 0;
    std::uint32_t position = PackDialogPoint(*GetUserPreferences()->GetEnumDialogPosition());
    const bool chosen = ChooseResourceSetRecord(title, *mSet, kept, false, &position);
    // The dialog's position is stored back before the answer is looked at, so a move is remembered
    // even when the user cancels.
    UnpackDialogPoint(position, *GetUserPreferences()->GetEnumDialogPosition());
    if (!chosen)
        return false;
    // CPArray_T counts its items from 1, so the last index is the count itself.
    for (std::uint32_t n = 1; n <= ids.GetCount(); ++n) {
        std::int16_t id = 0;
        ids.GetItem(n, id);
        // Skipping the kept record stops it from being merged into itself and then removed.
        // Existence is tested again on each turn because an earlier merge, or a duplicate in ids,
        // may already have removed the record.
        if (id != kept && mSet->Exists(id))
            MergeInto(id, kept);
    }
    return true;
}

void QLRUserSharedListHandler::MergeInto(std::int16_t id, std::int16_t kept) {
    (GetUserPreferences()->*mTraits.replace)(id, kept);
    // Removed last: were it to go before the replacement, the group's records would for a time
    // name an id that no longer exists.
    mSet->Remove(id);
}

bool QLRUserSharedListHandler::Delete(std::int16_t id) {
    Str255 user;
    GetUserPreferences()->GetFileName(user);
    // The buffer goes in holding the group's file name, and the check may write another name into
    // it; whatever it holds afterwards is what the warning shows.
    if ((GetUserPreferences()->*mTraits.isUsed)(id, user)) {
        Str255 message;
        GetListString(mTraits.texts, kUsedWarning, message);
        ReplaceParam(message, 1, user);
        ShowWarningAlert(message);
        return false;
    }
    Str255 question;
    Str255 name;
    GetListString(mTraits.texts, kDeleteQuestion, question);
    mSet->GetName(id, name);
    ReplaceParam(question, 1, name);
    if (!AskOkCancel(question))
        return false;
    // Reached only when the record is unused and the user has agreed; there are no uses to
    // redirect, unlike in a merge.
    mSet->Remove(id);
    return true;
}

namespace {

// Values are matched to the Traits fields by position alone. The two operation fields differ in
// type, but the page and the string list are both 16-bit numbers, so swapping those two would
// still compile.
const QLRUserSharedListHandler::Traits kCategorieTraits{
    &QLRCompte::GetCategoriesSet,
    &Operation::categorie,                          &SousOperation::categorie,
    &QLRUserPreferences::IsCategorieUsedInGroup,    &QLRUserPreferences::ReplaceCategorieInArticles,
    &QLRUserPreferences::RenameGroupCategorie,      6,
    354};

const QLRUserSharedListHandler::Traits kAffectationTraits{
    &QLRCompte::GetAffectationsSet,
    &Operation::affectation,                        &SousOperation::affectation,
    &QLRUserPreferences::IsAffectationUsedInGroup,  &QLRUserPreferences::ReplaceAffectationInGroup,
    &QLRUserPreferences::RenameGroupAffectation,    7,
    355};

// A mode belongs to the operation as a whole: the null split field makes
// GetSousOperationResourceId answer 0 for its split lines.
const QLRUserSharedListHandler::Traits kModeTraits{
    &QLRCompte::GetModesSet,
    &Operation::mode,                               nullptr,
    &QLRUserPreferences::IsModeUsedInGroup,         &QLRUserPreferences::ReplaceModeInFactures,
    &QLRUserPreferences::RenameGroupMode,           5,
    356};

const QLRUserSharedListHandler::Traits kTiersTraits{
    &QLRCompte::GetTiersSet,
    &Operation::tiers,                              &SousOperation::tiers,
    &QLRUserPreferences::IsTiersUsedInGroup,        &QLRUserPreferences::ReplaceTiersInFactures,
    &QLRUserPreferences::RenameGroupTiers,          16,
    611};

const QLRUserSharedListHandler::Traits kAffaireTraits{
    &QLRCompte::GetAffairesSet,
    &Operation::affaire,                            &SousOperation::affaire,
    &QLRUserPreferences::IsAffaireUsedInGroup,      &QLRUserPreferences::ReplaceAffaireInFactures,
    &QLRUserPreferences::RenameGroupAffaire,        17,
    609};

}  // namespace

// The short constructor delegates with the group's main set. The long one accepts another set but
// keeps the same traits.
QLRUserCategorieHandler::QLRUserCategorieHandler(QLRUserPreferences* group)
    : QLRUserCategorieHandler(group, group->GetCategoriesSet()) {}
QLRUserCategorieHandler::QLRUserCategorieHandler(QLRUserPreferences* group, CPResourceSet* set)
    : QLRUserSharedListHandler(group, set, kCategorieTraits) {}

QLRUserAffectationHandler::QLRUserAffectationHandler(QLRUserPreferences* group)
    : QLRUserAffectationHandler(group, group->GetAffectationsSet()) {}
QLRUserAffectationHandler::QLRUserAffectationHandler(QLRUserPreferences* group, CPResourceSet* set)
    : QLRUserSharedListHandler(group, set, kAffectationTraits) {}

QLRUserModeHandler::QLRUserModeHandler(QLRUserPreferences* group)
    : QLRUserModeHandler(group, group->GetModesSet()) {}
QLRUserModeHandler::QLRUserModeHandler(QLRUserPreferences* group, CPResourceSet* set)
    : QLRUserSharedListHandler(group, set, kModeTraits) {}

QLRUserTiersHandler::QLRUserTiersHandler(QLRUserPreferences* group)
    : QLRUserTiersHandler(group, group->GetTiersSet()) {}
// With a narrower set, choosing, naming and removing work on that set, while usage checks,
// replacements and renames still go through the group's own methods.
QLRUserTiersHandler::QLRUserTiersHandler(QLRUserPreferences* group, CPResourceSet* set)
    : QLRUserSharedListHandler(group, set, kTiersTraits) {}

QLRUserAffairesHandler::QLRUserAffairesHandler(QLRUserPreferences* group)
    : QLRUserAffairesHandler(group, group->GetAffairesSet()) {}
QLRUserAffairesHandler::QLRUserAffairesHandler(QLRUserPreferences* group, CPResourceSet* set)
    : QLRUserSharedListHandler(group, set, kAffaireTraits) {}
