/*
 * Turns the platform's USB arrival and removal callbacks into records and broadcasts, and lets a
 * client read a device through its record. An arrival goes from the watch callback to
 * DevicesAdded, which stores a record and announces it; a removal goes through DeviceGone to
 * DeviceInterest, which tells the attached device, then the listeners, then frees the record. The
 * manager owns the records and a record owns its platform device, while a CPUSBDevice holds a
 * plain pointer that DetachRecord clears before the record is freed. From then on its calls fail
 * or do nothing, because System() returns null.
 */
#include "framework/devices/CPUSBManager.h"

#include "framework/foundation/core/CPMemory.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kPipeBufferSize = 1024;

}  // namespace

// ---- the manager -------------------------------------------------------------------------------

CPUSBManager::~CPUSBManager() {
    // The host must not call a manager that is gone.
    for (std::uint32_t watch : mWatches)
        platform::GetUsbHost().Unwatch(watch);
}

std::uint32_t CPUSBManager::AddDeviceMatching(std::uint16_t vendorID, std::uint16_t productID) {
    // The devices already there arrive before Watch returns, when the watch has no number yet.
    struct PendingWatch {
        std::uint32_t number = 0;
        bool started = false;
        std::vector<platform::UsbDeviceInfo> early;
    };
    // Shared because the arrival callback outlives this call and reads the number and the flag
    // again at later arrivals.
    auto pending = std::make_shared<PendingWatch>();
    platform::UsbWatch callbacks;
    callbacks.arrived = [this, pending](const platform::UsbDeviceInfo& info) {
        // Reporting an early device at once would store 0 as its record's notification, so it
        // waits in the vector.
        if (!pending->started)
            pending->early.push_back(info);
        else
            DevicesAdded(pending->number, {info});
    };
    callbacks.removed = [this](const std::string& key) { DeviceGone(key); };
    pending->number = platform::GetUsbHost().Watch(vendorID, productID, std::move(callbacks));
    pending->started = true;
    if (pending->number == 0)
        return 0;
    // The callbacks capture this, so the destructor needs the number to stop them.
    mWatches.push_back(pending->number);
    // The started flag is already set, so a device arriving during these broadcasts goes straight
    // to DevicesAdded and does not grow the vector being walked.
    DevicesAdded(pending->number, pending->early);
    pending->early.clear();
    return pending->number;
}

void CPUSBManager::DevicesAdded(std::uint32_t watch, const std::vector<platform::UsbDeviceInfo>& devices) {
    for (const platform::UsbDeviceInfo& info : devices) {
        auto record = std::make_unique<CPUSBDeviceRecord>();
        record->manager = this;
        record->name = info.name;
        record->deviceInterface = platform::GetUsbHost().MakeDevice(info);
        // A device that cannot be reached is not reported.
        if (record->deviceInterface == nullptr)
            continue;
        record->vendorID = info.vendorId;
        record->productID = info.productId;
        record->locationID = info.locationId;
        record->notification = watch;
        record->key = info.key;
        // Taken before the move, which leaves the unique_ptr empty.
        CPUSBDeviceRecord* reported = record.get();
        mRecords.push_back(std::move(record));
        // Sent once the record is filled and in the list, so a listener may attach a CPUSBDevice
        // to it or pass it to DeviceInterest at once.
        BroadcastMessage(usb_message::kKind, usb_message::kDeviceAdded, reported);
    }
}

// Acts on the first record with this key. A key without a record is ignored, as for a device that
// MakeDevice could not reach.
void CPUSBManager::DeviceGone(const std::string& key) {
    auto it = std::find_if(mRecords.begin(), mRecords.end(),
                           [&key](const std::unique_ptr<CPUSBDeviceRecord>& record) { return record->key == key; });
    if (it != mRecords.end())
        DeviceInterest(usb_message::kServiceIsTerminated, it->get());
}

void CPUSBManager::DeviceInterest(std::uint32_t messageType, CPUSBDeviceRecord* record) {
    if (messageType != usb_message::kServiceIsTerminated || record == nullptr)
        return;
    // Compares addresses without reading the record, so a pointer to one already freed ends here
    // harmlessly.
    auto it = std::find_if(mRecords.begin(), mRecords.end(),
                           [record](const std::unique_ptr<CPUSBDeviceRecord>& held) { return held.get() == record; });
    if (it == mRecords.end())
        return;
    // Runs while the device is still attached, so an override can still use GetRecord.
    if (record->device != nullptr)
        record->device->DeviceTerminated();
    BroadcastMessage(usb_message::kKind, usb_message::kDeviceRemoved, record);
    // The record may have left the list while its listeners ran: find it again.
    it = std::find_if(mRecords.begin(), mRecords.end(),
                      [record](const std::unique_ptr<CPUSBDeviceRecord>& held) { return held.get() == record; });
    if (it == mRecords.end())
        return;
    // Read again because a listener may have deleted the device, whose destructor sets this field
    // to null. A device that remains must let go now, or it would later write to a freed record.
    if (record->device != nullptr)
        record->device->DetachRecord();
    // Must come before the erase, which destroys deviceInterface with the record.
    if (record->interface != 0 && record->deviceInterface != nullptr)
        record->deviceInterface->CloseInterface(record->interface);
    mRecords.erase(it);
}

// ---- one device ---------------------------------------------------------------------------------

CPUSBDevice::CPUSBDevice(void* owner, CPUSBDeviceRecord* record) : mOwner(owner), mRecord(record) {
    if (mRecord != nullptr)
        mRecord->device = this;
}

CPUSBDevice::~CPUSBDevice() {
    // The comparison keeps a device from clearing the link of another one attached to the same
    // record after it.
    if (mRecord != nullptr && mRecord->device == this)
        mRecord->device = nullptr;
}

void CPUSBDevice::DetachRecord() {
    mRecord = nullptr;
    mOpen = 0;
}

bool CPUSBDevice::Open() {
    mOpen = System() != nullptr && System()->Open() ? 1 : 0;
    return mOpen != 0;
}

// Without a record the result is 0, the same as for success.
std::int32_t CPUSBDevice::Close() {
    mOpen = 0;
    return System() != nullptr ? System()->Close() : 0;
}

// A failure keeps the interfaces already described: if the second of three cannot be opened, the
// array holds one.
void CPUSBDevice::GetInterfaces(std::vector<CPUSBInterfaceDescription>& interfaces) {
    interfaces.clear();
    platform::UsbDevice* system = System();
    if (system == nullptr)
        return;
    const int count = system->CountInterfaces();
    for (int index = 1; index <= count; ++index) {
        CPUSBInterfaceDescription description;
        int endpoints = 0;
        if (!system->GetInterfaceClass(index, description.interfaceClass, description.interfaceSubClass) ||
            !system->OpenInterface(index))
            return;
        if (!system->CountEndpoints(index, endpoints)) {
            // The interface was opened just above, so this early exit has to close it too.
            system->CloseInterface(index);
            return;
        }
        // Keeps the count within the fixed array: 12 endpoints become 10, a negative count becomes
        // 0.
        description.endpointCount =
            static_cast<std::uint8_t>(std::clamp(endpoints, 0, CPUSBInterfaceDescription::kMostEndpoints));
        for (int pipe = 1; pipe <= description.endpointCount; ++pipe) {
            std::uint32_t direction = 0;
            std::uint32_t type = 0;
            // The entry is skipped but still counted, so later pipes keep their places.
            if (!system->GetPipeProperties(index, pipe, direction, type))
                continue;
            // Pipes count from 1 and the array from 0: pipe 3 fills endpoints[2].
            description.endpoints[pipe - 1].direction = direction;
            description.endpoints[pipe - 1].transferType = type;
        }
        system->CloseInterface(index);
        interfaces.push_back(description);
    }
}

// The reference handed out is the index itself; on failure the caller's variable is left as it
// was.
bool CPUSBDevice::OpenInterface(std::int32_t index, CPUSBInterfaceRef& interface) {
    platform::UsbDevice* system = System();
    if (system == nullptr || index < 1 || index > system->CountInterfaces() || !system->OpenInterface(index))
        return false;
    interface = index;
    return true;
}

void CPUSBDevice::CloseInterface(CPUSBInterfaceRef interface) {
    if (interface != 0 && System() != nullptr)
        System()->CloseInterface(interface);
}

bool CPUSBDevice::ReadPipe(CPUSBInterfaceRef interface, std::uint8_t pipe, std::uint32_t size, void* buffer,
                           std::uint32_t& count) {
    // Goes in as the room in the buffer and comes back as the number of bytes read.
    std::uint32_t read = size;
    if (System() == nullptr || interface == 0 || !System()->ReadPipe(interface, pipe, buffer, read) || read == 0)
        return false;
    count = read;
    return true;
}

// Makes a single read through the virtual ReadPipe; when it fails, the block is not touched.
bool CPUSBDevice::ReadPipeToHandle(CPUSBInterfaceRef interface, std::uint8_t pipe, Handle handle) {
    unsigned char buffer[kPipeBufferSize];
    std::uint32_t count = 0;
    if (!ReadPipe(interface, pipe, sizeof buffer, buffer, count))
        return false;
    AppendToHandle(handle, buffer, count);
    return true;
}

void CPUSBDevice::DeviceTerminated() {}
