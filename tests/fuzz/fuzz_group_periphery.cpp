// The readers of outside bytes around the group and its accounts, against arbitrary bytes: the
// input's first byte picks the reader, the rest is what it reads. A reader may refuse its bytes,
// never crash. Each reader is one entry of the table below.

#include "documents/account/QLR3Compte.h"
#include "documents/group/QLRStatementBalance.h"
#include "documents/group/QLRUserBaremes.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/SecurityRecords.h"
#include "platform/time/Clock.h"
#include "tests/fuzz/FuzzAccount.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

// An account of three securities, made once for the run, without container or group; the
// prices a document sets stay for the next input, which changes nothing the reader looks at.
QLR3Compte* PricedAccount() {
    static fuzz_account::ScratchAccount scratch;
    static std::unique_ptr<QLR3Compte> compte = []() -> std::unique_ptr<QLR3Compte> {
        platform::SetClockOverride(fuzz_account::kNow1970);
        CPFileSpec spec;
        if (!PathToFileSpec(scratch.File(), spec))
            return nullptr;
        auto made = std::make_unique<QLR3Compte>(nullptr, nullptr, spec);
        made->Open(true, true, false);
        const char* const names[] = {"\x08" "Action A", "\x0C" "Obligation B", "\x07" "Fonds C"};
        const char* const isin[] = {"\x0C" "FR0000120271", "", ""};
        const char* const sicovam[] = {"\x06" "120271", "\x06" "004711", ""};
        CPResourceSet* titres = made->GetTitresSet();
        for (std::size_t i = 0; i < std::size(names); ++i) {
            // Each text is a Pascal string, its length byte first.
            const auto copy = [](unsigned char* to, const char* text) {
                std::memcpy(to, text, static_cast<std::size_t>(static_cast<unsigned char>(text[0])) + 1);
            };
            Titre titre;
            copy(titre.codeISIN, isin[i]);
            copy(titre.codeSICOVAM, sicovam[i]);
            Str255 name;
            copy(name, names[i]);
            titres->Add(static_cast<std::int16_t>(i + 1), name, &titre, sizeof titre);
        }
        return made;
    }();
    return compte.get();
}

// The securities' price document.
void ReadPriceDocument(const std::uint8_t* data, std::size_t size) {
    QLR3Compte* compte = PricedAccount();
    if (compte == nullptr)
        return;
    CPPtrStream stream(data, static_cast<std::uint32_t>(size));
    compte->ReadTitresPrices(stream);
}

// The balance file of a downloaded statement.
void ReadBalanceFile(const std::uint8_t* data, std::size_t size) {
    CPDate date = 0;
    double amount = 0;
    ReadInternetBalanceText(data, size, date, amount);
}

// The maker's answer to a scale-update request.
void ReadScaleAnswer(const std::uint8_t* data, std::size_t size) {
    ReadBaremeAnswer(data, size);
}

using Reader = void (*)(const std::uint8_t* data, std::size_t size);
constexpr Reader kReaders[] = {
    &ReadPriceDocument,
    &ReadBalanceFile,
    &ReadScaleAnswer,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    fuzz_account::AnswerEveryQuestion();
    try {
        kReaders[data[0] % std::size(kReaders)](data + 1, size - 1);
    } catch (const CPException&) {
    } catch (std::int16_t) {
    }
    return 0;
}
