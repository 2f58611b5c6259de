/*
 * Passes bytes between the framework and the platform's clipboard service, turning a four-byte
 * type into the name the service is asked for. The functions that put something meet in PutText;
 * those that start from a handle get there through PutHandle.
 */
#include "framework/lists/CPClipboard.h"

#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"
#include "platform/text/Clipboard.h"

#include <optional>
#include <string>

namespace {

constexpr OSType kPlainText = FourCC("TEXT");

std::string TypeName(OSType type) {
    if (type == kPlainText)
        return {};
    const CPPString name = CPPString::FromFourBytes(type);
    // The Pascal string's first byte is its length, so the characters start one byte in.
    return std::string(reinterpret_cast<const char*>(name.GetPtr() + 1), name.Length());
}

void PutText(const std::string& type, const void* bytes, std::uint32_t length) {
    platform::ClipboardService& clipboard = platform::GetClipboardService();
    clipboard.Clear();
    clipboard.PutText(type, length > 0 ? std::string(static_cast<const char*>(bytes), length) : std::string());
}

void PutHandle(const std::string& type, Handle handle) {
    // The block must stay in place until PutText has copied its bytes into a string.
    const CPStackHandleLock lock(handle);
    PutText(type, lock.GetPtr(), CPGetHandleSize(handle));
}

}  // namespace

void CopyTextToClipboard(OSType type, const void* bytes, std::uint32_t length) {
    // A null pointer counts as no bytes, whatever length comes with it.
    PutText(TypeName(type), bytes, bytes != nullptr ? length : 0);
}

void CopyHandleToClipboard(OSType type, Handle handle) {
    PutHandle(TypeName(type), handle);
}

void PutScrapText(OSType, CPHandleStream& stream) {
    PutHandle(TypeName(kPlainText), stream.GetHandle());
}

bool ClipboardHasType(OSType type) {
    return platform::GetClipboardService().HasType(TypeName(type));
}

bool PasteTextFromClipboard(OSType type, Handle& handle) {
    const std::optional<std::string> data = platform::GetClipboardService().GetData(TypeName(type));
    if (!data)
        return false;
    handle = NewHandleFromData(data->data(), static_cast<std::uint32_t>(data->size()));
    return true;
}
