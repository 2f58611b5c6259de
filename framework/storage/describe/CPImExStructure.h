#pragma once
// The columns of a text import or export: how many there are, the field each carries (by the
// field's display name), whether a column is in use and whether the text's first line holds the
// column names. The base form's columns are a data structure's fields in order; the form over an
// import, export or print-layout dialog answers from the user's choice.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class CPDataStructure;
class CPFormattedStream;

class CPImExStructure {
public:
    // No data structure, no column.
    explicit CPImExStructure(bool namesInFirstLine);
    // As many columns as the structure has fields.
    CPImExStructure(CPDataStructure* descriptor, bool namesInFirstLine);
    CPImExStructure(CPDataStructure* descriptor, std::int16_t count, bool namesInFirstLine);
    virtual ~CPImExStructure() = default;

    virtual bool HasNamesInFirstLine();
    virtual std::int16_t CountFields();
    // The field name of a column (1-based) and whether it is in use; false when there is no such
    // column. A place with no field has an empty name.
    virtual bool GetFieldName(std::int16_t column, StringPtr name, bool& inUse);
    // The column that carries the field of that name, and whether it is in use; false when none
    // does.
    virtual bool FindField(ConstStringPtr name, std::int16_t& column, bool& inUse);

protected:
    CPDataStructure* GetDescriptor() const { return mDescriptor; }

private:
    CPDataStructure* mDescriptor;  // not owned
    std::int16_t mCount;
    bool mNamesInFirstLine;
};

// One record written as field texts, column by column, the last column marked: the text of the
// field the column names, or, when the structure has no field of that name, the column's name
// (`nameWhenUnknown`) or nothing. True when field `watched` was written.
bool WriteRecordFields(CPDataStructure& descriptor, const void* record, CPImExStructure& fields,
                       CPFormattedStream& writer, bool nameWhenUnknown, std::int16_t watched);
