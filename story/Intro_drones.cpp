/*
 * Collects the audio sources found under this object's children and plays them in rotation. update
 * watches the playback position of the current source and starts the following one when it passes
 * nextTrackTiming, without stopping the first, so the two can overlap.
 */
#include "story/Intro_drones.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Intro_drones) {
  r.field("nextTrackTiming", &Intro_drones::nextTrackTiming);
  r.field("playDrone", &Intro_drones::playDrone);
}

void Intro_drones::start() {
  asource_children.clear();
  for (tv::Transform* c : transform()->children())
    for (tv::AudioSource* a : c->gameObject()->getComponentsInChildren<tv::AudioSource>(true))
      asource_children.emplace_back(a);
  if (currentlyPlayingNum >= 0 && currentlyPlayingNum < static_cast<int>(asource_children.size()))
    if (auto* a = asource_children[currentlyPlayingNum].get()) a->play();
}

void Intro_drones::update() {
  if (!playDrone || asource_children.empty()) return;
  const int n = static_cast<int>(asource_children.size());
  // The index is public, so it is brought back into range before use. An empty list has already
  // returned, which keeps n above zero for the modulo; with three sources, 2 wraps to 0.
  if (currentlyPlayingNum < 0 || currentlyPlayingNum >= n) currentlyPlayingNum = 0;
  tv::AudioSource* now = asource_children[currentlyPlayingNum].get();
  if (!now || now->time() <= nextTrackTiming) return;
  currentlyPlayingNum = (currentlyPlayingNum + 1) % n;
  if (auto* next = asource_children[currentlyPlayingNum].get()) next->play();
  engine().log().info(std::to_string(currentlyPlayingNum));
}

tv::Routine Intro_drones::FadeOutDrones() {
  // The volume falls by 0.5 per second, so the fade takes about two seconds. The pass that finds v
  // below zero still writes a clamped 0 to the sources before it ends.
  float v = 1;
  for (;;) {
    for (tv::AudioSource* a : tv::live(asource_children)) a->volume = v < 0 ? 0 : v;
    if (v < 0) co_return;
    co_await tv::wait::fixedStep();
    v -= 0.5f * engine().time().fixedDeltaTime();
  }
}
