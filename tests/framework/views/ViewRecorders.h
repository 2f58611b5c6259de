#pragma once
// Views that note the calls their controller makes, into a log that outlives them.

#include "framework/graphics/CPGraphicEnv.h"
#include "framework/views/CPScrollerView.h"
#include "framework/views/CPView.h"
#include "platform/graphics/qt/PainterContext.h"
#include "platform/views/PlatformView.h"

#include "tests/testing/RecordingContext.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace testing_views {

struct PaneCall {
    std::string name;
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;
    std::int32_t d = 0;
};

using PaneLog = std::vector<PaneCall>;

inline std::vector<PaneCall> CallsNamed(const PaneLog& log, const std::string& name) {
    std::vector<PaneCall> found;
    for (const PaneCall& call : log)
        if (call.name == name)
            found.push_back(call);
    return found;
}

// Notes Draw (area height, width), Click (h, v, button, count; modifiers apart), HandleKey,
// AdjustCursor, GetHelpText, Idle and FrameChanged.
template <typename Base>
class Recording : public Base {
public:
    template <typename... Args>
    explicit Recording(PaneLog* log, Args... args) : Base(args...), mLog(log) {}

    void Draw(CPGraphicEnv*, const PaneRect& area, const PaneRect&) override {
        mLog->push_back({"Draw", area.bottom, area.right});
    }
    bool Click(CPGraphicEnv*, PanePoint point, std::int16_t button, std::int16_t count, std::uint16_t modifiers) override {
        mLog->push_back({"Click", point.h, point.v, button, count});
        lastModifiers = modifiers;
        return true;
    }
    bool HandleKey(unsigned char key, std::uint16_t modifiers) override {
        mLog->push_back({"HandleKey", key, modifiers});
        return takesKeys;
    }
    void AdjustCursor(PanePoint point, PaneRect& area) override {
        mLog->push_back({"AdjustCursor", point.h, point.v});
        Base::AdjustCursor(point, area);
    }
    bool GetHelpText(PanePoint point, CPPString& text, PaneRect& area) override {
        mLog->push_back({"GetHelpText", point.h, point.v});
        Base::GetHelpText(point, text, area);
        if (!helpText.empty())
            text = CPPString::FromCString(helpText.c_str());
        return !helpText.empty();
    }
    void Idle() override { mLog->push_back({"Idle"}); }
    void FrameChanged(std::int32_t width, std::int32_t height) override {
        mLog->push_back({"FrameChanged", width, height});
        Base::FrameChanged(width, height);
    }

    QWidget* Widget() { return this->GetNSView()->GetWidget(); }

    bool takesKeys = false;
    std::string helpText;
    std::uint16_t lastModifiers = 0;

protected:
    PaneLog* mLog;
};

using RecordingView = Recording<CPView>;

// A scrolling view that also notes its scroll hooks, and that lives in a scroller when given one.
class RecordingScrollingView : public Recording<CPScrollingView> {
public:
    RecordingScrollingView(PaneLog* log, CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                           std::int32_t width, std::int32_t height, CPScrollerView* scroller = nullptr)
        : Recording<CPScrollingView>(log, nullptr, parent, id, left, top, width, height, 0u), mScroller(scroller) {}

    CPScrollerView* GetScrollerView() override { return mScroller; }
    void ScrolledTo(std::int16_t h, std::int16_t v, bool) override { mLog->push_back({"ScrolledTo", h, v}); }
    void ScrolledBy(std::int32_t dh, std::int32_t dv, bool) override { mLog->push_back({"ScrolledBy", dh, dv}); }

private:
    CPScrollerView* mScroller;
};

// Records what one widget paints, for as long as it lives.
class PaintRecorder {
public:
    explicit PaintRecorder(QWidget* widget) : mWidget(widget) {
        platform::SetPaintTap([this](QWidget* painted) { return painted == mWidget ? &context : nullptr; });
    }
    ~PaintRecorder() { platform::SetPaintTap(nullptr); }
    PaintRecorder(const PaintRecorder&) = delete;
    PaintRecorder& operator=(const PaintRecorder&) = delete;

    RecordingContext context;

private:
    QWidget* mWidget;
};

}  // namespace testing_views
