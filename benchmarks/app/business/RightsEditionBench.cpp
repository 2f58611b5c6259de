// The rights-received edition of one account of 30,000 royalties, laid out and every page drawn
// into a recording context, beside a plain walk that reads the same operations.

#include "app/business/artist/QLRUserEditions.h"
#include "benchmarks/BenchPrintedPages.h"

namespace {

constexpr const char* kRightsFloor = "operations read";

bench::PrintedGroup& Group() {
    static Str255 name = {6, 'D', 'r', 'o', 'i', 't', 's'};
    static const Categorie royalty = [] {
        Categorie made;
        made.SetCode(CategorieCode::k751ECR);
        return made;
    }();
    static bench::PrintedGroup group("qlr-bench-rights-", 30000, name, royalty, false);
    return group;
}

void BM_ReadingTheRoyalties(benchmark::State& state) {
    bench::ReadEveryOperation(*Group().compte, state, kRightsFloor);
}
BENCHMARK(BM_ReadingTheRoyalties)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PrintingTheRightsReceived(benchmark::State& state) {
    QLRLivreComptesInfos infos;
    infos.debut = 0;
    infos.fin = 0xFFFFFFFF;
    infos.type = 7;
    QLRUserEditionDroits edition(Group().group, nullptr);
    edition.SetInfos(infos);
    bench::DrawEveryPage(edition, state, kRightsFloor, 200);
}
BENCHMARK(BM_PrintingTheRightsReceived)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
