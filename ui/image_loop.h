#pragma once
// A looping picture: shows the frames of the sprite set "conveyor_loop" one after another.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace tv {
class Image;
struct Sprite;
}  // namespace tv

class image_loop : public tv::Behaviour {
 public:
  static constexpr const char* kFrames = "conveyor_loop";

  std::vector<std::shared_ptr<tv::Sprite>> loop;
  tv::Ref<tv::Image> img;
  float frame_time = 0.15f;
  int frame = 0;

  void start() override;

 private:
  tv::Routine Play();
};
