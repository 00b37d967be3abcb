// The sound hub, the cross-faded ambience and the music that lives across scene loads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Ambience_B.h"
#include "core/AudioScript.h"
#include "core/BGM_Manager.h"
#include "core/PrefKeys.h"
#include "engine/app/Launcher.h"
#include "engine/audio/Audio.h"
#include "support/AvatarWorld.h"
#include "support/LevelWorld.h"

using namespace tv::test;

namespace {
// The length becomes a whole number of samples, with any fraction cut off: 0.2 s at the default
// rate of 1000 gives 200 samples, and a 20 s ambience clip still needs just 20000.
std::shared_ptr<tv::AudioClip> clip(float seconds, int rate = 1000) {
  return tv::AudioClip::create("tone", static_cast<int>(seconds * static_cast<float>(rate)), 1, rate);
}

// A level with the hub's twelve sounds in their fixed order and the two ambience sources.
struct HubWorld : AvatarWorld {
  std::vector<tv::AudioSource*> kids;
  tv::AudioSource *bgm = nullptr, *ambA = nullptr, *ambB = nullptr;
  AudioScript* hub_ = nullptr;
  Ambience_B* amb = nullptr;

  // The preferences are written before build(), so the scripts find the saved checkpoint and
  // volume when they start. The twelve sounds are created first and become children 0 to 11, with
  // the ambience pair after them as 12 and 13. Creating anything else under the folder earlier
  // would shift the child indices by which the hub picks its sources.
  explicit HubWorld(int checkpoint = 0, bool withMusic = true, float ambienceSeconds = 20) {
    tv::Audio::install(e());
    PrefKeys::combinedLoadPoint.set(e().prefs(), checkpoint);
    PrefKeys::BGM_volume.set(e().prefs(), 0.6f);
    tv::GameObject* folder = make("AudioFolder", "AudioFolder");
    for (int i = 0; i < 12; ++i) kids.push_back(source("Sound" + std::to_string(i), &folder->transform(), 0.2f));
    ambA = source("AmbA", &folder->transform(), ambienceSeconds);
    ambB = source("AmbB", &folder->transform(), ambienceSeconds);
    hub_ = folder->addComponent<AudioScript>();
    amb = folder->addComponent<Ambience_B>();
    amb->asourceA = ambA;
    amb->asourceB = ambB;
    if (withMusic) {
      bgm = make("Music", "BGM")->addComponent<tv::AudioSource>();
      bgm->playOnAwake = false;
      bgm->volume = 0.1f;
    }
    build();
  }
  tv::AudioSource* source(const std::string& name, tv::Transform* parent, float seconds) {
    auto* s = e().createObject(name, parent)->addComponent<tv::AudioSource>();
    s->playOnAwake = false;
    s->clip = clip(seconds);
    return s;
  }
  // The clips last 0.2 s, so without this a sound from an earlier call would still count as
  // playing at the next check. The ambience pair and the music are left alone.
  void stopAll() {
    for (auto* s : kids) s->stop();
  }
};
}  // namespace

TEST(AudioHub, FirstFrameLoopsTheAmbienceFromARandomSpotAndFadesItIn) {
  HubWorld w;
  tv::AudioSource* ambience = w.kids[AudioScript::kAmbience];
  w.frames(1);
  EXPECT_TRUE(ambience->isPlaying());
  EXPECT_TRUE(ambience->loop);
  std::vector<float> seen{ambience->volume};
  for (int i = 0; i < 12; ++i) {
    w.frames(1);
    seen.push_back(ambience->volume);
  }
  // One tenth more each physics step, from 0 up to 1, then left alone.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
  EXPECT_NEAR(seen[1] - seen[0], 0.1f, 1e-5f);
  // Two levels started at different random spots.
  HubWorld other;
  // Seeded before the first frame, in which the hub picks its start spot. The other level has by
  // now played twelve frames longer, 12 / 60 = 0.2 s or one full loop of the clip, so the extra
  // running time is not what sets the two positions apart.
  other.e().random().setSeed(99);
  other.frames(1);
  EXPECT_NE(ambience->time(), other.kids[AudioScript::kAmbience]->time());
}

TEST(AudioHub, MusicFadesToTheSavedVolumeOnlyPastTheFirstCheckpoint) {
  struct Case {
    int checkpoint;
    float expected;
  } cases[] = {{0, 0.1f}, {4, 0.6f}};
  for (const Case& c : cases) {
    HubWorld w(c.checkpoint);
    w.frames(5);
    if (c.checkpoint > 0) {
      EXPECT_GT(w.bgm->volume, 0.1f);
    }
    w.frames(110);
    EXPECT_NEAR(w.bgm->volume, c.expected, 1e-4f) << "checkpoint " << c.checkpoint;
    // Checked for checkpoint 0 as well: there the volume stayed put although the hub had found the
    // music.
    EXPECT_EQ(w.hub_->BGM_Source.get(), w.bgm);
  }
  // Without a music object the hub only skips the fade.
  HubWorld quiet(4, false);
  quiet.frames(120);
  EXPECT_FALSE(quiet.hub_->BGM_Source);
}

TEST(AudioHub, MirrorNotesTakeTurnsAcrossEveryMirror) {
  HubWorld w;
  w.frames(1);
  // The hub keeps the turn, as the call names no mirror, and the fifth call wraps round to note 1.
  // The four notes sit in neighbouring children from kMirrorA on.
  const int expectedNote[] = {1, 2, 3, 4, 1};
  for (int note : expectedNote) {
    w.stopAll();
    w.hub_->PlayMirrorSound();
    for (int n = 1; n <= 4; ++n)
      EXPECT_EQ(w.kids[static_cast<size_t>(AudioScript::kMirrorA + n - 1)]->isPlaying(), n == note) << note;
  }
}

TEST(AudioHub, TypingRestartsTheClickEachCallAndTheOtherSoundsPlayTheirChild) {
  HubWorld w;
  tv::AudioSource* typing = w.kids[AudioScript::kTyping];
  w.frames(1);
  // Two frames use about 0.033 s of the 0.2 s clip, so from the second round on the click is still
  // sounding when it is asked for again. If the call let it run on, the second round would end at
  // four frames, not two.
  for (int i = 0; i < 5; ++i) {
    w.hub_->PlayTyping();
    EXPECT_FLOAT_EQ(typing->time(), 0.0f);
    w.frames(2);
    EXPECT_NEAR(typing->time(), 2 * kDt, 1e-3f) << "one click, not layered ones";
  }
  w.hub_->PlayFileCollected();
  w.hub_->PlayFinishedRingSound();
  EXPECT_TRUE(w.kids[AudioScript::kFileCollected]->isPlaying());
  EXPECT_TRUE(w.kids[AudioScript::kFinishedRing]->isPlaying());
  EXPECT_EQ(w.hub_->Return_GridGame_Asource(), w.kids[AudioScript::kGridGame]);
  w.hub_->Play_MinigameComplete();  // no source set in this level: nothing happens
}

TEST(AudioHub, OneDeathSoundPerDeathAndARestartReArmsIt) {
  HubWorld w;
  tv::AudioSource* death = w.kids[AudioScript::kDeath];
  tv::AudioSource* ambience = w.kids[AudioScript::kAmbience];
  w.frames(2);
  for (int life = 0; life < 2; ++life) {
    w.avatar->KiledByTurret();
    w.frames(1);
    EXPECT_TRUE(death->isPlaying()) << "life " << life;
    EXPECT_FALSE(ambience->isPlaying());
    // The 0.2 s clip ends and is not played again while the avatar stays dead.
    int playingFrames = 0;
    // The clip is 12 frames long, which bounds the count. Together with the frame before, 141
    // frames have now passed since the death, short of the restart that follows 150 dying steps.
    for (int i = 0; i < 140; ++i) {
      w.frames(1);
      playingFrames += death->isPlaying() ? 1 : 0;
    }
    EXPECT_LE(playingFrames, 12);
    EXPECT_FALSE(w.avatar->alive);
    // The level restarts itself 2.5 s after the death.
    w.frames(15);
    ASSERT_TRUE(w.avatar->alive);
    EXPECT_FALSE(w.hub_->deathPlayed);
    EXPECT_TRUE(ambience->isPlaying());
    EXPECT_TRUE(ambience->loop);
    EXPECT_FALSE(death->isPlaying());
  }
}

TEST(AudioHub, AHubWithMissingChildrenLogsAndStaysQuiet) {
  AvatarWorld w;
  tv::GameObject* folder = w.make("AudioFolder", "AudioFolder");
  auto* hub = folder->addComponent<AudioScript>();
  w.build();
  w.frames(2);
  EXPECT_TRUE(w.e().log().contains("sound hub: no audio source at child 0"));
  hub->PlayTyping();
  hub->PlayMirrorSound();
  // Reset comes before the death, so the flag checked at the end was set by the death. It is set
  // even though there is no source to play.
  hub->Reset();
  w.avatar->KiledByTurret();
  w.frames(2);
  EXPECT_TRUE(hub->deathPlayed);
}

TEST(Ambience, SourcesTakeTurnsFadingInDuringTheOthersLastSeconds) {
  // A 20 s clip: elsewhere the other source comes in 8 s before the end, in the ending 2.5 s.
  struct Case {
    int buildIndex;
    float volume, buffer;
  } cases[] = {{-1, 0.15f, 8}, {Ambience_B::kEndingScene, 1, 2.5f}, {Ambience_B::kIntroScene, 0.5f, 8}};
  for (const Case& c : cases) {
    constexpr float L = 20;
    HubWorld w(0, true, L);
    // Must be set before the first frame, in which Ambience_B takes its volume and buffer from the
    // scene index.
    w.e().scenes().activeScene()->buildIndex = c.buildIndex;
    w.frames(1);
    EXPECT_FLOAT_EQ(w.amb->volume, c.volume);
    EXPECT_FLOAT_EQ(w.amb->repeatBufferTime, c.buffer);
    EXPECT_TRUE(w.ambA->isPlaying());
    EXPECT_FLOAT_EQ(w.ambB->volume, 0.0f);
    // With the 8 s buffer this is (20 - 8 - 0.1) * 60, about 714 frames or 11.9 s, just before B
    // is due at 12 s. One frame has already run, hence the minus one. The 12 frames after that
    // lead to 12.1 s, where both sources sound.
    const int before = static_cast<int>((L - c.buffer - 0.1f) * 60);
    w.frames(before - 1);
    EXPECT_FALSE(w.ambB->isPlaying()) << c.buildIndex;
    w.frames(12);
    EXPECT_TRUE(w.ambB->isPlaying()) << c.buildIndex;
    EXPECT_LT(w.ambA->volume, c.volume);
    EXPECT_GT(w.ambB->volume, 0.0f);
    // A ends; B plays on; in B's last seconds A comes back from its start.
    w.frames(static_cast<int>(c.buffer * 60) + 10);
    EXPECT_FALSE(w.ambA->isPlaying());
    // B began at 12 s, so its own last 8 s begin at 24 s. These 240 frames end at about 24.3 s,
    // when A has been back for some 0.3 s. In the ending scene the same sums give 17.5 s, 35 s and
    // 35.3 s.
    w.frames(static_cast<int>((L - 2 * c.buffer) * 60));
    EXPECT_TRUE(w.ambA->isPlaying()) << c.buildIndex;
    EXPECT_LT(w.ambA->time(), 0.5f);
  }
}

TEST(Ambience, StopSilencesBothAndStartBeginsAgainWithSourceA) {
  HubWorld w(0, true, 10);
  // With a 10 s clip and the 8 s buffer, B comes in at 2 s; 200 frames are 3.3 s.
  w.frames(200);  // into the cross-fade
  ASSERT_TRUE(w.ambB->isPlaying());
  w.amb->StopAmbience();
  EXPECT_FALSE(w.amb->playAmbience);
  for (auto* s : {w.ambA, w.ambB}) {
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->volume, 0.0f);
  }
  w.frames(10);
  EXPECT_FLOAT_EQ(w.ambB->volume, 0.0f);
  w.amb->StartAmbience();
  EXPECT_TRUE(w.amb->playAmbience);
  // No frame has run since the call, so StartAmbience itself puts A at its start and at full
  // volume, without a fade.
  EXPECT_TRUE(w.ambA->isPlaying());
  EXPECT_FLOAT_EQ(w.ambA->time(), 0.0f);
  EXPECT_FLOAT_EQ(w.ambA->volume, w.amb->volume);
  EXPECT_FALSE(w.ambB->isPlaying());
  // Nothing fades while time stands still.
  w.frames(200);
  w.e().time().setTimeScale(0);
  const float a = w.ambA->volume, b = w.ambB->volume;
  w.frames(30);
  EXPECT_FLOAT_EQ(w.ambA->volume, a);
  EXPECT_FLOAT_EQ(w.ambB->volume, b);
}

TEST(Music, TheFirstLevelsMusicCarriesOnThroughAReloadAsTheOnlyMusic) {
  LevelWorld level;
  tv::Engine& engine = level.engine;
  ASSERT_TRUE(engine.scenes().loadBuildList());
  PrefKeys::playStartIfZero.set(engine.prefs(), 1);  // the prologue seen: time runs whole
  engine.scenes().loadScene("CombineTest");
  tv::GameObject* first = engine.findWithTag("BGM");
  ASSERT_TRUE(first);
  // The Ref tests false once its object is destroyed, which the raw `src` cannot tell. The reload
  // loop therefore asserts `music` before it touches `src`.
  tv::Ref<tv::GameObject> music(first);
  tv::AudioSource* src = first->getComponent<tv::AudioSource>();
  ASSERT_TRUE(src && src->clip);
  for (int i = 0; i < 120; ++i) engine.frame(kDt);
  EXPECT_TRUE(src->isPlaying());
  const float at = src->time();
  EXPECT_NEAR(at, 2.0f, 0.1f);

  for (int reload = 0; reload < 2; ++reload) {
    engine.scenes().loadScene("CombineTest");
    for (int i = 0; i < 3; ++i) engine.frame(kDt);
    EXPECT_EQ(engine.findAllWithTag("BGM").size(), 1u) << "reload " << reload;
    ASSERT_TRUE(music) << "the old music object was kept";
    EXPECT_EQ(engine.findWithTag("BGM"), music.get());
    EXPECT_TRUE(src->isPlaying());
    // Music that started over would stand at about 0.05 s after three frames, against the 2 s
    // noted before the reloads.
    EXPECT_GT(src->time(), at) << "it carries on rather than starting over";
  }
}
