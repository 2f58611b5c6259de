#pragma once
// The main window's display factory as a registry: each subsystem that shows displays registers a
// builder for its display ids (one id, or a range) at start-up, and the main window builds
// through it without knowing any display by name. Displays of one family share a tab strip,
// registered once with its tabs in order.

#include "framework/foundation/text/CPPString.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class CPContainerView;
class QLRCompte;
class QLRMainWindow;
class QLRMainWindowDisplay;
class QLRUserPreferences;

// What a display shows: the open group, and the account of an account item.
struct QLRDisplayDocument {
    QLRUserPreferences* group = nullptr;
    QLRCompte* compte = nullptr;

    // What the display's kept state is filed under: the account, else the group, else nothing.
    const void* Identity() const {
        return compte != nullptr ? static_cast<const void*>(compte) : static_cast<const void*>(group);
    }
};

// Builds the display of that id for the sidebar item, inside the container (made for it, empty,
// filling the display area), showing the document. Null builds nothing: the area stays empty.
using QLRDisplayBuilder = std::function<QLRMainWindowDisplay*(QLRMainWindow& window, std::int16_t itemId,
                                                              std::int16_t displayId, CPContainerView& container,
                                                              const QLRDisplayDocument& document)>;

// What a display asks before it is built (to open the accounts it counts), while the display
// shown before is still whole; the display is built whatever the answers.
using QLRDisplayQuestions = std::function<void(QLRMainWindow& window, std::int16_t displayId,
                                               const QLRDisplayDocument& document)>;

struct QLRDisplayTab {
    CPPString label;
    std::int16_t displayId = 0;
};

class QLRDisplayRegistry {
public:
    // The display ids from `first` to `last` (both included) are built by the builder; a family
    // id other than 0 puts its tab strip above them. A later registration of an id wins; the same
    // ids registered twice are traced.
    // The questions, when given, are asked by Prepare.
    void Register(std::int16_t displayId, QLRDisplayBuilder builder, std::int16_t familyId = 0,
                  QLRDisplayQuestions questions = {});
    void RegisterRange(std::int16_t first, std::int16_t last, QLRDisplayBuilder builder, std::int16_t familyId = 0,
                       QLRDisplayQuestions questions = {});
    // The tabs of a family, in order.
    void RegisterFamily(std::int16_t familyId, std::vector<QLRDisplayTab> tabs);

    bool HasDisplay(std::int16_t displayId) const;
    // 0 for a display without a family or an id nobody registered.
    std::int16_t GetFamilyId(std::int16_t displayId) const;
    // Empty for a family nobody registered.
    std::vector<QLRDisplayTab> GetFamilyTabs(std::int16_t familyId) const;
    // The questions of the display of that id, before the window changes anything of what it
    // shows; nothing for a display without any.
    void Prepare(QLRMainWindow& window, std::int16_t displayId, const QLRDisplayDocument& document) const;
    // Null when no builder has the id, or the builder built nothing.
    QLRMainWindowDisplay* Build(QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                                CPContainerView& container, const QLRDisplayDocument& document) const;

    // The ids registered with a builder, each registration as its first and last id, in the
    // order they were registered.
    std::vector<std::pair<std::int16_t, std::int16_t>> GetRegisteredIds() const;

    // Every registration forgotten.
    void Clear();

private:
    struct Entry {
        std::int16_t first;
        std::int16_t last;
        QLRDisplayBuilder builder;
        std::int16_t familyId;
        QLRDisplayQuestions questions;
    };
    struct Family {
        std::int16_t id;
        std::vector<QLRDisplayTab> tabs;
    };

    const Entry* Find(std::int16_t displayId) const;

    std::vector<Entry> mEntries;
    std::vector<Family> mFamilies;
};

// The application's registry, which every main window builds through.
QLRDisplayRegistry& GetDisplayRegistry();
