// A SEPA transfer file and a fixed-width transfer file of the 30,000 operations of one account,
// each beside the same bytes written with plain stream calls: what building the texts costs.

#include "app/exchange/payment/SepaFileWriter.h"
#include "benchmarks/BenchAccountFile.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "documents/account/QLR3Compte.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/AccountRecords.h"
#include "model/records/CompanyRecords.h"
#include "model/records/ViewPreferenceRecords.h"
#include "platform/resources/ResourceFile.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// Compares the payment writer, driven over a list of operations, with plain stream writes of the
// very bytes it produced. One fixture builds an account on disk with its bank details and one
// payee, lists the operations once, then serves both benchmarks. The issuer must be set before
// writing, since it is the only input that differs between the two kinds of file. The plain
// benchmark records its time under a name built from the argument, and the writer's benchmark
// looks up that same name, so the plain one is registered first.
constexpr std::uint16_t kPaymentOperations = 30000;

// The field is taken as a reference to an array, so its size stays in its type and CopyTo gets the
// array itself, whatever the length of the record's field.
template <std::size_t N>
void PutText(unsigned char (&field)[N], const char* text) {
    CPPString::FromCString(text).CopyTo(field);
}

// An account whose every operation pays one third party with bank details.
class PaymentBenchAccount {
    // First, so that the folder outlives the account.
    bench::Folder mFolder;
    std::filesystem::path mFile;

public:
    // mFile is computed from mFolder.path, so mFolder must also stay declared before it: members
    // are initialised in the order of declaration.
    PaymentBenchAccount() : mFolder("qlr-bench-payment-"), mFile(mFolder.path / "Paiements.cpt") {
        const std::vector<std::uint8_t> data = bench::AccountDataPart(kPaymentOperations, 1);
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before the account is opened below.
        std::ofstream(mFile, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                     static_cast<std::streamsize>(data.size()));
        platform::ResourceFile::Create(mFile.string() + ".rsrc");
        compte = std::make_unique<QLR3Compte>(nullptr, nullptr, bench::Spec(mFile));
        compte->Open(false, true, false);
        QLRUserAddress address;
        PutText(address.company, "Menuiserie Durand");
        compte->SetAddress(address);
        QLRCompteBanqueInfos banque;
        PutText(banque.etablissement, "10907");
        PutText(banque.guichet, "00237");
        PutText(banque.numeroCompte, "12345678901");
        PutText(banque.bic, "CCBPFRPPBDX");
        PutText(banque.prefixIBAN, "FR76");
        compte->SetBanqueInfos(banque);
        UserTiers tiers;
        PutText(tiers.banqueBIC, "CMCIFRPP");
        PutText(tiers.banquePrefixIBAN, "FR76");
        PutText(tiers.banqueEtablissement, "30066");
        PutText(tiers.banqueGuichet, "10021");
        PutText(tiers.banqueNoCompte, "00010234567");
        CPPString name = CPPString::FromCString("Fournisseur");
        compte->GetTiersSet()->Add(1, name, &tiers, sizeof tiers);
        Operation operation;
        std::uint32_t position = 0;
        // A row keeps the operation's position, not a copy of it, so the list is only meaningful
        // with this account.
        for (bool found = compte->FirstOperation(operation, position); found;
             found = compte->NextOperation(operation, position)) {
            ListDataItem row;
            row.type = 1;
            row.data.op.op = position;
            rows.AddItem(row);
        }
    }

    // The current details are read back first, so that only the issuer changes and the bank codes
    // set by the constructor are kept.
    void SetIssuer(const char* issuer) {
        QLRCompteBanqueInfos banque;
        compte->GetBanqueInfos(banque);
        PutText(banque.noEmetteur, issuer);
        compte->SetBanqueInfos(banque);
    }

    void Write(const char* name) {
        CPPString reference = CPPString::FromCString("1234567");
        qlr_payment::WriteSepaCreditTransferFile(*compte, bench::Spec(mFolder.path / name), rows,
                                                 reference.GetPtr(), MakeCPDate(5, 3, 2024));
    }

    std::string Bytes(const char* name) const {
        std::ifstream in(mFolder.path / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The bytes through a created file in chunks of `chunk`.
    void WritePlain(const char* name, const std::string& bytes, std::size_t chunk) {
        CPFileStream stream = CPFileStream::FromFileSpec(bench::Spec(mFolder.path / name));
        stream.Create(FourCC("ttxt"), FourCC("TEXT"), true, false);
        stream.Open(CPFileStream::kReadWrite);
        // The last chunk takes what is left: 400 bytes in chunks of 162 go as 162, 162 and 76. No
        // bytes means no write; a chunk of 0 would never end.
        for (std::size_t at = 0; at < bytes.size(); at += chunk) {
            std::uint32_t length = static_cast<std::uint32_t>(std::min(chunk, bytes.size() - at));
            stream.Write(bytes.data() + at, length);
        }
        stream.Close();
    }

    std::unique_ptr<QLR3Compte> compte;
    CPArray_T<ListDataItem> rows{kPaymentOperations};
};


// Each kind of file has its own floor, made by the plain writes of its bytes.
std::string PlainFloor(const benchmark::State& state) {
    // The argument is part of the name, as in "payment file plain writes 13", so the two kinds
    // don't overwrite each other's floor.
    return "payment file plain writes " + std::to_string(state.range(0));
}

// The same bytes with plain writes: lines of the XML, whole records of the fixed-width file.
void BM_PaymentFileSameBytesPlain(benchmark::State& state) {
    PaymentBenchAccount account;
    // The argument is the length of the issuer: "FR12ZZZ123456" has 13 characters, "123456" has 6.
    account.SetIssuer(state.range(0) == 13 ? "FR12ZZZ123456" : "123456");
    // The real writer runs once, outside the clock, so the plain writes below carry exactly its
    // output.
    account.Write("paiement");
    const std::string bytes = account.Bytes("paiement");
    const std::size_t chunk = state.range(0) == 13 ? 64 : 162;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        account.WritePlain("plain", bytes, chunk);
        clock.Stop();
    }
    bench::RecordFloor(PlainFloor(state), state, clock);
}
BENCHMARK(BM_PaymentFileSameBytesPlain)->Arg(13)->Arg(6)->Unit(benchmark::kMillisecond);

// Arg 13: SEPA XML; 6: fixed-width records.
void BM_PaymentFile(benchmark::State& state) {
    // The account is built before the loop, so only the writing is timed and the same rows serve
    // all iterations.
    PaymentBenchAccount account;
    account.SetIssuer(state.range(0) == 13 ? "FR12ZZZ123456" : "123456");
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        account.Write("paiement");
        clock.Stop();
    }
    bench::ReportRatio(PlainFloor(state), state, clock, 20);
}
BENCHMARK(BM_PaymentFile)->Arg(13)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
