/*
 * Shows the group's categories, category families and allocations as lists, and links them to the
 * group's accounts. Each list pairs a parts structure, which supplies the rows, with a viewer
 * driven by a constant spec for its columns, title and saved records. SetData must bind the two
 * before rows can be named or opened, because until then the viewer holds no set. Renames and
 * deletions of categories and allocations are carried into an account by name, while families stay
 * in the group alone. Opening a row turns its index into a record id, then into a filter passed to
 * the group's detail opener.
 */
#include "app/group/analyses/QLRUserRecordListes.h"

#include "app/account/analyses/QLRTableView.h"
#include "app/group/analyses/QLRUserAnalysisDetailFilters.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/lists/CPListView.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/sets/CPResourceSetChoice.h"

namespace {

constexpr std::int16_t kListTitles = 360;
// One text list per kind of record: RenameRecord passes this one for categories and the next for
// allocations, so the shared rename asks its questions in the right words.
constexpr std::int16_t kCategorieTexts = 354;
constexpr std::int16_t kAffectationTexts = 355;
// Item 2 of this list is the heading of the families' extra column, read in GetFieldName.
constexpr std::int16_t kCategoriesTitles = 359;
// "Souhaitez-vous ouvrir tous les comptes Pro ?"
constexpr std::int16_t kProQuestions = 603;
constexpr std::int16_t kOpenProQuestion = 11;
// The same module number serves the test for unopened accounts and the call that opens them, so
// the question and its effect cover the same accounts.
constexpr std::int16_t kListeProComptes = 12;
// Every status, both sides, amounts with VAT.
constexpr std::uint16_t kListeEveryStatus = 7;
constexpr std::uint8_t kListeBothSides = 2;
constexpr std::uint8_t kListeWithVAT = 2;
constexpr std::int16_t kLeftAligned = qlr_align::kLeft;

// The type's texts read whole in the screen's font ("Droits écriture, logiciels"): wider than the
// 100 points the texts were measured against on the original screens.
constexpr QLRListColumn kCategoriesColumns[] = {{1, 250},
                                                {2, 170, kLeftAligned},
                                                {4, 120},
                                                {QLRUserCategoriesListe::kColorField, 80, kLeftAligned},
                                                {8, 0, kLeftAligned}};
// The first number of a column is a field number of the list's structure. kCategoriesField must
// therefore stay the number that GetFieldName and GetFieldText answer for.
constexpr QLRListColumn kFamillesColumns[] = {
    {1, 250}, {2, 80, kLeftAligned}, {QLRUserFamillesStructure::kCategoriesField, 300, kLeftAligned, 0, 1024}};
// The colour is field 3 here but field 5 for categories, so each list class has its own
// kColorField.
constexpr QLRListColumn kAffectationsColumns[] = {{1, 250},
                                                  {QLRUserAffectationsListe::kColorField, 100, kLeftAligned}};

// The viewer's three records (page setup, sort, column header) are passed as they stand: some lists
// share one.
const QLRUserListeSpec kAllCategoriesListeSpec{1036, 1046, 10006, true, kCategoriesColumns, 59};
// A list keeps a reference to its spec, and the spec a span over its column array. Both must
// outlive the list, which their static storage ensures.
const QLRUserListeSpec kRecettesListeSpec{1046, 1048, 10008, true, kCategoriesColumns, 48};
const QLRUserListeSpec kDepensesListeSpec{1047, 1047, 10007, true, kCategoriesColumns, 53};
const QLRUserListeSpec kEpargneListeSpec{1048, 1049, 10009, true, kCategoriesColumns, 58};
// False goes with the empty account overrides of the families' list, which has nothing to carry
// into accounts. Title item 0 leaves the window title empty.
const QLRUserListeSpec kFamillesListeSpec{1076, 1088, 10041, false, kFamillesColumns, 0};
const QLRUserListeSpec kAffectationsListeSpec{1038, 1051, 10011, true, kAffectationsColumns, 43};

}  // namespace

// ---- Shared steps ----

QLRUserRecordListe::QLRUserRecordListe(QLRUserPreferences* group, const QLRUserListeSpec& spec)
    : QLRUserDataViewer(group, spec.updatesComptes, spec.pageSetupID, spec.sortID, spec.columnHeaderID),
      mSpec(spec) {}

void QLRUserRecordListe::BindParts(CPDataStructure* structure, CPDataViewerResourceProvider* provider,
                                   CPResourceSet* set) {
    // Kept apart from the provider because names, ids and the index range are read straight from
    // the set.
    mSet = set;
    BindListParts(*this, structure, provider);
}

// The answer comes wholly from the spec's columns, so a list changes its initial layout by
// changing its array, not by overriding this method.
bool QLRUserRecordListe::GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                                              std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum,
                                              StringPtr title, std::uint16_t& style, std::int16_t& beforeColumn) {
    return DescribeListColumn(*this, mSpec.columns, column, show, visibleIfNew, width, minimum, maximum, title, style,
                              beforeColumn);
}

void QLRUserRecordListe::GetWindowTitle(StringPtr title) {
    // The title is a Pascal string whose first byte is its length, so this zero makes it empty
    // before the early return below.
    title[0] = 0;
    if (mSpec.titleItem == 0)
        return;
    CPPString text = CPPString::FromStringList(kListTitles, mSpec.titleItem);
    Str255 name{};
    GetUserPreferences()->GetFileName(name);
    // The group file's name takes the place of ^1 inside the text just read, before the result is
    // copied out within 255 characters.
    ReplaceParam(text.GetPtr(), 1, name);
    CopyPString(title, text.GetPtr(), 255);
}

void QLRUserRecordListe::GetRecordName(std::int16_t id, StringPtr name) {
    name[0] = 0;
    // An id that is not in the set, or a call before the set is bound, leaves the name empty.
    if (mSet != nullptr && mSet->Exists(id))
        mSet->GetName(id, name);
}

// The result is dropped: an index without a record simply opens nothing.
void QLRUserRecordListe::EditListRecord(std::int32_t index) {
    OpenRecordDetail(index);
}

bool QLRUserRecordListe::OpenRecordDetail(std::int32_t index) {
    // Indexes run from 1 to the count. With 5 records, 0 and 6 both return here, before the user
    // is asked anything about accounts.
    if (mSet == nullptr || index < 1 || index > mSet->CountResources())
        return false;
    // From here on the record is held by its id, no longer by its position in the list.
    const std::int16_t id = mSet->GetIDAt(index, true);
    QLRUserPreferences& group = *GetUserPreferences();
    // The question is put only when the module's accounts are not all open. A refusal does not
    // stop the detail, which then covers the accounts already open.
    if (!group.AreModuleComptesOpen(kListeProComptes) && AskYesNoRes(kProQuestions, kOpenProQuestion))
        group.OpenModuleComptes(kListeProComptes, false);
    // The derived list chooses the filter class, which is the only step of the opening that
    // differs between kinds of record. A null filter ends the opening with false.
    QLRDetailFilter* filter = NewRecordDetail(id);
    if (filter == nullptr)
        return false;
    // Set before the filter is handed over, so the detail starts with the balance shown.
    filter->SetShowBalance(true);
    GetCellDetailOpener().OpenGroupCellDetail(group, filter);
    return true;
}

// ---- Categories ----

StringPtr QLRUserCategoriesProvider::GetCellText(std::int32_t index, std::int16_t column, StringPtr text) {
    // The base fills the text for every column first, then the type column alone is overwritten
    // with the group's wording.
    QLRUserDataViewerResourceHandlerProvider::GetCellText(index, column, text);
    if (column == QLRCompteCategoriesProvider::kTypeField)
        QLRCompteCategoriesProvider::TypeCellText(GetResourceSet(), index, text, true);
    return text;
}

// The provider takes the addresses of the structure and the handler, so both are declared before
// it and are built first. Keep that member order.
QLRUserCategoriesParts::QLRUserCategoriesParts(QLRUserPreferences* group, CPResourceSet* set)
    : mListStructure(set), mListHandler(group, set), mListProvider(&mListHandler, &mListStructure) {}

// The parts are the first base class, so they exist before the viewer and are destroyed after it.
// Swapping the bases would break that order.
QLRUserCategoriesListe::QLRUserCategoriesListe(QLRUserPreferences* group, CPResourceSet* set,
                                               const QLRUserListeSpec& spec)
    : QLRUserCategoriesParts(group, set), QLRUserRecordListe(group, spec) {}

void QLRUserCategoriesListe::SetData() {
    BindParts(&mListStructure, &mListProvider, mListHandler.GetResourceSet());
}

bool QLRUserCategoriesListe::RenameRecord(std::int64_t id) {
    // The viewer passes 64-bit ids, but a resource id has 16 bits, hence the cast.
    return RenameWithAccounts(static_cast<std::int16_t>(id), *mListHandler.GetResourceSet(), kCategorieTexts,
                              mListProvider);
}

// The id is that of the group's record. The account keeps its own ids, so the old name is passed
// along with it.
void QLRUserCategoriesListe::UpdateAccountRecord(std::int16_t id, ConstStringPtr oldName, QLRCompte& compte,
                                                 bool create, bool overwrite) {
    compte.ImportCategorieFromGroup(*GetUserPreferences(), id, oldName, create, overwrite);
}

// The group's id goes unused, since the names are what match the two sets. The callback also
// ignores the second id, because RenameCategorie works from the new name.
void QLRUserCategoriesListe::RenameInAccount(std::int16_t, ConstStringPtr oldName, ConstStringPtr newName,
                                             QLRCompte& compte) {
    // The account's rename onto a name it has merges the two.
    RenameInCompteSet(compte.GetCategoriesSet(), oldName, newName,
                      [&compte, newName](std::int16_t old, std::int16_t) { compte.RenameCategorie(old, newName); });
}

void QLRUserCategoriesListe::DeleteFromAccount(ConstStringPtr name, QLRCompte& compte) {
    DeleteFromCompteSet(compte.GetCategoriesSet(), name);
}

QLRDetailFilter* QLRUserCategoriesListe::NewRecordDetail(std::int16_t id) {
    return new QLRUserCategorieDetailFilter(*GetUserPreferences(), id);
}

QLRUserListeAllCategories::QLRUserListeAllCategories(QLRUserPreferences* group)
    : QLRUserCategoriesListe(group, group->GetCategoriesSet(), kAllCategoriesListeSpec) {}

// The typed base is both the sub-set of categories and the list showing it. The sub-set is built
// first, then passed to the list as its own listed set.
QLRUserListeRecettes::QLRUserListeRecettes(QLRUserPreferences* group)
    : QLRUserTypedCategoriesListe_T(group, kRecettesListeSpec) {}

QLRUserListeDepenses::QLRUserListeDepenses(QLRUserPreferences* group)
    : QLRUserTypedCategoriesListe_T(group, kDepensesListeSpec) {}

QLRUserListeEpargne::QLRUserListeEpargne(QLRUserPreferences* group)
    : QLRUserTypedCategoriesListe_T(group, kEpargneListeSpec) {}

// ---- Families ----

QLRUserFamillesStructure::QLRUserFamillesStructure(CPResourceSet* families, CPResourceSet* categories)
    : QLRCatFamilyDataStructure(families), mCategories(categories) {}

// Only the added field is named here. Fields 1 to 3 are left to the family's own structure.
void QLRUserFamillesStructure::GetFieldName(std::int16_t n, StringPtr name) {
    if (n == kCategoriesField)
        CopyPString(name, CPPString::FromStringList(kCategoriesTitles, 2).GetPtr(), 255);
    else
        QLRCatFamilyDataStructure::GetFieldName(n, name);
}

void QLRUserFamillesStructure::GetFieldText(const void* record, std::int16_t n, StringPtr text, bool raw) {
    if (n != kCategoriesField) {
        QLRCatFamilyDataStructure::GetFieldText(record, n, text, raw);
        return;
    }
    // The raw flag has no effect on this field: the text is the joined names either way, and stays
    // empty for a family without categories.
    text[0] = 0;
    std::int16_t famille = 0;
    // The family's id is read from the first two bytes of the record. Copying them avoids assuming
    // that the untyped pointer is aligned.
    std::memcpy(&famille, record, sizeof famille);
    CPResourceSet* families = GetResourceSet();
    CPPString names;
    const std::int32_t count = families->CountSubItems(famille);
    for (std::int32_t n2 = 1; n2 <= count; ++n2) {
        const std::int16_t categorie = families->GetSubItemAt(famille, n2);
        // A sub-item whose category no longer exists is passed over before any separator is added,
        // so it leaves no stray comma.
        if (mCategories == nullptr || !mCategories->Exists(categorie))
            continue;
        Str255 name{};
        mCategories->GetName(categorie, name);
        // The separator depends on the text so far, not on n2. With "Eau" and "Gaz", the first
        // pass adds nothing before "Eau", and the second makes "Eau, " and then "Eau, Gaz". Past
        // the maximum length the text is cut.
        names = CPPString::ConcatTruncated(names.GetPtr(),
                                           names.Length() > 0 ? CPPString::FromCString(", ").GetPtr()
                                                              : CPPString().GetPtr(),
                                           CPPString::kMaxLength);
        names = CPPString::ConcatTruncated(names.GetPtr(), name, CPPString::kMaxLength);
    }
    CopyPString(text, names.GetPtr(), 255);
}

QLRUserFamillesParts::QLRUserFamillesParts(QLRUserPreferences* group)
    : mListStructure(group->GetFamiliesSet(), group->GetCategoriesSet()),
      mListProvider(group->GetFamiliesSet(), &mListStructure) {}

QLRUserFamillesListe::QLRUserFamillesListe(QLRUserPreferences* group)
    : QLRUserFamillesParts(group), QLRUserRecordListe(group, kFamillesListeSpec) {
    // "Catégories associées" (9052) is offered.
    SetOptionFlags(true, false, false, false, false);
}

void QLRUserFamillesListe::SetData() {
    BindParts(&mListStructure, &mListProvider, GetUserPreferences()->GetFamiliesSet());
}

// The family's present categories are copied, a second copy is offered for editing, and moves are
// made only once the choice is confirmed.
void QLRUserFamillesListe::ChooseFamilyCategories(std::int16_t famille) {
    CPResourceSet* families = GetUserPreferences()->GetFamiliesSet();
    CPResourceSet* categories = GetUserPreferences()->GetCategoriesSet();
    if (families == nullptr || categories == nullptr || !families->Exists(famille))
        return;
    // The ids are copied out first because the moves below change the very sub-items being read
    // here.
    CPArray_T<std::int16_t> current{8};
    const std::int32_t count = families->CountSubItems(famille);
    for (std::int32_t n = 1; n <= count; ++n)
        current.AddItem(families->GetSubItemAt(famille, n));
    // The dialog edits this copy, while the former list stays intact to tell which categories must
    // leave.
    CPArray_T<std::int16_t> chosen{8};
    for (std::uint32_t n = 1; n <= current.GetCount(); ++n) {
        std::int16_t id = 0;
        current.GetItem(n, id);
        chosen.AddItem(id);
    }
    Str255 title{};
    families->GetName(famille, title);
    // No category checked is a choice: the family then gathers none.
    if (!ChooseResourceSetRecords(title, *categories, chosen, false, nullptr, true))
        return;
    // Every former category leaves first, so that one left unchecked ends without a family.
    for (std::uint32_t n = 1; n <= current.GetCount(); ++n) {
        std::int16_t id = 0;
        current.GetItem(n, id);
        // Parent 0 stands for no family. If the family held 3 and 5 and the user checks 5 and 7,
        // then 3 and 5 both go to 0, and the next loop brings in 5 and 7, leaving 3 outside.
        families->MoveSubItem(id, 0);
    }
    for (std::uint32_t n = 1; n <= chosen.GetCount(); ++n) {
        std::int16_t id = 0;
        chosen.GetItem(n, id);
        families->MoveSubItem(id, famille);
    }
}

// The dialog is shown once per selected family, in turn. Cancelling one leaves that family alone
// and goes on to the next.
void QLRUserFamillesListe::ChooseCategories(std::int32_t) {
    CPRecordIndexes selected(8);
    GetSelectedRows(selected);
    CPResourceSet* families = GetUserPreferences()->GetFamiliesSet();
    for (std::uint32_t n = 1; n <= selected.GetCount(); ++n) {
        unsigned int index = 0;
        selected.GetItem(n, index);
        // Selected rows are indexes from 1, while the choice works on ids, so each one is
        // converted here.
        ChooseFamilyCategories(families->GetIDAt(static_cast<std::int32_t>(index), true));
    }
}

bool QLRUserFamillesListe::ClickCell(std::int32_t row, std::int16_t column, Point point, bool doubleClick,
                                     std::uint16_t modifiers) {
    // Single clicks, and double clicks in other columns, keep the viewer's usual handling.
    if (!doubleClick || column != QLRUserFamillesStructure::kCategoriesField)
        return QLRUserRecordListe::ClickCell(row, column, point, doubleClick, modifiers);
    // This acts on the selected rows, not on the row argument, so a double click with several
    // families selected asks for each of them.
    ChooseCategories(record_viewer_command::kExtraCommand);
    return true;
}

QLRDetailFilter* QLRUserFamillesListe::NewRecordDetail(std::int16_t id) {
    return new QLRUserFamilleDetailFilter(*GetUserPreferences(), false, kListeEveryStatus, kListeBothSides, kListeWithVAT, id);
}

// ---- Allocations ----

QLRUserAffectationsParts::QLRUserAffectationsParts(QLRUserPreferences* group)
    : mListStructure(group->GetAffectationsSet()),
      mListHandler(group),
      mListProvider(&mListHandler, &mListStructure) {}

QLRUserAffectationsListe::QLRUserAffectationsListe(QLRUserPreferences* group)
    : QLRUserAffectationsParts(group), QLRUserRecordListe(group, kAffectationsListeSpec) {
    // Registering lets the group reach this list through GetAffectationsListe. The destructor
    // undoes it, so the group does not keep a pointer to a destroyed list.
    if (group != nullptr)
        group->SetAffectationsListe(this);
}

QLRUserAffectationsListe::~QLRUserAffectationsListe() {
    QLRUserPreferences* group = GetUserPreferences();
    // The registration is cleared only if it is still this list's. If a second list has registered
    // since, closing the first leaves the second in place.
    if (group != nullptr && group->GetAffectationsListe() == this)
        group->SetAffectationsListe(nullptr);
}

void QLRUserAffectationsListe::SetData() {
    BindParts(&mListStructure, &mListProvider, mListHandler.GetResourceSet());
}

bool QLRUserAffectationsListe::RenameRecord(std::int64_t id) {
    return RenameWithAccounts(static_cast<std::int16_t>(id), *mListHandler.GetResourceSet(), kAffectationTexts,
                              mListProvider);
}

void QLRUserAffectationsListe::UpdateAccountRecord(std::int16_t id, ConstStringPtr oldName, QLRCompte& compte,
                                                   bool create, bool overwrite) {
    compte.ImportAffectationFromGroup(*GetUserPreferences(), id, oldName, create, overwrite);
}

void QLRUserAffectationsListe::RenameInAccount(std::int16_t, ConstStringPtr oldName, ConstStringPtr newName,
                                               QLRCompte& compte) {
    // Unlike the categories' callback, this one uses the second id: the allocation already bearing
    // the new name, to which the old one's operations are moved.
    RenameInCompteSet(compte.GetAffectationsSet(), oldName, newName,
                      [&compte](std::int16_t old, std::int16_t bearer) { compte.ReplaceAffectation(old, bearer); });
}

void QLRUserAffectationsListe::DeleteFromAccount(ConstStringPtr name, QLRCompte& compte) {
    DeleteFromCompteSet(compte.GetAffectationsSet(), name);
}

QLRDetailFilter* QLRUserAffectationsListe::NewRecordDetail(std::int16_t id) {
    return NewUserAffectationDetail(*GetUserPreferences(), id);
}
