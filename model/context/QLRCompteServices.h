#pragma once
// What the data model asks of an open account. The account document implements it; tests use
// doubles. Every set it hands out lives as long as the account is open.

#include "framework/foundation/text/CPTypes.h"
#include "model/context/QLRUserServices.h"

#include <cstdint>

class CPModelObject;
class CPResourceSet;
struct Operation;
struct QLRCompteDefaultValues;
struct SousOperation;

class QLRCompteServices {
public:
    virtual ~QLRCompteServices() = default;

    // Operations and their split lines, named by their positions in the account (the operation and
    // split-line ids here): each change is stored and broadcast ('CPTE' 7 to 11).
    virtual void AddSousOperation(std::uint32_t operationID, SousOperation& split, std::uint32_t& splitID) = 0;
    virtual void ChangeOperation(std::uint32_t operationID, const Operation& operation) = 0;
    virtual void ChangeSousOperation(std::uint32_t operationID, const SousOperation& split, std::uint32_t splitID) = 0;
    virtual void DeleteOperation(std::uint32_t operationID) = 0;
    virtual void DeleteSousOperation(std::uint32_t operationID, std::uint32_t splitID) = 0;
    // The stored operations in storage order; true while one was read. The position reached is
    // the operation's (the split line's, and its id, for the split-line walks).
    virtual bool FirstOperation(Operation& operation, std::int32_t& position) = 0;
    virtual bool NextOperation(Operation& operation, std::int32_t& position) = 0;
    virtual bool FirstSousOperation(const Operation& operation, std::uint32_t& splitID, std::int32_t& position) = 0;
    virtual bool NextSousOperation(const Operation& operation, std::uint32_t& splitID, std::int32_t& position) = 0;
    virtual void GetOperation(std::uint32_t operationID, Operation& operation) = 0;
    virtual void GetSousOperation(std::uint32_t splitID, SousOperation& split) = 0;
    // The split-line walks handing out each line as well; an account reads it once.
    virtual bool ReadFirstSousOperation(const Operation& operation, SousOperation& split, std::uint32_t& splitID,
                                        std::int32_t& position) {
        if (!FirstSousOperation(operation, splitID, position))
            return false;
        GetSousOperation(splitID, split);
        return true;
    }
    virtual bool ReadNextSousOperation(const Operation& operation, SousOperation& split, std::uint32_t& splitID,
                                       std::int32_t& position) {
        if (!NextSousOperation(operation, splitID, position))
            return false;
        GetSousOperation(splitID, split);
        return true;
    }

    // The account's name (its file's name without the extension), into a 256-byte buffer.
    virtual StringPtr GetName(StringPtr name) = 0;
    // Overwrites the record with the values a new operation starts from.
    virtual void GetDefaultValues(QLRCompteDefaultValues& values) = 0;

    // The account's sets.
    virtual CPResourceSet* GetAffaires() = 0;
    virtual CPResourceSet* GetAffectations() = 0;
    virtual CPResourceSet* GetCategories() = 0;
    virtual CPResourceSet* GetChequiers() = 0;
    virtual CPResourceSet* GetDestinations() = 0;
    virtual CPResourceSet* GetDico() = 0;
    virtual CPResourceSet* GetModes() = 0;
    virtual CPResourceSet* GetOpsAuto() = 0;
    virtual CPResourceSet* GetOpsAutoSousOps() = 0;
    virtual CPResourceSet* GetOpsPred() = 0;
    virtual CPResourceSet* GetOpsPredSousOps() = 0;
    virtual CPResourceSet* GetSousOpsPred() = 0;
    virtual CPResourceSet* GetTauxTVA() = 0;
    virtual CPResourceSet* GetTiers() = 0;
    virtual CPResourceSet* GetTitres() = 0;

    // The account's own model object, which the account keeps (never deleted by the caller).
    virtual CPModelObject* GetModelObject() { return nullptr; }
    // The decimals of the group's amounts: here the current group's, 2 without one.
    virtual std::int16_t GetDecimales() {
        QLRUserServices* group = GetCurrentUserPreferences();
        return group != nullptr ? group->GetDecimales() : 2;
    }
};
