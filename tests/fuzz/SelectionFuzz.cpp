// Arbitrary bytes as a stored selection, read in both byte orders: the check decides whether it
// may be walked; one that passes is evaluated through a call-back reading every kind of parameter,
// changes encoding and back, still passing the check, and becomes a mask whose own selection
// passes the check in turn. Nothing may crash nor read past the block.

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/storage/describe/CPSelection.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/MaskSelections.h"
#include "tests/fuzz/FuzzRecords.h"

#include <cstdint>

namespace {

const unsigned char kWord[] = "\x04" "caf\x8E";

bool ReadEveryKind(void* depth, void*, Handle selection, const CPDataEncoding& encoding, std::int16_t subject,
                   std::uint8_t negative, std::uint8_t comparator, const CPSelectionParam& param,
                   std::uint32_t& offset) {
    bool result = true;
    switch (param.pType) {
    case cp_selection_param::kText:
        if (subject % 2 == 0) {
            // A date text or formula, computed now.
            result = CompareSelectionDates(0x40000000, ReadSelectionDate(selection, encoding, param, offset),
                                           comparator);
        } else {
            Str255 text;
            text[0] = 0;
            ReadSelectionString(selection, encoding, param, text, sizeof text, offset);
            result = CompareSelectionTexts(kWord, text, comparator);
        }
        break;
    case cp_selection_param::kAmount:
    case cp_selection_param::kHundredths:
        result = CompareSelectionAmounts(comparator, 12.5, ReadSelectionAmount(selection, encoding, param, offset),
                                         static_cast<std::int16_t>(subject & 3));
        break;
    case cp_selection_param::kDate:
        result = CompareSelectionDates(0x40000000, ReadSelectionDate(selection, encoding, param, offset), comparator);
        break;
    case cp_selection_param::kShort:
        result = CompareSelectionLongs(7, ReadSelectionShort(selection, encoding, param, offset), comparator);
        break;
    case cp_selection_param::kRecordID:
        result = CompareSelectionLongs(3, ReadSelectionRecordID(selection, encoding, param, offset), comparator);
        break;
    case cp_selection_param::kSelection: {
        // Checked with the selection holding it, so walked as it is.
        CPStackHandle nested =
            CPStackHandle::FromHandle(ReadSelectionParamHandle(selection, encoding, param, offset));
        CPSelection header;
        std::uint32_t start = 0;
        int& level = *static_cast<int*>(depth);
        if (level < kMaxSelectionNesting && ReadSelectionHeader(nested.GetHandle(), encoding, header, start)) {
            ++level;
            result = EvaluateSelectionCriteria(depth, nullptr, nested.GetHandle(), encoding, header, start,
                                               ReadEveryKind);
            --level;
        }
        break;
    }
    default: {
        std::uint8_t bytes[16];
        result = ReadSelectionParamData(selection, encoding, param, param.pType, bytes, sizeof bytes, offset) &&
                 bytes[0] != 0;
        break;
    }
    }
    return negative == 1 ? !result : result;
}

// Records that are only their names, as the mask's lists name them.
struct NamedSet : CPResourceSet {
    NamedSet(CPResourceStorage* storage, OSType type) : CPResourceSet(storage, type, 1) {
        const std::uint8_t none = 0;
        Str255 name;
        CopyPString(name, kWord, 255);
        Add(1, name, &none, 1);
        CopyPString(name, reinterpret_cast<ConstStringPtr>("\x04" "Gaz "), 255);
        Add(2, name, &none, 1);
    }
};

void Run(const std::uint8_t* data, std::size_t size, const CPDataEncoding& encoding, const QLRMaskListSets& lists) {
    CPStackHandle selection = CPStackHandle::FromBlock(data, static_cast<std::uint32_t>(size));
    if (!ValidateSelection(selection.GetHandle(), encoding))
        return;
    CPSelection header;
    std::uint32_t offset = 0;
    if (ReadSelectionHeader(selection.GetHandle(), encoding, header, offset)) {
        int level = 1;
        EvaluateSelectionCriteria(&level, nullptr, selection.GetHandle(), encoding, header, offset, ReadEveryKind);
    }

    const CPDataEncoding other =
        CPDataEncoding::SwapsIntegers(encoding) ? CPDataEncoding::Windows() : CPDataEncoding::BigEndian();
    // Texts change character set, which may lose characters, but never the layout.
    if (!ConvertSelectionEncoding(selection.GetHandle(), encoding, other) ||
        !ConvertSelectionEncoding(selection.GetHandle(), other, encoding))
        __builtin_trap();

    QLRSelectionMask mask;
    Handle rebuilt = nullptr;
    bool made = false;
    try {
        if (!ReadSelectionIntoMask(mask, selection.GetHandle(), encoding, lists))
            __builtin_trap();
        made = MakeSelection(mask, rebuilt, encoding, lists);
    } catch (const CPException&) {
        // Out of memory: the mask's lists are already freed when the reading failed.
    }
    CPStackHandle owned = CPStackHandle::FromHandle(rebuilt);
    QLRSelectionMask::Dispose(mask);
    if (made && !ValidateSelection(rebuilt, encoding))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_records::PinFrenchUserInParis();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16)
        return 0;
    static CocoaResourceStorage storage(false);
    static NamedSet categories(&storage, FourCC("CATE"));
    static NamedSet modes(&storage, FourCC("MODE"));
    static NamedSet tiers(&storage, FourCC("CLFO"));
    static NamedSet tauxTVA(&storage, FourCC("TVA "));
    const QLRMaskListSets lists{&categories, &modes, &tiers, &tauxTVA};
    Run(data, size, CPDataEncoding::BigEndian(), lists);
    Run(data, size, CPDataEncoding::Windows(), lists);
    return 0;
}
