// The account's opening against arbitrary bytes as its data part, beside an empty resource part:
// a damaged part is refused with its error, and every operation and split line of a part that
// opens can be walked to and read. Every question is answered by its first button, and the
// password asked for is one that fits no account.

#include "documents/account/QLR3Compte.h"
#include "framework/foundation/core/CPException.h"
#include "platform/dialogs/PromptService.h"
#include "platform/resources/ResourceFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

class AnswerEverything final : public platform::PromptService {
public:
    int ShowAlert(platform::AlertStyle, const std::string&, const std::vector<std::string>&) override { return 1; }
    std::optional<std::string> AskText(const std::string&, const std::string&, platform::TextEcho, const std::string&,
                                       const std::string&) override {
        return std::string("fuzz");
    }
    std::optional<std::string> ChooseFileToOpen(const std::string&, const std::string&,
                                                const platform::FileFilter&) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<int> ChooseRecord(const platform::RecordChoice& choice) override {
        if (choice.rows.empty())
            return std::nullopt;
        return choice.rows.front().id;
    }
    std::optional<std::vector<int>> ChooseRecords(const platform::RecordChoice&) override { return std::nullopt; }
    void BeginProgress(const std::string&) override {}
    void SetProgressPercent(int) override {}
    void SetProgressMessage(const std::string&) override {}
    void EndProgress() override {}
};

// The account file and its resource part, in a folder of the run's own, removed at its end.
class ScratchAccount {
public:
    ScratchAccount() {
        // In memory where the system offers it: every change is flushed to the disk.
        char shared[] = "/dev/shm/qlr-fuzz-account-XXXXXX";
        char temporary[] = "/tmp/qlr-fuzz-account-XXXXXX";
        if (::mkdtemp(shared) != nullptr)
            mFolder = shared;
        else if (::mkdtemp(temporary) != nullptr)
            mFolder = temporary;
        mFile = mFolder + "/Fuzz.cpt";
    }
    ~ScratchAccount() {
        std::remove((mFile + ".rsrc").c_str());
        std::remove(mFile.c_str());
        ::rmdir(mFolder.c_str());
    }
    ScratchAccount(const ScratchAccount&) = delete;
    ScratchAccount& operator=(const ScratchAccount&) = delete;

    // The data part holds the bytes; the resource part is an empty map.
    bool Fill(const std::uint8_t* data, std::size_t size) {
        std::remove((mFile + ".rsrc").c_str());
        if (platform::ResourceFile::Create(mFile + ".rsrc") != 0)
            return false;
        std::FILE* file = std::fopen(mFile.c_str(), "wb");
        if (file == nullptr)
            return false;
        const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
        return std::fclose(file) == 0 && written;
    }
    const std::string& File() const { return mFile; }

private:
    std::string mFolder;
    std::string mFile;
};

void WalkEverything(QLR3Compte& compte) {
    Operation operation;
    std::uint32_t position = 0;
    for (bool more = compte.FirstOperation(operation, position); more; more = compte.NextOperation(operation, position)) {
        Operation again;
        compte.GetOperation(position, again);
        SousOperation split;
        std::uint32_t splitPosition = 0;
        for (bool found = compte.FirstSousOperation(operation, split, splitPosition); found;
             found = compte.NextSousOperation(operation, split, splitPosition)) {
            SousOperation line;
            compte.GetSousOperation(splitPosition, line);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static AnswerEverything prompts;
    static platform::PromptService* const previous = platform::SetPromptService(&prompts);
    (void)previous;
    static ScratchAccount scratch;
    if (!scratch.Fill(data, size))
        return 0;
    CPFileSpec spec;
    if (!PathToFileSpec(scratch.File(), spec))
        return 0;
    try {
        // Without a container or a group; the VAT amounts are fixed and counted.
        QLR3Compte compte(nullptr, nullptr, spec, true, false, false, 0, true, false);
        compte.Open(false, true, true);
        WalkEverything(compte);
    } catch (const CPException&) {
    } catch (std::int16_t) {
    }
    return 0;
}
