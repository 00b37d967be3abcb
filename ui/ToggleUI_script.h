#pragma once
// A sliding on/off switch of the settings: one preference key, the knob (child 2) slides to
// show it and a click flips both.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace tv {
class Button;
class RectTransform;
}  // namespace tv
class GlassCube_parent;

enum class SettingType { Auto = 0, Sound = 1, BGM = 2, GFX = 3 };

class ToggleUI_script : public tv::Behaviour {
 public:
  SettingType thisSettingType = SettingType::Auto;
  tv::Ref<tv::Button> buttonComp;
  tv::Ref<tv::RectTransform> movingImgTransform;
  tv::Ref<GlassCube_parent> glass_cube_parent_script;
  bool on = false;

  static constexpr float kOnX = -40, kOffX = 40;

  void SetState();
  void MoveToggleSwitch();
  tv::Routine AnimateMoving();
  void SetNewValues();

  void start() override;
};

// The graphics level as every graphics control applies it to a level: the input's low flag and
// bloom, the light's shadows and the avatar's blob shadow. The switch reaches further.
namespace GraphicsLevel {
void ApplyToCore(tv::Engine& engine, bool low);
}
