// The transfer messages left for an account against arbitrary bytes. The bytes are read once as
// one message's text, then cut into messages of the account's 'VRMT' set: each a name (its first
// letter the action, the rest the key) and a text whose later records are split lines. The
// account lists them and carries every one out, answering every question with its first button;
// what was made is taken out again for the next input. A text may be refused, never crash.

#include "documents/account/QLR3Compte.h"
#include "documents/account/QLROpenEvent.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "platform/time/Clock.h"
#include "tests/fuzz/FuzzAccount.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

// 15 May 2024 at noon, UTC, since 1970.
constexpr std::int64_t kNow1970 = 1715774400;
constexpr std::size_t kMaxMessages = 8;

// One account for the whole run, made once, without container or group.
QLR3Compte* Account() {
    static fuzz_account::ScratchAccount scratch;
    static std::unique_ptr<QLR3Compte> compte = []() -> std::unique_ptr<QLR3Compte> {
        platform::SetClockOverride(kNow1970);
        CPFileSpec spec;
        if (!PathToFileSpec(scratch.File(), spec))
            return nullptr;
        auto made = std::make_unique<QLR3Compte>(nullptr, nullptr, spec);
        made->Open(true, true, false);
        return made;
    }();
    return compte.get();
}

// What an input left: its operations and any message still there.
void Clear(QLR3Compte& compte) {
    Operation operation;
    std::uint32_t position = 0;
    while (compte.FirstOperation(operation, position))
        compte.DeleteOperation(position);
    CPResourceSet* messages = compte.GetEventsSet();
    while (messages->CountResources() > 0)
        messages->Remove(messages->GetIDAt(1, true));
}

// Each message: a name length byte, the name, two length bytes, the text.
void PlantMessages(QLR3Compte& compte, const std::uint8_t* data, std::size_t size) {
    CPResourceSet* messages = compte.GetEventsSet();
    std::size_t at = 0;
    for (std::int16_t id = 1; id <= static_cast<std::int16_t>(kMaxMessages) && at < size; ++id) {
        const std::size_t nameLength = std::min<std::size_t>(data[at] % 16, size - at - 1);
        Str255 name;
        name[0] = static_cast<unsigned char>(nameLength);
        std::memcpy(name + 1, data + at + 1, nameLength);
        at += 1 + nameLength;
        std::size_t textLength = 0;
        if (at + 2 <= size) {
            textLength = std::min<std::size_t>((data[at] << 8) | data[at + 1], size - at - 2);
            at += 2;
        }
        messages->Add(id, name, data + at, static_cast<std::uint32_t>(textLength));
        at += textLength;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_account::AnswerEveryQuestion();
    QLR3Compte* compte = Account();
    if (compte == nullptr)
        return 0;
    try {
        CPPtrStream text(data, static_cast<std::uint32_t>(size));
        Operation operation;
        compte->ReadVirementEvent(text, operation);

        PlantMessages(*compte, data, size);
        CPArray_T<QLROpenEvent> events;
        compte->CollectVirementEvents(events);
        for (std::uint32_t i = 1; i <= events.GetCount(); ++i) {
            QLROpenEvent event;
            events.GetItem(i, event);
            compte->ProcessVirementEvent(event);
        }
    } catch (const CPException&) {
    } catch (std::int16_t) {
    }
    Clear(*compte);
    return 0;
}
