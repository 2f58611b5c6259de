// A bank site's texts as it may send them: the selected text read as a balance, the suggested
// download name, a reply's type and page address, a call-back link and its query, cut from the
// bytes; nothing crashes and a download's name stays one name of the temporary folder.

#include "app/account/web/QLRCompteWebTexts.h"
#include "framework/foundation/text/CPPString.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

CPPString NextText(const std::uint8_t*& data, std::size_t& size) {
    CPPString text;
    if (size == 0)
        return text;
    std::size_t length = *data++;
    --size;
    if (length > size)
        length = size;
    for (std::size_t i = 0; i < length; ++i)
        text.GetPtr()[1 + i] = data[i];
    text.SetLength(static_cast<unsigned char>(length));
    data += length;
    size -= length;
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace web = qlr_compte_web;
    const CPPString selected = NextText(data, size);
    const CPPString suggested = NextText(data, size);
    const CPPString page = NextText(data, size);
    const CPPString type = NextText(data, size);
    const CPPString host = NextText(data, size);
    const CPPString path = NextText(data, size);
    const CPPString query = NextText(data, size);
    const CPPString site = NextText(data, size);

    double amount = 0;
    web::ReadBalanceText(std::string(reinterpret_cast<const char*>(data), size), amount);
    web::ReadBalanceText(std::string(reinterpret_cast<const char*>(selected.GetPtr() + 1), selected.Length()), amount);
    Str255 name;
    web::MakeDownloadName(suggested.GetPtr(), name);
    for (int i = 1; i <= name[0]; ++i)
        if (name[i] == '/' || name[i] == 0)
            std::abort();
    web::IsBankDownloadMimeType(page.GetPtr(), type.GetPtr(), host.GetPtr());
    std::int32_t command = 0;
    if (web::GetBankCallbackCommand(host.GetPtr(), path.GetPtr(), query.GetPtr(), site.GetPtr(), command) &&
        !web::IsModuleCommand(command))
        std::abort();
    Str255 names;
    web::QueryNames(query.GetPtr(), names);
    web::MakeFilterDateText(selected.GetPtr(), suggested.GetPtr(), names);
    return 0;
}
