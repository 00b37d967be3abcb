#pragma once
// A side rail of a treadmill: a tube through the path points, drawn once.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/TubeRenderer.h"

class treadmill_parent_script;

class treadmill_side : public tv::Behaviour {
 public:
  tv::Ref<treadmill_parent_script> treadmill_script;
  float radius = 0.1f;

  void start() override;

 private:
  std::shared_ptr<std::vector<tv::Vec3>> points_parent;
};
