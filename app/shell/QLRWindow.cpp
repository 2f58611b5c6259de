#include "app/shell/QLRWindow.h"

QLRWindow::QLRWindow(std::int16_t positionId, std::int16_t kind, CPWindowOwner* owner, ConstStringPtr title,
                     std::uint32_t attributes, const PaneRect* rect)
    : CPWindow(owner, kind, title, attributes, rect), mCurrentId(positionId) {}

QLRWindow* QLRWindow::MakeOwnWindow(CPWindowOwner* owner, ConstStringPtr title) {
    constexpr std::int16_t kOwnWindowID = 1015;
    const PaneRect frame{0, 0, 500, 1000};
    auto* window = new QLRWindow(kOwnWindowID, 1, owner, title, 0, &frame);
    owner->SetClosesWindow(true);
    owner->SetWindow(window);
    return window;
}
