/*
 * Edits an operation selection mask in a modal dialog whose list shows a row per criterion. A
 * handler supplies the resource sets and variables of an account or of the group, so one dialog
 * works on either. Run loads the mask into the rows, then loops: the selected row edits itself and
 * returns the item hit, and the loop acts on it until OK has written the rows back or the dialog
 * is left. The pop-up clears the rows or fills them from a saved selection, once their state is
 * remembered for the custom entry. Rows must be built before Run starts.
 */
#include "app/account/selection/QLRSelectionMaskDialog.h"

#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteProviders.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPDialogGroupItem.h"
#include "framework/dialogs/CPDialogPopUpItem.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/sets/CPResourceSetChoice.h"
#include "model/sets/QLRSelectionMaskSet.h"
#include "platform/views/DialogPort.h"

#include <cstring>

namespace {

namespace item = qlr_selection_dialog;

constexpr std::int16_t kSelectionTexts = 366;
constexpr std::int16_t kNameQuestion = 15;
constexpr std::int16_t kReplaceQuestion = 16;
// String list 359: "Nouvelle sélection" and the saved selections' title.
constexpr std::int16_t kSelectionSetNames = 359;
constexpr std::int16_t kNewSelectionName = 37;
constexpr std::int16_t kSelectionSetTitle = 36;
constexpr std::int16_t kPredefinedMenu = 42;
constexpr std::int16_t kSeparatorEntry = 4;
constexpr std::int16_t kRowFontSize = 12;
constexpr std::int16_t kDescriptionLeft = 100;
// Left offset of the description plus 16 pixels kept free on the right: a row 400 wide leaves 284
// for the text, which starts at 100 and ends by 384.
constexpr std::int16_t kDescriptionMargin = 116;
constexpr std::uint16_t kGreyTitle = 0xAE87;
// Where the dialog opens, kept while the program runs.
std::uint32_t gSelectionDialogPosition = 0xFFFFFFFFu;

// The editor groups, each moved to start where the label group starts.
constexpr std::int16_t kEditorGroups[][2] = {{13, 20}, {21, 23}, {24, 32}, {33, 36}, {37, 39}};
constexpr std::int16_t kPlaceholders[] = {item::kLimitFirstPlace, item::kLimitSecondPlace, item::kAmountFirstPlace,
                                          item::kAmountSecondPlace};

// Copies a string whose first byte is its length, so three letters take four bytes; the receiver
// needs room for the length byte as well. A null source gives an empty string.
void CopySelectionText(StringPtr to, ConstStringPtr from) {
    const int length = from != nullptr ? from[0] : 0;
    to[0] = static_cast<unsigned char>(length);
    if (length > 0)
        std::memcpy(to + 1, from + 1, static_cast<std::size_t>(length));
}

// The saved selections as masks: their records are stored selections, read and written through the
// typed set.
CPResourceSet_T<QLRSelectionMask>* MasksOf(CPResourceSet* set) {
    // Null when there is no set or when its records are of another type; SaveAs and LoadSaved test
    // for this and give up before touching anything.
    return dynamic_cast<CPResourceSet_T<QLRSelectionMask>*>(set);
}

// The field takes over `ids` itself and its former handle is disposed of. The caller must
// therefore give the handle away, and it must not be the one the field already holds.
void ReplaceIds(Handle& field, Handle ids) {
    if (field != nullptr)
        platform::DisposeHandle(field);
    field = ids;
}

}  // namespace

// ---- Handlers ------------------------------------------------------------------------------------

QLRCompteSelectionHandler::QLRCompteSelectionHandler(QLRCompte& compte)
    : mCompte(compte), mVariables(std::make_unique<QLRDicoVariables>(&compte, compte)) {}

QLRCompteSelectionHandler::~QLRCompteSelectionHandler() = default;

CPResourceSet* QLRCompteSelectionHandler::GetModes() { return mCompte.GetModesSet(); }
CPResourceSet* QLRCompteSelectionHandler::GetCategories() { return mCompte.GetCategoriesSet(); }
CPResourceSet* QLRCompteSelectionHandler::GetAllocations() { return mCompte.GetAffectationsSet(); }
CPResourceSet* QLRCompteSelectionHandler::GetDictionary() { return mCompte.GetDicoSet(); }
// The handler owns these variables, so the pointer is good only while the handler lives.
CPVariablesProvider* QLRCompteSelectionHandler::GetVariablesProvider() { return mVariables.get(); }
CPResourceSet* QLRCompteSelectionHandler::GetThirdParties() { return mCompte.GetTiersSet(); }
CPResourceSet* QLRCompteSelectionHandler::GetBusinesses() { return mCompte.GetAffairesSet(); }
CPResourceSet* QLRCompteSelectionHandler::GetVATRates() { return mCompte.GetTauxTVASet(); }
CPResourceSet* QLRCompteSelectionHandler::GetSelections() { return mCompte.GetSelectionsSet(); }

CPResourceSet* QLRUserSelectionHandler::GetModes() { return mGroupe.GetModesSet(); }
CPResourceSet* QLRUserSelectionHandler::GetCategories() { return mGroupe.GetCategoriesSet(); }
CPResourceSet* QLRUserSelectionHandler::GetAllocations() { return mGroupe.GetAffectationsSet(); }
CPResourceSet* QLRUserSelectionHandler::GetDictionary() { return mGroupe.GetDicoSet(); }
// The group is itself a variables provider, so nothing has to be built or owned here, unlike for
// an account.
CPVariablesProvider* QLRUserSelectionHandler::GetVariablesProvider() { return &mGroupe; }
CPResourceSet* QLRUserSelectionHandler::GetThirdParties() { return mGroupe.GetTiersSet(); }
CPResourceSet* QLRUserSelectionHandler::GetBusinesses() { return mGroupe.GetAffairesSet(); }
CPResourceSet* QLRUserSelectionHandler::GetVATRates() { return mGroupe.GetTauxTVASet(); }
CPResourceSet* QLRUserSelectionHandler::GetSelections() { return mGroupe.GetOpSelectionsSet(); }

// ---- The criterion list --------------------------------------------------------------------------

QLRSelectionListItem::QLRSelectionListItem(QLRSelectionMaskDialog* dialog, std::int16_t index)
    : CPDialogListItem(dialog, index), mOwner(dialog) {}

// The title is emptied first, so a row number without a criterion gives an empty string and not
// what the buffer held before.
void QLRSelectionListItem::GetRowTitle(std::int32_t row, StringPtr title) const {
    title[0] = 0;
    if (QLRSelectionMaskItem* criterion = mOwner->GetRow(row))
        criterion->GetTitle(title);
}

void QLRSelectionListItem::DrawRow(CPGraphicEnv& env, std::int32_t row, const Rect& rect, bool highlighted) {
    QLRSelectionMaskItem* criterion = mOwner->GetRow(row);
    // The row is wiped before the test for a criterion, so a row without one is left blank.
    env.SetRGBColor(env.GetWhiteColor());
    env.FillRect(rect);
    if (criterion == nullptr)
        return;
    // Lent to the dialog while the description is made, so that a TextWidth asked for meanwhile
    // measures in this environment. It is taken back straight after, since the dialog must not
    // keep a pointer to an environment beyond its drawing.
    mOwner->mDrawingEnv = &env;
    Str255 description;
    criterion->GetDescription(description,
                              static_cast<std::int16_t>(rect.right - rect.left - kDescriptionMargin));
    mOwner->mDrawingEnv = nullptr;
    Str255 title;
    criterion->GetTitle(title);
    const auto baseline = static_cast<std::int16_t>(rect.bottom - 4);
    env.SetTextAttributes(0, kRowFontSize, criterion->GetTitleStyle(), 1);
    // A criterion with nothing to describe has its title in grey, which sets it apart from those
    // that restrict the selection.
    env.SetRGBColor(description[0] == 0 ? RGBColor{kGreyTitle, kGreyTitle, kGreyTitle} : RGBColor{});
    env.DrawText(static_cast<std::int16_t>(rect.left + 3), baseline, title);
    env.SetTextAttributes(0, kRowFontSize, 0, 1);
    env.SetRGBColor(RGBColor{});
    env.DrawText(static_cast<std::int16_t>(rect.left + kDescriptionLeft), baseline, description);
    if (highlighted)
        HighlightRow(env, rect);
}

bool QLRSelectionListItem::HandleMouseDown() {
    RequestFocus();
    return CPDialogListItem::HandleMouseDown();
}

// Just raises a flag in the dialog. TakeFocusRequest reads and clears it in one go, so a request
// is served once.
void QLRSelectionListItem::RequestFocus() {
    mOwner->SetFocusRequest();
}

void QLRSelectionListItem::KeyDown(unsigned char key, std::uint16_t modifiers) {
    // Backspace (8) and Delete (0x7F) end the modal wait with the list's own index. The flag is
    // set before that, so that whoever handles the list's hit can tell a deletion from a plain
    // choice. The base class does not see these keys.
    if (key == 8 || key == 0x7F) {
        mDeleteFlag = true;
        mOwner->StopModal(GetIndex());
        return;
    }
    CPDialogListItem::KeyDown(key, modifiers);
}

// ---- The generic dialog --------------------------------------------------------------------------

QLRSelectionMaskDialog::QLRSelectionMaskDialog(CPResourceSet* selections, std::uint8_t renameMode, void* parent)
    : CPDialog(kDialogID, nullptr, item::kOk, item::kCancel), mSelections(selections), mRenameMode(renameMode),
      mParent(parent) {
    mPredefined = std::make_unique<CPDialogPopUpItem>(this, item::kPredefined, kPredefinedMenu, kAll);
    // The entry is taken out and put back without a text at the same place, so the number of
    // entries before the saved selections stays the same.
    mPredefined->RemoveItem(kSeparatorEntry);
    mPredefined->InsertItem(kSeparatorEntry, nullptr);
    FillPredefined();
    SetPredefined(kAll);
    mList = std::make_unique<QLRSelectionListItem>(this, item::kList);
    mBox = std::make_unique<CPDialogRectItem>(this, item::kBox, false);
    for (const std::int16_t placeholder : kPlaceholders)
        mPlaceholders.push_back(std::make_unique<CPDialogRectItem>(this, placeholder, true));
    // Save and Rename exclude each other: mode 0 shows the first, mode 1 the second, any other
    // value neither.
    ShowItem(item::kSave, renameMode == 0);
    ShowItem(item::kRename, renameMode == 1);
    for (const auto& group : kEditorGroups) {
        // A whole group moves by the offset of its first item, so its items keep their places
        // relative to each other: 21 to 23 all move by the distance between item 21 and the
        // label's title.
        const std::int16_t dv = GetItemVOffset(group[0], item::kLabelTitle);
        if (dv != 0)
            MoveItemsBy(group[0], group[1], 0, dv);
    }
    // The groups now start at the same height and would cover one another, so the dialog opens
    // with this range hidden.
    ShowItems(item::kLabelTitle, item::kFirstState + 2, false);
}

// Rows, list and pop-up were all built with a pointer to this dialog, so they are released in the
// body, while its other members still exist.
QLRSelectionMaskDialog::~QLRSelectionMaskDialog() {
    mRows.clear();
    mList.reset();
    mPredefined.reset();
}

bool QLRSelectionMaskDialog::HandleListKey(unsigned char, std::uint16_t, std::int32_t&) {
    return false;
}

void QLRSelectionMaskDialog::EraseCriterionBox() {
    RedrawItem(item::kBox);
}

void QLRSelectionMaskDialog::SetButtonTitle(std::int16_t index, ConstStringPtr title) {
    if (platform::DialogPort* port = GetController())
        if (platform::CocoaDialogItem* button = port->GetDialogItemAtIndex(index))
            button->SetTitle(title);
}

// Gives null for any number outside the rows, -1 included, so callers can pass a list's selection
// without checking it. The dialog keeps ownership of the criterion.
QLRSelectionMaskItem* QLRSelectionMaskDialog::GetRow(std::int32_t row) const {
    if (row < 0 || row >= CountRows())
        return nullptr;
    return mRows[static_cast<std::size_t>(row)].get();
}

void QLRSelectionMaskDialog::RefreshRow(std::int32_t row) {
    if (mList)
        mList->RefreshRow(row);
}

void QLRSelectionMaskDialog::RefreshAllRows() {
    if (mList)
        mList->RefreshList();
}

// Gives the list as many rows as there are criteria, where the two methods above just redraw. To
// be called once the criteria have been added, with the list already made.
void QLRSelectionMaskDialog::RefreshList() {
    mList->DeleteAllRows();
    mList->AddRows(CountRows());
    mList->RefreshList();
}

bool QLRSelectionMaskDialog::TakeFocusRequest() {
    const bool requested = mFocusRequest;
    mFocusRequest = false;
    return requested;
}

// Records the entry as already seen, so that a choice made by the program is not reported by
// TakePredefinedChange as one made by the user.
void QLRSelectionMaskDialog::SetPredefined(std::int16_t entry) {
    mPredefined->SetValue(entry);
    mPredefinedSeen = entry;
}

std::int16_t QLRSelectionMaskDialog::GetPredefined() const {
    return mPredefined->GetValue();
}

// Compares with the entry last seen and then records the present one, so a change is reported by
// the first call and no longer by the next.
bool QLRSelectionMaskDialog::TakePredefinedChange() {
    const std::int16_t now = mPredefined->GetValue();
    const bool changed = now != mPredefinedSeen;
    mPredefinedSeen = now;
    return changed;
}

// Turns a pop-up entry into a record id. Positions in the set count from 1, so kFirstSaved is
// position 1 and kFirstSaved + 2 is position 3. The result is 0 for a fixed entry, an entry past
// the last record or a dialog without a set.
std::int16_t QLRSelectionMaskDialog::SavedIdAt(std::int16_t entry) const {
    if (mSelections == nullptr || entry < kFirstSaved)
        return 0;
    const std::int32_t position = entry - kFirstSaved + 1;
    if (position > mSelections->CountResources())
        return 0;
    return mSelections->GetIDAt(position, true);
}

// The reverse of SavedIdAt: index 1 gives kFirstSaved, index 3 gives kFirstSaved + 2. Here 0 means
// that the id has no entry.
std::int16_t QLRSelectionMaskDialog::EntryOfSaved(std::int16_t id) const {
    if (mSelections == nullptr || id == 0 || !mSelections->Exists(id))
        return 0;
    return static_cast<std::int16_t>(kFirstSaved + mSelections->IndexOf(id) - 1);
}

void QLRSelectionMaskDialog::FillPredefined() {
    mPredefined->ClearItems();
    if (mSelections == nullptr)
        return;
    const std::int32_t count = mSelections->CountResources();
    // The names go in by the same positions, with the same flag to GetIDAt, as SavedIdAt uses.
    // Changing the order in one place alone would make an entry load another selection than the
    // one it names.
    for (std::int32_t position = 1; position <= count; ++position) {
        Str255 name;
        mSelections->GetName(mSelections->GetIDAt(position, true), name);
        mPredefined->AppendItem(name);
    }
}

std::int16_t QLRSelectionMaskDialog::TextWidth(ConstStringPtr text) const {
    if (mDrawingEnv != nullptr)
        return mDrawingEnv->TextWidth(text);
    // Outside a row's drawing there is nothing to measure with, so a character counts as 7 pixels:
    // a text of 12 gives 84.
    return static_cast<std::int16_t>(text[0] * 7);
}

void QLRSelectionMaskDialog::SetNumberFormat(std::int16_t decimals, bool grouping) {
    mDecimals = decimals;
    mGrouping = grouping;
}

// ---- The operation mask's dialog -----------------------------------------------------------------

QLROpSelectionMaskDialog::QLROpSelectionMaskDialog(QLRSelectionHandler& handler, std::uint8_t renameMode,
                                                   void* parent)
    : QLRSelectionMaskDialog_T<QLRSelectionMask>(handler.GetSelections(), renameMode, parent), mHandler(handler) {
    // This name is what SaveAs first proposes; without a set to supply a default, the text comes
    // from the string list.
    if (CPResourceSet* selections = handler.GetSelections())
        selections->GetDefaultName(mSelectionName);
    else
        CPPString::FromStringList(kSelectionSetNames, kNewSelectionName).CopyTo(mSelectionName);
}

QLROpSelectionMaskDialog::~QLROpSelectionMaskDialog() {
    // SaveMask put id handles into the remembered mask, so it goes through Dispose before its
    // memory is freed.
    if (mRemembered)
        QLRSelectionMask::Dispose(*mRemembered);
}

// Creates the criteria in the order the list shows them. The dialog's rows own them and the
// members are plain pointers for LoadMask and SaveMask, which use them untested, so this must have
// run before either. `modeFirst` places the mode before the cheque number instead of after it.
void QLROpSelectionMaskDialog::BuildRows(bool modeFirst) {
    auto text = [](std::int16_t index) { return CPPString::FromStringList(kSelectionTexts, index); };
    mLibelle = AddRow(std::make_unique<QLRSelMaskLibelleItem>(this, mHandler.GetVariablesProvider()));
    mPiece = AddRow(std::make_unique<QLRSelMaskNoPieceItem>(this, nullptr));
    mMontant = AddRow(std::make_unique<QLRSelMaskDepRecItem>(this));
    mDate = AddRow(std::make_unique<QLRSelMaskDateItem>(this, text(5).GetPtr(), 34));
    auto addMode = [&] { mMode = AddRow(std::make_unique<QLRSelMaskResItem>(this, text(6).GetPtr(), mHandler.GetModes())); };
    if (modeFirst)
        addMode();
    mCheque = AddRow(std::make_unique<QLRSelMaskNoChequeItem>(this));
    if (!modeFirst)
        addMode();
    mCategorie = AddRow(std::make_unique<QLRSelMaskResItem>(this, text(8).GetPtr(), mHandler.GetCategories()));
    mTiers = AddRow(std::make_unique<QLRSelMaskResItem>(this, CPPString::FromStringList(626, 11).GetPtr(),
                                                        mHandler.GetThirdParties()));
    mMois = AddRow(std::make_unique<QLRSelMaskMonthItem>(this, text(10).GetPtr()));
    mStatus = AddRow(std::make_unique<QLRSelMaskStatusOpItem>(this));
    mDatePointe = AddRow(std::make_unique<QLRSelMaskDateItem>(this, text(12).GetPtr(), 36));
    mReleve = AddRow(std::make_unique<QLRSelMaskReleveItem>(this));
    mTauxTVA = AddRow(std::make_unique<QLRSelMaskResItem>(this, CPPString::FromStringList(626, 10).GetPtr(),
                                                          mHandler.GetVATRates()));
    mTva = AddRow(std::make_unique<QLRSelMaskDepRecTvaItem>(this));
    mSearch = AddRow(std::make_unique<QLRSelMaskSearchItem>(this));
    RefreshList();
}

// Puts the mask into the criteria without redrawing the list, which is left to the caller.
// `forceSplitLines` can turn the split lines on but not off: a mask with sousOps 0 is shown with
// them when it is set, and one with sousOps 1 has them either way.
void QLROpSelectionMaskDialog::LoadMask(const QLRSelectionMask& mask, bool forceSplitLines) {
    mLibelle->SetValues(mask.libelleOperateur, mask.libelle);
    mPiece->SetValues(mask.pieceMode, mask.pieceMin, mask.pieceMax);
    mMontant->SetValues(mask.montantType, mask.montantMode, mask.montantMin, mask.montantMax);
    mDate->SetValues(mask.dateMode, mask.dateMin, mask.dateMax);
    mMode->SetIds(mask.modes);
    mCheque->SetValues(mask.chequeMode, mask.chequeMin, mask.chequeMax);
    mCategorie->SetIds(mask.categories);
    mTiers->SetIds(mask.tiers);
    mMois->SetMonths(mask.mois);
    mStatus->SetStates(mask.prevu != 0, mask.engage != 0, mask.pointe != 0);
    mDatePointe->SetValues(mask.datePointeMode, mask.datePointeMin, mask.datePointeMax);
    mReleve->SetValues(mask.releveMode, mask.releveMin, mask.releveMax);
    mTauxTVA->SetIds(mask.tauxTVA);
    mTva->SetValues(mask.tvaType, mask.tvaMode, mask.tvaMin, mask.tvaMax);
    mSearch->SetValues(mask.selectionMode, mask.sousOps != 0 || forceSplitLines);
}

// Writes every criterion back over the mask. The id lists already in it are disposed of on the
// way, so the mask must come in initialised, its handles null or its own.
void QLROpSelectionMaskDialog::SaveMask(QLRSelectionMask& mask) {
    mLibelle->GetValues(mask.libelleOperateur, mask.libelle);
    mPiece->GetValues(mask.pieceMode, mask.pieceMin, mask.pieceMax);
    mMontant->GetValues(mask.montantType, mask.montantMode, mask.montantMin, mask.montantMax);
    mDate->GetValues(mask.dateMode, mask.dateMin, mask.dateMax);
    ReplaceIds(mask.modes, mMode->GetIds());
    mCheque->GetValues(mask.chequeMode, mask.chequeMin, mask.chequeMax);
    ReplaceIds(mask.categories, mCategorie->GetIds());
    ReplaceIds(mask.tiers, mTiers->GetIds());
    mMois->GetMonths(mask.mois);
    bool prevu = true;
    bool engage = true;
    bool pointe = true;
    mStatus->GetStates(prevu, engage, pointe);
    mask.prevu = prevu ? 1 : 0;
    mask.engage = engage ? 1 : 0;
    mask.pointe = pointe ? 1 : 0;
    mDatePointe->GetValues(mask.datePointeMode, mask.datePointeMin, mask.datePointeMax);
    mReleve->GetValues(mask.releveMode, mask.releveMin, mask.releveMax);
    ReplaceIds(mask.tauxTVA, mTauxTVA->GetIds());
    mTva->GetValues(mask.tvaType, mask.tvaMode, mask.tvaMin, mask.tvaMax);
    bool splitLines = true;
    mSearch->GetValues(mask.selectionMode, splitLines);
    mask.sousOps = splitLines ? 1 : 0;
}

// Keeps the first copy until it is given back. Going from custom criteria to one saved selection
// and then to another still leaves the custom ones to return to, since the second call finds a
// copy and does nothing.
void QLROpSelectionMaskDialog::RememberMask() {
    if (mRemembered)
        return;
    mRemembered = std::make_unique<QLRSelectionMask>();
    SaveMask(*mRemembered);
}

void QLROpSelectionMaskDialog::RestoreMask() {
    // Nothing is forced here, as the copy already holds the split-line choice the rows had.
    if (mRemembered)
        LoadMask(*mRemembered, false);
}

CPVariablesProvider* QLROpSelectionMaskDialog::GetVariablesProvider() {
    return mHandler.GetVariablesProvider();
}

CPResourceSet* QLROpSelectionMaskDialog::GetDictionary() {
    return mHandler.GetDictionary();
}

// Saves the rows under a name the user gives. False, with nothing saved, when the set does not
// hold masks, or when the question is cancelled or answered with an empty name. `name` may be
// null; otherwise it receives the answer.
bool QLROpSelectionMaskDialog::SaveAs(StringPtr name) {
    CPResourceSet* selections = GetSelectionsSet();
    CPResourceSet_T<QLRSelectionMask>* masks = MasksOf(selections);
    if (masks == nullptr)
        return false;
    if (mSelectionName[0] == 0)
        selections->GetDefaultName(mSelectionName);
    Str255 answer;
    CopySelectionText(answer, mSelectionName);
    if (!AskTextRes(kSelectionTexts, kNameQuestion, answer) || answer[0] == 0)
        return false;
    QLRSelectionMask mask;
    // Bound to the mask before SaveMask fills it with handles, so that they are looked after
    // however the function is left.
    qlr_mask_set::Owner owner(mask);
    SaveMask(mask);
    std::int16_t id = selections->ExistsNamed(answer) ? selections->GetIDByName(answer) : 0;
    if (id != 0 && AskYesNoRes(kSelectionTexts, kReplaceQuestion)) {
        // A replaced record keeps its id, so whatever refers to it by id finds the new criteria.
        masks->Set(id, mask);
    } else {
        id = selections->GetUniqueID();
        masks->Add(id, answer, mask);
    }
    CopySelectionText(mSelectionName, answer);
    // The menu is refilled before the entry is chosen, because the entry's number counts the
    // record just saved.
    FillPredefined();
    SetPredefined(EntryOfSaved(id));
    if (name != nullptr)
        CopySelectionText(name, answer);
    SetTitle(answer);
    return true;
}

// Loads a saved selection into the rows, which stay as they are when the id is 0 or no longer
// exists. Its name becomes the one SaveAs proposes next. Redrawing is left to the caller.
bool QLROpSelectionMaskDialog::LoadSaved(std::int16_t id) {
    CPResourceSet* selections = GetSelectionsSet();
    CPResourceSet_T<QLRSelectionMask>* masks = MasksOf(selections);
    if (id == 0 || masks == nullptr || !selections->Exists(id))
        return false;
    QLRSelectionMask mask;
    qlr_mask_set::Owner owner(mask);
    masks->Get(id, mask);
    selections->GetName(id, mSelectionName);
    LoadMask(mask, false);
    return true;
}

// True when OK was accepted, and only then is `mask` written; cancelling leaves it as it came.
// `name` is different: Save and Rename change it at once, so it may have a new value even when the
// result is false.
bool QLROpSelectionMaskDialog::Run(StringPtr name, QLRSelectionMask& mask, bool listModes, bool splitLines,
                                   bool forceSplitLines) {
    CPStackDialogPos place(this, &gSelectionDialogPosition);
    if (name != nullptr && name[0] > 0) {
        SetTitle(name);
        CPResourceSet* selections = GetSelectionsSet();
        const std::int16_t id =
            selections != nullptr && selections->ExistsNamed(name) ? selections->GetIDByName(name) : 0;
        // A name that no saved selection bears is shown as custom. Without a name the pop-up stays
        // on kAll, where the constructor set it.
        SetPredefined(id != 0 ? EntryOfSaved(id) : kCustom);
    }
    mSearch->SetAllowed(listModes, splitLines);
    LoadMask(mask, forceSplitLines);
    // With row 0 selected, the first turn of the loop goes straight into editing the first
    // criterion.
    GetList().SelectRow(0);
    SetFocusRequest();
    Show();
    RefreshAllRows();
    for (;;) {
        std::int16_t hit = 0;
        std::int32_t selected = -1;
        // A selected row waits for the user in its own Edit, whereas without one the dialog waits
        // itself. In that case list and pop-up hits go to HandleAction here, because their cases
        // in the switch do not call it.
        if (GetList().GetSelectedRow(selected) && GetRow(selected) != nullptr) {
            hit = GetRow(selected)->Edit();
        } else {
            hit = WaitForAction();
            if (hit == item::kList || hit == item::kPredefined)
                HandleAction(hit);
        }
        switch (hit) {
            case item::kOk:
                // A failed validation keeps the dialog open with the mask still untouched.
                if (ValidateAllItems()) {
                    SaveMask(mask);
                    return true;
                }
                break;
            case item::kCancel:
                return false;
            case item::kSave:
                SaveAs(name);
                break;
            case item::kRename:
                // Renaming changes the caller's string and the window title, not a saved record;
                // without a string to change it does nothing.
                if (name != nullptr) {
                    Str255 answer;
                    CopySelectionText(answer, name);
                    if (AskTextRes(kSelectionTexts, kNameQuestion, answer) && answer[0] > 0) {
                        CopySelectionText(name, answer);
                        SetTitle(name);
                    }
                }
                break;
            case item::kList:
                // Nothing to do here: the loop reads the list's selection again at its start and
                // edits the row now chosen.
                break;
            case item::kPredefined: {
                const std::int16_t entry = GetPredefined();
                if (entry == kDelete) {
                    CPResourceSet* selections = GetSelectionsSet();
                    CPArray_T<std::int16_t> chosen(5);
                    if (selections != nullptr &&
                        ChooseResourceSetRecords(CPPString::FromStringList(kSelectionSetNames, kSelectionSetTitle).GetPtr(),
                                                 *selections, chosen, false)) {
                        for (std::uint32_t n = 1; n <= chosen.GetCount(); ++n) {
                            std::int16_t id = 0;
                            chosen.GetItem(n, id);
                            if (selections->Exists(id))
                                selections->Remove(id);
                        }
                        FillPredefined();
                    }
                    // Deleted or not, the rows keep their criteria, so the pop-up leaves the
                    // delete command and shows them as custom.
                    SetPredefined(kCustom);
                } else if (entry == kCustom) {
                    // The copy is put back first and dropped afterwards, so that the next
                    // predefined choice remembers the rows afresh. Without a copy the rows stay as
                    // they are.
                    if (mRemembered) {
                        RestoreMask();
                        QLRSelectionMask::Dispose(*mRemembered);
                        mRemembered.reset();
                        RefreshAllRows();
                    }
                } else if (entry == kAll) {
                    // Has to come before the reset, which would otherwise wipe the criteria that
                    // the custom entry brings back.
                    RememberMask();
                    for (std::int32_t row = 0; row < CountRows(); ++row)
                        GetRow(row)->Reset();
                    RefreshAllRows();
                    SetPredefined(kAll);
                } else if (const std::int16_t id = SavedIdAt(entry); id != 0) {
                    // Remembered before LoadSaved overwrites the rows. An entry whose id is 0 does
                    // not get this far and changes nothing.
                    RememberMask();
                    if (LoadSaved(id))
                        RefreshAllRows();
                    SetPredefined(entry);
                }
                break;
            }
            case item::kReset:
                // Same steps as for the kAll entry, with the pop-up moved there to match the
                // emptied rows.
                RememberMask();
                for (std::int32_t row = 0; row < CountRows(); ++row)
                    GetRow(row)->Reset();
                RefreshAllRows();
                SetPredefined(kAll);
                break;
            default:
                // A hit of -1 asks for nothing and the loop goes on. Any other goes to
                // HandleAction, and a true result leaves the dialog without writing the mask.
                if (hit != -1 && HandleAction(hit))
                    return false;
                break;
        }
    }
}

QLRCompteSelectionMaskDialog::QLRCompteSelectionMaskDialog(QLRSelectionHandler& handler, std::uint8_t renameMode,
                                                           void* parent)
    : QLROpSelectionMaskDialog(handler, renameMode, parent) {
    BuildRows(false);
}

QLRUserSelectionMaskDialog::QLRUserSelectionMaskDialog(QLRSelectionHandler& handler, std::uint8_t renameMode,
                                                       void* parent)
    : QLROpSelectionMaskDialog(handler, renameMode, parent) {
    BuildRows(true);
}

// ---- Entry points --------------------------------------------------------------------------------

bool EditCompteSelectionMask(QLRCompte& compte, StringPtr name, QLRSelectionMask& mask, std::uint8_t renameMode,
                             bool listModes, bool splitLines, bool forceSplitLines) {
    // Declared before the dialog, so it is destroyed after it: the dialog and its rows use the
    // handler's sets and variables to the end.
    QLRCompteSelectionHandler handler(compte);
    QLRCompteSelectionMaskDialog dialog(handler, renameMode, nullptr);
    const QLRNumberFormat format = compte.GetNumberFormat();
    dialog.SetNumberFormat(format.decimales, format.milliers);
    return dialog.Run(name, mask, listModes, splitLines, forceSplitLines);
}

bool EditUserSelectionMask(QLRUserPreferences& groupe, StringPtr name, QLRSelectionMask& mask,
                           std::uint8_t renameMode, bool listModes, bool splitLines, bool forceSplitLines) {
    QLRUserSelectionHandler handler(groupe);
    QLRUserSelectionMaskDialog dialog(handler, renameMode, nullptr);
    const QLRNumberFormat format = groupe.GetNumberFormat();
    // Set before Run, which shows the dialog and draws the rows, so that amounts can follow the
    // group's decimals and grouping from the start.
    dialog.SetNumberFormat(format.decimales, format.milliers);
    return dialog.Run(name, mask, listModes, splitLines, forceSplitLines);
}
