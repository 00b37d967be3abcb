#pragma once
// The root of a treadmill: its path runs from its own origin through the markers (children 1 to
// c - 2); child 0 holds the pieces, which it spreads along the path on waking.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class treadmill_parent_script : public tv::Behaviour {
 public:
  void awake() override;
  // Shared with the pieces and rails, never copied.
  const std::shared_ptr<std::vector<tv::Vec3>>& GetPoints() const { return points; }

 private:
  std::shared_ptr<std::vector<tv::Vec3>> points;
};
