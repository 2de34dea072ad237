// The run's context: its speed and its shape cache.
#include "run/state/RunContext.h"

#include "engine/physics/ShapeCache.h"  // tw::ShapeCache
#include "profile/Utility.h"            // Utility::getInitGameSpeed, isIPad
#include "run/state/RunPace.h"          // run::gameSpeed
#include "run/state/RunState.h"         // RunState::poweredFlight

namespace run {

float RunContext::speed() const {
    return gameSpeed(Utility::getInitGameSpeed(), Utility::isIPad(), state->poweredFlight);
}

tw::ShapeCache& RunContext::shapeCache() const { return shapes ? *shapes : tw::ShapeCache::getInstance(); }

}  // namespace run
