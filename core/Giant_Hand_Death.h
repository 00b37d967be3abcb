#pragma once
// The avatar's death: a giant hand (a child of the avatar) rises out of the ground, closes its
// fingers over the body and sinks slowly, while the body mesh melts into a wide flat puddle with
// its face hidden. When the avatar lives again the hand drops back at once and the body reforms
// over 31 frames. Giant_Hand_Death_Parent sits on the hand; Giant_Hand_Death on each finger joint.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class CubeMover;
namespace tv {
class Material;
class Mesh;
class SkinnedMeshRenderer;
}  // namespace tv

class Giant_Hand_Death : public tv::Behaviour {
 public:
  tv::Vec3 startRot{0}, endRot{0};  // local Euler angles, open and closed
  float lerpVal = 0;

  void start() override;
  void update() override;
};

class Giant_Hand_Death_Parent : public tv::Behaviour {
 public:
  // Rise and grip progress per second; an eighth of it, backwards, while sinking.
  static inline float animation_speed = 1.5f;
  static constexpr float kSinkShare = -0.125f;
  static constexpr float kGripFrom = 0.9f;
  static constexpr float kGripDone = 0.999f;
  static constexpr float kMeltRate = 1.2f;
  static constexpr float kSpread = 5;
  static constexpr int kReformFrames = 31;

  tv::Vec3 startPos{0}, endPos{0};
  float positionLerp = 0;
  float parent_lerpVal = 0;
  bool goingUp = true;
  tv::Ref<tv::SkinnedMeshRenderer> smr;
  tv::Ref<tv::SkinnedMeshRenderer> hand_smr;

  std::shared_ptr<tv::Mesh> smr_mesh;
  std::vector<tv::Vec3> mesh_origPositions, mesh_updatedPositions;
  float smr_lerpVal = 0;
  std::shared_ptr<tv::Material> clothes, face;
  bool meltStarted = false;
  tv::Ref<CubeMover> cubeMover;
  std::vector<tv::Ref<Giant_Hand_Death>> fingers;

  // The body's vertices at melt progress t: from the rest shape toward (5x, 0, 5z).
  static void Melt(const std::vector<tv::Vec3>& rest, float t, std::vector<tv::Vec3>& out);
  // The body's vertices t of the way back from the full puddle to the rest shape.
  static void Reform(const std::vector<tv::Vec3>& rest, float t, std::vector<tv::Vec3>& out);
  // Writes the working buffer into the body mesh (bounds and normals too).
  void ApplyMesh();

  void awake() override;
  void update() override;

 private:
  tv::Routine meltRoutine();
  void setBodyMaterials(bool withFace);
  tv::RoutineHandle melt_;
};
