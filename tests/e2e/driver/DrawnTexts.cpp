// The texts a widget draws, read from its painting: the widget renders itself into a device whose
// engine keeps each text item and where it goes, and draws nothing.

#include "tests/e2e/driver/RoadDriver.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace e2e {

namespace {

// Records every text item the painter hands over, in painting order, and discards everything else.
// Declaring all features keeps the painter from emulating drawing operations itself, so transforms
// arrive through updateState, and each text is placed with the last one received.
class TextKeeper final : public QPaintEngine {
public:
    explicit TextKeeper(std::vector<DrawnText>& texts) : QPaintEngine(QPaintEngine::AllFeatures), mTexts(texts) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyTransform)
            mTransform = state.transform();
    }
    // Shapes and pictures are drawn through these two: nothing of them is kept.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        // The item's position and width are in the painter's local coordinates. The transform maps
        // the position, and its horizontal scale m11 is applied to the width: 40 wide at a scale
        // of 2 is kept as 80.
        mTexts.push_back({mTransform.map(at), item.text(), item.width() * mTransform.m11()});
    }
    Type type() const override { return QPaintEngine::User; }

private:
    std::vector<DrawnText>& mTexts;
    QTransform mTransform;
};

class TextDevice final : public QPaintDevice {
public:
    // The engine keeps a reference to the list, so the list must outlive the device.
    TextDevice(QSize size, std::vector<DrawnText>& texts) : mSize(size), mEngine(texts) {}
    QPaintEngine* paintEngine() const override { return &mEngine; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return mSize.width();
        case PdmHeight:
            return mSize.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 1 << 24;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        case PdmWidthMM:
            // Millimetres at 96 dpi, as 25.4 / 96 equals 254 / 960. Multiplying first keeps the
            // integer division precise: 100 pixels give 25400 / 960, cut to 26.
            return mSize.width() * 254 / 960;
        case PdmHeightMM:
            return mSize.height() * 254 / 960;
        }
        return 0;
    }

private:
    QSize mSize;
    // Mutable because paintEngine() is const yet must return a pointer the painter can modify.
    mutable TextKeeper mEngine;
};

}  // namespace

std::vector<DrawnText> DrawnTexts(QWidget* widget) {
    std::vector<DrawnText> texts;
    if (widget == nullptr)
        return texts;
    TextDevice device(widget->size(), texts);
    // An empty region renders the whole widget. DrawChildren alone includes the child widgets but
    // leaves out the window background.
    widget->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    return texts;
}

QStringList DrawnLines(QWidget* widget, int fromX) {
    std::vector<DrawnText> texts = DrawnTexts(widget);
    std::stable_sort(texts.begin(), texts.end(),
                     [](const DrawnText& a, const DrawnText& b) { return a.at.y() < b.at.y(); });
    std::vector<std::vector<DrawnText>> lines;
    for (const DrawnText& text : texts) {
        if (text.text.trimmed().isEmpty() || text.at.x() <= fromX)
            continue;
        // Measured from the line's first text, not its latest, so small steps cannot chain rows
        // together: at heights 10, 12 and 14, the third starts a new line.
        if (lines.empty() || text.at.y() - lines.back().front().at.y() > 3)
            lines.emplace_back();
        lines.back().push_back(text);
    }
    QStringList shown;
    for (std::vector<DrawnText>& line : lines) {
        // Texts came in by height, so those a pixel or two apart may be out of reading order until
        // sorted by x.
        std::stable_sort(line.begin(), line.end(),
                         [](const DrawnText& a, const DrawnText& b) { return a.at.x() < b.at.x(); });
        QStringList parts;
        for (const DrawnText& text : line)
            parts.push_back(text.text);
        shown.push_back(parts.join(QStringLiteral(" | ")));
    }
    return shown;
}

}  // namespace e2e
