#include "support/CampaignCrossing.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>

#include "core/LevelScenes.h"
#include "core/PrefKeys.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "hacking/BlockStealth_parent_script.h"
#include "hacking/hackButton.h"
#include "opposition/drone_enemy.h"
#include "opposition/enemySc.h"
#include "opposition/turret_collision.h"

namespace tv::test {

namespace {
// A drone's cone where it meets the avatar (7 down its axis: radius 3.95 x 7 / 8) plus room to get away.
constexpr float kDroneClear = 5.5f;
constexpr float kRobotClear = 9.0f;  // a robot sees 7.5 ahead

// A push away from the floor the drones' cones sweep (a disc under each tilted cone, turning with
// its drone), stronger the closer it is.
tv::Vec3 awayFromDrones(SectionRun& r, tv::Vec3 p) {
  tv::Vec3 push(0);
  for (drone_enemy* d : r.every<drone_enemy>()) {
    tv::GameObject* cone = d->cone_collider.get();
    if (!cone) continue;
    tv::Vec3 away = p - cone->transform().transformPoint(tv::Vec3(0, -7, 0));
    away.y = 0;
    const float dist = glm::length(away);
    if (dist < kDroneClear && dist > 1e-3f) push += away / dist * (kDroneClear - dist) * 1.5f;
  }
  return push;
}

tv::Vec3 flat(tv::Vec3 v) { return tv::Vec3(v.x, 0, v.z); }

// A push out of the fan in front of each robot that is not hacked (sideways, off its line of
// sight) and away from its body, for a walk that must not be seen; `skip` is left out (the robot
// being stalked).
tv::Vec3 awayFromRobots(SectionRun& r, tv::Vec3 p, const enemySc* skip = nullptr) {
  tv::Vec3 push(0);
  p = flat(p);
  for (enemySc* robot : r.every<enemySc>()) {
    tv::GameObject* body = robot->robotBody.get();
    if (!body || robot == skip || robot->hacked) continue;
    const tv::Vec3 rp = flat(robot->transform()->position()), f = glm::normalize(flat(body->transform().forward()));
    const tv::Vec3 v = p - rp;
    const float dist = glm::length(v), along = glm::dot(v, f);
    if (dist < 2.5f && dist > 1e-3f) push += v / dist * (2.5f - dist) * 2.0f;  // never into its body
    if (dist > kRobotClear || along <= 0 || along < dist * 0.75f) continue;    // out of reach or outside ~41 degrees
    const tv::Vec3 side = v - f * along;
    const float sl = glm::length(side);
    push += (sl > 1e-3f ? side / sl : tv::Vec3(f.z, 0, -f.x)) * 2.0f;
  }
  return push;
}

// disarm X Z: stand by the turret nearest the point holding the hack button until its beam goes
// out (it stays out for ten seconds).
const SectionRun::AddVerb kDisarm("disarm", [](SectionRun& r, const std::vector<std::string>& s) {
  const float x = std::stof(s.at(1)), z = std::stof(s.at(2));
  turret_collision* turret = r.nearest<turret_collision>(x, z);
  hackButton* button = r.first<hackButton>();
  if (!turret || !button || !button->rect) return false;
  r.axes(0, 0);
  const tv::Vec2 at = button->rect->screenRect().center();
  r.input().script().touch(r.next(), 6, tv::TouchPhase::Began, at.x, at.y);
  for (int i = 0; i < 600 && !turret->hacked && r.deaths == 0; ++i) r.step();
  r.input().script().touch(r.next(), 6, tv::TouchPhase::Ended, at.x, at.y);
  r.step();
  return turret->hacked && r.deaths == 0;
});

// sneak X Z: walks for the point like "walk", but sidesteps what would see the avatar on the way:
// the floor a drone's cone sweeps (a disc under its tilted cone, turning with the drone) and the
// fan in front of a robot. Steering only: the avatar still goes through the keys' axes.
const SectionRun::AddVerb kSneak("sneak", [](SectionRun& r, const std::vector<std::string>& s) {
  const float x = std::stof(s.at(1)), z = std::stof(s.at(2));
  const tv::Quat back = glm::inverse(r.findHub()->controllerOffsetQ);
  for (int i = 0; i < 60 * 60; ++i) {
    const tv::Vec3 p = flat(r.at());
    const tv::Vec3 to = tv::Vec3(x, 0, z) - p;
    if (glm::length(to) < 0.35f) {
      r.axes(0, 0);
      r.step(2);
      return true;
    }
    tv::Vec3 steer = glm::normalize(to);
    steer += awayFromDrones(r, p) + awayFromRobots(r, p);
    if (glm::length(steer) < 1e-3f) steer = glm::normalize(to);
    const tv::Vec3 k = back * glm::normalize(steer);
    r.axes(k.x, k.z);
    r.step();
    if (r.deaths) break;
  }
  r.axes(0, 0);
  return false;
});

// Comes up behind the robot and holds the hack button (touch 7) once within reach until it is
// hacked (it spins harmless for ten seconds), keeping out of the other robots' fans meanwhile;
// it gives up when `stop` says so.
bool hackRobot(
    SectionRun& r, enemySc* prey, const std::function<bool()>& stop = [] { return false; }) {
  hackButton* button = r.first<hackButton>();
  if (!prey || !prey->robotBody || !button || !button->rect) return false;
  const tv::Quat back = glm::inverse(r.findHub()->controllerOffsetQ);
  const tv::Vec2 at = button->rect->screenRect().center();
  bool holding = false;
  for (int i = 0; i < 60 * 40 && !prey->hacked && r.deaths == 0 && !stop(); ++i) {
    const tv::Vec3 f = glm::normalize(flat(prey->robotBody->transform().forward()));
    const tv::Vec3 rp = flat(prey->transform()->position()), me = flat(r.at());
    const float dist = glm::length(rp - me);
    const bool near = dist < 3.3f;
    if (near != holding) {
      r.input().script().touch(r.next(), 7, near ? tv::TouchPhase::Began : tv::TouchPhase::Ended, at.x, at.y);
      holding = near;
    }
    tv::Vec3 d = rp - f * 2.2f - me;  // a step behind it
    const tv::Vec3 v = me - rp;
    if (glm::dot(v, f) > 0 && dist < kRobotClear) {
      // In front of it: out of its fan sideways, backing off, until it has passed or turned.
      tv::Vec3 side = v - f * glm::dot(v, f);
      side = glm::length(side) > 1e-3f ? glm::normalize(side) : tv::Vec3(f.z, 0, -f.x);
      d = side + glm::normalize(v) * 0.8f;  // and back off while it comes on
    }
    if (glm::length(d) > 0.3f) {
      d = glm::normalize(d) + awayFromDrones(r, me) + awayFromRobots(r, me, prey);
      const tv::Vec3 k = back * glm::normalize(d);
      r.axes(k.x, k.z);
    } else {
      r.axes(0, 0);
    }
    r.step();
  }
  r.axes(0, 0);
  if (holding) r.input().script().touch(r.next(), 7, tv::TouchPhase::Ended, at.x, at.y);
  r.step();
  return prey->hacked && r.deaths == 0;
}

// hackbot X Z: hacks the robot nearest the point from behind.
const SectionRun::AddVerb kHackBot("hackbot", [](SectionRun& r, const std::vector<std::string>& s) {
  return hackRobot(r, r.nearest<enemySc>(std::stof(s.at(1)), std::stof(s.at(2))));
});

// The robot that would reach the avatar before a held hack could stop it: one not hacked, close
// by and heading this way, whose hack (begun only within reach) would not be done by the time it
// walks into the avatar.
enemySc* comingFor(SectionRun& r) {
  const tv::Vec3 me = flat(r.at());
  constexpr float kPace = 1.9f, kReach = 3.7f, kBody = 1.2f, kHackRate = 45;  // units/s; percent/s
  for (enemySc* robot : r.every<enemySc>()) {
    if (robot->hacked || !robot->robotBody) continue;
    const tv::Vec3 to = me - flat(robot->transform()->position());
    const float dist = glm::length(to);
    if (dist > 6.5f || dist < 1e-3f) continue;
    if (glm::dot(glm::normalize(flat(robot->robotBody->transform().forward())), to / dist) < 0.3f) continue;
    const float contact = std::max(0.0f, dist - kBody) / kPace;
    const float done = (100 - robot->hackProgress) / kHackRate + std::max(0.0f, dist - kReach) / kPace;
    if (contact < done + 0.3f) return robot;
  }
  return nullptr;
}

// guarded X Z: hacks the terminal from the point, as "hack" does, but watches the robots the
// terminal calls over while its hack climbs: one that would get to the avatar before the held
// button could hack it is met first (hacked from behind, as "hackbot" does), then back to the
// point and on with the terminal, whose progress stays where it was.
const SectionRun::AddVerb kGuarded("guarded", [](SectionRun& r, const std::vector<std::string>& s) {
  const float x = std::stof(s.at(1)), z = std::stof(s.at(2));
  hackButton* button = r.first<hackButton>();
  if (!button || !button->rect) return false;
  const tv::Vec2 at = button->rect->screenRect().center();
  bool holding = false;
  auto hold = [&](bool on) {
    if (on != holding)
      r.input().script().touch(r.next(), 5, on ? tv::TouchPhase::Began : tv::TouchPhase::Ended, at.x, at.y);
    holding = on;
  };
  for (int i = 0; i < 60 * 90 && r.deaths == 0; ++i) {
    auto* board = r.first<BlockStealth_parent_script>();
    if (board && board->initialized) {
      hold(false);
      return r.playBoard(board) && r.deaths == 0;
    }
    if (!board) {
      if (enemySc* robot = comingFor(r)) {
        // The board opening (the terminal's hack done meanwhile) stops the world: back to it.
        hold(false);
        r.step();
        if (!hackRobot(r, robot, [&r] { return r.first<BlockStealth_parent_script>() != nullptr; }) &&
            !r.first<BlockStealth_parent_script>())
          return false;
        continue;
      }
      if (std::hypot(r.at().x - x, r.at().z - z) > 0.4f) {
        hold(false);
        if (!r.walk(x, z, 600)) return false;
        continue;
      }
    }
    r.axes(0, 0);
    hold(true);
    r.step();
  }
  hold(false);
  return false;
});
}  // namespace

std::string CampaignCrossing::newGame() {
  if (!engine.scenes().loadBuildList()) return "no build list";
  engine.scenes().loadScene(0);
  tick();
  if (engine.scenes().activeScene()->name != "startMenu") return "the first scene is not the start menu";
  playCampaignFromMenu();
  // The loading scene, then the intro types its message and goes on to the campaign by itself.
  for (int i = 0; i < 60 * 90 && engine.scenes().activeScene()->name != "CombineTest"; ++i) tick();
  if (engine.scenes().activeScene()->name != "CombineTest")
    return "still in " + engine.scenes().activeScene()->name + " after a minute and a half";
  for (int i = 0; i < 600 && !settledAt(0); ++i) step();
  if (!settledAt(0)) return "the campaign never settled at checkpoint 0";
  // The prologue opens the campaign in its slow time: the player waits through it.
  if (!playPrologue()) return "the prologue never handed over to play";
  if (!settledAt(0)) return "the campaign left checkpoint 0 during the prologue (" + settleState(0) + ")";
  deaths = 0;
  wasAlive = true;
  return "";
}

bool sectionBuilt(int n) {
  // The build list holds an entry for every section; one without its file loads as an empty scene.
  return std::filesystem::exists(std::string(TOVIKA_ASSET_DIR) + "/scenes/split_" + std::to_string(n) + ".json");
}

std::string CampaignCrossing::startAt(int cp) {
  PrefKeys::combinedLoadPoint.set(engine.prefs(), cp);
  PrefKeys::playStartIfZero.set(engine.prefs(), 1);  // a continued game: the prologue was seen
  if (!open()) return "no build list";
  for (int i = 0; i < 900 && !settledAt(cp); ++i) step();
  if (settledAt(cp)) return "";
  return "the campaign never settled at checkpoint " + std::to_string(cp) + " (" + settleState(cp) + ")";
}

std::string CampaignCrossing::missing(int n) {
  const std::string name = "split_" + std::to_string(n);
  if (!sectionBuilt(n)) return name + " has no scene yet (assets/scenes/" + name + ".json)";
  if (!hasWalk(n)) return name + " has no walk script (tools/campaign/sections/" + name + ".walk)";
  return "";
}

// The sections the streaming keeps around checkpoint cp: its own and its two neighbours.
std::string CampaignCrossing::settleState(int cp) {
  CubeMover* avatar = findAvatar();
  std::string s = "checkpoint saved " + std::to_string(PrefKeys::combinedLoadPoint.get(engine.prefs()));
  s += std::string(", avatar ") + (!avatar ? "missing" : avatar->alive ? "alive" : "dead");
  auto scenes = LevelScenes::of(engine);
  for (int n = 0; n <= 29; ++n) {
    const std::string name = "split_" + std::to_string(n);
    const bool near = std::abs(n - cp) < 2, in = scenes->isLoaded(name);
    // The streaming never brings the robot-dance dream in: only a load at checkpoint 28 does.
    if (near && !in && scenes->inBuild(name) && n != 29) s += ", " + name + " not in";
    if (!near && in && n != 29) s += ", " + name + " still in";  // the dream unloads itself
  }
  return s;
}

bool CampaignCrossing::settledAt(int cp) {
  return settleState(cp) == "checkpoint saved " + std::to_string(cp) + ", avatar alive";
}

std::string CampaignCrossing::cross(int n) {
  const std::string name = "split_" + std::to_string(n);
  section = n;
  // Caught, the player starts the section again from its checkpoint, as the restart puts them
  // there: the patrols' rounds differ from the section's own test (the engine's random stream
  // has run through every section before), so a walk may meet a robot its own run never did.
  // What a walk met (a drone's sighting, say) counts from the section's start, as in its own test.
  tally.clear();
  std::string failed = play();
  for (int attempt = 1; !failed.empty() && attempt < kAttempts && deaths > 0; ++attempt) {
    CubeMover* avatar = findAvatar();
    for (int i = 0; i < 900 && avatar && !avatar->alive; ++i) step();
    step(30);
    tv::GameObject* cp = engine.find("CheckpointSys/Checkpoint_" + std::to_string(n));
    if (!avatar || !avatar->alive || !cp) break;
    const tv::Vec3 c = cp->transform().position();
    if (std::hypot(at().x - c.x, at().z - c.z) > 1.0f) break;  // not back on the checkpoint
    ++retries;
    std::cout << name << ": caught, try " << attempt + 1 << " of " << kAttempts << "\n";
    deaths = 0;  // the walk's verbs stop at a death: this try starts clean
    tally.clear();
    failed = play();
  }
  if (!failed.empty()) return name + ": " + failed;
  const int before = deaths;
  // Until the next section exists its checkpoint has no landing to stand on: the crossing ends
  // at this exit, and the caller names the missing section.
  if (n + 1 <= kLastSection && !sectionBuilt(n + 1)) return "";
  // On over the next checkpoint: walking onto it saves it and streams the sections along.
  tv::GameObject* next = engine.find("CheckpointSys/Checkpoint_" + std::to_string(n + 1));
  if (!next) return "no checkpoint " + std::to_string(n + 1);
  const tv::Vec3 p = next->transform().position();
  if (!walk(p.x, p.z, 1800)) return name + ": the walk on to checkpoint " + std::to_string(n + 1) + " stopped";
  for (int i = 0; i < 900 && !settledAt(n + 1); ++i) step();
  if (deaths != before) return name + ": the avatar died on the way";
  if (!settledAt(n + 1))
    return name + ": checkpoint " + std::to_string(n + 1) + " was not saved or its sections never came in (" +
           settleState(n + 1) + ")";
  return "";
}

}  // namespace tv::test
