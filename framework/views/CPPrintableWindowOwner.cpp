/*
 * Answers and carries out three print commands for a window, leaving the work to a page format and
 * a handler built around the owner itself. Enabling needs both the owner and the handler to agree.
 * ObeyCommand goes through the virtual Do methods, so a subclass can change one step and keep the
 * dispatch.
 */
#include "framework/views/CPPrintableWindowOwner.h"

CPPrintableWindowOwner::CPPrintableWindowOwner(CPCommandHandler* next) : CPWindowOwner(next), mHandler(this) {}

bool CPPrintableWindowOwner::FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) {
    switch (command) {
    case print_command::kPageSetup:
    case print_command::kPrint:
    case print_command::kPrintPreview:
        enabled = CanPrint() && mHandler.CanPrint();
        return true;
    default:
        return CPWindowOwner::FindCommandStatus(command, enabled, checked);
    }
}

bool CPPrintableWindowOwner::ObeyCommand(std::int32_t command) {
    switch (command) {
    case print_command::kPageSetup:
        // The command counts as handled even when the panel is cancelled: DoPageSetup's result is
        // dropped.
        DoPageSetup();
        return true;
    case print_command::kPrint:
        DoPrint();
        return true;
    case print_command::kPrintPreview:
        DoPrintPreview();
        return true;
    default:
        return CPWindowOwner::ObeyCommand(command);
    }
}

bool CPPrintableWindowOwner::CanPrint() {
    return true;
}

bool CPPrintableWindowOwner::DoPageSetup() {
    return mFormat.RunPageSetup(GetWindow());
}

void CPPrintableWindowOwner::DoPrint() {
    mHandler.Print(true);
}

void CPPrintableWindowOwner::DoPrintPreview() {
    mHandler.PrintPreview();
}

CPPlatformPrintPreview* CPPrintableWindowOwner::CreatePrintPreview(CPPrintable*, CPPrintFormat*) {
    return nullptr;
}
