#pragma once
// A looping tutorial flip-book on real time; its exit mark turns to "X" once a quarter has shown.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace tv {
class Image;
class Text;
struct Sprite;
}  // namespace tv

class Image_loop_tutorial : public tv::Behaviour {
 public:
  std::vector<std::shared_ptr<tv::Sprite>> loop;
  tv::Ref<tv::Image> img;
  float frame_time = 0.04f;
  float timer = 1;
  int frame = 0;
  tv::Ref<tv::Text> exitIcon_textComp;
  bool playedOnce = false;

  void start() override;
  void update() override;
};
