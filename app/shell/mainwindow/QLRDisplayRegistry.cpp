/*
 * Keeps two lists, ranges of display ids with their builders and families with their tabs, and
 * answers the main window from them. Registrations come first; Prepare and Build then look the
 * display up through Find, so the questions and the builder come from the same entry as long as
 * nothing is registered in between.
 */
#include "app/shell/mainwindow/QLRDisplayRegistry.h"

#include "platform/system/Trace.h"

#include <algorithm>

void QLRDisplayRegistry::Register(std::int16_t displayId, QLRDisplayBuilder builder, std::int16_t familyId,
                                  QLRDisplayQuestions questions) {
    RegisterRange(displayId, displayId, std::move(builder), familyId, std::move(questions));
}

void QLRDisplayRegistry::RegisterRange(std::int16_t first, std::int16_t last, QLRDisplayBuilder builder,
                                       std::int16_t familyId, QLRDisplayQuestions questions) {
    // One subsystem registers a display: a second registration of the very same ids leaves the
    // first one dead code, which a trace makes seen.
    if (std::any_of(mEntries.begin(), mEntries.end(),
                    [&](const Entry& entry) { return entry.first == first && entry.last == last && entry.builder; }))
        platform::WriteTraceFormat("Affichage %d enregistr\xC3\xA9 deux fois", first);
    // Added even when the ids were there already: Find reads from the end, so the newest entry
    // answers. Only identical bounds are traced; registering 15 after 10 to 20 is silent, and
    // simply takes over 15.
    mEntries.push_back({first, last, std::move(builder), familyId, std::move(questions)});
}

void QLRDisplayRegistry::RegisterFamily(std::int16_t familyId, std::vector<QLRDisplayTab> tabs) {
    // The former tabs go first, because GetFamilyTabs stops at the first match and would go on
    // returning them.
    std::erase_if(mFamilies, [familyId](const Family& family) { return family.id == familyId; });
    mFamilies.push_back({familyId, std::move(tabs)});
}

const QLRDisplayRegistry::Entry* QLRDisplayRegistry::Find(std::int16_t displayId) const {
    // The latest registration first.
    const auto found = std::find_if(mEntries.rbegin(), mEntries.rend(), [displayId](const Entry& entry) {
        // An entry with an empty builder is passed over, so an older one covering the same id can
        // still answer.
        return entry.first <= displayId && displayId <= entry.last && entry.builder;
    });
    // Points into mEntries: a further registration or Clear makes it invalid, so it must not be
    // kept.
    return found != mEntries.rend() ? &*found : nullptr;
}

bool QLRDisplayRegistry::HasDisplay(std::int16_t displayId) const {
    return Find(displayId) != nullptr;
}

std::int16_t QLRDisplayRegistry::GetFamilyId(std::int16_t displayId) const {
    const Entry* entry = Find(displayId);
    return entry != nullptr ? entry->familyId : 0;
}

std::vector<QLRDisplayTab> QLRDisplayRegistry::GetFamilyTabs(std::int16_t familyId) const {
    for (const Family& family : mFamilies)
        if (family.id == familyId)
            return family.tabs;
    return {};
}

void QLRDisplayRegistry::Prepare(QLRMainWindow& window, std::int16_t displayId,
                                 const QLRDisplayDocument& document) const {
    if (const Entry* entry = Find(displayId); entry != nullptr && entry->questions)
        entry->questions(window, displayId, document);
}

QLRMainWindowDisplay* QLRDisplayRegistry::Build(QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                                                CPContainerView& container,
                                                const QLRDisplayDocument& document) const {
    const Entry* entry = Find(displayId);
    // Find returns only entries with a builder, so the call needs no test of its own.
    return entry != nullptr ? entry->builder(window, itemId, displayId, container, document) : nullptr;
}

std::vector<std::pair<std::int16_t, std::int16_t>> QLRDisplayRegistry::GetRegisteredIds() const {
    std::vector<std::pair<std::int16_t, std::int16_t>> ids;
    for (const Entry& entry : mEntries)
        if (entry.builder)
            ids.emplace_back(entry.first, entry.last);
    return ids;
}

void QLRDisplayRegistry::Clear() {
    mEntries.clear();
    mFamilies.clear();
}

QLRDisplayRegistry& GetDisplayRegistry() {
    static QLRDisplayRegistry registry;
    return registry;
}
