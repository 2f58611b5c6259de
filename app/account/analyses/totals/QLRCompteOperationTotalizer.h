#pragma once
// A totalizer fed from one account: computed from its operations, then kept current by its
// 'CPTE' messages.

#include "app/account/analyses/totals/QLROperationTotalizer.h"
#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteChanges.h"

template <typename Base>
class QLRCompteOperationTotalizer_T : public Base {
public:
    explicit QLRCompteOperationTotalizer_T(QLRCompte& compte) : mCompte(compte) { mCompte.AddListener(this); }

    QLRCompte& GetCompte() const { return mCompte; }

    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override {
        Follower follower(*this);
        const bool fromAccount =
            &broadcaster == static_cast<CPBroadcaster*>(&mCompte) && kind == qlr_compte_message::kKind;
        if (!fromAccount || !VisitCompteChange(number, parameter, follower))
            Base::ListenToMessage(broadcaster, kind, number, parameter);
    }

    void Compute() override {
        this->AddAccountOperations(mCompte, true);
        Base::Compute();
    }

private:
    // Not quiet.
    class Follower : public QLRCompteChangeVisitor {
    public:
        explicit Follower(QLRCompteOperationTotalizer_T& totalizer) : mTotalizer(totalizer) {}
        void OperationAdded(const Operation& operation) override {
            mTotalizer.AddOperation(mTotalizer.mCompte, operation, false);
        }
        void OperationChanged(const Operation& former, const Operation& current) override {
            mTotalizer.ChangeOperation(mTotalizer.mCompte, former, current);
        }
        void OperationRemoved(const Operation& operation) override {
            mTotalizer.RemoveOperation(mTotalizer.mCompte, operation, false);
        }
        void SplitLineAdded(const Operation& operation, const SousOperation& split) override {
            mTotalizer.AddSplitLine(mTotalizer.mCompte, operation, split, false);
        }
        void SplitLineChanged(const Operation& operation, const SousOperation& former,
                              const SousOperation& current) override {
            mTotalizer.ChangeSplitLine(mTotalizer.mCompte, operation, former, current);
        }
        void SplitLineRemoved(const Operation& operation, const SousOperation& split) override {
            mTotalizer.RemoveSplitLine(mTotalizer.mCompte, operation, split, false);
        }

    private:
        QLRCompteOperationTotalizer_T& mTotalizer;
    };

    QLRCompte& mCompte;
};
