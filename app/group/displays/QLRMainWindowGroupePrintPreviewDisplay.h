#pragma once
// A printed report shown on the main window's right as its print preview, ready to print: a bar
// of nine buttons (page setup, print, "Réglages", the four page moves, the two zooms) over the
// pages, the "Aperçu" menu while it is current and no "Groupe" menu. The template joins the report
// to it, built with its preview constructor over the display's own page format; each display
// class says how the report's settings are chosen ("Réglages").

#include "app/shell/mainwindow/QLRMainWindowPrintPreviewDisplay.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/graphics/CPPrinting.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class CPContainerView;
class CPImageButton;
class CPViewToolbarView;

// The pages' container, made first and gone last, after the preview whose views it holds.
class QLRPrintPreviewPagesPane {
public:
    static constexpr std::int16_t kToolbarHeight = 34;
    static constexpr std::uint32_t kPagesID = 2;

    // Below the toolbar's room, the whole width, following the container both ways.
    explicit QLRPrintPreviewPagesPane(CPContainerView* container);
    ~QLRPrintPreviewPagesPane();
    QLRPrintPreviewPagesPane(const QLRPrintPreviewPagesPane&) = delete;
    QLRPrintPreviewPagesPane& operator=(const QLRPrintPreviewPagesPane&) = delete;

protected:
    CPContainerView* mPages;
};

class QLRMainWindowGroupePrintPreviewDisplay : private QLRPrintPreviewPagesPane,
                                               public QLRMainWindowPrintPreviewDisplay,
                                               public CPListener {
public:
    static constexpr std::int32_t kPageSetupCommand = 8;
    static constexpr std::int32_t kPrintCommand = 9;
    static constexpr std::int32_t kSettingsCommand = 941;
    static constexpr std::int32_t kApercuMenu = 9100;
    static constexpr std::uint32_t kToolbarID = 1;
    static constexpr std::size_t kButtonCount = 9;

    // The toolbar is detached and deleted, the "Aperçu" menu removed.
    ~QLRMainWindowGroupePrintPreviewDisplay() override;

    // The nine buttons from the left, each following its command's status as the preview changes.
    void BuildToolbar(CPViewToolbarView* toolbar) override;
    // Menus 1 and 2 refilled, then "Aperçu" inserted before menu 3.
    void Activate() override;
    void Deactivate() override;
    // Page setup, "Réglages" and printing the report here, then the preview, then the display base.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    // The page-layout panel on the display's page format; confirmed, the report is rendered again.
    void PageSetup() override;
    // How the report's settings are chosen.
    virtual void ShowReportSettings() = 0;

    // The report rendered again into the pages, the preview at its first page.
    void Render();
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    CPViewToolbarView* GetToolbar() const { return mToolbar; }
    CPContainerView* GetPagesContainer() const { return mPages; }
    const std::array<CPImageButton*, kButtonCount>& GetButtons() const { return mButtons; }
    std::int32_t GetApercuMenuRef() const { return mApercuRef; }

protected:
    // The toolbar and the pages' container in the factory's container, the preview opened in the
    // pages without rendering. `format` is the display's own page format, which outlives it.
    QLRMainWindowGroupePrintPreviewDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                           CPContainerView* container, CPPrintable* report, CPPrintFormat& format,
                                           ConstStringPtr title);

private:
    void UpdateButtons();

    CPPrintable* mPrinted;
    CPPrintFormat& mFormat;
    CPViewToolbarView* mToolbar = nullptr;
    std::array<CPImageButton*, kButtonCount> mButtons{};
    std::int32_t mApercuRef = 0;
};

// The display's page format and its report, made before the display and gone after it.
template <typename R>
class QLRPrintPreviewReport_T {
protected:
    template <typename Make>
    explicit QLRPrintPreviewReport_T(Make& make) : mReportFormat(), mReport(make(&mReportFormat)) {}

    CPPrintFormat mReportFormat;
    std::unique_ptr<R> mReport;
};

template <typename R>
class QLRMainWindowGroupePrintPreviewDisplay_T : private QLRPrintPreviewReport_T<R>,
                                                 public QLRMainWindowGroupePrintPreviewDisplay {
public:
    // `make(format)` gives the report built with its preview constructor over that page format.
    template <typename Make>
    QLRMainWindowGroupePrintPreviewDisplay_T(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                             CPContainerView* container, ConstStringPtr title, Make make)
        : QLRPrintPreviewReport_T<R>(make),
          QLRMainWindowGroupePrintPreviewDisplay(owner, itemId, displayId, container, this->mReport.get(),
                                                 this->mReportFormat, title) {}

    R& GetReport() const { return *this->mReport; }
    CPPrintFormat& GetPageFormat() { return this->mReportFormat; }
};
