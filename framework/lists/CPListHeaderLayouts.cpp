/*
 * Builds a menu of saved column layouts and turns the picked item number back into an action on
 * the header. The order of the entries is the contract: BuildResourceChoiceMenu appends them and
 * HandleResourceChoiceMenu finds them again by counting, so the two must change together. A picked
 * layout is read into the header's items or, with the option key, overwritten from them. A set's
 * own entry opens the chooser first and then applies its choice in the same way.
 */
#include "framework/lists/CPListHeaderLayouts.h"

#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/lists/CPListHeader.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPMenu.h"

#include <cstring>
#include <vector>

namespace {

constexpr std::int16_t kMessages = 270;
constexpr std::int16_t kAskName = 6;
constexpr std::int16_t kAskModify = 9;
constexpr std::int16_t kLayoutList = 284;
constexpr std::int16_t kOriginalLayout = 1;
constexpr std::uint16_t kOptionKey = 0x0800;
constexpr unsigned char kEllipsis = 0xC9;

// "Présentation d'origine", the separator before it and the first set's separator.
constexpr std::int16_t kOriginalItem = 2;
constexpr std::int16_t kFirstSetItem = 4;

// The modifiers are read at this moment, so a layout picked in the chooser obeys the option key
// too. A refused question leaves both the header and the layout as they are.
void ApplyLayout(CPListHeader& header, CPResourceSet& set, std::int16_t id) {
    if ((GetCurrentKeyModifiers() & kOptionKey) == 0) {
        ReadListHeaderLayout(set, id, header);
        return;
    }
    Str255 name;
    set.GetName(id, name);
    Str255 question;
    GetListString(kMessages, kAskModify, question);
    ReplaceParam(question, 1, name);
    if (AskOkCancel(question))
        set.PutArray(id, name, header.GetItems());
}

// k counts from the entry of the set's name (0): that entry opens the chooser, 1 to the count
// are its layouts. True when the entry was the set's.
bool HandleSetEntry(CPListHeader& header, CPResourceSet& set, std::int32_t& k, ConstStringPtr defaultName,
                    std::uint32_t* position) {
    // A chooser left without a choice leaves k at 0: nothing of this set then.
    if (k == 0)
        ChooseListHeaderLayout(&header, &set, defaultName, k, position);
    // Counted after the chooser, which can change the set. After a cancel k is still 0 and turns
    // negative below, so the next set does not match either.
    const std::int32_t count = set.CountResources();
    if (k >= 1 && k <= count) {
        ApplyLayout(header, set, set.GetIDAt(k, true));
        return true;
    }
    // Past the layouts, the separator and the next set's name.
    k = k - count - 2;
    return false;
}

}  // namespace

CPEditListHeaderColumnsDialog::CPEditListHeaderColumnsDialog(ConstStringPtr title, CPListHeader* header,
                                                             CPResourceSet* set, ConstStringPtr defaultName)
    : CPChooseResourceSetDialog(title, nullptr, set, false, nullptr, true),
      mHeader(header),
      mDefaultName(defaultName != nullptr ? CPPString::FromPString(defaultName) : CPPString()),
      mHasDefaultName(defaultName != nullptr) {}

void CPEditListHeaderColumnsDialog::Add() {
    CPResourceSet* set = GetResourceSet();
    if (set == nullptr || mHeader == nullptr)
        return;
    Str255 name;
    // The flag keeps an empty default name apart from a null one: the empty one is offered as it
    // is, the null one is replaced by the set's.
    if (mHasDefaultName)
        std::memcpy(name, static_cast<ConstStringPtr>(mDefaultName), std::size_t{mDefaultName.Length()} + 1);
    else
        set->GetDefaultName(name);
    if (!AskTextRes(kMessages, kAskName, name))
        return;
    std::int16_t id = 0;
    // A known name keeps its id and is overwritten without a further question; a new one gets an
    // empty record first, which PutArray then fills.
    if (set->ExistsNamed(name)) {
        id = set->GetIDByName(name);
    } else {
        id = set->GetUniqueID();
        set->Add(id, name, nullptr, 0);
    }
    set->PutArray(id, name, mHeader->GetItems());
}

void BuildResourceChoiceMenu(CPMenu& menu, CPResourceSet* first, CPResourceSet* second) {
    menu.AddSeparator(false);
    menu.AppendItem(CPPString::FromStringList(kLayoutList, kOriginalLayout), true, false, false);
    for (CPResourceSet* set : {first, second}) {
        if (set == nullptr)
            continue;
        menu.AddSeparator(false);
        Str255 name;
        set->GetTypeName(name);
        if (name[0] < 255)
            name[++name[0]] = kEllipsis;
        menu.AddItem(name, true, false, false, true, false, false);
        if (set->CountResources() > 0)
            menu.AppendItems(set, false);
    }
}

bool HandleResourceChoiceMenu(CPListHeader* header, CPResourceSet* first, CPResourceSet* second, std::int16_t item,
                              ConstStringPtr defaultName, bool& defaultLayout, std::uint32_t* position) {
    if (item == kOriginalItem) {
        defaultLayout = true;
        return true;
    }
    defaultLayout = false;
    if (header == nullptr)
        return false;
    // k is passed by reference: the first set takes off its own entries before the second looks at
    // it. The sets must hold as many layouts as when the menu was built, or the item lands on
    // another entry.
    std::int32_t k = item - kFirstSetItem;
    if (first != nullptr && HandleSetEntry(*header, *first, k, defaultName, position))
        return true;
    return second != nullptr && HandleSetEntry(*header, *second, k, defaultName, position);
}

bool ChooseListHeaderLayout(CPListHeader* header, CPResourceSet* set, ConstStringPtr defaultName,
                            std::int32_t& chosen, std::uint32_t* position) {
    if (set == nullptr)
        return false;
    Str255 title;
    set->GetTypeName(title);
    CPEditListHeaderColumnsDialog dialog(title, header, set, defaultName);
    std::int16_t id = 0;
    if (!dialog.RunDefault(id, position))
        return false;
    // Written only after a choice: on a null set or a cancel it keeps its value, and
    // HandleSetEntry relies on that.
    chosen = set->IndexOf(id);
    return true;
}

void ReadListHeaderLayout(CPResourceSet& set, std::int16_t id, CPListHeader& header) {
    CPListHeaderItems& items = header.GetItems();
    items.RemoveAll();
    if (id == 0 || !set.Exists(id))
        return;
    std::vector<std::uint8_t> bytes(set.GetResourceSize(id));
    CPDataEncoding encoding = CPDataEncoding::Native();
    const std::uint32_t read = set.ReadResource(id, encoding, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // Only the bytes read are decoded. A throw here comes after the emptying, so the old columns
    // are gone.
    items.LoadFlattenedDecoded(bytes.data(), read, encoding);
}
