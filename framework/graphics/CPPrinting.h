#pragma once
// The printing layer: the page format the user chose, one printed page, and the handler that
// asks the print panel for a job and draws a printable's pages on it.

#include "framework/foundation/core/CPDrawingTypes.h"

#include <cstdint>
#include <vector>

class CPPrintable;

class CPPrintPage {
public:
    CPPrintPage(std::uint16_t pageNumber, bool colorDevice) : mPageNumber(pageNumber), mColorDevice(colorDevice) {}
    virtual ~CPPrintPage() = default;

    // From 1.
    virtual std::uint16_t GetPageNumber() { return mPageNumber; }
    virtual bool IsColorDevice() { return mColorDevice; }

private:
    std::uint16_t mPageNumber;
    bool mColorDevice;
};

// The page format, kept as the platform's opaque block: given to the panels before they run and
// taken back from them after. Empty until a panel was confirmed: the panels' own format then.
class CPPrintFormat {
public:
    virtual ~CPPrintFormat() = default;

    const std::vector<std::uint8_t>& GetBlock() const { return mBlock; }
    // A block the platform refuses leaves the format as it was; false then.
    bool SetBlock(const std::vector<std::uint8_t>& block);
    // The page-setup panel; true when confirmed (the format then taken back).
    virtual bool DoPageSetup();
    // The format given to the panels, and taken back from them.
    void Apply() const;
    void TakeBack();

private:
    std::vector<std::uint8_t> mBlock;
};

class CPPrintHandler {
public:
    // Neither is owned; a null format prints on the panels' own.
    CPPrintHandler(CPPrintable* printable, CPPrintFormat* format) : mPrintable(printable), mFormat(format) {}
    virtual ~CPPrintHandler() = default;

    // The print panel, then each page of the printable's range (within the pages the user asked
    // for) drawn on the job in a print environment over the printable area, in points. False when
    // the panel was cancelled or nothing could be printed.
    virtual bool Print();

private:
    CPPrintable* mPrintable;
    CPPrintFormat* mFormat;
};
