#pragma once
// The ears of the scene; its volume scales everything heard. Without a listener the mix plays at
// full volume.
#include "engine/core/Component.h"

namespace tv {

class AudioListener : public Component {
 public:
  AudioListener();
  float volume = 1;  // 0..1
  void onEnable() override;
  void onDisable() override;
};

}  // namespace tv
