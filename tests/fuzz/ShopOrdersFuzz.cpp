// Arbitrary bytes as the online shop's answer to every request, imported into a small group as
// invoices, then as receipts into a small account: nothing may crash, and an order is stored whole
// or not at all. The orders the import should take are counted by walking the same answer
// through the page reader as the import's loop does.

#include "app/business/sales/ShopOrderImport.h"
#include "app/business/sales/ShopOrderList.h"
#include "documents/account/QLR3Compte.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "model/records/Version3Records.h"
#include "tests/fuzz/FuzzGroup.h"
#include "framework/foundation/text/CPPString.h"
#include "tests/fuzz/FuzzHttp.h"
#include "tests/fuzz/FuzzOpenAccount.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kAccountBlock = 512;
constexpr const char* kSite = "https://boutique.example";

// An account without operations.
std::vector<std::uint8_t> EmptyDataPart() {
    QLR3CompteInfos infos;
    QLR3CompteInfos::ConvertToStorage(infos, CPDataEncoding::BigEndian());
    std::vector<std::uint8_t> bytes(kAccountBlock, 0);
    std::memcpy(bytes.data(), &infos, sizeof infos);
    return bytes;
}

bool Present(double amount) {
    return amount <= -0.0001 || amount >= 0.0001;
}

// The split lines each order taken should give in payment import, in the import's order of pages.
std::vector<std::size_t> ExpectedOrders(const std::string& answer, std::int16_t decimals) {
    std::vector<std::size_t> splits;
    QLRUserSiteMarchandPrefs link;
    CPPString::FromCString(kSite).CopyTo(link.quobiWebSite);
    for (int page = 0; page < 3; ++page) {
        CPStackHandle body = CPStackHandle::FromBlock(answer.data(), static_cast<std::uint32_t>(answer.size()));
        const ShopPageEnd end = ReadShopOrderPage(body.GetHandle(), decimals, link, [&](const ShopOrder& order) {
            if (order.id[0] > 11 || std::stoull(std::string(reinterpret_cast<const char*>(order.id + 1), order.id[0])) >=
                                        0xFFFFFFFFull)
                return false;
            std::size_t count = (Present(order.ship) ? 1 : 0) + (Present(order.discount) ? 1 : 0);
            for (const ShopOrderLine& line : order.lines)
                count += Present(line.price) ? 1 : 0;
            splits.push_back(count);
            return true;
        });
        if (end != ShopPageEnd::kAllTaken || answer.empty())
            break;
    }
    return splits;
}

std::vector<std::uint32_t> Documents(QLRUserPreferences& group) {
    std::vector<std::uint32_t> positions;
    FactureHeader header;
    std::uint32_t position = 0;
    for (bool more = group.FirstFacture(header, position); more; more = group.NextFacture(header, position))
        positions.push_back(position);
    return positions;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_account::AnswerEveryQuestion();
    static fuzz_group::ScratchGroup scratch("qlr-fuzz-shop-");
    static fuzz_account::ScratchAccount account;
    static std::unique_ptr<QLR3Compte> compte = fuzz_account::OpenScratchAccount(account, EmptyDataPart());
    if (!scratch.group || !compte)
        return 0;
    QLRUserPreferences& group = *scratch.group;
    const std::string answer(reinterpret_cast<const char*>(data), size);
    const std::vector<std::size_t> expected = ExpectedOrders(answer, group.GetDecimales());
    fuzz_http::AnswerEveryRequestWith(answer);

    QLRUserSiteMarchandPrefs link;
    link.quobi = 1;
    link.quobiFactures = 1;
    CPPString::FromCString(kSite).CopyTo(link.quobiWebSite);
    try {
        ImportShopOrdersInto(group, link, nullptr, nullptr, nullptr);
    } catch (const CPException&) {
        return 0;
    }
    const std::vector<std::uint32_t> documents = Documents(group);
    if (documents.size() != expected.size())
        __builtin_trap();
    // The group starts each run empty.
    for (const std::uint32_t position : documents)
        group.DeleteFacture(position);

    link.quobiIndex = 0;
    link.quobiFactures = 0;
    try {
        ImportShopOrdersInto(group, link, nullptr, compte.get(), compte.get());
    } catch (const CPException&) {
        return 0;
    }
    // One operation per order taken, each with its split lines; the account starts each run empty.
    std::vector<std::uint32_t> positions;
    Operation operation;
    std::uint32_t position = 0;
    for (bool more = compte->FirstOperation(operation, position); more; more = compte->NextOperation(operation, position)) {
        positions.push_back(position);
        if (positions.size() > expected.size())
            __builtin_trap();
        std::size_t splits = 0;
        SousOperation split;
        std::uint32_t splitPosition = 0;
        for (bool line = compte->FirstSousOperation(operation, split, splitPosition); line;
             line = compte->NextSousOperation(operation, split, splitPosition))
            ++splits;
        if (splits != expected[positions.size() - 1])
            __builtin_trap();
    }
    if (positions.size() != expected.size())
        __builtin_trap();
    for (const std::uint32_t taken : positions)
        compte->DeleteOperation(taken);
    platform::SetHttpSender(nullptr);
    return 0;
}
