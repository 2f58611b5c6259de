#pragma once
// A strip of panels of cells, one panel shown at a time, that slides sideways from one panel to
// another. The subclass says how many panels there are and which is current, draws a panel's
// cells, and answers clicks, cursors and help over them; this view lays the panels side by side
// in a strip as wide as all of them and moves the strip.
//
// Panels count from 1. A panel's cells are equal bands across it, 10 points apart.

#include "framework/views/CPView.h"

#include <cstdint>
#include <memory>

class QLRSlidingPanels : public CPView {
public:
    static constexpr std::int16_t kMinSpeed = 10;
    static constexpr std::int16_t kMaxSpeed = 50;
    static constexpr std::int16_t kCellGap = 10;
    static constexpr std::int16_t kMargin = 8;

    QLRSlidingPanels(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                     std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);
    ~QLRSlidingPanels() override;

    virtual std::int16_t GetPanelCount() = 0;
    virtual std::int16_t GetCurrentPanel() = 0;
    // Makes the panel current; the strip follows at once.
    virtual void SetCurrentPanel(std::int16_t panel) = 0;
    // Moves the strip to the panel in `speed` steps (clamped to 10 to 50), then makes it current.
    virtual void SlideToPanel(std::int16_t panel, std::int16_t speed);
    // The panel's cells, in the panel's rectangle (the strip's coordinates).
    virtual void DrawPanel(CPGraphicEnv* env, std::int16_t panel, const Rect& rect) = 0;
    // The arrow here.
    virtual void AdjustPanelCursor(std::int16_t panel, PanePoint point);
    // A press in the panel (the panel's own coordinates); false: not taken.
    virtual bool ClickPanel(CPGraphicEnv* env, std::int16_t panel, PanePoint point, std::int16_t button,
                            std::int16_t clickCount, std::uint16_t modifiers);
    // False: no help there.
    virtual bool GetPanelToolTip(std::int16_t panel, PanePoint point, CPPString& text);
    // The band of cell `row` (from 1) of `count` equal bands across the panel, 10 points apart,
    // inset by the margin.
    virtual Rect GetPanelRow(const Rect& panel, std::int16_t row, std::int16_t count = 3);
    // The cell under the point, from 1; 0 between cells.
    std::int16_t FindPanelRow(const Rect& panel, PanePoint point, std::int16_t count = 3);
    // A double-click on a cell; nothing here.
    virtual void OpenPanelDetail(std::int16_t panel, std::int16_t row);
    // The frame around a cell.
    virtual void DrawCellFrame(CPGraphicEnv* env, const Rect& cell);

    // Puts the strip at the current panel and redraws it.
    void RefreshPanels();
    void FrameChanged(std::int32_t width, std::int32_t height) override;

private:
    class Strip;

    // The strip's frame that shows the panel.
    void PlaceStrip(std::int16_t panel);

    std::unique_ptr<Strip> mStrip;
};
