/*
 * Supplies the parts of the editions that do not depend on a row type: row heights, the lookups of
 * categories and third parties, amounts and titles, the page frame and the texts of a detail row.
 * The header's templates gather, sort, group, paginate and draw the rows, and rely on these
 * functions at each stage. The lookups are cached because gathering and sorting repeat them for
 * many rows. Each layout clears the caches before it gathers, so what they hold lasts for one
 * layout.
 */
#include "app/business/artist/QLREditionFrame.h"

#include "app/business/reports/QLRTotalsReports.h"
#include "app/shell/QLRPrintPreview.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"

namespace {

// An empty name stands for a null set, for id 0 and for a record the set lacks, so callers test
// only the length.
CPPString EditionRecordName(CPResourceSet* set, std::uint16_t id) {
    CPPString name;
    if (set != nullptr && id != 0 && set->Exists(static_cast<std::int16_t>(id)))
        set->GetName(static_cast<std::int16_t>(id), name);
    return name;
}

}  // namespace

// Counted heights must match what DrawRows advances. A later header counts 42, the 10 gap left by
// the total before it plus the 32 drawn, and a grand total counts 30, that gap plus 20. A first
// group with two details thus counts 32 + 13 + 13 + 20 = 78. Page breaks and unknown kinds take
// nothing.
std::int32_t EditionRowHeight(std::uint32_t typeLigne, bool first) {
    switch (typeLigne) {
    case qlr_edition::kDetail: return qlr_edition::kDetailHeight;
    case qlr_edition::kHeader: return first ? qlr_edition::kFirstHeaderHeight : qlr_edition::kHeaderHeight;
    case qlr_edition::kTotal: return qlr_edition::kTotalHeight;
    case qlr_edition::kGrandTotal: return qlr_edition::kGrandTotalHeight;
    default: return 0;
    }
}

// ---- The lists ----

QLREditionLists::Known& QLREditionLists::Find(QLRCompte& compte, std::uint16_t id) {
    // Ids belong to one account, so the key pairs the id with the account's address. An absent
    // category is remembered too and is not looked up twice.
    const auto [found, made] = mCategories.try_emplace(Key{&compte, id});
    Known& known = found->second;
    if (made) {
        CPResourceSet* own = compte.GetCategoriesSet();
        const auto key = static_cast<std::int16_t>(id);
        // The tests run left to right, so a null set is never asked, and a record that exists but
        // cannot be read counts as absent.
        known.exists = id != 0 && own != nullptr && own->Exists(key) && own->SafeGet(key, &known.record,
                                                                                         sizeof known.record);
    }
    return known;
}

bool QLREditionLists::ReadCategorie(QLRCompte& compte, std::uint16_t id, Categorie& record) {
    const Known& known = Find(compte, id);
    if (known.exists)
        record = known.record;
    return known.exists;
}

std::uint16_t QLREditionLists::GroupCategorie(QLRCompte& compte, std::uint16_t id) {
    Known& known = Find(compte, id);
    if (!known.exists || mGroup == nullptr)
        return 0;
    // The -1 set at creation means not mapped yet; 0 could not mark that, being a possible answer
    // itself.
    if (known.group < 0)
        known.group = compte.ExportCategorieToGroup(*mGroup, static_cast<std::int16_t>(id), true, false);
    return static_cast<std::uint16_t>(known.group);
}

std::uint16_t QLREditionLists::GroupTiers(QLRCompte& compte, std::uint16_t id) {
    if (id == 0 || mGroup == nullptr)
        return 0;
    const auto [found, made] = mTiers.try_emplace(Key{&compte, id});
    if (made)
        found->second = static_cast<std::uint16_t>(
            compte.ExportTiersToGroup(*mGroup, static_cast<std::int16_t>(id), true, false));
    return found->second;
}

// The keys hold account addresses, so entries must not outlive the accounts. Clearing also ends
// the references handed out by CategorieName and TiersName.
void QLREditionLists::Clear() {
    mCategories.clear();
    mTiers.clear();
    mCategorieNames.clear();
    mTiersNames.clear();
}

// The reference stays valid while further names are added, as map nodes do not move, so a
// comparison can hold two names at once.
const CPPString& QLREditionLists::CategorieName(std::uint16_t id) {
    const auto [found, made] = mCategorieNames.try_emplace(id);
    if (made)
        found->second = EditionRecordName(mGroup != nullptr ? mGroup->GetCategoriesSet() : nullptr, id);
    return found->second;
}

const CPPString& QLREditionLists::TiersName(std::uint16_t id) {
    const auto [found, made] = mTiersNames.try_emplace(id);
    if (made)
        found->second = EditionRecordName(mGroup != nullptr ? mGroup->GetTiersSet() : nullptr, id);
    return found->second;
}

// ---- The base ----

QLREditionBase::QLREditionBase(QLRUserPreferences* group, std::int16_t texts, CPPrintFormat* format)
    : CPPrintHandler(this, format), mGroup(group), mTexts(texts), mFont(ReportFont()), mLists(group) {}

CPPString QLREditionBase::Amount(double value) const {
    return ReportAmount(mGroup, value);
}

double QLREditionBase::Round(double value) const {
    return RoundReportAmount(mGroup, value);
}

void QLREditionBase::SetFont(CPGraphicEnv& env, std::int16_t size, std::int16_t style) const {
    env.SetTextAttributes(mFont, size, style, 0);
}

CPPString QLREditionBase::MonthTitle(std::uint16_t mois, std::uint16_t annee) {
    Str255 month;
    GetMonthName(mois, month);
    CPPString title = CPPString::FromPString(month);
    title.Append(CPPString::FromCString(" "));
    title.Append(CPPString::FromCString(std::to_string(annee).c_str()));
    return title;
}

CPPlatformPrintPreview* QLREditionBase::CreatePrintPreview(CPPrintable* printable, CPPrintFormat* format) {
    CPPString title = Text(1);
    CPPString name;
    if (mGroup != nullptr)
        mGroup->GetFileName(name);
    ReplaceParam(title, 1, name);
    // Without a format from the caller, the handler's own is dereferenced and must exist.
    return new QLRPrintPreview(mGroup, printable, format != nullptr ? *format : *GetFormat(), title);
}

void QLREditionBase::DrawPageFrame(CPGraphicEnv& env, const Rect& page, std::int16_t title, std::int16_t footer,
                                   std::int16_t number) {
    QLRReportPageLook look;
    look.companyStyle = qlr_report::kPlain;
    look.titleStyle = qlr_report::kBold;
    DrawReportPageFrame(env, page, mFont, mGroup, ReportPeriodTitle(Text(title), mInfos.debut, mInfos.fin),
                        Text(footer), number, look);
}

void DrawEditionRowTexts(const QLREditionBase& edition, CPGraphicEnv& env, const Rect& page, std::int16_t y,
                         const QLREditionRow& row, bool withPayer, ConstStringPtr noPayer) {
    // The header and total rows made by grouping have no account, hence no operation to read.
    if (row.compte == nullptr)
        return;
    Operation operation;
    row.compte->GetOperation(row.operation, operation);
    // Text sits 8 below the row's top, inside its height of 13. Columns count from the page's left
    // edge: with left at 20, the date starts at 25 and the piece number at 65.
    const auto baseline = static_cast<std::int16_t>(y + 8);
    const auto at = [&](std::int16_t offset) { return static_cast<std::int16_t>(page.left + offset); };
    edition.SetFont(env, qlr_edition::kFontSize, qlr_report::kPlain);
    env.DrawText(at(5), baseline, ReportDate(row.date));
    env.DrawText(at(45), baseline, operation.noPiece);
    if (!withPayer) {
        env.DrawText(at(95), baseline, operation.libelle);
        return;
    }
    // operation.tiers is an id in the account's own list, unlike row.tiers, which is the group's,
    // so the name must come from the account's set.
    CPPString payer = EditionRecordName(row.compte->GetTiersSet(), operation.tiers);
    if (payer.Length() == 0)
        payer.Assign(noPayer);
    env.DrawText(at(95), baseline, payer);
    env.DrawText(at(205), baseline, ReportLineLabel(*row.compte, row.operation, row.sousOperation));
}
