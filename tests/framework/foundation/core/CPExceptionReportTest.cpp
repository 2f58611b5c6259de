/*
 * Throws different kinds of failure, catches them and checks which alert the two reporting
 * functions show. Neither function is given the exception: each looks at the one being handled, so
 * it has to be called inside the catch block. Both run through the same table loop, which makes
 * their differing rules easy to compare.
 */
#include "framework/foundation/core/CPExceptionReport.h"

#include "framework/foundation/core/CPException.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

using testing_prompts::ScriptedPrompts;
using testing_pstring::P;

namespace {

// Alerts are compared as UTF-8, where the no-break space takes two bytes; the Pascal strings of
// the exceptions hold it in one, 0xCA.
const std::string kNbsp = "\xC2\xA0";
const std::string kGeneral = "Une erreur est intervenue" + kNbsp + "!";  // 258/1
const std::string kSiteMessage = "Une erreur de fichier est intervenue" + kNbsp + "!";  // 258/3, the site's own

struct Case {
    const char* what;
    std::function<void()> raise;
    std::optional<std::string> shown;  // none: silent
};

template <typename Report>
void ExpectReports(const std::vector<Case>& cases, Report report) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new script for each case keeps Shown() down to the alerts of that case.
        ScriptedPrompts prompts;
        if (c.shown)
            prompts.ExpectAlert(*c.shown);
        try {
            c.raise();
        } catch (...) {
            report();
        }
        if (c.shown) {
            // Stops the test before the indexing below if no alert was shown.
            ASSERT_EQ(prompts.Shown().size(), 1u);
            EXPECT_EQ(prompts.Shown()[0].style, platform::AlertStyle::Warning);
        }
    }
}

// Code 0 is silent, code 1 shows the text alone, and other codes put their number in front, as in
// "Erreur : 9, ". A CPException brings its own text, while a bare code takes the entry named by
// the call, 258/3 here.
TEST(ReportCurrentException, FollowsTheCatchSiteRule) {
    ExpectReports(
        {
            {"exception code 0", [] { throw CPException::FromCodeAndMessage(0, P("vu")); }, std::nullopt},
            {"exception code 1", [] { throw CPException::FromMessage(P("Compte introuvable")); },
             "Compte introuvable"},
            {"exception other code", [] { throw CPException::FromCode(-43); }, "Erreur : -43, " + kGeneral},
            {"bare code 0", [] { ThrowBareCode(0); }, std::nullopt},
            {"bare code 1", [] { ThrowBareCode(1); }, kSiteMessage},
            {"bare other code", [] { ThrowBareCode(9); }, "Erreur : 9, " + kSiteMessage},
            {"anything else", [] { throw std::runtime_error("x"); }, std::nullopt},
        },
        [] { ReportCurrentException(258, 3); });
}

// Unlike the catch-site rule, code 1 gets its number too, and an unrelated exception shows the
// general text instead of nothing.
TEST(ReportCurrentActionException, ShowsEveryNonZeroCodeAsAnError) {
    ExpectReports(
        {
            {"exception code 0", [] { throw CPException::FromCodeAndMessage(0, P("vu")); }, std::nullopt},
            {"exception code 1", [] { throw CPException::FromMessage(P("Compte introuvable")); },
             "Erreur : 1, Compte introuvable"},
            {"exception other code", [] { throw CPException::FromCodeAndMessage(-108, P("M\x8Emoire")); },
             "Erreur : -108, M\xC3\xA9moire"},
            {"bare code 0", [] { ThrowBareCode(0); }, std::nullopt},
            {"bare code 1", [] { ThrowBareCode(1); }, "Erreur : 1, " + kGeneral},
            {"bare other code", [] { ThrowBareCode(8); }, "Erreur : 8, " + kGeneral},
            {"anything else", [] { throw std::runtime_error("x"); }, kGeneral},
        },
        [] { ReportCurrentActionException(); });
}

// A bare rethrow with no exception in flight would end the program, so both functions must cope
// with having none.
TEST(ReportCurrentException, OutsideACatchBlockShowsNothing) {
    ScriptedPrompts prompts;
    ReportCurrentException(258, 1);
    ReportCurrentActionException();
    EXPECT_TRUE(prompts.Shown().empty());
}

}  // namespace
