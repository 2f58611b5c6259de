/*
 * Counts an account's operations by category and allocation and shows them as a cross table whose
 * cells open the operations behind them. Three totalizers share the work, indexed by years back: 0
 * for the period, 1 and 2 for the same months earlier. PeriodChanged gives them their months, Open
 * and SetDisplayTTC their VAT choice, and PrepareRow reads a row from them. Rows and columns list
 * the records of their set first, and both PrepareRow and MakeCellDetail rely on that to tell a
 * record from the entries after it.
 */
#include "app/account/analyses/QLRCompteBilanCroise.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/account/detail/QLRCompteAnalysisDetailFilters.h"
#include "app/shell/QLRTexts.h"
#include "documents/account/QLRTotaux.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"

namespace {

constexpr std::int16_t kCroiseTitleItem = 10;

std::unique_ptr<QLRCompteBilanCroiseTotaux> NewCroiseTotaux(QLRCompte& compte) {
    auto totaux = std::make_unique<QLRCompteBilanCroiseTotaux>(compte);
    // Categories come first and allocations second, matching GetOperationResourceA and
    // GetOperationResourceB; changing one order without the other would count amounts under the
    // wrong records.
    totaux->SetResourceSets(compte.GetCategoriesSet(), compte.GetAffectationsSet());
    return totaux;
}

}  // namespace

QLRCompteBilanCroiseTotaux::QLRCompteBilanCroiseTotaux(QLRCompte& compte)
    : QLRCompteOperationTotalizer_T<QLROperation2ResTotalizer>(compte) {}

// ---- Module ----

QLRCompteBilanCroise::QLRCompteBilanCroise(QLRCompte& compte, bool registered)
    : QLRCompteAnalysis_T(compte, kModuleID, {QLRAnalysisLayout::kSecondResource, false, true}, registered,
                          {&QLRCompte::GetBilanCroisePrefs, &QLRCompte::SetBilanCroisePrefs,
                           &QLRCompteBilanCroisePrefs::showObjectifs}),
      mCategories(compte.GetCategoriesSet()),
      mAffectations(compte.GetAffectationsSet()),
      mTotaux{NewCroiseTotaux(compte), NewCroiseTotaux(compte), NewCroiseTotaux(compte)},
      mColumns(GetTable(), *mAffectations),
      mRows(GetTable(), *mCategories) {
    // The table follows all three, since a row shown with earlier years draws on each of them.
    for (auto& totaux : mTotaux)
        GetTable().FollowTotals(totaux.get(), {qlr_toto_message::kRecomputed, qlr_toto_message::kAccountBulk,
                                               qlr_toto_message::kTotalizerCell});
    using namespace qlr_croise_command;
    // The selected category when there is one, else the selected allocation.
    GetAnalysis().SetRecordCommands({kEdit, kRename, kMerge},
                                    {{kCategoriesPrefs, kSortCategories, mCategories, true, true},
                                     {kAffectationsPrefs, kSortAffectations, mAffectations, false, false}});
    // The display receives the address of the preference byte itself, so it sees the value
    // SetDisplayTTC writes without being told.
    GetAnalysis().SetVATFlag(&mPrefs.display_ttc);
    // The totalizers need their months before a row is read. Called from a constructor, this runs
    // this class's version even for a derived object.
    PeriodChanged();
    if (registered)
        compte.SetModuleSlot(QLRCompte::ModuleSlot::kBilanCroise, this);
}

void QLRCompteBilanCroise::Open(CPWindow* window) {
    // A window passed in by the caller is neither titled nor shown here; that is done only for the
    // module's own.
    if (AttachWindow(window, kModuleID)) {
        UpdateTitle();
        window->Show();
    }
    SetDisplayMode(GetDisplayMode());
    // The stored byte may hold another non-zero value, so it is brought to 0 or 1. The constructor
    // gives the totalizers their period but not the VAT choice, which they first receive here.
    mPrefs.display_ttc = mPrefs.display_ttc != 0 ? 1 : 0;
    for (auto& totaux : mTotaux)
        totaux->SetWithVAT(mPrefs.display_ttc != 0);
}

void QLRCompteBilanCroise::PeriodChanged() {
    for (std::uint16_t back = 0; back < 3; ++back) {
        // For January to June 2025, back = 2 gives January to June 2023.
        const QLRMonthRange months = QLRMonthRange::Of(GetPeriod(), back);
        mTotaux[back]->SetPeriod(months.firstMonth, months.firstYear, months.lastMonth, months.lastYear);
    }
    UpdateTitle();
    // Recomputed once all three periods are set, so that no row mixes new months with old ones.
    GetTable().RecomputeAndBroadcast();
}

void QLRCompteBilanCroise::GetTitle(StringPtr title) {
    CPPString text = GetWindowTitle(kCroiseTitleItem);
    text.Append(CPPString::FromCString(" - ").GetPtr());
    Str255 period{};
    qlr_analysis::PeriodText(GetPeriod(), period);
    text.Append(period);
    // Up to 255 characters are copied after the length byte, so the caller's buffer must be a full
    // Str255.
    CopyPString(title, text.GetPtr(), 255);
}

void QLRCompteBilanCroise::UpdateTitle() {
    CPWindow* window = GetWindow();
    // Only the window needs this test: GetTitle builds the text without one and also serves
    // printing.
    if (window == nullptr)
        return;
    Str255 title{};
    GetTitle(title);
    window->SetTitle(title);
}

void QLRCompteBilanCroise::SetDisplayTTC(bool withVAT) {
    // MakeCellDetail reads this flag, so it changes together with the totalizers; otherwise a cell
    // and the operations it opens would differ on VAT.
    mPrefs.display_ttc = withVAT ? 1 : 0;
    for (auto& totaux : mTotaux)
        totaux->SetWithVAT(withVAT);
    GetTable().RecomputeAndBroadcast();
}

bool QLRCompteBilanCroise::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    using namespace qlr_croise_command;
    // The menu's definition only holds the places of the two lists' items: they are named here.
    static constexpr struct {
        std::int32_t command;
        const char* text;
    } kListItems[] = {{kCategoriesPrefs, "Catégories…"},
                      {kSortCategories, "Trier les catégories"},
                      {kAffectationsPrefs, "Affectations…"},
                      {kSortAffectations, "Trier les affectations"}};
    // The text is set each time one of these commands is validated. The base class still decides
    // below whether it is enabled.
    for (const auto& item : kListItems)
        if (item.command == command)
            SetCommandText(command, MacRomanText(item.text).GetPtr());
    if (command != kSuivis)
        return QLRCompteAnalysisModule::ValidateCommand(command, enabled, marked);
    enabled = true;
    marked = false;
    return true;
}

bool QLRCompteBilanCroise::ProcessCommand(std::int32_t command) {
    // For kSuivis the base class is not even asked, and false leaves the command untaken although
    // ValidateCommand enables it.
    return command != qlr_croise_command::kSuivis && QLRCompteAnalysisModule::ProcessCommand(command);
}

// ---- Row source ----

void QLRCompteBilanCroise::PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) {
    // Id 0 stands for the lines without a category, whose row follows the records: with 8
    // categories, row 9 gives 0.
    const std::int16_t categorie =
        row >= 1 && row <= mCategories->CountResources() ? mCategories->GetIDAt(row, true) : std::int16_t{0};
    CPArray_T<std::int16_t> columns{5};
    // The ids are listed in the order of the column header, ending with 0 for the lines without an
    // allocation. Three allocations thus give four columns, and an amount's place in the list is
    // its column.
    for (std::int32_t position = 1; position <= mAffectations->CountResources(); ++position)
        columns.AddItem(mAffectations->GetIDAt(position, true));
    columns.AddItem(std::int16_t{0});
    // The month range passed to the lambda is ignored because each totalizer already holds its own
    // months. PeriodChanged must therefore have run for the current period before a row is read.
    prepared.Gather<QLR2ResTotalItem>(GetPeriod(), earlierYears,
                                      [&](std::uint16_t back, const QLRMonthRange&,
                                          CPArray_T<QLR2ResTotalItem>& items, ExtMontantSet& sum) {
                                          mTotaux[back]->Get2ResRowTotals(categorie, columns, items, sum);
                                      });
}

QLRDetailFilter* QLRCompteBilanCroise::MakeCellDetail(const QLRAnalysisCellPlace& place, bool) {
    const QLRMonthRange& period = place.period;
    const bool withVAT = GetDisplayTTC();
    // The basis and the !withVAT argument below come from the same flag and must agree, so that
    // the detail counts amounts as the cell does.
    const std::uint8_t basis = withVAT ? 2 : 0;
    const std::int32_t categories = mCategories->CountResources();
    const std::int32_t affectations = mAffectations->CountResources();
    // A position past the records puts no limit on its side. With 8 categories and 3 allocations,
    // row 2 and column 5 open all of the second category, while row 10 and column 5 open the whole
    // period.
    const bool inCategories = place.row <= categories;
    const bool inAffectations = place.column <= affectations;
    const std::int16_t categorie = inCategories ? mCategories->GetIDAt(place.row, true) : std::int16_t{0};
    const std::int16_t affectation = inAffectations ? mAffectations->GetIDAt(place.column, true) : std::int16_t{0};
    QLRCompte& compte = GetCompte();
    if (inCategories && inAffectations)
        return new QLRCompteBilanCroiseDetailFilter(compte, !withVAT, place.statusMask, place.side, basis,
                                                    period.firstMonth, period.firstYear, period.lastMonth,
                                                    period.lastYear, categorie, affectation);
    if (inCategories)
        return new QLRCompteBilanCroiseCategorieDetailFilter(compte, !withVAT, place.statusMask, place.side, basis,
                                                             period.firstMonth, period.firstYear, period.lastMonth,
                                                             period.lastYear, categorie);
    if (inAffectations)
        return new QLRCompteBilanCroiseAffectationDetailFilter(compte, !withVAT, place.statusMask, place.side, basis,
                                                               period.firstMonth, period.firstYear, period.lastMonth,
                                                               period.lastYear, affectation);
    return new QLRCompteBilanCroiseTotalDetailFilter(compte, !withVAT, place.statusMask, place.side, basis,
                                                     period.firstMonth, period.firstYear, period.lastMonth,
                                                     period.lastYear);
}
