// The lists of business cases, third parties and VAT rates: their shown columns, the colour
// column, a row's detail, and a picture of each.

#include "app/account/analyses/QLRCompteAffairesListes.h"

#include "app/account/analyses/QLRTableView.h"
#include "app/account/detail/QLRCompteAnalysisDetailFilters.h"
#include "framework/lists/CPDataViewerPanes.h"
#include "model/records/CompanyRecords.h"
#include "tests/app/account/ModuleTesting.h"
#include "platform/time/Timer.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Registers itself as the cell-detail opener for as long as it lives. The destructor sets the
// opener to null instead of putting back an earlier one, so two of these must not overlap in a
// test.
class FamilyOpener : public QLRCellDetailOpener {
public:
    FamilyOpener() { SetCellDetailOpener(this); }
    ~FamilyOpener() override { SetCellDetailOpener(nullptr); }
    // Takes ownership of the raw filter and keeps it in call order, which lets a test match the
    // nth filter with the nth row it opened.
    void OpenCellDetail(QLRCompte&, QLRDetailFilter* filter) override { filters.emplace_back(filter); }
    std::vector<std::unique_ptr<QLRDetailFilter>> filters;
};

class FamilyListsTest : public testing_modules::ModuleTest {
protected:
    // The application must exist before a test builds a host widget, so it is ensured here and not
    // in Window.
    FamilyListsTest() {
        platform::EnsureApplication();
        compte = New("Courant");
    }

    // Stores the raw bytes of the record under a fresh id and returns that id. Record must be
    // exactly the structure the set holds, since its size is taken from the type passed in.
    template <typename Record>
    static std::int16_t Add(CPResourceSet* set, const std::string& name, const Record& record) {
        const std::int16_t id = set->GetUniqueID();
        set->Add(id, CPPString::FromCString(name.c_str()).GetPtr(), &record, sizeof record);
        return id;
    }

    // The list and its view in a host, as the account's pane builds them.
    template <typename Liste, typename ListView>
    struct Window {
        // Header and view both receive the bare list pointer and the host, so those two members
        // are initialised first. SetData and Open come last, once both panes exist; records added
        // to the account before this point are therefore the ones the rows show.
        Window(QLRUserPreferences& group, QLRCompte* compte, int width = 520, int height = 160)
            : host(width, height), list(std::make_unique<Liste>(compte)) {
            header = std::make_unique<CPDataViewerHeaderView>(list.get(), nullptr, &host, 1,
                                                              PaneRect{0, 0, 0, static_cast<std::int16_t>(width)}, 0);
            view = std::make_unique<ListView>(&group, false, list.get(), nullptr, &host, 2, 0, 0, width, height, 0);
            list->SetData();
            list->Open(&host);
        }
        // The panes go before the list they point to, and the host goes last because it is the
        // first member declared. Keep this order if a member is added that refers to the list.
        ~Window() {
            view.reset();
            header.reset();
            list.reset();
        }
        // The ids of the columns the list shows, in id order.
        std::vector<int> Shown() {
            std::vector<int> shown;
            // Probes ids instead of asking for a count: an id without a description returns false
            // and is skipped. The highest id expected below is 44, so a column numbered above 60
            // would need a larger bound.
            for (std::int16_t column = 1; column <= 60; ++column) {
                std::uint8_t show = 0;
                std::uint8_t visibleIfNew = 0;
                std::uint16_t width = 0;
                std::uint16_t minimum = 0;
                std::uint16_t maximum = 0;
                Str255 title{};
                std::uint16_t style = 0;
                std::int16_t before = 0;
                if (list->GetColumnDescription(column, show, visibleIfNew, width, minimum, maximum, title, style,
                                               before) &&
                    show != 0)
                    shown.push_back(column);
            }
            return shown;
        }
        testing_views::PaneHost host;
        std::unique_ptr<Liste> list;
        std::unique_ptr<CPDataViewerHeaderView> header;
        std::unique_ptr<ListView> view;
    };

    std::unique_ptr<QLR3Compte> compte;
};

// Three windows live at once on one account with empty sets. That checks both the column choice of
// the lists and that, without a row, there is no filter to build for row 1.
TEST_F(FamilyListsTest, EachListShowsItsOwnColumns) {
    Window<QLRCompteAffairesListe, QLRCompteAffairesListView> affaires(group, compte.get());
    Window<QLRCompteTiersListe, QLRCompteTiersListView> tiers(group, compte.get());
    Window<QLRCompteTauxTVAListe, QLRCompteTauxTVAListView> taux(group, compte.get());
    EXPECT_EQ(affaires.Shown(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(tiers.Shown(), (std::vector<int>{1, 43, 44}));
    EXPECT_EQ(taux.Shown(), (std::vector<int>{1})) << "the rate's name alone";
    EXPECT_EQ(affaires.list->GetRowsArray().GetCount(), 0u) << "an empty set, an empty list";
    EXPECT_EQ(affaires.list->NewDetailFilter(1), nullptr);
}

TEST_F(FamilyListsTest, TheColourColumnNamesTheGroupsColourOrShowsTheNumber) {
    UserAffaire coloured{};
    // Colour 5 is one the group can name, while 32 lies past its colours and must fall back to the
    // digits "32".
    coloured.colorID = 5;
    UserAffaire beyond{};
    beyond.colorID = 32;
    Add(compte->GetAffairesSet(), "Chantier Dupont", coloured);
    Add(compte->GetAffairesSet(), "Chantier Martin", beyond);
    Window<QLRCompteAffairesListe, QLRCompteAffairesListView> window(group, compte.get());
    Str255 five{};
    RGBColor color{};
    // The expected text is read from the group itself, so the test does not depend on what colour
    // 5 is called.
    group.GetColor(5, color, five);
    Str255 text{};
    window.view->GetCellText(1, QLRCompteAffairesListe::kColorField, text);
    EXPECT_EQ(testing_pstring::Bytes(text), testing_pstring::Bytes(five));
    window.view->GetCellText(2, QLRCompteAffairesListe::kColorField, text);
    EXPECT_EQ(testing_pstring::Bytes(text), "32");
}

TEST_F(FamilyListsTest, ARowOpensTheDetailOfItsRecordWithTheBalance) {
    const std::int16_t affaire = Add(compte->GetAffairesSet(), "Chantier", UserAffaire{});
    const std::int16_t tiers = Add(compte->GetTiersSet(), "Dupont", UserTiers{});
    // One record per set, so row 1 of each list can only be the record added here.
    TauxTVA normal{};
    normal.taux = 20.0;
    const std::int16_t taux = Add(compte->GetTauxTVASet(), "Normal", normal);
    FamilyOpener opener;
    Window<QLRCompteAffairesListe, QLRCompteAffairesListView> affaires(group, compte.get());
    Window<QLRCompteTiersListe, QLRCompteTiersListView> tiersList(group, compte.get());
    Window<QLRCompteTauxTVAListe, QLRCompteTauxTVAListView> tauxList(group, compte.get());
    EXPECT_TRUE(affaires.list->OpenRowDetail(1));
    EXPECT_TRUE(tiersList.list->OpenRowDetail(1));
    EXPECT_TRUE(tauxList.list->OpenRowDetail(1));
    // Stops the test if a row opened nothing, because the loop below indexes three filters.
    ASSERT_EQ(opener.filters.size(), 3u);
    // The ids come from three separate sets and may coincide, so the kind is checked too: 40 for a
    // business case, 42 for a third party, 41 for a VAT rate.
    struct Case {
        std::int16_t id;
        std::int16_t kind;
    } const cases[] = {{affaire, 40}, {tiers, 42}, {taux, 41}};
    for (std::size_t i = 0; i < 3; ++i) {
        QLRDetailFilter& filter = *opener.filters[i];
        // The record id is read through the add-on type, not through the filter's own, hence the
        // cast; a filter without that add-on gives null and ends the test.
        auto* criterion = dynamic_cast<QLRCompteRecordFilterAddOn*>(&filter);
        ASSERT_NE(criterion, nullptr);
        EXPECT_EQ(criterion->GetRecordID(), cases[i].id);
        EXPECT_EQ(filter.GetKind(), cases[i].kind);
        EXPECT_TRUE(filter.GetShowBalance());
    }
}

TEST_F(FamilyListsTest, PicturesOfTheThreeLists) {
    UserAffaire chantier{};
    chantier.objectif = 15000.0;
    chantier.colorID = 2;
    Add(compte->GetAffairesSet(), "Chantier Dupont", chantier);
    UserAffaire salon{};
    salon.colorID = 8;
    Add(compte->GetAffairesSet(), "Salon de l'habitat", salon);
    UserTiers dupont{};
    dupont.objectif = 2500.0;
    dupont.colorID = 5;
    Add(compte->GetTiersSet(), "Dupont et fils", dupont);
    Add(compte->GetTiersSet(), "\x83lectricit\x8E" " de France", UserTiers{});
    TauxTVA normal{};
    normal.taux = 20.0;
    Add(compte->GetTauxTVASet(), "Taux normal 20 %", normal);
    TauxTVA reduit{};
    reduit.taux = 5.5;
    // Names are stored in Mac Roman, where 8E is é. The literal is cut after the escape because
    // the following "d" is a hexadecimal digit and would be read as part of it.
    Add(compte->GetTauxTVASet(), "Taux r\x8E" "duit 5,5 %", reduit);
    // Generic because the three windows are different types. The widget is shown and pending
    // events are run before the grab, so that layout and painting have happened; only an empty
    // result fails, the pixels are not compared.
    const auto grab = [](auto& window, const char* name) {
        window.host.Widget()->show();
        testing_views::ProcessEvents();
        EXPECT_FALSE(testing_views::GrabToPng(window.host.Widget(), name).empty()) << name;
    };
    {
        Window<QLRCompteAffairesListe, QLRCompteAffairesListView> w(group, compte.get());
        grab(w, "compte-affaires-list");
    }
    {
        Window<QLRCompteTiersListe, QLRCompteTiersListView> w(group, compte.get());
        grab(w, "compte-tiers-list");
    }
    {
        Window<QLRCompteTauxTVAListe, QLRCompteTauxTVAListView> w(group, compte.get());
        grab(w, "compte-tauxtva-list");
    }
}

}  // namespace
