// The system's USB host: udev finds and watches the devices (its monitor's descriptor watched on
// the main thread), libusb talks to them.

#include "platform/devices/UsbHost.h"

#include <QSocketNotifier>

#include <libudev.h>
#include <libusb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string_view>
#include <vector>

namespace platform {

namespace {

// The longest a single ReadPipe call blocks its caller.
constexpr unsigned kUsbReadTimeoutMs = 5000;
// A location number has the bus in its top 8 bits and then 4 bits for each port, the first at bits
// 20 to 23. That leaves room for six ports, at shifts 20, 16, 12, 8, 4 and 0.
constexpr int kPortBits = 4;
constexpr int kFirstPortShift = 20;

// A missing attribute and an empty one look the same to the caller. The value is copied because
// udev's string belongs to the device object.
std::string Attribute(udev_device* device, const char* name) {
    const char* value = udev_device_get_sysattr_value(device, name);
    return value != nullptr ? value : "";
}

// The two ids are hexadecimal in sysfs ("0a1b" is 2587), while the bus and device numbers are
// decimal. Those four are required and their absence gives false; the product name and devpath may
// be empty. The key is the syspath, the same string Receive builds to recognise a device.
bool InfoOfDevice(udev_device* device, UsbDeviceInfo& info) {
    const std::string vendor = Attribute(device, "idVendor");
    const std::string product = Attribute(device, "idProduct");
    const std::string bus = Attribute(device, "busnum");
    const std::string address = Attribute(device, "devnum");
    if (vendor.empty() || product.empty() || bus.empty() || address.empty())
        return false;
    info.vendorId = static_cast<std::uint16_t>(std::strtoul(vendor.c_str(), nullptr, 16));
    info.productId = static_cast<std::uint16_t>(std::strtoul(product.c_str(), nullptr, 16));
    info.bus = std::atoi(bus.c_str());
    info.address = std::atoi(address.c_str());
    info.name = Attribute(device, "product");
    const std::string devpath = Attribute(device, "devpath");
    info.locationId = UsbLocationId(info.bus, devpath);
    const char* syspath = udev_device_get_syspath(device);
    info.key = syspath != nullptr ? syspath : "";
    return true;
}

// sysfs attributes are matched as text, so the id needs its leading zeros and lower-case digits: 5
// becomes "0005", where "5" would match nothing.
std::string HexId(std::uint16_t id) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", id);
    return text;
}

// One libusb context serves the whole process and is made on the first call. A failed start is
// remembered as null and not tried again.
libusb_context* UsbContext() {
    static libusb_context* context = [] {
        libusb_context* made = nullptr;
        return libusb_init(&made) == 0 ? made : nullptr;
    }();
    return context;
}

// Owns one reference to the libusb device, taken by MakeDevice and given back in the destructor.
// Interfaces and pipes are numbered from 1 in the order of the descriptors. Descriptor queries
// work on a closed device, while OpenInterface and ReadPipe need a successful Open first.
class LibusbDevice : public UsbDevice {
public:
    explicit LibusbDevice(libusb_device* device) : mDevice(device) {}
    ~LibusbDevice() override {
        // Close comes first because releasing claimed interfaces needs the handle; the device
        // reference goes last.
        Close();
        if (mConfig != nullptr)
            libusb_free_config_descriptor(mConfig);
        libusb_unref_device(mDevice);
    }

    bool Open() override {
        if (mHandle != nullptr)
            return true;
        if (libusb_open(mDevice, &mHandle) != 0) {
            // The other methods take a null handle to mean a closed device, so a failed open must
            // leave it null.
            mHandle = nullptr;
            return false;
        }
        // Lets libusb detach a kernel driver when an interface is claimed and attach it again on
        // release, so it has to be set before any claim. The result is ignored: where this is not
        // supported the device is still open.
        libusb_set_auto_detach_kernel_driver(mHandle, 1);
        return true;
    }
    int Close() override {
        if (mHandle == nullptr)
            return 0;
        // Claimed interfaces are released while the handle is still open, which also lets the
        // kernel drivers return. Calling Close again does nothing.
        for (int number : mClaimed)
            libusb_release_interface(mHandle, number);
        mClaimed.clear();
        libusb_close(mHandle);
        mHandle = nullptr;
        return 0;
    }
    int CountInterfaces() override { return Config() != nullptr ? Config()->bNumInterfaces : 0; }
    bool GetInterfaceClass(int interface, std::uint8_t& interfaceClass, std::uint8_t& subclass) override {
        const libusb_interface_descriptor* described = Interface(interface);
        if (described == nullptr)
            return false;
        interfaceClass = described->bInterfaceClass;
        subclass = described->bInterfaceSubClass;
        return true;
    }
    bool OpenInterface(int interface) override {
        const libusb_interface_descriptor* described = Interface(interface);
        // The argument is a position, but libusb claims by bInterfaceNumber, and the two may
        // differ: position 1 is often interface number 0. The number is what mClaimed records.
        if (described == nullptr || mHandle == nullptr ||
            libusb_claim_interface(mHandle, described->bInterfaceNumber) != 0)
            return false;
        mClaimed.insert(described->bInterfaceNumber);
        return true;
    }
    void CloseInterface(int interface) override {
        const libusb_interface_descriptor* described = Interface(interface);
        // Erasing doubles as the test that this object claimed the interface, so closing one
        // twice, or one never opened, does nothing.
        if (described == nullptr || mHandle == nullptr || mClaimed.erase(described->bInterfaceNumber) == 0)
            return;
        libusb_release_interface(mHandle, described->bInterfaceNumber);
    }
    bool CountEndpoints(int interface, int& count) override {
        const libusb_interface_descriptor* described = Interface(interface);
        if (described == nullptr)
            return false;
        // USB leaves the control endpoint 0 out of this count.
        count = described->bNumEndpoints;
        return true;
    }
    bool GetPipeProperties(int interface, int pipe, std::uint32_t& direction, std::uint32_t& transferType) override {
        const libusb_endpoint_descriptor* endpoint = Endpoint(interface, pipe);
        if (endpoint == nullptr)
            return false;
        // The top bit of the address holds the direction: 0x81 is endpoint 1, in. The transfer
        // type is the low two bits of the attributes, passed on in USB's own numbering, where 2 is
        // bulk and 3 is interrupt.
        direction = (endpoint->bEndpointAddress & LIBUSB_ENDPOINT_IN) != 0 ? usb_endpoint::kIn : usb_endpoint::kOut;
        transferType = endpoint->bmAttributes & LIBUSB_TRANSFER_TYPE_MASK;
        return true;
    }
    bool ReadPipe(int interface, int pipe, void* buffer, std::uint32_t& size) override {
        const libusb_endpoint_descriptor* endpoint = Endpoint(interface, pipe);
        if (endpoint == nullptr || mHandle == nullptr)
            return false;
        const int type = endpoint->bmAttributes & LIBUSB_TRANSFER_TYPE_MASK;
        int done = 0;
        auto* bytes = static_cast<unsigned char*>(buffer);
        // libusb takes the length as an int, so a larger size is capped; 0xFFFFFFFF would
        // otherwise turn negative.
        const int length = static_cast<int>(std::min<std::uint32_t>(size, 0x7FFFFFFF));
        // Stays as the result for control and isochronous pipes, which match neither branch and so
        // fail below.
        int result = LIBUSB_ERROR_NOT_SUPPORTED;
        if (type == LIBUSB_TRANSFER_TYPE_BULK)
            result = libusb_bulk_transfer(mHandle, endpoint->bEndpointAddress, bytes, length, &done, kUsbReadTimeoutMs);
        else if (type == LIBUSB_TRANSFER_TYPE_INTERRUPT)
            result = libusb_interrupt_transfer(mHandle, endpoint->bEndpointAddress, bytes, length, &done,
                                               kUsbReadTimeoutMs);
        // Any error, a timeout included, leaves `size` as it was, though the buffer may hold some
        // bytes. On success `size` changes from the room available to the count received, which
        // may be smaller.
        if (result != 0)
            return false;
        size = static_cast<std::uint32_t>(done);
        return true;
    }

private:
    // Read on first need and kept until the destructor, so the pointers Interface and Endpoint
    // hand out into it stay valid as long as the object. A failure is not remembered, and the next
    // call asks again.
    const libusb_config_descriptor* Config() {
        if (mConfig == nullptr && libusb_get_active_config_descriptor(mDevice, &mConfig) != 0)
            mConfig = nullptr;
        return mConfig;
    }
    const libusb_interface_descriptor* Interface(int interface) {
        const libusb_config_descriptor* config = Config();
        // Positions run from 1 to bNumInterfaces, so 0 and negative numbers are refused before the
        // index is taken.
        if (config == nullptr || interface < 1 || interface > config->bNumInterfaces)
            return nullptr;
        const libusb_interface& settings = config->interface[interface - 1];
        // Only the first alternate setting is used, so classes, counts and pipes all describe that
        // one.
        return settings.num_altsetting > 0 ? &settings.altsetting[0] : nullptr;
    }
    const libusb_endpoint_descriptor* Endpoint(int interface, int pipe) {
        const libusb_interface_descriptor* described = Interface(interface);
        if (described == nullptr || pipe < 1 || pipe > described->bNumEndpoints)
            return nullptr;
        return &described->endpoint[pipe - 1];
    }

    libusb_device* mDevice;
    libusb_device_handle* mHandle = nullptr;
    libusb_config_descriptor* mConfig = nullptr;
    // Holds bInterfaceNumber values, not the positions callers pass.
    std::set<int> mClaimed;
};

// One udev monitor per watch, its descriptor watched on the main thread.
struct UdevWatch {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    UsbWatch callbacks;
    // Owned, but with no destructor to release it: whoever removes a watch must unref this by
    // hand.
    udev_monitor* monitor = nullptr;
    std::unique_ptr<QSocketNotifier> notifier;
    // Syspaths of the devices already reported as arrived, so that none is reported twice when
    // both the first scan and the monitor see it.
    std::set<std::string> present;
};

// Keeps numbered watches, each with its own monitor and socket notifier. Watch first sets up the
// monitor and then reports what is already plugged in through ReportPresent; later changes come
// through Receive when the notifier fires. Notifiers are driven by Qt's event loop, so Watch must
// be called on a thread that runs one.
class UdevUsbHost : public UsbHost {
public:
    ~UdevUsbHost() override {
        for (auto& [number, watch] : mWatches) {
            // The notifier goes before the monitor, because dropping the last reference closes the
            // descriptor it is watching. The shared udev context is released after all monitors.
            watch->notifier.reset();
            udev_monitor_unref(watch->monitor);
        }
        if (mUdev != nullptr)
            udev_unref(mUdev);
    }

    std::uint32_t Watch(std::uint16_t vendorId, std::uint16_t productId, UsbWatch callbacks) override {
        if (Udev() == nullptr)
            return 0;
        // The "udev" source delivers events once udev has processed its rules, not the raw kernel
        // ones.
        udev_monitor* monitor = udev_monitor_new_from_netlink(mUdev, "udev");
        if (monitor == nullptr)
            return 0;
        // The filter is in place before receiving starts, and keeps out the events of the
        // interfaces each USB device also has.
        if (udev_monitor_filter_add_match_subsystem_devtype(monitor, "usb", "usb_device") < 0 ||
            udev_monitor_enable_receiving(monitor) < 0) {
            udev_monitor_unref(monitor);
            return 0;
        }
        // Numbers start at 1, which leaves 0 free to mean failure.
        const std::uint32_t number = ++mLastWatch;
        auto watch = std::make_unique<UdevWatch>();
        watch->vendorId = vendorId;
        watch->productId = productId;
        watch->callbacks = std::move(callbacks);
        watch->monitor = monitor;
        // The pointer stays good after the move into the map, since the watch itself remains at
        // the same heap address.
        UdevWatch* held = watch.get();
        mWatches[number] = std::move(watch);
        held->notifier = std::make_unique<QSocketNotifier>(udev_monitor_get_fd(monitor), QSocketNotifier::Read);
        // The lambda keeps the number and not the watch, so Receive looks it up each time and
        // finds nothing once it has been removed.
        QObject::connect(held->notifier.get(), &QSocketNotifier::activated, [this, number] { Receive(number); });
        // The scan follows the start of the monitor, so a device plugged in meanwhile is seen by
        // at least one of them. Its callbacks run before Watch returns, when the caller does not
        // have the number yet.
        ReportPresent(*held);
        return number;
    }

    void Unwatch(std::uint32_t number) override {
        // An unknown number, such as the 0 of a failed Watch, is ignored.
        auto it = mWatches.find(number);
        if (it == mWatches.end())
            return;
        it->second->notifier.reset();
        udev_monitor_unref(it->second->monitor);
        mWatches.erase(it);
    }

    std::unique_ptr<UsbDevice> MakeDevice(const UsbDeviceInfo& info) override {
        libusb_context* context = UsbContext();
        if (context == nullptr)
            return nullptr;
        libusb_device** list = nullptr;
        const ssize_t count = libusb_get_device_list(context, &list);
        libusb_device* found = nullptr;
        // udev and libusb share no handle, so the device is found by bus number and address. A
        // device plugged in again usually gets a new address, so old info may match nothing and
        // give null. After a list error the count is negative and the loop does not run.
        for (ssize_t i = 0; i < count; ++i)
            if (libusb_get_bus_number(list[i]) == info.bus && libusb_get_device_address(list[i]) == info.address)
                found = libusb_ref_device(list[i]);
        // Freeing the list with 1 drops its reference on every device, so the one found must have
        // been given its own before this. LibusbDevice takes that reference over.
        if (list != nullptr)
            libusb_free_device_list(list, 1);
        return found != nullptr ? std::make_unique<LibusbDevice>(found) : nullptr;
    }

    // Made on first use and tried again after a failure. Watch calls it before anything else,
    // since the code after it uses mUdev directly.
    udev* Udev() {
        if (mUdev == nullptr)
            mUdev = udev_new();
        return mUdev;
    }

private:
    bool Matches(const UdevWatch& watch, const UsbDeviceInfo& info) const {
        return info.vendorId == watch.vendorId && info.productId == watch.productId;
    }

    void ReportPresent(UdevWatch& watch) {
        udev_enumerate* enumerate = udev_enumerate_new(mUdev);
        if (enumerate == nullptr)
            return;
        udev_enumerate_add_match_subsystem(enumerate, "usb");
        udev_enumerate_add_match_property(enumerate, "DEVTYPE", "usb_device");
        udev_enumerate_add_match_sysattr(enumerate, "idVendor", HexId(watch.vendorId).c_str());
        udev_enumerate_add_match_sysattr(enumerate, "idProduct", HexId(watch.productId).c_str());
        udev_enumerate_scan_devices(enumerate);
        // Devices are gathered first and reported once the enumeration is released, so no udev
        // object of this scan is held while callbacks run.
        std::vector<UsbDeviceInfo> found;
        for (udev_list_entry* entry = udev_enumerate_get_list_entry(enumerate); entry != nullptr;
             entry = udev_list_entry_get_next(entry)) {
            // Null when the device has gone since the scan. InfoOfDevice then fills the info, and
            // the ids are compared as numbers once more.
            udev_device* device = udev_device_new_from_syspath(mUdev, udev_list_entry_get_name(entry));
            UsbDeviceInfo info;
            if (device != nullptr && InfoOfDevice(device, info) && Matches(watch, info))
                found.push_back(info);
            if (device != nullptr)
                udev_device_unref(device);
        }
        udev_enumerate_unref(enumerate);
        for (const UsbDeviceInfo& info : found) {
            watch.present.insert(info.key);
            watch.callbacks.arrived(info);
        }
    }

    // Handles one event for each activation; while more are waiting, the descriptor stays readable
    // and the notifier fires again.
    void Receive(std::uint32_t number) {
        auto it = mWatches.find(number);
        if (it == mWatches.end())
            return;
        UdevWatch& watch = *it->second;
        udev_device* device = udev_monitor_receive_device(watch.monitor);
        if (device == nullptr)
            return;
        const std::string_view action = udev_device_get_action(device) != nullptr ? udev_device_get_action(device) : "";
        const char* syspath = udev_device_get_syspath(device);
        const std::string key = syspath != nullptr ? syspath : "";
        UsbDeviceInfo info;
        // The insertion comes last in the condition, so only a matching device is marked, and it
        // fails for one the scan has already reported. The info holds copies, so the device can be
        // released before the callback.
        if (action == "add" && InfoOfDevice(device, info) && Matches(watch, info) && watch.present.insert(key).second) {
            udev_device_unref(device);
            watch.callbacks.arrived(info);
            return;
        }
        udev_device_unref(device);
        if (action == "remove" && watch.present.erase(key) != 0)
            watch.callbacks.removed(key);
    }

    udev* mUdev = nullptr;
    std::uint32_t mLastWatch = 0;
    std::map<std::uint32_t, std::unique_ptr<UdevWatch>> mWatches;
};

// Built on the first call, so a program that installs its own host beforehand may never create
// this one.
UdevUsbHost& SystemUsbHost() {
    static UdevUsbHost host;
    return host;
}

// Not owned; null means the system host is in use.
UsbHost* gInstalledUsbHost = nullptr;

}  // namespace

// The "1-2.3" of a device's place: the ports 2 and 3 under the root hub of bus 1.
std::uint32_t UsbLocationId(int bus, const std::string& devpath) {
    std::uint32_t location = static_cast<std::uint32_t>(bus & 0xFF) << 24;
    int shift = kFirstPortShift;
    std::uint32_t port = 0;
    bool inPort = false;
    auto flush = [&] {
        // Skips empty runs, so two separators in a row use up no place. After six ports the shift
        // is -4 and deeper ports are left out. Each port keeps its low four bits.
        if (inPort && shift >= 0) {
            location |= (port & 0xF) << shift;
            shift -= kPortBits;
        }
        port = 0;
        inPort = false;
    };
    // Bus 1 with "2.3" starts as 0x01000000; the dot stores 2 at bit 20, and the flush after the
    // loop stores 3 at bit 16, giving 0x01230000. Without that last flush the final port would be
    // lost. An empty path, or "0", leaves just the bus.
    for (char c : devpath) {
        if (c >= '0' && c <= '9') {
            port = port * 10 + static_cast<std::uint32_t>(c - '0');
            inPort = true;
        } else {
            flush();
        }
    }
    flush();
    return location;
}

UsbHost& GetUsbHost() {
    return gInstalledUsbHost != nullptr ? *gInstalledUsbHost : SystemUsbHost();
}

// The host must outlive its use here, and null brings the system host back. Watches stay with the
// host that made them, so their numbers mean nothing to another.
void SetUsbHost(UsbHost* host) {
    gInstalledUsbHost = host;
}

// Asks the system host even when another is installed. It makes a monitor and drops it at once,
// without the filter or the receiving, so Watch can still fail after a true.
bool UsbWatchingAvailable() {
    udev* context = SystemUsbHost().Udev();
    if (context == nullptr)
        return false;
    udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
    if (monitor == nullptr)
        return false;
    udev_monitor_unref(monitor);
    return true;
}

}  // namespace platform
