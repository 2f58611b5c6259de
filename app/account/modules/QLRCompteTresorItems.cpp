// The forecast's simulation items: built once from the account's sets, applied to the simulated
// cumul while ticked, kept current as the records change, sorted and written as the list shows them.

#include "app/account/modules/QLRCompteTresor.h"
#include "app/account/modules/QLRCompteTresorViews.h"
#include "app/account/modules/QLRCompteTresorSimuList.h"

#include "documents/account/QLRCompteProviders.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/describe/CPFormula.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/OperationRecords.h"

#include <string>
#include <vector>

namespace {

constexpr std::int16_t kSimuTexts = 438;
constexpr std::int16_t kSimuEnabledMark = 10;
constexpr std::int16_t kSimuTypeTitles = 11;  // 11 to 13, by type
constexpr std::int16_t kSimuToday = 14;
// PeriodText turns a unit into a text index with kSimuUnitWords + unit - 3, so unit 3 reads text
// 15 and unit 7 reads text 19. The five words must stay in a row and in unit order.
constexpr std::int16_t kSimuUnitWords = 15;  // 15 to 19: units 3 to 7
constexpr std::int16_t kSimuDeleteQuestion = 20;
constexpr std::int16_t kTresorProgressTexts = 353;
constexpr std::int16_t kTresorProgressMessage = 87;
constexpr std::int32_t kTresorProgressDelay = 2;
constexpr std::int16_t kTresorErrorTexts = 258;
constexpr std::int16_t kTresorFormulaFailed = 10;
constexpr std::int16_t kNewSimulationTexts = 359;
constexpr std::int16_t kNewSimulationName = 54;
// 12/52: a monthly objective spread over weeks.
constexpr double kWeeksPerMonth = 0.23076923076923078;

// Gives the set that holds the record behind an item of this type. A null result means either that
// the account has no such set or that the type has none, so callers test it before reading.
CPResourceSet* SetOfType(QLRCompte& compte, std::uint8_t type) {
    switch (type) {
    case TresorSimuDataItem::kSimulation:
        return compte.GetSimulationsSet();
    case TresorSimuDataItem::kAutomatique:
        return compte.GetOpAutosSet();
    case TresorSimuDataItem::kCategorie:
        return compte.GetCategoriesSet();
    default:
        return nullptr;
    }
}

// Built from day, month and year alone, so a horizon that starts here does not depend on the hour
// at which the forecast is opened.
CPDate TodayAtNoon() {
    return MakeCPDate(GetCurrentDay(), GetCurrentMonth(), GetCurrentYear());
}

// The limit itself is included: an occurrence dated on the last day of the horizon still counts.
bool NotAfter(CPDate date, CPDate limit) {
    return CompareCPDates(date, limit, false) <= 0;
}

// "3 mois", "semaines": the number only from 2.
void PeriodText(std::uint16_t periode, std::uint8_t unit, StringPtr text) {
    CPPString result;
    // A period of 0 or 1 gives the unit word alone, and 3 gives "3 " followed by the word.
    if (periode >= 2)
        result = CPPString::FromCString((std::to_string(periode) + " ").c_str());
    if (unit >= period_unit::kDays && unit <= period_unit::kYears)
        result.Append(
            CPPString::FromStringList(kSimuTexts, static_cast<std::int16_t>(kSimuUnitWords + unit - 3)).GetPtr());
    result.CopyTo(text);
}

// Puts the sign in front of the formula as written, without evaluating it: debCred 0 stands for a
// negative amount, as in MakeSimulationOperation.
void FormulaText(const unsigned char* montant, std::uint8_t debCred, StringPtr text) {
    CPPString result;
    if (debCred == 0)
        result = CPPString::FromCString("-");
    result.Append(montant);
    result.CopyTo(text);
}

}  // namespace

// Returns a copy. A caller that changes it has to write it back with mItems.SetItem, or the list
// keeps the former state.
TresorSimuDataItem QLRCompteTresor::GetItem(std::uint32_t index) const {
    TresorSimuDataItem item;
    mItems.GetItem(index, item);
    return item;
}

// Linear search from index 1; on failure index is left as the caller set it. It suits automatics
// and categories, whose resID is their own record. AddSimulationItem leaves resID unset on plain
// simulations, so those are looked up with FindItemBySimuID.
bool QLRCompteTresor::FindItem(std::uint8_t type, std::int16_t resID, std::uint32_t& index) const {
    for (std::uint32_t i = 1; i <= mItems.GetCount(); ++i) {
        const TresorSimuDataItem item = GetItem(i);
        if (item.type == type && item.resID == resID) {
            index = i;
            return true;
        }
    }
    return false;
}

// The item found is not necessarily a plain simulation: an automatic or a category whose tick has
// been saved carries a simuID too.
bool QLRCompteTresor::FindItemBySimuID(std::int16_t simuID, std::uint32_t& index) const {
    for (std::uint32_t i = 1; i <= mItems.GetCount(); ++i) {
        if (GetItem(i).simuID == simuID) {
            index = i;
            return true;
        }
    }
    return false;
}

// Automatics and categories go in first because the simulation records read last may point at
// them: AddSimulationItem looks for the item to tick and fails if it is not there yet. The horizon
// is also set before any record is read, since adding a ticked item applies it over that period at
// once. Items are appended to mItems without emptying it.
void QLRCompteTresor::BuildSimulationItems() {
    CPDialDialog dial(kTresorProgressTexts, kTresorProgressMessage, 0, kTresorProgressDelay);
    const CPDate today = TodayAtNoon();
    mHorizon = CPPeriod(today, today + kHorizonSeconds);
    mItemsBuilt = true;
    QLRCompte& compte = GetCompte();

    if (CPResourceSet* autos = compte.GetOpAutosSet()) {
        dial.SetRange(0, 33);
        const std::int32_t count = autos->CountResources();
        for (std::int32_t i = 1; i <= count; ++i) {
            TresorSimuDataItem item;
            item.type = TresorSimuDataItem::kAutomatique;
            item.resID = autos->GetIDAt(i, true);
            // A record that cannot be read gets no item, and the loop goes on with the next one.
            if (!autos->SafeGet(item.resID, &item.automatic, sizeof item.automatic))
                continue;
            mItems.AddItem(item);
            // Each of the three passes counts from 0 to 100 within its own range: record 3 of 8
            // gives 300 / 8 = 37. An empty set never enters the loop, so count is not 0 here.
            dial.SetProgress(i * 100 / count);
        }
    }
    if (CPResourceSet* categories = compte.GetCategoriesSet()) {
        dial.SetRange(34, 66);
        const std::int32_t count = categories->CountResources();
        for (std::int32_t i = 1; i <= count; ++i) {
            TresorSimuDataItem item;
            item.type = TresorSimuDataItem::kCategorie;
            item.resID = categories->GetIDAt(i, true);
            Categorie categorie;
            if (!categories->SafeGet(item.resID, &categorie, sizeof categorie))
                continue;
            // Only the objective is kept from the category. Its name is read from the set again
            // whenever it is shown.
            item.objectif = categorie.objectif;
            mItems.AddItem(item);
            dial.SetProgress(i * 100 / count);
        }
    }
    // Records whose automatic or category was not found. They are removed after the loop, because
    // removing one during it would shift the positions that GetIDAt reads and make the loop skip
    // records.
    std::vector<std::int16_t> orphans;
    if (CPResourceSet* simulations = compte.GetSimulationsSet()) {
        dial.SetRange(67, 100);
        const std::int32_t count = simulations->CountResources();
        for (std::int32_t i = 1; i <= count; ++i) {
            const std::int16_t id = simulations->GetIDAt(i, true);
            Simulation record;
            if (!simulations->SafeGet(id, &record, sizeof record))
                continue;
            if (AddSimulationItem(id, record) == 0)
                orphans.push_back(id);
            dial.SetProgress(i * 100 / count);
        }
        for (const std::int16_t id : orphans)
            simulations->Remove(id);
    }
}

// Returns the 1-based index of the item, or 0 when the automatic or category named by the record
// is not in the list. For those two types the record only holds the tick of an existing item; for
// the others it becomes an item of its own. A ticked item is applied here without taking anything
// off first, so it must not already be counted in the cumul.
std::uint32_t QLRCompteTresor::AddSimulationItem(std::int16_t id, const Simulation& record) {
    if (record.type == TresorSimuDataItem::kAutomatique || record.type == TresorSimuDataItem::kCategorie) {
        std::uint32_t index = 0;
        // The record stores the number unsigned while items hold it signed; the cast undoes the
        // one in SaveItemState, so -2 stored as 65534 is found again as -2.
        if (!FindItem(record.type, static_cast<std::int16_t>(record.resID), index))
            return 0;
        TresorSimuDataItem item = GetItem(index);
        item.simuID = id;
        item.enabled = record.enabled;
        mItems.SetItem(index, item);
        if (item.enabled != 0)
            ApplySimulation(item, true);
        return index;
    }
    TresorSimuDataItem item;
    item.type = record.type;
    item.enabled = record.enabled;
    item.simuID = id;
    item.simulation = record;
    std::uint32_t index = 0;
    mItems.AddItem(item, &index);
    if (item.enabled != 0)
        ApplySimulation(item, true);
    return index;
}

// Fills the operation for the occurrence at simulation.next. The dates are set before the formula
// is tried, so even when this returns false the caller has a dated operation whose amount was
// never set from the formula.
bool QLRCompteTresor::MakeSimulationOperation(const Simulation& simulation, Operation& operation) {
    operation = Operation();
    operation.date = simulation.next;
    operation.datePointe = simulation.next;
    operation.status = 0;
    // After a first failure the formula is not evaluated again, which keeps the alert from coming
    // back for each remaining occurrence.
    if (mFormulaFailed)
        return false;
    QLRSimulationFunctions functions(&GetCompte(), simulation);
    double value = 0.0;
    std::int16_t error = 0;
    std::int16_t position = 0;
    std::int16_t length = 0;
    if (!EvaluateFormula(simulation.montant, &functions, value, error, position, length)) {
        mFormulaFailed = true;
        CPPString message = CPPString::FromStringList(kTresorErrorTexts, kTresorFormulaFailed);
        ReplaceParam(message, 1, simulation.montant);
        ShowWarningAlert(message);
        return false;
    }
    // A formula worth 50 gives 50 when debCred is set and -50 when it is 0.
    operation.montant = simulation.debCred != 0 ? value : -value;
    return true;
}

// Replays every occurrence of the item from its start to the end of the horizon, adding it to the
// simulated cumul or taking it off. Nothing remembers what was added, so a removal must be given
// the item exactly as it was when applied; with a changed amount or date it would take off other
// values. The schedules advance on local copies, which leaves the item at its own next date.
void QLRCompteTresor::ApplySimulation(const TresorSimuDataItem& item, bool add) {
    const CPDate first = mHorizon.GetStartDate();
    const CPDate last = mHorizon.GetEndDate();
    const auto put = [&](const Operation& operation) {
        if (add)
            mSimulatedCumul.AddOperation(operation, false);
        else
            mSimulatedCumul.RemoveOperation(operation);
    };
    // A failing formula is told once per application; its other occurrences count 0.
    mFormulaFailed = false;
    switch (item.type) {
    case TresorSimuDataItem::kCategorie: {
        double amount = 0.0;
        // The objective is monthly and is brought to the unit of the item: 300 gives 300 a month,
        // about 69.23 a week or 10 a day. With another unit the break leaves the switch and
        // nothing is applied.
        if (item.unit == period_unit::kMonths)
            amount = item.objectif;
        else if (item.unit == period_unit::kWeeks)
            amount = item.objectif * kWeeksPerMonth;
        else if (item.unit == period_unit::kDays)
            amount = item.objectif / 30;
        else
            break;
        // A category has no date of its own, so its first amount falls on the first day of the
        // horizon.
        for (CPDate date = first; NotAfter(date, last);) {
            if (add)
                mSimulatedCumul.AddAmount(date, false, amount);
            else
                mSimulatedCumul.RemoveAmount(date, amount);
            const CPDate next = AddPeriodToDate(date, 1, item.unit);
            // A step that does not move forward would make this loop endless.
            if (next <= date)
                break;
            date = next;
        }
        break;
    }
    case TresorSimuDataItem::kAutomatique: {
        OperationAuto automatic = item.automatic;
        // Both number and next change in the loop, so IsActive is asked again before each
        // occurrence.
        while (automatic.IsActive() && NotAfter(automatic.next, last)) {
            Operation operation;
            // Once the operation could not be made, the remaining ones are only dated and no
            // longer asked of the account. They still go through put, so adding and removing walk
            // the same dates.
            if (mFormulaFailed) {
                operation.date = automatic.next;
                operation.datePointe = automatic.next;
                operation.status = 0;
            } else if (!GetCompte().MakeOperationFromAuto(automatic, item.resID, operation, 0, 0)) {
                mFormulaFailed = true;
                operation.montant = 0.0;
            }
            // A month switched off yields no operation and does not raise number, but the date
            // still moves on. If July is occurrence 5 and August is off, September is occurrence
            // 6.
            if (automatic.IsMonthEnabled(GetCPDateMonth(automatic.next))) {
                put(operation);
                ++automatic.number;
            }
            const CPDate former = automatic.next;
            automatic.AdvanceNextDate();
            // A step that does not move on (period 0, an unknown unit) ends the schedule here.
            if (CompareCPDates(automatic.next, former, false) <= 0)
                break;
        }
        break;
    }
    default: {
        Simulation simulation = item.simulation;
        // A simulation without a next date starts on the first day of the horizon. Only the copy
        // is changed, not the record.
        if (simulation.next == 0)
            simulation.next = first;
        while (simulation.IsActive() && NotAfter(simulation.next, last)) {
            Operation operation;
            // The result is not tested: after a failure the operation is still dated and counts
            // for 0, so the schedule runs to its end.
            MakeSimulationOperation(simulation, operation);
            if (simulation.IsMonthEnabled(GetCPDateMonth(simulation.next))) {
                put(operation);
                ++simulation.number;
            }
            const CPDate former = simulation.next;
            simulation.AdvanceNextDate();
            // Same guard as for the automatics: a date that does not advance ends the loop.
            if (CompareCPDates(simulation.next, former, false) <= 0)
                break;
        }
        break;
    }
    }
    // Cleared again so that a failure met here does not make a later call to
    // MakeSimulationOperation return false without trying its formula.
    mFormulaFailed = false;
    if (mView != nullptr)
        mView->Invalidate();
}

// Adds the item of one record and applies it if ticked; nothing is added when the record cannot be
// read. The enabled argument counts for automatics and categories only, since a simulation brings
// the tick stored in its own record. It does not look for an item already present.
void QLRCompteTresor::AddItemForRecord(std::uint8_t type, std::int16_t id, bool enabled) {
    CPResourceSet* set = SetOfType(GetCompte(), type);
    if (set == nullptr)
        return;
    TresorSimuDataItem item;
    item.type = type;
    item.enabled = enabled ? 1 : 0;
    item.resID = id;
    if (type == TresorSimuDataItem::kCategorie) {
        Categorie categorie;
        if (!set->SafeGet(id, &categorie, sizeof categorie))
            return;
        item.objectif = categorie.objectif;
    } else if (type == TresorSimuDataItem::kAutomatique) {
        if (!set->SafeGet(id, &item.automatic, sizeof item.automatic))
            return;
    } else {
        Simulation record;
        if (set->SafeGet(id, &record, sizeof record))
            AddSimulationItem(id, record);
        return;
    }
    mItems.AddItem(item);
    if (enabled)
        ApplySimulation(item, true);
}

// Brings an item up to date after its record changed. The order matters: the occurrences come off
// with the old values, the record is read again, the item is stored, then the new occurrences go
// on. For a ticked category going from 300 to 400 a month, the 300s are removed before the 400s
// are added; reading first would take off 400s that were never there.
void QLRCompteTresor::RefreshItem(std::uint8_t type, std::int16_t id) {
    std::uint32_t index = 0;
    // A simulation record may hold the tick of an automatic or a category, so the item found can
    // be of another type than the argument. The code below therefore goes by item.type.
    const bool found = type == TresorSimuDataItem::kSimulation ? FindItemBySimuID(id, index) : FindItem(type, id, index);
    QLRCompte& compte = GetCompte();
    if (!found) {
        // Only a category can enter the list this way, and it enters without being applied; an
        // unknown automatic or simulation is ignored.
        if (type != TresorSimuDataItem::kCategorie)
            return;
        TresorSimuDataItem item;
        Categorie categorie;
        CPResourceSet* categories = compte.GetCategoriesSet();
        if (categories == nullptr || !categories->SafeGet(id, &categorie, sizeof categorie))
            return;
        item.type = TresorSimuDataItem::kCategorie;
        item.resID = id;
        item.objectif = categorie.objectif;
        mItems.AddItem(item);
        return;
    }
    TresorSimuDataItem item = GetItem(index);
    if (item.enabled != 0)
        ApplySimulation(item, false);
    if (CPResourceSet* set = SetOfType(compte, item.type)) {
        if (item.type == TresorSimuDataItem::kCategorie) {
            Categorie categorie;
            if (set->SafeGet(item.resID, &categorie, sizeof categorie))
                item.objectif = categorie.objectif;
            // A category without an objective leaves the list. If it was ticked, its occurrences
            // were already taken off above.
            if (item.objectif == 0.0) {
                mItems.RemoveItemAt(index);
                return;
            }
        } else if (item.type == TresorSimuDataItem::kAutomatique) {
            set->SafeGet(item.resID, &item.automatic, sizeof item.automatic);
        } else {
            set->SafeGet(item.simuID, &item.simulation, sizeof item.simulation);
        }
    }
    // The tick lives in the simulation record, whatever the type of the item. An item that has
    // none keeps its present state.
    if (item.simuID != 0) {
        Simulation record;
        CPResourceSet* simulations = compte.GetSimulationsSet();
        if (simulations != nullptr && simulations->SafeGet(item.simuID, &record, sizeof record))
            item.enabled = record.enabled;
    }
    mItems.SetItem(index, item);
    if (item.enabled != 0)
        ApplySimulation(item, true);
}

// Types beyond kCategorie have no set of their own and count as existing. For the three known
// types, a missing set means that the record does not exist.
bool QLRCompteTresor::ItemRecordExists(const TresorSimuDataItem& item) {
    CPResourceSet* set = SetOfType(GetCompte(), item.type);
    if (set == nullptr)
        return item.type > TresorSimuDataItem::kCategorie;
    return set->Exists(item.type == TresorSimuDataItem::kSimulation ? item.simuID : item.resID);
}

// Drops the items whose record is gone. Going from the end keeps the remaining indexes valid:
// removing 3 of 5 shifts only 4 and 5, which have been seen. The unsigned index stops at 0, and an
// empty list never enters the loop.
void QLRCompteTresor::PurgeItems() {
    for (std::uint32_t index = mItems.GetCount(); index >= 1; --index) {
        const TresorSimuDataItem item = GetItem(index);
        if (item.type > TresorSimuDataItem::kCategorie || ItemRecordExists(item))
            continue;
        // The occurrences of a ticked item go with it, once.
        if (item.enabled != 0)
            ApplySimulation(item, false);
        mItems.RemoveItemAt(index);
    }
}

// Writes the tick to the simulation record of the item, creating one if needed. The new number is
// put into the caller's item only, so the caller has to carry it to the list, as SetItemEnabled
// does.
void QLRCompteTresor::SaveItemState(TresorSimuDataItem& item) {
    CPResourceSet* simulations = GetCompte().GetSimulationsSet();
    if (simulations == nullptr)
        return;
    Simulation record;
    // The record is read again and only its tick replaced, so its formula, dates and other fields
    // are written back as they were.
    if (item.simuID != 0 && simulations->SafeGet(item.simuID, &record, sizeof record)) {
        record.enabled = item.enabled;
        simulations->Set(item.simuID, &record, sizeof record);
        return;
    }
    record = Simulation();
    record.type = item.type;
    record.enabled = item.enabled;
    // This link is what lets AddSimulationItem find the automatic or category again when the list
    // is next built.
    if (item.type != TresorSimuDataItem::kSimulation)
        record.resID = static_cast<std::uint16_t>(item.resID);
    const std::int16_t id = simulations->GetUniqueID();
    Str255 name = {0};
    simulations->Add(id, name, &record, sizeof record);
    item.simuID = id;
}

// An index outside 1 to the count, or a state the item already has, changes nothing; the second
// test also avoids a needless write.
void QLRCompteTresor::SetItemEnabled(std::uint32_t index, bool on) {
    if (index < 1 || index > mItems.GetCount())
        return;
    TresorSimuDataItem item = GetItem(index);
    if ((item.enabled != 0) == on)
        return;
    item.enabled = on ? 1 : 0;
    // The write comes back at once as 'RSRC' 4 or 5, which applies or takes off the occurrences.
    SaveItemState(item);
    // The item is looked up again because the write may have changed the list, so the index
    // received could now be another item.
    std::uint32_t current = 0;
    const bool found = item.type == TresorSimuDataItem::kSimulation ? FindItemBySimuID(item.simuID, current)
                                                                     : FindItem(item.type, item.resID, current);
    if (found) {
        // Starts from the stored item, not from the copy taken before the write, so that data
        // refreshed in between is kept; only the tick and the record number are carried over.
        TresorSimuDataItem stored = GetItem(current);
        stored.simuID = item.simuID;
        stored.enabled = item.enabled;
        mItems.SetItem(current, stored);
    }
    UpdateScale();
}

// The items are copied before anything is removed, because each removal shifts the list: once item
// 2 is gone, the former item 5 is at 4. One question covers the whole choice, and none is asked
// when no index is valid.
void QLRCompteTresor::DeleteSimulations(const std::vector<std::uint32_t>& indexes) {
    std::vector<TresorSimuDataItem> chosen;
    for (const std::uint32_t index : indexes) {
        if (index >= 1 && index <= mItems.GetCount())
            chosen.push_back(GetItem(index));
    }
    if (chosen.empty() || !AskYesNoRes(kSimuTexts, kSimuDeleteQuestion))
        return;
    CPResourceSet* simulations = GetCompte().GetSimulationsSet();
    for (const TresorSimuDataItem& item : chosen) {
        // The purge that the removal sends takes the occurrences off.
        if (item.type == TresorSimuDataItem::kSimulation && simulations != nullptr && simulations->Exists(item.simuID))
            simulations->Remove(item.simuID);
        else
            Beep();
    }
    UpdateScale();
}

void QLRCompteTresor::DeleteSelectedSimulations() {
    std::vector<std::uint32_t> indexes;
    if (mSimuListView != nullptr) {
        CPLineArray lines;
        mSimuListView->GetSelectedLines(lines);
        for (std::uint32_t i = 1; i <= lines.GetCount(); ++i) {
            long line = 0;
            lines.GetItem(i, line);
            indexes.push_back(static_cast<std::uint32_t>(line + 1));
        }
    }
    DeleteSimulations(indexes);
}

// Only creates the record, under a default name taken from the text list; it does not touch mItems
// itself.
void QLRCompteTresor::NewSimulation() {
    CPResourceSet* simulations = GetCompte().GetSimulationsSet();
    if (simulations == nullptr)
        return;
    std::int16_t id = 0;
    CPPString name = CPPString::FromStringList(kNewSimulationTexts, kNewSimulationName);
    Str255 text;
    name.CopyTo(text);
    simulations->New(&id, text, nullptr);
}

// ---- Texts and sorting ----

void QLRCompteTresor::GetItemName(const TresorSimuDataItem& item, StringPtr name) {
    name[0] = 0;
    CPResourceSet* set = SetOfType(GetCompte(), item.type);
    const std::int16_t id = item.type == TresorSimuDataItem::kSimulation ? item.simuID : item.resID;
    if (set != nullptr && set->Exists(id))
        set->GetName(id, name);
}

// Gives the text of one cell, which CompareItemsByColumn also uses to sort columns 3 to 7, so a
// change of format here can change the order of the list. An unknown column gives an empty text.
void QLRCompteTresor::GetItemText(const TresorSimuDataItem& item, std::int16_t column, StringPtr text) {
    text[0] = 0;
    const bool automatic = item.type == TresorSimuDataItem::kAutomatique;
    switch (column) {
    case 1:
        if (item.enabled != 0)
            CPPString::FromStringList(kSimuTexts, kSimuEnabledMark).CopyTo(text);
        break;
    case 2:
        if (item.type <= TresorSimuDataItem::kCategorie)
            CPPString::FromStringList(kSimuTexts, static_cast<std::int16_t>(kSimuTypeTitles + item.type)).CopyTo(text);
        break;
    case 3:
        GetItemName(item, text);
        break;
    case 4:
        // A category has no next date; it is shown as starting today, which is where
        // ApplySimulation begins it.
        if (item.type == TresorSimuDataItem::kCategorie)
            CPPString::FromStringList(kSimuTexts, kSimuToday).CopyTo(text);
        else
            DateToPString(automatic ? item.automatic.next : item.simulation.next, text);
        break;
    case 5: {
        // The end of the horizon is shown unless an automatic or a simulation has a date limit of
        // its own.
        CPDate end = GetHorizonEnd();
        if (item.type == TresorSimuDataItem::kAutomatique && item.automatic.hasDateLimit != 0)
            end = item.automatic.dateLimit;
        else if (item.type == TresorSimuDataItem::kSimulation && item.simulation.hasDateLimit != 0)
            end = item.simulation.dateLimit;
        DateToPString(end, text);
        break;
    }
    case 6:
        if (item.type == TresorSimuDataItem::kCategorie)
            PeriodText(1, item.unit, text);
        else if (automatic)
            PeriodText(item.automatic.periode, item.automatic.periodeUnit, text);
        else
            PeriodText(item.simulation.periode, item.simulation.periodeUnit, text);
        break;
    case 7:
        if (item.type == TresorSimuDataItem::kCategorie) {
            // Without a group the amount is written with 2 decimals and grouped thousands.
            QLRUserPreferences* group = GetCompte().GetGroupe();
            const std::int16_t decimals = group != nullptr ? group->GetDecimales() : 2;
            const bool grouping = group != nullptr ? group->GetMilliers() : true;
            DoubleToPString(text, decimals, grouping, item.objectif * 12 / 52);
        } else if (automatic) {
            FormulaText(item.automatic.montant, item.automatic.debCred, text);
        } else {
            FormulaText(item.simulation.montant, item.simulation.debCred, text);
        }
        break;
    default:
        break;
    }
}

int QLRCompteTresor::CompareItemsByColumn(const TresorSimuDataItem& a, const TresorSimuDataItem& b,
                                          std::int16_t column) {
    switch (column) {
    case 1:
        // An unticked item against a ticked one gives 0 - 1 = -1, so the unticked ones come first
        // in ascending order.
        return a.enabled - b.enabled;
    case 2:
        return a.type - b.type;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7: {
        // These columns are compared by the text the list shows, not by the values behind it.
        Str255 left;
        Str255 right;
        GetItemText(a, column, left);
        GetItemText(b, column, right);
        return ComparePStrings(left, right);
    }
    default:
        // An unknown column makes all items equal, which leaves the decision to the other sort
        // column.
        return 0;
    }
}

// The second column is used only on a tie in the first, and each has its own direction: a first
// result of -1 becomes 1 when descending, while 0 stays 0 and passes on.
int QLRCompteTresor::CompareItems(const TresorSimuDataItem& a, const TresorSimuDataItem& b) {
    int result = CompareItemsByColumn(a, b, mSortPrimary);
    if (!mSortAscending)
        result = -result;
    if (result == 0) {
        result = CompareItemsByColumn(a, b, mSortSecondary);
        if (!mSortSecondaryAscending)
            result = -result;
    }
    return result;
}

void QLRCompteTresor::GetSort(std::int16_t& primary, bool& ascending, std::int16_t& secondary,
                              bool& secondaryAscending) const {
    primary = mSortPrimary;
    ascending = mSortAscending;
    secondary = mSortSecondary;
    secondaryAscending = mSortSecondaryAscending;
}

// The criteria are stored before the sort because CompareItems reads them from the object, passed
// as context to a lambda that captures nothing. Sorting moves the items, so indexes taken earlier
// no longer point at the same ones.
void QLRCompteTresor::SetSort(std::int16_t primary, bool ascending, std::int16_t secondary, bool secondaryAscending) {
    mSortPrimary = primary;
    mSortAscending = ascending;
    mSortSecondary = secondary;
    mSortSecondaryAscending = secondaryAscending;
    mItems.Sort(this, [](const TresorSimuDataItem& a, const TresorSimuDataItem& b, std::uint32_t, void* context) {
        return static_cast<QLRCompteTresor*>(context)->CompareItems(a, b);
    });
}
