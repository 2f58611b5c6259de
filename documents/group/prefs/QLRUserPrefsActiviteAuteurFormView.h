#pragma once
// "Activité": the artist-author's fields of activity with their regime and income of the two
// years before the reference year, the social body, the pension and withholding-exemption flags
// of each year and the VAT regime. "Année suivante" moves the income columns a year on (back with
// Option); the year the activity began decides which columns make sense.

#include "framework/dialogs/CPFormView.h"
#include "framework/dialogs/CPFormViewFields.h"
#include "framework/dialogs/CPFormViewItem.h"
#include "model/records/BusinessPreferenceRecords.h"

#include <array>
#include <cstdint>

class QLRUserPreferences;

class QLRUserPrefsActiviteAuteurFormView
    : public CPFormViewWithDataOwner_T<QLRUserPreferences, QLRUserAuteurActivitePrefs> {
public:
    static constexpr std::size_t kActivities = 6;
    // The three flags of a row, N first.
    static constexpr std::size_t kYears = 3;

    QLRUserPrefsActiviteAuteurFormView(QLRUserPreferences* group, CPWindow* window, CPPaneContainer* parent,
                                       std::uint32_t paneID, std::int32_t left, std::int32_t top,
                                       std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                                       CPFormView* parentForm);

    void RecordToItems(const QLRUserAuteurActivitePrefs& prefs) override;
    // Ends by handing the copy to the group, which updates its lists after asking.
    void ItemsToRecord(QLRUserAuteurActivitePrefs& prefs) override;
    // The items' own checks, then one activity at least ("Cochez au moins une activité.").
    bool ValidateItems(StringPtr message) override;
    void HandleItemAction(CPFormView* sender, CPFormViewItem* item, std::int16_t event) override;

    std::int16_t GetYear() const { return mYear; }
    CPFormViewButton* GetNextYearButton() const { return mNextYear; }
    CPFormViewLongField* GetBeginField() const { return mBegin; }

    // The items of one activity's row.
    struct ActivityRow {
        CPFormViewCheckBox* practised = nullptr;
        CPFormViewRadioButton* salaire = nullptr;
        CPFormViewRadioButton* bnc = nullptr;
        CPFormViewNumField* incomeN1 = nullptr;
        CPFormViewNumField* incomeN2 = nullptr;
    };
    const ActivityRow& GetRow(std::size_t activity) const { return mRows[activity]; }
    CPFormViewCheckBox* GetPension(std::size_t year) const { return mPension[year]; }
    CPFormViewCheckBox* GetDispense(std::size_t year) const { return mDispense[year]; }

private:
    void MoveYears(bool forward);
    void ShowYears();
    void ApplyExemptionRule();
    void ApplyYearRule();

    // The reference year N the page shows and saves.
    std::int16_t mYear;
    CPFormViewLongField* mBegin = nullptr;
    CPFormViewButton* mNextYear = nullptr;
    CPFormViewStaticText* mRevenusN2 = nullptr;
    CPFormViewStaticText* mRevenusN1 = nullptr;
    std::array<ActivityRow, kActivities> mRows{};
    CPFormViewRadioButton* mUrssaf = nullptr;
    CPFormViewRadioButton* mMda = nullptr;
    CPFormViewTextField* mNumero = nullptr;
    std::array<CPFormViewCheckBox*, kYears> mPension{};
    std::array<CPFormViewCheckBox*, kYears> mDispense{};
    // "Retenue à la source", "Franchise", "Applicable".
    std::array<CPFormViewRadioButton*, 3> mRegimeTva{};
};
