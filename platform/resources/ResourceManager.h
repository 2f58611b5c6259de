#pragma once
// The resource services over our resource-file engine: files opened by reference number, one
// current file, resources handed out as handles the services own, and the last error kept for
// ResError. The "1" calls search the current file only; GetResource searches the current file
// and those opened before it.
//
// A file opened twice (by any path that names it) is one open file with one reference number:
// its openers share one map, so none loses the others' changes. It closes with its last closer.

#include "platform/memory/Handles.h"
#include "platform/resources/ResourceFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

using ResType = std::uint32_t;

std::int16_t ResError();
// The current file; 0 when none.
std::int16_t CurResFile();
void UseResFile(std::int16_t refNum);
// Makes a file current again after an operation, leaving ResError as the operation left it.
void RestoreResFile(std::int16_t refNum);

// Permission 1 read only, 2 or 3 read and write. -1 on failure (see ResError). The number names
// this open file alone until it closes; with every number in use, kTooManyFiles.
std::int16_t OpenResFile(const std::string& path, std::int8_t permission);
// Writes pending changes, then closes when this was the last opener.
void CloseResFile(std::int16_t refNum);
// As CloseResFile, for a closing that nobody is left to hear fail: the file's last update and its
// closing go on a thread of their own (FinishClosingBehind), and ResError tells only how its
// changed handles were taken. A failed update leaves the file as its last update left it.
void CloseResFileBehind(std::int16_t refNum);
// A new file holding an empty map.
void CreateResFile(const std::string& path);
bool IsResFileOpen(std::int16_t refNum);

Handle Get1Resource(ResType type, std::int16_t id);
Handle Get1NamedResource(ResType type, const unsigned char* name);
Handle Get1IndResource(ResType type, std::int16_t index);
std::int16_t Count1Resources(ResType type);
std::int16_t Unique1ID(ResType type);
Handle GetResource(ResType type, std::int16_t id);
// Get1Resource and GetResInfo's name in one look-up: false when Get1Resource gives no handle.
bool Get1ResourceName(ResType type, std::int16_t id, unsigned char* name);
// What Get1Resource's handle holds: its size, and its first `maximum` bytes copied into the
// buffer; false when Get1Resource gives no handle. Bytes the file holds in memory are copied from
// there, with no handle handed out for them.
bool Read1ResourceBytes(ResType type, std::int16_t id, void* buffer, std::uint32_t maximum, std::uint32_t& size);
// Read1ResourceBytes of all its bytes and Get1ResourceName in one look-up: a copy reads its
// records by the thousand.
bool Read1ResourceWithName(ResType type, std::int16_t id, std::vector<std::uint8_t>& bytes, unsigned char* name);
// Read1ResourceBytes and Get1ResourceName in one look-up: a sort reads the first bytes and the
// name of each of thousands of records.
bool Read1ResourceBytesWithName(ResType type, std::int16_t id, void* buffer, std::uint32_t maximum,
                                std::uint32_t& size, unsigned char* name);
// What Get1Resource and Get1IndResource with GetResInfo tell of a resource: whether it is there,
// its id (0 when there is none). One whose bytes the file holds in memory is not handed out for
// that; any other is, as its bytes are read to see that they can be.
bool Has1Resource(ResType type, std::int16_t id);
std::int16_t Get1IndResourceID(ResType type, std::int16_t index);

void GetResInfo(Handle resource, std::int16_t* id, ResType* type, unsigned char* name);
void SetResInfo(Handle resource, std::int16_t id, const unsigned char* name);
std::int16_t HomeResFile(Handle resource);

// The handle becomes a resource of the current file (marked changed); a null name gives none.
void AddResource(Handle data, ResType type, std::int16_t id, const unsigned char* name);
// A copy of the bytes becomes a resource of the current file, to be written with the next update;
// no handle is handed out until it is asked for. For records added by the thousand, which a handle
// beside the file's own copy would hold twice.
void AddResourceBytes(ResType type, std::int16_t id, const unsigned char* name, const void* data,
                      std::uint32_t size);
// Room in the current file for `count` resources of the type, asked before adding them by the
// thousand: a hint that changes nothing stored.
void ReserveResources(ResType type, std::size_t count);
// The resource leaves its file; the handle is the caller's again.
void RemoveResource(Handle resource);
// The resource as its file's map lists it, and its 1-based index among those of its type; false
// (kResNotFound) when the handle is no resource.
bool GetResEntry(Handle resource, ResourceInfo& info, std::int16_t& index);
// Undoes RemoveResource: the handle becomes a resource of the current file again with the entry's
// id, name and attributes, at its index, and not marked changed.
void RestoreResource(Handle data, const ResourceInfo& info, std::int16_t index);
void ChangedResource(Handle resource);
// Takes ChangedResource back once the handle holds again what its file holds: nothing to write.
void UnmarkChangedResource(Handle resource);
// Writes a changed resource's bytes to its file (the map follows with UpdateResFile).
void WriteResource(Handle resource);
// Makes the file on disk match: changed resources and the map.
void UpdateResFile(std::int16_t refNum);
// Frees the handle of an unchanged resource; it is read again when next asked for.
void ReleaseResource(Handle resource);

// Holds the file's updates: while it is held, UpdateResFile keeps the changes in memory, writes
// nothing and fails nothing. The last release writes them all in one update, so that a crash
// leaves the file with none of them or all. Closing the file writes them too.
void HoldResFileUpdates(std::int16_t refNum);
// One hold less; the last one's update (ResError tells how it went).
void ReleaseResFileUpdates(std::int16_t refNum);
// As ReleaseResFileUpdates, but the last hold leaves the changes to the file's closing, which
// follows at once (CloseResFileBehind); a file that another opener keeps open is written now.
void ReleaseResFileUpdatesUnwritten(std::int16_t refNum);
// Writes the held changes' new blocks ahead (ResourceFile::WriteAhead), for a file whose update
// comes later with much else to do before it.
void WriteResFileAhead(std::int16_t refNum);
// Whether a file open here is the resource file at that path (any path that names it).
bool IsResFileOpenAt(const std::string& path);

}  // namespace platform
