#pragma once
// One sight ray of a robot (a child of its Enemy_lines_parent). A cast looks straight at the
// avatar and counts when the avatar (or the decoy) is the first thing hit within the ray's reach
// and within 30 degrees of the ray's forward. The reach shrinks to nothing after a hack or a new
// patrol point and grows back cast by cast; it drives the ray's sight cone.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

class Enemy_lines_parent;
namespace tv {
class Material;
}

class enemy_lines : public tv::Behaviour {
 public:
  // Layers 10, 11, 13 and 21: the avatar and the decoy, walls and locked gates, open gates and
  // zone doors. Anything else on them in front of the avatar hides it.
  static constexpr uint32_t layerMask = 2108416u;
  // Half the angle of what a ray sees.
  static constexpr float kSightHalfAngle = 30.0f;
  // Reach regained per second of casting after a shrink (as a share of the full reach).
  static constexpr float kGrowthRate = 0.55f;
  // Casts start this far above the ray.
  static constexpr float kEyeHeight = 0.7f;

  float lineDistance = 7.5f;
  float hackedTimer = 1;
  float detectionDistance = 7.5f;
  tv::Vec3 origin{0};
  tv::Vec3 direction{0};
  float distance = 0;
  tv::RaycastHit hit;
  std::string playerString = "Player";
  std::string dummyPlayerString = "dummyPlayer";
  tv::Ref<Enemy_lines_parent> line_parent;
  // The cone material this ray writes its reach into ("_DetectionDistance"); set by its Sightcone.
  std::shared_ptr<tv::Material> sightconeGPU_Mat;
  // That property's name, made once: it is written every step and read every frame.
  static inline const std::string kDetectionDistanceKey{"_DetectionDistance"};

  // One cast.
  void LineUpdate();
  // Back to zero reach.
  void Start_GradualIncrease() {
    hackedTimer = 0;
    distance = 0;
  }
  // Full reach from the next cast.
  void LineLengthToFull() { hackedTimer = 20; }

  void awake() override;

 private:
  Enemy_lines_parent* parentSight();
  // The reach last written, and where: a material finds a property by walking its names, and a
  // ray at full reach writes the same value at every cast. The material is held, so a new one
  // can never take its place in memory and pass for it.
  std::shared_ptr<const tv::Material> reachWrittenTo_;
  float reachWritten_ = 0;
};
