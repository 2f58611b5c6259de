/*
 * Checks that preferences come back as stored, what is given when none are stored, and which
 * source wins when there are several. Values are written through one preferences object and often
 * read back through a second one, which shows that they live in the store and not in the object.
 * The mail tests pass in starting values, because a setting that is found nowhere leaves the
 * caller's value as it was. The other tests cover the web user agent, window places and the last
 * group.
 */
#include "app/shell/QLRGlobalPreferences.h"

#include "tests/app/shell/ShellTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using testing_files::WriteFileText;
using testing_pstring::Bytes;
using testing_pstring::P;
using testing_shell::ShellFixture;

class QLRGlobalPreferencesTest : public ShellFixture {
protected:
    // One set of mail values in plain C++ types, used both as the caller's starting values and as
    // the expected result.
    struct Smtp {
        std::string server;
        std::int32_t port;
        bool authentication;
        std::string login;
        std::string password;
    };

    // What GetSmtpSettings gives over the values the caller started with.
    Smtp Read(const Smtp& start = {"avant", 1, true, "moi", "secret"}) {
        CPPString server = P(start.server);
        CPPString login = P(start.login);
        CPPString password = P(start.password);
        // Port and authentication are read in place, so they begin with the caller's values. The
        // three strings go through the Pascal string variables above and are converted back after
        // the call.
        Smtp read{"", start.port, start.authentication, "", ""};
        // The answer is true even when no settings and no mail client exist, so it does not tell
        // whether anything was found.
        EXPECT_TRUE(prefs.GetSmtpSettings(server, read.port, read.authentication, login, password));
        read.server = Bytes(server);
        read.login = Bytes(login);
        read.password = Bytes(password);
        return read;
    }

    // Compares field by field, so a failure names the value that differs.
    static void ExpectSmtp(const Smtp& actual, const Smtp& expected) {
        EXPECT_EQ(actual.server, expected.server);
        EXPECT_EQ(actual.port, expected.port);
        EXPECT_EQ(actual.authentication, expected.authentication);
        EXPECT_EQ(actual.login, expected.login);
        EXPECT_EQ(actual.password, expected.password);
    }

    QLR5GlobalPreferences prefs;
};

TEST_F(QLRGlobalPreferencesTest, WithoutAStoredServerTheMailClientsAccountFillsTheSmtpValues) {
    // No mail client: the caller's values stay.
    environment.Set("HOME", temp / "home");
    ExpectSmtp(Read(), {"avant", 1, true, "moi", "secret"});

    std::filesystem::create_directories(temp.Path() / "home/.thunderbird/p1");
    // The profile path is relative, so p1 is taken below .thunderbird, where prefs.js is written
    // next.
    WriteFileText(temp / "home/.thunderbird/profiles.ini", "[Profile0]\nIsRelative=1\nPath=p1\nDefault=1\n");
    WriteFileText(temp / "home/.thunderbird/p1/prefs.js",
                  "user_pref(\"mail.smtpservers\", \"smtp1\");\n"
                  "user_pref(\"mail.smtpserver.smtp1.hostname\", \"smtp.client.fr\");\n"
                  "user_pref(\"mail.smtpserver.smtp1.port\", 587);\n"
                  "user_pref(\"mail.smtpserver.smtp1.authMethod\", 1);\n");
    // The account gives server, port and authentication but no login or password, so "moi" and
    // "secret" remain from the caller. An authMethod of 1 reads as no authentication.
    ExpectSmtp(Read(), {"smtp.client.fr", 587, false, "moi", "secret"});

    // The program's own settings come first.
    ASSERT_TRUE(prefs.SetSmtpSettings(P("smtp.exemple.fr"), 25, false, P(""), P("")));
    // Stored settings replace the whole set: the login and password are emptied here, not left at
    // the caller's values as they are with the mail client's account.
    ExpectSmtp(Read(), {"smtp.exemple.fr", 25, false, "", ""});
}

TEST_F(QLRGlobalPreferencesTest, SmtpSettingsComeBackAsStored) {
    ASSERT_TRUE(prefs.SetSmtpSettings(P("smtp.exemple.fr"), 587, true, P("marie"), P("m0t de passe")));
    // The starting values are blank, so everything returned must come from the store.
    ExpectSmtp(Read({"", 0, false, "", ""}), {"smtp.exemple.fr", 587, true, "marie", "m0t de passe"});

    // A new object reads the same store.
    QLRGlobalPreferences again;
    CPPString server, login, password;
    std::int32_t port = 0;
    bool authentication = false;
    again.GetSmtpSettings(server, port, authentication, login, password);
    EXPECT_EQ(Bytes(password), "m0t de passe");
}

TEST_F(QLRGlobalPreferencesTest, TheLoginAndPasswordAreGivenOnlyWithAuthentication) {
    ASSERT_TRUE(prefs.SetSmtpSettings(P("smtp.exemple.fr"), 25, false, P("marie"), P("secret")));
    // "marie" was stored, yet the login comes back empty, and the caller's "moi" is cleared too.
    ExpectSmtp(Read(), {"smtp.exemple.fr", 25, false, "", ""});
}

TEST_F(QLRGlobalPreferencesTest, AServerAloneGivesPort25AndNoAuthentication) {
    // Writes the server's key directly, so the store has no port or authentication entry and the
    // defaults must apply.
    ASSERT_TRUE(prefs.SetString(P("QLRSMTP:Server"), P("mail.exemple.fr")));
    ExpectSmtp(Read(), {"mail.exemple.fr", 25, false, "", ""});
}

TEST_F(QLRGlobalPreferencesTest, TheWebUserAgentIsTheChosenBrowsersUnlessOneIsStored) {
    EXPECT_FALSE(prefs.HasWebUserAgent());
    ASSERT_TRUE(prefs.SetBoolean(P("QLRWebViewHasUserAgent"), true));
    EXPECT_TRUE(prefs.HasWebUserAgent());

    // The row for 0 must come first: it stores nothing, and once a later row has stored a number
    // it stays for the rest of the test. Numbers 5 and -1 get the same agent as 1.
    const struct {
        std::int32_t browser;  // 0: none stored
        const char* contains;
        // Browser agents usually carry each other's names: Chrome's also says Safari, and Opera's
        // also says Chrome. Finding the expected name is therefore not enough, and a name that
        // must be absent tells them apart.
        const char* lacks;
    } cases[] = {
        {0, "Version/17.0 Safari/", "Chrome"},     {1, "Version/17.0 Safari/", "Chrome"},
        {2, "Firefox/", "Safari"},                 {3, "OPR/", "Firefox"},
        {4, "Chrome/", "OPR"},                     {5, "Version/17.0 Safari/", "Chrome"},
        {-1, "Version/17.0 Safari/", "Chrome"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.browser);
        if (c.browser != 0) {
            ASSERT_TRUE(prefs.SetLong(P("QLRWebViewUserAgentBrowser"), c.browser));
        }
        CPPString agent;
        prefs.GetWebUserAgent(agent);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix check.
        EXPECT_EQ(Bytes(agent).rfind("Mozilla/5.0 (", 0), 0u) << Bytes(agent);
        EXPECT_NE(Bytes(agent).find(c.contains), std::string::npos) << Bytes(agent);
        EXPECT_EQ(Bytes(agent).find(c.lacks), std::string::npos) << Bytes(agent);
    }

    // Browser number -1 is still stored from the last row, so the stored text has to win over it.
    ASSERT_TRUE(prefs.SetString(P("QLRWebViewUserAgent"), P("MonNavigateur/1.0")));
    CPPString agent;
    prefs.GetWebUserAgent(agent);
    EXPECT_EQ(Bytes(agent), "MonNavigateur/1.0");
}

TEST_F(QLRGlobalPreferencesTest, WindowAndSplitterPlacesHaveDefaultsAndComeBackAsStored) {
    // Starts with values that differ from the defaults on every side, so an untouched rectangle
    // would be noticed.
    Rect position{1, 1, 1, 1};
    prefs.GetMainWindowPosition(position);
    EXPECT_EQ((std::vector<int>{position.top, position.left, position.bottom, position.right}),
              (std::vector<int>{20, 20, 780, 1260}));
    EXPECT_TRUE(prefs.IsLeftViewVisible());
    std::int32_t horizontal = 0, vertical = 0;
    prefs.GetLeftSplitterPosition(horizontal, vertical);
    EXPECT_EQ(horizontal, 220);
    EXPECT_EQ(vertical, 200);

    // A negative left edge must survive storing, without being clamped to 0.
    ASSERT_TRUE(prefs.SetMainWindowPosition(Rect{40, -30, 700, 1200}));
    ASSERT_TRUE(prefs.SetLeftViewVisible(false));
    ASSERT_TRUE(prefs.SetLeftSplitterPosition(310, 150));
    std::int32_t stored = 0;
    // Each side has a key of its own. The fallback is 0, so -30 can only have come from the store.
    ASSERT_TRUE(prefs.GetLong(P("QLRMainWindow:Position:Left"), 0, stored));
    EXPECT_EQ(stored, -30);

    QLRGlobalPreferences again;
    again.GetMainWindowPosition(position);
    EXPECT_EQ((std::vector<int>{position.top, position.left, position.bottom, position.right}),
              (std::vector<int>{40, -30, 700, 1200}));
    EXPECT_FALSE(again.IsLeftViewVisible());
    again.GetLeftSplitterPosition(horizontal, vertical);
    EXPECT_EQ(horizontal, 310);
    EXPECT_EQ(vertical, 150);
}

TEST_F(QLRGlobalPreferencesTest, TheLastGroupIsKnownOnlyWhenItsFileIsThere) {
    CPFileSpec last;
    EXPECT_FALSE(prefs.GetLastGroup(last));

    WriteFileText(temp / "Famille.grp", "");
    // The file is created first, because a stored group is reported only while its file exists.
    ASSERT_TRUE(prefs.SetLastGroup(Item("Famille.grp")));
    ASSERT_TRUE(prefs.GetLastGroup(last));
    EXPECT_EQ(FileSpecToPath(last), temp / "Famille.grp");
    {
        QLRGlobalPreferences again;
        ASSERT_TRUE(again.GetLastGroup(last));
        EXPECT_EQ(FileSpecToPath(last), temp / "Famille.grp");
    }

    std::filesystem::remove(temp / "Famille.grp");
    // The path is still in the store, but a fresh object must check the disk and refuse it.
    QLRGlobalPreferences gone;
    EXPECT_FALSE(gone.GetLastGroup(last));
}

}  // namespace
