// The ten list editors of an account over a real account of a group: their words for stored
// values, the destinations' path column, "Détail", the securities' command, and a picture of each.

#include "app/group/QLRCompteListEditors.h"

#include "tests/app/group/GroupListTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testing_group_comptes;
using testing_lists::Select;
using testing_pstring::Bytes;
using testing_pstring::P;

// Records what the editors ask the detail window to open.
class DetailDouble : public QLRCompteRecordDetail {
public:
    // The object registers itself as the receiver of detail requests and its destructor sets null
    // again, not an earlier receiver. Keep one instance alive at a time, and declare it before the
    // windows that use it, so that it goes after them.
    DetailDouble() { SetCompteRecordDetail(this); }
    ~DetailDouble() override { SetCompteRecordDetail(nullptr); }

    // Answers true without showing anything. The account argument is dropped, so a test can check
    // the kind, the record's id and the balance flag, in the order of the calls.
    bool Open(QLRCompte&, QLRCompteDetailKind kind, std::int16_t id, bool showBalance) override {
        opened.push_back({kind, id, showBalance});
        return true;
    }

    struct Opened {
        QLRCompteDetailKind kind;
        std::int16_t id;
        bool showBalance;
    };
    std::vector<Opened> opened;
};

class CompteListEditorsTest : public GroupComptesTest<> {
protected:
    // Members are initialised in the order they are declared, so group must stay declared before
    // compte, which is opened from it. The tests that use the account assert first that it isn't
    // null.
    CompteListEditorsTest() : group(NewGroup()), compte(group.OpenCompte(1, false)) {}

    // The editor and its list view in a host, as the account display builds them.
    template <typename Editor, typename ListView = QLRCompteRecordsListView>
    struct Window {
        // The editor comes before the header and the view because both take its raw pointer, and
        // the host before all three because they are given its address. SetData and Open run last,
        // when both panes already exist.
        Window(QLRUserPreferences& group, QLRCompte* compte, int width = 760, int height = 260)
            : host(width, height), editor(std::make_unique<Editor>(compte)) {
            header = std::make_unique<CPDataViewerHeaderView>(editor.get(), nullptr, &host, 1,
                                                              PaneRect{0, 0, 0, static_cast<std::int16_t>(width)}, 0);
            view = std::make_unique<ListView>(&group, editor.get(), nullptr, &host, 2, 0, 0, width, height, 0);
            editor->SetData();
            editor->Open(&host);
        }
        // The panes go before the editor they point to. The host is a plain member declared first,
        // so it is destroyed after this body, when nothing uses its address any more.
        ~Window() {
            view.reset();
            header.reset();
            editor.reset();
        }
        testing_views::PaneHost host;
        std::unique_ptr<Editor> editor;
        std::unique_ptr<CPDataViewerHeaderView> header;
        std::unique_ptr<ListView> view;
    };

    QLRUserPreferences& group;
    QLRCompte* compte;
};

TEST_F(CompteListEditorsTest, StoredValuesShowInWords) {
    namespace list = qlr_compte_list;
    // Texts are Mac Roman bytes, \x8E being é and \x8F è. A literal is split where the next letter
    // is a hexadecimal digit, since "\x8Ec" would be read as one longer escape. The month codes
    // differ between lists: for kOpAutos -2 is the current month, while for kLibellesBancaires it
    // is 65535 or -1, the same 16 bits, and 65534 is the month before.
    struct Case {
        const QLRCompteListMember* member;
        std::int16_t column;
        std::string shown;
        std::string expected;
    } cases[] = {
        {&list::kModes, 2, "0", ""},
        {&list::kModes, 2, "1", "Ch\x8Fque"},
        {&list::kModes, 2, "5", "Remise"},
        {&list::kModes, 5, "0", ""},
        {&list::kModes, 5, "3", "Diff\x8Er\x8E"},
        {&list::kModes, 8, "1", "Imm\x8E" "diat"},
        {&list::kModes, 15, "Oui", "Oui"},
        {&list::kModes, 15, "Non", ""},
        {&list::kModes, 1, "Carte", "Carte"},
        {&list::kOpAutos, 5, "5", "Mois"},
        {&list::kOpAutos, 13, "7", "An"},
        {&list::kOpAutos, 13, "9", "9"},
        {&list::kOpAutos, 18, "0", "D\x8Epense"},
        {&list::kOpAutos, 18, "1", "Recette"},
        {&list::kOpAutos, 18, "2", ""},
        {&list::kOpAutos, 25, "-3", "Mois pr\x8E" "c\x8E" "dent"},
        {&list::kOpAutos, 25, "-2", "Mois courant"},
        {&list::kOpAutos, 25, "-1", "Mois suivant"},
        {&list::kOpAutos, 25, "3", "Mars"},
        {&list::kOpPreds, 3, "1", "Recette"},
        {&list::kOpPreds, 14, "-2", "Mois courant"},
        {&list::kSousOpPreds, 9, "-1", "Mois suivant"},
        {&list::kLibellesBancaires, 4, "65534", "Mois pr\x8E" "c\x8E" "dent"},
        {&list::kLibellesBancaires, 4, "65535", "Mois courant"},
        {&list::kLibellesBancaires, 4, "0", "Mois suivant"},
        {&list::kLibellesBancaires, 4, "-1", "Mois courant"},
        {&list::kLibellesBancaires, 4, "7", "Juillet"},
    };
    for (const Case& c : cases) {
        // The output starts as the stored value, so a column or code without words keeps it: "9"
        // in column 13 of kOpAutos stays "9". An expected empty text therefore means that the
        // function cleared it.
        Str255 text;
        CopyPString(text, P(c.shown), 255);
        Str255 shown;
        // The input is a second copy, so writing into the output can't change the value being
        // read.
        CopyPString(shown, P(c.shown), 255);
        if (c.member->cellText != nullptr)
            c.member->cellText(c.column, shown, text);
        EXPECT_EQ(Bytes(text), c.expected) << "column " << c.column << " reading " << c.shown;
    }
    // These lists have no conversion function at all, so a caller must test the pointer before
    // calling it, as the loop above does.
    for (const QLRCompteListMember* plain : {&list::kChequiers, &list::kDestinations, &list::kSelections,
                                             &list::kDico, &list::kTitres})
        EXPECT_EQ(plain->cellText, nullptr);
}

TEST_F(CompteListEditorsTest, APaymentModeShowsItsTypeAndItsGroupColour) {
    ASSERT_NE(compte, nullptr);
    CPResourceSet* modes = compte->GetModesSet();
    // Positions count from 1. Removing from the last to the first keeps the positions still to be
    // visited unchanged. The set is emptied because the checks below name rows 1 and 2, which must
    // be the two modes added here.
    for (std::int32_t n = modes->CountResources(); n >= 1; --n)
        modes->Remove(modes->GetIDAt(n, true));
    Mode carte;
    carte.type = 2;
    carte.colorID = 5;
    AddNamed(modes, "Carte", carte);
    Mode autre;
    autre.type = 0;
    autre.colorID = 40;
    AddNamed(modes, "Autre", autre);
    Window<QLRCompteModesListe, QLRCompteModesListView> window(group, compte);
    // Sorting by name puts "Autre" in row 1 and "Carte" in row 2, although "Carte" was added
    // first. The row numbers below depend on it.
    window.editor->SortByColumn(1, true);

    Str255 text;
    window.view->GetCellText(2, 2, text);
    EXPECT_EQ(Bytes(text), "Carte de cr\x8E" "dit");
    window.view->GetCellText(1, 2, text);
    EXPECT_EQ(Bytes(text), "") << "a mode of type 0";
    Str255 five;
    RGBColor color{};
    // The expected name is read from the group itself, so the check doesn't depend on how the
    // group names its colour 5.
    group.GetColor(5, color, five);
    window.view->GetCellText(2, QLRCompteModesListView::kColorColumn, text);
    EXPECT_EQ(Bytes(text), Bytes(five));
    window.view->GetCellText(1, QLRCompteModesListView::kColorColumn, text);
    EXPECT_EQ(Bytes(text), "40") << "a colour the group lacks shows its number";

    // Rect lists top, left, bottom, right. From a cell of 10, 100, 30, 180 the swatch is 16 high
    // and 25 wide, one below the cell's top, two in from its left and three above its bottom.
    const Rect swatch = QLRCompteModesListView::SwatchRect(Rect{10, 100, 30, 180});
    EXPECT_EQ(swatch.top, 11);
    EXPECT_EQ(swatch.left, 102);
    EXPECT_EQ(swatch.bottom, 27);
    EXPECT_EQ(swatch.right, 127);
    // The name starts at 127, exactly where the swatch ends, so the two don't overlap.
    EXPECT_EQ(QLRCompteModesListView::NameRect(Rect{10, 100, 30, 180}).left, 127);
}

TEST_F(CompteListEditorsTest, ALostDestinationShowsAQuestionMark) {
    ASSERT_NE(compte, nullptr);
    CompteTarget target;
    // The test adds no alias with this number to the account, so the destination has nothing to
    // take a path from.
    target.aliasID = 4242;
    AddNamed(compte->GetTargetsSet(), "Ailleurs", target);
    Window<QLRCompteDestinationsListe> window(group, compte);
    CPDataViewerDataProvider* provider = window.editor->GetDataProvider();
    const std::int16_t count = provider->CountColumns();
    // The path is the provider's last column: the position equal to the column count maps to
    // kPathColumn.
    EXPECT_EQ(provider->MapColumn(count), QLRCompteDestinationsListe::kPathColumn);

    const auto path = testing_group_lists::DescribeColumn(*window.editor, 2);
    // Stops here if the column isn't described, as the other fields of the description would then
    // mean nothing.
    ASSERT_TRUE(path.described);
    EXPECT_EQ(path.title, "Chemin d'acc\x8Fs");
    EXPECT_TRUE(path.shown);
    EXPECT_EQ(path.width, 2024);
    EXPECT_EQ(path.minimum, 200);
    EXPECT_EQ(path.maximum, 4048);
    EXPECT_EQ(path.style, 0);

    Str255 text;
    // Rows count from 1, so the line count is also the number of the last row. An empty list would
    // give 0, which the next line refuses before any cell is read.
    const std::int32_t row = static_cast<std::int32_t>(window.view->GetLineCount());
    ASSERT_GE(row, 1);
    window.view->GetCellText(row, QLRCompteDestinationsListe::kPathColumn, text);
    EXPECT_EQ(Bytes(text), "?");
}

TEST_F(CompteListEditorsTest, DetailOpensTheFirstSelectedModeWithItsBalanceAndNothingForPredefinedOperations) {
    ASSERT_NE(compte, nullptr);
    // Declared before both windows so that it is still registered while they exist.
    DetailDouble detail;
    AddNamed<Mode>(compte->GetModesSet(), "Aaa");
    AddNamed<Mode>(compte->GetModesSet(), "Bbb");
    Window<QLRCompteModesListe, QLRCompteModesListView> modes(group, compte);
    // The rows are given as 2 then 1, and the check below takes whichever the editor itself
    // reports first.
    Select(*modes.editor, {2, 1});
    bool enabled = false;
    bool checked = false;
    ASSERT_TRUE(modes.editor->FindCommandStatus(9050, enabled, checked));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(modes.editor->ObeyCommand(9050));
    ASSERT_EQ(detail.opened.size(), 1u) << "the first selected record only";
    EXPECT_EQ(detail.opened[0].kind, QLRCompteDetailKind::kMode);
    EXPECT_TRUE(detail.opened[0].showBalance);
    // The expected id is worked out from the editor's own selection: item 1 is a position in the
    // modes set, which GetIDAt turns into a resource id. This holds whatever modes the account had
    // before.
    CPRecordIndexes selected(4);
    modes.editor->GetSelectedRows(selected);
    unsigned int first = 0;
    selected.GetItem(1, first);
    EXPECT_EQ(detail.opened[0].id, compte->GetModesSet()->GetIDAt(static_cast<std::int32_t>(first), true));

    AddNamed<OpPredefinie>(compte->GetOpPredsSet(), "Loyer");
    Window<QLRCompteOpPredsListe> preds(group, compte);
    Select(*preds.editor, {1});
    // The return value is left unchecked. What counts is that the list of opened details keeps the
    // single entry made by the modes window.
    preds.editor->ObeyCommand(9050);
    EXPECT_EQ(detail.opened.size(), 1u) << "predefined operations have no detail";
}

TEST_F(CompteListEditorsTest, SecuritiesAlwaysOfferTheCoursUpdate) {
    ASSERT_NE(compte, nullptr);
    Window<QLRCompteTitresListe> window(group, compte);
    bool enabled = false;
    // Both flags start at the opposite of what is expected, so the test fails if the call leaves
    // either of them unwritten. No row is selected beforehand.
    bool checked = true;
    EXPECT_TRUE(window.editor->FindCommandStatus(QLRCompteTitresListe::kUpdateCours, enabled, checked));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(checked);
}

TEST_F(CompteListEditorsTest, PicturesOfTheTenEditors) {
    ASSERT_NE(compte, nullptr);
    Mode mode;
    mode.type = 1;
    mode.colorID = 2;
    mode.releveSepare = 1;
    AddNamed(compte->GetModesSet(), "Ch\x8Fque Soci\x8Et\x8E G\x8En\x8Erale", mode);
    // The same variable serves for the second mode, so the three fields set here are all set again
    // below. A field added to one must be added to the other, or its value carries over.
    mode.type = 2;
    mode.colorID = 3;
    mode.releveSepare = 0;
    AddNamed(compte->GetModesSet(), "Carte bancaire", mode);
    Chequier chequier;
    chequier.first = 1000001;
    chequier.number = 25;
    AddNamed(compte->GetChequiersSet(), "Ch\x8Fquier n\xA1 1", chequier);
    OperationAuto automatique;
    // The field is unsigned: -2 is stored as 65534.
    automatique.mois = static_cast<std::uint16_t>(-2);
    AddNamed(compte->GetOpAutosSet(), "Loyer mensuel", automatique);
    AddNamed<OpPredefinie>(compte->GetOpPredsSet(), "Courses hebdomadaires");
    AddNamed<SousOpPredefinie>(compte->GetSsOpPredsSet(), "Part alimentation");
    AddNamed<CompteTarget>(compte->GetTargetsSet(), "Livret A");
    LibelleTelematique libelle;
    // This kind of record counts months differently from the automatic operation above: 65535 is
    // the current month here, as the table of words shows.
    libelle.mois = 65535;
    AddNamed(compte->GetLibellesSet(), "PRLV EDF", libelle);
    AddNamed<CPNullStruct>(compte->GetDicoSet(), "Boulangerie");
    AddNamed<Titre>(compte->GetTitresSet(), "Action Exemple");

    // Generic because each editor gives a different Window type. Pending events are processed
    // first so that the panes are painted before the grab, and an empty result counts as a
    // failure. Each window below lives in its own block, so it is gone before the next is built.
    // The selections list is the one that gets no record from this test.
    const auto grab = [](auto& window, const char* name) {
        testing_views::ProcessEvents();
        EXPECT_FALSE(testing_views::GrabToPng(window.host.Widget(), name).empty()) << name;
    };
    { Window<QLRCompteModesListe, QLRCompteModesListView> w(group, compte, 820); grab(w, "compte-modes-list"); }
    { Window<QLRCompteChequiersListe> w(group, compte); grab(w, "compte-chequiers-list"); }
    { Window<QLRCompteOpAutosListe> w(group, compte, 1180); grab(w, "compte-opautos-list"); }
    { Window<QLRCompteOpPredsListe> w(group, compte, 1000); grab(w, "compte-oppreds-list"); }
    { Window<QLRCompteSousOpPredsListe> w(group, compte, 800); grab(w, "compte-sousoppreds-list"); }
    { Window<QLRCompteDestinationsListe> w(group, compte, 900); grab(w, "compte-destinations-list"); }
    { Window<QLRCompteLibelleBancaireListe> w(group, compte, 1200); grab(w, "compte-libelles-list"); }
    { Window<QLRCompteSelectionsListe> w(group, compte, 400); grab(w, "compte-selections-list"); }
    { Window<QLRCompteDicoListe> w(group, compte, 400); grab(w, "compte-dico-list"); }
    { Window<QLRCompteTitresListe> w(group, compte, 1040); grab(w, "compte-titres-list"); }
}

}  // namespace
