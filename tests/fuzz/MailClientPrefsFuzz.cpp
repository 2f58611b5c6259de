// The desktop mail client's files of any bytes: the input up to its first NUL as profiles.ini,
// the rest as prefs.js, read as the SMTP settings reader reads them. Nothing crashes, a chosen
// relative profile stays inside the folder, and a chosen server has a host and a port.

#include "platform/mail/MailClientSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find('\0');
    const std::string_view ini = bytes.substr(0, split);
    const std::string_view prefs = split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1);

    // An absolute path is the file's own choice; a relative one never climbs out.
    if (const std::optional<std::string> folder = platform::DefaultProfileFolder("/profils", ini))
        if (folder->starts_with("/profils/") && (folder->find("/../") != std::string::npos || folder->ends_with("/..")))
            std::abort();
    platform::MailClientSmtpAccount account;
    if (platform::SmtpAccountOfPrefs(platform::ReadUserPrefs(prefs), account))
        if (account.server.empty() || account.port == 0 || account.port > 65535)
            std::abort();
    return 0;
}
