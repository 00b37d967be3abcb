/*
 * Follows the main camera and reads its own render texture into a ring of pictures, with a capture
 * time for each slot. start makes the slots before it starts captureLoop, which then alternates
 * between capturing and rebuilding the list of filled slots.
 */
#include "core/RewindScreenshotObj.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderCodecs.h"
#include "engine/render/RenderService.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(RewindScreenshotObj) { r.field("thisCamRT", &RewindScreenshotObj::thisCamRT); }

void RewindScreenshotObj::start() {
  numArray.assign(kSlots, 0.0f);
  // Without a render texture the pictures are 0 by 0 and capture reads no pixels.
  const int w = thisCamRT ? thisCamRT->width() : 0, h = thisCamRT ? thisCamRT->height() : 0;
  textureArray.clear();
  for (int i = 0; i < kSlots; ++i) textureArray.push_back(std::make_shared<tv::Texture>(w, h));
  startRoutine(captureLoop());
}

void RewindScreenshotObj::capture() {
  tv::Engine& e = engine();
  tv::Camera* own = getComponent<tv::Camera>();
  if (tv::Camera* main = tv::Camera::main(e)) {
    transform()->setPosition(main->transform()->position());
    transform()->setRotation(main->transform()->rotation());
  }
  if (own) own->orthographicSize = 14;
  // Adds up the planned intervals rather than reading a clock.
  runningTime += captureInterval;
  numArray[static_cast<size_t>(slot)] = runningTime;
  tv::Texture& picture = *textureArray[static_cast<size_t>(slot)];
  if (thisCamRT)
    if (tv::RenderService* rs = tv::RenderService::of(e)) rs->readPixels(*thisCamRT, picture);
  ++slot;
  ++captures;
  if (slot >= kSlots) {
    // Keep every other capture time in the first half and go on at half the rate.
    for (int i = 0; i < kSlots / 2; ++i) numArray[static_cast<size_t>(i)] = numArray[static_cast<size_t>(2 * i)];
    // After the first 240 captures the interval goes from 0.03 to 0.06 and writing resumes at slot
    // 120.
    slot = kSlots / 2;
    captureInterval *= 2;
  }
}

tv::Routine RewindScreenshotObj::captureLoop() {
  co_await tv::wait::realSeconds(kStartDelay);
  while (true) {
    capture();
    co_await tv::wait::realSeconds(captureInterval * 0.5f);
    textureArray_omitNew.clear();
    for (int i = 0; i < kSlots; ++i) {
      // Times rise up to the newest capture, so the first one that does not rise marks a slot not
      // yet rewritten: 0.03, 0.06, 0.09, 0 lists three pictures.
      if (i > 0 && numArray[static_cast<size_t>(i)] <= numArray[static_cast<size_t>(i - 1)]) break;
      textureArray_omitNew.push_back(textureArray[static_cast<size_t>(i)]);
    }
    co_await tv::wait::realSeconds(captureInterval * 0.5f);
  }
}
