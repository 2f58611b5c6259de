// The undoable action over the group's invoices: what Undo and Redo put back, under which
// positions, and the batch messages around them, on a company group file.

#include "app/account/editing/QLRUserAction.h"
#include "tests/documents/group/FailingGroup.h"
#include "tests/documents/group/GroupFileTesting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace testing_group_file;
using testing_pstring::Bytes;

// The group's 'USER' messages as "begin", "end", "+label@position", "~label@position",
// "-label@position".
class BatchRecorder final : public CPListener {
public:
    // Listening starts at construction, so a test builds its recorder after the preparatory
    // changes to keep them out of heard.
    explicit BatchRecorder(CPBroadcaster& group) { group.AddListener(this); }

    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) override {
        if (kind != qlr_user_message::kKind)
            return;
        // The parameter arrives as an untyped pointer and the message number alone tells what it
        // points to: additions and deletions carry a QLRFactureMessage, a stored change a
        // QLRFactureChangeMessage. A new case must cast to the type that goes with its number.
        switch (number) {
            case qlr_user_message::kChangesBegin:
                heard.push_back("begin");
                break;
            case qlr_user_message::kChangesEnd:
                heard.push_back("end");
                break;
            case qlr_user_message::kDocumentAdded:
            case qlr_user_message::kDocumentDeleting: {
                const auto* message = static_cast<const QLRFactureMessage*>(parameter);
                // The label is turned into text at once, so the recorded line does not depend on
                // the invoice outliving the message.
                heard.push_back((number == qlr_user_message::kDocumentAdded ? "+" : "-") +
                                Bytes(message->facture->header.libelle) + "@" + std::to_string(message->position));
                break;
            }
            case qlr_user_message::kDocumentStored: {
                const auto* message = static_cast<const QLRFactureChangeMessage*>(parameter);
                // The version named is the current one, the one the change leaves in place:
                // undoing the edit from "Devis" to "Devis revu" is heard as "~Devis".
                heard.push_back("~" + Bytes(message->current->header.libelle) + "@" +
                                std::to_string(message->position));
                break;
            }
            default:
                break;
        }
    }

    std::vector<std::string> heard;
};

class UserActionTest : public GroupFileTest {
protected:
    // FailingGroup lets a test make the group refuse additions or fail changes through refuseAdds
    // and failChanges, which the last two tests switch on and off around the call under test.
    UserActionTest() : group(std::make_unique<FailingGroup>(nullptr, nullptr, &app, Spec("Pro.soc"))) {
        group->Open(true, false, true, true, true);
    }

    std::uint32_t Store(const std::string& label) {
        // Stored invoices get two lines, which is why Label later reads them as "Cuisine/2" or
        // "Devis/2". The store goes straight to the group, so no action records it.
        Facture facture = MakeFacture(label, 2);
        std::uint32_t position = 0;
        group->AddFacture(facture, position, false);
        return position;
    }
    // The labels of the stored invoices, in the store's order, with their positions.
    std::vector<std::string> Stored() {
        std::vector<std::string> labels;
        FactureHeader header;
        std::uint32_t position = 0;
        // FirstFacture and NextFacture fill the header and move position along; the walk ends when
        // either returns false, so an empty store gives an empty list.
        for (bool more = group->FirstFacture(header, position); more; more = group->NextFacture(header, position))
            labels.push_back(Bytes(header.libelle) + "@" + std::to_string(position));
        return labels;
    }
    std::string Label(std::uint32_t position) {
        Facture facture;
        group->ReadFacture(position, facture);
        // Adding the line count makes one comparison cover the body of the invoice as well as its
        // header.
        return Bytes(facture.header.libelle) + "/" + std::to_string(facture.CountLignes());
    }
    static std::string At(const std::string& label, std::uint32_t position) {
        return label + "@" + std::to_string(position);
    }

    std::unique_ptr<FailingGroup> group;
};

TEST_F(UserActionTest, UndoingTwoDeletionsAddsThemBackInReverseAndRedoDeletesTheNewPositions) {
    const std::uint32_t cuisine = Store("Cuisine");
    const std::uint32_t salon = Store("Salon");
    Store("Garage");
    // Only the two deletions below go through the action, so Cuisine is item 0 and Salon item 1;
    // Garage stays out of it as a witness.
    QLRUserAction action(group.get(), 0, 0, 0, 0);
    action.DeleteFacture(cuisine);
    action.DeleteFacture(salon);
    ASSERT_EQ(action.GetItems().size(), 2u);

    BatchRecorder recorder(*group);
    ASSERT_TRUE(action.Undo());
    ASSERT_EQ(recorder.heard.size(), 4u);
    EXPECT_EQ(recorder.heard.front(), "begin");
    EXPECT_EQ(recorder.heard.back(), "end");
    // Only the label is compared here, because the position under which the invoice returns is
    // chosen by the group and is not known beforehand.
    EXPECT_EQ(recorder.heard[1].substr(0, 6), "+Salon") << "the last deletion comes back first";
    EXPECT_EQ(recorder.heard[2].substr(0, 8), "+Cuisine");
    // The ids are read after Undo, once the items have been given the positions of the invoices
    // just added back.
    const std::uint32_t salonAgain = action.GetItems()[1].id;
    const std::uint32_t cuisineAgain = action.GetItems()[0].id;
    EXPECT_EQ(recorder.heard[1], At("+Salon", salonAgain)) << "the item takes the new position";
    EXPECT_EQ(recorder.heard[2], At("+Cuisine", cuisineAgain));
    EXPECT_EQ(Label(cuisineAgain), "Cuisine/2") << "lines and all";
    EXPECT_EQ(group->CountFactures(), 3u);

    recorder.heard.clear();
    ASSERT_TRUE(action.Redo());
    // Redo goes through the items in their original order, Cuisine then Salon, the opposite of
    // Undo, and must use the new positions; the ones held before Undo may no longer name these
    // invoices.
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"begin", At("-Cuisine", cuisineAgain),
                                                        At("-Salon", salonAgain), "end"}));
    EXPECT_EQ(group->CountFactures(), 1u);
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].substr(0, 6), "Garage");

    // Once more each way: the positions keep following.
    ASSERT_TRUE(action.Undo());
    EXPECT_EQ(group->CountFactures(), 3u);
    ASSERT_TRUE(action.Redo());
    EXPECT_EQ(group->CountFactures(), 1u);
}

TEST_F(UserActionTest, AnEditAlternatesBetweenItsTwoVersionsAsOftenAsAsked) {
    const std::uint32_t position = Store("Devis");
    QLRUserAction action(group.get(), 0, 0, 0, 0);
    // Both the label and the number of lines differ from the stored version, so a restore that
    // handled only the header would be noticed.
    Facture edited = MakeFacture("Devis revu", 3);
    action.ChangeFacture(position, edited);
    ASSERT_EQ(Label(position), "Devis revu/3");

    BatchRecorder recorder(*group);
    // One round would pass even if the item lost a version after use. Repeating it shows that each
    // Undo and Redo leaves the item able to bring back the other version, at an unchanged
    // position.
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        recorder.heard.clear();
        ASSERT_TRUE(action.Undo());
        EXPECT_EQ(Label(position), "Devis/2");
        EXPECT_EQ(recorder.heard, (std::vector<std::string>{"begin", At("~Devis", position), "end"}));
        ASSERT_TRUE(action.Redo());
        EXPECT_EQ(Label(position), "Devis revu/3");
    }
    EXPECT_EQ(group->CountFactures(), 1u);
}

TEST_F(UserActionTest, AnAddIsUndoneAndRedoneUnderANewPosition) {
    Store("Ancienne");
    QLRUserAction action(group.get(), 0, 0, 0, 0);
    Facture facture = MakeFacture("Nouvelle", 1);
    const std::uint32_t first = action.AddFacture(facture);
    // Zero is what AddFacture returns when the group refuses, so it can never be taken for a real
    // position.
    ASSERT_NE(first, 0u);
    EXPECT_EQ(Label(first), "Nouvelle/1");

    ASSERT_TRUE(action.Undo());
    EXPECT_EQ(Stored().size(), 1u);
    // Filling the slot forces Redo to store its invoice elsewhere. Without this step the old
    // position could be right by chance and a stale id would go unseen.
    Store("Entre-temps");  // takes the freed slot
    ASSERT_TRUE(action.Redo());
    const std::uint32_t again = action.GetItems()[0].id;
    EXPECT_NE(again, first);
    EXPECT_EQ(Label(again), "Nouvelle/1");
    ASSERT_TRUE(action.Undo());
    EXPECT_EQ(group->CountFactures(), 2u) << "the new position was the one removed";
    // Had the second Undo still used the first position, it would have deleted "Entre-temps",
    // which now lives there.
    EXPECT_EQ(Label(first), "Entre-temps/2");
}

TEST_F(UserActionTest, AnAddTheGroupRefusesRecordsNothing) {
    QLRUserAction action(group.get(), 0, 0, 0, 0);
    group->refuseAdds = true;
    Facture facture = MakeFacture("Refusée", 1);
    EXPECT_EQ(action.AddFacture(facture), 0u);
    EXPECT_TRUE(action.GetItems().empty());
    group->refuseAdds = false;
    BatchRecorder recorder(*group);
    // An action without items still succeeds at Undo and still sends the begin and end pair, with
    // nothing between them.
    ASSERT_TRUE(action.Undo());
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(UserActionTest, AFailureInsideUndoStillEndsTheBatch) {
    const std::uint32_t position = Store("Facture");
    QLRUserAction action(group.get(), 0, 0, 0, 0);
    // The edit is stored before failChanges is raised, so that the failure strikes inside Undo and
    // not here.
    action.ChangeFacture(position, MakeFacture("Facture revue", 1));
    group->failChanges = true;
    BatchRecorder recorder(*group);
    EXPECT_THROW(action.Undo(), CPException);
    // The exception reaches the caller, yet "end" has been sent, so a listener that suspends its
    // work at "begin" is not left waiting. No "~" entry appears because the change was not stored.
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"begin", "end"}));
    group->failChanges = false;
    ASSERT_TRUE(action.Undo()) << "the item was left as it was";
    EXPECT_EQ(Label(position), "Facture/2");
}

}  // namespace
