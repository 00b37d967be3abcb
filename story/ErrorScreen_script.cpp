/*
 * Types a log one character at a time, then runs a hold-to-fill bar and a timed scene change.
 * awake starts ShowText, which raises errorMessageFinished as it ends, and until then update
 * leaves the bar alone. update then moves progress toward bootNumberLimit and, once it is reached,
 * starts LoadNextLevel a single time while showing a countdown.
 */
#include "story/ErrorScreen_script.h"

#include <algorithm>

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/input/Input.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(ErrorScreen_script) {
  r.field("bulk_errorMessage", &ErrorScreen_script::bulk_errorMessage);
  r.field("reboot_message", &ErrorScreen_script::reboot_message);
}

const std::string ErrorScreen_script::kLog =
    "panic(cpu 0 caller 0x8087e8f4): sleh_abor: prefetch abort in kernel mode: fault_addr=0x0\n"
    "r0: 0x00000000\tr1: 0x00000000\tr2: 0x00000000\tr3: 0x00000000\n"
    "r4: 0x00000000\tr5: 0x00000000\tr6: 0x00000000\tr7: 0xc9cf3fa8\n"
    "r8: 0x00000000\tr9: 0xc08712b8\tr10: 0x808229b9\tr11: 0x8081f3f9\n"
    "12: 0xc88712b8\tsp: 0xc9cf3e34\t\tlr: 0x8882219d\t\tpc: 0x00000000\n"
    "cpsr:\t8x68888892\tfsr: 8x88888885\tfar: 0x00000000\n"
    "\n"
    "Debugger message:  panic\n"
    "OS version: TOVIKA\n"
    "Client number: 279\n"
    "Paniclog version: 0\n"
    "Unexpected progress made\n"
    "Task 0xc8868d28: 20 pages, 3 threads: unknown state\n"
    "thread: 8x882fa688";

namespace {
// One star per step a = 0, 0.01, ... below `limit`, counted in single precision as the bar
// always was (so a full bar shows 91 stars, not 90).
std::string stars(float limit) {
  std::string s;
  for (float a = 0; a < limit; a += 0.01f) s += '*';
  return s;
}
}  // namespace

std::string ErrorScreen_script::Bar(float p) { return "memory reset: IN PROGRESS\n" + stars(p); }

std::string ErrorScreen_script::OverrideBar(float c) {
  return "memory reset: OVERRIDE " + tv::format::general(c) + "\n" + stars(bootNumberLimit);
}

void ErrorScreen_script::awake() {
  if (reboot_message) {
    reboot_message->setEnabled(false);
    reboot_message->text.clear();
  }
  startRoutine(ShowText());
}

tv::Routine ErrorScreen_script::ShowText() {
  if (bulk_errorMessage) bulk_errorMessage->text.clear();
  for (size_t i = 0; i < errorMessage.size(); ++i) {
    if (bulk_errorMessage) bulk_errorMessage->text = errorMessage.substr(0, i + 1);
    // The wait falls at i = 0, 5, 10 and so on: one character appears first, then up to five more
    // after each pause of a tenth of a fixed step.
    if (i % 5 == 0) co_await tv::wait::seconds(engine().time().fixedDeltaTime() / 10);
  }
  errorMessageFinished = true;
  if (reboot_message) reboot_message->setEnabled(true);
}

void ErrorScreen_script::update() {
  const float dt = engine().time().deltaTime();
  // Last frame's step may have ended slightly below 0 or above 0.9. A full bar is brought to
  // exactly bootNumberLimit and stays there, because the draining branch no longer runs.
  progress = std::clamp(progress, 0.0f, bootNumberLimit);
  if (errorMessageFinished && progress < bootNumberLimit) {
    progress -= 0.5f * dt;
    tv::Input* in = engine().service<tv::Input>();
    // Holding adds dt against a drain of half that, a net 0.5 per second, so filling from 0 to 0.9
    // takes about 1.8 seconds.
    if (in && in->getMouseButton(0)) progress += dt;
    if (reboot_message) reboot_message->text = Bar(progress);
  }
  if (progress >= bootNumberLimit) {
    // This number is only displayed; the load itself is timed by the separate 3-second wait in
    // LoadNextLevel.
    countdown -= dt;
    if (reboot_message) reboot_message->text = OverrideBar(countdown);
    if (!loadingNextLevel) {
      loadingNextLevel = true;
      startRoutine(LoadNextLevel());
    }
  }
}

tv::Routine ErrorScreen_script::LoadNextLevel() {
  co_await tv::wait::seconds(3);
  // Saved before the load is requested, so the choice is already in place when the next scene
  // starts.
  PrefKeys::SelectedLevel.set(engine().prefs(), kNextScene);
  engine().scenes().loadScene(1);
}
