// Bytes dropped on the invoice list as text, on a small group of three documents: every record
// read becomes a document (the lines that follow a document's line count excepted), nothing
// crashes, and undoing the drop takes every document it added away. Every question is answered
// by its first button.

#include "app/business/invoices/QLRUserFactures.h"
#include "app/business/sales/QLRUserFacturesImport.h"
#include "framework/foundation/core/CPException.h"
#include "tests/fuzz/FuzzAccount.h"
#include "tests/fuzz/FuzzInvoiceGroup.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz_account::AnswerEverything prompts;
    static platform::PromptService* const previous = platform::SetPromptService(&prompts);
    (void)previous;
    static fuzz_invoices::SmallGroup small("qlr-fuzz-factures-text-");
    // A line count reads at most 32767 lines: small texts keep each run short.
    if (!small.group || size > 4096)
        return 0;
    QLRUserPreferences& group = *small.group;
    const std::uint32_t before = group.CountFactures();
    QLRUserFactures module(group, false);
    module.ShowAll();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t records = 0;
    for (const char c : text)
        records += c == '\r' || c == '\n' ? 1 : 0;
    auto* drop = new QLRUserFacturesDropAction(module, text);
    bool added = false;
    try {
        added = drop->Do();
    } catch (const CPException&) {
        delete drop;
        return 0;
    } catch (std::int16_t) {
        delete drop;
        return 0;
    }
    const std::uint32_t count = group.CountFactures();
    if (count < before || count - before > records + 1 || added != (count > before))
        __builtin_trap();
    drop->Undo();
    delete drop;
    if (group.CountFactures() != before)
        __builtin_trap();
    return 0;
}
