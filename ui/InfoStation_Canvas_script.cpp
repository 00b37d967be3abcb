/*
 * Takes the running scene over while the overlay is up and hands it back on closing. Waking
 * settles whether the start menu lies beneath; start then chooses between menu, visit and hack,
 * and caches the objects it switches off. Those cached references later decide what is switched on
 * again. Tab presses slide the panel, and each slide first stops all running routines. Exit starts
 * UnLoadCoroutine, which returns control, clock and sound in turn and ends, over a level, with the
 * shrinking animation that unloads the scene.
 */
#include "ui/InfoStation_Canvas_script.h"

#include "core/Ambience_B.h"
#include "core/CameraControl.h"
#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/PrefKeys.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "hacking/BlockStealth_parent_script.h"
#include "ui/StartMenu_Cam.h"
#include "ui/UI_script.h"

using S = InfoStation_Canvas_script;

TOVIKA_COMPONENT(InfoStation_Canvas_script) {
  r.field("survey_button_img", &S::survey_button_img);
  r.field("data_button_img", &S::data_button_img);
  r.field("person_button_img", &S::person_button_img);
  r.field("survey_icon_img", &S::survey_icon_img);
  r.field("data_icon_img", &S::data_icon_img);
  r.field("person_icon_img", &S::person_icon_img);
  r.field("survey_button_text", &S::survey_button_text);
  r.field("data_button_text", &S::data_button_text);
  r.field("upgrade_button_text", &S::upgrade_button_text);
  r.field("infoStationCamera", &S::infoStationCamera);
  r.field("movingPart_rect", &S::movingPart_rect);
  r.field("startUp_sound", &S::startUp_sound);
  r.field("categorySwitchingSounds", &S::categorySwitchingSounds);
  r.field("dataUIMask_comp", &S::dataUIMask_comp);
  r.field("dataUIImg_comp", &S::dataUIImg_comp);
  r.field("readyToPlay", &S::readyToPlay);
  r.method("Top_Row_Section_Button", &S::Top_Row_Section_Button);
  r.method("Exit", &S::Exit);
  r.method("LoadDoodle", &S::LoadDoodle);
  r.method("Load_LocalDoodles", &S::Load_LocalDoodles);
}

namespace {
// Build indices, so they have to follow the scene order of the build.
constexpr int kDrawingScene = 46;
constexpr int kDoodleGallery = 47;

// Looks the music up by tag on each call and gives null when the tag or its audio source is
// absent, so callers test the result.
tv::AudioSource* music(tv::Engine& e) {
  tv::GameObject* bgm = e.findWithTag("BGM");
  return bgm ? bgm->getComponent<tv::AudioSource>() : nullptr;
}

void setColor(tv::Graphic* g, const tv::Color& c) {
  if (g) g->color = c;
}
}  // namespace

// The further right a section lies on the panel, the further left the panel has to move. The
// default serves tab 4 and also any number outside the range; Top_Row_Section_Button turns such
// numbers away before asking.
tv::Vec2 InfoStation_Canvas_script::TabPosition(int tab) {
  switch (tab) {
    case 1:
      return tv::Vec2(0, 0);
    case 2:
      return tv::Vec2(-2000, 59);
    case 3:
      return tv::Vec2(-800, 0);
    default:
      return tv::Vec2(-2400, 0);
  }
}

// Read from the preferences on each call, not cached. UnLoadCoroutine asks again while closing, so
// a flag cleared before then leads to the info-station branch there.
bool InfoStation_Canvas_script::terminalHack() const { return PrefKeys::DoorTerminal.get(engine().prefs()) == 1; }

// Finds a child by sibling order and gives null when there are too few children or the child has
// no RectTransform. Only the upper bound is checked, so i must not be negative.
tv::RectTransform* InfoStation_Canvas_script::rootChild(int i) const {
  if (i >= transform()->childCount()) return nullptr;
  return transform()->child(i)->gameObject()->getComponent<tv::RectTransform>();
}

void InfoStation_Canvas_script::highlight(int tab) {
  // The doodle section, tab 4, has no button of its own and lights the survey button. A number
  // outside 1 to 4 would dim all three.
  const bool survey = tab == 1 || tab == 4, data = tab == 2, upgrade = tab == 3;
  setColor(survey_button_img.get(), survey ? activeColor : inactiveColor);
  setColor(data_button_img.get(), data ? activeColor : inactiveColor);
  setColor(person_button_img.get(), upgrade ? activeColor : inactiveColor);
  setColor(survey_icon_img.get(), survey ? iconActiveColor : iconInactiveColor);
  setColor(survey_button_text.get(), survey ? iconActiveColor : iconInactiveColor);
  setColor(data_icon_img.get(), data ? iconActiveColor : iconInactiveColor);
  setColor(data_button_text.get(), data ? iconActiveColor : iconInactiveColor);
  setColor(person_icon_img.get(), upgrade ? iconActiveColor : iconInactiveColor);
  setColor(upgrade_button_text.get(), upgrade ? iconActiveColor : iconInactiveColor);
}

void InfoStation_Canvas_script::awake() {
  activeColor = tv::Color(1, 1, 1, 0.8f);
  inactiveColor = tv::Color(1, 1, 1, 0.4f);
  iconActiveColor = tv::Color(1, 1, 1, 1);
  iconInactiveColor = tv::Color(1, 1, 1, 0.6f);
  // The survey tab's look, with no button lit yet.
  highlight(1);
  setColor(survey_button_img.get(), inactiveColor);

  tv::Engine& e = engine();
  blockStealthScript = gameObject()->getComponentInChildren<BlockStealth_parent_script>(true);
  // Settled once here; start, update and the closing sequence all go by this stored answer.
  atStartMenuScene = e.scenes().isLoaded("startMenu");
  // Before the board starts: over the start menu it builds nothing.
  if (blockStealthScript) blockStealthScript->atStartMenu = atStartMenuScene;
}

void InfoStation_Canvas_script::start() {
  tv::Engine& e = engine();
  const bool hack = terminalHack();
  if (tv::GameObject* cam = e.findWithTag("MainCamera")) {
    // Exit tests this reference to tell whether there is a scene to give back.
    mainCam = cam;
    if (tv::Camera* own = infoStationCamera.get()) {
      // Clearing depth alone keeps the main camera's picture visible beneath the overlay.
      own->clearFlags = tv::CameraClearFlags::DepthOnly;
      if (auto* l = own->getComponent<tv::AudioListener>()) l->setEnabled(false);
    }
    if (atStartMenuScene) {
      if (blockStealthScript) blockStealthScript->Unlock(0);
      // Puts the panel on the data tab at once, with no slide and no sound.
      Config_state_alreadyUnlocked();
      if (dataUIMask_comp) dataUIMask_comp->setEnabled(true);
      if (dataUIImg_comp) dataUIImg_comp->setEnabled(true);
      if (tv::AudioSource* m = music(e)) m->pause();
    } else {
      if (auto* l = cam->getComponent<tv::AudioListener>()) l->setEnabled(false);
      camInput = cam->getComponent<Input_script>();
      if (camInput) {
        camInput->SetActiveMobileJoystick(false);
        camInput->setEnabled(false);
      }
      camControl = cam->getComponent<CameraControl>();
      if (camControl) camControl->setEnabled(false);
      blur_comp = cam->getComponent<tv::BlurEffect>();
      if (tv::GameObject* ui = e.findWithTag("UI")) {
        InGame_UI_obj = ui;
        UI_Canvas_comp = ui->getComponent<tv::Canvas>();
        if (UI_Canvas_comp) UI_Canvas_comp->setEnabled(false);
      }
      if (hack) {
        if (dataUIMask_comp) dataUIMask_comp->setEnabled(false);
        if (dataUIImg_comp) dataUIImg_comp->setEnabled(false);
        mainCamComp = cam->getComponent<tv::Camera>();
        camNoiseScratches_comp = cam->getComponent<tv::NoiseAndScratchesEffect>();
        if (camNoiseScratches_comp && tv::Application::install(e)->platform() != "Android")
          camNoiseScratches_comp->setEnabled(true);
        // The camera glides first; readyToPlay turns true at its end, so swipes do not count while
        // the view is still moving.
        startRoutine(CameraChangeAnimation(true));
        if (tv::Camera* own = infoStationCamera.get()) {
          // With x at 0.5 the overlay's view begins at mid-screen and leaves the left half to the
          // level. The closing sequence slides x from this same 0.5 to 1, so the two values belong
          // together.
          own->rect = tv::Vec4(0.5f, 0, 1, 1);
          own->depth = 0;
        }
        // The grid plays alone: no tabs, and an exit that only the terminal's watcher uses.
        for (auto* img : {survey_button_img.get(), data_button_img.get(), person_button_img.get()})
          if (img) img->gameObject()->setActive(false);
        if (blockStealthScript)
          if (auto* r = blockStealthScript->getComponent<tv::RectTransform>()) r->setAnchoredPosition(tv::Vec2(0, 30));
        if (tv::RectTransform* exit = rootChild(4)) {
          exit_button = exit->gameObject();
          exit->setAnchoredPosition(tv::Vec2(160, -40));
          exit->sizeDelta = tv::Vec2(60, 55);
          // The last sibling is drawn over the others. The move also changes sibling order, so if
          // other children followed the exit button, rootChild(4) finds a different one from here
          // on.
          exit->transform()->setAsLastSibling();
          exit_button->setActive(false);
        }
        // Looked up for a hack only; update uses it to close the overlay when the player dies.
        if (tv::GameObject* p = e.findWithTag("Player")) playerScript = p->getComponent<CubeMover>();
        if (InGame_UI_obj) InGame_UI_obj->setActive(false);
        // In a hack the music plays on slowed down, while a visit pauses it; closing undoes both.
        if (tv::AudioSource* m = music(e)) m->pitch = 0.3f;
      } else {
        if (dataUIMask_comp) dataUIMask_comp->setEnabled(true);
        if (dataUIImg_comp) dataUIImg_comp->setEnabled(true);
        if (tv::AudioSource* m = music(e)) m->pause();
      }
      e.time().setTimeScale(0);
      if (tv::GameObject* folder = e.findWithTag("AudioFolder")) ambienceScript = folder->getComponent<Ambience_B>();
      startRoutine(BlurIncrement());
    }
  } else {
    e.log().warn(
        "InfoStation_Canvas_script: no object tagged \"MainCamera\"; the level under the overlay is left as it is");
    // Nothing to glide: the grid may be played at once.
    readyToPlay = true;
  }

  if (PrefKeys::comingFromDoodles.get(e.prefs()) == 1) {
    // Placing the panel at its goal first leaves the slide started by the next call no distance to
    // cover, so the doodle section is there from the first frame.
    if (movingPart_rect) movingPart_rect->setAnchoredPosition(TabPosition(4));
    Top_Row_Section_Button(4);
    // The flag serves one opening; left at 1, the next visit would open on the doodles as well.
    PrefKeys::comingFromDoodles.set(e.prefs(), 0);
  } else if (startUp_sound) {
    startUp_sound->play();
  }
  // Has to come after the tab call above, which stops all running routines and would cut the
  // growing animation off.
  if (!hack) startRoutine(StartUp_Animation(true));
}

void InfoStation_Canvas_script::update() {
  tv::Engine& e = engine();
  const bool hack = terminalHack();
  // Holds in each frame after the death, but the exiting flag lets only the first call through.
  if (hack && playerScript && !playerScript->alive) Exit();
  const tv::Input* in = e.service<tv::Input>();
  if (!in) return;
  // In a hack over a level Fire3 does not close the overlay; Escape closes it in every case.
  if (in->getButtonUp("Fire3") && !exiting && (!hack || atStartMenuScene)) Exit();
  if (in->getKeyDown("escape")) Exit();
}

// Plays the sources in turn: with three of them the order is 0, 1, 2, 0. An empty slot is silent
// but still uses up its turn, and an empty list does nothing.
void InfoStation_Canvas_script::playSwitchingSound() {
  if (categorySwitchingSounds.empty()) return;
  if (categorySwitchingSounds_playNum >= static_cast<int>(categorySwitchingSounds.size()))
    categorySwitchingSounds_playNum = 0;
  if (tv::AudioSource* s = categorySwitchingSounds[categorySwitchingSounds_playNum].get()) {
    // Skips the first 0.05 seconds of the clip.
    s->setTime(0.05f);
    s->play();
  }
  categorySwitchingSounds_playNum =
      (categorySwitchingSounds_playNum + 1) % static_cast<int>(categorySwitchingSounds.size());
}

void InfoStation_Canvas_script::Top_Row_Section_Button(int num) {
  playSwitchingSound();
  // Checked after the sound, so a number out of range still clicks but changes neither colours nor
  // panel.
  if (num < 1 || num > 4) return;
  highlight(num);
  const tv::Vec2 p = TabPosition(num);
  Coroutine_MoveMovingPart(p.x, p.y);
}

void InfoStation_Canvas_script::Config_state_alreadyUnlocked() {
  highlight(2);
  if (movingPart_rect) movingPart_rect->setAnchoredPosition(TabPosition(2));
}

void InfoStation_Canvas_script::Coroutine_MoveMovingPart(float dest_x, float dest_y) {
  // Ends an earlier slide too, so two slides never pull the panel towards different goals; the new
  // one sets out from wherever the panel stands.
  stopAllRoutines();
  // A scale animation cut short leaves the sections at full size, not half grown or shrunk.
  for (Scaled& s : animating_)
    if (s.rect) s.rect->transform()->setLocalScale(s.scale);
  // A filled list means a scale animation was cut short, with its blur only part of the way. Full
  // strength matches the full-size sections, so this test must come before the list is cleared.
  if (!animating_.empty()) setBlur(1);
  animating_.clear();
  // Stopping the closing sequence keeps the overlay open: a later Exit closes it again.
  exiting = false;
  unBlurRunning = false;
  startRoutine(Move_MovingPart(dest_x, dest_y));
}

// Eases the panel towards its goal by covering a share of the remaining distance in each pass. At
// 60 frames a second the share is 15/60 = 0.25, so a slide from 0 to -2000 passes -500, then -875,
// and slows down as it nears.
tv::Routine InfoStation_Canvas_script::Move_MovingPart(float dest_x, float dest_y) {
  tv::Engine& e = engine();
  // The passes are not cut short on arrival: for some 17 seconds or more the routine keeps writing
  // the position, and would override other code that moves the panel without stopping it.
  for (int count = 0; count < kSlidePasses; ++count) {
    if (tv::RectTransform* r = movingPart_rect.get()) {
      const tv::Vec2 p = r->anchoredPosition();
      const float t = e.time().unscaledDeltaTime() * 15;
      r->setAnchoredPosition(tv::Vec2(tv::math::lerp(p.x, dest_x, t), tv::math::lerp(p.y, dest_y, t)));
    }
    co_await tv::wait::realSeconds(1.0f / 60.0f);
  }
  // Easing only comes close to the goal; this sets it exactly.
  if (movingPart_rect) movingPart_rect->setAnchoredPosition(tv::Vec2(dest_x, dest_y));
}

void InfoStation_Canvas_script::unloadOwnScene() {
  tv::Engine& e = engine();
  if (tv::Scene* own = gameObject()->scene(); own && own->isLoaded)
    e.scenes().unloadSceneAsync(own);
  else
    e.log().warn("InfoStation_Canvas_script: no overlay scene to unload");
}

void InfoStation_Canvas_script::Exit() {
  if (exiting) return;  // Escape, a death and a lost hack can all ask in one frame
  // Set before anything else, so a second request in the same frame cannot start a second closing
  // sequence.
  exiting = true;
  tv::Engine& e = engine();
  if (!mainCam) {
    // Nothing was paused; the overlay still goes rather than linger over the game.
    unloadOwnScene();
    return;
  }
  startRoutine(UnLoadCoroutine());
  if (atStartMenuScene) {
    if (StartMenu_Cam* cam = e.findObjectOfType<StartMenu_Cam>()) cam->BackToStart_FromInfoStation();
  } else if (UI_Canvas_comp) {
    UI_Canvas_comp->setEnabled(true);
  }
}

void InfoStation_Canvas_script::LoadDoodle() {
  tv::Engine& e = engine();
  // A scene already found under this index is not loaded again. Additive mode keeps the overlay
  // and whatever lies beneath it loaded.
  if (!e.scenes().sceneByBuildIndex(kDrawingScene)) e.scenes().loadSceneAsync(kDrawingScene, tv::LoadMode::Additive);
}

void InfoStation_Canvas_script::Load_LocalDoodles() {
  tv::Engine& e = engine();
  if (!e.scenes().sceneByBuildIndex(kDoodleGallery)) e.scenes().loadSceneAsync(kDoodleGallery, tv::LoadMode::Additive);
}

// Sets two tabs side by side and hides the exit button. It relies on the sibling order: 1 is data,
// 2 is skill, 4 is exit; a missing child is passed over.
void InfoStation_Canvas_script::ReLocate_TopRow_Buttons() {
  tv::RectTransform *data = rootChild(1), *skill = rootChild(2), *exit = rootChild(4);
  if (data) {
    data_button = data->gameObject();
    data->setAnchoredPosition(tv::Vec2(-155, -40));
  }
  if (skill) {
    skill_button = skill->gameObject();
    skill->setAnchoredPosition(tv::Vec2(170, -40));
  }
  if (exit) {
    exit_button = exit->gameObject();
    exit_button->setActive(false);
  }
}

// The layout for three tabs, evenly spaced at -210, 0 and 210, with the same sibling order and the
// exit button hidden as well.
void InfoStation_Canvas_script::RelocateForStartMenu() {
  tv::RectTransform *data = rootChild(1), *skill = rootChild(2), *third = rootChild(3), *exit = rootChild(4);
  if (data) {
    data_button = data->gameObject();
    data->setAnchoredPosition(tv::Vec2(-210, -40));
  }
  if (skill) {
    skill_button = skill->gameObject();
    skill->setAnchoredPosition(tv::Vec2(0, -40));
  }
  if (third) third->setAnchoredPosition(tv::Vec2(210, -40));
  if (exit) {
    exit_button = exit->gameObject();
    exit_button->setActive(false);
  }
}

// Widens and shifts the main camera to make room for the grid, then allows play. With no camera to
// move, or when not entering, play is allowed at once.
tv::Routine InfoStation_Canvas_script::CameraChangeAnimation(bool entering) {
  if (!entering || !mainCamComp) {
    readyToPlay = true;
    co_return;
  }
  // A plain pointer kept across the waits, which is why mainCamComp is tested again before each
  // use.
  tv::Camera* cam = mainCamComp.get();
  const float s0 = cam->orthographicSize;
  const tv::Vec3 p0 = cam->transform()->position();
  const tv::Vec3 p1 = p0 + tv::Vec3(7.5f, 0, -7.5f);
  // About twenty passes, a third of a second at the least. From a size of 8, a = 0.5 gives 10.
  // Adding 0.05 repeatedly may miss 1 by rounding, so the end values are set after the loop.
  for (float a = 0; a <= 1; a += 0.05f) {
    if (!mainCamComp) co_return;
    cam->orthographicSize = tv::math::lerp(s0, 12.0f, a);
    cam->transform()->setPosition(tv::math::lerp(p0, p1, a));
    co_await tv::wait::realSeconds(1.0f / 60.0f);
  }
  if (mainCamComp) {
    cam->orthographicSize = 12;
    cam->transform()->setPosition(p1);
  }
  readyToPlay = true;
}

tv::Routine InfoStation_Canvas_script::BlurIncrement() {
  unBlurRunning = true;
  unBlurRunning = false;
  co_await tv::wait::nextFrame();
}

// Maps 0..1 to 0..6 iterations and a spread of 0..0.6. The cast cuts fractions: 0.4 gives 2.4 and
// so 2 iterations. It does not enable the effect, and does nothing where no blur was found.
void InfoStation_Canvas_script::setBlur(float v) {
  if (tv::BlurEffect* blur = blur_comp.get()) {
    blur->iterations = static_cast<int>(tv::math::lerp(0.0f, 6.0f, v));
    blur->blurSpread = tv::math::lerp(0.0f, 0.6f, v);
  }
}

// Scales the root's children from nothing to full size on opening and back to nothing on closing,
// with the blur following. The closing run also unloads the scene.
tv::Routine InfoStation_Canvas_script::StartUp_Animation(bool starting_arg) {
  // The scales are noted before the first pass changes them; they are the full sizes that v is
  // multiplied with.
  animating_.clear();
  for (int i = 0; i < transform()->childCount(); ++i)
    if (auto* r = transform()->child(i)->gameObject()->getComponent<tv::RectTransform>())
      animating_.push_back({r, r->transform()->localScale()});
  if (starting_arg && blur_comp) {
    blur_comp->setEnabled(true);
    blur_comp->iterations = 0;
    blur_comp->blurSpread = 0;
  }
  float timer = 0;
  float v = starting_arg ? 0.0f : 1.0f;
  const float step = starting_arg ? 0.1f : -0.1f;
  // Ten steps of 0.1, at least 0.3 seconds in all. Opening draws the sections at 0, 0.1 and so on
  // up to 0.9, and the lines after the loop supply the exact end.
  while (timer < 1) {
    for (Scaled& s : animating_)
      if (s.rect) s.rect->transform()->setLocalScale(s.scale * v);
    timer += 0.1f;
    v += step;
    setBlur(v);
    co_await tv::wait::realSeconds(0.03f);
  }
  for (Scaled& s : animating_)
    if (s.rect) s.rect->transform()->setLocalScale(starting_arg ? s.scale : tv::Vec3(0));
  // An empty list tells Coroutine_MoveMovingPart that there is no scaling to repair.
  animating_.clear();
  if (starting_arg) co_return;
  if (tv::BlurEffect* blur = blur_comp.get()) {
    blur->setEnabled(false);
    blur->iterations = 5;
    blur->blurSpread = 0.5f;
  }
  // Comes last, because the unloaded scene takes this component and its routines with it.
  unloadOwnScene();
}

// Gives the level back in order: input and camera, HUD and clock, the view, then sound, and
// finally the shrinking of the overlay. Each part is skipped where start found nothing to cache.
tv::Routine InfoStation_Canvas_script::UnLoadCoroutine() {
  tv::Engine& e = engine();
  if (atStartMenuScene) {
    e.scenes().unloadSceneAsync("InfoTerminal");
    if (tv::AudioSource* m = music(e)) {
      m->setEnabled(true);
      m->unPause();
    }
    // Over the start menu only the music was held, so there is no level to restore and no
    // shrinking.
    co_return;
  }
  if (camInput) {
    camInput->setEnabled(true);
    camInput->SetActiveMobileJoystick(true);
  }
  if (camControl) camControl->setEnabled(true);
  UI_script* hud = nullptr;
  if (InGame_UI_obj) {
    InGame_UI_obj->setActive(true);
    hud = InGame_UI_obj->getComponent<UI_script>();
  }
  if (hud) {
    hud->UnPause_Game();
  } else if (!(camInput && camInput->recalling)) {
    // While camInput is recalling, the clock is left as it stands.
    e.time().setTimeScale(1);  // a level without a HUD still runs on
  }
  if (terminalHack()) {
    // Moves the overlay's left edge from mid-screen to the right border in steps of 0.05,
    // uncovering the level; the line after the loop sets the border exactly.
    float a = 0;
    while (a <= 1) {
      if (tv::Camera* own = infoStationCamera.get()) own->rect = tv::Vec4(tv::math::lerp(0.5f, 1.0f, a), 0, 1, 1);
      co_await tv::wait::realSeconds(1.0f / 60.0f);
      a += 0.05f;
    }
    if (tv::Camera* own = infoStationCamera.get()) own->rect = tv::Vec4(1, 0, 1, 1);
    if (camNoiseScratches_comp) camNoiseScratches_comp->setEnabled(false);
  } else if (camInput) {
    // After a visit every history starts from now; a hack keeps them (its terminal's watcher
    // manages the past).
    camInput->ResetPastFrames();
  }
  startRoutine(BlurIncrement());
  // Waits for one frame end per child, so with five children the music returns five frames later.
  for (int i = 0; i < transform()->childCount(); ++i) co_await tv::wait::endOfFrame();
  while (unBlurRunning) co_await tv::wait::nextFrame();
  if (tv::AudioSource* m = music(e)) {
    m->setEnabled(true);
    // Undoes the 0.3 of a hack; the next line undoes the pause of a visit.
    m->pitch = 1;
    m->unPause();
  }
  if (camInput) {
    // Every sound of the level, boss sources too: the hack stopped them all.
    camInput->Reset_AudioSpeed();
  }
  if (ambienceScript) ambienceScript->StartAmbience();
  // The last step goes to a new routine, and exiting stays true while it runs, so further exit
  // requests are still ignored.
  startRoutine(StartUp_Animation(false));
}
