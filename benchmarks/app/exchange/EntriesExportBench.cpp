// The group's accounting export in the FEC layout over four professional accounts of 25,000
// operations each (categories, VAT and third parties, all reconciled), beside writing the same
// bytes with plain stream calls; and the trial balance's page range over the same group. Run it
// with QT_QPA_PLATFORM=offscreen where there is no screen.

#include "app/exchange/accounting/ComptaEcrituresBuilder.h"
#include "app/exchange/accounting/ComptaEcrituresWriter.h"
#include "app/exchange/ledgers/QLRUserBalance.h"
#include "app/shell/QLRContainer.h"
#include "benchmarks/BenchAccountFile.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"
#include "platform/resources/ResourceFile.h"
#include "platform/settings/PreferenceStore.h"
#include "platform/time/Timer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Times a whole accounting export against writing its finished bytes, and separately times the
// page range of a trial balance. Account files are first built byte by byte, then added to a new
// group whose categories, VAT rate and third parties take the ids those operations use. The export
// passes each open account through a builder into a writer on a memory stream. The plain writes
// use the export's own output and are registered first, since the export's time is reported as a
// ratio to theirs.
constexpr int kExportComptes = 4;
constexpr std::uint16_t kOperationsPerExportCompte = 25000;
constexpr const char* kPlainWritesFloor = "plain writes";

// The data part of an account whose operations carry a category, a VAT rate and a third party;
// one in three is split in two lines, each with its own category and VAT.
std::vector<std::uint8_t> ExportDataPart(std::uint16_t operations) {
    // The file is one block of 512 bytes followed by slots of 256. A record is copied to the start
    // of its slot and the rest stays zero, so no stored record may be larger than a slot.
    constexpr std::size_t kSlot = 256;
    constexpr std::size_t kBlock = 512;
    const CPDataEncoding encoding = CPDataEncoding::BigEndian();
    QLR3CompteInfos infos;
    infos.nbOfOperations = operations;
    infos.autoIncrement = operations;
    std::vector<std::uint8_t> bytes(kBlock, 0);
    // The offset is taken before the vector grows and the address only afterwards, because growing
    // may move the bytes.
    auto put = [&](const auto& stored) {
        const std::size_t at = bytes.size();
        bytes.resize(at + kSlot, 0);
        std::memcpy(bytes.data() + at, &stored, sizeof stored);
    };
    std::uint16_t splitId = 0;
    // The counter has 16 bits, so the number of operations must stay below 65,535 for the loop to
    // end.
    for (std::uint16_t id = 1; id <= operations; ++id) {
        Operation operation;
        operation.header = CompteDataHeader(RecordDataHeader::kEntryKind);
        operation.header.dataID = id;
        // 7919 leaves 359 when divided by 360, so each operation falls one day before the previous
        // one: the first is 359 days after the start, the second 358, and number 360 is on the
        // first day itself. The dates therefore fill 360 days evenly and stay within the exported
        // period.
        operation.date = bench::kFirstDate + (static_cast<CPDate>(id) * 7919u % 360u) * bench::kDay;
        const bool sale = id % 2 == 0;
        const bool split = id % 3 == 0;
        operation.montant = sale ? 120.0 + id % 97 : -12.0 - id % 89;
        // A sixth is the VAT contained in an amount that includes it at 20 %: in 126, the VAT is
        // 21 on a net amount of 105.
        operation.montantTva = operation.montant / 6;
        operation.tva = 1;
        operation.categorie = sale ? 1 : 2;
        operation.tiers = sale ? 1 : 2;
        operation.status = 2;
        operation.mois = 5;
        if (split) {
            operation.sousOpsNbr = 2;
            operation.montantSousOp = operation.montant;
            operation.montantTvaSousOp = operation.montantTva;
        }
        // Totalled as the operations are made, so the account's header agrees with its contents.
        infos.total.pointe += operation.montant;
        QLR3Operation stored;
        QLR3Operation::FromModel(stored, operation);
        // The record is brought to its stored form only after it has been filled from the model,
        // since its numbers are no longer in the machine's own order on a little-endian machine.
        QLR3Operation::ConvertToStorage(stored, encoding);
        put(stored);
        // The two parts follow their operation directly and halve its amounts, so they add up to
        // it. Operation 6, a sale of 126 with 21 of VAT, gives two parts of 63 with 10.5 each.
        for (int line = 0; split && line < 2; ++line) {
            SousOperation part;
            part.header = CompteDataHeader(RecordDataHeader::kSplitLineKind);
            // Split lines have a numbering of their own that runs through the whole account; the
            // operation they belong to is named by its id on the next line.
            part.header.dataID = ++splitId;
            part.operation = id;
            part.montant = operation.montant / 2;
            part.montantTva = operation.montantTva / 2;
            part.tva = 1;
            part.categorie = operation.categorie;
            part.mois = 5;
            QLR3SousOperation storedPart;
            QLR3SousOperation::FromModel(storedPart, part);
            QLR3SousOperation::ConvertToStorage(storedPart, encoding);
            put(storedPart);
        }
    }
    // Done last: the total has to be complete, and still in the machine's own order, before the
    // header is converted and laid over the zeros reserved at the start.
    QLR3CompteInfos::ConvertToStorage(infos, encoding);
    std::memcpy(bytes.data(), &infos, sizeof infos);
    return bytes;
}

// Stores a record under a fixed id, whether or not the new group already has one there. An
// existing record is replaced through Set, which is not given the name. The record is handed over
// as raw bytes with its size, so T has to be a plain structure, and the set must not be null.
template <typename T>
void PutRecord(CPResourceSet* set, std::int16_t id, const char* name, const T& record) {
    CPPString text = CPPString::FromCString(name);
    if (set->Exists(id))
        set->Set(id, &record, sizeof record);
    else
        set->Add(id, text, &record, sizeof record);
}

class ExportGroup {
public:
    ExportGroup() : mFolder("qlr-bench-entries-export-") {
        platform::SetPreferencesFileOverride((mFolder.path / "prefs.ini").string());
        const std::vector<std::uint8_t> data = ExportDataPart(kOperationsPerExportCompte);
        std::vector<std::filesystem::path> files;
        for (int n = 1; n <= kExportComptes; ++n) {
            const std::filesystem::path file = mFolder.path / ("Pro " + std::to_string(n) + ".cpt");
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
            platform::ResourceFile::Create(file.string() + ".rsrc");
            files.push_back(file);
        }
        app.Init();
        app.OpenGroup(bench::Spec(mFolder.path / "Societe.soc"), true);
        group = app.GetUserPreferences()->GetGroupDocument();
        for (const std::filesystem::path& file : files)
            group->AddCompte(bench::Spec(file), 0);
        // The ids passed below are those written into the operations: category, third party 1 for
        // sales and 2 for purchases, and rate 1 for both. Each record carries its own account
        // number.
        Categorie ventes(Categorie::kIncome);
        CPPString::FromCString("706000").CopyTo(ventes.noCompte);
        PutRecord(group->GetCategoriesSet(), 1, "Ventes", ventes);
        Categorie achats(Categorie::kExpense);
        CPPString::FromCString("606400").CopyTo(achats.noCompte);
        PutRecord(group->GetCategoriesSet(), 2, "Achats", achats);
        TauxTVA normal;
        normal.taux = 20;
        CPPString::FromCString("445700").CopyTo(normal.noCompte);
        PutRecord(group->GetTauxTVASet(), 1, "Normal", normal);
        UserTiers client;
        client.type = 1;
        CPPString::FromCString("411CLI").CopyTo(client.noCompte);
        PutRecord(group->GetTiersSet(), 1, "Client", client);
        UserTiers fournisseur;
        fournisseur.type = 2;
        CPPString::FromCString("401FOU").CopyTo(fournisseur.noCompte);
        PutRecord(group->GetTiersSet(), 2, "Fournisseur", fournisseur);
        group->OpenModuleComptes(12, false);
        // Goes from the rank within module 12 to the position in the group, then to the open
        // account. An account for which either step fails is left out of the export.
        for (std::int32_t n = 1; n <= group->CountModuleComptes(12); ++n) {
            std::int32_t position = 0;
            QLRCompte* compte = nullptr;
            if (group->GetModuleCompteIndex(n, 12, position) && group->FindOpenCompte(position, compte, false))
                comptes.push_back(compte);
        }
        settings.formatEcritures = 18;
        settings.exportFrom = bench::kFirstDate;
        // The generated dates reach 359 days after the first, so this end leaves none of them out.
        settings.exportUpto = bench::kFirstDate + 365 * bench::kDay;
    }
    ~ExportGroup() {
        app.CloseGroup();
        platform::SetPreferencesFileOverride("");
    }

    // The lines of every account written as they are built, then the file's bytes.
    std::string Export() {
        // The builder's report goes to a second stream in memory that is dropped on return, so it
        // never mixes with the exported bytes. The formatted stream is declared after the one it
        // writes to and is destroyed before it.
        CPHandleStream reportData(true, true);
        CPTabCrStream report(reportData, true);
        CPHandleStream stream(true, true);
        WriteEcrituresHeader(settings, stream, nullptr);
        CPComptaEcritureWriter writer(settings, stream, nullptr);
        for (QLRCompte* compte : comptes)
            MakeEcrituresComptables(*compte, settings, writer, report);
        // Comes once, after the last account and before the size is read, so that the string is
        // taken from a finished export.
        WriteEcrituresEnd();
        std::string bytes(stream.GetSize(), '\0');
        stream.SetPosition(0, CPStream::kFromStart);
        stream.ReadData(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        return bytes;
    }

    QLRCocoaApplication app;
    QLRUserPreferences* group = nullptr;
    std::vector<QLRCompte*> comptes;
    QLRExportComptableInfos settings;

private:
    bench::Folder mFolder;
};

ExportGroup& TheExportGroup() {
    static ExportGroup group;
    return group;
}

// The export's own output, each line of it handed to the stream as it is.
void BM_PlainWritesOfTheSameBytes(benchmark::State& state) {
    ExportGroup& group = TheExportGroup();
    const std::string bytes = group.Export();
    constexpr std::size_t kLine = 120;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        CPHandleStream stream(true, true);
        // The last piece may be shorter: 300 bytes would go out as 120, 120 and 60.
        for (std::size_t at = 0; at < bytes.size(); at += kLine)
            stream.WriteData(bytes.data() + at, static_cast<std::uint32_t>(std::min(kLine, bytes.size() - at)));
        benchmark::DoNotOptimize(stream.GetSize());
        clock.Stop();
    }
    bench::RecordFloor(kPlainWritesFloor, state, clock);
}
BENCHMARK(BM_PlainWritesOfTheSameBytes)->Unit(benchmark::kMillisecond);

void BM_GroupExportInFec(benchmark::State& state) {
    ExportGroup& group = TheExportGroup();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        benchmark::DoNotOptimize(group.Export());
        clock.Stop();
    }
    bench::ReportRatio(kPlainWritesFloor, state, clock);
    state.counters["aim"] = 20;
}
BENCHMARK(BM_GroupExportInFec)->Unit(benchmark::kMillisecond);

void BM_TrialBalancePageRange(benchmark::State& state) {
    // Its pages measure text in the report's fonts.
    platform::EnsureApplication();
    ExportGroup& group = TheExportGroup();
    // A copy, so that the choice of accounts made for the balance does not reach the settings the
    // export uses.
    QLRExportComptableInfos settings = group.settings;
    settings.whichComptes = 1;
    QLRUserBalance balance(group.group, settings, nullptr);
    const Rect page{0, 0, 800, 560};
    // There is no separate clock here: the library times the loop itself, and the balance, built
    // beforehand, is asked again on each pass.
    for (auto _ : state) {
        std::uint16_t across = 0, down = 0;
        bool acrossFirst = false;
        balance.GetPageRange(page, across, down, acrossFirst);
        benchmark::DoNotOptimize(down);
    }
    state.counters["aim_ms"] = 500;
}
BENCHMARK(BM_TrialBalancePageRange)->Unit(benchmark::kMillisecond);

}  // namespace
