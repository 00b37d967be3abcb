/*
 * Runs the whole sequence as one coroutine, started in awake, that passes through numbered phases.
 * After a wait in real time, each phase loops once per physics step until a position, a speed or a
 * timer ends it. The phases share the transform and the speed and timer members, so their order
 * matters. The hold phase is where the other scripts are set off, and the last step switches on
 * the error canvas.
 */
#include "story/Intro_Cam.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"
#include "story/Conveyor_Light.h"
#include "story/Conveyor_Texture.h"
#include "story/Conveyor_hack_button.h"
#include "story/Intro_Tovika_script.h"
#include "story/Intro_drones.h"

TOVIKA_COMPONENT(Intro_Cam) {
  r.field("conveyor_light_script", &Intro_Cam::conveyor_light_script);
  r.field("intro_tovika_script", &Intro_Cam::intro_tovika_script);
  r.field("errorMsgCanvas", &Intro_Cam::errorMsgCanvas);
  r.field("introTovika_sr", &Intro_Cam::introTovika_sr);
  r.field("intro_drone_soundScript", &Intro_Cam::intro_drone_soundScript);
  r.field("shadowFlicker_sound", &Intro_Cam::shadowFlicker_sound);
  r.field("cameraRedZoom_sound", &Intro_Cam::cameraRedZoom_sound);
  r.field("conveyor_hack_button_script", &Intro_Cam::conveyor_hack_button_script);
}

void Intro_Cam::awake() {
  conveyor_texture_scripts.clear();
  // The list is filled before the routine starts, because the hold phase walks it to twitch the
  // belt textures.
  for (Conveyor_Texture* t : engine().findObjectsOfType<Conveyor_Texture>()) conveyor_texture_scripts.emplace_back(t);
  startRoutine(CameraMove());
}

tv::Routine Intro_Cam::CameraMove() {
  tv::Transform& t = *transform();
  const float step = engine().time().fixedDeltaTime();
  // 0: wait above the factory.
  state_ = 0;
  t.setPosition(tv::Vec3(0, 80, 0));
  t.setEulerAngles(tv::Vec3(90, 0, 0));
  movementSpeedMax = 0.25f;
  movementSpeed = 0.1f;
  co_await tv::wait::realSeconds(3);
  started = true;
  // 1: descend; the belt light's first frame marks the belt as ready.
  state_ = 1;
  for (;;) {
    tv::Vec3 p = t.position();
    // At or below -15 the camera stays put and polls the light on each step, so this phase needs
    // both the full descent and a dark belt light to end.
    if (p.y > -15) {
      // movementSpeed is a distance per physics step, not per second. It grows from 0.1 to the cap
      // of 0.25, at which the 95 units from 80 down to -15 take about 380 steps.
      movementSpeed = std::clamp(movementSpeed + step, 0.0f, movementSpeedMax);
      p.y -= movementSpeed;
      t.setPosition(p);
    } else if (!conveyor_light_script || conveyor_light_script->noLight) {
      break;  // a missing belt light counts as dark
    }
    co_await tv::wait::fixedStep();
  }
  // 2: glide along the belt.
  state_ = 2;
  t.setPosition(tv::Vec3(532, -70, 6.8f));
  t.setEulerAngles(tv::Vec3(0, 90, 0));
  movementSpeedMax = 0.15f;
  // The speed left over from the descent is clamped to 0.15 on the first pass. Each step moves
  // twice that, 0.3, so the 178 units from 532 to 710 take about 593 steps.
  while (t.position().x < 710) {
    movementSpeed = std::clamp(movementSpeed + step, 0.0f, 0.15f);
    t.setPosition(t.position() + tv::Vec3(2 * movementSpeed, 0, 0));
    co_await tv::wait::fixedStep();
  }
  // 3: brake.
  state_ = 3;
  // Losing 0.001 per step, the brake lasts about 150 steps and adds roughly 11.2 units, which
  // leaves the camera near x 721.
  movementSpeed = decSpeed = 0.15f;
  while (decSpeed > 0) {
    decSpeed -= 0.001f;
    t.setPosition(t.position() + tv::Vec3(decSpeed, 0, 0));
    co_await tv::wait::fixedStep();
  }
  // 4: hold over the flat figure.
  state_ = 4;
  activated = false;
  timer = 0;
  inactiveColor = tv::Color(0, 0, 0, 0);
  // Clearing this flag only keeps Intro_drones from moving on to its next source; the one already
  // sounding is not stopped here.
  if (intro_drone_soundScript) intro_drone_soundScript->playDrone = false;
  if (shadowFlicker_sound) {
    shadowFlicker_sound->setTime(0.3f);
    shadowFlicker_sound->play();
  }
  tv::Random& rng = engine().random();
  while (!activated) {
    // The timer leaves the figure alone for two seconds and gives it a random opaque colour on
    // each step of the third. The first step past 3 makes it transparent, triggers the other
    // scripts once and ends the loop.
    if (timer > 2 && timer <= 3 && introTovika_sr)
      introTovika_sr->color =
          tv::Color(rng.range(0.0f, 0.9999999f), rng.range(0.0f, 0.9999999f), rng.range(0.0f, 0.9999999f), 1);
    if (timer > 3) {
      if (introTovika_sr) introTovika_sr->color = inactiveColor;
      if (conveyor_light_script) conveyor_light_script->Activate_RedLight();
      if (intro_tovika_script) intro_tovika_script->activated = true;
      for (Conveyor_Texture* c : tv::live(conveyor_texture_scripts)) c->Randomize_Angles();
      activated = true;
    }
    timer += step;
    co_await tv::wait::fixedStep();
  }
  // 5: roll out.
  state_ = 5;
  if (cameraRedZoom_sound) cameraRedZoom_sound->play();
  movementSpeed = 0.1f;
  exitMultiplier = 5;
  exitMultiplierRotation = 10;
  // Each step backs off 0.1 * 5 = 0.5 units and adds 0.1 * 10 = 1 degree of roll, so the way from
  // about 721 back to 600 takes some 243 steps.
  while (t.position().x > 600) {
    t.setPosition(t.position() - tv::Vec3(movementSpeed * exitMultiplier, 0, 0));
    tv::Vec3 e = t.eulerAngles();
    e.z += movementSpeed * exitMultiplierRotation;
    t.setEulerAngles(e);
    co_await tv::wait::fixedStep();
  }
  // 6: rise.
  state_ = 6;
  t.setPosition(tv::Vec3(0, -15, 0));
  t.setEulerAngles(tv::Vec3(90, 0, 0));
  while (t.position().y < 80) {
    t.setPosition(t.position() + tv::Vec3(0, 0.5f, 0));
    tv::Vec3 e = t.eulerAngles();
    e.y += 1;
    t.setEulerAngles(e);
    co_await tv::wait::fixedStep();
  }
  state_ = 7;
  if (errorMsgCanvas) errorMsgCanvas->setActive(true);
}
