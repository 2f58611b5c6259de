#pragma once
// Model objects over the records of the typed lists of an account or the group: each is its own
// data structure, so its properties are the keys of its structure's fields, and each names its
// record by id. Categories, budget lines and filters also give their totals year by year.
//
// Every class takes what designates its record as one argument: QLRNewRecord (a new record of
// the set with its defaults), ByID, ByIndex (1-based, in index order; among the parent's children
// for the sub-record classes) or a name.

#include "framework/foundation/text/CPPString.h"
#include "framework/storage/describe/CPModelObject.h"
#include "model/context/QLRCompteServices.h"
#include "model/descriptors/GroupDescriptors.h"
#include "model/descriptors/ListDescriptors.h"
#include "model/descriptors/OperationDescriptors.h"
#include "model/objects/PeriodModelObjects.h"

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>

// Designates a new record of the set.
struct QLRNewRecord {};

// A record of `set` described by `Structure`, which is built first so that the record object can
// point at it.
template <class Structure>
class QLRResourceModelObject_T : public Structure, public CPResourceModelObject {
public:
    using CPResourceModelObject::GetResourceSet;

protected:
    template <class... StructureArgs>
    QLRResourceModelObject_T(CPModelObject* parent, OSType elementClass, CPResourceSet* set, QLRNewRecord,
                             StructureArgs&&... structureArgs)
        : Structure(std::forward<StructureArgs>(structureArgs)...),
          CPResourceModelObject(parent, elementClass, set, this) {}

    template <class Which, class... StructureArgs>
        requires(!std::same_as<std::decay_t<Which>, QLRNewRecord>)
    QLRResourceModelObject_T(CPModelObject* parent, OSType elementClass, CPResourceSet* set, Which&& which,
                             StructureArgs&&... structureArgs)
        : Structure(std::forward<StructureArgs>(structureArgs)...),
          CPResourceModelObject(parent, elementClass, set, std::forward<Which>(which), this) {}
};

// A child record of `parentID` in the tree that `hierarchy` keeps.
template <class Structure>
class QLRSubResourceModelObject_T : public Structure, public CPSubResourceModelObject {
public:
    using CPSubResourceModelObject::GetResourceSet;

protected:
    template <class... StructureArgs>
    QLRSubResourceModelObject_T(CPModelObject* parent, OSType elementClass, CPResourceSet* hierarchy,
                                std::int16_t parentID, CPResourceSet* set, QLRNewRecord,
                                StructureArgs&&... structureArgs)
        : Structure(std::forward<StructureArgs>(structureArgs)...),
          CPSubResourceModelObject(parent, elementClass, hierarchy, parentID, set, this) {}

    template <class Which, class... StructureArgs>
        requires(!std::same_as<std::decay_t<Which>, QLRNewRecord>)
    QLRSubResourceModelObject_T(CPModelObject* parent, OSType elementClass, CPResourceSet* hierarchy,
                                std::int16_t parentID, CPResourceSet* set, Which&& which,
                                StructureArgs&&... structureArgs)
        : Structure(std::forward<StructureArgs>(structureArgs)...),
          CPSubResourceModelObject(parent, elementClass, hierarchy, parentID, set, std::forward<Which>(which), this) {}
};

// A record object whose elements are its years, 1 to 65535, by number or by the number's text.
template <class Base, class Year>
class QLRYearsModelObject_T : public Base {
public:
    static constexpr std::int32_t kYearCount = 65535;

    bool CountElements(OSType elementClass, std::int32_t& count) override {
        if (elementClass != Year::kClass)
            return Base::CountElements(elementClass, count);
        count = kYearCount;
        return true;
    }
    // A new year object of this record.
    bool GetElement(OSType elementClass, std::int32_t index, CPModelObject*& element) override {
        if (elementClass != Year::kClass)
            return Base::GetElement(elementClass, index, element);
        if (index < 1 || index > kYearCount)
            return false;
        element = new Year(this, static_cast<std::uint16_t>(index), this->GetRecordID(), mTotals);
        return true;
    }
    bool GetElementNamed(OSType elementClass, ConstStringPtr name, CPModelObject*& element) override {
        if (elementClass != Year::kClass)
            return Base::GetElementNamed(elementClass, name, element);
        return GetElement(elementClass, PStringToNum(name), element);
    }

    QLRTotauxServices* GetTotaux() const { return mTotals; }

protected:
    template <class... BaseArgs>
    explicit QLRYearsModelObject_T(QLRTotauxServices* totals, BaseArgs&&... baseArgs)
        : Base(std::forward<BaseArgs>(baseArgs)...), mTotals(totals) {}

private:
    QLRTotauxServices* mTotals;  // not owned
};

// ---- Categories, budget lines and filters ----------------------------------------------------------

class QLRCategorieModelObject
    : public QLRYearsModelObject_T<QLRResourceModelObject_T<QLRCategorieDataStructure>, QLRBilanYearModelObject> {
public:
    static constexpr OSType kClass = FourCC("Cate");

    template <class Which>
    QLRCategorieModelObject(CPModelObject* parent, CPResourceSet* set, Which&& which, QLRTotauxServices* totals)
        : QLRYearsModelObject_T(totals, parent, kClass, set, std::forward<Which>(which), set) {}
};

// A category filed under a budget line.
class QLRSubPosteModelObject
    : public QLRYearsModelObject_T<QLRSubResourceModelObject_T<QLRCategorieDataStructure>, QLRBilanYearModelObject> {
public:
    static constexpr OSType kClass = FourCC("Cate");

    template <class Which>
    QLRSubPosteModelObject(CPModelObject* parent, CPResourceSet* postes, std::int16_t posteID,
                           CPResourceSet* categories, Which&& which, QLRTotauxServices* totals)
        : QLRYearsModelObject_T(totals, parent, kClass, postes, posteID, categories, std::forward<Which>(which),
                                categories) {}
};

class QLRPosteModelObject
    : public QLRYearsModelObject_T<QLRResourceModelObject_T<QLRPosteDataStructure>, QLRBudgetYearModelObject> {
public:
    static constexpr OSType kClass = FourCC("Post");

    template <class Which>
    QLRPosteModelObject(CPModelObject* parent, CPResourceSet* set, Which&& which, QLRTotauxServices* totals)
        : QLRYearsModelObject_T(totals, parent, kClass, set, std::forward<Which>(which), set) {}
};

// A filter filed under a sheet of the tree that the sheets' set keeps.
class QLRFiltreModelObject
    : public QLRYearsModelObject_T<QLRSubResourceModelObject_T<CPResourceStructure>, QLRFiltresYearModelObject> {
public:
    static constexpr OSType kClass = FourCC("Filt");

    template <class Which>
    QLRFiltreModelObject(CPModelObject* parent, CPResourceSet* sheets, std::int16_t sheetID, CPResourceSet* filters,
                         Which&& which, QLRTotauxServices* totals)
        : QLRYearsModelObject_T(totals, parent, kClass, sheets, sheetID, filters, std::forward<Which>(which),
                                filters, std::int16_t{1}) {}
};

// A filter sheet: its elements are the filters filed under it.
class QLRFiltresSetModelObject : public QLRResourceModelObject_T<CPResourceStructure> {
public:
    static constexpr OSType kClass = FourCC("FFil");

    // The sheets' set keeps the tree whose children are records of `filters`.
    template <class Which>
    QLRFiltresSetModelObject(CPModelObject* parent, CPResourceSet* sheets, CPResourceSet* filters, Which&& which,
                             QLRTotauxServices* totals)
        : QLRResourceModelObject_T(parent, kClass, sheets, std::forward<Which>(which), sheets, std::int16_t{1}),
          mFilters(filters),
          mTotals(totals) {}

    bool CountElements(OSType elementClass, std::int32_t& count) override;
    // A new filter object for the n-th child; none past the last.
    bool GetElement(OSType elementClass, std::int32_t index, CPModelObject*& element) override;
    // The child of that name; none when no child has it.
    bool GetElementNamed(OSType elementClass, ConstStringPtr name, CPModelObject*& element) override;

private:
    CPResourceSet* mFilters;     // not owned
    QLRTotauxServices* mTotals;  // not owned
};

// ---- The group's accounts ------------------------------------------------------------------------

// An entry of the group's account list; the account itself is reached through the open group.
class QLRCompteRefModelObject : public QLRResourceModelObject_T<QLRUserCompteDataStructure> {
public:
    static constexpr OSType kClass = FourCC("CptA");
    static constexpr OSType kOpenProperty = FourCC("open");
    static constexpr OSType kFileProperty = FourCC("fspc");
    static constexpr OSType kCompteProperty = FourCC("cpte");

    template <class Which>
    QLRCompteRefModelObject(CPModelObject* parent, CPResourceSet* set, Which&& which)
        : QLRResourceModelObject_T(parent, kClass, set, std::forward<Which>(which), set) {}

    // 'open' opens the account (true when the entry exists); 'fspc': whether its file can be had.
    bool HasProperty(OSType code) override;
    // 'cpte': the open account's own model object, which the account keeps.
    bool GetPropertyObject(OSType code, CPModelObject*& object) override;
};

// ---- Plain list records --------------------------------------------------------------------------

// A list record object that answers as its record object does, with its structure's keys.
template <class Structure, OSType kCode>
class QLRListModelObject_T : public QLRResourceModelObject_T<Structure> {
public:
    static constexpr OSType kClass = kCode;

    // After the set and the designation, what the structure takes besides the set.
    template <class Which, class... StructureArgs>
    QLRListModelObject_T(CPModelObject* parent, CPResourceSet* set, Which&& which, StructureArgs&&... structureArgs)
        : QLRResourceModelObject_T<Structure>(parent, kCode, set, std::forward<Which>(which), set,
                                              std::forward<StructureArgs>(structureArgs)...) {}
};

// An account's payment modes take the account's cheque books as well.
class QLRModeModelObject : public QLRListModelObject_T<QLRModeDataStructure, FourCC("Mode")> {
public:
    template <class Which>
    QLRModeModelObject(CPModelObject* parent, CPResourceSet* set, CPResourceSet* chequiers, Which&& which)
        : QLRListModelObject_T(parent, set, std::forward<Which>(which), chequiers) {}
};

class QLRUserModeModelObject : public QLRListModelObject_T<QLRUserModeDataStructure, FourCC("Mode")> {
public:
    using QLRListModelObject_T::QLRListModelObject_T;
};

class QLRTitreModelObject : public QLRListModelObject_T<QLRTitreDataStructure, FourCC("Titr")> {
public:
    using QLRListModelObject_T::QLRListModelObject_T;
};

class QLRChequierModelObject : public QLRListModelObject_T<QLRChequierDataStructure, FourCC("Chq ")> {
public:
    using QLRListModelObject_T::QLRListModelObject_T;
};

class QLRDeviseModelObject : public QLRListModelObject_T<QLRDeviseDataStructure, FourCC("Devi")> {
public:
    using QLRListModelObject_T::QLRListModelObject_T;
};

class QLRTauxTvaModelObject : public QLRListModelObject_T<QLRTauxTVADataStructure, FourCC("Ttva")> {
public:
    using QLRListModelObject_T::QLRListModelObject_T;
};

// The account's automatic and predefined operations, over the sets the account keeps for them.
template <class Structure, OSType kCode, CPResourceSet* (QLRCompteServices::*Operations)(),
          CPResourceSet* (QLRCompteServices::*SplitLists)()>
class QLRCompteTemplateModelObject_T : public QLRResourceModelObject_T<Structure> {
public:
    static constexpr OSType kClass = kCode;

    template <class Which>
    QLRCompteTemplateModelObject_T(CPModelObject* parent, QLRCompteServices* compte, Which&& which)
        : QLRResourceModelObject_T<Structure>(
              parent, kCode, (compte->*Operations)(), std::forward<Which>(which), (compte->*Operations)(),
              (compte->*SplitLists)(), compte->GetSousOpsPred(), compte->GetCategories(), compte->GetAffectations(),
              compte->GetModes(), compte->GetDestinations(), compte->GetTauxTVA(), compte->GetTiers(),
              compte->GetAffaires()) {}
};

class QLROpPredModelObject
    : public QLRCompteTemplateModelObject_T<QLROpPredDataStructure, FourCC("OpeP"), &QLRCompteServices::GetOpsPred,
                                            &QLRCompteServices::GetOpsPredSousOps> {
public:
    using QLRCompteTemplateModelObject_T::QLRCompteTemplateModelObject_T;
};

class QLROpAutoModelObject
    : public QLRCompteTemplateModelObject_T<QLROpAutoDataStructure, FourCC("OpeA"), &QLRCompteServices::GetOpsAuto,
                                            &QLRCompteServices::GetOpsAutoSousOps> {
public:
    using QLRCompteTemplateModelObject_T::QLRCompteTemplateModelObject_T;
};

// The account's predefined split lines.
class QLRSousOpPredModelObject : public QLRResourceModelObject_T<QLRSousOpPredDataStructure> {
public:
    static constexpr OSType kClass = FourCC("SOpP");

    template <class Which>
    QLRSousOpPredModelObject(CPModelObject* parent, QLRCompteServices* compte, Which&& which)
        : QLRResourceModelObject_T(parent, kClass, compte->GetSousOpsPred(), std::forward<Which>(which),
                                   compte->GetSousOpsPred(), compte->GetCategories(), compte->GetAffectations(),
                                   compte->GetTauxTVA(), compte->GetTiers(), compte->GetAffaires()) {}
};
