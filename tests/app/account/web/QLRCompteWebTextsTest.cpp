// The bank site's decisions from texts alone: the balance in a selection, the download's name,
// which replies are downloads, which call-back links run, and the traced and menu texts.

#include "app/account/web/QLRCompteWebTexts.h"

#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;
namespace web = qlr_compte_web;

// Adds nothing of its own to ParisTest; the tests share no state, and each one works through a
// local table of inputs and expected results.
class CompteWebTexts : public testing_locale::ParisTest {};

TEST_F(CompteWebTexts, TheSelectedTextGivesTheBalanceOrNothing) {
    // Digits are picked out of surrounding words and signs. With a comma present, the point and
    // the space only group thousands, so "-1.234,56" gives -1234.56; without a comma the point is
    // decimal, so "1.234" gives 1.234. Text with no digit gives nothing, even a lone minus sign.
    const struct {
        const char* selected;
        std::optional<double> amount;
    } cases[] = {
        {"-1.234,56 \xDB", -1234.56},
        {"Solde : 1 234,56 EUR", 1234.56},
        {"1.234", 1.234},
        {"12,5", 12.5},
        {"-", std::nullopt},
        {"Solde indisponible", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        // No row expects 99, so a call that returns true without storing its result fails the
        // comparison below.
        double amount = 99;
        EXPECT_EQ(web::ReadBalanceText(c.selected, amount), c.amount.has_value());
        // On a refusal only the return value is checked; the table promises nothing about what the
        // amount then holds.
        if (c.amount) {
            EXPECT_DOUBLE_EQ(amount, *c.amount);
        }
    }
    // Only the first 255 kept characters count.
    double amount = 0;
    // The 7 is the 256th character. Were it read, the amount would be 7 and not 0.
    ASSERT_TRUE(web::ReadBalanceText(std::string(255, '0') + "7", amount));
    EXPECT_EQ(amount, 0);
}

TEST_F(CompteWebTexts, ADownloadIsNamedByItsKindAndKeepsItsExtension) {
    // The stem is fixed and only what follows the last point survives, so "archive.tar.gz" keeps
    // "gz". A slash or a colon after that point drops the extension, which keeps a suggested path
    // out of the name: "a.b/../../x" gives the bare stem. "PDF" comes back in lower case while
    // "Ofx" keeps its capital.
    const struct {
        const char* suggested;
        const char* name;
    } cases[] = {
        {"Releve.Ofx", "com.qlr.releve.Ofx"},
        {"Releve", "com.qlr.releve"},
        {"archive.tar.gz", "com.qlr.releve.gz"},
        {"RELEVE_MARS.PDF", "com.qlr.releve.pdf"},
        {"releve.pdf.qif", "com.qlr.releve.qif"},
        {"a.b/../../x", "com.qlr.releve"},
        {"a.x:y", "com.qlr.releve"},
        {"", "com.qlr.releve"},
    };
    for (const auto& c : cases) {
        Str255 name;
        // The Pascal string made by P lives until the end of the full expression, long enough for
        // the call; its pointer must not be kept for a later statement.
        web::MakeDownloadName(P(c.suggested).GetPtr(), name);
        EXPECT_EQ(Bytes(name), c.name) << c.suggested;
    }
    Str255 name;
    // The stem and its point take 15 characters, so the 250 letters would make 265. The last 10
    // are lost.
    web::MakeDownloadName(P("x." + std::string(250, 'e')).GetPtr(), name);
    // Byte 0 of a Pascal string is its length, and 255 is the most that byte can hold.
    EXPECT_EQ(name[0], 255) << "cut at 255";
}

TEST_F(CompteWebTexts, RepliesOfBankDataAndApplicationsAreDownloadedPlainTextShownOnlyOnTheSetHost) {
    const struct {
        const char* page;
        const char* type;
        const char* host;
        bool download;
    } cases[] = {
        {"https://www.banque.fr/releve", "application/octet-stream", "", true},
        {"https://www.banque.fr/releve", "application/pdf", "", true},
        {"https://www.banque.fr/releve", "Text/X-Bank-Data", "", true},
        {"https://www.banque.fr/releve", "text/qif", "", true},
        {"https://www.banque.fr/releve", "text/csv", "", true},
        {"https://www.banque.fr/releve", "text/plain", "", true},
        {"https://www.banque.fr/releve", "text/plain", "banque.fr", false},
        {"https://www.banque.fr/releve", "text/csv", "banque.fr", true},
        {"https://www.autre.fr/releve", "text/plain", "banque.fr", true},
        {"https://www.banque.fr/releve", "text/plain", "BANQUE.FR", true},
        {"https://www.banque.fr/releve", "text/html", "", false},
        {"https://www.banque.fr/releve", "image/png", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(web::IsBankDownloadMimeType(P(c.page).GetPtr(), P(c.type).GetPtr(), P(c.host).GetPtr()), c.download)
            << c.page << " " << c.type << " " << c.host;
}

TEST_F(CompteWebTexts, OnlyTheBanksOwnPagesRunTheModulesCommands) {
    const char site[] = "https://client.banque.fr/connexion";
    // Three things must agree before a command runs: the page's host equals the host of the site
    // address, whatever the case; the path ends in "/callback"; and the number is one of those
    // accepted, so 1025 and "xyz" are refused. The site address may lack its scheme or carry a
    // user and a port, which are set aside before comparing. An empty host on either side refuses.
    const struct {
        const char* host;
        const char* path;
        const char* query;
        const char* siteAddress;
        std::optional<std::int32_t> command;
    } cases[] = {
        {"client.banque.fr", "/app/callback", "cmd=4200", site, 4200},
        {"CLIENT.banque.fr", "/callback", "cmd=990", site, 990},
        {"client.banque.fr", "/callback", "cmd=1025", site, std::nullopt},
        {"client.banque.fr", "/callback", "cmd=xyz", site, std::nullopt},
        {"pirate.fr", "/callback", "cmd=4200", site, std::nullopt},
        {"", "/callback", "cmd=4200", site, std::nullopt},
        {"client.banque.fr", "/callback", "cmd=4200", "", std::nullopt},
        {"client.banque.fr", "/callback", "cmd=4200", "client.banque.fr/accueil", 4200},
        {"client.banque.fr", "/callback", "cmd=4200", "https://moi@client.banque.fr:8443/", 4200},
        {"client.banque.fr", "/page", "cmd=4200", site, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.host) + c.path + "?" + c.query + " on " + c.siteAddress);
        // No row expects -1, so a call that accepts the link without storing its command is
        // caught.
        std::int32_t command = -1;
        const bool runs = web::GetBankCallbackCommand(P(c.host).GetPtr(), P(c.path).GetPtr(), P(c.query).GetPtr(),
                                                      P(c.siteAddress).GetPtr(), command);
        EXPECT_EQ(runs, c.command.has_value());
        if (c.command) {
            EXPECT_EQ(command, *c.command);
        }
    }
}

TEST_F(CompteWebTexts, TheLinkTraceKeepsTheQueryNamesAndTheMenuTheFilterDate) {
    // Values are dropped and separators kept. A parameter without a name leaves only its
    // separator: "=secret&a=1" gives "&a", and the value still stays out of the trace.
    const struct {
        const char* query;
        const char* names;
    } queries[] = {
        {"compte=123456&code=9876", "compte&code"},
        {"session", "session"},
        {"=secret&a=1", "&a"},
        {"", ""},
    };
    for (const auto& c : queries) {
        Str255 names;
        web::QueryNames(P(c.query).GetPtr(), names);
        EXPECT_EQ(Bytes(names), c.names) << c.query;
    }

    // A date already in parentheses is replaced, not added to, so repeated updates do not pile up.
    // An empty date takes away the parentheses and the space before them.
    const struct {
        const char* current;
        const char* date;
        const char* text;
    } menus[] = {
        {"R\x8Einitialiser la date de filtrage ()", "15/06/2024",
         "R\x8Einitialiser la date de filtrage (15/06/2024)"},
        {"R\x8Einitialiser la date de filtrage (01/01/2024)", "", "R\x8Einitialiser la date de filtrage"},
        {"R\x8Einitialiser la date de filtrage", "15/06/2024", "R\x8Einitialiser la date de filtrage (15/06/2024)"},
    };
    for (const auto& c : menus) {
        Str255 text;
        web::MakeFilterDateText(P(c.current).GetPtr(), P(c.date).GetPtr(), text);
        EXPECT_EQ(Bytes(text), c.text) << c.current;
    }
    Str255 text;
    // The 250 letters, then a space and an opening parenthesis, make 252, which leaves room for
    // three characters of the date.
    web::MakeFilterDateText(P(std::string(250, 'x')).GetPtr(), P("15/06/2024").GetPtr(), text);
    EXPECT_EQ(Bytes(text), std::string(250, 'x') + " (15/") << "cut at 255, no room left for the parenthesis";
}

}  // namespace
