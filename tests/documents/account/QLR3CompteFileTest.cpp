// The account file: what a new account writes, how an existing one is opened, checked and
// repaired, and its password. Files are built byte by byte from the layouts of the data part.

#include "tests/documents/account/AccountTesting.h"

#include "framework/foundation/io/Scrambler.h"
#include "framework/storage/describe/CPDataStructure.h"
#include "tests/testing/ResourceFileTesting.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace testing_account;

// Prompt texts are matched as UTF-8, so the é here is the two bytes C3 A9.
const std::string kRepairQuestion = "Le compte est endommag\xC3\xA9, le r\xC3\xA9parer ?";
// Compared with what Failure returns: the exception's code, a space, then the raw bytes of its
// Pascal message. The è is therefore the single Mac Roman byte 8F, unlike the prompt texts.
const std::string kDamaged = "1 Probl\x8Fme de lecture du compte !";

using AccountFileTest = AccountTest;

// The file is captured twice, because the block is rewritten before Open returns: once from inside
// the opened message, once afterwards. Both comparisons cover the whole file, so they also prove
// that no slot follows the block and that no other byte is set.
TEST_F(AccountFileTest, ANewAccountIsItsInformationBlockAloneAndTellsTheContainer) {
    ContRecorder cont(app);
    ByteVector atRegistration;
    cont.onMessage = [&](std::int32_t number, void*) {
        if (number == qlr_cont_message::kCompteOpened)
            atRegistration = ReadBytes(Path("Courant.cpt"));
    };
    auto compte = New("Courant.cpt");

    // Kind 1 dated by the clock, versions 9 and 9, crypt 1, automatic operations, VAT, the group's
    // currency, voucher numbers.
    const Runs block = Header(0, 1, 0) + Runs{{19, {9, 9, 1}},
                                              {346, {1}},
                                              {350, {1}},
                                              {360, {'E', 'U', 'R', ' '}},
                                              {380, {1}}};
    EXPECT_EQ(atRegistration, Stored(kBlock, block + Runs{{364, {1}}}))
        << "the new block as first written: every total to be recomputed";
    // Between the two captures the flag at 364 goes back to zero and the date at 366 appears;
    // everything in `block` stays the same.
    EXPECT_EQ(ReadBytes(Path("Courant.cpt")), Stored(kBlock, block + Runs{{366, BE32(kNow)}}))
        << "once opened: recomputed now";
    // Its lists are written as they change; the settings and the orders wait for the closing.
    const std::vector<StoredRecord> records = StoredRecords(Path("Courant.cpt.rsrc"));
    // Fatal on purpose, since records[0] is read just below.
    ASSERT_EQ(records.size(), 1u) << "only the cheque book of a new cheque account";
    EXPECT_EQ(records[0].type, "CHQS");
    EXPECT_EQ(records[0].name, "Ch\x8Equier");
    EXPECT_FALSE(std::filesystem::exists(Path("Courant.cpt.alias.rsrc")));
    EXPECT_TRUE(compte->IsOpen());

    compte->Show();
    // Converted to QLRCompte* before it becomes void*, because a base's address may differ from
    // the whole object's. It is taken before the reset and afterwards only compared, never
    // dereferenced.
    void* const account = static_cast<QLRCompte*>(compte.get());
    compte.reset();
    // Nothing calls Close here, so the third message comes from the destruction of the account.
    ASSERT_EQ(cont.messages.size(), 3u);
    EXPECT_EQ(cont.messages[0].number, qlr_cont_message::kCompteOpened);
    EXPECT_EQ(cont.messages[1].number, qlr_cont_message::kShowCompte);
    EXPECT_EQ(cont.messages[2].number, qlr_cont_message::kCompteClosed);
    for (const ContRecorder::Message& message : cont.messages)
        EXPECT_EQ(message.parameter, account);
    EXPECT_EQ(app.CountOpenComptes(), 0);
}

// Listeners receive a bare void* and cast it straight to QLRCompte*. That is valid only if the
// sender converted to that very type first, so each message is cast and compared with the real
// account.
TEST_F(AccountFileTest, ContainerMessagesCarryTheAccountItself) {
    ContRecorder cont(app);
    QLRCompte* heard = nullptr;
    cont.onMessage = [&](std::int32_t, void* parameter) { heard = static_cast<QLRCompte*>(parameter); };
    auto compte = New("Courant.cpt");
    EXPECT_EQ(heard, compte.get());
    ASSERT_EQ(app.CountOpenComptes(), 1);
    EXPECT_EQ(app.GetOpenCompte(1)->GetCompteDocument(), compte.get());
    EXPECT_EQ(app.FindOpenCompte(Spec("Courant.cpt")), static_cast<QLRContainerCompte*>(compte.get()));
    // Cleared before each step, so that a pointer left by the previous message cannot make the
    // next check pass.
    heard = nullptr;
    compte->Show();
    EXPECT_EQ(heard, compte.get());
    QLRCompte* account = compte.get();
    heard = nullptr;
    compte->Close();
    EXPECT_EQ(heard, account);
}

// Takes the container's own route, NewCompte and OpenCompte, instead of the fixture's Make and
// Open. The preferences are adopted first, and the document made must then belong to that same
// group.
TEST_F(AccountFileTest, TheContainerBuildsAndOpensTheAccountDocument) {
    app.AdoptUserPreferences(&group);
    QLRContainerCompte* made = nullptr;
    ASSERT_TRUE(app.NewCompte(Spec("Courant.cpt"), made, 0));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetCompteDocument()->GetGroupe(), &group);
    EXPECT_EQ(ReadBytes(Path("Courant.cpt")).size(), kBlock);
    // Closed before the second half, so that the account found after OpenCompte is the one it
    // opened. `made` is not used beyond this point.
    app.CloseAllComptes();

    QLRContainerCompte* opened = nullptr;
    ASSERT_TRUE(app.OpenCompte(Spec("Courant.cpt"), opened, false));
    EXPECT_EQ(app.FindOpenCompte(Spec("Courant.cpt")), opened);
    EXPECT_TRUE(opened->GetCompteDocument()->IsOpen());
    app.CloseAllComptes();

    // One that fails to open is told and forgotten.
    MakeFile("Livret.cpt", InfoBlock(0, 0, 0, 0, {{18, {1}}}));
    // On this route a failed opening does not reach the caller as an exception: its message is
    // shown as an alert and OpenCompte returns false.
    prompts.ExpectAlert("Impossible d'ouvrir cette version de compte !");
    EXPECT_FALSE(app.OpenCompte(Spec("Livret.cpt"), opened, false));
    // `opened` still held the account closed above, so a null here shows that the failure
    // overwrites the caller's pointer.
    EXPECT_EQ(opened, nullptr);
    EXPECT_EQ(app.CountOpenComptes(), 0);
}

// The account gets three chances to announce its closing: two calls to Close and then its
// destruction. With the opening, exactly two messages must be heard.
TEST_F(AccountFileTest, ClosingTwiceLeavesTheContainerOnce) {
    ContRecorder cont(app);
    auto compte = New("Courant.cpt");
    compte->Close();
    compte->Close();
    EXPECT_TRUE(compte->IsClosed());
    compte.reset();
    ASSERT_EQ(cont.messages.size(), 2u);
    EXPECT_EQ(cont.messages[1].number, qlr_cont_message::kCompteClosed);
}

// Closing writes the fixed records, the saved totals and the orders as one step: one update of
// the resource file, so that a crash leaves them all old or all new.
TEST_F(AccountFileTest, ClosingWritesItsRecordsInOneUpdate) {
    const std::string resources = Path("Courant.cpt") + ".rsrc";
    auto compte = New("Courant.cpt");
    QLRCompteListPrefs list;
    compte->GetListPrefs(list);
    list.saisieRapide = 0;
    compte->SetListPrefs(list);
    // Counted after SetListPrefs and just before the closing, so the difference shows what the
    // closing alone adds. Records written in separate updates could each leave a map of their own.
    const std::size_t before = testing_resource_file::CountMaps(resources);
    compte.reset();
    // At most one map more: a record rewritten at its size writes no map, and a new map may take
    // the place of an old one.
    EXPECT_LE(testing_resource_file::CountMaps(resources), before + 1);

    // All there; a closing that changes nothing writes nothing.
    compte = Existing("Courant.cpt");
    // Read from a second account object, so the value can only have come through the file.
    compte->GetListPrefs(list);
    EXPECT_EQ(list.saisieRapide, 0);
    const std::size_t reopened = testing_resource_file::CountMaps(resources);
    compte.reset();
    EXPECT_LE(testing_resource_file::CountMaps(resources), reopened + 1);
}

// The stored total is -10.05 and the only operation says -10.0, a gap of 0.05. No prompt is
// scripted, so a question would fail the test; the next test shows that a gap of 0.2 does ask.
TEST_F(AccountFileTest, TotalsAFewCentsOffAreCorrectedWithoutAsking) {
    MakeFile("Courant.cpt", Join({InfoBlock(0.0, -10.05, 0.0, 1), Slot({.id = 1, .montant = -10.0})}));
    auto compte = Existing("Courant.cpt");
    MontantSet total;
    compte->GetTotal(total);
    EXPECT_EQ(total.engage, -10.0);
    const ByteVector bytes = ReadBytes(Path("Courant.cpt"));
    EXPECT_EQ(ByteVector(bytes.begin() + 310, bytes.begin() + 318), BEDouble(-10.0))
        << "written at the end of the opening";
}

// Each case is opened twice on the same bytes: answer 2 gives up and must leave the file as it
// was, then answer 1 repairs it.
TEST_F(AccountFileTest, TotalsOrCountOffAskWhetherToRepair) {
    struct Case {
        const char* what;
        ByteVector data;
    } const cases[] = {
        {"total 0.2 off", Join({InfoBlock(0.0, -10.2, 0.0, 1), Slot({.id = 1, .montant = -10.0})})},
        {"count off", Join({InfoBlock(0.0, -10.0, 0.0, 2), Slot({.id = 1, .montant = -10.0})})},
        // Deleted operations and those without an id count for nothing.
        {"deleted counted",
         Join({InfoBlock(0.0, -10.0, 0.0, 1), Slot({.id = 1, .montant = -10.0, .deleted = 1})})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeFile("Courant.cpt", c.data);
        prompts.ExpectAlert(kRepairQuestion, 2);
        // "bare 0" is Failure's text for a thrown std::int16_t of zero rather than a CPException:
        // the opening is abandoned with no message to show.
        EXPECT_EQ(Failure([&] { Existing("Courant.cpt"); }), "bare 0") << "\"Annuler\" stops quietly";
        EXPECT_EQ(ReadBytes(Path("Courant.cpt")), c.data);

        prompts.ExpectAlert(kRepairQuestion, 1);
        auto compte = Existing("Courant.cpt");
        MontantSet total;
        compte->GetTotal(total);
        // Byte 5 of a slot is its deleted mark, so this reads the mark of the case's only
        // operation. Live, it gives a total of -10.0 and a count of 1; deleted, it gives 0.0 and
        // 0.
        EXPECT_EQ(total.engage, c.data[kBlock + 5] == 0 ? -10.0 : 0.0);
        EXPECT_EQ(compte->CountOperations(), c.data[kBlock + 5] == 0 ? 1 : 0);
        compte.reset();
        // The account is released first because closing writes to the resource part. Removing that
        // part lets the next case's MakeFile create an empty one.
        std::filesystem::remove(Path("Courant.cpt.rsrc"));
    }
}

// One fault per case: a marker ending in 1E instead of 1D, a slot of kind 5, a version byte of 1
// at offset 18, a file of 100 bytes where the block needs 512, and a history position of 65536 in
// a file of 512 bytes. None of them offers a repair; only the version has a message of its own.
TEST_F(AccountFileTest, DamagedDataPartsAreRefused) {
    struct Case {
        const char* what;
        ByteVector data;
        std::string failure;
    } const cases[] = {
        {"a slot's marker", Join({InfoBlock(0, 0, 0, 0), Stored(kSlot, {{0, {0xA5, 0xB1, 0xC9, 0x1E, 2}}})}),
         kDamaged},
        {"a slot's kind", Join({InfoBlock(0, 0, 0, 0), Stored(kSlot, Header(0, 5, 1))}), kDamaged},
        {"another version", InfoBlock(0, 0, 0, 0, {{18, {1}}}),
         "1 Impossible d'ouvrir cette version de compte !"},
        {"shorter than the block", ByteVector(100, 0), kDamaged},
        {"history past the end", InfoBlock(0, 0, 0, 0, {{356, BE32(0x10000)}}), kDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeFile("Courant.cpt", c.data);
        // Made anew for each case, so an empty list speaks for that case alone.
        ContRecorder cont(app);
        EXPECT_EQ(Failure([&] { Existing("Courant.cpt"); }), c.failure);
        EXPECT_TRUE(cont.messages.empty()) << "never registered";
        EXPECT_EQ(ReadBytes(Path("Courant.cpt")), c.data) << "nothing written";
        std::filesystem::remove(Path("Courant.cpt.rsrc"));
    }
}

// A header of kind 4 ends the operations: it and whatever follows are dropped without a question,
// even when shorter than a slot. The first file shrinks from 808 bytes to 768, the second from
// 1280 to 768. The -99.0 behind the block must not count, or the totals would disagree and ask.
TEST_F(AccountFileTest, SavedTotalsAndWhatFollowsThemAreCutFromTheFile) {
    const ByteVector operation = Slot({.id = 1, .montant = -10.0});
    const ByteVector totals = Stored(40, Header(0, 4, 0));
    struct Case {
        const char* what;
        ByteVector data;
    } const cases[] = {
        {"a block shorter than a slot at the end", Join({InfoBlock(0, -10, 0, 1), operation, totals})},
        {"slots after the block", Join({InfoBlock(0, -10, 0, 1), operation, Stored(kSlot, Header(0, 4, 0)),
                                        Slot({.id = 3, .montant = -99.0})})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeFile("Courant.cpt", c.data);
        auto compte = Existing("Courant.cpt");
        EXPECT_EQ(ReadBytes(Path("Courant.cpt")).size(), kBlock + kSlot);
        EXPECT_EQ(compte->CountOperations(), 1);
        compte.reset();
        std::filesystem::remove(Path("Courant.cpt.rsrc"));
    }
}

// Unlike a block of saved totals, a cut operation may be lost data, so it goes only with the
// user's consent. Here 100 bytes of a slot follow one whole operation: the file has 868 bytes,
// stays so after a refusal, and has 768 once repaired.
TEST_F(AccountFileTest, APieceTooShortForASlotAsksAndIsCutOnlyWhenRepaired) {
    const ByteVector slot = Slot({.id = 3, .montant = -5.0});
    const ByteVector cutShort(slot.begin(), slot.begin() + 100);
    // The count is off too: the one question serves both repairs.
    const ByteVector data = Join({InfoBlock(0, -10, 0, 2), Slot({.id = 1, .montant = -10.0}), cutShort});
    MakeFile("Courant.cpt", data);
    // Scripted once per opening although two things are wrong; a second question would find no
    // scripted answer.
    prompts.ExpectAlert(kRepairQuestion, 2);
    EXPECT_EQ(Failure([&] { Existing("Courant.cpt"); }), "bare 0");
    EXPECT_EQ(ReadBytes(Path("Courant.cpt")), data);

    prompts.ExpectAlert(kRepairQuestion, 1);
    auto compte = Existing("Courant.cpt");
    EXPECT_EQ(ReadBytes(Path("Courant.cpt")).size(), kBlock + kSlot);
    EXPECT_EQ(compte->CountOperations(), 1);
    Operation operation;
    std::uint32_t position = 0;
    EXPECT_TRUE(compte->FirstOperation(operation, position));
    // The walk must stop where the count does, after the one whole operation.
    EXPECT_FALSE(compte->NextOperation(operation, position));
}

// Byte 374 holds the warning's flag. Answer 1 keeps it for the next opening and answer 2 clears
// it, after which the account opens in silence.
TEST_F(AccountFileTest, AConvertedAccountWarnsUntilTheUserSaysNo) {
    MakeFile("Courant.cpt", InfoBlock(0, 0, 0, 0, {{374, {1}}}));
    const std::string warning =
        "Attention, ce compte a \xC3\xA9t\xC3\xA9 converti et n'est peut-\xC3\xAAtre plus \xC3\xA0 jour ! "
        "Souhaitez-vous voir appara\xC3\xAEtre ce message \xC3\xA0 la prochaine ouverture ?";
    prompts.ExpectAlert(warning, 1);
    // The returned pointer is not kept, so the account is closed again at the end of this
    // statement, before its file is read and reopened.
    Existing("Courant.cpt");
    EXPECT_EQ(ReadBytes(Path("Courant.cpt"))[374], 1);
    prompts.ExpectAlert(warning, 2);
    Existing("Courant.cpt");
    EXPECT_EQ(ReadBytes(Path("Courant.cpt"))[374], 0);
    Existing("Courant.cpt");  // no question any more
}

// With no usable side file, the alias storage is the account's own storage. The account is
// reopened after each change on disk, which shows the choice made for that state: no side file, a
// valid one, then ten bytes that are no resource file.
TEST_F(AccountFileTest, ASideFileOfReferencesIsUsedWhenItOpens) {
    MakeFile("Courant.cpt", InfoBlock(0, 0, 0, 0));
    auto compte = Existing("Courant.cpt");
    EXPECT_EQ(compte->GetAliasStorage(), compte->GetStorage());
    compte.reset();
    ASSERT_EQ(platform::ResourceFile::Create(Path("Courant.cpt.alias.rsrc")), 0);
    compte = Existing("Courant.cpt");
    EXPECT_NE(compte->GetAliasStorage(), compte->GetStorage());
    compte.reset();
    // One that does not open is dropped without a word.
    WriteBytes(Path("Courant.cpt.alias.rsrc"), ByteVector(10, 0xFF));
    compte = Existing("Courant.cpt");
    EXPECT_EQ(compte->GetAliasStorage(), compte->GetStorage());
}

TEST_F(AccountFileTest, FileReferencesGoToTheSideFileWhenThereIsOne) {
    MakeFile("Courant.cpt", InfoBlock(0, 0, 0, 0));
    ASSERT_EQ(platform::ResourceFile::Create(Path("Courant.cpt.alias.rsrc")), 0);
    // Taken before the opening, as the reference for showing below that the side file received the
    // new record.
    const ByteVector emptySide = ReadBytes(Path("Courant.cpt.alias.rsrc"));
    testing_files::WriteFileText(Path("Releve.pdf"), "%PDF");
    auto compte = Existing("Courant.cpt");
    std::int16_t id = 0;
    ASSERT_TRUE(compte->AddFileReference(nullptr, Spec("Releve.pdf"), id));
    EXPECT_TRUE(compte->FileReferenceExists(id));
    // The account is still open here, so the reference reaches the side file when it is added, not
    // at the closing.
    EXPECT_NE(ReadBytes(Path("Courant.cpt.alias.rsrc")), emptySide);
    CPFileSpec found;
    ASSERT_TRUE(compte->ResolveFileReference(id, false, testing_pstring::P(""), nullptr, 0, nullptr, found));
    EXPECT_TRUE(EqualFileSpecs(found, Spec("Releve.pdf")));
    EXPECT_TRUE(compte->RemoveFileReference(id));
    EXPECT_FALSE(compte->FileReferenceExists(id));
}

// An import needs both the application's current kind and a file of that name. The first call has
// the right kind but no such file; the second has the file but asks for kind 6 while the
// application says 5. Both must leave the list alone.
TEST_F(AccountFileTest, ADefaultListComesFromTheApplicationsDataFolderOfItsKind) {
    constexpr CPFieldEntry kNameOnly[] = {CP_NAME_FIELD()};
    // Only the name is described, so each line of the text file makes one record.
    CPResourceStructure_T<Devise> names(&group.devises, CPFieldTable{kNameOnly});
    // The file's name is in UTF-8 with its extension, whereas ImportDefaultList is given a Mac
    // Roman name without one.
    testing_files::WriteFileText(Path("Modes ch\xC3\xA8que.txt"), "USD\r\nCHF\r\n");
    app.dataKind = 5;
    app.dataFolder = testing_files::Spec(temp.Path().string());
    auto compte = New("Courant.cpt");
    EXPECT_FALSE(compte->ImportDefaultList(5, testing_pstring::P("Modes \x8Epargne"), group.devises, names));
    EXPECT_FALSE(compte->ImportDefaultList(6, testing_pstring::P("Modes ch\x8Fque"), group.devises, names));
    EXPECT_EQ(group.devises.CountResources(), 1);
    EXPECT_TRUE(compte->ImportDefaultList(5, testing_pstring::P("Modes ch\x8Fque"), group.devises, names));
    // The fixture's EUR plus the two imported lines, USD and CHF.
    EXPECT_EQ(group.devises.CountResources(), 3);
}

// ---- Password -----------------------------------------------------------------------------------

class PasswordTest : public AccountTest {
protected:
    // An account whose password is "Café".
    void MakeLocked(const std::string& name) {
        Str255 scrambled = {0};
        ScrambleString(testing_pstring::P("Caf\x8E"), 1, scrambled);
        // A Pascal string begins with its length byte, hence the + 1: the length and the scrambled
        // characters are stored from offset 22.
        MakeFile(name, InfoBlock(0, 0, 0, 0, {{22, ByteVector(scrambled, scrambled + scrambled[0] + 1)}}));
    }

    // The account's name appears without its extension, and a no-break space (C2 A0) precedes the
    // colon. The text fits "Courant.cpt" only.
    const std::string kPrompt = "Mot de passe pour Courant\xC2\xA0:";
    const std::string kSecondTry = "Mauvais mot de passe, deuxi\xC3\xA8me essai\xC2\xA0:";
};

TEST_F(PasswordTest, CapitalsAndMissingAccentsAreAcceptedAndRememberedByTheGroup) {
    MakeLocked("Courant.cpt");
    MakeLocked("Livret.cpt");
    prompts.ExpectPassword(kPrompt, "CAFE");
    auto courant = Existing("Courant.cpt");
    Str255 password;
    EXPECT_TRUE(courant->GetPassword(password));
    // The stored spelling with its accent comes back, not the "CAFE" that was typed.
    EXPECT_EQ(testing_pstring::Bytes(password), "Caf\x8E");
    // Both files were locked with the same password, and the group they share remembers it from
    // the first opening. No second prompt is scripted.
    auto livret = Existing("Livret.cpt");  // spared the question
    EXPECT_TRUE(livret->IsOpen());
}

TEST_F(PasswordTest, ASecondTryThenAWarning) {
    MakeLocked("Courant.cpt");
    prompts.ExpectPassword(kPrompt, "the").ExpectPassword(kSecondTry, "caf\xC3\xA9");
    EXPECT_TRUE(Existing("Courant.cpt")->IsOpen());

    // The successful opening above left its password with the group, which would spare the
    // question; emptying it brings the prompts back.
    AccountTest::group.SetAcceptedPassword(testing_pstring::P(""));
    // The second answer starts with the right password but goes on, so a matching beginning is not
    // enough.
    prompts.ExpectPassword(kPrompt, "the").ExpectPassword(kSecondTry, "cafe au lait").ExpectAlert(
        "Mot de passe incorrect !");
    ContRecorder cont(app);
    EXPECT_EQ(Failure([&] { Existing("Courant.cpt"); }), "bare 0");
    EXPECT_TRUE(cont.messages.empty());
}

// A nullopt answer is a cancel. The first round cancels at once; the second types a wrong password
// and cancels the second try. No alert is scripted, so neither round may show the warning that
// follows two wrong answers.
TEST_F(PasswordTest, ACancelStopsQuietly) {
    MakeLocked("Courant.cpt");
    for (int step = 1; step <= 2; ++step) {
        prompts.ExpectPassword(kPrompt, step == 1 ? std::nullopt : std::optional<std::string>("x"));
        if (step == 2)
            prompts.ExpectPassword(kSecondTry, std::nullopt);
        EXPECT_EQ(Failure([&] { Existing("Courant.cpt"); }), "bare 0") << step;
    }
    Str255 accepted;
    group.GetAcceptedPassword(accepted);
    // Byte 0 is the length: neither the cancel nor the wrong "x" was remembered by the group.
    EXPECT_EQ(accepted[0], 0);
}

// The password field takes 256 bytes from offset 22. "Café" filled 22 to 26, while "x" needs only
// 22 and 23, so 24 to 277 must be zero or the end of the former password would remain readable.
TEST_F(PasswordTest, ChangingItRewritesTheBlockWithNothingLeftOfTheFormerOne) {
    MakeLocked("Courant.cpt");
    prompts.ExpectPassword(kPrompt, "cafe");
    auto compte = Existing("Courant.cpt");
    compte->SetPassword(true, testing_pstring::P("x"));
    // Read while the account is still open: SetPassword writes the block at once.
    ByteVector bytes = ReadBytes(Path("Courant.cpt"));
    EXPECT_EQ(bytes[22], 1);
    EXPECT_EQ(ByteVector(bytes.begin() + 24, bytes.begin() + 278), ByteVector(254, 0));
    // With the password switched off, the text passed along has no effect, GetPassword answers
    // false and the next opening asks nothing.
    compte->SetPassword(false, testing_pstring::P("ignored"));
    Str255 password;
    EXPECT_FALSE(compte->GetPassword(password));
    compte.reset();
    Existing("Courant.cpt");  // no question
}

// ---- The repair pass ----------------------------------------------------------------------------

TEST_F(AccountFileTest, TheRepairPassRewritesWhatItFixes) {
    // Split lines summing to 10.0 while their operation says 12.0; a fictive amount; a securities
    // operation without a security.
    const Runs fictive = {{122, {1}}, {216, {'U', 'S', 'D', ' '}}, {220, BEDouble(6.0)}};
    // The stored total of -7.0 is -12.0 + 5.0 and the count of 3 leaves out the split lines, so
    // the totals agree before the repairs and no question is due. The two split lines are kept
    // apart by other operations, which shows that they need not follow their parent directly.
    const ByteVector data =
        Join({InfoBlock(0.0, -7.0, 0.0, 3), Slot({.id = 1, .montant = -12.0, .sousOpsNbr = 2, .montantSousOp = -12.0}),
              SplitSlot(1, 1, -4.0), Slot({.id = 3, .montant = 5.0, .more = fictive}),
              Slot({.id = 5, .more = {{178, {1}}}}), SplitSlot(1, 2, -6.0)});
    MakeFile("Courant.cpt", data);
    auto compte = Existing("Courant.cpt");

    // Read before the account is closed, so the corrections were written during the opening.
    const ByteVector bytes = ReadBytes(Path("Courant.cpt"));
    auto at = [&](std::size_t offset, std::size_t length) {
        return ByteVector(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                          bytes.begin() + static_cast<std::ptrdiff_t>(offset + length));
    };
    // The count at 142 stays 2 and the sum at 144 becomes -4.0 - 6.0 = -10.0. The operation's own
    // amount stays -12.0, which is why the total below is -12.0.
    EXPECT_EQ(at(kBlock + 142, 10), Join({BE16(2), BEDouble(-10.0)})) << "the split lines' count and sum";
    EXPECT_EQ(at(kBlock + 2 * kSlot + 124, 8), BEDouble(0.0)) << "the fictive amount";
    // Twelve bytes: the four letters of the currency and the eight-byte amount that follows them.
    EXPECT_EQ(at(kBlock + 2 * kSlot + 216, 12), ByteVector(12, 0)) << "its currency of origin";
    EXPECT_EQ(bytes[kBlock + 3 * kSlot + 178], 0) << "no security: no securities operation";
    EXPECT_EQ(at(kBlock + kSlot, kSlot), SplitSlot(1, 1, -4.0)) << "a split line left alone";

    MontantSet total;
    compte->GetTotal(total);
    EXPECT_EQ(total.engage, -12.0) << "the fictive amount left the total";
    compte.reset();
    Existing("Courant.cpt");  // agrees: nothing to ask
}

// Runs only because the account is made with fixTvaAmounts set. The operation has -20.0 both as
// its amount and as its VAT, its split line -8.0 for both; each counts as one correction, hence
// the 2 in the alert.
TEST_F(AccountFileTest, VatAmountsEqualToTheAmountWithoutAVatCodeAreClearedAndCounted) {
    const ByteVector data =
        Join({InfoBlock(0.0, -20.0, 0.0, 1),
              Slot({.id = 1, .montant = -20.0, .sousOpsNbr = 1, .montantSousOp = -8.0,
                    .more = {{134, BEDouble(-20.0)}, {204, BEDouble(-8.0)}}}),
              Stored(kSlot, Header(0, 3, 1) + Runs{{18, BE16(1)}, {120, BEDouble(-8.0)}, {130, BEDouble(-8.0)},
                                                  {140, BE16(1)}})});
    MakeFile("Courant.cpt", data);
    // The literal is split after \xA9 because the "e" that follows is a hexadecimal digit and
    // would otherwise be read as part of the escape.
    prompts.ExpectAlert("Nombre d'op\xC3\xA9rations/sous-op\xC3\xA9rations corrig\xC3\xA9" "es : 2.");
    auto compte = Existing("Courant.cpt", true);
    // Fatal so that Shown()[0] exists; it also shows that the totals raised no question of their
    // own.
    ASSERT_EQ(prompts.Shown().size(), 1u);
    EXPECT_EQ(prompts.Shown()[0].style, platform::AlertStyle::Informational);
    const ByteVector bytes = ReadBytes(Path("Courant.cpt"));
    EXPECT_EQ(ByteVector(bytes.begin() + kBlock + 134, bytes.begin() + kBlock + 142), BEDouble(0.0));
    EXPECT_EQ(ByteVector(bytes.begin() + kBlock + 204, bytes.begin() + kBlock + 212), BEDouble(0.0))
        << "the split lines' VAT sum follows";
    EXPECT_EQ(ByteVector(bytes.begin() + kBlock + kSlot + 130, bytes.begin() + kBlock + kSlot + 138), BEDouble(0.0));
}

}  // namespace
