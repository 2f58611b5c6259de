#pragma once
// One named item of a place that holds files (a folder, a web address prefix, a folder of a files
// pack) opened for reading, whatever the place: scripts and document templates are read through
// it. A pack item's data is handed back to the pack when the reader goes.

#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPMemoryStream.h"

#include <cstdint>
#include <functional>
#include <string>

class CPFilesPack;

// The GET of a web address into new data the caller owns; false when nothing came back. The
// application sets it over its internet services; without one a web item reads empty. Returns the
// one it replaces.
using CPFolderRefDownloader = std::function<bool(const std::string& address, Handle& data)>;
CPFolderRefDownloader SetFolderRefDownloader(CPFolderRefDownloader downloader);

class CPFolderRefReader {
public:
    static constexpr std::int16_t kNone = 0;
    static constexpr std::int16_t kFile = 1;
    static constexpr std::int16_t kWeb = 2;
    static constexpr std::int16_t kPackItem = 3;

    // A file that cannot be opened throws the file's CPException; nothing is left open.
    static CPFolderRefReader FromFileSpec(const CPFileSpec& file);
    // The item called `name` in the place, by the place's kind; an empty place opens nothing. A
    // name that would leave its place reads nothing: a folder's throws as a missing file does, a
    // web prefix's is empty.
    static CPFolderRefReader FromFolderRef(const CPFolderRef& place, ConstStringPtr name);
    static CPFolderRefReader FromFolderAndName(const CPFileSpec& folder, ConstStringPtr name);
    static CPFolderRefReader FromPackItem(CPFilesPack& pack, std::int16_t index);
    static CPFolderRefReader FromPackFolderAndName(CPFilesPack& pack, std::int16_t folder, ConstStringPtr name);
    static CPFolderRefReader FromWebAddress(ConstStringPtr address);
    static CPFolderRefReader FromWebPrefixAndName(ConstStringPtr prefix, ConstStringPtr name);

    CPFolderRefReader(CPFolderRefReader&& other) noexcept;
    CPFolderRefReader(const CPFolderRefReader&) = delete;
    CPFolderRefReader& operator=(const CPFolderRefReader&) = delete;
    CPFolderRefReader& operator=(CPFolderRefReader&&) = delete;
    ~CPFolderRefReader();

    // The item's bytes from the start; none for an empty place.
    CPStream* GetStream();
    std::int16_t GetKind() const { return mKind; }
    // Whether the item's data is there: a web item whose fetch failed, a missing pack item or an
    // empty place have none (an empty text that did arrive has).
    bool HasData() const;

private:
    CPFolderRefReader(std::int16_t kind, CPFileStream file);
    // The downloaded data of the address, owned; empty when nothing came back.
    void Download();

    std::int16_t mKind = kNone;
    CPFileStream mFile;
    CPFilesPack* mPack = nullptr;
    std::int16_t mPackIndex = 0;
    Str255 mAddress{};
    CPHandleStream mMemory{true, true};
    // A web or pack item's data came.
    bool mHasData = false;
};
