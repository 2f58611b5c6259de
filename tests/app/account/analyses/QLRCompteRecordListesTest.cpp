// The account's category and allocation lists: their columns, the category's type texts, the
// colour column's swatches, a row's detail, the record viewer's command chain and where it keeps
// its state; and pictures of both lists.

#include "app/account/analyses/QLRCompteRecordListes.h"

#include "app/account/detail/QLRCompteListDetailFilters.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "tests/app/account/ModuleTesting.h"
#include "tests/testing/CutCells.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_pstring::Bytes;

// Stands in for whatever opens details, so a test can inspect the filters without any window. It
// installs itself when built and clears the opener when destroyed, so only one should be alive at
// a time.
class ListesOpener : public QLRCellDetailOpener {
public:
    ListesOpener() { SetCellDetailOpener(this); }
    ~ListesOpener() override { SetCellDetailOpener(nullptr); }
    // Takes ownership of the filter and keeps it in the order of opening, which the detail test
    // uses to tell the lists apart.
    void OpenCellDetail(QLRCompte&, QLRDetailFilter* filter) override { filters.emplace_back(filter); }
    std::vector<std::unique_ptr<QLRDetailFilter>> filters;
};

// The list, its header view and its list view in a host, as a display builds them.
template <typename List, typename ListView>
struct CompteListWindow {
    // The host and the list are made first, because the header and the list view are built on
    // both. Data is set and the list opened only once the two views are attached.
    CompteListWindow(QLRCompte& compte, QLRUserPreferences& group, int width = 700, int height = 300)
        : host(width, height), list(std::make_unique<List>(&compte)) {
        header = std::make_unique<CPDataViewerHeaderView>(list.get(), nullptr, &host, 1,
                                                          PaneRect{0, 0, 0, static_cast<std::int16_t>(width)}, 0);
        view = std::make_unique<ListView>(&group, false, list.get(), nullptr, &host, 2, 0, 0, width, height, 0);
        list->SetData();
        list->Open(&host);
    }
    // The views go before the list because they were built with a plain pointer to it. The host is
    // a member and is destroyed after this body, so it outlives all three.
    ~CompteListWindow() {
        view.reset();
        header.reset();
        list.reset();
    }

    // Reads what the view would show in a cell, with rows and columns numbered from 1, and returns
    // it without the Pascal length byte.
    std::string Text(std::int32_t row, std::int16_t column) {
        Str255 text{};
        view->GetCellText(row, column, text);
        return Bytes(text);
    }

    // Declared first so that it is destroyed last, after the views placed in it.
    testing_views::PaneHost host;
    std::unique_ptr<List> list;
    std::unique_ptr<CPDataViewerHeaderView> header;
    std::unique_ptr<ListView> view;
};

using CategoriesWindow = CompteListWindow<QLRCompteCategoriesListe, QLRCompteCategoriesListView>;
using AffectationsWindow = CompteListWindow<QLRCompteAffectationsListe, QLRCompteAffectationsListView>;

class RecordListesTest : public testing_modules::ModuleTest {
protected:
    // The application object has to exist before any test builds a widget, so it is ensured here
    // and not in each window.
    RecordListesTest() {
        platform::EnsureApplication();
        compte = New("Courant");
    }

    // Adds a category to the account under a fresh number and returns that number. Lists are built
    // after these calls in the tests, so the rows are there when the data is set.
    std::int16_t AddCategorie(const std::string& label, std::uint8_t type, std::optional<CategorieCode> code, std::uint16_t color,
                              double objectif = 0.0) {
        Categorie record(type);
        if (code)
            record.SetCode(*code);
        // Written after the code, so the record ends with the type asked for whatever SetCode does
        // to it.
        record.type = type;
        record.colorID = color;
        record.objectif = objectif;
        CPResourceSet& set = *compte->GetCategoriesSet();
        const std::int16_t id = set.GetUniqueID();
        CPPString name = CPPString::FromCString(label.c_str());
        // The set is given the record as raw bytes with its size, and the name as a Pascal string.
        set.Add(id, name.GetPtr(), &record, sizeof record);
        return id;
    }
    // Works like AddCategorie, but an allocation has neither a type nor a code to set.
    std::int16_t AddAffectation(const std::string& label, std::uint16_t color, double objectif = 0.0) {
        Affectation record;
        record.colorID = color;
        record.objectif = objectif;
        CPResourceSet& set = *compte->GetAffectationsSet();
        const std::int16_t id = set.GetUniqueID();
        CPPString name = CPPString::FromCString(label.c_str());
        set.Add(id, name.GetPtr(), &record, sizeof record);
        return id;
    }

    // Holds the three parts of a column's description that the tests compare, out of all that the
    // viewer returns.
    struct Described {
        bool shown;
        std::uint16_t width;
        std::uint16_t style;
    };
    // The viewer fills every variable by reference, so each is set to zero first and a column left
    // unfilled would read as hidden. The show byte becomes a plain bool here.
    static Described Describe(CPDataViewer& viewer, std::int16_t column) {
        std::uint8_t show = 0;
        std::uint8_t visibleIfNew = 0;
        std::uint16_t width = 0;
        std::uint16_t minimum = 0;
        std::uint16_t maximum = 0;
        std::uint16_t style = 0;
        std::int16_t before = 0;
        Str255 title{};
        viewer.GetColumnDescription(column, show, visibleIfNew, width, minimum, maximum, title, style, before);
        return {show != 0, width, style};
    }

    // Gives the group's own name for a colour, so the expectations follow the group's settings and
    // no name is written into the tests.
    std::string ColorName(std::int16_t number) {
        Str255 name{};
        RGBColor color{};
        group.GetColor(number, color, name);
        return Bytes(name);
    }

    // The windows built in the tests hold plain pointers to this account and are local to each
    // test, so they are gone before it is.
    std::unique_ptr<QLR3Compte> compte;
};

// Checks the text twice over: first from records built by hand, then through the list's cells, so
// a fault in the wiring of the column can be told from one in the text.
TEST_F(RecordListesTest, TheTypeColumnReadsTheCategorysKind) {
    // A type without a code has a general text of its own, so both forms appear for expenses and
    // income, and savings come without a code.
    struct Case {
        std::uint8_t type;
        std::optional<CategorieCode> code;
        const char* text;
    } cases[] = {
        {Categorie::kExpense, CategorieCode::k619100, "Cotisations sociales"},
        {Categorie::kExpense, CategorieCode::k629000, "CSG D\x8E" "ductible"},
        {Categorie::kExpense, CategorieCode::k108CRD, "CRDS"},
        {Categorie::kExpense, CategorieCode::k628200, "Formation continue"},
        {Categorie::kExpense, std::nullopt, "Autre d\x8E" "pense"},
        {Categorie::kIncome, CategorieCode::k751ILL, "Droits illustration"},
        {Categorie::kIncome, CategorieCode::k751GRA, "Droits arts graphiques"},
        {Categorie::kIncome, std::nullopt, "Recette"},
        {Categorie::kSavings, std::nullopt, "Epargne"},
    };
    for (const Case& c : cases) {
        Categorie record(c.type);
        if (c.code)
            record.SetCode(*c.code);
        Str255 text{};
        // Asserted, since comparing the text makes sense only if one was given.
        ASSERT_TRUE(QLRCompteCategoriesProvider::GetTypeText(record, text)) << c.text;
        EXPECT_EQ(Bytes(text), c.text);
    }
    // Savings whatever the number.
    Categorie savings(Categorie::kIncome);
    // The record starts as income with an income code and then becomes savings. The code stays in
    // it, yet the type must win and the text must be that of savings.
    savings.SetCode(CategorieCode::k751ECR);
    savings.type = Categorie::kSavings;
    Str255 text{};
    QLRCompteCategoriesProvider::GetTypeText(savings, text);
    EXPECT_EQ(Bytes(text), "Epargne");
    // In the list, row by row.
    AddCategorie("CRDS", Categorie::kExpense, CategorieCode::k108CRD, 0);
    AddCategorie("Formation", Categorie::kExpense, CategorieCode::k628200, 0);
    CategoriesWindow window(*compte, group);
    // Column 2 is the type. The rows follow the order in which the two categories were added.
    EXPECT_EQ(window.Text(1, 2), "CRDS");
    EXPECT_EQ(window.Text(2, 2), "Formation continue");
}

// Column widths are fixed by the list, so a longer text or a narrower column could cut a type.
// Every coded text used here and the three general ones are put in one list to catch that.
TEST_F(RecordListesTest, EveryTypeReadsWholeInItsColumn) {
    const std::pair<std::uint8_t, CategorieCode> coded[] = {
        {Categorie::kIncome, CategorieCode::k751ECR},  {Categorie::kIncome, CategorieCode::k751ILL},
        {Categorie::kIncome, CategorieCode::k751AVI},  {Categorie::kIncome, CategorieCode::k751MUS},
        {Categorie::kIncome, CategorieCode::k751PHO},  {Categorie::kIncome, CategorieCode::k751GRA},
        {Categorie::kExpense, CategorieCode::k619100}, {Categorie::kExpense, CategorieCode::k629000},
        {Categorie::kExpense, CategorieCode::k108CSG}, {Categorie::kExpense, CategorieCode::k108CRD},
        {Categorie::kExpense, CategorieCode::k628200}, {Categorie::kExpense, CategorieCode::k619000}};
    for (const auto& [type, code] : coded)
        AddCategorie("C", type, code, 0);
    // Three rows without a code, one for each type, since their texts differ from the coded ones.
    AddCategorie("D", Categorie::kExpense, std::nullopt, 0);
    AddCategorie("R", Categorie::kIncome, std::nullopt, 0);
    AddCategorie("E", Categorie::kSavings, std::nullopt, 0);
    CategoriesWindow window(*compte, group);
    // Twelve coded rows and three without a code make 15. The count is asserted first because an
    // empty list would have no cut cells either and would pass the next check.
    ASSERT_EQ(window.view->GetLineCount(), 15);
    // The helper reports the cells whose text does not fit, here in the type column alone, so an
    // empty result is the success.
    EXPECT_EQ(testing_lists::CutCells(*window.view, {QLRCompteCategoriesProvider::kTypeField}),
              std::vector<std::string>{});
}

TEST_F(RecordListesTest, EachListShowsItsOwnColumns) {
    CategoriesWindow categories(*compte, group);
    struct Case {
        std::int16_t column;
        bool shown;
        std::uint16_t width;  // 0: the descriptor's
        int style;            // -1: the descriptor's
    };
    // Hidden columns are checked only for being hidden. Column 8 is shown with width 0, so its
    // style is compared and its width is not.
    const Case categoryCases[] = {{1, true, 250, -1}, {2, true, 170, 0}, {3, false, 0, -1}, {4, true, 120, -1},
                                  {5, true, 80, 0},   {6, false, 0, -1}, {7, false, 0, -1}, {8, true, 0, 0},
                                  {9, false, 0, -1},  {10, false, 0, -1}};
    for (const Case& c : categoryCases) {
        const Described d = Describe(*categories.list, c.column);
        EXPECT_EQ(d.shown, c.shown) << "category column " << c.column;
        if (c.shown && c.width != 0) {
            EXPECT_EQ(d.width, c.width) << "category column " << c.column;
        }
        // Style is a signed int in the table so that -1 can mean unchecked, while 0 is a real
        // value to compare.
        if (c.shown && c.style >= 0) {
            EXPECT_EQ(d.style, c.style) << "category column " << c.column;
        }
    }
    EXPECT_FALSE(Describe(*categories.list, CPDataViewerDataProvider::kSortColumnID).shown)
        << "the user's order starts hidden";
    AffectationsWindow affectations(*compte, group);
    // All three columns are shown and have a width given, so the loop compares the width without
    // the guards used for categories.
    const Case affectationCases[] = {{1, true, 250, -1}, {2, true, 120, -1}, {3, true, 80, 0}};
    for (const Case& c : affectationCases) {
        const Described d = Describe(*affectations.list, c.column);
        EXPECT_EQ(d.shown, c.shown) << "allocation column " << c.column;
        EXPECT_EQ(d.width, c.width) << "allocation column " << c.column;
        if (c.style >= 0) {
            EXPECT_EQ(d.style, c.style) << "allocation column " << c.column;
        }
    }
}

// The cell holds a colour number, and its text is the group's name for it. The swatch is tested
// apart, as plain geometry, without drawing.
TEST_F(RecordListesTest, TheColourColumnNamesTheGroupsColourAfterItsSwatch) {
    AddCategorie("Loyer", Categorie::kExpense, std::nullopt, 3);
    AddCategorie("Divers", Categorie::kExpense, std::nullopt, 32);
    CategoriesWindow window(*compte, group);
    // Without this, an empty name on both sides would let the next comparison pass.
    ASSERT_FALSE(ColorName(3).empty());
    EXPECT_EQ(window.Text(1, 5), ColorName(3));
    EXPECT_EQ(window.Text(2, 5), "32") << "a number past the group's colours stays a number";

    AddAffectation("Maison", 5);
    AffectationsWindow affectations(*compte, group);
    EXPECT_EQ(affectations.Text(1, 3), ColorName(5));

    // The sides are in the order top, left, bottom, right. From a cell 20 high and 80 wide, the
    // swatch starts 1 below the top and 2 in from the left, and is 16 high and 25 wide, ending 3
    // above the cell's bottom.
    const Rect swatch = QLRCompteColorListView::SwatchRect(Rect{10, 100, 30, 180});
    EXPECT_EQ(swatch.top, 11);
    EXPECT_EQ(swatch.left, 102);
    EXPECT_EQ(swatch.bottom, 27);
    EXPECT_EQ(swatch.right, 127);
}

// Opens a row in each list and checks which record the filter is for, then that both lists give
// their details the same settings.
TEST_F(RecordListesTest, ARowsDetailShowsEveryStatusBothSidesWithVATAndTheBalance) {
    AddCategorie("Loyer", Categorie::kExpense, std::nullopt, 0);
    // Added second, so it is row 2, and its number is what the detail must carry. Opening row 2
    // rather than row 1 shows that the row is really used.
    const std::int16_t courses = AddCategorie("Courses", Categorie::kExpense, std::nullopt, 0);
    const std::int16_t maison = AddAffectation("Maison", 0);
    // Declared outside the two blocks, so the filters it owns stay usable after the windows that
    // made them are gone.
    ListesOpener opener;
    {
        CategoriesWindow window(*compte, group);
        EXPECT_FALSE(window.list->OpenRowDetail(3)) << "no third row";
        ASSERT_TRUE(window.list->OpenRowDetail(2));
    }
    {
        AffectationsWindow window(*compte, group);
        ASSERT_TRUE(window.list->OpenRowDetail(1));
    }
    // Two filters exactly: the failed call for row 3 must not have opened one. The indexes below
    // also depend on this count.
    ASSERT_EQ(opener.filters.size(), 2u);
    // The cast is checked, so a filter of the wrong kind gives null and stops the test before it
    // is used.
    auto* categorie = dynamic_cast<QLRCompteCategorieDetailFilter*>(opener.filters[0].get());
    ASSERT_NE(categorie, nullptr);
    EXPECT_EQ(categorie->GetCategorie(), courses);
    auto* affectation = dynamic_cast<QLRCompteAffectationDetailFilter*>(opener.filters[1].get());
    ASSERT_NE(affectation, nullptr);
    EXPECT_EQ(affectation->GetAffectation(), maison);
    for (const auto& filter : opener.filters) {
        EXPECT_TRUE(filter->GetShowBalance());
        // The mask 7 has its three lowest bits set, one for each status. Side 2 stands for both
        // sides, and basis 2 for amounts with VAT.
        EXPECT_EQ(filter->GetStatusMask(), 7);
        EXPECT_EQ(filter->GetSide(), 2);
        EXPECT_EQ(filter->GetBasis(), 2);
        EXPECT_FALSE(filter->IsVatApart());
        EXPECT_EQ(filter->GetSortColumn(), 2);
    }
}

// A command goes down a chain, and the first that knows it settles its status. Each case names who
// should answer, and the last one reaches the end with no taker.
TEST_F(RecordListesTest, TheViewerAsksItsOwnCommandsThenTheGroupThenTheAccount) {
    CategoriesWindow window(*compte, group);
    struct Case {
        std::int32_t command;
        bool handled;
        bool enabled;
        const char* who;
    } cases[] = {
        {record_viewer_command::kSearch, true, true, "the viewer"},
        // The group disables closing before the account could enable it.
        {5, true, false, "the group"},
        // Only securities accounts: the account alone knows it.
        {1107, true, false, "the account"},
        {4242, false, true, "nobody"},
    };
    for (const Case& c : cases) {
        // Starts as true for each command, so a false shows that someone disabled it, and 4242,
        // which nobody handles, comes back untouched.
        bool enabled = true;
        bool checked = false;
        EXPECT_EQ(window.list->FindCommandStatus(c.command, enabled, checked), c.handled) << c.who;
        EXPECT_EQ(enabled, c.enabled) << c.who;
    }
    // Obeying an unknown command has to report failure, in line with its status above.
    EXPECT_FALSE(window.list->ObeyCommand(4242));
}

TEST_F(RecordListesTest, EachListKeepsItsColumnHeaderInTheAccount) {
    // Belongs to the account, so it stays valid while the windows come and go.
    CPResourceSet* prefs = compte->GetPreferencesSet();
    ASSERT_NE(prefs, nullptr);
    { CategoriesWindow window(*compte, group); }
    // Each window lives only for its own block, so its state must be stored by the time it is
    // destroyed. Categories use 10023 and allocations 10024, and the first list must not touch the
    // second one's entry.
    EXPECT_TRUE(prefs->Exists(10023));
    EXPECT_FALSE(prefs->Exists(10024));
    { AffectationsWindow window(*compte, group); }
    EXPECT_TRUE(prefs->Exists(10024));
}

// The records are chosen to vary what is drawn: types with and without a code, targets below, at
// and above zero, and several colours.
TEST_F(RecordListesTest, PicturesOfTheCategoryAndAllocationLists) {
    AddCategorie("Alimentation", Categorie::kExpense, std::nullopt, 1, -450.0);
    AddCategorie("Cotisations URSSAF", Categorie::kExpense, CategorieCode::k619100, 4, -300.0);
    AddCategorie("CRDS", Categorie::kExpense, CategorieCode::k108CRD, 6);
    AddCategorie("Droits d'auteur", Categorie::kIncome, CategorieCode::k751ECR, 9, 1200.0);
    AddCategorie("Salaire", Categorie::kIncome, std::nullopt, 2, 2500.0);
    AddCategorie("Livret A", Categorie::kSavings, std::nullopt, 12);
    // Number 40 is higher than 32, which an earlier test finds past the group's colours, so this
    // row should show a number in place of a name.
    AddCategorie("Divers", Categorie::kExpense, std::nullopt, 40);
    AddAffectation("Maison", 3, -800.0);
    AddAffectation("Voiture", 7, -250.0);
    AddAffectation("Vacances", 11);
    {
        CategoriesWindow window(*compte, group, 760, 240);
        // The window is shown and its events processed before the grab, so that the views have
        // been laid out and painted. The check only requires that a picture was made.
        window.host.Widget()->show();
        testing_views::ProcessEvents();
        EXPECT_FALSE(testing_views::GrabToPng(window.host.Widget(), "compte-categories-list").empty());
    }
    {
        // Allocations have three columns, so a narrower window is enough. The categories window is
        // already closed at this point, as each block destroys its own.
        AffectationsWindow window(*compte, group, 480, 160);
        window.host.Widget()->show();
        testing_views::ProcessEvents();
        EXPECT_FALSE(testing_views::GrabToPng(window.host.Widget(), "compte-affectations-list").empty());
    }
}

}  // namespace
