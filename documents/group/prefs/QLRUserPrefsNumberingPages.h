#pragma once
// Three pages of the group's preferences: how purchase pieces and sales documents are numbered
// and labelled, and how often VAT returns are made with the VAT left from before. Each edits a
// copy of its record, which goes back to the group when the page saves.

#include "framework/dialogs/CPFormView.h"
#include "framework/dialogs/CPFormViewFields.h"
#include "framework/dialogs/CPFormViewItem.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "model/records/GroupPreferenceRecords.h"

class QLRUserPreferences;

// A counter and its number format on one line.
struct QLRCounterFields {
    CPFormViewPosLongField* next = nullptr;
    CPFormViewTextField* format = nullptr;
};

class QLRUserPrefsAchatFormView : public CPFormViewWithDataOwner_T<QLRUserPreferences, QLRUserAchatsPrefs> {
public:
    QLRUserPrefsAchatFormView(QLRUserPreferences* group, CPWindow* window, CPPaneContainer* parent,
                              std::uint32_t paneID, std::int32_t left, std::int32_t top, std::int32_t width,
                              std::int32_t height, std::uint32_t resizeFlags, CPFormView* parentForm);

    void RecordToItems(const QLRUserAchatsPrefs& prefs) override;
    void ItemsToRecord(QLRUserAchatsPrefs& prefs) override;

private:
    QLRCounterFields mCounters[3];
};

class QLRUserPrefsFacturesFormView : public CPFormViewWithDataOwner_T<QLRUserPreferences, QLRUserFacturesPrefs> {
public:
    QLRUserPrefsFacturesFormView(QLRUserPreferences* group, CPWindow* window, CPPaneContainer* parent,
                                 std::uint32_t paneID, std::int32_t left, std::int32_t top, std::int32_t width,
                                 std::int32_t height, std::uint32_t resizeFlags, CPFormView* parentForm);

    void RecordToItems(const QLRUserFacturesPrefs& prefs) override;
    // Through the group's setter, which tells the group's sales documents.
    void ItemsToRecord(QLRUserFacturesPrefs& prefs) override;

private:
    QLRCounterFields mCounters[3];
    CPFormViewTextField* mLibelles[4] = {};
    CPFormViewCheckBox* mCreateOpPrevu = nullptr;
};

class QLRUserPrefsTVAFormView : public CPFormViewWithDataOwner_T<QLRUserPreferences, QLRUserCalculTVAPrefs> {
public:
    QLRUserPrefsTVAFormView(QLRUserPreferences* group, CPWindow* window, CPPaneContainer* parent,
                            std::uint32_t paneID, std::int32_t left, std::int32_t top, std::int32_t width,
                            std::int32_t height, std::uint32_t resizeFlags, CPFormView* parentForm);

    void RecordToItems(const QLRUserCalculTVAPrefs& prefs) override;
    // VAT on debits and the overseas departments are not offered: a save turns them off.
    void ItemsToRecord(QLRUserCalculTVAPrefs& prefs) override;

private:
    CPFormViewPopUpButton* mFrequence = nullptr;
    CPFormViewNumField* mEncours = nullptr;
};
