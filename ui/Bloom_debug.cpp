/*
 * Ties sliders to the bloom and saturation values of two image effects. start() copies the
 * effects' values into the sliders, and from then on each update() copies the sliders back and
 * rewrites the text, so a value set elsewhere is overwritten. The order matters: without the first
 * copy the effects would jump to wherever the sliders happened to stand. A reference that is not
 * linked is skipped.
 */
#include "ui/Bloom_debug.h"

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/render/ImageEffects.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(Bloom_debug) {
  r.field("bloomScript", &Bloom_debug::bloomScript);
  r.field("colorCorrection_comp", &Bloom_debug::colorCorrection_comp);
  r.field("slider1", &Bloom_debug::slider1);
  r.field("slider2", &Bloom_debug::slider2);
  r.field("slider3", &Bloom_debug::slider3);
  r.field("slider4", &Bloom_debug::slider4);
  r.field("colorCorrectionSlider", &Bloom_debug::colorCorrectionSlider);
  r.field("values", &Bloom_debug::values);
  r.field("disableButton_comp", &Bloom_debug::disableButton_comp);
  r.field("hideUI_button_comp", &Bloom_debug::hideUI_button_comp);
  r.method("Enable_Settings", &Bloom_debug::Enable_Settings);
  r.method("HideUI", &Bloom_debug::HideUI);
  r.method("Toggle_Bloom", &Bloom_debug::Toggle_Bloom);
  r.method("Toggle_ColorCorrection", &Bloom_debug::Toggle_ColorCorrection);
}

void Bloom_debug::start() {
  if (disableButton_comp) disableButton_comp->onClick.addListener([this] { Toggle_Bloom(); }, this);
  if (hideUI_button_comp) hideUI_button_comp->onClick.addListener([this] { HideUI(); }, this);
  if (bloomScript) {
    if (slider1) slider1->setValue(bloomScript->threshold);
    if (slider2) slider2->setValue(bloomScript->intensity);
    if (slider3) slider3->setValue(bloomScript->blurSize);
    if (slider4) slider4->setValue(static_cast<float>(bloomScript->blurIterations));
  }
  if (colorCorrection_comp && colorCorrectionSlider) colorCorrectionSlider->setValue(colorCorrection_comp->saturation);
}

void Bloom_debug::update() {
  // A slider that is not linked reads as 0, so the text can still be built.
  auto val = [](const tv::Ref<tv::Slider>& s) { return s ? s->value() : 0.0f; };
  if (bloomScript) {
    if (slider1) bloomScript->threshold = slider1->value();
    if (slider2) bloomScript->intensity = slider2->value();
    if (slider3) bloomScript->blurSize = slider3->value();
    // The cast drops the fraction, so a slider at 2.9 gives 2 iterations.
    if (slider4) bloomScript->blurIterations = static_cast<int>(slider4->value());
  }
  if (colorCorrection_comp && colorCorrectionSlider) colorCorrection_comp->saturation = colorCorrectionSlider->value();
  if (values)
    values->text =
        "threshold: " + tv::format::general(val(slider1)) + "\nintensity: " + tv::format::general(val(slider2)) +
        "\nblurSize: " + tv::format::general(val(slider3)) + "\niterations: " + tv::format::general(val(slider4)) +
        "\nsaturaton: " + tv::format::general(val(colorCorrectionSlider));
}

void Bloom_debug::Enable_Settings() { gameObject()->setActive(true); }
// This switches off the very object that carries the component, and Enable_Settings() switches it
// on again.
void Bloom_debug::HideUI() { gameObject()->setActive(false); }

void Bloom_debug::Toggle_Bloom() {
  // Only the enabled flag flips. The values stay in the effect, so switching it back on brings
  // back the look set by the sliders.
  if (bloomScript) bloomScript->setEnabled(!bloomScript->enabled());
}

void Bloom_debug::Toggle_ColorCorrection() {
  if (colorCorrection_comp) colorCorrection_comp->setEnabled(!colorCorrection_comp->enabled());
}
