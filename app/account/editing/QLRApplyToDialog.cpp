/*
 * Runs the dialog that picks which values to apply to a set of rows, and returns them in an
 * ApplyInfos. On entry the has flags tell which values are shown at the start; on a true return
 * they tell which boxes were ticked, so the same flags change meaning across the call. The loop
 * handles one user action per pass and ticks boxes as their fields change. The infos are written
 * only after OK passes validation: a cancel, or a dialog without a controller, returns false
 * before that.
 */
#include "app/account/editing/QLRApplyToDialog.h"

#include "app/account/editing/QLROperationDialogItems.h"
#include "app/account/editing/QLROperationFields.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPDialog.h"
#include "framework/dialogs/CPDialogComboItem.h"
#include "framework/dialogs/CPDialogItem.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/ViewPreferenceRecords.h"

namespace {

constexpr std::int32_t kApplyToDialogID = 1304;
// Item numbers also serve as ranges, so the box, field and arrow of a row must stay consecutive:
// ShowItems from 26 to 28 hides the whole allocation row, 27 included, and MoveItemsBy from 32 to
// 34 moves the third party's three items together.
enum : std::int16_t {
    kApOk = 1,
    kApCancel = 2,
    kApLibelleBox = 3,
    kApLibelle = 4,
    kApDateBox = 5,
    kApDate = 6,
    kApPointeBox = 7,
    kApPointe = 8,
    kApReleveBox = 9,
    kApReleve = 10,
    kApTypeBox = 11,
    kApType = 12,
    kApTypeArrow = 13,
    kApCategorieBox = 14,
    kApCategorie = 15,
    kApCategorieArrow = 16,
    kApModeBox = 17,
    kApMode = 18,
    kApModeArrow = 19,
    kApVirementBox = 20,
    kApVirement = 21,
    kApVirementArrow = 22,
    kApStatusBox = 23,
    kApStatus = 24,
    kApStatusArrow = 25,
    kApAffectationBox = 26,
    kApAffectationArrow = 28,
    kApMoisBox = 29,
    kApMois = 30,
    kApMoisArrow = 31,
    kApTiersBox = 32,
    kApTiers = 33,
    kApTiersArrow = 34,
    kApTvaBox = 35,
    kApAffaireArrow = 40,
};
constexpr std::int16_t kApLabelChars = 99;
constexpr std::int16_t kApReleveChars = 5;
// Menus: months 14, modes 15 ("Non défini"), categories 16 ("Non définie"), targets 55, third parties 58.
constexpr std::int16_t kApMonthsMenu = 14;
constexpr std::int16_t kApModesMenu = 15;
constexpr std::int16_t kApCategoriesMenu = 16;
constexpr std::int16_t kApTargetsMenu = 55;
constexpr std::int16_t kApTiersMenu = 58;

// A text row: its box, and the field whose change ticks it.
struct ApplyRow {
    CPDialogCheckBox* box;
    CPDialogItem* field;
    std::int16_t first;
    std::int16_t last;
};

}  // namespace

bool RunApplyToDialog(QLRCompte& compte, ApplyInfos& infos) {
    QLRUserPreferences* groupe = compte.GetGroupe();
    CPDialog dialog(kApplyToDialogID, nullptr, kApOk, kApCancel);
    if (dialog.GetController() == nullptr)
        return false;
    // Used when the account has no group. It is declared before the position object that is given
    // its address, and so outlives it.
    Point fallback{};
    QLRDialogPointPosition position(&dialog, groupe != nullptr ? groupe->GetOperationDialogPosition() : &fallback);
    std::uint32_t choosePacked = 0xFFFFFFFFu;
    const unsigned char empty[1] = {0};
    CPDialogTextItem libelle(&dialog, kApLibelle, infos.hasLibelle != 0 ? infos.libelle : empty, true, kApLabelChars);
    CPDialogDateTextItem date(&dialog, kApDate, infos.hasDate != 0 ? infos.date : 0, false, false);
    CPDialogDateTextItem pointe(&dialog, kApPointe, infos.hasDatePointe != 0 ? infos.datePointe : 0, false, false);
    CPDialogTextItem releve(&dialog, kApReleve, infos.hasReleve != 0 ? infos.releve : empty, false, kApReleveChars);
    QLRDepRecComboItem type(&dialog, kApType, kApTypeArrow, infos.debCred);
    CPResourceSetComboItem categorie(&dialog, kApCategorie, kApCategorieArrow, kApCategoriesMenu,
                                     compte.GetCategoriesSet(), infos.categorie, false, false, false, false,
                                     &choosePacked);
    CPResourceSetComboItem mode(&dialog, kApMode, kApModeArrow, kApModesMenu, compte.GetModesSet(), infos.mode, false,
                                false, false, false, &choosePacked);
    CPResourceSetComboItem virement(&dialog, kApVirement, kApVirementArrow, kApTargetsMenu, compte.GetTargetsSet(),
                                    infos.virementId, false, false, false, false, &choosePacked);
    QLROpStatusComboItem status(&dialog, kApStatus, kApStatusArrow, infos.status);
    CPMonthsComboItem mois(&dialog, kApMois, kApMoisArrow, kApMonthsMenu, infos.mois, &choosePacked);
    CPResourceSetComboItem tiers(&dialog, kApTiers, kApTiersArrow, kApTiersMenu, compte.GetTiersSet(), infos.tiers,
                                 false, false, false, false, &choosePacked);
    // A value the rows do not share shows no entry.
    if (infos.hasDebCred == 0)
        type.SetNone(true);
    if (infos.hasCategorie == 0)
        categorie.SetNone(true);
    if (infos.hasMode == 0)
        mode.SetNone(true);
    if (infos.hasVirement == 0)
        virement.SetNone(true);
    if (infos.hasStatus == 0)
        status.SetNone(true);
    if (infos.hasMois == 0)
        mois.SetNone(true);
    if (infos.hasTiers == 0)
        tiers.SetNone(true);
    // Boxes start unticked even where a shared value is shown, so an OK without any change applies
    // nothing.
    CPDialogCheckBox libelleBox(&dialog, kApLibelleBox, false);
    CPDialogCheckBox dateBox(&dialog, kApDateBox, false);
    CPDialogCheckBox pointeBox(&dialog, kApPointeBox, false);
    CPDialogCheckBox releveBox(&dialog, kApReleveBox, false);
    CPDialogCheckBox typeBox(&dialog, kApTypeBox, false);
    CPDialogCheckBox categorieBox(&dialog, kApCategorieBox, false);
    CPDialogCheckBox modeBox(&dialog, kApModeBox, false);
    CPDialogCheckBox virementBox(&dialog, kApVirementBox, false);
    CPDialogCheckBox statusBox(&dialog, kApStatusBox, false);
    CPDialogCheckBox moisBox(&dialog, kApMoisBox, false);
    CPDialogCheckBox tiersBox(&dialog, kApTiersBox, false);

    // The allocation, VAT and business-case rows are not offered: the third party takes the
    // allocation's place and the window loses one and a half rows.
    const std::int16_t d = dialog.GetItemVOffset(kApMoisBox, kApTvaBox);
    dialog.ShowItems(kApAffectationBox, kApAffectationArrow, false);
    dialog.ShowItems(kApTvaBox, kApAffaireArrow, false);
    dialog.MoveItemsBy(kApTiersBox, kApTiersArrow, 0, static_cast<std::int16_t>(-d));
    // With d at 20 the third party rises by 20 and shrink is 60 / 2 = 30. The product comes first
    // because 3 / 2 alone is 1 in integers.
    const auto shrink = static_cast<std::int16_t>(d * 3 / 2);
    // The buttons rise by as much as the window shortens, which keeps their distance to its bottom
    // edge.
    dialog.MoveItemsBy(kApOk, kApCancel, 0, static_cast<std::int16_t>(-shrink));
    dialog.ResizeBy(0, static_cast<std::int16_t>(-shrink));
    dialog.Show();

    const ApplyRow texts[] = {
        {&libelleBox, &libelle, kApLibelle, kApLibelle},
        {&dateBox, &date, kApDate, kApDate},
        {&pointeBox, &pointe, kApPointe, kApPointe},
        {&releveBox, &releve, kApReleve, kApReleve},
    };
    // A pop-up ticks its box when its value changes; the transfer's and the third party's boxes
    // follow each use, unticked by a use that changes nothing.
    struct PopUpRow {
        CPDialogCheckBox* box;
        CPDialogComboItem* combo;
        std::int16_t first;
        std::int16_t last;
        bool follows;
    };
    const PopUpRow popUps[] = {
        {&typeBox, &type, kApType, kApTypeArrow, false},
        {&categorieBox, &categorie, kApCategorie, kApCategorieArrow, false},
        {&modeBox, &mode, kApMode, kApModeArrow, false},
        {&virementBox, &virement, kApVirement, kApVirementArrow, true},
        {&statusBox, &status, kApStatus, kApStatusArrow, false},
        {&moisBox, &mois, kApMois, kApMoisArrow, false},
        {&tiersBox, &tiers, kApTiers, kApTiersArrow, true},
    };
    for (;;) {
        // The pop-up values before the wait, against which a change made by this one action is
        // detected.
        std::int16_t before[std::size(popUps)];
        for (std::size_t n = 0; n < std::size(popUps); ++n) {
            popUps[n].combo->SetDirty(false);
            // A box ticked by hand over a pop-up showing no entry needs a value to apply. This
            // comes before the snapshot, so that leaving the empty state is not itself taken for a
            // change.
            if (popUps[n].box->GetValue() && popUps[n].combo->IsNone())
                popUps[n].combo->SetNone(false);
            before[n] = popUps[n].combo->GetValue();
        }
        date.SetOption(dateBox.GetValue() ? 1 : 0);
        pointe.SetOption(pointeBox.GetValue() ? 1 : 0);
        // Cleared on each pass, so that IsDirty after the wait speaks of the last action alone: a
        // text box the user unticks stays so until its field changes again.
        for (const ApplyRow& row : texts)
            row.field->SetDirty(false);
        const std::int16_t item = dialog.WaitForAction();
        if (item == -1)
            continue;
        if (item == kApOk) {
            // A field that fails validation sends the user back to the dialog, with the infos
            // still unwritten.
            if (!dialog.ValidateAllItems())
                continue;
            break;
        }
        if (item == kApCancel)
            return false;
        // The item handles the action first; the tests below read the dirty flags and values that
        // result from it.
        dialog.HandleAction(item);
        for (const ApplyRow& row : texts)
            if (item == row.first && row.field->IsDirty())
                row.box->SetValue(true);
        for (std::size_t n = 0; n < std::size(popUps); ++n) {
            const PopUpRow& row = popUps[n];
            // The field and its arrow both count, items 21 and 22 for the transfer. The boxes lie
            // outside these ranges, so a click on a box is not overridden here.
            if (item < row.first || item > row.last)
                continue;
            // Going from 4 to 7 ticks the box in either kind of row. Picking 7 again on the next
            // pass compares 7 with 7: the mode's box keeps its state, while the transfer's is
            // unticked.
            const bool changed = row.combo->GetValue() != before[n];
            if (row.follows)
                row.box->SetValue(changed);
            else if (changed)
                row.box->SetValue(true);
        }
    }

    // From here on values are copied out whether or not their box is ticked, so a caller must test
    // the has flag before using one.
    infos.hasLibelle = libelleBox.GetValue() ? 1 : 0;
    libelle.GetText(infos.libelle);
    // Byte 0 is the text's length: 120 would be cut to 99.
    if (infos.libelle[0] > kApLabelChars)
        infos.libelle[0] = kApLabelChars;
    infos.hasDebCred = typeBox.GetValue() ? 1 : 0;
    infos.debCred = type.GetDepRec();
    infos.hasMode = modeBox.GetValue() ? 1 : 0;
    infos.mode = mode.GetValue();
    infos.hasMois = moisBox.GetValue() ? 1 : 0;
    infos.mois = mois.GetValue();
    infos.hasCategorie = categorieBox.GetValue() ? 1 : 0;
    infos.categorie = categorie.GetValue();
    infos.hasStatus = statusBox.GetValue() ? 1 : 0;
    // Menu entries count from 1 and the stored status from 0: entry 3 gives 2, and a value of 0 or
    // less gives 0 instead of wrapping in the unsigned byte.
    infos.status = static_cast<std::uint8_t>(status.GetValue() > 0 ? status.GetValue() - 1 : 0);
    QLRCompteListPrefs prefs{};
    operation_fields::ReadListPrefs(compte, prefs);
    // Only the operation's date gets this second reading, and only when it is to be applied; the
    // other date is returned as entered.
    if (dateBox.GetValue() && prefs.dateParDefautPassee != 0) {
        const CPDate typed = date.GetDate(false);
        // Today itself is kept; a missing date or one from tomorrow on is read again from its
        // text.
        if (typed == 0 || typed > GetCurrentCPDate()) {
            Str255 text;
            date.GetText(text);
            CPDate past = 0;
            // The new date goes back into the field because infos.date is read from there below. A
            // text that cannot be converted leaves the field as it was.
            if (TextToCPDate(text, past, true))
                date.SetDate(past);
        }
    }
    infos.hasDate = dateBox.GetValue() ? 1 : 0;
    infos.date = date.GetDate(false);
    infos.hasDatePointe = pointeBox.GetValue() ? 1 : 0;
    infos.datePointe = pointe.GetDate(false);
    infos.hasReleve = releveBox.GetValue() ? 1 : 0;
    releve.GetText(infos.releve);
    if (infos.releve[0] > kApReleveChars)
        infos.releve[0] = kApReleveChars;
    infos.hasVirement = virementBox.GetValue() ? 1 : 0;
    infos.virementId = virement.GetValue();
    infos.hasTiers = tiersBox.GetValue() ? 1 : 0;
    infos.tiers = tiers.GetValue();
    // These rows were hidden, so their flags are cleared whatever they held on entry; their values
    // are left untouched.
    infos.hasTva = 0;
    infos.hasAffectation = 0;
    infos.hasAffaire = 0;
    return true;
}
