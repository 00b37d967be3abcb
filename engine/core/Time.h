#pragma once
#include <cstdint>

namespace tv {

// The engine's clocks. During a physics step deltaTime() is the fixed step.
class Time {
 public:
  float deltaTime() const { return inFixed_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return inFixed_ ? fixedDeltaTime_ : unscaledDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void setFixedDeltaTime(float s) {
    if (s > 0) fixedDeltaTime_ = s;
  }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  // Scaled seconds since start (the fixed clock while in a physics step).
  double time() const { return inFixed_ ? fixedTime_ : time_; }
  double fixedTime() const { return fixedTime_; }
  double unscaledTime() const { return unscaledTime_; }
  double realtimeSinceStartup() const { return realtime_; }
  double timeSinceLevelLoad() const { return time_ - levelLoadTime_; }
  uint64_t frameCount() const { return frameCount_; }
  uint64_t stepCount() const { return stepCount_; }
  bool inFixedStep() const { return inFixed_; }

  float maximumDeltaTime = 1.0f / 3.0f;  // a long hitch runs at most this much game time

 private:
  friend class Engine;
  friend class SceneManager;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0, fixedDeltaTime_ = 1.0f / 60.0f, timeScale_ = 1;
  double time_ = 0, fixedTime_ = 0, unscaledTime_ = 0, realtime_ = 0, levelLoadTime_ = 0;
  double accumulator_ = 0;
  uint64_t frameCount_ = 0, stepCount_ = 0;
  bool inFixed_ = false;
};

}  // namespace tv
