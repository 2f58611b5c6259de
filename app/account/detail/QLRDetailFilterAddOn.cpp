#include "app/account/detail/QLRDetailFilterAddOn.h"

#include "app/account/detail/QLRDetailFilter.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/GroupListRecords.h"
#include "model/records/MaskSelections.h"

namespace {

// The name of a record of the set, empty when the set or the record is missing.
CPPString RecordName(CPResourceSet* set, std::int16_t id) {
    CPPString name;
    if (set != nullptr && id != 0 && set->Exists(id))
        set->GetName(id, name.GetPtr());
    return name;
}

}  // namespace

// ---- Dates ----

void QLRDatesFilterAddOn::AppendDescription(CPPString& text) {
    Str255 date;
    CPPString range;
    if (mFirst != 0) {
        DateToShortPString(mFirst, date);
        range.Append(date);
        range.Append(CPPString::FromCString("->").GetPtr());
    }
    DateToShortPString(mLast, date);
    range.Append(date);
    qlr_detail_text::AppendPart(text, range.GetPtr());
}

bool QLRDatesFilterAddOn::InRange(const Operation& operation) const {
    const CPDate date = operation.GetPointageDate();
    return CompareCPDates(date, mFirst, false) >= 0 && CompareCPDates(date, mLast, false) <= 0;
}

bool QLRDatesFilterAddOn::AcceptOperation(QLRCompte&, std::uint32_t, const Operation& operation) {
    return InRange(operation);
}

bool QLRDatesFilterAddOn::AcceptSplitLine(QLRCompte&, std::uint32_t, const Operation& operation, std::uint32_t,
                                          const SousOperation&) {
    return InRange(operation);
}

// ---- Selection ----

QLRSelectionFilterAddOn::QLRSelectionFilterAddOn(ConstStringPtr name, Handle selection, const CPDataEncoding& encoding)
    : mName(CPPString::FromPString(name)),
      mSelection(selection),
      mEncoding(encoding),
      mSplitLineCriterion(selection != nullptr && SelectionHasSplitLineCriterion(selection, encoding)) {}

QLRSelectionFilterAddOn::~QLRSelectionFilterAddOn() {
    DisposeHandle(mSelection);
}

void QLRSelectionFilterAddOn::AppendDescription(CPPString& text) {
    qlr_detail_text::AppendPart(text, mName.GetPtr());
}

bool QLRSelectionFilterAddOn::AcceptOperation(QLRCompte& compte, std::uint32_t, const Operation& operation) {
    return EvaluateSelection(compte, operation, mSelection, mEncoding);
}

bool QLRSelectionFilterAddOn::AcceptSplitLine(QLRCompte& compte, std::uint32_t, const Operation& operation,
                                              std::uint32_t, const SousOperation& split) {
    return EvaluateSelectionOnSplitLine(compte, operation, split, mSelection, mEncoding);
}

// ---- An account's category ----

QLRCompteCategorieFilterAddOn::QLRCompteCategorieFilterAddOn(QLRCompte& compte, std::int16_t categorie)
    : mCategories(compte.GetCategoriesSet()), mCategorie(categorie) {}

void QLRCompteCategorieFilterAddOn::AppendDescription(CPPString& text) {
    qlr_detail_text::AppendPart(text, RecordName(mCategories, mCategorie).GetPtr());
}

bool QLRCompteCategorieFilterAddOn::AcceptOperation(QLRCompte&, std::uint32_t, const Operation& operation) {
    return operation.categorie == static_cast<std::uint16_t>(mCategorie);
}

bool QLRCompteCategorieFilterAddOn::AcceptSplitLine(QLRCompte&, std::uint32_t, const Operation&, std::uint32_t,
                                                    const SousOperation& split) {
    return split.categorie == static_cast<std::uint16_t>(mCategorie);
}

// ---- A group's category ----

QLRUserCategorieFilterAddOn::QLRUserCategorieFilterAddOn(QLRUserPreferences& group, std::int16_t categorie)
    : mCategories(group.GetCategoriesSet()), mCategorie(categorie) {
    ReadName();
    if (mCategories != nullptr)
        mCategories->AddListener(this);
}

void QLRUserCategorieFilterAddOn::ReadName() {
    mName = RecordName(mCategories, mCategorie);
}

void QLRUserCategorieFilterAddOn::ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t, void*) {
    if (kind == FourCC("RSRC") && mCategorie != 0)
        ReadName();
}

void QLRUserCategorieFilterAddOn::AppendDescription(CPPString& text) {
    qlr_detail_text::AppendPart(text, mName.GetPtr());
}

bool QLRUserCategorieFilterAddOn::Matches(QLRCompte& compte, std::uint16_t categorie) {
    if (categorie == 0)
        return mCategorie == 0;
    const CPPString name = RecordName(compte.GetCategoriesSet(), static_cast<std::int16_t>(categorie));
    return mCategorie != 0 && EqualPStrings(name.GetPtr(), mName.GetPtr(), false);
}

bool QLRUserCategorieFilterAddOn::AcceptOperation(QLRCompte& compte, std::uint32_t, const Operation& operation) {
    return Matches(compte, operation.categorie);
}

bool QLRUserCategorieFilterAddOn::AcceptSplitLine(QLRCompte& compte, std::uint32_t, const Operation&, std::uint32_t,
                                                  const SousOperation& split) {
    return Matches(compte, split.categorie);
}

// ---- A type of the group's categories ----

QLRUserTypeOfCategorieFilterAddOn::QLRUserTypeOfCategorieFilterAddOn(QLRUserPreferences& group, std::uint8_t type)
    : mCategories(group.GetCategoriesSet()), mType(type) {}

void QLRUserTypeOfCategorieFilterAddOn::AppendDescription(CPPString& text) {
    std::int16_t item = 0;
    switch (mType) {
    case Categorie::kExpense:
        item = 4;
        break;
    case Categorie::kIncome:
        item = 7;
        break;
    case Categorie::kSavings:
        item = 70;
        break;
    default:
        return;
    }
    CPPString words = CPPString::FromStringList(350, item);
    if (text.Length() > 0) {
        words.Append(CPPString::FromCString(", ").GetPtr());
        words.Append(text.GetPtr());
    }
    text = words;
}

bool QLRUserTypeOfCategorieFilterAddOn::Matches(QLRCompte& compte, std::uint16_t categorie) {
    if (categorie == 0 || mCategories == nullptr)
        return false;
    const CPPString name = RecordName(compte.GetCategoriesSet(), static_cast<std::int16_t>(categorie));
    if (!mCategories->ExistsNamed(name.GetPtr()))
        return false;
    if (mType == 0)
        return true;
    Categorie record(Categorie::kExpense);
    const std::int16_t id = mCategories->GetIDByName(name.GetPtr());
    return mCategories->SafeGet(id, &record, sizeof record) && record.type == mType;
}

bool QLRUserTypeOfCategorieFilterAddOn::AcceptOperation(QLRCompte& compte, std::uint32_t, const Operation& operation) {
    return Matches(compte, operation.categorie);
}

bool QLRUserTypeOfCategorieFilterAddOn::AcceptSplitLine(QLRCompte& compte, std::uint32_t, const Operation&,
                                                        std::uint32_t, const SousOperation& split) {
    return Matches(compte, split.categorie);
}

// ---- The account's categories of one type ----

QLRCompteTypeOfCategorieFilterAddOn::QLRCompteTypeOfCategorieFilterAddOn(QLRCompte& compte, std::uint8_t type)
    : mCategories(compte.GetCategoriesSet()), mType(type) {}

bool QLRCompteTypeOfCategorieFilterAddOn::AcceptsCategorie(std::uint16_t categorie) {
    if (categorie == 0 || mCategories == nullptr)
        return false;
    const auto id = static_cast<std::int16_t>(categorie);
    if (!mCategories->Exists(id))
        return false;
    if (mType == 0)
        return true;
    Categorie record(Categorie::kExpense);
    return mCategories->SafeGet(id, &record, sizeof record) && record.type == mType;
}

bool QLRCompteTypeOfCategorieFilterAddOn::AcceptOperation(QLRCompte&, std::uint32_t, const Operation& operation) {
    return AcceptsCategorie(operation.categorie);
}

bool QLRCompteTypeOfCategorieFilterAddOn::AcceptSplitLine(QLRCompte&, std::uint32_t, const Operation&, std::uint32_t,
                                                          const SousOperation& split) {
    return AcceptsCategorie(split.categorie);
}
