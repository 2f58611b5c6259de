#pragma once
// A listener on an open group that turns every change of the group, of its shared lists and of its
// open accounts and their lists into an event line ("Event", place, kind, identification), can
// append those lines, stamped, to a journal file, and keeps the two halves of a transfer between
// two accounts of the group linked. By itself it does nothing with the events and names no
// journal: a subclass gives both.

#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>
#include <vector>

class CPResourceSet;
class QLRCompte;
class QLRUserPreferences;
struct Operation;
struct QLROperationChangeMessage;
struct QLROperationMessage;
struct QLRSousOperationChangeMessage;
struct QLRSousOperationMessage;

class QLRUserSynchronizer : public CPListener {
public:
    // What happened to a record of a list.
    enum class RecordChange { kAdd, kModify, kRename, kDelete };

    // Listens to the group and its shared lists, then attaches every open account of the group.
    explicit QLRUserSynchronizer(QLRUserPreferences& group);

    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    // The group's shared lists (currencies, colours, categories, allocations, payment modes).
    virtual void GroupListChanged(CPResourceSet& set, std::int16_t id, RecordChange change);
    virtual bool ShouldAttachCompte(QLRCompte& compte);
    virtual bool GetCompteId(QLRCompte& compte, std::int16_t& id);
    // The account and its categories, allocations, payment modes, cheque books and automatic
    // operations (not its predefined operations).
    virtual void AttachCompte(QLRCompte& compte);
    virtual void DetachCompte(QLRCompte& compte);
    virtual void CompteDeviseChanged(QLRCompte& compte);
    virtual void CompteTypeChanged(QLRCompte& compte);
    virtual void CompteBanqueInfosChanged(QLRCompte& compte);
    virtual void AddOperation(QLRCompte& compte, const QLROperationMessage& message);
    virtual void ModifyOperation(QLRCompte& compte, const QLROperationChangeMessage& message);
    virtual void DeleteOperation(QLRCompte& compte, const QLROperationMessage& message);
    virtual void AddSousOperation(QLRCompte& compte, const QLRSousOperationMessage& message);
    virtual void ModifySousOperation(QLRCompte& compte, const QLRSousOperationChangeMessage& message);
    virtual void DeleteSousOperation(QLRCompte& compte, const QLRSousOperationMessage& message);
    // An account's lists.
    virtual void CompteListChanged(QLRCompte& compte, CPResourceSet& set, std::int16_t id, RecordChange change);
    // Find which set sent the record's change and give it to that set's event.
    virtual void RecordAdded(CPResourceSet& set, std::int16_t id);
    virtual void RecordWritten(CPResourceSet& set, std::int16_t id);
    virtual void RecordRenamed(CPResourceSet& set, std::int16_t id);
    virtual void RecordRemoved(CPResourceSet& set, std::int16_t id);

    // ---- Transfer links: each returns whether it succeeded.
    // The account's destination leading to the group's account of that id, added when missing.
    virtual bool GetCompteLinkId(QLRCompte& compte, std::int16_t otherId, std::int16_t& linkId);
    // Links the operation at the position with the other account's operation of that key; both
    // are written back.
    virtual bool LinkOperations(QLRCompte& compte, std::uint32_t position, Operation& operation, std::int16_t otherId,
                                std::uint32_t otherKey);
    // Links them unless they already are.
    virtual bool EnsureLinked(QLRCompte& compte, std::uint32_t position, Operation& operation, std::int16_t otherId,
                              std::uint32_t otherKey);
    // The counterpart, when its account is open, forgets the link; the operation always does.
    virtual bool UnlinkOperation(QLRCompte& compte, std::uint32_t position, Operation& operation);

    // The journal's file; none here.
    virtual bool GetJournalFileSpec(CPFileSpec& file);
    // Appends the date, the time and the line (format "^1" place, "^2" kind, "^3" identification;
    // a null text leaves its placeholder) to the journal, created when missing. File errors pass
    // to the caller, the file closed.
    virtual void WriteEvent(ConstStringPtr format, ConstStringPtr place, ConstStringPtr kind,
                            ConstStringPtr identification);
    virtual void WriteEventLine(ConstStringPtr format, ConstStringPtr place, ConstStringPtr kind,
                                ConstStringPtr identification);
    // Every event comes here; nothing is done with it.
    virtual void OnEvent(ConstStringPtr format, ConstStringPtr place, ConstStringPtr kind,
                         ConstStringPtr identification);

    bool IsActive() const { return mActive != 0; }
    QLRUserPreferences& GetGroup() const { return mGroup; }

private:
    friend class QLRStackSynchronizeState;

    void DispatchRecord(CPResourceSet& set, std::int16_t id, RecordChange change);
    void CompteEvent(QLRCompte& compte, ConstStringPtr kind, ConstStringPtr identification);
    QLRCompte* FindOpenCompteOfTarget(QLRCompte& compte, std::uint16_t targetId, std::int16_t* otherId);

    QLRUserPreferences& mGroup;
    std::uint8_t mActive = 1;
    std::vector<QLRCompte*> mComptes;
};

// Turns the synchronizer's events off (or on) for the life of a scope.
class QLRStackSynchronizeState {
public:
    QLRStackSynchronizeState(QLRUserSynchronizer& synchronizer, bool active);
    ~QLRStackSynchronizeState();
    QLRStackSynchronizeState(const QLRStackSynchronizeState&) = delete;
    QLRStackSynchronizeState& operator=(const QLRStackSynchronizeState&) = delete;

private:
    QLRUserSynchronizer& mSynchronizer;
    std::uint8_t mSaved;
};
