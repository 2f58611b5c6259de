#pragma once
// A window owner that prints: page setup (command 8), print (9) and print preview (930) through
// the printing layer, on its own page format, with itself as what is printed.

#include "framework/graphics/CPPrintable.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/views/CPWindow.h"

#include <cstdint>

namespace print_command {
constexpr std::int32_t kPageSetup = 8;
constexpr std::int32_t kPrint = 9;
constexpr std::int32_t kPrintPreview = 930;
}  // namespace print_command

class CPPrintableWindowOwner : public CPWindowOwner, public CPPrintable {
public:
    explicit CPPrintableWindowOwner(CPCommandHandler* next);

    // 8, 9 and 930 enabled when the owner and its handler can print; the rest as a window owner.
    bool FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) override;
    bool ObeyCommand(std::int32_t command) override;

    // True here.
    virtual bool CanPrint();
    // The page-setup panel; whether it was confirmed.
    virtual bool DoPageSetup();
    virtual void DoPrint();
    virtual void DoPrintPreview();
    // The preview of the printable on the format, opened by the handler; none here.
    virtual CPPlatformPrintPreview* CreatePrintPreview(CPPrintable* printable, CPPrintFormat* format);

    CPPrintFormat& GetPrintFormat() { return mFormat; }
    CPPrintHandler& GetPrintHandler() { return mHandler; }

private:
    // The owner's handler: its previews are the owner's.
    class Handler : public CPPrintHandler {
    public:
        explicit Handler(CPPrintableWindowOwner* owner) : CPPrintHandler(owner, &owner->mFormat), mOwner(owner) {}
        CPPlatformPrintPreview* CreatePrintPreview(CPPrintable* printable, CPPrintFormat* format) override {
            return mOwner->CreatePrintPreview(printable, format);
        }

    private:
        CPPrintableWindowOwner* mOwner;
    };

    CPPrintFormat mFormat;
    Handler mHandler;
};
