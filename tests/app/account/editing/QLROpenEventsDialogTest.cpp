// The review of pending events: the buttons' states, postponing, deleting and activating along a
// series of occurrences, the rows as drawn, and the answer of each way out.

#include "tests/app/account/editing/EditingTesting.h"

#include "app/account/editing/QLROpenEventsDialog.h"
#include "app/account/editing/QLRRecordEditors.h"
#include "framework/dialogs/CPDialog.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "tests/testing/RecordingContext.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_editing;

constexpr int kEventsDialog = 1200;
constexpr int kEventsOk = 1;
constexpr int kLater = 2;
constexpr int kList = 3;
constexpr int kPostpone = 4;
constexpr int kRemove = 5;
constexpr int kActivate = 6;

// A linked occurrence carries repeat = 1, which ties it to the earlier ones with the same
// recordID; the first of a series has 0. The action and status are fixed at 1, and tests that need
// others overwrite them.
QLROpenEvent Occurrence(std::uint32_t record, bool linked, CPDate date, const std::string& name = "Loyer") {
    QLROpenEvent event;
    event.kind = QLROpenEvent::kAutomatic;
    event.action = 1;
    event.repeat = linked ? 1 : 0;
    event.recordID = record;
    event.date = date;
    event.status = 1;
    P(name).CopyTo(event.label);
    return event;
}

// "a" active, "p" postponed, "r" removed, one letter per event.
std::string States(const CPArray_T<QLROpenEvent>& events) {
    std::string states;
    for (std::uint32_t i = 1; i <= events.GetCount(); ++i) {
        QLROpenEvent event;
        events.GetItem(i, event);
        // Removal is looked at first, so an event that is both removed and postponed reads as "r".
        states += event.removed != 0 ? 'r' : event.postponed != 0 ? 'p' : 'a';
    }
    return states;
}

// Counts the bytes that do not continue a UTF-8 character, that is, those not of the form
// 10xxxxxx. "é" takes two bytes, C3 A9, and counts once.
std::size_t CodePoints(const std::string& utf8) {
    std::size_t count = 0;
    for (const char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// Rows are numbered from 0, unlike the items of the events array: row 0 is item 1.
CPArray_T<std::int32_t> Rows(std::initializer_list<std::int32_t> rows) {
    CPArray_T<std::int32_t> array;
    for (std::int32_t row : rows)
        array.AddItem(row);
    return array;
}

// Three occurrences of automatic operation 1, with one of operation 2 between them.
CPArray_T<QLROpenEvent> Series() {
    // Rows 0, 2 and 3 form the series and only the last two are linked. Row 1 belongs to another
    // operation, and shows whether a change spills over to events outside the series.
    CPArray_T<QLROpenEvent> events;
    events.AddItem(Occurrence(1, false, Day(1, 5)));
    events.AddItem(Occurrence(2, false, Day(2, 5), "EDF"));
    events.AddItem(Occurrence(1, true, Day(1, 6)));
    events.AddItem(Occurrence(1, true, Day(1, 7)));
    return events;
}

TEST(OpenEventsTest, ASeriesIsPostponedForwardAndRevivedBackward) {
    // Postponing goes forward: from row 0 it takes rows 2 and 3 along and skips row 1, giving
    // "papp". Activating or deleting row 3 goes backward and revives the postponed rows 2 and 0,
    // since a later occurrence cannot be settled while earlier ones wait. A removed one is not
    // revived: "rppp" becomes "rpar", where row 1 stays postponed as it is not in the series.
    const struct {
        const char* name;
        std::string before;
        void (*change)(CPArray_T<QLROpenEvent>&, const CPArray_T<std::int32_t>&);
        std::int32_t row;
        std::string after;
    } cases[] = {
        {"postponing the first postpones its series", "aaaa", &PostponeOpenEvents, 0, "papp"},
        {"postponing the second only from it on", "aaaa", &PostponeOpenEvents, 2, "aapp"},
        {"activating the last revives the earlier", "papp", &ActivateOpenEvents, 3, "aaaa"},
        {"deleting the last revives the earlier too", "papp", &RemoveOpenEvents, 3, "aaar"},
        {"the deleted earlier stay deleted", "rppp", &RemoveOpenEvents, 3, "rpar"},
        {"an unlinked first changes only itself", "pppp", &ActivateOpenEvents, 0, "appp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPArray_T<QLROpenEvent> events = Series();
        for (std::uint32_t i = 1; i <= events.GetCount(); ++i) {
            QLROpenEvent event;
            events.GetItem(i, event);
            event.postponed = c.before[i - 1] == 'p' ? 1 : 0;
            event.removed = c.before[i - 1] == 'r' ? 1 : 0;
            // The flags were set on a local copy, so the event has to be put back into the array.
            events.SetItem(i, event);
        }
        c.change(events, Rows({c.row}));
        EXPECT_EQ(States(events), c.after);
    }
}

class EventsDialogTest : public EditingTest {};

TEST_F(EventsDialogTest, TheButtonsWaitForARowAndOkCarriesTheChanges) {
    CPArray_T<QLROpenEvent> events = Series();
    std::vector<bool> withoutRow;
    std::vector<bool> withRow;
    // Makes a step that notes which of the three buttons are enabled. The vector is held by
    // reference and filled while the dialog runs, so it must still exist then.
    const auto buttons = [](std::vector<bool>& into) {
        return [&into](platform::DialogPort& panel) {
            into.clear();
            for (int button : {kPostpone, kRemove, kActivate})
                into.push_back(IsEnabled(panel, button));
        };
    };
    // Postponing row 0 turns "aaaa" into "papp", and activating row 3 revives the whole series.
    // The final "aaaa" thus comes from two changes that cancel out, not from buttons that did
    // nothing.
    prompts.ExpectDialog(kEventsDialog)
        .Look(buttons(withoutRow))
        .SelectRow(kList, 0)
        .Look(buttons(withRow))
        .Click(kPostpone)
        .SelectRow(kList, 3)
        .Click(kActivate)
        .Click(kEventsOk);
    QLRRecordEditors editors;
    EXPECT_TRUE(editors.ReviewOpenEventsDialog(compte.get(), events));
    EXPECT_EQ(withoutRow, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(withRow, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(States(events), "aaaa") << "postponed, then revived from the last";
}

TEST_F(EventsDialogTest, LaterAnswersNoAndKeepsWhatWasMarked) {
    CPArray_T<QLROpenEvent> events = Series();
    prompts.ExpectDialog(kEventsDialog).SelectRow(kList, 1).Click(kRemove).Click(kLater);
    // The changes are made in the caller's array as the buttons are clicked. Later only alters the
    // answer and does not undo them, so a caller that gets false still holds the marks.
    EXPECT_FALSE(EditOpenEvents(*compte, events));
    // Row 1 is alone in its series, so its removal touches no other row.
    EXPECT_EQ(States(events), "araa");
}

TEST_F(EventsDialogTest, ARowShowsItsDateTextAndStateInItsStatusColour) {
    // The group's colour of the committed status.
    group.ProPrefs().colors[4].color = RGBColor{0x1111, 0x2222, 0x3333};

    CPArray_T<QLROpenEvent> events;
    // A name of 200 characters is far too long for the row, which forces the description to be
    // cut.
    events.AddItem(Occurrence(1, false, Day(1, 6), std::string(200, 'x')));
    // No steps follow, because the dialog is only there to own the list; the row is drawn by a
    // direct call.
    prompts.ExpectDialog(kEventsDialog);
    CPDialog dialog(kEventsDialog, nullptr, kEventsOk, kLater);
    QLROpenEventsListItem list(&dialog, kList, events, &group);
    testing_views::RecordingContext context;
    // A Rect gives top, left, bottom, right, so this area is 20 high and 600 wide.
    CPQuartzGraphicEnv env(&context, Rect{0, 0, 20, 600}, true);
    list.DrawRow(env, 0, Rect{0, 0, 18, 600}, false);

    const std::vector<testing_views::RecordedCall> texts = context.Named("ShowText");
    // One call each for the date, the description and the state, in that order.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "01/06/24");
    EXPECT_EQ(texts[0].numbers.at(0), 5.0) << "five units from the left";
    EXPECT_EQ(texts[1].text.rfind("Créer l'opération automatique “xxx", 0), 0u) << texts[1].text;
    EXPECT_LT(texts[1].text.size(), 200u) << "a long name is cut";
    // The right edge of the description is its starting point plus one fixed width per character.
    // Characters are counted rather than bytes, because the accents and curly quotes take several
    // bytes and would push the edge too far right.
    const double descriptionEnd = texts[1].numbers.at(0) + testing_views::RecordingContext::CharacterWidth(12) *
                                                               static_cast<double>(CodePoints(texts[1].text));
    EXPECT_EQ(texts[2].text, "Activé");
    EXPECT_LT(descriptionEnd, texts[2].numbers.at(0)) << "the state stays readable";
    ASSERT_EQ(texts[1].color.size(), 3u);
    // Colour components are 16-bit in RGBColor and run from 0 to 1 in the drawing context: 0x1111
    // is 4369, and 4369 / 65535 is about 0.067.
    EXPECT_NEAR(texts[1].color[0], 0x1111 / 65535.0, 1e-3) << "the committed colour";
}

TEST(OpenEventsTest, EachKindAndStateHasItsText) {
    // The kind and the action together choose the sentence, while the two flags alone choose the
    // state. The kTitres sentence leaves out the label, although the event has one.
    const struct {
        std::int16_t kind;
        std::uint8_t action;
        std::uint8_t postponed;
        std::uint8_t removed;
        std::string text;
        std::string state;
    } cases[] = {
        {QLROpenEvent::kAutomatic, 0, 0, 0, "Créer l'opération automatique “Loyer” en prévu", "Activé"},
        {QLROpenEvent::kAutomatic, 2, 1, 0, "Convertir l'opération automatique “Loyer” de prévu en engagé",
         "Reporté"},
        {QLROpenEvent::kVirement, 6, 0, 1, "Supprimer l'opération de virement “Loyer”", "Supprimé"},
        {QLROpenEvent::kTitres, 0, 0, 0, "Mise à jour du cours des titres", "Activé"},
    };
    for (const auto& c : cases) {
        // Supplies the label "Loyer"; the four fields under test are then overwritten.
        QLROpenEvent event = Occurrence(1, false, Day(1, 6));
        event.kind = c.kind;
        event.action = c.action;
        event.postponed = c.postponed;
        event.removed = c.removed;
        Str255 text;
        QLROpenEventsListItem::GetEventText(event, text);
        EXPECT_EQ(Utf8(text), c.text);
        QLROpenEventsListItem::GetStateText(event, text);
        EXPECT_EQ(Utf8(text), c.state);
    }
}

}  // namespace
