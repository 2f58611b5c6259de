/*
 * Checks how a resource set creates, edits, duplicates, renames, chooses and removes records when
 * its editor or the user accepts, declines or cancels. The fixture puts two records in one storage
 * and then attaches a listener, so tests start from known contents with no pending messages. The
 * test editors log their input and alter the record, while scripted prompts replace the dialogs
 * and have their answers queued before the call that asks. Results are read back from the set,
 * from the caller's id and name variables, and from the numbered messages the listener collected.
 */
#include "framework/foundation/core/CPArray.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/sets/CPResourceSetChoice.h"
#include "tests/framework/storage/sets/SetsTesting.h"
#include "tests/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace testing_sets;
using testing_prompts::PromptKind;
using testing_prompts::ScriptedPrompts;

// Sets built on the same storage with this type see the same records, so a test can open a second
// set over the fixture's data.
constexpr OSType kLoyeType = FourCC("LOYE");

// What an editor saw: "name:kind,amount".
std::string Seen(ConstStringPtr name, const Loyer& record) {
    return Bytes(name) + ":" + std::to_string(record.kind) + "," + std::to_string(record.amount);
}

// A typed set whose editor raises the amount by one and may rename, or declines.
class EditedLoyers : public CPResourceSet_T<Loyer> {
public:
    using CPResourceSet_T<Loyer>::CPResourceSet_T;
    using CPResourceSet_T<Loyer>::Edit;

    // Logs its input before deciding, so a declined call still shows up in seen. A refusal returns
    // before the record or name is touched; on acceptance both are changed in place.
    bool Edit(StringPtr name, Loyer& record) override {
        seen.push_back(Seen(name, record));
        if (!accept)
            return false;
        record.amount += 1;
        if (newName)
            P(*newName).CopyTo(name);
        return true;
    }

    bool accept = true;
    std::optional<std::string> newName;
    std::vector<std::string> seen;
};

// The same editor on a set of raw 4-byte records, which follows the base set's rules.
class EditedBytes : public CPResourceSet {
public:
    EditedBytes(CPResourceStorage* storage, std::uint32_t size) : CPResourceSet(storage, FourCC("BYTE"), size) {}

    bool Edit(StringPtr name, void* data, std::uint32_t size) override {
        sizes.push_back(size);
        // A record of size zero has no first byte to raise.
        if (size > 0)
            static_cast<std::uint8_t*>(data)[0] += 1;
        if (newName)
            P(*newName).CopyTo(name);
        return true;
    }

    std::optional<std::string> newName;
    std::vector<std::uint32_t> sizes;
};

// Takes an id from the set before adding and returns it, because the tests address records by id.
// Records made here have kind 1, unlike the default kind 3 that New supplies.
std::int16_t AddLoyer(CPResourceSet_T<Loyer>& set, const std::string& name, std::uint32_t amount) {
    const std::int16_t id = set.GetUniqueID();
    CPPString text = P(name);
    set.Add(id, text, MakeLoyer(1, amount));
    return id;
}

// The result of Get is not checked, so pass an id that is in the set.
Loyer Stored(CPResourceSet_T<Loyer>& set, std::int16_t id) {
    Loyer record;
    set.Get(id, record);
    return record;
}

class SetEditingTest : public ::testing::Test {
protected:
    // The order of these members matters, since they are initialised from top to bottom: the set
    // needs the storage's address, the two ids come from adding to the set, and the listener comes
    // last so that it does not record those additions.
    EncodedStorage storage;
    EditedLoyers set{&storage, kLoyeType, LoyerConverter()};
    std::int16_t loyer = AddLoyer(set, "Loyer", 500);
    std::int16_t charges = AddLoyer(set, "Charges", 80);
    RecordingListener listener{set};
};

TEST_F(SetEditingTest, WithoutAnEditorNothingIsCreatedOrEdited) {
    // This set has no Edit override but shares the fixture's storage and type, so it finds the two
    // records already there.
    CPResourceSet_T<Loyer> plain(&storage, kLoyeType, LoyerConverter());
    Str255 name;
    P("Nouveau").CopyTo(name);
    std::int16_t id = -1;
    std::int32_t position = -1;
    EXPECT_FALSE(plain.New(&id, name, &position));
    EXPECT_FALSE(plain.EditRecord(loyer, name, &position));
    EXPECT_FALSE(plain.Duplicate(loyer, name, true, &id, &position));
    EXPECT_EQ(id, -1);
    EXPECT_EQ(plain.CountResources(), 2);
    EXPECT_EQ(Stored(plain, loyer).amount, 500u);
    EXPECT_EQ(listener.Take(), std::vector<std::string>{});
}

TEST_F(SetEditingTest, NewEditsADefaultRecordUnderAUniqueNameBeforeAddingIt) {
    Str255 name;
    P("Loyer").CopyTo(name);
    std::int16_t id = -1;
    std::int32_t position = -1;
    // The declined attempt stores nothing, so Loyer 1 is still free for the accepted one and the
    // editor sees the same text both times.
    set.accept = false;
    EXPECT_FALSE(set.New(&id, name, &position));
    EXPECT_EQ(id, -1);
    EXPECT_EQ(set.CountResources(), 2);

    set.accept = true;
    ASSERT_TRUE(set.New(&id, name, &position));
    // The type's defaults (kind 3, amount 700) reach the editor under the name made unique.
    EXPECT_EQ(set.seen, (std::vector<std::string>{"Loyer 1:3,700", "Loyer 1:3,700"}));
    EXPECT_EQ(NameOf(set, id), "Loyer 1");
    EXPECT_EQ(Stored(set, id).amount, 701u);
    EXPECT_EQ(listener.Take(), std::vector<std::string>{"4:" + std::to_string(id)});
}

TEST_F(SetEditingTest, EditRecordRewritesTheRecordAndRenamesOnlyARealChangeInATypedSet) {
    struct Case {
        std::optional<std::string> newName;
        std::string name;
        std::vector<std::string> messages;
    };
    const std::string written = "5:" + std::to_string(charges);
    const std::string renamed = "6:" + std::to_string(charges);
    // No new name, or one differing only in case, keeps Charges and sends just the write message.
    // Loyer is a real change, but another record holds it, so Loyer 1 is stored and the rename
    // message follows the write.
    const Case cases[] = {
        {std::nullopt, "Charges", {written}},
        {"CHARGES", "Charges", {written}},
        {"Loyer", "Loyer 1", {written, renamed}},
    };
    for (const Case& c : cases) {
        set.newName = c.newName;
        // Read afresh because the cases build on each other: 80 becomes 81, then 82, then 83.
        const std::uint32_t before = Stored(set, charges).amount;
        Str255 name;
        std::int32_t position = -1;
        ASSERT_TRUE(set.EditRecord(charges, name, &position));
        EXPECT_EQ(Stored(set, charges).amount, before + 1);
        EXPECT_EQ(NameOf(set, charges), c.name);
        EXPECT_EQ(position, 2);
        EXPECT_EQ(listener.Take(), c.messages) << c.name;
    }
    Str255 name;
    EXPECT_FALSE(set.EditRecord(999, name, nullptr));
    // One entry per case above: the missing id 999 failed without reaching the editor.
    EXPECT_EQ(set.seen.size(), 3u);
}

TEST_F(SetEditingTest, EditRecordInTheBaseSetAlwaysRenamesAndGivesItsEditorTheStoredSize) {
    EncodedStorage raw;
    // Both passes add the same two bytes. The fixed-size set hands its editor 4 bytes, the
    // variable-size set the 2 that were added.
    for (const std::uint32_t size : {4u, CPResourceSet::kVariableSize}) {
        EditedBytes bytes(&raw, size);
        const std::int16_t id = bytes.GetUniqueID();
        CPPString text = P("Octets");
        bytes.Add(id, text, "\x01\x02", 2);
        RecordingListener heard(bytes);
        Str255 name;
        ASSERT_TRUE(bytes.EditRecord(id, name, nullptr));
        EXPECT_EQ(Bytes(name), "Octets");
        EXPECT_EQ(bytes.sizes, std::vector<std::uint32_t>{size == 4u ? 4u : 2u});
        std::vector<std::uint8_t> record;
        bytes.ReadRecord(id, record);
        EXPECT_EQ(record[0], 2);
        const std::string idText = std::to_string(id);
        // newName was not set, so the name is unchanged, yet the rename message is still sent. The
        // typed set sends only the write message in that situation.
        EXPECT_EQ(heard.Take(), (std::vector<std::string>{"5:" + idText, "6:" + idText}));
        // Both passes share the raw storage, so it is emptied before the next set opens it.
        bytes.Remove(id);
    }
}

TEST_F(SetEditingTest, DuplicateCopiesUnderANewIdAndAUniqueName) {
    struct Case {
        bool editFirst;
        bool accept;
        bool copied;
        std::uint32_t amount;
    };
    // Without editFirst the editor is not asked, so its refusal does not matter and the copy keeps
    // 500. With it, acceptance gives 500 + 1 = 501 and refusal prevents the copy.
    const Case cases[] = {{false, false, true, 500}, {true, true, true, 501}, {true, false, false, 0}};
    for (const Case& c : cases) {
        set.accept = c.accept;
        Str255 name;
        P("Loyer").CopyTo(name);
        std::int16_t copy = -1;
        std::int32_t position = -1;
        const std::int32_t before = set.CountResources();
        EXPECT_EQ(set.Duplicate(loyer, name, c.editFirst, &copy, &position), c.copied);
        if (!c.copied) {
            EXPECT_EQ(set.CountResources(), before);
            EXPECT_EQ(copy, -1);
            continue;
        }
        EXPECT_EQ(NameOf(set, copy), Bytes(name));
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix without fixing the suffix.
        EXPECT_EQ(Bytes(name).rfind("Loyer ", 0), 0u);
        EXPECT_EQ(Stored(set, copy).amount, c.amount);
        EXPECT_EQ(set.CountResources(), before + 1);
        set.Remove(copy);
    }
    Str255 name;
    EXPECT_FALSE(set.Duplicate(999, name, false, nullptr, nullptr));
}

TEST_F(SetEditingTest, RenameAsksForTheNameStartingFromTheGivenOne) {
    const std::string question = "Veuillez indiquer le nom\xC2\xA0:";
    ScriptedPrompts prompts;
    prompts.ExpectText(question, "Charges").ExpectText(question, std::nullopt);
    Str255 name;
    P("Loyer").CopyTo(name);
    ASSERT_TRUE(set.Rename(loyer, name));
    EXPECT_EQ(prompts.Shown().at(0).text, "Loyer");
    // The other record already holds Charges, so the answer is made unique and the caller's buffer
    // receives the name actually stored.
    EXPECT_EQ(Bytes(name), "Charges 1");
    EXPECT_EQ(NameOf(set, loyer), "Charges 1");

    EXPECT_FALSE(set.Rename(loyer, name));
    EXPECT_EQ(NameOf(set, loyer), "Charges 1");
    // A missing record asks nothing.
    EXPECT_FALSE(set.Rename(999, name));
    EXPECT_EQ(prompts.Shown().size(), 2u);
}

// ---- The record-choice dialog ---------------------------------------------------------------------

TEST_F(SetEditingTest, ChooseListsTheRecordsAndSelectsTheCurrentOneOrTheFirstRow) {
    struct Case {
        bool noneRow;
        std::int16_t current;
        int selected;
    };
    // The last value is the id of the selected row. An id that matches no row, such as 999, falls
    // back to the first row: loyer normally, or 0 when the none row is listed first.
    const Case cases[] = {
        {false, 0, loyer}, {false, charges, charges}, {false, 999, loyer},
        {true, 0, 0},      {true, charges, charges},  {true, 999, 0},
    };
    for (const Case& c : cases) {
        ScriptedPrompts prompts;
        prompts.ExpectRecordChoice("Choisissez :", loyer);
        std::int16_t id = c.current;
        ASSERT_TRUE(set.Choose(P("Choisissez :"), id, c.noneRow));
        EXPECT_EQ(id, loyer);
        const testing_prompts::ShownPrompt& shown = prompts.Shown().at(0);
        std::vector<std::string> rows;
        for (const platform::RecordRow& row : shown.rows)
            rows.push_back(std::to_string(row.id) + " " + row.text);
        std::vector<std::string> expected{std::to_string(loyer) + " Loyer", std::to_string(charges) + " Charges"};
        // The literal is split because f is a hex digit and would otherwise be read as part of the
        // escape before it.
        if (c.noneRow)
            expected.insert(expected.begin(), "0 Non d\xC3\xA9" "fini");
        EXPECT_EQ(rows, expected);
        EXPECT_EQ(shown.selected, std::vector<int>{c.selected}) << c.noneRow << " " << c.current;
        EXPECT_EQ(shown.buttons, (std::vector<std::string>{"OK", "Annuler"}));
    }
}

TEST_F(SetEditingTest, ChoosingTheNoneRowGivesIdZeroAndCancellingKeepsTheId) {
    ScriptedPrompts prompts;
    prompts.ExpectRecordChoice(std::nullopt, 0).ExpectRecordChoice(std::nullopt, std::nullopt);
    std::int16_t id = charges;
    std::uint32_t position = 0x00280032;
    EXPECT_TRUE(ChooseResourceSetRecord(P("?"), set, id, true, &position));
    EXPECT_EQ(id, 0);
    EXPECT_EQ(prompts.Shown().at(0).position, 0x00280032u) << "the caller's kept position goes to the choice";
    // The first choice set id to 0, so it is restored to show that cancelling leaves it alone.
    id = charges;
    EXPECT_FALSE(ChooseResourceSetRecord(P("?"), set, id, true));
    EXPECT_EQ(id, charges);
    EXPECT_FALSE(prompts.Shown().at(1).position.has_value());
}

TEST_F(SetEditingTest, ChooseSeveralStartsFromTheGivenIdsAndRefillsThemInRowOrder) {
    const std::int16_t taxe = AddLoyer(set, "Taxe", 30);
    struct Case {
        std::vector<std::int16_t> given;
        std::vector<int> selected;
    };
    // In the first case 999 matches no row and is dropped from the selection. In the second no id
    // matches, but three ids for three rows select everything.
    const Case cases[] = {
        {{taxe, 999}, {taxe}},
        // As many ids as rows: every row.
        {{999, 998, 997}, {loyer, charges, taxe}},
    };
    for (const Case& c : cases) {
        ScriptedPrompts prompts;
        prompts.ExpectRecordChoices(std::nullopt, std::vector<int>{loyer, taxe}).ExpectRecordChoices(std::nullopt,
                                                                                                      std::nullopt);
        CPArray_T<std::int16_t> ids;
        for (const std::int16_t id : c.given)
            ids.AddItem(id);
        ASSERT_TRUE(set.ChooseSeveral(P("Lesquels ?"), ids, false));
        EXPECT_EQ(prompts.Shown().at(0).selected, c.selected);
        // The answer replaces the given ids instead of adding to them: the second case goes from
        // three ids to two.
        ASSERT_EQ(ids.GetCount(), 2u);
        std::int16_t first = 0, second = 0;
        ids.GetItem(1, first);
        ids.GetItem(2, second);
        EXPECT_EQ(first, loyer);
        EXPECT_EQ(second, taxe);

        EXPECT_FALSE(set.ChooseSeveral(P("Lesquels ?"), ids, false));
        EXPECT_EQ(ids.GetCount(), 2u);
    }
}

// A set that keeps a record while something still uses it.
class GuardedLoyers : public CPResourceSet_T<Loyer> {
public:
    using CPResourceSet_T<Loyer>::CPResourceSet_T;
    bool CanRemoveRecord(std::int16_t id) override { return id != kept; }
    // The single id whose removal is refused; the other ids may go.
    std::int16_t kept = 0;
};

TEST_F(SetEditingTest, APaneRemovesOnlyWhatTheSetWillLoseAndNamesWhatItKeeps) {
    GuardedLoyers guarded(&storage, kLoyeType, LoyerConverter());
    guarded.kept = loyer;
    ScriptedPrompts prompts;
    // Only one alert is scripted, for the refused record; removing charges is expected to succeed
    // without one.
    prompts.ExpectAlert("Impossible de supprimer Loyer\xC2\xA0!");
    EXPECT_FALSE(RemoveRecordFromPane(guarded, loyer));
    EXPECT_TRUE(guarded.Exists(loyer));
    EXPECT_TRUE(RemoveRecordFromPane(guarded, charges));
    EXPECT_FALSE(guarded.Exists(charges));
    // Starts with recognisable values so that the check on red shows the failed call left it
    // unchanged.
    RGBColor color{1, 2, 3};
    EXPECT_FALSE(guarded.GetColor(loyer, color)) << "no colours here";
    EXPECT_EQ(color.red, 1);
}

}  // namespace
