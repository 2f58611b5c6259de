#pragma once
// The business cases by month: one row per business case of the group, read from the group's
// totals by business case and month, in the five display modes (one, two or three lines a cell,
// the same months one and two years back), with the monthly objectives, their average and gap,
// amounts without VAT ("HT") or with it ("TTC"), the operations behind each figure, and the list
// commands on the business cases themselves.

#include "app/group/analyses/QLRUserAnalysisModule.h"
#include "framework/lists/CPTableHeader.h"
#include "model/records/GroupPreferenceRecords.h"

#include <cstdint>

class CPResourceSet;
class QLRUserTotaux;

namespace qlr_affaires_command {
using namespace qlr_vat_command;
constexpr std::int32_t kEditAffaire = 4100;
constexpr std::int32_t kRenameAffaire = 4101;
constexpr std::int32_t kMergeAffaires = 4102;
constexpr std::int32_t kAffairesSettings = 4110;
constexpr std::int32_t kSortAffaires = 4111;
// The group window's menu "Affaires" (207).
constexpr std::int32_t kSuiviAffaires = 2105;
constexpr std::int32_t kListeAffaires = 2124;
constexpr std::int32_t kAffairesParCategories = 2125;
constexpr std::int32_t kAffairesParAffectations = 2126;
constexpr std::int32_t kAffairesParTiers = 2127;
}  // namespace qlr_affaires_command

// The group's business cases, each in its colour, then "Total" and "Cumul".
class QLRUserAffairesRows : public CPResourceTableHeader {
public:
    QLRUserAffairesRows(CPTable& table, QLRUserPreferences& group, CPResourceSet& affaires);
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override;
    bool HasTotal() override { return true; }
    bool HasCumul() override { return true; }

private:
    QLRUserPreferences& mGroup;
};

class QLRUserAffaires : public QLRUserAnalysis_T<QLRUserAffairesPrefs> {
public:
    // The accounts taking part, and the id the window's place is kept under.
    static constexpr std::uint8_t kModuleNumber = 17;
    static constexpr std::int16_t kModuleID = 1023;

    // A registered module is the group's business-case module while it lives and writes its
    // settings back, with the period, when it goes.
    QLRUserAffaires(QLRUserPreferences& group, bool registered);
    ~QLRUserAffaires() override;

    // The group's registered module; null when none lives.
    static QLRUserAffaires* GetGroupModule(QLRUserPreferences& group);

    // Opened on the host window (a window of its own without one, titled); the stored mode and
    // VAT choice applied.
    virtual void OpenTable(CPWindow* window);
    // "^1 (Suivi des affaires par mois) - HT", or "- TTC".
    virtual void UpdateTitle();
    bool IsTTC() const { return mPrefs.display_ttc != 0; }
    // 2107 and 2108: the group's business-case totals count again without or with VAT (for every
    // view of them), the title follows.
    virtual void SetDisplayTTC(bool withVAT);
    bool GetShowObjectifs() const { return GetAnalysis().GetShowExtraColumns(); }
    void SetShowObjectifs(bool shown) { GetAnalysis().SetShowExtraColumns(shown); }
    // The business case of the first selected whole line; false past the business cases.
    bool GetSelectedAffaire(std::int16_t& id) { return GetAnalysis().GetSelectedRecord(0, id); }
    // Asks the business case's monthly objective and writes it; a text that does not read beeps.
    void EditObjectif(std::int16_t affaire);
    // 4110: the group's preferences on their page of business cases; a display may do otherwise.
    virtual void ShowAffairesSettings();

    CPResourceSet& GetAffaires() const { return *mAffaires; }
    QLRUserAffairesRows& GetRows() { return mRows; }
    OSType GetModuleKind() override { return FourCC("eAff"); }
    // 2105 enabled (its mark is the display's); the rest as every analysis.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;

    // ---- Row source: a business case's month totals in the group, and its objective ----
    void PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) override;
    // One business case's month or period; every business case on the Total and Cumul rows (what
    // carries none is left out); an objective cell opened edits the objective.
    QLRDetailFilter* MakeCellDetail(const QLRAnalysisCellPlace& place, bool open) override;

    void EditRecordsList(bool) override { ShowAffairesSettings(); }
    // A printed page is titled with the group file's name, without the period.
    void GetPrintTitles(StringPtr title, StringPtr bracketed) override;
    // Edit, rename (merging into a namesake once confirmed), merge into a business case chosen,
    // or delete one that nothing uses.
    void ActOnRecords(QLRRecordAction action, CPResourceSet& set, bool, const CPArray_T<std::int16_t>& ids) override;

protected:
    void ChooseVAT(bool withVAT) override { SetDisplayTTC(withVAT); }

private:
    bool mRegistered;
    CPResourceSet* mAffaires;
    QLRUserTotaux* mTotaux;
    QLRUserAffairesRows mRows;
};
