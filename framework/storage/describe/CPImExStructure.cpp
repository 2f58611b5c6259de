#include "framework/storage/describe/CPImExStructure.h"

#include "framework/storage/describe/CPDataStructure.h"

CPImExStructure::CPImExStructure(bool namesInFirstLine) : CPImExStructure(nullptr, 0, namesInFirstLine) {}

CPImExStructure::CPImExStructure(CPDataStructure* descriptor, bool namesInFirstLine)
    : CPImExStructure(descriptor, descriptor != nullptr ? descriptor->GetFieldCount() : std::int16_t{0},
                      namesInFirstLine) {}

CPImExStructure::CPImExStructure(CPDataStructure* descriptor, std::int16_t count, bool namesInFirstLine)
    : mDescriptor(descriptor), mCount(count), mNamesInFirstLine(namesInFirstLine) {}

bool CPImExStructure::HasNamesInFirstLine() {
    return mNamesInFirstLine;
}

std::int16_t CPImExStructure::CountFields() {
    return mCount;
}

bool CPImExStructure::GetFieldName(std::int16_t column, StringPtr name, bool& inUse) {
    name[0] = 0;
    inUse = false;
    if (column < 1 || column > mCount)
        return false;
    // A count above the structure's fields leaves the places past them without a name.
    if (mDescriptor != nullptr && column <= mDescriptor->GetFieldCount())
        mDescriptor->GetFieldName(column, name);
    inUse = true;
    return true;
}

bool CPImExStructure::FindField(ConstStringPtr name, std::int16_t& column, bool& inUse) {
    std::int16_t n = 0;
    // An empty name would find a place that has no field.
    if (mDescriptor == nullptr || name[0] == 0 || !mDescriptor->FindFieldByName(name, n))
        return false;
    column = n;
    inUse = n >= 1 && n <= mCount;
    return true;
}
