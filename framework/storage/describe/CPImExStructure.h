#pragma once
// The columns of a text import or export: which field of a data structure each column carries
// (by the field's display name) and whether an import takes it. The base form's columns are the
// structure's fields in order, every one imported; forms built from the user's choice of columns
// override the four questions.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class CPDataStructure;

class CPImExStructure {
public:
    // `kind`: the number of title lines at the top of the text, 0 or 1.
    CPImExStructure(CPDataStructure* descriptor, std::int16_t kind);
    virtual ~CPImExStructure() = default;

    virtual std::int16_t GetKind();
    virtual std::int16_t CountFields();
    // The field name of a column (1-based) and whether it is imported; false when there is no
    // such column. A place with no field has an empty name.
    virtual bool GetFieldName(std::int16_t column, StringPtr name, bool& imported);
    // The first column that carries the field of that name, and its flag; false when none does.
    virtual bool FindField(ConstStringPtr name, std::int16_t& column, bool& imported);

protected:
    // For forms that describe their columns themselves.
    explicit CPImExStructure(std::int16_t kind) : CPImExStructure(nullptr, kind) {}

    CPDataStructure* GetDescriptor() const { return mDescriptor; }

private:
    CPDataStructure* mDescriptor;  // not owned
    std::int16_t mKind;
};
