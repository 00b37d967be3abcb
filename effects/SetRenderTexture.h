#pragma once
// Points a camera at a render texture and switches it on.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

class SetRenderTexture : public tv::Behaviour {
 public:
  tv::Ref<tv::Camera> cam;
  std::shared_ptr<tv::RenderTexture> renderTexture;

  void start() override;
};
