#pragma once
// Helpers for tests of records written as field texts: columns named by the test, and the text a
// writing gives.

#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/storage/describe/CPImExStructure.h"
#include "platform/memory/Handles.h"
#include "tests/testing/PStringTesting.h"

#include <functional>
#include <string>
#include <vector>

namespace testing_export {

// Columns named by the test, every one in use.
class NamedColumns : public CPImExStructure {
public:
    explicit NamedColumns(std::vector<std::string> names) : CPImExStructure(false), mNames(std::move(names)) {}
    std::int16_t CountFields() override { return static_cast<std::int16_t>(mNames.size()); }
    bool GetFieldName(std::int16_t column, StringPtr name, bool& imported) override {
        if (column < 1 || column > CountFields())
            return false;
        testing_pstring::P(mNames[static_cast<std::size_t>(column - 1)]).CopyTo(name);
        imported = true;
        return true;
    }

private:
    std::vector<std::string> mNames;
};

// What the writing gives as tab-separated fields, records ending with CR.
inline std::string Written(const std::function<void(CPFormattedStream&)>& write) {
    CPHandleStream stream(true, true);
    CPTabCrStream text(stream, true);
    write(text);
    const std::uint8_t* bytes = platform::HandleData(stream.GetHandle());
    return std::string(bytes, bytes + stream.GetSize());
}

}  // namespace testing_export
