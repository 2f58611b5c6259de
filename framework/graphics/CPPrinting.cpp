/*
 * Runs a print job from the printable's page grid to the finished document. Print measures the
 * page, settles the range in a session, then opens a document bracket and, inside it, one bracket
 * for each page. The brackets call the handler, which passes on to the document and page objects,
 * and these drive the platform job held by the session. Page format, range and copies live in
 * shared platform state, so a format's block is applied there before a panel or job uses it. A
 * bracket left without its End closes itself when destroyed.
 */
#include "framework/graphics/CPPrinting.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/graphics/CPPrintable.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"
#include "platform/graphics/PdfDocument.h"
#include "platform/graphics/PrintPanels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Rect runs top, left, bottom, right, so this is 400 high and 600 wide. Both defaults serve when
// there is no format or its rectangles can't be had.
constexpr Rect kDefaultPaperRect{0, 0, 400, 600};
constexpr Rect kDefaultPageRect{20, 20, 380, 580};

// Truncated toward zero, kept within 16 bits.
std::int16_t Points(double value) {
    // The clamp must come before the cast, since converting a double beyond the target's range is
    // undefined. 612.9 gives 612, -18.7 gives -18 and 40000 gives 32767.
    return static_cast<std::int16_t>(std::clamp(std::trunc(value), -32768.0, 32767.0));
}

bool IsUserCancel(std::int16_t code) {
    return code == cp_print::kUserCanceled;
}

// The pages of a PDF document, one a printed page, each centred in the printable area.
class PdfFilePrintable final : public CPPrintable {
public:
    // Keeps a reference, so the document must outlive the printable.
    explicit PdfFilePrintable(const platform::PdfDocument& document) : mDocument(document) {}

    void GetPageRange(const Rect&, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override {
        across = 1;
        // With a single column the job's page number is also the PDF's. The clamp keeps it within
        // the 16 bits page numbers have.
        down = static_cast<std::uint16_t>(std::clamp(mDocument.PageCount(), 0, 32767));
        acrossFirst = false;
    }

    void DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override {
        double width = 0;
        double height = 0;
        // A page whose size can't be read draws nothing and is not counted.
        if (env == nullptr || page == nullptr || !mDocument.PageSize(page->GetPageNumber(), width, height))
            return;
        const double roomWidth = pageRect.right - pageRect.left;
        const double roomHeight = pageRect.bottom - pageRect.top;
        // The 1.0 keeps small pages from growing, and the lesser ratio keeps the proportions. An
        // 800 by 1000 page in a room of 400 by 600 has ratios 0.5 and 0.6, so it shows at 400 by
        // 500 with 50 above and below.
        const double scale = std::min({1.0, roomWidth / width, roomHeight / height});
        const auto shownWidth = static_cast<std::int16_t>(width * scale);
        const auto shownHeight = static_cast<std::int16_t>(height * scale);
        const auto left = static_cast<std::int16_t>(pageRect.left + (roomWidth - shownWidth) / 2);
        const auto top = static_cast<std::int16_t>(pageRect.top + (roomHeight - shownHeight) / 2);
        env->DrawPDFPage(&mDocument,
                         Rect{top, left, static_cast<std::int16_t>(top + shownHeight),
                              static_cast<std::int16_t>(left + shownWidth)},
                         page->GetPageNumber());
        // PrintPdfFile takes a count above zero as success.
        ++mPrinted;
    }

    int CountPrinted() const { return mPrinted; }

private:
    const platform::PdfDocument& mDocument;
    int mPrinted = 0;
};

}  // namespace

// Page, column and row count from 1. In a grid 3 across and 2 down, page 4 has index 3: across
// first it falls in column 1, row 2; down first in column 2, row 2. A side of zero is taken as 1,
// so the division holds.
void GetPageGridPosition(std::int32_t page, std::int32_t across, std::int32_t down, bool acrossFirst,
                         std::int16_t& column, std::int16_t& row) {
    const std::int32_t index = page - 1;
    if (acrossFirst) {
        const std::int32_t width = std::max<std::int32_t>(1, across);
        column = static_cast<std::int16_t>(index % width + 1);
        row = static_cast<std::int16_t>(index / width + 1);
    } else {
        const std::int32_t height = std::max<std::int32_t>(1, down);
        column = static_cast<std::int16_t>(index / height + 1);
        row = static_cast<std::int16_t>(index % height + 1);
    }
}

// Asks the printable for its grid anew on each call. Without a page the place is that of page 1,
// and the count is the whole grid's, not that of the range being printed.
CPPagePlace GetPagePlace(CPPrintable& printable, CPPrintPage* page, const Rect& pageRect) {
    std::uint16_t across = 1;
    std::uint16_t down = 1;
    bool acrossFirst = true;
    printable.GetPageRange(pageRect, across, down, acrossFirst);
    CPPagePlace place;
    place.number = page != nullptr ? page->GetPageNumber() : 1;
    place.count = std::int32_t{across} * down;
    GetPageGridPosition(place.number, across, down, acrossFirst, place.column, place.row);
    return place;
}

// The page format.

bool CPPrintFormat::RunPageSetup(CPWindow*) {
    // The panel works on the platform's format, so this one goes in first and is read back after
    // an OK; a cancel leaves the block as it was.
    Apply();
    if (!platform::GetPrintPanels().RunPageLayout())
        return false;
    TakeBack();
    return true;
}

bool CPPrintFormat::GetAdjustedRects(platform::PageBox& paper, platform::PageBox& page) const {
    return platform::GetAdjustedRects(mBlock, paper, page);
}

Rect CPPrintFormat::GetPaperRect() const {
    platform::PageBox paper;
    platform::PageBox page;
    if (!GetAdjustedRects(paper, page))
        return kDefaultPaperRect;
    // Moved to the origin, keeping just the size: a box from -18 to 774 becomes 0 to 792.
    // GetPageRect keeps its offsets.
    return Rect{0, 0, Points(paper.bottom - paper.top), Points(paper.right - paper.left)};
}

Rect CPPrintFormat::GetPageRect() const {
    platform::PageBox paper;
    platform::PageBox page;
    if (!GetAdjustedRects(paper, page))
        return kDefaultPageRect;
    return Rect{Points(page.top), Points(page.left), Points(page.bottom), Points(page.right)};
}

bool CPPrintFormat::IsLandscape() const {
    return platform::GetOrientation(mBlock) == 2;
}

bool CPPrintFormat::SetSettingsHandle(const std::vector<std::uint8_t>& block) {
    // Orientation 0 marks a block to refuse, and the former one stays. An empty block is accepted;
    // Apply then leaves the platform's current format in force.
    if (!block.empty() && platform::GetOrientation(block) == 0)
        return false;
    mBlock = block;
    return true;
}

void CPPrintFormat::Apply() const {
    if (!mBlock.empty())
        platform::SetPageFormat(mBlock);
}

void CPPrintFormat::TakeBack() {
    mBlock = platform::GetPageFormat();
}

// The handler.

CPPrintHandler::CPPrintHandler(CPPrintable* printable, CPPrintFormat* format)
    : mPrintable(printable), mFormat(format != nullptr ? format : &mShared) {}

bool CPPrintHandler::CanPrint() {
    return mFormat->IsValid();
}

bool CPPrintHandler::RunPrintPanel() {
    mFormat->Apply();
    // The job is tested, not kept; Print gets its own through the session.
    return platform::GetPrintPanels().RunPrintPanel() != nullptr;
}

void CPPrintHandler::PrintPreview() {
    if (!mFormat->IsValid())
        return;
    if (CPPlatformPrintPreview* preview = CreatePrintPreview(mPrintable, mFormat))
        preview->Open(nullptr, nullptr, true);
}

// Null means no preview, and PrintPreview then does nothing. It neither keeps nor deletes the
// pointer it gets, so an override must see to the preview's lifetime.
CPPlatformPrintPreview* CPPrintHandler::CreatePrintPreview(CPPrintable*, CPPrintFormat*) {
    return nullptr;
}

bool CPPrintHandler::ValidatePrintSettings(CPPrintSession*) {
    return true;
}

void CPPrintHandler::SessionEnded(CPPrintSession*) {}

// False, as when there is no job, makes Print return before any page.
bool CPPrintHandler::BeginDocument(CPPrintDocSession* session) {
    SetCursorKind(1);
    return session->GetDocument()->BeginDocument();
}

void CPPrintHandler::EndDocument(CPPrintDocSession* session, bool) {
    session->GetDocument()->EndDocument();
}

bool CPPrintHandler::BeginPage(CPPrintPageSession* session) {
    return session->GetPage()->Begin();
}

void CPPrintHandler::EndPage(CPPrintPageSession* session) {
    session->GetPage()->End();
}

// The page has its job environment between its Begin and End, so this must be called inside the
// page bracket.
void CPPrintHandler::PrintPage(CPPrintDoc* document, CPPrintPage* page, const Rect& pageRect) {
    mPrintable->PrintPage(document, page, page->GetGraphicEnv(), pageRect);
}

void CPPrintHandler::Print(bool withDialog) {
    if (mPrintable == nullptr)
        return;
    // The page rectangle of the whole job, and the printable's grid for it.
    Rect pageRect;
    std::uint16_t across = 1;
    std::uint16_t down = 1;
    bool acrossFirst = true;
    {
        // A short session just for measuring, closed before the real one opens. The handler hears
        // SessionEnded for it too.
        CPPrintSession first(this, mFormat, true);
        pageRect = first.GetPrintableRect();
        mPrintable->GetPageRange(pageRect, across, down, acrossFirst);
    }
    CPPrintSession session(this, mFormat, true);
    if (!session.IsOpen())
        return;
    const std::int32_t count = static_cast<std::int16_t>(across * down);
    // Set before the panel runs; the range is read back from the same shared place below.
    session.SetPageRange(1, count);
    mPanelCancelled = false;
    if (withDialog) {
        if (!session.RunPrintPanel()) {
            mPanelCancelled = true;
            return;
        }
        if (count <= 0)
            return;
    } else {
        session.UseDefaultSettings();
        if (count < 1)
            return;
    }
    const std::int32_t first = std::max<std::int32_t>(1, session.GetFirstPage());
    std::int32_t last = session.GetLastPage();
    if (last >= cp_print::kOpenEnd)
        last = count;
    // With 5 pages, a range of 2 to 9 becomes 2 to 5, and 3 to 1 becomes 3 to 3. A first page of 8
    // leaves last at 5, and the loop draws nothing.
    last = std::min(std::max(last, first), count);
    session.SetPageRange(first, last);

    CPPrintDoc document(&session, mFormat, static_cast<std::int16_t>(across), static_cast<std::int16_t>(down),
                        static_cast<std::int16_t>(first), static_cast<std::int16_t>(last));
    // Declared after the session and document it points to, so both still exist when its
    // destructor ends the document.
    CPPrintDocSession documentSession(this, &session, &document, mFormat);
    documentSession.Begin();
    if (!documentSession.HasBegun())
        return;
    for (std::int32_t number = first; number <= last; ++number) {
        // The remaining numbers run out undrawn, so an aborted document still reaches End below.
        if (documentSession.IsAborted())
            continue;
        std::int16_t column = 1;
        std::int16_t row = 1;
        GetPageGridPosition(number, across, down, acrossFirst, column, row);
        CPPrintPage page(&session, &document, mFormat, static_cast<std::int16_t>(number), column, row);
        // Stands outside the try: after a failure the document is marked aborted first, and then
        // this bracket's destructor ends the page.
        CPPrintPageSession pageSession(this, &session, &document, &page, mFormat);
        // A failure aborts the document; the brackets end what began as they go.
        try {
            pageSession.Begin();
            if (pageSession.HasBegun()) {
                PrintPage(&document, &page, pageRect);
                pageSession.End();
            }
        } catch (const CPException& exception) {
            documentSession.Abort();
            // A cancel by the user ends the job quietly; other failures go on to the caller.
            if (!IsUserCancel(exception.GetCode()))
                throw;
        } catch (std::int16_t code) {
            documentSession.Abort();
            if (!IsUserCancel(code))
                throw;
        } catch (...) {
            documentSession.Abort();
            throw;
        }
    }
    documentSession.End();
}

// The session.

CPPrintSession::CPPrintSession(CPPrintHandler* handler, CPPrintFormat* format, bool createNow)
    : mHandler(handler), mFormat(format) {
    if (createNow)
        mOpen = CreateSession();
}

CPPrintSession::~CPPrintSession() {
    if (!mOpen)
        return;
    try {
        ReleaseSession();
    } catch (...) {
        // A handler that fails while the job unwinds is not heard.
    }
}

bool CPPrintSession::CreateSession() {
    return true;
}

void CPPrintSession::ReleaseSession() {
    // The job goes before the handler is told, so SessionEnded finds the session closed and
    // without one.
    mJob.reset();
    mOpen = false;
    if (mHandler != nullptr)
        mHandler->SessionEnded(this);
}

void CPPrintSession::SetPageRange(std::int32_t first, std::int32_t last) {
    // The platform writes an open end as 0; GetLastPage turns it back into kOpenEnd.
    platform::SetPrintRange(first, last >= cp_print::kOpenEnd ? 0 : last);
}

void CPPrintSession::SetCopies(std::int32_t count) {
    platform::SetCopyCount(count);
}

bool CPPrintSession::UseDefaultSettings() {
    if (mFormat != nullptr)
        mFormat->Apply();
    return true;
}

platform::PrintJob* CPPrintSession::TakeDefaultJob() {
    // A job from the panel is used if there is one; otherwise the default is made once and kept
    // for later calls.
    if (!mJob)
        mJob = platform::GetPrintPanels().DefaultJob();
    return mJob.get();
}

bool CPPrintSession::RunPrintPanel() {
    if (mFormat != nullptr)
        mFormat->Apply();
    // A cancel leaves no job, so the caller must stop there: TakeDefaultJob would then supply the
    // default one.
    mJob = platform::GetPrintPanels().RunPrintPanel();
    return mJob != nullptr;
}

std::int32_t CPPrintSession::GetFirstPage() {
    int first = 1;
    int last = 0;
    platform::GetPrintRange(first, last);
    return first;
}

std::int32_t CPPrintSession::GetLastPage() {
    int first = 1;
    int last = 0;
    platform::GetPrintRange(first, last);
    return last == 0 ? cp_print::kOpenEnd : last;
}

std::int32_t CPPrintSession::GetCopies() {
    return std::max(1, platform::GetCopyCount());
}

Rect CPPrintSession::GetPaperRect() const {
    return mFormat != nullptr ? mFormat->GetPaperRect() : kDefaultPaperRect;
}

Rect CPPrintSession::GetPrintableRect() const {
    platform::PageBox paper;
    platform::PageBox page;
    if (mFormat == nullptr || !mFormat->GetAdjustedRects(paper, page))
        return kDefaultPageRect;
    // The top starts at 0 but the left margin is kept. Paper from -18 and a page from 0 to 576
    // across give a left of 18 and a right of 594.
    const std::int16_t left = Points(page.left - paper.left);
    return Rect{0, left, Points(page.bottom - page.top),
                static_cast<std::int16_t>(Points(page.right - page.left) + left)};
}

// The document and its bracket.

CPPrintDoc::CPPrintDoc(CPPrintSession* session, CPPrintFormat* format, std::int16_t across, std::int16_t down,
                       std::int16_t first, std::int16_t last)
    : mSession(session), mFormat(format), mAcross(across), mDown(down), mFirst(first), mLast(last) {}

bool CPPrintDoc::BeginDocument() {
    // Without a print panel the job is the default one, asked for only now that pages will come.
    platform::PrintJob* job = mSession != nullptr ? mSession->TakeDefaultJob() : nullptr;
    if (job == nullptr)
        return false;
    if (mFormat != nullptr)
        mFormat->Apply();
    return job->BeginDocument();
}

void CPPrintDoc::EndDocument() {
    // TakeDefaultJob would be wrong here, as it could make a job merely to finish it.
    if (platform::PrintJob* job = mSession != nullptr ? mSession->GetPMSession() : nullptr)
        job->Finish();
}

CPPrintDocSession::CPPrintDocSession(CPPrintHandler* handler, CPPrintSession* session, CPPrintDoc* document,
                                     CPPrintFormat* format)
    : mHandler(handler), mSession(session), mDocument(document), mFormat(format) {}

CPPrintDocSession::~CPPrintDocSession() {
    if (!mBegan)
        return;
    mBegan = false;
    try {
        mHandler->EndDocument(this, mAborted);
    } catch (...) {
        // Ending while an exception unwinds the job: the first failure is the one reported.
    }
}

void CPPrintDocSession::Begin() {
    mBegan = mHandler->BeginDocument(this);
}

void CPPrintDocSession::End() {
    // Cleared before the call, so if EndDocument throws, the destructor doesn't call it again. The
    // page bracket does the same.
    mBegan = false;
    mHandler->EndDocument(this, mAborted);
}

// The page and its bracket.

CPPrintPageSession::CPPrintPageSession(CPPrintHandler* handler, CPPrintSession* session, CPPrintDoc* document,
                                       CPPrintPage* page, CPPrintFormat* format)
    : mHandler(handler), mSession(session), mDocument(document), mPage(page), mFormat(format) {}

CPPrintPageSession::~CPPrintPageSession() {
    if (!mBegan)
        return;
    mBegan = false;
    try {
        mHandler->EndPage(this);
    } catch (...) {
        // As for the document.
    }
}

void CPPrintPageSession::Begin() {
    mBegan = mHandler->BeginPage(this);
}

void CPPrintPageSession::End() {
    mBegan = false;
    mHandler->EndPage(this);
}

CPPrintPage::CPPrintPage(CPPrintSession* session, CPPrintDoc* document, CPPrintFormat* format,
                         std::int16_t pageNumber, std::int16_t column, std::int16_t row)
    : mSession(session), mDocument(document), mFormat(format) {
    // The document's format goes before the page's own.
    CPPrintFormat* pageFormat = document != nullptr && document->GetFormat() != nullptr ? document->GetFormat() : format;
    SetPageRect(pageFormat != nullptr ? pageFormat->GetPageRect() : kDefaultPageRect);
    SetPosition(pageNumber, column, row);
}

// A page outside a job, placed as in a single column. Having no session, its Begin throws.
CPPrintPage::CPPrintPage(std::int16_t pageNumber, bool color) : mColor(color) {
    SetPosition(pageNumber, 1, pageNumber);
}

CPPrintPage::~CPPrintPage() = default;

void CPPrintPage::SetPosition(std::int16_t pageNumber, std::int16_t column, std::int16_t row) {
    mPageNumber = pageNumber;
    mColumn = column;
    mRow = row;
}

// Failure is thrown as kPrintFailed, not returned as false.
bool CPPrintPage::Begin() {
    platform::PrintJob* job = mSession != nullptr ? mSession->GetPMSession() : nullptr;
    platform::GraphicsContext* context = job != nullptr ? job->BeginPage() : nullptr;
    if (context == nullptr)
        throw CPException::FromCode(cp_print::kPrintFailed);
    platform::PageBox paper;
    platform::PageBox page;
    CPPrintFormat* format = mDocument != nullptr && mDocument->GetFormat() != nullptr ? mDocument->GetFormat() : mFormat;
    if (format == nullptr || !format->GetAdjustedRects(paper, page)) {
        // The bracket has not begun yet and won't end this page, so it is closed here before the
        // throw.
        job->EndPage();
        throw CPException::FromCode(cp_print::kPrintFailed);
    }
    const Rect paperRect{Points(paper.top), Points(paper.left), Points(paper.bottom), Points(paper.right)};
    mOwnEnv = std::make_unique<CPQuartzPrintGraphicEnv>(context, paperRect);
    mEnv = mOwnEnv.get();
    return true;
}

void CPPrintPage::End() {
    // The environment draws into the context the job gave for this page, so it goes before the job
    // ends the page.
    mOwnEnv.reset();
    mEnv = nullptr;
    if (platform::PrintJob* job = mSession != nullptr ? mSession->GetPMSession() : nullptr)
        job->EndPage();
}

bool CPPrintPage::IsColor() {
    return mEnv != nullptr ? mEnv->IsColorDevice() : mColor;
}

void CPPrintPage::SetGraphicEnv(CPGraphicEnv* env) {
    // Setting the page's own environment again must not destroy it. Another one is borrowed, and
    // the caller keeps it alive while the page uses it.
    if (env != mOwnEnv.get())
        mOwnEnv.reset();
    mEnv = env;
}

void CPPrinter::SetName(const unsigned char* name, bool keep) {
    if (keep || name == nullptr)
        return;
    // A Pascal string: the first byte is the length, so a name of 3 characters copies 4 bytes, and
    // the longest 256.
    std::memcpy(mName, name, static_cast<std::size_t>(name[0]) + 1);
}

bool PrintPdfFile(const CPFileSpec& file, bool withPanel, bool* cancelled) {
    // Cleared first, so that the early returns below read as failures and not as a cancel.
    if (cancelled != nullptr)
        *cancelled = false;
    const std::string path = FileSpecToPath(file);
    const std::unique_ptr<platform::PdfDocument> document = path.empty() ? nullptr : platform::PdfDocument::Open(path);
    if (!document)
        return false;
    PdfFilePrintable printable(*document);
    // Without a format the handler uses its own.
    CPPrintHandler handler(&printable, nullptr);
    try {
        handler.Print(withPanel);
    } catch (const CPException&) {
        // A failure midway gives false even when earlier pages were drawn.
        return false;
    } catch (std::int16_t) {
        return false;
    }
    if (cancelled != nullptr)
        *cancelled = handler.PanelCancelled();
    // A cancelled panel also gives false, as no page was drawn; the flag tells it from a failure.
    return printable.CountPrinted() > 0;
}
