#pragma once
// The process's notification centre, free of Qt: a name posted with a text object reaches every
// observer of that name (or of every name), synchronously, in the order they were added.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

using NotificationObserver = std::function<void(const std::string& name, const std::string& object)>;

class NotificationCenter {
public:
    // The one the whole process shares.
    static NotificationCenter& Default();

    // An empty name observes every notification. The answer removes the observer.
    std::uint64_t AddObserver(const std::string& name, NotificationObserver observer);
    // An observer removed while a notification is delivered gets no more of it.
    void RemoveObserver(std::uint64_t token);
    void PostNotification(const std::string& name, const std::string& object);
    std::size_t CountObservers() const;

private:
    struct Entry {
        std::uint64_t token;
        std::string name;
        NotificationObserver observer;
    };
    std::vector<Entry> mEntries;
    std::uint64_t mNextToken = 1;
};

}  // namespace platform
