#pragma once
// Helpers for the account's tests: a group in euros with its application, account files built
// byte by byte from the layouts of the data part, and recorders of what the account and the
// container broadcast.

#include "documents/account/QLR3Compte.h"
#include "framework/foundation/core/CPException.h"
#include "platform/resources/ResourceFile.h"
#include "tests/documents/group/GroupTesting.h"
#include "tests/model/records/PreferenceRecordTesting.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_account {

using preference_testing::ByteVector;
using preference_testing::Run;
using preference_testing::Runs;
using preference_testing::Stored;
using preference_testing::Text;

// A Pascal string's bytes as text.
inline std::string Text(ConstStringPtr text) {
    return testing_pstring::Bytes(text);
}

constexpr std::uint32_t kBlock = 512;
constexpr std::uint32_t kSlot = 256;

// The pinned clock (15 May 2024, noon in Paris) as a date since 1904.
constexpr CPDate kNow = 0xE26A3820;
constexpr std::uint32_t kDay = 86400;

inline ByteVector BE16(std::uint16_t value) {
    return {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

inline ByteVector BE32(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

inline ByteVector BEDouble(double value) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    ByteVector bytes(8);
    for (int i = 0; i < 8; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    return bytes;
}

// The 18-byte header of the data part's records.
inline Runs Header(std::size_t at, std::uint8_t kind, std::uint32_t id, std::uint8_t deleted = 0,
                   CPDate stamp = kNow) {
    return {{at, {0xA5, 0xB1, 0xC9, 0x1D, kind, deleted}}, {at + 6, BE32(stamp)}, {at + 10, BE32(stamp)},
            {at + 14, BE32(id)}};
}

// An information block: totals by status and the count of live operations, then any run.
inline ByteVector InfoBlock(double prevu, double engage, double pointe, std::uint16_t count, const Runs& more = {}) {
    Runs runs = Header(0, 1, 0) + Runs{{19, {9, 9, 1}},
                                       {302, BEDouble(prevu)},
                                       {310, BEDouble(engage)},
                                       {318, BEDouble(pointe)},
                                       {344, BE16(count)},
                                       {346, {1}},
                                       {350, {1}},
                                       {380, {1}}};
    return Stored(kBlock, runs + more);
}

// An operation's slot: the fields the store and the repair pass read.
struct OperationSlot {
    std::uint32_t id = 1;
    double montant = 0.0;
    std::uint8_t status = 1;
    std::uint8_t deleted = 0;
    std::string libelle = "";
    std::uint16_t sousOpsNbr = 0;
    double montantSousOp = 0.0;
    Runs more = {};
};

inline ByteVector Slot(const OperationSlot& op) {
    return Stored(kSlot, Header(0, 2, op.id, op.deleted) + Runs{{18, BE32(kNow)},
                                                                 {22, Text(op.libelle)},
                                                                 {124, BEDouble(op.montant)},
                                                                 {142, BE16(op.sousOpsNbr)},
                                                                 {144, BEDouble(op.montantSousOp)},
                                                                 {164, BE16(1)},
                                                                 {166, {op.status}},
                                                                 {182, BEDouble(1.0)}} + op.more);
}

// A split line's slot.
inline ByteVector SplitSlot(std::uint16_t parent, std::uint32_t id, double montant, std::uint8_t deleted = 0) {
    return Stored(kSlot, Header(0, 3, id, deleted) + Runs{{18, BE16(parent)}, {120, BEDouble(montant)}, {140, BE16(1)}});
}

inline ByteVector Join(std::initializer_list<ByteVector> parts) {
    ByteVector all;
    for (const ByteVector& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline ByteVector ReadBytes(const std::string& path) {
    const std::string text = testing_files::ReadFileText(path);
    return ByteVector(text.begin(), text.end());
}

inline void WriteBytes(const std::string& path, const ByteVector& bytes) {
    testing_files::WriteFileText(path, std::string(bytes.begin(), bytes.end()));
}

// A record of a resource file as its map lists it, with its bytes.
struct StoredRecord {
    std::string type;
    std::int16_t id = 0;
    std::string name;  // Mac Roman
    ByteVector data;
};

// The records of a resource file in map order; empty when it does not open.
inline std::vector<StoredRecord> StoredRecords(const std::string& path) {
    std::int16_t error = 0;
    auto file = platform::ResourceFile::Open(path, 1, error);
    std::vector<StoredRecord> records;
    if (file == nullptr)
        return records;
    for (int t = 1; t <= file->CountTypes(); ++t) {
        const std::uint32_t type = file->GetIndType(t);
        for (int i = 1; i <= file->CountResources(type); ++i) {
            const platform::ResourceInfo& info = file->GetInfo(type, i);
            StoredRecord record;
            record.type = {static_cast<char>(type >> 24), static_cast<char>(type >> 16), static_cast<char>(type >> 8),
                           static_cast<char>(type)};
            record.id = info.id;
            record.name = info.name;
            file->ReadData(type, i, record.data);
            records.push_back(record);
        }
    }
    return records;
}

// The record of that type and id, or none.
inline std::optional<StoredRecord> FindStored(const std::vector<StoredRecord>& records, const std::string& type,
                                              std::int16_t id) {
    for (const StoredRecord& record : records)
        if (record.type == type && record.id == id)
            return record;
    return std::nullopt;
}

// A message of the account, with what its parameter showed when it came.
struct CompteMessage {
    std::int32_t number;
    void* parameter;
    std::vector<std::uint32_t> positions{};  // from the parameter record
    std::string label{};                     // of the (first) record it points to
    std::uint8_t deleted = 0;                // of the split line, for 9 to 11
};

class CompteRecorder : public CPListener {
public:
    explicit CompteRecorder(CPBroadcaster& compte) { compte.AddListener(this); }

    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) override {
        if (kind != qlr_compte_message::kKind)
            return;
        CompteMessage message{number, parameter};
        switch (number) {
        case qlr_compte_message::kOperationAdded:
        case qlr_compte_message::kOperationDeleted: {
            const auto* record = static_cast<const QLROperationMessage*>(parameter);
            message.positions = {record->position};
            message.label = testing_pstring::Bytes(record->operation->libelle);
            break;
        }
        case qlr_compte_message::kOperationChanged: {
            const auto* record = static_cast<const QLROperationChangeMessage*>(parameter);
            message.positions = {record->position};
            message.label = testing_pstring::Bytes(record->current->libelle);
            break;
        }
        case qlr_compte_message::kSousOperationAdded:
        case qlr_compte_message::kSousOperationDeleted: {
            const auto* record = static_cast<const QLRSousOperationMessage*>(parameter);
            message.positions = {record->operationPosition, record->position};
            message.label = testing_pstring::Bytes(record->sousOperation->libelle);
            message.deleted = record->sousOperation->header.deleted;
            break;
        }
        case qlr_compte_message::kSousOperationChanged: {
            const auto* record = static_cast<const QLRSousOperationChangeMessage*>(parameter);
            message.positions = {record->operationPosition, record->position};
            message.label = testing_pstring::Bytes(record->current->libelle);
            break;
        }
        default:
            break;
        }
        messages.push_back(message);
        if (onMessage)
            onMessage(message);
    }

    std::vector<std::int32_t> Numbers() const {
        std::vector<std::int32_t> numbers;
        for (const CompteMessage& message : messages)
            numbers.push_back(message.number);
        return numbers;
    }

    std::vector<CompteMessage> messages;
    std::function<void(const CompteMessage&)> onMessage;
};

// The container's 'CONT' messages for accounts: number and parameter.
class ContRecorder : public CPListener {
public:
    explicit ContRecorder(CPBroadcaster& container) { container.AddListener(this); }

    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) override {
        if (kind != qlr_cont_message::kKind)
            return;
        messages.push_back({number, parameter});
        if (onMessage)
            onMessage(number, parameter);
    }

    struct Message {
        std::int32_t number;
        void* parameter;
    };
    std::vector<Message> messages;
    std::function<void(std::int32_t, void*)> onMessage;
};

// fr_FR, Paris and the pinned clock; an application and a group in euros; the test's folder; and
// a prompt service that expects nothing unless the test scripts it.
class AccountTest : public ::testing::Test {
protected:
    AccountTest() { group.AddDevise(1, "EUR", 1.0, 1.0, "Euro", "\xDB"); }

    std::string Path(const std::string& name) const { return temp / name; }
    CPFileSpec Spec(const std::string& name) const { return testing_files::Spec(temp / name); }

    // An account file of the test's making: its data part, and an empty resource part.
    void MakeFile(const std::string& name, const ByteVector& data) {
        WriteBytes(Path(name), data);
        ASSERT_EQ(platform::ResourceFile::Create(Path(name) + ".rsrc"), 0);
    }

    std::unique_ptr<QLR3Compte> Make(const std::string& name, bool fixTvaAmounts = false) {
        return std::make_unique<QLR3Compte>(&app, &group, Spec(name), fixTvaAmounts);
    }
    // A new account, opened as the container opens one.
    std::unique_ptr<QLR3Compte> New(const std::string& name) {
        auto compte = Make(name);
        compte->Open(true, false, false);
        return compte;
    }
    // An existing account, opened as the container opens one.
    std::unique_ptr<QLR3Compte> Existing(const std::string& name, bool fixTvaAmounts = false) {
        auto compte = Make(name, fixTvaAmounts);
        compte->Open(false, false, true);
        return compte;
    }

    testing_group::ParisPin pin;
    testing_files::TempFolder temp;
    testing_prompts::ScriptedPrompts prompts;
    testing_group::TestApplication app;
    testing_group::TestGroup group{&app};
};

// An operation of the data model with a label, an amount and a status.
inline Operation MakeOperation(const std::string& label, double montant = 0.0, std::uint8_t status = 1,
                               CPDate date = kNow) {
    Operation operation;
    preference_testing::SetText(operation.libelle, label);
    operation.montant = montant;
    operation.status = status;
    operation.date = date;
    return operation;
}

inline SousOperation MakeSplit(const std::string& label, double montant, double montantTva = 0.0) {
    SousOperation split;
    preference_testing::SetText(split.libelle, label);
    split.montant = montant;
    split.montantTva = montantTva;
    return split;
}

// The message of an exception thrown by `run`, with its code; "no exception" when none.
template <typename Run>
std::string Failure(Run run) {
    try {
        run();
    } catch (const CPException& e) {
        return std::to_string(e.GetCode()) + " " + testing_pstring::Bytes(e.GetMessage());
    } catch (std::int16_t code) {
        return "bare " + std::to_string(code);
    }
    return "no exception";
}

}  // namespace testing_account
