/*
 * Makes a printable that overrides nothing print as one blank page: the grid is one by one, and
 * PrintPage runs three hooks, empty here, in the order begin, draw, end.
 */
#include "framework/graphics/CPPrintable.h"

void CPPrintable::GetPageRange(const Rect&, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) {
    across = 1;
    down = 1;
    acrossFirst = false;
}

void CPPrintable::BeginPage(CPPrintDoc*, CPPrintPage*, CPGraphicEnv*, const Rect&) {}

void CPPrintable::EndPage(CPPrintDoc*, CPPrintPage*) {}

void CPPrintable::PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    BeginPage(document, page, env, pageRect);
    DrawPage(document, page, env, pageRect);
    EndPage(document, page);
}

void CPPrintable::DrawPage(CPPrintDoc*, CPPrintPage*, CPGraphicEnv*, const Rect&) {}
