#include "framework/views/CPDragDrop.h"

bool CPDraggable::StartDrag(void*, void*, Point start, std::uint16_t modifiers, bool& started) {
    mDragStart = start;
    mDragModifiers = modifiers;
    started = false;
    return false;
}

void CPDraggable::AddDragFlavor(CPDragItemRef, OSType, const void*, std::uint32_t) {}

void CPDraggable::AddDragFlavorFromBlock(CPDragItemRef, OSType, Handle) {}

bool CPDroppable::AcceptsDrag(CPDragRef, CPDragItemRef) {
    return false;
}

std::int16_t CPDroppable::CountDragItems(CPDragRef) {
    return 0;
}

void CPDroppable::GetFlavorType(CPDragRef, CPDragItemRef, std::int16_t, OSType& type) {
    type = 0;
}

bool CPDroppable::GetFlavorDataSize(CPDragRef, CPDragItemRef, OSType, std::uint32_t&) {
    return false;
}

bool CPDroppable::GetFlavorData(CPDragRef, CPDragItemRef, OSType, std::uint32_t, void*) {
    return false;
}

bool CPDroppable::ReadFlavorToStream(CPDragRef, CPDragItemRef, OSType, CPStream&) {
    return false;
}

bool CPDroppable::FindFileFlavor(CPDragRef, CPDragItemRef, OSType&, OSType&) {
    return false;
}
