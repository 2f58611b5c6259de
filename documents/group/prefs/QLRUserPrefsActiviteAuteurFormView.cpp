// The artist-author activity page of the group's preferences.

#include "documents/group/prefs/QLRUserPrefsActiviteAuteurFormView.h"

#include "documents/group/QLRUserPreferences.h"
#include "documents/group/prefs/QLRPrefsFormTexts.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/text/DateText.h"

#include <string>

using qlr_prefs_form::Text;

namespace {

// Mask tested against the current modifiers in HandleItemAction. While it is set, a click on the
// year button goes back a year, and the opening event leaves that button's enabled state alone.
constexpr std::uint16_t kActiviteOptionKey = 0x0800;
// Index of "Photographie" in kActiviteFields, so it must follow any reordering of that table. The
// row starts on BNC instead of Salaire and does not count in ApplyExemptionRule.
constexpr std::size_t kActivitePhotographie = 4;
// The two values ItemsToRecord writes to the record's organisme. Any other value read from a
// record selects neither button.
constexpr std::int32_t kOrganismeUrssaf = 1;
constexpr std::int32_t kOrganismeMda = 2;
// The activity rows take radio groups 1 to 6 (row index plus one), so the two groups below them
// start at 7. A seventh activity would collide with this one.
constexpr std::int16_t kOrganismeGroup = 7;
constexpr std::int16_t kRegimeTvaGroup = 8;
constexpr std::int32_t kNextYearButton = 503;
// Row i owns the ids from 510 + 10 * i. The sixth row ends at 564 and the "Organisation" label has
// 570, so the numbering has no room for a seventh row.
constexpr std::int32_t kFirstActivityItem = 510;

using A = QLRUserAuteurActivitePrefs;

// Ties one activity's label to its four record members, so that loading and saving run the same
// loop over all activities instead of naming each member.
struct ActiviteField {
    const char* label;
    std::uint8_t A::*practised;
    std::uint8_t A::*bnc;
    double A::*incomeN1;
    double A::*incomeN2;
};

// The position in this table is also the index into mRows and the source of the row's ids and
// radio group. An entry left out would still compile and leave null member pointers that the load
// and save loops would dereference.
constexpr ActiviteField kActiviteFields[QLRUserPrefsActiviteAuteurFormView::kActivities] = {
    {"Édition (écrivain, traducteur, auteur de logiciels)", &A::ecrivain, &A::ecrivain_bnc, &A::ecrivain_N_1,
     &A::ecrivain_N_2},
    {"Édition (illustrateur)", &A::illustrateur, &A::illustrateur_bnc, &A::illustrateur_N_1, &A::illustrateur_N_2},
    {"Cinéma, audiovisuel, théâtre, multimédia", &A::audiovisuel, &A::audiovisuel_bnc, &A::audiovisuel_N_1,
     &A::audiovisuel_N_2},
    {"Musique (auteur, compositeur, chorégraphe...)", &A::musique, &A::musique_bnc, &A::musique_N_1,
     &A::musique_N_2},
    {"Photographie", &A::photographie, &A::photographie_bnc, &A::photographie_N_1, &A::photographie_N_2},
    {"Arts graphiques et plastiques", &A::artsGraphiques, &A::artsGraphiques_bnc, &A::artsGraphiques_N_1,
     &A::artsGraphiques_N_2},
};

// N, N-1, N-2.
constexpr std::uint8_t A::*kPensionFlags[] = {&A::pensionRetraite_N, &A::pensionRetraite_N_1,
                                               &A::pensionRetraite_N_2};
// Same order as kPensionFlags and the check box arrays, N first: index y means the year mYear - y
// throughout the page.
constexpr std::uint8_t A::*kDispenseFlags[] = {&A::dispensePrecompte_N, &A::dispensePrecompte_N_1,
                                                &A::dispensePrecompte_N_2};
// Titles the boxes are built with; ShowYears replaces them with real years.
constexpr const char* kYearTitles[] = {"N", "N-1", "N-2"};
// "Retenue à la source", "Franchise", "Applicable" and the regimes they stand for.
constexpr std::uint32_t kRegimesTva[] = {3, 2, 1};

bool IsTicked(CPControl* control) {
    return control->GetValue() != 0;
}

CPPString YearText(std::int32_t year) {
    return CPPString::FromCString(std::to_string(year).c_str());
}

// Each year's box takes the state of the next older one (forward: N-2 from N-1, then N-1 from N),
// or of the next younger one (back: N from N-1, then N-1 from N-2).
void ShiftFlags(const std::array<CPFormViewCheckBox*, 3>& boxes, bool forward) {
    // The order matters: N-2 must read N-1 before N-1 is overwritten. With N, N-1, N-2 ticked as
    // 1, 0, 1 the result is 1, 1, 0; box N keeps its state as the starting point for the new year.
    if (forward) {
        boxes[2]->SetValue(boxes[1]->GetValue());
        boxes[1]->SetValue(boxes[0]->GetValue());
    } else {
        // The mirror case, again reading a box before overwriting it: 1, 0, 1 becomes 0, 1, 1, and
        // N-2 keeps its state.
        boxes[0]->SetValue(boxes[1]->GetValue());
        boxes[1]->SetValue(boxes[2]->GetValue());
    }
}

}  // namespace

// Builds the items from top to bottom, then loads the group's record into mRecord. The stored
// values reach the items through RecordToItems, and HandleItemAction sets the year titles and
// enabled states, so the texts and ticks given here are only starting values.
QLRUserPrefsActiviteAuteurFormView::QLRUserPrefsActiviteAuteurFormView(QLRUserPreferences* group, CPWindow* window,
                                                                       CPPaneContainer* parent, std::uint32_t paneID,
                                                                       std::int32_t left, std::int32_t top,
                                                                       std::int32_t width, std::int32_t height,
                                                                       std::uint32_t resizeFlags,
                                                                       CPFormView* parentForm)
    : CPFormViewWithDataOwner_T<QLRUserPreferences, QLRUserAuteurActivitePrefs>(
          group, window, parent, paneID, left, top, width, height, resizeFlags, parentForm),
      mYear(static_cast<std::int16_t>(GetCurrentYear())) {
    const std::int32_t year = GetCurrentYear();
    qlr_prefs_form::Label(this, this, Text("Année début d'activité"), 501, -10, -13);
    mBegin = new CPFormViewMinMaxLongField(this, this, year, 0, year, 502, 180, -15, 50, -10, 0);
    mNextYear = new CPFormViewButton(this, this, 0, Text("Année suivante"), kNextYearButton, 550, -15, 160, -10, 0);
    AdvanceLines(0.5);

    qlr_prefs_form::Label(this, this, Text("Activités :"), 504, -10, -14);
    // The years in these two headings are placeholders until ShowYears writes the ones that follow
    // from mYear.
    mRevenusN2 = new CPFormViewStaticText(this, this, Text("Revenus 2010"), 505, 535, -15, 90, -10, 0);
    mRevenusN1 = new CPFormViewStaticText(this, this, Text("Revenus 2011"), 506, 635, -15, 90, -10, 0);
    for (std::size_t i = 0; i < kActivities; ++i) {
        ActivityRow& row = mRows[i];
        // Ids within a row: practised +0, Salaire +1, BNC +2, income N-1 +3, income N-2 +4. For i
        // = 4 that gives 550 to 554, with radio group 5.
        const auto id = static_cast<std::int32_t>(kFirstActivityItem + 10 * i);
        const auto group = static_cast<std::int16_t>(i + 1);
        const bool photo = i == kActivitePhotographie;
        row.practised = new CPFormViewCheckBox(this, this, Text(kActiviteFields[i].label), 0, id, 40, -14, 320, -10, 0);
        // Narrower than the row's spacing so that neither button lies over the next item.
        row.salaire = new CPFormViewRadioButton(this, this, group, Text("Salaire"), photo ? 0 : 1, id + 1, 370, -15, 75,
                                                -10, 0);
        row.bnc = new CPFormViewRadioButton(this, this, group, Text("BNC"), photo ? 1 : 0, id + 2, 450, -15, 75, -10, 0);
        // The older year stands on the left under its heading, although its id is the higher of
        // the two.
        row.incomeN2 = new CPFormViewPosOrNullNumField(this, this, 0, 1, 0.0, id + 4, 550, -15, 60, -10, 0);
        row.incomeN1 = new CPFormViewPosOrNullNumField(this, this, 0, 1, 0.0, id + 3, 650, -15, 60, -10, 0);
    }
    AdvanceLines(0.5);

    qlr_prefs_form::Label(this, this, Text("Organisation :"), 570, -10, -14);
    // Both buttons start unselected, so a record with an unknown organisme shows no choice at all.
    mUrssaf = new CPFormViewRadioButton(this, this, kOrganismeGroup, Text("URSSAF"), 0, 571, 180, -15, 90, -10, 0);
    mMda = new CPFormViewRadioButton(this, this, kOrganismeGroup, Text("Maison des Artistes"), 0, 572, 280, -15, 160,
                                     -10, 0);
    new CPFormViewStaticText(this, this, Text("Numéro d'adhérent :"), 573, 450, -15, 150, -10, 0);
    mNumero = new CPFormViewTextField(this, this, nullptr, 574, 610, -15, 100, -10, 0);

    const char* flagRows[] = {"Pension de retraite :", "Dispense de précompte :"};
    std::array<CPFormViewCheckBox*, kYears>* flagBoxes[] = {&mPension, &mDispense};
    // The pension row takes label id 580 and boxes 581 to 583, the exemption row 585 and 586 to
    // 588. The boxes stand at 180, 280 and 380, N on the left.
    for (std::size_t r = 0; r < 2; ++r) {
        const auto id = static_cast<std::int32_t>(580 + 5 * r);
        qlr_prefs_form::Label(this, this, Text(flagRows[r]), id, -10, -14);
        for (std::size_t y = 0; y < kYears; ++y)
            (*flagBoxes[r])[y] = new CPFormViewCheckBox(this, this, Text(kYearTitles[y]), 0,
                                                        static_cast<std::int32_t>(id + 1 + y),
                                                        static_cast<std::int16_t>(180 + 100 * y), -15, 90, -10, 0);
    }

    qlr_prefs_form::Label(this, this, Text("Régime de TVA :"), 590, -10, -14);
    // Selected from the start, so it stays the choice on a new page when the record's regime is
    // none of the three in kRegimesTva.
    mRegimeTva[0] = new CPFormViewRadioButton(this, this, kRegimeTvaGroup, Text("Retenue à la source"), 1, 591, 180,
                                              -15, 150, -10, 0);
    mRegimeTva[1] =
        new CPFormViewRadioButton(this, this, kRegimeTvaGroup, Text("Franchise"), 0, 592, 340, -15, 120, -10, 0);
    mRegimeTva[2] =
        new CPFormViewRadioButton(this, this, kRegimeTvaGroup, Text("Applicable"), 0, 593, 470, -15, 120, -10, 0);

    group->GetAuteurActivitePrefs(mRecord);
    FitToItems(true);
}

// Copies the record into the items and takes the reference year from it, replacing the current
// year set by the constructor. Titles and enabled states are not touched here: they depend on
// mYear and on the ticks, and HandleItemAction brings them up to date afterwards.
void QLRUserPrefsActiviteAuteurFormView::RecordToItems(const QLRUserAuteurActivitePrefs& prefs) {
    mYear = static_cast<std::int16_t>(prefs.annee_ref);
    // Only the year of the stored date is shown and can be edited.
    mBegin->SetValue(GetCPDateYear(prefs.debutActivite));
    for (std::size_t i = 0; i < kActivities; ++i) {
        const ActiviteField& field = kActiviteFields[i];
        ActivityRow& row = mRows[i];
        // The record keeps one bnc flag for two buttons: non-zero selects BNC, zero selects
        // Salaire. Only the chosen button is written.
        row.practised->SetValue(prefs.*field.practised != 0 ? 1 : 0);
        (prefs.*field.bnc != 0 ? row.bnc : row.salaire)->SetValue(1);
        row.incomeN1->SetValue(prefs.*field.incomeN1);
        row.incomeN2->SetValue(prefs.*field.incomeN2);
    }
    if (prefs.organisme == kOrganismeUrssaf)
        mUrssaf->SetValue(1);
    else if (prefs.organisme == kOrganismeMda)
        mMda->SetValue(1);
    qlr_prefs_form::ShowField(mNumero, prefs.numero);
    for (std::size_t y = 0; y < kYears; ++y) {
        mPension[y]->SetValue(prefs.*kPensionFlags[y] != 0 ? 1 : 0);
        mDispense[y]->SetValue(prefs.*kDispenseFlags[y] != 0 ? 1 : 0);
    }
    for (std::size_t r = 0; r < mRegimeTva.size(); ++r)
        if (prefs.regimeTva == kRegimesTva[r])
            mRegimeTva[r]->SetValue(1);
}

// Reads each item back whether it is enabled or not. The regime and incomes of an unticked
// activity, and the values of years before the activity began, are therefore saved as they stand.
void QLRUserPrefsActiviteAuteurFormView::ItemsToRecord(QLRUserAuteurActivitePrefs& prefs) {
    prefs.annee_ref = mYear;
    // The day and month are fixed at 1 January, so a start stored as 15 June 2009 is shown as 2009
    // and saved as 1 January 2009.
    prefs.debutActivite = MakeCPDate(1, 1, static_cast<std::uint16_t>(mBegin->GetValue()));
    for (std::size_t i = 0; i < kActivities; ++i) {
        const ActiviteField& field = kActiviteFields[i];
        const ActivityRow& row = mRows[i];
        prefs.*field.practised = IsTicked(row.practised) ? 1 : 0;
        prefs.*field.bnc = IsTicked(row.bnc) ? 1 : 0;
        prefs.*field.incomeN1 = row.incomeN1->GetDoubleValue();
        prefs.*field.incomeN2 = row.incomeN2->GetDoubleValue();
    }
    // Maison des Artistes is the fallback: it is also saved when neither button is selected.
    prefs.organisme = IsTicked(mUrssaf) ? kOrganismeUrssaf : kOrganismeMda;
    qlr_prefs_form::StoreField(mNumero, prefs.numero, 255);
    for (std::size_t y = 0; y < kYears; ++y) {
        prefs.*kPensionFlags[y] = IsTicked(mPension[y]) ? 1 : 0;
        prefs.*kDispenseFlags[y] = IsTicked(mDispense[y]) ? 1 : 0;
    }
    for (std::size_t r = 0; r < mRegimeTva.size(); ++r)
        if (IsTicked(mRegimeTva[r])) {
            // Assigned only for a selected button; with none selected the record keeps the regime
            // it had.
            prefs.regimeTva = kRegimesTva[r];
            break;
        }
    // Must stay last, since the group receives the record as filled in above.
    mOwner->SetAuteurActivitePrefs(prefs, true);
}

bool QLRUserPrefsActiviteAuteurFormView::ValidateItems(StringPtr message) {
    // The base checks come first, and when they fail their result stands and the activity rule is
    // not tried.
    if (!CPFormView::ValidateItems(message))
        return false;
    // Only a changed page is saved: an untouched one (a group that is no artist-author's) must not
    // hold up the other pages of the dialog.
    if (!IsModified())
        return true;
    // One ticked activity is enough; the regime and the incomes play no part in the check.
    for (const ActivityRow& row : mRows)
        if (IsTicked(row.practised))
            return true;
    CopyPString(message, Text("Cochez au moins une activité.").GetPtr(), 255);
    return false;
}

// Reacts to opening and to item events in a fixed order: row buttons, year move, titles, the base
// handler, then the two rules. The rules run after every event because a tick, a regime, the start
// year or the reference year can each change what they allow.
void QLRUserPrefsActiviteAuteurFormView::HandleItemAction(CPFormView* sender, CPFormViewItem* item,
                                                          std::int16_t event) {
    // Opening counts as a refresh of the whole page; otherwise only the row whose box sent the
    // event is updated.
    const bool refresh = event == form_item_event::kFormOpened;
    const bool option = (GetCurrentKeyModifiers() & kActiviteOptionKey) != 0;
    const bool nextYear = item == static_cast<CPFormViewItem*>(mNextYear);
    for (ActivityRow& row : mRows)
        if (refresh || item == static_cast<CPFormViewItem*>(row.practised)) {
            // The regime can be chosen only for a practised activity. Disabling the buttons does
            // not change which one is selected.
            row.salaire->SetEnabled(IsTicked(row.practised));
            row.bnc->SetEnabled(IsTicked(row.practised));
        }
    // A click leaves the button as it was: two clicks in a row may pass the current year.
    if (refresh && !option)
        mNextYear->SetEnabled(mYear < GetCurrentYear());
    // Only a real click moves the years, and it must come before ShowYears, which reads the new
    // mYear.
    if (nextYear && event == form_item_event::kButtonClicked)
        MoveYears(!option);
    if (refresh || nextYear)
        ShowYears();
    CPFormView::HandleItemAction(sender, item, event);
    // The two rules do not interfere: this one handles the exemption box of year N, ApplyYearRule
    // those of N-1 and N-2.
    ApplyExemptionRule();
    ApplyYearRule();
}

// Moves the amounts between columns so that each stays with its calendar year. From 2011 with 1000
// for 2009 and 2000 for 2010, going forward gives 2000 for 2010 and 0 for 2011. The 1000 has
// dropped out, and going back afterwards does not restore it.
void QLRUserPrefsActiviteAuteurFormView::MoveYears(bool forward) {
    for (ActivityRow& row : mRows) {
        if (forward) {
            // The older column must take the amount before the newer one is emptied.
            row.incomeN2->SetValue(row.incomeN1->GetDoubleValue());
            row.incomeN1->SetValue(0.0);
        } else {
            row.incomeN1->SetValue(row.incomeN2->GetDoubleValue());
            row.incomeN2->SetValue(0.0);
        }
    }
    ShiftFlags(mPension, forward);
    ShiftFlags(mDispense, forward);
    // Changes the number only; the caller has to run ShowYears for the titles to follow.
    mYear = static_cast<std::int16_t>(mYear + (forward ? 1 : -1));
}

// Derives all year texts from mYear, so calling it again without a move changes no text. For 2012
// the headings read 2010 and 2011, and the boxes 2012, 2011 and 2010.
void QLRUserPrefsActiviteAuteurFormView::ShowYears() {
    CPPString n2 = Text("Revenus ^1");
    // The second text is taken from the pattern before ^1 is filled in, because ReplaceParam works
    // in place.
    CPPString n1 = n2;
    ReplaceParam(n2, 1, YearText(mYear - 2));
    ReplaceParam(n1, 1, YearText(mYear - 1));
    mRevenusN2->SetText(n2, false);
    mRevenusN1->SetText(n1, false);
    for (std::size_t y = 0; y < kYears; ++y) {
        const CPPString title = YearText(mYear - static_cast<std::int32_t>(y));
        mPension[y]->SetTitle(title);
        mDispense[y]->SetTitle(title);
    }
}

// A practised activity paid as Salaire, photography excepted, rules out the exemption for year N.
// Musique on Salaire clears and locks the box; Photographie on Salaire alone leaves it free.
void QLRUserPrefsActiviteAuteurFormView::ApplyExemptionRule() {
    bool salaried = false;
    // Both ticks are needed: Salaire is the starting choice of the other rows, so it may be
    // selected in a row that is not practised.
    for (std::size_t i = 0; i < kActivities; ++i)
        if (i != kActivitePhotographie && IsTicked(mRows[i].practised) && IsTicked(mRows[i].salaire))
            salaried = true;
    // The tick is really removed, not just hidden. Once the rule no longer applies the box is
    // enabled again but stays empty.
    if (salaried)
        mDispense[0]->SetValue(0);
    mDispense[0]->SetEnabled(!salaried);
}

// Opens the columns of the years in which the activity already existed. With mYear 2012, a start
// in 2010 opens both, 2011 opens N-1 only, and 2012 opens neither. Values in closed columns are
// kept, and the boxes of year N are left alone.
void QLRUserPrefsActiviteAuteurFormView::ApplyYearRule() {
    const auto begin = static_cast<std::int16_t>(mBegin->GetValue());
    const bool n2 = begin <= mYear - 2;
    const bool n1 = begin < mYear;
    mRevenusN2->SetEnabled(n2);
    mRevenusN1->SetEnabled(n1);
    for (ActivityRow& row : mRows) {
        row.incomeN2->SetEnabled(n2);
        row.incomeN1->SetEnabled(n1);
    }
    mPension[2]->SetEnabled(n2);
    mDispense[2]->SetEnabled(n2);
    mPension[1]->SetEnabled(n1);
    mDispense[1]->SetEnabled(n1);
}
