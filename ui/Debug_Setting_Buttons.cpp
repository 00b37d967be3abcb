/*
 * Holds the actions behind a row of debug buttons and the steps that reveal it. start labels the
 * physics setting and starts a routine that asks a web page; a yes leads on to a short wait for a
 * touch, which activates the row. The actions write to the preferences, and those that change
 * level locks also tell the start menu if there is one.
 */
#include "ui/Debug_Setting_Buttons.h"

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WebRequest.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "ui/startMenu_script.h"

TOVIKA_COMPONENT(Debug_Setting_Buttons) {
  r.field("debugButtons", &Debug_Setting_Buttons::debugButtons);
  r.field("physicsText", &Debug_Setting_Buttons::physicsText);
  r.method("DeleteSaves", &Debug_Setting_Buttons::DeleteSaves);
  r.method("Give40Points", &Debug_Setting_Buttons::Give40Points);
  r.method("UnlockAllLevels", &Debug_Setting_Buttons::UnlockAllLevels);
  r.method("Set_PhysicsSetting", &Debug_Setting_Buttons::Set_PhysicsSetting);
}

void Debug_Setting_Buttons::start() {
  Display_PhysicsSetting();
  startRoutine(CheckDebug_Server());
}

tv::Routine Debug_Setting_Buttons::CheckDebug_Server() {
  tv::Settings* settings = tv::Settings::install(engine());
  const std::string url = settings ? settings->url("makerServer", "/debug.html") : "";
  // Without the maker's address there is nobody to ask, so debugging stays off.
  if (url.empty()) co_return;
  auto req = tv::WebRequest::get(url);
  co_await tv::wait::done(req);
  // A failed request is turned into an empty text, which holds no "y" and so counts as a no.
  if (!PageSaysYes(req->error.empty() ? req->text() : std::string())) co_return;
  co_await ListenForTouches();
}

tv::Routine Debug_Setting_Buttons::ListenForTouches() {
  // The second starts when the reply is in, so a slow server delays the window but does not use it
  // up.
  const double until = engine().time().realtimeSinceStartup() + 1.0;
  while (engine().time().realtimeSinceStartup() < until) {
    const tv::Input* in = engine().service<tv::Input>();
    if (in && in->touchCount() > 3)
      for (tv::GameObject* b : tv::alive(debugButtons)) b->setActive(true);
    // Hands the frame back; without this the loop would hold up the game for the whole second and
    // see no new touches.
    co_await tv::wait::nextFrame();
  }
}

void Debug_Setting_Buttons::DeleteSaves() {
  tv::Engine& e = engine();
  e.prefs().deleteAll();
  // Must follow deleteAll, which would wipe it; the language ends as EN whatever it was before.
  PrefKeys::language.set(e.prefs(), "EN");
  if (startMenu_script* menu = e.findObjectOfType<startMenu_script>()) menu->Unlock_Level_And_Endless(false);
}

// Sets the points and does not add to them, so a second press still leaves 40.
void Debug_Setting_Buttons::Give40Points() { PrefKeys::surveyPoints.set(engine().prefs(), 40); }

void Debug_Setting_Buttons::UnlockAllLevels() {
  tv::Engine& e = engine();
  PrefKeys::UnlockEverything(e.prefs());
  if (startMenu_script* menu = e.findObjectOfType<startMenu_script>()) menu->Unlock_Level_And_Endless(true);
}

void Debug_Setting_Buttons::Set_PhysicsSetting() {
  tv::Engine& e = engine();
  const bool wasHigh = PrefKeys::HighPhysics.get(e.prefs()) != 0;
  PrefKeys::HighPhysics.set(e.prefs(), wasHigh ? 0 : 1);
  // Applied at once, to match the value just stored: switching from 0 to 1 gives a step of 1/60 s,
  // and switching back gives 1/30 s.
  e.time().setFixedDeltaTime(wasHigh ? 0.033333335f : 0.016666668f);
  Display_PhysicsSetting();
}

void Debug_Setting_Buttons::Display_PhysicsSetting() {
  if (!physicsText) return;
  const int v = PrefKeys::HighPhysics.get(engine().prefs());
  if (v == 0) physicsText->text = "PHY: LO";
  if (v == 1) physicsText->text = "PHY: HI";
}
