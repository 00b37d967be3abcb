/*
 * Sprite and colour are set apart: a missing sprite keeps the current one while the colour still
 * changes.
 */
#include "ui/SoundButtonLook.h"

#include "engine/ui/Graphic.h"

void ShowSoundButtonLook(tv::Image* face, float volume, const std::shared_ptr<tv::Sprite>& on,
                         const std::shared_ptr<tv::Sprite>& off, const tv::Color& onColor, const tv::Color& offColor) {
  if (!face) return;
  if (volume == 1) {
    if (on) face->sprite = on;
    face->color = onColor;
  } else if (volume == 0) {
    if (off) face->sprite = off;
    face->color = offColor;
  }
}
