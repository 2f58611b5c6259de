/*
 * Packs a file's paths and identity into a byte blob, unpacks it, and follows it to where the file
 * is now; the same byte writer and reader also store a dictionary of texts. Making a reference
 * asks the file system about the path, fills a FileReferenceData and encodes it. Resolving decodes
 * the blob, tries the two stored paths in turn, and only when neither exists walks nearby folders
 * for the stored device and inode. Reading is strict: a short, foreign or overlong blob gives no
 * result at all.
 */
#include "platform/files/FileReference.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string_view>

namespace platform {

namespace {

constexpr std::string_view kReferenceMagic = "QLRFREF1";
constexpr std::string_view kDictionaryMagic = "QLRDICT1";
// Raising this number alone would make DecodeFileReference refuse version 2 blobs, because it
// accepts 1 and this value, and reads the birth fields only for this value.
constexpr std::uint16_t kReferenceVersion = 2;
constexpr std::uint16_t kDictionaryVersion = 1;

// Directory entries looked at by one search, in all: a lost file must not cost a walk of the disk.
constexpr int kSearchBudget = 4096;

class ByteWriter {
public:
    void Raw(std::string_view text) { mBytes.insert(mBytes.end(), text.begin(), text.end()); }
    void Unsigned(std::uint64_t value, int size) {
        // The shift is signed so that the loop can end: for size 2 it runs 8, 0, then -8. The
        // highest byte goes first, so the value 2 is written as 00 02.
        for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
            mBytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    void Text(std::string_view text) {
        Unsigned(text.size(), 4);
        Raw(text);
    }
    // Empties the writer into the result, so it is the last call made on one.
    ReferenceBytes Take() { return std::move(mBytes); }

private:
    ReferenceBytes mBytes;
};

// Every read checks what is left; after a failed read every later one fails too.
class ByteReader {
public:
    // Keeps a view, not a copy: the bytes must outlive the reader.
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
        // Set only once the bytes are known to be there, so a failed read leaves the caller's
        // value as it was.
        value = 0;
        for (int i = 0; i < size; ++i)
            value = (value << 8) | mBytes[mPosition++];
        return true;
    }
    bool Text(std::string& text) {
        std::uint64_t length = 0;
        // The length is checked before anything is allocated: one that claims 100 bytes with 10
        // left fails here.
        if (!Unsigned(length, 4) || !Has(length))
            return Fail();
        text.assign(reinterpret_cast<const char*>(mBytes.data() + mPosition), static_cast<std::size_t>(length));
        mPosition += static_cast<std::size_t>(length);
        return true;
    }
    std::size_t Remaining() const { return mOk ? mBytes.size() - mPosition : 0; }
    bool AtEnd() const { return mOk && mPosition == mBytes.size(); }

private:
    // Written as a subtraction because mPosition + count could wrap around for a huge count. The
    // difference cannot go below zero, since the position moves only after this check has passed.
    bool Has(std::uint64_t count) const { return mOk && count <= mBytes.size() - mPosition; }
    bool Fail() {
        mOk = false;
        return false;
    }

    std::span<const std::uint8_t> mBytes;
    std::size_t mPosition = 0;
    bool mOk = true;
};

// Leaves judging the version to the caller: references accept two versions, dictionaries one.
bool Header(ByteReader& reader, std::string_view magic, std::uint64_t& version) {
    return reader.Expect(magic) && reader.Unsigned(version, 2);
}

struct BirthTime {
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
    // Zero in both fields stands for unknown, so a file born at exactly that moment counts as
    // unknown too.
    bool Known() const { return seconds != 0 || nanoseconds != 0; }
};

BirthTime BirthOf(const std::string& path) {
    struct statx info {};
    // statx can succeed without supplying a birth time; the returned mask tells whether it did.
    // Failure and absence both give the unknown value.
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &info) != 0 ||
        (info.stx_mask & STATX_BTIME) == 0)
        return {};
    return {static_cast<std::int64_t>(info.stx_btime.tv_sec), info.stx_btime.tv_nsec};
}

// What a found entry must also match besides its device and inode.
struct Identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    BirthTime birth;
};

bool SameBirth(const std::string& path, const BirthTime& birth) {
    // A time missing on either side counts as a match, so version 1 references and file systems
    // without birth times rest on device and inode alone.
    if (!birth.Known())
        return true;
    const BirthTime found = BirthOf(path);
    return !found.Known() || (found.seconds == birth.seconds && found.nanoseconds == birth.nanoseconds);
}

std::filesystem::path FolderOf(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().parent_path();
}

// The entry of that identity in the folder, or `depth` levels below it; `skip` is a subfolder
// already searched. Links are never followed, so the walk cannot loop.
std::optional<std::string> FindItem(const std::filesystem::path& folder, int depth, const Identity& identity,
                                    const std::filesystem::path& skip, int& budget) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return std::nullopt;
    // Subfolders are gathered now and searched after the listing is closed: one folder is open at
    // a time, and files at this level are found before deeper ones.
    std::vector<std::filesystem::path> subfolders;
    std::optional<std::string> found;
    while (!found && budget > 0) {
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr)
            break;
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // Charged before lstat, so entries that cannot be examined use up the budget too. It is
        // passed by reference, and nested calls draw on the same count.
        --budget;
        const std::filesystem::path child = folder / name;
        struct stat info {};
        if (::lstat(child.c_str(), &info) != 0)
            continue;
        // Only a file: the identity of a deleted file is soon given to a new folder.
        if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_dev) == identity.device &&
            static_cast<std::uint64_t>(info.st_ino) == identity.inode) {
            // With another birth time the entry is passed over and the listing goes on.
            if (SameBirth(child.string(), identity.birth))
                found = child.string();
        }
        else if (depth > 0 && S_ISDIR(info.st_mode) && child != skip)
            subfolders.push_back(child);
    }
    ::closedir(listing);
    for (std::size_t i = 0; !found && i < subfolders.size(); ++i)
        found = FindItem(subfolders[i], depth - 1, identity, skip, budget);
    return found;
}

// Folds only ASCII letters, whatever the locale: ".JPG" equals ".jpg". Two names without an
// extension match as well.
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

// The order of these writes is the stored format; DecodeFileReference must read the fields in the
// same order.
ReferenceBytes EncodeFileReference(const FileReferenceData& data) {
    ByteWriter writer;
    writer.Raw(kReferenceMagic);
    writer.Unsigned(kReferenceVersion, 2);
    writer.Unsigned(data.device, 8);
    writer.Unsigned(data.inode, 8);
    writer.Unsigned(static_cast<std::uint64_t>(data.birthSeconds), 8);
    writer.Unsigned(data.birthNanoseconds, 4);
    writer.Text(data.absolutePath);
    writer.Text(data.relativePath);
    return writer.Take();
}

bool DecodeFileReference(std::span<const std::uint8_t> bytes, FileReferenceData& data) {
    ByteReader reader(bytes);
    FileReferenceData read;
    std::uint64_t version = 0;
    if (!Header(reader, kReferenceMagic, version) || (version != 1 && version != kReferenceVersion) ||
        !reader.Unsigned(read.device, 8) || !reader.Unsigned(read.inode, 8))
        return false;
    // For version 1 the birth fields stay zero, which SameBirth takes as unknown.
    if (version == kReferenceVersion) {
        std::uint64_t seconds = 0;
        std::uint64_t nanoseconds = 0;
        if (!reader.Unsigned(seconds, 8) || !reader.Unsigned(nanoseconds, 4))
            return false;
        // Undoes the cast made when encoding: -1 is stored as eight FF bytes and comes back as -1.
        read.birthSeconds = static_cast<std::int64_t>(seconds);
        read.birthNanoseconds = static_cast<std::uint32_t>(nanoseconds);
    }
    if (!reader.Text(read.absolutePath) || !reader.Text(read.relativePath) || !reader.AtEnd())
        return false;
    // Handed over only after the last byte was accounted for, so the caller's data is untouched on
    // failure.
    data = std::move(read);
    return true;
}

std::optional<ReferenceBytes> NewFileReference(const std::string& path, const std::string& base) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    FileReferenceData data;
    // Works on the text alone: "/a/../b" becomes "/b", but a relative path stays relative, so
    // callers must pass an absolute one.
    const std::filesystem::path absolute = std::filesystem::path(path).lexically_normal();
    data.absolutePath = absolute.string();
    // With base "/d/doc", the path "/d/img/a.png" gives "img/a.png" and "/x/a.png" gives
    // "../x/a.png".
    if (!base.empty())
        data.relativePath = absolute.lexically_relative(FolderOf(base)).string();
    data.device = static_cast<std::uint64_t>(info.st_dev);
    data.inode = static_cast<std::uint64_t>(info.st_ino);
    const BirthTime birth = BirthOf(path);
    data.birthSeconds = birth.seconds;
    data.birthNanoseconds = birth.nanoseconds;
    return EncodeFileReference(data);
}

bool UpdateFileReference(ReferenceBytes& reference, const std::string& path, const std::string& base,
                         bool& changed) {
    std::optional<ReferenceBytes> remade = NewFileReference(path, base);
    if (!remade)
        return false;
    // Compared before the move below empties the new bytes. Encoding writes version 2, so a
    // version 1 reference reports a change even when its file is the same.
    changed = *remade != reference;
    reference = std::move(*remade);
    return true;
}

std::optional<std::string> ResolveFileReference(std::span<const std::uint8_t> reference, const std::string& base,
                                                FoundPlace* place) {
    FileReferenceData data;
    if (!DecodeFileReference(reference, data))
        return std::nullopt;
    // Stands in when the caller passes no place, so the branches below can assign without a null
    // test.
    FoundPlace unused = FoundPlace::BesideBase;
    FoundPlace& where = place != nullptr ? *place : unused;
    struct stat info {};
    if (!base.empty() && !data.relativePath.empty()) {
        const std::string relative = (FolderOf(base) / data.relativePath).lexically_normal().string();
        // Existence is enough here and for the absolute path: the stored identity is not compared,
        // so a file saved anew under the same name still resolves.
        if (::stat(relative.c_str(), &info) == 0) {
            where = FoundPlace::BesideBase;
            return relative;
        }
    }
    if (!data.absolutePath.empty() && ::stat(data.absolutePath.c_str(), &info) == 0) {
        where = FoundPlace::StoredPath;
        return data.absolutePath;
    }
    // The search needs a folder to start from and an inode to look for; zero counts as none.
    if (data.absolutePath.empty() || data.inode == 0)
        return std::nullopt;
    where = FoundPlace::Search;
    // One budget for both searches: what the first uses up is gone for the second.
    int budget = kSearchBudget;
    const Identity identity{data.device, data.inode, {data.birthSeconds, data.birthNanoseconds}};
    const std::filesystem::path lastFolder = FolderOf(data.absolutePath);
    std::optional<std::string> found = FindItem(lastFolder, 0, identity, {}, budget);
    // The root has no relative part and is its own parent, so a second search would only repeat
    // it. For "/a/b" this looks through "/a" and its direct subfolders, leaving out "/a/b", which
    // was just searched.
    if (!found && lastFolder.has_relative_path())
        found = FindItem(lastFolder.parent_path(), 1, identity, lastFolder, budget);
    // The identity of a deleted file is soon given to a new one: a file of another kind that holds
    // it is not the file (an account resolved to someone's text file).
    if (found && !SameExtension(*found, data.absolutePath))
        return std::nullopt;
    return found;
}

ReferenceBytes ArchiveTextDictionary(const PlistValue& dictionary) {
    // Gathered first because the count is written ahead of the entries. These are views into the
    // dictionary, not copies. A value that is no dictionary gives a valid archive with count 0.
    std::vector<std::pair<std::string_view, std::string_view>> texts;
    if (const PlistValue::Entries* entries = dictionary.AsDictionary())
        for (const auto& [key, value] : *entries)
            if (const std::string* text = value.AsText())
                texts.emplace_back(key, *text);
    ByteWriter writer;
    writer.Raw(kDictionaryMagic);
    writer.Unsigned(kDictionaryVersion, 2);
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
    std::uint64_t version = 0;
    // Bounds the loop before it starts: with 20 bytes left, a count above 2 is refused.
    if (!Header(reader, kDictionaryMagic, version) || version != kDictionaryVersion || !reader.Unsigned(count, 4) ||
        count > reader.Remaining() / 8)
        return {};
    PlistValue dictionary = PlistValue::MakeDictionary();
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string key;
        std::string text;
        if (!reader.Text(key) || !reader.Text(text))
            return {};
        dictionary.Set(std::move(key), PlistValue::Text(std::move(text)));
    }
    // Bytes left after the last entry refuse the whole archive, while a count of 0 with nothing
    // after it gives an empty dictionary.
    return reader.AtEnd() ? dictionary : PlistValue();
}

}  // namespace platform
