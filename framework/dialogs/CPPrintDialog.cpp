/*
 * Sets up a dialog over a page format, with item 1 as default and 2 as cancel; the parent is
 * ignored.
 */
#include "framework/dialogs/CPPrintDialog.h"

CPPrintDialog::CPPrintDialog(CPPrintFormat* format, std::int16_t dialogID, CPDialog*)
    : CPDialog(dialogID, nullptr, 1, 2), mFormat(format), mDialogID(dialogID) {}
