#pragma once
// The part the chart views and the pie view share for their texts: the label font and the title
// font, each a family and a size, and the text styles made of them.

#include "platform/charts/ChartViewBase.h"

#include <string>

namespace platform {

class ChartTextView : public ChartViewBase {
public:
    explicit ChartTextView(const ViewRect& frame);

    virtual void SetFont(const std::string& font);
    const std::string& Font() const { return font; }
    virtual void SetSize(float size);
    float Size() const { return m_size; }
    virtual void SetFontTitle(const std::string& font);
    const std::string& FontTitle() const { return fontTitle; }
    virtual void SetSizeTitle(float size);
    float SizeTitle() const { return m_sizeTitle; }
    const TextStyle& Attributes() const { return attributes; }
    const TextStyle& AttributesTitle() const { return attributesTitle; }

protected:
    static TextStyle StyleOf(const std::string& family, float size);
    // The styles made again from the fonts, and the view drawn again.
    void PrepareAttributes();
    void PrepareAttributesTitle();

    std::string font = "Arial";
    float m_size = 10;
    std::string fontTitle = "Times";
    float m_sizeTitle = 12;
    TextStyle attributes;
    TextStyle attributesTitle;
};

}  // namespace platform
