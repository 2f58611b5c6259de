// The records of the typed lists as model objects: the four ways to designate a record, the
// structure's keys as properties, the years of categories, budget lines and filters, the filters
// of a sheet and the group's account entries.

#include "model/objects/ListModelObjects.h"

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/storage/sets/CPSubResourceSet.h"
#include "model/context/QLRUserServices.h"
#include "tests/model/objects/ObjectTesting.h"
#include "tests/testing/GroupDouble.h"
#include "tests/testing/LocaleTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace testing_objects;

namespace {

// The tests put model objects over record sets kept in one storage, then compare what the objects
// answer with what the sets hold. Budget lines and sheets are hierarchical sets that file the
// records of another set under their own, and both record this through the order set declared
// here, which accepts repeated names. Years and months taken from an object get their amounts from
// a totals double that writes the question into its answer, so a test can read back which source
// and id were asked. For accounts, a group double logs each request to open one.
class OrderSet : public CPResourceSet {
public:
    explicit OrderSet(CPResourceStorage* storage) : CPResourceSet(storage, FourCC("HIER"), kVariableSize) {}
    bool WantsUniqueNames() override { return false; }
};

class ListObjectTest : public testing_locale::ParisTest {
protected:
    void SetUp() override {
        ParisTest::SetUp();
        AddNamed(compte.categories, kLoyer, "Loyer");
        AddNamed(compte.categories, kEau, "Eau");
        AddNamed(compte.categories, kGaz, "Gaz");
        AddNamed(postes, kMaison, "Maison");
        // The categories become the children of the budget lines before any is moved, since the
        // moves below name them by id alone.
        postes.SetSubItemSet(&compte.categories);
        // The order of the two moves fixes the places under the budget line: Eau first, Gaz
        // second. Loyer is left out, so the line has fewer children than the set has categories.
        ASSERT_TRUE(postes.MoveSubItem(kEau, kMaison));
        ASSERT_TRUE(postes.MoveSubItem(kGaz, kMaison));
    }

    // The year an object hands out for the index, as a year object.
    std::unique_ptr<CPModelObject> Year(CPModelObject& record, OSType kind, std::int32_t index) {
        // A refusal becomes a null result, which lets the tests check valid and invalid years
        // alike. On success the caller owns the year.
        CPModelObject* object = nullptr;
        if (!record.GetElement(kind, index, object))
            return nullptr;
        return Take(object);
    }

    static constexpr std::int16_t kLoyer = 128;
    static constexpr std::int16_t kEau = 129;
    static constexpr std::int16_t kGaz = 130;
    static constexpr std::int16_t kMaison = 1;

    TotauxDouble totaux;
    // The sets below point into this account's storage, and the budget lines also point to the
    // order set. Members are built in the order written and destroyed in reverse, so this sequence
    // keeps what they point to alive.
    CompteDouble compte;
    OrderSet order{&compte.storage};
    CPHierResourceSet_T<Poste> postes{&compte.storage, FourCC("PBDG"), &order, 1021,
                                      testing_compte::ConverterOf<Poste>()};
};

TEST_F(ListObjectTest, ARecordIsDesignatedByIdIndexNameOrAsANewRecord) {
    CPResourceSet* set = &compte.categories;
    QLRCategorieModelObject byID(nullptr, set, CPResourceModelObject::ByID{kEau}, &totaux);
    QLRCategorieModelObject byIndex(nullptr, set, CPResourceModelObject::ByIndex{3}, &totaux);
    QLRCategorieModelObject byName(nullptr, set, P("Loyer"), &totaux);
    EXPECT_EQ(byID.GetRecordID(), kEau);
    // The expected id is asked of the set rather than written as a constant, so the test does not
    // depend on how the set orders its records.
    EXPECT_EQ(byIndex.GetRecordID(), compte.categories.GetIDAt(3, true));
    EXPECT_EQ(byName.GetRecordID(), kLoyer);
    EXPECT_EQ(NameOf(byName), "Loyer");
    EXPECT_EQ(byName.GetResourceSet(), set);

    // Building the object with this argument adds the record at once: the set goes from three
    // categories to four before anything else is asked. The id is picked by the set, so it is read
    // from the object.
    QLRCategorieModelObject created(nullptr, set, QLRNewRecord{}, &totaux);
    EXPECT_TRUE(compte.categories.Exists(created.GetRecordID()));
    EXPECT_EQ(compte.categories.CountResources(), 4);
    EXPECT_TRUE(created.Delete());
    EXPECT_EQ(compte.categories.CountResources(), 3);
}

TEST_F(ListObjectTest, ItsPropertiesAreTheKeysOfItsStructure) {
    Categorie loyer;
    // A value other than zero is stored first, so that the 0.0 found after clearing is the work of
    // ClearProperty.
    loyer.objectif = 450;
    compte.categories.Set(kLoyer, loyer);
    QLRCategorieModelObject object(nullptr, &compte.categories, CPResourceModelObject::ByID{kLoyer}, &totaux);
    EXPECT_EQ(QLRCategorieModelObject::kClass, FourCC("Cate"));
    EXPECT_TRUE(object.HasProperty(FourCC("objt")));
    EXPECT_TRUE(object.HasProperty(FourCC("ncpt")));
    EXPECT_FALSE(object.HasProperty(FourCC("zzzz")));
    EXPECT_TRUE(object.ClearProperty(FourCC("objt")));
    Categorie stored;
    // Read from the set and not through the object, to show that the cleared record was stored.
    compte.categories.Get(kLoyer, stored);
    EXPECT_EQ(stored.objectif, 0.0);
}

TEST_F(ListObjectTest, ACategoryGivesItsYearsByNumberAndByTheNumbersText) {
    QLRCategorieModelObject loyer(nullptr, &compte.categories, CPResourceModelObject::ByID{kLoyer}, &totaux);
    std::int32_t count = 0;
    EXPECT_TRUE(loyer.CountElements(FourCC("AnnB"), count));
    // The count is the highest year accepted, the largest unsigned 16-bit number, and says nothing
    // of which years have amounts. The index is the year itself, so 2024 asks for the year 2024.
    EXPECT_EQ(count, 65535);
    EXPECT_FALSE(loyer.CountElements(FourCC("AnnD"), count));

    auto year = Year(loyer, FourCC("AnnB"), 2024);
    ASSERT_NE(year, nullptr);
    // A cast to a reference throws when the object is of another class, so a wrong kind of year
    // fails the test here.
    auto& bilan = dynamic_cast<QLRBilanYearModelObject&>(*year);
    EXPECT_EQ(bilan.GetYear(), 2024);
    EXPECT_EQ(bilan.GetRecordID(), kLoyer);

    CPModelObject* object = nullptr;
    // The name is read as a number, so the text "2024" leads to the same year as the index 2024.
    ASSERT_TRUE(loyer.GetElementNamed(FourCC("AnnB"), P("2024"), object));
    auto named = Take(object);
    EXPECT_EQ(dynamic_cast<QLRBilanYearModelObject&>(*named).GetYear(), 2024);

    // These are the values just outside the range. Cut to 16 bits, 65536 would become 0 and -1
    // would become 65535, so the range has to be checked before the index is narrowed.
    for (std::int32_t index : {0, -1, 65536})
        EXPECT_EQ(Year(loyer, FourCC("AnnB"), index), nullptr) << index;
    object = nullptr;
    EXPECT_FALSE(loyer.GetElementNamed(FourCC("AnnB"), P("deux mille"), object));
    EXPECT_EQ(Year(loyer, FourCC("AnnF"), 2024), nullptr);

    // Its months carry the category's totals.
    ASSERT_TRUE(bilan.GetElement(FourCC("MoiB"), 5, object));
    auto may = Take(object);
    // The totals double puts the id it was asked for in this amount, so finding 128 proves that
    // the month was requested for this category.
    EXPECT_EQ(dynamic_cast<QLRMonthModelObject&>(*may).depense.engage, kLoyer);
}

TEST_F(ListObjectTest, ACategoryUnderABudgetLineIsOneOfItsChildren) {
    // The index counts the children of the budget line and not the whole category set: Eau is 1
    // and Gaz is 2.
    QLRSubPosteModelObject gaz(nullptr, &postes, kMaison, &compte.categories, CPResourceModelObject::ByIndex{2},
                               &totaux);
    EXPECT_EQ(gaz.GetRecordID(), kGaz);
    EXPECT_EQ(QLRSubPosteModelObject::kClass, FourCC("Cate"));
    std::int16_t position = 0;
    EXPECT_TRUE(gaz.GetPositionInParent(position));
    EXPECT_EQ(position, 2);
    auto year = Year(gaz, FourCC("AnnB"), 2023);
    ASSERT_NE(year, nullptr);
    // The year carries the id of the category, 130, and not that of the budget line above it.
    EXPECT_EQ(dynamic_cast<QLRYearModelObject&>(*year).GetRecordID(), kGaz);

    // The category set does have a third record, but the budget line has only two children. The
    // object can still be built, with 0 as its record id.
    QLRSubPosteModelObject none(nullptr, &postes, kMaison, &compte.categories, CPResourceModelObject::ByIndex{3},
                                &totaux);
    EXPECT_EQ(none.GetRecordID(), 0);
}

TEST_F(ListObjectTest, ABudgetLineGivesBudgetYears) {
    QLRPosteModelObject maison(nullptr, &postes, CPResourceModelObject::ByID{kMaison}, &totaux);
    EXPECT_EQ(QLRPosteModelObject::kClass, FourCC("Post"));
    EXPECT_EQ(NameOf(maison), "Maison");
    std::int32_t count = 0;
    EXPECT_TRUE(maison.CountElements(FourCC("AnnD"), count));
    EXPECT_EQ(count, 65535);
    auto year = Year(maison, FourCC("AnnD"), 2025);
    ASSERT_NE(year, nullptr);
    // The pointer form of the cast gives null for another class, so this checks the kind of year
    // without throwing.
    EXPECT_NE(dynamic_cast<QLRBudgetYearModelObject*>(year.get()), nullptr);
    EXPECT_TRUE(year->CountElements(FourCC("MoiD"), count));
    EXPECT_EQ(count, 12);
    EXPECT_TRUE(maison.HasProperty(FourCC("colr")));
}

// ---- Filters under their sheets ------------------------------------------------------------------

class FilterObjectTest : public ListObjectTest {
protected:
    void SetUp() override {
        ListObjectTest::SetUp();
        // As with the budget lines, the child set is tied in before the filters are filed under
        // their sheets.
        sheets.SetSubItemSet(&filters);
        AddSheet(kBudget, "Budget");
        AddSheet(kMaison, "Maison");
        AddNamed(filters, kCourses, "Courses");
        AddNamed(filters, kEnergie, "Energie");
        AddNamed(filters, kLoisirs, "Loisirs");
        ASSERT_TRUE(sheets.MoveSubItem(kCourses, kMaison));
        ASSERT_TRUE(sheets.MoveSubItem(kEnergie, kMaison));
        // Loisirs goes under the other sheet, so tests on Maison can tell a filter that is missing
        // there from one that does not exist.
        ASSERT_TRUE(sheets.MoveSubItem(kLoisirs, kBudget));
    }

    void AddSheet(std::int16_t id, const std::string& name) {
        CPPString text = P(name);
        // This set has no record type and takes raw bytes with their size. A sheet needs only its
        // name and its children here, so one zero byte serves as its record.
        const std::uint8_t none = 0;
        sheets.Add(id, text, &none, 1);
    }

    // Sheet ids are separate from budget line ids: kMaison, 1, names a budget line in the base
    // fixture and a sheet in this one.
    static constexpr std::int16_t kBudget = 2;
    static constexpr std::int16_t kCourses = 140;
    static constexpr std::int16_t kEnergie = 141;
    static constexpr std::int16_t kLoisirs = 142;

    struct Filtre {
        // The tests ask a filter for its name, ids and years only, so the content of its record
        // does not matter.
        std::uint8_t none = 0;
    };
    CPResourceSet_T<Filtre> filters{&compte.storage, FourCC("FLTR")};
    CPHierarchicResourceSet sheets{&compte.storage, FourCC("FSET"), &order, 1030, 1};
};

TEST_F(FilterObjectTest, ASheetHandsOutTheFiltersFiledUnderIt) {
    // The sheet is looked up by name among the sheets. The filter set is passed beside it because
    // the filters are records of their own.
    QLRFiltresSetModelObject maison(nullptr, &sheets, &filters, P("Maison"), &totaux);
    EXPECT_EQ(QLRFiltresSetModelObject::kClass, FourCC("FFil"));
    EXPECT_EQ(NameOf(maison), "Maison");
    std::int32_t count = 0;
    EXPECT_TRUE(maison.CountElements(FourCC("Filt"), count));
    EXPECT_EQ(count, 2);

    std::vector<std::string> names;
    for (std::int32_t n = 1; n <= count; ++n) {
        CPModelObject* object = nullptr;
        ASSERT_TRUE(maison.GetElement(FourCC("Filt"), n, object));
        // The temporary owner lives until the end of this statement, so the name is copied into
        // the vector before the object is freed.
        names.push_back(NameOf(*Take(object)));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Courses", "Energie"}));

    CPModelObject* object = nullptr;
    // Three filters exist in all but only two under this sheet, so 3 must be refused just as 0 is.
    EXPECT_FALSE(maison.GetElement(FourCC("Filt"), 3, object));
    EXPECT_FALSE(maison.GetElement(FourCC("Filt"), 0, object));
    EXPECT_FALSE(maison.GetElementNamed(FourCC("Filt"), P("Loisirs"), object)) << "filed under another sheet";
    EXPECT_FALSE(maison.GetElementNamed(FourCC("Filt"), P("Inconnu"), object));
    EXPECT_EQ(object, nullptr);

    ASSERT_TRUE(maison.GetElementNamed(FourCC("Filt"), P("Energie"), object));
    auto energie = Take(object);
    auto& filtre = dynamic_cast<QLRFiltreModelObject&>(*energie);
    EXPECT_EQ(filtre.GetRecordID(), kEnergie);
    EXPECT_EQ(filtre.GetParentID(), kMaison);
}

TEST_F(FilterObjectTest, AFilterGivesItsYearsWithTheFiltersTotals) {
    // Index 1 is counted under the Budget sheet, where Loisirs is the only filter. Under Maison
    // the same index would be Courses.
    QLRFiltreModelObject loisirs(nullptr, &sheets, kBudget, &filters, CPResourceModelObject::ByIndex{1}, &totaux);
    EXPECT_EQ(QLRFiltreModelObject::kClass, FourCC("Filt"));
    EXPECT_EQ(loisirs.GetRecordID(), kLoisirs);
    std::int32_t count = 0;
    EXPECT_TRUE(loisirs.CountElements(FourCC("AnnF"), count));
    EXPECT_EQ(count, 65535);
    auto year = Year(loisirs, FourCC("AnnF"), 2024);
    ASSERT_NE(year, nullptr);
    EXPECT_TRUE(year->CountElements(FourCC("MoiF"), count));
    EXPECT_EQ(count, 12);
    CPModelObject* object = nullptr;
    ASSERT_TRUE(year->GetElement(FourCC("MoiF"), 2, object));
    auto february = Take(object);
    const auto& month = dynamic_cast<QLRFiltresMonthModelObject&>(*february);
    EXPECT_EQ(month.depense.prevu, 3) << "the filter totals";
    // This amount carries the id that was asked: 142, the filter, and not 2, its sheet.
    EXPECT_EQ(month.depense.engage, kLoisirs);
}

// ---- The group's accounts ------------------------------------------------------------------------

// A group whose accounts open on demand, counting what it is asked.
class ComptesGroup : public testing_model::GroupDouble {
public:
    bool FindOpenCompte(std::int32_t position, QLRCompteServices*& found, std::int16_t flag) override {
        // Logged before the outcome is known, so the tests also see requests that the group turns
        // down.
        opened.push_back(position);
        EXPECT_EQ(flag, 0);
        found = opens ? compte : nullptr;
        return opens;
    }
    // Only the second account has a file specification. It is left unfilled, as the tests look at
    // the yes or no alone.
    bool GetCompteFileSpec(std::int32_t position, CPFileSpec&, std::int16_t) override { return position == 2; }

    QLRCompteServices* compte = nullptr;
    bool opens = true;
    std::vector<std::int32_t> opened;
};

class CompteRefTest : public ListObjectTest {
protected:
    void SetUp() override {
        ListObjectTest::SetUp();
        group.compte = &compte;
        AddNamed(comptes, 5, "Courant");
        AddNamed(comptes, 6, "Epargne");
    }

    ComptesGroup group;
    // The account objects are given no group when built and find it through this scope. Being
    // declared after the group, the scope ends before the group is destroyed.
    testing_model::CurrentGroupScope current{&group};
    CPResourceSet_T<UserCompte> comptes{&compte.storage, FourCC("CPTE"), testing_compte::ConverterOf<UserCompte>()};
    // Any model object would do, since only its address is compared. It belongs to the fixture.
    QLRBudgetYearModelObject accountObject{nullptr, 2024, 1, nullptr};
};

TEST_F(CompteRefTest, OpensTheAccountAtItsPlaceInTheList) {
    QLRCompteRefModelObject epargne(nullptr, &comptes, P("Epargne"));
    EXPECT_EQ(QLRCompteRefModelObject::kClass, FourCC("CptA"));
    // Asking for this property is what opens the account: the question itself sends a request to
    // the group.
    EXPECT_TRUE(epargne.HasProperty(FourCC("open")));
    // The request carries the place in the list, 2, and not the record id, 6.
    EXPECT_EQ(group.opened, (std::vector<std::int32_t>{2}));
    group.opens = false;
    EXPECT_TRUE(epargne.HasProperty(FourCC("open"))) << "asked to open, whatever came of it";

    EXPECT_TRUE(epargne.HasProperty(FourCC("fspc")));
    QLRCompteRefModelObject courant(nullptr, &comptes, CPResourceModelObject::ByID{5});
    // The answer follows the group's, which depends on the place: Courant is first in the list and
    // has no file specification, Epargne is second and has one.
    EXPECT_FALSE(courant.HasProperty(FourCC("fspc")));
    EXPECT_TRUE(courant.HasProperty(FourCC("gSol")));

    QLRCompteRefModelObject gone(nullptr, &comptes, CPResourceModelObject::ByID{9});
    // The log already holds the two requests for Epargne. It is emptied so that the check below
    // covers the missing record alone: with no place in the list, the group must not be asked.
    group.opened.clear();
    EXPECT_FALSE(gone.HasProperty(FourCC("open")));
    EXPECT_TRUE(group.opened.empty());
}

TEST_F(CompteRefTest, GivesTheOpenAccountsOwnModelObject) {
    compte.modelObject = &accountObject;
    QLRCompteRefModelObject courant(nullptr, &comptes, CPResourceModelObject::ByID{5});
    CPModelObject* object = nullptr;
    ASSERT_TRUE(courant.GetPropertyObject(FourCC("cpte"), object));
    // Unlike the elements of a set, this object is not given away. Wrapping it in Take would
    // delete a member of the fixture.
    EXPECT_EQ(object, &accountObject) << "the account's own, not a new one";
    EXPECT_EQ(group.opened, (std::vector<std::int32_t>{1}));

    // From here the pointer must stay null through three refusals: the group cannot open the
    // account, the record is not in the list, and there is no current group.
    object = nullptr;
    group.opens = false;
    EXPECT_FALSE(courant.GetPropertyObject(FourCC("cpte"), object));
    group.opens = true;
    QLRCompteRefModelObject gone(nullptr, &comptes, CPResourceModelObject::ByID{9});
    EXPECT_FALSE(gone.GetPropertyObject(FourCC("cpte"), object));
    testing_model::CurrentGroupScope none(nullptr);
    EXPECT_FALSE(courant.GetPropertyObject(FourCC("cpte"), object));
    EXPECT_EQ(object, nullptr);
}

// ---- The other lists ---------------------------------------------------------------------------

TEST_F(ListObjectTest, TheOtherListsAnswerAsTheirRecordsWithTheirKeys) {
    AddNamed(compte.chequiers, 3, "Carnet");
    AddNamed(compte.modes, 4, "Ch\x8Fque");
    AddNamed(compte.titres, 5, "Action");
    AddNamed(compte.tauxTVA, 6, "Normal");
    AddNamed(compte.opsPred, 7, "Loyer");
    AddNamed(compte.opsAuto, 8, "Salaire");
    AddNamed(compte.sousOpsPred, 9, "Part");
    CPResourceSet_T<Devise> devises{&compte.storage, FourCC("DEVI"), testing_compte::ConverterOf<Devise>()};
    // The trailing blank belongs to the name, and the comparison below expects it back unchanged.
    AddNamed(devises, 10, "EUR ");
    // The group's modes share the account's storage but have a resource type of their own, which
    // keeps them apart from the account's modes.
    CPResourceSet_T<Mode> groupModes{&compte.storage, FourCC("GMOD"), testing_compte::ConverterOf<Mode>()};
    AddNamed(groupModes, 11, "Virement");
    using ByID = CPResourceModelObject::ByID;

    QLRChequierModelObject chequier(nullptr, &compte.chequiers, ByID{3});
    QLRModeModelObject mode(nullptr, &compte.modes, &compte.chequiers, ByID{4});
    QLRUserModeModelObject userMode(nullptr, &groupModes, ByID{11});
    QLRTitreModelObject titre(nullptr, &compte.titres, ByID{5});
    QLRTauxTvaModelObject taux(nullptr, &compte.tauxTVA, ByID{6});
    QLRDeviseModelObject devise(nullptr, &devises, ByID{10});
    // The objects for predefined and automatic operations take the whole account instead of a set,
    // and the deletion at the end of the test goes through it to the right list.
    QLROpPredModelObject pred(nullptr, &compte, ByID{7});
    QLROpAutoModelObject automatique(nullptr, &compte, ByID{8});
    QLRSousOpPredModelObject part(nullptr, &compte, ByID{9});

    struct Case {
        // All the objects are reached through their common base, so the loop checks name, keys and
        // structure in the same way for each.
        CPResourceModelObject* object;
        OSType kind;
        // The code expected for the class, spelled out beside its constant. Account modes and
        // group modes are two classes with one code, "Mode".
        OSType classCode;
        std::string name;
        OSType key;
    };
    const Case cases[] = {
        {&chequier, QLRChequierModelObject::kClass, FourCC("Chq "), "Carnet", FourCC("next")},
        {&mode, QLRModeModelObject::kClass, FourCC("Mode"), "Ch\x8Fque", FourCC("colr")},
        {&userMode, QLRUserModeModelObject::kClass, FourCC("Mode"), "Virement", FourCC("colr")},
        {&titre, QLRTitreModelObject::kClass, FourCC("Titr"), "Action", FourCC("isin")},
        {&taux, QLRTauxTvaModelObject::kClass, FourCC("Ttva"), "Normal", FourCC("taux")},
        {&devise, QLRDeviseModelObject::kClass, FourCC("Devi"), "EUR ", FourCC("taux")},
        {&pred, QLROpPredModelObject::kClass, FourCC("OpeP"), "Loyer", FourCC("libl")},
        {&automatique, QLROpAutoModelObject::kClass, FourCC("OpeA"), "Salaire", FourCC("libl")},
        {&part, QLRSousOpPredModelObject::kClass, FourCC("SOpP"), "Part", FourCC("libl")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.kind, c.classCode) << c.name;
        EXPECT_EQ(NameOf(*c.object), c.name);
        EXPECT_TRUE(c.object->HasProperty(c.key)) << c.name;
        EXPECT_FALSE(c.object->HasProperty(FourCC("zzzz"))) << c.name;
        EXPECT_EQ(c.object->GetDataStructure()->GetFieldCount() > 1, true) << c.name;
    }
    EXPECT_TRUE(pred.Delete());
    // Id 7 is checked in the account's own list, since deleting must remove the record there and
    // not merely empty the object.
    EXPECT_FALSE(compte.opsPred.Exists(7));
}

}  // namespace
