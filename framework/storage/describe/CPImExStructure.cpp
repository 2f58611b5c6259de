#include "framework/storage/describe/CPImExStructure.h"

#include "framework/storage/describe/CPDataStructure.h"

CPImExStructure::CPImExStructure(CPDataStructure* descriptor, std::int16_t kind)
    : mDescriptor(descriptor), mKind(kind) {}

std::int16_t CPImExStructure::GetKind() {
    return mKind;
}

std::int16_t CPImExStructure::CountFields() {
    return mDescriptor != nullptr ? mDescriptor->GetFieldCount() : 0;
}

bool CPImExStructure::GetFieldName(std::int16_t column, StringPtr name, bool& imported) {
    name[0] = 0;
    imported = false;
    if (mDescriptor == nullptr || column < 1 || column > mDescriptor->GetFieldCount())
        return false;
    mDescriptor->GetFieldName(column, name);
    imported = true;
    return true;
}

bool CPImExStructure::FindField(ConstStringPtr name, std::int16_t& column, bool& imported) {
    std::int16_t n = 0;
    // An empty name would find a place that has no field.
    if (mDescriptor == nullptr || name[0] == 0 || !mDescriptor->FindFieldByName(name, n))
        return false;
    column = n;
    imported = true;
    return true;
}
