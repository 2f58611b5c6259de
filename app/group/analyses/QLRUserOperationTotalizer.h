#pragma once
// A totalizer over the group's accounts: either account totalizer (by resource and month, or by two
// resources) fed with the operations of every open account of the group it accepts, each amount
// in the group's main currency, and kept current as operations change, accounts open, close or
// leave the analysis, and currencies change. The conversion works on copies: an account's stored
// records are never touched.
//
// QLRUserModuleOperationTotalizer_T takes the accounts of one module number of the group.

#include "app/account/analyses/totals/QLROperationTotalizer.h"
#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteMessages.h"
#include "documents/group/QLRMainDeviseConverter.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <cstdint>
#include <optional>

namespace qlr_user_totalizer {
// "Traitement en cours...", shown once a computation lasts three seconds.
constexpr std::int16_t kProgressList = 270;
constexpr std::int16_t kProgressItem = 11;
constexpr std::int32_t kProgressDelay = 3;
}  // namespace qlr_user_totalizer

template <typename Base>
class QLRUserOperationTotalizer_T : public Base {
public:
    // Follows the group and its currencies; computes nothing yet.
    explicit QLRUserOperationTotalizer_T(QLRUserPreferences& group) : mGroup(group), mConverter(group) {
        group.AddListener(this);
        if (CPResourceSet* devises = group.GetDevisesSet())
            devises->AddListener(this);
    }

    QLRUserPreferences& GetUserPreferences() const { return mGroup; }

    // Adds every open, not closed account it accepts, following it (and no longer following those
    // it does not accept), then the base's end ('TOTO' 2). Adds to the cells: callers reset first.
    void Compute() override {
        {
            CPDialDialog progress(qlr_user_totalizer::kProgressList, qlr_user_totalizer::kProgressItem, 0,
                                  qlr_user_totalizer::kProgressDelay);
            const std::int32_t count = mGroup.CountComptes();
            for (std::int32_t position = 1; position <= count; ++position) {
                QLRCompte* compte = nullptr;
                if (mGroup.FindOpenCompte(position, compte, false) && compte != nullptr && !compte->IsClosed()) {
                    if (AcceptAccount(*compte)) {
                        AddAccount(*compte, true);
                        compte->AddListener(this, true);
                    } else {
                        compte->RemoveListener(this);
                    }
                }
                progress.SetProgress(position * 100 / count);
            }
        }
        Base::Compute();
    }

    bool AcceptAccount(QLRCompte&) override { return true; }
    // Whether a change of an entry's flag of that module number concerns the totalizer.
    virtual bool IsAccountSetKind(std::int16_t) { return true; }
    // The open account at the group position joins or leaves, as the flag now says.
    virtual void SetAccountIncluded(std::int32_t position, std::int16_t kind, bool included) {
        QLRCompte* compte = nullptr;
        if (!IsAccountSetKind(kind) || !mGroup.FindOpenCompte(position, compte, false) || compte == nullptr ||
            compte->IsClosed())
            return;
        if (included) {
            AddAccount(*compte, false);
            compte->AddListener(this, true);
        } else {
            compte->RemoveListener(this);
            RemoveAccount(*compte, false);
        }
    }
    // Every operation and split line of the account, in or out; 'TOTO' 20 unless quiet.
    // Quiet, the group's records named as the account's are looked up once each: nothing renames,
    // adds or removes one while the lines are walked, and no message goes out until the end.
    virtual void AddAccount(QLRCompte& compte, bool quiet) {
        mConverter.NoteCompte(compte);
        std::optional<QLRGroupRecordNamesHeld> names;
        if (quiet)
            names.emplace();
        this->AddAccountOperations(compte, quiet);
    }
    virtual void RemoveAccount(QLRCompte& compte, bool quiet) {
        mConverter.NoteCompte(compte);
        std::optional<QLRGroupRecordNamesHeld> names;
        if (quiet)
            names.emplace();
        this->RemoveAccountOperations(compte, quiet);
    }

    // A change of an operation is the base's: it takes the former operation off and adds the new
    // one, with their split lines, through these updates, which convert.
    void AddOperation(QLRCompte& compte, const Operation& operation, bool quiet) override {
        Base::AddOperation(compte, mConverter.Converted(operation), quiet);
    }
    void RemoveOperation(QLRCompte& compte, const Operation& operation, bool quiet) override {
        Base::RemoveOperation(compte, mConverter.Converted(operation), quiet);
    }
    void AddSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split,
                      bool quiet) override {
        Base::AddSplitLine(compte, mConverter.Converted(operation), mConverter.Converted(split), quiet);
    }
    void ChangeSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& former,
                         const SousOperation& current) override {
        Base::ChangeSplitLine(compte, mConverter.Converted(operation), mConverter.Converted(former),
                              mConverter.Converted(current));
    }
    void RemoveSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split,
                         bool quiet) override {
        Base::RemoveSplitLine(compte, mConverter.Converted(operation), mConverter.Converted(split), quiet);
    }

    // An account's currency changed: everything again. Its operations and split lines, while the
    // totalizer accepts it. Currencies written, renamed or removed: everything again. The group's
    // accounts opened, closing, or their flag changed. Then the base, but for the updates.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override {
        if (kind == qlr_compte_message::kKind) {
            if (auto* compte = dynamic_cast<QLRCompte*>(&broadcaster)) {
                if (number == qlr_compte_message::kDeviseSet) {
                    this->Recompute();
                } else if (AcceptAccount(*compte)) {
                    mConverter.NoteCompte(*compte);
                    if (this->FollowCompteChange(*compte, number, parameter))
                        return;
                }
            }
        } else if (kind == cp_rsrc_message::kKind &&
                   &broadcaster == static_cast<CPBroadcaster*>(mGroup.GetDevisesSet())) {
            if (number == cp_rsrc_message::kWritten || number == cp_rsrc_message::kRenamed ||
                number == cp_rsrc_message::kRemoved)
                this->Recompute();
        } else if (kind == qlr_user_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(&mGroup)) {
            UserMessage(number, parameter);
        }
        Base::ListenToMessage(broadcaster, kind, number, parameter);
    }

private:
    void UserMessage(std::int32_t number, void* parameter) {
        if (number == qlr_user_message::kCompteAttached) {
            auto* compte = static_cast<QLRCompte*>(parameter);
            if (compte != nullptr && AcceptAccount(*compte)) {
                AddAccount(*compte, false);
                compte->AddListener(this, true);
            }
        } else if (number == qlr_user_message::kCompteDetached) {
            auto* compte = static_cast<QLRCompte*>(parameter);
            if (compte != nullptr && AcceptAccount(*compte)) {
                compte->RemoveListener(this);
                RemoveAccount(*compte, false);
            }
        } else if (number == qlr_user_message::kModuleFlagChanged && parameter != nullptr) {
            const auto& message = *static_cast<const QLRUserModuleFlagMessage*>(parameter);
            SetAccountIncluded(message.position, message.kind, message.value != 0);
        }
    }

    QLRUserPreferences& mGroup;
    // The currency of the account being handled.
    QLRMainDeviseConverter mConverter;
};

// The accounts of one module number of the group (5: those counted in the balance).
template <typename Base>
class QLRUserModuleOperationTotalizer_T : public QLRUserOperationTotalizer_T<Base> {
public:
    QLRUserModuleOperationTotalizer_T(QLRUserPreferences& group, std::uint8_t accountSetKind)
        : QLRUserOperationTotalizer_T<Base>(group), mAccountSetKind(accountSetKind) {}

    std::uint8_t GetAccountSetKind() const { return mAccountSetKind; }
    bool AcceptAccount(QLRCompte& compte) override {
        return this->GetUserPreferences().IsCompteObjInModule(&compte, mAccountSetKind);
    }
    bool IsAccountSetKind(std::int16_t kind) override { return kind == mAccountSetKind; }

private:
    std::uint8_t mAccountSetKind;
};
