#include "core/gemScript.h"

#include <cmath>

#include "core/PrefKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(gemScript) {
  r.field("gemUI_textComp", &gemScript::gemUI_textComp);
  r.field("gemSound", &gemScript::gemSound);
}

TOVIKA_COMPONENT(Gem_UI_text) {}

void gemScript::start() {
  // A gem in a streamed section reaches the base scene's HUD counter by its type.
  if (!gemUI_textComp)
    if (Gem_UI_text* counter = engine().findObjectOfType<Gem_UI_text>())
      gemUI_textComp = counter->getComponent<tv::Text>();
  // Its start angle comes from a stream of its own, seeded by where it stands: the engine's stream
  // is the one the robots patrol by, so placing a gem must not shift their patrols.
  const tv::Vec3 p = transform()->position();
  tv::Random own(static_cast<uint64_t>(std::llround(p.x * 1000)) * 31 +
                 static_cast<uint64_t>(std::llround(p.z * 1000)));
  tv::Vec3 a = transform()->localEulerAngles();
  a.y = own.range(0.0f, 360.0f);
  transform()->setLocalEulerAngles(a);
}

void gemScript::update() { transform()->setLocalEulerAngles(transform()->localEulerAngles() + spinVector); }

void gemScript::onTriggerEnter(tv::Collider& other) {
  if (taken_ || !other.gameObject()->compareTag("Player")) return;
  taken_ = true;
  tv::Engine& e = engine();
  const int total = PrefKeys::gems.get(e.prefs()) + 10;
  PrefKeys::gems.set(e.prefs(), total);
  if (gemUI_textComp)
    gemUI_textComp->text = std::to_string(total);
  else if (e.log().count("gemScript: no HUD gem counter") == 0)  // once, however many gems
    e.log().warn("gemScript: no HUD gem counter");
  if (tv::AudioSource* s = gemSound.get()) {
    // The sound lives on the HUD, so it outlasts the gem.
    s->stop();
    s->play();
  }
  e.destroy(gameObject());
}

void Gem_UI_text::start() {
  if (!textComp) textComp = getComponent<tv::Text>();
  if (textComp) textComp->text = std::to_string(PrefKeys::gems.get(engine().prefs()));
}
