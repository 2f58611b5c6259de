#pragma once
// USB devices of a given vendor and product, watched: the manager keeps a record per device
// found and tells its listeners of each arrival ('USB ' 1) and removal ('USB ' 2, the same
// record, freed right after); a CPUSBDevice over a record opens the device, describes its
// interfaces and reads from their pipes. Interfaces and pipes count from 1.

#include "framework/foundation/core/CPBroadcaster.h"
#include "platform/devices/UsbHost.h"
#include "platform/memory/Handles.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPUSBDevice;
class CPUSBManager;

namespace usb_message {
constexpr OSType kKind = FourCC("USB ");
constexpr std::int32_t kDeviceAdded = 1;
constexpr std::int32_t kDeviceRemoved = 2;
// The one message of a device's interest that the manager handles.
constexpr std::uint32_t kServiceIsTerminated = 0xE0000010;
}  // namespace usb_message

// One device found, from its arrival until it goes.
struct CPUSBDeviceRecord {
    std::uint16_t vendorID = 0;
    std::uint16_t productID = 0;
    // (bus << 24) | the ports from the root, 4 bits each.
    std::uint32_t locationID = 0;
    CPUSBManager* manager = nullptr;
    CPUSBDevice* device = nullptr;
    // The watch that found it.
    std::uint32_t notification = 0;
    std::unique_ptr<platform::UsbDevice> deviceInterface;
    // The interface opened through the record (0 for none); closed with the record.
    std::int32_t interface = 0;
    // The device's product name; empty when it has none.
    std::string name;
    // Which device of the system it is.
    std::string key;
};

class CPUSBManager : public CPBroadcaster {
public:
    CPUSBManager() = default;
    // Stops its watches.
    ~CPUSBManager() override;

    // Starts watching; the devices already there are reported before it returns. A number for the
    // watch, 0 when the system cannot watch.
    std::uint32_t AddDeviceMatching(std::uint16_t vendorID, std::uint16_t productID);
    // Devices found by a watch: each one reachable gets its record and message 1.
    virtual void DevicesAdded(std::uint32_t watch, const std::vector<platform::UsbDeviceInfo>& devices);
    // A device's message: when it is gone, its attached device hears it, then message 2, then the
    // record goes.
    virtual void DeviceInterest(std::uint32_t messageType, CPUSBDeviceRecord* record);

    std::size_t CountDevices() const { return mRecords.size(); }

private:
    void DeviceGone(const std::string& key);

    std::vector<std::unique_ptr<CPUSBDeviceRecord>> mRecords;
    std::vector<std::uint32_t> mWatches;
};

// One interface: its class, subclass and its first endpoints (at most 10); an endpoint whose
// properties could not be read keeps all ones.
struct CPUSBInterfaceDescription {
    static constexpr int kMostEndpoints = 10;
    struct Endpoint {
        std::uint32_t direction = 0xFFFFFFFF;
        std::uint32_t transferType = 0xFFFFFFFF;
    };
    std::uint8_t interfaceClass = 0;
    std::uint8_t interfaceSubClass = 0;
    std::uint8_t endpointCount = 0;
    Endpoint endpoints[kMostEndpoints];
};

// An interface opened by OpenInterface: its 1-based index, 0 for none.
using CPUSBInterfaceRef = std::int32_t;

class CPUSBDevice {
public:
    // Attaches itself to the record; the first value is the caller's own.
    CPUSBDevice(void* owner, CPUSBDeviceRecord* record);
    // Detaches itself; closes nothing.
    virtual ~CPUSBDevice();

    virtual bool Open();
    // 0, or the system's error.
    virtual std::int32_t Close();
    // Empties the array and describes the device's interfaces, stopping at the first whose
    // class, subclass, opening or endpoints cannot be read.
    virtual void GetInterfaces(std::vector<CPUSBInterfaceDescription>& interfaces);
    virtual bool OpenInterface(std::int32_t index, CPUSBInterfaceRef& interface);
    virtual void CloseInterface(CPUSBInterfaceRef interface);
    // Succeeds when at least one byte came, and only then sets `count`.
    virtual bool ReadPipe(CPUSBInterfaceRef interface, std::uint8_t pipe, std::uint32_t size, void* buffer,
                          std::uint32_t& count);
    // Reads up to 1,024 bytes and appends them to the block.
    virtual bool ReadPipeToHandle(CPUSBInterfaceRef interface, std::uint8_t pipe, Handle handle);
    // Told by the manager when the device goes; nothing here.
    virtual void DeviceTerminated();

    // The record is going: the object stays, over no device.
    void DetachRecord();
    void* GetOwner() const { return mOwner; }
    CPUSBDeviceRecord* GetRecord() const { return mRecord; }
    bool IsOpen() const { return mOpen != 0; }

private:
    platform::UsbDevice* System() const { return mRecord != nullptr ? mRecord->deviceInterface.get() : nullptr; }

    void* mOwner;
    CPUSBDeviceRecord* mRecord;
    std::uint8_t mOpen = 0;
};
