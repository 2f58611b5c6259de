#pragma once
// What a display keeps when it is left, handed back to the next display built with the same
// identity (sidebar item, display id, document). A new state is empty; each display fills the
// fields it uses. While a display of an account is hidden, the main window records in its state
// the operations that the account added, changed and deleted meanwhile.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CPTypes.h"
#include "framework/lists/CPListHeaderItem.h"
#include "model/records/AccountingRecords.h"
#include "model/records/SelectionMask.h"

#include <cstdint>

class QLRDisplayState {
public:
    QLRDisplayState();
    // The mask's lists go with it.
    ~QLRDisplayState();
    QLRDisplayState(const QLRDisplayState&) = delete;
    QLRDisplayState& operator=(const QLRDisplayState&) = delete;

    // The recorded operations of an older state of the same identity join this one's.
    void TakeRecordedOperations(QLRDisplayState& older);
    bool HasRecordedOperations() const;

    // Identity, filled by the main window.
    std::int16_t itemId = 0;
    std::int16_t displayId = 0;
    const void* document = nullptr;

    // Two pairs of a scroll position and the selected lines (8-byte numbers); panes use the first
    // unless they say otherwise (the list's scroll position and selected rows).
    std::int64_t scrollPosition = 0;
    CPArray_T<std::int64_t> selectedLines;
    std::int64_t scrollPosition2 = 0;
    CPArray_T<std::int64_t> selectedLines2;

    // Operations of the account added, changed and deleted while the display was hidden.
    CPArray_T<std::uint32_t> addedOperations;
    CPArray_T<std::uint32_t> changedOperations;
    CPArray_T<std::uint32_t> deletedOperations;

    // Two texts (an address among them).
    CPPString text1;
    CPPString text2;

    // A table's scroll position, its selected items and their anchor.
    std::int32_t tableScrollPosition = 0;
    CPArray_T<std::int32_t> tableSelection;
    std::int32_t tableAnchor = 0;
    // A list's columns.
    CPArray_T<CPListHeaderItem> headerItems;
    // A search: whether the mask is set, and the mask.
    bool hasSearchMask = false;
    QLRSelectionMask searchMask;
    // Two dates and two 16-bit values (a period and its kind).
    CPDate date1 = 0;
    CPDate date2 = 0;
    std::int16_t value1 = 0;
    std::int16_t value2 = 0;
    // A printed page and the zoom level.
    std::int16_t page = 0;
    std::int16_t zoom = 0;
    // A third party.
    bool hasTiers = false;
    std::int16_t tiersId = 0;
    // VAT report settings.
    bool hasTVAReportInfos = false;
    QLRTVAReportInfos tvaReportInfos;
    // A section of the display.
    std::int16_t section = 0;
};
