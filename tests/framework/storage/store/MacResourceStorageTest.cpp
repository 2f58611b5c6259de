/*
 * Checks a storage of typed, numbered and named records kept in a file's resource part, mainly by
 * comparing two views of it: what the storage answers and what a separate reader finds in the
 * ".rsrc" file beside the document. A test opens a document in a temporary folder, registers the
 * record type, makes a change and then reads both views, often once more after the document is
 * closed. The later tests make changes fail, through size limits, read-only access, a full disk or
 * a damaged map, and expect memory and file to stay as they were. Helpers turn a record into
 * comparable values and failures into plain results.
 */
#include "framework/storage/store/MacResourceStorage.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CMacFileStream.h"
#include "platform/resources/ResourceManager.h"
#include "tests/platform/resources/ClassicResourceMaps.h"
#include "tests/platform/resources/ClassicResourceReader.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/UnchangeableItem.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using testing_pstring::Bytes;
using testing_pstring::P;

using testing_files::Spec;

namespace {

// Several tests pass this code straight to the storage in place of the value RegisterType returns.
// That works because the two are equal, which the first test checks.
constexpr OSType kTVA = FourCC("TVA ");
using Data = std::vector<std::uint8_t>;

// A new document opened the way the documents open theirs.
class Document {
public:
    // Pass create as false to reopen a file that an earlier document left behind. An exception
    // from any of the opening steps leaves the constructor, so a test can expect an open to be
    // refused by constructing a Document inside a try block.
    explicit Document(const std::string& path, bool create = true, std::int8_t permission = CPFileStream::kReadWrite)
        : stream(Spec(path)) {
        if (create)
            stream.Create(FourCC("QlrG"), FourCC("SOC3"), false, true);
        stream.Open(permission);
        stream.OpenResourcePart(permission);
        // The reference number is taken after OpenResourcePart, the step that opens the part it
        // refers to.
        storage.SetRefNum(stream.GetResourceRefNum());
    }
    // Declared before the storage, so it is destroyed after it: the file outlives the storage that
    // works on it.
    CMacFileStream stream;
    MacResourceStorage storage;
};

// What a fresh reader of the file finds for a 'TVA ' record: its bytes and name, or nothing.
struct Stored {
    Data bytes;
    std::string name;
    bool operator==(const Stored&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it in failure messages. It
// prints the size instead of the bytes, which keeps a mismatch on a record of several megabytes
// readable.
void PrintTo(const Stored& stored, std::ostream* out) {
    *out << stored.bytes.size() << " bytes named \"" << stored.name << '"';
}

std::optional<Stored> OnDisk(const std::string& path, std::int16_t id) {
    // A new reader is opened on each call, so the answer comes from the file and not from what an
    // open document holds in memory. A file that cannot be opened throws, which keeps it apart
    // from the empty result for a missing record.
    std::int16_t error = 0;
    auto reader = platform::ResourceFile::Open(path + ".rsrc", 1, error);
    if (reader == nullptr)
        throw std::runtime_error("unreadable resource file");
    const int index = reader->FindResource(kTVA, id);
    if (index < 0)
        return std::nullopt;
    Stored stored;
    reader->ReadData(kTVA, index, stored.bytes);
    stored.name = reader->GetInfo(kTVA, index).name;
    return stored;
}

// What the storage itself answers for the record.
Stored InStorage(MacResourceStorage& storage, std::int16_t id) {
    Stored stored;
    // The buffer gets its full size first because the read below has no limit and writes the whole
    // record into it. For a missing record GetResourceSize throws a bare code, so callers must
    // know that the record exists or go through Held.
    stored.bytes.resize(storage.GetResourceSize(kTVA, id));
    CPDataEncoding encoding;
    storage.ReadResource(kTVA, id, encoding, stored.bytes.data(), CPResourceStorage::kNoLimit);
    Str255 name;
    stored.name = Bytes(storage.GetName(kTVA, id, name));
    return stored;
}

// The record as the storage holds it, or nothing.
std::optional<Stored> Held(MacResourceStorage& storage, std::int16_t id) {
    if (!storage.Exists(kTVA, id))
        return std::nullopt;
    return InStorage(storage, id);
}

// The 'TVA ' records of the file's map, in its order: id and attributes byte.
using MapEntries = std::vector<std::pair<std::int16_t, std::uint8_t>>;

MapEntries MapOnDisk(const std::string& path) {
    // The map is parsed from the raw bytes by the tests' own reader, so the order and attributes
    // compared do not depend on the platform code that wrote them.
    const std::string bytes = testing_files::ReadFileText(path + ".rsrc");
    MapEntries entries;
    for (const testing_resources::Resource& r : testing_resources::ReadResources(Data(bytes.begin(), bytes.end())))
        if (r.type == kTVA)
            entries.emplace_back(r.id, r.attributes);
    return entries;
}

// Sets a record's attributes byte in the map of a closed file.
void SetAttributesOnDisk(const std::string& path, std::int16_t id, std::uint8_t attributes) {
    using testing_resources::Be;
    // Walks the resource map by hand: from the file header to the map, then to its type list, to
    // the type's reference list and to the entry with the wanted id. One byte is replaced and the
    // length stays the same, so all offsets in the file remain valid. The file must be closed,
    // since an open document could hold an older map in memory.
    const std::string text = testing_files::ReadFileText(path + ".rsrc");
    Data b(text.begin(), text.end());
    const std::size_t map = Be(b, 4, 4);
    const std::size_t typeList = map + Be(b, map + 24, 2);
    // The format stores the number of types less one. An empty list holds 0xFFFF, and 0xFFFF + 1
    // masked to 16 bits gives 0, so the loop is skipped.
    const std::size_t types = (Be(b, typeList, 2) + 1) & 0xFFFF;
    for (std::size_t t = 0; t < types; ++t) {
        const std::size_t entry = typeList + 2 + 8 * t;
        if (Be(b, entry, 4) != kTVA)
            continue;
        // Reference lists are located from the start of the type list, not from the start of the
        // map or the file.
        const std::size_t refs = typeList + Be(b, entry + 6, 2);
        // The record count is also stored less one, hence the <=: a type with two records holds 1,
        // and r takes 0 and 1.
        for (std::size_t r = 0; r <= Be(b, entry + 4, 2); ++r) {
            // Ids are signed 16-bit values. Without the cast a stored 0xFFFF would compare as
            // 65535 and not as -1.
            if (static_cast<std::int16_t>(Be(b, refs + 12 * r, 2)) == id) {
                // An entry takes 12 bytes: two for the id, two for the name's offset, then the
                // attributes byte and a three-byte data offset. For the second entry the byte is
                // therefore at refs + 16. The data offset follows directly, so exactly one byte
                // may be changed here.
                b.at(refs + 12 * r + 4) = attributes;
                testing_files::WriteFileText(path + ".rsrc", std::string(b.begin(), b.end()));
                return;
            }
        }
    }
    throw std::runtime_error("no such record");
}

bool ThrowsResourceError(const std::function<void()>& body) {
    // False covers both a body that throws nothing and a CPException with another message.
    // Exceptions of other types pass through and fail the calling test.
    try {
        body();
    } catch (const CPException& e) {
        // The message is compared as Mac Roman bytes, where 0xCA is the no-break space that French
        // puts before an exclamation mark.
        return Bytes(e.GetMessage()) == "Une erreur de ressource est intervenue\xCA!";
    }
    return false;
}

// While it lives, the process may not make a file larger than the resource file is now, so that
// any update that needs room past the file's end fails as on a full disk.
class NoRoomToGrow {
public:
    explicit NoRoomToGrow(const std::string& path) {
        ::getrlimit(RLIMIT_FSIZE, &mSaved);
        // Writing past the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write fails with an error that the code under test can report.
        mSavedHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Starting from the saved limits keeps the hard limit as it is. Lowering the soft one
        // alone can be undone by an unprivileged process.
        rlimit limit = mSaved;
        // The limit concerns a file's size, not the amount written, so bytes inside the present
        // file can still be overwritten.
        limit.rlim_cur = static_cast<rlim_t>(std::filesystem::file_size(path + ".rsrc"));
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // A copy would restore the limit and the handler a second time, possibly while another
    // instance still needs them changed.
    NoRoomToGrow(const NoRoomToGrow&) = delete;
    NoRoomToGrow& operator=(const NoRoomToGrow&) = delete;
    ~NoRoomToGrow() {
        ::setrlimit(RLIMIT_FSIZE, &mSaved);
        // The handler comes back after the limit has been lifted, so no write can meet the low
        // limit with the default action in place.
        std::signal(SIGXFSZ, mSavedHandler);
    }

private:
    rlimit mSaved{};
    void (*mSavedHandler)(int) = nullptr;
};

// Catches codes thrown as a plain std::int16_t. The type must match exactly: a thrown int or a
// CPException goes through and fails the test. The result 0 stands for a body that threw nothing.
template <typename Body>
std::int16_t BareCodeOf(Body body) {
    try {
        body();
    } catch (std::int16_t code) {
        return code;
    }
    return 0;
}

TEST(MacResourceStorage, RecordsAreWrittenThroughAndReadBack) {
    testing_files::TempFolder folder;
    const std::string path = folder / "Groupe.soc";
    const Data record = {0x00, 0x14, 0x00, 0x00, 0x41, 0xA0};
    {
        // The inner scope closes this document before the file is opened again below, so the
        // second half reads what was really stored.
        Document doc(path);
        const TypeRef type = doc.storage.RegisterType(kTVA);
        EXPECT_EQ(type, kTVA);
        CPDataEncoding encoding;
        doc.storage.GetEncoding(encoding);
        EXPECT_FALSE(CPDataEncoding::Differs(encoding, CPDataEncoding::BigEndian()));
        const std::int16_t id = doc.storage.GetUniqueID(type);
        EXPECT_EQ(id, 128);
        std::int32_t count = 0;
        // The last argument receives the number of records of the type after the add, here 1.
        doc.storage.AddResource(type, id, encoding, P("20 %"), record.data(), 6, &count);
        EXPECT_EQ(count, 1);

        // Another reader sees it at once: nothing waits for a save.
        std::int16_t error = 0;
        auto reader = platform::ResourceFile::Open(path + ".rsrc", 1, error);
        ASSERT_NE(reader, nullptr);
        ASSERT_EQ(reader->CountResources(kTVA), 1);
        Data onDisk;
        reader->ReadData(kTVA, 1, onDisk);
        EXPECT_EQ(onDisk, record);

        // A write replaces the whole record, so its size drops from 6 bytes to 2, as the reopened
        // document confirms.
        doc.storage.WriteResource(type, id, encoding, "\x01\x02", 2);
        doc.storage.SetName(type, id, P("5,5 %"));
        // The rename too is on disk when the call returns.
        reader = platform::ResourceFile::Open(path + ".rsrc", 1, error);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->GetInfo(kTVA, 1).name, "5,5 %");
    }
    Document doc(path, false);
    const TypeRef type = doc.storage.RegisterType(kTVA);
    EXPECT_TRUE(doc.storage.Exists(type, 128));
    EXPECT_TRUE(doc.storage.ExistsNamed(type, P("5,5 %")));
    EXPECT_EQ(doc.storage.GetIDByName(type, P("5,5 %")), 128);
    Str255 name;
    EXPECT_EQ(Bytes(doc.storage.GetName(type, 128, name)), "5,5 %");
    EXPECT_EQ(doc.storage.GetResourceSize(type, 128), 2u);
    std::uint8_t buffer[8] = {};
    // Starts as the machine's own encoding. On a little-endian machine the check after the read
    // can then pass only if ReadResource has set it.
    CPDataEncoding delivered = CPDataEncoding::Native();
    EXPECT_EQ(doc.storage.ReadResource(type, 128, delivered, buffer, CPResourceStorage::kNoLimit), 2u);
    EXPECT_FALSE(CPDataEncoding::Differs(delivered, CPDataEncoding::BigEndian()));
    EXPECT_EQ(buffer[1], 0x02);
    // The limit cuts the read short: the record has 2 bytes, 1 is allowed, and the result is the
    // number delivered.
    EXPECT_EQ(doc.storage.ReadResource(type, 128, delivered, buffer, 1), 1u);
    EXPECT_EQ(doc.storage.GetIDAt(type, 1), 128);
    doc.storage.RemoveResource(type, 128);
    EXPECT_EQ(doc.storage.CountResources(type), 0);
}

// Two ways of failing are kept apart here. Asking for a record by id or name, writing it or
// renaming it throws the bare code 1, while a removal or a bad position throws a CPException.
// Exists, ExistsNamed and GetName do not throw for a missing record.
TEST(MacResourceStorage, MissingRecordsFollowTheConventions) {
    testing_files::TempFolder folder;
    Document doc(folder / "Compte.cpt");
    const TypeRef type = doc.storage.RegisterType(kTVA);
    std::uint8_t buffer[4];
    CPDataEncoding encoding;
    EXPECT_EQ(BareCodeOf([&] { doc.storage.GetResourceSize(type, 5); }), 1);
    EXPECT_EQ(BareCodeOf([&] { doc.storage.ReadResource(type, 5, encoding, buffer, 4); }), 1);
    EXPECT_EQ(BareCodeOf([&] { doc.storage.GetIDByName(type, P("nope")); }), 1);
    EXPECT_EQ(BareCodeOf([&] { doc.storage.WriteResource(type, 5, encoding, buffer, 4); }), 1);
    EXPECT_EQ(BareCodeOf([&] { doc.storage.SetName(type, 5, P("x")); }), 1);
    EXPECT_THROW(doc.storage.RemoveResource(type, 5), CPException);
    // Positions count from 1, so 0 lies before the first and 1 is already past the end of an empty
    // type. 40000 does not fit in a signed 16-bit index, where it would become -25536.
    for (std::int32_t position : {0, 1, 40000}) {
        try {
            doc.storage.GetIDAt(type, position);
            FAIL() << position;
        } catch (const CPException& e) {
            EXPECT_EQ(e.GetCode(), 1);
        }
    }
    // A Pascal string: the length byte 3, then its characters. Filling it beforehand shows whether
    // GetName touches the buffer of a record it cannot find.
    Str255 name = {3, 'o', 'l', 'd'};
    EXPECT_EQ(Bytes(doc.storage.GetName(type, 5, name)), "old");  // left as it was
    EXPECT_FALSE(doc.storage.Exists(type, 5));
    EXPECT_FALSE(doc.storage.ExistsNamed(type, P("nope")));
}

TEST(MacResourceStorage, ARecordOfIdZeroGoesWhenItsTypeIsRegistered) {
    testing_files::TempFolder folder;
    const std::string path = folder / "Zero.cpt";
    {
        Document doc(path);
        std::int16_t error = 0;
        Handle h = platform::NewHandleClear(1, error);
        // This call names no file and adds to the current one, so it relies on the document just
        // opened being current. Going past the storage puts the id 0 record in place without
        // registering the type.
        platform::AddResource(h, kTVA, 0, nullptr);
        platform::UpdateResFile(static_cast<std::int16_t>(doc.stream.GetResourceRefNum()));
        // Without this check a failed update would leave an empty file, and the expectations below
        // would pass for the wrong reason.
        ASSERT_EQ(platform::ResError(), 0);
    }
    Document doc(path, false);
    const TypeRef type = doc.storage.RegisterType(kTVA);
    EXPECT_FALSE(doc.storage.Exists(type, 0));
    EXPECT_EQ(doc.storage.CountResources(type), 0);
}

TEST(MacResourceStorage, ChangesBeyondTheFormatsLimitsThrowTheResourceError) {
    testing_files::TempFolder folder;
    Document doc(folder / "Big.cpt");
    const TypeRef type = doc.storage.RegisterType(kTVA);
    // 9 MiB fits alone, but two such records make 18 MiB. Data offsets in the map have 24 bits,
    // which ends the data area at 16 MiB.
    const Data big(9 << 20, 1);
    CPDataEncoding encoding = CPDataEncoding::BigEndian();
    doc.storage.AddResource(type, 128, encoding, nullptr, big.data(), static_cast<std::uint32_t>(big.size()), nullptr);
    try {
        doc.storage.AddResource(type, 129, encoding, nullptr, big.data(), static_cast<std::uint32_t>(big.size()),
                                nullptr);
        FAIL() << "16 MiB of data at the most";
    } catch (const CPException& e) {
        EXPECT_EQ(Bytes(e.GetMessage()), "Une erreur de ressource est intervenue\xCA!");
    }
    // The refused add must leave no trace: neither an entry for 129 nor a change in the count or
    // in the first record.
    EXPECT_FALSE(doc.storage.Exists(type, 129));
    EXPECT_EQ(doc.storage.CountResources(type), 1);
    EXPECT_EQ(doc.storage.GetResourceSize(type, 128), big.size());
}

TEST(MacResourceStorage, ARefusedWriteLeavesTheRecordAndTheFileAsTheyWere) {
    const CPDataEncoding encoding = CPDataEncoding::BigEndian();
    // The first case is one byte above 16 MiB, or 16,777,217 bytes, and is refused for its size.
    // The second is tiny and is refused for the way the file was opened.
    const struct {
        const char* refusal;
        std::int8_t permission;
        Data bytes;
    } cases[] = {
        {"past the 16 MiB the data area can hold", CPFileStream::kReadWrite, Data((16 << 20) + 1, 7)},
        {"a file open for reading only", CPFileStream::kRead, Data{4, 5}},
    };
    const Stored before{{1, 2, 3}, "a"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        testing_files::TempFolder folder;
        const std::string path = folder / "Refus.cpt";
        {
            Document doc(path);
            doc.storage.AddResource(doc.storage.RegisterType(kTVA), 128, encoding, P("a"), before.bytes.data(), 3,
                                    nullptr);
        }
        // What the file should hold at the end. It changes in the writable case alone, so the last
        // check serves both cases.
        Stored after = before;
        {
            Document doc(path, false, c.permission);
            const TypeRef type = doc.storage.RegisterType(kTVA);
            EXPECT_TRUE(ThrowsResourceError([&] {
                doc.storage.WriteResource(type, 128, encoding, c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
            }));
            EXPECT_EQ(InStorage(doc.storage, 128), before);
            EXPECT_EQ(OnDisk(path, 128), before);

            // The read-only document could not make these later changes, so they are limited to
            // the writable case.
            if (c.permission == CPFileStream::kReadWrite) {
                // Later changes work and are on disk at once.
                doc.storage.AddResource(type, 129, encoding, P("b"), "\x09", 1, nullptr);
                doc.storage.SetName(type, 128, P("c"));
                EXPECT_EQ(OnDisk(path, 129), (Stored{{9}, "b"}));
                after.name = "c";
                EXPECT_EQ(OnDisk(path, 128), after);
            }
            // The close has nothing of the refused bytes to write either.
            EXPECT_NO_THROW(doc.stream.CloseResourceFile());
        }
        // Read once the document is gone, so anything written by the close would show up here.
        EXPECT_EQ(OnDisk(path, 128), after);
    }
}

TEST(MacResourceStorage, ChangesThatCannotReachTheDiskAreUndone) {
    // The change takes the storage as an argument because each case runs on a document of its own,
    // made after this table.
    struct Case {
        const char* change;
        std::function<void(MacResourceStorage&)> make;
    };
    const CPDataEncoding encoding = CPDataEncoding::BigEndian();
    const Case cases[] = {
        {"write", [&](MacResourceStorage& s) { s.WriteResource(kTVA, 128, encoding, "\x08\x08\x08\x08", 4); }},
        {"add", [&](MacResourceStorage& s) { s.AddResource(kTVA, 129, encoding, P("b"), "\x08", 1, nullptr); }},
        {"rename", [&](MacResourceStorage& s) { s.SetName(kTVA, 128, P("renamed")); }},
        {"remove", [&](MacResourceStorage& s) { s.RemoveResource(kTVA, 128); }},
    };
    const Stored before{{1, 2, 3}, "a"};
    // A value other than 0 is needed: an undo that put the record back as a new one would lose it,
    // and the map comparison would show that.
    constexpr std::uint8_t kAttributes = 0x20;
    // 128 keeps its place, first of its type, and its attributes; the next add goes last.
    const MapEntries map{{128, kAttributes}, {131, 0}, {130, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        testing_files::TempFolder folder;
        const std::string path = folder / "Plein.cpt";
        {
            Document doc(path);
            const TypeRef type = doc.storage.RegisterType(kTVA);
            // Both in one update: the file keeps no space of an earlier map that a change could reuse.
            MacHeldWrites held;
            held.Hold(doc.storage);
            doc.storage.AddResource(type, 128, encoding, P("a"), before.bytes.data(), 3, nullptr);
            doc.storage.AddResource(type, 131, encoding, P("e"), "\x05", 1, nullptr);
            held.Write();
        }
        // Done between the two documents, while the file is closed, so that the second one reads
        // the changed attributes when it opens.
        SetAttributesOnDisk(path, 128, kAttributes);
        {
            Document doc(path, false);
            const TypeRef type = doc.storage.RegisterType(kTVA);
            {
                // The inner scope lifts the limit again before the next change, which needs room
                // to succeed.
                NoRoomToGrow full(path);
                EXPECT_TRUE(ThrowsResourceError([&] { c.make(doc.storage); }));
            }
            EXPECT_EQ(InStorage(doc.storage, 128), before);
            EXPECT_FALSE(doc.storage.Exists(type, 129));
            // Records 128 and 131 are left in all four cases: the refused add is not counted and
            // the refused removal is taken back.
            EXPECT_EQ(doc.storage.CountResources(type), 2);
            EXPECT_EQ(doc.storage.GetIDAt(type, 1), 128);

            // The next change reaches the disk alone.
            doc.storage.AddResource(type, 130, encoding, P("d"), "\x07", 1, nullptr);
            // If a refused change were still pending in memory, this update would carry it to the
            // disk too. The checks on 128, 129 and the map would then fail.
            EXPECT_EQ(OnDisk(path, 130), (Stored{{7}, "d"}));
            EXPECT_EQ(OnDisk(path, 128), before);
            EXPECT_EQ(OnDisk(path, 129), std::nullopt);
            EXPECT_EQ(MapOnDisk(path), map);
        }
        EXPECT_EQ(OnDisk(path, 128), before);
        EXPECT_EQ(OnDisk(path, 129), std::nullopt);
        EXPECT_EQ(MapOnDisk(path), map);
    }
}

// Records written ahead as they come while the updates are held (a copy's long lists) leave the
// file the same changes leave without it, and no reader sees them before the update.
TEST(MacResourceStorage, RecordsWrittenAheadAsTheyComeLeaveTheFileTheUpdateAloneLeaves) {
    testing_files::TempFolder folder;
    const CPDataEncoding encoding = CPDataEncoding::BigEndian();
    // Runs one fixed series of changes on a new file. The two calls differ in aheadEvery alone, so
    // a difference between the files can come from nothing but writing ahead.
    const auto make = [&](const std::string& path, std::uint32_t aheadEvery) {
        Document doc(path);
        const TypeRef type = doc.storage.RegisterType(kTVA);
        const TypeRef other = doc.storage.RegisterType(FourCC("CLFO"));
        doc.storage.AddResource(type, 128, encoding, P("a"), "\x01\x02", 2, nullptr);
        MacHeldWrites held;
        held.Hold(doc.storage);
        doc.storage.WriteAheadEvery(aheadEvery);
        // Measured after record 128 is on disk and the hold has begun, so later growth comes from
        // records written ahead.
        const auto sizeWhenHeld = std::filesystem::file_size(path + ".rsrc");
        for (std::int16_t id = 129; id < 140; ++id) {
            // Sizes run from 63 bytes for id 129, (129 - 120) * 7, to 133 for id 139. Different
            // sizes and fill bytes make a misplaced record visible. Odd ids go to one type and
            // even ids to the other, so the types alternate.
            const Data bytes(static_cast<std::size_t>(id - 120) * 7, static_cast<std::uint8_t>(id));
            doc.storage.AddResource(id % 2 != 0 ? type : other, id, encoding, P("r" + std::to_string(id)),
                                    bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr);
        }
        // Another size, a removal and a rename move the records after them.
        doc.storage.WriteResource(type, 129, encoding, "\x09", 1);
        doc.storage.RemoveResource(other, 130);
        doc.storage.SetName(type, 131, P("renamed"));
        doc.storage.AddResource(type, 141, encoding, P("last"), "\x04", 1, nullptr);
        EXPECT_EQ(OnDisk(path, 141), std::nullopt);
        EXPECT_EQ(OnDisk(path, 128), (Stored{{1, 2}, "a"}));
        // With 0 the file must not grow before the update; with 1 it must. This proves that the
        // second run really took the other path.
        EXPECT_EQ(std::filesystem::file_size(path + ".rsrc") > sizeWhenHeld, aheadEvery != 0) << "written ahead";
        held.Write();
        EXPECT_EQ(OnDisk(path, 141), (Stored{{4}, "last"}));
    };
    make(folder / "Seul.cpt", 0);
    make(folder / "Devant.cpt", 1);
    const std::string alone = testing_files::ReadFileText(folder / "Seul.cpt.rsrc");
    // Guards the comparison below: two nearly empty files would be equal as well. The records left
    // hold 949 bytes, and the map and headers take it past 1000.
    EXPECT_GT(alone.size(), 1000u);
    EXPECT_EQ(testing_files::ReadFileText(folder / "Devant.cpt.rsrc"), alone);
}

TEST(MacResourceStorage, ChangesReachingTheDiskSucceedWhenItsDeadSpaceCannotBeReclaimed) {
    testing_files::TempFolder folder;
    const std::string path = folder / "Mort.cpt";
    const CPDataEncoding encoding = CPDataEncoding::BigEndian();
    Document doc(path);
    const TypeRef type = doc.storage.RegisterType(kTVA);
    doc.storage.AddResource(type, 128, encoding, P("a"), "\x01", 1, nullptr);
    const Data big(2 << 20, 1);
    doc.storage.AddResource(type, 200, encoding, P("big"), big.data(), static_cast<std::uint32_t>(big.size()), nullptr);
    // From the first change on, 2 MiB of the file hold nothing, and no rewrite can replace it.
    const testing_files::ScopedUnchangeable frozen(folder.Path());
    // The guard is declared after the document and the folder, so it is destroyed before them.
    if (!frozen.Held())
        GTEST_SKIP() << "no folder can be made unchangeable here";
    // The steps run in this order on one document and depend on it: the first shrinks record 200
    // from 2 MiB to one byte, and the last removes the record 129 that the second added.
    const struct {
        const char* change;
        std::function<void()> make;
        std::int16_t id;
        std::optional<Stored> after;
    } steps[] = {
        {"write", [&] { doc.storage.WriteResource(type, 200, encoding, "\x05", 1); }, 200, Stored{{5}, "big"}},
        {"add", [&] { doc.storage.AddResource(type, 129, encoding, P("b"), "\x09", 1, nullptr); }, 129, Stored{{9}, "b"}},
        {"rename", [&] { doc.storage.SetName(type, 128, P("c")); }, 128, Stored{{1}, "c"}},
        {"remove", [&] { doc.storage.RemoveResource(type, 129); }, 129, std::nullopt},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        EXPECT_NO_THROW(step.make());
        // Both views are compared, since a change could succeed on disk and still be wrongly
        // undone in memory, or the reverse.
        EXPECT_EQ(Held(doc.storage, step.id), step.after);
        EXPECT_EQ(OnDisk(path, step.id), step.after);
    }
}

TEST(MacResourceStorage, KeepsTheCurrentResourceFile) {
    testing_files::TempFolder folder;
    Document a(folder / "A.cpt");
    Document b(folder / "B.cpt");
    // Read after both documents are open and compared later, so the test assumes nothing about
    // which of the two is current.
    const std::int16_t current = platform::CurResFile();
    const TypeRef type = a.storage.RegisterType(kTVA);
    a.storage.AddResource(type, 128, CPDataEncoding::BigEndian(), nullptr, "x", 1, nullptr);
    EXPECT_EQ(platform::CurResFile(), current);
    // Had the add gone to the wrong file, the record would turn up in B.
    EXPECT_FALSE(b.storage.Exists(b.storage.RegisterType(kTVA), 128));
}

// A document whose resource part holds the given bytes.
void WriteDocument(const std::string& path, const Data& resourcePart) {
    // The main file is empty but must exist, since the document opens it before the resource part.
    testing_files::WriteFileText(path, "");
    testing_files::WriteFileText(path + ".rsrc", std::string(resourcePart.begin(), resourcePart.end()));
}

TEST(MacResourceStorage, AMapWhoseListsOrNamesOverlapIsRefusedOnOpen) {
    const struct {
        const char* shape;
        Data bytes;
    } damaged[] = {
        {"shared reference list", testing_resources::SharedListFile()},
        {"overlapping reference lists", testing_resources::OverlappingListsFile()},
        {"overlapping names", testing_resources::TwoNamesFile(1)},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.shape);
        testing_files::TempFolder folder;
        const std::string path = folder / "Abime.cpt";
        WriteDocument(path, d.bytes);
        try {
            // The exception comes from the constructor, before any record type is registered: the
            // map is refused as a whole when it is read.
            Document doc(path, false);
            FAIL() << "opened";
        } catch (const CPException& e) {
            EXPECT_EQ(e.GetCode(), platform::res_error::kMapRead);
            EXPECT_EQ(Bytes(e.GetMessage()), "Une erreur de ressource est intervenue\xCA!");
        }
        // A refused open must not leave its file as the current one.
        EXPECT_EQ(platform::CurResFile(), 0);
    }
}

TEST(MacResourceStorage, AChangeTheFileCannotHoldIsRefusedAndTheFileKept) {
    // A sound file whose map, once written back the way every map is written, would not fit.
    const CPDataEncoding encoding = CPDataEncoding::BigEndian();
    const struct {
        const char* change;
        std::function<void(MacResourceStorage&)> make;
    } changes[] = {
        {"write", [&](MacResourceStorage& s) { s.WriteResource(kTVA, 128, encoding, "\x08\x08", 2); }},
        {"add", [&](MacResourceStorage& s) { s.AddResource(kTVA, 129, encoding, P("b"), "\x08", 1, nullptr); }},
        {"rename", [&](MacResourceStorage& s) { s.SetName(kTVA, 128, P("renamed")); }},
        {"remove", [&](MacResourceStorage& s) { s.RemoveResource(kTVA, 128); }},
    };
    // Kept in memory so that the file can be compared byte for byte after each refused change.
    const Data original = testing_resources::OversizeMapFile();
    const Stored before{{1, 2, 3}, "a"};
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        testing_files::TempFolder folder;
        const std::string path = folder / "Ancien.cpt";
        WriteDocument(path, original);
        Document doc(path, false);
        const TypeRef type = doc.storage.RegisterType(kTVA);
        EXPECT_TRUE(ThrowsResourceError([&] { c.make(doc.storage); }));
        // Compared while the document is still open, straight after the refusal: the check happens
        // before any write begins to alter the file.
        EXPECT_EQ(testing_files::ReadFileText(path + ".rsrc"), std::string(original.begin(), original.end()));
        EXPECT_EQ(InStorage(doc.storage, 128), before);
        EXPECT_FALSE(doc.storage.Exists(type, 129));
        EXPECT_EQ(doc.storage.CountResources(type), 1);
        EXPECT_EQ(OnDisk(path, 128), before);
    }
}

}  // namespace
