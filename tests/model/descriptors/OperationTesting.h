#pragma once
// Helpers for the tests of the operation descriptors: texts written in UTF-8 in the tests and
// Mac Roman in the structures, records as bytes, and the descriptors built over a test account.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/descriptors/OperationDescriptors.h"
#include "tests/model/descriptors/FakeCompte.h"
#include "tests/testing/PStringTesting.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testing_operations {

using testing_compte::FakeCompte;

inline CPPString Mac(const std::string& utf8) {
    CPPString text = testing_pstring::P(utf8);
    UTF8ToMacRomanPString(text);
    return text;
}

inline std::string Utf8(ConstStringPtr mac) {
    Str255 text;
    std::memcpy(text, mac, static_cast<std::size_t>(mac[0]) + 1);
    MacRomanToUTF8PString(text);
    return testing_pstring::Bytes(text);
}

template <typename T>
std::string BytesOf(const T& record) {
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// A Pascal string written into a record's text field.
template <std::size_t N>
void SetText(unsigned char (&field)[N], const std::string& utf8) {
    const CPPString text = Mac(utf8);
    std::memset(field, 0, N);
    const std::size_t length = std::min<std::size_t>(text.Length(), N - 1);
    field[0] = static_cast<unsigned char>(length);
    std::memcpy(field + 1, text.GetPtr() + 1, length);
}

// Adds a record under a name given in UTF-8; returns the id.
template <typename T>
std::int16_t AddNamed(CPResourceSet& set, std::int16_t id, const std::string& utf8, const T& record) {
    CPPString name = Mac(utf8);
    set.Add(id, name, &record, sizeof record);
    return id;
}

// The record as the set keeps it, in memory form, as long as the set's records.
inline std::string StoredRecord(CPResourceSet& set, std::int16_t id) {
    std::string bytes(set.GetFixedDataSize(), '\0');
    set.Get(id, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

template <typename T>
T StoredAs(CPResourceSet& set, std::int16_t id) {
    T record;
    set.Get(id, &record, sizeof record);
    return record;
}

// The ids of list `id` of an id-list set.
inline std::vector<std::int16_t> IDListOf(CPResourceSet& set, std::int16_t id) {
    struct Swapping : CPArray_T<std::int16_t> {
        using CPArray_T<std::int16_t>::DecodeItem;
        void DecodeItem(std::int16_t& item, const CPDataEncoding& encoding) const override {
            if (CPDataEncoding::SwapsIntegers(encoding))
                item = static_cast<std::int16_t>(SwapInt16(static_cast<std::uint16_t>(item)));
        }
    } array;
    std::vector<std::int16_t> ids;
    if (!set.GetArray(id, array))
        return ids;
    for (std::uint32_t i = 1; i <= array.GetCount(); ++i) {
        std::int16_t item = 0;
        array.GetItem(i, item);
        ids.push_back(item);
    }
    return ids;
}

// Stores the ids as list `id` under the name given.
inline void PutIDList(CPResourceSet& set, std::int16_t id, const std::string& utf8,
                      const std::vector<std::int16_t>& ids) {
    struct Swapping : CPArray_T<std::int16_t> {
        using CPArray_T<std::int16_t>::EncodeItem;
        void EncodeItem(std::int16_t& item, const CPDataEncoding& encoding) const override {
            if (CPDataEncoding::SwapsIntegers(encoding))
                item = static_cast<std::int16_t>(SwapInt16(static_cast<std::uint16_t>(item)));
        }
    } array;
    for (std::int16_t item : ids)
        array.AddItem(item);
    set.PutArray(id, Mac(utf8), array);
}

// The seven descriptors over one account.
struct Descriptors {
    explicit Descriptors(FakeCompte& compte)
        : operation(&compte), operation207(&compte), split(&compte), remainder(&compte),
          opAuto(&compte.opsAuto, &compte.opsAutoSousOps, &compte.sousOpsPred, &compte.categories,
                 &compte.affectations, &compte.modes, &compte.destinations, &compte.tauxTVA, &compte.tiers,
                 &compte.affaires),
          opPred(&compte.opsPred, &compte.opsPredSousOps, &compte.sousOpsPred, &compte.categories,
                 &compte.affectations, &compte.modes, &compte.destinations, &compte.tauxTVA, &compte.tiers,
                 &compte.affaires),
          sousOpPred(&compte.sousOpsPred, &compte.categories, &compte.affectations, &compte.tauxTVA,
                     &compte.tiers, &compte.affaires) {}

    QLROpDataStructure operation;
    QLROpData207Structure operation207;
    QLRSousOpDataStructure split;
    QLROpCompDataStructure remainder;
    QLROpAutoDataStructure opAuto;
    QLROpPredDataStructure opPred;
    QLRSousOpPredDataStructure sousOpPred;
};

// Field n as UTF-8 text.
inline std::string TextOf(CPDataStructure& structure, const void* record, std::int16_t n) {
    Str255 text;
    structure.GetFieldText(record, n, text, false);
    return Utf8(text);
}

inline void SetTextOf(CPDataStructure& structure, void* record, std::int16_t n, const std::string& utf8) {
    CPPString text = Mac(utf8);
    structure.SetFieldText(record, n, text);
}

}  // namespace testing_operations
