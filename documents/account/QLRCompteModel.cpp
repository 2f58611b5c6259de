// The account as a model object: its lists, operations and modules as elements, its amounts as
// properties.

#include "documents/account/QLRCompte.h"

#include "documents/account/QLRCompteProviders.h"
#include "documents/account/QLRCompteTotaux.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRCompteModuleLink.h"
#include "model/objects/AmountModelObjects.h"
#include "model/objects/DocumentModelObjects.h"
#include "model/objects/ListModelObjects.h"

// What a script creates a module of the account through; the modules come with their own
// subsystem.
class QLRCompteModuleCreatorObject : public CPTempModelObject {
public:
    // The same code as element::kModules, the class CreateElement was asked for when it returns
    // this object in place of a module.
    static constexpr OSType kClass = FourCC("Modu");

    QLRCompteModuleCreatorObject(CPModelObject* parent, QLRCompte& compte)
        : CPTempModelObject(parent, kClass), mCompte(compte) {}

    QLRCompte& GetCompte() const { return mCompte; }

private:
    // A reference, so the account has to outlive the object.
    QLRCompte& mCompte;
};

namespace {

namespace element {
// The codes the switches below choose by. A FourCC has four characters, so 'Chq ' ends with a
// space that belongs to the code.
constexpr OSType kCategories = FourCC("Cate");
constexpr OSType kAffectations = FourCC("Affe");
constexpr OSType kChequiers = FourCC("Chq ");
constexpr OSType kModes = FourCC("Mode");
constexpr OSType kFiltres = FourCC("FFil");
constexpr OSType kTitres = FourCC("Titr");
constexpr OSType kTauxTva = FourCC("Ttva");
constexpr OSType kSousOpsPred = FourCC("SOpP");
constexpr OSType kOpsAuto = FourCC("OpeA");
constexpr OSType kOpsPred = FourCC("OpeP");
constexpr OSType kOperations = FourCC("Oper");
constexpr OSType kModules = FourCC("Modu");
}  // namespace element

namespace property {
constexpr OSType kReport = FourCC("cRep");
constexpr OSType kTotal = FourCC("cSom");
constexpr OSType kTotaux = FourCC("cPlu");
constexpr OSType kGrandTotal = FourCC("cTot");
constexpr OSType kSoldes = FourCC("cSol");
}  // namespace property

// A missing set counts as an empty one, which spares CountElements a null test for every list.
std::int32_t CountOf(CPResourceSet* set) {
    return set != nullptr ? set->CountResources() : 0;
}

// A new object of the list class on the record `which` designates (an index, a name or a new
// record); null for a class that is not a list of records.
template <class Which>
CPModelObject* MakeListElement(QLRCompte& compte, OSType elementClass, Which&& which) {
    // The type of `which` alone (ByIndex, ConstStringPtr or QLRNewRecord) selects the constructor,
    // so one switch serves GetElement, GetElementNamed and CreateElement. A new list class needs a
    // case here and another in CountElements, which has a switch of its own.
    QLRTotauxServices* totaux = compte.GetTotaux();
    switch (elementClass) {
    case element::kCategories:
        return new QLRCategorieModelObject(&compte, compte.GetCategoriesSet(), which, totaux);
    case element::kChequiers:
        return new QLRChequierModelObject(&compte, compte.GetChequiersSet(), which);
    case element::kModes:
        return new QLRModeModelObject(&compte, compte.GetModesSet(), compte.GetChequiersSet(), which);
    case element::kFiltres:
        return new QLRFiltresSetModelObject(&compte, compte.GetFiltersSetsSet(), compte.GetFiltersSet(), which,
                                            totaux);
    case element::kTitres:
        return new QLRTitreModelObject(&compte, compte.GetTitresSet(), which);
    case element::kTauxTva:
        return new QLRTauxTvaModelObject(&compte, compte.GetTauxTVASet(), which);
    case element::kSousOpsPred:
        // This class and the next two take the account itself where the ones above take its sets,
        // hence the account twice.
        return new QLRSousOpPredModelObject(&compte, &compte, which);
    case element::kOpsAuto:
        return new QLROpAutoModelObject(&compte, &compte, which);
    case element::kOpsPred:
        return new QLROpPredModelObject(&compte, &compte, which);
    default:
        // Null tells the caller to hand the request to the base class.
        return nullptr;
    }
}

}  // namespace

bool QLRCompte::CountElements(OSType elementClass, std::int32_t& count) {
    switch (elementClass) {
    case element::kCategories:
        // Categories, affectations, modes and filter sets count one element more than the set has
        // records: five stored records give 6, and a missing set gives 1. The lists after them
        // count their records alone.
        count = CountOf(GetCategoriesSet()) + 1;
        return true;
    case element::kAffectations:
        count = CountOf(GetAffectationsSet()) + 1;
        return true;
    case element::kModes:
        count = CountOf(GetModesSet()) + 1;
        return true;
    case element::kFiltres:
        count = CountOf(GetFiltersSetsSet()) + 1;
        return true;
    case element::kChequiers:
        count = CountOf(GetChequiersSet());
        return true;
    case element::kTitres:
        count = CountOf(GetTitresSet());
        return true;
    case element::kTauxTva:
        count = CountOf(GetTauxTVASet());
        return true;
    case element::kSousOpsPred:
        count = CountOf(GetSsOpPredsSet());
        return true;
    case element::kOpsAuto:
        count = CountOf(GetOpAutosSet());
        return true;
    case element::kOpsPred:
        count = CountOf(GetOpPredsSet());
        return true;
    case element::kOperations:
        count = CountOperations();
        return true;
    case element::kModules:
        // The module list counts in unsigned numbers, the elements in signed ones.
        count = static_cast<std::int32_t>(mModules.GetCount());
        return true;
    default:
        // Set before the base class is asked, so the caller gets 0 and not a stale value if the
        // base leaves the count alone.
        count = 0;
        return CPDefinedModelObject::CountElements(elementClass, count);
    }
}

bool QLRCompte::GetElement(OSType elementClass, std::int32_t index, CPModelObject*& element) {
    if (elementClass == element::kOperations) {
        Operation operation;
        std::uint32_t position = 0;
        // Indexes start at 1. The range is tested first, so GetOperationByIndex is not called for
        // an index outside it. It turns the index into the position in the data part.
        if (index < 1 || index > CountOperations() || !GetOperationByIndex(index, operation, position))
            return false;
        // The object is built on the position, not on the index; the record read above served only
        // to find it.
        element = new QLROperationModelObject(this, this, position);
        return true;
    }
    if (elementClass == element::kModules) {
        // The test against 1 is needed beside the unsigned one: 0 would pass the comparison with
        // the count and reach GetObjectAt.
        if (index < 1 || static_cast<std::uint32_t>(index) > mModules.GetCount())
            return false;
        // The module's own interface, which stays the module's.
        element = mModules.GetObjectAt(static_cast<std::uint32_t>(index))->GetModelObject();
        // A module without a model object makes the call fail, with element left null.
        return element != nullptr;
    }
    CPModelObject* made = MakeListElement(*this, elementClass, CPResourceModelObject::ByIndex{index});
    if (made == nullptr)
        return CPDefinedModelObject::GetElement(elementClass, index, element);
    element = made;
    return true;
}

bool QLRCompte::GetElementNamed(OSType elementClass, ConstStringPtr name, CPModelObject*& element) {
    // Operations and modules have no case in MakeListElement, so asking for one by name goes to
    // the base class.
    CPModelObject* made = MakeListElement(*this, elementClass, name);
    if (made == nullptr)
        return CPDefinedModelObject::GetElementNamed(elementClass, name, element);
    element = made;
    return true;
}

bool QLRCompte::CreateElement(OSType elementClass, CPModelObject*& element) {
    if (elementClass == element::kOperations) {
        Operation operation;
        // The record is filled and added before its object is made, because the object is built on
        // a position and AddOperation is what gives one.
        operation.InitFromDefaults(*this, HasTitres());
        std::uint32_t position = 0;
        AddOperation(operation, position, false);
        element = new QLROperationModelObject(this, this, position);
        return true;
    }
    if (elementClass == element::kModules) {
        // Nothing joins mModules at this point; the caller gets an object that carries the
        // account, for the module to be created through.
        element = new QLRCompteModuleCreatorObject(this, *this);
        return true;
    }
    // The QLRNewRecord tag selects the constructors that make a record instead of looking one up.
    CPModelObject* made = MakeListElement(*this, elementClass, QLRNewRecord{});
    if (made == nullptr)
        return CPDefinedModelObject::CreateElement(elementClass, element);
    element = made;
    return true;
}

// These five codes must stay the same as the cases of GetPropertyObject, or a property would be
// announced and not delivered, or the reverse.
bool QLRCompte::HasProperty(OSType code) {
    switch (code) {
    case property::kReport:
    case property::kTotal:
    case property::kTotaux:
    case property::kGrandTotal:
    case property::kSoldes:
        return true;
    default:
        return CPDefinedModelObject::HasProperty(code);
    }
}

bool QLRCompte::GetPropertyObject(OSType code, CPModelObject*& object) {
    MontantSet amounts;
    switch (code) {
    case property::kReport:
        // The initial balances return early with a class of their own, since clearing one of them
        // has to reach the account. The other four properties are totals worked out at this call
        // and share the plain amounts object made at the end.
        object = new QLRCompteReportsModelObject(this, *this);
        return true;
    case property::kTotal:
        GetTotal(amounts);
        break;
    case property::kTotaux:
        // Go by the codes here, as the words do not line up: kTotaux takes the securities
        // balances, kGrandTotal takes GetSoldes, and kSoldes takes GetSoldesCumules.
        GetTitresSoldes(amounts);
        break;
    case property::kGrandTotal:
        GetSoldes(amounts);
        break;
    case property::kSoldes:
        GetSoldesCumules(amounts);
        break;
    default:
        return CPDefinedModelObject::GetPropertyObject(code, object);
    }
    object = new QLRMontantPrevEngPointe(this, amounts);
    return true;
}
