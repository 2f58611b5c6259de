// The application's window keeps its frame in a window-position set under its current id.

#include "app/shell/QLRWindow.h"

#include "app/shell/QLRModule.h"
#include "model/sets/QLRShellSets.h"
#include "platform/time/Timer.h"
#include "platform/views/PlatformWindow.h"
#include "tests/framework/storage/sets/SetsTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

using RecordBytes = std::vector<std::uint8_t>;

// Passes the base a position set and an id, which a window made by MakeModuleWindow then uses to
// find and keep its frame.
class WindowedModule : public QLRModule {
public:
    WindowedModule(CPResourceSet* positions, std::int16_t moduleID)
        : QLRModule(nullptr, nullptr, moduleID, positions, nullptr) {}
    OSType GetModuleKind() override { return FourCC("eTst"); }
};

RecordBytes StoredBytes(CPResourceSet& set, std::int16_t id) {
    CPDataEncoding encoding;
    // The size is asked first, so the bytes come back at their stored length and a record too
    // short or too long would show in the comparison.
    RecordBytes bytes(set.GetResourceSize(id));
    set.ReadResource(id, encoding, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

// Returns nothing because ASSERT_TRUE needs a void function. A failure leaves this helper only;
// the calling test goes on.
void StoreBytes(CPResourceSet& set, std::int16_t id, const RecordBytes& bytes) {
    Str255 none{};
    ASSERT_TRUE(set.Put(id, none, bytes.data(), static_cast<std::uint32_t>(bytes.size())));
}

bool SameFrame(const PaneRect& a, const PaneRect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

class WindowPositionTest : public ::testing::Test {
protected:
    static constexpr std::int16_t kModuleID = 1002;

    WindowPositionTest() { platform::EnsureApplication(); }

    // A module's own window, shown, as a module opened without a host makes it.
    QLRWindow* OpenWindow(std::unique_ptr<WindowedModule>& module, std::int16_t positionId = 0) {
        module = std::make_unique<WindowedModule>(&positions, kModuleID);
        QLRWindow* window = QLRWindow::MakeModuleWindow(*module, positionId);
        module->SetWindow(window);
        window->Show();
        return window;
    }

    // Must stand before the set, which is built on its address.
    testing_sets::EncodedStorage storage;
    QLRWindowPosSet positions{&storage};
};

TEST(QLRWindowPositionRecord, IsTopLeftBottomRightAsBigEndianLongs) {
    const PaneRect frame{120, -8, 620, 1010};
    const qlr_window_position::Record record = qlr_window_position::Encode(frame);
    // Four bytes an edge, highest first: 120 is 0x78, 620 is 0x026C and 1010 is 0x03F2. The
    // negative left edge is in two's complement, so -8 becomes FF FF FF F8.
    const RecordBytes expected{0x00, 0x00, 0x00, 0x78, 0xFF, 0xFF, 0xFF, 0xF8,
                         0x00, 0x00, 0x02, 0x6C, 0x00, 0x00, 0x03, 0xF2};
    EXPECT_EQ(RecordBytes(record.begin(), record.end()), expected);
    PaneRect back{};
    ASSERT_TRUE(qlr_window_position::Decode(expected.data(), 16, back));
    EXPECT_TRUE(SameFrame(back, frame));
}

TEST(QLRWindowPositionRecord, DamagedRecordsAreRefusedAndLeaveTheFrame) {
    const struct {
        const char* what;
        RecordBytes bytes;
    } cases[] = {
        {"short", {0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 1, 0, 0, 0, 1}},
        {"long", {0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 1, 0, 0, 0, 1, 0, 0}},
        {"empty", {}},
        {"no height", {0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 1, 0}},
        {"inverted width", {0, 0, 0, 10, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 10}},
        {"beyond the screen's coordinates", {0, 0, 0, 10, 0, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled beforehand to show that a refusal writes nothing. The first rows have 15, 17 and
        // 0 bytes instead of 16. The others have the right length but bad edges: top and bottom
        // both 10, left 256 against right 10, and a bottom of 0x00010000 = 65536, more than 16
        // bits hold.
        PaneRect frame{1, 2, 3, 4};
        EXPECT_FALSE(qlr_window_position::Decode(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()), frame));
        EXPECT_TRUE(SameFrame(frame, PaneRect{1, 2, 3, 4}));
    }
}

TEST_F(WindowPositionTest, AFrameLeftAtClosingComesBackAtTheNextOpening) {
    const PaneRect moved{130, 170, 530, 770};
    std::unique_ptr<WindowedModule> module;
    QLRWindow* window = OpenWindow(module);
    EXPECT_EQ(window->GetCurrentId(), kModuleID);
    window->SetFrameRect(moved);
    PaneRect left;
    // What the window reports is compared, not the frame asked for, since the window system may
    // have adjusted it.
    window->GetFrameRect(left);
    // Closing the module closes its window.
    module.reset();

    ASSERT_TRUE(positions.Exists(kModuleID));
    const qlr_window_position::Record expected = qlr_window_position::Encode(left);
    EXPECT_EQ(StoredBytes(positions, kModuleID), RecordBytes(expected.begin(), expected.end()));

    window = OpenWindow(module);
    PaneRect reopened;
    window->GetFrameRect(reopened);
    EXPECT_TRUE(SameFrame(reopened, left));
}

TEST_F(WindowPositionTest, AStoredRecordPlacesTheWindowUnderItsOwnIdOnly) {
    // The edges read 100, 60, 0x01F4 = 500 and 0x02BC = 700. The record lies under 2001, the id
    // handed to the window, so closing must leave nothing under the module's own id.
    StoreBytes(positions, 2001, {0, 0, 0, 100, 0, 0, 0, 60, 0, 0, 1, 0xF4, 0, 0, 2, 0xBC});
    std::unique_ptr<WindowedModule> module;
    QLRWindow* window = OpenWindow(module, 2001);
    PaneRect frame;
    window->GetFrameRect(frame);
    EXPECT_TRUE(SameFrame(frame, PaneRect{100, 60, 500, 700}));
    module.reset();
    EXPECT_FALSE(positions.Exists(kModuleID));
}

TEST_F(WindowPositionTest, ADamagedRecordIsIgnoredAndReplacedAtClosing) {
    // One record is half the length; the other has all 16 bytes, but its edges are equal and
    // enclose nothing. Both must be refused, leaving the window a usable size, and a full record
    // must stand there after closing.
    for (const RecordBytes& damaged : {RecordBytes{0, 0, 0, 100, 0, 0, 0, 60}, RecordBytes(16, 0)}) {
        StoreBytes(positions, kModuleID, damaged);
        std::unique_ptr<WindowedModule> module;
        QLRWindow* window = OpenWindow(module);
        EXPECT_FALSE(window->RestorePosition());
        PaneRect frame;
        window->GetFrameRect(frame);
        EXPECT_GT(frame.bottom, frame.top);
        EXPECT_GT(frame.right, frame.left);
        module.reset();
        EXPECT_EQ(positions.GetResourceSize(kModuleID), 16u);
    }
}

TEST_F(WindowPositionTest, AWindowMadeWithoutAPlaceOpensCentredUntilItHasOneKept) {
    const platform::ViewRect screen = platform::GetMainScreenVisibleFrame();
    // Takes each direction by itself. On a screen 1000 wide starting at 0, a frame from 300 to 700
    // has its middle at 500 and is off by 0. A frame as wide as the screen or wider is measured
    // from the left edge instead. One unit is allowed for rounding.
    const auto centred = [&screen](const PaneRect& frame) {
        // Each way it fits, the middle of the screen's free area; where it does not, its start.
        const double across = frame.right - frame.left < screen.width ? (frame.left + frame.right) / 2.0 - (screen.x + screen.width / 2)
                                                                      : frame.left - screen.x;
        const double down = frame.bottom - frame.top < screen.height ? (frame.top + frame.bottom) / 2.0 - (screen.y + screen.height / 2)
                                                                     : frame.top - screen.y;
        return std::abs(across) <= 1 && std::abs(down) <= 1;
    };
    // As a group analysis opened without a host makes its window.
    const auto open = [this](std::unique_ptr<WindowedModule>& module) {
        module = std::make_unique<WindowedModule>(&positions, kModuleID);
        Str255 none{};
        QLRWindow* window = QLRWindow::MakeOwnWindow(module.get(), none);
        // This way of making a window takes no position set, so it is given one here, before the
        // window is shown.
        window->SetPositionSet(&positions);
        window->Show();
        PaneRect frame;
        window->GetFrameRect(frame);
        return std::make_pair(window, frame);
    };
    std::unique_ptr<WindowedModule> module;
    auto [window, frame] = open(module);
    EXPECT_TRUE(centred(frame)) << frame.top << "," << frame.left << " " << frame.bottom << "," << frame.right;
    // A window left at the origin could pass as centred if it filled the screen, so the corner is
    // ruled out separately.
    EXPECT_FALSE(frame.top == 0 && frame.left == 0);

    // Once a place is kept, it opens there, even at the corner.
    window->SetFrameRect(PaneRect{0, 0, 300, 400});
    PaneRect left;
    window->GetFrameRect(left);
    module.reset();
    // The first window went with its module, so the place can only come from the set. The corner
    // is a valid place and must not be taken for a missing one.
    const PaneRect reopened = open(module).second;
    EXPECT_TRUE(SameFrame(reopened, left));
}

TEST_F(WindowPositionTest, AWindowWithoutASetStoresNothing) {
    WindowedModule module(nullptr, kModuleID);
    QLRWindow* window = QLRWindow::MakeModuleWindow(module);
    module.SetWindow(window);
    window->Show();
    EXPECT_FALSE(window->RestorePosition());
    // Called directly and not left to the closing: without a set it must do nothing. The fixture's
    // set was never given to this module and has to stay empty.
    window->SavePosition();
    EXPECT_EQ(positions.CountResources(), 0);
}

}  // namespace
