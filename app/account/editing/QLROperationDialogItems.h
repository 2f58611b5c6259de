#pragma once
// The dialog items the operation dialogs and their relatives share: the expense/income and status
// combos with their keys, the VAT-rate combo ending with the multiple-VAT entry, and the "Dico"
// button with its chooser, where the account's dictionary can be edited too.

#include "framework/dialogs/CPChooseItemDialog.h"
#include "framework/dialogs/CPDialogComboItem.h"
#include "framework/foundation/core/CPBroadcaster.h"

#include <cstdint>
#include <span>

class CPResourceSet;
class CPVariablesProvider;
struct Point;

// Menu 17: 1 "Dépense", 2 "Recette" (retitled "Vente", "Achat" for securities). A type is 0 for
// an expense, 1 for an income.
class QLRDepRecComboItem : public CPDialogComboItem {
public:
    static constexpr std::int16_t kMenu = 17;

    QLRDepRecComboItem(CPDialog* dialog, std::int16_t index, std::int16_t arrowIndex, std::uint8_t type);

    // "-", "D", "V" choose the expense and "+", "R", "A" the income, either case; the key is used up.
    bool KeyPressed(std::uint16_t modifiers, unsigned char key) override;
    // Types other than 0 and 1 are ignored.
    virtual void SetDepRec(std::uint8_t type);
    virtual std::uint8_t GetDepRec() const;
};

// Menu 18: 1 "Prévu", 2 "Engagé", 3 "poinTé": the status plus one.
class QLROpStatusComboItem : public CPDialogComboItem {
public:
    static constexpr std::int16_t kMenu = 18;

    QLROpStatusComboItem(CPDialog* dialog, std::int16_t index, std::int16_t arrowIndex, std::uint8_t status);

    // "P", "E" and "T", either case, choose their status; the key is used up.
    bool KeyPressed(std::uint16_t modifiers, unsigned char key) override;
};

// The account's VAT rates after "Non définie" (menu 13), then a separator and "TVA multiples…".
class QLROpTVASetComboItem : public CPResourceSetComboItem {
public:
    static constexpr std::int16_t kMenu = 13;

    QLROpTVASetComboItem(CPDialog* dialog, std::int16_t index, std::int16_t arrowIndex, CPResourceSet* set,
                         std::int16_t initialID, std::uint32_t* positionStore);

    void Fill() override;
    // 0 for "TVA multiples…" as for "Non définie": IsMultiple tells them apart.
    std::int16_t GetValue() const override;
    bool IsMultiple() const;
    void SetMultiple();
};

// The chooser of the "Dico" button on dialog 908: the provider's names (the dictionary's first),
// and the dictionary's records added, changed, duplicated and removed from it, the rows following
// the set.
class QLRChooseVariableDialog : public CPChooseVariableDlg, public CPListener {
public:
    // The proposed name is what a new record is named after.
    QLRChooseVariableDialog(ConstStringPtr title, CPVariablesProvider* provider, CPResourceSet* dico,
                            ConstStringPtr proposedName);
    ~QLRChooseVariableDialog() override;

    bool CanAdd() override { return true; }
    void Add() override;
    bool CanModify(std::int16_t row) override { return IsDicoRow(row); }
    void Modify(std::int16_t row) override;
    bool CanDuplicate(std::int16_t row) override { return IsDicoRow(row); }
    void Duplicate(std::int16_t row) override;
    bool CanDelete(std::int16_t row) override { return IsDicoRow(row); }
    void Delete(std::int16_t row) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    bool IsDicoRow(std::int16_t row) const;
    std::int16_t IdOfRow(std::int16_t row) const;
    void UpdateRow(std::int16_t id, bool inserted);

    CPResourceSet* mDico;
    Str255 mProposedName{};
};

// The "Dico" button: the chosen name goes into the target field in place of its selection, a
// variable between « and ». The owning dialog fills the proposed name before the click.
class QLRVariablesButtonItem : public CPVariablesButtonItem {
public:
    QLRVariablesButtonItem(CPDialog* dialog, std::int16_t index, std::int16_t target, CPVariablesProvider* provider,
                           CPResourceSet* dico, StringPtr proposedName, std::uint32_t* position);

    bool HandleMouseDown() override;

private:
    std::int16_t mTarget;
    CPVariablesProvider* mProvider;
    CPResourceSet* mDico;
    StringPtr mProposedName;
    std::uint32_t* mPosition;
};

// A dialog position the group keeps as a point, put in the packed form the dialogs read and
// written back when this goes, however the run ends.
class QLRDialogPointPosition {
public:
    QLRDialogPointPosition(CPDialog* dialog, Point* position);
    ~QLRDialogPointPosition();
    QLRDialogPointPosition(const QLRDialogPointPosition&) = delete;
    QLRDialogPointPosition& operator=(const QLRDialogPointPosition&) = delete;

private:
    struct Kept {
        Point* point;
        std::uint32_t packed;
        ~Kept();
    };
    Kept mKept;
    CPStackDialogPos mStack;
};

// The packed form of a kept point: horizontal in the high half.
// The items a tab of a dialog holds, both ends included.
struct QLRTabItems {
    std::int16_t tab;
    std::int16_t first;
    std::int16_t last;
};
// Gives each tab its items.
void SetTabsItems(CPDialogTabItem& tabs, std::span<const QLRTabItems> ranges);
// Checks the items of the tabs up to `lastTab`, in order; the tab of the first failure is shown.
bool ValidateTabsItems(CPDialog& dialog, CPDialogTabItem& tabs, std::span<const QLRTabItems> ranges,
                       std::int16_t lastTab);

std::uint32_t PackDialogPoint(const Point& point);
void UnpackDialogPoint(std::uint32_t packed, Point& point);
