/*
 * Drives the grayscale effect on the same object in two separate ways: update swings its ramp
 * offset along a sine, and the routine begun by Activate keeps replacing its ramp texture.
 * Deactivate ends only the routine, so the swing goes on.
 */
#include "effects/Grayscale_glitch.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Grayscale_glitch) {
  r.field("textures", &Grayscale_glitch::textures);
  r.field("speed", &Grayscale_glitch::speed);
  r.field("rampOffsetValue", &Grayscale_glitch::rampOffsetValue);
}

void Grayscale_glitch::start() {
  grayscale_comp = gameObject()->getComponent<tv::GrayscaleEffect>();
  if (grayscale_comp)
    grayscale_comp->setEnabled(false);
  else
    engine().log().warn("Grayscale_glitch on " + gameObject()->name +
                        ": no grayscale effect beside it, nothing drifts");
}

void Grayscale_glitch::update() {
  if (!grayscale_comp) return;
  if (!grayscale_comp->enabled()) grayscale_comp->setEnabled(true);
  rampOffsetValue += engine().time().deltaTime() * speed;
  grayscale_comp->rampOffset = 0.5f * std::sin(rampOffsetValue);
}

void Grayscale_glitch::Activate() { startRoutine(ApplyGlitch()); }

void Grayscale_glitch::Deactivate() { stopAllRoutines(); }

tv::Routine Grayscale_glitch::ApplyGlitch() {
  if (grayscale_comp) {
    if (textures.empty()) {
      if (!warnedNoRamps) {
        warnedNoRamps = true;
        engine().log().warn("Grayscale_glitch on " + gameObject()->name + ": no ramp textures, the ramp stays");
      }
    } else {
      // With three textures, a draw from 0 to 1 becomes 0 to 2 and rounds to index 0, 1 or 2; the
      // middle one comes up about twice as often as either end.
      const float pick = engine().random().value() * 0.9999999f * static_cast<float>(textures.size() - 1);
      grayscale_comp->textureRamp = textures[static_cast<size_t>(std::nearbyint(pick))];
    }
  }
  co_await tv::wait::seconds(2);
  if (grayscale_comp) grayscale_comp->setEnabled(true);
  // Each run starts its successor, so swapping continues until the routines are stopped.
  startRoutine(ApplyGlitch());
}
