#pragma once
// A stream over a file's data, with the file operations around it. Platform errors are thrown
// as CPException with the platform's code; cp_error::kUnresolvedFile when the file location
// names nothing usable, cp_error::kNoParentFolder when a file is created in a missing folder.

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPStream.h"

#include <cstdint>
#include <vector>

class CPFileStream : public CPStream {
public:
    // Open permissions.
    static constexpr std::int8_t kRead = 1;
    static constexpr std::int8_t kWrite = 2;
    static constexpr std::int8_t kReadWrite = 3;
    static constexpr std::int32_t kClosed = -1;

    CPFileStream();
    static CPFileStream FromFileSpec(const CPFileSpec& spec);
    // Throws kUnresolvedFile when folder/name cannot be made into a file location.
    static CPFileStream FromFolderAndName(const CPFileSpec& folder, ConstStringPtr name);
    // Over a fork that is already open; the stream closes it.
    static CPFileStream FromFolderNameAndFork(const CPFileSpec& folder, ConstStringPtr name, std::int32_t fork);
    static CPFileStream FromFork(std::int32_t fork);
    CPFileStream(CPFileStream&& other) noexcept;
    CPFileStream(const CPFileStream&) = delete;
    CPFileStream& operator=(const CPFileStream&) = delete;
    ~CPFileStream() override;

    void SetPosition(std::int32_t offset, std::int16_t mode) override;
    std::uint32_t GetPosition() override;
    void SetSize(std::uint32_t size) override;
    std::uint32_t GetSize() override;
    void Write(const void* buffer, std::uint32_t& length) override;
    void Read(void* buffer, std::uint32_t& length) override;

    // With `resourceFork`, the file's resource part is created too, holding an empty map: the
    // side file "X.rsrc" beside X, or X's own data when X's name ends in ".rsrc". While flushes
    // are deferred, that part is not flushed at its creation. A document made inside a step is
    // removed by the next opening when a crash stops the step before it commits.
    virtual void Create(OSType creator, OSType type, bool replace, bool resourceFork);
    virtual bool Delete();
    // Returns the fork reference. A fork already open is closed first.
    virtual std::int32_t Open(std::int8_t permission);
    virtual void Close();
    // What was written is on the disk when it returns, unless flushes are deferred. A stream that
    // wrote nothing since its last flush has nothing to put there and asks the system for nothing;
    // nor does closing it.
    virtual void FlushData();
    // Deferred, a flush is only owed: it happens once when the deferral ends (or the stream
    // closes). For a file that nobody relies on until it is whole, such as a copy made under a
    // name of its own. Deferrals nest: a step held inside a longer one owes its flush to the
    // longer one's end.
    virtual void DeferFlushes(bool defer);
    // An owed flush begun without waiting: the disk takes the bytes while other files are written,
    // and the flush at the deferral's end waits for less.
    virtual void StartOwedFlush();
    // Ends a deferral as DeferFlushes(false) does, but what it owes is left to the closing
    // (CloseBehind) that follows at once.
    void LeaveOwedFlushToClosing();
    // Closes the file, its last flush and its release made on a thread of their own
    // (platform::FinishClosingBehind): for a document going away, whose failures nobody hears.
    // Inside a step that holds the file's changes, the step closes it once they are written.
    void CloseBehind();
    // From now on the open file's changes reach the disk with the steps they are made in
    // (platform/files/WriteSteps.h): a document's data file.
    void JoinWriteSteps();
    virtual bool Exists();
    // Whether another application holds the file open for writing: a lock this process holds is
    // not another's, and a file that cannot be written is locked, not busy.
    virtual bool IsBusy();
    // Renames the file on disk; this stream's file location is left as it was.
    virtual void Rename(ConstStringPtr newName);
    // Moves the file into the folder and follows it.
    virtual void Move(const CPFileSpec& folder);
    virtual void GetFileSpec(CPFileSpec& spec) const;
    virtual void SetFileSpec(const CPFileSpec& spec);
    virtual std::int32_t GetForkRef() const;
    virtual OSType GetFileType();
    virtual bool SetFileType(OSType type);
    virtual OSType GetFileCreator();
    virtual bool SetFileCreator(OSType creator);
    virtual CPDate GetCreationDate();
    virtual CPDate GetModificationDate();
    virtual bool IsTextFile();
    virtual bool IsXMLFile();
    // The name cut before its last "."; a name whose only "." leads it stays whole.
    virtual CPPString GetNameWithoutExtension();

protected:
    // Makes an already open descriptor this stream's fork, closing the one it replaces.
    void AdoptFork(std::int32_t fork);
    // The fork was written other than through this stream's own calls: its flush and its close
    // must still reach the disk.
    void MarkUnflushed();

private:
    CPFileSpec mFile;
    std::int32_t mFork = kClosed;
    std::uint32_t mFlushDeferrals = 0;
    bool mFlushOwed = false;
    // Something may have changed the file since its last flush: a write, a new size, its creation,
    // or a fork opened elsewhere.
    bool mUnflushed = false;
};

// A file read whole when it opens, or a window of it at a time: from then on its reads, positions
// and size come from memory, not from a seek, a status and a read of the system for each field.
// For a reader that walks a file field by field and writes nothing into it: a write throws and
// changes nothing. Positions keep the file's limits (kBeforeStart, kEndOfFile); the size is the
// file's when it opened.
class CPFileReadStream : public CPFileStream {
public:
    explicit CPFileReadStream(const CPFileSpec& spec);
    // The file read `window` bytes at a time, where the reads reach: a file of any size costs no
    // more memory than the window.
    CPFileReadStream(const CPFileSpec& spec, std::uint32_t window);

    std::int32_t Open(std::int8_t permission) override;
    void Close() override;
    void SetPosition(std::int32_t offset, std::int16_t mode) override;
    std::uint32_t GetPosition() override;
    void SetSize(std::uint32_t size) override;
    std::uint32_t GetSize() override;
    void Write(const void* buffer, std::uint32_t& length) override;
    void Read(void* buffer, std::uint32_t& length) override;
    std::string_view HeldAhead() override;

private:
    // The window's bytes from the file's offset mStart; the whole file when mWindow is 0.
    void Fill();

    std::vector<std::uint8_t> mBytes;
    std::uint32_t mStart = 0;
    std::uint32_t mSize = 0;
    std::uint32_t mWindow = 0;
    std::uint32_t mPosition = 0;
    bool mLoaded = false;
};
