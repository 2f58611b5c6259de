#include "documents/group/QLRUserSets.h"

#include "documents/group/QLRUserPreferences.h"
#include "model/context/QLREditorServices.h"

#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "model/records/RecordRegistry.h"

#include <cstring>
#include <vector>

namespace {

// Titles and new-record names of the group's lists (string list 359), of its business lists (633)
// and the questions of the colour table (353).
constexpr std::int16_t kGroupTitles = 359;
constexpr std::int16_t kBusinessTitles = 633;
constexpr std::int16_t kColorQuestions = 353;
constexpr std::int16_t kColorName = 2;
constexpr std::int16_t kImportColorsByName = 12;
constexpr std::int16_t kDicoPrompt = 59;
constexpr std::int16_t kColumnsPrompt = 44;

constexpr std::uint16_t kOptionKey = 0x0800;
// A colour's name: at most 20 characters in its 22 bytes.
constexpr int kColorNameLength = 20;

constexpr QLRSetText T359(std::int16_t index) {
    return {kGroupTitles, index};
}
constexpr QLRSetText T633(std::int16_t index) {
    return {kBusinessTitles, index};
}

// The three components swapped when the storage's byte order is the other one.
CPRecordConverter_T<RGBColor> ColorConverter() {
    auto swap = [](RGBColor& color, const CPDataEncoding& encoding) {
        if (CPDataEncoding::SwapsIntegers(encoding))
            color = Swapped(color);
    };
    return {swap, swap};
}

}  // namespace

// ---- Order and preference sets -------------------------------------------------------------------

QLRUserResIndexesSet::QLRUserResIndexesSet(CPResourceStorage* storage)
    : CPResourceSet(storage, FourCC("HIER"), kVariableSize) {}

QLRUserPreferencesSet::QLRUserPreferencesSet(CPResourceStorage* storage)
    : CPResourceSet(storage, FourCC("PREF"), kVariableSize) {}

void QLRUserPreferencesSet::ConvertToStorage(std::int16_t id, void* data, std::uint32_t size,
                                             const CPDataEncoding& encoding) {
    if (ConvertFixedRecord(PrefsOwner::kGroup, id, data, size, encoding, RecordDirection::kToStorage) ==
        FixedRecordConversion::kUnknown)
        Beep();
}

void QLRUserPreferencesSet::ConvertFromStorage(std::int16_t id, void* data, std::uint32_t size,
                                               const CPDataEncoding& encoding) {
    if (ConvertFixedRecord(PrefsOwner::kGroup, id, data, size, encoding, RecordDirection::kFromStorage) ==
        FixedRecordConversion::kUnknown)
        Beep();
}

// ---- The colour table --------------------------------------------------------------------------

QLRUserColorsSet::QLRUserColorsSet(QLRUserPreferences* groupe, UserColorItem* colors)
    : CPResourceSet_T<RGBColor>(this, FourCC("COLO"), ColorConverter()), mGroupe(groupe), mColors(colors) {}

std::int16_t QLRUserColorsSet::GetUniqueID(TypeRef) {
    return 0;
}

bool QLRUserColorsSet::Exists(TypeRef, std::int16_t) {
    return false;
}

bool QLRUserColorsSet::ExistsNamed(TypeRef, ConstStringPtr) {
    return false;
}

void QLRUserColorsSet::AddResource(TypeRef, std::int16_t, const CPDataEncoding&, ConstStringPtr, const void*,
                                   std::uint32_t, std::int32_t* count) {
    if (count != nullptr)
        *count = 0;
}

void QLRUserColorsSet::RemoveResource(TypeRef, std::int16_t) {}

std::int32_t QLRUserColorsSet::CountResources(TypeRef) {
    return 0;
}

std::uint32_t QLRUserColorsSet::GetResourceSize(TypeRef, std::int16_t) {
    return 0;
}

std::uint32_t QLRUserColorsSet::ReadResource(TypeRef, std::int16_t, CPDataEncoding&, void*, std::uint32_t) {
    return 0;
}

StringPtr QLRUserColorsSet::GetName(TypeRef, std::int16_t, StringPtr name) {
    name[0] = 0;
    return name;
}

std::int16_t QLRUserColorsSet::GetIDByName(TypeRef, ConstStringPtr) {
    return 0;
}

std::int16_t QLRUserColorsSet::GetIDAt(TypeRef, std::int32_t) {
    return 0;
}

void QLRUserColorsSet::WriteResource(TypeRef, std::int16_t, const CPDataEncoding&, const void*, std::uint32_t) {}

void QLRUserColorsSet::SetName(TypeRef, std::int16_t, ConstStringPtr) {}

UserColorItem* QLRUserColorsSet::Entry(std::int16_t id) const {
    if (static_cast<std::uint16_t>(id) >= kColorCount)
        return nullptr;
    return &mColors[id];
}

StringPtr QLRUserColorsSet::GetTypeName(StringPtr name) {
    return ::GetListString(kGroupTitles, 18, name);
}

bool QLRUserColorsSet::Exists(std::int16_t id) {
    return Entry(id) != nullptr;
}

bool QLRUserColorsSet::ExistsNamed(ConstStringPtr name) {
    return FindNamed(name) >= 0;
}

std::int16_t QLRUserColorsSet::GetIDByName(ConstStringPtr name) {
    const std::int16_t id = FindNamed(name);
    return id >= 0 ? id : 0;
}

std::int16_t QLRUserColorsSet::FindNamed(ConstStringPtr name) const {
    for (std::int16_t id = 0; id < kColorCount; ++id) {
        if (EqualPStrings(CPPString::FromPStringTruncated(mColors[id].name, kColorNameLength), name, false))
            return id;
    }
    return -1;
}

std::int16_t QLRUserColorsSet::GetIDAt(std::int32_t position, bool) {
    return static_cast<std::int16_t>(position - 1);
}

std::int32_t QLRUserColorsSet::IndexOf(std::int16_t id) {
    return id + 1;
}

StringPtr QLRUserColorsSet::GetNameAt(std::int32_t position, StringPtr name) {
    return GetName(static_cast<std::int16_t>(position - 1), name);
}

StringPtr QLRUserColorsSet::GetName(std::int16_t id, StringPtr name) {
    const UserColorItem* entry = Entry(id);
    if (entry == nullptr)
        return GetUndefinedName(name);
    CPPString::FromPStringTruncated(entry->name, kColorNameLength).CopyTo(name);
    return name;
}

std::uint32_t QLRUserColorsSet::GetResourceSize(std::int16_t) {
    return sizeof(RGBColor);
}

void QLRUserColorsSet::Get(std::int16_t id, RGBColor& color) {
    if (const UserColorItem* entry = Entry(id))
        color = entry->color;
}

void QLRUserColorsSet::Set(std::int16_t id, const RGBColor& color) {
    UserColorItem* entry = Entry(id);
    if (entry == nullptr)
        return;
    entry->color = color;
    SendID(cp_rsrc_message::kWritten, id);
}

void QLRUserColorsSet::SetName(std::int16_t id, StringPtr name) {
    UserColorItem* entry = Entry(id);
    if (entry == nullptr)
        return;
    SetRecordText(entry->name, sizeof entry->name, name, kColorNameLength);
    SendID(cp_rsrc_message::kRenamed, id);
}

bool QLRUserColorsSet::GetColor(std::int16_t id, RGBColor& color) {
    const UserColorItem* entry = Entry(id);
    if (entry == nullptr)
        return false;
    color = entry->color;
    return true;
}

void QLRUserColorsSet::InitRecord(std::int16_t, RGBColor& color) {
    color = RGBColor{};
}

void QLRUserColorsSet::RemoveResource(std::int16_t, std::int32_t) {}

bool QLRUserColorsSet::ImportsByPosition() {
    return !AskYesNoRes(kColorQuestions, kImportColorsByName);
}

bool QLRUserColorsSet::Edit(StringPtr name, RGBColor& color) {
    if ((GetCurrentKeyModifiers() & kOptionKey) != 0)
        return AskTextRes(kColorQuestions, kColorName, name);
    return GetEditorServices().EditColorDialog(name, color, mGroupe->GetEnumDialogPosition());
}

// ---- Accounts and their schedules -------------------------------------------------------------

QLRUserComptesSet::QLRUserComptesSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet)
    : QLRUserOrderedSet_T(groupe, T359(26), T359(27), storage, FourCC("CPTE"), orderSet, qlr_user_order::kComptes,
                          QLRRecordConverter<UserCompte>()) {}

QLRUserComptesEventsSet::QLRUserComptesEventsSet(CPResourceStorage* storage, CPResourceSet* comptes)
    : CPResourceSetArray_T(storage, FourCC("CEVT"), QLRRecordConverter<QLRUserEcheancierHeader>(),
                           QLRRecordConverter<QLRUserEcheancierItem>()),
      mComptes(comptes) {
    if (mComptes != nullptr)
        mComptes->AddListener(this);
}

void QLRUserComptesEventsSet::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t, void*) {
    if (kind == cp_rsrc_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(mComptes))
        PurgeRemovedComptes();
}

void QLRUserComptesEventsSet::PurgeRemovedComptes() {
    std::vector<std::int16_t> gone;
    const std::int32_t count = CountResources();
    for (std::int32_t position = 1; position <= count; ++position) {
        const std::int16_t id = GetIDAt(position, true);
        if (!mComptes->Exists(id))
            gone.push_back(id);
    }
    for (const std::int16_t id : gone)
        Remove(id);
}

// ---- Currencies, lists of the operations, budget ----------------------------------------------

QLRUserDevisesSet::QLRUserDevisesSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet)
    : QLRUserSortableSet_T(groupe, storage, orderSet, FourCC("DEVI"), qlr_user_order::kDevises, T359(15), T359(17)) {}

QLRUserCategoriesSet::QLRUserCategoriesSet(QLRUserPreferences* groupe, CPResourceStorage* storage,
                                           CPResourceSet* orderSet)
    : QLRUserSortableSet_T(groupe, storage, orderSet, FourCC("CATE"), qlr_user_order::kCategories, T359(2),
                           T359(3)) {}

QLRUserAffectationsSet::QLRUserAffectationsSet(QLRUserPreferences* groupe, CPResourceStorage* storage,
                                               CPResourceSet* orderSet)
    : QLRUserSortableSet_T(groupe, storage, orderSet, FourCC("AFFE"), qlr_user_order::kAffectations, T359(60),
                           T359(61)) {}

QLRUserModesSet::QLRUserModesSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet)
    : QLRUserSortableSet_T(groupe, storage, orderSet, FourCC("MODE"), qlr_user_order::kModes, T359(5), T359(6)) {}

QLRUserPostesSet::QLRUserPostesSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet,
                                   CPResourceSet* categories)
    : QLRUserOrderedSet_T(groupe, T359(22), T359(23), storage, FourCC("PBDG"), orderSet, qlr_user_order::kPostes,
                          QLRRecordConverter<Poste>(), QLRRecordConverter<BudgetItem>()) {
    SetSubItemSet(categories);
}

QLRUserPostesExtraSet::QLRUserPostesExtraSet(CPResourceStorage* storage)
    : CPResourceSetArray_T(storage, FourCC("PBDX"), QLRRecordConverter<PosteExtra>(),
                           QLRRecordConverter<PosteExtraItem>()) {}

// ---- Filters, selections, dictionary, presentations ---------------------------------------------

QLRUserFiltersSet::QLRUserFiltersSet(QLRUserPreferences* groupe, CPResourceStorage* storage)
    : QLRUserSet_T(groupe, T359(38), T359(39), groupe, storage, FourCC("FLTR")) {}

QLRUserFiltersSetsSet::QLRUserFiltersSetsSet(QLRUserPreferences* groupe, CPResourceStorage* storage,
                                             CPResourceSet* orderSet, CPResourceSet* filters)
    : QLRUserOrderedSet_T(groupe, T359(48), T359(49), storage, FourCC("FLTS"), orderSet,
                          qlr_user_order::kFiltersSets, kVariableSize) {
    SetSubItemSet(filters);
}

StringPtr QLRUserFiltersSetsSet::GetUndefinedName(StringPtr name) {
    return ::GetListString(kGroupTitles, 50, name);
}

QLRUserDicoSet::QLRUserDicoSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet)
    : QLRUserOrderedSet_T(groupe, T359(57), T359(58), storage, FourCC("TIER"), orderSet, qlr_user_order::kDico) {}

QLRUserOpSelectionsSet::QLRUserOpSelectionsSet(QLRUserPreferences* groupe, CPResourceStorage* storage,
                                               CPResourceSet* orderSet)
    : QLRUserOrderedSet_T(groupe, T359(36), T359(37), groupe, storage, FourCC("SEL "), orderSet,
                          qlr_user_order::kOpSelections) {}

QLRUserFacturesSelSet::QLRUserFacturesSelSet(QLRUserPreferences* groupe, CPResourceStorage* storage,
                                             CPResourceSet* orderSet)
    : QLRUserOrderedSet_T(groupe, T359(36), T359(37), storage, FourCC("FSEL"), orderSet,
                          qlr_user_order::kFacturesSelections, kVariableSize) {}

QLRUserColumnsSet::QLRUserColumnsSet(QLRUserPreferences* groupe, CPResourceStorage* storage)
    : QLRUserSet_T(groupe, T359(40), {}, storage, FourCC("UCOL"), kVariableSize) {}

QLRUserListColumnsSet::QLRUserListColumnsSet(QLRUserPreferences* groupe, CPResourceStorage* storage)
    : QLRUserSet_T(groupe, T359(41), {}, storage, FourCC("LCOL"), kVariableSize) {}

QLRUserFacturesColumnsSet::QLRUserFacturesColumnsSet(QLRUserPreferences* groupe, CPResourceStorage* storage)
    : QLRUserSet_T(groupe, T359(40), {}, storage, FourCC("FCOL"), kVariableSize) {}

// ---- The business lists -------------------------------------------------------------------------

QLRUserTauxTVASet::QLRUserTauxTVASet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet)
    : QLRUserSortableSet_T(groupe, storage, orderSet, FourCC("TVA "), qlr_user_order::kTauxTVA, T633(9), T633(10)) {}

QLRUserDeclarationsTVASet::QLRUserDeclarationsTVASet(QLRUserPreferences* groupe, CPResourceStorage* storage,
                                                     CPResourceSet* orderSet)
    : QLRUserSortableSet_T(groupe, storage, orderSet, FourCC("DTVA"), qlr_user_order::kDeclarationsTVA, T633(11),
                           T633(12)) {}

QLRUserAffairesSet::QLRUserAffairesSet(QLRUserPreferences* groupe, CPResourceStorage* storage,
                                       CPResourceSet* orderSet)
    : QLRUserSortableSet_T(groupe, storage, orderSet, FourCC("AFFA"), qlr_user_order::kAffaires, T633(13),
                           T633(14)) {}

// Title and new name are the other way round in the list.
QLRUserImmobilisationsSet::QLRUserImmobilisationsSet(QLRUserPreferences* groupe, CPResourceStorage* storage,
                                                     CPResourceSet* orderSet)
    : QLRUserSortableSet_T(groupe, storage, orderSet, FourCC("IMMO"), qlr_user_order::kImmobilisations, T633(18),
                           T633(17)) {}

QLRUserArticlesSet::QLRUserArticlesSet(QLRUserPreferences* groupe, CPResourceStorage* storage,
                                       CPResourceSet* orderSet)
    : QLRUserSortableSet_T(groupe, storage, orderSet, FourCC("ARTI"), qlr_user_order::kArticles, T633(15),
                           T633(16)) {}

QLRUserFamiliesSet::QLRUserFamiliesSet(QLRUserPreferences* groupe, CPResourceStorage* storage,
                                       CPResourceSet* orderSet, CPResourceSet* categories)
    : QLRUserOrderedSet_T(groupe, T633(19), T633(20), storage, FourCC("FCAT"), orderSet, qlr_user_order::kFamilies,
                          QLRRecordConverter<UserCatFamily>()) {
    SetSubItemSet(categories);
}

QLRUserExternLinksSet::QLRUserExternLinksSet(QLRUserPreferences* groupe, CPResourceStorage* storage)
    : QLRUserSet_T(groupe, T633(22), T633(23), storage, FourCC("EXTL"), QLRRecordConverter<QLRExternLink>()) {}

QLRExternIDResourceSet::QLRExternIDResourceSet(CPResourceStorage* storage)
    : CPResourceSet_T(storage, FourCC("EXID"), QLRRecordConverter<QLRExternID>()) {}

QLRUserTiersSet::QLRUserTiersSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet,
                                 QLRExternIDResourceSet* externIDs)
    : QLRUserSortableSet_T(groupe, storage, orderSet, FourCC("CLFO"), qlr_user_order::kTiers, T633(1), T633(2)),
      mExternIDs(externIDs) {}

// ---- The editors --------------------------------------------------------------------------------

bool QLRUserComptesSet::Edit(StringPtr name, UserCompte& record) {
    CPFileSpec groupFile;
    GetGroupe()->GetFileSpec(groupFile);
    return GetEditorServices().EditCompteEntryDialog(GetGroupe(), name, groupFile, record);
}

bool QLRUserDevisesSet::Edit(StringPtr name, Devise& record) {
    return GetEditorServices().EditDeviseDialog(name, record, GetGroupe()->GetMilliers());
}

bool QLRUserCategoriesSet::Edit(StringPtr name, Categorie& record) {
    std::int16_t noFamily = 0;
    return GetEditorServices().EditCategorieDialog(name, record, false, noFamily, false, GetGroupe()->GetNumberFormat(),
                                                   GetGroupe()->GetEnumDialogPosition());
}

bool QLRUserAffectationsSet::Edit(StringPtr name, Affectation& record) {
    return GetEditorServices().EditAffectationDialog(name, record, GetGroupe()->GetNumberFormat(),
                                                     GetGroupe()->GetEnumDialogPosition());
}

bool QLRUserModesSet::Edit(StringPtr name, Mode&) {
    Str255 title;
    return AskText(GetTypeName(title), name);
}

bool QLRUserPostesSet::Edit(StringPtr name, Poste& record) {
    return GetEditorServices().EditPosteDialog(GetGroupe(), name, record, GetGroupe()->GetEnumDialogPosition());
}

bool QLRUserDicoSet::Edit(StringPtr name, CPNullStruct&) {
    return AskTextRes(kGroupTitles, kDicoPrompt, name);
}

bool QLRUserColumnsSet::Edit(StringPtr name, void*, std::uint32_t) {
    return AskTextRes(kGroupTitles, kColumnsPrompt, name);
}

bool QLRUserListColumnsSet::Edit(StringPtr name, void*, std::uint32_t) {
    return AskTextRes(kGroupTitles, kColumnsPrompt, name);
}

bool QLRUserFacturesColumnsSet::Edit(StringPtr name, void*, std::uint32_t) {
    return AskTextRes(kGroupTitles, kColumnsPrompt, name);
}

bool QLRUserTauxTVASet::Edit(StringPtr name, TauxTVA& record) {
    return GetEditorServices().EditTauxTVADialog(name, record, GetGroupe()->GetNumberFormat());
}

bool QLRUserDeclarationsTVASet::Edit(StringPtr name, DeclarationTVA& record) {
    return GetEditorServices().EditDeclarationTVADialog(GetGroupe(), name, record);
}

bool QLRUserAffairesSet::Edit(StringPtr name, UserAffaire& record) {
    return GetEditorServices().EditAffaireDialog(name, record, GetGroupe()->GetNumberFormat(),
                                                 GetGroupe()->GetEnumDialogPosition());
}

bool QLRUserImmobilisationsSet::Edit(StringPtr name, Immobilisation& record) {
    return GetEditorServices().EditImmobilisationDialog(GetGroupe(), name, record, GetGroupe()->GetNumberFormat(),
                                                        GetGroupe()->GetEnumDialogPosition());
}

bool QLRUserArticlesSet::Edit(StringPtr name, Article& record) {
    QLRNumberFormat format = GetGroupe()->GetNumberFormat();
    format.decimales = GetGroupe()->GetArticleDecimals();
    return GetEditorServices().EditArticleDialog(GetGroupe(), name, record, format,
                                                 GetGroupe()->GetEnumDialogPosition());
}

bool QLRUserFamiliesSet::Edit(StringPtr name, UserCatFamily& record) {
    return GetEditorServices().EditCatFamilyDialog(name, record, GetGroupe()->GetEnumDialogPosition());
}

bool QLRUserExternLinksSet::Edit(StringPtr name, QLRExternLink& record) {
    return GetEditorServices().EditExternLinkDialog(name, record);
}

bool QLRUserTiersSet::Edit(StringPtr name, UserTiers& record) {
    return GetEditorServices().EditTiersDialog(name, record, true, GetGroupe()->GetNumberFormat(),
                                               GetGroupe()->GetEnumDialogPosition());
}
