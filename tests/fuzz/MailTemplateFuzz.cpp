// An e-mail template file of any bytes, read as the send-mail dialog and the e-mailings read it:
// nothing crashes, and a file that is not read changes neither the subject nor the body.

#include "app/services/mail/QLRMailTemplates.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/text/CPPString.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CPPString subject = CPPString::FromCString("avant");
    CPStackHandle body = CPStackHandle::FromBlock("avant", 5);
    if (!ReadMailTemplateBytes(bytes, subject, body.GetHandle()) &&
        (subject.Length() != 5 || platform::GetHandleSize(body.GetHandle()) != 5 ||
         std::memcmp(platform::HandleData(body.GetHandle()), "avant", 5) != 0))
        std::abort();
    return 0;
}
