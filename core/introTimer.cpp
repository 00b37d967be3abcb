/*
 * Counts up in update() and records the count in fixedUpdate(), so a rewind can put an earlier
 * value back. While recalling, both counting and recording pause, and after ExitRecall() the clock
 * runs on from the recalled value.
 */
#include "core/introTimer.h"

#include <cmath>
#include <cstdio>

#include "core/Input_script.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(introTimer) { r.field("seconds", &introTimer::seconds); }

// For 75.5 seconds the remainders are 15 and 50, giving "15:50".
std::string introTimer::Format(float s) {
  if (!(s >= 0)) s = 0;  // a negative or NaN start shows zero
  const int secs = static_cast<int>(std::fmod(s, 60.0f));
  const int hundredths = static_cast<int>(std::fmod(s * 100.0f, 100.0f));
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", secs, hundredths);
  return buf;
}

void introTimer::start() {
  textComp = getComponent<tv::Text>();
  if (textComp) {
    textComp->fontSize = 199;
    textComp->raycastTarget = false;
  }
  if (tv::GameObject* cam = engine().findWithTag("MainCamera")) input = cam->getComponent<Input_script>();
  if (input) input->introTimerScript = this;
  // Comes after the hub lookup, because the history takes its length from the hub and falls back
  // to a fixed one without it.
  ResetPastFrames();
}

void introTimer::ResetPastFrames() {
  pastFrames = input ? input->GetPastFrames() : Input_script::kUnsizedPastFrames;
  pastTimes.reset(pastFrames, 0.0f);
}

void introTimer::InitiateRecall(int frameNumber) {
  recalling = true;
  seconds = pastTimes[frameNumber];
}

void introTimer::ExitRecall() { recalling = false; }

void introTimer::update() {
  if (!recalling) seconds += engine().time().deltaTime();
  text = Format(seconds);
  if (textComp) textComp->text = text;
}

void introTimer::fixedUpdate() {
  if (!recalling) pastTimes.record(seconds);
}
