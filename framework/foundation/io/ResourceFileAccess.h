#pragma once
// Resource operations on a given open resource file: each makes the file current for the one
// operation, searches that file alone, and makes the previous file current again, also when the
// operation fails. None throws: getters answer null, the others the resource services' error.

#include "framework/foundation/text/CPTypes.h"
#include "platform/memory/Handles.h"

#include <cstdint>
#include <vector>

std::int16_t UniqueResourceIdInFile(std::int16_t file, OSType type);
std::int16_t CountResourcesInFile(std::int16_t file, OSType type);
std::int16_t AddResourceToFile(std::int16_t file, Handle data, OSType type, std::int16_t id, ConstStringPtr name);
std::int16_t RemoveResourceFromFile(std::int16_t file, Handle resource);
Handle GetResourceFromFile(std::int16_t file, OSType type, std::int16_t id);
Handle GetNamedResourceFromFile(std::int16_t file, OSType type, ConstStringPtr name);
Handle GetIndResourceFromFile(std::int16_t file, OSType type, std::int16_t index);
// Whether the resource is there, and the id of the one at that index (0 when none), without a
// handle for one that waits in memory for the file's next update.
bool ResourceExistsInFile(std::int16_t file, OSType type, std::int16_t id);
std::int16_t GetIndResourceIDInFile(std::int16_t file, OSType type, std::int16_t index);
// The resource's size and its first `maximum` bytes, as its handle would give them, without a
// handle for one whose bytes the file holds in memory; false when there is no handle to give.
bool ReadResourceInFile(std::int16_t file, OSType type, std::int16_t id, void* buffer, std::uint32_t maximum,
                        std::uint32_t& size);
// All the resource's bytes and its name in one look-up, as ReadResourceInFile and
// GetResourceNameInFile give them; false, both left as they were, when there is no handle to give.
bool ReadResourceWithNameInFile(std::int16_t file, OSType type, std::int16_t id, std::vector<std::uint8_t>& bytes,
                                StringPtr name);
// Its size, its first `maximum` bytes and its name in one look-up, as ReadResourceInFile and
// GetResourceNameInFile give them.
bool ReadResourceWithNameInFile(std::int16_t file, OSType type, std::int16_t id, void* buffer, std::uint32_t maximum,
                                std::uint32_t& size, StringPtr name);
// Reads the resource's name (and confirms its id and type).
std::int16_t GetResourceInfoInFile(std::int16_t file, OSType type, std::int16_t id, StringPtr name);
// The same, searching the chain of open resource files without changing the current one.
std::int16_t GetResourceInfo(OSType type, std::int16_t id, StringPtr name);
// The resource's name in one look-up; false, the name left as it was, when the file lacks it.
bool GetResourceNameInFile(std::int16_t file, OSType type, std::int16_t id, StringPtr name);
