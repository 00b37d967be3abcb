/*
 * Prepares the start menu and answers its buttons, mostly by switching groups of objects on and
 * off or by loading a scene. awake writes defaults, sets the resolution and finds the components
 * that start and the handlers use later; start then applies the volume, the time scale and the
 * leaderboard button's state. Difficulty lives in the preferences, not in a member, so the button
 * handler writes it there and update reads it back for the label. The side panel and the camera
 * message run as routines on this component.
 */
#include "ui/startMenu_script.h"

#include "core/PrefKeys.h"
#include "core/UI_text_localization.h"
#include "core/collectible_script.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/platform/Application.h"
#include "engine/platform/GameService.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/ButtonAvailability.h"
#include "ui/MenuLink.h"
#include "ui/SocialScript.h"
#include "ui/StartMenu_Cam.h"

TOVIKA_COMPONENT(startMenu_script) {
  r.field("StorySelectorCanvas", &startMenu_script::StorySelectorCanvas);
  r.field("SetNameCanvas", &startMenu_script::SetNameCanvas);
  r.field("LoaderCanvas", &startMenu_script::LoaderCanvas);
  r.field("mainCanvas_objects", &startMenu_script::mainCanvas_objects);
  r.field("levelLoaderCanvas_objects", &startMenu_script::levelLoaderCanvas_objects);
  r.field("leaderboardButton", &startMenu_script::leaderboardButton);
  r.field("diff_text_obj", &startMenu_script::diff_text_obj);
  r.field("infoButton_rect", &startMenu_script::infoButton_rect);
  r.field("panelObj", &startMenu_script::panelObj);
  r.field("unlockable_features_buttons", &startMenu_script::unlockable_features_buttons);
  r.method("PressPlayButton", &startMenu_script::PressPlayButton);
  r.method("PressLoaderButton", &startMenu_script::PressLoaderButton);
  r.method("BackToStart", &startMenu_script::BackToStart);
  r.method("EditLevel", &startMenu_script::EditLevel);
  r.method("InfiniteLevel", &startMenu_script::InfiniteLevel);
  r.method("EraseMemory", &startMenu_script::EraseMemory);
  r.method("SwitchDifficulty", &startMenu_script::SwitchDifficulty);
  r.method("OpenTutorialVideo", &startMenu_script::OpenTutorialVideo);
  r.method("LoadHK", &startMenu_script::LoadHK);
  r.method("Load_Rubik", &startMenu_script::Load_Rubik);
  r.method("Load_Ending", &startMenu_script::Load_Ending);
  r.method("MoveMenuPanel", &startMenu_script::MoveMenuPanel);
  r.method("Unlock_Level_And_Endless", &startMenu_script::Unlock_Level_And_Endless);
}

namespace {
// Empty links are skipped here and in setActive, so a scene may leave objects unassigned and the
// handlers still work.
void setAll(const std::vector<tv::Ref<tv::GameObject>>& objs, bool on) {
  for (const tv::Ref<tv::GameObject>& o : objs)
    if (o) o->setActive(on);
}
void setActive(const tv::Ref<tv::GameObject>& o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

void startMenu_script::awake() {
  tv::Engine& e = engine();
  tv::Preferences& p = e.prefs();
  tv::Application* app = tv::Application::install(e);
  // Both sets of defaults go in before MenuResolution reads the same preferences.
  PrefKeys::WriteFirstRunDefaults(e);
  PrefKeys::WriteMenuCreationDefaults(p);
  const auto [w, h] = PrefKeys::MenuResolution(p);
  // Unless both sides are above 0, the current resolution stays.
  if (w > 0 && h > 0) app->setResolution(w, h, true);

  socialScript = tv::Ref<SocialScript>(getComponent<SocialScript>());
  if (leaderboardButton) leaderboardButton_comp = tv::Ref<tv::Button>(leaderboardButton->getComponent<tv::Button>());
  if (leaderboardButton_comp && socialScript)
    leaderboardButton_comp->onClick.addListener(
        [this] {
          // Checked again at the click, as the reference may have emptied since awake.
          if (socialScript) socialScript->ShowLeaderboardMenuPopup();
        },
        this);
  // Only the object is deactivated on Android. Its button component was fetched above, so start
  // still passes it on to ButtonAvailability.
  if (app->platform() == "Android") {
    setActive(leaderboardButton, false);
    if (infoButton_rect) infoButton_rect->setAnchoredPosition({162.7f, 49});
  }
  if (diff_text_obj) diff_text_comp = tv::Ref<tv::Text>(diff_text_obj->getComponent<tv::Text>());
  cam_script = tv::Ref<StartMenu_Cam>(e.findObjectOfType<StartMenu_Cam>());
}

void startMenu_script::start() {
  tv::Engine& e = engine();
  const float reverse = PrefKeys::VolumeReverse.get(e.prefs());
  // The preference stores how much volume to take away: 0 gives full volume, 0.3 gives 0.7.
  if (tv::AudioListener* ears = e.findObjectOfType<tv::AudioListener>()) ears->volume = 1 - reverse;
  // Returns to normal speed, whatever scale was in force when the menu came up.
  e.time().setTimeScale(1);
  // Where the platform has no leaderboard screen the button would open nothing.
  const tv::GameService* service = e.service<tv::GameService>();
  // Having no game service at all counts as being unable to show the leaderboard.
  ButtonAvailability::Show(leaderboardButton_comp.get(), service && service->canShowLeaderboardUI(),
                           leaderboardDimmed_);
  Unlock_Level_And_Endless(false);
  PrefKeys::WriteMenuStartDefaults(e.prefs());
}

void startMenu_script::update() {
  // Reading the preference each frame means that SwitchDifficulty and EraseMemory need not touch
  // the label.
  if (diff_text_comp) diff_text_comp->text = PrefKeys::hardMode.get(engine().prefs()) == 1 ? "HARD" : "NORMAL";
}

void startMenu_script::PressPlayButton() {
  setActive(StorySelectorCanvas, true);
  setActive(SetNameCanvas, false);
  setAll(mainCanvas_objects, false);
}

void startMenu_script::PressLoaderButton() {
  // The camera has to be sent off before SayLoaderSettled starts below, or its first check could
  // find the camera at rest and log too early. Without a camera script the message comes at once.
  if (cam_script) cam_script->MoveToStart(false);
  setActive(LoaderCanvas, true);
  setActive(SetNameCanvas, false);
  setAll(mainCanvas_objects, false);
  setAll(levelLoaderCanvas_objects, true);
  startRoutine(SayLoaderSettled());
}

// Said once the camera rests on the loader, so whoever drives a real window knows it can click.
tv::Routine startMenu_script::SayLoaderSettled() {
  while (cam_script && cam_script->Gliding()) co_await tv::wait::nextFrame();
  engine().log().info("campaign loader settled");
}

// Switches the two object lists only; the camera and the canvases opened by other handlers keep
// their state.
void startMenu_script::BackToStart() {
  setAll(mainCanvas_objects, true);
  setAll(levelLoaderCanvas_objects, false);
}

// Loaded by number, so reordering the scenes changes what opens. The same holds for 48 and 50
// below, while the endless level goes by name.
void startMenu_script::EditLevel() { engine().scenes().loadScene(4); }

void startMenu_script::InfiniteLevel() { engine().scenes().loadScene("Scenes/Infinite"); }

void startMenu_script::EraseMemory() {
  tv::Engine& e = engine();
  // Deletes all preferences, settings such as volume, language and difficulty included. The tapes
  // are initialised again afterwards, so that Init cannot meet the old values.
  e.prefs().deleteAll();
  for (tv::GameObject* tape : e.findAllWithTag("TapeButton"))
    if (collectible_script* c = tape->getComponent<collectible_script>()) c->Init();
}

void startMenu_script::SwitchDifficulty() {
  tv::Preferences& p = engine().prefs();
  // Flips between 0 and 1, which relies on the stored value being one of the two: 1 - 1 = 0 makes
  // the label read NORMAL at the next update.
  PrefKeys::hardMode.set(p, 1 - PrefKeys::hardMode.get(p));
}

void startMenu_script::OpenTutorialVideo() { MenuLink::Open(engine(), "tutorialVideo"); }

void startMenu_script::LoadHK(int sceneNum) { engine().scenes().loadScene(sceneNum); }

void startMenu_script::Load_Rubik() { engine().scenes().loadScene(48); }

void startMenu_script::Load_Ending() { engine().scenes().loadScene(50); }

void startMenu_script::MoveMenuPanel() {
  // Ends a slide in progress, since two routines would pull the panel towards opposite ends. A
  // waiting SayLoaderSettled is stopped as well, because it runs on the same component.
  stopAllRoutines();
  startRoutine(SlidePanel());
}

// The turning point is (0 + 465) / 2 = 232.5: a panel at 300 slides to 0, one at 100 to 465. A
// press in mid-slide therefore goes by the panel's position, not by its earlier direction.
tv::Routine startMenu_script::SlidePanel() {
  tv::RectTransform* rect = panelObj ? panelObj->getComponent<tv::RectTransform>() : nullptr;
  if (!rect) co_return;
  // The routine sleeps between steps and the panel may be gone when it wakes, so it is held as a
  // reference that the loop tests each time.
  tv::Ref<tv::RectTransform> panel(rect);
  // Toggles between shown and hidden, judged from where the panel stands now.
  const float dest = panel->anchoredPosition().x > (kPanelShownX + kPanelHiddenX) / 2 ? kPanelShownX : kPanelHiddenX;
  float p = 0;
  while (p <= 1 && panel) {
    const float x = panel->anchoredPosition().x;
    // Starts from the current x each step, with a share that grows by 0.04. From 465 towards 0 the
    // panel stands at 465, then 465 * 0.96 = 446.4, then 446.4 * 0.92 = about 410.7. From about p
    // = 0.5 the share is 1 and the panel rests on its goal.
    panel->setAnchoredPosition({tv::math::lerp(x, dest, std::min(1.0f, 2 * p)), kPanelY});
    co_await tv::wait::fixedStep();
    p += 0.02f;
  }
}

// Has each linked button's UI_text_localization set its text again. Buttons without one are passed
// over, and no button is enabled or disabled here.
void startMenu_script::Unlock_Level_And_Endless(bool) {
  for (const tv::Ref<tv::Button>& b : unlockable_features_buttons)
    if (b)
      if (UI_text_localization* loc = b->getComponent<UI_text_localization>()) loc->SetStringToLanguage();
}
