/*
 * Wraps copies of amounts as temporary model objects that answer which property codes they have.
 * The object holding both sides also builds a child object for either side on request, and the
 * daily object adds a date to the planned, committed and reconciled triple.
 */
#include "model/objects/AmountModelObjects.h"

QLRMontantPrevEngPointe::QLRMontantPrevEngPointe(CPModelObject* parent, const MontantSet& amounts,
                                                 OSType elementClass)
    : CPTempModelObject(parent, elementClass), MontantSet(amounts) {}

bool QLRMontantPrevEngPointe::HasProperty(OSType code) {
    return code == kPrevu || code == kEngage || code == kPointe || code == kTotal;
}

QLRMontantDepRec::QLRMontantDepRec(CPModelObject* parent, const ExtMontant& amounts)
    : CPTempModelObject(parent, kClass), ExtMontant(amounts) {}

bool QLRMontantDepRec::HasProperty(OSType code) {
    return code == kDepense || code == kRecette || code == kTotal;
}

QLRMontantDepRecPrevEngPointe::QLRMontantDepRecPrevEngPointe(CPModelObject* parent, const ExtMontantSet& amounts,
                                                             OSType elementClass)
    : CPTempModelObject(parent, elementClass), ExtMontantSet(amounts) {}

// Lists the total alone; the two sides are reached through GetPropertyObject.
bool QLRMontantDepRecPrevEngPointe::HasProperty(OSType code) {
    return code == kTotal;
}

// The new triple has this object as its parent and copies one side's amounts. For other codes
// `object` is left unset.
bool QLRMontantDepRecPrevEngPointe::GetPropertyObject(OSType code, CPModelObject*& object) {
    if (code == kDepense)
        object = new QLRMontantPrevEngPointe(this, depense);
    else if (code == kRecette)
        object = new QLRMontantPrevEngPointe(this, recette);
    else
        return false;
    return true;
}

QLRTresorDateModelObject::QLRTresorDateModelObject(CPModelObject* parent, const MontantSet& amounts, CPDate date)
    : QLRMontantPrevEngPointe(parent, amounts, kClass), mDate(date) {}

bool QLRTresorDateModelObject::GetIndex(std::int32_t& index) {
    index = static_cast<std::int32_t>(mDate);
    return true;
}

// Extends the four inherited amount codes with the date.
bool QLRTresorDateModelObject::HasProperty(OSType code) {
    return code == kDateProperty || QLRMontantPrevEngPointe::HasProperty(code);
}
