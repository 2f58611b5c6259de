/*
 * Builds the lines of a detail from a group's open accounts and keeps them current. Fill takes the
 * accounts of one module, FillFromAccount hands each one to the base class, and the Add, Change
 * and Remove overrides convert amounts before the base class stores them. After that,
 * ListenToMessage reacts to the group, its currencies and the accounts. One converter serves all
 * the accounts, so an account's currency has to be noted before its amounts are converted. Most
 * later classes only fix a module, a kind and a period, or attach an add-on that narrows the
 * choice.
 */
#include "app/account/detail/QLRUserDetailFilters.h"

#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteMessages.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRContainerServices.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Kinds given to SetKind. Constructors run from base to derived, so the last one to call SetKind
// decides: a QLRUserBudgetMonthDetailFilter passes through 17 and 26 and ends as 28.
constexpr std::int16_t kKindGroupe = 17;
constexpr std::int16_t kKindGroupSum = 18;
constexpr std::int16_t kKindGroupTotal = 19;
constexpr std::int16_t kKindGroupSolde = 20;
constexpr std::int16_t kKindGroupMonths = 22;
constexpr std::int16_t kKindGroupSelection = 23;
constexpr std::int16_t kKindSuivi = 26;
constexpr std::int16_t kKindFiltresGlobaux = 27;
constexpr std::int16_t kKindBudget = 28;

// Codes that select which accounts the group offers. They are numbered apart from the kinds: the
// single budget line filter uses module 1 and the monthly budgets module 8, yet all of them have
// kind 28.
constexpr std::uint8_t kSumsModule = 3;
constexpr std::uint8_t kPostesModule = 1;
constexpr std::uint8_t kBilanModule = 5;
constexpr std::uint8_t kFiltresModule = 6;
constexpr std::uint8_t kBudgetModule = 8;

// The limit of 255 is the longest text a Str255 can hold, as its length sits in one byte. The
// buffer passed in must have room for that much.
void CopyWords(StringPtr text, const CPPString& words) {
    CopyPString(text, words.GetPtr(), 255);
}

// The qualified call goes past virtual dispatch. The month filters use this inside their own
// GetDescription, so a virtual call would come back to them and recurse without end.
CPPString GroupBaseDescription(QLRDetailFilter& filter) {
    Str255 text;
    filter.QLRDetailFilter::GetDescription(text);
    return CPPString::FromPString(text);
}

}  // namespace

QLRUserDetailFilter::QLRUserDetailFilter(QLRUserPreferences& group, bool vatApart, bool splitLines,
                                         std::uint16_t mask, std::uint8_t side, std::uint8_t basis)
    : QLRDetailFilter(vatApart, splitLines, mask, side, basis), mGroup(&group) {
    // Lines of several accounts share one list, so each line has to show where it comes from.
    SetShowAccount(true);
    SetKind(kKindGroupe);
    // The container and the currency set can both be absent, and the filter then does without
    // their messages. The group comes as a reference and needs no such test.
    if (QLRContainerServices* container = group.GetApplication())
        container->GetContainerBroadcaster().AddListener(this);
    group.AddListener(this);
    if (CPResourceSet* devises = group.GetDevisesSet())
        devises->AddListener(this);
}

// ---- Accounts of a module ----

QLRUserModuleDetailFilter::QLRUserModuleDetailFilter(QLRUserPreferences& group, std::uint8_t moduleCode,
                                                     bool vatApart, bool splitLines, std::uint16_t mask,
                                                     std::uint8_t side, std::uint8_t basis)
    : QLRUserDetailFilter(group, vatApart, splitLines, mask, side, basis), mModuleCode(moduleCode), mConverter(group) {}

// The lines come from several accounts, so the detail is named after the group's file and not
// after an account.
void QLRUserModuleDetailFilter::GetName(StringPtr text) {
    GetGroup().GetFileName(text);
}

// Works in two passes: the first collects the usable accounts and adds up their operations, the
// second fills from them. The list is not emptied here, so a caller that wants a rebuild clears it
// first.
void QLRUserModuleDetailFilter::Fill() {
    QLRUserPreferences& group = GetGroup();
    const std::int32_t count = group.CountModuleComptes(mModuleCode);
    std::vector<QLRCompte*> comptes;
    // Starts from the lines already present, since Reserve is given a total. With 10 lines in the
    // list and two accounts of 200 and 300 operations, it is asked for 510. The sum is kept in 64
    // bits and capped at the 32-bit maximum, so it cannot wrap round to a small number.
    std::uint64_t operations = GetItems().GetCount();
    // The module's accounts are counted from 1. GetModuleCompteIndex turns that rank into a
    // position, and FindOpenCompte turns the position into an account; if either fails, only that
    // account is skipped.
    for (std::int32_t n = 1; n <= count; ++n) {
        std::int32_t position = 0;
        QLRCompte* compte = nullptr;
        if (!group.GetModuleCompteIndex(n, mModuleCode, position) || !group.FindOpenCompte(position, compte, false))
            continue;
        // A successful search is still checked for a null or closed account, so the second pass
        // can use every collected pointer without asking again.
        if (compte != nullptr && !compte->IsClosed()) {
            comptes.push_back(compte);
            operations += compte->CountOperations();
        }
    }
    // Room for a line per operation of all the accounts at once, not account by account.
    GetItems().Reserve(static_cast<std::uint32_t>(std::min<std::uint64_t>(operations, UINT32_MAX)));
    // FillFromAccount is virtual: for a QLRUserTotalDetailFilter this call also adds the account's
    // balance lines.
    for (QLRCompte* compte : comptes)
        FillFromAccount(*compte);
}

// Makes this account's currency the one the converter works from. It has to run before anything of
// the account is converted, or the amounts would be treated as being in the currency of the
// account handled before.
void QLRUserModuleDetailFilter::NoteDevise(QLRCompte& compte) {
    mConverter.NoteCompte(compte);
}

void QLRUserModuleDetailFilter::FillFromAccount(QLRCompte& compte) {
    NoteDevise(compte);
    // The account takes part (the callers asked): its parts need not ask again one by one.
    QLRCompte* const former = mFillingCompte;
    // The previous value is kept and put back, not simply reset to null, so a fill started inside
    // another one leaves the outer account marked.
    mFillingCompte = &compte;
    try {
        QLRDetailFilter::FillFromAccount(compte);
    } catch (...) {
        // Without this, a failed fill would leave the account marked, and TakesPart would go on
        // accepting it without asking the group.
        mFillingCompte = former;
        throw;
    }
    mFillingCompte = former;
    // Reached only when the fill went through, so a fill that throws does not subscribe to the
    // account here.
    compte.AddListener(this);
}

// The pointer comparison comes first and spares a question to the group for each operation and
// split line tested during a fill. Outside a fill the mark is null, so an account reported by a
// message gets the full test.
bool QLRUserModuleDetailFilter::TakesPart(QLRCompte& compte) {
    return &compte == mFillingCompte || IsCompteInModule(compte);
}

// Gives the account's own currency, not the main currency in which the amounts of the lines are
// held. Without an account the code is 0.
OSType QLRUserModuleDetailFilter::GetAccountDevise(QLRCompte* compte) {
    return compte != nullptr ? compte->GetDevise() : 0;
}

bool QLRUserModuleDetailFilter::IsCompteInModule(QLRCompte& compte) {
    return GetGroup().IsCompteObjInModule(&compte, mModuleCode);
}

// The account is tested before the operation, so the base class tests run only for accounts that
// take part. The three tests that follow keep the same order.
bool QLRUserModuleDetailFilter::AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) {
    return TakesPart(compte) && QLRDetailFilter::AcceptOperation(compte, id, operation);
}

bool QLRUserModuleDetailFilter::AcceptOperationVAT(QLRCompte& compte, std::uint32_t id, const Operation& operation) {
    return TakesPart(compte) && QLRDetailFilter::AcceptOperationVAT(compte, id, operation);
}

bool QLRUserModuleDetailFilter::AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                                std::uint32_t splitId, const SousOperation& split) {
    return TakesPart(compte) && QLRDetailFilter::AcceptSplitLine(compte, id, operation, splitId, split);
}

bool QLRUserModuleDetailFilter::AcceptSplitLineVAT(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                                   std::uint32_t splitId, const SousOperation& split) {
    return TakesPart(compte) && QLRDetailFilter::AcceptSplitLineVAT(compte, id, operation, splitId, split);
}

double QLRUserModuleDetailFilter::Convert(double amount) {
    return mConverter.Convert(amount);
}

// The conversion as a plain function, for AddBalanceLines and ReplaceBalanceLines, which take a
// function and a context. The context has to be the filter itself. The currency is read at the
// moment of the call, so NoteDevise must already have run for the account concerned.
double QLRUserModuleDetailFilter::ConvertFromAccount(void* context, double amount) {
    auto* filter = static_cast<QLRUserModuleDetailFilter*>(context);
    return filter->GetGroup().ConvertToMainDevise(filter->mConverter.GetDevise(), amount);
}

// The base class receives a converted copy, and the account's record stays as it was. If one unit
// of the account's currency is worth 1.10 of the main one, an operation of 200.00 reaches the base
// class as 220.00.
void QLRUserModuleDetailFilter::AddOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                             bool quiet) {
    QLRDetailFilter::AddOperation(compte, id, mConverter.Converted(operation), quiet);
}

// Both states are converted from the same noted currency, so the difference between them comes
// from the operation alone. At 1.10, a change from 200.00 to 250.00 is passed on as 220.00 to
// 275.00.
void QLRUserModuleDetailFilter::ChangeOperation(QLRCompte& compte, std::uint32_t id, const Operation& former,
                                                const Operation& current) {
    QLRDetailFilter::ChangeOperation(compte, id, mConverter.Converted(former), mConverter.Converted(current));
}

// Converted just as when it was added, so that with an unchanged rate the base class is given the
// same figures for the removal: 220.00 went in, and 220.00 comes out, not 200.00.
void QLRUserModuleDetailFilter::RemoveOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) {
    QLRDetailFilter::RemoveOperation(compte, id, mConverter.Converted(operation));
}

// Only the split line is converted. Its operation is passed on as it came, with amounts in the
// account's currency, and the change and removal of split lines do the same.
void QLRUserModuleDetailFilter::AddSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                             std::uint32_t splitId, const SousOperation& split, bool quiet) {
    QLRDetailFilter::AddSplitLine(compte, id, operation, splitId, mConverter.Converted(split), quiet);
}

void QLRUserModuleDetailFilter::ChangeSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                                std::uint32_t splitId, const SousOperation& former,
                                                const SousOperation& current) {
    QLRDetailFilter::ChangeSplitLine(compte, id, operation, splitId, mConverter.Converted(former),
                                     mConverter.Converted(current));
}

void QLRUserModuleDetailFilter::RemoveSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                                std::uint32_t splitId, const SousOperation& split) {
    QLRDetailFilter::RemoveSplitLine(compte, id, operation, splitId, mConverter.Converted(split));
}

// The subscription ends before the test for a detail, so it ends even when there is no list to
// rebuild. The list is then built again as a whole; the departing account's lines are not searched
// for one by one.
void QLRUserModuleDetailFilter::RemoveAccount(QLRCompte& compte) {
    compte.RemoveListener(this);
    if (GetDetail() == nullptr)
        return;
    GetDetail()->ClearItems();
    GetDetail()->Refresh();
}

// Sorts messages by kind and sender into three groups: the group itself, its currencies, and the
// accounts. Whatever fits none of them is ignored.
void QLRUserModuleDetailFilter::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                                void* parameter) {
    QLRUserPreferences& group = GetGroup();
    // The cast makes both sides addresses of the CPBroadcaster part, so the comparison holds
    // wherever that base lies within the group object.
    if (kind == qlr_user_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(&group)) {
        // Closing is handled first because it needs neither an account nor the tests below.
        if (number == qlr_user_message::kClosing) {
            CloseDetail();
            return;
        }
        // Only these two carry an account.
        if (number != qlr_user_message::kCompteAttached && number != qlr_user_message::kCompteDetached)
            return;
        auto* compte = static_cast<QLRCompte*>(parameter);
        // The null test has to come before IsCompteInModule, which takes a reference. Without a
        // detail there is no list to add to or rebuild.
        if (compte == nullptr || GetDetail() == nullptr || !IsCompteInModule(*compte))
            return;
        // The two cases differ in cost: an attached account only adds its own lines to the list,
        // while a detached one causes a rebuild from the accounts that remain.
        if (number == qlr_user_message::kCompteAttached)
            FillFromAccount(*compte);
        else if (number == qlr_user_message::kCompteDetached)
            RemoveAccount(*compte);
        return;
    }
    // Without a currency set the right-hand side is null, and no sender has that address, so the
    // test simply fails.
    if (kind == FourCC("RSRC") && &broadcaster == static_cast<CPBroadcaster*>(group.GetDevisesSet())) {
        // The lines hold amounts that are already converted and cannot follow a new rate by
        // themselves. For these three numbers the list is emptied and converted afresh from the
        // accounts.
        if ((number == 5 || number == 6 || number == 8) && GetDetail() != nullptr) {
            GetDetail()->ClearItems();
            GetDetail()->Refresh();
        }
        return;
    }
    // The sender is known only as a broadcaster, so the cast finds out whether it is an account.
    // Another sender using the same kind gives null and is ignored, as are closed accounts and
    // those outside the module.
    if (kind == qlr_compte_message::kKind) {
        auto* compte = dynamic_cast<QLRCompte*>(&broadcaster);
        if (compte == nullptr || compte->IsClosed() || !IsCompteInModule(*compte))
            return;
        // Accounts in different currencies can send messages in turn. If a dollar account was
        // noted last and a sterling account reports a change now, its pounds would be converted as
        // dollars without this line.
        NoteDevise(*compte);
        FollowCompteMessage(*compte, number, parameter);
    }
}

// Fixes module 3, no split lines and a basis of 2, so a caller chooses only the handling of VAT,
// the mask and the side.
QLRUserSumDetailFilter::QLRUserSumDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask,
                                               std::uint8_t side)
    : QLRUserModuleDetailFilter(group, kSumsModule, vatApart, false, mask, side, 2) {
    SetKind(kKindGroupSum);
}

// ---- Totals and balances ----

QLRUserTotalDetailFilter::QLRUserTotalDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask,
                                                   std::uint8_t side)
    : QLRUserSumDetailFilter(group, vatApart, mask, side) {
    SetKind(kKindGroupTotal);
}

void QLRUserTotalDetailFilter::FillFromAccount(QLRCompte& compte) {
    // Declared before anything is added and alive until the method ends, so it spans the
    // operations as well as both sets of balance lines.
    CPStackArrayLoad batch(GetItems());
    QLRUserModuleDetailFilter::FillFromAccount(compte);
    // AddBalanceLines converts through ConvertFromAccount, which reads the noted currency; at that
    // point it has to be this account's.
    NoteDevise(compte);
    MontantSet reports{};
    compte.GetReport(reports);
    // The gains go straight into the map, while the reports stay in a local variable. The later
    // message about gains brings only new values, so the ones shown now must be remembered as the
    // former ones.
    MontantSet& gains = mGains[&compte];
    compte.GetTitresSoldes(gains);
    AddBalanceLines(compte, qlr_detail_line::kReportPointe, reports, ConvertFromAccount, this);
    AddBalanceLines(compte, qlr_detail_line::kGainPointe, gains, ConvertFromAccount, this);
}

void QLRUserTotalDetailFilter::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                               void* parameter) {
    // These two messages are dealt with entirely here and never reach the base class. All others
    // go on to it, including those that close the detail or rebuild it.
    if (kind == qlr_compte_message::kKind &&
        (number == qlr_compte_message::kReportsChanged || number == qlr_compte_message::kTitresSoldes)) {
        auto* compte = dynamic_cast<QLRCompte*>(&broadcaster);
        if (compte == nullptr || compte->IsClosed() || !IsCompteInModule(*compte) || GetDetail() == nullptr)
            return;
        NoteDevise(*compte);
        if (number == qlr_compte_message::kReportsChanged) {
            // This message carries both the former and the current balances, so nothing has to be
            // remembered for it.
            const auto* record = static_cast<const QLRReportsMessage*>(parameter);
            ReplaceBalanceLines(*compte, qlr_detail_line::kReportPointe, record->former, *record->current,
                                ConvertFromAccount, this);
        } else {
            const auto* record = static_cast<const QLRTitresSoldesMessage*>(parameter);
            // An account that has no entry yet gets a value-initialised one here, which then
            // serves as its former gains.
            MontantSet& gains = mGains[compte];
            // Has to be a copy taken before the next line, because gains refers to the stored set
            // itself. If the stored gain is 120 and the message brings 150, ReplaceBalanceLines
            // gets 120 and 150, and 150 stays in the map as the former value for the next message.
            const MontantSet former = gains;
            gains = record->soldes;
            ReplaceBalanceLines(*compte, qlr_detail_line::kGainPointe, former, gains, ConvertFromAccount, this);
        }
        return;
    }
    QLRUserModuleDetailFilter::ListenToMessage(broadcaster, kind, number, parameter);
}

QLRUserSoldeDetailFilter::QLRUserSoldeDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask,
                                                   std::uint8_t side)
    : QLRUserTotalDetailFilter(group, vatApart, mask, side) {
    SetKind(kKindGroupSolde);
}

// The text depends on the status mask alone and does not start from the base description as the
// month filters' texts do.
void QLRUserSoldeDetailFilter::GetDescription(StringPtr text) {
    CopyWords(text, qlr_detail_text::BalanceName(GetStatusMask()));
}

// ---- Months ----

QLRUserMonthDetailFilter::QLRUserMonthDetailFilter(QLRUserPreferences& group, std::uint8_t moduleCode,
                                                   bool vatApart, bool splitLines, std::uint16_t mask,
                                                   std::uint8_t side, std::uint16_t month, std::uint16_t year,
                                                   std::uint8_t basis)
    : QLRUserModuleDetailFilter(group, moduleCode, vatApart, splitLines, mask, side, basis),
      mMonth(month),
      mYear(year) {
    SetKind(kKindSuivi);
}

// The month and year are added to the base text first, and the limit of 255 is applied once, to
// the whole.
void QLRUserMonthDetailFilter::GetDescription(StringPtr text) {
    CPPString words = GroupBaseDescription(*this);
    qlr_detail_text::AppendMonthYearText(words, mMonth, mYear);
    CopyWords(text, words);
}

// The month number carries no year, so the year is worked out from it and the operation's date.
// For month 3 of 2004, an operation with mois 3 passes only if that year comes out as 2004; with
// 2003 it is refused. These comparisons come before the account test, which may have to ask the
// group.
bool QLRUserMonthDetailFilter::AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) {
    return operation.mois == mMonth && YearOfAttributionMonth(operation.mois, operation.date) == mYear &&
           QLRUserModuleDetailFilter::AcceptOperation(compte, id, operation);
}

// A split line has a month of its own but takes its year from the operation's date. Under an
// operation with mois 3, a split line with mois 4 is therefore refused by a filter on month 3.
bool QLRUserMonthDetailFilter::AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                               std::uint32_t splitId, const SousOperation& split) {
    return split.mois == mMonth && YearOfAttributionMonth(split.mois, operation.date) == mYear &&
           QLRUserModuleDetailFilter::AcceptSplitLine(compte, id, operation, splitId, split);
}

QLRUserMonthsDetailFilter::QLRUserMonthsDetailFilter(QLRUserPreferences& group, std::uint8_t moduleCode,
                                                     bool vatApart, bool splitLines, std::uint16_t mask,
                                                     std::uint8_t side, std::uint16_t firstMonth,
                                                     std::uint16_t firstYear, std::uint16_t lastMonth,
                                                     std::uint16_t lastYear, std::uint8_t basis)
    : QLRUserModuleDetailFilter(group, moduleCode, vatApart, splitLines, mask, side, basis),
      mFirstMonth(firstMonth),
      mFirstYear(firstYear),
      mLastMonth(lastMonth),
      mLastYear(lastYear) {
    SetKind(kKindGroupMonths);
}

void QLRUserMonthsDetailFilter::GetDescription(StringPtr text) {
    CPPString words = GroupBaseDescription(*this);
    qlr_detail_text::AppendMonthRangeText(words, mFirstMonth, mFirstYear, mLastMonth, mLastYear);
    CopyWords(text, words);
}

// The one range test for operations and split lines alike. The caller passes the month of the item
// tested, and the date of the operation it belongs to.
bool QLRUserMonthsDetailFilter::InMonths(std::uint16_t mois, CPDate date) const {
    return qlr_detail_text::InAttributionMonths(mois, date, mFirstMonth, mFirstYear, mLastMonth, mLastYear);
}

bool QLRUserMonthsDetailFilter::AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) {
    return InMonths(operation.mois, operation.date) && QLRUserModuleDetailFilter::AcceptOperation(compte, id, operation);
}

// The split line's own month counts here, not its operation's, so one operation can have some
// split lines inside the range and others outside it.
bool QLRUserMonthsDetailFilter::AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                                std::uint32_t splitId, const SousOperation& split) {
    return InMonths(split.mois, operation.date) &&
           QLRUserModuleDetailFilter::AcceptSplitLine(compte, id, operation, splitId, split);
}

// Module 5 and the listing of split lines are fixed. Kind 26 comes from the month filter, so it is
// not set again.
QLRUserBilanMonthDetailFilter::QLRUserBilanMonthDetailFilter(QLRUserPreferences& group, bool vatApart,
                                                             std::uint16_t mask, std::uint8_t side,
                                                             std::uint16_t month, std::uint16_t year,
                                                             std::uint8_t basis)
    : QLRUserMonthDetailFilter(group, kBilanModule, vatApart, true, mask, side, month, year, basis) {}

QLRUserBilanCatMonthDetailFilter::QLRUserBilanCatMonthDetailFilter(QLRUserPreferences& group, bool vatApart,
                                                                   std::uint16_t mask, std::uint8_t side,
                                                                   std::int16_t categorie, std::uint16_t month,
                                                                   std::uint16_t year, std::uint8_t basis)
    : QLRUserCategorieFilterAddOn(group, categorie),
      QLRUserBilanMonthDetailFilter(group, vatApart, mask, side, month, year, basis) {
    // Done in the body, once both bases exist. The add-on is part of this same object and so lives
    // as long as the filter that uses it.
    SetAddOn(this);
}

QLRUserBilanCatsMonthDetailFilter::QLRUserBilanCatsMonthDetailFilter(QLRUserPreferences& group, bool vatApart,
                                                                     std::uint16_t mask, std::uint8_t side,
                                                                     std::uint8_t type, std::uint16_t month,
                                                                     std::uint16_t year, std::uint8_t basis)
    : QLRUserTypeOfCategorieFilterAddOn(group, type),
      QLRUserBilanMonthDetailFilter(group, vatApart, mask, side, month, year, basis) {
    SetAddOn(this);
}

QLRUserBilanMonthsDetailFilter::QLRUserBilanMonthsDetailFilter(QLRUserPreferences& group, bool vatApart,
                                                               std::uint16_t mask, std::uint8_t side,
                                                               std::uint16_t firstMonth, std::uint16_t firstYear,
                                                               std::uint16_t lastMonth, std::uint16_t lastYear,
                                                               std::uint8_t basis)
    : QLRUserMonthsDetailFilter(group, kBilanModule, vatApart, true, mask, side, firstMonth, firstYear, lastMonth,
                                lastYear, basis) {
    // The range filter has just set kind 22. This puts back 26, the kind of the single-month
    // version, so a month and a range count as the same kind of detail.
    SetKind(kKindSuivi);
}

QLRUserBilanCatMonthsDetailFilter::QLRUserBilanCatMonthsDetailFilter(QLRUserPreferences& group, bool vatApart,
                                                                     std::uint16_t mask, std::uint8_t side,
                                                                     std::int16_t categorie, std::uint16_t firstMonth,
                                                                     std::uint16_t firstYear, std::uint16_t lastMonth,
                                                                     std::uint16_t lastYear, std::uint8_t basis)
    : QLRUserCategorieFilterAddOn(group, categorie),
      QLRUserBilanMonthsDetailFilter(group, vatApart, mask, side, firstMonth, firstYear, lastMonth, lastYear,
                                     basis) {
    SetAddOn(this);
}

// The type stands after the months here, but before them in QLRUserBilanCatsMonthDetailFilter. All
// these parameters are integers, so a mixed-up call can still compile: a year of 2004 passed as
// the type would become 212.
QLRUserBilanCatsMonthsDetailFilter::QLRUserBilanCatsMonthsDetailFilter(QLRUserPreferences& group, bool vatApart,
                                                                       std::uint16_t mask, std::uint8_t side,
                                                                       std::uint16_t firstMonth,
                                                                       std::uint16_t firstYear,
                                                                       std::uint16_t lastMonth,
                                                                       std::uint16_t lastYear, std::uint8_t type,
                                                                       std::uint8_t basis)
    : QLRUserTypeOfCategorieFilterAddOn(group, type),
      QLRUserBilanMonthsDetailFilter(group, vatApart, mask, side, firstMonth, firstYear, lastMonth, lastYear,
                                     basis) {
    SetAddOn(this);
}

// ---- The filters table ----

QLRUserFiltresMonthDetailFilter::QLRUserFiltresMonthDetailFilter(QLRUserPreferences& group, std::uint8_t,
                                                                 bool vatApart, bool splitLines, std::uint16_t mask,
                                                                 std::uint8_t side, std::uint16_t month,
                                                                 std::uint16_t year, std::uint8_t basis)
    : QLRUserMonthDetailFilter(group, kFiltresModule, vatApart, splitLines, mask, side, month, year, basis) {
    // Replaces kind 26 from the month filter, which the Bilan details keep.
    SetKind(kKindFiltresGlobaux);
}

// The unnamed number is dropped: module 6 is passed to the base class whatever the caller gives.
QLRUserFiltresMonthsDetailFilter::QLRUserFiltresMonthsDetailFilter(QLRUserPreferences& group, std::uint8_t,
                                                                   bool vatApart, bool splitLines,
                                                                   std::uint16_t mask, std::uint8_t side,
                                                                   std::uint16_t firstMonth, std::uint16_t firstYear,
                                                                   std::uint16_t lastMonth, std::uint16_t lastYear,
                                                                   std::uint8_t basis)
    : QLRUserMonthsDetailFilter(group, kFiltresModule, vatApart, splitLines, mask, side, firstMonth, firstYear,
                                lastMonth, lastYear, basis) {
    SetKind(kKindFiltresGlobaux);
}

// HasSplitLineCriterion is called on the add-on while the arguments for the filter base are worked
// out. The add-on is already built then because the class names it as its first base; the order
// written in this list has no say in it.
QLRUserFiltresFiltreMonthDetailFilter::QLRUserFiltresFiltreMonthDetailFilter(QLRUserPreferences& group,
                                                                             bool vatApart, std::uint16_t mask,
                                                                             std::uint8_t side, std::int16_t filtre,
                                                                             std::uint16_t month, std::uint16_t year,
                                                                             std::uint8_t basis)
    : QLRUserFiltresFilterAddOn(group, filtre),
      QLRUserFiltresMonthDetailFilter(group, 0, vatApart, HasSplitLineCriterion(), mask, side, month, year, basis) {
    SetAddOn(this);
}

// Depends on the add-on being built first, as the single-month version does. The 0 only fills the
// unused number.
QLRUserFiltresFiltreMonthsDetailFilter::QLRUserFiltresFiltreMonthsDetailFilter(
    QLRUserPreferences& group, bool vatApart, std::uint16_t mask, std::uint8_t side, std::int16_t filtre,
    std::uint16_t firstMonth, std::uint16_t firstYear, std::uint16_t lastMonth, std::uint16_t lastYear,
    std::uint8_t basis)
    : QLRUserFiltresFilterAddOn(group, filtre),
      QLRUserFiltresMonthsDetailFilter(group, 0, vatApart, HasSplitLineCriterion(), mask, side, firstMonth,
                                       firstYear, lastMonth, lastYear, basis) {
    SetAddOn(this);
}

// ---- The budget ----

QLRUserPosteDetailFilter::QLRUserPosteDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask,
                                                   std::uint8_t side, std::uint8_t basis, std::int16_t poste)
    : QLRUserPosteAddOn(group, poste),
      QLRUserModuleDetailFilter(group, kPostesModule, vatApart, true, mask, side, basis) {
    // This filter takes its accounts from module 1 and tests no month, but still shares the kind
    // of the monthly budgets.
    SetKind(kKindBudget);
    SetAddOn(this);
}

QLRUserBudgetMonthDetailFilter::QLRUserBudgetMonthDetailFilter(QLRUserPreferences& group, std::uint8_t,
                                                               bool vatApart, std::uint16_t mask, std::uint8_t side,
                                                               std::uint16_t month, std::uint16_t year,
                                                               std::uint8_t basis)
    : QLRUserMonthDetailFilter(group, kBudgetModule, vatApart, true, mask, side, month, year, basis) {
    // Split lines are switched on in the call above, and callers have no parameter to change that.
    SetKind(kKindBudget);
}

QLRUserBudgetMonthsDetailFilter::QLRUserBudgetMonthsDetailFilter(QLRUserPreferences& group, std::uint8_t,
                                                                 bool vatApart, std::uint16_t mask,
                                                                 std::uint8_t side, std::uint16_t firstMonth,
                                                                 std::uint16_t firstYear, std::uint16_t lastMonth,
                                                                 std::uint16_t lastYear, std::uint8_t basis)
    : QLRUserMonthsDetailFilter(group, kBudgetModule, vatApart, true, mask, side, firstMonth, firstYear, lastMonth,
                                lastYear, basis) {
    // Replaces kind 22, so a range has the same kind as a single month of the budget.
    SetKind(kKindBudget);
}

QLRUserBudgetPosteMonthDetailFilter::QLRUserBudgetPosteMonthDetailFilter(QLRUserPreferences& group, bool vatApart,
                                                                         std::uint16_t mask, std::uint8_t side,
                                                                         std::int16_t poste, std::uint16_t month,
                                                                         std::uint16_t year, std::uint8_t basis)
    : QLRUserPosteAddOn(group, poste),
      QLRUserBudgetMonthDetailFilter(group, 0, vatApart, mask, side, month, year, basis) {
    SetAddOn(this);
}

QLRUserBudgetPosteMonthsDetailFilter::QLRUserBudgetPosteMonthsDetailFilter(
    QLRUserPreferences& group, bool vatApart, std::uint16_t mask, std::uint8_t side, std::int16_t poste,
    std::uint16_t firstMonth, std::uint16_t firstYear, std::uint16_t lastMonth, std::uint16_t lastYear,
    std::uint8_t basis)
    : QLRUserPosteAddOn(group, poste),
      QLRUserBudgetMonthsDetailFilter(group, 0, vatApart, mask, side, firstMonth, firstYear, lastMonth, lastYear,
                                      basis) {
    SetAddOn(this);
}

// A poste of 0 asks for any budget line. That differs from a plain QLRUserBudgetMonthDetailFilter,
// which has no add-on and so makes no test on budget lines at all.
QLRUserBudgetPostesMonthDetailFilter::QLRUserBudgetPostesMonthDetailFilter(QLRUserPreferences& group, bool vatApart,
                                                                           std::uint16_t mask, std::uint8_t side,
                                                                           std::uint16_t month, std::uint16_t year,
                                                                           std::uint8_t basis)
    : QLRUserPosteAddOn(group, 0), QLRUserBudgetMonthDetailFilter(group, 0, vatApart, mask, side, month, year, basis) {
    SetAddOn(this);
}

// The same use of poste 0 as for a single month, here over a range.
QLRUserBudgetPostesMonthsDetailFilter::QLRUserBudgetPostesMonthsDetailFilter(
    QLRUserPreferences& group, bool vatApart, std::uint16_t mask, std::uint8_t side, std::uint16_t firstMonth,
    std::uint16_t firstYear, std::uint16_t lastMonth, std::uint16_t lastYear, std::uint8_t basis)
    : QLRUserPosteAddOn(group, 0),
      QLRUserBudgetMonthsDetailFilter(group, 0, vatApart, mask, side, firstMonth, firstYear, lastMonth, lastYear,
                                      basis) {
    SetAddOn(this);
}

// ---- Searches ----

QLRUserSelectionDetailFilter::QLRUserSelectionDetailFilter(QLRUserPreferences& group, std::uint8_t moduleCode,
                                                           bool vatApart, std::uint16_t mask, std::uint8_t side,
                                                           Handle selection, const CPDataEncoding& encoding,
                                                           ConstStringPtr name)
    : QLRSelectionFilterAddOn(name, selection, encoding),
      QLRUserModuleDetailFilter(group, moduleCode, vatApart, HasSplitLineCriterion(), mask, side, 2) {
    // Searches share kind 23 whether or not they are limited to months; the two classes below set
    // it over 26 and 22.
    SetKind(kKindGroupSelection);
    SetAddOn(this);
}

// Here the derived class decides on split lines, and the selection is not asked. The rest is
// fixed: VAT not apart, a mask of 7, which sets the three lowest bits, and 2 for both side and
// basis.
QLRUserSelectionDetailFilter::QLRUserSelectionDetailFilter(QLRUserPreferences& group, std::uint8_t moduleCode,
                                                           bool splitLines, Handle selection,
                                                           const CPDataEncoding& encoding, ConstStringPtr name)
    : QLRSelectionFilterAddOn(name, selection, encoding),
      QLRUserModuleDetailFilter(group, moduleCode, false, splitLines, 7, 2, 2) {
    SetKind(kKindGroupSelection);
    SetAddOn(this);
}

QLRUserSelectionMonthDetailFilter::QLRUserSelectionMonthDetailFilter(QLRUserPreferences& group,
                                                                     std::uint8_t moduleCode, bool vatApart,
                                                                     std::uint16_t mask, std::uint8_t side,
                                                                     Handle selection, const CPDataEncoding& encoding,
                                                                     ConstStringPtr name, std::uint16_t month,
                                                                     std::uint16_t year)
    : QLRSelectionFilterAddOn(name, selection, encoding),
      QLRUserMonthDetailFilter(group, moduleCode, vatApart, HasSplitLineCriterion(), mask, side, month, year, 2) {
    // Set after the month filter's own kind, so the detail counts as a search and not as a month.
    SetKind(kKindGroupSelection);
    SetAddOn(this);
}

// As in the other searches, the add-on must be built before the filter base, because the selection
// decides whether split lines are listed.
QLRUserSelectionMonthsDetailFilter::QLRUserSelectionMonthsDetailFilter(
    QLRUserPreferences& group, std::uint8_t moduleCode, bool vatApart, std::uint16_t mask, std::uint8_t side,
    Handle selection, const CPDataEncoding& encoding, ConstStringPtr name, std::uint16_t firstMonth,
    std::uint16_t firstYear, std::uint16_t lastMonth, std::uint16_t lastYear)
    : QLRSelectionFilterAddOn(name, selection, encoding),
      QLRUserMonthsDetailFilter(group, moduleCode, vatApart, HasSplitLineCriterion(), mask, side, firstMonth,
                                firstYear, lastMonth, lastYear, 2) {
    SetKind(kKindGroupSelection);
    SetAddOn(this);
}
