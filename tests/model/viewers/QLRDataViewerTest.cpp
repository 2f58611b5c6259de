/*
 * Drives a list viewer over real files, small tables and hosted panes. One group of tests opens a
 * window over a group file, closes it and checks what came to rest in the preference and page
 * setup sets, then opens the file again. Another works the contextual menu, the commands and the
 * search through a viewer that records its calls, and the rest check the bands of a printed page
 * and capture a whole window. Order of destruction matters throughout: the viewer saves its
 * settings as it closes, so the provider, the structure and the file must still exist then.
 */
#include "model/viewers/QLRDataViewer.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CMacFileStream.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/lists/CPDataViewerPanes.h"
#include "framework/lists/CPDataViewerResourceProvider.h"
#include "framework/storage/sets/CPResourceIndex.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/store/CocoaResourceStorage.h"
#include "framework/storage/store/MacResourceStorage.h"
#include "model/descriptors/GroupDescriptors.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupPreferenceRecords.h"
#include "model/records/RecordRegistry.h"
#include "platform/time/Timer.h"

#include "tests/framework/lists/DataViewerTesting.h"
#include "tests/framework/lists/ListHeaderTesting.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ResourceSetDoubles.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_lists::Select;
using testing_lists::Selected;
using testing_lists::TableProvider;
using testing_pstring::Bytes;
using testing_pstring::P;

// The viewer looks up the first two ids in the preference set and the third in the page setup set.
constexpr std::int16_t kPrefsID = 1050;
constexpr std::int16_t kHeaderID = 10010;
constexpr std::int16_t kPageSetupID = 130;

// The group's fixed preference records, converted by their id as the group's set does.
class GroupPrefsSet : public CPResourceSet {
public:
    // The size is variable because records of different layouts share this one type.
    explicit GroupPrefsSet(CPResourceStorage* storage) : CPResourceSet(storage, FourCC("PREF"), kVariableSize) {}
    // Both directions pass the same owner and id and differ only in the direction, so a record is
    // read back by the rule it was written with. The data is converted in place.
    void ConvertToStorage(std::int16_t id, void* data, std::uint32_t size, const CPDataEncoding& encoding) override {
        ConvertFixedRecord(PrefsOwner::kGroup, id, data, size, encoding, RecordDirection::kToStorage);
    }
    void ConvertFromStorage(std::int16_t id, void* data, std::uint32_t size, const CPDataEncoding& encoding) override {
        ConvertFixedRecord(PrefsOwner::kGroup, id, data, size, encoding, RecordDirection::kFromStorage);
    }
};

// A page format the platform takes: its own.
std::vector<std::uint8_t> SomePageFormat() {
    // Taking the bytes from CPPrintFormat avoids a page format written by hand, which the platform
    // might refuse. Two calls have to give equal bytes, since the reopening test compares the
    // restored format with a fresh call.
    CPPrintFormat format;
    format.TakeBack();
    return format.GetSettingsHandle();
}

template <typename T>
CPRecordConverter_T<T> ConverterOf() {
    // The function that writes to storage comes first and the one that reads from it second; the
    // pair has to stay in that order.
    return {&T::ConvertToStorage, &T::ConvertFromStorage};
}

// A group file's sets: VAT rates (with their user order when asked), preferences, page setups.
struct GroupFile {
    // Create runs only for a new file, as a reopened one must keep its records. The stream is
    // opened before its resource part, and only then does the storage get its reference number.
    // The sets are already built by that time, so nothing may read or write through them before
    // this constructor ends.
    GroupFile(const CPFileSpec& spec, bool create) : stream(spec) {
        if (create)
            stream.Create(FourCC("QlrG"), FourCC("USR3"), false, true);
        stream.Open(CPFileStream::kReadWrite);
        storage.SetRefNum(stream.OpenResourcePart(CPFileStream::kReadWrite));
    }

    void AddRate(const std::string& name, double rate, const std::string& account) {
        TauxTVA taux;
        taux.taux = rate;
        P(account).CopyTo(taux.noCompte);
        CPPString text = P(name);
        taux_set.Add(taux_set.GetUniqueID(), text, taux);
    }

    // Declared first and so destroyed last: the sets work through the storage, and the storage
    // through this stream's resource part.
    CMacFileStream stream;
    MacResourceStorage storage;
    CPResourceSet_T<TauxTVA> taux_set{&storage, FourCC("TVA "), ConverterOf<TauxTVA>()};
    GroupPrefsSet prefs{&storage};
    CPResourceSet pageSetups{&storage, FourCC("FMTX"), CPResourceSet::kVariableSize};
};

// A viewer with its panes in a host, as a list window builds them; the panes go first.
struct RecordWindow {
    // The viewer is made before the panes because they take its pointer, and it is opened only
    // once both panes exist and the data is set. The header takes the top 20 units and the list
    // the 260 below it.
    RecordWindow(GroupFile& file, CPDataViewerDataProvider* provider, std::int16_t pageSetupID = kPageSetupID)
        : host(700, 300),
          viewer(std::make_unique<QLRDataViewer>(nullptr, false, &file.pageSetups, pageSetupID, &file.prefs, kPrefsID,
                                                 kHeaderID)),
          headerView(std::make_unique<CPDataViewerHeaderView>(viewer.get(), nullptr, &host, 2,
                                                              PaneRect{0, 0, 20, 600}, 0)),
          list(std::make_unique<CPDataViewerListView>(viewer.get(), nullptr, &host, 3, 0, 20, 600, 260, 0)) {
        viewer->SetData(provider, false);
        viewer->Open(&host);
    }
    // The panes hold a plain pointer to the viewer, so they are destroyed before it. Each reset
    // leaves a null pointer, so the destructor may call this again after an explicit Close without
    // effect.
    void Close() {
        list.reset();
        headerView.reset();
        viewer.reset();
    }
    ~RecordWindow() { Close(); }

    // Declared before the viewer and the panes, so the host is still there while they are
    // destroyed.
    testing_views::PaneHost host;
    std::unique_ptr<QLRDataViewer> viewer;
    std::unique_ptr<CPDataViewerHeaderView> headerView;
    std::unique_ptr<CPDataViewerListView> list;
};

// Positions count from 1. Columns with an id of zero or less are passed over, so the result holds
// only columns that can be found again by a positive id.
std::vector<std::int16_t> ColumnOrder(CPListHeader& header) {
    std::vector<std::int16_t> ids;
    for (std::int16_t i = 1; i <= header.CountColumns(); ++i)
        if (header.GetColumnID(i) > 0)
            ids.push_back(header.GetColumnID(i));
    return ids;
}

class RecordViewerTest : public testing_locale::ParisTest {
protected:
    // Printing needs the application object even when a test runs alone.
    RecordViewerTest() { platform::EnsureApplication(); }

    // Has to stay above spec, whose initializer uses this folder's path. GoogleTest builds a new
    // fixture for each test, so no test sees another's members.
    testing_files::TempFolder temp;
    CPFileSpec spec = testing_files::Spec(temp / "Groupe.grp");
};

TEST_F(RecordViewerTest, SortColumnsAndPageSetupComeBackAfterTheFileIsReopened) {
    std::vector<std::int16_t> order;
    std::vector<std::uint16_t> widths;
    {
        // The inner scope destroys the window, the provider, the structure and the file in that
        // order, so the settings are written and the file is released before the same path is
        // opened again below.
        GroupFile file(spec, true);
        file.AddRate("Normal", 20, "445710");
        // The literal is cut after \x8E because a hex escape swallows every hex digit that
        // follows, and the d of "diaire" is one.
        file.AddRate("Interm\x8E" "diaire", 10, "445712");
        file.AddRate("R\x8E" "duit", 5.5, "445713");
        file.AddRate("Super r\x8E" "duit", 2.1, "445711");
        QLRTauxTVADataStructure structure(&file.taux_set);
        CPDataViewerResourceProvider provider(&file.taux_set, &structure);
        RecordWindow window(file, &provider);
        Str255 name{};
        EXPECT_EQ(Bytes(window.viewer->GetName()), Bytes(provider.GetName(name)));
        // Sorting the accounts downwards gives 445713, 445712, 445711, 445710. That is neither the
        // order of entry nor its reverse, so a list that came back unsorted could not pass by
        // chance.
        window.viewer->SortByColumn(3, false);
        CPListHeader& header = *window.viewer->GetHeader();
        // Columns are looked up by id for each call because moving one changes the positions of
        // others; an index taken before the move could name another column afterwards.
        header.MoveColumn(header.FindColumnByID(3), 1);
        header.SetColumnWidth(header.FindColumnByID(1), 170);
        order = ColumnOrder(header);
        // Widths are collected in the sequence of order, so the entry at a given place in one list
        // belongs to the entry at the same place in the other.
        for (std::int16_t id : order)
            widths.push_back(testing_lists::ItemOf(header, header.FindColumnByID(id)).width);
        ASSERT_TRUE(window.viewer->GetPrintFormat().SetSettingsHandle(SomePageFormat()));
        EXPECT_FALSE(file.prefs.Exists(kPrefsID)) << "nothing is written while the list is open";
        EXPECT_FALSE(file.prefs.Exists(kHeaderID));
    }
    GroupFile file(spec, false);
    ASSERT_TRUE(file.prefs.Exists(kPrefsID));
    ASSERT_EQ(file.prefs.GetResourceSize(kPrefsID), 4u);
    QLRDataViewerPrefs stored;
    ASSERT_TRUE(file.prefs.SafeGet(kPrefsID, &stored, sizeof stored));
    EXPECT_EQ(stored.sortColumn, 3);
    EXPECT_EQ(stored.sortAscendant, 0);
    EXPECT_TRUE(file.pageSetups.Exists(kPageSetupID));

    QLRTauxTVADataStructure structure(&file.taux_set);
    CPDataViewerResourceProvider provider(&file.taux_set, &structure);
    RecordWindow window(file, &provider);
    // The column and the direction start at values other than those expected, so a call that left
    // them untouched would fail the checks.
    std::int16_t column = 0;
    bool ascending = true;
    std::int16_t second = 0;
    bool secondAscending = true;
    window.viewer->GetSortState(column, ascending, second, secondAscending);
    EXPECT_EQ(column, 3);
    EXPECT_FALSE(ascending);
    std::vector<std::string> accounts;
    for (std::int32_t row = 1; row <= 4; ++row) {
        Str255 text{};
        window.viewer->GetCellText(row, 3, text);
        accounts.push_back(Bytes(text));
    }
    EXPECT_EQ(accounts, (std::vector<std::string>{"445713", "445712", "445711", "445710"}));
    CPListHeader& header = *window.viewer->GetHeader();
    EXPECT_EQ(ColumnOrder(header), order);
    // Every column shows again at its width, but the last, which fills what the list leaves it.
    EXPECT_EQ(header.CountVisibleColumns(), static_cast<std::int16_t>(order.size()));
    std::vector<std::uint16_t> back;
    // Walks the order noted in the first window, not the current one, so that each width is
    // compared with the width of the same column.
    for (std::int16_t id : order)
        back.push_back(testing_lists::ItemOf(header, header.FindColumnByID(id)).width);
    // Calling pop_back on an empty vector is undefined, so the test stops here if there were no
    // columns. One check serves both vectors, as both were filled from order.
    ASSERT_FALSE(back.empty());
    back.pop_back();
    widths.pop_back();
    EXPECT_EQ(back, widths);
    EXPECT_EQ(window.viewer->GetPrintFormat().GetSettingsHandle(), SomePageFormat());
}

TEST_F(RecordViewerTest, PageSetupIDZeroNeitherReadsNorWrites) {
    GroupFile file(spec, true);
    file.AddRate("Normal", 20, "445710");
    const std::vector<std::uint8_t> kept = SomePageFormat();
    // A valid format is placed under id 0 on purpose: a viewer that took 0 for an ordinary id
    // would load it, and its settings would not be empty.
    ASSERT_TRUE(file.pageSetups.Put(0, P(""), kept.data(), static_cast<std::uint32_t>(kept.size())));
    QLRTauxTVADataStructure structure(&file.taux_set);
    CPDataViewerResourceProvider provider(&file.taux_set, &structure);
    {
        RecordWindow window(file, &provider, 0);
        EXPECT_TRUE(window.viewer->GetPrintFormat().GetSettingsHandle().empty()) << "record 0 is not read";
        // Gives the viewer a format it could save when the inner scope closes it; the set must
        // still hold just the record put there above.
        ASSERT_TRUE(window.viewer->GetPrintFormat().SetSettingsHandle(kept));
    }
    EXPECT_EQ(file.pageSetups.CountResources(), 1) << "nothing written";

    // A damaged page setup leaves the panels' own format.
    ASSERT_TRUE(file.pageSetups.Put(kPageSetupID, P(""), "junk", 4));
    RecordWindow window(file, &provider);
    EXPECT_TRUE(window.viewer->GetPrintFormat().GetSettingsHandle().empty());
}

TEST_F(RecordViewerTest, AManualOrderAllowsDraggingOnlyWhileSortedOnIt) {
    GroupFile file(spec, true);
    testing_sets::OrderSet order(&file.storage);
    CPSortableResourceIndex index(&file.taux_set, &order, 1001);
    file.AddRate("Normal", 20, "445710");
    file.AddRate("R\x8E" "duit", 5.5, "445713");
    QLRTauxTVADataStructure structure(&file.taux_set);
    CPDataViewerResourceProvider provider(&file.taux_set, &structure);
    // The cases below mean nothing without the user order's column, so the test stops here if the
    // provider does not offer it.
    ASSERT_TRUE(provider.HasSortColumn());
    RecordWindow window(file, &provider);
    struct Case {
        std::int16_t column;
        bool drags;
    };
    // The direction is the same in each case, so only the column decides. The two cases after the
    // sort column check that dragging is withdrawn again, not merely absent at the start.
    const Case cases[] = {{1, false}, {CPDataViewerDataProvider::kSortColumnID, true}, {3, false}, {0, false}};
    for (const Case& c : cases) {
        window.viewer->SortByColumn(c.column, true);
        EXPECT_EQ(window.list->CanDrag(), c.drags) << c.column;
    }
    // A click on the "Tri" title sorts on it as well.
    window.viewer->GetHeader()->SetSort(CPDataViewerDataProvider::kSortColumnID, true, 0, true);
    EXPECT_TRUE(window.list->CanDrag());
}

// ---- Commands and the contextual menu -----------------------------------------------------------

// Records the records it is asked to edit and offers a set in its menu.
class EditingViewer : public QLRDataViewer {
public:
    using QLRDataViewer::QLRDataViewer;
    void EditListRecord(std::int32_t index) override { edited.push_back(index); }
    CPResourceSet* GetFirstMenuSet() override { return menuSet; }
    void FirstMenuSetChosen(std::int16_t id) override { chosen = id; }
    // Answers for the list command only while enablesList is set. Other commands, and this one
    // while the flag is off, go to the base class, so its own rules remain under test.
    bool FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) override {
        if (command == record_viewer_command::kListCommand && enablesList) {
            enabled = true;
            checked = false;
            return true;
        }
        return QLRDataViewer::FindCommandStatus(command, enabled, checked);
    }
    std::vector<std::int32_t> edited;
    // Null keeps the submenu out of the menu. The viewer does not own the set, which has to live
    // as long as a menu may be shown.
    CPResourceSet* menuSet = nullptr;
    std::int16_t chosen = 0;
    bool enablesList = false;
};

// The menu bar's titles of the commands the menu shows.
class CommandTitles : public CPMenuCommandTexts {
public:
    // Registers itself as the source of menu titles for the whole program; the destructor
    // withdraws it, or later menus would call a destroyed object.
    CommandTitles() { SetMenuCommandTexts(this); }
    ~CommandTitles() override { SetMenuCommandTexts(nullptr); }
    // Any command gets a title made from its number, such as "cmd 951", so an expected menu can be
    // written down as a list of numbers.
    bool GetCommandTitle(std::int32_t command, StringPtr title) override {
        const std::string text = "cmd " + std::to_string(command);
        P(text).CopyTo(title);
        return true;
    }
    void SetCommandTitle(std::int32_t, ConstStringPtr) override {}
};

struct MenuBench {
    // Three rows of one column each serve as data. No page setup or preference set is given, so
    // these tests need no file.
    MenuBench()
        : provider({{"Normal"}, {"R\x8E" "duit"}, {"Z\x8Ero"}}),
          viewer(nullptr, true, nullptr, 0, nullptr, kPrefsID, 0),
          list(&viewer, nullptr, &host, 3, 0, 0, 600, 260, 0) {
        viewer.SetData(&provider, false);
        viewer.Open(&host);
    }

    // The shown entries ("-" for separators), and the one of that title chosen.
    std::vector<std::string> Show(const std::string& choose = {}, const std::string& inSubMenu = {}) {
        std::vector<std::string> shown;
        testing_views::PopupChooser chooser([&](QWidget* popup) {
            auto* menu = qobject_cast<QMenu*>(popup);
            // A failed ASSERT returns from the enclosing function without a value, which is
            // possible in this lambda but would not compile in Show itself.
            ASSERT_NE(menu, nullptr);
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                const std::string text = action->isSeparator() ? "-" : action->text().toStdString();
                // Disabled entries are noted in parentheses, so one expected list covers titles,
                // order and state. The comparison with choose uses the bare title.
                shown.push_back(action->isEnabled() ? text : "(" + text + ")");
                if (!choose.empty() && text == choose)
                    chosen = action;
            }
            if (chosen == nullptr) {
                QTest::keyClick(menu, Qt::Key_Escape);
                return;
            }
            menu->setActiveAction(chosen);
            if (inSubMenu.empty()) {
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
            QTest::keyClick(menu, Qt::Key_Right);
            QMenu* sub = chosen->menu();
            for (QAction* action : sub->actions())
                if (action->text().toStdString() == inSubMenu)
                    sub->setActiveAction(action);
            QTest::keyClick(sub, Qt::Key_Return);
        });
        viewer.ShowContextMenu(Point{10, 10});
        // If no popup had appeared, the callback would not have run and the empty list would look
        // like an empty menu.
        EXPECT_TRUE(chooser.Acted());
        return shown;
    }

    // The titles come first, so they are registered before the viewer is built and withdrawn after
    // it is gone. The list comes last, as it takes pointers to both the viewer and the host.
    CommandTitles titles;
    TableProvider provider;
    testing_views::PaneHost host{700, 300};
    EditingViewer viewer;
    CPDataViewerListView list;
};

TEST_F(RecordViewerTest, TheContextualMenuFollowsItsStepsAndOffersEditingOnlyWithASelection) {
    MenuBench bench;
    // Qt's toStdString gives UTF-8, so é is the two bytes C3 A9 here and not the single 8E of the
    // Pascal strings.
    const std::string none = "Tous d\xC3\xA9s\xC3\xA9lectionner";
    EXPECT_EQ(bench.Show(), (std::vector<std::string>{"(cmd 13)", "-", "(cmd 951)", "(cmd 954)", "(cmd 953)",
                                                      "(cmd 952)", "-", "(cmd 9051)", "-", "(" + none + ")"}))
        << "no selection: 9050 is left out";
    bool enabled = true;
    bool marked = false;
    ASSERT_TRUE(bench.viewer.ValidateCommand(record_viewer_command::kEditRecord, enabled, marked));
    EXPECT_FALSE(enabled);

    Select(bench.viewer, {2, 3});
    // With these flags 951 and 952 become available, while 953 and 954 stay in parentheses in the
    // menu expected below.
    bench.viewer.SetOptionFlags(true, true, false, true, false);
    bench.viewer.enablesList = true;
    // Four separators stand in a row because the steps between them contribute no entry, and the
    // expected list keeps them all.
    EXPECT_EQ(bench.Show("cmd 9050"),
              (std::vector<std::string>{"cmd 13", "-", "cmd 951", "(cmd 954)", "(cmd 953)", "cmd 952", "-", "-",
                                        "-", "-", "cmd 9051", "cmd 9050", "-", none}))
        << "603 to 607 and 9052 are no commands of this viewer";
    EXPECT_EQ(bench.viewer.edited, std::vector<std::int32_t>{2});

    // The menu entry handed on one record, row 2, although two rows are selected. This call hands
    // on both, and they are appended to the same list, hence 2, then 2 and 3.
    bench.viewer.EditSelectedRecords();
    EXPECT_EQ(bench.viewer.edited, (std::vector<std::int32_t>{2, 2, 3}));

    bench.Show(none);
    EXPECT_TRUE(Selected(bench.viewer).empty());
}

TEST_F(RecordViewerTest, ARecordChosenInTheMenusSetIsHandedOnByItsID) {
    MenuBench bench;
    CocoaResourceStorage storage{false};
    CPResourceSet set(&storage, FourCC("MODE"), CPResourceSet::kVariableSize);
    CPPString cheque = P("Ch\x8Fque");
    CPPString virement = P("Virement");
    // The ids 12 and 7 are not positions in a two-entry submenu, so a viewer that handed on the
    // index of the choice instead of its id would be caught.
    set.Add(12, cheque, "a", 1);
    set.Add(7, virement, "b", 1);
    bench.viewer.menuSet = &set;
    const std::vector<std::string> shown = bench.Show("Ressources", "Virement");
    // The size is unsigned, so subtracting 3 from a shorter list would wrap round to a huge index.
    // The submenu is third from the end because a separator and the entry that clears the
    // selection follow it.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[shown.size() - 3], "Ressources") << "the set's submenu, titled with its name, before the last entry";
    EXPECT_EQ(bench.viewer.chosen, 7);
}

TEST_F(RecordViewerTest, SearchingTakesTheWindowsSearchTextAndAnEmptyOneShowsEverything) {
    MenuBench bench;
    // No window here: the search text is empty, every record comes back.
    bench.viewer.Find(P("R\x8E"));
    ASSERT_EQ(testing_lists::Rows(bench.viewer).size(), 1u);
    ASSERT_TRUE(bench.viewer.ProcessCommand(record_viewer_command::kSearch));
    EXPECT_EQ(testing_lists::Rows(bench.viewer).size(), 3u);
    bool enabled = false;
    bool marked = false;
    for (std::int32_t command : {record_viewer_command::kSearch, record_viewer_command::kSearchAgain}) {
        ASSERT_TRUE(bench.viewer.ValidateCommand(command, enabled, marked));
        EXPECT_TRUE(enabled);
    }
    // enablesList is off here, so the base class answers: it knows the command, hence the true
    // result, but reports it as disabled.
    ASSERT_TRUE(bench.viewer.ValidateCommand(record_viewer_command::kListCommand, enabled, marked));
    EXPECT_FALSE(enabled);

    // Without data the framework's viewer answers alone.
    QLRDataViewer bare(nullptr, false, nullptr, 0, nullptr, 0, 0);
    EXPECT_FALSE(bare.ValidateCommand(record_viewer_command::kSearch, enabled, marked));
}

TEST_F(RecordViewerTest, PrintedPagesHaveTheirTitleAndFooterBands) {
    MenuBench bench;
    bench.list.SetLineHeight(20);
    CPDataViewerPageLayout layout;
    // Rect lists top, left, bottom and right, so the page is 500 high and 400 wide. The title band
    // takes the first 21 units, the column titles start 5 lower at 26, and the footer fills the
    // last 20, from 480 to 500.
    bench.viewer.ComputePageLayout(Rect{0, 0, 500, 400}, layout);
    EXPECT_EQ(layout.title.top, 0);
    EXPECT_EQ(layout.title.bottom, 21);
    EXPECT_EQ(layout.headerTop, 26);
    EXPECT_EQ(layout.footer.top, 480);
    EXPECT_EQ(layout.footer.bottom, 500);
    EXPECT_EQ(layout.areaBottom, 481);

    std::uint16_t first = 0;
    std::uint16_t last = 0;
    bool flag = false;
    bench.viewer.GetPageRange(Rect{0, 0, 500, 400}, first, last, flag);
    testing_views::RecordingContext context;
    CPQuartzGraphicEnv env(&context, Rect{0, 0, 500, 400}, true);
    bench.viewer.DrawPageFooter(&env, layout.footer, 1);
    bench.viewer.DrawPageHeader(&env, layout.title, 1);
    const auto shown = context.Named("ShowText");
    // The footer was drawn before the title, so the recorded texts come in that order and not in
    // their order on the page. The count is asserted first to keep both indexes in range.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Page 1/1");
    EXPECT_EQ(shown[1].text, "Liste");
}

}  // namespace

namespace {

// ---- On screen ----------------------------------------------------------------------------------

// The five panes of a list window over 200 third parties, sorted by name, two selected.
TEST_F(RecordViewerTest, TheViewerWindowWithItsFivePanes) {
    const char* towns[] = {"Paris", "Lyon", "Nantes", "Lille", "Rennes"};
    CocoaResourceStorage storage{false};
    CPResourceSet_T<UserTiers> tiers{&storage, FourCC("CLFO"), ConverterOf<UserTiers>()};
    for (int i = 1; i <= 200; ++i) {
        UserTiers record;
        P("C" + std::to_string(1000 + i)).CopyTo(record.code);
        P(towns[i % 5]).CopyTo(record.facturation.ville);
        // Both remainders leave numbers of two digits: 10 + i % 90 lies between 10 and 99, and 10
        // + i % 89 between 10 and 98. For i = 200 they are 30 and 32.
        P("01 40 00 " + std::to_string(10 + i % 90) + " " + std::to_string(10 + i % 89)).CopyTo(record.telephone);
        CPPString name = P("Tiers " + std::to_string(i));
        // The ids run from 128 to 327, well within 16 bits; the cast is there because the sum is
        // an int.
        tiers.Add(static_cast<std::int16_t>(127 + i), name, record);
    }
    QLRTiersDataStructure structure(&tiers);
    CPDataViewerResourceProvider provider(&tiers, &structure);

    testing_views::PaneHost host(760, 420);
    QLRDataViewer viewer(nullptr, true, nullptr, 0, nullptr, kPrefsID, 0);
    // The panes fill the host's height of 420: the top view takes 0 to 26, the list 374 units down
    // to 400, and the bottom view the last 20. Being declared after the viewer, they are destroyed
    // before it, as RecordWindow arranges for its own panes.
    CPDataViewerTopView top(&viewer, nullptr, &host, 1, 0, 0, 760, 26, 0);
    // On this platform the table draws its own column titles: the header view keeps no room on
    // screen and serves the printed pages.
    CPDataViewerHeaderView headerView(&viewer, nullptr, &host, 2, PaneRect{26, 0, 26, 760}, 0);
    CPDataViewerListView list(&viewer, nullptr, &host, 3, 0, 26, 760, 374, 0);
    CPDataViewerDisplayView display(&viewer, 4);
    CPDataViewerBottomView bottom(&viewer, nullptr, &host, 5, 0, 400, 760, 20, 0);
    viewer.SetData(&provider, false);
    viewer.Open(&host);
    viewer.SortByColumn(1, true);
    // The selection follows the sort, so 1 and 10 are rows of the list sorted by name; the count
    // text has to report these two.
    Select(viewer, {1, 10});

    EXPECT_EQ(list.GetLineCount(), 200);
    Str255 text{};
    bottom.GetCountText(text);
    EXPECT_EQ(Bytes(text), "200 lignes, 2 s\x8Electionn\x8E" "e(s)");
    // Pending events are handled before the picture is taken, so that it shows the window after
    // the sort and the selection.
    testing_views::ProcessEvents();
    // The plain provider sizes its columns by field type, narrower than most field names.
    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "data-viewer", testing_views::Texts::kMayBeCut).empty());
}

}  // namespace
