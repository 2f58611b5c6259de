#pragma once
// The open group chosen in the documents sidebar: the display tree of the group's displays under
// their sections, by the group's settings, with the expanded sections kept in the group file
// (record 10039 of its preferences). Every entry shows, whether its display is built or not.

#include "app/shell/mainwindow/QLRMainWindowDocumentItem.h"

#include <cstdint>
#include <vector>

class QLRUserPreferences;

class QLRMainWindowGroupeItem : public QLRMainWindowDocumentItem {
public:
    // Listens to the group, to save and forget it as it closes.
    QLRMainWindowGroupeItem(QLRMainWindow* owner, QLRMainWindowDisplayView* view, QLRUserPreferences* group);

    // 'USER' 1 from the group: the expanded sections saved, the group forgotten.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
    void BuildTree(bool show, std::int16_t previousItemId, std::int16_t previousDisplayId) override;
    void RemoveTree() override;
    // The entry of that id selected; the kind changes nothing.
    void RefreshEntries(std::int16_t kind, std::int64_t entryId) override;
    QLRDisplayDocument GetDocument() const override;
    // The group's table of the entry each display opens.
    bool GetSectionToExpand(std::int16_t displayId, std::int64_t& entryId) const override;

    QLRUserPreferences* GetGroup() const { return mGroup; }
    // The group's display that follows the display shown before in the item shown before: an
    // account's panes map to their group counterparts, the group's own display stays; 1001 else.
    static std::int16_t MapPreviousDisplay(std::int16_t previousItemId, std::int16_t previousDisplayId);

private:
    QLRUserPreferences* mGroup;
    // What was inserted, spacing lines and sections, in order.
    std::vector<std::int64_t> mInserted;
    std::int64_t mSettingsSection = 0;
};
