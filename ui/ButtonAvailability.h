#pragma once
// A button that cannot do anything right now looks it: not interactable, so its face takes the
// disabled tint, and its captions dimmed. A button that looks live but does nothing is a dead end
// for the player.
namespace tv {
class Button;
}  // namespace tv

namespace ButtonAvailability {

constexpr float kDimmedCaptionAlpha = 0.35f;

// `dimmed` says whether the button's captions are dimmed now and is kept up to date, so calling
// this every frame with the same answer changes nothing.
void Show(tv::Button* button, bool available, bool& dimmed);

}  // namespace ButtonAvailability
