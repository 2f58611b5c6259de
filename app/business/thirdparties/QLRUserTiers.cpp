/*
 * Builds the monthly balance table for one kind of third party and makes it reachable by type
 * code. PrepareRow fills a row from the group's shared totals, and MakeCellDetail turns a cell
 * into a filter over the operations behind it. The VAT choice lives both in the module's settings
 * and as a flag on those totals, so Activate and SetTTC pass it on. Registered modules are also
 * entered in a static map by group and kind: the constructor writes the slot, the destructor
 * clears it, and the type-code callback looks there before creating a module.
 */
#include "app/business/thirdparties/QLRUserTiers.h"

#include "app/account/analyses/table/QLRRecordCellDetails.h"
#include "app/business/thirdparties/QLRUserTiersDetailFilters.h"
#include "app/group/QLRUserResourceHandler.h"
#include "documents/group/QLRUserModuleCreatorObject.h"
#include "documents/group/QLRUserPreferences.h"
#include "documents/group/QLRUserTotaux.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <array>
#include <map>

namespace {

// Figures as counted; a detail lists what its line shows.
constexpr QLRAnalysisShape kTiersShape{.layout = QLRAnalysisLayout::kMonthsWithObjectifs,
                                       .detailsByLine = true,
                                       .fewerMonthsIsOne = true};
// Kinds 1 to 5: window titles of list 360, the ids the windows' places are kept under, type codes.
constexpr std::int16_t kTiersTitles[] = {27, 29, 33, 37, 35};
// These tables are read by position, kind - 1, and their values do not rise with the kind: kind 4
// has window 2020 and title 37, kind 5 has window 2019 and title 35. Sorting one table alone would
// mix up the kinds.
constexpr std::int16_t kTiersWindowIds[] = {2016, 2017, 2018, 2020, 2019};
constexpr OSType kTiersModuleKinds[] = {FourCC("eTiC"), FourCC("eTiF"), FourCC("eTiE"), FourCC("eTiO"),
                                        FourCC("eTiA")};
constexpr std::int16_t kTiersVATTitles = 375;
constexpr std::int16_t kTiersWithoutVAT = 48;
constexpr std::int16_t kTiersWithVAT = 50;
// The question offering the accounts of the follow-ups for opening (list 353).
constexpr std::int16_t kTiersOpenQuestion = 67;

// The group's registered module of each kind. The group document keeps slots for the modules it
// names; the balances by third party keep theirs here, by group.
std::map<const QLRUserPreferences*, std::array<QLRUserTiers*, 6>>& TiersModules() {
    // Built on first use and keyed by the group's address. The pointers are not owned: each module
    // clears its own slot when it is destroyed, while the group's entry stays in the map.
    static std::map<const QLRUserPreferences*, std::array<QLRUserTiers*, 6>> modules;
    return modules;
}

// Kinds 1 to 5 give 0 to 4. Any other kind also gives 0, the slot of kind 1, which keeps table
// reads in range; code that must tell the two apart tests IsKind first.
std::size_t KindSlot(std::uint8_t kind) {
    return qlr_tiers_kind::IsKind(kind) ? kind - 1 : 0;
}

}  // namespace

// The module keeps the address of `rows`, so the set must outlive it. QLRUserSubTiers ensures this
// by naming its resource set as the first base: it is built before the module and destroyed after
// it.
QLRUserTiers::QLRUserTiers(QLRUserPreferences& group, std::uint8_t kind, CPResourceSet& rows, bool registered)
    : QLRUserAnalysis_T(group, kModuleNumber, kModuleID, kTiersShape, registered,
                        {[&group](QLRUserTiersPrefs& prefs) { group.GetTiersPrefs(prefs); },
                         [&group](const QLRUserTiersPrefs& prefs) { group.SetTiersPrefs(prefs); },
                         &QLRUserTiersPrefs::showObjectifs}),
      mKind(kind),
      mRegistered(registered && qlr_tiers_kind::IsKind(kind)),
      mTiers(&rows),
      mTotaux(group.GetUserTotaux()),
      mRows(GetTable(), rows) {
    using namespace qlr_toto_message;
    // PrepareRow reads its figures from the group's totals and keeps no copy in the module, so the
    // table has to hear when those totals change.
    GetTable().FollowTotals(mTotaux, {kRecomputed, kAccountAdded, kTiersChanged});
    using namespace qlr_tiers_command;
    GetAnalysis().SetRecordCommands({kEditTiers, kRenameTiers, kMergeTiers},
                                    {{kTiersList, kSortTiers, mTiers, false, true}});
    GetAnalysis().SetVATFlag(&mPrefs.display_ttc);
    // A stored value such as 5 becomes 1, leaving the same two values that SetTTC writes.
    mPrefs.display_ttc = mPrefs.display_ttc != 0 ? 1 : 0;
    if (mRegistered)
        TiersModules()[&group][KindSlot(kind)] = this;
}

// A later registered module of the same kind takes over the slot, so an older one clears it only
// if it still points to itself.
QLRUserTiers::~QLRUserTiers() {
    if (!mRegistered)
        return;
    auto found = TiersModules().find(&GetUserPreferences());
    if (found == TiersModules().end())
        return;
    QLRUserTiers*& slot = found->second[KindSlot(mKind)];
    if (slot == this)
        slot = nullptr;
}

// The kind is tested first because KindSlot would otherwise answer an unknown kind with the module
// of kind 1. The look-up uses find, so asking about a group adds no entry for it.
QLRUserTiers* QLRUserTiers::GetGroupModule(QLRUserPreferences& group, std::uint8_t kind) {
    if (!qlr_tiers_kind::IsKind(kind))
        return nullptr;
    const auto found = TiersModules().find(&group);
    return found == TiersModules().end() ? nullptr : found->second[KindSlot(kind)];
}

OSType QLRUserTiers::GetModuleKind() {
    return qlr_tiers_kind::IsKind(mKind) ? kTiersModuleKinds[mKind - 1] : 0;
}

bool QLRUserTiers::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    if (command == qlr_tiers_command::kSuiviTiers) {
        enabled = true;
        marked = false;
        return true;
    }
    return QLRUserAnalysisModule::ValidateCommand(command, enabled, marked);
}

// The constructor does not touch the totals' VAT flag; the stored choice reaches them here, once
// the window is open. Setting the display mode to its own value applies the stored mode to that
// window.
void QLRUserTiers::Activate(CPWindow* window, bool keepTitle) {
    const std::size_t slot = KindSlot(mKind);
    OpenOn(window, kTiersTitles[slot], kTiersWindowIds[slot]);
    SetDisplayMode(GetDisplayMode());
    if (mTotaux != nullptr)
        mTotaux->SetTiersWithVAT(IsTTC());
    if (!keepTitle)
        UpdateTitle();
}

// For kind 2 with VAT, the title is item 29 of the window titles and the suffix is " - " followed
// by item 50 of list 375.
void QLRUserTiers::UpdateTitle() {
    CPPString suffix = CPPString::FromCString(" - ");
    suffix.Append(CPPString::FromStringList(kTiersVATTitles, IsTTC() ? kTiersWithVAT : kTiersWithoutVAT).GetPtr());
    SetWindowTitle(kTiersTitles[KindSlot(mKind)], suffix.GetPtr());
}

void QLRUserTiers::SetTTC(bool withVAT) {
    mPrefs.display_ttc = withVAT ? 1 : 0;
    // The flag is the group totals': the last module that sets it decides for every one.
    if (mTotaux != nullptr)
        mTotaux->SetTiersWithVAT(withVAT);
    // The order matters: rows are read from the totals, so recomputing before their flag is set
    // would gather figures on the old basis. The title comes last and reads the new setting
    // through IsTTC.
    GetTable().RecomputeAndBroadcast();
    UpdateTitle();
}

void QLRUserTiers::EditObjectif(std::int16_t tiers) {
    UserTiers record;
    EditRecordObjectif(*mTiers, tiers, &record, sizeof record, record.objectif);
}

void QLRUserTiers::EditRecordsList(bool) {
    QLRUserTiersHandler(&GetUserPreferences()).OpenPreferences();
}

void QLRUserTiers::ActOnRecords(QLRRecordAction action, CPResourceSet& set, bool,
                                const CPArray_T<std::int16_t>& ids) {
    // The handler works on the set the command came with, which need not be mTiers, and lives for
    // this one action.
    QLRUserTiersHandler handler(&GetUserPreferences(), &set);
    ActThrough(handler, action, set, ids);
}

// ---- Row source ----

void QLRUserTiers::PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) {
    // Rows count from 1. With 12 third parties, row 12 is the last one and row 13 gives id 0, for
    // which no objective is looked up and `prepared.objectif` is left as it was.
    const std::int16_t tiers = row >= 1 && row <= mTiers->CountResources() ? mTiers->GetIDAt(row, true) : std::int16_t{0};
    prepared.GatherMonths(GetPeriod(), earlierYears, static_cast<QLRTotaux*>(mTotaux), &QLRTotaux::GetTiersTotals,
                          tiers);
    UserTiers record;
    if (tiers != 0 && mTiers->SafeGet(tiers, &record, sizeof record))
        prepared.objectif = record.objectif;
}

QLRDetailFilter* QLRUserTiers::MakeCellDetail(const QLRAnalysisCellPlace& place, bool open) {
    QLRTiersDetailOptions options;
    options.moduleNumber = kModuleNumber;
    // With VAT the VAT part counts with the amount; without it, it is set apart.
    options.vatApart = !IsTTC();
    // With VAT the pair is vatApart false and basis 2; without it, vatApart true and basis 0.
    // splitLines keeps its default, true, so split lines are tested one by one.
    options.basis = IsTTC() ? qlr_tiers_detail::kWithVAT : 0;
    options.mask = place.statusMask;
    options.side = place.side;
    QLRUserPreferences& group = GetUserPreferences();
    // The callbacks are told apart by position: one third party for a month, then for a range, the
    // whole kind for a month, then for a range, and last the objective's edit. They refer to the
    // local `options`, so they must not be kept after this method returns.
    return MakeRecordCellDetail(
        place, *mTiers, open,
        {[&](std::int16_t id, std::uint16_t month, std::uint16_t year) -> QLRDetailFilter* {
             return new QLRUserTiersTiersMonthDetailFilter(group, options, id, month, year);
         },
         [&](std::int16_t id, const QLRMonthRange& months) -> QLRDetailFilter* {
             return new QLRUserTiersTiersMonthsDetailFilter(group, options, id, months.firstMonth, months.firstYear,
                                                            months.lastMonth, months.lastYear);
         },
         [&](std::uint16_t month, std::uint16_t year) -> QLRDetailFilter* {
             return new QLRUserTiersAllTiersMonthDetailFilter(group, options, mKind, month, year);
         },
         [&](const QLRMonthRange& months) -> QLRDetailFilter* {
             return new QLRUserTiersAllTiersMonthsDetailFilter(group, options, mKind, months.firstMonth,
                                                               months.firstYear, months.lastMonth, months.lastYear);
         },
         [this](std::int16_t id) { EditObjectif(id); }});
}

// ---- Kinds ----

QLRUserSubTiers::QLRUserSubTiers(QLRUserPreferences& group, std::uint8_t kind, bool registered)
    : QLRUserSubTiersResourceSet(group, kind),
      QLRUserTiers(group, kind, *static_cast<QLRUserSubTiersResourceSet*>(this), registered) {}

void RegisterTiersModuleKinds() {
    // The callback captures `kind` by value because it runs after the loop variable is gone.
    for (std::uint8_t kind = qlr_tiers_kind::kClient; kind <= qlr_tiers_kind::kAssocie; ++kind)
        QLRUserModuleCreatorObject::RegisterKind(
            kTiersModuleKinds[kind - 1],
            {QLRUserTiers::kModuleNumber, kTiersOpenQuestion,
             [kind](QLRUserPreferences& group) -> QLRUserModuleLink* {
                 if (QLRUserTiers* module = QLRUserTiers::GetGroupModule(group, kind))
                     return module;
                 // None open yet: the group's module of the kind, in a window of its own, which
                 // the group deletes with its other modules.
                 auto* module = new QLRUserSubTiers(group, kind, true);
                 // The constructor has already entered the module in its slot, so the next request
                 // for this kind finds it instead of creating a second one.
                 module->Activate(nullptr);
                 return module;
             }});
}
