/*
 * Opens a script's text from one of several kinds of place and offers it as one stream. A file is
 * read through a file stream. A fetched text or a pack item is first held whole in memory and read
 * from there. The constructor does all the opening, so a source that exists has its stream ready
 * at position 0, and each failure leaves as an exception.
 */
#include "framework/internet/script/CPScriptSource.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFilesPack.h"

#include <cstring>

namespace {

// What a failed fetch or a missing item reports: the file is not there.
constexpr std::int32_t kNotFound = -43;

// Returns a reference, so that the setter and the fetch work on the same pointer. The downloader
// is not owned: whoever installs it must keep it alive until it is replaced.
CPScriptDownloader*& Downloader() {
    static CPScriptDownloader* downloader = nullptr;
    return downloader;
}

}  // namespace

CPScriptDownloader* SetScriptDownloader(CPScriptDownloader* downloader) {
    CPScriptDownloader* previous = Downloader();
    Downloader() = downloader;
    return previous;
}

CPScriptSource::CPScriptSource(const CPFileSpec& file) : mKind(CPFolderRef::kFolder) {
    OpenFile(file);
}

CPScriptSource::CPScriptSource(const CPFolderRef& place, ConstStringPtr name) : mKind(place.kind) {
    switch (place.kind) {
    case CPFolderRef::kFolder: {
        CPFileSpec file;
        if (!place.GetFileSpecOf(name, file))
            throw CPException::FromCode(kNotFound);
        OpenFile(file);
        break;
    }
    case CPFolderRef::kNamePrefix: {
        const std::string url(reinterpret_cast<const char*>(static_cast<ConstStringPtr>(place.prefix) + 1), place.prefix.Length());
        const std::string full = url + std::string(reinterpret_cast<const char*>(name + 1), name[0]);
        Handle data = nullptr;
        CPScriptDownloader* downloader = Downloader();
        if (downloader == nullptr || !downloader->DownloadUrlToHandle(full, data) || data == nullptr)
            throw CPException::FromCode(kNotFound);
        HoldInMemory(data);
        break;
    }
    case CPFolderRef::kPackFolder: {
        std::int16_t index = 0;
        // The call gives back the item's index, which ReleaseItemData needs below.
        Handle item = place.pack != nullptr ? place.pack->ReadNamedItemData(place.packFolder, name, index) : nullptr;
        if (item == nullptr)
            throw CPException::FromCode(kNotFound);
        // A copy of our own: the pack keeps its loaded data.
        std::int16_t error = 0;
        Handle copy = platform::NewHandleClear(platform::GetHandleSize(item), error);
        if (copy != nullptr && platform::GetHandleSize(item) > 0)
            std::memcpy(platform::HandleData(copy), platform::HandleData(item), platform::GetHandleSize(item));
        // Released after the bytes are copied but before the allocation is checked, so that the
        // exception for a failed copy does not leave the item held.
        place.pack->ReleaseItemData(index, item);
        if (copy == nullptr)
            throw CPException::FromCode(error != 0 ? error : -108);
        HoldInMemory(copy);
        break;
    }
    default:
        throw CPException::FromCode(kNotFound);
    }
}

CPScriptSource::~CPScriptSource() = default;

void CPScriptSource::OpenFile(const CPFileSpec& file) {
    mFile = std::make_unique<CPFileStream>(CPFileStream::FromFileSpec(file));
    mFile->Open(CPFileStream::kRead);
    mFile->SetPosition(0, CPStream::kFromStart);
}

void CPScriptSource::HoldInMemory(Handle data) {
    mMemory = std::make_unique<CPHandleStream>(CPHandleStream::FromHandle(data, true));
    mMemory->SetPosition(0, CPStream::kFromStart);
}

// One of the two streams is set, according to the constructor's path. The source keeps ownership,
// so the pointer must not outlive it.
CPStream* CPScriptSource::GetStream() {
    if (mFile)
        return mFile.get();
    return mMemory.get();
}
