// The walk scripts' verbs of the mirror puzzle, played as a player plays it:
//   turn X Z [go]   walk to X Z beside a mirror's stand, press the turn button ("Fire1", the key
//                   the game reads) once its button shows, and wait, standing, until the mirror
//                   has turned (with "go": walk on at once, while the beam is harmless white)
//   solved          stand until the section's puzzle reports its target reached (3 s at most)
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/CubeMover.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "opposition/LaserOrig.h"
#include "opposition/Reflector.h"
#include "opposition/Reflector_Tripod.h"
#include "support/SectionRun.h"

using tv::test::SectionRun;

namespace {

// The stand whose button the avatar sees now: the nearest one showing it.
Reflector_Tripod* shownStand(SectionRun& r) {
  Reflector_Tripod* best = nullptr;
  float bestD = std::numeric_limits<float>::max();
  for (Reflector_Tripod* stand : r.every<Reflector_Tripod>()) {
    tv::GameObject* canvas = stand->button_canvas.get();
    if (!canvas || !canvas->activeSelf()) continue;
    const tv::Vec3 p = stand->transform()->position();
    const float d = std::hypot(p.x - r.at().x, p.z - r.at().z);
    if (d < bestD) best = stand, bestD = d;
  }
  return best;
}

bool turn(SectionRun& r, const std::vector<std::string>& s) {
  if (!r.walk(std::stof(s.at(1)), std::stof(s.at(2)))) return false;
  r.step(2);  // the stand shows its button in its own frame
  Reflector_Tripod* stand = shownStand(r);
  if (!stand) {
    ADD_FAILURE() << "no mirror's button shows here";
    return false;
  }
  Reflector* mirror = stand->Reflector_child_script.get();
  if (!mirror || mirror->return_rotating()) {
    ADD_FAILURE() << "the mirror of " << stand->gameObject()->name << " is missing or already turning";
    return false;
  }
  const float before = mirror->transform()->localEulerAngles().y;
  tv::InputScript& in = r.input().script();
  in.key(r.next(), "left ctrl", true);
  in.key(r.next() + 1, "left ctrl", false);
  r.step(2);
  if (!mirror->return_rotating()) {
    ADD_FAILURE() << "the button of " << stand->gameObject()->name << " did not turn its mirror";
    return false;
  }
  if (s.size() > 3 && s[3] == "go") return r.deaths == 0;
  for (int i = 0; i < 400 && mirror->return_rotating() && !r.deaths; ++i) r.step();
  const float after = mirror->transform()->localEulerAngles().y;
  // A quarter turn either way: the mirror now stands across its old line.
  const float moved = std::fmod(std::fabs(after - before) + 360.0f, 180.0f);
  EXPECT_NEAR(moved, 90.0f, 0.5f) << stand->gameObject()->name << " turned from " << before << " to " << after;
  return r.deaths == 0 && !mirror->return_rotating();
}

bool solved(SectionRun& r, const std::vector<std::string>&) {
  r.axes(0, 0);
  const std::string scene = "split_" + std::to_string(r.section);
  for (int i = 0; i < 180 && !r.deaths; ++i) {
    for (LaserOrig* source : r.every<LaserOrig>())
      if (source->gameObject()->scene() && source->gameObject()->scene()->name == scene &&
          source->Laser_Puzzle_Complete())
        return true;
    r.step();
  }
  ADD_FAILURE() << "the beam never reached the target of " << scene;
  return false;
}

const SectionRun::AddVerb kTurn("turn", turn);
const SectionRun::AddVerb kSolved("solved", solved);

}  // namespace
