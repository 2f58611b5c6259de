#include "framework/views/CPDragDrop.h"

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"

#include <algorithm>
#include <cstddef>

OSType GetDroppedFileType(const CPFileSpec& file) {
    static const char* const kTextExtensions[] = {"txt", "csv", "qif", "ofx", "qfx", "tsv"};
    const CPPString extension = GetFileSpecExtension(file);
    for (const char* known : kTextExtensions)
        if (EqualPStringsWithOptions(extension, CPPString::FromCString(known), false, true))
            return FourCC("TEXT");
    if (EqualPStringsWithOptions(extension, CPPString::FromCString("rsrc"), false, true))
        return FourCC("rsrc");
    // Accounts, groups and transfer files keep their own types; anything else may be a statement.
    const OSType own = GetFileSpecType(file);
    if (own == FourCC("CPT3") || own == FourCC("USR3") || own == FourCC("SOC3") || own == FourCC("XMDF"))
        return own;
    return FourCC("????");
}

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

std::int16_t CPDroppable::CountDragItems(CPDragRef drag) {
    if (drag == nullptr)
        return 0;
    return static_cast<std::int16_t>(std::min<std::size_t>(drag->files.size(), INT16_MAX));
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

bool CPDroppable::FindFileFlavor(CPDragRef drag, CPDragItemRef item, OSType& creator, OSType& type) {
    CPFileSpec file;
    if (!GetDroppedFile(drag, item, file))
        return false;
    creator = 0;
    type = GetDroppedFileType(file);
    return true;
}

bool CPDroppable::GetDroppedFile(CPDragRef drag, CPDragItemRef item, CPFileSpec& file) {
    if (drag == nullptr || item < 1 || item > drag->files.size())
        return false;
    return PathToFileSpec(drag->files[item - 1], file);
}
