#pragma once
// The group's cached totals across its accounts. For now they are only built and destroyed with
// the group, and attaching them keeps nothing: the totals come with the group's analyses.

class QLRUserPreferences;

class QLRUserTotaux {
public:
    explicit QLRUserTotaux(QLRUserPreferences& group);
    QLRUserTotaux(const QLRUserTotaux&) = delete;
    QLRUserTotaux& operator=(const QLRUserTotaux&) = delete;
    virtual ~QLRUserTotaux();

    // Called by the group's opening once its record sets exist.
    virtual void Attach();

    QLRUserPreferences& GetGroup() const { return mGroup; }

private:
    QLRUserPreferences& mGroup;
};
