// The account copy maker: the operations in date order with their split lines, the history a
// copy makes, the balances, the conversion into another currency, the raw records a file copy
// takes, and a copy that fails.

#include "documents/account/QLRCompteCopyMaker.h"
#include "documents/account/QLRCompteTotaux.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPText.h"
#include "model/context/QLRCompteModuleLink.h"
#include "platform/time/Timer.h"
#include "tests/documents/account/AccountTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// Its own namespace: the test program compiles its files together, and their local names meet.
namespace compte_copy_maker_test {

namespace {

using namespace testing_account;
using testing_pstring::Bytes;
using testing_pstring::P;

// The types under which notes are set: this one goes with an operation's position and 0 for the
// split line, the next one with the positions of both the operation and its split line.
constexpr OSType kOperationNote = FourCC("repo");
constexpr OSType kSplitNote = FourCC("poss");
// The fixed legal rate of the franc. The expected formulas spell it out as text, so its five
// decimals must stay in step with the "/6.55957" in the conversion cases.
constexpr double kFrancsPerEuro = 6.55957;

// Goes through the same text lookup as the user's preferences, so the tests compare currency codes
// without writing their values down.
OSType Code(const std::string& text) {
    return QLRUserPreferences::DeviseCodeFromText(P(text));
}

// Reads four bytes, most significant first: 00 00 01 02 gives 258. There is no bounds check, so
// the caller must hold at least at + 4 bytes.
std::uint32_t BE32At(const ByteVector& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

// The slots of an account file's data part after the information block, as kind and label (a
// split line's label follows its parent's id).
std::vector<std::string> FileSlots(const ByteVector& bytes) {
    std::vector<std::string> slots;
    // The information block is skipped and slots are read at their fixed size. A tail shorter than
    // a whole slot is left out by the loop's condition.
    for (std::size_t at = kBlock; at + kSlot <= bytes.size(); at += kSlot) {
        const std::uint8_t kind = bytes[at + 4];
        if (kind == 2) {
            // The label is a Pascal string: its length is in byte 22 and its text starts at 23.
            // The length bounds the copy, since no terminating zero is relied on.
            slots.push_back("op " + std::string(reinterpret_cast<const char*>(&bytes[at + 23]), bytes[at + 22]));
        } else if (kind == 3) {
            // The parent's id takes two bytes, high byte first, so 00 01 is the first operation.
            // Its label's length byte comes right after it, two bytes earlier in the slot than an
            // operation's.
            const unsigned parent = (unsigned{bytes[at + 18]} << 8) | bytes[at + 19];
            slots.push_back("split " + std::to_string(parent) + " " +
                            std::string(reinterpret_cast<const char*>(&bytes[at + 21]), bytes[at + 20]));
        } else {
            // Any other kind ends the list instead of being skipped, so a stray slot between two
            // operations shows up as missing lines in the comparison.
            break;
        }
    }
    return slots;
}

// The live operations of an open account in store order, each followed by its split lines.
std::vector<std::string> Walk(QLRCompte& compte) {
    std::vector<std::string> lines;
    Operation operation;
    std::uint32_t position = 0;
    // The position is both the result and the cursor: each call leaves in it where the operation
    // was found, and the next call goes on from there. It must not be changed inside the loop,
    // which is why the split lines have a cursor of their own.
    for (bool more = compte.FirstOperation(operation, position); more;
         more = compte.NextOperation(operation, position)) {
        lines.push_back(Bytes(operation.libelle));
        SousOperation split;
        std::uint32_t splitPosition = 0;
        for (bool found = compte.FirstSousOperation(operation, split, splitPosition); found;
             found = compte.NextSousOperation(operation, split, splitPosition))
            lines.push_back("  " + Bytes(split.libelle));
    }
    return lines;
}

// Initial balances plus totals.
MontantSet Soldes(QLRCompte& compte) {
    MontantSet soldes;
    compte.GetReportPlusTotal(soldes);
    return soldes;
}

// Compares the three balances separately, with a small tolerance because sums and currency
// divisions of doubles are seldom exact. The text names the case in a failure message.
void ExpectSameAmounts(const MontantSet& actual, const MontantSet& expected, const std::string& what) {
    EXPECT_NEAR(actual.prevu, expected.prevu, 1e-6) << what;
    EXPECT_NEAR(actual.engage, expected.engage, 1e-6) << what;
    EXPECT_NEAR(actual.pointe, expected.pointe, 1e-6) << what;
}

// Shared by the copy tests. Its helpers hand back the position the account gave the new line; for
// an operation, that is what AddSplit, DeleteOperation and the note calls need to find it again.
class CopyMakerTest : public AccountTest {
protected:
    // The small notes reach for the note windows' application.
    CopyMakerTest() { platform::EnsureApplication(); }

    static std::uint32_t Add(QLRCompte& compte, const std::string& label, double montant, std::uint8_t status,
                             CPDate date) {
        // The operation is built first and the account fills in the position, so the value
        // returned is valid only for the account passed in, not for a copy of it.
        Operation operation = MakeOperation(label, montant, status, date);
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
        return position;
    }
    static std::uint32_t AddSplit(QLRCompte& compte, std::uint32_t operation, const std::string& label,
                                  double montant) {
        SousOperation split = MakeSplit(label, montant);
        std::uint32_t position = 0;
        compte.AddSousOperation(operation, split, position);
        return position;
    }
};

// A copy onto an open document's file would take the file away under it.
TEST_F(CopyMakerTest, ACopyOntoItsOwnFileOrAnOpenAccountsFileIsRefusedAndChangesNothing) {
    auto source = New("Courant.cpt");
    auto other = New("Livret.cpt");
    Add(*source, "Salaire", 2000.0, 2, kNow - 5 * kDay);
    Add(*other, "Interets", 12.0, 2, kNow - 5 * kDay);
    // Taken before the refused copies, so the later comparison shows whether an attempt touched
    // the other account's file on disk, not just its operations in memory.
    const ByteVector livret = ReadBytes(Path("Livret.cpt"));
    const std::string nbsp = "\xC2\xA0";
    for (const std::string name : {"Courant.cpt", "Livret.cpt"}) {
        prompts.ExpectAlert("Impossible d'enregistrer une copie sur \xC2\xAB" + nbsp + name + nbsp + "\xC2\xBB" + nbsp +
                            ": ce fichier est ouvert.");
        // The failure text begins with its code. Code 0 means the user has already been told, here
        // by the alert expected just above, so a caller must not show a second message.
        EXPECT_EQ(Failure([&] { source->CopyToFile(Spec(name), nullptr, 0, 0); }).substr(0, 2), "0 ") << name;
    }
    EXPECT_EQ(Walk(*source), (std::vector<std::string>{"Salaire"}));
    EXPECT_EQ(Walk(*other), (std::vector<std::string>{"Interets"}));
    EXPECT_EQ(ReadBytes(Path("Livret.cpt")), livret);
    // The account has to be closed before its file is opened again. Reading it afresh shows that
    // the refused copy onto itself left the stored operations intact.
    source.reset();
    EXPECT_EQ(Walk(*Existing("Courant.cpt")), (std::vector<std::string>{"Salaire"}));
}

// Follows one account through two copies: the first moves the operations before the limit into
// history and their amounts into the initial balances, the second takes them back out. The final
// balances must be the same at all three stages.
TEST_F(CopyMakerTest, AHistoryDateKeepsTheOlderOperationsAsHistoryAndTheBalancesWhole) {
    auto source = New("Courant.cpt");
    MontantSet report;
    report.Set(100.0, 50.0, 1000.0);
    source->SetReport(report);
    // Loyer is dated exactly on this limit and has to stay current, while Impots, two days older,
    // goes into history. Together they pin down which side of the limit is which.
    const CPDate limit = kNow - 10 * kDay;
    // Added out of date order, with a deleted one and split lines of an older operation last.
    Add(*source, "Salaire", 2000.0, 2, kNow - 5 * kDay);
    // Second to be added here but first in the copy, being the oldest. Its split lines must
    // therefore name parent 1 in the copied file, whatever position they were added under.
    const std::uint32_t courses = Add(*source, "Courses", -80.0, 2, kNow - 40 * kDay);
    // Old enough to land in the history. If the copy took deleted operations, its label would
    // appear among the file's slots and its -999 would upset the balances.
    const std::uint32_t gone = Add(*source, "Erreur", -999.0, 1, kNow - 30 * kDay);
    Add(*source, "Loyer", -650.0, 1, limit);
    Add(*source, "Impots", -300.0, 0, kNow - 12 * kDay);
    source->DeleteOperation(gone);
    AddSplit(*source, courses, "Pain", -30.0);
    AddSplit(*source, courses, "Lait", -50.0);
    // Read after the deletion, so these balances already leave out the -999 of the deleted
    // operation.
    const MontantSet before = Soldes(*source);

    source->CopyToFile(Spec("Copie.cpt"), nullptr, 0, limit);
    const ByteVector bytes = ReadBytes(Path("Copie.cpt"));
    // The history first, by date; each split line after its own operation, under its new id.
    EXPECT_EQ(FileSlots(bytes), (std::vector<std::string>{"op Courses", "split 1 Pain", "split 1 Lait", "op Impots",
                                                          "op Loyer", "op Salaire"}));
    // Bytes 352 to 355 hold the history date, and the next four hold the length of the history in
    // bytes.
    EXPECT_EQ(BE32At(bytes, 352), limit);
    // Split lines count as slots too: Courses, Pain, Lait and Impots make four, so the current
    // operations start four slots after the block.
    EXPECT_EQ(BE32At(bytes, 356), 4 * kSlot);
    EXPECT_EQ(bytes[360 + 4], 1) << "recomputed at the next opening";

    auto copy = Existing("Copie.cpt");
    EXPECT_EQ(copy->GetHistoriqueDate(), limit);
    // Only Loyer and Salaire count. The two operations in history stay in the file but are neither
    // counted nor walked, and the split lines of Courses go with them.
    EXPECT_EQ(copy->CountOperations(), 2u);
    EXPECT_EQ(Walk(*copy), (std::vector<std::string>{"Loyer", "Salaire"}));
    ExpectSameAmounts(Soldes(*copy), before, "final balances");
    // The history went into the initial balances.
    MontantSet copiedReport;
    copy->GetReport(copiedReport);
    MontantSet withHistory;
    // Impots has status 0 and takes 300 from the first balance, giving -200. Courses has status 2
    // and takes 80 from the third, giving 920. The second stays at 50, since Loyer, the one live
    // operation with status 1, is still current.
    withHistory.Set(100.0 - 300.0, 50.0, 1000.0 - 80.0);
    ExpectSameAmounts(copiedReport, withHistory, "initial balances");

    // Without a date every operation is current again, the balances still whole.
    copy->CopyToFile(Spec("Entier.cpt"), nullptr, 0, 0);
    copy.reset();
    auto whole = Existing("Entier.cpt");
    EXPECT_EQ(whole->GetHistoriqueDate(), 0u);
    // The history's slots were kept in the first copy, so its operations can come back with their
    // split lines.
    EXPECT_EQ(Walk(*whole), (std::vector<std::string>{"Courses", "  Pain", "  Lait", "Impots", "Loyer", "Salaire"}));
    // The -300 and -80 that went into the initial balances must come out again here, or they would
    // be counted both there and in the operations that are current once more.
    ExpectSameAmounts(Soldes(*whole), before, "balances without history");
}

TEST_F(CopyMakerTest, TheHistoryOffsetFollowsWhatTheLimitLeavesCurrent) {
    struct Case {
        std::string name;
        std::vector<CPDate> dates;
        CPDate limit;
        // The date and offset are checked as stored in the file, apart from the limit asked for:
        // an empty account is given a limit and still stores 0 for both.
        CPDate expectedDate;
        std::uint32_t expectedOffset;
        std::uint16_t expectedCount;
    };
    // In the last case the operation is an hour earlier than the limit but on the same day, so it
    // stays current. Only the one from 40 days ago is history: one slot, one operation counted.
    const std::vector<Case> cases = {
        // Nothing copied: neither date nor offset.
        {"Vide.cpt", {}, kNow - 10 * kDay, 0, 0, 0},
        // Everything older: the history runs to the end.
        {"Ancien.cpt", {kNow - 40 * kDay, kNow - 20 * kDay}, kNow - 10 * kDay, kNow - 10 * kDay, 2 * kSlot, 0},
        // The limit's own day is current, whatever the time.
        {"Jour.cpt", {kNow - 40 * kDay, kNow - 10 * kDay + 3600}, kNow - 10 * kDay + 7200, kNow - 10 * kDay + 7200,
         kSlot, 1},
    };
    for (const Case& c : cases) {
        // The prefix keeps the source's file apart from the copy's, which takes the plain name in
        // the same folder.
        auto source = New("Source " + c.name);
        std::int32_t n = 0;
        for (const CPDate date : c.dates)
            Add(*source, "op" + std::to_string(++n), -10.0, 1, date);
        source->CopyToFile(Spec(c.name), nullptr, 0, c.limit);
        const ByteVector bytes = ReadBytes(Path(c.name));
        EXPECT_EQ(BE32At(bytes, 352), c.expectedDate) << c.name;
        EXPECT_EQ(BE32At(bytes, 356), c.expectedOffset) << c.name;
        auto copy = Existing(c.name);
        EXPECT_EQ(copy->CountOperations(), c.expectedCount) << c.name;
        // The operations moved into history must still weigh on the balances, even when no current
        // operation is left, as in the second case.
        ExpectSameAmounts(Soldes(*copy), Soldes(*source), c.name);
    }
}

// Checks that the sort goes by day and is stable within it. Soir is eleven hours later than Matin
// but was added first, so it stays first; Veille, added last, moves to the front because its day
// is earlier.
TEST_F(CopyMakerTest, OperationsOfOneDayComeInTheirOrderEachWithItsOwnSplitLines) {
    auto source = New("Courant.cpt");
    const CPDate day = kNow - 3 * kDay;
    // The first of the day is the later in the day: the time does not count.
    const std::uint32_t soir = Add(*source, "Soir", -10.0, 1, day + 8 * 3600);
    const std::uint32_t matin = Add(*source, "Matin", -20.0, 1, day - 3 * 3600);
    // The split line of Matin is added before those of Soir, the reverse of their operations'
    // order. A copy that took split lines in stored order, or under the old positions, would give
    // them to the wrong parent.
    AddSplit(*source, matin, "Matin 1", -20.0);
    AddSplit(*source, soir, "Soir 1", -4.0);
    AddSplit(*source, soir, "Soir 2", -6.0);
    Add(*source, "Veille", -5.0, 1, day - kDay);

    auto target = New("Copie.cpt");
    // Attached before the copy starts, so that it hears the opening of the batch as well as what
    // follows.
    CompteRecorder heard(*target);
    source->CopyIntoAccount(*target, nullptr, 0, 0);
    EXPECT_EQ(Walk(*target),
              (std::vector<std::string>{"Veille", "Soir", "  Soir 1", "  Soir 2", "Matin", "  Matin 1"}));
    // One batch of changes around the operations.
    const std::vector<std::int32_t> numbers = heard.Numbers();
    ASSERT_FALSE(numbers.empty());
    const auto begin = std::find(numbers.begin(), numbers.end(), qlr_compte_message::kBeginChanges);
    ASSERT_NE(begin, numbers.end());
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), qlr_compte_message::kBeginChanges), 1);
    // The search stops at the batch's start, and finding nothing returns that same end. No
    // operation may be announced before the batch has opened.
    EXPECT_EQ(std::find(numbers.begin(), begin, qlr_compte_message::kOperationAdded), begin);
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), qlr_compte_message::kEndChanges), 1);
}

// An operation split wholly into two other categories leaves its own category at exactly zero in
// the copy, as the account's opening counts it: the copy's totals take each line once. Taking the
// operation and its split lines out and back in at each split line left -1.1e-13 there.
TEST_F(CopyMakerTest, ACopysCategoryTotalsTakeEachLineOnce) {
    // The operation is five days old and so stays current under this limit. The way with a history
    // date must then give the same category totals as the plain copy.
    const CPDate limit = kNow - 10 * kDay;
    // The two ways of copying share one signature, so the same checks run on both. The lambdas
    // capture nothing, as they must to convert to plain function pointers.
    const std::vector<std::pair<std::string, void (*)(QLR3Compte&, QLRCompte&, CPDate)>> copies = {
        {"en memoire", [](QLR3Compte& from, QLRCompte& to, CPDate) { from.CopyIntoAccount(to, nullptr, 0, 0); }},
        {"avec historique",
         [](QLR3Compte& from, QLRCompte& to, CPDate date) {
             QLR3CompteCopyMaker(from, nullptr).CopyWithHistoryDate(to, 0, date);
         }},
    };
    for (const auto& [name, copy] : copies) {
        auto source = New("Source " + name + ".cpt");
        // The split lines add up to the whole amount: -249.83 and -449.90 make -699.73. Nothing is
        // left for category 1, which is the case where a rounding residue would show.
        Operation operation = MakeOperation("Courses", -699.73, 1, kNow - 5 * kDay);
        operation.categorie = 1;
        std::uint32_t position = 0;
        source->AddOperation(operation, position, false);
        for (const auto& [label, montant, categorie] :
             {std::tuple{"Pain", -249.83, 2}, std::tuple{"Viande", -449.90, 3}}) {
            SousOperation split = MakeSplit(label, montant);
            split.categorie = categorie;
            std::uint32_t splitPosition = 0;
            source->AddSousOperation(position, split, splitPosition);
        }
        auto target = New("Copie " + name + ".cpt");
        copy(*source, *target, limit);

        std::map<std::int16_t, double> engaged;
        const auto& totals = target->GetTotaux()->GetCategoryTotals();
        // Items are numbered from 1. Adding up by category means that the number of items a
        // category is spread over does not matter.
        for (std::uint32_t i = 1; i <= totals.GetCount(); ++i) {
            const CatTotalItem item = TotalAt(totals, i);
            engaged[item.categorie] += item.montant.depense.engage;
        }
        // Compared exactly on purpose: a tolerance would let through the tiny residue this test is
        // there to catch. Category 1 must also be present, with zero, and not just absent.
        EXPECT_EQ(engaged, (std::map<std::int16_t, double>{{1, 0.0}, {2, -249.83}, {3, -449.90}})) << name;
    }
}

// The amounts are round in euros: 655.957 francs are 100, 131.1914 are 20, 65.5957 are 10 and
// 13.11914 are 2. A wrong or doubled conversion is then easy to spot.
class ConversionTest : public CopyMakerTest {
protected:
    // An account in francs with what a conversion touches.
    void SetUp() override {
        source = New("Francs.cpt");
        source->SetDevise(Code("FRF"));
        // The older of the two operations, so it comes first in the copy. The tests rely on this
        // to tell the one without an origin currency from the one that has it.
        Add(*source, "Sans origine", -655.957, 1, kNow - 2 * kDay);
        Operation converted = MakeOperation("Avec origine", 65.5957, 2, kNow - kDay);
        converted.deviseOrigine = Code("USD");
        converted.montantOrigine = 12.0;
        std::uint32_t position = 0;
        source->AddOperation(converted, position, false);
        AddSplit(*source, position, "Part", 65.5957);

        Categorie categorie{};
        categorie.objectif = 655.957;
        // The ids given to these records (20, 30, 40, 50 and 51) are how the tests find them again
        // in the target, so a copy must keep them.
        source->GetCategoriesSet()->Add(20, P("Loisirs"), &categorie, sizeof categorie);
        Titre titre{};
        titre.initialSolde = 131.1914;
        titre.coursAchat = 13.11914;
        source->GetTitresSet()->Add(30, P("Action"), &titre, sizeof titre);
        OperationAuto automatique{};
        // The amount is text holding a formula, not a number. A conversion therefore cannot
        // multiply it and has to wrap the text in a division.
        preference_testing::SetText(automatique.montant, "120");
        source->GetOpAutosSet()->Add(40, P("Abonnement"), &automatique, sizeof automatique);
        OpPredefinie asked{};
        // Predefined operations come in two sorts: this one asks for its amount when used, so its
        // text must survive a conversion unchanged, while the next one has a fixed amount that
        // must be converted.
        asked.askForMontant = 1;
        preference_testing::SetText(asked.montant, "50");
        source->GetOpPredsSet()->Add(50, P("Demandee"), &asked, sizeof asked);
        OpPredefinie fixed{};
        fixed.askForMontant = 0;
        preference_testing::SetText(fixed.montant, "50");
        source->GetOpPredsSet()->Add(51, P("Fixe"), &fixed, sizeof fixed);
    }

    std::unique_ptr<QLR3Compte> source;
};

TEST_F(ConversionTest, AmountsFormulasAndOriginCurrenciesFollowTheTargetCurrency) {
    struct Case {
        std::string name;
        std::string devise;  // empty: none given
        std::string targetDevise;
        double factor;       // target amount per source amount
        std::string autoFormula;
        std::string fixedFormula;
        OSType firstOrigin;  // the operation without an origin currency
        double firstOriginAmount;
    };
    // Giving the source's own currency still counts as a conversion at rate 1 and wraps the
    // formulas, as in "(120)/1.00000". Giving none leaves the text alone. The first operation gets
    // francs as its origin currency only when the currency really changes.
    const std::vector<Case> cases = {
        {"Euros.cpt", "EUR", "EUR", 1.0 / kFrancsPerEuro, "(120)/6.55957", "(50)/6.55957", Code("FRF"), -655.957},
        {"Memes.cpt", "FRF", "FRF", 1.0, "(120)/1.00000", "(50)/1.00000", 0, 0.0},
        {"Sans.cpt", "", "FRF", 1.0, "120", "50", 0, 0.0},
    };
    // Read once, before the loop: the copies must not change their source, so the same balances
    // serve for the three cases.
    const MontantSet sourceSoldes = Soldes(*source);
    for (const Case& c : cases) {
        auto target = New(c.name);
        // No currency is passed as 0, and the target is then expected to have the source's francs.
        source->CopyIntoAccount(*target, nullptr, c.devise.empty() ? 0 : Code(c.devise), 0);
        EXPECT_EQ(target->GetDevise(), Code(c.targetDevise)) << c.name;

        Operation operation;
        std::uint32_t position = 0;
        ASSERT_TRUE(target->FirstOperation(operation, position)) << c.name;
        EXPECT_NEAR(operation.montant, -655.957 * c.factor, 1e-4) << c.name;
        EXPECT_EQ(operation.deviseOrigine, c.firstOrigin) << c.name;
        // In the euro case the origin amount stays in francs, -655.957, beside the converted -100.
        // It must not be divided by the rate.
        EXPECT_NEAR(operation.montantOrigine, c.firstOriginAmount, 1e-9) << c.name;
        // An origin currency the source had is cleared, whatever the target currency.
        ASSERT_TRUE(target->NextOperation(operation, position)) << c.name;
        EXPECT_NEAR(operation.montant, 65.5957 * c.factor, 1e-4) << c.name;
        EXPECT_EQ(operation.deviseOrigine, 0u) << c.name;
        EXPECT_EQ(operation.montantOrigine, 0.0) << c.name;
        SousOperation split;
        std::uint32_t splitPosition = 0;
        ASSERT_TRUE(target->FirstSousOperation(operation, split, splitPosition)) << c.name;
        // The split line makes up the whole of its operation, so both must be converted by the
        // same factor or they would no longer agree.
        EXPECT_NEAR(split.montant, 65.5957 * c.factor, 1e-4) << c.name;

        Categorie categorie{};
        target->GetCategoriesSet()->Get(20, &categorie, sizeof categorie);
        EXPECT_NEAR(categorie.objectif, 655.957 * c.factor, 1e-4) << c.name;
        Titre titre{};
        target->GetTitresSet()->Get(30, &titre, sizeof titre);
        EXPECT_NEAR(titre.coursAchat, 13.11914 * c.factor, 1e-6) << c.name;
        OperationAuto automatique{};
        target->GetOpAutosSet()->Get(40, &automatique, sizeof automatique);
        EXPECT_EQ(Bytes(automatique.montant), c.autoFormula) << c.name;
        OpPredefinie pred{};
        target->GetOpPredsSet()->Get(50, &pred, sizeof pred);
        EXPECT_EQ(Bytes(pred.montant), "50") << c.name << ": asked at use, left alone";
        target->GetOpPredsSet()->Get(51, &pred, sizeof pred);
        EXPECT_EQ(Bytes(pred.montant), c.fixedFormula) << c.name;

        // The security's initial balance is counted once.
        MontantSet expected;
        // Expected balances are the source's times the factor. Converting the operations but not
        // the initial balances, or the reverse, would break this.
        expected.Set(sourceSoldes.prevu * c.factor, sourceSoldes.engage * c.factor, sourceSoldes.pointe * c.factor);
        ExpectSameAmounts(Soldes(*target), expected, c.name);
        MontantSet sourceReport;
        source->GetReport(sourceReport);
        MontantSet targetReport;
        target->GetReport(targetReport);
        // The initial balances are also checked alone, since a mistake there could be hidden in
        // the sums. Counting the security's 131.1914 francs twice would shift them by 20 in the
        // euro case.
        EXPECT_NEAR(targetReport.pointe, sourceReport.pointe * c.factor, 1e-6) << c.name;
    }
}

TEST_F(ConversionTest, ACopyIntoAFileTakesTheNoteStylesAndFileReferencesAndACopyInMemoryDoesNot) {
    Operation operation;
    std::uint32_t position = 0;
    // The first operation gets the attached file and its own note; the second, which has the split
    // line, gets a note on that line. Both levels are then looked up in the copies.
    ASSERT_TRUE(source->FirstOperation(operation, position));
    testing_files::WriteFileText(Path("Facture.pdf"), "pdf");
    ASSERT_TRUE(source->AttachFileToOperation(position, Spec("Facture.pdf")));
    source->SetNote(kOperationNote, position, 0, CPText::FromPString(P("A payer")), QLRSmallNoteInfos());
    ASSERT_TRUE(source->NextOperation(operation, position));
    SousOperation split;
    std::uint32_t splitPosition = 0;
    ASSERT_TRUE(source->FirstSousOperation(operation, split, splitPosition));
    source->SetNote(kSplitNote, position, splitPosition, CPText::FromPString(P("Ligne")), QLRSmallNoteInfos());
    const unsigned char styles[] = {0, 1, 2, 3};
    ASSERT_TRUE(source->GetNotesStyleSet()->Put(130, P("Bilan"), styles, sizeof styles));

    source->CopyToFile(Spec("Fichier.cpt"), nullptr, 0, 0);
    {
        // The inner block closes this account before its resource file is read below. Being a new
        // account, it has a file of its own, although the copy is made between two open accounts.
        auto memory = New("Memoire.cpt");
        source->CopyIntoAccount(*memory, nullptr, 0, 0);
    }
    const auto inFile = StoredRecords(Path("Fichier.cpt.rsrc"));
    const auto inMemory = StoredRecords(Path("Memoire.cpt.rsrc"));
    for (const std::string type : {"styl", "FILR", "alis"}) {
        const bool anyInFile = std::any_of(inFile.begin(), inFile.end(), [&](const auto& r) { return r.type == type; });
        const bool anyInMemory =
            std::any_of(inMemory.begin(), inMemory.end(), [&](const auto& r) { return r.type == type; });
        // A record of type "alis" may be missing from the file's copy without failing the test,
        // but the copy made in memory must have none of the three types.
        EXPECT_TRUE(anyInFile || type == "alis") << type;
        EXPECT_FALSE(anyInMemory) << type;
    }

    // Both copies keep the notes; the file's copy finds the attached file.
    for (const std::string name : {"Fichier.cpt", "Memoire.cpt"}) {
        auto copy = Existing(name);
        ASSERT_TRUE(copy->FirstOperation(operation, position)) << name;
        EXPECT_TRUE(copy->HasOperationNote(position)) << name;
        CPFileSpec file;
        // The same call must succeed for one copy and fail for the other: the file references went
        // only into the copy made as a file.
        EXPECT_EQ(copy->ResolveOperationFile(position, file, false, P(""), 0), name == "Fichier.cpt") << name;
        ASSERT_TRUE(copy->NextOperation(operation, position)) << name;
        ASSERT_TRUE(copy->FirstSousOperation(operation, split, splitPosition)) << name;
        EXPECT_TRUE(copy->HasSousOperationNote(position, splitPosition)) << name;
    }
}

// The orders the user changed since the last save travel with the copy, yet the source's file and
// resource part are left byte for byte as they were.
TEST_F(CopyMakerTest, ACopyTakesTheOrdersAsTheyStandAndNeverWritesItsSource) {
    auto source = New("Courant.cpt");
    Categorie categorie{};
    CPResourceSet* categories = source->GetCategoriesSet();
    for (const auto& [id, name] : {std::pair{20, "Loisirs"}, {21, "Alimentation"}, {22, "Sante"}})
        categories->Add(static_cast<std::int16_t>(id), P(name), &categorie, sizeof categorie);
    Add(*source, "Salaire", 2000.0, 2, kNow - 5 * kDay);
    // Takes the last category to the front and leaves the change unsaved, so the order held in
    // memory differs from the one last written.
    categories->MoveInIndex(categories->CountResources(), 1);
    std::vector<std::int16_t> order;
    // Positions run from 1 to the count inclusive. The order is read back from the set, so the
    // test does not depend on which categories a new account starts with.
    for (std::int32_t position = 1; position <= categories->CountResources(); ++position)
        order.push_back(categories->GetIDAt(position, true));
    // Both parts are read after the move and just before the copy, so any difference found later
    // can only come from the copy itself.
    const ByteVector data = ReadBytes(Path("Courant.cpt"));
    const ByteVector resources = ReadBytes(Path("Courant.cpt.rsrc"));

    source->CopyToFile(Spec("Copie.cpt"), nullptr, 0, 0);
    // The bytes are compared inside EXPECT_TRUE so that a failure prints the short message and not
    // the whole contents of both files.
    EXPECT_TRUE(ReadBytes(Path("Courant.cpt")) == data) << "the source's data part was written";
    EXPECT_TRUE(ReadBytes(Path("Courant.cpt.rsrc")) == resources) << "the source's resource part was written";
    auto copy = Existing("Copie.cpt");
    std::vector<std::int16_t> copied;
    for (std::int32_t position = 1; position <= copy->GetCategoriesSet()->CountResources(); ++position)
        copied.push_back(copy->GetCategoriesSet()->GetIDAt(position, true));
    EXPECT_EQ(copied, order);
}

TEST_F(CopyMakerTest, AFailureIsToldOnceAndTheTargetKeepsWhatWasCopied) {
    auto source = New("Courant.cpt");
    Categorie categorie{};
    source->GetCategoriesSet()->Add(20, P("Loisirs"), &categorie, sizeof categorie);
    Add(*source, "Ancienne", -10.0, 1, kNow - 40 * kDay);
    Add(*source, "Recente", -20.0, 1, kNow - 2 * kDay);
    auto target = New("Copie.cpt");
    // Ancienne is 40 days old, before this lock date, and comes first in date order. The target
    // refuses it and the copy stops there, so Recente is not added either, although its own date
    // would be allowed.
    target->SetDateVerrouillage(kNow - 10 * kDay);

    prompts.ExpectAlert("Erreur : 1, Probl\xC3\xA8me rencontr\xC3\xA9 lors de la copie du compte\xC2\xA0!");
    // Told already: code 0.
    EXPECT_EQ(Failure([&] { source->CopyIntoAccount(*target, nullptr, 0, 0); }).substr(0, 2), "0 ");
    EXPECT_EQ(prompts.Shown().size(), 1u);
    // Categories are copied before the operations, and what is already in the target is not taken
    // back when the copy fails later.
    EXPECT_TRUE(target->GetCategoriesSet()->Exists(20));
    EXPECT_EQ(target->CountOperations(), 0u);
}

}  // namespace

namespace {

// Another module in the balance's slot: it has no balance settings to give.
class OtherModule : public QLRCompteModuleLink {
public:
    CPModelObject* GetModelObject() override { return nullptr; }
};

// An open balance of the account, whose settings differ from the stored ones.
class OpenBalance : public OtherModule {
public:
    // Returning true tells the copy that these settings stand. The parent class does not override
    // this, which is the case where the stored settings must be used.
    bool GetBilanPrefs(QLRCompteBilanPrefs& prefs) override {
        prefs = live;
        return true;
    }
    QLRCompteBilanPrefs live;
};

TEST_F(CopyMakerTest, AnOpenBalanceGivesItsLiveSettingsToTheCopy) {
    auto source = New("Courant.cpt");
    auto target = New("Copie.cpt");
    QLRCompteBilanPrefs stored;
    stored.displayMode = 2;
    source->SetBilanPrefs(stored);
    OtherModule other;
    // The slot is filled, but by a module without balance settings. A copy that only checked for
    // an occupied slot would lose the stored mode 2.
    source->SetModuleSlot(QLRCompte::ModuleSlot::kBilan, &other);
    QLRCompteCopyMaker(*source, nullptr).Run(*target, 0);
    QLRCompteBilanPrefs copied;
    target->GetBilanPrefs(copied);
    EXPECT_EQ(copied.displayMode, 2) << "without an open balance, the stored settings";

    OpenBalance balance;
    // Different from the stored 2, so the value found in the target shows which settings were
    // taken. The second copy goes into the same target and must replace the first one's result.
    balance.live.displayMode = 5;
    source->SetModuleSlot(QLRCompte::ModuleSlot::kBilan, &balance);
    QLRCompteCopyMaker(*source, nullptr).Run(*target, 0);
    target->GetBilanPrefs(copied);
    EXPECT_EQ(copied.displayMode, 5);
    // The slot holds a plain pointer to a local object that is destroyed before the account is.
    // Emptying it keeps the account from closing with a dangling pointer.
    source->SetModuleSlot(QLRCompte::ModuleSlot::kBilan, nullptr);
}

}  // namespace

}  // namespace compte_copy_maker_test
