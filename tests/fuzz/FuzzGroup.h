#pragma once
// A new company group's file in a folder of the run's own, opened once for the run, for the
// targets that drive the group's documents.

#include "documents/group/QLR3UserPreferences.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "platform/resources/ResourceFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fuzz_group {

class ScratchGroup {
public:
    // `prefix` names the folder under /tmp; `group` stays null when the file cannot be made.
    explicit ScratchGroup(const std::string& prefix) {
        std::string pattern = "/tmp/" + prefix + "XXXXXX";
        std::vector<char> folder(pattern.begin(), pattern.end());
        folder.push_back('\0');
        if (::mkdtemp(folder.data()) == nullptr)
            return;
        this->folder = folder.data();
        const std::string file = this->folder + "/Fuzz.soc";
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
    }

    std::string folder;
    std::unique_ptr<QLR3UserPreferences> group;
};

}  // namespace fuzz_group
