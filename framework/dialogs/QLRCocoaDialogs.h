#pragma once
// The built-in table of dialog definitions: for each dialog id, its window and its items in the
// classic layout's coordinates. The definitions are constant and live as long as the program.

#include <cstdint>
#include <span>

// The item kinds of a definition.
enum : std::int16_t {
    kItemTypeDefaultButton = 1,
    kItemTypeCancelButton = 2,
    kItemTypeButton = 3,
    kItemTypeCheckBox = 4,
    kItemTypeRadioButton = 5,
    kItemTypeStaticText = 6,
    kItemTypeEditText = 7,
    kItemTypePicture = 8,
    kItemTypeIcon = 9,
    kItemTypePopUpItem = 10,
    kItemTypeComboItem = 11,
    kItemTypeProgressBar = 12,
    kItemTypeList = 13,
    kItemTypeTabView = 14,
    kItemTypeTabItemBegin = 15,
    kItemTypeTabItemEnd = 16,
    kItemTypeBoxItem = 17,
    kItemTypeBoxItemBegin = 18,
    kItemTypeBoxItemEnd = 19,
    kItemTypeUserItem = 20,
    kItemTypePasswordText = 21,
    kItemTypeColorWell = 22,
};

// One item; a key the definition leaves out is a zero field (no text: null).
struct DialogItemDefinition {
    std::int16_t index = 0;
    std::int16_t type = 0;
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    const char* title = nullptr;  // UTF-8
    std::int16_t tab = 0;
    std::int16_t hOffset = 0;
    std::int16_t vOffset = 0;
    std::int16_t offset = 0;
    bool marks = false;
};

struct DialogDefinition {
    const char* title = nullptr;  // UTF-8
    std::int32_t count = 0;
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    float hScale = 0.0f;
    float vScale = 0.0f;
    bool convert = false;
    std::span<const DialogItemDefinition> items{};
};

// The definition of the id, or none.
const DialogDefinition* GetDialogDefinition(std::int32_t dialogID);

// Tests give dialogs of their own: an id that has no built-in definition answers this one while
// it is set (none removes it). The built-in definitions never change: false for their ids.
bool SetExtraDialogDefinition(std::int32_t dialogID, const DialogDefinition* definition);
