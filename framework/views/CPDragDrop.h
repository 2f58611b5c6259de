#pragma once
// The drag source and drop target interfaces of panes. Rows dragged inside a list go through the
// list's controller; what comes from outside (files, or text) reaches the target as a drag record
// whose items count from 1.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/core/CPNullObject.h"
#include "framework/foundation/text/CPTypes.h"
#include "platform/memory/Handles.h"

#include <cstdint>
#include <string>
#include <vector>

class CPPane;
class CPStream;
struct CPFileSpec;

// A drag from outside the program: the files it carries, as UTF-8 paths, one item each; or, with
// no file, its text as one item of 'TEXT' data (Mac Roman, lines ended by CR).
struct CPDragRecord {
    std::vector<std::string> files;
    std::string text{};
};

using CPDragRef = const CPDragRecord*;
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

// Files carry no type here: 'TEXT' for the statement and text extensions (".txt", ".csv", ".qif",
// ".ofx", ".qfx", ".tsv"), our documents' own types, '????' for anything else (zipped or unnamed
// statements among them).
OSType GetDroppedFileType(const CPFileSpec& file);

class CPDroppable : public CPNullObject {
public:
    explicit CPDroppable(CPPane* pane) : mPane(pane) {}
    virtual ~CPDroppable() = default;

    virtual bool AcceptsDrag(CPDragRef drag, CPDragItemRef item);
    virtual std::int16_t CountDragItems(CPDragRef drag);
    virtual void GetFlavorType(CPDragRef drag, CPDragItemRef item, std::int16_t index, OSType& type);
    // Only the 'TEXT' data of a drag of text.
    virtual bool GetFlavorDataSize(CPDragRef drag, CPDragItemRef item, OSType type, std::uint32_t& size);
    virtual bool GetFlavorData(CPDragRef drag, CPDragItemRef item, OSType type, std::uint32_t size, void* buffer);
    virtual bool ReadFlavorToStream(CPDragRef drag, CPDragItemRef item, OSType type, CPStream& stream);
    // The item's file: its creator is 0 and its type GetDroppedFileType's.
    virtual bool FindFileFlavor(CPDragRef drag, CPDragItemRef item, OSType& creator, OSType& type);
    // False when the item carries no file or its path cannot be a file location.
    virtual bool GetDroppedFile(CPDragRef drag, CPDragItemRef item, CPFileSpec& file);

    CPPane* GetPane() const { return mPane; }

protected:
    CPPane* mPane;
    bool mDropFlag = false;
};
