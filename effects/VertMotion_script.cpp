/*
 * Copies slider values into plain fields each frame and writes those, scaled by the blend, into
 * the materials. The reset and shuffle actions go the other way: they set the fields and push them
 * out to the sliders, which the next update reads back. The chosen body part's position is looked
 * up again each frame, so the attractor follows it as it moves.
 */
#include "effects/VertMotion_script.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"

TOVIKA_COMPONENT(VertMotion_script) {
  r.field("vertmotion_mats", &VertMotion_script::vertmotion_mats);
  r.field("attractor_choices", &VertMotion_script::attractor_choices);
  r.field("blendSlider", &VertMotion_script::blendSlider);
  r.field("power_slider", &VertMotion_script::power_slider);
  r.field("clamp_slider", &VertMotion_script::clamp_slider);
  r.field("exp_slider", &VertMotion_script::exp_slider);
  r.field("extrude_slider", &VertMotion_script::extrude_slider);
  r.field("Attractor_bodypartSlider", &VertMotion_script::Attractor_bodypartSlider);
  r.field("blendValText", &VertMotion_script::blendValText);
  r.field("Attractor_bodypart_label", &VertMotion_script::Attractor_bodypart_label);
  r.method("ResetValues", &VertMotion_script::ResetValues);
  r.method("Shuffle", &VertMotion_script::Shuffle);
  r.method("GoTo_MainMenu", &VertMotion_script::GoTo_MainMenu);
}

void VertMotion_script::start() { ResetValues(); }

void VertMotion_script::pushToSliders() {
  // Held while the sliders move so that the per-frame read does not fight the new values.
  isResetting = true;
  // Sliders are optional; a field without one keeps the value that reset or shuffle gave it.
  auto put = [](tv::Ref<tv::Slider>& s, float v) {
    if (s) s->setValue(v);
  };
  put(blendSlider, BlendVal);
  put(power_slider, power);
  put(clamp_slider, clamp);
  put(exp_slider, DistPower);
  put(extrude_slider, extrudeAmount);
  put(Attractor_bodypartSlider, static_cast<float>(attractor_choice_num));
  isResetting = false;
}

void VertMotion_script::ResetValues() {
  BlendVal = 1;
  power = 6.04f;
  clamp = 0.42f;
  DistPower = -85.8861f;
  extrudeAmount = 0.5f;
  attractor_choice_num = 6;
  // Needed after the fields are set, or the next update would overwrite them with the old slider
  // positions.
  pushToSliders();
}

void VertMotion_script::Shuffle() {
  tv::Random& rng = engine().random();
  // The factor keeps the blend just below 1 even when the draw is exactly 1.
  BlendVal = rng.value() * 0.9999999f;
  power = rng.range(-20.0f, 20.0f);
  clamp = rng.range(-10.0f, 10.0f);
  DistPower = rng.range(-100.0f, 100.0f);
  extrudeAmount = rng.range(-0.2f, 0.2f);
  // The cast drops the fraction, so 18.7 gives 18, and 19 comes up only when the draw lands on the
  // upper end.
  attractor_choice_num = static_cast<int>(rng.range(0.0f, 19.0f));
  pushToSliders();
}

void VertMotion_script::GoTo_MainMenu() { engine().scenes().loadScene(0); }

void VertMotion_script::update() {
  if (!isResetting) {
    if (blendSlider) BlendVal = blendSlider->value();
    if (power_slider) power = power_slider->value();
    if (clamp_slider) clamp = clamp_slider->value();
    if (exp_slider) DistPower = exp_slider->value();
    if (extrude_slider) extrudeAmount = extrude_slider->value();
    // Truncated, not rounded: a slider at 6.9 still means entry 6.
    if (Attractor_bodypartSlider) attractor_choice_num = static_cast<int>(Attractor_bodypartSlider->value());
  }
  if (blendValText) blendValText->text = fmt::format("{}", BlendVal);
  // An index past the list (Shuffle reaches 19) keeps the last body part that was valid.
  const int n = static_cast<int>(attractor_choices.size());
  // The range tests come first so that the list is not indexed out of bounds; an empty entry is
  // treated like a bad index.
  if (attractor_choice_num >= 0 && attractor_choice_num < n && attractor_choices[attractor_choice_num]) {
    lastValid = attractor_choice_num;
    if (Attractor_bodypart_label) Attractor_bodypart_label->text = attractor_choices[attractor_choice_num]->name;
  }
  tv::Vec4 loc(0);
  // Checked again because the remembered entry may have been emptied or the list shortened since
  // it was stored. If so, or before any valid choice, the attractor sits at the world origin.
  if (lastValid >= 0 && lastValid < n && attractor_choices[lastValid]) {
    const tv::Vec3 p = attractor_choices[lastValid]->transform().position();
    loc = tv::Vec4(p.x, p.y, p.z, 0);
  }
  for (auto& m : vertmotion_mats) {
    if (!m) continue;
    m->setVector("_AttractorLoc", loc);
    // Scaling by the blend fades the effect as a whole: power 6.04 at blend 0.5 sends 3.02, and
    // blend 0 sends 0 for this and the three values below. The location is sent unscaled.
    m->setFloat("_AttractorPower", power * BlendVal);
    m->setFloat("_DisplacementClamp", clamp * BlendVal);
    m->setFloat("_DistPower", DistPower * BlendVal);
    m->setFloat("_ExtrudeAmount", extrudeAmount * BlendVal);
    m->setFloat("_TextureBlendVal", BlendVal);
  }
}
