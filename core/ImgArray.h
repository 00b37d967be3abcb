#pragma once
// A list of sprites kept together in a scene's data.
#include <memory>
#include <vector>

namespace tv {
struct Sprite;
}

struct ImgArray {
  std::vector<std::shared_ptr<tv::Sprite>> imgs;
};
