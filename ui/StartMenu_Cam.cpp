/*
 * Moves the start menu's camera between fixed stations and switches the image effects that go with
 * them. A move is either a glide, run as a routine over real time with a sound, or a jump that
 * sets the position at once. GlideTo stops the running routines first, so two glides never pull at
 * the camera together. The Settings and InfoTerminal scenes are loaded on top of the menu, and a
 * glide unloads both. Effects are looked up in start and may be absent; setEffect skips those.
 */
#include "ui/StartMenu_Cam.h"

#include "core/GlitchEffect.h"
#include "core/PrefKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/render/ImageEffects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"

TOVIKA_COMPONENT(StartMenu_Cam) {
  r.field("transA0", &StartMenu_Cam::transA0);
  r.field("transA1", &StartMenu_Cam::transA1);
  r.field("transB0", &StartMenu_Cam::transB0);
  r.field("transB1", &StartMenu_Cam::transB1);
  r.field("flicker_audio", &StartMenu_Cam::flicker_audio);
  r.field("infostation_Button_obj", &StartMenu_Cam::infostation_Button_obj);
  r.method("MoveToStart", &StartMenu_Cam::MoveToStart);
  r.method("SkipTovikaTitlePage", &StartMenu_Cam::SkipTovikaTitlePage);
  r.method("MoveToTutorial", &StartMenu_Cam::MoveToTutorial);
  r.method("MoveToMoreInfo", &StartMenu_Cam::MoveToMoreInfo);
  r.method("MoveToFiles", &StartMenu_Cam::MoveToFiles);
  r.method("BackToStart_FromInfoStation", &StartMenu_Cam::BackToStart_FromInfoStation);
  r.method("MoveToFileContent", &StartMenu_Cam::MoveToFileContent);
  r.method("MoveToArea", &StartMenu_Cam::MoveToArea);
  r.method("MoveToBelowArea", &StartMenu_Cam::MoveToBelowArea);
  r.method("MoveToExtraMenus", &StartMenu_Cam::MoveToExtraMenus);
  r.method("MoveToExtraMenus_NoTransition", &StartMenu_Cam::MoveToExtraMenus_NoTransition);
  r.method("SettingsScene", &StartMenu_Cam::SettingsScene);
  r.method("DrawingTestScene", &StartMenu_Cam::DrawingTestScene);
  r.method("EasyTrue_HardFalse", &StartMenu_Cam::EasyTrue_HardFalse);
  r.method("Play_StraightToGame", &StartMenu_Cam::Play_StraightToGame);
  r.method("ResetToDemo", &StartMenu_Cam::ResetToDemo);
}

namespace {
bool isTablet(tv::Engine& e) { return tv::format::contains(tv::Application::install(e)->deviceModel(), "iPad"); }
}  // namespace

void StartMenu_Cam::start() {
  Ascii_comp = tv::Ref<tv::AsciiEffect>(getComponent<tv::AsciiEffect>());
  bloom_script = tv::Ref<tv::BloomEffect>(getComponent<tv::BloomEffect>());
  noise_comp = tv::Ref<tv::NoiseAndScratchesEffect>(getComponent<tv::NoiseAndScratchesEffect>());
  glitch_effect_script = tv::Ref<GlitchEffect>(getComponent<GlitchEffect>());
  grayscale_script = tv::Ref<tv::GrayscaleEffect>(getComponent<tv::GrayscaleEffect>());
  if (glitch_effect_script) glitch_effect_script->intensity = 0.2f;
  tv::Engine& e = engine();
  if (tv::Application::install(e)->platform() == "Android") setEffect(noise_comp.get(), false);
  if (isTablet(e)) transform()->setPosition(kTitleTablet);
}

void StartMenu_Cam::setEffect(tv::Component* effect, bool on) {
  if (effect) effect->setEnabled(on);
}

void StartMenu_Cam::UnloadIfLoaded(const char* sceneName) {
  tv::SceneManager& scenes = engine().scenes();
  if (scenes.isLoaded(sceneName)) scenes.unloadSceneAsync(sceneName);
}

// Every glide plays a transition sound.
void StartMenu_Cam::GlideTo(const tv::Vec3& station) {
  // Stops every routine of this component, so the flicker begun by Enable_Ascii ends here too.
  stopAllRoutines();
  glide_ = startRoutine(Glide(station));
  PlayRandomTransitionAudio();
}

// glide_ keeps its handle after the glide ends, so the engine is asked whether it still runs.
bool StartMenu_Cam::Gliding() const { return glide_ && engine().routineRunning(glide_); }

void StartMenu_Cam::JumpTo(const tv::Vec3& station) { transform()->setPosition(station); }

tv::Routine StartMenu_Cam::Glide(tv::Vec3 target) {
  UnloadIfLoaded("InfoTerminal");
  UnloadIfLoaded("Settings");
  // The title station sits above the menu; every other station lies far below it.
  const bool upper = target.y > -500;
  // p goes from 0 to 1 in about 100 steps upwards and about 250 downwards, so at 60 steps a second
  // roughly 1.7 and 4.2 seconds.
  const float increment = upper ? 0.01f : 0.004f;
  const float bloomFrom = upper ? 0.0f : 1.0f;
  const float bloomTo = upper ? 1.0f : 0.6f;
  float p = 0, b = 0;
  while (p <= 1) {
    // Starts from the current position each time, so the steps multiply: with 0.01, the first
    // three leave 100, 99 and 97.02 percent of the way. The camera speeds up, then settles as
    // little distance is left.
    transform()->setPosition(tv::math::lerp(transform()->position(), target, p));
    p += increment;
    b += 0.01f;
    // b reaches 1 after about 100 steps; the cap holds the bloom at its end value for the rest of
    // a longer glide.
    if (bloom_script) bloom_script->intensity = tv::math::lerp(bloomFrom, bloomTo, std::min(1.0f, b));
    // Real time keeps the glide going when the game's time scale is zero.
    co_await tv::wait::realSeconds(1.0f / 60.0f);
  }
}

void StartMenu_Cam::LowerStationLook() {
  setEffect(noise_comp.get(), true);
  if (bloom_script) {
    bloom_script->lensFlareIntensity = 0.4f;
    bloom_script->flareStretchWidth = 15.5f;
  }
  setEffect(grayscale_script.get(), true);
}

void StartMenu_Cam::MoveToStart(bool arg) {
  // True leads up to the title, false down to the menu, which also gets the lower look at once,
  // not on arrival.
  GlideTo(arg ? kTitle : kStart);
  if (!arg) {
    LowerStationLook();
    engine().log().info("yo");
  }
}

void StartMenu_Cam::SkipTovikaTitlePage() { LowerStationLook(); }

void StartMenu_Cam::MoveToTutorial() { GlideTo(kTutorial); }

void StartMenu_Cam::MoveToMoreInfo() { GlideTo(kMoreInfo); }

void StartMenu_Cam::MoveToFiles() {
  tv::SceneManager& scenes = engine().scenes();
  UnloadIfLoaded("Settings");
  // Works as a toggle: with the overlay loaded it is closed and the camera returns to the start;
  // otherwise the camera jumps to the files and the overlay is loaded over the menu.
  if (scenes.isLoaded("InfoTerminal")) {
    scenes.unloadSceneAsync("InfoTerminal");
    JumpTo(kStart);
  } else {
    // A glide still running would drag the camera away from the files after the jump.
    stopAllRoutines();
    JumpTo(kFiles);
    scenes.loadSceneAsync("InfoTerminal", tv::LoadMode::Additive);
  }
  PlayRandomTransitionAudio();
  for (const tv::Ref<tv::GameObject>& b : infostation_Button_obj)
    if (b) b->setActive(false);
}

// Shows the buttons that MoveToFiles hid and jumps back; it does not unload InfoTerminal itself.
void StartMenu_Cam::BackToStart_FromInfoStation() {
  for (const tv::Ref<tv::GameObject>& b : infostation_Button_obj)
    if (b) b->setActive(true);
  JumpTo(kStart);
}

void StartMenu_Cam::MoveToFileContent() { GlideTo(kFileContent); }

void StartMenu_Cam::MoveToArea() {
  GlideTo(kArea);
  // Both effects go off as the glide begins, not when it arrives.
  setEffect(grayscale_script.get(), false);
  setEffect(glitch_effect_script.get(), false);
}

void StartMenu_Cam::MoveToBelowArea() {
  stopAllRoutines();
  JumpTo(kBelowArea);
  // Bloom stays off until one of the two extra menu moves turns it on again.
  setEffect(bloom_script.get(), false);
  setEffect(grayscale_script.get(), false);
  setEffect(glitch_effect_script.get(), false);
}

void StartMenu_Cam::MoveToExtraMenus(bool enter_arg) {
  GlideTo(enter_arg ? kExtraMenus : kStart);
  setEffect(bloom_script.get(), true);
  setEffect(grayscale_script.get(), true);
}

// The silent form of MoveToExtraMenus, used by QuitScene. Without a glide to unload Settings, it
// does so itself.
void StartMenu_Cam::MoveToExtraMenus_NoTransition(bool enter_arg) {
  stopAllRoutines();
  UnloadIfLoaded("Settings");
  JumpTo(enter_arg ? kExtraMenus : kStart);
  setEffect(bloom_script.get(), true);
  setEffect(grayscale_script.get(), true);
}

void StartMenu_Cam::SettingsScene() { engine().scenes().loadSceneAsync("Settings", tv::LoadMode::Additive); }

void StartMenu_Cam::DrawingTestScene() { engine().scenes().loadScene(46); }

void StartMenu_Cam::EasyTrue_HardFalse(bool) {}

void StartMenu_Cam::Play_StraightToGame() {
  tv::Preferences& p = engine().prefs();
  PrefKeys::easyModeZero_hardModeOne.set(p, 1);
  // Checkpoint 0 opens with the intro; any other, the last one included, is the campaign.
  PrefKeys::SelectedLevel.set(p, PrefKeys::combinedLoadPoint.get(p) == 0 ? 51 : 3);
  engine().scenes().loadScene(1);
}

void StartMenu_Cam::ResetToDemo() { PrefKeys::combinedLoadPoint.set(engine().prefs(), 0); }

void StartMenu_Cam::PlayRandomTransitionAudio() {
  // For a value from 0 to 1, rounding gives the first and last sound half the chance of the middle
  // two: 0.4 gives 0, 0.6 and 1.4 give 1. The clamp below keeps the index inside the array.
  const int k = tv::math::roundToInt(engine().random().value() * 3);
  tv::Ref<tv::AudioSource>* sounds[] = {&transA0, &transA1, &transB0, &transB1};
  if (tv::AudioSource* s = sounds[std::clamp(k, 0, 3)]->get()) {
    // Stopped and rewound first, so a sound that is still playing starts over from its beginning.
    s->stop();
    s->setTime(0);
    s->play();
  }
}

void StartMenu_Cam::Enable_Ascii() { startRoutine(AsciiFlicker()); }

tv::Routine StartMenu_Cam::AsciiFlicker() {
  tv::Random& rnd = engine().random();
  // Has no end of its own; it runs until the component's routines are stopped.
  for (;;) {
    co_await tv::wait::realSeconds(rnd.range(3.0f, 10.0f));
    setEffect(Ascii_comp.get(), true);
    if (flicker_audio) {
      flicker_audio->stop();
      flicker_audio->play();
    }
    // The effect shows for 66 to 100 milliseconds, then stays off for the next 3 to 10 seconds.
    co_await tv::wait::realSeconds(rnd.range(0.066f, 0.1f));
    setEffect(Ascii_comp.get(), false);
  }
}

void StartMenu_Cam::onInit() { engine().log().info("Orvandel initialized"); }
