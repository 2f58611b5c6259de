/*
 * Resets, frees and deep-copies a selection mask. Its six list handles are gathered into an array,
 * worked on there, then written back by value. Both halves of that round trip must name the lists
 * in the same order, or two criteria would exchange their lists.
 */
#include "model/records/SelectionMask.h"

#include "framework/foundation/core/CPMemory.h"

#include <array>
#include <cstddef>

namespace {

constexpr std::size_t kListCount = 6;

// The lists, in field order. Packed fields are read and assigned by value only.
std::array<Handle, kListCount> ListsOf(const QLRSelectionMask& mask) {
    return {mask.modes, mask.categories, mask.affectations, mask.tauxTVA, mask.tiers, mask.affaires};
}

void SetLists(QLRSelectionMask& mask, const std::array<Handle, kListCount>& lists) {
    mask.modes = lists[0];
    mask.categories = lists[1];
    mask.affectations = lists[2];
    mask.tauxTVA = lists[3];
    mask.tiers = lists[4];
    mask.affaires = lists[5];
}

void DisposeAll(std::array<Handle, kListCount>& lists) {
    for (Handle& list : lists)
        DisposeHandleAndClear(list);
}

}  // namespace

void QLRSelectionMask::Init(QLRSelectionMask& mask) {
    // Fields not assigned below keep the zero set here, so texts are empty and amounts are 0.
    ClearRecord(mask);
    mask.libelleMode = 4;
    mask.libelleOperateur = kAnyWord;
    mask.montantMode = kNoCondition;
    mask.montantType = 1;
    mask.dateMode = kNoCondition;
    mask.prevu = 1;
    mask.engage = 1;
    mask.pointe = 1;
    mask.chequeMode = kNoCondition;
    for (std::uint8_t& month : mask.mois)
        month = 1;
    mask.tvaMode = kNoCondition;
    mask.tvaType = 1;
    mask.datePointeMode = kNoCondition;
    mask.releveMode = kNoCondition;
    mask.selectionMode = 1;
    mask.sousOps = 1;
    mask.pieceMode = kNoCondition;
}

void QLRSelectionMask::Dispose(QLRSelectionMask& mask) {
    std::array<Handle, kListCount> lists = ListsOf(mask);
    DisposeAll(lists);
    // Writes the cleared handles back; without this the mask would still point to freed blocks.
    SetLists(mask, lists);
}

void QLRSelectionMask::Copy(QLRSelectionMask& destination, const QLRSelectionMask& source) {
    // Copies are made aside, before the destination is touched. Entries not yet filled stay null,
    // so a failure halfway frees just the copies already made.
    std::array<Handle, kListCount> copies{};
    const std::array<Handle, kListCount> lists = ListsOf(source);
    try {
        for (std::size_t i = 0; i < kListCount; ++i)
            if (lists[i] != nullptr)
                copies[i] = DuplicateHandle(lists[i]);
    } catch (...) {
        DisposeAll(copies);
        throw;
    }
    // This also brings over the source's own handles, so SetLists must follow to keep the two
    // masks from sharing blocks.
    destination = source;
    SetLists(destination, copies);
}
