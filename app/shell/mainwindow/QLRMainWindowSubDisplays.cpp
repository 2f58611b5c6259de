/*
 * Builds a pane that fills its container with a message, and a variant that adds a push button
 * below it. Both work in their constructors: the framework views are created inside the container,
 * kept as raw pointers, and handed to DeletePane by the destructor of the class that made them.
 * The button's place is computed once from the container's size at that moment, and its resize
 * flags take over from there.
 */
#include "app/shell/mainwindow/QLRMainWindowSubDisplays.h"

#include "framework/views/CPButton.h"
#include "framework/views/CPDrawnViews.h"
#include "framework/views/CPView.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kMessageID = 1;
constexpr std::uint32_t kButtonID = 2;
constexpr std::int32_t kButtonWidth = 160;
constexpr std::int32_t kButtonGap = 16;
constexpr std::uint32_t kSubDisplayFills = pane_resize::kWidth | pane_resize::kHeight;
constexpr std::uint32_t kFloats =
    pane_resize::kLeftMargin | pane_resize::kRightMargin | pane_resize::kTopMargin | pane_resize::kBottomMargin;

// A null container leaves the four sides at 0, so the width and height computed from the result
// are 0 too.
PaneRect BoundsOf(CPContainerView* container) {
    PaneRect bounds{};
    if (container != nullptr)
        container->GetContentBounds(bounds);
    return bounds;
}

}  // namespace

QLRMainWindowMessageSubDisplay::QLRMainWindowMessageSubDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                               std::int16_t subId, CPContainerView* container,
                                                               ConstStringPtr text, std::uint16_t typeSize,
                                                               std::int16_t referenceWidth)
    : QLRMainWindowDisplay(owner, itemId, subId, container) {
    mMessage =
        new CPMessageView(nullptr, container, kMessageID, 0, 0, -1, -1, kSubDisplayFills, typeSize, referenceWidth, text);
}

QLRMainWindowMessageSubDisplay::~QLRMainWindowMessageSubDisplay() {
    DeletePane(mMessage);
}

QLRMainWindowMessageWithButtonSubDisplay::QLRMainWindowMessageWithButtonSubDisplay(
    QLRMainWindow* owner, std::int16_t itemId, std::int16_t subId, CPContainerView* container, ConstStringPtr text,
    std::uint16_t typeSize, std::int16_t referenceWidth, ConstStringPtr buttonTitle, CPCommandHandler* handler,
    std::int32_t command)
    : QLRMainWindowMessageSubDisplay(owner, itemId, subId, container, text, typeSize, referenceWidth) {
    const PaneRect bounds = BoundsOf(container);
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    // Centred under the message's lines, staying there as the container changes size.
    const std::int32_t top = std::min(height - kButtonHeight, height / 2 + 2 * typeSize + kButtonGap);
    // At height 300 and type size 24, top is min(276, 150 + 48 + 16) = 214. At height 100 it stops
    // at 76, which puts the button's bottom on the container's edge, and a container lower than
    // the button gives 0, not a negative top.
    mButton = new CPButton(handler, nullptr, command, nullptr, container, kButtonID, (width - kButtonWidth) / 2,
                           std::max(0, top), kButtonWidth, kButtonHeight, kFloats, 0, buttonTitle);
}

QLRMainWindowMessageWithButtonSubDisplay::~QLRMainWindowMessageWithButtonSubDisplay() {
    // Runs before the base destructor, so the button goes before the message.
    DeletePane(mButton);
}
