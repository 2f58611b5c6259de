/*
 * Draws the small framework views by handing each one's area to the graphic environment. The
 * header and placard also pass on whether the view is active, and the image views stretch their
 * rectangle over the full bounds. CPMessageView does more itself: on each draw it splits its text
 * into lines, picks a font size for the current width and places the lines around the vertical
 * middle. Nothing is cached, so a new message or size shows at the next draw.
 */
#include "framework/views/CPDrawnViews.h"

#include "framework/graphics/CPGraphicEnv.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr RGBColor kMessageGrey{56797, 56797, 56797};
constexpr RGBColor kWhite{65535, 65535, 65535};
constexpr std::int32_t kLeastMessageSize = 14;
constexpr unsigned char kCR = 13;

// The image's rectangle: the view's whole bounds.
PaneRect Whole(const PaneRect& area) {
    // Moves the area to the origin: top 100, left 20, bottom 160, right 320 becomes a rectangle 60
    // high and 300 wide at 0, 0.
    return PaneRect{0, 0, static_cast<std::int16_t>(area.bottom - area.top),
                    static_cast<std::int16_t>(area.right - area.left)};
}

}  // namespace

void CPWindowHeaderView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) {
    env->DrawWindowHeader(area, IsActive());
}

void CPWindowBottomView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) {
    env->DrawImageFile(CPPString::FromCString("window_bottom.tiff").GetPtr(), Whole(area));
}

void CPPlacardView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) {
    env->DrawPlacard(area, IsActive(), CanDrawRelief(env), IsPrinting());
}

CPImageView::CPImageView(ConstStringPtr imageName, CPPaneContainer* window, CPPaneContainer* parent,
                         std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                         std::int32_t height, std::uint32_t resizeFlags)
    : CPView(window, parent, id, left, top, width, height, resizeFlags),
      mImageName(CPPString::FromPString(imageName)) {}

void CPImageView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) {
    env->DrawImageFile(mImageName.GetPtr(), Whole(area));
}

CPMessageView::CPMessageView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                             std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                             std::uint16_t fontSize, std::int16_t referenceWidth, ConstStringPtr message)
    : CPView(window, parent, id, left, top, width, height, resizeFlags),
      mFontSize(fontSize),
      mReferenceWidth(referenceWidth) {
    // FromPString is skipped for null, and mMessage stays the empty string it was constructed as.
    if (message != nullptr)
        mMessage = CPPString::FromPString(message);
}

void CPMessageView::SetMessage(ConstStringPtr message) {
    mMessage = message != nullptr ? CPPString::FromPString(message) : CPPString();
}

void CPMessageView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) {
    // Up to three lines: what follows a second CR stays in the third.
    CPPString lines[3];
    int count = 1;
    const unsigned char* text = mMessage.GetPtr();
    int start = 1;
    // A Pascal string: byte 0 is the length and the characters run from 1 up to and including that
    // length.
    for (int i = 1; i <= text[0]; ++i) {
        // Once three lines are open a CR no longer splits: A, CR, B, CR, C, CR, D gives A, B and C
        // CR D.
        if (text[i] != kCR || count == 3)
            continue;
        lines[count - 1] = CPPString::FromSubstring(text, start, i - start);
        start = i + 1;
        ++count;
    }
    // The last line has no CR to close it, so it is taken here. An empty message gives one empty
    // line: 0 + 1 - 1 is length 0.
    lines[count - 1] = CPPString::FromSubstring(text, start, text[0] + 1 - start);

    env->SetRGBColor(kMessageGrey);
    env->FillRect(area);
    env->SetRGBColor(kWhite);
    std::int32_t size = mFontSize;
    const std::int32_t width = area.right - area.left;
    // Scaled in whole numbers, multiplying first to keep precision: size 24 with reference 400
    // gives 18 at width 300, while width 200 gives 12, raised to 14. For a width of 0 or more the
    // test also keeps the divisor above 0.
    if (width < mReferenceWidth)
        size = std::max(width * std::int32_t(mFontSize) / mReferenceWidth, kLeastMessageSize);
    env->SetTextAttributes(0, static_cast<std::int16_t>(size), 0, 0);
    // Line centres from the view's middle, in font sizes.
    static constexpr double kOffsets[3][3] = {{0, 0, 0}, {-0.75, 0.75, 0}, {-1.5, 0, 1.5}};
    // The row of kOffsets is chosen by the line count. With the middle at 50 and size 20, two
    // lines centre on 35 and 65, three on 20, 50 and 80.
    const double middle = (area.top + area.bottom) / 2.0;
    for (int line = 0; line < count; ++line) {
        // Uses the scaled size rather than mFontSize, so the line spacing shrinks along with the
        // text.
        const auto y = static_cast<std::int16_t>(std::trunc(middle + kOffsets[count - 1][line] * size));
        env->DrawTextInRect(3, area.left, area.right, 3, y, y, lines[line].GetPtr());
    }
    env->PenNormal();
}
