#pragma once
// The filter of a sub-detail: the lines of its parent detail that make up one total (statuses,
// side, amounts without tax or VAT), copied at each fill. It reads no account.

#include "app/account/detail/QLRDetailFilter.h"

class QLRSubDetailFilter : public QLRDetailFilter {
public:
    // The parent's options, its status mask narrowed to `statuses`.
    QLRSubDetailFilter(QLRDetailLines& parent, std::uint16_t statuses, std::uint8_t side, std::uint8_t basis);

    void ListenToMessage(CPBroadcaster&, OSType, std::int32_t, void*) override {}
    void GetName(StringPtr text) override;
    void GetKindTitle(StringPtr text) override;
    // Only what the sub-detail adds to its parent's description.
    void GetDescription(StringPtr text) override;
    void GetTitle(StringPtr text) override;
    void Fill() override;
    virtual OSType GetParentAccountDevise(QLRCompte* compte);
    virtual bool AcceptLine(std::uint8_t kind, std::int8_t status, double amount);

    QLRDetailLines& GetParent() const { return *mParent; }

private:
    QLRDetailLines* mParent;
};
