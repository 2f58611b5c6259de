/*
 * Lists a period's payments to the suppliers marked for fees and draws them page by page.
 * GetPageRange has to come first: it collects the items from the open accounts, sorts them, counts
 * the pages and resets the drawing state. DrawPage then has to run once per page, in order,
 * because the next item, the current supplier and the running total live in the object and carry
 * over from page to page. CountPages and DrawPage are tied by the newPage flags and the height
 * constants, so a layout change concerns both.
 */
#include "app/business/reports/QLRHonorairesReport.h"

#include "app/business/reports/QLRTotalsReports.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/CompanyRecords.h"
#include "model/records/OperationRecords.h"


namespace {

// The fees assistant in QLRReportAssistants.cpp takes entries 2 to 6 and 10 of this same list, so
// renumbering its texts touches both files.
constexpr std::int16_t kFeesTexts = 656;
constexpr std::int16_t kFeesTitle = 11;
constexpr std::int16_t kFeesFooter = 12;
constexpr std::int16_t kSiret = 13;
constexpr std::int16_t kSiren = 14;
constexpr std::int16_t kFeesTotal = 15;
constexpr std::uint8_t kFeesReconciled = 2;
constexpr std::uint8_t kSupplier = 2;
// These heights serve both to count and to draw: a supplier with three payments takes 33 + 3 * 15
// + 15 = 93, then a gap of 15.
constexpr std::int16_t kSupplierHeader = 33;
constexpr std::int16_t kFeesLine = 15;
constexpr std::int16_t kFeesTotalHeight = 15;
constexpr std::int16_t kFeesGap = 15;
// Reserved by CountPages under the last supplier's total; DrawPage draws nothing there.
constexpr std::int16_t kAfterLastSupplier = 20;

CPPString FeesText(std::int16_t index) {
    return CPPString::FromStringList(kFeesTexts, index);
}

// Compares instead of subtracting, since the positions are unsigned: 3 against 5 gives -1, where 3
// - 5 would wrap to a huge value.
template <typename T>
int FeesCompare(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// A space precedes each part after the first, even when a part is empty.
CPPString Joined(std::initializer_list<ConstStringPtr> parts) {
    CPPString text;
    bool first = true;
    for (ConstStringPtr part : parts) {
        if (!first)
            text.Append(CPPString::FromCString(" "));
        text.Append(part);
        first = false;
    }
    return text;
}

}  // namespace

// The accounts are opened here because GetPageRange goes through the open ones without opening any
// itself.
QLRHonorairesReport::QLRHonorairesReport(QLRUserPreferences* group, const QLRHonorairesReportInfos& infos,
                                         CPPrintFormat* format)
    : CPPrintHandler(this, format), mGroup(group), mInfos(infos), mFont(ReportFont()) {
    QLRReportComptes(group, infos.whichComptes).Open();
}

// Opens nothing, and SetInfos merely copies the settings, so the accounts must be opened elsewhere
// before GetPageRange.
QLRHonorairesReport::QLRHonorairesReport(QLRUserPreferences* group, CPPrintFormat* format)
    : CPPrintHandler(this, format), mGroup(group), mFont(ReportFont()) {}

// An account numbers its third parties apart from the group, so the id is translated through the
// name: account id, then name, then group id. Any step that fails gives 0, which Add takes as "not
// a fees supplier".
std::uint16_t QLRHonorairesReport::FeesSupplier(QLRCompte& compte, std::uint16_t tiers) {
    CPResourceSet* own = compte.GetTiersSet();
    CPResourceSet* groupTiers = mGroup->GetTiersSet();
    const auto id = static_cast<std::int16_t>(tiers);
    if (tiers == 0 || own == nullptr || groupTiers == nullptr || !own->Exists(id))
        return 0;
    CPPString name;
    own->GetName(id, name);
    if (!groupTiers->ExistsNamed(name))
        return 0;
    const std::int16_t groupId = groupTiers->GetIDByName(name);
    UserTiers record{};
    if (!groupTiers->SafeGet(groupId, &record, sizeof record) || record.type != kSupplier || record.honoraires != 1)
        return 0;
    return static_cast<std::uint16_t>(groupId);
}

// Keeps payments out alone: zero and positive amounts are dropped before the costlier supplier
// lookup. The item stores the group's id, not the account's, so that one supplier paid from two
// accounts forms a single block.
void QLRHonorairesReport::Add(QLRCompte& compte, std::uint32_t operation, std::uint32_t sousOperation,
                              std::uint16_t tiers, CPDate date, double montant) {
    if (montant >= 0)
        return;
    const std::uint16_t supplier = FeesSupplier(compte, tiers);
    if (supplier == 0)
        return;
    QLRHonorairesReportItem item;
    item.compte = &compte;
    item.compteRank = mCompteRank;
    item.operation = operation;
    item.sousOperation = sousOperation;
    item.tiers = supplier;
    item.date = date;
    item.montant = montant;
    mItems.AddItem(item);
}

void QLRHonorairesReport::Collect(QLRCompte& compte) {
    Operation operation;
    std::uint32_t position = 0;
    for (bool more = compte.FirstOperation(operation, position); more;
         more = compte.NextOperation(operation, position)) {
        const CPDate date = operation.GetPointageDate();
        // Both ends of the period are included: an operation dated exactly debut or fin is kept.
        if (operation.status != kFeesReconciled || date < mInfos.debut || date > mInfos.fin)
            continue;
        // An operation with split lines is represented by those lines alone. Each has its own
        // third party, so one operation can feed several suppliers or none.
        if (operation.sousOpsNbr == 0)
            Add(compte, position, 0, operation.tiers, date, operation.montant - operation.montantSousOp);
        SousOperation split;
        std::uint32_t splitPosition = 0;
        // Split lines take the date of their operation, whose status and period were tested above.
        for (bool line = compte.FirstSousOperation(operation, split, splitPosition); line;
             line = compte.NextSousOperation(operation, split, splitPosition))
            Add(compte, position, splitPosition, split.tiers, date, split.montant);
    }
}

// CountPages and DrawPage detect a new supplier by a change of id between neighbours, so the name
// has to come first in the order. Rank and positions settle the remaining ties, which keeps the
// order the same from one run to the next.
int QLRHonorairesReport::Compare(const QLRHonorairesReportItem& a, const QLRHonorairesReportItem& b) {
    if (a.tiers != b.tiers) {
        CPPString nameA;
        CPPString nameB;
        mGroup->GetTiersSet()->GetName(static_cast<std::int16_t>(a.tiers), nameA);
        mGroup->GetTiersSet()->GetName(static_cast<std::int16_t>(b.tiers), nameB);
        if (!EqualPStrings(nameA, nameB, true))
            return ComparePStrings(nameA, nameB);
    }
    if (a.date != b.date)
        return FeesCompare(a.date, b.date);
    if (a.compteRank != b.compteRank)
        return a.compteRank < b.compteRank ? -1 : 1;
    if (a.operation != b.operation)
        return FeesCompare(a.operation, b.operation);
    return FeesCompare(a.sousOperation, b.sousOperation);
}

// Places whole supplier blocks one under the other and flags the first item of each block that
// opens a page. Needs sorted items. Pages reached by a block too long for one page get no flag;
// DrawPage finds those breaks by its own limit.
std::uint16_t QLRHonorairesReport::CountPages(const Rect& pageRect) {
    const std::int32_t height = (pageRect.bottom - pageRect.top) - 45;
    const std::uint32_t count = mItems.GetCount();
    // Besides being useless, a height of zero or less would keep the loop that subtracts it from
    // size running for ever.
    if (height <= 0)
        return 0;
    std::int32_t pages = 0;
    std::int32_t left = 0;
    std::uint32_t first = 1;
    while (first <= count) {
        QLRHonorairesReportItem head;
        mItems.GetItem(first, head);
        std::uint32_t last = first;
        // Moves last to the end of the run of items that share head's supplier.
        for (QLRHonorairesReportItem next; last < count; ++last) {
            mItems.GetItem(last + 1, next);
            if (next.tiers != head.tiers)
                break;
        }
        // With ten payments, 33 + 150 + 15 = 198, or 218 for the last supplier.
        std::int32_t size = kSupplierHeader + kFeesLine * static_cast<std::int32_t>(last - first + 1) +
                            kFeesTotalHeight + (last == count ? kAfterLastSupplier : 0);
        // A block that would exactly fill the room left still moves to a new page, whereas one
        // exactly as high as an empty page stays on that page.
        if (pages == 0 || left <= size) {
            ++pages;
            head.newPage = 1;
            // head is a local item, so the flag has to be written back for DrawPage to see it.
            mItems.SetItem(first, head);
            // For a height of 700 and 46 payments, size is 33 + 690 + 15 = 738: a second page is
            // counted, 38 of it is used and 662 remains for the suppliers that follow.
            while (size > height) {
                ++pages;
                size -= height;
            }
            left = height - size;
        } else {
            left -= size;
        }
        // May bring left below zero, which simply sends the next supplier to a new page.
        left -= kFeesGap;
        first = last + 1;
    }
    return static_cast<std::uint16_t>(pages);
}

void QLRHonorairesReport::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down,
                                       bool& acrossFirst) {
    // Starts from an empty list, so asking for the range again, after SetInfos for instance, does
    // not double the items.
    mItems.RemoveAll();
    QLRReportComptes(mGroup, mInfos.whichComptes).ForEachOpenRanked([this](QLRCompte& compte, std::int32_t rank) {
        // Has to be set before Collect, as Add copies it into each item.
        mCompteRank = rank;
        Collect(compte);
    });
    mItems.Sort(this, [](const QLRHonorairesReportItem& a, const QLRHonorairesReportItem& b, std::uint32_t,
                         void* context) { return static_cast<QLRHonorairesReport*>(context)->Compare(a, b); });
    // Comes after the sort, because it counts runs of neighbouring items and flags them by
    // position.
    down = CountPages(pageRect);
    across = 1;
    acrossFirst = false;
    mCurrentItem = 1;
    mCurrentTiers = 0;
    mTotal = 0;
}

void QLRHonorairesReport::DrawSupplierHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y,
                                             std::uint16_t tiers) {
    env.FrameRect(Rect{y, page.left, static_cast<std::int16_t>(y + kSupplierHeader), page.right});
    CPResourceSet* set = mGroup->GetTiersSet();
    UserTiers record{};
    set->SafeGet(static_cast<std::int16_t>(tiers), &record, sizeof record);
    const FactureAddress& address = record.facturation;
    CPPString name;
    // Falls back in steps: the company, else first name and surname, else the third party's name
    // in the group.
    name.Assign(address.societe);
    if (name.Length() == 0) {
        name.Assign(address.prenom);
        if (name.Length() > 0)
            name.Append(CPPString::FromCString(" "));
        name.Append(address.nom);
    }
    if (name.Length() == 0)
        set->GetName(static_cast<std::int16_t>(tiers), name);
    const auto left = static_cast<std::int16_t>(page.left + 5);
    const auto first = static_cast<std::int16_t>(y + 14);
    const auto second = static_cast<std::int16_t>(y + 27);
    env.SetTextAttributes(mFont, 9, qlr_report::kBold, 0);
    env.DrawText(left, first, name);
    // A first byte of zero means an empty field. The number follows the name at the pen, so it
    // must be drawn right after it.
    if (record.noCompte[0] != 0) {
        CPPString number = CPPString::FromCString(" (");
        number.Append(record.noCompte);
        number.Append(CPPString::FromCString(")"));
        env.SetTextAttributes(mFont, 9, qlr_report::kPlain, 0);
        env.DrawTextAtPen(number);
    }
    env.SetTextAttributes(mFont, 8, qlr_report::kPlain, 0);
    if (record.siren[0] != 0) {
        // A SIRET number is the SIREN followed by the establishment's number, hence the label
        // depends on whether the latter is filled in.
        env.DrawText(left, second, FeesText(record.etablissement[0] != 0 ? kSiret : kSiren));
        env.DrawTextAtPen(Joined({record.siren, record.etablissement}));
    }
    const auto address1 = static_cast<std::int16_t>(page.left + 250);
    env.DrawText(address1, first, Joined({address.adresse1, address.adresse2}));
    env.DrawText(address1, second, Joined({address.cp, address.ville, address.pays}));
}

void QLRHonorairesReport::DrawLine(CPGraphicEnv& env, const Rect& page, std::int16_t y,
                                   const QLRHonorairesReportItem& item) {
    env.SetTextAttributes(mFont, 8, qlr_report::kPlain, 0);
    const auto baseline = static_cast<std::int16_t>(y + 10);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), baseline, ReportDate(item.date));
    env.DrawText(static_cast<std::int16_t>(page.left + 70), baseline,
                 ReportLineLabel(*item.compte, item.operation, item.sousOperation));
    env.DrawTextRight(static_cast<std::int16_t>(page.right - 5), baseline, ReportAmount(mGroup, item.montant));
}

void QLRHonorairesReport::DrawTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y) {
    env.FrameRect(Rect{y, page.left, static_cast<std::int16_t>(y + kFeesTotalHeight), page.right});
    env.SetTextAttributes(mFont, 8, qlr_report::kBold, 0);
    const auto baseline = static_cast<std::int16_t>(y + 11);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), baseline, FeesText(kFeesTotal));
    env.DrawTextRight(static_cast<std::int16_t>(page.right - 5), baseline, ReportAmount(mGroup, mTotal));
}

// Resumes at mCurrentItem and leaves by one of three ways: before an item flagged newPage, when
// the next line passes the limit, or after the last item.
void QLRHonorairesReport::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    if (env == nullptr || page == nullptr)
        return;
    DrawReportPageFrame(*env, pageRect, mFont, mGroup,
                        ReportPeriodTitle(FeesText(kFeesTitle), mInfos.debut, mInfos.fin), FeesText(kFeesFooter),
                        page->GetPageNumber(), QLRReportPageLook{});
    const auto limit = static_cast<std::int16_t>(pageRect.bottom - qlr_report::kFooterHeight);
    auto y = static_cast<std::int16_t>(pageRect.top + qlr_report::kHeaderHeight);
    std::int16_t boxTop = y;
    // Reads boxTop when called, so it follows the latest header. Starting one unit higher makes
    // the box overlap the header's bottom edge, as y + 1 at the other end overlaps the total's top
    // edge.
    auto frameBox = [&](std::int16_t bottom) {
        env->FrameRect(Rect{static_cast<std::int16_t>(boxTop - 1), pageRect.left, bottom, pageRect.right});
    };
    bool firstOnPage = true;
    const std::uint32_t count = mItems.GetCount();
    while (mCurrentItem <= count) {
        QLRHonorairesReportItem item;
        mItems.GetItem(mCurrentItem, item);
        const bool otherSupplier = mCurrentItem == 1 || item.tiers != mCurrentTiers;
        // Closes the previous supplier. The flag is ignored for the first item drawn on a page,
        // otherwise the item that opens the page would end it at once.
        if (!firstOnPage && (item.newPage != 0 || item.tiers != mCurrentTiers)) {
            frameBox(static_cast<std::int16_t>(y + 1));
            DrawTotal(*env, pageRect, y);
            mTotal = 0;
            // The item is not consumed: the next page starts with it and draws its header.
            if (item.newPage != 0)
                return;
            y = static_cast<std::int16_t>(y + kFeesTotalHeight + kFeesGap);
        }
        if (otherSupplier) {
            mCurrentTiers = item.tiers;
            DrawSupplierHeader(*env, pageRect, y, item.tiers);
            y = static_cast<std::int16_t>(y + kSupplierHeader);
            boxTop = y;
        }
        // A line ending exactly on the limit still fits. On leaving here, mTotal and mCurrentTiers
        // are kept, so the next page goes on without a header and the total covers the whole
        // supplier.
        if (y + kFeesLine > limit) {
            frameBox(limit);
            return;
        }
        mTotal += item.montant;
        DrawLine(*env, pageRect, y, item);
        y = static_cast<std::int16_t>(y + kFeesLine);
        ++mCurrentItem;
        firstOnPage = false;
    }
    // Nothing was drawn on this page, so there is no box to close and no total to print.
    if (firstOnPage)
        return;
    frameBox(static_cast<std::int16_t>(y + 1));
    DrawTotal(*env, pageRect, y);
}

QLRHonorairesReport* NewHonorairesReport(QLRUserPreferences* group, const QLRHonorairesReportInfos& infos,
                                         CPPrintFormat* format) {
    return new QLRHonorairesReport(group, infos, format);
}
