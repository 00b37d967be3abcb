/*
 * Checks audio playback by looking at playheads, mixed samples and decoded clips. A World holds
 * one engine with Audio installed and builds sources on their own objects. Sound then advances in
 * one of two ways: engine frames move the playheads, whose times are compared with frames times
 * pitch, or a direct call to mix fills a buffer whose samples are compared with clip values times
 * gains. The decoding tests write or find sound files and load them straight or through a scene.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "support/Paths.h"

using namespace tv;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A one-second mono ramp at 1000 Hz: sample i holds i / 1000, so a mix shows where it read.
std::shared_ptr<AudioClip> ramp(int frames = 1000, int rate = 1000) {
  auto c = AudioClip::create("ramp", frames, 1, rate);
  // The value is i / frames, so it equals the time in seconds only while frames and rate match, as
  // the defaults do.
  for (int i = 0; i < frames; ++i) c->data()[static_cast<size_t>(i)] = static_cast<float>(i) / frames;
  return c;
}

struct World {
  Engine engine;
  Audio* audio = Audio::install(engine);
  AudioSource* source(std::shared_ptr<AudioClip> clip, bool playOnAwake = false) {
    // Set up while inactive, as a scene would, so play-on-awake sees the clip.
    GameObject* go = engine.createObject("speaker");
    go->setActive(false);
    auto* s = go->addComponent<AudioSource>();
    s->playOnAwake = playOnAwake;
    s->clip = std::move(clip);
    // A play-on-awake source starts here, before the caller can set pitch, volume or loop on the
    // returned pointer.
    go->setActive(true);
    return s;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kDt);
  }
};

}  // namespace

TEST(Audio, NegativePitchPlaysBackwardsAndStopsOrWrapsAtTheStart) {
  World w;
  AudioSource* s = w.source(ramp());
  s->pitch = -2;
  s->setTime(0.5f);
  s->play();
  w.frames(6);  // 0.1 s backwards at twice the speed
  EXPECT_NEAR(s->time(), 0.3f, 1e-4f);
  EXPECT_TRUE(s->isPlaying());
  w.frames(10);  // 1/6 s more: 1/3 s of clip, past the start
  EXPECT_FALSE(s->isPlaying()) << "a backwards source reaching 0 stops";
  EXPECT_FLOAT_EQ(s->time(), 0.0f);

  // Looping wraps to the end instead.
  s->loop = true;
  s->setTime(0.1f);
  s->play();
  w.frames(6);
  EXPECT_TRUE(s->isPlaying());
  // 0.1 - 0.2 is -0.1, which the one-second clip length carries round to 0.9.
  EXPECT_NEAR(s->time(), 0.9f, 1e-4f);

  // Played from a standstill with a negative pitch, it starts at the end.
  AudioSource* back = w.source(ramp());
  back->pitch = -1;
  back->play();
  w.frames(3);
  EXPECT_NEAR(back->time(), 1.0f - 3 * kDt, 1e-4f);
}

TEST(Audio, TheNullDevicePlayheadsFollowPitchAndRealTime) {
  World w;
  ASSERT_FALSE(w.audio->hasDevice());
  AudioSource* s = w.source(ramp(), /*playOnAwake*/ true);
  EXPECT_TRUE(s->isPlaying()) << "play on awake";
  w.frames(12);
  EXPECT_NEAR(s->time(), 12 * kDt, 1e-4f);
  s->pitch = 0.5f;
  w.engine.time().setTimeScale(0);  // a rewind stops the world, not the sound
  w.frames(12);
  // Twelve frames at pitch 1 and twelve at 0.5 add up to 18 frames of clip, 0.3 s; had the time
  // scale counted, it would have stayed at 12.
  EXPECT_NEAR(s->time(), 18 * kDt, 1e-4f);
  s->pause();
  w.frames(6);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_NEAR(s->time(), 18 * kDt, 1e-4f);
  s->unPause();
  s->pitch = 0;
  w.frames(6);
  EXPECT_TRUE(s->isPlaying()) << "pitch 0 holds the playhead";
  EXPECT_NEAR(s->time(), 18 * kDt, 1e-4f);
  s->pitch = 1;
  // From 0.3 s the clip has 0.7 s left, 42 frames, so 60 run past its end and the playhead returns
  // to 0.
  w.frames(60);
  EXPECT_FALSE(s->isPlaying()) << "a one-shot clip ends";
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  // Playing again restarts; a set time is where the next play starts.
  s->setTime(0.25f);
  s->play();
  EXPECT_FLOAT_EQ(s->time(), 0.25f);
  // The first play used up the set time, so this one starts from 0 though the source was already
  // playing.
  s->play();
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->timeSamples(), 0);
  // Disabling a source stops it.
  s->play();
  s->setEnabled(false);
  EXPECT_FALSE(s->isPlaying());
}

TEST(Audio, TheMixScalesBySourceGroupListenerAndMute) {
  World w;
  auto one = AudioClip::create("dc", 100, 1, 1000);
  std::fill(one->data().begin(), one->data().end(), 0.8f);
  AudioSource* s = w.source(one);
  s->loop = true;
  s->volume = 0.5f;
  auto music = w.audio->group("Music", "Master");
  music->volume = 0.5f;
  s->outputGroup = music;
  s->play();
  auto* ears = w.engine.createObject("ears")->addComponent<AudioListener>();
  ears->volume = 0.5f;

  // Four stereo frames, left and right interleaved: mix counts frames, so the buffer needs twice
  // that many floats.
  float buf[8];
  w.audio->mix(buf, 4, 1000);
  // 0.8 halved by source, group and listener gives 0.1.
  for (float v : buf) EXPECT_NEAR(v, 0.8f * 0.5f * 0.5f * 0.5f, 1e-6f);
  // The source feeds Music, so silence here shows that a group's mute reaches the groups under it.
  w.audio->group("Master")->mute = true;
  w.audio->mix(buf, 4, 1000);
  for (float v : buf) EXPECT_FLOAT_EQ(v, 0.0f);
  w.audio->group("Master")->mute = false;
  // Stays muted to the end of the test, which leaves the ramp below as the only sound in the mix.
  s->mute = true;
  w.audio->mix(buf, 4, 1000);
  for (float v : buf) EXPECT_FLOAT_EQ(v, 0.0f);

  // Backwards at pitch -2 the mix reads the ramp downward, two samples per output frame.
  AudioSource* r = w.source(ramp());
  r->pitch = -2;
  r->setTime(0.5f);
  r->play();
  w.audio->mix(buf, 4, 1000);
  // Only the listener's 0.5 applies, as the test gives this source no group. At the clip's own
  // rate, pitch -2 reads samples 500, 498, 496 and 494, whose left values land in buf[0], [2], [4]
  // and [6].
  EXPECT_NEAR(buf[0], 0.5f * 0.5f, 1e-5f);
  EXPECT_NEAR(buf[2], 0.498f * 0.5f, 1e-5f);
  EXPECT_NEAR(buf[6], 0.494f * 0.5f, 1e-5f);
  EXPECT_EQ(buf[1], buf[0]) << "mono plays on both sides";
}

TEST(Audio, ClipsDecodeFromFilesMemoryAndSceneFieldsAndBadDataGivesNoClip) {
  namespace fs = std::filesystem;
  fs::path dir = tv::test::scratchDir("tovika-audio");
  fs::create_directories(dir / "sounds");
  // A short stereo WAV written by libsndfile.
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  std::string wav = (dir / "sounds" / "beep.wav").string();
  SNDFILE* f = sf_open(wav.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr);
  std::vector<float> frames(2 * 441);
  for (size_t i = 0; i < frames.size(); i += 2) {
    frames[i] = 0.5f;
    frames[i + 1] = -0.25f;
  }
  // Counts frames, not floats: 441 frames of two channels are the 882 values, and 441 / 22050 Hz
  // is the 0.02 s expected below.
  sf_writef_float(f, frames.data(), 441);
  // Closing completes the file on disk, so it has to come before the clip is loaded.
  sf_close(f);

  Log log;
  log.setEcho(false);
  auto clip = AudioClip::loadFile(wav, &log);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_EQ(clip->samples(), 441);
  EXPECT_NEAR(clip->length(), 0.02f, 1e-6f);
  // Frame 10, channel 1. The tolerance leaves room for rounding to 16 bits, a step of about
  // 0.00003.
  EXPECT_NEAR(clip->sample(10, 1), -0.25f, 1e-3f);

  std::ifstream in(wav, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  auto fromMemory = AudioClip::loadMemory(bytes, "beep", &log);
  ASSERT_TRUE(fromMemory);
  EXPECT_EQ(fromMemory->samples(), 441);

  // Damaged or foreign data: a log line and no clip.
  std::ofstream(dir / "sounds" / "broken.wav", std::ios::binary) << "RIFF\x10\0\0\0WAVEjunkjunkjunk";
  EXPECT_FALSE(AudioClip::loadFile((dir / "sounds" / "broken.wav").string(), &log));
  EXPECT_FALSE(AudioClip::loadMemory(std::string("\x89PNG\r\n\x1a\n not a sound", 20), "png", &log));
  EXPECT_FALSE(AudioClip::loadMemory(bytes.substr(0, 30), "cut", &log));
  EXPECT_FALSE(AudioClip::loadFile((dir / "nothing.wav").string(), &log));
  EXPECT_GE(log.lines().size(), 4u);

  // A scene names a clip by resource path and a group by name.
  EngineOptions o;
  // Resource paths are relative to this directory and carry no extension: sounds/beep finds
  // sounds/beep.wav.
  o.assetDir = dir.string();
  Engine e(o);
  Audio* audio = Audio::install(e);
  Scene* scene = e.scenes().createScene("s");
  auto desc = Json::parse(R"({"children": [{"name": "Speaker", "components": [
      {"type": "AudioSource", "fields": {"clip": "sounds/beep", "volume": 0.25, "pitch": -1, "loop": true,
                                         "playOnAwake": false, "outputGroup": "Music"}},
      {"type": "AudioSource", "fields": {"clip": "sounds/missing"}}]}]})");
  ASSERT_TRUE(e.scenes().instantiateDescription(desc, scene, nullptr, "s"));
  auto sources = e.findObjectsOfType<AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  ASSERT_TRUE(sources[0]->clip);
  EXPECT_EQ(sources[0]->clip->name, "beep");
  EXPECT_EQ(sources[0]->clip, AudioClip::fromResources(e, "sounds/beep")) << "decoded once";
  EXPECT_FLOAT_EQ(sources[0]->volume, 0.25f);
  EXPECT_EQ(sources[0]->outputGroup, audio->group("Music"));
  EXPECT_FALSE(sources[0]->isPlaying());
  EXPECT_FALSE(sources[1]->clip);
  EXPECT_TRUE(e.log().contains("sounds/missing"));
  fs::remove_all(dir);
}

TEST(Audio, ACopyOfASpeakerKeepsItsSourceAndSettings) {
  World w;
  AudioSource* s = w.source(ramp());
  s->volume = 0.3f;
  s->loop = true;
  GameObject* copy = w.engine.clone(s->gameObject());
  ASSERT_TRUE(copy);
  auto* c = copy->getComponent<AudioSource>();
  ASSERT_TRUE(c) << "a source added in code is still copied";
  // Pointer equality: the copy shares the clip and does not duplicate its samples.
  EXPECT_EQ(c->clip, s->clip);
  EXPECT_FLOAT_EQ(c->volume, 0.3f);
  EXPECT_TRUE(c->loop);
  c->play();
  w.frames(3);
  EXPECT_NEAR(c->time(), 3 * kDt, 1e-4f) << "the copy signs in with the mixer";
}

// The game's generated sounds are all there and all decode.
TEST(Audio, TheGeneratedSoundsDecode) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(TOVIKA_FIXTURE_DIR).parent_path().parent_path() / "assets" / "sounds";
  if (!fs::exists(dir)) GTEST_SKIP() << "no generated sounds";
  Log log;
  log.setEcho(false);
  int n = 0;
  for (auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".wav") continue;
    auto clip = AudioClip::loadFile(entry.path().string(), &log);
    ASSERT_TRUE(clip) << entry.path();
    EXPECT_GT(clip->length(), 0.01f) << entry.path();
    ++n;
  }
  // Also fails if the directory exists but holds fewer than twenty sounds.
  EXPECT_GE(n, 20);
}
