/*
 * Edits the selection criteria of documents as a list of rows that hold the values while the
 * window is open. The constructor builds the rows, LoadMask fills them from a mask and SaveMask
 * reads them back, so the caller's mask changes only when Run ends on OK. The stored masks take
 * the same path through a temporary mask, which is disposed of after use. The pointers in mRows
 * are null until BuildRows has run, so it must come before any load or save.
 */
#include "app/group/dialogs/QLRFacturesSelMaskDialog.h"

#include "app/account/editing/QLROperationDialogItems.h"
#include "documents/group/QLRUserPreferences.h"
#include "documents/group/QLRUserSets.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/sets/CPResourceSetChoice.h"
#include "model/records/QLRFacturesSelMask.h"
#include "platform/memory/Handles.h"

#include <cstring>
#include <memory>

namespace {

namespace facture_item = qlr_selection_dialog;

// 366 and 626 are string lists, and the two questions are entries of list 366. The menu numbers
// are handed to the rows that offer a comparison.
constexpr std::int16_t kFactureSelectionTexts = 366;
constexpr std::int16_t kFactureNameQuestion = 15;
constexpr std::int16_t kFactureReplaceQuestion = 16;
constexpr std::int16_t kFactureFieldTexts = 626;
constexpr std::int16_t kAmountMenu = 33;
constexpr std::int16_t kDateMenu = 34;

CPPString FactureRowTitle(std::int16_t list, std::int16_t index) {
    return CPPString::FromStringList(list, index);
}

// The mask's id list takes the row's (a new block, or none), the former one freed.
void TakeFactureIds(Handle& field, Handle ids) {
    // The field owns its list, so the old block goes before the new one is stored. The two must be
    // different blocks: given the field's own handle, this would free it and then keep it.
    if (field != nullptr)
        platform::DisposeHandle(field);
    field = ids;
}

// Copies a Pascal string, whose byte 0 is the length: a name of 4 characters writes 5 bytes and
// leaves the rest of the target alone. A null source gives the empty name. The target must have
// room for the length byte and the characters, and must not overlap the source.
void CopyFactureSelName(StringPtr to, ConstStringPtr from) {
    const int length = from != nullptr ? from[0] : 0;
    to[0] = static_cast<unsigned char>(length);
    if (length > 0)
        std::memcpy(to + 1, from + 1, static_cast<std::size_t>(length));
}

}  // namespace

QLRFacturesSelMaskDialog::QLRFacturesSelMaskDialog(QLRUserPreferences& groupe, std::uint8_t renameMode,
                                                   Point* position, const QLRFacturesSelMask* startMask)
    : QLRSelectionMaskDialog_T<QLRFacturesSelMask>(groupe.GetFacturesSelSet(), renameMode, nullptr),
      mGroupe(groupe),
      mPosition(position),
      mStartMask(startMask) {
    // The number format is set before the rows are made, so it is already in place when the amount
    // rows are built.
    const QLRNumberFormat format = groupe.GetNumberFormat();
    SetNumberFormat(format.decimales, format.milliers);
    BuildRows();
}

// The order of the AddRow calls is the order of the rows. AddRow takes over each row, and mRows
// keeps plain typed pointers for LoadMask and SaveMask, so a new criterion needs its line here and
// in both of them.
void QLRFacturesSelMaskDialog::BuildRows() {
    const auto title = [](std::int16_t list, std::int16_t index) { return FactureRowTitle(list, index); };
    // Dates take the list as a parameter because the first title comes from the selection texts
    // and the others from the field texts. The title is a temporary that ends with the statement,
    // so its pointer serves only while the row is being made.
    const auto date = [&](std::int16_t list, std::int16_t index) {
        return AddRow(std::make_unique<QLRSelMaskDateItem>(this, title(list, index).GetPtr(), kDateMenu));
    };
    const auto number = [&](std::int16_t index) {
        return AddRow(std::make_unique<QLRSelMaskNoPieceItem>(this, title(kFactureFieldTexts, index).GetPtr()));
    };
    const auto amount = [&](std::int16_t index) {
        return AddRow(
            std::make_unique<QLRSelMaskMontantItem>(this, title(kFactureFieldTexts, index).GetPtr(), kAmountMenu));
    };
    mRows.date = date(kFactureSelectionTexts, 5);
    mRows.numero = number(2);
    mRows.libelle = AddRow(std::make_unique<QLRSelMaskLibelleItem>(this, GetVariablesProvider()));
    mRows.reference = AddRow(std::make_unique<QLRSelMaskReferenceItem>(this, title(kFactureFieldTexts, 1).GetPtr()));
    mRows.etat = AddRow(std::make_unique<QLRSelMaskEtatFactureItem>(this, title(kFactureFieldTexts, 3).GetPtr()));
    mRows.dateDevis = date(kFactureFieldTexts, 4);
    mRows.noDevis = number(5);
    mRows.dateBL = date(kFactureFieldTexts, 6);
    mRows.noBL = number(7);
    mRows.dateFacture = date(kFactureFieldTexts, 8);
    mRows.noFacture = number(9);
    mRows.totalHT = amount(14);
    mRows.totalTTC = amount(15);
    mRows.echeance = date(kFactureFieldTexts, 16);
    mRows.solde = amount(17);
    mRows.soldee = AddRow(std::make_unique<QLRSelMaskBoolItem>(this, title(kFactureFieldTexts, 18).GetPtr()));
    // The reminders are counted, and compared as dates are.
    mRows.relances =
        AddRow(std::make_unique<QLRSelMaskLongItem>(this, title(kFactureFieldTexts, 19).GetPtr(), kDateMenu));
    mRows.mois = AddRow(std::make_unique<QLRSelMaskMonthItem>(this, title(kFactureSelectionTexts, 10).GetPtr()));
    mRows.clients = AddRow(std::make_unique<QLRSelMaskResItem>(this, title(kFactureFieldTexts, 11).GetPtr(),
                                                              mGroupe.GetTiersSet()));
    mRows.modes = AddRow(std::make_unique<QLRSelMaskResItem>(this, title(kFactureSelectionTexts, 6).GetPtr(),
                                                            mGroupe.GetModesSet()));
    RefreshList();
}

void QLRFacturesSelMaskDialog::LoadMask(const QLRFacturesSelMask& mask) {
    mRows.date->SetValues(mask.dateMode, mask.dateMin, mask.dateMax);
    mRows.numero->SetValues(mask.numeroMode, mask.numeroMin, mask.numeroMax);
    mRows.libelle->SetValues(mask.libelleMode, mask.libelle);
    mRows.reference->SetValues(mask.reference);
    mRows.etat->SetStates(mask.devis != 0, mask.bonsLivraison != 0, mask.factures != 0);
    mRows.dateDevis->SetValues(mask.dateDevisMode, mask.dateDevisMin, mask.dateDevisMax);
    mRows.noDevis->SetValues(mask.noDevisMode, mask.noDevisMin, mask.noDevisMax);
    mRows.dateBL->SetValues(mask.dateBLMode, mask.dateBLMin, mask.dateBLMax);
    mRows.noBL->SetValues(mask.noBLMode, mask.noBLMin, mask.noBLMax);
    mRows.dateFacture->SetValues(mask.dateFactureMode, mask.dateFactureMin, mask.dateFactureMax);
    mRows.noFacture->SetValues(mask.noFactureMode, mask.noFactureMin, mask.noFactureMax);
    mRows.totalHT->SetValues(mask.totalHTMode, mask.totalHTMin, mask.totalHTMax);
    mRows.totalTTC->SetValues(mask.totalTTCMode, mask.totalTTCMin, mask.totalTTCMax);
    mRows.echeance->SetValues(mask.echeanceMode, mask.echeanceMin, mask.echeanceMax);
    mRows.solde->SetValues(mask.soldeMode, mask.soldeMin, mask.soldeMax);
    // This row has only two states to show, settled and not settled, so the third goes in as
    // false.
    mRows.soldee->SetStates(mask.soldees != 0, mask.nonSoldees != 0, false);
    mRows.relances->SetValues(mask.relancesMode, mask.relancesMin, mask.relancesMax);
    mRows.mois->SetMonths(mask.mois);
    mRows.clients->SetIds(mask.clients);
    mRows.modes->SetIds(mask.modes);
}

// The mask must be initialised beforehand: its two id lists are replaced at the end, and whatever
// handle they hold is freed.
void QLRFacturesSelMaskDialog::SaveMask(QLRFacturesSelMask& mask) {
    mRows.date->GetValues(mask.dateMode, mask.dateMin, mask.dateMax);
    mRows.numero->GetValues(mask.numeroMode, mask.numeroMin, mask.numeroMax);
    mRows.libelle->GetValues(mask.libelleMode, mask.libelle);
    mRows.reference->GetValues(mask.reference);
    // With only quotes ticked the row gives true, false, false, and the mask gets devis 1,
    // bonsLivraison 0 and factures 0.
    bool states[3] = {true, true, true};
    mRows.etat->GetStates(states[0], states[1], states[2]);
    mask.devis = states[0] ? 1 : 0;
    mask.bonsLivraison = states[1] ? 1 : 0;
    mask.factures = states[2] ? 1 : 0;
    mRows.dateDevis->GetValues(mask.dateDevisMode, mask.dateDevisMin, mask.dateDevisMax);
    mRows.noDevis->GetValues(mask.noDevisMode, mask.noDevisMin, mask.noDevisMax);
    mRows.dateBL->GetValues(mask.dateBLMode, mask.dateBLMin, mask.dateBLMax);
    mRows.noBL->GetValues(mask.noBLMode, mask.noBLMin, mask.noBLMax);
    mRows.dateFacture->GetValues(mask.dateFactureMode, mask.dateFactureMin, mask.dateFactureMax);
    mRows.noFacture->GetValues(mask.noFactureMode, mask.noFactureMin, mask.noFactureMax);
    mRows.totalHT->GetValues(mask.totalHTMode, mask.totalHTMin, mask.totalHTMax);
    mRows.totalTTC->GetValues(mask.totalTTCMode, mask.totalTTCMin, mask.totalTTCMax);
    mRows.echeance->GetValues(mask.echeanceMode, mask.echeanceMin, mask.echeanceMax);
    mRows.solde->GetValues(mask.soldeMode, mask.soldeMin, mask.soldeMax);
    // The array is used again; its third entry is dropped, as the mask has two flags for this
    // criterion.
    mRows.soldee->GetStates(states[0], states[1], states[2]);
    mask.soldees = states[0] ? 1 : 0;
    mask.nonSoldees = states[1] ? 1 : 0;
    mRows.relances->GetValues(mask.relancesMode, mask.relancesMin, mask.relancesMax);
    mRows.mois->GetMonths(mask.mois);
    TakeFactureIds(mask.clients, mRows.clients->GetIds());
    TakeFactureIds(mask.modes, mRows.modes->GetIds());
}

void QLRFacturesSelMaskDialog::LoadStartMask() {
    if (mStartMask != nullptr)
        LoadMask(*mStartMask);
}

// Asks for the name before building anything, so a cancelled question or an empty answer costs
// nothing. GetSelectionsSet returns the general type, and the cast ends the save when the set is
// not one of document masks.
bool QLRFacturesSelMaskDialog::SaveMaskAs(StringPtr name) {
    auto* masks = dynamic_cast<QLRUserFacturesSelSet*>(GetSelectionsSet());
    if (masks == nullptr)
        return false;
    Str255 answer{};
    if (name != nullptr)
        CopyFactureSelName(answer, name);
    if (!AskTextRes(kFactureSelectionTexts, kFactureNameQuestion, answer) || answer[0] == 0)
        return false;
    // Init comes before SaveMask, which frees the id lists it finds in the mask.
    QLRFacturesSelMask mask;
    QLRFacturesSelMask::Init(mask);
    SaveMask(mask);
    // Id 0 asks for a new record. If the name belongs to mask 12, id is 12 and the question is
    // put: yes keeps 12 and overwrites that mask, no turns it back to 0.
    std::int16_t id = masks->ExistsNamed(answer) ? masks->GetIDByName(answer) : 0;
    if (id != 0 && !AskYesNoRes(kFactureSelectionTexts, kFactureReplaceQuestion))
        id = 0;
    const bool stored = masks->PutMask(id, answer, mask);
    // Disposed of before the result is tested, so both ways out release the temporary mask.
    QLRFacturesSelMask::Dispose(mask);
    if (!stored)
        return false;
    // The set has changed, so the menu is filled again before an entry is chosen in it.
    FillPredefined();
    SetPredefined(EntryOfSaved(id));
    SetTitle(answer);
    // The answer can be 255 characters long, so the caller's buffer needs 256 bytes.
    if (name != nullptr)
        CopyFactureSelName(name, answer);
    return true;
}

bool QLRFacturesSelMaskDialog::LoadStoredMask(std::int16_t id) {
    auto* masks = dynamic_cast<QLRUserFacturesSelSet*>(GetSelectionsSet());
    if (id == 0 || masks == nullptr || !masks->Exists(id))
        return false;
    QLRFacturesSelMask mask;
    if (!masks->GetMask(id, mask)) {
        QLRFacturesSelMask::Dispose(mask);
        return false;
    }
    // The rows are reached only once the read has succeeded. Redrawing is left to Run, which calls
    // RefreshAllRows when this returns true.
    LoadMask(mask);
    QLRFacturesSelMask::Dispose(mask);
    return true;
}

QLRFacturesSelMaskDialog::~QLRFacturesSelMaskDialog() = default;

// BuildRows calls this while the constructor runs, so this version answers even for a derived
// class; mGroupe is already bound by then.
CPVariablesProvider* QLRFacturesSelMaskDialog::GetVariablesProvider() { return &mGroupe; }

CPResourceSet* QLRFacturesSelMaskDialog::GetDictionary() { return mGroupe.GetDicoSet(); }

// Serves both the "all" entry of the menu and the reset button. It goes through the general row
// list, so rows added by a derived class are reset too; ClearCriteria is the hook for criteria
// kept outside the rows.
void QLRFacturesSelMaskDialog::ResetCriteria() {
    ClearCriteria();
    for (std::int32_t row = 0; row < CountRows(); ++row)
        GetRow(row)->Reset();
    RefreshAllRows();
    SetPredefined(kAll);
}

bool QLRFacturesSelMaskDialog::Run(StringPtr name, QLRFacturesSelMask& mask) {
    Point* kept = mGroupe.GetOperationDialogPosition();
    // Declared before the position object, which may hold its address, so that it is destroyed
    // after it.
    Point unplaced{};
    QLRDialogPointPosition place(this, kept != nullptr ? kept : &unplaced);
    CPResourceSet* selections = GetSelectionsSet();
    // A name found in the set selects its entry in the menu and another name selects the custom
    // entry. A null or empty name leaves title and menu alone.
    if (name != nullptr && name[0] > 0) {
        SetTitle(name);
        const std::int16_t id =
            selections != nullptr && selections->ExistsNamed(name) ? selections->GetIDByName(name) : 0;
        SetPredefined(id != 0 ? EntryOfSaved(id) : kCustom);
    }
    if (mStartMask != nullptr)
        LoadStartMask();
    else
        LoadMask(mask);
    GetList().SelectRow(0);
    SetFocusRequest();
    Show();
    RefreshAllRows();
    for (;;) {
        std::int16_t hit = 0;
        std::int32_t selected = -1;
        // A selected row runs its own editing and returns the item that ended it. With no row
        // selected the dialog waits itself, and passes list and menu hits to HandleAction first,
        // since their cases below do not.
        if (GetList().GetSelectedRow(selected) && GetRow(selected) != nullptr) {
            hit = GetRow(selected)->Edit();
            RefreshAllRows();
        } else {
            hit = WaitForAction();
            if (hit == facture_item::kList || hit == facture_item::kPredefined)
                HandleAction(hit);
        }
        switch (hit) {
            case facture_item::kOk:
                // A refused validation keeps the window open and the caller's mask as it was.
                if (ValidateAllItems()) {
                    SaveMask(mask);
                    return true;
                }
                break;
            case facture_item::kCancel:
                return false;
            case facture_item::kSave:
                SaveMaskAs(name);
                break;
            case facture_item::kRename:
                // Changes the caller's name and the title, not a record of the set. The new name
                // stays even if the dialog is then cancelled.
                if (name != nullptr) {
                    Str255 answer;
                    CopyFactureSelName(answer, name);
                    if (AskTextRes(kFactureSelectionTexts, kFactureNameQuestion, answer) && answer[0] > 0) {
                        CopyFactureSelName(name, answer);
                        SetTitle(name);
                    }
                }
                break;
            // The fixed entries are tested first; any other goes through SavedIdAt, where 0 means
            // that no stored mask stands there.
            case facture_item::kPredefined: {
                const std::int16_t entry = GetPredefined();
                if (entry == kAll) {
                    ResetCriteria();
                } else if (entry == kCustom) {
                    RestoreMask();
                    RefreshAllRows();
                } else if (entry == kDelete) {
                    std::int16_t id = 0;
                    if (selections != nullptr) {
                        Str255 title{};
                        selections->GetTypeName(title);
                        Point* enumPosition = mPosition != nullptr ? mPosition : mGroupe.GetEnumDialogPosition();
                        // The chooser takes the position packed in 32 bits, with all bits set when
                        // there is no point. It is unpacked below whether or not a record was
                        // chosen.
                        std::uint32_t packed = enumPosition != nullptr ? PackDialogPoint(*enumPosition) : 0xFFFFFFFFu;
                        if (ChooseResourceSetRecord(title, *selections, id, false, &packed) &&
                            selections->Exists(id)) {
                            selections->Remove(id);
                            FillPredefined();
                        }
                        if (enumPosition != nullptr)
                            UnpackDialogPoint(packed, *enumPosition);
                    }
                    // Deleting is an action and not a mask, so the menu moves to the custom entry
                    // and the rows keep their criteria.
                    SetPredefined(kCustom);
                } else if (const std::int16_t id = SavedIdAt(entry); id != 0) {
                    ClearCriteria();
                    if (LoadStoredMask(id))
                        RefreshAllRows();
                    SetPredefined(entry);
                }
                break;
            }
            case facture_item::kList:
                // Nothing more to do: the next turn of the loop reads the selection again and
                // edits the row found.
                break;
            case facture_item::kReset:
                ResetCriteria();
                break;
            default:
                // -1 is no item. An item for which HandleAction returns true closes the dialog as
                // Cancel does, without filling the mask.
                if (hit != -1 && HandleAction(hit))
                    return false;
                break;
        }
    }
}

bool RunFacturesSelMaskDialog(QLRUserPreferences& groupe, StringPtr name, QLRFacturesSelMask& mask,
                              std::uint8_t renameMode) {
    // The same mask is both start and result: Run reads it before its loop and writes it only on
    // OK.
    QLRFacturesSelMaskDialog dialog(groupe, renameMode, groupe.GetEnumDialogPosition(), &mask);
    return dialog.Run(name, mask);
}
