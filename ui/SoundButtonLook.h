#pragma once
// The sound button's face from the listener volume, shared by the HUD and the menu's quick
// settings: exactly 1 shows `on` in `onColor`, exactly 0 shows `off` in `offColor`; a volume in
// between leaves the face as it is.
#include <memory>

#include "engine/core/Math.h"

namespace tv {
class Image;
struct Sprite;
}  // namespace tv

void ShowSoundButtonLook(tv::Image* face, float volume, const std::shared_ptr<tv::Sprite>& on,
                         const std::shared_ptr<tv::Sprite>& off, const tv::Color& onColor, const tv::Color& offColor);
