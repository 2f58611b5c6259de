// An automatic operation's amount formula and label against arbitrary texts: the account makes
// its operation from them, evaluating the formula through the automatic operation's and the
// account's functions and expanding the label's variables. The bytes up to the first 0 are the
// amount (cut to 255), the rest the label (cut to 255); the first byte's low bits pick the
// direction, a fictive flag and the month rule. The making may refuse with a warning in the
// system's words; nothing may crash.

#include "documents/account/QLR3Compte.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "platform/time/Clock.h"
#include "tests/fuzz/FuzzAccount.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using fuzz_account::InfoBlock;
using fuzz_account::kNow1904;
using fuzz_account::kNow1970;

void SetPString(unsigned char (&field)[256], const std::uint8_t* data, std::size_t size) {
    const std::size_t length = std::min<std::size_t>(size, 255);
    field[0] = static_cast<unsigned char>(length);
    std::memcpy(field + 1, data, length);
}

// One account for the run, opened once and never closed: closing at the exit would reach the
// resource files after their manager is gone.
QLR3Compte* Compte() {
    static fuzz_account::ScratchAccount scratch;
    static QLR3Compte* compte = nullptr;
    if (compte == nullptr) {
        const std::vector<std::uint8_t> part = InfoBlock();
        CPFileSpec spec;
        if (!scratch.Fill(part.data(), part.size()) || !PathToFileSpec(scratch.File(), spec))
            return nullptr;
        compte = new QLR3Compte(nullptr, nullptr, spec);
        compte->Open(false, true, false);
    }
    return compte;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    fuzz_account::AnswerEveryQuestion();
    platform::SetClockOverride(kNow1970);
    QLR3Compte* compte = Compte();
    if (compte == nullptr)
        return 0;
    const std::uint8_t flags = data[0];
    const std::uint8_t* text = data + 1;
    const std::size_t length = size - 1;
    const std::uint8_t* end = std::find(text, text + length, 0);
    const std::size_t amountLength = static_cast<std::size_t>(end - text);
    OperationAuto automatic;
    automatic.next = kNow1904;
    automatic.debCred = flags & 1;
    automatic.fictive = (flags & 2) != 0 ? 1 : 0;
    automatic.number = static_cast<std::uint16_t>(flags >> 4);
    const std::uint16_t rules[] = {0xFFFD, 0xFFFE, 0xFFFF, static_cast<std::uint16_t>(flags >> 2)};
    automatic.mois = rules[(flags >> 2) & 3];
    SetPString(automatic.montant, text, amountLength);
    const std::size_t labelStart = std::min(amountLength + 1, length);
    SetPString(automatic.libelle, text + labelStart, length - labelStart);
    try {
        Operation operation;
        compte->MakeOperationFromAuto(automatic, 1, operation, 1, 0);
    } catch (const CPException&) {
    } catch (std::int16_t) {
    }
    return 0;
}
