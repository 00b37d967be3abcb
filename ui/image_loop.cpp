/*
 * Loads the numbered frames, shows the first at once and lets a routine step through the rest in a
 * circle. start must fill loop before Play begins, since Play indexes it without a check.
 */
#include "ui/image_loop.h"

#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(image_loop) { r.field("frame_time", &image_loop::frame_time); }

void image_loop::start() {
  tv::Resources& res = engine().resources();
  // The set's frames are numbered files in its folder, from 0.
  loop.clear();
  for (int i = 0;; ++i) {
    const std::string path = std::string(kFrames) + "/" + std::to_string(i);
    // The first missing number ends the search: files 0, 1 and 3 give two frames.
    if (res.resolve(path, {".png", ".jpg"}).empty()) break;
    if (auto s = tv::Sprite::load(res, path)) loop.push_back(s);
  }
  img = tv::Ref<tv::Image>(getComponent<tv::Image>());
  if (loop.empty()) {
    engine().log().warn("image_loop: no frames under \"" + std::string(kFrames) + "\"");
    return;
  }
  if (img) img->sprite = loop[0];
  startRoutine(Play());
}

tv::Routine image_loop::Play() {
  for (;;) {
    if (img) img->sprite = loop[frame];
    co_await tv::wait::seconds(frame_time);
    // Three frames run 0, 1, 2, 0. An empty loop never gets here, because start returns first.
    frame = (frame + 1) % static_cast<int>(loop.size());
  }
}
