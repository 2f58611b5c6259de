#pragma once
// The print preview: the printable rendered once into a PDF document in memory, one PDF page per
// printed page, through the same job objects as a print; then only PDF pages are drawn. The pages
// are rendered in order and only as far as they are wanted: a build renders the first, the view
// asks for those it shows, rendered a few at a time from the run loop; each page rendered so also
// goes into a sheet of its own, shown until the document is whole. Printing or saving first
// renders the rest. The preview is a printable itself, so printing from it prints the PDF pages.
// It broadcasts 'PRVV': 1 after a page change, 2 after a zoom, 4 after a page setup.

#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPPrintable.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/views/CPScrollerView.h"
#include "framework/views/CPView.h"
#include "framework/views/CPWindow.h"
#include "platform/time/Timer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class PdfDocument;
class PdfFileWriter;
}  // namespace platform

class CPPrintPreviewScrollerView;
class CPPrintPreviewView;

namespace preview_command {
constexpr std::int32_t kSave = 6;
constexpr std::int32_t kFirstPage = 931;
constexpr std::int32_t kLastPage = 932;
constexpr std::int32_t kPreviousPage = 933;
constexpr std::int32_t kNextPage = 934;
constexpr std::int32_t kZoomIn = 935;
constexpr std::int32_t kZoomOut = 936;
constexpr std::int32_t kZoom200 = 937;
constexpr std::int32_t kZoom100 = 938;
constexpr std::int32_t kZoom50 = 939;
constexpr std::int32_t kZoom33 = 940;
}  // namespace preview_command

constexpr OSType kPreviewMessage = 0x50525656;  // 'PRVV'

class CPPrintPreview : public CPWindowOwner,
                       public CPPrintable,
                       public CPPrintHandler,
                       public CPBroadcaster,
                       public CPPlatformPrintPreview {
public:
    CPPrintPreview(CPCommandHandler* next, CPPrintable* printable, const CPPrintFormat& format, ConstStringPtr title);
    ~CPPrintPreview() override;

    bool FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) override;
    bool ObeyCommand(std::int32_t command) override;
    bool HandleKeyCommand(std::uint16_t character, std::uint16_t modifiers) override;

    // Without a host window, sets up the preview's own (made by the subclass): title, toolbar,
    // saved place, zoomed and shown. With build, renders the pages.
    void Open(CPWindow* hostWindow, CPPane* hostPane, bool build) override;
    // Lays the pages out anew and renders the first; the others follow as they are wanted. A
    // failure, then or later, keeps the previous document (none after a first build).
    virtual void BuildPages();
    // Renders the pages up to that one (all with 0) now; nothing once every page is rendered.
    void RenderPagesTo(std::int16_t last);
    // Renders the pages up to that one from the run loop, a few at a time, the view drawn anew
    // after each turn.
    void WantPagesTo(std::int16_t last);
    // Whether the page is rendered and can be shown.
    bool HasPage(std::int16_t page) const;
    // Pages laid out and not yet rendered.
    bool IsRenderingPages() const { return mRendering != nullptr; }
    std::int16_t CountRenderedPages() const { return mRendered; }
    // Pages asked for and still to come from the run loop.
    bool IsAwaitingPages() const { return mTimer != nullptr; }
    virtual void BeginDocument(CPPrintDoc* document);
    virtual void EndDocument();
    virtual void RenderPage(CPPrintSession* session, CPPrintDoc* document, CPPrintPage* page);
    virtual void DrawPdfPage(CPGraphicEnv* env, std::int16_t page, std::int16_t left, std::int16_t top,
                             std::int16_t width, std::int16_t height);
    virtual std::int16_t CountPages();
    virtual void GoToPage(std::int16_t page);
    virtual std::int16_t GetCurrentPage();
    virtual bool CanZoom(bool in);
    virtual void Zoom(bool in);
    // Levels -1 (1/3), 0 (1/2), 1 and 2; others are brought within.
    virtual void SetZoom(std::int16_t level);
    virtual std::int16_t GetZoom() { return mZoom; }
    virtual void DoPageSetup();
    // Writes the preview's PDF into the file the user names.
    virtual void DoSave();
    // 1 across, the page count down: printing the preview prints its PDF pages.
    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    // Renders every page, then prints the PDF pages.
    void DoPrint();

    // The scale of a zoom level.
    static double ZoomScale(std::int16_t level);
    double GetScale() const { return ZoomScale(mZoom); }
    std::int16_t GetPagesAcross() const { return mAcross; }
    std::int16_t GetPagesDown() const { return mDown; }
    bool IsAcrossFirst() const { return mAcrossFirst; }
    const Rect& GetKeptPageRect() const { return mPageRect; }
    const Rect& GetKeptPaperRect() const { return mPaperRect; }
    CPPrintFormat& GetPreviewFormat() { return mFormat; }
    ConstStringPtr GetTitle() const { return mTitle; }
    const platform::PdfDocument* GetPdfDocument() const { return mDocument.get(); }
    CPPrintPreviewView* GetPreviewView() const { return mView; }
    CPPrintPreviewScrollerView* GetScrollerView() const { return mScroller; }

private:
    friend class CPPrintPreviewView;
    friend class CPPrintPreviewScrollerView;
    struct Rendering;

    // Renders from the run loop.
    class PageTicker final : public platform::TimerTarget {
    public:
        explicit PageTicker(CPPrintPreview& preview) : mPreview(preview) {}
        void SpendIdleTime() override;

    private:
        CPPrintPreview& mPreview;
    };

    void RenderPages(std::int16_t last, bool sheets);

    CPPrintable* mPrintable;
    CPPrintFormat mFormat;
    CPPString mTitle;
    std::int16_t mAcross = 0;
    std::int16_t mDown = 0;
    bool mAcrossFirst = false;
    std::int16_t mPageCount = 0;
    Rect mPageRect{};
    Rect mPaperRect{};
    std::int16_t mZoom = 1;
    CPPrintPreviewScrollerView* mScroller = nullptr;
    CPPrintPreviewView* mView = nullptr;
    std::unique_ptr<platform::PdfFileWriter> mWriter;
    std::unique_ptr<platform::PdfDocument> mDocument;
    std::vector<std::uint8_t> mPdfData;
    // While pages are still to render: the job's objects, the pages rendered, each one's sheet.
    std::unique_ptr<Rendering> mRendering;
    std::int16_t mRendered = 0;
    std::int16_t mWanted = 0;
    bool mSheets = false;
    std::vector<std::unique_ptr<platform::PdfDocument>> mSheetPages;
    PageTicker mTicker{*this};
    std::unique_ptr<platform::RunLoopTimer> mTimer;
};

// The sheets on a grey ground, each showing its PDF page.
class CPPrintPreviewView : public CPScrollingView, public CPListener {
public:
    CPPrintPreviewView(CPPrintPreview* preview, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                       std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                       std::uint32_t resizeFlags);
    ~CPPrintPreviewView() override;

    void AdjustCursor(PanePoint point, PaneRect& area) override;
    bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
               std::uint16_t modifiers) override;
    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
    CPScrollerView* GetScrollerView() override;

    virtual void ShowPage(std::int16_t page);
    virtual std::int16_t GetCurrentPage();
    virtual void UpdateSize();
    // What shows of the view's image.
    Rect GetShownArea();
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    // The scroll position and unit, and the frame of what shows.
    struct ShownPlace {
        std::int64_t h = 0;
        std::int64_t v = 0;
        std::int64_t unitH = 1;
        std::int64_t unitV = 1;
        PaneRect frame{};
    };
    ShownPlace GetShownPlace();

    CPPrintPreview* mPreview;
};

// Scrolls the preview's view ten times the step it is given.
class CPPrintPreviewScrollerView : public CPScrollerView {
public:
    CPPrintPreviewScrollerView(CPPrintPreview* preview, CPPaneContainer* window, CPPaneContainer* parent,
                               std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                               std::int32_t height, std::uint32_t resizeFlags);
    ~CPPrintPreviewScrollerView() override;

    CPScrollingView* GetMainScrollingView() override;
    void ScrollBy(std::int32_t dh, std::int32_t dv, bool redraw) override;

private:
    CPPrintPreview* mPreview;
};
