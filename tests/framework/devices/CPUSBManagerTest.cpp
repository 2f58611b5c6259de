// The USB watcher over a scripted host: devices present reported before the watch is set,
// removals with the same record after the attached device heard of it, interfaces described with
// at most ten endpoints, reads that give nothing, interfaces past the last; and, against the
// machine's own udev, a vendor nobody has.

#include "framework/devices/CPUSBManager.h"

#include "framework/foundation/core/CPMemory.h"
#include "platform/time/Timer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {

using platform::UsbDeviceInfo;

struct ScriptedEndpoint {
    std::uint32_t direction = 0;
    std::uint32_t type = 0;
    // When false, GetPipeProperties still fills in direction and type but answers false, so a
    // caller that used them anyway would be caught.
    bool readable = true;
};

struct ScriptedInterface {
    std::uint8_t interfaceClass = 0;
    std::uint8_t subclass = 0;
    std::vector<ScriptedEndpoint> endpoints;
    bool classReadable = true;
};

// Kept by the host and not by the device object, so that a test can add reads after the device is
// open and look at the calls afterwards.
struct ScriptedDeviceState {
    std::vector<ScriptedInterface> interfaces;
    // One entry answers one ReadPipe. An empty string is a read that succeeds with 0 bytes, while
    // an empty queue is a read that fails.
    std::deque<std::string> reads;  // each read's bytes
    std::vector<std::string> calls;
};

// Interfaces and pipes are numbered from 1 as callers pass them, hence the - 1 at each lookup. A
// number out of range makes at() throw, so a missing check in the code under test ends the test
// instead of reading stray memory.
class ScriptedUsbDevice : public platform::UsbDevice {
public:
    explicit ScriptedUsbDevice(ScriptedDeviceState& state) : mState(state) {}
    bool Open() override {
        mState.calls.push_back("open");
        return true;
    }
    int Close() override {
        mState.calls.push_back("close");
        return 0;
    }
    int CountInterfaces() override { return static_cast<int>(mState.interfaces.size()); }
    bool GetInterfaceClass(int interface, std::uint8_t& interfaceClass, std::uint8_t& subclass) override {
        const ScriptedInterface& described = mState.interfaces.at(interface - 1);
        interfaceClass = described.interfaceClass;
        subclass = described.subclass;
        return described.classReadable;
    }
    // Accepts whatever number it is given, so when a test sees interface 0 or 2 refused, the
    // refusal comes from CPUSBDevice.
    bool OpenInterface(int interface) override {
        mState.calls.push_back("claim " + std::to_string(interface));
        return true;
    }
    void CloseInterface(int interface) override { mState.calls.push_back("release " + std::to_string(interface)); }
    bool CountEndpoints(int interface, int& count) override {
        count = static_cast<int>(mState.interfaces.at(interface - 1).endpoints.size());
        return true;
    }
    bool GetPipeProperties(int interface, int pipe, std::uint32_t& direction, std::uint32_t& type) override {
        const ScriptedEndpoint& endpoint = mState.interfaces.at(interface - 1).endpoints.at(pipe - 1);
        direction = endpoint.direction;
        type = endpoint.type;
        return endpoint.readable;
    }
    // size goes in as the room in the buffer and comes out as the bytes delivered. A longer entry
    // is cut to that room and its rest is dropped with it: 1,500 bytes read into room for 1,024
    // give 1,024, and the next read takes the next entry.
    bool ReadPipe(int, int, void* buffer, std::uint32_t& size) override {
        if (mState.reads.empty())
            return false;
        const std::string bytes = mState.reads.front().substr(0, size);
        mState.reads.pop_front();
        std::memcpy(buffer, bytes.data(), bytes.size());
        size = static_cast<std::uint32_t>(bytes.size());
        return true;
    }

private:
    ScriptedDeviceState& mState;
};

// Stands in for the system's USB side. A test lists devices in present, makes them reachable
// through devices, and plays later arrivals and removals by calling the callbacks kept in watch.
class ScriptedUsbHost : public platform::UsbHost {
public:
    std::uint32_t Watch(std::uint16_t vendorId, std::uint16_t productId, platform::UsbWatch callbacks) override {
        // Only the latest callbacks are kept: a second Watch replaces those of the first, and they
        // belong to the manager that made it.
        watch = std::move(callbacks);
        // Arrivals are played before the watch number is returned, and even when that number is 0.
        // The manager thus hears of devices before it knows whether its watch was accepted.
        for (const UsbDeviceInfo& info : present)
            if (info.vendorId == vendorId && info.productId == productId)
                watch.arrived(info);
        return watchNumber;
    }
    void Unwatch(std::uint32_t number) override { unwatched.push_back(number); }
    // A key without an entry in devices gives no device, which is how a test plays one that is
    // present but cannot be reached.
    std::unique_ptr<platform::UsbDevice> MakeDevice(const UsbDeviceInfo& info) override {
        auto it = devices.find(info.key);
        return it != devices.end() ? std::make_unique<ScriptedUsbDevice>(it->second) : nullptr;
    }

    // 0 plays a watch that the system refuses.
    std::uint32_t watchNumber = 7;
    std::vector<UsbDeviceInfo> present;
    // A map, because scripted devices hold references to their states and adding another entry
    // leaves those references valid.
    std::map<std::string, ScriptedDeviceState> devices;
    platform::UsbWatch watch;
    std::vector<std::uint32_t> unwatched;
};

// The key also ends the name, so that a test can tell devices apart by what their records say.
UsbDeviceInfo Info(const std::string& key, std::uint16_t vendor = 0x05AC, std::uint16_t product = 0x1234) {
    UsbDeviceInfo info;
    info.vendorId = vendor;
    info.productId = product;
    info.locationId = 0x03120000;
    info.name = "Lecteur " + key;
    info.key = key;
    return info;
}

// What the listeners heard, as it stood when they heard it.
struct Heard {
    std::int32_t message;
    // Good for comparing addresses at any time, but to be followed only while the device is
    // present: the record is freed after its removal message. The name is therefore copied when
    // the message comes.
    CPUSBDeviceRecord* record;
    std::string name;
};

class Recorder : public CPListener {
public:
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) override {
        ASSERT_EQ(kind, usb_message::kKind);
        auto* record = static_cast<CPUSBDeviceRecord*>(parameter);
        heard.push_back({number, record, record->name});
        // The same log is written by the device below, which is what lets a test check who heard
        // of the removal first.
        if (number == usb_message::kDeviceRemoved && log != nullptr)
            log->push_back("message 2");
    }
    std::vector<Heard> heard;
    std::vector<std::string>* log = nullptr;
};

// Building one on a record attaches it: the record's device then points to this object, and the
// manager reaches it from there when the device goes.
class TerminationDevice : public CPUSBDevice {
public:
    TerminationDevice(CPUSBDeviceRecord* record, std::vector<std::string>& log) : CPUSBDevice(nullptr, record), mLog(log) {}
    // Does not call the base class, so whatever clears the device's record on a removal cannot
    // depend on that call.
    void DeviceTerminated() override { mLog.push_back("terminated"); }

private:
    std::vector<std::string>& mLog;
};

// host is declared before manager and so outlives it. The host is installed in the constructor's
// body, after the manager exists, so it only has to be there by the time a watch is asked for.
class USBManagerTest : public ::testing::Test {
protected:
    USBManagerTest() {
        platform::SetUsbHost(&host);
        manager.AddListener(&recorder);
    }
    ~USBManagerTest() override { platform::SetUsbHost(nullptr); }

    ScriptedUsbHost host;
    CPUSBManager manager;
    Recorder recorder;
};

TEST_F(USBManagerTest, DevicesPresentAreReportedBeforeTheWatchIsReturned) {
    // Of the four, a and b are reported. The one called autre has another product number and is
    // left out by the host; injoignable matches, but gets no entry in devices.
    host.present = {Info("a"), Info("autre", 0x05AC, 0x9999), Info("b"), Info("injoignable")};
    // Naming the key is enough: operator[] creates an empty state, and with it the device can be
    // reached.
    host.devices["a"];
    host.devices["b"];
    EXPECT_EQ(manager.AddDeviceMatching(0x05AC, 0x1234), 7u);
    ASSERT_EQ(recorder.heard.size(), 2u) << "another product and a device that cannot be reached are not";
    const CPUSBDeviceRecord& record = *recorder.heard[0].record;
    EXPECT_EQ(recorder.heard[0].message, usb_message::kDeviceAdded);
    EXPECT_EQ(record.vendorID, 0x05AC);
    EXPECT_EQ(record.productID, 0x1234);
    EXPECT_EQ(record.locationID, 0x03120000u);
    EXPECT_EQ(record.name, "Lecteur a");
    EXPECT_EQ(record.manager, &manager);
    EXPECT_EQ(record.device, nullptr);
    EXPECT_EQ(record.notification, 7u);
    EXPECT_EQ(recorder.heard[1].name, "Lecteur b");

    // A later arrival is reported as it comes; a watch the system refuses answers 0.
    host.devices["c"];
    host.watch.arrived(Info("c"));
    EXPECT_EQ(recorder.heard.size(), 3u);
    // The host still plays the arrivals of a and b during this call, so the unchanged count below
    // shows that the manager holds arrivals back until it has a watch number.
    host.watchNumber = 0;
    EXPECT_EQ(manager.AddDeviceMatching(0x05AC, 0x1234), 0u);
    EXPECT_EQ(recorder.heard.size(), 3u) << "nothing reported by a refused watch";
    {
        // Destroyed at the end of the block while the scripted host is still installed, so its
        // Unwatch can be recorded. Watch 7 is not in the list because the fixture's manager is
        // still alive.
        CPUSBManager gone;
        host.watchNumber = 8;
        gone.AddDeviceMatching(1, 2);
    }
    EXPECT_EQ(host.unwatched, std::vector<std::uint32_t>{8}) << "a manager that goes stops its watches";
}

TEST_F(USBManagerTest, ARemovalTellsTheDeviceThenSendsTheSameRecordThenFreesIt) {
    host.present = {Info("a")};
    host.devices["a"];
    manager.AddDeviceMatching(0x05AC, 0x1234);
    ASSERT_EQ(recorder.heard.size(), 1u);
    CPUSBDeviceRecord* record = recorder.heard[0].record;
    std::vector<std::string> log;
    recorder.log = &log;
    TerminationDevice device(record, log);
    EXPECT_EQ(record->device, &device);

    manager.DeviceInterest(0xE0000020, record);  // another message: ignored
    EXPECT_EQ(manager.CountDevices(), 1u);
    // A key that no record has: it must send no message, so the single removal message below comes
    // from a.
    host.watch.removed("inconnu");
    host.watch.removed("a");
    ASSERT_EQ(recorder.heard.size(), 2u);
    EXPECT_EQ(recorder.heard[1].message, usb_message::kDeviceRemoved);
    // Compares the address only, since the record has been freed by now.
    EXPECT_EQ(recorder.heard[1].record, record);
    EXPECT_EQ(recorder.heard[1].name, "Lecteur a") << "the record whole while its listeners hear of it";
    // The device object hears first and the listeners second. The record is freed only after both,
    // because the listeners read its name.
    EXPECT_EQ(log, (std::vector<std::string>{"terminated", "message 2"}));
    EXPECT_EQ(manager.CountDevices(), 0u);
    EXPECT_EQ(device.GetRecord(), nullptr) << "the device object no longer reaches the freed record";
    EXPECT_FALSE(device.Open());
}

TEST_F(USBManagerTest, InterfacesAreDescribedWithTheirFirstTenEndpoints) {
    host.present = {Info("a")};
    ScriptedDeviceState& state = host.devices["a"];
    ScriptedInterface wide{0xFF, 0x01, {}, true};
    // Two more than a description can hold. Directions alternate 0, 1, 0, 1 by index, so each
    // checked entry can be told from its neighbours, and the endpoint at index 3 cannot be read.
    for (int i = 0; i < 12; ++i)
        wide.endpoints.push_back({static_cast<std::uint32_t>(i % 2), 2, i != 3});
    // The third interface refuses its class. The fourth is in order but lies behind it, so it
    // would show up only if the walk went on past the failure.
    state.interfaces = {wide, {0x03, 0x00, {{1, 3, true}}, true}, {0x08, 0x06, {}, false}, {0x09, 0x00, {}, true}};
    manager.AddDeviceMatching(0x05AC, 0x1234);
    CPUSBDevice device(nullptr, recorder.heard.at(0).record);
    ASSERT_TRUE(device.Open());
    std::vector<CPUSBInterfaceDescription> interfaces(3);
    device.GetInterfaces(interfaces);
    ASSERT_EQ(interfaces.size(), 2u) << "the walk stops at the interface whose class cannot be read";
    EXPECT_EQ(interfaces[0].interfaceClass, 0xFF);
    EXPECT_EQ(interfaces[0].interfaceSubClass, 0x01);
    // Cut from 12. The unreadable endpoint keeps its place and counts among the ten, so index 9 is
    // still the tenth endpoint, with direction 1.
    EXPECT_EQ(interfaces[0].endpointCount, 10);
    EXPECT_EQ(interfaces[0].endpoints[2].direction, 0u);
    EXPECT_EQ(interfaces[0].endpoints[2].transferType, 2u);
    EXPECT_EQ(interfaces[0].endpoints[3].direction, 0xFFFFFFFFu) << "properties that cannot be read";
    EXPECT_EQ(interfaces[0].endpoints[3].transferType, 0xFFFFFFFFu);
    EXPECT_EQ(interfaces[0].endpoints[9].direction, 1u);
    EXPECT_EQ(interfaces[1].endpointCount, 1);
    EXPECT_EQ(interfaces[1].endpoints[0].transferType, 3u);
    EXPECT_EQ(interfaces[1].endpoints[1].direction, 0xFFFFFFFFu) << "entries beyond the count stay all ones";
    // Each interface is released before the next is claimed. The third is missing here, so its
    // class was asked for before a claim was tried.
    EXPECT_EQ(state.calls, (std::vector<std::string>{"open", "claim 1", "release 1", "claim 2", "release 2"}));
}

TEST_F(USBManagerTest, ReadsNeedABytePipesTheirInterfaceAndInterfacesTheirPlace) {
    host.present = {Info("a")};
    ScriptedDeviceState& state = host.devices["a"];
    state.interfaces = {{0xFF, 0, {{1, 2, true}}, true}};
    manager.AddDeviceMatching(0x05AC, 0x1234);
    CPUSBDevice device(nullptr, recorder.heard.at(0).record);
    ASSERT_TRUE(device.Open());
    CPUSBInterfaceRef interface = 0;
    EXPECT_FALSE(device.OpenInterface(2, interface)) << "past the last interface";
    EXPECT_FALSE(device.OpenInterface(0, interface));
    ASSERT_TRUE(device.OpenInterface(1, interface));

    // Used up in this order: the empty one by the first ReadPipe, abcde by the second, and the
    // long one by the read into the handle.
    state.reads = {"", "abcde", std::string(1500, 'x')};
    unsigned char buffer[16];
    // A value no read here delivers, so an untouched count can be recognised.
    std::uint32_t count = 99;
    EXPECT_FALSE(device.ReadPipe(interface, 1, sizeof buffer, buffer, count)) << "0 bytes is a failure";
    EXPECT_EQ(count, 99u) << "and leaves the count";
    ASSERT_TRUE(device.ReadPipe(interface, 1, sizeof buffer, buffer, count));
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 5), "abcde");

    // Starts with two bytes to show that the read adds to the handle: 2 and 1,024 make 1,026. The
    // failed read after it must leave that size alone.
    Handle handle = NewHandleFromData("ab", 2);
    ASSERT_TRUE(device.ReadPipeToHandle(interface, 1, handle));
    EXPECT_EQ(CPGetHandleSize(handle), 2u + 1024u) << "through a buffer of 1,024 bytes";
    EXPECT_FALSE(device.ReadPipeToHandle(interface, 1, handle)) << "nothing more to read";
    EXPECT_EQ(CPGetHandleSize(handle), 1026u);
    DisposeHandleAndClear(handle);
    device.CloseInterface(interface);
    EXPECT_EQ(device.Close(), 0);
    EXPECT_FALSE(device.IsOpen());
}

TEST(USBSystemWatchTest, ALocationHoldsTheBusAndThePortsFromTheRoot) {
    struct Case {
        int bus;
        const char* devpath;
        std::uint32_t location;
    };
    // The top byte is the bus, and each port then takes one hex digit from the left: bus 3 with
    // path 1.4 gives 03, 1, 4 and zeros. Port 12 is the single digit C, and the six digits are
    // full after six ports.
    const Case cases[] = {
        {1, "2", 0x01200000},
        {3, "1.4", 0x03140000},
        {2, "1.2.3.4.5.6", 0x02123456},
        {1, "12", 0x01C00000},
        {1, "1.2.3.4.5.6.7", 0x01123456},  // a seventh port has no room left
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::UsbLocationId(c.bus, c.devpath), c.location) << c.devpath;
}

TEST(USBSystemWatchTest, AVendorNobodyHasIsWatchedAndNothingIsReported) {
    platform::EnsureApplication();
    if (!platform::UsbWatchingAvailable())
        GTEST_SKIP() << "this machine has no udev to watch USB devices with";
    CPUSBManager manager;
    Recorder recorder;
    manager.AddListener(&recorder);
    // No scripted host is set here, so the request goes to the machine's own USB watching. Devices
    // present are reported before this call returns, so a match would already be in the recorder
    // on the next line.
    EXPECT_NE(manager.AddDeviceMatching(0xFFFE, 0xFFFD), 0u);
    EXPECT_TRUE(recorder.heard.empty());
}

}  // namespace
