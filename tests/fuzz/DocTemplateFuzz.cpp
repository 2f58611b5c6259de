// Document-maker templates of arbitrary bytes written as PDF files into a folder of the run's own:
// every question answered, waits cut short and endless jumps ended by a budget of commands.

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/graphics/docmaker/CPDocMaker.h"
#include "framework/storage/store/CPFolderRefReader.h"
#include "platform/time/Timer.h"
#include "tests/fuzz/FuzzAccount.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class QuickMaker final : public CPDocMaker {
public:
    using CPDocMaker::CPDocMaker;

protected:
    void RunEventLoopFor(std::chrono::milliseconds) override {}
};

const std::string& Folder() {
    static std::string path = [] {
        char pattern[] = "/tmp/qlr-fuzz-doc-XXXXXX";
        return std::string(::mkdtemp(pattern) != nullptr ? pattern : "/nonexistent");
    }();
    return path;
}

}  // namespace

// The font library keeps what it matched for a new face or size: not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::EnsureApplication();
    fuzz_account::AnswerEveryQuestion();
    const std::string templatePath = Folder() + "/template";
    std::FILE* file = std::fopen(templatePath.c_str(), "wb");
    if (file == nullptr)
        return 0;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written)
        return 0;
    CPFileSpec templateSpec, folderSpec, output;
    if (!PathToFileSpec(templatePath, templateSpec) || !PathToFileSpec(Folder(), folderSpec) ||
        !PathToFileSpec(Folder() + "/out", output))
        return 0;
    try {
        CPFolderRefReader source = CPFolderRefReader::FromFileSpec(templateSpec);
        QuickMaker maker(nullptr, CPFolderRef::FromFileSpec(folderSpec), &source, CPPrintFormat(), nullptr);
        maker.SetCommandBudget(2000);
        maker.WritePdf(output);
    } catch (const CPException&) {
        // An INCLUDE or DO that could not open.
    }
    return 0;
}
