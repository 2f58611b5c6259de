// The detail module in its own window over real accounts: lines and totals, sorting, the running
// balance, sub-details, columns, the default presentation, the bottom strip, the commands on
// balance lines, the note and attachment actions, and the account's searches; with pictures.

#include "app/account/detail/QLRCompteDetail.h"
#include "app/account/detail/QLRCompteDetailFilters.h"
#include "app/account/detail/QLRDetailActions.h"
#include "app/account/detail/QLRDetailWindowServices.h"
#include "app/account/detail/QLRDetailViews.h"
#include "app/account/detail/QLRSubDetailFilter.h"
#include "framework/foundation/text/CPText.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "framework/views/CPPopUpButton.h"
#include "model/context/QLREditorServices.h"
#include "model/records/ListKeys.h"
#include "model/records/MenuTexts.h"
#include "platform/input/KeyModifiers.h"
#include "platform/system/SystemInfo.h"
#include "platform/text/Clipboard.h"
#include "platform/time/Timer.h"
#include "platform/views/PlatformWindow.h"
#include "platform/views/ViewAnimation.h"
#include "tests/app/account/detail/DetailTesting.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ViewTesting.h"

#include <QMenu>
#include <optional>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace testing_account;
namespace col = detail_column;

// What the detail hands to the rest of the application, recorded.
class RecordingDetailServices : public QLRDetailServices {
public:
    // Each service writes one line in the log and does nothing else, so a test reads from the log
    // both which command reached the application and in which order. Tests that want the real
    // copy, export or deletion install a null service instead.
    void PostCopy(QLRDetail&) override { log.push_back("copy"); }
    void PostExport(QLRDetail&, ConstStringPtr title) override { log.push_back("export " + testing_pstring::Bytes(title)); }
    void CreatePrintPreview(QLRDetail&, ConstStringPtr title) override {
        log.push_back("preview " + testing_pstring::Bytes(title));
    }
    void EditOperation(QLRDetail&, QLRCompte&, std::uint32_t) override { log.push_back("edit operation"); }
    void EditSplitLine(QLRDetail&, QLRCompte&, std::uint32_t, std::uint32_t) override { log.push_back("edit split"); }
    void DeleteLines(QLRDetail&, const std::vector<DetailItem>& lines) override {
        std::string text = "delete";
        for (const DetailItem& line : lines)
            text += " " + std::to_string(line.kind) + "/" + std::to_string(line.operation) + "/" +
                    std::to_string(line.splitLine);
        log.push_back(text);
    }
    void EditBalances(QLRCompte&, bool gains) override { log.push_back(gains ? "edit gains" : "edit reports"); }
    std::vector<std::string> log;
};

// 'DETL' messages by number.
class DetlRecorder : public CPListener {
public:
    // The recorder hears only what is sent after it is built, so where it stands in a test decides
    // which messages are counted.
    explicit DetlRecorder(CPBroadcaster& detail) { detail.AddListener(this); }
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
        if (kind == qlr_detail_message::kKind)
            numbers.push_back(number);
    }
    std::vector<std::int32_t> numbers;
};

// A group's mask editor that answers with a mask of its own making, or cancels.
class ScriptedMaskEditor : public QLREditorServices {
public:
    // The call is counted before the answer is decided, so a cancelled edit counts too. On cancel
    // the mask is left as it came; otherwise its label becomes the word, and an empty word gives a
    // mask that matches everything.
    bool EditCompteSelectionMask(QLRCompte*, StringPtr, QLRSelectionMask& mask, std::uint8_t, bool, bool,
                                 bool) override {
        ++calls;
        if (!confirm)
            return false;
        preference_testing::SetText(mask.libelle, word);
        return true;
    }
    // Both kinds of mask share one script: the count, the confirmation and the word apply
    // whichever of the two editors the detail asks for.
    bool EditUserSelectionMask(QLRUserPreferences*, StringPtr, QLRSelectionMask& mask, std::uint8_t, bool, bool,
                               bool) override {
        return EditCompteSelectionMask(nullptr, nullptr, mask, 0, false, false, false);
    }
    bool confirm = true;
    std::string word;
    int calls = 0;
};

// The test group keeps no presentations: this detail keeps them in its account's set.
class PresentedDetail : public QLRCompteDetail {
public:
    // The views are created in this constructor's body and not in the base's, because a virtual
    // call made while the base is being built would not reach the GetColumnsSet below. The header
    // would then be set up without the account's set of presentations.
    PresentedDetail(QLRCompte& compte, QLRDetailFilter* filter)
        : QLRCompteDetail(compte, &compte, &compte, filter, 0, 0, 0, nullptr, nullptr, true) {
        CreateViews(nullptr, nullptr, nullptr);
    }
    CPResourceSet* GetColumnsSet() override { return GetCompte().GetListColumnsSet(); }
};

// The fixture installs process-wide hooks in its constructor and takes them off in its destructor,
// so a test may replace one of them and leave the clean-up to the fixture. Alert sounds are
// counted in place of being played, which lets tests check that a refused action beeps.
class DetailModuleTest : public testing_detail::DetailTest {
protected:
    DetailModuleTest() {
        platform::EnsureApplication();
        platform::SetViewAnimationAvailable(false);
        SetMenuListStringSource(GetEnumerationText);
        // The services are a member, hence already built when the constructor's body runs, and
        // they stay alive until after the destructor's body has taken them off again.
        SetDetailServices(&services);
        platform::SetAlertSoundSink([this] { ++beeps; });
    }
    ~DetailModuleTest() override {
        // The sink's lambda holds the fixture's address, so it must not stay installed once the
        // fixture is gone.
        platform::SetAlertSoundSink(nullptr);
        // The key source and the editor services below are set only by some tests. Putting them
        // back to null for every test keeps a pressed option key, or an editor that lived on a
        // test's stack, from reaching the next one.
        platform::SetKeyModifierSource(nullptr);
        SetDetailServices(nullptr);
        SetEditorServices(nullptr);
        SetMenuListStringSource(nullptr);
        platform::SetViewAnimationAvailable(true);
    }

    // A detail in its own window, deleted with the holder.
    struct Holder {
        QLRDetail* detail = nullptr;
        // Tests declare the account before the holder. Locals go in reverse order, so the detail
        // is released while its account still exists. A test that releases the detail by hand must
        // set this pointer to null, or it would be released twice.
        ~Holder() { QLRDetail::Release(detail); }
        QLRDetail* operator->() const { return detail; }
    };

    static QWidget* WindowOf(QLRDetail& detail) { return detail.GetWindow()->GetNSWindow()->GetWidget(); }

    // Gives the kinds of the lines in display order, joined by commas. As the tests use them, 3 is
    // an operation, 4 its VAT line, 5 a split line, 6 the split line's VAT, and 0 and 7 the
    // carried-forward balance and the gain. Items are numbered from 1.
    static std::string Kinds(QLRDetail& detail) {
        std::string text;
        for (std::uint32_t index = 1; index <= detail.CountItems(); ++index)
            text += (text.empty() ? "" : ",") + std::to_string(detail.GetItem(index).kind);
        return text;
    }

    // Rows count from 1 here, while SelectRows and GetSelectedRows count from 0: the cell of row 1
    // belongs to the line selected by {0}. The bytes returned are in Mac Roman, where \x8E is an e
    // with an acute accent.
    static std::string Cell(QLRDetail& detail, std::int32_t row, std::int16_t column) {
        Str255 text;
        detail.GetListView()->GetCellText(row, column, text);
        return testing_pstring::Bytes(text);
    }

    // Pending events are handled first, so that the layout and drawing still waiting in the queue
    // are in the picture. An empty result is what the tests take for a failed picture.
    std::string Grab(QLRDetail& detail, const std::string& name) {
        testing_views::ProcessEvents();
        return testing_views::GrabToPng(WindowOf(detail), name);
    }

    RecordingDetailServices services;
    int beeps = 0;
};

TEST_F(DetailModuleTest, AFillSendsOneRefillAndKeepsTheTotals) {
    auto compte = New("Courant.cpt");
    AddWithSplit(*compte, "Achat", 100.0, 16.67, 40.0, 6.67);
    // The first flag lets in VAT lines and the second split lines; with both, a split operation
    // gives four lines. The statuses are bits, 1 shifted by the status: 0 gives 1, 1 gives 2 and 2
    // gives 4, so 7 takes all three. The argument after it is the side: 0 for expenses, 1 for
    // income, 2 for both.
    auto* filter = new QLRCompteDetailFilter(*compte, true, true, 7, 2, 2);
    // A detail built with new has no views and no lines until CreateViews is called, whereas
    // QLRCompteDetail::New returns one ready for use. The last argument hands the filter over to
    // the detail, which is why the tests never delete it.
    auto* detail = new QLRCompteDetail(*compte, compte.get(), compte.get(), filter, 0, 0, 1, nullptr, nullptr, true);
    Holder holder{detail};
    // The recorder has to be attached between the construction and CreateViews, since the fill it
    // counts happens in the latter. The fill must announce itself once as a whole and not line by
    // line.
    DetlRecorder recorder(*detail);
    detail->CreateViews(nullptr, nullptr, nullptr);
    EXPECT_EQ(std::count(recorder.numbers.begin(), recorder.numbers.end(), qlr_detail_message::kRefilled), 1);
    EXPECT_EQ(std::count(recorder.numbers.begin(), recorder.numbers.end(), qlr_detail_message::kLineAdded), 0);
    EXPECT_EQ(detail->CountItems(), 4u);

    ExtMontantSet totals;
    detail->GetTotals(totals);
    EXPECT_NEAR(totals.recette.engage, 100.0, 1e-9);
    // The three amounts are added so that one check covers them. It stands for "nothing else was
    // counted", as the operation is an income with a single status.
    EXPECT_NEAR(totals.depense.engage + totals.recette.prevu + totals.recette.pointe, 0.0, 1e-9);
    TvaMontant pair;
    detail->GetVATTotals(pair);
    // Without VAT the operation is worth 100 - 16.67 = 83.33. Its split line takes 40 - 6.67 =
    // 33.33 of that, which leaves 50.00 for the operation's own amount line.
    EXPECT_NEAR(pair.ht, 83.33, 1e-9);
    EXPECT_NEAR(pair.tva, 16.67, 1e-9);

    // Removing the amount line of an operation leaves its VAT line, and the totals follow.
    const DetailItem first = detail->GetItem(1);
    // The line is found by its kind, account, operation and split line, 0 standing for the
    // operation itself. The 50.0 is the amount that leaves the totals: 83.33 - 50.00 = 33.33, the
    // split line's part. The item was copied beforehand, so its fields can still be used after the
    // line is gone.
    detail->RemoveItem(qlr_detail_line::kOperation, first.compte, first.operation, 0, first.date, first.status, false,
                       50.0);
    EXPECT_EQ(Kinds(*detail), "4,5,6");
    detail->GetVATTotals(pair);
    EXPECT_NEAR(pair.ht, 33.33, 1e-9);
    EXPECT_EQ(recorder.numbers.back(), qlr_detail_message::kLineRemoved);

    // A line that is not there changes nothing and sends nothing.
    recorder.numbers.clear();
    detail->RemoveItem(qlr_detail_line::kOperation, first.compte, first.operation, 0, first.date, first.status, false,
                       50.0);
    EXPECT_TRUE(recorder.numbers.empty());
    EXPECT_FALSE(Grab(*detail, "detail-account-by-income").empty());
}

TEST_F(DetailModuleTest, SortingIsStableAndTheRunningBalanceFollowsTheOrder) {
    auto compte = New("Courant.cpt");
    // The account gets the rent before the older salary, so a detail that merely kept the
    // account's order would fail the date checks below.
    Add(*compte, "Loyer", -500.0, 1, kNow, -83.33);
    Add(*compte, "Salaire", 1200.0, 1, kNow - kDay);
    Add(*compte, "Courses", -42.5, 0, kNow + kDay);
    Holder detail{QLRCompteDetail::New(*compte, new QLRCompteDetailFilter(*compte, true, false, 7, 2, 2), 0, nullptr,
                                       nullptr, true)};
    // By date: the salary, then the rent and its VAT (kind order breaks the tie), then the shopping.
    EXPECT_EQ(Kinds(*detail.detail), "3,3,4,3");
    EXPECT_EQ(Cell(*detail.detail, 1, col::kLibelle), "Salaire");
    EXPECT_EQ(Cell(*detail.detail, 1, col::kSolde), "1200,00");
    // 1200,00 - 500,00 - 42,50 = 657,50. The VAT of 83,33 is a part of the rent's 500,00, so the
    // rent and its VAT line together take off 500,00 and no more.
    EXPECT_EQ(Cell(*detail.detail, 4, col::kSolde), "657,50");

    detail->SetSortOrder(list_column::kDate, false);
    EXPECT_EQ(Kinds(*detail.detail), "3,4,3,3") << "descending reverses the tie-break too";
    EXPECT_EQ(Cell(*detail.detail, 1, col::kSolde), "657,50") << "the first row carries the total";
    // In descending order the balance still accumulates from the oldest line, which now stands
    // last: it starts at 1200,00 on row 4 and grows upwards to the total on row 1.
    EXPECT_EQ(Cell(*detail.detail, 4, col::kSolde), "1200,00");

    detail->SetSortOrder(list_column::kLibelle, true);
    EXPECT_EQ(Cell(*detail.detail, 1, col::kLibelle), "Courses");
    // A new line lands at its place after the lines it ties with.
    Add(*compte, "Courses", -1.0, 1, kNow + 2 * kDay);
    EXPECT_EQ(Cell(*detail.detail, 2, col::kLibelle), "Courses");
    // The amount tells the two "Courses" lines apart: the earlier one has -42,50 and keeps row 1.
    // No refresh is asked for, as the open detail follows the account's additions by itself.
    EXPECT_EQ(Cell(*detail.detail, 2, col::kMontant), "-1,00");
}

// Many lines over days years apart, with their VAT lines: by date each line follows those of an
// earlier day or kind, and lines that tie keep the order in which the account holds them.
TEST_F(DetailModuleTest, ADateOrderOfManyLinesPutsTiesInTheAccountsOrder) {
    auto compte = New("Courant.cpt");
    // Nine day offsets, from one day to decades and on both sides of kNow, so that an order which
    // only holds for close or later dates would be noticed.
    const std::int64_t offsets[] = {0, 1, -1, 31, 400, -3000, 5000, -20000, -366};
    // As 7 and 9 share no factor, i * 7 % 9 goes through all nine offsets in a scattered order,
    // and 120 lines put 13 or 14 operations on each day. The VAT falls on multiples of 3, which
    // land on offsets 0, 31 and 5000 only: on those days every operation has a VAT line.
    for (int i = 0; i < 120; ++i)
        Add(*compte, "Ligne " + std::to_string(i), -1.0 - i, 1, kNow + offsets[i * 7 % 9] * kDay,
            i % 3 == 0 ? -0.5 : 0.0);
    Holder detail{QLRCompteDetail::New(*compte, new QLRCompteDetailFilter(*compte, true, false, 7, 2, 2), 0, nullptr,
                                       nullptr, true)};
    for (const bool ascending : {true, false}) {
        detail->SetSortOrder(list_column::kDate, ascending);
        // 120 operations and 40 VAT lines, one for each multiple of 3 below 120.
        ASSERT_EQ(detail->CountItems(), 160u);
        // Comparing each line with the one before it is enough to prove the order of the whole
        // list.
        for (std::uint32_t index = 2; index <= detail->CountItems(); ++index) {
            const DetailItem before = detail->GetItem(index - 1);
            const DetailItem after = detail->GetItem(index);
            // Date and kind form the rank, and the operation's position is left out of it on
            // purpose: the direction of the sort applies to the rank alone.
            const auto rank = [](const DetailItem& item) {
                return std::make_pair(CPDateSortKey(item.date, false), item.kind);
            };
            // Lines of equal rank must follow the account's order in both directions. A descending
            // order obtained by reversing the ascending list would pass the rank check and fail
            // here.
            if (rank(before) == rank(after))
                EXPECT_LT(before.operation, after.operation) << "row " << index;
            else
                EXPECT_EQ(rank(before) < rank(after), ascending) << "row " << index;
        }
    }
}

// A refill keeps the room of the lines it empties: what it shows is the account as it is now,
// sorted, never a line left from before.
TEST_F(DetailModuleTest, ARefillShowsTheAccountAsItIsNow) {
    auto compte = New("Courant.cpt");
    Add(*compte, "Loyer", -500.0, 1, kNow + kDay);
    // The position is kept because the account deletes an operation by it, and the salary is
    // chosen because it stands in the middle once sorted.
    const std::uint32_t salary = Add(*compte, "Salaire", 1200.0, 1, kNow);
    Add(*compte, "Courses", -42.5, 1, kNow - kDay);
    Holder detail{QLRCompteDetail::New(*compte, new QLRCompteDetailFilter(*compte, true, false, 7, 2, 2), 0, nullptr,
                                       nullptr, true)};
    ASSERT_EQ(detail->CountItems(), 3u);
    EXPECT_EQ(Cell(*detail.detail, 1, col::kLibelle), "Courses");

    compte->DeleteOperation(salary);
    // Clearing and then refreshing forces a whole new fill. Going from three lines to two would
    // reveal a former third line if the count or the contents were taken from the earlier fill.
    detail->ClearItems();
    detail->Refresh();
    ASSERT_EQ(detail->CountItems(), 2u);
    EXPECT_EQ(Cell(*detail.detail, 1, col::kLibelle), "Courses");
    EXPECT_EQ(Cell(*detail.detail, 2, col::kLibelle), "Loyer");

    // The list now grows back to three lines. The newest entry has the earliest date, so it must
    // come first, which shows that the refill sorts again and does not append.
    Add(*compte, "Essence", -20.0, 1, kNow - 2 * kDay);
    detail->ClearItems();
    detail->Refresh();
    ASSERT_EQ(detail->CountItems(), 3u);
    EXPECT_EQ(Cell(*detail.detail, 1, col::kLibelle), "Essence");
    EXPECT_EQ(Cell(*detail.detail, 3, col::kLibelle), "Loyer");
    // -20,00 - 42,50 - 500,00 = -562,50; the deleted salary has no part in the balance.
    EXPECT_EQ(Cell(*detail.detail, 3, col::kSolde), "-562,50");
}

TEST_F(DetailModuleTest, SubDetailsCombineStatusesAndCloseWithTheirParent) {
    auto compte = New("Courant.cpt");
    Add(*compte, "Prevu", -10.0, 0);
    Add(*compte, "Pointe", 30.0, 2);
    Add(*compte, "Depense pointee", -5.0, 2);
    // Status bit 1 keeps only the planned line, so the sub-detail for the reconciled row has
    // nothing to take. It must still open, empty, and not be refused.
    Holder planned{QLRCompteDetail::New(*compte, new QLRCompteDetailFilter(*compte, false, false, 1, 2, 2), 0, nullptr,
                                        nullptr, true)};
    QLRDetail* empty = planned->OpenSubDetail(1);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->CountItems(), 0u) << "reconciled lines of a planned-only detail";
    // A refused row gives null and one beep, so callers have to check the result before they use
    // it.
    EXPECT_EQ(planned->OpenSubDetail(4), nullptr);
    EXPECT_EQ(beeps, 1) << "the panel's total only beeps";

    Holder all{QLRCompteDetail::New(*compte, new QLRCompteDetailFilter(*compte, false, false, 7, 2, 2), 0, nullptr,
                                    nullptr, true)};
    // Status bit 4 and side 1 ask for reconciled income. Of the three lines the planned -10 fails
    // on its status and the reconciled -5 on its side, which leaves the 30.
    auto* income = QLRDetail::NewForModule(*all.detail, new QLRSubDetailFilter(*all.detail, 4, 1, 2), 0, 0, 0,
                                           nullptr, nullptr, true);
    EXPECT_EQ(Kinds(*income), "3");
    Str255 description;
    income->GetFilterDescription(description);
    EXPECT_EQ(testing_pstring::Bytes(description), "Point\x8E,Recette");
    Str255 title;
    income->GetTitle(title);
    // A sub-detail's title is its parent's title followed by its own filter's description in
    // braces, so nested details can be traced back to the account.
    EXPECT_EQ(testing_pstring::Bytes(title), "Courant (Compte) {D\x8Etail : TTC} {D\x8Etail : Point\x8E,Recette}");
    // Released before its parent because its filter reads the parent's lines. The list of
    // sub-details checked next then holds only the one opened through the panel.
    QLRDetail::Release(income);

    QLRDetail* sub = all->OpenSubDetail(1);
    ASSERT_EQ(all->GetSubDetails().size(), 1u);
    // Both reconciled lines, 30 and -5: the panel's row chooses a status and leaves both sides in.
    EXPECT_EQ(sub->CountItems(), 2u);
    EXPECT_FALSE(Grab(*sub, "detail-sub-detail").empty());
    // Closing the parent closes the sub-detail, which reads its lines.
    QLRDetail::Release(all.detail);
    // The holder's destructor still runs at the end of the test, and must not release the same
    // detail again.
    all.detail = nullptr;
}

TEST_F(DetailModuleTest, ColumnsFollowTheAmountColumnTheSideAndTheCurrency) {
    auto compte = New("Courant.cpt");
    Add(*compte, "Loyer", -500.0);
    Holder both{new PresentedDetail(*compte, new QLRCompteDetailFilter(*compte, false, false, 7, 2, 2))};
    QLRDetailListHeader& header = both->GetHeader();
    EXPECT_TRUE(header.IsShown(col::kMontant));
    EXPECT_FALSE(header.IsShown(col::kDepense));
    // The amount column and the expense and income pair stand in for each other: hiding the one
    // brings out the other two, and hiding either of the pair brings the single column back. A
    // detail for both sides is thus not left without amounts.
    header.ChooseColumnMenuItem(col::kMontant, QLRDetailListHeader::kHideColumn);
    EXPECT_FALSE(header.IsShown(col::kMontant));
    EXPECT_TRUE(header.IsShown(col::kDepense));
    EXPECT_TRUE(header.IsShown(col::kRecette));
    header.ChooseColumnMenuItem(col::kRecette, QLRDetailListHeader::kHideColumn);
    EXPECT_TRUE(header.IsShown(col::kMontant));
    EXPECT_FALSE(header.IsShown(col::kDepense));
    EXPECT_FALSE(header.IsShown(col::kRecette));
    EXPECT_FALSE(header.IsShown(col::kMontantDevise)) << "no display currency apart";

    // Stored with "Montant" hidden, an expense-only detail still shows it.
    header.ChooseColumnMenuItem(col::kMontant, QLRDetailListHeader::kHideColumn);
    // Writing under the identifier that the name already has replaces the stored presentation.
    // This relies on the first PresentedDetail having stored one when it was created. The name
    // comes from the string list, as the detail's own does.
    both->GetColumnsSet()->PutArray(both->GetColumnsSet()->GetIDByName(
                                        CPPString::FromStringList(363, 2).GetPtr()),
                                    CPPString::FromStringList(363, 2).GetPtr(), header.GetItems());
    // Side 0 keeps expenses only. The pair of columns would have one side empty here, so the
    // single amount column wins over the stored choice.
    Holder expenses{new PresentedDetail(*compte, new QLRCompteDetailFilter(*compte, false, false, 7, 0, 2))};
    EXPECT_TRUE(expenses->GetHeader().IsShown(col::kMontant));
    EXPECT_FALSE(expenses->GetHeader().IsShown(col::kDepense));

    // A display currency unlike the default shows the currency column.
    group.AddDevise(2, "USD", 0.5, 2.0, "Dollar", "$");
    auto* filter = new QLRCompteDetailFilter(*compte, false, false, 7, 2, 2);
    // The other details in these tests pass 0 for both currency codes. Here they differ, and that
    // difference is what brings out the currency column.
    auto* dollars = new QLRCompteDetail(*compte, compte.get(), compte.get(), filter, FourCC("EUR "), FourCC("USD "), 0,
                                        nullptr, nullptr, true);
    Holder converted{dollars};
    dollars->CreateViews(nullptr, nullptr, nullptr);
    EXPECT_TRUE(dollars->GetHeader().IsShown(col::kMontantDevise));
}

TEST_F(DetailModuleTest, TheFirstDetailStoresTheDefaultPresentationTheNextReadsIt) {
    auto compte = New("Courant.cpt");
    CPResourceSet* set = compte->GetListColumnsSet();
    ASSERT_NE(set, nullptr);
    const CPPString name = CPPString::FromStringList(363, 2);
    // The set has to be without a presentation at the start, or finding one after the first detail
    // would prove nothing.
    ASSERT_FALSE(set->ExistsNamed(name.GetPtr()));
    {
        // The first detail ends with this block, so whatever the next one knows about columns can
        // only come from the account's set.
        Holder first{new PresentedDetail(*compte, new QLRCompteDetailFilter(*compte, false, false, 7, 2, 2))};
        EXPECT_TRUE(set->ExistsNamed(name.GetPtr()));
        QLRDetailListHeader& header = first->GetHeader();
        // Showing a column changes this header alone; the PutArray that follows is what makes the
        // change last beyond the detail.
        header.ShowColumn(col::kReleve, true);
        set->PutArray(set->GetIDByName(name.GetPtr()), name.GetPtr(), header.GetItems());
    }
    Holder next{new PresentedDetail(*compte, new QLRCompteDetailFilter(*compte, false, false, 7, 2, 2))};
    EXPECT_TRUE(next->GetHeader().IsShown(col::kReleve));
}

TEST_F(DetailModuleTest, TheBottomStripCountsLinesAndTheSelection) {
    auto compte = New("Courant.cpt");
    Add(*compte, "A", -12.5, 1, kNow - kDay);
    Add(*compte, "B", 20.0, 1, kNow);
    Add(*compte, "C", 7.0, 1, kNow + kDay);
    Holder detail{QLRCompteDetail::New(*compte, new QLRCompteDetailFilter(*compte, false, false, 7, 2, 2), 0, nullptr,
                                       nullptr, true)};
    // The text gives the lines, the selected ones, their total, then expenses and income apart:
    // rows 0 and 1 give -12,50 + 20,00 = 7,50. The literals are cut after \x8E because a
    // hexadecimal escape takes in all the hexadecimal digits after it, and the next letter, e, is
    // one.
    const struct {
        std::vector<std::int32_t> rows;
        const char* text;
    } selections[] = {
        {{0}, "3 lignes, 1 s\x8Electionn\x8E" "e(s) pour un total de -12,50 (-12,50 ; +0,00)"},
        // No expense reads 0,00 after the expenses' minus sign, not -0,00.
        {{}, "3 lignes, 0 s\x8Electionn\x8E" "e(s) pour un total de 0,00 (0,00 ; +0,00)"},
        {{1, 2}, "3 lignes, 2 s\x8Electionn\x8E" "e(s) pour un total de 27,00 (0,00 ; +27,00)"},
        {{0, 1}, "3 lignes, 2 s\x8Electionn\x8E" "e(s) pour un total de 7,50 (-12,50 ; +20,00)"},
    };
    for (const auto& selection : selections) {
        // The strip is read right after the selection changes, without handling events, so it must
        // be brought up to date during the call itself.
        detail->SelectRows(selection.rows);
        EXPECT_EQ(testing_pstring::Bytes(detail->GetBottomView()->GetText().GetPtr()), selection.text);
    }
    detail->SelectRows({0});

    // The three panels of totals, in pictures.
    for (std::uint8_t mode = 0; mode < 3; ++mode) {
        detail->SetTotalsMode(mode);
        detail->GetTotauxView()->RefreshPanels();
        EXPECT_FALSE(Grab(*detail.detail, "detail-account-totals-" + std::to_string(mode)).empty());
    }
    CPPString label;
    CPPString amount;
    // The panel is read in mode 2, the last one the loop has set. Only one of the three lines is
    // an expense, and it is also the one selected, so the amount is -12,50.
    detail->GetTotauxView()->GetCellTexts(2, 1, label, amount);
    EXPECT_EQ(testing_pstring::Bytes(label.GetPtr()), "D\x8Epense");
    EXPECT_EQ(testing_pstring::Bytes(amount.GetPtr()), "-12,50");
}

// Without services of its own a detail deletes through the operation list's action: the question
// is asked, the line goes, and "Annuler" brings it back.
TEST_F(DetailModuleTest, TheApplicationsDeletionAsksAndIsUndone) {
    // Taking the recording services off makes the detail fall back on the application's own, so
    // the operation really leaves the account.
    SetDetailServices(nullptr);
    auto compte = New("Courant.cpt");
    Add(*compte, "Courses", -10.0);
    Add(*compte, "Essence", -20.0);
    Holder detail{QLRCompteDetail::New(*compte, new QLRCompteDetailFilter(*compte, false, false, 7, 2, 2), 0,
                                       nullptr, nullptr, true)};
    ASSERT_EQ(Kinds(*detail.detail), "3,3");
    detail->SelectRows({0});
    // The answer has to be ready before the deletion starts, because the question is asked within
    // the call. The 1 is the button pressed. The alert's text is in UTF-8, where the accented e
    // takes two bytes, unlike the Mac Roman texts of the detail.
    prompts.ExpectAlert("Confirmez-vous la suppression d'une ou plusieurs op\xC3\xA9rations ?", 1);
    detail->DeleteLines();
    EXPECT_EQ(compte->CountOperations(), 1);
    EXPECT_EQ(Kinds(*detail.detail), "3");
    detail->ProcessCommand(undo_command::kCommand);
    EXPECT_EQ(compte->CountOperations(), 2);
    EXPECT_EQ(Kinds(*detail.detail), "3,3");
}

TEST_F(DetailModuleTest, BalanceLinesAreNeverEditedFoundOrDeleted) {
    auto compte = New("Courant.cpt");
    MontantSet reports;
    reports.Set(0.0, 0.0, 100.0);
    compte->SetReport(reports);
    Add(*compte, "Courses", -10.0);
    Holder detail{QLRCompteDetail::New(*compte, new QLRCompteTotalDetailFilter(*compte, false, false, 4, 2), 0,
                                       nullptr, nullptr, true)};
    // The filter takes reconciled lines only and the added operation is not one, so the two
    // balance lines are left alone: the carried-forward balance first and the gain last.
    ASSERT_EQ(Kinds(*detail.detail), "0,7");
    detail->SelectRows({0});
    bool enabled = true;
    bool marked = false;
    detail->ValidateCommand(qlr_detail_command::kEdit, enabled, marked);
    EXPECT_FALSE(enabled);
    detail->ValidateCommand(qlr_detail_command::kDelete, enabled, marked);
    EXPECT_FALSE(enabled);
    // With nothing but a balance line selected, the detail refuses by a beep and does not call the
    // service with an empty list. The log checked below would show such a call.
    detail->DeleteLines();
    EXPECT_EQ(beeps, 1);
    detail->ShowInList();
    EXPECT_EQ(beeps, 2);
    detail->SelectRows({1});
    detail->EditLine();
    EXPECT_EQ(beeps, 3) << "a gain line beeps";
    EXPECT_TRUE(services.log.empty());
    // A carried-forward balance goes to the account's balances.
    detail->EditBalanceLine(detail->GetItem(1));
    EXPECT_EQ(services.log, (std::vector<std::string>{"edit reports"}));
}

TEST_F(DetailModuleTest, FindSelectsTheNextMatchingOperationNeverABalanceLine) {
    auto compte = New("Courant.cpt");
    MontantSet reports;
    reports.Set(0.0, 0.0, 100.0);
    compte->SetReport(reports);
    // Status 2 is the one that the filter's bit 4 lets through. The two rents are set on either
    // side of the salary, so finding the second one means passing over a line that does not match.
    Add(*compte, "Loyer mars", -500.0, 2, kNow - kDay);
    Add(*compte, "Salaire", 1200.0, 2, kNow);
    Add(*compte, "Loyer avril", -500.0, 2, kNow + kDay);
    // Declared before the holder, the editor outlives the detail that asks it for masks.
    ScriptedMaskEditor editor;
    SetEditorServices(&editor);
    Holder detail{QLRCompteDetail::New(*compte, new QLRCompteTotalDetailFilter(*compte, false, false, 4, 2), 0,
                                       nullptr, nullptr, true)};
    // The balance lines sort by their kind around the operations.
    ASSERT_EQ(Kinds(*detail.detail), "0,3,3,3,7");

    editor.word = "Loyer";
    EXPECT_TRUE(detail->ProcessCommandIfEnabled(qlr_detail_command::kFind));
    EXPECT_EQ(detail->GetSelectedRows(), (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(detail->ProcessCommandIfEnabled(qlr_detail_command::kFindAgain));
    // The search goes on after the selected row: from row 1 it passes the salary on row 2 and
    // stops at row 3.
    EXPECT_EQ(detail->GetSelectedRows(), (std::vector<std::int32_t>{3}));
    EXPECT_EQ(beeps, 0);
    // Below row 3 there is only the gain line. The search beeps and does not return to the match
    // on row 1.
    detail->FindAgain();
    EXPECT_EQ(beeps, 1) << "nothing more matches";

    // A match-everything mask still skips the balance lines.
    editor.word = "";
    // A new search does not go on from the row selected before. It stops at row 1 and not at row
    // 0, because the carried-forward balance is not a candidate even when the mask takes
    // everything.
    detail->Find();
    EXPECT_EQ(detail->GetSelectedRows(), (std::vector<std::int32_t>{1}));
    // Return edits the line, Return with the option key shows it in the list.
    detail->HandleKey(13, 0);
    EXPECT_EQ(services.log, (std::vector<std::string>{"edit operation"}));
}

TEST_F(DetailModuleTest, APrintedPageHasTheTitleTheTotalsAndTheLines) {
    auto compte = New("Courant.cpt");
    // One line a day with amounts from -1 to -60, enough to need more than one page and with -1,00
    // on the earliest line.
    for (int n = 0; n < 60; ++n)
        Add(*compte, "Ligne " + std::to_string(n), -1.0 - n, 1, kNow + static_cast<CPDate>(n) * kDay);
    Holder detail{QLRCompteDetail::New(*compte, new QLRCompteDetailFilter(*compte, false, false, 7, 2, 2), 1, nullptr,
                                       nullptr, true)};
    const Rect page{0, 0, 800, 560};
    Rect header;
    Rect totals;
    Rect list;
    Rect footer;
    detail->GetPrintLayout(page, header, totals, list, footer);
    // The areas touch one another from top to bottom, except that the list ends one unit above the
    // footer. A gap or an overlap would cost lines or print one area over another.
    EXPECT_EQ(totals.top, header.bottom);
    EXPECT_EQ(list.top, totals.bottom);
    EXPECT_EQ(list.bottom, footer.top - 1);
    const std::int32_t pages = detail->CountPrintPages(page);
    EXPECT_GE(pages, 2);

    testing_views::RecordingContext context;
    CPQuartzGraphicEnv env(&context, page, true);
    detail->PrintPage(env, page, 1);
    // The texts drawn are joined with a bar after each, so a search can also check what was drawn
    // next to what: the amount followed at once by the bullet means both belong to the same line.
    std::string shown;
    for (const auto& call : context.Named("ShowText"))
        shown += call.text + "|";
    EXPECT_NE(shown.find("Courant (Compte)"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Recette"), std::string::npos) << "the totals on the first page";
    EXPECT_NE(shown.find("15/05/24|"), std::string::npos) << shown;
    EXPECT_NE(shown.find("-1,00|\xE2\x80\xA2"), std::string::npos) << "amount and committed mark: " << shown;
    // Pages count from 1, and the total printed must agree with what CountPrintPages gave for the
    // same page rectangle.
    EXPECT_NE(shown.find("Page 1/" + std::to_string(pages)), std::string::npos) << shown;
}

TEST_F(DetailModuleTest, DeletingCollectsEachOperationOnce) {
    auto compte = New("Courant.cpt");
    std::uint32_t splitAt = 0;
    const std::uint32_t achat = AddWithSplit(*compte, "Achat", 100.0, 16.67, 40.0, 6.67, 1, &splitAt);
    Holder detail{QLRCompteDetail::New(*compte, new QLRCompteDetailFilter(*compte, true, true, 7, 2, 2), 0, nullptr,
                                       nullptr, true)};
    // The four rows are the operation, its VAT, its split line and the split line's VAT. Deleting
    // the operation takes the other three with it, so only the operation is passed on, with 0 for
    // its split line.
    detail->SelectRows({0, 1, 2, 3});
    detail->DeleteLines();
    EXPECT_EQ(services.log, (std::vector<std::string>{"delete 3/" + std::to_string(achat) + "/0"}));
    services.log.clear();
    // Without the operation's own rows, the split line stands for itself and its VAT row: one line
    // of kind 5, with the position that AddWithSplit gave back.
    detail->SelectRows({2, 3});
    detail->DeleteLines();
    EXPECT_EQ(services.log,
              (std::vector<std::string>{"delete 5/" + std::to_string(achat) + "/" + std::to_string(splitAt)}));
}

TEST_F(DetailModuleTest, CommandsGoThroughTheirServices) {
    auto compte = New("Courant.cpt");
    Add(*compte, "Courses", -10.0);
    Holder detail{QLRCompteDetail::New(*compte, new QLRCompteDetailFilter(*compte, false, false, 7, 2, 2), 0, nullptr,
                                       nullptr, true)};
    // The flag starts as true, so the false expected next can only be the detail's answer and not
    // a value left untouched.
    bool enabled = true;
    bool marked = false;
    detail->ValidateCommand(qlr_detail_command::kCopy, enabled, marked);
    EXPECT_FALSE(enabled) << "nothing selected";
    detail->SelectRows({0});
    for (std::int32_t command : {qlr_detail_command::kCopy, qlr_detail_command::kExport, qlr_detail_command::kEdit})
        EXPECT_TRUE(detail->ProcessCommandIfEnabled(command));
    detail->CreatePrintPreview();
    EXPECT_EQ(services.log, (std::vector<std::string>{"copy", "export Courant (Compte) {D\x8Etail : TTC}",
                                                      "edit operation", "preview Courant (Compte) {D\x8Etail : TTC}"}));
    // No mask editor is installed in this test. The test of the new search installs one and finds
    // kNewSearch enabled.
    for (std::int32_t command : {qlr_detail_command::kNewSearch, qlr_detail_command::kNewWindow}) {
        detail->ValidateCommand(command, enabled, marked);
        EXPECT_FALSE(enabled) << command;
    }
    detail->ValidateCommand(qlr_detail_command::kShowTotals, enabled, marked);
    EXPECT_TRUE(marked);
    // The command switches the totals: ticked before, they are off after one call.
    detail->ProcessCommand(qlr_detail_command::kShowTotals);
    EXPECT_FALSE(detail->GetShowTotals());
}

// The application's own services: the list's actions.
TEST_F(DetailModuleTest, CopyAndExportTakeTheShownColumnsOfTheRows) {
    auto compte = New("Courant.cpt");
    Add(*compte, "Loyer", -500.0, 1, kNow);
    Add(*compte, "Paie", 2000.0, 1, kNow + kDay);
    SetDetailServices(nullptr);
    Holder detail{QLRCompteDetail::New(*compte, new QLRCompteDetailFilter(*compte, false, false, 7, 2, 2), 0, nullptr,
                                       nullptr, true)};
    ASSERT_EQ(detail->CountItems(), 2u);
    // The fallback text keeps an absent clipboard entry apart from an empty one when a check
    // fails.
    const auto clipboard = [] { return platform::GetClipboardService().GetData("").value_or("<none>"); };
    // Cuts the text at carriage returns. A return at the very end gives no empty record after it:
    // "a\rb\r" gives "a" and "b". A last record without a return is kept as well, since substr
    // stops at the end of the text.
    const auto records = [](const std::string& text) {
        std::vector<std::string> lines;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find('\r', start);
            lines.push_back(text.substr(start, end - start));
            start = end == std::string::npos ? text.size() : end + 1;
        }
        return lines;
    };
    // Tabs stand between fields, so a record with n tabs has n + 1 fields, and hidden columns show
    // up as a lower count. The cast matches the type that the header counts its columns in.
    const auto fieldCount = [](const std::string& record) {
        return static_cast<std::int16_t>(std::count(record.begin(), record.end(), '\t') + 1);
    };

    detail->SelectRows({1});
    EXPECT_TRUE(detail->ProcessCommandIfEnabled(qlr_detail_command::kCopy));
    const std::string copied = clipboard();
    ASSERT_FALSE(copied.empty());
    EXPECT_EQ(copied.back(), '\r');
    EXPECT_EQ(copied.find('\n'), std::string::npos) << "records end with a carriage return alone";
    const std::vector<std::string> one = records(copied);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NE(one[0].find("Paie"), std::string::npos);
    EXPECT_EQ(one[0].find("Loyer"), std::string::npos);
    // One field for each visible column, even where the cell is empty, so that the columns stay
    // lined up in the program the text is pasted into.
    EXPECT_EQ(fieldCount(one[0]), detail->GetHeader().CountVisibleColumns());
    bool enabled = true;
    bool marked = false;
    detail->ValidateCommand(11, enabled, marked);
    EXPECT_FALSE(enabled) << "a copy is never kept for undo";

    // Dragged rows carry the same text.
    CPLineArray dragged;
    // Dragged lines count from 0 like the selection, so 1 is the second row, the same "Paie" line
    // as was copied.
    const long second = 1;
    dragged.AddItem(second);
    EXPECT_EQ(detail->GetListView()->GetRowsText(dragged), copied);

    // A hidden column is left out.
    detail->GetHeader().ShowColumn(col::kLibelle, false);
    detail->ProcessCommandIfEnabled(qlr_detail_command::kCopy);
    EXPECT_EQ(clipboard().find("Paie"), std::string::npos);
    EXPECT_EQ(fieldCount(records(clipboard())[0]), fieldCount(one[0]) - 1);
    // The column is shown again because the exported rows are compared further down with the
    // record copied while it was visible.
    detail->GetHeader().ShowColumn(col::kLibelle, true);

    // Export: nothing selected writes every row over the whole former file and selects nothing
    // after; a selection writes its rows and stays; a cancelled chooser writes nothing.
    const std::string path = Path("Export.txt");
    // The former file is made far longer than two records. Writing over it without cutting it
    // short would leave some of the x's at its end.
    testing_files::WriteFileText(path, std::string(4000, 'x'));
    detail->SelectRows({});
    prompts.ExpectSaveFile(path);
    detail->ExportLines();
    std::string exported = testing_files::ReadFileText(path);
    EXPECT_EQ(exported.find('x'), std::string::npos) << "the former file is replaced whole";
    const std::vector<std::string> both = records(exported);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_NE(both[0].find("Loyer"), std::string::npos);
    // Copy and export must write the same record for the same row, tabs and fields included.
    EXPECT_EQ(both[1], one[0]);
    EXPECT_TRUE(detail->GetSelectedRows().empty());
    detail->SelectRows({0});
    prompts.ExpectSaveFile(path);
    detail->ExportLines();
    EXPECT_EQ(records(testing_files::ReadFileText(path)).size(), 1u);
    // Exporting a selection leaves it in place, whereas the export of every row above ended with
    // nothing selected.
    EXPECT_EQ(detail->GetSelectedRows(), std::vector<std::int32_t>{0});
    prompts.ExpectSaveFile(std::nullopt);
    testing_files::WriteFileText(path, "kept");
    detail->ExportLines();
    EXPECT_EQ(testing_files::ReadFileText(path), "kept");
    detail->ValidateCommand(11, enabled, marked);
    EXPECT_FALSE(enabled) << "nor an export";
}

TEST_F(DetailModuleTest, ANotesTextIsTheHelpOfItsMark) {
    auto compte = New("Courant.cpt");
    std::uint32_t splitAt = 0;
    const std::uint32_t achat = AddWithSplit(*compte, "Achat", -120.0, 0.0, -20.0, 0.0, 1, &splitAt);
    Add(*compte, "Loyer", -500.0, 1, kNow + kDay);
    // The position of a split line follows the operation's: 0 puts the note on the operation
    // itself, splitAt on its split line. Each of the two lines must then show its own note and not
    // the other's.
    compte->SetNote(FourCC("repo"), achat, 0, CPText::FromPString(testing_pstring::P("A rembourser").GetPtr()),
                    QLRSmallNoteInfos());
    compte->SetNote(FourCC("poss"), achat, splitAt, CPText::FromPString(testing_pstring::P("Garantie").GetPtr()),
                    QLRSmallNoteInfos());
    Holder detail{QLRCompteDetail::New(*compte, new QLRCompteDetailFilter(*compte, false, true, 7, 2, 2), 0, nullptr,
                                       nullptr, true)};
    ASSERT_EQ(Kinds(*detail.detail), "3,5,3");
    const struct {
        std::int32_t line;
        std::int16_t column;
        const char* help;  // none: the cell has no help of its own
    } cases[] = {
        {1, col::kNote, "A rembourser"},
        {2, col::kNote, "Garantie"},
        {3, col::kNote, nullptr},  // no note
        {1, col::kLibelle, nullptr},
        {4, col::kNote, nullptr},  // past the lines
    };
    for (const auto& c : cases) {
        CPPString text;
        const bool found = detail->GetListView()->GetCellHelp(c.line, c.column, text);
        EXPECT_EQ(found, c.help != nullptr) << c.line << "/" << c.column;
        // Both conditions are needed: if help were found where none is expected, the check above
        // reports it, and the comparison with a null text is avoided.
        if (found && c.help != nullptr) {
            EXPECT_EQ(testing_pstring::Bytes(text.GetPtr()), c.help) << c.line;
        }
    }
    CPPString help;
    PaneRect area;
    // The point lies far outside the lines, so there is no cell to ask and the list falls back on
    // the help for the list as a whole.
    EXPECT_TRUE(detail->GetListView()->GetHelpText(Point{30000, 30000}, help, area));
    EXPECT_EQ(testing_pstring::Bytes(help.GetPtr()),
              "Liste des op\x8Erations et sous op\x8Erations constituant le d\x8Etail.");
}

// A detail shown in a pane with a toolbar: the currency pop-up and the note and attachment
// pull-downs.
class ToolbarDetail : public QLRCompteDetail {
public:
    // The controls are members, built after the base and before the constructor's body, so they
    // exist with all their items when CreateViews runs. The getters below can therefore hand out
    // their addresses at any time after construction.
    ToolbarDetail(QLRCompte& compte, QLRDetailFilter* filter, CPPaneContainer* bar)
        : QLRCompteDetail(compte, &compte, &compte, filter, 0, 0, 0, nullptr, nullptr, true),
          devise(this, nullptr, qlr_detail_command::kDevise, nullptr, bar, 1, 0, 4, 120, 22, 0),
          notes(this, nullptr, qlr_detail_command::kNotesMenu, nullptr, bar, 2, 130, 4, 60, 22, 0),
          enclosures(this, nullptr, qlr_detail_command::kEnclosuresMenu, nullptr, bar, 3, 200, 4, 60, 22, 0) {
        // The order of the items matters, as a control's value is the number of its item, from 1.
        // The currencies must come in the group's order, and the items of the two pull-downs in
        // the order the commands expect.
        for (const char* name : {"Euro", "Dollar"})
            devise.AppendItem(testing_pstring::P(name).GetPtr(), true, false, false);
        for (const char* name : {"Afficher la note", "Supprimer la note"})
            notes.AppendItem(testing_pstring::P(name).GetPtr(), true, false, false);
        for (const char* name : {"Associer", "Afficher", "Ouvrir", "Supprimer"})
            enclosures.AppendItem(testing_pstring::P(name).GetPtr(), true, false, false);
        CreateViews(nullptr, nullptr, nullptr);
    }
    CPPopUpButton* GetDeviseControl() override { return &devise; }
    CPPopUpButton* GetNotesControl() override { return &notes; }
    CPPopUpButton* GetEnclosuresControl() override { return &enclosures; }

    CPPopUpButton devise;
    CPPullDownButton notes;
    CPPullDownButton enclosures;
};

TEST_F(DetailModuleTest, TheToolbarsCurrencyAndPullDownsDriveTheDetail) {
    // The dollar is added as currency 2, to agree with the second item of the pop-up.
    group.AddDevise(2, "USD", 2.0, 1.0, "Dollar", "$");
    auto compte = New("Courant.cpt");
    const std::uint32_t loyer = Add(*compte, "Loyer", -500.0);
    compte->SetNote(FourCC("repo"), loyer, 0, CPText::FromPString(testing_pstring::P("Janvier").GetPtr()),
                    QLRSmallNoteInfos());
    // Declared before the detail, the bar outlives the controls placed in it. The detail itself is
    // a local here, so it needs no holder.
    CPView bar(nullptr, nullptr, 1, 0, 0, 400, 30, 0);
    ToolbarDetail detail(*compte, new QLRCompteDetailFilter(*compte, false, false, 7, 2, 2), &bar);
    ASSERT_EQ(detail.GetGroup(), &group);
    const OSType dollar = group.GetDeviseCode(2);

    // The pop-up's choice becomes the detail's currency; a currency set elsewhere shows in it.
    detail.devise.SetValue(2);
    EXPECT_TRUE(detail.ProcessCommandIfEnabled(qlr_detail_command::kDevise));
    EXPECT_EQ(detail.GetDevise(), dollar);
    // The other direction: a currency set by a call moves the pop-up, so the control and the
    // detail do not drift apart.
    detail.SetDevise(group.GetDeviseCode(1));
    EXPECT_EQ(detail.devise.GetValue(), 1);
    detail.SetDevise(dollar);
    EXPECT_EQ(detail.devise.GetValue(), 2);

    // The pull-downs run their item's command and are put back to no choice.
    detail.SelectRows({0});
    // Item 2 of the notes is the removal. The pull-down has to return to 0 afterwards, or a later
    // command would run the old choice again.
    detail.notes.SetValue(2);
    EXPECT_TRUE(detail.ProcessCommandIfEnabled(qlr_detail_command::kNotesMenu));
    EXPECT_FALSE(compte->HasOperationNote(loyer));
    EXPECT_EQ(detail.notes.GetValue(), 0);
    const std::string path = Path("quittance.pdf");
    testing_files::WriteFileText(path, "%PDF");
    // The file chooser's answer is queued before the command, which opens the chooser while it
    // runs.
    prompts.ExpectOpenFile(path);
    detail.SelectRows({0});
    detail.enclosures.SetValue(1);
    EXPECT_TRUE(detail.ProcessCommandIfEnabled(qlr_detail_command::kEnclosuresMenu));
    EXPECT_TRUE(compte->HasOperationFile(loyer));
    EXPECT_EQ(detail.enclosures.GetValue(), 0);
    // No choice runs nothing.
    detail.SelectRows({0});
    // The pull-down is at 0 after the command before. The command counts as handled, yet no
    // chooser opens, as none is prepared, and the file stays attached.
    EXPECT_TRUE(detail.ProcessCommandIfEnabled(qlr_detail_command::kEnclosuresMenu));
    EXPECT_TRUE(compte->HasOperationFile(loyer));
}

TEST_F(DetailModuleTest, NoteAndAttachmentActionsWorkOnceAndCannotBeUndone) {
    auto compte = New("Courant.cpt");
    const std::uint32_t achat = Add(*compte, "Achat", -120.0, 1, kNow, -20.0);
    const std::uint32_t loyer = Add(*compte, "Loyer", -500.0, 1, kNow + kDay);
    const std::uint32_t eau = Add(*compte, "Eau", -30.0, 1, kNow + 2 * kDay);
    compte->SetNote(FourCC("repo"), achat, 0, CPText::FromPString(testing_pstring::P("A rembourser").GetPtr()),
                    QLRSmallNoteInfos());
    ASSERT_TRUE(compte->HasOperationNote(achat));
    Holder detail{QLRCompteDetail::New(*compte, new QLRCompteDetailFilter(*compte, true, false, 7, 2, 2), 0, nullptr,
                                       nullptr, true)};
    ASSERT_EQ(Kinds(*detail.detail), "3,4,3,3");

    EXPECT_FALSE(Grab(*detail.detail, "detail-account-note").empty());
    // The operation and its VAT line: one note, removed once.
    CompteRecorder changes(*compte);
    // Rows 0 and 1 are both lines of the same operation. Working line by line would send two
    // changes, so the single message shows that the operations are gathered first.
    detail->SelectRows({0, 1});
    EXPECT_TRUE(detail->ProcessCommandIfEnabled(qlr_detail_command::kRemoveNote));
    EXPECT_FALSE(compte->HasOperationNote(achat));
    EXPECT_EQ(changes.Numbers(), (std::vector<std::int32_t>{qlr_compte_message::kOperationChanged}));
    bool enabled = true;
    bool marked = false;
    detail->ValidateCommand(11, enabled, marked);
    EXPECT_FALSE(enabled) << "nothing to undo";

    // A cancelled chooser changes nothing; one file chosen goes to every operation selected.
    const std::string path = Path("facture.pdf");
    testing_files::WriteFileText(path, "%PDF");
    // Rows 0, 2 and 3 are the three operations; row 1 is the VAT line of the first.
    detail->SelectRows({0, 2, 3});
    prompts.ExpectOpenFile(std::nullopt);
    EXPECT_TRUE(detail->ProcessCommandIfEnabled(qlr_detail_command::kSetEnclosure));
    for (std::uint32_t position : {achat, loyer, eau})
        EXPECT_FALSE(compte->HasOperationFile(position));
    // One answer is prepared for three operations, so the chooser may be opened only once.
    prompts.ExpectOpenFile(path);
    EXPECT_TRUE(detail->ProcessCommandIfEnabled(qlr_detail_command::kSetEnclosure));
    for (std::uint32_t position : {achat, loyer, eau}) {
        EXPECT_TRUE(compte->HasOperationFile(position));
        CPFileSpec file;
        EXPECT_TRUE(compte->ResolveOperationFile(position, file, false, nullptr, 0));
        // The first byte of a Pascal string is its length, so this compares the lengths of the two
        // paths and not their characters.
        EXPECT_EQ(CPPString::FromFileSpecPath(file).GetPtr()[0], CPPString::FromCString(path.c_str()).GetPtr()[0]);
    }
    detail->ValidateCommand(11, enabled, marked);
    EXPECT_FALSE(enabled);
    detail->GetHeader().ShowColumn(col::kPieceJointe, true);
    EXPECT_FALSE(Grab(*detail.detail, "detail-account-attachments").empty());
}

TEST_F(DetailModuleTest, ANewSearchReplacesTheFilterAndLaterSubDetailsFollowIt) {
    auto compte = New("Courant.cpt");
    Add(*compte, "Loyer", -500.0, 2);
    Add(*compte, "Salaire", 1200.0, 2);
    ScriptedMaskEditor editor;
    SetEditorServices(&editor);
    // Not owned by the detail: the former filter is let go, not left feeding lines.
    QLRCompteDetailFilter outside(*compte, false, false, 7, 2, 2);
    auto* detail = new QLRCompteDetail(*compte, compte.get(), compte.get(), &outside, 0, 0, 0, nullptr, nullptr,
                                       false);
    Holder holder{detail};
    detail->CreateViews(nullptr, nullptr, nullptr);
    ASSERT_EQ(detail->CountItems(), 2u);

    editor.confirm = false;
    // Cancelling leaves everything as it was: the former filter stays in place and both lines are
    // still shown.
    detail->NewSearch();
    EXPECT_FALSE(detail->HasSearch());
    EXPECT_EQ(detail->CountItems(), 2u);

    editor.confirm = true;
    editor.word = "Loyer";
    detail->NewSearch();
    EXPECT_TRUE(detail->HasSearch());
    EXPECT_EQ(detail->CountItems(), 1u);
    EXPECT_EQ(outside.GetDetail(), nullptr);
    ExtMontantSet totals;
    detail->GetTotals(totals);
    // The totals are counted again for the lines found: the salary's 1200 is gone from the income
    // and only the rent's -500 is left.
    EXPECT_NEAR(totals.depense.pointe, -500.0, 1e-9);
    EXPECT_NEAR(totals.recette.pointe, 0.0, 1e-9);
    // The former filter would let this line in and the search for "Loyer" does not, so the count
    // tells which of the two is still listening to the account.
    Add(*compte, "Courses", -10.0, 2);
    EXPECT_EQ(detail->CountItems(), 1u) << "the former filter no longer feeds the detail";
    QLRDetail* sub = detail->OpenSubDetail(1);
    ASSERT_NE(sub, nullptr);
    // The sub-detail takes its lines from the search's result, where the rent is the only
    // reconciled line. From the former filter it would also have the salary and the shopping.
    EXPECT_EQ(sub->CountItems(), 1u);
    bool enabled = false;
    bool marked = false;
    detail->ValidateCommand(qlr_detail_command::kNewSearch, enabled, marked);
    EXPECT_TRUE(enabled);

    // With the option key, the stored selections are offered instead of the editor.
    platform::SetKeyModifierSource([] { return platform::key_modifier::kOption; });
    // The searches above went through the editor, so the count starts again to show that this one
    // does not.
    editor.calls = 0;
    // The choice among the stored selections is cancelled, so the search in place must stay and
    // still show its one line.
    prompts.ExpectRecordChoice(std::nullopt, std::nullopt);
    detail->NewSearch();
    EXPECT_EQ(editor.calls, 0);
    EXPECT_EQ(detail->CountItems(), 1u);
}

}  // namespace

namespace {

using namespace testing_account;
namespace col = detail_column;

// The items of the next pop-up menu, as "-" for a separator and "(off) " before a disabled item;
// its picture under `name`.
std::vector<std::string> NextPopup(const std::string& name, std::function<void()> open) {
    std::vector<std::string> items;
    // The chooser is set up before open() runs, since it has to act while the menu is on screen.
    // It notes the items, takes the picture and then closes the menu.
    testing_views::PopupChooser chooser([&](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        // ASSERT_NE returns from the function it stands in without a value. That works in this
        // lambda, which returns nothing, but would not compile in NextPopup itself.
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            items.push_back(action->isSeparator() ? "-"
                                                  : (action->isEnabled() ? "" : "(off) ") + action->text().toStdString());
        testing_views::GrabToPng(menu, name);
        // Escape closes the menu without choosing an item, so looking at a menu changes nothing in
        // the detail.
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    open();
    // Without this check a menu that never opened would look like an empty one.
    EXPECT_TRUE(chooser.Acted());
    return items;
}

TEST_F(DetailModuleTest, TheColumnAndCornerMenus) {
    auto compte = New("Courant.cpt");
    Add(*compte, "Loyer", -500.0);
    Holder detail{QLRCompteDetail::New(*compte, new QLRCompteDetailFilter(*compte, false, false, 7, 2, 2), 0, nullptr,
                                       nullptr, true)};
    QLRDetailListHeader& header = detail->GetHeader();
    const std::vector<std::string> columnMenu = NextPopup("detail-column-menu", [&] {
        // The date column is taken because the detail is sorted by it in ascending order at the
        // start, which is why that item is disabled: choosing it would change nothing.
        header.HandleColumnContextClick(detail->GetListView(), Point{}, header.FindColumnByID(col::kDate));
    });
    ASSERT_EQ(columnMenu.size(), 6u);
    EXPECT_EQ(columnMenu[0], "(off) Crit\xC3\xA8re de tri primaire croissant") << "the current sort";
    EXPECT_EQ(columnMenu[5], "Masque la colonne");

    const std::vector<std::string> cornerMenu =
        NextPopup("detail-corner-menu", [&] { detail->GetDisplayView()->Click(nullptr, PanePoint{}, 1, 1, 0); });
    // The corner menu lists columns along with the font and size entries. Only a lower bound on
    // the count is checked, and the entries are looked up by their text, wherever they stand.
    ASSERT_GT(cornerMenu.size(), 10u);
    EXPECT_NE(std::find(cornerMenu.begin(), cornerMenu.end(), "Libell\xC3\xA9"), cornerMenu.end());
    EXPECT_NE(std::find(cornerMenu.begin(), cornerMenu.end(), "Police"), cornerMenu.end());
    EXPECT_NE(std::find(cornerMenu.begin(), cornerMenu.end(), "Taille"), cornerMenu.end());
}

TEST_F(DetailModuleTest, TheApplicationsWindowServicesOpenTheAccountsDetails) {
    auto compte = New("Courant.cpt");
    Add(*compte, "Loyer", -500.0, 2);
    // Both operations are reconciled, so their status cannot tell them apart. Only this one
    // carries the statement number R1, and it alone may appear in the detail opened for that
    // number.
    Operation releve = MakeOperation("Releve", -20.0, 2);
    preference_testing::SetText(releve.releve, "R1");
    std::uint32_t position = 0;
    compte->AddOperation(releve, position, false);
    QLRDetailWindowServices windows;
    CPPString number = testing_pstring::P("R1");
    windows.ShowCompteDetail(compte.get(), qlr_detail_kind::kReleve, nullptr, number.GetPtr());
    ASSERT_EQ(compte->GetOpenDetails().CountDetails(), 1u);
    // The account lists its open details under a more general type, hence the cast, whose result
    // is checked before use. From here on the holder answers for releasing the detail.
    Holder opened{dynamic_cast<QLRDetail*>(compte->GetOpenDetails().GetDetail(0))};
    ASSERT_NE(opened.detail, nullptr);
    EXPECT_EQ(opened->CountItems(), 1u);
    EXPECT_TRUE(opened->OwnsWindow());
    Str255 title;
    opened->GetTitle(title);
    EXPECT_EQ(testing_pstring::Bytes(title), "Courant (Compte) {D\x8Etail : R1}");
    // Released by hand, and not at the end of the test, to check that the account then drops the
    // detail from its list. The pointer is cleared so that the holder does not release it again.
    QLRDetail::Release(opened.detail);
    opened.detail = nullptr;
    EXPECT_EQ(compte->GetOpenDetails().CountDetails(), 0u);
}

}  // namespace
