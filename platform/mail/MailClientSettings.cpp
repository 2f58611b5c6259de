/*
 * Finds the outgoing mail server, port and login that Thunderbird already holds for the user, by
 * reading two text files in turn. The text of profiles.ini goes through a small INI reader to
 * DefaultProfileFolder, which names the folder whose prefs.js is read next. A scanner turns that
 * second text into a map from key to typed value, and server ids are then tried against the map
 * until one has a host name. A step that finds nothing ends the search, and the caller's outputs
 * are filled only once an account was found.
 */
#include "platform/mail/MailClientSettings.h"

#include "platform/files/StandardFolders.h"
#include "platform/text/TextServices.h"

#include <QString>

#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace platform {

namespace {

// A prefs.js of a real profile is well under this; anything larger is not one.
constexpr std::size_t kMaxPrefsSize = 32 * 1024 * 1024;
// What Thunderbird does for a server without a port or an authentication method of its own.
constexpr std::uint32_t kDefaultSmtpPort = 25;
// Applies when neither the server nor the shared default names a method. Since it differs from
// kNoAuthentication, such a server counts as one that logs in.
constexpr std::int64_t kThunderbirdDefaultAuthMethod = 3;
constexpr std::int64_t kNoAuthentication = 1;

// Takes a whole code point, so surrogate pairs must be joined beforehand. Code 0xE9 is appended as
// the two bytes C3 A9.
void AppendUtf8(std::string& out, std::uint32_t code) {
    const auto character = static_cast<char32_t>(code);
    out += QString::fromUcs4(&character, 1).toStdString();
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A fixed set rather than std::isspace, so neither the C locale nor a negative char from a UTF-8
// byte plays a part. The carriage return is in it so that CR LF files read like the others.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Reads one statement at a time; every read answers false, the position then meaningless, when
// the text is not what was expected.
class PrefsScanner {
public:
    explicit PrefsScanner(std::string_view text) : mText(text) {}

    // Skips blanks and comments before it answers, so Position() called right after is the start
    // of a statement. ReadUserPrefs relies on that order to know which line to leave when the
    // statement does not read.
    bool AtEnd() {
        SkipBlanks();
        return mPos >= mText.size();
    }
    std::size_t Position() const { return mPos; }
    // After a statement that did not read: on the next line.
    void SkipLine(std::size_t from) {
        // The search starts from the place given and not from mPos, which a failed read may have
        // left on a later line. A last line without a newline ends the scan.
        const std::size_t end = mText.find('\n', from);
        mPos = end == std::string_view::npos ? mText.size() : end + 1;
    }

    // `user_pref("key", value);`, or any other call of that shape (not kept).
    bool ReadStatement(bool& kept, std::string& key, UserPrefValue& value) {
        std::string_view name;
        // The chain stops at the first piece that does not match. By then the key and the value
        // may be partly written, so the caller must drop both on false.
        if (!ReadName(name) || !Expect('(') || !ReadString(key) || !Expect(',') || !ReadValue(value) ||
            !Expect(')') || !Expect(';'))
            return false;
        // A call with another name is still read to its semicolon, so a statement after it on the
        // same line is not lost.
        kept = name == "user_pref";
        return true;
    }

private:
    void SkipBlanks() {
        while (mPos < mText.size()) {
            const char c = mText[mPos];
            if (IsBlank(c)) {
                ++mPos;
            } else if (c == '#' || mText.substr(mPos, 2) == "//") {
                SkipLine(mPos);
            } else if (mText.substr(mPos, 2) == "/*") {
                const std::size_t end = mText.find("*/", mPos + 2);
                mPos = end == std::string_view::npos ? mText.size() : end + 2;
            } else {
                return;
            }
        }
    }
    bool Expect(char c) {
        SkipBlanks();
        if (mPos >= mText.size() || mText[mPos] != c)
            return false;
        ++mPos;
        return true;
    }
    bool ReadName(std::string_view& name) {
        SkipBlanks();
        const std::size_t start = mPos;
        // The cast matters: std::isalnum is undefined for a negative char, which a byte of UTF-8
        // text can be.
        while (mPos < mText.size() && (std::isalnum(static_cast<unsigned char>(mText[mPos])) || mText[mPos] == '_'))
            ++mPos;
        name = mText.substr(start, mPos - start);
        return !name.empty();
    }
    // Wants exactly `digits` digits and fails at the first other character or at the end of the
    // text. Callers ask for 2 or 4, which cannot overflow the 32-bit code.
    bool ReadHex(int digits, std::uint32_t& code) {
        code = 0;
        for (int i = 0; i < digits; ++i, ++mPos) {
            const int digit = mPos < mText.size() ? HexDigit(mText[mPos]) : -1;
            if (digit < 0)
                return false;
            code = code * 16 + static_cast<std::uint32_t>(digit);
        }
        return true;
    }
    bool ReadUnicodeEscape(std::string& out) {
        std::uint32_t code = 0;
        if (!ReadHex(4, code))
            return false;
        // A low surrogate cannot come first: it has a meaning only after a high one.
        if (code >= 0xDC00 && code <= 0xDFFF)
            return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            std::uint32_t low = 0;
            if (mText.substr(mPos, 2) != "\\u")
                return false;
            mPos += 2;
            if (!ReadHex(4, low) || low < 0xDC00 || low > 0xDFFF)
                return false;
            // Joins the pair into one code point. For D83D DE00, 0x3D shifted by 10 gives 0xF400,
            // and adding 0x200 and 0x10000 gives 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, code);
        return true;
    }
    // Only the quote that opened the string closes it, so the other kind may stand inside
    // unescaped. `out` is cleared at the start and holds a partial text when the read fails.
    bool ReadString(std::string& out) {
        SkipBlanks();
        if (mPos >= mText.size() || (mText[mPos] != '"' && mText[mPos] != '\''))
            return false;
        const char quote = mText[mPos++];
        out.clear();
        while (mPos < mText.size()) {
            const char c = mText[mPos++];
            if (c == quote)
                return true;
            // A raw line end means the closing quote is absent. Reading on would swallow the
            // statements of the following lines.
            if (c == '\n')
                return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (mPos >= mText.size())
                return false;
            const char escaped = mText[mPos++];
            std::uint32_t code = 0;
            switch (escaped) {
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            // The two digits are a code point, not a raw byte: \xE9 adds the two UTF-8 bytes of
            // that character, which keeps the text valid UTF-8.
            case 'x':
                if (!ReadHex(2, code))
                    return false;
                AppendUtf8(out, code);
                break;
            case 'u':
                if (!ReadUnicodeEscape(out))
                    return false;
                break;
            default:
                // An escaped quote or backslash stands for itself, and so does any other character
                // without a case above.
                out += escaped;
                break;
            }
        }
        return false;
    }
    // The first character settles the type. The kind recorded here counts later, since FindPref
    // ignores a value whose kind is not the one asked for.
    bool ReadValue(UserPrefValue& value) {
        SkipBlanks();
        if (mPos >= mText.size())
            return false;
        const char c = mText[mPos];
        if (c == '"' || c == '\'') {
            value.kind = UserPrefValue::Kind::kString;
            return ReadString(value.text);
        }
        if (c == '-' || c == '+' || std::isdigit(static_cast<unsigned char>(c)))
            return ReadInteger(value);
        std::string_view word;
        if (!ReadName(word) || (word != "true" && word != "false"))
            return false;
        value.kind = UserPrefValue::Kind::kBoolean;
        value.boolean = word == "true";
        return true;
    }
    // ReadValue has checked that mPos is inside the text, so the sign can be looked at without
    // another test.
    bool ReadInteger(UserPrefValue& value) {
        const bool negative = mText[mPos] == '-';
        if (mText[mPos] == '-' || mText[mPos] == '+')
            ++mPos;
        std::int64_t number = 0;
        int digits = 0;
        while (mPos < mText.size() && std::isdigit(static_cast<unsigned char>(mText[mPos]))) {
            // Preferences hold 32-bit integers: a longer number is no value of theirs.
            if (++digits > 10)
                return false;
            // Ten digits at most stay below 10,000,000,000, so neither this sum nor the negation
            // below can overflow 64 bits.
            number = number * 10 + (mText[mPos++] - '0');
        }
        // A sign alone is not a number.
        if (digits == 0)
            return false;
        value.kind = UserPrefValue::Kind::kInteger;
        value.integer = negative ? -number : number;
        return true;
    }

    // A view, not a copy: the text must outlive the scanner.
    std::string_view mText;
    std::size_t mPos = 0;
};

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string bytes;
    char buffer[64 * 1024];
    // The last read usually comes up short and puts the stream in a failed state, though gcount()
    // still reports its bytes. Testing the stream alone would lose them: of a 100 KB file, the
    // final 36 KB.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
        // Checked as the bytes arrive, so an oversized file costs no more than the limit and one
        // buffer before it is given up.
        if (bytes.size() > kMaxPrefsSize)
            return std::nullopt;
    }
    return bytes;
}

std::string Trimmed(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && IsBlank(text[first]))
        ++first;
    std::size_t last = text.size();
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return std::string(text.substr(first, last - first));
}

struct IniSection {
    std::string name;
    std::map<std::string, std::string> values;
};

// Keeps the sections in file order, which DefaultProfileFolder needs to choose the first that
// qualifies. Lines before any section header, and lines without an equals sign, are dropped.
std::vector<IniSection> ReadIni(std::string_view text) {
    std::vector<IniSection> sections;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        const std::string trimmed = Trimmed(line);
        if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#')
            continue;
        if (trimmed.front() == '[' && trimmed.back() == ']') {
            sections.push_back({trimmed.substr(1, trimmed.size() - 2), {}});
            continue;
        }
        const std::size_t equals = trimmed.find('=');
        if (equals == std::string::npos || sections.empty())
            continue;
        // Splits at the first equals sign, so a value may contain others. emplace keeps the first
        // value of a key repeated within a section, whereas in ReadUserPrefs the last one wins.
        sections.back().values.emplace(Trimmed(std::string_view(trimmed).substr(0, equals)),
                                       Trimmed(std::string_view(trimmed).substr(equals + 1)));
    }
    return sections;
}

// A missing key and an empty value look the same to the callers, which treat both as not set.
std::string ValueOf(const IniSection& section, const std::string& key) {
    const auto found = section.values.find(key);
    return found == section.values.end() ? std::string() : found->second;
}

bool IsProfileSection(const IniSection& section) {
    return section.name.starts_with("Profile") && !ValueOf(section, "Path").empty();
}

// The profile's folder: a relative path stays inside the Thunderbird folder.
std::optional<std::string> ProfileFolder(const std::string& folder, const std::string& path, bool relative) {
    if (path.empty())
        return std::nullopt;
    // A leading slash makes the path absolute whatever the flag says. A path flagged as absolute
    // but without the slash has no known base and is refused.
    if (!relative || path.front() == '/')
        return path.front() == '/' ? std::optional<std::string>(path) : std::nullopt;
    std::istringstream parts(path);
    std::string part;
    // Compares whole components: "a/../b" is refused because it could climb out of the folder,
    // while "a..b" passes.
    while (std::getline(parts, part, '/'))
        if (part == "..")
            return std::nullopt;
    return folder + "/" + path;
}

}  // namespace

// The first Install section with a Default decides alone: if ProfileFolder refuses its path, the
// result is empty and the profiles below are not tried.
std::optional<std::string> DefaultProfileFolder(const std::string& folder, std::string_view profilesIni) {
    const std::vector<IniSection> sections = ReadIni(profilesIni);
    // Only an explicit "0" makes a profile absolute; a missing IsRelative counts as relative.
    auto relativeOf = [](const IniSection& profile) { return ValueOf(profile, "IsRelative") != "0"; };
    for (const IniSection& install : sections) {
        // The key has two meanings: in an Install section it holds a profile's path, in a Profile
        // section it is a flag equal to "1".
        const std::string path = ValueOf(install, "Default");
        if (!install.name.starts_with("Install") || path.empty())
            continue;
        // The path is already known here; the matching profile is looked up only for its
        // IsRelative flag.
        for (const IniSection& profile : sections)
            if (IsProfileSection(profile) && ValueOf(profile, "Path") == path)
                return ProfileFolder(folder, path, relativeOf(profile));
        return ProfileFolder(folder, path, true);
    }
    for (const IniSection& profile : sections)
        if (IsProfileSection(profile) && ValueOf(profile, "Default") == "1")
            return ProfileFolder(folder, ValueOf(profile, "Path"), relativeOf(profile));
    for (const IniSection& profile : sections)
        if (IsProfileSection(profile))
            return ProfileFolder(folder, ValueOf(profile, "Path"), relativeOf(profile));
    return std::nullopt;
}

namespace {

// A value of another kind counts as absent, so a port written as a string falls back to the
// default. The pointer goes into `prefs` and holds only while the map stands unchanged.
const UserPrefValue* FindPref(const std::map<std::string, UserPrefValue>& prefs, const std::string& key,
                              UserPrefValue::Kind kind) {
    const auto found = prefs.find(key);
    return found != prefs.end() && found->second.kind == kind ? &found->second : nullptr;
}

std::string StringPref(const std::map<std::string, UserPrefValue>& prefs, const std::string& key) {
    const UserPrefValue* value = FindPref(prefs, key, UserPrefValue::Kind::kString);
    return value != nullptr ? value->text : std::string();
}

// The server ids to try: the default first when one is named, then the list's.
std::vector<std::string> ServerIds(const std::map<std::string, UserPrefValue>& prefs) {
    // The default server also appears in the list as a rule, so its id is skipped there and not
    // tried twice. With default "b" and list "a,b,c" the order is b, a, c.
    std::vector<std::string> ids;
    const std::string preferred = Trimmed(StringPref(prefs, "mail.smtp.defaultserver"));
    if (!preferred.empty())
        ids.push_back(preferred);
    std::istringstream list(StringPref(prefs, "mail.smtpservers"));
    std::string id;
    while (std::getline(list, id, ',')) {
        id = Trimmed(id);
        if (!id.empty() && id != preferred)
            ids.push_back(id);
    }
    return ids;
}

// A server without a host name is refused before `account` is touched. Other settings that are
// missing take defaults and do not disqualify it.
bool ReadServer(const std::map<std::string, UserPrefValue>& prefs, const std::string& id,
                MailClientSmtpAccount& account) {
    const std::string prefix = "mail.smtpserver." + id + ".";
    const std::string host = Trimmed(StringPref(prefs, prefix + "hostname"));
    if (host.empty())
        return false;
    account = MailClientSmtpAccount{};
    account.server = host;
    // A port outside 1 to 65535 is treated like a missing one; the range check also keeps the cast
    // to 32 bits exact.
    if (const UserPrefValue* port = FindPref(prefs, prefix + "port", UserPrefValue::Kind::kInteger);
        port != nullptr && port->integer > 0 && port->integer <= 65535)
        account.port = static_cast<std::uint32_t>(port->integer);
    else
        account.port = kDefaultSmtpPort;
    std::int64_t method = kThunderbirdDefaultAuthMethod;
    if (const UserPrefValue* own = FindPref(prefs, prefix + "authMethod", UserPrefValue::Kind::kInteger))
        method = own->integer;
    else if (const UserPrefValue* shared =
                 FindPref(prefs, "mail.smtpserver.default.authMethod", UserPrefValue::Kind::kInteger))
        method = shared->integer;
    // Of all the methods, only this one turns the login off.
    account.authentication = method != kNoAuthentication;
    // hasLogin records that the key exists, even with an empty text, so that the caller can tell
    // an empty name from none.
    if (const UserPrefValue* user = FindPref(prefs, prefix + "username", UserPrefValue::Kind::kString)) {
        account.hasLogin = true;
        account.login = user->text;
    }
    return true;
}

}  // namespace

// Each failed statement moves the scan past the line it began on, so the loop makes progress on
// any text and one bad line does not cost the rest.
std::map<std::string, UserPrefValue> ReadUserPrefs(std::string_view text) {
    std::map<std::string, UserPrefValue> prefs;
    PrefsScanner scanner(text);
    while (!scanner.AtEnd()) {
        const std::size_t start = scanner.Position();
        bool kept = false;
        std::string key;
        UserPrefValue value;
        if (!scanner.ReadStatement(kept, key, value)) {
            scanner.SkipLine(start);
            continue;
        }
        if (kept)
            prefs[key] = std::move(value);
    }
    return prefs;
}

// Reads into a local account, so the caller's stays untouched when no id leads to a host name.
bool SmtpAccountOfPrefs(const std::map<std::string, UserPrefValue>& prefs, MailClientSmtpAccount& account) {
    for (const std::string& id : ServerIds(prefs)) {
        MailClientSmtpAccount found;
        if (ReadServer(prefs, id, found)) {
            account = std::move(found);
            return true;
        }
    }
    return false;
}

bool ReadThunderbirdSmtpAccount(const std::string& folder, MailClientSmtpAccount& account) {
    const std::optional<std::string> ini = ReadWholeFile(folder + "/profiles.ini");
    const std::optional<std::string> profile = ini ? DefaultProfileFolder(folder, *ini) : std::nullopt;
    const std::optional<std::string> text = profile ? ReadWholeFile(*profile + "/prefs.js") : std::nullopt;
    return text && SmtpAccountOfPrefs(ReadUserPrefs(*text), account);
}

bool ReadMailClientSmtpAccounts(unsigned char* server, std::uint32_t& port, std::uint8_t& useAuthentication,
                                unsigned char* login, unsigned char* password) {
    try {
        const std::string home = StandardFolderPath(StandardFolder::Home);
        MailClientSmtpAccount account;
        if (home.empty() || !ReadThunderbirdSmtpAccount(home + "/.thunderbird", account))
            return false;
        Utf8ToPString(account.server.data(), account.server.size(), server);
        port = account.port;
        useAuthentication = account.authentication ? 1 : 0;
        // Without authentication the caller's login and password stay as they were. With it, the
        // password is set to a Pascal string of length 0.
        if (account.authentication) {
            if (account.hasLogin)
                Utf8ToPString(account.login.data(), account.login.size(), login);
            password[0] = 0;
        }
        return true;
    } catch (...) {
        // Turns any exception, such as one for lack of memory, into the answer for no account.
        return false;
    }
}

}  // namespace platform
