// The operation list of an account of 30,000 operations on screen, offscreen: a scroll through
// the whole list drawing the visible rows, a re-sort by amount and one by label through a click on
// the column's title, and one operation added to the account reaching the screen (its row
// inserted and the list's area redrawn). Before each, its floor: a plain QTableView with a
// QSortFilterProxyModel over the same rows and columns doing the same, in the same run; each of
// ours reports its ratio to its floor. Run it with QT_QPA_PLATFORM=offscreen where there is no
// screen.

#include "app/account/QLRCompteList.h"
#include "benchmarks/BenchAccountFile.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchViews.h"
#include "benchmarks/BenchFolder.h"
#include "documents/account/QLR3Compte.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "platform/resources/ResourceFile.h"
#include "platform/views/PlatformView.h"
#include "platform/views/ViewAnimation.h"
#include "tests/app/account/views/CompteListHost.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kOperations = 30000;
constexpr int kWidth = 900;
constexpr int kHeight = 600;
namespace column = compte_list_column;

// The columns of the list's first presentation, titled as the list titles them.
const char* const kTitles[] = {"Date", "N", "Ch\xC3\xA8que", "Libell\xC3\xA9", "Cat\xC3\xA9gorie", "Mode", "",
                               "Montant", "D\xC3\xA9pense", "Recette", "Solde"};
constexpr int kAmountColumn = 7;
constexpr int kLabelColumn = 3;

Operation NewOperation(std::uint32_t n) {
    Operation operation;
    operation.date = bench::kFirstDate + (n * 37u % 1000u) * bench::kDay;
    operation.montant = -2.0 - n % 13;
    operation.status = 1;
    const std::string label = "Ajout " + std::to_string(n);
    operation.libelle[0] = static_cast<unsigned char>(label.size());
    std::copy(label.begin(), label.end(), operation.libelle + 1);
    return operation;
}

// The account's list with its five views, sorted by date as a new list is.
class ListSide {
public:
    ListSide() : mFolder("qlr-bench-list-view-"), mFile(mFolder.path / "Liste.cpt") {
        const std::vector<std::uint8_t> data = bench::AccountDataPart(kOperations);
        std::ofstream(mFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        platform::ResourceFile::Create(mFile.string() + ".rsrc");
        mCompte = std::make_unique<QLR3Compte>(nullptr, nullptr, bench::Spec(mFile));
        mCompte->Open(false, true, false);
        mList = new QLRCompteList(*mCompte);
        mHost = std::make_unique<testing_compte_list::CompteListHost>(*mList, kWidth, kHeight);
    }
    ~ListSide() { mHost.reset(); }

    void SortAmount() { mHost->ClickTitle(column::kMontant); }
    void SortLabel() { mHost->ClickTitle(column::kLibelle); }
    void AddOne(std::uint32_t n) {
        Operation operation = NewOperation(n);
        std::uint32_t position = 0;
        mCompte->AddOperation(operation, position, false);
        Area()->viewport()->repaint();
    }
    QAbstractScrollArea* Area() { return mHost->Table(); }
    std::int32_t CountLines() { return mHost->listView->GetLineCount(); }
    // What the plain table shows: the account's rows, each cell as the list writes it.
    std::vector<std::vector<QString>> Texts() {
        const std::int16_t columns[] = {column::kDate,    column::kNote,     column::kNoCheque, column::kLibelle,
                                        column::kCategorie, column::kMode,   column::kStatus,   column::kMontant,
                                        column::kDepense, column::kRecette, column::kSolde};
        std::vector<std::vector<QString>> rows;
        for (std::uint32_t row = 1; row <= mList->CountRows(); ++row) {
            std::vector<QString> cells;
            for (std::int16_t id : columns)
                cells.push_back(QString::fromStdString(mHost->CellText(row, id)));
            rows.push_back(std::move(cells));
        }
        return rows;
    }

private:
    bench::Folder mFolder;
    std::filesystem::path mFile;
    std::unique_ptr<QLR3Compte> mCompte;
    QLRCompteList* mList = nullptr;
    std::unique_ptr<testing_compte_list::CompteListHost> mHost;
};

class PlainSide {
public:
    PlainSide() : mModel(ListSide().Texts(), kTitles, kAmountColumn) {
        mProxy.setSourceModel(&mModel);
        mProxy.setSortRole(Qt::UserRole);
        mProxy.setDynamicSortFilter(true);
        mView.resize(kWidth, kHeight);
        mView.setModel(&mProxy);
        mView.setSortingEnabled(true);
        // By pixels, as the list scrolls: a step of a screen's height is then a screenful of rows on
        // both sides, not a screen's height in rows.
        mView.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        mView.verticalHeader()->hide();
        mView.verticalHeader()->setDefaultSectionSize(18);
        mView.show();
    }

    void SortAmount() { ClickTitle(kAmountColumn); }
    void SortLabel() { ClickTitle(kLabelColumn); }
    void AddOne(std::uint32_t n) {
        const Operation operation = NewOperation(n);
        Str255 date;
        DateToPString(operation.date, date);
        Str255 amount;
        DoubleToPString(amount, 2, false, operation.montant);
        const auto text = [](ConstStringPtr p) { return QString::fromLatin1(reinterpret_cast<const char*>(p + 1), p[0]); };
        mModel.Append({text(date), {}, {}, QStringLiteral("Ajout %1").arg(n), {}, {}, QStringLiteral("\u2022"),
                       text(amount), text(amount).mid(1), {}, {}});
        mView.viewport()->repaint();
    }
    QAbstractScrollArea* Area() { return &mView; }

private:
    void ClickTitle(int section) {
        QHeaderView* header = mView.horizontalHeader();
        testing_views::Click(header->viewport(),
                             QPoint(header->sectionViewportPosition(section) + 10, header->height() / 2));
    }

    bench::PlainTextModel mModel;
    QSortFilterProxyModel mProxy;
    QTableView mView;
};

template <typename Side>
void BM_ScrollDrawingTheVisibleRows(benchmark::State& state) {
    const auto built = bench::BuildSide<Side>();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        bench::ScrollThrough(built->Area());
        clock.Stop();
    }
    bench::RecordOrReport(std::is_same_v<Side, PlainSide>, "scroll", state, clock, 3);
}
BENCHMARK_TEMPLATE(BM_ScrollDrawingTheVisibleRows, PlainSide)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(BM_ScrollDrawingTheVisibleRows, ListSide)->Unit(benchmark::kMillisecond)->Iterations(3);

template <typename Side>
void BM_ResortByAmountThroughTheTitle(benchmark::State& state) {
    const auto built = bench::BuildSide<Side>();
    bench::IterationClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        built->SortLabel();
        bench::SettleEvents();
        state.ResumeTiming();
        clock.Start();
        built->SortAmount();
        bench::SettleEvents();
        clock.Stop();
    }
    bench::RecordOrReport(std::is_same_v<Side, PlainSide>, "amount", state, clock, 3);
}
BENCHMARK_TEMPLATE(BM_ResortByAmountThroughTheTitle, PlainSide)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_TEMPLATE(BM_ResortByAmountThroughTheTitle, ListSide)->Unit(benchmark::kMillisecond)->Iterations(5);

template <typename Side>
void BM_ResortByLabelThroughTheTitle(benchmark::State& state) {
    const auto built = bench::BuildSide<Side>();
    bench::IterationClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        built->SortAmount();
        bench::SettleEvents();
        state.ResumeTiming();
        clock.Start();
        built->SortLabel();
        bench::SettleEvents();
        clock.Stop();
    }
    bench::RecordOrReport(std::is_same_v<Side, PlainSide>, "label", state, clock, 3);
}
BENCHMARK_TEMPLATE(BM_ResortByLabelThroughTheTitle, PlainSide)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_TEMPLATE(BM_ResortByLabelThroughTheTitle, ListSide)->Unit(benchmark::kMillisecond)->Iterations(5);

template <typename Side>
void BM_OneOperationAddedReachingTheScreen(benchmark::State& state) {
    const auto built = bench::BuildSide<Side>();
    bench::IterationClock clock;
    std::uint32_t n = 0;
    for (auto _ : state) {
        clock.Start();
        built->AddOne(++n);
        clock.Stop();
    }
    bench::RecordOrReport(std::is_same_v<Side, PlainSide>, "added", state, clock, 3);
}
BENCHMARK_TEMPLATE(BM_OneOperationAddedReachingTheScreen, PlainSide)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK_TEMPLATE(BM_OneOperationAddedReachingTheScreen, ListSide)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
