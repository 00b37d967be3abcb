#pragma once
// The decoy (tag "dummyPlayer"): a copy of the avatar that a security terminal leaves where the
// avatar stood when it called a robot. It shows once the avatar has moved 0.75 away and stands
// there for the robots' sight; it vanishes when the avatar is seen and bursts when a robot bumps
// into it. A restart parks it far above the level.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class CubeMover;
namespace tv {
class AudioSource;
class BoxCollider;
class Material;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
}  // namespace tv

class dummyPlayer_script : public tv::Behaviour {
 public:
  static constexpr float kShowDistance = 0.75f;
  static constexpr float kTintMax = 0.6f;

  // Set in the scene.
  tv::Ref<tv::GameObject> particleSystem_obj;
  tv::Ref<tv::GameObject> ghost_obj;
  tv::Ref<tv::AudioSource> poofSound;

  tv::Ref<tv::MeshRenderer> smr;
  tv::Ref<tv::BoxCollider> box_col;
  tv::Ref<tv::SpriteRenderer> sr_child;
  std::shared_ptr<tv::Material> mat;
  tv::Ref<tv::ParticleSystem> particleSys_comp;
  tv::Ref<tv::GameObject> player;
  tv::Ref<CubeMover> playerScript;
  tv::Ref<tv::GameObject> dummy_parent;
  bool showClone = false;
  bool enableCollider = false;
  float distance = 0;

  void PlaceDummyAtPlayerPos();
  void ResetPosition();
  // The figure is drawn this frame.
  bool FigureShown() const;

  void start() override;
  void update() override;
  void onCollisionEnter(const tv::Collision& c) override;

 private:
  void findParts();
  void showFigure(bool on);
  tv::Routine poof();
  bool found_ = false;
};
