// Arbitrary bytes as a format file read by the import, export or print-layout dialog (the first
// byte chooses which), over fields of their own. A damaged text is refused, nothing may crash,
// and the layout a reading leaves writes a format that reads back to itself.

#include "framework/dialogs/CPExportDialog.h"
#include "framework/dialogs/CPImportDialog.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/text/CPPString.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

const char* const kFields[] = {"Date", "Montant", "Note", "Colonne"};

std::string Bytes(Handle block) {
    return std::string(reinterpret_cast<const char*>(HandleData(block)), GetHandleSize(block));
}

std::string WriteAndDispose(CPImExDialog& dialog) {
    Handle block = dialog.WriteFormat();
    std::string bytes = Bytes(block);
    DisposeHandle(block);
    return bytes;
}

std::unique_ptr<CPImExDialog> MakeDialog(std::uint8_t kind) {
    switch (kind % 3) {
    case 0: {
        auto dialog = std::make_unique<CPImportDialog>();
        for (const char* field : kFields)
            dialog->AddDataRow(CPPString::FromCString(field));
        dialog->SetColumnCount(6);
        for (const char* field : kFields)
            dialog->LinkField(CPPString::FromCString(field), (kind & 0x04) != 0);
        dialog->BalanceLists();
        return dialog;
    }
    case 1: {
        auto dialog = std::make_unique<CPExportDialog>(CPPString::FromCString("Export"));
        for (const char* field : kFields)
            dialog->GetUnusedList()->AddRowText(CPPString::FromCString(field), false);
        return dialog;
    }
    default: {
        auto dialog = std::make_unique<CPImExPrintDialog>(nullptr);
        for (const char* field : kFields)
            dialog->GetUsedList()->AddRowText(CPPString::FromCString(field), false);
        return dialog;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::unique_ptr<CPImExDialog> dialog = MakeDialog(data[0]);
    Handle format = NewHandleChecked(static_cast<std::uint32_t>(size - 1));
    if (size > 1)
        std::memcpy(HandleData(format), data + 1, size - 1);
    const std::string before = WriteAndDispose(*dialog);
    try {
        dialog->ReadFormatHandle(format);
    } catch (const CPException&) {
        // A damaged text leaves the layout as it was.
        if (WriteAndDispose(*dialog) != before)
            std::abort();
        DisposeHandle(format);
        return 0;
    }
    DisposeHandle(format);

    const std::string written = WriteAndDispose(*dialog);
    if (!dialog->ReadFormat(written.data(), static_cast<std::uint32_t>(written.size())))
        std::abort();
    if (WriteAndDispose(*dialog) != written)
        std::abort();
    return 0;
}
