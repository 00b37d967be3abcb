/*
 * Runs a repeating power cycle and keeps a hum in step with it. update() advances wireTime,
 * derives powerLevel through PowerAt() and starts, shifts or stops the sound. fixedUpdate()
 * records time and sound position together, so InitiateRecall() can restore both from one frame
 * number.
 */
#include "opposition/WIres_parent.h"

#include <cmath>

#include "core/Input_script.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(WIres_parent) {
  r.field("playerKilled", &WIres_parent::playerKilled);
  r.field("wireTime", &WIres_parent::wireTime);
}

// Gives 0 at t = 0, 0.25 at π/2, a peak of 2 at π, 0 at 3π/2 and -0.25 at 2π. The value jumps up
// just after 3π/4, from about 0.43 to 1.71, and drops back at 5π/4.
float WIres_parent::PowerAt(float t) {
  constexpr float kPi = tv::kPi;
  if (t <= 3 * kPi / 4) return 0.25f * std::sin(t - kPi / 2) + 0.25f;
  if (t < 5 * kPi / 4) return std::sin(t - kPi / 2) + 1;
  return 0.25f * std::sin(t - kPi / 2);
}

void WIres_parent::awake() {
  if (!asource) asource = getComponent<tv::AudioSource>();
}

void WIres_parent::start() {
  if (tv::GameObject* cam = engine().findWithTag("MainCamera")) camInputScript = cam->getComponent<Input_script>();
  if (pastWireTime.empty()) ResetPastFrames();
}

void WIres_parent::update() {
  tv::Engine& e = engine();
  const float a = playerKilled ? 0.0f : e.time().deltaTime() * 0.5f;
  wireIncrement = a;
  float t = wireTime + a;
  // A full cycle starts over at 0: what ran past 2π is dropped.
  if (t > 2 * tv::kPi) t = 0;
  wireTime = t;
  powerLevel = PowerAt(t);

  tv::AudioSource* hum = asource.get();
  if (!hum) return;
  // synced lets the jump to the surge mark happen once per surge; otherwise it would be repeated
  // every frame.
  if (powerLevel > dangerousPowerLevel && !synced) {
    hum->setTime(kSurgeAudioMark);
    synced = true;
  }
  if (powerLevel <= dangerousPowerLevel) synced = false;
  if (powerLevel > kHumFloor) {
    if (!hum->isPlaying()) {
      hum->setTime(0);
      hum->play();
    }
    // Puts back the position saved at the pause, as the restart above may have set it to 0.
    if (paused) {
      hum->setTime(audioPos);
      paused = false;
    }
  } else {
    hum->setTime(0);
    hum->stop();
  }
  // Comes last so that it also holds a sound started above in the same frame.
  if (e.time().timeScale() == 0) {
    hum->pause();
    paused = true;
    audioPos = hum->time();
  }
}

void WIres_parent::fixedUpdate() {
  tv::AudioSource* hum = asource.get();
  pastWireTime.record(wireTime);
  pastAudioPositions.record(hum ? hum->time() : 0.0f);
}

void WIres_parent::ResetPastFrames() {
  if (!camInputScript)
    if (tv::GameObject* cam = engine().findWithTag("MainCamera")) camInputScript = cam->getComponent<Input_script>();
  Input_script* hub = camInputScript.get();
  pastFrames = hub ? hub->GetPastFrames() : Input_script::kUnsizedPastFrames;
  wireIncrement = 0;
  pastWireTime.reset(pastFrames, 0.0f);
  pastAudioPositions.reset(pastFrames, 0.0f);
}

void WIres_parent::InitiateRecall(int frameNum) {
  if (!gameObject()->activeInHierarchy() || pastWireTime.empty()) return;
  recalling = true;
  wireTime = pastWireTime[frameNum];
  if (tv::AudioSource* hum = asource.get()) hum->setTime(pastAudioPositions[frameNum]);
}

void WIres_parent::ExitRecall() { recalling = false; }
