#pragma once
// What the bank site's pane decides from texts alone: the amount a selected text shows, the name
// a download is written under, which replies are downloads, which call-back links the bank's
// pages may use, and the texts of the menu and the traces. Pascal strings are Mac Roman.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>
#include <string>

namespace qlr_compte_web {

// The download files in the temporary folder.
constexpr char kPdfDownloadName[] = "com.qlr.releve.pdf";
constexpr char kDownloadNameLead[] = "com.qlr.releve";

// The module's commands, those a bank page's call-back link may run.
constexpr std::int32_t kCopy = 13;
constexpr std::int32_t kBankSite = 990;
constexpr std::int32_t kBack = 991;
constexpr std::int32_t kForward = 992;
constexpr std::int32_t kReload = 993;
constexpr std::int32_t kStop = 994;
constexpr std::int32_t kGoToAddress = 995;
constexpr std::int32_t kRememberAddress = 996;
constexpr std::int32_t kOpenInBrowser = 997;
constexpr std::int32_t kTextLarger = 998;
constexpr std::int32_t kTextSmaller = 999;
constexpr std::int32_t kResetFilterDate = 3421;
constexpr std::int32_t kFilterDateBack = 3423;
constexpr std::int32_t kReadBalance = 4200;
constexpr std::int32_t kInsertLogin = 4201;
bool IsModuleCommand(std::int32_t command);

// The selection's digits, "-", "." and "," in order (at most 255); with both separators the dots
// group thousands. False when no digit is left or the number cannot be read.
bool ReadBalanceText(const std::string& selected, double& amount);

// The suggested name ends with ".pdf", in any case.
bool IsPdfName(ConstStringPtr name);
// "com.qlr.releve.pdf" for a PDF; else "com.qlr.releve" followed by the suggested name's
// extension from its last ".", none when it holds a "/" or ":"; cut at 255.
void MakeDownloadName(ConstStringPtr suggested, StringPtr name);

// A reply is downloaded: bank data, every application type, or the pane's text types; "text/plain"
// is shown for pages whose address holds the host given (none when empty).
bool IsBankDownloadMimeType(ConstStringPtr pageAddress, ConstStringPtr mimeType, ConstStringPtr textShownHost);

// The host of a site address ("https://user@www.banque.fr:443/x" gives "www.banque.fr"), empty
// when there is none.
std::string SiteHost(ConstStringPtr address);
// A call-back link of the bank's own site that carries one of the module's commands.
bool GetBankCallbackCommand(ConstStringPtr host, ConstStringPtr path, ConstStringPtr query, ConstStringPtr siteAddress,
                            std::int32_t& command);

// The query's names, "&" between them, without their values: what the link trace may keep.
void QueryNames(ConstStringPtr query, StringPtr names);

// The menu text of the filter date's reset: the current text up to the blank before its first
// "(", then " (" with the date and ")" when there is a date.
void MakeFilterDateText(ConstStringPtr current, ConstStringPtr date, StringPtr text);

}  // namespace qlr_compte_web
