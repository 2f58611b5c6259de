// A company group of 5,000 third parties, 2,000 invoices and 20 accounts of 1,000 operations: its
// copy, against copying its files ("ratio" counter), its transfer file written with every account
// and read into a new group, beside the mere reading and writing of the same bytes.

#include "app/shell/QLRContainer.h"
#include "benchmarks/BenchAccountFile.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "documents/group/QLR3UserPreferences.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPFileWriteStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/interchange/CPXMDFile.h"
#include "platform/resources/ResourceFile.h"
#include "platform/settings/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times a group's copy, its export to a transfer file and the import of that file, each against a
// floor that moves comparable bytes with plain file calls. BenchGroup writes the source documents
// once and closes them, and every benchmark reopens them from disk in an application of its own.
// The export leaves the transfer file that its own floor and the import read; the import makes it
// if it is absent. The three ratios divide the mean time of an iteration by the median of five
// floor runs, both taken with the steady clock.
constexpr int kComptes = 20;
constexpr std::uint16_t kOperationsPerCompte = 1000;
constexpr int kTiers = 5000;
constexpr int kFactures = 2000;

CPPString Text(const std::string& text) {
    return CPPString::FromCString(text.c_str());
}

// Reads in binary, so no byte is translated; a file that cannot be opened gives an empty string.
std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The group, its accounts and its transfer file, made once for the run.
class BenchGroup {
public:
    // Lays down the account files, then builds the group around them with its clients and
    // invoices. The clients come before the invoices, which refer to them by identifier. The
    // application is local, so the group is closed and gone before a benchmark opens it.
    BenchGroup() : mFolder("qlr-bench-interchange-") {
        platform::SetPreferencesFileOverride((mFolder.path / "prefs.ini").string());
        // The documents' folder must exist before the account files are written, as an output
        // stream does not create folders.
        std::filesystem::create_directories(Source());
        const std::vector<std::uint8_t> data = bench::AccountDataPart(kOperationsPerCompte);
        std::vector<std::filesystem::path> comptes;
        for (int n = 1; n <= kComptes; ++n) {
            const std::filesystem::path file = Source() / ("Compte " + std::to_string(n) + ".cpt");
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
            platform::ResourceFile::Create(file.string() + ".rsrc");
            comptes.push_back(file);
        }
        QLRCocoaApplication app;
        app.Init();
        app.OpenGroup(GroupSpec(), true);
        // An unchecked cast: it holds only as long as the application's group document really is
        // of this derived class.
        auto& group = static_cast<QLR3UserPreferences&>(*app.GetUserPreferences()->GetGroupDocument());
        // The bench's own group is made in one write of its files.
        group.HoldWrites();
        for (const std::filesystem::path& file : comptes)
            group.AddCompte(bench::Spec(file), 0);
        CPResourceSet* tiers = group.GetTiersSet();
        // Keeps the identifiers as the set gave them out, so that invoices name existing clients
        // without supposing any numbering.
        std::vector<std::int16_t> clients;
        for (int n = 1; n <= kTiers; ++n) {
            UserTiers record;
            record.type = 1;
            // Asked again for each client, after the previous one was added, so that the
            // identifier is free at that moment.
            const std::int16_t id = tiers->GetUniqueID();
            CPPString name = Text("Client " + std::to_string(n));
            tiers->Add(id, name, &record, sizeof record);
            clients.push_back(id);
        }
        for (int n = 1; n <= kFactures; ++n) {
            Facture facture;
            facture.header.etat = FactureHeader::kFacture;
            // The dates advance by one kDay per invoice and start over after 700: invoice 700
            // falls on kFirstDate itself, invoice 701 one step later.
            facture.header.date = bench::kFirstDate + static_cast<CPDate>(n % 700) * bench::kDay;
            // With fewer invoices than clients the remainder never wraps: invoice 1 takes
            // clients[1], which is "Client 2", and invoice 2000 takes "Client 2001", so each
            // invoice has a client of its own.
            facture.header.client = static_cast<std::uint16_t>(clients[static_cast<std::size_t>(n % kTiers)]);
            const CPPString libelle = Text("Prestation " + std::to_string(n));
            // The text begins with its length byte, hence one byte more than its length:
            // "Prestation 2000" has 15 characters and copies 16 bytes.
            std::memcpy(facture.header.libelle, libelle.GetPtr(), libelle.Length() + 1u);
            for (int line = 1; line <= 2; ++line) {
                LigneFacture ligne;
                ligne.quantity = line;
                ligne.pu = 100.0 + n % 50;
                facture.AddLigne(ligne);
            }
            std::uint32_t position = 0;
            group.AddFacture(facture, position, false);
        }
        // Ends the hold begun before the accounts were added, and must come while the group is
        // still open.
        group.WriteHeld();
        app.CloseGroup();
    }
    ~BenchGroup() { platform::SetPreferencesFileOverride(""); }

    std::filesystem::path Source() const { return mFolder.path / "source"; }
    CPFileSpec GroupSpec() const { return bench::Spec(Source() / "Societe.soc"); }
    // Kept beside the source folder and not in it, so that listing the source does not pick up the
    // transfer file as one of the documents.
    std::filesystem::path Transfer() const { return mFolder.path / "Societe.xmd"; }
    // A folder of its own for each new group, as it stands; Fresh empties it first.
    std::filesystem::path Within(const std::string& name) const { return mFolder.path / name; }
    // Everything under that name is erased, so a path obtained from an earlier call with the same
    // name no longer leads to its files.
    std::filesystem::path Fresh(const std::string& name) const {
        const std::filesystem::path folder = Within(name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder;
    }

private:
    bench::Folder mFolder;
};

BenchGroup& Group() {
    static BenchGroup group;
    return group;
}

// The whole transfer file, every account included, as the group's export writes it.
void WriteTransferFile(QLRUserPreferences& group, const std::filesystem::path& path) {
    CPFileWriteStream stream(bench::Spec(path));
    // An earlier export is deleted first, so that each export starts from a new file and not over
    // the old bytes.
    if (stream.Exists())
        stream.Delete();
    stream.Create(FourCC("ttxt"), FourCC("XMDF"), true, false);
    stream.Open(CPFileStream::kReadWrite);
    // The header, the content and the end mark have to be written in this order on the one open
    // stream.
    WriteXmdHeader(stream, Text("QLR3"), Text("GROUPE"), Text("2"), kXmdMac);
    std::int16_t level = 1;
    group.WriteXmdContent(stream, level, kXmdMac, true, false, false);
    WriteXmdEnd(stream, kXmdMac);
    // Closed before returning, as the callers go on to take the file's size or read it back.
    stream.Close();
}

// The group's files copied as they are, and flushed with their folder as a crash-safe copy must
// be: the floor of a copy.
double CopyFloor(const BenchGroup& bench) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        // Emptied before the clock starts: copy_file refuses a target that already exists, and the
        // clearing should not count.
        const std::filesystem::path folder = bench.Fresh("plancher");
        const auto start = std::chrono::steady_clock::now();
        // Only the group's own two files are copied; the account files beside them are left out of
        // this floor.
        for (const char* name : {"Societe.soc", "Societe.soc.rsrc"}) {
            std::filesystem::copy_file(bench.Source() / name, folder / name);
            bench::FlushToDisk(folder / name);
        }
        // Flushed after its files, once both names have been entered in the folder.
        bench::FlushToDisk(folder);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // Brings the third smallest of five times to index 2, which is the median: 9, 4, 5, 30 and 6
    // give 6, so one slow run does not shift the floor.
    std::nth_element(times.begin(), times.begin() + 2, times.end());
    return times[2];
}

void BM_CopyGroup(benchmark::State& state) {
    BenchGroup& bench = Group();
    QLRCocoaApplication app;
    app.Init();
    app.OpenGroup(bench.GroupSpec(), false);
    auto& group = static_cast<QLR3UserPreferences&>(*app.GetUserPreferences()->GetGroupDocument());
    const double floor = CopyFloor(bench);
    double seconds = 0;
    for (auto _ : state) {
        // The folder is emptied before the local clock starts, so the ratio leaves that out,
        // although the library's own timer includes it.
        const CPFileSpec copy = bench::Spec(bench.Fresh("copie") / "Copie.soc");
        const auto start = std::chrono::steady_clock::now();
        group.SaveCopyTo(copy, nullptr, 0, 0);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Mean seconds per iteration over the floor: one copy of 0.2 s beside a floor of 0.05 s gives
    // 4.
    state.counters["ratio"] = seconds / static_cast<double>(state.iterations()) / floor;
    state.counters["floor_ms"] = floor * 1000.0;
    // A figure shown beside the ratio; nothing here fails when the ratio goes above it.
    state.counters["aim"] = 10;
    app.CloseGroup();
}
BENCHMARK(BM_CopyGroup)->Unit(benchmark::kMillisecond)->Iterations(1);

// The transfer file's bytes written to a new file and flushed, as the export flushes it: the floor
// of its export.
double WriteFloor(const BenchGroup& bench) {
    // Read before the timing begins, so the floor holds the writing and the flush alone. The
    // transfer file must already exist, or the floor would be that of an empty file.
    const std::string bytes = ReadWhole(bench.Transfer());
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const std::filesystem::path copy = bench.Fresh("plancher") / "Societe.xmd";
        const auto start = std::chrono::steady_clock::now();
        // The temporary stream closes at the end of the statement, so the flush that follows finds
        // all the bytes handed over.
        std::ofstream(copy, std::ios::binary) << bytes;
        bench::FlushToDisk(copy);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + 2, times.end());
    return times[2];
}

void BM_ExportXmdWithEveryCompte(benchmark::State& state) {
    BenchGroup& bench = Group();
    QLRCocoaApplication app;
    app.Init();
    app.OpenGroup(bench.GroupSpec(), false);
    QLRUserPreferences& group = *app.GetUserPreferences()->GetGroupDocument();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        WriteTransferFile(group, bench.Transfer());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(bench.Transfer()));
    // Taken after the loop, since it rewrites the bytes the export has just produced.
    const double floor = WriteFloor(bench);
    state.counters["ratio"] = seconds / static_cast<double>(state.iterations()) / floor;
    state.counters["floor_ms"] = floor * 1000.0;
    state.counters["aim"] = 10;
    app.CloseGroup();
}
BENCHMARK(BM_ExportXmdWithEveryCompte)->Unit(benchmark::kMillisecond)->Iterations(1);

// The transfer file's bytes read, and the files of the group it made written anew with their bytes,
// each flushed as the import's step flushes it: the floor of its import.
double ReadBackFloor(const BenchGroup& bench, const std::filesystem::path& made) {
    // The names and contents are loaded beforehand, so the timed part reads only the transfer file
    // and writes the rest from memory.
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& item : std::filesystem::directory_iterator(made))
        if (item.is_regular_file())
            files.emplace_back(item.path().filename().string(), ReadWhole(item.path()));
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const std::filesystem::path folder = bench.Fresh("plancher");
        const auto start = std::chrono::steady_clock::now();
        // Using the size keeps the read from being optimised away, though its content serves no
        // further purpose here.
        benchmark::DoNotOptimize(ReadWhole(bench.Transfer()).size());
        for (const auto& [name, bytes] : files) {
            std::ofstream(folder / name, std::ios::binary) << bytes;
            bench::FlushToDisk(folder / name);
        }
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + 2, times.end());
    return times[2];
}

// Held to three seconds of its own, beside its floor.
void BM_ImportXmdIntoANewGroup(benchmark::State& state) {
    BenchGroup& bench = Group();
    // Lets this benchmark run alone under a filter, without the export before it. The application
    // used for it lives in this block only and is gone before the measured one is made.
    if (!std::filesystem::exists(bench.Transfer())) {
        QLRCocoaApplication app;
        app.Init();
        app.OpenGroup(bench.GroupSpec(), false);
        WriteTransferFile(*app.GetUserPreferences()->GetGroupDocument(), bench.Transfer());
        app.CloseGroup();
    }
    QLRCocoaApplication app;
    app.Init();
    bool read = true;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Creating the empty group is kept out of both timings; only the reading of the transfer
        // file into it counts.
        app.OpenGroup(bench::Spec(bench.Fresh("import") / "Neuf.soc"), true);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        // The import stands to the left of the conjunction, so it runs in every iteration, and a
        // single failure leaves read false to the end.
        read = app.GetUserPreferences()->GetGroupDocument()->ImportXmd(bench::Spec(bench.Transfer())) && read;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        // Closed outside the timing, and before the floor reads the files of the group it made.
        app.CloseGroup();
        state.ResumeTiming();
    }
    // A partial import would look fast, so it is reported as an error and no ratio is given.
    if (!read) {
        state.SkipWithError("the transfer file was not read whole");
        return;
    }
    // Within and not Fresh: the floor needs the files the import has just left there, which Fresh
    // would erase.
    const double floor = ReadBackFloor(bench, bench.Within("import"));
    state.counters["ratio"] = seconds / static_cast<double>(state.iterations()) / floor;
    state.counters["floor_ms"] = floor * 1000.0;
    state.counters["aim_ms"] = 3000;
}
BENCHMARK(BM_ImportXmdIntoANewGroup)->Unit(benchmark::kMillisecond)->Iterations(1);

// The transfer file's bytes, and those of the group's and the accounts' files, read and written
// again.
void BM_ReadAndWriteTheSameBytes(benchmark::State& state) {
    BenchGroup& bench = Group();
    const std::filesystem::path copies = bench.Fresh("octets");
    // The transfer file is listed even when no benchmark has made it yet; the test inside the loop
    // then passes over it.
    std::vector<std::filesystem::path> sources = {bench.Transfer()};
    for (const auto& item : std::filesystem::directory_iterator(bench.Source()))
        if (item.is_regular_file())
            sources.push_back(item.path());
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const std::filesystem::path& source : sources) {
            if (!std::filesystem::exists(source))
                continue;
            const std::string content = ReadWhole(source);
            // Opening the stream truncates the copy of the previous iteration, so each round
            // writes the same bytes. The file names differ from one another, so no copy replaces
            // another within a round.
            std::ofstream(copies / source.filename(), std::ios::binary) << content;
            bytes += content.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    bench::MarkFloor(state);
}
// No number of iterations is fixed, unlike the three benchmarks above, so the library chooses how
// often to repeat it.
BENCHMARK(BM_ReadAndWriteTheSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace
