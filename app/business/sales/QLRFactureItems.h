#pragma once
// The items of the sales-document editor that are its own: the column titles and the lines of the
// "Articles" tab, the totals block under them, and the entry row's reference field (completed from
// the catalogue's references and bar codes), article pop-up (with the line actions and kinds),
// VAT-rate pop-up and amount. Each reads the editor's working document when it draws.

#include "framework/dialogs/CPDialogItem.h"
#include "framework/dialogs/CPDialogListItem.h"
#include "framework/dialogs/CPDialogPopUpItem.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "app/business/invoices/QLRArticlesSubResourceSet.h"

#include <cstdint>

class QLRFactureDialogClass;
class QLRUserPreferences;

// Column n of the lines (0 reference, 1 designation, 2 quantity, 3 unit price, 4 discount,
// 5 amount, 6 VAT rate) from the width of the title item; without VAT column 6 is not used.
void ComputeFactureColumns(std::int16_t width, bool withVAT, std::int16_t (&columns)[7]);

// What the VAT column takes from the designation beyond the titles' own layout, so that a rate's
// name shows whole, the longest a new French group gets included ("Taux intermédiaire 10 %"); the
// entry row's quantity and price move left by as much.
constexpr std::int16_t kFactureRateRoom = 80;

class QLRFactureHeaderItem : public CPDialogCustomItem {
public:
    explicit QLRFactureHeaderItem(QLRFactureDialogClass* dialog);
    void Draw(CPGraphicEnv* env, const Rect& area) override;

private:
    QLRFactureDialogClass* mEditor;
};

class QLRFactureLignesListItem : public CPDialogListItem {
public:
    explicit QLRFactureLignesListItem(QLRFactureDialogClass* dialog);

    // The article's edit dialog through the group's articles; a beep for any other line.
    std::int16_t DoubleClickRow(std::int32_t row);
    bool MoveRow(std::int32_t from, std::int32_t to) override;
    void DrawRow(CPGraphicEnv& env, std::int32_t row, const Rect& rect, bool selected) override;
    // A double click reaches DoubleClickRow; it never ends the dialog.
    bool HandleMouseDown() override;
    // One row per line of the document.
    void ResetRows();

private:
    QLRFactureDialogClass* mEditor;
};

class QLRFactureTotauxItem : public CPDialogCustomItem {
public:
    explicit QLRFactureTotauxItem(QLRFactureDialogClass* dialog);
    void Draw(CPGraphicEnv* env, const Rect& area) override;

private:
    QLRFactureDialogClass* mEditor;
};

// The reference typed is completed with the catalogue's references, then bar codes; a completion
// fills the row from its article, no completion empties the row but for what was typed.
class QLRFactureReferenceItem : public CPDialogAutoTextItem {
public:
    QLRFactureReferenceItem(QLRFactureDialogClass* dialog, QLRUserPreferences& group);

    // A key that shows an article's completion ends the wait, so that the editor stores the row
    // at once: the field's own change is no edit the panel reports.
    bool KeyPressed(std::uint16_t modifiers, unsigned char key) override;
    bool FindCompletions(ConstStringPtr prefix) override;
    std::int16_t CountCompletions() override;
    void GetCompletion(std::int16_t n, StringPtr text) override;
    void ShowPrefix() override;
    void ShowCompletion(std::int16_t n) override;

    // The text the field last looked up: a bar code typed in full equals its article's code.
    void GetLookedUp(StringPtr text) const;
    // Forgets the text looked up, so that a row shown afresh is no bar code typed.
    void ForgetLookedUp() { mLookedUp[0] = 0; }

private:
    std::int16_t ArticleOf(std::int16_t n);

    QLRFactureDialogClass* mEditor;
    QLRArticlesSubResourceSet mSubset;
    Str255 mLookedUp{};
};

// The catalogue articles, then "Ajouter une ligne", "Insérer une ligne", "Supprimer une ligne" and
// the four line kinds, each group once whatever the set does.
class QLRFactureDesignationPopUpItem : public CPResourceSetPopUpItem {
public:
    QLRFactureDesignationPopUpItem(CPDialog* dialog, std::int16_t index, CPResourceSet* subset, std::int16_t menuID,
                                   std::int16_t initialID);

    void Fill() override;

    bool IsLineActionChosen() const;
    // 1 append, 2 insert, 3 delete; 0 outside the actions.
    std::int16_t GetLineAction() const;
    void SelectLineAction(std::int16_t action);
    bool IsLineKindChosen() const;
    // 1 comment, 2 start of subtotal, 3 subtotal, 4 total; 0 outside the kinds.
    std::int16_t GetLineKind() const;
    void SelectLineKind(std::int16_t kind);
    std::int16_t GetFirstLineAction() const { return mFirstAction; }
    std::int16_t GetFirstLineKind() const { return mFirstKind; }
    // The 1-based entry shown.
    std::int16_t GetEntry() const { return mValue; }

private:
    bool mExtended = false;
    std::int16_t mFirstAction = 0;
    std::int16_t mFirstKind = 0;
};

// The sales VAT rates, "Non définie" first.
class QLRFactureTauxTVAPopUpItem : public CPResourceSetPopUpItem {
public:
    QLRFactureTauxTVAPopUpItem(CPDialog* dialog, std::int16_t index, CPResourceSet* ventes);
};

// The group's accounts (menu 65 "Comptes"), each by its name: an entry is named by its account's
// file.
class QLRFactureComptePopUpItem : public CPResourceSetPopUpItem {
public:
    QLRFactureComptePopUpItem(CPDialog* dialog, std::int16_t index, CPResourceSet* comptes);
    void AppendItem(ConstStringPtr title) override;
};

// The amount of the line being edited, shown with the group's decimals.
class QLRFactureMontantTextItem : public CPDialogNumTextItem {
public:
    QLRFactureMontantTextItem(QLRFactureDialogClass* dialog, std::int16_t decimals, bool grouping);

private:
    QLRFactureDialogClass* mEditor;
};
