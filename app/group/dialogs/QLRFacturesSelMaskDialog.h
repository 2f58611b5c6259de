#pragma once
// The selection-mask dialog of quotes, delivery notes and invoices (definition 1001) and the
// operation that opens it. Its criterion rows and the mask itself come with invoicing: on a
// dialog without rows the criterion operations do nothing.

#include "app/account/selection/QLRSelectionMaskDialog.h"
#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

struct QLRFacturesSelMask;
class QLRUserPreferences;

class QLRFacturesSelMaskDialog : public QLRSelectionMaskDialog_T<QLRFacturesSelMask> {
public:
    // `renameMode` set shows "Renommer" in place of "Mémoriser"; `position` is the group's
    // remembered record-dialog position, where the saved-selection chooser opens.
    QLRFacturesSelMaskDialog(QLRUserPreferences& groupe, std::uint8_t renameMode, Point* position);
    ~QLRFacturesSelMaskDialog() override;

    // True on OK, the mask then holding the criteria; false leaves it untouched. The name (may
    // be null) is the window title, changed only by "Renommer" and by a save.
    virtual bool Run(StringPtr name, QLRFacturesSelMask& mask);

    virtual void ClearCriteria() {}
    // Stores the criteria under a name asked from the user.
    virtual void SaveSelection(StringPtr) {}
    virtual bool LoadSavedSelection(std::int16_t) { return false; }
    virtual void LoadMask(const QLRFacturesSelMask&) {}
    virtual void StoreMask(QLRFacturesSelMask&) {}

    void RestoreMask() override {}
    void RememberMask() override {}
    CPVariablesProvider* GetVariablesProvider() override;
    CPResourceSet* GetDictionary() override;
    bool SaveAs(StringPtr name) override;
    bool LoadSaved(std::int16_t id) override { return LoadSavedSelection(id); }

protected:
    QLRUserPreferences& GetGroupe() const { return mGroupe; }

private:
    void ResetCriteria();

    QLRUserPreferences& mGroupe;
    Point* mPosition;
};

// Builds the dialog on the group, runs it on the name and the mask, and answers Run's result.
bool EditFacturesSelectionMask(QLRUserPreferences& groupe, StringPtr name, QLRFacturesSelMask& mask,
                               std::uint8_t renameMode);
