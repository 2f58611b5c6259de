#pragma once
// An account chosen in the documents sidebar: the display tree of the account's panes by its type
// and options, the expanded entries kept in the account file (record 10039 of its preferences),
// and, when asked to show a pane, the pane of this account that matches the one shown before.

#include "app/shell/mainwindow/QLRMainWindowDocumentItem.h"

#include <cstdint>

class QLRCompte;

class QLRMainWindowCompteItem : public QLRMainWindowDocumentItem {
public:
    // Listens to the application container, to forget the account when it closes.
    QLRMainWindowCompteItem(QLRMainWindow* owner, QLRMainWindowDisplayView* view, QLRCompte* compte,
                            std::int16_t itemId);

    // 'CONT' 7 for the item's account: the account is forgotten.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
    void BuildTree(bool show, std::int16_t previousItemId, std::int16_t previousDisplayId) override;
    void RemoveTree() override;
    // Kind 2201 refreshes the filter sheets' entries.
    void RefreshEntries(std::int16_t kind, std::int64_t entryId) override;
    // The entries of the filter sheets made again (entry id 2201), the entry to select selected.
    void RefreshFilterEntries(std::int64_t entryId, std::int64_t idToSelect);
    QLRDisplayDocument GetDocument() const override;

    QLRCompte* GetCompte() const { return mCompte; }
    // The account's pane that follows the display shown before in the item shown before: the
    // group's displays map to their account counterparts, an account's pane stays; 2001 else.
    static std::int16_t MapPreviousDisplay(std::int16_t previousItemId, std::int16_t previousDisplayId);

private:
    QLRCompte* mCompte;
    std::int64_t mTopSpace = 0;
    std::int64_t mTrackingGroup = 0;
    std::int64_t mAnalysisSpace = 0;
    std::int64_t mAnalysisGroup = 0;
    std::int64_t mFiltersEntry = 0;
    std::int64_t mSettingsSpace = 0;
    std::int64_t mSettingsGroup = 0;
};
