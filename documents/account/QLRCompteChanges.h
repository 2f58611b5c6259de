/*
 * Turns an account message, a number with an untyped parameter, into one typed call on a visitor,
 * so followers of the account need no casts of their own. IsCompteLineChange tells whether a
 * number and parameter make such a message, and VisitCompteChange makes the same choice and then
 * calls the matching method. No state is kept between calls, and the two switches have to list the
 * same numbers to agree.
 */
#pragma once
// An account's operation and split-line messages ('CPTE' 6 to 11) handed to whatever follows
// them: the cached totals and the analyses' totalizers.

#include "documents/account/QLRCompteMessages.h"

#include <cstdint>

class QLRCompteChangeVisitor {
public:
    virtual ~QLRCompteChangeVisitor() = default;
    virtual void OperationAdded(const Operation& operation) = 0;
    // Both states arrive in one call, so a running total can take out the former amount and add
    // the current one: 100 changed to 120 moves it by 20.
    virtual void OperationChanged(const Operation& former, const Operation& current) = 0;
    virtual void OperationRemoved(const Operation& operation) = 0;
    virtual void SplitLineAdded(const Operation& operation, const SousOperation& split) = 0;
    virtual void SplitLineChanged(const Operation& operation, const SousOperation& former,
                                  const SousOperation& current) = 0;
    virtual void SplitLineRemoved(const Operation& operation, const SousOperation& split) = 0;
};

// An operation or split-line message with its parameter.
inline bool IsCompteLineChange(std::int32_t number, const void* parameter) {
    switch (number) {
    case qlr_compte_message::kOperationAdded:
    case qlr_compte_message::kOperationChanged:
    case qlr_compte_message::kOperationDeleted:
    case qlr_compte_message::kSousOperationAdded:
    case qlr_compte_message::kSousOperationChanged:
    case qlr_compte_message::kSousOperationDeleted:
        return parameter != nullptr;
    default:
        return false;
    }
}

// False, nothing called, for another message or one without its parameter.
inline bool VisitCompteChange(std::int32_t number, void* parameter, QLRCompteChangeVisitor& visitor) {
    // Tested before the switch because each case dereferences the parameter. The pointers inside
    // the message are not tested, so the sender must have filled them.
    if (parameter == nullptr)
        return false;
    switch (number) {
    case qlr_compte_message::kOperationAdded:
        // The number alone decides which structure the parameter is cast to; static_cast checks
        // nothing at run time, so a message must be sent with the structure its case expects.
        visitor.OperationAdded(*static_cast<QLROperationMessage*>(parameter)->operation);
        return true;
    case qlr_compte_message::kOperationChanged: {
        const auto* change = static_cast<QLROperationChangeMessage*>(parameter);
        visitor.OperationChanged(*change->former, *change->current);
        return true;
    }
    case qlr_compte_message::kOperationDeleted:
        visitor.OperationRemoved(*static_cast<QLROperationMessage*>(parameter)->operation);
        return true;
    case qlr_compte_message::kSousOperationAdded: {
        const auto* added = static_cast<QLRSousOperationMessage*>(parameter);
        visitor.SplitLineAdded(*added->operation, *added->sousOperation);
        return true;
    }
    case qlr_compte_message::kSousOperationChanged: {
        const auto* change = static_cast<QLRSousOperationChangeMessage*>(parameter);
        visitor.SplitLineChanged(*change->operation, *change->former, *change->current);
        return true;
    }
    case qlr_compte_message::kSousOperationDeleted: {
        const auto* removed = static_cast<QLRSousOperationMessage*>(parameter);
        visitor.SplitLineRemoved(*removed->operation, *removed->sousOperation);
        return true;
    }
    default:
        return false;
    }
}
