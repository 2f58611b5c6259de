// The downloaded-lines list of an account over a store of 30,000 lines, on screen offscreen: the
// lines sorted by label through the header (the module's sort, the selection kept, the visible
// rows drawn again) and a scroll through the whole list. Before each, its floor: a plain
// QTableView with a QSortFilterProxyModel over the same texts doing the same, in the same run;
// each of ours reports its ratio to its floor. Run it with QT_QPA_PLATFORM=offscreen where there
// is no screen.

#include "app/exchange/bankimport/views/QLRInternetDataTexts.h"
#include "app/exchange/bankimport/views/QLRInternetDataViews.h"
#include "benchmarks/BenchAccountFile.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchViews.h"
#include "benchmarks/BenchFolder.h"
#include "documents/account/QLR3Compte.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "platform/resources/ResourceFile.h"
#include "platform/views/CocoaListViewController.h"
#include "platform/views/PlatformView.h"
#include "platform/views/ViewAnimation.h"
#include "platform/views/qt/ListTableViews.h"
#include "tests/testing/PaneHost.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 30000;
constexpr int kWidth = 900;
constexpr int kHeight = 600;
namespace line_col = qlr_internet_line_column;
const char* const kLineTitles[] = {"Date de pointage", "No de pi\xC3\xA8" "ce", "Libell\xC3\xA9", "D\xC3\xA9pense",
                                   "Recette"};
constexpr std::int16_t kLineColumns[] = {line_col::kDate, line_col::kNumero, line_col::kLibelle, line_col::kDepense,
                                         line_col::kRecette};
constexpr int kLabelSection = 2;
constexpr int kDateSection = 0;
// "Dépense" and "Recette" are right-aligned.
constexpr int kFirstLineAmount = 3;

// Labels in no order, so that a sort moves nearly every line.
std::string LinesStoreText() {
    std::string text;
    char record[128];
    for (int n = 1; n <= kLines; ++n) {
        std::snprintf(record, sizeof record, "OPER\t%02d/%02d/24\tPRLV %05d FACTURE\t%d,%02d\t\t\r", 1 + n % 28,
                      1 + n % 12, (n * 7919) % 100000, n % 3 == 0 ? 35 + n % 90 : -1 - n % 97, n % 100);
        text += record;
    }
    return text;
}

class LinesTel : public QLRCompteTel {
public:
    using QLRCompteTel::QLRCompteTel;
    CPPopUpButton* GetCardPopup() override { return nullptr; }
    CPPopUpButton* GetColorPopup() override { return nullptr; }
};

// The account's module with the lines list in a window, the module opened on it.
class LinesSide {
public:
    LinesSide() : mFolder("qlr-bench-lines-view-"), mFile(mFolder.path / "Banque.cpt"), mHost(kWidth, kHeight) {
        const std::vector<std::uint8_t> data = bench::AccountDataPart(1);
        std::ofstream(mFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        platform::ResourceFile::Create(mFile.string() + ".rsrc");
        mCompte = std::make_unique<QLR3Compte>(nullptr, nullptr, bench::Spec(mFile));
        mCompte->Open(false, true, false);
        CPFileSpec store;
        mCompte->GetTelFileSpec(store);
        const std::string text = LinesStoreText();
        std::ofstream(FileSpecToPath(store), std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
        mModule = std::make_unique<LinesTel>(*mCompte);
        mList = std::make_unique<QLRInternetDataListView>(*mCompte, *mModule, nullptr, &mHost, 1, 0, 0, kWidth,
                                                          kHeight, pane_resize::kWidth | pane_resize::kHeight);
        mModule->Open(nullptr);
        mList->SelectOneLine(10);
    }
    ~LinesSide() {
        mHost.RemovePane(mList.get());
        mList.reset();
        mModule.reset();
    }

    void SortLabel() { mModule->GetLinesHeader().SetSort(line_col::kLibelle, true, 0, true); }
    void SortDate() { mModule->GetLinesHeader().SetSort(line_col::kDate, true, 0, true); }
    QAbstractScrollArea* Area() { return mList->GetListController()->GetTableView(); }
    // What the plain table shows: each line's cells as the list writes them.
    std::vector<std::vector<QString>> Texts() {
        std::vector<std::vector<QString>> rows;
        for (std::int32_t row = 1; row <= mList->GetLineCount(); ++row) {
            std::vector<QString> cells;
            for (std::int16_t id : kLineColumns) {
                Str255 text{};
                mList->GetCellText(row, id, text);
                cells.push_back(QString::fromLatin1(reinterpret_cast<const char*>(text + 1), text[0]));
            }
            rows.push_back(std::move(cells));
        }
        return rows;
    }

private:
    bench::Folder mFolder;
    std::filesystem::path mFile;
    testing_views::PaneHost mHost;
    std::unique_ptr<QLR3Compte> mCompte;
    std::unique_ptr<LinesTel> mModule;
    std::unique_ptr<QLRInternetDataListView> mList;
};

class PlainLinesSide {
public:
    PlainLinesSide() : mModel(LinesSide().Texts(), kLineTitles, kFirstLineAmount) {
        mProxy.setSourceModel(&mModel);
        mView.resize(kWidth, kHeight);
        mView.setModel(&mProxy);
        mView.setSelectionBehavior(QAbstractItemView::SelectRows);
        // By pixels, as the list scrolls: a step of a screen's height is then a screenful of rows
        // on both sides, not a screen's height in rows.
        mView.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        mView.verticalHeader()->hide();
        mView.verticalHeader()->setDefaultSectionSize(16);
        mView.show();
        mView.selectRow(10);
    }

    void SortLabel() { mView.sortByColumn(kLabelSection, Qt::AscendingOrder); }
    void SortDate() { mView.sortByColumn(kDateSection, Qt::AscendingOrder); }
    QAbstractScrollArea* Area() { return &mView; }

private:
    bench::PlainTextModel mModel;
    QSortFilterProxyModel mProxy;
    QTableView mView;
};

template <typename Side>
void BM_LinesSortedByLabel(benchmark::State& state) {
    const auto built = bench::BuildSide<Side>();
    bench::IterationClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        built->SortDate();
        bench::SettleEvents();
        state.ResumeTiming();
        clock.Start();
        built->SortLabel();
        built->Area()->viewport()->repaint();
        bench::SettleEvents();
        clock.Stop();
    }
    bench::RecordOrReport(std::is_same_v<Side, PlainLinesSide>, "lines-label", state, clock, 3);
}
BENCHMARK_TEMPLATE(BM_LinesSortedByLabel, PlainLinesSide)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_TEMPLATE(BM_LinesSortedByLabel, LinesSide)->Unit(benchmark::kMillisecond)->Iterations(5);

template <typename Side>
void BM_LinesScrolledThrough(benchmark::State& state) {
    const auto built = bench::BuildSide<Side>();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        bench::ScrollThrough(built->Area());
        clock.Stop();
    }
    bench::RecordOrReport(std::is_same_v<Side, PlainLinesSide>, "lines-scroll", state, clock, 3);
}
BENCHMARK_TEMPLATE(BM_LinesScrolledThrough, PlainLinesSide)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(BM_LinesScrolledThrough, LinesSide)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
