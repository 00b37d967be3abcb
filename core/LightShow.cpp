/*
 * Eases the light's colour towards a hue taken from the avatar's position, and lifts its intensity
 * while the avatar is detected. Failure passes through `securityFail`: failRoutine raises it, and
 * update paints red and returns early while it is set. The ending's pulse writes the light
 * directly, after update, so its values are the ones that show.
 */
#include "core/LightShow.h"

#include <cmath>

#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Light.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"

TOVIKA_COMPONENT(LightShow) {
  r.field("saturation", &LightShow::saturation);
  r.field("value", &LightShow::value);
  r.field("newHue", &LightShow::newHue);
  r.field("robotDance", &LightShow::robotDance);
}

namespace {
const tv::Color kRed{1, 0, 0, 1};
}

// At x = -150 the fraction is 0 and the hue 0.48; at x = 700 it is 850 / 1700 = 0.5, which gives
// 0.655.
float LightShow::HueAt(float x) { return tv::math::lerp(kHueStart, kHueEnd, (x - kLevelStartX) / kLevelLength); }

void LightShow::awake() {
  tv::Engine& e = engine();
  if (tv::GameObject* p = e.findWithTag("Player")) player_script = p->getComponent<CubeMover>();
  light_comp = getComponent<tv::Light>();
  if (tv::Light* l = light_comp.get())
    l->setEnabled(true);
  else
    e.log().warn("LightShow: \"" + gameObject()->name + "\" has no light");
  if (tv::GameObject* cam = e.findWithTag("MainCamera")) input_script = cam->getComponent<Input_script>();

  Set_ShadowSetting();
  if (tv::Scene* s = gameObject()->scene(); s && s->name == "Infinite") Set_ShadowSetting();

  if (CubeMover* avatar = player_script.get()) hue = HueAt(avatar->transform()->position().x);
  hue = newHue;
  // Set outright so the light starts in its own colour; update only blends from whatever colour is
  // there.
  if (tv::Light* l = light_comp.get()) l->color = tv::math::hsvToRgb(newHue, saturation, value);
  lightIntensity_normal = 0.25f;
}

void LightShow::start() {
  // A light made before the avatar or the camera (by code rather than a scene) finds them now.
  tv::Engine& e = engine();
  if (!player_script)
    if (tv::GameObject* p = e.findWithTag("Player")) player_script = p->getComponent<CubeMover>();
  if (!input_script)
    if (tv::GameObject* cam = e.findWithTag("MainCamera")) input_script = cam->getComponent<Input_script>();
}

void LightShow::Set_ShadowSetting() {
  if (tv::Light* l = light_comp.get()) {
    l->shadows = tv::LightShadows::Hard;
    l->shadowResolution = tv::ShadowResolution::Low;
  }
  lightIntensity_detected = 0.4f;
}

void LightShow::update() {
  tv::Light* l = light_comp.get();
  if (!l) return;
  tv::Engine& e = engine();
  const float dt = e.time().deltaTime();
  CubeMover* avatar = player_script.get();
  // Red overrides detection and hue alike, hence the early return. A missing avatar does not count
  // as a dead one.
  if (securityFail || (avatar && !avatar->alive)) {
    l->color = kRed;
    l->intensity = 1;
    return;
  }
  if (!robotDance) {
    // Detection jumps to its intensity at once, while the way back is eased: with dt = 0.02 each
    // frame covers 4% of the remaining gap.
    if (avatar && avatar->detected)
      l->intensity = lightIntensity_detected;
    else
      l->intensity = tv::math::lerp(l->intensity, lightIntensity_normal, 2 * dt);
  }
  if (tv::Input* in = e.service<tv::Input>(); in && in->getKeyDown("space") && counter > 10) startRoutine(hueChange());
  if (avatar) hue = HueAt(avatar->transform()->position().x);
  // Blending from the current colour makes the light fade out of red after a failure instead of
  // snapping back.
  l->color = tv::math::lerp(l->color, tv::math::hsvToRgb(hue, saturation, value), dt);
}

void LightShow::Fail_MiniGame() {
  // A second failure within the second starts the second over.
  if (failHandle_) stopRoutine(failHandle_);
  failHandle_ = startRoutine(failRoutine());
}

tv::Routine LightShow::failRoutine() {
  // When Fail_MiniGame restarts the routine, the stopped run has not cleared this flag, so the red
  // shows no gap.
  securityFail = true;
  co_await tv::wait::realSeconds(1);
  securityFail = false;
  failHandle_ = {};
}

tv::Routine LightShow::hueChange() {
  if (CubeMover* avatar = player_script.get()) hue = HueAt(avatar->transform()->position().x);
  for (float i = 0; i < 1; i += 0.003f) {
    hue = tv::math::lerp(hue, newHue, i);
    if (tv::Light* l = light_comp.get()) l->color = tv::math::hsvToRgb(hue, saturation, value);
    co_await tv::wait::seconds(engine().time().fixedDeltaTime());
  }
}

void LightShow::EndingLighting() {
  stopAllRoutines();
  // The routine behind the handle has just been stopped, so a later Fail_MiniGame must not try to
  // stop it again.
  failHandle_ = {};
  if (tv::Light* l = light_comp.get()) {
    l->color = kRed;
    l->intensity = 1;
  }
  startRoutine(endingPulse());
}

tv::Routine LightShow::endingPulse() {
  const double t0 = engine().time().time();
  for (;;) {
    co_await tv::wait::nextFrame();
    // Written after the light's own frame step, so the pulse and the red hold.
    if (tv::Light* l = light_comp.get()) {
      // Subtracted as doubles before narrowing, so the pulse stays smooth however long the game
      // has been running.
      const float t = static_cast<float>(engine().time().time() - t0);
      l->color = kRed;
      // Swings between 0.3 and 0.7, about once every 1.6 seconds.
      l->intensity = 0.5f + 0.2f * std::sin(4 * t);
    }
  }
}
