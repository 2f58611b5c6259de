/*
 * Keeps observers in one list, in the order they were added, and calls the matching ones directly,
 * so the poster waits until they have all returned. The token from AddObserver is the only handle
 * for removal, and tokens count upwards without reuse.
 */
#include "platform/system/NotificationCenter.h"

#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::Default() {
    static NotificationCenter center;
    return center;
}

std::uint64_t NotificationCenter::AddObserver(const std::string& name, NotificationObserver observer) {
    const std::uint64_t token = mNextToken++;
    mEntries.push_back(Entry{token, name, std::move(observer)});
    return token;
}

void NotificationCenter::RemoveObserver(std::uint64_t token) {
    std::erase_if(mEntries, [token](const Entry& entry) { return entry.token == token; });
}

void NotificationCenter::PostNotification(const std::string& name, const std::string& object) {
    // Observers may add or remove observers while they are called: walk the tokens of the moment.
    std::vector<std::uint64_t> tokens;
    for (const Entry& entry : mEntries)
        if (entry.name.empty() || entry.name == name)
            tokens.push_back(entry.token);
    // An observer added during the delivery has no token in this list, so it first hears the next
    // notification.
    for (const std::uint64_t token : tokens) {
        const auto found = std::find_if(mEntries.begin(), mEntries.end(),
                                        [token](const Entry& entry) { return entry.token == token; });
        if (found == mEntries.end())
            continue;
        // A copy, because an observer that removes itself or adds another would otherwise destroy
        // or move the function while it runs.
        const NotificationObserver observer = found->observer;
        observer(name, object);
    }
}

std::size_t NotificationCenter::CountObservers() const {
    return mEntries.size();
}

}  // namespace platform
