#pragma once
// The file stream of every document: besides the file's data it reaches the file's resource part,
// where the records live. On Linux the resource part of a file X is the side file "X.rsrc" beside
// it, in the classic resource-file layout; a file whose own name ends in ".rsrc" keeps its map in
// its own data. There are no resource forks to flatten: flattening and its folder walks change
// nothing.

#include "framework/foundation/io/CPFileStream.h"

#include <cstdint>

class CMacFileStream : public CPFileStream {
public:
    static constexpr std::int32_t kNoResourceFile = -1;

    explicit CMacFileStream(const CPFileSpec& file);
    // Over a resource file that is already open.
    static CMacFileStream WithRefNum(const CPFileSpec& file, std::int32_t ignored, std::int32_t refNum);
    CMacFileStream(CMacFileStream&& other) noexcept;
    ~CMacFileStream() override;

    // Opens the file's resource part and keeps its reference number.
    virtual std::int32_t OpenResourcePart(std::int8_t permission);
    // Throws code 1 when no resource file is open; the reference number is -1 afterwards.
    virtual void CloseResourceFile();
    // As CloseResourceFile, for a document going away, whose failures nobody hears: the file's
    // last update is written on a thread of its own.
    void CloseResourceFileBehind();
    virtual std::int32_t GetResourceRefNum() const { return mRefNum; }

    // Whether a document has the file open: its resource part is open in this process, or an
    // opening for writing (this process's or another's) holds it.
    static bool IsDocumentFileInUse(const CPFileSpec& file);

    // Whether the file exists and (with the test) has a resource part of its own.
    virtual bool HasResourceForkHere(bool testAttribute);
    static bool HasResourceForkAttribute(const CPFileSpec& file, bool testAttribute);

    // A new file holding an empty map, in its resource part or in its own data.
    virtual void CreateResourceFileHere(bool inResourceFork);
    static void CreateResourceFile(const CPFileSpec& file, bool inResourceFork);

    virtual std::int32_t OpenResourceFileHere(std::int8_t permission, bool inResourceFork);
    virtual std::int32_t OpenResourceFile(const CPFileSpec& file, std::int8_t permission, bool inResourceFork);

    // Adds an empty map to the existing file: its resource part (fails when there is one), or its
    // own data (an existing map there is accepted).
    virtual void CreateResourceFork(bool named);
    // The stream's reads and writes reach the resource part's raw bytes.
    virtual std::int32_t OpenResourceForkAsStream(std::int8_t permission);

    virtual void CopyForkTo(const CPFileSpec& destination, bool fromResourceFork, bool toResourceFork);
    virtual void CopyDataForkTo(const CPFileSpec& destination);
    virtual bool UsesSideFile(ConstStringPtr name);
    virtual void Flatten(ConstStringPtr name);
    virtual void Unflatten(ConstStringPtr name);
    virtual void FlattenFolder(std::int16_t typeCount, const OSType* types);
    virtual void UnflattenFolder(std::int16_t typeCount, const OSType* types);

private:
    void CloseResourceFileBy(void (*close)(std::int16_t));

    std::int32_t mRefNum = kNoResourceFile;
};
