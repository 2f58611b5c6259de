// The resource-file reader against arbitrary bytes: it may refuse them, never crash.

#include "platform/resources/ResourceFile.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The file is made once and its name reused by every run. mkstemp writes the unique name into the
// pattern and opens the file; only the name is kept, so the descriptor is closed at once.
const std::string& ScratchPath() {
    static const std::string path = [] {
        char pattern[] = "/tmp/qlr-fuzz-XXXXXX";
        const int fd = ::mkstemp(pattern);
        if (fd >= 0)
            ::close(fd);
        return std::string(pattern);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = ScratchPath();
    // Opening for writing empties the file, so nothing of a longer earlier input, or of an earlier
    // update, follows the new bytes.
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return 0;
    std::fwrite(data, 1, size, out);
    // Closing flushes the buffered bytes, which the reader needs since it opens the file by its
    // path.
    std::fclose(out);

    std::int16_t error = 0;
    auto file = platform::ResourceFile::Open(path, 3, error);
    if (file == nullptr)
        return 0;
    // Types and resources are both numbered from 1.
    for (int t = 1; t <= file->CountTypes(); ++t) {
        const std::uint32_t type = file->GetIndType(t);
        for (int r = 1; r <= file->CountResources(type); ++r) {
            std::vector<std::uint8_t> bytes;
            file->ReadData(type, r, bytes);
            (void)file->GetInfo(type, r).name.size();
        }
        // Writing back what was read must keep the file readable.
        if (file->CountResources(type) > 0)
            file->SetData(type, 1, {1, 2, 3});
    }
    // The comparison is made only when the update reports success; a refused one ends the run
    // quietly.
    if (file->Update() == platform::res_error::kNone) {
        // What an update wrote reads back as it was meant: every resource, named as it was.
        auto again = platform::ResourceFile::Open(path, 1, error);
        if (again == nullptr || again->CountTypes() != file->CountTypes())
            __builtin_trap();
        // Types are looked up by code, so their order may differ between the two files, but
        // resources are compared index by index and must keep theirs.
        for (int t = 1; t <= file->CountTypes(); ++t) {
            const std::uint32_t type = file->GetIndType(t);
            if (again->CountResources(type) != file->CountResources(type))
                __builtin_trap();
            for (int r = 1; r <= file->CountResources(type); ++r) {
                const platform::ResourceInfo& written = file->GetInfo(type, r);
                const platform::ResourceInfo& read = again->GetInfo(type, r);
                // Having a name is compared apart from the name itself, since an empty name and no
                // name would otherwise look the same. The data is not compared.
                if (read.id != written.id || read.hasName != written.hasName || read.name != written.name)
                    __builtin_trap();
            }
        }
    }
    return 0;
}
