// The statement's rows and values shown, its commands, and the returns and payments they record.

#include "app/business/vat/QLRUserTVA.h"

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/lists/CPTableView.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLREditorServices.h"
#include "model/records/AccountingRecords.h"

#include <cmath>

namespace {

namespace cmd = qlr_tva_command;

// The constants from here down to kNotPointe are item numbers in this string list, so an item
// moved in the list must be renumbered here too.
constexpr std::int16_t kTexts = 629;
constexpr std::int16_t kChooseCompte = 13;
constexpr std::int16_t kCreatePayment = 14;
constexpr std::int16_t kChangePayment = 15;
constexpr std::int16_t kGenerateWarning = 16;
constexpr std::int16_t kPaymentRateName = 18;
constexpr std::int16_t kPaymentLabel = 19;
constexpr std::int16_t kPointageOrder = 20;
constexpr std::int16_t kNotPointe = 21;
// The kind of rate of VAT payments and refunds.
constexpr std::uint8_t kPaymentKindCode = 20;
// The status of a planned operation. AddPayment gives it to the payments it makes, and
// ForEachPlannedPayment passes over any other status, so payments that have left the planned state
// are neither changed nor deleted.
constexpr std::uint8_t kPrevu = 0;
// A new payment is due so many days after its period, and reconciled after ten.
constexpr std::int64_t kPaymentDays = 15;
// Used for payments made from forecast periods. Like kPaymentDays it counts from the date
// GetNextPeriodStart returns: from 1 February, 18 days give 19 February where 15 give 16 February.
constexpr std::int64_t kForecastPaymentDays = 18;
// Counted from the same day as the two delays above, not from the payment's own date: from 1
// February it gives 11 February.
constexpr std::int64_t kPointageDays = 10;

using Field = double DeclarationTVA::*;
// What a new return takes rounded from the outstanding amounts.
constexpr Field kNewReturnRoundedFields[] = {
    &DeclarationTVA::baseN,      &DeclarationTVA::tvaN,         &DeclarationTVA::baseR,
    &DeclarationTVA::tvaR,       &DeclarationTVA::baseN_dom,    &DeclarationTVA::tvaN_dom,
    &DeclarationTVA::baseR_dom,  &DeclarationTVA::tvaR_dom,     &DeclarationTVA::tvaAcquisitionCEE,
    &DeclarationTVA::tvaAchatPrestationCEE, &DeclarationTVA::tvaDedImmo, &DeclarationTVA::tvaDed,
};

// Any non-zero flag counts as on and becomes 0. The result is the new state, which ProcessCommand
// uses to keep the two linked display flags consistent.
bool Toggle(std::uint8_t& flag) {
    flag = flag != 0 ? 0 : 1;
    return flag != 0;
}

// The question of list 629 with the account's file name and, when given, a date.
bool AskAboutCompte(std::int16_t item, QLRCompte& compte, CPDate date) {
    CPPString question = CPPString::FromStringList(kTexts, item);
    CPFileSpec file;
    compte.GetFileSpec(file);
    ReplaceParam(question.GetPtr(), 1, GetFileSpecName(file, true).GetPtr());
    // A zero date means the question takes no second parameter; the call for kPointageOrder relies
    // on this.
    if (date != 0) {
        Str255 day{};
        DateToPString(date, day);
        ReplaceParam(question.GetPtr(), 2, day);
    }
    return AskYesNo(question.GetPtr());
}

}  // namespace

// ---- Rows and values ----

std::int16_t QLRUserTVA::CountRows() const {
    // Overseas rows appear when the preference asks for them or when mHasDOM is set. GetRowLine
    // must make the same test, or the row count and the lines shown would disagree. Of 29 lines,
    // dropping the overseas part removes six; hiding the rates removes four with the overseas part
    // and two without it.
    const bool dom = mPrefs.dom != 0 || mHasDOM;
    if (dom)
        return mPrefs.showTaux != 0 ? 29 : 25;
    return mPrefs.showTaux != 0 ? 23 : 21;
}

// Turns a row number, counted without gaps, into a line among the full 29 by stepping over the
// hidden lines in ascending order. Each test works on the value already shifted by the ones
// before, so their order and thresholds belong together.
std::int16_t QLRUserTVA::GetRowLine(std::int16_t row) const {
    const bool dom = mPrefs.dom != 0 || mHasDOM;
    const bool taux = mPrefs.showTaux != 0;
    std::int16_t line = row;
    // Without the rates their three lines, without the overseas departments their six.
    if (!taux) {
        line += line >= 9 ? 1 : 0;
        line += line >= 12 ? 1 : 0;
    }
    if (!dom) {
        line += line >= 13 ? 6 : 0;
    } else if (!taux) {
        // The overseas part has two rate lines of its own, 15 and 18. Row 13 arrives as 15 and
        // becomes 16; row 15 arrives as 17, then becomes 18 and 19.
        line += line >= 15 ? 1 : 0;
        line += line >= 18 ? 1 : 0;
    }
    return line;
}

std::int16_t QLRUserTVA::CountSubColumns() const {
    // Stored returns take two values when shown and leave one when hidden; the outstanding amounts
    // add one more. With both shown a cell has three values, with neither it has one.
    return static_cast<std::int16_t>((mPrefs.showEncours != 0 ? 1 : 0) + (mPrefs.showDeclarations != 0 ? 2 : 1));
}

void QLRUserTVA::UpdateSubColumns() {
    if (mTableView != nullptr)
        mTableView->SetLineCount(CountSubColumns());
    mTable->RecomputeAndBroadcast();
}

// ---- Commands ----

bool QLRUserTVA::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // Returning true means the command was recognised here, even when it ends up disabled.
    // Commands not listed go on to the table view.
    switch (command) {
    case cmd::kShowDeclarations:
        enabled = true;
        marked = mPrefs.showDeclarations != 0;
        return true;
    case cmd::kShowEncours:
        enabled = true;
        marked = mPrefs.showEncours != 0;
        return true;
    case cmd::kShowTaux:
        enabled = true;
        marked = mPrefs.showTaux != 0;
        return true;
    case cmd::kPrevisionnel:
        enabled = true;
        marked = mPrefs.previsionnel != 0;
        return true;
    case cmd::kDeclarationsPrefs:
    case cmd::kNewDeclaration:
    case cmd::kDevisePopup:
        enabled = true;
        return true;
    case cmd::kDeclarationsList:
        enabled = true;
        marked = false;
        return true;
    case cmd::kGenerateForecast:
        enabled = mPrefs.previsionnel != 0;
        return true;
    case cmd::kEditDeclaration:
        enabled = GetSelectedItem(nullptr);
        return true;
    case cmd::kJustification: {
        CPTableSelection* selection = mTableView != nullptr ? mTableView->GetSelection() : nullptr;
        // Weaker than GetSelectedItem on purpose of the command: a justification can be shown for
        // a period that has no stored return, so selected columns are enough.
        enabled = selection != nullptr && selection->GetSelectionKind() == cp_table_selection::kTopEntries &&
                  selection->CountItems() >= 1;
        return true;
    }
    case cmd::kDoNotReportEcart: {
        QLRCalculTVAItem item;
        enabled = GetSelectedItem(&item);
        // The test on enabled comes first because GetSelectedItem leaves item unfilled when it
        // fails.
        marked = enabled && item.tvaDeclaree.doNotReportEcart != 0;
        return true;
    }
    default:
        break;
    }
    return ValidateWithTableView(mTableView, command, enabled, marked);
}

bool QLRUserTVA::ProcessCommand(std::int32_t command) {
    switch (command) {
    case cmd::kShowDeclarations:
        // Outstanding amounts are not shown without the stored returns: hiding the returns hides
        // them too, and the next case shows the returns when the outstanding amounts are switched
        // on.
        if (!Toggle(mPrefs.showDeclarations))
            mPrefs.showEncours = 0;
        UpdateSubColumns();
        return true;
    case cmd::kShowEncours:
        if (Toggle(mPrefs.showEncours))
            mPrefs.showDeclarations = 1;
        UpdateSubColumns();
        return true;
    case cmd::kShowTaux:
        Toggle(mPrefs.showTaux);
        // BeginRebuild empties the statement before Rebuild computes it from the accounts; without
        // that step the operations would be counted on top of the amounts already there.
        BeginRebuild();
        Rebuild();
        return true;
    case cmd::kPrevisionnel:
        Toggle(mPrefs.previsionnel);
        BeginRebuild();
        Rebuild();
        return true;
    case cmd::kDeclarationsPrefs:
        ShowDeclarationsPrefs();
        return true;
    case cmd::kNewDeclaration:
        NewDeclaration();
        return true;
    case cmd::kGenerateForecast:
        GenerateForecastOperations();
        return true;
    case cmd::kEditDeclaration:
        EditDeclaration();
        return true;
    case cmd::kJustification:
        ShowJustification();
        return true;
    case cmd::kDoNotReportEcart:
        ToggleDoNotReportEcart();
        return true;
    case cmd::kDevisePopup:
        SetDevise(GetChosenDevise());
        return true;
    case cmd::kDeclarationsList:
        return QLRUserModule::ProcessCommand(command);
    default:
        break;
    }
    return ProcessWithTableView(mTableView, command);
}

// Takes the first selected entry as a 1-based period index. A null item makes this a plain test,
// as ValidateCommand uses it; otherwise the period is copied out, so later rebuilds do not affect
// the caller's copy.
bool QLRUserTVA::GetSelectedItem(QLRCalculTVAItem* item) {
    CPTableSelection* selection = mTableView != nullptr ? mTableView->GetSelection() : nullptr;
    if (selection == nullptr || selection->GetSelectionKind() != cp_table_selection::kTopEntries ||
        selection->CountItems() < 1)
        return false;
    CPTableSelectionItem first;
    selection->GetItem(1, first);
    // The range is checked before Item is called, since Item throws on a bad index.
    if (first.top < 1 || first.top > CountItems() || Item(first.top).declarationId == 0)
        return false;
    if (item != nullptr)
        *item = Item(first.top);
    return true;
}

// Searches by year and period number and stops at the first match, so a second return for the same
// period is not reached. A missing set gives 0, like an empty one, and a null declaration asks for
// the identifier alone.
std::int16_t QLRUserTVA::FindDeclaration(const QLRCalculTVAItem& item, DeclarationTVA* declaration) {
    CPResourceSet* set = GetUserPreferences().GetDeclarationsTVASet();
    const std::int32_t count = set != nullptr ? set->CountResources() : 0;
    for (std::int32_t n = 1; n <= count; ++n) {
        const std::int16_t id = set->GetIDAt(n, true);
        DeclarationTVA stored;
        if (set->SafeGet(id, &stored, sizeof stored) && stored.annee == item.annee && stored.periode == item.periode) {
            if (declaration != nullptr)
                *declaration = stored;
            return id;
        }
    }
    return 0;
}

// ---- A new return ----

DeclarationTVA QLRUserTVA::ProposeDeclaration(const QLRCalculTVAItem& item) {
    DeclarationTVA declaration = item.tvaEncours;
    declaration.annee = item.annee;
    declaration.periode = item.periode;
    const int decimals = GetUserPreferences().GetDecimales();
    // Fields outside the list keep their unrounded outstanding values.
    for (const Field field : kNewReturnRoundedFields)
        declaration.*field = RoundDouble(decimals, declaration.*field);
    if (declaration.tvaCredit < 0.0)
        declaration.tvaCredit = 0.0;
    return declaration;
}

void QLRUserTVA::NewDeclaration() {
    QLRUserPreferences& group = GetUserPreferences();
    // The period after the last one declared.
    const std::int16_t count = CountItems();
    std::int16_t last = 0;
    // Searches backwards, so gaps before the latest declared period are ignored. With five periods
    // and the third declared, the fourth is taken; with none declared, the first; with the fifth
    // declared, the fifth again.
    for (std::int16_t n = count; n >= 1 && last == 0; --n)
        if (Item(n).declarationId != 0)
            last = n;
    QLRCalculTVAItem item;
    if (count == 0) {
        std::uint16_t month = GetCurrentMonth();
        std::uint16_t year = GetCurrentYear();
        // With no period computed, the previous month is proposed. In January the month drops to 0
        // and is turned into December of the year before.
        if (--month == 0) {
            month = 12;
            --year;
        }
        item = QLRCalculTVAItem(mPrefs.frequence, year, month);
    } else if (last != 0 && last < count) {
        item = Item(static_cast<std::int16_t>(last + 1));
    } else {
        item = Item(last == 0 ? std::int16_t{1} : count);
    }

    // Every account reconciled in order and up to the period's end, or the user goes on anyway.
    const CPDate lastDay = item.GetLastDay();
    for (std::int16_t n = 1; n <= CountComptes(); ++n) {
        std::int32_t position = 0;
        QLRCompte* compte = nullptr;
        // Accounts that are not found open, or are closed, are passed over without a question.
        if (!GetCompteIndex(n, position) || !group.FindOpenCompte(position, compte, false) || compte == nullptr ||
            compte->IsClosed())
            continue;
        // Refusing either question ends the command before anything is stored.
        if (!compte->CheckPointageOrder() && !AskAboutCompte(kPointageOrder, *compte, 0))
            return;
        if (!compte->IsPointageUpToDate(lastDay) && !AskAboutCompte(kNotPointe, *compte, lastDay))
            return;
    }

    DeclarationTVA declaration = ProposeDeclaration(item);
    Str255 name{};
    // The dialog edits the declaration in place, so the stored return and the payment amounts
    // below are those the user accepted, not those proposed.
    if (!GetEditorServices().EditDeclarationTVADialog(&group, name, declaration))
        return;
    if (CPResourceSet* set = group.GetDeclarationsTVASet())
        set->Add(set->GetUniqueID(), name, &declaration, sizeof declaration);

    // With nothing due the payment question is not asked. Declining it, or failing to get an
    // account later, leaves the new return stored.
    if (declaration.tvaDue <= 0.0 || !AskYesNoRes(kTexts, kCreatePayment))
        return;
    QLRCompte* compte = nullptr;
    std::int16_t rateId = 0;
    if (!ChoosePaymentCompte(compte, rateId))
        return;
    const double aReverser = declaration.tvaAReverser;
    bool changed = false;
    ForEachPlannedPayment(*compte, item, [&](std::uint32_t position, Operation& operation) {
        if (!AskYesNoRes(kTexts, kChangePayment))
            return;
        // When nothing is left to pay, the planned payment is deleted instead of being set to
        // zero.
        if (aReverser <= 0.0) {
            compte->DeleteOperation(position);
        } else {
            operation.montant = -aReverser;
            compte->ChangeOperation(position, operation);
        }
        changed = true;
    });
    if (!changed && aReverser > 0.0) {
        AddPayment(*compte, rateId, item, aReverser, kPaymentDays);
        changed = true;
    }
    if (changed)
        compte->Show();
}

// False covers a cancelled choice, an account that could not be opened and a payment rate that had
// to be created, so callers simply stop. When several rates have the payment affectation, the
// first in set order is used.
bool QLRUserTVA::ChoosePaymentCompte(QLRCompte*& compte, std::int16_t& rateId) {
    QLRUserPreferences& group = GetUserPreferences();
    std::int16_t id = 0;
    if (!group.ChooseCompte(CPPString::FromStringList(kTexts, kChooseCompte).GetPtr(), id) ||
        !group.GetOpenCompteById(id, compte, true) || compte == nullptr)
        return false;
    CPResourceSet* rates = compte->GetTauxTVASet();
    if (rates == nullptr)
        return false;
    const std::int32_t count = rates->CountResources();
    for (std::int32_t n = 1; n <= count; ++n) {
        const std::int16_t rid = rates->GetIDAt(n, true);
        TauxTVA rate;
        if (rates->SafeGet(rid, &rate, sizeof rate) && rate.affectation == qlr_tva_affectation::kVersements) {
            rateId = rid;
            return true;
        }
    }
    // The payments need a rate of their own: made now, the command is given again.
    TauxTVA rate;
    rate.SetKindCode(kPaymentKindCode);
    CPPString name = CPPString::FromStringList(kTexts, kPaymentRateName);
    rates->Add(rates->GetUniqueID(), name.GetPtr(), &rate, sizeof rate);
    return false;
}

void QLRUserTVA::ForEachPlannedPayment(QLRCompte& compte, const QLRCalculTVAItem& item,
                                       const std::function<void(std::uint32_t, Operation&)>& visit) {
    CPResourceSet* rates = compte.GetTauxTVASet();
    // Gathered first: the visits change the account.
    std::vector<std::pair<std::uint32_t, Operation>> found;
    Operation operation;
    std::uint32_t position = 0;
    for (bool more = compte.FirstOperation(operation, position); more;
         more = compte.NextOperation(operation, position)) {
        TauxTVA rate;
        // The VAT field holds the identifier of a rate in this account's own set, with 0 for none.
        // An operation whose rate cannot be read is skipped.
        if (operation.status == kPrevu && operation.tva != 0 && rates != nullptr &&
            rates->SafeGet(static_cast<std::int16_t>(operation.tva), &rate, sizeof rate) &&
            rate.affectation == qlr_tva_affectation::kVersements && item.ContainsPayment(operation.mois, operation.date))
            found.emplace_back(position, operation);
    }
    // The visitor receives a copy of the operation, so a change takes effect once it is written
    // back with ChangeOperation.
    for (auto& [at, payment] : found)
        visit(at, payment);
}

void QLRUserTVA::AddPayment(QLRCompte& compte, std::int16_t rateId, const QLRCalculTVAItem& item, double amount,
                            std::int64_t days) {
    const CPDate next = item.GetNextPeriodStart();
    Operation operation;
    operation.status = kPrevu;
    operation.tva = static_cast<std::uint16_t>(rateId);
    operation.date = AddDaysToCPDate(next, days);
    // The attribution month ties the payment to the declared period although its date falls later.
    // For a quarter ending 31 March the month is 3, while the payment itself is dated in April.
    operation.mois = GetCPDateMonth(item.GetLastDay());
    operation.datePointe = AddDaysToCPDate(next, kPointageDays);
    // Money paid out is negative: 1200 to pay is recorded as -1200. A negative amount from a
    // forecast period becomes a positive operation, as for a refund.
    operation.montant = -amount;
    CPPString label = CPPString::FromStringList(kTexts, kPaymentLabel);
    Str255 number{};
    NumToPString(item.periode, number);
    ReplaceParam(label.GetPtr(), 1, number);
    NumToPString(item.annee, number);
    ReplaceParam(label.GetPtr(), 2, number);
    label.CopyTo(operation.libelle);
    std::uint32_t position = 0;
    compte.AddOperation(operation, position, false);
}

// ---- A period's return ----

void QLRUserTVA::EditDeclaration() {
    QLRCalculTVAItem item;
    if (!GetSelectedItem(&item))
        return;
    DeclarationTVA declaration;
    // Reads the return from the set again, because the edit must start from the stored record and
    // needs its identifier to write back.
    const std::int16_t id = FindDeclaration(item, &declaration);
    CPResourceSet* set = GetUserPreferences().GetDeclarationsTVASet();
    if (id == 0 || set == nullptr)
        return;
    Str255 name{};
    set->GetName(id, name);
    if (!GetEditorServices().EditDeclarationTVADialog(&GetUserPreferences(), name, declaration))
        return;
    set->Set(id, &declaration, sizeof declaration);
    set->SetName(id, name);
}

void QLRUserTVA::ShowJustification() {
    CPTableSelection* selection = mTableView != nullptr ? mTableView->GetSelection() : nullptr;
    if (selection == nullptr || selection->CountItems() < 1)
        return;
    CPTableSelectionItem first;
    selection->GetItem(1, first);
    if (first.top < 1 || first.top > CountItems())
        return;
    const QLRCalculTVAItem& item = Item(first.top);
    QLRTVAReportInfos infos;
    // The report runs from the first to the last day of the first selected period; other selected
    // columns are ignored.
    infos.debut = item.GetFirstDay();
    infos.fin = item.GetLastDay();
    infos.whichComptes = 1;
    infos.sortByDateTva = 1;
    OpenTVAReport(infos);
}

void QLRUserTVA::ToggleDoNotReportEcart() {
    QLRCalculTVAItem item;
    if (!GetSelectedItem(&item))
        return;
    DeclarationTVA declaration;
    const std::int16_t id = FindDeclaration(item, &declaration);
    CPResourceSet* set = GetUserPreferences().GetDeclarationsTVASet();
    if (id == 0 || set == nullptr)
        return;
    declaration.doNotReportEcart = declaration.doNotReportEcart != 0 ? 0 : 1;
    set->Set(id, &declaration, sizeof declaration);
    // BuildReturn merges the stored returns and reworks the carried amounts, so it must follow the
    // write to the set, and the table is recomputed after both.
    BuildReturn();
    mTable->RecomputeAndBroadcast();
}

// ---- The forecast's payments ----

void QLRUserTVA::GenerateForecastOperations() {
    if (!AskOkCancelRes(kTexts, kGenerateWarning))
        return;
    QLRCompte* compte = nullptr;
    std::int16_t rateId = 0;
    if (!ChoosePaymentCompte(compte, rateId))
        return;
    // A copy: every change of the account computes the statement again.
    const std::vector<QLRCalculTVAItem> items = mItems;
    bool changed = false;
    for (const QLRCalculTVAItem& item : items) {
        if (item.isPrevisionnel == 0)
            continue;
        const double amount = item.tvaDeclaree.tvaAReverser;
        // Unlike NewDeclaration, which tests for a positive amount, this lets a negative forecast
        // through, so it gets an operation too.
        const bool due = !qlr_tva::IsZero(amount);
        bool found = false;
        // Planned payments already in the period are brought to the forecast amount, or deleted
        // when it is zero. Running the command again therefore updates them instead of adding
        // more.
        ForEachPlannedPayment(*compte, item, [&](std::uint32_t position, Operation& operation) {
            if (due) {
                operation.montant = -amount;
                compte->ChangeOperation(position, operation);
            } else {
                compte->DeleteOperation(position);
            }
            found = true;
        });
        if (!found && due)
            AddPayment(*compte, rateId, item, amount, kForecastPaymentDays);
        // A period with no amount and no planned payment changes nothing, and the account is not
        // brought up if all the forecast periods are like that.
        changed = changed || found || due;
    }
    if (changed)
        compte->Show();
}
