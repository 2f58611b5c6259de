#pragma once
// The SMTP settings the user already gave the desktop's mail client, borrowed by the program until
// it has settings of its own. The mail client on Linux desktops is Thunderbird: its
// "profiles.ini" names the default profile, whose "prefs.js" holds the outgoing servers.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// One value of a prefs.js file.
struct UserPrefValue {
    enum class Kind { kString, kInteger, kBoolean };
    Kind kind = Kind::kString;
    std::string text;  // a string's characters, UTF-8
    std::int64_t integer = 0;
    bool boolean = false;
};

// The `user_pref("key", value);` lines of a prefs.js text, a later line replacing an earlier one
// of the same key. Strings keep their escapes' characters; every other line, and a line that does
// not read whole, is left out.
std::map<std::string, UserPrefValue> ReadUserPrefs(std::string_view text);

// The default outgoing server of a Thunderbird folder (the one that holds profiles.ini), texts in
// UTF-8.
struct MailClientSmtpAccount {
    std::string server;
    std::uint32_t port = 25;
    bool authentication = false;
    bool hasLogin = false;
    std::string login;
};
// False when the folder has no profile, the profile no prefs.js, or prefs.js no server with a
// host name; `account` is then untouched.
bool ReadThunderbirdSmtpAccount(const std::string& folder, MailClientSmtpAccount& account);

// The steps, over texts already read. The default profile's folder from the text of profiles.ini
// (the installation's default, else the profile marked default, else the first): a relative path
// stays inside `folder`; none when no profile qualifies.
std::optional<std::string> DefaultProfileFolder(const std::string& folder, std::string_view profilesIni);
// The default server of the prefs (named by "mail.smtp.defaultserver", else the first of
// "mail.smtpservers") with a host name; false, `account` untouched, when there is none.
bool SmtpAccountOfPrefs(const std::map<std::string, UserPrefValue>& prefs, MailClientSmtpAccount& account);

// The mail client's account as the global preferences take it, Pascal strings (Mac Roman) of the
// user's own ~/.thunderbird. True, and the outputs written, only when an account was found: the
// server and the port; the flag; with the flag on, the login (when the account names one) and an
// empty password, since the mail client's password is never read; with it off, the login and the
// password left as they were. Never throws.
bool ReadMailClientSmtpAccounts(unsigned char* server, std::uint32_t& port, std::uint8_t& useAuthentication,
                                unsigned char* login, unsigned char* password);

}  // namespace platform
