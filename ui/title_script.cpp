/*
 * Shows a fixed title, then random lines of a text file at a flickering opacity once that file has
 * loaded. LoadLines tries once per fixed step and raises fileLoaded only after words is filled;
 * until then fixedUpdate leaves the title alone.
 */
#include "ui/title_script.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(title_script) {
  r.field("titleString", &title_script::titleString);
  r.field("skipFrame", &title_script::skipFrame);
}

void title_script::awake() {
  text = tv::Ref<tv::Text>(getComponent<tv::Text>());
  startRoutine(LoadLines());
}

tv::Routine title_script::LoadLines() {
  for (int i = 0; i < kLoadTries; ++i) {
    if (std::optional<std::string> t = engine().resources().loadText(titleString)) {
      input_string = *t;
      words = tv::format::split(input_string, '\n');
      fileLoaded = true;
      co_return;
    }
    co_await tv::wait::fixedStep();
  }
  engine().log().info("title lines \"" + titleString + "\" not found; the title stays");
}

void title_script::start() {
  if (text) text->text = kTitle;
}

void title_script::fixedUpdate() {
  if (!fileLoaded || !text) return;
  tv::Random& rnd = engine().random();
  // With skipFrame at 3 the line changes on every fourth step.
  if (++counter > skipFrame) {
    counter = 0;
    const int n = static_cast<int>(words.size());
    // The cap covers a draw equal to n: of 5 lines, 5.0 becomes index 4. An empty list gives -1,
    // which the next test rejects.
    const int i = std::min(n - 1, static_cast<int>(rnd.range(0.0f, static_cast<float>(n))));
    if (i >= 0) text->text = words[i];
  }
  text->color = tv::Color(1, 1, 1, rnd.range(0.0f, 0.7f));
}
