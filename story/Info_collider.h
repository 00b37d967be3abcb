#pragma once
// An invisible zone that types a label into the world when the avatar walks into it (zone
// numbers at exits, hints, level-end texts). The zone doors make one from the template "info_col"
// and fill its text; scenes place others directly. It fires once.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {
class BoxCollider;
class Text;
}  // namespace tv
class AudioScript;
class CameraControl;
class CubeMover;

class Info_collider : public tv::Behaviour {
 public:
  std::string col_text;
  int textSize = 20;
  tv::Vec3 angle{90, 0, 0};  // lying flat, facing up
  tv::Vec3 TextOffsetPos{0, 0, 0};
  bool InstantiateCanvas = false;  // false: the camera rig types it on its own canvas
  bool levelEndText = false;       // left-aligned, 12 units to +x instead of 4 to -x
  std::vector<tv::Ref<tv::BoxCollider>> boxColliders;
  std::vector<tv::Ref<tv::GameObject>> disableObjs;
  std::string roboto = "Arial", arial = "Arial.ttf";

  tv::Ref<CameraControl> cam_control;
  tv::Ref<tv::GameObject> player;
  tv::Ref<CubeMover> player_script;
  tv::Ref<tv::GameObject> overviewCanvas;
  tv::Ref<tv::Text> overviewCanvas_text;
  tv::Ref<AudioScript> audioScript;
  float overviewCanvas_text_alpha = 1;
  bool textShowed = false;

  tv::Routine ShowText(std::string text_col, int fontSize, tv::Vec3 colPos, tv::Vec3 angle, tv::Vec3 offset);
  tv::Routine Fade_Destroy();

  void start() override;
  void onTriggerEnter(tv::Collider& other) override;

 private:
  bool fired_ = false;
};
