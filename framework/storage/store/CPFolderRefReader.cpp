/*
 * Gives one reading interface over a file, a fetched web item or an item of a files pack. Static
 * factories build the reader, fill it at once and return it; the kind they set then decides which
 * of the two member streams GetStream hands out and how HasData answers. FromFolderRef picks a
 * factory by the kind of place. Web items go through a single downloader shared by the whole
 * program, which has to be set before a web reader is made, because the fetch happens inside the
 * factory call.
 */
#include "framework/storage/store/CPFolderRefReader.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFilesPack.h"
#include "framework/foundation/text/CPPString.h"

#include <string_view>
#include <utility>

namespace {

// The local static is built at first use and starts as an empty function, which Download tests for
// before calling.
CPFolderRefDownloader& Downloader() {
    static CPFolderRefDownloader downloader;
    return downloader;
}

// Byte 0 of a Pascal string is its length and the text follows. The view borrows those bytes, so
// it must not outlive `name`.
std::string_view NameView(ConstStringPtr name) {
    return {reinterpret_cast<const char*>(name + 1), name[0]};
}

// A folder's item stays in the folder: no path separator, not the parent.
bool LeavesFolder(ConstStringPtr name) {
    const std::string_view text = NameView(name);
    // Only the whole name ".." is the parent, so "a..b" passes here, while "a/b" fails on its
    // separator.
    return text.find('/') != std::string_view::npos || text == "..";
}

// A web item stays under its prefix: no parent step, no query or fragment.
bool LeavesWebPrefix(ConstStringPtr name) {
    const std::string_view text = NameView(name);
    // Dots are judged more strictly than for a folder, since "a..b" is refused too, but a '/'
    // passes, so a name may reach deeper below the prefix.
    return text.find("..") != std::string_view::npos || text.find_first_of("?#") != std::string_view::npos;
}

}  // namespace

CPFolderRefDownloader SetFolderRefDownloader(CPFolderRefDownloader downloader) {
    return std::exchange(Downloader(), std::move(downloader));
}

CPFolderRefReader::CPFolderRefReader(std::int16_t kind, CPFileStream file) : mKind(kind), mFile(std::move(file)) {}

// The source becomes kNone with no pack, so its destructor hands nothing back and the item is
// released once, by the new reader. The address is an array and has to be copied in the body.
CPFolderRefReader::CPFolderRefReader(CPFolderRefReader&& other) noexcept
    : mKind(std::exchange(other.mKind, kNone)),
      mFile(std::move(other.mFile)),
      mPack(std::exchange(other.mPack, nullptr)),
      mPackIndex(other.mPackIndex),
      mMemory(std::move(other.mMemory)),
      mHasData(std::exchange(other.mHasData, false)) {
    CopyPString(mAddress, other.mAddress, 255);
}

CPFolderRefReader::~CPFolderRefReader() {
    // The pack's data is the pack's: one use ends, the stream never frees it.
    if (mKind == kPackItem && mPack != nullptr)
        mPack->ReleaseItemData(mPackIndex, mMemory.GetHandle());
}

CPFolderRefReader CPFolderRefReader::FromFileSpec(const CPFileSpec& file) {
    CPFolderRefReader reader(kFile, CPFileStream::FromFileSpec(file));
    reader.mFile.Open(CPFileStream::kRead);
    return reader;
}

CPFolderRefReader CPFolderRefReader::FromFolderAndName(const CPFileSpec& folder, ConstStringPtr name) {
    if (LeavesFolder(name))
        throw CPException::FromCode(cp_error::kUnresolvedFile);
    CPFolderRefReader reader(kFile, CPFileStream::FromFolderAndName(folder, name));
    reader.mFile.Open(CPFileStream::kRead);
    return reader;
}

CPFolderRefReader CPFolderRefReader::FromPackItem(CPFilesPack& pack, std::int16_t index) {
    CPFolderRefReader reader(kPackItem, CPFileStream());
    reader.mPack = &pack;
    reader.mPackIndex = index;
    if (Handle data = pack.ReadItemData(index)) {
        // False leaves the handle with the pack, to which the destructor returns it.
        reader.mMemory.SetHandle(data, false);
        reader.mHasData = true;
    }
    return reader;
}

CPFolderRefReader CPFolderRefReader::FromPackFolderAndName(CPFilesPack& pack, std::int16_t folder,
                                                           ConstStringPtr name) {
    CPFolderRefReader reader(kPackItem, CPFileStream());
    std::int16_t index = 0;
    // The pack is noted only once data came, so the reader of a missing item has nothing to
    // release.
    if (Handle data = pack.ReadNamedItemData(folder, name, index)) {
        reader.mPack = &pack;
        reader.mPackIndex = index;
        reader.mMemory.SetHandle(data, false);
        reader.mHasData = true;
    }
    return reader;
}

CPFolderRefReader CPFolderRefReader::FromWebAddress(ConstStringPtr address) {
    CPFolderRefReader reader(kWeb, CPFileStream());
    CopyPString(reader.mAddress, address, 255);
    reader.Download();
    return reader;
}

CPFolderRefReader CPFolderRefReader::FromWebPrefixAndName(ConstStringPtr prefix, ConstStringPtr name) {
    CPFolderRefReader reader(kWeb, CPFileStream());
    // A refused name still yields a kWeb reader: GetStream gives its memory stream, and HasData is
    // false.
    if (LeavesWebPrefix(name))
        return reader;
    CPPString address = CPPString::FromPString(prefix);
    address += name;
    CopyPString(reader.mAddress, address.GetPtr(), 255);
    reader.Download();
    return reader;
}

CPFolderRefReader CPFolderRefReader::FromFolderRef(const CPFolderRef& place, ConstStringPtr name) {
    switch (place.kind) {
    case CPFolderRef::kFolder:
        return FromFolderAndName(place.folder, name);
    case CPFolderRef::kNamePrefix:
        // The temporary string lives until the call returns, which is enough because the address
        // is copied into the reader.
        return FromWebPrefixAndName(CPPString(place.prefix).GetPtr(), name);
    case CPFolderRef::kPackFolder:
        if (place.pack != nullptr)
            return FromPackFolderAndName(*place.pack, place.packFolder, name);
        break;
    default:
        break;
    }
    return CPFolderRefReader(kNone, CPFileStream());
}

void CPFolderRefReader::Download() {
    const CPFolderRefDownloader& downloader = Downloader();
    Handle data = nullptr;
    if (!downloader || !downloader(std::string(NameView(mAddress)), data) || data == nullptr)
        return;
    mMemory.SetHandle(data, true);
    mHasData = true;
}

bool CPFolderRefReader::HasData() const {
    switch (mKind) {
    // A failed Open throws out of the factory, so a file reader that got this far has its file.
    case kFile:
        return true;
    case kWeb:
    case kPackItem:
        return mHasData;
    default:
        return false;
    }
}

// The pointer leads into the reader itself, so it is good only while this reader lives; after a
// move, ask the new one.
CPStream* CPFolderRefReader::GetStream() {
    switch (mKind) {
    case kFile:
        return &mFile;
    case kWeb:
    case kPackItem:
        return &mMemory;
    default:
        return nullptr;
    }
}
