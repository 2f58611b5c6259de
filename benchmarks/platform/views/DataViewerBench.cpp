// The record viewer over 30,000 third parties read through their descriptor: sorts on a text
// column, on an amount column and on a column with many ties (the secondary level deciding), each
// against a plain QTableView with a QSortFilterProxyModel over the same rows in the same run; a
// search; a scroll through the whole list drawing its visible cells offscreen; one record changed
// and redrawn, each beside the plain table doing the same. Run it with QT_QPA_PLATFORM=offscreen
// where there is no screen.

#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchViews.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/lists/CPDataViewer.h"
#include "framework/lists/CPDataViewerPanes.h"
#include "framework/lists/CPDataViewerResourceProvider.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/store/CocoaResourceStorage.h"
#include "model/descriptors/GroupDescriptors.h"
#include "model/records/CompanyRecords.h"
#include "platform/views/CocoaListViewController.h"
#include "platform/views/qt/ListTableViews.h"
#include "tests/testing/PaneHost.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRecords = 30000;
constexpr int kWidth = 700;
constexpr int kHeight = 400;
// Field numbers of the third parties' descriptor.
constexpr std::int16_t kNameColumn = 1;
constexpr std::int16_t kTownColumn = 18;
constexpr std::int16_t kAmountColumn = 43;
const char* const kTowns[] = {"Paris", "Lyon", "Nantes", "Lille", "Rennes", "Brest", "Nice", "Metz"};

// One third party's name, town and amount, as both sides show them.
struct Party {
    std::string name;
    std::string town;
    double amount;
};

const std::vector<Party>& Parties() {
    static const std::vector<Party> parties = [] {
        std::vector<Party> made;
        made.reserve(kRecords);
        for (int i = 0; i < kRecords; ++i)
            made.push_back({"Tiers " + std::to_string((i * 7919) % kRecords), kTowns[i % 8],
                            static_cast<double>((std::int64_t{i} * 104729) % 1000000) / 100.0});
        return made;
    }();
    return parties;
}

void CopyText(unsigned char* field, std::size_t size, const std::string& text) {
    const std::size_t length = std::min(text.size(), size - 1);
    field[0] = static_cast<unsigned char>(length);
    std::memcpy(field + 1, text.data(), length);
}

// The viewer with its list and header view, over a set of third parties in memory.
class ViewerSide {
public:
    ViewerSide()
        : mHost(kWidth, kHeight),
          mSet(&mStorage, FourCC("CLFO"), {&UserTiers::ConvertToStorage, &UserTiers::ConvertFromStorage}),
          mStructure(&mSet),
          mViewer(nullptr),
          mHeaderView(&mViewer, nullptr, &mHost, 2, PaneRect{0, 0, 0, kWidth}, 0),
          mList(&mViewer, nullptr, &mHost, 3, 0, 0, kWidth, kHeight, 0) {
        std::int16_t id = 128;
        for (const Party& party : Parties()) {
            UserTiers record;
            CopyText(record.facturation.ville, sizeof record.facturation.ville, party.town);
            record.objectif = party.amount;
            CPPString name = CPPString::FromCString(party.name.c_str());
            mSet.Add(id++, name, record);
        }
        mProvider = std::make_unique<CPDataViewerResourceProvider>(&mSet, &mStructure);
        mViewer.SetDataProvider(mProvider.get(), false);
        mViewer.SetDataStructure(&mStructure, false);
        mViewer.Open(&mHost);
    }
    ~ViewerSide() {
        mHost.RemovePane(&mList);
        mHost.RemovePane(&mHeaderView);
    }

    void SortText() { mViewer.SetSort(kNameColumn, true, 0, true); }
    void SortAmount() { mViewer.SetSort(kAmountColumn, true, 0, true); }
    void SortSecondLevel() { mViewer.SetSort(kTownColumn, true, kNameColumn, true); }
    void Find(const char* text) { mViewer.Find(CPPString::FromCString(text)); }
    void ShowAll() { mViewer.RebuildRows(); }
    void ChangeOne(double amount) {
        const std::int16_t id = mSet.GetIDAt(kRecords / 2, true);
        UserTiers record;
        mSet.Get(id, record);
        record.objectif = amount;
        mSet.Set(id, record);
    }
    QAbstractScrollArea* Area() { return mList.GetListController()->GetTableView(); }

private:
    testing_views::PaneHost mHost;
    CocoaResourceStorage mStorage{false};
    CPResourceSet_T<UserTiers> mSet;
    QLRTiersDataStructure mStructure;
    std::unique_ptr<CPDataViewerResourceProvider> mProvider;
    CPDataViewer mViewer;
    CPDataViewerHeaderView mHeaderView;
    CPDataViewerListView mList;
};

// The same rows in a standard model behind a sorting and filtering proxy.
class PlainSide {
public:
    PlainSide() : mModel(0, 3) {
        mModel.setHorizontalHeaderLabels({"Nom", "Ville", "Objectif"});
        for (const Party& party : Parties()) {
            auto* amount = new QStandardItem(QString::number(party.amount, 'f', 2));
            amount->setData(party.amount, Qt::UserRole);
            mModel.appendRow({new QStandardItem(QString::fromStdString(party.name)),
                              new QStandardItem(QString::fromStdString(party.town)), amount});
        }
        mProxy.setSourceModel(&mModel);
        mProxy.setFilterKeyColumn(-1);
        mProxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
        mView.resize(kWidth, kHeight);
        mView.setModel(&mProxy);
        // By pixels, as the viewer scrolls: a step of a screen's height is then a screenful of
        // rows on both sides.
        mView.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        mView.verticalHeader()->hide();
        mView.show();
    }

    void SortText() {
        mProxy.setSortRole(Qt::DisplayRole);
        mProxy.sort(0, Qt::AscendingOrder);
    }
    void SortAmount() {
        mProxy.setSortRole(Qt::UserRole);
        mProxy.sort(2, Qt::AscendingOrder);
    }
    // The proxy's sort keeps the former order among equals: the secondary column first.
    void SortSecondLevel() {
        mProxy.setSortRole(Qt::DisplayRole);
        mProxy.sort(0, Qt::AscendingOrder);
        mProxy.sort(1, Qt::AscendingOrder);
    }
    void Find(const char* text) {
        mProxy.setFilterRegularExpression(
            QRegularExpression("^" + QRegularExpression::escape(QString::fromLatin1(text)),
                               QRegularExpression::CaseInsensitiveOption));
    }
    void ShowAll() { mProxy.setFilterRegularExpression(QRegularExpression()); }
    void ChangeOne(double amount) {
        QStandardItem* item = mModel.item(kRecords / 2, 2);
        item->setData(amount, Qt::UserRole);
        item->setText(QString::number(amount, 'f', 2));
    }
    QAbstractScrollArea* Area() { return &mView; }

private:
    QStandardItemModel mModel;
    QSortFilterProxyModel mProxy;
    QTableView mView;
};

// A sort of the viewer and the same sort of the plain table, each after the same preparation,
// timed alike in the same run. The time shown is the viewer's; "floor_ms" is the plain table's
// and "ratio" how many times it the viewer takes.
template <typename Prepare, typename Sort>
void SortAgainstThePlainTable(benchmark::State& state, Prepare prepare, Sort sort) {
    using Clock = std::chrono::steady_clock;
    const auto viewer = bench::BuildSide<ViewerSide>();
    const auto plain = bench::BuildSide<PlainSide>();
    const auto timed = [&](auto& side) {
        prepare(side);
        bench::SettleEvents();
        const Clock::time_point start = Clock::now();
        sort(side);
        bench::SettleEvents();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    double viewerSeconds = 0;
    double plainSeconds = 0;
    for (auto _ : state) {
        const double once = timed(*viewer);
        state.SetIterationTime(once);
        viewerSeconds += once;
        plainSeconds += timed(*plain);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = plainSeconds * 1000 / iterations;
    state.counters["ratio"] = plainSeconds > 0 ? viewerSeconds / plainSeconds : 0;
    bench::ReportAim(state, 3);
}

const auto kNothing = [](auto&) {};

void BM_SortOnText(benchmark::State& state) {
    SortAgainstThePlainTable(
        state, [](auto& side) { side.SortAmount(); }, [](auto& side) { side.SortText(); });
}
BENCHMARK(BM_SortOnText)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SortOnAmount(benchmark::State& state) {
    SortAgainstThePlainTable(
        state, [](auto& side) { side.SortText(); }, [](auto& side) { side.SortAmount(); });
}
BENCHMARK(BM_SortOnAmount)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SortOnTheSecondLevel(benchmark::State& state) {
    SortAgainstThePlainTable(state, kNothing, [](auto& side) { side.SortSecondLevel(); });
}
BENCHMARK(BM_SortOnTheSecondLevel)->UseManualTime()->Unit(benchmark::kMillisecond);

template <typename Side>
void BM_Find(benchmark::State& state) {
    const auto built = bench::BuildSide<Side>();
    Side& side = *built;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        side.Find("tiers 29");
        bench::SettleEvents();
        clock.Stop();
        state.PauseTiming();
        side.ShowAll();
        bench::SettleEvents();
        state.ResumeTiming();
    }
    bench::RecordOrReport(std::is_same_v<Side, PlainSide>, "find", state, clock, 3);
}
BENCHMARK_TEMPLATE(BM_Find, PlainSide)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Find, ViewerSide)->Unit(benchmark::kMillisecond);

template <typename Side>
void BM_ScrollDrawingTheVisibleCells(benchmark::State& state) {
    const auto built = bench::BuildSide<Side>();
    Side& side = *built;
    side.SortText();
    bench::SettleEvents();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        bench::ScrollThrough(side.Area());
        clock.Stop();
    }
    bench::RecordOrReport(std::is_same_v<Side, PlainSide>, "scroll", state, clock, 3);
}
BENCHMARK_TEMPLATE(BM_ScrollDrawingTheVisibleCells, PlainSide)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ScrollDrawingTheVisibleCells, ViewerSide)->Unit(benchmark::kMillisecond);

template <typename Side>
void BM_OneRecordChangedAndRedrawn(benchmark::State& state) {
    const auto built = bench::BuildSide<Side>();
    Side& side = *built;
    double amount = 0;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        side.ChangeOne(amount += 1);
        side.Area()->viewport()->repaint();
        clock.Stop();
    }
    bench::RecordOrReport(std::is_same_v<Side, PlainSide>, "change", state, clock, 3);
}
BENCHMARK_TEMPLATE(BM_OneRecordChangedAndRedrawn, PlainSide)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_OneRecordChangedAndRedrawn, ViewerSide)->Unit(benchmark::kMicrosecond);

}  // namespace
