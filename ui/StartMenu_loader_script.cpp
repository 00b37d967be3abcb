/*
 * Turns the slider position into a saved checkpoint and a matching display. Each instance listens
 * to its slider and reacts according to its loaderType, with the play button alone writing the
 * preference. The awake step loads the pictures or finds the button first, then seeds the slider
 * from the saved checkpoint and refreshes once by hand. StartLevel reads the stored checkpoint
 * rather than the slider.
 */
#include "ui/StartMenu_loader_script.h"

#include "core/PrefKeys.h"
#include "core/StartMenu_Time.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderCodecs.h"
#include "engine/render/Texture.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(StartMenu_loader_script) {
  r.field("slider", &StartMenu_loader_script::slider);
  r.field("loaderType", &StartMenu_loader_script::loaderType);
  r.field("locked_level_img", &StartMenu_loader_script::locked_level_img);
  r.method("StartLevel", &StartMenu_loader_script::StartLevel);
}

namespace {
constexpr int kLastCheckpoint = 29;
// Slider value v stands for checkpoint v - 1, so this means "checkpoint at most the highest one
// reached". With a stored high of 4, v = 5 passes (5 < 6) and v = 6 does not.
bool reached(tv::Preferences& p, int v) { return v < PrefKeys::loadPoint_high.get(p) + 2; }
}  // namespace

void StartMenu_loader_script::awake() {
  tv::Engine& e = engine();
  backgroundColor = tv::Color(1, 1, 1, 1);
  if (loaderType == LoaderType::Image) {
    levelScreenShots.clear();
    for (int i = 1; i <= kScreenshots; ++i) {
      const std::string path = "level_images/" + std::to_string(i);
      // A missing picture stays empty and shows as locked.
      levelScreenShots.push_back(
          e.resources().resolve(path, {".png", ".jpg"}).empty() ? nullptr : tv::Sprite::load(e.resources(), path));
    }
    if (tv::Image* img = getComponent<tv::Image>()) {
      const int i = levelNumber - 1;
      if (i >= 0 && i < static_cast<int>(levelScreenShots.size())) img->sprite = levelScreenShots[i];
      img->color = backgroundColor;
    }
  }
  if (loaderType == LoaderType::PlayButton) buttonComp = tv::Ref<tv::Button>(getComponent<tv::Button>());
  if (!slider) {
    e.log().warn("StartMenu_loader_script on " + gameObject()->name + " has no slider");
    return;
  }
  // Set before this object's listener is attached, so its first refresh comes from the direct call
  // below, even if the slider already had this value.
  slider->setValue(static_cast<float>(PrefKeys::combinedLoadPoint.get(e.prefs()) + 1));
  slider->onValueChanged.addListener([this](float v) { SliderListener(v); }, this);
  SliderListener(slider->value());
  // Looked up after that first refresh, in which the Image case therefore skips the record text;
  // the explicit update here makes up for it.
  startMenu_time_script = tv::Ref<StartMenu_Time>(e.findObjectOfType<StartMenu_Time>(true));
  if (startMenu_time_script) startMenu_time_script->UpdateTimeRecordText();
}

// The argument is ignored; the value is read from the slider again and cut to a whole number.
void StartMenu_loader_script::SliderListener(float) {
  if (!slider) return;
  tv::Preferences& p = engine().prefs();
  levelNumber = static_cast<int>(slider->value());
  const int v = levelNumber;
  switch (loaderType) {
    case LoaderType::PlayButton: {
      const bool ok = reached(p, v);
      // An unreached position leaves the earlier save in place and only disables the button.
      if (ok) PrefKeys::combinedLoadPoint.set(p, v - 1);
      if (buttonComp) buttonComp->interactable = ok;
      if (transform()->childCount() > 0) transform()->child(0)->gameObject()->setActive(ok);
      break;
    }
    case LoaderType::Image: {
      tv::Image* img = getComponent<tv::Image>();
      const int i = v - 1;
      // Position 1 maps to index 0, the picture named 1. An index outside the list or an empty
      // entry falls through to the locked look.
      const bool have = i >= 0 && i < static_cast<int>(levelScreenShots.size()) && levelScreenShots[i];
      if (img) {
        if (have && reached(p, v)) {
          img->sprite = levelScreenShots[i];
          img->color = backgroundColor;
        } else {
          img->sprite = locked_level_img;
          img->color = tv::Color(0.5f, 0.5f, 0.5f, 1);
        }
      }
      if (startMenu_time_script) startMenu_time_script->UpdateTimeRecordText();
      break;
    }
    case LoaderType::Text:
      if (tv::Text* t = getComponent<tv::Text>()) t->text = std::to_string(v - 1);
      break;
  }
}

void StartMenu_loader_script::StartLevel() {
  tv::Preferences& p = engine().prefs();
  const int checkpoint = PrefKeys::combinedLoadPoint.get(p);
  PrefKeys::SelectedLevel.set(p, checkpoint == 0 ? 51 : checkpoint == kLastCheckpoint ? 50 : 3);
  engine().scenes().loadScene("loadingScreen");
}
