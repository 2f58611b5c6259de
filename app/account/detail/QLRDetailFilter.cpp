/*
 * Decides which lines a detail holds and keeps them in step with the accounts. A fill walks
 * operations and their split lines, while later changes arrive through FollowCompteMessage; both
 * end in the same add and remove paths. There the status is tested, the record is divided into an
 * amount and a VAT part, and a part that passes the side, basis and add-on tests goes to the
 * detail's AddItem or RemoveItem. A removal works its amount out again from the former record, so
 * that record must be passed unchanged. SetDetail has to come before a fill. The text methods
 * build the detail's title from string lists.
 */
#include "app/account/detail/QLRDetailFilter.h"

#include "app/account/QLRCompteList.h"
#include "app/account/detail/QLRDetailFilterAddOn.h"
#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteMessages.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/AmountRecords.h"

#include <algorithm>

namespace {

constexpr std::int16_t kWords = 375;
constexpr std::int16_t kTitles = 360;
constexpr std::int16_t kTitleTemplate = 70;
constexpr std::int16_t kDetailTemplate = 71;
constexpr std::int16_t kKinds = 376;
constexpr std::int16_t kKindOffset = 21;

// True when at least one more character fits, which is enough for the one-character separators it
// guards.
bool HasRoom(const CPPString& text) {
    return text.Length() < CPPString::kMaxLength;
}

}  // namespace

namespace qlr_detail_text {

// The comma goes in only after earlier text, so a list never starts with one: "a" then "b" gives
// "a,b".
void AppendWord(CPPString& text, ConstStringPtr word) {
    if (text.Length() > 0 && HasRoom(text))
        text.Append(CPPString::FromCString(",").GetPtr());
    text.Append(word);
}

// Same rule as AppendWord, but with a space after the comma: "a, b".
void AppendPart(CPPString& text, ConstStringPtr part) {
    if (text.Length() > 0)
        text.Append(CPPString::FromCString(", ").GetPtr());
    text.Append(part);
}

// The month name goes through AppendPart and so is set off by a comma from text already there,
// while the year follows its month after a plain space.
void AppendMonthYearText(CPPString& text, std::uint16_t month, std::uint16_t year) {
    Str255 name;
    GetMonthName(month, name);
    AppendPart(text, name);
    if (text.Length() > 0 && HasRoom(text))
        text.Append(CPPString::FromCString(" ").GetPtr());
    Str255 digits;
    TwoDigitYearText(year, digits);
    text.Append(digits);
}

// A range whose two ends are the same month is written once, without dots. Otherwise the last
// month is appended directly after "..", not through AppendPart, which would put a comma between
// the dots and the name.
void AppendMonthRangeText(CPPString& text, std::uint16_t firstMonth, std::uint16_t firstYear,
                          std::uint16_t lastMonth, std::uint16_t lastYear) {
    AppendMonthYearText(text, firstMonth, firstYear);
    if (lastMonth == firstMonth && lastYear == firstYear)
        return;
    text.Append(CPPString::FromCString("..").GetPtr());
    Str255 name;
    GetMonthName(lastMonth, name);
    text.Append(name);
    if (HasRoom(text))
        text.Append(CPPString::FromCString(" ").GetPtr());
    Str255 digits;
    TwoDigitYearText(lastYear, digits);
    text.Append(digits);
}

// Three masks have a name. Read with the bits of AcceptStatus, 4 is status 2 alone, 6 is statuses
// 1 and 2, and 7 is all three; another mask gives an empty string, which callers must expect.
CPPString BalanceName(std::uint16_t mask) {
    switch (mask) {
    case 4:
        return CPPString::FromStringList(350, 37);
    case 6:
        return CPPString::FromStringList(350, 34);
    case 7:
        return CPPString::FromStringList(350, 31);
    default:
        return CPPString();
    }
}

// Year and month are joined in one number so that ranges across a year end compare correctly, both
// ends included. From month 11 of 2023 to month 2 of 2024 the bounds are 202311 and 202402: 202312
// is inside, 202403 is not. The record gives only a month, so its year is worked out from the
// date.
bool InAttributionMonths(std::uint16_t mois, CPDate date, std::uint16_t firstMonth, std::uint16_t firstYear,
                         std::uint16_t lastMonth, std::uint16_t lastYear) {
    const std::uint32_t key = std::uint32_t{YearOfAttributionMonth(mois, date)} * 100u + mois;
    return key >= std::uint32_t{firstYear} * 100u + firstMonth && key <= std::uint32_t{lastYear} * 100u + lastMonth;
}

// The first byte is the length of the Pascal string. An empty description gives an empty suffix
// instead of the template with nothing in it.
CPPString DetailSuffix(ConstStringPtr description) {
    if (description[0] == 0)
        return CPPString();
    CPPString suffix = CPPString::FromStringList(kTitles, kDetailTemplate);
    ReplaceParam(suffix.GetPtr(), 1, description);
    return suffix;
}

}  // namespace qlr_detail_text

// The status mask has bit 0 for status 0 up to bit 2 for status 2. Side 1 keeps positive amounts,
// side 0 negative ones, another value both. Basis 0 drops the VAT lines and basis 1 the amount
// lines; other values keep both, though basis 2 still adds a word to the description.
QLRDetailFilter::QLRDetailFilter(bool vatApart, bool splitLines, std::uint16_t statusMask, std::uint8_t side,
                                 std::uint8_t basis)
    : mVatApart(vatApart), mSplitLines(splitLines), mStatusMask(statusMask), mSide(side), mBasis(basis) {}

QLRDetailFilter::~QLRDetailFilter() = default;

// Messages are ignored at this level. Nothing here passes them on to FollowCompteMessage, so a
// filter that follows an account has to do that itself.
void QLRDetailFilter::ListenToMessage(CPBroadcaster&, OSType, std::int32_t, void*) {}

// Also makes the filter a listener of the detail. A detail set earlier is not left here: call
// DetachDetail before setting another one or null.
void QLRDetailFilter::SetDetail(QLRDetailLines* detail) {
    mDetail = detail;
    if (detail != nullptr)
        detail->GetLinesBroadcaster().AddListener(this);
}

// The listener is removed while the pointer is still held, since the broadcaster is reached
// through it. A second call does nothing.
void QLRDetailFilter::DetachDetail() {
    if (mDetail != nullptr)
        mDetail->GetLinesBroadcaster().RemoveListener(this);
    mDetail = nullptr;
}

// No member is used after CloseLines: a detail can own its filter, so closing may end this object
// too.
void QLRDetailFilter::CloseDetail() {
    QLRDetailLines* detail = mDetail;
    if (detail != nullptr)
        detail->CloseLines();
}

// Needs a detail: the pointer is not tested here, and both fills call this first.
DetailItems& QLRDetailFilter::GetItems() {
    return mDetail->GetItems();
}

// The base filter has no name, so its title gets an empty first parameter.
void QLRDetailFilter::GetName(StringPtr text) {
    text[0] = 0;
}

// The entry is the kind plus 21, so kind 0 takes entry 21. The caller's buffer must hold a full
// Str255, as for the other text methods.
void QLRDetailFilter::GetKindTitle(StringPtr text) {
    const CPPString title = CPPString::FromStringList(kKinds, static_cast<std::int16_t>(mKind + kKindOffset));
    CopyPString(text, title.GetPtr(), 255);
}

// Only restrictions are put in words: a mask of 7 keeps all statuses and adds nothing. Mask 5 with
// side 1 and basis 3 gives entries 29, 31 and 9; a basis of 0 to 2 would add entry 48 to 50. The
// add-on's words come last.
void QLRDetailFilter::GetDescription(StringPtr text) {
    using qlr_detail_text::AppendWord;
    CPPString words;
    if (mStatusMask != 7) {
        if ((mStatusMask & 1) != 0)
            AppendWord(words, CPPString::FromStringList(kWords, 29).GetPtr());
        if ((mStatusMask & 2) != 0)
            AppendWord(words, CPPString::FromStringList(kWords, 30).GetPtr());
        if ((mStatusMask & 4) != 0)
            AppendWord(words, CPPString::FromStringList(kWords, 31).GetPtr());
    }
    if (mSide == 1)
        AppendWord(words, CPPString::FromStringList(kWords, 9).GetPtr());
    else if (mSide == 0)
        AppendWord(words, CPPString::FromStringList(kWords, 8).GetPtr());
    if (mBasis <= 2)
        AppendWord(words, CPPString::FromStringList(kWords, static_cast<std::int16_t>(48 + mBasis)).GetPtr());
    if (mAddOn != nullptr)
        mAddOn->AppendDescription(words);
    CopyPString(text, words.GetPtr(), 255);
}

// One buffer serves the name, the kind and the description in turn, so each must be put into the
// title before the next is read. Without a description the third parameter is replaced by nothing.
void QLRDetailFilter::GetTitle(StringPtr text) {
    CPPString title = CPPString::FromStringList(kTitles, kTitleTemplate);
    Str255 part;
    GetName(part);
    ReplaceParam(title.GetPtr(), 1, part);
    GetKindTitle(part);
    ReplaceParam(title.GetPtr(), 2, part);
    GetDescription(part);
    ReplaceParam(title.GetPtr(), 3, qlr_detail_text::DetailSuffix(part).GetPtr());
    CopyPString(text, title.GetPtr(), 255);
}

// Lines are added with quiet set, unlike those that come from account messages. The batch object
// must stay in scope for the whole walk. The room reserved is a starting size, not a limit: an
// operation can give an amount line and a VAT line, and its split lines two more apiece.
void QLRDetailFilter::FillFromAccount(QLRCompte& compte) {
    CPStackArrayLoad batch(GetItems());
    // Room for a line per operation at once, unless the fill of several accounts made it already.
    GetItems().Reserve(GetItems().GetCount() + compte.CountOperations());
    Operation operation;
    SousOperation split;
    std::uint32_t position = 0;
    for (bool more = compte.FirstOperation(operation, position); more; more = compte.NextOperation(operation, position)) {
        AddOperation(compte, position, operation, true);
        if (operation.sousOpsNbr < 1)
            continue;
        // The walk offers the split lines whether or not the filter wants them; AddSplitLine makes
        // that test.
        std::uint32_t splitPosition = 0;
        for (bool line = compte.FirstSousOperation(operation, split, splitPosition); line;
             line = compte.NextSousOperation(operation, split, splitPosition))
            AddSplitLine(compte, position, operation, splitPosition, split, true);
    }
}

// Takes the operations the list itself goes through, so the detail follows what the list holds
// rather than the whole account. A module that is not a QLRCompteList adds no lines. The row only
// keeps the place in the list; the position is what identifies the operation to the detail.
void QLRDetailFilter::FillFromOperationList(QLRCompteModule& module) {
    auto* list = dynamic_cast<QLRCompteList*>(&module);
    if (list == nullptr)
        return;
    QLRCompte& compte = list->GetCompte();
    CPStackArrayLoad batch(GetItems());
    Operation operation;
    SousOperation split;
    std::uint32_t position = 0;
    std::uint32_t row = 0;
    for (bool more = list->GetFirstOperation(operation, position, row); more;
         more = list->GetNextOperation(operation, position, row)) {
        AddOperation(compte, position, operation, true);
        if (operation.sousOpsNbr < 1)
            continue;
        std::uint32_t splitPosition = 0;
        for (bool line = compte.FirstSousOperation(operation, split, splitPosition); line;
             line = compte.NextSousOperation(operation, split, splitPosition))
            AddSplitLine(compte, position, operation, splitPosition, split, true);
    }
}

// The base filter gives no currency and answers 0 whatever the account.
OSType QLRDetailFilter::GetAccountDevise(QLRCompte*) {
    return 0;
}

// Without an add-on the operation is accepted; with one, the add-on decides. The amount and the
// VAT of a record are asked about separately, here and in the three methods below, so one of its
// lines can be kept and the other refused.
bool QLRDetailFilter::AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) {
    return mAddOn == nullptr || mAddOn->AcceptOperation(compte, id, operation);
}

bool QLRDetailFilter::AcceptOperationVAT(QLRCompte& compte, std::uint32_t id, const Operation& operation) {
    return mAddOn == nullptr || mAddOn->AcceptOperationVAT(compte, id, operation);
}

bool QLRDetailFilter::AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                      std::uint32_t splitId, const SousOperation& split) {
    return mAddOn == nullptr || mAddOn->AcceptSplitLine(compte, id, operation, splitId, split);
}

bool QLRDetailFilter::AcceptSplitLineVAT(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                         std::uint32_t splitId, const SousOperation& split) {
    return mAddOn == nullptr || mAddOn->AcceptSplitLineVAT(compte, id, operation, splitId, split);
}

// The range is tested before the shift, because shifting by a negative count is undefined. Mask 6
// accepts statuses 1 and 2 and refuses 0.
bool QLRDetailFilter::AcceptStatus(std::int8_t status) {
    if (status < 0 || status > 2)
        return false;
    return (mStatusMask & (1u << status)) != 0;
}

// Zero belongs to neither side: it passes only when the filter takes both.
bool QLRDetailFilter::AcceptSide(double amount) {
    if (mSide == 1)
        return amount > 0.0;
    if (mSide == 0)
        return amount < 0.0;
    return true;
}

bool QLRDetailFilter::IsNonZero(double amount) {
    return amount <= -0.0001 || amount >= 0.0001;
}

// With split lines listed on their own, their share is taken out of the operation so that it is
// not counted twice. Take 120 with 20 of VAT, of which split lines make 60 with 10 of VAT. VAT
// apart and split lines give 50 and 10; VAT apart alone gives 100 and 20; split lines alone give
// 60 and 0; neither gives 120 and 0.
void QLRDetailFilter::GetOperationParts(const Operation& operation, double& amount, double& vat) const {
    if (mVatApart) {
        amount = operation.montant - operation.montantTva;
        vat = operation.montantTva;
        if (mSplitLines) {
            amount -= operation.montantSousOp - operation.montantTvaSousOp;
            vat -= operation.montantTvaSousOp;
        }
    } else {
        amount = operation.montant;
        if (mSplitLines)
            amount -= operation.montantSousOp;
        vat = 0.0;
    }
}

// A split line of 60 with 10 of VAT gives 50 and 10 when VAT is apart, else 60 and 0.
void QLRDetailFilter::GetSplitLineParts(const SousOperation& split, double& amount, double& vat) const {
    amount = split.montant;
    vat = 0.0;
    if (mVatApart) {
        amount -= split.montantTva;
        vat = split.montantTva;
    }
}

// Adds or removes up to two lines for one operation; the caller has already tested the status.
// With exactZero a part is skipped only at precisely 0, otherwise also within the tolerance of
// IsNonZero. Changes add with the exact test, so removals must use it too, or a tiny part added
// that way would stay behind.
void QLRDetailFilter::OperationParts(QLRCompte& compte, std::uint32_t id, const Operation& operation, bool add,
                                     bool quiet, bool exactZero) {
    if (mDetail == nullptr)
        return;
    double amount = 0.0;
    double vat = 0.0;
    GetOperationParts(operation, amount, vat);
    const auto status = static_cast<std::int8_t>(operation.status);
    const auto kept = [&](double part) { return exactZero ? part != 0.0 : IsNonZero(part); };
    // The add-on is asked last, after the tests on the part itself, so it is not consulted about a
    // part already ruled out.
    if (kept(amount) && mBasis != 1 && AcceptSide(amount) && AcceptOperation(compte, id, operation)) {
        if (add)
            mDetail->AddItem(qlr_detail_line::kOperation, &compte, id, 0, operation.date, status, false, quiet, amount);
        else
            mDetail->RemoveItem(qlr_detail_line::kOperation, &compte, id, 0, operation.date, status, false, amount);
    }
    // The VAT part is judged by its own sign and by its own add-on question, so it can be listed
    // when the amount is not.
    if (mVatApart && kept(vat) && mBasis != 0 && AcceptSide(vat) && AcceptOperationVAT(compte, id, operation)) {
        if (add)
            mDetail->AddItem(qlr_detail_line::kOperationTva, &compte, id, 0, operation.date, status, true, quiet, vat);
        else
            mDetail->RemoveItem(qlr_detail_line::kOperationTva, &compte, id, 0, operation.date, status, true, vat);
    }
}

// Works like OperationParts, with lines identified by both the operation and the split line. Parts
// are compared with exactly 0 for fills and changes alike, so a line added here passes the same
// test when it is removed.
void QLRDetailFilter::SplitLineParts(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                     std::uint32_t splitId, const SousOperation& split, bool add, bool quiet) {
    if (mDetail == nullptr)
        return;
    double amount = 0.0;
    double vat = 0.0;
    GetSplitLineParts(split, amount, vat);
    const auto status = static_cast<std::int8_t>(operation.status);
    if (amount != 0.0 && AcceptSide(amount) && AcceptSplitLine(compte, id, operation, splitId, split) && mBasis != 1) {
        if (add)
            mDetail->AddItem(qlr_detail_line::kSplitLine, &compte, id, splitId, operation.date, status, false, quiet,
                             amount);
        else
            mDetail->RemoveItem(qlr_detail_line::kSplitLine, &compte, id, splitId, operation.date, status, false,
                                amount);
    }
    // With VAT apart, vat is the record's own VAT amount, so testing either comes to the same.
    if (mVatApart && split.montantTva != 0.0 && AcceptSide(vat) &&
        AcceptSplitLineVAT(compte, id, operation, splitId, split) && mBasis != 0) {
        if (add)
            mDetail->AddItem(qlr_detail_line::kSplitLineTva, &compte, id, splitId, operation.date, status, true, quiet,
                             vat);
        else
            mDetail->RemoveItem(qlr_detail_line::kSplitLineTva, &compte, id, splitId, operation.date, status, true,
                                vat);
    }
}

// New operations use the tolerance, so a remainder left by taking out the split lines does not
// become a line of its own.
void QLRDetailFilter::AddOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation, bool quiet) {
    if (AcceptStatus(static_cast<std::int8_t>(operation.status)))
        OperationParts(compte, id, operation, true, quiet, false);
}

// The former and current records are tested separately, which lets an operation enter or leave the
// detail. With mask 4, going from status 1 to 2 only adds and going from 2 to 1 only removes. The
// old lines go before the new ones come, as both have the same operation number.
void QLRDetailFilter::ChangeOperation(QLRCompte& compte, std::uint32_t id, const Operation& former,
                                      const Operation& current) {
    if (AcceptStatus(static_cast<std::int8_t>(former.status)))
        OperationParts(compte, id, former, false, false, true);
    if (AcceptStatus(static_cast<std::int8_t>(current.status)))
        OperationParts(compte, id, current, true, false, true);
    // Split lines carry their operation's status and date: their lines move with it.
    if (!mSplitLines || (former.status == current.status && former.date == current.date))
        return;
    SousOperation split;
    std::uint32_t splitPosition = 0;
    for (bool line = compte.FirstSousOperation(current, split, splitPosition); line;
         line = compte.NextSousOperation(current, split, splitPosition)) {
        // The same split record is removed under the former operation and added under the current
        // one; both calls test the status of the operation they are given.
        RemoveSplitLine(compte, id, former, splitPosition, split);
        AddSplitLine(compte, id, current, splitPosition, split, false);
    }
}

void QLRDetailFilter::RemoveOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) {
    if (AcceptStatus(static_cast<std::int8_t>(operation.status)))
        OperationParts(compte, id, operation, false, false, true);
}

// When split lines are not wanted they are dropped here, since their amounts are then still inside
// the operation's own line.
void QLRDetailFilter::AddSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                   std::uint32_t splitId, const SousOperation& split, bool quiet) {
    if (mSplitLines && AcceptStatus(static_cast<std::int8_t>(operation.status)))
        SplitLineParts(compte, id, operation, splitId, split, true, quiet);
}

// One status test covers both records because the operation is the same. The operation's own line
// also depends on the total of its split lines, but is not touched here: it moves through
// ChangeOperation.
void QLRDetailFilter::ChangeSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                      std::uint32_t splitId, const SousOperation& former,
                                      const SousOperation& current) {
    if (!mSplitLines || !AcceptStatus(static_cast<std::int8_t>(operation.status)))
        return;
    SplitLineParts(compte, id, operation, splitId, former, false, false);
    SplitLineParts(compte, id, operation, splitId, current, true, false);
}

void QLRDetailFilter::RemoveSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                      std::uint32_t splitId, const SousOperation& split) {
    if (mSplitLines && AcceptStatus(static_cast<std::int8_t>(operation.status)))
        SplitLineParts(compte, id, operation, splitId, split, false, false);
}

// The message number alone fixes the type that the parameter is cast to, so the two must agree.
// True means that the message was one of the six handled, even if the filter then refused the
// line; false leaves it to the caller.
bool QLRDetailFilter::FollowCompteMessage(QLRCompte& compte, std::int32_t number, void* parameter) {
    namespace message = qlr_compte_message;
    switch (number) {
    case message::kOperationAdded: {
        const auto* record = static_cast<const QLROperationMessage*>(parameter);
        AddOperation(compte, record->position, *record->operation, false);
        return true;
    }
    case message::kOperationChanged: {
        const auto* record = static_cast<const QLROperationChangeMessage*>(parameter);
        ChangeOperation(compte, record->position, *record->former, *record->current);
        return true;
    }
    case message::kOperationDeleted: {
        const auto* record = static_cast<const QLROperationMessage*>(parameter);
        RemoveOperation(compte, record->position, *record->operation);
        return true;
    }
    // In the split-line messages position is that of the split line, and the operation's is in
    // operationPosition.
    case message::kSousOperationAdded: {
        const auto* record = static_cast<const QLRSousOperationMessage*>(parameter);
        AddSplitLine(compte, record->operationPosition, *record->operation, record->position, *record->sousOperation,
                     false);
        return true;
    }
    case message::kSousOperationChanged: {
        const auto* record = static_cast<const QLRSousOperationChangeMessage*>(parameter);
        ChangeSplitLine(compte, record->operationPosition, *record->operation, record->position, *record->former,
                        *record->current);
        return true;
    }
    case message::kSousOperationDeleted: {
        const auto* record = static_cast<const QLRSousOperationMessage*>(parameter);
        RemoveSplitLine(compte, record->operationPosition, *record->operation, record->position,
                        *record->sousOperation);
        return true;
    }
    default:
        return false;
    }
}

// Adds one line for each status in the mask, from 2 down to 0, zero balances included; side, basis
// and add-on are not consulted. The kind is first for status 2, first + 1 for status 1 and first +
// 2 for status 0, so with first at 10 and mask 6 the kinds are 10 and 11. These lines have no
// operation number or date.
void QLRDetailFilter::AddBalanceLines(QLRCompte& compte, std::uint8_t first, const MontantSet& amounts,
                                      double (*convert)(void*, double), void* context) {
    if (mDetail == nullptr)
        return;
    // The order matters: the array is indexed by status.
    const double byStatus[3] = {amounts.prevu, amounts.engage, amounts.pointe};
    for (std::int8_t status = 2; status >= 0; --status) {
        if ((mStatusMask & (1u << status)) == 0)
            continue;
        double amount = byStatus[status];
        if (convert != nullptr)
            amount = convert(context, amount);
        mDetail->AddItem(static_cast<std::uint8_t>(first + 2 - status), &compte, 0, 0, 0, status, false, false, amount);
    }
}

// Uses the same kinds and mask as AddBalanceLines, so the lines removed are the ones that method
// added. RemoveItem is told the converted former amount, so convert must still give the value it
// gave when the line was added. Balances that did not change are replaced as well.
void QLRDetailFilter::ReplaceBalanceLines(QLRCompte& compte, std::uint8_t first, const MontantSet& former,
                                          const MontantSet& current, double (*convert)(void*, double),
                                          void* context) {
    if (mDetail == nullptr)
        return;
    const double before[3] = {former.prevu, former.engage, former.pointe};
    const double after[3] = {current.prevu, current.engage, current.pointe};
    for (std::int8_t status = 2; status >= 0; --status) {
        if ((mStatusMask & (1u << status)) == 0)
            continue;
        const auto kind = static_cast<std::uint8_t>(first + 2 - status);
        double old = before[status];
        double now = after[status];
        if (convert != nullptr) {
            old = convert(context, old);
            now = convert(context, now);
        }
        mDetail->RemoveItem(kind, &compte, 0, 0, 0, status, false, old);
        mDetail->AddItem(kind, &compte, 0, 0, 0, status, false, false, now);
    }
}
