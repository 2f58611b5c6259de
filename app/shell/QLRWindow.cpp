#include "app/shell/QLRWindow.h"

QLRWindow::QLRWindow(std::int16_t positionId, std::int16_t kind, CPWindowOwner* owner, ConstStringPtr title,
                     std::uint32_t attributes, const PaneRect* rect)
    : CPWindow(owner, kind, title, attributes, rect), mCurrentId(positionId) {}
