/*
 * Keeps the settings slider, the saved "orthoSize" and the live camera in step. start() puts the
 * saved size on the slider; after that a value change goes to the camera rig and to the
 * preference. The label is rewritten every frame, so it follows a change of language as well as of
 * value.
 */
#include "core/CamControlSlider.h"

#include "core/CameraControl.h"
#include "core/LocalizationJSONParser.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(CamControlSlider) { r.field("text", &CamControlSlider::text); }

void CamControlSlider::start() {
  tv::Engine& e = engine();
  sliderComp = getComponent<tv::Slider>();
  if (tv::GameObject* camObj = e.findWithTag("MainCamera")) camControl = camObj->getComponent<CameraControl>();
  writeLabel();
  savedCamSize = PrefKeys::orthoSize.get(e.prefs());
  if (sliderComp) {
    // Set before the listener is added, so restoring the saved size does not run
    // SliderValueChanged().
    sliderComp->setValue(savedCamSize);
    sliderComp->onValueChanged.addListener([this](float) { SliderValueChanged(); }, this);
  }
}

void CamControlSlider::update() { writeLabel(); }

void CamControlSlider::writeLabel() {
  if (!text || !sliderComp) return;
  const std::string lang = PrefKeys::language.get(engine().prefs());
  text->text = LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::UI, 90, lang) + ": " +
               tv::format::padded(sliderComp->value(), 2, 2);
}

void CamControlSlider::SliderValueChanged() {
  if (!sliderComp) return;
  // camSize_min moves together with camSize, because the rig raises camSize to that minimum while
  // it follows the avatar.
  const float v = sliderComp->value();
  // Over the start menu there is no rig: the choice is only saved.
  if (camControl) camControl->camSize = camControl->camSize_min = v;
  PrefKeys::orthoSize.set(engine().prefs(), v);
}
