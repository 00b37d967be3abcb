/*
 * Keeps the lists of enabled sources and listeners, mixes the sources to stereo floats and queues
 * the result to an SDL device. At the end of a frame endFrame() first mixes from the current
 * playheads and then advances them, so the order of the two matters. Without a device the mixing
 * is skipped and the playheads still move. Mixer groups are made by name and kept in a map, and
 * their volumes multiply up the parent chain.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace tv {

namespace {
constexpr int kBytesPerFrame = 2 * sizeof(float);
constexpr double kPrefillSeconds = 0.05;    // covers a late frame without a gap
constexpr double kMaxQueuedSeconds = 0.25;  // beyond this the loop runs ahead of the device
}  // namespace

float AudioMixerGroup::effectiveVolume() const {
  float v = 1;
  int depth = 0;
  // A mute anywhere up the chain silences the group; otherwise volumes multiply, so 0.5 inside 0.8
  // gives 0.4. The depth limit ends the walk if parents form a loop.
  for (const AudioMixerGroup* g = this; g && depth < 32; g = g->parent.get(), ++depth) {
    if (g->mute) return 0;
    v *= std::clamp(g->volume, 0.0f, 1.0f);
  }
  return v;
}

bool FieldCodec<std::shared_ptr<AudioMixerGroup>>::read(const Json& j, std::shared_ptr<AudioMixerGroup>& out,
                                                        BindContext& ctx) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (!j.is_string()) return false;
  Audio* a = ctx.engine ? ctx.engine->service<Audio>() : nullptr;
  // With no audio server the name still yields a group, but a separate one for each field read,
  // not a shared one.
  out = a ? a->group(j.get<std::string>()) : std::make_shared<AudioMixerGroup>(j.get<std::string>());
  return true;
}

Audio* Audio::install(Engine& engine, bool openDevice) {
  // A second call returns the existing server and ignores openDevice.
  if (Audio* a = engine.service<Audio>()) return a;
  Audio* a = engine.addService(std::make_unique<Audio>(engine, openDevice));
  // Sources and listeners already switched on sign in now.
  for (AudioSource* s : engine.findObjectsOfType<AudioSource>())
    if (s->isActiveAndEnabled()) a->add(s);
  for (AudioListener* l : engine.findObjectsOfType<AudioListener>())
    if (l->isActiveAndEnabled()) a->add(l);
  return a;
}

Audio::Audio(Engine& engine, bool openDevice) : engine_(engine) {
  if (!openDevice) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine_.log().warn(std::string("audio: no sound system (") + SDL_GetError() + "); using the null device");
    return;
  }
  sdlAudio_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  // SDL may pick another frequency, so the rate is read back from `have`. Format and channels may
  // not change, which keeps the device on the stereo floats that mix() writes.
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (dev == 0) {
    engine_.log().warn(std::string("audio: no sound device (") + SDL_GetError() + "); using the null device");
    return;
  }
  device_ = dev;
  rate_ = have.freq;
  const char* driver = SDL_GetCurrentAudioDriver();
  deviceName_ = driver ? driver : "sdl";
  // SDL opens devices paused; this starts playback.
  SDL_PauseAudioDevice(dev, 0);
  engine_.log().info("audio: " + deviceName_ + " at " + std::to_string(rate_) + " Hz");
}

Audio::~Audio() { closeDevice(); }

void Audio::closeDevice() {
  // Runs from both shutdown() and the destructor; clearing the fields makes the second call do
  // nothing.
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  sdlAudio_ = false;
}

void Audio::shutdown(Engine&) { closeDevice(); }

std::shared_ptr<AudioMixerGroup> Audio::group(const std::string& name, const std::string& parent) {
  auto& g = groups_[name];
  if (!g) g = std::make_shared<AudioMixerGroup>(name);
  // The first parent given stays, and later ones are ignored. The recursive call may insert into
  // the map, but std::map keeps `g` valid.
  if (!parent.empty() && parent != name && !g->parent) g->parent = group(parent);
  return g;
}

float Audio::listenerVolume() const {
  // The listener that signed in first sets the volume; with none, sound plays at full.
  return listeners_.empty() ? 1.0f : std::clamp(listeners_.front()->volume, 0.0f, 1.0f);
}

void Audio::add(AudioSource* s) {
  if (s && std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}
void Audio::remove(AudioSource* s) { std::erase(sources_, s); }
void Audio::add(AudioListener* l) {
  if (l && std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}
void Audio::remove(AudioListener* l) { std::erase(listeners_, l); }

void Audio::mix(float* stereo, int frames, int rate) const {
  if (frames <= 0) return;
  std::fill(stereo, stereo + 2 * frames, 0.0f);
  const float overall = listenerVolume() * std::clamp(masterVolume, 0.0f, 1.0f);
  if (overall <= 0) return;
  for (const AudioSource* s : sources_)
    if (s->isPlaying()) s->mixInto(stereo, frames, rate, s->gain() * overall);
  // Clamped after summing, since several sources together can exceed the range: 0.7 and 0.6 add up
  // to 1.3 and come out as 1.
  for (int i = 0; i < 2 * frames; ++i) stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
}

void Audio::advance(float realDt) {
  // Written as a negated test so that a NaN step is refused along with zero and negative ones.
  if (pause || !(realDt > 0)) return;
  // A copy: a source may be switched off by what it finishes, never by this loop, but be safe.
  // Kept between frames, so copying allocates nothing once it has grown.
  advancing_.assign(sources_.begin(), sources_.end());
  for (AudioSource* s : advancing_) s->advance(realDt);
}

void Audio::endFrame(Engine& engine) {
  const float dt = engine.time().unscaledDeltaTime();
  if (device_ && !pause && dt > 0) {
    // The part of a device frame that doesn't fit is carried over, so rounding doesn't build up
    // into drift. A want of 736.47 mixes 736 and carries 0.47.
    double want = dt * rate_ + carry_;
    int n = static_cast<int>(std::floor(want));
    carry_ = want - n;
    double queued = static_cast<double>(SDL_GetQueuedAudioSize(device_)) / kBytesPerFrame / rate_;
    // An empty queue means the device has run dry or just started, so a cushion of silence goes in
    // first: 2400 frames at 48000 Hz.
    if (queued <= 0) {
      std::vector<float> silence(static_cast<size_t>(kPrefillSeconds * rate_) * 2, 0.0f);
      SDL_QueueAudio(device_, silence.data(), static_cast<Uint32>(silence.size() * sizeof(float)));
    }
    // With too much queued, this stretch is dropped while the playheads still advance below, which
    // keeps the delay from growing.
    if (queued < kMaxQueuedSeconds && n > 0) {
      buffer_.resize(static_cast<size_t>(n) * 2);
      mix(buffer_.data(), n, rate_);
      SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
    }
  }
  advance(dt);
}

}  // namespace tv
