#pragma once
// What hands a document its values: an invoice, for instance, offers its lines as numbered
// variables (QTE1, QTE2, ...).

#include "framework/foundation/text/CPTypes.h"

class CPDocVariablesProvider {
public:
    virtual ~CPDocVariablesProvider() = default;
    // True when the provider has a value for that name; forDocument is true for a document maker.
    virtual bool GetVariable(ConstStringPtr name, StringPtr value, bool forDocument) = 0;
};
