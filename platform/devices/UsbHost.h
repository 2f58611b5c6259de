#pragma once
// USB devices as the system shows them: watching for the devices of a vendor and product (those
// present reported at once, then each arrival and removal, on the main thread), and one device's
// interfaces, endpoints and reads. The system's host works over udev and libusb; tests install a
// scripted one. Interfaces and pipes count from 1.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

struct UsbDeviceInfo {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    // (bus << 24) | the port numbers from the root, 4 bits each from bit 20 down.
    std::uint32_t locationId = 0;
    // The device's "product" text; empty when it has none.
    std::string name;
    // Which device this is while it stays plugged in (its place in the system's device tree).
    std::string key;
    int bus = 0;
    int address = 0;
};

// Endpoint directions and transfer types as the framework numbers them.
namespace usb_endpoint {
constexpr std::uint32_t kOut = 0;
constexpr std::uint32_t kIn = 1;
constexpr std::uint32_t kControl = 0;
constexpr std::uint32_t kIsochronous = 1;
constexpr std::uint32_t kBulk = 2;
constexpr std::uint32_t kInterrupt = 3;
}  // namespace usb_endpoint

class UsbDevice {
public:
    virtual ~UsbDevice() = default;
    virtual bool Open() = 0;
    // 0, or the system's error.
    virtual int Close() = 0;
    virtual int CountInterfaces() = 0;
    virtual bool GetInterfaceClass(int interface, std::uint8_t& interfaceClass, std::uint8_t& subclass) = 0;
    // Claims the interface of an open device.
    virtual bool OpenInterface(int interface) = 0;
    virtual void CloseInterface(int interface) = 0;
    virtual bool CountEndpoints(int interface, int& count) = 0;
    virtual bool GetPipeProperties(int interface, int pipe, std::uint32_t& direction, std::uint32_t& transferType) = 0;
    // A bulk or interrupt read of at most `size` bytes; `size` becomes the count read.
    virtual bool ReadPipe(int interface, int pipe, void* buffer, std::uint32_t& size) = 0;
};

struct UsbWatch {
    std::function<void(const UsbDeviceInfo&)> arrived;
    // The key of a device gone.
    std::function<void(const std::string&)> removed;
};

class UsbHost {
public:
    virtual ~UsbHost() = default;
    // Reports the devices present through `arrived` before it returns, then keeps watching. A
    // number for the watch, 0 when the system cannot watch.
    virtual std::uint32_t Watch(std::uint16_t vendorId, std::uint16_t productId, UsbWatch watch) = 0;
    // Stops a watch: its callbacks are called no more.
    virtual void Unwatch(std::uint32_t watch) = 0;
    // The device to talk to; null when it cannot be reached.
    virtual std::unique_ptr<UsbDevice> MakeDevice(const UsbDeviceInfo& info) = 0;
};

// The system's host unless a test installed its own (null goes back to the system's).
UsbHost& GetUsbHost();
void SetUsbHost(UsbHost* host);
// The location of the device at that place of the bus ("1-2.3": ports 2 then 3 under the root
// hub of bus 1): the bus in the top byte, then each port in 4 bits from bit 20 down.
std::uint32_t UsbLocationId(int bus, const std::string& devpath);
// Whether this machine has udev to watch with (a container often has none).
bool UsbWatchingAvailable();

}  // namespace platform
