#pragma once
// Stored selections for the tests: blocks built from criteria on small numbered subjects, their
// bytes, and a record of numbers that a probe call-back tests them against, noting each call.

#include "framework/foundation/core/CPMemory.h"
#include "framework/storage/describe/CPSelection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testing_selection {

using ByteVector = std::vector<std::uint8_t>;

inline ByteVector BytesOf(Handle handle) {
    const std::uint8_t* data = platform::HandleData(handle);
    return ByteVector(data, data + platform::GetHandleSize(handle));
}

inline CPStackHandle HandleOf(const ByteVector& bytes) {
    return CPStackHandle::FromBlock(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

// A selection being built in one encoding.
class Built {
public:
    explicit Built(const CPDataEncoding& encoding = CPDataEncoding::Native())
        : mEncoding(encoding), mSelection(CPStackHandle::FromHandle(NewSelection(encoding))) {}

    Handle Get() const { return mSelection.GetHandle(); }
    const CPDataEncoding& Encoding() const { return mEncoding; }
    ByteVector Bytes() const { return BytesOf(Get()); }

    CPStackHandle Short(std::int16_t value) const {
        std::uint16_t stored = static_cast<std::uint16_t>(value);
        if (CPDataEncoding::SwapsIntegers(mEncoding))
            stored = SwapInt16(stored);
        return CPStackHandle::FromHandle(NewSelectionParam(cp_selection_param::kShort, &stored, 2, mEncoding));
    }
    // Subject `subject` compared with a number.
    Built& Value(std::uint8_t op, std::int16_t subject, std::int16_t value,
                 std::uint8_t comparator = cp_selection_comparator::kEqual, std::uint8_t negative = 0) {
        return Add(op, subject, negative, comparator, Short(value));
    }
    Built& Range(std::uint8_t op, std::int16_t subject, std::int16_t low, std::int16_t high,
                 std::uint8_t includeLimits = 1, std::uint8_t negative = 0) {
        CPStackHandle range = CPStackHandle::FromHandle(NewSelectionRange(includeLimits, mEncoding));
        AddSelectionRangeValue(range.GetHandle(), mEncoding, Short(low).GetHandle());
        AddSelectionRangeValue(range.GetHandle(), mEncoding, Short(high).GetHandle());
        return Add(op, subject, negative, 0, std::move(range));
    }
    Built& List(std::uint8_t op, std::int16_t subject, std::uint8_t listOp, const std::vector<std::int16_t>& values,
                std::uint8_t comparator = cp_selection_comparator::kEqual, std::uint8_t negative = 0) {
        CPStackHandle list = CPStackHandle::FromHandle(NewSelectionList(listOp, mEncoding));
        for (std::int16_t value : values)
            AddSelectionListItem(list.GetHandle(), mEncoding, Short(value).GetHandle());
        return Add(op, subject, negative, comparator, std::move(list));
    }
    Built& Add(std::uint8_t op, std::int16_t subject, std::uint8_t negative, std::uint8_t comparator,
               CPStackHandle param) {
        CPStackHandle criterion = CPStackHandle::FromHandle(
            NewSelectionCriterion(op, subject, negative, comparator, param.GetHandle(), mEncoding));
        AddSelectionCriterion(mSelection.GetHandle(), mEncoding, criterion.GetHandle());
        return *this;
    }

private:
    CPDataEncoding mEncoding;
    CPStackHandle mSelection;
};

// A record of numbered subjects. The probe compares the record's number with a type-6 parameter
// and notes "subject:comparator:negative:parameter"; a subject the record lacks is skipped and
// holds, as an owner's unknown subject does.
struct Record {
    Record(std::map<std::int16_t, std::int32_t> values = {}) : values(std::move(values)) {}

    std::map<std::int16_t, std::int32_t> values;
    std::vector<std::string> calls;
};

inline bool Probe(void* context, void*, Handle selection, const CPDataEncoding& encoding, std::int16_t subject,
                  std::uint8_t negative, std::uint8_t comparator, const CPSelectionParam& param,
                  std::uint32_t& offset) {
    Record& record = *static_cast<Record*>(context);
    const auto found = record.values.find(subject);
    if (found == record.values.end()) {
        SkipSelectionParamData(param, offset);
        return negative != 1;
    }
    const std::int16_t value = ReadSelectionShort(selection, encoding, param, offset);
    record.calls.push_back(std::to_string(subject) + ":" + std::to_string(comparator) + ":" +
                           std::to_string(negative) + ":" + std::to_string(value));
    const bool result = CompareSelectionLongs(found->second, value, comparator);
    return negative == 1 ? !result : result;
}

inline bool Evaluate(Record& record, const Built& built) {
    CPSelection header;
    std::uint32_t offset = 0;
    if (!ReadSelectionHeader(built.Get(), built.Encoding(), header, offset))
        return false;
    // The criteria decoded once answer the same, through the same calls in the same order; each
    // call names the parameter it is handed by its place among the decoded ones.
    Record again = record;
    CPDecodedSelection decoded;
    DecodeSelectionCriteria(built.Get(), built.Encoding(), header, offset, decoded);
    const bool fromDecoded = EvaluateDecodedCriteria(
        decoded, [&](std::int16_t subject, std::uint8_t negative, std::uint8_t comparator,
                     const CPSelectionParam& param, std::uint32_t& at, std::uint32_t index) {
            EXPECT_LT(index, decoded.params.size());
            if (index < decoded.params.size()) {
                EXPECT_EQ(&decoded.params[index].param, &param);
                EXPECT_EQ(decoded.params[index].offset, at);
            }
            return Probe(&again, nullptr, built.Get(), built.Encoding(), subject, negative, comparator, param, at);
        });
    const bool result =
        EvaluateSelectionCriteria(&record, nullptr, built.Get(), built.Encoding(), header, offset, Probe);
    EXPECT_EQ(fromDecoded, result);
    EXPECT_EQ(again.calls, record.calls);
    return result;
}

}  // namespace testing_selection
