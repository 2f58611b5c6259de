#pragma once
// The criterion rows of the selection dialog (dialog 1001). Each row keeps its values while the
// dialog is open, describes them in one line, and, while it is the selected row, shows its group
// of controls in the box under the list and edits them. Limit rows compare with a kind of menus
// 33 to 37 (1 "tout" restricts nothing), list rows choose records or months, state rows tick two
// or three boxes; the label and search rows have their own groups.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/text/CPTypes.h"
#include "platform/memory/Handles.h"

#include <array>
#include <cstdint>
#include <memory>

class CPDialogCheckBox;
class CPDialogComboItem;
class CPDialogItem;
class CPDialogNumTextItem;
class CPDialogPopUpItem;
class CPDialogStaticTextItem;
class CPDialogTextItem;
class CPResourceSet;
class CPVariablesButtonItem;
class CPVariablesProvider;
class QLRSelectionMaskDialog;

// The items of dialog 1001.
namespace qlr_selection_dialog {
constexpr std::int16_t kOk = 1;
constexpr std::int16_t kCancel = 2;
constexpr std::int16_t kSave = 3;
constexpr std::int16_t kRename = 4;
constexpr std::int16_t kList = 5;
constexpr std::int16_t kPredefined = 6;
constexpr std::int16_t kBox = 7;
constexpr std::int16_t kLabelTitle = 8;
constexpr std::int16_t kLabelText = 9;
constexpr std::int16_t kLabelOperator = 10;
constexpr std::int16_t kLabelInsert = 11;
constexpr std::int16_t kLabelDico = 12;
constexpr std::int16_t kLimitTitle = 13;
constexpr std::int16_t kLimitCombo = 14;
constexpr std::int16_t kLimitFirst = 16;
constexpr std::int16_t kLimitFirstPlace = 17;
constexpr std::int16_t kLimitAnd = 18;
constexpr std::int16_t kLimitSecond = 19;
constexpr std::int16_t kLimitSecondPlace = 20;
constexpr std::int16_t kListTitle = 21;
constexpr std::int16_t kListText = 22;
constexpr std::int16_t kListChoose = 23;
constexpr std::int16_t kAmountKind = 24;
constexpr std::int16_t kAmountCombo = 26;
constexpr std::int16_t kAmountFirst = 28;
constexpr std::int16_t kAmountFirstPlace = 29;
constexpr std::int16_t kAmountAnd = 30;
constexpr std::int16_t kAmountSecond = 31;
constexpr std::int16_t kAmountSecondPlace = 32;
constexpr std::int16_t kSearchTitle = 33;
constexpr std::int16_t kSearchCombo = 34;
constexpr std::int16_t kSearchSplit = 36;
constexpr std::int16_t kFirstState = 37;
constexpr std::int16_t kReset = 40;
// Comparison kinds: the entries of the comparison menus.
constexpr std::int16_t kAll = 1;
constexpr std::int16_t kBetween = 4;
constexpr std::int16_t kNotBetween = 5;
// Amount kinds of menu 38.
constexpr std::int16_t kAnyAmount = 1;
constexpr std::int16_t kExpense = 2;
constexpr std::int16_t kIncome = 3;
}  // namespace qlr_selection_dialog

class QLRSelectionMaskItem {
public:
    // Style 1 bold for criteria, 2 italic for the search row.
    QLRSelectionMaskItem(QLRSelectionMaskDialog* dialog, ConstStringPtr title, std::uint8_t style);
    virtual ~QLRSelectionMaskItem();
    QLRSelectionMaskItem(const QLRSelectionMaskItem&) = delete;
    QLRSelectionMaskItem& operator=(const QLRSelectionMaskItem&) = delete;

    virtual void GetTitle(StringPtr title) const;
    // Empty when the row restricts nothing.
    virtual void GetDescription(StringPtr text, std::int16_t width) const = 0;
    virtual std::uint8_t GetTitleStyle() const { return mStyle; }
    // Shows the group, edits until a step ends it, hides the group; the item that ended it.
    virtual std::int16_t Edit();
    // 0 the editor ends, 1 the row was reset from the list, 2 something changed; the item hit.
    virtual std::int16_t EditStep(std::int16_t& item);
    virtual void UpdateControls() {}
    // True when the item ends the dialog.
    virtual bool HandleItem(std::int16_t item);
    virtual void Reset() = 0;
    virtual void Focus() {}

    std::int16_t GetRowIndex() const { return mRowIndex; }
    void SetRowIndex(std::int16_t row) { mRowIndex = row; }

protected:
    QLRSelectionMaskDialog* GetDialog() const { return mDialog; }
    void SetTitle(ConstStringPtr title);
    // The group of the dialog's items this row edits with.
    virtual std::int16_t FirstItem() const = 0;
    virtual std::int16_t LastItem() const = 0;
    // The controls made from the row's values; read back into the row; put to the values of a
    // reset; dropped when the editing ends.
    virtual void MakeControls() = 0;
    virtual void ReadControls() = 0;
    virtual void ResetControls() = 0;
    virtual void DropControls() = 0;

private:
    QLRSelectionMaskDialog* mDialog;
    Str255 mTitle{};
    std::uint8_t mStyle;
    std::int16_t mRowIndex = 0;
};

// ---- Label ----------------------------------------------------------------------------------------

class QLRSelMaskLibelleItem : public QLRSelectionMaskItem {
public:
    QLRSelMaskLibelleItem(QLRSelectionMaskDialog* dialog, CPVariablesProvider* variables);
    ~QLRSelMaskLibelleItem() override;

    // The separator byte shows as "|" (or) or "&" (and).
    void SetValues(std::uint8_t op, ConstStringPtr text);
    // Variables replaced, then "|" or "&" back to the separator byte.
    void GetValues(std::uint8_t& op, StringPtr text) const;
    void GetDescription(StringPtr text, std::int16_t width) const override;
    bool HandleItem(std::int16_t item) override;
    void Reset() override;
    void Focus() override;

protected:
    std::int16_t FirstItem() const override;
    std::int16_t LastItem() const override;
    void MakeControls() override;
    void ReadControls() override;
    void ResetControls() override;
    void DropControls() override;

private:
    unsigned char Joiner() const;

    CPVariablesProvider* mVariables;
    std::uint8_t mOperator = 1;
    Str255 mText{};
    std::unique_ptr<CPDialogStaticTextItem> mTitleItem;
    std::unique_ptr<CPDialogTextItem> mField;
    std::unique_ptr<CPDialogPopUpItem> mOperatorPopUp;
    std::unique_ptr<CPVariablesButtonItem> mDico;
};

// The invoices' reference row: a text of 12 characters in the label group's field.
class QLRSelMaskReferenceItem : public QLRSelectionMaskItem {
public:
    QLRSelMaskReferenceItem(QLRSelectionMaskDialog* dialog, ConstStringPtr title);
    ~QLRSelMaskReferenceItem() override;

    void SetValues(ConstStringPtr text);
    void GetValues(StringPtr text) const;
    void GetDescription(StringPtr text, std::int16_t width) const override;
    void Reset() override { mText[0] = 0; }
    void Focus() override;

protected:
    std::int16_t FirstItem() const override;
    std::int16_t LastItem() const override;
    void MakeControls() override;
    void ReadControls() override;
    void ResetControls() override;
    void DropControls() override;

private:
    Str255 mText{};
    std::unique_ptr<CPDialogStaticTextItem> mTitleItem;
    std::unique_ptr<CPDialogTextItem> mField;
};

// ---- Lists ----------------------------------------------------------------------------------------

class QLRSelMaskListItem : public QLRSelectionMaskItem {
public:
    using QLRSelectionMaskItem::QLRSelectionMaskItem;
    ~QLRSelMaskListItem() override;

    // Runs the row's chooser with the key typed; true when the row changed.
    virtual bool Choose(unsigned char key, std::uint16_t modifiers) = 0;
    bool HandleItem(std::int16_t item) override;
    // Opens the chooser.
    void Focus() override;

protected:
    std::int16_t FirstItem() const override;
    std::int16_t LastItem() const override;
    void MakeControls() override;
    void ReadControls() override {}
    void ResetControls() override;
    void DropControls() override;
    // The field shows the description again.
    void ShowDescription();

private:
    class ListText;
    std::unique_ptr<CPDialogStaticTextItem> mTitleItem;
    std::unique_ptr<ListText> mField;
};

// The record ids of one resource set; none restricts nothing.
class QLRSelMaskResItem : public QLRSelMaskListItem {
public:
    QLRSelMaskResItem(QLRSelectionMaskDialog* dialog, ConstStringPtr title, CPResourceSet* set);

    // A copy of the flattened ids (a 2-byte count, then the ids); null: none.
    void SetIds(Handle ids);
    // A new block holding the ids, or null without any.
    Handle GetIds() const;
    void GetDescription(StringPtr text, std::int16_t width) const override;
    bool Choose(unsigned char key, std::uint16_t modifiers) override;
    void Reset() override { mIds.RemoveAll(); }

    const CPArray_T<std::int16_t>& GetIdArray() const { return mIds; }

private:
    CPResourceSet* mSet;
    CPArray_T<std::int16_t> mIds{5};
};

class QLRSelMaskMonthItem : public QLRSelMaskListItem {
public:
    QLRSelMaskMonthItem(QLRSelectionMaskDialog* dialog, ConstStringPtr title);

    void SetMonths(const std::uint8_t months[12]);
    void GetMonths(std::uint8_t months[12]) const;
    void GetDescription(StringPtr text, std::int16_t width) const override;
    bool Choose(unsigned char key, std::uint16_t modifiers) override;
    void Reset() override { mMonths.fill(true); }

private:
    std::array<bool, 12> mMonths{};
};

// ---- Limits ---------------------------------------------------------------------------------------

class QLRSelMaskLimitItem : public QLRSelectionMaskItem {
public:
    // Menu 33 to 37: the comparison kinds' titles.
    QLRSelMaskLimitItem(QLRSelectionMaskDialog* dialog, ConstStringPtr title, std::int16_t menuID);
    ~QLRSelMaskLimitItem() override;

    // The kind's title in the row's menu.
    virtual void GetComparatorTitle(StringPtr title) const;
    // Takes the kind from the comparison combo.
    virtual void HandleComparatorPopUp();
    void GetDescription(StringPtr text, std::int16_t width) const override;
    void UpdateControls() override;
    void Reset() override;
    void Focus() override;

    std::int16_t GetKind() const { return mKind; }
    std::int16_t GetMenuID() const { return mMenuID; }

protected:
    std::int16_t FirstItem() const override;
    std::int16_t LastItem() const override;
    void MakeControls() override;
    void ReadControls() override;
    void ResetControls() override;
    void DropControls() override;
    void SetKind(std::int16_t kind);
    // The two value fields of the member, made on items 16 and 19 from its values.
    virtual void MakeValueFields() = 0;
    // Both fields' texts into the member's values.
    virtual void ReadValueFields() = 0;
    virtual void ClearValues() = 0;
    // Each value as the description shows it.
    virtual void GetValueText(int bound, StringPtr text) const = 0;
    CPDialogTextItem* GetField(int bound) const { return mFields[bound].get(); }
    void SetField(int bound, std::unique_ptr<CPDialogTextItem> field);

private:
    std::int16_t mMenuID;
    std::int16_t mKind = 1;
    std::unique_ptr<CPDialogStaticTextItem> mTitleItem;
    std::unique_ptr<CPDialogComboItem> mCombo;
    std::unique_ptr<CPDialogStaticTextItem> mAnd;
    std::array<std::unique_ptr<CPDialogTextItem>, 2> mFields;
};

// Two texts of at most `length` characters (document numbers 12, cheques 7, statements 5).
class QLRSelMaskTextLimitItem : public QLRSelMaskLimitItem {
public:
    QLRSelMaskTextLimitItem(QLRSelectionMaskDialog* dialog, ConstStringPtr title, std::int16_t menuID,
                            std::int16_t length);

    void SetValues(std::int16_t kind, ConstStringPtr low, ConstStringPtr high);
    void GetValues(std::int16_t& kind, StringPtr low, StringPtr high) const;

protected:
    void MakeValueFields() override;
    void ReadValueFields() override;
    void ClearValues() override;
    void GetValueText(int bound, StringPtr text) const override;
    virtual std::unique_ptr<CPDialogTextItem> MakeField(std::int16_t index, ConstStringPtr text);

private:
    std::int16_t mLength;
    std::array<Str255, 2> mValues{};
};

class QLRSelMaskNoPieceItem : public QLRSelMaskTextLimitItem {
public:
    QLRSelMaskNoPieceItem(QLRSelectionMaskDialog* dialog, ConstStringPtr title);
};

class QLRSelMaskNoChequeItem : public QLRSelMaskTextLimitItem {
public:
    explicit QLRSelMaskNoChequeItem(QLRSelectionMaskDialog* dialog);
};

class QLRSelMaskReleveItem : public QLRSelMaskTextLimitItem {
public:
    explicit QLRSelMaskReleveItem(QLRSelectionMaskDialog* dialog);
};

// Two date texts (dates or date formulas) of at most 31 characters.
class QLRSelMaskDateItem : public QLRSelMaskTextLimitItem {
public:
    // Menu 34 for the date, 36 for the reconciliation date.
    QLRSelMaskDateItem(QLRSelectionMaskDialog* dialog, ConstStringPtr title, std::int16_t menuID);

protected:
    std::unique_ptr<CPDialogTextItem> MakeField(std::int16_t index, ConstStringPtr text) override;
};

// Two amounts in the group's format (invoices).
class QLRSelMaskMontantItem : public QLRSelMaskLimitItem {
public:
    QLRSelMaskMontantItem(QLRSelectionMaskDialog* dialog, ConstStringPtr title, std::int16_t menuID);

    void SetValues(std::int16_t kind, double low, double high);
    void GetValues(std::int16_t& kind, double& low, double& high) const;

protected:
    void MakeValueFields() override;
    void ReadValueFields() override;
    void ClearValues() override { mValues = {}; }
    void GetValueText(int bound, StringPtr text) const override;

private:
    std::array<double, 2> mValues{};
};

// Two whole numbers (invoices).
class QLRSelMaskLongItem : public QLRSelMaskLimitItem {
public:
    QLRSelMaskLongItem(QLRSelectionMaskDialog* dialog, ConstStringPtr title, std::int16_t menuID);

    void SetValues(std::int16_t kind, std::int32_t low, std::int32_t high);
    void GetValues(std::int16_t& kind, std::int32_t& low, std::int32_t& high) const;

protected:
    void MakeValueFields() override;
    void ReadValueFields() override;
    void ClearValues() override { mValues = {}; }
    void GetValueText(int bound, StringPtr text) const override;

private:
    std::array<std::int32_t, 2> mValues{};
};

// An amount of an operation: any sign, expense or income (menu 38), with a comparison of menu 33.
// The row keeps signed amounts; the editor shows an expense's magnitudes, bounds swapped.
class QLRSelMaskDepRecItem : public QLRSelMaskLimitItem {
public:
    explicit QLRSelMaskDepRecItem(QLRSelectionMaskDialog* dialog);
    ~QLRSelMaskDepRecItem() override;

    void SetValues(std::int16_t amountKind, std::int16_t kind, double low, double high);
    void GetValues(std::int16_t& amountKind, std::int16_t& kind, double& low, double& high) const;
    void GetTitle(StringPtr title) const override;
    void GetDescription(StringPtr text, std::int16_t width) const override;
    void UpdateControls() override;
    void Reset() override;
    void Focus() override;

    std::int16_t GetAmountKind() const { return mAmountKind; }

protected:
    std::int16_t FirstItem() const override;
    std::int16_t LastItem() const override;
    void MakeControls() override;
    void ReadControls() override;
    void ResetControls() override;
    void DropControls() override;
    void MakeValueFields() override {}
    void ReadValueFields() override {}
    void ClearValues() override { mValues = {}; }
    void GetValueText(int bound, StringPtr text) const override;

private:
    // The magnitudes the editor shows, low then high.
    std::array<double, 2> Shown() const;

    std::int16_t mAmountKind = 1;
    std::array<double, 2> mValues{};
    std::unique_ptr<CPDialogComboItem> mKindCombo;
    std::unique_ptr<CPDialogComboItem> mCompareCombo;
    std::unique_ptr<CPDialogStaticTextItem> mAnd;
    std::array<std::unique_ptr<CPDialogNumTextItem>, 2> mAmounts;
};

// The VAT amount: "^1 TVA" after the amount's title.
class QLRSelMaskDepRecTvaItem : public QLRSelMaskDepRecItem {
public:
    using QLRSelMaskDepRecItem::QLRSelMaskDepRecItem;
    void GetTitle(StringPtr title) const override;
};

// ---- States ---------------------------------------------------------------------------------------

class QLRSelMaskStateItem : public QLRSelectionMaskItem {
public:
    // Two or three boxes, all ticked by default.
    QLRSelMaskStateItem(QLRSelectionMaskDialog* dialog, ConstStringPtr title, std::int16_t count,
                        const std::array<const unsigned char*, 3>& boxTitles);
    ~QLRSelMaskStateItem() override;

    void SetStates(bool first, bool second, bool third);
    void GetStates(bool& first, bool& second, bool& third) const;
    void GetDescription(StringPtr text, std::int16_t width) const override;
    void Reset() override;
    void Focus() override {}

protected:
    std::int16_t FirstItem() const override;
    std::int16_t LastItem() const override;
    void MakeControls() override;
    void ReadControls() override;
    void ResetControls() override;
    void DropControls() override;

private:
    std::int16_t mCount;
    std::array<bool, 3> mStates{true, true, true};
    std::array<Str255, 3> mBoxTitles{};
    std::array<std::unique_ptr<CPDialogCheckBox>, 3> mBoxes;
};

// Planned, committed, reconciled.
class QLRSelMaskStatusOpItem : public QLRSelMaskStateItem {
public:
    explicit QLRSelMaskStatusOpItem(QLRSelectionMaskDialog* dialog);
};

// Quote, delivery note, invoice (invoices).
class QLRSelMaskEtatFactureItem : public QLRSelMaskStateItem {
public:
    QLRSelMaskEtatFactureItem(QLRSelectionMaskDialog* dialog, ConstStringPtr title);
};

// Yes and no (invoices).
class QLRSelMaskBoolItem : public QLRSelMaskStateItem {
public:
    QLRSelMaskBoolItem(QLRSelectionMaskDialog* dialog, ConstStringPtr title);
};

// ---- Search ---------------------------------------------------------------------------------------

// Where the selection applies (menu 40) and whether the split lines are searched too.
class QLRSelMaskSearchItem : public QLRSelectionMaskItem {
public:
    explicit QLRSelMaskSearchItem(QLRSelectionMaskDialog* dialog);
    ~QLRSelMaskSearchItem() override;

    void SetValues(std::int16_t mode, bool splitLines);
    void GetValues(std::int16_t& mode, bool& splitLines) const;
    // What the dialog's caller allows: the list modes (entries 2 to 4) and the split-line search.
    void SetAllowed(bool listModes, bool splitLines);
    void GetDescription(StringPtr text, std::int16_t width) const override;
    void Reset() override;
    void Focus() override;

protected:
    std::int16_t FirstItem() const override;
    std::int16_t LastItem() const override;
    void MakeControls() override;
    void ReadControls() override;
    void ResetControls() override;
    void DropControls() override;

private:
    std::int16_t mMode = 1;
    bool mSplitLines = true;
    bool mListModesAllowed = true;
    bool mSplitLinesAllowed = true;
    std::unique_ptr<CPDialogStaticTextItem> mTitleItem;
    std::unique_ptr<CPDialogComboItem> mCombo;
    std::unique_ptr<CPDialogCheckBox> mSplit;
};
