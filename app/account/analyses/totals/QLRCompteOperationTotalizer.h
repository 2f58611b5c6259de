/*
 * Binds a totalizer to one account: its change messages become cell updates, and a message that is
 * not taken goes on to the base class.
 */
#pragma once
// A totalizer fed from one account: computed from its operations, then kept current by its
// 'CPTE' messages.

#include "app/account/analyses/totals/QLROperationTotalizer.h"
#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteMessages.h"

template <typename Base>
class QLRCompteOperationTotalizer_T : public Base {
public:
    explicit QLRCompteOperationTotalizer_T(QLRCompte& compte) : mCompte(compte) { mCompte.AddListener(this); }

    QLRCompte& GetCompte() const { return mCompte; }

    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override {
        const bool fromAccount =
            &broadcaster == static_cast<CPBroadcaster*>(&mCompte) && kind == qlr_compte_message::kKind;
        if (!fromAccount || !this->FollowCompteChange(mCompte, number, parameter))
            Base::ListenToMessage(broadcaster, kind, number, parameter);
    }

    void Compute() override {
        // Quiet, because Base::Compute then announces the whole result. The cells must be empty
        // beforehand, or the amounts count twice.
        this->AddAccountOperations(mCompte, true);
        Base::Compute();
    }

private:
    QLRCompte& mCompte;
};
