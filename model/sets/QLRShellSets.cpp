/*
 * Binds each set to its four-character resource type and to the way its records change between
 * memory and storage. Typed sets pass a pair of converters to their base, while the others pass
 * just a size, fixed or variable. The scope object at the end lets code treat a fixed-size set as
 * variable for a while.
 */
#include "model/sets/QLRShellSets.h"

#include "model/records/RecordConventions.h"

namespace {

// The record type's own converters.
template <typename T>
CPRecordConverter_T<T> RecordConverter() {
    return {&T::ConvertToStorage, &T::ConvertFromStorage};
}

// Numbers only, so both directions are the same swap.
template <typename T, void (*Swap)(T&)>
CPRecordConverter_T<T> SwapConverter() {
    // The lambda changes the record in place and captures nothing. It can serve both directions
    // because a second swap undoes the first: 0x0102 becomes 0x0201, then 0x0102 again.
    auto convert = [](T& record, const CPDataEncoding& encoding) {
        if (CPDataEncoding::SwapsIntegers(encoding))
            Swap(record);
    };
    return {convert, convert};
}

// Gives the value-returning swap the in-place signature that the converter template takes as its
// argument.
void SwapPoint(Point& p) {
    p = Swapped(p);
}

}  // namespace

QLRPlacementEmpruntSet::QLRPlacementEmpruntSet(CPResourceStorage* storage)
    : CPResourceSet_T(storage, FourCC("PLEM"), RecordConverter<PlacementEmprunt>()) {}

QLRModuleDisplayPrefsSet::QLRModuleDisplayPrefsSet(CPResourceStorage* storage)
    : CPResourceSet_T(storage, FourCC("MODD"), RecordConverter<QLRModuleDisplayPrefs>()) {}

QLRTablePrefsSet::QLRTablePrefsSet(CPResourceStorage* storage)
    : CPResourceSet_T(storage, FourCC("CALC"), CPRecordConverter_T<CPTableDisplayInfos>{[](CPTableDisplayInfos& r, const CPDataEncoding& e) { r.Encode(e); },
                                                                        [](CPTableDisplayInfos& r, const CPDataEncoding& e) { r.Decode(e); }}) {}

QLRWindowPosSet::QLRWindowPosSet(CPResourceStorage* storage) : CPResourceSet(storage, FourCC("WPOS"), kRecordSize) {}

QLRDialogPosSet::QLRDialogPosSet(CPResourceStorage* storage)
    : CPResourceSet_T(storage, FourCC("DPOS"), SwapConverter<Point, &SwapPoint>()) {}

// The caller chooses the type here, so one class can serve several resource types.
QLRPageSetupSet::QLRPageSetupSet(CPResourceStorage* storage, OSType type)
    : CPResourceSet(storage, type, kVariableSize) {}

QLRSmallNotesTextSet::QLRSmallNotesTextSet(CPResourceStorage* storage)
    : CPResourceSet(storage, FourCC("NotT"), kVariableSize) {}

QLRSmallNotesStyleSet::QLRSmallNotesStyleSet(CPResourceStorage* storage)
    : CPResourceSet(storage, FourCC("NotS"), kVariableSize) {}

QLRSmallNotesInfosSet::QLRSmallNotesInfosSet(CPResourceStorage* storage)
    : CPResourceSet_T(storage, FourCC("NotI"), RecordConverter<QLRSmallNoteInfos>()) {}

// The old size is saved before the body replaces it. Nested scopes on one set must end in reverse
// order: the inner one restores variable, the outer one the original size, say 564.
QLRStackResourceSize::QLRStackResourceSize(CPResourceSet& set) : mSet(set), mSavedSize(set.GetDataSize()) {
    mSet.SetDataSize(CPResourceSet::kVariableSize);
}

QLRStackResourceSize::~QLRStackResourceSize() {
    mSet.SetDataSize(mSavedSize);
}
