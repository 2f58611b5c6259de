#pragma once
// What a tree view's controller calls back on the framework tree pane it shows, free of Qt.
// Entries are named by the references the controller handed out. A controller whose pane is
// gone calls nothing.

#include <cstdint>

namespace platform {

class HierarchicViewClient {
public:
    virtual void HierarchicItemClicked(std::int64_t ref, bool doubleClick, std::uint16_t modifiers) = 0;
    // The location as a classic point: horizontal in the high 16 bits, vertical in the low ones.
    virtual void HierarchicItemContextClicked(std::int64_t ref, std::int32_t location, std::uint16_t modifiers) = 0;
    // Fills a 256-byte Pascal string; false for no tool tip.
    virtual bool HierarchicItemToolTip(std::int64_t ref, unsigned char* text) = 0;
    // A classic key code or Mac Roman character; true when the pane took it.
    virtual bool HierarchicHandleKey(unsigned char key, std::uint16_t modifiers) = 0;

protected:
    ~HierarchicViewClient() = default;
};

}  // namespace platform
