#pragma once
// The list views of the group's payment modes and colours: no focus ring, and alternate row
// backgrounds when the current group lists its lines so. The colour list draws each colour as a
// swatch in its second column.

#include "framework/lists/CPDataViewerPanes.h"

#include <cstdint>

class CPResourceSet;
class QLRUserPreferences;

// Focus ring off; rows alternate as the current group's setting says.
void SetUpUserListView(CPListView& view);

class QLRUserModesListView : public CPDataViewerListView {
public:
    QLRUserModesListView(QLRUserPreferences* group, CPDataViewer* viewer, CPPaneContainer* window,
                         CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                         std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);

private:
    QLRUserPreferences* mGroup;  // not owned
    CPResourceSet* mColors;      // not owned
};

class QLRUserColorsListView : public CPDataViewerListView {
public:
    static constexpr std::int16_t kSwatchColumn = 2;
    static constexpr std::int16_t kSwatchWidth = 25;

    QLRUserColorsListView(QLRUserPreferences* group, CPDataViewer* viewer, CPPaneContainer* window,
                          CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                          std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);

    // The swatch column's text is the colour's name.
    void GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) override;
    // The swatch alone, centred; the other columns as the framework draws them.
    void DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId, const Rect& rect, std::uint16_t style,
                  bool selected) override;

    // Where the swatch of a cell goes: 25 points wide, centred, 2 points in from top and bottom.
    static Rect SwatchRect(const Rect& cell);

private:
    // The colour entry of the row; -1 when the row has none.
    std::int16_t ColorIDOf(std::int32_t line);

    QLRUserPreferences* mGroup;  // not owned
    CPResourceSet* mColors;      // not owned
};
