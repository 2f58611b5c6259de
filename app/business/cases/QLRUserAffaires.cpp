/*
 * Shows the group's business cases month by month and supplies what the general analysis needs to
 * draw and open them. For a row, PrepareRow turns its position into a case id and gathers that
 * case's months from the group's totals; for a cell, MakeCellDetail builds the filter that lists
 * the operations behind it. Commands on the records go through a QLRUserAffairesHandler made for
 * the occasion. The VAT choice lives both in mPrefs and in the totals shared by the group, and
 * SetDisplayTTC is where the two are set together. The group must have a set of business cases,
 * because the constructor dereferences it.
 */
#include "app/business/cases/QLRUserAffaires.h"

#include "app/account/analyses/table/QLRRecordCellDetails.h"
#include "app/business/cases/QLRUserAffaireFilters.h"
#include "app/group/QLRUserResourceHandler.h"
#include "app/group/analyses/QLRUserGroupSlot.h"
#include "documents/group/QLRUserPreferences.h"
#include "documents/group/QLRUserTotaux.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"

namespace {

// Figures as counted; a detail lists what its line shows.
constexpr QLRAnalysisShape kAffairesShape{.layout = QLRAnalysisLayout::kMonthsWithObjectifs,
                                          .detailsByLine = true,
                                          .fewerMonthsIsOne = true};
constexpr std::int16_t kAffairesTitle = 39;
// The string list UpdateTitle reads; the two constants below are entries in it.
constexpr std::int16_t kAffairesVATTitles = 375;
constexpr std::int16_t kAffairesWithoutVAT = 48;
constexpr std::int16_t kAffairesWithVAT = 50;

}  // namespace

QLRUserAffairesRows::QLRUserAffairesRows(CPTable& table, QLRUserPreferences& group, CPResourceSet& affaires)
    : CPResourceTableHeader(table, affaires, true), mGroup(group) {}

void QLRUserAffairesRows::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) {
    CPResourceTableHeader::GetEntryName(entry, text, style, color);
    UserAffaire record;
    // The inherited call has already filled in a colour, which stays when the entry has no id or
    // its record cannot be read.
    if (const std::int16_t id = GetEntryID(entry); id != 0 && GetSet().SafeGet(id, &record, sizeof record))
        mGroup.GetColor(static_cast<std::int16_t>(record.colorID), color, nullptr);
}

// ---- Module ----

QLRUserAffaires::QLRUserAffaires(QLRUserPreferences& group, bool registered)
    : QLRUserAnalysis_T(group, kModuleNumber, kModuleID, kAffairesShape, registered,
                        {[&group](QLRUserAffairesPrefs& prefs) { group.GetAffairesPrefs(prefs); },
                         [&group](const QLRUserAffairesPrefs& prefs) { group.SetAffairesPrefs(prefs); },
                         &QLRUserAffairesPrefs::showObjectifs}),
      mRegistered(registered),
      mAffaires(group.GetAffairesSet()),
      mTotaux(group.GetUserTotaux()),
      mRows(GetTable(), group, *group.GetAffairesSet()) {
    using namespace qlr_toto_message;
    GetTable().FollowTotals(mTotaux, {kRecomputed, kAccountAdded, kAffaireChanged});
    using namespace qlr_affaires_command;
    GetAnalysis().SetRecordCommands({kEditAffaire, kRenameAffaire, kMergeAffaires},
                                    {{kAffairesSettings, kSortAffaires, mAffaires, false, true}});
    // The address is handed over, not the value, so later changes to mPrefs.display_ttc are
    // visible through it and mPrefs must stay in place.
    GetAnalysis().SetVATFlag(&mPrefs.display_ttc);
    // Brings the stored setting down to 0 or 1: a stored 5, for instance, becomes 1.
    mPrefs.display_ttc = mPrefs.display_ttc != 0 ? 1 : 0;
    // Only a registered module takes the group's slot, replacing whatever pointer was there;
    // others can exist beside it without being found by GetGroupModule.
    if (mRegistered)
        qlr_group_slot::GroupSlot<QLRUserAffaires>(group) = this;
}

QLRUserAffaires::~QLRUserAffaires() {
    // A module that never took the slot must not touch it, or it could disturb the registered one.
    if (mRegistered)
        qlr_group_slot::LeaveGroupSlot(GetUserPreferences(), this);
}

QLRUserAffaires* QLRUserAffaires::GetGroupModule(QLRUserPreferences& group) {
    return qlr_group_slot::GroupSlot<QLRUserAffaires>(group);
}

bool QLRUserAffaires::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // Answered before the inherited validation, which is not consulted for this command.
    if (command == qlr_affaires_command::kSuiviAffaires) {
        enabled = true;
        marked = false;
        return true;
    }
    return QLRUserAnalysisModule::ValidateCommand(command, enabled, marked);
}

void QLRUserAffaires::OpenTable(CPWindow* window) {
    OpenOn(window, kAffairesTitle, kModuleID);
    SetDisplayMode(GetDisplayMode());
    // Passing the current choice back changes nothing in mPrefs, but it pushes the flag to the
    // shared totals, recomputes the table and sets the title. It comes after OpenOn because the
    // title needs a window.
    SetDisplayTTC(IsTTC());
}

void QLRUserAffaires::UpdateTitle() {
    CPPString suffix = CPPString::FromCString(" - ");
    // With display_ttc at 1 the suffix is " - " followed by entry 50 of list 375; at 0 it is entry
    // 48.
    suffix.Append(
        CPPString::FromStringList(kAffairesVATTitles, IsTTC() ? kAffairesWithVAT : kAffairesWithoutVAT).GetPtr());
    SetWindowTitle(kAffairesTitle, suffix.GetPtr());
}

void QLRUserAffaires::SetDisplayTTC(bool withVAT) {
    mPrefs.display_ttc = withVAT ? 1 : 0;
    // The flag is the group totals': the last view that sets it decides for every one.
    if (mTotaux != nullptr)
        mTotaux->SetAffairesWithVAT(withVAT);
    // Recomputing has to follow the change of flag in the totals; done earlier, the table would
    // show figures for the previous choice.
    GetTable().RecomputeAndBroadcast();
    UpdateTitle();
}

void QLRUserAffaires::EditObjectif(std::int16_t affaire) {
    UserAffaire record;
    // The whole record is passed with its size, and objectif is the field inside that same buffer
    // which is to be edited.
    EditRecordObjectif(*mAffaires, affaire, &record, sizeof record, record.objectif);
}

void QLRUserAffaires::ShowAffairesSettings() {
    QLRUserAffairesHandler(&GetUserPreferences()).OpenPreferences();
}

void QLRUserAffaires::ActOnRecords(QLRRecordAction action, CPResourceSet& set, bool,
                                   const CPArray_T<std::int16_t>& ids) {
    // The handler works on the set received from the caller, which need not be mAffaires.
    QLRUserAffairesHandler handler(&GetUserPreferences(), &set);
    ActThrough(handler, action, set, ids);
}

// ---- Row source ----

void QLRUserAffaires::PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) {
    // Rows count from 1 and cases come first. With four cases, rows 1 to 4 give their ids, while
    // row 5 and beyond give 0, which stands for no single case.
    const std::int16_t affaire =
        row >= 1 && row <= mAffaires->CountResources() ? mAffaires->GetIDAt(row, true) : std::int16_t{0};
    // The cast to the base is needed because the totals are read through a pointer to a member of
    // QLRTotaux.
    prepared.GatherMonths(GetPeriod(), earlierYears, static_cast<QLRTotaux*>(mTotaux), &QLRTotaux::GetAffaireTotals,
                          affaire);
    UserAffaire record;
    // The objective is filled in only from a record that was read; otherwise the prepared row
    // keeps the value it came with.
    if (affaire != 0 && mAffaires->SafeGet(affaire, &record, sizeof record))
        prepared.objectif = record.objectif;
}

QLRDetailFilter* QLRUserAffaires::MakeCellDetail(const QLRAnalysisCellPlace& place, bool open) {
    QLRAffaireDetailOptions options;
    // With VAT the VAT part counts with the amount; without it, it is set apart.
    options.vatApart = !IsTTC();
    // Both options follow the same choice: with VAT, vatApart is false and the basis is 2; without
    // it, vatApart is true and the basis is 0.
    options.basis = IsTTC() ? qlr_affaire_detail::kWithVAT : 0;
    options.mask = place.statusMask;
    options.side = place.side;
    QLRUserPreferences& group = GetUserPreferences();
    // The callbacks cover, in order, one case in a month, one case over a range, every case in a
    // month, every case over a range, and editing an objective. They capture local variables by
    // reference, so they must be called before this method returns and never be kept.
    return MakeRecordCellDetail(
        place, *mAffaires, open,
        {[&](std::int16_t id, std::uint16_t month, std::uint16_t year) -> QLRDetailFilter* {
             return new QLRUserAffairesAffaireMonthDetailFilter(group, options, id, month, year);
         },
         [&](std::int16_t id, const QLRMonthRange& months) -> QLRDetailFilter* {
             return new QLRUserAffairesAffaireMonthsDetailFilter(group, options, id, months.firstMonth,
                                                                 months.firstYear, months.lastMonth, months.lastYear);
         },
         [&](std::uint16_t month, std::uint16_t year) -> QLRDetailFilter* {
             // The false leaves out operations that carry no case, as a filter for any case would
             // otherwise accept them too.
             return new QLRUserAffairesMonthDetailFilter(group, options, false, month, year);
         },
         [&](const QLRMonthRange& months) -> QLRDetailFilter* {
             return new QLRUserAffairesMonthsDetailFilter(group, options, false, months.firstMonth, months.firstYear,
                                                          months.lastMonth, months.lastYear);
         },
         [this](std::int16_t id) { EditObjectif(id); }});
}

void QLRUserAffaires::GetPrintTitles(StringPtr title, StringPtr bracketed) {
    GetUserPreferences().GetFileName(title);
    // A Pascal string starts with its length, so a zero there makes the bracketed part empty.
    bracketed[0] = 0;
}
