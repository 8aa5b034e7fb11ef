/*
 * Advances the real, unscaled and game clocks once per frame, and guards the scale that links the
 * last two.
 */
#include "engine/time/Time.h"

#include "engine/platform/Log.h"
#include "engine/base/Services.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

namespace engine {

Time& Time::Get() {
    assert(Services::Instance && "Time::Get needs a running Engine");
    return *Services::Instance->time;
}

void Time::SetTimeScale(float scale) {
    // The negated comparison also catches NaN. A refused scale leaves the previous one in force.
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        Log::Error("time scale " + std::to_string(scale) + " refused: it must be a finite value >= 0");
        return;
    }
    timeScale_ = scale;
}

void Time::BeginFrame(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    ++frameCount_;
    realtime_ += realSeconds;
    // By default, a 0.5 s frame at scale 2 adds 0.5 to real time, 1/3 to unscaled time and 2/3 to
    // game time.
    unscaledDeltaTime_ = std::min(realSeconds, double(maximumDeltaTime));
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;
}

}  // namespace engine
