/*
 * Treats column n of a text import or export as field n of a data structure, and writes a record
 * through such a column list. WriteRecordFields takes each column's name from the virtual
 * GetFieldName and looks that name up in the descriptor. The two sides meet through names rather
 * than numbers, so an override that reorders the columns reorders the output.
 */
#include "framework/storage/describe/CPImExStructure.h"

#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/describe/CPDataStructure.h"

CPImExStructure::CPImExStructure(bool namesInFirstLine) : CPImExStructure(nullptr, 0, namesInFirstLine) {}

CPImExStructure::CPImExStructure(CPDataStructure* descriptor, bool namesInFirstLine)
    : CPImExStructure(descriptor, descriptor != nullptr ? descriptor->GetFieldCount() : std::int16_t{0},
                      namesInFirstLine) {}

// The count is kept as given: above the structure's own it yields nameless columns, below it the
// last fields are out of use.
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
    // With a count of 3, field 5 is still found: column 5, inUse false, and true returned.
    column = n;
    inUse = n >= 1 && n <= mCount;
    return true;
}

bool WriteRecordFields(CPDataStructure& descriptor, const void* record, CPImExStructure& fields,
                       CPFormattedStream& writer, bool nameWhenUnknown, std::int16_t watched) {
    bool written = false;
    const std::int16_t count = fields.CountFields();
    for (std::int16_t column = 1; column <= count; ++column) {
        Str255 name;
        bool inUse = false;
        if (!fields.GetFieldName(column, name, inUse))
            name[0] = 0;
        Str255 text;
        if (nameWhenUnknown)
            CopyPString(text, name, 255);
        else
            text[0] = 0;
        std::int16_t n = 0;
        if (name[0] != 0 && descriptor.FindFieldByName(name, n)) {
            descriptor.GetFieldText(record, n, text, false);
            // `watched` is a field number of the descriptor, not a column number.
            written = written || n == watched;
        }
        // Called for empty texts too, so that later columns keep their place.
        writer.WriteField(text, column == count);
    }
    return written;
}
