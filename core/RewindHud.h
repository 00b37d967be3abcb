#pragma once
// The rewind's side of the in-game HUD for Input_script: finding the HUD buttons, setting up the
// sliders and the path line, and drawing the meter, the ghosts and the path each frame. The
// references it finds stay on Input_script, where the rest of the game reads them.
#include <memory>

class Input_script;
namespace tv {
class GameObject;
class Image;
struct Sprite;
}  // namespace tv

// The image on child i of an object (null without that child or an image on it).
tv::Image* imageOfChild(tv::GameObject* go, int i);

class RewindHud {
 public:
  explicit RewindHud(Input_script& in) : in_(in) {}

  // The buttons tagged "Button": the rewind, slow-motion and decoy buttons among them.
  void Find();
  // The dotted path line, the two sliders with their camera hooks, both sliders hidden.
  void SetUpRewindDisplay();
  void ShowSliders(bool on);
  void SetRewindIcons(const std::shared_ptr<tv::Sprite>& sprite);
  // Each frame: the button's fill, pad scrubbing while rewinding, the "+ 1/2" pulse.
  void DrawMeter();
  // Each frame: the two ghosts and the path line while a rewind shows them.
  void DrawGhosts();

 private:
  Input_script& in_;
};
