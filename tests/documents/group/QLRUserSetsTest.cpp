// The company group's sets that decide more than their kind: the fixed records converted by id,
// the schedules that follow the accounts, the colour table over the header, and the invoice masks
// edited by name.

#include "tests/documents/group/GroupFileTesting.h"

#include "documents/group/QLRUserSets.h"
#include "model/context/QLREditorServices.h"
#include "model/records/QLRFacturesSelMask.h"
#include "platform/input/KeyModifiers.h"
#include "platform/system/SystemInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Its own namespace: the test program compiles its files together, and their local names meet.
namespace user_sets_test {

namespace {

using namespace testing_group_file;
using testing_pstring::Bytes;
using testing_pstring::P;

class GroupSetsTest : public GroupFileTest {
protected:
    // The group is opened under the name whose files StoredRecord and ReadBytes look at later; the
    // names must stay the same.
    GroupSetsTest() : group(Open("Pro.soc", true)) {}

    // The record as the group file holds it.
    ByteVector StoredRecord(OSType type, std::int16_t id) {
        // Reads the resource file directly, without going through the group's sets, so it shows
        // the stored form and not the converted one. The tests close the group first so that its
        // changes are in the file. A file that does not open or a record that is not found gives
        // an empty vector, which callers must check before taking bytes from its end.
        std::int16_t error = 0;
        auto file = platform::ResourceFile::Open(Path("Pro.soc.rsrc"), 1, error);
        ByteVector data;
        if (file != nullptr) {
            const int index = file->FindResource(type, id);
            if (index > 0)
                file->ReadData(type, index, data);
        }
        return data;
    }

    // Held by pointer so that a test can close the group with reset() and then look at its files.
    // References to its sets must not be used after that.
    std::unique_ptr<QLR3UserPreferences> group;
};

TEST_F(GroupSetsTest, FixedRecordsAreConvertedByTheirId) {
    CPResourceSet& prefs = *group->GetPreferencesSet();
    // 1014, the identity, in the file's big-endian form and back.
    QLRUserAddressPrefs identity;
    preference_testing::SetText(identity.userAddress.company, "Atelier Dupr\x8E");
    preference_testing::SetText(identity.userAddress.siren, "123456789");
    prefs.Add(1014, P("Identit\x8E"), &identity, sizeof identity);
    QLRUserAddressPrefs read;
    prefs.Get(1014, &read, sizeof read);
    // The comparison is on the bytes of the whole record, so a field converted one way and not the
    // other would show, even one that was not filled in here.
    EXPECT_EQ(preference_testing::BytesOf(read), preference_testing::BytesOf(identity));

    // A column header (10008), 1060 and 10000 are kept exactly as given, silently; so is an id
    // the group does not know (1005), with the alert sound each way.
    int beeps = 0;
    // The sink is global and captures a local variable, so it has to be removed before the test
    // ends. Until that is done, an ASSERT that leaves the test early would leave a dangling
    // reference behind.
    platform::SetAlertSoundSink([&] { ++beeps; });
    const std::uint8_t raw[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    struct Case {
        std::int16_t id;
        int beepsEachWay;
    };
    // The count is not reset between the write and the read. For 1005 it is therefore 1 after Add
    // and 2 after Get; for the other ids it stays at 0.
    for (const Case c : {Case{10008, 0}, Case{1060, 0}, Case{10000, 0}, Case{10001, 0}, Case{1005, 1}}) {
        beeps = 0;
        prefs.Add(c.id, P("x"), raw, sizeof raw);
        EXPECT_EQ(beeps, c.beepsEachWay) << c.id << " written";
        std::uint8_t back[6] = {};
        prefs.Get(c.id, back, sizeof back);
        EXPECT_EQ(beeps, 2 * c.beepsEachWay) << c.id << " read";
        EXPECT_EQ(ByteVector(back, back + 6), ByteVector(raw, raw + 6)) << c.id;
    }
    beeps = 0;
    prefs.Get(1014, &read, sizeof read);
    EXPECT_EQ(beeps, 0) << "a known record is silent";
    platform::SetAlertSoundSink(nullptr);
    // 1003 is converted: its 16-bit fields are stored big-endian.
    const std::uint8_t soldes[6] = {0x01, 0x00, 0x02, 0x00, 0x03, 0x00};
    prefs.Add(1003, P("Soldes globaux"), soldes, sizeof soldes);
    // Closing the group comes before the file is read, so that the records just added are there to
    // be found.
    group.reset();
    const ByteVector stored = StoredRecord(FourCC("PREF"), 10008);
    ASSERT_GE(stored.size(), 6u);
    // Only the last six bytes are compared, so the check does not depend on what may stand in
    // front of the data. The size is asserted first because end() - 6 would otherwise fall before
    // the start of a shorter vector.
    EXPECT_EQ(ByteVector(stored.end() - 6, stored.end()), ByteVector(raw, raw + 6));
    const ByteVector converted = StoredRecord(FourCC("PREF"), 1003);
    ASSERT_GE(converted.size(), 6u);
    EXPECT_NE(ByteVector(converted.end() - 6, converted.end()), ByteVector(soldes, soldes + 6));
}

TEST_F(GroupSetsTest, AnAccountsScheduleGoesWithTheAccountAlone) {
    CPResourceSet& comptes = *group->GetComptesSet();
    auto& events = static_cast<QLRUserComptesEventsSet&>(*group->GetComptesEventsSet());
    UserCompte compte;
    for (const std::int16_t id : {3, 4, 5})
        comptes.Add(id, P("Compte " + std::to_string(id)), &compte, sizeof compte);
    QLRUserEcheancierHeader header;
    QLRUserComptesEventsSet::Items items;
    QLRUserEcheancierItem item;
    // The item names account 4 and is put in all three schedules, also in those of accounts 3 and
    // 5. Removing account 4 must take away the schedule whose id is 4 and nothing else; a removal
    // that went by the items' content would empty the others too.
    item.compteID = 4;
    items.AddItem(item);
    for (const std::int16_t id : {3, 4, 5})
        events.Add(id, P("Ech\x8E" "ancier"), header, items);

    Str255 name;
    P("Courant").CopyTo(name);
    // The accounts set changes here as well, but a rename is not a removal, so the three schedules
    // must still be there.
    comptes.SetName(4, name);
    EXPECT_EQ(events.CountResources(), 3) << "a rename removes nothing";
    comptes.Remove(4);
    EXPECT_EQ(events.CountResources(), 2);
    EXPECT_FALSE(events.Exists(4));
    QLRUserComptesEventsSet::Items read;
    ASSERT_TRUE(events.GetArray(5, read));
    ASSERT_EQ(read.GetCount(), 1u);
    QLRUserEcheancierItem first;
    // Items are counted from 1, so this is the first and only one.
    read.GetItem(1, first);
    EXPECT_EQ(first.compteID, 4) << "the others stay whole";

    // A schedule of no items reads as a bare header.
    events.Set(3, header, QLRUserComptesEventsSet::Items());
    ASSERT_TRUE(events.GetArray(3, read));
    EXPECT_EQ(read.GetCount(), 0u);
}

TEST_F(GroupSetsTest, TheColourTableIsThe32EntriesOfTheHeader) {
    auto& colors = static_cast<QLRUserColorsSet&>(*group->GetColorsSet());
    EXPECT_EQ(colors.CountResources(), 32);
    struct Case {
        std::int16_t id;
        bool exists;
    };
    // Ids run from 0 to 31, and the cases take both ends and their neighbours just outside.
    for (const Case c : {Case{0, true}, Case{31, true}, Case{32, false}, Case{-1, false}})
        EXPECT_EQ(colors.Exists(c.id), c.exists) << c.id;
    // Positions count from 1 and ids from 0, so position 1 is id 0 and id 31 is position 32. The
    // name at position 2 is accordingly found again as id 1.
    EXPECT_EQ(colors.GetIDAt(1, true), 0);
    EXPECT_EQ(colors.IndexOf(31), 32);
    Str255 name;
    EXPECT_EQ(Bytes(colors.GetNameAt(2, name)), "D\x8Epense");
    EXPECT_EQ(colors.GetIDByName(P("depense")), 1) << "capitals and accents do not count";
    // A name that is not found gives 0, which is also the id of the first colour. ExistsNamed is
    // what tells the two apart.
    EXPECT_EQ(colors.GetIDByName(P("Turquoise")), 0);
    EXPECT_FALSE(colors.ExistsNamed(P("Turquoise")));
    EXPECT_FALSE(colors.CanAdd());
    EXPECT_FALSE(colors.CanRemove());

    testing_group::UserRecorder recorder(*group);
    std::vector<std::int32_t> messages;
    struct Listener : CPListener {
        std::vector<std::int32_t>* heard;
        void ListenToMessage(CPBroadcaster&, OSType, std::int32_t number, void*) override { heard->push_back(number); }
    } listener;
    // The pointer must be set before the listener is added, because ListenToMessage uses it
    // without a check.
    listener.heard = &messages;
    colors.AddListener(&listener);
    colors.Set(5, RGBColor{1, 2, 3});
    P("Une couleur au nom trop long").CopyTo(name);
    colors.SetName(5, name);
    // Each of the two changes sends one message, in the order made: the colour written, then the
    // name changed.
    EXPECT_EQ(messages, (std::vector<std::int32_t>{cp_rsrc_message::kWritten, cp_rsrc_message::kRenamed}));
    RGBColor color;
    Str255 entry;
    ASSERT_TRUE(group->GetColor(5, color, entry));
    EXPECT_EQ(color.blue, 3);
    EXPECT_EQ(Bytes(entry), "Une couleur au nom t") << "20 characters kept";
    // The table has a fixed size, so a removal is ignored and the entry stays.
    colors.Remove(5);
    EXPECT_TRUE(colors.Exists(5));

    // Written with the header, in storage form.
    group.reset();
    const ByteVector header = ReadBytes(Path("Pro.soc"));
    // Entry 5 starts at 314 + 5 * 28 = 454 and ends before 482. It has its name at the start and
    // its colour at byte 22, as three 16-bit values with the high byte first: 1, 2, 3 become 00 01
    // 00 02 00 03.
    EXPECT_EQ(ByteVector(header.begin() + 314 + 5 * 28, header.begin() + 314 + 6 * 28),
              Stored(28, {{0, Text("Une couleur au nom t")}, {22, {0, 1, 0, 2, 0, 3}}}));
}

TEST_F(GroupSetsTest, TheColourTableAsksBeforeImportingAndNamesWithTheOptionKey) {
    auto& colors = static_cast<QLRUserColorsSet&>(*group->GetColorsSet());
    // The question is about importing by name, so the answers come out reversed: button 1 agrees
    // and gives false for "by position", button 2 gives true.
    prompts.ExpectAlert("Souhaitez-vous importer les couleurs par leur nom ?", 1);
    EXPECT_FALSE(colors.ImportsByPosition());
    prompts.ExpectAlert("Souhaitez-vous importer les couleurs par leur nom ?", 2);
    EXPECT_TRUE(colors.ImportsByPosition());

    // The key state is replaced by a fixed one, with the Option key held, and Edit then asks for a
    // name in place of opening the colour editor. The source is global and is put back at the end,
    // or later tests would run with the key down.
    platform::SetKeyModifierSource([] { return std::uint16_t{platform::key_modifier::kOption}; });
    prompts.ExpectText("Nom de la couleur ?", "Ciel");
    Str255 name;
    P("Uni").CopyTo(name);
    RGBColor color;
    EXPECT_TRUE(colors.Edit(name, color));
    EXPECT_EQ(Bytes(name), "Ciel");
    platform::SetKeyModifierSource(nullptr);
}

// Editors that say which dialog was opened, rename the record and answer as told.
class Editors : public QLREditorServices {
public:
    // Installs itself as the program's editors for as long as it lives and leaves none behind, so
    // a test has to keep it alive while it opens editors.
    Editors() { SetEditorServices(this); }
    ~Editors() override { SetEditorServices(nullptr); }

    // Every editor below ends here. It notes the dialog with the number format it was given, so 3
    // decimals with thousands gives "categorie 3 milliers". It changes the name even when told to
    // cancel, as an editor might, so callers must go by the answer and not by the name.
    bool Seen(const std::string& dialog, StringPtr name, const QLRNumberFormat* format = nullptr) {
        seen = dialog;
        if (format != nullptr)
            seen += " " + std::to_string(format->decimales) + (format->milliers ? " milliers" : "");
        P("Renomm\x8E").CopyTo(name);
        return confirm;
    }
    bool EditCompteEntryDialog(QLRUserPreferences*, StringPtr name, const CPFileSpec& file, UserCompte&) override {
        // Keeps what follows the last slash, so that the expected text does not depend on the
        // test's folder. Without a slash, rfind gives npos, and adding 1 wraps to 0, which keeps
        // the whole path.
        return Seen("compte " + FileSpecToPath(file).substr(FileSpecToPath(file).rfind('/') + 1), name);
    }
    bool EditDeviseDialog(StringPtr name, Devise&, bool milliers) override {
        return Seen(std::string("devise") + (milliers ? " milliers" : ""), name);
    }
    bool EditCategorieDialog(StringPtr name, Categorie&, bool, std::int16_t&, bool, const QLRNumberFormat& format,
                             Point*) override {
        return Seen("categorie", name, &format);
    }
    bool EditAffectationDialog(StringPtr name, Affectation&, const QLRNumberFormat& format, Point*) override {
        return Seen("affectation", name, &format);
    }
    bool EditPosteDialog(QLRUserPreferences*, StringPtr name, Poste&, Point*) override { return Seen("poste", name); }
    bool EditTauxTVADialog(StringPtr name, TauxTVA&, bool focusCompte, const QLRNumberFormat& format,
                           Point* where) override {
        // The pointer is kept to be compared with the group's own, not to be read. The family
        // editor does the same.
        position = where;
        return Seen(focusCompte ? "tva focus" : "tva", name, &format);
    }
    bool EditDeclarationTVADialog(QLRUserPreferences*, StringPtr name, DeclarationTVA&) override {
        return Seen("declaration", name);
    }
    bool EditAffaireDialog(StringPtr name, UserAffaire&, const QLRNumberFormat& format, Point*) override {
        return Seen("affaire", name, &format);
    }
    bool EditImmobilisationDialog(QLRUserPreferences*, StringPtr name, Immobilisation&, const QLRNumberFormat& format,
                                  Point*) override {
        return Seen("immobilisation", name, &format);
    }
    bool EditArticleDialog(QLRUserPreferences*, StringPtr name, Article&, const QLRNumberFormat& format,
                           Point*) override {
        return Seen("article", name, &format);
    }
    bool EditCatFamilyDialog(StringPtr name, UserCatFamily&, bool focusCompte, Point* where) override {
        position = where;
        return Seen(focusCompte ? "famille focus" : "famille", name);
    }
    bool EditExternLinkDialog(StringPtr name, QLRExternLink&) override { return Seen("repertoire", name); }
    bool EditTiersDialog(QLRUserPreferences*, StringPtr name, UserTiers&, bool withExternIDs, StringPtr, StringPtr,
                         bool, const QLRNumberFormat& format, Point*) override {
        return Seen(std::string("tiers") + (withExternIDs ? " ids" : ""), name, &format);
    }
    bool EditColorDialog(StringPtr name, RGBColor&, Point*) override { return Seen("couleur", name); }

    std::string seen;
    bool confirm = true;
    Point* position = nullptr;
};

TEST_F(GroupSetsTest, EachListOpensItsEditorAndACancelAddsNothing) {
    std::int16_t id = 0;
    Str255 name;
    P("Nouveau").CopyTo(name);
    const std::int32_t categories = group->GetCategoriesSet()->CountResources();
    // Run before the editors are installed: with none there, New must answer as for a cancel and
    // leave the count unchanged.
    EXPECT_FALSE(group->GetCategoriesSet()->New(&id, name, nullptr)) << "no editor yet: cancelled";
    EXPECT_EQ(group->GetCategoriesSet()->CountResources(), categories);

    Editors editors;
    // The format is set on the group so that it can be recognised in what each editor receives.
    // The article editor is the exception to the 3 decimals: it must be given 4.
    group->SetDecimales(3);
    group->SetMilliers(true);
    struct Case {
        CPResourceSet* set;
        std::string dialog;
    };
    const Case cases[] = {
        {group->GetComptesSet(), "compte Pro.soc"},
        {group->GetDevisesSet(), "devise milliers"},
        {group->GetCategoriesSet(), "categorie 3 milliers"},
        {group->GetAffectationsSet(), "affectation 3 milliers"},
        {group->GetPostesSet(), "poste"},
        {group->GetTauxTVASet(), "tva 3 milliers"},
        {group->GetDeclarationsTVASet(), "declaration"},
        {group->GetAffairesSet(), "affaire 3 milliers"},
        {group->GetImmobilisationsSet(), "immobilisation 3 milliers"},
        {group->GetArticlesSet(), "article 4 milliers"},
        {group->GetFamiliesSet(), "famille"},
        {group->GetExternLinksSet(), "repertoire"},
        {group->GetTiersSet(), "tiers ids 3 milliers"},
    };
    for (const Case& c : cases) {
        editors.seen.clear();
        editors.confirm = true;
        // A new group has its main currency, an address book and a category already.
        const std::int32_t before = c.set->CountResources();
        c.set->GetDefaultName(name);
        ASSERT_TRUE(c.set->New(&id, name, nullptr)) << c.dialog;
        EXPECT_EQ(editors.seen, c.dialog);
        // The record is stored under the name the editor left, not under the default one passed
        // in.
        EXPECT_EQ(Bytes(c.set->GetName(id, name)), "Renomm\x8E") << c.dialog;
        editors.confirm = false;
        EXPECT_FALSE(c.set->New(&id, name, nullptr)) << c.dialog;
        // The expected count covers both calls: the confirmed New added one record, the cancelled
        // one none.
        EXPECT_EQ(c.set->CountResources(), before + 1) << c.dialog;
    }
    // The rate and family editors open on the name, at the group's remembered position.
    for (CPResourceSet* set : {group->GetTauxTVASet(), group->GetFamiliesSet()}) {
        editors.position = nullptr;
        set->GetDefaultName(name);
        // The editors still answer with a cancel from the loop above, so nothing is added here;
        // only the position they were given matters.
        set->New(&id, name, nullptr);
        EXPECT_EQ(editors.position, group->GetEnumDialogPosition());
    }

    // The lists edited by their names alone.
    prompts.ExpectText("Modes", "Virement")
        .ExpectText("\xC3\x89l\xC3\xA9ment du dictionnaire\xC2\xA0:", "Abonnement")
        .ExpectText("Nom de la pr\xC3\xA9sentation :", "Courante");
    for (CPResourceSet* set : {group->GetModesSet(), group->GetDicoSet(), group->GetColumnsSet()}) {
        set->GetDefaultName(name);
        ASSERT_TRUE(set->New(&id, name, nullptr));
    }
    // The loop shares one id, which is that of the presentation, the last record made.
    EXPECT_EQ(Bytes(group->GetColumnsSet()->GetName(id, name)), "Courante");
    RGBColor color;
    P("Uni").CopyTo(name);
    // False because the editor still cancels; the next check shows that it was opened all the
    // same.
    EXPECT_FALSE(group->GetColorsSet()->Edit(name, &color, sizeof color));
    EXPECT_EQ(editors.seen, "couleur");
}

}  // namespace

namespace {

// The invoices' mask editor: notes how each opening came (name and rename mode), shows the total
// of the mask it was given, and answers with a total and a name of its own.
class FacturesMaskEditor : public QLREditorServices {
public:
    FacturesMaskEditor() { SetEditorServices(this); }
    ~FacturesMaskEditor() override { SetEditorServices(nullptr); }
    bool EditFacturesSelectionMask(QLRUserPreferences* groupe, StringPtr name, QLRFacturesSelMask& mask,
                                   std::uint8_t renameMode) override {
        opened.push_back(Bytes(name) + " " + std::to_string(renameMode) + (groupe == nullptr ? " no group" : ""));
        // A mask that does not have the mode set just below counts as 0, so a total is reported
        // only for a mask that comes back with what an earlier editing put in it.
        given = mask.totalHTMode == 6 ? mask.totalHTMin : 0.0;
        mask.totalHTMode = 6;
        mask.totalHTMin = total;
        if (!rename.empty())
            P(rename).CopyTo(name);
        // Runs while the caller is still waiting for the answer, so a test can change the stored
        // masks in the middle of an editing.
        if (whileEditing)
            whileEditing();
        return confirm;
    }

    std::vector<std::string> opened;
    // What the person does in the editor before confirming it.
    std::function<void()> whileEditing;
    double given = 0.0;
    double total = 0.0;
    std::string rename;
    bool confirm = true;
};

TEST_F(GroupSetsTest, AnInvoiceMaskDeletedFromItsOwnEditorIsNotStoredAgainOnConfirming) {
    auto& masks = dynamic_cast<QLRUserFacturesSelSet&>(*group->GetFacturesSelSet());
    FacturesMaskEditor editor;
    Str255 name;
    P("Grosses factures").CopyTo(name);
    std::int16_t id = 0;
    ASSERT_TRUE(masks.New(&id, name, nullptr));
    const std::int32_t count = masks.CountResources();
    // Set after New, so that it acts during EditRecord alone. The mask is then gone by the time
    // the editor confirms.
    editor.whileEditing = [&] { masks.Remove(id); };
    // The editor answers yes, yet the call must fail because there is no longer a record to write
    // to. The count below also rules out that the mask came back under another id.
    EXPECT_FALSE(masks.EditRecord(id, name, nullptr));
    EXPECT_FALSE(masks.Exists(id));
    EXPECT_EQ(masks.CountResources(), count - 1);
}

TEST_F(GroupSetsTest, TheInvoiceMasksAreMadeEditedAndCopiedInTheirEditorWithRename) {
    auto& masks = dynamic_cast<QLRUserFacturesSelSet&>(*group->GetFacturesSelSet());
    auto storedTotal = [&](std::int16_t id) {
        QLRFacturesSelMask mask;
        // A mask that cannot be read gives -1, which is none of the totals used here. The total is
        // copied out before Dispose releases the mask.
        const double total = masks.GetMask(id, mask) ? mask.totalHTMin : -1.0;
        QLRFacturesSelMask::Dispose(mask);
        return total;
    };
    auto nameOf = [&](std::int16_t id) {
        Str255 name;
        return Bytes(masks.GetName(id, name));
    };
    FacturesMaskEditor editor;
    Str255 name;
    P("Grosses factures").CopyTo(name);
    std::int16_t id = 0;
    std::int32_t position = 0;
    editor.total = 100.0;
    ASSERT_TRUE(masks.New(&id, name, &position));
    // The position handed back must agree with where the set itself finds the new record.
    EXPECT_EQ(position, masks.IndexOf(id));
    EXPECT_EQ(storedTotal(id), 100.0);

    // A stored mask comes into the editor as stored and goes back under the name it leaves.
    editor.total = 500.0;
    editor.rename = "Tr\x8Es grosses factures";
    ASSERT_TRUE(masks.EditRecord(id, name, &position));
    // The editor received the 100 stored by New, although it was about to answer 500: the stored
    // mask is loaded before the editor opens.
    EXPECT_EQ(editor.given, 100.0);
    EXPECT_EQ(storedTotal(id), 500.0);
    EXPECT_EQ(nameOf(id), "Tr\x8Es grosses factures");

    // Cancelled, nothing changes nor is added.
    editor.confirm = false;
    editor.total = 1.0;
    editor.rename = "Annul\x8E";
    const std::int32_t count = masks.CountResources();
    EXPECT_FALSE(masks.EditRecord(id, name, nullptr));
    // The id and position pointers are optional and may be null.
    EXPECT_FALSE(masks.New(nullptr, name, nullptr));
    EXPECT_FALSE(masks.Duplicate(id, name, true, nullptr, nullptr));
    EXPECT_EQ(masks.CountResources(), count);
    EXPECT_EQ(storedTotal(id), 500.0);
    EXPECT_EQ(nameOf(id), "Tr\x8Es grosses factures");

    // A copy is edited first when asked, and only then.
    editor.confirm = true;
    editor.rename.clear();
    editor.total = 900.0;
    P("Copie").CopyTo(name);
    std::int16_t edited = 0;
    ASSERT_TRUE(masks.Duplicate(id, name, true, &edited, nullptr));
    std::int16_t kept = 0;
    P("Copie telle quelle").CopyTo(name);
    // Without the request to edit, the copy takes the 500 of its source, while the edited copy
    // above has 900. The source keeps its own total in both cases.
    ASSERT_TRUE(masks.Duplicate(id, name, false, &kept, nullptr));
    EXPECT_EQ(storedTotal(edited), 900.0);
    EXPECT_EQ(storedTotal(kept), 500.0);
    EXPECT_EQ(storedTotal(id), 500.0);
    EXPECT_EQ(masks.CountResources(), count + 2);

    EXPECT_FALSE(masks.EditRecord(999, name, nullptr)) << "a mask no longer stored";
    // Six openings, traced by the name each received: the new mask, its editing under the old
    // name, then the cancelled editing under the new one. That editing left its own name in the
    // caller's string, so the cancelled New and Duplicate both start from it. The last is the copy
    // edited on request; the plain copy and the missing mask 999 open nothing.
    EXPECT_EQ(editor.opened,
              (std::vector<std::string>{"Grosses factures 1", "Grosses factures 1", "Tr\x8Es grosses factures 1",
                                        "Annul\x8E 1", "Annul\x8E 1", "Copie 1"}));
}

}  // namespace

}  // namespace user_sets_test
