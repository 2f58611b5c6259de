/*
 * Renders a printable's pages into a PDF held in memory and shows them as a scrollable, zoomable
 * grid of sheets. BuildPages asks for the page range, opens a PDF writer and renders page 1; later
 * pages come from an idle timer when Draw meets a blank sheet, or at once when saving or printing
 * needs the whole document. Until the last page is done, the view reads one-page PDFs from
 * mSheetPages; afterwards it reads mDocument. The view and the scroller register themselves in the
 * preview, and the preview's broadcasts make the view resize or redraw.
 */
#include "framework/graphics/CPPrintPreview.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"
#include "platform/graphics/PdfDocument.h"
#include "platform/graphics/TeeGraphicsContext.h"
#include "platform/graphics/PrintPanels.h"
#include "platform/views/CocoaScrollerViewController.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>

namespace {

constexpr std::int32_t kPageSetup = 8;
constexpr std::int32_t kPrint = 9;
constexpr std::int32_t kPrintPreview = 930;

// Keys by character code.
constexpr std::uint16_t kHome = 1;
constexpr std::uint16_t kEnd = 4;
constexpr std::uint16_t kPageUp = 11;
constexpr std::uint16_t kPageDown = 12;
constexpr std::uint16_t kLeft = 28;
constexpr std::uint16_t kRight = 29;
constexpr std::uint16_t kUp = 30;
constexpr std::uint16_t kDown = 31;
constexpr std::uint16_t kEscape = 27;

// Open numbers the buttons from 1 in table order, so moving a row changes its id. In the table a
// literal is split after an escape such as \x8E where the next letter, c or d, is itself a hex
// digit and would be read as part of the escape.
struct ToolbarButton {
    const char* label;
    const char* toolTip;
    const char* image;
    std::int32_t command;
};

// The labels in Mac Roman.
constexpr ToolbarButton kToolbar[] = {
    {"Imprimer", "Imprimer", "print.tiff", kPrint},
    {"Premi\x8Fre", "Premi\x8Fre page", "tb_page_first.tiff", preview_command::kFirstPage},
    {"Pr\x8E" "c\x8E" "dente", "Page pr\x8E" "c\x8E" "dente", "tb_page_previous.tiff", preview_command::kPreviousPage},
    {"Suivante", "Page suivante", "tb_page_next.tiff", preview_command::kNextPage},
    {"Derni\x8Fre", "Derni\x8Fre page", "tb_page_last.tiff", preview_command::kLastPage},
    {"Zoom avant", "Zoom avant", "tb_zoom_in.tiff", preview_command::kZoomIn},
    {"Zoom arri\x8Fre", "Zoom arri\x8Fre", "tb_zoom_out.tiff", preview_command::kZoomOut},
};

// Copies the text behind the length byte, which sits at index 0. Text beyond 255 bytes is cut,
// since one byte cannot hold a greater length.
CPPString Pascal(const char* text) {
    CPPString s;
    const std::size_t length = std::min<std::size_t>(std::strlen(text), 255);
    std::memcpy(s.GetPtr() + 1, text, length);
    s.SetLength(static_cast<unsigned char>(length));
    return s;
}

// Drops the fraction and pins the result to the 16-bit range, so 34480.7 gives 32767 instead of
// wrapping to a negative coordinate.
std::int16_t Trunc(double value) {
    return static_cast<std::int16_t>(std::clamp(std::trunc(value), -32768.0, 32767.0));
}

// The largest s with s * s <= n, so 12 gives 3 and 16 gives 4. The two loops correct a
// floating-point root that lands one off. n must not be negative.
std::int16_t IntegerSquareRoot(std::int32_t n) {
    std::int32_t s = static_cast<std::int32_t>(std::sqrt(static_cast<double>(n)));
    while (s * s > n)
        --s;
    while ((s + 1) * (s + 1) <= n)
        ++s;
    return static_cast<std::int16_t>(s);
}

}  // namespace

// The base class receives the address of mFormat before that member is constructed, so it must do
// no more than keep the pointer until this constructor has copied the format. The printable is
// held as a plain pointer and is used again for each page rendered later.
CPPrintPreview::CPPrintPreview(CPCommandHandler* next, CPPrintable* printable, const CPPrintFormat& format,
                               ConstStringPtr title)
    // The handler prints the preview on the preview's own format, made just after it.
    : CPWindowOwner(next), CPPrintHandler(this, &mFormat), mPrintable(printable), mFormat(format) {
    if (title != nullptr)
        mTitle.Assign(title);
}

CPPrintPreview::~CPPrintPreview() = default;

// Levels 2, 1, 0 and -1 give the scales 2, 1, 1/2 and 1/3.
double CPPrintPreview::ZoomScale(std::int16_t level) {
    return level >= 1 ? static_cast<double>(level) : 1.0 / (2 - level);
}

// The title, toolbar and window position are set up when no host window is given, as the preview
// then has a window of its own. Inside a host window these steps are skipped and just the pages
// are built.
void CPPrintPreview::Open(CPWindow* hostWindow, CPPane*, bool build) {
    if (hostWindow == nullptr) {
        if (CPWindow* window = GetWindow()) {
            window->SetTitle(mTitle);
            window->PrepareToolbar(Pascal("PrintPreview"));
            std::int16_t id = 1;
            for (const ToolbarButton& button : kToolbar)
                window->AddToolbarButton(id++, Pascal(button.label), Pascal(button.toolTip), Pascal(button.image),
                                         button.command, true);
            window->InstallToolbar();
            window->RestorePosition();
            window->Zoom(true);
            window->Show();
        }
    }
    if (build)
        BuildPages();
}

// The job's objects while pages are still to render.
struct CPPrintPreview::Rendering {
    // The members are built in declaration order and each takes the addresses of those before it,
    // so session, document and documentSession must stay in this order. Destruction runs the other
    // way and closes the document session first.
    Rendering(CPPrintPreview* preview, std::int16_t across, std::int16_t down, std::int16_t count)
        : session(preview, &preview->mFormat, true),
          document(&session, &preview->mFormat, across, down, 1, count),
          documentSession(preview, &session, &document, &preview->mFormat) {}

    CPPrintSession session;
    CPPrintDoc document;
    CPPrintDocSession documentSession;
};

// Starts a new build and renders its first page. mDocument is left alone here until a new document
// is complete, so a failure still has something to show.
void CPPrintPreview::BuildPages() {
    PushCursorKind(2);
    {
        // The pages still to come of a previous build are left with their document, which is
        // no failed build's to show again.
        mTimer.reset();
        // A writer left behind with no rendering under way marks a failed build, which
        // BeginDocument reads back. Dropping the writer here keeps an abandoned build from being
        // taken for one.
        if (mRendering)
            mWriter.reset();
        mRendering.reset();
        mSheetPages.clear();
        mRendered = 0;
        mWanted = 0;
        mPageRect = mFormat.GetPageRect();
        std::uint16_t across = 1;
        std::uint16_t down = 1;
        bool acrossFirst = false;
        mPrintable->GetPageRange(mPageRect, across, down, acrossFirst);
        mAcross = static_cast<std::int16_t>(across);
        mDown = static_cast<std::int16_t>(down);
        mAcrossFirst = acrossFirst;
        mPageCount = static_cast<std::int16_t>(mAcross * mDown);
        mPaperRect = mFormat.GetPaperRect();
        // A range with no pages starts no rendering, and CountPages then goes by the document
        // already held.
        if (mPageCount >= 1) {
            try {
                // The job gets the across and down counts the printable reported, before they are
                // changed below for the layout on screen.
                auto rendering = std::make_unique<Rendering>(this, mAcross, mDown, mPageCount);
                BeginDocument(&rendering->document);
                // A long strip is laid out as a near square.
                if ((mAcross == 1 && mDown > 10) || (mAcross > 10 && mDown == 1)) {
                    const std::int32_t n = mPageCount;
                    // s is the root rounded up and q the number of lines of s needed to hold n
                    // pages. For 13 pages in a strip, the root 3 is raised to 4, and 13 / 4 = 3 is
                    // raised to 4 because 12 < 13. The 4 by 4 grid then has three empty cells,
                    // which Draw skips.
                    std::int32_t s = IntegerSquareRoot(n);
                    if (s * s < n)
                        ++s;
                    std::int32_t q = n / s;
                    if (q * s < n)
                        ++q;
                    mAcross = static_cast<std::int16_t>(mAcrossFirst ? s : q);
                    mDown = static_cast<std::int16_t>(mAcrossFirst ? q : s);
                }
                // The member must be set before RenderPages, which returns at once without it.
                mRendering = std::move(rendering);
                // A null entry stands for a page that has no sheet yet; HasPage tests for it.
                mSheetPages.resize(static_cast<std::size_t>(mPageCount));
                RenderPages(1, true);
            } catch (...) {
                // The previous document stays shown.
            }
        }
        // The view takes its new size before GoToPage scrolls it, because the scroll position
        // belongs to the new grid.
        if (mView != nullptr)
            mView->UpdateSize();
        GoToPage(1);
        PopCursor();
    }
}

// Renders in page order from the one after mRendered up to last; a last outside 1 to mPageCount,
// such as 0, means all pages. With sheets set, each page is also kept as a one-page PDF for the
// view. Exceptions end here and are not passed to the caller.
void CPPrintPreview::RenderPages(std::int16_t last, bool sheets) {
    if (!mRendering)
        return;
    if (last < 1 || last > mPageCount)
        last = mPageCount;
    // mSheets carries the choice to RenderPage for the length of this call, so the former value is
    // put back on the way out.
    const bool kept = mSheets;
    mSheets = sheets;
    try {
        while (mRendering && mRendered < last) {
            const auto number = static_cast<std::int16_t>(mRendered + 1);
            std::int16_t column = 1;
            std::int16_t row = 1;
            GetPageGridPosition(number, mAcross, mDown, mAcrossFirst, column, row);
            CPPrintPage page(&mRendering->session, &mRendering->document, &mFormat, number, column, row);
            CPPrintPageSession pageSession(this, &mRendering->session, &mRendering->document, &page, &mFormat);
            RenderPage(&mRendering->session, &mRendering->document, &page);
            // Counted after RenderPage has returned, so a page that throws is not taken as
            // rendered.
            mRendered = number;
        }
        // With the last page done the document takes over from the sheets. EndDocument runs while
        // the job's objects still exist; clearing mRendering then switches HasPage, CountPages and
        // DrawPdfPage to mDocument.
        if (mRendering && mRendered >= mPageCount) {
            EndDocument();
            mRendering.reset();
            mSheetPages.clear();
            mTimer.reset();
        }
    } catch (...) {
        // The previous document comes back, as after a failure while building.
        mRendering.reset();
        mSheetPages.clear();
        mTimer.reset();
        BroadcastMessage(kPreviewMessage, 1, nullptr);
    }
    mSheets = kept;
}

// Makes no single sheets. The callers here pass 0, which completes the document, and the view then
// needs none.
void CPPrintPreview::RenderPagesTo(std::int16_t last) {
    if (!mRendering)
        return;
    PushCursorKind(2);
    RenderPages(last, false);
    PopCursor();
}

// Called from Draw, so it renders nothing itself and leaves the work to a timer. mWanted can grow
// but not shrink during a build, and is held to the page count; a timer already running is kept.
void CPPrintPreview::WantPagesTo(std::int16_t last) {
    if (!mRendering)
        return;
    mWanted = std::max(mWanted, std::min(last, mPageCount));
    if (mRendered < mWanted && !mTimer)
        mTimer = std::make_unique<platform::RunLoopTimer>(mTicker, std::chrono::milliseconds(0), true);
}

// Called by the timer that WantPagesTo starts, through mTicker.
void CPPrintPreview::PageTicker::SpendIdleTime() {
    // A turn renders pages for a few hundredths of a second, at least one, so that the run loop
    // goes on answering.
    CPPrintPreview& preview = mPreview;
    // The time is checked after each page, so one slow page may overrun the 30 milliseconds, but
    // no further page is begun in that turn.
    const auto start = std::chrono::steady_clock::now();
    do {
        preview.RenderPages(static_cast<std::int16_t>(preview.mRendered + 1), true);
    } while (preview.mRendering && preview.mRendered < preview.mWanted &&
             std::chrono::steady_clock::now() - start < std::chrono::milliseconds(30));
    // Stops once the wanted pages are there. The redraw below shows them, and Draw asks again if
    // other blank sheets are in sight.
    if (!preview.mRendering || preview.mRendered >= preview.mWanted)
        preview.mTimer.reset();
    if (preview.mView != nullptr)
        preview.mView->Invalidate();
}

// Tells whether a page can be drawn now, not whether it exists: during rendering a page counted by
// CountPages may still have no sheet.
bool CPPrintPreview::HasPage(std::int16_t page) const {
    if (page < 1)
        return false;
    if (mRendering)
        return page <= static_cast<std::int16_t>(mSheetPages.size()) && mSheetPages[page - 1] != nullptr;
    return mDocument != nullptr && page <= mDocument->PageCount();
}

// Opens the writer for a new document at the format's paper size, after dealing with one left over
// from a build that threw.
void CPPrintPreview::BeginDocument(CPPrintDoc* document) {
    const Rect paper = document->GetFormat()->GetPaperRect();
    if (mWriter) {
        // A build that failed: what it made is read back, as the platform's context would give it.
        mWriter->Finish();
        // If the data cannot be opened, the earlier document and its bytes stay. Otherwise both
        // are replaced together, because DoSave writes the bytes while the view draws the
        // document.
        if (auto failed = platform::PdfDocument::OpenData(mWriter->GetData())) {
            mPdfData = mWriter->GetData();
            mDocument = std::move(failed);
        }
        mWriter.reset();
    }
    mWriter = std::make_unique<platform::PdfFileWriter>(paper.right - paper.left, paper.bottom - paper.top);
}

// Closes the PDF and keeps it twice: mPdfData as the bytes to save, mDocument as the opened form
// to draw. Clearing the writer marks the build as properly ended.
void CPPrintPreview::EndDocument() {
    if (!mWriter)
        return;
    mWriter->Finish();
    mPdfData = mWriter->GetData();
    mDocument = platform::PdfDocument::OpenData(mPdfData);
    mWriter.reset();
}

// Draws one page of the printable into the running document and, when sheets are wanted, through a
// tee into a one-page PDF as well, so the printable is asked to draw just once.
void CPPrintPreview::RenderPage(CPPrintSession*, CPPrintDoc* document, CPPrintPage* page) {
    if (!mWriter)
        return;
    platform::PageBox paper;
    platform::PageBox box;
    Rect paperRect = document->GetFormat()->GetPaperRect();
    // When the format supplies adjusted rectangles, its paper box replaces the plain paper
    // rectangle as the bounds given to the environment.
    if (document->GetFormat()->GetAdjustedRects(paper, box))
        paperRect = Rect{Trunc(paper.top), Trunc(paper.left), Trunc(paper.bottom), Trunc(paper.right)};
    platform::GraphicsContext* context = mWriter->BeginPage();
    if (context == nullptr)
        throw CPException::FromCode(cp_print::kPrintFailed);
    // Closes the page even when PrintPage throws. It is declared after env and so destroyed before
    // it, which takes the environment's address out of the page while the environment still
    // exists.
    struct PageEnd {
        platform::PdfFileWriter& writer;
        CPPrintPage* page;
        ~PageEnd() {
            page->SetGraphicEnv(nullptr);
            writer.EndPage();
        }
    };
    // The page shown before the document is whole: the same drawing into a sheet of its own.
    const std::int16_t number = page->GetPageNumber();
    // Both are declared outside the drawing scope because the environment may draw through the tee
    // until it is destroyed.
    std::unique_ptr<platform::PdfFileWriter> sheet;
    std::optional<platform::TeeGraphicsContext> both;
    if (mSheets && mRendering && number >= 1 && number <= static_cast<std::int16_t>(mSheetPages.size())) {
        const Rect sheetPaper = document->GetFormat()->GetPaperRect();
        sheet = std::make_unique<platform::PdfFileWriter>(sheetPaper.right - sheetPaper.left,
                                                          sheetPaper.bottom - sheetPaper.top);
        // If no sheet context can be had, the page still goes into the document. Its entry in
        // mSheetPages stays null and the view leaves that sheet blank until the document is
        // complete.
        if (platform::GraphicsContext* sheetContext = sheet->BeginPage())
            context = &both.emplace(*context, *sheetContext);
        else
            sheet.reset();
    }
    {
        CPQuartzPrintGraphicEnv env(context, paperRect);
        PageEnd end{*mWriter, page};
        page->SetGraphicEnv(&env);
        mPrintable->PrintPage(document, page, &env, mPageRect);
    }
    // This comes after the scope above, so the environment is gone before the sheet's data is
    // closed and read.
    if (sheet && sheet->Finish())
        mSheetPages[number - 1] = platform::PdfDocument::OpenData(sheet->GetData());
}

// A kept sheet is a PDF of its own, so its page number is 1 whatever the page; the finished
// document takes the real number. A page not yet rendered draws nothing.
void CPPrintPreview::DrawPdfPage(CPGraphicEnv* env, std::int16_t page, std::int16_t left, std::int16_t top,
                                 std::int16_t width, std::int16_t height) {
    const Rect rect{top, left, static_cast<std::int16_t>(top + height), static_cast<std::int16_t>(left + width)};
    if (!mRendering) {
        env->DrawPDFPage(mDocument.get(), rect, page);
    } else if (HasPage(page)) {
        env->DrawPDFPage(mSheetPages[page - 1].get(), rect, 1);
    }
}

// While rendering this is the planned count, so the page commands and the grid cover pages that
// are still to come.
std::int16_t CPPrintPreview::CountPages() {
    if (mRendering)
        return mPageCount;
    return mDocument ? static_cast<std::int16_t>(mDocument->PageCount()) : 0;
}

// Limits the page at the upper end here; ShowPage ignores anything below 1, including the 0 that
// an empty document gives. The message makes the view redraw.
void CPPrintPreview::GoToPage(std::int16_t page) {
    const std::int16_t count = CountPages();
    if (page >= count)
        page = count;
    if (mView != nullptr)
        mView->ShowPage(page);
    BroadcastMessage(kPreviewMessage, 1, nullptr);
}

std::int16_t CPPrintPreview::GetCurrentPage() {
    return mView != nullptr ? mView->GetCurrentPage() : 1;
}

// Levels run from -1 to 2, so zooming in ends at 2 and zooming out at -1.
bool CPPrintPreview::CanZoom(bool in) {
    return in ? mZoom < 2 : mZoom >= 0;
}

void CPPrintPreview::Zoom(bool in) {
    if (in)
        SetZoom(mZoom < 2 ? static_cast<std::int16_t>(mZoom + 1) : 2);
    else
        SetZoom(mZoom >= 1 ? static_cast<std::int16_t>(mZoom - 1) : -1);
}

// Scales the scroll position by the ratio of the two scales so that the same part stays in sight:
// going from level 1 to level 0, position 300 becomes 300 * 0.5 / 1 = 150. The old level is needed
// for this, so mZoom changes afterwards, and message 2 then has the view work out its new size.
void CPPrintPreview::SetZoom(std::int16_t level) {
    level = std::clamp<std::int16_t>(level, -1, 2);
    const double now = ZoomScale(level);
    const double before = ZoomScale(mZoom);
    if (mView != nullptr) {
        std::int64_t h = 0;
        std::int64_t v = 0;
        mView->GetScrollPosition(h, v);
        mView->SetScrollPosition(static_cast<std::int32_t>(std::trunc(h * now / before)),
                                 static_cast<std::int32_t>(std::trunc(v * now / before)), true);
    }
    mZoom = level;
    BroadcastMessage(kPreviewMessage, 2, nullptr);
}

void CPPrintPreview::DoPageSetup() {
    mFormat.RunPageSetup(GetWindow());
    BroadcastMessage(kPreviewMessage, 4, nullptr);
}

// The file is chosen first, so cancelling does not cost the rendering of the remaining pages. The
// document must then be complete, because mPdfData is filled when the writer is finished.
void CPPrintPreview::DoSave() {
    CPFileSpec chosen;
    bool replace = true;
    if (!ChooseSaveFile(Pascal(""), Pascal(""), nullptr, 0x50444620 /* 'PDF ' */, chosen, replace, 0))
        return;
    RenderPagesTo(0);
    if (!mDocument)
        return;
    const std::vector<std::uint8_t>& bytes = mPdfData;
    std::ofstream out(FileSpecToPath(chosen), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Also catches a file that could not be opened, as writing to a failed stream leaves its
    // failure state set.
    if (!out)
        throw CPException::FromCode(-36);
}

void CPPrintPreview::DoPrint() {
    RenderPagesTo(0);
    if (CountPages() > 0)
        Print(true);
}

// The preview is itself printed as a single column with one row for each page of the PDF, whatever
// grid the view uses. The rendering is completed first so that the count and the pages come from
// the finished document.
void CPPrintPreview::GetPageRange(const Rect&, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) {
    RenderPagesTo(0);
    across = 1;
    down = static_cast<std::uint16_t>(std::max<std::int16_t>(0, CountPages()));
    acrossFirst = mAcrossFirst;
}

// The page number of the print job is the page number in the PDF, which holds because GetPageRange
// reports one row for each page.
void CPPrintPreview::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    DrawPdfPage(env, page->GetPageNumber(), pageRect.left, pageRect.top,
                static_cast<std::int16_t>(pageRect.right - pageRect.left),
                static_cast<std::int16_t>(pageRect.bottom - pageRect.top));
}

bool CPPrintPreview::FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) {
    const std::int16_t current = GetCurrentPage();
    switch (command) {
    case preview_command::kSave:
        enabled = true;
        return true;
    case kPageSetup:
    case kPrintPreview:
        enabled = false;
        return true;
    case kPrint:
        enabled = CountPages() > 0;
        return true;
    case preview_command::kFirstPage:
    case preview_command::kPreviousPage:
        enabled = current > 1;
        return true;
    case preview_command::kLastPage:
    case preview_command::kNextPage:
        enabled = current < CountPages();
        return true;
    case preview_command::kZoomIn:
        enabled = CanZoom(true);
        return true;
    case preview_command::kZoomOut:
        enabled = CanZoom(false);
        return true;
    case preview_command::kZoom200:
    case preview_command::kZoom100:
    case preview_command::kZoom50:
    case preview_command::kZoom33:
        enabled = true;
        // The same formula serves ObeyCommand: kZoom100 gives level 1, a command one lower gives
        // 2, one higher gives 0 and two higher gives -1. The numbering of the zoom commands must
        // keep this order.
        checked = mZoom == static_cast<std::int16_t>(preview_command::kZoom100 + 1 - command);
        return true;
    default:
        return CPWindowOwner::FindCommandStatus(command, enabled, checked);
    }
}

bool CPPrintPreview::ObeyCommand(std::int32_t command) {
    switch (command) {
    case preview_command::kSave:
        DoSave();
        return true;
    case kPageSetup:
        DoPageSetup();
        return true;
    case kPrint:
        DoPrint();
        return true;
    // Taken without any action, so that the command is not passed on to the base class from within
    // a preview.
    case kPrintPreview:
        return true;
    case preview_command::kFirstPage:
        GoToPage(1);
        return true;
    case preview_command::kLastPage:
        GoToPage(CountPages());
        return true;
    case preview_command::kPreviousPage:
        GoToPage(static_cast<std::int16_t>(GetCurrentPage() - 1));
        return true;
    case preview_command::kNextPage:
        GoToPage(static_cast<std::int16_t>(GetCurrentPage() + 1));
        return true;
    case preview_command::kZoomIn:
        Zoom(true);
        return true;
    case preview_command::kZoomOut:
        Zoom(false);
        return true;
    case preview_command::kZoom200:
    case preview_command::kZoom100:
    case preview_command::kZoom50:
    case preview_command::kZoom33:
        SetZoom(static_cast<std::int16_t>(preview_command::kZoom100 + 1 - command));
        return true;
    default:
        return CPWindowOwner::ObeyCommand(command);
    }
}

// Turns a key into a command, which then runs if its status allows. A known key counts as handled
// even when its command is disabled, such as Page Up on page 1.
bool CPPrintPreview::HandleKeyCommand(std::uint16_t character, std::uint16_t) {
    std::int32_t command = 0;
    switch (character) {
    case kHome:
        command = preview_command::kFirstPage;
        break;
    case kEnd:
        command = preview_command::kLastPage;
        break;
    case kPageUp:
    case kLeft:
    case kUp:
        command = preview_command::kPreviousPage;
        break;
    case kPageDown:
    case kRight:
    case kDown:
        command = preview_command::kNextPage;
        break;
    case kEscape:
        // A preview in a window of its own is left as a dialog is; one shown inside another
        // window's pane leaves with that window's display.
        if (GetWindow() == nullptr)
            return false;
        command = cp_window::kCloseCommand;
        break;
    default:
        return false;
    }
    ProcessCommandIfEnabled(command);
    return true;
}

// The view.

CPPrintPreviewView::CPPrintPreviewView(CPPrintPreview* preview, CPPaneContainer* window, CPPaneContainer* parent,
                                       std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                                       std::int32_t height, std::uint32_t resizeFlags)
    : CPScrollingView(window, parent, id, left, top, width, height, resizeFlags), mPreview(preview) {
    // The preview keeps a plain pointer to its view, so the destructor has to take it back. It
    // does so just when the pointer is still its own, leaving a newer view in place. The preview
    // must outlive the view.
    mPreview->mView = this;
    mPreview->AddListener(this);
}

CPPrintPreviewView::~CPPrintPreviewView() {
    if (mPreview->mView == this)
        mPreview->mView = nullptr;
}

CPScrollerView* CPPrintPreviewView::GetScrollerView() {
    return mPreview->mScroller;
}

void CPPrintPreviewView::AdjustCursor(PanePoint, PaneRect&) {
    SetCursorKind(3);
}

bool CPPrintPreviewView::Click(CPGraphicEnv*, PanePoint, std::int16_t, std::int16_t, std::uint16_t) {
    return false;
}

// Each cell of the grid is the paper plus 20 in both directions. With paper 600 by 800, two across
// and three down, scale 1 gives 1240 by 2460 and scale 1/2 gives 620 by 1230.
void CPPrintPreviewView::UpdateSize() {
    const double s = mPreview->GetScale();
    const Rect& paper = mPreview->mPaperRect;
    const double w = paper.right - paper.left;
    const double h = paper.bottom - paper.top;
    const std::int16_t width = Trunc(s * ((w + 20) * mPreview->mAcross));
    const std::int16_t height = Trunc(s * ((h + 20) * mPreview->mDown));
    SetImageRect(PaneRect{0, 0, height, width}, true);
    // With a unit of 1, scroll positions are plain pixels.
    SetScrollUnit(1, 1);
    // The scroller lays its views out again for the new size, keeping its position.
    if (CPScrollerView* scroller = GetScrollerView())
        if (platform::CocoaScrollerViewController* controller = scroller->GetScrollerController())
            controller->SetAllViews();
}

// Scrolls to the corner of the page's cell, not of the sheet, which Draw places 10 further in.
// With paper 800 high at scale 1, row 3 starts at 820 * 2 = 1640. The divisors are kept at 1 or
// more so that a unit of 0 cannot divide by zero.
void CPPrintPreviewView::ShowPage(std::int16_t page) {
    if (mPreview->CountPages() < 1 || page < 1)
        return;
    std::int16_t column = 1;
    std::int16_t row = 1;
    GetPageGridPosition(page, mPreview->mAcross, mPreview->mDown, mPreview->mAcrossFirst, column, row);
    const double s = mPreview->GetScale();
    const Rect& paper = mPreview->mPaperRect;
    const double x = std::trunc(s * (paper.right - paper.left + 20) * (column - 1));
    const double y = s * (paper.bottom - paper.top + 20) * (row - 1);
    std::int64_t unitH = 1;
    std::int64_t unitV = 1;
    GetScrollUnit(unitH, unitV);
    SetScrollPosition(static_cast<std::int32_t>(x / std::max<std::int64_t>(1, unitH)),
                      static_cast<std::int32_t>(std::trunc(y) / std::max<std::int64_t>(1, unitV)), true);
}

// The callers unpack the result by position, so the order of the fields in ShownPlace must stay h,
// v, unitH, unitV, frame.
CPPrintPreviewView::ShownPlace CPPrintPreviewView::GetShownPlace() {
    ShownPlace place;
    GetScrollPosition(place.h, place.v);
    GetScrollUnit(place.unitH, place.unitV);
    // What shows of the view: the scroller's viewport when it has one.
    if (mPreview->mScroller != nullptr)
        mPreview->mScroller->GetViewportBounds(place.frame);
    else
        GetFrame(place.frame);
    return place;
}

// Works the page out from the scroll position, as no current page is stored. The 10 added makes a
// position slightly short of a cell count as that cell: with paper 800 high at scale 1, 815 gives
// 825 / 820 and so the second row.
std::int16_t CPPrintPreviewView::GetCurrentPage() {
    const double s = mPreview->GetScale();
    const Rect& paper = mPreview->mPaperRect;
    const auto [h, v, unitH, unitV, frame] = GetShownPlace();
    std::int64_t imageWidth = 0;
    std::int64_t imageHeight = 0;
    GetImageSize(imageWidth, imageHeight);
    const std::int32_t across = mPreview->mAcross;
    const std::int32_t down = mPreview->mDown;
    std::int32_t c = static_cast<std::int32_t>(std::trunc((h + 10) * unitH / (s * (paper.right - paper.left + 20))));
    // When the far edge of the image is in sight the last column is taken, since its own corner
    // may be out of reach of scrolling. The rows are treated alike below.
    if (h + (frame.right - frame.left) >= imageWidth)
        c = across > 1 ? across - 1 : 0;
    std::int32_t r = static_cast<std::int32_t>(std::trunc((v + 10) * unitV / (s * (paper.bottom - paper.top + 20))));
    if (v + (frame.bottom - frame.top) >= imageHeight)
        r = down > 1 ? down - 1 : 0;
    return static_cast<std::int16_t>(mPreview->mAcrossFirst ? c + r * across + 1 : r + c * down + 1);
}

// Paints the grey ground, then the sheets in sight, each with its page inside. Nothing is rendered
// here; blank sheets are noted and requested at the end.
void CPPrintPreviewView::Draw(CPGraphicEnv* env, const PaneRect&, const PaneRect& update) {
    env->Reset();
    if (IsPrinting())
        return;
    env->SetRGBColor(RGBColor{34734, 34734, 34734});
    env->FillRect(Rect{static_cast<std::int16_t>(update.top - 1), update.left, 32000, 32000});
    const double s = mPreview->GetScale();
    const Rect& paper = mPreview->mPaperRect;
    const Rect& page = mPreview->mPageRect;
    const double sw = std::trunc(s * (paper.right - paper.left));
    const double sh = std::trunc(s * (paper.bottom - paper.top));
    const std::int32_t columnPitch = static_cast<std::int32_t>(std::trunc(sw + 20 * s));
    const std::int32_t rowPitch = static_cast<std::int32_t>(std::trunc(sh + 20 * s));
    const std::int32_t count = mPreview->CountPages();
    // qw and qh include the page's left and top offsets, which are taken off again below to give
    // the drawn size. With a page from 20 to 580 at scale 1/2, qw is 20 + 280 = 300 and the width
    // drawn is 280.
    const std::int32_t qw = static_cast<std::int32_t>(std::trunc(page.left + s * (page.right - page.left)));
    const std::int32_t qh = static_cast<std::int32_t>(std::trunc(page.top + s * (page.bottom - page.top)));
    // Sheets narrower than the view stand in its middle.
    std::int32_t centre = 0;
    if (CPScrollerView* scroller = GetScrollerView()) {
        std::int64_t image = 0;
        std::int64_t view = 0;
        std::int64_t unit = 0;
        scroller->GetHorizontalScrollInfo(image, view, unit);
        // A view 1000 wide with an image of 620 moves the sheets 190 to the right; an image wider
        // than the view gives 0.
        centre = static_cast<std::int32_t>(std::max<std::int64_t>(0, (view - image) / 2));
    }
    // ho already contains centre, so the page's left edge below must not add it again, while the
    // sheet's rectangle adds it directly.
    const std::int32_t ho = (static_cast<std::int32_t>(sw) + 10 - (qw + page.left) + 10) / 2 + centre;
    const std::int32_t vo = (static_cast<std::int32_t>(sh) + 10 - (qh + page.top) + 10) / 2;
    // Only the sheets that show are drawn; those whose page is still to render stay blank and
    // are asked for.
    const Rect shown = GetShownArea();
    std::int16_t wanted = 0;
    for (std::int32_t c = 0; c < mPreview->mAcross; ++c) {
        for (std::int32_t r = 0; r < mPreview->mDown; ++r) {
            // This numbering must agree with GetPageGridPosition, which ShowPage uses. In a grid
            // of 4 across and 3 down, the cell with c = 1 and r = 2 is page 10 across first and
            // page 6 down first.
            const std::int32_t n = mPreview->mAcrossFirst ? c + 1 + r * mPreview->mAcross : r + 1 + c * mPreview->mDown;
            if (n > count)
                continue;
            const Rect sheet{Trunc(r * rowPitch + 10), Trunc(c * columnPitch + 10 + centre),
                             Trunc(r * rowPitch + sh + 10), Trunc(c * columnPitch + sw + 10 + centre)};
            if (sheet.bottom <= shown.top || sheet.top >= shown.bottom || sheet.right <= shown.left ||
                sheet.left >= shown.right)
                continue;
            // Brings back the default colours, since the fore colour is still the grey of the
            // ground when the first sheet is reached.
            env->Reset();
            env->ClipRect(sheet);
            env->EraseRect(sheet);
            env->FrameRect(sheet);
            const std::int32_t left = c * columnPitch + ho + 10;
            const std::int32_t top = r * rowPitch + vo + 10;
            const Rect onScreen{Trunc(top), Trunc(left), Trunc(r * rowPitch + vo - page.top + 10 + qh),
                                Trunc(c * columnPitch + ho - page.left + 10 + qw)};
            env->ClipRect(onScreen);
            if (!mPreview->HasPage(static_cast<std::int16_t>(n))) {
                // The highest number is enough, because pages are rendered in order and all lower
                // ones come before it.
                wanted = std::max(wanted, static_cast<std::int16_t>(n));
                continue;
            }
            mPreview->DrawPdfPage(env, static_cast<std::int16_t>(n), Trunc(left), Trunc(top), Trunc(qw - page.left),
                                  Trunc(qh - page.top));
        }
    }
    if (wanted > 0)
        mPreview->WantPagesTo(wanted);
}

// The visible part in image coordinates, for comparison with the sheets in Draw. The sums are done
// in 64 bits and then limited to what a Rect can hold.
Rect CPPrintPreviewView::GetShownArea() {
    const auto [h, v, unitH, unitV, frame] = GetShownPlace();
    const std::int64_t left = h * unitH;
    const std::int64_t top = v * unitV;
    const auto clamp = [](std::int64_t value) {
        return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, -32768, 32767));
    };
    return Rect{clamp(top), clamp(left), clamp(top + frame.bottom - frame.top), clamp(left + frame.right - frame.left)};
}

// The cast matters because the preview has several base classes and the broadcaster part need not
// share its address. Messages 2 (zoom), 3 and 4 (page setup) change the layout and need a new
// size; 1 needs a redraw alone.
void CPPrintPreviewView::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void*) {
    if (kind != kPreviewMessage || &broadcaster != static_cast<CPBroadcaster*>(mPreview))
        return;
    if (number == 2 || number == 3 || number == 4) {
        UpdateSize();
        Invalidate();
    } else if (number == 1) {
        Invalidate();
    }
}

// The scroller.

CPPrintPreviewScrollerView::CPPrintPreviewScrollerView(CPPrintPreview* preview, CPPaneContainer* window,
                                                       CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                                                       std::int32_t top, std::int32_t width, std::int32_t height,
                                                       std::uint32_t resizeFlags)
    : CPScrollerView(window, parent, id, left, top, width, height, resizeFlags), mPreview(preview) {
    mPreview->mScroller = this;
}

CPPrintPreviewScrollerView::~CPPrintPreviewScrollerView() {
    if (mPreview->mScroller == this)
        mPreview->mScroller = nullptr;
}

// Gives null until the view has been made and again after it is destroyed.
CPScrollingView* CPPrintPreviewScrollerView::GetMainScrollingView() {
    return mPreview->mView;
}

// UpdateSize sets the scroll unit to a single pixel, which would make a step tiny, so steps are
// multiplied by ten: a dv of 3 is passed on as 30.
void CPPrintPreviewScrollerView::ScrollBy(std::int32_t dh, std::int32_t dv, bool redraw) {
    CPScrollerView::ScrollBy(dh * 10, dv * 10, redraw);
}
