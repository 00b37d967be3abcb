#pragma once
// The laser source of a mirror puzzle. Every frame it casts the first beam segment, hands a hit
// mirror the rest of the path and draws every corner the mirrors reported. Its colour says whether
// the beam is live: red kills and can reach the target, translucent white (a mirror turning, a
// rewind) and green (solved) do neither.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

class CubeMover;
class Laser_out;
namespace tv {
class LineRenderer;
}

class LaserOrig : public tv::Behaviour {
 public:
  static constexpr uint32_t kMask = 2125313;  // layers 0, 9, 10, 11, 13, 14, 21
  static inline const tv::Color kRed{1, 0, 0, 1};
  static inline const tv::Color kGreen{0, 1, 0, 1};

  tv::Ray ray;
  tv::RaycastHit raycastHit;
  float rayAngle = 0;
  tv::Ref<tv::LineRenderer> lr;
  float maxDist = 100;
  uint32_t layerMask = kMask;
  std::vector<tv::Vec3> positions;
  tv::Ref<tv::GameObject> player;
  tv::Ref<CubeMover> player_script;
  bool laserOn = true;
  bool laserActive = true;
  tv::Ref<Laser_out> laser_out_script;
  tv::Ref<tv::LineRenderer> hack_circleLR;
  tv::Ref<tv::GameObject> hackCircleSprite_obj;

  void SetLaserColor(const tv::Color& c);
  void Reset() { SetLaserColor(kRed); }
  void Add_ReflectedPosToList(const tv::Vec3& p) { positions.push_back(p); }
  bool Get_LaserActiveStatus() const { return laserActive; }
  // True once the beam has reached the target; a source without a target never completes.
  bool Laser_Puzzle_Complete() const;
  tv::Vec3 Return_AngledDirection() const;

  void start() override;
  void update() override;
  void lateUpdate() override;

 private:
  mutable bool warnedNoTarget_ = false;
};
