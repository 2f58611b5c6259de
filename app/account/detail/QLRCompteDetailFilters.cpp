/*
 * Filters that choose which lines of one account a detail shows, and what text describes the
 * choice. Fill loads the lines, the Accept methods judge operations and split lines one at a time,
 * and ListenToMessage passes later changes of the account on to FollowCompteMessage, so the detail
 * follows the account without a full reload. Subclasses mostly narrow the choice by putting a test
 * of their own before the parent's: month, range of months, statement, module or security.
 * Searches, filter sheets and category analyses instead attach themselves as an add-on once their
 * bases are built. Closing the account closes the detail, and the filter goes with it.
 */
#include "app/account/detail/QLRCompteDetailFilters.h"

#include "app/account/QLRCompteModule.h"
#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteMessages.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRContainerServices.h"

namespace {

// Codes given to SetKind. Constructors run from the base outwards, so the most derived class that
// calls SetKind does so last: a QLRCompteSoldeDetailFilter passes through 1, 2 and 3 before it
// ends with 4. A subclass that makes no call keeps its parent's code.
constexpr std::int16_t kKindCompte = 1;
constexpr std::int16_t kKindSum = 2;
constexpr std::int16_t kKindTotal = 3;
constexpr std::int16_t kKindSolde = 4;
constexpr std::int16_t kKindMonth = 5;
constexpr std::int16_t kKindMonths = 6;
constexpr std::int16_t kKindTitres = 8;
constexpr std::int16_t kKindList = 9;
constexpr std::int16_t kKindBilan = 10;
constexpr std::int16_t kKindFiltres = 11;
constexpr std::int16_t kKindSelection = 12;

// The result is an empty string when the set is null, when the id is 0, which stands for no
// record, or when the set no longer holds that id. Callers can therefore describe a record that
// has since been removed without testing for it first.
CPPString NameInSet(CPResourceSet* set, std::int16_t id) {
    CPPString name;
    if (set != nullptr && id != 0 && set->Exists(id))
        set->GetName(id, name.GetPtr());
    return name;
}

// The limit of 255 is the longest text a Pascal string can hold, since its length sits in one
// byte. The buffer passed in must be a full Str255.
void CopyText(StringPtr text, const CPPString& words) {
    CopyPString(text, words.GetPtr(), 255);
}

// The base description of the filter, as a text to append to.
CPPString BaseDescription(QLRDetailFilter& filter) {
    Str255 text;
    // The qualified name switches off virtual dispatch. The overrides of GetDescription call this
    // helper, so an ordinary virtual call would come straight back to them and recurse without
    // end.
    filter.QLRDetailFilter::GetDescription(text);
    return CPPString::FromPString(text);
}

}  // namespace

// ---- The account ----

QLRCompteDetailFilter::QLRCompteDetailFilter(QLRCompte& compte, bool vatApart, bool splitLines, std::uint16_t mask,
                                             std::uint8_t side, std::uint8_t basis)
    : QLRDetailFilter(vatApart, splitLines, mask, side, basis), mCompte(&compte) {
    SetKind(kKindCompte);
    // The filter listens to two sources: the account, for changes to its operations, and the
    // container, which is the one that announces that an account is closed. An account may have no
    // container, hence the test.
    compte.AddListener(this);
    if (QLRContainerServices* container = compte.GetContainer())
        container->GetContainerBroadcaster().AddListener(this);
}

QLRCompteDetailFilter::~QLRCompteDetailFilter() = default;

// Both sides are compared as CPBroadcaster addresses. The cast matters if the account has several
// bases, because the address of its broadcaster part may then differ from that of the whole
// object.
bool QLRCompteDetailFilter::IsOwnCompte(CPBroadcaster& broadcaster) const {
    return &broadcaster == static_cast<CPBroadcaster*>(mCompte);
}

// Returns true only when the filter's own account was closed, and the caller must then return at
// once without reading a member, as the filter is already gone. The parameter is cast to an
// account only after kind and number have matched, because other messages carry other records in
// it.
bool QLRCompteDetailFilter::HandleCompteClosed(OSType kind, std::int32_t number, void* parameter) {
    if (kind != qlr_cont_message::kKind || number != qlr_cont_message::kCompteClosed ||
        static_cast<QLRCompte*>(parameter) != mCompte)
        return false;
    // The detail deletes this filter: nothing of it may be touched afterwards.
    CloseDetail();
    return true;
}

void QLRCompteDetailFilter::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                            void* parameter) {
    // This comes before the other test because a closing can delete the filter, and IsOwnCompte
    // reads mCompte.
    if (HandleCompteClosed(kind, number, parameter))
        return;
    if (kind == qlr_compte_message::kKind && IsOwnCompte(broadcaster))
        FollowCompteMessage(*mCompte, number, parameter);
}

void QLRCompteDetailFilter::GetName(StringPtr text) {
    // The cast selects the GetName of the QLRCompteServices base, so the filter bears the name of
    // the account itself and its criteria appear only in GetDescription.
    static_cast<QLRCompteServices*>(mCompte)->GetName(text);
}

void QLRCompteDetailFilter::Fill() {
    FillFromAccount(*mCompte);
}

// The account is compared first, by identity, so an operation of another account is refused before
// the mask, side and other base criteria are looked at. The three methods that follow keep the
// same order for VAT and for split lines.
bool QLRCompteDetailFilter::AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) {
    return &compte == mCompte && QLRDetailFilter::AcceptOperation(compte, id, operation);
}

bool QLRCompteDetailFilter::AcceptOperationVAT(QLRCompte& compte, std::uint32_t id, const Operation& operation) {
    return &compte == mCompte && QLRDetailFilter::AcceptOperationVAT(compte, id, operation);
}

bool QLRCompteDetailFilter::AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                            std::uint32_t splitId, const SousOperation& split) {
    return &compte == mCompte && QLRDetailFilter::AcceptSplitLine(compte, id, operation, splitId, split);
}

bool QLRCompteDetailFilter::AcceptSplitLineVAT(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                               std::uint32_t splitId, const SousOperation& split) {
    return &compte == mCompte && QLRDetailFilter::AcceptSplitLineVAT(compte, id, operation, splitId, split);
}

CPResourceSet* QLRCompteDetailFilter::GetColumnsSet() {
    return mCompte->GetListColumnsSet();
}

// ---- Sums, totals, balances ----

QLRCompteSumDetailFilter::QLRCompteSumDetailFilter(QLRCompte& compte, bool vatApart, bool splitLines,
                                                   std::uint16_t mask, std::uint8_t side)
    : QLRCompteDetailFilter(compte, vatApart, splitLines, mask, side, 2) {
    // Sums pass 2 as their basis to the parent, the value that QLRCompteListDetailFilter::Accepts
    // takes for both VAT and non-VAT lines, so their callers have no basis to choose.
    SetKind(kKindSum);
}

QLRCompteTotalDetailFilter::QLRCompteTotalDetailFilter(QLRCompte& compte, bool vatApart, bool splitLines,
                                                       std::uint16_t mask, std::uint8_t side)
    : QLRCompteSumDetailFilter(compte, vatApart, splitLines, mask, side) {
    SetKind(kKindTotal);
}

// A total has to start from the opening balances and the gains on securities, so those lines go in
// before the parent adds the operations. The gains are kept in mGains because a later
// kTitresSoldes message brings only the new values, and the old ones are needed to replace the
// lines.
void QLRCompteTotalDetailFilter::FillFromAccount(QLRCompte& compte) {
    CPStackArrayLoad batch(GetItems());
    MontantSet reports{};
    compte.GetReport(reports);
    compte.GetTitresSoldes(mGains);
    // The order is fixed by the status number that indexes both arrays: 0 is prevu, 1 is engage
    // and 2 is pointe. Reordering them would put amounts under the wrong status.
    const double reportsBy[3] = {reports.prevu, reports.engage, reports.pointe};
    const double gainsBy[3] = {mGains.prevu, mGains.engage, mGains.pointe};
    // Each status's opening balance, then its gain, reconciled first.
    for (std::int8_t status = 2; status >= 0; --status) {
        // Bit n of the mask stands for status n. With a mask of 6, statuses 2 and 1 get their
        // lines and status 0 is skipped.
        if ((GetStatusMask() & (1u << status)) == 0)
            continue;
        // The line types count the other way from the statuses: status 2 gives offset 0, hence
        // kReportPointe itself, status 1 gives 1 and status 0 gives 2. The types for reports and
        // for gains must therefore both stay consecutive, in the order pointe, engage, prevu.
        const auto offset = static_cast<std::uint8_t>(2 - status);
        GetDetail()->AddItem(static_cast<std::uint8_t>(qlr_detail_line::kReportPointe + offset), &compte, 0, 0, 0,
                             status, false, false, reportsBy[status]);
        GetDetail()->AddItem(static_cast<std::uint8_t>(qlr_detail_line::kGainPointe + offset), &compte, 0, 0, 0,
                             status, false, false, gainsBy[status]);
    }
    QLRCompteDetailFilter::FillFromAccount(compte);
}

// Opening balances and gains are not operations, so their two messages are handled here by
// replacing the lines concerned. Everything else goes to the parent, including the closing of the
// account and messages that arrive while there is no detail.
void QLRCompteTotalDetailFilter::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                                 void* parameter) {
    if (kind == qlr_compte_message::kKind && IsOwnCompte(broadcaster) && GetDetail() != nullptr) {
        if (number == qlr_compte_message::kReportsChanged) {
            const auto* record = static_cast<const QLRReportsMessage*>(parameter);
            // This message carries both the former and the current amounts, so nothing about the
            // reports has to be remembered between messages.
            ReplaceBalanceLines(GetCompte(), qlr_detail_line::kReportPointe, record->former, *record->current);
            return;
        }
        if (number == qlr_compte_message::kTitresSoldes) {
            const auto* record = static_cast<const QLRTitresSoldesMessage*>(parameter);
            // The copy must be taken before mGains is overwritten. Otherwise the former and the
            // new amounts would be the same, and the change could not be told from them.
            const MontantSet former = mGains;
            mGains = record->soldes;
            ReplaceBalanceLines(GetCompte(), qlr_detail_line::kGainPointe, former, mGains);
            return;
        }
    }
    QLRCompteDetailFilter::ListenToMessage(broadcaster, kind, number, parameter);
}

QLRCompteSoldeDetailFilter::QLRCompteSoldeDetailFilter(QLRCompte& compte, bool vatApart, bool splitLines,
                                                       std::uint16_t mask, std::uint8_t side)
    : QLRCompteTotalDetailFilter(compte, vatApart, splitLines, mask, side) {
    SetKind(kKindSolde);
}

// The name of the balance for the chosen statuses takes the place of the base description, where
// the month filters add to it.
void QLRCompteSoldeDetailFilter::GetDescription(StringPtr text) {
    CopyText(text, qlr_detail_text::BalanceName(GetStatusMask()));
}

// ---- Months ----

QLRCompteMonthDetailFilter::QLRCompteMonthDetailFilter(QLRCompte& compte, bool vatApart, bool splitLines,
                                                       std::uint16_t mask, std::uint8_t side, std::uint8_t basis,
                                                       std::uint16_t month, std::uint16_t year)
    : QLRCompteDetailFilter(compte, vatApart, splitLines, mask, side, basis), mMonth(month), mYear(year) {
    SetKind(kKindMonth);
}

void QLRCompteMonthDetailFilter::GetDescription(StringPtr text) {
    CPPString words = BaseDescription(*this);
    qlr_detail_text::AppendMonthYearText(words, mMonth, mYear);
    CopyText(text, words);
}

// An operation stores its attribution month without a year, so the year is worked out from that
// month and the operation's date. For a filter on month 1 of 2024, an operation with mois 1 passes
// only if that calculation gives 2024. The month is compared first, which spares the calculation
// for the others.
bool QLRCompteMonthDetailFilter::InMonth(std::uint16_t mois, CPDate date) const {
    return mois == mMonth && YearOfAttributionMonth(mois, date) == mYear;
}

bool QLRCompteMonthDetailFilter::AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) {
    return InMonth(operation.mois, operation.date) && QLRCompteDetailFilter::AcceptOperation(compte, id, operation);
}

bool QLRCompteMonthDetailFilter::AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                                 std::uint32_t splitId, const SousOperation& split) {
    // A split line has an attribution month of its own, which may differ from its operation's, but
    // the date that settles the year is the operation's. One operation can thus have split lines
    // in different months.
    return InMonth(split.mois, operation.date) &&
           QLRCompteDetailFilter::AcceptSplitLine(compte, id, operation, splitId, split);
}

QLRCompteMonthsDetailFilter::QLRCompteMonthsDetailFilter(QLRCompte& compte, bool vatApart, bool splitLines,
                                                         std::uint16_t mask, std::uint8_t side, std::uint8_t basis,
                                                         std::uint16_t firstMonth, std::uint16_t firstYear,
                                                         std::uint16_t lastMonth, std::uint16_t lastYear)
    : QLRCompteDetailFilter(compte, vatApart, splitLines, mask, side, basis),
      mFirstMonth(firstMonth),
      mFirstYear(firstYear),
      mLastMonth(lastMonth),
      mLastYear(lastYear) {
    SetKind(kKindMonths);
}

void QLRCompteMonthsDetailFilter::GetDescription(StringPtr text) {
    CPPString words = BaseDescription(*this);
    qlr_detail_text::AppendMonthRangeText(words, mFirstMonth, mFirstYear, mLastMonth, mLastYear);
    CopyText(text, words);
}

// Both ends of the range are given as a month with its year, so a range may run across a new year,
// for instance from month 11 of one year to month 2 of the next.
bool QLRCompteMonthsDetailFilter::InMonths(std::uint16_t mois, CPDate date) const {
    return qlr_detail_text::InAttributionMonths(mois, date, mFirstMonth, mFirstYear, mLastMonth, mLastYear);
}

bool QLRCompteMonthsDetailFilter::AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) {
    return InMonths(operation.mois, operation.date) && QLRCompteDetailFilter::AcceptOperation(compte, id, operation);
}

bool QLRCompteMonthsDetailFilter::AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                                  std::uint32_t splitId, const SousOperation& split) {
    return InMonths(split.mois, operation.date) &&
           QLRCompteDetailFilter::AcceptSplitLine(compte, id, operation, splitId, split);
}

// ---- Searches ----

QLRCompteSelectionDetailFilter::QLRCompteSelectionDetailFilter(QLRCompte& compte, bool vatApart, std::uint16_t mask,
                                                               std::uint8_t side, Handle selection,
                                                               const CPDataEncoding& encoding, ConstStringPtr name)
    : QLRSelectionFilterAddOn(name, selection, encoding),
      QLRCompteDetailFilter(compte, vatApart, HasSplitLineCriterion(), mask, side, 2) {
    // HasSplitLineCriterion is called while QLRCompteDetailFilter is being constructed, so the
    // add-on base must already exist by then. C++ builds bases in the order of the class
    // declaration, not of this initializer list, so that declaration must keep the add-on first.
    SetKind(kKindSelection);
    SetAddOn(this);
}

QLRCompteSelectionMonthDetailFilter::QLRCompteSelectionMonthDetailFilter(
    QLRCompte& compte, bool vatApart, std::uint16_t mask, std::uint8_t side, Handle selection,
    const CPDataEncoding& encoding, ConstStringPtr name, std::uint16_t month, std::uint16_t year)
    : QLRSelectionFilterAddOn(name, selection, encoding),
      QLRCompteMonthDetailFilter(compte, vatApart, HasSplitLineCriterion(), mask, side, 2, month, year) {
    // Replaces the kKindMonth that the parent constructor has just set: a search limited to a
    // month still counts as a search. The range version below does the same with kKindMonths.
    SetKind(kKindSelection);
    SetAddOn(this);
}

QLRCompteSelectionMonthsDetailFilter::QLRCompteSelectionMonthsDetailFilter(
    QLRCompte& compte, bool vatApart, std::uint16_t mask, std::uint8_t side, Handle selection,
    const CPDataEncoding& encoding, ConstStringPtr name, std::uint16_t firstMonth, std::uint16_t firstYear,
    std::uint16_t lastMonth, std::uint16_t lastYear)
    : QLRSelectionFilterAddOn(name, selection, encoding),
      QLRCompteMonthsDetailFilter(compte, vatApart, HasSplitLineCriterion(), mask, side, 2, firstMonth, firstYear,
                                  lastMonth, lastYear) {
    SetKind(kKindSelection);
    SetAddOn(this);
}

// ---- Entries of the account's lists ----

QLRCompteRecordDetailFilter::QLRCompteRecordDetailFilter(QLRCompte& compte, Field field, std::int16_t id)
    : QLRCompteDetailFilter(compte, false, false, 7, 2, 2), mField(field), mId(id) {}

// The field decides which of the account's sets gives the name: kMode the modes, kAutomatique the
// automatic operations, and any other value the targets. AcceptOperation makes the same three-way
// choice, so a new Field value has to be added to both.
void QLRCompteRecordDetailFilter::GetDescription(StringPtr text) {
    QLRCompte& compte = GetCompte();
    CPResourceSet* set = mField == Field::kMode          ? compte.GetModesSet()
                         : mField == Field::kAutomatique ? compte.GetOpAutosSet()
                                                         : compte.GetTargetsSet();
    CopyText(text, NameInSet(set, mId));
}

// The answer rests on the record's id alone; the parent's test is not called. The id is cast to
// unsigned because the operation's value is unsigned: an id of -1 becomes 65535 and can match,
// whereas comparing -1 with 65535 as plain integers never would.
bool QLRCompteRecordDetailFilter::AcceptOperation(QLRCompte&, std::uint32_t, const Operation& operation) {
    const std::uint16_t value = mField == Field::kMode          ? operation.mode
                                : mField == Field::kAutomatique ? operation.automatique
                                                                : operation.virementId;
    return value == static_cast<std::uint16_t>(mId);
}

QLRCompteChequierDetailFilter::QLRCompteChequierDetailFilter(QLRCompte& compte, std::int16_t chequier)
    : QLRCompteDetailFilter(compte, false, false, 7, 2, 2), mId(chequier) {
    // The record is read into a local and copied only when the read succeeds. If the set is null,
    // the chequebook is missing or the read fails, mChequier keeps its initial state and is not
    // left half filled.
    if (CPResourceSet* set = compte.GetChequiersSet(); set != nullptr && set->Exists(chequier)) {
        Chequier record;
        if (set->SafeGet(chequier, &record, sizeof record))
            mChequier = record;
    }
}

void QLRCompteChequierDetailFilter::GetDescription(StringPtr text) {
    CopyText(text, NameInSet(GetCompte().GetChequiersSet(), mId));
}

// Decides whether a cheque number belongs to the chequebook: it must begin with the prefix, if
// there is one, and the number after the prefix must fall in the book's range. With prefix "AB",
// first 100 and number 25, "AB124" gives 124 and passes, "AB125" is one past the end, and "124"
// fails on the prefix.
bool QLRCompteChequierDetailFilter::AcceptOperation(QLRCompte&, std::uint32_t, const Operation& operation) {
    ConstStringPtr number = operation.noCheque;
    // The first byte is the string's length. It is capped at what the field can hold, so a damaged
    // length cannot make the copies below read past it; the prefix gets the same cap. A cheque
    // number of length 0 belongs to no chequebook.
    const int length = std::min<int>(number[0], sizeof operation.noCheque - 1);
    if (length == 0)
        return false;
    const int prefix = std::min<int>(mChequier.prefix[0], sizeof mChequier.prefix - 1);
    Str255 digits;
    if (prefix > 0) {
        if (length < prefix)
            return false;
        // EqualPStrings takes whole strings, so the start of the cheque number is first copied
        // into a Pascal string of its own, as long as the prefix.
        Str255 head;
        head[0] = static_cast<unsigned char>(prefix);
        std::copy(number + 1, number + 1 + prefix, head + 1);
        if (!EqualPStrings(head, mChequier.prefix, false))
            return false;
    }
    digits[0] = static_cast<unsigned char>(length - prefix);
    std::copy(number + 1 + prefix, number + 1 + length, digits + 1);
    const std::int64_t n = PStringToNum(digits);
    // The range includes first and excludes first + number, so it holds exactly number cheques.
    // The sum is made in 64 bits so that it cannot overflow for a book numbered near the top of
    // the 32-bit range.
    return n >= std::int64_t{mChequier.first} && n < std::int64_t{mChequier.first} + mChequier.number;
}

// ---- Statements ----

QLRCompteReleveDetailFilter::QLRCompteReleveDetailFilter(QLRCompte& compte, ConstStringPtr releve)
    : QLRCompteReleveDetailFilter(compte, 2, releve) {}

// The mask of 4 has only bit 2 set, which keeps status 2, the reconciled operations: only those
// can stand on a statement. The shorter constructor passes side 2, for debits and credits alike.
QLRCompteReleveDetailFilter::QLRCompteReleveDetailFilter(QLRCompte& compte, std::uint8_t side, ConstStringPtr releve)
    : QLRCompteDetailFilter(compte, false, false, 4, side, 2), mReleve(CPPString::FromPString(releve)) {}

void QLRCompteReleveDetailFilter::GetDescription(StringPtr text) {
    CopyText(text, mReleve);
}

// The operation must be reconciled, not fictive, and carry this statement's name; only then are
// the parent's account and criteria tested. The name is first copied from its fixed-size field,
// with its length limited to that field, so that it can be compared as a Pascal string.
bool QLRCompteReleveDetailFilter::AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) {
    Str255 releve;
    CopyPString(releve, operation.releve, sizeof operation.releve - 1);
    return operation.status == 2 && operation.fictive == 0 && EqualPStrings(releve, mReleve.GetPtr(), true) &&
           QLRCompteDetailFilter::AcceptOperation(compte, id, operation);
}

QLRCompteReleveDateDetailFilter::QLRCompteReleveDateDetailFilter(QLRCompte& compte, std::uint8_t side,
                                                                 ConstStringPtr releve, CPDate first, CPDate last,
                                                                 std::int16_t mode)
    : QLRCompteReleveDetailFilter(compte, side, releve), mFirst(first), mLast(last), mMode(mode) {}

// Describes the statement by its name, followed by the payment mode when there is one. The dates
// narrow the choice but do not appear in the text.
void QLRCompteReleveDateDetailFilter::GetDescription(StringPtr text) {
    CPPString words = mReleve;
    if (mMode != 0) {
        words.Append(CPPString::FromCString(" ").GetPtr());
        words.Append(NameInSet(GetCompte().GetModesSet(), mMode).GetPtr());
    }
    CopyText(text, words);
}

bool QLRCompteReleveDateDetailFilter::AcceptOperation(QLRCompte& compte, std::uint32_t id,
                                                      const Operation& operation) {
    // A mode of 0 means that any mode is accepted, so only another value is compared with the
    // operation's.
    if (mMode != 0 && operation.mode != static_cast<std::uint16_t>(mMode))
        return false;
    // The date tested is the reconciliation date, not the operation's own, and both ends count: an
    // operation reconciled on mFirst or on mLast is kept.
    if (operation.datePointe < mFirst || operation.datePointe > mLast)
        return false;
    return QLRCompteReleveDetailFilter::AcceptOperation(compte, id, operation);
}

// ---- Modules ----

QLRCompteModuleDetailFilter::QLRCompteModuleDetailFilter(QLRCompteModule& module, bool vatApart, bool splitLines,
                                                         std::uint16_t mask, std::uint8_t side, std::uint8_t basis)
    : QLRCompteDetailFilter(module.GetCompte(), vatApart, splitLines, mask, side, basis), mModule(&module) {
    // The parent constructor has already registered with the account and its container, so this
    // filter hears three sources. Its ListenToMessage then acts only on the closing of the account
    // and on the module's messages.
    module.AddListener(this);
}

QLRCompteModuleDetailFilter::~QLRCompteModuleDetailFilter() = default;

// Replaces the parent's handling instead of extending it: messages sent by the account itself stop
// here, and the detail follows the changes as the module reports them. The closing test still
// comes first, since mModule and the detail must not be read once the filter is deleted.
void QLRCompteModuleDetailFilter::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                                  void* parameter) {
    if (HandleCompteClosed(kind, number, parameter))
        return;
    if (kind != qlr_cmod_message::kKind || &broadcaster != static_cast<CPBroadcaster*>(mModule) ||
        GetDetail() == nullptr)
        return;
    if (number == qlr_cmod_message::kReset) {
        GetDetail()->ClearItems();
        return;
    }
    if (number == qlr_cmod_message::kRebuilt) {
        GetDetail()->Refresh();
        return;
    }
    // The module's change messages are numbered one below the account's for the same events, so
    // adding 1 gives the number FollowCompteMessage expects. Both lists must keep the same order,
    // and the codes from kOperationAdded to kSousOperationDeleted must stay consecutive, or one
    // change would be taken for another.
    if (number >= qlr_cmod_message::kOperationAdded && number <= qlr_cmod_message::kSousOperationDeleted)
        FollowCompteMessage(GetCompte(), number + 1, parameter);
}

// The unnamed flag is ignored, as split lines are always on for a list. It keeps the parameters in
// line with the parent's.
QLRCompteListDetailFilter::QLRCompteListDetailFilter(QLRCompteModule& list, bool vatApart, bool, std::uint16_t mask,
                                                     std::uint8_t side, std::uint8_t basis)
    : QLRCompteModuleDetailFilter(list, vatApart, true, mask, side, basis) {
    SetKind(kKindList);
}

void QLRCompteListDetailFilter::Fill() {
    FillFromOperationList(GetModule());
}

// Side 0 keeps negative amounts, side 1 positive ones and any other value both; an amount of
// exactly 0 passes on no side. With side 1, -50 is refused and 50 goes on to the basis test, where
// 0 admits non-VAT lines, 1 admits VAT lines and 2 admits both.
bool QLRCompteListDetailFilter::Accepts(QLRCompte& compte, const Operation& operation, bool vat) {
    if (&compte != &GetCompte())
        return false;
    const bool sideOk = (operation.montant < 0.0 && GetSide() != 1) || (operation.montant > 0.0 && GetSide() != 0);
    if (!sideOk)
        return false;
    return vat ? GetBasis() == 1 || GetBasis() == 2 : GetBasis() == 0 || GetBasis() == 2;
}

// Calls QLRDetailFilter directly and skips QLRCompteDetailFilter, whose only addition, the account
// test, is made in Accepts.
bool QLRCompteListDetailFilter::AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) {
    return QLRDetailFilter::AcceptOperation(compte, id, operation) && Accepts(compte, operation, false);
}

bool QLRCompteListDetailFilter::AcceptOperationVAT(QLRCompte& compte, std::uint32_t id, const Operation& operation) {
    return QLRDetailFilter::AcceptOperationVAT(compte, id, operation) && Accepts(compte, operation, true);
}

bool QLRCompteListDetailFilter::AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                                std::uint32_t splitId, const SousOperation& split) {
    // The side is judged on the whole operation's amount, not on the split line's, so a split line
    // of the opposite sign stays with its operation.
    return QLRDetailFilter::AcceptSplitLine(compte, id, operation, splitId, split) &&
           Accepts(compte, operation, false);
}

bool QLRCompteListDetailFilter::AcceptSplitLineVAT(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                                   std::uint32_t splitId, const SousOperation& split) {
    return QLRDetailFilter::AcceptSplitLineVAT(compte, id, operation, splitId, split) &&
           Accepts(compte, operation, true);
}

// ---- Securities ----

QLRCompteTitresDetailFilter::QLRCompteTitresDetailFilter(QLRCompte& compte, bool vatApart, bool, std::uint16_t mask,
                                                         std::uint8_t side, std::int16_t titre)
    : QLRCompteDetailFilter(compte, vatApart, true, mask, side, 2), mTitre(titre) {
    SetKind(kKindTitres);
}

void QLRCompteTitresDetailFilter::GetDescription(StringPtr text) {
    CPPString words = BaseDescription(*this);
    CPResourceSet* titres = GetCompte().GetTitresSet();
    // A security of 0 means all securities, and then the base description stands alone. The same
    // holds if the security is no longer in the set.
    if (titres != nullptr && mTitre != 0 && titres->Exists(mTitre))
        qlr_detail_text::AppendWord(words, NameInSet(titres, mTitre).GetPtr());
    CopyText(text, words);
}

// Shared by the four Accept methods, so VAT and split lines stand or fall with their operation. An
// operation must concern securities and, unless mTitre is 0, this very one.
bool QLRCompteTitresDetailFilter::Accepts(QLRCompte& compte, std::uint32_t id, const Operation& operation) {
    if (operation.isATitre == 0 || (mTitre != 0 && operation.titre != static_cast<std::uint16_t>(mTitre)))
        return false;
    // Side 1 also takes negative amounts when a quantity moves: -100 for 10 shares passes here,
    // and passes on side 0 as well. The margin of 0.0001 either way treats the tiny remainders of
    // floating-point arithmetic as no quantity.
    if (GetSide() == 1 && !(operation.montant >= 0.0 || operation.quantity >= 0.0001 || operation.quantity <= -0.0001))
        return false;
    if (GetSide() == 0 && !(operation.montant < 0.0))
        return false;
    return &compte == &GetCompte() && QLRDetailFilter::AcceptOperation(compte, id, operation);
}

bool QLRCompteTitresDetailFilter::AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) {
    return Accepts(compte, id, operation);
}

bool QLRCompteTitresDetailFilter::AcceptOperationVAT(QLRCompte& compte, std::uint32_t id, const Operation& operation) {
    return Accepts(compte, id, operation);
}

bool QLRCompteTitresDetailFilter::AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                                  std::uint32_t, const SousOperation&) {
    return Accepts(compte, id, operation);
}

bool QLRCompteTitresDetailFilter::AcceptSplitLineVAT(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                                     std::uint32_t, const SousOperation&) {
    return Accepts(compte, id, operation);
}

// Here an amount of 0 belongs to side 1, and any side other than 0 or 1 takes every amount.
// QLRCompteListDetailFilter differs in refusing 0 on both sides.
bool QLRCompteTitresDetailFilter::AcceptSide(double amount) {
    if (GetSide() == 1)
        return amount >= 0.0;
    if (GetSide() == 0)
        return amount < 0.0;
    return true;
}

// ---- The balance analysis ----

QLRCompteBilanMonthDetailFilter::QLRCompteBilanMonthDetailFilter(QLRCompteModule& module, bool vatApart,
                                                                 std::uint16_t mask, std::uint8_t side,
                                                                 std::uint16_t month, std::uint16_t year,
                                                                 std::uint8_t basis)
    : QLRCompteMonthDetailFilter(module.GetCompte(), vatApart, true, mask, side, basis, month, year) {
    // The module serves only to find the account. Unlike QLRCompteModuleDetailFilter, this filter
    // does not register with it and follows the account's own messages. Split lines are always on.
    SetKind(kKindBilan);
}

QLRCompteBilanMonthsDetailFilter::QLRCompteBilanMonthsDetailFilter(QLRCompteModule& module, bool vatApart,
                                                                   std::uint16_t mask, std::uint8_t side,
                                                                   std::uint16_t firstMonth, std::uint16_t firstYear,
                                                                   std::uint16_t lastMonth, std::uint16_t lastYear,
                                                                   std::uint8_t basis)
    : QLRCompteMonthsDetailFilter(module.GetCompte(), vatApart, true, mask, side, basis, firstMonth, firstYear,
                                  lastMonth, lastYear) {
    SetKind(kKindBilan);
}

QLRCompteBilanCatMonthDetailFilter::QLRCompteBilanCatMonthDetailFilter(QLRCompteModule& module, bool vatApart,
                                                                       std::uint16_t mask, std::uint8_t side,
                                                                       std::int16_t categorie, std::uint16_t month,
                                                                       std::uint16_t year, std::uint8_t basis)
    : QLRCompteCategorieFilterAddOn(module.GetCompte(), categorie),
      QLRCompteBilanMonthDetailFilter(module, vatApart, mask, side, month, year, basis) {
    // Attached in the body, when the bases are complete. With no SetKind here, the filter keeps
    // the parent's kKindBilan. The three analysis filters below work the same way, with a category
    // or a type of category.
    SetAddOn(this);
}

// The category comes after the months here, but before them in QLRCompteBilanCatMonthDetailFilter.
// These are 16-bit integers that convert into one another silently, so arguments in the wrong
// order would still compile.
QLRCompteBilanCatMonthsDetailFilter::QLRCompteBilanCatMonthsDetailFilter(
    QLRCompteModule& module, bool vatApart, std::uint16_t mask, std::uint8_t side, std::uint16_t firstMonth,
    std::uint16_t firstYear, std::uint16_t lastMonth, std::uint16_t lastYear, std::int16_t categorie,
    std::uint8_t basis)
    : QLRCompteCategorieFilterAddOn(module.GetCompte(), categorie),
      QLRCompteBilanMonthsDetailFilter(module, vatApart, mask, side, firstMonth, firstYear, lastMonth, lastYear,
                                       basis) {
    SetAddOn(this);
}

QLRCompteBilanCatsMonthDetailFilter::QLRCompteBilanCatsMonthDetailFilter(QLRCompteModule& module, bool vatApart,
                                                                         std::uint16_t mask, std::uint8_t side,
                                                                         std::uint8_t type, std::uint16_t month,
                                                                         std::uint16_t year, std::uint8_t basis)
    : QLRCompteTypeOfCategorieFilterAddOn(module.GetCompte(), type),
      QLRCompteBilanMonthDetailFilter(module, vatApart, mask, side, month, year, basis) {
    SetAddOn(this);
}

QLRCompteBilanCatsMonthsDetailFilter::QLRCompteBilanCatsMonthsDetailFilter(
    QLRCompteModule& module, bool vatApart, std::uint16_t mask, std::uint8_t side, std::uint16_t firstMonth,
    std::uint16_t firstYear, std::uint16_t lastMonth, std::uint16_t lastYear, std::uint8_t type, std::uint8_t basis)
    : QLRCompteTypeOfCategorieFilterAddOn(module.GetCompte(), type),
      QLRCompteBilanMonthsDetailFilter(module, vatApart, mask, side, firstMonth, firstYear, lastMonth, lastYear,
                                       basis) {
    SetAddOn(this);
}

// ---- The filter sheets ----

QLRCompteFiltresFiltreDetailFilter::QLRCompteFiltresFiltreDetailFilter(QLRCompteModule& module, bool vatApart,
                                                                       std::uint16_t mask, std::uint8_t side,
                                                                       std::int16_t filtre, std::uint8_t basis)
    : QLRCompteFiltreFilterAddOn(module.GetCompte(), filtre),
      QLRCompteDetailFilter(module.GetCompte(), vatApart, HasSplitLineCriterion(), mask, side, basis) {
    // The filter's own criteria decide whether split lines are needed, so the add-on must be
    // constructed before QLRCompteDetailFilter, as for the searches. The basis comes from the
    // caller here, whereas searches fix it at 2.
    SetKind(kKindFiltres);
    SetAddOn(this);
}

QLRCompteFiltresFiltreMonthDetailFilter::QLRCompteFiltresFiltreMonthDetailFilter(
    QLRCompteModule& module, bool vatApart, std::uint16_t mask, std::uint8_t side, std::int16_t filtre,
    std::uint16_t month, std::uint16_t year, std::uint8_t basis)
    : QLRCompteFiltreFilterAddOn(module.GetCompte(), filtre),
      QLRCompteMonthDetailFilter(module.GetCompte(), vatApart, HasSplitLineCriterion(), mask, side, basis, month,
                                 year) {
    SetKind(kKindFiltres);
    SetAddOn(this);
}

QLRCompteFiltresFiltreMonthsDetailFilter::QLRCompteFiltresFiltreMonthsDetailFilter(
    QLRCompteModule& module, bool vatApart, std::uint16_t mask, std::uint8_t side, std::int16_t filtre,
    std::uint16_t firstMonth, std::uint16_t firstYear, std::uint16_t lastMonth, std::uint16_t lastYear,
    std::uint8_t basis)
    : QLRCompteFiltreFilterAddOn(module.GetCompte(), filtre),
      QLRCompteMonthsDetailFilter(module.GetCompte(), vatApart, HasSplitLineCriterion(), mask, side, basis,
                                  firstMonth, firstYear, lastMonth, lastYear) {
    // Set after the parent's kKindMonths, so that a filter sheet keeps one code whether it covers
    // a month, a range or no period at all.
    SetKind(kKindFiltres);
    SetAddOn(this);
}
