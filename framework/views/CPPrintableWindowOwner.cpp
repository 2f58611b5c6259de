#include "framework/views/CPPrintableWindowOwner.h"

bool CPPrintableWindowOwner::FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) {
    switch (command) {
    case print_command::kPageSetup:
    case print_command::kPrint:
        enabled = CanPrint();
        return true;
    case print_command::kPrintPreview:
        enabled = false;
        return true;
    default:
        return CPWindowOwner::FindCommandStatus(command, enabled, checked);
    }
}

bool CPPrintableWindowOwner::ObeyCommand(std::int32_t command) {
    switch (command) {
    case print_command::kPageSetup:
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

void CPPrintableWindowOwner::DoPageSetup() {
    mFormat.DoPageSetup();
}

void CPPrintableWindowOwner::DoPrint() {
    CPPrintHandler handler(this, &mFormat);
    handler.Print();
}

void CPPrintableWindowOwner::DoPrintPreview() {}
