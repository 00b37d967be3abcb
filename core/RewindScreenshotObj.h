#pragma once
// A second camera that keeps small pictures of the recent past: captures at a growing interval,
// thinning the older half whenever the set is full. The pictures are a fixed set reused in turn,
// so memory stays bounded however long a level runs.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace tv {
class Camera;
class RenderTexture;
class Texture;
}  // namespace tv

class RewindScreenshotObj : public tv::Behaviour {
 public:
  static constexpr int kSlots = 240;
  static constexpr float kFirstInterval = 0.03f;
  static constexpr float kStartDelay = 5;  // real seconds

  std::shared_ptr<tv::RenderTexture> thisCamRT;
  std::vector<float> numArray;                             // capture times, per slot
  std::vector<std::shared_ptr<tv::Texture>> textureArray;  // one picture per slot, made once
  std::vector<std::shared_ptr<tv::Texture>> textureArray_omitNew;
  float captureInterval = kFirstInterval;
  float runningTime = 0;
  int slot = 0;
  int captures = 0;

  void start() override;

 private:
  tv::Routine captureLoop();
  void capture();
};
