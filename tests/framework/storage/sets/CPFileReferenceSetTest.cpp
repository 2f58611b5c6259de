/*
 * Checks the stored form and the life of file references. An alias reference is a fixed 82-byte
 * record that names a separate alias record by id; a URL reference is a single dictionary record.
 * Resolving looks for the file and, where asking is allowed, goes through an alert and then a file
 * chooser. An alias reference is rewritten when its file turns up elsewhere, a URL reference stays
 * as stored. The prompt script has to be filled before the call that asks. The last test repeats
 * the path through a real document that is closed and reopened.
 */
#include "framework/storage/sets/CPFileReferenceSet.h"

#include "framework/foundation/io/CMacFileStream.h"
#include "framework/storage/store/MacResourceStorage.h"
#include "platform/files/FileReference.h"
#include "tests/framework/storage/sets/SetsTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/FileSpecTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using testing_files::Spec;

namespace {

using namespace testing_sets;
using testing_files::TempFolder;
using testing_files::WriteFileText;
using testing_prompts::PromptKind;
using testing_prompts::ScriptedPrompts;
namespace fs = std::filesystem;
namespace ref = file_reference;

// An OSType's bytes as they stand in memory.
std::string InMemory(OSType code) {
    // Copies the code in host byte order, with no conversion, because the two codes of a record
    // are expected to be stored exactly as they stand in memory.
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &code, 4);
    return bytes;
}

// Builds the expected record: 70 zero bytes, creator and type at 70 and 74, the flag at 78, a zero
// byte at 79 and the alias id at 80, 82 bytes in all. Only the alias id is written big-endian.
// Offset 70 is no multiple of four, so a struct with this layout cannot use the usual four-byte
// alignment for its codes.
std::string FilrBytes(OSType creator, OSType type, std::uint8_t hasAlias, std::uint16_t aliasID) {
    return std::string(70, '\0') + InMemory(creator) + InMemory(type) + static_cast<char>(hasAlias) + '\0' +
           BE16(aliasID);
}

TEST(CPAliasResource, StoredUnderBigEndianWithOnlyTheAliasIdSwapped) {
    EncodedStorage storage;
    CPAliasResourceSet set(&storage);
    EXPECT_EQ(set.GetFixedDataSize(), 82u);

    CPAliasResource record;
    // Compares the whole object as raw bytes, so padding or a field left uninitialised would show
    // up as well as a wrong size.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record), sizeof record), std::string(82, '\0'));
    record.fileCreator = FourCC("QlrC");
    record.fileType = FourCC("PDF ");
    record.hasAlias = 1;
    record.aliasID = 0x0102;
    ASSERT_TRUE(set.Put(7, P("Releve.pdf"), record));
    EXPECT_EQ(StoredBytes(storage, ref::kAliasResourceType, 7), FilrBytes(FourCC("QlrC"), FourCC("PDF "), 1, 0x0102));
    EXPECT_EQ(record.aliasID, 0x0102) << "the caller's record is not converted";

    // The reverse direction starts from hand-made bytes and not from Put, so a swap missing on
    // both sides could not cancel itself out. The id 0x0180 is stored as 01 80.
    StoreBytes(storage, ref::kAliasResourceType, 8, "Facture.txt", FilrBytes(0, FourCC("TEXT"), 1, 0x0180));
    CPAliasResource read;
    set.Get(8, read);
    EXPECT_EQ(read.fileCreator, 0u);
    EXPECT_EQ(read.fileType, FourCC("TEXT"));
    EXPECT_EQ(read.hasAlias, 1);
    EXPECT_EQ(read.aliasID, 0x0180);
}

TEST(CPAliasResource, ConvertersSwapTheAliasIdOnlyWhenTheEncodingSwapsIntegers) {
    // Each case runs a round trip: to storage, then back. The converter's result tells whether it
    // changed the record, and the second conversion has to restore 0x0180 in every encoding.
    const struct {
        CPDataEncoding encoding;
        bool swaps;
    } cases[] = {{CPDataEncoding::Native(), false}, {CPDataEncoding::BigEndian(), true}, {CPDataEncoding::Windows(), false}};
    for (const auto& c : cases) {
        CPAliasResource record;
        record.fileType = FourCC("TEXT");
        record.aliasID = 0x0180;
        EXPECT_EQ(CPAliasResource::ConvertToStorage(record, c.encoding), c.swaps);
        // Swapping 0x0180 gives 0x8001, which is negative in the signed 16-bit field. The cast
        // makes the expected value signed as well; as a plain int, 0x8001 would be 32769 and never
        // equal the field.
        EXPECT_EQ(record.aliasID, c.swaps ? static_cast<std::int16_t>(0x8001) : 0x0180);
        EXPECT_EQ(record.fileType, FourCC("TEXT"));
        EXPECT_EQ(CPAliasResource::ConvertFromStorage(record, c.encoding), c.swaps);
        EXPECT_EQ(record.aliasID, 0x0180);
    }
    CPAliasResource record;
    record.aliasID = 0x0180;
    CPAliasResource::SwapBytes(record);
    EXPECT_EQ(record.aliasID, static_cast<std::int16_t>(0x8001));
}

// A group document and a statement beside it, references kept in a big-endian storage, and a
// script of questions that fails on any question not expected.
class FileReferences : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(docs);
        WriteFileText(temp / "docs/Groupe.grp", "group");
        WriteFileText(temp / "docs/Releve.pdf", "statement");
        WriteFileText(temp / "docs/Autre.pdf", "other");
    }

    std::string Path(const std::string& name) const { return temp / name; }
    CPFileSpec SpecOf(const std::string& name) const { return Spec(Path(name)); }

    // Adds a reference seen from the base document and returns the id the call handed out.
    // Starting from zero lets the second check tell a real id from an untouched variable.
    std::int16_t Add(const std::string& name, std::uint32_t kind = ref::kAliasKind) {
        std::int16_t id = 0;
        EXPECT_TRUE(AddFileReference(&base, SpecOf(name), &storage, id, kind));
        EXPECT_NE(id, 0);
        return id;
    }

    CPAliasResource Filr(std::int16_t id) {
        CPAliasResourceSet set(&storage);
        CPAliasResource record;
        set.Get(id, record);
        return record;
    }

    std::string FilrName(std::int16_t id) {
        CPAliasResourceSet set(&storage);
        return NameOf(set, id);
    }

    std::int32_t Count(OSType type) {
        CPResourceSet set(&storage, type, CPResourceSet::kVariableSize);
        return set.CountResources();
    }

    // Where the reference's alias points.
    std::string AliasTarget(std::int16_t id) {
        // Takes two steps: the record gives the alias id, and the bytes under that id are decoded
        // for their absolute path. It needs a reference that has an alias, since a record without
        // one holds alias id 0.
        const std::string bytes = StoredBytes(storage, ref::kAliasType, Filr(id).aliasID);
        platform::FileReferenceData data;
        EXPECT_TRUE(DecodeFileReference(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                                        data));
        return data.absolutePath;
    }

    // Every stored byte of the references, to show that nothing was written.
    std::string Snapshot(std::int16_t id) {
        std::string bytes = StoredBytes(storage, ref::kAliasResourceType, id) + "|" + FilrName(id);
        // A record without an alias has no second record to read, so the alias bytes are added
        // only when the flag is set. Comparing two snapshots therefore also notices an alias that
        // appeared in between.
        if (Filr(id).hasAlias != 0)
            bytes += "|" + StoredBytes(storage, ref::kAliasType, Filr(id).aliasID);
        return bytes;
    }

    bool Resolve(std::int16_t id, bool askUser, CPFileSpec& file, const OSType* types = nullptr,
                 std::int16_t typeCount = 0, std::uint32_t kind = ref::kAliasKind) {
        // The text passed here is the question the alert shows, so tests using this helper have to
        // script an alert with exactly these words.
        return ResolveFileReference(&storage, id, askUser, P("Indiquez le releve"), types, typeCount, &base, file,
                                    kind);
    }

    TempFolder temp;
    std::string docs = temp / "docs";
    CPFileSpec base = Spec(temp / "docs/Groupe.grp");
    EncodedStorage storage;
    ScriptedPrompts prompts;
};

TEST_F(FileReferences, AddedReferenceIsNamedAfterTheFileAndResolvesWithoutAskingOrRewriting) {
    const std::int16_t id = Add("docs/Releve.pdf");
    const CPAliasResource record = Filr(id);
    EXPECT_EQ(FilrName(id), "Releve.pdf");
    EXPECT_EQ(record.fileType, FourCC("PDF "));
    EXPECT_EQ(record.fileCreator, 0u);
    ASSERT_EQ(record.hasAlias, 1);
    CPResourceSet aliases(&storage, ref::kAliasType, CPResourceSet::kVariableSize);
    EXPECT_EQ(NameOf(aliases, record.aliasID), "Releve.pdf");
    EXPECT_EQ(AliasTarget(id), Path("docs/Releve.pdf"));
    EXPECT_TRUE(FileReferenceExists(&storage, id, ref::kAliasKind));
    // The same id asked for under the other kind is not found, because the kind selects the
    // resource type that is searched.
    EXPECT_FALSE(FileReferenceExists(&storage, id, ref::kURLKind));

    // The file has not moved, so resolving must leave the record, its name and the alias as they
    // were, byte for byte, even though asking is allowed.
    const std::string before = Snapshot(id);
    CPFileSpec file;
    ASSERT_TRUE(Resolve(id, true, file));
    EXPECT_EQ(FileSpecToPath(file), Path("docs/Releve.pdf"));
    EXPECT_EQ(Snapshot(id), before);
    EXPECT_TRUE(prompts.Shown().empty());
}

TEST_F(FileReferences, RenamedFileIsFoundAndTheReferenceFollowsIt) {
    const std::int16_t id = Add("docs/Releve.pdf");
    const std::int16_t aliasID = Filr(id).aliasID;
    fs::rename(Path("docs/Releve.pdf"), Path("docs/Relevé 2023.pdf"));

    CPFileSpec file;
    ASSERT_TRUE(Resolve(id, false, file));
    EXPECT_EQ(FileSpecToPath(file), Path("docs/Relevé 2023.pdf"));
    // The record's name is kept in Mac Roman, where é is the single byte 8E, while the path on
    // disk is UTF-8. The space after 8E also ends the hex escape; a digit there would be read as
    // part of it.
    EXPECT_EQ(FilrName(id), "Relev\x8E 2023.pdf");
    EXPECT_EQ(Filr(id).aliasID, aliasID);
    EXPECT_EQ(AliasTarget(id), Path("docs/Relevé 2023.pdf"));
    // The alias was rewritten under its old id. A count of 2 would mean that each rename leaves a
    // stale alias behind.
    EXPECT_EQ(Count(ref::kAliasType), 1);
}

TEST_F(FileReferences, LostFileIsLocatedOnlyWhenTheUserAgreesAndChooses) {
    const struct {
        const char* what;
        bool askUser;
        std::optional<int> alertButton;     // none: no question
        std::optional<std::string> chosen;  // the chooser's answer; none: cancelled or not shown
        bool chooserShown;
    } cases[] = {
        {"not asked", false, std::nullopt, std::nullopt, false},
        {"alert cancelled", true, 2, std::nullopt, false},
        {"chooser cancelled", true, 1, std::nullopt, true},
        {"file chosen", true, 1, "docs/Autre.pdf", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case needs a file that exists when the reference is added and is gone when it is
        // resolved, so the file is written again before each Add and removed after it.
        WriteFileText(Path("docs/Releve.pdf"), "statement");
        const std::int16_t id = Add("docs/Releve.pdf");
        fs::remove(Path("docs/Releve.pdf"));
        const std::string before = Snapshot(id);
        // The script gathers prompts over all cases, so the count taken here marks where this
        // case's own prompts begin.
        const std::size_t asked = prompts.Shown().size();
        if (c.alertButton)
            prompts.ExpectAlert("Indiquez le releve", *c.alertButton);
        if (c.chooserShown)
            prompts.ExpectOpenFile(c.chosen ? std::optional(Path(*c.chosen)) : std::nullopt);

        CPFileSpec file = SpecOf("docs/Releve.pdf");
        EXPECT_EQ(Resolve(id, c.askUser, file), c.chosen.has_value());
        const std::vector<testing_prompts::ShownPrompt> shown(prompts.Shown().begin() + asked, prompts.Shown().end());
        // The alert comes first and the chooser only after its OK button, so the expected numbers
        // over the four cases are 0, 1, 2 and 2. Button 1 is OK and button 2 is Annuler.
        ASSERT_EQ(shown.size(), (c.alertButton ? 1u : 0u) + (c.chooserShown ? 1u : 0u));
        if (c.alertButton) {
            EXPECT_EQ(shown[0].style, platform::AlertStyle::Informational);
            EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"OK", "Annuler"}));
        }
        if (c.chooserShown) {
            EXPECT_EQ(shown[1].kind, PromptKind::OpenFile);
            EXPECT_EQ(shown[1].text, "Select");
            EXPECT_EQ(shown[1].startFolder, docs);
            ASSERT_TRUE(shown[1].filter);
            // No types were passed, so the chooser falls back on the type in the record, PDF here.
            // Notes.txt is not written in this test, so the filter judges it from the path alone.
            EXPECT_TRUE(shown[1].filter(Path("docs/Autre.pdf"))) << "the record's own type";
            EXPECT_FALSE(shown[1].filter(Path("docs/Notes.txt")));
        }
        if (!c.chosen) {
            EXPECT_EQ(Snapshot(id), before);
            continue;
        }
        EXPECT_EQ(FileSpecToPath(file), Path(*c.chosen));
        EXPECT_EQ(FilrName(id), "Autre.pdf");
        EXPECT_EQ(AliasTarget(id), Path("docs/Autre.pdf"));
        CPFileSpec again;
        // Resolving again without asking shows that the choice was stored in the reference and not
        // merely returned.
        EXPECT_TRUE(Resolve(id, false, again));
        EXPECT_EQ(FileSpecToPath(again), Path("docs/Autre.pdf"));
    }
}

// A group's folder copied (a backup) while its account lies outside it: the copy's reference
// finds the original account only by its former path, outside the copy's folder.
TEST_F(FileReferences, AFileFoundOnlyOutsideTheBaseFolderIsTakenOnlyOnceTheUserIsToldWhereItLies) {
    // Seen from docs, the account lies at ../comptes/Livret.cpt. Seen from copie/docs, the same
    // step leads to copie/comptes, which does not exist, so only the full former path still
    // reaches it. The Livret.cpt written beside the copied group is not taken by itself; it is
    // there for the user to choose.
    fs::create_directories(Path("comptes"));
    WriteFileText(Path("comptes/Livret.cpt"), "account");
    fs::create_directories(Path("copie/docs"));
    WriteFileText(Path("copie/docs/Groupe.grp"), "group");
    WriteFileText(Path("copie/docs/Livret.cpt"), "account copy");
    const CPFileSpec copy = SpecOf("copie/docs/Groupe.grp");
    const std::string question = "Le fichier « Livret.cpt » ne se trouve pas dans le dossier de « Groupe.grp », mais "
                                 "hors de ce dossier, à l'emplacement :\n" +
                                 Path("comptes/Livret.cpt") + "\nL'utiliser à cet emplacement ou choisir le fichier ?";
    // Button 1 uses the file where it lies, button 2 opens the chooser and button 3 cancels. An
    // empty optional compares unequal to 2, so the test for the chooser also holds for the case
    // without a question.
    const struct {
        const char* what;
        bool askUser;
        std::optional<int> button;          // none: no question
        std::optional<std::string> chosen;  // the chooser's answer when shown
        std::string found;                  // empty: not found
    } cases[] = {
        {"not asked", false, std::nullopt, std::nullopt, ""},
        {"cancelled", true, 3, std::nullopt, ""},
        {"used where it lies", true, 1, std::nullopt, "comptes/Livret.cpt"},
        {"another chosen", true, 2, "copie/docs/Livret.cpt", "copie/docs/Livret.cpt"},
        {"the chooser cancelled", true, 2, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int16_t id = Add("comptes/Livret.cpt");
        const std::string before = Snapshot(id);
        const std::size_t asked = prompts.Shown().size();
        if (c.button)
            prompts.ExpectAlert(question, *c.button);
        if (c.button == 2) {
            prompts.ExpectOpenFile(c.chosen ? std::optional(Path(*c.chosen)) : std::nullopt);
        }
        // The output starts with a path none of the cases can return, so a call that fails but
        // still writes to it is caught by the check further down.
        CPFileSpec file = SpecOf("copie/docs/Absent.cpt");
        const OSType type = FourCC("CPT3");
        ASSERT_EQ(ResolveFileReference(&storage, id, c.askUser, P("Indiquez le compte"), &type, 1, &copy, file,
                                       ref::kAliasKind, CPReferenceReach::BaseFolder),
                  !c.found.empty());
        ASSERT_EQ(prompts.Shown().size() - asked, (c.button ? 1u : 0u) + (c.button == 2 ? 1u : 0u));
        if (c.button) {
            EXPECT_EQ(prompts.Shown()[asked].buttons, (std::vector<std::string>{"Utiliser", "Choisir…", "Annuler"}));
        }
        if (c.found.empty()) {
            EXPECT_EQ(FileSpecToPath(file), Path("copie/docs/Absent.cpt")) << "the caller's file stays";
            EXPECT_EQ(Snapshot(id), before) << "nothing written";
            continue;
        }
        EXPECT_EQ(FileSpecToPath(file), Path(c.found));
        // The answer is kept: the reference now leads there from the copy.
        CPFileSpec again;
        // No question text is given and asking is off, so this succeeds only if the first answer
        // changed the stored reference. After button 1 the outside file is accepted silently,
        // because the reference now describes it as seen from the copy.
        ASSERT_TRUE(ResolveFileReference(&storage, id, false, nullptr, nullptr, 0, &copy, again, ref::kAliasKind,
                                         CPReferenceReach::BaseFolder));
        EXPECT_EQ(FileSpecToPath(again), Path(c.found));
    }
}

// Only a file found away from the base's folder, other than at its place beside the base, is
// asked about; without that reach nothing is.
TEST_F(FileReferences, AFileBesideTheBaseOrWithinItsFolderIsTakenWithoutAQuestion) {
    fs::create_directories(Path("comptes"));
    WriteFileText(Path("comptes/Livret.cpt"), "account");
    // The last case creates the copied group, and that file stays for the rest of the test. The
    // cases before it rely on its absence to be resolved from the original base, so their order
    // matters.
    const struct {
        const char* what;
        std::string file;
        std::function<void()> change;
        CPReferenceReach reach;
        std::string found;
    } cases[] = {
        {"outside the folder, at its place beside the base", "comptes/Livret.cpt", [] {},
         CPReferenceReach::BaseFolder, "comptes/Livret.cpt"},
        {"renamed within the base's folder", "docs/Releve.pdf",
         [&] { fs::rename(Path("docs/Releve.pdf"), Path("docs/Releve 2023.pdf")); }, CPReferenceReach::BaseFolder,
         "docs/Releve 2023.pdf"},
        {"away from the base, but in any reach", "comptes/Livret.cpt",
         [&] {
             fs::create_directories(Path("copie/docs"));
             WriteFileText(Path("copie/docs/Groupe.grp"), "group");
         },
         CPReferenceReach::Anywhere, "comptes/Livret.cpt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int16_t id = Add(c.file);
        c.change();
        // Picks the copied group as soon as it exists. From there ../comptes/Livret.cpt leads
        // nowhere, so the account is found away from the base, and only the wider reach keeps that
        // from raising a question.
        const CPFileSpec group = fs::exists(Path("copie/docs/Groupe.grp")) ? SpecOf("copie/docs/Groupe.grp") : base;
        CPFileSpec file;
        ASSERT_TRUE(ResolveFileReference(&storage, id, true, P("Indiquez le compte"), nullptr, 0, &group, file,
                                         ref::kAliasKind, c.reach));
        EXPECT_EQ(FileSpecToPath(file), Path(c.found));
        EXPECT_TRUE(prompts.Shown().empty());
    }
}

TEST_F(FileReferences, ChooserListsTheGivenTypes) {
    const std::int16_t id = Add("docs/Releve.pdf");
    fs::remove(Path("docs/Releve.pdf"));
    // The chooser is cancelled, yet the script still records the filter it was given, which is all
    // this test needs.
    prompts.ExpectAlert("Indiquez le releve", 1).ExpectOpenFile(std::nullopt);
    const OSType types[] = {FourCC("TEXT")};
    CPFileSpec file;
    EXPECT_FALSE(Resolve(id, true, file, types, 1));
    // Prompt 0 is the alert and prompt 1 the chooser. The given TEXT type replaces the record's
    // PDF type, so the answers are the reverse of those for a chooser without given types.
    const platform::FileFilter& filter = prompts.Shown().at(1).filter;
    ASSERT_TRUE(filter);
    EXPECT_TRUE(filter(Path("docs/Notes.txt")));
    EXPECT_FALSE(filter(Path("docs/Autre.pdf")));
}

TEST_F(FileReferences, FileWithoutAliasStillGetsItsRecordAndAnAliasOnceLocated) {
    std::int16_t id = 0;
    // The file was never written, and adding still succeeds: the record is stored under the file's
    // name with the flag and the alias id at zero, and no alias record is made.
    ASSERT_TRUE(AddFileReference(&base, SpecOf("docs/Absent.pdf"), &storage, id, ref::kAliasKind));
    EXPECT_EQ(FilrName(id), "Absent.pdf");
    EXPECT_EQ(Filr(id).hasAlias, 0);
    EXPECT_EQ(Filr(id).aliasID, 0);
    EXPECT_EQ(Count(ref::kAliasType), 0);

    prompts.ExpectAlert("Indiquez le releve", 1).ExpectOpenFile(Path("docs/Releve.pdf"));
    CPFileSpec file;
    ASSERT_TRUE(Resolve(id, true, file));
    EXPECT_EQ(Filr(id).hasAlias, 1);
    EXPECT_EQ(AliasTarget(id), Path("docs/Releve.pdf"));
}

TEST_F(FileReferences, ForeignOrDamagedAliasCountsAsLostAndIsReplacedOnceLocated) {
    // The explicit length of 8 is needed because the literal holds zero bytes; without it the
    // string would end at the first one and be empty.
    const std::string foreign = std::string("\0\0\0\0\x01\x2A\0\x02", 8) + std::string(140, '\x7F');
    const std::string ours = StoredBytes(storage, ref::kAliasType, Filr(Add("docs/Autre.pdf")).aliasID);
    // Bytes 38 to 41 of a genuine alias are overwritten and the length stays the same. The alias
    // leads to Autre.pdf, which exists, so a decoder that let the damage pass could resolve to the
    // wrong file instead of failing.
    const std::string damaged = ours.substr(0, 38) + BE32(0x7FFFFFFF) + ours.substr(42);
    for (const std::string& bytes : {foreign, damaged}) {
        const std::int16_t id = Add("docs/Releve.pdf");
        // Only the alias is replaced, under the same id. The record still says it has one, so the
        // resolve has to find out from the bytes that it is of no use.
        StoreBytes(storage, ref::kAliasType, Filr(id).aliasID, "Releve.pdf", bytes);
        CPFileSpec file;
        EXPECT_FALSE(Resolve(id, false, file));

        prompts.ExpectAlert("Indiquez le releve", 1).ExpectOpenFile(Path("docs/Releve.pdf"));
        ASSERT_TRUE(Resolve(id, true, file));
        EXPECT_EQ(AliasTarget(id), Path("docs/Releve.pdf"));
    }
}

TEST_F(FileReferences, RemovingTakesTheRecordAndItsAliasAndTellsWhetherThereWasOne) {
    const std::int16_t kept = Add("docs/Autre.pdf");
    const std::int16_t id = Add("docs/Releve.pdf");
    ASSERT_EQ(Count(ref::kAliasType), 2);

    EXPECT_TRUE(RemoveFileReference(&storage, id, ref::kAliasKind));
    EXPECT_FALSE(FileReferenceExists(&storage, id, ref::kAliasKind));
    EXPECT_EQ(Count(ref::kAliasResourceType), 1);
    EXPECT_EQ(Count(ref::kAliasType), 1);
    // The other reference still reaches its own file, so the removal took the alias named by the
    // removed record and not just any one.
    EXPECT_EQ(AliasTarget(kept), Path("docs/Autre.pdf"));
    EXPECT_FALSE(RemoveFileReference(&storage, id, ref::kAliasKind));
    EXPECT_FALSE(RemoveFileReference(&storage, 999, ref::kURLKind));
}

TEST_F(FileReferences, UpdatingRepointsAnExistingReferenceInPlace) {
    // An update never creates a reference: for an unused id it answers false, and the two counts
    // show that neither a record nor an alias was left behind.
    EXPECT_FALSE(UpdateFileReference(&storage, 42, &base, SpecOf("docs/Releve.pdf"), ref::kAliasKind));
    EXPECT_EQ(Count(ref::kAliasResourceType), 0);
    EXPECT_EQ(Count(ref::kAliasType), 0);

    const std::int16_t id = Add("docs/Releve.pdf");
    const std::int16_t aliasID = Filr(id).aliasID;
    WriteFileText(Path("docs/Notes.txt"), "notes");
    ASSERT_TRUE(UpdateFileReference(&storage, id, &base, SpecOf("docs/Notes.txt"), ref::kAliasKind));
    EXPECT_EQ(Filr(id).fileType, FourCC("TEXT"));
    EXPECT_EQ(Filr(id).aliasID, aliasID);
    EXPECT_EQ(AliasTarget(id), Path("docs/Notes.txt"));
    // An update changes the type and the alias but not the record's name, so name and target may
    // differ afterwards. This is unlike resolving, which renames the record when it follows a
    // file.
    EXPECT_EQ(FilrName(id), "Releve.pdf") << "the record keeps its name";
    EXPECT_EQ(Count(ref::kAliasType), 1);

    // A record stored without an alias gets one through the update, and its flag is set with it.
    std::int16_t bare = 0;
    ASSERT_TRUE(AddFileReference(&base, SpecOf("docs/Absent.pdf"), &storage, bare, ref::kAliasKind));
    ASSERT_TRUE(UpdateFileReference(&storage, bare, &base, SpecOf("docs/Autre.pdf"), ref::kAliasKind));
    EXPECT_EQ(Filr(bare).hasAlias, 1);
    EXPECT_EQ(AliasTarget(bare), Path("docs/Autre.pdf"));
}

TEST_F(FileReferences, StoringReportsARecordTheStorageRefused) {
    RefusingStorage refusing(&storage);
    refusing.armed = true;
    // Both ways of storing are tried for each kind: Add, which hands out an id, and Store under
    // the given id 5. The final check reads the storage beneath the refusing one.
    for (const std::uint32_t kind : {ref::kAliasKind, ref::kURLKind}) {
        std::int16_t id = 0;
        EXPECT_FALSE(AddFileReference(&base, SpecOf("docs/Releve.pdf"), &refusing, id, kind)) << kind;
        EXPECT_FALSE(StoreFileReference(&base, SpecOf("docs/Releve.pdf"), &refusing, 5, kind)) << kind;
        EXPECT_FALSE(FileReferenceExists(&storage, id, kind));
    }
}

// The URL form's record, read back as its dictionary.
platform::PlistValue URLDictionary(CPResourceStorage& storage, std::int16_t id) {
    const std::string bytes = StoredBytes(storage, ref::kURLType, id);
    // The record's raw bytes are decoded before they are compared, so the tests depend on the keys
    // and texts and not on how the archive lays them out.
    return platform::UnarchiveTextDictionary(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

platform::PlistValue TextDictionary(std::initializer_list<std::pair<const char*, std::string>> entries) {
    platform::PlistValue dictionary = platform::PlistValue::MakeDictionary();
    for (const auto& [key, value] : entries)
        dictionary.Set(key, platform::PlistValue::Text(value));
    return dictionary;
}

TEST_F(FileReferences, URLFormIsRelativeOnlyBelowTheBaseFolder) {
    fs::create_directories(Path("docs/sub"));
    fs::create_directories(Path("docsbis"));
    WriteFileText(Path("docs/sub/Facture.pdf"), "invoice");
    WriteFileText(Path("docsbis/Facture.pdf"), "invoice");
    const CPFileSpec folder = Spec(docs);
    // A base file stands for its folder, while a base folder stands for itself, so the first two
    // cases give the same dictionary. The third guards against comparing paths as plain text:
    // "docsbis" begins with "docs", but the file is not below that folder, so its full path is
    // stored. Without a base the full path is stored too.
    const struct {
        const char* what;
        const CPFileSpec* base;
        std::string file;
        platform::PlistValue expected;
    } cases[] = {
        {"below the base file's folder", &base, "docs/sub/Facture.pdf",
         TextDictionary({{"relativeTo", "baseURL"}, {"baseURL", docs}, {"URL", "sub/Facture.pdf"}})},
        {"below a base folder", &folder, "docs/sub/Facture.pdf",
         TextDictionary({{"relativeTo", "baseURL"}, {"baseURL", docs}, {"URL", "sub/Facture.pdf"}})},
        {"in a folder whose name only begins like the base's", &base, "docsbis/Facture.pdf",
         TextDictionary({{"relativeTo", "absoluteURL"}, {"URL", Path("docsbis/Facture.pdf")}})},
        {"without a base", nullptr, "docs/sub/Facture.pdf",
         TextDictionary({{"relativeTo", "absoluteURL"}, {"URL", Path("docs/sub/Facture.pdf")}})},
    };
    for (const auto& c : cases) {
        std::int16_t id = 0;
        ASSERT_TRUE(AddFileReference(c.base, SpecOf(c.file), &storage, id, ref::kURLKind)) << c.what;
        CPResourceSet set(&storage, ref::kURLType, CPResourceSet::kVariableSize);
        // All four records are made for a file called Facture.pdf. Only its 11 characters are
        // compared, so a name that goes on after them to stay distinct still passes.
        EXPECT_EQ(NameOf(set, id).substr(0, 11), "Facture.pdf") << c.what;
        EXPECT_EQ(URLDictionary(storage, id), c.expected) << c.what;

        // Resolving with a base in another folder must still give the original file, because a
        // relative URL is joined to the base stored in the record.
        const CPFileSpec elsewhere = SpecOf("docsbis/Facture.pdf");
        CPFileSpec file;
        ASSERT_TRUE(ResolveFileReference(&storage, id, false, nullptr, nullptr, 0, &elsewhere, file, ref::kURLKind))
            << c.what;
        EXPECT_EQ(FileSpecToPath(file), Path(c.file)) << c.what << ": the base given now is not used";
    }
    EXPECT_EQ(Count(ref::kAliasResourceType), 0);
}

TEST_F(FileReferences, LostURLReferenceAsksWithItsOwnTextsAndStaysAsItWas) {
    const std::int16_t id = Add("docs/Releve.pdf", ref::kURLKind);
    fs::remove(Path("docs/Releve.pdf"));
    const std::string before = StoredBytes(storage, ref::kURLType, id);
    // No question text is passed in this test, so the call supplies its own, which contains the
    // file's name. The script compares it with this literal, so the two must agree letter by
    // letter.
    const std::string question = "Impossible de trouver le ficher Releve.pdf, cliquez sur OK et indiquez où il se trouve.";

    CPFileSpec file = SpecOf("docs/Releve.pdf");
    EXPECT_FALSE(ResolveFileReference(&storage, id, false, nullptr, nullptr, 0, &base, file, ref::kURLKind));
    prompts.ExpectAlert(question, 2);
    EXPECT_FALSE(ResolveFileReference(&storage, id, true, nullptr, nullptr, 0, &base, file, ref::kURLKind));

    prompts.ExpectAlert(question, 1).ExpectOpenFile(Path("docs/Autre.pdf"));
    ASSERT_TRUE(ResolveFileReference(&storage, id, true, nullptr, nullptr, 0, &base, file, ref::kURLKind));
    EXPECT_EQ(FileSpecToPath(file), Path("docs/Autre.pdf"));
    const auto& chooser = prompts.Shown().back();
    EXPECT_EQ(chooser.text, "Ouvrir");
    EXPECT_EQ(chooser.startFolder, docs);
    // With no types given, the URL form's chooser shows every file; the alias form would have
    // limited it to the record's type.
    EXPECT_FALSE(chooser.filter);
    // The user's choice goes back to the caller but not into the record, so the same reference
    // asks again next time. Alias references store the choice instead.
    EXPECT_EQ(StoredBytes(storage, ref::kURLType, id), before);

    // These eight bytes are only the header of a binary property list, with no content after it. A
    // record that cannot be read is treated like a lost file and still raises the question.
    StoreBytes(storage, ref::kURLType, id, "Releve.pdf", "bplist00");
    // The successful choice left Autre.pdf in this variable, so it is set back before the next
    // question, which is expected to name Releve.pdf.
    file = SpecOf("docs/Releve.pdf");
    prompts.ExpectAlert(question, 2);
    EXPECT_FALSE(ResolveFileReference(&storage, id, true, nullptr, nullptr, 0, &base, file, ref::kURLKind));
    // An id without any record fails at once. Asking is allowed, but no alert is scripted, since
    // there is no reference to look for.
    EXPECT_FALSE(ResolveFileReference(&storage, 999, true, nullptr, nullptr, 0, &base, file, ref::kURLKind));
}

TEST(FileReferencesInDocument, ReferenceWrittenThroughFindsItsRenamedFileAfterReopening) {
    TempFolder temp;
    fs::create_directories(temp.Path() / "Comptes");
    WriteFileText(temp / "Comptes/Banque.cpt", "account");
    const CPFileSpec group = Spec(temp / "Groupe.grp");
    std::int16_t id = 0;
    {
        CMacFileStream stream(group);
        stream.Create(FourCC("QlrG"), FourCC("USR3"), false, true);
        stream.Open(CPFileStream::kReadWrite);
        // The storage is declared after the stream and so is destroyed before it when the block
        // ends. Both are gone before the file is opened a second time.
        MacResourceStorage storage(stream.OpenResourcePart(CPFileStream::kReadWrite));
        ASSERT_TRUE(AddFileReference(&group, Spec(temp / "Comptes/Banque.cpt"), &storage, id, ref::kAliasKind));
        const std::string stored = StoredBytes(storage, ref::kAliasResourceType, id);
        ASSERT_EQ(stored.size(), 82u);
        CPResourceSet aliases(&storage, ref::kAliasType, CPResourceSet::kVariableSize);
        ASSERT_EQ(aliases.CountResources(), 1);
        // Positions count from 1, so this is the id of the only alias. It is read from the set
        // because the id is chosen during the add and cannot be written into the expected bytes
        // beforehand.
        const auto aliasID = static_cast<std::uint16_t>(aliases.GetIDAt(1, false));
        EXPECT_EQ(stored, FilrBytes(0, FourCC("CPT3"), 1, aliasID));
    }
    // The rename happens while the document is closed, so the second session has nothing but the
    // stored bytes to find the file with.
    fs::rename(temp.Path() / "Comptes/Banque.cpt", temp.Path() / "Comptes/Banque 2024.cpt");
    {
        CMacFileStream stream(group);
        stream.Open(CPFileStream::kReadWrite);
        MacResourceStorage storage(stream.OpenResourcePart(CPFileStream::kReadWrite));
        CPFileSpec file;
        ASSERT_TRUE(ResolveFileReference(&storage, id, false, nullptr, nullptr, 0, &group, file, ref::kAliasKind));
        EXPECT_EQ(FileSpecToPath(file), temp / "Comptes/Banque 2024.cpt");
        CPAliasResourceSet set(&storage);
        // The new name is read through the reopened storage, so following the renamed file also
        // rewrote the record in the document.
        EXPECT_EQ(NameOf(set, id), "Banque 2024.cpt");
    }
}

}  // namespace
