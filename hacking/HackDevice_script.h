#pragma once
// The particles of the avatar's hack device: they play while the hack input is held, and their
// size and colours grow with the saved hack level.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class hackButton;
class PlayerSkills;
namespace tv {
class LineRenderer;
class ParticleSystem;
}  // namespace tv

class HackDevice_script : public tv::Behaviour {
 public:
  static constexpr int vertCount = 15;

  tv::Ref<hackButton> hackButton_script;
  tv::Ref<tv::ParticleSystem> particleSys;
  tv::Ref<PlayerSkills> player_skill_script;
  tv::Color particleLowLevelColor{0.2863f, 0.8235f, 1, 1};
  tv::Color particleHiLevelColor{1, 0.82f, 1, 1};
  tv::Color constColor{1, 1, 0.84f, 1};
  tv::Color particleHiLevelColor2{1, 0.5f, 0.3f, 1};
  std::array<tv::Vec3, vertCount> randPositions{};
  float lineDist_max = 0.3f;
  float lineDist = 0;
  tv::Ref<tv::LineRenderer> lr;

  // Size and colours from the hack level.
  void SetParticleParam();
  // Fills randPositions with points on the unit sphere at the end of every frame while it runs.
  tv::Routine SetRandPositions();

  void start() override;
  void update() override;
};
