#pragma once
// The stand of a laser mirror. Within 2.5 units it shows its range circle and a button above it;
// "Fire1" then turns its mirror and plays the next mirror note. While the mirror turns, the
// button's second image blinks dim. Once the puzzle is solved the stand shows nothing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class AudioScript;
class LaserOrig;
class Reflector;
namespace tv {
class Image;
class LineRenderer;
}  // namespace tv

class Reflector_Tripod : public tv::Behaviour {
 public:
  static inline const tv::Vec3 hackCircleSpriteSizeVec{0.6f, 0.6f, 0.6f};

  tv::Ref<tv::LineRenderer> hack_circleLR;
  float hackDistanceThresh = 2.5f;
  tv::Ref<tv::GameObject> hackCircleSprite_obj;
  tv::Ref<tv::GameObject> player;
  tv::Ref<Reflector> Reflector_child_script;
  float hackPercentage = 0;
  tv::Color lineColor{1, 1, 1, 0.3f};
  tv::Ref<LaserOrig> laser_orig_script;
  tv::Ref<AudioScript> audioScript;
  tv::Ref<tv::GameObject> button_canvas;
  std::vector<tv::Ref<tv::Image>> button_image_comps;
  tv::Color activeImageCol{1, 1, 1, 1};
  tv::Color inactiveImageCol{1, 1, 1, 0.4f};

  // Turns the mirror (unless it is already turning) and plays the next note either way.
  void RotateChild();

  void start() override;
  void update() override;

 private:
  void showCanvas(bool on);
  bool blink_ = true;  // false: too few button images to blink
};
