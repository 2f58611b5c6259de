#pragma once
// Helpers for the tests of the analyses: an account of the open group with its records and
// operations, a module shown in a table view of a host, a cell's value as the view reads it, and
// the account's four analyses as fixtures that the tests shared by every analysis run over.

#include "app/account/analyses/QLRCompteAffectations.h"
#include "app/account/analyses/QLRCompteBilan.h"
#include "app/account/analyses/QLRCompteBilanCroise.h"
#include "app/account/analyses/QLRCompteFiltres.h"
#include "app/account/detail/QLRDetailFilter.h"
#include "framework/foundation/text/DateText.h"
#include "model/sets/QLRSelectionMaskSet.h"
#include "platform/input/KeyModifiers.h"
#include "platform/time/Timer.h"
#include "platform/views/DialogPort.h"
#include "tests/app/account/ModuleTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace testing_analyses {

// "Afficher combien de mois ?" answered with that text, the count the field held emptied first as
// the user would ("" reads 0).
inline void AnswerMonthCount(testing_prompts::ScriptedPrompts& prompts, const std::string& answer) {
    prompts.ExpectDialog(901)
        .Look([](platform::DialogPort& port) {
            const unsigned char none[1] = {0};
            port.GetDialogItemAtIndex(4)->SetStringValue(none);
        })
        .Type(4, answer)
        .PressReturn();
}

// A cell's value as the table's view reads it: the Total and Cumul rows through the totals.
inline double TableCell(QLRAnalysisTable& table, std::int16_t row, std::int16_t column, std::int16_t line = 1) {
    RGBColor color{};
    std::uint8_t style = 0;
    std::uint8_t justification = 0;
    CPTableHeader& rows = *table.GetRowHeader();
    const std::int16_t own = table.CountDataRows();
    if (rows.HasTotal() && row == own + 1) {
        table.BeginRowTotal();
        return table.GetRowTotal(column, line, color, style, justification);
    }
    if (rows.HasCumul() && row == rows.CountEntries()) {
        table.BeginColumnTotal();
        return table.GetColumnTotal(column, line, color, style, justification);
    }
    table.BeginRow(row);
    return table.GetCellValue(row, column, line, color, style, justification);
}

// A table view of the module's table in the container (900 x 300), given to the module.
template <typename Module>
std::unique_ptr<QLRTableView> MakeTableView(Module& module, CPPaneContainer& container) {
    auto view = std::make_unique<QLRTableView>(module, module.GetTable(), &module.GetCorner(), &module.GetColumns(),
                                               &module.GetRows(), &container, 1, 0, 0, 900, 300);
    view->CreatePanes();
    module.SetTableView(view.get());
    return view;
}

template <typename Module>
double Cell(Module& module, std::int16_t row, std::int16_t column, std::int16_t line = 1) {
    return TableCell(module.GetTable(), row, column, line);
}

// A header's names, "|" between them.
inline std::string Titles(CPTableHeader& header) {
    std::string text;
    for (std::int16_t entry = 1; entry <= header.CountEntries(); ++entry) {
        Str255 name{};
        std::uint8_t style = 0;
        RGBColor color{};
        header.GetEntryName(entry, name, style, color);
        text += (text.empty() ? "" : "|") + testing_pstring::Bytes(name);
    }
    return text;
}

// Every value of the table: rows, then columns, then the three lines.
template <typename Module>
std::vector<double> Values(Module& module) {
    std::vector<double> values;
    for (std::int16_t r = 1; r <= module.GetRows().CountEntries(); ++r)
        for (std::int16_t c = 1; c <= module.GetColumns().CountEntries(); ++c)
            for (std::int16_t l = 1; l <= 3; ++l)
                values.push_back(Cell(module, r, c, l));
    return values;
}

inline std::string WindowTitle(QLRModule& module) {
    Str255 title{};
    module.GetWindow()->GetTitle(title);
    return testing_pstring::Bytes(title);
}

// The filters the cells hand over, kept instead of shown.
class RecordingOpener : public QLRCellDetailOpener {
public:
    RecordingOpener() { SetCellDetailOpener(this); }
    ~RecordingOpener() override { SetCellDetailOpener(nullptr); }
    void OpenCellDetail(QLRCompte&, QLRDetailFilter* filter) override { filters.emplace_back(filter); }
    std::vector<std::unique_ptr<QLRDetailFilter>> filters;
};

// An operation of the attribution month, and a split line of its own allocation when `splitAmount`
// is not 0.
struct TestOperation {
    std::int16_t categorie = 0;
    std::int16_t affectation = 0;
    double montant = 0.0;
    std::uint16_t month = 1;
    std::uint16_t year = 2024;
    std::uint8_t status = 1;
    double tva = 0.0;
    std::int16_t splitAffectation = 0;
    double splitAmount = 0.0;
};

// The cell of a case of the detail tests and what its detail must be.
struct DetailCase {
    std::int16_t row, column, line;
    std::uint16_t mode;
    bool withVAT;  // the allocations' HT or TTC
    // The detail's criterion, as the analysis names it; "" for a cell without a detail.
    const char* type;
    std::uint32_t first, last;  // month * 10000 + year
    std::int16_t criterion;     // the record or the category type
    std::int16_t second;        // the cross table's allocation
    std::uint16_t mask;
    std::uint8_t side;
    std::uint8_t basis;
    bool vatApart;
    const char* info = nullptr;  // the message shown instead of a detail
};

// The test's account "Courant" in the open group.
class AnalysisTest : public testing_modules::ModuleTest {
public:
    AnalysisTest();
    ~AnalysisTest() override;

    std::int16_t AddCategorie(const std::string& label, std::uint8_t type = Categorie::kExpense,
                              double objectif = 0.0) {
        return AddCategorieTo(*categories, label, type, objectif);
    }
    static std::int16_t AddCategorieTo(CPResourceSet& set, const std::string& label,
                                       std::uint8_t type = Categorie::kExpense, double objectif = 0.0);
    std::int16_t AddAffectation(const std::string& label, double objectif = 0.0);
    std::int16_t AddSheet(const std::string& label);
    // A filter of the operations of one category, under the sheet (0: the base sheet).
    std::int16_t AddFilter(const std::string& label, std::int16_t categorie, std::int16_t sheet = 0);
    std::uint32_t AddOperation(const TestOperation& spec) { return AddOperationTo(*compte, spec); }
    static std::uint32_t AddOperationTo(QLRCompte& account, const TestOperation& spec);
    // The stored settings of an analysis: its period (from the first of the first month to the
    // 28th of the last), its mode, and what `own` sets of the rest.
    template <typename Prefs, typename Own>
    void StoreSettings(void (QLRCompte::*read)(Prefs&) const, void (QLRCompte::*write)(const Prefs&),
                       std::uint16_t m0, std::uint16_t y0, std::uint16_t m1, std::uint16_t y1, std::uint16_t mode,
                       Own own) {
        Prefs prefs;
        ((*compte).*read)(prefs);
        prefs.period.begin = MakeCPDate(1, m0, y0);
        prefs.period.end = MakeCPDate(28, m1, y1);
        prefs.displayMode = mode;
        own(prefs);
        ((*compte).*write)(prefs);
    }

    // The module in a table view of the host (the test keeps the view), then opened.
    template <typename Module>
    std::unique_ptr<Module> Show(std::unique_ptr<Module> module) {
        views.push_back(MakeTableView(*module, host));
        module->Open(nullptr);
        return module;
    }

    std::unique_ptr<QLR3Compte> compte;
    CPResourceSet* categories = nullptr;
    CPResourceSet* affectations = nullptr;
    QLRSortedMaskSet* filters = nullptr;
    CPResourceSet* sheets = nullptr;
    testing_views::PaneHost host{900, 300};
    std::vector<std::unique_ptr<QLRTableView>> views;
};

// ---- The four analyses, each a fixture of its own tests and a kind of the shared ones ----
//
// A kind answers, for the shared tests: AddRow (a record that makes a row) and AddRowOp (an
// operation on it); SetShown (the stored period, mode and extra columns) and OpenShown;
// ShownMonths (the months as the analysis shows them); kExtraTitles (the titles after the months
// with the extra columns, empty without month columns); PrintedTitle and BeforePrint; the detail
// cases (OpenForDetails, DetailCriterion, kDetailKind); and the random changes of an account that
// the table follows (OpenFollowed, kFollowSeed, AddRandomOp, ChangeRandomly, Fresh).

class BilanAnalysisTest : public AnalysisTest {
public:
    using Module = QLRCompteBilan;
    static constexpr const char* kExtraTitles = "Total|Moyenne|Objectif|Ecart";
    static constexpr std::int16_t kDetailKind = 10;
    static constexpr unsigned kFollowSeed = 61;

    std::uint32_t AddOp(std::int16_t categorie, double montant, std::uint16_t month, std::uint16_t year,
                        std::uint8_t status = 1);
    void SetPeriod(std::uint16_t m0, std::uint16_t y0, std::uint16_t m1, std::uint16_t y1, std::uint16_t mode = 1,
                   bool objectifs = false);
    std::unique_ptr<QLRCompteBilan> Open(std::uint8_t kind = 0);

    std::int16_t AddRow(const std::string& label) { return AddCategorie(label); }
    std::uint32_t AddRowOp(std::int16_t row, double montant, std::uint16_t month, std::uint16_t year,
                           std::uint8_t status = 1) {
        return AddOp(row, montant, month, year, status);
    }
    void SetShown(std::uint16_t m0, std::uint16_t y0, std::uint16_t m1, std::uint16_t y1, std::uint16_t mode,
                  bool extras) {
        SetPeriod(m0, y0, m1, y1, mode, extras);
    }
    std::unique_ptr<Module> OpenShown() { return Open(); }
    static std::string PrintedTitle() { return "Courant (Suivi) - "; }
    static void BeforePrint(Module&) {}
    std::unique_ptr<Module> OpenForDetails(std::vector<DetailCase>& cases);
    static testing::AssertionResult DetailCriterion(QLRDetailFilter* filter, const DetailCase& c);
    std::unique_ptr<Module> OpenFollowed();
    std::uint32_t AddRandomOp(std::mt19937& random);
    void ChangeRandomly(std::mt19937& random, Operation& operation);
    std::unique_ptr<Module> Fresh(Module& live);

private:
    std::vector<std::int16_t> mFollowedIds;
};

class AffectationsAnalysisTest : public AnalysisTest {
public:
    using Module = QLRCompteAffectations;
    static constexpr const char* kExtraTitles = "Total|Moyenne|Objectif|Ecart";
    static constexpr std::int16_t kDetailKind = 10;
    static constexpr unsigned kFollowSeed = 1032;

    // An income of that month, its VAT included in the amount; a split line of its own
    // allocation when `splitAmount` is not 0.
    std::uint32_t AddOp(std::int16_t affectation, double montant, std::uint16_t month, std::uint16_t year,
                        double tva = 0.0, std::int16_t splitAffectation = 0, double splitAmount = 0.0,
                        std::uint8_t status = 1);
    void SetPrefs(std::uint16_t m0, std::uint16_t y0, std::uint16_t m1, std::uint16_t y1, std::uint16_t mode = 1,
                  bool ttc = false, bool objectifs = false);
    std::unique_ptr<QLRCompteAffectations> Open();

    std::int16_t AddRow(const std::string& label) { return AddAffectation(label); }
    std::uint32_t AddRowOp(std::int16_t row, double montant, std::uint16_t month, std::uint16_t year,
                           std::uint8_t status = 1) {
        return AddOp(row, montant, month, year, 0.0, 0, 0.0, status);
    }
    void SetShown(std::uint16_t m0, std::uint16_t y0, std::uint16_t m1, std::uint16_t y1, std::uint16_t mode,
                  bool extras) {
        SetPrefs(m0, y0, m1, y1, mode, false, extras);
    }
    std::unique_ptr<Module> OpenShown() { return Open(); }
    static std::string PrintedTitle() { return "Courant (Suivi des affectations) - TTC"; }
    static void BeforePrint(Module& module) { module.SetTTC(true); }
    std::unique_ptr<Module> OpenForDetails(std::vector<DetailCase>& cases);
    static testing::AssertionResult DetailCriterion(QLRDetailFilter* filter, const DetailCase& c);
    std::unique_ptr<Module> OpenFollowed();
    std::uint32_t AddRandomOp(std::mt19937& random);
    void ChangeRandomly(std::mt19937& random, Operation& operation);
    std::unique_ptr<Module> Fresh(Module& live);

private:
    std::vector<std::int16_t> mFollowedIds;
};

class FiltresAnalysisTest : public AnalysisTest {
public:
    using Module = QLRCompteFiltres;
    static constexpr const char* kExtraTitles = "Total|Moyenne";
    static constexpr std::int16_t kDetailKind = 11;
    static constexpr unsigned kFollowSeed = 116;

    std::uint32_t AddOp(std::int16_t categorie, double montant, std::uint16_t month, std::uint16_t year,
                        std::int16_t affectation = 0, std::uint8_t status = 1);
    void SetPrefs(std::uint16_t m0, std::uint16_t y0, std::uint16_t m1, std::uint16_t y1, std::uint16_t mode = 1,
                  bool average = false, std::int16_t sheet = 0);
    std::unique_ptr<QLRCompteFiltres> Open();
    bool Enabled(QLRCompteFiltres& filtres, std::int32_t command);

    // A category with a filter of its own on the base sheet; its operations are the filter's.
    std::int16_t AddRow(const std::string& label) {
        const std::int16_t categorie = AddCategorie(label);
        AddFilter(label, categorie);
        return categorie;
    }
    std::uint32_t AddRowOp(std::int16_t row, double montant, std::uint16_t month, std::uint16_t year,
                           std::uint8_t status = 1) {
        return AddOp(row, montant, month, year, 0, status);
    }
    void SetShown(std::uint16_t m0, std::uint16_t y0, std::uint16_t m1, std::uint16_t y1, std::uint16_t mode,
                  bool extras) {
        SetPrefs(m0, y0, m1, y1, mode, extras);
    }
    std::unique_ptr<Module> OpenShown() { return Open(); }
    static std::string PrintedTitle() { return "[Feuille de base]"; }
    static void BeforePrint(Module&) {}
    std::unique_ptr<Module> OpenForDetails(std::vector<DetailCase>& cases);
    static testing::AssertionResult DetailCriterion(QLRDetailFilter* filter, const DetailCase& c);
    std::unique_ptr<Module> OpenFollowed();
    std::uint32_t AddRandomOp(std::mt19937& random);
    void ChangeRandomly(std::mt19937& random, Operation& operation);
    std::unique_ptr<Module> Fresh(Module& live);

private:
    std::vector<std::int16_t> mFollowedIds;
};

class CroiseAnalysisTest : public AnalysisTest {
public:
    using Module = QLRCompteBilanCroise;
    // Its columns are the allocations: no month columns.
    static constexpr const char* kExtraTitles = "";
    static constexpr std::int16_t kDetailKind = 10;
    static constexpr unsigned kFollowSeed = 115;

    std::uint32_t AddOp(std::int16_t categorie, std::int16_t affectation, double montant, std::uint16_t month,
                        std::uint16_t year, double tva = 0.0, std::uint8_t status = 1);
    void SetPeriod(std::uint16_t m0, std::uint16_t y0, std::uint16_t m1, std::uint16_t y1, std::uint16_t mode = 1,
                   bool ttc = false);
    std::unique_ptr<QLRCompteBilanCroise> Open();

    // A category; its operations have no allocation and lie in the "Non défini" column.
    std::int16_t AddRow(const std::string& label) { return AddCategorie(label); }
    std::uint32_t AddRowOp(std::int16_t row, double montant, std::uint16_t month, std::uint16_t year,
                           std::uint8_t status = 1) {
        return AddOp(row, 0, montant, month, year, 0.0, status);
    }
    void SetShown(std::uint16_t m0, std::uint16_t y0, std::uint16_t m1, std::uint16_t y1, std::uint16_t mode,
                  bool) {
        SetPeriod(m0, y0, m1, y1, mode);
    }
    std::unique_ptr<Module> OpenShown() { return Open(); }
    static std::string PrintedTitle() { return " - Janvier/Mars 2024"; }
    static void BeforePrint(Module&) {}
    std::unique_ptr<Module> OpenForDetails(std::vector<DetailCase>& cases);
    static testing::AssertionResult DetailCriterion(QLRDetailFilter* filter, const DetailCase& c);
    std::unique_ptr<Module> OpenFollowed();
    std::uint32_t AddRandomOp(std::mt19937& random);
    void ChangeRandomly(std::mt19937& random, Operation& operation);
    std::unique_ptr<Module> Fresh(Module& live);

private:
    std::vector<std::int16_t> mCategoryIds;
    std::vector<std::int16_t> mAffectationIds;
};

}  // namespace testing_analyses
