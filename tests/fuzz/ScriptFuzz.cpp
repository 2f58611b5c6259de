// The script runner against arbitrary bytes: every command, parameter and reference of a script
// read from memory; every question answered, waits cut short and endless jumps ended by a budget
// of commands. INCLUDE and DO look in an empty folder of the run's own.

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/internet/script/CPSimpleScriptRunner.h"
#include "platform/dialogs/PromptService.h"
#include "tests/fuzz/FuzzAccount.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class QuickRunner final : public CPSimpleScriptRunner {
public:
    using CPSimpleScriptRunner::CPSimpleScriptRunner;

protected:
    void RunEventLoopFor(std::chrono::milliseconds) override {}
};

CPFolderRef EmptyFolder() {
    static std::string path = [] {
        char pattern[] = "/tmp/qlr-fuzz-script-XXXXXX";
        return std::string(::mkdtemp(pattern) != nullptr ? pattern : "/nonexistent");
    }();
    CPFileSpec spec;
    PathToFileSpec(path, spec);
    return CPFolderRef::FromFileSpec(spec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz_account::AnswerEverything prompts;
    static platform::PromptService* const previous = platform::SetPromptService(&prompts);
    (void)previous;
    QuickRunner runner(nullptr, EmptyFolder());
    runner.SetCommandBudget(2000);
    CPPtrStream stream(data, static_cast<std::uint32_t>(size));
    try {
        runner.Run(&stream, runner.NewScriptId());
    } catch (const CPException&) {
        // A script INCLUDE or DO could not open.
    }
    return 0;
}
