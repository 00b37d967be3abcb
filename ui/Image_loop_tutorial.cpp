/*
 * Steps through a list of sprites on unscaled time, so it plays on while the game clock is
 * stopped, and records when enough of the list has been seen.
 */
#include "ui/Image_loop_tutorial.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(Image_loop_tutorial) {
  r.field("loop", &Image_loop_tutorial::loop);
  r.field("frame_time", &Image_loop_tutorial::frame_time);
  r.field("exitIcon_textComp", &Image_loop_tutorial::exitIcon_textComp);
}

void Image_loop_tutorial::start() {
  img = getComponent<tv::Image>();
  if (exitIcon_textComp) exitIcon_textComp->text = "-";
  if (img && !loop.empty()) img->sprite = loop[0];
}

void Image_loop_tutorial::update() {
  timer += engine().time().unscaledDeltaTime();
  if (timer <= frame_time || loop.empty()) return;
  // Time left over is dropped, so a long frame advances one picture, not several.
  timer = 0;
  if (frame >= static_cast<int>(loop.size())) frame = 0;
  if (img) img->sprite = loop[static_cast<size_t>(frame)];
  frame = (frame + 1) % static_cast<int>(loop.size());
  // The frame is already advanced here: with 8 pictures the limit is 2, so the mark turns once
  // picture 2 is up and frame is 3.
  if (frame > static_cast<int>(loop.size()) / 4) {
    playedOnce = true;
    if (exitIcon_textComp) exitIcon_textComp->text = "X";
  }
}
