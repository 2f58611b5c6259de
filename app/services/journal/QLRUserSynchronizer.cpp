/*
 * Turns changes in a group and its open accounts into journal events, and keeps transfer links
 * between operations of two accounts. It listens to the group, the accounts and most of their
 * lists; ListenToMessage sorts each message by kind, and list changes go through DispatchRecord to
 * find which list they concern. Events end in OnEvent, which is empty here and left to derived
 * classes, while WriteEvent can append one to a file. An account must pass through AttachCompte
 * before its list changes can be recognised, and mActive at 0 silences everything.
 */
#include "app/services/journal/QLRUserSynchronizer.h"

#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteMessages.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRCompteServices.h"
#include "model/records/GroupListRecords.h"
#include "model/records/OperationRecords.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// Place, kind and identification fill ^1, ^2 and ^3. Place "Groupe", kind "AddDevise" and
// identification "USD" give the tab-separated fields Event, Groupe, AddDevise and USD.
constexpr const char* kEventFormat = "Event\t^1\t^2\t^3";
constexpr const char* kGroupPlace = "Groupe";
constexpr const char* kComptePlace = "Compte ^1";
constexpr OSType kJournalCreator = FourCC("ttxt");
constexpr OSType kJournalType = FourCC("TEXT");

// Indexed by the value of RecordChange, so the order must follow that enumeration; a new kind of
// change needs its verb at the matching place.
const char* const kVerbs[] = {"Add", "Modify", "Rename", "Delete"};

// Joins verb and noun without a space: kRename with "Mode" gives "RenameMode".
CPPString EventKind(QLRUserSynchronizer::RecordChange change, const char* noun) {
    return CPPString::FromCString((std::string(kVerbs[static_cast<int>(change)]) + noun).c_str());
}

// The record's name at the time of the event.
CPPString RecordName(CPResourceSet& set, std::int16_t id) {
    // Starts empty, so a record that is no longer in the set gives an empty identification instead
    // of unset bytes.
    Str255 name = {0};
    if (set.Exists(id))
        set.GetName(id, name);
    return CPPString::FromPString(name);
}

using GroupSetGetter = CPResourceSet* (QLRUserPreferences::*)();
using CompteSetGetter = CPResourceSet* (QLRCompte::*)();

// Holds the getter and not the set, because the set belongs to a group known only at run time. The
// same table serves to subscribe and, by comparing addresses, to recognise the set a message came
// from.
struct GroupList {
    GroupSetGetter set;
    const char* noun;
};

const GroupList kGroupLists[] = {
    {&QLRUserPreferences::GetColorsSet, "Color"},
    {&QLRUserPreferences::GetDevisesSet, "Devise"},
    {&QLRUserPreferences::GetCategoriesSet, "Categorie"},
    {&QLRUserPreferences::GetAffectationsSet, "Affectation"},
    {&QLRUserPreferences::GetModesSet, "Mode"},
};

// The same idea for the lists of one account, whose getters are applied to each attached account
// in turn.
struct CompteList {
    CompteSetGetter set;
    const char* noun;
    // Read by both AttachCompte and DetachCompte, so that the listeners removed are those that
    // were added.
    bool listened;
};

// The predefined operations have their event but are not listened to.
const CompteList kCompteLists[] = {
    {&QLRCompte::GetCategoriesSet, "Categorie", true},
    {&QLRCompte::GetAffectationsSet, "Affectation", true},
    {&QLRCompte::GetModesSet, "Mode", true},
    {&QLRCompte::GetChequiersSet, "Chequier", true},
    {&QLRCompte::GetOpPredsSet, "OperationPredefinie", false},
    {&QLRCompte::GetOpAutosSet, "OperationAutomatique", true},
};

}  // namespace

// Subscribes to the group, to its lists, then to the accounts already open. Accounts opened later
// come in through the kCompteAttached message, which is why the group itself is listened to as
// well.
QLRUserSynchronizer::QLRUserSynchronizer(QLRUserPreferences& group) : mGroup(group) {
    mGroup.AddListener(this, true);
    for (const GroupList& list : kGroupLists)
        if (CPResourceSet* set = (mGroup.*list.set)())
            set->AddListener(this, true);
    const std::int32_t count = mGroup.CountComptes();
    // Positions count from 1. A position without an open account is passed over.
    for (std::int32_t position = 1; position <= count; ++position) {
        QLRCompte* compte = nullptr;
        if (mGroup.FindOpenCompte(position, compte, false) && compte != nullptr)
            AttachCompte(*compte);
    }
}

void QLRUserSynchronizer::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                          void* parameter) {
    // Tested before the kind of message, so 0 silences every branch below.
    if (mActive == 0)
        return;
    // The group's address is compared as a CPBroadcaster, the type the message arrives with, so
    // that both sides point to the same base part of the object.
    if (kind == qlr_user_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(&mGroup) &&
        parameter != nullptr) {
        if (number == qlr_user_message::kCompteAttached)
            AttachCompte(*static_cast<QLRCompte*>(parameter));
        else if (number == qlr_user_message::kCompteDetached)
            DetachCompte(*static_cast<QLRCompte*>(parameter));
        return;
    }
    if (kind == cp_rsrc_message::kKind && parameter != nullptr) {
        // The message gives only the base class; the cast finds out whether a set really sent it,
        // and other senders are ignored.
        auto* set = dynamic_cast<CPResourceSet*>(&broadcaster);
        // For these messages the parameter points to the 16-bit id of the record concerned.
        const std::int16_t id = *static_cast<const std::int16_t*>(parameter);
        if (set == nullptr)
            return;
        switch (number) {
        case cp_rsrc_message::kAdded:
            RecordAdded(*set, id);
            break;
        case cp_rsrc_message::kWritten:
            RecordWritten(*set, id);
            break;
        case cp_rsrc_message::kRenamed:
            RecordRenamed(*set, id);
            break;
        case cp_rsrc_message::kRemoving:
            RecordRemoved(*set, id);
            break;
        default:
            break;
        }
        return;
    }
    if (kind != qlr_compte_message::kKind)
        return;
    auto* compte = dynamic_cast<QLRCompte*>(&broadcaster);
    if (compte == nullptr)
        return;
    // The number alone tells what type the parameter has. The compiler cannot check these casts,
    // so each case must match the structure the account sends with that number, and the operation
    // cases need a non-null parameter.
    switch (number) {
    case qlr_compte_message::kDeviseSet:
        CompteDeviseChanged(*compte);
        break;
    case qlr_compte_message::kBanqueInfosSet:
        CompteBanqueInfosChanged(*compte);
        break;
    case qlr_compte_message::kTypeSet:
        CompteTypeChanged(*compte);
        break;
    case qlr_compte_message::kOperationAdded:
        AddOperation(*compte, *static_cast<const QLROperationMessage*>(parameter));
        break;
    case qlr_compte_message::kOperationChanged:
        ModifyOperation(*compte, *static_cast<const QLROperationChangeMessage*>(parameter));
        break;
    case qlr_compte_message::kOperationDeleted:
        DeleteOperation(*compte, *static_cast<const QLROperationMessage*>(parameter));
        break;
    case qlr_compte_message::kSousOperationAdded:
        AddSousOperation(*compte, *static_cast<const QLRSousOperationMessage*>(parameter));
        break;
    case qlr_compte_message::kSousOperationChanged:
        ModifySousOperation(*compte, *static_cast<const QLRSousOperationChangeMessage*>(parameter));
        break;
    case qlr_compte_message::kSousOperationDeleted:
        DeleteSousOperation(*compte, *static_cast<const QLRSousOperationMessage*>(parameter));
        break;
    default:
        break;
    }
}

// Looks the set up again in the table to get its noun; a set that is none of the group's lists
// gives no event.
void QLRUserSynchronizer::GroupListChanged(CPResourceSet& set, std::int16_t id, RecordChange change) {
    for (const GroupList& list : kGroupLists) {
        if ((mGroup.*list.set)() != &set)
            continue;
        const CPPString format = CPPString::FromCString(kEventFormat);
        const CPPString place = CPPString::FromCString(kGroupPlace);
        // The format goes on with its placeholders unfilled, beside the three texts; WriteEvent is
        // where they are put together.
        OnEvent(format, place, EventKind(change, list.noun), RecordName(set, id));
        return;
    }
}

// Accepts every account. An account refused here is neither listened to nor added to mComptes.
bool QLRUserSynchronizer::ShouldAttachCompte(QLRCompte&) {
    return true;
}

bool QLRUserSynchronizer::GetCompteId(QLRCompte& compte, std::int16_t& id) {
    return mGroup.GetCompteIdOf(&compte, id);
}

// Subscribes to the account and to its lists marked as listened, then records it so that
// DispatchRecord can match its sets.
void QLRUserSynchronizer::AttachCompte(QLRCompte& compte) {
    if (!ShouldAttachCompte(compte))
        return;
    compte.AddListener(this, true);
    for (const CompteList& list : kCompteLists)
        if (CPResourceSet* set = (compte.*list.set)(); set != nullptr && list.listened)
            set->AddListener(this, true);
    // Keeps mComptes free of duplicates if the same account is attached again.
    if (std::find(mComptes.begin(), mComptes.end(), &compte) == mComptes.end())
        mComptes.push_back(&compte);
}

// Mirrors AttachCompte. mComptes holds plain pointers that DispatchRecord follows, so an account
// has to leave it before it is destroyed.
void QLRUserSynchronizer::DetachCompte(QLRCompte& compte) {
    compte.RemoveListener(this);
    for (const CompteList& list : kCompteLists)
        if (CPResourceSet* set = (compte.*list.set)(); set != nullptr && list.listened)
            set->RemoveListener(this);
    mComptes.erase(std::remove(mComptes.begin(), mComptes.end(), &compte), mComptes.end());
}

// Common end of all account events: puts the account's current name into the place, so "Courant"
// gives "Compte Courant", and passes the rest to OnEvent.
void QLRUserSynchronizer::CompteEvent(QLRCompte& compte, ConstStringPtr kind, ConstStringPtr identification) {
    CPPString place = CPPString::FromCString(kComptePlace);
    Str255 name;
    static_cast<QLRCompteServices&>(compte).GetName(name);
    ReplaceParam(place, 1, name);
    OnEvent(CPPString::FromCString(kEventFormat), place, kind, identification);
}

// The event concerns the account as a whole, so there is no identification to give: null is
// passed, and WriteEvent makes no replacement for a null text.
void QLRUserSynchronizer::CompteDeviseChanged(QLRCompte& compte) {
    CompteEvent(compte, CPPString::FromCString("CompteDeviseChanged"), nullptr);
}

void QLRUserSynchronizer::CompteTypeChanged(QLRCompte& compte) {
    CompteEvent(compte, CPPString::FromCString("CompteTypeChanged"), nullptr);
}

void QLRUserSynchronizer::CompteBanqueInfosChanged(QLRCompte& compte) {
    CompteEvent(compte, CPPString::FromCString("CompteBanqueInfosChanged"), nullptr);
}

// Operations have no record name, so the label, libelle, identifies them in the event.
void QLRUserSynchronizer::AddOperation(QLRCompte& compte, const QLROperationMessage& message) {
    CompteEvent(compte, CPPString::FromCString("AddOperation"), message.operation->libelle);
}

// A change message is identified by the label in its `current` operation.
void QLRUserSynchronizer::ModifyOperation(QLRCompte& compte, const QLROperationChangeMessage& message) {
    CompteEvent(compte, CPPString::FromCString("ModifyOperation"), message.current->libelle);
}

void QLRUserSynchronizer::DeleteOperation(QLRCompte& compte, const QLROperationMessage& message) {
    CompteEvent(compte, CPPString::FromCString("DeleteOperation"), message.operation->libelle);
}

void QLRUserSynchronizer::AddSousOperation(QLRCompte& compte, const QLRSousOperationMessage& message) {
    CompteEvent(compte, CPPString::FromCString("AddSousOperation"), message.sousOperation->libelle);
}

void QLRUserSynchronizer::ModifySousOperation(QLRCompte& compte, const QLRSousOperationChangeMessage& message) {
    CompteEvent(compte, CPPString::FromCString("ModifySousOperation"), message.current->libelle);
}

void QLRUserSynchronizer::DeleteSousOperation(QLRCompte& compte, const QLRSousOperationMessage& message) {
    CompteEvent(compte, CPPString::FromCString("DeleteSousOperation"), message.sousOperation->libelle);
}

// Needs the account as well as the set, since the same table describes the lists of every account.
// A set that matches none of them gives no event.
void QLRUserSynchronizer::CompteListChanged(QLRCompte& compte, CPResourceSet& set, std::int16_t id,
                                            RecordChange change) {
    for (const CompteList& list : kCompteLists)
        if ((compte.*list.set)() == &set) {
            CompteEvent(compte, EventKind(change, list.noun), RecordName(set, id));
            return;
        }
}

// A set does not say whose it is, so its address is compared with the group's lists first, then
// with those of each attached account. The first match ends the search, and a set found nowhere is
// ignored.
void QLRUserSynchronizer::DispatchRecord(CPResourceSet& set, std::int16_t id, RecordChange change) {
    for (const GroupList& list : kGroupLists)
        if ((mGroup.*list.set)() == &set) {
            GroupListChanged(set, id, change);
            return;
        }
    // Reached only when the group does not own the set.
    for (QLRCompte* compte : mComptes)
        for (const CompteList& list : kCompteLists)
            if ((compte->*list.set)() == &set) {
                CompteListChanged(*compte, set, id, change);
                return;
            }
}

void QLRUserSynchronizer::RecordAdded(CPResourceSet& set, std::int16_t id) {
    DispatchRecord(set, id, RecordChange::kAdd);
}

void QLRUserSynchronizer::RecordWritten(CPResourceSet& set, std::int16_t id) {
    DispatchRecord(set, id, RecordChange::kModify);
}

void QLRUserSynchronizer::RecordRenamed(CPResourceSet& set, std::int16_t id) {
    DispatchRecord(set, id, RecordChange::kRename);
}

// Follows the kRemoving message. The identification is the record's name if the set still has it
// at that moment, otherwise an empty string.
void QLRUserSynchronizer::RecordRemoved(CPResourceSet& set, std::int16_t id) {
    DispatchRecord(set, id, RecordChange::kDelete);
}

// ---- Transfer links

QLRCompte* QLRUserSynchronizer::FindOpenCompteOfTarget(QLRCompte& compte, std::uint16_t targetId,
                                                       std::int16_t* otherId) {
    CPResourceSet* targets = compte.GetTargetsSet();
    // Operations keep the id unsigned while sets use signed ids. LinkOperations makes the opposite
    // cast, so an id goes through both unchanged: -2 is stored as 65534 and read back as -2.
    const auto id = static_cast<std::int16_t>(targetId);
    if (targetId == 0 || targets == nullptr || !targets->Exists(id))
        return nullptr;
    CompteTarget target;
    targets->Get(id, &target, sizeof target);
    Str255 name;
    targets->GetName(id, name);
    CPFileSpec file;
    std::int32_t position = 0;
    QLRCompte* other = nullptr;
    // Goes from the target to its file, from the file to its position in the group, and from there
    // to the open account. A failure at any stage gives null, so null can also mean that the
    // linked account is simply not open.
    if (!compte.ResolveTarget(target, name, file, false) || !mGroup.GetCompteIndexOfFileSpec(file, position) ||
        !mGroup.FindOpenCompte(position, other, false) || other == nullptr)
        return nullptr;
    // The id is optional for the caller, but once asked for it must be found, or the whole search
    // fails.
    if (otherId != nullptr && !mGroup.GetCompteIdAt(position, *otherId))
        return nullptr;
    return other;
}

// Two kinds of id meet here: otherId names the account within the group, linkId names the target
// within this account's own list. An existing target is reused; otherwise one is added from the
// file the group knows for that account.
bool QLRUserSynchronizer::GetCompteLinkId(QLRCompte& compte, std::int16_t otherId, std::int16_t& linkId) {
    if (compte.FindTargetForCompte(otherId, linkId, false))
        return true;
    std::int32_t position = 0;
    CPFileSpec file;
    if (!mGroup.GetCompteIndex(otherId, position) || !mGroup.GetCompteFileSpec(position, file, 0))
        return false;
    CompteTarget target;
    return compte.AddTarget(file, GetFileSpecName(file, true), linkId, target);
}

// Links one operation to its counterpart through a new shared key: with key 42,
// operation.virementKey and counterpart.virementTargetKey both become 42. The position must be
// that of the operation passed in, because the whole record is written back there. The other
// account has to be open.
bool QLRUserSynchronizer::LinkOperations(QLRCompte& compte, std::uint32_t position, Operation& operation,
                                         std::int16_t otherId, std::uint32_t otherKey) {
    std::int16_t linkId = 0;
    if (!GetCompteLinkId(compte, otherId, linkId))
        return false;
    // Changes only the caller's copy for now; the account receives it with ChangeOperation at the
    // end.
    operation.virementId = static_cast<std::uint16_t>(linkId);
    QLRCompte* other = nullptr;
    Operation counterpart;
    std::uint32_t otherPosition = 0;
    if (!mGroup.GetOpenCompteById(otherId, other, false) || other == nullptr ||
        !other->FindOperationById(otherKey, counterpart, otherPosition))
        return false;
    // Made only once the counterpart has been found, so a failed search writes neither operation.
    const std::uint32_t key = QLRCompte::NewVirementKey();
    operation.virementKey = key;
    counterpart.virementTargetKey = key;
    // Both sides are stored, since UnlinkOperation later finds the counterpart by the key written
    // here.
    other->ChangeOperation(otherPosition, counterpart);
    compte.ChangeOperation(position, operation);
    return true;
}

// Counts the link as present when the operation's target leads to the open account otherId and
// that account has an operation otherKey. Otherwise it links afresh, which sets a new key.
bool QLRUserSynchronizer::EnsureLinked(QLRCompte& compte, std::uint32_t position, Operation& operation,
                                       std::int16_t otherId, std::uint32_t otherKey) {
    std::int16_t linkedId = 0;
    QLRCompte* other = FindOpenCompteOfTarget(compte, operation.virementId, &linkedId);
    Operation counterpart;
    std::uint32_t otherPosition = 0;
    if (other != nullptr && linkedId == otherId && other->FindOperationById(otherKey, counterpart, otherPosition))
        return true;
    return LinkOperations(compte, position, operation, otherId, otherKey);
}

// Clears the counterpart's key where it can be reached, then the operation's own link in any case.
// If the other account is not open, only this side changes, and the result is still true.
bool QLRUserSynchronizer::UnlinkOperation(QLRCompte& compte, std::uint32_t position, Operation& operation) {
    // A zero key must not reach the search: it would match the first operation whose
    // virementTargetKey is 0, that is, one without a link.
    if (operation.virementId != 0 && operation.virementKey != 0) {
        if (QLRCompte* other = FindOpenCompteOfTarget(compte, operation.virementId, nullptr)) {
            Operation counterpart;
            std::uint32_t at = 0;
            // Walks through the operations one by one because the counterpart's id is not kept,
            // only the shared key. The first match is enough, and leaving the loop at once avoids
            // going on from a record just rewritten.
            for (bool more = other->FirstOperation(counterpart, at); more; more = other->NextOperation(counterpart, at))
                if (counterpart.virementTargetKey == operation.virementKey) {
                    counterpart.virementTargetKey = 0;
                    other->ChangeOperation(at, counterpart);
                    break;
                }
        }
    }
    operation.virementId = 0;
    operation.virementKey = 0;
    compte.ChangeOperation(position, operation);
    return true;
}

// ---- The journal

bool QLRUserSynchronizer::GetJournalFileSpec(CPFileSpec&) {
    // No journal by default: WriteEvent then returns before touching any file. A derived class
    // that keeps one fills in the file and returns true.
    return false;
}

// Appends one entry made of the date, the time and the filled format. The file is opened and
// closed for each event, so nothing stays open between two events.
void QLRUserSynchronizer::WriteEvent(ConstStringPtr format, ConstStringPtr place, ConstStringPtr kind,
                                     ConstStringPtr identification) {
    CPFileSpec file;
    if (!GetJournalFileSpec(file))
        return;
    CPFileStream stream = CPFileStream::FromFileSpec(file);
    // Only a missing file is created; an existing journal keeps its entries.
    if (!stream.Exists())
        stream.Create(kJournalCreator, kJournalType, false, false);
    stream.Open(CPFileStream::kReadWrite);
    // The file must be closed even when a write fails; the exception then goes on to the caller.
    try {
        // Moves to the end before writing, otherwise the new entry would overwrite the start of
        // the journal.
        stream.SetPosition(0, CPStream::kFromEnd);
        const CPDate now = GetCurrentCPDate();
        Str255 date;
        Str255 time;
        DateToShortPString(now, date);
        DateToTimePString(now, time);
        Str255 line;
        // ReplaceParam works in place, so the format is first copied into a local string of at
        // most 255 characters.
        CopyPString(line, format, 255);
        const ConstStringPtr texts[] = {place, kind, identification};
        // Placeholders count from 1 and the array from 0, hence n - 1: ^2 takes texts[1], the
        // kind. A null text is skipped and its placeholder left alone.
        for (int n = 1; n <= 3; ++n)
            if (texts[n - 1] != nullptr)
                ReplaceParam(line, n, texts[n - 1]);
        CPTabCrStream journal(stream, true);
        journal.WriteField(date, false);
        journal.WriteField(time, false);
        journal.WriteField(line, true);
    } catch (...) {
        stream.Close();
        throw;
    }
    stream.Close();
}

void QLRUserSynchronizer::WriteEventLine(ConstStringPtr format, ConstStringPtr place, ConstStringPtr kind,
                                         ConstStringPtr identification) {
    WriteEvent(format, place, kind, identification);
}

// Does nothing by default; derived classes decide what becomes of an event. The texts often come
// from temporary strings that last only for the call, so an override that keeps them must copy
// them.
void QLRUserSynchronizer::OnEvent(ConstStringPtr, ConstStringPtr, ConstStringPtr, ConstStringPtr) {}

// Sets the active flag for the length of a scope. The former value is saved before the body
// overwrites it.
QLRStackSynchronizeState::QLRStackSynchronizeState(QLRUserSynchronizer& synchronizer, bool active)
    : mSynchronizer(synchronizer), mSaved(synchronizer.mActive) {
    mSynchronizer.mActive = active ? 1 : 0;
}

QLRStackSynchronizeState::~QLRStackSynchronizeState() {
    // Puts back the saved value rather than 1, so scopes can be nested: an outer false saves 1 and
    // sets 0, an inner false saves 0, and leaving the inner one keeps 0 until the outer one
    // restores 1.
    mSynchronizer.mActive = mSaved;
}
