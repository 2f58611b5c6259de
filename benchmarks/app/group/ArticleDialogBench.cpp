// The article dialog opened and closed over a group of 10,000 categories and 500 VAT rates (its
// two combo boxes filled from them, the sales rates through their sub-set), beside its floor: a
// plain Qt combo box filled with the same names. Run it with QT_QPA_PLATFORM=offscreen where there
// is no screen.

#include "app/group/dialogs/QLRRecordEditDialogs.h"
#include "benchmarks/BenchFloor.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"
#include "platform/time/Timer.h"
#include "tests/documents/group/GroupTesting.h"
#include "tests/testing/ScriptedPrompts.h"

#include <QComboBox>
#include <QString>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kCategories = 10000;
constexpr int kRates = 500;

std::string NameOf(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

// The group with its categories and rates, every other rate a sales one.
struct ArticleGroup {
    ArticleGroup() {
        app.AdoptUserPreferences(&group);
        for (int n = 1; n <= kCategories; ++n) {
            Categorie categorie;
            CPPString name = testing_pstring::P(NameOf("Cat\xE9gorie ", n));
            group.categories.Add(static_cast<std::int16_t>(n), name, categorie);
        }
        for (int n = 1; n <= kRates; ++n) {
            TauxTVA rate;
            rate.taux = 20.0;
            rate.affectation = n % 2 == 0 ? 1 : 4;
            CPPString name = testing_pstring::P(NameOf("Taux ", n));
            group.tauxTVA.Add(static_cast<std::int16_t>(n), name, rate);
        }
    }
    ~ArticleGroup() { app.AdoptUserPreferences(nullptr); }

    testing_group::ParisPin pin;
    testing_group::TestApplication app;
    testing_group::TestGroup group{&app};
};

// The floor: the same names in two plain combo boxes, made and destroyed.
void BM_PlainComboBoxesFloor(benchmark::State& state) {
    platform::EnsureApplication();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        QComboBox categories;
        for (int n = 1; n <= kCategories; ++n)
            categories.addItem(QString::fromStdString(NameOf("Cat\xC3\xA9gorie ", n)));
        QComboBox rates;
        for (int n = 2; n <= kRates; n += 2)
            rates.addItem(QString::fromStdString(NameOf("Taux ", n)));
        categories.setCurrentIndex(kCategories / 2);
        benchmark::DoNotOptimize(rates.count());
        clock.Stop();
    }
    bench::RecordFloor("combo-boxes", state, clock);
}
BENCHMARK(BM_PlainComboBoxesFloor)->Unit(benchmark::kMillisecond);

void BM_ArticleDialogOpenAndClose(benchmark::State& state) {
    platform::EnsureApplication();
    ArticleGroup fixture;
    testing_prompts::ScriptedPrompts prompts;
    QLRNumberFormat format;
    format.decimales = 4;
    Point position{};
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        prompts.ExpectDialog(1505).PressEscape();
        Article article;
        article.categorie = kCategories / 2;
        article.tva = 2;
        CPPString name = testing_pstring::P("Cahier");
        benchmark::DoNotOptimize(EditArticleDialog(fixture.group, name, article, format, &position));
        clock.Stop();
    }
    bench::ReportRatio("combo-boxes", state, clock);
    bench::ReportActionAim(state);
}
BENCHMARK(BM_ArticleDialogOpenAndClose)->Unit(benchmark::kMillisecond);

}  // namespace
