#pragma once
// The group's securities set, gathered from its accounts. For now it is only built and destroyed
// with the group; its records come with the group's record sets.

class QLRUserPreferences;

class QLRUserTitresSet {
public:
    explicit QLRUserTitresSet(QLRUserPreferences& group);
    QLRUserTitresSet(const QLRUserTitresSet&) = delete;
    QLRUserTitresSet& operator=(const QLRUserTitresSet&) = delete;
    virtual ~QLRUserTitresSet();

    QLRUserPreferences& GetGroup() const { return mGroup; }

private:
    QLRUserPreferences& mGroup;
};
