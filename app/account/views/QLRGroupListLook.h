#pragma once
// The group's look of its lists: column and line separators, alternate rows.

#include <cstdint>

class CPListWithHeaderView;
class QLRUserPreferences;

// The group's separators and alternate rows on the list.
void ShowGroupListLook(CPListWithHeaderView& list, const QLRUserPreferences& group);

// The group's message that one of them changed (its parameter a byte holding the new value),
// applied to the list; false for another message.
bool FollowGroupListLook(CPListWithHeaderView& list, std::int32_t number, const void* parameter);
