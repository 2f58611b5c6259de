// The operations of the group's settings: the artist-author activity and scales, and the links to
// outside address books.

#include "framework/foundation/io/Scrambler.h"
#include "model/context/AddressBookServices.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "model/records/CompanyRecords.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testing_locale::ParisTest;
using testing_pstring::Bytes;
using testing_pstring::P;

// ---- Contribution scales ---------------------------------------------------------------------

class BaremeRoll : public ParisTest {
protected:
    // N, N-1 and N-2 of both series, the minimum first.
    static std::vector<double> Columns(const QLRUserAuteurBaremePrefs& p) {
        // The order matches the values given by WithColumns, so the expected lists in the roll
        // test can be read column by column.
        return {p.minimumForfaitaire_N, p.minimumForfaitaire_N_1, p.minimumForfaitaire_N_2,
                p.plafondSecu_N,        p.plafondSecu_N_1,        p.plafondSecu_N_2};
    }
    // Each column gets its own number, units for the minimum and tens for the ceiling. After a
    // roll, a value therefore tells which column it came from.
    static QLRUserAuteurBaremePrefs WithColumns(std::int32_t year) {
        QLRUserAuteurBaremePrefs p;
        p.annee_ref = year;
        p.minimumForfaitaire_N = 1;
        p.minimumForfaitaire_N_1 = 2;
        p.minimumForfaitaire_N_2 = 3;
        p.plafondSecu_N = 10;
        p.plafondSecu_N_1 = 20;
        p.plafondSecu_N_2 = 30;
        return p;
    }
};

// One year on, N is copied into N-1 and the old N-1 into N-2, so 1, 2, 3 becomes 1, 1, 2 and the 3
// is lost. Two years on, N goes to N-2 and N-1 is left, giving 1, 2, 1. N itself never changes.
// For three years, or for a year ahead of the clock, the columns stay put, yet the reference year
// is still set to 2024.
TEST_F(BaremeRoll, MovesTheColumnsByTheYearsPassed) {
    struct Case {
        std::int32_t year;
        std::vector<double> columns;
    };
    // The clock says 2024.
    const std::vector<Case> cases = {
        {2024, {1, 2, 3, 10, 20, 30}},
        {2023, {1, 1, 2, 10, 10, 20}},
        {2022, {1, 2, 1, 10, 20, 10}},
        {2021, {1, 2, 3, 10, 20, 30}},
        {2025, {1, 2, 3, 10, 20, 30}},
    };
    for (const Case& c : cases) {
        QLRUserAuteurBaremePrefs p = WithColumns(c.year);
        p.RollToCurrentYear();
        EXPECT_EQ(Columns(p), c.columns) << c.year;
        EXPECT_EQ(p.annee_ref, 2024) << c.year;
    }
}

TEST_F(BaremeRoll, In2013AScaleOf2012MovesItsMinimumIntoTheYearBefore) {
    // This is 10:00 UTC, noon in Paris under summer time. The override has to come before the
    // roll, which takes the current year from the clock.
    platform::SetClockOverride(1371290400);  // 15 June 2013, noon
    QLRUserAuteurBaremePrefs p;
    p.annee_ref = 2012;
    // No other figure is set, so the rest are the constructor's. The 8100 has to turn up in N-2,
    // and N-1 has to end at 8298.
    p.minimumForfaitaire_N_1 = 8100;
    p.RollToCurrentYear();
    EXPECT_EQ(p.minimumForfaitaire_N_1, 8298);
    EXPECT_EQ(p.minimumForfaitaire_N_2, 8100);
    EXPECT_EQ(p.annee_ref, 2013);
}

// ---- Activity --------------------------------------------------------------------------------

class Activite : public ParisTest {
protected:
    // The base set-up runs first. The N-1 figures are chosen so that a wrongly included or omitted
    // activity changes the total, and each N-2 figure is a tenth of its N-1 figure, so mixing up
    // the years shows as well.
    void SetUp() override {
        ParisTest::SetUp();
        p.ecrivain = 1;
        p.ecrivain_N_1 = 1000;
        p.ecrivain_N_2 = 100;
        p.illustrateur = 1;
        p.illustrateur_bnc = 1;
        p.illustrateur_N_1 = 2000;
        p.illustrateur_N_2 = 200;
        // Not practised: its figures and flag do not count.
        p.audiovisuel_bnc = 1;
        p.audiovisuel_N_1 = 40000;
        p.audiovisuel_N_2 = 4000;
        // Photography is non-commercial profits without its flag.
        p.photographie = 1;
        p.photographie_N_1 = 8000;
        p.photographie_N_2 = 800;
        p.artsGraphiques = 1;
        p.artsGraphiques_N_1 = 16000;
        p.artsGraphiques_N_2 = 1600;
    }
    QLRUserAuteurActivitePrefs p;
};

// 1000 + 2000 + 8000 + 16000 gives 27000. Counting the audiovisual 40000, which is not practised,
// would give 67000.
TEST_F(Activite, SumsThePractisedActivities) {
    EXPECT_EQ(p.SumN1(), 27000);
    EXPECT_EQ(p.SumN2(), 2700);
}

TEST_F(Activite, SplitsBetweenSalariesAndNonCommercialProfits) {
    // The outputs start at -1, a value no correct split of these figures gives, so an output left
    // unwritten is noticed.
    double salairesN1 = -1, salairesN2 = -1, bncN1 = -1, bncN2 = -1;
    p.SplitByRegime(salairesN1, salairesN2, bncN1, bncN2);
    // Writing and graphic arts, without a flag, make 1000 + 16000 in salaries. Illustration with
    // its flag and photography make 2000 + 8000 in non-commercial profits. Together they equal
    // SumN1.
    EXPECT_EQ(salairesN1, 17000);
    EXPECT_EQ(salairesN2, 1700);
    EXPECT_EQ(bncN1, 10000);
    EXPECT_EQ(bncN2, 1000);

    QLRUserAuteurActivitePrefs none;
    // The four variables still hold the previous amounts, so the zero total shows that a record
    // without activities writes its outputs too.
    none.SplitByRegime(salairesN1, salairesN2, bncN1, bncN2);
    EXPECT_EQ(salairesN1 + salairesN2 + bncN1 + bncN2, 0);
}

TEST_F(Activite, HasBNCActivityReadsTheFlagsAlone) {
    EXPECT_TRUE(p.HasBNCActivity());
    p.illustrateur_bnc = 0;
    // Not practised, but its flag is set: the flag alone counts.
    EXPECT_TRUE(p.HasBNCActivity());
    p.audiovisuel_bnc = 0;
    // Photography counts as non-commercial in the split, but its flag is what this reads.
    EXPECT_FALSE(p.HasBNCActivity());
    // With the other flags cleared, this one alone turns the answer back to true.
    p.photographie_bnc = 1;
    EXPECT_TRUE(p.HasBNCActivity());
}

// The limit is tried on both sides: 1999 becomes the clock's 2024, and 2000 is kept. A later year
// such as 2030 is kept as well, so a year ahead of the clock is not corrected here.
TEST_F(Activite, FixReferenceYearOnlyMendsYearsBefore2000) {
    for (const auto& [stored, fixed] : std::vector<std::pair<std::int32_t, std::int32_t>>{
             {0, 2024}, {1999, 2024}, {-5, 2024}, {2000, 2000}, {2030, 2030}}) {
        p.annee_ref = stored;
        p.FixReferenceYear();
        EXPECT_EQ(p.annee_ref, fixed) << stored;
    }
}

// ---- Address books ---------------------------------------------------------------------------

// Records what the connectors were asked.
struct BookLog {
    // Maker and connectors append to this one list, so the order between making, asking, opening
    // and destroying can be checked.
    std::vector<std::string> calls;
};

// Stands in for a real connector and answers with the two flags fixed when it was made. It keeps a
// reference to the log, so the maker that owns the log must outlive it.
class BookDouble : public CPAddressBook {
public:
    BookDouble(BookLog& log, bool available, bool opens) : mLog(log), mAvailable(available), mOpens(opens) {}
    // Logging the end of life makes ownership visible: the entry shows whether the connector was
    // destroyed inside the tested call or handed to the caller.
    ~BookDouble() override { mLog.calls.push_back("destroyed"); }
    OSType GetKind() override { return ab_code::kSystemBook; }
    OSType GetEntryModel() override { return ab_code::kPersonOrCompany; }
    bool IsAvailable() override {
        mLog.calls.push_back("available?");
        return mAvailable;
    }
    bool Open(ConstStringPtr user, ConstStringPtr password) override {
        // An empty user and password are logged as "open /".
        mLog.calls.push_back("open " + Bytes(user) + "/" + Bytes(password));
        return mOpens;
    }

private:
    BookLog& mLog;
    bool mAvailable;
    bool mOpens;
};

// The flags are copied into each connector at creation, so a test must set them before the call
// that makes one.
class MakerDouble : public CPAddressBookMaker {
public:
    std::unique_ptr<CPAddressBook> MakeSystemAddressBook() override {
        log.calls.push_back("system");
        return std::make_unique<BookDouble>(log, available, opens);
    }
    std::unique_ptr<CPAddressBook> MakeSOAPAddressBook(ConstStringPtr serviceURL, ConstStringPtr descriptionURL,
                                                       ConstStringPtr serviceName, ConstStringPtr param3,
                                                       ConstStringPtr param4) override {
        log.calls.push_back("soap " + Bytes(serviceURL) + " " + Bytes(descriptionURL) + " " + Bytes(serviceName) +
                            " " + Bytes(param3) + " " + Bytes(param4));
        return std::make_unique<BookDouble>(log, available, opens);
    }

    BookLog log;
    bool available = true;
    bool opens = true;
};

class AddressBookLinks : public ::testing::Test {
protected:
    void SetUp() override { SetAddressBookMaker(&maker); }
    // The registered maker is a member of the fixture, so the registration is withdrawn before
    // that object goes away.
    void TearDown() override { SetAddressBookMaker(nullptr); }

    // All the parameters are filled whatever the type, which lets the tests see which of them a
    // type uses and which it ignores.
    static QLRExternLink Link(std::uint8_t type) {
        QLRExternLink link;
        link.type = type;
        P("carnet.example.org").CopyTo(link.param1);
        P("dupont").CopyTo(link.param2);
        P("p3").CopyTo(link.param3);
        P("p4").CopyTo(link.param4);
        // The flag and the scrambled password belong together: GetLogin unscrambles when it is set
        // and takes the bytes as they are when it is 0.
        link.crypt = 1;
        ScrambleString(P("s3cret"), 1, link.password);
        return link;
    }

    MakerDouble maker;
};

// Type 1 asks for the system book and uses no parameter. Types 2 and 3 build both service
// addresses from param1 and pass param3 and param4 on; type 2 has a fixed service name, whereas
// type 3 takes it from param2. Types 0 and 4 lie just outside the range and must not reach the
// maker.
TEST_F(AddressBookLinks, MakeAddressBookBuildsTheConnectorOfTheLinksType) {
    struct Case {
        std::uint8_t type;
        bool made;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {1, true, {"system", "destroyed"}},
        {2, true,
         {"soap http://carnet.example.org/4DSOAP/ http://carnet.example.org/4DWSDL/ SV_WebServices p3 p4",
          "destroyed"}},
        {3, true,
         {"soap http://carnet.example.org/4DSOAP/ http://carnet.example.org/4DWSDL/ dupont p3 p4", "destroyed"}},
        {0, false, {}},
        {4, false, {}},
    };
    for (const Case& c : cases) {
        maker.log.calls.clear();
        {
            // The inner scope ends the connector's life before the log is compared, which is why
            // "destroyed" closes each successful list.
            std::unique_ptr<CPAddressBook> book;
            EXPECT_EQ(Link(c.type).MakeAddressBook(book), c.made) << static_cast<int>(c.type);
            EXPECT_EQ(book != nullptr, c.made) << static_cast<int>(c.type);
        }
        EXPECT_EQ(maker.log.calls, c.calls) << static_cast<int>(c.type);
    }
}

TEST_F(AddressBookLinks, WithoutAMakerNoConnectorIsMade) {
    // This undoes the fixture's registration. Even a link of a valid type must then return false
    // and leave the pointer empty.
    SetAddressBookMaker(nullptr);
    std::unique_ptr<CPAddressBook> book;
    EXPECT_FALSE(Link(1).MakeAddressBook(book));
    EXPECT_EQ(book, nullptr);
}

TEST_F(AddressBookLinks, GetLoginGivesTheRemoteUserAndThePlainPassword) {
    Str255 user;
    Str255 password;
    EXPECT_TRUE(Link(2).GetLogin(user, password));
    EXPECT_EQ(Bytes(user), "dupont");
    EXPECT_EQ(Bytes(password), "s3cret");

    QLRExternLink plain = Link(3);
    plain.crypt = 0;
    P("en clair").CopyTo(plain.password);
    EXPECT_TRUE(plain.GetLogin(user, password));
    EXPECT_EQ(Bytes(password), "en clair");

    // Both buffers still hold text from the calls above, so the empty results prove that a refused
    // login clears them.
    EXPECT_FALSE(Link(1).GetLogin(user, password));
    EXPECT_EQ(Bytes(user), "");
    EXPECT_EQ(Bytes(password), "");
}

TEST_F(AddressBookLinks, OpenAddressBookHandsTheOpenConnectorOver) {
    testing_prompts::ScriptedPrompts prompts;
    std::unique_ptr<CPAddressBook> book;
    ASSERT_TRUE(QLRExternLink::OpenAddressBook(Link(2), P("Carnet"), book));
    EXPECT_NE(book, nullptr);
    // Just the last entry is checked, as making the connector and asking about it come before. The
    // password reaches the connector in plain form although the link stores it scrambled.
    EXPECT_EQ(maker.log.calls.back(), "open dupont/s3cret");

    maker.log.calls.clear();
    std::unique_ptr<CPAddressBook> system;
    ASSERT_TRUE(QLRExternLink::OpenAddressBook(Link(1), P("Carnet"), system));
    // Availability is asked before opening, and a system book is opened with an empty login. There
    // is no "destroyed" entry because the caller now owns the connector.
    EXPECT_EQ(maker.log.calls, (std::vector<std::string>{"system", "available?", "open /"}));
}

// The two failures stop at different steps: an unavailable book is never opened, and one that
// refuses to open has been asked first. Each has its own alert, built with the name passed in.
TEST_F(AddressBookLinks, OpenAddressBookWarnsAndDestroysAConnectorThatFails) {
    struct Case {
        bool available, opens;
        std::string alert;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {false, true, "Impossible d'acc\xC3\xA9" "der \xC3\xA0 Carnet !", {"system", "available?", "destroyed"}},
        {true, false, "Impossible d'ouvrir Carnet !", {"system", "available?", "open /", "destroyed"}},
    };
    for (const Case& c : cases) {
        // Set before the call, since the connector copies the flags when it is made.
        maker.available = c.available;
        maker.opens = c.opens;
        maker.log.calls.clear();
        testing_prompts::ScriptedPrompts prompts;
        prompts.ExpectAlert(c.alert);
        std::unique_ptr<CPAddressBook> book;
        EXPECT_FALSE(QLRExternLink::OpenAddressBook(Link(1), P("Carnet"), book));
        EXPECT_EQ(book, nullptr);
        // "destroyed" is already logged while the caller's pointer is in scope, so the failed
        // connector was released inside the call.
        EXPECT_EQ(maker.log.calls, c.calls);
    }
}

TEST_F(AddressBookLinks, OpenAddressBookOfAnUnknownTypeAsksNothing) {
    testing_prompts::ScriptedPrompts prompts;
    std::unique_ptr<CPAddressBook> book;
    EXPECT_FALSE(QLRExternLink::OpenAddressBook(Link(7), P("Carnet"), book));
    EXPECT_TRUE(maker.log.calls.empty());
}

}  // namespace
