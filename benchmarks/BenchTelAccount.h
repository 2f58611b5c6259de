#pragma once
// An account file of a number of operations in a folder of its own, opened, with the location of
// its downloaded-lines store, and the downloaded-operations module without a window.

#include "app/exchange/bankimport/QLRCompteTel.h"
#include "benchmarks/BenchAccountFile.h"
#include "benchmarks/BenchFolder.h"
#include "documents/account/QLR3Compte.h"
#include "platform/resources/ResourceFile.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace bench {

class BenchTel : public QLRCompteTel {
public:
    using QLRCompteTel::QLRCompteTel;
    CPPopUpButton* GetCardPopup() override { return nullptr; }
    CPPopUpButton* GetColorPopup() override { return nullptr; }
};

class TelAccount {
public:
    TelAccount(const std::string& prefix, std::uint16_t operations) : mFolder(prefix), mFile(mFolder.path / "Banque.cpt") {
        const std::vector<std::uint8_t> data = AccountDataPart(operations);
        std::ofstream(mFile, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                     static_cast<std::streamsize>(data.size()));
        platform::ResourceFile::Create(mFile.string() + ".rsrc");
        mCompte = std::make_unique<QLR3Compte>(nullptr, nullptr, Spec(mFile));
        mCompte->Open(false, true, false);
        mCompte->GetTelFileSpec(mStore);
    }
    QLR3Compte& Compte() { return *mCompte; }
    const CPFileSpec& Store() const { return mStore; }
    const std::filesystem::path& FolderPath() const { return mFolder.path; }

private:
    Folder mFolder;
    std::filesystem::path mFile;
    std::unique_ptr<QLR3Compte> mCompte;
    CPFileSpec mStore{};
};

}  // namespace bench
