// The invoice list's saved record 1060 against arbitrary bytes, on a small group of three
// documents, one of them deleted: the list loads the record and takes its rows back. A row that
// names no live document must never be shown, nor a row twice. Every question is answered by its
// first button.

#include "app/business/invoices/QLRUserFactures.h"
#include "documents/group/QLR3UserPreferences.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "tests/fuzz/FuzzAccount.h"
#include "tests/fuzz/FuzzInvoiceGroup.h"
#include "platform/resources/ResourceFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The small group with its second document deleted.
class SmallGroup : public fuzz_invoices::SmallGroup {
public:
    SmallGroup() : fuzz_invoices::SmallGroup("qlr-fuzz-saved-list-") {
        if (group)
            group->DeleteFacture(positions[1]);
    }
};

bool IsLive(QLRUserPreferences& group, std::uint32_t position) {
    try {
        FactureHeader header;
        group.ReadFactureHeader(position, header);
        return header.header.deleted == 0;
    } catch (...) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz_account::AnswerEverything prompts;
    static platform::PromptService* const previous = platform::SetPromptService(&prompts);
    (void)previous;
    static SmallGroup small;
    if (!small.group)
        return 0;
    QLRUserPreferences& group = *small.group;
    CPResourceSet* prefs = group.GetPreferencesSet();
    if (prefs == nullptr)
        return 0;
    try {
        CPDataEncoding encoding;
        group.GetStorage()->GetEncoding(encoding);
        CPPString name = CPPString::FromCString("S\x8Election des factures");
        if (prefs->Exists(QLRUserFactures::kSavedListID))
            prefs->WriteResource(QLRUserFactures::kSavedListID, encoding, data, static_cast<std::uint32_t>(size));
        else
            prefs->AddResource(QLRUserFactures::kSavedListID, encoding, name.GetPtr(), data,
                               static_cast<std::uint32_t>(size));
    } catch (...) {
        return 0;
    }
    QLRUserFactures module(group, false);
    module.LoadSavedList();
    try {
        module.RestoreListFromTotals();
    } catch (const CPException&) {
        return 0;
    } catch (std::int16_t) {
        return 0;
    }
    std::set<std::pair<std::uint16_t, std::uint32_t>> shown;
    for (std::uint32_t n = 1; n <= module.CountRows(); ++n) {
        FacturesDataItem row;
        module.GetRow(n, row);
        const std::uint16_t type = row.type;  // the row is packed
        const std::uint32_t id = row.id;
        if (!IsLive(group, id) || !shown.insert({type, id}).second)
            __builtin_trap();
    }
    return 0;
}
