#pragma once
// Gives every mesh below it one material and shows only those near the avatar, checking ten
// renderers a frame so a large set costs little each frame.
#include <memory>
#include <vector>

#include "effects/DecorIdle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

class All_Mesh_to_RenderTexture : public tv::Behaviour {
 public:
  static constexpr int kPerFrame = 10;
  static constexpr float kShowDistance = 100;

  std::shared_ptr<tv::Material> renderMat;
  tv::Ref<tv::GameObject> WavyFloor;  // kept for the scene; nothing reads it

  void start() override;
  int passes() const { return passCount; }

 private:
  tv::Routine cull();
  std::vector<tv::Ref<tv::MeshRenderer>> allMR;
  tv::Ref<tv::GameObject> player;
  int passCount = 0;
  decor::IdleNotice idle;
};
