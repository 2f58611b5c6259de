#pragma once
// Dialog 1001 "Sélection": a list of criterion rows, the selected one edited in the box under the
// list, and the owner's saved selections in a pop-up ("Tout", "Personnalisée", "Supprimer…", then
// each saved selection). The operation mask's dialog loads a mask into the rows and writes the
// rows back only on OK; its account and group kinds differ in the order of two rows.

#include "app/account/selection/QLRSelectionMaskItems.h"
#include "framework/dialogs/CPDialog.h"
#include "framework/dialogs/CPDialogListItem.h"
#include "model/records/SelectionMask.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPDialogPopUpItem;
class CPDialogRectItem;
class CPGraphicEnv;
class CPResourceSet;
class CPVariablesProvider;
class QLRCompte;
class QLRDicoVariables;
class QLRUserPreferences;

// What the owner of the masks hands the dialog; the dialog deletes none of it.
class QLRSelectionHandler {
public:
    virtual ~QLRSelectionHandler() = default;
    virtual CPResourceSet* GetModes() = 0;
    virtual CPResourceSet* GetCategories() = 0;
    virtual CPResourceSet* GetAllocations() = 0;
    virtual CPResourceSet* GetDictionary() = 0;
    virtual CPVariablesProvider* GetVariablesProvider() = 0;
    virtual CPResourceSet* GetThirdParties() = 0;
    virtual CPResourceSet* GetBusinesses() = 0;
    virtual CPResourceSet* GetVATRates() = 0;
    virtual CPResourceSet* GetSelections() = 0;
};

template <typename Mask>
class QLRSelectionHandler_T : public QLRSelectionHandler {};

class QLRCompteSelectionHandler : public QLRSelectionHandler_T<QLRSelectionMask> {
public:
    explicit QLRCompteSelectionHandler(QLRCompte& compte);
    ~QLRCompteSelectionHandler() override;

    CPResourceSet* GetModes() override;
    CPResourceSet* GetCategories() override;
    CPResourceSet* GetAllocations() override;
    CPResourceSet* GetDictionary() override;
    // The account's dictionary words, then its own variables.
    CPVariablesProvider* GetVariablesProvider() override;
    CPResourceSet* GetThirdParties() override;
    CPResourceSet* GetBusinesses() override;
    CPResourceSet* GetVATRates() override;
    CPResourceSet* GetSelections() override;

private:
    QLRCompte& mCompte;
    std::unique_ptr<QLRDicoVariables> mVariables;
};

class QLRUserSelectionHandler : public QLRSelectionHandler_T<QLRSelectionMask> {
public:
    explicit QLRUserSelectionHandler(QLRUserPreferences& groupe) : mGroupe(groupe) {}

    CPResourceSet* GetModes() override;
    CPResourceSet* GetCategories() override;
    CPResourceSet* GetAllocations() override;
    CPResourceSet* GetDictionary() override;
    CPVariablesProvider* GetVariablesProvider() override;
    CPResourceSet* GetThirdParties() override;
    CPResourceSet* GetBusinesses() override;
    CPResourceSet* GetVATRates() override;
    CPResourceSet* GetSelections() override;

private:
    QLRUserPreferences& mGroupe;
};

// The criterion list, item 5: one row per criterion object, its title and description painted.
class QLRSelectionListItem : public CPDialogListItem {
public:
    QLRSelectionListItem(QLRSelectionMaskDialog* dialog, std::int16_t index);

    void GetRowTitle(std::int32_t row, StringPtr title) const;
    void DrawRow(CPGraphicEnv& env, std::int32_t row, const Rect& rect, bool highlighted) override;
    // A hit asks the row edited next to take the focus.
    bool HandleMouseDown() override;
    void RequestFocus();
    void KeyDown(unsigned char key, std::uint16_t modifiers) override;
    bool GetDeleteFlag() const { return mDeleteFlag; }
    void ClearDeleteFlag() { mDeleteFlag = false; }

private:
    QLRSelectionMaskDialog* mOwner;
    bool mDeleteFlag = false;
};

class QLRSelectionMaskDialog : public CPDialog {
public:
    static constexpr std::int32_t kDialogID = 1001;
    // Predefined pop-up entries.
    static constexpr std::int16_t kAll = 1;
    static constexpr std::int16_t kCustom = 2;
    static constexpr std::int16_t kDelete = 3;
    static constexpr std::int16_t kFirstSaved = 5;

    // Rename mode 1 shows "Renommer" in place of "Mémoriser".
    QLRSelectionMaskDialog(CPResourceSet* selections, std::uint8_t renameMode, void* parent);
    ~QLRSelectionMaskDialog() override;

    virtual void RestoreMask() = 0;
    virtual void RememberMask() = 0;
    virtual CPVariablesProvider* GetVariablesProvider() = 0;
    virtual CPResourceSet* GetDictionary() = 0;
    virtual bool SaveAs(StringPtr name) = 0;
    virtual bool LoadSaved(std::int16_t id) = 0;

    // Repaints the box's area.
    void EraseCriterionBox();
    void SetButtonTitle(std::int16_t index, ConstStringPtr title);
    // Keys typed in the list go to the list's item object.
    bool HandleListKey(unsigned char key, std::uint16_t modifiers, std::int32_t& item) override;

    // ---- What the rows use.
    QLRSelectionListItem& GetList() { return *mList; }
    std::int32_t CountRows() const { return static_cast<std::int32_t>(mRows.size()); }
    QLRSelectionMaskItem* GetRow(std::int32_t row) const;
    void RefreshRow(std::int32_t row);
    void RefreshAllRows();
    // True once after the list was hit.
    bool TakeFocusRequest();
    void SetFocusRequest() { mFocusRequest = true; }
    // The predefined pop-up: its entry, and whether the user changed it since the last look.
    void SetPredefined(std::int16_t entry);
    std::int16_t GetPredefined() const;
    bool TakePredefinedChange();
    // The saved selection an entry stands for (0 for the fixed entries), and the entry of an id.
    std::int16_t SavedIdAt(std::int16_t entry) const;
    std::int16_t EntryOfSaved(std::int16_t id) const;
    void FillPredefined();
    // A text's width in the list's font; measured while the list draws, estimated otherwise.
    std::int16_t TextWidth(ConstStringPtr text) const;
    std::int16_t GetDecimals() const { return mDecimals; }
    bool GetGrouping() const { return mGrouping; }
    void SetNumberFormat(std::int16_t decimals, bool grouping);
    CPResourceSet* GetSelectionsSet() const { return mSelections; }
    std::uint8_t GetRenameMode() const { return mRenameMode; }
    // The window the choosers open before.
    void* GetParent() const { return mParent; }

protected:
    // Takes the row (the dialog owns it), its row index the next one.
    template <typename Row>
    Row* AddRow(std::unique_ptr<Row> row) {
        Row* added = row.get();
        added->SetRowIndex(static_cast<std::int16_t>(mRows.size()));
        mRows.push_back(std::move(row));
        return added;
    }
    // The list gets one row per criterion object.
    void RefreshList();

private:
    friend class QLRSelectionListItem;

    CPResourceSet* mSelections;
    std::uint8_t mRenameMode;
    void* mParent;
    std::unique_ptr<CPDialogPopUpItem> mPredefined;
    std::unique_ptr<QLRSelectionListItem> mList;
    std::unique_ptr<CPDialogRectItem> mBox;
    std::vector<std::unique_ptr<CPDialogRectItem>> mPlaceholders;
    std::vector<std::unique_ptr<QLRSelectionMaskItem>> mRows;
    std::int16_t mPredefinedSeen = 1;
    bool mFocusRequest = false;
    std::int16_t mDecimals = 2;
    bool mGrouping = false;
    CPGraphicEnv* mDrawingEnv = nullptr;
};

template <typename Mask>
class QLRSelectionMaskDialog_T : public QLRSelectionMaskDialog {
public:
    using QLRSelectionMaskDialog::QLRSelectionMaskDialog;
};

class QLROpSelectionMaskDialog : public QLRSelectionMaskDialog_T<QLRSelectionMask> {
public:
    QLROpSelectionMaskDialog(QLRSelectionHandler& handler, std::uint8_t renameMode, void* parent);
    ~QLROpSelectionMaskDialog() override;

    void RestoreMask() override;
    void RememberMask() override;
    CPVariablesProvider* GetVariablesProvider() override;
    CPResourceSet* GetDictionary() override;
    bool SaveAs(StringPtr name) override;
    bool LoadSaved(std::int16_t id) override;

    virtual void LoadMask(const QLRSelectionMask& mask, bool forceSplitLines);
    // The id lists of the mask are replaced by new blocks (the former ones freed).
    virtual void SaveMask(QLRSelectionMask& mask);
    // True on OK, the mask then holding the rows; the name (may be null) is the caller's, which
    // "Mémoriser" and "Renommer" may change.
    virtual bool Run(StringPtr name, QLRSelectionMask& mask, bool listModes, bool splitLines, bool forceSplitLines);

    // The rows, for the dialogs that build them and for the tests.
    QLRSelMaskLibelleItem* mLibelle = nullptr;
    QLRSelMaskNoPieceItem* mPiece = nullptr;
    QLRSelMaskDepRecItem* mMontant = nullptr;
    QLRSelMaskDateItem* mDate = nullptr;
    QLRSelMaskResItem* mMode = nullptr;
    QLRSelMaskNoChequeItem* mCheque = nullptr;
    QLRSelMaskResItem* mCategorie = nullptr;
    QLRSelMaskResItem* mTiers = nullptr;
    QLRSelMaskMonthItem* mMois = nullptr;
    QLRSelMaskStatusOpItem* mStatus = nullptr;
    QLRSelMaskDateItem* mDatePointe = nullptr;
    QLRSelMaskReleveItem* mReleve = nullptr;
    QLRSelMaskResItem* mTauxTVA = nullptr;
    QLRSelMaskDepRecTvaItem* mTva = nullptr;
    QLRSelMaskSearchItem* mSearch = nullptr;

protected:
    QLRSelectionHandler& GetHandler() const { return mHandler; }
    // The rows in the order of the list; the mode row before the cheque row or after it.
    void BuildRows(bool modeFirst);

private:
    QLRSelectionHandler& mHandler;
    std::unique_ptr<QLRSelectionMask> mRemembered;
    Str255 mSelectionName{};
};

class QLRCompteSelectionMaskDialog : public QLROpSelectionMaskDialog {
public:
    QLRCompteSelectionMaskDialog(QLRSelectionHandler& handler, std::uint8_t renameMode, void* parent);
};

class QLRUserSelectionMaskDialog : public QLROpSelectionMaskDialog {
public:
    QLRUserSelectionMaskDialog(QLRSelectionHandler& handler, std::uint8_t renameMode, void* parent);
};

// The editor of a mask of the account or of the group, with what the caller allows; true when the
// user confirmed and the mask was rewritten.
bool EditCompteSelectionMask(QLRCompte& compte, StringPtr name, QLRSelectionMask& mask, std::uint8_t renameMode,
                             bool listModes, bool splitLines, bool forceSplitLines);
bool EditUserSelectionMask(QLRUserPreferences& groupe, StringPtr name, QLRSelectionMask& mask,
                           std::uint8_t renameMode, bool listModes, bool splitLines, bool forceSplitLines);
