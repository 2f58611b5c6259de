/*
 * Reads Pascal strings into byte strings, decides on those and writes results back cut to the 255
 * bytes a length byte can count. No state is kept between calls, so they can come in any order.
 * Addresses and links meet in GetBankCallbackCommand, which takes a command only when it is on the
 * list in IsModuleCommand and the link's host equals the one SiteHost cuts out of the account's
 * address.
 */
#include "app/account/web/QLRCompteWebTexts.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/internet/web/CPWebLinks.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace qlr_compte_web {

namespace {

// Null reads as an empty string, so callers need no null test of their own.
std::string Bytes(ConstStringPtr text) {
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text + 1), text[0]) : std::string();
}

// The buffer must hold 256 bytes: the length byte and up to 255 characters. Longer input loses its
// end.
void ToPString(const std::string& bytes, StringPtr text) {
    const std::size_t length = std::min<std::size_t>(bytes.size(), 255);
    std::copy_n(bytes.begin(), length, text + 1);
    text[0] = static_cast<unsigned char>(length);
}

bool SameText(ConstStringPtr text, const char* other) {
    return EqualPStrings(text, CPPString::FromCString(other).GetPtr(), false);
}

}  // namespace

// A command added to the header stays refused in page links until it is listed here too.
bool IsModuleCommand(std::int32_t command) {
    for (std::int32_t own : {kCopy, kBankSite, kBack, kForward, kReload, kStop, kGoToAddress, kRememberAddress,
                             kOpenInBrowser, kTextLarger, kTextSmaller, kResetFilterDate, kFilterDateBack,
                             kReadBalance, kInsertLogin})
        if (command == own)
            return true;
    return false;
}

// "Solde : 1.234,56 EUR" keeps "1.234,56", loses the dot and is read as "1234,56".
bool ReadBalanceText(const std::string& selected, double& amount) {
    std::string kept;
    for (char c : selected) {
        if (kept.size() == 255)
            break;
        if (std::isdigit(static_cast<unsigned char>(c)) || c == ',' || c == '-' || c == '.')
            kept += c;
    }
    if (std::none_of(kept.begin(), kept.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
    // With one kind of separator nothing is removed: "1234.56" keeps its dot.
    if (kept.find('.') != std::string::npos && kept.find(',') != std::string::npos)
        kept.erase(std::remove(kept.begin(), kept.end(), '.'), kept.end());
    Str255 text;
    ToPString(kept, text);
    return PStringToDouble(text, amount);
}

bool IsPdfName(ConstStringPtr name) {
    return name != nullptr && PStringEndsWith(name, CPPString::FromCString(".pdf").GetPtr(), false);
}

// "Mai.PDF" gives the fixed PDF name, "mai.ofx" gives "com.qlr.releve.ofx", and a null name or one
// without a dot gives the bare lead.
void MakeDownloadName(ConstStringPtr suggested, StringPtr name) {
    if (IsPdfName(suggested)) {
        ToPString(kPdfDownloadName, name);
        return;
    }
    const std::string given = Bytes(suggested);
    std::string extension;
    if (const std::size_t dot = given.rfind('.'); dot != std::string::npos)
        extension = given.substr(dot);
    // The name stays in the temporary folder, whatever the site wrote.
    if (extension.find_first_of("/:") != std::string::npos || extension.find('\0') != std::string::npos)
        extension.clear();
    ToPString(kDownloadNameLead + extension, name);
}

bool IsBankDownloadMimeType(ConstStringPtr pageAddress, ConstStringPtr mimeType, ConstStringPtr textShownHost) {
    if (mimeType == nullptr)
        return false;
    const std::string host = Bytes(textShownHost);
    // An empty host must be ruled out first, since find would match it in every address. This test
    // precedes the lists so that they cannot claim the reply.
    if (!host.empty() && Bytes(pageAddress).find(host) != std::string::npos && SameText(mimeType, "text/plain"))
        return false;
    for (const char* type : {"text/x-bank-data", "text/ofx", "text/qif", "application/x-msmoney",
                             "application/x-quicken", "application/x-ecriture-qif", "application/x-ecriture-ofx",
                             "application/x-ecriture-msmoney", "application/x-ecriture-quicken", "application/ofx",
                             "application/x-csv"})
        if (SameText(mimeType, type))
            return true;
    if (PStringBeginsWith(mimeType, CPPString::FromCString("application/").GetPtr(), false))
        return true;
    return IsDownloadMimeTypeName(mimeType);
}

std::string SiteHost(ConstStringPtr address) {
    std::string text = Bytes(address);
    if (const std::size_t scheme = text.find("://"); scheme != std::string::npos)
        text = text.substr(scheme + 3);
    text = text.substr(0, text.find_first_of("/?#"));
    if (const std::size_t at = text.rfind('@'); at != std::string::npos)
        text = text.substr(at + 1);
    // The port is cut after the user part, which may hold a ":" of its own.
    text = text.substr(0, text.find(':'));
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return text;
}

// The caller's command is written only on success; until then the number stays in a local.
bool GetBankCallbackCommand(ConstStringPtr host, ConstStringPtr path, ConstStringPtr query, ConstStringPtr siteAddress,
                            std::int32_t& command) {
    std::int32_t carried = 0;
    if (!GetCallbackCommand(path, query, carried) || !IsModuleCommand(carried))
        return false;
    const std::string site = SiteHost(siteAddress);
    std::string linkHost = Bytes(host);
    std::transform(linkHost.begin(), linkHost.end(), linkHost.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    // Without the empty test, a link with no host would match an account that has no site address.
    if (site.empty() || linkHost != site)
        return false;
    command = carried;
    return true;
}

// "id=12&lang=fr&x" gives "id&lang&x".
void QueryNames(ConstStringPtr query, StringPtr names) {
    const std::string text = Bytes(query);
    std::string kept;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string pair = text.substr(start, end - start);
        // Testing start as well keeps the "&" after an empty first name: "=1&b=2" gives "&b".
        if (!kept.empty() || start > 0)
            kept += '&';
        kept += pair.substr(0, pair.find('='));
        start = end + 1;
    }
    ToPString(kept, names);
}

// Dropping the old date first lets the result be passed in again: "Reset (1 May)" with "3 June"
// gives "Reset (3 June)", not two dates.
void MakeFilterDateText(ConstStringPtr current, ConstStringPtr date, StringPtr text) {
    std::string made = Bytes(current);
    if (const std::size_t open = made.find('('); open != std::string::npos) {
        made.erase(open);
        if (!made.empty() && made.back() == ' ')
            made.pop_back();
    }
    const std::string shown = Bytes(date);
    if (!shown.empty()) {
        made += " (" + shown;
        made = made.substr(0, 255);
        // At 254 characters the ")" still fits; at 255 it is left out.
        if (made.size() < 255)
            made += ')';
    }
    ToPString(made, text);
}

}  // namespace qlr_compte_web
