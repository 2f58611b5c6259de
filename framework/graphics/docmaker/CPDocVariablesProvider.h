#pragma once
// What hands a document its values: an invoice, for instance, offers its lines as numbered
// variables (QTE1, QTE2, ...). One provider at a time is the current one for scripting: the one
// whose template started a companion script.

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPTypes.h"
#include "framework/storage/describe/CPModelObject.h"

class CPDocVariablesProvider {
public:
    CPDocVariablesProvider() = default;
    // Stops being the current provider.
    virtual ~CPDocVariablesProvider();
    CPDocVariablesProvider(const CPDocVariablesProvider&) = delete;
    CPDocVariablesProvider& operator=(const CPDocVariablesProvider&) = delete;

    // True when the provider has a value for that name. The mode tells who asks: 0 binary
    // documents and other files, 1 the document maker, 2 Word and Excel XML, 3 ".pages" packages.
    virtual bool GetVariable(ConstStringPtr name, StringPtr value, int mode) = 0;
    // A template with a companion script "<name> (Script)" is copied, opened, and its script
    // opened with this provider current (true); any other is filled from this provider.
    virtual bool FillTemplate(const CPFileSpec& templateFile, CPFileSpec& destination);

    // None at first.
    static CPDocVariablesProvider* GetCurrent();
    static void SetCurrent(CPDocVariablesProvider* provider);
};

// The field callback over a provider (the data); false when there is none.
bool CallProviderForField(ConstStringPtr name, StringPtr value, void* data, int mode);

// A scripting object named by a variable: every property is there, once the current provider
// has been asked for that variable.
class CPDocVariableObject : public CPTempModelObject {
public:
    CPDocVariableObject(CPModelObject* parent, OSType elementClass, ConstStringPtr name);
    bool HasProperty(OSType code) override;

private:
    Str255 mName = {0};
};
