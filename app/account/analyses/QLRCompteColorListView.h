#pragma once
// The view of an account's list whose records carry a colour number of the group: that column
// shows the colour's name after a swatch of it. A number the group has no colour for (32 and
// up) shows as the number alone.

#include "framework/lists/CPDataViewerPanes.h"

#include <cstdint>

class CPResourceSet;
class QLRUserPreferences;

class QLRCompteColorListView : public CPDataViewerListView {
public:
    static constexpr std::int16_t kSwatchRight = 27;

    // `flag` is the display's, kept for it.
    QLRCompteColorListView(QLRUserPreferences* group, bool flag, std::int16_t colorField, CPDataViewer* viewer,
                           CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                           std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);

    void GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) override;
    void DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId, const Rect& rect, std::uint16_t style,
                  bool selected) override;

    // From 1 below the top to 3 above the bottom, 2 to 27 from the left.
    static Rect SwatchRect(const Rect& cell);
    // The group's lists round the swatch's corners.
    void SetSwatchRadius(std::int16_t radius) { mSwatchRadius = radius; }
    bool GetFlag() const { return mFlag; }

private:
    // The group's colour of the cell's number; false for a number it has none for.
    bool CellColor(std::int32_t line, RGBColor& color, StringPtr name);

    QLRUserPreferences* mGroup;  // not owned
    bool mFlag;
    std::int16_t mColorField;
    std::int16_t mSwatchRadius = 0;
};
