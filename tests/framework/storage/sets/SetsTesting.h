#pragma once
// Helpers for the tests of resource sets: storages in either byte order, one that refuses adds,
// a listener that records the 'RSRC' messages, and a record type with a converter of its own.

#include "framework/foundation/core/CPException.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/store/CocoaResourceStorage.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testing_sets {

using testing_pstring::Bytes;
using testing_pstring::P;

// An in-memory storage that keeps record bytes in the given encoding (big-endian, as the document
// files, by default).
class EncodedStorage : public CPResourceStoragePatcher {
public:
    explicit EncodedStorage(CPDataEncoding encoding = CPDataEncoding::BigEndian())
        : CPResourceStoragePatcher(&mInner), mEncoding(encoding) {}
    void GetEncoding(CPDataEncoding& encoding) override { encoding = mEncoding; }

private:
    CocoaResourceStorage mInner{false};
    CPDataEncoding mEncoding;
};

// A storage that refuses adds once armed, after letting `allowed` more through, and counts the
// calls that reach it.
class RefusingStorage : public CPResourceStoragePatcher {
public:
    explicit RefusingStorage(CPResourceStorage* inner) : CPResourceStoragePatcher(inner) {}

    void AddResource(TypeRef type, std::int16_t id, const CPDataEncoding& encoding, ConstStringPtr name,
                     const void* data, std::uint32_t size, std::int32_t* count) override {
        ++calls;
        if (armed && allowed-- <= 0)
            throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kResource);
        CPResourceStoragePatcher::AddResource(type, id, encoding, name, data, size, count);
    }
    bool Exists(TypeRef type, std::int16_t id) override {
        ++calls;
        return CPResourceStoragePatcher::Exists(type, id);
    }
    std::uint32_t ReadResource(TypeRef type, std::int16_t id, CPDataEncoding& encoding, void* buffer,
                               std::uint32_t maximum) override {
        ++calls;
        return CPResourceStoragePatcher::ReadResource(type, id, encoding, buffer, maximum);
    }

    bool armed = false;
    int allowed = 0;
    int calls = 0;
};

// Each 'RSRC' message as text: "4:12" (number and 16-bit parameter), "11:1,3", "12".
class RecordingListener : public CPListener {
public:
    explicit RecordingListener(CPBroadcaster& broadcaster) { broadcaster.AddListener(this); }

    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) override {
        if (kind != cp_rsrc_message::kKind)
            return;
        std::string text = std::to_string(number);
        const auto* values = static_cast<const std::int16_t*>(parameter);
        if (number >= cp_rsrc_message::kAdded && number <= cp_rsrc_message::kRemoved)
            text += ":" + std::to_string(values[0]);
        else if (number == cp_rsrc_message::kMoved)
            text += ":" + std::to_string(values[0]) + "," + std::to_string(values[1]);
        messages.push_back(text);
        if (onMessage)
            onMessage(number, parameter);
    }

    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(messages);
        return taken;
    }

    std::vector<std::string> messages;
    std::function<void(std::int32_t, void*)> onMessage;
};

// A record with a default for every field, a text and a date, so that conversion shows.
struct Loyer {
    std::int16_t kind = 3;
    std::int16_t colour = 0;
    std::uint32_t amount = 700;
    CPDate due = 0;
    unsigned char label[12] = {0};
};
static_assert(sizeof(Loyer) == 24);

inline void LoyerToStorage(Loyer& record, const CPDataEncoding& encoding) {
    CPDataEncoding::EncodeString(record.label, encoding);
    record.due = CPDataEncoding::EncodeDate(record.due, encoding);
    if (CPDataEncoding::SwapsIntegers(encoding)) {
        record.kind = static_cast<std::int16_t>(SwapInt16(static_cast<std::uint16_t>(record.kind)));
        record.colour = static_cast<std::int16_t>(SwapInt16(static_cast<std::uint16_t>(record.colour)));
        record.amount = SwapInt32(record.amount);
        record.due = SwapInt32(record.due);
    }
}

inline void LoyerFromStorage(Loyer& record, const CPDataEncoding& encoding) {
    if (CPDataEncoding::SwapsIntegers(encoding)) {
        record.kind = static_cast<std::int16_t>(SwapInt16(static_cast<std::uint16_t>(record.kind)));
        record.colour = static_cast<std::int16_t>(SwapInt16(static_cast<std::uint16_t>(record.colour)));
        record.amount = SwapInt32(record.amount);
        record.due = SwapInt32(record.due);
    }
    record.due = CPDataEncoding::DecodeDate(record.due, encoding);
    CPDataEncoding::DecodeString(record.label, encoding);
}

inline CPRecordConverter_T<Loyer> LoyerConverter() {
    return {LoyerToStorage, LoyerFromStorage};
}

inline Loyer MakeLoyer(std::int16_t kind, std::uint32_t amount, const std::string& label = "") {
    Loyer record;
    record.kind = kind;
    record.amount = amount;
    const std::size_t n = std::min<std::size_t>(label.size(), sizeof(record.label) - 1);
    record.label[0] = static_cast<unsigned char>(n);
    std::memcpy(record.label + 1, label.data(), n);
    return record;
}

// The raw bytes a storage keeps for a record.
inline std::string StoredBytes(CPResourceStorage& storage, OSType type, std::int16_t id) {
    const TypeRef ref = storage.RegisterType(type);
    std::string bytes(storage.GetResourceSize(ref, id), '\0');
    CPDataEncoding encoding;
    storage.ReadResource(ref, id, encoding, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

// Puts raw bytes into a storage, as a document file would hold them.
inline void StoreBytes(CPResourceStorage& storage, OSType type, std::int16_t id, const std::string& name,
                       const std::string& bytes) {
    CPDataEncoding encoding;
    storage.GetEncoding(encoding);
    storage.AddResource(storage.RegisterType(type), id, encoding, P(name), bytes.data(),
                        static_cast<std::uint32_t>(bytes.size()), nullptr);
}

// Big-endian bytes of 16- and 32-bit values, for fixtures.
inline std::string BE16(std::uint16_t v) {
    return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
}
inline std::string BE32(std::uint32_t v) {
    return BE16(static_cast<std::uint16_t>(v >> 16)) + BE16(static_cast<std::uint16_t>(v & 0xFFFF));
}

// The ids of a set in its index order.
inline std::vector<std::int16_t> IDsInOrder(CPResourceSet& set) {
    std::vector<std::int16_t> ids;
    const std::int32_t count = set.CountResources();
    for (std::int32_t i = 1; i <= count; ++i)
        ids.push_back(set.GetIDAt(i, true));
    return ids;
}

inline std::string NameOf(CPResourceSet& set, std::int16_t id) {
    Str255 name;
    set.GetName(id, name);
    return Bytes(name);
}

// The bare code a call throws, or -1.
template <typename Call>
int BareCodeOf(Call call) {
    try {
        call();
    } catch (std::int16_t code) {
        return code;
    } catch (...) {
        return -2;
    }
    return -1;
}

// Whether the call throws CPException with string list 258 entry 1.
template <typename Call>
bool ThrowsGeneralError(Call call) {
    try {
        call();
    } catch (const CPException& e) {
        Str255 expected;
        CPPString text = CPPString::FromStringList(cp_error_text::kList, cp_error_text::kGeneral);
        text.CopyTo(expected);
        return e.GetCode() == 1 && EqualPStrings(e.GetMessage(), expected, true);
    } catch (...) {
        return false;
    }
    return false;
}

}  // namespace testing_sets
