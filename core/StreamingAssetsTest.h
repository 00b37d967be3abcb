#pragma once
// A diagnostic: at start it names the streaming-assets folder in the log and reads one picture
// from it. Nothing shows the picture.
#include <memory>

#include "engine/core/Component.h"

namespace tv {
class Texture;
}

class StreamingAssetsTest : public tv::Behaviour {
 public:
  std::shared_ptr<tv::Texture> tex;

  void start() override;
};
