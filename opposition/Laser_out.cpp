/*
 * Turns laserReached, which this code reads but does not set, into an open gate, and animates the
 * rings. update opens the gate if that is due, then resets on a dead avatar, then moves the rings.
 * opened keeps the opening from running every frame, and gateRelocked lets it run again. redVal
 * and greenVal carry the result to the rings.
 */
#include "opposition/Laser_out.h"

#include <cmath>

#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/LevelEnd_continuous.h"
#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Laser_out) {
  r.field("lr_array", &Laser_out::lr_array);
  r.field("green_glow_mat", &Laser_out::green_glow_mat);
  r.field("lineToLock", &Laser_out::lineToLock);
  r.field("level_end", &Laser_out::level_end);
}

void Laser_out::start() {
  for (tv::LineRenderer* ring : tv::alive(lr_array)) {
    ring->useWorldSpace = false;
    ring->setPositionCount(16);
    for (int i = 0; i < 16; ++i) {
      // Sixteen points over fifteen steps: the last falls on the first and closes the ring.
      const float a = static_cast<float>(i) * 2 * tv::kPi / 15;
      ring->setPosition(i, tv::Vec3(0.8f * std::sin(a), 0, 0.8f * std::cos(a)));
    }
  }
  // Kept before update can swap in the green material, so that Reset has something to put back.
  if (tv::LineRenderer* l = lineToLock.get()) red_mat = l->sharedMaterialPtr();
  player = engine().findWithTag("Player");
  if (tv::GameObject* p = player.get()) player_script = p->getComponent<CubeMover>();
  if (tv::GameObject* cam = engine().findWithTag("MainCamera")) camInputScript = cam->getComponent<Input_script>();
  if (!level_end) engine().log().warnf("mirror target \"{}\" has no gate to open", gameObject()->name);
}

void Laser_out::Reset() {
  redVal = 1;
  greenVal = 0;
  if (tv::LineRenderer* l = lineToLock.get(); l && red_mat) l->setSharedMaterial(red_mat);
  opened = false;
}

bool Laser_out::gateRelocked() const {
  const LevelEnd_continuous* gate = level_end.get();
  const CubeMover* avatar = player_script.get();
  const Input_script* hub = camInputScript.get();
  if (!gate || gate->unlocked || !gate->gameObject()->activeInHierarchy()) return false;
  if (avatar && !avatar->alive) return false;
  // During a rewind or with time stopped the gate stays as it is found; a later update opens it
  // once play runs.
  if ((hub && hub->recalling) || engine().time().timeScale() == 0) return false;
  return true;
}

void Laser_out::update() {
  // Opened while the avatar lives: a dead avatar's restart relocks the gate, and the first frame
  // alive opens it again.
  const CubeMover* living = player_script.get();
  if (laserReached && (!living || living->alive) && (!opened || gateRelocked())) {
    if (tv::LineRenderer* l = lineToLock.get(); l && green_glow_mat) l->setSharedMaterial(green_glow_mat);
    redVal = 0;
    greenVal = 1;
    if (LevelEnd_continuous* gate = level_end.get()) gate->unlocked = true;
    opened = true;
  }
  CubeMover* avatar = player_script.get();
  if (avatar && !avatar->alive) Reset();
  const float dt = engine().time().deltaTime();
  for (tv::LineRenderer* ring : tv::alive(lr_array)) {
    tv::Transform& t = ring->gameObject()->transform();
    tv::Vec3 p = t.localPosition();
    tv::Color c = ring->startColor;
    // A ring slides from z 2.5 to 1 at half a unit a second, three seconds a pass. It takes up the
    // current colour at the wrap, where its alpha is 0, so a ring already under way finishes its
    // pass in the old colour.
    if (p.z <= 1) {
      p.z = 2.5f;
      c = tv::Color(redVal, greenVal, 0, 0);
    } else {
      p.z -= 0.5f * dt;
      // Alpha climbs from 0 at z 2.5 to 0.5 at z 2, is left alone in between, and falls from 0.5
      // at z 1.5 towards 0 at z 1.
      if (p.z <= 1.5f)
        c.a = p.z - 1;
      else if (p.z >= 2)
        c.a = 2.5f - p.z;
    }
    ring->setColors(c, c);
    t.setLocalPosition(p);
  }
}
