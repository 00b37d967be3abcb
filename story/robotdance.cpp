/*
 * Runs one robot of the show: awake hides its meshes, gathers the joints and seeds their noise,
 * Appear shows it, and the Start methods each launch a routine of kRounds rounds. Starting one
 * doesn't stop another, so dance, circling, bobbing and growth can overlap until StopPrevRoutines
 * is called. They share joints: the bobbing sets spine1's local position outright, while the
 * growth adds to whatever position a collected joint has.
 */
#include "story/robotdance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(robotdance) {
  r.field("particleSys", &robotdance::particleSys);
  r.field("spine0", &robotdance::spine0);
  r.field("spine1", &robotdance::spine1);
  r.field("spine2", &robotdance::spine2);
  r.field("leftShoulder", &robotdance::leftShoulder);
  r.field("leftForeArm", &robotdance::leftForeArm);
  r.field("rightShoulder", &robotdance::rightShoulder);
  r.field("rightForeArm", &robotdance::rightForeArm);
}

namespace {
// Walks the hierarchy depth first, parent before children, and tests the root too. The match is a
// case-sensitive substring, so "LeftForeArm" is taken and "leftArm" is not.
void collectJoints(tv::Transform& t, std::vector<tv::Ref<tv::GameObject>>& out) {
  const std::string& n = t.gameObject()->name;
  if (n.find("Spine") != std::string::npos || n.find("Left") != std::string::npos ||
      n.find("Right") != std::string::npos)
    out.emplace_back(t.gameObject());
  for (tv::Transform* c : t.children()) collectJoints(*c, out);
}

void pose(const tv::Ref<tv::GameObject>& joint, tv::Vec3 euler) {
  if (joint) joint->transform().setLocalEulerAngles(euler);
}
}  // namespace

void robotdance::awake() {
  bodyParts.clear();
  for (auto* part : gameObject()->getComponentsInChildren<tv::SkinnedMeshRenderer>(true)) {
    part->setEnabled(false);
    bodyParts.emplace_back(part);
  }
  smr = bodyParts.empty() ? nullptr : bodyParts.front().get();
  if (!particleSys) particleSys = gameObject()->getComponentInChildren<tv::ParticleSystem>(true);
  transforms.clear();
  collectJoints(*transform(), transforms);
  // Joint i owns slots 6*i to 6*i+5, so joint 2 reads 12 to 17; the list must be sized after the
  // joints are collected.
  noiseValTransforms.resize(transforms.size() * 6);
  tv::Random& rng = engine().random();
  for (float& n : noiseValTransforms) n = rng.range(0.0f, 100.0f);
  pose(leftShoulder, tv::Vec3(0, 0, 70));
  pose(rightShoulder, tv::Vec3(0, 0, -70));
}

void robotdance::Appear() {
  if (particleSys) particleSys->play();
  for (auto* part : tv::live(bodyParts)) part->setEnabled(true);
}

void robotdance::StartSlowRobotDance() { startRoutine(Do_SlowRobotDance()); }
void robotdance::StartRotation(float direction) { startRoutine(Do_Rotation(direction)); }
void robotdance::StartUpDown(float waitAmount) { startRoutine(Do_UpDown(waitAmount)); }
void robotdance::StartGrowEverything() { startRoutine(GrowEverything()); }

// Each pose replaces the joint's whole local rotation, so the first round drops the shoulders' 70
// degree stance from awake. The 3000 waits of 0.205 s last about 615 s.
tv::Routine robotdance::Do_SlowRobotDance() {
  tv::Random& rng = engine().random();
  for (int i = 0; i < kRounds; ++i) {
    pose(spine1, tv::Vec3(0, rng.range(-90.0f, 90.0f), 0));
    pose(leftShoulder, tv::Vec3(rng.range(-60.0f, 60.0f), 0, 0));
    pose(leftForeArm, tv::Vec3(0, rng.range(0.0f, 90.0f), 0));
    pose(rightShoulder, tv::Vec3(rng.range(-60.0f, 60.0f), 0, 0));
    pose(rightForeArm, tv::Vec3(0, rng.range(-90.0f, 0.0f), 0));
    co_await tv::wait::seconds(0.205f);
  }
}

tv::Routine robotdance::Do_Rotation(float direction) {
  const tv::Vec3 p = transform()->localPosition();
  float angle = std::atan2(p.z, p.x);
  // Measured in 3D from a centre at height -0.56: a start at (3, -0.56, 4) gives radius 5 and
  // angle 0.93, and a height difference widens the circle.
  const float distance = tv::math::distance(p, tv::Vec3(0, -0.5600001f, 0));
  for (int i = 0; i < kRounds; ++i) {
    transform()->setLocalPosition(tv::Vec3(std::cos(angle) * distance, -1, std::sin(angle) * distance));
    angle += engine().time().deltaTime() / 3 * direction;
    co_await tv::wait::endOfFrame();
  }
}

tv::Routine robotdance::Do_UpDown(float waitAmount) {
  co_await tv::wait::seconds(waitAmount);
  float s = 0, base = 1.1875f;
  for (int i = 0; i < kRounds; ++i) {
    s += 0.07f;
    base += 0.6f;  // raised before use and clamped after: from round eight on it swings at 5.6
    // The height swings between 0 and twice base; a full swing takes 2*pi/0.07, about 90 rounds or
    // 180 physics steps.
    if (spine1) spine1->transform().setLocalPosition(tv::Vec3(0, base + std::sin(s) * base, 0));
    base = std::clamp(base, 1.1875f, 5.0f);
    co_await tv::wait::fixedStep();
    co_await tv::wait::fixedStep();
  }
}

tv::Routine robotdance::GrowEverything() {
  const float size = 0.02f;
  for (int round = 0; round < kRounds; ++round) {
    for (float& n : noiseValTransforms) n += 0.015f;
    for (size_t i = 0; i < transforms.size(); ++i) {
      // A lost joint is skipped by index, so the others keep their own noise slots.
      if (!transforms[i]) continue;
      const float* n = &noiseValTransforms[6 * i];
      const tv::Vec3 d(tv::noise::perlin(n[0], n[1]), tv::noise::perlin(n[2], n[3]), tv::noise::perlin(n[4], n[5]));
      tv::Transform& t = transforms[i]->transform();
      t.setLocalPosition(t.localPosition() + d * size);
    }
    co_await tv::wait::endOfFrame();
  }
}
