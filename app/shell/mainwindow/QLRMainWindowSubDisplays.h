#pragma once
// Sub-displays that need nothing but the framework: a message on grey, with or without a button
// under it. The group displays show them in place of a table that has nothing to show.

#include "app/shell/mainwindow/QLRMainWindowDisplay.h"

#include <cstdint>

class CPButton;
class CPMessageView;

// Up to three lines (split at returns) drawn at the type size, scaled down by the ratio of the
// view's width to the reference width when the view is narrower, never below 14. It is its own
// command handler and knows no command.
class QLRMainWindowMessageSubDisplay : public QLRMainWindowDisplay {
public:
    QLRMainWindowMessageSubDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t subId,
                                   CPContainerView* container, ConstStringPtr text, std::uint16_t typeSize,
                                   std::int16_t referenceWidth);
    ~QLRMainWindowMessageSubDisplay() override;

    CPMessageView* GetMessageView() const { return mMessage; }

protected:
    CPMessageView* mMessage = nullptr;
};

// The same with a push button under the message: a click sends the command to the handler.
class QLRMainWindowMessageWithButtonSubDisplay : public QLRMainWindowMessageSubDisplay {
public:
    static constexpr std::int32_t kButtonHeight = 24;

    QLRMainWindowMessageWithButtonSubDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t subId,
                                             CPContainerView* container, ConstStringPtr text,
                                             std::uint16_t typeSize, std::int16_t referenceWidth,
                                             ConstStringPtr buttonTitle, CPCommandHandler* handler,
                                             std::int32_t command);
    ~QLRMainWindowMessageWithButtonSubDisplay() override;

    CPButton* GetButton() const { return mButton; }

private:
    CPButton* mButton = nullptr;
};
