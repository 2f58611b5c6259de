// The numbers the group gives its purchase documents, quotes, delivery notes and invoices.

#include "framework/foundation/text/DateText.h"
#include "model/records/PreferenceRecordSupport.h"
#include "tests/documents/group/GroupTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

class NumberingTest : public ::testing::Test {
protected:
    // Counts only the messages recorded since the list was last cleared, so a test clears it
    // before the step it measures.
    std::int32_t Sent(std::int32_t number) const {
        std::int32_t count = 0;
        for (const testing_group::UserMessage& message : recorder.messages)
            count += message.number == number ? 1 : 0;
        return count;
    }
    QLRUserAchatsPrefs Achats() {
        QLRUserAchatsPrefs prefs;
        group.GetAchatsPrefs(prefs);
        return prefs;
    }
    // Without its last two arguments, the second series has an empty format and so does not exist.
    // The messages are cleared at the end so that storing these settings is not counted in the
    // test.
    void SetAchats(const std::string& format1, std::uint32_t next1, const std::string& format2 = "",
                   std::uint32_t next2 = 1) {
        QLRUserAchatsPrefs prefs;
        SetRecordText(prefs.format1, P(format1));
        prefs.next1 = next1;
        SetRecordText(prefs.format2, P(format2));
        prefs.next2 = next2;
        group.SetAchatsPrefs(prefs);
        recorder.messages.clear();
    }
    // A refusal is given as "(none)", which no format used here can produce, so it cannot be
    // mistaken for a number.
    std::string Proposed(const std::string& code) {
        Str255 number = {0};
        return group.ProposeAchatNumber(P(code), march15, number) ? Bytes(number) : "(none)";
    }

    testing_group::ParisPin pin;
    testing_group::TestGroup group;
    // Declared after the group it listens to, so it is built on an existing group and goes first.
    testing_group::UserRecorder recorder{group};
    const CPDate march15 = MakeCPDate(15, 3, 2024);
};

TEST_F(NumberingTest, APurchaseNumberAdvancesItsSeriesOnlyWhenItIsTheNextOne) {
    // The literal is broken after \xC7 because the A that follows is a hexadecimal digit and would
    // be read as part of the escape. The bytes 0xC7 and 0xC8 enclose each field of the format.
    EXPECT_EQ(Bytes(Achats().format1), "A\xC7" "AA\xC8\xC7MM\xC8\xC7NNNN\xC8") << "the default series";
    EXPECT_EQ(Achats().format2[0], 0);
    SetAchats("A\xC7" "AA\xC8\xC7MM\xC8\xC7NNNN\xC8", 7);

    // For 15 March 2024 and a next number of 7, the fields give 24, 03 and 0007 after the letter
    // A.
    EXPECT_EQ(Proposed("A"), "A24030007");
    EXPECT_EQ(Proposed("a"), "A24030007") << "capitals do not count";
    EXPECT_EQ(Proposed(""), "(none)");
    EXPECT_EQ(Proposed("B"), "(none)");
    EXPECT_EQ(Achats().next1, 7u) << "proposing takes nothing";

    // 0006 is the number before the next one: it is refused, the counter stays at 7 and no message
    // goes out.
    EXPECT_FALSE(group.ConsumeAchatNumber(P("A24030006"), march15));
    EXPECT_EQ(Achats().next1, 7u);
    EXPECT_EQ(Sent(qlr_user_message::kAchatsChanged), 0);
    EXPECT_FALSE(group.ConsumeAchatNumber(P("B24030007"), march15)) << "no series of that letter";

    EXPECT_TRUE(group.ConsumeAchatNumber(P("a24030007"), march15));
    EXPECT_EQ(Achats().next1, 8u);
    EXPECT_EQ(Sent(qlr_user_message::kAchatsChanged), 1);
    EXPECT_EQ(Proposed("A"), "A24030008");
}

TEST_F(NumberingTest, AProposedNumberIsCutTo12ButTheSeriesAdvancesOnlyOnItsWholeNumber) {
    // The whole number is "ACHAT-20240315-123456", 21 characters long, and its first 12 are
    // "ACHAT-202403". That cut form is what is proposed, but it does not advance the series.
    SetAchats("ACHAT-\xC7" "AAAA\xC8\xC7MM\xC8\xC7JJ\xC8-\xC7N\xC8", 123456);
    EXPECT_EQ(Proposed("achat"), "ACHAT-202403");
    EXPECT_FALSE(group.ConsumeAchatNumber(P("ACHAT-202403"), march15));
    EXPECT_EQ(Achats().next1, 123456u);
    EXPECT_TRUE(group.ConsumeAchatNumber(P("ACHAT-20240315-123456"), march15));
    EXPECT_EQ(Achats().next1, 123457u);

    // Four N keep the last four digits, so 123456 gives 3456, whereas the single N above gave the
    // number in full. The format has no letter in front, so the series is found by its opening
    // byte 0xC7.
    SetAchats("\xC7NNNN\xC8", 123456);
    EXPECT_EQ(Proposed("\xC7"), "3456");
}

TEST_F(NumberingTest, ASecondSeriesBeginningWithTheSameLetterIsNeverReached) {
    // Both series begin with A and the first one found decides: "A-3" is compared with "A007"
    // only, and is refused although the second series stands at 3.
    SetAchats("A\xC7NNN\xC8", 7, "A-\xC7N\xC8", 3);
    EXPECT_EQ(Proposed("A"), "A007");
    EXPECT_FALSE(group.ConsumeAchatNumber(P("A-3"), march15));
    EXPECT_EQ(Achats().next2, 3u);
    EXPECT_TRUE(group.ConsumeAchatNumber(P("A007"), march15));
    EXPECT_EQ(Achats().next2, 3u);

    // With an empty first format the search goes on to the second series, and the 7 kept for the
    // first plays no part.
    SetAchats("", 7, "A-\xC7N\xC8", 3);
    EXPECT_EQ(Proposed("A"), "A-3") << "an empty series does not exist";
    EXPECT_TRUE(group.ConsumeAchatNumber(P("A-3"), march15));
    EXPECT_EQ(Achats().next2, 4u);
}

TEST_F(NumberingTest, EachDocumentKindTakesItsCounterAndStoresTheNextOneWhenAsked) {
    QLRUserFacturesPrefs prefs;
    group.GetFacturesPrefs(prefs);
    SetRecordText(prefs.formatNoFacture, P("\xC7" "AAAA\xC8-\xC7NNNN\xC8"));
    prefs.nextNoFacture = 7;
    SetRecordText(prefs.formatNoDevis, P("D\xC7NNN\xC8"));
    prefs.nextNoDevis = 123456;
    SetRecordText(prefs.formatNoBL, P("BL-\xC7" "AAAA\xC8\xC7MM\xC8\xC7JJ\xC8-\xC7NNNNN\xC8"));
    prefs.nextNoBL = 7;
    group.SetFacturesPrefs(prefs);
    recorder.messages.clear();

    using Next = void (QLRUserPreferences::*)(std::uint32_t&, CPDate, StringPtr, bool);
    // Each row pairs a method with the setting it advances. The printed number may lose digits
    // while the counter keeps them: 123456 in three places prints as "D456". "BL-20240315-00007"
    // is cut to 12 characters, which leaves none of its number.
    const struct {
        Next next;
        std::uint32_t QLRUserFacturesPrefs::*stored;
        std::uint32_t counter;
        const char* number;
    } cases[] = {
        {&QLRUserPreferences::GetNextNoFacture, &QLRUserFacturesPrefs::nextNoFacture, 7, "2024-0007"},
        {&QLRUserPreferences::GetNextNoDevis, &QLRUserFacturesPrefs::nextNoDevis, 123456, "D456"},
        {&QLRUserPreferences::GetNextNoBL, &QLRUserFacturesPrefs::nextNoBL, 7, "BL-20240315-"},
    };
    // Each kind is asked twice, first only to look and then to take. Both calls give the same
    // number, and only the second stores the next one, such as 8 after 7, and sends a message.
    for (const auto& c : cases) {
        std::uint32_t counter = 0;
        Str255 number;
        (group.*c.next)(counter, march15, number, false);
        EXPECT_EQ(counter, c.counter);
        EXPECT_EQ(Bytes(number), c.number);
        group.GetFacturesPrefs(prefs);
        EXPECT_EQ(prefs.*c.stored, c.counter) << "not advanced";
        EXPECT_EQ(Sent(qlr_user_message::kFacturesChanged), 0);

        (group.*c.next)(counter, march15, number, true);
        EXPECT_EQ(counter, c.counter) << "the number given is the one before";
        EXPECT_EQ(Bytes(number), c.number);
        group.GetFacturesPrefs(prefs);
        EXPECT_EQ(prefs.*c.stored, c.counter + 1);
        EXPECT_EQ(Sent(qlr_user_message::kFacturesChanged), 1);
        // Cleared so that the next kind starts again from no message.
        recorder.messages.clear();
    }
}

}  // namespace
