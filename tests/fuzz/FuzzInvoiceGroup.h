#pragma once
// A new company group's file in a folder of the run's own, holding three documents, for the fuzz
// targets of the invoice list.

#include "documents/group/QLR3UserPreferences.h"
#include "platform/resources/ResourceFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fuzz_invoices {

class SmallGroup {
public:
    explicit SmallGroup(const char* folderPattern) {
        std::string pattern = folderPattern;
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        mFolder = pattern;
        const std::string file = mFolder + "/Fuzz.soc";
        QLRProUserPrefs header;
        QLRProUserPrefs::ConvertToStorage(header, CPDataEncoding::BigEndian());
        std::vector<std::uint8_t> part(QLR3UserPreferences::kHeaderSize, 0);
        std::memcpy(part.data(), &header, sizeof header);
        std::FILE* data = std::fopen(file.c_str(), "wb");
        if (data == nullptr)
            return;
        std::fwrite(part.data(), 1, part.size(), data);
        std::fclose(data);
        if (platform::ResourceFile::Create(file + ".rsrc") != 0)
            return;
        CPFileSpec spec;
        if (!PathToFileSpec(file, spec))
            return;
        group = std::make_unique<QLR3UserPreferences>(nullptr, nullptr, nullptr, spec);
        group->Open(false, false, true, false, true);
        for (int n = 1; n <= 3; ++n) {
            Facture facture;
            facture.header.date = static_cast<CPDate>(3'800'000'000u + 86'400u * n);
            facture.header.total_ht = 10.0 * n;
            std::uint32_t position = 0;
            group->AddFacture(facture, position, false);
            positions.push_back(position);
        }
    }

    std::string mFolder;
    std::unique_ptr<QLR3UserPreferences> group;
    std::vector<std::uint32_t> positions;
};

}  // namespace fuzz_invoices
