/*
 * Answers for two kinds of record by going through the sets and the open group. A filter sheet
 * finds its children in the tree kept by its own set and makes a new filter object per request,
 * passing on the totals from which that filter's years draw. An account entry uses its place in
 * the list to reach the account or its file through the current group. Classes and codes not
 * handled here go to the record base.
 */
#include "model/objects/ListModelObjects.h"

#include "framework/foundation/io/CPFileSpec.h"
#include "model/context/QLRUserServices.h"

// ---- Filter sheets ---------------------------------------------------------------------------

bool QLRFiltresSetModelObject::CountElements(OSType elementClass, std::int32_t& count) {
    if (elementClass != QLRFiltreModelObject::kClass)
        return QLRResourceModelObject_T::CountElements(elementClass, count);
    count = GetResourceSet()->CountSubItems(GetRecordID());
    return true;
}

bool QLRFiltresSetModelObject::GetElement(OSType elementClass, std::int32_t index, CPModelObject*& element) {
    if (elementClass != QLRFiltreModelObject::kClass)
        return QLRResourceModelObject_T::GetElement(elementClass, index, element);
    CPResourceSet* sheets = GetResourceSet();
    // Checked before anything is allocated: with 3 children, 1 to 3 pass, while 0 and 4 return
    // false and leave element untouched.
    if (index < 1 || index > sheets->CountSubItems(GetRecordID()))
        return false;
    element = new QLRFiltreModelObject(this, sheets, GetRecordID(), mFilters, CPResourceModelObject::ByIndex{index},
                                       mTotals);
    return true;
}

bool QLRFiltresSetModelObject::GetElementNamed(OSType elementClass, ConstStringPtr name, CPModelObject*& element) {
    if (elementClass != QLRFiltreModelObject::kClass)
        return QLRResourceModelObject_T::GetElementNamed(elementClass, name, element);
    CPResourceSet* sheets = GetResourceSet();
    // The name is sought in the whole set of filters, and only then is the id checked against this
    // sheet's children, so a filter that exists but is not filed here gives false.
    if (mFilters == nullptr || !mFilters->ExistsNamed(name))
        return false;
    const std::int16_t filtre = mFilters->GetIDByName(name);
    if (!sheets->FindSubItem(GetRecordID(), filtre, nullptr))
        return false;
    element = new QLRFiltreModelObject(this, sheets, GetRecordID(), mFilters, CPResourceModelObject::ByID{filtre},
                                       mTotals);
    return true;
}

// ---- The group's accounts --------------------------------------------------------------------

bool QLRCompteRefModelObject::HasProperty(OSType code) {
    QLRUserServices* group = GetCurrentUserPreferences();
    std::int32_t position = 0;
    if ((code == kOpenProperty || code == kFileProperty) && group != nullptr && RecordExists() &&
        GetIndex(position)) {
        if (code == kOpenProperty) {
            QLRCompteServices* compte = nullptr;
            // The result is dropped: true means that the entry has a place in the list, even if no
            // account comes back.
            group->FindOpenCompte(position, compte, 0);
            return true;
        }
        CPFileSpec file{};
        return group->GetCompteFileSpec(position, file, 0);
    }
    return QLRResourceModelObject_T::HasProperty(code);
}

bool QLRCompteRefModelObject::GetPropertyObject(OSType code, CPModelObject*& object) {
    QLRUserServices* group = GetCurrentUserPreferences();
    std::int32_t position = 0;
    if (code == kCompteProperty && group != nullptr && RecordExists() && GetIndex(position)) {
        QLRCompteServices* compte = nullptr;
        if (group->FindOpenCompte(position, compte, 0) && compte != nullptr) {
            if (CPModelObject* own = compte->GetModelObject(); own != nullptr) {
                // Unlike the objects made by GetElement, this one belongs to the account and is
                // not a fresh allocation.
                object = own;
                return true;
            }
        }
    }
    return QLRResourceModelObject_T::GetPropertyObject(code, object);
}
