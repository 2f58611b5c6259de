/*
 * Keeps the list of a group's quotes, delivery notes and invoices: which rows it shows, in what
 * order and with what totals. Rebuild fills the rows from a pending quick filter, a pending
 * search, all documents or the selection mask, sorting each document in as it is read. Between
 * rebuilds, the FactureAdded, FactureChanged and FactureRemoved events adjust rows and totals one
 * document at a time. Rebuilds, single insertions and SetSort share the sort keys in mPrefs. The
 * destructor saves the rows through the group's totals object, and Open takes them back from it.
 */
#include "app/business/invoices/QLRUserFactures.h"

#include "app/group/analyses/QLRUserEcheancier.h"
#include "app/shell/QLRWindow.h"
#include "documents/group/QLRUserPreferences.h"
#include "documents/group/QLRUserSets.h"
#include "documents/group/QLRUserTotaux.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/objects/DocumentModelObjects.h"
#include "model/records/Facture.h"
#include "model/records/OperationRecords.h"

#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

namespace {

constexpr std::int16_t kWindowTitles = 360;
constexpr std::int16_t kFacturesWindowTitle = 75;
// Amounts are doubles, so a search accepts a difference below this limit instead of asking for
// equality.
constexpr double kAmountLimit = 0.0001;
constexpr std::uint8_t kSearchLength = 32;
// "Sélection des factures" (Mac Roman).
constexpr const char* kSavedListName = "S\x8Election des factures";

// The totals and the quick filter share this test, so both mean the same documents by unsettled.
bool IsUnsettledInvoice(const FactureHeader& header) {
    return header.etat == FactureHeader::kFacture && header.soldee == 0;
}

FacturesDataItem DocumentRow(std::uint32_t position) {
    FacturesDataItem row;
    row.type = FacturesDataItem::kDocument;
    row.id = position;
    return row;
}

// Month-and-year pairs compare as one number.
std::uint32_t MonthKey(std::uint16_t year, std::uint16_t month) {
    // The factor 100 leaves room for the month: December 2023 gives 202312, below 202401 for
    // January 2024.
    return std::uint32_t{year} * 100u + month;
}

// Read once by each list's constructor: a maker set later does not reach lists that exist already.
QLRFacturesCommandPartMaker gCommandPartMaker = nullptr;

}  // namespace

void SetFacturesCommandPartMaker(QLRFacturesCommandPartMaker maker) {
    gCommandPartMaker = maker;
}

// ---- Construction ---------------------------------------------------------------------------------

QLRUserFactures::QLRUserFactures(QLRUserPreferences& group, bool main)
    : QLRUserModule(group, 0, kModuleID), mMain(main) {
    mMask.selectionMode = 1;
    group.GetFacturesPrefs(mPrefs);
    if (mMain)
        group.SetKindModule(QLRUserPreferences::ModuleKind::kFactures, this);
    // Made last, so the maker receives a list whose preferences are loaded and which the group
    // already knows if it is the main one.
    if (gCommandPartMaker != nullptr)
        mCommandPart = gCommandPartMaker(*this);
}

QLRUserFactures::~QLRUserFactures() {
    // The part's panes and header go while the list is whole.
    mCommandPart.reset();
    // An exception leaving a destructor would end the program, so a failed save stops here and the
    // clean-up below still runs.
    try {
        SaveSavedList();
    } catch (...) {
        // A list that cannot be saved is rebuilt at the next opening.
    }
    QLRUserPreferences& group = GetUserPreferences();
    // Only the main list hands its settings back, and it empties the group's slot only if no other
    // list has taken it since.
    if (mMain) {
        group.SetFacturesPrefs(mPrefs);
        if (group.GetKindModule(QLRUserPreferences::ModuleKind::kFactures) == this)
            group.SetKindModule(QLRUserPreferences::ModuleKind::kFactures, nullptr);
    }
    // Both sets would otherwise go on sending messages to a destroyed list. The pointers are null
    // when Open did not get as far as following them.
    if (mFollowedMasks != nullptr)
        mFollowedMasks->RemoveListener(this);
    if (mFollowedTiers != nullptr)
        mFollowedTiers->RemoveListener(this);
    QLRFacturesSelMask::Dispose(mMask);
    QLRFacturesSelMask::Dispose(mFindMask);
}

void QLRUserFactures::SetCommandPart(std::unique_ptr<QLRUserFacturesCommandPart> part) {
    mCommandPart = std::move(part);
}

bool QLRUserFactures::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // The command part is asked first; the base class sees only what the part declines.
    if (mCommandPart != nullptr && mCommandPart->ValidateCommand(command, enabled, marked))
        return true;
    return QLRUserModule::ValidateCommand(command, enabled, marked);
}

bool QLRUserFactures::ProcessCommand(std::int32_t command) {
    if (mCommandPart != nullptr && mCommandPart->ProcessCommand(command))
        return true;
    return QLRUserModule::ProcessCommand(command);
}

bool QLRUserFactures::HandleListEvent(unsigned char character, std::uint16_t modifiers) {
    return mCommandPart != nullptr && mCommandPart->HandleListEvent(character, modifiers);
}

void QLRUserFactures::SetDevise(OSType code) {
    // Set before the base class is called, since GetDevise answers from this field.
    mPrefs.devise = code;
    QLRUserModule::SetDevise(code);
    if (mPopups != nullptr)
        mPopups->ShowDevise(code);
}

OSType QLRUserFactures::GetDevise() {
    return mPrefs.devise;
}

void QLRUserFactures::Open(CPWindow* window) {
    // Only reads the stored bytes into the group's totals object; RestoreListFromTotals takes the
    // rows out of it once the module is open.
    LoadSavedList();
    bool own = false;
    if (window == nullptr) {
        window = QLRWindow::MakeModuleWindow(*this, kWindowPositionID);
        own = true;
    }
    QLRUserModule::Open(window);
    if (RestoreListFromTotals()) {
        // Whether everything is shown is deduced from the counts: 40 rows for 40 documents set the
        // flag, 39 clear it. The next rebuild without a filter or search follows it.
        mShowAll = CountRows() == GetUserPreferences().CountFactures() ? 1 : 0;
        // The totals are added up again from the stored headers, as documents may have changed
        // since the list was saved.
        ComputeTotals();
        QLRUserModule::Broadcast(qlr_umod_message::kRebuilt);
    }
    SetListFontSize(mListFontSize);
    // Rows count from 1, so this selects the last one; an empty list has no row to select.
    if (mView != nullptr && CountRows() > 0)
        mView->SelectRow(CountRows());
    QLRUserPreferences& group = GetUserPreferences();
    // Kept as members because ListenToMessage recognises the senders by these pointers and the
    // destructor unregisters from them.
    mFollowedMasks = group.GetFacturesSelSet();
    mFollowedTiers = group.GetTiersSet();
    if (mFollowedMasks != nullptr)
        mFollowedMasks->AddListener(this, true);
    if (mFollowedTiers != nullptr)
        mFollowedTiers->AddListener(this, true);
    FillPopups();
    // Only a window made here is titled and shown; a window passed in stays in its caller's hands.
    if (own) {
        CPPString title = CPPString::FromStringList(kWindowTitles, kFacturesWindowTitle);
        Str255 name;
        GetUserGroupName(group, name);
        ReplaceParam(title.GetPtr(), 1, name);
        window->SetTitle(title.GetPtr());
        window->Show();
    }
}

// Relies on the followed sets, so Open calls it after assigning them.
void QLRUserFactures::FillPopups() {
    if (mPopups == nullptr)
        return;
    mPopups->FillShowPopup(mFollowedMasks);
    mPopups->FillColorModePopup(mPrefs.colorMode);
    mPopups->FillClientPopup(mFollowedTiers);
}

// ---- Order ------------------------------------------------------------------------------------------

QLRUserFactures::SortContext QLRUserFactures::MakeSortContext(HeaderCache* headers) const {
    // Takes a snapshot of keys and directions, so one sort or rebuild keeps to one order. The
    // context holds only a pointer to the header cache, which must outlive it; without a cache,
    // comparisons read the headers from the group.
    QLRUserPreferences& group = GetUserPreferences();
    return {static_cast<QLRUserServices*>(&group), &group, mPrefs.classement1, mPrefs.classement2,
            mPrefs.ascendant1 != 0, mPrefs.ascendant2 != 0, headers};
}

int QLRUserFactures::CompareWith(const SortContext& context, const FacturesDataItem& a, const FacturesDataItem& b) {
    const auto known = [](std::uint16_t type) {
        return type == FacturesDataItem::kDocument || type == FacturesDataItem::kGroup;
    };
    // Rows of other types have no document to compare, so the type number alone decides, and two
    // rows of the same such type are equal.
    if (!known(a.type) || !known(b.type))
        return (a.type > b.type) - (a.type < b.type);
    // A group row carries a document's position as its id. With equal ids it goes before the
    // document's own row, and no header needs reading.
    if (a.id == b.id) {
        if (a.type == b.type)
            return 0;
        return a.type == FacturesDataItem::kGroup ? -1 : 1;
    }
    // The cache serves only when it holds both headers; if either is missing, both are read from
    // the group.
    if (context.headers != nullptr) {
        const auto headerA = context.headers->find(a.id);
        const auto headerB = context.headers->find(b.id);
        if (headerA != context.headers->end() && headerB != context.headers->end())
            return CompareHeaders(context, headerA->second, headerB->second);
    }
    FactureHeader headerA;
    FactureHeader headerB;
    context.prefs->ReadFactureHeader(a.id, headerA);
    context.prefs->ReadFactureHeader(b.id, headerB);
    return CompareHeaders(context, headerA, headerB);
}

// Compares by the first key, then the second, each reversed when descending, then by criterion 1
// and last by data ID. Documents with different IDs thus never compare equal, which gives each a
// definite place whatever the order of insertion.
int QLRUserFactures::CompareHeaders(const SortContext& context, const FactureHeader& headerA,
                                    const FactureHeader& headerB) {
    int order = CompareFactureHeaders(context.group, headerA, context.group, headerB,
                                      static_cast<std::int16_t>(context.key1));
    if (!context.ascending1)
        order = -order;
    if (order == 0) {
        order = CompareFactureHeaders(context.group, headerA, context.group, headerB,
                                      static_cast<std::int16_t>(context.key2));
        if (!context.ascending2)
            order = -order;
    }
    // This tie-break stays ascending whatever directions were chosen for the two keys.
    if (order == 0)
        order = CompareFactureHeaders(context.group, headerA, context.group, headerB, 1);
    if (order == 0) {
        const std::uint32_t idA = headerA.header.dataID;
        const std::uint32_t idB = headerB.header.dataID;
        // Two comparisons rather than a subtraction, which would wrap on unsigned IDs: for 3 and 5
        // this gives 0 - 1 = -1.
        order = (idA > idB) - (idA < idB);
    }
    return order;
}

int QLRUserFactures::CompareItems(const FacturesDataItem& key, const FacturesDataItem& item, std::uint32_t,
                                  void* context) {
    // The context must point to a SortContext. Callers cast its const away to fit the callback's
    // signature; it is only read here.
    return CompareWith(*static_cast<const SortContext*>(context), key, item);
}

int QLRUserFactures::CompareRows(const FacturesDataItem& a, const FacturesDataItem& b) const {
    return CompareWith(MakeSortContext(), a, b);
}

void QLRUserFactures::InsertDocument(CPArray_T<FacturesDataItem>& rows, std::uint32_t position,
                                     const SortContext& context) {
    // The header enters the cache before the insertion, because CompareWith needs both documents
    // there. Without this, each comparison of a long rebuild would read two headers from the
    // group.
    if (context.headers != nullptr)
        context.prefs->ReadFactureHeader(position, (*context.headers)[position]);
    rows.InsertSorted(DocumentRow(position), const_cast<SortContext*>(&context), &CompareItems);
}

void QLRUserFactures::InsertDocumentRow(std::uint32_t position) {
    // No cache for a single row: the comparisons read the headers as the group holds them, so a
    // changed document must be stored before this is called to land in its right place.
    const SortContext context = MakeSortContext();
    mRows.InsertSorted(DocumentRow(position), const_cast<SortContext*>(&context), &CompareItems);
}

void QLRUserFactures::ReplaceRows(const CPArray_T<FacturesDataItem>& rows) {
    // The items pass through a plain vector, the form in which the array class hands out and takes
    // several items at once. An empty list skips both copies, as the vector's data() may then be
    // null.
    std::vector<FacturesDataItem> items(rows.GetCount());
    if (!items.empty())
        rows.CopyItemsTo(items.data());
    mRows.RemoveAll();
    if (!items.empty())
        mRows.AppendItems(static_cast<std::uint32_t>(items.size()), items.data());
}

// ---- Rebuild ----------------------------------------------------------------------------------------

void QLRUserFactures::BeginRebuild() {
    // Rows and totals are emptied together, so the totals do not describe rows that are gone.
    mRows.RemoveAll();
    mTotals = QLRFacturesTotals();
    QLRUserModule::BeginRebuild();
}

void QLRUserFactures::Rebuild() {
    QLRUserPreferences& group = GetUserPreferences();
    {
        // The batch covers the refill and the totals, and its scope closes before kRebuilt is
        // sent, so listeners find a finished list.
        CPStackArrayLoad batch(mRows);
        mTotals = QLRFacturesTotals();
        HeaderCache headers;
        const SortContext context = MakeSortContext(&headers);
        // The sources have a fixed precedence: quick filter, search, all documents, mask. A
        // pending flag is cleared before its pass runs and so serves one rebuild; the next falls
        // back to mShowAll or the mask.
        if (mQuickFilterPending != 0) {
            mQuickFilterPending = 0;
            RunQuickFilter();
        } else if (mSearchPending != 0) {
            mSearchPending = 0;
            RunSearch();
        } else if (mShowAll != 0) {
            CPArray_T<FacturesDataItem> rows(64);
            FactureHeader header;
            std::uint32_t position = 0;
            // The rows are gathered apart, and mRows is replaced only once the whole scan has
            // ended.
            for (bool more = group.FirstFacture(header, position); more; more = group.NextFacture(header, position))
                InsertDocument(rows, position, context);
            ReplaceRows(rows);
        } else {
            const CPDataEncoding encoding = CPDataEncoding::Native();
            Handle selection = nullptr;
            QLRUserServices& services = group;
            // When no selection can be built from the mask, the rows stay as they are and the
            // totals below are added up from them.
            if (QLRFacturesSelMask::BuildSelection(mMask, selection, encoding, services) && selection != nullptr) {
                CPArray_T<FacturesDataItem> rows(64);
                FactureHeader header;
                std::uint32_t position = 0;
                for (bool more = group.FirstFacture(header, position); more;
                     more = group.NextFacture(header, position))
                    if (QLRFacturesSelMask::Matches(services, header, selection, encoding))
                        InsertDocument(rows, position, context);
                ReplaceRows(rows);
            }
            // Reached on both outcomes, so a handle set by a BuildSelection that then returned
            // false is released too.
            DisposeHandleAndClear(selection);
        }
        // Follows the result, not the request: a mask or filter that lets every document through
        // turns the list into a full one.
        mShowAll = CountRows() == group.CountFactures() ? 1 : 0;
        ComputeTotals();
    }
    QLRUserModule::Broadcast(qlr_umod_message::kRebuilt);
}

void QLRUserFactures::RunQuickFilter() {
    QLRUserPreferences& group = GetUserPreferences();
    HeaderCache headers;
    const SortContext context = MakeSortContext(&headers);
    CPArray_T<FacturesDataItem> rows(64);
    FactureHeader header;
    std::uint32_t position = 0;
    for (bool more = group.FirstFacture(header, position); more; more = group.NextFacture(header, position))
        if (PassesQuickFilter(position, header))
            InsertDocument(rows, position, context);
    ReplaceRows(rows);
}

// Each criterion can only reject, and a document passes when none does; a criterion left at zero
// is off. The article test comes last because it alone reads the whole document from the group.
bool QLRUserFactures::PassesQuickFilter(std::uint32_t position, const FactureHeader& header) {
    const QLRFacturesQuickFilter& filter = mQuickFilter;
    switch (filter.kind) {
    // Kinds 1 and 2 look at the number as well as the state. A document in a later state that
    // still bears its quote number therefore passes as a quote.
    case 1:
        if (header.etat == 0 || header.no_devis[0] == 0)
            return false;
        break;
    case 2:
        if (header.etat < FactureHeader::kBonLivraison || header.no_bl[0] == 0)
            return false;
        break;
    case 3:
        if (header.etat != FactureHeader::kFacture)
            return false;
        break;
    default:
        break;
    }
    // Concerns invoices alone: documents in another state pass here with or without a quote
    // number.
    if (filter.quoteOrigin != 0 && header.etat == FactureHeader::kFacture && header.no_devis[0] == 0)
        return false;
    const CPDate date = header.GetDocumentDate();
    std::uint16_t year = GetCPDateYear(date);
    std::uint16_t month = GetCPDateMonth(date);
    // The document stores its accounting month without a year, so the year is worked out from that
    // month and the document's date.
    if (filter.byAccountingMonth != 0) {
        year = YearOfAttributionMonth(header.mois, date);
        month = header.mois;
    }
    const std::uint32_t key = MonthKey(year, month);
    // With an end given, both bounds are included: 11/2023 to 2/2024 keeps keys 202311 to 202402,
    // and an absent start gives key 0, which is no lower limit. With a start alone, only that one
    // month passes.
    if (filter.monthTo != 0 && filter.yearTo != 0) {
        if (key < MonthKey(filter.yearFrom, filter.monthFrom) || key > MonthKey(filter.yearTo, filter.monthTo))
            return false;
    } else if (filter.monthFrom != 0 && filter.yearFrom != 0) {
        if (key != MonthKey(filter.yearFrom, filter.monthFrom))
            return false;
    }
    // The unsettled choice wins when both are set; the due date is then not looked at.
    if (filter.unsettledOnly != 0) {
        if (!IsUnsettledInvoice(header))
            return false;
    } else if (filter.overdueOnly != 0) {
        if (!IsUnsettledInvoice(header) || GetCurrentCPDate() <= header.echeance)
            return false;
    }
    if (filter.client != 0 && header.client != static_cast<std::uint16_t>(filter.client))
        return false;
    if (filter.article != 0) {
        Facture facture;
        GetUserPreferences().ReadFacture(position, facture);
        bool found = false;
        // Lines count from 1 and the loop stops at the first one with the article. A document
        // without lines is rejected.
        for (std::uint32_t n = 1; n <= facture.CountLignes() && !found; ++n)
            found = facture.GetLigne(n).article == static_cast<std::uint16_t>(filter.article);
        if (!found)
            return false;
    }
    return true;
}

void QLRUserFactures::RunSearch() {
    QLRUserPreferences& group = GetUserPreferences();
    ConstStringPtr text = mSearchText;
    bool digits = false;
    bool slash = false;
    bool sign = false;
    // The characters decide how the text may be read: a date needs a digit and a slash, a number
    // needs a digit, and a plus or minus makes the sign of amounts count.
    for (int n = 1; n <= text[0]; ++n) {
        digits = digits || (text[n] >= '0' && text[n] <= '9');
        slash = slash || text[n] == '/';
        sign = sign || text[n] == '+' || text[n] == '-';
    }
    CPDate date = 0;
    bool hasDate = false;
    double number = 0;
    bool hasNumber = false;
    if (digits) {
        if (slash)
            hasDate = TextToCPDate(text, date, false) && date != 0;
        hasNumber = PStringToDouble(text, number);
    }
    const auto idNamed = [text](CPResourceSet* set) -> std::int32_t {
        // The text must name a record of the set; -1 marks that it does not. The five lookups are
        // done once, before the scan, so the documents are compared by ID and not by name.
        return set != nullptr && set->ExistsNamed(text) ? set->GetIDByName(text) : -1;
    };
    const std::int32_t mode = idNamed(group.GetModesSet());
    const std::int32_t affaire = idNamed(group.GetAffairesSet());
    const std::int32_t affectation = idNamed(group.GetAffectationsSet());
    const std::int32_t tiers = idNamed(group.GetTiersSet());
    const std::int32_t compte = idNamed(group.GetComptesSet());

    // Zero stands for no date and matches nothing, not even another zero.
    const auto sameDay = [](CPDate a, CPDate b) { return a != 0 && b != 0 && CompareCPDates(a, b, false) == 0; };
    const auto sameAmount = [&](double amount) {
        // Without a sign, sizes are compared: 100 finds both 100 and -100, while -100 finds only
        // -100.
        const double difference = sign ? amount - number : std::fabs(amount) - std::fabs(number);
        return difference > -kAmountLimit && difference < kAmountLimit;
    };
    const auto contains = [text](ConstStringPtr field) { return FindPString(field, text, false) != 0; };
    // Every document names its month among the same twelve: each name compared once.
    std::array<bool, 13> monthNamed{};
    for (std::uint16_t month = 1; month < monthNamed.size(); ++month) {
        Str255 name;
        GetMonthName(month, name);
        monthNamed[month] = name[0] != 0 && EqualPStrings(name, text, true);
    }
    // One match is enough, so the tests follow each other as alternatives and the first that
    // succeeds ends the work for the document.
    const auto passes = [&](const FactureHeader& header) {
        if (hasDate) {
            if (sameDay(date, header.date_devis) || sameDay(date, header.date_bl) || sameDay(date, header.date))
                return true;
            const CPDate reminders[] = {header.relance1, header.relance2, header.relance3};
            // Only reminders already counted are compared: relances 1 looks at relance1 alone,
            // while 5 stops at the three dates there are.
            for (int n = 0; n < 3 && n < header.relances; ++n)
                if (sameDay(date, reminders[n]))
                    return true;
        }
        if (hasNumber && (sameAmount(header.total_ht) || sameAmount(header.total_tva) || sameAmount(header.total_ttc)))
            return true;
        if (header.mode == mode || header.client == tiers || header.affaire == affaire ||
            header.affectation == affectation || header.compte == compte)
            return true;
        // These texts match on a part, unlike the names above: 12 finds a document numbered 2012.
        if (contains(header.libelle) || contains(header.reference) || contains(header.no_devis) ||
            contains(header.no_bl) || contains(header.numero))
            return true;
        // The bound keeps a month above 12 out of the array, and slot 0 was left false, so a
        // document without a month does not match.
        return header.mois < monthNamed.size() && monthNamed[header.mois];
    };

    HeaderCache headers;
    const SortContext context = MakeSortContext(&headers);
    CPArray_T<FacturesDataItem> rows(64);
    FactureHeader header;
    std::uint32_t position = 0;
    for (bool more = group.FirstFacture(header, position); more; more = group.NextFacture(header, position))
        if (passes(header))
            InsertDocument(rows, position, context);
    ReplaceRows(rows);
}

// ---- Totals -----------------------------------------------------------------------------------------

void QLRUserFactures::AddToTotals(const FactureHeader& header, int sign) {
    // The sign is 1 to add and -1 to take away. The count is unsigned, so the step is made in
    // signed arithmetic: 5 with -1 gives 4.
    mTotals.count = static_cast<std::uint64_t>(static_cast<std::int64_t>(mTotals.count) + sign);
    mTotals.totalHT += sign * header.total_ht;
    mTotals.totalTVA += sign * header.total_tva;
    mTotals.totalTTC += sign * header.total_ttc;
    // Depends on the state in the header passed, so a removal must be given the header that was
    // counted. With the header of an invoice settled since, its balance would stay in the
    // unsettled total.
    if (IsUnsettledInvoice(header)) {
        mTotals.unsettledCount = static_cast<std::uint64_t>(static_cast<std::int64_t>(mTotals.unsettledCount) + sign);
        mTotals.unsettledBalance += sign * header.solde;
    }
}

void QLRUserFactures::ComputeTotals() {
    mTotals = QLRFacturesTotals();
    FactureHeader header;
    std::uint32_t position = 0;
    std::uint32_t row = 0;
    // The iteration passes over group rows, so each listed document counts once and its group adds
    // nothing.
    for (bool more = FirstListedDocument(header, position, row); more;
         more = NextListedDocument(header, position, row))
        AddToTotals(header, 1);
}

std::vector<FacturesDataItem> QLRUserFactures::SelectedItems() {
    std::vector<FacturesDataItem> items;
    if (mView == nullptr)
        return items;
    for (const std::uint32_t index : mView->GetSelectedRows()) {
        // The view keeps its own row numbers, so each is checked against the list, whose rows run
        // from 1 to CountRows().
        if (index < 1 || index > CountRows())
            continue;
        FacturesDataItem row;
        mRows.GetItem(index, row);
        items.push_back(row);
    }
    return items;
}

// The amounts come from document rows alone, while the result counts all selected rows, group rows
// included.
std::uint32_t QLRUserFactures::GetSelectionTotals(double& totalHT, double& totalTTC) {
    totalHT = 0;
    totalTTC = 0;
    const std::vector<FacturesDataItem> rows = SelectedItems();
    for (const FacturesDataItem& row : rows) {
        if (row.type != FacturesDataItem::kDocument)
            continue;
        FactureHeader header;
        GetUserPreferences().ReadFactureHeader(row.id, header);
        totalHT += header.total_ht;
        totalTTC += header.total_ttc;
    }
    return static_cast<std::uint32_t>(rows.size());
}

void QLRUserFactures::WriteSelectedDocuments(CPImExStructure& fields, CPFormattedStream& writer) {
    QLRUserPreferences& group = GetUserPreferences();
    for (const FacturesDataItem& row : SelectedItems()) {
        if (row.type != FacturesDataItem::kDocument)
            continue;
        Facture facture;
        group.ReadFacture(row.id, facture);
        // The lines follow their document in the output; a document whose own fields are not
        // exported gets none of its lines written either.
        if (!group.ExportFactureFields(facture, fields, writer))
            continue;
        for (std::uint32_t n = 1; n <= facture.CountLignes(); ++n)
            group.ExportLigneFactureFields(facture.GetLigne(n), fields, writer);
    }
}

// ---- Rows -------------------------------------------------------------------------------------------

void QLRUserFactures::GetRow(std::uint32_t index, FacturesDataItem& row) const {
    mRows.GetItem(index, row);
}

void QLRUserFactures::SetRow(std::uint32_t index, const FacturesDataItem& row) {
    mRows.SetItem(index, row);
}

bool QLRUserFactures::NextListedDocument(FactureHeader& header, std::uint32_t& position, std::uint32_t& row) {
    // The row argument is the cursor: the row last returned, or 0 before the first. It advances
    // before reading, so callers pass it back untouched. At the end it lies one past the last row,
    // while header and position keep the last document's values.
    for (++row; row <= CountRows(); ++row) {
        FacturesDataItem item;
        mRows.GetItem(row, item);
        if (item.type != FacturesDataItem::kDocument)
            continue;
        position = item.id;
        GetUserPreferences().ReadFactureHeader(position, header);
        return true;
    }
    return false;
}

bool QLRUserFactures::FirstListedDocument(FactureHeader& header, std::uint32_t& position, std::uint32_t& row) {
    row = 0;
    return NextListedDocument(header, position, row);
}

// Looks through the rows from the top, as their sort order says nothing about positions. The index
// is left alone when the document is not listed.
bool QLRUserFactures::FindDocumentRow(std::uint32_t position, std::uint32_t& index) const {
    for (std::uint32_t n = 1; n <= mRows.GetCount(); ++n) {
        FacturesDataItem item;
        mRows.GetItem(n, item);
        if (item.type == FacturesDataItem::kDocument && item.id == position) {
            index = n;
            return true;
        }
    }
    return false;
}

bool QLRUserFactures::SelectDocument(std::uint32_t position) {
    std::uint32_t index = 0;
    if (!FindDocumentRow(position, index))
        return false;
    if (mView != nullptr)
        mView->SelectRow(index);
    // True means the document is listed, even when there is no view to select it in.
    return true;
}

// Goes through DocumentAdded, so a document that was missing is also counted and selected. One
// already listed leaves the selection as it is.
void QLRUserFactures::EnsureListed(std::uint32_t position) {
    std::uint32_t index = 0;
    if (FindDocumentRow(position, index))
        return;
    FactureHeader header;
    GetUserPreferences().ReadFactureHeader(position, header);
    DocumentAdded(position, header);
}

void QLRUserFactures::RemoveFromList(std::uint32_t position) {
    std::uint32_t index = 0;
    if (!FindDocumentRow(position, index))
        return;
    // Removal subtracts this header's figures from the totals, so it is read from the group first.
    FactureHeader header;
    GetUserPreferences().ReadFactureHeader(position, header);
    DocumentRemoved(position, header);
    // The document still exists in the group, so the list no longer shows everything; left set,
    // the flag would bring it back at the next rebuild.
    mShowAll = 0;
}

// ---- Incremental updates ------------------------------------------------------------------------

bool QLRUserFactures::RemoveDocumentRows(std::uint32_t position, const FactureHeader& header) {
    bool removed = false;
    // Goes from the end so that a removal does not shift rows still to be visited. Rows start at
    // 1, so the unsigned counter stops at 0 without wrapping.
    for (std::uint32_t n = mRows.GetCount(); n >= 1; --n) {
        FacturesDataItem item;
        mRows.GetItem(n, item);
        if (item.type == FacturesDataItem::kDocument && item.id == position) {
            mRows.RemoveItemAt(n);
            // Subtracted once for each row removed, as ComputeTotals adds once for each row.
            AddToTotals(header, -1);
            removed = true;
        }
    }
    return removed;
}

void QLRUserFactures::DocumentAdded(std::uint32_t position, const FactureHeader& header) {
    std::uint32_t index = 0;
    // The check keeps a document announced twice from being listed and counted twice. No filter or
    // mask is applied: a new document appears whatever the list is limited to.
    if (!FindDocumentRow(position, index)) {
        InsertDocumentRow(position);
        AddToTotals(header, 1);
    }
    SelectDocument(position);
}

void QLRUserFactures::DocumentChanged(std::uint32_t position, const FactureHeader& former,
                                      const FactureHeader& current) {
    {
        CPStackArrayLoad batch(mRows);
        // The row is taken out and sorted in again, since the change may have moved it. The totals
        // lose the former header and gain the current one: a total_ht going from 100 to 120 raises
        // the sum by 20. The document is listed afterwards even if it was not before.
        RemoveDocumentRows(position, former);
        InsertDocumentRow(position);
        AddToTotals(current, 1);
    }
    SelectDocument(position);
}

void QLRUserFactures::DocumentRemoved(std::uint32_t position, const FactureHeader& header) {
    // The show-all flag stays as it is, unlike in RemoveFromList, because the group loses the
    // document as well.
    RemoveDocumentRows(position, header);
}

void QLRUserFactures::FactureAdded(std::uint32_t position, const Facture& facture) {
    // The list and its totals are brought up to date before the base class gets the event; the two
    // methods below keep the same order.
    DocumentAdded(position, facture.header);
    QLRUserModule::FactureAdded(position, facture);
}

void QLRUserFactures::FactureChanged(std::uint32_t position, const Facture& former, const Facture& current) {
    DocumentChanged(position, former.header, current.header);
    QLRUserModule::FactureChanged(position, former, current);
}

void QLRUserFactures::FactureRemoved(std::uint32_t position, const Facture& facture) {
    DocumentRemoved(position, facture.header);
    QLRUserModule::FactureRemoved(position, facture);
}

// ---- What is listed -----------------------------------------------------------------------------

void QLRUserFactures::ShowAll() {
    mShowAll = 1;
    Rebuild();
}

void QLRUserFactures::SetMask(const QLRFacturesSelMask& mask) {
    QLRFacturesSelMask::Copy(mMask, mask);
    // Cleared before the rebuild, which would otherwise list all documents without looking at the
    // mask.
    mShowAll = 0;
    Rebuild();
}

bool QLRUserFactures::ApplySavedMask(std::int16_t id) {
    // The cast gives null both for an absent set and for a set of another type, and the one test
    // below covers the two.
    auto* masks = dynamic_cast<QLRUserFacturesSelSet*>(GetUserPreferences().GetFacturesSelSet());
    QLRFacturesSelMask saved;
    if (masks == nullptr || !masks->GetMask(id, saved))
        return false;
    QLRFacturesSelMask::Copy(mMask, saved);
    // The mask just copied stays valid after this: Copy gives mMask contents of its own, and each
    // mask is disposed of separately.
    QLRFacturesSelMask::Dispose(saved);
    mShowAll = 0;
    Rebuild();
    return true;
}

// The mask is filled in either way; the result is false when the whole group is listed.
bool QLRUserFactures::GetMask(QLRFacturesSelMask& mask) {
    QLRFacturesSelMask::Copy(mask, mMask);
    return mShowAll == 0;
}

void QLRUserFactures::SetQuickFilter(const QLRFacturesQuickFilter& filter) {
    mQuickFilter = filter;
    // The flag makes the next rebuild, here the one that follows at once, use the filter. Later
    // rebuilds do not apply it again.
    mQuickFilterPending = 1;
    Rebuild();
}

void QLRUserFactures::SetSearchText(ConstStringPtr text) {
    CopyPString(mSearchText, text, kSearchLength);
    // An empty text ends the search and lists everything, so RunSearch has at least one character
    // to work with.
    if (mSearchText[0] == 0) {
        ShowAll();
    } else {
        mSearchPending = 1;
        Rebuild();
    }
    if (mView != nullptr)
        mView->Refresh();
}

// ---- Order and display --------------------------------------------------------------------------

void QLRUserFactures::SetSort(std::uint16_t key1, bool ascending1, std::uint16_t key2, bool ascending2) {
    mPrefs.classement1 = key1;
    mPrefs.classement2 = key2;
    // The directions are the list's too: the next rebuild keeps them.
    mPrefs.ascendant1 = ascending1 ? 1 : 0;
    mPrefs.ascendant2 = ascending2 ? 1 : 0;
    SortContext context = MakeSortContext();
    // Sorts the rows in place, without choosing documents again. The settings are saved and
    // announced after it, so listeners find the rows in the new order.
    mRows.Sort(&context, &CompareItems);
    SetFacturesPrefs(mPrefs);
    Broadcast(qlr_facs_message::kSortChanged, &mPrefs);
}

void QLRUserFactures::GetSort(std::uint16_t& key1, bool& ascending1, std::uint16_t& key2, bool& ascending2) const {
    key1 = mPrefs.classement1;
    ascending1 = mPrefs.ascendant1 != 0;
    key2 = mPrefs.classement2;
    ascending2 = mPrefs.ascendant2 != 0;
}

void QLRUserFactures::SavePrefs() {
    SetFacturesPrefs(mPrefs);
}

void QLRUserFactures::SetFacturesPrefs(const QLRUserFacturesPrefs& prefs) {
    // SetSort and SavePrefs pass mPrefs itself, and memcpy must not be given overlapping memory.
    if (&prefs != &mPrefs)
        std::memcpy(static_cast<void*>(&mPrefs), &prefs, sizeof mPrefs);
    // ListenToMessage overwrites mPrefs on kFacturesChanged, so the group is given a copy that
    // cannot change under it.
    const QLRUserFacturesPrefs copy = mPrefs;
    GetUserPreferences().SetFacturesPrefs(copy);
}

void QLRUserFactures::SetColorMode(std::uint8_t mode) {
    mPrefs.colorMode = mode;
    SavePrefs();
    Broadcast(qlr_facs_message::kDisplayChanged, &mPrefs);
}

void QLRUserFactures::SetPrintOptions(bool break1, bool break2, std::uint16_t font, std::uint16_t size) {
    mPrefs.printRupture1 = break1 ? 1 : 0;
    mPrefs.printRupture2 = break2 ? 1 : 0;
    mPrefs.printFont = font;
    mPrefs.printSize = size;
    SavePrefs();
    Broadcast(qlr_facs_message::kPrintChanged, &mPrefs);
}

void QLRUserFactures::SetListFont(std::uint16_t font) {
    // Held by the list alone: unlike the colour mode, the font and its size are not written to the
    // preferences.
    mListFont = font;
    Broadcast(qlr_facs_message::kDisplayChanged, &mPrefs);
}

void QLRUserFactures::SetListFontByName(ConstStringPtr name) {
    SetListFont(static_cast<std::uint16_t>(GetFontNumber(name)));
}

void QLRUserFactures::SetListFontSize(std::uint16_t size) {
    mListFontSize = size;
    if (mView != nullptr)
        mView->SetRowHeight(static_cast<std::int16_t>(size + 5));
    Broadcast(qlr_facs_message::kDisplayChanged, &mPrefs);
}

void QLRUserFactures::NotifyDisplayChanged() {
    // Sent without the settings the other display messages carry, so a listener must accept a null
    // parameter.
    Broadcast(qlr_facs_message::kRefresh, nullptr);
}

// ---- Find ---------------------------------------------------------------------------------------

void QLRUserFactures::SetFindMask(const QLRFacturesSelMask& mask) {
    QLRFacturesSelMask::Copy(mFindMask, mask);
    mFindMaskSet = 1;
    // A negative start means from the top, so a new mask selects its first match in the list.
    FindNext(-1);
}

bool QLRUserFactures::FindNext(std::int32_t start) {
    const CPDataEncoding encoding = CPDataEncoding::Native();
    Handle selection = nullptr;
    QLRUserServices& services = GetUserPreferences();
    // A mask that gives no selection ends like a search without a match: a beep and false, with
    // the handle released in case it was set.
    if (!QLRFacturesSelMask::BuildSelection(mFindMask, selection, encoding, services) || selection == nullptr) {
        DisposeHandleAndClear(selection);
        Beep();
        return false;
    }
    bool found = false;
    FactureHeader header;
    std::uint32_t position = 0;
    // The search begins after this row: start 4 looks from row 5, and a negative start from row 1.
    // It ends at the last row without going round to the top.
    std::uint32_t row = start < 0 ? 0 : static_cast<std::uint32_t>(start);
    for (bool more = NextListedDocument(header, position, row); more && !found;
         more = !found && NextListedDocument(header, position, row)) {
        if (QLRFacturesSelMask::Matches(services, header, selection, encoding)) {
            found = true;
            if (mView != nullptr)
                mView->SelectRow(row);
        }
    }
    DisposeHandleAndClear(selection);
    if (!found)
        Beep();
    return found;
}

// ---- The saved list -----------------------------------------------------------------------------

bool QLRUserFactures::IsLiveDocument(std::uint32_t position) const {
    try {
        FactureHeader header;
        GetUserPreferences().ReadFactureHeader(position, header);
        // A deleted document can still be readable, so its mark is checked. A position that cannot
        // be read at all throws, and counts as not live too.
        return header.header.deleted == 0;
    } catch (...) {
        return false;
    }
}

void QLRUserFactures::StoreListInTotals() {
    QLRUserTotaux* totaux = GetUserPreferences().GetUserTotaux();
    if (totaux == nullptr)
        return;
    // The rows are stored as mRows holds them, so the groups are expanded before the copy is
    // taken.
    if (mPrefs.regroupement != 0)
        ExpandAllGroups();
    // Emptied first, so the totals object holds this list alone.
    totaux->ClearFacturesData();
    CPArray_T<FacturesDataItem> rows(64);
    std::vector<FacturesDataItem> items(mRows.GetCount());
    if (!items.empty()) {
        mRows.CopyItemsTo(items.data());
        rows.AppendItems(static_cast<std::uint32_t>(items.size()), items.data());
    }
    totaux->AddFacturesData(rows);
}

void QLRUserFactures::SaveSavedList() {
    QLRUserPreferences& group = GetUserPreferences();
    QLRUserTotaux* totaux = group.GetUserTotaux();
    CPResourceSet* prefs = group.GetPreferencesSet();
    CPResourceStorage* storage = group.GetStorage();
    if (totaux == nullptr || prefs == nullptr || storage == nullptr)
        return;
    StoreListInTotals();
    CPDataEncoding encoding;
    // The bytes are written in the storage's own encoding, which is recorded with the resource so
    // that LoadSavedList can hand it to the reader.
    storage->GetEncoding(encoding);
    CPHandleStream stream(true, true);
    totaux->WriteToStream(stream, encoding);
    Handle bytes = stream.GetHandle();
    const std::uint32_t size = CPGetHandleSize(bytes);
    const void* data = size != 0 ? static_cast<const void*>(bytes->data) : nullptr;
    CPPString name = CPPString::FromCString(kSavedListName);
    // An existing resource is overwritten under its ID; the name is needed only when it is first
    // added.
    if (prefs->Exists(kSavedListID))
        prefs->WriteResource(kSavedListID, encoding, data, size);
    else
        prefs->AddResource(kSavedListID, encoding, name.GetPtr(), data, size);
}

void QLRUserFactures::LoadSavedList() {
    QLRUserPreferences& group = GetUserPreferences();
    QLRUserTotaux* totaux = group.GetUserTotaux();
    CPResourceSet* prefs = group.GetPreferencesSet();
    if (totaux == nullptr || prefs == nullptr)
        return;
    try {
        if (!prefs->Exists(kSavedListID))
            return;
        const std::uint32_t size = prefs->GetResourceSize(kSavedListID);
        std::vector<std::uint8_t> bytes(size);
        CPDataEncoding encoding;
        const std::uint32_t read = prefs->ReadResource(kSavedListID, encoding, bytes.data(), size);
        // The stream spans the bytes actually read, not the size announced, and reads them in the
        // encoding that came with the resource.
        CPPtrStream stream(static_cast<const void*>(bytes.data()), read);
        totaux->ReadFromStream(stream, encoding);
    } catch (...) {
        // A damaged saved list is simply rebuilt.
    }
}

bool QLRUserFactures::RestoreListFromTotals() {
    QLRUserTotaux* totaux = GetUserPreferences().GetUserTotaux();
    CPArray_T<FacturesDataItem> saved(64);
    // False when there is no saved list to take; the rows are then untouched, and Open skips its
    // totals and broadcast.
    if (totaux == nullptr || !totaux->TakeFacturesData(saved))
        return false;
    CPArray_T<FacturesDataItem> rows(64);
    std::set<std::pair<std::uint16_t, std::uint32_t>> shown;
    for (std::uint32_t n = 1; n <= saved.GetCount(); ++n) {
        FacturesDataItem row;
        saved.GetItem(n, row);
        // A saved position may point to a document deleted since. Group rows carry a document's
        // position too, so they are checked the same way.
        if ((row.type != FacturesDataItem::kDocument && row.type != FacturesDataItem::kGroup) ||
            !IsLiveDocument(row.id))
            continue;
        // A row shown twice would count its document twice. (The row is packed: its fields are
        // copied out before a reference is taken.)
        const std::uint16_t type = row.type;
        const std::uint32_t id = row.id;
        // The type is part of the key, so a group row 7 and a document row 7 both stay, while a
        // second document row 7 is dropped.
        if (shown.insert({type, id}).second)
            rows.AddItem(row);
    }
    {
        CPStackArrayLoad batch(mRows);
        ReplaceRows(rows);
    }
    // Needs the restored rows in place, so it comes after the batch is closed.
    ApplyGroupStates();
    return true;
}

// ---- Account of a document ----------------------------------------------------------------------

bool QLRUserFactures::OpenDocumentAccount(std::int16_t compteID, bool openWhenClosed, QLRCompte*& compte) {
    // Cleared first, so a document without an account, or with one the group cannot find, leaves
    // the caller a null pointer.
    compte = nullptr;
    QLRUserPreferences& group = GetUserPreferences();
    std::int32_t index = 0;
    if (compteID == 0 || !group.GetCompteIndex(compteID, index))
        return false;
    CPFileSpec file;
    if (!group.GetCompteFileSpec(index, file, 0))
        return false;
    // An account already open is handed back as it is; OpenCompte is reached only for a closed
    // one, and only if the caller allows it.
    if (group.FindOpenCompteByFileSpec(file, compte) && compte != nullptr)
        return true;
    if (!openWhenClosed)
        return false;
    compte = group.OpenCompte(index, false);
    return compte != nullptr;
}

// ---- Scripts ------------------------------------------------------------------------------------

bool QLRUserFactures::CountElements(OSType elementClass, std::int32_t& count) {
    if (elementClass != QLRFactureModelObject::kClass)
        return QLRUserModule::CountElements(elementClass, count);
    count = 0;
    // Group rows are left out, so the count agrees with the indexes GetElement accepts.
    for (std::uint32_t n = 1; n <= CountRows(); ++n) {
        FacturesDataItem row;
        mRows.GetItem(n, row);
        count += row.type == FacturesDataItem::kDocument ? 1 : 0;
    }
    return true;
}

bool QLRUserFactures::GetElement(OSType elementClass, std::int32_t index, CPModelObject*& element) {
    if (elementClass != QLRFactureModelObject::kClass)
        return QLRUserModule::GetElement(elementClass, index, element);
    FactureHeader header;
    std::uint32_t position = 0;
    std::uint32_t row = 0;
    for (bool more = FirstListedDocument(header, position, row); more; more = NextListedDocument(header, position, row))
        if (--index == 0) {
            element = new QLRFactureModelObject(this, &GetUserPreferences(), position);
            return true;
        }
    return false;
}

// ---- Messages -----------------------------------------------------------------------------------

void QLRUserFactures::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) {
    QLRUserPreferences& group = GetUserPreferences();
    // The numbers have their meaning only for this kind and this sender, so both are tested before
    // the switch.
    if (kind == qlr_user_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(&group)) {
        switch (number) {
        case qlr_user_message::kChangesBegin:
            // Opens a load that kChangesEnd closes, so a run of changes reaches the rows as one
            // batch; the two messages must come in pairs.
            mRows.BeginLoad();
            break;
        case qlr_user_message::kChangesEnd:
            mRows.EndLoad();
            break;
        case qlr_user_message::kFacturesChanged:
            // The parameter must point to a whole QLRUserFacturesPrefs. The list's own settings
            // are skipped, as they need no copy and memcpy may not overlap.
            if (parameter != nullptr && parameter != &mPrefs)
                std::memcpy(static_cast<void*>(&mPrefs), parameter, sizeof mPrefs);
            break;
        default:
            break;
        }
    } else if (kind == FourCC("RSRC") && mPopups != nullptr) {
        // The sender decides which popup is filled again. A set that was never followed is null
        // and matches no sender.
        if (&broadcaster == static_cast<CPBroadcaster*>(mFollowedMasks))
            mPopups->FillShowPopup(mFollowedMasks);
        else if (&broadcaster == static_cast<CPBroadcaster*>(mFollowedTiers))
            mPopups->FillClientPopup(mFollowedTiers);
    }
    // The base class gets each message, including those handled above.
    QLRUserModule::ListenToMessage(broadcaster, kind, number, parameter);
}
