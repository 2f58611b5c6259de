#pragma once
// An owner for controls that answers the commands it is given a state for and notes every
// command it carries out, into a log that outlives it.

#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/views/CPPane.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace testing_controls {

class RecordingHandler : public CPCommandHandler {
public:
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override {
        const auto known = states.find(command);
        if (known == states.end())
            return false;
        enabled = known->second.first;
        marked = known->second.second;
        return true;
    }
    bool ProcessCommand(std::int32_t command) override {
        commands.push_back(command);
        if (command == throwing)
            throw std::runtime_error("refused");
        return true;
    }

    // Command → (enabled, marked).
    std::map<std::int32_t, std::pair<bool, bool>> states;
    std::vector<std::int32_t> commands;
    std::int32_t throwing = -1;
};

// A pane that leaves its parent before it goes, as its owner would take it out.
struct LeaveParent {
    void operator()(CPPane* pane) const {
        pane->RemoveFromParent();
        delete pane;
    }
};
template <typename Pane>
using Owned = std::unique_ptr<Pane, LeaveParent>;

// Sends 'CMDN' 1.
inline void BroadcastStatus(CPBroadcaster& broadcaster) {
    broadcaster.BroadcastMessage(cp_command_message::kKind, cp_command_message::kStatusChanged, nullptr);
}

}  // namespace testing_controls
