/*
 * Binds one switch to one stored setting, selected by thisSettingType. At start the knob's side is
 * read from the preferences. A press then starts the slide, which flips the displayed state, and
 * separately flips the stored value and applies it to the live objects that are found. The
 * graphics part that touches input, lights and avatar is a function of its own, taking the level
 * as an argument.
 */
#include "ui/ToggleUI_script.h"

#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/LightShow.h"
#include "core/PrefKeys.h"
#include "effects/GlassCube_parent.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Registry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "opposition/enemySc.h"

TOVIKA_COMPONENT(ToggleUI_script) { r.field("thisSettingType", &ToggleUI_script::thisSettingType); }

// Low power turns bloom off and the avatar's blob shadow on; the normal level does the reverse.
// Objects not found are skipped.
void GraphicsLevel::ApplyToCore(tv::Engine& e, bool low) {
  if (Input_script* in = e.findObjectOfType<Input_script>()) {
    in->lowPowerMode = low;
    in->Bloom_Opt_OnOff(!low);
  }
  if (LightShow* light = e.findObjectOfType<LightShow>()) light->Set_ShadowSetting();
  if (CubeMover* avatar = e.findObjectOfType<CubeMover>()) avatar->Enable_BlobShadow(low);
}

void ToggleUI_script::start() {
  buttonComp = getComponent<tv::Button>();
  // The moving knob is the third child; with fewer children the switch still works, but nothing
  // slides.
  if (transform()->childCount() > 2)
    movingImgTransform = transform()->child(2)->gameObject()->getComponent<tv::RectTransform>();
  SetState();
  if (buttonComp) buttonComp->onClick.addListener([this] { MoveToggleSwitch(); }, this);
  if (tv::GameObject* glass = engine().findWithTag("GlassGroup"))
    glass_cube_parent_script = glass->getComponent<GlassCube_parent>();
}

void ToggleUI_script::SetState() {
  const tv::Preferences& p = engine().prefs();
  switch (thisSettingType) {
    case SettingType::Auto:
      on = PrefKeys::AutoEnabled.get(p) == 1;
      break;
    case SettingType::Sound:
      // Stored inverted: 0 means sound on and 1 means muted.
      on = PrefKeys::VolumeReverse.get(p) == 0;
      break;
    case SettingType::BGM:
      // The exact comparison relies on SetNewValues storing this same 0.3f; any other volume reads
      // as off.
      on = PrefKeys::BGM_volume.get(p) == 0.3f;
      break;
    case SettingType::GFX:
      on = PrefKeys::lowPowerMode.get(p) == 0;
      break;
  }
  if (movingImgTransform) movingImgTransform->setAnchoredPosition({on ? kOnX : kOffX, 0});
}

void ToggleUI_script::MoveToggleSwitch() {
  // Cancels a slide still under way so that two routines do not pull at the knob. The new slide
  // starts from the end stop the old one was heading for, because the state flips before the first
  // wait.
  stopAllRoutines();
  engine().log().info("SETTINGS BUTTON PRESSED");
  startRoutine(AnimateMoving());
  SetNewValues();
}

tv::Routine ToggleUI_script::AnimateMoving() {
  engine().log().info("SETTINGS BUTTON ANIMATING");
  const float from = on ? kOnX : kOffX, to = on ? kOffX : kOnX;
  on = !on;
  // Six stops, t = 0 to 1 by 0.2, counted in whole steps so that the last stop is exactly 1.
  for (int i = 0; i <= 5; ++i) {
    if (movingImgTransform) movingImgTransform->setAnchoredPosition({tv::math::lerp(from, to, i * 0.2f), 0});
    // Six waits of 0.017 seconds make the slide last about a tenth of a second, in real time, so
    // it also runs while game time is stopped.
    co_await tv::wait::realSeconds(0.017f);
  }
  if (movingImgTransform) movingImgTransform->setAnchoredPosition({to, 0});
  co_await tv::wait::nextFrame();
}

void ToggleUI_script::SetNewValues() {
  tv::Engine& e = engine();
  tv::Preferences& p = e.prefs();
  switch (thisSettingType) {
    case SettingType::Auto:
      PrefKeys::AutoEnabled.set(p, PrefKeys::AutoEnabled.get(p) == 1 ? 0 : 1);
      break;
    case SettingType::Sound: {
      // Taken before the write, since both the stored value and the listener's volume are derived
      // from the old state.
      const bool wasOn = PrefKeys::VolumeReverse.get(p) == 0;
      PrefKeys::VolumeReverse.set(p, wasOn ? 1.0f : 0.0f);
      if (tv::AudioListener* l = e.findObjectOfType<tv::AudioListener>()) l->volume = wasOn ? 0.0f : 1.0f;
      break;
    }
    case SettingType::BGM: {
      const float v = PrefKeys::BGM_volume.get(p) == 0.3f ? 0.0f : 0.3f;
      PrefKeys::BGM_volume.set(p, v);
      if (tv::GameObject* bgm = e.findWithTag("BGM"))
        if (auto* src = bgm->getComponent<tv::AudioSource>()) src->volume = v;
      // The boss track plays louder than the normal one: 0.7 against 0.3 when on, and 0 for both
      // when off.
      if (tv::GameObject* boss = e.findWithTag("BossBGM"))
        if (auto* src = boss->getComponent<tv::AudioSource>()) src->volume = v == 0.3f ? 0.7f : 0.0f;
      break;
    }
    case SettingType::GFX: {
      const bool low = PrefKeys::lowPowerMode.get(p) != 1;
      PrefKeys::lowPowerMode.set(p, low ? 1 : 0);
      // Low power runs 30 fixed steps a second instead of 60, halving the fixed-step work.
      e.time().setFixedDeltaTime(low ? 0.033333335f : 0.016666668f);
      GraphicsLevel::ApplyToCore(e, low);
      // Uses the reference found once in start; without a tagged glass group at that time this
      // step is skipped.
      if (glass_cube_parent_script) glass_cube_parent_script->Enable_Disable_Blocks(!low);
      for (enemySc* robot : e.findObjectsOfType<enemySc>()) robot->Enable_BlobShadow(low);
      break;
    }
  }
}
