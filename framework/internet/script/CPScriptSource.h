#pragma once
// A script's text opened for reading: a file, the named file of a folder, a text fetched from a
// web address prefix, or the named item of a files pack. Its stream starts at position 0.

#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "platform/memory/Handles.h"

#include <memory>
#include <string>

// What fetches a text over HTTP for a script source; the internet layer installs the real one.
class CPScriptDownloader {
public:
    virtual ~CPScriptDownloader() = default;
    // The whole answer into a new handle; false when the fetch failed.
    virtual bool DownloadUrlToHandle(const std::string& url, Handle& data) = 0;
};

// The process-wide downloader; null (the default) fails every fetch. Returns the one it replaces.
CPScriptDownloader* SetScriptDownloader(CPScriptDownloader* downloader);

class CPScriptSource {
public:
    // The file, opened read-only.
    explicit CPScriptSource(const CPFileSpec& file);
    // The item called name of the place. A file that cannot be opened, a failed fetch or a missing
    // pack item throws CPException.
    CPScriptSource(const CPFolderRef& place, ConstStringPtr name);
    ~CPScriptSource();
    CPScriptSource(const CPScriptSource&) = delete;
    CPScriptSource& operator=(const CPScriptSource&) = delete;

    // The place's kind (CPFolderRef), 1 for a file.
    std::uint32_t GetKind() const { return mKind; }
    CPStream* GetStream();

private:
    void OpenFile(const CPFileSpec& file);
    void HoldInMemory(Handle data);

    std::uint32_t mKind = CPFolderRef::kEmpty;
    std::unique_ptr<CPFileStream> mFile;
    std::unique_ptr<CPHandleStream> mMemory;
};
