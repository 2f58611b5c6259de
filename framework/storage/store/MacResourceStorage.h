#pragma once
// The storage of every document file: one resource per record in a classic resource file that the
// document opened through its file stream. Every change, a rename too, is written through to the
// file inside the call: there is no save step for records. A change that the file refuses or
// cannot take to disk throws and leaves the records as they were. Records are kept big-endian, in
// Mac Roman, with dates from 1904 ({2,1,1}); the type reference is the resource type itself.

#include "framework/storage/store/CPResourceStorage.h"
#include "platform/memory/Handles.h"

#include <exception>
#include <vector>

class CPFileStream;

class MacResourceStorage : public CPResourceStorage {
public:
    explicit MacResourceStorage(std::int32_t refNum = -1) : mRefNum(refNum) {}

    void SetRefNum(std::int32_t refNum) { mRefNum = refNum; }
    std::int32_t GetRefNum() const { return mRefNum; }

    // Holds the file's updates: until the matching release every change stays in memory, where it
    // reads back as usual; the last release writes them all in one update of the file (a crash
    // leaves none or all of them) and throws when the file does not take them. For the writes of a
    // closing or of a copy, which are one step to the user.
    void HoldUpdates() override;
    void ReleaseUpdates() override;
    // As ReleaseUpdates, but the last release leaves the changes to the file's closing, which
    // follows at once and writes them on a thread of its own (CMacFileStream::CloseResourceFileBehind).
    void ReleaseUpdatesToClosing();
    // While updates are held: the new records' bytes written where the update will want them.
    void WriteAhead();
    // From now on, WriteAhead each time the records added since the last one hold `bytes`, so that
    // the disk takes a long list while it is still coming; 0 stops it.
    static constexpr std::uint32_t kAheadStep = 1u << 20;
    void WriteAheadEvery(std::uint32_t bytes = kAheadStep) {
        mAheadEvery = bytes;
        mAddedSinceAhead = 0;
    }

    TypeRef RegisterType(OSType type) override;
    void UnregisterType(TypeRef type) override;
    void GetEncoding(CPDataEncoding& encoding) override;
    std::int16_t GetUniqueID(TypeRef type) override;
    bool Exists(TypeRef type, std::int16_t id) override;
    bool ExistsNamed(TypeRef type, ConstStringPtr name) override;
    void AddResource(TypeRef type, std::int16_t id, const CPDataEncoding& encoding, ConstStringPtr name,
                     const void* data, std::uint32_t size, std::int32_t* count) override;
    void ExpectResources(TypeRef type, std::int32_t count) override;
    void RemoveResource(TypeRef type, std::int16_t id) override;
    std::int32_t CountResources(TypeRef type) override;
    std::uint32_t GetResourceSize(TypeRef type, std::int16_t id) override;
    std::uint32_t ReadResource(TypeRef type, std::int16_t id, CPDataEncoding& encoding, void* buffer,
                               std::uint32_t maximum) override;
    StringPtr GetName(TypeRef type, std::int16_t id, StringPtr name) override;
    std::uint32_t ReadWithName(TypeRef type, std::int16_t id, CPDataEncoding& encoding, std::vector<std::uint8_t>& bytes,
                               StringPtr name) override;
    std::uint32_t ReadResourceWithName(TypeRef type, std::int16_t id, CPDataEncoding& encoding, void* buffer,
                                       std::uint32_t maximum, StringPtr name) override;
    bool ReadExistingWithName(TypeRef type, std::int16_t id, CPDataEncoding& encoding, void* buffer,
                              std::uint32_t maximum, std::uint32_t& count, StringPtr name) override;
    std::int16_t GetIDByName(TypeRef type, ConstStringPtr name) override;
    std::int16_t GetIDAt(TypeRef type, std::int32_t position) override;
    void WriteResource(TypeRef type, std::int16_t id, const CPDataEncoding& encoding, const void* data,
                       std::uint32_t size) override;
    void SetName(TypeRef type, std::int16_t id, ConstStringPtr name) override;

private:
    std::int16_t File() const { return static_cast<std::int16_t>(mRefNum); }
    // The resource, or the bare code 1 when it is missing (a resource error throws first).
    Handle Found(OSType type, std::int16_t id);
    // The resource's size and its first `maximum` bytes, thrown for as Found throws; no handle
    // is made for bytes the file holds in memory.
    std::uint32_t Read(OSType type, std::int16_t id, void* buffer, std::uint32_t maximum);

    std::int32_t mRefNum;
    std::uint32_t mAheadEvery = 0;
    std::uint64_t mAddedSinceAhead = 0;
};

// Runs a step of a sequence whose every step must run: its failure is kept when it is the first,
// for the caller to throw once the sequence has ended.
template <class Step>
void RunKeepingFirstFailure(std::exception_ptr& failure, Step&& step) {
    try {
        step();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
}

// The writes of a document's files held for one step that the user sees as one (a closing, a
// copy): its storages keep their changes in memory and its streams owe their flushes until Write
// puts them on the disk together, in one step (platform/files/WriteSteps.h), or in the step
// around it. Dropped without Write, it lets go all the same, unheard.
class MacHeldWrites {
public:
    MacHeldWrites() = default;
    ~MacHeldWrites();
    MacHeldWrites(const MacHeldWrites&) = delete;
    MacHeldWrites& operator=(const MacHeldWrites&) = delete;

    void Hold(MacResourceStorage& storage);
    void Hold(CPFileStream& stream);
    // Every held file written and flushed; the first failure is thrown once all were let go.
    void Write();
    // As Write, but the files' changes and flushes are left to their closing, which follows at once
    // and makes them on a thread of its own: for a document going away, whose failures nobody hears.
    void WriteForClosing();
    // The held resource files' new records written ahead of Write, which then waits for less.
    void WriteAhead();

private:
    void Write(bool forClosing);

    std::vector<MacResourceStorage*> mStorages;
    std::vector<CPFileStream*> mStreams;
};
