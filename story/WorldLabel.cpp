/*
 * Two routines that drive a label's text over time: Type fills it in character by character
 * through typed::TypeText, Fade lowers its opacity frame by frame. Both test the text before each
 * use, as it may vanish during a wait.
 */
#include "story/WorldLabel.h"

#include <algorithm>

#include "core/TypedText.h"
#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"

namespace worldlabel {

tv::Routine Type(tv::Engine& e, tv::Ref<tv::Text> text, std::string s, std::function<void()> perChar,
                 std::function<void()> done) {
  if (text) text->text.clear();
  if (s.empty()) {
    if (done) done();
    co_return;
  }
  co_await tv::wait::seconds(e.time().deltaTime());
  // Made before it is awaited: temporaries with destructors inside a co_await are not safe with
  // every compiler.
  tv::Routine typing = typed::TypeText([s] { return s; },
                                       [text, perChar](const std::string& shown) {
                                         if (!text) return false;
                                         text->text = shown;
                                         if (perChar) perChar();
                                         return true;
                                       },
                                       typed::Pace::Scaled(2 * e.time().fixedDeltaTime()), 1, done);
  co_await std::move(typing);
}

// alpha is held by reference across the waits, so the caller's float must outlive the routine. The
// caller may raise it to keep the label up: from 1.5 it shows at 0.8 for 0.7 s, then fades for
// another 0.8 s.
tv::Routine Fade(tv::Engine& e, tv::Ref<tv::Text> text, float& alpha, std::function<bool()> shown,
                 std::function<void()> gone) {
  for (;;) {
    const float a = std::clamp(alpha, 0.0f, 0.8f);
    if (text) text->color = tv::Color(1, 1, 1, a);
    alpha -= e.time().deltaTime();
    // While shown() is false the loop goes on and alpha keeps falling below 0.
    if (a <= 0 && shown()) {
      if (gone) gone();
      co_return;
    }
    co_await tv::wait::nextFrame();
  }
}

}  // namespace worldlabel
