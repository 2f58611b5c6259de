#pragma once
// The group's look of its lists: column and line separators, alternate rows.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/views/CPPaneContainer.h"

#include <cstdint>

class CPGraphicEnv;
class CPListWithHeaderView;
class QLRUserPreferences;

// The group's separators and alternate rows on the list.
void ShowGroupListLook(CPListWithHeaderView& list, const QLRUserPreferences& group);

// The group's message that one of them changed (its parameter a byte holding the new value),
// applied to the list; false for another message.
bool FollowGroupListLook(CPListWithHeaderView& list, std::int32_t number, const void* parameter);

// The strip under a list with its pop-up "Préférences": the button's placard (and the rest of the
// strip's) when asked, the title in 10-point type and the pop-up mark at `arrowLeft`.
void DrawListPreferencesStrip(CPGraphicEnv& env, const PaneRect& area, std::int16_t buttonWidth, bool placard,
                              bool secondPlacard, std::int16_t arrowLeft);
