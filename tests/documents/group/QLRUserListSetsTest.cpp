// The group's shared lists and their neighbours as sets: the categories' order and type views,
// records that stay while in use, colours, the currencies' main one and long names, the roots of
// the budget and filter-sheet trees, and the budget extras that follow their lines.

#include "tests/documents/group/GroupFileTesting.h"

#include "documents/group/QLRUserSets.h"
#include "model/context/QLREditorServices.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace testing_group_file;
using testing_pstring::Bytes;
using testing_pstring::P;

// Runs on a group opened from a file rather than on one built in memory, so the sets may already
// hold records. Tests therefore use the ids that Add returns, or clear a set first.
class GroupListSetsTest : public GroupFileTest {
protected:
    GroupListSetsTest() : group(Open("Pro.soc", true)) {}

    // Stores the record as raw bytes under a fresh id and returns that id. The id is asked for
    // just before the addition, since it is unique only for the set's contents at that moment.
    template <typename Record>
    std::int16_t Add(CPResourceSet* set, const std::string& name, const Record& record = Record()) {
        const std::int16_t id = set->GetUniqueID();
        CPPString text = P(name);
        set->Add(id, text.GetPtr(), &record, sizeof record);
        return id;
    }

    // Positions start at 1 and follow the set's current index, so the result shows the sorted
    // order and not the order of addition.
    static std::vector<std::string> Names(CPResourceSet& set) {
        std::vector<std::string> names;
        for (std::int32_t n = 1; n <= set.CountResources(); ++n) {
            Str255 name;
            names.push_back(Bytes(set.GetNameAt(n, name)));
        }
        return names;
    }

    // The other fields keep their defaults, so the type is all that tells two such categories
    // apart besides their name.
    Categorie Typed(std::uint8_t type) {
        Categorie categorie;
        categorie.type = type;
        return categorie;
    }

    std::unique_ptr<QLR3UserPreferences> group;
};

// Types do not sort by number: the expected list runs 4, 2, 1, 3, 0. Names decide only within a
// type, as Alimentation and Assurance show, both of type 1. Types 0 and 4 are in the full list but
// in none of the three views.
TEST_F(GroupListSetsTest, CategoriesSortByTypeThenNameAndTheViewsSplitTypesOneToThree) {
    CPResourceSet* categories = group->GetCategoriesSet();
    // Goes from the last position down, because removing a record moves those after it and an
    // upward loop would skip some.
    for (std::int32_t n = categories->CountResources(); n >= 1; --n)
        categories->Remove(categories->GetIDAt(n, true));
    Add(categories, "Divers", Typed(0));
    Add(categories, "Livret", Typed(3));
    Add(categories, "Alimentation", Typed(1));
    Add(categories, "Salaire", Typed(2));
    Add(categories, "Bizarre", Typed(4));
    Add(categories, "Assurance", Typed(1));
    categories->SortIndex();
    EXPECT_EQ(Names(*categories),
              (std::vector<std::string>{"Bizarre", "Salaire", "Alimentation", "Assurance", "Livret", "Divers"}));

    // The views want the typed base class. The inner cast is correct only because the group's
    // category set is a QLRUserCategoriesSet; static_cast does not check that at run time.
    auto* typed = static_cast<CPResourceSet_T<Categorie>*>(static_cast<QLRUserCategoriesSet*>(categories));
    QLRUserDepensesCategoriesSet depenses(typed);
    QLRUserRecettesCategoriesSet recettes(typed);
    QLRUserEpargneCategoriesSet epargne(typed);
    struct Case {
        CPResourceSet* view;
        std::vector<std::string> names;
        std::string title;
        std::string newName;
    } cases[] = {
        {&depenses, {"Alimentation", "Assurance"}, "D\x8Epenses", "Nouvelle d\x8Epense"},
        {&recettes, {"Salaire"}, "Recettes", "Nouvelle recette"},
        {&epargne, {"Livret"}, "Epargne", "Nouvelle \x8Epargne"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Names(*c.view), c.names) << c.title;
        Str255 text;
        EXPECT_EQ(Bytes(c.view->GetTypeName(text)), c.title);
        EXPECT_EQ(Bytes(c.view->GetDefaultName(text)), c.newName);
    }
}

// The link is the id kept in the article's categorie field. The category itself does not change
// between the two checks; only the article that points to it goes away.
TEST_F(GroupListSetsTest, ACategoryAnArticleUsesStaysUntilTheArticleLeavesIt) {
    CPResourceSet* categories = group->GetCategoriesSet();
    const std::int16_t loyer = Add(categories, "Loyer", Typed(1));
    Article article;
    article.categorie = static_cast<std::uint16_t>(loyer);
    const std::int16_t bail = Add(group->GetArticlesSet(), "Bail", article);
    EXPECT_FALSE(categories->CanRemoveRecord(loyer));
    group->GetArticlesSet()->Remove(bail);
    EXPECT_TRUE(categories->CanRemoveRecord(loyer));
}

// The category dialog: what it was given for the family, and the family it answers.
class FamilyEditors : public QLREditorServices {
public:
    // Registers this object as the editor for the whole process, so only one should exist at a
    // time and it must live as long as a dialog may be opened.
    FamilyEditors() { SetEditorServices(this); }
    // Clears the registration, so that no later edit calls into a destroyed object.
    ~FamilyEditors() override { SetEditorServices(nullptr); }
    bool EditCategorieDialog(StringPtr, Categorie&, bool hasFamily, std::int16_t& familyID, bool,
                             const QLRNumberFormat&, Point*) override {
        // familyID carries a value in and another out, so what came in must be noted before the
        // answer overwrites it. The answer is written even when the dialog is refused, which lets
        // the cancelled case prove that the caller ignores it.
        shown = {hasFamily, familyID};
        familyID = answer;
        return accept;
    }
    std::pair<bool, std::int16_t> shown{false, -1};
    std::int16_t answer = 0;
    bool accept = true;
};

// A category sits in two trees at once, under a family and under a budget line. The dialog may
// change the first only, so both parents are set up and followed.
TEST_F(GroupListSetsTest, TheCategoryDialogMovesAnExistingCategoryToTheFamilyChosen) {
    CPResourceSet* categories = group->GetCategoriesSet();
    CPResourceSet* families = group->GetFamiliesSet();
    CPResourceSet* postes = group->GetPostesSet();
    const std::int16_t loyer = Add(categories, "Loyer", Typed(1));
    ASSERT_TRUE(group->MoveCategorieToFamily(P("Loyer"), P("Charges"), true));
    ASSERT_TRUE(group->MoveCategorieToPoste(P("Loyer"), P("Habitation"), true));
    const std::int16_t charges = families->GetIDByName(P("Charges"));
    const std::int16_t habitation = postes->GetIDByName(P("Habitation"));
    const std::int16_t locaux = Add(families, "Locaux", UserCatFamily());
    // Gives 0 for a category without a family, the same value the dialog uses for none, so the
    // results can be compared directly.
    auto familyOf = [&](std::int16_t id) {
        std::int16_t parent = 0;
        return families->GetSubItemParent(id, &parent) ? parent : std::int16_t{0};
    };

    FamilyEditors editors;
    struct Case {
        const char* what;
        std::int16_t answer;
        bool accept;
        std::int16_t familyAfter;
    } cases[] = {
        {"cancelled: nothing moves", locaux, false, charges},
        {"the same family: nothing moves", charges, true, charges},
        {"another family", locaux, true, locaux},
        {"no family", 0, true, 0},
    };
    // The rows build on each other: the family goes from Charges, through two edits that leave it
    // there, to Locaux and then to none. Reordering them would change what each one starts from.
    for (const Case& c : cases) {
        const std::int16_t before = familyOf(loyer);
        editors.answer = c.answer;
        editors.accept = c.accept;
        Str255 name;
        categories->GetName(loyer, name);
        EXPECT_EQ(categories->EditRecord(loyer, name, nullptr), c.accept) << c.what;
        // The dialog must be given the family the category had before the edit, so the last row is
        // shown Locaux although it answers 0.
        EXPECT_EQ(editors.shown, std::make_pair(true, before)) << c.what;
        EXPECT_EQ(familyOf(loyer), c.familyAfter) << c.what;
        std::int16_t poste = 0;
        ASSERT_TRUE(postes->GetSubItemParent(loyer, &poste)) << c.what;
        EXPECT_EQ(poste, habitation) << c.what << ": the budget line stays";
    }

    // A new category has no family to show, and the answer moves nothing.
    editors.answer = charges;
    std::int16_t id = 0;
    Str255 name;
    CopyPString(name, P("Assurance"), 255);
    // accept is still true from the last row, so the dialog confirms the new category. It answers
    // Charges, yet the category ends up without a family.
    ASSERT_TRUE(categories->New(&id, name, nullptr));
    EXPECT_EQ(editors.shown, std::make_pair(false, std::int16_t{0}));
    EXPECT_EQ(familyOf(id), 0);
}

// The records hold only a colour number, here 5, and the set looks it up in the group's table. The
// entry is read from the group so that no colour value is fixed in the test.
TEST_F(GroupListSetsTest, SharedListsTakeTheirColoursFromTheGroupsTable) {
    RGBColor five{};
    group->GetColor(5, five, nullptr);
    Categorie coloured = Typed(1);
    coloured.colorID = 5;
    const std::int16_t withColour = Add(group->GetCategoriesSet(), "Loyer", coloured);
    const std::int16_t without = Add(group->GetCategoriesSet(), "Divers", Typed(1));
    Mode mode;
    mode.colorID = 5;
    const std::int16_t carte = Add(group->GetModesSet(), "Carte", mode);
    Poste poste;
    poste.colorID = 5;
    const std::int16_t logement = Add(group->GetPostesSet(), "Logement", poste);

    struct Case {
        CPResourceSet* set;
        std::int16_t id;
        bool coloured;
    } cases[] = {{group->GetCategoriesSet(), withColour, true},
                 {group->GetCategoriesSet(), without, false},
                 {group->GetCategoriesSet(), 999, false},
                 {group->GetModesSet(), carte, true},
                 {group->GetPostesSet(), logement, true}};
    // The starting colour 1, 2, 3 shows whether the call wrote anything. It must stay when the
    // record has no colour of its own, and when the id, here 999, does not exist.
    for (const Case& c : cases) {
        RGBColor color{1, 2, 3};
        EXPECT_EQ(c.set->GetRecordColor(c.id, color), c.coloured) << "record " << c.id;
        if (c.coloured) {
            EXPECT_EQ(color.red, five.red);
            EXPECT_EQ(color.blue, five.blue);
        } else {
            EXPECT_EQ(color.red, 1) << "left as it was";
        }
    }
}

// The main currency is the record with id 1. Neither the refusal to remove it nor its colour
// applies to a currency added later.
TEST_F(GroupListSetsTest, TheMainCurrencyStaysAndAloneShowsInRed) {
    CPResourceSet* devises = group->GetDevisesSet();
    ASSERT_TRUE(devises->Exists(1));
    const std::int16_t usd = Add(devises, "USD ", Devise());
    EXPECT_FALSE(devises->CanRemoveRecord(1));
    EXPECT_TRUE(devises->CanRemoveRecord(usd));
    RGBColor color{};
    ASSERT_TRUE(devises->GetRecordColor(1, color));
    // Colour components are 16 bits wide, so 0xDD6B is 56683 out of 65535: strong red with little
    // green and blue.
    EXPECT_EQ(color.red, 0xDD6B);
    EXPECT_EQ(color.green, 0x08C2);
    EXPECT_EQ(color.blue, 0x06A2);
    EXPECT_FALSE(devises->GetRecordColor(usd, color));

    // Shows the same currencies under their long names: record 1 is Euro here and EUR in the set
    // beneath. The cast relies on the group's currency set being a QLRUserDevisesSet.
    QLRUserMonnaiesSet monnaies(static_cast<QLRUserDevisesSet*>(devises));
    ASSERT_EQ(monnaies.CountResources(), devises->CountResources());
    Str255 name;
    EXPECT_EQ(Bytes(monnaies.GetName(1, name)), "Euro");
    EXPECT_EQ(Bytes(devises->GetName(1, name)), "EUR");
}

// The root of each tree has id 0. The literals are split after \x8E because the e that follows is
// a hexadecimal digit and would otherwise join the escape.
TEST_F(GroupListSetsTest, TheTreeRootsKeepTheirNamesAndStay) {
    struct Case {
        CPResourceSet* set;
        std::string name;
    } cases[] = {{group->GetPostesSet(), "Cat\x8Egories non affect\x8E" "es"},
                 {group->GetFiltersSetsSet(), "Feuille de base"},
                 {group->GetFamiliesSet(), "Cat\x8Egories non affect\x8E" "es"}};
    for (const Case& c : cases) {
        Str255 name;
        EXPECT_EQ(Bytes(c.set->GetName(0, name)), c.name);
        EXPECT_FALSE(c.set->CanRemoveRecord(0));
    }
    // An ordinary budget line can go, which shows that the refusal above concerns the root and not
    // the whole set.
    EXPECT_TRUE(group->GetPostesSet()->CanRemoveRecord(Add(group->GetPostesSet(), "Logement", Poste())));
}

// The expected question and its reply have to be queued before Edit runs. The name buffer serves
// both ways: it goes in with the default name and comes back with the reply.
TEST_F(GroupListSetsTest, AFilterSheetIsNamedWithTheSetsTitleAsTheQuestion) {
    testing_prompts::ScriptedPrompts prompts;
    prompts.ExpectText("Feuilles de filtres", "Banque");
    Str255 name;
    CopyPString(name, P("Nouvelle feuille de filtres"), 255);
    EXPECT_TRUE(group->GetFiltersSetsSet()->Edit(name, nullptr, 0));
    EXPECT_EQ(Bytes(name), "Banque");
}

// A line and its extra share the same id, and that is the only link between them. Two lines are
// used so that removing one can be seen to spare the other's extra.
TEST_F(GroupListSetsTest, ABudgetLinesExtraFollowsItsRenamesAndRemoval) {
    CPResourceSet* postes = group->GetPostesSet();
    CPResourceSet* extras = group->GetPostesExtraSet();
    const std::int16_t logement = Add(postes, "Logement", Poste());
    const std::int16_t loisirs = Add(postes, "Loisirs", Poste());
    for (const std::int16_t id : {logement, loisirs}) {
        Str255 name;
        postes->GetName(id, name);
        extras->Add(id, name, nullptr, 0);
    }

    CPPString renamed = P("Habitation");
    // Only the line is renamed; the extra is then read without any sync call, so the change must
    // have reached it through the rename itself.
    postes->SetName(logement, renamed.GetPtr());
    Str255 name;
    EXPECT_EQ(Bytes(extras->GetName(logement, name)), "Habitation");

    postes->Remove(loisirs);
    EXPECT_FALSE(extras->Exists(loisirs));
    EXPECT_TRUE(extras->Exists(logement));

    // A name that differs in case only takes the line's at the next full sync.
    CPPString cased = P("HABITATION");
    // Renames the extra alone, which leaves the line as Habitation. The sync must compare names
    // with their case, or it would take HABITATION for equal and leave it.
    extras->SetName(logement, cased.GetPtr());
    static_cast<QLRUserPostesExtraSet*>(extras)->SyncWithPostes();
    EXPECT_EQ(Bytes(extras->GetName(logement, name)), "Habitation");
}

}  // namespace
