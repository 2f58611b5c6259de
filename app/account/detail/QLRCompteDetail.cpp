/*
 * Creates the details of one account or of a whole group and runs the searches started from them.
 * A detail enters its owner's list of open details when constructed and leaves it when destroyed;
 * the factories create its views in between. NewSearch obtains a mask from the user and passes it
 * to SetSearch, which builds a selection from it, wraps that in a new filter and swaps the filter
 * in. NewSearchWindow leaves the present detail alone and starts another from a copy of its mask.
 * Both classes follow this path, but a group search also opens accounts first.
 */
#include "app/account/detail/QLRCompteDetail.h"

#include "app/account/detail/QLRCompteDetailFilters.h"
#include "app/account/detail/QLRUserDetailFilters.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserMasks.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/sets/CPResourceSetChoice.h"
#include "framework/storage/store/CPResourceStorage.h"
#include "model/context/QLREditorServices.h"
#include "model/records/MaskSelections.h"

namespace {

// The Option key's bit in the Mac event modifiers, tested against GetCurrentKeyModifiers.
constexpr std::uint16_t kOptionKeyBit = 0x0800;
// Each string list id is followed by the index of the string taken from it; the two values are
// passed to FromStringList together.
constexpr std::int16_t kCustomNames = 376;
constexpr std::int16_t kCustomName = 15;
constexpr std::int16_t kCompteTitles = 408;
constexpr std::int16_t kCompteEditorTitle = 12;
constexpr std::int16_t kGroupTitles = 407;
constexpr std::int16_t kGroupEditorTitle = 8;
constexpr std::int16_t kSearchDetail = 1;
// The group's searches take the accounts of this module choice.
constexpr std::uint8_t kSearchModule = 10;

// A stored selection's mask, chosen by the user; false when cancelled or unreadable.
bool ChooseStoredMask(CPResourceSet* selections, QLRSelectionMask& mask) {
    if (selections == nullptr)
        return false;
    std::int16_t id = 0;
    // Confirming the dialog is not enough: the id must also name a record that exists, as Get is
    // about to read it.
    if (!ChooseResourceSetRecord(CPPString().GetPtr(), *selections, id, false) || !selections->Exists(id))
        return false;
    // The accounts and groups hand over their sets as the plain base type, while reading a mask
    // needs the typed set; a set of another type counts as no choice.
    auto* masks = dynamic_cast<CPResourceSet_T<QLRSelectionMask>*>(selections);
    if (masks == nullptr)
        return false;
    try {
        // Reading into a local first keeps the caller's mask intact if Get throws. The old
        // contents are disposed of before being overwritten, and read is not disposed of, because
        // from then on the caller's mask answers for what it holds.
        QLRSelectionMask read;
        masks->Get(id, read);
        QLRSelectionMask::Dispose(mask);
        mask = read;
    } catch (const CPException&) {
        return false;
    }
    return true;
}

// The mask to search with: the stored one chosen with the option key, else the editor's.
template <typename Edit>
bool AskSearchMask(QLRSelectionMask& mask, CPResourceSet* selections, Edit edit) {
    // Cancelling the stored choice returns false and does not fall back to the editor.
    if ((GetCurrentKeyModifiers() & kOptionKeyBit) != 0)
        return ChooseStoredMask(selections, mask);
    return edit(mask);
}

}  // namespace

// ---- An account ----

QLRCompteDetail::QLRCompteDetail(QLRCompte& compte, CPCommandHandler* next, CPModelObject* modelOwner,
                                 QLRDetailFilter* filter, OSType defaultDevise, OSType displayDevise,
                                 std::uint8_t totalsMode, CPResourceSet* windowPositions, CPResourceSet* displayPrefs,
                                 bool ownsFilter)
    : QLRDetail(next, modelOwner, filter, defaultDevise, displayDevise, totalsMode, windowPositions, displayPrefs,
                ownsFilter),
      mCompte(compte) {
    // The detail registers before its views exist, so the owner's list can briefly hold one
    // without views. The account is kept by reference and must outlive the detail, whose
    // destructor still calls it.
    compte.GetOpenDetails().AddDetail(this);
}

QLRCompteDetail::~QLRCompteDetail() {
    mCompte.GetOpenDetails().RemoveDetail(this);
}

QLRCompteDetail* QLRCompteDetail::New(QLRCompte& compte, QLRDetailFilter* filter, std::uint8_t totalsMode,
                                      CPResourceSet* windowPositions, CPResourceSet* displayPrefs, bool ownsFilter) {
    // The account's own currency serves as both default and display currency, and the account is
    // both command handler and model owner.
    const OSType devise = compte.GetDevise();
    auto* detail = new QLRCompteDetail(compte, &compte, &compte, filter, devise, devise, totalsMode, windowPositions,
                                       displayPrefs, ownsFilter);
    try {
        detail->CreateViews(nullptr, nullptr, nullptr);
    } catch (...) {
        // Deleting runs the destructor, which takes the half-built detail off the open list again;
        // the exception then goes on to the caller.
        delete detail;
        throw;
    }
    return detail;
}

// Differs from New in that the caller picks the model owner and both currencies; commands still go
// to the account.
QLRCompteDetail* QLRCompteDetail::NewForBalances(QLRCompte& compte, CPModelObject* modelOwner,
                                                 QLRDetailFilter* filter, OSType defaultDevise, OSType displayDevise,
                                                 std::uint8_t totalsMode, CPResourceSet* windowPositions,
                                                 CPResourceSet* displayPrefs, bool ownsFilter) {
    auto* detail = new QLRCompteDetail(compte, &compte, modelOwner, filter, defaultDevise, displayDevise, totalsMode,
                                       windowPositions, displayPrefs, ownsFilter);
    try {
        detail->CreateViews(nullptr, nullptr, nullptr);
    } catch (...) {
        delete detail;
        throw;
    }
    return detail;
}

void QLRCompteDetail::NewSearch() {
    QLRSelectionMask mask;
    // Editing starts from a copy of the current search, so cancelling leaves that search
    // untouched. Without a search, the editor gets a fresh mask.
    if (HasSearch())
        QLRSelectionMask::Copy(mask, GetSearchMask());
    const bool chosen = AskSearchMask(mask, mCompte.GetSelectionsSet(), [this](QLRSelectionMask& edited) {
        CPPString title = CPPString::FromStringList(kCompteTitles, kCompteEditorTitle);
        return GetEditorServices().EditCompteSelectionMask(&mCompte, title.GetPtr(), edited, 0, true, true, false);
    });
    if (chosen)
        SetSearch(mask);
    // Reached after a choice and after a cancel alike, since the local mask needs disposal in both
    // cases.
    QLRSelectionMask::Dispose(mask);
}

void QLRCompteDetail::SetSearch(const QLRSelectionMask& mask) {
    // Native encoding is the fallback for an account without storage; otherwise the storage's
    // encoding is used, both to build the selection and to filter with it.
    CPDataEncoding encoding = CPDataEncoding::Native();
    if (CPResourceStorage* storage = mCompte.GetStorage())
        storage->GetEncoding(encoding);
    Handle selection = nullptr;
    // A failed build may already have allocated the handle, so it is disposed of here. Returning
    // now keeps the current filter and search mark.
    if (!BuildSelectionFromCompteMask(mask, selection, encoding, mCompte)) {
        DisposeHandle(selection);
        return;
    }
    const CPPString name = CPPString::FromStringList(kCustomNames, kCustomName);
    // From here the handle belongs with the filter and is not disposed of in this method.
    auto* filter = new QLRCompteSelectionDetailFilter(mCompte, false, 7, 2, selection, encoding, name.GetPtr());
    MarkSearch(mask);
    ReplaceFilter(filter);
}

void QLRCompteDetail::NewSearchWindow() {
    if (!HasSearch()) {
        mCompte.NewEmptySelection();
        return;
    }
    QLRSelectionMask mask;
    // The new selection gets its own copy, so the mask of this detail is not shared with it.
    QLRSelectionMask::Copy(mask, GetSearchMask());
    mCompte.NewSelection(mask);
    QLRSelectionMask::Dispose(mask);
}

// ---- The group ----

QLRUserDetail::QLRUserDetail(QLRUserPreferences& group, CPCommandHandler* next, CPModelObject* modelOwner,
                             QLRDetailFilter* filter, OSType defaultDevise, OSType displayDevise,
                             std::uint8_t totalsMode, CPResourceSet* windowPositions, CPResourceSet* displayPrefs,
                             bool ownsFilter)
    : QLRDetail(next, modelOwner, filter, defaultDevise, displayDevise, totalsMode, windowPositions, displayPrefs,
                ownsFilter),
      mGroup(group) {
    // Same pairing as for an account: added here, removed in the destructor, so the group must
    // outlive its details.
    group.GetOpenDetails().AddDetail(this);
}

QLRUserDetail::~QLRUserDetail() {
    mGroup.GetOpenDetails().RemoveDetail(this);
}

QLRUserDetail* QLRUserDetail::New(QLRUserPreferences& group, QLRDetailFilter* filter, std::uint8_t totalsMode,
                                  CPResourceSet* windowPositions, CPResourceSet* displayPrefs, bool ownsFilter) {
    // A group can hold several accounts, so its main currency is used for both default and
    // display.
    const OSType devise = group.GetMainDevise();
    auto* detail = new QLRUserDetail(group, &group, &group, filter, devise, devise, totalsMode, windowPositions,
                                     displayPrefs, ownsFilter);
    try {
        detail->CreateViews(nullptr, nullptr, nullptr);
    } catch (...) {
        delete detail;
        throw;
    }
    return detail;
}

// The module becomes the model owner while the group stays the command handler, and the caller
// supplies the currencies.
QLRUserDetail* QLRUserDetail::NewForModule(QLRUserPreferences& group, QLRModule& module, QLRDetailFilter* filter,
                                           OSType defaultDevise, OSType displayDevise, std::uint8_t totalsMode,
                                           CPResourceSet* windowPositions, CPResourceSet* displayPrefs,
                                           bool ownsFilter) {
    auto* detail = new QLRUserDetail(group, &group, &module, filter, defaultDevise, displayDevise, totalsMode,
                                     windowPositions, displayPrefs, ownsFilter);
    try {
        detail->CreateViews(nullptr, nullptr, nullptr);
    } catch (...) {
        delete detail;
        throw;
    }
    return detail;
}

void QLRUserDetail::NewSearch() {
    QLRSelectionMask mask;
    if (HasSearch())
        QLRSelectionMask::Copy(mask, GetSearchMask());
    // Same flow as for an account, but the stored masks come from the group's own set and the
    // editor works on the group.
    const bool chosen = AskSearchMask(mask, mGroup.GetOpSelectionsSet(), [this](QLRSelectionMask& edited) {
        CPPString title = CPPString::FromStringList(kGroupTitles, kGroupEditorTitle);
        return GetEditorServices().EditUserSelectionMask(&mGroup, title.GetPtr(), edited, 0, true, true, false);
    });
    if (chosen)
        SetSearch(mask);
    QLRSelectionMask::Dispose(mask);
}

void QLRUserDetail::SetSearch(const QLRSelectionMask& mask) {
    const CPDataEncoding encoding = CPDataEncoding::Native();
    Handle selection = nullptr;
    // The selection is built before accounts are opened, so a mask that cannot be converted
    // returns without opening them.
    if (!BuildSelectionFromMask(mask, selection, encoding, mGroup)) {
        DisposeHandle(selection);
        return;
    }
    const CPPString name = CPPString::FromStringList(kCustomNames, kCustomName);
    // A search of the group looks through all its accounts, not only those a person happened to open.
    mGroup.OpenModuleComptes(kSearchModule, false);
    // The filter gets the same module choice that was just opened; if the two differed, the search
    // could cover accounts that were not opened for it.
    auto* filter = new QLRUserSelectionDetailFilter(mGroup, kSearchModule, false, 7, 2, selection, encoding, name.GetPtr());
    MarkSearch(mask);
    ReplaceFilter(filter);
}

void QLRUserDetail::NewSearchWindow() {
    if (!HasSearch()) {
        // Without a search, the same detail is requested with no mask.
        mGroup.RunSelectionDetail(kSearchDetail);
        return;
    }
    QLRSelectionMask mask;
    QLRSelectionMask::Copy(mask, GetSearchMask());
    // The pointer refers to a local that is disposed of right after the call, so it must not be
    // kept beyond it.
    mGroup.RunSelectionDetail(kSearchDetail, &mask);
    QLRSelectionMask::Dispose(mask);
}
