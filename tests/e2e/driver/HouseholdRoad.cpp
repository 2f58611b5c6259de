// A household plans its year (filled in below).

#include "tests/e2e/driver/RoadSteps.h"

namespace e2e::road_steps {

std::vector<RoadStep> HouseholdYear() {
    std::vector<RoadStep> road;
    road.push_back(Start());
    road.push_back(Quit());
    return road;
}

}  // namespace e2e::road_steps
