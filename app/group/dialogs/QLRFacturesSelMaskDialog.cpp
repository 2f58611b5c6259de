#include "app/group/dialogs/QLRFacturesSelMaskDialog.h"

#include "app/account/editing/QLROperationDialogItems.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/sets/CPResourceSetChoice.h"

#include <cstring>

namespace {

namespace facture_item = qlr_selection_dialog;

constexpr std::int16_t kFactureSelectionTexts = 366;
constexpr std::int16_t kFactureNameQuestion = 15;

void CopyFactureSelName(StringPtr to, ConstStringPtr from) {
    const int length = from != nullptr ? from[0] : 0;
    to[0] = static_cast<unsigned char>(length);
    if (length > 0)
        std::memcpy(to + 1, from + 1, static_cast<std::size_t>(length));
}

}  // namespace

QLRFacturesSelMaskDialog::QLRFacturesSelMaskDialog(QLRUserPreferences& groupe, std::uint8_t renameMode,
                                                   Point* position)
    : QLRSelectionMaskDialog_T<QLRFacturesSelMask>(groupe.GetFacturesSelSet(), renameMode, nullptr),
      mGroupe(groupe),
      mPosition(position) {
    const QLRNumberFormat format = groupe.GetNumberFormat();
    SetNumberFormat(format.decimales, format.milliers);
}

QLRFacturesSelMaskDialog::~QLRFacturesSelMaskDialog() = default;

CPVariablesProvider* QLRFacturesSelMaskDialog::GetVariablesProvider() { return &mGroupe; }

CPResourceSet* QLRFacturesSelMaskDialog::GetDictionary() { return mGroupe.GetDicoSet(); }

bool QLRFacturesSelMaskDialog::SaveAs(StringPtr name) {
    SaveSelection(name);
    return true;
}

void QLRFacturesSelMaskDialog::ResetCriteria() {
    ClearCriteria();
    for (std::int32_t row = 0; row < CountRows(); ++row)
        GetRow(row)->Reset();
    RefreshAllRows();
    SetPredefined(kAll);
}

bool QLRFacturesSelMaskDialog::Run(StringPtr name, QLRFacturesSelMask& mask) {
    Point* kept = mGroupe.GetOperationDialogPosition();
    Point unplaced{};
    QLRDialogPointPosition place(this, kept != nullptr ? kept : &unplaced);
    CPResourceSet* selections = GetSelectionsSet();
    if (name != nullptr && name[0] > 0) {
        SetTitle(name);
        const std::int16_t id =
            selections != nullptr && selections->ExistsNamed(name) ? selections->GetIDByName(name) : 0;
        SetPredefined(id != 0 ? EntryOfSaved(id) : kCustom);
    }
    LoadMask(mask);
    GetList().SelectRow(0);
    SetFocusRequest();
    Show();
    RefreshAllRows();
    for (;;) {
        std::int16_t hit = 0;
        std::int32_t selected = -1;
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
                if (ValidateAllItems()) {
                    StoreMask(mask);
                    return true;
                }
                break;
            case facture_item::kCancel:
                return false;
            case facture_item::kSave:
                SaveSelection(name);
                FillPredefined();
                break;
            case facture_item::kRename:
                if (name != nullptr) {
                    Str255 answer;
                    CopyFactureSelName(answer, name);
                    if (AskTextRes(kFactureSelectionTexts, kFactureNameQuestion, answer) && answer[0] > 0) {
                        CopyFactureSelName(name, answer);
                        SetTitle(name);
                    }
                }
                break;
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
                        std::uint32_t packed = enumPosition != nullptr ? PackDialogPoint(*enumPosition) : 0xFFFFFFFFu;
                        if (ChooseResourceSetRecord(title, *selections, id, false, &packed) &&
                            selections->Exists(id)) {
                            selections->Remove(id);
                            FillPredefined();
                        }
                        if (enumPosition != nullptr)
                            UnpackDialogPoint(packed, *enumPosition);
                    }
                    SetPredefined(kCustom);
                } else if (const std::int16_t id = SavedIdAt(entry); id != 0) {
                    ClearCriteria();
                    if (LoadSavedSelection(id))
                        RefreshAllRows();
                    SetPredefined(entry);
                }
                break;
            }
            case facture_item::kList:
                break;
            case facture_item::kReset:
                ResetCriteria();
                break;
            default:
                if (hit != -1 && HandleAction(hit))
                    return false;
                break;
        }
    }
}

bool EditFacturesSelectionMask(QLRUserPreferences& groupe, StringPtr name, QLRFacturesSelMask& mask,
                               std::uint8_t renameMode) {
    QLRFacturesSelMaskDialog dialog(groupe, renameMode, groupe.GetEnumDialogPosition());
    return dialog.Run(name, mask);
}
