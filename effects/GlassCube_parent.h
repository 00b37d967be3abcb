#pragma once
// The field of glass pillars far below the level (on the object tagged "GlassGroup"). Built from
// the camera's x at start, at most a thousand pillars a frame; pillars and template are marked
// static so that the renderer batches them. The boss fight switches the whole group off.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"

class GlassCube_parent : public tv::Behaviour {
 public:
  static constexpr int kBatch = 1000;

  tv::Ref<tv::GameObject> orig_cube;
  std::shared_ptr<tv::Material> floaty_glass_mat;
  std::vector<tv::Ref<tv::GameObject>> cubes_array;

  void awake() override;
  void start() override;
  // The graphics switch calls this; the pillars stay as they are either way.
  void Enable_Disable_Blocks(bool on);
  tv::Routine Activate_on_Distance();

  bool built() const { return done; }
  // Pillars for a camera at x: (2000 - x) x 2, halves to even.
  static int PillarCount(float cameraX);

 private:
  tv::Routine build();
  tv::Color default_material_color{0.05f, 0.05f, 0.05f, 1};
  tv::Ref<tv::GameObject> camTrans;
  bool memoryLevel = false;
  bool done = false;
};
