// One item read through a place of any kind: a folder, a web prefix (through a download double)
// and a files pack, whose item is handed back once; names that would leave their place read
// nothing.

#include "framework/storage/store/CPFolderRefReader.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/io/CPFilesPack.h"
#include "tests/framework/foundation/io/FilesPackFixture.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_pstring::P;

std::string ReadWholeItem(CPFolderRefReader& reader) {
    CPStream* stream = reader.GetStream();
    if (stream == nullptr)
        return "<none>";
    std::string bytes(stream->GetSize(), '\0');
    std::uint32_t length = static_cast<std::uint32_t>(bytes.size());
    stream->SetPosition(0, CPStream::kFromStart);
    if (length != 0)
        stream->Read(bytes.data(), length);
    bytes.resize(length);
    return bytes;
}

// Reads the pack's item use count.
class CountedPack : public CPFilesPack {
public:
    using CPFilesPack::CPFilesPack;
    // Item indexes start at 1, so the single item of the test pack is item 1.
    std::int64_t Uses(std::int16_t index) const {
        CPFilesPackItem item;
        mItems.GetItem(static_cast<std::uint32_t>(index), item);
        return item.lockCount;
    }
};

// The name cours.txt has different bytes in the folder, in the pack and on the web, so the text
// read tells which place answered. The web is a function that notes each address in asked, so no
// network is needed.
class FolderRefReaderTest : public ::testing::Test {
protected:
    FolderRefReaderTest() {
        std::filesystem::create_directories(temp / "scripts");
        testing_files::WriteFileText(temp / "scripts/cours.txt", "folder bytes");
        testing_files::WriteFileText(temp / "scripts.pack",
                                     files_pack_fixture::BuildPack({{.name = "cours.txt", .type = FourCC("TEXT"),
                                                                     .data = "pack bytes"}}));
        SetFolderRefDownloader([this](const std::string& address, Handle& data) {
            asked.push_back(address);
            const std::string bytes = "web bytes";
            data = NewHandleFromData(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
            return true;
        });
    }
    // The downloader is a shared hook and holds this fixture's address; left set, a later read
    // would call into a destroyed fixture.
    ~FolderRefReaderTest() override { SetFolderRefDownloader(nullptr); }

    testing_files::TempFolder temp;
    std::vector<std::string> asked;
};

TEST_F(FolderRefReaderTest, OneNameReadFromEachKindOfPlace) {
    CountedPack pack(testing_files::Spec(temp / "scripts.pack"), 64);
    const struct {
        const char* what;
        CPFolderRef place;
        std::int16_t kind;
        std::string bytes;
    } cases[] = {
        {"folder", CPFolderRef::FromFileSpec(testing_files::Spec(temp / "scripts")), CPFolderRefReader::kFile,
         "folder bytes"},
        {"web prefix", CPFolderRef::FromNamePrefix(P("https://example.org/scripts/")), CPFolderRefReader::kWeb,
         "web bytes"},
        {"pack", CPFolderRef::FromPackFolder(&pack, 0), CPFolderRefReader::kPackItem, "pack bytes"},
        {"empty place", CPFolderRef(), CPFolderRefReader::kNone, "<none>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPFolderRefReader reader = CPFolderRefReader::FromFolderRef(c.place, P("cours.txt"));
        EXPECT_EQ(reader.GetKind(), c.kind);
        EXPECT_EQ(ReadWholeItem(reader), c.bytes);
    }
    // Four places were read but one address was asked for: the prefix with the name put right
    // behind it. The prefix brings its own closing slash.
    EXPECT_EQ(asked, (std::vector<std::string>{"https://example.org/scripts/cours.txt"}));
}

TEST_F(FolderRefReaderTest, APackItemIsReleasedOnceWhenTheReaderGoes) {
    CountedPack pack(testing_files::Spec(temp / "scripts.pack"), 64);
    {
        CPFolderRefReader reader =
            CPFolderRefReader::FromFolderRef(CPFolderRef::FromPackFolder(&pack, 0), P("cours.txt"));
        EXPECT_EQ(pack.Uses(1), 1);
        // The move hands over the claim on the item: the count stays at 1 and drops to 0 once both
        // readers are gone. If the moved-from reader let go as well, it would end at -1.
        CPFolderRefReader moved(std::move(reader));
        EXPECT_EQ(ReadWholeItem(moved), "pack bytes");
        EXPECT_EQ(pack.Uses(1), 1);
    }
    EXPECT_EQ(pack.Uses(1), 0);
    CPFolderRefReader missing = CPFolderRefReader::FromFolderRef(CPFolderRef::FromPackFolder(&pack, 0), P("absent"));
    EXPECT_EQ(ReadWholeItem(missing), "");
}

TEST_F(FolderRefReaderTest, NamesThatLeaveTheirPlaceReadNothing) {
    // A real file outside the folder, so that ../secret.txt would find bytes if the name were
    // simply joined to the path.
    testing_files::WriteFileText(temp / "secret.txt", "outside");
    const CPFolderRef folder = CPFolderRef::FromFileSpec(testing_files::Spec(temp / "scripts"));
    for (const char* name : {"../secret.txt", "..", "sub/cours.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(CPFolderRefReader::FromFolderRef(folder, P(name)), CPException);
    }
    EXPECT_THROW(CPFolderRefReader::FromFolderRef(folder, P("absent.txt")), CPException) << "a missing file";
    const CPFolderRef web = CPFolderRef::FromNamePrefix(P("https://example.org/scripts/"));
    for (const char* name : {"../admin", "cours.txt?x=1", "cours.txt#top"}) {
        SCOPED_TRACE(name);
        CPFolderRefReader reader = CPFolderRefReader::FromFolderRef(web, P(name));
        EXPECT_EQ(ReadWholeItem(reader), "");
    }
    // Empty bytes alone could also come from a failed download; this shows that the names were
    // turned down before the downloader was called.
    EXPECT_TRUE(asked.empty());
}

}  // namespace
