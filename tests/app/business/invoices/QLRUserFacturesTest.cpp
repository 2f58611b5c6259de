// The group's invoice list: what it lists (all, a mask, a quick filter, a text search), its
// order, its totals kept through additions, changes and deletions, find, and the list saved with
// the group and taken back at its next opening.

#include "documents/group/QLRUserSets.h"
#include "documents/group/QLRUserTotaux.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"
#include "tests/app/business/invoices/UserFacturesTesting.h"
#include "tests/testing/FieldExportTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using testing_pstring::P;
using testing_user_factures::Document;

class UserFacturesListTest : public testing_user_factures::UserFacturesTest {};

// Owns what its texts hold and releases it when the test leaves the scope. Copying is forbidden
// because two masks would then dispose of the same content. As a deleted copy constructor takes
// away the implicit default one, that is asked for by name. A default mask lets every document
// through; the tests narrow it field by field.
struct ListMask : QLRFacturesSelMask {
    ListMask() = default;
    ListMask(const ListMask&) = delete;
    ~ListMask() { Dispose(*this); }
};

TEST_F(UserFacturesListTest, AnEmptyGroupListsNothingAndShowsAll) {
    auto module = OpenList();
    EXPECT_EQ(module->CountRows(), 0u);
    EXPECT_TRUE(module->IsShowingAll());
    EXPECT_EQ(module->GetTotals().count, 0u);
    EXPECT_EQ(module->GetTotals().totalTTC, 0.0);
    EXPECT_EQ(module->GetModuleKind(), FourCC("eFac"));
}

TEST_F(UserFacturesListTest, AllDocumentsAreListedByDateThenNumberWithTheirTotals) {
    AddDozen();
    auto module = OpenList();
    // "Livraison bois" and "Facture cuisine" both bear 15/03/2024, so there the second key, the
    // number, decides.
    EXPECT_EQ(Labels(*module),
              "Facture terrasse|Livraison outils|Devis garage|Facture salle de bain|Devis salle de bain|"
              "Livraison carrelage|Facture avoir|Devis cuisine|Livraison bois|Facture cuisine|Facture garage|"
              "Devis terrasse");
    const QLRFacturesTotals& totals = module->GetTotals();
    EXPECT_EQ(totals.count, 12u);
    EXPECT_NEAR(totals.totalHT, 2410.0, 1e-9);
    EXPECT_NEAR(totals.totalTVA, 482.0, 1e-9);
    EXPECT_NEAR(totals.totalTTC, 2892.0, 1e-9);
    // Unsettled invoices: cuisine, terrasse and the credit note.
    EXPECT_EQ(totals.unsettledCount, 3u);
    // The balances carry their sign: the credit note takes 48 off the 1,560 of the two other
    // invoices, which leaves 1,512.
    EXPECT_NEAR(totals.unsettledBalance, 1200.0 + 360.0 - 48.0, 1e-9);

    // Each key comes with its own direction: the client ascending, the label descending within a
    // client.
    module->SetSort(4, true, 3, false);
    std::uint16_t key1 = 0, key2 = 0;
    bool up1 = false, up2 = true;
    module->GetSort(key1, up1, key2, up2);
    EXPECT_EQ(key1, 4);
    EXPECT_EQ(key2, 3);
    QLRUserFacturesPrefs stored;
    group.GetFacturesPrefs(stored);
    EXPECT_EQ(stored.classement1, 4) << "the sort goes back to the group";
    // No client first, then the client's invoices; labels descending within each.
    EXPECT_EQ(Labels(*module).substr(0, std::strlen("Livraison outils|Livraison carrelage|Livraison bois|Devis")),
              "Livraison outils|Livraison carrelage|Livraison bois|Devis");
}

// Five documents with the same date, number and label leave both sort keys undecided, so a further
// rule must order them: the identifier, ascending.
TEST_F(UserFacturesListTest, EqualDocumentsKeepTheirIdentifierOrderAcrossRebuilds) {
    for (int n = 0; n < 5; ++n)
        positions.push_back(Add({"Pareil", 3, Day(1, 3), "F", 10.0}));
    auto module = OpenList();
    // Walks the list as other code does: FirstListedDocument sets position and row, and
    // NextListedDocument moves on from them until it returns false.
    const auto order = [&] {
        std::vector<std::uint32_t> ids;
        FactureHeader header;
        std::uint32_t position = 0, row = 0;
        for (bool more = module->FirstListedDocument(header, position, row); more;
             more = module->NextListedDocument(header, position, row))
            ids.push_back(header.header.dataID);
        return ids;
    };
    const std::vector<std::uint32_t> first = order();
    ASSERT_EQ(first.size(), 5u);
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
    // The detour through two descending keys would leave the equal documents reversed or shuffled
    // if the order hung on how the list stood before.
    module->SetSort(1, false, 2, false);
    module->SetSort(1, true, 2, true);
    module->ShowAll();
    EXPECT_EQ(order(), first);
}

TEST_F(UserFacturesListTest, AMaskSelectsAndTheListFollowsItUntilShowAll) {
    AddDozen();
    auto module = OpenList();
    // A label that no document bears: the list is empty, yet it is not showing all.
    ListMask none;
    SetText(none.libelle, "introuvable");
    module->SetMask(none);
    EXPECT_EQ(module->CountRows(), 0u);
    EXPECT_FALSE(module->IsShowingAll());
    EXPECT_EQ(module->GetTotals().count, 0u);

    ListMask invoices;
    // Clearing the two other kinds leaves the invoices, 5 of the dozen.
    invoices.devis = invoices.bonsLivraison = 0;
    module->SetMask(invoices);
    EXPECT_EQ(module->CountRows(), 5u);
    EXPECT_FALSE(module->IsShowingAll());
    ListMask back;
    EXPECT_TRUE(module->GetMask(back)) << "the list follows a mask";
    EXPECT_EQ(back.devis, 0);

    // A document added under the mask is listed anyway; the next rebuild applies the mask again.
    Add({"Devis nouveau", 1, Day(2, 3), "D-09", 10.0});
    EXPECT_EQ(module->CountRows(), 6u);
    EXPECT_EQ(module->GetTotals().count, 6u);
    // The selection holds row numbers, so the document is reached in two steps: the row gives its
    // position in the group, and the position gives its header.
    ASSERT_FALSE(view.selected.empty());
    FacturesDataItem selected;
    module->GetRow(view.selected.front(), selected);
    FactureHeader header;
    group.ReadFactureHeader(selected.id, header);
    EXPECT_EQ(testing_pstring::Bytes(header.libelle), "Devis nouveau") << "the new document is selected";
    module->Rebuild();
    EXPECT_EQ(module->CountRows(), 5u);

    ListMask every;
    // All 13 are listed: the dozen and the quote added above.
    module->SetMask(every);
    EXPECT_EQ(module->CountRows(), 13u);
    EXPECT_TRUE(module->IsShowingAll()) << "a mask passing every document shows all";

    // A mask saved in the group by name.
    auto* saved = dynamic_cast<QLRUserFacturesSelSet*>(group.GetFacturesSelSet());
    ASSERT_NE(saved, nullptr);
    std::int16_t id = 0;
    ListMask settled;
    // Without the unsettled documents two invoices are left. The quotes and delivery notes go as
    // well, as they are not marked settled.
    settled.nonSoldees = 0;
    ASSERT_TRUE(saved->PutMask(id, P("Sold\x8E" "es"), settled));
    EXPECT_TRUE(module->ApplySavedMask(id));
    EXPECT_EQ(Labels(*module), "Facture salle de bain|Facture garage");
    // An unknown mask is refused and the list stays as it was, with its two rows.
    EXPECT_FALSE(module->ApplySavedMask(static_cast<std::int16_t>(id + 1))) << "no such mask";
    EXPECT_EQ(module->CountRows(), 2u);
}

TEST_F(UserFacturesListTest, TheTextSearchReadsDatesAmountsNamesAndTexts) {
    AddDozen();
    auto module = OpenList();
    // One text is tried on several kinds of field. Case matters, as "Mars" finds the accounting
    // month and "mars" finds nothing, and a part is enough, as "BL-0" finds the three delivery
    // note numbers.
    const struct {
        const char* text;
        const char* labels;
    } cases[] = {
        {"15/03/2024", "Livraison bois|Facture cuisine"},
        {"-50", "Devis terrasse"},
        // 50 HT, -50 HT and 50 of VAT on 250.
        {"50", "Devis garage|Devis salle de bain|Devis terrasse"},
        // 60 HT, 60 of VAT on 300, and 60 and -60 TTC.
        {"60", "Facture terrasse|Livraison outils|Devis garage|Devis terrasse"},
        {"cuisine", "Devis cuisine|Facture cuisine"},
        {"Librairie Martin",
         "Facture terrasse|Facture salle de bain|Facture avoir|Facture cuisine|Facture garage"},
        {"Mars", "Facture avoir|Facture cuisine|Facture garage"},
        {"mars", ""},
        {"BL-0", "Livraison outils|Livraison carrelage|Livraison bois"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each search starts again from all the documents: "cuisine" finds an invoice that the
        // search for "60" before it had left out.
        module->SetSearchText(P(c.text));
        EXPECT_EQ(Labels(*module), c.labels);
        EXPECT_FALSE(module->IsShowingAll());
    }
    const int refreshes = view.refreshes;
    module->SetSearchText(P(""));
    EXPECT_EQ(module->CountRows(), 12u) << "an empty search shows all";
    // One change of the search gives one refresh of the view, not one for each row.
    EXPECT_EQ(view.refreshes, refreshes + 1);
    // The search is one-shot: a rebuild shows all again.
    module->SetSearchText(P("cuisine"));
    module->Rebuild();
    EXPECT_EQ(module->CountRows(), 12u);
}

TEST_F(UserFacturesListTest, TheQuickFilterTakesKindPeriodStateAndClient) {
    AddDozen();
    auto module = OpenList();
    // Fields not named in a filter keep their defaults and select nothing by themselves. With no
    // end year, the end month 5 is ignored and the count stays that of March alone, 7.
    const struct {
        const char* name;
        QLRFacturesQuickFilter filter;
        std::size_t count;
    } cases[] = {
        {"quotes", {.kind = 1}, 4},
        {"delivery notes and beyond", {.kind = 2}, 3},
        {"invoices", {.kind = 3}, 5},
        {"unsettled", {.unsettledOnly = 1}, 3},
        // Due at midnight: this morning's invoice is overdue at noon.
        {"overdue", {.overdueOnly = 1}, 3},
        {"March 2024", {.yearFrom = 2024, .monthFrom = 3}, 7},
        {"a month-to without year-to is a single month", {.yearFrom = 2024, .monthFrom = 3, .monthTo = 5}, 7},
        {"January to March 2024", {.yearFrom = 2024, .monthFrom = 1, .yearTo = 2024, .monthTo = 3}, 10},
        {"accounting month 3", {.byAccountingMonth = 1, .yearFrom = 2024, .monthFrom = 3}, 3},
        {"the client's", {.client = client}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A filter replaces the one before it and does not narrow it: 3 delivery notes are
        // followed by 5 invoices.
        module->SetQuickFilter(c.filter);
        EXPECT_EQ(module->CountRows(), c.count);
    }
    module->Rebuild();
    EXPECT_EQ(module->CountRows(), 12u) << "the filter is one-shot";
}

TEST_F(UserFacturesListTest, TheQuickFilterByArticleReadsTheLines) {
    // Built by hand, as the filter looks for the article in the lines and the documents made by
    // Add carry none.
    Facture facture;
    facture.header.date = Day(1, 3);
    SetText(facture.header.libelle, "Avec livre");
    facture.AddLigne(Ligne(articleLivre, 2.0, 10.0, taux20));
    std::uint32_t position = 0;
    group.AddFacture(facture, position, false);
    Add({"Sans livre", 3, Day(2, 3), "F-2", 5.0});
    auto module = OpenList();
    QLRFacturesQuickFilter filter;
    filter.article = articleLivre;
    module->SetQuickFilter(filter);
    EXPECT_EQ(Labels(*module), "Avec livre");
}

TEST_F(UserFacturesListTest, TotalsFollowAdditionsChangesAndDeletions) {
    AddDozen();
    auto module = OpenList();
    // The module is already open, so the totals must follow the change in the group without a
    // rebuild: 100 HT adds 120 with VAT to the unsettled balance.
    const std::uint32_t added = Add({"Facture nouvelle", 3, Day(1, 3), "F-10", 100.0});
    EXPECT_EQ(module->GetTotals().count, 13u);
    EXPECT_EQ(module->GetTotals().unsettledCount, 4u);
    EXPECT_NEAR(module->GetTotals().unsettledBalance, 1512.0 + 120.0, 1e-9);

    Facture former;
    group.ReadFacture(added, former);
    // A copy of the stored document, so that what is not set below stays as it was. ChangeFacture
    // takes both states, the former and the new one.
    Facture current(former);
    current.header.total_ht = 200.0;
    current.header.total_tva = 40.0;
    current.header.total_ttc = 240.0;
    // Settled now, the invoice leaves the unsettled count, from 4 back to 3, and takes its 120 off
    // the balance.
    current.header.solde = 0.0;
    current.header.soldee = 1;
    current.header.date = Day(1, 1, 2020);
    group.ChangeFacture(added, former, current);
    EXPECT_EQ(module->GetTotals().count, 13u);
    // 2,410 + 200: the former 100 has gone out of the sum and the new 200 has come in.
    EXPECT_NEAR(module->GetTotals().totalHT, 2610.0, 1e-9);
    EXPECT_EQ(module->GetTotals().unsettledCount, 3u);
    EXPECT_NEAR(module->GetTotals().unsettledBalance, 1512.0, 1e-9);
    std::uint32_t row = 0;
    ASSERT_TRUE(module->FindDocumentRow(added, row));
    EXPECT_EQ(row, 1u) << "the changed document moves to its place by date";

    // Deleting takes out the amounts as they were after the change, 200 and not 100, which brings
    // back the 2,410 of the dozen.
    group.DeleteFacture(added);
    EXPECT_EQ(module->GetTotals().count, 12u);
    EXPECT_NEAR(module->GetTotals().totalHT, 2410.0, 1e-9);
    EXPECT_FALSE(module->FindDocumentRow(added, row));

    // Taken out of the list only, the document stays in the group.
    module->RemoveFromList(positions[0]);
    EXPECT_EQ(module->GetTotals().count, 11u);
    EXPECT_FALSE(module->IsShowingAll());
    EXPECT_EQ(group.CountFactures(), 12u);
    // Puts the document back in the list, with its share of the totals.
    module->EnsureListed(positions[0]);
    EXPECT_EQ(module->GetTotals().count, 12u);
}

TEST_F(UserFacturesListTest, RowsAreReadAndWrittenByIndex) {
    AddDozen();
    auto module = OpenList();
    FacturesDataItem row;
    // Rows run from 1 to 12, so 0 and 13 are the nearest numbers outside.
    for (const std::uint32_t bad : {0u, 13u}) {
        // Caught by hand because the code of the exception is checked too. Without a throw,
        // ADD_FAILURE reports the row number.
        try {
            module->GetRow(bad, row);
            ADD_FAILURE() << bad;
        } catch (const CPException& failure) {
            EXPECT_EQ(failure.GetCode(), 7);
        }
    }
    EXPECT_THROW(module->SetRow(13, row), CPException);
    module->GetRow(1, row);
    FacturesDataItem last;
    module->GetRow(12, last);
    // Overwrites the first row with the item of the last one, and leaves the documents in the
    // group alone.
    module->SetRow(1, last);
    module->GetRow(1, row);
    EXPECT_TRUE(row.Equals(last));
}

TEST_F(UserFacturesListTest, TheSelectedDocumentsAreWrittenWithTheirLinesAndTheirTotalsSummed) {
    AddDozen();
    Facture facture;
    // Earlier than the whole dozen, so the document comes first and has a period group to itself.
    facture.header.date = Day(1, 1, 2020);
    SetText(facture.header.libelle, "Avec lignes");
    facture.header.total_ht = 7.0;
    facture.header.total_ttc = 8.4;
    facture.AddLigne(Ligne(articleLivre, 2.0, 10.0, taux20, 0.0, 0.0, "L-1"));
    std::uint32_t position = 0;
    group.AddFacture(facture, position, false);
    auto module = OpenList();
    module->SetGrouped(false);
    module->SetSort(1, true, 2, true);
    module->SetGrouped(true);
    // The first group's row, the document with lines and the first invoice of 2022.
    view.selected = {1, 2, 4};
    double ht = 0, ttc = 0;
    // The group row adds to the count but not to the sums: 7 + 300 = 307, where its own total of 7
    // would have made 314.
    EXPECT_EQ(module->GetSelectionTotals(ht, ttc), 3u) << "a group row counts";
    EXPECT_NEAR(ht, 307.0, 1e-9);
    EXPECT_NEAR(ttc, 368.4, 1e-9);
    testing_export::NamedColumns columns({"Libell\x8E", "Nombre lignes", "Ligne - Quantit\x8E"});
    // Tabs part the columns and a carriage return ends a row. A document's row leaves the line
    // column empty, and each of its lines follows on a row that leaves the document columns empty.
    // The selected group row writes nothing.
    EXPECT_EQ(testing_export::Written([&](CPFormattedStream& text) { module->WriteSelectedDocuments(columns, text); }),
              "Avec lignes\t1\t\r\t\t2\rFacture terrasse\t0\t\r");
}

TEST_F(UserFacturesListTest, ScriptsReachTheListedDocumentsInTheirOrder) {
    AddDozen();
    auto module = OpenList();
    module->SetGrouped(false);
    module->SetSort(6, true, 1, true);
    module->SetGrouped(true);
    std::int32_t count = 0;
    ASSERT_TRUE(module->CountElements(FourCC("Fact"), count));
    EXPECT_EQ(count, 12) << "group rows are no documents";
    CPModelObject* element = nullptr;
    // Elements are numbered from 1 over the documents alone: the fifth stands in row 7, after two
    // group rows and four quotes.
    ASSERT_TRUE(module->GetElement(FourCC("Fact"), 5, element));
    Str255 name;
    element->GetName(name);
    EXPECT_EQ(testing_pstring::Bytes(name), "Livraison outils") << "the first delivery note, after four quotes";
    // GetElement makes the object for its caller, who has to delete it.
    delete element;
    EXPECT_FALSE(module->GetElement(FourCC("Fact"), 13, element));
}

TEST_F(UserFacturesListTest, FindStepsThroughTheListedDocuments) {
    AddDozen();
    auto module = OpenList();
    ListMask quotes;
    // Leaves the quotes, which stand in rows 3, 5, 8 and 12 of the full list. A find mask moves
    // the selection and hides no row.
    quotes.bonsLivraison = quotes.factures = 0;
    module->SetFindMask(quotes);
    EXPECT_TRUE(module->HasFindMask());
    ASSERT_EQ(view.selected.size(), 1u);
    EXPECT_EQ(view.selected[0], 3u) << "the first quote: Devis garage";
    EXPECT_TRUE(module->FindNext(static_cast<std::int32_t>(view.selected[0])));
    EXPECT_EQ(view.selected[0], 5u);
    // The search starts after the row given, so the quote in row 8 is passed over and the one in
    // row 12 is found.
    EXPECT_TRUE(module->FindNext(8));
    EXPECT_EQ(view.selected[0], 12u);
    EXPECT_FALSE(module->FindNext(12)) << "nothing after the last: the beep";
    // A search that finds nothing leaves the selection where it was.
    EXPECT_EQ(view.selected[0], 12u);
}

TEST_F(UserFacturesListTest, SettingsAreBroadcastAndKeptInTheGroup) {
    auto module = OpenList();
    struct Listener : CPListener {
        // Keeps the numbers in the order they arrive, and drops messages of other kinds.
        void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
            if (kind == qlr_facs_message::kKind)
                numbers.push_back(number);
        }
        std::vector<std::int32_t> numbers;
    } listener;
    // Added once the list is open, so that the numbers below come from the five calls alone.
    module->AddListener(&listener, true);
    module->SetColorMode(5);
    module->SetPrintOptions(true, false, 3, 9);
    module->SetListFontSize(14);
    module->SelectionChanged();
    module->SetSort(3, true, 1, true);
    // One message a call, in order: 2 for the colour mode, 3 for the print options, 2 again for
    // the font size, 5 for the selection, 1 for the sort.
    EXPECT_EQ(listener.numbers, (std::vector<std::int32_t>{2, 3, 2, 5, 1}));
    // The larger font also reaches the view, as a new row height.
    EXPECT_EQ(view.rowHeight, 19);
    EXPECT_EQ(module->GetListFontSize(), 14);
    QLRUserFacturesPrefs stored;
    group.GetFacturesPrefs(stored);
    EXPECT_EQ(stored.colorMode, 5);
    EXPECT_EQ(stored.printRupture1, 1);
    EXPECT_EQ(stored.printRupture2, 0);
    EXPECT_EQ(stored.printFont, 3);
    EXPECT_EQ(stored.printSize, 9);
    // Declared after the module, the listener is destroyed before it, so it is taken off the
    // module first.
    module->RemoveListener(&listener);
}

// ---- The saved list ----------------------------------------------------------------------------

TEST_F(UserFacturesListTest, TheListComesBackAfterTheGroupIsClosedAndOpenedAgain) {
    AddDozen();
    {
        // The module goes at the end of the block, before the group closes, so the group finds
        // nothing left to delete.
        auto module = OpenList();
        module->SetSearchText(P("cuisine"));
        ASSERT_EQ(module->CountRows(), 2u);
    }
    app.CloseGroup();
    ASSERT_TRUE(app.OpenGroup(Spec("Societe.soc"), false));
    QLRUserPreferences& reopened = *app.GetUserPreferences()->GetGroupDocument();
    // The list is kept as a named resource among the group's preferences, and is looked for there
    // before a module is opened on it.
    CPResourceSet* prefs = reopened.GetPreferencesSet();
    ASSERT_TRUE(prefs->Exists(QLRUserFactures::kSavedListID));
    Str255 name;
    prefs->GetName(QLRUserFactures::kSavedListID, name);
    EXPECT_EQ(testing_pstring::Bytes(name), "S\x8Election des factures");
    QLRUserFactures module(reopened, true);
    module.Open(nullptr);
    // The two rows come from the saved list. The search text is not set again.
    EXPECT_EQ(module.CountRows(), 2u);
    EXPECT_EQ(module.GetTotals().count, 2u);
    EXPECT_FALSE(module.IsShowingAll());
    // Taken back once: a rebuild lists what the list shows again.
    module.Rebuild();
    EXPECT_EQ(module.CountRows(), 12u);
}

TEST_F(UserFacturesListTest, AListLeftOpenIsSavedWhenTheGroupClosesIt) {
    AddDozen();
    // The group deletes the modules still registered with it.
    QLRUserFactures* left = OpenList().release();
    // No smart pointer holds the module any more: closing the group must both save its list and
    // delete it.
    left->SetSearchText(P("garage"));
    app.CloseGroup();
    ASSERT_TRUE(app.OpenGroup(Spec("Societe.soc"), false));
    QLRUserFactures module(*app.GetUserPreferences()->GetGroupDocument(), true);
    module.Open(nullptr);
    EXPECT_EQ(module.CountRows(), 2u);
}

TEST_F(UserFacturesListTest, SavedRowsOfDeadOrRepeatedPositionsAreDropped) {
    AddDozen();
    QLRUserTotaux* totaux = group.GetUserTotaux();
    CPArray_T<FacturesDataItem> saved(5);
    FacturesDataItem row;
    row.type = FacturesDataItem::kDocument;
    // Five saved rows, of which one may come back: a live document, the position right after its
    // own where none begins, a document deleted below, the first one again, and a position far out
    // of the store.
    for (const std::uint32_t position : {positions[3], positions[3] + 1, positions[5], positions[3], 0xFFFFFF00u}) {
        row.id = position;
        saved.AddItem(row);
    }
    group.DeleteFacture(positions[5]);
    // Emptied first, so that these five rows are the whole saved list.
    totaux->ClearFacturesData();
    totaux->AddFacturesData(saved);
    // The rows as a record 1060 would give them.
    CPHandleStream stream(true, true);
    const CPDataEncoding encoding = CPDataEncoding::Native();
    totaux->WriteToStream(stream, encoding);
    // Writing leaves the stream at its end, so it goes back to the start before reading.
    stream.SetPosition(0, CPStream::kFromStart);
    // Reading is what makes the rows available for RestoreListFromTotals, which takes them once.
    totaux->ReadFromStream(stream, encoding);

    // Made without OpenList, so the view is linked by hand and the list is filled by the restore
    // below.
    QLRUserFactures module(group, false);
    module.SetViewLink(&view);
    EXPECT_TRUE(module.RestoreListFromTotals());
    ASSERT_EQ(module.CountRows(), 1u) << "deleted, out of the store, and once only";
    module.GetRow(1, row);
    EXPECT_EQ(row.id, positions[3]);
    EXPECT_FALSE(module.RestoreListFromTotals()) << "taken back once per reading";
}

}  // namespace
