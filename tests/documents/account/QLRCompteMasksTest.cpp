// The account's selection masks: its filters, sheets, saved selections and presentations as sets,
// masks built on the group's lists and evaluated on two accounts whose records bear the same names
// under other ids, the tagged text of its masks, and the import of masks from another account.

#include "tests/documents/account/AccountTesting.h"

#include "documents/group/QLRUserMasks.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/storage/interchange/CPXMDFile.h"
#include "model/descriptors/SelectionDescriptors.h"
#include "model/records/MaskSelections.h"
#include "tests/model/records/SelectionMaskTesting.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace testing_account;
using preference_testing::SetText;
using testing_masks::IDsOf;
using testing_masks::MakeList;

using testing_masks::OwnedMask;

// Puts one record in a set under a chosen id. The set is given the raw bytes of the record and
// their size, so T has to be the very type that the set expects; a call without a record stores a
// default T. The name goes in as a Pascal string made from the bytes given.
template <typename T>
void AddNamed(CPResourceSet* set, std::int16_t id, const std::string& name, const T& record = T()) {
    CPPString text = testing_pstring::P(name);
    set->Add(id, text.GetPtr(), &record, sizeof record);
}

// Two accounts of one group: their categories, payment modes and third parties bear the same
// names under other ids, and so do the group's.
class MasksTest : public AccountTest {
protected:
    // The ids differ on purpose: "Loyer" is 5 in the first account, 8 in the second and 20 in the
    // group. A mask that carried an id across unchanged would therefore point at another record or
    // at none. The order differs too: "Gaz" comes after "Loyer" by id in the first account (6 and
    // 5) but before it in the second (2 and 8).
    void SetUp() override {
        courant = New("Courant.cpt");
        livret = New("Livret.cpt");
        struct Lists {
            CPResourceSet* categories;
            CPResourceSet* modes;
            CPResourceSet* tiers;
            std::int16_t loyer, gaz, carte, edf;
        } const lists[] = {
            {courant->GetCategoriesSet(), courant->GetModesSet(), courant->GetTiersSet(), 5, 6, 3, 4},
            {livret->GetCategoriesSet(), livret->GetModesSet(), livret->GetTiersSet(), 8, 2, 9, 7},
            {&group.categories, &group.modes, &group.tiers, 20, 21, 22, 23},
        };
        for (const Lists& l : lists) {
            AddNamed(l.categories, l.loyer, "Loyer", Categorie());
            AddNamed(l.categories, l.gaz, "Gaz", Categorie());
            AddNamed(l.modes, l.carte, "Carte", Mode());
            AddNamed(l.tiers, l.edf, "EDF", UserTiers());
        }
        // The ids passed here must match the rows of the table above, since the operations store
        // them as bare numbers.
        Fill(*courant, 5, 6, 3);
        Fill(*livret, 8, 2, 9);
    }

    // The same operations in each account, named by the account's own ids.
    void Fill(QLR3Compte& compte, std::int16_t loyer, std::int16_t gaz, std::int16_t carte) {
        // Builds an operation, lets the caller set further fields, and only then adds it, because
        // the account is given the finished record. The position returned is what split lines are
        // later attached to.
        const auto add = [&](const std::string& label, double montant, const std::function<void(Operation&)>& more) {
            Operation operation = MakeOperation(label, montant);
            more(operation);
            std::uint32_t position = 0;
            compte.AddOperation(operation, position, false);
            return position;
        };
        // The cheque numbers 99, 100 and 9 tell a numeric comparison from a textual one: as text,
        // "100" sorts before "90", while as a number it lies after it.
        add("Loyer mai", -650, [&](Operation& o) {
            o.categorie = static_cast<std::uint16_t>(loyer);
            SetText(o.noCheque, "99");
        });
        add("Remboursement", 150, [&](Operation& o) { SetText(o.noCheque, "100"); });
        // Has the card as its mode but no category and no split line, so it can answer a test on
        // the mode and never one on the category.
        add("Achats", -150, [&](Operation& o) { o.mode = static_cast<std::uint16_t>(carte); });
        // Zero counts both as an expense and as an income in the cases below. The label is in Mac
        // Roman, where byte 8E is an accented e.
        add("Z\x8Ero", 0, [](Operation&) {});
        // Sits exactly on the bound of 100 used by the amount cases, which shows that the bound
        // itself is included.
        add("Reste", -100, [](Operation&) {});
        add("Gaz et \x8Electricit\x8E", -80, [&](Operation& o) {
            o.categorie = static_cast<std::uint16_t>(gaz);
            SetText(o.noCheque, "9");
        });
        // The operation itself has no category; only its two split lines have one. A category mask
        // can therefore reach it through those lines alone. The lines are -30 each and add up to
        // its -60.
        const std::uint32_t courses = add("Courses", -60, [&](Operation& o) { o.mode = static_cast<std::uint16_t>(carte); });
        for (const char* line : {"Pain", "Lait"}) {
            SousOperation split = MakeSplit(line, -30);
            // "Pain" gets the rent category and "Lait" the gas one, so a mask on either category
            // finds exactly one line of "Courses".
            split.categorie = static_cast<std::uint16_t>(line[0] == 'P' ? loyer : gaz);
            std::uint32_t position = 0;
            compte.AddSousOperation(courses, split, position);
        }
    }

    // The labels of the operations the selection keeps.
    static std::vector<std::string> Kept(QLR3Compte& compte, Handle selection, const CPDataEncoding& encoding) {
        // Walks the whole account, so the labels come back in the account's own order. The
        // expected lists are written in that order and are compared as sequences, not as sets.
        std::vector<std::string> labels;
        Operation operation;
        std::uint32_t position = 0;
        for (bool more = compte.FirstOperation(operation, position); more;
             more = compte.NextOperation(operation, position))
            if (EvaluateSelection(compte, operation, selection, encoding))
                labels.push_back(Text(operation.libelle));
        return labels;
    }
    // Builds the selection from the account's own ids, in the encoding of its storage, then
    // evaluates it in that same encoding. The failure check is an EXPECT because the fatal
    // assertions of GoogleTest can only be used in functions that return void. The stack handle is
    // not read again; it holds the built selection while the raw handle is in use.
    static std::vector<std::string> Kept(QLR3Compte& compte, const QLRSelectionMask& mask) {
        CPDataEncoding encoding;
        compte.GetStorage()->GetEncoding(encoding);
        Handle built = nullptr;
        EXPECT_TRUE(BuildSelectionFromCompteMask(mask, built, encoding, compte));
        CPStackHandle selection = CPStackHandle::FromHandle(built);
        return Kept(compte, built, encoding);
    }

    // Held by pointer so that a test can close an account with reset() and open the same file
    // again.
    std::unique_ptr<QLR3Compte> courant;
    std::unique_ptr<QLR3Compte> livret;
};

using Labels = std::vector<std::string>;

// Each case runs on both accounts and must keep the same labels in each. Only the id of the rent
// category changes, 5 or 8, and it is passed to the function that fills the mask.
TEST_F(MasksTest, EachAccountTestsItsOperationsByItsOwnRecords) {
    struct Case {
        const char* name;
        std::function<void(QLRSelectionMask&, std::int16_t loyer)> fill;
        Labels kept;
    } const cases[] = {
        {"any amount of at least 100",
         [](QLRSelectionMask& m, std::int16_t) {
             // With a positive bound the sign of the operation is ignored: -650, 150, -150 and
             // -100 all reach 100 in size, while 0, -80 and -60 do not.
             m.montantMode = 6;
             m.montantMin = 100;
         },
         {"Loyer mai", "Remboursement", "Achats", "Reste"}},
        {"any amount of at least -100",
         [](QLRSelectionMask& m, std::int16_t) {
             // With a negative bound the signed amounts are compared: -100, -80, -60, 0 and 150
             // are kept, while -650 and -150 fall below it. The same mode thus reads its bound in
             // two ways, depending on the sign.
             m.montantMode = 6;
             m.montantMin = -100;
         },
         {"Remboursement", "Z\x8Ero", "Reste", "Gaz et \x8Electricit\x8E", "Courses"}},
        {"every expense",
         [](QLRSelectionMask& m, std::int16_t) { m.montantType = 2; },
         {"Loyer mai", "Achats", "Z\x8Ero", "Reste", "Gaz et \x8Electricit\x8E", "Courses"}},
        {"every income", [](QLRSelectionMask& m, std::int16_t) { m.montantType = 3; }, {"Remboursement", "Z\x8Ero"}},
        {"cheques from 90 to 100",
         [](QLRSelectionMask& m, std::int16_t) {
             // Both ends are included and the comparison is numeric: 99 and 100 pass, 9 does not.
             // Operations without a cheque number are left out.
             m.chequeMode = 4;
             SetText(m.chequeMin, "90");
             SetText(m.chequeMax, "100");
         },
         {"Loyer mai", "Remboursement"}},
        {"cheques that begin with 9",
         [](QLRSelectionMask& m, std::int16_t) {
             // Here the number is matched as text from its start: "99" and "9" begin with 9, "100"
             // does not.
             m.chequeMode = 6;
             SetText(m.chequeMin, "9");
         },
         {"Loyer mai", "Gaz et \x8Electricit\x8E"}},
        {"either word",
         [](QLRSelectionMask& m, std::int16_t) { SetText(m.libelle, "LOYER\xC2" "electricite"); },
         {"Loyer mai", "Gaz et \x8Electricit\x8E"}},
        {"both words",
         [](QLRSelectionMask& m, std::int16_t) {
             // Byte C2 separates the words. The literal is cut in two after it because the next
             // letter, e, is a hexadecimal digit and would otherwise be read as part of the
             // escape.
             SetText(m.libelle, "gaz\xC2" "electricit\x8E");
             // Zero asks for both words. The mask as created accepts either one, which is what the
             // case before relies on. "Loyer mai" has neither word of this pair, and only one
             // operation has both.
             m.libelleOperateur = 0;
         },
         {"Gaz et \x8Electricit\x8E"}},
        {"a deleted category restricts nothing",
         [](QLRSelectionMask& m, std::int16_t) {
             // Neither account has a category 99. A criterion that names only missing records is
             // dropped instead of matching nothing, so the result is the same as for every income.
             m.categories = MakeList({99});
             m.montantType = 3;
         },
         {"Remboursement", "Z\x8Ero"}},
        {"the rent, or a split line for it",
         [](QLRSelectionMask& m, std::int16_t loyer) { m.categories = MakeList({loyer}); },
         {"Loyer mai", "Courses"}},
        {"the rent, without the split lines",
         [](QLRSelectionMask& m, std::int16_t loyer) {
             m.categories = MakeList({loyer});
             // "Courses" matched only through its line "Pain"; without the search in split lines
             // just the operation that bears the category itself remains.
             m.sousOps = 0;
         },
         {"Loyer mai"}},
    };
    for (const Case& c : cases) {
        for (auto [compte, loyer] : {std::pair{courant.get(), std::int16_t{5}}, std::pair{livret.get(), std::int16_t{8}}}) {
            // A new mask for each pass, so that no criterion set by one case is left over in the
            // next.
            OwnedMask mask;
            c.fill(mask.mask, loyer);
            EXPECT_EQ(Kept(*compte, mask.mask), c.kept) << c.name;
        }
    }
    // A split line of "Courses" is tested on its own category and on its operation's mode.
    for (auto [compte, carte] : {std::pair{courant.get(), std::int16_t{3}}, std::pair{livret.get(), std::int16_t{9}}}) {
        OwnedMask mask;
        mask.mask.modes = MakeList({carte});
        CPDataEncoding encoding;
        compte->GetStorage()->GetEncoding(encoding);
        Handle built = nullptr;
        ASSERT_TRUE(BuildSelectionFromCompteMask(mask.mask, built, encoding, *compte));
        CPStackHandle selection = CPStackHandle::FromHandle(built);
        // The built selection also searches the split lines of an operation. That part has to go
        // before the selection is applied to a single line, which is itself the thing being
        // tested.
        ASSERT_TRUE(RemoveSplitLineCriterion(built, encoding));
        Operation operation;
        std::uint32_t position = 0;
        std::vector<std::string> lines;
        for (bool more = compte->FirstOperation(operation, position); more;
             more = compte->NextOperation(operation, position)) {
            // The position of the line starts again from zero for each operation. "Achats" has the
            // card mode as well but no split line, so it adds nothing; both labels expected come
            // from "Courses".
            SousOperation split;
            std::uint32_t at = 0;
            for (bool line = compte->FirstSousOperation(operation, split, at); line;
                 line = compte->NextSousOperation(operation, split, at))
                if (EvaluateSelectionOnSplitLine(*compte, operation, split, built, encoding))
                    lines.push_back(Text(split.libelle));
        }
        EXPECT_EQ(lines, (Labels{"Pain", "Lait"}));
    }
}

TEST_F(MasksTest, AGroupsMaskSelectsTheSameNamedRecordsInEveryAccount) {
    // The group's selection is built once and evaluated in both accounts, so one encoding is fixed
    // here and used for building, evaluating and reading back.
    const CPDataEncoding encoding = CPDataEncoding::BigEndian();
    const auto build = [&](const QLRSelectionMask& mask) {
        Handle built = nullptr;
        EXPECT_TRUE(BuildSelectionFromMask(mask, built, encoding, group));
        return CPStackHandle::FromHandle(built);
    };
    // Ids within one list are alternatives, but different lists must all match. "Loyer mai" and
    // the gas operation have a category without the card, "Achats" and "Courses" have the card
    // without a category of their own, so nothing is kept.
    OwnedMask byCard;
    byCard.mask.categories = MakeList({21, 20});
    byCard.mask.modes = MakeList({22});
    byCard.mask.sousOps = 0;
    CPStackHandle both = build(byCard.mask);
    EXPECT_EQ(Kept(*courant, both.GetHandle(), encoding), Labels{});
    EXPECT_EQ(Kept(*livret, both.GetHandle(), encoding), Labels{});

    OwnedMask mask;
    mask.mask.categories = MakeList({21, 20});
    // Without this, "Courses" would be kept too, through the categories of its split lines.
    mask.mask.sousOps = 0;
    CPStackHandle categories = build(mask.mask);
    const Labels expected = {"Loyer mai", "Gaz et \x8Electricit\x8E"};
    EXPECT_EQ(Kept(*courant, categories.GetHandle(), encoding), expected);
    EXPECT_EQ(Kept(*livret, categories.GetHandle(), encoding), expected);

    // Read back in an account, the group's names become that account's ids.
    OwnedMask inLivret;
    ASSERT_TRUE(ReadCompteSelectionIntoMask(inLivret.mask, categories.GetHandle(), encoding, *livret));
    // The list keeps the order in which the mask named the categories, gas then rent: 21 and 20 in
    // the group become 2 and 8 here.
    EXPECT_EQ(IDsOf(inLivret.mask.categories), (std::vector<std::int16_t>{2, 8}));
    OwnedMask inGroup;
    ASSERT_TRUE(ReadGroupSelectionIntoMask(inGroup.mask, categories.GetHandle(), encoding, group));
    EXPECT_EQ(IDsOf(inGroup.mask.categories), (std::vector<std::int16_t>{21, 20}));
}

// ---- The sets --------------------------------------------------------------------------------------

// Mask editors that note the mode they are opened with.
class MaskEditors : public QLREditorServices {
public:
    // The object is the editor service for as long as it lives. The destructor leaves no service
    // in place rather than the one that was there before, so two of these should not overlap.
    MaskEditors() { SetEditorServices(this); }
    ~MaskEditors() override { SetEditorServices(nullptr); }
    bool EditCompteSelectionMask(QLRCompte* compte, StringPtr name, QLRSelectionMask& mask, std::uint8_t renameMode,
                                 bool listModes, bool splitLines, bool force) override {
        // One line per opening: the name, the rename mode, then one digit each for the list modes,
        // the split lines and force. "Nouveau filtre 0010 account" thus means no renaming, no list
        // modes, split lines on, not forced, and an account given.
        seen.push_back(Text(name) + " " + std::to_string(renameMode) + (listModes ? "1" : "0") +
                       (splitLines ? "1" : "0") + (force ? "1" : "0") + (compte != nullptr ? " account" : ""));
        // The mask is changed whatever answer is returned, as by a user who types before choosing.
        mask.montantMode = 6;
        mask.montantMin = 100;
        return confirm;
    }
    std::vector<std::string> seen;
    bool confirm = true;
};

TEST_F(MasksTest, FiltersSortByNameSelectionsKeepTheirOrderAndBothComeBackAfterClosing) {
    CPResourceSet* filters = courant->GetFiltersSet();
    CPResourceSet* selections = courant->GetSelectionsSet();
    OwnedMask mask;
    mask.mask.categories = MakeList({5});
    for (const char* name : {"Zinc", "Argent", "Mines"}) {
        // The last digit of the id comes from the first letter: Z is 90 and gives 130, A is 65 and
        // gives 135, M is 77 and gives 137. The ids are thus in neither alphabetical nor
        // insertion-dependent order by accident: sorting by name is the only way to get Argent,
        // Mines, Zinc.
        AddNamed(filters, static_cast<std::int16_t>(130 + name[0] % 10), name, mask.mask);
        AddNamed(selections, static_cast<std::int16_t>(140 + name[0] % 10), name, mask.mask);
    }
    const auto names = [](CPResourceSet* set) {
        std::vector<std::string> all;
        // Positions in a set are counted from 1, and the last one equals the count.
        for (std::int32_t i = 1; i <= set->CountResources(); ++i) {
            Str255 name;
            all.push_back(Text(set->GetNameAt(i, name)));
        }
        return all;
    };
    EXPECT_EQ(names(filters), (std::vector<std::string>{"Argent", "Mines", "Zinc"}));
    EXPECT_EQ(names(selections), (std::vector<std::string>{"Zinc", "Argent", "Mines"}));
    EXPECT_EQ(filters->GetResourceSize(130), 564u);
    // No filter has the id 1, yet the size is the same: it is that of the record in memory, not of
    // what is stored.
    EXPECT_EQ(filters->GetResourceSize(1), 564u);

    // The account must be closed before it is opened again, so that what follows is read from the
    // file and not from the first object.
    courant.reset();
    courant = Existing("Courant.cpt");
    EXPECT_EQ(names(courant->GetSelectionsSet()), (std::vector<std::string>{"Zinc", "Argent", "Mines"}));
    EXPECT_EQ(names(courant->GetFiltersSet()), (std::vector<std::string>{"Argent", "Mines", "Zinc"}));
    OwnedMask read;
    courant->GetFiltersSet()->Get(static_cast<std::int16_t>(130 + 'Z' % 10), &read.mask, sizeof read.mask);
    EXPECT_EQ(IDsOf(read.mask.categories), (std::vector<std::int16_t>{5}));
    // Stored as the selection, not as the record in memory.
    const std::vector<StoredRecord> records = StoredRecords(Path("Courant.cpt") + ".rsrc");
    const std::optional<StoredRecord> stored = FindStored(records, "FLTR", static_cast<std::int16_t>(130 + 'Z' % 10));
    ASSERT_TRUE(stored.has_value());
    // The category by its name, then the split-line search repeating it.
    EXPECT_EQ(stored->data.size(), 4u + 12 + 6 + 12 + (4 + 12 + 6));
}

TEST_F(MasksTest, EditorsRenameOnlyExistingRecordsAndNamesAreAskedOfTheUser) {
    MaskEditors editors;
    Str255 name;
    std::int16_t id = 0;
    CPResourceSet* filters = courant->GetFiltersSet();
    filters->GetDefaultName(name);
    // Creating the record opens the editor, and the values which the editor leaves in the mask are
    // the ones stored, as the checks further down show.
    ASSERT_TRUE(filters->New(&id, name, nullptr));
    CPResourceSet* selections = courant->GetSelectionsSet();
    selections->GetDefaultName(name);
    ASSERT_TRUE(selections->New(&id, name, nullptr));
    // From here on the editor answers as if cancelled. The record already exists, so it is opened
    // with renaming allowed, and the refusal is passed back to the caller.
    editors.confirm = false;
    EXPECT_FALSE(selections->EditRecord(id, name, nullptr));
    // New records without "Renommer", an existing one with it; never the list modes.
    EXPECT_EQ(editors.seen, (std::vector<std::string>{"Nouveau filtre 0010 account",
                                                      "Nouvelle s\x8Election 0010 account",
                                                      "Nouvelle s\x8Election 1010 account"}));
    OwnedMask stored;
    selections->Get(id, &stored.mask, sizeof stored.mask);
    EXPECT_EQ(stored.mask.montantMode, 6);
    EXPECT_EQ(stored.mask.montantMin, 100);

    // The two questions are expected in the order in which the records are created below, the
    // sheet first. The answer replaces the default name passed to New. These texts are in UTF-8,
    // unlike the Mac Roman names in the sets.
    prompts.ExpectText("Feuilles de filtres", "Maison").ExpectText("Nom de la pr\xC3\xA9sentation :", "Large");
    CPResourceSet* sheets = courant->GetFiltersSetsSet();
    sheets->GetDefaultName(name);
    ASSERT_TRUE(sheets->New(&id, name, nullptr));
    EXPECT_EQ(Text(sheets->GetName(id, name)), "Maison");
    CPResourceSet* presentations = courant->GetListColumnsSet();
    presentations->GetDefaultName(name);
    ASSERT_TRUE(presentations->New(&id, name, nullptr));
    EXPECT_EQ(Text(presentations->GetName(id, name)), "Large");
}

TEST_F(MasksTest, TheBaseSheetHasItsNameAndStays) {
    CPResourceSet* sheets = courant->GetFiltersSetsSet();
    Str255 name;
    // Id 0 has a name without having a record: it can be named, but it neither exists in the set
    // nor can be removed.
    EXPECT_EQ(Text(sheets->GetName(0, name)), "Feuille de base");
    EXPECT_FALSE(sheets->Exists(0));
    EXPECT_FALSE(sheets->CanRemoveRecord(0));
    // The alert has to be announced before the call that raises it.
    prompts.ExpectAlert("Impossible de supprimer Feuille de base\xC2\xA0!");
    EXPECT_FALSE(RemoveRecordFromPane(*sheets, 0));

    // A sheet and the filters under it come back after closing.
    AddNamed(sheets, 3, "Maison", std::uint8_t{0});
    EXPECT_TRUE(sheets->CanRemoveRecord(3));
    AddNamed(courant->GetFiltersSet(), 130, "Loyers", QLRSelectionMask());
    // Both records exist by now: filter 130 is placed under sheet 3. The parent read back later
    // starts at 0, the base sheet, so a link lost on closing would show.
    ASSERT_TRUE(sheets->MoveSubItem(130, 3));
    courant.reset();
    courant = Existing("Courant.cpt");
    std::int16_t parent = 0;
    ASSERT_TRUE(courant->GetFiltersSetsSet()->GetSubItemParent(130, &parent));
    EXPECT_EQ(parent, 3);
}

// ---- Tagged text --------------------------------------------------------------------------------

TEST_F(MasksTest, TheTaggedTextOfMasksComesBackOverTheAccountsSets) {
    // The fields below refer to records by name, so each name must already be in its set. "Carte",
    // "EDF", "Gaz" and "Loyer" come from SetUp; the others are added here.
    AddNamed(courant->GetAffectationsSet(), 1, "Maison", Affectation());
    AddNamed(courant->GetAffairesSet(), 1, "Chantier", UserAffaire());
    AddNamed(courant->GetTauxTVASet(), 1, "20 %", TauxTVA());
    AddNamed(courant->GetFiltersSetsSet(), 3, "Budget", std::uint8_t{0});
    QLRFilterDataStructure filters(courant->GetFiltersSet(), courant->GetFiltersSetsSet(), courant->GetCategoriesSet(),
                                   courant->GetAffectationsSet(), courant->GetModesSet(), courant->GetTauxTVASet(),
                                   courant->GetTiersSet(), courant->GetAffairesSet());
    QLRSelectionDataStructure selections(courant->GetSelectionsSet(), courant->GetCategoriesSet(),
                                         courant->GetAffectationsSet(), courant->GetModesSet(),
                                         courant->GetTauxTVASet(), courant->GetTiersSet(), courant->GetAffairesSet());
    // A row given in parts before its values, as an import gives it.
    const std::vector<std::pair<std::int16_t, std::string>> fields = {
        {2, "4"},          {3, "0"},          {4, "pain\xC2lait"}, {5, "7"},         {6, "3"},
        {7, "100"},        {8, "100"},          {9, "4"},             {10, "01/05/24"}, {11, "DebM()+9"},
        {12, "Non"},       {13, "Oui"},       {14, "Oui"},          {15, "Carte"},    {16, "4"},
        {17, "90"},        {18, "100"},       {19, "Gaz,Loyer"},    {20, "Maison"},   {21, "ONONONONONOO"},
        {22, "6"},         {23, "15/05/24"},  {24, ""},             {25, "2"},        {26, "12"},
        {27, ""},          {28, "1"},         {29, "Non"},          {30, "7"},        {31, "F-9"},
        {32, ""},          {33, "20 %"},      {34, "5"},            {35, "2"},        {36, "-20"},
        {37, "-2"},        {38, "EDF"},       {39, "Chantier"},
    };
    const auto text = [](CPDataStructure& structure, std::int16_t id, std::int16_t n) {
        Str255 value;
        structure.GetFieldText(&id, n, value, false);
        return Text(value);
    };
    // Filters and selections go through the same steps by way of their common base. Filters differ
    // only in having one more field, the sheet, which is set and checked apart.
    for (QLRSelectionDataStructure* structure : {static_cast<QLRSelectionDataStructure*>(&filters), &selections}) {
        const bool isFilter = structure == &filters;
        CPResourceSet* set = structure->GetResourceSet();
        std::int16_t id = 9;
        // As an import adds a record it lacks: cleared.
        const std::vector<std::uint8_t> cleared(sizeof(QLRSelectionMask));
        CPPString name = testing_pstring::P("Import\x8E");
        // The record must be in the set before its fields can be given one by one. Zero bytes are
        // not a default mask: the search in split lines, for one, starts switched off.
        set->Add(id, name, cleared.data(), CPResourceSet::kRecordSize);
        for (const auto& [n, value] : fields) {
            CPPString given = testing_pstring::P(value);
            structure->SetFieldText(&id, n, given);
        }
        if (isFilter) {
            CPPString sheet = testing_pstring::P("Budget");
            filters.SetFieldText(&id, QLRFilterDataStructure::kSheetField, sheet);
        }
        const std::int16_t count = isFilter ? QLRFilterDataStructure::kFieldCount : QLRSelectionDataStructure::kFieldCount;
        std::vector<std::string> before;
        for (std::int16_t n = 1; n <= count; ++n)
            before.push_back(text(*structure, 9, n));
        // What a stored mask does not carry: the allocations and the business cases.
        for (const auto& [n, value] : fields) {
            // Field numbers start at 1 and the texts at 0. Fields 20 and 39 read back empty even
            // before any file is written, although "Maison" and "Chantier" exist in their sets.
            const bool notStored = n == 20 || n == 39;
            EXPECT_EQ(before[static_cast<std::size_t>(n - 1)], notStored ? "" : value) << n;
        }
        if (isFilter) {
            EXPECT_EQ(before.back(), "Budget");
        }

        CPHandleStream out(true, true);
        std::int16_t level = 1;
        WriteXmdResourceSet(out, level, set->GetResourceType(), *structure, kXmdMac, false);
        const std::string file = testing_stream::Content(out);
        // The record is removed once its text is written, so that the fields compared at the end
        // can only come from that text.
        set->Remove(9);
        CPHandleStream in = testing_stream::Over(file);
        Str255 tag, value;
        bool tagOnly = false, closing = false, atEnd = false;
        // Takes the opening line of the set, since the call that follows expects to begin with its
        // contents.
        ASSERT_TRUE(ReadXmdLine(in, kXmdMac, tag, tagOnly, closing, value, atEnd));
        ASSERT_TRUE(ReadXmdResourceSet(in, *structure, kXmdMac, atEnd));
        // The record is found again under id 9, so the text carries the id along with the fields.
        for (std::int16_t n = 1; n <= count; ++n)
            EXPECT_EQ(text(*structure, 9, n), before[static_cast<std::size_t>(n - 1)]) << n;
    }
}

// ---- Imports from another account ------------------------------------------------------------------

TEST_F(MasksTest, SelectionsAndFiltersComeFromAnotherAccountWithTheirSheets) {
    // This account holds records under the other's ids, as the imports of the lists leave them.
    AddNamed(courant->GetCategoriesSet(), 8, "Assurance", Categorie());
    // Id 9 is "Carte" in the other account and "Virement" here; 7 is "EDF" there and "GDF" here.
    // The import is expected to keep the ids in the masks as they are, without looking up the
    // names.
    AddNamed(courant->GetModesSet(), 9, "Virement", Mode());
    AddNamed(courant->GetTiersSet(), 7, "GDF", UserTiers());
    OwnedMask mask;
    mask.mask.categories = MakeList({8});
    mask.mask.modes = MakeList({9});
    mask.mask.tiers = MakeList({7});
    AddNamed(livret->GetSelectionsSet(), 140, "Loyers", mask.mask);
    AddNamed(livret->GetSelectionsSet(), 141, "D\x8Ej\x88 l\x88", mask.mask);
    AddNamed(livret->GetFiltersSet(), 130, "Carte", mask.mask);
    AddNamed(livret->GetFiltersSetsSet(), 3, "Budget", std::uint8_t{0});
    ASSERT_TRUE(livret->GetFiltersSetsSet()->MoveSubItem(130, 3));
    // Both accounts now have a selection 141, under different names. Only 140 is new to this
    // account, hence the count of two after the import.
    AddNamed(courant->GetSelectionsSet(), 141, "Ici", QLRSelectionMask());

    QLRCompteImportListesInfos options;
    options.selections = 1;
    options.modes = 1;
    courant->ImportListsFromCompte(*livret, options);
    EXPECT_EQ(courant->GetSelectionsSet()->CountResources(), 2);
    Str255 name;
    EXPECT_EQ(Text(courant->GetSelectionsSet()->GetName(141, name)), "Ici") << "an existing id is never overwritten";
    OwnedMask copied;
    courant->GetSelectionsSet()->Get(140, &copied.mask, sizeof copied.mask);
    // A list whose kind was not asked for is emptied in the copied mask. The third parties stay
    // although no option is set for them here.
    EXPECT_EQ(copied.mask.categories, nullptr) << "the categories are not copied";
    EXPECT_EQ(IDsOf(copied.mask.modes), (std::vector<std::int16_t>{9}));
    EXPECT_EQ(IDsOf(copied.mask.tiers), (std::vector<std::int16_t>{7}));
    EXPECT_FALSE(courant->GetFiltersSet()->Exists(130));

    // The second pass reverses the choices: the categories now stay in the mask and the modes are
    // dropped. Filter 130, absent after the first pass, arrives together with its sheet and its
    // place under it.
    options.selections = 0;
    options.modes = 0;
    options.filters = 1;
    options.categories = 1;
    courant->ImportListsFromCompte(*livret, options);
    OwnedMask filter;
    courant->GetFiltersSet()->Get(130, &filter.mask, sizeof filter.mask);
    EXPECT_EQ(IDsOf(filter.mask.categories), (std::vector<std::int16_t>{8}));
    EXPECT_EQ(filter.mask.modes, nullptr);
    EXPECT_EQ(Text(courant->GetFiltersSetsSet()->GetName(3, name)), "Budget");
    std::int16_t parent = 0;
    ASSERT_TRUE(courant->GetFiltersSetsSet()->GetSubItemParent(130, &parent));
    EXPECT_EQ(parent, 3);
}

}  // namespace
