// The sales-document editor on a document of 2,000 lines, offscreen: its line list scrolled through
// from top to bottom, every row drawn (a subtotal or total walks the lines from the first), and
// the totals brought up to date after one line changes, with the screen redrawn. Before each, its
// floor: a plain QListWidget showing the same 2,000 texts doing the same. Run it with
// QT_QPA_PLATFORM=offscreen where there is no screen.

#include "app/business/sales/QLRFactureDialog.h"
#include "app/shell/QLRContainer.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "benchmarks/BenchRecords.h"
#include "benchmarks/BenchViews.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/CompanyRecords.h"
#include "platform/dialogs/QtPromptService.h"
#include "platform/settings/PreferenceStore.h"
#include "platform/views/DialogPort.h"
#include "platform/views/PlatformView.h"

#include <QAbstractScrollArea>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kLines = 2000;

void SetPString(unsigned char* field, const std::string& text, std::size_t maximum) {
    const std::size_t length = std::min(text.size(), maximum);
    field[0] = static_cast<unsigned char>(length);
    std::copy_n(text.data(), length, field + 1);
}

// A company group with two rates and two articles, and a document of 2,000 lines: articles, a
// subtotal every ten lines and a total every hundred.
class EditorBenchGroup {
    bench::Folder mFolder;

public:
    EditorBenchGroup() : mFolder("qlr-bench-editor-") {
        platform::EnsureApplication();
        // The editor's panel is the real one.
        static platform::QtPromptService prompts;
        platform::SetPromptService(&prompts);
        platform::SetPreferencesFileOverride((mFolder.path / "prefs.ini").string());
        app.Init();
        app.OpenGroup(bench::Spec(mFolder.path / "Societe.soc"), true);
        group = app.GetUserPreferences()->GetGroupDocument();
        TauxTVA normal;
        TauxTVA reduit;
        reduit.taux = 5.5;
        const std::int16_t taux[] = {bench::AddRecord(group->GetTauxTVASet(), "20%", normal),
                                     bench::AddRecord(group->GetTauxTVASet(), "5,5%", reduit)};
        std::int16_t articles[2];
        for (int n = 0; n < 2; ++n) {
            Article article;
            SetPString(article.reference, "ART-" + std::to_string(n + 1), 12);
            const std::string name = "Article " + std::to_string(n + 1);
            articles[n] = bench::AddRecord(group->GetArticlesSet(), name.c_str(), article);
        }
        for (int n = 1; n <= kLines; ++n) {
            LigneFacture ligne;
            std::string text = "Ligne " + std::to_string(n);
            if (n % 100 == 0) {
                SetPString(ligne.reference, "=TOTAL", 12);
                text = "Total";
            } else if (n % 10 == 0) {
                SetPString(ligne.reference, "=SSTOT", 12);
                text = "Sous-total";
            } else {
                ligne.article = static_cast<std::uint16_t>(articles[n % 2]);
                SetPString(ligne.reference, "ART-" + std::to_string(n % 2 + 1), 12);
                ligne.tauxTVA = static_cast<std::uint16_t>(taux[n % 2]);
                ligne.quantity = 1 + n % 7;
                ligne.pu = 10.5 + n % 13;
            }
            SetPString(ligne.libelle, text, 99);
            document.AddLigne(ligne);
            texts.push_back(text);
        }
    }
    ~EditorBenchGroup() {
        app.CloseGroup();
        platform::SetPreferencesFileOverride("");
    }
    EditorBenchGroup(const EditorBenchGroup&) = delete;
    EditorBenchGroup& operator=(const EditorBenchGroup&) = delete;

    QLRCocoaApplication app;
    QLRUserPreferences* group = nullptr;
    Facture document;
    std::vector<std::string> texts;
};

EditorBenchGroup& Group() {
    static EditorBenchGroup group;
    return group;
}

// The editor on the document, its list shown.
struct EditorSide {
    EditorSide() : editor(*Group().group) {
        if (editor.GetController() == nullptr)
            return;
        editor.LoadDocument(Group().document, false);
        editor.Show();
        // The panel shows as a run would show it.
        editor.GetController()->DialogPanel()->GetWidget()->show();
        editor.GetPlatformItem(15)->SelectTabItemAtIndex(1);
        list = dynamic_cast<QAbstractScrollArea*>(editor.GetItemView(44)->GetWidget());
        bench::SettleEvents();
    }
    QLRFactureDialogClass editor;
    QAbstractScrollArea* list = nullptr;
};

// The plain list of the same texts, as large as the editor's.
struct PlainSide {
    PlainSide() {
        for (const std::string& text : group.texts)
            list.addItem(QString::fromStdString(text));
        list.resize(629, 207);
        list.show();
        bench::SettleEvents();
    }
    // The application comes with the group, before any widget.
    EditorBenchGroup& group = Group();
    QListWidget list;
};

void BM_PlainListScrolledThrough(benchmark::State& state) {
    PlainSide side;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        bench::ScrollThrough(&side.list);
        clock.Stop();
    }
    bench::RecordFloor("scroll", state, clock);
}
BENCHMARK(BM_PlainListScrolledThrough)->Unit(benchmark::kMillisecond);

void BM_EditorLinesScrolledThrough(benchmark::State& state) {
    EditorSide side;
    bench::IterationClock clock;
    for (auto _ : state) {
        if (side.list == nullptr) {
            state.SkipWithError("the editor's list is no scroll area");
            break;
        }
        clock.Start();
        bench::ScrollThrough(side.list);
        clock.Stop();
    }
    bench::ReportRatio("scroll", state, clock);
    bench::ReportAim(state, 4.0);
}
BENCHMARK(BM_EditorLinesScrolledThrough)->Unit(benchmark::kMillisecond);

void BM_PlainListOneRowChanged(benchmark::State& state) {
    PlainSide side;
    bench::IterationClock clock;
    int n = 0;
    for (auto _ : state) {
        clock.Start();
        side.list.item(1)->setText(QString::number(++n));
        side.list.viewport()->repaint();
        clock.Stop();
    }
    bench::RecordFloor("update", state, clock);
}
BENCHMARK(BM_PlainListOneRowChanged)->Unit(benchmark::kMillisecond);

void BM_EditorTotalsAfterOneLineChanged(benchmark::State& state) {
    EditorSide side;
    bench::IterationClock clock;
    int n = 0;
    for (auto _ : state) {
        clock.Start();
        LigneFacture ligne = side.editor.GetFacture().GetLigne(2);
        ligne.quantity = 1 + (++n % 5);
        side.editor.GetFacture().SetLigne(2, ligne);
        side.editor.UpdateTotals();
        if (side.list != nullptr)
            side.list->viewport()->repaint();
        clock.Stop();
    }
    bench::ReportRatio("update", state, clock);
    bench::ReportAim(state, 20.0);
}
BENCHMARK(BM_EditorTotalsAfterOneLineChanged)->Unit(benchmark::kMillisecond);

}  // namespace
