// The account's pending events: occurrences of automatic operations, planned operations they made
// that fall due, collected in date order, reviewed, and carried out as one batch of changes.

#include "tests/documents/account/AccountTesting.h"

#include "documents/account/QLROpenEvent.h"
#include "framework/foundation/text/DateText.h"
#include "model/context/QLREditorServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace testing_account;
using testing_pstring::P;

// An account whose price update fails when told to.
class FailingPricesCompte : public QLR3Compte {
public:
    using QLR3Compte::QLR3Compte;
    // Replaces the real update, so the tests need no linked securities document. When told to
    // fail, it throws while the events are being processed.
    bool UpdateTitresFromLinkedDocument(const QLRCompteTitresPrefs&) override {
        if (fail)
            throw std::runtime_error("prices");
        return true;
    }
    bool fail = false;
};

// Stands in for the review dialog. It registers itself as the editor services while it lives,
// counts how often it is asked, and lets a test change the events and answer through a function.
class Review : public QLREditorServices {
public:
    Review() { SetEditorServices(this); }
    ~Review() override { SetEditorServices(nullptr); }
    bool ReviewOpenEventsDialog(QLRCompte*, CPArray_T<QLROpenEvent>& events) override {
        ++shown;
        // Without a function the answer is false, which means do not carry on. An empty
        // std::function must not be called, as it would throw.
        return decide ? decide(events) : false;
    }
    // Receives the list itself, so what it changes there is what gets processed when it returns
    // true.
    std::function<bool(CPArray_T<QLROpenEvent>&)> decide;
    int shown = 0;
};

std::string DayMonth(CPDate date) {
    return std::to_string(GetCPDateDay(date)) + "/" + std::to_string(GetCPDateMonth(date));
}

// The tests go through the same stages: AddAuto stores an automatic operation, Collect turns it
// into events up to a limit, Listed makes them readable, the account processes them, and
// Operations and Auto read back what was made and how the automatic operation moved on.
class OpenEventsTest : public AccountTest {
protected:
    // Builds the account directly instead of through New, because the tests need the class whose
    // price update can fail.
    void SetUp() override {
        compte = std::make_unique<FailingPricesCompte>(&app, &group, Spec("Courant.cpt"), false);
        compte->Open(true, false, false);
    }

    // A monthly automatic operation, from its first date.
    std::int16_t AddAuto(const std::string& label, CPDate next, const std::string& montant = "100") {
        CPResourceSet* autos = compte->GetOpAutosSet();
        // The same id names the record and goes into it, and the operations made later carry it in
        // their automatique field.
        const std::int16_t id = autos->GetUniqueID();
        OperationAuto automatic(static_cast<std::uint16_t>(id));
        automatic.next = next;
        // One month between occurrences: from 1/3 the next ones are 1/4 and 1/5.
        automatic.periode = 1;
        automatic.periodeUnit = period_unit::kMonths;
        preference_testing::SetText(automatic.libelle, label);
        // The amount is kept as text and worked out when the operation is made: "100" gives an
        // operation of -100.0.
        preference_testing::SetText(automatic.montant, montant);
        CPPString name = P(label);
        autos->Add(id, name, &automatic, sizeof automatic);
        return id;
    }

    // Returns a copy of the stored record. A test must call it again after processing to see the
    // new date and count.
    OperationAuto Auto(std::int16_t id) {
        OperationAuto automatic;
        compte->GetOpAutosSet()->Get(id, &automatic, sizeof automatic);
        return automatic;
    }

    // Reads the whole record, lets the function alter it and writes it back, so fields the
    // function leaves alone keep their values.
    void Change(std::int16_t id, const std::function<void(OperationAuto&)>& change) {
        OperationAuto automatic = Auto(id);
        change(automatic);
        compte->GetOpAutosSet()->Set(id, &automatic, sizeof automatic);
    }

    // The limit is included: an operation dated 25/5 is collected with a limit of 25/5.
    CPArray_T<QLROpenEvent> Collect(CPDate limit) {
        CPArray_T<QLROpenEvent> events;
        compte->CollectOpenEvents(limit, events);
        return events;
    }

    // Writes each event as one line, such as "1/4 Loyer k0 a1 repeat": date, label, kind, action,
    // and a mark for occurrences after the first. Comparing whole lists checks contents and order
    // together.
    static std::vector<std::string> Listed(const CPArray_T<QLROpenEvent>& events) {
        std::vector<std::string> listed;
        // Items are numbered from 1, so the count itself is a valid index.
        for (std::uint32_t i = 1; i <= events.GetCount(); ++i) {
            QLROpenEvent event;
            events.GetItem(i, event);
            listed.push_back(DayMonth(event.date) + " " + testing_pstring::Bytes(event.label) + " k" + std::to_string(event.kind) + " a" +
                             std::to_string(event.action) + (event.repeat != 0 ? " repeat" : ""));
        }
        return listed;
    }

    std::vector<Operation> Operations() {
        std::vector<Operation> operations;
        Operation operation;
        std::uint32_t at = 0;
        // The position is carried from one call to the next, and the walk ends when a call returns
        // false. An account without operations gives an empty list.
        for (bool more = compte->FirstOperation(operation, at); more; more = compte->NextOperation(operation, at))
            operations.push_back(operation);
        return operations;
    }

    // Declared before the account, so it is destroyed after it and the services stay registered
    // while the account closes.
    Review review;
    std::unique_ptr<FailingPricesCompte> compte;
};

// By 15/5 one operation has fallen due three times and the other twice. The five events are merged
// by date, not grouped by operation, and the first of each operation is the one without the repeat
// mark.
TEST_F(OpenEventsTest, EachDueOccurrenceIsAnEventInDateOrderWithTheOthers) {
    const std::int16_t id = AddAuto("Loyer", MakeCPDate(1, 3, 2024));
    AddAuto("Assurance", MakeCPDate(10, 4, 2024));
    EXPECT_EQ(Listed(Collect(MakeCPDate(15, 5, 2024))),
              (std::vector<std::string>{"1/3 Loyer k0 a1", "1/4 Loyer k0 a1 repeat", "10/4 Assurance k0 a1",
                                        "1/5 Loyer k0 a1 repeat", "10/5 Assurance k0 a1 repeat"}));
    EXPECT_EQ(DayMonth(Auto(id).next), "1/3") << "collecting changes no record";
}

TEST_F(OpenEventsTest, ExcludedMonthsGiveNoEventAndAreSkippedWhenMaking) {
    const std::int16_t id = AddAuto("Loyer", MakeCPDate(1, 3, 2024));
    // April is left out: the occurrences go from 1/3 straight to 1/5.
    Change(id, [](OperationAuto& automatic) { automatic.SetMonthEnabled(4, false); });
    const CPArray_T<QLROpenEvent> events = Collect(MakeCPDate(15, 5, 2024));
    EXPECT_EQ(Listed(events), (std::vector<std::string>{"1/3 Loyer k0 a1", "1/5 Loyer k0 a1 repeat"}));
    compte->ProcessOpenEvents(events);
    const std::vector<Operation> made = Operations();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(DayMonth(made[0].date), "1/3");
    EXPECT_EQ(DayMonth(made[1].date), "1/5");
    EXPECT_EQ(made[1].status, 1);
    EXPECT_DOUBLE_EQ(made[1].montant, -100.0);
    EXPECT_EQ(made[1].automatique, id);
    // The date has moved past the last occurrence made, to the month after May.
    EXPECT_EQ(DayMonth(Auto(id).next), "1/6");
    // Counts the operations made, so the skipped April adds nothing.
    EXPECT_EQ(Auto(id).number, 2);
}

// Follows a planned operation from its creation ahead of time to its commitment, beside one that
// stays planned because its automatic operation forbids the conversion.
TEST_F(OpenEventsTest, PlannedOperationsAreCommittedOnTheirDateUnlessNeverConverted) {
    const std::int16_t ahead = AddAuto("Loyer", MakeCPDate(20, 5, 2024));
    Change(ahead, [](OperationAuto& automatic) {
        // Made 10 days ahead: the occurrence of 20/5 can be created from 10/5, so a limit of 15/5
        // already includes it. That of 20/6 would need 10/6.
        automatic.createBefore = 1;
        automatic.before = 10;
        automatic.beforeUnit = period_unit::kDays;
    });
    const std::int16_t never = AddAuto("Epargne", MakeCPDate(14, 5, 2024));
    // This one is due on 14/5, before the limit, yet it is made as planned because it is never to
    // be committed.
    Change(never, [](OperationAuto& automatic) { automatic.doNotConvert = 1; });
    const CPArray_T<QLROpenEvent> events = Collect(MakeCPDate(15, 5, 2024));
    EXPECT_EQ(Listed(events), (std::vector<std::string>{"14/5 Epargne k0 a0", "20/5 Loyer k0 a0"}));
    compte->ProcessOpenEvents(events);
    std::vector<Operation> made = Operations();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].status, 0);
    EXPECT_EQ(made[1].status, 0);
    // These records remember which planned operations are still to be committed, and when.
    CPResourceSet* generated = compte->GetOpGeneratesSet();
    ASSERT_EQ(generated->CountResources(), 1) << "none for the one never converted";
    GenerateAuto record;
    generated->Get(generated->GetIDAt(1, true), &record, sizeof record);
    EXPECT_EQ(record.toBeDeleted, 0);
    EXPECT_EQ(record.confirmation, 1);
    EXPECT_EQ(DayMonth(record.dateEngage), "20/5");
    // Finds the right one of the two by the automatic operation it came from, without relying on
    // the order in which they are listed.
    const Operation planned = made[0].automatique == static_cast<std::uint16_t>(ahead) ? made[0] : made[1];
    EXPECT_EQ(record.dataID, planned.header.dataID);

    // Moved by the user to the 25th: due then, not before.
    std::uint32_t position = 0;
    Operation moved;
    // The operation is looked up by its lasting id, which also gives the position needed to change
    // it.
    ASSERT_TRUE(compte->FindOperationById(planned.header.dataID, moved, position));
    moved.date = MakeCPDate(25, 5, 2024);
    compte->ChangeOperation(position, moved);
    // The record was made for 20/5, but the operation's present date decides, so nothing is due on
    // the 21st.
    EXPECT_EQ(Listed(Collect(MakeCPDate(21, 5, 2024))), std::vector<std::string>{});
    const CPArray_T<QLROpenEvent> due = Collect(MakeCPDate(25, 5, 2024));
    // Action 2 is the commitment of an operation that exists, unlike actions 0 and 1, which made
    // new ones above.
    EXPECT_EQ(Listed(due), (std::vector<std::string>{"25/5 Loyer k0 a2"}));
    compte->ProcessOpenEvents(due);
    compte->GetOperation(position, moved);
    EXPECT_EQ(moved.status, 1);
    // Once the operation is committed its record has served and is removed, so it cannot fall due
    // again.
    EXPECT_EQ(generated->CountResources(), 0);
}

TEST_F(OpenEventsTest, TheReviewDecidesWhatIsMadeAndTheCheckFollowsTheAccountsFlag) {
    const std::int16_t id = AddAuto("Loyer", MakeCPDate(1, 5, 2024));
    compte->SetGenererAuto(false);
    // With true the account's own setting decides, and since it is off no review is shown. With
    // false, below, the review is shown regardless.
    compte->RunOpenEvents(true, MakeCPDate(15, 5, 2024));
    EXPECT_EQ(review.shown, 0);
    compte->RunOpenEvents(false, MakeCPDate(15, 5, 2024));
    EXPECT_EQ(review.shown, 1) << "asked even when the account does not generate";
    EXPECT_TRUE(Operations().empty()) << "the review did not carry on";

    review.decide = [](CPArray_T<QLROpenEvent>& events) {
        QLROpenEvent event;
        events.GetItem(1, event);
        event.removed = 1;
        // GetItem gave a copy, so the changed event has to be put back into the list.
        events.SetItem(1, event);
        return true;
    };
    compte->RunOpenEvents(false, MakeCPDate(15, 5, 2024));
    EXPECT_TRUE(Operations().empty());
    // Removing moves the date on from 1/5 to 1/6 as if the operation had been made, but the count
    // stays at 0.
    EXPECT_EQ(DayMonth(Auto(id).next), "1/6") << "a removed occurrence is skipped";
    EXPECT_EQ(Auto(id).number, 0);
}

TEST_F(OpenEventsTest, APostponedOccurrencePostponesTheLaterOnes) {
    const std::int16_t id = AddAuto("Loyer", MakeCPDate(1, 3, 2024));
    // The limit takes in 1/3 and 1/4, so there is a later occurrence behind the one postponed.
    CPArray_T<QLROpenEvent> events = Collect(MakeCPDate(15, 4, 2024));
    ASSERT_EQ(events.GetCount(), 2u);
    QLROpenEvent first;
    events.GetItem(1, first);
    first.postponed = 1;
    events.SetItem(1, first);
    compte->ProcessOpenEvents(events);
    EXPECT_TRUE(Operations().empty()) << "April's would be made on March's date";
    // Unlike a removed occurrence, a postponed one leaves the date where it was, so March comes up
    // again at the next collection.
    EXPECT_EQ(DayMonth(Auto(id).next), "1/3");
}

// Listeners must see one opening message, the changes, and one closing message, whether the
// processing ends normally or by an exception.
TEST_F(OpenEventsTest, OneBatchOfChangesAroundTheOperationsAndTheirSplitLines) {
    const std::int16_t id = AddAuto("Courses", MakeCPDate(1, 5, 2024), "50");
    for (std::int16_t line : {1, 2}) {
        SousOpPredefinie pred;
        preference_testing::SetText(pred.montant, "10");
        // With no amount to ask for, the line is made with its stored one.
        pred.askForMontant = 0;
        CPPString name = P("Ligne " + std::to_string(line));
        compte->GetSsOpPredsSet()->Add(line, name, &pred, sizeof pred);
    }
    CPArray_T<std::int16_t> splits;
    splits.AddItem(1);
    splits.AddItem(2);
    // Ties the two predefined lines to the automatic operation, so that they are made with it.
    compte->PutAutoSplits(id, P("Courses"), splits);
    QLRCompteTitresPrefs titres;
    compte->GetTitresPrefs(titres);
    // Makes the price update an event of its own, which is the second of the two counted below.
    titres.autoUpdate = 1;
    compte->SetTitresPrefs(titres);

    const CPArray_T<QLROpenEvent> events = Collect(MakeCPDate(15, 5, 2024));
    ASSERT_EQ(events.GetCount(), 2u) << "the occurrence and the prices";
    CompteRecorder recorder(*compte);
    // Expected in order: 20 opens the batch, 6 comes with the operation, each of the two split
    // lines brings a 7 and a 9, and 21 closes the batch.
    compte->ProcessOpenEvents(events);
    // Each split line made changes the operation's split totals, told before the line.
    EXPECT_EQ(recorder.Numbers(), (std::vector<std::int32_t>{20, 6, 7, 9, 7, 9, 21}));
    const std::vector<Operation> made = Operations();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].sousOpsNbr, 2);

    compte->fail = true;
    // Forgets the first run, so that the first and last messages below belong to the run that
    // fails.
    recorder.messages.clear();
    EXPECT_THROW(compte->ProcessOpenEvents(events), std::runtime_error);
    ASSERT_FALSE(recorder.messages.empty());
    EXPECT_EQ(recorder.messages.front().number, 20);
    EXPECT_EQ(recorder.messages.back().number, 21) << "also when an exception passes";
}

}  // namespace
