// Building and loading an account's preference dialog over an account with 3,000 categories, 500
// payment modes and 200 VAT rates (their pop-ups list them all), beside a plain Qt combo box
// filled with the same names. 3,000 categories and their names are about what the map of one
// resource file can index beside the other lists (its offsets are 16-bit).

#include "benchmarks/BenchAccountFile.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "documents/account/QLR3Compte.h"
#include "documents/group/prefs/QLRComptePrefsTabs.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"
#include "platform/resources/ResourceFile.h"
#include "platform/time/Timer.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QString>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCategories = 3000;
constexpr int kModes = 500;
constexpr int kTauxTVA = 200;

void FillSet(CPResourceSet* set, const std::string& prefix, int count, std::uint32_t recordSize,
             std::vector<std::string>& names) {
    const std::vector<std::uint8_t> record(recordSize, 0);
    for (int i = 1; i <= count; ++i) {
        const std::string name = prefix + " " + std::to_string(i);
        CPPString text = CPPString::FromCString(name.c_str());
        set->Add(set->GetUniqueID(), text.GetPtr(), record.data(), recordSize);
        names.push_back(name);
    }
}

class PrefsAccount {
public:
    PrefsAccount() : mFolder("qlr-bench-prefs-"), mFile(mFolder.path / "Courant.cpt") {
        platform::EnsureApplication();
        const std::vector<std::uint8_t> data = bench::AccountDataPart(10);
        std::ofstream(mFile, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                     static_cast<std::streamsize>(data.size()));
        platform::ResourceFile::Create(mFile.string() + ".rsrc");
        mCompte = std::make_unique<QLR3Compte>(nullptr, nullptr, bench::Spec(mFile));
        mCompte->Open(false, true, false);
        FillSet(mCompte->GetCategories(), "Cat", kCategories, sizeof(Categorie), names);
        FillSet(mCompte->GetModes(), "Mode", kModes, sizeof(Mode), names);
        FillSet(mCompte->GetTauxTVA(), "TVA", kTauxTVA, sizeof(TauxTVA), names);
    }

    QLR3Compte& Compte() { return *mCompte; }
    std::vector<std::string> names;

private:
    bench::Folder mFolder;
    std::filesystem::path mFile;
    std::unique_ptr<QLR3Compte> mCompte;
};

PrefsAccount& Account() {
    static PrefsAccount account;
    return account;
}

// The floor: one combo box per pop-up of the list page (categories, modes, two VAT rates).
void BM_PlainComboBoxesOfTheSameNames(benchmark::State& state) {
    const std::vector<std::string>& names = Account().names;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        QComboBox box;
        for (const std::string& name : names)
            box.addItem(QString::fromLatin1(name.c_str()));
        for (int i = names.size() - kTauxTVA; i < static_cast<int>(names.size()); ++i)
            box.addItem(QString::fromLatin1(names[static_cast<std::size_t>(i)].c_str()));
        benchmark::DoNotOptimize(box.count());
        clock.Stop();
    }
    bench::RecordFloor("combo-boxes", state, clock);
}
BENCHMARK(BM_PlainComboBoxesOfTheSameNames)->Unit(benchmark::kMillisecond);

void BM_BuildAndLoadTheDialog(benchmark::State& state) {
    QLR3Compte& compte = Account().Compte();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        auto* dialog = new QLRComptePrefsTabFormDialog(&compte);
        dialog->GetForm()->Open();
        dialog->DoCancel();
        clock.Stop();
    }
    bench::ReportRatio("combo-boxes", state, clock);
    bench::ReportActionAim(state);
}
BENCHMARK(BM_BuildAndLoadTheDialog)->Unit(benchmark::kMillisecond);

}  // namespace
