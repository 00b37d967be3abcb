#pragma once
// Electric arcs round a robot while it is being hacked or lies hacked, and a pulsing link from the
// avatar's hack device to a robot that needs it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

class enemySc;
class CubeMover;
namespace tv {
class LineRenderer;
class SpriteRenderer;
}  // namespace tv

class Robot_hack_electric_script : public tv::Behaviour {
 public:
  static inline float hackedDist = 1.5f;
  static inline float beingHackedDist = 0.8f;
  int verticesNum = 30;
  tv::Ref<tv::LineRenderer> lr;
  tv::Ref<tv::SpriteRenderer> dot;
  tv::Ref<enemySc> parent_enemyScript;
  tv::Ref<tv::GameObject> player;
  tv::Ref<tv::GameObject> hackDeviceModel;
  tv::Ref<CubeMover> player_script;
  float playerLerpVal = 0;

  void start() override;
  void update() override;

 private:
  // The crackle draws from its own source: a decoration must not shift the draws that robots,
  // terminals and the mini-game make from the engine's.
  static inline uint64_t arcsMade_ = 0;
  tv::Random crackle_{0xA4C5u + arcsMade_++};
  bool resting_ = false;  // folded away, with nothing to show
};
