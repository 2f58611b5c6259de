/*
 * Runs resource operations on one chosen file, although the resource services work on a single
 * current file. InFile does the switching: it notes the current file, makes the wanted one
 * current, calls the lambda it was given and puts the noted file back. The current file and
 * ResError are state shared with the services, so results that are error codes are read from
 * ResError straight after the operation. GetResourceInfo is the exception: it works without InFile
 * and starts from whatever file is current.
 */
#include "framework/foundation/io/ResourceFileAccess.h"

#include "platform/resources/ResourceManager.h"

#include <cstring>

namespace {

// Runs one operation with `file` current, then makes the previous file current again; ResError
// keeps what the operation reported. A file that is not open fails without running it.
template <typename Operation>
auto InFile(std::int16_t file, Operation operation) -> decltype(operation()) {
    const std::int16_t saved = platform::CurResFile();
    platform::UseResFile(file);
    if (platform::ResError() != platform::res_error::kNone) {
        platform::RestoreResFile(saved);
        // The empty result is null, 0 or false by the lambda's return type. For a lambda that
        // returns an error code, 0 looks like success, so those callers look at ResError again.
        return decltype(operation()){};
    }
    auto result = operation();
    platform::RestoreResFile(saved);
    return result;
}

}  // namespace

std::int16_t UniqueResourceIdInFile(std::int16_t file, OSType type) {
    return InFile(file, [&] {
        std::int16_t id = 0;
        // InFile runs this with ResError clear, so at least one id is drawn. An id of 0 is drawn
        // again, and an error ends the loop, which may then return 0.
        while (id == 0 && platform::ResError() == platform::res_error::kNone)
            id = platform::Unique1ID(type);
        return id;
    });
}

std::int16_t CountResourcesInFile(std::int16_t file, OSType type) {
    return InFile(file, [&] { return platform::Count1Resources(type); });
}

std::int16_t AddResourceToFile(std::int16_t file, Handle data, OSType type, std::int16_t id, ConstStringPtr name) {
    const std::int16_t result = InFile(file, [&] {
        platform::AddResource(data, type, id, name);
        return platform::ResError();
    });
    // A 0 here means either that the resource was added or that the file could not be made
    // current; ResError tells which.
    return result != 0 ? result : platform::ResError();
}

std::int16_t RemoveResourceFromFile(std::int16_t file, Handle resource) {
    const std::int16_t result = InFile(file, [&] {
        platform::RemoveResource(resource);
        return platform::ResError();
    });
    return result != 0 ? result : platform::ResError();
}

Handle GetResourceFromFile(std::int16_t file, OSType type, std::int16_t id) {
    // Get1Resource looks in the current file alone, hence the switch.
    return InFile(file, [&] { return platform::Get1Resource(type, id); });
}

Handle GetNamedResourceFromFile(std::int16_t file, OSType type, ConstStringPtr name) {
    return InFile(file, [&] { return platform::Get1NamedResource(type, name); });
}

Handle GetIndResourceFromFile(std::int16_t file, OSType type, std::int16_t index) {
    return InFile(file, [&] { return platform::Get1IndResource(type, index); });
}

bool ResourceExistsInFile(std::int16_t file, OSType type, std::int16_t id) {
    return InFile(file, [&] { return platform::Has1Resource(type, id); });
}

std::int16_t GetIndResourceIDInFile(std::int16_t file, OSType type, std::int16_t index) {
    return InFile(file, [&] { return platform::Get1IndResourceID(type, index); });
}

bool ReadResourceInFile(std::int16_t file, OSType type, std::int16_t id, void* buffer, std::uint32_t maximum,
                        std::uint32_t& size) {
    return InFile(file, [&] { return platform::Read1ResourceBytes(type, id, buffer, maximum, size); });
}

bool ReadResourceWithNameInFile(std::int16_t file, OSType type, std::int16_t id, std::vector<std::uint8_t>& bytes,
                                StringPtr name) {
    return InFile(file, [&] { return platform::Read1ResourceWithName(type, id, bytes, name); });
}

bool ReadResourceWithNameInFile(std::int16_t file, OSType type, std::int16_t id, void* buffer, std::uint32_t maximum,
                                std::uint32_t& size, StringPtr name) {
    return InFile(file, [&] { return platform::Read1ResourceBytesWithName(type, id, buffer, maximum, size, name); });
}

std::int16_t GetResourceInfoInFile(std::int16_t file, OSType type, std::int16_t id, StringPtr name) {
    const std::int16_t result = InFile(file, [&] {
        Handle h = platform::Get1Resource(type, id);
        if (h == nullptr)
            return platform::ResError();
        // GetResInfo hands back all three; the id and type are dropped, so the caller gets the
        // name and the error code.
        std::int16_t foundId = 0;
        platform::ResType foundType = 0;
        platform::GetResInfo(h, &foundId, &foundType, name);
        return platform::ResError();
    });
    return result != 0 ? result : platform::ResError();
}

bool GetResourceNameInFile(std::int16_t file, OSType type, std::int16_t id, StringPtr name) {
    return InFile(file, [&] { return platform::Get1ResourceName(type, id, name); });
}

std::int16_t GetResourceInfo(OSType type, std::int16_t id, StringPtr name) {
    // Unlike Get1Resource, this can find the resource in another open file than the current one.
    Handle h = platform::GetResource(type, id);
    if (h == nullptr)
        return platform::ResError();
    std::int16_t foundId = 0;
    platform::ResType foundType = 0;
    platform::GetResInfo(h, &foundId, &foundType, name);
    return platform::ResError();
}
