#include "framework/dialogs/CPDialog.h"

#include "framework/dialogs/CPDialogItem.h"
#include "framework/dialogs/ClassicItemList.h"
#include "framework/dialogs/DialogTrace.h"
#include "framework/dialogs/CPDialogListItem.h"
#include "framework/dialogs/QLRCocoaDialogs.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"

#include "platform/dialogs/PromptService.h"
#include "platform/resources/ResourceManager.h"
#include "platform/text/TextServices.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A wait of another dialog ran while this one's run was suspended.
bool gNestedWait = false;

std::string Utf8(ConstStringPtr text) {
    std::string out;
    for (int i = 1; i <= text[0]; ++i) {
        unsigned char bytes[4];
        MacRomanCharToUTF8(text[i], bytes);
        for (unsigned char b : bytes) {
            if (b == 0) break;
            out += static_cast<char>(b);
        }
    }
    return out;
}

// A UTF-8 text of the table as a Mac Roman Pascal string, every character Mac Roman holds
// converted ("…" too); none gives the empty text.
void CopyTitle(const char* utf8, StringPtr title) {
    title[0] = 0;
    if (utf8 == nullptr) return;
    platform::Utf8ToPString(utf8, std::strlen(utf8), title);
}

constexpr const char* kProgramName = "Quillora";

bool IsResourceKey(ConstStringPtr title) {
    return std::memchr(title + 1, ':', title[0]) != nullptr;
}

void ShowWarning(const char* utf8) {
    Str255 message;
    CopyTitle(utf8, message);
    ShowWarningAlert(message);
}

Rect MakeRect(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height) {
    return Rect{top, left, static_cast<std::int16_t>(top + height), static_cast<std::int16_t>(left + width)};
}

platform::ClassicRect ToClassic(const Rect& r) {
    return platform::PackClassicRect(platform::ShortRect{r.top, r.left, r.bottom, r.right});
}

// What a wait answers for Escape, the platform's cancel.
constexpr std::int16_t kCancelCode = 2;

// Between the items' farthest edges and the window's.
constexpr int kItemsMargin = 10;

std::int16_t Scale(std::int16_t coordinate, double factor) {
    return static_cast<std::int16_t>(static_cast<double>(coordinate) * factor);
}

void CheckIndex(std::int16_t index, std::uint16_t count) {
    if (index < 1 || index > count) throw CPException::FromCode(7);
}

// A resource's bytes, copied out of the services' handle; empty when there is none.
std::vector<std::uint8_t> ResourceBytes(platform::ResType type, std::int16_t id, StringPtr name) {
    Handle handle = platform::GetResource(type, id);
    if (handle == nullptr) return {};
    if (name != nullptr) {
        std::int16_t ignoredID = 0;
        platform::ResType ignoredType = 0;
        platform::GetResInfo(handle, &ignoredID, &ignoredType, name);
    }
    const std::uint8_t* data = platform::HandleData(handle);
    std::vector<std::uint8_t> bytes(data, data + platform::GetHandleSize(handle));
    platform::ReleaseResource(handle);
    return bytes;
}

std::int16_t ReadBig16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::int16_t>(bytes[at] << 8 | bytes[at + 1]);
}

Rect ReadRect(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return Rect{ReadBig16(bytes, at), ReadBig16(bytes, at + 2), ReadBig16(bytes, at + 4), ReadBig16(bytes, at + 6)};
}

// A Pascal string at `at` that must end inside the bytes; false when it does not.
bool ReadPString(const std::vector<std::uint8_t>& bytes, std::size_t at, StringPtr text) {
    text[0] = 0;
    if (at >= bytes.size() || at + 1 + bytes[at] > bytes.size()) return false;
    std::memcpy(text, bytes.data() + at, 1u + bytes[at]);
    return true;
}

constexpr platform::ResType kDITL = 0x4449544C;
constexpr platform::ResType kDLOG = 0x444C4F47;
constexpr platform::ResType kCNTL = 0x434E544C;

}  // namespace

CPDialog::CPDialog(std::int32_t dialogID, ConstStringPtr title, std::int32_t defaultItem, std::int32_t cancelItem)
    : mDialogID(dialogID) {
    mController = platform::GetPromptService().MakeDialogPort(this);
    mDefinition = GetDialogDefinition(dialogID);

    std::vector<CDDialogItemInfos> records;
    Str255 definitionTitle{};
    Rect dialogRect{};
    bool convert = false;
    ReadDialogItemDefinition(mDefinition, definitionTitle, dialogRect, convert, records);
    SetItemCount(static_cast<std::uint16_t>(mDefinition == nullptr ? 0 : mDefinition->count));
    LoadDialogItems(records, convert);
    AutoResizeDialog();

    // A definition whose title names its resource ("Groupe:DéclarationTVA") has no text of its own
    // for the window: the window shows the program's name unless the caller gives one.
    if (title == nullptr && IsResourceKey(definitionTitle))
        CopyTitle(kProgramName, definitionTitle);
    SetTitle(title != nullptr ? title : definitionTitle);
    // The definition's size, unscaled, grown where the items, which stand at scaled rectangles,
    // reach further: a window never cuts one off, nor its title.
    int width = std::max(dialogRect.right - dialogRect.left, mItemsRight > 0 ? mItemsRight + kItemsMargin : 0);
    if (mController)
        width = std::max(width, mController->DialogPanel()->GetTitleBarWidth());
    const int height = std::max(dialogRect.bottom - dialogRect.top, mItemsBottom > 0 ? mItemsBottom + kItemsMargin : 0);
    SetSize(static_cast<std::int16_t>(width), static_cast<std::int16_t>(height));
    if (defaultItem >= 1) mDefaultItem = defaultItem;
    if (cancelItem >= 1) mCancelItem = cancelItem;
    if (mController) mController->BeginModalSession();
}

CPDialog::~CPDialog() {
    if (mController) {
        mController->EndModalSession();
        mController->SetCPDialog(nullptr);
        mController->Close();
    }
}

void CPDialog::ItemTypeAsString(std::int16_t type, StringPtr text) {
    static const char* const kNames[] = {
        "",                        "kItemTypeDefaultButton", "itemTypeAsString",     "kItemTypeButton",
        "kItemTypeCheckBox",       "kItemTypeRadioButton",   "kItemTypeStaticText",  "kItemTypeEditText",
        "kItemTypePicture",        "kItemTypeIcon",          "kItemTypePopUpItem",   "kItemTypeComboItem",
        "kItemTypeProgressBar",    "kItemTypeList",          "kItemTypeTabView",     "kItemTypeTabItemBegin",
        "kItemTypeTabItemEnd",     "",                       "",                     "",
        "kItemTypeUserItem",       "kItemTypePasswordText",
    };
    CopyTitle(type >= 0 && type < static_cast<std::int16_t>(std::size(kNames)) ? kNames[type] : "", text);
}

void CPDialog::ReadDialogItemDefinition(const DialogDefinition* definition, StringPtr title, Rect& dialogRect,
                                        bool& convert, std::vector<CDDialogItemInfos>& records) {
    static const DialogDefinition kNone{};
    const DialogDefinition& d = definition != nullptr ? *definition : kNone;
    mHScale = static_cast<double>(d.hScale);
    mVScale = static_cast<double>(d.vScale);
    dialogRect = MakeRect(d.left, d.top, d.width, d.height);
    convert = d.convert;
    CopyTitle(d.title, title);
    for (const DialogItemDefinition& item : d.items) {
        CDDialogItemInfos record;
        record.index = item.index;
        record.type = item.type;
        record.rect = MakeRect(item.left, item.top, item.width, item.height);
        CopyTitle(item.title, record.title);
        record.offset = item.offset;
        record.marks = item.marks;
        record.tab = item.tab;
        record.hOffset = item.hOffset;
        record.vOffset = item.vOffset;
        records.push_back(record);
    }
}

void CPDialog::ReadCarbonDITL(std::int32_t dialogID, StringPtr title, Rect& dialogRect,
                              std::vector<CDDialogItemInfos>& records) {
    dialogRect = Rect{0, 0, 400, 300};
    DialogTrace("%s", "");
    DialogTrace("ReadCarbonDITL %s", Utf8(title).c_str());
    DialogTrace("%s", "");
    const auto id = static_cast<std::int16_t>(dialogID);
    Str255 ditlName{};
    const std::vector<std::uint8_t> ditl = ResourceBytes(kDITL, id, ditlName);
    if (ditl.empty()) return;
    // Bounds (8), procID (2), visible, pad, goAway, pad, refCon (4), items id (2), then the title.
    const std::vector<std::uint8_t> dlog = ResourceBytes(kDLOG, id, nullptr);
    if (dlog.size() >= 21) {
        dialogRect = ReadRect(dlog, 0);
        ReadPString(dlog, 20, title);
    } else {
        std::memcpy(title, ditlName, 1u + ditlName[0]);
    }
    dialogRect = Rect{Scale(dialogRect.top, mVScale), Scale(dialogRect.left, mHScale), Scale(dialogRect.bottom, mVScale),
                      Scale(dialogRect.right, mHScale)};
    ClassicItemWalk walk(ditl, ClassicItemWalk::Step::kByLength);
    ClassicDialogItem item;
    for (ClassicItemWalk::Result result = walk.Next(item); result != ClassicItemWalk::Result::kEnd;
         result = walk.Next(item)) {
        const int n = item.position;
        if (result == ClassicItemWalk::Result::kPastTheEnd) {
            DialogTrace("ReadCarbonDITL item %d goes past the end of the resource", n);
            break;
        }
        const Rect rect = item.rect;
        const std::uint8_t typeByte = item.typeByte;
        const int disabled = item.Disabled();
        const int kind = item.Kind();
        CDDialogItemInfos record;
        record.index = static_cast<std::int16_t>(n + 1);
        record.rect = rect;
        Str255 text{};
        std::memcpy(text, item.title, 1u + item.title[0]);
        const std::string traced = Utf8(text);
        // The kinds read from the item itself: trace name, type, whether the text is the title.
        struct PlainKind {
            int kind;
            const char* name;
            std::int16_t type;
            bool titled;
        };
        static constexpr PlainKind kPlainKinds[] = {
            {4, "Button", kItemTypeButton, true},           {5, "Checkbox", kItemTypeCheckBox, true},
            {6, "RadioButton", kItemTypeRadioButton, true}, {8, "StaticText", kItemTypeStaticText, true},
            {16, "EditText", kItemTypeEditText, true},      {0, "UserItem", kItemTypeUserItem, false},
            {32, "Icon", kItemTypeIcon, false},             {64, "Picture", kItemTypePicture, false},
        };
        const PlainKind* plain = std::find_if(std::begin(kPlainKinds), std::end(kPlainKinds),
                                              [kind](const PlainKind& k) { return k.kind == kind; });
        if (rect.top == 0 && rect.left == 0 && rect.bottom == 0 && rect.right == 0) {
            record.type = 0;
        } else if (plain != std::end(kPlainKinds)) {
            DialogTrace("%s %d : %d, disabled %d, title %s", plain->name, n, typeByte, disabled, traced.c_str());
            if (plain->titled) std::memcpy(record.title, text, 1u + text[0]);
            // The first push button is the default one.
            record.type = kind == 4 && n == 0 ? std::int16_t{kItemTypeDefaultButton} : plain->type;
        } else if (kind == 7) {
            DialogTrace("ResourceControl %d : %d, disabled %d, title %s", n, typeByte, disabled, traced.c_str());
            // Rectangle (8), value, visible and fill, max, min, procID, refCon (4), title.
            const int controlID = item.ResourceNumber();
            const std::vector<std::uint8_t> cntl = controlID >= 0
                                                       ? ResourceBytes(kCNTL, static_cast<std::int16_t>(controlID), nullptr)
                                                       : std::vector<std::uint8_t>{};
            if (cntl.size() < 23) {
                record.type = 0;
            } else {
                ReadPString(cntl, 22, record.title);
                DialogTrace("Is control with title %s", Utf8(record.title).c_str());
                switch (ReadBig16(cntl, 16)) {
                    case 0: record.type = n == 0 ? kItemTypeDefaultButton : kItemTypeButton; break;
                    case 1: record.type = kItemTypeCheckBox; break;
                    case 2: record.type = kItemTypeRadioButton; break;
                    case 80: record.type = kItemTypeProgressBar; break;
                    case 256: record.type = kItemTypeList; break;
                    case 1008: record.type = kItemTypePopUpItem; break;
                    default:
                        ShowWarning("Type de Contrôle inconnu !");
                        record.type = 0;
                        break;
                }
            }
        } else {
            DialogTrace("Unknown %d with type %d, item type %d, control %d, disabled %d, title %s -> %d", n, typeByte,
                        kind, 0, disabled, traced.c_str(), 0);
            ShowWarning("Type de DialogItem inconnu !");
            return;
        }
        records.push_back(record);
    }
}

void CPDialog::LoadDialogItems(std::vector<CDDialogItemInfos>& records, bool convert) {
    platform::PlatformView* dialogView = mController ? mController->DialogView() : nullptr;
    Rect tabViewRect{};
    bool hasTabView = false;
    bool inTab = false;
    platform::PlatformView* tabItemView = nullptr;
    Str255 tabTitle{};
    std::int16_t tabH = 0;
    std::int16_t tabV = 0;
    platform::PlatformView* boxContent = nullptr;
    bool inBox = false;

    for (std::size_t i = 0; i < records.size(); ++i) {
        CDDialogItemInfos& record = records[i];
        DialogTrace("CocoaDialogItem index=%d, type=%d title=%s", static_cast<int>(i + 1), record.type,
              Utf8(record.title).c_str());

        // A field with an arrow button at its right is one combo box.
        if (convert && record.type == kItemTypeEditText && i + 1 < records.size()) {
            CDDialogItemInfos& next = records[i + 1];
            if (next.type == kItemTypeUserItem && std::abs(next.rect.top - record.rect.top) <= 4 &&
                std::abs(next.rect.bottom - record.rect.bottom) <= 4 &&
                std::abs(next.rect.left - record.rect.right) <= 9) {
                record.type = kItemTypeComboItem;
                record.rect.right = next.rect.right;
                next.skip = true;
            }
        }

        switch (record.type) {
            case kItemTypeTabView:
                tabViewRect = record.rect;
                hasTabView = true;
                break;
            case kItemTypeTabItemBegin:
                if (!hasTabView) {
                    DialogTrace("CocoaDialogItem kItemTypeTabItemBegin error = no tab");
                    hasTabView = false;
                } else if (inTab) {
                    DialogTrace("CocoaDialogItem kItemTypeTabItemBegin error = already in tab item");
                } else {
                    if (mController)
                        tabItemView = mController->MakeTabItemView(
                            platform::ViewRect{static_cast<double>(tabViewRect.left),
                                               static_cast<double>(tabViewRect.top),
                                               static_cast<double>(tabViewRect.right - tabViewRect.left),
                                               static_cast<double>(tabViewRect.bottom - tabViewRect.top)},
                            record.title);
                    std::memcpy(tabTitle, record.title, sizeof(Str255));
                    tabH = record.hOffset;
                    tabV = record.vOffset;
                    inTab = true;
                }
                break;
            case kItemTypeTabItemEnd:
                inTab = false;
                break;
            case kItemTypeBoxItem:
                if (boxContent != nullptr) {
                    DialogTrace("CocoaDialogItem kItemTypeBoxItem error = box already exists");
                } else if (inBox) {
                    DialogTrace("CocoaDialogItem kItemTypeBoxItem error = already in box item");
                    boxContent = nullptr;
                } else if (mController) {
                    boxContent = mController->MakeBoxContentView(
                        platform::ViewRect{0, 0, static_cast<double>(record.rect.right - record.rect.left),
                                           static_cast<double>(record.rect.bottom - record.rect.top)});
                }
                break;
            case kItemTypeBoxItemBegin:
                if (boxContent == nullptr) {
                    DialogTrace("CocoaDialogItem kItemTypeBoxItemBegin error = no box");
                } else if (inBox) {
                    DialogTrace("CocoaDialogItem kItemTypeBoxItem error = already in box item");
                } else {
                    inBox = true;
                    record.skip = true;
                }
                break;
            case kItemTypeBoxItemEnd:
                boxContent = nullptr;
                inBox = false;
                break;
            default:
                break;
        }

        const bool tabEndInTab = record.type == kItemTypeTabItemEnd && inTab;
        if (record.skip) {
            // left as it is
        } else if (inBox) {
            LoadCocoaDialogItem(record, boxContent, nullptr, nullptr, nullptr);
        } else {
            if (record.type == kItemTypeTabItemBegin) {
                // loads nothing
            } else if (record.type == kItemTypeTabItemEnd) {
                LoadCocoaDialogItem(record, dialogView, nullptr, tabItemView, tabTitle);
            } else if (inTab) {
                CDDialogItemInfos shifted = record;
                shifted.rect.left = static_cast<std::int16_t>(shifted.rect.left + tabH);
                shifted.rect.right = static_cast<std::int16_t>(shifted.rect.right + tabH);
                shifted.rect.top = static_cast<std::int16_t>(shifted.rect.top + tabV);
                shifted.rect.bottom = static_cast<std::int16_t>(shifted.rect.bottom + tabV);
                LoadCocoaDialogItem(shifted, tabItemView, nullptr, nullptr, nullptr);
            } else {
                LoadCocoaDialogItem(record, dialogView, boxContent, nullptr, nullptr);
                inTab = false;
            }
            inBox = false;
        }
        if (tabEndInTab) DialogTrace("CocoaDialogItem kItemTypeTabItemBegin error = still in inTabItem");
    }
}

void CPDialog::LoadCocoaDialogItem(const CDDialogItemInfos& record, platform::PlatformView* container,
                                   platform::PlatformView* boxContent, platform::PlatformView* tabItemView,
                                   ConstStringPtr tabTitle) {
    Str255 typeName;
    ItemTypeAsString(record.type, typeName);
    DialogTrace("LoadCocoaDialogItem index=%d, type=%s title=%s", record.index, Utf8(typeName).c_str(),
          Utf8(record.title).c_str());
    if (record.type < 1 || record.type > kItemTypeColorWell || !mController) return;

    Rect r{Scale(record.rect.top, mVScale), Scale(record.rect.left, mHScale), Scale(record.rect.bottom, mVScale),
           Scale(record.rect.right, mHScale)};
    platform::DialogPort& port = *mController;
    const std::int16_t index = record.index;
    const int type = record.type;
    const unsigned char* title = record.title;
    switch (record.type) {
        case kItemTypeDefaultButton:
        case kItemTypeCancelButton:
        case kItemTypeButton:
            port.LoadButtonWithIndex(index, type, title, container, ToClassic(r),
                                     type == kItemTypeDefaultButton  ? 1
                                     : type == kItemTypeCancelButton ? 2
                                                                     : 0);
            break;
        case kItemTypeCheckBox:
            port.LoadCheckBoxWithIndex(index, type, title, container, ToClassic(r));
            break;
        case kItemTypeRadioButton:
            port.LoadRadioButtonWithIndex(index, type, title, container, ToClassic(r));
            break;
        case kItemTypeStaticText:
            port.LoadStaticTextWithIndex(index, type, title, container, ToClassic(r));
            break;
        case kItemTypeEditText:
            port.LoadEditFieldWithIndex(index, type, title, container, ToClassic(r));
            break;
        case kItemTypePopUpItem:
            if (title[0] != 0 && record.offset >= 1) {
                const std::int16_t start = Scale(record.offset, mHScale);
                port.LoadStaticTextWithIndex(static_cast<std::int16_t>(-index), kItemTypeStaticText, title, container,
                                             ToClassic(Rect{r.top, r.left, r.bottom, start}));
                r.left = start;
            }
            port.LoadPopUpWithIndex(index, type, container, ToClassic(r));
            break;
        case kItemTypeComboItem:
            port.LoadComboBoxWithIndex(index, type, container, ToClassic(r));
            break;
        case kItemTypeProgressBar:
            port.LoadProgressBarWithIndex(index, type, 100.0, container, ToClassic(r));
            break;
        case kItemTypeList:
            port.LoadListWithIndex(index, type, container, ToClassic(r), record.marks);
            break;
        case kItemTypeTabView:
            port.LoadTabViewWithIndex(index, type, container, ToClassic(r));
            break;
        case kItemTypeTabItemEnd:
            port.LoadTabItemWithIndex(index, type, record.tab, tabItemView, tabTitle, container, ToClassic(r));
            break;
        case kItemTypeBoxItem:
            port.LoadBoxWithIndex(index, type, container, boxContent, ToClassic(r));
            break;
        case kItemTypeUserItem:
            port.LoadUserItemWithIndex(index, type, container, ToClassic(r));
            break;
        case kItemTypePasswordText:
            port.LoadPasswordFieldWithIndex(index, type, title, container, ToClassic(r));
            break;
        case kItemTypeColorWell:
            port.LoadColorSelectorWithIndex(index, type, title, container, ToClassic(r));
            break;
        default:  // pictures, icons and the markers
            break;
    }
}

void CPDialog::AutoResizeDialog() {
    DialogTrace("AutoResizeDialog");
    if (!mController) return;
    platform::PlatformView* view = mController->DialogView();
    int maxRight = 0;
    int maxBottom = 0;
    bool first = true;
    for (platform::PlatformView* subview : view->GetSubviews()) {
        const platform::ViewRect f = subview->GetFrame();
        const int right = static_cast<int>(f.x + f.width);
        const int bottom = static_cast<int>(f.y + f.height);
        DialogTrace("View : class=PlatformView, x=%d, y=%d, w=%d, h=%d", static_cast<int>(f.x), static_cast<int>(f.y),
              static_cast<int>(f.width), static_cast<int>(f.height));
        maxRight = first ? right : std::max(maxRight, right);
        maxBottom = first ? bottom : std::max(maxBottom, bottom);
        first = false;
        DialogTrace("width=%d, height=%d", maxRight, maxBottom);
    }
    mItemsRight = maxRight;
    mItemsBottom = maxBottom;
    if (maxRight >= 1 && maxBottom >= 1) {
        view->SetFrameSize(maxRight + 5, maxBottom + 30);
        platform::PlatformWindow* window = mController->DialogPanel();
        const platform::ViewRect frame = window->GetFrame();
        window->SetFrame(platform::ViewRect{frame.x, frame.y, static_cast<double>(maxRight + 5),
                                            static_cast<double>(maxBottom + 30)});
    }
}

bool CPDialog::HandleListKey(unsigned char, std::uint16_t, std::int32_t&) { return true; }

void CPDialog::SetItemCount(std::uint16_t count) {
    mItemCount = count;
    mItems.resize(count, nullptr);
}

CPDialogItem* CPDialog::SetItemObject(CPDialogItem* object, std::int16_t index) {
    CheckIndex(index, mItemCount);
    CPDialogItem*& slot = mItems[static_cast<std::size_t>(index - 1)];
    CPDialogItem* previous = slot;
    slot = object;
    return previous;
}

CPDialogItem* CPDialog::GetItemObject(std::int16_t index) const {
    if (index < 1 || index > mItemCount) return nullptr;
    return mItems[static_cast<std::size_t>(index - 1)];
}

void CPDialog::Show() {
    if (mController) mController->Show();
}

void CPDialog::StopModal(std::int16_t item) {
    mPendingItem = item;
    if (mController) mController->StopRun(item);
}

std::int16_t CPDialog::WaitForAction() {
    // Without a panel nobody can act (a run without a user): the dialog ends at once, cancelled.
    if (!mController) {
        mPendingItem = -1;
        return kCancelCode;
    }
    gNestedWait = false;
    const std::int32_t run = mController->RunModalSession();
    std::int16_t code = static_cast<std::int16_t>(run & 0xFFFF);
    if (mPendingItem != -1) {
        code = mPendingItem;
        if (GetItemType(code) == kItemTypeEditText) GetPlatformItem(code)->SelectText();
        mPendingItem = -1;
        // The run has ended already: stopping it again with -1 has nothing left to stop.
        gNestedWait = false;
    } else if (gNestedWait && code < 0) {
        // Another dialog's wait ran during this run and the run brings no action of this dialog.
        // A click on one of its items (the chooser it opened now closed) comes back all the same.
        return -1;
    }
    gNestedWait = true;
    if (code == -1002) return -1;
    DialogTrace("CPDialog WaitForAction item : %d", code);
    if (code == -1000 || code == -1001) return -1;
    if (code == 0) return kCancelCode;
    return code;
}

bool CPDialog::HandleAction(std::int16_t item) {
    // Without a panel the wait's cancel ends the caller's loop.
    if (!mController) return true;
    if (CPDialogItem* object = GetItemObject(item)) return object->HandleMouseDown() && ValidateAllItems();
    const std::int16_t defaultItem = static_cast<std::int16_t>(mDefaultItem & 0xFFFF);
    const std::int16_t cancelItem = static_cast<std::int16_t>(mCancelItem & 0xFFFF);
    switch (GetItemType(item)) {
        case kItemTypeDefaultButton:
            return HasDefaultItem() && defaultItem == item && ValidateAllItems();
        case kItemTypeCancelButton:
            return HasCancelItem() && cancelItem == item;
        case kItemTypeButton:
            if (HasDefaultItem() && defaultItem == item) return ValidateAllItems();
            return HasCancelItem() && cancelItem == item;
        case kItemTypeRadioButton: {
            CPDialogRadioButton radio(this, item, true);
            return false;
        }
        default:
            return false;
    }
}

bool CPDialog::ValidateAllItems() { return ValidateItems(1, static_cast<std::int16_t>(mItemCount)); }

bool CPDialog::ValidateItems(std::int16_t first, std::int16_t last) {
    for (std::int32_t index = first; index <= last; ++index) {
        CPDialogItem* object = GetItemObject(static_cast<std::int16_t>(index));
        if (object == nullptr) continue;
        Str255 message{};
        if (!object->Validate(message)) {
            ShowWarningAlert(message);
            if (GetItemType(static_cast<std::int16_t>(index)) == kItemTypeEditText)
                GetPlatformItem(static_cast<std::int16_t>(index))->SelectText();
            return false;
        }
    }
    return true;
}

// By index: the registered object, else a short-lived base object over the platform item.
void CPDialog::ShowItem(std::int16_t index, bool show) {
    if (CPDialogItem* object = GetItemObject(index)) return object->SetVisible(show);
    CPDialogItem temporary(this, index);
    temporary.SetVisible(show);
}

void CPDialog::ShowItems(std::int16_t first, std::int16_t last, bool show) {
    for (std::int32_t i = first; i <= last; ++i) ShowItem(static_cast<std::int16_t>(i), show);
}

void CPDialog::HideItem(std::int16_t index) { ShowItem(index, false); }

void CPDialog::UnhideItem(std::int16_t index) { ShowItem(index, true); }

void CPDialog::EnableItem(std::int16_t index, bool enable) {
    if (CPDialogItem* object = GetItemObject(index)) return object->Enable(enable);
    CPDialogControlItem temporary(this, index);
    temporary.Enable(enable);
}

void CPDialog::EnableRegisteredItem(std::int16_t index, bool enable) {
    if (CPDialogItem* object = GetItemObject(index)) object->Enable(enable);
}

void CPDialog::EnableItems(std::int16_t first, std::int16_t last, bool enable) {
    for (std::int32_t i = first; i <= last; ++i) EnableRegisteredItem(static_cast<std::int16_t>(i), enable);
}

bool CPDialog::IsItemEnabled(std::int16_t index) const {
    const CPDialogItem* object = GetItemObject(index);
    return object != nullptr && object->IsEnabled();
}

bool CPDialog::ItemAcceptsFocus(std::int16_t index) const {
    const CPDialogItem* object = index == -1 ? nullptr : GetItemObject(index);
    return object != nullptr && object->AcceptsFocus();
}

void CPDialog::GetItemRect(std::int16_t index, Rect& rect) {
    if (CPDialogItem* object = GetItemObject(index)) return object->GetRect(rect);
    CPDialogItem temporary(this, index);
    temporary.GetRect(rect);
}

void CPDialog::SetItemRect(std::int16_t index, const Rect& rect) {
    if (CPDialogItem* object = GetItemObject(index)) return object->SetRect(rect);
    CPDialogItem temporary(this, index);
    temporary.SetRect(rect);
}

void CPDialog::MoveItemBy(std::int16_t index, std::int16_t dx, std::int16_t dy) {
    if (CPDialogItem* object = GetItemObject(index)) return object->MoveBy(dx, dy);
    CPDialogItem temporary(this, index);
    temporary.MoveBy(dx, dy);
}

void CPDialog::MoveItemsBy(std::int16_t first, std::int16_t last, std::int16_t dx, std::int16_t dy) {
    for (std::int32_t i = first; i <= last; ++i) MoveItemBy(static_cast<std::int16_t>(i), dx, dy);
}

void CPDialog::ResizeItemBy(std::int16_t index, std::int16_t dw, std::int16_t dh) {
    Rect rect;
    GetItemRect(index, rect);
    rect.right = static_cast<std::int16_t>(rect.right + dw);
    rect.bottom = static_cast<std::int16_t>(rect.bottom + dh);
    SetItemRect(index, rect);
}

void CPDialog::SetItemSize(std::int16_t index, std::int16_t width, std::int16_t height) {
    Rect rect;
    GetItemRect(index, rect);
    rect.right = static_cast<std::int16_t>(rect.left + width);
    rect.bottom = static_cast<std::int16_t>(rect.top + height);
    SetItemRect(index, rect);
}

void CPDialog::GetItemOffset(std::int16_t first, std::int16_t second, std::int16_t& dh, std::int16_t& dv) {
    Rect a;
    Rect b;
    GetItemRect(first, a);
    GetItemRect(second, b);
    dh = static_cast<std::int16_t>(b.left - a.left);
    dv = static_cast<std::int16_t>(b.top - a.top);
}

std::int16_t CPDialog::GetItemHOffset(std::int16_t first, std::int16_t second) {
    std::int16_t dh;
    std::int16_t dv;
    GetItemOffset(first, second, dh, dv);
    return dh;
}

std::int16_t CPDialog::GetItemVOffset(std::int16_t first, std::int16_t second) {
    std::int16_t dh;
    std::int16_t dv;
    GetItemOffset(first, second, dh, dv);
    return dv;
}

void CPDialog::SwapItemRects(std::int16_t first, std::int16_t second) {
    Rect a;
    Rect b;
    GetItemRect(first, a);
    GetItemRect(second, b);
    SetItemRect(first, b);
    SetItemRect(second, a);
}

void CPDialog::SetStaticText(std::int16_t index, ConstStringPtr text) {
    if (auto* object = dynamic_cast<CPDialogStaticTextItem*>(GetItemObject(index))) return object->SetText(text);
    CPDialogStaticTextItem temporary(this, index, true);
    temporary.SetText(text);
}

platform::CocoaDialogItem* CPDialog::GetPlatformItem(std::int16_t index) const {
    return mController ? mController->GetDialogItemAtIndex(index) : nullptr;
}

platform::PlatformView* CPDialog::GetItemView(std::int16_t index) const {
    platform::CocoaDialogItem* item = GetPlatformItem(index);
    return item != nullptr ? item->GetView() : nullptr;
}

std::int16_t CPDialog::GetItemType(std::int16_t index) const {
    platform::CocoaDialogItem* item = GetPlatformItem(index);
    return item != nullptr ? static_cast<std::int16_t>(item->GetType()) : 0;
}

void CPDialog::RedrawItem(std::int16_t index) {
    if (platform::PlatformView* view = GetItemView(index)) view->SetNeedsDisplay();
}

void CPDialog::SetTitle(ConstStringPtr title) {
    if (mController) mController->DialogPanel()->SetTitle(title);
}

void CPDialog::GetTitle(StringPtr title) const {
    title[0] = 0;
    if (mController) mController->DialogPanel()->GetTitle(title);
}

void CPDialog::SetPosition(std::uint32_t position) {
    if (!mController) return;
    platform::PlatformWindow* window = mController->DialogPanel();
    if (position == 0xFFFFFFFFu) return mController->Center();
    const platform::ViewRect frame = window->GetFrame();
    window->SetFrame(platform::ViewRect{static_cast<double>(static_cast<std::int16_t>(position >> 16)),
                                        static_cast<double>(static_cast<std::int16_t>(position & 0xFFFF)),
                                        frame.width, frame.height});
}

std::uint32_t CPDialog::GetPosition() const {
    if (!mController) return 0;
    const platform::ViewRect frame = mController->DialogPanel()->GetFrame();
    const auto h = static_cast<std::uint16_t>(static_cast<std::int16_t>(frame.x));
    const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(frame.y));
    return static_cast<std::uint32_t>(h) << 16 | v;
}

void CPDialog::SetSize(std::int16_t width, std::int16_t height) {
    if (!mController) return;
    platform::PlatformWindow* window = mController->DialogPanel();
    const platform::ViewRect frame = window->GetFrame();
    window->SetFrame(platform::ViewRect{frame.x, frame.y, static_cast<double>(width), static_cast<double>(height)});
}

void CPDialog::ResizeBy(std::int16_t dw, std::int16_t dh) {
    std::int16_t width;
    std::int16_t height;
    GetSize(width, height);
    SetSize(static_cast<std::int16_t>(width + dw), static_cast<std::int16_t>(height + dh));
}

void CPDialog::GetSize(std::int16_t& width, std::int16_t& height) const {
    width = 0;
    height = 0;
    if (!mController) return;
    const platform::ViewRect frame = mController->DialogPanel()->GetFrame();
    width = static_cast<std::int16_t>(frame.width);
    height = static_cast<std::int16_t>(frame.height);
}

void CPDialog::Redraw() {
    if (mController) mController->DialogView()->SetNeedsDisplay();
}

bool CPDialog::FindNextFocusItem(std::int16_t& index, bool backward) const {
    const std::int32_t count = mItemCount;
    auto qualifies = [this](std::int32_t i) {
        const auto item = static_cast<std::int16_t>(i);
        const CPDialogItem* object = GetItemObject(item);
        return (object != nullptr && object->AcceptsFocus()) || GetItemType(item) == kItemTypeEditText;
    };
    for (std::int32_t step = 1; step < count; ++step) {
        std::int32_t i = backward ? index - step : index + step;
        i = ((i - 1) % count + count) % count + 1;
        if (qualifies(i)) {
            index = static_cast<std::int16_t>(i);
            return true;
        }
    }
    return false;
}

void CPDialog::SetPendingValue(std::int16_t index, std::int32_t value, bool changed) {
    if (CPDialogItem* object = GetItemObject(index)) object->SetPendingValue(value, changed);
}

bool CPDialog::KeyPressed(std::int16_t index, std::uint16_t modifiers, unsigned char key) {
    CPDialogItem* object = GetItemObject(index);
    return object == nullptr || object->KeyPressed(modifiers, key);
}

bool CPDialog::ReturnMovesOn(std::int16_t index) {
    const CPDialogItem* object = GetItemObject(index);
    return object != nullptr && object->ReturnMovesOn();
}

void CPDialog::KeyDown(std::int16_t index, unsigned char key, std::uint16_t modifiers) {
    if (CPDialogItem* object = GetItemObject(index)) object->KeyDown(key, modifiers);
}

// A list's rows, through its item object when it is a list item.
namespace {
CPDialogListItem* ListObject(const CPDialog& dialog, std::int16_t index) {
    return dynamic_cast<CPDialogListItem*>(dialog.GetItemObject(index));
}
}  // namespace

bool CPDialog::IsTextList(std::int16_t index) {
    return dynamic_cast<CPDialogTextListItem*>(GetItemObject(index)) != nullptr;
}

void CPDialog::GetRowText(std::int16_t index, std::int32_t row, unsigned char* text) {
    text[0] = 0;
    if (auto* list = dynamic_cast<CPDialogTextListItem*>(GetItemObject(index))) list->GetRowText(row, text);
}

bool CPDialog::GetRowColor(std::int16_t index, std::int32_t row, std::uint16_t& red, std::uint16_t& green,
                           std::uint16_t& blue) {
    CPDialogListItem* list = ListObject(*this, index);
    RGBColor color;
    if (list == nullptr || !list->GetRowColor(row, color)) return false;
    red = color.red;
    green = color.green;
    blue = color.blue;
    return true;
}

bool CPDialog::GetMark(std::int16_t index, std::int32_t row) {
    CPDialogListItem* list = ListObject(*this, index);
    return list != nullptr && list->GetMark(row);
}

void CPDialog::SetMark(std::int16_t index, std::int32_t row, bool marked) {
    if (CPDialogListItem* list = ListObject(*this, index)) list->SetMark(row, marked);
}

void CPDialog::DrawRow(std::int16_t index, platform::GraphicsContext& context, const platform::EnvironmentFrame& frame,
                       std::int32_t row, const platform::ShortRect& rect, bool highlighted) {
    CPDialogListItem* list = ListObject(*this, index);
    if (list == nullptr) return;
    CPQuartzGraphicEnv env(&context, CPGraphicBounds{frame.top, frame.left, frame.bottom, frame.right}, frame.flipped);
    list->DrawRow(env, row, Rect{rect.top, rect.left, rect.bottom, rect.right}, highlighted);
}

bool CPDialog::GetUserFlag(std::int16_t index) {
    CPDialogListItem* list = ListObject(*this, index);
    return list != nullptr && list->GetUserFlag();
}

void CPDialog::MoveRow(std::int16_t index, std::int32_t from, std::int32_t to) {
    if (CPDialogListItem* list = ListObject(*this, index)) list->MoveRow(from, to);
}

CPStackDialog::CPStackDialog(CPDialog* dialog) : mDialog(dialog) {
    if (dialog == nullptr) throw CPException::FromCode(2);
}

CPStackDialog::~CPStackDialog() { delete mDialog; }

CPStackDialogPos::CPStackDialogPos(CPDialog* dialog, std::uint32_t* position) : mDialog(dialog), mPosition(position) {
    mDialog->SetPosition(*mPosition);
}

CPStackDialogPos::~CPStackDialogPos() { *mPosition = mDialog->GetPosition(); }

void CPDialog::DrawUserItem(std::int16_t index, platform::GraphicsContext& context,
                            const platform::EnvironmentFrame& frame, const platform::ShortRect& rect) {
    CPDialogItem* object = GetItemObject(index);
    if (object == nullptr) return;
    CPQuartzGraphicEnv env(&context, CPGraphicBounds{frame.top, frame.left, frame.bottom, frame.right}, frame.flipped);
    CPGraphicEnv* outer = mGraphicEnv;
    mGraphicEnv = &env;
    try {
        object->Draw(&env, Rect{rect.top, rect.left, rect.bottom, rect.right});
    } catch (...) {
        mGraphicEnv = outer;
        throw;
    }
    mGraphicEnv = outer;
}

CPSplashDialog::CPSplashDialog(std::int32_t dialogID, std::uint32_t seconds)
    : CPDialog(dialogID, nullptr, 1, 0), mSeconds(seconds) {}

void CPSplashDialog::Run() {
    mShownTicks = static_cast<std::uint32_t>(platform::CurrentTicks());
    if (GetSystemVersion() >= MakeSystemVersion(10, 0, 0)) {
        std::int16_t width;
        std::int16_t height;
        GetSize(width, height);
        SetSize(static_cast<std::int16_t>(width - 1), height);
        Redraw();
    }
    HideItem(1);
    Show();
    if (mSeconds == 0) {
        while (WaitForAction() == -1) {
        }
        return;
    }
    platform::RunEventLoopFor(std::chrono::seconds(mSeconds));
}
