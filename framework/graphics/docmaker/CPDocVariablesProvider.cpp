/*
 * Gives a document template its values from a provider, by one of two routes. A template with a
 * companion script is copied and opened, then its script is opened; another template has its
 * fields filled at once, each name passing through CallProviderForField to GetVariable. On the
 * script route the provider is reached through a shared current pointer, which CPDocVariableObject
 * also reads when asked for a property.
 */
#include "framework/graphics/docmaker/CPDocVariablesProvider.h"

#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/docmaker/CPDocTemplate.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {
// Not owned: whoever sets a provider keeps it alive, and its destructor clears this pointer only
// if it is still the current one.
CPDocVariablesProvider* gCurrent = nullptr;
}  // namespace

CPDocVariablesProvider::~CPDocVariablesProvider() {
    if (gCurrent == this)
        gCurrent = nullptr;
}

CPDocVariablesProvider* CPDocVariablesProvider::GetCurrent() { return gCurrent; }
void CPDocVariablesProvider::SetCurrent(CPDocVariablesProvider* provider) { gCurrent = provider; }

bool CPDocVariablesProvider::FillTemplate(const CPFileSpec& templateFile, CPFileSpec& destination) {
    namespace fs = std::filesystem;
    const std::string source = FileSpecToPath(templateFile);
    const fs::path script = source + " (Script)";
    std::error_code error;
    if (!source.empty() && fs::exists(script, error)) {
        const fs::path target = FileSpecToPath(destination);
        if (!target.empty() && fs::is_directory(target.parent_path(), error)) {
            fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
            if (!error) {
                // Set before either file is opened, so GetCurrent already answers with this
                // provider; it stays current after the return.
                SetCurrent(this);
                OpenFileSpec(destination);
                CPFileSpec scriptSpec;
                if (PathToFileSpec(script.string(), scriptSpec))
                    OpenFileSpec(scriptSpec);
            }
        }
        return true;
    }
    return FillDocumentTemplate(templateFile, destination, CallProviderForField, this);
}

bool CallProviderForField(ConstStringPtr name, StringPtr value, void* data, int mode) {
    auto* provider = static_cast<CPDocVariablesProvider*>(data);
    return provider != nullptr && provider->GetVariable(name, value, mode);
}

CPDocVariableObject::CPDocVariableObject(CPModelObject* parent, OSType elementClass, ConstStringPtr name)
    : CPTempModelObject(parent, elementClass) {
    CopyPString(mName, name, 255);
}

bool CPDocVariableObject::HasProperty(OSType) {
    if (CPDocVariablesProvider* provider = CPDocVariablesProvider::GetCurrent()) {
        Str255 value = {0};
        provider->GetVariable(mName, value, 0);
    }
    return true;
}
