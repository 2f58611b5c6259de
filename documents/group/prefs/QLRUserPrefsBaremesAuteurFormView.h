#pragma once
// "Barèmes": the contribution scales of the two social bodies, the minimum base and the
// social-security ceiling of the reference year and the two before, the VAT rate on costs and the
// automatic update. Every number must be above 0; the fields not shown travel unchanged.

#include "framework/dialogs/CPFormView.h"
#include "framework/dialogs/CPFormViewFields.h"
#include "framework/dialogs/CPFormViewItem.h"
#include "model/records/BusinessPreferenceRecords.h"

#include <array>
#include <cstdint>
#include <vector>

class QLRUserPreferences;

class QLRUserPrefsBaremesAuteurFormView
    : public CPFormViewWithDataOwner_T<QLRUserPreferences, QLRUserAuteurBaremePrefs> {
public:
    QLRUserPrefsBaremesAuteurFormView(QLRUserPreferences* group, CPWindow* window, CPPaneContainer* parent,
                                      std::uint32_t paneID, std::int32_t left, std::int32_t top, std::int32_t width,
                                      std::int32_t height, std::uint32_t resizeFlags, CPFormView* parentForm);

    void RecordToItems(const QLRUserAuteurBaremePrefs& prefs) override;
    // Ends by handing the copy to the group.
    void ItemsToRecord(QLRUserAuteurBaremePrefs& prefs) override;
    // Then the year labels from the copy's reference year.
    void HandleItemAction(CPFormView* sender, CPFormViewItem* item, std::int16_t event) override;

    // The field showing that member of the record; none when it is not on the page.
    CPFormViewNumField* GetField(double QLRUserAuteurBaremePrefs::*member) const;
    CPFormViewStaticText* GetYearLabel(std::size_t column) const { return mYearLabels[column]; }
    CPFormViewCheckBox* GetAutoUpdateBox() const { return mAutoUpdate; }

private:
    struct Bound {
        CPFormViewNumField* field;
        double QLRUserAuteurBaremePrefs::*member;
    };
    void AddField(double QLRUserAuteurBaremePrefs::*member, std::int16_t left, std::int16_t width,
                  std::int16_t decimals, std::int32_t id);

    std::vector<Bound> mFields;
    std::array<CPFormViewStaticText*, 3> mYearLabels{};
    CPFormViewCheckBox* mAutoUpdate = nullptr;
};
