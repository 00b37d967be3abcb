#pragma once
// A copy of the main character that dissolves (the "_ClipOffset" cut rises through its own copy
// of the material) with a burst and a sound once the avatar comes within 2 units. It never
// comes back.
#include <memory>

#include "engine/core/Component.h"

namespace tv {
class AudioSource;
class Material;
class MeshRenderer;
class ParticleSystem;
class Transform;
}  // namespace tv

class gallery_tovika : public tv::Behaviour {
 public:
  static constexpr float kNear = 2, kDissolveSeconds = 5, kClipEnd = 1.6f;

  tv::Transform* playerTrans = nullptr;
  tv::Transform* thisTrans = nullptr;
  tv::Ref<tv::ParticleSystem> particleSys;
  bool playerActivated = false;
  tv::Ref<tv::MeshRenderer> smr;
  std::shared_ptr<tv::Material> copiedMat;
  tv::Ref<tv::AudioSource> asource;

  tv::Routine DissipateMaterial();

  void start() override;
  void update() override;

 private:
  tv::Ref<tv::GameObject> player_;
};
