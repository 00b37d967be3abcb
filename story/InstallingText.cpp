/*
 * Retypes the text that the object's text component already holds, by handing a shared typing
 * helper two callbacks: one supplies the full string, the other writes each partial string and
 * plays the typing sound.
 */
#include "story/InstallingText.h"

#include "core/AudioScript.h"
#include "core/TypedText.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(InstallingText) {}

tv::Routine InstallingText::ShowText() {
  textComp = gameObject()->getComponent<tv::Text>();
  if (!textComp) co_return;
  // The full string is taken before typing overwrites the component, so a call made halfway
  // through would capture only the partial text.
  originalText = textComp->text;
  if (tv::GameObject* f = engine().findWithTag("AudioFolder")) audioScript = f->getComponent<AudioScript>();
  tv::Ref<tv::Text> out = textComp;
  tv::Ref<AudioScript> sound = audioScript;
  const std::string all = originalText;
  // Made before it is awaited (see CameraControl::ShowText).
  tv::Routine typing = typed::TypeText([all] { return all; },
                                       [out, sound](const std::string& s) {
                                         // The component may be destroyed between two characters,
                                         // so it is tested on every call before the write.
                                         if (!out) return false;
                                         out->text = s;
                                         if (sound) sound->PlayTyping();
                                         return true;
                                       },
                                       typed::Pace::Real(0.1f), 1);
  co_await std::move(typing);
}
