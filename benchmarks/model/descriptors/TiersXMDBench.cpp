// The cost of the tagged-text interchange for the group's 3,000 third parties through their
// descriptor, with the group's directories and external ids: writing the set's block, reading it
// into an empty set (every record added) and into the set it came from (every record rewritten),
// each within 20 times the same lines written, or read back with their tags and values found,
// plainly.

#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchXmdLines.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/interchange/CPXMDFile.h"
#include "framework/storage/store/CocoaResourceStorage.h"
#include "model/descriptors/GroupDescriptors.h"
#include "tests/testing/GroupDouble.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Measures writing and reading a tagged-text block of 3,000 filled records. Fill makes the same
// records on every call, Export writes them to a memory stream, and Import rewinds such a stream
// and reads it into a group. ExportedBytes keeps one export as the text for the two plain floors,
// which are registered first because the export and import benchmarks report their ratios against
// the names they record.
constexpr OSType kType = FourCC("CLFO");
constexpr const char* kWrittenFloor = "lines written";
constexpr const char* kReadFloor = "lines read";
constexpr int kRecords = 3000;
constexpr std::int16_t kFirstID = 128;

// Pairs the record type's two static conversions in the order the converter takes them, to storage
// and then from it.
template <typename T>
CPRecordConverter_T<T> ConverterOf() {
    return {&T::ConvertToStorage, &T::ConvertFromStorage};
}

// The array's size comes from the field's type, so no caller passes it. One byte is kept for the
// length in front of the characters: a field of 32 bytes takes at most 31, and longer text is cut.
template <std::size_t N>
void SetText(unsigned char (&field)[N], const std::string& text) {
    CPPString::FromCStringTruncated(text.c_str(), static_cast<int>(N - 1)).CopyTo(field);
}

// Member order matters here. The sets take the address of storage and the structure takes that of
// tiersSet, so each is declared after what it points to and destroyed before it. The constructor's
// body runs once all the members exist, which is why it can already add to linksSet.
struct TiersGroup : testing_model::GroupDouble {
    TiersGroup() {
        QLRExternLink carnet;
        CPPString name = CPPString::FromCString("Carnet");
        linksSet.Add(1, name, carnet);
    }

    CPResourceSet* GetExternIDs() override { return &idsSet; }
    CPResourceSet* GetExternLinks() override { return &linksSet; }
    CPResourceSet* GetTiers() override { return &tiersSet; }

    CocoaResourceStorage storage{false};
    CPResourceSet_T<QLRExternLink> linksSet{&storage, FourCC("EXTL"), ConverterOf<QLRExternLink>()};
    CPResourceSet_T<QLRExternID> idsSet{&storage, FourCC("EXID"), ConverterOf<QLRExternID>()};
    CPResourceSet_T<UserTiers> tiersSet{&storage, kType, ConverterOf<UserTiers>()};
    QLRTiersDataStructure structure{this, &tiersSet};
};

void Fill(TiersGroup& group) {
    for (int i = 0; i < kRecords; ++i) {
        const std::string n = std::to_string(i);
        UserTiers t;
        // Types go round from 1 to 5: record 0 gets 1, record 4 gets 5 and record 5 gets 1 again.
        t.type = static_cast<std::uint8_t>(1 + i % 5);
        SetText(t.prenom, "Jeanne");
        SetText(t.nom, "Martin " + n);
        SetText(t.telephone, "01 40 00 " + n);
        SetText(t.email, "client" + n + "@example.fr");
        SetText(t.code, "C" + n);
        SetText(t.facturation.societe, "Martin & Cie " + n);
        // The byte 8E is an e acute in Mac Roman, the form the export is asked for. The escape
        // ends there because the next letter, p, is not a hexadecimal digit.
        SetText(t.facturation.adresse1, n + ", avenue de la R\x8Epublique");
        SetText(t.facturation.cp, "75011");
        SetText(t.facturation.ville, "Paris");
        SetText(t.facturation.pays, "France");
        // Odd records get 1 and even ones 0, so both cases are exported in equal number.
        t.hasLivraison = static_cast<std::uint8_t>(i % 2);
        SetText(t.livraison.adresse1, "Quai " + n);
        SetText(t.siren, "552100554");
        SetText(t.banqueBIC, "BDCEFRPP");
        SetText(t.conditions, "30 jours fin de mois");
        SetText(t.noCompte, "411" + n);
        t.objectif = i * 10.5;
        t.remise = static_cast<std::uint16_t>(i % 20);
        // Id 1 is the "Carnet" link that the group's constructor added.
        t.externLinkID = 1;
        // Called before the record is added, so that whatever it sets in t is part of what gets
        // stored. It works on this group's own id set.
        t.SetPersonExternID(group.idsSet, CPPString::FromCString(("P-" + n).c_str()));
        CPPString name = CPPString::FromCString(("Tiers " + n).c_str());
        // Ids run from 128 to 3127, in the order of i.
        group.tiersSet.Add(static_cast<std::int16_t>(kFirstID + i), name, t);
    }
}

// Writes from the stream's present position, so callers pass a new stream. The level is a local
// that starts at 1 for each export.
void Export(TiersGroup& group, CPHandleStream& stream) {
    std::int16_t level = 1;
    WriteXmdResourceSet(stream, level, kType, group.structure, kXmdMac, false);
}

void Import(TiersGroup& group, CPHandleStream& stream) {
    // Writing or an earlier import leaves the position at the end. Rewinding here lets one
    // exported stream serve every iteration.
    stream.SetPosition(0, CPStream::kFromStart);
    Str255 tag, value;
    bool tagOnly = false, closing = false, atEnd = false;
    // The block's opening line is consumed here: its tag is not handed on, and the set reader goes
    // on from the line after it. Only atEnd passes from one call to the other.
    ReadXmdLine(stream, kXmdMac, tag, tagOnly, closing, value, atEnd);
    // A failed import ends the program, so a partial read can't pass for a fast one.
    if (!ReadXmdResourceSet(stream, group.structure, kXmdMac, atEnd))
        std::abort();
}

// The floors: the exported lines written, and read back, plainly.
std::string& ExportedBytes() {
    // Built on the first call and kept, so both floors work on the same bytes. The group and the
    // stream are gone once the text has been taken from them.
    static std::string bytes = [] {
        TiersGroup group;
        Fill(group);
        CPHandleStream stream(true, true);
        Export(group, stream);
        return bench::BytesOf(stream);
    }();
    return bytes;
}

void BM_PlainWritesOfTheSameLines(benchmark::State& state) {
    bench::MeasurePlainWrites(state, ExportedBytes(), kWrittenFloor);
}
BENCHMARK(BM_PlainWritesOfTheSameLines)->Unit(benchmark::kMillisecond);

void BM_PlainReadingOfTheSameLines(benchmark::State& state) {
    bench::MeasurePlainReading(state, ExportedBytes(), kReadFloor);
}
BENCHMARK(BM_PlainReadingOfTheSameLines)->Unit(benchmark::kMillisecond);

void BM_ExportTiers(benchmark::State& state) {
    TiersGroup group;
    Fill(group);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        // A new stream for each iteration makes its growth from empty part of the cost; filling
        // the group is not.
        CPHandleStream stream(true, true);
        Export(group, stream);
        benchmark::DoNotOptimize(stream.GetSize());
        clock.Stop();
    }
    bench::ReportRatio(kWrittenFloor, state, clock, 20);
}
BENCHMARK(BM_ExportTiers)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportTiersIntoEmptySet(benchmark::State& state) {
    TiersGroup source;
    Fill(source);
    CPHandleStream stream(true, true);
    Export(source, stream);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        // Building the empty group is timed. Its destruction comes at the end of the loop's body,
        // after the clock has stopped.
        TiersGroup copy;
        Import(copy, stream);
        benchmark::DoNotOptimize(copy.tiersSet.CountResources());
        clock.Stop();
    }
    bench::ReportRatio(kReadFloor, state, clock, 20);
}
BENCHMARK(BM_ImportTiersIntoEmptySet)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportTiersOverTheSameSet(benchmark::State& state) {
    TiersGroup group;
    Fill(group);
    CPHandleStream stream(true, true);
    Export(group, stream);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        // The group keeps its records between iterations, so the first pass meets the same ids as
        // the later ones.
        Import(group, stream);
        benchmark::DoNotOptimize(group.tiersSet.CountResources());
        clock.Stop();
    }
    bench::ReportRatio(kReadFloor, state, clock, 20);
}
BENCHMARK(BM_ImportTiersOverTheSameSet)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
