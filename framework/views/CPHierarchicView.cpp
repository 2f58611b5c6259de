/*
 * Puts a tree pane in front of a platform outline controller. Calls from the framework fetch the
 * controller, convert entries between the framework's record and the platform's, and pass
 * references and 1-based positions through; when there is no controller the outline is left alone.
 * Events travel the other way: the controller calls the private client methods at the end, which
 * hand over to virtual methods a subclass can override. Searches among a group's children and the
 * saving of expansion are built on GetNthChildItem, called with rising positions until it answers
 * false.
 */
#include "framework/views/CPHierarchicView.h"

#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/text/CPPString.h"

#include <cstring>

namespace {

// Only id, title, icon and the selectable flag cross to the platform. The extra fields stay in the
// caller's record, so they cannot be read back from the view later.
platform::HierarchicItem ToPlatform(const CPHierarchicViewItem& item) {
    platform::HierarchicItem shown;
    shown.id = item.id;
    CopyPString(shown.title, item.title, 255);
    shown.icon = item.icon;
    shown.selectable = item.selectable != 0;
    return shown;
}

// Goes through FromData, which zeroes the extra fields: an entry read from the view overwrites
// whatever extras the caller's record held.
void FromPlatform(const platform::HierarchicItem& shown, CPHierarchicViewItem& item) {
    item.FromData(shown.id, shown.title, shown.icon, shown.selectable);
}

}  // namespace

CPHierarchicViewItem::CPHierarchicViewItem() {
    FromData(0, nullptr, 0, true);
}

void CPHierarchicViewItem::FromData(std::int64_t itemId, ConstStringPtr itemTitle, std::uint32_t itemIcon,
                                    bool itemSelectable) {
    id = itemId;
    // Emptied first, so a null title leaves a valid empty Pascal string. The limit of 255
    // characters plus the length byte exactly fills the 256-byte array.
    title[0] = 0;
    if (itemTitle != nullptr)
        CopyPString(title, itemTitle, 255);
    icon = itemIcon;
    selectable = itemSelectable ? 1 : 0;
    extra1 = 0;
    extra2 = 0;
    extra3 = 0;
    extraValue = 0;
    std::memset(extraText, 0, sizeof extraText);
}

namespace {

// The high 32 bits are dropped, the low four bytes reversed and the result sign-extended. An id of
// 1 becomes 0x01000000, or 16777216; an id of 0x80 becomes 0x80000000, which as a signed value is
// -2147483648.
std::int64_t SwappedID(std::int64_t id) {
    return static_cast<std::int32_t>(SwapInt32(static_cast<std::uint32_t>(id & 0xFFFFFFFF)));
}

}  // namespace

// Changes the record in place, so after encoding for the other byte order the id is not usable for
// lookups until it is decoded again.
void CPHierViewItemState::Encode(const CPDataEncoding& encoding) {
    if (CPDataEncoding::SwapsIntegers(encoding))
        id = SwappedID(id);
}

// The same step as Encode, because reversing the bytes twice restores them: 1 becomes 16777216 and
// then 1 again. An id that does not fit in 32 signed bits comes back as its low 32 bits,
// sign-extended.
void CPHierViewItemState::Decode(const CPDataEncoding& encoding) {
    if (CPDataEncoding::SwapsIntegers(encoding))
        id = SwappedID(id);
}

CPHierarchicView::CPHierarchicView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                                   std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                                   std::uint32_t resizeFlags) {
    // The client is a private base, so the conversion to it has to be made inside a member;
    // make_unique could not make it from the outside.
    platform::HierarchicViewClient& client = *this;
    TakeController(std::make_unique<platform::CocoaHierarchicViewController>(
        &AsPaneClient(), &client, platform::ViewRect{double(left), double(top), double(width), double(height)}));
    JoinContainer(window, parent, id, left, top, width, height, resizeFlags);
}

CPHierarchicView::~CPHierarchicView() {
    // Done in this body because the client part of the object, whose address the controller was
    // given, is already destroyed when the destructor of CPPane runs.
    DetachController();
}

platform::CocoaHierarchicViewController* CPHierarchicView::GetHierarchicController() const {
    // The cast is unchecked and relies on the constructor having handed over a controller of this
    // very type; a subclass must not install another kind. Null stays null, which is why the
    // callers test the result.
    return static_cast<platform::CocoaHierarchicViewController*>(GetController());
}

void CPHierarchicView::SetBackgroundColor(const RGBColor& color) {
    // Dividing by a floating-point number keeps the fraction: 32768 gives 0.5. The largest 16-bit
    // component, 65535, gives just under 1.
    if (auto* controller = GetHierarchicController())
        controller->SetBackgroundColor(color.red / 65536.0, color.green / 65536.0, color.blue / 65536.0);
}

void CPHierarchicView::SetTransparentBackground() {
    if (auto* controller = GetHierarchicController())
        controller->SetTransparentBackground();
}

void CPHierarchicView::SetLineHeight(std::int16_t height) {
    if (auto* controller = GetHierarchicController())
        controller->SetLineHeight(height);
}

void CPHierarchicView::SetIconHeight(std::int16_t height) {
    if (auto* controller = GetHierarchicController())
        controller->SetIconHeight(height);
}

void CPHierarchicView::SetTitle(ConstStringPtr text, std::int16_t alignment) {
    if (auto* controller = GetHierarchicController())
        controller->SetTitle(text, alignment);
}

void CPHierarchicView::SetIconList(const CPHierarchicIconRecord* list, std::uint32_t count) {
    if (auto* controller = GetHierarchicController())
        controller->SetIconList(list, count);
}

bool CPHierarchicView::InsertGroup(std::int64_t groupRef, const CPHierarchicViewItem& item, std::int64_t& ref) {
    // Goes through the virtual InsertGroupAt, so a subclass that overrides that method also sees
    // the groups appended here. InsertItem and InsertSpace work the same way.
    return InsertGroupAt(groupRef, 0, item, ref);
}

bool CPHierarchicView::InsertGroupAt(std::int64_t groupRef, std::int32_t position, const CPHierarchicViewItem& item,
                                     std::int64_t& ref) {
    auto* controller = GetHierarchicController();
    return controller != nullptr && controller->InsertGroup(ToPlatform(item), position, groupRef, ref);
}

bool CPHierarchicView::InsertItem(std::int64_t groupRef, const CPHierarchicViewItem& item, std::int64_t& ref) {
    return InsertItemAt(groupRef, 0, item, ref);
}

bool CPHierarchicView::InsertItemAt(std::int64_t groupRef, std::int32_t position, const CPHierarchicViewItem& item,
                                    std::int64_t& ref) {
    auto* controller = GetHierarchicController();
    return controller != nullptr && controller->InsertItem(ToPlatform(item), position, groupRef, ref);
}

bool CPHierarchicView::InsertSpace(std::int64_t groupRef, std::int16_t height, std::int64_t& ref) {
    return InsertSpaceAt(groupRef, 0, height, ref);
}

bool CPHierarchicView::InsertSpaceAt(std::int64_t groupRef, std::int32_t position, std::int16_t height,
                                     std::int64_t& ref) {
    auto* controller = GetHierarchicController();
    return controller != nullptr && controller->InsertSpace(height, position, groupRef, ref);
}

bool CPHierarchicView::RemoveItem(std::int64_t ref) {
    auto* controller = GetHierarchicController();
    // The 0 is the root reference, which makes the search cover the whole tree; the find methods
    // below pass it for the same reason.
    return controller != nullptr && controller->RemoveItem(ref, 0);
}

std::int32_t CPHierarchicView::CountItems() {
    auto* controller = GetHierarchicController();
    return controller != nullptr ? controller->NbOfItems() : 0;
}

bool CPHierarchicView::GetNthItem(std::int32_t line, CPHierarchicViewItem& item, std::int32_t& level, bool& expanded,
                                  std::int64_t& ref) {
    auto* controller = GetHierarchicController();
    platform::HierarchicItem shown;
    // The entry is converted only on success, so a failed call leaves the caller's item as it was.
    // Level, expanded and ref are handed straight to the controller.
    if (controller == nullptr || !controller->GetNthItem(line, shown, level, expanded, ref))
        return false;
    FromPlatform(shown, item);
    return true;
}

std::int32_t CPHierarchicView::CountChildItems(std::int64_t groupRef) {
    auto* controller = GetHierarchicController();
    return controller != nullptr ? controller->NbOfChildItemsForGroup(groupRef) : 0;
}

bool CPHierarchicView::GetNthChildItem(std::int64_t groupRef, std::int32_t position, CPHierarchicViewItem& item,
                                       bool& expanded, std::int64_t& ref) {
    auto* controller = GetHierarchicController();
    platform::HierarchicItem shown;
    if (controller == nullptr || !controller->GetNthChildItemForGroup(groupRef, position, shown, expanded, ref))
        return false;
    FromPlatform(shown, item);
    return true;
}

// Looks at the group's direct children only, not at deeper levels. The outputs are written only on
// a match, and the loop ends when a position past the last child, or a missing controller, makes
// GetNthChildItem answer false.
bool CPHierarchicView::GetChildByRef(std::int64_t groupRef, std::int64_t ref, std::int32_t& position,
                                     CPHierarchicViewItem* item, bool* expanded) {
    CPHierarchicViewItem child;
    bool childExpanded = false;
    std::int64_t childRef = 0;
    for (std::int32_t i = 1; GetNthChildItem(groupRef, i, child, childExpanded, childRef); ++i) {
        if (childRef != ref)
            continue;
        position = i;
        if (item != nullptr)
            *item = child;
        if (expanded != nullptr)
            *expanded = childExpanded;
        return true;
    }
    return false;
}

bool CPHierarchicView::GetChildByID(std::int64_t groupRef, std::int64_t id, std::int32_t& position,
                                    CPHierarchicViewItem* item, bool* expanded, std::int64_t* ref) {
    // Brings the id into the form in which entries keep theirs, since a raw comparison would miss
    // wide values: 0x100000005 is looked up as 5, and 0xFFFFFFFF as -1.
    const auto kept = static_cast<std::int64_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(id & 0xFFFFFFFF)));
    CPHierarchicViewItem child;
    bool childExpanded = false;
    std::int64_t childRef = 0;
    // Ids need not be unique. The lowest position with a matching id wins, and its reference tells
    // it apart from the others.
    for (std::int32_t i = 1; GetNthChildItem(groupRef, i, child, childExpanded, childRef); ++i) {
        if (child.id != kept)
            continue;
        position = i;
        if (item != nullptr)
            *item = child;
        if (expanded != nullptr)
            *expanded = childExpanded;
        if (ref != nullptr)
            *ref = childRef;
        return true;
    }
    return false;
}

bool CPHierarchicView::SetItemName(std::int64_t ref, ConstStringPtr name) {
    auto* controller = GetHierarchicController();
    return controller != nullptr && controller->SetItemName(name, ref);
}

bool CPHierarchicView::GetItem(std::int64_t ref, CPHierarchicViewItem& item) {
    auto* controller = GetHierarchicController();
    platform::HierarchicItem shown;
    if (controller == nullptr || !controller->GetItemForRef(ref, shown))
        return false;
    // Fills only these two fields; icon, selectable and the extras keep what the caller's record
    // held, unlike in GetNthItem, which replaces the whole record.
    item.id = shown.id;
    CopyPString(item.title, shown.title, 255);
    return true;
}

void CPHierarchicView::SetItemExpanded(std::int64_t ref, bool expanded) {
    auto* controller = GetHierarchicController();
    if (controller == nullptr)
        return;
    if (expanded)
        controller->ExpandItem(ref);
    else
        controller->CollapseItem(ref);
}

void CPHierarchicView::SetAllExpanded(std::int64_t groupRef, bool expanded) {
    auto* controller = GetHierarchicController();
    if (controller == nullptr)
        return;
    if (expanded)
        controller->ExpandAllItems(groupRef);
    else
        controller->CollapseAllItems(groupRef);
}

bool CPHierarchicView::IsItemExpanded(std::int64_t ref) {
    auto* controller = GetHierarchicController();
    return controller != nullptr && controller->ItemIsExpanded(ref);
}

bool CPHierarchicView::FindByRef(std::int64_t ref, std::int32_t& line) {
    auto* controller = GetHierarchicController();
    return controller != nullptr && controller->FindByRef(ref, 0, line);
}

bool CPHierarchicView::FindByID(std::int64_t id, std::int64_t& ref, std::int32_t& line) {
    auto* controller = GetHierarchicController();
    return controller != nullptr && controller->FindByID(id, 0, ref, line);
}

bool CPHierarchicView::FindByName(ConstStringPtr name, std::int64_t& ref, std::int32_t& line) {
    auto* controller = GetHierarchicController();
    return controller != nullptr && controller->FindByName(name, 0, ref, line);
}

bool CPHierarchicView::SelectByRef(std::int64_t ref) {
    std::int32_t line = 0;
    if (!FindByRef(ref, line))
        return false;
    SelectLine(line);
    return true;
}

bool CPHierarchicView::SelectByID(std::int64_t id) {
    std::int64_t ref = 0;
    std::int32_t line = 0;
    if (!FindByID(id, ref, line))
        return false;
    SelectLine(line);
    return true;
}

bool CPHierarchicView::SelectLine(std::int32_t line) {
    if (auto* controller = GetHierarchicController())
        controller->SelectLine(line, true);
    return true;
}

bool CPHierarchicView::GetSelectedRef(std::int64_t& ref, std::int32_t* line) {
    auto* controller = GetHierarchicController();
    const std::int32_t selected = controller != nullptr ? controller->SelectedLine() : 0;
    // Lines count from 1, so 0 can mean that nothing is selected. A missing controller also yields
    // 0, so past this test the controller is known to exist. GetSelectedID relies on the same
    // rule.
    if (selected == 0)
        return false;
    ref = controller->GetNthItemRef(selected);
    if (line != nullptr)
        *line = selected;
    return true;
}

bool CPHierarchicView::GetSelectedID(std::int64_t& id, std::int32_t* line) {
    auto* controller = GetHierarchicController();
    const std::int32_t selected = controller != nullptr ? controller->SelectedLine() : 0;
    if (selected == 0)
        return false;
    id = controller->GetNthItemID(selected);
    if (line != nullptr)
        *line = selected;
    return true;
}

void CPHierarchicView::ClearSelection() {
    if (auto* controller = GetHierarchicController())
        controller->ClearSelection();
}

void CPHierarchicView::ShowSelection() {
    if (auto* controller = GetHierarchicController())
        controller->ShowSelection();
}

void CPHierarchicView::ItemClicked(std::int64_t, bool, std::uint16_t) {}

void CPHierarchicView::ItemContextClicked(std::int64_t, std::int32_t, std::uint16_t) {}

bool CPHierarchicView::GetItemToolTip(std::int64_t, CPPString&) {
    return false;
}

void CPHierarchicView::SetFontSize(std::int16_t size) {
    if (auto* controller = GetHierarchicController())
        controller->SetFontSize(size);
}

void CPHierarchicView::SaveExpansionStates(CPHierViewItemStates& states) {
    states.RemoveAll();
    SaveGroupExpansionStates(0, states);
}

// Walks down recursively and records a group before the groups inside it. If group 7 is open and
// holds an open group 9 and a closed group 12, the array gets 7 and then 9; open groups inside 12
// are not recorded. The array is added to, not emptied, so a direct caller can collect several
// branches.
void CPHierarchicView::SaveGroupExpansionStates(std::int64_t groupRef, CPHierViewItemStates& states) {
    CPHierarchicViewItem child;
    bool expanded = false;
    std::int64_t ref = 0;
    for (std::int32_t i = 1; GetNthChildItem(groupRef, i, child, expanded, ref); ++i) {
        // An id of 0 cannot be recorded usefully: it is the default of entries and the id of
        // spaces, and restoring skips it.
        if (child.id == 0 || !expanded)
            continue;
        CPHierViewItemState state;
        state.id = child.id;
        state.expanded = 1;
        states.AddItem(state);
        // Here ref is the child just read. Each level of the recursion has its own locals, so the
        // loop carries on unharmed after the call.
        SaveGroupExpansionStates(ref, states);
    }
}

void CPHierarchicView::RestoreExpansionStates(const CPHierViewItemStates& states) {
    // The saved array lists only open groups, so everything is closed first; otherwise a group
    // opened since the save would stay open.
    SetAllExpanded(0, false);
    for (std::uint32_t i = 1; i <= states.GetCount(); ++i) {
        CPHierViewItemState state;
        states.GetItem(i, state);
        std::int64_t ref = 0;
        std::int32_t line = 0;
        // Groups are matched by id rather than by reference, so the state can be applied to a tree
        // that was rebuilt with new references. The line is not needed, and an entry inside a
        // closed group is found too.
        if (state.id != 0 && FindByID(state.id, ref, line))
            SetItemExpanded(ref, state.expanded != 0);
    }
}

void CPHierarchicView::HierarchicItemClicked(std::int64_t ref, bool doubleClick, std::uint16_t modifiers) {
    ItemClicked(ref, doubleClick, modifiers);
}

void CPHierarchicView::HierarchicItemContextClicked(std::int64_t ref, std::int32_t location, std::uint16_t modifiers) {
    ItemContextClicked(ref, location, modifiers);
}

bool CPHierarchicView::HierarchicItemToolTip(std::int64_t ref, unsigned char* text) {
    CPPString tip;
    if (!GetItemToolTip(ref, tip))
        return false;
    // The extra byte is the length byte at the front: a tip of 5 characters copies 6 bytes, with
    // no terminator. The buffer must have room for the whole Pascal string, and it is written only
    // when there is a tip.
    std::memcpy(text, tip.GetPtr(), static_cast<std::size_t>(tip.Length()) + 1);
    return true;
}

bool CPHierarchicView::HierarchicHandleKey(unsigned char key, std::uint16_t modifiers) {
    // The result goes back to the controller and says whether the key was taken.
    return HandleKey(key, modifiers);
}
