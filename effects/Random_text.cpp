/*
 * Start splits the file's text at spaces, and update swaps the shown word whenever its timer
 * passes a limit.
 */
#include "effects/Random_text.h"

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"

TOVIKA_COMPONENT(Random_text) {
  r.field("textFile", &Random_text::textFile);
  r.field("textComp", &Random_text::textComp);
}

void Random_text::start() { words = tv::format::split(engine().resources().loadText(textFile).value_or(""), ' '); }

void Random_text::update() {
  if (idle.missing(*this, textComp.get() != nullptr, "Random_text", "text")) return;
  timer += engine().time().deltaTime();
  tv::Random& rng = engine().random();
  // The limit is drawn afresh each frame, so a low draw can end the wait early.
  if (timer > rng.range(0.1f, 0.5f)) {
    const float n = static_cast<float>(words.size());
    // Five words give a range of 0 to 4.9, which truncates to indices 0 to 4.
    textComp->text = words[static_cast<size_t>(rng.range(0.0f, n - 0.1f))];
    timer = 0;
  }
}
