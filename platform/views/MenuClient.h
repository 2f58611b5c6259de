#pragma once
// What a menu's controller calls back on the framework menu it serves, free of Qt. Indexes are
// 1-based and count every item of the platform menu, leading ones included.

#include <cstdint>

namespace platform {

class MenuClient {
public:
    // Asked before the menu shows, for menus that enable their items themselves: true when the
    // menu answers for the item, and then gives its state.
    virtual bool MenuValidateItem(std::int16_t index, bool& enabled, bool& marked) = 0;
    // The item was chosen.
    virtual std::int16_t MenuItemSelected(std::int16_t index) = 0;

protected:
    ~MenuClient() = default;
};

}  // namespace platform
