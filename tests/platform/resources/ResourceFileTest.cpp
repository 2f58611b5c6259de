#include "platform/resources/ResourceFile.h"

#include "tests/platform/resources/ClassicResourceMaps.h"
#include "tests/platform/resources/ClassicResourceReader.h"
#include "tests/testing/OpeningsOfFile.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/UnchangeableItem.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Its own namespace: the test program compiles its files together, and their local names meet.
namespace resource_file_test {

using platform::ResourceFile;
using testing_files::TempFolder;
namespace res_error = platform::res_error;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr std::uint32_t kTVA = 0x54564120;   // 'TVA '
constexpr std::uint32_t kCATE = 0x43415445;  // 'CATE'

Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void Append(Bytes& b, std::initializer_list<int> values) {
    for (int v : values)
        b.push_back(static_cast<std::uint8_t>(v));
}

Bytes Record30() {
    Bytes data;
    for (int i = 0; i < 30; ++i)
        data.push_back(static_cast<std::uint8_t>(0xA0 + i));
    return data;
}

// One resource 'TVA ' 128 named "20 %" holding 30 bytes, laid out by hand.
Bytes HandBuiltTvaFile() {
    Bytes b;
    Append(b, {0x00, 0x00, 0x01, 0x00,    // data at 256
               0x00, 0x00, 0x01, 0x22,    // map at 290
               0x00, 0x00, 0x00, 0x22,    // 34 bytes of data
               0x00, 0x00, 0x00, 0x37});  // 55 bytes of map
    b.resize(256, 0);
    Append(b, {0x00, 0x00, 0x00, 0x1E});  // the block: its length, then the record
    const Bytes record = Record30();
    b.insert(b.end(), record.begin(), record.end());
    // The map: a copy of the header, reserved handle and file reference, attributes, offsets.
    b.insert(b.end(), b.begin(), b.begin() + 16);
    Append(b, {0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x00, 0x1C, 0x00, 0x32});
    Append(b, {0x00, 0x00, 'T', 'V', 'A', ' ', 0x00, 0x00, 0x00, 0x0A});  // one type, one resource
    Append(b, {0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0, 0, 0, 0});
    Append(b, {0x04, '2', '0', ' ', '%'});
    return b;
}

TEST(ResourceFile, NewFileIsTheEmptyClassicMap) {
    Bytes expected = {0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1E};
    expected.resize(256, 0);
    expected.insert(expected.end(), expected.begin(), expected.begin() + 16);
    Append(expected, {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x1C, 0x00, 0x1E, 0xFF, 0xFF});
    ASSERT_EQ(expected.size(), 286u);
    EXPECT_EQ(platform::EmptyResourceFileBytes(), expected);

    TempFolder folder;
    const std::string path = (folder / "Compte.cpt.rsrc");
    ASSERT_EQ(ResourceFile::Create(path), res_error::kNone);
    EXPECT_EQ(ReadAll(path), expected);
    EXPECT_EQ(ResourceFile::Create(path), res_error::kDuplicateFile);
}

TEST(ResourceFile, ReadsAHandBuiltFile) {
    TempFolder folder;
    const std::string path = (folder / "tva.rsrc");
    WriteAll(path, HandBuiltTvaFile());
    std::int16_t error = 0;
    auto file = ResourceFile::Open(path, 1, error);
    ASSERT_NE(file, nullptr) << error;
    ASSERT_EQ(file->CountResources(kTVA), 1);
    EXPECT_EQ(file->FindResource(kTVA, 128), 1);
    EXPECT_EQ(file->FindNamedResource(kTVA, "20 %"), 1);
    EXPECT_EQ(file->GetInfo(kTVA, 1).name, "20 %");
    EXPECT_EQ(file->GetDataSize(kTVA, 1), 30u);
    Bytes data;
    ASSERT_EQ(file->ReadData(kTVA, 1, data), res_error::kNone);
    EXPECT_EQ(data, Record30());
    EXPECT_EQ(file->CountTypes(), 1);
    EXPECT_EQ(file->GetIndType(1), kTVA);
}

TEST(ResourceFile, WhatTheEngineWritesAnIndependentReaderReads) {
    TempFolder folder;
    const std::string path = (folder / "tva.rsrc");
    ASSERT_EQ(ResourceFile::Create(path), res_error::kNone);
    {
        std::int16_t error = 0;
        auto file = ResourceFile::Open(path, 3, error);
        ASSERT_NE(file, nullptr);
        const std::string name = "20 %";
        ASSERT_EQ(file->Add(kTVA, 128, &name, Record30()), res_error::kNone);
        ASSERT_EQ(file->Add(kCATE, 130, nullptr, Bytes{1, 2, 3}), res_error::kNone);
        ASSERT_EQ(file->Update(), res_error::kNone);
    }
    const auto resources = testing_resources::ReadResources(ReadAll(path));
    ASSERT_EQ(resources.size(), 2u);
    EXPECT_EQ(resources[0].type, kTVA);
    EXPECT_EQ(resources[0].id, 128);
    EXPECT_EQ(resources[0].name, std::optional<std::string>("20 %"));
    EXPECT_EQ(resources[0].data, Record30());
    EXPECT_EQ(resources[1].type, kCATE);
    EXPECT_FALSE(resources[1].name.has_value());
    EXPECT_EQ(resources[1].data, (Bytes{1, 2, 3}));
}

// Thousands of new records, empty ones among them, go out in more gathered writes than one
// call takes, and a second round lands in the space the first map leaves; every record, name and
// byte reads back with an independent reader.
TEST(ResourceFile, ThousandsOfNewRecordsReachTheFileWhole) {
    TempFolder folder;
    const std::string path = (folder / "many.rsrc");
    ASSERT_EQ(ResourceFile::Create(path), res_error::kNone);
    const auto dataOf = [](int n) {
        return Bytes(static_cast<std::size_t>(n % 7 == 0 ? 0 : 1 + n % 40), static_cast<std::uint8_t>(n));
    };
    const auto nameOf = [](int n) {
        return n % 3 == 0 ? std::optional<std::string>() : "Fiche " + std::to_string(n);
    };
    {
        std::int16_t error = 0;
        auto file = ResourceFile::Open(path, 3, error);
        ASSERT_NE(file, nullptr);
        for (int round = 0; round < 2; ++round) {
            for (int n = round * 1500; n < (round + 1) * 1500; ++n) {
                const std::optional<std::string> name = nameOf(n);
                ASSERT_EQ(file->Add(n % 2 == 0 ? kTVA : kCATE, static_cast<std::int16_t>(128 + n),
                                    name ? &*name : nullptr, dataOf(n)),
                          res_error::kNone);
            }
            ASSERT_EQ(file->Update(), res_error::kNone);
        }
    }
    const auto resources = testing_resources::ReadResources(ReadAll(path));
    ASSERT_EQ(resources.size(), 3000u);
    for (std::size_t k = 0; k < resources.size(); ++k) {
        // The map lists the first type's records, then the second's, each in the order added.
        const int n = k < 1500 ? static_cast<int>(2 * k) : static_cast<int>(2 * (k - 1500) + 1);
        ASSERT_EQ(resources[k].type, n % 2 == 0 ? kTVA : kCATE) << k;
        ASSERT_EQ(resources[k].id, 128 + n) << k;
        ASSERT_EQ(resources[k].name, nameOf(n)) << k;
        ASSERT_EQ(resources[k].data, dataOf(n)) << k;
    }
}

// Room asked ahead, for a type listed or not yet, and for one that never comes, changes nothing
// that the file holds.
TEST(ResourceFile, RoomAskedAheadChangesNothingWritten) {
    TempFolder folder;
    const auto make = [&](const std::string& name, bool reserving) {
        const std::string path = folder / name;
        EXPECT_EQ(ResourceFile::Create(path), res_error::kNone);
        std::int16_t error = 0;
        auto file = ResourceFile::Open(path, 3, error);
        EXPECT_NE(file, nullptr);
        const std::string named = "Fiche";
        if (reserving) {
            file->Reserve(kTVA, 40);
            file->Reserve(0x4E4F4E45, 40);  // 'NONE', never added
        }
        for (int n = 0; n < 20; ++n)
            EXPECT_EQ(file->Add(kTVA, static_cast<std::int16_t>(128 + n), n % 2 ? &named : nullptr,
                                Bytes(static_cast<std::size_t>(n), static_cast<std::uint8_t>(n))),
                      res_error::kNone);
        if (reserving)
            file->Reserve(kTVA, 400);
        EXPECT_EQ(file->Add(kCATE, 128, nullptr, Bytes{1, 2}), res_error::kNone);
        EXPECT_EQ(file->Update(), res_error::kNone);
        return ReadAll(path);
    };
    EXPECT_EQ(make("reserved.rsrc", true), make("plain.rsrc", false));
}

TEST(ResourceFile, ReferencesKeepTheirMapOrder) {
    // Three references stored with ids 300, 128, 200, in that order.
    Bytes b = HandBuiltTvaFile();
    b.resize(256);
    for (int i = 0; i < 3; ++i)
        Append(b, {0, 0, 0, 1, i});
    const std::size_t mapAt = b.size();
    Append(b, {0, 0, 1, 0, 0, 0, 0x01, 0x0F, 0, 0, 0, 15, 0, 0, 0, 0x4A});
    Append(b, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1C, 0, 0x4A});
    Append(b, {0, 0, 'T', 'V', 'A', ' ', 0, 2, 0, 0x0A});
    Append(b, {0x01, 0x2C, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0});
    Append(b, {0x00, 0x80, 0xFF, 0xFF, 0, 0, 0, 5, 0, 0, 0, 0});
    Append(b, {0x00, 0xC8, 0xFF, 0xFF, 0, 0, 0, 10, 0, 0, 0, 0});
    ASSERT_EQ(b.size() - mapAt, 0x4Au);
    std::copy(b.begin() + static_cast<long>(mapAt), b.begin() + static_cast<long>(mapAt) + 16, b.begin());
    TempFolder folder;
    const std::string path = (folder / "order.rsrc");
    WriteAll(path, b);
    std::int16_t error = 0;
    auto file = ResourceFile::Open(path, 3, error);
    ASSERT_NE(file, nullptr) << error;
    const std::int16_t ids[] = {300, 128, 200};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(file->GetInfo(kTVA, i).id, ids[i - 1]);
        Bytes data;
        ASSERT_EQ(file->ReadData(kTVA, i, data), res_error::kNone);
        EXPECT_EQ(data, Bytes{static_cast<std::uint8_t>(i - 1)});
    }
    // A new reference goes at the end of its list.
    ASSERT_EQ(file->Add(kTVA, 150, nullptr, Bytes{9}), res_error::kNone);
    ASSERT_EQ(file->Update(), res_error::kNone);
    const auto resources = testing_resources::ReadResources(ReadAll(path));
    ASSERT_EQ(resources.size(), 4u);
    EXPECT_EQ(resources[0].id, 300);
    EXPECT_EQ(resources[3].id, 150);
}

// Every change to a type's list moves where its ids and names are found: each look-up answers
// the list as it stands, and a file listing an id twice finds the first.
TEST(ResourceFile, IdsAreFoundWhereTheyStandThroughEveryChange) {
    TempFolder folder;
    const std::string path = (folder / "ids.rsrc");
    ASSERT_EQ(ResourceFile::Create(path), res_error::kNone);
    std::int16_t error = 0;
    auto file = ResourceFile::Open(path, 3, error);
    ASSERT_NE(file, nullptr) << error;
    const auto ids = [&] {
        std::vector<int> found;
        for (int id : {128, 129, 130, 131, 140})
            found.push_back(file->FindResource(kTVA, static_cast<std::int16_t>(id)));
        return found;
    };
    const auto names = [&] {
        std::vector<int> found;
        for (const char* name : {"a", "b", "c", "d", "e"})
            found.push_back(file->FindNamedResource(kTVA, name));
        return found;
    };
    const std::string letters[] = {"a", "b", "c"};
    for (int n = 0; n < 3; ++n)
        ASSERT_EQ(file->Add(kTVA, static_cast<std::int16_t>(128 + n), &letters[n], Bytes{1}), res_error::kNone);
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, -1, -1}));
    EXPECT_EQ(names(), (std::vector<int>{1, 2, 3, -1, -1}));
    platform::ResourceInfo info;
    info.type = kTVA;
    info.id = 131;
    info.hasName = true;
    info.name = "d";
    ASSERT_EQ(file->Insert(info, 1, Bytes{2}), res_error::kNone);
    EXPECT_EQ(ids(), (std::vector<int>{2, 3, 4, 1, -1}));
    EXPECT_EQ(names(), (std::vector<int>{2, 3, 4, 1, -1}));
    ASSERT_EQ(file->Remove(kTVA, 3), res_error::kNone);
    EXPECT_EQ(ids(), (std::vector<int>{2, -1, 3, 1, -1}));
    EXPECT_EQ(names(), (std::vector<int>{2, -1, 3, 1, -1}));
    const std::string renamed = "e";
    ASSERT_EQ(file->SetInfo(kTVA, 3, 140, &renamed), res_error::kNone);
    EXPECT_EQ(ids(), (std::vector<int>{2, -1, -1, 1, 3}));
    EXPECT_EQ(names(), (std::vector<int>{2, -1, -1, 1, 3}));
    EXPECT_EQ(file->Add(kTVA, 128, nullptr, Bytes{3}), res_error::kAddFailed);
    ASSERT_EQ(file->Update(), res_error::kNone);
    file.reset();
    file = ResourceFile::Open(path, 3, error);
    ASSERT_NE(file, nullptr) << error;
    EXPECT_EQ(ids(), (std::vector<int>{2, -1, -1, 1, 3}));
    EXPECT_EQ(names(), (std::vector<int>{2, -1, -1, 1, 3}));

    // The same id listed twice, each on a block of its own, as a damaged file may: the first
    // reference is the one found.
    Bytes b = HandBuiltTvaFile();
    b.resize(256);
    Append(b, {0, 0, 0, 1, 7, 0, 0, 0, 1, 8});
    const std::size_t mapAt = b.size();
    Append(b, {0, 0, 1, 0, 0, 0, 0x01, 0x0A, 0, 0, 0, 10, 0, 0, 0, 0x3E});
    Append(b, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1C, 0, 0x3E});
    Append(b, {0, 0, 'T', 'V', 'A', ' ', 0, 1, 0, 0x0A});
    Append(b, {0x00, 0x80, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0});
    Append(b, {0x00, 0x80, 0xFF, 0xFF, 0, 0, 0, 5, 0, 0, 0, 0});
    ASSERT_EQ(b.size() - mapAt, 0x3Eu);
    std::copy(b.begin() + static_cast<long>(mapAt), b.begin() + static_cast<long>(mapAt) + 16, b.begin());
    const std::string twice = (folder / "twice.rsrc");
    WriteAll(twice, b);
    auto damaged = ResourceFile::Open(twice, 4, error);
    ASSERT_NE(damaged, nullptr) << error;
    EXPECT_EQ(damaged->FindResource(kTVA, 128), 1);
}

TEST(ResourceFile, ChangesAreOnDiskWhenUpdateReturns) {
    TempFolder folder;
    const std::string path = (folder / "a.rsrc");
    ASSERT_EQ(ResourceFile::Create(path), res_error::kNone);
    std::int16_t error = 0;
    auto writer = ResourceFile::Open(path, 3, error);
    ASSERT_NE(writer, nullptr);
    const std::string loyer = "Loyer";
    ASSERT_EQ(writer->Add(kCATE, 128, &loyer, Bytes(10, 7)), res_error::kNone);
    ASSERT_EQ(writer->Add(kCATE, 129, nullptr, Bytes(3, 8)), res_error::kNone);
    ASSERT_EQ(writer->Update(), res_error::kNone);
    ASSERT_EQ(writer->SetData(kCATE, 1, Bytes(20, 9)), res_error::kNone);
    ASSERT_EQ(writer->Remove(kCATE, 2), res_error::kNone);
    const std::string rent = "Rent";
    ASSERT_EQ(writer->SetInfo(kCATE, 1, 140, &rent), res_error::kNone);
    ASSERT_EQ(writer->Update(), res_error::kNone);

    auto reader = ResourceFile::Open(path, 1, error);
    ASSERT_NE(reader, nullptr);
    ASSERT_EQ(reader->CountResources(kCATE), 1);
    EXPECT_EQ(reader->GetInfo(kCATE, 1).id, 140);
    EXPECT_EQ(reader->GetInfo(kCATE, 1).name, "Rent");
    Bytes data;
    ASSERT_EQ(reader->ReadData(kCATE, 1, data), res_error::kNone);
    EXPECT_EQ(data, Bytes(20, 9));
}

// An update that writes records by the megabyte keeps their bytes in memory, read from there
// until the record changes again: every later change, by a small update or a large one, must be
// what is read, as a fresh reader of the file reads it.
TEST(ResourceFile, BytesKeptFromAnUpdateFollowEveryLaterChange) {
    TempFolder folder;
    const std::string path = (folder / "kept.rsrc");
    ASSERT_EQ(ResourceFile::Create(path), res_error::kNone);
    std::int16_t error = 0;
    auto file = ResourceFile::Open(path, 3, error);
    ASSERT_NE(file, nullptr);
    const auto read = [&](int index) {
        Bytes data;
        EXPECT_EQ(file->ReadData(kCATE, index, data), res_error::kNone);
        const std::uint8_t* held = nullptr;
        std::uint32_t size = 0;
        if (file->HeldData(kCATE, index, held, size)) {
            EXPECT_EQ(Bytes(held, held + size), data);
        }
        return data;
    };
    constexpr std::size_t kRecord = 400000;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(file->Add(kCATE, static_cast<std::int16_t>(128 + i), nullptr, Bytes(kRecord, static_cast<std::uint8_t>(i))),
                  res_error::kNone);
    ASSERT_EQ(file->Update(), res_error::kNone);
    EXPECT_TRUE(file->HoldsData(kCATE, 2));
    EXPECT_EQ(read(2), Bytes(kRecord, 1));

    const struct {
        const char* change;
        std::function<std::int16_t()> make;
        int index;
        Bytes expected;
    } cases[] = {
        {"new bytes at the same size", [&] { return file->SetData(kCATE, 2, Bytes(kRecord, 7)); }, 2, Bytes(kRecord, 7)},
        {"a record of megabytes", [&] { return file->SetData(kCATE, 1, Bytes(3 * kRecord, 8)); }, 1, Bytes(3 * kRecord, 8)},
        {"a record emptied", [&] { return file->SetData(kCATE, 3, Bytes()); }, 3, Bytes()},
        {"a record renamed keeps its bytes", [&] {
             const std::string name = "Loyer";
             return file->SetInfo(kCATE, 2, 140, &name);
         }, 2, Bytes(kRecord, 7)},
        {"a neighbour removed", [&] { return file->Remove(kCATE, 1); }, 1, Bytes(kRecord, 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        ASSERT_EQ(c.make(), res_error::kNone);
        EXPECT_EQ(read(c.index), c.expected) << "before the update";
        ASSERT_EQ(file->Update(), res_error::kNone);
        EXPECT_EQ(read(c.index), c.expected) << "after the update";
        auto reader = ResourceFile::Open(path, 1, error);
        ASSERT_NE(reader, nullptr);
        Bytes onDisk;
        ASSERT_EQ(reader->ReadData(kCATE, c.index, onDisk), res_error::kNone);
        EXPECT_EQ(onDisk, c.expected);
    }
    // A file opened anew holds nothing in memory: its bytes are read from the disk.
    auto reader = ResourceFile::Open(path, 1, error);
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(reader->HoldsData(kCATE, 1));
}

TEST(ResourceFile, UniqueIdsAreTheLowestFreeFrom128) {
    TempFolder folder;
    const std::string path = (folder / "u.rsrc");
    ASSERT_EQ(ResourceFile::Create(path), res_error::kNone);
    std::int16_t error = 0;
    auto file = ResourceFile::Open(path, 3, error);
    EXPECT_EQ(file->UniqueID(kCATE), 128);
    ASSERT_EQ(file->Add(kCATE, 128, nullptr, {}), res_error::kNone);
    ASSERT_EQ(file->Add(kCATE, 130, nullptr, {}), res_error::kNone);
    EXPECT_EQ(file->UniqueID(kCATE), 129);
    EXPECT_EQ(file->UniqueID(kTVA), 128);
    EXPECT_EQ(file->Add(kCATE, 130, nullptr, {}), res_error::kAddFailed);  // taken
}

// The free ids and the limits are kept as the file changes, not walked again: they follow
// every change.
TEST(ResourceFile, FreeIdsAndLimitsFollowEveryChange) {
    TempFolder folder;
    const std::string path = (folder / "kept.rsrc");
    ASSERT_EQ(ResourceFile::Create(path), res_error::kNone);
    std::int16_t error = 0;
    auto file = ResourceFile::Open(path, 3, error);
    for (int n = 0; n < 4; ++n)
        ASSERT_EQ(file->Add(kCATE, file->UniqueID(kCATE), nullptr, {}), res_error::kNone);
    EXPECT_EQ(file->UniqueID(kCATE), 132);
    ASSERT_EQ(file->Remove(kCATE, 2), res_error::kNone);
    EXPECT_EQ(file->UniqueID(kCATE), 129) << "a removed id is free again";
    ASSERT_EQ(file->Add(kCATE, 129, nullptr, {}), res_error::kNone);
    ASSERT_EQ(file->SetInfo(kCATE, 2, 500, nullptr), res_error::kNone);  // 130 becomes 500
    EXPECT_EQ(file->UniqueID(kCATE), 130) << "a renumbered id is free again";

    // 16 MiB of data at the most, counted as the records change size or go.
    ASSERT_EQ(file->Add(kTVA, 128, nullptr, Bytes(10 << 20, 1)), res_error::kNone);
    EXPECT_EQ(file->Add(kTVA, 129, nullptr, Bytes(7 << 20, 2)), res_error::kAddFailed);
    ASSERT_EQ(file->SetData(kTVA, 1, Bytes(1, 1)), res_error::kNone);
    ASSERT_EQ(file->Add(kTVA, 129, nullptr, Bytes(7 << 20, 2)), res_error::kNone);
    EXPECT_EQ(file->SetData(kTVA, 1, Bytes(10 << 20, 1)), res_error::kAddFailed);
    ASSERT_EQ(file->Remove(kTVA, 2), res_error::kNone);
    EXPECT_EQ(file->SetData(kTVA, 1, Bytes(10 << 20, 1)), res_error::kNone);

    // 64 KiB of names at the most, counted as names come and go.
    const std::string longest(255, 'n');
    std::int16_t id = 1000;
    while (file->Add(kTVA, id, &longest, {}) == res_error::kNone)
        ++id;
    EXPECT_EQ(file->Add(kTVA, id, &longest, {}), res_error::kAddFailed);
    ASSERT_EQ(file->Remove(kTVA, file->FindResource(kTVA, 1000)), res_error::kNone);
    EXPECT_EQ(file->Add(kTVA, id, &longest, {}), res_error::kNone) << "a removed name leaves room";
    ASSERT_EQ(file->SetInfo(kTVA, file->FindResource(kTVA, 1001), 1001, nullptr), res_error::kNone);
    EXPECT_EQ(file->Add(kTVA, static_cast<std::int16_t>(id + 1), &longest, {}), res_error::kNone)
        << "a name taken off leaves room";
    EXPECT_EQ(file->Add(kTVA, static_cast<std::int16_t>(id + 2), &longest, {}), res_error::kAddFailed);
    ASSERT_EQ(file->Update(), res_error::kNone);
    auto reader = ResourceFile::Open(path, 1, error);
    ASSERT_NE(reader, nullptr) << error;
    EXPECT_EQ(reader->CountResources(kTVA), file->CountResources(kTVA));
}

// Renames keep the look-ups by id and by name right, a repeated name included: the first one
// stays the one found.
TEST(ResourceFile, LookUpsFollowRenames) {
    TempFolder folder;
    const std::string path = (folder / "renamed.rsrc");
    ASSERT_EQ(ResourceFile::Create(path), res_error::kNone);
    std::int16_t error = 0;
    auto file = ResourceFile::Open(path, 3, error);
    const std::string a = "A", b = "B", c = "C", d = "D";
    ASSERT_EQ(file->Add(kCATE, 128, &a, {}), res_error::kNone);
    ASSERT_EQ(file->Add(kCATE, 129, &b, {}), res_error::kNone);
    ASSERT_EQ(file->Add(kCATE, 130, &c, {}), res_error::kNone);
    EXPECT_EQ(file->FindNamedResource(kCATE, "B"), 2);
    ASSERT_EQ(file->SetInfo(kCATE, 2, 140, &d), res_error::kNone);
    EXPECT_EQ(file->FindResource(kCATE, 129), -1);
    EXPECT_EQ(file->FindResource(kCATE, 140), 2);
    EXPECT_EQ(file->FindNamedResource(kCATE, "B"), -1);
    EXPECT_EQ(file->FindNamedResource(kCATE, "D"), 2);
    EXPECT_EQ(file->UniqueID(kCATE), 129);
    ASSERT_EQ(file->SetInfo(kCATE, 3, 130, nullptr), res_error::kNone);
    EXPECT_EQ(file->FindNamedResource(kCATE, "C"), -1);
    EXPECT_EQ(file->FindResource(kCATE, 130), 3);
    // "A" twice: the first stays the one found, and after a rename of it the second is.
    ASSERT_EQ(file->SetInfo(kCATE, 3, 130, &a), res_error::kNone);
    EXPECT_EQ(file->FindNamedResource(kCATE, "A"), 1);
    ASSERT_EQ(file->SetInfo(kCATE, 1, 128, &c), res_error::kNone);
    EXPECT_EQ(file->FindNamedResource(kCATE, "A"), 3);
    EXPECT_EQ(file->FindNamedResource(kCATE, "C"), 1);
    EXPECT_EQ(file->FindResource(kCATE, 128), 1);
}

// Thousands of records renamed one after another, as the look-ups follow each rename in place,
// and some removed: every id and name is still found where it stands, and nowhere else.
TEST(ResourceFile, LookUpsOfThousandsFollowEveryRenameAndRemoval) {
    TempFolder folder;
    const std::string path = (folder / "many.rsrc");
    ASSERT_EQ(ResourceFile::Create(path), res_error::kNone);
    std::int16_t error = 0;
    auto file = ResourceFile::Open(path, 3, error);
    ASSERT_NE(file, nullptr) << error;
    struct Record {
        std::int16_t id;
        std::optional<std::string> name;
    };
    std::vector<Record> records;
    constexpr int kCount = 3000;
    for (int n = 0; n < kCount; ++n) {
        records.push_back({static_cast<std::int16_t>(128 + n), "n" + std::to_string(n)});
        ASSERT_EQ(file->Add(kCATE, records.back().id, &*records.back().name, Bytes{1}), res_error::kNone);
    }
    const auto check = [&](const char* when) {
        std::vector<int> wanted(65536, -1);
        std::map<std::string, int> named;
        for (std::size_t k = 0; k < records.size(); ++k) {
            const int at = static_cast<int>(k) + 1;
            int& slot = wanted[static_cast<std::uint16_t>(records[k].id)];
            slot = slot < 0 ? at : slot;
            if (records[k].name)
                named.emplace(*records[k].name, at);
        }
        for (int id = -32768; id <= 32767; ++id)
            ASSERT_EQ(file->FindResource(kCATE, static_cast<std::int16_t>(id)), wanted[static_cast<std::uint16_t>(id)])
                << when << ", id " << id;
        for (int n = 0; n < kCount; ++n)
            for (const std::string& name : {"n" + std::to_string(n), "r" + std::to_string(n)}) {
                const auto found = named.find(name);
                ASSERT_EQ(file->FindNamedResource(kCATE, name), found == named.end() ? -1 : found->second)
                    << when << ", " << name;
            }
        int free = 128;
        while (wanted[static_cast<std::uint16_t>(free)] > 0)
            ++free;
        ASSERT_EQ(file->UniqueID(kCATE), free) << when;
    };
    check("added");
    // Renames spread over the whole table, each a new id and name, some to no name, one to a
    // name another record holds.
    for (int n = 0; n < kCount; n += 7) {
        Record& r = records[static_cast<std::size_t>((n * 13) % kCount)];
        r.id = static_cast<std::int16_t>(-1 - n);
        if (n % 3 == 0)
            r.name.reset();
        else
            r.name = "r" + std::to_string(n);
        const int at = static_cast<int>(&r - records.data()) + 1;
        ASSERT_EQ(file->SetInfo(kCATE, at, r.id, r.name ? &*r.name : nullptr), res_error::kNone);
    }
    check("renamed");
    records[5].name = *records[2000].name;
    ASSERT_EQ(file->SetInfo(kCATE, 6, records[5].id, &*records[5].name), res_error::kNone);
    check("named as another");
    for (int at : {2500, 1200, 7}) {
        ASSERT_EQ(file->Remove(kCATE, at), res_error::kNone);
        records.erase(records.begin() + (at - 1));
    }
    check("removed");
}

// Each look-up finds its own type's resources, however the types follow one another, and a
// type the file does not hold is not found after one it holds.
TEST(ResourceFile, LookUpsAcrossTypesFindEachTypesOwn) {
    TempFolder folder;
    const std::string path = (folder / "types.rsrc");
    ASSERT_EQ(ResourceFile::Create(path), res_error::kNone);
    std::int16_t error = 0;
    auto file = ResourceFile::Open(path, 3, error);
    ASSERT_EQ(file->Add(kTVA, 128, nullptr, {1}), res_error::kNone);
    ASSERT_EQ(file->Add(kTVA, 129, nullptr, {2}), res_error::kNone);
    EXPECT_EQ(file->FindResource(kTVA, 129), 2);
    ASSERT_EQ(file->Add(kCATE, 129, nullptr, {3}), res_error::kNone);
    EXPECT_EQ(file->FindResource(kCATE, 129), 1);
    EXPECT_EQ(file->FindResource(kCATE, 128), -1);
    EXPECT_EQ(file->FindResource(kTVA, 128), 1);
    EXPECT_EQ(file->FindResource(0x41525449, 128), -1);  // 'ARTI'
    EXPECT_EQ(file->CountResources(kCATE), 1);
    ASSERT_EQ(file->Remove(kTVA, 1), res_error::kNone);
    EXPECT_EQ(file->FindResource(kTVA, 129), 1);
    EXPECT_EQ(file->FindResource(kCATE, 129), 1);
}

TEST(ResourceFile, SecondWriterIsRefused) {
    TempFolder folder;
    const std::string path = (folder / "busy.rsrc");
    ASSERT_EQ(ResourceFile::Create(path), res_error::kNone);
    std::int16_t error = 0;
    auto first = ResourceFile::Open(path, 3, error);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ResourceFile::Open(path, 3, error), nullptr);
    EXPECT_EQ(error, res_error::kFileBusy);
    EXPECT_NE(ResourceFile::Open(path, 1, error), nullptr);  // readers are welcome
    first.reset();
    EXPECT_NE(ResourceFile::Open(path, 3, error), nullptr);
}

TEST(ResourceFile, LimitsRefuseTheChangeAndKeepTheFileReadable) {
    TempFolder folder;
    const std::string path = (folder / "big.rsrc");
    ASSERT_EQ(ResourceFile::Create(path), res_error::kNone);
    std::int16_t error = 0;
    auto file = ResourceFile::Open(path, 3, error);
    ASSERT_EQ(file->Add(kCATE, 128, nullptr, Bytes(10 << 20, 1)), res_error::kNone);
    ASSERT_EQ(file->Update(), res_error::kNone);
    // 16 MiB of data at the most.
    EXPECT_EQ(file->Add(kCATE, 129, nullptr, Bytes(7 << 20, 2)), res_error::kAddFailed);
    EXPECT_EQ(file->SetData(kCATE, 1, Bytes(17 << 20, 3)), res_error::kAddFailed);
    EXPECT_EQ(file->CountResources(kCATE), 1);
    // 16-bit offsets in the map: names cannot pass 64 KiB.
    const std::string name(255, 'n');
    int added = 0;
    while (file->Add(kTVA, static_cast<std::int16_t>(200 + added), &name, {}) == res_error::kNone)
        ++added;
    EXPECT_GT(added, 200);
    EXPECT_LT(added, 300);
    ASSERT_EQ(file->Update(), res_error::kNone);
    auto reader = ResourceFile::Open(path, 1, error);
    ASSERT_NE(reader, nullptr) << error;
    EXPECT_EQ(reader->CountResources(kTVA), added);
    EXPECT_EQ(reader->GetDataSize(kCATE, 1), 10u << 20);
}

TEST(ResourceFile, RewritesKeepTheFileSmall) {
    TempFolder folder;
    const std::string path = (folder / "churn.rsrc");
    ASSERT_EQ(ResourceFile::Create(path), res_error::kNone);
    std::int16_t error = 0;
    auto file = ResourceFile::Open(path, 3, error);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(file->Add(kCATE, static_cast<std::int16_t>(128 + i), nullptr, Bytes(1000, 1)), res_error::kNone);
    ASSERT_EQ(file->Update(), res_error::kNone);
    for (int round = 0; round < 400; ++round) {
        ASSERT_EQ(file->SetData(kCATE, 1 + round % 50, Bytes(1000, static_cast<std::uint8_t>(round))),
                  res_error::kNone);
        ASSERT_EQ(file->Update(), res_error::kNone);
    }
    EXPECT_LT(ReadAll(path).size(), 4u << 20);
    auto reader = ResourceFile::Open(path, 1, error);
    ASSERT_NE(reader, nullptr);
    Bytes data;
    ASSERT_EQ(reader->ReadData(kCATE, 50, data), res_error::kNone);
    EXPECT_EQ(data, Bytes(1000, 399 & 0xFF));
}

// Writing back what a file holds writes nothing; a record of its former size is rewritten where
// it stands, and nothing else of the file moves.
TEST(ResourceFile, UnchangedRecordsWriteNothingAndASameSizeRecordIsRewrittenInPlace) {
    TempFolder folder;
    const std::string path = (folder / "same.rsrc");
    ASSERT_EQ(ResourceFile::Create(path), res_error::kNone);
    std::int16_t error = 0;
    auto file = ResourceFile::Open(path, 3, error);
    const std::string loyer = "Loyer";
    ASSERT_EQ(file->Add(kCATE, 128, &loyer, Bytes(40, 1)), res_error::kNone);
    ASSERT_EQ(file->Add(kCATE, 129, nullptr, Bytes(30, 2)), res_error::kNone);
    ASSERT_EQ(file->Add(kTVA, 128, nullptr, Record30()), res_error::kNone);
    ASSERT_EQ(file->Update(), res_error::kNone);
    const Bytes written = ReadAll(path);

    // The same bytes, id and name given back, even after a change taken back before the update.
    ASSERT_EQ(file->SetData(kCATE, 1, Bytes(40, 1)), res_error::kNone);
    ASSERT_EQ(file->SetData(kCATE, 2, Bytes(30, 9)), res_error::kNone);
    ASSERT_EQ(file->SetData(kCATE, 2, Bytes(30, 2)), res_error::kNone);
    ASSERT_EQ(file->SetInfo(kCATE, 1, 128, &loyer), res_error::kNone);
    ASSERT_EQ(file->SetInfo(kCATE, 2, 129, nullptr), res_error::kNone);
    // A record added and removed again before the update leaves the map as it was.
    ASSERT_EQ(file->Add(kCATE, 140, nullptr, Bytes{1}), res_error::kNone);
    ASSERT_EQ(file->Remove(kCATE, 3), res_error::kNone);
    ASSERT_EQ(file->Update(), res_error::kNone);
    EXPECT_EQ(ReadAll(path), written);
    EXPECT_FALSE(file->HasPendingChanges());

    Bytes changed = Record30();
    changed[7] = 0x55;
    ASSERT_EQ(file->SetData(kTVA, 1, changed), res_error::kNone);
    ASSERT_EQ(file->Update(), res_error::kNone);
    const Bytes after = ReadAll(path);
    ASSERT_EQ(after.size(), written.size());
    std::vector<std::size_t> differ;
    for (std::size_t i = 0; i < after.size(); ++i)
        if (after[i] != written[i])
            differ.push_back(i);
    ASSERT_EQ(differ.size(), 1u);
    EXPECT_EQ(after[differ[0]], 0x55);
    const auto resources = testing_resources::ReadResources(after);
    ASSERT_EQ(resources.size(), 3u);
    EXPECT_EQ(resources[0].data, Bytes(40, 1));
    EXPECT_EQ(resources[2].data, changed);
}

// Blocks written ahead of an update are only a head start: whatever changes between that and the
// update (a block's bytes, a block moved by one added or removed before it, a second write ahead),
// the file ends byte for byte as one updated without it, and until the update a reader finds the
// file as it was.
TEST(ResourceFile, BlocksWrittenAheadLeaveTheUpdateAsWithoutThem) {
    struct Case {
        const char* name;
        bool existing;  // records already on disk, some of them changed
        // The changes made after the first write ahead; `ahead` writes ahead again, or not at all
        // in the file updated without it.
        std::function<void(ResourceFile&, const std::function<void()>& ahead)> afterAhead;
    };
    const std::string loyer = "Loyer";
    const Case cases[] = {
        {"nothing changed since", false, [](ResourceFile&, const auto&) {}},
        {"a block's bytes changed, same size", false,
         [](ResourceFile& f, const auto&) { ASSERT_EQ(f.SetData(kCATE, 5, Bytes(25, 0xEE)), res_error::kNone); }},
        {"a block grown", false,
         [](ResourceFile& f, const auto&) { ASSERT_EQ(f.SetData(kCATE, 5, Bytes(300, 0xEE)), res_error::kNone); }},
        {"one added before the others", false,
         [&](ResourceFile& f, const auto&) {
             ASSERT_EQ(f.Insert(platform::ResourceInfo{kTVA, 900, true, loyer, 0}, 1, Bytes(7, 3)), res_error::kNone);
         }},
        {"one removed before the others", false,
         [](ResourceFile& f, const auto&) { ASSERT_EQ(f.Remove(kTVA, 1), res_error::kNone); }},
        {"written ahead again after a change", false,
         [](ResourceFile& f, const auto& ahead) {
             ASSERT_EQ(f.Remove(kTVA, 2), res_error::kNone);
             ahead();
             ASSERT_EQ(f.SetData(kCATE, 1, Bytes(12, 0x44)), res_error::kNone);
             ASSERT_EQ(f.Add(kCATE, 990, nullptr, Bytes(50, 5)), res_error::kNone);
         }},
        {"a large block written ahead, then removed", false,
         [](ResourceFile& f, const auto& ahead) {
             ASSERT_EQ(f.Add(kCATE, 991, nullptr, Bytes(20000, 6)), res_error::kNone);
             ahead();
             ASSERT_EQ(f.Remove(kCATE, f.CountResources(kCATE)), res_error::kNone);
         }},
        {"on a file with records on disk", true,
         [](ResourceFile& f, const auto&) { ASSERT_EQ(f.SetData(kTVA, 1, Bytes(2, 1)), res_error::kNone); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto make = [&](const std::string& name, bool ahead) {
            const std::string path = folder / name;
            EXPECT_EQ(ResourceFile::Create(path), res_error::kNone);
            std::int16_t error = 0;
            auto file = ResourceFile::Open(path, 3, error);
            EXPECT_NE(file, nullptr);
            if (c.existing) {
                for (int n = 0; n < 40; ++n)
                    EXPECT_EQ(file->Add(n % 3 == 0 ? kTVA : kCATE, static_cast<std::int16_t>(500 + n), nullptr,
                                        Bytes(static_cast<std::size_t>(1 + n % 9), static_cast<std::uint8_t>(n))),
                              res_error::kNone);
                EXPECT_EQ(file->Update(), res_error::kNone);
                // Some grown, some shrunk, one removed: blocks move into the gaps left.
                EXPECT_EQ(file->SetData(kCATE, 3, Bytes(30, 0x31)), res_error::kNone);
                EXPECT_EQ(file->SetData(kCATE, 7, Bytes(1, 0x32)), res_error::kNone);
                EXPECT_EQ(file->Remove(kTVA, 4), res_error::kNone);
            }
            for (int n = 0; n < 200; ++n) {
                const std::string name = "Fiche " + std::to_string(n);
                EXPECT_EQ(file->Add(n % 4 == 0 ? kTVA : kCATE, static_cast<std::int16_t>(128 + n),
                                    n % 2 == 0 ? &name : nullptr,
                                    Bytes(static_cast<std::size_t>(n % 30), static_cast<std::uint8_t>(n))),
                          res_error::kNone);
            }
            const Bytes before = ReadAll(path);
            if (ahead) {
                file->WriteAhead();
                const auto now = testing_resources::ReadResources(ReadAll(path));
                const auto former = testing_resources::ReadResources(before);
                EXPECT_EQ(now.size(), former.size());
                for (std::size_t k = 0; k < std::min(now.size(), former.size()); ++k) {
                    EXPECT_EQ(now[k].id, former[k].id);
                    EXPECT_EQ(now[k].data, former[k].data);
                }
            }
            c.afterAhead(*file, [&] {
                if (ahead)
                    file->WriteAhead();
            });
            EXPECT_EQ(file->Update(), res_error::kNone);
            return ReadAll(path);
        };
        const Bytes plain = make("plain.rsrc", false);
        const Bytes ahead = make("ahead.rsrc", true);
        EXPECT_EQ(ahead.size(), plain.size());
        EXPECT_TRUE(ahead == plain);
    }
}

// Megabytes of new records are flushed as they are written, on the side: the file ends byte for
// byte as the same update made in one go, written ahead or not, and keeps its writer's lock. An
// update that the disk refuses half way leaves the file as it was, and the next one completes it.
TEST(ResourceFile, MegabytesFlushedAsTheyAreWrittenLeaveTheFileAsOneUpdate) {
    constexpr int kRecords = 1500;
    const auto record = [](int n) {
        return Bytes(static_cast<std::size_t>(1500 + n % 700), static_cast<std::uint8_t>(n));
    };
    TempFolder folder;
    struct Way {
        const char* name;
        bool ahead;
        bool refusedFirst;
    } const ways[] = {{"one update", false, false}, {"written ahead", true, false}, {"refused half way", false, true}};
    std::vector<Bytes> files;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const std::string path = folder / (std::string(way.name) + ".rsrc");
        ASSERT_EQ(ResourceFile::Create(path), res_error::kNone);
        std::int16_t error = 0;
        auto file = ResourceFile::Open(path, 3, error);
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(file->Add(kTVA, 128, nullptr, Bytes(40, 1)), res_error::kNone);
        ASSERT_EQ(file->Update(), res_error::kNone);
        const Bytes before = ReadAll(path);
        for (int n = 0; n < kRecords; ++n)
            ASSERT_EQ(file->Add(kCATE, static_cast<std::int16_t>(128 + n), nullptr, record(n)), res_error::kNone);
        if (way.ahead)
            file->WriteAhead();
        if (way.refusedFirst) {
            // The disk takes a megabyte and a half of the three.
            const auto former = std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
            const rlimit small{before.size() + (3u << 19), limit.rlim_max};
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
            const std::int16_t refused = file->Update();
            ::setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, former);
            EXPECT_NE(refused, res_error::kNone);
            const Bytes now = ReadAll(path);
            ASSERT_GE(now.size(), before.size());
            EXPECT_TRUE(Bytes(now.begin(), now.begin() + static_cast<std::ptrdiff_t>(before.size())) == before);
            const auto read = testing_resources::ReadResources(now);
            ASSERT_EQ(read.size(), 1u);
            EXPECT_EQ(read[0].data, Bytes(40, 1));
        }
        ASSERT_EQ(file->Update(), res_error::kNone);
        // The flushes on the side are over; the writer's lock stands.
        EXPECT_TRUE(testing_files::WaitForOpeningsOfFile(path, 1));
        std::int16_t busy = 0;
        EXPECT_EQ(ResourceFile::Open(path, 3, busy), nullptr);
        EXPECT_EQ(busy, res_error::kFileBusy);
        files.push_back(ReadAll(path));
        const auto read = testing_resources::ReadResources(files.back());
        ASSERT_EQ(read.size(), static_cast<std::size_t>(kRecords + 1));
        for (int n = 0; n < kRecords; ++n)
            ASSERT_EQ(read[static_cast<std::size_t>(n + 1)].data, record(n)) << n;
    }
    EXPECT_GT(files[0].size(), 2u << 20);
    EXPECT_TRUE(files[1] == files[0]);
    EXPECT_TRUE(files[2] == files[0]);
}

// A record grown, then shrunk, again and again: each round reuses the space the last one freed,
// and the file comes back to its size. Records removed and added as well: the file stops growing.
TEST(ResourceFile, FreedSpaceIsReusedAndTheFileDoesNotGrowRoundAfterRound) {
    TempFolder folder;
    const std::string path = (folder / "reuse.rsrc");
    ASSERT_EQ(ResourceFile::Create(path), res_error::kNone);
    std::int16_t error = 0;
    auto file = ResourceFile::Open(path, 3, error);
    for (std::int16_t id = 128; id < 138; ++id)
        ASSERT_EQ(file->Add(kCATE, id, nullptr, Bytes(100, static_cast<std::uint8_t>(id))), res_error::kNone);
    ASSERT_EQ(file->Update(), res_error::kNone);
    const std::size_t first = ReadAll(path).size();
    std::size_t grown = 0;
    for (int round = 0; round < 5; ++round) {
        ASSERT_EQ(file->SetData(kCATE, 3, Bytes(700, static_cast<std::uint8_t>(round))), res_error::kNone);
        ASSERT_EQ(file->Update(), res_error::kNone);
        const std::size_t size = ReadAll(path).size();
        if (round == 0)
            grown = size;
        EXPECT_EQ(size, grown) << round;
        ASSERT_EQ(file->SetData(kCATE, 3, Bytes(100, static_cast<std::uint8_t>(round))), res_error::kNone);
        ASSERT_EQ(file->Update(), res_error::kNone);
        EXPECT_EQ(ReadAll(path).size(), first) << round;
    }

    for (int round = 0; round < 40; ++round) {
        ASSERT_EQ(file->Remove(kCATE, 1 + round % 9), res_error::kNone);
        ASSERT_EQ(file->Add(kCATE, static_cast<std::int16_t>(200 + round), nullptr,
                            Bytes(100 + 60 * (round % 4), static_cast<std::uint8_t>(round))),
                  res_error::kNone);
        ASSERT_EQ(file->SetData(kCATE, 9, Bytes(50 + 90 * (round % 3), 3)), res_error::kNone);
        ASSERT_EQ(file->Update(), res_error::kNone);
        const Bytes bytes = ReadAll(path);
        const auto resources = testing_resources::ReadResources(bytes);
        ASSERT_EQ(resources.size(), 10u);
        // The header, the blocks and a map of ten references: what the file must hold at least.
        std::size_t live = 256 + 30 + 2 + 8 + 10 * 12;
        for (const auto& resource : resources)
            live += 4 + resource.data.size();
        EXPECT_LE(bytes.size(), 2 * live) << round;
        EXPECT_EQ(resources[9].id, 200 + round);
        EXPECT_EQ(resources[9].data, Bytes(100 + 60 * (round % 4), static_cast<std::uint8_t>(round)));
        EXPECT_EQ(resources[8].data, Bytes(50 + 90 * (round % 3), 3));
    }
}

TEST(ResourceFile, AnUpdateOnDiskSucceedsEvenWhenTheSpaceCannotBeReclaimed) {
    TempFolder folder;
    const std::string path = (folder / "dead.rsrc");
    ASSERT_EQ(ResourceFile::Create(path), res_error::kNone);
    std::int16_t error = 0;
    auto file = ResourceFile::Open(path, 3, error);
    ASSERT_EQ(file->Add(kCATE, 128, nullptr, Bytes(2 << 20, 1)), res_error::kNone);
    ASSERT_EQ(file->Update(), res_error::kNone);
    {
        // No rewrite of the file can take its place: the folder takes no new file.
        const testing_files::ScopedUnchangeable frozen(folder.Path());
        if (!frozen.Held())
            GTEST_SKIP() << "no folder can be made unchangeable here";
        ASSERT_EQ(file->SetData(kCATE, 1, Bytes{2}), res_error::kNone);
        EXPECT_EQ(file->Update(), res_error::kNone);
        EXPECT_FALSE(file->HasPendingChanges());
        EXPECT_GT(file->DeadBytes(), 1u << 20);
        auto reader = ResourceFile::Open(path, 1, error);
        ASSERT_NE(reader, nullptr) << error;
        Bytes data;
        ASSERT_EQ(reader->ReadData(kCATE, 1, data), res_error::kNone);
        EXPECT_EQ(data, Bytes{2});
    }
    // The next update reclaims it.
    ASSERT_EQ(file->Add(kCATE, 129, nullptr, Bytes{3}), res_error::kNone);
    ASSERT_EQ(file->Update(), res_error::kNone);
    EXPECT_EQ(file->DeadBytes(), 0u);
    EXPECT_LT(ReadAll(path).size(), 1u << 10);
    const auto resources = testing_resources::ReadResources(ReadAll(path));
    ASSERT_EQ(resources.size(), 2u);
    EXPECT_EQ(resources[0].data, Bytes{2});
    EXPECT_EQ(resources[1].data, Bytes{3});
}

TEST(ResourceFile, DamagedFilesAreRefusedWithoutCrashing) {
    const Bytes good = HandBuiltTvaFile();
    struct Damage {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    } damages[] = {
        {"map offset past the end", 6, 0x7F},
        {"map length past the end", 15, 0xFF},
        {"data length past the end", 10, 0x7F},
        {"type list offset out of the map", 290 + 24, 0x7F},
        {"type count too large", 290 + 28, 0x40},
        {"reference list out of the map", 290 + 36, 0x7F},
        {"name offset out of the map", 290 + 41, 0x7F},
        {"data offset out of the data", 290 + 45, 0x7F},
        {"block length past the data", 256, 0x01},
    };
    TempFolder folder;
    for (const Damage& d : damages) {
        Bytes bad = good;
        bad.at(d.at) = d.value;
        const std::string path = (folder / "bad.rsrc");
        WriteAll(path, bad);
        std::int16_t error = 0;
        EXPECT_EQ(ResourceFile::Open(path, 1, error), nullptr) << d.what;
        EXPECT_EQ(error, res_error::kMapRead) << d.what;
    }
    for (std::size_t cut : {0u, 10u, 200u, 290u, 300u, 344u}) {
        const std::string path = (folder / "cut.rsrc");
        WriteAll(path, Bytes(good.begin(), good.begin() + static_cast<long>(cut)));
        std::int16_t error = 0;
        EXPECT_EQ(ResourceFile::Open(path, 1, error), nullptr) << cut;
    }
}

TEST(ResourceFile, MapsWhoseListsOrNamesOverlapAreRefused) {
    using namespace testing_resources;
    const struct {
        const char* shape;
        Bytes bytes;
    } damaged[] = {
        {"two types share one reference list", SharedListFile()},
        {"a type's list lies inside another's", OverlappingListsFile()},
        {"two references share one name", TwoNamesFile(0)},
        {"a name lies inside another", TwoNamesFile(1)},
        {"250 types share one list of 20,000 references", OneListForEveryTypeFile(250, 20000)},
    };
    TempFolder folder;
    const std::string path = (folder / "overlap.rsrc");
    for (const auto& d : damaged) {
        WriteAll(path, d.bytes);
        for (std::int8_t permission : {1, 3}) {
            std::int16_t error = 0;
            const bool opened = ResourceFile::Open(path, permission, error) != nullptr;
            EXPECT_FALSE(opened) << d.shape;
            EXPECT_EQ(error, res_error::kMapRead) << d.shape;
        }
    }
    // The same layout with each name its own opens, names as written.
    WriteAll(path, TwoNamesFile(4));
    std::int16_t error = 0;
    auto file = ResourceFile::Open(path, 1, error);
    ASSERT_NE(file, nullptr) << error;
    EXPECT_EQ(file->GetInfo(kTVA, 1).name, "\x01" "bc");
    EXPECT_EQ(file->GetInfo(kTVA, 2).name, "5,5 %");
}

// A block that meets another, the map or the header is an offset or a length gone wrong: the file
// is refused, never read with one record's write changing another's bytes.
TEST(ResourceFile, BlocksThatMeetAreRefused) {
    using namespace testing_resources;
    // Two 'TVA ' references on blocks at `first` and `second` of the data area, which holds two
    // 4-byte blocks of lengths `length` and 0 at 0 and 4, then room up to `room` bytes.
    const auto twoBlocks = [](std::uint32_t first, std::uint32_t second, std::uint32_t length, std::uint32_t room) {
        Bytes data;
        Put(data, length, 4);
        Put(data, 0, 4);
        data.resize(room, 0);
        Bytes map;
        Put(map, 0, 2);
        PutType(map, kTVA, 2, 10);
        PutReference(map, 128, 0xFFFF, first);
        PutReference(map, 129, 0xFFFF, second);
        return ClassicFile(data, static_cast<std::uint16_t>(28 + map.size()), map);
    };
    const struct {
        const char* shape;
        Bytes bytes;
        bool opens;
    } files[] = {
        {"each block its own", twoBlocks(0, 4, 0, 8), true},
        {"two references on one block", twoBlocks(0, 0, 0, 8), false},
        {"a length that runs over the next block", twoBlocks(0, 4, 2, 8), false},
        {"a block inside another", twoBlocks(0, 4, 6, 16), false},
    };
    TempFolder folder;
    const std::string path = (folder / "blocks.rsrc");
    for (const auto& f : files) {
        WriteAll(path, f.bytes);
        std::int16_t error = 0;
        EXPECT_EQ(ResourceFile::Open(path, 1, error) != nullptr, f.opens) << f.shape;
        EXPECT_EQ(error, f.opens ? res_error::kNone : res_error::kMapRead) << f.shape;
    }
    // The map's own bytes taken for the second block: it and the data area made to reach over it.
    Bytes overMap = twoBlocks(0, 4, 0, 8);
    overMap[11] = 8 + 20;
    overMap[263] = 20;
    WriteAll(path, overMap);
    std::int16_t error = 0;
    EXPECT_EQ(ResourceFile::Open(path, 1, error), nullptr);
    EXPECT_EQ(error, res_error::kMapRead);
}

// Opens the file in a child process whose address space may grow by `budget` bytes at most: a
// reader that makes more of the map than its bytes hold dies there instead of answering. The
// child's answer: the open's error, or nothing when it did not come back.
std::optional<std::int16_t> OpenWithin(const std::string& path, std::uint64_t budget) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::uint64_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlimit limit{pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) + budget, RLIM_INFINITY};
        ::setrlimit(RLIMIT_AS, &limit);
        std::int16_t error = 0;
        const bool opened = ResourceFile::Open(path, 1, error) != nullptr;
        _exit(opened ? 0 : -error & 0xFF);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return std::nullopt;
    return static_cast<std::int16_t>(-WEXITSTATUS(status));
}

TEST(ResourceFile, OpeningStaysWithinWhatTheFileHolds) {
    // Each list of references counts once: 8,191 types sharing a list of 65,536 would otherwise
    // stand for half a billion references from a file of under 1 MB.
    const struct {
        std::uint32_t types;
        std::uint32_t references;
    } shapes[] = {{250, 20000}, {8191, 65536}};
    TempFolder folder;
    const std::string path = (folder / "shared.rsrc");
    for (const auto& shape : shapes) {
        const Bytes bytes = testing_resources::OneListForEveryTypeFile(shape.types, shape.references);
        ASSERT_LT(bytes.size(), 1u << 20);
        WriteAll(path, bytes);
        EXPECT_EQ(OpenWithin(path, 64u << 20), std::optional<std::int16_t>(res_error::kMapRead))
            << shape.types << " types of " << shape.references;
    }
}

TEST(ResourceFile, AMapOurLayoutCannotHoldIsNeverWritten) {
    // It opens, and every change stays in memory: the file on disk is kept as it was.
    struct Change {
        const char* what;
        std::int16_t (*make)(ResourceFile&);
    };
    const Change changes[] = {
        {"write", [](ResourceFile& f) { return f.SetData(kTVA, 1, Bytes{9}); }},
        {"rename", [](ResourceFile& f) {
             const std::string name = "b";
             return f.SetInfo(kTVA, 1, 128, &name);
         }},
        {"add", [](ResourceFile& f) { return f.Add(kTVA, 129, nullptr, Bytes{8}); }},
        {"remove", [](ResourceFile& f) { return f.Remove(kTVA, 1); }},
    };
    const Bytes original = testing_resources::OversizeMapFile();
    TempFolder folder;
    const std::string path = (folder / "oversize.rsrc");
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        WriteAll(path, original);
        std::int16_t error = 0;
        auto file = ResourceFile::Open(path, 3, error);
        ASSERT_NE(file, nullptr) << error;
        ASSERT_EQ(file->CountResources(kCATE), static_cast<int>(testing_resources::kOversizePadding));
        ASSERT_EQ(c.make(*file), res_error::kNone);
        EXPECT_EQ(file->Update(), res_error::kAddFailed);
        EXPECT_EQ(ReadAll(path), original);
        auto reader = ResourceFile::Open(path, 1, error);
        ASSERT_NE(reader, nullptr) << error;
        EXPECT_EQ(reader->GetInfo(kTVA, 1).name, "a");
        Bytes data;
        ASSERT_EQ(reader->ReadData(kTVA, 1, data), res_error::kNone);
        EXPECT_EQ(data, (Bytes{1, 2, 3}));
    }
}

TEST(ResourceFile, ANameStartsWhereItsOffsetCanReachIt) {
    // 0xFFFF bytes of names: the next one would start at 0xFFFF, which reads as "no name".
    TempFolder folder;
    const std::string path = (folder / "names.rsrc");
    ASSERT_EQ(ResourceFile::Create(path), res_error::kNone);
    std::int16_t error = 0;
    auto file = ResourceFile::Open(path, 3, error);
    const std::string longest(255, 'n');
    for (std::int16_t id = 128; id < 128 + 255; ++id)
        ASSERT_EQ(file->Add(kTVA, id, &longest, {}), res_error::kNone);
    const std::string last(254, 'l');
    ASSERT_EQ(file->Add(kTVA, 1000, &last, {}), res_error::kNone);
    ASSERT_EQ(file->Add(kCATE, 128, nullptr, {}), res_error::kNone);
    const std::string empty;
    EXPECT_EQ(file->Add(kCATE, 129, &empty, {}), res_error::kAddFailed);
    EXPECT_EQ(file->SetInfo(kCATE, 1, 128, &empty), res_error::kAddFailed);
    EXPECT_FALSE(file->GetInfo(kCATE, 1).hasName);
    ASSERT_EQ(file->Update(), res_error::kNone);
    auto reader = ResourceFile::Open(path, 1, error);
    ASSERT_NE(reader, nullptr) << error;
    EXPECT_EQ(reader->CountResources(kTVA), 256);
    EXPECT_EQ(reader->GetInfo(kTVA, 256).name, last);
    EXPECT_EQ(reader->CountResources(kCATE), 1);
}

TEST(ResourceFile, TheHeaderReachesEveryMapAnUpdateWrites) {
    // The hand-built file's block and map moved up to just under 4 GiB (a sparse file): a map
    // appended after a new block would start past what the header's 32-bit offsets reach.
    const Bytes tva = HandBuiltTvaFile();
    constexpr std::uint64_t kDataAt = 0xFFFFFF00;
    Bytes header;
    Append(header, {0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x22, 0x00, 0x00, 0x00, 0x22, 0x00, 0x00, 0x00, 0x37});
    header.resize(256, 0);
    TempFolder folder;
    const std::string path = (folder / "far.rsrc");
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
        out.seekp(static_cast<std::streamoff>(kDataAt));
        out.write(reinterpret_cast<const char*>(tva.data() + 256), static_cast<std::streamsize>(tva.size() - 256));
        if (!out)
            GTEST_SKIP() << "no sparse file of 4 GiB here";
    }
    std::int16_t error = 0;
    auto file = ResourceFile::Open(path, 3, error);
    ASSERT_NE(file, nullptr) << error;
    ASSERT_EQ(file->SetData(kTVA, 1, Bytes(300, 5)), res_error::kNone);
    std::int16_t updated = 0;
    {
        // Nor can a rewrite of the file, which would mend it afterwards, take its place.
        const testing_files::ScopedUnchangeable frozen(folder.Path());
        if (!frozen.Held())
            GTEST_SKIP() << "no folder can be made unchangeable here";
        updated = file->Update();
    }
    // Whatever the update answered, the file opens and holds what the answer says.
    auto reader = ResourceFile::Open(path, 1, error);
    ASSERT_NE(reader, nullptr) << "update answered " << updated << ", the file gives " << error;
    ASSERT_EQ(reader->CountResources(kTVA), 1) << "update answered " << updated;
    EXPECT_EQ(reader->GetInfo(kTVA, 1).name, "20 %");
    Bytes data;
    ASSERT_EQ(reader->ReadData(kTVA, 1, data), res_error::kNone);
    EXPECT_EQ(data, updated == res_error::kNone ? Bytes(300, 5) : Record30());
}

}  // namespace

// Pending bytes come from shared blocks: each piece keeps its bytes while the pieces around it, in
// its block and in others, are let go and taken again, across more blocks than one.
TEST(PendingBytes, EachPieceKeepsItsBytesWhileOthersComeAndGo) {
    constexpr std::size_t kPiece = 1600;
    constexpr std::size_t kCount = 7000;  // about 11 MB: more than one block
    std::vector<platform::PendingBytes> pieces;
    pieces.reserve(kCount);
    const auto fill = [](platform::PendingBytes& piece, std::size_t n) {
        piece.assign(kPiece + n % 7, static_cast<std::uint8_t>(n * 31 + 7));
    };
    for (std::size_t n = 0; n < kCount; ++n) {
        pieces.emplace_back();
        fill(pieces.back(), n);
    }
    for (std::size_t n = 0; n < kCount; n += 2)
        platform::PendingBytes().swap(pieces[n]);
    for (std::size_t n = 0; n < kCount; n += 4)
        fill(pieces[n], n);
    platform::PendingBytes large(std::size_t{3} << 20, 0x5A);  // past a block's share: from the heap
    for (std::size_t n = 0; n < kCount; ++n) {
        if (n % 4 == 2) {
            EXPECT_TRUE(pieces[n].empty()) << n;
            continue;
        }
        ASSERT_EQ(pieces[n].size(), kPiece + n % 7) << n;
        const auto expected = static_cast<std::uint8_t>(n * 31 + 7);
        ASSERT_TRUE(std::all_of(pieces[n].begin(), pieces[n].end(), [&](std::uint8_t b) { return b == expected; }))
            << n;
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(pieces[n].data()) % 16, 0u) << n;
    }
    EXPECT_TRUE(std::all_of(large.begin(), large.end(), [](std::uint8_t b) { return b == 0x5A; }));
}

// A block whose every piece went is taken again for later pieces, whose bytes then share it with
// nothing that still lives.
TEST(PendingBytes, ABlockLetGoIsFilledAgainWithoutTouchingLivePieces) {
    constexpr std::size_t kPiece = 1600;
    constexpr std::size_t kRound = 12000;  // about 19 MB: past two blocks
    std::vector<platform::PendingBytes> pieces(2 * kRound);
    const auto fill = [](platform::PendingBytes& piece, std::size_t n) {
        piece.assign(kPiece, static_cast<std::uint8_t>(n * 13 + 1));
    };
    for (std::size_t n = 0; n < kRound; ++n)
        fill(pieces[n], n);
    // The first block's pieces all go, those of the later blocks stay.
    for (std::size_t n = 0; n < kRound / 2; ++n)
        platform::PendingBytes().swap(pieces[n]);
    for (std::size_t n = kRound; n < 2 * kRound; ++n)
        fill(pieces[n], n);
    for (std::size_t n = kRound / 2; n < 2 * kRound; ++n) {
        const auto expected = static_cast<std::uint8_t>(n * 13 + 1);
        ASSERT_EQ(pieces[n].size(), kPiece) << n;
        ASSERT_TRUE(std::all_of(pieces[n].begin(), pieces[n].end(), [&](std::uint8_t b) { return b == expected; }))
            << n;
    }
}

// Rounds of records that come and go, each leaving one large record waiting (as an account's entry
// waits in its group while each account is opened and closed in turn): the blocks let go are
// taken again, instead of new ones for every round.
TEST(PendingBytes, ALargePieceLeftWaitingKeepsNoBlockFromBeingTakenAgain) {
    constexpr std::size_t kPiece = 1600;
    constexpr std::size_t kRound = 6000;  // about 10 MB: more than one block
    std::vector<platform::PendingBytes> waiting;
    std::size_t afterFirst = 0;
    for (int round = 0; round < 6; ++round) {
        std::vector<platform::PendingBytes> pieces(kRound);
        for (std::size_t n = 0; n < kRound; ++n)
            pieces[n].assign(kPiece, static_cast<std::uint8_t>(n));
        waiting.emplace_back(51654, static_cast<std::uint8_t>(round));
        if (round == 0)
            afterFirst = platform::PendingBlockBytesHeld();
    }
    EXPECT_LE(platform::PendingBlockBytesHeld(), afterFirst + (std::size_t{8} << 20));
    for (std::size_t round = 0; round < waiting.size(); ++round)
        EXPECT_TRUE(std::all_of(waiting[round].begin(), waiting[round].end(),
                                [&](std::uint8_t b) { return b == static_cast<std::uint8_t>(round); }))
            << round;
}

// A file whose few records wait for its update while other files, one after another, take
// thousands and close (a group while each of its accounts is opened in turn): the blocks those
// files let go are taken again by the next one, kept from it by none of the waiting records.
TEST(PendingBytes, RecordsWaitingInOneFileKeepNoBlockOfTheFilesThatClose) {
    TempFolder folder;
    const std::string groupPath = (folder / "Groupe.rsrc");
    ASSERT_EQ(ResourceFile::Create(groupPath), res_error::kNone);
    std::int16_t error = 0;
    auto group = ResourceFile::Open(groupPath, 3, error);
    ASSERT_NE(group, nullptr) << error;
    std::size_t afterFirst = 0;
    for (int round = 0; round < 6; ++round) {
        const std::string path = (folder / ("Compte " + std::to_string(round) + ".rsrc"));
        ASSERT_EQ(ResourceFile::Create(path, false), res_error::kNone);
        {
            auto compte = ResourceFile::Open(path, 3, error);
            ASSERT_NE(compte, nullptr) << error;
            for (std::int16_t id = 1; id <= 5000; ++id)
                ASSERT_EQ(compte->Add(kCATE, id, nullptr, Bytes(1700, static_cast<std::uint8_t>(id))),
                          res_error::kNone);
        }
        ASSERT_EQ(group->Add(kTVA, static_cast<std::int16_t>(round + 1), nullptr,
                             Bytes(456, static_cast<std::uint8_t>(round))),
                  res_error::kNone);
        if (round == 0)
            afterFirst = platform::PendingBlockBytesHeld();
    }
    EXPECT_LE(platform::PendingBlockBytesHeld(), afterFirst + (std::size_t{8} << 20));
    ASSERT_EQ(group->Update(), res_error::kNone);
    for (int round = 0; round < 6; ++round) {
        Bytes data;
        ASSERT_EQ(group->ReadData(kTVA, round + 1, data), res_error::kNone);
        EXPECT_EQ(data, Bytes(456, static_cast<std::uint8_t>(round))) << round;
    }
}

}  // namespace resource_file_test
