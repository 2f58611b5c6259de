// The balance-sending assistant driven offscreen on a new group, in Paris on 15 June 2024 at
// 10:00: the method chosen and its pages, the sending's outcome on the result pages, the phone
// key's rule, and what reaches the group on success and on cancelling.

#include "app/services/mail/QLRUserSendSoldesAssistantForm.h"
#include "framework/dialogs/CPAssistantFormPanel.h"
#include "framework/views/CPWindow.h"
#include "platform/input/KeyModifiers.h"
#include "platform/time/Timer.h"
#include "tests/app/services/mail/SendSoldesTesting.h"
#include "platform/time/Clock.h"
#include "tests/testing/ViewTesting.h"

#include <QWidget>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

// Seconds since 1970 in UTC: this is 08:00 UTC, which is 10:00 in Paris in summer time.
constexpr std::int64_t kJune15At10 = 1718438400;
// Item ids are reused from page to page: 31 is the sender's address on step 3 and the next date on
// step 4. An id therefore means something only together with the current page.
constexpr std::int32_t kFirstField = 31;
constexpr std::int32_t kFirstRadio = 50;  // phone, e-mail, address book, calendar
constexpr std::int32_t kFirstCheckBox = 65;

// Searches the current page only, counting its items from 1. The result is null when there is no
// page, no item with that id, or an item of another type. Several helpers use the result without a
// check, so the assistant must already be on the right page.
template <typename T>
T* ItemOf(CPAssistantForm* assistant, std::int32_t id) {
    CPAssistantFormPanel* panel = assistant->GetCurrentPanel();
    for (std::uint32_t i = 1; panel != nullptr && i <= panel->CountItems(); ++i)
        if (panel->GetItemAt(i)->GetItemID() == id)
            return dynamic_cast<T*>(panel->GetItemAt(i));
    return nullptr;
}

std::string PageHeading(CPAssistantForm* assistant) {
    Str255 text;
    return Bytes(assistant->GetCurrentPanel()->GetHeading()->GetTitle(text));
}

std::string TitleLine(CPAssistantForm* assistant) {
    Str255 text;
    return Bytes(assistant->GetTitleLine()->GetTitle(text));
}

std::string FieldText(CPAssistantForm* assistant, std::int32_t id) {
    Str255 text;
    return Bytes(ItemOf<CPFormViewTextField>(assistant, id)->GetText(text, 255));
}

// Compares whole titles, not parts of them. Items that are not static text give null in the cast
// and are passed over.
bool ShowsText(CPAssistantForm* assistant, const std::string& text) {
    CPAssistantFormPanel* panel = assistant->GetCurrentPanel();
    for (std::uint32_t i = 1; i <= panel->CountItems(); ++i) {
        auto* shown = dynamic_cast<CPFormViewStaticText*>(panel->GetItemAt(i));
        Str255 title;
        if (shown != nullptr && Bytes(shown->GetTitle(title)) == text)
            return true;
    }
    return false;
}

// Sets the text, then reports the change, so that the page can react, as when the "Next" button
// follows the server field. A failed ASSERT_NE leaves only this helper; the calling test goes on.
void TypeInto(CPAssistantForm* assistant, std::int32_t id, const std::string& text) {
    auto* field = ItemOf<CPFormViewTextField>(assistant, id);
    ASSERT_NE(field, nullptr);
    field->SetText(P(text), 255, false);
    field->TextChanged(P(text));
}

// Puts the four buttons in their final state before reporting the click, so the page never sees
// two methods chosen at once. With 51, the values become 0, 1, 0, 0 for ids 50 to 53.
void Choose(CPAssistantForm* assistant, std::int32_t radio) {
    for (std::int32_t id = kFirstRadio; id < kFirstRadio + 4; ++id)
        ItemOf<CPFormViewRadioButton>(assistant, id)->SetValue(id == radio ? 1 : 0);
    ItemOf<CPFormViewRadioButton>(assistant, radio)->Clicked();
}

// Expected titles come from string list 429, so the tests check which string a page shows without
// repeating its wording.
std::string ListText(std::int16_t index) {
    return Bytes(CPPString::FromStringList(429, index).GetPtr());
}

class SendSoldesAssistantTest : public testing_soldes::SendSoldesTest {
protected:
    SendSoldesAssistantTest() {
        // The group's pin has set the locale and the time zone.
        platform::EnsureApplication();
        // Fixes "today", on which the default date of the automatic mail depends.
        platform::SetClockOverride(kJune15At10);
        // The source captures this fixture and reads modifiers whenever it is asked, so a test can
        // change the keys held between two runs.
        platform::SetKeyModifierSource([this] { return modifiers; });
    }
    ~SendSoldesAssistantTest() override {
        // The lambda points to this fixture and must not outlive it.
        platform::SetKeyModifierSource(nullptr);
    }

    // Returns with the first page showing. The test then drives the assistant through its buttons,
    // to the last "Next" or to "Quit".
    QLRUserSendSoldesAssistantForm* Start() {
        auto* assistant = new QLRUserSendSoldesAssistantForm(group, nullptr);
        assistant->Run(true);
        return assistant;
    }
    void Grab(CPAssistantForm* assistant, const std::string& name) {
        QWidget* window = assistant->GetWindow()->GetNSWindow()->GetWidget();
        EXPECT_FALSE(testing_views::GrabToPng(window, name).empty());
    }
    // Reads the record from the group, not from the assistant, which shows what has really been
    // stored at that moment.
    QLRUserSendSoldesPrefs Stored() {
        QLRUserSendSoldesPrefs prefs;
        group.GetSendSoldesPrefs(prefs);
        return prefs;
    }

    std::uint16_t modifiers = 0;
};

TEST_F(SendSoldesAssistantTest, TheMailPagesStartFromTheDefaultsAndTheRecordIsStoredAtTheEnd) {
    QLRUserSendSoldesAssistantForm* assistant = Start();
    EXPECT_EQ(TitleLine(assistant), ListText(2));
    EXPECT_EQ(ItemOf<CPFormViewRadioButton>(assistant, kFirstRadio)->GetValue(), 1) << "the phone first";
    for (std::int32_t id = kFirstRadio + 1; id < kFirstRadio + 4; ++id)
        EXPECT_EQ(ItemOf<CPFormViewRadioButton>(assistant, id)->GetValue(), 0);
    Grab(assistant, "soldes-etape1");

    // The e-mail method goes to the page of addresses, step 3, before anything is sent.
    Choose(assistant, kFirstRadio + 1);
    assistant->GetNextButton()->Clicked();
    ASSERT_EQ(assistant->GetCurrentStep(), 3);
    TypeInto(assistant, kFirstField, "moi@exemple.test");
    // An empty server alone is enough to block "Next", even with a sender's address typed.
    TypeInto(assistant, kFirstField + 1, "");
    EXPECT_FALSE(assistant->GetNextButton()->IsEnabled()) << "no server";
    TypeInto(assistant, kFirstField + 1, "smtp.exemple.test");
    EXPECT_TRUE(assistant->GetNextButton()->IsEnabled());
    assistant->GetNextButton()->Clicked();
    // The mail leaves on the way from step 3 to step 4, so the result page can tell its outcome.
    // The record itself waits for the last "Next".
    EXPECT_EQ(mail.calls, 1);
    EXPECT_EQ(mail.server, "smtp.exemple.test");

    ASSERT_EQ(assistant->GetCurrentStep(), 4);
    EXPECT_EQ(TitleLine(assistant), ListText(27));
    EXPECT_EQ(FieldText(assistant, kFirstField), "16/06/24") << "tomorrow";
    EXPECT_EQ(FieldText(assistant, kFirstField + 1), "8");
    Grab(assistant, "soldes-etape4");
    EXPECT_EQ(Stored().sendMethod, send_method::kPhoneCompanion) << "nothing stored before the end";
    // Only the value is set, with no click reported: the last "Next" reads the box and the delay
    // from the page.
    ItemOf<CPFormViewCheckBox>(assistant, kFirstCheckBox)->SetValue(1);
    TypeInto(assistant, kFirstField + 1, "15");
    assistant->GetNextButton()->Clicked();

    const QLRUserSendSoldesPrefs stored = Stored();
    EXPECT_EQ(stored.sendMethod, send_method::kEmail);
    EXPECT_EQ(Bytes(stored.email), "moi@exemple.test");
    EXPECT_EQ(Bytes(stored.emailSMTP), "smtp.exemple.test");
    EXPECT_EQ(stored.emailAuto, 1);
    EXPECT_EQ(stored.emailDelay, 15);
    // The expected date is parsed from the same text the page showed. The delay typed, 15, does
    // not move this first date; it stays tomorrow.
    CPDate june16 = 0;
    ASSERT_TRUE(TextToCPDate(P("16/06/24"), june16, false));
    EXPECT_EQ(stored.emailNextDate, june16);
}

// One row for each outcome of the three methods. title and heading are indexes in the string list:
// a refused mail changes the title from 27 to 33 and keeps heading 28, while the address book and
// the calendar change both.
TEST_F(SendSoldesAssistantTest, TheResultPagesTellTheSendingsOutcome) {
    struct Case {
        const char* what;
        std::int32_t radio;
        bool works;
        std::uint16_t step;
        std::int16_t title;
        std::int16_t heading;
    };
    const Case cases[] = {
        {"mail sent", kFirstRadio + 1, true, 4, 27, 28},
        {"mail refused", kFirstRadio + 1, false, 4, 33, 28},
        {"contact saved", kFirstRadio + 2, true, 5, 10, 11},
        {"address book closed", kFirstRadio + 2, false, 5, 14, 15},
        {"to-do saved", kFirstRadio + 3, true, 6, 16, 17},
        {"calendar closed", kFirstRadio + 3, false, 6, 20, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The three services get the same outcome, as the row's radio decides which one is asked.
        mail.accept = c.works;
        books.store.opens = c.works;
        calendars.opens = c.works;
        QLRUserSendSoldesAssistantForm* assistant = Start();
        Choose(assistant, c.radio);
        assistant->GetNextButton()->Clicked();
        // Only the e-mail method stops at step 3; the two others go from the first page straight
        // to their result page.
        if (assistant->GetCurrentStep() == 3) {
            TypeInto(assistant, kFirstField, "moi@exemple.test");
            TypeInto(assistant, kFirstField + 1, "smtp.exemple.test");
            assistant->GetNextButton()->Clicked();
        }
        ASSERT_EQ(assistant->GetCurrentStep(), c.step);
        EXPECT_EQ(TitleLine(assistant), ListText(c.title));
        EXPECT_EQ(PageHeading(assistant), ListText(c.heading));
        // Closes this row's assistant before the next row starts another.
        assistant->GetQuitButton()->Clicked();
    }
}

TEST_F(SendSoldesAssistantTest, CancellingAfterACalendarSendingKeepsNoToDoId) {
    QLRUserSendSoldesAssistantForm* assistant = Start();
    Choose(assistant, kFirstRadio + 3);
    assistant->GetNextButton()->Clicked();
    // The to-do is already in the calendar before the assistant ends; cancelling cannot take it
    // back, it only keeps its id out of the group.
    EXPECT_EQ(calendars.store.added, 1);
    assistant->GetQuitButton()->Clicked();
    // Byte 0 of a Pascal string is its length, so 0 means no id.
    EXPECT_EQ(Stored().taskID[0], 0);
    EXPECT_EQ(Stored().sendMethod, send_method::kPhoneCompanion);

    assistant = Start();
    Choose(assistant, kFirstRadio + 3);
    assistant->GetNextButton()->Clicked();
    ItemOf<CPFormViewCheckBox>(assistant, kFirstCheckBox)->SetValue(1);
    assistant->GetNextButton()->Clicked();
    EXPECT_EQ(calendars.store.added, 2) << "the first to-do's id was dropped";
    EXPECT_EQ(Bytes(Stored().taskID), "todo-2");
    EXPECT_EQ(Stored().taskUpdateAuto, 1);
}

// The Option key forces a new key even when the stored one is good.
TEST_F(SendSoldesAssistantTest, APhoneKeyIsRequestedUnlessTheStoredOneIsDigitsAndOptionIsNotHeld) {
    struct Case {
        const char* stored;
        std::uint16_t modifiers;
        int requests;
        const char* sentWith;
    };
    // "12a4" has a letter and "" is empty, so both lead to a request answered by "5678". "1234" is
    // used as it stands, unless Option is held.
    for (const Case& c : {Case{"12a4", 0, 1, "5678"}, Case{"1234", 0, 0, "1234"},
                          Case{"1234", platform::key_modifier::kOption, 1, "5678"}, Case{"", 0, 1, "5678"}}) {
        SCOPED_TRACE(c.stored);
        QLRUserSendSoldesPrefs prefs;
        P(c.stored).CopyTo(prefs.iPhoneKey);
        group.SetSendSoldesPrefs(prefs);
        // The double lives through the whole loop, so its counter and its list are emptied for the
        // row to see only its own upload.
        phone.keyRequests = 0;
        phone.posted.clear();
        modifiers = c.modifiers;
        QLRUserSendSoldesAssistantForm* assistant = Start();
        // The phone is the method chosen at the start, so "Next" leads to step 7 without a call to
        // Choose.
        assistant->GetNextButton()->Clicked();
        ASSERT_EQ(assistant->GetCurrentStep(), 7);
        assistant->GetNextButton()->Clicked();
        EXPECT_EQ(phone.keyRequests, c.requests);
        ASSERT_EQ(phone.posted.size(), 1u);
        // The double joins address and body with one space. Finding the key's text exactly at the
        // first space proves that the body begins with it.
        EXPECT_EQ(phone.posted[0].find(std::string(" key=") + c.sentWith + "&data="), phone.posted[0].find(' '));
        ASSERT_EQ(assistant->GetCurrentStep(), 8);
        // The assistant has not reached its end here, so the new key does not wait for the final
        // storing, and "Quit" does not undo it.
        if (c.requests == 1) {
            EXPECT_EQ(Bytes(Stored().iPhoneKey), "5678") << "a new key is stored at once";
        }
        assistant->GetQuitButton()->Clicked();
    }
}

TEST_F(SendSoldesAssistantTest, WithoutAKeyTheAssistantStaysOnThePhonePage) {
    // With an empty newKey the double's RequestPhoneKey answers false.
    phone.newKey.clear();
    prompts.ExpectAlert(std::nullopt);
    QLRUserSendSoldesAssistantForm* assistant = Start();
    assistant->GetNextButton()->Clicked();
    ASSERT_EQ(assistant->GetCurrentStep(), 7);
    assistant->GetNextButton()->Clicked();
    ASSERT_FALSE(prompts.Shown().empty());
    // The literal is cut after \xA9 because the "e" that follows is a hexadecimal digit and would
    // be read as part of the escape.
    EXPECT_EQ(prompts.Shown().back().message, "D\xC3\xA9sol\xC3\xA9, impossible d'obtenir la cl\xC3\xA9, veuillez r\xC3\xA9" "essayer plus tard.");
    EXPECT_EQ(assistant->GetCurrentStep(), 7);
    EXPECT_TRUE(phone.posted.empty());

    // The same assistant is used again: after a failure, pressing "Next" on step 7 simply asks
    // once more.
    phone.newKey = "4321";
    assistant->GetNextButton()->Clicked();
    ASSERT_EQ(assistant->GetCurrentStep(), 8);
    EXPECT_TRUE(ShowsText(assistant, "ACK-99")) << "the code to type, as the service confirmed it";
    Grab(assistant, "soldes-etape8");
    ItemOf<CPFormViewCheckBox>(assistant, kFirstCheckBox)->SetValue(1);
    assistant->GetNextButton()->Clicked();
    // The key requested was "4321"; the one confirmed after the upload takes its place in the
    // record.
    EXPECT_EQ(Bytes(Stored().iPhoneKey), "ACK-99") << "the confirmed key";
    EXPECT_EQ(Stored().iPhoneAuto, 1);
}

}  // namespace
