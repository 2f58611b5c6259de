/*
 * Writes the two sample groups into a temporary folder, then reads them back through the
 * application's own documents to check accounts, statuses, balances, transfers, invoices and VAT
 * returns. The fixture sets the locale, time zone, clock, preferences and data folders before a
 * test writes anything, and restores them afterwards. Apart from the last, the tests call Write
 * and then Open, which returns the accounts by name and sets the shared group pointer; both are
 * used only until CloseGroup, which comes before another group is opened. The last test runs the
 * command-line program twice instead and compares the files of both runs.
 */
#include "tools/samples/SampleGroups.h"

#include "app/shell/QLRContainer.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/DateText.h"
#include "platform/files/FileReference.h"
#include "platform/resources/ResourceFile.h"
#include "platform/settings/PreferenceStore.h"
#include "platform/text/TextServices.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. It is handed to the spawned command, which thus
// sees the XDG folders set by the fixture.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_files::ReadFileText;
using testing_files::Spec;

const std::string kOurs = "org.quillora.Quillora";
// A group's name is used three times: for its folder, for the .soc file inside, and in the list
// that SampleGroupNames returns.
const std::string kFamille = "Famille Martin";
const std::string kMenuiserie = "Menuiserie Durand";

std::string Text(const unsigned char* pstring) {
    return platform::PStringToUtf8(pstring);
}

// Gives an empty text for id 0, for a missing set and for an id the set lacks. The tests rely on
// this to find an operation that points to a list entry which does not exist.
std::string NameIn(CPResourceSet* set, std::uint16_t id) {
    Str255 name;
    // Makes a valid empty Pascal string, since GetName is skipped when there is nothing to look
    // up.
    name[0] = 0;
    if (id != 0 && set != nullptr && set->Exists(static_cast<std::int16_t>(id)))
        set->GetName(static_cast<std::int16_t>(id), name);
    return Text(name);
}

// One operation as the tests look at it.
struct Seen {
    Operation operation;
    std::string label;
    std::string categorie;
    std::string tiers;
    std::string mode;
};

std::vector<Seen> Operations(QLRCompte& compte) {
    std::vector<Seen> seen;
    Operation operation;
    std::uint32_t position = 0;
    // The position is the cursor that FirstOperation sets and NextOperation moves on. An account
    // without operations fails the first call and gives an empty list.
    for (bool more = compte.FirstOperation(operation, position); more; more = compte.NextOperation(operation, position))
        seen.push_back({operation, Text(operation.libelle), NameIn(compte.GetCategoriesSet(), operation.categorie),
                        NameIn(compte.GetTiersSet(), operation.tiers), NameIn(compte.GetModesSet(), operation.mode)});
    return seen;
}

// The receipt of an invoice not yet paid: planned whatever its date.
bool UnpaidReceipt(const Operation& operation) {
    return operation.facture != 0 && operation.status == operation_status::kPlanned;
}

// What reads the samples back: the application's documents without windows.
class Reader final : public QLR6Container {};

// fr_FR in Paris on 15 May 2024, with data folders of the test's own: the installed data holds the
// application's default payment modes, as the build installs them.
class SampleGroupsTest : public ::testing::Test {
protected:
    SampleGroupsTest() {
        testing_locale::UseLocale("fr_FR");
        platform::SetTimeZoneOverride("Europe/Paris");
        platform::SetClockOverride(testing_locale::kMay15Noon);
        platform::SetPreferencesFileOverride(temp / "prefs.ini");
        // The application looks for its files through these three variables, so the tests neither
        // read nor change the data of the person running them.
        Set("XDG_DATA_HOME", temp / "data");
        Set("XDG_CONFIG_HOME", temp / "config");
        Set("XDG_DATA_DIRS", temp / "installed");
        // The parent folders must exist before the copy: a recursive fs::copy creates the
        // destination folder but not those above it.
        fs::create_directories(temp.Path() / "installed" / kOurs);
        fs::copy(fs::path(QLR_APP_DATA) / "Mod\xC3\xA8les", temp.Path() / "installed" / kOurs / "Mod\xC3\xA8les",
                 fs::copy_options::recursive);
        fs::create_directories(temp.Path() / "out");
    }
    ~SampleGroupsTest() override {
        // The group is closed first, while the folders, the clock and the locale it was opened
        // under are still in force.
        reader.CloseGroup();
        // A variable that had a value gets it back, and one that was not set is removed again
        // instead of being left empty.
        for (const auto& [name, value] : saved)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
        platform::SetPreferencesFileOverride("");
        platform::ResetClockOverride();
        platform::SetTimeZoneOverride("");
        testing_locale::UseLocale("");
    }

    void Set(const std::string& name, const std::string& value) {
        // The former value is copied into a string before setenv, which may invalidate the pointer
        // that getenv returned. As emplace keeps an existing entry, a second Set of the same name
        // would still restore the very first value.
        const char* former = std::getenv(name.c_str());
        saved.emplace(name, former != nullptr ? std::optional<std::string>(former) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }

    void Write(const std::string& folder) {
        std::string error;
        // A failed ASSERT returns only from this helper, so the calling test goes on, and its own
        // checks on the opened group must stop it.
        ASSERT_TRUE(WriteSampleGroups(folder, error)) << error;
        EXPECT_EQ(error, "");
    }

    // The group <folder>/<name>/<name>.soc, opened, and its accounts by name.
    std::map<std::string, QLRCompte*> Open(const std::string& folder, const std::string& name) {
        std::map<std::string, QLRCompte*> comptes;
        // Checks here are EXPECT and not ASSERT, because GoogleTest's ASSERT macros cannot be used
        // in a function that returns a value. A failure is recorded and the caller gets the
        // accounts found so far.
        EXPECT_TRUE(reader.OpenGroup(Spec(folder + "/" + name + "/" + name + ".soc"), false));
        if (reader.GetUserPreferences() == nullptr)
            return comptes;
        // A side effect that the tests use: the group's document stays reachable through the
        // member after Open returns.
        group = reader.GetUserPreferences()->GetGroupDocument();
        // Account positions start at 1 and include the count itself.
        for (std::int32_t position = 1; position <= group->CountComptes(); ++position) {
            QLRCompte* compte = group->OpenCompte(position, false);
            EXPECT_NE(compte, nullptr) << name << " " << position;
            if (compte == nullptr)
                continue;
            CPFileSpec file;
            compte->GetFileSpec(file);
            // The key is the file's name without folder and extension, so the tests find an
            // account by what is on the disk.
            comptes[fs::path(FileSpecToPath(file)).stem().string()] = compte;
        }
        return comptes;
    }

    static CPDate Day(std::uint16_t day, std::uint16_t month, std::uint16_t year) {
        return MakeCPDate(day, month, year);
    }

    // Declared before the reader, and so destroyed after it: the files are still there while the
    // reader goes away.
    testing_files::TempFolder temp;
    std::map<std::string, std::optional<std::string>> saved;
    Reader reader;
    // Not owned. Open sets it, and after CloseGroup it must not be used until the next Open.
    QLRUserPreferences* group = nullptr;
};

TEST_F(SampleGroupsTest, EachGroupHasItsAccountsOfTheRightTypesAndLists) {
    Write(temp / "out");
    EXPECT_EQ(SampleGroupNames(), (std::vector<std::string>{kFamille, kMenuiserie}));
    for (const std::string& name : SampleGroupNames())
        EXPECT_TRUE(fs::is_regular_file(temp.Path() / "out" / name / (name + ".soc"))) << name;
    // The hidden working folder in which the groups are made must be gone once they are written.
    EXPECT_FALSE(fs::exists(temp.Path() / "out" / ".exemples-en-cours"));

    // The cases of one group must stay together, because the group is reopened only when the name
    // differs from the previous case.
    const struct {
        std::string group;
        std::string compte;
        std::uint8_t type;
        double report;
        std::set<std::string> modes;
    } cases[] = {
        {kFamille, "Compte courant", 1, 3940.25,
         {"Ch\xC3\xA8que", "Carte bancaire", "Virement", "Pr\xC3\xA9l\xC3\xA8vement", "D\xC3\xA9p\xC3\xB4t",
          "Retrait"}},
        {kFamille, "Livret A", 2, 6500.00, {"Virement", "D\xC3\xA9p\xC3\xB4t", "Retrait", "Int\xC3\xA9r\xC3\xAAts"}},
        {kFamille, "Esp\xC3\xA8" "ces", 5, 120.00, {"Esp\xC3\xA8" "ces", "D\xC3\xA9p\xC3\xB4t", "Retrait"}},
        {kMenuiserie, "Compte professionnel", 1, 14250.00,
         {"Ch\xC3\xA8que", "Carte bancaire", "Virement", "Pr\xC3\xA9l\xC3\xA8vement", "D\xC3\xA9p\xC3\xB4t",
          "Retrait"}},
    };
    std::string opened;
    std::map<std::string, QLRCompte*> comptes;
    for (const auto& c : cases) {
        if (c.group != opened) {
            // Also called before the first group, when none is open yet. The old account pointers
            // are replaced straight afterwards.
            reader.CloseGroup();
            comptes = Open(temp / "out", c.group);
            opened = c.group;
            EXPECT_EQ(static_cast<std::size_t>(group->CountComptes()), c.group == kFamille ? 3u : 1u);
            // The joinery bills VAT: France's rates are in its group, ready to be applied.
            std::set<std::string> rates;
            CPResourceSet& set = *group->GetTauxTVASet();
            for (std::int32_t i = 1; i <= set.CountResources(); ++i)
                rates.insert(NameIn(&set, static_cast<std::uint16_t>(set.GetIDAt(i, false))));
            // Compared as sets, so the order of the rates does not matter, but a missing or
            // additional name fails. Some names are split after a hex escape because the next
            // letter, such as the d of "diaire", is itself a hex digit.
            const std::set<std::string> france = {
                "Taux normal 20 %", "Taux interm\xC3\xA9" "diaire 10 %", "Taux r\xC3\xA9" "duit 5,5 %",
                "Taux particulier 2,1 %", "Achats 20 %", "Achats 10 %", "Achats 5,5 %", "Achats 2,1 %",
                "Achats prestations 20 %", "Achats prestations 10 %", "Achats prestations 5,5 %",
                "Achats prestations 2,1 %", "Achats immobilis\xC3\xA9s 20 %",
                "Achats prest. immo. 20 %"};
            EXPECT_EQ(rates, c.group == kFamille ? std::set<std::string>{} : france) << c.group;
        }
        // Needed before the lookup below: operator[] would insert a null pointer for a missing
        // account, and the next line would dereference it.
        ASSERT_TRUE(comptes.count(c.compte)) << c.compte;
        QLRCompte& compte = *comptes[c.compte];
        EXPECT_EQ(compte.GetType(), c.type) << c.compte;
        MontantSet report;
        compte.GetReport(report);
        EXPECT_DOUBLE_EQ(report.pointe, c.report) << c.compte;
        std::set<std::string> modes;
        for (std::int32_t i = 1; i <= compte.GetModesSet()->CountResources(); ++i)
            modes.insert(NameIn(compte.GetModesSet(), static_cast<std::uint16_t>(compte.GetModesSet()->GetIDAt(i, false))));
        EXPECT_EQ(modes, c.modes) << c.compte;
        // Every operation names a category of its account, and none names a list entry it lacks;
        // an invoice's receipt still to come takes its mode once paid.
        for (const Seen& seen : Operations(compte)) {
            // Both sides agree for id 0 without a name and for another id with a name. They differ
            // when an id leads to no name, for instance because its resource is missing.
            EXPECT_EQ(seen.operation.categorie == 0, seen.categorie.empty()) << c.compte << " " << seen.label;
            EXPECT_EQ(seen.operation.tiers == 0, seen.tiers.empty()) << c.compte << " " << seen.label;
            if (!UnpaidReceipt(seen.operation)) {
                EXPECT_FALSE(seen.mode.empty()) << c.compte << " " << seen.label;
            }
            // The month is stored beside the date, so the two must be kept in step.
            EXPECT_EQ(seen.operation.mois, GetCPDateMonth(seen.operation.date)) << seen.label;
        }
    }
}

TEST_F(SampleGroupsTest, TheYearEndsWithTodaysMonthReconciledPastStatementsPlannedAfterToday) {
    Write(temp / "out");
    // The samples cover twelve months, from 1 June 2023 up to but not including 1 June 2024.
    // Statements stop before 1 April, and the fixture's clock makes today 15 May.
    const CPDate first = Day(1, 6, 2023);
    const CPDate statementsEnd = Day(1, 4, 2024);
    const CPDate today = GetCurrentCPDate();
    for (const std::string& name : SampleGroupNames()) {
        reader.CloseGroup();
        // The returned map lives as long as the loop, since the range expression is kept until it
        // ends.
        for (const auto& [compteName, compte] : Open(temp / "out", name)) {
            std::map<std::uint8_t, int> statuses;
            std::set<std::uint16_t> months;
            for (const Seen& seen : Operations(*compte)) {
                const Operation& operation = seen.operation;
                const std::string what = compteName + " " + seen.label;
                EXPECT_GE(CompareCPDates(operation.date, first, false), 0) << what;
                EXPECT_LT(CompareCPDates(operation.date, Day(1, 6, 2024), false), 0) << what;
                months.insert(GetCPDateMonth(operation.date));
                ++statuses[operation.status];
                // An operation dated today does not count as future, so it must already be more
                // than planned unless it is an unpaid receipt.
                const bool future = CompareCPDates(operation.date, today, false) > 0;
                // An invoice still due has its receipt planned, dated the invoice's day.
                EXPECT_EQ(operation.status == operation_status::kPlanned, future || UnpaidReceipt(operation)) << what;
                // Cash has no statement: what a transfer brings in is final at once.
                if (compte->GetType() == 5) {
                    // In the cash account an operation is reconciled exactly when it has a
                    // transfer's target key and is not in the future; other cash operations must
                    // not be.
                    EXPECT_EQ(operation.status == operation_status::kReconciled,
                              operation.virementTargetKey != 0 && !future)
                        << what;
                } else if (operation.status == operation_status::kReconciled) {
                    EXPECT_LT(CompareCPDates(operation.date, statementsEnd, false), 0) << what;
                    // Reconciling is dated the last day of the operation's month: one of 12
                    // November is ticked on 30 November.
                    EXPECT_TRUE(EqualCPDates(operation.datePointe, GetLastDayOfMonth(operation.date), false)) << what;
                    // Statements are numbered from June, the first month: June gives 6 - 5 = 1 and
                    // December 7, then January gives 1 + 7 = 8 and March 10.
                    const int month = GetCPDateMonth(operation.date);
                    EXPECT_EQ(Text(operation.releve), std::to_string(month >= 6 ? month - 5 : month + 7)) << what;
                } else if (!future) {
                    // Whatever is neither reconciled nor in the future must date from April or
                    // later, so no operation from the months with statements is left open.
                    EXPECT_GE(CompareCPDates(operation.date, statementsEnd, false), 0) << what;
                }
            }
            // Each account must have at least one operation in every one of the twelve months.
            EXPECT_EQ(months.size(), 12u) << compteName;
            EXPECT_GT(statuses[operation_status::kReconciled], 0) << compteName;
            EXPECT_GT(statuses[operation_status::kCommitted], 0) << compteName;
            // The savings account is left out because it need not have a planned operation.
            if (compteName != "Livret A") {
                EXPECT_GT(statuses[operation_status::kPlanned], 0) << compteName;
            }
        }
    }
}

TEST_F(SampleGroupsTest, TransfersHaveTheirMirrorAndTheBalancesStayPlausible) {
    Write(temp / "out");
    std::map<std::string, QLRCompte*> comptes = Open(temp / "out", kFamille);
    ASSERT_EQ(comptes.size(), 3u);
    int transfers = 0;
    for (const auto& [name, compte] : comptes) {
        for (const Seen& seen : Operations(*compte)) {
            if (seen.operation.virementId == 0)
                continue;
            ++transfers;
            bool mirrored = false;
            for (const auto& [otherName, other] : comptes) {
                Operation mirror;
                std::uint32_t at = 0;
                // The operation's own account is passed over, since the search by key would find
                // the operation itself there and every transfer would seem mirrored.
                if (other == compte || !other->FindOperationByVirementKey(seen.operation.virementKey, at, mirror))
                    continue;
                mirrored = true;
                // What leaves one account enters the other on the same day: the amounts are
                // opposite and the dates equal.
                EXPECT_DOUBLE_EQ(mirror.montant, -seen.operation.montant) << seen.label;
                EXPECT_TRUE(EqualCPDates(mirror.date, seen.operation.date, false)) << seen.label;
            }
            EXPECT_TRUE(mirrored) << name << " " << seen.label;
        }
    }
    // Counts the operations that have a virementId, 25 in all. If both sides of each pair were
    // counted, the total would be even.
    EXPECT_EQ(transfers, 12 + 12 + 1);

    // Day by day, no account runs dry; after twelve months the current account neither hoards
    // nor has spent its start.
    for (const auto& [name, compte] : comptes) {
        std::vector<Seen> seen = Operations(*compte);
        // The balance is followed by date, whatever the order of storage. The stable sort keeps
        // operations of the same day in the order they were read.
        std::stable_sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) {
            return CompareCPDates(a.operation.date, b.operation.date, false) < 0;
        });
        MontantSet report;
        compte->GetReport(report);
        double balance = report.pointe;
        // Starts at the opening balance, so that this counts as a low point too.
        double lowest = balance;
        for (const Seen& one : seen) {
            // Planned operations are added as well, so the balance at the end is that of the whole
            // year, not of today.
            balance += one.operation.montant;
            lowest = std::min(lowest, balance);
        }
        EXPECT_GE(lowest, 0.0) << name;
        if (name == "Compte courant") {
            // From an opening balance of 3940.25, the year must end above that figure and below
            // 9940.25.
            EXPECT_GT(balance, report.pointe) << name;
            EXPECT_LT(balance, report.pointe + 6000.0) << name;
        }
    }
    reader.CloseGroup();
    comptes = Open(temp / "out", kMenuiserie);
    MontantSet soldes;
    comptes["Compte professionnel"]->GetReportPlusTotal(soldes);
    // The three parts are planned, committed and reconciled money; their sum is the balance once
    // everything has gone through.
    EXPECT_GT(soldes.prevu + soldes.engage + soldes.pointe, 2000.0);
}

// Neither sample is an artist-author's: a person opens the copy made at build time in a later year,
// and the group's opening, its yearly reminder among its steps, asks and shows nothing.
TEST_F(SampleGroupsTest, OpenedInALaterYearEachGroupShowsNoAlert) {
    Write(temp / "out");
    platform::SetClockOverride(testing_locale::kMay15Noon + 240 * 86400);  // 10 January 2025
    for (const std::string& name : SampleGroupNames()) {
        // No answer is scripted, and the prompts are in place before the group is closed and
        // opened, so a question from either step is recorded.
        testing_prompts::ScriptedPrompts prompts;
        reader.CloseGroup();
        EXPECT_FALSE(Open(temp / "out", name).empty()) << name;
        // Comparing the messages instead of their number makes a failure show the text of the
        // unexpected alert.
        std::vector<std::string> shown;
        for (const testing_prompts::ShownPrompt& prompt : prompts.Shown())
            shown.push_back(prompt.message);
        EXPECT_EQ(shown, std::vector<std::string>{}) << name;
    }
}

// The joinery's documents by kind, in date order.
struct Documents {
    std::vector<FactureHeader> quotes;
    std::vector<FactureHeader> invoices;
};

Documents DocumentsOf(QLRUserPreferences& group) {
    Documents found;
    FactureHeader header;
    std::uint32_t position = 0;
    // The position is a cursor here too. Only the state kDevis makes a quote; a document in
    // another state is put with the invoices.
    for (bool more = group.FirstFacture(header, position); more; more = group.NextFacture(header, position))
        (header.etat == FactureHeader::kDevis ? found.quotes : found.invoices).push_back(header);
    // Sorts both lists in place through pointers. Documents of the same day keep the order in
    // which the group gave them.
    for (auto* kind : {&found.quotes, &found.invoices})
        std::stable_sort(kind->begin(), kind->end(), [](const FactureHeader& a, const FactureHeader& b) {
            return CompareCPDates(a.GetDocumentDate(), b.GetDocumentDate(), false) < 0;
        });
    return found;
}

// The counter a document's number ends with, in its last four digits.
int Counter(const unsigned char* number) {
    const std::string text = Text(number);
    // A number ending in 0034 gives 34. One of four characters or fewer gives -1, which matches no
    // expected counter.
    return text.size() > 4 ? std::stoi(text.substr(text.size() - 4)) : -1;
}

TEST_F(SampleGroupsTest, TheJoineryIsATradeWhoseInvoicesAreNumberedPaidAndLinkedToTheirReceipts) {
    Write(temp / "out");
    std::map<std::string, QLRCompte*> comptes = Open(temp / "out", kMenuiserie);
    ASSERT_TRUE(comptes.count("Compte professionnel"));
    QLRCompte& banque = *comptes["Compte professionnel"];
    EXPECT_EQ(group->GetRegimeTva(), 1u) << "TVA applicable";
    EXPECT_TRUE(banque.HasTVA());

    const Documents documents = DocumentsOf(*group);
    // A quote of this month waits; the one of March was accepted and became April's second invoice.
    ASSERT_EQ(documents.quotes.size(), 1u);
    EXPECT_EQ(documents.quotes[0].etatDevis, 1);
    EXPECT_TRUE(EqualCPDates(documents.quotes[0].date_devis, Day(3, 5, 2024), false));
    // Three invoices a month from June to April, and May's first: those before April paid, then
    // April's first; April's second paid in part, its third and May's due.
    ASSERT_EQ(documents.invoices.size(), 11u * 3u + 1u);
    std::map<std::string, int> states;
    int expected = 0;
    // Begins with the waiting quote's counter; the accepted quote is no longer in the list, so its
    // counter comes from the invoice that took it over.
    std::set<int> quoteCounters = {Counter(documents.quotes[0].no_devis)};
    for (const FactureHeader& invoice : documents.invoices) {
        const std::string number = Text(invoice.numero);
        // As the invoices are in date order, their counters must run from 1 to 34 without a gap or
        // a repeat.
        EXPECT_EQ(Counter(invoice.numero), ++expected) << number << ": the numbers follow the dates";
        if (invoice.no_devis[0] != 0)
            quoteCounters.insert(Counter(invoice.no_devis));
        // The paid flag decides first. Otherwise a balance equal to the total, within half a cent,
        // means nothing was received, and a smaller one means a part was.
        const std::string state = invoice.soldee != 0                           ? "paid"
                                  : std::fabs(invoice.solde - invoice.total_ttc) < 0.005 ? "due"
                                                                                 : "partly paid";
        ++states[state];
        // Each has its receipt in the bank account, of its amount, paid or planned as it stands.
        Operation receipt;
        std::uint32_t at = 0;
        // The invoice gives the operation's id and the operation gives the invoice's id back, so
        // the link is checked from both ends.
        ASSERT_TRUE(banque.FindOperationById(invoice.operation, receipt, at)) << number;
        EXPECT_EQ(receipt.facture, invoice.header.dataID) << number;
        EXPECT_EQ(Text(receipt.noPiece), number);
        // A paid invoice's receipt has the full amount with tax. Otherwise the planned receipt has
        // what is still owed: for the partly paid one, the total less 600.00.
        EXPECT_NEAR(receipt.montant, invoice.soldee != 0 ? invoice.total_ttc : invoice.solde, 0.005) << number;
        EXPECT_EQ(receipt.status != operation_status::kPlanned, invoice.soldee != 0) << number;
        // The VAT is compared with the invoice's only once it is paid; before that, the expected
        // value is the receipt's own.
        EXPECT_NEAR(receipt.montantTva, invoice.soldee != 0 ? invoice.total_tva : receipt.montantTva, 0.005) << number;
    }
    // Ten months from June to March give 30 paid invoices, and April's first makes 31. April's
    // second is the partly paid one; its third and May's first are due.
    EXPECT_EQ(states, (std::map<std::string, int>{{"paid", 31}, {"partly paid", 1}, {"due", 2}}));
    EXPECT_EQ(quoteCounters, (std::set<int>{1, 2})) << "the accepted quote keeps its number on its invoice";
    // Index 31 is the 32nd invoice by date: after the 31 paid ones comes April's second.
    const FactureHeader& partly = documents.invoices[31];
    EXPECT_TRUE(EqualCPDates(partly.date, Day(16, 4, 2024), false));
    EXPECT_NE(partly.no_devis[0], 0);
    EXPECT_NEAR(partly.total_ttc - partly.solde, 600.00, 0.005);
}

TEST_F(SampleGroupsTest, EachMonthsVatReturnReadsTheOperationsOfItsMonth) {
    Write(temp / "out");
    std::map<std::string, QLRCompte*> comptes = Open(temp / "out", kMenuiserie);
    ASSERT_TRUE(comptes.count("Compte professionnel"));
    // A return for each month whose statement came, June to March, named after its month.
    CPResourceSet& returns = *group->GetDeclarationsTVASet();
    ASSERT_EQ(returns.CountResources(), 10);
    // Stays empty if no return is for March 2024, which the check after the loop turns into a
    // failure.
    std::optional<DeclarationTVA> march;
    for (std::int32_t n = 1; n <= returns.CountResources(); ++n) {
        const std::int16_t id = returns.GetIDAt(n, true);
        DeclarationTVA declaration;
        // The record is copied into the struct, so a failed read must stop the test before its
        // fields are looked at.
        ASSERT_TRUE(returns.SafeGet(id, &declaration, sizeof declaration));
        EXPECT_GT(declaration.tvaAReverser, 0.0) << NameIn(&returns, static_cast<std::uint16_t>(id));
        if (declaration.annee == 2024 && declaration.periode == 3) {
            EXPECT_EQ(NameIn(&returns, static_cast<std::uint16_t>(id)), "Mars 2024");
            march = declaration;
        }
    }
    ASSERT_TRUE(march.has_value());
    // March by hand. Sales, excluding VAT: on the 7th 3 600.00 and the 25th 4 800.00 at 20 %
    // (VAT 720.00 and 960.00), on the 16th 1 350.00 at 10 % (135.00). Purchases at 20 %, excluding
    // VAT: wood 1 840.00, electricity 175.00, telephone 35.00, supplies 205.00, fuel 105.00, so
    // 2 360.00 and VAT 472.00 deductible; the panel saw, a fixed asset, 3 250.00 and 650.00.
    // Due: 1 680 + 135 - 472 - 650 = 693.
    EXPECT_DOUBLE_EQ(march->ventes, 9750.00);
    // 3 600.00 and 4 800.00 at the normal rate; 20 % of 8 400.00 is the 1 680.00 of the next line.
    EXPECT_DOUBLE_EQ(march->baseN, 8400.00);
    EXPECT_DOUBLE_EQ(march->tvaN, 1680.00);
    EXPECT_DOUBLE_EQ(march->baseR, 1350.00);
    EXPECT_DOUBLE_EQ(march->tvaR, 135.00);
    EXPECT_DOUBLE_EQ(march->tvaDed, 472.00);
    EXPECT_DOUBLE_EQ(march->tvaDedImmo, 650.00);
    EXPECT_DOUBLE_EQ(march->tvaCredit, 0.00);
    // What is due and what is to be paid are the same here, because there is no credit.
    EXPECT_DOUBLE_EQ(march->tvaDue, 693.00);
    EXPECT_DOUBLE_EQ(march->tvaAReverser, 693.00);
    // Paid on 20 April, by direct debit.
    int payments = 0;
    for (const Seen& seen : Operations(*comptes["Compte professionnel"]))
        if (seen.label == "TVA de Mars 2024") {
            // Counted so that a missing payment fails as well as a double one. The amount is
            // negative because the money leaves the account.
            ++payments;
            EXPECT_DOUBLE_EQ(seen.operation.montant, -693.00);
            EXPECT_TRUE(EqualCPDates(seen.operation.date, Day(20, 4, 2024), false));
            EXPECT_EQ(seen.mode, "Pr\xC3\xA9l\xC3\xA8vement");
        }
    EXPECT_EQ(payments, 1);
}

// Every file of a folder, by its path inside it, with its bytes.
std::map<std::string, std::string> Files(const fs::path& folder) {
    // The keys are relative paths, so two trees in different places compare equal when their files
    // do. Folders themselves are not listed.
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = ReadFileText(entry.path().string());
    return files;
}

TEST_F(SampleGroupsTest, ACopyOfAGroupFolderOpensItsOwnAccountsAndLeavesTheWrittenOnesAlone) {
    Write(temp / "out");
    // Taken before the copy is opened, so a change made to the written files by opening or using
    // the copy would show at the end.
    const std::map<std::string, std::string> written = Files(temp.Path() / "out");
    fs::create_directories(temp.Path() / "user");
    fs::copy(temp.Path() / "out" / kFamille, temp.Path() / "user" / kFamille, fs::copy_options::recursive);
    const std::map<std::string, QLRCompte*> comptes = Open(temp / "user", kFamille);
    ASSERT_EQ(comptes.size(), 3u);
    int destinations = 0;
    for (const auto& [name, compte] : comptes) {
        CPFileSpec file;
        compte->GetFileSpec(file);
        // An account reached through a reference to the written group would have its folder under
        // out instead of user.
        EXPECT_EQ(fs::path(FileSpecToPath(file)).parent_path(), temp.Path() / "user" / kFamille) << name;
        CPResourceSet& targets = *compte->GetTargetsSet();
        for (std::int32_t i = 1; i <= targets.CountResources(); ++i) {
            const std::int16_t id = targets.GetIDAt(i, false);
            CompteTarget target;
            targets.Get(id, &target, sizeof target);
            Str255 targetName;
            targets.GetName(id, targetName);
            CPFileSpec destination;
            // Transfers find their other account through these targets, so they must lead to files
            // of the copy too.
            ASSERT_TRUE(compte->ResolveTarget(target, targetName, destination, false)) << name;
            EXPECT_EQ(fs::path(FileSpecToPath(destination)).parent_path(), temp.Path() / "user" / kFamille) << name;
            ++destinations;
        }
    }
    EXPECT_EQ(destinations, 3);  // to the savings and the cash, and back to the current account
    // The group is closed before the comparison, so that anything written on closing is included
    // in it.
    reader.CloseGroup();
    EXPECT_EQ(Files(temp.Path() / "out"), written);
}

// The records of a resource file, the file references' device and inode numbers set aside:
// nothing else may change from one run to the next.
std::vector<std::string> ComparableRecords(const std::string& path) {
    std::int16_t error = 0;
    auto file = platform::ResourceFile::Open(path, 1, error);
    std::vector<std::string> records;
    // The text contains the path, and the two runs are compared under different paths, so two
    // unreadable files do not pass as equal.
    if (file == nullptr)
        return {"unreadable: " + path};
    for (int t = 1; t <= file->CountTypes(); ++t) {
        const std::uint32_t type = file->GetIndType(t);
        for (int i = 1; i <= file->CountResources(type); ++i) {
            const platform::ResourceInfo& info = file->GetInfo(type, i);
            std::vector<std::uint8_t> bytes;
            file->ReadData(type, i, bytes);
            platform::FileReferenceData reference;
            // Only a reference that can be decoded has its fields cleared; other records keep
            // their raw bytes and must match exactly.
            if (type == 0x616C6973 /* 'alis' */ && platform::DecodeFileReference(bytes, reference)) {
                // The file system gives these values to each new file, so they differ between runs
                // although the samples are the same. The paths in the reference stay and are
                // compared.
                reference.device = 0;
                reference.inode = 0;
                reference.birthSeconds = 0;
                reference.birthNanoseconds = 0;
                bytes = platform::EncodeFileReference(reference);
            }
            records.push_back(std::to_string(type) + "/" + std::to_string(info.id) + "/" + info.name + "/" +
                              std::string(bytes.begin(), bytes.end()));
        }
    }
    return records;
}

int RunQlrdev(const std::string& folder) {
    std::string program = QLR_QLRDEV;
    std::string command = "sample-groups";
    std::string argument = folder;
    // posix_spawn wants an array of writable strings ended by a null pointer, with the program's
    // name first. The local strings own the characters and outlive the call.
    char* arguments[] = {program.data(), command.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0)
        return -1;
    int status = 0;
    ::waitpid(child, &status, 0);
    // Returns the exit code of a normal end and -1 for a command that could not start or was
    // killed, so 0 means success only.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SampleGroupsTest, TheCommandWritesTheSameGroupsOnEveryRun) {
    ASSERT_EQ(RunQlrdev(temp / "out"), 0);
    // The first result is moved away so that the second run writes to the same path. References
    // hold absolute paths, and two different folders would make them differ.
    fs::rename(temp.Path() / "out", temp.Path() / "first");
    fs::create_directories(temp.Path() / "out");
    ASSERT_EQ(RunQlrdev(temp / "out"), 0);
    const std::map<std::string, std::string> first = Files(temp.Path() / "first");
    const std::map<std::string, std::string> second = Files(temp.Path() / "out");
    // Two group files and four account files, each with a .rsrc beside it, make 12.
    ASSERT_EQ(first.size(), (2u + 4u) * 2u);  // each group and account file with its resource part
    for (const auto& [name, bytes] : first) {
        ASSERT_TRUE(second.count(name)) << name;
        // Resource parts are compared record by record, because of the file system's values in
        // their references; the other files must match byte for byte.
        if (name.ends_with(".rsrc"))
            EXPECT_EQ(ComparableRecords(temp / "first/" + name), ComparableRecords(temp / "out/" + name)) << name;
        else
            EXPECT_TRUE(bytes == second.at(name)) << name;
    }

    // Each reference names its file in the working folder, which is gone, and beside its base.
    const std::string groupFile = temp / "out/" + kFamille + "/" + kFamille + ".soc.rsrc";
    std::int16_t error = 0;
    auto file = platform::ResourceFile::Open(groupFile, 1, error);
    ASSERT_NE(file, nullptr);
    int references = 0;
    for (int i = 1; i <= file->CountResources(0x616C6973); ++i) {
        std::vector<std::uint8_t> bytes;
        file->ReadData(0x616C6973, i, bytes);
        platform::FileReferenceData reference;
        ASSERT_TRUE(platform::DecodeFileReference(bytes, reference));
        const fs::path named(reference.absolutePath);
        // The absolute path is that of the folder where the group was made, which no longer
        // exists, so it cannot lead a copy back to the written files.
        EXPECT_EQ(named.parent_path(), temp.Path() / "out" / ".exemples-en-cours" / kFamille);
        // The relative path is just the file's name, since the accounts are beside the group file.
        // This is what lets a copied folder find its own accounts.
        EXPECT_EQ(reference.relativePath, named.filename().string());
        ++references;
    }
    // One reference for each of the family's three accounts.
    EXPECT_EQ(references, 3);
}

}  // namespace
