#pragma once
// The details bound to a document: one account's, or the group's. Each stays registered with its
// document while it lives, and adds the search commands: "Nouvelle recherche" replaces the
// criteria by a selection mask the user edits or picks, "Nouvelle fenêtre" opens another search.

#include "app/account/detail/QLRDetail.h"

class QLRCompte;
class QLRUserPreferences;

class QLRCompteDetail : public QLRDetail {
public:
    QLRCompteDetail(QLRCompte& compte, CPCommandHandler* next, CPModelObject* modelOwner, QLRDetailFilter* filter,
                    OSType defaultDevise, OSType displayDevise, std::uint8_t totalsMode,
                    CPResourceSet* windowPositions, CPResourceSet* displayPrefs, bool ownsFilter);
    ~QLRCompteDetail() override;

    // In a window of its own, in the account's currency.
    static QLRCompteDetail* New(QLRCompte& compte, QLRDetailFilter* filter, std::uint8_t totalsMode,
                                CPResourceSet* windowPositions, CPResourceSet* displayPrefs, bool ownsFilter);
    static QLRCompteDetail* NewForBalances(QLRCompte& compte, CPModelObject* modelOwner, QLRDetailFilter* filter,
                                           OSType defaultDevise, OSType displayDevise, std::uint8_t totalsMode,
                                           CPResourceSet* windowPositions, CPResourceSet* displayPrefs,
                                           bool ownsFilter);

    void NewSearch() override;
    void SetSearch(const QLRSelectionMask& mask) override;
    void NewSearchWindow() override;

    QLRCompte& GetCompte() const { return mCompte; }

private:
    QLRCompte& mCompte;
};

class QLRUserDetail : public QLRDetail {
public:
    QLRUserDetail(QLRUserPreferences& group, CPCommandHandler* next, CPModelObject* modelOwner,
                  QLRDetailFilter* filter, OSType defaultDevise, OSType displayDevise, std::uint8_t totalsMode,
                  CPResourceSet* windowPositions, CPResourceSet* displayPrefs, bool ownsFilter);
    ~QLRUserDetail() override;

    // In a window of its own, in the group's main currency.
    static QLRUserDetail* New(QLRUserPreferences& group, QLRDetailFilter* filter, std::uint8_t totalsMode,
                              CPResourceSet* windowPositions, CPResourceSet* displayPrefs, bool ownsFilter);
    static QLRUserDetail* NewForModule(QLRUserPreferences& group, QLRModule& module, QLRDetailFilter* filter,
                                       OSType defaultDevise, OSType displayDevise, std::uint8_t totalsMode,
                                       CPResourceSet* windowPositions, CPResourceSet* displayPrefs,
                                       bool ownsFilter);

    void NewSearch() override;
    void SetSearch(const QLRSelectionMask& mask) override;
    void NewSearchWindow() override;

    QLRUserPreferences& GetUserPreferences() const { return mGroup; }

private:
    QLRUserPreferences& mGroup;
};
