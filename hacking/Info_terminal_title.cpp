/*
 * Types the plain title in real time, then hands over to an endless routine that swaps a few
 * letters for their leet forms, until the text component is gone.
 */
#include "hacking/Info_terminal_title.h"

#include "core/TypedText.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(Info_terminal_title) {}

void Info_terminal_title::awake() {
  textComp = getComponent<tv::Text>();
  if (!textComp) {
    engine().log().warn("Info_terminal_title: no text on \"" + gameObject()->name + "\"");
    return;
  }
  // Real time: the level below stands still while the overlay is open.
  startRoutine(typed::TypeText([] { return kPlain; },
                               [this](const std::string& s) {
                                 if (textComp) textComp->text = s;
                                 return true;
                               },
                               typed::Pace::Real(0.09f), 0, [this] { startRoutine(flicker()); }));
}

tv::Routine Info_terminal_title::flicker() {
  tv::Random& rnd = engine().random();
  while (textComp) {
    std::string s = kPlain;
    for (int k = 0; k < 3; ++k) {
      // One index serves both spellings, so they must have equal length (24 characters now). An
      // index may be drawn twice, or hit a letter that is the same in both, so fewer than three
      // changes may show.
      const int i = rnd.range(0, static_cast<int>(kPlain.size()));
      s[static_cast<size_t>(i)] = kLeet[static_cast<size_t>(i)];
    }
    textComp->text = s;
    co_await tv::wait::realSeconds(rnd.range(0.0f, 1.0f));
  }
}
