#pragma once
// Stored references to files that find their file again after it was renamed or moved, and the
// archive of the URL form's dictionary. Both are byte blobs of ours kept in document records;
// paths are UTF-8. The header is free of Qt.
//
// A file reference, integers big-endian:
//   0   8  "QLRFREF1"
//   8   2  version, 2
//   10  8  device number of the file when the reference was made
//   18  8  inode number
//   26  8  the file's birth time, seconds since 1970 (two's complement), and
//   34  4  its nanoseconds; both 0 when the file system keeps none
//   38  4  n, then n bytes: the absolute path
//   ..  4  m, then m bytes: the path relative to the base file's folder (m = 0: no base)
//
// Version 1, written before, has no birth time (offsets 26 and 34 absent) and still reads.
//
// A dictionary archive (text values only), integers big-endian:
//   0   8  "QLRDICT1"
//   8   2  version, 1
//   10  4  entry count, then per entry: 4-byte key length, key, 4-byte value length, value
//
// Readers check every length against the bytes they were given: damaged or foreign bytes (an
// alias of another system) are refused, never read past.

#include "platform/data/PlistValue.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

using ReferenceBytes = std::vector<std::uint8_t>;

struct FileReferenceData {
    std::string absolutePath;
    std::string relativePath;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // An inode is soon given to a new file once its file is gone; the birth time tells them apart.
    std::int64_t birthSeconds = 0;
    std::uint32_t birthNanoseconds = 0;

    friend bool operator==(const FileReferenceData&, const FileReferenceData&) = default;
};

ReferenceBytes EncodeFileReference(const FileReferenceData& data);
// False for bytes that are not a reference of ours, of another version, or damaged.
bool DecodeFileReference(std::span<const std::uint8_t> bytes, FileReferenceData& data);

// A reference to an existing item, made relative to the base file when one is given (empty:
// none). Nothing when the item does not exist.
std::optional<ReferenceBytes> NewFileReference(const std::string& path, const std::string& base);

// The reference remade for the item at `path`; `changed` tells whether its bytes differ. False,
// and the reference untouched, when the item does not exist.
bool UpdateFileReference(ReferenceBytes& reference, const std::string& path, const std::string& base,
                         bool& changed);

// Where a reference found its item.
enum class FoundPlace {
    BesideBase,  // at its path relative to the base file's folder
    StoredPath,  // at the absolute path it was made for
    Search,      // by its identity, near its last known place
};

// The item the reference leads to: at its path relative to the base file's folder when something
// is there (a folder copied with its base leads to the copy's items, not the original's), else
// at its absolute path, else the entry of the same device and inode in the last known folder or,
// one level deep, in that folder's parent (a bounded search), born when the referenced file was
// when both times are known, and of its kind (extension). Nothing when none is found or the
// bytes are no reference of ours. `place`, when given, tells where it was found.
std::optional<std::string> ResolveFileReference(std::span<const std::uint8_t> reference, const std::string& base,
                                                FoundPlace* place = nullptr);

// The text entries of a dictionary, in its order; entries of other kinds are left out.
ReferenceBytes ArchiveTextDictionary(const PlistValue& dictionary);
// A dictionary of texts; null for bytes that are not such an archive or damaged.
PlistValue UnarchiveTextDictionary(std::span<const std::uint8_t> bytes);

}  // namespace platform
