#pragma once
// The group's VAT rates as a list: every account keeps its own copy of the group's rates, matched
// by name, which the list keeps in step; a row opens the operations of its rate across the
// professional accounts.

#include "app/group/QLRUserDataViewer.h"
#include "app/group/analyses/QLRUserRecordListes.h"
#include "framework/lists/CPDataViewerPanes.h"
#include "model/descriptors/GroupDescriptors.h"

#include <cstdint>

class QLRUserTauxTVAListe : private QLRUserListeParts_T<QLRTauxTVADataStructure, CPDataViewerResourceProvider>,
                            public QLRUserRecordListe {
public:
    explicit QLRUserTauxTVAListe(QLRUserPreferences* group);

    using QLRDataViewer::SetData;
    void SetData();
    // The account's rate of the old name takes the group rate's name, else the one of its name
    // takes its data, else one is made when `create`.
    void UpdateAccountRecord(std::int16_t id, ConstStringPtr oldName, QLRCompte& compte, bool create,
                             bool overwrite) override;
    // Onto a name the account already has, its operations, split lines and defaults move to that
    // rate, and both records stay.
    void RenameInAccount(std::int16_t id, ConstStringPtr oldName, ConstStringPtr newName, QLRCompte& compte) override;
    // Only a rate the account uses nowhere goes.
    void DeleteFromAccount(ConstStringPtr name, QLRCompte& compte) override;
    // Straight away: a rate's operations need no question first.
    bool OpenRecordDetail(std::int32_t index) override;
    // Every status and side, whole amounts, the VAT not apart.
    QLRDetailFilter* NewRecordDetail(std::int16_t id) override;
};

// No focus ring; rows alternating as the group lists them. The returns list shows its rows so too.
class QLRUserTauxTVAListView : public CPDataViewerListView {
public:
    QLRUserTauxTVAListView(QLRUserPreferences* group, CPDataViewer* viewer, CPPaneContainer* window,
                           CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                           std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);

private:
    QLRUserPreferences* mGroup;  // not owned
};
