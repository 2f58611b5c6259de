// Label completion as the dialogs ask for it at each keystroke: the entries of three typed letters
// over an account of 30,000 operations, and over the split lines of an account of 10,000
// operations of three lines each; beside each, a plain walk reading the same operations (and split
// lines), which is what completion cannot go below.

#include "app/account/editing/QLROpLibelleTextItem.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "documents/account/QLR3Compte.h"
#include "model/records/Version3Records.h"
#include "platform/resources/ResourceFile.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds an account file record by record in memory, opens it as a QLR3Compte, and times the label
// searches on it. DataPart makes the bytes, CompletionBenchAccount writes and opens them, and each
// benchmark creates its own account from an operation count and a number of split lines. A walk
// records its time under a name, and the search declared after it reports its ratio under the same
// literal, so the two strings have to stay identical. Both searches also report against the aim of
// an action.
constexpr std::uint16_t kCompletionOperations = 30000;
constexpr std::uint16_t kSplitOperations = 10000;
constexpr int kLinesPerOperation = 3;
constexpr CPDate kFirstDate = 0xDDF54A00;  // 1 January 2022
constexpr CPDate kDay = 86400;
// Room given to each record, operation or split line. Append copies a whole stored record into it,
// so a stored type must not be larger than this.
constexpr std::size_t kSlot = 256;
// Space kept at the head of the data for the QLR3CompteInfos; the records start right after it.
constexpr std::size_t kBlock = 512;

// Labels of a household's account: a word, then a number that makes 120 labels of each word.
const char* const kWords[] = {"Loyer",     "Lotissement", "Location", "Essence",  "Electricite", "Gaz",
                              "Assurance", "Boulangerie", "Pain",     "Pharmacie", "Cinema",     "Courses"};

// Writes a length byte, then the text with no terminator. The word and the number both follow from
// n, and 12 divides 120, so labels repeat every 120 values: 13 and 133 both give "Lotissement 13".
// The longest text has 15 characters, as "Boulangerie 115".
void SetLabel(unsigned char* label, std::uint32_t n) {
    const std::string text = std::string(kWords[n % std::size(kWords)]) + " " + std::to_string(n % 120);
    label[0] = static_cast<unsigned char>(text.size());
    std::memcpy(label + 1, text.data(), text.size());
}

// Takes the record by value because ConvertToStorage rewrites it in place; the caller's copy keeps
// its values. The bytes after the record up to the end of its slot are zero.
template <typename Stored>
void Append(std::vector<std::uint8_t>& bytes, Stored stored) {
    Stored::ConvertToStorage(stored, CPDataEncoding::BigEndian());
    const std::size_t at = bytes.size();
    bytes.resize(at + kSlot, 0);
    std::memcpy(bytes.data() + at, &stored, sizeof stored);
}

// The data part: committed operations with their labels, each followed by its split lines.
std::vector<std::uint8_t> DataPart(std::uint16_t operations, int lines) {
    // Filled in during the loop and copied into the first block at the very end, since its total
    // is known only once the last operation is made.
    QLR3CompteInfos infos;
    infos.nbOfOperations = operations;
    infos.autoIncrement = operations;
    std::vector<std::uint8_t> bytes(kBlock, 0);
    for (std::uint16_t id = 1; id <= operations; ++id) {
        Operation operation;
        operation.header = CompteDataHeader(RecordDataHeader::kEntryKind);
        operation.header.dataID = id;
        // Spreads the dates over 1,000 days out of order: id 1 falls on day 919, id 2 on day 838.
        // As 7919 and 1000 share no factor, any 1,000 ids in a row cover each day once.
        operation.date = kFirstDate + (static_cast<CPDate>(id) * 7919u % 1000u) * kDay;
        // With three lines the amount is -6, of which the split lines take -3; with none it is -3
        // and the split part is 0.
        operation.montant = -1.0 * lines - 3.0;
        operation.status = 1;
        operation.mois = 5;
        SetLabel(operation.libelle, id);
        operation.sousOpsNbr = static_cast<std::uint16_t>(lines);
        operation.montantSousOp = -1.0 * lines;
        infos.total.engage += operation.montant;
        QLR3Operation stored;
        QLR3Operation::FromModel(stored, operation);
        Append(bytes, stored);
        for (int line = 1; line <= lines; ++line) {
            SousOperation split;
            split.header = CompteDataHeader(RecordDataHeader::kSplitLineKind);
            // Line numbers start again from 1 in each operation; the operation field below ties
            // the line to its owner.
            split.header.dataID = static_cast<std::uint32_t>(line);
            split.operation = id;
            split.montant = -1.0;
            // Multiplying by 7 gives the lines other labels than their operation: for id 1,
            // "Lotissement 1", the three lines are "Pain 8", "Pharmacie 9" and "Cinema 10".
            SetLabel(split.libelle, static_cast<std::uint32_t>(id) * 7u + static_cast<std::uint32_t>(line));
            QLR3SousOperation storedSplit;
            QLR3SousOperation::FromModel(storedSplit, split);
            Append(bytes, storedSplit);
        }
    }
    QLR3CompteInfos::ConvertToStorage(infos, CPDataEncoding::BigEndian());
    // Copied after the conversion to big-endian, over the zeros reserved at the start.
    std::memcpy(bytes.data(), &infos, sizeof infos);
    return bytes;
}

// Owns the folder, the file and the open account. Members are destroyed in reverse order, so the
// account object goes before the folder that holds its file.
class CompletionBenchAccount {
public:
    CompletionBenchAccount(std::uint16_t operations, int lines)
        : mFolder("qlr-bench-completion-"), mFile(mFolder.path / "Completion.cpt") {
        const std::vector<std::uint8_t> data = DataPart(operations, lines);
        std::ofstream(mFile, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                     static_cast<std::streamsize>(data.size()));
        platform::ResourceFile::Create(mFile.string() + ".rsrc");
        mCompte = std::make_unique<QLR3Compte>(nullptr, nullptr, bench::Spec(mFile));
        mCompte->Open(false, true, false);
    }
    ~CompletionBenchAccount() { mCompte->Close(); }
    QLR3Compte& Compte() { return *mCompte; }

private:
    bench::Folder mFolder;
    std::filesystem::path mFile;
    std::unique_ptr<QLR3Compte> mCompte;
};

// A length byte, then the letters. A hex escape takes in every hex digit that follows, so a text
// starting with A to F, as "Cou", would need its literal split after \x03. "Loy" starts one word
// of the list, which 2,500 of the 30,000 operations carry.
const unsigned char kTyped[] = "\x03Loy";
const unsigned char kTypedSplit[] = "\x03Pai";

void BM_WalkOfTheOperations(benchmark::State& state) {
    // Zero split lines: the file holds the operations alone. No number of iterations is fixed, so
    // the library may call this function several times, building the account again at each call.
    CompletionBenchAccount account(kCompletionOperations, 0);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        Operation operation;
        std::uint32_t position = 0;
        std::uint32_t count = 0;
        for (bool more = account.Compte().FirstOperation(operation, position); more;
             more = account.Compte().NextOperation(operation, position))
            ++count;
        benchmark::DoNotOptimize(count);
        clock.Stop();
    }
    bench::RecordFloor("completion operations walk", state, clock);
}
BENCHMARK(BM_WalkOfTheOperations)->Unit(benchmark::kMillisecond);

void BM_OperationLabelsOfThreeLetters(benchmark::State& state) {
    CompletionBenchAccount account(kCompletionOperations, 0);
    CPArray_T<QLROpLibItem> entries;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        benchmark::DoNotOptimize(FindOperationLabels(account.Compte(), kTyped, entries));
        clock.Stop();
    }
    // Read after the loop, so it shows what the array holds once the last search is done.
    state.counters["entries"] = static_cast<double>(entries.GetCount());
    bench::ReportRatio("completion operations walk", state, clock);
    bench::ReportActionAim(state);
}
BENCHMARK(BM_OperationLabelsOfThreeLetters)->Unit(benchmark::kMillisecond);


void BM_WalkOfTheOperationsAndTheirSplitLines(benchmark::State& state) {
    // 10,000 operations and 30,000 split lines make 40,000 slots of 256 bytes after the first
    // block.
    CompletionBenchAccount account(kSplitOperations, kLinesPerOperation);
    QLR3Compte& compte = account.Compte();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        Operation operation;
        std::uint32_t position = 0;
        std::uint32_t count = 0;
        for (bool more = compte.FirstOperation(operation, position); more;
             more = compte.NextOperation(operation, position)) {
            SousOperation split;
            std::uint32_t at = 0;
            for (bool line = compte.FirstSousOperation(operation, split, at); line;
                 line = compte.NextSousOperation(operation, split, at))
                ++count;
        }
        benchmark::DoNotOptimize(count);
        clock.Stop();
    }
    bench::RecordFloor("completion split lines walk", state, clock);
}
BENCHMARK(BM_WalkOfTheOperationsAndTheirSplitLines)->Unit(benchmark::kMillisecond);

void BM_SplitLineLabelsOfThreeLetters(benchmark::State& state) {
    CompletionBenchAccount account(kSplitOperations, kLinesPerOperation);
    CPArray_T<QLRSousOpLibItem> entries;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        benchmark::DoNotOptimize(FindSousOperationLabels(account.Compte(), kTypedSplit, entries));
        clock.Stop();
    }
    state.counters["entries"] = static_cast<double>(entries.GetCount());
    bench::ReportRatio("completion split lines walk", state, clock);
    bench::ReportActionAim(state);
}
BENCHMARK(BM_SplitLineLabelsOfThreeLetters)->Unit(benchmark::kMillisecond);


}  // namespace
