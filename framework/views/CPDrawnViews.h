#pragma once
// Small views the framework draws itself around a display's content: the header strip at the top
// of a window, the strip at its bottom, the placard strip under lists, a named image, and a
// centred message of up to three lines (separated by CR) on grey.

#include "framework/foundation/text/CPPString.h"
#include "framework/views/CPView.h"

class CPWindowHeaderView : public CPView {
public:
    using CPView::CPView;
    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
};

class CPWindowBottomView : public CPView {
public:
    using CPView::CPView;
    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
};

class CPPlacardView : public CPView {
public:
    using CPView::CPView;
    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
};

// Draws nothing when the application has no image of that name.
class CPImageView : public CPView {
public:
    CPImageView(ConstStringPtr imageName, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                std::uint32_t resizeFlags);

    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;

private:
    CPPString mImageName;
};

// White text in the system font, plain: the font size given, or, in a view narrower than the
// reference width, that size scaled to the width (never below 14).
class CPMessageView : public CPView {
public:
    // A null message is empty.
    CPMessageView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                  std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                  std::uint16_t fontSize, std::int16_t referenceWidth, ConstStringPtr message);

    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
    // The caller redraws.
    void SetMessage(ConstStringPtr message);
    const CPPString& GetMessage() const { return mMessage; }

private:
    std::uint16_t mFontSize;
    std::int16_t mReferenceWidth;
    CPPString mMessage;
};
