// The contribution-scale page of the group's preferences.

#include "documents/group/prefs/QLRUserPrefsBaremesAuteurFormView.h"

#include "documents/group/QLRUserPreferences.h"
#include "documents/group/prefs/QLRPrefsFormTexts.h"

#include <string>

using qlr_prefs_form::Text;

namespace {

using P = QLRUserAuteurBaremePrefs;
using Member = double P::*;

// Rates and their bases are percentages with two decimals; the yearly amounts pass 0 decimals
// instead.
constexpr std::int16_t kRateDecimals = 2;
constexpr std::int16_t kRateWidth = 50;
constexpr std::int16_t kAmountWidth = 70;
constexpr std::int16_t kBaremeTitleLeft = 40;
constexpr std::int16_t kBaremeFieldLeft = 220;

// One body's scale, in the order of the page's rows.
struct BaremeBlock {
    // Describes one body's block so that the constructor can lay out both bodies with the same
    // code.
    const char* title;
    Member assuranceSociales, baseCSG, csg, csgDeductible, baseCRDS, crds, formation, vieillesse;
};

// The initialisers must follow the member order of BaremeBlock. All eight have the same type, so
// two swapped entries would compile and bind a field to the wrong rate.
constexpr BaremeBlock kBaremeBlocks[] = {
    {"Barème URSSAF", &P::agessaAssuranceSociales, &P::agessaBaseCSG, &P::agessaCSG, &P::agessaCSGDeductible,
     &P::agessaBaseCRDS, &P::agessaCRDS, &P::agessaFormationContinue, &P::agessaAssuranceVieillesse},
    {"Barème Maison des Artistes", &P::mdaAssuranceSociales, &P::mdaBaseCSG, &P::mdaCSG, &P::mdaCSGDeductible,
     &P::mdaBaseCRDS, &P::mdaCRDS, &P::mdaFormationContinue, &P::mdaAssuranceVieillesse},
};

// The three yearly rows: N, N-1, N-2 at x 220, 320 and 420.
struct BaremeYearRow {
    // The columns run from N to N-2, in the order of mYearLabels above them. A null note means
    // that no text follows the fields.
    const char* title;
    Member columns[3];
    const char* note;
};
constexpr BaremeYearRow kBaremeYearRows[] = {
    {"Minimum forfaitaire",
     {&P::minimumForfaitaire_N, &P::minimumForfaitaire_N_1, &P::minimumForfaitaire_N_2},
     " (900 x valeur horaire moyenne du SMIC)"},
    {"Plafond annuel sécurité sociale", {&P::plafondSecu_N, &P::plafondSecu_N_1, &P::plafondSecu_N_2}, nullptr},
};

CPPString YearLabel(std::int32_t year) {
    return CPPString::FromCString(std::to_string(year).c_str());
}

}  // namespace

// Lays out the page from the two tables and binds each number field to its record member on the
// way. Loading and saving then walk mFields and need no knowledge of the layout, so a new number
// only needs an AddField call here.
QLRUserPrefsBaremesAuteurFormView::QLRUserPrefsBaremesAuteurFormView(QLRUserPreferences* group, CPWindow* window,
                                                                     CPPaneContainer* parent, std::uint32_t paneID,
                                                                     std::int32_t left, std::int32_t top,
                                                                     std::int32_t width, std::int32_t height,
                                                                     std::uint32_t resizeFlags,
                                                                     CPFormView* parentForm)
    : CPFormViewWithDataOwner_T<QLRUserPreferences, QLRUserAuteurBaremePrefs>(
          group, window, parent, paneID, left, top, width, height, resizeFlags, parentForm) {
    // Raised before each use, so the first item gets 601. Ids follow the order of creation: each
    // block takes 27, giving 601 to 627 and 628 to 654, and the year labels start at 655.
    // Inserting an item shifts all the ids after it.
    std::int32_t id = 600;
    // Takes id by reference, so labels and fields draw from one sequence. A top of -14 starts a
    // new row here, while -15 keeps an item on the current one.
    const auto label = [this, &id](const char* text, std::int16_t x, std::int16_t top) {
        qlr_prefs_form::Label(this, this, Text(text), ++id, x, top);
    };
    // A row title, a rate field at 220 and its "%".
    const auto rateRow = [&](const char* title, Member member) {
        label(title, kBaremeTitleLeft, -14);
        AddField(member, kBaremeFieldLeft, kRateWidth, kRateDecimals, ++id);
        label("%", -12, -15);
    };
    // "Base" at 220 with its field at 265, "Taux" at 355 with its field at 400.
    const auto baseRow = [&](const char* title, Member base, Member rate) {
        // Leaves its line open after the last "%", which lets the CSG row go on with its
        // deductible part.
        label(title, kBaremeTitleLeft, -14);
        label("Base", 220, -15);
        AddField(base, 265, kRateWidth, kRateDecimals, ++id);
        label("%", -12, -15);
        label("Taux", 355, -15);
        AddField(rate, 400, kRateWidth, kRateDecimals, ++id);
        label("%", -12, -15);
    };
    // The first block has no space above it, and its title uses the top value of the page's
    // opening line.
    bool first = true;
    for (const BaremeBlock& block : kBaremeBlocks) {
        if (!first)
            AdvanceLines(0.5);
        label(block.title, -10, first ? -13 : -14);
        first = false;
        rateRow("Assurances sociales :", block.assuranceSociales);
        baseRow("CSG :", block.baseCSG, block.csg);
        // Continues the CSG line, so it must come directly after that baseRow call and before the
        // next row begins.
        label("dont", 490, -15);
        AddField(block.csgDeductible, 535, kRateWidth, kRateDecimals, ++id);
        label("%, déductibles", -12, -15);
        baseRow("CRDS :", block.baseCRDS, block.crds);
        rateRow("Formation continue :", block.formation);
        rateRow("Assurance vieillesse :", block.vieillesse);
    }
    AdvanceLines(0.5);

    // Labels at 235, 335 and 435, each 15 to the right of the field column below it. "0000" stands
    // until HandleItemAction writes the years.
    for (std::size_t column = 0; column < mYearLabels.size(); ++column)
        mYearLabels[column] = new CPFormViewStaticText(this, this, Text("0000"), ++id,
                                                       static_cast<std::int16_t>(235 + 100 * column),
                                                       column == 0 ? -14 : -15, 60, -10, 0);
    for (const BaremeYearRow& row : kBaremeYearRows) {
        label(row.title, -10, -14);
        for (std::size_t column = 0; column < 3; ++column)
            AddField(row.columns[column], static_cast<std::int16_t>(kBaremeFieldLeft + 100 * column), kAmountWidth,
                     0, ++id);
        if (row.note != nullptr)
            label(row.note, -12, -15);
    }
    label("Taux TVA sur frais", -10, -14);
    AddField(&P::tauxTVA_Frais, kBaremeFieldLeft, kRateWidth, kRateDecimals, ++id);
    label("%", -12, -15);
    mAutoUpdate =
        new CPFormViewCheckBox(this, this, Text("Mise à jour automatique des barèmes"), 0, ++id, -10, -14, 400, -10, 0);

    // Also brings in members that have no field, among them annee_ref, which the year labels need.
    group->GetAuteurBaremePrefs(mRecord);
    FitToItems(true);
}

// The one place where mFields grows. A number field created elsewhere would be neither loaded nor
// saved by the loops over that list.
void QLRUserPrefsBaremesAuteurFormView::AddField(Member member, std::int16_t left, std::int16_t width,
                                                 std::int16_t decimals, std::int32_t id) {
    auto* field = new CPFormViewPosNumField(this, this, decimals, 0, 0.0, id, left, -15, width, -10, 0);
    mFields.push_back({field, member});
}

// A linear search over the 23 bound fields. The caller must be ready for null when the member has
// no field.
CPFormViewNumField* QLRUserPrefsBaremesAuteurFormView::GetField(Member member) const {
    for (const Bound& bound : mFields)
        if (bound.member == member)
            return bound.field;
    return nullptr;
}

// Fills the fields through their bindings, in any order, as none depends on another. The year
// labels are left to HandleItemAction.
void QLRUserPrefsBaremesAuteurFormView::RecordToItems(const QLRUserAuteurBaremePrefs& prefs) {
    for (const Bound& bound : mFields)
        bound.field->SetValue(prefs.*bound.member);
    mAutoUpdate->SetValue(prefs.autoUpdate != 0 ? 1 : 0);
}

// Writes only the bound members and autoUpdate, leaving the others in the record, annee_ref
// included, as they were. The group gets the record once it is complete.
void QLRUserPrefsBaremesAuteurFormView::ItemsToRecord(QLRUserAuteurBaremePrefs& prefs) {
    for (const Bound& bound : mFields)
        prefs.*bound.member = bound.field->GetDoubleValue();
    prefs.autoUpdate = mAutoUpdate->GetValue() != 0 ? 1 : 0;
    mOwner->SetAuteurBaremePrefs(prefs);
}

// Runs the base handling first, then rewrites the labels on every event, whichever item sent it.
void QLRUserPrefsBaremesAuteurFormView::HandleItemAction(CPFormView* sender, CPFormViewItem* item,
                                                         std::int16_t event) {
    CPFormView::HandleItemAction(sender, item, event);
    // The labels follow the copy; they are no change of the user's.
    for (std::size_t column = 0; column < mYearLabels.size(); ++column) {
        // A reference year of 2012 gives 2012, 2011 and 2010 from left to right.
        mYearLabels[column]->SetText(YearLabel(mRecord.annee_ref - static_cast<std::int32_t>(column)), false);
        // Has to follow SetText, so that whatever the new text marked is cleared again.
        mYearLabels[column]->ResetModified();
    }
}
