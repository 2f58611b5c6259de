/*
 * Decides which of an account's operations and split lines belong to a detail, by the record ids
 * they carry. Each concrete filter but the cross table's total derives both from an add-on, which
 * tests one entry at a time, and from a base filter, and hands itself to the base through
 * SetAddOn. The add-ons match by id only; the names they keep serve the description and are read
 * again when a resource set broadcasts a change. The add-on base is constructed first, so its ids
 * and names are ready when the constructor body links it to the filter.
 */
#include "app/account/detail/QLRCompteAnalysisDetailFilters.h"

#include "app/account/QLRCompteModule.h"
#include "documents/account/QLRCompte.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/storage/store/CPResourceStorage.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/sets/QLRSelectionMaskSet.h"

namespace {

constexpr std::int16_t kKindCroise = 10;
constexpr std::int16_t kKindAnalysisFiltres = 11;
constexpr std::int16_t kKindAffaire = 40;
constexpr std::int16_t kKindTauxTVA = 41;
constexpr std::int16_t kKindTiers = 42;
constexpr std::int16_t kSortByDate = 2;

// The name of a record, empty for id 0 or a record the set lacks.
CPPString AnalysisRecordName(CPResourceSet* set, std::int16_t id) {
    CPPString name;
    // Id 0 stands for "no record" and is never looked up; Exists guards GetName against an id
    // whose record has gone.
    if (set != nullptr && id != 0 && set->Exists(id))
        set->GetName(id, name.GetPtr());
    return name;
}

// The list rows' details: the whole account, every status and side, with VAT.
void SetUpListDetail(QLRDetailFilter& filter, QLRDetailFilterAddOn& addOn) {
    // In the three callers below, both parameters are bases of one and the same object, so the
    // add-on lives exactly as long as its filter.
    filter.SetAddOn(&addOn);
    filter.SetSortColumn(kSortByDate);
}

}  // namespace

// ---- One record of a list ----

QLRCompteRecordFilterAddOn::QLRCompteRecordFilterAddOn(QLRCompte&, CPResourceSet* set, Field field, std::int16_t id)
    : mSet(set), mField(field), mId(id) {
    // A null set is accepted: the name stays empty, no listener is registered, and matching still
    // works because it needs only the id.
    ReadName();
    if (mSet != nullptr)
        mSet->AddListener(this);
}

QLRCompteRecordFilterAddOn::~QLRCompteRecordFilterAddOn() = default;

// If the record has left the set, the name becomes empty while mId stays, so the filter goes on
// accepting the same entries.
void QLRCompteRecordFilterAddOn::ReadName() {
    mName = AnalysisRecordName(mSet, mId);
}

// With id 0 nothing is appended, so the description does not mention that the filter keeps entries
// without a record.
void QLRCompteRecordFilterAddOn::AppendDescription(CPPString& text) {
    if (mId != 0)
        qlr_detail_text::AppendPart(text, mName.GetPtr());
}

// Ids are compared in unsigned 16-bit form, so an id of -1 is tested as 65535. Id 0 is no
// wildcard: it accepts just the operations whose field is 0.
bool QLRCompteRecordFilterAddOn::AcceptOperation(QLRCompte&, std::uint32_t, const Operation& operation) {
    switch (mField) {
    case Field::kAffaire:
        return operation.affaire == static_cast<std::uint16_t>(mId);
    case Field::kTiers:
        return operation.tiers == static_cast<std::uint16_t>(mId);
    case Field::kTva:
        return operation.tva == static_cast<std::uint16_t>(mId);
    }
    return false;
}

// The split line is judged by its own field and the parent operation is ignored. For a filter on
// affaire 5, a split with 5 is accepted here even if its operation holds 3, which AcceptOperation
// refuses.
bool QLRCompteRecordFilterAddOn::AcceptSplitLine(QLRCompte&, std::uint32_t, const Operation&, std::uint32_t,
                                                 const SousOperation& split) {
    switch (mField) {
    case Field::kAffaire:
        return split.affaire == static_cast<std::uint16_t>(mId);
    case Field::kTiers:
        return split.tiers == static_cast<std::uint16_t>(mId);
    case Field::kTva:
        return split.tva == static_cast<std::uint16_t>(mId);
    }
    return false;
}

// The cast to CPBroadcaster makes both sides the same base subobject before their addresses are
// compared. A null mSet never equals the address of a real broadcaster, and id 0 has no name to
// refresh.
void QLRCompteRecordFilterAddOn::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t, void*) {
    if (kind == cp_rsrc_message::kKind && mId != 0 && &broadcaster == static_cast<CPBroadcaster*>(mSet))
        ReadName();
}

// Set and field must refer to the same list: the set supplies only the name, while the field
// decides which id is compared. A mismatched pair would show one record and filter on another.
QLRCompteAffaireFilterAddOn::QLRCompteAffaireFilterAddOn(QLRCompte& compte, std::int16_t affaire)
    : QLRCompteRecordFilterAddOn(compte, compte.GetAffairesSet(), Field::kAffaire, affaire) {}

QLRCompteTiersFilterAddOn::QLRCompteTiersFilterAddOn(QLRCompte& compte, std::int16_t tiers)
    : QLRCompteRecordFilterAddOn(compte, compte.GetTiersSet(), Field::kTiers, tiers) {}

QLRCompteTauxTVAFilterAddOn::QLRCompteTauxTVAFilterAddOn(QLRCompte& compte, std::int16_t taux)
    : QLRCompteRecordFilterAddOn(compte, compte.GetTauxTVASet(), Field::kTva, taux) {}

QLRCompteAffaireDetailFilter::QLRCompteAffaireDetailFilter(QLRCompte& compte, std::int16_t affaire)
    : QLRCompteAffaireFilterAddOn(compte, affaire), QLRCompteDetailFilter(compte, false, true, 7, 2, 2) {
    SetKind(kKindAffaire);
    SetUpListDetail(*this, *this);
}

QLRCompteTiersDetailFilter::QLRCompteTiersDetailFilter(QLRCompte& compte, std::int16_t tiers)
    : QLRCompteTiersFilterAddOn(compte, tiers), QLRCompteDetailFilter(compte, false, true, 7, 2, 2) {
    SetKind(kKindTiers);
    SetUpListDetail(*this, *this);
}

QLRCompteTauxTVADetailFilter::QLRCompteTauxTVADetailFilter(QLRCompte& compte, std::int16_t taux)
    : QLRCompteTauxTVAFilterAddOn(compte, taux), QLRCompteDetailFilter(compte, false, true, 7, 2, 2) {
    SetKind(kKindTauxTVA);
    SetUpListDetail(*this, *this);
}

// ---- A category with an allocation ----

QLRCompteBilanCroiseFilterAddOn::QLRCompteBilanCroiseFilterAddOn(QLRCompte& compte, std::int16_t categorie,
                                                                 std::int16_t affectation)
    : mCategories(compte.GetCategoriesSet()),
      mAffectations(compte.GetAffectationsSet()),
      mCategorie(categorie),
      mAffectation(affectation) {
    // The two sets are independent: either may be null, which leaves its name empty without
    // stopping the updates from the other.
    ReadNames();
    if (mCategories != nullptr)
        mCategories->AddListener(this);
    if (mAffectations != nullptr)
        mAffectations->AddListener(this);
}

QLRCompteBilanCroiseFilterAddOn::~QLRCompteBilanCroiseFilterAddOn() = default;

void QLRCompteBilanCroiseFilterAddOn::ReadNames() {
    mCategorieName = AnalysisRecordName(mCategories, mCategorie);
    mAffectationName = AnalysisRecordName(mAffectations, mAffectation);
}

// The category comes before the allocation, and a zero id is left out: category 0 with allocation
// 4 gives the allocation's name alone, and two zeros give nothing.
void QLRCompteBilanCroiseFilterAddOn::AppendDescription(CPPString& text) {
    if (mCategorie != 0)
        qlr_detail_text::AppendPart(text, mCategorieName.GetPtr());
    if (mAffectation != 0)
        qlr_detail_text::AppendPart(text, mAffectationName.GetPtr());
}

// Both ids must match, and 0 means "has none", not "whatever it has". With category 12 and
// allocation 0, an operation of 12 without allocation passes, and one of 12 with allocation 3 does
// not. A cell that leaves one side open therefore needs another add-on.
bool QLRCompteBilanCroiseFilterAddOn::AcceptOperation(QLRCompte&, std::uint32_t, const Operation& operation) {
    return operation.categorie == static_cast<std::uint16_t>(mCategorie) &&
           operation.affectation == static_cast<std::uint16_t>(mAffectation);
}

bool QLRCompteBilanCroiseFilterAddOn::AcceptSplitLine(QLRCompte&, std::uint32_t, const Operation&, std::uint32_t,
                                                      const SousOperation& split) {
    return split.categorie == static_cast<std::uint16_t>(mCategorie) &&
           split.affectation == static_cast<std::uint16_t>(mAffectation);
}

void QLRCompteBilanCroiseFilterAddOn::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t, void*) {
    if (kind != cp_rsrc_message::kKind)
        return;
    // Only the name whose set sent the message is read again; the other is still current.
    if (&broadcaster == static_cast<CPBroadcaster*>(mCategories) && mCategorie != 0)
        mCategorieName = AnalysisRecordName(mCategories, mCategorie);
    else if (&broadcaster == static_cast<CPBroadcaster*>(mAffectations) && mAffectation != 0)
        mAffectationName = AnalysisRecordName(mAffectations, mAffectation);
}

QLRCompteBilanCroiseDetailFilter::QLRCompteBilanCroiseDetailFilter(QLRCompte& compte, bool vatApart,
                                                                   std::uint16_t mask, std::uint8_t side,
                                                                   std::uint8_t basis, std::uint16_t firstMonth,
                                                                   std::uint16_t firstYear, std::uint16_t lastMonth,
                                                                   std::uint16_t lastYear, std::int16_t categorie,
                                                                   std::int16_t affectation)
    : QLRCompteBilanCroiseFilterAddOn(compte, categorie, affectation),
      QLRCompteMonthsDetailFilter(compte, vatApart, true, mask, side, basis, firstMonth, firstYear, lastMonth,
                                  lastYear) {
    // The cell, category and total forms all carry this kind, so the kind alone does not tell them
    // apart. Unlike the list details, they set no sort column here.
    SetKind(kKindCroise);
    SetAddOn(this);
}

// Only a category id reaches the add-on, so the allocation is left open instead of being required
// to be 0.
QLRCompteBilanCroiseCategorieDetailFilter::QLRCompteBilanCroiseCategorieDetailFilter(
    QLRCompte& compte, bool vatApart, std::uint16_t mask, std::uint8_t side, std::uint8_t basis,
    std::uint16_t firstMonth, std::uint16_t firstYear, std::uint16_t lastMonth, std::uint16_t lastYear,
    std::int16_t categorie)
    : QLRCompteCategorieFilterAddOn(compte, categorie),
      QLRCompteMonthsDetailFilter(compte, vatApart, true, mask, side, basis, firstMonth, firstYear, lastMonth,
                                  lastYear) {
    SetKind(kKindCroise);
    SetAddOn(this);
}

QLRCompteBilanCroiseAffectationDetailFilter::QLRCompteBilanCroiseAffectationDetailFilter(
    QLRCompte& compte, bool vatApart, std::uint16_t mask, std::uint8_t side, std::uint8_t basis,
    std::uint16_t firstMonth, std::uint16_t firstYear, std::uint16_t lastMonth, std::uint16_t lastYear,
    std::int16_t affectation)
    : QLRCompteAffectationFilterAddOn(compte, affectation),
      QLRCompteMonthsDetailFilter(compte, vatApart, true, mask, side, basis, firstMonth, firstYear, lastMonth,
                                  lastYear) {
    SetKind(kKindCroise);
    SetAddOn(this);
}

QLRCompteBilanCroiseTotalDetailFilter::QLRCompteBilanCroiseTotalDetailFilter(
    QLRCompte& compte, bool vatApart, std::uint16_t mask, std::uint8_t side, std::uint8_t basis,
    std::uint16_t firstMonth, std::uint16_t firstYear, std::uint16_t lastMonth, std::uint16_t lastYear)
    : QLRCompteMonthsDetailFilter(compte, vatApart, true, mask, side, basis, firstMonth, firstYear, lastMonth,
                                  lastYear) {
    // No add-on is set here, so the arguments given to the months filter are all that narrows the
    // total.
    SetKind(kKindCroise);
}

