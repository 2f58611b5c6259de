// The items of the account's lists as its operations, split lines and templates name them: the
// use tests, the replacement and clearing passes with the messages they send, renaming into an
// existing name, and the deferred-card test of a payment mode.

#include "tests/documents/account/AccountTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testing_account;

// Runs an account's list functions against records placed in its resource sets, then reads the
// account back to see what changed. A test stores list items, templates, operations and split
// lines through the helpers, calls the account, and checks the result by walking the store again
// or reading single items from their set. Ids tie these together: an operation or template holds a
// number, and the set holds a name and a record under that number. Where messages matter, a
// recorder is attached after the set-up, so that it holds what the tested call sends.
class ListsTest : public AccountTest {
protected:
    // The base SetUp is not called from here, so what New needs has to be ready once the
    // AccountTest constructor is done. The file name matters too: the use tests expect "Courant"
    // back as the account's name.
    void SetUp() override { compte = New("Courant.cpt"); }

    // Stores the raw bytes of the record, so T has to be a plain structure without pointers to
    // own. A caller that leaves the record out must name T, because a template argument cannot be
    // deduced from a default argument.
    template <typename T>
    void AddNamed(CPResourceSet* set, std::int16_t id, const std::string& name, const T& record = T()) {
        CPPString text = testing_pstring::P(name);
        set->Add(id, text.GetPtr(), &record, sizeof record);
    }

    // The result of Get is not looked at, so ask for an id the set is known to hold. T appears in
    // no parameter, hence the explicit type at each call.
    template <typename T>
    T Read(CPResourceSet* set, std::int16_t id) {
        T record;
        set->Get(id, &record, sizeof record);
        return record;
    }

    // Takes a copy, so whatever the account writes into the record stays away from the caller's
    // variable, which can be added again as it was. The position returned is what AddSplit needs
    // to find the parent.
    std::uint32_t Add(Operation operation) {
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
        return position;
    }

    std::uint32_t AddSplit(std::uint32_t operationPosition, SousOperation split) {
        std::uint32_t position = 0;
        compte->AddSousOperation(operationPosition, split, position);
        return position;
    }

    // Every operation and split line, in store order.
    std::vector<Operation> Operations() {
        std::vector<Operation> all;
        Operation operation;
        std::uint32_t position = 0;
        // The record and the position together are the cursor: FirstOperation fills them and
        // NextOperation moves on from them, so the loop body must leave both alone. If the first
        // call answers false, the list stays empty.
        for (bool more = compte->FirstOperation(operation, position); more;
             more = compte->NextOperation(operation, position))
            all.push_back(operation);
        return all;
    }
    std::vector<SousOperation> Splits() {
        std::vector<SousOperation> all;
        for (const Operation& operation : Operations()) {
            // A fresh split and position for each operation restart the inner walk; the result
            // lists the lines of the first operation, then those of the second, and so on.
            SousOperation split;
            std::uint32_t position = 0;
            for (bool more = compte->FirstSousOperation(operation, split, position); more;
                 more = compte->NextSousOperation(operation, split, position))
                all.push_back(split);
        }
        return all;
    }

    // GoogleTest builds a new fixture object for each test, so ids and messages do not carry over.
    // A recorder declared in a test body is destroyed before this account is.
    std::unique_ptr<QLR3Compte> compte;
};

// Category 5 is named once in each kind of place and must give way to 9 in all of them. The
// operations, the split line and the default values each announce their change; the templates are
// rewritten as well but add nothing to the expected messages.
TEST_F(ListsTest, ReplacingACategoryRewritesEveryPlaceThatNamesIt) {
    AddNamed<Categorie>(compte->GetCategoriesSet(), 5, "Loyer");
    AddNamed<Categorie>(compte->GetCategoriesSet(), 9, "Logement");
    Operation named = MakeOperation("Loyer", -500.0);
    named.categorie = 5;
    Add(named);
    Add(named);
    // This operation does not name category 5 itself, it carries the split line that does. Two
    // operation messages are therefore expected, not three.
    const std::uint32_t third = Add(MakeOperation("Courses", -80.0));
    SousOperation split = MakeSplit("Part du loyer", -30.0);
    split.categorie = 5;
    AddSplit(third, split);
    AddSplit(third, MakeSplit("Autre", -50.0));

    QLRCompteDefaultValues defaults;
    // Read first, then written back whole, so that the default values other than the category keep
    // what they had.
    compte->GetDefaultValues(defaults);
    defaults.categorie = 5;
    compte->SetDefaultValues(defaults);
    OpPredefinie pred;
    pred.categorie = 5;
    AddNamed(compte->GetOpPredsSet(), 1, "Loyer", pred);
    SousOpPredefinie predSplit;
    predSplit.categorie = 5;
    AddNamed(compte->GetSsOpPredsSet(), 1, "Charges", predSplit);
    OperationAuto automatic{};
    automatic.categorie = 5;
    AddNamed(compte->GetOpAutosSet(), 1, "Loyer mensuel", automatic);
    LibelleTelematique rule;
    rule.categorie = 5;
    AddNamed(compte->GetLibellesSet(), 1, "PRLV LOYER", rule);

    // Attached after the set-up: the messages are compared as a complete list, and the
    // SetDefaultValues call above would otherwise add its own.
    CompteRecorder recorder(*compte);
    compte->ReplaceCategorie(5, 9);
    // Comparing the vectors fixes the order as well as the number: operations first, then split
    // lines, then the default values.
    EXPECT_EQ(recorder.Numbers(), (std::vector<std::int32_t>{qlr_compte_message::kOperationChanged,
                                                             qlr_compte_message::kOperationChanged,
                                                             qlr_compte_message::kSousOperationChanged,
                                                             qlr_compte_message::kDefaultValuesSet}));
    for (const Operation& operation : Operations())
        EXPECT_NE(operation.categorie, 5);
    for (const SousOperation& line : Splits())
        EXPECT_NE(line.categorie, 5);
    compte->GetDefaultValues(defaults);
    EXPECT_EQ(defaults.categorie, 9);
    EXPECT_EQ(Read<OpPredefinie>(compte->GetOpPredsSet(), 1).categorie, 9);
    EXPECT_EQ(Read<SousOpPredefinie>(compte->GetSsOpPredsSet(), 1).categorie, 9);
    EXPECT_EQ(Read<OperationAuto>(compte->GetOpAutosSet(), 1).categorie, 9);
    EXPECT_EQ(Read<LibelleTelematique>(compte->GetLibellesSet(), 1).categorie, 9);

    // An id the list does not hold replaces nothing.
    recorder.messages.clear();
    // Id 7 was put in no list. It stands first as the id to replace and then as the replacement,
    // and neither call may send a message.
    compte->ReplaceCategorie(7, 5);
    compte->ReplaceCategorie(5, 7);
    EXPECT_TRUE(recorder.messages.empty());
}

// Each kind of item gets a different id, and the ids tried as unused are mostly ones that another
// field holds. A use test that looked at the wrong field would then answer true: 9 is the third
// party, so IsTauxTVAUsed(9) has to be false.
TEST_F(ListsTest, UseTestsLookAtTheirOwnPlacesAndNameTheAccount) {
    Operation operation = MakeOperation("Achat", -100.0);
    operation.mode = 3;
    operation.titre = 4;  // not a securities operation
    // Leaves the split line below as the one place that names rate 8.
    operation.tva = 0;
    const std::uint32_t position = Add(operation);
    SousOperation split = MakeSplit("Part", -10.0);
    split.categorie = 5;
    split.affectation = 6;
    split.tva = 8;
    split.tiers = 9;
    split.affaire = 10;
    AddSplit(position, split);
    Operation security = MakeOperation("Actions", -1000.0);
    security.isATitre = 1;
    security.titre = 2;
    Add(security);

    Str255 name = {0};
    // The operation was given no category 5, so the answer has to come from its split line, and
    // the name is filled in without the file's extension.
    EXPECT_TRUE(compte->IsCategorieUsed(5, name)) << "by a split line";
    EXPECT_EQ(testing_pstring::Bytes(name), "Courant");
    // The tests share one signature, which lets a table of member pointers drive them. The last
    // row expects 2 to be in use and 4 not: 4 sits in the titre of an operation whose isATitre was
    // left unset.
    const struct {
        const char* what;
        bool (QLRCompte::*test)(std::int16_t, StringPtr);
        std::int16_t used;
        std::int16_t unused;
    } cases[] = {
        {"allocation", &QLRCompte::IsAffectationUsed, 6, 5},
        {"mode", &QLRCompte::IsModeUsed, 3, 4},
        {"VAT rate", &QLRCompte::IsTauxTVAUsed, 8, 9},
        {"third party", &QLRCompte::IsTiersUsed, 9, 8},
        {"business case", &QLRCompte::IsAffaireUsed, 10, 9},
        {"security", &QLRCompte::IsTitreUsed, 2, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The raw pointer is needed because unique_ptr has no ->* operator. A null name asks for
        // the answer without the account's name.
        EXPECT_TRUE((compte.get()->*c.test)(c.used, nullptr));
        EXPECT_FALSE((compte.get()->*c.test)(c.unused, nullptr));
    }
}

TEST_F(ListsTest, ClearingAVatRateWritesEachDefaultRateThatNamesIt) {
    AddNamed<TauxTVA>(compte->GetTauxTVASet(), 8, "Normal");
    QLRCompteDefaultValues defaults;
    compte->GetDefaultValues(defaults);
    // Both default rates name the same id. Each is cleared by a write of its own, hence the two
    // messages expected below for one call.
    defaults.tvaDep = 8;
    defaults.tvaRec = 8;
    compte->SetDefaultValues(defaults);
    CompteRecorder recorder(*compte);
    compte->ClearTauxTVA(8);
    EXPECT_EQ(recorder.Numbers(), (std::vector<std::int32_t>{qlr_compte_message::kDefaultValuesSet,
                                                             qlr_compte_message::kDefaultValuesSet}));
    compte->GetDefaultValues(defaults);
    EXPECT_EQ(defaults.tvaDep, 0);
    EXPECT_EQ(defaults.tvaRec, 0);
}

// Follows destination 3 through every kind of record set up here and moves it to 4. The mode that
// asks for its destination is the exception: it still holds 3 after the replacement, and yet 3
// then counts as free, so the use test passes over such modes too.
TEST_F(ListsTest, ADestinationIsNamedByOperationsFixedModesAndTemplates) {
    AddNamed<CompteTarget>(compte->GetTargetsSet(), 3, "Livret.cpt");
    AddNamed<CompteTarget>(compte->GetTargetsSet(), 4, "Epargne.cpt");
    Mode fixed;
    fixed.virementID = 3;
    AddNamed(compte->GetModesSet(), 1, "Virement fixe", fixed);
    Mode asking;
    asking.askForVirement = 1;
    asking.virementID = 3;
    AddNamed(compte->GetModesSet(), 2, "Virement", asking);
    OperationAuto automatic{};
    automatic.virement = 3;
    // A value other than 0, so that the 0 read back later shows a reset and not a field that was
    // empty from the start.
    automatic.virementDestID = 44;
    AddNamed(compte->GetOpAutosSet(), 1, "Epargne mensuelle", automatic);
    OpPredefinie pred;
    pred.virement = 3;
    AddNamed(compte->GetOpPredsSet(), 1, "Epargne", pred);
    Operation operation = MakeOperation("Vers le livret", -100.0);
    operation.virementId = 3;
    Add(operation);

    EXPECT_TRUE(compte->IsTargetUsed(3, nullptr));
    compte->ReplaceTarget(3, 4);
    EXPECT_EQ(Operations()[0].virementId, 4);
    EXPECT_EQ(Read<Mode>(compte->GetModesSet(), 1).virementID, 4);
    EXPECT_EQ(Read<Mode>(compte->GetModesSet(), 2).virementID, 3) << "a mode that asks keeps its own";
    const OperationAuto rewritten = Read<OperationAuto>(compte->GetOpAutosSet(), 1);
    EXPECT_EQ(rewritten.virement, 4);
    EXPECT_EQ(rewritten.virementDestID, 0) << "the mirror in the former destination is forgotten";
    EXPECT_EQ(Read<OpPredefinie>(compte->GetOpPredsSet(), 1).virement, 4);
    EXPECT_FALSE(compte->IsTargetUsed(3, nullptr));

    // A predefined operation alone keeps a destination in use.
    AddNamed<CompteTarget>(compte->GetTargetsSet(), 5, "Autre.cpt");
    // Nothing else in the account names 5, so the answer can come from this template alone. The
    // first template was stored before this change and keeps its 4.
    pred.virement = 5;
    AddNamed(compte->GetOpPredsSet(), 2, "Autre", pred);
    EXPECT_TRUE(compte->IsTargetUsed(5, nullptr));
}

// Use and clearing follow different rules. With the asking mode alone, book 11 is not in use; a
// mode with a fixed book puts it in use; clearing 11 then empties the field in both. A change that
// made clearing follow the use rule would leave 11 behind in the first mode.
TEST_F(ListsTest, ChequeBooksAreInUseOnlyByModesThatDoNotAskButAreClearedFromAll) {
    AddNamed<Chequier>(compte->GetChequiersSet(), 11, "Carnet");
    Mode asking;
    asking.askForChequier = 1;
    asking.chequierID = 11;
    AddNamed(compte->GetModesSet(), 1, "Ch\x8Fque au choix", asking);
    EXPECT_FALSE(compte->IsChequierUsed(11, nullptr));
    Mode fixed;
    fixed.chequierID = 11;
    AddNamed(compte->GetModesSet(), 2, "Ch\x8Fque", fixed);
    EXPECT_TRUE(compte->IsChequierUsed(11, nullptr));
    compte->ClearChequier(11);
    EXPECT_EQ(Read<Mode>(compte->GetModesSet(), 1).chequierID, 0);
    EXPECT_EQ(Read<Mode>(compte->GetModesSet(), 2).chequierID, 0);
}

// Goes through the three outcomes of a rename. A mode's own name changes nothing; a name held by
// another mode removes the renamed one and moves its operations to the holder, here from 3 to 8; a
// free name simply replaces the old one under the same id.
TEST_F(ListsTest, RenamingIntoAnExistingNameMergesTheTwo) {
    AddNamed<Mode>(compte->GetModesSet(), 3, "Carte");
    AddNamed<Mode>(compte->GetModesSet(), 8, "CB");
    Operation operation = MakeOperation("Courses", -20.0);
    operation.mode = 3;
    Add(operation);

    compte->RenameMode(3, testing_pstring::P("Carte"));
    EXPECT_TRUE(compte->GetModesSet()->Exists(3)) << "its own name: nothing";
    compte->RenameMode(3, testing_pstring::P("CB"));
    EXPECT_FALSE(compte->GetModesSet()->Exists(3));
    EXPECT_EQ(Operations()[0].mode, 8);
    compte->RenameMode(8, testing_pstring::P("Carte bleue"));
    Str255 name;
    EXPECT_EQ(testing_pstring::Bytes(compte->GetModesSet()->GetName(8, name)), "Carte bleue");
}

// Starts from one row that qualifies, -50 with status 1 and mode 4, and the other rows each change
// one thing: an amount too close to zero, status 0 or 2, a mode without deferral, or mode 9, which
// the list lacks. The operation is passed directly and need not be in the store.
TEST_F(ListsTest, ADeferredCardOperationIsACommittedOneOfSomeAmount) {
    Mode card;
    card.type = 2;
    card.debitModeType.Enabled = 1;
    card.debitModeType.ModeType = ModeTypeInfo::kDiffered;
    // The literal is cut in two because a hex escape takes in all the hex digits that follow it:
    // written in one piece, the final "e" would become part of the escape.
    AddNamed(compte->GetModesSet(), 4, "Carte diff\x8Er\x8E" "e", card);
    AddNamed<Mode>(compte->GetModesSet(), 5, "Esp\x8F" "ces");
    const struct {
        double montant;
        std::uint8_t status;
        std::uint16_t mode;
        bool encours;
    } cases[] = {
        {-0.00005, 1, 4, false}, {-50.0, 1, 4, true}, {-50.0, 0, 4, false}, {-50.0, 2, 4, false},
        {-50.0, 1, 5, false},    {-50.0, 1, 9, false},
    };
    for (const auto& c : cases) {
        Operation operation = MakeOperation("Achat", c.montant, c.status);
        operation.mode = c.mode;
        // The status is a byte, which a stream would print as a character; the cast makes the
        // failure message show its number.
        EXPECT_EQ(compte->IsEncoursOperation(operation), c.encours) << c.montant << " status " << int(c.status)
                                                                      << " mode " << c.mode;
    }
}

TEST_F(ListsTest, GroupItemsComeToTheAccountAndGoBackByName) {
    // The fields tied to one account or one card are all filled, so that the zeros and empty
    // strings read after the import prove they were cleared on the way.
    Mode carte;
    carte.chequierID = 3;
    carte.virementID = 2;
    testing_pstring::P("4970 1234").CopyTo(carte.noCarte);
    carte.expirationCarte = kNow;
    testing_pstring::P("M. Martin").CopyTo(carte.titulaireCarte);
    group.modes.Add(4, testing_pstring::P("Carte"), carte);

    EXPECT_EQ(compte->ImportModeFromGroup(group, 4, nullptr, false), 0) << "create 0 finds nothing";
    // The account picks the new id, so the test requires no more than a value other than 0 and
    // reuses it below. The assertion stops the test here, as there would be no record to read.
    const std::int16_t mode = compte->ImportModeFromGroup(group, 4, nullptr, true);
    ASSERT_NE(mode, 0);
    const Mode made = Read<Mode>(compte->GetModesSet(), mode);
    EXPECT_EQ(made.chequierID, 0);
    EXPECT_EQ(made.virementID, 0);
    EXPECT_EQ(made.noCarte[0], 0);
    EXPECT_EQ(made.expirationCarte, 0u);
    EXPECT_EQ(made.titulaireCarte[0], 0);
    EXPECT_EQ(compte->ImportModeFromGroup(group, 4, nullptr, false), mode) << "found by name";
    EXPECT_EQ(compte->ImportModeFromGroup(group, 99, nullptr, true), 0) << "an id the group lacks";

    Categorie loisirs;
    loisirs.objectif = 150.0;
    group.categories.Add(7, testing_pstring::P("Loisirs"), loisirs);
    AddNamed<Categorie>(compte->GetCategoriesSet(), 12, "Sorties");
    EXPECT_EQ(compte->ImportCategorieFromGroup(group, 7, testing_pstring::P("Cin\x8Ema"), false, false), 0)
        << "a target name the account lacks, create 0";
    // The target name finds category 12, which keeps its id while name and record come from the
    // group. With the last argument false and a name the account lacks, the call above gave 0.
    EXPECT_EQ(compte->ImportCategorieFromGroup(group, 7, testing_pstring::P("Sorties"), false, true), 12);
    Str255 name;
    EXPECT_EQ(testing_pstring::Bytes(compte->GetCategoriesSet()->GetName(12, name)), "Loisirs")
        << "the target takes the group's name";
    EXPECT_DOUBLE_EQ(Read<Categorie>(compte->GetCategoriesSet(), 12).objectif, 150.0) << "and its record";

    AddNamed<Categorie>(compte->GetCategoriesSet(), 13, "Imp\x99ts");
    EXPECT_EQ(compte->ExportCategorieToGroup(group, 13, false, false), 0) << "create 0: not in the group";
    const std::int16_t exported = compte->ExportCategorieToGroup(group, 13, true, false);
    ASSERT_NE(exported, 0);
    EXPECT_EQ(testing_pstring::Bytes(group.categories.GetName(exported, name)), "Imp\x99ts");
    // The mode made by the import finds its counterpart in the group again, id 4, without being
    // allowed to create one.
    EXPECT_EQ(compte->ExportModeToGroup(group, mode, false), 4);
}

// The first and third destinations lead to Livret.cpt under different names, "Vers 1" and "Vers
// 3", so it is the file and not the name that makes them duplicates. The earlier one stays, and
// the operation that named the third must follow to it before its id means nothing.
TEST_F(ListsTest, DestinationsOnTheSameFileAreMergedIntoTheFirst) {
    testing_files::WriteFileText(Path("Livret.cpt"), "livret");
    testing_files::WriteFileText(Path("Epargne.cpt"), "epargne");
    std::int16_t ids[3] = {};
    const char* const files[] = {"Livret.cpt", "Epargne.cpt", "Livret.cpt"};
    for (int n = 0; n < 3; ++n) {
        CompteTarget target;
        ASSERT_TRUE(compte->AddTarget(Spec(files[n]), testing_pstring::P("Vers " + std::to_string(n + 1)), ids[n],
                                      target));
    }
    Operation operation = MakeOperation("Virement", -100.0);
    // List ids are signed and this field is unsigned, so both the setting and the comparison below
    // convert explicitly.
    operation.virementId = static_cast<std::uint16_t>(ids[2]);
    Add(operation);

    compte->MergeDuplicateTargets();
    CPResourceSet* targets = compte->GetTargetsSet();
    EXPECT_TRUE(targets->Exists(ids[0]));
    EXPECT_TRUE(targets->Exists(ids[1]));
    EXPECT_FALSE(targets->Exists(ids[2]));
    EXPECT_EQ(Operations()[0].virementId, static_cast<std::uint16_t>(ids[0]));
}

// The template copied names category 5 and mode 3. Modes are not imported in either case, so its
// mode becomes 0; its category stays 5 when categories come along and becomes 0 when they do not.
// No copied template may point at an id its new account did not receive.
TEST_F(ListsTest, ListsImportedFromAnotherAccountKeepTheirIdsAndDropWhatIsNotCopied) {
    auto other = New("Autre.cpt");
    AddNamed<Categorie>(other->GetCategoriesSet(), 5, "Loisirs");
    AddNamed<Categorie>(other->GetCategoriesSet(), 6, "Courses");
    AddNamed<Mode>(other->GetModesSet(), 3, "Carte");
    OperationAuto automatic{};
    automatic.categorie = 5;
    automatic.mode = 3;
    AddNamed(other->GetOpAutosSet(), 2, "Abonnement", automatic);

    struct Case {
        const char* what;
        std::uint8_t categories;
        std::uint16_t expectedCategorie;
    };
    // Naming the type in each element lets the loop deduce its list. Each case gets its own target
    // account, named after the case, so the first import cannot affect the second.
    for (const Case& c : {Case{"categories on", 1, 5}, Case{"categories off", 0, 0}}) {
        auto into = New(std::string(c.what) + ".cpt");
        // The source has "Courses" under the same id 6, which sets up the clash checked below.
        AddNamed<Categorie>(into->GetCategoriesSet(), 6, "Existant");
        QLRCompteImportListesInfos options;
        options.categories = c.categories;
        options.opAutos = 1;
        into->ImportListsFromCompte(*other, options);
        Str255 name;
        EXPECT_EQ(into->GetCategoriesSet()->Exists(5), c.categories != 0) << c.what;
        EXPECT_EQ(testing_pstring::Bytes(into->GetCategoriesSet()->GetName(6, name)), "Existant")
            << c.what << ": an id the account has is skipped";
        EXPECT_FALSE(into->GetModesSet()->Exists(3)) << c.what;
        const OperationAuto copied = Read<OperationAuto>(into->GetOpAutosSet(), 2);
        EXPECT_EQ(copied.categorie, c.expectedCategorie) << c.what;
        EXPECT_EQ(copied.mode, 0) << c.what;
    }
}

}  // namespace
