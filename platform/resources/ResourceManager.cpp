#include "platform/resources/ResourceManager.h"

#include "platform/files/FileSystem.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Reference numbers handed out to files: 0 is "no file".
constexpr int kFirstRefNum = 2;
constexpr int kLastRefNum = 0x7FFF;

struct HandleKeyHash {
    std::size_t operator()(const std::pair<ResType, std::int16_t>& key) const {
        return std::hash<std::uint64_t>()((std::uint64_t{key.first} << 16) | static_cast<std::uint16_t>(key.second));
    }
};

struct ResFileSlot {
    std::int16_t refNum = -1;
    std::string canonical;
    std::unique_ptr<ResourceFile> file;
    int openers = 0;
    // Holders of its updates (HoldResFileUpdates).
    int holds = 0;
    // Found by hash: a group's file hands out a handle for each of its thousands of third parties,
    // looked up several times for each record an account takes as it opens.
    std::unordered_map<std::pair<ResType, std::int16_t>, Handle, HandleKeyHash> handles;
};

struct Loaded {
    std::int16_t refNum;
    ResType type;
    std::int16_t id;
    bool changed;
};

struct State {
    std::vector<std::unique_ptr<ResFileSlot>> files;  // in the order they were opened
    // The open files by reference number, kept with `files`: every call into a file finds it
    // (some thousands for a chart of third parties), and a walk of the list grows with the files.
    std::vector<ResFileSlot*> byRefNum;
    std::int16_t current = 0;
    std::int16_t error = res_error::kNone;
    int nextRefNum = kFirstRefNum;
};

State& S() {
    static State state;
    return state;
}

// What the services know of a handle they handed out or took in; null for any other handle.
Loaded* LoadedOf(Handle h) {
    return h != nullptr ? static_cast<Loaded*>(h->resource) : nullptr;
}

void Link(Handle h, const Loaded& loaded) {
    h->resource = new Loaded(loaded);
}

void Unlink(Handle h) {
    delete LoadedOf(h);
    h->resource = nullptr;
}

std::int16_t SetError(std::int16_t error) {
    S().error = error;
    return error;
}

ResFileSlot* FileFor(std::int16_t refNum) {
    const std::vector<ResFileSlot*>& byRefNum = S().byRefNum;
    return refNum >= 0 && static_cast<std::size_t>(refNum) < byRefNum.size() ? byRefNum[static_cast<std::size_t>(refNum)]
                                                                            : nullptr;
}

// The next number from the counter that no open file holds; 0 when every one is taken. A number
// names one open file until it closes, however often the counter has come round.
std::int16_t FreeRefNum() {
    int candidate = S().nextRefNum;
    for (int tries = kFirstRefNum; tries <= kLastRefNum; ++tries, ++candidate) {
        if (candidate > kLastRefNum)
            candidate = kFirstRefNum;
        if (FileFor(static_cast<std::int16_t>(candidate)) == nullptr) {
            S().nextRefNum = candidate + 1;
            return static_cast<std::int16_t>(candidate);
        }
    }
    return 0;
}

ResFileSlot* Current() {
    ResFileSlot* f = FileFor(S().current);
    if (f == nullptr)
        SetError(res_error::kResFileNotFound);
    return f;
}

std::string NameOf(const unsigned char* pstring) {
    return std::string(reinterpret_cast<const char*>(pstring + 1), pstring[0]);
}

std::vector<std::uint8_t> BytesOf(Handle h) {
    const std::uint8_t* p = HandleData(h);
    return std::vector<std::uint8_t>(p, p + GetHandleSize(h));
}

// The handle already handed out for the resource, or null.
Handle HandedOut(ResFileSlot& f, ResType type, std::int16_t id) {
    const auto it = f.handles.find(std::make_pair(type, id));
    if (it == f.handles.end())
        return nullptr;
    SetError(res_error::kNone);
    return it->second;
}

// The name of the resource at that index, as GetResInfo gives it.
void CopyName(ResFileSlot& f, ResType type, int index, unsigned char* name) {
    const ResourceInfo& info = f.file->GetInfo(type, index);
    name[0] = static_cast<unsigned char>(info.name.size());
    std::memcpy(name + 1, info.name.data(), info.name.size());
}

// The resource's handle, read from the file the first time it is asked for.
Handle LoadHandle(ResFileSlot& f, ResType type, int index) {
    const ResourceInfo& info = f.file->GetInfo(type, index);
    const auto key = std::make_pair(type, info.id);
    if (Handle h = HandedOut(f, type, info.id))
        return h;
    std::vector<std::uint8_t> data;
    const std::int16_t error = f.file->ReadData(type, index, data);
    if (error != res_error::kNone) {
        SetError(error);
        return nullptr;
    }
    std::int16_t memError = kNoErr;
    Handle h = NewHandleClear(static_cast<std::uint32_t>(data.size()), memError);
    if (h == nullptr) {
        SetError(res_error::kMemFull);
        return nullptr;
    }
    if (!data.empty())
        std::memcpy(h->data, data.data(), data.size());
    f.handles[key] = h;
    Link(h, Loaded{f.refNum, type, info.id, false});
    SetError(res_error::kNone);
    return h;
}

// The file and index of a handed-out resource.
bool Locate(Handle h, ResFileSlot*& f, Loaded*& loaded, int& index) {
    loaded = LoadedOf(h);
    if (loaded == nullptr)
        return false;
    f = FileFor(loaded->refNum);
    if (f == nullptr)
        return false;
    index = f->file->FindResource(loaded->type, loaded->id);
    return index > 0;
}

void Forget(ResFileSlot& f, Handle h) {
    const Loaded* loaded = LoadedOf(h);
    if (loaded == nullptr)
        return;
    f.handles.erase(std::make_pair(loaded->type, loaded->id));
    Unlink(h);
}

std::int16_t WriteChanged(ResFileSlot& f) {
    // In the order of their types and ids, whatever the table's: a refusal part way leaves the
    // same ones written.
    std::vector<std::pair<std::pair<ResType, std::int16_t>, Handle>> changed;
    for (const auto& [key, h] : f.handles)
        if (LoadedOf(h)->changed)
            changed.emplace_back(key, h);
    std::sort(changed.begin(), changed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, h] : changed) {
        Loaded& l = *LoadedOf(h);
        const int index = f.file->FindResource(l.type, l.id);
        const std::int16_t error = f.file->SetData(l.type, index, BytesOf(h));
        if (error != res_error::kNone)
            return error;
        l.changed = false;
    }
    return res_error::kNone;
}

// The handle becomes the resource the info names in the current file, at that index of its type.
void Attach(Handle data, const ResourceInfo& info, int index) {
    ResFileSlot* f = Current();
    if (f == nullptr)
        return;
    if (data == nullptr || LoadedOf(data) != nullptr) {
        SetError(res_error::kAddFailed);
        return;
    }
    const std::int16_t error = f->file->Insert(info, index, BytesOf(data));
    if (error == res_error::kNone) {
        f->handles[std::make_pair(info.type, info.id)] = data;
        Link(data, Loaded{f->refNum, info.type, info.id, false});
    }
    SetError(error);
}

void MarkChanged(Handle resource, bool changed) {
    Loaded* loaded = LoadedOf(resource);
    if (loaded == nullptr) {
        SetError(res_error::kResNotFound);
        return;
    }
    loaded->changed = changed;
    SetError(res_error::kNone);
}

}  // namespace

std::int16_t ResError() {
    return S().error;
}

std::int16_t CurResFile() {
    return S().current;
}

void UseResFile(std::int16_t refNum) {
    // 0 is "no file", where the services start and where they go back to.
    if (refNum != 0 && FileFor(refNum) == nullptr) {
        SetError(res_error::kResFileNotFound);
        return;
    }
    S().current = refNum;
    SetError(res_error::kNone);
}

void RestoreResFile(std::int16_t refNum) {
    if (refNum == 0 || FileFor(refNum) != nullptr)
        S().current = refNum;
}

bool IsResFileOpen(std::int16_t refNum) {
    return FileFor(refNum) != nullptr;
}

namespace {

std::unique_ptr<ResourceFile> TakeBackKept(const std::string& canonical) {
    std::unique_ptr<StepFile> kept = TakeBackFromStep(canonical);
    if (kept == nullptr)
        return nullptr;
    if (dynamic_cast<ResourceFile*>(kept.get()) == nullptr) {
        KeepUntilStepEnds(std::move(kept));
        return nullptr;
    }
    return std::unique_ptr<ResourceFile>(static_cast<ResourceFile*>(kept.release()));
}

// A file whose closing leaves changes in this thread's step stays with the step until it commits.
void KeepIfInStep(std::unique_ptr<ResourceFile>& file) {
    if (file != nullptr && IsInWriteStep(*file))
        KeepUntilStepEnds(std::move(file));
}

}  // namespace

std::int16_t OpenResFile(const std::string& path, std::int8_t permission) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) {
        SetError(res_error::kResFileNotFound);
        return -1;
    }
    const std::string canonical = resolved;
    // A closing left behind finishes first: the file is opened as it left it.
    WaitForClosingOf(canonical);
    const bool wantsWrite = permission != kReadPermission;
    for (auto& f : S().files) {
        if (f->canonical != canonical)
            continue;
        if (wantsWrite && !f->file->IsWritable()) {
            // A reader is there first: take the file over for writing, its map unchanged on disk.
            std::int16_t error = res_error::kNone;
            auto writable = ResourceFile::Open(canonical, permission, error);
            if (writable == nullptr) {
                SetError(error);
                return -1;
            }
            f->file = std::move(writable);
        }
        ++f->openers;
        S().current = f->refNum;
        SetError(res_error::kNone);
        return f->refNum;
    }
    const std::int16_t refNum = FreeRefNum();
    if (refNum == 0) {
        SetError(res_error::kTooManyFiles);
        return -1;
    }
    std::int16_t error = res_error::kNone;
    // Closed inside the step that still holds its changes: it opens again as it was left.
    std::unique_ptr<ResourceFile> file = TakeBackKept(canonical);
    if (file == nullptr)
        file = ResourceFile::Open(canonical, permission, error);
    if (file == nullptr) {
        SetError(error);
        return -1;
    }
    auto open = std::make_unique<ResFileSlot>();
    open->refNum = refNum;
    open->canonical = canonical;
    open->file = std::move(file);
    open->openers = 1;
    S().current = open->refNum;
    if (S().byRefNum.size() <= static_cast<std::size_t>(refNum))
        S().byRefNum.resize(static_cast<std::size_t>(refNum) + 1, nullptr);
    S().files.push_back(std::move(open));
    S().byRefNum[static_cast<std::size_t>(refNum)] = S().files.back().get();
    SetError(res_error::kNone);
    return S().current;
}

namespace {

// The file's last opener goes: its changed handles are written into it, the handles are let go
// and the file leaves the list. The file's own answer to the writing; `file` gets the file.
std::int16_t LetGoOf(ResFileSlot* f, std::unique_ptr<ResourceFile>& file) {
    const std::int16_t error = WriteChanged(*f);
    for (auto& [key, h] : f->handles) {
        Unlink(h);
        DisposeHandle(h);
    }
    file = std::move(f->file);
    const std::int16_t refNum = f->refNum;
    auto& files = S().files;
    std::size_t position = 0;
    while (files[position].get() != f)
        ++position;
    files.erase(files.begin() + static_cast<long>(position));
    S().byRefNum[static_cast<std::size_t>(refNum)] = nullptr;
    if (S().current == refNum)
        S().current = files.empty() ? 0 : files.back()->refNum;
    return error;
}

// The file whose closing this is, or null when another opener keeps it open.
ResFileSlot* LastOpening(std::int16_t refNum) {
    ResFileSlot* f = FileFor(refNum);
    if (f == nullptr) {
        SetError(res_error::kResFileNotFound);
        return nullptr;
    }
    if (--f->openers > 0) {
        SetError(res_error::kNone);
        return nullptr;
    }
    return f;
}

}  // namespace

void CloseResFile(std::int16_t refNum) {
    ResFileSlot* f = LastOpening(refNum);
    if (f == nullptr)
        return;
    std::unique_ptr<ResourceFile> file;
    std::int16_t error = LetGoOf(f, file);
    if (error == res_error::kNone)
        error = file->Update();
    KeepIfInStep(file);
    SetError(error);
}

void CloseResFileBehind(std::int16_t refNum) {
    ResFileSlot* f = LastOpening(refNum);
    if (f == nullptr)
        return;
    const std::string path = f->canonical;
    std::unique_ptr<ResourceFile> file;
    const std::int16_t error = LetGoOf(f, file);
    // Changes that joined this thread's step are the step's: it writes them with the others.
    if (error == res_error::kNone && IsInWriteStep(*file)) {
        KeepIfInStep(file);
    } else if (error == res_error::kNone && file->HasPendingChanges()) {
        // Written, flushed and let go there: its lock and its memory go with it.
        FinishClosingBehind(path, [closing = std::shared_ptr<ResourceFile>(std::move(file))]() mutable {
            closing->Update();
            closing.reset();
        });
    }
    SetError(error);
}

void CreateResFile(const std::string& path) {
    SetError(ResourceFile::Create(path));
}

namespace {

// The current file's resource and its index, loaded as Get1Resource loads it.
Handle Get1Loaded(ResType type, std::int16_t id, ResFileSlot*& f, int& index) {
    f = Current();
    if (f == nullptr)
        return nullptr;
    index = f->file->FindResource(type, id);
    if (index < 0) {
        SetError(res_error::kResNotFound);
        return nullptr;
    }
    // The id is known: a handle already out needs no second walk to the entry.
    if (Handle h = HandedOut(*f, type, id))
        return h;
    return LoadHandle(*f, type, index);
}

}  // namespace

Handle Get1Resource(ResType type, std::int16_t id) {
    ResFileSlot* f = nullptr;
    int index = 0;
    return Get1Loaded(type, id, f, index);
}

bool Get1ResourceName(ResType type, std::int16_t id, unsigned char* name) {
    ResFileSlot* f = Current();
    if (f == nullptr)
        return false;
    int index = f->file->FindResource(type, id);
    // Bytes in memory read without fail: the name needs no handle then.
    if (index < 0 || !f->file->HoldsData(type, index))
        if (Get1Loaded(type, id, f, index) == nullptr)
            return false;
    CopyName(*f, type, index, name);
    SetError(res_error::kNone);
    return true;
}

bool Read1ResourceBytes(ResType type, std::int16_t id, void* buffer, std::uint32_t maximum, std::uint32_t& size) {
    ResFileSlot* f = Current();
    if (f == nullptr)
        return false;
    // A handle out holds the latest bytes; without one, those in memory are copied as they lie.
    const int index = f->file->FindResource(type, id);
    const std::uint8_t* bytes = nullptr;
    if (index < 0 || HandedOut(*f, type, id) != nullptr || !f->file->HeldData(type, index, bytes, size)) {
        Handle h = Get1Resource(type, id);
        if (h == nullptr)
            return false;
        bytes = HandleData(h);
        size = GetHandleSize(h);
    }
    if (const std::uint32_t count = std::min(size, maximum); count > 0)
        std::memcpy(buffer, bytes, count);
    SetError(res_error::kNone);
    return true;
}

namespace {

// The current file's resource found once, its bytes as Read1ResourceBytes gives them (a handle out
// holds the latest bytes, else those in memory as they lie) and its name; false when Get1Resource
// gives no handle.
template <typename TakeBytes>
bool Read1WithName(ResType type, std::int16_t id, unsigned char* name, TakeBytes takeBytes) {
    ResFileSlot* f = Current();
    if (f == nullptr)
        return false;
    const int index = f->file->FindResource(type, id);
    if (index < 0) {
        SetError(res_error::kResNotFound);
        return false;
    }
    const std::uint8_t* held = nullptr;
    std::uint32_t size = 0;
    Handle h = HandedOut(*f, type, id);
    if (h == nullptr && !f->file->HeldData(type, index, held, size) && (h = LoadHandle(*f, type, index)) == nullptr)
        return false;
    if (h != nullptr) {
        held = HandleData(h);
        size = GetHandleSize(h);
    }
    takeBytes(held, size);
    CopyName(*f, type, index, name);
    SetError(res_error::kNone);
    return true;
}

}  // namespace

bool Read1ResourceWithName(ResType type, std::int16_t id, std::vector<std::uint8_t>& bytes, unsigned char* name) {
    return Read1WithName(type, id, name,
                         [&bytes](const std::uint8_t* held, std::uint32_t size) { bytes.assign(held, held + size); });
}

bool Read1ResourceBytesWithName(ResType type, std::int16_t id, void* buffer, std::uint32_t maximum,
                                std::uint32_t& size, unsigned char* name) {
    return Read1WithName(type, id, name, [&](const std::uint8_t* held, std::uint32_t heldSize) {
        size = heldSize;
        if (const std::uint32_t count = std::min(heldSize, maximum); count > 0)
            std::memcpy(buffer, held, count);
    });
}

Handle Get1NamedResource(ResType type, const unsigned char* name) {
    ResFileSlot* f = Current();
    if (f == nullptr)
        return nullptr;
    const int index =
        f->file->FindNamedResource(type, std::string_view(reinterpret_cast<const char*>(name + 1), name[0]));
    if (index < 0) {
        SetError(res_error::kResNotFound);
        return nullptr;
    }
    return LoadHandle(*f, type, index);
}

Handle Get1IndResource(ResType type, std::int16_t index) {
    ResFileSlot* f = Current();
    if (f == nullptr)
        return nullptr;
    if (index < 1 || index > f->file->CountResources(type)) {
        SetError(res_error::kResNotFound);
        return nullptr;
    }
    return LoadHandle(*f, type, index);
}

bool Has1Resource(ResType type, std::int16_t id) {
    ResFileSlot* f = Current();
    if (f == nullptr)
        return false;
    if (const int index = f->file->FindResource(type, id); index > 0 && f->file->HoldsData(type, index)) {
        SetError(res_error::kNone);
        return true;
    }
    return Get1Resource(type, id) != nullptr;
}

std::int16_t Get1IndResourceID(ResType type, std::int16_t index) {
    ResFileSlot* f = Current();
    if (f == nullptr)
        return 0;
    if (index >= 1 && index <= f->file->CountResources(type) && f->file->HoldsData(type, index)) {
        SetError(res_error::kNone);
        return f->file->GetInfo(type, index).id;
    }
    Handle h = Get1IndResource(type, index);
    if (h == nullptr)
        return 0;
    std::int16_t id = 0;
    ResType found = 0;
    GetResInfo(h, &id, &found, nullptr);
    return id;
}

std::int16_t Count1Resources(ResType type) {
    ResFileSlot* f = Current();
    if (f == nullptr)
        return 0;
    SetError(res_error::kNone);
    return static_cast<std::int16_t>(f->file->CountResources(type));
}

std::int16_t Unique1ID(ResType type) {
    ResFileSlot* f = Current();
    if (f == nullptr)
        return 0;
    SetError(res_error::kNone);
    return f->file->UniqueID(type);
}

Handle GetResource(ResType type, std::int16_t id) {
    auto& files = S().files;
    int position = static_cast<int>(files.size()) - 1;
    while (position >= 0 && files[static_cast<std::size_t>(position)]->refNum != S().current)
        --position;
    for (; position >= 0; --position) {
        ResFileSlot& f = *files[static_cast<std::size_t>(position)];
        const int index = f.file->FindResource(type, id);
        if (index > 0)
            return LoadHandle(f, type, index);
    }
    SetError(res_error::kResNotFound);
    return nullptr;
}

void GetResInfo(Handle resource, std::int16_t* id, ResType* type, unsigned char* name) {
    ResFileSlot* f = nullptr;
    Loaded* l = nullptr;
    int index = 0;
    if (!Locate(resource, f, l, index)) {
        SetError(res_error::kResNotFound);
        return;
    }
    const ResourceInfo& info = f->file->GetInfo(l->type, index);
    if (id)
        *id = info.id;
    if (type)
        *type = info.type;
    if (name) {
        name[0] = static_cast<unsigned char>(info.name.size());
        std::memcpy(name + 1, info.name.data(), info.name.size());
    }
    SetError(res_error::kNone);
}

void SetResInfo(Handle resource, std::int16_t id, const unsigned char* name) {
    ResFileSlot* f = nullptr;
    Loaded* l = nullptr;
    int index = 0;
    if (!Locate(resource, f, l, index)) {
        SetError(res_error::kResNotFound);
        return;
    }
    const ResourceInfo& info = f->file->GetInfo(l->type, index);
    std::string newName = name ? NameOf(name) : info.name;
    const bool hasName = name ? name[0] > 0 : info.hasName;
    const std::int16_t error = f->file->SetInfo(l->type, index, id, hasName ? &newName : nullptr);
    if (error == res_error::kNone && id != l->id) {
        f->handles.erase(std::make_pair(l->type, l->id));
        f->handles[std::make_pair(l->type, id)] = resource;
        l->id = id;
    }
    SetError(error);
}

std::int16_t HomeResFile(Handle resource) {
    const Loaded* loaded = LoadedOf(resource);
    if (loaded == nullptr) {
        SetError(res_error::kResNotFound);
        return -1;
    }
    SetError(res_error::kNone);
    return loaded->refNum;
}

namespace {

ResourceInfo NewInfo(ResType type, std::int16_t id, const unsigned char* name) {
    ResourceInfo info;
    info.type = type;
    info.id = id;
    info.hasName = name != nullptr && name[0] > 0;
    if (info.hasName)
        info.name = NameOf(name);
    return info;
}

}  // namespace

void AddResource(Handle data, ResType type, std::int16_t id, const unsigned char* name) {
    ResFileSlot* f = Current();
    if (f == nullptr)
        return;
    Attach(data, NewInfo(type, id, name), f->file->CountResources(type) + 1);
}

void AddResourceBytes(ResType type, std::int16_t id, const unsigned char* name, const void* data,
                      std::uint32_t size) {
    ResFileSlot* f = Current();
    if (f == nullptr)
        return;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // Taken straight into the file's own storage: a copy adds records by the thousand.
    SetError(f->file->Insert(NewInfo(type, id, name), f->file->CountResources(type) + 1,
                             std::span<const std::uint8_t>(bytes, size)));
}

void ReserveResources(ResType type, std::size_t count) {
    if (ResFileSlot* f = Current())
        f->file->Reserve(type, count);
}

void RemoveResource(Handle resource) {
    ResFileSlot* f = nullptr;
    Loaded* l = nullptr;
    int index = 0;
    if (!Locate(resource, f, l, index)) {
        SetError(res_error::kRemoveFailed);
        return;
    }
    const std::int16_t error = f->file->Remove(l->type, index);
    if (error == res_error::kNone)
        Forget(*f, resource);
    SetError(error);
}

bool GetResEntry(Handle resource, ResourceInfo& info, std::int16_t& index) {
    ResFileSlot* f = nullptr;
    Loaded* l = nullptr;
    int found = 0;
    if (!Locate(resource, f, l, found)) {
        SetError(res_error::kResNotFound);
        return false;
    }
    info = f->file->GetInfo(l->type, found);
    index = static_cast<std::int16_t>(found);
    SetError(res_error::kNone);
    return true;
}

void RestoreResource(Handle data, const ResourceInfo& info, std::int16_t index) {
    Attach(data, info, index);
}

void ChangedResource(Handle resource) {
    MarkChanged(resource, true);
}

void UnmarkChangedResource(Handle resource) {
    MarkChanged(resource, false);
}

void WriteResource(Handle resource) {
    ResFileSlot* f = nullptr;
    Loaded* l = nullptr;
    int index = 0;
    if (!Locate(resource, f, l, index)) {
        SetError(res_error::kResNotFound);
        return;
    }
    if (!l->changed) {
        SetError(res_error::kNone);
        return;
    }
    const std::int16_t error = f->file->SetData(l->type, index, BytesOf(resource));
    if (error == res_error::kNone)
        l->changed = false;
    SetError(error);
}

void UpdateResFile(std::int16_t refNum) {
    ResFileSlot* f = FileFor(refNum);
    if (f == nullptr) {
        SetError(res_error::kResFileNotFound);
        return;
    }
    if (f->holds > 0) {
        SetError(res_error::kNone);
        return;
    }
    std::int16_t error = WriteChanged(*f);
    if (error == res_error::kNone)
        error = f->file->Update();
    SetError(error);
}

void HoldResFileUpdates(std::int16_t refNum) {
    ResFileSlot* f = FileFor(refNum);
    if (f == nullptr) {
        SetError(res_error::kResFileNotFound);
        return;
    }
    ++f->holds;
    SetError(res_error::kNone);
}

void ReleaseResFileUpdates(std::int16_t refNum) {
    ResFileSlot* f = FileFor(refNum);
    if (f == nullptr || f->holds == 0) {
        SetError(res_error::kResFileNotFound);
        return;
    }
    if (--f->holds > 0) {
        SetError(res_error::kNone);
        return;
    }
    UpdateResFile(refNum);
}

void ReleaseResFileUpdatesUnwritten(std::int16_t refNum) {
    ResFileSlot* f = FileFor(refNum);
    if (f == nullptr || f->holds == 0) {
        SetError(res_error::kResFileNotFound);
        return;
    }
    // Another opener may keep the file open past this closing: its changes are written now.
    if (f->holds == 1 && f->openers > 1) {
        ReleaseResFileUpdates(refNum);
        return;
    }
    --f->holds;
    SetError(res_error::kNone);
}

void WriteResFileAhead(std::int16_t refNum) {
    if (ResFileSlot* f = FileFor(refNum); f != nullptr)
        f->file->WriteAhead();
}

bool IsResFileOpenAt(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
        return false;
    // A closing left behind still has the file.
    WaitForClosingOf(resolved);
    for (const auto& f : S().files)
        if (f->canonical == resolved)
            return true;
    return false;
}

void ReleaseResource(Handle resource) {
    ResFileSlot* f = nullptr;
    Loaded* l = nullptr;
    int index = 0;
    if (!Locate(resource, f, l, index)) {
        SetError(res_error::kResNotFound);
        return;
    }
    if (l->changed) {
        SetError(res_error::kNone);
        return;
    }
    Forget(*f, resource);
    DisposeHandle(resource);
    SetError(res_error::kNone);
}

}  // namespace platform
