/*
 * Checks model objects from the plain base, through one that describes records in the caller's
 * memory, to those that stand for a record of a resource set or for a child in a hierarchy. A
 * record object keeps an id and turns to its set on each call, so the tests change the set and
 * then ask the same object again. Results are checked twice: in the stored bytes, and in the notes
 * that the listener took from the set. Take returns the notes and empties them, so it has to be
 * called after any preparation and before the step under test. One table of field cases serves
 * both the records in memory and the stored ones.
 */
#include "framework/storage/describe/CPModelObject.h"

#include "framework/storage/describe/CPDataStructure.h"
#include "framework/storage/sets/CPSubResourceSet.h"
#include "tests/framework/storage/describe/DataStructureTesting.h"
#include "tests/framework/storage/sets/SetsTesting.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace testing_describe;
using testing_pstring::Bytes;
using testing_pstring::P;
using testing_sets::IDsInOrder;
using testing_sets::NameOf;
using testing_sets::RecordingListener;

namespace {

using Strings = std::vector<std::string>;

// The two codes differ only in case, and an OSType is compared as a number, so they are distinct.
// The first is the resource type of the sets, the second goes to the model objects.
constexpr OSType kObjectFicheType = FourCC("FICH");
constexpr OSType kFicheClass = FourCC("Fich");
// The literal is split because a hex escape takes every hex digit that follows: in one piece, the
// f of "fini" would be read as part of \x8E. That byte is the e with an acute accent in Mac Roman.
const std::string kUndefined = "Non d\x8E" "fini";

// A model object that keeps every base answer.
class PlainObject : public CPTempModelObject {
public:
    PlainObject() : CPTempModelObject(nullptr, FourCC("Essa")) {}
};

// One that has an id and an index, so that the base property test follows them.
class NumberedObject : public PlainObject {
public:
    bool GetID(std::int32_t& id) override {
        id = 5;
        return true;
    }
    bool GetIndex(std::int32_t& index) override {
        index = 2;
        return true;
    }
};

TEST(ModelObject, BaseAnswersNothingButTheNameAndLeavesOutParametersAlone) {
    PlainObject object;
    EXPECT_EQ(object.GetObject(), &object);
    EXPECT_EQ(object.Reserved(), 0);

    Str255 name;
    P("avant").CopyTo(name);
    // GetName returns the buffer it was given, which is what lets NameOfObject use the result
    // directly. The buffer held "avant" before, so the empty name that follows was really written.
    EXPECT_EQ(object.GetName(name), name);
    EXPECT_EQ(Bytes(name), "");

    // One variable goes through the three refused calls, so a write by one of them would show in
    // the single check at the end.
    std::int32_t value = -7;
    EXPECT_FALSE(object.GetID(value));
    EXPECT_FALSE(object.GetIndex(value));
    EXPECT_FALSE(object.CountElements(FourCC("Cate"), value));
    EXPECT_EQ(value, -7);

    // The pointer starts at a real object, so a null written by a refused call would show as well
    // as a new element would.
    CPModelObject* const sentinel = &object;
    CPModelObject* element = sentinel;
    EXPECT_FALSE(object.GetElement(FourCC("Cate"), 1, element));
    EXPECT_FALSE(object.GetElementNamed(FourCC("Cate"), P("Loyer"), element));
    EXPECT_FALSE(object.GetPropertyObject(FourCC("drpD"), element));
    EXPECT_FALSE(object.CreateElement(FourCC("Cate"), element));
    EXPECT_EQ(element, sentinel);

    EXPECT_FALSE(object.ClearProperty(cp_model_code::kName));
    EXPECT_FALSE(object.Delete());
}

TEST(ModelObject, BasePropertyTestKnowsTheNameAlwaysAndTheIdAndIndexWhenAnswered) {
    PlainObject plain;
    NumberedObject numbered;
    struct Case {
        OSType code;
        bool plain;
        bool numbered;
    };
    // Codes are compared exactly: 'ID  ' follows GetID while 'id  ' is unknown. 'name' is unknown
    // to the base too; it becomes a property only where a structure has a field with that key, as
    // the record objects further down show.
    for (const Case& c : {Case{FourCC("pnam"), true, true}, Case{FourCC("ID  "), false, true},
                          Case{FourCC("pidx"), false, true}, Case{FourCC("id  "), false, false},
                          Case{FourCC("name"), false, false}}) {
        EXPECT_EQ(plain.HasProperty(c.code), c.plain) << c.code;
        EXPECT_EQ(numbered.HasProperty(c.code), c.numbered) << c.code;
    }
}

TEST(ModelObject, ObjectStructureModelObjectKeepsItsStructureAndValue) {
    Fiche fiche = FilledFiche();
    CPObjectStructure structure(&fiche, FourCC("Fich"), CPFieldTable{kFicheFields});
    CPModelObjectStructure object(&structure, 12);
    EXPECT_EQ(object.GetObjectStructure(), &structure);
    EXPECT_EQ(object.GetValue(), 12);
    EXPECT_EQ(object.GetObject(), &object);
    EXPECT_TRUE(object.HasProperty(cp_model_code::kName));
}

// ---- Field properties on a record in memory ------------------------------------------------------

struct FieldCase {
    OSType key;
    bool supported;
    // The record as the clearing leaves it, from a filled one.
    void (*clear)(Fiche&);
};

// In the unsupported rows clear is null, so the expected record stays equal to the filled one and
// a stray write shows. Clearing 'piec' sets only the length byte to 0; the former characters stay
// behind it, and the byte comparison demands exactly that.
const FieldCase kFieldCases[] = {
    {FourCC("piec"), true, [](Fiche& f) { f.piece[0] = 0; }},
    {FourCC("act?"), true, [](Fiche& f) { f.actif = 0; }},
    {FourCC("nomb"), true, [](Fiche& f) { f.nombre = 0; }},
    {FourCC("totl"), true, [](Fiche& f) { f.total = 0; }},
    {FourCC("mont"), true, [](Fiche& f) { f.montant = 0; }},
    {FourCC("eche"), true, [](Fiche& f) { f.echeance = 0; }},
    {FourCC("lett"), false, nullptr},
    {FourCC("genr"), false, nullptr},
    {FourCC("cate"), false, nullptr},
    {FourCC("cpte"), false, nullptr},
    {FourCC("devi"), false, nullptr},
    {FourCC("colr"), false, nullptr},
    {FourCC("fich"), false, nullptr},
    {FourCC("none"), false, nullptr},
};

// Every byte of the amount is set, so that a clearing of part of it shows.
Fiche Filled() {
    Fiche f = FilledFiche();
    // FilledFiche gives -1234.5, which binary floating point holds exactly and so leaves low bytes
    // at zero. -1234.56 has no finite binary form and fills them.
    f.montant = -1234.56;
    return f;
}

// Takes the whole object, padding included, so that a write beside the cleared field shows as well
// as a wrong value in it.
std::string ObjectRecordBytes(const Fiche& f) {
    return {reinterpret_cast<const char*>(&f), sizeof f};
}

TEST(DataStructureModelObject, ClearsFieldsOfTheSupportedTypesInTheCallersRecordAndNoOthers) {
    FicheStructure structure;
    CPDataStructureModelObject object(nullptr, kFicheClass, &structure);
    EXPECT_EQ(object.GetDataStructure(), &structure);
    for (const FieldCase& c : kFieldCases) {
        // A fresh pair of records for each case, so that one clearing does not carry over into the
        // next comparison. The object holds only the structure; the record is passed with each
        // call and changed in place.
        Fiche record = Filled();
        Fiche expected = Filled();
        if (c.clear != nullptr)
            c.clear(expected);
        EXPECT_EQ(object.HasFieldProperty(&record, c.key), c.supported) << c.key;
        EXPECT_EQ(object.ClearFieldProperty(&record, c.key), c.supported) << c.key;
        EXPECT_EQ(ObjectRecordBytes(record), ObjectRecordBytes(expected)) << c.key;
    }
}

TEST(DataStructureModelObject, WithoutAStructureHasNoFieldProperty) {
    CPDataStructureModelObject object(nullptr, kFicheClass, nullptr);
    Fiche record = Filled();
    EXPECT_FALSE(object.HasFieldProperty(&record, FourCC("piec")));
    EXPECT_FALSE(object.ClearFieldProperty(&record, FourCC("piec")));
    // The name does not depend on a structure, so it is still a property when there is none.
    EXPECT_TRUE(object.HasProperty(cp_model_code::kName));
}

// ---- Records of a set ----------------------------------------------------------------------------

// The name, then the fields of every type of the record in memory.
constexpr std::size_t kStoredFieldCount = 14;
// Puts the name entry at 0 and shifts the in-memory fields by one: kFicheFields[0] lands at 1 and
// kFicheFields[12] at 13. The array is initialised with braces because a constexpr function of the
// older standards allows no uninitialised variable.
constexpr std::array<CPFieldEntry, kStoredFieldCount> MakeStoredFields() {
    std::array<CPFieldEntry, kStoredFieldCount> fields{};
    fields[0] = CP_NAME_FIELD();
    for (std::size_t i = 1; i < kStoredFieldCount; ++i)
        fields[i] = kFicheFields[i - 1];
    return fields;
}
constexpr std::array<CPFieldEntry, kStoredFieldCount> kStoredFields = MakeStoredFields();
// Ties the count of 14 to the table: the last entry copied must be the file field. An entry
// inserted before it stops the build; one appended after it needs the count raised by hand.
static_assert(kStoredFields[kStoredFieldCount - 1].type == kFileSpec);

// Sorted by name, with defaults of its own, and able to refuse a removal.
class FicheSet : public CPSortedResourceSet_T<Fiche> {
public:
    explicit FicheSet(CPResourceStorage* storage) : CPSortedResourceSet_T<Fiche>(storage, kObjectFicheType) {}

    using CPSortedResourceSet_T<Fiche>::InitRecord;
    // The using-declaration above keeps any other overload of InitRecord visible, which this
    // override would hide. The marks 7 and 42 let the creation test tell a default record of this
    // set from a zeroed one.
    void InitRecord(std::int16_t, Fiche& record) override {
        record = Fiche{};
        record.nombre = 7;
        record.total = 42;
    }
    // refused starts at 0, the id that stands for no record, so nothing is refused until a test
    // names an id.
    bool CanRemoveRecord(std::int16_t id) override { return id != refused; }

    std::int16_t refused = 0;
};

// Holds two records whose index order is the reverse of their id order. The set sorts by name, so
// Charges, 129, has index 1 and Loyer, 128, has index 2. A lookup that mixed up the two orders
// would find the wrong record.
class ResourceModelObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        Add(kLoyer, "Loyer", Filled());
        Add(kCharges, "Charges", Fiche{});
        // Drops the notes of the two additions, so that each test sees only what it caused itself.
        listener.Take();
    }

    void Add(std::int16_t id, const std::string& name, const Fiche& record) {
        CPPString text = P(name);
        Str255 buffer;
        text.CopyTo(buffer);
        set.Add(id, buffer, record);
    }
    CPResourceModelObject ByID(std::int16_t id) {
        // The id is wrapped in its own type, as an index is in ByIndex, so that the constructor
        // can tell one number from the other.
        return CPResourceModelObject(nullptr, kFicheClass, &set, CPResourceModelObject::ByID{id}, &structure);
    }
    static std::string NameOfObject(CPModelObject& object) {
        Str255 name;
        return Bytes(object.GetName(name));
    }
    // Reads the record back from the set, so that the comparison is made on what was stored and
    // not on a copy held by the test.
    Fiche Stored(std::int16_t id) {
        Fiche f{};
        set.Get(id, f);
        return f;
    }
    // The answers of an object whose record is missing: the name and id, no field, no change.
    static void ExpectNoRecordBehind(CPResourceModelObject& object) {
        EXPECT_TRUE(object.HasProperty(cp_model_code::kName));
        EXPECT_TRUE(object.HasProperty(cp_model_code::kID));
        EXPECT_FALSE(object.HasProperty(FourCC("piec")));
        EXPECT_FALSE(object.ClearProperty(FourCC("piec")));
        EXPECT_FALSE(object.ClearProperty(cp_model_code::kName));
        EXPECT_FALSE(object.Delete());
    }

    static constexpr std::int16_t kLoyer = 128;
    static constexpr std::int16_t kCharges = 129;

    // The order of these members matters. The set takes the storage, and the structure and
    // listener take the set, so each is built after what it refers to and destroyed before it.
    testing_sets::EncodedStorage storage;
    FicheSet set{&storage};
    CPResourceStructure_T<Fiche> structure{&set, CPFieldTable{kStoredFields}};
    RecordingListener listener{set};
};

TEST_F(ResourceModelObjectTest, FindsItsRecordByIdByIndexInIndexOrderAndByName) {
    ASSERT_EQ(IDsInOrder(set), (std::vector<std::int16_t>{kCharges, kLoyer}));
    CPResourceModelObject byID = ByID(kLoyer);
    // Index 2 is Loyer only in name order; in id order it would be 129, Charges.
    CPResourceModelObject byIndex(nullptr, kFicheClass, &set, CPResourceModelObject::ByIndex{2}, &structure);
    CPResourceModelObject byName(nullptr, kFicheClass, &set, P("Loyer"), &structure);
    for (CPResourceModelObject* object : {&byID, &byIndex, &byName}) {
        EXPECT_EQ(object->GetRecordID(), kLoyer);
        EXPECT_EQ(object->GetResourceSet(), &set);
        std::int32_t value = 0;
        EXPECT_TRUE(object->GetID(value));
        EXPECT_EQ(value, kLoyer);
        EXPECT_TRUE(object->GetIndex(value));
        EXPECT_EQ(value, 2);
        EXPECT_EQ(NameOfObject(*object), "Loyer");
        EXPECT_EQ(object->GetObject(), object);
    }
}

TEST_F(ResourceModelObjectTest, StandsForNoRecordOutsideTheIndexesOrForAnUnknownName) {
    // With two records the valid indexes are 1 and 2, so 0, 3 and -1 all fall outside. An unknown
    // name and the id 0 must end in the same state.
    const std::vector<CPResourceModelObject> objects = {
        CPResourceModelObject(nullptr, kFicheClass, &set, CPResourceModelObject::ByIndex{0}, &structure),
        CPResourceModelObject(nullptr, kFicheClass, &set, CPResourceModelObject::ByIndex{3}, &structure),
        CPResourceModelObject(nullptr, kFicheClass, &set, CPResourceModelObject::ByIndex{-1}, &structure),
        CPResourceModelObject(nullptr, kFicheClass, &set, P("Eau"), &structure),
        ByID(0),
    };
    // Taken by value because the vector is const while the getters are not const members.
    for (CPResourceModelObject object : objects) {
        EXPECT_EQ(object.GetRecordID(), 0);
        std::int32_t value = -1;
        // GetID succeeds even here and gives 0, so a caller has to look at the value and not only
        // at the result.
        EXPECT_TRUE(object.GetID(value));
        EXPECT_EQ(value, 0);
        EXPECT_EQ(NameOfObject(object), kUndefined);
        // The id 0 gets an index just past the end, 2 records plus 1. The id of a removed record
        // gets none, as the next test shows.
        EXPECT_TRUE(object.GetIndex(value));
        EXPECT_EQ(value, 3) << "the count plus 1";
        EXPECT_TRUE(object.HasProperty(cp_model_code::kIndex));
        ExpectNoRecordBehind(object);
    }
    EXPECT_EQ(set.CountResources(), 2);
    // Neither building these objects nor their refused changes may touch the set or notify its
    // listeners.
    EXPECT_EQ(listener.Take(), Strings{});
}

TEST_F(ResourceModelObjectTest, ARecordThatIsGoneKeepsOnlyItsIdAndName) {
    // Made while the record still exists: the object has to notice the removal by itself, since
    // nothing is called on it in between.
    CPResourceModelObject object = ByID(kLoyer);
    set.Remove(kLoyer);
    listener.Take();

    std::int32_t value = -1;
    EXPECT_TRUE(object.GetID(value));
    EXPECT_EQ(value, kLoyer);
    // The name of a removed record is empty. The kUndefined text goes only with the id 0.
    EXPECT_EQ(NameOfObject(object), "");
    value = -1;
    EXPECT_FALSE(object.GetIndex(value));
    EXPECT_EQ(value, -1);
    EXPECT_FALSE(object.HasProperty(cp_model_code::kIndex));
    ExpectNoRecordBehind(object);
    EXPECT_EQ(listener.Take(), Strings{});
}

TEST_F(ResourceModelObjectTest, ClearsStoredFieldsOfTheSupportedTypesAndNoOthers) {
    for (const FieldCase& c : kFieldCases) {
        // The set keeps the clearing of the previous round, so the record is filled again first.
        // Take then drops the note of that Set, leaving only the one that ClearProperty causes.
        set.Set(kLoyer, Filled());
        listener.Take();
        Fiche expected = Filled();
        if (c.clear != nullptr)
            c.clear(expected);
        CPResourceModelObject object = ByID(kLoyer);
        EXPECT_EQ(object.HasProperty(c.key), c.supported) << c.key;
        EXPECT_EQ(object.ClearProperty(c.key), c.supported) << c.key;
        EXPECT_EQ(ObjectRecordBytes(Stored(kLoyer)), ObjectRecordBytes(expected)) << c.key;
        // A supported clearing gives one note with the record's id, 128; a refused one must give
        // none.
        EXPECT_EQ(listener.Take(), c.supported ? Strings{"5:128"} : Strings{}) << c.key;
        // Storing the changed record must not disturb its name, which is kept apart from the field
        // bytes.
        EXPECT_EQ(NameOf(set, kLoyer), "Loyer");
    }
}

TEST_F(ResourceModelObjectTest, ClearingTheNameGivesTheUniqueNameOfAnEmptyOne) {
    CPResourceModelObject loyer = ByID(kLoyer);
    CPResourceModelObject charges = ByID(kCharges);
    // The order of the two clearings decides the names. Loyer comes first and gets the empty name
    // itself; Charges then finds it taken and gets the empty name followed by a blank and 1, which
    // is " 1".
    EXPECT_TRUE(loyer.ClearProperty(cp_model_code::kName));
    EXPECT_EQ(NameOf(set, kLoyer), "");
    EXPECT_TRUE(charges.ClearProperty(cp_model_code::kName));
    EXPECT_EQ(NameOf(set, kCharges), " 1");
    EXPECT_EQ(listener.Take(), (Strings{"6:128", "6:129"}));
    // Renaming leaves the record's own bytes as they were.
    EXPECT_EQ(ObjectRecordBytes(Stored(kLoyer)), ObjectRecordBytes(Filled()));
    // The name field of the structure is a text field like any other.
    EXPECT_TRUE(loyer.HasProperty(FourCC("name")));
}

TEST_F(ResourceModelObjectTest, CreatingAddsDefaultRecordsUnderUniqueDefaultNames) {
    // The constructor given no id, index or name is the one that adds a record, and the object
    // then stands for it. The ids are left to the set: the test asks only that they differ from 0
    // and from each other, and builds the expected notes from them.
    CPResourceModelObject first(nullptr, kFicheClass, &set, &structure);
    CPResourceModelObject second(nullptr, kFicheClass, &set, &structure);
    ASSERT_NE(first.GetRecordID(), 0);
    ASSERT_NE(second.GetRecordID(), 0);
    EXPECT_NE(first.GetRecordID(), second.GetRecordID());
    EXPECT_EQ(NameOfObject(first), "Sans-nom");
    EXPECT_EQ(NameOfObject(second), "Sans-nom 1");
    EXPECT_EQ(listener.Take(), (Strings{"4:" + std::to_string(first.GetRecordID()),
                                        "4:" + std::to_string(second.GetRecordID())}));
    const Fiche created = Stored(second.GetRecordID());
    // 7 and 42 come from FicheSet::InitRecord, so the new record went through the set's own
    // defaults.
    EXPECT_EQ(created.nombre, 7);
    EXPECT_EQ(created.total, 42);
    std::int32_t index = 0;
    EXPECT_TRUE(second.GetIndex(index));
    EXPECT_EQ(index, 4) << "after Charges, Loyer and Sans-nom";
}

TEST(ResourceModelObject, CreatingInAnEmptySetNamesTheSecondRecordWithABlankAndOne) {
    testing_sets::EncodedStorage storage;
    // Uses the general set and not the sorted one, and starts with no record, so the numbering of
    // names depends on neither.
    CPResourceSet_T<Fiche> set(&storage, kObjectFicheType);
    CPResourceStructure_T<Fiche> structure(&set, CPFieldTable{kStoredFields});
    CPResourceModelObject first(nullptr, kFicheClass, &set, &structure);
    CPResourceModelObject second(nullptr, kFicheClass, &set, &structure);
    EXPECT_EQ(NameOf(set, first.GetRecordID()), "Sans-nom");
    EXPECT_EQ(NameOf(set, second.GetRecordID()), "Sans-nom 1");
    EXPECT_EQ(set.CountResources(), 2);
}

struct Step {
    std::int32_t amount;
};

TEST(ResourceModelObject, CreatingInASetOfVariableSizeAddsAnEmptyRecord) {
    testing_sets::EncodedStorage storage;
    CPResourceSetArray_T<testing_sets::Loyer, Step> set(&storage, FourCC("CEVT"), testing_sets::LoyerConverter());
    // A fixed size of 0 marks a set whose records vary in size. There is then no size to give a
    // new record, which is why it is created with 0 bytes.
    ASSERT_EQ(set.GetFixedDataSize(), 0u);
    CPResourceStructure structure(&set, 1);
    CPResourceModelObject object(nullptr, FourCC("Plan"), &set, &structure);
    ASSERT_TRUE(set.Exists(object.GetRecordID()));
    EXPECT_EQ(NameOf(set, object.GetRecordID()), "Sans-nom");
    EXPECT_EQ(set.GetResourceSize(object.GetRecordID()), 0u);
    CPResourceSetArray_T<testing_sets::Loyer, Step>::Items items;
    // The empty record must still be readable as an array: the call succeeds and gives 0 items.
    EXPECT_TRUE(set.GetArray(object.GetRecordID(), items));
    EXPECT_EQ(items.GetCount(), 0u);
}

TEST_F(ResourceModelObjectTest, DeleteRemovesTheRecordUnlessTheSetRefuses) {
    set.refused = kCharges;
    CPResourceModelObject charges = ByID(kCharges);
    EXPECT_FALSE(charges.Delete());
    EXPECT_TRUE(set.Exists(kCharges));
    // A refused removal leaves no trace: the record is still there and no listener is told.
    EXPECT_EQ(listener.Take(), Strings{});

    CPResourceModelObject loyer = ByID(kLoyer);
    EXPECT_TRUE(loyer.Delete());
    EXPECT_FALSE(set.Exists(kLoyer));
    EXPECT_EQ(listener.Take(), (Strings{"7:128", "8:2"}));
    // A second Delete through the same object finds no record and reports failure; the count of 1
    // shows that Charges was not taken in its place.
    EXPECT_FALSE(loyer.Delete());
    EXPECT_EQ(set.CountResources(), 1);
}

// ---- Child records of a tree -------------------------------------------------------------------

class OrderSet : public CPResourceSet {
public:
    explicit OrderSet(CPResourceStorage* storage) : CPResourceSet(storage, FourCC("HIER"), kVariableSize) {}
    // This set is handed to the hierarchical set of the fixture below. Its records have no fixed
    // size, and it asks for no unique names.
    bool WantsUniqueNames() override { return false; }
};

class SubResourceModelObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hierarchy has to know the set of its children first, since the moves below name a
        // child by its id alone.
        families.SetSubItemSet(&categories);
        Add(families, kFamily, "Maison");
        Add(categories, kEau, "Eau");
        Add(categories, kGaz, "Gaz");
        Add(categories, kDivers, "Divers");
        // The order of the moves gives the positions: Eau becomes child 1 and Gaz child 2. Divers
        // stays in the set without being put under this parent, for the tests that need an
        // outsider.
        ASSERT_TRUE(families.MoveSubItem(kEau, kFamily));
        ASSERT_TRUE(families.MoveSubItem(kGaz, kFamily));
    }

    static void Add(CPResourceSet_T<Fiche>& set, std::int16_t id, const std::string& name) {
        CPPString text = P(name);
        Str255 buffer;
        text.CopyTo(buffer);
        set.Add(id, buffer, Fiche{});
    }
    CPSubResourceModelObject ByIndex(std::int32_t index) {
        return CPSubResourceModelObject(nullptr, kFicheClass, &families, kFamily, &categories,
                                        CPSubResourceModelObject::ByIndex{index}, &structure);
    }
    CPSubResourceModelObject ByID(std::int16_t id) {
        return CPSubResourceModelObject(nullptr, kFicheClass, &families, kFamily, &categories,
                                        CPSubResourceModelObject::ByID{id}, &structure);
    }

    static constexpr std::int16_t kFamily = 1;
    static constexpr std::int16_t kEau = 7;
    static constexpr std::int16_t kGaz = 9;
    static constexpr std::int16_t kDivers = 11;

    // The three sets share one storage, and the hierarchy also takes the order set, so both have
    // to be declared before it.
    CocoaResourceStorage storage{false};
    OrderSet order{&storage};
    CPResourceSet_T<Fiche> categories{&storage, kObjectFicheType};
    CPHierResourceSet_T<Fiche> families{&storage, FourCC("FAMI"), &order, 1021};
    CPResourceStructure_T<Fiche> structure{&categories, CPFieldTable{kStoredFields}};
};

TEST_F(SubResourceModelObjectTest, CountsItsIndexAmongTheParentsChildren) {
    struct Case {
        std::int32_t index;
        std::int16_t id;
    };
    // Index 3 gives no record although the set of categories holds three, because only two of them
    // are under the parent. 0 and negative indexes give none either.
    for (const Case& c : {Case{1, kEau}, Case{2, kGaz}, Case{3, 0}, Case{0, 0}, Case{-2, 0}}) {
        CPSubResourceModelObject object = ByIndex(c.index);
        EXPECT_EQ(object.GetRecordID(), c.id) << c.index;
        EXPECT_EQ(object.GetHierarchy(), &families);
        EXPECT_EQ(object.GetParentID(), kFamily);
    }
    CPSubResourceModelObject none = ByIndex(3);
    Str255 name;
    EXPECT_EQ(Bytes(none.GetName(name)), kUndefined);
}

TEST_F(SubResourceModelObjectTest, GivesItsPositionAmongTheParentsChildren) {
    std::int16_t position = -1;
    EXPECT_TRUE(ByID(kGaz).GetPositionInParent(position));
    // Positions start at 1, so Gaz, moved second, is at 2.
    EXPECT_EQ(position, 2);
    CPSubResourceModelObject byName(nullptr, kFicheClass, &families, kFamily, &categories, P("Eau"), &structure);
    EXPECT_EQ(byName.GetRecordID(), kEau);
    EXPECT_TRUE(byName.GetPositionInParent(position));
    EXPECT_EQ(position, 1);

    position = -1;
    EXPECT_FALSE(ByID(kDivers).GetPositionInParent(position)) << "not under this parent";
    // The refused call leaves the position as the caller set it.
    EXPECT_EQ(position, -1);
}

TEST_F(SubResourceModelObjectTest, IsARecordObjectOfItsSet) {
    CPSubResourceModelObject gaz = ByID(kGaz);
    std::int32_t index = 0;
    EXPECT_TRUE(gaz.GetIndex(index));
    // GetIndex still counts in the whole set of categories. The place among the parent's children
    // comes from GetPositionInParent, and the two numbers need not agree.
    EXPECT_EQ(index, categories.IndexOf(kGaz));
    EXPECT_TRUE(gaz.ClearProperty(FourCC("nomb")));

    // Creation works as for a plain record object: the new record goes into the set of categories,
    // under the default name.
    CPSubResourceModelObject created(nullptr, kFicheClass, &families, kFamily, &categories, &structure);
    EXPECT_TRUE(categories.Exists(created.GetRecordID()));
    Str255 name;
    EXPECT_EQ(Bytes(created.GetName(name)), "Sans-nom");
    EXPECT_TRUE(created.Delete());
    EXPECT_FALSE(categories.Exists(created.GetRecordID()));
}

}  // namespace
