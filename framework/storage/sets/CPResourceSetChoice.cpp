/*
 * Lets the user pick one record or several from a resource set through the platform's prompt
 * service. Both entry points build the same list of rows, mark the caller's current ids as
 * selected in it, and then run the prompt. A prompt that gives back no value makes them return
 * false with the caller's ids untouched.
 */
#include "framework/storage/sets/CPResourceSetChoice.h"

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "platform/dialogs/PromptService.h"
#include "platform/text/TextServices.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// String list 257: the buttons' words.
constexpr std::int16_t kButtonList = 257;
constexpr std::int16_t kOk = 3;
constexpr std::int16_t kCancel = 4;

std::string ListUtf8(std::int16_t list, std::int16_t index) {
    return platform::PStringToUtf8(CPPString::FromStringList(list, index));
}

platform::RecordChoice ChoiceOver(ConstStringPtr title, CPResourceSet& set, bool noneRow) {
    platform::RecordChoice choice;
    choice.title = title != nullptr ? platform::PStringToUtf8(title) : std::string();
    choice.okButton = ListUtf8(kButtonList, kOk);
    choice.cancelButton = ListUtf8(kButtonList, kCancel);
    // One buffer serves all the names, as each is converted to UTF-8 before the next call reuses
    // it.
    Str255 name;
    if (noneRow)
        choice.rows.push_back({0, platform::PStringToUtf8(set.GetUndefinedName(name))});
    const std::int32_t count = set.CountResources();
    // Positions run from 1 to count, so an empty set adds no rows here. With three resources and a
    // none row the list has four rows, id 0 first.
    for (std::int32_t position = 1; position <= count; ++position) {
        const std::int16_t id = set.GetIDAt(position, true);
        choice.rows.push_back({id, platform::PStringToUtf8(set.GetName(id, name))});
    }
    return choice;
}

bool Lists(const platform::RecordChoice& choice, int id) {
    return std::any_of(choice.rows.begin(), choice.rows.end(),
                       [id](const platform::RecordRow& row) { return row.id == id; });
}

}  // namespace

bool ChooseResourceSetRecord(ConstStringPtr title, CPResourceSet& set, std::int16_t& id, bool noneRow,
                             std::uint32_t* position) {
    platform::RecordChoice choice = ChoiceOver(title, set, noneRow);
    choice.position = position;
    // The none row lists id 0, so id 0 selects it when there is one.
    if (Lists(choice, id))
        choice.selected.push_back(id);
    else if (!choice.rows.empty())
        choice.selected.push_back(choice.rows.front().id);
    // An id that isn't listed has given way to the first row: 9 against rows 2 and 3 preselects 2.
    // With no rows, nothing is preselected.
    const std::optional<int> chosen = platform::GetPromptService().ChooseRecord(choice);
    if (!chosen)
        return false;
    // Row ids start out as 16-bit values, so a listed id narrows without loss.
    id = static_cast<std::int16_t>(*chosen);
    return true;
}

bool ChooseResourceSetRecords(ConstStringPtr title, CPResourceSet& set, CPArray_T<std::int16_t>& ids, bool noneRow,
                              std::uint32_t* position, bool emptyAllowed) {
    platform::RecordChoice choice = ChoiceOver(title, set, noneRow);
    choice.position = position;
    choice.emptyAllowed = emptyAllowed;
    const std::uint32_t count = ids.GetCount();
    // As many ids as rows counts as everything selected, without comparing the ids themselves.
    if (count == choice.rows.size()) {
        for (const platform::RecordRow& row : choice.rows)
            choice.selected.push_back(row.id);
    } else {
        // Ids with no row are dropped: 2 and 9 against rows 2, 3 and 4 preselect only 2.
        for (std::uint32_t i = 1; i <= count; ++i) {
            std::int16_t id = 0;
            ids.GetItem(i, id);
            if (Lists(choice, id))
                choice.selected.push_back(id);
        }
    }
    const std::optional<std::vector<int>> chosen = platform::GetPromptService().ChooseRecords(choice);
    if (!chosen)
        return false;
    // An empty choice still returns true and leaves ids empty, unlike the false return above.
    ids.RemoveAll();
    for (const int id : *chosen)
        ids.AddItem(static_cast<std::int16_t>(id));
    return true;
}
