// The group totals' own kinds: the sales of each article and client by attribution month, the
// dashboard's figures by month, and the invoice list's rows kept in their stream form.

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "documents/group/QLRUserTotaux.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPStream.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/CompanyRecords.h"
#include "model/records/Facture.h"
#include "model/records/GroupListRecords.h"
#include "model/records/OperationRecords.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// The version goes ahead of the start marker and is compared for equality, so raising it makes the
// reader refuse streams written before.
constexpr std::uint32_t kFacturesDataVersion = 2;
// The two markers bracket the rows. Writer and reader share these constants, which are cast to
// signed longs on the way out and back to unsigned before they are compared.
constexpr std::uint32_t kFacturesDataStart = 0xAF6AB7E8;
constexpr std::uint32_t kFacturesDataEnd = 0xD43E190D;
// "Problèmes de lecture du compte !"
constexpr std::int16_t kFacturesDataErrors = 351;
constexpr std::int16_t kFacturesDataMarker = 8;
// Thrown as a bare code, whereas a wrong marker goes through the string list above.
constexpr std::int16_t kFacturesDataOtherVersion = 5;

// Sales items worth nothing.
constexpr double kNoSale = 0.0001;

// Consumes one long from the stream and throws unless it is the expected marker.
void ExpectFacturesDataMarker(CPStream& stream, std::uint32_t marker, const CPDataEncoding& encoding) {
    if (static_cast<std::uint32_t>(stream.ReadLong(encoding)) != marker)
        throw CPException::FromStringList(kFacturesDataErrors, kFacturesDataMarker);
}

// The type of the group's category or third party, 0 when it has none.
template <typename Record>
std::uint8_t GroupRecordType(CPResourceSet* groupSet, std::int16_t id) {
    Record record;
    // A null set and an id without a record both give 0, the same answer as a record whose type is
    // 0.
    return groupSet != nullptr && groupSet->SafeGet(id, &record, sizeof record) ? record.type : 0;
}

// The same, kept by id in `held` (the type plus one) when there is one.
template <typename Record>
std::uint8_t HeldRecordType(std::vector<std::uint8_t>* held, CPResourceSet* groupSet, std::int16_t id) {
    // A negative id cannot index the vector, so it is looked up afresh at each call, as is any id
    // when nothing is held.
    if (held == nullptr || id < 0)
        return GroupRecordType<Record>(groupSet, id);
    const auto index = static_cast<std::size_t>(id);
    // The vector grows to the highest id asked for: id 40 on an empty vector makes 41 entries, all
    // 0, meaning not yet looked up.
    if (held->size() <= index)
        held->resize(index + 1, 0);
    // Because the type is held plus one, a missing record is held as 1 and is not searched again,
    // while type 2 is held as 3 and comes back as 2. An entry once filled does not follow later
    // changes to the group's record.
    if ((*held)[index] == 0)
        (*held)[index] = static_cast<std::uint8_t>(GroupRecordType<Record>(groupSet, id) + 1);
    return static_cast<std::uint8_t>((*held)[index] - 1);
}

}  // namespace

// Reads in the writer's order: version, start marker, rows, end marker. The rows go into a local
// array first and replace the caller's only once the end marker has matched, so a stream that
// fails midway leaves the caller's rows as they were.
void ReadFacturesDataStream(CPStream& stream, const CPDataEncoding& encoding, QLRFacturesDataArray& rows) {
    if (static_cast<std::uint32_t>(stream.ReadLong(encoding)) != kFacturesDataVersion)
        ThrowBareCode(kFacturesDataOtherVersion);
    ExpectFacturesDataMarker(stream, kFacturesDataStart, encoding);
    QLRFacturesDataArray read(&FacturesDataItem::ConvertToStorage, &FacturesDataItem::ConvertFromStorage);
    read.ReadFromStream(stream, encoding);
    ExpectFacturesDataMarker(stream, kFacturesDataEnd, encoding);
    rows.AssignFrom(read);
}

// The order here must stay that of ReadFacturesDataStream, which throws at the first value out of
// place.
void WriteFacturesDataStream(CPStream& stream, const CPDataEncoding& encoding, QLRFacturesDataArray& rows) {
    stream.WriteLong(static_cast<std::int32_t>(kFacturesDataVersion), encoding);
    stream.WriteLong(static_cast<std::int32_t>(kFacturesDataStart), encoding);
    rows.WriteToStream(stream, encoding);
    stream.WriteLong(static_cast<std::int32_t>(kFacturesDataEnd), encoding);
}

// ---- The invoice list's rows ------------------------------------------------------------------------

bool QLRUserTotaux::TakeFacturesData(CPArray_T<FacturesDataItem>& rows) {
    // The rows can be taken once per read: the flag drops with them, so a second call returns
    // false and leaves the caller's array untouched.
    if (mFacturesDataValid == 0)
        return false;
    rows.AssignFrom(mFacturesData);
    mFacturesData.RemoveAll();
    mFacturesDataValid = 0;
    return true;
}

// Appends after the rows already held and leaves mFacturesDataValid alone, so adding rows does not
// by itself let TakeFacturesData hand them out.
void QLRUserTotaux::AddFacturesData(const CPArray_T<FacturesDataItem>& rows) {
    for (std::uint32_t n = 1; n <= rows.GetCount(); ++n)
        mFacturesData.AddItem(TotalAt(rows, n));
}

void QLRUserTotaux::ClearFacturesData() {
    mFacturesData.RemoveAll();
    mFacturesDataValid = 0;
}

void QLRUserTotaux::ReadFromStream(CPStream& stream, const CPDataEncoding& encoding) {
    ReadFacturesDataStream(stream, encoding, mFacturesData);
    // Set only after the whole stream has been read. When the read throws, both the rows and the
    // flag keep their former state.
    mFacturesDataValid = 1;
}

void QLRUserTotaux::WriteToStream(CPStream& stream, const CPDataEncoding& encoding) {
    WriteFacturesDataStream(stream, encoding, mFacturesData);
}

// ---- Sales ------------------------------------------------------------------------------------------

void QLRUserTotaux::EnableSales() {
    // While this flag is 0, AddFacture, ChangeFacture and RemoveFacture skip the sales. It goes up
    // before kind 8 is reset and computed.
    mSalesEnabled = 1;
    Reset(8);
    Compute(8);
}

void QLRUserTotaux::EnableDashboard() {
    // FilesTdB answers false while this flag is 0, so it must be raised before kind 9 is computed.
    mDashboardEnabled = 1;
    Reset(9);
    Compute(9);
}

void QLRUserTotaux::FileVente(CPArray_T<VentesTotalItem>& items, std::uint16_t month, std::uint16_t year,
                              std::uint32_t id, double quantity, double amount, bool quiet) {
    // Both must be zero for the line to be skipped: goods given away, with a quantity but no
    // amount, are still filed.
    if (quantity == 0.0 && amount == 0.0)
        return;
    ChangeSortedTotal(items, VentesTotalItem(month, year, id), [&](VentesTotalItem& item) {
        item.quantity += quantity;
        item.amount += amount;
    });
    if (!quiet) {
        // The key has room for 16 bits of the id. The message is the same for articles and
        // clients, so a receiver cannot tell from it which of the two totals changed.
        QLRTotoKey key{month, year, static_cast<std::int16_t>(id & 0xFFFFu)};
        Send(qlr_toto_message::kVentesChanged, &key);
    }
}

// Files each line of an invoice twice, under its article and under the document's client. A sign
// of -1 takes out what 1 put in, provided the document passed is the same as the one filed.
void QLRUserTotaux::FileSales(const Facture& facture, double sign, bool quiet) {
    const FactureHeader& header = facture.header;
    // Documents in another state, such as quotes, count for no sales.
    if (header.etat != FactureHeader::kFacture)
        return;
    const std::uint16_t month = header.mois;
    // The attribution month carries no year of its own, so the year is worked out from it and the
    // document's date.
    const std::uint16_t year = YearOfAttributionMonth(month, header.GetDocumentDate());
    for (std::uint32_t n = 1; n <= facture.CountLignes(); ++n) {
        const LigneFacture ligne = facture.GetLigne(n);
        const double quantity = sign * ligne.quantity;
        // The sign is already in the quantity and must not be applied again. Three units at 20
        // with a discount of 10 give 3 * (20 * 90 / 100) = 54, or -54 when the line is taken out.
        const double amount = quantity * (ligne.pu * (100.0 - ligne.remise) / 100.0);
        FileVente(mVentesArticles, month, year, ligne.article, quantity, amount, quiet);
        FileVente(mVentesClients, month, year, header.client, quantity, amount, quiet);
    }
}

// Gives one item for each month of the range, with a month lacking sales as a bare item holding
// only its key, and sums the stored ones. The outputs are cleared first, so nothing accumulates
// between calls.
void QLRUserTotaux::VentesRange(const CPArray_T<VentesTotalItem>& stored, std::uint32_t id,
                                std::uint16_t firstMonth, std::uint16_t firstYear, std::uint16_t lastMonth,
                                std::uint16_t lastYear, CPArray_T<VentesTotalItem>& items, double& amount,
                                double& quantity) {
    items.RemoveAll();
    amount = 0.0;
    quantity = 0.0;
    // The months of one id lie side by side in the sorted totals: found once, then walked.
    std::uint32_t index = 0;
    // The result of the search is not needed: when the first month has no total, the index is
    // where it would be inserted, which may be one past the end. The loop's bound covers that
    // case.
    FindSortedTotal(stored, VentesTotalItem(firstMonth, firstYear, id), index);
    const std::uint32_t count = stored.GetCount();
    ForEachMonth(firstMonth, firstYear, lastMonth, lastYear, [&](std::uint16_t month, std::uint16_t year) {
        VentesTotalItem item(month, year, id);
        int order = -1;
        VentesTotalItem at;
        // Skips totals that sort before the wanted month. The index only moves forward, which
        // relies on ForEachMonth going from the earliest month to the latest.
        while (index <= count) {
            stored.GetItem(index, at);
            order = CompareTotals(at, item);
            if (order >= 0)
                break;
            ++index;
        }
        // A total that sorts after the wanted month is left in place for a later one. With January
        // and March stored, January matches and the index moves to March; February finds March too
        // late and gets a bare item; then March matches.
        if (index <= count && order == 0) {
            item = at;
            amount += item.amount;
            quantity += item.quantity;
            ++index;
        }
        items.AddItem(item);
    });
}

// A range whose first and last months are the same. The list of items is discarded and only the
// two sums are kept.
void QLRUserTotaux::GetVentesParArticle(std::uint32_t article, std::uint16_t month, std::uint16_t year,
                                        double& amount, double& quantity) {
    CPArray_T<VentesTotalItem> items(1);
    GetVentesParArticleRange(article, month, year, month, year, items, amount, quantity);
}

void QLRUserTotaux::GetVentesParClient(std::uint32_t client, std::uint16_t month, std::uint16_t year, double& amount,
                                       double& quantity) {
    CPArray_T<VentesTotalItem> items(1);
    GetVentesParClientRange(client, month, year, month, year, items, amount, quantity);
}

void QLRUserTotaux::GetVentesParArticleRange(std::uint32_t article, std::uint16_t firstMonth,
                                             std::uint16_t firstYear, std::uint16_t lastMonth,
                                             std::uint16_t lastYear, CPArray_T<VentesTotalItem>& items,
                                             double& amount, double& quantity) {
    // Sales are computed the first time somebody asks for them, and kept up to date by the
    // document methods from then on.
    if (mSalesEnabled == 0)
        EnableSales();
    VentesRange(mVentesArticles, article, firstMonth, firstYear, lastMonth, lastYear, items, amount, quantity);
}

void QLRUserTotaux::GetVentesParClientRange(std::uint32_t client, std::uint16_t firstMonth, std::uint16_t firstYear,
                                            std::uint16_t lastMonth, std::uint16_t lastYear,
                                            CPArray_T<VentesTotalItem>& items, double& amount, double& quantity) {
    if (mSalesEnabled == 0)
        EnableSales();
    VentesRange(mVentesClients, client, firstMonth, firstYear, lastMonth, lastYear, items, amount, quantity);
}

// Drops totals without an amount and those whose article is gone or whose third party is no longer
// a client. No change message is sent for what is removed.
void QLRUserTotaux::PurgeSales() {
    if (mSalesEnabled == 0)
        EnableSales();
    const auto purge = [](CPArray_T<VentesTotalItem>& items, auto gone) {
        // Walks from the end so that a removal shifts only items already examined. An empty array
        // starts at 0 and never enters the loop.
        for (std::uint32_t n = items.GetCount(); n >= 1; --n) {
            const VentesTotalItem item = TotalAt(items, n);
            // Only the amount is tested, so a total with a quantity but no amount goes too. Id 0
            // stands for no record: it is spared the existence test but not the amount test.
            if ((item.amount > -kNoSale && item.amount < kNoSale) || (item.id != 0 && gone(item.id)))
                items.RemoveItemAt(n);
        }
    };
    purge(mVentesArticles, [this](std::uint32_t id) {
        // Without an article set, every total with a nonzero id goes.
        return mArticles == nullptr || !mArticles->Exists(static_cast<std::int16_t>(id));
    });
    constexpr std::uint8_t kClient = 1;
    purge(mVentesClients, [this](std::uint32_t id) {
        // A third party that no longer exists has type 0 and is dropped by the same comparison.
        return GroupRecordType<UserTiers>(mTiers, static_cast<std::int16_t>(id)) != kClient;
    });
}

// ---- The dashboard --------------------------------------------------------------------------------

namespace {

// A month's figures changed part by part where they lie in the array: the month is large, and a
// line changes at most four of its blocks.
class TdBParts {
public:
    explicit TdBParts(std::uint8_t* bytes) : mBytes(bytes) {}
    // Part is deduced from the amount and decides how the bytes at the offset are read, so the
    // argument must have the member's exact type. This is why the count is made a std::int64_t in
    // FileTdBFacture.
    template <typename Part>
    void Add(std::size_t offset, Part amount) const {
        cp_array_detail::OnAlignedCopy<Part>(mBytes + offset, [&](Part& part) { part += amount; });
    }
    // The status and the income side choose which cell of the block receives the figure.
    void AddToCell(std::size_t offset, std::int16_t status, bool income, double figure) const {
        cp_array_detail::OnAlignedCopy<ExtMontantSet>(
            mBytes + offset, [&](ExtMontantSet& cell) { AddToMontantCell(cell, status, income, figure); });
    }

private:
    // Points into the array's own storage, so it holds only until the array is next changed.
    std::uint8_t* mBytes;
};

}  // namespace

// The remembered position may be out of date after the array has changed. It is trusted only if it
// lies within bounds and the month and year found there are the ones wanted.
bool QLRUserTotaux::FiledLastTdB(std::uint16_t month, std::uint16_t year) {
    if (mLastTdB < 1 || mLastTdB > mTdB.GetCount())
        return false;
    const std::uint8_t* at = mTdB.BytesAt(mLastTdB);
    std::uint16_t filedMonth = 0;
    std::uint16_t filedYear = 0;
    // Only these two fields are copied out of the month's bytes, which spares copying the whole
    // item.
    std::memcpy(&filedMonth, at + offsetof(TdBTotalItem, month), sizeof filedMonth);
    std::memcpy(&filedYear, at + offsetof(TdBTotalItem, year), sizeof filedYear);
    return filedMonth == month && filedYear == year;
}

// Finds or creates the month's item, lets the change work on its bytes, then announces it unless
// quiet. The change must not insert into or remove from mTdB, since it holds a pointer into it.
template <typename Change>
void QLRUserTotaux::ChangeTdB(std::uint16_t month, std::uint16_t year, bool quiet, Change change) {
    // The month filed last is tried first, without the search, whose every probe copies a month.
    if (!FiledLastTdB(month, year)) {
        const TdBTotalItem key(month, year);
        // The search leaves in mLastTdB either the month's position or the place where it belongs,
        // so after the insertion it already designates the new month.
        if (!FindSortedTotal(mTdB, key, mLastTdB))
            mTdB.InsertItemAt(mLastTdB, key);
    }
    // The address is taken after any insertion, which may have moved the items.
    change(TdBParts(mTdB.BytesAt(mLastTdB)));
    if (!quiet) {
        QLRTotoKey key{month, year, 0};
        Send(qlr_toto_message::kTdBChanged, &key);
    }
}

// An invoice counts in the month of its own date, and the quote it came from in the month of the
// quote's date. An invoice of April made from a quote of March adds one invoice to April, and one
// quote and one concluded quote to March.
void QLRUserTotaux::FileTdBFacture(const Facture& facture, double sign, bool quiet) {
    const FactureHeader& header = facture.header;
    const auto count = static_cast<std::int64_t>(sign);
    const bool invoice = header.etat == FactureHeader::kFacture;
    if (invoice) {
        // The comparison is strict: an invoice due today is not yet overdue.
        const bool overdue = GetCurrentCPDate() > header.echeance;
        // The calendar month of the date is used here, not the attribution month under which
        // FileSales files the same invoice.
        ChangeTdB(GetCPDateMonth(header.date), GetCPDateYear(header.date), quiet, [&](const TdBParts& item) {
            item.Add(offsetof(TdBTotalItem, factures), count);
            item.Add(offsetof(TdBTotalItem, facturesHT), sign * header.total_ht);
            // Leaves the lambda only: a settled invoice counts among the invoices but not among
            // the unpaid ones, and its quote is still filed below.
            if (header.soldee != 0)
                return;
            item.Add(offsetof(TdBTotalItem, impayees), count);
            item.Add(offsetof(TdBTotalItem, impayeesSolde), sign * header.solde);
            if (overdue) {
                item.Add(offsetof(TdBTotalItem, enRetard), count);
                item.Add(offsetof(TdBTotalItem, enRetardSolde), sign * header.solde);
            }
        });
    }
    // Needs both a quote number and a quote date, as the date alone says which month receives it.
    // The document's state does not matter, except for counting the quote as concluded.
    if (header.no_devis[0] != 0 && header.date_devis != 0) {
        ChangeTdB(GetCPDateMonth(header.date_devis), GetCPDateYear(header.date_devis), quiet,
                  [&](const TdBParts& item) {
                      item.Add(offsetof(TdBTotalItem, devis), count);
                      item.Add(offsetof(TdBTotalItem, devisHT), sign * header.total_ht);
                      if (invoice) {
                          item.Add(offsetof(TdBTotalItem, devisConclus), count);
                          item.Add(offsetof(TdBTotalItem, devisConclusHT), sign * header.total_ht);
                      }
                  });
    }
}

bool QLRUserTotaux::FilesTdB(const TotauxKinds& kinds) const {
    return kinds.groupKind9 && mDashboardEnabled != 0;
}

// Files the amount net of tax: 120 with 20 of tax gives 100. The income side comes from the
// operation's own amount, not from the signed figure, so taking an operation out reaches the same
// cells as filing it did.
void QLRUserTotaux::FileTdBOperation(QLRCompte& compte, const Operation& operation, double sign, bool quiet) {
    FileTdBLine(compte, operation.status, static_cast<std::int16_t>(operation.categorie),
                static_cast<std::int16_t>(operation.tiers), operation.mois, operation.date,
                sign * (operation.montant - operation.montantTva), IsIncomeLine(operation.montant), quiet);
}

void QLRUserTotaux::FileTdBSplit(QLRCompte& compte, const Operation& operation, const SousOperation& split,
                                 double sign, bool quiet) {
    // The split line's share leaves the operation's blocks for its own, as the other kinds do.
    const double share = sign * (split.montant - split.montantTva);
    // Uses the operation's own category, third party, month and income side, so that the share
    // leaves the very cells FileTdBOperation filled. For an operation of 100 with a split line of
    // 30, its category keeps 70 and the split's gets 30.
    FileTdBLine(compte, operation.status, static_cast<std::int16_t>(operation.categorie),
                static_cast<std::int16_t>(operation.tiers), operation.mois, operation.date, -share,
                IsIncomeLine(operation.montant), quiet);
    // The split line has its own month, but the status and the date are those of the operation.
    FileTdBLine(compte, operation.status, static_cast<std::int16_t>(split.categorie),
                static_cast<std::int16_t>(split.tiers), split.mois, operation.date, share, IsIncomeLine(split.montant),
                quiet);
}

// Types are held only while mHeldTypes is set; otherwise each call reads the group's record.
std::uint8_t QLRUserTotaux::CategorieType(std::int16_t id) {
    return HeldRecordType<Categorie>(mHeldTypes != nullptr ? &mHeldTypes->categories : nullptr, mCategories, id);
}

std::uint8_t QLRUserTotaux::TiersType(std::int16_t id) {
    return HeldRecordType<UserTiers>(mHeldTypes != nullptr ? &mHeldTypes->tiers : nullptr, mTiers, id);
}

// Adds one figure to the block of all categories and the block of the category's type, then
// likewise for the third party. A line with neither category nor third party does not reach the
// dashboard.
void QLRUserTotaux::FileTdBLine(QLRCompte& compte, std::int16_t status, std::int16_t categorie, std::int16_t tiers,
                                std::uint16_t month, CPDate date, double figure, bool income, bool quiet) {
    if (figure == 0.0 || (categorie == 0 && tiers == 0))
        return;
    // The ids come from the account, whose numbering is not the group's. They are turned into the
    // ids of the group's records before the type is looked up.
    const std::uint8_t categorieType =
        CategorieType(GroupRecordNamedAs(mCategories, compte.GetCategoriesSet(), categorie));
    const std::uint8_t tiersType = TiersType(GroupRecordNamedAs(mTiers, compte.GetTiersSet(), tiers));
    // Worked out from the date's day: during a walk, once per day rather than once per line.
    const std::int64_t day = mHeldTypes != nullptr ? mHeldTypes->days.Of(date) : CPDateSortKey(date, false);
    ChangeTdB(month, YearOfAttributionMonthOfDay(month, day), quiet, [&](const TdBParts& item) {
        // Tests the account's id, not the group's: a category whose type is unknown in the group
        // still counts among all categories, just not in a block by type.
        if (categorie != 0) {
            item.AddToCell(offsetof(TdBTotalItem, categories), status, income, figure);
            constexpr std::size_t byType[] = {0, offsetof(TdBTotalItem, depenses), offsetof(TdBTotalItem, recettes),
                                              offsetof(TdBTotalItem, epargne)};
            // The types index the table directly. The bounds keep out type 0, whose entry is only
            // a filler, and types past its end.
            if (categorieType >= 1 && categorieType <= 3)
                item.AddToCell(byType[categorieType], status, income, figure);
        }
        if (tiers != 0) {
            item.AddToCell(offsetof(TdBTotalItem, tiers), status, income, figure);
            // Employees (3) count among all third parties only.
            constexpr std::size_t byType[] = {0,
                                              offsetof(TdBTotalItem, clients),
                                              offsetof(TdBTotalItem, fournisseurs),
                                              0,
                                              offsetof(TdBTotalItem, autresTiers),
                                              offsetof(TdBTotalItem, associes)};
            if (tiersType >= 1 && tiersType <= 5 && byType[tiersType] != 0)
                item.AddToCell(byType[tiersType], status, income, figure);
        }
    });
}

void QLRUserTotaux::GetTdBTotal(std::uint16_t month, std::uint16_t year, TdBTotalItem& item) {
    if (mDashboardEnabled == 0)
        EnableDashboard();
    // The fresh item serves as search key and as answer: a month without figures comes back
    // holding only its month and year.
    item = TdBTotalItem(month, year);
    std::uint32_t index = 0;
    if (FindSortedTotal(mTdB, item, index))
        item = TotalAt(mTdB, index);
}

// Gives one item per month, including months without figures, and adds the stored ones into the
// sum.
void QLRUserTotaux::GetTdBTotals(std::uint16_t firstMonth, std::uint16_t firstYear, std::uint16_t lastMonth,
                                 std::uint16_t lastYear, CPArray_T<TdBTotalItem>& items, TdBTotalItem& sum) {
    if (mDashboardEnabled == 0)
        EnableDashboard();
    items.RemoveAll();
    // The sum carries the first month and year of the range as its key, though it covers the whole
    // range.
    sum = TdBTotalItem(firstMonth, firstYear);
    ForEachMonth(firstMonth, firstYear, lastMonth, lastYear, [&](std::uint16_t month, std::uint16_t year) {
        TdBTotalItem item(month, year);
        std::uint32_t index = 0;
        if (FindSortedTotal(mTdB, item, index)) {
            item = TotalAt(mTdB, index);
            sum += item;
        }
        items.AddItem(item);
    });
}

// ---- Sales documents --------------------------------------------------------------------------------

void QLRUserTotaux::AddFacture(const Facture& facture) {
    // A kind not yet enabled is skipped, since it will be computed in full when first asked for.
    if (mSalesEnabled != 0)
        FileSales(facture, 1.0, false);
    if (mDashboardEnabled != 0)
        FileTdBFacture(facture, 1.0, false);
}

// The former document is taken out whole and the current one filed whole, so a change of date,
// client, state or lines moves the figures to the right totals without comparing the two. The
// former must be as it was when filed.
void QLRUserTotaux::ChangeFacture(const Facture& former, const Facture& current) {
    if (mSalesEnabled != 0) {
        FileSales(former, -1.0, false);
        FileSales(current, 1.0, false);
    }
    if (mDashboardEnabled != 0) {
        FileTdBFacture(former, -1.0, false);
        FileTdBFacture(current, 1.0, false);
    }
}

// Files the document with the opposite sign. The totals it empties stay in the arrays; for sales,
// PurgeSales removes them.
void QLRUserTotaux::RemoveFacture(const Facture& facture) {
    if (mSalesEnabled != 0)
        FileSales(facture, -1.0, false);
    if (mDashboardEnabled != 0)
        FileTdBFacture(facture, -1.0, false);
}
