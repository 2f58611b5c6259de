#pragma once
// The drag source and drop target interfaces of panes: hooks the platform layer does not drive
// (list drags go through the list's controller). A drag and its items are opaque references.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/core/CPNullObject.h"
#include "framework/foundation/text/CPTypes.h"
#include "platform/memory/Handles.h"

#include <cstdint>

class CPPane;
class CPStream;

using CPDragRef = void*;
using CPDragItemRef = std::uint32_t;

class CPDraggable {
public:
    CPDraggable() = default;
    virtual ~CPDraggable() = default;

    // Keeps the start point and modifiers; no drag starts in the base.
    virtual bool StartDrag(void* context, void* event, Point start, std::uint16_t modifiers, bool& started);
    virtual void AddDragFlavor(CPDragItemRef item, OSType flavor, const void* bytes, std::uint32_t size);
    virtual void AddDragFlavorFromBlock(CPDragItemRef item, OSType flavor, Handle block);

protected:
    Point mDragStart;
    std::uint16_t mDragModifiers = 0;
    bool mDragFlag = false;
};

class CPDroppable : public CPNullObject {
public:
    explicit CPDroppable(CPPane* pane) : mPane(pane) {}
    virtual ~CPDroppable() = default;

    virtual bool AcceptsDrag(CPDragRef drag, CPDragItemRef item);
    virtual std::int16_t CountDragItems(CPDragRef drag);
    virtual void GetFlavorType(CPDragRef drag, CPDragItemRef item, std::int16_t index, OSType& type);
    virtual bool GetFlavorDataSize(CPDragRef drag, CPDragItemRef item, OSType type, std::uint32_t& size);
    virtual bool GetFlavorData(CPDragRef drag, CPDragItemRef item, OSType type, std::uint32_t size, void* buffer);
    virtual bool ReadFlavorToStream(CPDragRef drag, CPDragItemRef item, OSType type, CPStream& stream);
    virtual bool FindFileFlavor(CPDragRef drag, CPDragItemRef item, OSType& creator, OSType& type);

    CPPane* GetPane() const { return mPane; }

protected:
    CPPane* mPane;
    bool mDropFlag = false;
};
