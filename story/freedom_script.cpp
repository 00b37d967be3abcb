/*
 * Shows a changing word on a UI text, a text mesh or both. awake loads the lines in upper case,
 * and update picks again after a random 0.1 to 1 s of unscaled time.
 */
#include "story/freedom_script.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(freedom_script) { r.field("textFile", &freedom_script::textFile); }

void freedom_script::awake() {
  textComp = gameObject()->getComponent<tv::Text>();
  signText = gameObject()->getComponent<tv::TextMesh>();
  stringGroup = tv::format::split(tv::format::toUpper(engine().resources().loadText(textFile).value_or("")), '\n');
  Choose_RandomText();
}

void freedom_script::update() {
  skipTextTimer += engine().time().unscaledDeltaTime();
  if (skipTextTimer > skipTextAmount) {
    skipTextTimer = 0;
    skipTextAmount = engine().random().range(0.1f, 1.0f);
    Choose_RandomText();
  }
}

void freedom_script::Choose_RandomText() {
  tv::Random& rng = engine().random();
  std::string shown = "FREEDOM";
  // The empty check also protects size() - 1, which would wrap around at 0.
  if (rng.value() > 0.5f && !stringGroup.empty()) {
    // Rounding makes the end lines half as likely: three lines come up 25, 50 and 25 percent of
    // the time.
    const float k = std::nearbyint(rng.range(0.0f, static_cast<float>(stringGroup.size() - 1)));
    shown = stringGroup[static_cast<size_t>(k)];
  }
  if (textComp) textComp->text = shown;
  if (signText) signText->text = shown;
}
