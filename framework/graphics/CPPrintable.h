#pragma once
// What can be printed page by page: every pane is one. A printable tells how many pages it needs
// for a page rectangle and draws any one of them into a drawing environment.

#include "framework/foundation/core/CPDrawingTypes.h"

#include <cstdint>

class CPGraphicEnv;
// The job's page grid and one page of it (the printing layer).
class CPPrintDoc;
class CPPrintPage;

class CPPrintable {
public:
    CPPrintable() = default;
    virtual ~CPPrintable() = default;

    // 1, 1, false in the base.
    virtual void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst);
    virtual void BeginPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect);
    virtual void EndPage(CPPrintDoc* document, CPPrintPage* page);
    // BeginPage, DrawPage, EndPage.
    virtual void PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect);
    virtual void DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect);
};
