// One answer of the online shop holding 10,000 orders of three lines each, imported as invoices
// into a group (the answer given in place of the network), beside its floor: the same bytes merely
// parsed into the XML tree.

#include "app/business/sales/ShopOrderImport.h"
#include "app/shell/QLRContainer.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/interchange/CPXMLTree.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "platform/network/HttpRequest.h"
#include "platform/settings/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Times the import of a shop's XML answer against parsing that XML alone. The shared group builds
// the answer text once and both benchmarks read it: the floor turns it into a document tree, while
// the import receives it through a replaced HTTP sender. The floor is registered first, because
// the import reports its time as a ratio to the one recorded under the same name.
constexpr int kShopOrders = 10000;
constexpr int kShopLines = 3;

std::string ShopAnswer() {
    std::string text = "<result><status>success</status><orders>";
    // The amounts agree with one another: three lines at 12 with 2 of VAT make the order's 36 and
    // 6, so a change to kShopLines has to be carried into these totals. Last names cycle from
    // Client 0 to Client 96.
    for (int n = 1; n <= kShopOrders; ++n) {
        text += "<order><id>" + std::to_string(n) +
                "</id><date>2024-03-10T09:30:00</date><status>done</status><payStatus>paid</payStatus>"
                "<paymenttype>paypal</paymenttype><taxtype>vat</taxtype><shipcalctype>weight</shipcalctype>"
                "<currency>EUR</currency><amount><part>36</part><ship>6</ship><discount>0</discount>"
                "<salestax>0</salestax></amount><vat><part>6</part><ship>1</ship><discount>0</discount></vat>"
                "<billto><firstname>Luc</firstname><lastname>Client " +
                std::to_string(n % 97) + "</lastname><city>Lyon</city></billto><lines>";
        // The line number alone picks the article, so the orders all name the same three
        // references, A1 to A3.
        for (int l = 1; l <= kShopLines; ++l)
            text += "<line><quantity>1</quantity><item><name>Article " + std::to_string(l) + "</name><reference>A" +
                    std::to_string(l) +
                    "</reference></item><amount><part>12</part></amount><vat><part>2</part></vat>"
                    "<vatrate><part>0.196</part></vatrate></line>";
        text += "</lines></order>";
    }
    return text + "</orders></result>";
}

class ShopGroup {
    bench::Folder mFolder;

public:
    ShopGroup() : mFolder("qlr-bench-shop-import-"), answer(ShopAnswer()) {
        platform::SetPreferencesFileOverride((mFolder.path / "prefs.ini").string());
        app.Init();
        app.OpenGroup(bench::Spec(mFolder.path / "Boutique.soc"), true);
        group = app.GetUserPreferences()->GetGroupDocument();
    }
    ~ShopGroup() {
        app.CloseGroup();
        platform::SetPreferencesFileOverride("");
    }
    ShopGroup(const ShopGroup&) = delete;
    ShopGroup& operator=(const ShopGroup&) = delete;

    QLRCocoaApplication app;
    QLRUserPreferences* group = nullptr;
    std::string answer;
};

ShopGroup& Shop() {
    static ShopGroup shop;
    return shop;
}

void BM_ShopAnswerParseFloor(benchmark::State& state) {
    const std::string& answer = Shop().answer;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        // Making the handle from the text counts as part of the floor. The length is passed in 32
        // bits, which limits how far the answer can grow.
        CPStackHandle bytes = CPStackHandle::FromBlock(answer.data(), static_cast<std::uint32_t>(answer.size()));
        const CPXMLDocument document(bytes.GetHandle());
        benchmark::DoNotOptimize(document.GetChildCount());
        clock.Stop();
    }
    bench::RecordFloor("shop_answer_parse", state, clock);
}
BENCHMARK(BM_ShopAnswerParseFloor)->Unit(benchmark::kMillisecond);

// The first request gets the whole answer, the next one, from after its last order, an empty list.
void BM_ShopImportDocuments(benchmark::State& state) {
    ShopGroup& shop = Shop();
    bench::IterationClock clock;
    for (auto _ : state) {
        QLRUserSiteMarchandPrefs link;
        link.quobi = 1;
        link.quobiFactures = 1;
        CPPString::FromCString("https://boutique.example").CopyTo(link.quobiWebSite);
        // Declared inside the loop so that each pass starts again with the full answer.
        bool first = true;
        platform::SetHttpSender([&](const platform::HttpRequest& request) {
            platform::HttpAnswer answer;
            answer.outcome = platform::HttpAnswer::Outcome::kResponse;
            answer.status = 200;
            answer.finalAddress = request.address;
            // Both branches yield a new string, so copying the full answer happens while the
            // import's clock is running.
            answer.body = first ? shop.answer : "<result><status>success</status><orders/></result>";
            first = false;
            return answer;
        });
        clock.Start();
        benchmark::DoNotOptimize(ImportShopOrders(*shop.group, link, nullptr));
        clock.Stop();
        // The sender holds references to variables of this pass, so it has to be removed before
        // they go out of scope.
        platform::SetHttpSender(nullptr);
    }
    bench::ReportRatio("shop_answer_parse", state, clock);
    bench::ReportAim(state, 50.0);
}
// Held to one pass because the invoices stay in the shared group: a second pass would import into
// a group that is already filled.
BENCHMARK(BM_ShopImportDocuments)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
