/*
 * Moves mouth and eyelid objects by blending their local positions, and measures how loud an audio
 * source is at its playhead. start must run first, since it records the mouth's rest pose and
 * fills in the eyelid heights that Blink aims for. update works on the mouth alone and Blink on
 * the lids alone, but both draw from noise_.
 */
#include "story/FaceMovement.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(FaceMovement) {
  r.field("mouthLow", &FaceMovement::mouthLow);
  r.field("mouthHigh", &FaceMovement::mouthHigh);
  r.field("eyeLHigh", &FaceMovement::eyeLHigh);
  r.field("eyeLLow", &FaceMovement::eyeLLow);
  r.field("eyeRHigh", &FaceMovement::eyeRHigh);
  r.field("eyeRLow", &FaceMovement::eyeRLow);
  r.field("aud", &FaceMovement::aud);
}

namespace {
struct Lid {
  float x, z;
};
constexpr Lid kLHigh{-8.980788f, 0}, kLLow{-8.876785f, 0}, kRHigh{-6.291748f, -6.739602f}, kRLow{-5.66086f, -6.781641f};
}  // namespace

void FaceMovement::start() {
  if (mouthLow) mouthLow_def = mouthLow->transform().localPosition();
  if (mouthHigh) mouthHigh_def = mouthHigh->transform().localPosition();
  // The open pose is an offset from wherever the part stood at start: 3 units down for the lower
  // part, 3 up for the upper.
  mouthLow_open = mouthLow_def + tv::Vec3(0, -3, 0);
  mouthHigh_open = mouthHigh_def + tv::Vec3(0, 3, 0);
  eyeHighClosedL = -1.4f;
  eyeHighOpenL = -5.065393e-16f;
  eyeLowClosedL = -1.43f;
  eyeLowOpenL = -3.038762f;
  eyeHighClosedR = -2.09f;
  eyeHighOpenR = 0.61455f;
  eyeLowClosedR = -0.35f;
  eyeLowOpenR = -2.311f;
}

void FaceMovement::update() {
  tv::Random& rng = noise_;
  // Each part takes its own draw, so the two halves of the mouth open by unrelated amounts in the
  // same frame.
  if (mouthLow) mouthLow->transform().setLocalPosition(tv::math::lerp(mouthLow_def, mouthLow_open, rng.value()));
  if (mouthHigh) mouthHigh->transform().setLocalPosition(tv::math::lerp(mouthHigh_def, mouthHigh_open, rng.value()));
}

tv::Routine FaceMovement::Blink() {
  const auto move = [](const tv::Ref<tv::GameObject>& lid, Lid at, float h, float i) {
    if (!lid) return;
    tv::Transform& t = lid->transform();
    // The blend starts from the lid's current position, not from a stored start, so the steps
    // compound. With i running 0, 0.1 up to 0.9, the first step moves nothing and the distance
    // left at the end is 0.9 * 0.8 * ... * 0.1, about 0.04 percent.
    t.setLocalPosition(tv::math::lerp(t.localPosition(), tv::Vec3(at.x, h, at.z), i));
  };
  for (int phase = 0; phase < 2; ++phase) {
    const bool closing = phase == 0;
    for (float i = 0; i < 1; i += 0.1f) {
      co_await tv::wait::endOfFrame();
      move(eyeLHigh, kLHigh, closing ? eyeHighClosedL : eyeHighOpenL, i);
      move(eyeLLow, kLLow, closing ? eyeLowClosedL : eyeLowOpenL, i);
      move(eyeRHigh, kRHigh, closing ? eyeHighClosedR : eyeHighOpenR, i);
      move(eyeRLow, kRLow, closing ? eyeLowClosedR : eyeLowOpenR, i);
    }
  }
  co_await tv::wait::seconds(noise_.range(1.0f, 5.0f));
  co_await tv::wait::nextFrame();
  // Each blink ends by launching the next as a new routine, after a random pause of 1 to 5
  // seconds.
  startRoutine(Blink());
}

float FaceMovement::GetAveragedVolume() {
  // The 256 samples of channel 0 at the playhead, as the listener hears them.
  if (!aud || !aud->clip || aud->clip->channels() <= 0) return 0;
  const auto& d = aud->clip->data();
  const int ch = aud->clip->channels();
  const int at = aud->timeSamples();
  float sum = 0;
  for (size_t i = 0; i < spectrum.size(); ++i) {
    // Samples are interleaved by channel, so channel 0 of frame n sits at n * ch: in stereo,
    // playhead 1000 and i = 2 read index 2004. Frames past the end count as 0, yet the mean is
    // still taken over the full buffer.
    const size_t idx = static_cast<size_t>(at + static_cast<int>(i)) * static_cast<size_t>(ch);
    spectrum[i] = idx < d.size() ? d[idx] * aud->gain() : 0;
    sum += std::fabs(spectrum[i]);
  }
  return sum / static_cast<float>(spectrum.size());
}
