/*
 * Gives the form tests a probe whose overrides note a call and then pass it on to CPFormView, so
 * the form keeps its normal behaviour. Tests read the public lists and counters afterwards and
 * clear them when they need a fresh start. The helpers turn frames, widgets and command states
 * into plain values to compare or print. The free functions are inline so that several test
 * sources can include them.
 */
#pragma once
// Small forms built in code for the form tests: a form that records the actions it is told and
// the records it loads and saves, shown in a host pane.

#include "framework/dialogs/CPFormView.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "platform/views/PlatformView.h"

#include <QWidget>

#include <ostream>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_forms {

// Equality here and the stream operator at the end let EXPECT_EQ compare whole vectors of actions
// and print them on failure.
struct Action {
    std::int32_t itemID;
    std::int16_t event;
    bool operator==(const Action& other) const { return itemID == other.itemID && event == other.event; }
};

class RecordingForm : public CPFormView {
public:
    // Expected numbers in the tests rest on the width of 500, which puts the right margin at 485.
    // Virtual calls made while the base constructor runs do not reach the overrides below.
    RecordingForm(CPPaneContainer* parent, CPFormView* parentForm = nullptr, std::int32_t width = 500,
                  std::int32_t height = 400)
        : CPFormView(nullptr, parent, 1, 0, 0, width, height, 0, parentForm) {}

    void LoadRecord() override {
        ++loads;
        // The hook runs before the base class loads, so it sees the form as it was before this
        // load. It is a plain function pointer, so a lambda given to it cannot capture.
        if (onLoad)
            onLoad();
        CPFormView::LoadRecord();
    }
    void SaveRecord() override {
        ++saves;
        CPFormView::SaveRecord();
    }
    void HandleItemAction(CPFormView* sender, CPFormViewItem* item, std::int16_t event) override {
        // Keeps the ID instead of the item pointer, so the list stays readable after the item is
        // deleted.
        actions.push_back(Action{item->GetItemID(), event});
        CPFormView::HandleItemAction(sender, item, event);
    }
    void UncheckRadioGroup(std::int16_t group, CPFormViewItem* except) override {
        uncheckedGroups.push_back(group);
        CPFormView::UncheckRadioGroup(group, except);
    }

    int loads = 0;
    int saves = 0;
    void (*onLoad)() = nullptr;
    std::vector<Action> actions;
    std::vector<std::int16_t> uncheckedGroups;
};

// Counts the 'CMDN' 1 messages of a broadcaster.
class StatusCounter : public CPListener {
public:
    // Counting starts here, so messages sent earlier are missed.
    explicit StatusCounter(CPBroadcaster& broadcaster) { broadcaster.AddListener(this); }
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
        if (kind == cp_command_message::kKind && number == cp_command_message::kStatusChanged)
            ++count;
    }
    int count = 0;
};

// The frame of an item's widget, as left, top, width, height.
struct WidgetFrame {
    int left;
    int top;
    int width;
    int height;
    bool operator==(const WidgetFrame& other) const {
        return left == other.left && top == other.top && width == other.width && height == other.height;
    }
};

// PaneRect holds edges, so sizes are differences: left 15 and right 95 give a width of 80.
inline WidgetFrame FrameOf(CPPane& pane) {
    PaneRect frame;
    pane.GetFrame(frame);
    return WidgetFrame{frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top};
}

// Top, left, bottom, right.
inline std::string RectText(const PaneRect& r) {
    return std::to_string(r.top) + " " + std::to_string(r.left) + " " + std::to_string(r.bottom) + " " +
           std::to_string(r.right);
}

inline QWidget* WidgetOf(CPPane& pane) {
    return pane.GetNSView()->GetWidget();
}

inline bool Enabled(CPCommandHandler& handler, std::int32_t command) {
    // Both flags start false, so a handler that leaves them alone reads as disabled. The return
    // value of ValidateCommand is dropped.
    bool enabled = false;
    bool marked = false;
    handler.ValidateCommand(command, enabled, marked);
    return enabled;
}

// Stands in the namespace of WidgetFrame so that gtest finds it by argument type when it prints a
// mismatch.
inline std::ostream& operator<<(std::ostream& out, const WidgetFrame& f) {
    return out << "(" << f.left << ", " << f.top << ", " << f.width << " x " << f.height << ")";
}
inline std::ostream& operator<<(std::ostream& out, const Action& a) {
    return out << "{item " << a.itemID << ", event " << a.event << "}";
}

}  // namespace testing_forms
