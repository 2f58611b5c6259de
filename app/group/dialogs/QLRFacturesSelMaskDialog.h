#pragma once
// The selection-mask dialog of quotes, delivery notes and invoices (definition 1001) and the
// operation that opens it: twenty criterion rows over the document mask, and the group's stored
// masks, which the dialog loads and to which it saves the rows under a name.

#include "app/account/selection/QLRSelectionMaskDialog.h"
#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

struct QLRFacturesSelMask;
class QLRUserPreferences;

class QLRFacturesSelMaskDialog : public QLRSelectionMaskDialog_T<QLRFacturesSelMask> {
public:
    // `renameMode` set shows "Renommer" in place of "Mémoriser"; `position` is the group's
    // remembered record-dialog position, where the saved-selection chooser opens. The rows are
    // made at once; a start mask, when given, is what the run shows first.
    QLRFacturesSelMaskDialog(QLRUserPreferences& groupe, std::uint8_t renameMode, Point* position,
                             const QLRFacturesSelMask* startMask = nullptr);
    ~QLRFacturesSelMaskDialog() override;

    // True on OK, the mask then holding the criteria; false leaves it untouched. The name (may
    // be null) is the window title, changed only by "Renommer" and by a save.
    virtual bool Run(StringPtr name, QLRFacturesSelMask& mask);

    virtual void ClearCriteria() {}
    // Stores the rows under a name asked from the user, over the mask of that name when the user
    // agrees, else under a new id; the name comes back. False when nothing was stored.
    virtual bool SaveMaskAs(StringPtr name);
    // False for id 0 or a mask the group does not hold; the rows then keep their content.
    virtual bool LoadStoredMask(std::int16_t id);
    // Every row from the mask, and back, in the order of the rows.
    virtual void LoadMask(const QLRFacturesSelMask& mask);
    virtual void SaveMask(QLRFacturesSelMask& mask);
    void LoadStartMask();
    void ResetExtras() {}

    void RestoreMask() override {}
    void RememberMask() override {}
    CPVariablesProvider* GetVariablesProvider() override;
    CPResourceSet* GetDictionary() override;
    bool SaveAs(StringPtr name) override { return SaveMaskAs(name); }
    bool LoadSaved(std::int16_t id) override { return LoadStoredMask(id); }

    // The rows, in their order.
    struct Rows {
        QLRSelMaskDateItem* date = nullptr;
        QLRSelMaskNoPieceItem* numero = nullptr;
        QLRSelMaskLibelleItem* libelle = nullptr;
        QLRSelMaskReferenceItem* reference = nullptr;
        QLRSelMaskEtatFactureItem* etat = nullptr;
        QLRSelMaskDateItem* dateDevis = nullptr;
        QLRSelMaskNoPieceItem* noDevis = nullptr;
        QLRSelMaskDateItem* dateBL = nullptr;
        QLRSelMaskNoPieceItem* noBL = nullptr;
        QLRSelMaskDateItem* dateFacture = nullptr;
        QLRSelMaskNoPieceItem* noFacture = nullptr;
        QLRSelMaskMontantItem* totalHT = nullptr;
        QLRSelMaskMontantItem* totalTTC = nullptr;
        QLRSelMaskDateItem* echeance = nullptr;
        QLRSelMaskMontantItem* solde = nullptr;
        QLRSelMaskBoolItem* soldee = nullptr;
        QLRSelMaskLongItem* relances = nullptr;
        QLRSelMaskMonthItem* mois = nullptr;
        QLRSelMaskResItem* clients = nullptr;
        QLRSelMaskResItem* modes = nullptr;
    };
    const Rows& GetRows() const { return mRows; }

protected:
    QLRUserPreferences& GetGroupe() const { return mGroupe; }

private:
    void BuildRows();
    void ResetCriteria();

    QLRUserPreferences& mGroupe;
    Point* mPosition;
    const QLRFacturesSelMask* mStartMask;
    Rows mRows;
};

// The run of the list's "Montrer…" and "Atteindre…" and of the stored masks' editor: the mask
// given is the one shown first; true when the user validated it.
bool RunFacturesSelMaskDialog(QLRUserPreferences& groupe, StringPtr name, QLRFacturesSelMask& mask,
                              std::uint8_t renameMode);
