#pragma once
// A piece of a treadmill: glides along the root's path one segment per second of game time,
// turning about its vertical axis toward the way it goes.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class treadmill_child_script : public tv::Behaviour {
 public:
  void start() override;
  void update() override;
  void SetPoints(std::shared_ptr<std::vector<tv::Vec3>> points, float num);
  // (0, angle from +x to the segment at num in degrees, 0); the last point faces along the
  // segment that leads into it.
  tv::Vec3 CalculateAngle(const std::vector<tv::Vec3>& points, float num) const;

  float position() const { return points_orig_num; }

 private:
  std::shared_ptr<std::vector<tv::Vec3>> points;
  float points_orig_num = 0;
  float lerpVal = 0;
};
