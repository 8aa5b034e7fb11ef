#pragma once
// Time: the frame clock. Game time is scaled by `timeScale`; real time is not. Each frame the
// platform reports how much real time passed (headless runs report exactly 1 / targetFrameRate,
// so they are deterministic); the frame's unscaled step is that, capped at maximumDeltaTime.

namespace engine {

class Time {
public:
    /// The clock of the running engine.
    static Time& Get();

    /// Game seconds of this frame (scaled).
    float deltaTime() const { return float(deltaTime_); }
    /// Real seconds of this frame, ignoring the time scale (capped at maximumDeltaTime).
    float unscaledDeltaTime() const { return float(unscaledDeltaTime_); }
    float timeScale() const { return float(timeScale_); }
    /// Negative values are refused (kept at 0); 0 pauses game time.
    void SetTimeScale(float scale);
    /// Game seconds since start.
    float time() const { return float(time_); }
    double timeAsDouble() const { return time_; }
    /// Unscaled seconds since start (sum of unscaled frame steps).
    float unscaledTime() const { return float(unscaledTime_); }
    /// Real seconds since start, as the platform reports it.
    float realtimeSinceStartup() const { return float(realtime_); }
    double realtimeAsDouble() const { return realtime_; }
    /// Game seconds since the last single scene load finished.
    float timeSinceLevelLoad() const { return float(time_ - levelLoadTime_); }
    /// Frames begun so far; the first frame is 1.
    long frameCount() const { return frameCount_; }

    /// Frames per second the game asks for; <= 0 means the platform default (60).
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    /// The frame step headless runs use: 1 / targetFrameRate (or 1/60).
    double headlessStep() const { return 1.0 / (targetFrameRate_ > 0 ? targetFrameRate_ : 60); }
    float maximumDeltaTime = 1.0f / 3.0f;

    /// Begins a frame after `realSeconds` of real time.
    void BeginFrame(double realSeconds);
    void MarkLevelLoaded() { levelLoadTime_ = time_; }

private:
    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double timeScale_ = 1.0;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double realtime_ = 0.0;
    double levelLoadTime_ = 0.0;
    long frameCount_ = 0;
    int targetFrameRate_ = -1;
};

}  // namespace engine
