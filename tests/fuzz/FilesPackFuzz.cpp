// The files-pack reader against arbitrary bytes: a damaged pack throws its error, and every
// item of a pack it opens can be walked to, named, read (also whole through the folder reader,
// each reader gone before the pack) and released within a small budget.

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFilesPack.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/storage/store/CPFolderRefReader.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// The pack is read from a file: one per run, removed at its end.
class ScratchFile {
public:
    ScratchFile() {
        char pattern[] = "/tmp/qlr-fuzz-pack-XXXXXX";
        const int fd = ::mkstemp(pattern);
        if (fd >= 0)
            ::close(fd);
        mPath = pattern;
    }
    ~ScratchFile() { std::remove(mPath.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

class WalkedPack : public CPFilesPack {
public:
    using CPFilesPack::CPFilesPack;
    std::int16_t Count() const { return mCount; }
};

// Deep enough for any sensible pack, shallow enough for the stack.
constexpr int kDeepest = 64;

void WalkChildren(WalkedPack& pack, std::int16_t parent, int depth) {
    for (std::int16_t n = 1; n > 0; ++n) {
        std::int16_t index = 0;
        bool isFolder = false;
        Str255 name;
        if (!pack.GetNthChild(parent, n, index, isFolder) || !pack.GetNthChildName(parent, n, name, isFolder))
            return;
        std::int16_t found = 0;
        pack.FindItem(parent, name, found, isFolder);
        if (!isFolder) {
            // Read whole through the folder reader, which hands the item back as it goes.
            CPFolderRefReader reader =
                CPFolderRefReader::FromFolderRef(CPFolderRef::FromPackFolder(&pack, parent), name);
            if (CPStream* stream = reader.GetStream()) {
                std::uint8_t buffer[512];
                std::uint32_t length = sizeof buffer;
                for (stream->SetPosition(0, CPStream::kFromStart); length == sizeof buffer;)
                    stream->Read(buffer, length = sizeof buffer);
            }
        }
        if (isFolder && depth < kDeepest)
            WalkChildren(pack, index, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFile scratch;
    const std::string& path = scratch.Path();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    CPFileSpec spec;
    if (!PathToFileSpec(path, spec))
        return 0;

    try {
        // A budget of 1 KB: loading items evicts the idle ones.
        WalkedPack pack(spec, 1);
        WalkChildren(pack, 0, 0);
        for (std::int16_t index = 1; index > 0 && index <= pack.Count(); ++index) {
            pack.GetItemType(index);
            std::int16_t parent = 0;
            pack.GetParentIndex(index, parent);
            Handle item = pack.ReadItemData(index);
            // Every other item stays in use, so that eviction has to pass it by.
            if (index % 2 == 0)
                pack.ReleaseItemData(index, item);
        }
        CPFileSpec beside;
        pack.GetItemFileSpec(pack.Count(), beside);
    } catch (const CPException&) {
    }
    return 0;
}
