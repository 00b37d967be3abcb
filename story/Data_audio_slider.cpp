/*
 * Links a slider and an audio source in one direction at a time: isMovingSlider, set by the
 * pointer handlers, decides in update() whether the slider drives the playback or the playback
 * drives the slider.
 */
#include "story/Data_audio_slider.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(Data_audio_slider) {
  r.field("asource", &Data_audio_slider::asource);
  r.field("slider", &Data_audio_slider::slider);
}

void Data_audio_slider::start() {
  if (!slider) slider = getComponent<tv::Slider>();
}

void Data_audio_slider::update() {
  tv::AudioSource* src = asource.get();
  tv::Slider* s = slider.get();
  // A clip without length would make the division below meaningless.
  if (!src || !s || !src->clip || src->clip->length() <= 0) return;
  const float length = src->clip->length();
  if (isMovingSlider) {
    // A seek stays inside the clip: the far right end is its last sample, not past it.
    const float last = std::max(0.0f, length - 1.0f / static_cast<float>(std::max(1, src->clip->frequency())));
    src->setTime(std::min(s->value() * length, last));
  } else {
    // Set without notifying, so that following the playback does not look like a change made by
    // the user.
    s->setValueWithoutNotify(src->time() / length);
  }
}

void Data_audio_slider::onPointerDown(const tv::PointerEvent&) { isMovingSlider = true; }

void Data_audio_slider::onPointerUp(const tv::PointerEvent&) {
  isMovingSlider = false;
  tv::AudioSource* src = asource.get();
  // At exactly 1 the log is left as it is.
  if (slider && slider->value() < 1 && src && src->clip) src->play();
}
