#pragma once
// The printing layer: the page format (the application's one print information), the handler
// that runs a print job for a printable, and the job's short-lived objects: the print session,
// the document (the page grid and range), the page with its drawing environment, and the two
// brackets that begin and end the document and each page through the handler.
//
// Rectangles follow the classic print services: the adjusted paper rectangle has its origin at
// the printable area, so the paper rectangle is {0, 0, H, W}, the page (imageable) rectangle
// {0, 0, h, w}, and a job hands its printable {0, left margin, h, w + left margin}; a page's
// environment, built over the adjusted paper rectangle, puts v = 0 on the top margin.

#include "framework/foundation/core/CPDrawingTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPFileSpec;
class CPGraphicEnv;
class CPPane;
class CPPrintable;
class CPPrintDoc;
class CPPrintDocSession;
class CPPrintPage;
class CPPrintPageSession;
class CPPrintSession;
class CPWindow;

namespace platform {
class PrintJob;
struct PageBox;
}  // namespace platform

namespace cp_print {
// The user's cancel, as a bare code or a CPException's.
constexpr std::int16_t kUserCanceled = 128;
// A page the print services could not begin, draw on or end.
constexpr std::int16_t kPrintFailed = -30870;
// The last page of a range open at its end.
constexpr std::int32_t kOpenEnd = 65535;
}  // namespace cp_print

// The column (across) and row (down) of page number p of a grid, both from 1.
void GetPageGridPosition(std::int32_t page, std::int32_t across, std::int32_t down, bool acrossFirst,
                         std::int16_t& column, std::int16_t& row);

// Where a page of a job falls in the printable's grid for the page rectangle: its number (1
// without a page), the grid's page count, its column and row.
struct CPPagePlace {
    std::int32_t number = 1;
    std::int32_t count = 1;
    std::int16_t column = 1;
    std::int16_t row = 1;
};
CPPagePlace GetPagePlace(CPPrintable& printable, CPPrintPage* page, const Rect& pageRect);

class CPPlatformPrintFormat {};

// The page setup. Every format follows the application's one print information, unless it holds
// a stored block of its own (a document kept one, or a page setup was confirmed through it): the
// block is then made the shared page format before its panels and jobs.
class CPPrintFormat : public CPPlatformPrintFormat {
public:
    CPPrintFormat() = default;
    // The same print information, and the same block.
    CPPrintFormat(const CPPrintFormat& other) = default;
    CPPrintFormat& operator=(const CPPrintFormat& other) = default;
    virtual ~CPPrintFormat() = default;

    bool IsValid() const { return true; }
    // The page-layout panel on the print information; true when confirmed. The window is not used.
    bool RunPageSetup(CPWindow* window = nullptr);
    // {0, 0, paper height, paper width}; {0, 0, 400, 600} when the format cannot tell.
    Rect GetPaperRect() const;
    // The adjusted page (imageable) rectangle; {20, 20, 380, 580} when the format cannot tell.
    Rect GetPageRect() const;
    // The adjusted paper rectangle (top and left minus the margins) and page rectangle, in points;
    // false when the format cannot tell.
    bool GetAdjustedRects(platform::PageBox& paper, platform::PageBox& page) const;
    bool IsLandscape() const;

    // The stored form: the format's own block, empty when it follows the shared information. A
    // block the platform refuses leaves the format as it was; false then.
    const std::vector<std::uint8_t>& GetSettingsHandle() const { return mBlock; }
    bool SetSettingsHandle(const std::vector<std::uint8_t>& block);
    // The own block, when there is one, made the shared page format.
    void Apply() const;
    // The shared page format taken as the own block.
    void TakeBack();

private:
    std::vector<std::uint8_t> mBlock;
};

// What a handler's CreatePrintPreview makes: the print preview, opened once made.
class CPPlatformPrintPreview {
public:
    virtual ~CPPlatformPrintPreview() = default;
    // Without a host window the preview sets up its own; with build, its pages are made now.
    virtual void Open(CPWindow* hostWindow, CPPane* hostPane, bool build) = 0;
};

class CPPrintHandler {
public:
    // Neither is owned; a null format prints on the shared print information.
    CPPrintHandler(CPPrintable* printable, CPPrintFormat* format);
    virtual ~CPPrintHandler() = default;
    CPPrintHandler(const CPPrintHandler&) = delete;
    CPPrintHandler& operator=(const CPPrintHandler&) = delete;

    virtual bool CanPrint();
    // The print panel on the format's print information; true when confirmed.
    virtual bool RunPrintPanel();
    // Opens the preview CreatePrintPreview makes, with its pages built.
    virtual void PrintPreview();
    // The print job, with or without the print panel. A page that throws code 128 (bare or in a
    // CPException) is the user's cancel: nothing further prints and the call returns normally;
    // any other exception ends the page and the document and goes on to the caller.
    virtual void Print(bool withDialog);
    // None here.
    virtual CPPlatformPrintPreview* CreatePrintPreview(CPPrintable* printable, CPPrintFormat* format);
    virtual bool ValidatePrintSettings(CPPrintSession* session);
    // A print session was released.
    virtual void SessionEnded(CPPrintSession* session);
    virtual bool BeginDocument(CPPrintDocSession* session);
    virtual void EndDocument(CPPrintDocSession* session, bool aborted);
    virtual bool BeginPage(CPPrintPageSession* session);
    virtual void EndPage(CPPrintPageSession* session);
    virtual void PrintPage(CPPrintDoc* document, CPPrintPage* page, const Rect& pageRect);

    CPPrintable* GetPrintable() const { return mPrintable; }
    CPPrintFormat* GetFormat() const { return mFormat; }
    // Whether the last Print's panel was cancelled.
    bool PanelCancelled() const { return mPanelCancelled; }

private:
    CPPrintable* mPrintable;
    CPPrintFormat* mFormat;
    bool mPanelCancelled = false;
    // Stands in for a null format.
    CPPrintFormat mShared;
};

// One platform print session: the print settings, and the job a print panel gave.
class CPPrintSession {
public:
    CPPrintSession(CPPrintHandler* handler, CPPrintFormat* format, bool createNow);
    // Releases the session when it is open.
    virtual ~CPPrintSession();
    CPPrintSession(const CPPrintSession&) = delete;
    CPPrintSession& operator=(const CPPrintSession&) = delete;

    virtual bool CreateSession();
    // The handler's SessionEnded; the job goes.
    virtual void ReleaseSession();
    virtual bool IsValid() { return true; }
    virtual void SetPageRange(std::int32_t first, std::int32_t last);
    virtual void SetCopies(std::int32_t count);
    // The settings as they stand; true.
    virtual bool UseDefaultSettings();
    // The panel's job, else the job of a print without the panel, asked for now.
    platform::PrintJob* TakeDefaultJob();
    // The print panel; true when confirmed (the job it chose is the session's).
    virtual bool RunPrintPanel();
    // 1 when the settings cannot tell.
    virtual std::int32_t GetFirstPage();
    // cp_print::kOpenEnd when the settings cannot tell or the range is open at its end.
    virtual std::int32_t GetLastPage();
    virtual std::int32_t GetCopies();

    bool IsOpen() const { return mOpen; }
    platform::PrintJob* GetPMSession() const { return mJob.get(); }
    CPPrintFormat* GetPrintInfo() const { return mFormat; }
    CPPrintHandler* GetHandler() const { return mHandler; }
    Rect GetPaperRect() const;
    // The page rectangle handed to the printable for the whole job: {0, page left - paper left,
    // page height, page width + that left}; {20, 20, 380, 580} when the format cannot tell.
    Rect GetPrintableRect() const;

private:
    CPPrintHandler* mHandler;
    CPPrintFormat* mFormat;
    bool mOpen = false;
    std::unique_ptr<platform::PrintJob> mJob;
};

// The job's page grid and range.
class CPPrintDoc {
public:
    CPPrintDoc(CPPrintSession* session, CPPrintFormat* format, std::int16_t across, std::int16_t down,
               std::int16_t first, std::int16_t last);
    virtual ~CPPrintDoc() = default;

    virtual CPPrintSession* GetSession() { return mSession; }
    virtual CPPrintFormat* GetFormat() { return mFormat; }
    virtual std::int16_t CountPages() { return static_cast<std::int16_t>(mAcross * mDown); }
    virtual std::int16_t GetPagesAcross() { return mAcross; }
    virtual std::int16_t GetPagesDown() { return mDown; }
    virtual std::int16_t GetFirstPage() { return mFirst; }
    virtual std::int16_t GetLastPage() { return mLast; }
    // The platform document on the session's job and the format's page format; true when begun.
    virtual bool BeginDocument();
    virtual void EndDocument();

private:
    CPPrintSession* mSession;
    CPPrintFormat* mFormat;
    std::int16_t mAcross;
    std::int16_t mDown;
    std::int16_t mFirst;
    std::int16_t mLast;
};

// Begins and ends the document through the handler; a document begun is ended when the bracket
// goes, also when an exception passes.
class CPPrintDocSession {
public:
    CPPrintDocSession(CPPrintHandler* handler, CPPrintSession* session, CPPrintDoc* document, CPPrintFormat* format);
    virtual ~CPPrintDocSession();
    CPPrintDocSession(const CPPrintDocSession&) = delete;
    CPPrintDocSession& operator=(const CPPrintDocSession&) = delete;

    virtual void Begin();
    virtual void End();
    bool HasBegun() const { return mBegan; }
    bool IsAborted() const { return mAborted; }
    void Abort() { mAborted = true; }
    CPPrintSession* GetSession() const { return mSession; }
    CPPrintDoc* GetDocument() const { return mDocument; }
    CPPrintFormat* GetFormat() const { return mFormat; }

private:
    CPPrintHandler* mHandler;
    CPPrintSession* mSession;
    CPPrintDoc* mDocument;
    CPPrintFormat* mFormat;
    bool mBegan = false;
    bool mAborted = false;
};

// Begins and ends one page through the handler, the same way.
class CPPrintPageSession {
public:
    CPPrintPageSession(CPPrintHandler* handler, CPPrintSession* session, CPPrintDoc* document, CPPrintPage* page,
                       CPPrintFormat* format);
    virtual ~CPPrintPageSession();
    CPPrintPageSession(const CPPrintPageSession&) = delete;
    CPPrintPageSession& operator=(const CPPrintPageSession&) = delete;

    virtual void Begin();
    virtual void End();
    bool HasBegun() const { return mBegan; }
    CPPrintSession* GetSession() const { return mSession; }
    CPPrintDoc* GetDocument() const { return mDocument; }
    CPPrintPage* GetPage() const { return mPage; }
    CPPrintFormat* GetFormat() const { return mFormat; }

private:
    CPPrintHandler* mHandler;
    CPPrintSession* mSession;
    CPPrintDoc* mDocument;
    CPPrintPage* mPage;
    CPPrintFormat* mFormat;
    bool mBegan = false;
};

// One page: its number and place in the grid, and its drawing environment while it is open.
class CPPrintPage {
public:
    // The page rectangle is the document format's page rectangle.
    CPPrintPage(CPPrintSession* session, CPPrintDoc* document, CPPrintFormat* format, std::int16_t pageNumber,
                std::int16_t column, std::int16_t row);
    // A page outside any job, for a printable that draws one page for itself: column 1, row the
    // number; in colour as told while it has no environment.
    CPPrintPage(std::int16_t pageNumber, bool color);
    // An environment the page made goes.
    virtual ~CPPrintPage();
    CPPrintPage(const CPPrintPage&) = delete;
    CPPrintPage& operator=(const CPPrintPage&) = delete;

    virtual CPPrintDoc* GetDoc() { return mDocument; }
    virtual void SetPageRect(const Rect& rect) { mPageRect = rect; }
    const Rect& GetPageRect() const { return mPageRect; }
    virtual std::int16_t GetWidth() { return static_cast<std::int16_t>(mPageRect.right - mPageRect.left); }
    virtual std::int16_t GetHeight() { return static_cast<std::int16_t>(mPageRect.bottom - mPageRect.top); }
    virtual void SetPosition(std::int16_t pageNumber, std::int16_t column, std::int16_t row);
    virtual std::int16_t GetPageNumber() { return mPageNumber; }
    virtual std::int16_t GetColumn() { return mColumn; }
    virtual std::int16_t GetRow() { return mRow; }
    // The platform page on the session's job, and a print environment over the format's adjusted
    // paper rectangle; a failure throws CPException with cp_print::kPrintFailed.
    virtual bool Begin();
    virtual void End();
    virtual CPGraphicEnv* GetGraphicEnv() { return mEnv; }
    // The environment's colour; the one told without an environment.
    virtual bool IsColor();
    bool IsColorDevice() { return IsColor(); }
    // An environment of the caller's (a preview's or a PDF page's), not owned; null takes it back.
    void SetGraphicEnv(CPGraphicEnv* env);

private:
    CPGraphicEnv* mEnv = nullptr;
    std::unique_ptr<CPGraphicEnv> mOwnEnv;
    CPPrintSession* mSession = nullptr;
    CPPrintDoc* mDocument = nullptr;
    CPPrintFormat* mFormat = nullptr;
    Rect mPageRect{};
    std::int16_t mPageNumber = 1;
    std::int16_t mColumn = 1;
    std::int16_t mRow = 1;
    bool mColor = true;
};

// A printer by name, which this system does not choose.
class CPPrinter {
public:
    virtual ~CPPrinter() = default;
    void SetName(const unsigned char* name, bool keep);
    const unsigned char* GetName() const { return mName; }
    virtual bool Find() { return false; }
    virtual void Select() {}
    virtual bool IsSelected() { return false; }

private:
    unsigned char mName[256] = {0};
};

// Each page of a PDF file on a page of a print job, without the print panel unless asked, on the
// shared print information, shrunk into the printable area when it is larger. False when the file
// does not read as a PDF document, no page could be printed or the panel was cancelled, which
// `cancelled` then tells.
bool PrintPdfFile(const CPFileSpec& file, bool withPanel = false, bool* cancelled = nullptr);
