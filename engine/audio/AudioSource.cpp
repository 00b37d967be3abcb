/*
 * Keeps one main playhead and a list of overlapping one-shots, counted in clip frames and moved by
 * the same pitch. Control calls set the state, advance moves the playheads by elapsed time, and
 * mixInto reads them without changing them, so a buffer looks ahead from the current position.
 * Both paths share step, which decides whether a sound goes on, wraps or ends. The source is
 * registered with the audio service while enabled.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace tv {

AudioSource::AudioSource() { setTypeName(*this, "AudioSource"); }

// A NaN or infinite pitch becomes 0, which holds the playheads and mixes nothing.
float AudioSource::clampedPitch() const { return std::isfinite(pitch) ? std::clamp(pitch, -3.0f, 3.0f) : 0.0f; }

void AudioSource::play() {
  if (!clip) {
    engine().log().warn("audio: \"" + gameObject()->name + "\" has no clip to play");
    return;
  }
  // A position set beforehand survives one play; a second play without a new seek starts over.
  if (!seeked_) pos_ = clampedPitch() < 0 ? clip->samples() : 0;
  playing_ = true;
  paused_ = false;
  seeked_ = false;
}

void AudioSource::pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void AudioSource::unPause() {
  if (!paused_) return;
  playing_ = true;
  paused_ = false;
}

void AudioSource::stop() {
  playing_ = false;
  paused_ = false;
  seeked_ = false;
  pos_ = 0;
  oneShots_.clear();
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
  if (!shot) {
    engine().log().warn("audio: \"" + gameObject()->name + "\" was given no clip for a one-shot");
    return;
  }
  double start = clampedPitch() < 0 ? shot->samples() : 0;
  oneShots_.push_back(Voice{std::move(shot), start, volumeScale});
}

float AudioSource::time() const {
  return clip && clip->frequency() > 0 ? static_cast<float>(pos_ / clip->frequency()) : 0.0f;
}

void AudioSource::setTime(float seconds) {
  seeked_ = true;
  double frames = clip ? static_cast<double>(seconds) * clip->frequency() : 0.0;
  pos_ = clip && std::isfinite(frames) ? std::clamp(frames, 0.0, static_cast<double>(clip->samples())) : 0.0;
}

int AudioSource::timeSamples() const { return static_cast<int>(pos_); }

void AudioSource::setTimeSamples(int frames) {
  int len = clip ? clip->samples() : 0;
  pos_ = std::clamp(frames, 0, len);
  seeked_ = true;
}

// Moves a playhead; false once a non-looping sound has run off either end.
bool AudioSource::step(double& pos, double delta, int frames, bool loop) {
  pos += delta;
  const double len = frames;
  if (pos >= 0 && pos < len) return true;
  if (pos == len && delta < 0) return true;  // a backwards start sits on the end
  if (!loop || len <= 0) return false;
  // fmod keeps the sign: in a 100-frame loop 105 becomes 5, while -7 stays -7 and needs the added
  // length to reach 93.
  pos = std::fmod(pos, len);
  if (pos < 0) pos += len;
  return true;
}

// Time becomes clip frames through the clip's own rate: 0.5 s at pitch 2 and 44100 Hz moves 44100
// frames. A one-shot that ends drops its clip, which marks it for the erase after the loop.
void AudioSource::advance(float realDt) {
  const double p = clampedPitch();
  if (playing_ && clip) {
    if (!step(pos_, p * realDt * clip->frequency(), clip->samples(), loop)) {
      playing_ = false;
      seeked_ = false;
      pos_ = 0;
    }
  }
  for (auto& v : oneShots_)
    if (!step(v.pos, p * realDt * v.clip->frequency(), v.clip->samples(), false)) v.clip.reset();
  std::erase_if(oneShots_, [](const Voice& v) { return !v.clip; });
}

float AudioSource::gain() const {
  if (mute) return 0;
  float g = std::clamp(volume, 0.0f, 1.0f);
  if (outputGroup) g *= outputGroup->effectiveVolume();
  return g;
}

// Adds to the buffer instead of overwriting it, so sounds sum. The playhead is a copy; the
// caller's stays put.
void AudioSource::render(const AudioClip& c, double pos, double stepPerFrame, bool loop, float gain, float* stereo,
                         int frames) {
  const int len = c.samples();
  if (len <= 0 || gain <= 0) return;
  const bool mono = c.channels() == 1;
  for (int i = 0; i < frames; ++i) {
    // Blends two neighbouring samples: position 2.25 takes 0.75 of frame 2 and 0.25 of frame 3.
    int i0 = static_cast<int>(std::floor(pos));
    float t = static_cast<float>(pos - i0);
    int i1 = i0 + 1;
    if (loop && i1 >= len) i1 -= len;
    float l = c.sample(i0, 0) * (1 - t) + c.sample(i1, 0) * t;
    float r = mono ? l : c.sample(i0, 1) * (1 - t) + c.sample(i1, 1) * t;
    stereo[2 * i] += l * gain;
    stereo[2 * i + 1] += r * gain;
    if (!step(pos, stepPerFrame, len, loop)) break;
  }
}

// Mute and group volume from gain() are not applied here; `g` is used as given. A 24000 Hz clip at
// pitch 1 steps 0.5 clip frames per frame of 48000 Hz output.
void AudioSource::mixInto(float* stereo, int frames, int rate, float g) const {
  if (rate <= 0 || g <= 0) return;
  const double p = clampedPitch();
  if (p == 0) return;
  if (playing_ && clip) render(*clip, pos_, p * clip->frequency() / rate, loop, g, stereo, frames);
  for (const auto& v : oneShots_)
    render(*v.clip, v.pos, p * v.clip->frequency() / rate, false, g * v.scale, stereo, frames);
}

void AudioSource::onEnable() {
  if (Audio* a = engine().service<Audio>()) a->add(this);
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
  stop();
  if (Audio* a = engine().service<Audio>()) a->remove(this);
}

void AudioSource::onDestroy() {
  if (Audio* a = engine().service<Audio>()) a->remove(this);
}

TOVIKA_COMPONENT_NAMED(tv::AudioSource, AudioSource) {
  r.field("clip", &tv::AudioSource::clip);
  r.field("volume", &tv::AudioSource::volume);
  r.field("pitch", &tv::AudioSource::pitch);
  r.field("loop", &tv::AudioSource::loop);
  r.field("playOnAwake", &tv::AudioSource::playOnAwake);
  r.field("mute", &tv::AudioSource::mute);
  r.field("outputGroup", &tv::AudioSource::outputGroup);
}

}  // namespace tv
