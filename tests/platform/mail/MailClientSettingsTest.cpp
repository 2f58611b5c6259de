// The mail client's outgoing server, read from Thunderbird folders written for each case under a
// home folder of the test's own.

#include "platform/mail/MailClientSettings.h"
#include "tests/testing/ScopedEnvironment.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

using testing_files::TempFolder;
using testing_files::WriteFileText;
using PString = unsigned char[256];

// The first byte holds the length and the text follows without a terminator: "avant.fr" is stored
// as 8 and then its 8 bytes. With one byte for the length and 256 in all, the text may have at
// most 255 bytes.
void SetPString(PString text, const std::string& bytes) {
    text[0] = static_cast<unsigned char>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), text + 1);
}

// The length byte alone decides where the text ends, so bytes left over from a longer earlier
// value don't show.
std::string Bytes(const PString text) {
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

constexpr char kOneProfile[] = "[General]\nStartWithLastProfile=1\n\n[Profile0]\nName=default\nIsRelative=1\n"
                               "Path=abcd.default\nDefault=1\n";

// Two servers, the second the default, as Thunderbird writes them.
constexpr char kTwoServers[] =
    "// Mozilla User Preferences\n"
    "user_pref(\"mail.smtp.defaultserver\", \"smtp2\");\n"
    "user_pref(\"mail.smtpservers\", \"smtp1,smtp2\");\n"
    "user_pref(\"mail.smtpserver.smtp1.hostname\", \"smtp.premier.fr\");\n"
    "user_pref(\"mail.smtpserver.smtp2.hostname\", \"smtp.exemple.fr\");\n"
    "user_pref(\"mail.smtpserver.smtp2.port\", 587);\n"
    "user_pref(\"mail.smtpserver.smtp2.authMethod\", 3);\n"
    "user_pref(\"mail.smtpserver.smtp2.username\", \"durand\");\n";

// The defaults are what the caller holds before the call. They are unlike any answer expected from
// the files, so a field left alone can be told from one that was written.
struct Outputs {
    std::string server = "avant.fr";
    std::uint32_t port = 99;
    std::uint8_t authentication = 7;
    std::string login = "ancien";
    std::string password = "ancien-mot";
};

struct Profile {
    std::string ini;
    std::string folder;  // of prefs.js, under .thunderbird
    std::string prefs;
};

// Each case writes a Thunderbird folder, fills the outputs with old values, calls the reader once
// and compares all five outputs. Success and failure are both checked this way, because a failure
// must leave the outputs as they were.
TEST(MailClientSettings, TheDefaultProfilesDefaultServerFillsTheOutputs) {
    struct Case {
        const char* what;
        std::optional<Profile> profile;
        bool found;
        Outputs expected;
    };
    // The expected values show the rules for what the prefs leave out. A port that is missing or 0
    // becomes 25. Methods 3, 4 and none at all give authentication 1, while method 1 gives 0.
    // Without a user name the former login stays. The former password is emptied when
    // authentication is 1 and kept when it is 0. In the second case smtp1 is listed first but has
    // no host name, so smtp3 is taken, and the space before it in the list does no harm.
    const Case cases[] = {
        {"the default server rather than the first listed", Profile{kOneProfile, "abcd.default", kTwoServers}, true,
         {"smtp.exemple.fr", 587, 1, "durand", ""}},
        {"without a default, the first server with a host name",
         Profile{kOneProfile, "abcd.default",
                 "user_pref(\"mail.smtpservers\", \"smtp1, smtp3\");\n"
                 "user_pref(\"mail.smtpserver.smtp3.hostname\", \"smtp.second.fr\");\n"
                 "user_pref(\"mail.smtpserver.smtp3.authMethod\", 1);\n"},
         true, {"smtp.second.fr", 25, 0, "ancien", "ancien-mot"}},
        {"a port of 0 is the default one",
         Profile{kOneProfile, "abcd.default",
                 "user_pref(\"mail.smtpservers\", \"smtp1\");\n"
                 "user_pref(\"mail.smtpserver.smtp1.hostname\", \"smtp.exemple.fr\");\n"
                 "user_pref(\"mail.smtpserver.smtp1.port\", 0);\n"
                 "user_pref(\"mail.smtpserver.smtp1.authMethod\", 4);\n"},
         true, {"smtp.exemple.fr", 25, 1, "ancien", ""}},
        {"no authentication method: Thunderbird's own default, a password",
         Profile{kOneProfile, "abcd.default",
                 "user_pref(\"mail.smtpservers\", \"smtp1\");\n"
                 "user_pref(\"mail.smtpserver.smtp1.hostname\", \"smtp.exemple.fr\");\n"},
         true, {"smtp.exemple.fr", 25, 1, "ancien", ""}},
        {"the installation's default profile rather than the one marked default",
         Profile{"[Install4F96D1932A9F858E]\nDefault=efgh.default-release\nLocked=1\n\n" + std::string(kOneProfile) +
                     "\n[Profile1]\nName=default-release\nIsRelative=1\nPath=efgh.default-release\n",
                 "efgh.default-release",
                 "user_pref(\"mail.smtpservers\", \"smtp1\");\n"
                 "user_pref(\"mail.smtpserver.smtp1.hostname\", \"smtp.install.fr\");\n"},
         true, {"smtp.install.fr", 25, 1, "ancien", ""}},
        {"a server list without host names", Profile{kOneProfile, "abcd.default",
                                                     "user_pref(\"mail.smtpservers\", \"smtp1\");\n"},
         false, {}},
        {"a profile without prefs.js", Profile{kOneProfile, "autre", kTwoServers}, false, {}},
        {"a profile path leaving the folder", Profile{"[Profile0]\nIsRelative=1\nPath=../voisin\n", "../voisin",
                                                      kTwoServers},
         false, {}},
        {"no profile at all", std::nullopt, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder home;
        const std::filesystem::path folder = home.Path() / ".thunderbird";
        if (c.profile) {
            // This folder is made in each case with a profile, so that when prefs.js is written
            // elsewhere, in "autre", the profile's own folder exists and the file alone is
            // lacking.
            std::filesystem::create_directories(folder / "abcd.default");
            // For "../voisin" this makes a folder beside .thunderbird, with a readable prefs.js in
            // it. The refusal expected there therefore comes from the path and not from a missing
            // file.
            std::filesystem::create_directories(folder / c.profile->folder);
            WriteFileText((folder / "profiles.ini").string(), c.profile->ini);
            WriteFileText((folder / c.profile->folder / "prefs.js").string(), c.profile->prefs);
        }
        testing_environment::ScopedEnvironment environment;
        // HOME leads the reader to the temporary folder; otherwise the result would depend on the
        // mail settings of whoever runs the tests.
        environment.Set("HOME", home.Path().string());
        Outputs outputs;
        PString server, login, password;
        // The texts must be filled before the call, since the length bytes of the arrays are
        // otherwise uninitialised and the cases that keep a former value would have nothing to
        // compare.
        SetPString(server, outputs.server);
        SetPString(login, outputs.login);
        SetPString(password, outputs.password);
        EXPECT_EQ(platform::ReadMailClientSmtpAccounts(server, outputs.port, outputs.authentication, login, password),
                  c.found);
        // When nothing is found, the comparison is with a fresh set of the old values, so each
        // output must have come through the call unchanged.
        const Outputs expected = c.found ? c.expected : Outputs{};
        EXPECT_EQ(Bytes(server), expected.server);
        EXPECT_EQ(outputs.port, expected.port);
        EXPECT_EQ(outputs.authentication, expected.authentication);
        EXPECT_EQ(Bytes(login), expected.login);
        EXPECT_EQ(Bytes(password), expected.password) << "the mail client's password is never read";
    }
}

// The text mixes lines to be read with lines to be left out. Those left out are the one inside a
// comment, the pref line, the string without its closing quote, the integer too large for 32 bits
// and the lone half of a surrogate pair. Each is dropped by itself, and the lines after it are
// still read.
TEST(MailClientSettings, PrefsLinesAreReadWithTheirValuesAndOthersLeftOut) {
    const auto prefs = platform::ReadUserPrefs(
        "# Mozilla User Preferences\n"
        "/* Ne pas modifier.\n user_pref(\"dans.commentaire\", 1); */\n"
        "user_pref(\"texte\", \"a \\\"cit\\u00E9\\\" \\\\ fin\");\n"
        "user_pref( 'simple' , 'x' ) ;\n"
        "user_pref(\"entier\", -42);\n"
        "user_pref(\"vrai\", true); user_pref(\"faux\", false);\n"
        "pref(\"defaut\", 1);\n"
        "user_pref(\"coupe\", \"sans fin);\n"
        "user_pref(\"trop.grand\", 123456789012);\n"
        "user_pref(\"remplace\", 1);\nuser_pref(\"remplace\", 2);\n"
        "user_pref(\"surrogate\", \"\\uD83D\\uDE00\");\n"
        "user_pref(\"demi\", \"\\uD83D\");\n");
    using Kind = platform::UserPrefValue::Kind;
    // Seven names remain: texte, simple, entier, vrai, faux, remplace and surrogate. The count
    // would also show a line accepted by mistake under some other name.
    ASSERT_EQ(prefs.size(), 7u);
    EXPECT_EQ(prefs.at("texte").text, "a \"cit\xC3\xA9\" \\ fin");
    EXPECT_EQ(prefs.at("simple").text, "x");
    EXPECT_EQ(prefs.at("entier").kind, Kind::kInteger);
    EXPECT_EQ(prefs.at("entier").integer, -42);
    EXPECT_TRUE(prefs.at("vrai").boolean);
    EXPECT_EQ(prefs.at("faux").kind, Kind::kBoolean);
    EXPECT_FALSE(prefs.at("faux").boolean);
    // The name is given twice, first with 1 and then with 2, and the later line wins.
    EXPECT_EQ(prefs.at("remplace").integer, 2);
    // The halves D83D and DE00 form the single character U+1F600, which takes four bytes in UTF-8;
    // encoded one by one they would give six bytes that aren't valid UTF-8.
    EXPECT_EQ(prefs.at("surrogate").text, "\xF0\x9F\x98\x80");
    EXPECT_EQ(prefs.count("defaut"), 0u) << "only the user's own values";
}

}  // namespace
