#pragma once
// The seek bar of a story file's audio log: it follows the playback, and while held it seeks.
// Let go before the far right end, the log plays on from there.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEvents.h"

namespace tv {
class AudioSource;
class Slider;
}  // namespace tv

class Data_audio_slider : public tv::Behaviour, public tv::PointerDownHandler, public tv::PointerUpHandler {
 public:
  tv::Ref<tv::AudioSource> asource;
  tv::Ref<tv::Slider> slider;
  bool isMovingSlider = false;

  void start() override;
  void update() override;
  void onPointerDown(const tv::PointerEvent& e) override;
  void onPointerUp(const tv::PointerEvent& e) override;
};
