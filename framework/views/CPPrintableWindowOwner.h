#pragma once
// A window owner that prints: page setup (command 8) and print (command 9) through the printing
// layer, on its own page format, with itself as what is printed. The preview (930) is not
// offered yet: it is answered for, disabled.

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
    explicit CPPrintableWindowOwner(CPCommandHandler* next) : CPWindowOwner(next) {}

    // 8 and 9 enabled when the owner can print, 930 disabled; the rest as a window owner.
    bool FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) override;
    bool ObeyCommand(std::int32_t command) override;

    // True here.
    virtual bool CanPrint();
    virtual void DoPageSetup();
    virtual void DoPrint();
    // Nothing yet.
    virtual void DoPrintPreview();

    CPPrintFormat& GetPrintFormat() { return mFormat; }

private:
    CPPrintFormat mFormat;
};
