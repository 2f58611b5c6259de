/*
 * Supplies the default behaviour of drag sources and drop targets, and reads drag records for the
 * targets. A record is treated either as files or as text: once it has a file, its text is
 * ignored. The text methods all go through DraggedText, which decides whether an item has 'TEXT'
 * data, and FindFileFlavor builds on GetDroppedFile and GetDroppedFileType. Outputs are filled
 * only on success in the methods that report it.
 */
#include "framework/views/CPDragDrop.h"

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPStream.h"
#include "framework/foundation/text/CPPString.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The extension is tried before the file's own type, so a file ending in .csv is 'TEXT' even if
// its own type is 'CPT3'.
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

// Returns false and clears started, so an override has to do the actual dragging; the stored point
// and modifiers are there for it.
bool CPDraggable::StartDrag(void*, void*, Point start, std::uint16_t modifiers, bool& started) {
    mDragStart = start;
    mDragModifiers = modifiers;
    started = false;
    return false;
}

void CPDraggable::AddDragFlavor(CPDragItemRef, OSType, const void*, std::uint32_t) {}

void CPDraggable::AddDragFlavorFromBlock(CPDragItemRef, OSType, Handle) {}

// The base refuses every item, so a target must override this to receive anything.
bool CPDroppable::AcceptsDrag(CPDragRef, CPDragItemRef) {
    return false;
}

std::int16_t CPDroppable::CountDragItems(CPDragRef drag) {
    if (drag == nullptr)
        return 0;
    if (drag->files.empty())
        return drag->text.empty() ? 0 : 1;
    // Capped at 32767 because the result is 16 bits: 40000 files would otherwise turn negative.
    return static_cast<std::int16_t>(std::min<std::size_t>(drag->files.size(), INT16_MAX));
}

void CPDroppable::GetFlavorType(CPDragRef, CPDragItemRef, std::int16_t, OSType& type) {
    type = 0;
}

namespace {

// The text a drag carries as its one item; null for anything else.
const std::string* DraggedText(CPDragRef drag, CPDragItemRef item, OSType type) {
    // Text is a single item, so only item 1 matches. The size limit lets the callers cast the
    // length to 32 bits without loss.
    if (drag == nullptr || item != 1 || type != FourCC("TEXT") || !drag->files.empty() || drag->text.empty() ||
        drag->text.size() > UINT32_MAX)
        return nullptr;
    return &drag->text;
}

}  // namespace

bool CPDroppable::GetFlavorDataSize(CPDragRef drag, CPDragItemRef item, OSType type, std::uint32_t& size) {
    const std::string* text = DraggedText(drag, item, type);
    if (text == nullptr)
        return false;
    size = static_cast<std::uint32_t>(text->size());
    return true;
}

bool CPDroppable::GetFlavorData(CPDragRef drag, CPDragItemRef item, OSType type, std::uint32_t size, void* buffer) {
    const std::string* text = DraggedText(drag, item, type);
    // The buffer must hold the whole text, as nothing is copied in part; GetFlavorDataSize gives
    // the size needed.
    if (text == nullptr || buffer == nullptr || size < text->size())
        return false;
    // Copies the bare bytes with no terminator or length byte, so the caller has to keep the size.
    std::memcpy(buffer, text->data(), text->size());
    return true;
}

bool CPDroppable::ReadFlavorToStream(CPDragRef drag, CPDragItemRef item, OSType type, CPStream& stream) {
    const std::string* text = DraggedText(drag, item, type);
    if (text == nullptr)
        return false;
    auto length = static_cast<std::uint32_t>(text->size());
    stream.Write(text->data(), length);
    return true;
}

bool CPDroppable::FindFileFlavor(CPDragRef drag, CPDragItemRef item, OSType& creator, OSType& type) {
    CPFileSpec file;
    // On failure creator and type keep the caller's values.
    if (!GetDroppedFile(drag, item, file))
        return false;
    creator = 0;
    type = GetDroppedFileType(file);
    return true;
}

bool CPDroppable::GetDroppedFile(CPDragRef drag, CPDragItemRef item, CPFileSpec& file) {
    // Items count from 1 and are unsigned, so 0 must be refused before item - 1 is used: with two
    // files, items 1 and 2 read indexes 0 and 1.
    if (drag == nullptr || item < 1 || item > drag->files.size())
        return false;
    return PathToFileSpec(drag->files[item - 1], file);
}
