#pragma once
// The referee of the wheeled-boss arena: frames the boss camera by the avatar-boss gap, counts
// the hacked pillars, keeps the hacking loop running while any pillar advances and, when all six
// are hacked, plays the win: the boss vanishes in a white flash, the circle wall unlocks and
// turns aside while the camera pans to the exit, and past x = 1715 the screen fades to white and
// "snowTest" loads.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class CameraControl;
class GlitchEffect;
class HackableMonolith;
class WheelyBoss_script;
namespace tv {
class AudioSource;
class BloomEffect;
class Image;
class LineRenderer;
class Material;
class MeshRenderer;
class NavMeshAgent;
}  // namespace tv

class Boss_Level_HackedChecker : public tv::Behaviour {
 public:
  static constexpr int kPillars = 6;
  static constexpr float kExitX = 1715;

  std::vector<tv::Ref<tv::LineRenderer>> groundPattern;
  std::vector<tv::Ref<HackableMonolith>> monolith_scripts;
  int hackedMonoliths_num = 0;
  float playerBossDistance = 0;
  tv::Ref<tv::LineRenderer> thisLR;
  bool finalSequenceBegan = false;
  tv::Ref<WheelyBoss_script> boss_script;
  tv::Ref<tv::BloomEffect> bloomScript;
  tv::Ref<tv::GameObject> whiteSphere;
  tv::Ref<tv::GameObject> bossLandingTarget;
  tv::Ref<tv::NavMeshAgent> boss_agent;
  tv::Ref<tv::GameObject> playerObj, bossObj, cameraObj;
  tv::Ref<CameraControl> camControlScript;
  bool bossDefeated = false;
  tv::Ref<GlitchEffect> renderCam_glitchScript;
  tv::Ref<tv::GameObject> circle_wall, circle_wall_lock;
  tv::Ref<tv::GameObject> endPath;
  tv::Ref<tv::MeshRenderer> circleWallLock1, circleWallLock2;
  std::shared_ptr<tv::Material> circleWall_openMat;
  tv::Ref<tv::Image> endWhite;
  tv::Ref<tv::AudioSource> lockSpin_sound, explosion_sound, hackLoop, ambience_penta, ambience_door, bossBGM;

  // Stages of the win, for whoever watches it.
  bool wallOpen() const { return wallOpen_; }

  void start() override;
  void update() override;
  void lateUpdate() override;

 private:
  tv::Routine winSequence();
  tv::Routine musicFade();
  bool wallOpen_ = false;
};
