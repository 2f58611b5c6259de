/*
 * Keeps two ready text styles in step with their font names and sizes: a setter stores its value,
 * rebuilds the matching style and asks for a redraw. A subclass that changes a size field directly
 * must call the matching Prepare method itself, or drawing goes on with the old style.
 */
#include "platform/charts/ChartTextView.h"

namespace platform {

ChartTextView::ChartTextView(const ViewRect& frame) : ChartViewBase(frame) {
    PrepareAttributes();
    PrepareAttributesTitle();
}

TextStyle ChartTextView::StyleOf(const std::string& family, float size) {
    TextStyle style;
    style.family = family;
    style.font.size = size;
    return style;
}

void ChartTextView::PrepareAttributes() {
    attributes = StyleOf(font, m_size);
    SetNeedsDisplay();
}

void ChartTextView::PrepareAttributesTitle() {
    attributesTitle = StyleOf(fontTitle, m_sizeTitle);
    SetNeedsDisplay();
}

void ChartTextView::SetFont(const std::string& name) {
    font = name;
    PrepareAttributes();
}

void ChartTextView::SetSize(float size) {
    m_size = size;
    PrepareAttributes();
}

void ChartTextView::SetFontTitle(const std::string& name) {
    fontTitle = name;
    PrepareAttributesTitle();
}

void ChartTextView::SetSizeTitle(float size) {
    m_sizeTitle = size;
    PrepareAttributesTitle();
}

}  // namespace platform
