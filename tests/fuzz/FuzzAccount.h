#pragma once
// What the fuzz targets of the account share: a prompt service that answers every question with
// its first button (and a password that fits no account), and an account file in a folder of the
// run's own, removed at its end.

#include "framework/foundation/io/CPDataEncoding.h"
#include "platform/dialogs/PromptService.h"
#include "platform/resources/ResourceFile.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fuzz_account {

// 15 May 2024 at noon, UTC, since 1970; and since 1904 for the file.
constexpr std::int64_t kNow1970 = 1715774400;
constexpr std::uint32_t kNow1904 = static_cast<std::uint32_t>(kNow1970 + CPDataEncoding::kSeconds1904To1970);

inline void PutBE32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// A record header: the marker, the kind, not deleted, dated now.
inline void PutHeader(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint8_t kind) {
    PutBE32(bytes, at, 0xA5B1C91D);
    bytes[at + 4] = kind;
    PutBE32(bytes, at + 6, kNow1904);
    PutBE32(bytes, at + 10, kNow1904);
}

// The information block of an account without operations, its totals last recomputed now.
inline std::vector<std::uint8_t> InfoBlock() {
    std::vector<std::uint8_t> block(512, 0);
    PutHeader(block, 0, 1);
    block[19] = 9;
    block[20] = 9;
    block[21] = 1;
    PutBE32(block, 366, kNow1904);
    return block;
}

class AnswerEverything final : public platform::PromptService {
public:
    int ShowAlert(platform::AlertStyle, const std::string&, const std::vector<std::string>&) override { return 1; }
    std::optional<std::string> AskText(const std::string&, const std::string&, platform::TextEcho, const std::string&,
                                       const std::string&, std::string*) override {
        return std::string("fuzz");
    }
    std::optional<std::string> ChooseFileToOpen(const std::string&, const std::string&, const std::string&,
                                                const platform::FileFilter&) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override {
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
    std::unique_ptr<platform::DialogPort> MakeDialogPort(platform::DialogClient*) override { return nullptr; }
    void EndProgress() override {}
};

// A file of the header's bytes followed by the input's; false when it cannot be written whole.
inline bool WriteAfterHeader(const std::string& path, const std::string& header, const std::uint8_t* data,
                             std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(header.data(), 1, header.size(), file) == header.size() &&
                         (size == 0 || std::fwrite(data, 1, size, file) == size);
    return std::fclose(file) == 0 && written;
}

// Installs the answering service once, for the run.
inline void AnswerEveryQuestion() {
    static AnswerEverything prompts;
    static platform::PromptService* const previous = platform::SetPromptService(&prompts);
    (void)previous;
}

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
        Clear();
        ::rmdir(mFolder.c_str());
    }
    ScratchAccount(const ScratchAccount&) = delete;
    ScratchAccount& operator=(const ScratchAccount&) = delete;

    // The data part holds the bytes; the resource part is an empty map.
    bool Fill(const std::uint8_t* data, std::size_t size) {
        Clear();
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
    void Clear() {
        std::remove((mFile + ".rsrc").c_str());
        std::remove((mFile + ".alias.rsrc").c_str());
        std::remove(mFile.c_str());
    }

    std::string mFolder;
    std::string mFile;
};

}  // namespace fuzz_account
