#include "framework/storage/store/MacResourceStorage.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPWriteStep.h"
#include "framework/foundation/io/ResourceFileAccess.h"
#include "platform/resources/ResourceManager.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace {

OSType TypeOf(TypeRef type) {
    return static_cast<OSType>(type);
}

[[noreturn]] void ThrowResourceError(std::int16_t code) {
    throw CPException::FromCodeAndStringList(code, cp_error_text::kList, cp_error_text::kResource);
}

// Every change is checked: a change that did not reach the file is a failure, not a success.
void CheckResource(std::int16_t code) {
    if (code != platform::res_error::kNone)
        ThrowResourceError(code);
}

// A missing resource is the bare code 1; any other error of the look-up throws the resource error.
void CheckLookUp(Handle h) {
    if (h != nullptr)
        return;
    const std::int16_t error = platform::ResError();
    if (error != platform::res_error::kNone && error != platform::res_error::kResNotFound)
        ThrowResourceError(error);
    ThrowBareCode(1);
}

// Runs a change with the storage's file current, then makes the previous file current again.
template <typename Change>
std::int16_t InFile(std::int16_t file, Change change) {
    const std::int16_t saved = platform::CurResFile();
    platform::UseResFile(file);
    std::int16_t error = platform::ResError();
    if (error == platform::res_error::kNone)
        error = change();
    platform::RestoreResFile(saved);
    return error;
}

// Puts the bytes into a loaded resource; false, the handle unchanged, when memory cannot hold them.
bool Fill(Handle h, const void* data, std::uint32_t size) {
    if (CPGetHandleSize(h) != size && platform::SetHandleSize(h, size) != platform::kNoErr)
        return false;
    if (size > 0)
        std::memmove(platform::HandleData(h), data, size);
    return true;
}

// Puts the bytes into a loaded resource and hands them to its file as changed; the file's answer.
std::int16_t Rewrite(Handle h, const void* data, std::uint32_t size) {
    if (!Fill(h, data, size))
        return platform::res_error::kMemFull;
    platform::ChangedResource(h);
    platform::WriteResource(h);
    return platform::ResError();
}

}  // namespace

void MacResourceStorage::HoldUpdates() {
    platform::HoldResFileUpdates(File());
    CheckResource(platform::ResError());
}

void MacResourceStorage::ReleaseUpdates() {
    platform::ReleaseResFileUpdates(File());
    CheckResource(platform::ResError());
}

void MacResourceStorage::ReleaseUpdatesToClosing() {
    platform::ReleaseResFileUpdatesUnwritten(File());
    CheckResource(platform::ResError());
}

void MacResourceStorage::WriteAhead() {
    platform::WriteResFileAhead(File());
}

TypeRef MacResourceStorage::RegisterType(OSType type) {
    // A record of id 0 cannot exist: 0 means "none" everywhere. It leaves the file with the next update.
    // Once removed, the record's block is no longer the file's: it is ours to free.
    if (Handle zero = GetResourceFromFile(File(), type, 0); zero != nullptr && RemoveResourceFromFile(File(), zero) == 0)
        platform::DisposeHandle(zero);
    return type;
}

void MacResourceStorage::UnregisterType(TypeRef) {}

void MacResourceStorage::GetEncoding(CPDataEncoding& encoding) {
    encoding = CPDataEncoding::BigEndian();
}

std::int16_t MacResourceStorage::GetUniqueID(TypeRef type) {
    const std::int16_t id = UniqueResourceIdInFile(File(), TypeOf(type));
    if (id == 0)
        ThrowResourceError(platform::ResError() != 0 ? platform::ResError() : platform::res_error::kAddFailed);
    return id;
}

bool MacResourceStorage::Exists(TypeRef type, std::int16_t id) {
    return ResourceExistsInFile(File(), TypeOf(type), id);
}

bool MacResourceStorage::ExistsNamed(TypeRef type, ConstStringPtr name) {
    return GetNamedResourceFromFile(File(), TypeOf(type), name) != nullptr;
}

Handle MacResourceStorage::Found(OSType type, std::int16_t id) {
    Handle h = GetResourceFromFile(File(), type, id);
    CheckLookUp(h);
    return h;
}

void MacResourceStorage::AddResource(TypeRef type, std::int16_t id, const CPDataEncoding&, ConstStringPtr name,
                                     const void* data, std::uint32_t size, std::int32_t* count) {
    CheckResource(InFile(File(), [&] {
        // The file keeps the only copy until the record is read: a copy or an import adds records
        // by the thousand, which a handle each would hold twice in memory.
        platform::AddResourceBytes(TypeOf(type), id, name, data, size);
        std::int16_t error = platform::ResError();
        if (error != platform::res_error::kNone)
            return error;
        platform::UpdateResFile(File());
        if ((error = platform::ResError()) != platform::res_error::kNone) {
            // Not on disk: not in the file's map either, so that set and storage agree.
            if (Handle added = platform::Get1Resource(TypeOf(type), id); added != nullptr) {
                platform::RemoveResource(added);
                platform::DisposeHandle(added);
            }
        }
        return error;
    }));
    if (count != nullptr)
        *count = CountResourcesInFile(File(), TypeOf(type));
    if (mAheadEvery != 0 && (mAddedSinceAhead += size) >= mAheadEvery) {
        mAddedSinceAhead = 0;
        WriteAhead();
    }
}

void MacResourceStorage::ExpectResources(TypeRef type, std::int32_t count) {
    if (count <= 0)
        return;
    // Only a hint: a file that cannot be made current gets none.
    InFile(File(), [&] {
        platform::ReserveResources(TypeOf(type), static_cast<std::size_t>(count));
        return platform::res_error::kNone;
    });
}

void MacResourceStorage::RemoveResource(TypeRef type, std::int16_t id) {
    Handle h = GetResourceFromFile(File(), TypeOf(type), id);
    if (h == nullptr) {
        const std::int16_t error = platform::ResError();
        throw CPException::FromCodeAndStringList(error != 0 ? error : platform::res_error::kResNotFound,
                                                 cp_error_text::kList, cp_error_text::kGeneral);
    }
    CheckResource(InFile(File(), [&] {
        platform::ResourceInfo entry;
        std::int16_t index = 0;
        if (!platform::GetResEntry(h, entry, index))
            return platform::ResError();
        platform::RemoveResource(h);
        std::int16_t error = platform::ResError();
        if (error != platform::res_error::kNone)
            return error;
        platform::UpdateResFile(File());
        if ((error = platform::ResError()) == platform::res_error::kNone) {
            platform::DisposeHandle(h);
            return error;
        }
        // Still on disk, so still in the storage, where it stood and as it was.
        platform::RestoreResource(h, entry, index);
        if (platform::ResError() != platform::res_error::kNone)
            platform::DisposeHandle(h);
        return error;
    }));
}

std::int32_t MacResourceStorage::CountResources(TypeRef type) {
    return CountResourcesInFile(File(), TypeOf(type));
}

std::uint32_t MacResourceStorage::Read(OSType type, std::int16_t id, void* buffer, std::uint32_t maximum) {
    std::uint32_t size = 0;
    if (!ReadResourceInFile(File(), type, id, buffer, maximum, size))
        CheckLookUp(nullptr);
    return size;
}

std::uint32_t MacResourceStorage::GetResourceSize(TypeRef type, std::int16_t id) {
    return Read(TypeOf(type), id, nullptr, 0);
}

std::uint32_t MacResourceStorage::ReadResource(TypeRef type, std::int16_t id, CPDataEncoding& encoding, void* buffer,
                                               std::uint32_t maximum) {
    encoding = CPDataEncoding::BigEndian();
    return std::min(Read(TypeOf(type), id, buffer, maximum), maximum);
}

std::uint32_t MacResourceStorage::ReadWithName(TypeRef type, std::int16_t id, CPDataEncoding& encoding,
                                               std::vector<std::uint8_t>& bytes, StringPtr name) {
    encoding = CPDataEncoding::BigEndian();
    if (!ReadResourceWithNameInFile(File(), TypeOf(type), id, bytes, name))
        CheckLookUp(nullptr);
    return static_cast<std::uint32_t>(bytes.size());
}

std::uint32_t MacResourceStorage::ReadResourceWithName(TypeRef type, std::int16_t id, CPDataEncoding& encoding,
                                                       void* buffer, std::uint32_t maximum, StringPtr name) {
    std::uint32_t count = 0;
    if (!ReadExistingWithName(type, id, encoding, buffer, maximum, count, name))
        CheckLookUp(nullptr);
    return count;
}

// The file's look-up fails for a record that is missing and for one it cannot load alike, as
// Exists answers false for both.
bool MacResourceStorage::ReadExistingWithName(TypeRef type, std::int16_t id, CPDataEncoding& encoding, void* buffer,
                                              std::uint32_t maximum, std::uint32_t& count, StringPtr name) {
    encoding = CPDataEncoding::BigEndian();
    std::uint32_t size = 0;
    if (!ReadResourceWithNameInFile(File(), TypeOf(type), id, buffer, maximum, size, name))
        return false;
    count = std::min(size, maximum);
    return true;
}

StringPtr MacResourceStorage::GetName(TypeRef type, std::int16_t id, StringPtr name) {
    // A missing resource leaves the name as it was.
    GetResourceNameInFile(File(), TypeOf(type), id, name);
    return name;
}

std::int16_t MacResourceStorage::GetIDByName(TypeRef type, ConstStringPtr name) {
    Handle h = GetNamedResourceFromFile(File(), TypeOf(type), name);
    CheckLookUp(h);
    std::int16_t id = 0;
    platform::ResType found = 0;
    platform::GetResInfo(h, &id, &found, nullptr);
    CheckResource(platform::ResError());
    return id;
}

std::int16_t MacResourceStorage::GetIDAt(TypeRef type, std::int32_t position) {
    const std::int16_t id = position >= 1 && position <= 0x7FFF
                                ? GetIndResourceIDInFile(File(), TypeOf(type), static_cast<std::int16_t>(position))
                                : 0;
    if (id == 0)
        throw CPException::FromCode(cp_error::kMessageSaysAll);
    return id;
}

void MacResourceStorage::WriteResource(TypeRef type, std::int16_t id, const CPDataEncoding&, const void* data,
                                       std::uint32_t size) {
    Handle h = Found(TypeOf(type), id);
    // The same bytes again change nothing: nothing to write, nothing to flush.
    if (CPGetHandleSize(h) == size && (size == 0 || std::memcmp(platform::HandleData(h), data, size) == 0))
        return;
    const CPStackHandle former = CPStackHandle::FromHandle(DuplicateHandle(h));
    const auto* formerData = platform::HandleData(former.GetHandle());
    const std::uint32_t formerSize = CPGetHandleSize(former.GetHandle());
    CheckResource(InFile(File(), [&] {
        std::int16_t error = Rewrite(h, data, size);
        if (error != platform::res_error::kNone) {
            // Refused before anything reached the file (read only, too big): the handle gets its
            // bytes back and nothing is left to write, so that no later update or close retries them.
            Fill(h, formerData, formerSize);
            platform::UnmarkChangedResource(h);
            return error;
        }
        platform::UpdateResFile(File());
        if ((error = platform::ResError()) != platform::res_error::kNone) {
            // The file's map took the bytes but the disk did not: it gets the former ones back.
            Rewrite(h, formerData, formerSize);
        }
        return error;
    }));
}

void MacResourceStorage::SetName(TypeRef type, std::int16_t id, ConstStringPtr name) {
    Handle h = Found(TypeOf(type), id);
    Str255 former = {};
    platform::GetResInfo(h, nullptr, nullptr, former);
    CheckResource(InFile(File(), [&] {
        platform::SetResInfo(h, id, name);
        std::int16_t error = platform::ResError();
        if (error != platform::res_error::kNone)
            return error;
        platform::UpdateResFile(File());
        if ((error = platform::ResError()) != platform::res_error::kNone)
            platform::SetResInfo(h, id, former);  // not on disk: the record keeps its name
        return error;
    }));
}

// ---- MacHeldWrites ---------------------------------------------------------------------------------

MacHeldWrites::~MacHeldWrites() {
    try {
        Write();
    } catch (...) {
        // Let go on a way out: whoever needed the writes has failed already.
    }
}

void MacHeldWrites::Hold(MacResourceStorage& storage) {
    storage.HoldUpdates();
    mStorages.push_back(&storage);
}

void MacHeldWrites::Hold(CPFileStream& stream) {
    stream.DeferFlushes(true);
    mStreams.push_back(&stream);
}

void MacHeldWrites::WriteAhead() {
    for (MacResourceStorage* storage : mStorages)
        storage->WriteAhead();
}

void MacHeldWrites::Write() {
    Write(false);
}

void MacHeldWrites::WriteForClosing() {
    Write(true);
}

void MacHeldWrites::Write(bool forClosing) {
    std::exception_ptr failure;
    // Every held file's changes reach the disk together.
    CPWriteStep step;
    // The files' bytes go to the disk while the resource files are written and flushed.
    for (CPFileStream* stream : mStreams)
        stream->StartOwedFlush();
    for (MacResourceStorage* storage : mStorages)
        RunKeepingFirstFailure(failure, [storage, forClosing] {
            if (forClosing)
                storage->ReleaseUpdatesToClosing();
            else
                storage->ReleaseUpdates();
        });
    mStorages.clear();
    for (CPFileStream* stream : mStreams)
        RunKeepingFirstFailure(failure, [stream, forClosing] {
            if (forClosing)
                stream->LeaveOwedFlushToClosing();
            else
                stream->DeferFlushes(false);
        });
    mStreams.clear();
    RunKeepingFirstFailure(failure, [&step] { step.End(); });
    if (failure)
        std::rethrow_exception(failure);
}
