// The account's interchange import against arbitrary bytes after a valid header: whatever the
// lines, the import answers true or false or throws the account's own refusals, and never reads
// past what it was given. Each input starts from an account without operations.

#include "documents/account/QLR3Compte.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "platform/time/Clock.h"
#include "tests/fuzz/FuzzAccount.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

const char kHeader[] =
    "<XMD>\r\t<HEADER>\r\t\t<VERSION>1</VERSION>\r\t\t<CHARSET>MAC</CHARSET>\r\t\t<CREATOR>QLR3</CREATOR>\r"
    "\t\t<CONTENT_TYPE>COMPTE</CONTENT_TYPE>\r\t\t<CONTENT_VERS>3</CONTENT_VERS>\r\t\t<DATE>15/05/2024</DATE>\r"
    "\t</HEADER>\r";

fuzz_account::ScratchAccount& Scratch() {
    static fuzz_account::ScratchAccount scratch;
    return scratch;
}

// One account for the whole run, made once, without container or group.
QLR3Compte* Account() {
    static std::unique_ptr<QLR3Compte> compte = []() -> std::unique_ptr<QLR3Compte> {
        platform::SetClockOverride(fuzz_account::kNow1970);
        CPFileSpec spec;
        if (!PathToFileSpec(Scratch().File(), spec))
            return nullptr;
        auto made = std::make_unique<QLR3Compte>(nullptr, nullptr, spec);
        made->Open(true, true, false);
        return made;
    }();
    return compte.get();
}

void ClearOperations(QLR3Compte& compte) {
    Operation operation;
    std::uint32_t position = 0;
    while (compte.FirstOperation(operation, position))
        compte.DeleteOperation(position);
    // A lock date read from the input would refuse the next inputs' operations.
    compte.SetDateVerrouillage(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_account::AnswerEveryQuestion();
    QLR3Compte* compte = Account();
    if (compte == nullptr)
        return 0;
    const std::string path = Scratch().File() + ".xmd";
    if (!fuzz_account::WriteAfterHeader(path, kHeader, data, size)) {
        std::remove(path.c_str());
        return 0;
    }
    CPFileSpec spec;
    if (PathToFileSpec(path, spec)) {
        try {
            compte->ImportXmd(spec);
        } catch (const CPException&) {
        } catch (std::int16_t) {
        }
    }
    std::remove(path.c_str());
    ClearOperations(*compte);
    return 0;
}
