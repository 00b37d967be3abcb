#pragma once
// The wheeled-boss arena's entrance box. The avatar's touch starts the set piece once: control
// is taken, a copy of the avatar drops from above and bursts, the level turns to its boss mood,
// the boss rises while the six pillars come down and the camera tilts, and control comes back
// with the boss, the pillars and the boss framing armed. While the mood is on it drives the
// light's pulse and the sky.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class Boss_Level_Wall;
class Boss_smallWheelSpin;
class CameraControl;
class CubeMover;
class GlitchEffect;
class HackableMonolith;
class Input_script;
class LightShow;
class WheelyBoss_script;
namespace tv {
class AudioSource;
class BoxCollider;
class Camera;
class Light;
class LineRenderer;
class Material;
class MeshRenderer;
class NavMeshAgent;
class ParticleSystem;
class RenderTexture;
}  // namespace tv

class Boss_Starter_Trigger : public tv::Behaviour {
 public:
  tv::Ref<tv::BoxCollider> boxCol;
  tv::Ref<WheelyBoss_script> bossScript0;
  tv::Ref<Boss_smallWheelSpin> bossSpinArm1, bossSpinArm2;
  tv::Ref<tv::NavMeshAgent> bossAgent;
  tv::Ref<tv::GameObject> bossObj;
  tv::Vec3 bossStartPos{0, -15.5f, 0};
  tv::Vec3 bossEndPos{0, 0.6520914f, 0};
  tv::Ref<tv::GameObject> cameraObj;
  tv::Ref<tv::Camera> camComp;
  tv::Ref<CameraControl> camControl_script;
  tv::Ref<Input_script> camInput;
  tv::Ref<tv::Light> mainLight;
  tv::Ref<tv::ParticleSystem> particleSys;
  tv::Ref<LightShow> light_script;
  tv::Ref<tv::AudioSource> robotDance_audio_Start;
  tv::Ref<Boss_Level_Wall> boss_level_wall_script;
  tv::Ref<tv::GameObject> player;
  tv::Ref<CubeMover> player_script;
  std::vector<tv::Ref<tv::GameObject>> monoliths;
  tv::Ref<tv::GameObject> renderCamObj;
  std::shared_ptr<tv::Material> renderMat;
  float renderMatRotation = 0, renderMatExposure = 0;
  tv::Ref<GlitchEffect> renderMat_glitchScript;
  std::shared_ptr<tv::RenderTexture> renderTexture;  // made at creation when the scene gives none
  tv::Ref<tv::MeshRenderer> renderScreen;            // where the sky camera's picture shows
  tv::Ref<tv::GameObject> glowingTovika, fallingTovika;
  tv::Ref<tv::ParticleSystem> fallingExplosionPS;
  std::vector<tv::Ref<HackableMonolith>> hackableMonolithScripts;
  tv::Ref<tv::AudioSource> bossEmergeSound, ghostDropSound;
  tv::Ref<tv::GameObject> circleLines;
  std::vector<tv::Ref<tv::LineRenderer>> lr_group;
  std::vector<float> lr_group_origWidths;
  bool collided = false;

  // The set piece's stages, for whoever watches it (tests, the HUD).
  bool handedBack() const { return handedBack_; }
  bool finished() const { return finished_; }

  void start() override;
  void update() override;
  void onCollisionEnter(const tv::Collision& c) override;

 private:
  tv::Routine setPiece();
  void bossMood(float dt);
  bool handedBack_ = false, finished_ = false;
};
