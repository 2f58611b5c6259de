#include "platform/files/FileReference.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string_view>

namespace platform {

namespace {

constexpr std::string_view kReferenceMagic = "QLRFREF1";
constexpr std::string_view kDictionaryMagic = "QLRDICT1";
constexpr std::uint16_t kVersion = 1;

// Directory entries looked at by one search, in all: a lost file must not cost a walk of the disk.
constexpr int kSearchBudget = 4096;

class ByteWriter {
public:
    void Raw(std::string_view text) { mBytes.insert(mBytes.end(), text.begin(), text.end()); }
    void Unsigned(std::uint64_t value, int size) {
        for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
            mBytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    void Text(std::string_view text) {
        Unsigned(text.size(), 4);
        Raw(text);
    }
    ReferenceBytes Take() { return std::move(mBytes); }

private:
    ReferenceBytes mBytes;
};

// Every read checks what is left; after a failed read every later one fails too.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : mBytes(bytes) {}

    bool Expect(std::string_view text) {
        if (!Has(text.size()) || std::memcmp(mBytes.data() + mPosition, text.data(), text.size()) != 0)
            return Fail();
        mPosition += text.size();
        return true;
    }
    bool Unsigned(std::uint64_t& value, int size) {
        if (!Has(static_cast<std::size_t>(size)))
            return Fail();
        value = 0;
        for (int i = 0; i < size; ++i)
            value = (value << 8) | mBytes[mPosition++];
        return true;
    }
    bool Text(std::string& text) {
        std::uint64_t length = 0;
        if (!Unsigned(length, 4) || !Has(length))
            return Fail();
        text.assign(reinterpret_cast<const char*>(mBytes.data() + mPosition), static_cast<std::size_t>(length));
        mPosition += static_cast<std::size_t>(length);
        return true;
    }
    std::size_t Remaining() const { return mOk ? mBytes.size() - mPosition : 0; }
    bool AtEnd() const { return mOk && mPosition == mBytes.size(); }

private:
    bool Has(std::uint64_t count) const { return mOk && count <= mBytes.size() - mPosition; }
    bool Fail() {
        mOk = false;
        return false;
    }

    std::span<const std::uint8_t> mBytes;
    std::size_t mPosition = 0;
    bool mOk = true;
};

bool Header(ByteReader& reader, std::string_view magic) {
    std::uint64_t version = 0;
    return reader.Expect(magic) && reader.Unsigned(version, 2) && version == kVersion;
}

std::filesystem::path FolderOf(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().parent_path();
}

// The entry of that identity in the folder, or `depth` levels below it; `skip` is a subfolder
// already searched. Links are never followed, so the walk cannot loop.
std::optional<std::string> FindItem(const std::filesystem::path& folder, int depth, std::uint64_t device,
                                    std::uint64_t inode, const std::filesystem::path& skip, int& budget) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return std::nullopt;
    std::vector<std::filesystem::path> subfolders;
    std::optional<std::string> found;
    while (!found && budget > 0) {
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr)
            break;
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        --budget;
        const std::filesystem::path child = folder / name;
        struct stat info {};
        if (::lstat(child.c_str(), &info) != 0)
            continue;
        // Only a file: the identity of a deleted file is soon given to a new folder.
        if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_dev) == device &&
            static_cast<std::uint64_t>(info.st_ino) == inode)
            found = child.string();
        else if (depth > 0 && S_ISDIR(info.st_mode) && child != skip)
            subfolders.push_back(child);
    }
    ::closedir(listing);
    for (std::size_t i = 0; !found && i < subfolders.size(); ++i)
        found = FindItem(subfolders[i], depth - 1, device, inode, skip, budget);
    return found;
}

bool SameExtension(const std::string& a, const std::string& b) {
    auto lower = [](std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return text;
    };
    return lower(std::filesystem::path(a).extension().string()) == lower(std::filesystem::path(b).extension().string());
}

}  // namespace

ReferenceBytes EncodeFileReference(const FileReferenceData& data) {
    ByteWriter writer;
    writer.Raw(kReferenceMagic);
    writer.Unsigned(kVersion, 2);
    writer.Unsigned(data.device, 8);
    writer.Unsigned(data.inode, 8);
    writer.Text(data.absolutePath);
    writer.Text(data.relativePath);
    return writer.Take();
}

bool DecodeFileReference(std::span<const std::uint8_t> bytes, FileReferenceData& data) {
    ByteReader reader(bytes);
    FileReferenceData read;
    if (!Header(reader, kReferenceMagic) || !reader.Unsigned(read.device, 8) || !reader.Unsigned(read.inode, 8) ||
        !reader.Text(read.absolutePath) || !reader.Text(read.relativePath) || !reader.AtEnd())
        return false;
    data = std::move(read);
    return true;
}

std::optional<ReferenceBytes> NewFileReference(const std::string& path, const std::string& base) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    FileReferenceData data;
    const std::filesystem::path absolute = std::filesystem::path(path).lexically_normal();
    data.absolutePath = absolute.string();
    if (!base.empty())
        data.relativePath = absolute.lexically_relative(FolderOf(base)).string();
    data.device = static_cast<std::uint64_t>(info.st_dev);
    data.inode = static_cast<std::uint64_t>(info.st_ino);
    return EncodeFileReference(data);
}

bool UpdateFileReference(ReferenceBytes& reference, const std::string& path, const std::string& base,
                         bool& changed) {
    std::optional<ReferenceBytes> remade = NewFileReference(path, base);
    if (!remade)
        return false;
    changed = *remade != reference;
    reference = std::move(*remade);
    return true;
}

std::optional<std::string> ResolveFileReference(std::span<const std::uint8_t> reference, const std::string& base) {
    FileReferenceData data;
    if (!DecodeFileReference(reference, data))
        return std::nullopt;
    struct stat info {};
    if (!data.absolutePath.empty() && ::stat(data.absolutePath.c_str(), &info) == 0)
        return data.absolutePath;
    if (!base.empty() && !data.relativePath.empty()) {
        const std::string relative = (FolderOf(base) / data.relativePath).lexically_normal().string();
        if (::stat(relative.c_str(), &info) == 0)
            return relative;
    }
    if (data.absolutePath.empty() || data.inode == 0)
        return std::nullopt;
    int budget = kSearchBudget;
    const std::filesystem::path lastFolder = FolderOf(data.absolutePath);
    std::optional<std::string> found = FindItem(lastFolder, 0, data.device, data.inode, {}, budget);
    if (!found && lastFolder.has_relative_path())
        found = FindItem(lastFolder.parent_path(), 1, data.device, data.inode, lastFolder, budget);
    // The identity of a deleted file is soon given to a new one: a file of another kind that holds
    // it is not the file (an account resolved to someone's text file).
    if (found && !SameExtension(*found, data.absolutePath))
        return std::nullopt;
    return found;
}

ReferenceBytes ArchiveTextDictionary(const PlistValue& dictionary) {
    std::vector<std::pair<std::string_view, std::string_view>> texts;
    if (const PlistValue::Entries* entries = dictionary.AsDictionary())
        for (const auto& [key, value] : *entries)
            if (const std::string* text = value.AsText())
                texts.emplace_back(key, *text);
    ByteWriter writer;
    writer.Raw(kDictionaryMagic);
    writer.Unsigned(kVersion, 2);
    writer.Unsigned(texts.size(), 4);
    for (const auto& [key, text] : texts) {
        writer.Text(key);
        writer.Text(text);
    }
    return writer.Take();
}

PlistValue UnarchiveTextDictionary(std::span<const std::uint8_t> bytes) {
    ByteReader reader(bytes);
    std::uint64_t count = 0;
    // Each entry takes at least its two lengths.
    if (!Header(reader, kDictionaryMagic) || !reader.Unsigned(count, 4) || count > reader.Remaining() / 8)
        return {};
    PlistValue dictionary = PlistValue::MakeDictionary();
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string key;
        std::string text;
        if (!reader.Text(key) || !reader.Text(text))
            return {};
        dictionary.Set(std::move(key), PlistValue::Text(std::move(text)));
    }
    return reader.AtEnd() ? dictionary : PlistValue();
}

}  // namespace platform
