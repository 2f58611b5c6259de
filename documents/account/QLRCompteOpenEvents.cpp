// The account's pending work up to a date: occurrences of its automatic operations, the planned
// operations they made that fall due, transfer messages left by other accounts and the update of
// the securities' prices; collected into one sorted list, reviewed by the user, then carried out
// as one batch of changes.

#include "documents/account/QLRCompte.h"

#include "documents/account/QLROpenEvent.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLREditorServices.h"

#include <cmath>
#include <set>

namespace {

// Values of QLROpenEvent::action. The first two belong to events made from an automatic operation,
// the third to events made from a generated record, and ProcessOpenEvents relies on that to know
// which set recordID refers to.
constexpr std::uint8_t kMakePlanned = 0;
constexpr std::uint8_t kMakeCommitted = 1;
constexpr std::uint8_t kCommitGenerated = 2;

// MakeAutomaticOccurrence asks this before it looks for an enabled month; with all twelve
// disabled, its search would run on to the last date that can be kept.
bool AnyMonthEnabled(const OperationAuto& automatic) {
    for (std::uint16_t month = 1; month <= 12; ++month)
        if (automatic.IsMonthEnabled(month))
            return true;
    return false;
}

// One period on; false when the date cannot move on (at the end of the dates kept).
bool Advance(OperationAuto& automatic) {
    // Only the record in memory moves. Storing it is up to the caller, and CollectOpenEvents does
    // not do so.
    const CPDate before = automatic.next;
    automatic.AdvanceNextDate();
    return automatic.next > before;
}

}  // namespace

void QLRCompte::RunOpenEvents(bool check, CPDate limit) {
    // With check true the account's own setting can stop the run; with check false the setting is
    // not consulted.
    if (check && !GetGenererAuto())
        return;
    CPArray_T<QLROpenEvent> events(5);
    CollectOpenEvents(limit, events);
    if (events.GetCount() == 0)
        return;
    // The review gets the list itself, and ProcessOpenEvents then acts on the removed and
    // postponed flags of its events. A refusal leaves every event undone, but the updates
    // CollectOpenEvents made to the generated records stay stored.
    if (ReviewOpenEvents(events))
        ProcessOpenEvents(events);
}

bool QLRCompte::ReviewOpenEvents(CPArray_T<QLROpenEvent>& events) {
    return GetEditorServices().ReviewOpenEventsDialog(this, events);
}

void QLRCompte::CollectOpenEvents(CPDate limit, CPArray_T<QLROpenEvent>& events) {
    events.RemoveAll();

    if (CPResourceSet* autos = GetOpAutosSet()) {
        for (std::int32_t position = 1; position <= autos->CountResources(); ++position) {
            const std::int16_t id = autos->GetIDAt(position, true);
            OperationAuto automatic;
            // A period of 0 gives no occurrences, nor does a record that cannot be read.
            if (!autos->SafeGet(id, &automatic, sizeof automatic) || automatic.periode == 0)
                continue;
            bool repeat = false;
            // The loop plays the coming occurrences through on a local copy, moving its date and
            // number as if each had been made. The stored record does not change until
            // MakeAutomaticOccurrence runs.
            while (automatic.IsActive()) {
                std::uint8_t action = kMakePlanned;
                // An occurrence dated on or before the limit is made committed, unless
                // doNotConvert keeps it planned. A later one is listed only if it may be created
                // ahead: with a limit of 15 March, a date of 20 March and a lead of seven days, 13
                // March is within the limit, so it is made planned. With a lead of two days, 18
                // March is past the limit and the loop ends.
                if (CompareCPDates(automatic.next, limit, false) <= 0)
                    action = automatic.doNotConvert == 0 ? kMakeCommitted : kMakePlanned;
                else if (automatic.createBefore == 0 ||
                         CompareCPDates(automatic.DateAfter(-static_cast<std::int32_t>(automatic.before),
                                                            automatic.beforeUnit),
                                        limit, false) > 0)
                    break;
                const std::uint8_t status = action == kMakeCommitted ? 1 : 0;
                Operation operation;
                operation.InitFromDefaults(*this, false);
                // This operation is never added; it supplies the label shown in the review. The
                // last argument is 0 here and 1 when the occurrence is really made.
                if (!MakeOperationFromAuto(automatic, id, operation, status, 0))
                    break;
                // An occurrence in a disabled month is not listed and uses up no number, but the
                // date still moves past it.
                if (automatic.IsMonthEnabled(GetCPDateMonth(automatic.next))) {
                    QLROpenEvent event;
                    event.kind = QLROpenEvent::kAutomatic;
                    event.action = action;
                    event.repeat = repeat ? 1 : 0;
                    event.date = automatic.next;
                    CopyPString(event.label, operation.libelle, 255);
                    event.status = status;
                    event.recordID = static_cast<std::uint16_t>(id);
                    AddOpenEvent(events, event);
                    ++automatic.number;
                    repeat = true;
                }
                // Without this exit, a date that can no longer move would list the same occurrence
                // for ever.
                if (!Advance(automatic))
                    break;
            }
        }
    }

    if (CPResourceSet* generated = GetOpGeneratesSet()) {
        for (std::int32_t position = 1; position <= generated->CountResources(); ++position) {
            const std::int16_t id = generated->GetIDAt(position, true);
            GenerateAuto record;
            if (!generated->SafeGet(id, &record, sizeof record) || record.toBeDeleted != 0)
                continue;
            Operation operation;
            std::uint32_t at = 0;
            const bool found = FindOperationById(record.dataID, operation, at);
            if (!found || operation.header.deleted != 0 || operation.status != operation_status::kPlanned) {
                // The planned operation is gone, deleted or no longer planned, so nothing is left
                // to commit. The record is marked rather than removed, which keeps the positions
                // this loop counts by in place.
                record.toBeDeleted = 1;
                generated->Set(id, &record, sizeof record);
                continue;
            }
            // The user may have moved the planned operation.
            if (record.dateEngage != operation.date) {
                record.dateEngage = operation.date;
                generated->Set(id, &record, sizeof record);
            }
            // Compared after the date is brought up to date: an operation moved from 10 to 25
            // March is not listed for a limit of 15 March.
            if (CompareCPDates(record.dateEngage, limit, false) > 0)
                continue;
            QLROpenEvent event;
            event.kind = QLROpenEvent::kAutomatic;
            event.action = kCommitGenerated;
            event.date = record.dateEngage;
            event.status = 1;
            CopyPString(event.label, record.libelle, 255);
            // Here the ID is that of the generated record, not of the automatic operation behind
            // it.
            event.recordID = static_cast<std::uint16_t>(id);
            AddOpenEvent(events, event);
        }
    }

    CollectVirementEvents(events);

    QLRCompteTitresPrefs titres;
    GetTitresPrefs(titres);
    // One event at most, dated today whatever the limit is, and with no record ID.
    if (titres.autoUpdate != 0) {
        QLROpenEvent event;
        event.kind = QLROpenEvent::kTitres;
        event.date = GetCurrentCPDate();
        AddOpenEvent(events, event);
    }
}

void QLRCompte::ProcessOpenEvents(const CPArray_T<QLROpenEvent>& events) {
    // Lives until the function returns, so the whole list is carried out inside it.
    ChangesGuard changes(*this);
    std::set<std::uint32_t> postponedAutos;
    for (std::uint32_t index = 1; index <= events.GetCount(); ++index) {
        QLROpenEvent event;
        // A copy: setting its postponed flag below does not alter the list.
        events.GetItem(index, event);
        switch (event.kind) {
        case QLROpenEvent::kTitres:
            if (event.removed == 0 && event.postponed == 0)
                UpdateTitresFromLinkedDocument(mTitresPrefs);
            break;
        case QLROpenEvent::kVirement:
            ProcessVirementEvent(event);
            break;
        case QLROpenEvent::kAutomatic:
            if (event.action == kCommitGenerated) {
                CommitGeneratedOperation(event);
            } else {
                // Made from the stored next date, a later occurrence would carry the postponed
                // one's date.
                if (postponedAutos.count(event.recordID) != 0)
                    event.postponed = 1;
                // Suppose January is postponed and February is not. January's ID enters the set,
                // February's event is then treated as postponed too, and the stored next date
                // stays in January, so a later run can list both again. Being removed wins over
                // being postponed, since a removed occurrence does move the date on.
                if (event.postponed != 0 && event.removed == 0)
                    postponedAutos.insert(event.recordID);
                MakeAutomaticOccurrence(event);
            }
            break;
        default:
            break;
        }
    }
}

void QLRCompte::MakeAutomaticOccurrence(const QLROpenEvent& event) {
    CPResourceSet* autos = GetOpAutosSet();
    const auto id = static_cast<std::int16_t>(event.recordID);
    OperationAuto automatic;
    // The record is read afresh, and the event gives only its ID, action and flags. The occurrence
    // made is the one at the stored next date, so the events of one automatic operation have to
    // come in date order.
    if (autos == nullptr || !autos->SafeGet(id, &automatic, sizeof automatic))
        return;
    if (AnyMonthEnabled(automatic)) {
        bool moved = false;
        // Steps over disabled months as CollectOpenEvents did: with a monthly period, a next date
        // in January and only March enabled, it moves twice. The new date is stored even if the
        // event turns out to be postponed.
        while (!automatic.IsMonthEnabled(GetCPDateMonth(automatic.next)) && Advance(automatic))
            moved = true;
        if (moved)
            autos->Set(id, &automatic, sizeof automatic);
    }
    if (event.removed != 0) {
        // Removing skips this one occurrence: the date moves on, while the number stays for the
        // next one made.
        Advance(automatic);
        autos->Set(id, &automatic, sizeof automatic);
        return;
    }
    if (event.postponed != 0)
        return;

    const std::uint8_t status = event.action == kMakeCommitted ? 1 : 0;
    Operation operation;
    operation.InitFromDefaults(*this, false);
    if (!MakeOperationFromAuto(automatic, id, operation, status, 1))
        return;
    // Kept now because Advance moves the next date further down, and the generated record needs
    // the date of this occurrence.
    const CPDate occurrence = automatic.next;
    std::uint32_t position = 0;
    AddOperation(operation, position, false);

    CPArray_T<std::int16_t> splits;
    // Split lines are added to a stored operation through its position, so this has to follow
    // AddOperation.
    if (GetAutoSplits(static_cast<std::int16_t>(automatic.sousOpsID), splits))
        AddSousOperationsFromPreds(position, splits);
    // The stored operation may have changed with its split lines, so the local copy is renewed
    // before its split totals are used.
    GetOperation(position, operation);
    // With tva at 0, the split lines' VAT total becomes the operation's: a total of 19.6 is
    // copied, while one of 0.00005 counts as zero and is left.
    if (operation.tva == 0 && std::fabs(operation.montantTvaSousOp) >= 0.0001) {
        operation.montantTva = operation.montantTvaSousOp;
        ChangeOperation(position, operation);
    }

    // Only an operation made ahead and due to be converted is followed up; one with doNotConvert
    // set stays planned and gets no record.
    if (event.action == kMakePlanned && automatic.doNotConvert == 0) {
        if (CPResourceSet* generated = GetOpGeneratesSet()) {
            // Committed on its date, through a later event.
            GenerateAuto record;
            record.toBeDeleted = 0;
            record.dateEngage = occurrence;
            record.confirmation = 1;
            // The link by which CollectOpenEvents and CommitGeneratedOperation find the operation
            // again.
            record.dataID = static_cast<std::uint16_t>(operation.header.dataID);
            // The label the event of its commitment shows.
            CopyPString(record.libelle, operation.libelle, 255);
            Str255 name;
            CopyPString(name, operation.libelle, 255);
            generated->Add(generated->GetUniqueID(), name, &record, sizeof record, nullptr);
        }
    }

    // Moved and stored only once the operation exists; if MakeOperationFromAuto fails, the method
    // has returned and the occurrence remains to be made.
    Advance(automatic);
    ++automatic.number;
    autos->Set(id, &automatic, sizeof automatic);

    // A true result means the operation has to be stored again. The fourth argument is false for
    // this new operation and true in CommitGeneratedOperation, where the operation already
    // existed.
    if (SyncVirementMirror(0, operation, true, false, true, true))
        ChangeOperation(position, operation);
}

void QLRCompte::CommitGeneratedOperation(const QLROpenEvent& event) {
    CPResourceSet* generated = GetOpGeneratesSet();
    const auto id = static_cast<std::int16_t>(event.recordID);
    GenerateAuto record;
    if (generated == nullptr || !generated->SafeGet(id, &record, sizeof record))
        return;
    // Postponing keeps the record, so the event can come back. Removing drops the record and
    // leaves the operation planned.
    if (event.postponed != 0 && event.removed == 0)
        return;
    if (event.removed == 0) {
        Operation operation;
        std::uint32_t position = 0;
        // Checked again, since the review and the earlier events of the list come between the
        // collection and this call.
        if (FindOperationById(record.dataID, operation, position) && operation.header.deleted == 0 &&
            operation.status == operation_status::kPlanned) {
            operation.status = operation_status::kCommitted;
            ChangeOperation(position, operation);
            if (SyncVirementMirror(0, operation, true, true, true, true))
                ChangeOperation(position, operation);
        }
    }
    // Reached also when the operation was not found or is no longer planned, as the record then
    // has nothing to wait for.
    generated->Remove(id);
}
