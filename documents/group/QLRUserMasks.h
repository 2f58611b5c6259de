#pragma once
// The group's selection masks name the group's records: built and read with its categories,
// payment modes, third parties and VAT rates, they fit every account of the group, whose records
// bear the same names.

#include "model/context/QLREditorServices.h"
#include "model/records/MaskSelections.h"
#include "model/sets/QLRSelectionMaskSet.h"

#include <cstdint>
#include <utility>

class QLRUserPreferences;

QLRMaskListSets GroupMaskLists(QLRUserPreferences& group);
bool BuildSelectionFromMask(const QLRSelectionMask& mask, Handle& selection, const CPDataEncoding& encoding,
                            QLRUserPreferences& group);
bool ReadGroupSelectionIntoMask(QLRSelectionMask& mask, Handle selection, const CPDataEncoding& encoding,
                                QLRUserPreferences& group);

// Which of the group's two mask sets.
namespace qlr_user_mask {
constexpr std::int16_t kFilter = 0;
constexpr std::int16_t kSelection = 1;
}  // namespace qlr_user_mask

// A mask set of the group: Base is QLRSortedMaskSet for the filters ('FLTR'), QLRSortableMaskSet
// for the saved selections ('SEL '); the masks are stored by the group's lists and edited by the
// group's mask editor, which may rename an existing record.
template <typename Base, std::int16_t kMode>
class QLRUserMaskSet_T : public Base {
public:
    template <typename... BaseArgs>
    explicit QLRUserMaskSet_T(QLRUserPreferences* groupe, BaseArgs&&... baseArgs)
        : Base(std::forward<BaseArgs>(baseArgs)...), mGroupe(groupe) {}

    QLRMaskListSets GetMaskListSets() override { return GroupMaskLists(*mGroupe); }
    using Base::Edit;
    bool Edit(StringPtr name, QLRSelectionMask& mask) override {
        return GetEditorServices().EditUserSelectionMask(mGroupe, name, mask, this->GetRenameMode(), false, true,
                                                         false);
    }

private:
    QLRUserPreferences* mGroupe;
};

using QLRUserFilterMaskSet = QLRUserMaskSet_T<QLRSortedMaskSet, qlr_user_mask::kFilter>;
using QLRUserSelectionMaskSet = QLRUserMaskSet_T<QLRSortableMaskSet, qlr_user_mask::kSelection>;
