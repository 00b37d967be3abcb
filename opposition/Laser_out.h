#pragma once
// The target of a mirror puzzle. Rings slide in toward it, red until the beam has reached it and
// green after; on reaching it unlocks the zone gate and turns the line to the gate's lock green.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

class CubeMover;
class Input_script;
class LevelEnd_continuous;
namespace tv {
class LineRenderer;
class Material;
}  // namespace tv

class Laser_out : public tv::Behaviour {
 public:
  bool laserReached = false;
  bool opened = false;
  std::vector<tv::Ref<tv::LineRenderer>> lr_array;
  float redVal = 1, greenVal = 0;
  std::shared_ptr<tv::Material> red_mat, green_glow_mat;
  tv::Ref<tv::LineRenderer> lineToLock;
  tv::Ref<LevelEnd_continuous> level_end;
  tv::Ref<tv::GameObject> player;
  tv::Ref<CubeMover> player_script;
  tv::Ref<Input_script> camInputScript;

  // Red again, ready to unlock the gate once more.
  void Reset();

  void start() override;
  void update() override;

 private:
  // A gate the solved puzzle finds locked again while play runs (a rewind or leaving its section
  // relocked it).
  bool gateRelocked() const;
};
