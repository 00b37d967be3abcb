/*
 * Rolls random values for the glitch pass as the camera draws. Three clocks run at a pace scaled
 * by intensity, so at 0 they stand still, and each rerolls its own value and its next waiting time
 * when it runs out.
 */
#include "core/GlitchEffect.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(GlitchEffect) {
  r.field<float>("intensity", &GlitchEffect::intensity);
  r.field<std::shared_ptr<tv::Texture>>("displacementMap", &GlitchEffect::displacementMap);
}

void GlitchEffect::onRenderImage(tv::Camera&) {
  tv::Engine& e = engine();
  tv::Random& rnd = e.random();
  const float i = intensity;
  const float dt = e.time().deltaTime();
  glitchup += dt * i;
  glitchdown += dt * i;
  flicker += dt * i;

  if (flicker > flickerTime) {
    filterRadius = rnd.range(-3.0f, 3.0f) * i;
    flicker = 0;
    flickerTime = rnd.value();
  }
  if (glitchup > glitchupTime) {
    flipUp = rnd.value() < i * 0.1f ? rnd.value() * i : 0.0f;
    glitchup = 0;
    glitchupTime = rnd.value() / 10;
  }
  if (glitchdown > glitchdownTime) {
    flipDown = rnd.value() < i * 0.1f ? 1 - rnd.value() * i : 1.0f;
    glitchdown = 0;
    glitchdownTime = rnd.value() / 10;
  }
  // Rolled on every draw, without a clock: at intensity 1 about one draw in twenty is displaced.
  if (rnd.value() < i * 0.05f) {
    displace = rnd.value() * i;
    scale = 1 - rnd.value() * i;
  } else {
    displace = 0;
  }
}
